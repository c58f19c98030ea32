/*
 * Exercises wendra's logo loading with Qt Test: data URLs become a LogoPicture, or go straight to
 * a QImage fitted into a box, and each test checks the size or pixels that result. The tests cover
 * fitting sizes, the natural size taken from an SVG's width, height and view box, undistorted
 * drawing, the JPEG orientation tag, a pixel limit read from the header, device pixel ratio,
 * longest-side fitting and PNG re-encoding. Each data-driven test pairs a _data method that adds
 * rows with a body that fetches them. A null image, or a null picture, stands for refusal.
 */
#include "logo/logopicture.h"
#include "logofixtures.h"

#include <QTest>

using namespace wendra;
using namespace logofixtures;
using namespace Qt::StringLiterals;

namespace {

// A plain 40 × 40 SVG that is opaque to its edges, so corner checks and fit sizes stay
// predictable.
const QByteArray squareSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">)"
                             R"(<rect width="40" height="40" fill="#1f4e79"/></svg>)";

// An SVG that would show the file it names, were the reference followed.
const QByteArray fileReferenceSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )"
    R"(width="40" height="40"><image xlink:href="/etc/hostname" width="40" height="40"/></svg>)";

} // namespace

// Each private slot runs as a test; Qt Test runs every foo_data first and then foo once per row.
class TestLogoPicture : public QObject
{
    Q_OBJECT

private slots:
    void logoImage_data();
    void logoImage();
    void naturalSize_data();
    void naturalSize();

    void viewBoxDrawnUndistorted_data();
    void viewBoxDrawnUndistorted();
    void rasterFillsTheSize_data();
    void rasterFillsTheSize();
    void orientationTagTurnsUpright();
    void pixelLimit_data();
    void pixelLimit();
    void fittedAtDevicePixelRatio();
    void fitLongestSide_data();
    void fitLongestSide();

    void svgToPngDataUrl();
};

void TestLogoPicture::logoImage_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QSize>("size");
    // The wide PNG is built in memory through a QBuffer; at 400 × 100 it is four times as wide as
    // high, so the 132 × 48 box binds on width.
    QImage wide(400, 100, QImage::Format_RGB32);
    wide.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    wide.save(&buffer, "PNG");
    const QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">)"
                           R"(<rect width="40" height="40" fill="#1f4e79"/></svg>)";
    // 400 × 100 scaled by 132 / 400 = 0.33 gives 132 × 33.
    QTest::newRow("png, fitted to the width")
        << u"data:image/png;base64,"_s + QString::fromLatin1(png.toBase64()) << QSize(132, 33);
    // The 40 × 40 SVG is scaled by min(132/40, 48/40) = 1.2 to 48 × 48, so a smaller picture is
    // enlarged to fit.
    QTest::newRow("svg, fitted to the height")
        << u"data:image/svg+xml;base64,"_s + QString::fromLatin1(svg.toBase64()) << QSize(48, 48);
    // A well-formed data URL whose payload is not a picture yields a null image.
    QTest::newRow("not a picture") << u"data:image/png;base64,AAAA"_s << QSize();
    // Only data URLs are read; a web address gives a null image.
    QTest::newRow("not a data url") << u"https://example.com/logo.png"_s << QSize();

    // For 60 × 120 the scale is min(2.2, 0.4) = 0.4, which gives 24 × 48.
    QTest::newRow("jpeg, fitted to the height")
        << dataUrl("image/jpeg", jpeg(60, 120)) << QSize(24, 48);
    QTest::newRow("percent-encoded svg")
        << u"data:image/svg+xml,"_s + QString::fromLatin1(squareSvg.toPercentEncoding())
        << QSize(48, 48);
    // Scheme, media type and the base64 marker are matched regardless of case.
    QTest::newRow("upper-case scheme and type")
        << u"DATA:IMAGE/PNG;BASE64,"_s + QString::fromLatin1(png.toBase64()) << QSize(132, 33);
    // The whole SVG is refused, not drawn without the referenced image.
    QTest::newRow("svg with a file reference is not drawn")
        << dataUrl("image/svg+xml", fileReferenceSvg) << QSize();
    // The declared media type must match the bytes; SVG text labelled as PNG is refused.
    QTest::newRow("svg posing as a png is not drawn") << dataUrl("image/png", squareSvg) << QSize();
    QTest::newRow("png claiming 100000 × 100000")
        << dataUrl("image/png", pngClaiming(100000, 100000)) << QSize();
    QTest::newRow("truncated png")
        << dataUrl("image/png", logofixtures::png(200, 100).left(300)) << QSize();
    QTest::newRow("truncated jpeg")
        << dataUrl("image/jpeg", jpeg(300, 200).chopped(200)) << QSize();
}

