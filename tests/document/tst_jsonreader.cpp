/*
 * Tests the JSON reading layer. JsonTree::parse builds a tree read through JsonView, readJson
 * yields a QJsonDocument plus a QJsonParseError, and JsonMemberReader walks a root object's
 * members one at a time from UTF-16 or UTF-8 text. Helpers in the anonymous namespace reduce any
 * result to one comparable string, so parsed trees and streamed members are checked against
 * literal expectations. Member-reader tests use JsonTree's reading of the same text as the
 * reference and require both encodings to reproduce it, either whole or element by element.
 * memberValueRefused reuses refused_data, embedding each refused text as one member's value.
 */
#include "document/jsonreader.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

using namespace wendra;

namespace {

// The tree in one line: every member in text order (duplicates included), strings with
// everything outside printable ASCII as \u escapes, numbers with 17 digits.
// A string value as describe gives it: quoted, with every character outside printable ASCII
// as its code.
QString quoted(QStringView string)
{
    QString text = u"'"_s;
    for (const QChar c : string) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            text += c;
        else
            text += u"\\u%1"_s.arg(c.unicode(), 4, 16, QChar(u'0'));
    }
    return text + u'\'';
}

// Recurses through the view. Arrays and objects share one loop, since both index their entries
// with at(i); object entries are prefixed with their key, which is printed raw rather than through
// quoted.
QString describe(const JsonView &value)
{
    switch (value.type()) {
    case JsonView::Type::Undefined:
        return u"undefined"_s;
    case JsonView::Type::Null:
        return u"null"_s;
    case JsonView::Type::Bool:
        return value.toBool() ? u"true"_s : u"false"_s;
    case JsonView::Type::Number: {
        const double number = value.toDouble();
        // 0 and -0 compare equal as doubles, so the sign bit is tested separately; this lets the
        // -0.0 rows tell the two apart.
        if (number == 0)
            return std::signbit(number) ? u"-0"_s : u"0"_s;
        // 17 significant digits are enough to tell any two doubles apart, so distinct parsed
        // values never describe alike.
        return QString::number(number, 'g', 17);
    }
    case JsonView::Type::String:
        return quoted(value.stringView());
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
    // Gives depth opening tokens followed by depth closing ones; for example, nested(3, "[", "]")
    // is [[[]]].
    return open.repeated(depth) + close.repeated(depth);
}

// What a member reader makes of the text, in the form describe gives a tree: every member in
// text order as key:value. With `elements`, array values are read element by element (and
// other values, which give no elements, as []).
std::optional<QString> readMembers(JsonMemberReader &reader, bool elements)
{
    QStringList members;
    // One tree is reused for every member, so each value is described before the next readValue
    // call refills it.
    JsonTree value;
    while (reader.nextMember()) {
        const QString key = reader.key().toString();
        if (elements) {
            QStringList items;
            // A false return from either read ends the walk at once with nullopt, before
            // succeeded() is consulted.
            if (!reader.readElements([&](const JsonView &item) { items.append(describe(item)); }))
                return std::nullopt;
            members.append(key + u":["_s + items.join(u',') + u']');
        } else {
            if (!reader.readValue(value))
                return std::nullopt;
            members.append(key + u':' + describe(value.root()));
        }
    }
    // The loop also stops when nextMember returns false, so succeeded() separates a complete
    // object from one refused partway through.
    if (!reader.succeeded())
        return std::nullopt;
    return members.join(u',');
}

// The same text read member by member from UTF-16 and from UTF-8.
QList<std::optional<QString>> readMembersBothWays(const QString &text, bool elements)
{
    JsonMemberReader fromText(text);
    // The same text re-encoded as UTF-8 takes the byte-level path, and both results are returned
    // for comparison.
    const QByteArray utf8 = text.toUtf8();
    JsonMemberReader fromUtf8(utf8);
    return {readMembers(fromText, elements), readMembers(fromUtf8, elements)};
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
    void memberReader_data();
    void memberReader();
    void memberReaderRefuses_data();
    void memberReaderRefuses();
    void memberValueRefused_data();
    void memberValueRefused();
    void memberReaderRefusesMalformedUtf8_data();
    void memberReaderRefusesMalformedUtf8();
    void stringTextAtEveryPlace_data();
    void stringTextAtEveryPlace();
};

void TestJsonReader::accepted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tree");
    QTest::newRow("scalar roots") << u"[true,false,null]"_s << u"[true,false,null]"_s;
    QTest::newRow("bare number root") << u" -0 "_s << u"-0"_s;
    QTest::newRow("bare string root") << u"\"x\""_s << u"'x'"_s;
    QTest::newRow("all four kinds of white space")
        << u" \t\r\n{ \"a\" \n:\t[ 1 ,\r2 ] }\n"_s << u"{a:[1,2]}"_s;
    QTest::newRow("empty containers")
        << u"{\"a\":{},\"b\":[],\"c\":[{}]}"_s << u"{a:{},b:[],c:[{}]}"_s;
    QTest::newRow("numbers") << u"[0,-1,0.5,1E+2,1e-2,2.5E3,-0.0,123456789012]"_s
                             << u"[0,-1,0.5,100,0.01,2500,-0,123456789012]"_s;
    QTest::newRow("every escape") << u"\"\\\"\\\\\\/\\b\\f\\n\\r\\t\""_s
                                  << u"'\"\\/\\u0008\\u000c\\u000a\\u000d\\u0009'"_s;
    QTest::newRow("unicode escapes in either case")
        << u"\"\\u00e9\\u00C9\\u0000\""_s << u"'\\u00e9\\u00c9\\u0000'"_s;
    QTest::newRow("escaped surrogate pair") << u"\"\\ud83d\\ude00\""_s << u"'\\ud83d\\ude00'"_s;
    // Escaped surrogates are kept as separate UTF-16 units even when unpaired or in reverse order,
    // rather than being refused or replaced.
    QTest::newRow("lone surrogates kept") << u"[\"a\\ud800b\",\"\\udc00\",\"\\ude00\\ud83d\"]"_s
                                          << u"['a\\ud800b','\\udc00','\\ude00\\ud83d']"_s;
    QTest::newRow("escapes in keys") << u"{\"n\\u0061me\":1}"_s << u"{name:1}"_s;
    QTest::newRow("non-ASCII unescaped") << u"\"é日😀\""_s << u"'\\u00e9\\u65e5\\ud83d\\ude00'"_s;
    // A byte order mark is skipped before the root value; inside a string it is data and is kept.
    QTest::newRow("byte order mark before the value") << u"\uFEFF{\"a\":1}"_s << u"{a:1}"_s;
    QTest::newRow("byte order mark inside a string kept")
        << u"\"\uFEFFx\\ufeff\""_s << u"'\\ufeffx\\ufeff'"_s;
    QTest::newRow("duplicate members all kept in order")
        << u"{\"a\":1,\"a\":2}"_s << u"{a:1,a:2}"_s;
    // Exactly kMaxDepth nested arrays must still parse; refused_data adds one more level.
    QTest::newRow("deepest nesting allowed") << nested(JsonTree::kMaxDepth, u"["_s, u"]"_s)
                                             << nested(JsonTree::kMaxDepth, u"["_s, u"]"_s);
}

