#pragma once
// The host's ship application services that the structure modules call (the error-name stack,
// the debug switch, the word splitter and conversion of the structure application), in the host
// calling convention. Each passes through the call journal under its name.
#include <cstddef>

extern "C" {

// Adds a routine's name (8 characters) to the ship-structure error stack of the pending error ier.
int j70xer(const int* ier, const char* name, std::size_t name_len);
// True while ship-structure debugging is on.
int f2tdbg();
// Splits the first length characters of text at blanks into at most 15 words of at most 80
// characters (fields of words_len), their lengths and their count; longer words are cut.
int j70xgw(const char* text, const int* length, char* words, int* lengths, int* count, int* ier,
           std::size_t text_len, std::size_t words_len);
// The decimal integer of the first length characters of word; ier 1 when they are not one.
int j70xti(const int* length, const char* word, int* value, int* ier, std::size_t word_len);

}  // extern "C"

namespace host::ship {

inline constexpr int kMaxWords = 15;
inline constexpr int kWordLen = 80;

// The switch f2tdbg answers (off at start).
void set_debug(bool on) noexcept;

}  // namespace host::ship

extern "C" {

// Copies the entries of one stack onto the end of another of the same item size.
int j70xcop(const int* source, const int* target, int* ier);
// Frees a stack whose handle is not 0 and sets the handle to 0.
int j70xijx(int* stack, int* ier);

}  // extern "C"
