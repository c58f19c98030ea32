// Strict Base64: every byte sequence has exactly one accepted spelling, so a text is accepted
// exactly when it is the standard encoding of what it decodes to, and a refusal points at a
// place inside the text.

#include "fuzzcheck.h"

#include "host/base64.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Latin-1, so that every byte is one character and non-ASCII input is seen as well.
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    const wendra::Base64Decoding decoding = wendra::decodeBase64(text);
    if (decoding.ok()) {
        fuzzCheck(QString::fromLatin1(decoding.bytes.toBase64()) == text,
                  "accepted text is not the standard spelling of its bytes", text);
        return 0;
    }
    fuzzCheck(decoding.bytes.isEmpty(), "a refused text still gives bytes", text);
    fuzzCheck(decoding.offset >= -1 && decoding.offset <= text.size(),
              "the fault lies outside the text", text);
    fuzzCheck(!wendra::describeBase64Fault(decoding).isEmpty(), "a fault without an account", text);
    const auto standard =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    fuzzCheck(!standard || QString::fromLatin1(standard.decoded.toBase64()) != text,
              "the standard spelling of some bytes is refused", text);
    return 0;
}
