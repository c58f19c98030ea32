// Logo import on any file content, offered as an SVG, a PNG or a JPEG by its name. An import
// either refuses with a message or gives a data URL that the stored-logo decoder accepts and
// can draw.

#include "fuzzcheck.h"

#include "logo/logoimport.h"
#include "logo/logopicture.h"

#include <QByteArray>
#include <QGuiApplication>

#include <cstddef>
#include <cstdint>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // SVG text needs fonts, and so an application; no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const char *const names[] = {"logo.svg", "logo.png", "logo.jpg"};
    const QByteArray content(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    wendra::LogoFile file;
    file.name = QString::fromLatin1(names[data[0] % 3]);
    file.size = content.size();
    file.read = [content] { return std::optional<QByteArray>(content); };
    const wendra::LogoImport import = wendra::importLogo(file);
    if (!import.ok())
        return 0;
    fuzzCheck(import.dataUrl.startsWith("data:image/"_L1),
              "an accepted logo is not stored as a data URL", import.dataUrl.left(100));
    const wendra::LogoPicture stored = wendra::LogoPicture::fromDataUrl(import.dataUrl);
    fuzzCheck(!stored.isNull(), "the stored logo does not decode", file.name);
    fuzzCheck(!wendra::logoImage(import.dataUrl, QSize(120, 60)).isNull(),
              "the stored logo cannot be drawn", file.name);
    return 0;
}
