#pragma once
// A home directory of the test's own for the commit diagnostic log, and no site declaration of
// the consistency check left behind.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/decl/variables.h"

namespace qdbtest {

class TempHome {
public:
    void enter(const std::filesystem::path& dir) {
        std::filesystem::create_directories(dir);
        const char* h = std::getenv("HOME");
        saved_ = h ? h : "";
        entered_ = true;
        ::setenv("HOME", dir.c_str(), 1);
    }
    void leave() {
        if (!entered_) return;
        entered_ = false;
        ::setenv("HOME", saved_.c_str(), 1);
        int e = 0;
        dclvde("VLKQLMA", "HOLVERN", &e, 7, 7);
    }

private:
    std::string saved_;
    bool entered_ = false;
};

}  // namespace qdbtest
