#include <cstdio>

#include "kxelib/mpm/mpm_int.h"

// A failed close has released the stream all the same, so it is never written again.
KXX_CODE mpm_CloseLog() {
    if (!mpm__Stream) return 0;
    std::FILE* log = mpm__Stream;
    mpm__Stream = nullptr;
    if (std::fclose(log) != 0) return mpm__SetError(0, MPM_CLOSEERROR, MPM_ERROR);
    return 0;
}
