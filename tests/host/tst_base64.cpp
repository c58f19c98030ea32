/*
 * Checks the Base64 decoder and the Unicode white-space trimmer against tables of inputs. decodes
 * and refuses run decodeBase64 over each row of their _data tables. Accepted text must give
 * exactly the listed bytes. Refused text must give the listed fault and character offset, with no
 * bytes at all. describesEveryFault checks that each kind of fault gets a describing word and that
 * a good decoding gets none, and trimsUnicodeWhiteSpace checks which characters are cut from the
 * ends.
 */
#include "host/base64.h"
#include "host/hosttext.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace wendra;

class TestBase64 : public QObject
{
    Q_OBJECT

private slots:
    void decodes_data();
    void decodes();
    void refuses_data();
    void refuses();
    void describesEveryFault();
    void trimsUnicodeWhiteSpace_data();
    void trimsUnicodeWhiteSpace();
};

void TestBase64::decodes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("one byte") << u"QQ=="_s << QByteArray("A");
    QTest::newRow("two bytes") << u"QUI="_s << QByteArray("AB");
    QTest::newRow("three bytes") << u"QUJD"_s << QByteArray("ABC");
    QTest::newRow("several groups") << u"SGFsbG8gV2VyZWxk"_s << QByteArray("Hallo Wereld");
    // '+' is 62 (111110) and '/' is 63 (111111), so "+/+/" regroups to 11111011 11111111 10111111,
    // which is 0xfb 0xff 0xbf.
    QTest::newRow("plus and slash") << u"+/+/"_s << QByteArray("\xfb\xff\xbf", 3);
    QTest::newRow("zero bytes") << u"AAAA"_s << QByteArray(3, '\0');
    QTest::newRow("every bit set") << u"////"_s << QByteArray(3, '\xff');
    QTest::newRow("png signature") << u"iVBORw0KGgo="_s << QByteArray("\x89PNG\r\n\x1a\n", 8);
}

void TestBase64::decodes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);

    const Base64Decoding decoding = decodeBase64(text);
    // On failure the fault description is printed, so a broken row names its cause.
    QVERIFY2(decoding.ok(), qPrintable(describeBase64Fault(decoding)));
    QCOMPARE(decoding.bytes, bytes);
}

void TestBase64::refuses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Base64Fault>("fault");
    QTest::addColumn<qsizetype>("offset");

    // Length faults carry offset -1, since no single character is to blame; the lengths 2, 3 and 5
    // here are not multiples of four.
    QTest::newRow("padding missing") << u"QQ"_s << Base64Fault::InvalidLength << qsizetype(-1);
    QTest::newRow("one padding of two") << u"QQ="_s << Base64Fault::InvalidLength << qsizetype(-1);
    QTest::newRow("five characters") << u"QUJDR"_s << Base64Fault::InvalidLength << qsizetype(-1);
    // Line breaks are refused, not skipped, so wrapped text fails at the '\n' at index 4.
    QTest::newRow("line break inside")
        << u"QUJD\nQQ=="_s << Base64Fault::InvalidSymbol << qsizetype(4);
    QTest::newRow("space inside") << u"QU JD"_s << Base64Fault::InvalidSymbol << qsizetype(2);
    QTest::newRow("leading space") << u" QQ=="_s << Base64Fault::InvalidSymbol << qsizetype(0);
    // The URL-safe symbols '-' and '_' are refused, so only the standard alphabet decodes.
    QTest::newRow("url-safe minus") << u"QU-D"_s << Base64Fault::InvalidSymbol << qsizetype(2);
    QTest::newRow("url-safe underscore") << u"QUJ_"_s << Base64Fault::InvalidSymbol << qsizetype(3);
    QTest::newRow("non-ascii letter") << u"QUJé"_s << Base64Fault::InvalidSymbol << qsizetype(3);
    // A bad symbol after padding is reported as a symbol fault at its own index 3, not as a
    // padding fault at the '=' at index 2.
    QTest::newRow("symbol after bad length")
        << u"QQ=!"_s << Base64Fault::InvalidSymbol << qsizetype(3);
    // Padding may only end the last group of four, so the first '=' at index 2 is refused.
    QTest::newRow("padding in first group")
        << u"QQ==QUJD"_s << Base64Fault::InvalidPadding << qsizetype(2);
    QTest::newRow("padding before data")
        << u"Q=JD"_s << Base64Fault::InvalidPadding << qsizetype(1);
    // After the first '=' at index 1, "Q" holds only six bits, too few for one byte.
    QTest::newRow("three padding") << u"Q==="_s << Base64Fault::InvalidPadding << qsizetype(1);
    QTest::newRow("only padding") << u"===="_s << Base64Fault::InvalidPadding << qsizetype(0);
    // For one byte the second symbol's low four bits go unused and must be zero: 'Q' is 16
    // (010000) but 'R' is 17 (010001).
    QTest::newRow("trailing bits after one byte")
        << u"QR=="_s << Base64Fault::InvalidLastSymbol << qsizetype(1);
    QTest::newRow("trailing bits after two bytes")
        << u"QUJ="_s << Base64Fault::InvalidLastSymbol << qsizetype(2);
    // For two bytes the third symbol's low two bits must be zero; 'F' is 5 (000101), so only its
    // lowest bit is set.
    QTest::newRow("lowest trailing bit")
        << u"QUF="_s << Base64Fault::InvalidLastSymbol << qsizetype(2);
}

