/*
 * Tests turning a logo file into a data URL. importLogo gets a name, a MIME type, a reported size
 * and a function that reads the content; it returns either a data URL or an error text produced by
 * msg. The rows cover the choice of format from type and name, the 2 MiB limit checked before and
 * after reading, raster scaling to at most 800 pixels with JPEG stored at quality 88, SVG size
 * attributes filled in, and the refusal of SVGs that refer outside themselves or cannot be drawn.
 * importLogoFile must give the same result as importing the file's bytes. Expected errors are
 * named by message key and looked up with messageKeyNamed.
 */
#include "document/vocabulary.h"
#include "logo/logoimport.h"
#include "logo/logopicture.h"
#include "logofixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace wendra;
using namespace logofixtures;
using namespace Qt::StringLiterals;

namespace {

LogoImport importBytes(const QString &name, const QString &mimeType, const QByteArray &content)
{
    // The reported size is the true size, and the reader captures the content by value.
    return importLogo({name, mimeType, content.size(), [content] { return content; }});
}

QString svgDataUrl(const QByteArray &text)
{
    return dataUrl("image/svg+xml", text);
}

QByteArray storedSvg(const LogoImport &import)
{
    // Anything other than an SVG data URL gives empty bytes, so a comparison with the expected SVG
    // then fails.
    const QString prefix = u"data:image/svg+xml;base64,"_s;
    if (!import.dataUrl.startsWith(prefix))
        return {};
    return QByteArray::fromBase64(import.dataUrl.mid(prefix.size()).toLatin1());
}

// An SVG whose text is exactly `characters` long, mostly characters of two UTF-8 bytes each.
QByteArray svgOfLength(qsizetype characters)
{
    // The head and tail are ASCII and the middle is é, so the text has exactly `characters`
    // characters and about twice as many UTF-8 bytes. 500001 characters is about 1,000,000 bytes,
    // well below 2097152, so refusing it shows a limit counted in characters.
    const QString head = uR"(<svg width="10" height="10"><desc>)"_s;
    const QString tail = u"</desc></svg>"_s;
    return (head + QString(characters - head.size() - tail.size(), u'é') + tail).toUtf8();
}

const QByteArray simpleSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"><rect width="40" height="20"/></svg>)";

} // namespace

class TestLogoImport : public QObject
{
    Q_OBJECT

private slots:
    void fileType_data();
    void fileType();
    void sizeLimit_data();
    void sizeLimit();
    void rasterScaling_data();
    void rasterScaling();

    void jpegStoredAtQuality88();
    void svgSize_data();
    void svgSize();

    void svgReferences_data();
    void svgReferences();
    void undrawableSvg_data();
    void undrawableSvg();
    void damagedRaster_data();
    void damagedRaster();
    void unreadableContent();
    void fromFile_data();
    void fromFile();
};

