// A plate's support moved to its other face: a new support plane there, turned the other way, the
// plate's location connection moved onto it, an unspecified support nothing else uses dropped, and
// the plate's geometry made to follow (regenerated, or its extruded solid mirrored).
#include <array>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/frame_transforms.h"
#include "host/kernel/matrix_services.h"
#include "host/kernel/error_records.h"
#include "host/kernel/parametric_solids.h"
#include "host/kernel/support_services.h"
#include "host/lists/lists.h"
#include "host/model/definition_values.h"
#include "host/model/element_erasers.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/cutout_services.h"
#include "host/ship/free_parts.h"
#include "host/ship/free_plate_services.h"
#include "host/ship/pillar_services.h"
#include "host/ship/plate_services.h"
#include "host/ship/support_objects.h"
#include "host/ship/work_settings.h"
#include "hulfreep/functional/neighbour_parts.h"
#include "hulfreep/hulfreep.h"
#include "hulfreep/queries/object_layer.h"
#include "hulfreep/queries/ship_links.h"
#include "hulfreep/solids/solid_work.h"
#include "hulfreep/splits/split_work.h"

namespace {

inline constexpr int kHasDependents = 20010, kNotPlate = 20011, kNoPlaneSupport = 20012;

using hulfreep::OwnedList;

// The first object (and its class) that object reaches through a relation and qualifier, filtered
// by one class or none; every object other than skip replaces the one before when last is set.
int related_object(const int* model, int object, const host::Name8& cls, const char* relation, const char* qualifier,
                   const char* filter, bool last, int skip, int* found, host::Name8* found_cls, int* ier) {
    *found = 0;
    OwnedList objects, classes;
    const int count = filter ? 1 : 0;
    const host::Name8 filter_name(filter ? filter : "");
    if (gj0rse1(model, &object, cls.data(), relation, qualifier, &count, filter_name.data(), &objects.handle,
                &classes.handle, ier, 8, 8, 8, 8))
        return host::kFailed;
    std::vector<int> handles;
    std::vector<host::Name8> names;
    if (hulfreep::read_handles(objects.handle, handles, ier) || hulfreep::read_names(classes.handle, names, ier))
        return host::kFailed;
    for (std::size_t i = 0; i < handles.size(); ++i) {
        if (handles[i] == skip) continue;
        *found = handles[i];
        *found_cls = i < names.size() ? names[i] : host::Name8();
        if (!last) break;
    }
    return host::kOk;
}

struct Flip {
    const int* model;
    int plate = 0;
    host::Name8 cls{};
    int end_plane1 = 0, end_plane2 = 0;
    int construction = 0, old_curves = 0, new_curves = 0, contour = 0, limits = 0;
    bool parameters_set = false;
};

// The solid of a free extruded plate mirrored through its mid-plane and its limits made anew.
int mirror_solid(Flip& f, int* ier) {
    const int* model = f.model;
    int representation = 0;
    if (hulfreep::geometry_element(model, f.plate, &representation, ier)) return host::kFailed;
    int transformation = 0, extra = 0;
    if (hulfreep::current_transformation(model, &transformation, &extra, nullptr, ier)) return host::kFailed;
    int kind = 0, solid = 0, extra1 = 0, extra2 = 0, value = 0;
    if (sh2asp(model, &representation, &kind, &solid, &extra1, &extra2, &value, ier)) return host::kFailed;
    for (int* e : {&extra1, &extra2})
        if (*e) {
            if (gicctr(model, &transformation, &extra, ier) || gieras(model, e, ier)) return host::kFailed;
        }
    if (kind != host::kernel::solids::kPrism) return host::kOk;

    int ncurves = 0, word = 0, ncontours = 0;
    std::array<double, 9> base{};
    if (girsct(model, &representation, &solid, &ncurves, base.data(), &word, &ncontours, ier)) return host::kFailed;
    std::vector<int> counts(static_cast<std::size_t>(std::max(ncontours, 0))),
        curves(static_cast<std::size_t>(std::max(ncurves, 0)));
    std::array<double, 3> vector{};
    std::array<double, 9> p2{}, p3{};
    double unset = 0;  // the flip keeps no tolerance of the solid
    if (girspm(model, &representation, &solid, &ncontours, counts.data(), curves.data(), vector.data(), p2.data(),
               p3.data(), &unset, &word, ier))
        return host::kFailed;
    if (giwpln(model, p2.data(), &f.end_plane1, ier) || giwpln(model, p3.data(), &f.end_plane2, ier))
        return host::kFailed;

    // Mid-plane: the first end plane moved half-way to the second.
    double distance = 0, u1 = 0, v1 = 0, u2 = 0, v2 = 0;
    if (wsddww(&f.end_plane1, &f.end_plane2, &distance, &u1, &v1, &u2, &v2, ier)) return host::kFailed;
    const int ones[2] = {1, 1}, two = 2, one = 1;
    const double at1[2] = {u1, v1}, at2[2] = {u2, v2};
    std::array<double, 3> a{}, b{};
    if (ypreva(&f.end_plane1, ones, &two, at1, &one, a.data(), ier) ||
        ypreva(&f.end_plane2, ones, &two, at2, &one, b.data(), ier))
        return host::kFailed;
    std::array<double, 9> mid = p2;
    for (int k = 0; k < 3; ++k) mid[static_cast<std::size_t>(3 * k)] = (a[k] + b[k]) * 0.5;

    std::array<double, 12> matrix{};
    const double reflection = -1.0;
    matafp(mid.data(), &reflection, matrix.data());
    std::vector<int> images;
    for (int curve : curves) {
        int ref = 0, moved = 0, image = 0;
        if (giucnz(&curve, &ref, ier) || dupfel(&ref, matrix.data(), &one, &moved, ier) ||
            giupla(&moved, &image, ier))
            return host::kFailed;
        images.push_back(image);
    }

    // The profile curves in the order the solid's construction lists them, their images alike.
    const int option = 4;
    if (gircas(model, &representation, &option, &f.construction, ier)) return host::kFailed;
    std::vector<int> construction;
    if (hulfreep::modeller_items(f.construction, construction, ier)) return host::kFailed;
    for (int element : construction)
        for (std::size_t i = 0; i < curves.size(); ++i)
            if (curves[i] == element) {
                if (hulfreep::push_element(&f.old_curves, curves[i], ier) ||
                    hulfreep::push_element(&f.new_curves, images[i], ier))
                    return host::kFailed;
            }

    const int first = 1;
    if (gmapro(model, "GEOPARSP", &first, "NOMODIF ", "NOERASE ", ier, 8, 8, 8)) return host::kFailed;
    f.parameters_set = true;
    if (gbmppr(model, &solid, &f.old_curves, &f.new_curves, ier)) return host::kFailed;
    for (double& c : vector) c = -c;
    if (gbmpve(model, &representation, &solid, &one, vector.data(), ier)) return host::kFailed;
    if (gbuexe(model, &representation, ier)) return host::kFailed;
    if (gmapro(model, "GEOPARSP", &first, "NOERASE ", "NOMODIF ", ier, 8, 8, 8)) return host::kFailed;
    f.parameters_set = false;

    // The new contour: a hidden copy of each image, in profile order.
    const int hidden = 0;
    for (int image : images) {
        int copy = 0;
        if (hulfreep::conv_sh2gdup(model, &image, &copy, ier) || gicsho(model, &image, &hidden, ier) ||
            gicsho(model, &copy, &hidden, ier) || hulfreep::push_element(&f.contour, copy, ier))
            return host::kFailed;
    }
    int n1 = static_cast<int>(images.size()), n2 = n1;
    const int zero = 0;
    host::Name8 out{};
    if (gj2sdp(model, &f.plate, f.cls.data(), &zero, &n1, &zero, &n2, &zero, &zero, &zero, out.data(), ier, 8, 8))
        return host::kFailed;
    if (f2climp(model, &f.plate, f.cls.data(), &f.contour, &f.limits, ier, 8)) return host::kFailed;
    std::vector<int> limits;
    if (hulfreep::read_handles(f.limits, limits, ier)) return host::kFailed;
    for (int limit : limits) {
        host::Fixed<72> name{};
        host::Fixed<16> short_name{};
        if (gj0lgn(model, &limit, &first, name.data(), short_name.data(), ier, 72, 16)) return host::kFailed;
    }
    const int state = 2;
    return gj7fpcf(model, &f.plate, &zero, &state, ier);
}

}  // namespace

