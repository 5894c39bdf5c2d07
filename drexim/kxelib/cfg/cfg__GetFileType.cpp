#include <cstdio>

#include "host/files.h"
#include "kxelib/cfg/cfg_int.h"

namespace {

// Bytes beyond ASCII are letters of the text's own encoding (a comment in French or German),
// never a line break.
bool cfg__Printable(unsigned char c) {
    return (c >= 0x20 && c != 0x7F) || c == '\t';
}

}  // namespace

// The line terminator from the first 160 bytes: the first character that is neither printable
// nor a tab, lengthened by the following such characters up to a repeat of the first one.
KXX_CODE cfg__GetFileType(int /*options*/, const char* name, int* type) {
    *type = 0;
    if (name == nullptr || *name == '\0') return cfg__OutputError(0, CFG_INVALID_NAME);
    // Only a regular file: a pipe or a device put in place of the one just read would block.
    const int fd = host::open_regular_file(name, nullptr);
    std::FILE* file = fd < 0 ? nullptr : ::fdopen(fd, "rb");
    if (file == nullptr) {
        if (fd >= 0) ::close(fd);
        return cfg__OutputError(0, CFG_OPEN_ERROR, name);
    }
    unsigned char probe[kCfgProbe];
    const std::size_t n = std::fread(probe, 1, sizeof probe, file);
    const bool failed = std::ferror(file) != 0;
    if (std::fclose(file) != 0) cfg__OutputError(0, CFG_CLOSE_ERROR, name);
    if (failed) return cfg__OutputError(0, CFG_READ_ERROR, name);
    std::size_t i = 0;
    while (i < n && cfg__Printable(probe[i])) ++i;
    // Lines too long to show a break in the probe: a line feed.
    if (i == n) {
        cfg__Eol = '\n';
        cfg__EolLength = 1;
        return 0;
    }
    cfg__Eol = static_cast<char>(probe[i]);
    cfg__EolLength = 1;
    // One line break occupies one or two characters.
    for (++i; i < n && cfg__EolLength < 2 && !cfg__Printable(probe[i]) &&
              probe[i] != static_cast<unsigned char>(cfg__Eol);
         ++i) {
        ++cfg__EolLength;
    }
    return 0;
}