void TestLogoImport::fileType_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mimeType");
    QTest::addColumn<QByteArray>("content");
    // The column holds either the expected start of the data URL or the key of the refusal.
    QTest::addColumn<QString>("expected"); // the data URL's start, or the refusal's key

    // If no GIF writer is available, encoded returns empty bytes and a small hand-written GIF is
    // used instead.
    const QByteArray gif = encoded(pattern(8, 8), "gif").isEmpty()
                               ? QByteArray("GIF89a\x08\x00\x08\x00\x00\x00\x00;", 13)
                               : encoded(pattern(8, 8), "gif");
    QTest::newRow("logo.PNG, no type")
        << u"logo.PNG"_s << QString() << png(10, 10) << u"data:image/png;base64,"_s;
    QTest::newRow("PNG by type alone")
        << u"logo"_s << u"image/png"_s << png(10, 10) << u"data:image/png;base64,"_s;
    QTest::newRow("JPEG by upper-case type")
        << u"logo"_s << u"IMAGE/JPEG"_s << jpeg(10, 10) << u"data:image/jpeg;base64,"_s;
    QTest::newRow("JPEG by .jpeg")
        << u"Logo.JPEG"_s << QString() << jpeg(10, 10) << u"data:image/jpeg;base64,"_s;
    // The name says JPEG, but the PNG type wins and the content is stored as PNG.
    QTest::newRow("PNG test before JPEG test")
        << u"logo.jpg"_s << u"image/png"_s << jpeg(10, 10) << u"data:image/png;base64,"_s;
    // The SVG check comes before the PNG check, and a .svg name also outweighs a PNG type.
    QTest::newRow("SVG test before PNG test")
        << u"logo.png"_s << u"image/svg+xml"_s << simpleSvg << u"data:image/svg+xml;base64,"_s;
    QTest::newRow(".svg name beats PNG type")
        << u"logo.svg"_s << u"image/png"_s << simpleSvg << u"data:image/svg+xml;base64,"_s;
    QTest::newRow("GIF by name") << u"logo.gif"_s << QString() << gif << u"logoType"_s;
    QTest::newRow("GIF by type") << u"logo"_s << u"image/gif"_s << gif << u"logoType"_s;
    // The content is a valid PNG, but with neither a name nor a type it is refused as an unknown
    // type.
    QTest::newRow("no name, no type") << QString() << QString() << png(10, 10) << u"logoType"_s;
    QTest::newRow("text named .svg without an svg tag")
        << u"notes.svg"_s << u"text/plain"_s << QByteArray("just some text, no picture")
        << u"logoType"_s;
    // Only an opening svg tag with content counts; a self-closing "<svg/>" makes the file count as
    // no SVG at all.
    QTest::newRow("self-closing <svg/> is no svg tag")
        << u"logo.svg"_s << QString() << QByteArray("<svg/>") << u"logoType"_s;
    QTest::newRow("500000 characters")
        << u"logo.svg"_s << QString() << svgOfLength(500000) << u"data:image/svg+xml;base64,"_s;
    QTest::newRow("500001 characters")
        << u"logo.svg"_s << QString() << svgOfLength(500001) << u"logoSize"_s;
}

void TestLogoImport::fileType()
{
    QFETCH(QString, name);
    QFETCH(QString, mimeType);
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    const LogoImport import = importBytes(name, mimeType, content);
    if (expected.startsWith("data:"_L1)) {
        QCOMPARE(import.error, QString());
        // On failure, the first 40 characters of the URL are printed.
        QVERIFY2(import.dataUrl.startsWith(expected), qPrintable(import.dataUrl.left(40)));
    } else {
        QCOMPARE(import.dataUrl, QString());
        QCOMPARE(import.error, msg(*messageKeyNamed(expected.toLatin1())));
    }
}

void TestLogoImport::sizeLimit_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("reportedSize");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("contentRead");

    // The padded PNG is exactly 2097152 bytes (2 MiB), the largest size accepted.
    const QByteArray twoMb = pngOfSize(2097152);
    QTest::newRow("PNG of exactly 2097152 bytes")
        << u"logo.png"_s << qint64(twoMb.size()) << twoMb << true << true;
    // A reported size over the limit is refused before the content is read, and SVGs are held to
    // the same limit.
    QTest::newRow("one byte more")
        << u"logo.png"_s << qint64(2097153) << twoMb + 'x' << false << false;
    QTest::newRow("SVG one byte more")
        << u"logo.svg"_s << qint64(2097153) << simpleSvg << false << false;
    // A reported size of 1000 lets the read happen, but the content is then 2097153 bytes, so the
    // limit is checked again on what was read.
    QTest::newRow("grew after its size was taken")
        << u"logo.png"_s << qint64(1000) << pngOfSize(2097153) << false << true;
}

void TestLogoImport::sizeLimit()
{
    QFETCH(QString, name);
    QFETCH(qint64, reportedSize);
    QFETCH(QByteArray, content);
    QFETCH(bool, accepted);
    QFETCH(bool, contentRead);
    // Checks the rows themselves: exactly the 2097152-byte content is meant to be accepted.
    QCOMPARE(content.size() == 2097152, accepted);
    bool read = false;
    const LogoImport import = importLogo({name, QString(), reportedSize, [&] {
                                              read = true;
                                              return std::optional<QByteArray>(content);
                                          }});
    QCOMPARE(import.error, accepted ? QString() : msg(MessageKey::logoSize));
    QCOMPARE(read, contentRead);
    if (accepted)
        QCOMPARE(decodeDataUrl(import.dataUrl).size, QSize(16, 16));
}

