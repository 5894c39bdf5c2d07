// The operating-system layer of the record files: paths from the directory keys, binary framing
// (length, data, length, big-endian) and text lines, stepping back, standard input.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/streams/areas.h"
#include "qdbfront/streams/streams.h"

namespace {

using namespace qdb::streams;

constexpr int kEof = 610;
constexpr int kShort = -100;

// A file opened anew is written under a temporary name and takes its own name at the close, so
// that an earlier file of that name stays whole until the new one is.
struct Pending {
    std::string temp;
    std::string target;
    int damage = 0;  // errno of a failed write: the new file is dropped at the close
};
std::map<int, Pending>& pending() {
    static std::map<int, Pending> p;
    return p;
}

// Moves the areas past k bytes done; gives the areas left.
int advance(struct iovec*& v, int n, std::size_t k) {
    while (n > 0 && k >= v->iov_len) {
        k -= v->iov_len;
        ++v;
        --n;
    }
    if (n > 0) {
        v->iov_base = static_cast<char*>(v->iov_base) + k;
        v->iov_len -= k;
    }
    return n;
}

bool full_write(int fd, const struct iovec* v, int n) {
    struct iovec iov[3];
    std::memcpy(iov, v, sizeof(struct iovec) * static_cast<std::size_t>(n));
    struct iovec* p = iov;
    while (n > 0) {
        const ssize_t w = ::writev(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w < 0) return false;
        if (w == 0) {
            errno = ENOSPC;
            return false;
        }
        n = advance(p, n, static_cast<std::size_t>(w));
    }
    return true;
}

bool pread_be32(int fd, off_t at, std::int32_t* v) {
    unsigned char b[4];
    if (at < 0 || ::pread(fd, b, 4, at) != 4) return false;
    *v = static_cast<std::int32_t>(host::load_be32(b));
    return true;
}

void missing_file_lines(const std::string& path) {
    const std::string stars = " " + std::string(60, '*');
    qdb::write_unit(6, stars);
    qdb::write_unit(6, " ** ccopen ** 123456789 123456789 123456789 123456789 1234 **");
    qdb::write_unit(6, " ** fullname>>" + path + "<<");
    qdb::write_unit(6, stars);
}

// A descriptor that is never 0, 1 or 2, so that 0 keeps meaning "no file".
int keep_high(int fd) {
    if (fd < 0 || fd > 2) return fd;
    const int h = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    const int e = errno;
    ::close(fd);
    errno = e;
    return h;
}

void mark_damaged(int fd, int code) {
    const auto it = pending().find(fd);
    if (it != pending().end() && it->second.damage == 0) it->second.damage = code;
}

// Each open file has a buffer, so that a record costs no system call of its own: records written
// gather in it and reach the file in large pieces, records read come out of one large read. The
// file's own position is that of the buffer's far edge; whatever works on the file itself (a step
// back past the buffer, a seek, a cut, the close, the opening of any file) settles it first.
constexpr std::size_t kBufferSize = 1 << 16;

struct Buffer {
    std::vector<char> bytes;
    std::size_t pos = 0;   // reading: the next byte to give
    std::size_t fill = 0;  // bytes held: read ahead, or waiting to be written
    bool writing = false;
    bool direct = false;   // not a plain file (a device, a pipe): every write goes at once
    int lost = 0;          // why records once held could not be written: the close fails with it
};
std::vector<Buffer>& buffers() {
    static std::vector<Buffer> b;
    return b;
}
Buffer& buffer_of(int fd) {
    auto& b = buffers();
    if (static_cast<std::size_t>(fd) >= b.size()) b.resize(static_cast<std::size_t>(fd) + 1);
    Buffer& f = b[static_cast<std::size_t>(fd)];
    if (f.bytes.empty()) f.bytes.resize(kBufferSize);
    return f;
}

// Writes what waits in the buffer; false (errno set) when the file did not take it all, and a
// file written anew is then dropped at its close.
bool flush_writes(int fd, Buffer& b) {
    if (!b.writing) return true;
    const std::size_t n = b.fill;
    b.fill = 0;
    b.writing = false;
    if (n == 0) return true;
    struct iovec v[1] = {{b.bytes.data(), n}};
    if (full_write(fd, v, 1)) return true;
    const int e = errno ? errno : EIO;
    b.lost = e;
    mark_damaged(fd, e);
    errno = e;
    return false;
}

// Brings the file's position to where the caller stands, with nothing held: what waits is
// written, what was read ahead is given back.
bool settle(int fd) {
    auto& all = buffers();
    if (fd < 0 || static_cast<std::size_t>(fd) >= all.size()) return true;
    Buffer& b = all[static_cast<std::size_t>(fd)];
    if (b.writing) return flush_writes(fd, b);
    const std::size_t ahead = b.fill - b.pos;
    b.pos = b.fill = 0;
    return ahead == 0 || ::lseek(fd, -static_cast<off_t>(ahead), SEEK_CUR) >= 0;
}

// Writes the areas after what the buffer holds.
bool put(int fd, const struct iovec* v, int n) {
    Buffer& b = buffer_of(fd);
    if (b.direct) return full_write(fd, v, n);
    if (!b.writing) {
        if (!settle(fd)) return false;
        b.writing = true;
    }
    std::size_t total = 0;
    for (int i = 0; i < n; ++i) total += v[i].iov_len;
    if (b.fill + total > b.bytes.size()) {
        if (!flush_writes(fd, b)) return false;
        b.writing = true;
    }
    if (total > b.bytes.size()) return full_write(fd, v, n);  // too big to gather: at once
    for (int i = 0; i < n; ++i) {
        std::memcpy(b.bytes.data() + b.fill, v[i].iov_base, v[i].iov_len);
        b.fill += v[i].iov_len;
    }
    return true;
}

void flush_all();

// Up to n bytes from the file through its buffer; gives the bytes taken (fewer at the end of the
// file), or -1 with errno.
ssize_t take(int fd, void* out, std::size_t n) {
    Buffer& b = buffer_of(fd);
    if (b.writing && !flush_writes(fd, b)) return -1;
    char* o = static_cast<char*>(out);
    std::size_t done = 0;
    while (done < n) {
        if (b.pos == b.fill) {
            b.pos = b.fill = 0;
            // A piece larger than the buffer goes straight to its place.
            const bool direct = n - done >= b.bytes.size();
            char* to = direct ? o + done : b.bytes.data();
            const std::size_t want = direct ? n - done : b.bytes.size();
            // Records written through another stream of the same file are read too.
            flush_all();
            ssize_t r;
            do r = ::read(fd, to, want);
            while (r < 0 && errno == EINTR);
            if (r < 0) return -1;
            if (r == 0) break;
            if (direct) {
                done += static_cast<std::size_t>(r);
                continue;
            }
            b.fill = static_cast<std::size_t>(r);
        }
        const std::size_t k = std::min(n - done, b.fill - b.pos);
        std::memcpy(o + done, b.bytes.data() + b.pos, k);
        b.pos += k;
        done += k;
    }
    return static_cast<ssize_t>(done);
}

// The next byte through the buffer: 1, 0 at the end of the file, -1 with errno.
int take_char(int fd, char* c) {
    Buffer& b = buffer_of(fd);
    if (!b.writing && b.pos < b.fill) {
        *c = b.bytes[b.pos++];
        return 1;
    }
    return static_cast<int>(take(fd, c, 1));
}

// Forgets a descriptor's buffer, keeping no memory for it.
void drop_buffer(int fd) {
    auto& all = buffers();
    if (fd >= 0 && static_cast<std::size_t>(fd) < all.size()) all[static_cast<std::size_t>(fd)] = Buffer{};
}

// Every write still in a buffer reaches its file: a file opened now sees all that was written.
void flush_all() {
    auto& all = buffers();
    for (std::size_t fd = 0; fd < all.size(); ++fd)
        if (all[fd].writing) flush_writes(static_cast<int>(fd), all[fd]);
}

}  // namespace

