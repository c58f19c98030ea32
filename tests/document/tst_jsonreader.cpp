#include "document/jsonreader.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <cmath>
#include <limits>

using namespace wendra;

namespace {

// The tree in one line: every member in text order (duplicates included), strings with
// everything outside printable ASCII as \u escapes, numbers with 17 digits.
QString describe(const JsonView &value)
{
    switch (value.type()) {
    case JsonView::Type::Undefined:
        return QStringLiteral("undefined");
    case JsonView::Type::Null:
        return QStringLiteral("null");
    case JsonView::Type::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case JsonView::Type::Number: {
        const double number = value.toDouble();
        if (number == 0)
            return std::signbit(number) ? QStringLiteral("-0") : QStringLiteral("0");
        return QString::number(number, 'g', 17);
    }
    case JsonView::Type::String: {
        QString text = QStringLiteral("'");
        for (const QChar c : value.stringView()) {
            if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
                text += c;
            else
                text += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
        }
        return text + u'\'';
    }
    case JsonView::Type::Array:
    case JsonView::Type::Object: {
        QStringList items;
        for (std::size_t i = 0; i < value.size(); ++i) {
            const JsonView item = value.at(i);
            items.append(value.isObject() ? item.key() + u':' + describe(item) : describe(item));
        }
        return value.isObject() ? u'{' + items.join(u',') + u'}' : u'[' + items.join(u',') + u']';
    }
    }
    return {};
}

QString nested(int depth, const QString &open, const QString &close)
{
    return open.repeated(depth) + close.repeated(depth);
}

} // namespace

class TestJsonReader : public QObject
{
    Q_OBJECT

private slots:
    void accepted_data();
    void accepted();
    void refused_data();
    void refused();
    void numbersOutOfRange_data();
    void numbersOutOfRange();
    void lastMemberCounts();
    void errorOffset();
    void qtDocumentForOtherReaders_data();
    void qtDocumentForOtherReaders();
};

void TestJsonReader::accepted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tree");
    QTest::newRow("scalar roots") << QStringLiteral("[true,false,null]")
                                  << QStringLiteral("[true,false,null]");
    QTest::newRow("bare number root") << QStringLiteral(" -0 ") << QStringLiteral("-0");
    QTest::newRow("bare string root") << QStringLiteral("\"x\"") << QStringLiteral("'x'");
    QTest::newRow("all four kinds of white space")
        << QStringLiteral(" \t\r\n{ \"a\" \n:\t[ 1 ,\r2 ] }\n") << QStringLiteral("{a:[1,2]}");
    QTest::newRow("empty containers")
        << QStringLiteral("{\"a\":{},\"b\":[],\"c\":[{}]}") << QStringLiteral("{a:{},b:[],c:[{}]}");
    QTest::newRow("numbers") << QStringLiteral("[0,-1,0.5,1E+2,1e-2,2.5E3,-0.0,123456789012]")
                             << QStringLiteral("[0,-1,0.5,100,0.01,2500,-0,123456789012]");
    QTest::newRow("every escape") << QStringLiteral("\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"")
                                  << QStringLiteral("'\"\\/\\u0008\\u000c\\u000a\\u000d\\u0009'");
    QTest::newRow("unicode escapes in either case")
        << QStringLiteral("\"\\u00e9\\u00C9\\u0000\"") << QStringLiteral("'\\u00e9\\u00c9\\u0000'");
    QTest::newRow("escaped surrogate pair")
        << QStringLiteral("\"\\ud83d\\ude00\"") << QStringLiteral("'\\ud83d\\ude00'");
    QTest::newRow("lone surrogates kept")
        << QStringLiteral("[\"a\\ud800b\",\"\\udc00\",\"\\ude00\\ud83d\"]")
        << QStringLiteral("['a\\ud800b','\\udc00','\\ude00\\ud83d']");
    QTest::newRow("escapes in keys")
        << QStringLiteral("{\"n\\u0061me\":1}") << QStringLiteral("{name:1}");
    QTest::newRow("non-ASCII unescaped")
        << QStringLiteral("\"é日😀\"") << QStringLiteral("'\\u00e9\\u65e5\\ud83d\\ude00'");
    QTest::newRow("byte order mark before the value")
        << QStringLiteral("\uFEFF{\"a\":1}") << QStringLiteral("{a:1}");
    QTest::newRow("byte order mark inside a string kept")
        << QStringLiteral("\"\uFEFFx\\ufeff\"") << QStringLiteral("'\\ufeffx\\ufeff'");
    QTest::newRow("duplicate members all kept in order")
        << QStringLiteral("{\"a\":1,\"a\":2}") << QStringLiteral("{a:1,a:2}");
    QTest::newRow("deepest nesting allowed")
        << nested(JsonTree::kMaxDepth, QStringLiteral("["), QStringLiteral("]"))
        << nested(JsonTree::kMaxDepth, QStringLiteral("["), QStringLiteral("]"));
}

