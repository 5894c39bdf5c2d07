// The solid of a free plate from its own data: a prism of its contour between its two faces when
// it lies on a face, an extrusion of its support's profile by its thickness when it lies on a
// solid; then the cuts of its holes.
#include <array>
#include <cstddef>
#include <cmath>
#include <cstdio>
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/parametric_solids.h"
#include "host/kernel/solid_sections.h"
#include "host/kernel/support_services.h"
#include "host/kernel/vectors.h"
#include "host/kernel/web_surfaces.h"
#include "host/lists/lists.h"
#include "host/model/definition_values.h"
#include "host/model/element_erasers.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/objects/routines.h"
#include "host/ship/plate_extrusions.h"
#include "host/ship/plate_family.h"
#include "host/ship/plate_solids.h"
#include "hulfreep/hulfreep.h"
#include "hulfreep/queries/object_layer.h"
#include "hulfreep/queries/ship_links.h"
#include "hulfreep/solids/plate_cuts.h"
#include "hulfreep/solids/solid_work.h"

namespace {

using host::Name8;

// The structure geometry services.
const host::Bound<int(const int*, const int*, const int*, int*)> gmt_sh2eras{"HULGMT", "SH2ERAS"};
const host::Bound<int(const int*, const int*, int*, double*, int*)> gmt_sh2nbp{"HULGMT", "SH2NBP"};
const host::Bound<int(const int*, int*, const int*, int*, int*)> gmt_gj7pmobi{"HULGMT", "GJ7PMOBI"};
const host::Bound<int(const int*, const int*, int*, int*)> gmt_sh2gdup{"HULGMT", "SH2GDUP"};
const host::Bound<int(const int*, const int*, const int*, const int*, int*)> gmt_sh2ccsw{"HULGMT", "SH2CCSW"};
const host::Bound<int(const int*, const int*, int*)> gmt_sh2dpsw{"HULGMT", "SH2DPSW"};
using Vec = std::array<double, 3>;

// Most of these are compared with the type girtps reads. kPrismCode is not: it goes to gmt_sh2ccsw
// as a solid's kind, and that it equals kCompositeCurve carries no link between the two, so change
// them separately.
constexpr int kFaceSupport = 18, kSolidSupport = 17, kSurfaceOnBase = 6, kSkinType = 13, kCompositeCurve = 24, kPrismCode = 24;
constexpr int kExtrusionLimit = 20;
constexpr int kUnreadableProfile = 3993;  // the support's component is no extrusion to read
// The classes whose objects make a plate more than a plain one when it belongs to one.
constexpr char kKindTable[] = "J7PLATYPF2CWETY0F2FACE  F2WEB   J7FACTY0J7SFTYP J7LINEAR";
// The table holds 56 characters, seven names of eight with no separators. A name added to it must
// be padded to eight and counted here.
constexpr int kKinds = 7;

// girmat fills 24 bytes with three big-endian doubles, so coordinate k starts at byte 8 * k. The
// point is written only once the read has succeeded.
int read_point(const int* model, int point, Vec* p, int* ier) {
    unsigned char words[8 * 3];
    const int three = 3;
    if (girmat(model, &point, &three, words, ier)) return host::kFailed;
    for (std::size_t k = 0; k < 3; ++k) (*p)[k] = host::load_be_f64(words + 8 * k);
    return host::kOk;
}

// What the call changed of the model's current state, put back on every way out, with the working
// display and plane the cuts left.
struct SavedCurrentState {
    const int* model;
    // A pointer and not a copy, because the cutting stage fills the object after this one is built
    // and the destructor needs the final values. The PlateCuts must therefore outlive this object.
    const hulfreep::PlateCuts* cuts;
    int plane = 0, axis = 0, mode = 0;
    // Each flag is set only once its value has been read, so a failure halfway through the saving
    // puts back just what is known.
    bool plane_read = false, axis_read = false, mode_read = false;
    // Errors here go to a local code, so the caller's ier keeps the failure that ended the build,
    // or its zero.
    ~SavedCurrentState() {
        int e = 0;
        if (cuts->point != 0 && gieras(model, &cuts->point, &e)) {
            gj0rjo();
            e = 0;
        }
        for (int vector : cuts->vectors)
            if (vector != 0) gieras(model, &vector, &e);
        if (axis_read) gicaxm(model, &axis, &e);
        // Whether the old plane really is current again is kept, since the working plane may be
        // erased below only when it has been replaced.
        const bool plane_back = plane_read && gicbpl(model, &plane, &e) == host::kOk;
        if (cuts->working_plane) {
            // The view was read by working_display just before it made the working plane, so it
            // has a meaning only when working_plane is set.
            givras(model, &cuts->view, &e);
            // The working plane and its view go once the ones before are current again; a plane
            // that stays current (none was before) stays in the model with it.
            if (cuts->working_view != 0 && cuts->working_view != cuts->view) gieras(model, &cuts->working_view, &e);
            if (plane_back && cuts->working_bplane != 0 && cuts->working_bplane != plane)
                gieras(model, &cuts->working_bplane, &e);
        }
        if (mode_read) gicbrp(model, &mode, &e);
    }
};

// The support the sign rule read, erased with what it owns.
struct OwnedSupport {
    const int* model;
    int element = 0;
    // Runs on failures too: gj7rsup1 may have filled the element before gmt_sh2nbp failed. Zero
    // means there is nothing to erase.
    ~OwnedSupport() {
        if (element == 0) return;
        const int one = 1;
        int e = 0;
        gmt_sh2eras(model, &element, &one, &e);
    }
};

// The sign of a plate on a solid from its support: negative when the part's direction does not
// run along the support's normal.
int sign_from_support(const int* model, int part, double* sign, int* ier) {
    hulfreep::Scratch element(model), point(model);
    OwnedSupport support{model};
    Vec v{}, n2{};
    if (gj7rsup1(model, &part, &element.element, &support.element, v.data(), ier) ||
        gmt_sh2nbp(model, &support.element, &point.element, n2.data(), ier))
        return host::kFailed;
    double product = 0;
    const int three = 3;
    gumsca(v.data(), n2.data(), &three, &product);
    // The threshold sits just above zero, so a direction at right angles to the normal counts as
    // negative too: a product of 0 gives -1, a product of 1 leaves the caller's sign as it was.
    if (product < 1e-15) *sign = -1.0;
    return host::kOk;
}

// What the cutting stage reads of every plate's build.
hulfreep::PlateCutWork cut_work(int model, int part, const Name8& cls, bool sub_plate, const double* t,
                                double units_per_metre, int list) {
    // Only what both kinds of support share is filled here. The frame, the face planes, the
    // profile and the solid keep their defaults until the branch that knows them sets them.
    hulfreep::PlateCutWork work;
    work.model = model;
    work.part = part;
    work.cls = cls;
    work.sub_plate = sub_plate;
    // t is the five-entry array girtol filled in sh2soep; the entries are picked by position, so
    // t3 is t[2] and t4 is t[3].
    work.t1 = t[0];
    work.t3 = t[2];
    work.t4 = t[3];
    work.units_per_metre = units_per_metre;
    work.list = list;
    return work;
}

}  // namespace

