#include <cstdlib>

#include "kxelib/dof/dof.h"
#include "kxelib/mpm/mpm_int.h"

DOF_HANDLE* mpm__Table = nullptr;
std::int32_t mpm__Index[kMpmIndexEntries] = {};

namespace {

std::int32_t mpm__Be32(const unsigned char* b) {
    return static_cast<std::int32_t>((std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) |
                                     (std::uint32_t{b[2]} << 8) | std::uint32_t{b[3]});
}

}  // namespace

// An entry that cannot be read, or that is empty, leaves the compiled-in text; so does a length
// no message could print, which only a damaged table holds.
char* mpm__TableText(int module, long index, bool* failed) {
    *failed = false;
    if (module < 0 || module >= kMpmIndexEntries) return nullptr;
    const std::int64_t entry_at = std::int64_t{mpm__Index[module]} + 8 * std::int64_t{index};
    if (mpm__Index[module] < 0 || entry_at > INT32_MAX) return nullptr;
    unsigned char entry[8];
    if (dof_ReadWrite(0, mpm__Table, 8, static_cast<std::int32_t>(entry_at), entry) != 0) {
        return nullptr;
    }
    const std::int32_t position = mpm__Be32(entry);
    const std::int32_t length = mpm__Be32(entry + 4);
    if (length < 1 || length > kMpmBufferSize || position < 0) return nullptr;
    auto* text = static_cast<char*>(std::malloc(static_cast<std::size_t>(length) + 1));
    if (text == nullptr) return nullptr;
    if (dof_ReadWrite(0, mpm__Table, length, position, text) != 0) {
        std::free(text);
        *failed = true;
        mpm__NoMemory();
        return nullptr;
    }
    text[length] = '\0';
    return text;
}
