// The conversion of one part into a free part, and the split of a plate that owns sub-plates into
// one free plate per sub-plate, with the finishing of those new plates.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/class_labels.h"
#include "host/objects/routines.h"
#include "host/objects/user_groups.h"
#include "host/ship/cover_services.h"
#include "host/ship/free_parts.h"
#include "host/ship/pillar_services.h"
#include "host/ship/plate_family.h"
#include "host/ship/plate_services.h"
#include "host/ship/support_objects.h"
#include "hulfreep/conversion/subplates.h"
#include "hulfreep/functional/conversion_steps.h"
#include "hulfreep/functional/neighbour_parts.h"
#include "hulfreep/hulfreep.h"
#include "hulfreep/queries/object_layer.h"
#include "hulfreep/queries/ship_links.h"

namespace {

using host::Name8;
using hulfreep::OwnedList;

constexpr std::string_view kTypeTable = "J7PLATYPF2CWETY0F2FACE  F2WEB   J7FACTY0J7SFTYP J7LINEAR";
constexpr std::string_view kFunctionalTable = "F2LINEARF2CWETY0F2FACE  F2WEB   J7FACTY0J7SFTYP J7LINEAR";

void part_failure(const char* routine, int ier) {
    if (!hulfreep::debugging()) return;
    std::printf(" >>>%s sort en erreur :  %d\n", routine, ier);
    std::fflush(stdout);
}

// Whether the part is related to an object of the seven classes of a table.
int typed(const int* model, int part, const Name8& cls, std::string_view table, bool* found, int* ier) {
    const int seven = 7;
    int objects = -1;
    OwnedList classes;
    if (gj0rse(model, &part, cls.data(), "BELONGS ", "INHERITS", &seven, table.data(), &objects, &classes.handle,
               ier, 8, 8, 8, 8))
        return host::kFailed;
    int count = 0;
    if (hulfreep::list_count(classes.handle, &count, ier)) return host::kFailed;
    *found = count > 0;
    return host::kOk;
}

bool kind_of(const char* kind, const Name8& cls, int* answer, int* ier) {
    *answer = 0;
    return gj0pto(kind, cls.data(), answer, ier, 8, 8) != host::kOk;
}

using Box = std::array<double, 6>;  // lower x, y, z, then upper

// The box of the representation elements of an object, from [L, -L] on each axis; girenc's
// failures for holes are tolerated (rolled back), gcwbox's for sub-plates are not.
int representation_box(const int* model, int object, double start, bool hole, Box* box, int* ier) {
    *box = {start, start, start, -start, -start, -start};
    OwnedList elements;
    std::vector<int> listed;
    if (gj2erp(model, &object, &elements.handle, ier) || hulfreep::read_handles(elements.handle, listed, ier))
        return host::kFailed;
    for (int e : listed) {
        double lower[3], upper[3];
        const int one = 1, mode = 0;
        if (hole) {
            if (girenc(model, &e, lower, upper, ier)) {
                hulfreep::forget_error(ier);
                gj0rjo();
                continue;
            }
        } else if (gcwbox(model, &e, &mode, lower, upper, ier)) {
            return host::kFailed;
        }
        (void)one;
        for (std::size_t k = 0; k < 3; ++k) {
            (*box)[k] = std::min((*box)[k], lower[k]);
            (*box)[k + 3] = std::max((*box)[k + 3], upper[k]);
        }
    }
    return host::kOk;
}

// Whether two boxes touch within a tolerance.
bool touch(const Box& a, const Box& b, double tolerance) {
    for (std::size_t k = 0; k < 3; ++k)
        if (a[k] > b[k + 3] + tolerance || b[k] > a[k + 3] + tolerance) return false;
    return true;
}

int push_text(int* list, std::string_view text, int width, int* ier) {
    if (*list == 0 && gusini(&width, list, ier)) return host::kFailed;
    std::vector<char> field(static_cast<std::size_t>(width), ' ');
    std::copy_n(text.begin(), std::min(text.size(), field.size()), field.begin());
    int at = 0;
    return guspus(list, field.data(), &at, ier);
}

}  // namespace

