// A free part split in two by a plane, a reference plane or another part: the part keeps the piece
// on one side, a copy of it the piece on the other, both free parts of the same type.
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/kernel/planar_intersections.h"
#include "host/kernel/projections.h"
#include "host/kernel/solid_sections.h"
#include "host/kernel/vectors.h"
#include "host/model/model.h"
#include "host/lists/lists.h"
#include "host/model/definition_values.h"
#include "host/model/routines.h"
#include "host/objects/objects.h"
#include "host/objects/routines.h"
#include "host/ship/cover_services.h"
#include "host/ship/free_parts.h"
#include "host/ship/part_bookkeeping.h"
#include "host/ship/part_filing.h"
#include "host/ship/pillar_services.h"
#include "host/ship/plate_services.h"
#include "host/ship/plate_solids.h"
#include "host/ship/support_objects.h"
#include "host/ship/work_settings.h"
#include "hulfreep/hulfreep.h"
#include "hulfreep/functional/neighbour_parts.h"
#include "hulfreep/queries/object_layer.h"
#include "hulfreep/queries/ship_links.h"
#include "hulfreep/solids/solid_work.h"
#include "hulfreep/splits/split_work.h"

namespace {

using hulfreep::OwnedList;

inline constexpr int kPlaneType = 4, kObjectType = 40, kSolidType = 17, kSolidForm = 2;
inline constexpr char kTypeClasses[] = "J7PLATYPF2LINEARF2CWETY0F2FACE  F2WEB   J7FACTY0J7SFTYP ";

struct Split {
    const int* model;
    int part = 0, newpart = 0;
    host::Name8 cls{}, type{};
    bool member = false;
    int sign1 = 1, sign2 = -1;
    int cutter1 = 0, cutter2 = 0;
    std::array<int, 2> points{};
    int meeting = 0, pairs = 0;
    int representation = 0, copy = 0;
    int type_object = 0;
    host::Name8 type_cls{};
    bool unlinked = false;
    int objects = 0, classes = 0, types = 0, copies = 0;
    // What the new part's location made: the support's element copy (the object of its graphic
    // too), the support object on it and the connection.
    int support_copy = 0, copy_support = 0, location = 0;
    // The object copy was made: its copies list holds the new part even before newpart does.
    bool copied = false;
    // The plate's own solid copied before its cut (with the pair list of that copy), and whether
    // its cut and its rebuild were begun: a failure from then on puts the solid back.
    int kept_solid = 0, kept_pairs = 0, cut_from = 0;
    bool plate_cut = false, plate_rebuilt = false;
};

// A refusal is rolled back unless roll_back is false (the failure path: see erase_owned_quietly).
void erase_quietly(const int* model, int* element, bool roll_back = true) {
    if (*element == 0) return;
    int e = 0;
    if (gieras(model, element, &e)) {
        if (roll_back) gj0rjo();
        else hulfreep::forget_error(&e);
    }
    *element = 0;
}

// An object deleted whatever it is; 0 afterwards.
void delete_quietly(const int* model, int* object) {
    if (*object == 0) return;
    host::Name8 cls{}, type_name{};
    const int option = 0;
    int e = 0;
    if (!gj0erx(model, object, cls.data(), type_name.data(), &e, 8, 8)) gj0edx(model, object, cls.data(), &option, &e, 8);
    hulfreep::forget_error(&e);
    *object = 0;
}

// A failed split takes back the new part's location: the connection, the support object and
// the support's copy with the graphic object it became.
void drop_location(Split& s) {
    delete_quietly(s.model, &s.location);
    delete_quietly(s.model, &s.copy_support);
    if (s.support_copy == 0) return;
    int graphic = s.support_copy;
    delete_quietly(s.model, &graphic);
    erase_quietly(s.model, &s.support_copy, false);
}

// The copies of the pair list (its even positions) erased one by one, then the list freed. The
// eraser refuses a copy still in use (the new part's representation): the refusal is dropped.
// The representation copy the new part took is kept whether or not the eraser would refuse it.
void erase_copies(Split& s, int keep = 0, bool roll_back = true) {
    if (s.pairs == 0) return;
    std::vector<int> items;
    int e = 0;
    if (!hulfreep::modeller_items(s.pairs, items, &e))
        for (std::size_t i = 1; i < items.size(); i += 2)
            if (keep == 0 || items[i] != keep) erase_quietly(s.model, &items[i], roll_back);
    hulfreep::free_list(&s.pairs);
}

// The copy of a solid in the pair list of its element copy: the first solid after the solid.
int solid_copy(const int* model, int solid, int pairs, int* copy, int* ier) {
    *copy = 0;
    std::vector<int> items;
    if (hulfreep::modeller_items(pairs, items, ier)) return host::kFailed;
    for (std::size_t i = 1; i < items.size() && *copy == 0; ++i) {
        if (items[i - 1] != solid || items[i] == solid) continue;
        int type = 0, form = 0;
        if (girtps(model, &items[i], &type, &form, ier)) return host::kFailed;
        if (type == kSolidType && form == kSolidForm) *copy = items[i];
    }
    return host::kOk;
}

// The part of the plate's solid that its cut replaces (what the cut reads too), 0 for none.
int cut_part(const Split& s, int* solid, int* ier) {
    int kind = 0, extra1 = 0, extra2 = 0, value = 0;
    const int failed = sh2asp(s.model, &s.representation, &kind, solid, &extra1, &extra2, &value, ier);
    for (int* x : {&extra1, &extra2}) erase_quietly(s.model, x, false);
    return failed;
}

// The plate's solid copied before its cut, with the part of it that the cut replaces.
int keep_plate_solid(Split& s, int* ier) {
    const int option = 0;
    if (cut_part(s, &s.cut_from, ier) || gcwdup(s.model, &s.representation, &option, &s.kept_pairs, ier))
        return host::kFailed;
    return solid_copy(s.model, s.representation, s.kept_pairs, &s.kept_solid, ier);
}

// The copies of a pair list erased (refusals dropped) and the list freed.
void erase_pair_copies(const int* model, int* pairs) {
    if (*pairs == 0) return;
    std::vector<int> items;
    int e = 0;
    if (!hulfreep::modeller_items(*pairs, items, &e))
        for (std::size_t i = 1; i < items.size(); i += 2) erase_quietly(model, &items[i], false);
    hulfreep::forget_error(&e);
    hulfreep::free_list(pairs);
}

void free_copy_lists(Split& s) {
    for (int* list : {&s.objects, &s.classes, &s.types, &s.copies}) hulfreep::free_list(list);
}

// The normal of a face at a point of it, with the point's coordinates.
int face_normal(Split& s, int face, int* point, std::array<double, 3>* normal, std::array<double, 3>* at, int* ier) {
    *point = 0;
    if (hulfreep::conv_sh2nbp(s.model, &face, point, normal->data(), ier)) return host::kFailed;
    return hulfreep::point_coordinates(s.model, *point, at->data(), ier);
}

// The cutters of the two pieces, by the kind of splitting element (none: cutter1 stays 0).
int cutters(Split& s, int splitter, int* ier) {
    int type = 0, form = 0;
    if (girtps(s.model, &splitter, &type, &form, ier)) return host::kFailed;
    if (type == kPlaneType) {
        s.cutter1 = splitter;
        return hulfreep::conv_sh2gdup(s.model, &s.cutter1, &s.cutter2, ier);
    }
    if (type != kObjectType) return host::kOk;
    int kind = 0;
    if (hulfreep::conv_sh2icod(s.model, &splitter, &kind, ier)) return host::kFailed;
    if (kind == 2 || kind == 3) {
        host::Name8 cls{}, type_name{};
        if (gj0erx(s.model, &splitter, cls.data(), type_name.data(), ier, 8, 8) ||
            f2rsgr(s.model, &splitter, cls.data(), &s.cutter1, ier, 8))
            return host::kFailed;
        return s.cutter1 ? hulfreep::conv_sh2gdup(s.model, &s.cutter1, &s.cutter2, ier) : host::kOk;
    }
    if (kind != 6) return host::kOk;
    // Between the two faces of a splitting part: each piece keeps the side its face looks to,
    // away from the part.
    std::array<int, 2> faces{};
    for (int k = 0; k < 2; ++k) {
        host::Fixed<16> name{};
        const int side = k == 0 ? 1 : 0;
        if (sh2rpfc(s.model, &splitter, name.data(), &side, &faces[static_cast<std::size_t>(k)], ier, 16))
            return host::kFailed;
    }
    std::array<double, 3> n1{}, n2{}, p1{}, p2{};
    if (face_normal(s, faces[0], &s.points[0], &n1, &p1, ier) || face_normal(s, faces[1], &s.points[1], &n2, &p2, ier))
        return host::kFailed;
    const std::array<double, 3> d{p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    const int three = 3;
    double a = 0, b = 0;
    gumsca(n1.data(), d.data(), &three, &a);
    gumsca(n2.data(), d.data(), &three, &b);
    s.sign1 = a > 0 ? -1 : 1;
    s.sign2 = b > 0 ? 1 : -1;
    s.cutter1 = faces[0];
    s.cutter2 = faces[1];
    return host::kOk;
}

// The part unlinked from its type object (kept in s) when it belongs to one.
int unlink_type(Split& s, int* ier) {
    OwnedList objects, classes;
    const int count = 7;
    if (gj0rse(s.model, &s.part, s.cls.data(), "BELONGS ", "INHERITS", &count, kTypeClasses, &objects.handle,
               &classes.handle, ier, 8, 8, 8, 8))
        return host::kFailed;
    std::vector<int> found;
    std::vector<host::Name8> names;
    if (hulfreep::read_handles(objects.handle, found, ier) || hulfreep::read_names(classes.handle, names, ier))
        return host::kFailed;
    if (found.empty()) return host::kOk;
    s.type_object = found.front();
    s.type_cls = names.empty() ? host::Name8() : names.front();
    int previous = 0;
    const int off = 0, on = 1;
    if (gj0wmm("REL_CARD", &off, &previous, ier, 8)) return host::kFailed;
    host::Name8 relation{};
    int o[5] = {};
    int failed = gj0pvr(s.type_cls.data(), s.cls.data(), "INHERITS", "HAS     ", relation.data(), &o[0], &o[1], &o[2],
                        &o[3], &o[4], ier, 8, 8, 8, 8, 8);
    if (!failed) {
        failed = gj0rce(s.model, &s.type_object, relation.data(), "        ", "UNLINK  ", &s.part, ier, 8, 8, 8);
        if (!failed) s.unlinked = true;
    }
    // The rule is switched on again whatever came of the unlinking.
    {
        const host::KeptError kept;
        int e = 0;
        if (gj0wmm("REL_CARD", &on, &previous, &e, 8) && !failed) *ier = e, failed = host::kFailed;
    }
    return failed;
}

int relink(Split& s, int part, int* ier) {
    int type_object = 0;
    return f8lmif(s.model, s.type_cls.data(), &part, &type_object, ier, 8);
}

// The object copy of the part under the split's action; newpart is its copy.
int copy_part(Split& s, int* ier) {
    if (hulfreep::push_handle(&s.objects, s.part, ier) || hulfreep::push_name(&s.classes, s.cls, ier) ||
        hulfreep::push_name(&s.types, s.type, ier) || hulfreep::push_handle(&s.copies, 0, ier))
        return host::kFailed;
    const int scope = 1, on = 1, off = 0;
    gj2mkac(&scope, &on, "SD_SPLIT", 8);
    int out = 0;
    const int mode = 0;
    const int failed = gj0cop(s.model, &mode, "NOREF   ", &s.objects, &s.classes, &s.types, &s.copies, &out, ier, 8);
    gj2mkac(&scope, &off, "        ", 8);
    if (failed) return host::kFailed;
    s.copied = true;
    int position = 0, found = 0;
    if (egrpil(&s.objects, &s.part, &position, &found, ier)) return host::kFailed;
    if (!found || position == 0) return host::kOk;
    std::vector<int> copies;
    if (hulfreep::read_handles(s.copies, copies, ier)) return host::kFailed;
    if (static_cast<std::size_t>(position) <= copies.size()) s.newpart = copies[static_cast<std::size_t>(position - 1)];
    return host::kOk;
}

// The new part's location connection on a copy of the split part's support.
int locate_copy(Split& s, int* ier) {
    int support = 0, value = 0;
    if (gj7rcsu(s.model, &s.part, &support, &value, ier)) return host::kFailed;
    if (support == 0) return host::kOk;
    host::Name8 support_cls{}, type_name{};
    int element = 0;
    if (gj0erx(s.model, &support, support_cls.data(), type_name.data(), ier, 8, 8) ||
        f2rsgr(s.model, &support, support_cls.data(), &element, ier, 8) ||
        hulfreep::conv_sh2gdup(s.model, &element, &s.support_copy, ier) ||
        gj7msa(s.model, &s.support_copy, &s.copy_support, ier))
        return host::kFailed;
    const int zero = 0;
    const double offset = 0.0;
    if (gj7ccx1(s.model, &s.copy_support, support_cls.data(), &zero, "        ", &s.newpart, s.cls.data(), &s.newpart,
                s.cls.data(), "F2CXLOCR", &offset, "        ", &s.location, ier, 8, 8, 8, 8, 8, 8))
        return host::kFailed;
    return gicsho(s.model, &element, &zero, ier) || gicsho(s.model, &s.support_copy, &zero, ier);
}

// One member piece cut: its end treatments at the end that goes away dropped, then the cut, the
// cut end marked for update and the ends settled.
int cut_member(Split& s, int piece, int cutter, int sign, int* ier) {
    int mend = 0, cend = 0, spine = 0, relim = 0, kept_sign = sign;
    if (sh2fse(s.model, &piece, &cutter, &kept_sign, &mend, &cend, &spine, &relim, ier)) return host::kFailed;
    if (relim && gieras(s.model, &relim, ier)) return host::kFailed;
    // A member without a single spine has no end on either side: nothing of it is cut.
    if (mend != 1 && mend != 2) return host::kOk;
    const int gone = 3 - mend;
    for (int kind = 1; kind <= 2; ++kind) {
        host::Name8 name{};
        int value = 0, l1 = 0, l2 = 0, l3 = 0;
        if (gj7rend1(s.model, &piece, &gone, &kind, &value, name.data(), &l1, &l2, &l3, ier, 8)) return host::kFailed;
        int failed = host::kOk;
        if (!name.text().empty())
            failed = gj7dend1(s.model, &piece, &gone, &kind, &value, name.data(), &l1, &l2, &l3, ier, 8) ||
                     gj7fedf(s.model, &piece, &gone, &kind, ier);
        for (int* list : {&l1, &l2, &l3}) hulfreep::free_list(list);
        if (failed) return host::kFailed;
    }
    int kept_end = 0;
    kept_sign = sign;
    if (sh2cfp(s.model, &piece, &cutter, &kept_sign, &kept_end, ier)) return host::kFailed;
    const int one = 1, code = 103 - kept_end;
    return gj7fpup(s.model, &piece, &one, &code, ier) || gj7fens(s.model, &piece, ier);
}

// The second cutter goes with what it owns; a refusal is taken back and dropped.
void drop_second_cutter(Split& s, bool roll_back = true) {
    hulfreep::erase_owned_quietly(s.model, &s.cutter2, roll_back);
}

int rebuild_plate(Split& s, int representation, int plate, int* ier) {
    const int ncodes = 3;
    const int codes[3] = {11, 12, 13};
    // Two plate-type texts of 72 characters: the hidden length is that of one.
    char types[2 * 72];
    for (char& c : types) c = ' ';
    int element = representation, rebuilt = plate, status = 0;
    if (sh2rssp(s.model, &element, &ncodes, codes, types, &rebuilt, &status, ier, 72)) return host::kFailed;
    const int zero = 0;
    return sh2ufla(s.model, &plate, &zero, ier);
}

// A split that stops once the plate's cut was begun puts the plate's own solid back in place and
// fits the plate to it again when its rebuild was begun; errors are dropped (the failure path).
void put_plate_back(Split& s) {
    if (s.plate_cut && s.kept_solid) {
        int solid = 0, owner = 0, e = 0;
        int o2 = 0, o3 = 0, o4 = 0, o5 = 0;
        // A cut that stopped before it put its solid in place left the plate's own.
        if (!cut_part(s, &solid, &e) && solid != s.cut_from) {
            if (!gj2pre(s.model, &s.representation, &owner, &e) &&
                !gj7fpmf(s.model, &owner, &s.representation, &solid, &o2, &o3, &o4, &s.kept_solid, &o5, &e)) {
                // The copy's geometry is the plate's now: only the emptied copy goes.
                erase_quietly(s.model, &s.kept_solid, false);
                hulfreep::free_list(&s.kept_pairs);
                if (s.plate_rebuilt) rebuild_plate(s, s.representation, s.part, &e);
            }
        }
        hulfreep::forget_error(&e);
    }
    erase_pair_copies(s.model, &s.kept_pairs);
    s.kept_solid = 0;
}

}  // namespace

extern "C" {

int sh2spl(const int* model, const int* part, const int* splitter, int* kept, int* newpart, int* status, int* ier) {
    *ier = 0;
    *kept = *part;
    *newpart = 0;
    *status = 0;
    Split s{model};
    s.part = *part;
    int saved_mode = 0;
    bool mode_set = false;
    // Kept as not set back until it is: the failure path tries again.
    auto restore_mode = [&](int* e) {
        if (!mode_set) return host::kOk;
        if (gicbrp(model, &saved_mode, e)) return host::kFailed;
        mode_set = false;
        return host::kOk;
    };
    auto release = [&] {
        erase_copies(s, s.newpart ? s.copy : 0);
        for (int& p : s.points) erase_quietly(model, &p);
        if (s.meeting) {
            int e = 0;
            hulfreep::conv_sh2dpsw(model, &s.meeting, &e);
            s.meeting = 0;
        }
        free_copy_lists(s);
    };
    auto failed = [&] {
        hulfreep::trace_failure(">>>   sh2spl sort en erreur :", *ier);
        {
            const host::KeptError kept_error;
            int e = 0;
            put_plate_back(s);
            restore_mode(&e);
            const int scope = 1, off = 0;
            gj2mkac(&scope, &off, "        ", 8);
            if (s.meeting) hulfreep::conv_sh2dpsw(model, &s.meeting, &e), s.meeting = 0;
            // The new part goes first: the eraser refuses elements an object still holds.
            drop_location(s);
            // A copy made but not yet taken as the new part goes too (one object is copied).
            if (s.newpart == 0 && s.copied) {
                std::vector<int> made;
                int f = 0;
                if (!hulfreep::read_handles(s.copies, made, &f) && !made.empty()) s.newpart = made.front();
                hulfreep::forget_error(&f);
            }
            if (s.newpart) {
                delete_quietly(model, &s.newpart);
                *newpart = 0;
            }
            erase_copies(s, 0, false);
            for (int& p : s.points) erase_quietly(model, &p, false);
            hulfreep::erase_owned_quietly(model, &s.copy, false);
            // The part does not lose its type when the split stops between unlinking and relinking.
            if (s.unlinked) relink(s, s.part, &e);
            drop_second_cutter(s, false);
            free_copy_lists(s);
        }
        return host::kFailed;
    };
    auto ends_with = [&](int code) {
        *status = code;
        if (restore_mode(ier)) return failed();
        drop_second_cutter(s);
        release();
        return host::kOk;
    };

    if (girbrp(model, &saved_mode, ier)) return failed();
    const int two = 2;
    if (gicbrp(model, &two, ier)) return failed();
    mode_set = true;

    int answer = 0, free_support = 0;
    if (sh2tfp(model, part, &answer, &free_support, ier)) return failed();
    if (answer != 1) return ends_with(1);

    if (gj0erx(model, part, s.cls.data(), s.type.data(), ier, 8, 8)) return failed();
    int is_member = 0;
    if (gj0pto("F8MEMPHY", s.cls.data(), &is_member, ier, 8, 8)) return failed();
    s.member = is_member != 0;

    if (cutters(s, *splitter, ier)) return failed();
    // No cutter is no element to look at: the split ends with status 2 below.
    if (s.cutter1 != 0) {
        int a = 0, overlay = 0, c = 0, in_set = 0, e5 = 0;
        if (girele(model, &s.cutter1, &a, &overlay, &c, &in_set, &e5, ier)) return failed();
        // A cutter of a passive model is copied into the active one first.
        if (overlay != 0) {
            int copy = 0;
            if (hulfreep::conv_sh2gdup(model, &s.cutter1, &copy, ier)) return failed();
            s.cutter1 = copy;
        }
    }
    if (s.cutter1 == 0) return ends_with(2);

    if (hulfreep::geometry_element(model, s.part, &s.representation, ier)) return failed();
    {
        int x = 0;
        const int option = 0;
        if (gsmxk2(model, &s.representation, &s.cutter1, &option, &s.meeting, &x, ier)) return failed();
        int count = 0;
        if (hulfreep::list_count(s.meeting, &count, ier)) return failed();
        if (count == 0) {
            hulfreep::free_list(&s.meeting);
            return ends_with(3);
        }
        // The erasure frees the list however it ends: what it left is erased from the copy.
        std::vector<int> met;
        if (hulfreep::modeller_items(s.meeting, met, ier)) return failed();
        const int erase = hulfreep::conv_sh2dpsw(model, &s.meeting, ier);
        s.meeting = 0;
        if (erase) {
            const host::KeptError kept_error;
            for (int element : met) {
                int e = 0;
                gieras(model, &element, &e);
                hulfreep::forget_error(&e);
            }
            return failed();
        }
    }

    if (!s.member) {
        bool both = true;
        if (hulfreep::plate_keeps_both_sides(model, s.representation, {s.cutter1, s.cutter2}, {s.sign1, s.sign2},
                                             &both, ier))
            return failed();
        // A plane that only touches the plate leaves one side empty: it does not split it either.
        if (!both) return ends_with(3);
    }

    if (s.member) {
        // A member is cut along its spine: without a single one neither piece could be cut, and
        // the split is refused before anything is made.
        int sign = s.sign1, mend = 0, cend = 0, spine = 0, relim = 0;
        if (sh2fse(model, &s.part, &s.cutter1, &sign, &mend, &cend, &spine, &relim, ier)) return failed();
        if (relim && gieras(model, &relim, ier)) return failed();
        if (spine == 0) {
            int type = 0, form = 0;
            // The mode first, so that a refusal to set it back is tried again on the way out.
            if (girtps(model, &s.representation, &type, &form, ier) || restore_mode(ier)) return failed();
            *ier = host::post_error(host::model::err::kWrongKind, {}, {s.representation, type});
            return failed();
        }
    }

    {
        const int option = 0;
        if (gcwdup(model, &s.representation, &option, &s.pairs, ier) ||
            solid_copy(model, s.representation, s.pairs, &s.copy, ier))
            return failed();
    }

    if (unlink_type(s, ier)) return failed();
    if (copy_part(s, ier)) return failed();
    *newpart = s.newpart;
    // Both pieces must be parts: without a copy there is no second piece to cut.
    if (s.newpart == 0) {
        *ier = host::post_error(host::objects::err::kNoSuchObject, {"SD_SPLIT"}, {s.part});
        return failed();
    }
    if (s.type_object) {
        if (relink(s, s.part, ier)) return failed();
        s.unlinked = false;
        if (relink(s, s.newpart, ier)) return failed();
    }

    const int one = 1, zero = 0;
    if (sh2sdag(model, &s.newpart, &s.copy, &one, ier)) return failed();
    {
        int description = 0, out = 0;
        if (gj7rdes(model, part, &description, ier)) return failed();
        if (description && gj7ldu(model, &description, &s.newpart, &out, ier)) return failed();
    }
    if (locate_copy(s, ier)) return failed();
    {
        host::Fixed<72> name{};
        host::Fixed<16> short_name{};
        if (gj0lgn(model, &s.newpart, &one, name.data(), short_name.data(), ier, 72, 16) ||
            hulfreep::write_ship_data(model, s.newpart, 1, 1, ier))
            return failed();
    }
    if (sh2date(model, &s.newpart, &s.copy, &zero, ier) || sh2npsc(model, &s.newpart, &s.copy, &zero, &one, ier))
        return failed();
    if (gj0erx(model, part, s.cls.data(), s.type.data(), ier, 8, 8) ||
        gj7fpcm(model, part, s.cls.data(), &s.newpart, ier, 8))
        return failed();

    if (s.member) {
        if (cut_member(s, s.part, s.cutter1, s.sign1, ier)) return failed();
        if (cut_member(s, s.newpart, s.cutter2, s.sign2, ier)) return failed();
        drop_second_cutter(s);
    } else {
        // The new plate is cut and rebuilt first: whatever fails up to the plate's own cut leaves
        // the plate as it was, and its solid is kept from then on.
        if (sh2cfl(model, &s.copy, &s.sign2, &s.cutter2, ier)) return failed();
        drop_second_cutter(s);
        if (rebuild_plate(s, s.copy, s.newpart, ier) || keep_plate_solid(s, ier)) return failed();
        s.plate_cut = true;
        if (sh2cfl(model, &s.representation, &s.sign1, &s.cutter1, ier)) return failed();
        s.plate_rebuilt = true;
        if (rebuild_plate(s, s.representation, s.part, ier)) return failed();
    }
    const int state = 2;
    if (gj7fpcf(model, part, &zero, &state, ier) || gj7fpcf(model, &s.newpart, &zero, &state, ier)) return failed();
    if (restore_mode(ier)) return failed();
    release();
    erase_pair_copies(model, &s.kept_pairs);
    return host::kOk;
}

}  // extern "C"