void TestBase64::refuses()
{
    QFETCH(QString, text);
    QFETCH(Base64Fault, fault);
    QFETCH(qsizetype, offset);

    const Base64Decoding decoding = decodeBase64(text);
    QCOMPARE(decoding.fault, fault);
    QCOMPARE(decoding.offset, offset);
    QVERIFY(decoding.bytes.isEmpty());
}

void TestBase64::describesEveryFault()
{
    // The '!' in "QU!D" sits at index 2, so the description must name that position.
    const QString symbol = describeBase64Fault(decodeBase64(u"QU!D"));
    QVERIFY2(symbol.contains("teken"_L1) && symbol.contains(QLatin1Char('2')), qPrintable(symbol));
    QVERIFY(describeBase64Fault(decodeBase64(u"QQ")).contains("lengte"_L1));
    QVERIFY(describeBase64Fault(decodeBase64(u"QR==")).contains("laatste"_L1));
    QVERIFY(describeBase64Fault(decodeBase64(u"Q===")).contains("opvulling"_L1));
    QVERIFY(describeBase64Fault(decodeBase64(u"QQ==")).isEmpty());
}

void TestBase64::trimsUnicodeWhiteSpace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trimmed");

    QTest::newRow("nothing to trim") << u"QQ=="_s << u"QQ=="_s;
    QTest::newRow("line breaks around") << u"\r\nQQ==\r\n"_s << u"QQ=="_s;
    // These are vertical tab, form feed and carriage return.
    QTest::newRow("tab vertical tab form feed") << u"\t\x0b\x0cQQ==\x0d "_s << u"QQ=="_s;
    QTest::newRow("next line and no-break space")
        << (QChar(0x85) + u"QQ=="_s + QChar(0xA0)) << u"QQ=="_s;
    QTest::newRow("ogham space, en quad to hair space")
        << (QChar(0x1680) + QChar(0x2000) + u"QQ=="_s + QChar(0x200A)) << u"QQ=="_s;
    QTest::newRow("line and paragraph separators")
        << (QChar(0x2028) + u"QQ=="_s + QChar(0x2029)) << u"QQ=="_s;
    QTest::newRow("narrow, math and ideographic spaces")
        << (QChar(0x202F) + QChar(0x205F) + u"QQ=="_s + QChar(0x3000)) << u"QQ=="_s;
    QTest::newRow("inside stays") << u" QU JD "_s << u"QU JD"_s;
    // Zero-width space, the Mongolian vowel separator and the byte order mark are format
    // characters, so trimming leaves them in place.
    QTest::newRow("zero width space is no white space")
        << (QChar(0x200B) + u"QQ=="_s) << (QChar(0x200B) + u"QQ=="_s);
    QTest::newRow("mongolian vowel separator is no white space")
        << (u"QQ=="_s + QChar(0x180E)) << (u"QQ=="_s + QChar(0x180E));
    QTest::newRow("byte order mark is no white space")
        << (QChar(0xFEFF) + u"QQ=="_s) << (QChar(0xFEFF) + u"QQ=="_s);
    // Text made only of white space trims to an empty string.
    QTest::newRow("only white space") << u" \n\t "_s << QString();
}

void TestBase64::trimsUnicodeWhiteSpace()
{
    QFETCH(QString, text);
    QFETCH(QString, trimmed);

    QCOMPARE(trimUnicodeWhiteSpace(text).toString(), trimmed);
}

QTEST_APPLESS_MAIN(TestBase64)
#include "tst_base64.moc"
