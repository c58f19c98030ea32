#include "pdfexport.h"

#include "document/vocabulary.h"
#include "pagepainter.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

constexpr int dotsPerInch = 1200;
constexpr double smallestSheet = 10; // mm each way

QString failed(const QString &reason)
{
    return u"De PDF kon niet worden gemaakt: %1."_s.arg(reason);
}

// Why a page cannot be drawn, or nothing: a length that is not a number would end up in the
// file as text no reader takes, and a sheet too small to hold anything is a fault upstream.
QString pageProblem(const PrintPage &page)
{
    for (const double length :
         {page.paperWidth, page.paperHeight, page.margin, page.labelWidth, page.chartLeft,
          page.chartWidth, page.dayWidth, page.rowHeight, page.legendHeight}) {
        if (!std::isfinite(length))
            return u"een maat op pagina %1 is geen getal"_s.arg(page.number);
    }
    if (page.paperWidth < smallestSheet || page.paperHeight < smallestSheet)
        return u"pagina %1 is te klein"_s.arg(page.number);
    return {};
}

// A text of the document information: UTF-16 with its byte order mark, so that any character
// (also outside the Basic Multilingual Plane) stays as written.
QByteArray pdfTextString(const QString &text)
{
    QByteArray hex = "<FEFF";
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode() | 0x10000, 16).mid(1).toUpper();
    return hex + '>';
}

// Makes the file a function of the plan and the day: the writer stamps it with the second it
// was made and a random identifier. The stamp becomes the print date at midnight and the
// identifier a digest of the content, in place, so that every offset stays where it is.
void settle(QByteArray &pdf, const IsoDate &today)
{
    const QByteArray stamp = "/CreationDate (D:";
    const qsizetype date = pdf.indexOf(stamp);
    const QByteArray day = QString(today).remove(QLatin1Char('-')).toLatin1() + "000000";
    if (date >= 0 && day.size() == 14)
        pdf.replace(date + stamp.size(), day.size(), day);
    const QByteArray marker = "/ID [";
    const qsizetype ids = pdf.lastIndexOf(marker);
    if (ids < 0)
        return;
    const QByteArray digest =
        QCryptographicHash::hash(QByteArrayView(pdf).first(ids), QCryptographicHash::Md5).toHex();
    qsizetype at = ids + marker.size();
    for (int i = 0; i < 2; ++i) {
        const qsizetype open = pdf.indexOf('<', at);
        const qsizetype close = pdf.indexOf('>', open);
        if (open < 0 || close < 0)
            return;
        const qsizetype length = close - open - 1;
        pdf.replace(open + 1, length,
                    digest.repeated(int(length / digest.size()) + 1).left(length));
        at = close + 1;
    }
}

// The font objects whose name lacks the subset tag that their descriptor carries, with it
// added: a reader then knows the embedded font for the subset it is, and a font a printer or
// reader holds under the plain name is never used in its place.
QList<std::pair<QByteArray, QByteArray>> taggedFontObjects(const QByteArray &pdf)
{
    const auto nameAt = [&pdf](qsizetype from) {
        qsizetype end = from;
        while (end < pdf.size() && !QChar::isSpace(uchar(pdf.at(end))))
            ++end;
        return pdf.mid(from, end - from);
    };
    const QByteArray fontName = "/FontName /";
    QHash<QByteArray, QByteArray> tags; // font name -> its tag
    for (qsizetype at = pdf.indexOf(fontName); at >= 0; at = pdf.indexOf(fontName, at + 1)) {
        const QByteArray name = nameAt(at + fontName.size());
        if (name.size() > 7 && name.at(6) == '+')
            tags.insert(name.mid(7), name.left(6));
    }
    const QByteArray baseFont = "/BaseFont /";
    const QByteArray opening = " 0 obj\n";
    QList<std::pair<QByteArray, QByteArray>> revised;
    for (qsizetype at = pdf.indexOf(baseFont); at >= 0; at = pdf.indexOf(baseFont, at + 1)) {
        const QByteArray name = nameAt(at + baseFont.size());
        const qsizetype open = pdf.lastIndexOf(opening, at);
        const qsizetype close = pdf.indexOf("endobj", at);
        if (!tags.contains(name) || open < 0 || close < 0)
            continue;
        const qsizetype numberAt = pdf.lastIndexOf('\n', open) + 1;
        QByteArray body = pdf.mid(open + opening.size(), close - open - opening.size());
        const QByteArray plain = baseFont + name + '\n';
        const QByteArray tagged = baseFont + tags.value(name) + '+' + name + '\n';
        body.replace(plain, tagged);
        revised.append({pdf.mid(numberAt, open - numberAt), body});
    }
    return revised;
}

