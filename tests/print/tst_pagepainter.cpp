#include "document/baselineedits.h"
#include "document/colours.h"
#include "document/isodate.h"
#include "print/pagepainter.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

#include <algorithm>

using namespace Qt::StringLiterals;

using namespace wendra;

namespace {

// Pages are rendered at 10 pixels per millimetre, so a length in mm times 10 is a pixel
// position.
constexpr double dpi = 254;
constexpr double perMm = 10;
constexpr double margin = 5;
constexpr double labelWidth = 20;
constexpr double chartLeft = margin + labelWidth;
constexpr double bodyTop = margin + 16 + 9;
constexpr double rowHeight = 7;

ProjectDocument fixture()
{
    ProjectDocument document;
    document.project.name = u"Proef"_s;
    document.project.startDate = "2026-06-01"_day;
    document.project.endDate = "2026-07-31"_day;
    Phase phase;
    phase.id = u"f"_s;
    phase.name = u"Ruwbouw"_s;
    document.phases.append(phase);
    return document;
}

Task task(const QString &id, Day start, Day end)
{
    Task t;
    t.id = id;
    t.phaseId = u"f"_s;
    t.name = id;
    t.startDate = start;
    t.endDate = end;
    t.status = TaskStatus::InProgress; // dark blue, easy to find on the picture
    t.progress = 100;
    return t;
}

// A sheet of 100 × 60 mm whose chart shows `days` days from `first` at `dayWidth` mm each.
PrintPage page(Day first, int days, double dayWidth, const RowBand &rows)
{
    PrintPage p;
    p.paperWidth = 100;
    p.paperHeight = 60;
    p.margin = margin;
    p.labelWidth = labelWidth;
    p.chartLeft = chartLeft;
    p.chartWidth = days * dayWidth;
    p.dayWidth = dayWidth;
    p.rowHeight = rowHeight;
    p.rangeStart = first;
    p.dayStart = 0;
    p.dayCount = days;
    p.sliceStart = first;
    p.sliceEnd = first + (days - 1);
    p.rows = rows;
    p.headerMode = headerModeFor(dayWidth);
    return p;
}

// The painter for pages of one layout holding `pages`.
PrintLayout layoutOf(const QList<PrintPage> &pages)
{
    PrintLayout layout;
    layout.pages = pages;
    return layout;
}

bool isDark(QRgb pixel)
{
    return qRed(pixel) < 160 && qGreen(pixel) < 160 && qBlue(pixel) < 160;
}

// The horizontal extent, in mm, of the dark pixels on the line y mm right of the label
// column; nothing when none.
std::optional<std::pair<double, double>> darkExtent(const QImage &image, double y)
{
    int left = -1;
    int right = -1;
    const int line = int(y * perMm);
    for (int x = int((chartLeft - 0.5) * perMm); x < image.width(); ++x) {
        if (isDark(image.pixel(x, line))) {
            if (left < 0)
                left = x;
            right = x + 1;
        }
    }
    if (left < 0)
        return std::nullopt;
    return std::pair{left / perMm, right / perMm};
}

// The number of pixels in a box (mm) that satisfy `test`.
template<typename Test> int count(const QImage &image, const QRectF &box, Test test)
{
    int found = 0;
    for (int y = int(box.top() * perMm); y < int(box.bottom() * perMm); ++y) {
        for (int x = int(box.left() * perMm); x < int(box.right() * perMm); ++x)
            found += test(image.pixel(x, y)) ? 1 : 0;
    }
    return found;
}

bool isTodayRed(QRgb pixel)
{
    return qRed(pixel) > 150 && qGreen(pixel) < 130 && qBlue(pixel) < 130;
}

bool isLogoGreen(QRgb pixel)
{
    return qGreen(pixel) > 150 && qRed(pixel) < 80 && qBlue(pixel) < 80;
}

QString pngDataUrl(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return u"data:image/png;base64,"_s + QString::fromLatin1(bytes.toBase64());
}

// The box (mm) around every pixel that satisfies `test`; empty when there is none.
template<typename Test> QRectF boundsOf(const QImage &image, Test test)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (test(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box.isEmpty() ? QRectF()
                         : QRectF(box.left() / perMm, box.top() / perMm, box.width() / perMm,
                                  box.height() / perMm);
}

} // namespace

class TestPagePainter : public QObject
{
    Q_OBJECT

private slots:
    void taskBarSpan_data();
    void taskBarSpan();
    void missingRecordDrawsNothing();
    void monthLines_data();
    void monthLines();
    void todayLineOnlyOnItsPage_data();
    void todayLineOnlyOnItsPage();
    void logoOnlyWhereShown_data();
    void logoOnlyWhereShown();
    void daysOffShaded_data();
    void daysOffShaded();
    void conflictingLinksAreDashed_data();
    void conflictingLinksAreDashed();
    void legendLinesWhereThePageHoldsThem_data();
    void legendLinesWhereThePageHoldsThem();
    void baselineBarUnderTheTask_data();
    void baselineBarUnderTheTask();
};

void TestPagePainter::taskBarSpan_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<double>("dayWidth");
    QTest::addColumn<double>("left");  // mm from the chart's left edge
    QTest::addColumn<double>("width"); // mm; 0 for no bar

