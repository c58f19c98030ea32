#pragma once

#include <QByteArray>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>

#include <optional>

namespace wendra::testing {

// A written PDF read back the way a reader sees it, through the command-line tools of qpdf and
// poppler (installed by scripts/install-deps.sh).

struct ToolRun
{
    int status = -1;
    QString out;
    QString err;
};

inline ToolRun runTool(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(120000))
        return {-1, {}, QStringLiteral("%1 did not run: %2").arg(program, process.errorString())};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// qpdf's structural check: true when it finds nothing wrong, warnings included.
inline bool passesQpdfCheck(const QString &path, QString *report = nullptr)
{
    const ToolRun run = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    if (report)
        *report = run.out + run.err;
    return run.status == 0 && run.err.isEmpty() &&
           run.out.contains(QLatin1String("No syntax or stream encoding errors"));
}

// The text of one page (1-based), or of all pages for page 0, in reading order.
inline QString pdfText(const QString &path, int page = 0)
{
    QStringList args;
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
             << QString::number(page);
    args << QStringLiteral("-layout") << path << QStringLiteral("-");
    return runTool(QStringLiteral("pdftotext"), args).out;
}

// pdfinfo's "Key: value" lines, e.g. info(path, "Title").
inline QString pdfInfo(const QString &path, const QString &key)
{
    const QString out = runTool(QStringLiteral("pdfinfo"), {path}).out;
    const QRegularExpression line(QStringLiteral("^%1:[ \\t]*(.*)$").arg(key),
                                  QRegularExpression::MultilineOption);
    return line.match(out).captured(1).trimmed();
}

// The size of every page in PDF points, width first.
inline QList<QSizeF> pdfPageSizes(const QString &path)
{
    const QString out =
        runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                            QStringLiteral("-l"), QStringLiteral("1000000"), path})
            .out;
    const QRegularExpression line(
        QStringLiteral("^Page\\s+\\d+ size:\\s*([\\d.]+) x ([\\d.]+) pts"),
        QRegularExpression::MultilineOption);
    QList<QSizeF> sizes;
    for (const QRegularExpressionMatch &match : line.globalMatch(out))
        sizes.append(QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()));
    return sizes;
}

// The drawing operators of every page, uncompressed and one per line, as qpdf lays them out.
inline QStringList pdfPageContents(const QString &path)
{
    const ToolRun run = runTool(QStringLiteral("qpdf"), {QStringLiteral("--qdf"),
                                                         QStringLiteral("--object-streams=disable"),
                                                         path, QStringLiteral("-")});
    QStringList pages =
        run.out.split(QRegularExpression(QStringLiteral("%% Contents for page \\d+")));
    pages.removeFirst(); // what comes before the first page's content
    return pages;
}

// Where the first word that starts with `word` begins on page 1, in points from the left.
inline std::optional<double> wordLeft(const QString &path, const QString &word)
{
    const QString html =
        runTool(QStringLiteral("pdftotext"),
                {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                 QStringLiteral("-l"), QStringLiteral("1"), path, QStringLiteral("-")})
            .out;
    const QRegularExpression box(
        QStringLiteral("<word xMin=\"([\\d.]+)\"[^>]*>%1").arg(QRegularExpression::escape(word)));
    const QRegularExpressionMatch match = box.match(html);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toDouble();
}

inline constexpr double pointsPerMm = 72.0 / 25.4;

} // namespace wendra::testing
