#pragma once
// Texts as the routines take them: blank-padded to their field, identifiers as hexadecimal
// literals.
#include <cstddef>
#include <string>

namespace pdqtest {

inline std::string pad(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

inline std::string hex(const std::string& id) {
    std::string h = "X'";
    for (unsigned char b : id) {
        h += "0123456789ABCDEF"[b >> 4];
        h += "0123456789ABCDEF"[b & 15];
    }
    return h + "'";
}

}  // namespace pdqtest
