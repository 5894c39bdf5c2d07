#pragma once
// PIPSPC, the piping catalogue and the project's design-rule tables, called by the host's piping
// modules by entry name. Every argument by reference, ier last among the others, character
// lengths appended; a true result means a host service failed unless a routine says otherwise.
#include <cstddef>

extern "C" {

// The model element of the standard that pcld2e used last (0 before its first use).
extern int jele_current;

// Design value to element value through an attribute of a standard: the key column's type decides
// which of the three keys counts. ier 1 no such standard, 3 no row matched (result blank).
int pcld2e(const char* standard, const char* attribute, const int* integer_key, const double* real_key,
           const char* character_key, char* result, int* ier, std::size_t standard_len, std::size_t attribute_len,
           std::size_t character_key_len, std::size_t result_len);
// Element value to design value: the design column's type letter and the value in the integer,
// the real or the 40-character result. ier 1 no such standard, 3 key not found or no values.
int pcle2d(const char* standard, const char* attribute, const char* key, int* integer_value, double* real_value,
           char* character_value, char* type, int* ier, std::size_t standard_len, std::size_t attribute_len,
           std::size_t key_len, std::size_t character_value_len, std::size_t type_len);

// The project table of a class whose name attribute holds the name, in the current document
// (object 0 and ier 0 when none).
int ptbsnam(const char* cls, const char* name, int* object, int* ier, std::size_t cls_len, std::size_t name_len);
// The same by catalogue name and table name (object 0 and ier 1 when none).
int ptbsnm2(const char* cls, const char* catalogue, const char* name, int* object, int* ier, std::size_t cls_len,
            std::size_t catalogue_len, std::size_t name_len);
// The names (a new list of 40-character texts) of the tables of a class (8, no length passed) in
// the process set-up; handle 0 and ier 1 when the class has none.
int ptbtnam(const char* cls, int* names, int* ier);
// The same, keeping the tables of a catalogue; handle 0 and ier 1 when none is left.
int ptbtnm2(const char* cls, const char* catalogue, int* names, int* ier, std::size_t catalogue_len);
// Whether the size lies in the standard's sizes from lower to upper, both included (8 each); blank
// bounds become the first and last size. False also when a host service fails.
int ptbprjs(const char* standard, char* lower, char* upper, const char* size, std::size_t standard_len,
            std::size_t lower_len, std::size_t upper_len, std::size_t size_len);
// A new list of texts of the width (made non-negative), one per real of the list, each written
// "(F16.4)" through the work area text. Always false.
int ptbr2c(const int* reals, char* text, int* width, int* texts, std::size_t text_len);

}  // extern "C"
