#pragma once
// The drawing-extraction framework's services to the discipline callbacks (HM033, HM052, HM068,
// HM091, HM113, HM177, HM297): error reports in the family "RTEXTERR", the disciplines a setup
// enables, the disciplines' registration with the caller's ten-word work area, and the piping
// tables' release. Every routine passes through the call journal under its name.
//
// A test stands in for the framework's user: it says which disciplines a setup enables, what
// g6auerr answers, and what a registration writes into the area; it reads back the reports.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

extern "C" {

// Reports error ier in the name of routine with the parameters of the error record (texts of
// text_len characters). o6error's result means nothing; g6auerr answers true when the error
// stands, false when it has been dealt with.
int o6error(const int* model, const int* ier, const char* routine, const int* nint, const int* ipar,
            const int* nreal, const double* rpar, const int* ntext, const int* ltext, const char* text,
            std::size_t routine_len, std::size_t text_len);
int g6auerr(const int* model, const int* ier, const char* routine, const int* nint, const int* ipar,
            const int* nreal, const double* rpar, const int* ntext, const int* ltext, const char* text,
            std::size_t routine_len, std::size_t text_len);
// The answer for a discipline key (8) in a setup: 1 enables the discipline, 0 when not declared.
int g6ardis(const int* model, const int* setup, const char* key, int* answer, int* ier, std::size_t key_len);
// Registration of a discipline with the caller's copy of its work area (ten big-endian words).
int rtudti(const int* model, void* area, int* ier);
int rtcdti(const int* model, void* area, int* ier);
int rtpdti(const int* model, void* area, int* ier);
int rthdti(const int* model, void* area, int* ier);
int rtedti(const int* model, void* area, int* ier);
int rtbdti(const int* model, void* area, int* ier);
// Whether an object type (8) is base (8) or derives from it in the object layer's class tree.
int rtsubtp(const char* type, const char* base, std::size_t type_len, std::size_t base_len);
// The extraction attribute (8) for an object type (8): an integer, an 8-byte real or 8 characters,
// as the attribute was declared. list is the discipline's pattern list: created on first use (a
// handle of 0 receives it) and kept by the caller. Refused with kNoPattern when not declared.
int rtadpat(const int* model, int* list, const char* type, const char* attribute, void* value, int* ier,
            std::size_t type_len, std::size_t attribute_len);
// The position (from 1) of the first entry of a list whose bytes first..first+length-1 equal
// value: kind "I" a 4-byte integer (held big-endian in the list), "C" characters; 0 when none.
int rtstkfi(const int* list, const char* kind, const int* first, const int* length, const void* value,
            int* position, int* ier, std::size_t kind_len);
// Releases what the piping tables hold for the model.
int gtbdap(const int* model, int* ier);

}  // extern "C"

namespace host::extract {

struct Report {
    std::string service;  // "O6ERROR" or "G6AUERR"
    std::string routine;  // the reporting routine's name, trailing blanks dropped
    int code = 0;
    std::vector<int> ints;
    std::vector<double> reals;
    std::vector<std::string> texts;  // each cut to its stated length
};

// The reports since the last reset, oldest first.
const std::vector<Report>& reports();
// What g6auerr answers from now on (false: every error is dealt with).
void set_error_stands(bool stands);
// The answer of g6ardis for a setup and key.
void declare_discipline(int setup, std::string_view key, int answer);
// The words a registration routine writes over the caller's area (word i at index i-1; a word
// given as std::nullopt-like value kKeepWord is left as the caller had it).
inline constexpr int kKeepWord = -0x7fffffff;
void set_registration_words(const std::array<int, 10>& words);
// Registration routines called, by name ("RTPDTI" ...), in order.
const std::vector<std::string>& registrations();
inline constexpr int kNoPattern = 30080;  // T1 the type, T2 the attribute
using PatternValue = std::variant<int, double, std::string>;
// Declares an extraction attribute of an object type.
void declare_pattern(std::string_view type, std::string_view attribute, PatternValue value);
// Forgets every report, answer, declaration and registration.
void reset();

}  // namespace host::extract
