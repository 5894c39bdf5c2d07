#pragma once
// The module's own routines that are not entries of it, found in the loaded module.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "host/binder/binder.h"

namespace pdstest {

template <class F>
F* routine(const char* symbol) {
    int ier = 0;
    const host::binder::Module* m = host::binder::load("PDSTREAM", &ier);
    F* f = m ? reinterpret_cast<F*>(dlsym(m->handle, symbol)) : nullptr;
    if (!f) ADD_FAILURE() << symbol << " not in the module";
    return f;
}

}  // namespace pdstest
