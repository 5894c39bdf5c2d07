#pragma once
// The session roll: the session state saved before a read that may be refused afterwards, and
// restored when it is; and the report of a part-access error.
#include <cstddef>

extern "C" {

// Saves the session state (the roll). 0 done, 1 failed.
int rolout(int* ier);
// Restores the state saved under the name (4 characters, "ROLL"); kNoRoll when none is held.
int ldm3crz(const char* name, int* ier, std::size_t name_len);
// Reports the pending error of a part access to the user.
int ierprt();

}  // extern "C"

namespace host::mmsession {

namespace err {
inline constexpr int kNoRoll = 9799;  // T1 the roll's name
}

// Rolls taken and rolls restored since the last reset.
int rolls_taken();
int rolls_restored();
void reset_rolls();

}  // namespace host::mmsession