void TestLogoPicture::logoImage()
{
    QFETCH(QString, url);
    QFETCH(QSize, size);
    // Every row is fitted into the same 132 × 48 box, the project header's size.
    const QImage image = wendra::logoImage(url, QSize(132, 48));
    // A null image is mapped to an invalid QSize so that refusal compares equal to the QSize()
    // rows.
    QCOMPARE(image.isNull() ? QSize() : image.size(), size);
}

void TestLogoPicture::naturalSize_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QSize>("size");

    QTest::newRow("png") << dataUrl("image/png", png(30, 20)) << QSize(30, 20);
    QTest::newRow("jpeg, turned upright")
        << dataUrl("image/jpeg", jpegTurnedQuarter(30, 20)) << QSize(20, 30);
    QTest::newRow("svg with its size") << dataUrl("image/svg+xml", squareSvg) << QSize(40, 40);
    // With neither size nor view box, the natural size falls back to 256 × 256.
    QTest::newRow("svg without any size")
        << dataUrl("image/svg+xml", R"(<svg xmlns="http://www.w3.org/2000/svg"/>)")
        << QSize(256, 256);
    QTest::newRow("svg with a view box only")
        << dataUrl("image/svg+xml",
                   R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 90 30"/>)")
        << QSize(90, 30);
    // The view box's 2.5 : 1 aspect is fitted inside 256 × 256, so 256 / 2.5 = 102.4 and the
    // height becomes 102.
    QTest::newRow("svg whose size is squarer than its view box")
        << dataUrl("image/svg+xml", R"(<svg xmlns="http://www.w3.org/2000/svg" width="256" )"
                                    R"(height="256" viewBox="0 0 200 80"/>)")
        << QSize(256, 102);
    // A square view box inside 300 × 100 fits as 100 × 100; the view box's shape wins over the
    // declared size.
    QTest::newRow("svg whose size is wider than its view box")
        << dataUrl("image/svg+xml", R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" )"
                                    R"(height="100" viewBox="0 0 10 10"/>)")
        << QSize(100, 100);
}

void TestLogoPicture::naturalSize()
{
    QFETCH(QString, url);
    QFETCH(QSize, size);
    QCOMPARE(LogoPicture::fromDataUrl(url).naturalSize(), size);
}

// An SVG with only a view box is stored 256 × 256; a circle in a wide view box must stay round
// wherever the logo is drawn: fitted on screen (header, settings preview, printed page) and at
// its natural size (the PDF's picture).
void TestLogoPicture::viewBoxDrawnUndistorted_data()
{
    QTest::addColumn<QSize>("box"); // empty: raster() at the natural size
    QTest::addColumn<QSize>("drawn");
    QTest::newRow("settings preview") << QSize(168, 64) << QSize(160, 64);
    QTest::newRow("project header") << QSize(132, 48) << QSize(120, 48);
    // From the natural 256 × 102 the width binds: 331 × 102 / 256 ≈ 131.9 and the expected height
    // is 131; likewise 64 high gives 160 wide and 48 high gives 120 wide.
    QTest::newRow("printed page, 12 mm high at 300 dpi") << QSize(331, 142) << QSize(331, 131);
    QTest::newRow("natural size") << QSize() << QSize(256, 102);
}

