#pragma once

#include <QByteArray>
#include <QString>

namespace wendra {

// True when the text holds an svg start tag: "<svg" in any letter case followed by white
// space or ">".
bool hasSvgTag(const QString &text);

// The SVG text with an intrinsic size: unchanged when it mentions both width= and height=
// (each after white space, in any letter case), otherwise the first <svg tag gets what it
// lacks right after its name: both as "256" when it has neither; when it has one, the other
// follows from the viewBox proportion in the same unit, or is "256" without a usable viewBox.
QString withIntrinsicSize(const QString &text);

// True when the SVG can be drawn without touching files or the network: well-formed XML
// without a document type declaration, entities or style sheet instruction, every href a
// "#fragment" (not on <image>, which the renderer reads from disk) or a data: URL whose
// content is a plain raster picture or again such an SVG.
bool isSelfContainedSvg(const QByteArray &bytes);

} // namespace wendra