    // The slice is 2026-06-01 .. 2026-06-20.
    QTest::newRow("inside") << "2026-06-03"
                            << "2026-06-05" << 3.0 << 6.0 << 9.0;
    QTest::newRow("cut at the right edge") << "2026-06-15"
                                           << "2026-07-30" << 3.0 << 42.0 << 18.0;
    QTest::newRow("cut at the left edge") << "2026-05-01"
                                          << "2026-06-02" << 3.0 << 0.0 << 6.0;
    QTest::newRow("over the whole slice") << "2026-05-01"
                                          << "2026-08-01" << 3.0 << 0.0 << 60.0;
    QTest::newRow("after the slice") << "2026-06-21"
                                     << "2026-06-30" << 3.0 << 0.0 << 0.0;
    QTest::newRow("before the slice") << "2026-05-01"
                                      << "2026-05-31" << 3.0 << 0.0 << 0.0;
    QTest::newRow("one narrow day keeps 0.35 mm") << "2026-06-05"
                                                  << "2026-06-05" << 0.1 << 0.4 << 0.35;
    QTest::newRow("minimum still cut at the edge") << "2026-06-20"
                                                   << "2026-06-20" << 0.2 << 3.8 << 0.2;
}

void TestPagePainter::taskBarSpan()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(double, dayWidth);
    QFETCH(double, left);
    QFETCH(double, width);

    ProjectDocument document = fixture();
    document.tasks.append(task(u"t"_s, Day::fromIso(start), Day::fromIso(end)));
    const PrintPage p = page("2026-06-01"_day, 20, dayWidth, {{RowKind::Task, u"t"_s}});
    PagePainter painter(document, layoutOf({p}), "2000-01-01"_day);
    const QImage image = renderPageImage(painter, p, dpi);

    // The middle of the bar, which is centred in its row.
    const auto extent = darkExtent(image, bodyTop + rowHeight / 2);
    if (width == 0) {
        QVERIFY(!extent);
        return;
    }
    QVERIFY(extent);
    QVERIFY2(qAbs(extent->first - (chartLeft + left)) <= 0.15,
             qPrintable(QString::number(extent->first)));
    QVERIFY2(qAbs(extent->second - (chartLeft + left + width)) <= 0.15,
             qPrintable(QString::number(extent->second)));
}

void TestPagePainter::conflictingLinksAreDashed_data()
{
    QTest::addColumn<QString>("successorStart");
    QTest::addColumn<bool>("conflict");
    // The predecessor runs from 4 to 8 June.
    QTest::newRow("after its predecessor") << u"2026-06-10"_s << false;
    QTest::newRow("overlapping") << u"2026-06-06"_s << false;
    QTest::newRow("before its predecessor starts") << u"2026-06-02"_s << true;
}

