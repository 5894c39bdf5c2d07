#include <unistd.h>

#include <sys/stat.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "kxelib/ugn/ugn_int.h"

namespace {

// A name that no file has yet, in the system's temporary directory.
char* ugn__SystemTempName() {
    const char* dir = std::getenv("TMPDIR");
    if (!dir || !*dir || std::strlen(dir) > 1000) dir = P_tmpdir;
    std::random_device seed;
    std::mt19937 draw(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[kUgnNameBuffer];
        std::snprintf(name, sizeof name, "%s%st%4.4x%08x", dir,
                      dir[std::strlen(dir) - 1] == '/' ? "" : "/", ugn_GetPID(),
                      static_cast<unsigned>(draw()));
        struct stat info {};
        if (lstat(name, &info) != 0 && errno == ENOENT) return ugn__Remember(name);
    }
    return nullptr;
}

}  // namespace

const char* ugn_TempFile() {
    const char* dir = nullptr;
    ugn_GetEnv(0, "KXELIB_TMP", &dir);
    // An empty directory would put the files at the root, and one too long for the buffer
    // would be cut to another directory: both take the system's directory instead.
    const std::size_t length = dir ? strnlen(dir, kUgnMaxDirectory + 1) : 0;
    if (length == 0 || length > kUgnMaxDirectory) return ugn__SystemTempName();

    const bool slash = length > 0 && dir[length - 1] == '/';
    std::snprintf(ugn__TempName, sizeof ugn__TempName, "%.*s%st%4.4x%03x.%03x",
                  static_cast<int>(length), dir, slash ? "" : "/", ugn_GetPID(),
                  static_cast<unsigned>(ugn__TempCount & 0xFF),
                  static_cast<unsigned>(ugn__TempCount >> 8));
    ++ugn__TempCount;
    ugn__Remember(ugn__TempName);
    return ugn__TempName;
}
