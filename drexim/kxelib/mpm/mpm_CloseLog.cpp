#include <cstdio>

#include "kxelib/mpm/mpm_int.h"

// A failed close has released the stream all the same, so it is never written again. A log
// that lost lines (a full disk) says so on the console, where the run's messages no longer go.
KXX_CODE mpm_CloseLog() {
    if (!mpm__Stream) return 0;
    std::FILE* log = mpm__Stream;
    mpm__Stream = nullptr;
    const bool lost = std::ferror(log) != 0;
    const bool closed = std::fclose(log) == 0;
    if (lost || !closed) {
        std::fprintf(stderr, "Warning: the log %s is incomplete: not every line could be written.\n",
                     mpm__LogName.c_str());
    }
    if (!closed) return mpm__SetError(0, MPM_CLOSEERROR, MPM_ERROR);
    return 0;
}
