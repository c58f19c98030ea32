// Renders an SVG icon to square PNG files at build time, so that the raster sizes that desktops
// pick for menus and task bars always match the one drawing that is kept in the tree.
//
//   renderpng INPUT.svg OUTPUT_DIR NAME SIZE...
// writes OUTPUT_DIR/SIZExSIZE/NAME.png for every SIZE.

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    QTextStream err(stderr);
    if (args.size() < 4) {
        err << "usage: renderpng INPUT.svg OUTPUT_DIR NAME SIZE...\n";
        return 2;
    }
    QSvgRenderer renderer(args.at(0));
    if (!renderer.isValid()) {
        err << "renderpng: cannot read " << args.at(0) << '\n';
        return 1;
    }
    for (const QString &sizeText : args.mid(3)) {
        bool number = false;
        const int size = sizeText.toInt(&number);
        if (!number || size <= 0) {
            err << "renderpng: not a size: " << sizeText << '\n';
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();

        const QString folder = QStringLiteral("%1/%2x%2").arg(args.at(1)).arg(size);
        const QString target = folder + QLatin1Char('/') + args.at(2) + QStringLiteral(".png");
        QImageWriter writer(target, "png");
        if (!QDir().mkpath(folder) || !writer.write(image)) {
            err << "renderpng: cannot write " << target << '\n';
            return 1;
        }
    }
    return 0;
}
