#pragma once
// Severity and message lines of a host error (HM005), for callers that report host errors in
// their own words.
#include <cstddef>

extern "C" {

inline constexpr int kHostMessageLines = 10;  // the room guerlm fills at most
inline constexpr int kHostMessageWidth = 70;

// The severity of a host error: 0 for no error (ier 0), 2 (an error) for every other number.
// The two further outputs receive 0.
int guersm(const int* ier, int* severity, int* a, int* b);
// The message of a host error, with the parameters of the pending error, cut into lines of 70
// characters (blank padded): at most kHostMessageLines lines into lines, one after another every
// lines_len characters (the length of one line, as a text array passes it), which must have room
// for them. count receives the number of lines, severity as guersm.
int guerlm(const int* ier, char* lines, int* count, int* severity, std::size_t lines_len);

}  // extern "C"