namespace qdb::streams {
// A file being written anew that will not be complete: its close drops it.
void drop_at_close(int fd) { mark_damaged(fd, ECANCELED); }
}  // namespace qdb::streams

extern "C" {

int ccopen(const char* name, int* fd, const char* type, int* code, size_t name_len, size_t type_len) {
    *code = 0;
    std::string_view n(name, name_len < 18 ? name_len : 18);
    if (const auto b = n.find(' '); b != std::string_view::npos) n = n.substr(0, b);
    const std::string_view t(type, type_len);
    auto at = [&](std::size_t i) { return i < t.size() ? t[i] : ' '; };
    const char* key = at(0) == 'D' ? "D_STREAM" : at(0) == 'P' ? "SYSDTL  " : "C_STREAM";
    const std::string dir = stream_directory(key);
    // A name is one file of the directory: none leads out of it.
    if (dir.empty() || n.empty() || n.find('/') != std::string_view::npos) {
        *code = ENOENT;
        return 0;
    }
    const std::string path = dir + "/" + std::string(n);
    flush_all();
    const bool write = at(2) == 'W';
    const bool keep = write && at(3) == 'A';
    struct stat st{};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        *code = -1;
        return 0;
    }
    if (!exists && !write) {
        *code = -3;
        missing_file_lines(path);
        return 0;
    }
    int f = -1;
    if (!write) {
        f = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } else if (keep) {
        // A new file takes 0666 through the file-creation mask: the user decides who reads it.
        f = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    } else {
        if (exists && ::access(path.c_str(), W_OK) != 0) {
            *code = errno;
            return 0;
        }
        // A new file of its own: whatever stands at the temporary name (a stale file, a link
        // planted there) goes first and is never written through.
        const std::string temp = path + ".new~";
        ::unlink(temp.c_str());
        f = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (f >= 0 && exists) ::fchmod(f, st.st_mode & 07777);  // the file it replaces keeps its mode
        f = keep_high(f);
        if (f >= 0) pending()[f] = {temp, path};
    }
    f = keep_high(f);
    if (f < 0) {
        *code = errno;
        return 0;
    }
    drop_buffer(f);
    if (::fstat(f, &st) == 0 && !S_ISREG(st.st_mode)) buffer_of(f).direct = true;
    *fd = f;
    return 0;
}

