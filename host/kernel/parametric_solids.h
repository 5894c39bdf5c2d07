#pragma once
// The parametric solid modeller's store: a solid (17) is a tree of components, each made by a
// construction kind and bounded by two limit faces: a prism of a contour between two limit planes
// (24), an extrusion of a profile by two lengths (51) or a swept section (23). The routines read a
// component's inputs, move its limits and re-evaluate the solid; what a real modeller computes
// from them (the faces' shape, the booleans) is not computed here: a change only marks the solid
// for re-evaluation and gbuexe marks it evaluated again.
//
// Faces are numbered within their model; a component's two faces name it in the routines. A solid
// of the store lives as long as its element and its model: a store entry whose element is erased,
// or whose model was replaced, is no solid any more.
#include <array>
#include <functional>
#include <span>
#include <utility>
#include <string>
#include <vector>

namespace host::kernel::solids {

inline constexpr int kPrism = 24, kExtrusion = 51, kSwept = 23;
inline constexpr int kSphere = 1;  // the store's own: a sphere about a centre
inline constexpr int kSolidType = 17;
inline constexpr int kNoComponent = 3571;  // I1 the solid, I2 the face: no component of it holds the face
inline constexpr int kOtherKind = 3572;    // I1 the face, I2 the component's kind: not of the kind the routine reads
inline constexpr int kBadSide = 3573;      // I1 the side given (1 or 2 wanted)

struct Component {
    int element = 0;  // the component's own element (17, form 3)
    std::array<int, 2> faces{};
    int kind = 0;
    // Extrusion: its profile, the lengths of the two limits from the profile along its direction,
    // the kinds of the two limits.
    int profile = 0;
    std::array<double, 2> lengths{};
    std::array<int, 2> limit_kinds{};
    std::array<double, 3> direction{};
    // Prism: contours (their curve counts, then the curves), the direction, the plane data of the
    // two limit planes and of the contour's plane (nine values each, origin in 1, 4 and 7), the
    // tolerance it was built with.
    std::vector<int> counts, curves;
    std::array<std::array<double, 9>, 2> limits{};
    std::array<double, 9> contour_plane{};
    double tolerance = 0;
    // Swept section: the curves it sweeps along (one for a member's spine) and the profile's axis.
    std::vector<int> spines;
    int axis = 0;
    // Sphere: its centre and the two sizes it was made with.
    std::array<double, 3> centre{};
    std::array<double, 2> sizes{};
};

struct Solid {
    std::vector<Component> components;
    bool evaluated = true;
    int evaluations = 0;  // how often gbuexe evaluated it
    std::string name;     // as gbmide gave it, trailing blanks dropped
};

// A new solid element of the model with no component (of the form: 2 a part's representation);
// 0 or the host error.
int make_solid(int model, int* solid, int form = 1);
// Gives the solid element copy the components of source, each with a new element and new faces,
// its inputs replaced by what copy_input makes of them (0 or an error, which undoes the copy);
// the components' (source, copy) elements are appended to component_pairs when given.
int duplicate(int model, int source, int copy, const std::function<int(int, int*)>& copy_input,
              std::vector<std::pair<int, int>>* component_pairs);
// Puts the components of replacement in place of the solid's component on a face, in its node;
// replacement is left with none (its element stays the caller's), the component replaced goes with
// its element. 0 or the error (kNoComponent for a face no component has, or a replacement of none).
int put_in_place(int model, int solid, int face, int replacement);
// Adds a component of each kind to a solid of the store; its two faces come back (numbered after
// the model's last). 0 or the host error.
int add_extrusion(int model, int solid, int profile, const std::array<double, 3>& direction, double length1,
                  double length2, int limit1, int limit2, std::array<int, 2>* faces);
int add_prism(int model, int solid, std::span<const int> curves, const std::array<double, 3>& direction,
              const std::array<double, 9>& limit1, const std::array<double, 9>& limit2,
              const std::array<double, 9>& contour_plane, double tolerance, std::array<int, 2>* faces);
int add_swept(int model, int solid, int profile, std::array<int, 2>* faces);
// Gives a swept component (named by a face) the curves it sweeps along and its profile's axis.
int set_sweep(int model, int solid, int face, std::vector<int> spines, int axis);
int add_sphere(int model, int solid, const std::array<double, 3>& centre, const std::array<double, 2>& sizes,
               std::array<int, 2>* faces);

// The solid of the store, nullptr when the element is none (any longer).
const Solid* find(int model, int solid);
// The solid of the model whose component holds a face, and that component's node (its position
// in the solid, from 1); false when no solid of the store holds the face.
bool holder(int model, int face, int* solid, int* node);
// The solid whose component has the element as its own, and that component's node.
bool owner_of_component(int model, int element, int* solid, int* node);
// The component holding a face, nullptr when none.
const Component* component_of(int model, int solid, int face);

// Plane data (nine values) of the plane a·x + b·y + c·z + d = 0 of a unit normal (a, b, c): its
// origin the foot of `near` on it, its first axis the nearest to `axis` in it.
std::array<double, 9> plane_data(const double* plane, const std::array<double, 3>& near,
                                 const std::array<double, 3>& axis);
// The box of a solid from its components: each prism's contour ends carried onto its limit
// planes along its direction, each extrusion's profile ends carried by its two lengths (lines,
// points and the ends of other curves only); false when no component gives a point.
bool box(int model, int solid, std::array<double, 3>* lower, std::array<double, 3>* upper);

// The planar faces of a solid made of prisms, as the corners of each: for every contour its side
// walls, then its two caps (the contour carried along the direction onto each limit plane).
// None when the solid is none or has a component of another kind, or a contour of curves that are
// not straight.
std::vector<std::vector<std::array<double, 3>>> prism_faces(int model, int solid);

void reset() noexcept;

}  // namespace host::kernel::solids

