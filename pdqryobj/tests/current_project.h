#pragma once
// A current project of the property memory, as a test makes one, with the property session open.
#include <gtest/gtest.h>

#include <string>

#include "host/binder/binder.h"
#include "host/propmem/propmem.h"
#include "pdqryobj/tests/object_write_request.h"

namespace objtest {

inline const host::Bound<int(int*, int*)> gpisas{"PDHOSTIF", "GPISAS"};

// A current project whose property type for the environment is type; the property session is
// opened the first time (session is set then, for the test to close it with gpisas).
inline void make_project_current(const std::string& env, int type, bool* session) {
    namespace pm = host::propmem;
    pm::Project p;
    p.code = "PA000001";
    p.environment_types[env] = type;
    pm::state().projects["PROJ_A"] = p;
    char code[8];
    int loaded = 0, ier = 0;
    const std::string name = pad("PROJ_A", 80);
    ASSERT_EQ(pmmwev(name.data(), code, &loaded, &ier, 80, 8), 0);
    if (!*session) {
        int open = 1;
        ASSERT_EQ(gpisas(&open, &ier), 0) << ier;
        *session = true;
    }
}

}  // namespace objtest