int cwrite(const int* fd, const int* length, const char* data, int* code, size_t) {
    *code = 0;
    if (*length < 0) {
        *code = EINVAL;
        return 0;
    }
    unsigned char l[4];
    host::store_be32(l, static_cast<std::uint32_t>(*length));
    struct iovec v[3] = {{l, 4}, {const_cast<char*>(data), static_cast<std::size_t>(*length)}, {l, 4}};
    if (!put(*fd, v, 3)) *code = errno ? errno : EIO;
    if (*code != 0) mark_damaged(*fd, *code);
    return 0;
}

int cwrite2(const int* fd, const int* length, const char* data, int* code, size_t) {
    *code = 0;
    if (*length < 0) {
        *code = EINVAL;
        return 0;
    }
    char lf = '\n';
    struct iovec v[2] = {{const_cast<char*>(data), static_cast<std::size_t>(*length)}, {&lf, 1}};
    if (!put(*fd, v, 2)) *code = errno ? errno : EIO;
    if (*code != 0) mark_damaged(*fd, *code);
    return 0;
}

int cread(const int* fd, const int* capacity, char* buffer, int* length, int* eof, int* code, size_t) {
    *code = 0;
    *eof = 0;
    *length = 0;
    // A whole record already read ahead, its two lengths agreeing, is taken from the buffer at once.
    if (auto& all = buffers(); *fd >= 0 && static_cast<std::size_t>(*fd) < all.size()) {
        Buffer& b = all[static_cast<std::size_t>(*fd)];
        const std::size_t held = b.fill - b.pos;
        if (!b.writing && held >= 8) {
            const char* p = b.bytes.data() + b.pos;
            const auto len = static_cast<std::int32_t>(host::load_be32(p));
            if (len >= 0 && len <= *capacity && static_cast<std::size_t>(len) + 8 <= held &&
                host::load_be32(p + 4 + len) == host::load_be32(p)) {
                std::memcpy(buffer, p + 4, static_cast<std::size_t>(len));
                b.pos += static_cast<std::size_t>(len) + 8;
                *length = len;
                return 0;
            }
        }
    }
    unsigned char l[4];
    const ssize_t got = take(*fd, l, 4);
    if (got < 0) {
        *code = errno;
        return 0;
    }
    if (got == 0) {
        *eof = kEof;
        return 0;
    }
    const auto len = static_cast<std::int32_t>(host::load_be32(l));
    if (got < 4 || len < 0 || *capacity < 0) {
        *code = kShort;
        return 0;
    }
    unsigned char t[4];
    if (len <= *capacity) {
        if (take(*fd, buffer, static_cast<std::size_t>(len)) != len || take(*fd, t, 4) != 4 ||
            host::load_be32(t) != host::load_be32(l)) {
            *code = kShort;
            return 0;
        }
        *length = len;
        return 0;
    }
    // Longer than the buffer: its first bytes, and the file put after the record.
    if (*capacity > 0 && take(*fd, buffer, static_cast<std::size_t>(*capacity)) != *capacity) {
        *code = kShort;
        return 0;
    }
    if (!settle(*fd)) {
        *code = -errno;
        return 0;
    }
    const off_t end = ::lseek(*fd, static_cast<off_t>(len) - *capacity + 4, SEEK_CUR);
    if (end < 0) {
        *code = -errno;
        return 0;
    }
    struct stat st{};
    std::int32_t trail = 0;
    if (::fstat(*fd, &st) != 0 || end > st.st_size || !pread_be32(*fd, end - 4, &trail) || trail != len) {
        *code = kShort;
        return 0;
    }
    *length = *capacity;
    return 0;
}

