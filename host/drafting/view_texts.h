#pragma once
// The sub-texts of a view's identification text. The text's element is a draft point here, so
// the host lays its sub-texts out from the view's text record: one line for each part shown, in
// the order name, scale, rotation. The name line holds the view's name (kind 4); the scale and
// rotation lines hold their prefix (kind 1, subkind 1 or 2) before the value (kind 3, subkind 1
// or 2), the prefix left out when it was empty. A prefix is the drawing's setting as it stood
// when the text was last generated (A10CTX, A10MTX), kept with the view.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "host/model/model.h"

extern "C" {

// Kind and subkind of the sub-text at position (0, 0, line, item).
int gyxaxt(const int* n, const int* text, const int* position, int* kind, int* subkind, int* ier);
// Characters of the sub-text (blank-padded) and their length.
int gyraxa(const int* n, const int* text, const int* position, int* length, char* chars, int* ier,
           std::size_t chars_len);
// Regenerates the sub-text from the view: refused unless it is the name sub-text.
int gyuaxx(const int* n, const int* text, const int* position, int* ier);
// The national-language reference of the sub-text: 0 here, where no sub-text is one.
int a1igy1(const int* n, const int* text, const int* position, int* reference, int* ier);
int a10gy1(const int* n, const int* text, const int* position, int* reference, int* ier);
// The characters as the user's language shows them (operation 3 only): with reference 0 they are
// the characters given; the extra word is 0.
int gymacc(const int* operation, const int* length, const char* chars, const int* reference, const int* option,
           int* length_out, char* chars_out, int* extra, int* ier, std::size_t chars_len, std::size_t out_len);
// Reads ("READ") or writes ("WRIT") the view record's regeneration indicator.
int a10mid(const int* n, const int* record, const char* mode, int* value, int* ier, std::size_t mode_len);

}  // extern "C"

namespace host::drafting {

struct ViewSubText {
    int kind = 0;
    int subkind = 0;
    std::string chars;
};
using ViewTextLines = std::vector<std::vector<ViewSubText>>;

// The lines of the text whose element is `text`; false when no view's text record names it (or
// the records are damaged).
bool view_text_lines(const host::model::Model& m, int text, ViewTextLines* lines);
// The drawing's scale and rotation prefix settings; a host error code (0: read) when one is damaged.
int view_text_prefixes(const host::model::Model& m, std::array<std::string, 2>* prefixes);
// Keeps the prefixes read with view_text_prefixes with the view, as its text is generated now; a
// host error code (0: kept).
int keep_view_text_prefixes(host::model::Model& m, int view, const std::array<std::string, 2>& prefixes);

}  // namespace host::drafting
