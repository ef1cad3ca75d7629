// Scratch arrays that the fast passes keep between calls (inside the one
// PassScratch object, pass_scratch.h). They grow to the table sizes and then
// stay, so a pass on tables that did not grow allocates nothing. Growth
// reports failure instead of throwing; a pass that cannot get its scratch
// space falls back to the reference pass.
#ifndef KESTRUM_PASSES_SCRATCH_H
#define KESTRUM_PASSES_SCRATCH_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace kestrum {

template <typename T>
class ScratchArray {
public:
    constexpr ScratchArray() noexcept = default;
    ScratchArray(const ScratchArray&) = delete;
    ScratchArray& operator=(const ScratchArray&) = delete;
    ScratchArray(ScratchArray&& other) noexcept
        : block_(other.block_), data_(other.data_), capacity_(other.capacity_) {
        other.block_ = nullptr;
        other.data_ = nullptr;
        other.capacity_ = 0;
    }
    ScratchArray& operator=(ScratchArray&& other) noexcept {
        if (this != &other) {
            std::free(block_);
            block_ = other.block_;
            data_ = other.data_;
            capacity_ = other.capacity_;
            other.block_ = nullptr;
            other.data_ = nullptr;
            other.capacity_ = 0;
        }
        return *this;
    }
    ~ScratchArray() { std::free(block_); }

    // Room for at least `count` elements (contents not kept); false when the
    // memory cannot be had.
    bool ensure(std::size_t count) noexcept {
        if (count <= capacity_) return true;
        // Types aligned beyond what malloc promises get a block with room to
        // start at their alignment.
        constexpr std::size_t spare = alignof(T) > alignof(std::max_align_t) ? alignof(T) : 0;
        if (count > (SIZE_MAX - spare) / sizeof(T)) return false;
        void* fresh = std::malloc(count * sizeof(T) + spare);
        if (fresh == nullptr) return false;
        std::free(block_);
        block_ = fresh;
        const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(fresh);
        constexpr std::size_t alignment = spare == 0 ? 1 : spare;
        const std::uintptr_t offset = (alignment - start % alignment) % alignment;
        data_ = reinterpret_cast<T*>(static_cast<char*>(fresh) + offset);
        capacity_ = count;
        return true;
    }

    T* data() noexcept { return data_; }
    const T* data() const noexcept { return data_; }
    T& operator[](std::size_t i) noexcept { return data_[i]; }
    const T& operator[](std::size_t i) const noexcept { return data_[i]; }
    std::size_t capacity() const noexcept { return capacity_; }

private:
    void* block_ = nullptr; // what malloc gave
    T* data_ = nullptr;
    std::size_t capacity_ = 0;
};

} // namespace kestrum

#endif
