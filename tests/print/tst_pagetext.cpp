/*
 * Tests collapseSpaces and fitText. fitText is given a fake width function in which letters have
 * different widths, so a cut made by measured width can be told apart from a cut made by character
 * count. Each fitText row is checked twice: once against its expected string, and once against a
 * slow reference that removes one character at a time.
 */
#include "print/engine/pagetext.h"

#include <QtTest>

using namespace wendra;
using namespace Qt::StringLiterals;

namespace {

// One mm per character, except "W" (3 mm) and "i" (0.5 mm): wide enough to tell a measured cut
// from one by character count.
double measure(const QString &text)
{
    // Every character counts 1 mm except "W" at 3 mm and "i" at 0.5 mm, so "Wi" measures 3.5 mm.
    double width = 0;
    for (const QChar c : text)
        width += c == QLatin1Char('W') ? 3 : c == QLatin1Char('i') ? 0.5 : 1;
    return width;
}

} // namespace

class TestPageText : public QObject
{
    Q_OBJECT

private slots:
    void collapseSpaces_data();
    void collapseSpaces();
    void fitText_data();
    void fitText();
};

void TestPageText::collapseSpaces_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "Ruwbouw"
                           << "Ruwbouw";
    QTest::newRow("ends trimmed") << "  Ruwbouw \t"
                                  << "Ruwbouw";
    QTest::newRow("runs become one space") << "Ruw  \t bouw"
                                           << "Ruw bouw";
    QTest::newRow("line breaks") << "Eerst\r\ndan\nklaar\r"
                                 << "Eerst dan klaar";
    QTest::newRow("only blanks") << " \n\t "
                                 << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestPageText::collapseSpaces()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(wendra::collapseSpaces(text), expected);
}

void TestPageText::fitText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("maxWidth");
    QTest::addColumn<QString>("expected");

    QTest::newRow("fits whole") << "Fundering" << 9.0 << "Fundering";
    QTest::newRow("fits after collapsing") << " Dak \n werk " << 8.0 << "Dak werk";
    // "Fundering" measures 9 mm. "Funde..." measures 5 + 3 = 8 mm and fits, while one more letter
    // would not.
    QTest::newRow("cut with dots") << "Fundering" << 8.0 << "Funde...";
    QTest::newRow("cut by width, not by count") << "WWWWWW" << 12.0 << "WWW...";
    // Five "i" characters take 2.5 mm, and with 3 mm of dots that makes exactly 5.5 mm.
    QTest::newRow("narrow letters keep more") << "iiiiiiiiiiii" << 5.5 << "iiiii...";
    QTest::newRow("space before the dots stays") << "Dak werk" << 7.0 << "Dak ...";
    // "W..." measures 6 mm, which is over 4 mm, but at least one character is always kept before
    // the dots.
    QTest::newRow("one character even when too wide") << "WWWW" << 4.0 << "W...";
    // At a width of 2 mm or less the text is returned uncut.
    QTest::newRow("no room at all: whole text") << "Fundering" << 2.0 << "Fundering";
    QTest::newRow("negative room: whole text") << "Fundering" << -5.0 << "Fundering";
    QTest::newRow("just over two") << "Fundering" << 2.5 << "F...";
    QTest::newRow("empty") << "" << 10.0 << "";
}

void TestPageText::fitText()
{
    QFETCH(QString, text);
    QFETCH(double, maxWidth);
    QFETCH(QString, expected);
    QCOMPARE(wendra::fitText(text, maxWidth, measure), expected);

    // The same as taking characters off the end one at a time.
    const QString collapsed = wendra::collapseSpaces(text);
    QString slow = collapsed;
    // The reference only cuts when the width is over 2 and the collapsed text is too wide. It then
    // removes the last character until the text plus "..." fits, or only one character is left.
    if (maxWidth > 2 && measure(collapsed) > maxWidth) {
        while (slow.size() > 1 && measure(slow + u"..."_s) > maxWidth)
            slow.chop(1);
        slow += u"..."_s;
    }
    QCOMPARE(wendra::fitText(text, maxWidth, measure), slow);
}

QTEST_GUILESS_MAIN(TestPageText)
#include "tst_pagetext.moc"
