// The detail area shared by the entry routines and the library callbacks.
#include "pdmodsto/detail_area.h"

#include <algorithm>

extern "C" {
// Holds the 80-byte area, zeroed at program start, and the writers that fill its target and name
// fields and hand over its error code once.
unsigned char dmcdet[80] = {};
}

namespace pdmodsto::detail_area {
namespace {

void put(char* to, std::size_t room, std::string_view s) noexcept {
    // Blanks go in first, so a shorter text leaves no tail of the previous one.
    std::memset(to, ' ', room);
    std::memcpy(to, s.data(), std::min(room, s.size()));
}

}  // namespace

void set_target(const char* object, const char* third, std::string_view qualified_table) noexcept {
    std::memcpy(object_id(), object, kId);
    std::memcpy(third_id(), third, kId);
    put(table(), kTable, qualified_table);
}

void set_name(std::string_view n, bool apply) noexcept {
    put(name(), kName, n);
    set_named(apply);
}

int take_error() noexcept {
    const int code = error();
    set_error(0);
    return code;
}

}  // namespace pdmodsto::detail_area