void TestLogoImport::rasterScaling_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("storedFormat");
    QTest::addColumn<QSize>("storedSize");

    // The longer side is cut to 800 and the proportions kept: 1000 × 800/3000 = 266.7 rounds to
    // 267.
    QTest::newRow("3000 × 1000 JPEG")
        << u"logo.jpg"_s << jpeg(3000, 1000) << QByteArray("jpeg") << QSize(800, 267);
    QTest::newRow("400 × 300 PNG kept")
        << u"logo.png"_s << png(400, 300) << QByteArray("png") << QSize(400, 300);
    QTest::newRow("tall PNG") << u"logo.png"_s << png(1000, 3000) << QByteArray("png")
                              << QSize(267, 800);
    QTest::newRow("800 × 800 kept")
        << u"logo.png"_s << png(800, 800) << QByteArray("png") << QSize(800, 800);
    // 3 × 800/5000 = 0.48 would round to 0, but a side stays at least one pixel.
    QTest::newRow("thin side stays one pixel")
        << u"logo.png"_s << png(5000, 3) << QByteArray("png") << QSize(800, 1);
    // The format is the one chosen from the name, not the one found in the content.
    QTest::newRow("JPEG content named .png is stored as PNG")
        << u"logo.png"_s << jpeg(40, 30) << QByteArray("png") << QSize(40, 30);
    // Turned upright, 1600 × 400 becomes 400 × 1600; scaled so the long side is 800, it becomes
    // 200 × 800.
    QTest::newRow("orientation tag turns it upright")
        << u"logo.jpg"_s << jpegTurnedQuarter(1600, 400) << QByteArray("jpeg") << QSize(200, 800);
}

void TestLogoImport::rasterScaling()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, storedFormat);
    QFETCH(QSize, storedSize);
    const LogoImport import = importBytes(name, QString(), content);
    QCOMPARE(import.error, QString());
    QVERIFY(
        import.dataUrl.startsWith("data:image/"_L1 + QLatin1String(storedFormat) + ";base64,"_L1));
    // Reads the stored bytes back, so the format is the one a reader detects, not just the media
    // type in the URL.
    const Decoded stored = decodeDataUrl(import.dataUrl);
    QCOMPARE(stored.format, storedFormat);
    QCOMPARE(stored.size, storedSize);
}

// Quality shows in the quantisation tables, which depend on the quality setting alone.
void TestLogoImport::jpegStoredAtQuality88()
{
    // Walks the JPEG segments after the first two bytes. Each marker is followed by a big-endian
    // length that includes the length bytes, so the next segment starts length + 2 further on.
    // Quantisation segments (0xdb) are collected whole, and the walk stops at start of scan
    // (0xda), where compressed data begins.
    const auto tables = [](const QByteArray &jpegBytes) {
        QByteArray found;
        for (qsizetype pos = 2; pos + 4 <= jpegBytes.size();) {
            const quint8 marker = quint8(jpegBytes.at(pos + 1));
            const int length = (quint8(jpegBytes.at(pos + 2)) << 8) | quint8(jpegBytes.at(pos + 3));
            if (marker == 0xdb)
                found += jpegBytes.mid(pos, length + 2);
            if (marker == 0xda)
                break;
            pos += length + 2;
        }
        return found;
    };
    const LogoImport import = importBytes(u"logo.jpg"_s, QString(), jpeg(3000, 1000));
    const QByteArray stored =
        QByteArray::fromBase64(import.dataUrl.mid(import.dataUrl.indexOf(u',') + 1).toLatin1());
    const QByteArray expected = tables(encoded(pattern(8, 8), "jpeg", 88));
    // An empty result would make an empty-to-empty comparison pass, so some tables must be found.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(tables(stored), expected);
    // Quality 75 gives other tables, so the comparison does tell qualities apart.
    QVERIFY(tables(encoded(pattern(8, 8), "jpeg", 75)) != expected);
}

