#pragma once
// Descriptor areas, labels and statement buffers of the routines that read through a cursor.
#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

#include "host/arena/arena.h"
#include "pdqryobj/bindings.h"
#include "pdsqlcor/areas.h"

namespace pdqry {

// The head of a descriptor area of that many entries, in_use of them filled.
inline qdb::Sqlda& head(void* area, int entries, int in_use) {
    qdb::Sqlda* d = pdsql::sqlda(static_cast<unsigned char*>(area));
    std::memcpy(d->sqldaid, "SQLDA   ", 8);
    d->sqldabc = std::int32_t(qdb::sqlda_size(std::size_t(entries)));
    d->sqln = std::int16_t(entries);
    d->sqld = std::int16_t(in_use);
    return *d;
}

// One entry over data in host storage, its null indicator the word given.
inline void entry(qdb::SqlVar& v, int type, int len, void* data, void* indicator, std::string_view name = {}) {
    v.sqltype = std::int16_t(type);
    v.sqllen = std::int16_t(len);
    v.sqldata = host::a32(data);
    v.sqlind = host::a32(indicator);
    const std::size_t n = std::min(name.size(), sizeof v.name);
    v.namelen = std::int16_t(n);
    std::memset(v.name, ' ', sizeof v.name);
    // An entry without a name has no text to copy (and may have no data pointer).
    if (n > 0) std::memcpy(v.name, name.data(), n);
}

inline int label(std::string_view name, void* area, int length, pdsql::ErrorPair& p) {
    return dmlabw("DESCRIPTOR", name.data(), area, &length, &p, 10, name.size(), std::size_t(length));
}
inline void drop(std::string_view name, pdsql::ErrorPair& p) { dmlabd(name.data(), &p, name.size()); }

inline int run(std::string_view s, pdsql::ErrorPair& p) { return dmexec(s.data(), &p, s.size()); }

// A statement buffer: texts at their 1-based positions, blanks elsewhere.
class Buffer {
public:
    Buffer(char* at, std::size_t n) : b_(at), n_(n) { std::memset(b_, ' ', n_); }
    Buffer& put(std::size_t pos, std::string_view s) {
        std::memcpy(b_ + pos - 1, s.data(), std::min(s.size(), n_ - (pos - 1)));
        return *this;
    }
    int run(pdsql::ErrorPair& p) const { return dmexec(b_, &p, n_); }

private:
    char* b_;
    std::size_t n_;
};

}  // namespace pdqry