void TestJsonReader::accepted()
{
    QFETCH(QString, text);
    QFETCH(QString, tree);
    const std::optional<JsonTree> json = JsonTree::parse(text);
    QVERIFY(json.has_value());
    QCOMPARE(describe(json->root()), tree);
}

// Rows cover what the JSON grammar forbids, plus the depth cap. Only space, tab, CR and LF count
// as white space, so a form feed or a byte order mark between values is refused. The 100000-deep
// rows check that very deep input is refused just as one level past the cap is.
void TestJsonReader::refused_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("only white space") << u" \n "_s;
    QTest::newRow("only a byte order mark") << u"\uFEFF"_s;
    QTest::newRow("unknown escape") << u"{\"project\": {\"name\": \"a\\xb\"}}"_s;
    QTest::newRow("escaped apostrophe") << u"\"\\'\""_s;
    QTest::newRow("short unicode escape") << u"\"\\u12\""_s;
    QTest::newRow("unicode escape that is not hex") << u"\"\\u12g4\""_s;
    QTest::newRow("backslash at the end") << u"\"\\"_s;
    QTest::newRow("raw tab in a string") << u"\"a\tb\""_s;
    QTest::newRow("raw line feed in a string") << u"\"a\nb\""_s;
    QTest::newRow("unterminated string") << u"[\"abc"_s;
    QTest::newRow("single quotes") << u"['a']"_s;
    QTest::newRow("trailing comma in an array") << u"[1,]"_s;
    QTest::newRow("trailing comma in an object") << u"{\"a\":1,}"_s;
    QTest::newRow("missing comma") << u"[1 2]"_s;
    QTest::newRow("missing colon") << u"{\"a\" 1}"_s;
    QTest::newRow("key that is not text") << u"{1:2}"_s;
    QTest::newRow("unclosed array") << u"[1,2"_s;
    QTest::newRow("unclosed object") << u"{\"a\":1"_s;
    QTest::newRow("mismatched brackets") << u"[1}"_s;
    QTest::newRow("two values") << u"1 2"_s;
    QTest::newRow("text after the value") << u"{}x"_s;
    QTest::newRow("comment") << u"[1 /* c */]"_s;
    QTest::newRow("leading zero") << u"[01]"_s;
    QTest::newRow("plus sign") << u"[+1]"_s;
    QTest::newRow("bare fraction") << u"[.5]"_s;
    QTest::newRow("point without fraction") << u"[1.]"_s;
    QTest::newRow("exponent without digits") << u"[1e+]"_s;
    QTest::newRow("minus alone") << u"[-]"_s;
    QTest::newRow("hexadecimal") << u"[0x10]"_s;
    QTest::newRow("NaN") << u"[NaN]"_s;
    QTest::newRow("Infinity") << u"[-Infinity]"_s;
    QTest::newRow("cut-off literal") << u"[tru]"_s;
    QTest::newRow("literal in capitals") << u"[Null]"_s;
    QTest::newRow("form feed as white space") << u"[\f1]"_s;
    QTest::newRow("byte order mark between values") << u"[1,\uFEFF2]"_s;
    QTest::newRow("one level too deep") << nested(JsonTree::kMaxDepth + 1, u"["_s, u"]"_s);
    QTest::newRow("100000 nested arrays") << nested(100000, u"["_s, u"]"_s);
    QTest::newRow("100000 nested objects") << nested(100000, u"{\"a\":"_s, u"}"_s);
    QTest::newRow("100000 open arrays") << u"["_s.repeated(100000);
}

