#pragma once

#include <QList>
#include <QtGlobal>

#include <compare>
#include <initializer_list>
#include <iterator>
#include <type_traits>
#include <utility>

namespace wendra {

// A list of document records kept in fixed-size chunks, each chunk an implicitly shared QList.
// Copying the list (an undo snapshot) copies only the chunk handles; a later write copies the
// handles once and the one chunk it lands in, so a snapshot of a 10 000-task document that
// differs in one task costs a few kilobytes instead of the whole record array.
//
// Invariant: every chunk but the last holds exactly chunkSize records, so a position maps to
// its chunk by shifting. Inserting or removing in the middle shifts the records after it and
// so copies the chunks they live in; appending and editing in place copy one chunk.
//
// The interface is the part of QList the document code uses. Writing through a non-const
// reference or iterator copies the chunk it lands in when that chunk is shared; reading
// through the const interface never does.
template<typename T> class RecordList
{
public:
    static constexpr int chunkBits = 6;
    static constexpr qsizetype chunkSize = qsizetype(1) << chunkBits;

    using value_type = T;
    using size_type = qsizetype;
    using difference_type = qsizetype;
    using reference = T &;
    using const_reference = const T &;

    template<bool Const> class Iterator
    {
        using List = std::conditional_t<Const, const RecordList, RecordList>;

    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = qsizetype;
        using reference = std::conditional_t<Const, const T &, T &>;
        using pointer = std::conditional_t<Const, const T *, T *>;

        Iterator() = default;
        Iterator(List *list, qsizetype index) : m_list(list), m_index(index) {}
        // A mutable iterator converts to a const one, as with the standard containers.
        template<bool OtherConst, typename = std::enable_if_t<Const && !OtherConst>>
        Iterator(const Iterator<OtherConst> &other) : m_list(other.m_list), m_index(other.m_index)
        {}

        reference operator*() const { return (*m_list)[m_index]; }
        pointer operator->() const { return &(*m_list)[m_index]; }
        reference operator[](qsizetype n) const { return (*m_list)[m_index + n]; }

        Iterator &operator++()
        {
            ++m_index;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator old = *this;
            ++m_index;
            return old;
        }
        Iterator &operator--()
        {
            --m_index;
            return *this;
        }
        Iterator operator--(int)
        {
            Iterator old = *this;
            --m_index;
            return old;
        }
        Iterator &operator+=(qsizetype n)
        {
            m_index += n;
            return *this;
        }
        Iterator &operator-=(qsizetype n)
        {
            m_index -= n;
            return *this;
        }
        friend Iterator operator+(Iterator it, qsizetype n) { return it += n; }
        friend Iterator operator+(qsizetype n, Iterator it) { return it += n; }
        friend Iterator operator-(Iterator it, qsizetype n) { return it -= n; }
        friend qsizetype operator-(const Iterator &a, const Iterator &b)
        {
            return a.m_index - b.m_index;
        }
        friend bool operator==(const Iterator &a, const Iterator &b)
        {
            return a.m_index == b.m_index;
        }
        friend auto operator<=>(const Iterator &a, const Iterator &b)
        {
            return a.m_index <=> b.m_index;
        }

    private:
        template<bool> friend class Iterator;
        friend class RecordList;
        List *m_list = nullptr;
        qsizetype m_index = 0;
    };
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    RecordList() = default;
    RecordList(std::initializer_list<T> records)
    {
        for (const T &record : records)
            append(record);
    }
    template<typename InputIterator,
             typename = std::enable_if_t<std::is_convertible_v<
                 typename std::iterator_traits<InputIterator>::reference, const T &>>>
    RecordList(InputIterator first, InputIterator last)
    {
        for (; first != last; ++first)
            append(*first);
    }
    // Lists built elsewhere (a file being read, a test's records) become a document's lists.
    RecordList(const QList<T> &records) : RecordList(records.cbegin(), records.cend()) {}

    qsizetype size() const { return m_size; }
    qsizetype count() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    bool empty() const { return m_size == 0; }

    const T &at(qsizetype i) const
    {
        Q_ASSERT(i >= 0 && i < m_size);
        return m_chunks.at(i >> chunkBits).at(i & (chunkSize - 1));
    }
    const T &operator[](qsizetype i) const { return at(i); }
    T &operator[](qsizetype i)
    {
        Q_ASSERT(i >= 0 && i < m_size);
        return m_chunks[i >> chunkBits][i & (chunkSize - 1)];
    }
    // The record at `i`, or a default-constructed one when `i` is out of range.
    T value(qsizetype i) const { return i >= 0 && i < m_size ? at(i) : T(); }

    const T &first() const { return at(0); }
    const T &last() const { return at(m_size - 1); }
    T &first() { return (*this)[0]; }
    T &last() { return (*this)[m_size - 1]; }
    const T &constFirst() const { return first(); }
    const T &constLast() const { return last(); }

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, m_size}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    const_iterator constBegin() const { return begin(); }
    const_iterator constEnd() const { return end(); }
    iterator begin() { return {this, 0}; }
    iterator end() { return {this, m_size}; }

    // Chunks are allocated whole as they are needed; there is nothing to reserve.
    void reserve(qsizetype) {}

    void append(const T &record) { emplaceBack(record); }
    void append(T &&record) { emplaceBack(std::move(record)); }
    void push_back(const T &record) { emplaceBack(record); }
    void push_back(T &&record) { emplaceBack(std::move(record)); }
    template<typename... Args> T &emplaceBack(Args &&...args)
    {
        if ((m_size & (chunkSize - 1)) == 0) {
            m_chunks.append(QList<T>());
            m_chunks.last().reserve(chunkSize);
        }
        ++m_size;
        return m_chunks.last().emplaceBack(std::forward<Args>(args)...);
    }

