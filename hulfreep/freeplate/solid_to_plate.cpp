// A solid turned into a free plate: the checks before, the analysis of its plate body (support,
// thickness, material side, contour), then a new plate made for it or the plate that owns it
// re-fitted, and every temporary element removed on both exits.
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/curve_measures.h"
#include "host/kernel/frame_transforms.h"
#include "host/kernel/parametric_solids.h"
#include "host/kernel/patch_surfaces.h"
#include "host/kernel/skin_kernels.h"
#include "host/kernel/solid_faces.h"
#include "host/kernel/vectors.h"
#include "host/drafting/unit_vectors.h"
#include "host/extract/piping_tables.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/definition_values.h"
#include "host/model/element_erasers.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/model/support_boundaries.h"
#include "host/objects/routines.h"
#include "host/ship/cover_services.h"
#include "host/ship/cutout_services.h"
#include "host/ship/free_parts.h"
#include "host/ship/free_plate_services.h"
#include "host/ship/member_services.h"
#include "host/ship/part_bookkeeping.h"
#include "host/ship/part_filing.h"
#include "host/ship/pillar_services.h"
#include "host/ship/plate_services.h"
#include "host/ship/plate_solids.h"
#include "host/ship/profile_cutouts.h"
#include "host/ship/support_objects.h"
#include "host/strings/strings.h"
#include "hulfreep/freeplate/free_plate.h"
#include "hulfreep/functional/neighbour_parts.h"
#include "hulfreep/hulfreep.h"
#include "hulfreep/queries/object_layer.h"
#include "hulfreep/queries/ship_links.h"
#include "hulfreep/solids/solid_work.h"