extern "C" {

int sh2libr(const int* model, int* part, int* solid, int* ier) {
    host::Bracket br("SH2LIBR", ier);
    *ier = 0;
    *solid = 0;
    auto failed = [&] {
        part_failure("sh2libr ", *ier);
        return br.fail();
    };
    Name8 cls;
    if (hulfreep::class_of(model, *part, &cls, ier)) return failed();
    bool typed_part = false;
    int cover = 0, collar = 0;
    if (typed(model, *part, cls, kTypeTable, &typed_part, ier) || kind_of("F2COVER ", cls, &cover, ier) ||
        kind_of("F2COLLAR", cls, &collar, ier))
        return failed();
    const int zero = 0, one = 1;
    Name8 finished = cls;
    if (typed_part || cover || collar) {
        if (gj7sole(model, part, &zero, solid, finished.data(), ier, 8)) return failed();
    } else {
        bool member = false;
        if (typed(model, *part, cls, kFunctionalTable, &member, ier)) return failed();
        Name8 converted = cls;
        if (member) {
            if (sh2stfd(model, part, converted.data(), ier, 8)) return failed();
            if (gj7sole(model, part, &one, solid, finished.data(), ier, 8)) return failed();
        } else if (sh2stfp(model, part, converted.data(), ier, 8)) {
            return failed();
        }
    }
    if (hulfreep::write_ship_data(model, *part, 0, 1, ier)) return failed();
    if (*part) {
        int first = 0, second = 0, plate = 0;
        if (sh2tfp(model, part, &first, &second, ier) || kind_of("F2BPLATE", cls, &plate, ier)) return failed();
        if (first > 0 && second > 0 && plate && sh2cfla(model, part, &second, ier)) return failed();
    }
    int member = 0;
    if (kind_of("F8MEMPHY", cls, &member, ier)) return failed();
    if (member) {
        const int two = 2, items[2] = {101, 102};
        if (gj7fpup(model, part, &two, items, ier)) return failed();
    }
    int work = 0;
    if (sh2cdat(model, part, &work, ier)) return failed();
    return br.ok();
}

int sh2cvp(const int* model, const int* plate, int* pieces, int* designations, int* names, int* ier) {
    host::Bracket br("SH2CVP", ier);
    *ier = 0;
    *pieces = *designations = *names = 0;
    hulfreep::DeltaSwitch delta;
    int support_geometry = 0, current = 0, current_solid = 0;
    Name8 current_cls;
    auto failed = [&] {
        part_failure("sh2cvp  ", *ier);
        const host::KeptError kept;
        int e = 0;
        bool any = false;
        hulfreep::delta_back_quietly(&delta);
        if (current) {
            any |= hulfreep::conv_sh2del(model, &current, current_cls.data(), &e, 8) != host::kOk;
            if (current_solid) any |= hulfreep::conv_sh2eras(model, &current_solid, &hulfreep::kWithGeometry, &e) != 0;
        }
        std::vector<int> made;
        int re = 0;
        if (hulfreep::read_handles(*pieces, made, &re) == host::kOk)
            for (int p : made) {
                Name8 c;
                if (hulfreep::class_of(model, p, &c, &e) || hulfreep::conv_sh2del(model, &p, c.data(), &e, 8))
                    any = true;
            }
        hulfreep::free_list(pieces);
        hulfreep::free_list(designations);
        hulfreep::free_list(names);
        if (support_geometry) any |= hulfreep::conv_sh2eras(model, &support_geometry, &hulfreep::kWithGeometry, &e) != 0;
        if (any) gj0rjo();
        return br.fail();
    };
    if (hulfreep::delta_off(&delta, ier)) return failed();
    Name8 cls, type;
    double t[5];
    int position = 0;
    const int one = 1;
    if (gj0erx(model, plate, cls.data(), type.data(), ier, 8, 8) ||
        girtol(model, &t[0], &t[1], &t[2], &t[3], &t[4], ier) ||
        ibipvo(&one, "F2BPLATE", cls.data(), &position, ier, 8, 8))
        return failed();
    int first = 0;
    double direction[3];
    if (gj7rsup1(model, plate, &first, &support_geometry, direction, ier)) return failed();
    if (first && gieras(model, &first, ier)) return failed();
    int extremity = 0, extremity2 = 0, design = 0;
    Name8 part_type;
    int cuptype = 0;
    char material[4][16];
    if (gj7reos(model, plate, &extremity, &extremity2, ier) || hulfreep::representation_type(model, *plate, &part_type, ier) ||
        kind_of("J7CUPTY0", cls, &cuptype, ier) || gj7rdes(model, plate, &design, ier) ||
        gj7rmat(model, plate, material[0], material[1], material[2], material[3], ier, 16, 16, 16, 16))
        return failed();
    OwnedList holes, hole_classes;
    std::vector<int> subplates;
    std::vector<Name8> subplate_classes;
    if (gj0rse1(model, plate, cls.data(), "HAS     ", "CONTAINS", &one, "F2BAHOLE", &holes.handle, &hole_classes.handle,
                ier, 8, 8, 8, 8) ||
        hulfreep::subplates_of(model, *plate, cls, subplates, subplate_classes, ier))
        return failed();
    std::vector<int> hole_list;
    if (hulfreep::read_handles(holes.handle, hole_list, ier)) return failed();
    for (int sub : subplates) {
        Name8 sub_cls;
        int count = 0, thickness_orientation = 0;
        double thickness = 0;
        OwnedList items, contour;
        if (hulfreep::class_of(model, sub, &sub_cls, ier) ||
            hulfreep::contour_of(model, sub, sub_cls.data(), &count, &items.handle, &contour.handle, ier) ||
            f2rthk(model, &sub, sub_cls.data(), &thickness, &thickness_orientation, ier, 8))
            return failed();
        host::Fixed<72> name;
        int copy = 0, support = 0;
        if (gj0puo(part_type.data(), name.data(), ier, 8, 72) ||
            hulfreep::conv_sh2gdup(model, &support_geometry, &copy, ier) || gj7msa(model, &copy, &support, ier))
            return failed();
        const double offset = 0.0;
        current = 0;
        current_solid = 0;
        if (gj7cpl(model, name.data(), &support, &offset, &contour.handle, &extremity, &thickness, &current, ier, 72))
            return failed();
        if (hulfreep::class_of(model, current, &current_cls, ier)) return failed();
        int new_design = 0, out = 0;
        if (gj7rdes(model, &current, &new_design, ier)) return failed();
        if (new_design == 0 && design != 0 && gj7ldu(model, &design, &current, &out, ier)) return failed();
        hulfreep::copy_graphic_attributes(model, &sub, &current, ier);
        char sub_material[4][16];
        if (sh2cau(model, &sub, &current, current_cls.data(), ier, 8) ||
            gj7rmat(model, &sub, sub_material[0], sub_material[1], sub_material[2], sub_material[3], ier, 16, 16, 16,
                    16) ||
            gj7mmat(model, &current, sub_material[0], sub_material[1], sub_material[2], sub_material[3], ier, 16, 16,
                    16, 16))
            return failed();
        Box sub_box;
        if (representation_box(model, sub, t[2], false, &sub_box, ier)) return failed();
        OwnedList cut;
        for (int h : hole_list) {
            Box hole_box;
            if (representation_box(model, h, t[2], true, &hole_box, ier)) return failed();
            if (touch(sub_box, hole_box, t[0]) && hulfreep::push_handle(&cut.handle, h, ier)) return failed();
        }
        Name8 solid_cls = current_cls;
        if (sh2solif(model, &current, solid_cls.data(), &cut.handle, &current_solid, ier, 8) ||
            (current_solid && sh2sdag(model, &current, &current_solid, &one, ier)) ||
            hulfreep::write_ship_data(model, current, 1, 1, ier))
            return failed();
        host::Fixed<16> designation;
        host::Fixed<72> sub_name;
        int length = 0;
        if (gj0erd(model, &sub, "INT_IDEN", "INT_IDEN", designation.data(), ier, 8, 8, 16) ||
            gj0rid(model, &sub, sub_name.data(), &length, ier, 72))
            return failed();
        if (hulfreep::push_handle(pieces, current, ier) || push_text(designations, designation.raw(), 16, ier) ||
            push_text(names, sub_name.raw(), 72, ier))
            return failed();
        current = 0;
        current_solid = 0;
    }
    bool restored = false;
    if (hulfreep::delta_back(&delta, &restored, ier)) return failed();
    if (support_geometry && hulfreep::conv_sh2eras(model, &support_geometry, &hulfreep::kWithGeometry, ier)) {
        hulfreep::forget_error(ier);
        gj0rjo();
    }
    support_geometry = 0;
    return br.ok();
}

int sh2cufp(const int* model, const int* pieces, const int* designations, const int* names, int* ier) {
    host::Bracket br("SH2CUFP", ier);
    *ier = 0;
    std::vector<int> plates;
    if (hulfreep::read_handles(*pieces, plates, ier)) return br.fail();
    for (std::size_t i = 0; i < plates.size(); ++i) {
        int plate = plates[i], support = 0, value = 0;
        Name8 cls, support_cls;
        if (hulfreep::class_of(model, plate, &cls, ier) || gj7rcsu(model, &plate, &support, &value, ier))
            return br.fail();
        if (support == 0) continue;
        const int one = 1;
        OwnedList links, link_classes;
        std::vector<int> found;
        if (hulfreep::class_of(model, support, &support_cls, ier) ||
            gj0rse1(model, &plate, cls.data(), "BELONGS ", "LOG_LINK", &one, "F2CXLOCR", &links.handle,
                    &link_classes.handle, ier, 8, 8, 8, 8) ||
            hulfreep::read_handles(links.handle, found, ier))
            return br.fail();
        const int option = 0;
        if (!found.empty() && gj0edx(model, &found.front(), "F2CXLOCR", &option, ier, 8)) return br.fail();
        host::Fixed<16> designation;
        host::Fixed<72> name;
        const int position = static_cast<int>(i) + 1;
        int size = 0, count = 0;
        if (*designations && (gusinf(designations, &size, &count, ier) ||
                              (size == 16 && position <= count && gusrea(designations, &position, designation.data(), ier))))
            return br.fail();
        if (*names && (gusinf(names, &size, &count, ier) ||
                       (size == 72 && position <= count && gusrea(names, &position, name.data(), ier))))
            return br.fail();
        if (!designation.text().empty() &&
            gj0ecd(model, &plate, "INT_IDEN", "INT_IDEN", designation.data(), ier, 8, 8, 16))
            return br.fail();
        if (!name.text().empty() && gj0ecd(model, &plate, "LABEL   ", "LABEL   ", name.data(), ier, 8, 8, 72))
            return br.fail();
        const int zero = 0;
        const double offset = 0.0;
        int connection = 0;
        if (gj7ccx1(model, &support, support_cls.data(), &zero, "        ", &plate, cls.data(), &plate, cls.data(),
                    "F2CXLOCR", &offset, "        ", &connection, ier, 8, 8, 8, 8, 8, 8))
            return br.fail();
    }
    return br.ok();
}

}  // extern "C"
