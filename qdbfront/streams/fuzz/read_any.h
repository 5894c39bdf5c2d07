#pragma once
// One stream file of any bytes read through the file input stream (or, by the first byte, the
// header input stream): every record, then a description again by its number, a skip to the
// next description, and the close. Shared by the fuzz target and the regression test.
#include <cstdint>
#include <cstdio>
#include <string>

#include "qdbfront/streams/streams.h"

namespace streamfuzz {

// dir is the declared stream directory; base a base variable in host storage.
inline unsigned read_any(const std::uint8_t* data, std::size_t size, const std::string& dir, char* base) {
    if (size == 0) return 0;
    const std::string path = dir + "/F.STR";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data + 1, 1, size - 1, f);
        std::fclose(f);
    }
    const std::string name = "F.STR              ";
    const int mode = (data[0] & 1) ? 3 : 1, append = 0;
    qdb::Dbca d;
    oopen2(name.data(), &append, &mode, &d, 19);
    int unused = 0, ix = 0, len = 0, number = 0, first = 0;
    char type = ' ';
    const int zero = 0;
    unsigned sum = 0;
    for (int k = 0; k < 100000 && d.dbcod == 0; ++k) {
        rxxxx(name.data(), &zero, &unused, &zero, base, &ix, &len, &number, &type, &d, 19, 1, 1);
        if (d.dbcod != 0) break;
        for (int i = 0; ix > 0 && i < len; ++i) sum += static_cast<unsigned char>(base[ix - 1 + i]);
        if (first == 0 && (type == 'A' || type == '2')) first = number;
    }
    if (first != 0) rxxxx(name.data(), &zero, &unused, &first, base, &ix, &len, &number, &type, &d, 19, 1, 1);
    const int skip = 1;
    rxxxx(name.data(), &skip, &unused, &zero, base, &ix, &len, &number, &type, &d, 19, 1, 1);
    int ildstr = 0;
    oclos(name.data(), &ildstr, &d, 19);
    return sum;
}

}  // namespace streamfuzz