extern "C" {

int sh2fsp(const int* model, const int* plate, int* ier) {
    *ier = 0;
    Flip f{model};
    f.plate = *plate;
    // The point and the new plane are the flip's own until the plane has its support object.
    int point = 0, new_plane = 0;
    auto release = [&] {
        int e = 0;
        for (int* plane : {&f.end_plane1, &f.end_plane2})
            if (*plane) gieras(model, plane, &e), *plane = 0;
        for (int* list : {&f.construction, &f.old_curves, &f.new_curves, &f.contour, &f.limits})
            hulfreep::free_list(list);
    };
    auto failed = [&] {
        hulfreep::trace_failure(">>>   sh2fsp sort en erreur :", *ier);
        {
            const host::KeptError kept;
            int e = 0;
            const int first = 1;
            gmapro(model, "GEOPARSP", &first, "NOERASE ", "NOMODIF ", &e, 8, 8, 8);
            for (int* made : {&point, &new_plane})
                if (*made) gieras(model, made, &e), *made = 0;
            release();
        }
        return host::kFailed;
    };
    auto refuse = [&](int code) {
        *ier = host::post_error(code, {}, {*plate});
        return failed();
    };

    host::Fixed<8> type{};
    if (gj0erx(model, plate, f.cls.data(), type.data(), ier, 8, 8)) return failed();
    int is_plate = 0;
    if (gj0pto("F2BPLATE", f.cls.data(), &is_plate, ier, 8, 8)) return failed();
    if (!is_plate) return refuse(kNotPlate);

    {
        int count = 0, referred = 0, referring = 0, a = 0, elements = 0;
        if (gj7rf(model, plate, &count, &referred, &referring, &a, &elements, ier)) return failed();
        if (count != 0) {
            for (int* list : {&referred, &referring, &a}) hulfreep::free_list(list);
            if (elements) {
                int e = 0;
                hulfreep::conv_sh2dpsw(model, &elements, &e);
            }
            return refuse(kHasDependents);
        }
        for (int* list : {&referred, &referring, &a, &elements}) hulfreep::free_list(list);
    }

    int answer = 0, free_support = 0;
    if (sh2tfp(model, plate, &answer, &free_support, ier)) return failed();

    int connection = 0, support = 0;
    host::Name8 connection_cls{}, support_cls{};
    if (related_object(model, *plate, f.cls, "BELONGS ", "LOG_LINK", "F2CXLOCR", false, 0, &connection,
                       &connection_cls, ier))
        return failed();
    if (connection && related_object(model, connection, connection_cls, "HAS     ", "LOG_LINK", nullptr, true, *plate,
                                     &support, &support_cls, ier))
        return failed();

    int support_plane = 0, type_code = 0, form = 0;
    if (support) {
        if (f2rsgr(model, &support, support_cls.data(), &support_plane, ier, 8)) return failed();
        if (girtps(model, &support_plane, &type_code, &form, ier)) return failed();
    }
    if (!support || type_code != 4) return refuse(kNoPlaneSupport);

    // The other face: the support plane moved over the thickness to the material's far side.
    double thickness = 0;
    int orientation = 0;
    if (f2rthk(model, plate, f.cls.data(), &thickness, &orientation, ier, 8)) return failed();
    std::array<double, 3> normal{}, p{};
    if (hulfreep::conv_sh2nbp(model, &support_plane, &point, normal.data(), ier)) return failed();
    if (hulfreep::point_coordinates(model, point, p.data(), ier)) return failed();
    for (int k = 0; k < 3; ++k) p[k] += thickness * orientation * normal[k];
    if (gieras(model, &point, ier)) return failed();
    point = 0;
    if (giwpt(model, p.data(), &point, ier)) return failed();
    if (gspopo(model, &point, &support_plane, &new_plane, ier)) return failed();
    if (gieras(model, &point, ier)) return failed();
    point = 0;
    // The host leaves model 1 in the argument; what follows works on it.
    int m = *model;
    if (hulfreep::conv_sh2inor(&m, &new_plane, ier)) return failed();
    f.model = &m;
    model = &m;

    const int keep_option = 0;
    if (connection && gj0edx(model, &connection, connection_cls.data(), &keep_option, ier, 8)) return failed();
    int new_support = 0;
    if (gj7msa(model, &new_plane, &new_support, ier)) return failed();
    new_plane = 0;
    host::Name8 new_cls{};
    if (gj0erx(model, &new_support, new_cls.data(), type.data(), ier, 8, 8)) return failed();
    {
        const int zero = 0;
        const double offset = 0.0;
        int made = 0;
        if (gj7ccx1(model, &new_support, new_cls.data(), &zero, "        ", plate, f.cls.data(), plate, f.cls.data(),
                    "F2CXLOCR", &offset, "        ", &made, ier, 8, 8, 8, 8, 8, 8))
            return failed();
    }

    host::Name8 old_cls{};
    if (gj0erx(model, &support, old_cls.data(), type.data(), ier, 8, 8)) return failed();
    if (old_cls.text() == "J7UNSPRF") {
        int user = 0;
        host::Name8 user_cls{};
        if (related_object(model, support, old_cls, "BELONGS ", "LOG_LINK", "F2CXLOCR", false, 0, &user, &user_cls,
                           ier))
            return failed();
        const int zero = 0;
        if (!user && gj0edx(model, &support, old_cls.data(), &zero, ier, 8)) return failed();
    }

    if (answer == 0) {
        int part = *plate;
        if (hulfreep::conv_sh2updt(model, &part, f.cls.data(), ier, 8)) return failed();
    } else if (mirror_solid(f, ier)) {
        return failed();
    }
    release();
    return host::kOk;
}

}  // extern "C"