void TestJsonReader::refused()
{
    QFETCH(QString, text);
    QVERIFY(!JsonTree::parse(text).has_value());
    QJsonParseError error;
    QVERIFY(readJson(text, &error).isNull());
    // Every kind of refusal must give a null document reported as IllegalValue, not a more
    // specific QJsonParseError code.
    QCOMPARE(error.error, QJsonParseError::IllegalValue);
}

// Out-of-range literals are accepted and saturate: overflow becomes a signed infinity and
// underflow a signed zero, whatever the mix of digits and exponent. Example: 0.01e311 is 1e309,
// above the largest double of about 1.8e308, so it becomes infinity. 0.001e311 is 1e308 and stays
// in range.
void TestJsonReader::numbersOutOfRange_data()
{
    const double infinity = std::numeric_limits<double>::infinity();
    QTest::addColumn<QString>("number");
    QTest::addColumn<double>("value");
    QTest::newRow("1e999") << u"1e999"_s << infinity;
    QTest::newRow("-1e999") << u"-1e999"_s << -infinity;
    QTest::newRow("just above the largest double") << u"1.8e308"_s << infinity;
    QTest::newRow("many digits") << QString(u"1"_s + QString(400, u'0')) << infinity;
    QTest::newRow("fraction with a large exponent") << u"0.01e311"_s << infinity;
    QTest::newRow("exponent beyond any integer") << u"1e99999999999999999999999"_s << infinity;
    QTest::newRow("1e-400") << u"1e-400"_s << 0.0;
    QTest::newRow("-1e-400") << u"-1e-400"_s << -0.0;
    QTest::newRow("digits with a small exponent") << u"123456e-340"_s << 0.0;
    QTest::newRow("small fraction") << QString(u"0."_s + QString(400, u'0') + u'1') << 0.0;
    QTest::newRow("large digits, small exponent")
        << QString(u"1"_s + QString(400, u'0') + u"e-800"_s) << 0.0;
    // In range, however they are written.
    QTest::newRow("largest double")
        << u"1.7976931348623157e308"_s << std::numeric_limits<double>::max();
    QTest::newRow("digits and exponent balanced") << u"0.001e311"_s << 1e308;
    QTest::newRow("smallest subnormal") << u"5e-324"_s << 5e-324;
    QTest::newRow("zero with a huge exponent") << u"0e99999"_s << 0.0;
}