extern "C" {

// Passes the show flag on to an element and to what it rests on: the base of a surface, or each
// face of a skin with that face's base. An element of another type gets the flag alone. The first
// failure stops the walk, leaving the elements already visited changed.
int sh2nsg(const int* model, const int* element, const int* show, int* ier) {
    *ier = 0;
    int type = 0, form = 0;
    if (girtps(model, element, &type, &form, ier)) return host::kFailed;
    if (type == kSurfaceOnBase) {
        int base = 0, base_type = 0;
        if (gicsho(model, element, show, ier) || girbas(model, element, &base, &base_type, ier) ||
            gicsho(model, &base, show, ier))
            return host::kFailed;
    } else if (type == kSkinType) {
        hulfreep::OwnedList faces, senses, third;
        if (gsfisk(model, element, &faces.handle, &senses.handle, &third.handle, ier)) return host::kFailed;
        std::vector<int> items;
        if (hulfreep::modeller_items(faces.handle, items, ier)) return host::kFailed;
        // Only the list of faces is walked; the other two are taken because gsfisk fills all
        // three.
        for (int face : items) {
            int base = 0, base_type = 0;
            if (girbas(model, &face, &base, &base_type, ier) || gicsho(model, &base, show, ier) ||
                gicsho(model, &face, show, ier))
                return host::kFailed;
        }
    }
    return gicsho(model, element, show, ier);
}

// Builds the solid in one of three ways: sh2cops for a section, a prism for a plate on a face, an
// extrusion for a plate on a solid. A class that is neither plate nor section, or a support of
// another type, is no error: the call succeeds with *solid at 0.
int sh2soep(const int* model, const int* part, const int* list, int* solid, int* ier) {
    *solid = 0;
    *ier = 0;
    // Declared before the state guard and the failure handler because both refer to it. Locals are
    // destroyed in reverse order, so the guard still finds it alive.
    hulfreep::PlateCuts cuts;
    // Called in the return expression, so it runs before the destructors of the locals: the hidden
    // support is erased first, then the current state is put back.
    auto failed = [&] {
        hulfreep::trace_failure(">>>   sh2soep sort en erreur :", *ier);
        // The support the cuts of a plate on a solid hid goes with a failure.
        if (cuts.support != 0) {
            const int one = 1;
            int e = 0;
            gmt_sh2eras(model, &cuts.support, &one, &e);
        }
        return host::kFailed;
    };
    double sign = 1.0;
    double t[5] = {};
    if (girtol(model, &t[0], &t[1], &t[2], &t[3], &t[4], ier)) return failed();
    SavedCurrentState state{model, &cuts};
    {
        int ws = 0, master = 0, draft = 0, reference = 0, view = 0, layer = 0;
        if (gircur(model, &ws, &master, &draft, &reference, &view, &layer, ier)) return failed();
        // The host's current-state reference is the current view; the plane that the face cuts
        // replace by their working plane is the current background plane.
        if (girbpl(model, &state.plane, ier)) return failed();
        // Set before anything changes the plane, so that every later return restores it. The axis
        // and mode flags below likewise come before the calls that change those values.
        state.plane_read = true;
        int temporary = 0, workspace = 0;
        if (girenv(&temporary, &state.axis, &workspace, ier)) return failed();
        state.axis_read = true;
        const int one = 1;
        if (gicaxm(model, &one, ier)) return failed();
        if (girbrp(model, &state.mode, ier)) return failed();
        state.mode_read = true;
        const int two = 2;
        if (gicbrp(model, &two, ier)) return failed();
    }
    double units_per_metre = 0;
    {
        // One metre is converted to the model's length unit, giving 1000 for a model in
        // millimetres. The closing 9 and 8 are the lengths of the two names, padding included.
        const double metre = 1.0;
        if (gj0vum("LENGTH   ", "METER   ", &metre, &units_per_metre, ier, 9, 8)) return failed();
    }

    Name8 cls, type;
    if (gj0erx(model, part, cls.data(), type.data(), ier, 8, 8)) return failed();
    int plate = 0, section = 0, sub_plate = 0;
    if (gj0pto("F2BPLATE", cls.data(), &plate, ier, 8, 8) || gj0pto("F2PLASEC", cls.data(), &section, ier, 8, 8))
        return failed();
    // Tested before the plate class, so an object that answers to both is built as a section and
    // gets no cuts from this code.
    if (section != 0) {
        const int two = 2;
        if (sh2cops(model, part, &two, solid, ier)) return failed();
        return host::kOk;
    }
    if (plate == 0) return host::kOk;

    // A plate is plain when it belongs to no object of the listed classes and is not a sub-plate.
    // The answer decides further down which cutting routine runs and whether the contour stack is
    // given to gmt_sh2dpsw.
    bool plain = true;
    {
        hulfreep::OwnedList related;
        const int count = kKinds, not_wanted = -1;
        int classes = not_wanted;
        if (gj0rse(model, part, cls.data(), "BELONGS ", "INHERITS", &count, kKindTable, &related.handle, &classes,
                   ier, 8, 8, 8, 8))
            return failed();
        int n = 0;
        // Without a list there is nothing to count, and n stays 0, which leaves the plate plain.
        if (related.handle > 0 && hulfreep::list_count(related.handle, &n, ier)) return failed();
        if (n >= 1) plain = false;
    }
    if (gj0pto("F2SUBPLA", cls.data(), &sub_plate, ier, 8, 8)) return failed();
    if (sub_plate != 0) plain = false;

    double thickness = 0;
    {
        int exists = 0;
        char value_type[8];
        const int occurrence = 1;
        if (gj0ari(model, part, cls.data(), "F2THICKN", &occurrence, "F2THICKN", &thickness, &exists, value_type,
                   ier, 8, 8, 8, 8))
            return failed();
    }
    int support = 0, support_type = 0, support_form = 0;
    if (hulfreep::geometry_element(model, *part, &support, ier) || girtps(model, &support, &support_type, &support_form, ier))
        return failed();

    if (support_type == kFaceSupport) {
        // These outlive the inner block on purpose. The copies are moved onto target, and the
        // cutting stage receives only the numbers of face_a and face_b and reads both planes again
        // for each prism.
        hulfreep::Scratch target(model), face_a(model), face_b(model);
        Vec o{}, u{}, w{}, n{};
        int orientation = 1;
        {
            hulfreep::Scratch axes(model), contour(model);
            double axis_thickness = 0;
            int word = 0;
            if (gj7rat(model, part, &axes.element, &axis_thickness, &word, ier)) return failed();
            int exists = 0;
            char value_type[8];
            const int occurrence = 1;
            if (gj0ari(model, part, cls.data(), "F2THICKN", &occurrence, "F2OREXTR", &orientation, &exists,
                       value_type, ier, 8, 8, 8, 8))
                return failed();
            std::array<double, 9> axis_data{};
            if (hulfreep::read_plane_data(model, axes.element, &axis_data, ier)) return failed();
            // The nine values are stored by coordinate, each row holding origin, first axis and
            // second axis. For 10, 1, 0, 20, 0, 1, 0, 0, 0 the origin is (10, 20, 0), u is (1, 0,
            // 0) and w is (0, 1, 0).
            o = {axis_data[0], axis_data[3], axis_data[6]};
            u = {axis_data[1], axis_data[4], axis_data[7]};
            w = {axis_data[2], axis_data[5], axis_data[8]};
            // The order of u and w fixes which way the normal points, and the face planes, the
            // prism and the cuts all take this same normal.
            gumvec(u.data(), w.data(), n.data());
            int count = 0;
            // The count must come first, as it sizes the two arrays that gw3an3 fills.
            if (gw3a13(model, &support, &count, ier)) return failed();
            hulfreep::DoubleArray first, second;
            if (first.take(count, ier) || second.take(count, ier)) return failed();
            double offset = 0, side = 0;
            if (gw3an3(model, &support, &contour.element, &offset, first.items(), second.items(), &side, ier))
                return failed();
            // On a face the sign does not alter the prism; it only places the working plane of the
            // face cuts. With thickness 12, normal (0, 0, 1) and an origin at z = 100, a sign of
            // -1 puts it at z = 88.
            if (side < 0.0) sign = -1.0;
            if (orientation == 0) {
                Vec n2{};
                hulfreep::Scratch point(model), moved(model);
                if (gmt_sh2nbp(model, &contour.element, &point.element, n2.data(), ier) ||
                    read_point(model, point.element, &o, ier))
                    return failed();
                // The origin becomes a point of the contour's plane shifted by the offset along
                // n2: (0, 0, 50) with offset 5 and n2 (0, 0, 1) gives (0, 0, 55). This shifted
                // origin is also the one the cutting stage gets.
                for (std::size_t k = 0; k < 3; ++k) o[k] += offset * n2[k];
                if (giwpt(model, o.data(), &moved.element, ier) ||
                    gspopo(model, &moved.element, &contour.element, &target.element, ier))
                    return failed();
            }
        }

        hulfreep::OwnedList contour_stack, second_stack;
        int count = 0;
        if (gj7rc4(model, part, cls.data(), &count, &contour_stack.handle, &second_stack.handle, ier, 8))
            return failed();
        std::vector<int> contour;
        if (hulfreep::read_handles(contour_stack.handle, contour, ier)) return failed();
        const int c = static_cast<int>(contour.size());
        hulfreep::IntArray copies;
        if (c > 0 && copies.take(c, ier)) return failed();
        for (int k = 0; k < c; ++k) {
            int element = contour[static_cast<std::size_t>(k)];
            int element_type = 0, element_form = 0;
            if (girtps(model, &element, &element_type, &element_form, ier)) return failed();
            // Lives for one pass of the loop, so the curve made from a composite must be copied
            // before the pass ends.
            hulfreep::Scratch single(model);
            if (element_type == kCompositeCurve) {
                if (gsctmp(model, &element, &single.element, ier)) return failed();
                element = single.element;
            }
            int* copy = &copies.items()[k];
            // The prism is built on copies, so hiding them later does not touch the plate's own
            // contour. With orientation 0 the copy is carried to target, otherwise it is a plain
            // duplicate.
            if (orientation == 0 ? gmt_gj7pmobi(model, &element, &target.element, copy, ier)
                                 : gmt_sh2gdup(model, &element, copy, ier))
                return failed();
        }
        const int prism = kPrismCode;
        if (gmt_sh2ccsw(model, &c, copies.items(), &prism, ier)) return failed();
        if (f4cepln(model, &support, n.data(), &face_a.element, &face_b.element, &thickness, ier))
            return failed();
        std::array<double, 9> a{}, b{};
        if (hulfreep::read_plane_data(model, face_a.element, &a, ier) || hulfreep::read_plane_data(model, face_b.element, &b, ier))
            return failed();
        if (gcwspm(model, &c, copies.items(), n.data(), a.data(), b.data(), &t[3], solid, ier)) return failed();
        const int hidden = 0;
        for (int k = 0; k < c; ++k)
            if (gicsho(model, &copies.items()[k], &hidden, ier)) return failed();

        const bool cover = cls == Name8("F2COVER ") || cls == Name8("F2COLLAR");
        if ((cover || plain) && c >= 1) {
            // The handle is given up here so that contour_stack does not dispose of it as well.
            // The curves were already read into contour, so the stack is not needed again, and a
            // failure of the call is traced and forgotten.
            const int stack = contour_stack.release();
            if (gmt_sh2dpsw(model, &stack, ier)) {
                hulfreep::trace_failure(">>>   sh2soep / sh2dpsw ier:", *ier);
                gj0rjo();
                *ier = 0;
            }
        }
        // A cover or collar that is not plain keeps its whole prism: neither the cuts nor the
        // sh2npsc call that closes them is reached.
        if (cover && !plain) return host::kOk;

        hulfreep::PlateCutWork work = cut_work(*model, *part, cls, sub_plate != 0, t, units_per_metre, *list);
        work.origin = o;
        work.first_axis = u;
        work.second_axis = w;
        work.normal = n;
        work.thickness = thickness;
        work.sign = sign;
        work.support = support;
        work.face_a = face_a.element;
        work.face_b = face_b.element;
        work.solid = *solid;
        // A plain plate is cut by its support's neighbouring faces and its own holes are not
        // looked up; any other plate is cut by its holes and not by the neighbours. The caller's
        // list counts in both cases.
        if (plain ? hulfreep::cut_faces_on_face(work, &cuts, ier) : hulfreep::cut_holes_on_face(work, &cuts, ier))
            return failed();
        return host::kOk;
    }

    if (support_type == kSolidSupport) {
        int component = 0;
        {
            hulfreep::OwnedList built;
            const int two = 2;
            if (gircas(model, &support, &two, &built.handle, ier)) return failed();
            std::vector<int> items;
            if (hulfreep::modeller_items(built.handle, items, ier)) return failed();
            // Only the first component is used; zero stands for a support that has none.
            if (!items.empty()) component = items.front();
        }
        // The support's direction decides the sign only when the component cannot: there is none,
        // or its profile is unreadable.
        bool rule = component == 0;
        if (component != 0) {
            int profile = 0, limit1 = 0, limit2 = 0;
            double length1 = 0, length2 = 0;
            if (girsof(model, &support, &component, &profile, &length1, &length2, &limit1, &limit2, ier)) {
                if (*ier != kUnreadableProfile) return failed();
                gj0rjo();
                *ier = 0;
                rule = true;
            } else if ((length2 < t[0] && std::abs(length1) < t[0]) || (length1 < t[0] && std::abs(length2) < t[0])) {
                // One length is negligible and the other is negative or negligible too, so the
                // support does not extend forwards. With a tolerance of 0.1, lengths 0 and -200
                // give -1, while 0 and 200 keep +1.
                sign = -1.0;
            }
        }
        if (rule && sign_from_support(model, *part, &sign, ier)) return failed();

        int profile = 0;
        if (support_form == 2) {
            // The profile is the support's own; with no component to give it, there is none.
            if (component == 0) {
                *ier = host::post_error(host::kernel::solids::kNoComponent, {}, {support, 0});
                return failed();
            }
            int own = 0, limit1 = 0, limit2 = 0;
            double length1 = 0, length2 = 0;
            // The unreadable profile that was tolerated while finding the sign ends the build
            // here, because this form has no other source for its profile.
            if (girsof(model, &support, &component, &own, &length1, &length2, &limit1, &limit2, ier) ||
                gmt_sh2gdup(model, &own, &profile, ier))
                return failed();
        } else {
            int other = 0;
            const int zero = 0;
            const double none = 0.0;
            if (gj7pski(model, part, &zero, &none, &profile, &other, ier)) return failed();
        }
        const int hidden = 0;
        if (sh2nsg(model, &profile, &hidden, ier)) return failed();
        const int limit = kExtrusionLimit;
        // The sign chooses which of the two lengths carries the thickness: 12 with sign -1 gives
        // lengths -12 and 0, with sign +1 it gives 0 and 12.
        const double signed_thickness = thickness * sign, zero_length = 0.0;
        if (signed_thickness < 0 ? gcwsof(model, &profile, &signed_thickness, &zero_length, &limit, &limit, solid, ier)
                                 : gcwsof(model, &profile, &zero_length, &signed_thickness, &limit, &limit, solid, ier))
            return failed();
        const int zero = 0, one = 1;
        // The solid is tied to the plate before the cuts here, because cut_holes_on_solid does not
        // do it; on a face, subtract does it after them.
        if (sh2npsc(model, part, solid, &zero, &one, ier)) return failed();
        hulfreep::PlateCutWork work = cut_work(*model, *part, cls, sub_plate != 0, t, units_per_metre, *list);
        work.support = support;
        work.profile = profile;
        work.solid = *solid;
        if (hulfreep::cut_holes_on_solid(work, &cuts, ier)) return failed();
        return host::kOk;
    }
    return host::kOk;
}

}  // extern "C"