void TestPagePainter::conflictingLinksAreDashed()
{
    QFETCH(QString, successorStart);
    QFETCH(bool, conflict);
    ProjectDocument document = fixture();
    document.tasks.append(task(u"a"_s, "2026-06-04"_day, "2026-06-08"_day));
    document.tasks.append(task(u"b"_s, Day::fromIso(successorStart), "2026-06-12"_day));
    document.dependencies.append({u"ab"_s, u"a"_s, u"b"_s});
    const PrintPage p =
        page("2026-06-01"_day, 20, 3, {{RowKind::Task, u"a"_s}, {RowKind::Task, u"b"_s}});
    PagePainter painter(document, layoutOf({p}), "2000-01-01"_day);
    const QImage image = renderPageImage(painter, p, dpi);
    // The colour of delayed work, #a34545, also where the line's edges blend with the paper.
    const auto isDelayed = [](QRgb pixel) {
        return qRed(pixel) > 120 && qRed(pixel) - qGreen(pixel) > 40 &&
               qRed(pixel) - qBlue(pixel) > 40;
    };
    const QRectF chart(chartLeft, bodyTop, 60, 2 * rowHeight);
    QCOMPARE(count(image, chart, isDelayed) > 0, conflict);
    if (!conflict)
        return;
    // Dashed: some column of the chart crosses the line's colour more than once.
    int mostRuns = 0;
    for (int x = int(chart.left() * perMm); x < int(chart.right() * perMm); ++x) {
        int runs = 0;
        bool inside = false;
        for (int y = int(chart.top() * perMm); y < int(chart.bottom() * perMm); ++y) {
            const bool now = isDelayed(image.pixel(x, y));
            runs += now && !inside ? 1 : 0;
            inside = now;
        }
        mostRuns = std::max(mostRuns, runs);
    }
    QVERIFY2(mostRuns >= 2, qPrintable(QString::number(mostRuns)));
}

void TestPagePainter::missingRecordDrawsNothing()
{
    const PrintPage p = page("2026-06-01"_day, 20, 3,
                             {{RowKind::Task, u"gone"_s}, {RowKind::Milestone, u"gone too"_s}});
    PagePainter painter(fixture(), layoutOf({p}), "2000-01-01"_day);
    const QImage image = renderPageImage(painter, p, dpi);
    // No name in the label cells and no mark in the chart.
    QCOMPARE(count(image, QRectF(margin, bodyTop, 80, 2 * rowHeight), isDark), 0);
}

void TestPagePainter::monthLines_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<int>("lineDay"); // the day index with a month line; -1 for none

    // 2026-06-01 is a Monday: no weekend strip at the chart's left edge.
    QTest::newRow("slice opening a month") << "2026-06-01" << -1;
    QTest::newRow("month inside the slice") << "2026-05-25" << 7;
}

void TestPagePainter::monthLines()
{
    QFETCH(QString, first);
    QFETCH(int, lineDay);

    // One row whose record is gone: the body, and nothing in it but the marks of the days.
    const PrintPage p = page(Day::fromIso(first), 20, 3, {{RowKind::Task, u"gone"_s}});
    PagePainter painter(fixture(), layoutOf({p}), "2000-01-01"_day);
    const QImage image = renderPageImage(painter, p, dpi);
    const auto isRule = [](QRgb pixel) {
        return qRed(pixel) < 235 && qAbs(qRed(pixel) - qBlue(pixel)) < 30;
    };
    // A strip of body, clear of the row rule.
    const double top = bodyTop + 1;
    const double height = 4;
    QCOMPARE(count(image, QRectF(chartLeft, top, 0.4, height), isRule), 0);
    if (lineDay >= 0) {
        const double x = chartLeft + lineDay * 3;
        QVERIFY(count(image, QRectF(x - 0.1, top, 0.4, height), isRule) > 0);
    }
}

void TestPagePainter::todayLineOnlyOnItsPage_data()
{
    QTest::addColumn<QString>("today");
    QTest::addColumn<int>("pageWithLine"); // 0 or 1; -1 for neither
    QTest::addColumn<int>("day");          // the day index of the line on that page

    QTest::newRow("first page") << "2026-06-04" << 0 << 3;
    QTest::newRow("second page") << "2026-06-12" << 1 << 1;
    QTest::newRow("last day of the second page") << "2026-06-20" << 1 << 9;
    QTest::newRow("after both") << "2026-06-21" << -1 << 0;
}

void TestPagePainter::daysOffShaded_data()
{
    QTest::addColumn<bool>("calendar");
    QTest::addColumn<int>("shadedDays");
    // 18 to 31 May 2026: Tweede Pinksterdag on Monday the 25th is not worked; the closure
    // covers Wednesday the 27th to Tuesday 2 June, of which the 27th, 28th and 29th are
    // weekdays on the page.
    QTest::newRow("without a calendar only weekends") << false << 0;
    QTest::newRow("holiday and closure weekdays") << true << 4;
}

