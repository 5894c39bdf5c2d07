#pragma once
// The names of smart codes and of solid primitive types, and the descriptive word that records
// a smart code on a primitive.
#include <cstddef>
#include <optional>
#include <string>

namespace hulfpdlg::features {

inline constexpr std::size_t kTypeNameLen = 16;

// The 16-character name of a smart code; blank for a code without one (26 to 29, or outside 0 to
// 29).
std::string smart_type_name(int code);
// The 16-character name of a solid primitive type code (the first row that holds it); blank for a
// code not in the table, which known_primitive_type tells from a named one.
std::string primitive_type_name(int code);
bool known_primitive_type(int code);

struct SmartWord {
    int word = 0, value = 0;
};
// The word and value that record a smart code; none for a code without a word.
std::optional<SmartWord> smart_word(int code);

}  // namespace hulfpdlg::features
