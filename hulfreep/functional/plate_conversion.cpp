// A functional plate replaced by a free plate of the same geometry and data, and the type name a
// converted part takes.
#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/class_labels.h"
#include "host/objects/routines.h"
#include "host/objects/user_groups.h"
#include "host/ship/cover_services.h"
#include "host/ship/free_parts.h"
#include "host/ship/member_services.h"
#include "host/ship/pillar_services.h"
#include "host/ship/plate_extrusions.h"
#include "host/ship/plate_services.h"
#include "host/ship/support_objects.h"
#include "host/kernel/support_services.h"
#include "host/drafting/services.h"
#include "host/strings/strings.h"
#include "hulfreep/functional/conversion_steps.h"
#include "hulfreep/functional/neighbour_parts.h"
#include "hulfreep/hulfreep.h"
#include "hulfreep/queries/object_layer.h"
#include "hulfreep/queries/ship_links.h"
#include "hulfreep/solids/solid_work.h"

namespace {

using host::Name8;
using hulfreep::OwnedList;

// The name is padded to eight characters so that the messages line up. Nothing is printed unless
// debugging is on.
void plate_failure(const char* routine, int ier) {
    if (!hulfreep::debugging()) return;
    std::printf(" >>>%-8s sort en erreur :  %d\n", routine, ier);
    std::fflush(stdout);
}

// Puts an element handle at a position of a list of 4-byte big-endian handles.
int put_handle(int list, int position, int element, int* ier) {
    // Positions count from 1, so the caller passes its vector index plus one.
    int x = 0;
    return egmpil(&list, &position, &element, &x, ier);
}

// The support surface moved along its normal by the distance, in place of the one given (which
// is erased); the moved point and the reference point go.
int moved_surface(const int* model, int* surface, double distance, int* ier) {
    // Takes a point on the surface and its normal, shifts the point, and has gspopo make the
    // surface through it. The caller's handle changes only when everything has worked; a failure
    // erases the elements made so far and leaves surface naming the old one.
    int point = 0, moved = 0, next = 0;
    auto failed = [&] {
        const host::KeptError kept;
        int e = 0;
        for (int* made : {&point, &moved, &next})
            if (*made) gieras(model, made, &e);
        return host::kFailed;
    };
    double normal[3];
    if (hulfreep::conv_sh2nbp(model, surface, &point, normal, ier)) return failed();
    unsigned char words[24];
    const int three = 3;
    if (girmat(model, &point, &three, words, ier)) return failed();
    double p[3];
    // With a point (0,0,10), a normal (0,0,1) and a distance of 5 the new surface goes through
    // (0,0,15). A negative distance moves it the other way.
    for (std::size_t k = 0; k < 3; ++k) p[k] = host::load_be_f64(words + 8 * k) + distance * normal[k];
    if (giwpt(model, p, &moved, ier) || gspopo(model, &moved, surface, &next, ier)) return failed();
    // Each handle is zeroed as soon as its element is gone, so that a failure in a later erase
    // does not make failed erase it again.
    if (gieras(model, &point, ier)) return failed();
    point = 0;
    if (gieras(model, &moved, ier)) return failed();
    moved = 0;
    // The old surface goes last, because gspopo needs it to make the new one.
    if (gieras(model, surface, ier)) return failed();
    *surface = next;
    return host::kOk;
}

// The contour's elements erased through the structure geometry, which reads element lists as the
// host's integers; the contour's own list (4-byte big-endian handles) is freed.
int erase_contour(const int* model, OwnedList& contour, const std::vector<int>& elements, int* ier) {
    // The list is freed first, even when there are no elements to erase. The elements come from
    // the caller's vector, which must therefore hold all that is to go.
    contour.reset();
    int list = 0;
    const int four = 4;
    if (elements.empty()) return host::kOk;
    if (gusini(&four, &list, ier)) return host::kFailed;
    for (int e : elements) {
        int at = 0;
        if (host::push_handle(list, e, ier, &at)) {
            hulfreep::free_list(&list);
            return host::kFailed;
        }
    }
    return hulfreep::conv_sh2dpsw(model, &list, ier);
}

}  // namespace

