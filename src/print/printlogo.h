#pragma once

#include <QImage>
#include <QString>

namespace wendra {

// The project logo as the printed header draws it: decoded once per document from its data
// URL (PNG, JPEG or SVG), an SVG rendered at a resolution that stays sharp on paper. A logo that
// cannot be decoded safely gives a null image and the header goes without it.
QImage printLogoImage(const QString &dataUrl);

} // namespace wendra
