/*
 * Checks appendJsonString and appendJsonNumber against exact expected text. Each row's output is
 * then fed to JsonTree::parse, so it must also read back to the value it started from. Each test
 * pairs a _data table with a slot that fetches the columns, writes into an empty QString and
 * compares the result.
 */
#include "document/jsonreader.h"
#include "document/jsonwriter.h"

#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

using namespace wendra;

class TestJsonWriter : public QObject
{
    Q_OBJECT

private slots:
    void stringEscapes_data();
    void stringEscapes();
    void numbers_data();
    void numbers();
};

void TestJsonWriter::stringEscapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain") << u"Muren"_s << u"\"Muren\""_s;
    QTest::newRow("quote and backslash") << u"a\"b\\c"_s << u"\"a\\\"b\\\\c\""_s;
    QTest::newRow("short escapes") << u"\b\f\n\r\t"_s << u"\"\\b\\f\\n\\r\\t\""_s;
    QTest::newRow("other controls in lower-case hex")
        << QString(QChar(0)) + QChar(0x1b) + QChar(0x1f) << u"\"\\u0000\\u001b\\u001f\""_s;
    // Characters at 0x20 and above stay unescaped apart from the quote and backslash, so 0x7f and
    // '/' are written as they are.
    QTest::newRow("delete and slash unescaped") << u"\u007f/"_s << u"\"\u007f/\""_s;
    QTest::newRow("non-ASCII unescaped") << u"é ë — 日本 😀"_s << u"\"é ë — 日本 😀\""_s;
    // UTF-8 has no form for half a pair; written as escapes they read back unchanged.
    QTest::newRow("lone high surrogate")
        << QString(u"a"_s + QChar(0xd800) + u"b"_s) << u"\"a\\ud800b\""_s;
    QTest::newRow("lone low surrogate at the start")
        << QString(QChar(0xdc01) + u"x"_s) << u"\"\\udc01x\""_s;
    // A low surrogate followed by a high one is not a pair, so each half is escaped on its own.
    QTest::newRow("pair in the wrong order")
        << QString(QChar(0xdc00)) + QChar(0xd83d) << u"\"\\udc00\\ud83d\""_s;
    // The leading valid pair stays raw, while the trailing unmatched high surrogate is escaped.
    QTest::newRow("high surrogate at the end")
        << QString(u"😀"_s + QChar(0xd83d)) << QString(u"\"😀\\ud83d\""_s);
}

void TestJsonWriter::stringEscapes()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    QString out;
    appendJsonString(out, text);
    QCOMPARE(out, written);
    // The round trip shows that the reader accepts these escapes and decodes them back to the same
    // UTF-16 units, lone surrogates included.
    const std::optional<JsonTree> back = JsonTree::parse(out);
    QVERIFY(back.has_value());
    QCOMPARE(back->root().toString(), text);
}

void TestJsonWriter::numbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("written");
    QTest::newRow("zero") << 0.0 << "0";
    // Negative zero is written without its sign; the equality check in numbers still passes
    // because -0.0 == 0.0.
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("whole") << 42.0 << "42";
    QTest::newRow("negative whole") << -3.0 << "-3";
    QTest::newRow("half") << 2.5 << "2.5";
    QTest::newRow("tenth") << 0.1 << "0.1";
    // The expected text is the shortest digit string that reads back to the same double: 0.1 + 0.2
    // needs seventeen significant digits, while 0.1 needs one.
    QTest::newRow("sum of tenths") << 0.1 + 0.2 << "0.30000000000000004";
    // Large magnitudes are written out in full rather than with an exponent, as both this row and
    // the largest-double row show.
    QTest::newRow("1e21 written out") << 1e21 << "1000000000000000000000";
    QTest::newRow("above 2^53") << 9007199254740994.0 << "9007199254740994";
    // Small fractions take an exponent with no plus sign and no leading zero in it, as in 1e-7 and
    // 5e-324.
    QTest::newRow("small fraction") << 1e-7 << "1e-7";
    QTest::newRow("negative small fraction") << -1.5e-10 << "-1.5e-10";
    QTest::newRow("smallest double") << 5e-324 << "5e-324";
    QTest::newRow("many digits") << 123456789.125 << "123456789.125";
    QTest::newRow("largest double") << std::numeric_limits<double>::max()
                                    << "17976931348623157081452742373170435679807056752584499659"
                                       "89174768031572607800285387605895586327668781715404589535"
                                       "14382464234321326889464182768467546703537516986049910576"
                                       "55128207624549009038932894407586850845513394230458323690"
                                       "32229481658085593321233482747978262041447231687381771809"
                                       "19299881250404026184124858368";
}

void TestJsonWriter::numbers()
{
    QFETCH(double, value);
    QFETCH(QString, written);
    QString out;
    appendJsonNumber(out, value);
    QCOMPARE(out, written);
    const std::optional<JsonTree> tree = JsonTree::parse(out);
    QVERIFY(tree.has_value() && tree->root().isNumber());
    const double back = tree->root().toDouble();
    // Exact equality is required, so any lost digit fails; on failure the message prints the
    // read-back value with seventeen digits.
    QVERIFY2(back == value, qPrintable(QString::number(back, 'g', 17)));
}

QTEST_GUILESS_MAIN(TestJsonWriter)
#include "tst_jsonwriter.moc"
