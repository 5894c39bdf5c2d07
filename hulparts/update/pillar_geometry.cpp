// The geometry of a pillar rebuilt from its record: its doublers updated or made, its end points
// moved off the supports by the doublers' thickness, its section and placement set, and its
// trace cut at the doubler planes and at the support faces.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/kernel/frame_transforms.h"
#include "host/kernel/matrix_services.h"
#include "host/kernel/reference_patches.h"
#include "host/kernel/skin_kernels.h"
#include "host/kernel/vector_routines.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/pillar_services.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/neighbours/free_parts.h"
#include "hulparts/ship_errors.h"
#include "hulparts/update/pillar_record.h"
#include "hulparts/value_pile.h"

namespace {

// The gwmlim error after which an oblique end's cut is tried once more with the other limit index.
constexpr int kLimitAgainPillar = 7158;
// Compared with 1 - |cos| of the angle between the pillar's axis and the support's normal. For
// small angles that is about half the angle squared, so an end counts as oblique from roughly
// 1.4e-6 radians.
constexpr double kSquarePillar = 1.0e-12;

using PillarVec = std::array<double, 3>;

// A text value of the record's first entry under a key, cut to the length read and blank-padded
// to the width.
int pillar_record_text(const int* pile, const int* stack, int key, int field, std::size_t width, std::string* out,
                int* ier) {
    const int entry = 1, index = 1;
    int type = 0, length = 0, integer = 0;
    double real = 0;
    char text[48];
    if (j70xrea(pile, stack, &entry, &key, &index, &field, &type, text, &length, &real, &integer, ier, sizeof text))
        return host::kFailed;
    // The clamp keeps a negative length from turning into a huge unsigned size and a large one
    // from reading past the buffer. A text of 30 characters read for a width of 24 keeps its first
    // 24.
    const std::size_t n = static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(sizeof text)));
    *out = std::string(text, std::min(n, width));
    // The host calls take these texts as a bare pointer with a fixed length, so the full width
    // must be present: 5 characters for a width of 8 gain 3 blanks.
    out->resize(width, ' ');
    return host::kOk;
}

// One end of the pillar: what the record asks for beside the doubler it has now (existing, 0 for
// none). Wanted with an existing one leads to an update, wanted without one to a new part; when
// none is wanted, sh2rgpi leaves the existing doubler untouched.
struct DoublerSlot {
    bool wanted = false;
    int existing = 0, axis = 0;
    // The thickness stays 0 for an end without a wanted doubler, which later leaves its end point
    // where it is on the support.
    double thickness = 0, sign = 1;
    std::string type, catalog, index, name;
};

double pillar_dot(const PillarVec& a, const PillarVec& b) {
    double p = 0;
    prosca(a.data(), b.data(), &p);
    return p;
}

// Takes the first vector as a bare pointer so that an axis can be passed straight out of the
// twelve values of an end.
PillarVec pillar_cross_unit(const double* a, const PillarVec& b) {
    PillarVec out{};
    parbis(a, b.data(), out.data());
    return out;
}

}  // namespace

