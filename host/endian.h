#pragma once
// Big-endian words of host-style records and files, independent of the machine's byte order.
// Records are built from these types, never by casting an int* or double* into a byte area.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace host {

inline std::uint16_t load_be16(const void* p) noexcept {
    const auto* b = static_cast<const unsigned char*>(p);
    return std::uint16_t((b[0] << 8) | b[1]);
}
inline std::uint32_t load_be32(const void* p) noexcept {
    const auto* b = static_cast<const unsigned char*>(p);
    return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) |
           std::uint32_t(b[3]);
}
inline std::uint64_t load_be64(const void* p) noexcept {
    const auto* b = static_cast<const unsigned char*>(p);
    return (std::uint64_t(load_be32(b)) << 32) | load_be32(b + 4);
}
inline void store_be16(void* p, std::uint16_t v) noexcept {
    auto* b = static_cast<unsigned char*>(p);
    b[0] = static_cast<unsigned char>(v >> 8);
    b[1] = static_cast<unsigned char>(v);
}
inline void store_be32(void* p, std::uint32_t v) noexcept {
    auto* b = static_cast<unsigned char*>(p);
    b[0] = static_cast<unsigned char>(v >> 24);
    b[1] = static_cast<unsigned char>(v >> 16);
    b[2] = static_cast<unsigned char>(v >> 8);
    b[3] = static_cast<unsigned char>(v);
}
inline void store_be64(void* p, std::uint64_t v) noexcept {
    auto* b = static_cast<unsigned char*>(p);
    store_be32(b, std::uint32_t(v >> 32));
    store_be32(b + 4, std::uint32_t(v));
}
inline double load_be_f64(const void* p) noexcept { return std::bit_cast<double>(load_be64(p)); }
inline void store_be_f64(void* p, double v) noexcept { store_be64(p, std::bit_cast<std::uint64_t>(v)); }

// Fields of packed host-style records: a big-endian value stored in bytes, so a record built from
// them has the stated size and offsets (check them with static_assert) and no alignment.
template <class T, std::size_t N>
class BigEndian {
public:
    BigEndian() noexcept = default;
    BigEndian(T v) noexcept { set(v); }  // NOLINT: converts like the value it holds
    operator T() const noexcept { return get(); }  // NOLINT
    BigEndian& operator=(T v) noexcept { set(v); return *this; }
    T get() const noexcept {
        if constexpr (N == 2) return static_cast<T>(load_be16(b_));
        else if constexpr (N == 4) return static_cast<T>(load_be32(b_));
        else if constexpr (std::is_same_v<T, double>) return load_be_f64(b_);
        else return static_cast<T>(load_be64(b_));
    }
    void set(T v) noexcept {
        if constexpr (N == 2) store_be16(b_, static_cast<std::uint16_t>(v));
        else if constexpr (N == 4) store_be32(b_, static_cast<std::uint32_t>(v));
        else if constexpr (std::is_same_v<T, double>) store_be_f64(b_, v);
        else store_be64(b_, static_cast<std::uint64_t>(v));
    }

private:
    unsigned char b_[N]{};
};
using be_i16 = BigEndian<std::int16_t, 2>;
using be_u16 = BigEndian<std::uint16_t, 2>;
using be_i32 = BigEndian<std::int32_t, 4>;
using be_u32 = BigEndian<std::uint32_t, 4>;
using be_i64 = BigEndian<std::int64_t, 8>;
using be_f64 = BigEndian<double, 8>;
static_assert(sizeof(be_i32) == 4 && alignof(be_i32) == 1 && sizeof(be_f64) == 8);

}  // namespace host