void TestLogoImport::svgSize_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QSize>("naturalSize");

    const QByteArray ns = R"(xmlns="http://www.w3.org/2000/svg")";
    // With neither attribute, width and height of 256 are inserted right after the tag name. The
    // renderer then fits the 20×10 view box into that square, giving 256 × 128.
    QTest::newRow("neither: both 256 after the tag name")
        << "<svg " + ns + R"( viewBox="0 0 20 10"><circle r="4"/></svg>)"
        << R"(<svg width="256" height="256" )" + ns +
               R"( viewBox="0 0 20 10"><circle r="4"/></svg>)"
        << QSize(256, 128);
    QTest::newRow("bare tag on its own line")
        << "<?xml version=\"1.0\"?>\n<svg\n  " + ns + "><circle r=\"4\"/></svg>"
        << "<?xml version=\"1.0\"?>\n<svg width=\"256\" height=\"256\"\n  " + ns +
               "><circle r=\"4\"/></svg>"
        << QSize(256, 256);
    // The "<svgedit" inside a comment and the "<svg>" in the trailing comment are skipped; only
    // the real root gets the attributes.
    QTest::newRow("<svgedit in a comment is not the tag")
        << "<!-- drawn with <svgedit> --><svg " + ns + "/>\n<!-- <svg> -->"
        << "<!-- drawn with <svgedit> --><svg width=\"256\" height=\"256\" " + ns +
               "/>\n<!-- <svg> -->"
        << QSize(256, 256);
    const QByteArray both = "<svg " + ns + R"( width="40" height="20"><rect width="4"/></svg>)";
    QTest::newRow("both on the root: unchanged") << both << both << QSize(40, 20);
    const QByteArray inner =
        "<svg " + ns +
        R"( viewBox="0 0 30 10"><rect width="30" height="10"/><title>é</title></svg>)";
    // Width and height appear only on the inner rect, yet the text is left unchanged. The natural
    // size then comes from the 30×10 view box.
    QTest::newRow("both on an inner element: unchanged") << inner << inner << QSize(30, 10);
    const QByteArray upper = "<svg " + ns + R"( WIDTH="40" HEIGHT="20"/>)";
    // Upper-case attributes leave the text unchanged, but the renderer ignores them and reports
    // the 256 default.
    QTest::newRow("any letter case counts") << upper << upper << QSize(256, 256);
    const QByteArray spaced = "<svg " + ns + R"( width = "40" height = "20"/>)";
    QTest::newRow("spaced attributes on the root are not repeated")
        << spaced << spaced << QSize(40, 20);
    QTest::newRow("byte order mark dropped") << "\xef\xbb\xbf" + both << both << QSize(40, 20);

    // The missing side follows from the view box: 100 × 50/200 = 25.
    QTest::newRow("width only: height from the viewBox")
        << "<svg " + ns + R"( width="100" viewBox="0 0 200 50"/>)"
        << R"(<svg height="25" )" + ns + R"( width="100" viewBox="0 0 200 50"/>)" << QSize(100, 25);
    // Commas work as separators in the view box, and the unit of the given side is kept: 30mm ×
    // 90/60 = 45mm.
    QTest::newRow("height only, in mm, comma viewBox")
        << "<svg " + ns + R"( height="30mm" viewBox="0,0,90,60"/>)"
        << R"(<svg width="45mm" )" + ns + R"( height="30mm" viewBox="0,0,90,60"/>)"
        << QSize(159, 106);
    QTest::newRow("width only, no viewBox")
        << "<svg " + ns + R"( width="120"/>)"
        << R"(<svg height="256" )" + ns + R"( width="120"/>)" << QSize(120, 256);
    // A relative width gives no ratio to work from, so the height falls back to 256 and the
    // natural size comes from the view box.
    QTest::newRow("relative width")
        << "<svg " + ns + R"( width="100%" viewBox="0 0 200 50"/>)"
        << R"(<svg height="256" )" + ns + R"( width="100%" viewBox="0 0 200 50"/>)"
        << QSize(200, 50);
    // 256 × 80/200 = 102.4, so the drawing shows as 256 × 102.
    QTest::newRow("view box only: 256 square, drawn in the view box's proportions")
        << "<svg " + ns + R"( viewBox="0 0 200 80"><circle cx="100" cy="40" r="40"/></svg>)"
        << R"(<svg width="256" height="256" )" + ns +
               R"( viewBox="0 0 200 80"><circle cx="100" cy="40" r="40"/></svg>)"
        << QSize(256, 102);
    // Spaces around the equals sign are still read: 64 × 16/32 = 32.
    QTest::newRow("spaced width only")
        << "<svg " + ns + R"( width = "64" viewBox="0 0 32 16"/>)"
        << R"(<svg height="32" )" + ns + R"( width = "64" viewBox="0 0 32 16"/>)" << QSize(64, 32);
}

