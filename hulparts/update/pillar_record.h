#pragma once
// Helpers the pillar routines share: value slots of a record, 16-character names and the offset a
// location connection holds for a pillar.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace hulparts::pillar {

inline constexpr std::size_t kNameLen = 16;
using Slot = std::array<unsigned char, 48>;

// A text blank-padded to the slot; a real in the slot's first 8 bytes, the rest filled with rest.
Slot text_slot(std::string_view text);
Slot real_slot(double value, unsigned char rest);
// An identifier of the host's reader cut to 16 characters (a length below 0 counts as 0).
std::string cut16(const char* identifier, int length);
// The 16-character name of an object; blanks for 0.
int name16(const int* model, int object, std::string* name, int* ier);
// The index-th real of a field in the record's first entry under a key (0 when not a real).
int record_real(const int* pile, const int* stack, int key, int field, int index, double* value, int* ier);
// The offset "F2LOPOOF" a connection holds for the pillar; 0 for no connection.
int connection_offset(const int* model, int connection, const int* pillar, const char* pillar_cls, double* offset,
                      int* ier);

}  // namespace hulparts::pillar
