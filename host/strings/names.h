#pragma once
// The host's name test (HM010) and the error it makes of the test's code.
#include <cstddef>

namespace host {
inline constexpr int kNameRefused = 16410;  // ier crkgeo makes of a refused name
inline constexpr int kBadLength = 1;        // crktst codes: a length below 1 ...
inline constexpr int kBadCharacter = 4;     // ... a character the host cannot store in a name
}  // namespace host

extern "C" {

// Tests the first len characters of text as a name: true with the code in ier when the length is
// below 1 or a character is a control character. The two work words are not used.
int crktst(const char* text, const int* len, int* work1, int* work2, int* ier, std::size_t text_len);

// Makes the error of a name test's code: ier 16410 with the code as integer parameter of the
// pending error (0 for a code of 0).
int crkgeo(const int* code, int* ier);

}  // extern "C"
