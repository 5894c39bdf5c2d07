#pragma once
// The skin-skin fillet of constant radius computed for two planar skins whose planes meet, where
// no answer is declared: the cylinder tangent to both planes on the chosen sides, its face
// between the two contact lines, and the fillet mesh objects the skin tools read.
//
// What it makes: the cylindrical surface (its reference towards the contact on the first skin),
// the contact line on each skin (both running along the axis over the span where both skins hold
// them), the end arcs, the face bounded by line 1, the far arc, line 2 and the near arc; the
// fillet result (records: the two contact lines, items (skin, 1) (0, line); faces: the face) and
// per skin a contact, a relimit mark (record: its line, items (skin, 1) (0, line) (fillet, 1)
// (0, line)) whose key element is the fillet, so that the two contacts pair; the skin is
// relimited along it, and it goes with the other marks when the kernel is reset.
#include <optional>
#include <vector>

#include "host/kernel/curve_forms.h"
#include "host/model/model.h"

namespace host::kernel {

struct SkinFillet {
    int surface = 0, face = 0, fillet = 0;
    int line1 = 0, line2 = 0;        // the contact lines on skin 1 and skin 2
    int contact1 = 0, contact2 = 0;  // the contact results
};

// The fillet of radius r on side1 of skin 1 (+1: its faces' normal side, turned by their sense)
// and side2 of skin 2. nullopt for skins that are not planar (every face on one plane) or whose
// planes are parallel; 0 with nothing made when the contact lines have no common span on the
// skins or a skin would keep nothing beyond its contact; else 0 or the store's code with nothing
// left behind.
std::optional<int> planar_fillet(model::Model& m, int skin1, int side1, int skin2, int side2, double r,
                                 SkinFillet& out);

// The cut a contact result makes on its skin: through its contact line, across the skin's plane,
// its normal (side +1) pointing away from the fillet; the contact line in line. nullopt for
// another element.
struct ContactCut {
    Vec o, n;
    int line = 0;
};
std::optional<ContactCut> contact_cut(const model::Model& m, int contact);

// The skin of the faces of fillet results, in their order (each of orientation 1): the skin a
// fillet's results are grouped into. nullopt unless every element is a fillet result with faces,
// none of them twice; else 0 or the store's code.
std::optional<int> fillet_skin(model::Model& m, const std::vector<int>& results, int& skin);

// The curves of a fillet result (its records' curves, each once) that bound no face: none for a
// computed fillet, whose contact lines bound its face and the trimmed skins. nullopt unless the
// element is a fillet result with faces.
std::optional<std::vector<int>> fillet_curves(const model::Model& m, int result);

// Whether a point lies on the face of a computed fillet result (within the point tolerance);
// nullopt when the element is no such result or the element no point.
std::optional<bool> point_on_fillet(const model::Model& m, int point, int fillet);

}  // namespace host::kernel
