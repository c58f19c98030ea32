// Any text through the project reader, the repairs and the writer. What is read must be
// written as a file that reads again, and writing what was read back must change nothing:
// the written text is a fixed point of read-then-write.

#include "fuzzcheck.h"

#include "document/projectfile.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<wendra::ProjectDocument> document = wendra::parseProject(text);
    if (!document)
        return 0;
    const QString written = wendra::serializeProject(*document);
    const std::optional<wendra::ProjectDocument> reread = wendra::parseProject(written);
    fuzzCheck(reread.has_value(), "the written project does not read again", written);
    fuzzCheck(*reread == wendra::normalizeDocument(*document),
              "reading the written project gives another document", written);
    fuzzCheck(wendra::serializeProject(*reread) == written,
              "writing the reread project changes the text", written);
    return 0;
}