namespace hulfreep {

// held is set only after the switch has worked, so a failed call leaves nothing for delta_back to
// undo.
int delta_off(DeltaSwitch* d, int* ier) {
    const int zero = 0;
    if (ibawmm("DELTA   ", &zero, &d->previous, ier, 8)) return host::kFailed;
    d->held = true;
    return host::kOk;
}

// Returns success with restored false in two cases: DELTA is not held, or ibawqm says to skip. In
// the second case held stays true.
int delta_back(DeltaSwitch* d, bool* restored, int* ier) {
    *restored = false;
    if (!d->held) return host::kOk;
    const int one = 1;
    if (ibawqm(&one)) return host::kOk;
    int was = 0;
    // Cleared before the attempt, so that if the restore fails, the quiet one on the caller's
    // failure path does not try it again.
    d->held = false;
    if (ibawmm("DELTA   ", &d->previous, &was, ier, 8)) return host::kFailed;
    *restored = true;
    return host::kOk;
}

// For failure paths: the outcome is dropped and the error goes into a local word, so the caller's
// own error survives. It does nothing if DELTA is no longer held.
void delta_back_quietly(DeltaSwitch* d) noexcept {
    const host::KeptError kept;
    int e = 0;
    bool restored = false;
    delta_back(d, &restored, &e);
}

// The two names after the change word are passed blank.
int mark_free(const int* model, int part, const char* cls, int* ier) {
    const Name8 blank;
    return ibhcmo(model, &part, cls, "KVF2FREE", blank.data(), blank.data(), ier, 8, 8, 8, 8);
}

// Everything is reset first, so a structure used before carries nothing over. The long identifier
// is read whether or not there is INT_IDEN data; flag tells only about the short text.
int identifier_data(const int* model, int part, Identifier* id, int* ier) {
    id->flag = 0;
    id->short_text = host::Fixed<16>();
    id->long_text = host::Fixed<72>();
    id->length = 0;
    int count = 0;
    if (gj0ati(model, &part, "INT_IDEN", &count, ier, 8)) return host::kFailed;
    if (count > 0) {
        id->flag = 1;
        if (gj0erd(model, &part, "INT_IDEN", "INT_IDEN", id->short_text.data(), ier, 8, 8, 16)) return host::kFailed;
    }
    return gj0rid(model, &part, id->long_text.data(), &id->length, ier, 72);
}

// The material name is compared over its full eight characters, so the buffer is blanked before
// the read and again after a failed one.
int take_material(const int* model, int old_part, int new_part, const char* type_name, int* ier) {
    char material[8];
    host::pad(material, sizeof material);
    if (gwrati(model, &old_part, "MATERI  ", material, ier, 8)) {
        // An unreadable material is no failure: the part goes on without one.
        gj0rjo();
        *ier = 0;
        host::pad(material, sizeof material);
    }
    const std::string_view name = host::rtrim(std::string_view(material, 8));
    // A part without a material is a normal case: nothing is looked up and no line is printed.
    if (name.empty()) return host::kOk;
    host::Name8 key;
    // The four lists are the columns of one table, read by the same row number. Column 1 holds the
    // functional material and sets the number of rows.
    OwnedList rows[4];
    if (gj0pko(type_name, key.data(), ier, 72, 8) ||
        f2rlst(key.data(), &rows[0].handle, &rows[1].handle, &rows[2].handle, &rows[3].handle, ier, 8))
        return host::kFailed;
    int count = 0;
    if (list_count(rows[1].handle, &count, ier)) return host::kFailed;
    for (int i = 1; i <= count; ++i) {
        char fields[4][16];
        // Each field starts blank and stays so if its list is absent, has items of another size
        // than 16, or is too short. With five rows in column 1 and three in column 2, rows 4 and 5
        // keep a blank third field.
        for (std::size_t c = 0; c < 4; ++c) {
            host::pad(fields[c], 16);
            int size = 0, n = 0;
            if (rows[c].handle && (gusinf(&rows[c].handle, &size, &n, ier))) return host::kFailed;
            if (size == 16 && i <= n && gusrea(&rows[c].handle, &i, fields[c], ier)) return host::kFailed;
        }
        // Only the first eight characters of the 16-character field count. The first match ends
        // the search, so with duplicates the later rows have no effect.
        if (std::string_view(fields[1], 8) == std::string_view(material, 8))
            return gj7mmat(model, &new_part, fields[0], fields[1], fields[2], fields[3], ier, 16, 16, 16, 16);
    }
    std::printf(" No corresponding PNX material for KVF material :%.8s\n", material);
    std::fflush(stdout);
    return host::kOk;
}

}  // namespace hulfreep