void TestJsonReader::numbersOutOfRange()
{
    QFETCH(QString, number);
    QFETCH(double, value);
    const std::optional<JsonTree> json = JsonTree::parse(u'[' + number + u']');
    QVERIFY(json.has_value());
    // The fallback 42 is not among the expected values, so a value that did not read as a number
    // fails the comparison.
    const double read = json->root().at(0).toDouble(42);
    // The sign bit is compared too, because -0.0 == 0.0 would hide a lost sign.
    QVERIFY2(read == value && std::signbit(read) == std::signbit(value),
             qPrintable(QString::number(read, 'g', 17)));
}

void TestJsonReader::lastMemberCounts()
{
    const std::optional<JsonTree> json =
        JsonTree::parse(u"{\"a\":1,\"b\":{\"c\":true},\"a\":\"x\",\"b\":[]}"_s);
    QVERIFY(json.has_value());
    const JsonView root = json->root();
    // value(key) answers with the last duplicate: a is the string x and b is the empty array,
    // although the tree keeps all four members.
    QCOMPARE(root.value("a"_L1).toString(), u"x"_s);
    QVERIFY(root.value("b"_L1).isArray());
    QCOMPARE(root.value("missing"_L1).type(), JsonView::Type::Undefined);
    // Lookups chain through what is not there.
    QCOMPARE(root.value("b"_L1).value("c"_L1).toBool(false), false);
    // Index 7 lies beyond the four members and gives Undefined rather than failing.
    QCOMPARE(root.at(7).type(), JsonView::Type::Undefined);

    // Converting to QJsonObject collapses duplicates with the last one winning, leaving two keys.
    const QJsonObject object = root.toJsonValue().toObject();
    QCOMPARE(object.size(), 2);
    QCOMPARE(object.value("a"_L1).toString(), u"x"_s);
    QCOMPARE(object.value("b"_L1).toArray(), QJsonArray());
}

void TestJsonReader::errorOffset()
{
    QJsonParseError error;
    QVERIFY(readJson(u"[1, \"a\\q\"]"_s, &error).isNull());
    // Offset 7 points at the q of the unknown escape \q, the character after the backslash.
    QCOMPARE(error.offset, 7);
}

void TestJsonReader::qtDocumentForOtherReaders_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("compact"); // empty: a null document
    // The byte order mark is skipped and the lone surrogate kept; QJsonObject orders its keys, so
    // n comes before p.
    QTest::newRow("object") << u"\uFEFF{\"p\":\"\\ud800\",\"n\":[1.5,null]}"_s
                            << u"{\"n\":[1.5,null],\"p\":\"\\ud800\"}"_s;
    QTest::newRow("array") << u"[{\"a\":1,\"a\":2}]"_s << u"[{\"a\":2}]"_s;
    // A scalar root parses without error but gives a null document, since a QJsonDocument here
    // holds only an object or an array.
    QTest::newRow("root that is no container") << u"\"text\""_s << QString();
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
    // Comparing QJsonValues ignores key order. The expected side goes through JsonTree and
    // toJsonValue, so the two conversions must agree.
    const QJsonValue root =
        document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    const std::optional<JsonTree> expected = JsonTree::parse(compact);
    QVERIFY(expected.has_value());
    QCOMPARE(root, expected->root().toJsonValue());
}