void TestLogoImport::svgSize()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, stored);
    QFETCH(QSize, naturalSize);
    const LogoImport import = importBytes(u"logo.svg"_s, QString(), content);
    QCOMPARE(import.error, QString());
    QCOMPARE(storedSvg(import), stored);
    // The data URL must be exactly the base64 of the stored bytes, nothing more.
    QCOMPARE(import.dataUrl, svgDataUrl(stored));
    const LogoPicture picture = LogoPicture::fromDataUrl(import.dataUrl);
    QCOMPARE(picture.format(), LogoPicture::Format::Svg);
    QCOMPARE(picture.naturalSize(), naturalSize);
}

// Drawing the logo must not touch files or the network, so an SVG that refers to anything
// outside itself is refused, as is one the renderer could be led astray by. A reference that
// the user can embed instead is told apart from a file that cannot be read at all.
void TestLogoImport::svgReferences_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("error"); // key, empty when accepted

    const QByteArray open = R"(<svg xmlns="http://www.w3.org/2000/svg" )"
                            R"(xmlns:xlink="http://www.w3.org/1999/xlink" width="8" height="8">)";
    const QByteArray close = "</svg>";
    const QByteArray pngUrl = "data:image/png;base64," + png(2, 2).toBase64();
    // A self-contained-looking SVG that points at a local file. Embedded below under a PNG media
    // type, it must still be refused, so embedded data is judged by its content rather than by the
    // type it claims.
    const QByteArray sneaky =
        open + R"(<image xlink:href="/etc/hostname" width="8" height="8"/>)" + close;
    // Chopping the final ">" lets the rows below insert an internal subset into this document
    // type.
    const QByteArray svg11 = R"(<!DOCTYPE svg PUBLIC "-//W3C//DTD SVG 1.1//EN" )"
                             R"("http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd">)";

    QTest::newRow("image href to a file")
        << open + R"(<image href="file:///etc/passwd" width="8" height="8"/>)" + close
        << u"logoExternal"_s;
    QTest::newRow("xlink:href to http")
        << open + R"(<use xlink:href="http://example.com/logo.svg#a"/>)" + close
        << u"logoExternal"_s;
    QTest::newRow("relative href")
        << open + R"(<image xlink:href="logo.png" width="8" height="8"/>)" + close
        << u"logoExternal"_s;
    // The xlink namespace is recognised under any prefix, not only under the text "xlink".
    QTest::newRow("another prefix for xlink")
        << QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" )"
                      R"(xmlns:q="http://www.w3.org/1999/xlink">)"
                      R"(<image q:href="/etc/hostname" width="8" height="8"/></svg>)")
        << u"logoExternal"_s;
    QTest::newRow("upper case, single quotes")
        << open + R"(<image HREF='\\server\share\logo.png' width="8" height="8"/>)" + close
        << u"logoExternal"_s;
    // Character references are resolved before the check, so "&#47;" counts as a leading slash.
    QTest::newRow("path disguised by a character reference")
        << open + R"(<image xlink:href="&#47;etc/hostname"/>)" + close << u"logoExternal"_s;
    // A fragment is fine on use, on links and in url(), but on an image it is read as a file path.
    QTest::newRow("fragment on an image is read as a file")
        << open + R"(<image xlink:href="#/../secret.png"/>)" + close << u"logoExternal"_s;
    // A data URL is recognised only when it begins right at the start of the attribute value.
    QTest::newRow("white space before a data URL")
        << open + R"(<image xlink:href=" )" + pngUrl + R"("/>)" + close << u"logoExternal"_s;
    QTest::newRow("style sheet instruction")
        << R"(<?xml-stylesheet type="text/css" href="/etc/logo.css"?>)" + open + close
        << u"logoExternal"_s;
    QTest::newRow("SVG with a file reference posing as a PNG")
        << open + R"(<image xlink:href="data:image/png;base64,)" + sneaky.toBase64() +
               R"(" width="8" height="8"/>)" + close
        << u"logoExternal"_s;
    // A file that is not well-formed is reported as unreadable even when it holds a reference.
    QTest::newRow("a reference in a file that is not well-formed")
        << open + R"(<image xlink:href="logo.png"><rect/>)" + close << u"logoRead"_s;

    // Any internal subset is refused, even an empty one. Only the SVG 1.0 and 1.1 public
    // identifiers, each with its usual system address, are accepted; other identifiers, a system
    // address alone and another root name are all refused as unreadable.
    QTest::newRow("entity declaration")
        << R"(<!DOCTYPE svg [<!ENTITY logo SYSTEM "file:///etc/passwd">]>)" + open +
               "<text>&logo;</text>" + close
        << u"logoRead"_s;
    QTest::newRow("SVG 1.1 document type with an internal subset")
        << svg11.chopped(1) + R"( [<!ENTITY ns "http://example.com/">]>)" + open + close
        << u"logoRead"_s;
    QTest::newRow("SVG 1.1 document type with an empty internal subset")
        << svg11.chopped(1) + " []>" + open + close << u"logoRead"_s;
    QTest::newRow("another public identifier")
        << R"(<!DOCTYPE svg PUBLIC "-//W3C//DTD SVG 1.1 Tiny//EN" )"
           R"("http://www.w3.org/Graphics/SVG/1.1/DTD/svg11-tiny.dtd">)" +
               open + close
        << u"logoRead"_s;
    QTest::newRow("SVG 1.1 identifier with another definition")
        << R"(<!DOCTYPE svg PUBLIC "-//W3C//DTD SVG 1.1//EN" "file:///etc/svg.dtd">)" + open + close
        << u"logoRead"_s;
    QTest::newRow("system definition only")
        << R"(<!DOCTYPE svg SYSTEM "http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd">)" + open +
               close
        << u"logoRead"_s;
    QTest::newRow("document type of another root")
        << R"(<!DOCTYPE html PUBLIC "-//W3C//DTD SVG 1.1//EN" )"
           R"("http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd">)" +
               open + close
        << u"logoRead"_s;
    QTest::newRow("not well-formed") << open + "<rect width=\"8\">" + close << u"logoRead"_s;

    QTest::newRow("SVG 1.1 document type, as vector editors write it")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + svg11 + "\n" + open +
               R"(<rect width="8" height="8"/>)" + close
        << QString();
    QTest::newRow("SVG 1.0 document type")
        << R"(<!DOCTYPE svg PUBLIC "-//W3C//DTD SVG 1.0//EN" )"
           R"("http://www.w3.org/TR/2001/REC-SVG-20010904/DTD/svg10.dtd">)" +
               open + close
        << QString();
    // Internal references stay allowed: a fragment on use, embedded PNG and SVG data, gradients
    // through url(#...), and links to a fragment.
    QTest::newRow("fragment on use") << open +
                                            R"(<defs><rect id="a" width="8" height="8"/></defs>)"
                                            R"(<use xlink:href="#a"/>)" +
                                            close
                                     << QString();
    QTest::newRow("embedded PNG") << open + R"(<image xlink:href=")" + pngUrl +
                                         R"(" width="8" height="8"/>)" + close
                                  << QString();
    QTest::newRow("embedded self-contained SVG")
        << open + R"(<image href="data:image/svg+xml;base64,)" +
               QByteArray(open + close).toBase64() + R"("/>)" + close
        << QString();
    QTest::newRow("gradient by url() and a link with a fragment")
        << open +
               R"svg(<linearGradient id="g"/><a href="#top"><rect fill="url(#g)" width="8" height="8"/></a>)svg" +
               close
        << QString();
}

