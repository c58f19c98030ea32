/*
 * Reads the inputs of the command-line tool and writes its outputs and messages. A file path or
 * "-" for standard input goes to readInput, which keeps to kReadSizeLimit and reports any failure
 * itself. readUtf8File and then readProjectFile build on readInput, so each caller only returns a
 * status. Messages go straight to stderr after flushing err(), and raw output goes to stdout after
 * flushing out(), so text buffered in those shared streams keeps its place ahead of them.
 */
#include "app/cliio.h"

#include "document/vocabulary.h"
#include "host/fileio.h"
#include "host/hosttext.h"
#include "host/replacingwrite.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace wendra::cli {

namespace {

void writeError(const QString &line)
{
    err().flush();
    const QByteArray bytes = encodeLocalName(u"wendra-cli: "_s + line + QLatin1Char('\n'));
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

QString tooLargeText()
{
    return u"het bestand is groter dan %1 MiB en wordt daarom niet gelezen"_s.arg(kReadSizeLimit /
                                                                                  (1024 * 1024));
}

// Standard input to its end, within the size limit; the failure text otherwise.
std::optional<QString> readStandardInput(QByteArray &bytes)
{
    // A pipe is read in 64 KiB pieces until a short read, since its length is not known in
    // advance.
    char buffer[64 * 1024];
    for (;;) {
        // errno is cleared before each read, so a value left by an earlier call is not taken for
        // this read's failure.
        errno = 0;
        const size_t count = std::fread(buffer, 1, sizeof buffer, stdin);
        bytes.append(buffer, qsizetype(count));
        // The limit is checked after appending, so the buffer can pass kReadSizeLimit by up to one
        // piece before it is refused; an input of exactly the limit is accepted.
        if (bytes.size() > kReadSizeLimit)
            return tooLargeText();
        // A short read means end of input or an error, and ferror tells them apart. For a 100 KiB
        // input, the first read fills 65536 bytes, the second returns 36864 with no error, and
        // reading ends.
        if (count < sizeof buffer) {
            if (std::ferror(stdin))
                return reasonText(lastCallFailureText());
            return std::nullopt;
        }
    }
}

} // namespace

QString inputName(const QString &path)
{
    return isStandardStream(path) ? u"standaardinvoer"_s : path;
}

QStringList commandLineArguments(int argc, char *argv[])
{
#ifdef Q_OS_WIN
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return QCoreApplication::arguments().mid(1);
#else
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << decodeLocalName(QByteArrayView(argv[i]));
    return args;
#endif
}

QTextStream &out()
{
    // A function-local static, made on the first call and shared by every caller.
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

void report(const QString &text)
{
    writeError(text);
}

void reportAbout(const QString &path, const QString &text)
{
    writeError(path + u": "_s + text);
}

QString reasonText(const QString &failure)
{
    // " De schijf is vol (28). " becomes "de schijf is vol (28)"; only one final dot is dropped,
    // after trimming.
    QString text = failure.trimmed();
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (!text.isEmpty())
        text[0] = text.at(0).toLower();
    return text;
}

int writeStandardOutput(const QByteArray &bytes)
{
    out().flush();
    errno = 0;
    // A short fwrite and a failed fflush both count as refusal.
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size()) ||
        std::fflush(stdout) != 0) {
        reportAbout(u"standaarduitvoer"_s, reasonText(lastCallFailureText()));
        return kWriteError;
    }
    return 0;
}

int writeOutput(const QString &path, const QByteArray &bytes)
{
    if (isStandardStream(path))
        return writeStandardOutput(bytes);
    if (const std::optional<IoFailure> failure = writeViaTemporary(path, bytes)) {
        reportAbout(path, reasonText(failure->text));
        return kWriteError;
    }
    return 0;
}

std::optional<QByteArray> readInput(const QString &path)
{
    QByteArray bytes;
    std::optional<QString> failure;
    if (isStandardStream(path)) {
        failure = readStandardInput(bytes);
    } else {
        // Pipes are read to their end (within the limit), so that a script can pipe a project
        // in through /dev/stdin; devices that never end are refused.
        if (const std::optional<ReadFailure> read =
                readRegularFile(path, bytes, PipeReading::Accept))
            failure =
                read->kind == ReadFailure::Kind::TooLarge ? tooLargeText() : reasonText(read->text);
    }
    // The failure is reported here, so readInput's callers return nothing without a message of
    // their own.
    if (failure) {
        reportAbout(inputName(path), *failure);
        return std::nullopt;
    }
    return bytes;
}

std::optional<QString> readUtf8File(const QString &path)
{
    const std::optional<QByteArray> bytes = readInput(path);
    if (!bytes)
        return std::nullopt;
    // The same well-formedness test as the host's file reads, so the command line refuses
    // exactly the files the application refuses.
    std::optional<QString> text = decodeStrictUtf8(*bytes);
    if (!text) {
        reportAbout(inputName(path), reasonText(invalidUtf8Text(*bytes)));
        return std::nullopt;
    }
    qsizetype marks = 0;
    // Example: text starting with two U+FEFF characters gives marks = 2, and both are cut; text
    // made only of marks becomes empty.
    while (marks < text->size() && text->at(marks) == QChar(0xfeff))
        ++marks;
    return text->mid(marks);
}

std::optional<ProjectDocument> readProjectFile(const QString &path)
{
    const std::optional<QString> text = readUtf8File(path);
    if (!text)
        return std::nullopt;
    std::optional<ProjectDocument> document = parseProject(*text);
    if (!document)
        reportAbout(inputName(path), msg(MessageKey::invalidProject));
    return document;
}

} // namespace wendra::cli