void TestPagePainter::daysOffShaded()
{
    QFETCH(bool, calendar);
    QFETCH(int, shadedDays);
    ProjectDocument document = fixture();
    if (calendar) {
        ProjectCalendar projectCalendar;
        projectCalendar.closures = {{u"Bouwvak"_s, "2026-05-27"_day, "2026-06-02"_day}};
        document.calendar = projectCalendar;
    }
    const PrintPage p = page("2026-05-18"_day, 14, 5, {{RowKind::Task, u"gone"_s}});
    PagePainter painter(document, layoutOf({p}), "2020-01-01"_day);
    const QImage image = renderPageImage(painter, p, dpi);
    const QRgb dayOff = colourTable::printDayOff;
    int shaded = 0;
    for (int day = 0; day < 14; ++day) {
        // The middle of the day, low in the row, clear of the closure's name.
        const double x = chartLeft + day * 5 + 2.5;
        shaded += image.pixel(int(x * perMm), int((bodyTop + rowHeight - 1) * perMm)) == dayOff;
    }
    QCOMPARE(shaded, shadedDays);
}

void TestPagePainter::todayLineOnlyOnItsPage()
{
    QFETCH(QString, today);
    QFETCH(int, pageWithLine);
    QFETCH(int, day);

    // Two pages of ten days each from one range.
    QList<PrintPage> pages;
    for (int column = 0; column < 2; ++column) {
        PrintPage p = page("2026-06-01"_day, 10, 3, {{RowKind::Task, u"gone"_s}});
        p.dayStart = 10 * column;
        p.column = column;
        p.sliceStart = p.rangeStart + p.dayStart;
        p.sliceEnd = p.sliceStart + 9;
        pages.append(p);
    }
    PagePainter painter(fixture(), layoutOf(pages), Day::fromIso(today));
    for (int column = 0; column < 2; ++column) {
        const PrintPage &p = pages.at(column);
        const QImage image = renderPageImage(painter, p, dpi);
        const int red = count(image, QRectF(0, bodyTop, p.paperWidth, rowHeight), isTodayRed);
        if (column != pageWithLine) {
            QCOMPARE(red, 0);
            continue;
        }
        const double x = chartLeft + day * 3;
        const int atLine = count(image, QRectF(x - 0.3, bodyTop, 0.6, rowHeight), isTodayRed);
        QVERIFY(atLine > 0);
        QCOMPARE(red, atLine);
    }
}

void TestPagePainter::logoOnlyWhereShown_data()
{
    QTest::addColumn<bool>("showLogo");
    QTest::newRow("first page") << true;
    QTest::newRow("later page") << false;
}

void TestPagePainter::logoOnlyWhereShown()
{
    QFETCH(bool, showLogo);

    ProjectDocument document = fixture();
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(QColor(0, 200, 0));
    document.project.logo = pngDataUrl(logo);
    PrintPage p = page("2026-06-01"_day, 20, 3, {});
    p.showLogo = showLogo;
    PagePainter painter(document, layoutOf({p}), "2000-01-01"_day);
    const QImage image = renderPageImage(painter, p, dpi);
    // 12 mm high at the header's left end: 24 × 12 mm for a logo of 2 : 1.
    const int green = count(image, QRectF(margin, margin, 30, 16), isLogoGreen);
    if (!showLogo) {
        QCOMPARE(green, 0);
        return;
    }
    QVERIFY(count(image, QRectF(margin + 1, margin + 3, 22, 10), isLogoGreen) > 2000);
    QCOMPARE(count(image, QRectF(margin + 24.2, margin, 5, 16), isLogoGreen), 0);
}

void TestPagePainter::legendLinesWhereThePageHoldsThem_data()
{
    QTest::addColumn<bool>("legendSheet");
    QTest::addColumn<int>("firstLine");
    QTest::addColumn<int>("lines");
    QTest::addColumn<double>("greenTop"); // top of the first party's swatch; < 0: not drawn
    QTest::addColumn<double>("redTop");   // the second party's, one legend line further down

    // Two parties on a legend 40 mm wide wrap to two lines, 19.8 mm high in all. Swatches sit
    // 1.3 mm below their line's top, the first line 1.8 mm below the block's top edge.
    QTest::newRow("plan page: the block stands on the footer")
        << false << 0 << 2 << 60 - 5 - 7 - 19.8 + 3.1 << 60 - 5 - 7 - 19.8 + 11.5;
    QTest::newRow("legend sheet: the block starts below the title band")
        << true << 0 << 2 << 5 + 16 + 9 + 3.1 << 5 + 16 + 9 + 11.5;
    QTest::newRow("legend sheet holding the second line only, moved up")
        << true << 1 << 1 << -1.0 << 5 + 16 + 9 + 3.1;
}

