// The host's strict UTF-8 reader against Qt's decoder: well-formed input decodes to text that
// encodes back to the same bytes, and a refusal names the first byte that breaks the form, so
// that everything before it is well-formed.

#include "fuzzcheck.h"

#include "host/hosttext.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype invalidAt = wendra::firstInvalidUtf8Offset(bytes);
    const std::optional<QString> text = wendra::decodeStrictUtf8(bytes);
    fuzzCheck(text.has_value() == (invalidAt < 0), "the offset and the decoder disagree");
    if (text) {
        fuzzCheck(text->toUtf8() == bytes, "well-formed bytes do not round-trip");
    } else {
        fuzzCheck(invalidAt < bytes.size(), "the offset lies outside the bytes");
        fuzzCheck(wendra::firstInvalidUtf8Offset(bytes.first(invalidAt)) < 0,
                  "what precedes the offset is not well-formed");
        fuzzCheck(!wendra::invalidUtf8Text(bytes).isEmpty(), "a refusal without a text");
    }
    // A tail of the bytes starts on a character boundary: well-formed input stays so.
    const qsizetype limit = size ? qsizetype(data[0]) : 0;
    const QByteArray tail = wendra::utf8Tail(bytes, limit);
    fuzzCheck(tail.size() <= limit && bytes.endsWith(tail), "the tail is not a suffix in bounds");
    if (text)
        fuzzCheck(wendra::firstInvalidUtf8Offset(tail) < 0, "the tail cuts a character");
    return 0;
}
