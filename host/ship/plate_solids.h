#pragma once
// The ship services around the solids of plates, as declared by a test or the site: gj7tps gives
// the ship kind of a solid's face or primitive, the one its smart descriptive words (sh2wrds)
// give first (0 when none is declared; the part is not read), gj7fprv the view a part shows
// (below 2 design, 2 manufacturing; a declared count in its place), the feature it carries (0
// when none) and the handle of its view list, 0 unless it has both views (part_views.h), ftaini opens the work on a
// feature (started 1, or 0 when it is declared not to start) and ftaext closes it, sh2ufla brings a plate's flags up to date
// after a change of its thickness (what it was called on is recorded); gj0ive gives the box of a
// part: that of the solid its geometry word names (from the solid's components), kWrongKind when
// it has none; sh2ogct the contour curves of an object in a new list of 4-byte handles (0 when
// none are declared); sh2npsc ties a solid to an object (the calls are recorded); sh2rhfc the face
// of a solid's first component on the side given (1 or 2; the kind is not read), kNoComponent for
// a solid of no component.
// The cutting services: topfam gives the faces of a face's topological family (declared; the face
// alone when none is) into a table of room entries, 6035 when the family holds more (the first
// room of them given); f4ceso4 the curves of the trace of a face on a plate, by the data word of
// the face, in a new list of 4-byte handles (0 when none are declared); sh2cop1 a new solid that
// cuts a hole out of a plate on a solid: one extrusion of the hole's first contour curve (0 when
// none is declared) across the support (what it was called on is recorded).
// The carried values of a part: sh2roag fills a work area of kCarriedWords integers from the part
// (the part, then its declared values, 0 when none), sh2soag hands them on to the part's new solid
// (the calls are recorded).
// Each passes through the call journal under its name.
#include <array>
#include <cstddef>
#include <vector>

extern "C" {

int gj7tps(const int* model, const int* part, const int* face, int* kind, int* ier);
int gj7fprv(const int* model, const int* solid, int* view, int* feature, int* view_list, int* ier);
int ftaini(const int* model, const int* feature, int* started, int* ier);
int ftaext(const int* model, const int* feature, int* ier);
int sh2ufla(const int* model, const int* part, const int* word, int* ier);
int gj0ive(const int* model, const int* part, const char* cls, double* lower, double* upper, int* ier,
           std::size_t cls_len);
int sh2ogct(const int* model, const int* object, int* list, int* ier);
int sh2npsc(const int* model, const int* object, const int* solid, const int* kind, const int* flag, int* ier);
int sh2rhfc(const int* model, const int* solid, const int* kind, const int* side, int* face, int* ier);
int topfam(const int* identifier, int* count, int* table, const int* room, int* ier);
int f4ceso4(const int* model, const int* word1, const int* word2, int* contour, int* ier);
int sh2cop1(const int* model, const int* owner, const int* item, const int* support, int* cutting, int* ier);
int sh2roag(const int* model, const int* part, int* area, int* ier);
int sh2soag(const int* model, const int* part, const int* solid, const int* area, int* ier);

}  // extern "C"

namespace host::ship {

void set_face_kind(int model, int face, int kind);
// A primitive's smart code as the host holds it: the descriptive word of a code that has one
// (sh2wrds), else the declared kind.
void set_smart_code(int model, int primitive, int code);
void set_solid_feature(int model, int solid, int feature, bool starts = true);
// The count gj7fprv gives first for an object in place of its view.
void set_revision_count(int model, int object, int count);
// The features opened by ftaini and not closed by ftaext.
int open_features();
// The plates sh2ufla was called on, in order.
const std::vector<int>& flags_updated();
// A part's box as gj0ive gives it, in place of that of its solid.
void set_part_box(int model, int part, const std::array<double, 3>& lower, const std::array<double, 3>& upper);
void set_contour_curves(int model, int object, std::vector<int> curves);
struct SolidTie {
    int object = 0, solid = 0, kind = 0, flag = 0;
};
// The calls of sh2npsc, in order.
const std::vector<SolidTie>& solids_tied();
inline constexpr int kFamilyTooLarge = 6035;
inline constexpr int kCarriedWords = 4;
void set_face_family(int model, int face, std::vector<int> faces);
void set_face_trace(int model, int word, std::vector<int> curves);
struct CuttingSolid {
    int owner = 0, item = 0, support = 0, solid = 0;
};
// The calls of sh2cop1, in order.
const std::vector<CuttingSolid>& cutting_solids_built();
void set_carried_values(int model, int part, std::array<int, kCarriedWords - 1> values);
struct CarriedValues {
    int part = 0, solid = 0;
    std::array<int, kCarriedWords> area{};
};
// The calls of sh2soag, in order.
const std::vector<CarriedValues>& carried_values_handed();
// Forgets the declarations and records (reset() does it too).
void reset_plate_solids();

}  // namespace host::ship