extern "C" {

// The number of components of a solid, and their triples (element, face of limit 1, face of
// limit 2) in an array of 3 n integers.
int gircsl(const int* n, const int* solid, int* count, int* ier);
int gircsg(const int* n, const int* solid, const int* count, int* triples, int* ier);
// An extrusion's profile, its two lengths and the kinds of its two limits.
int girsof(const int* n, const int* solid, const int* face, int* profile, double* length1, double* length2,
           int* limit1, int* limit2, int* ier);
// A prism's list sizes (size2 its curves, size1 its contours) and the plane data of its contour's
// plane; the word is 0.
int girsct(const int* n, const int* solid, const int* face, int* size2, double* contour_plane, int* word,
           int* size1, int* ier);
// A prism's inputs: the curve counts of its contours (size1 of them are written at most), its
// curves, its direction, the plane data of its two limits and its tolerance; the word is 0.
int girspm(const int* n, const int* solid, const int* face, const int* size1, int* counts, int* curves,
           double* direction, double* limit1, double* limit2, double* tolerance, int* word, int* ier);
// Moves limit side (1 or 2) of the component on a face: an extrusion's to a length from its
// profile, a prism's onto the plane (a, b, c, d) (a·x + b·y + c·z + d = 0, (a, b, c) normed here).
int gbmplg(const int* n, const int* solid, const int* face, const int* side, const double* distance, int* ier);
int gbmppl(const int* n, const int* solid, const int* face, const int* side, const double* plane, int* ier);
// The sweep data of a swept component, named by its element or a face: new lists of its profile
// curves and of the curves it sweeps along (0 when none), a third list (always 0), five words
// (0), its profile's axis in the ninth output and two further words (0).
int girswe(const int* n, const int* solid, int* profiles, int* spines, int* third, int* o4, int* o5, int* o6,
           int* o7, int* o8, int* axis, int* o10, int* o11, int* ier);
// Names the solid that holds a component (named by its element or a face): the first length
// characters of a 72-character name, 1 to 72 of them. The representation is not read.
int gbmide(const int* n, const int* representation, const int* solid, const int* length, const char* name,
           int* ier, std::size_t name_len);
// Changes the inputs of a component, named by its element or a face. Lists of nine entries whose
// first is that solid remove the element in entry 4 and insert the one in entry 9 of the other
// list in its place; any other pair of lists replaces each element of the first by the element at
// the same position of the second. Marks the solid for evaluation; kBadValue for an element that
// is not an input, or lists of unequal lengths, and nothing is changed then.
int gbmppr(const int* n, const int* solid, const int* removal, const int* insertion, int* ier);
// Sets the direction of a prism component (on a face) of a solid; option 1.
int gbmpve(const int* n, const int* solid, const int* face, const int* option, const double* vector, int* ier);
// Re-evaluates a solid of the store.
int gbuexe(const int* n, const int* solid, int* ier);
// Edits of a solid's tree at a node (a component's position, from 1). gbmbia inserts the
// components of another solid of the store after the node (mode 1) or before it (any other); that
// solid becomes part of the tree, its element goes. gbmbre replaces the component at the node by
// those of another solid, which is left with none (its element stays the caller's); the component
// replaced goes with its element. gbmbde removes a component, named by its element or one of its
// faces. Each marks the
// solid for evaluation; kBadValue for a node outside the tree or a solid edited with itself.
int gbmbia(const int* n, const int* solid, const int* node, const int* mode, const int* inserted, int* ier);
int gbmbre(const int* n, const int* solid, const int* node, const int* mode, const int* replacement, int* ier);
int gbmbde(const int* n, const int* solid, const int* item, int* ier);
// A new solid of one sphere about a centre, with two sizes and two subdivision counts (not kept);
// its component's element is hung on it as its result (gircas 2).
int gcwsph(const int* n, const double* centre, const double* size1, const double* size2, const int* count1,
           const int* count2, int* sphere, int* ier);
// A new solid of one prism of count curves between the planes a and b (plane data) along a
// direction, with a tolerance; the contour's plane is a's.
int gcwspm(const int* n, const int* count, const int* curves, const double* direction, const double* a,
           const double* b, const double* tolerance, int* solid, int* ier);

}  // extern "C"
