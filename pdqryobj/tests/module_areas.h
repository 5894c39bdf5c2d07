#pragma once
// The module's own areas, as the loaded module holds them: the tests read what a routine left
// there.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "host/binder/binder.h"
#include "pdqryobj/descriptor_areas.h"
#include "pdsqlcor/areas.h"

namespace pdqrytest {

inline void* module_symbol(const char* name) {
    int ier = 0;
    const host::binder::Module* m = host::binder::load("PDQRYOBJ", &ier);
    void* s = m ? dlsym(m->handle, name) : nullptr;
    if (!s) ADD_FAILURE() << "no " << name << " in PDQRYOBJ";
    return s;
}

inline pdqry::DescriptorAreas& descriptor_areas() {
    static auto areas = reinterpret_cast<pdqry::DescriptorAreas& (*)()>(module_symbol("_ZN5pdqry16descriptor_areasEv"));
    return areas();
}
inline const qdb::Sqlda* column_area() { return reinterpret_cast<const qdb::Sqlda*>(descriptor_areas().dmcfda); }
inline const qdb::Sqlda* table_area() { return reinterpret_cast<const qdb::Sqlda*>(descriptor_areas().dmcda3); }
inline const qdb::Sqlda* fetch_area() { return reinterpret_cast<const qdb::Sqlda*>(descriptor_areas().dmcefb); }

// The module's copy of the data-management areas.
inline pdsql::Areas& areas() {
    static auto a = reinterpret_cast<pdsql::Areas& (*)()>(module_symbol("_ZN5pdsql5areasEv"));
    return a();
}

}  // namespace pdqrytest
