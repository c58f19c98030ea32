#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace wendra {

// The largest logo file accepted, in bytes (2 MB).
inline constexpr qint64 maxLogoFileBytes = 2097152;
// The most characters an SVG logo's text may hold.
inline constexpr qsizetype maxSvgLogoCharacters = 500000;
// Raster logos are stored with their longer side at most this many pixels.
inline constexpr int maxLogoSide = 800;

// A file offered as the company logo. Its content is read only once its type and size have
// passed, so a file that is too large is refused without being read.
struct LogoFile
{
    QString name;
    QString mimeType; // may be empty
    qint64 size = 0;  // in bytes, as the file system reports it
    // The content, or nothing when it cannot be read. Called at most once.
    std::function<std::optional<QByteArray>()> read;
};

// Either the data URL to store as the logo or the Dutch message that says why the file was
// refused.
struct LogoImport
{
    QString dataUrl;
    QString error;

    bool ok() const { return error.isEmpty(); }
};

// Checks the file's type (SVG, PNG, JPEG by MIME type or name) and size, and turns it into
// the data URL to store: an SVG as its text, completed to an intrinsic size; a PNG or JPEG
// scaled down to at most 800 pixels on its longer side and encoded again in its own format.
// An SVG that refers to anything outside itself (with its own message), one the logo decoder
// cannot draw, and a damaged picture, are refused.
// Reentrant: it may run on a worker thread.
LogoImport importLogo(const LogoFile &file);

// importLogo on the file at `path`, its name taken from the path and its size from the file
// system; a path that is not a readable file gives the read error.
LogoImport importLogoFile(const QString &path, const QString &mimeType = {});

} // namespace wendra
