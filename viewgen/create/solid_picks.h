#pragma once
// What the picking steps share: the element picked in a variable, a selection made, and the
// error a pick that leads to no 3D element gets.

namespace viewgen {

inline constexpr int kSolidElement = 36;          // a face, an edge or an object of a solid
inline constexpr int kTwoCandidates = 21155;      // an edge kept, or two primitives to choose from
inline constexpr int kNotACandidate = 21156;
inline constexpr int kNothingBehindThePick = 21157;
inline constexpr int kSourceNotAvailable = 20167;

int picked_element(const char* key, int* elem, int* ier);
int select_element(const char* key, int elem, int* ier);
int element_type(int elem, int* type, int* ier);
// Whether a type is one of the solids the steps hand on.
bool is_solid_type(int type) noexcept;
// A pick that led to nothing: 20167 when the drafting element was made from its source (which
// the model no longer gives), else 21157; the error of the check itself when it fails.
int nothing_behind(int elem, int source, int* ier);

}  // namespace viewgen
