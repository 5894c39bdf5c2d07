// Message modes kept beside the named message family.
#include "host/errors/modes.h"

#include "host/callconv.h"
#include "host/errors/members.h"
#include "host/journal/journal.h"

namespace {
// Identifiers 1 to 5 with distinctive values, so that a restore that skips a word shows.
std::array<host::MessageMode, 5>& current_modes() noexcept {
    // One table serves the whole process. The reference handed out here lets gueini and
    // set_message_modes change the rows that the next guemod reads.
    static std::array<host::MessageMode, 5> modes{{{1, 11, 12, 13, 14},
                                                   {2, 21, 22, 23, 24},
                                                   {3, 31, 32, 33, 34},
                                                   {4, 41, 42, 43, 44},
                                                   {5, 51, 52, 53, 54}}};
    return modes;
}
}  // namespace

namespace host {
// The result is a copy, so later gueini calls leave it as it was.
std::array<MessageMode, 5> message_modes() noexcept { return current_modes(); }
void set_message_modes(const std::array<MessageMode, 5>& modes) noexcept { current_modes() = modes; }
}  // namespace host

extern "C" {

int guemod(char* family, int* ids, int* values1, int* values2, int* values3, int* values4,
           std::size_t family_len) {
    if (host::journal::enter("GUEMOD")) return host::kFailed;
    host::CharOut(family, family_len).assign(host::message_member());
    int* arrays[5] = {ids, values1, values2, values3, values4};
    // Turns rows into columns: row i is a mode, k its word. The first value of mode 2, 21 at the
    // start, goes from row 1, word 1 to values1[1].
    for (std::size_t i = 0; i < 5; ++i)
        for (std::size_t k = 0; k < 5; ++k) arrays[k][i] = current_modes()[i][k];
    return host::kOk;
}

int gueini(const int* /*first*/, const int* id, const int* value1, const int* value2, const int* value3,
           const int* value4) {
    if (host::journal::enter("GUEINI", std::to_string(*id))) return host::kFailed;
    for (auto& mode : current_modes()) {
        // The stored identifier decides, not the position, and the first match ends the search.
        if (mode[0] != *id) continue;
        mode = {*id, *value1, *value2, *value3, *value4};
        return host::kOk;
    }
    // No row carries this identifier, and the table is unchanged.
    return host::kFailed;
}

}  // extern "C"
