#pragma once
// The host's statement analyser (HM028): a text cut into tokens, each with a kind, a start
// (1-based) and a length.
//
// Kinds: 0 name (letters, digits and $ _ # @ &, not all digits), 1 text in double quotes, 2 text
// in single quotes (both with their quotes; a doubled quote stands for one), 10 integer, 11
// decimal number, 104 "(", 105 ")", 106 ";" or ",", 107 ".", 108 "+", 109 "-", 110 "*", 111 "=",
// 112 "/", 113 "<", 114 ">". Every mode cuts alike; in mode 3 the names SYNONYM, WIDTH and FROM
// (in any case) are the keywords of kinds 502, 501 and 500.
//
// Codes: 0 done; 1 more tokens than room (those that fit are given); 103 a quoted text without
// its closing quote; 104 a character that belongs to no token; 106 a token longer than 254
// characters; 167 a negative text length. With 103 and 104 the message tells where.
#include <cstddef>

extern "C" {

int dmanl1(const char* text, const int* len, const int* mode, const int* room, int* kinds, int* starts,
           int* lengths, int* count, char* message, int* code, std::size_t text_len, std::size_t message_len);

}  // extern "C"

namespace host {

inline constexpr int kAnalyserMessageLen = 72;

}  // namespace host
