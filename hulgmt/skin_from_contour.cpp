// A face or skin cut out of a support by a closed contour of curves.
#include <algorithm>
#include <vector>

#include "host/kernel/curve_forms.h"
#include "host/kernel/curve_relimitation.h"
#include "host/kernel/face_cutting.h"
#include "host/kernel/skin_kernels.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/definition_values.h"
#include "host/model/element_erasers.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/model/space_details.h"
#include "host/model/support_boundaries.h"
#include "host/ship/ship_services.h"
#include "hulgmt/conventions.h"
#include "hulgmt/hulgmt.h"

namespace {

using hulgmt::erase_quietly;
namespace ty = hulgmt::type;

// What a cut makes along the way: erased on failure, the temporaries left on success as they are.
struct ContourCut {
    int model;
    std::vector<int> temporaries;
    int face = 0, skin = 0, op = 0;
    bool done = false;
    // Most error returns in this namespace clean up nothing themselves and rely on this
    // destructor. The operator is closed before the elements are erased, and the skin goes before
    // the face it may be built on. The local scratch keeps the error code that soxeff reports away
    // from the caller's ier, which already holds the first failure.
    ~ContourCut() {
        if (done) return;
        // op is nonzero between tobtbc3 and soxeff in trim_skin, which sets it back to 0 after
        // closing so that it is not closed a second time here.
        if (op) {
            int scratch = 0;
            soxeff(&op, &scratch);
        }
        for (int e : temporaries) erase_quietly(model, e);
        erase_quietly(model, skin);
        erase_quietly(model, face);
    }
    void add(int e) { temporaries.push_back(e); }
    // Erases an element made here before the end.
    void drop(int e) {
        // Taking the handle off the list first keeps the destructor from erasing the same element
        // again if a later step fails.
        temporaries.erase(std::remove(temporaries.begin(), temporaries.end(), e), temporaries.end());
        erase_quietly(model, e);
    }
};

// Gives the type code, or -1 with ier set when the query fails. Callers test for a negative value,
// so the two outcomes share one return.
int type_of_element(int model, int elem, int* ier) {
    int type = 0, sub = 0;
    return girtps(&model, &elem, &type, &sub, ier) ? -1 : type;
}

// A new single curve for the contour or the boundary comparison: a space curve copied, any other
// converted.
bool single_copy(int model, int curve, ContourCut& cut, int& out, int* ier) {
    const int type = type_of_element(model, curve, ier);
    if (type < 0) return true;
    out = 0;
    if (type == ty::kCurve ? sh2gdup(&model, &curve, &out, ier) != 0 : gsctmp(&model, &curve, &out, ier) != 0)
        return true;
    // Registered as soon as it exists, so that a failure on the next curve already finds it in the
    // list.
    cut.add(out);
    return false;
}

// Whether the contour runs along the support's first boundary curve within the curve tolerance.
bool is_support_boundary(int model, int support, const std::vector<int>& curves, double t1, ContourCut& cut,
                         bool& boundary, int* ier) {
    boundary = false;
    int contour = 0;
    if (curves.size() == 1) {
        int copy = 0;
        if (sh2gdup(&model, &curves[0], &copy, ier)) return true;
        cut.add(copy);
        const int type = type_of_element(model, copy, ier);
        if (type < 0) return true;
        // A lone curve of another type is converted from its copy, and the copy is then dropped.
        // Either way contour ends up as one registered element, which the code below can drop
        // without touching the caller's curve.
        if (type != ty::kCurve) {
            if (gsctmp(&model, &copy, &contour, ier)) return true;
            cut.add(contour);
            cut.drop(copy);
        } else {
            contour = copy;
        }
    } else {
        std::vector<int> pieces(curves.size());
        for (std::size_t i = 0; i < curves.size(); ++i)
            if (single_copy(model, curves[i], cut, pieces[i], ier)) return true;
        const int n = static_cast<int>(pieces.size());
        if (gscccv(&model, &n, pieces.data(), &contour, ier)) return true;
        cut.add(contour);
        for (int p : pieces) cut.drop(p);
    }
    const void* base = host::table_anchor();
    // As used here, entry 0 is the handle to free, entry 1 the offset of the array from the anchor
    // and entry 2 the number of curves. With an offset of 100 and a count of 3, the curves are
    // read from index 101 to 103.
    int descriptor[3] = {};
    if (gsfgbd(&model, &support, base, descriptor, ier)) return true;
    std::vector<int> bound_curves;
    if (descriptor[2] > 0) {
        const int* items = host::table_at<int>(base, descriptor[1] + 1, 4);
        // The handles are copied out because giares frees the host array just below.
        bound_curves.assign(items, items + descriptor[2]);
        int scratch = 0;
        giares(&descriptor[0], &scratch);
    }
    // The comparison uses the first boundary curve alone, so the others are erased at once; they
    // are not registered in cut and nothing later would remove them.
    for (std::size_t i = 1; i < bound_curves.size(); ++i) erase_quietly(model, bound_curves[i]);
    // Without boundary curves there is nothing to compare with: boundary stays false and the
    // caller goes on to cut.
    if (bound_curves.empty()) {
        cut.drop(contour);
        return false;
    }
    hulgmt::Temporary kept(model), converted(model);
    *kept.out() = bound_curves[0];
    if (gsctmp(&model, kept.ptr(), converted.out(), ier)) return true;
    kept.erase();
    double distance = 0, near_contour[3], near_boundary[3];
    if (wsdagw(&contour, converted.ptr(), &distance, near_contour, near_boundary, ier)) return true;
    // The test is strict: with a tolerance of 0.01 a distance of 0.009 counts as the boundary, one
    // of exactly 0.01 does not.
    boundary = distance < t1;
    cut.drop(contour);
    return false;
}

// The whole support as a skin (a skin support is its own result).
bool whole_support(int model, int support, int type, const hulgmt::Tolerances& t, ContourCut& cut, int* result,
                   int* ier) {
    std::vector<int> faces;
    hulgmt::OwnedStack surface_faces;
    if (type == ty::kPlane) {
        // The box stops two curve tolerances short of the infinite size on each side. With an
        // infinite size of 1000 and a tolerance of 0.01 it runs from -999.98 to 999.98 on the
        // three axes.
        const double low = 2 * t.curve - t.infinite, high = t.infinite - 2 * t.curve;
        const double box[6] = {low, high, low, high, low, high};
        if (klupln(&support, box, &cut.face, ier)) return true;
        faces.push_back(cut.face);
    } else if (type == ty::kSurface) {
        if (gsfcsf(&model, &support, surface_faces.out(), ier) || surface_faces.entries(faces, ier)) return true;
        // Faces made from a surface are registered so that a failure erases them. A face given as
        // the support is left out of the list, because it belongs to the caller.
        cut.temporaries.insert(cut.temporaries.end(), faces.begin(), faces.end());
    } else if (type == ty::kFace) {
        faces.push_back(support);
    } else if (type == ty::kSkin) {
        *result = support;
        return false;
    }
    if (faces.empty()) return false;
    const std::vector<double> weights(faces.size(), 0.0);
    const int n = static_cast<int>(faces.size()), one = 1;
    if (gcwski(&model, &n, faces.data(), weights.data(), &one, &cut.skin, ier)) return true;
    *result = cut.skin;
    return false;
}

// The contour curves one by one: composite curves split into copies of their components, circles
// and conics converted, others copied.
bool expand_contour(int model, const std::vector<int>& curves, ContourCut& cut, std::vector<int>& out, int* ier) {
    for (int c : curves) {
        const int type = type_of_element(model, c, ier);
        if (type < 0) return true;
        std::vector<int> made;
        if (type == ty::kComposite) {
            // The components belong to the given curve: the cut halves, projects and removes
            // copies of them.
            int n = 0;
            if (gsntcc(&model, &c, &n, ier)) return true;
            // A negative count is taken as zero, and with no components gsctcc is not called, so
            // an empty composite adds nothing to the contour.
            std::vector<int> parts(static_cast<std::size_t>(std::max(n, 0)));
            if (n > 0 && gsctcc(&model, &c, &n, parts.data(), ier)) return true;
            for (int part : parts) {
                int e = 0;
                if (sh2gdup(&model, &part, &e, ier)) return true;
                made.push_back(e);
                cut.add(e);
            }
        } else {
            int e = 0;
            // The range test takes the type codes from kCircle to kHyperbola as one unbroken
            // block; a code placed between them would be converted too.
            if (type >= ty::kCircle && type <= ty::kHyperbola ? gsctmp(&model, &c, &e, ier) != 0
                                                               : sh2gdup(&model, &c, &e, ier) != 0)
                return true;
            made.push_back(e);
            cut.add(e);
        }
        out.insert(out.end(), made.begin(), made.end());
    }
    return false;
}

// Every curve split in two at its middle point, until there are at least three.
bool halve_curves(int model, std::vector<int>& curves, ContourCut& cut, int* ier) {
    while (!curves.empty() && curves.size() < 3) {
        std::vector<int> halves;
        for (int c : curves) {
            // points[0] is the end shared by the two halves, points[1] and points[2] are their
            // outer ends.
            int points[3] = {0, 0, 0};
            const int modes[3] = {12, 10, 11};
            // These points are not registered in cut, so each way out of the loop body has to
            // erase them itself.
            auto erase_points = [&] {
                for (int p : points) erase_quietly(model, p);
            };
            for (int k = 0; k < 3; ++k) {
                int mode = modes[k];
                double xyz[3];
                if (sh2pmil(&model, &c, &mode, xyz, &points[k], ier)) return erase_points(), true;
            }
            const int type = type_of_element(model, c, ier);
            if (type < 0) return erase_points(), true;
            int first = 0, second = 0;
            // A space curve is split at the middle point into two new curves. Another type is
            // copied twice, and each copy is then limited between the middle point and one of the
            // outer ends.
            if (type == ty::kCurve) {
                if (gscrcv(&model, &c, &points[0], &first, &second, ier)) return erase_points(), true;
                cut.add(first);
                cut.add(second);
            } else {
                if (sh2gdup(&model, &c, &first, ier)) return erase_points(), true;
                cut.add(first);
                if (sh2gdup(&model, &c, &second, ier)) return erase_points(), true;
                cut.add(second);
                if (gsmlmp(&model, &first, &points[0], &points[1], ier) ||
                    gsmlmp(&model, &second, &points[0], &points[2], ier))
                    return erase_points(), true;
            }
            halves.push_back(first);
            halves.push_back(second);
            erase_points();
            cut.drop(c);
        }
        curves = std::move(halves);
    }
    return false;
}

// The curves in contour order, within tolerance; with `exact` an order that lost entries is not
// taken.
bool order_curves(int model, std::vector<int>& curves, double tolerance, bool exact, int* ier) {
    const int four = 4;
    hulgmt::OwnedStack list, ordered;
    if (gusini(&four, list.out(), ier)) return true;
    for (int c : curves) {
        int at = 0;
        if (host::push_handle(*list.out(), c, ier, &at)) return true;
    }
    int flag = 0;
    if (sh2o2ct(&model, list.get(), &tolerance, ordered.out(), &flag, ier)) return true;
    std::vector<int> order;
    if (ordered.entries(order, ier)) return true;
    // If five handles go in and four come back, an exact call keeps the five in their old order,
    // while a call that is not exact goes on with the four.
    if (!exact || order.size() == curves.size()) curves = std::move(order);
    return false;
}

// The edges on the support that carry a curve.
bool edges_on(int model, int curve, int support, std::vector<int>& edges, bool& any, int* ier) {
    any = false;
    // The cursor is the edge returned last, and 0 starts the enumeration.
    int cursor = 0;
    // The enumeration ends at its last entry; an answer of no edge ends it too.
    for (;;) {
        int edge = 0, last = 0, kind = 0;
        if (gisedg(&model, &curve, &cursor, &edge, &last, &kind, ier)) return true;
        if (last == 1 || edge == 0) return false;
        if (kind == 1) {
            int base = 0, base_type = 0;
            if (girbas(&model, &edge, &base, &base_type, ier)) return true;
            // The same curve may carry edges on other supports; those have a different base and
            // are passed over.
            if (base == support) {
                edges.push_back(edge);
                any = true;
            }
        }
        cursor = edge;
    }
}

// Unlike drop, this reports a failed erasure. The list of curves keeps its old handles, so the
// last loop of wfsk looks each one up in cut.temporaries before dropping it.
bool remove_curves(const std::vector<int>& curves, ContourCut& cut, int* ier) {
    for (int c : curves) {
        int ref = 0;
        if (giucnz(&c, &ref, ier) || mbueff(&ref, ier)) return true;
        cut.temporaries.erase(std::remove(cut.temporaries.begin(), cut.temporaries.end(), c), cut.temporaries.end());
    }
    return false;
}

// A face of a plane or surface bounded by the edges the curves have on it.
bool cut_planar(int model, int support, std::vector<int>& curves, double tolerance, int mode, ContourCut& cut,
                int* result, int* ier) {
    std::vector<int> edges;
    // Taken by reference, since a projected curve is replaced in the list by its projection.
    // remove_curves and wfsk would otherwise work on a handle already erased.
    for (int& c : curves) {
        bool any = false;
        if (edges_on(model, c, support, edges, any, ier)) return true;
        if (any) continue;
        int projection = 0;
        if (gj7pmobi(&model, &c, &support, &projection, ier)) return true;
        if (projection == 0 || projection == c) continue;
        cut.add(projection);
        cut.drop(c);
        c = projection;
        if (edges_on(model, c, support, edges, any, ier)) return true;
    }
    // No edge at all is not an error: result stays 0 and wfsk drops the curves.
    if (edges.empty()) return false;
    if (order_curves(model, edges, tolerance, true, ier)) return true;
    const int n = static_cast<int>(edges.size()), one = 1;
    if (gcwfac(&model, &one, &n, edges.data(), &cut.face, ier)) return true;
    // Mode 1 wraps the face in a skin of one face; with another value the face itself is the
    // result.
    if (mode == 1) {
        const double weight = 0;
        if (gcwski(&model, &one, &cut.face, &weight, &one, &cut.skin, ier)) return true;
        *result = cut.skin;
    } else {
        *result = cut.face;
    }
    return remove_curves(curves, cut, ier);
}

// The faces of a skin kept inside the closed curve, as a new skin.
bool trim_skin(int model, int skin, std::vector<int>& curves, ContourCut& cut, int* result, int* ier) {
    const int k = static_cast<int>(curves.size());
    int curve = 0;
    if (gcwccv(&model, &k, curves.data(), &curve, ier)) return true;
    cut.add(curve);
    int projection = 0;
    if (gj7pmobi(&model, &curve, &skin, &projection, ier)) return true;
    if (projection != 0 && projection != curve) {
        cut.add(projection);
        cut.drop(curve);
        curve = projection;
    }
    const int zero = 0, one = 1;
    int base = 0, total = 0;
    hulgmt::OwnedStack kept;
    if (tobtbc3(&zero, &skin, &one, &one, &one, &curve, &cut.op, &base, kept.out(), &total, ier)) return true;
    std::vector<int> faces;
    if (kept.entries(faces, ier)) return true;
    // The array covers the larger of total and the number of faces read. With a total of 5 and 3
    // faces it holds five zeros, and gcwski is told of three.
    const std::vector<double> weights(std::max<std::size_t>(static_cast<std::size_t>(std::max(total, 0)), faces.size()),
                                      0.0);
    const int n = static_cast<int>(faces.size());
    if (gcwski(&model, &n, faces.data(), weights.data(), &one, &cut.skin, ier)) return true;
    *result = cut.skin;
    if (soxeff(&cut.op, ier)) return true;
    cut.op = 0;
    // Needs the curve and the skin together, so it comes before the curve is dropped.
    if (gscici(&model, &curve, &skin, ier)) return true;
    cut.drop(curve);
    // The curves were copies made for the cut.
    return remove_curves(curves, cut, ier);
}

// Checks the support, returns the whole of it for an empty contour or one along its boundary, and
// otherwise prepares copies of the curves and cuts. The copies are expanded, halved, ordered and
// treated by f2ccsw, in that order. A support of another type ends without an error and with
// result 0.
bool wfsk(int model, int support, int n, const int* given, int mode, ContourCut& cut, int* result, int* ier) {
    int type = type_of_element(model, support, ier);
    if (type < 0) return true;
    if (type != ty::kPlane && type != ty::kSurface && type != ty::kFace && type != ty::kSkin) return false;
    hulgmt::Tolerances t;
    if (hulgmt::read_tolerances(model, t, ier)) return true;
    // A count of zero or less gives an empty contour, which selects the whole support.
    const std::vector<int> curves(given, given + std::max(n, 0));
    bool boundary = false;
    if (!curves.empty() && (type == ty::kSurface || type == ty::kFace || type == ty::kSkin) &&
        is_support_boundary(model, support, curves, t.curve, cut, boundary, ier))
        return true;
    if (curves.empty() || boundary) return whole_support(model, support, type, t, cut, result, ier);
    std::vector<int> work;
    if (expand_contour(model, curves, cut, work, ier) || halve_curves(model, work, cut, ier)) return true;
    // Ordering is a little stricter than the boundary test: a curve tolerance of 0.01 gives 0.009
    // here.
    const double tolerance = 0.9 * t.curve;
    if (!work.empty()) {
        if (order_curves(model, work, tolerance, false, ier)) return true;
        const int k = static_cast<int>(work.size()), treatment = 32;
        if (f2ccsw(&model, &k, work.data(), &treatment, ier)) return true;
        // Types are read again after f2ccsw, and a composite is replaced in place by a single
        // curve, so that the cuts below receive no composites.
        for (int& c : work) {
            const int ct = type_of_element(model, c, ier);
            if (ct < 0) return true;
            if (ct != ty::kComposite) continue;
            int single = 0;
            if (gsctmp(&model, &c, &single, ier)) return true;
            cut.add(single);
            cut.drop(c);
            c = single;
        }
    }
    // A face is cut on its base, and girbas overwrites type so that the branches below see the
    // plane or surface. This has to follow the boundary test, which needs the limits of the face
    // itself.
    if (type == ty::kFace) {
        int base = 0;
        if (girbas(&model, &support, &base, &type, ier)) return true;
        support = base;
    }
    if (!work.empty() && (type == ty::kPlane || type == ty::kSurface)) {
        if (cut_planar(model, support, work, tolerance, mode, cut, result, ier)) return true;
    } else if (!work.empty() && type == ty::kSkin) {
        if (trim_skin(model, support, work, cut, result, ier)) return true;
    }
    // Curves copied for a cut that made nothing go too.
    for (int c : work)
        if (std::find(cut.temporaries.begin(), cut.temporaries.end(), c) != cut.temporaries.end()) cut.drop(c);
    return false;
}

}  // namespace

extern "C" {

// Returns 0 on success and 1 on failure with the code in ier. A return of 0 with result 0 means
// that nothing was made. On failure result is cleared, because the destructor of cut erases the
// face or skin it might name.
int sh2wfsk(const int* model, const int* support, const int* n, const int* curves, const int* mode, int* result,
            int* ier) {
    *result = 0;
    *ier = 0;
    ContourCut cut{*model, {}};
    if (!wfsk(*model, *support, *n, curves, *mode, cut, result, ier)) {
        cut.done = true;
        return 0;
    }
    hulgmt::trace_failure(">>>   sh2wfsk sort en erreur :", *ier);
    *result = 0;
    return 1;
}

}  // extern "C"