// Finishes the file with an incremental update at its end: the document information (the
// writer knows no subject, so the update replaces its information dictionary as a whole) and
// the font objects with their subset tags.
QByteArray finished(QByteArray pdf, const QString &title, const QString &subject,
                    const QString &creator)
{
    static const QRegularExpression trailer(u"/Size (\\d+)[\\s\\S]*?/Root (\\d+ \\d+ R)"_s);
    static const QRegularExpression start(u"startxref\\s+(\\d+)\\s+%%EOF\\s*$"_s);
    const QString tail = QString::fromLatin1(pdf.right(512));
    const QRegularExpressionMatch sizes = trailer.match(tail);
    const QRegularExpressionMatch previous = start.match(tail);
    if (!sizes.hasMatch() || !previous.hasMatch())
        return pdf;
    const QByteArray info = sizes.captured(1).toLatin1();
    QList<std::pair<QByteArray, QByteArray>> objects = taggedFontObjects(pdf);
    objects.append({info, "<<\n/Title " + pdfTextString(title) + "\n/Subject " +
                              pdfTextString(subject) + "\n/Creator " + pdfTextString(creator) +
                              "\n>>\n"});
    if (!pdf.endsWith('\n'))
        pdf += '\n';
    QByteArray table = "xref\n";
    for (const auto &[number, body] : objects) {
        table += number + " 1\n" + QByteArray::number(pdf.size()).rightJustified(10, '0') +
                 " 00000 n \n";
        pdf += number + " 0 obj\n" + body + "endobj\n";
    }
    const qsizetype tableAt = pdf.size();
    pdf += table + "trailer\n<<\n/Size " + QByteArray::number(info.toLongLong() + 1) + "\n/Root " +
           sizes.captured(2).toLatin1() + "\n/Info " + info + " 0 R\n/Prev " +
           previous.captured(1).toLatin1() + "\n>>\nstartxref\n" + QByteArray::number(tableAt) +
           "\n%%EOF\n";
    return pdf;
}

} // namespace

PdfResult buildPdf(const ProjectDocument &document)
{
    return buildPdf(document, document.print);
}

PdfResult buildPdf(const ProjectDocument &document, const PrintSettings &settings)
{
    return writePdf(document, computePrintLayout(document, settings));
}

PdfResult writePdf(const ProjectDocument &document, const PrintLayout &layout,
                   const PdfProgress &progress)
{
    for (const PrintPage &page : layout.pages) {
        if (const QString problem = pageProblem(page); !problem.isEmpty())
            return {{}, failed(problem)};
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(dotsPerInch);
    writer.setCreator(msg(MessageKey::appName));
    writer.setPageLayout(
        QPageLayout(QPageSize(QSizeF(layout.paperWidth, layout.paperHeight), QPageSize::Millimeter),
                    QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));

    QPainter painter;
    if (!painter.begin(&writer))
        return {{}, failed(u"het schrijven kon niet beginnen"_s)};
    PagePainter pages(document, layout);
    for (qsizetype i = 0; i < layout.pages.size(); ++i) {
        if (i > 0)
            writer.newPage();
        painter.save();
        scaleToMillimetres(painter, dotsPerInch / 25.4);
        pages.paint(painter, layout.pages.at(i));
        painter.restore();
        if (progress && !progress(int(i + 1))) {
            painter.end();
            return {{}, {}, true};
        }
    }
    if (!painter.end())
        return {{}, failed(u"het schrijven is niet afgerond"_s)};
    settle(bytes, todayIso());
    const ProjectInfo &project = document.project;
    return {finished(std::move(bytes),
                     project.name.isEmpty() ? msg(MessageKey::unnamed) : project.name,
                     project.projectNumber, msg(MessageKey::appName)),
            {}};
}

} // namespace wendra