void TestLogoPicture::viewBoxDrawnUndistorted()
{
    QFETCH(QSize, box);
    QFETCH(QSize, drawn);
    const QString url = dataUrl(
        "image/svg+xml", R"(<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" )"
                         R"(viewBox="0 0 200 80"><circle cx="100" cy="40" r="40"/></svg>)");
    const LogoPicture picture = LogoPicture::fromDataUrl(url);
    const QImage image =
        box.isEmpty() ? picture.raster(picture.naturalSize()) : wendra::logoImage(url, box);
    QCOMPARE(image.size(), drawn);
    // The circle's painted extent, which must be as wide as it is high.
    QRect extent;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Pixels more than half opaque count as the circle; the union grows from an empty
            // QRect.
            if (qAlpha(image.pixel(x, y)) > 127)
                extent |= QRect(x, y, 1, 1);
        }
    }
    // Within the rounding of the natural size to whole pixels.
    QVERIFY2(qAbs(extent.width() - extent.height()) <= 2,
             qPrintable(u"%1 × %2"_s.arg(extent.width()).arg(extent.height())));
    // The circle spans the view box's full height, so its extent must nearly fill the image
    // vertically.
    QVERIFY(extent.height() >= image.height() - 2);
}

// raster() fills the size it is given; the PDF and the import rely on that.
void TestLogoPicture::rasterFillsTheSize_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QSize>("size");

    QTest::newRow("png squeezed") << dataUrl("image/png", png(400, 100)) << QSize(28, 12);
    // The 400 × 100 source is 100 × 400 once upright, and it is then scaled to 50 × 200.
    QTest::newRow("jpeg turned and scaled")
        << dataUrl("image/jpeg", jpegTurnedQuarter(400, 100)) << QSize(50, 200);
    // 512 × 128 is not square, so the square SVG must be stretched and not letterboxed.
    QTest::newRow("svg stretched") << dataUrl("image/svg+xml", squareSvg) << QSize(512, 128);
}

void TestLogoPicture::rasterFillsTheSize()
{
    QFETCH(QString, url);
    QFETCH(QSize, size);
    const QImage image = LogoPicture::fromDataUrl(url).raster(size);
    QCOMPARE(image.size(), size);
    // The picture reaches every corner: nothing is letterboxed.
    for (const QPoint corner : {QPoint(0, 0), QPoint(size.width() - 1, size.height() - 1)})
        QVERIFY2(qAlpha(image.pixel(corner)) == 255,
                 qPrintable(u"%1,%2"_s.arg(corner.x()).arg(corner.y())));
}

// A phone photo stored on its side shows upright, as every image viewer shows it.
void TestLogoPicture::orientationTagTurnsUpright()
{
    // The pattern's orange quarter is top left; a quarter turn clockwise puts it top right.
    const LogoPicture picture = LogoPicture::fromRaster(jpegTurnedQuarter(80, 40));
    // Upright, an 80 × 40 picture stored on its side becomes 40 × 80.
    const QImage upright = picture.raster(picture.naturalSize());
    QCOMPARE(upright.size(), QSize(40, 80));
    const auto isOrange = [&upright](int x, int y) {
        const QColor colour = upright.pixelColor(x, y);
        return colour.red() > 150 && colour.blue() < 100;
    };
    // (30, 10) lies in the top right, where the quarter turn must have moved the orange.
    QVERIFY(isOrange(30, 10));
    // The top left, where the orange was stored, is now another colour, as is the bottom right
    // (30, 70).
    QVERIFY(!isOrange(10, 10));
    QVERIFY(!isOrange(30, 70));
}

// The claim in the header decides, before any pixel is decoded: 32 megapixels at most.
void TestLogoPicture::pixelLimit_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("accepted");

    // 8192 × 4096 = 33 554 432 pixels, exactly the limit, so it is accepted; one more column adds
    // 4096 pixels and is refused.
    QTest::newRow("8192 × 4096") << pngClaiming(8192, 4096) << true;
    QTest::newRow("8193 × 4096") << pngClaiming(8193, 4096) << false;
    QTest::newRow("100000 × 100000") << pngClaiming(100000, 100000) << false;
    // A width beyond the range of a signed 32-bit int must be refused even with a height of one.
    QTest::newRow("4 294 967 295 wide") << pngClaiming(0xffffffffu, 1) << false;
}

