#pragma once
// The detail area: what the library callbacks of the module need of the stored object being read
// or written, and what they report back. 80 bytes, process-wide, kept between calls:
//   1-8 object identifier, 9-16 the data component (third identifier), 17-20 companion value
//   (INTEGER), 21-24 the callbacks' error code (INTEGER, 0 none), 25-51 qualified table of the
//   long field, 52 name flag, 53-68 the name to apply, 73-80 the length unit of the last stored
//   object read (REAL*8).
#include <cstddef>
#include <cstring>
#include <string_view>

extern "C" {
extern unsigned char dmcdet[80];
}

namespace pdmodsto::detail_area {

inline constexpr std::size_t kId = 8, kTable = 27, kName = 16;

inline char* at(std::size_t byte) noexcept { return reinterpret_cast<char*>(dmcdet) + (byte - 1); }
inline char* object_id() noexcept { return at(1); }
inline char* third_id() noexcept { return at(9); }
inline char* table() noexcept { return at(25); }
inline char* name() noexcept { return at(53); }

template <class T>
T get(std::size_t byte) noexcept {
    T v;
    std::memcpy(&v, at(byte), sizeof v);
    return v;
}
template <class T>
void set(std::size_t byte, T v) noexcept {
    std::memcpy(at(byte), &v, sizeof v);
}

inline int companion() noexcept { return get<int>(17); }
inline void set_companion(int v) noexcept { set(17, v); }
inline int error() noexcept { return get<int>(21); }
inline void set_error(int v) noexcept { set(21, v); }
inline bool named() noexcept { return dmcdet[51] == 1; }
inline void set_named(bool on) noexcept { dmcdet[51] = on ? 1 : 0; }
inline double unit() noexcept { return get<double>(73); }
inline void set_unit(double v) noexcept { set(73, v); }

// The stored object the callbacks work on: both identifiers and the qualified table.
void set_target(const char* object, const char* third, std::string_view qualified_table) noexcept;
// The name to apply (cut or blank-padded to 16) and the flag that says whether to.
void set_name(std::string_view name, bool apply) noexcept;
// The code the callbacks left, taken as the caller's ier: the area's code is cleared.
int take_error() noexcept;

}  // namespace pdmodsto::detail_area
