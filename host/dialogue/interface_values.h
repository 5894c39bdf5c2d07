#pragma once
// Values of the running dialogue's variables asked for by name, as the host's interface gives
// them to a routine that holds no variable id.
#include <cstddef>
#include <string>

#include "host/dialogue/fields.h"

extern "C" {

// Element 1 of the variable named (name_len characters of name, at most 8): its integer and its
// text (blank-padded to the field, with its length); 0 and blanks for a variable without a value.
// A name that names no variable of the dialogue is refused.
int ibikch(const int* name_len, const char* name, int* integer, int* text_len, char* text, int* ier,
           std::size_t name_size, std::size_t text_size);
// The integer of element 1 of the variable named, as ibikch reads it, and how many values the
// variable holds (0: unset, the integer then 0). A name no variable is declared for gives the
// integer iboki4 last wrote under it (count 1).
int ibiki4(const int* name_len, const char* name, int* count, int* integer, int* ier, std::size_t name_size);

}  // extern "C"

namespace host::dialogue {

// The key a variable is asked for by: at most 8 characters of the name, blanks cut.
std::string variable_key(const int* name_len, const char* name, std::size_t name_size);
// False for a name length of 1 to 8 within the name; else true with kBadKey set in ier.
bool bad_name_length(const int* name_len, const char* name, std::size_t name_size, int* ier);
// The variable of the running dialogue the name gives (entering the journal as `routine`), or
// nullptr with ier set.
Field* variable_by_name(const char* routine, const int* name_len, const char* name, std::size_t name_size,
                        int* ier);

}  // namespace host::dialogue