namespace {

using host::Name8;
using hulfreep::IntArray;
using hulfreep::OwnedList;

// Carries one Conversion through a chain of steps: sh2rssp resolves the given element to a solid
// and lets the solid's owner decide the route, analyse fills in support, contour, thickness and
// sign, and create_plate or update_plate uses them before finish_plate writes the values and the
// placement. A nonzero element or list handle in the Conversion marks something this call must
// still clean up, so a step that gives one away or erases it sets it to 0. Outcomes without a
// plate are no errors: they set a status and leave through the same clean exit as a success.
constexpr int kSolidType = 17, kObjectType = 40, kPlaneType = 4, kSurfaceType = 5, kBasedSurfaceType = 6,
              kSkinType = 13, kCompositeCurve = 24;
constexpr int kPrismKind = 24, kExtrusionKind = 51;

// The part type classes in the order they are tested, and which of them a planar or a surface
// plate type may be a kind of.
constexpr std::array<const char*, 6> kTypeClasses = {"J7PLPTY0", "J7BRACY0", "J7CUPTY0",
                                                    "J7SHETY0", "J7WEBTY0", "J7FACTY0"};
// Both masks are read with the index of kTypeClasses, so the three arrays must be changed
// together. J7CUPTY0 at index 2 fits a surface plate alone, while J7FACTY0 at index 5 fits both
// kinds.
constexpr std::array<bool, 6> kPlanarClass = {true, true, false, false, true, true};
constexpr std::array<bool, 6> kSurfaceClass = {false, false, true, true, false, true};

// Tested against the code gj7tps gives for an operand of the solid. An operand with one of these
// codes is switched off while the contour is read, provided it is active.
bool makes_feature(int code) {
    for (int c : {1, 2, 5, 7, 10, 11, 12, 13, 14, 16, 19})
        if (code == c) return true;
    return false;
}
// These codes set the features flag without adding an operand to the switching list. The contour
// then still comes from the face of the primitive, though nothing is switched for them.
bool marks_features(int code) { return code == 9 || code == 21 || code == 22; }

// Everything the steps of one conversion share. It has no destructor of its own that erases model
// elements, so both exits of sh2rssp must do so, and 0 stands for an element not made or no longer
// owned.
struct Conversion {
    explicit Conversion(const int* m) : model(m) {}
    const int* model;
    int solid = 0;  // the element worked on (a structure object's representation)
    // A view of the caller's array, valid for the duration of the call.
    std::span<const int> codes;
    // Owner and flags.
    int owner = 0;
    Name8 owner_cls, owner_type;
    // planar_valid and surface_valid say that the matching type name below was given and is of a
    // fitting class; the names mean nothing without them. update selects update_plate instead of
    // create_plate.
    bool planar_valid = false, surface_valid = false, user_part = false, owner_plate = false, update = false;
    bool prism = false, extrusion = false, features = false;
    Name8 part_type, planar_type, surface_type;
    double t[5] = {};
    // The transformation current before, and what sh2asp gives.
    int current = 0, current_second = 0, e1 = 0, e2 = 0, second = 0;
    // The analysis.
    int kind = 0, primitive = 0, support = 0, opposite = 0, side = 0, support_type = 0;
    // normal has unit length once support_normal has run, and finish_plate relies on that for its
    // plane. sign is 1 or -1 and is stored beside the thickness.
    double normal[3] = {}, thickness = 0;
    int sign = 1;
    // Three integers for each operation: its code, then its two operands.
    IntArray operations;
    int operation_count = 0;
    std::vector<int> feature_operands;
    // contour, ordered and new_limits are lists that are freed without touching the elements in
    // them. The elements in temporary are erased together with their list, so one that stands in
    // both contour and temporary is erased once.
    int contour = 0, ordered = 0, temporary = 0, new_limits = 0;
    int reference_point = 0, wire = 0;
    // A plate this call made (deleted again on failure), and the support element it took.
    int created = 0, created_support = 0;
};

// Appends an element to a list of the machine's integers, made when its handle is 0.
int remember(int* list, int element, int* ier) {
    // An element that could not be appended still belongs to the caller, which is why
    // analyse_prism erases its copy when this fails.
    const int four = 4;
    if (*list == 0 && gusini(&four, list, ier)) return host::kFailed;
    int at = 0;
    return host::push_handle(*list, element, ier, &at);
}

// The three coordinates of a point element.
int point_of(const int* model, int point, double* xyz, int* ier) {
    unsigned char words[24];
    const int three = 3;
    if (girmat(model, &point, &three, words, ier)) return host::kFailed;
    // The host delivers the coordinates as big-endian doubles of eight bytes each, hence the
    // 24-byte buffer.
    for (std::size_t k = 0; k < 3; ++k) xyz[k] = host::load_be_f64(words + 8 * k);
    return host::kOk;
}

// An element of a host array of 32-bit handles (from gsfgbd), released at the end of its scope.
struct ClosedCurves {
    ~ClosedCurves() {
        // Without a successful read there is nothing to release. A destructor cannot report an
        // error, so the code goes to a local variable.
        if (descriptor[0] == 0) return;
        int e = 0;
        giares(&descriptor[0], &e);
    }
    int read(const int* model, int element, int* ier) {
        const void* base = host::table_anchor();
        if (gsfgbd(model, &element, base, descriptor, ier)) return host::kFailed;
        if (descriptor[2] > 0) {
            // The descriptor holds a position and a count: with 20 and 3 in its last two places,
            // three handles are read starting at position 21. They are copied, so the curves do
            // not depend on the host's table afterwards.
            const int* items = host::table_at<int>(base, descriptor[1] + 1, 4);
            curves.assign(items, items + descriptor[2]);
        }
        return host::kOk;
    }
    int descriptor[3] = {0, 0, 0};
    std::vector<int> curves;
};

// ---- checks before the analysis

int read_plate_types(Conversion& c, const char* types, std::size_t types_len, int* ier) {
    // types holds two names in a row, each types_len characters long: first the type for planar
    // plates, then the one for surface plates.
    for (int k = 0; k < 2; ++k) {
        const char* text = types + static_cast<std::size_t>(k) * types_len;
        const int length = 72;
        int first = 0, count = 0;
        if (gumchn(text, &length, &first, &count, ier, types_len)) return host::kFailed;
        // A blank name is allowed and leaves its flag false. It matters later only if a new plate
        // needs that type; analyse then ends with status 5 or 6.
        if (count == 0) continue;
        Name8 name;
        if (gj0pko(text, name.data(), ier, types_len, 8)) return host::kFailed;
        bool planar = false, surface = false;
        for (std::size_t i = 0; i < kTypeClasses.size(); ++i) {
            int answer = 0;
            if (gj0pto(kTypeClasses[i], name.data(), &answer, ier, 8, 8)) return host::kFailed;
            // A type may be a kind of several classes, so the answers are gathered over all six
            // before the name is judged.
            planar = planar || (answer && kPlanarClass[i]);
            surface = surface || (answer && kSurfaceClass[i]);
        }
        // The place of the name and its class must agree. A surface type given in the first place
        // is passed over without an error.
        if (k == 0 && planar) {
            c.planar_type = name;
            c.planar_valid = true;
        }
        if (k == 1 && surface) {
            c.surface_type = name;
            c.surface_valid = true;
        }
    }
    return host::kOk;
}

// A straight member marked as reflected turned when its trace runs the way of its connectors.
int correct_member(Conversion& c, int member, int* ier) {
    const int* model = c.model;
    Name8 word;
    if (f8vtyp(model, &member, c.owner_cls.data(), word.data(), ier, 8, 8)) return host::kFailed;
    int reflect = 0;
    if (gwrati(model, &member, "REFLECT ", &reflect, ier, 8)) return host::kFailed;
    // Any other member keeps its placement, and the call still counts as a success.
    if (word.text() != "LINEAR" || reflect != 1) return host::kOk;
    OwnedList connectors;
    std::vector<int> found;
    if (gj2sss(model, &member, c.owner_cls.data(), "CONNECTR", &connectors.handle, ier, 8, 8) ||
        hulfreep::read_handles(connectors.handle, found, ier))
        return host::kFailed;
    // The direction is taken from the first connector to the second, so fewer than two give
    // nothing to compare with.
    if (found.size() < 2) return host::kOk;
    Name8 cls, type;
    if (gj0erx(model, &found[0], cls.data(), type.data(), ier, 8, 8)) return host::kFailed;
    double ends[2][3];
    for (std::size_t k = 0; k < 2; ++k) {
        const int one = 1;
        int a = 0, b = 0, d = 0;
        if (gj0irl(model, &found[k], cls.data(), type.data(), &one, &a, ends[k], &b, &d, ier, 8, 8))
            return host::kFailed;
    }
    int trace = 0;
    if (hulfreep::geometry_element(model, member, &trace, ier)) return host::kFailed;
    double end1[3], end2[3];
    const int one = 1, zero = 0;
    if (gwrext(model, &trace, &one, &zero, end1, end2, ier)) return host::kFailed;
    double axis[3], run[3];
    // The sign of the scalar product tells whether the two directions agree. With connectors at x
    // 0 and 10 and a trace from x 1 to 9 the product is 80 and the member is turned; with the
    // trace from 9 to 1 it is -80 and the member stays.
    for (std::size_t k = 0; k < 3; ++k) {
        axis[k] = ends[1][k] - ends[0][k];
        run[k] = end2[k] - end1[k];
    }
    const int three = 3;
    double product = 0;
    gumsca(axis, run, &three, &product);
    if (product <= 0) return host::kOk;
    double values[12];
    const int twelve = 12;
    if (gj0irm(model, &member, c.owner_cls.data(), &one, &twelve, values, ier, 8)) return host::kFailed;
    // finish_plate passes twelve values through the same call as three axes and a point. In that
    // layout the first and third axes are reversed while the second and the point stay, and
    // reversing two axes keeps the frame's handedness.
    for (int k : {0, 1, 2, 6, 7, 8}) values[k] = -values[k];
    return gj0imm(model, &member, c.owner_cls.data(), &one, &twelve, values, ier, 8);
}

// ---- analysis of the solid

int read_operations(Conversion& c, int* ier) {
    const int* model = c.model;
    if (gircsl(model, &c.solid, &c.operation_count, ier)) return host::kFailed;
    // At least three entries are taken, so that the array exists even for a solid without
    // operations.
    if (c.operations.take(std::max(3 * c.operation_count, 3), ier)) return host::kFailed;
    if (c.operation_count > 0 && gircsg(model, &c.solid, &c.operation_count, c.operations.items(), ier))
        return host::kFailed;
    for (int i = 0; i < c.operation_count; ++i) {
        const int* op = c.operations.items() + 3 * i;
        int marker = 0;
        // An operation whose code is 11, 12 or 13 and was listed by the caller makes operands of
        // kind 26, 27 or 28 count as features. With code 12 in the list, operands of kind 27 are
        // looked for.
        for (int code : c.codes)
            if (code == op[0] && code >= 11 && code <= 13) marker = code + 15;
        for (int k = 1; k <= 2; ++k) {
            int operand = op[k];
            // Zero and negative values name no operand to look up.
            if (operand <= 0) continue;
            int kind = 0, b = 0, state = 0, code = 0;
            double frame_a[12], frame_b[12];
            const int none = 0;
            if (girscf(model, &c.solid, &operand, &kind, &b, frame_a, frame_b, ier) ||
                gbrpva(model, &operand, &state, ier) || gj7tps(model, &none, &operand, &code, ier))
                return host::kFailed;
            if (makes_feature(code)) {
                // An operand that is already switched off stays out of the list; otherwise
                // switching the features on again would also wake one that was off before the
                // call.
                if (state == 0) {
                    c.features = true;
                    c.feature_operands.push_back(operand);
                }
            } else if (kind == marker && code == 0 && state == 0) {
                c.features = true;
                c.feature_operands.push_back(operand);
            } else if (marks_features(code)) {
                c.features = true;
            }
        }
    }
    return host::kOk;
}

int transformed(const int* model, int element, int transformation, int* ier) {
    // No working transformation leaves the element where it is.
    if (transformation == 0) return host::kOk;
    // The element is moved in place and keeps its handle, so callers go on using it afterwards.
    return gtsrp1(model, &element, &transformation, ier);
}

// The normal of the support made unit length, and the orientation against the direction from
// the support to the opposite face (none for an extrusion).
int support_normal(Conversion& c, int* ier) {
    // The normal comes with a point element that nobody needs. It is erased on both paths, and on
    // failure in a way that keeps the first error.
    int point = 0;
    if (hulfreep::conv_sh2nbp(c.model, &c.support, &point, c.normal, ier)) {
        if (point) {
            const host::KeptError kept;
            int e = 0;
            gieras(c.model, &point, &e);
        }
        return host::kFailed;
    }
    if (point && gieras(c.model, &point, ier)) return host::kFailed;
    const int three = 3;
    // Input and output are the same array, so the raw normal is overwritten.
    ynvuvv(&three, c.normal, c.normal);
    return host::kOk;
}

// Builds the support from one of the two limit planes of the prism and the contour from copies of
// its curves. The plane nearer to the first curve becomes the support, the other the opposite
// face, and the gap between them the thickness.
int analyse_prism(Conversion& c, std::vector<int>& copies, int* ier) {
    const int* model = c.model;
    int n = 0, word = 0, contours = 0;
    double contour_plane[9];
    // This first call gives the sizes; the arrays for the second are taken from them, with one
    // entry at least.
    if (girsct(model, &c.solid, &c.primitive, &n, contour_plane, &word, &contours, ier)) return host::kFailed;
    IntArray counts, curves;
    if (counts.take(std::max(contours, 1), ier) || curves.take(std::max(n, 1), ier)) return host::kFailed;
    double direction[3], limit1[9], limit2[9], tolerance = c.t[4];
    if (girspm(model, &c.solid, &c.primitive, &contours, counts.items(), curves.items(), direction, limit1, limit2,
               &tolerance, &word, ier))
        return host::kFailed;
    int planes[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        if (giwpln(model, k == 0 ? limit1 : limit2, &planes[k], ier)) {
            // No field of the Conversion holds the first plane yet, so it must be erased here when
            // the second cannot be made.
            if (k == 1) {
                const host::KeptError kept;
                int e = 0;
                gieras(model, &planes[0], &e);
            }
            return host::kFailed;
        }
    }
    // From here the exits erase them: one as the support, the other as the opposite face.
    c.side = 1;
    c.support = planes[0];
    c.opposite = planes[1];
    // The planes are moved by c.e2, while the curves below are moved by c.e1.
    for (int plane : planes)
        if (transformed(model, plane, c.e2, ier)) return host::kFailed;
    for (int i = 0; i < n; ++i) {
        // The curves belong to the solid and must not be moved themselves, so a copy of each is
        // transformed. The copy replaces the original in the array and goes on the temporary list,
        // which erases it on either exit.
        int copy = 0;
        if (hulfreep::conv_sh2gdup(model, &curves.items()[i], &copy, ier)) return host::kFailed;
        if (remember(&c.temporary, copy, ier)) {
            const host::KeptError kept;
            int e = 0;
            gieras(model, &copy, &e);
            return host::kFailed;
        }
        curves.items()[i] = copy;
        copies.push_back(copy);
        if (transformed(model, copy, c.e1, ier)) return host::kFailed;
    }
    // The choice of the support needs a curve to measure from, so a prism without curves is an
    // error and not an outcome with a status.
    if (copies.empty()) return host::fail(ier, host::post_error(host::model::err::kBadValue, {"SH2RSSP"}, {c.solid}));
    double d[2] = {0, 0};
    {
        int measured = copies.front(), type = 0, form = 0;
        hulfreep::Scratch single(model);
        if (girtps(model, &measured, &type, &form, ier)) return host::kFailed;
        // A composite curve is measured through a single curve made from it. Scratch covers the
        // early returns; after the explicit erasing its handle is cleared so that the element is
        // not erased twice.
        if (type == kCompositeCurve) {
            if (gsctmp(model, &measured, &single.element, ier)) return host::kFailed;
            measured = single.element;
        }
        for (int k = 0; k < 2; ++k) {
            double r2 = 0, r3 = 0, r4 = 0, r5 = 0;
            if (wsddww(&measured, &planes[k], &d[k], &r2, &r3, &r4, &r5, ier)) return host::kFailed;
        }
        if (single.element && gieras(model, &single.element, ier)) return host::kFailed;
        single.element = 0;
    }
    // Distances 0 and 12 give side 1, with planes[0] as support and planes[1] opposite. Distances
    // 12 and 0 give side 2 and swap them, and equal distances also give side 2.
    c.side = d[0] < d[1] ? 1 : 2;
    c.support = planes[c.side - 1];
    c.opposite = planes[2 - c.side];
    int p1 = 0, p2 = 0;
    double v[3];
    {
        // Erases whichever of the two points still exists. The handles are cleared after each
        // normal erasing below, so that a later failure does not touch an erased point.
        auto drop = [&] {
            const host::KeptError kept;
            int e = 0;
            for (int* p : {&p1, &p2})
                if (*p) gieras(model, p, &e);
            return host::kFailed;
        };
        if (gsoipp(model, &c.support, &c.opposite, &c.thickness, &p1, &p2, ier)) return drop();
        double a[3], b[3];
        if (point_of(model, p1, a, ier) || point_of(model, p2, b, ier)) return drop();
        // Runs from the point on the support to the point on the opposite face. The points have
        // served their purpose once v is formed.
        for (std::size_t k = 0; k < 3; ++k) v[k] = b[k] - a[k];
        if (gieras(model, &p1, ier)) return drop();
        p1 = 0;
        if (gieras(model, &p2, ier)) return drop();
        p2 = 0;
    }
    if (support_normal(c, ier)) return host::kFailed;
    const int three = 3;
    ynvuvv(&three, v, v);
    double product = 0;
    gumsca(c.normal, v, &three, &product);
    // Both vectors have unit length, so the product is the cosine between the normal and the way
    // to the opposite face. Normal (0, 0, 1) with direction (0, 0, -1) gives -1 and sign -1; a
    // product of practically 0 also counts as -1.
    c.sign = product < 1.0e-15 ? -1 : 1;
    return host::kOk;
}

// Hides the faces of a skin and their base elements; frees the face lists.
int hide_skin_faces(const int* model, int skin, int* ier) {
    OwnedList faces, senses, third;
    if (gsfisk(model, &skin, &faces.handle, &senses.handle, &third.handle, ier)) return host::kFailed;
    std::vector<int> items;
    if (hulfreep::modeller_items(faces.handle, items, ier)) return host::kFailed;
    const int hidden = 0;
    for (int face : items) {
        // A face without a base element leaves base at 0, and then the face alone is hidden.
        int base = 0, subtype = 0;
        if (girbas(model, &face, &base, &subtype, ier)) return host::kFailed;
        if (gicsho(model, &face, &hidden, ier) || (base && gicsho(model, &base, &hidden, ier))) return host::kFailed;
    }
    return host::kOk;
}

// Makes the support as a transformed element from the extrusion's profile, with a different host
// call for a skin, a surface and a based surface. Thickness and sign come from the two extrusion
// lengths, so no opposite face is built.
int analyse_extrusion(Conversion& c, int* ier) {
    const int* model = c.model;
    int profile = 0, limit1 = 0, limit2 = 0;
    double length1 = 0, length2 = 0;
    if (girsof(model, &c.solid, &c.primitive, &profile, &length1, &length2, &limit1, &limit2, ier))
        return host::kFailed;
    int type = 0, form = 0;
    if (girtps(model, &profile, &type, &form, ier)) return host::kFailed;
    if (type == kSkinType) {
        // The new skin's faces are hidden right after it is made, before both skins are passed to
        // conv_sh2dbsk.
        if (gssgsk(model, &profile, &c.e1, &c.support, ier) || hide_skin_faces(model, c.support, ier) ||
            hulfreep::conv_sh2dbsk(model, &profile, ier) || hulfreep::conv_sh2dbsk(model, &c.support, ier))
            return host::kFailed;
    } else if (type == kSurfaceType) {
        if (gssgsf(model, &profile, &c.e1, &c.support, ier)) return host::kFailed;
    } else if (type == kBasedSurfaceType) {
        if (gsfgfa(model, &profile, &c.e1, &c.support, ier)) return host::kFailed;
    }
    if (support_normal(c, ier)) return host::kFailed;
    // Lengths 0 and 12 give thickness 12 and sign 1, lengths -12 and 0 the same thickness and sign
    // -1. A symmetric extrusion from -6 to 6 has sum 0, which is not above the tolerance, and gets
    // -1.
    c.thickness = std::fabs(length2 - length1);
    c.sign = length1 + length2 > c.t[0] ? 1 : -1;
    // No planes are compared here, so the first face is the one contour_with_features will use.
    c.side = 1;
    return host::kOk;
}

// The closed curve of largest measure (the first of equal ones); its components make the contour.
int contour_from(Conversion& c, const std::vector<int>& closed, int* ier) {
    const int* model = c.model;
    // Without a closed curve the contour list stays empty and the analysis goes on.
    if (closed.empty()) return host::kOk;
    int chosen = closed.front();
    // A lone curve is taken without measuring. Among several the largest wins, so an outer
    // boundary measuring 400 is preferred to a hole measuring 60.
    if (closed.size() > 1) {
        double best = 0.0;
        for (int curve : closed) {
            hulfreep::Scratch single(model);
            double measure = 0;
            if (gsctmp(model, &curve, &single.element, ier) || ysismp(&single.element, &measure, ier))
                return host::kFailed;
            // Erased in each round; clearing the handle afterwards stops Scratch from erasing it
            // again.
            if (gieras(model, &single.element, ier)) return host::kFailed;
            single.element = 0;
            if (measure > best) {
                best = measure;
                chosen = curve;
            }
        }
    }
    int count = 0;
    if (gsntcc(model, &chosen, &count, ier)) return host::kFailed;
    IntArray components;
    if (components.take(std::max(count, 1), ier)) return host::kFailed;
    if (count > 0 && gsctcc(model, &chosen, &count, components.items(), ier)) return host::kFailed;
    for (int i = 0; i < count; ++i)
        if (remember(&c.contour, components.items()[i], ier)) return host::kFailed;
    // The curves in order and oriented, in place of those read.
    int work = 0;
    if (hulfreep::conv_sh2orct(model, &c.contour, &c.ordered, &work, ier)) return host::kFailed;
    if (work) hulfreep::free_list(&work);
    // The list is emptied and refilled, not exchanged, so the handle in c.contour stays valid for
    // the later steps.
    if (gusemp(&c.contour, ier) || egcpil(&c.ordered, &c.contour, ier)) return host::kFailed;
    return host::kOk;
}

// The features of the solid switched off (state 1) or on again (0), the solid evaluated after.
int switch_features(Conversion& c, int state, int* parameter, int* ier) {
    const int* model = c.model;
    const int one = 1;
    for (int f : c.feature_operands) {
        if (state == 1) *parameter = -f;
        int a = 0, object = 0, b = 0;
        if (girspb(c.operations.items(), &c.operation_count, &f, &one, parameter, ier) ||
            gj7fprv(model, &c.solid, &a, &object, &b, ier))
            return host::kFailed;
        int started = 0;
        // An operand may belong to an object, which is opened before its parameter changes. It is
        // closed again only if this call opened it, so an object already open stays so.
        if (object && ftaini(model, &object, &started, ier)) return host::kFailed;
        if (gbmpva(model, &c.solid, parameter, &state, ier)) return host::kFailed;
        if (started == 1 && ftaext(model, &object, ier)) return host::kFailed;
    }
    // One evaluation after the loop covers all the changes.
    return gbuexe(model, &c.solid, ier);
}

// With the features off, the face of the bare primitive shows the boundary of the plate without
// them. The contour is read from that face, and the features are then switched on again.
int contour_with_features(Conversion& c, int* ier) {
    const int* model = c.model;
    int parameter = 0;
    if (switch_features(c, 1, &parameter, ier)) return host::kFailed;
    OwnedList faces;
    const int two = 2;
    if (girfsu(model, &c.primitive, &two, &faces.handle, ier)) return host::kFailed;
    if (faces.handle) {
        std::vector<int> items;
        if (hulfreep::modeller_items(faces.handle, items, ier)) return host::kFailed;
        // Side 1 or 2 becomes index 0 or 1 in the list of faces, so the contour comes from the
        // face on the support's side.
        const std::size_t at = c.side > 0 ? static_cast<std::size_t>(c.side - 1) : 0;
        std::vector<int> bound_items;
        if (at < items.size()) {
            int face = items[at];
            OwnedList bounds;
            if (girkrs(model, &face, &bounds.handle, ier) || hulfreep::modeller_items(bounds.handle, bound_items, ier))
                return host::kFailed;
            for (int bound : bound_items)
                if (gcwvsf(model, &face, &bound, &c.wire, ier)) return host::kFailed;
        }
        // A contour is taken when the face has exactly one boundary; with none or several the
        // contour list stays empty.
        if (bound_items.size() == 1 && c.wire) {
            ClosedCurves closed;
            if (closed.read(model, c.wire, ier)) return host::kFailed;
            // The curves go on the temporary list before the contour is chosen, so those not
            // chosen are erased at the end as well.
            for (int curve : closed.curves)
                if (gscici(model, &curve, &c.wire, ier) || remember(&c.temporary, curve, ier)) return host::kFailed;
            if (contour_from(c, closed.curves, ier)) return host::kFailed;
        }
    }
    // The contour curves exist by now, so the solid can return to its full shape.
    return switch_features(c, 0, &parameter, ier);
}

// Step by step as the analysis goes; the outcome is set for the ends before the plate.
int analyse(Conversion& c, int* status, bool* done, std::vector<int>& copies, int* ier) {
    const int* model = c.model;
    *done = false;
    c.kind = kSolidType;
    if (sh2asp(model, &c.solid, &c.kind, &c.primitive, &c.e1, &c.e2, &c.second, ier)) return host::kFailed;
    // Both flags require a primitive; a matching kind alone is not enough.
    c.prism = c.primitive && c.kind == kPrismKind;
    c.extrusion = c.primitive && c.kind == kExtrusionKind;
    if (read_operations(c, ier)) return host::kFailed;
    if (c.primitive == 0) {
        *status = 1;
        *done = true;
        return host::kOk;
    }
    if (c.prism) {
        if (analyse_prism(c, copies, ier)) return host::kFailed;
    } else if (c.extrusion) {
        if (analyse_extrusion(c, ier)) return host::kFailed;
    }
    int form = 0;
    if (girtps(model, &c.support, &c.support_type, &form, ier)) return host::kFailed;
    if (c.support_type == kBasedSurfaceType) {
        int identifier = 0, surface = 0, word = 0;
        if (giucnz(&c.support, &identifier, ier)) return host::kFailed;
        // The classification is the host's; its answer is not looked at, and a refusal takes back
        // nothing done before it.
        if (recfon(&identifier, &surface, &word)) hulfreep::forget_error(&word);
    }
    // Anything but a plane is treated as a surface, skins and based surfaces included.
    const bool planar = c.support_type == kPlaneType;
    const bool valid = planar ? c.planar_valid : c.surface_valid;
    // The type is needed to file a new plate. A solid that already belongs to a plate therefore
    // passes without a valid one, and status 5 or 6 arises for the others alone.
    if (valid) {
        c.part_type = planar ? c.planar_type : c.surface_type;
    } else if (!c.owner_plate) {
        *status = planar ? 6 : 5;
        *done = true;
        return host::kOk;
    }
    const int four = 4;
    // The list is made before any curve is known, so the later steps receive a list even when no
    // contour is found.
    if (gusini(&four, &c.contour, ier)) return host::kFailed;
    if (c.features) {
        if (contour_with_features(c, ier)) return host::kFailed;
    } else if (c.prism) {
        // The copies now stand in the contour and on the temporary list. Freeing the contour list
        // leaves them alone; the temporary list erases them.
        for (int copy : copies)
            if (remember(&c.contour, copy, ier)) return host::kFailed;
    } else {
        ClosedCurves closed;
        if (closed.read(model, c.support, ier)) return host::kFailed;
        for (int curve : closed.curves) {
            // Curves of a skin go through gscici first; those of other supports are listed as they
            // are.
            if (c.support_type == kSkinType && gscici(model, &curve, &c.support, ier)) return host::kFailed;
            if (remember(&c.temporary, curve, ier)) return host::kFailed;
        }
        if (contour_from(c, closed.curves, ier)) return host::kFailed;
    }
    std::vector<int> contour;
    if (hulfreep::modeller_items(c.contour, contour, ier)) return host::kFailed;
    const int hidden = 0;
    // The curves stay in the model until the exit, so they are made neither visible nor selectable
    // meanwhile.
    for (int curve : contour)
        if (gicsho(model, &curve, &hidden, ier) || gicpic(model, &curve, &hidden, ier)) return host::kFailed;
    return host::kOk;
}

// ---- the plate object

// The support object of the support element, and the plate located on it.
int located_on_support(Conversion& c, int plate, int* ier) {
    // Turns the support element into a support object, then connects the plate to it with F2CXLOCR
    // at offset 0. create_plate uses this for each new plate, update_plate for a plate that has no
    // support yet.
    const int* model = c.model;
    int support = 0, connection = 0;
    Name8 cls;
    const int zero = 0;
    const double offset = 0.0;
    const Name8 blank;
    if (gj7msa(model, &c.support, &support, ier) || hulfreep::class_of(model, support, &cls, ier))
        return host::kFailed;
    return gj7ccx1(model, &support, cls.data(), &zero, blank.data(), &plate, "F2BPLATE", &plate, "F2BPLATE",
                   "F2CXLOCR", &offset, blank.data(), &connection, ier, 8, 8, 8, 8, 8, 8);
}

// Makes the plate object first and attaches the rest to it step by step: type, thickness entry,
// limits, support, graphic group and finally the solid. The thickness entry added here is empty
// until finish_plate fills it.
int create_plate(Conversion& c, int* plate, int* ier) {
    const int* model = c.model;
    const Name8 blank;
    if (gj0eci(model, "F2BPLATE", blank.data(), plate, ier, 8, 8)) return host::kFailed;
    // Noted at once, so that a failure in a later step can find the plate.
    c.created = *plate;
    int filed = 0, occurrence = 0;
    if (f8lmif(model, c.part_type.data(), plate, &filed, ier, 8) ||
        gj0aii(model, plate, "F2THICKN", &occurrence, ier, 8) ||
        f2climp(model, plate, "F2BPLATE", &c.contour, &c.new_limits, ier, 8))
        return host::kFailed;
    std::vector<int> limits;
    // The new limits are named while their list is at hand; the list itself is freed on exit.
    if (hulfreep::read_handles(c.new_limits, limits, ier) || hulfreep::name_objects(model, limits, ier))
        return host::kFailed;
    int current = 0;
    if (gj7rcud(model, &current, ier)) return host::kFailed;
    int out = 0;
    // Without a current object the plate is simply not attached to one.
    if (current && gj7ldu(model, &current, plate, &out, ier)) return host::kFailed;
    if (located_on_support(c, *plate, ier)) return host::kFailed;
    int group = 0;
    if (gj0eci(model, "F2PLAGRR", blank.data(), &group, ier, 8, 8) ||
        gj0rce(model, plate, "HAS     ", "HAS_GRPH", "LINK    ", &group, ier, 8, 8, 8) ||
        hulfreep::name_objects(model, {*plate}, ier))
        return host::kFailed;
    // The new plate takes the place of the user part, which is deleted after sh2cau has run with
    // both. The solid was taken out of the user part's group earlier in sh2rssp.
    if (c.user_part) {
        Name8 cls;
        const int zero = 0;
        if (sh2cau(model, &c.owner, plate, "F2BPLATE", ier, 8) || hulfreep::class_of(model, c.owner, &cls, ier) ||
            gj0edx(model, &c.owner, cls.data(), &zero, ier, 8))
            return host::kFailed;
    }
    const int one = 1;
    // The solid becomes the content of the plate's own graphic group.
    if (gj0gmg1(model, &group, "F2PLAGRR", &one, "ADD     ", &one, &c.solid, ier, 8, 8)) return host::kFailed;
    if (hulfreep::write_ship_data(model, *plate, 1, 1, ier)) return host::kFailed;
    const int zero = 0;
    return sh2npsc(model, plate, &c.solid, &zero, &one, ier);
}

// An existing plate: its connections re-created, its limits re-fitted and its support replaced.
// done with status 2 when a limit is of another kind than the plain one.
int update_plate(Conversion& c, int plate, int* status, bool* done, int* ier) {
    const int* model = c.model;
    *done = false;
    const int one = 1;
    if (sh2grc(model, &plate, &one, ier)) return host::kFailed;
    int answer = 0, support = 0;
    Name8 cls;
    if (sh2tfp(model, &plate, &answer, &support, ier) || hulfreep::class_of(model, plate, &cls, ier))
        return host::kFailed;
    {
        // The limits are checked before anything is re-fitted, because sh2rlfp would note a limit
        // of another kind but carry on. The block releases both lists before that call.
        OwnedList curves, limits;
        int count = 0;
        std::vector<int> objects;
        if (gj7rc3(model, &plate, cls.data(), &count, &curves.handle, &limits.handle, ier, 8) ||
            hulfreep::read_handles(limits.handle, objects, ier))
            return host::kFailed;
        for (int limit : objects) {
            int kind = 0, number = 0;
            if (hulfreep::conv_sh2ltyp(model, &limit, &kind, &number, ier)) return host::kFailed;
            if (kind != 3) {
                *status = 2;
                *done = true;
                return host::kOk;
            }
        }
    }
    const int spare = 0;
    // new_limits is filled only when the number of limits changes; in the other case it stays 0
    // and there is nothing to free.
    if (sh2rlfp(model, &plate, &c.solid, &c.contour, &c.new_limits, &spare, status, ier)) return host::kFailed;
    if (support) {
        Name8 support_cls, group_cls;
        int geometry = 0, show = 0, pick = 0, colour = 0, reserved = 0, width = 0, line = 0, group = 0;
        // Colour and visibility are read from the old geometry while it still exists, since it is
        // erased further down and they are needed afterwards.
        if (hulfreep::class_of(model, support, &support_cls, ier) ||
            f2rsgr(model, &support, support_cls.data(), &geometry, ier, 8) ||
            girvis(model, &geometry, &show, &pick, &colour, &reserved, &width, &line, ier) ||
            gj0gro(model, &geometry, &group, ier) || hulfreep::class_of(model, group, &group_cls, ier))
            return host::kFailed;
        hulfreep::GroupModes modes;
        const int zero = 0, two = 2;
        if (hulfreep::group_modes_off(&modes, ier)) return host::kFailed;
        // The old geometry leaves the group and the new support enters it with both modes off. If
        // a step fails, the modes are put back before the error is passed on.
        if (gj0gmg(model, &group, group_cls.data(), &zero, "REMOVE  ", &one, &geometry, ier, 8, 8) ||
            giccol(model, &c.support, &two, ier) ||
            gj0gmg1(model, &group, group_cls.data(), &one, "ADD     ", &one, &c.support, ier, 8, 8)) {
            hulfreep::group_modes_back_quietly(&modes);
            return host::kFailed;
        }
        if (hulfreep::group_modes_back(&modes, ier)) return host::kFailed;
        // The new support element is the support's now: it is no temporary any more.
        const int kept = c.support;
        c.support = 0;
        if (hulfreep::conv_sh2eras(model, &geometry, &one, ier)) return c.support = kept, host::kFailed;
        // Gives the support object the colour and visibility its old geometry had.
        if (giccol(model, &support, &colour, ier) || gicsho(model, &support, &show, ier)) return host::kFailed;
    } else {
        if (located_on_support(c, plate, ier)) return host::kFailed;
        c.support = 0;
    }
    const int zero = 0;
    return sh2ufla(model, &plate, &zero, ier);
}

// Thickness, orientation, placement, bookkeeping and the solid's components hidden.
int finish_plate(Conversion& c, int plate, int* ier) {
    const int* model = c.model;
    int occurrence = 1;
    // Replaces the values in the first thickness entry, the one create_plate adds for a new plate.
    if (gj0ami(model, &plate, "F2THICKN", &occurrence, "F2THICKN", "REPLACE ", &c.thickness, ier, 8, 8, 8) ||
        gj0ami(model, &plate, "F2THICKN", &occurrence, "F2OREXTR", "REPLACE ", &c.sign, ier, 8, 8, 8))
        return host::kFailed;
    double values[8] = {}, p[3];
    int a = 0, b = 0;
    if (gsdiel(model, &c.solid, &a, values, &b, ier)) return host::kFailed;
    // The point is in entries 1 to 3 of the result; entry 0 is passed over.
    for (std::size_t k = 0; k < 3; ++k) p[k] = values[k + 1];
    if (giwpt(model, p, &c.reference_point, ier)) return host::kFailed;
    {
        int projections = 0;
        if (gsopob(model, &c.solid, &c.reference_point, &projections, ier)) return host::kFailed;
        if (projections) {
            std::vector<int> points;
            int read = hulfreep::modeller_items(projections, points, ier);
            // The first projected point replaces p. Without a projection p stays the point from
            // gsdiel, so the placement below has an origin in either case.
            if (!read && !points.empty()) read = point_of(model, points.front(), p, ier);
            int e = 0;
            // The projected points are erased whether or not they could be read. After a failed
            // read the erasing reports to e, so that ier keeps the error of the read.
            const int failed = hulfreep::conv_sh2dpsw(model, &projections, read ? &e : ier);
            if (read || failed) return host::kFailed;
        }
    }
    const double* n = c.normal;
    // Constant of the plane through p across the normal: for p (0, 0, 5) and normal (0, 0, 1) it
    // is -5, the plane z - 5 = 0.
    const double d = -(p[0] * n[0] + p[1] * n[1] + p[2] * n[2]);
    double frame[9];
    eparmp(&n[0], &n[1], &n[2], &d, frame);
    // Two axes from the frame, then the normal, then the origin. The axes are picked from the
    // frame with a step of three, so the indices must not be read as consecutive.
    const double placement[12] = {frame[1], frame[4], frame[7], frame[2], frame[5], frame[8],
                                  n[0],     n[1],     n[2],     p[0],     p[1],     p[2]};
    const int one = 1, twelve = 12, zero = 0;
    if (gj0imm(model, &plate, "F2BPLATE", &one, &twelve, placement, ier, 8)) return host::kFailed;
    int work = 0;
    if (sh2date(model, &plate, &c.solid, &zero, ier) || sh2cdat(model, &plate, &work, ier)) return host::kFailed;
    OwnedList components;
    std::vector<int> items;
    const int four = 4;
    if (gircas(model, &c.solid, &four, &components.handle, ier) ||
        hulfreep::modeller_items(components.handle, items, ier))
        return host::kFailed;
    // The components are hidden, not erased, because the solid still rests on them. A based
    // surface and a skin have further elements underneath, which would stay visible if the
    // component alone were hidden.
    for (int component : items) {
        int type = 0, form = 0;
        if (girtps(model, &component, &type, &form, ier)) return host::kFailed;
        if (type == kBasedSurfaceType) {
            int base = 0, subtype = 0;
            if (girbas(model, &component, &base, &subtype, ier) || (base && gicsho(model, &base, &zero, ier)))
                return host::kFailed;
        } else if (type == kSkinType) {
            if (hide_skin_faces(model, component, ier)) return host::kFailed;
        }
        if (gicsho(model, &component, &zero, ier)) return host::kFailed;
    }
    return host::kOk;
}

}  // namespace

