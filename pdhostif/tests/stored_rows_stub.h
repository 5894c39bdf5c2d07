#pragma once
// The row read of the stream toolkit as the host-interface tests put it in place: it fills an
// area from the caller's base with the rows set here. One stand-in for the whole test program,
// since the first one registered stays bound for the rest of the run; with real_rows set it hands
// the call to the stream toolkit's own routine, which reads the database.
#include <dlfcn.h>

#include <cstring>
#include <vector>

#include "host/binder/binder.h"
#include "host/dmhost/data_areas.h"
#include "host/lists/lists.h"

namespace pdhostif_test {

inline std::vector<host::dmareas::Row>& stored_rows() {
    static std::vector<host::dmareas::Row> rows;
    return rows;
}
inline int rows_read = 0;
inline bool real_rows = false;
inline int read_rows(const void* base, const char* coid, const char* compid, const char* table, int* handle,
                     int* start, int* length, void* pair, int* ier, std::size_t coid_len, std::size_t compid_len,
                     std::size_t table_len) {
    ++rows_read;
    if (real_rows) {
        using Read = int(const void*, const char*, const char*, const char*, int*, int*, int*, void*, int*,
                         std::size_t, std::size_t, std::size_t);
        const host::binder::Module* m = host::binder::load("PDSTREAM", ier);
        auto* read = m ? reinterpret_cast<Read*>(dlsym(m->handle, "dmbrda")) : nullptr;
        if (!read) return *ier = 16263, 1;
        return read(base, coid, compid, table, handle, start, length, pair, ier, coid_len, compid_len, table_len);
    }
    const std::vector<unsigned char> area = host::dmareas::area_of(stored_rows(), "DB");
    const int kind = 0, n = int(area.size());
    *handle = 0;
    if (stored_rows().empty()) return *ier = 16263, 1;
    if (altes(base, &kind, &n, start, handle, ier)) return 1;
    std::memcpy(host::table_at(base, *start, 1), area.data(), area.size());
    *length = n;
    return *ier = 0, 0;
}

}  // namespace pdhostif_test
