// Any bytes through the project reader, the repairs and the writer, read as text (as the
// command line does) and straight from UTF-8 (as the application does). What is read must be
// written as a file that reads again, and writing what was read back must change nothing:
// the written text is a fixed point of read-then-write.

#include "fuzzcheck.h"

#include "document/projectfile.h"

#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

void checkWriting(const wendra::ProjectDocument &document)
{
    const QString written = wendra::serializeProject(document);
    const std::optional<wendra::ProjectDocument> reread = wendra::parseProject(written);
    fuzzCheck(reread.has_value(), "the written project does not read again", written);
    fuzzCheck(*reread == wendra::normalizeDocument(document),
              "reading the written project gives another document", written);
    fuzzCheck(wendra::serializeProject(*reread) == written,
              "writing the reread project changes the text", written);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const std::optional<wendra::ProjectDocument> document =
            wendra::parseProject(QString::fromUtf8(bytes)))
        checkWriting(*document);
    if (const std::optional<wendra::ProjectDocument> document = wendra::parseProjectUtf8(bytes))
        checkWriting(*document);
    return 0;
}
