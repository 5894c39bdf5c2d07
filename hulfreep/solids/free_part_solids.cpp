// The solid of a free part: the plate's extruded solid, its extrusion then rebuilt as a prism of
// the profile's boundary between two limit planes, and the part's carried values handed on to it.
#include <array>
#include <cstddef>
#include <cstdio>
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/drafting/unit_vectors.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/frame_transforms.h"
#include "host/kernel/parametric_solids.h"
#include "host/kernel/skin_kernels.h"
#include "host/kernel/solid_faces.h"
#include "host/kernel/solid_sections.h"
#include "host/lists/lists.h"
#include "host/model/definition_values.h"
#include "host/model/element_erasers.h"
#include "host/model/routines.h"
#include "host/model/support_boundaries.h"
#include "host/objects/routines.h"
#include "host/ship/plate_solids.h"
#include "host/ship/profile_cutouts.h"
#include "host/ship/support_objects.h"
#include "hulfreep/hulfreep.h"
#include "hulfreep/queries/object_layer.h"
#include "hulfreep/queries/ship_links.h"
#include "hulfreep/solids/solid_work.h"

namespace {

using host::Name8;

const host::Bound<int(const int*, const int*, const int*, int*)> solid_sh2eras{"HULGMT", "SH2ERAS"};
const host::Bound<int(const int*, const int*, int*, double*, int*)> solid_sh2nbp{"HULGMT", "SH2NBP"};
const host::Bound<int(const int*, const int*, int*, int*)> solid_sh2gdup{"HULGMT", "SH2GDUP"};

constexpr int kSolidElementType = 17, kSkinElementType = 13, kCompositeElementType = 24;
constexpr int kExtrusionConstruction = 51;
constexpr int kWorkRepresentation = 2;

// The representation mode, set for the work and put back on every way out.
class WorkMode {
public:
    explicit WorkMode(const int* model) : model_(model) {}
    WorkMode(const WorkMode&) = delete;
    WorkMode& operator=(const WorkMode&) = delete;
    ~WorkMode() {
        if (!read_) return;
        int e = 0;
        gicbrp(model_, &value_, &e);
    }
    int set(int* ier) {
        if (girbrp(model_, &value_, ier)) return host::kFailed;
        read_ = true;
        const int mode = kWorkRepresentation;
        return gicbrp(model_, &mode, ier);
    }

private:
    const int* model_;
    int value_ = 0;
    bool read_ = false;
};

// What sh2sosp holds while it rebuilds a solid, given back on every way out with an error word
// of its own: the two values of the current transformation with the first temporary element of
// the construction's reading, the second one, the boundary array, the plane and the prism.
struct PrismWork {
    const int* model;
    int c1 = 0, c2 = 0;
    int first = 0, second = 0;
    int boundary = 0;
    int plane = 0;
    int prism = 0;
    ~PrismWork() {
        int e = 0;
        if (prism != 0) {
            const int one = 1;
            solid_sh2eras(model, &prism, &one, &e);
        }
        if (boundary != 0) giares(&boundary, &e);
        if (plane != 0) gieras(model, &plane, &e);
        if (second != 0) gieras(model, &second, &e);
        if (first != 0) {
            gicctr(model, &c1, &c2, &e);
            gieras(model, &first, &e);
        }
    }
    // The first temporary element erased once the current transformation is back.
    int drop_first(int* ier) {
        if (first == 0) return host::kOk;
        if (gicctr(model, &c1, &c2, ier) || gieras(model, &first, ier)) return host::kFailed;
        first = 0;
        return host::kOk;
    }
};

// An element erased, a failure forgotten.
void erase_forgiven(const int* model, int element, bool with_geometry) {
    int e = 0;
    const int one = 1;
    if (with_geometry ? solid_sh2eras(model, &element, &one, &e) : gieras(model, &element, &e)) {
        gj0rjo();
    }
}

// The outline of the profile's boundary: a temporary copy of its one curve, or of the composite
// curve of copies of its curves (copies and composite erased once it is taken); 0 for none.
int outline_of(const int* model, const std::vector<int>& curves, int* outline, int* ier) {
    *outline = 0;
    const int n = static_cast<int>(curves.size());
    if (n < 1) return host::kOk;
    if (n == 1) return gsctmp(model, &curves.front(), outline, ier);
    hulfreep::IntArray copies;
    if (copies.take(n, ier)) return host::kFailed;
    // The copies are this routine's: they go with the composite curve, whatever happens.
    struct Copies {
        const int* model;
        int* items;
        int n;
        ~Copies() {
            for (int k = 0; k < n; ++k)
                if (items[k] != 0) {
                    int e = 0;
                    gieras(model, &items[k], &e);
                }
        }
    } owned{model, copies.items(), n};
    for (int k = 0; k < n; ++k) {
        int curve = curves[static_cast<std::size_t>(k)], type = 0, form = 0;
        if (girtps(model, &curve, &type, &form, ier)) return host::kFailed;
        if (type == kCompositeElementType ? gsctmp(model, &curve, &copies.items()[k], ier)
                                    : solid_sh2gdup(model, &curve, &copies.items()[k], ier))
            return host::kFailed;
    }
    hulfreep::Scratch composite(model);
    if (gcwccv(model, &n, copies.items(), &composite.element, ier) ||
        gsctmp(model, &composite.element, outline, ier))
        return host::kFailed;
    return host::kOk;
}

}  // namespace