extern "C" {

// Gives back in doublers the handle used at each end, 0 where the record wants none. The order
// matters: end points come before the doublers placed on them, and the pillar's placement is
// updated before its trace is cut. A failure restores the setting and erases the temporaries, but
// does not take back changes already made to the pillar or its doublers.
int sh2rgpi(const int* model, const int* pillar, const int* pile, const int* stack, int* doublers, int* ier) {
    *ier = 0;
    doublers[0] = doublers[1] = 0;
    // The two setting values mean something only once saved is true; before that finish must not
    // write them back.
    int transformation = 0, extra = 0, axes = 0, entry_stack[2] = {};
    std::vector<int> temporaries;
    bool saved = false;
    // Restores the setting, frees the axes' stacks and erases what was made, keeping ier.
    auto finish = [&] {
        int scratch = 0;
        if (saved) gicctr(model, &transformation, &extra, &scratch);
        // The entry stacks go with the stack that holds them; once read, without reading again.
        if (entry_stack[0] && entry_stack[1]) {
            for (int& e : entry_stack) hulparts::free_stack(&e);
            hulparts::free_stack(&axes);
        } else {
            hulparts::free_stack_of_stacks(&axes);
            entry_stack[0] = entry_stack[1] = 0;
        }
        // Errors here go to scratch, so the caller still sees the error that caused the exit.
        for (int e : temporaries)
            if (e) gieras(model, &e, &scratch);
        temporaries.clear();
    };
    auto fail = [&] {
        finish();
        return host::kFailed;
    };
    // Erases a temporary now; one the host refuses to erase stays for the exit to erase.
    auto erase = [&](int e) {
        if (gieras(model, &e, ier)) return host::kFailed;
        // The handle comes in by value, so a caller can pass an element of temporaries itself
        // although this call shrinks the vector.
        std::erase(temporaries, e);
        return host::kOk;
    };
    double tolerances[5];
    if (girtol(model, &tolerances[0], &tolerances[1], &tolerances[2], &tolerances[3], &tolerances[4], ier))
        return fail();
    const double tolerance = tolerances[1];
    if (girctr(model, &transformation, &extra, ier)) return fail();
    saved = true;

    const int five = 5;
    int found = 0, old[2] = {};
    if (j70xdoub(model, &five, pile, stack, &axes, ier) ||
        hulparts::neighbours::gj7pldb(model, pillar, &found, &old[0], &old[1], ier))
        return fail();
    // Both handles are read here first and copied to entry_stack together. If the second read
    // fails, entry_stack is still zero and finish frees the entries through the stack that holds
    // them.
    int held[2] = {};
    for (int k = 0; k < 2; ++k)
        if (hulparts::read_word(axes, k + 1, &held[k], ier)) return fail();
    entry_stack[0] = held[0];
    entry_stack[1] = held[1];
    DoublerSlot slot[2];
    for (int k = 0; k < 2; ++k) {
        // End 1 has its doubler under key 25, end 2 under key 51. Any value under the key means a
        // doubler is wanted, but the axis is read in both cases because every end needs its point
        // and normal.
        const int key = k == 0 ? 25 : 51;
        int count = 0;
        if (j70xnud(pile, stack, &key, &count, ier) || hulparts::read_word(entry_stack[k], 1, &slot[k].axis, ier))
            return fail();
        slot[k].wanted = count > 0;
        slot[k].existing = old[k];
        if (!slot[k].wanted) continue;
        if (hulparts::pillar::record_real(pile, stack, key, 27, 1, &slot[k].thickness, ier) ||
            pillar_record_text(pile, stack, key, 171, 8, &slot[k].type, ier) ||
            pillar_record_text(pile, stack, key, 231, 8, &slot[k].catalog, ier) ||
            pillar_record_text(pile, stack, key, 234, 40, &slot[k].index, ier) ||
            pillar_record_text(pile, stack, key, 31, 24, &slot[k].name, ier))
            return fail();
    }
    int support[2] = {};
    for (int k = 0; k < 2; ++k) {
        std::string name;
        int kind = 0;
        host::Name8 cls, type;
        if (pillar_record_text(pile, stack, k == 0 ? 15 : 16, k == 0 ? 134 : 135, 16, &name, ier) ||
            j70rad0(model, name.data(), &kind, &support[k], ier, name.size()) ||
            gj0erx(model, &support[k], cls.data(), type.data(), ier, 8, 8))
            return fail();
    }
    std::string pillar_type, catalog, index, section;
    if (pillar_record_text(pile, stack, 34, 171, 8, &pillar_type, ier) || pillar_record_text(pile, stack, 21, 231, 8, &catalog, ier) ||
        pillar_record_text(pile, stack, 21, 234, 40, &index, ier) || pillar_record_text(pile, stack, 21, 31, 24, &section, ier))
        return fail();

    // The end axes: first axis, second axis, the support's normal, the end point on it.
    double end[2][12];
    // Offsets 0, 3, 6 and 9 of the twelve values start the first axis, the second axis, the normal
    // and the point.
    for (int k = 0; k < 2; ++k) {
        std::array<host::model::Word, 12> w{};
        const int twelve = 12;
        if (girmat(model, &slot[k].axis, &twelve, w.data(), ier)) return fail();
        for (int i = 0; i < 12; ++i) end[k][i] = host::model::get_real(w[static_cast<std::size_t>(i)]);
    }
    const PillarVec o1{end[0][9], end[0][10], end[0][11]}, o2{end[1][9], end[1][10], end[1][11]};
    const PillarVec n1{end[0][6], end[0][7], end[0][8]}, n2{end[1][6], end[1][7], end[1][8]};
    // Both directions point into the pillar, a from end 1 and b from end 2. The obliqueness test
    // and the offsets below rely on unit length.
    PillarVec a{o2[0] - o1[0], o2[1] - o1[1], o2[2] - o1[2]}, b{-a[0], -a[1], -a[2]};
    const int three = 3;
    devor(a.data(), &three);
    devor(b.data(), &three);
    // The sign is -1 when the support's normal points along the pillar towards its other end,
    // otherwise 1. With end 1 at z = 0, end 2 at z = 3000 and a normal of (0, 0, 1) at end 1, the
    // product is 1 and the sign -1.
    slot[0].sign = pillar_dot(a, n1) >= tolerance ? -1.0 : 1.0;
    slot[1].sign = pillar_dot(b, n2) >= tolerance ? -1.0 : 1.0;
    const PillarVec c1{-n1[0], -n1[1], -n1[2]}, c2{-n2[0], -n2[1], -n2[2]};
    // Crossing twice leaves the part of end 1's first axis that is square to the pillar: axis (1,
    // 0, 0) with a = (0, 0, 1) gives p = (0, -1, 0) and q = (1, 0, 0). The second axis gives r the
    // same way, and both orient the section in gj7upr.
    const PillarVec p = pillar_cross_unit(end[0], a);
    const PillarVec q = pillar_cross_unit(a.data(), p);
    const PillarVec p_second = pillar_cross_unit(end[0] + 3, a);
    const PillarVec r = pillar_cross_unit(a.data(), p_second);
    // An oblique end reaches the doubler's face further along the axis.
    const bool oblique[2] = {1.0 - std::fabs(pillar_dot(a, c1)) > kSquarePillar, 1.0 - std::fabs(pillar_dot(b, c2)) > kSquarePillar};
    // The distance to move along the pillar, not along the normal. A doubler 10 thick whose normal
    // is 60 degrees off the axis has a cosine of 0.5, so the end point moves 20.
    double t[2] = {slot[0].thickness, slot[1].thickness};
    if (oblique[0]) t[0] = slot[0].thickness / std::fabs(pillar_dot(a, c1));
    if (oblique[1]) t[1] = slot[1].thickness / std::fabs(pillar_dot(b, c2));
    const PillarVec point[2] = {{o1[0] + t[0] * a[0], o1[1] + t[0] * a[1], o1[2] + t[0] * a[2]},
                          {o2[0] + t[1] * b[0], o2[1] + t[1] * b[1], o2[2] + t[1] * b[2]}};
    int end_point[2] = {};
    for (int k = 0; k < 2; ++k) {
        if (giwpt(model, point[k].data(), &end_point[k], ier)) return fail();
        temporaries.push_back(end_point[k]);
    }

    // The doublers' axes at the moved end points.
    int doubler_axis[2] = {};
    const host::Fixed<72> blank;
    const int zero = 0;
    for (int k = 0; k < 2; ++k) {
        if (!slot[k].wanted) continue;
        double values[12];
        // The doubler keeps the support's directions, so it lies flat on it even under an oblique
        // pillar; only the origin is replaced by the moved end point.
        std::copy(end[k], end[k] + 12, values);
        std::copy(point[k].begin(), point[k].end(), values + 9);
        if (giwtra(model, blank.data(), &zero, values, &doubler_axis[k], ier, blank.size())) return fail();
        temporaries.push_back(doubler_axis[k]);
    }
    for (int k = 0; k < 2; ++k) {
        if (!slot[k].wanted) continue;
        host::Name8 work;
        if (slot[k].existing) {
            if (gj7upd(model, &slot[k].existing, work.data(), slot[k].catalog.data(), slot[k].index.data(),
                       slot[k].name.data(), &doubler_axis[k], &slot[k].thickness, &slot[k].sign, ier, 8, 8, 40, 24))
                return fail();
            doublers[k] = slot[k].existing;
            continue;
        }
        // A new doubler is made under the design of the pillar, whose name is looked up first.
        int design = 0, made = 0;
        std::string design_name(hulparts::pillar::kNameLen, ' ');
        if (gj7rdes(model, pillar, &design, ier) || hulparts::pillar::name16(model, design, &design_name, ier) ||
            gj7cdoub(model, slot[k].type.data(), design_name.data(), "LIBRARY ", slot[k].catalog.data(),
                     slot[k].index.data(), slot[k].name.data(), &slot[k].thickness, &slot[k].sign, &doubler_axis[k],
                     &made, work.data(), ier, 8, 16, 8, 8, 40, 24, 8))
            return fail();
        doublers[k] = made;
        if (made) {
            char identifier[72], name[16];
            const int one = 1;
            if (gj0lgn(model, &made, &one, identifier, name, ier, sizeof identifier, sizeof name)) return fail();
        }
    }

    const int none[2] = {0, 0};
    if (gj7reps(model, pillar, catalog.data(), index.data(), section.data(), ier, 8, 40, 24) ||
        gj7upr(model, pillar, r.data(), q.data(), &none[0], &none[1], &end_point[0], &end_point[1], ier))
        return fail();
    double placement[12];
    const int one = 1, twelve = 12;
    // The placement is read by the object; its class word is left blank.
    const host::Name8 no_cls;
    // Read back only after gj7upr, so the cutting planes below are built from the new placement.
    if (gj0irm(model, pillar, no_cls.data(), &one, &twelve, placement, ier, no_cls.size())) return fail();

    // Oblique ends are cut at the doubler's plane; the first limit index tried may be the wrong one.
    int geometry = 0;
    // The trace is fetched once, at the first cut that needs it, and shared by the plane cuts and
    // the face cuts.
    bool read = false;
    for (int k = 0; k < 2; ++k) {
        if (!oblique[k]) continue;
        double copy[12], origin[3], normal[3];
        std::copy(placement, placement + 12, copy);
        std::copy(point[k].begin(), point[k].end(), copy + 9);
        const PillarVec& c = k == 0 ? c1 : c2;
        int plane = 0;
        if (j70xplag(copy, c.data(), origin, normal, ier) || j70xagpl(model, origin, normal, &plane, ier))
            return fail();
        temporaries.push_back(plane);
        if (!read && gwrsgr(model, pillar, &geometry, ier)) return fail();
        read = true;
        // End 1 goes with limit index 2 and end 2 with index 1, as in the face cuts further down;
        // here the other index is kept for a second try.
        const int first = k == 0 ? 2 : 1, second = k == 0 ? 1 : 2;
        int again = 0;
        {
            // Errors are silenced for the first try only. The block ends before the second try,
            // whose failure ends the run.
            host::SilentErrors quiet;
            if (gwmlim(model, &geometry, &plane, &first, ier)) {
                again = *ier == kLimitAgainPillar;
                *ier = 0;
                guerjo();
            }
        }
        if (again && gwmlim(model, &geometry, &plane, &second, ier)) return fail();
    }

    int line = 0;
    if (gslcoo(model, &end_point[0], &end_point[1], &line, ier)) return fail();
    temporaries.push_back(line);

    // Each support's face that looks at the pillar: the nearer of its two from the far end.
    int face[2] = {};
    for (int k : {1, 0}) {
        // When gj7icw gives a marker, the faces are taken from that element instead of the support
        // itself.
        int marker = 0, second = 0, third = 0, on = support[k];
        if (gj7icw(model, &support[k], &marker, &second, &third, ier)) return fail();
        if (marker) on = marker;
        int sides[2] = {};
        double distance[2] = {};
        for (int side = 0; side < 2; ++side) {
            int a_point = 0, b_point = 0;
            host::Fixed<16> face_name;
            if (sh2rpfc(model, &on, face_name.data(), &side, &sides[side], ier, face_name.size())) return fail();
            temporaries.push_back(sides[side]);
            // Measured from the opposite end point, since the pillar's own end lies at or close to
            // the support. For end 2 on a plate between z = 3000 and 3010, seen from z = 0, the
            // face at 3000 is kept; a tie keeps side 0.
            const int from = k == 1 ? end_point[0] : end_point[1];
            if (gsoipp(model, &from, &sides[side], &distance[side], &a_point, &b_point, ier)) return fail();
            temporaries.push_back(a_point);
            temporaries.push_back(b_point);
            for (int e : {a_point, b_point})
                if (e && erase(e)) return fail();
        }
        const int kept = distance[1] < distance[0] ? 1 : 0;
        face[k] = sides[kept];
        // The kept face stays in temporaries, as the cut below still needs it.
        if (erase(sides[1 - kept])) return fail();
    }

    // An end without a doubler is limited by its support's face.
    for (int k = 0; k < 2; ++k) {
        if (slot[k].wanted) continue;
        if (!read && gwrsgr(model, pillar, &geometry, ier)) return fail();
        read = true;
        const int limit = k == 0 ? 2 : 1;
        if (gwmlim(model, &geometry, &face[k], &limit, ier)) return fail();
    }
    // Restored here with the real ier so that a failure is reported. Clearing saved then keeps
    // finish from restoring it a second time; if this call fails, saved is still true and finish
    // tries again.
    if (gicctr(model, &transformation, &extra, ier)) return fail();
    saved = false;
    // On the successful path a refused erasure counts as a failure, unlike in finish.
    while (!temporaries.empty())
        if (erase(temporaries.back())) return fail();
    // Only the stacks are left to free by now.
    finish();
    return host::kOk;
}

}  // extern "C"
