#pragma once

#include <QByteArray>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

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
        return {-1, {}, u"%1 did not run: %2"_s.arg(program, process.errorString())};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// qpdf's structural check: true when it finds nothing wrong, warnings included.
inline bool passesQpdfCheck(const QString &path, QString *report = nullptr)
{
    const ToolRun run = runTool(u"qpdf"_s, {u"--check"_s, path});
    if (report)
        *report = run.out + run.err;
    return run.status == 0 && run.err.isEmpty() &&
           run.out.contains("No syntax or stream encoding errors"_L1);
}

// The text of one page (1-based), or of all pages for page 0, in reading order.
inline QString pdfText(const QString &path, int page = 0)
{
    QStringList args;
    if (page > 0)
        args << u"-f"_s << QString::number(page) << u"-l"_s << QString::number(page);
    args << u"-layout"_s << path << u"-"_s;
    return runTool(u"pdftotext"_s, args).out;
}

// pdfinfo's "Key: value" lines, e.g. info(path, "Title").
inline QString pdfInfo(const QString &path, const QString &key)
{
    const QString out = runTool(u"pdfinfo"_s, {path}).out;
    const QRegularExpression line(u"^%1:[ \\t]*(.*)$"_s.arg(key),
                                  QRegularExpression::MultilineOption);
    return line.match(out).captured(1).trimmed();
}

// The size of every page in PDF points, width first.
inline QList<QSizeF> pdfPageSizes(const QString &path)
{
    const QString out = runTool(u"pdfinfo"_s, {u"-f"_s, u"1"_s, u"-l"_s, u"1000000"_s, path}).out;
    const QRegularExpression line(u"^Page\\s+\\d+ size:\\s*([\\d.]+) x ([\\d.]+) pts"_s,
                                  QRegularExpression::MultilineOption);
    QList<QSizeF> sizes;
    for (const QRegularExpressionMatch &match : line.globalMatch(out))
        sizes.append(QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()));
    return sizes;
}

// The drawing operators of every page, uncompressed and one per line, as qpdf lays them out.
inline QStringList pdfPageContents(const QString &path)
{
    const ToolRun run =
        runTool(u"qpdf"_s, {u"--qdf"_s, u"--object-streams=disable"_s, path, u"-"_s});
    QStringList pages = run.out.split(QRegularExpression(u"%% Contents for page \\d+"_s));
    pages.removeFirst(); // what comes before the first page's content
    return pages;
}

// Where the first word that starts with `word` begins on page 1, in points from the left.
inline std::optional<double> wordLeft(const QString &path, const QString &word)
{
    const QString html =
        runTool(u"pdftotext"_s, {u"-bbox"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, path, u"-"_s}).out;
    const QRegularExpression box(
        u"<word xMin=\"([\\d.]+)\"[^>]*>%1"_s.arg(QRegularExpression::escape(word)));
    const QRegularExpressionMatch match = box.match(html);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toDouble();
}

inline constexpr double pointsPerMm = 72.0 / 25.4;

} // namespace wendra::testing
