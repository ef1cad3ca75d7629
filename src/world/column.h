// A growable, contiguous sequence of reals: one value per row of a table.
//
// Growth goes through malloc/realloc and reports failure instead of throwing,
// so that running out of memory never unwinds through a host's C frames and
// never needs an exception object.
#ifndef KESTRUM_WORLD_COLUMN_H
#define KESTRUM_WORLD_COLUMN_H

#include <cstddef>

namespace kestrum {

class Column {
public:
    constexpr Column() noexcept = default;
    Column(const Column&) = delete;
    Column& operator=(const Column&) = delete;
    ~Column();

    double* data() noexcept { return data_; }
    const double* data() const noexcept { return data_; }
    std::size_t size() const noexcept { return size_; }
    std::size_t capacity() const noexcept { return capacity_; }

    // Makes room for at least `rows` values; false (and no change) when the
    // memory cannot be had.
    bool reserve(std::size_t rows) noexcept;
    // Makes room for one more value, growing geometrically when it can and
    // by exactly one row when only that much memory is left.
    bool reserve_one_more() noexcept;
    // Appends a value; room must have been made first.
    void append_reserved(double value) noexcept { data_[size_++] = value; }

private:
    double* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace kestrum

#endif
