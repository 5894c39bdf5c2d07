#pragma once
// Ship application services that bring a face and a curved member in line with the part they
// depend on, in the host calling convention, each through the call journal under its name.
// j70xol2 offsets an element of a contour (declared: the offset elements it makes); gj7mlimg gives
// a limit object a line as its geometry, gj0iml hands an object a point, gj0ptx moves a part by a
// transformation and sh2xmop2 applies a member's end again (each recorded, and undone by the
// object layer's roll-back); gspicv gives the plane of a planar curve; j70bloc gives the location
// of a curved member (declared) with a copy of its trace curve for the caller to erase.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "host/ship/face_services.h"
#include "host/ship/member_services.h"

extern "C" {

// Element `number` (from 1) of a contour stack offset by a distance: a new stack of the offset
// elements made (declared, key: the number), the index of the element and a word (0).
int j70xol2(const int* model, const int* number, const int* contour, const double* distance, int* index, int* word,
            int* offsets, int* ier);
// A limit object of a plate takes a line as its geometry (its two end points are kept).
int gj7mlimg(const int* model, const int* limit, const char* cls, const int* line, int* ier, std::size_t cls_len);
// An object is handed a point (three doubles); the two values out are 0.
int gj0iml(const int* model, const int* object, const char* cls, const char* word, const int* first,
           const int* second, const double* point, double* out1, double* out2, int* ier, std::size_t cls_len,
           std::size_t word_len);
// Moves a part by a transformation element (twelve values: a 3 x 3 matrix by columns, then a
// translation) with the options of a stack of 16-character items; three new empty stacks out,
// for the caller to free.
int gj0ptx(const int* model, const int* part, const char* cls, const int* transformation, const int* options,
           int* first, int* second, int* third, int* ier, std::size_t cls_len);
// A curved member's location: its two extremity points (six doubles), two direction vectors, a
// word (0) and a copy of its trace curve (0 when none is declared); error 7466 when no location
// is declared for the member.
int j70bloc(const int* model, const int* member, const int* selector, double* points, double* first,
            double* second, int* word, int* curve, int* ier);
// A member's end (1 or 2) applied again with what the end read gave: its integer, its end-type
// word and its three stacks (read, not kept).
int sh2xmop2(const int* model, const int* member, const char* cls, const int* end, const int* value,
             const char* type, const int* first, const int* second, const int* third, int* ier, std::size_t cls_len,
             std::size_t type_len);
// A member's end operation done again with the word and the three stacks its end read gave
// (gj7rend), the end's type being the one that read gives.
int sh2xmop(const int* model, const int* member, const char* cls, const int* end, const int* word, const int* first,
            const int* second, const int* third, int* ier, std::size_t cls_len);

}  // extern "C"

namespace host::ship {

// The plane of a planar curve in the drafting side's plane data (a row per coordinate of the
// origin and the two axes, as giwpln and gsopop take them), for the face update's foot on it:
// gspicv gives the kernel's plane. 2338 when its points lie on one line (no single plane), 2339
// when they lie on none.
int curve_plane_by_rows(const int* model, const int* curve, int* plane, int* ier);

inline constexpr int kNoSinglePlane = 2338, kNotPlanar = 2339;

struct CurvedLocation {
    std::array<double, 6> points{};
    Vector3 first{}, second{};
    int curve = 0;  // the trace curve, copied for each call
};
void set_curved_location(int model, int member, const CurvedLocation& location);

struct PartMove {
    int part = 0;
    std::array<double, 12> values{};
    std::vector<std::string> options;
};
// What the services were given, in call order (each undone by the roll-back).
std::optional<std::array<Vector3, 2>> limit_line(int model, int limit);
std::optional<Vector3> point_handed(int model, int object);
const std::vector<PartMove>& parts_moved();
// The ends sh2xmop2 and sh2xmop applied again (as gj7cend's are kept: host/ship/face_services.h).
const std::vector<EndApplied>& ends_reapplied();
void reset_face_updates();

}  // namespace host::ship
