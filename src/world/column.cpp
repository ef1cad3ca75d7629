#include "world/column.h"

#include <cstdint>
#include <cstdlib>

namespace kestrum {

Column::~Column() { std::free(data_); }

bool Column::reserve(std::size_t rows) noexcept {
    if (rows <= capacity_) return true;
    if (rows > SIZE_MAX / sizeof(double)) return false;
    void* grown = std::realloc(data_, rows * sizeof(double));
    if (grown == nullptr) return false;
    data_ = static_cast<double*>(grown);
    capacity_ = rows;
    return true;
}

bool Column::reserve_one_more() noexcept {
    if (size_ < capacity_) return true;
    std::size_t wanted = capacity_ < 8 ? 8 : capacity_ + capacity_ / 2;
    if (wanted < capacity_) wanted = capacity_ + 1;  // wrapped around
    return reserve(wanted) || reserve(size_ + 1);
}

} // namespace kestrum
