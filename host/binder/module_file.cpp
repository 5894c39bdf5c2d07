/*
 * Checks an open module file before the loader maps it, and gives the name to load it by. The
 * check goes from the ELF header to the program and section header tables, then to each segment's
 * extent, comparing them with the file size. The first failed test sets the reason and ends the
 * check.
 */
#include "host/binder/module_file.h"

#include <elf.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace host::binder {

namespace {

// Reads exactly n bytes or fails: pread may give fewer at a time, and 0 means the file ended
// first. The descriptor's own position does not move.
bool read_at(int fd, void* to, std::size_t n, std::uint64_t off) {
    auto* p = static_cast<char*>(to);
    while (n > 0) {
        const ssize_t got = ::pread(fd, p, n, static_cast<off_t>(off));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        p += got;
        n -= static_cast<std::size_t>(got);
        off += static_cast<std::uint64_t>(got);
    }
    return true;
}

// n records of `size` bytes from `off` lie inside a file of `file` bytes (no product overflows:
// both counts come from 16-bit fields or are checked against the file first).
bool inside(std::uint64_t off, std::uint64_t n, std::uint64_t size, std::uint64_t file) {
    // With 56-byte records and a file of 1000 bytes, n may be at most 17; from offset 900, two of
    // them need 112 bytes where 100 are left.
    if (size != 0 && n > file / size) return false;
    // off is tested first, as file - off would wrap around for a larger one.
    return off <= file && n * size <= file - off;
}

constexpr unsigned char kClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char kData = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;

}  // namespace

bool check_module_file(int fd, std::string* why) {
    auto fail = [&](const char* text) {
        *why = text;
        return false;
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail("cannot be examined");
    const auto file = static_cast<std::uint64_t>(st.st_size);

    ElfW(Ehdr) eh{};
    if (file < sizeof eh || !read_at(fd, &eh, sizeof eh, 0)) return fail("not an ELF object (file too short)");
    if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0) return fail("not an ELF object");
    if (eh.e_ident[EI_CLASS] != kClass || eh.e_ident[EI_DATA] != kData)
        return fail("ELF object of another class or byte order");
    if (eh.e_type != ET_DYN) return fail("not a shared object");
    if (eh.e_phentsize != sizeof(ElfW(Phdr)) || eh.e_phnum == 0) return fail("damaged program headers");
    if (!inside(eh.e_phoff, eh.e_phnum, sizeof(ElfW(Phdr)), file))
        return fail("truncated: program headers beyond the end of the file");

    if (eh.e_shoff != 0) {
        if (eh.e_shentsize != sizeof(ElfW(Shdr))) return fail("damaged section headers");
        std::uint64_t count = eh.e_shnum;
        if (count == 0) {  // more sections than the field holds: the count is in section 0
            ElfW(Shdr) first{};
            if (!inside(eh.e_shoff, 1, sizeof first, file) || !read_at(fd, &first, sizeof first, eh.e_shoff))
                return fail("truncated: section headers beyond the end of the file");
            count = first.sh_size;
        }
        if (!inside(eh.e_shoff, count, sizeof(ElfW(Shdr)), file))
            return fail("truncated: section headers beyond the end of the file");
    }

    std::vector<ElfW(Phdr)> ph(eh.e_phnum);
    if (!read_at(fd, ph.data(), ph.size() * sizeof(ElfW(Phdr)), eh.e_phoff))
        return fail("program headers cannot be read");
    // Touching a mapped page that lies wholly beyond the end of the file raises SIGBUS, so a
    // cut-off segment is refused here with a reason instead.
    for (const ElfW(Phdr)& p : ph)
        if (!inside(p.p_offset, p.p_filesz, 1, file))
            return fail("truncated: a segment ends beyond the end of the file");
    return true;
}

// For 7 this is /proc/self/fd/7, which opens the file behind the descriptor even when its old path
// names another.
std::string descriptor_path(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

}  // namespace host::binder
