#pragma once
// The skin form kernels: fillet mesh objects (element type 130) and their mesh lists, the lists
// of fillet results, and the kernels that answer through declared results (declared.h): the
// skin-skin fillet, skin making from key elements, end curves and crossings.
//
// Block of a fillet mesh object (32-bit big-endian integers, two to a word): the record count,
// 0; then per record its element, its orientation, its item count m, 0, and m items (element,
// value); then the count of the result's faces, 0, and the faces (gsfisk walks them as a skin's).
// mesh_ints() writes it.
#include <cstdint>
#include <utility>
#include <vector>

#include "host/model/model.h"

namespace host::kernel {

inline constexpr int kFilletMesh = 130;
inline constexpr int kMeshRecordBytes = 12, kMeshItemBytes = 8;
// The words of a record of a skin's fillet-curve table (ytcrvi).
inline constexpr std::size_t kFilletCurveWords = 5;

struct MeshRecord {
    int element = 0, orientation = 1;
    std::vector<std::pair<int, int>> items;  // (element, value)
};
std::vector<std::int32_t> mesh_ints(const std::vector<MeshRecord>& records, const std::vector<int>& faces);
// The records and faces of a live fillet mesh object; false for another element or a damaged
// block.
bool mesh_records(const model::Model& m, int result, std::vector<MeshRecord>& out);
bool mesh_faces(const model::Model& m, int result, std::vector<int>& faces);

// Skins registered with the kernel (skskgr), in order.
const std::vector<int>& registered_skins() noexcept;
void reset_skin_kernels() noexcept;

}  // namespace host::kernel

