#pragma once
// The nickname a model shows in the session (HM101): an 8-character file name and an 80-character
// title, per model of the model table; blank for a model that was never given one.
#include <cstddef>
#include <string>

extern "C" {

// Gives the current model the pair (each cut or blank-padded to its field); kBadSlot without a
// current model.
int ldm3inj(const char* file, const char* title, int* ier, std::size_t file_len, std::size_t title_len);
// Shows the current model's new nickname in the multi-model view.
int ldm3v2s();

}  // extern "C"

namespace host::mmsession {

struct Nickname {
    std::string file = std::string(8, ' ');
    std::string title = std::string(80, ' ');
};
// The pair of the model in a slot now (blank for an empty slot or one never given a pair).
Nickname nickname(int slot);
// Gives the model in a slot the pair again (a load that failed puts back what it found).
void put_nickname(int slot, const Nickname& pair);
void reset_nicknames();

}  // namespace host::mmsession
