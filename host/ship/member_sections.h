#pragma once
// The sections of members, as declared by a test or the site: gj0erg gives the elements related
// to an object under a name in a new list of 4-byte handles (0 when none are declared), gwrsec
// the data element of a section element (the element itself when none is declared), sharpt the
// points (x, y) of one contour of a section data element in a new array of 2 × count 8-byte
// reals from host::table_anchor() (count 0 and no array when none are declared; the caller frees
// it with giares). A section data element holds the number of its contours in the first word of
// its data block (BE32 at byte 0). Each passes through the call journal under its name.
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

extern "C" {

int gj0erg(const int* model, const int* object, const char* name, int* list, int* ier, std::size_t name_len);
int gwrsec(const int* model, const int* element, int* data, int* ier);
int sharpt(const int* model, const int* element, const int* contour, int* count, int* array, int* index, int* ier);

// HM179: the offsets (x, y) of a section's reference point for a placement code, as declared for
// the section data element; (0, 0) when none is.
int f6rcapl(const int* model, const int* data, const int* placement, double* xy, int* ier);
// HM013: the contour of a section for a member's placement, as the host draws it: for contour 1
// of the data element (its declared points, sharpt) one closed outline of lines moved by the
// placement's reference offsets (-x, -y), chained into a composite curve, in a new modeller stack of
// element numbers (curves). r1 and r2 are 0. No declared points: kNoContour, and nothing is drawn.
int sh2pcc(const int* model, const int* data, const int* placement, int* curves, int* r1, int* r2, int* ier);
// HM364: the eight section values of a shape ("TEE " only) from a dimension list (names, 8
// characters, beside 8-byte values): H, B, TF, TW, RAY2 (toe), RAY1 (root), SLOP at positions 1 to
// 7, 0 for a dimension absent. Another shape: kUnknownShape.
int f9cspv(const int* model, const int* names, const int* values, const char* shape, const char* family, double* out,
           int* ier, std::size_t shape_len, std::size_t family_len);
}  // extern "C"

namespace host::ship {

void set_related_elements(int model, int object, std::string_view name, std::vector<int> elements);
void set_section_data(int model, int element, int data);
void set_contour_points(int model, int element, int contour, std::vector<std::array<double, 2>> points);
void set_reference_offsets(int model, int data, int placement, double x, double y);
inline constexpr int kUnknownShape = 12595;  // T1 the shape
inline constexpr int kNoContour = 12596;     // I1 the section data element: no contour points declared
// Forgets the declarations (reset() does it too).
void reset_member_sections();

}  // namespace host::ship
