#include <cerrno>
#include <cstdio>

#include "kxelib/ugn/ugn.h"

// Only a missing file counts as absent: one that exists but cannot be read is there.
int ugn_FileExist(int /*options*/, const char* name) {
    if (!name) return 0;
    errno = 0;
    if (std::FILE* file = std::fopen(name, "r")) {
        std::fclose(file);
        return 1;
    }
    return errno == ENOENT ? 0 : 1;
}
