#pragma once
// Bounded tables with fixed, declared index ranges: an index outside the
// range raises "Subscript out of range" instead of touching memory.
#include <algorithm>
#include <cstddef>
#include <memory>

#include "core/errors.h"

namespace core {

template <typename T>
class Table1 {
public:
    Table1(long lower, long upper)
        : lower_(lower), upper_(upper), size_(static_cast<size_t>(upper - lower + 1)), cells_(new T[size_]())
    {
    }
    Table1(const Table1& o) : lower_(o.lower_), upper_(o.upper_), size_(o.size_), cells_(new T[size_]) { *this = o; }
    Table1& operator=(const Table1& o)
    {
        if (o.size_ != size_) Raise(errSubscript);
        std::copy(o.cells_.get(), o.cells_.get() + size_, cells_.get());
        return *this;
    }
    T& operator()(long i) { return cells_[Index(i)]; }
    const T& operator()(long i) const { return cells_[Index(i)]; }
    long Lower() const { return lower_; }
    long Upper() const { return upper_; }
    void Fill(const T& value) { std::fill(cells_.get(), cells_.get() + size_, value); }
    bool operator==(const Table1& o) const
    {
        return lower_ == o.lower_ && upper_ == o.upper_ && std::equal(cells_.get(), cells_.get() + size_, o.cells_.get());
    }

private:
    size_t Index(long i) const
    {
        if (i < lower_ || i > upper_) Raise(errSubscript);
        return static_cast<size_t>(i - lower_);
    }
    long lower_, upper_;
    size_t size_;
    std::unique_ptr<T[]> cells_;
};

template <typename T>
class Table2 {
public:
    Table2(long rowLower, long rowUpper, long colLower, long colUpper)
        : rowLower_(rowLower), rowUpper_(rowUpper), colLower_(colLower), colUpper_(colUpper),
          cols_(static_cast<size_t>(colUpper - colLower + 1)),
          size_(static_cast<size_t>(rowUpper - rowLower + 1) * cols_),
          cells_(new T[size_]())
    {
    }
    Table2(const Table2& o)
        : rowLower_(o.rowLower_), rowUpper_(o.rowUpper_), colLower_(o.colLower_), colUpper_(o.colUpper_), cols_(o.cols_),
          size_(o.size_), cells_(new T[size_])
    {
        *this = o;
    }
    Table2& operator=(const Table2& o)
    {
        if (o.size_ != size_) Raise(errSubscript);
        std::copy(o.cells_.get(), o.cells_.get() + size_, cells_.get());
        return *this;
    }
    T& operator()(long r, long c) { return cells_[Index(r, c)]; }
    const T& operator()(long r, long c) const { return cells_[Index(r, c)]; }
    // The cells of one row, from the first column: one check for the row.
    T* Row(long r) { return &cells_[Index(r, colLower_)]; }
    const T* Row(long r) const { return &cells_[Index(r, colLower_)]; }
    long RowLower() const { return rowLower_; }
    long RowUpper() const { return rowUpper_; }
    long ColLower() const { return colLower_; }
    long ColUpper() const { return colUpper_; }
    void Fill(const T& value) { std::fill(cells_.get(), cells_.get() + size_, value); }
    bool operator==(const Table2& o) const
    {
        return size_ == o.size_ && std::equal(cells_.get(), cells_.get() + size_, o.cells_.get());
    }

private:
    size_t Index(long r, long c) const
    {
        if (r < rowLower_ || r > rowUpper_ || c < colLower_ || c > colUpper_) Raise(errSubscript);
        return static_cast<size_t>(r - rowLower_) * cols_ + static_cast<size_t>(c - colLower_);
    }
    long rowLower_, rowUpper_, colLower_, colUpper_;
    size_t cols_;
    size_t size_;
    std::unique_ptr<T[]> cells_;
};

}  // namespace core
