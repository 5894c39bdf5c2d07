#include <cstdio>

#include "kxelib/mpm/mpm_int.h"

KXX_CODE mpm_OpenLog(int /*options*/, const char* name) {
    std::FILE* log = name ? std::fopen(name, "w") : nullptr;
    if (!log) return mpm__SetError(0, MPM_OPENERROR, MPM_ERROR, name ? name : "");
    std::setvbuf(log, nullptr, _IONBF, 0);
    if (mpm__Stream) mpm_CloseLog();  // a second log replaces the first
    mpm__Stream = log;
    return 0;
}
