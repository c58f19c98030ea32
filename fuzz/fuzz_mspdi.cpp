// The exchange file reader on whatever bytes: it never crashes or hangs, a refusal always says
// why, and a plan it accepts is written out and read back as a plan again.

#include "fuzzcheck.h"

#include "document/projectfile.h"
#include "exchange/mspdireader.h"
#include "exchange/mspdiwriter.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const wendra::ImportResult result = wendra::readMspdi(bytes);
    if (!result.document) {
        fuzzCheck(!result.failure.isEmpty(), "a refusal without a reason");
        return 0;
    }
    const wendra::ImportResult again = wendra::readMspdi(wendra::writeMspdi(*result.document));
    fuzzCheck(again.document.has_value(), "an accepted plan does not read back", again.failure);
    return 0;
}
