// Growable array of plain records: 8 elements at the first addition, then
// doubling; never shrinks and never runs element constructors or destructors.
#pragma once

#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace candles {

// Elements live in one heap block that add enlarges with realloc, so a pointer or reference into
// data may dangle after an addition. The array owns that block and frees it, but whatever the
// elements themselves point to stays the caller's to release.
template <class T> class Array {
    static_assert(std::is_trivially_copyable<T>::value, "Array holds plain records only");

public:
    unsigned capacity = 0;
    unsigned count = 0;
    T *data = nullptr;

    Array() = default;
    // count starts at n with zeroed elements, so add appends after them instead of filling them.
    explicit Array(unsigned n)
        : capacity(n), count(n), data(n ? static_cast<T *>(std::calloc(n, sizeof(T))) : nullptr) {}
    ~Array() { std::free(data); }
    Array(const Array &) = delete;
    Array &operator=(const Array &) = delete;

    unsigned add(const T &value) {
        if (count >= capacity) {
            unsigned newCapacity = capacity == 0 ? 8 : capacity * 2;
            T *grown = static_cast<T *>(
                std::realloc(static_cast<void *>(data), size_t(newCapacity) * sizeof(T)));
            if (!grown)
                std::abort();
            data = grown;
            capacity = newCapacity;
        }
        std::memcpy(static_cast<void *>(&data[count]), &value, sizeof(T));
        return count++;
    }

    void removeOrdered(unsigned i) {
        if (i >= count)
            return;
        count--;
        // count is already lowered here: removing index 1 of 4 moves the 2 elements behind it.
        std::memmove(static_cast<void *>(&data[i]), &data[i + 1], size_t(count - i) * sizeof(T));
    }

    void removeUnordered(unsigned i) {
        if (i >= count)
            return;
        count--;
        // The last element fills the gap, so order is lost; if i was last, nothing needs copying.
        if (i != count)
            std::memcpy(static_cast<void *>(&data[i]), &data[count], sizeof(T));
    }

    // No range check: i must be below count.
    T &operator[](unsigned i) { return data[i]; }
    const T &operator[](unsigned i) const { return data[i]; }
};

} // namespace candles
