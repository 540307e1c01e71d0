#pragma once
// Bounded tables with fixed, declared index ranges: an index outside the
// range raises "Subscript out of range" instead of touching memory.
//
// Each table remembers how far it has been written since it was last
// cleared: cells beyond that mark are known to hold the empty value, so
// clearing, copying and comparing stop there. A table of 6,503 rows that
// holds a touch of a hundred costs a hundred rows, not the whole table.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

#include "core/errors.h"

namespace core {

// The cells of a table. Plain records (whose empty value is all zero bytes)
// come from zeroed memory that the system only hands out when a row is first
// written, so a table costs the rows in use; others are constructed.
template <typename T>
class Cells {
    static constexpr bool kZeroed = std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>;

public:
    explicit Cells(size_t n)
    {
        if constexpr (kZeroed) {
            data_ = static_cast<T*>(std::calloc(n == 0 ? 1 : n, sizeof(T)));
            if (!data_) throw std::bad_alloc();
        } else {
            data_ = new T[n]();
        }
    }
    ~Cells()
    {
        if constexpr (kZeroed) std::free(data_);
        else delete[] data_;
    }
    Cells(const Cells&) = delete;
    Cells& operator=(const Cells&) = delete;
    T* get() const { return data_; }
    T& operator[](size_t i) const { return data_[i]; }

private:
    T* data_;
};

template <typename T>
class Table1 {
public:
    Table1(long lower, long upper)
        : lower_(lower), upper_(upper), size_(static_cast<size_t>(upper - lower + 1)), cells_(size_),
          used_(lower - 1)
    {
    }
    Table1(const Table1& o) : lower_(o.lower_), upper_(o.upper_), size_(o.size_), cells_(size_), used_(lower_ - 1)
    {
        *this = o;
    }
    Table1& operator=(const Table1& o)
    {
        if (o.size_ != size_) Raise(errSubscript);
        const size_t n = Extent(std::max(used_, o.used_));
        std::copy(o.cells_.get(), o.cells_.get() + n, cells_.get());
        used_ = o.used_;
        return *this;
    }
    T& operator()(long i)
    {
        const size_t k = Index(i);
        if (i > used_) used_ = i;
        return cells_[k];
    }
    const T& operator()(long i) const { return cells_[Index(i)]; }
    long Lower() const { return lower_; }
    long Upper() const { return upper_; }
    // The last index written since the table was last cleared (Lower() - 1
    // when none): every cell after it holds the empty value.
    long Used() const { return used_; }
    void Fill(const T& value)
    {
        std::fill(cells_.get(), cells_.get() + size_, value);
        used_ = upper_;
    }
    // Every cell back to the empty value.
    void Clear()
    {
        std::fill(cells_.get(), cells_.get() + Extent(used_), T{});
        used_ = lower_ - 1;
    }
    bool operator==(const Table1& o) const
    {
        if (lower_ != o.lower_ || upper_ != o.upper_) return false;
        const size_t n = Extent(std::max(used_, o.used_));
        return std::equal(cells_.get(), cells_.get() + n, o.cells_.get());
    }

private:
    size_t Index(long i) const
    {
        if (i < lower_ || i > upper_) Raise(errSubscript);
        return static_cast<size_t>(i - lower_);
    }
    // Cells from the first up to index `last`.
    size_t Extent(long last) const { return static_cast<size_t>(last - lower_ + 1); }
    long lower_, upper_;
    size_t size_;
    Cells<T> cells_;
    long used_;
};

template <typename T>
class Table2 {
public:
    Table2(long rowLower, long rowUpper, long colLower, long colUpper)
        : rowLower_(rowLower), rowUpper_(rowUpper), colLower_(colLower), colUpper_(colUpper),
          cols_(static_cast<size_t>(colUpper - colLower + 1)),
          size_(static_cast<size_t>(rowUpper - rowLower + 1) * cols_),
          cells_(size_),
          usedRows_(rowLower - 1)
    {
    }
    Table2(const Table2& o)
        : rowLower_(o.rowLower_), rowUpper_(o.rowUpper_), colLower_(o.colLower_), colUpper_(o.colUpper_), cols_(o.cols_),
          size_(o.size_), cells_(size_), usedRows_(rowLower_ - 1)
    {
        *this = o;
    }
    Table2& operator=(const Table2& o)
    {
        if (o.size_ != size_) Raise(errSubscript);
        const size_t n = Extent(std::max(usedRows_, o.usedRows_));
        std::copy(o.cells_.get(), o.cells_.get() + n, cells_.get());
        usedRows_ = o.usedRows_;
        return *this;
    }
    T& operator()(long r, long c)
    {
        const size_t k = Index(r, c);
        if (r > usedRows_) usedRows_ = r;
        return cells_[k];
    }
    const T& operator()(long r, long c) const { return cells_[Index(r, c)]; }
    // The cells of one row, from the first column: one check for the row.
    T* Row(long r)
    {
        const size_t k = Index(r, colLower_);
        if (r > usedRows_) usedRows_ = r;
        return &cells_[k];
    }
    const T* Row(long r) const { return &cells_[Index(r, colLower_)]; }
    long RowLower() const { return rowLower_; }
    long RowUpper() const { return rowUpper_; }
    long ColLower() const { return colLower_; }
    long ColUpper() const { return colUpper_; }
    // The last row written since the table was last cleared (RowLower() - 1
    // when none): every row after it holds the empty value.
    long UsedRows() const { return usedRows_; }
    void Fill(const T& value)
    {
        std::fill(cells_.get(), cells_.get() + size_, value);
        usedRows_ = rowUpper_;
    }
    // Every cell back to the empty value.
    void Clear() { ClearRows(rowLower_, rowUpper_); }
    // The rows from `first` to `last` back to the empty value.
    void ClearRows(long first, long last)
    {
        first = std::max(first, rowLower_);
        last = std::min(last, usedRows_);
        if (first > last) return;
        std::fill(cells_.get() + Extent(first - 1), cells_.get() + Extent(last), T{});
        if (last == usedRows_) usedRows_ = first - 1;
    }
    bool operator==(const Table2& o) const
    {
        if (size_ != o.size_) return false;
        const size_t n = Extent(std::max(usedRows_, o.usedRows_));
        return std::equal(cells_.get(), cells_.get() + n, o.cells_.get());
    }

private:
    size_t Index(long r, long c) const
    {
        if (r < rowLower_ || r > rowUpper_ || c < colLower_ || c > colUpper_) Raise(errSubscript);
        return static_cast<size_t>(r - rowLower_) * cols_ + static_cast<size_t>(c - colLower_);
    }
    // Cells of the rows from the first up to row `last`.
    size_t Extent(long last) const { return static_cast<size_t>(last - rowLower_ + 1) * cols_; }
    long rowLower_, rowUpper_, colLower_, colUpper_;
    size_t cols_;
    size_t size_;
    Cells<T> cells_;
    long usedRows_;
};

}  // namespace core
