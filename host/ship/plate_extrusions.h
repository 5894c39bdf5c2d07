#pragma once
// The ship services that build the solid of a free plate, as declared by a test or the site:
// gj7rat gives a new plane element, the plate's axes on its face (its plane data declared, from
// the part); gw3a13 and gw3an3 the size of a face's work arrays, then a new plane element, the
// face's contour plane, with the plate's offset and side value; gj7rc4 the plate's contour curves
// in a new list of 4-byte handles, with a second, empty list (new curves for a functional part); f4cepln the plate's two face planes
// as new plane elements: the first through the support face's declared plane, the second moved by
// the thickness along the normal given; gj7pski the declared profile of a plate on a solid (the
// element itself) and its declared other skin (0 when none); gcwsof a new solid of one extrusion of a profile by two lengths (along the
// profile's normal when it is a plane, else along z); sh2cops a new solid of no component for a
// plate section (what it was called on is recorded). A face or part with nothing declared gives
// kWrongKind. Each passes through the call journal under its name.
#include <array>
#include <cstddef>
#include <vector>

extern "C" {

int gj7rat(const int* model, const int* part, int* axes, double* thickness, int* word, int* ier);
int gw3a13(const int* model, const int* face, int* count, int* ier);
int gw3an3(const int* model, const int* face, int* contour, double* offset, double* first, double* second,
           double* side, int* ier);
int gj7rc4(const int* model, const int* part, const char* cls, int* count, int* contour, int* second, int* ier,
           std::size_t cls_len);
int f4cepln(const int* model, const int* face, const double* normal, int* a, int* b, const double* thickness,
            int* ier);
int gj7pski(const int* model, const int* part, const int* word, const double* value, int* profile, int* other,
            int* ier);
int gcwsof(const int* model, const int* profile, const double* length1, const double* length2, const int* limit1,
           const int* limit2, int* solid, int* ier);
int sh2cops(const int* model, const int* part, const int* mode, int* solid, int* ier);

}  // extern "C"

namespace host::ship {

// Plane data: nine values, x, y and z in turn of the origin and the two axes.
using PlaneData = std::array<double, 9>;
void set_plate_axes(int model, int part, const PlaneData& axes);
struct FaceContour {
    int count = 0;  // the size of the two work arrays
    PlaneData plane{};
    double offset = 0, side = 1;
};
void set_face_contour(int model, int face, const FaceContour& contour);
void set_face_plane(int model, int face, const PlaneData& plane);
void set_plate_contour(int model, int part, std::vector<int> curves);
// A functional part's contour: it is derived from the part's supports and limits, so each read
// hands out new elements of these curves' shapes (taken now), for the reader to erase.
void set_functional_contour(int model, int part, const std::vector<int>& curves);
// The second element, when one is given, is what gj7pski answers as the plate's other skin.
void set_plate_profile(int model, int part, int profile, int other = 0);
// The parts sh2cops built a solid for, in order.
const std::vector<int>& sections_built();
void reset_plate_extrusions();

}  // namespace host::ship
