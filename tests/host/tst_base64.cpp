#include "host/base64.h"
#include "host/hosttext.h"

#include <QTest>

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
    QTest::newRow("one byte") << QStringLiteral("QQ==") << QByteArray("A");
    QTest::newRow("two bytes") << QStringLiteral("QUI=") << QByteArray("AB");
    QTest::newRow("three bytes") << QStringLiteral("QUJD") << QByteArray("ABC");
    QTest::newRow("several groups")
        << QStringLiteral("SGFsbG8gV2VyZWxk") << QByteArray("Hallo Wereld");
    QTest::newRow("plus and slash") << QStringLiteral("+/+/") << QByteArray("\xfb\xff\xbf", 3);
    QTest::newRow("zero bytes") << QStringLiteral("AAAA") << QByteArray(3, '\0');
    QTest::newRow("every bit set") << QStringLiteral("////") << QByteArray(3, '\xff');
    QTest::newRow("png signature")
        << QStringLiteral("iVBORw0KGgo=") << QByteArray("\x89PNG\r\n\x1a\n", 8);
}

void TestBase64::decodes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);

    const Base64Decoding decoding = decodeBase64(text);
    QVERIFY2(decoding.ok(), qPrintable(describeBase64Fault(decoding)));
    QCOMPARE(decoding.bytes, bytes);
}

void TestBase64::refuses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Base64Fault>("fault");
    QTest::addColumn<qsizetype>("offset");

    QTest::newRow("padding missing")
        << QStringLiteral("QQ") << Base64Fault::InvalidLength << qsizetype(-1);
    QTest::newRow("one padding of two")
        << QStringLiteral("QQ=") << Base64Fault::InvalidLength << qsizetype(-1);
    QTest::newRow("five characters")
        << QStringLiteral("QUJDR") << Base64Fault::InvalidLength << qsizetype(-1);
    QTest::newRow("line break inside")
        << QStringLiteral("QUJD\nQQ==") << Base64Fault::InvalidSymbol << qsizetype(4);
    QTest::newRow("space inside") << QStringLiteral("QU JD") << Base64Fault::InvalidSymbol
                                  << qsizetype(2);
    QTest::newRow("leading space")
        << QStringLiteral(" QQ==") << Base64Fault::InvalidSymbol << qsizetype(0);
    QTest::newRow("url-safe minus")
        << QStringLiteral("QU-D") << Base64Fault::InvalidSymbol << qsizetype(2);
    QTest::newRow("url-safe underscore")
        << QStringLiteral("QUJ_") << Base64Fault::InvalidSymbol << qsizetype(3);
    QTest::newRow("non-ascii letter")
        << QStringLiteral("QUJé") << Base64Fault::InvalidSymbol << qsizetype(3);
    QTest::newRow("symbol after bad length")
        << QStringLiteral("QQ=!") << Base64Fault::InvalidSymbol << qsizetype(3);
    QTest::newRow("padding in first group")
        << QStringLiteral("QQ==QUJD") << Base64Fault::InvalidPadding << qsizetype(2);
    QTest::newRow("padding before data")
        << QStringLiteral("Q=JD") << Base64Fault::InvalidPadding << qsizetype(1);
    QTest::newRow("three padding")
        << QStringLiteral("Q===") << Base64Fault::InvalidPadding << qsizetype(1);
    QTest::newRow("only padding") << QStringLiteral("====") << Base64Fault::InvalidPadding
                                  << qsizetype(0);
    QTest::newRow("trailing bits after one byte")
        << QStringLiteral("QR==") << Base64Fault::InvalidLastSymbol << qsizetype(1);
    QTest::newRow("trailing bits after two bytes")
        << QStringLiteral("QUJ=") << Base64Fault::InvalidLastSymbol << qsizetype(2);
    QTest::newRow("lowest trailing bit")
        << QStringLiteral("QUF=") << Base64Fault::InvalidLastSymbol << qsizetype(2);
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
    const QString symbol = describeBase64Fault(decodeBase64(u"QU!D"));
    QVERIFY2(symbol.contains(QLatin1String("teken")) && symbol.contains(QLatin1Char('2')),
             qPrintable(symbol));
    QVERIFY(describeBase64Fault(decodeBase64(u"QQ")).contains(QLatin1String("lengte")));
    QVERIFY(describeBase64Fault(decodeBase64(u"QR==")).contains(QLatin1String("laatste")));
    QVERIFY(describeBase64Fault(decodeBase64(u"Q===")).contains(QLatin1String("opvulling")));
    QVERIFY(describeBase64Fault(decodeBase64(u"QQ==")).isEmpty());
}

void TestBase64::trimsUnicodeWhiteSpace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trimmed");

    QTest::newRow("nothing to trim") << QStringLiteral("QQ==") << QStringLiteral("QQ==");
    QTest::newRow("line breaks around") << QStringLiteral("\r\nQQ==\r\n") << QStringLiteral("QQ==");
    QTest::newRow("tab vertical tab form feed")
        << QStringLiteral("\t\x0b\x0cQQ==\x0d ") << QStringLiteral("QQ==");
    QTest::newRow("next line and no-break space")
        << (QChar(0x85) + QStringLiteral("QQ==") + QChar(0xA0)) << QStringLiteral("QQ==");
    QTest::newRow("ogham space, en quad to hair space")
        << (QChar(0x1680) + QChar(0x2000) + QStringLiteral("QQ==") + QChar(0x200A))
        << QStringLiteral("QQ==");
    QTest::newRow("line and paragraph separators")
        << (QChar(0x2028) + QStringLiteral("QQ==") + QChar(0x2029)) << QStringLiteral("QQ==");
    QTest::newRow("narrow, math and ideographic spaces")
        << (QChar(0x202F) + QChar(0x205F) + QStringLiteral("QQ==") + QChar(0x3000))
        << QStringLiteral("QQ==");
    QTest::newRow("inside stays") << QStringLiteral(" QU JD ") << QStringLiteral("QU JD");
    QTest::newRow("zero width space is no white space")
        << (QChar(0x200B) + QStringLiteral("QQ==")) << (QChar(0x200B) + QStringLiteral("QQ=="));
    QTest::newRow("mongolian vowel separator is no white space")
        << (QStringLiteral("QQ==") + QChar(0x180E)) << (QStringLiteral("QQ==") + QChar(0x180E));
    QTest::newRow("byte order mark is no white space")
        << (QChar(0xFEFF) + QStringLiteral("QQ==")) << (QChar(0xFEFF) + QStringLiteral("QQ=="));
    QTest::newRow("only white space") << QStringLiteral(" \n\t ") << QString();
}

void TestBase64::trimsUnicodeWhiteSpace()
{
    QFETCH(QString, text);
    QFETCH(QString, trimmed);

    QCOMPARE(trimUnicodeWhiteSpace(text).toString(), trimmed);
}

QTEST_APPLESS_MAIN(TestBase64)
#include "tst_base64.moc"
