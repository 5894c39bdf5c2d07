#pragma once
// What the conversion of a solid into a free plate asks of the host besides the object layer:
// the stamp of an element's geometry (acctms, declared by identifier; none declared is trouble),
// the objects that refer to a plate's limits (gj7rf, declared by plate), a dependent handed over
// for removal from a solid (gj7fpdp, kept), the limits of a plate made from its contour curves
// (f2climp: one "F2PLIMIT" object per curve, holding a copy of it and numbered in order),
// the supports of an extrusion's profile (gssgsk, gssgsf, gsfgfa: declared by profile), the
// parameter governing an operand of a solid and the switching of it (girspb, gbmpva, gbrpva), the
// reference values of a solid (gsdiel: values 2 to 4 the middle of its box) and the frame of a
// plane (eparmp). Each passes through the call journal under its name.
#include <array>
#include <tuple>
#include <vector>

extern "C" {

int acctms(const int* identifier, const int* count, int* current, int* ier);
int gj7rf(const int* model, const int* plate, int* count, int* referred, int* referring, int* a, int* elements,
          int* ier);
int gj7fpdp(const int* model, const int* solid, const int* object, int* ier);
int f2climp(const int* model, const int* plate, const char* cls, const int* contour, int* limits, int* ier,
            std::size_t cls_len);
int gssgsk(const int* model, const int* profile, const int* transformation, int* support, int* ier);
int gssgsf(const int* model, const int* profile, const int* transformation, int* support, int* ier);
int gsfgfa(const int* model, const int* profile, const int* transformation, int* support, int* ier);
// The parameter of the operation whose operand (a face or the element of a component) is given:
// the operand itself, which names its component (the value passed in is not read). kBadValue when no operation has that operand.
int girspb(const int* triples, const int* count, const int* operand, const int* item, int* parameter, int* ier);
// Switches the component a parameter names off (state 1) or on (0); the solid wants evaluating.
int gbmpva(const int* model, const int* solid, const int* parameter, const int* state, int* ier);
// The state of an operand: 1 while it is switched off or declared off, else 0.
int gbrpva(const int* model, const int* operand, int* state, int* ier);
int gsdiel(const int* model, const int* solid, int* a, double* values, int* b, int* ier);
// The frame of the plane a·x + b·y + c·z + d = 0 as plane data (row by row: the origin's, the first
// axis's and the second axis's coordinate for x, y and z in turn); the origin is the foot of the
// zero point. Gives 1, with a frame of zeros, for a plane of no normal.
int eparmp(const double* a, const double* b, const double* c, const double* d, double* frame);

}  // extern "C"

namespace host::ship {

inline constexpr int kNoStamp = 11871;  // I1 the identifier: its geometry has no stamp

void set_geometry_stamp(int identifier, const std::array<int, 3>& stamp);
// The dependents of a plate's limits: the limits referred to and the objects that refer to them
// (same position), and the elements erased with them.
void set_limit_dependents(int model, int plate, std::vector<int> referred, std::vector<int> referring,
                          std::vector<int> elements = {});
// The objects handed to gj7fpdp: (solid, object), in order; undone with the object layer.
const std::vector<std::pair<int, int>>& dependents_handed();
// Declares an operand switched off, as the solid's construction holds it.
void set_operand_off(int model, int operand);
// The parameters switched off by gbmpva and still off, per solid.
std::vector<int> switched_off(int model, int solid);
void reset_free_plate_services();
// A copy of an element the host keeps for an object (its type, form and data), as it keeps the
// geometry given to a limit or a group: the caller's element stays the caller's.
int keep_copy(int model, int element, int* copy, int* ier);

}  // namespace host::ship