extern "C" {
// The mesh list of a fillet mesh object: a new host list of 12-byte records (element,
// orientation, handle of its sub-list of 8-byte items). skgend frees it with its sub-lists.
int gsamhn(const int* n, const int* result, int* list, int* ier);
int skgend(const int* list, int* ier);
// Deletes a fillet mesh object.
int gsdmhn(const int* n, const int* result, int* ier);
// Deletes a relimit mark or a fillet mesh object (the skin boundary kernel's objects).
int skgdmh(const int* n, const int* mark, int* ier);
// Removes the entry at a position (1-based) from a list of 4-byte entries.
int sksost(const int* list, const int* position, int* ier);
// Sort and pack of a list of 4-byte entries: skstri sorts it ascending, skstas then keeps each
// value once. Both take the flag pair (1, 0), the only one the host's callers hand them.
int skstri(const int* list, const int* ascending, const int* reserved, int* ier);
int skstas(const int* list, const int* ascending, const int* reserved, int* ier);
// Where a value is in a list of 4-byte entries: the position of its first entry (1-based), 0 when
// it is not there.
int skgvpf(const int* list, const int* value, int* found, int* ier);
// Appends the 4-byte entries of a list to another.
int skgapb(const int* list, const int* from, int* ier);
// The curves of a fillet element (key "element mode"), as a new list.
int skgcas(const int* n, const int* element, const int* mode, int* list, int* ier);
// Registers a finished result skin with the kernel.
int skskgr(const int* skin, int* ier);
// Takes out of a list of 4-byte entries every value that another list holds.
int skgamb(const int* list, const int* remove, int* ier);
// Deletes the elements of a list that still stand.
int skgkil(const int* n, const int* list, int* ier);
// The same for the diagnostic stacks (mode 1, the only one its callers give).
int gisras(const int* n, const int* list, const int* mode, int* ier);
// Finishing of a new element (skin, face or curve) for the skin tools.
int skskg2(const int* n, const int* element, const int* reserved, const int* mode, int* ier);
// The relimit marks of a piece handed to the skin boundary kernel: the kernel's list of them, new.
int skgvmh(const int* n, const int* piece, int* list, int* ier);
// Passes the marks of a cutting element onto a piece of the skin it cut.
int gstmhs(const int* n, const int* element, const int* skin, int* ier);
// Settles a curve on a skin it lies on.
int gscici(const int* n, const int* curve, const int* skin, int* ier);

// Declared kernels. Keys (key_of): gsstsk "skin1 side1 skin2 side2"; sksski the key elements;
// skssk2 the key elements, then "/" and the stops (4-byte entries), then, with a face list, "/"
// and the faces; sksfac the boundary elements.
// The cut of a skin by the elements of a cutting list, one side sign each in the side list (key
// "skin / cutting elements / sides"): the declared first list replaces the cutting list's
// entries (the pieces of the skin), the next three are the three output lists; the code (4905,
// 4906, 422 and others) comes with them.
int gssrsk(const int* n, const int* skin, const int* cutting, const int* sides, int* out1, int* out2, int* out3,
           int* ier);
// The offset of a skin by a thickness (key "skin thickness", the thickness as %g writes it): the result (its first element made or its
// first integer, 0 for none) comes out with the declared code, which may go with a result.
int gssosk(const int* n, const int* skin, const double* thickness, int* result, int* ier);
// The three stacks of diagnostic elements of the last offset (key ""), new lists.
int gbpse1(const int* n, int* work, int* stack1, int* stack2, int* stack3, int* ier);
// A point element on a skin, on its face when face is not 0 (key "skin face"), and a direction
// there: the point made, three declared reals.
int sksbpl(const int* skin, const int* face, int* point, double* direction, int* ier);
// The faces of a skin at a point element (key "skin"): their count and a new list of them.
int gsoxmb(const int* n, const int* point, const int* skin, int* count, int* stack, int* ier);
// The fillet-curve table of a skin (key "skin"): the declared integers are the record count n,
// then the records' words; base receives a new host list of n records of five 32-bit words (those
// not declared zero), which the caller frees.
int ytcrvi(const int* skin, int* count, int* base, int* work, int* ier);
// A curve made for an edge within a tolerance (key "edge"): the element made.
int gscoed(const int* n, const int* edge, const double* tolerance, int* curve, int* ier);
// Puts a piece into a skin, or takes it out when it is in (key "skin piece"): the skin as it
// comes out and the result (3: the piece is out afterwards) as declared integers, and a list.
int gsfmsk(const int* n, int* skin, const int* piece, int* result, int* list, int* ier);
// Whether a piece stays bounded by an element (key "piece element"): the flag, a declared int.
int skgamh(const int* n, const int* piece, const int* element, int* flag, int* ier);
// Whether an element left over by a cut must stay (key "element"): the flag, a declared int.
int sksdsk(const int* element, int* flag, int* ier);
// The skin-skin fillet: the results, per skin its results and their side values; the declared
// code in ier (2997 and others come with their results).
int gsstsk(const int* n, const int* skin1, const int* side1, const int* skin2, const int* side2,
           const int* radii, int* results, int* results1, int* values1, int* results2, int* values2,
           int* ier);
// The intersection of a skin with another element (key "skin other"): the intersection
// elements, and per element a side sign for each of the two, in three new lists.
int gscxsk(const int* n, const int* skin, const int* other, int* elements, int* sides1, int* sides2, int* ier);
// A skin made of the key elements of a list (with a list of stops).
int sksski(const int* list, int* skin, int* ier);
int skssk2(const int* list, const int* stops, const int* faces, int* skin, int* ier);
// A face bounded by the elements of a list.
int sksfac(const int* list, int* face, int* ier);
// The connection surface between two bases (key "base1 base2").
int gsccsr(const int* n, const int* base1, const int* base2, int* surface, int* ier);
// The curve chain of an element (key "element"), as a new list of 4-byte curves.
int skgmhn(const int* n, const int* element, int* chain, int* ier);
// The pick symbol of a curve chain or of a list of 8-byte entries (key "order kind"), and that of
// a fillet element (key "element order"): the symbol element made.
int sksmsy(const int* list, const int* order, const int* kind, int* symbol, int* ier);
int sksbsy(const int* element, const int* order, int* symbol, int* ier);
// The k-th element linked to an element (key "element k"; k 0: its link).
int gislnk(const int* n, const int* element, const int* k, int* linked, int* ier);
// The two ends of a curve (key "curve mode"): their positions, an element made at each end, and
// per end a flag (0: a free end). Declared ints: the two elements, the two flags; reals: the
// two positions.
int gslimp(const int* n, const int* curve, const int* mode, double* positions, int* ends, int* flags, int* ier);
// Where a curve meets an element (key "curve element"): a status (declared int) and two new
// lists, the candidate boundaries and the crossings. An answer with reals gives, for a point on a
// skin, candidates of 32-byte boundary-point records: per entry two reals (float64 at bytes 0 and
// 8) and three integers of the first declared list (int32 at 16, 20 and 24, the last an element).
int gswhpb(const int* n, const int* curve, const int* element, int* status, int* candidates, int* crossings,
           int* ier);
// The side vector of a main element (HM035): on an element at a pick point (key "element
// point"), or on an element towards those of a list (key: the list's entries, "/", the element);
// the vector element made. sksivc reverses a side vector (key "vector"; only its code); one
// shown as a line (its unit direction the third to fifth reals) points the other way after it.
int sksbvc(const int* element, const int* point, int* vector, int* ier);
int sksevc(const int* list, const int* element, int* vector, int* ier);
int sksivc(const int* vector, int* ier);
// Whether an element is linked (key "element"): 1 or 0.
int girnlk(const int* n, const int* element, int* linked, int* ier);
// The edge of an element after a previous one (0: the first; key "element previous"): the edge
// (0: none), a flag set when there is no further edge, a flag set for a bounded edge.
int gisedg(const int* n, const int* element, const int* previous, int* edge, int* last, int* bounded,
           int* ier);
// The candidate skins of a face. The face's path (key "face"): three declared integers, the second
// of which names it to gcwvsf. Its candidate pieces (key "face"): a new list. A candidate skin of
// a piece (key "path piece"): the element made. The crossings of a skin with an element (key "skin
// element"): a new list of the elements made.
int girpth(const int* n, const int* face, int* first, int* second, int* third, int* ier);
int girkrs(const int* n, const int* face, int* pieces, int* ier);
int gcwvsf(const int* n, const int* path, const int* piece, int* skin, int* ier);
int gsopob(const int* n, const int* skin, const int* element, int* crossings, int* ier);
// The distance between two elements (key "first second"), as a declared real (measured between
// two planes when none is declared: 0 for planes that cross), and a new point on
// each where it is measured. The point of a curve at a segment and parameter (key "curve segment
// mode"; the journal key is the segment and the parameter as %g writes it): the point made.
int gsoipp(const int* n, const int* first, const int* second, double* distance, int* point1, int* point2, int* ier);
int gseimp(const int* n, const int* curve, const int* segment, const double* parameter, const int* mode, int* point,
           double* work, int* ier);
}