void TestJsonReader::memberReader_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("no members") << u" {} "_s;
    QTest::newRow("every kind of value, duplicates in order")
        << u"{\"a\":1,\"b\":[true,{\"c\":null},\"x\"],\"s\":\"t\",\"o\":{\"p\":[]},\"a\":false}"_s;
    QTest::newRow("white space everywhere")
        << u"\n\t{ \"a\" : [ 1 , 2 ] ,\r\n\"b\" : { } , \"c\" : [ ] } \n"_s;
    QTest::newRow("escapes in keys and strings")
        << u"{\"n\\u0061me\":\"\\ud83d\\ude00\\n\",\"l\":[\"\\ud800\",\"\\\"\"]}"_s;
    QTest::newRow("non-ASCII keys and strings, byte order marks inside kept")
        << u"{\"\u00e9\":\"\u65e5\U0001F600\",\"\uFEFFk\":[\"a\uFEFF\"]}"_s;
    QTest::newRow("byte order mark before the root") << u"\uFEFF{\"a\":[{}]}"_s;
    // One object level plus kMaxDepth - 1 arrays uses exactly the full depth allowance.
    QTest::newRow("deepest nesting allowed")
        << u"{\"a\":"_s + nested(JsonTree::kMaxDepth - 1, u"["_s, u"]"_s) + u'}';
}

void TestJsonReader::memberReader()
{
    QFETCH(QString, text);
    const std::optional<JsonTree> json = JsonTree::parse(text);
    QVERIFY(json.has_value());
    QStringList values;
    QStringList elements;
    // JsonTree's view of the same text is the reference. Values hold whole-member descriptions,
    // and elements hold the array's description, or [] for any other value.
    for (std::size_t i = 0; i < json->root().size(); ++i) {
        const JsonView member = json->root().at(i);
        const QString key = member.key().toString() + u':';
        values.append(key + describe(member));
        elements.append(key + (member.isArray() ? describe(member) : u"[]"_s));
    }
    // Each expectation is checked against both the UTF-16 reader and the UTF-8 reader.
    for (const auto &read : readMembersBothWays(text, false))
        QCOMPARE(read, std::optional<QString>(values.join(u',')));
    for (const auto &read : readMembersBothWays(text, true))
        QCOMPARE(read, std::optional<QString>(elements.join(u',')));
}

void TestJsonReader::memberReaderRefuses_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("root array") << u"[{\"a\":1}]"_s;
    QTest::newRow("root string") << u"\"{}\""_s;
    // Only one leading byte order mark is skipped; a second one is refused.
    QTest::newRow("two byte order marks") << u"\uFEFF\uFEFF{}"_s;
    QTest::newRow("leading comma") << u"{,\"a\":1}"_s;
    // Refused even though every member before the trailing text reads fine.
    QTest::newRow("text after the root") << u"{\"a\":1} {}"_s;
    QTest::newRow("one level too deep")
        << u"{\"a\":"_s + nested(JsonTree::kMaxDepth, u"["_s, u"]"_s) + u'}';
}

void TestJsonReader::memberReaderRefuses()
{
    QFETCH(QString, text);
    for (bool elements : {false, true}) {
        for (const auto &read : readMembersBothWays(text, elements))
            QVERIFY(!read.has_value());
    }
}

void TestJsonReader::memberValueRefused_data()
{
    refused_data();
}

// Whatever JSON refuses is refused as the value of a member between others.
void TestJsonReader::memberValueRefused()
{
    QFETCH(QString, text);
    // The refused text sits between two valid members, so it must be caught mid-stream after [1]
    // has already been read. For the empty row this leaves a colon followed directly by a comma.
    const QString document = u"{\"first\":[1],\"a\":"_s + text + u",\"last\":[2]}"_s;
    for (bool elements : {false, true}) {
        for (const auto &read : readMembersBothWays(document, elements))
            QVERIFY(!read.has_value());
    }
}

