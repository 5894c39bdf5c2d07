#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "kxelib/mpm/mpm_int.h"

namespace {
// The log's folder may be shared: a link planted under the log's name, or a file of another
// user, is refused. Runs on files of one name share a log: each run goes on at its end, so an
// export's log is not lost to the import of its file that follows.
std::FILE* OpenOwnFile(const char* name) {
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* log = ::fdopen(fd, "a");
    if (!log) ::close(fd);
    return log;
}
}  // namespace

KXX_CODE mpm_OpenLog(int /*options*/, const char* name) {
    std::FILE* log = name ? OpenOwnFile(name) : nullptr;
    if (!log) return mpm__SetError(0, MPM_OPENERROR, MPM_ERROR, name ? name : "");
    std::setvbuf(log, nullptr, _IONBF, 0);
    if (mpm__Stream) mpm_CloseLog();  // a second log replaces the first
    mpm__Stream = log;
    mpm__LogName = name;
    return 0;
}