void TestLogoImport::svgReferences()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, error);
    const LogoImport import = importBytes(u"logo.svg"_s, QString(), content);
    // Three checks: the import error, LogoPicture::fromSvg refusing exactly the same contents, and
    // accepted logos actually drawing at 16 × 16.
    QCOMPARE(import.error, error.isEmpty() ? QString() : msg(*messageKeyNamed(error.toLatin1())));
    QCOMPARE(LogoPicture::fromSvg(content).isNull(), !error.isEmpty());
    if (error.isEmpty())
        QVERIFY(!logoImage(import.dataUrl, QSize(16, 16)).isNull());
}

// Well-formed XML with an svg tag that the renderer still cannot draw is refused, rather than
// stored as a logo that shows nowhere.
void TestLogoImport::undrawableSvg_data()
{
    QTest::addColumn<QByteArray>("content");
    const QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">)";
    // The XML is well-formed and contains an svg tag, but the root is another element, so the
    // renderer draws nothing.
    QTest::newRow("control bytes around an svg inside another root")
        << "<a>\x7f" + svg + "</svg>\x7f\xc2\x85</a>";
    // 3000 nested groups go deeper than the renderer follows.
    QTest::newRow("nested deeper than the renderer follows")
        << svg + QByteArray("<g>").repeated(3000) + QByteArray("</g>").repeated(3000) + "</svg>";
}