int cread2(const int* fd, const int* capacity, char* buffer, int* length, int* eof, int* code, size_t) {
    *code = 0;
    *eof = 0;
    *length = 0;
    if (*capacity <= 0) {
        *code = EINVAL;
        return 0;
    }
    int n = 0, r = 1;
    bool ended = false;  // by its line feed
    char c;
    while (n < *capacity && (r = take_char(*fd, &c)) == 1) {
        if (c == '\n') {
            ended = true;
            break;
        }
        buffer[n++] = c;
    }
    // A line longer than the buffer: the rest of it is passed over.
    if (r == 1 && !ended)
        while ((r = take_char(*fd, &c)) == 1 && c != '\n') {
        }
    if (r < 0) {
        *code = errno;
        return 0;
    }
    if (n == 0 && !ended) {
        *eof = kEof;
        return 0;
    }
    if (n == 0) {
        buffer[0] = ' ';
        n = 1;
    }
    for (int i = 0; i < n && buffer[i] == '\t'; ++i) buffer[i] = ' ';
    *length = n;
    return 0;
}

int next_char(char* c, size_t) {
    Areas& a = areas();
    if (++a.stdin_pos > a.stdin_fill) {
        ssize_t r;
        do r = ::read(0, a.stdin_buf, sizeof a.stdin_buf);
        while (r < 0 && errno == EINTR);
        if (r <= 0) {
            a.stdin_fill = 0;
            a.stdin_pos = 0;
            *c = ' ';
            return r == 0 ? kEof : -errno;
        }
        a.stdin_fill = static_cast<std::int32_t>(r);
        a.stdin_pos = 1;
    }
    *c = static_cast<char>(a.stdin_buf[a.stdin_pos - 1]);
    return *c == '\n' ? 61 : 0;
}

int cread5(const int* capacity, char* buffer, int* length, int* eof, int* code, size_t) {
    *code = 0;
    *eof = 0;
    int n = 0;
    const int cap = *capacity < 0 ? 0 : *capacity;
    bool leading = true;
    for (;;) {
        char c;
        if (n == cap) {
            int r;
            while ((r = next_char(&c, 1)) == 0) {
            }
            if (r < 0 && r != -kEof) *code = r;
            break;
        }
        const int r = next_char(&c, 1);
        if (r == 61 || r == kEof) {
            std::memset(buffer + n, ' ', static_cast<std::size_t>(cap - n));
            if (r == kEof && n == 0) *eof = kEof;
            break;
        }
        if (r < 0) {
            *code = r;
            break;
        }
        if (leading && c == '\t') c = ' ';
        else leading = false;
        buffer[n++] = c;
    }
    *length = n;
    return 0;
}

// A record still in the buffer is stepped back over there.
bool back_in_buffer(Buffer& b) {
    if (b.writing || b.pos < 8) return false;
    const auto len = static_cast<std::int32_t>(host::load_be32(b.bytes.data() + b.pos - 4));
    if (len < 0 || static_cast<std::size_t>(len) + 8 > b.pos ||
        static_cast<std::int32_t>(host::load_be32(b.bytes.data() + b.pos - 8 - len)) != len)
        return false;
    b.pos -= static_cast<std::size_t>(len) + 8;
    return true;
}

