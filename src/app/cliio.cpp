#include "app/cliio.h"

#include "document/vocabulary.h"
#include "host/fileio.h"
#include "host/hosttext.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace wendra::cli {

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

int writeStandardOutput(const QByteArray &bytes)
{
    out().flush();
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size()) ||
        std::fflush(stdout) != 0) {
        err() << "wendra-cli: de uitvoer kon niet worden geschreven.\n";
        return kWriteError;
    }
    return 0;
}

namespace {

// The bytes of the file or of standard input, or why they could not be had.
QString readBytes(const QString &path, QByteArray &bytes)
{
    using Kind = ReadFailure::Kind;
    const QString tooLarge = u"is groter dan %1 MiB"_s.arg(kReadSizeLimit / (1024 * 1024));
    if (isStandardStream(path)) {
        QFile file;
        if (!file.open(stdin, QIODevice::ReadOnly))
            return u"kan niet worden geopend"_s;
        bytes = file.read(kReadSizeLimit + 1);
        if (file.error() != QFileDevice::NoError)
            return u"kan niet worden gelezen"_s;
        return bytes.size() > kReadSizeLimit ? tooLarge : QString();
    }
    const QFileInfo info(path);
    if (info.isDir())
        return u"is een map"_s;
    // Pipes are read to their end (within the limit), so that a script can pipe a project in
    // through /dev/stdin; devices that never end are refused.
    const std::optional<ReadFailure> failure = readRegularFile(path, bytes, PipeReading::Accept);
    if (!failure)
        return {};
    switch (failure->kind) {
    case Kind::Open:
        return info.exists() ? u"kan niet worden geopend"_s : u"bestaat niet"_s;
    case Kind::Read:
        return u"kan niet worden gelezen"_s;
    case Kind::NotRegularFile:
        return u"is geen gewoon bestand"_s;
    case Kind::TooLarge:
        return tooLarge;
    }
    return u"kan niet worden gelezen"_s;
}

} // namespace

std::optional<QString> readUtf8File(const QString &path)
{
    QByteArray bytes;
    QString problem = readBytes(path, bytes);
    QString text;
    if (problem.isEmpty()) {
        // The same well-formedness test as the host's file reads, so the command line refuses
        // exactly the files the application refuses.
        if (std::optional<QString> decoded = decodeStrictUtf8(bytes))
            text = std::move(*decoded);
        else
            problem = u"is geen geldige UTF-8-tekst"_s;
    }
    if (!problem.isEmpty()) {
        if (isStandardStream(path))
            err() << "wendra-cli: de standaardinvoer " << problem << ".\n";
        else
            err() << "wendra-cli: het bestand '" << path << "' " << problem << ".\n";
        return std::nullopt;
    }
    qsizetype marks = 0;
    while (marks < text.size() && text.at(marks) == QChar(0xfeff))
        ++marks;
    return text.mid(marks);
}

std::optional<ProjectDocument> readProjectFile(const QString &path)
{
    const std::optional<QString> text = readUtf8File(path);
    if (!text)
        return std::nullopt;
    std::optional<ProjectDocument> document = parseProject(*text);
    if (!document)
        err() << msg(MessageKey::invalidProject) << '\n';
    return document;
}

} // namespace wendra::cli