    void insert(qsizetype i, const T &record)
    {
        Q_ASSERT(i >= 0 && i <= m_size);
        T copy = record; // `record` may live in this list
        append(std::move(copy));
        for (qsizetype k = m_size - 1; k > i; --k)
            std::swap((*this)[k], (*this)[k - 1]);
    }
    void removeAt(qsizetype i)
    {
        Q_ASSERT(i >= 0 && i < m_size);
        erase(cbegin() + i, cbegin() + i + 1);
    }
    T takeAt(qsizetype i)
    {
        T record = std::move((*this)[i]);
        removeAt(i);
        return record;
    }
    // Removes [first, last), keeping the order of the rest. Returns where the records after
    // the removed ones now begin.
    iterator erase(const_iterator first, const_iterator last)
    {
        const qsizetype from = first.m_index;
        const qsizetype count = last.m_index - from;
        if (count > 0) {
            for (qsizetype k = from; k + count < m_size; ++k)
                (*this)[k] = std::move((*this)[k + count]);
            truncate(m_size - count);
        }
        return {this, from};
    }
    void removeFirst() { removeAt(0); }
    void removeLast() { truncate(m_size - 1); }
    void move(qsizetype from, qsizetype to)
    {
        Q_ASSERT(from >= 0 && from < m_size && to >= 0 && to < m_size);
        for (; from < to; ++from)
            std::swap((*this)[from], (*this)[from + 1]);
        for (; from > to; --from)
            std::swap((*this)[from], (*this)[from - 1]);
    }
    // Removes the records `predicate` accepts, keeping the order of the rest. Chunks before the
    // first removed record stay shared. Returns the number removed.
    template<typename Predicate> qsizetype removeIf(Predicate predicate)
    {
        qsizetype kept = 0;
        for (qsizetype i = 0; i < m_size; ++i) {
            if (predicate(at(i)))
                continue;
            if (kept != i) {
                T &target = (*this)[kept];
                target = std::move((*this)[i]);
            }
            ++kept;
        }
        const qsizetype removed = m_size - kept;
        truncate(kept);
        return removed;
    }
    void clear()
    {
        m_chunks.clear();
        m_size = 0;
    }
    void truncate(qsizetype size)
    {
        Q_ASSERT(size >= 0 && size <= m_size);
        if (size == m_size)
            return;
        const qsizetype chunks = (size + chunkSize - 1) >> chunkBits;
        m_chunks.resize(chunks);
        if (chunks > 0)
            m_chunks.last().resize(size - ((chunks - 1) << chunkBits));
        m_size = size;
    }

    bool contains(const T &record) const { return indexOf(record) >= 0; }
    qsizetype indexOf(const T &record) const
    {
        for (qsizetype i = 0; i < m_size; ++i) {
            if (at(i) == record)
                return i;
        }
        return -1;
    }

    // Whether the two lists share all their storage: copies of each other not written since.
    bool isSharedWith(const RecordList &other) const
    {
        if (m_chunks.isSharedWith(other.m_chunks))
            return true;
        if (m_chunks.size() != other.m_chunks.size())
            return false;
        for (qsizetype c = 0; c < m_chunks.size(); ++c) {
            if (!m_chunks.at(c).isSharedWith(other.m_chunks.at(c)))
                return false;
        }
        return !m_chunks.isEmpty();
    }
    // How many of this list's chunks are the very storage of the other's chunk at the same
    // place; the rest were copied by writes since the two were one.
    qsizetype sharedChunks(const RecordList &other) const
    {
        qsizetype shared = 0;
        for (qsizetype c = 0; c < std::min(m_chunks.size(), other.m_chunks.size()); ++c)
            shared += m_chunks.at(c).isSharedWith(other.m_chunks.at(c)) ? 1 : 0;
        return shared;
    }

    // Calls visit(i) for every position below both sizes whose record may differ from the
    // other list's: every position in a chunk that is not one storage with the other's chunk at
    // the same place. Positions in shared chunks hold equal records without looking at them.
    template<typename Visit> void forEachUnshared(const RecordList &other, Visit visit) const
    {
        const qsizetype size = std::min(m_size, other.m_size);
        for (qsizetype c = 0; (c << chunkBits) < size; ++c) {
            if (m_chunks.at(c).isSharedWith(other.m_chunks.at(c)))
                continue;
            for (qsizetype i = c << chunkBits; i < std::min(size, (c + 1) << chunkBits); ++i)
                visit(i);
        }
    }

    QList<T> toList() const
    {
        QList<T> records;
        records.reserve(m_size);
        for (const QList<T> &chunk : m_chunks)
            records.append(chunk);
        return records;
    }

    // Chunks that are still one storage compare equal without looking at their records, so
    // comparing a document with its snapshot costs what the edits since then touched.
    friend bool operator==(const RecordList &a, const RecordList &b)
    {
        if (a.m_size != b.m_size)
            return false;
        for (qsizetype c = 0; c < a.m_chunks.size(); ++c) {
            const QList<T> &left = a.m_chunks.at(c);
            const QList<T> &right = b.m_chunks.at(c);
            if (!left.isSharedWith(right) && left != right)
                return false;
        }
        return true;
    }

private:
    QList<QList<T>> m_chunks;
    qsizetype m_size = 0;
};

} // namespace wendra