// The buffer filled with the bytes before the file's position, so that the records before it are
// stepped back over in the buffer: a reader goes back over a whole run of records at once.
bool hold_before(int fd) {
    const off_t here = fd < 0 ? -1 : ::lseek(fd, 0, SEEK_CUR);
    if (here <= 0) return false;
    Buffer& b = buffer_of(fd);
    const off_t from = here > static_cast<off_t>(b.bytes.size()) ? here - static_cast<off_t>(b.bytes.size()) : 0;
    const std::size_t n = static_cast<std::size_t>(here - from);
    if (::pread(fd, b.bytes.data(), n, from) != static_cast<ssize_t>(n)) return false;
    b.fill = b.pos = n;
    return true;
}

int cback(const int* fd, int* code) {
    *code = 0;
    auto& all = buffers();
    if (*fd >= 0 && static_cast<std::size_t>(*fd) < all.size() && back_in_buffer(all[static_cast<std::size_t>(*fd)]))
        return 0;
    if (!settle(*fd)) {
        *code = kShort;
        return 0;
    }
    if (hold_before(*fd)) {
        if (back_in_buffer(buffer_of(*fd))) return 0;
        settle(*fd);
    }
    const off_t here = ::lseek(*fd, 0, SEEK_CUR);
    std::int32_t len = 0, lead = 0;
    if (here < 8 || !pread_be32(*fd, here - 4, &len) || len < 0 || here - 8 - len < 0 ||
        !pread_be32(*fd, here - 8 - len, &lead) || lead != len ||
        ::lseek(*fd, here - 8 - len, SEEK_SET) < 0)
        *code = kShort;
    return 0;
}

int cback2(const int* fd, int* code) {
    *code = 0;
    if (!settle(*fd)) {
        *code = errno;
        return 0;
    }
    const off_t here = ::lseek(*fd, 0, SEEK_CUR);
    if (here < 0) {
        *code = errno;
        return 0;
    }
    off_t start = 0;
    for (off_t at = here - 2; at >= 0; --at) {
        char c;
        if (::pread(*fd, &c, 1, at) != 1) {
            *code = kShort;
            return 0;
        }
        if (c == '\n') {
            start = at + 1;
            break;
        }
    }
    if (::lseek(*fd, start, SEEK_SET) < 0) *code = errno;
    return 0;
}

int cclose(const int* fd, int* code) {
    *code = 0;
    const int f = *fd;
    if (f <= 2) {
        *code = EBADF;
        return 0;
    }
    auto& p = pending();
    const auto it = p.find(f);
    // What the buffer still holds is part of the file: a file that cannot take it is not complete.
    // What was read ahead is simply dropped.
    auto& all = buffers();
    if (static_cast<std::size_t>(f) < all.size() && !flush_writes(f, all[static_cast<std::size_t>(f)]))
        *code = errno ? errno : EIO;
    // A write that failed with nobody to tell (another file was being opened) is told now.
    if (*code == 0 && static_cast<std::size_t>(f) < all.size()) *code = all[static_cast<std::size_t>(f)].lost;
    drop_buffer(f);
    if (::close(f) != 0 && *code == 0) *code = errno;
    if (it != p.end()) {
        if (*code == 0 && it->second.damage != 0) *code = it->second.damage;
        if (*code == 0 && ::rename(it->second.temp.c_str(), it->second.target.c_str()) != 0) *code = errno;
        if (*code != 0) ::unlink(it->second.temp.c_str());
        p.erase(it);
    }
    return 0;
}

}  // extern "C"

namespace qdb::streams {

// The position the caller stands at: the file's own, moved by what the buffer holds.
std::int64_t tell(int fd) {
    const off_t here = ::lseek(fd, 0, SEEK_CUR);
    auto& all = buffers();
    if (here < 0 || fd < 0 || static_cast<std::size_t>(fd) >= all.size()) return here;
    const Buffer& b = all[static_cast<std::size_t>(fd)];
    return b.writing ? here + static_cast<off_t>(b.fill) : here - static_cast<off_t>(b.fill - b.pos);
}
bool seek(int fd, std::int64_t at) { return settle(fd) && ::lseek(fd, at, SEEK_SET) == at; }

// Cuts the file of a descriptor at its current position (the end of a stream rolled back).
bool cut_here(int fd) {
    if (!settle(fd)) return false;
    const off_t here = ::lseek(fd, 0, SEEK_CUR);
    return here >= 0 && ::ftruncate(fd, here) == 0;
}

}  // namespace qdb::streams
