/*
 * Assembles a PDF's bytes. Callers reserve object numbers, then write plain objects and streams,
 * which are appended with their byte offsets recorded by number. Streams are deflated either on
 * the caller's thread or on a one-thread pool; while any stream is in flight, later objects queue
 * behind it, so the file holds objects in the order they were given. finish flushes the queue,
 * then adds the cross-reference table and a trailer whose identifier is an MD5 digest of the body.
 */
#include "pdffile.h"

#include <QCryptographicHash>

#include <charconv>
#include <cmath>

namespace wendra {

namespace {

// Readers expect a binary marker in the second line of a file that holds binary streams.
constexpr char header[] = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";

// Deflate at level 6; the resulting stream goes in under /Filter /FlateDecode.
QByteArray deflated(const QByteArray &data)
{
    // qCompress gives a zlib stream after a four-byte length of its own.
    return qCompress(data, 6).mid(4);
}

} // namespace

PdfFile::PdfFile() : m_bytes(header)
{
    // A single pool thread compresses the queued streams one after another.
    m_packer.setMaxThreadCount(1);
}

PdfFile::~PdfFile()
{
    // Waits for any compression still running on the pool before the file's members are destroyed.
    m_packer.waitForDone();
}

int PdfFile::reserve()
{
    // Numbers start at 1: the first reserve gives 1 and its offset sits at index 0, where -1 marks
    // it as not yet written.
    m_offsets.append(-1);
    return int(m_offsets.size());
}

void PdfFile::write(int number, const QByteArray &body)
{
    // With nothing queued the object goes straight in; otherwise it waits behind the queued
    // streams, so the order of objects stays the order of calls.
    if (m_pending.empty()) {
        writeObject(number, body);
        return;
    }
    m_pending.push_back({number, body, {}, false});
}

void PdfFile::writeObject(int number, const QByteArray &body)
{
    // number must come from reserve; the recorded offset is where the object starts, and the xref
    // table points there.
    m_offsets[number - 1] = m_bytes.size();
    m_bytes += QByteArray::number(number) + " 0 obj\n";
    m_bytes += body;
    m_bytes += "\nendobj\n";
}

void PdfFile::writeStream(int number, const QByteArray &dictionary, const QByteArray &data)
{
    if (m_pending.empty()) {
        writePacked(number, dictionary, deflated(data));
        return;
    }
    // The data is compressed now, on this thread; the ready future only lets it wait in the queue
    // behind earlier streams.
    std::promise<QByteArray> packed;
    packed.set_value(deflated(data));
    m_pending.push_back({number, dictionary, packed.get_future(), true});
}

void PdfFile::writeStreamSoon(int number, const QByteArray &dictionary, QByteArray data)
{
    // std::function needs a copyable callable and packaged_task is move-only, so the task is
    // shared through a shared_ptr.
    auto task = std::make_shared<std::packaged_task<QByteArray()>>(
        [data = std::move(data)] { return deflated(data); });
    m_pending.push_back({number, dictionary, task->get_future(), true});
    m_packer.start([task] { (*task)(); });
    // A few pages may wait; more would only hold memory while the drawing runs ahead.
    writeFinished(16);
}

void PdfFile::writeFinished(qsizetype keepAtMost)
{
    // Writes from the front of the queue: plain objects at once, and a stream once its compression
    // is done.
    while (!m_pending.empty()) {
        Pending &oldest = m_pending.front();
        if (!oldest.stream) {
            writeObject(oldest.number, oldest.dictionary);
            m_pending.pop_front();
            continue;
        }
        const bool ready =
            oldest.packed.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        // An unfinished oldest stream is waited for only when more than keepAtMost objects are
        // queued: with 17 queued and keepAtMost 16, get() blocks; with 16 it returns. keepAtMost 0
        // waits for everything.
        if (!ready && qsizetype(m_pending.size()) <= keepAtMost)
            return;
        writePacked(oldest.number, oldest.dictionary, oldest.packed.get());
        m_pending.pop_front();
    }
}

void PdfFile::writePacked(int number, const QByteArray &dictionary, const QByteArray &packed)
{
    m_offsets[number - 1] = m_bytes.size();
    // /Length is the compressed size, which is the data between stream and endstream.
    m_bytes += QByteArray::number(number) + " 0 obj\n<<" + dictionary + "/Filter /FlateDecode" +
               "/Length " + QByteArray::number(packed.size()) + ">>\nstream\n";
    m_bytes += packed;
    m_bytes += "\nendstream\nendobj\n";
}

QByteArray PdfFile::finish(int catalog, int info)
{
    // Everything queued is written, waiting for compression where needed, before any offset is
    // read.
    writeFinished(0);
    // The digest covers only the objects, so the same objects give the same identifier, which
    // fills both halves of /ID.
    const QByteArray digest =
        QCryptographicHash::hash(m_bytes, QCryptographicHash::Md5).toHex().toUpper();
    const qsizetype table = m_bytes.size();
    // Entry 0 heads the free list with generation 65535; each entry is twenty bytes, including the
    // space before the newline.
    m_bytes += "xref\n0 " + QByteArray::number(m_offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : std::as_const(m_offsets)) {
        // A number reserved but never written is a free entry, which readers accept.
        m_bytes += offset < 0 ? QByteArray("0000000000 65535 f \n")
                              : QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    }
    // /Size counts entry 0 as well as each reserved number; startxref gives the byte offset where
    // the xref table begins.
    m_bytes += "trailer\n<</Size " + QByteArray::number(m_offsets.size() + 1) + "/Root " +
               pdf::reference(catalog) + "/Info " + pdf::reference(info) + "/ID [<" + digest +
               "> <" + digest + ">]>>\nstartxref\n" + QByteArray::number(table) + "\n%%EOF\n";
    // The buffer is moved out rather than copied.
    return std::move(m_bytes);
}

namespace pdf {

void appendNumber(QByteArray &out, double value, int decimals)
{
    // decimals indexes this table, so it must be from 0 to 4.
    static constexpr double scales[] = {1, 10, 100, 1000, 10000};
    const double scale = scales[decimals];
    // The value is rounded to a whole count of its last decimal: -3.456 at 2 decimals gives -346,
    // which is written as "-" and then 346.
    long long scaled = std::llround(value * scale);
    if (scaled < 0) {
        out += '-';
        scaled = -scaled;
    }
    char digits[24];
    // 346 splits into 3 and 46, giving "3.46"; a value that rounds to 0 gets no minus sign.
    const long long whole = scaled / (long long)scale;
    long long fraction = scaled % (long long)scale;
    char *end = std::to_chars(digits, digits + sizeof digits, whole).ptr;
    if (fraction != 0) {
        int width = decimals;
        // Trailing zeros are dropped: 12.5 gives 1250 and a fraction of 50, which becomes 5 with
        // width 1, so "12.5". A zero fraction writes no point at all.
        while (fraction % 10 == 0) {
            fraction /= 10;
            --width;
        }
        *end++ = '.';
        char part[8];
        const char *partEnd = std::to_chars(part, part + sizeof part, fraction).ptr;
        // Leading zeros fill the fraction out to its width: 0.01 gives a fraction of 1 at width 2,
        // so "0.01".
        for (int pad = width - int(partEnd - part); pad > 0; --pad)
            *end++ = '0';
        for (const char *c = part; c != partEnd; ++c)
            *end++ = *c;
    }
    out.append(digits, end - digits);
}

QByteArray number(double value, int decimals)
{
    QByteArray out;
    appendNumber(out, value, decimals);
    return out;
}

QByteArray reference(int number)
{
    return QByteArray::number(number) + " 0 R";
}

QByteArray textString(const QString &text)
{
    // Each UTF-16 unit becomes four hex digits after the FEFF byte order mark, so "é" gives
    // <FEFF00E9>.
    QByteArray hex = "<FEFF";
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode() | 0x10000, 16).mid(1).toUpper();
    return hex + '>';
}

QByteArray name(const QString &text)
{
    QByteArray out = "/";
    // Works on UTF-8 bytes: printable ASCII other than the listed delimiters is kept and every
    // other byte becomes #xx, so a space gives "#20" and "é" gives "#C3#A9".
    for (const char c : text.toUtf8()) {
        const auto byte = uchar(c);
        if (byte > 0x20 && byte < 0x7f && !QByteArray("#()<>[]{}/%").contains(c))
            out += c;
        else
            out += '#' + QByteArray::number(byte | 0x100, 16).mid(1).toUpper();
    }
    return out;
}

} // namespace pdf

} // namespace wendra
