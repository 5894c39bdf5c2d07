#pragma once
// The libraries the host's model-link service knows, as the last DMMLIB left them.
#include <cstddef>
#include <string_view>

#include "host/lists/lists.h"

namespace pdqry {

inline constexpr std::size_t kLibraryName = 44;

struct LibraryList {
    int base = 0;    // index of the first entry in the host's table storage, minus 1
    int handle = 0;  // the table's handle, 0 for none
    int count = 0;
};
LibraryList& library_list();
// Entry i (1-based) of the list.
inline std::string_view library_name(const LibraryList& l, int i) {
    return {host::table_at<const char>(host::table_anchor(), l.base + i, kLibraryName), kLibraryName};
}

}  // namespace pdqry
