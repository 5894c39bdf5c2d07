#pragma once
// What the structure application computes for a plate on planes, where no answer is declared for
// it: a plate whose support and limits are planes (or planar surfaces) has a polygonal contour,
// the lines where its support plane meets its limit planes. The support is the object the part
// links under "SUPPORT", its limits those it links under "LIMIT" in the order linked, each object
// standing on its plane element; limit k runs from its corner with limit k - 1 to its corner with
// limit k + 1 (the last meets the first). The plate's face (its representation on its support)
// is an element of type 18 whose nine reals are the support's plane, as a plane holds them.
// Its thickness is in the application's group "F2THICKN" (F2THICKN a double, F2OREXTR a whole number),
// declared when a plate on planes is first read.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "host/kernel/curve_forms.h"
#include "host/model/model.h"

namespace host::ship {

inline constexpr int kShipFaceType = 18;
// I1 the part, T1 what keeps its support and limits from making a contour.
inline constexpr int kNoPlanarContour = 9830;

struct PlanarPlate {
    int support = 0;  // the support's plane element
    kernel::PlaneForm plane;
    // Corner k is where limit k meets limit k + 1 (the last, the first).
    std::vector<kernel::Vec> corners;
};

// The structure application's thickness group of a plate, which its parts read: declared on first
// use (a model read from a file brings its values, not the session's declarations).
void declare_thickness_group();
// The plate's planes and contour corners. None when the part links neither a support nor limits
// (why empty: it is no plate on planes), and none, why saying what is wrong, when it links them
// but they make no contour: no support or more than one, a support or limit not on a plane,
// fewer than three limits, two limits in turn that do not meet on the support in one point, a
// limit's piece no longer than the model's point tolerance, or pieces not in turn that come
// within it (limits out of turn).
std::optional<PlanarPlate> planar_plate(int model, int part, std::string* why = nullptr);
// Posts kNoPlanarContour for a part and what is wrong; gives the code.
int no_planar_contour(int part, const std::string& why);
// The plane of a face made for a plate on planes; none for another element.
std::optional<kernel::PlaneForm> planar_face(const model::Model& m, int face);
// A new face of type 18 on a plane (0 or the store's code).
int make_planar_face(model::Model& m, const kernel::PlaneForm& plane, int* face);
// The face of a plate on planes: the planar face the part stands on (attached to it), else a new
// one that the part is given, attached and owned; face 0 when the part is no plate on planes.
// 0 or the error posted (kNoPlanarContour for support and limits that make no contour).
int plate_face(int model, int part, int* face);
// The representation of a part that nothing is declared for: the solid it stands on (as the
// attachment of its solid left it), else its face when it is a plate on planes, else 0 (0 or the
// error posted, as plate_face).
int part_representation(int model, int part, int* element);
// New bounded lines of the plate's contour, limit by limit (0 or the store's code; none are left
// made after a failure).
int make_contour_lines(model::Model& m, const PlanarPlate& plate, std::vector<int>& lines);

}  // namespace host::ship