void TestLogoImport::undrawableSvg()
{
    QFETCH(QByteArray, content);
    const LogoImport import = importBytes(u"logo.svg"_s, QString(), content);
    QCOMPARE(import.error, msg(MessageKey::logoRead));
    QCOMPARE(import.dataUrl, QString());
}

void TestLogoImport::damagedRaster_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");

    const QByteArray whole = png(200, 100);
    const QByteArray photo = jpeg(300, 200);
    QTest::newRow("PNG cut in half") << u"logo.png"_s << whole.left(whole.size() / 2);
    // Dropping the last 12 bytes removes the closing chunk of the PNG.
    QTest::newRow("PNG without its end") << u"logo.png"_s << whole.left(whole.size() - 12);
    // A header claiming 100000 × 100000, or 0 × 0, with only a few bytes of picture data.
    QTest::newRow("PNG claiming 100000 × 100000") << u"logo.png"_s << pngClaiming(100000, 100000);
    QTest::newRow("PNG claiming 0 × 0") << u"logo.png"_s << pngClaiming(0, 0);
    QTest::newRow("JPEG cut in half") << u"logo.jpg"_s << photo.left(photo.size() / 2);
    // Dropping the last 2 bytes removes the JPEG end marker.
    QTest::newRow("JPEG without its end marker") << u"logo.jpg"_s << photo.chopped(2);
    QTest::newRow("empty file") << u"logo.png"_s << QByteArray();
    // The content is checked against the format chosen from the name, so GIF or SVG bytes named
    // .png are unreadable.
    QTest::newRow("GIF named .png")
        << u"logo.png"_s << QByteArray("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14);
    QTest::newRow("SVG named .png")
        << u"logo.png"_s
        << QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"/>)");
}

void TestLogoImport::damagedRaster()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    const LogoImport import = importBytes(name, QString(), content);
    QCOMPARE(import.dataUrl, QString());
    QCOMPARE(import.error, msg(MessageKey::logoRead));
}

void TestLogoImport::unreadableContent()
{
    // A reader that returns no content counts as unreadable, even though the reported size is
    // small.
    const LogoImport import =
        importLogo({u"logo.png"_s, QString(), 10, [] { return std::optional<QByteArray>(); }});
    QCOMPARE(import.error, msg(MessageKey::logoRead));
}

void TestLogoImport::fromFile_data()
{
    // The file is written only when a name is given, which lets rows point at a missing file or at
    // the folder itself.
    QTest::addColumn<QString>("fileName"); // written with `content` unless empty
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("path"); // relative to the folder
    QTest::addColumn<QString>("mimeType");
    QTest::addColumn<QString>("error"); // key, empty when accepted

    QTest::newRow("PNG file") << u"logo.png"_s << png(30, 20) << u"logo.png"_s << QString()
                              << QString();
    QTest::newRow("type given for a file without extension")
        << u"logo"_s << simpleSvg << u"logo"_s << u"image/svg+xml"_s << QString();
    QTest::newRow("missing file") << QString() << QByteArray() << u"gone.png"_s << QString()
                                  << u"logoRead"_s;
    QTest::newRow("folder") << QString() << QByteArray() << u"."_s << u"image/png"_s
                            << u"logoRead"_s;
    // The content is zeros, which is no valid PNG. Getting logoSize rather than logoRead shows
    // that the file's size is checked before its content.
    QTest::newRow("too large, refused by its size")
        << u"big.png"_s << QByteArray(2097153, '\0') << u"big.png"_s << QString() << u"logoSize"_s;
}

void TestLogoImport::fromFile()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(QString, path);
    QFETCH(QString, mimeType);
    QFETCH(QString, error);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (!fileName.isEmpty()) {
        QFile file(dir.filePath(fileName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    }
    const LogoImport fromPath = importLogoFile(dir.filePath(path), mimeType);
    QCOMPARE(fromPath.error, error.isEmpty() ? QString() : msg(*messageKeyNamed(error.toLatin1())));
    // For accepted files the result matches importing the same bytes under the relative path as
    // name, so only the file name from the full path plays a part.
    if (error.isEmpty())
        QCOMPARE(fromPath.dataUrl, importBytes(path, mimeType, content).dataUrl);
}

// QTEST_MAIN creates an application object for the test, unlike the core-only QTEST_GUILESS_MAIN
// of the host tests.
QTEST_MAIN(TestLogoImport)
#include "tst_logoimport.moc"
