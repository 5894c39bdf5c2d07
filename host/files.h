#pragma once
// Reading a file that a setting or a command names (declarations, mapping tables, model files,
// descriptions, batch requests). Only a regular file is read, and no more of it than its size when
// opened: a device, a pipe or a folder given in its place would otherwise be read without end or
// taken as an empty file. Header only, so that the exchange library, which does not link the
// host, reads its tables the same way.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

namespace host {

// No file read here is larger: a sparse file claims any size without holding it.
inline constexpr std::size_t kMaxReadBytes = std::size_t{1} << 30;

// A descriptor open for reading on a regular file of at most `limit` bytes; -1, saying why in
// `why`, for anything else. Its size is in `size`.
inline int open_regular_file(const char* path, std::string* why, std::size_t* size = nullptr,
                             std::size_t limit = kMaxReadBytes) {
    const auto fail = [&](const char* reason) {
        if (why) *why = reason;
        return -1;
    };
    if (path == nullptr || *path == '\0') return fail("no file named");
    // Not blocking: opening a pipe would wait for a writer before its kind could be told.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return fail(std::strerror(errno));
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file");
    }
    if (static_cast<std::uintmax_t>(st.st_size) > limit) {
        ::close(fd);
        return fail("larger than a file read here may be");
    }
    if (size) *size = static_cast<std::size_t>(st.st_size);
    return fd;
}

// The whole of a regular file of at most `limit` bytes into `out`; false, saying why in `why`,
// for anything else.
inline bool read_regular_file(const char* path, std::string& out, std::string* why = nullptr,
                              std::size_t limit = kMaxReadBytes) {
    const auto fail = [&](const char* reason) {
        if (why) *why = reason;
        out.clear();
        return false;
    };
    std::size_t size = 0;
    const int fd = open_regular_file(path, why, &size, limit);
    if (fd < 0) {
        out.clear();
        return false;
    }
    try {
        out.assign(size, '\0');
    } catch (...) {
        ::close(fd);  // the caller sees the failure, not a descriptor left open
        throw;
    }
    std::size_t got = 0;
    while (got < out.size()) {
        const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int e = errno;
            ::close(fd);
            return fail(std::strerror(e));
        }
        if (n == 0) break;  // cut short while read
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    out.resize(got);
    return true;
}

}  // namespace host