void TestJsonReader::memberReaderRefusesMalformedUtf8_data()
{
    QTest::addColumn<QByteArray>("utf8");
    // Each row breaks UTF-8 in a different way and at a different place: in a string value, in an
    // array element, in a key and between tokens. None of these can be built as a QString, so only
    // the byte reader is tried.
    QTest::newRow("lone continuation byte") << QByteArray("{\"a\":\"\x80\"}");
    QTest::newRow("latin-1 text") << QByteArray("{\"a\":[\"caf\xe9\"]}");
    QTest::newRow("sequence cut by the quote") << QByteArray("{\"a\":\"\xe2\x82\"}");
    QTest::newRow("sequence cut by the end") << QByteArray("{\"a\":\"\xe2");
    QTest::newRow("overlong slash") << QByteArray("{\"a\":\"\xc0\xaf\"}");
    QTest::newRow("overlong three bytes") << QByteArray("{\"a\":\"\xe0\x80\xaf\"}");
    QTest::newRow("encoded surrogate") << QByteArray("{\"a\":\"\xed\xa0\x80\"}");
    QTest::newRow("beyond U+10FFFF") << QByteArray("{\"a\":\"\xf4\x90\x80\x80\"}");
    QTest::newRow("byte FF in a key") << QByteArray("{\"\xff\":1}");
    QTest::newRow("no-break space between values") << QByteArray("{\"a\":1\xc2\xa0}");
}

void TestJsonReader::memberReaderRefusesMalformedUtf8()
{
    QFETCH(QByteArray, utf8);
    for (bool elements : {false, true}) {
        JsonMemberReader reader(utf8);
        QVERIFY(!readMembers(reader, elements).has_value());
    }
}

// Plain text is read several bytes at a time: what ends or changes a run of it (a quote, an
// escape, a control character, a non-ASCII character, a broken byte) is found wherever it
// stands, in keys and in values, near and across the end of each group of bytes.
void TestJsonReader::stringTextAtEveryPlace_data()
{
    QTest::addColumn<QByteArray>("special"); // as it stands in the file
    QTest::addColumn<QString>("read");       // as it is read; empty when the file is refused
    QTest::newRow("escaped quote") << QByteArray("\\\"") << u"\""_s;
    QTest::newRow("escaped backslash") << QByteArray("\\\\") << u"\\"_s;
    QTest::newRow("escaped new line") << QByteArray("\\n") << u"\n"_s;
    QTest::newRow("unicode escape") << QByteArray("\\u00e9") << u"\u00e9"_s;
    QTest::newRow("two-byte character") << QByteArray("\xc3\xa9") << u"\u00e9"_s;
    QTest::newRow("four-byte character") << QByteArray("\xf0\x9f\x98\x80") << u"\U0001F600"_s;
    // JSON forbids raw characters only below 0x20, so DEL (0x7F) is read as it stands.
    QTest::newRow("delete (allowed)") << QByteArray("\x7f") << u"\x7f"_s;
    QTest::newRow("raw tab") << QByteArray("\t") << QString();
    QTest::newRow("raw unit separator") << QByteArray("\x1f") << QString();
    QTest::newRow("lone continuation byte") << QByteArray("\x80") << QString();
}

void TestJsonReader::stringTextAtEveryPlace()
{
    QFETCH(QByteArray, special);
    QFETCH(QString, read);
    // The special bytes are shifted through 18 starting offsets, with 0 to 9 filler bytes after
    // them, so each sequence meets many positions within a run.
    for (int before = 0; before <= 17; ++before) {
        for (const int after : {0, 1, 7, 8, 9}) {
            const QByteArray text = QByteArray(before, 'a') + special + QByteArray(after, 'z');
            // The same text is both the key and the only element of that member's array. One
            // element-wise walk therefore checks it at two different offsets.
            const QByteArray json = "{\"" + text + "\":[\"" + text + "\"]}";
            JsonMemberReader reader(json);
            const std::optional<QString> members = readMembers(reader, true);
            if (read.isEmpty()) {
                QVERIFY2(!members, json.constData());
                continue;
            }
            const QString expected = QString(before, u'a') + read + QString(after, u'z');
            QVERIFY2(members, json.constData());
            QCOMPARE(*members, expected + u":["_s + quoted(expected) + u']');
        }
    }
}

// Same GUI-less runner as the date tests, with the moc output for this file's class.
QTEST_GUILESS_MAIN(TestJsonReader)
#include "tst_jsonreader.moc"
