// Plain file copies that replace their target only when complete.
#include "pipspc/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace pipspc {
namespace {

// A temporary beside the target, created as a plain write would create the target (0666 less the umask).
int new_temporary(const std::string& path, std::string* name) {
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = path + "." + std::to_string(::getpid()) + "." + std::to_string(++serial);
        const int fd = ::open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

bool copy_file(const std::string& from, const std::string& to) {
    if (from.empty() || to.empty() || from.find('\0') != std::string::npos || to.find('\0') != std::string::npos)
        return false;
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    // The copy takes the permissions of the target it replaces, else those of a plain write.
    std::string temporary;
    const int out = new_temporary(to, &temporary);
    if (out < 0) {
        ::close(in);
        return false;
    }
    struct stat existing {};
    if (::stat(to.c_str(), &existing) == 0) ::fchmod(out, existing.st_mode & 07777);
    bool ok = true;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer.data() + done, std::size_t(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok) break;
    }
    ::close(in);
    if (::close(out) != 0) ok = false;
    if (ok && ::rename(temporary.c_str(), to.c_str()) == 0) return true;
    ::unlink(temporary.c_str());
    return false;
}

}  // namespace pipspc
