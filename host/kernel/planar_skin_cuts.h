#pragma once
// The skin kernels computed for skins of convex planar faces bounded by lines, where no answer is
// declared: the crossing of such a skin with a plane (a fillet mesh object whose records are the
// crossing's lines, face by face), the relimit of the skin by it (its faces clipped in place),
// the ends of a bounded line, the curve chain and pick symbol of a mesh object, and the side
// vector of a skin or plane. Each gives nullopt for a case it does not compute (the caller
// answers as declared then), else 0 or the store's code with nothing left behind.
#include <cstdint>
#include <optional>
#include <vector>

#include "host/kernel/curve_forms.h"
#include "host/model/model.h"

namespace host::kernel {

// A face as the cuts see it: its basis, its boundary lines and its corners (corner k starts
// boundary line k).
struct PlanarFace {
    int face = 0, sense = 1, basis = 0;
    std::vector<int> lines;
    std::vector<Vec> corners;
    PlaneForm plane;
};
// The faces of a skin when every one is convex, planar and bounded by lines that lie on its basis.
std::optional<std::vector<PlanarFace>> planar_faces(const model::Model& m, int skin);
// The mean of a face's corners.
Vec corner_centre(const PlanarFace& f);

// A new element of type 130 (a fillet mesh object, or a relimit mark in form 2) of the ints that
// mesh_ints writes.
int make_mesh(model::Model& m, int form, const std::vector<std::int32_t>& ints, int* elem);

// The crossing lines of the skin with a plane or planar surface, chained, as one relimit mark (its
// records: a line each, items (skin, 1) (0, line) (plane, 1) (0, line)); none made when they do
// not meet. Side +1 of the crossing is the plane's normal side.
std::optional<int> planar_crossing(model::Model& m, int skin, int plane, int& mesh);

// Relimits the skin by the crossings of planar_crossing or the contact results of planar_fillet,
// one side sign each (+1 keeps the plane's normal side, or the side away from the fillet): faces
// on the other side leave the skin, faces across the plane are replaced by their kept part on the
// same basis (uncut boundary lines kept, cut ones shortened as new lines, the crossing's line
// along the cut); the old faces, and their lines and bases that no face uses, are erased. The
// skin keeps its number (no longer closed once cut), and the crossings stay. The piece is a
// relimit mark whose record names the skin and whose key elements are the elements it was cut
// along (the plane, the fillet); none when no face is left, and the skin is then erased.
std::optional<int> planar_relimit(model::Model& m, int skin, const std::vector<int>& cutting,
                                  const std::vector<int>& sides, int& piece);
// Whether planar_relimit computes the relimit (before it changes anything).
bool relimit_computed(const model::Model& m, int skin, const std::vector<int>& cutting,
                      const std::vector<int>& sides);

// The two end points of a bounded line that a record of a mesh object or relimit mark names, as
// new point elements.
std::optional<int> line_ends(model::Model& m, int line, int& start, int& end);

// The record elements of a mesh object whose records are lines, in order.
std::optional<std::vector<int>> line_chain(const model::Model& m, int element);

// A point element at the middle of a chain of lines: the pick symbol.
std::optional<int> chain_symbol(model::Model& m, const std::vector<int>& chain, int& symbol);

// The side vector of a planar skin (its first face's normal, turned by its sense, from the
// face's centre) or of a plane or planar surface (its normal from its origin), from the foot of
// the pick point when one is given: a bounded line of the model's size / 100.
std::optional<int> side_vector(model::Model& m, int element, int point, int& vector);

}  // namespace host::kernel
