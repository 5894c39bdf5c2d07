#pragma once
// The site's exit that names the table where the layer keeps what it knows of each long field:
// the system's LF_INFO. Long fields cannot be written until a test names it.
#include <cstring>

#include "host/binder/binder.h"
#include "pdsqlcor/tests/layer_tap.h"

namespace pdtest {

inline int site_table(const char*, const char*, const int*, char* owner, char* table, qdb::Dbca*, std::size_t,
                      std::size_t) {
    std::memcpy(owner, "QLMSYS  ", 8);
    std::memcpy(table, "LF_INFO           ", 18);
    return 0;
}
inline void name_site_table() {
    using Psym = int(const char*, const char*, const char*, std::size_t, std::size_t, std::size_t);
    static auto* dbpsym = reinterpret_cast<Psym*>(real("dbpsym"));
    host::binder::register_routine("HMQ01L", "SITEQI", reinterpret_cast<void*>(&site_table));
    dbpsym("ORQILF            ", "HMQ01L  ", "SITEQI  ", 18, 8, 8);
}

}  // namespace pdtest
