#pragma once
// Host string and small utilities (HM006, HM010): copies, fills, searches, substitution and blank
// suppression of character strings, addresses of arguments, the current date and the call chain.
//
// The stand-in is single-byte: no double-byte language is installed, so the "double-byte aware"
// routines never meet a character of two bytes and the count moved always equals the count asked.
// Lengths travel in the integer arguments; the declared sizes appended by the calling convention
// are not used as bounds (callers pass 1 where they hand the lengths in the integers).
// Error words: 0 done; the others are given with each routine.
#include <cstddef>
#include <ctime>
#include <functional>

#include "host/arena/arena.h"

extern "C" {

// ---- HM006 ----------------------------------------------------------------------------------
// Copies n characters (overlapping places allowed); n of 0 or less copies nothing.
int crccop(const char* src, const int* n, char* dst, std::size_t src_len, std::size_t dst_len);
// Copies the first n characters of src into a field of size characters, blank-padded. err 1 for a
// negative count, or a count or size the field cannot take; the field is then untouched.
int crctas(const char* src, const int* n, char* dst, const int* size, int* err, std::size_t src_len,
           std::size_t dst_len);
// The position (1-based) of the first occurrence of the first plen characters of pat in the
// first len characters of text; 0 when there is none or either length is 0 or less.
int crcind(const char* text, const int* len, const char* pat, const int* plen, int* pos, std::size_t text_len,
           std::size_t pat_len);
// Compares two texts, the shorter one taken as blank-padded: ier 0 when they are equal, 1 when
// not (or the journal's code); result -1, 0 or 1 as the first differs from the second.
int crcomp(const char* a, const int* alen, const char* b, const int* blen, int* ier, int* result,
           std::size_t a_len, std::size_t b_len);
// Fills n characters with the first character of c.
int crcmac(char* dst, const int* n, const char* c, std::size_t dst_len, std::size_t c_len);
// Significant part of a text of |len| characters: start = first non-blank (0 when all blank);
// siglen = with len < 0 the count up to the last non-blank, with len > 0 the count from the first
// to the last non-blank.
int crcchn(const char* text, const int* len, int* start, int* siglen, std::size_t text_len);
// The 32-bit host address of an argument (it must lie in host storage).
host::A32 iaddr(const void* arg);
// Current date (characters 3-8: two-digit year, ".", three-digit day of the year) and time
// ("HH:MM:SS").
int dater0(char* date, char* time, std::size_t date_len, std::size_t time_len);
// The current date in a host format and the time "HH:MM:SS". Formats: 0 "YYYYMMDD", 1 "DD MONTH
// YYYY" with the French month name, 2 "MONTH DD, YYYY", 4 "WEEKDAY DD MONTH YYYY" (at most 28
// characters); any other gives format 0's. The setting VELKA_DATE ("YYYY-MM-DD HH:MM:SS") fixes
// date and time, for listings that must come out the same; otherwise dater0's clock is read.
int dater(char* date, char* time, const int* format, std::size_t date_len, std::size_t time_len);
// The current date and time as two integers, YYYYMMDD and HHMMSS, from dater0's clock.
int datget(int* date, int* time);
// HM718: the calendar date "YY/MM/DD" of a day-of-year date "YY.DDD" (a year divisible by 4 is a
// leap year); 1 for a text that is no such date, the date untouched. A text without the "." is
// left alone with 0.
int datjou(const char* yday, char* date, std::size_t yday_len, std::size_t date_len);

// Names of the routines in the current call chain, 8 characters each, into names (at most max);
// count receives how many. The work array and the name field are not used.
int incal(char* name, void* work, char* names, const int* max, int* count, std::size_t name_len,
          std::size_t names_len);

// ---- HM010 (double-byte aware; single-byte here) --------------------------------------------
// Copies n characters; moved = the count copied. err 1 for a negative count.
int crkcop(const char* src, const int* n, char* dst, int* moved, int* err, std::size_t src_len,
           std::size_t dst_len);
// Blank suppression of inlen characters into out. outlen: in = capacity of out, out = characters
// written. Mode 1: every blank removed, out blank-padded to its capacity; mode 2: trailing blanks
// removed; mode 3: leading and trailing blanks removed. Longer results are cut at the capacity.
// err 2 for any other mode.
int crksup(const int* mode, const char* in, const int* inlen, char* out, int* outlen, int* err,
           std::size_t in_len, std::size_t out_len);
// The first and last non-blank positions (1-based) of the first length characters of text; both 0
// for a blank text. ier 1 for a negative length.
int gumchn(const char* text, const int* length, int* first, int* last, int* ier, std::size_t text_len);
// Position (1-based) in text of the first character that is one of list; 0 when none. before and
// beflen receive the text in front of it (the whole text when none).
int crksrm(const char* text, const int* len, const char* list, const int* listlen, int* pos,
           char* before, int* beflen, int* err, std::size_t text_len, std::size_t list_len,
           std::size_t before_len);
// Splits text at its first word: word = the first blank-delimited word, rest = what follows it
// without leading blanks. err 5 when the text is blank.
int crkchn(const char* text, const int* len, char* word, int* wordlen, char* rest, int* restlen,
           int* err, std::size_t text_len, std::size_t word_len, std::size_t rest_len);
// Splits text at the first occurrence of pat: before / after it; found 1 or 0 (then before holds
// the whole text and after is empty). err 3 for a pattern of length 0 or less.
int crksrc(const char* text, const int* len, const char* pat, const int* plen, char* before,
           int* beflen, char* after, int* aftlen, int* found, int* err, std::size_t text_len,
           std::size_t pat_len, std::size_t before_len, std::size_t after_len);
// Searches pat behind position pos (pos 0 = from the start); pos receives the position of the
// occurrence (1-based) or 0; found 1 or 0. err 3 for a pattern of length 0 or less.
int crksrb(const char* text, const int* len, const char* pat, const int* plen, int* pos,
           int* found, int* err, std::size_t text_len, std::size_t pat_len);
// Replaces every occurrence of pat by repl (mode 0). out may be the text itself; outlen receives
// the new length. err 3 for an empty pattern, 7 when out (its declared size) is too small, 2 for
// another mode. The work argument is not used.
int crksbs(const int* mode, const char* text, const int* len, const char* pat, const int* plen,
           const char* repl, const int* rlen, char* out, int* outlen, void* work, int* err,
           std::size_t text_len, std::size_t pat_len, std::size_t repl_len, std::size_t out_len);
// The last occurrence of the character c: before / after it, found 1 or 0.
int crksoc(const char* text, const int* len, const char* c, const int* clen, char* before,
           int* beflen, char* after, int* aftlen, int* found, int* err, std::size_t text_len,
           std::size_t c_len, std::size_t before_len, std::size_t after_len);
// The run of characters of one kind from position pos: kind 0 (single-byte), n its length.
int crkfmp(const char* text, const int* len, const int* pos, int* kind, int* n, int* err,
           std::size_t text_len);
// Name test of the first len characters (8, 27 or 53 for names and qualified names): letters,
// digits, $ _ # @ and ".", then blanks only. cls receives the class (1: single-byte text), sig
// the significant length. err 1 for a negative length, 2 for a blank text, 3 for any other
// character.
int crktst(const char* text, const int* len, int* cls, int* sig, int* err, std::size_t text_len);
// The error of a string routine's code: ier 16410 with the code as integer parameter of the
// pending error (ier 0 for a code of 0).
int crkgeo(const int* code, int* ier);
// Replaces every character among the first n that cannot be displayed by the character repl.
int kjaffi(char* text, const int* n, const char* repl, std::size_t text_len, std::size_t repl_len);

}  // extern "C"

namespace host {

// The clock of dater0; tests set a fixed one. Gives the previous one (null = the system clock).
using Clock = std::function<std::time_t()>;
Clock set_clock(Clock clock);

// The value of n decimal digits; false when one is no digit.
bool decimal_digits(const char* p, int n, int& v);
// The calendar date of a day-of-year date, February of 29 days in a leap year; false (the output
// untouched) for a day outside the year or a text that is no date.
bool calendar_date(const char* yday, bool leap, char* date);

// The double-byte check of a free text (a value or a storage place, not a name), under the name
// of crktst in the journal: a single-byte host refuses no text of a length of 0 or more. False
// when accepted; true with the check's code in err (1 for a negative length, or the code injected).
bool text_refused(const char* text, int len, int* err);

// The host's execution mode (HM175): 0 while a user works at the host, 5 for a run of commands
// without one, where the database keeps a deleted long field's file until the commit succeeds.
int execution_mode() noexcept;
void set_execution_mode(int mode) noexcept;

}  // namespace host