void TestLogoPicture::pixelLimit()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, accepted);
    // fromRaster returns a null picture when the header's claim exceeds the limit.
    QCOMPARE(LogoPicture::fromRaster(bytes).isNull(), !accepted);
}

void TestLogoPicture::fittedAtDevicePixelRatio()
{
    const LogoPicture picture = LogoPicture::fromDataUrl(dataUrl("image/png", png(400, 100)));
    // At ratio 2.0 the box is 336 × 128 device pixels; 400 × 100 scaled by 336 / 400 = 0.84 gives
    // 336 × 84, which is 168 × 42 device-independent.
    const QImage image = picture.fitted(QSize(168, 64), 2.0);
    QCOMPARE(image.size(), QSize(336, 84));
    QCOMPARE(image.devicePixelRatio(), 2.0);
    QCOMPARE(image.deviceIndependentSize(), QSizeF(168, 42));
}

void TestLogoPicture::fitLongestSide_data()
{
    QTest::addColumn<QSize>("natural");
    QTest::addColumn<int>("longest");
    QTest::addColumn<QSize>("fitted");

    // 3000 × 1000 scaled by 800 / 3000 gives a height of 266.67, rounded to 267.
    QTest::newRow("wide, scaled down") << QSize(3000, 1000) << 800 << QSize(800, 267);
    // A picture already within the limit is never enlarged.
    QTest::newRow("small, kept") << QSize(400, 300) << 800 << QSize(400, 300);
    QTest::newRow("exactly the limit") << QSize(512, 100) << 512 << QSize(512, 100);
    // A height of 1.5 rounds up to 2.
    QTest::newRow("halves round upward") << QSize(1600, 3) << 800 << QSize(800, 2);
    // 2 × 512 / 10000 ≈ 0.1, which is raised to one pixel so the result is never empty.
    QTest::newRow("never below one pixel") << QSize(10000, 2) << 512 << QSize(512, 1);
    // An empty natural size yields 1 × 1 rather than an invalid size.
    QTest::newRow("no size counts as one") << QSize(0, 0) << 800 << QSize(1, 1);
}

void TestLogoPicture::fitLongestSide()
{
    QFETCH(QSize, natural);
    QFETCH(int, longest);
    QFETCH(QSize, fitted);
    QCOMPARE(wendra::fitLongestSide(natural, longest), fitted);
}

// What the PDF does with an SVG logo: a raster of at most 512 pixels, stored as PNG.
void TestLogoPicture::svgToPngDataUrl()
{
    const LogoPicture svg = LogoPicture::fromDataUrl(dataUrl(
        "image/svg+xml", R"(<svg xmlns="http://www.w3.org/2000/svg" width="2048" height="1024">)"
                         R"(<rect width="2048" height="1024" fill="#1f4e79"/></svg>)"));
    // 2048 × 1024 with its longest side fitted to 512 gives 512 × 256, re-encoded as a PNG data
    // URL.
    const QString png = imageDataUrl(svg.raster(wendra::fitLongestSide(svg.naturalSize(), 512)),
                                     LogoPicture::Format::Png);
    QVERIFY(png.startsWith("data:image/png;base64,"_L1));
    const Decoded decoded = decodeDataUrl(png);
    QCOMPARE(decoded.format, QByteArray("png"));
    QCOMPARE(decoded.size, QSize(512, 256));
    // A null image gives an empty URL, and so does asking for a raster image as SVG.
    QCOMPARE(imageDataUrl(QImage(), LogoPicture::Format::Png), QString());
    QCOMPARE(imageDataUrl(pattern(4, 4), LogoPicture::Format::Svg), QString());
}

QTEST_MAIN(TestLogoPicture)
#include "tst_logopicture.moc"
