#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QThreadPool>

#include <deque>
#include <future>

namespace wendra {

// The object layer of a PDF file: numbered objects appended one after the other, streams
// compressed, and the cross-reference table and trailer that let a reader find them. Objects may
// be written in any order once their number is reserved, so a page can refer to resources that
// are only written at the end.
class PdfFile
{
public:
    PdfFile();
    ~PdfFile();

    int reserve(); // the number of a new object
    void write(int number, const QByteArray &body);
    // A stream object; `dictionary` holds the entries other than /Length and /Filter.
    void writeStream(int number, const QByteArray &dictionary, const QByteArray &data);
    // The same, compressed on a thread of its own while the caller goes on drawing: the file
    // holds it by the time it is finished.
    void writeStreamSoon(int number, const QByteArray &dictionary, QByteArray data);

    // The finished file: the trailer names the catalogue and the document information, and an
    // identifier that is a digest of the content, so the same plan gives the same bytes.
    QByteArray finish(int catalog, int info);

    qsizetype size() const { return m_bytes.size(); }
    void reserveBytes(qsizetype bytes) { m_bytes.reserve(bytes); }

private:
    // An object waiting for a stream before it to be compressed: objects go into the file in
    // the order they were given, so the same plan always gives the same bytes.
    struct Pending
    {
        int number;
        QByteArray dictionary; // or the whole body of an object that is not a stream
        std::future<QByteArray> packed;
        bool stream;
    };
    void writeObject(int number, const QByteArray &body);
    void writePacked(int number, const QByteArray &dictionary, const QByteArray &packed);
    void writeFinished(qsizetype keepAtMost);

    QByteArray m_bytes;
    QThreadPool m_packer;
    std::deque<Pending> m_pending; // in the order given
    QList<qsizetype> m_offsets;    // by object number - 1; -1 while reserved
};

// PDF syntax for values.
namespace pdf {
QByteArray number(double value, int decimals = 2); // "12.5", "-3", "0.01"
void appendNumber(QByteArray &out, double value, int decimals = 2);
QByteArray reference(int number);           // "12 0 R"
QByteArray textString(const QString &text); // <FEFF...>: any character as written
QByteArray name(const QString &text);       // "/Name", unsafe bytes escaped as #xx
} // namespace pdf

} // namespace wendra