extern "C" {

int sh2sosp(const int* model, const int* solid, int* unchanged, int* ier) {
    *unchanged = 1;
    *ier = 0;
    // No solid was built: nothing to rebuild.
    if (*solid == 0) return host::kOk;
    auto failed = [&] {
        hulfreep::trace_failure(">>>   sh2sosp sort en erreur :", *ier);
        return host::kFailed;
    };
    int type = 0, form = 0;
    if (girtps(model, solid, &type, &form, ier)) return failed();
    if (type != kSolidElementType) return host::kOk;
    double t[5] = {};
    if (girtol(model, &t[0], &t[1], &t[2], &t[3], &t[4], ier)) return failed();
    WorkMode mode(model);
    if (mode.set(ier)) return failed();
    PrismWork w{model};
    if (girctr(model, &w.c1, &w.c2, ier)) return failed();

    int kind = 0, component = 0;
    {
        // The construction's reading may change the transformation's further word: what is put
        // back is what was read.
        int c2 = w.c2;
        if (sh2asp(model, solid, &kind, &component, &w.first, &w.second, &c2, ier)) return failed();
    }
    if (w.second != 0) {
        if (gieras(model, &w.second, ier)) return failed();
        w.second = 0;
    }
    if (w.drop_first(ier)) return failed();
    if (kind != kExtrusionConstruction) return host::kOk;

    int profile = 0, limit1 = 0, limit2 = 0;
    double length1 = 0, length2 = 0;
    if (girsof(model, solid, &component, &profile, &length1, &length2, &limit1, &limit2, ier)) return failed();
    std::vector<int> curves;
    {
        const void* base = host::table_anchor();
        int descriptor[3] = {0, 0, 0};
        if (gsfgbd(model, &profile, base, descriptor, ier)) return failed();
        w.boundary = descriptor[0];
        if (descriptor[2] > 0) {
            const int* items = host::table_at<int>(base, descriptor[1] + 1, 4);
            curves.assign(items, items + descriptor[2]);
        }
    }
    int profile_type = 0, profile_form = 0;
    if (girtps(model, &profile, &profile_type, &profile_form, ier)) return failed();
    if (profile_type == kSkinElementType)
        for (int curve : curves)
            if (gscici(model, &curve, &profile, ier)) return failed();

    {
        hulfreep::Scratch outline(model);
        if (outline_of(model, curves, &outline.element, ier)) return failed();
        if (outline.element != 0 && gspicv(model, &outline.element, &w.plane, ier)) {
            if (*ier != kCurveNotPlanar && *ier != kNoCurvePlane) return failed();
            // An outline in no plane gives no prism.
            gj0rjo();
            *ier = 0;
            w.plane = 0;
        }
    }
    const int n = static_cast<int>(curves.size());
    if (w.plane == 0) {
        for (int curve : curves) erase_forgiven(model, curve, false);
        return host::kOk;
    }

    std::array<double, 3> normal{};
    {
        hulfreep::Scratch point(model);
        if (solid_sh2nbp(model, &profile, &point.element, normal.data(), ier)) return failed();
    }
    std::array<double, 9> plane{};
    if (hulfreep::read_plane_data(model, w.plane, &plane, ier)) return failed();
    const int three = 3;
    ynvuvv(&three, normal.data(), normal.data());
    std::array<double, 9> plane1 = plane, plane2 = plane;
    for (std::size_t k = 0; k < 3; ++k) {
        plane1[3 * k] += length1 * normal[k];
        plane2[3 * k] += length2 * normal[k];
    }
    {
        hulfreep::IntArray boundary;
        if (boundary.take(n, ier)) return failed();
        std::copy(curves.begin(), curves.end(), boundary.items());
        if (gcwspm(model, &n, boundary.items(), normal.data(), plane1.data(), plane2.data(), &t[4], &w.prism, ier))
            return failed();
    }

    int body = 0, node = 0, count = 0;
    if (girbrn(model, &component, &body, &node, ier) || gircsl(model, solid, &count, ier)) return failed();
    // The tree never stands without a component: a lone one gets a companion for the replacement.
    int sphere_item = 0;
    if (count == 1) {
        const double centre[3] = {0, 0, 0}, size1 = 0.0, size2 = 25.0;
        const int divisions = 3;
        hulfreep::Scratch sphere(model);
        if (gcwsph(model, centre, &size1, &size2, &divisions, &divisions, &sphere.element, ier)) return failed();
        {
            hulfreep::OwnedList built;
            const int results = 2;
            if (gircas(model, &sphere.element, &results, &built.handle, ier)) return failed();
            std::vector<int> items;
            if (hulfreep::modeller_items(built.handle, items, ier)) return failed();
            if (!items.empty()) sphere_item = items.front();
        }
        const int after = 1;
        if (gbmbia(model, solid, &node, &after, &sphere.element, ier)) return failed();
        sphere.element = 0;  // a node of the solid now
    }
    const int replace = 0;
    if (gbmbre(model, solid, &node, &replace, &w.prism, ier)) {
        // The companion goes again: the solid is left as it was.
        int e = 0;
        if (sphere_item != 0) gbmbde(model, solid, &sphere_item, &e);
        return failed();
    }
    if (sphere_item != 0 && gbmbde(model, solid, &sphere_item, ier)) {
        gj0rjo();
        *ier = 0;
    }
    {
        const int one = 1;
        if (solid_sh2eras(model, &w.prism, &one, ier)) return failed();
        w.prism = 0;
    }
    if (gbuexe(model, solid, ier)) return failed();
    *unchanged = 0;
    erase_forgiven(model, profile, true);
    return host::kOk;
}

int sh2solif(const int* model, const int* part, char* cls, const int* list, int* solid, int* ier,
             std::size_t cls_len) {
    *solid = 0;
    *ier = 0;
    auto failed = [&] {
        hulfreep::trace_failure(">>> sh2solif  sort en erreur : ", *ier);
        return host::kFailed;
    };
    WorkMode mode(model);
    if (mode.set(ier)) return failed();
    Name8 own, type;
    if (gj0erx(model, part, own.data(), type.data(), ier, 8, 8)) return failed();
    host::CharOut(cls, cls_len).assign(own.raw());
    if (own == Name8("F2BHOLE ")) {
        std::printf(" sh2solif c est 1 trou\n");
        std::fflush(stdout);
        *ier = 0;
        return failed();
    }
    int cover = 0, collar = 0, plate = 0;
    if (gj0pto("F2COVER ", own.data(), &cover, ier, 8, 8) || gj0pto("F2COLLAR", own.data(), &collar, ier, 8, 8) ||
        gj0pto("F2BPLATE", own.data(), &plate, ier, 8, 8))
        return failed();
    if (cover == 0 && collar == 0 && plate == 0) {
        Name8 member_type;
        if (f8vtyp(model, part, own.data(), member_type.data(), ier, 8, 8)) return failed();
    }
    std::array<int, host::ship::kCarriedWords> area{};
    if (sh2roag(model, part, area.data(), ier)) return failed();
    *solid = 0;
    if (sh2soep(model, part, list, solid, ier) == 0) {
        int unchanged = 1;
        if (sh2sosp(model, solid, &unchanged, ier)) return failed();
        if (*solid != 0 && sh2soag(model, part, solid, area.data(), ier)) return failed();
    } else {
        // The part goes on with what was built of its solid.
        *ier = 0;
    }
    return host::kOk;
}

}  // extern "C"