extern "C" {

// Returns success for outcomes that make no plate, so callers must look at status: 1 for no usable
// solid, 2 for a limit that is not plain, 3 for an owner of another kind, 4 for an owner sh2tfp
// does not accept, 5 or 6 for a missing surface or planar type. plate is set for a plate or member
// that already owns the solid, as well as for a new one.
int sh2rssp(const int* model, int* element, const int* ncodes, const int* codes, const char* types, int* plate,
            int* status, int* ier, std::size_t types_len) {
    host::Bracket br("SH2RSSP", ier);
    *ier = 0;
    *status = 0;
    // sh2sosp may change the element, so the caller's value is kept and put back on both exits.
    const int given = *element;
    Conversion c(model);
    // A negative count is taken as an empty list.
    c.codes = std::span<const int>(codes, static_cast<std::size_t>(std::max(*ncodes, 0)));
    std::vector<int> copies;
    // Stays false until the current transformation has been read; before that there is nothing to
    // put back.
    bool restore_transformation = false;
    auto release_lists = [&] {
        for (int* list : {&c.contour, &c.ordered, &c.new_limits}) hulfreep::free_list(list);
    };
    // The working transformation goes and the one current before comes back.
    auto back_to_current = [&](int* e) {
        int result = host::kOk;
        // Each step runs even if an earlier one failed, and the results are combined. The former
        // transformation is made current before c.e1 is erased, so that the element being erased
        // is no longer the current one.
        if (c.e2) result |= gieras(model, &c.e2, e);
        if (c.e1) {
            if (restore_transformation) result |= gicctr(model, &c.current, &c.current_second, e);
            result |= gieras(model, &c.e1, e);
        }
        return result;
    };
    auto failed = [&] {
        hulfreep::trace_failure(">>>   sh2rssp sort en erreur :", *ier);
        *element = given;
        {
            // From here errors go to e and do not stop the clean-up, so the caller sees the error
            // that led here.
            const host::KeptError kept;
            int e = 0;
            c.operations.release();
            if (c.owner == 0 && c.created) {
                const int one = 1;
                gj0edx(model, &c.created, "F2BPLATE", &one, &e, 8);
                // The plate's support element goes with the plate.
                if (!c.support) c.support = c.created_support;
            }
            release_lists();
            if (c.temporary) hulfreep::conv_sh2dpsw(model, &c.temporary, &e);
            for (int* made : {&c.reference_point, &c.opposite})
                if (*made) gieras(model, made, &e);
            const int one = 1;
            for (int* made : {&c.support, &c.wire})
                if (*made) hulfreep::conv_sh2eras(model, made, &one, &e);
            back_to_current(&e);
        }
        return br.fail();
    };
    auto finished = [&] {
        *element = given;
        // Handles are cleared once their element is dealt with, because a failure further on
        // enters failed, which erases whatever is still nonzero.
        c.operations.release();
        release_lists();
        if (c.reference_point && gieras(model, &c.reference_point, ier)) return failed();
        c.reference_point = 0;
        // What is left of the analysis goes quietly: the plate stands without it. A refusal drops
        // its error only: a roll-back would take the plate's pending work with it.
        if (c.opposite && gieras(model, &c.opposite, ier)) hulfreep::forget_error(ier);
        c.opposite = 0;
        if (c.temporary) {
            int list = c.temporary;
            // Cleared before the call, so that a failed erasing is not tried again by failed.
            c.temporary = 0;
            if (hulfreep::conv_sh2dpsw(model, &list, ier)) return failed();
        }
        const int one = 1;
        if (c.wire && hulfreep::conv_sh2eras(model, &c.wire, &one, ier)) hulfreep::forget_error(ier);
        c.wire = 0;
        // A support no plate took (an outcome without a plate) is no one's: it goes as well.
        if (int support = c.support) {
            c.support = 0;
            if (hulfreep::conv_sh2eras(model, &support, &one, ier)) return failed();
        }
        if (back_to_current(ier)) return failed();
        c.e1 = c.e2 = 0;
        return br.ok();
    };

    if (read_plate_types(c, types, types_len, ier)) return failed();
    {
        int unchanged = 0;
        if (sh2sosp(model, element, &unchanged, ier)) return failed();
    }
    int type = 0, form = 0;
    if (girtps(model, element, &type, &form, ier)) return failed();
    c.solid = *element;
    if (type == kObjectType && hulfreep::geometry_element(model, *element, &c.solid, ier)) return failed();
    // A structure object is accepted through its geometry, an element of any other type must be a
    // solid itself, and an object without geometry counts as no solid.
    if ((type != kSolidType && type != kObjectType) || (type == kObjectType && c.solid == 0)) {
        *status = 1;
        return finished();
    }
    // The owner settles the route: none or a user part leads to a new plate, a plate is re-fitted,
    // a member has its placement corrected, and others end with a status.
    if (gj2pre(model, &c.solid, &c.owner, ier)) return failed();
    if (c.owner) {
        if (gj0erx(model, &c.owner, c.owner_cls.data(), c.owner_type.data(), ier, 8, 8)) return failed();
        int user_part = 0;
        if (gj0pto("R6USRPRT", c.owner_cls.data(), &user_part, ier, 8, 8)) return failed();
        if (user_part) {
            c.user_part = true;
            int group = 0;
            Name8 group_cls;
            // The solid leaves the user part's group now; create_plate later adds it to the group
            // of the new plate.
            if (gj0gro(model, &c.solid, &group, ier) || hulfreep::class_of(model, group, &group_cls, ier))
                return failed();
            hulfreep::GroupModes modes;
            const int zero = 0, one = 1;
            if (hulfreep::group_modes_off(&modes, ier)) return failed();
            if (gj0gmg(model, &group, group_cls.data(), &zero, "REMOVE  ", &one, &c.solid, ier, 8, 8)) {
                hulfreep::group_modes_back_quietly(&modes);
                return failed();
            }
            if (hulfreep::group_modes_back(&modes, ier)) return failed();
        } else {
            int answer = 0, support = 0;
            if (sh2tfp(model, &c.owner, &answer, &support, ier)) return failed();
            // Checked before the kind of owner, so status 4 takes precedence over status 3.
            if (answer < 1) {
                *status = 4;
                return finished();
            }
            int is_plate = 0, is_member = 0;
            if (gj0pto("F2BPLATE", c.owner_cls.data(), &is_plate, ier, 8, 8) ||
                gj0pto("F8MEMPHY", c.owner_cls.data(), &is_member, ier, 8, 8))
                return failed();
            if (is_plate) {
                c.owner_plate = true;
                *plate = c.owner;
                int count = 0, object = 0, b = 0;
                if (gj7fprv(model, &c.owner, &count, &object, &b, ier)) return failed();
                // The plate is reported as it stands, with status 0 and without a re-fit.
                if (count >= 2) return finished();
                int answer_update = 0, recorded[2] = {0, 0}, current[3] = {0, 0, 0};
                if (sh2tufp(model, &c.owner, &answer_update, recorded, current, ier)) return failed();
                c.update = true;
            } else if (is_member) {
                *plate = c.owner;
                // A member needs no analysis of its solid: its placement is turned if necessary
                // and the call ends.
                if (correct_member(c, c.owner, ier)) return failed();
                return finished();
            } else {
                *status = 3;
                return finished();
            }
        }
    }
    if (girtol(model, &c.t[0], &c.t[1], &c.t[2], &c.t[3], &c.t[4], ier) ||
        girctr(model, &c.current, &c.current_second, ier))
        return failed();
    // When no transformation is current, an identity is made, three unit axes and a zero origin,
    // so that back_to_current has one to set.
    if (c.current == 0) {
        const double identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
        const int zero = 0;
        if (giwtra(model, " ", &zero, identity, &c.current, ier, 1)) return failed();
    }
    // Set before analyse, whose first host call supplies c.e1 and c.e2.
    restore_transformation = true;
    bool done = false;
    if (analyse(c, status, &done, copies, ier)) return failed();
    if (done) return finished();
    if (!c.update) {
        // Kept apart because c.support is cleared once the plate has taken it; if a later step
        // fails and the new plate is deleted, this handle lets the support be erased too.
        c.created_support = c.support;
        if (create_plate(c, plate, ier)) return failed();
    } else {
        if (update_plate(c, *plate, status, &done, ier)) return failed();
        // The support was not used in this outcome, so c.support is still set and finished erases
        // it.
        if (done) return finished();
    }
    // The support belongs to the plate now.
    c.support = 0;
    // Runs after c.support is cleared, so that the regular exit leaves the plate's support in the
    // model.
    if (finish_plate(c, *plate, ier)) return failed();
    return finished();
}

}  // extern "C"
