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

// What stands between an SVG and drawing it without touching files or the network.
enum class SvgRefusal {
    None,
    // An href or style sheet that points outside the text (a web address, a file path, a
    // relative name): the reason is worth telling the user, who can embed it instead.
    ExternalReference,
    // Not well-formed XML, entities, a document type other than the plain SVG 1.0/1.1 one, or
    // a data: URL nested too deep.
    Unreadable,
};

// Whether the SVG can be drawn without touching files or the network: well-formed XML without
// entities or style sheet instruction, at most the SVG 1.0 or 1.1 document type declaration
// with no internal subset (it is never fetched), every href a "#fragment" (not on <image>,
// which the renderer reads from disk) or a data: URL whose content is a plain raster picture
// or again such an SVG.
SvgRefusal svgRefusal(const QByteArray &bytes);

inline bool isSelfContainedSvg(const QByteArray &bytes)
{
    return svgRefusal(bytes) == SvgRefusal::None;
}

} // namespace wendra
