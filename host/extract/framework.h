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
// Forgets every report, answer, declaration and registration.
void reset();

}  // namespace host::extract
