#pragma once
// Planes, surfaces, faces and skins of the 3D element store, with their topology walks.
//
// Data blocks (host words, big-endian):
//   plane (4:1) and planar surface (5:1): the plane record, nine reals in three rows, x, y and z,
//     each the coordinate of the origin, of the first axis and of the second axis (so the origin
//     is values 1, 4 and 7): what girmat reads and giwpln takes.
//   cylindrical surface (5:3): eleven reals, the centre of its base circle, its axis and its
//     reference direction (unit vectors, the reference across the axis: where the angle round the
//     axis is 0), its radius and its height along the axis; a point of it is
//     centre + radius (cos a reference + sin a (axis x reference)) + h axis, 0 <= h <= height.
//   face (6:1): word 0 the basis element (BE32 at 0) and the count of boundary curves (BE32 at 4);
//     then one word per boundary curve (BE32 at 0).
//   skin (13:1): word 0 the count of faces (BE32 at 0) and the closed flag (BE32 at 4); then one
//     word per face, the face (BE32 at 0) and its orientation, +1 or -1 (BE32 at 4).
#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "host/model/model.h"

namespace host::model {
namespace kind {
inline constexpr int kSurface = 5, kFace = 6, kVolume = 7, kSkin = 13;
inline constexpr int kPlanarForm = 1;
inline constexpr int kCylinderForm = 3;  // of a surface
inline constexpr std::size_t kCylinderWords = 11;
}  // namespace kind

// A plane's origin and axes, and the plane record that holds them.
struct PlaneAxes {
    std::array<double, 3> origin{}, u{}, v{};
};
std::array<double, 9> plane_record(const PlaneAxes& a) noexcept;
PlaneAxes plane_axes(std::span<const double, 9> record) noexcept;
// Nine reals in the order of the description's statement: origin, first axis, second axis.
PlaneAxes origin_then_axes(std::span<const double, 9> values) noexcept;
// The axes of a stored plane or planar surface; false when its block is shorter than a record.
bool plane_axes_of(std::span<const Word> block, PlaneAxes& out) noexcept;
// The axes of a live plane or planar surface (a background plane's too, which keeps its origin and
// axes one after the other); false for another element or a damaged block.
bool planar_axes(const Model& m, int elem, PlaneAxes& out) noexcept;
// Writes the plane record of the axes over the first nine words of a block (of nine or more).
void store_plane_axes(std::span<Word> block, const PlaneAxes& a) noexcept;
// Whether two axes span a plane: finite, neither zero, not parallel.
bool spans_plane(const std::array<double, 3>& u, const std::array<double, 3>& v) noexcept;

// Creation (0 or the store's code): a plane or planar surface of its origin and axes (kBadValue
// when they are not finite or span no plane), given as PlaneAxes or as nine reals in the order
// of the description's statement (origin, first axis, second axis); a face on a basis with its
// boundary curves; a skin of faces with their orientations (same count).
int make_plane(Model& m, const PlaneAxes& axes, int* elem);
int make_planar_surface(Model& m, const PlaneAxes& axes, int* elem);
int make_plane(Model& m, std::span<const double, 9> origin_and_axes, int* elem);
int make_planar_surface(Model& m, std::span<const double, 9> origin_and_axes, int* elem);
// A cylindrical surface of its centre, axis, reference direction, radius and height: the two
// directions are made unit vectors, the reference square to the axis; kBadValue when a direction
// is null, they are parallel, or the radius or the height is not above 0.
int make_cylindrical_surface(Model& m, std::span<const double, kind::kCylinderWords> def, int* elem);
int make_face(Model& m, int basis, std::span<const int> boundary, int* elem);
int make_skin(Model& m, std::span<const int> faces, std::span<const int> senses, bool closed, int* elem);

struct SkinFace {
    int face = 0, sense = 1;
};
// The faces of a live skin in order; false when the element is no skin or its block is damaged.
bool skin_faces(const Model& m, int skin, std::vector<SkinFace>& out);
// Whether a live face other than `except` refers to an element, as basis or boundary.
bool used_by_other_face(const Model& m, int elem, int except);
// The basis and the boundary curves of a live face; false when it is no face or is damaged.
bool face_parts(const Model& m, int face, int& basis, std::vector<int>& boundary);

// Model standards by element type and 16-character name (giustv): two answers. reset_skin_store
// forgets them, the highlights and the parents.
void set_model_standard(const Model& m, int type, std::string_view name, int first, int second);
void reset_skin_store() noexcept;

// The parent of an element that girmnp gives (0: none).
void set_parent(const Model& m, int elem, int parent);
int parent_of(const Model& m, int elem) noexcept;

// Whether an element is highlighted (giihlt).
bool highlighted(const Model& m, int elem) noexcept;
// The display type modtys gave an element (0: none).
int display_type(const Model& m, int elem) noexcept;

}  // namespace host::model

