// The surface that carries a member: its trace swept across its support over three section
// heights, through the member's origin, its normal from the trace's middle towards its chord.
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/vectors.h"
#include "host/kernel/web_surfaces.h"
#include "host/model/element_erasers.h"
#include "host/model/routines.h"
#include "host/objects/representation.h"
#include "host/objects/routines.h"
#include "host/drafting/unit_vectors.h"
#include "host/ship/face_updates.h"
#include "host/ship/free_parts.h"
#include "host/ship/member_sections.h"
#include "host/ship/member_services.h"
#include "host/ship/member_supports.h"
#include "host/ship/profile_cutouts.h"
#include "hulfreep/functional/neighbour_parts.h"
#include "hulfreep/hulfreep.h"
#include "hulfreep/queries/object_layer.h"
#include "hulfreep/queries/ship_links.h"

namespace {

using Vec = std::array<double, 3>;

const host::Bound<int(const int*, const int*, const int*, const double*, const double*, const double*, int*, int*)>
    support_sh2mas{"HULGMT", "SH2MAS"};
const host::Bound<int(const int*, const int*, int*, double*, int*, int*)> support_sh2pmil{"HULGMT", "SH2PMIL"};

double distance(const Vec& a, const Vec& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// The elements the routine makes on its way, erased when it ends; the support too on a failure.
struct Made {
    // Elements are recorded here as soon as they are made, so that an early return from build
    // needs no clean-up of its own.
    explicit Made(int model) : model(model) {}
    ~Made() {
        // A local error code, so that erasing does not overwrite the one the routine is returning.
        int e = 0;
        const int one = 1;
        // The two elements of a twisted member go through gj7eras, the others through gieras; a
        // handle still 0 was not made and is skipped.
        for (int* twist : {&twist1, &twist2})
            if (*twist) gj7eras(&model, twist, &one, &e);
        for (int* element : {&point, &trace, &plane_base, &support})
            if (*element) gieras(&model, element, &e);
    }
    // A copy of the model number that must follow the one build works with, because the destructor
    // erases in this model.
    int model;
    // Zero means not made, or already given away: build sets support back to 0 when it hands the
    // surface to the caller, and the destructor then leaves it alone.
    int point = 0, trace = 0, twist1 = 0, twist2 = 0, plane_base = 0, support = 0;
};

// The point of the trace curve under a position code: 0 its first limit, 1 its second, 2 its middle.
int trace_point(const int* model, int trace, int code, Vec* at, int* ier) {
    int point = 0;
    return support_sh2pmil(model, &trace, &code, at->data(), &point, ier);
}

// Success does not imply a surface: a linear member, or one whose trace gives no base, returns kOk
// with support still 0 and made as the caller passed it.
int build(int* model, int member, int* support, int* made, Made& m, int* ier) {
    host::Name8 cls, type;
    if (gj0erx(model, &member, cls.data(), type.data(), ier, 8, 8)) return host::kFailed;
    int first = 0, second = 0;
    if (sh2tfp(model, &member, &first, &second, ier)) return host::kFailed;
    int position = 0;
    const int one = 1;
    if (ibipvo(&one, "F8MEMPHY", cls.data(), &position, ier, 8, 8)) return host::kFailed;
    double t[5] = {};
    if (girtol(model, &t[0], &t[1], &t[2], &t[3], &t[4], ier)) return host::kFailed;
    host::Name8 member_type;
    if (f8vtyp(model, &member, cls.data(), member_type.data(), ier, 8, 8)) return host::kFailed;
    int resource = 0;
    if (gj0rrr(model, &member, cls.data(), &resource, ier, 8)) return host::kFailed;
    double height = 0, web = 0;
    if (f8rkwd(model, &resource, "GEO     ", "D       ", &height, ier, 8, 8) ||
        f8rkwd(model, &resource, "GEO     ", "TW      ", &web, ier, 8, 8))
        return host::kFailed;

    hulfreep::OwnedList geometry;
    if (gj0erg(model, &resource, cls.data(), &geometry.handle, ier, 8)) return host::kFailed;
    std::vector<int> elements;
    if (hulfreep::read_handles(geometry.handle, elements, ier)) return host::kFailed;
    int section = 0;
    const int first_element = elements.empty() ? 0 : elements.front();
    if (gwrsec(model, &first_element, &section, ier)) return host::kFailed;
    Vec start{}, end{};
    const int five = 5;
    if (gwrpts(model, &member, &one, &five, start.data(), end.data(), ier)) return host::kFailed;
    int placement = 0;
    if (gwrati(model, &member, "PLACEM  ", &placement, ier, 8)) return host::kFailed;

    if (member_type.raw() == "LINEAR  ") {
        // A straight member gets no support; its line is not kept, nothing in the model would own it.
        int line = 0;
        // The line is still built because its failure, for instance on the two end points read
        // above, is reported as a failure of the whole routine.
        if (gcwln(model, start.data(), &one, end.data(), &one, &line, ier)) return host::kFailed;
        int e = 0;
        gieras(model, &line, &e);
        return host::kOk;
    }

    // The first three values are the origin and the last three the direction a1. They start at
    // zero so that a location that gives nothing leaves usable values.
    double located[6] = {};
    Vec a2{}, a3{};
    int word = 0, located_element = 0;
    const int r = j70bloc(model, &member, &one, located, a2.data(), a3.data(), &word, &located_element, ier);
    // Erased before the result is looked at, so that the element goes whether or not the location
    // succeeded.
    if (located_element != 0) {
        int e = 0;
        gieras(model, &located_element, &e);
    }
    // The location only places the support: without it the member's origin is taken as zero.
    if (r || *ier != 0) {
        hulfreep::forget_error(ier);
        gj0rjo();
    }
    Vec origin{located[0], located[1], located[2]};
    const Vec a1{located[3], located[4], located[5]};

    if (gj7wpt(model, &member, &five, &m.trace, ier)) return host::kFailed;
    // The point marks where normals are taken, first on the base and later on the support, so it
    // has to lie at the member's origin.
    if (giwpt(model, origin.data(), &m.point, ier)) return host::kFailed;

    int twisted = 0;
    if (sh2twist(model, &member, &twisted, ier)) return host::kFailed;
    int base = 0;
    if (twisted) {
        // Both elements are kept in m for erasing, though the second alone serves as the base.
        if (sh2ctwt(model, &member, &m.twist1, &m.twist2, ier)) return host::kFailed;
        base = m.twist2;
    } else {
        int kind = 0, form = 0;
        if (girtps(model, &m.trace, &kind, &form, ier)) return host::kFailed;
        int single = 0;
        // A trace of another type than 3 is first turned into a single temporary curve; a trace of
        // type 3 is used directly.
        if (kind != 3 && gsctmp(model, &m.trace, &single, ier)) return host::kFailed;
        const int outline = kind != 3 ? single : m.trace;
        // A trace that yields no plane is not an error: the base stays 0 and the routine ends
        // below without a support.
        if (gspicv(model, &outline, &m.plane_base, ier)) {
            gj0rjo();
            hulfreep::forget_error(ier);
        }
        // The single curve was needed for the plane alone and m does not know it, so it is erased
        // here, whether or not the plane was found.
        if (single != 0) {
            int e = 0;
            gieras(model, &single, &e);
        }
        base = m.plane_base;
    }
    if (base == 0) return host::kOk;

    Vec normal{};
    if (hulfreep::conv_sh2nbp(model, &base, &m.point, normal.data(), ier)) return host::kFailed;
    Vec across{};
    // The sweep direction combines the member's a2 with the base's normal at the origin, which is
    // why the normal had to be read first.
    gumvec(a2.data(), normal.data(), across.data());
    // Three section heights, converted to metres before the sweep: a height of 200 gives 600 in
    // the host's LENGTH unit, and gj0vum converts that.
    double length = 3.0 * height, converted = 0;
    if (gj0vum("LENGTH  ", "METER   ", &length, &converted, ier, 8, 8)) return host::kFailed;
    length = converted;
    const double none = 0.0;
    // The surface goes straight into m, so a failure in the steps that follow erases it.
    if (support_sh2mas(model, &base, &m.trace, across.data(), &length, &none, &m.support, ier)) return host::kFailed;

    double off = 0, parameters[2] = {};
    int indices[2] = {};
    if (wsddow(origin.data(), &m.support, &off, indices, parameters, ier)) return host::kFailed;
    // The origin is off the surface by more than the tolerance. ypreva replaces it by the surface
    // point at the parameters wsddow found, and the point element is made anew there, so that the
    // next normal is taken on the surface.
    if (off > t[1]) {
        const int two = 2;
        if (ypreva(&m.support, indices, &two, parameters, &one, origin.data(), ier)) return host::kFailed;
        if (gieras(model, &m.point, ier)) return host::kFailed;
        // Cleared between erasing and remaking; if giwpt fails, the destructor must not erase the
        // old handle a second time.
        m.point = 0;
        if (giwpt(model, origin.data(), &m.point, ier)) return host::kFailed;
    }
    if (hulfreep::conv_sh2nbp(model, &m.support, &m.point, normal.data(), ier)) return host::kFailed;

    Vec q0{}, q1{}, q2{};
    if (trace_point(model, m.trace, 0, &q0, ier) || trace_point(model, m.trace, 1, &q1, ier) ||
        trace_point(model, m.trace, 2, &q2, ier))
        return host::kFailed;
    // When the two ends of the trace coincide within t[1], as on a closed one, that end stands for
    // the middle of the chord.
    Vec mid = q0;
    if (distance(q0, q1) >= t[1])
        for (std::size_t i = 0; i < 3; ++i) mid[i] = 0.5 * (q0[i] + q1[i]);
    // Used when the trace is so flat that its middle lies on the chord within t[0] and gives no
    // direction of its own.
    Vec towards = a1;
    if (distance(mid, q2) >= t[0]) {
        // From the trace's middle to the chord's. Ends (0,0,0) and (10,0,0) with middle (5,2,0)
        // give (0,-2,0), hence the unit direction (0,-1,0).
        const Vec d{mid[0] - q2[0], mid[1] - q2[1], mid[2] - q2[2]};
        const int three = 3;
        ynvuvv(&three, d.data(), towards.data());
    }
    double product = 0;
    const int three = 3;
    if (gumsca(towards.data(), normal.data(), &three, &product)) return host::kFailed;
    // A negative product means the normal points away from the chord, so the surface is inverted.
    // A product of 0, as from an a1 left at zero, keeps it as it is.
    if (product < 0) {
        if (hulfreep::conv_sh2inor(model, &m.support, ier)) return host::kFailed;
        // The inversion receives the model number by a pointer it may write through, so the copy
        // used for erasing is brought up to date.
        m.model = *model;
    }
    *support = std::exchange(m.support, 0);
    *made = 1;
    return host::kOk;
}

}  // namespace

extern "C" {

// Runs build on a private copy of the model number, since the caller's is const. On a failure
// support is 0 and ier keeps build's code.
int gj7bsup(const int* model, const int* member, int* support, int* made, int* ier) {
    *ier = 0;
    *support = 0;
    int work_model = *model;
    // Declared outside build so that it lives until this routine returns; the temporary elements
    // are therefore erased after the pending changes have been dropped.
    Made m(work_model);
    if (!build(&work_model, *member, support, made, m, ier)) return host::kOk;
    if (hulfreep::debugging()) {
        std::printf(" >>>   gj7bsup sort en erreur :  %d\n", *ier);
        std::fflush(stdout);
    }
    *support = 0;
    gj0rjo();
    return host::kFailed;
}

}  // extern "C"