void TestJsonReader::accepted()
{
    QFETCH(QString, text);
    QFETCH(QString, tree);
    const std::optional<JsonTree> json = JsonTree::parse(text);
    QVERIFY(json.has_value());
    QCOMPARE(describe(json->root()), tree);
}

void TestJsonReader::refused_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("only white space") << QStringLiteral(" \n ");
    QTest::newRow("only a byte order mark") << QStringLiteral("\uFEFF");
    QTest::newRow("unknown escape") << QStringLiteral("{\"project\": {\"name\": \"a\\xb\"}}");
    QTest::newRow("escaped apostrophe") << QStringLiteral("\"\\'\"");
    QTest::newRow("short unicode escape") << QStringLiteral("\"\\u12\"");
    QTest::newRow("unicode escape that is not hex") << QStringLiteral("\"\\u12g4\"");
    QTest::newRow("backslash at the end") << QStringLiteral("\"\\");
    QTest::newRow("raw tab in a string") << QStringLiteral("\"a\tb\"");
    QTest::newRow("raw line feed in a string") << QStringLiteral("\"a\nb\"");
    QTest::newRow("unterminated string") << QStringLiteral("[\"abc");
    QTest::newRow("single quotes") << QStringLiteral("['a']");
    QTest::newRow("trailing comma in an array") << QStringLiteral("[1,]");
    QTest::newRow("trailing comma in an object") << QStringLiteral("{\"a\":1,}");
    QTest::newRow("missing comma") << QStringLiteral("[1 2]");
    QTest::newRow("missing colon") << QStringLiteral("{\"a\" 1}");
    QTest::newRow("key that is not text") << QStringLiteral("{1:2}");
    QTest::newRow("unclosed array") << QStringLiteral("[1,2");
    QTest::newRow("unclosed object") << QStringLiteral("{\"a\":1");
    QTest::newRow("mismatched brackets") << QStringLiteral("[1}");
    QTest::newRow("two values") << QStringLiteral("1 2");
    QTest::newRow("text after the value") << QStringLiteral("{}x");
    QTest::newRow("comment") << QStringLiteral("[1 /* c */]");
    QTest::newRow("leading zero") << QStringLiteral("[01]");
    QTest::newRow("plus sign") << QStringLiteral("[+1]");
    QTest::newRow("bare fraction") << QStringLiteral("[.5]");
    QTest::newRow("point without fraction") << QStringLiteral("[1.]");
    QTest::newRow("exponent without digits") << QStringLiteral("[1e+]");
    QTest::newRow("minus alone") << QStringLiteral("[-]");
    QTest::newRow("hexadecimal") << QStringLiteral("[0x10]");
    QTest::newRow("NaN") << QStringLiteral("[NaN]");
    QTest::newRow("Infinity") << QStringLiteral("[-Infinity]");
    QTest::newRow("cut-off literal") << QStringLiteral("[tru]");
    QTest::newRow("literal in capitals") << QStringLiteral("[Null]");
    QTest::newRow("form feed as white space") << QStringLiteral("[\f1]");
    QTest::newRow("byte order mark between values") << QStringLiteral("[1,\uFEFF2]");
    QTest::newRow("one level too deep")
        << nested(JsonTree::kMaxDepth + 1, QStringLiteral("["), QStringLiteral("]"));
    QTest::newRow("100000 nested arrays")
        << nested(100000, QStringLiteral("["), QStringLiteral("]"));
    QTest::newRow("100000 nested objects")
        << nested(100000, QStringLiteral("{\"a\":"), QStringLiteral("}"));
    QTest::newRow("100000 open arrays") << QStringLiteral("[").repeated(100000);
}

void TestJsonReader::refused()
{
    QFETCH(QString, text);
    QVERIFY(!JsonTree::parse(text).has_value());
    QJsonParseError error;
    QVERIFY(readJson(text, &error).isNull());
    QCOMPARE(error.error, QJsonParseError::IllegalValue);
}

