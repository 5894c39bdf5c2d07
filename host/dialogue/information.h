#pragma once
// The dialogue information values of the host (HM048): named values a step leaves for the
// dialogue, a list (its elements copied, so that the caller may free it) or a text.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

extern "C" {

// The elements of the list under a name; a dialogue variable of that name also takes them as its
// next values (as iboki4 and ibokch do).
int ibomch(const char* name, const int* list, int* ier, std::size_t name_len);
// The first len characters of the text (0 to its size).
int ibokch(const char* name, const char* text, const int* len, int* ier, std::size_t name_len, std::size_t text_len);
// An integer under a name.
int iboki4(const char* name, const int* value, int* ier, std::size_t name_len);

}  // extern "C"

namespace host::dialogue {

// The elements ibomch and the text ibokch last set under a name (empty when none).
std::vector<std::string> information_list(std::string_view name);
std::string information_text(std::string_view name);
// The integer iboki4 last set under a name; false when none was.
bool information_integer(std::string_view name, int* value);
void reset_information();

}  // namespace host::dialogue
