#include "app/cliio.h"

#include "document/vocabulary.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cstdio>

namespace wendra::cli {

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

int writeStandardOutput(const QByteArray &bytes)
{
    out().flush();
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size()) ||
        std::fflush(stdout) != 0) {
        err() << "wendra-cli: de uitvoer kon niet worden geschreven.\n";
        return kWriteError;
    }
    return 0;
}

namespace {

// The bytes of the file or of standard input, or why they could not be had.
QString readBytes(const QString &path, QByteArray &bytes)
{
    QFile file;
    if (isStandardStream(path)) {
        if (!file.open(stdin, QIODevice::ReadOnly))
            return QStringLiteral("kan niet worden geopend");
    } else {
        const QFileInfo info(path);
        if (info.isDir())
            return QStringLiteral("is een map");
        file.setFileName(path);
        if (!file.open(QIODevice::ReadOnly))
            return info.exists() ? QStringLiteral("kan niet worden geopend")
                                 : QStringLiteral("bestaat niet");
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("kan niet worden gelezen");
    return {};
}

} // namespace

std::optional<QString> readUtf8File(const QString &path)
{
    QByteArray bytes;
    QString problem = readBytes(path, bytes);
    QString text;
    if (problem.isEmpty()) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = decoder.decode(bytes);
        if (decoder.hasError())
            problem = QStringLiteral("is geen geldige UTF-8-tekst");
    }
    if (!problem.isEmpty()) {
        if (isStandardStream(path))
            err() << "wendra-cli: de standaardinvoer " << problem << ".\n";
        else
            err() << "wendra-cli: het bestand '" << path << "' " << problem << ".\n";
        return std::nullopt;
    }
    qsizetype marks = 0;
    while (marks < text.size() && text.at(marks) == QChar(0xfeff))
        ++marks;
    return text.mid(marks);
}

std::optional<ProjectDocument> readProjectFile(const QString &path)
{
    const std::optional<QString> text = readUtf8File(path);
    if (!text)
        return std::nullopt;
    std::optional<ProjectDocument> document = parseProject(*text);
    if (!document)
        err() << msg("invalidProject") << '\n';
    return document;
}

} // namespace wendra::cli