extern "C" {
// A skin's faces, their orientations (new host lists of 4-byte items) and a third list of 8-byte
// reals, each face's gap to the skin's other faces (0 where it shares a boundary with one), that
// the caller frees; a fillet result (type 130) gives its faces, each of orientation 1 and gap 0.
// kWrongKind for another element.
int gsfisk(const int* n, const int* skin, int* faces, int* senses, int* third, int* ier);
// The basis of a face, or the element carrying an edge (its parent), and that element's type.
int girbas(const int* n, const int* face, int* basis, int* type, int* ier);
// The boundary curves of a face, as a new host list.
int gislim(const int* n, const int* face, int* list, int* ier);
// A model standard of an element type by name (16 characters): its two answers; an unset one
// answers 0 and 0.
int giustv(const int* n, const int* type, const char* name, int* first, int* second, int* ier,
           std::size_t name_len);
// Rewrites the header record (16 bytes) of the element of a reference. This store keeps the
// element's header as it is: only the reference is checked.
int modhea(const int* ref, const void* record, int* ier);
// Deletes an element made by a kernel call (a fillet element, a candidate skin).
int gicdte(const int* n, const int* elem, int* ier);
// The parent of an element (mode 1): 0 when it has none.
int girmnp(const int* n, const int* elem, const int* mode, int* parent, int* ier);
// Highlight of an element on (1) or off (0).
int giihlt(const int* n, const int* elem, const int* flag, int* ier);
// The display flag of a point element (0 or 1); the stand-in checks the element and the flag.
int giitns(const int* n, const int* elem, const int* flag, int* ier);
// Highlight of a skin of the current model on (1) or off (0).
int skshlt(const int* skin, const int* flag, int* ier);
// Skins built from faces. New faces of a surface, copies of those it bears (one face of the
// whole surface when it bears none), as a new list.
int gsfcsf(const int* n, const int* surface, int* list, int* ier);
// A new open skin of the first count faces of an array, each of orientation 1 (mode 1; the work
// area is not read).
int gcwski(const int* n, const int* count, const int* faces, const void* work, const int* mode, int* skin, int* ier);
// Takes the faces of a list out of a skin: how many went out and how many stay.
int skgmsk(const int* n, const int* skin, const int* faces, int* removed, int* left, int* ier);
// The elements a skin is made of (mode 1: its faces): their count and a new list of them.
int skgpre(const int* n, const int* skin, const int* mode, int* count, int* list, int* ier);
// Planar faces built edge by edge. A straight edge on a plane made by gcwpln between two
// parameter points, given by an 80-byte record (u and its increment at 48 and 56, v and its
// increment at 64 and 72, big-endian reals): a bounded line carried by the plane, answered as the
// edge and as its curve.
int gcwedg(const int* n, const void* record, const int* plane, int* edge, int* curve, int* ier);
// The face bounded by a loop of edges carried by one element (mode 1).
int gcwfac(const int* n, const int* mode, const int* count, const int* edges, int* face, int* ier);
// Deletes a face of the current model with its boundary elements and basis where no other face
// uses them.
int sksdfa(const int* face, int* ier);
// The display type of the element of a reference (giucnz), and its display brought up to date.
int modtys(const int* ref, const int* type, int* ier);
int visele(const int* ref, int* ier);
}
