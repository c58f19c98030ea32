#include "app/clilogo.h"

#include "app/cliio.h"
#include "logo/logoimport.h"

#include <QFileInfo>

#include <cstdio>
#include <fcntl.h>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace wendra::cli {

namespace {

// Image decoders report on standard error themselves (libpng writes there directly, below
// Qt's message handler), which would spoil the one-line message that scripts read; they are
// silenced while a logo is read.
class SilencedStandardError
{
public:
    SilencedStandardError()
    {
        std::fflush(stderr);
#ifdef Q_OS_WIN
        m_saved = _dup(_fileno(stderr));
        const int sink = _open("NUL", _O_WRONLY);
        if (m_saved >= 0 && sink >= 0)
            _dup2(sink, _fileno(stderr));
        if (sink >= 0)
            _close(sink);
#else
        m_saved = ::dup(fileno(stderr));
        const int sink = ::open("/dev/null", O_WRONLY);
        if (m_saved >= 0 && sink >= 0)
            ::dup2(sink, fileno(stderr));
        if (sink >= 0)
            ::close(sink);
#endif
    }
    ~SilencedStandardError()
    {
        std::fflush(stderr);
        if (m_saved < 0)
            return;
#ifdef Q_OS_WIN
        _dup2(m_saved, _fileno(stderr));
        _close(m_saved);
#else
        ::dup2(m_saved, fileno(stderr));
        ::close(m_saved);
#endif
    }
    SilencedStandardError(const SilencedStandardError &) = delete;
    SilencedStandardError &operator=(const SilencedStandardError &) = delete;

private:
    int m_saved = -1;
};

// A picture on standard input has no name to tell its type by; its first bytes do.
QString typeOfContent(const QByteArray &bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return u"image/png"_s;
    if (bytes.startsWith("\xff\xd8\xff"))
        return u"image/jpeg"_s;
    if (bytes.left(4096).contains("<svg"))
        return u"image/svg+xml"_s;
    return {};
}

} // namespace

// The data URL the settings dialog would store, or its refusal in Dutch.
int importLogoFile(const CliArgs &args)
{
    const QString path = args.files.constFirst();
    const std::optional<QByteArray> bytes = readInput(path);
    if (!bytes)
        return kInputError;
    QString mimeType = args.value(u"type"_s).value_or(QString());
    if (mimeType.isEmpty() && isStandardStream(path))
        mimeType = typeOfContent(*bytes);
    const QString name = isStandardStream(path) ? QString() : QFileInfo(path).fileName();
    const LogoImport logo = [&] {
        const SilencedStandardError silenced;
        return importLogo({name, mimeType, bytes->size(), [&bytes] { return bytes; }});
    }();
    if (!logo.ok()) {
        reportAbout(inputName(path), logo.error);
        return kInputError;
    }
    return writeStandardOutput((logo.dataUrl + QLatin1Char('\n')).toUtf8());
}

} // namespace wendra::cli