extern "C" {

// Starts from the part's own type, prefers one found through its INHERITS links, and turns it into
// a name. That name is then looked up in the table of replacements; without a matching row it is
// returned as it stands.
int sh2ctyp(const int* model, const int* part, char* type_name, int* ier, std::size_t type_name_len) {
    *ier = 0;
    const host::CharOut out(type_name, type_name_len);
    out.clear();
    OwnedList types;
    auto failed = [&] {
        plate_failure("sh2ctyp ", *ier);
        return host::kFailed;
    };
    Name8 cls, type;
    if (gj0erx(model, part, cls.data(), type.data(), ier, 8, 8)) return failed();
    // The two target classes are passed as one string of 16 characters, eight for each, with a
    // count of two. Only the list of types is read afterwards.
    const int two = 2, unwanted = -1;
    int objects = unwanted;
    if (gj0rse(model, part, cls.data(), "BELONGS ", "INHERITS", &two, "F2PLATYPF2LINEAR", &objects, &types.handle, ier,
               8, 8, 8, 8))
        return failed();
    std::vector<Name8> found;
    if (hulfreep::read_names(types.handle, found, ier)) return failed();
    if (!found.empty()) type = found.front();
    host::Fixed<72> name;
    if (gj0puo(type.data(), name.data(), ier, 8, 72)) return failed();
    OwnedList names, replacements;
    // The two lists run in parallel: the replacement for the name in row i is in row i of the
    // other list.
    const int zero = 0;
    if (f2mpcvn(&zero, &names.handle, &replacements.handle, ier)) return failed();
    int rows = 0;
    if (hulfreep::list_count(names.handle, &rows, ier)) return failed();
    const int three = 3;
    int length = 72;
    // The name goes through gumkhn once, and every row goes through the same call below, so both
    // sides are compared in the same form. The clamp keeps the returned length within the 72
    // characters before it is used to cut the string.
    if (gumkhn(&three, name.data(), &length, ier, 72)) return failed();
    const std::string_view compared = host::rtrim(name.raw().substr(0, static_cast<std::size_t>(std::clamp(length, 0, 72))));
    for (int i = 1; i <= rows; ++i) {
        host::Fixed<72> row, replacement;
        if (gusrea(&names.handle, &i, row.data(), ier)) return failed();
        int row_length = 72;
        if (gumkhn(&three, row.data(), &row_length, ier, 72)) return failed();
        // Equal over the shorter length, the rest of the longer one blank.
        if (host::rtrim(row.raw().substr(0, static_cast<std::size_t>(std::clamp(row_length, 0, 72)))) != compared)
            continue;
        // The first matching row wins, and its replacement is taken as stored, without passing
        // through gumkhn.
        if (gusrea(&replacements.handle, &i, replacement.data(), ier)) return failed();
        name = replacement;
        break;
    }
    out.assign(name.text());
    return host::kOk;
}

// Collects the old plate's surface, solid and contour, makes the free plate from them, carries the
// other data over and deletes the old plate. A class that gj0pto does not place under F2BPLATE
// skips all that: part and cls stay as they are, but the change word is still written if DELTA is
// restored.
int sh2stfp(const int* model, int* part, char* cls, int* ier, std::size_t cls_len) {
    host::Bracket br("SH2STFP", ier);
    *ier = 0;
    hulfreep::DeltaSwitch delta;
    OwnedList contour, second;
    int surface = 0, solid = 0, plate = 0;
    // The contour's elements, which of them the conversion made (copies and projections), and
    // the ones read that a projection replaced: all go at the end, made or failed.
    std::vector<int> elements, replaced;
    std::vector<bool> made;
    auto failed = [&] {
        plate_failure("sh2stfp ", *ier);
        const host::KeptError kept;
        int e = 0;
        hulfreep::delta_back_quietly(&delta);
        // What was made for a plate that did not come about goes with it.
        if (plate == 0) {
            if (solid) hulfreep::conv_sh2eras(model, &solid, &hulfreep::kWithGeometry, &e);
            if (surface) gieras(model, &surface, &e);
        }
        // The host hands a functional plate's contour out anew on each read: what was read goes
        // with what was made of it, and the old plate keeps its own.
        elements.insert(elements.end(), replaced.begin(), replaced.end());
        // A failure of the clean-up itself is cleared, so that it does not take the place of the
        // error being returned.
        if (erase_contour(model, contour, elements, &e)) gj0rjo();
        return host::kFailed;
    };
    if (hulfreep::delta_off(&delta, ier)) return failed();
    // Kept as a copy, because cls is overwritten with the new plate's class while the old class
    // name is needed until the deletion.
    const Name8 own(host::CharArg(cls, cls_len).text());
    int plate_kind = 0;
    if (gj0pto("F2BPLATE", own.data(), &plate_kind, ier, 8, 8)) return failed();
    if (plate_kind) {
        int geometry = 0, n = 0;
        if (hulfreep::geometry_element(model, *part, &geometry, ier) || gw3a13(model, &geometry, &n, ier))
            return failed();
        hulfreep::DoubleArray first, second_values;
        double distance = 0, side = 0;
        // gw3a13 gives the number of values n, and both arrays must have that size before gw3an3
        // fills them.
        if (first.take(n, ier) || second_values.take(n, ier) ||
            gw3an3(model, &geometry, &surface, &distance, first.items(), second_values.items(), &side, ier))
            return failed();
        const int one = 1;
        int orientation = 0, exists = 0;
        Name8 value_type;
        if (gj0ari(model, part, own.data(), "F2THICKN", &one, "F2OREXTR", &orientation, &exists, value_type.data(),
                   ier, 8, 8, 8, 8))
            return failed();
        // An orientation of 0 is turned into 1 by moving the support surface by distance along its
        // normal. The contour then no longer lies on the surface, which is why each of its
        // elements is projected below.
        const bool moved = orientation == 0;
        if (moved) {
            orientation = 1;
            if (moved_surface(model, &surface, distance, ier)) return failed();
        }
        const int none = 0;
        // sh2solif gets its own copy of the class name, so own keeps its value for the calls that
        // follow.
        Name8 solid_cls = own;
        if (sh2solif(model, part, solid_cls.data(), &none, &solid, ier, 8)) return failed();
        host::Fixed<72> type_name;
        if (sh2ctyp(model, part, type_name.data(), ier, 72)) return failed();
        int count = 0;
        if (gj7rc4(model, part, own.data(), &count, &contour.handle, &second.handle, ier, 8)) return failed();
        // A plate without contour is not converted; no error names it.
        if (contour.handle == 0 || count == 0) return failed();
        if (hulfreep::read_handles(contour.handle, elements, ier)) return failed();
        made.assign(elements.size(), false);
        // Say element 101 has an owner and the surface moved: 101 is copied to 102, 102 is
        // projected to 103 and erased, and 103 goes into the list, while 101 stays with its owner.
        // Without an owner, 101 is projected directly and put in replaced, to be erased at the
        // end.
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const int position = static_cast<int>(i) + 1;
            int owner = 0;
            if (gj2pre(model, &elements[i], &owner, ier)) return failed();
            if (owner) {
                int copy = 0;
                if (hulfreep::conv_sh2gdup(model, &elements[i], &copy, ier)) return failed();
                elements[i] = copy;
                made[i] = true;
                // The list is rewritten along with the vector, because gj7cpl reads the list while
                // the final erase reads the vector.
                if (put_handle(contour.handle, position, copy, ier)) return failed();
            }
            if (moved) {
                int projection = 0;
                if (hulfreep::conv_gj7pmobi(model, &elements[i], &surface, &projection, ier)) return failed();
                int projected = elements[i];
                // Remembered before made[i] is set for the projection, since it tells whether the
                // projected element was a copy made here or one that was read.
                const bool own = made[i];
                elements[i] = projection;
                made[i] = true;
                // The element projected is accounted for before the list names its projection:
                // a failure from here on must still find it to erase.
                if (!own) {
                    replaced.push_back(projected);
                } else if (gieras(model, &projected, ier)) {
                    replaced.push_back(projected);
                    return failed();
                }
                if (put_handle(contour.handle, position, projection, ier)) return failed();
            }
        }
        double thickness = 0;
        const double offset = 0.0;
        // The offset passed is zero because any shift is already in the surface itself.
        if (gj0ari(model, part, own.data(), "F2THICKN", &one, "F2THICKN", &thickness, &exists, value_type.data(), ier,
                   8, 8, 8, 8) ||
            gj7cpl(model, type_name.data(), &surface, &offset, &contour.handle, &orientation, &thickness, &plate, ier,
                   72))
            return failed();
        hulfreep::copy_graphic_attributes(model, part, &plate, ier);
        // A design of 0 means the old plate has none, and the link is left out.
        int design = 0, out = 0;
        if (gj7rdes(model, part, &design, ier) || (design && gj7ldu(model, &design, &plate, &out, ier)))
            return failed();
        if (solid && sh2sdag(model, &plate, &solid, &one, ier)) return failed();
        // The material, the attributes and the identifier are all read from the old plate, so
        // these steps must stay ahead of its deletion.
        if (hulfreep::take_material(model, *part, plate, type_name.data(), ier)) return failed();
        if (gj2uac(model, part, &plate, &one, "PNX_FREE", ier, 8)) return failed();
        hulfreep::Identifier id;
        if (hulfreep::identifier_data(model, *part, &id, ier)) return failed();
        int support = 0, support_value = 0, location = 0;
        Name8 support_cls;
        if (gj7rcsu(model, &plate, &support, &support_value, ier)) return failed();
        // Looks for a F2CXLOCR object already linked to the support and keeps the first. With no
        // support or no link, location stays 0 and nothing is deleted below.
        if (support) {
            OwnedList links, link_classes;
            std::vector<int> found;
            if (hulfreep::class_of(model, support, &support_cls, ier) ||
                gj0rse1(model, &support, support_cls.data(), "BELONGS ", "LOG_LINK", &one, "F2CXLOCR", &links.handle,
                        &link_classes.handle, ier, 8, 8, 8, 8) ||
                hulfreep::read_handles(links.handle, found, ier))
                return failed();
            if (!found.empty()) location = found.front();
        }
        const bool named = id.length > 0 && !id.long_text.text().empty();
        // The location found on the support is removed only for a plate with both identifiers; the
        // same condition, apart from location, decides below that a new one is made for the free
        // plate.
        if (named && id.flag == 1 && location && gj0edx(model, &location, "F2CXLOCR", &one, ier, 8)) return failed();
        if (hulfreep::conv_sh2delm(model, part, own.data(), &one, ier, 8)) return failed();
        *part = plate;
        Name8 plate_cls;
        if (hulfreep::class_of(model, plate, &plate_cls, ier)) return failed();
        host::CharOut(cls, cls_len).assign(plate_cls.text());
        // Written only after the old plate is gone, from the copy in id, so that the two plates do
        // not carry the same identifier at the same time.
        if (id.flag == 1 && gj0ecd(model, &plate, "INT_IDEN", "INT_IDEN", id.short_text.data(), ier, 8, 8, 16))
            return failed();
        if (named) {
            host::Fixed<72> long_name;
            host::Fixed<16> short_name;
            if (gj0lgn(model, &plate, &one, long_name.data(), short_name.data(), ier, 72, 16)) return failed();
        }
        if (named && id.flag == 1 && support) {
            const int zero = 0;
            int connection = 0;
            // Links the support to the new plate, which needs the support's class read earlier. It
            // is not tied to location: the link is made even if none was found before.
            if (gj7ccx1(model, &support, support_cls.data(), &zero, "        ", &plate, plate_cls.data(), &plate,
                        plate_cls.data(), "F2CXLOCR", &offset, "        ", &connection, ier, 8, 8, 8, 8, 8, 8))
                return failed();
        }
        const int hidden = 0;
        // These are the contour elements the plate was made from; they are hidden here and erased
        // at the end.
        for (int e : elements)
            if (e && gicsho(model, &e, &hidden, ier)) return failed();
    }
    bool restored = false;
    if (hulfreep::delta_back(&delta, &restored, ier)) return failed();
    // cls already holds the new plate's class here, so the change word is written under it.
    if (restored && hulfreep::mark_free(model, *part, Name8(host::CharArg(cls, cls_len).text()).data(), ier))
        return failed();
    // Joined only now, because failed joins them itself. Doing it any earlier would list the
    // replaced elements twice if a step in between failed.
    elements.insert(elements.end(), replaced.begin(), replaced.end());
    if (erase_contour(model, contour, elements, ier)) {
        // The erase has already been tried on these elements. Emptying both vectors keeps failed
        // from trying it again on handles that may be gone.
        elements.clear();
        replaced.clear();
        return failed();
    }
    return br.ok();
}

}  // extern "C"
