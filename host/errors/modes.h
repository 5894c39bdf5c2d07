#pragma once
// Message modes (HM005 `guemod`, `gueini`): the family the next error's text is taken from and
// five modes of the error handling, each an identifier and four values. A routine that changes
// them for its own errors reads them first and puts them back before it returns.
#include <array>
#include <cstddef>

extern "C" {

// The current family (8 characters, blank when none was named) and the modes as five arrays of
// five words: array 1 holds the identifiers of modes 1 to 5, arrays 2 to 5 their four values.
int guemod(char* family, int* ids, int* values1, int* values2, int* values3, int* values4,
           std::size_t family_len);
// Sets the four values of the mode with identifier id; `first` is passed through unused. An
// identifier that names no mode is refused.
int gueini(const int* first, const int* id, const int* value1, const int* value2, const int* value3,
           const int* value4);

}  // extern "C"

namespace host {
// One mode: its identifier and its four values.
using MessageMode = std::array<int, 5>;
// The modes as they stand, and a way for tests to set them.
std::array<MessageMode, 5> message_modes() noexcept;
void set_message_modes(const std::array<MessageMode, 5>& modes) noexcept;
}  // namespace host
