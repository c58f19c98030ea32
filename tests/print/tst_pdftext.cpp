/*
 * Unit tests for the text helpers of the PDF engine: collapsing whitespace, fitting a string into
 * a width with a trailing ellipsis, single-byte WinAnsi encoding and the ASCII fallback. fitText
 * is measured through measure, a width function with uneven letters, so a cut by character count
 * would fail. Each fitText row is checked twice, once against its expected string and once against
 * a slow reference that drops one character at a time.
 */
#include "print/engine/pdftext.h"

#include <QtTest>

using namespace wendra;
using namespace Qt::StringLiterals;

namespace {

// One mm per character, except "W" (3 mm) and "i" (0.5 mm): wide enough to tell a measured cut
// from one by character count.
double measure(const QString &text)
{
    double width = 0;
    for (const QChar c : text)
        width += c == QLatin1Char('W') ? 3 : c == QLatin1Char('i') ? 0.5 : 1;
    return width;
}

} // namespace

class TestPdfText : public QObject
{
    Q_OBJECT

private slots:
    void collapseSpaces_data();
    void collapseSpaces();
    void fitText_data();
    void fitText();
    void encodeWinAnsi_data();
    void encodeWinAnsi();
    void asciiFallback();
};

void TestPdfText::collapseSpaces_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "Ruwbouw"
                           << "Ruwbouw";
    QTest::newRow("ends trimmed") << "  Ruwbouw \t"
                                  << "Ruwbouw";
    QTest::newRow("runs become one space") << "Ruw  \t bouw"
                                           << "Ruw bouw";
    // CR, LF and CRLF all count as blanks, and the trailing CR is trimmed away.
    QTest::newRow("line breaks") << "Eerst\r\ndan\nklaar\r"
                                 << "Eerst dan klaar";
    QTest::newRow("only blanks") << " \n\t "
                                 << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestPdfText::collapseSpaces()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(wendra::collapseSpaces(text), expected);
}

void TestPdfText::fitText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("maxWidth");
    QTest::addColumn<QString>("expected");

    QTest::newRow("fits whole") << "Fundering" << 9.0 << "Fundering";
    QTest::newRow("fits after collapsing") << " Dak \n werk " << 8.0 << "Dak werk";
    // "Fundering" is 9 mm. At 8 mm, five letters and three 1 mm dots make exactly 8.
    QTest::newRow("cut with dots") << "Fundering" << 8.0 << "Funde...";
    QTest::newRow("cut by width, not by count") << "WWWWWW" << 12.0 << "WWW...";
    // Twelve i make 6 mm, and five i with the dots make 2.5 + 3 = 5.5.
    QTest::newRow("narrow letters keep more") << "iiiiiiiiiiii" << 5.5 << "iiiii...";
    QTest::newRow("space before the dots stays") << "Dak werk" << 7.0 << "Dak ...";
    // At least one character always stays, so "W..." measures 6 mm against the 4 mm asked.
    QTest::newRow("one character even when too wide") << "WWWW" << 4.0 << "W...";
    // With 2 mm of room or less, the text comes back whole; the reference loop below uses the same
    // bound.
    QTest::newRow("no room at all: whole text") << "Fundering" << 2.0 << "Fundering";
    QTest::newRow("negative room: whole text") << "Fundering" << -5.0 << "Fundering";
    // 2.5 mm is above that bound, so the one-character minimum applies and "F..." measures 4.
    QTest::newRow("just over two") << "Fundering" << 2.5 << "F...";
    QTest::newRow("empty") << "" << 10.0 << "";
}

void TestPdfText::fitText()
{
    QFETCH(QString, text);
    QFETCH(double, maxWidth);
    QFETCH(QString, expected);
    QCOMPARE(wendra::fitText(text, maxWidth, measure), expected);

    // The same as taking characters off the end one at a time.
    const QString collapsed = wendra::collapseSpaces(text);
    QString slow = collapsed;
    if (maxWidth > 2 && measure(collapsed) > maxWidth) {
        while (slow.size() > 1 && measure(slow + u"..."_s) > maxWidth)
            slow.chop(1);
        slow += u"..."_s;
    }
    QCOMPARE(wendra::fitText(text, maxWidth, measure), slow);
}

void TestPdfText::encodeWinAnsi_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("encodable");

    QTest::newRow("ascii") << "Taak 1" << QByteArray("Taak 1") << true;
    // Characters that WinAnsi can hold encode to one byte each, compared with the bytes given
    // here.
    QTest::newRow("dutch letters") << u"ëéïü"_s << QByteArray("\xeb\xe9\xef\xfc") << true;
    QTest::newRow("euro and dashes") << u"€ – —"_s << QByteArray("\x80 \x96 \x97") << true;
    QTest::newRow("quotes and ellipsis")
        << u"‘’“”…"_s << QByteArray("\x91\x92\x93\x94\x85") << true;
    QTest::newRow("latin-1 top") << u"ÿ ×"_s << QByteArray("\xff \xd7") << true;
    // Any character that WinAnsi lacks leaves the whole result empty, not a partial encoding.
    QTest::newRow("outside: polish") << u"Łódź"_s << QByteArray() << false;
    QTest::newRow("outside: emoji") << u"Dak 🏠"_s << QByteArray() << false;
    QTest::newRow("outside: unassigned C1") << u"a\u0081"_s << QByteArray() << false;
    QTest::newRow("outside: control") << u"a\u0001b"_s << QByteArray() << false;
    QTest::newRow("outside: tab") << u"a\tb"_s << QByteArray() << false;
    // Empty text encodes to empty bytes and still counts as encodable.
    QTest::newRow("empty") << "" << QByteArray() << true;
}

void TestPdfText::encodeWinAnsi()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    QFETCH(bool, encodable);
    const std::optional<QByteArray> encoded = wendra::encodeWinAnsi(text);
    QCOMPARE(encoded.has_value(), encodable);
    if (encodable)
        QCOMPARE(*encoded, expected);
}

void TestPdfText::asciiFallback()
{
    // Each character outside ASCII becomes one '?', while ASCII letters, spaces and '~' stay as
    // they are.
    QCOMPARE(wendra::asciiFallback(u"Łódź – ë €"_s), u"??d? ? ? ?"_s);
    // The emoji is a surrogate pair, two UTF-16 units, so it yields two '?'.
    QCOMPARE(wendra::asciiFallback(u"Dak 🏠 ~"_s), u"Dak ?? ~"_s);
}

QTEST_GUILESS_MAIN(TestPdfText)
#include "tst_pdftext.moc"