void TestPagePainter::legendLinesWhereThePageHoldsThem()
{
    QFETCH(bool, legendSheet);
    QFETCH(int, firstLine);
    QFETCH(int, lines);
    QFETCH(double, greenTop);
    QFETCH(double, redTop);

    ProjectDocument document = fixture();
    for (const auto &[name, colour] :
         {std::pair{"Partij een", "#00c800"}, {"Partij twee", "#c80000"}}) {
        Party party;
        party.id = QString::fromLatin1(name);
        party.name = QString::fromLatin1(name);
        party.color = QString::fromLatin1(colour);
        document.parties.append(party);
    }
    PrintPage p = page("2026-06-01"_day, 20, 1, {});
    p.kind = legendSheet ? PageKind::Legend : PageKind::Plan;
    p.legendFirstLine = firstLine;
    p.legendLines = lines;
    p.legendHeight = 3 + 8.4 * lines;
    PagePainter painter(document, layoutOf({p}), "2000-01-01"_day);
    const QImage image = renderPageImage(painter, p, dpi);

    const std::pair<double, bool (*)(QRgb)> swatches[] = {{greenTop, isLogoGreen},
                                                          {redTop, isTodayRed}};
    for (const auto &[top, test] : swatches) {
        const QRectF found = boundsOf(image, test);
        if (top < 0) {
            QVERIFY(found.isEmpty());
            continue;
        }
        // The 3.4 mm swatch at the block's left edge, and nothing else of its colour.
        QVERIFY2(std::abs(found.top() - top) < 0.15, qPrintable(QString::number(found.top())));
        QVERIFY2(std::abs(found.left() - margin) < 0.15, qPrintable(QString::number(found.left())));
        QVERIFY(std::abs(found.height() - 3.4) < 0.2);
    }
}

void TestPagePainter::baselineBarUnderTheTask_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("taskId"); // the baseline holds "t" only
    QTest::addColumn<double>("left");    // mm from the chart's left edge; width 0: no bar
    QTest::addColumn<double>("width");
    // The baseline has t on 2026-06-03 .. 2026-06-05, 3 mm a day; the task has moved later.
    QTest::newRow("shown") << true << u"t"_s << 6.0 << 9.0;
    QTest::newRow("hidden") << false << u"t"_s << 0.0 << 0.0;
    QTest::newRow("task added after the baseline") << true << u"new"_s << 0.0 << 0.0;
}

void TestPagePainter::baselineBarUnderTheTask()
{
    QFETCH(bool, shown);
    QFETCH(QString, taskId);
    QFETCH(double, left);
    QFETCH(double, width);

    ProjectDocument document = fixture();
    document.tasks.append(task(u"t"_s, "2026-06-03"_day, "2026-06-05"_day));
    takeBaseline(document, "2026-05-20"_day);
    setBaselineShown(document, shown);
    document.tasks[0] = task(taskId, "2026-06-08"_day, "2026-06-12"_day);
    const PrintPage p = page("2026-06-01"_day, 20, 3, {{RowKind::Task, taskId}});
    PagePainter painter(document, layoutOf({p}), "2000-01-01"_day);
    const QImage image = renderPageImage(painter, p, dpi);

    // The thin bar (0.7 mm) lies 0.25 mm under the task's bar (3.2 mm, centred in the row):
    // its grey along its middle line.
    const int line = int((bodyTop + (rowHeight + 3.2) / 2 + 0.25 + 0.35) * perMm);
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        const QRgb pixel = image.pixel(x, line);
        if (qAbs(qRed(pixel) - 0x9a) < 10 && qAbs(qGreen(pixel) - 0xa6) < 10 &&
            qAbs(qBlue(pixel) - 0xb2) < 10) {
            first = first < 0 ? x : first;
            last = x + 1;
        }
    }
    if (width == 0) {
        QCOMPARE(first, -1);
        return;
    }
    QVERIFY2(qAbs(first / perMm - (chartLeft + left)) <= 0.15, qPrintable(QString::number(first)));
    QVERIFY2(qAbs(last / perMm - (chartLeft + left + width)) <= 0.15,
             qPrintable(QString::number(last)));
}

QTEST_MAIN(TestPagePainter)
#include "tst_pagepainter.moc"