void TestJsonReader::numbersOutOfRange_data()
{
    const double infinity = std::numeric_limits<double>::infinity();
    QTest::addColumn<QString>("number");
    QTest::addColumn<double>("value");
    QTest::newRow("1e999") << QStringLiteral("1e999") << infinity;
    QTest::newRow("-1e999") << QStringLiteral("-1e999") << -infinity;
    QTest::newRow("just above the largest double") << QStringLiteral("1.8e308") << infinity;
    QTest::newRow("many digits") << QString(QStringLiteral("1") + QString(400, u'0')) << infinity;
    QTest::newRow("fraction with a large exponent") << QStringLiteral("0.01e311") << infinity;
    QTest::newRow("exponent beyond any integer")
        << QStringLiteral("1e99999999999999999999999") << infinity;
    QTest::newRow("1e-400") << QStringLiteral("1e-400") << 0.0;
    QTest::newRow("-1e-400") << QStringLiteral("-1e-400") << -0.0;
    QTest::newRow("digits with a small exponent") << QStringLiteral("123456e-340") << 0.0;
    QTest::newRow("small fraction")
        << QString(QStringLiteral("0.") + QString(400, u'0') + u'1') << 0.0;
    QTest::newRow("large digits, small exponent")
        << QString(QStringLiteral("1") + QString(400, u'0') + QStringLiteral("e-800")) << 0.0;
    // In range, however they are written.
    QTest::newRow("largest double")
        << QStringLiteral("1.7976931348623157e308") << std::numeric_limits<double>::max();
    QTest::newRow("digits and exponent balanced") << QStringLiteral("0.001e311") << 1e308;
    QTest::newRow("smallest subnormal") << QStringLiteral("5e-324") << 5e-324;
    QTest::newRow("zero with a huge exponent") << QStringLiteral("0e99999") << 0.0;
}

void TestJsonReader::numbersOutOfRange()
{
    QFETCH(QString, number);
    QFETCH(double, value);
    const std::optional<JsonTree> json = JsonTree::parse(u'[' + number + u']');
    QVERIFY(json.has_value());
    const double read = json->root().at(0).toDouble(42);
    QVERIFY2(read == value && std::signbit(read) == std::signbit(value),
             qPrintable(QString::number(read, 'g', 17)));
}

void TestJsonReader::lastMemberCounts()
{
    const std::optional<JsonTree> json =
        JsonTree::parse(QStringLiteral("{\"a\":1,\"b\":{\"c\":true},\"a\":\"x\",\"b\":[]}"));
    QVERIFY(json.has_value());
    const JsonView root = json->root();
    QCOMPARE(root.value(QLatin1StringView("a")).toString(), QStringLiteral("x"));
    QVERIFY(root.value(QLatin1StringView("b")).isArray());
    QCOMPARE(root.value(QLatin1StringView("missing")).type(), JsonView::Type::Undefined);
    // Lookups chain through what is not there.
    QCOMPARE(root.value(QLatin1StringView("b")).value(QLatin1StringView("c")).toBool(false), false);
    QCOMPARE(root.at(7).type(), JsonView::Type::Undefined);

    const QJsonObject object = root.toJsonValue().toObject();
    QCOMPARE(object.size(), 2);
    QCOMPARE(object.value(QLatin1StringView("a")).toString(), QStringLiteral("x"));
    QCOMPARE(object.value(QLatin1StringView("b")).toArray(), QJsonArray());
}

void TestJsonReader::errorOffset()
{
    QJsonParseError error;
    QVERIFY(readJson(QStringLiteral("[1, \"a\\q\"]"), &error).isNull());
    QCOMPARE(error.offset, 7);
}

void TestJsonReader::qtDocumentForOtherReaders_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("compact"); // empty: a null document
    QTest::newRow("object") << QStringLiteral("\uFEFF{\"p\":\"\\ud800\",\"n\":[1.5,null]}")
                            << QStringLiteral("{\"n\":[1.5,null],\"p\":\"\\ud800\"}");
    QTest::newRow("array") << QStringLiteral("[{\"a\":1,\"a\":2}]")
                           << QStringLiteral("[{\"a\":2}]");
    QTest::newRow("root that is no container") << QStringLiteral("\"text\"") << QString();
}

void TestJsonReader::qtDocumentForOtherReaders()
{
    QFETCH(QString, text);
    QFETCH(QString, compact);
    QJsonParseError error;
    const QJsonDocument document = readJson(text, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    if (compact.isEmpty()) {
        QVERIFY(document.isNull());
        return;
    }
    const QJsonValue root =
        document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    const std::optional<JsonTree> expected = JsonTree::parse(compact);
    QVERIFY(expected.has_value());
    QCOMPARE(root, expected->root().toJsonValue());
}

QTEST_GUILESS_MAIN(TestJsonReader)
#include "tst_jsonreader.moc"
