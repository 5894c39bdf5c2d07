#include <fcntl.h>
#include <unistd.h>

#include "dxf/odio.h"

std::FILE* odior_fopen(const char* name) {
    // Opened without waiting, so that a pipe without a writer cannot hold the caller; the
    // stream itself then reads as usual.
    const int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    const int flags = ::fcntl(fd, F_GETFL);
    std::FILE* f = flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0 ? nullptr
                                                                             : ::fdopen(fd, "rb");
    if (!f) {
        ::close(fd);
        return nullptr;
    }
    std::setvbuf(f, nullptr, _IOFBF, odio::kStreamBuffer);
    return f;
}
