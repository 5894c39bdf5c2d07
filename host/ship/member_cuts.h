#pragma once
// What the host answers while the cut points of a member are found: its welded edge, the
// extremities read through its graphic representation, an end's cut mode and cut element, and
// the candidate faces of a cutting part. The kernel's answers are declared (host/kernel/declared.h)
// under the routine's name; each call passes through the journal.
#include <cstddef>
#include <string_view>

extern "C" {

// The welded-edge curve of a member: the first element made by the answer declared for the
// member (key: the member), 0 when none is declared.
int gj7weld(const int* model, const int* member, int* curve, int* ier);
// The two extremity points of a graphic representation under a mode and sub-mode (declared, key:
// the element: six reals, start then end).
int gj7rlpt(const int* model, const int* element, const int* mode, const int* submode, double* start, double* end,
            int* ier);
// An integer attribute of a member's end (1 or 2), as declared: its value and a word (0); an
// attribute not declared is error kAbsentAttribute, posted.
int gwrate(const int* model, const int* member, const int* end, const char* attribute, int* value, int* word,
           int* ier, std::size_t attribute_len);
// Four candidate elements where a part cuts a member: the elements made by the answer declared
// (key: "part member"), in order, 0 for those it does not make.
int gj7pcut(const int* model, const int* part, const int* member, int* e1, int* e2, int* e3, int* e4, int* ier);

}  // extern "C"

namespace host::ship {

inline constexpr int kAbsentAttribute = 12591;
void set_end_attribute(int model, int member, int end, std::string_view attribute, int value);
void reset_member_cuts();

}  // namespace host::ship
