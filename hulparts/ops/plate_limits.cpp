// A plate's supports and limits rebuilt from its part-data record: the support and its surface,
// the construction plane, and the geometry of the start and end limits (planes, surfaces, hull
// curves, other parts), which the trace is then cut with.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/kernel/skin_kernels.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/definition_values.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/plate_services.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/neighbours/free_parts.h"
#include "hulparts/neighbours/structure_geometry.h"
#include "hulparts/ops/plate_limits.h"
#include "hulparts/ship_errors.h"
#include "hulparts/value_pile.h"

namespace hulparts::plates {

namespace {

// The types the host reports for a value that was read. They decide whether a field counts as
// present.
constexpr int kTextField = 3, kRealField = 1;
// The kinds j70rad0 gives for a name, which select how a limit is built. Some of them also serve
// as the geometry class of a limit, which part_limit takes directly from the lookup.
constexpr int kPlaneByName2 = 2, kPlaneByName3 = 3, kLimitObject = 4, kGeometric = 9, kHull = 11, kSurface = 40,
              kSurfaceSupport = 41;

// Reads the first occurrence of a field, and the text buffer must have room for kValueLen
// characters. The call can succeed and still leave kErrNotFound in ier, so read_text and read_real
// clear that code.
int read_value(const Plate& p, int key, int group, int field, int* type, char* text, int* length, double* real,
               int* ier) {
    const int first = 1;
    int integer = 0;
    *real = 0;
    return j70xrea(p.pile, p.stack, &group, &key, &first, &field, type, text, length, real, &integer, ier,
                   kValueLen);
}

// The plane at an offset from a named reference plane. The reference service gives it as the
// element matrix holds it (the x, then the y, then the z of the origin and the two axes), which
// is what a plane is made of.
int offset_plane(const Plate& p, const Name16& name, double offset, int* plane, int* ier) {
    double matrix[9] = {};
    int word = 0;
    if (free_parts::sh2rrfpn(p.model, name.data(), &offset, matrix, &word, ier, name.size())) return host::kFailed;
    return giwpln(p.model, matrix, plane, ier);
}

int class_of(const Plate& p, int element, host::Name8& cls, int* ier) {
    host::Name8 type;
    return gj0erx(p.model, &element, cls.data(), type.data(), ier, cls.size(), type.size());
}

// The surface geometry of a surface support (it stays the support's).
int surface_geometry(const Plate& p, int element, int* geometry, int* ier) {
    host::Name8 cls;
    if (class_of(p, element, cls, ier)) return host::kFailed;
    // The result is borrowed, so callers that need geometry of their own copy or offset it and do
    // not erase this one.
    return f2rsgr(p.model, &element, cls.data(), geometry, ier, cls.size());
}

// The geometry offset by a distance, or a copy of it at distance 0: the caller's.
int offset_or_copy(const Plate& p, int element, double distance, int* result, int* ier) {
    if (distance != 0) return gssosk(p.model, &element, &distance, result, ier);
    return j70xdup(p.model, &element, result, ier);
}

// The generated name of a reference object written into the limit's group as its name.
int rename_to_object(const Plate& p, End& e, int object, int* ier) {
    const int selector = 1;
    host::Fixed<72> long_name;
    Name16 short_name, identifier;
    if (gj0lgn(p.model, &object, &selector, long_name.data(), short_name.data(), ier, long_name.size(),
               short_name.size()) ||
        sh2idts(p.model, long_name.data(), identifier.data(), ier, long_name.size(), identifier.size()))
        return host::kFailed;
    // Both the limit in memory and its group in the record take the new name, so they stay in
    // step. The name first read remains in record_name.
    e.name = identifier;
    return write_text(p, kLimitKey, e.group, kLimitName, identifier.raw(), ier);
}

// A hull limit: the first hull curve for the contact type, copied; every curve handed out erased.
int hull_limit(Plate& p, End& e, int* ier) {
    int length = 0;
    bool present = false;
    char text[kValueLen];
    if (read_text(p, kLimitKey, e.group, kContact, text, &length, &present, ier)) return host::kFailed;
    // The contact type is kept on the plate and not on the limit, so it also holds for later hull
    // curve searches. Without one in the group, the present value stays in use.
    if (present) p.contact = Name16(std::string_view(text, 16));
    Name16 name;
    double real = 0;
    if (j70xrpc2(p.pile, p.stack, name.data(), &real, ier, name.size())) return host::kFailed;
    int count = 0;
    if (hull_curve(p, name, real, e.element, &count, &e.hull_curve, ier)) return host::kFailed;
    // No curve found and no copy made are the same failure, but the code tells the user which end
    // of the plate it concerns.
    if (count < 1 || e.hull_curve == 0) return set_code(ier, e.is_start ? kErrAtStart : kErrAtEnd), host::kFailed;
    e.geometry_class = kHull;
    return host::kOk;
}

// A geometric element as a limit: a reference object of its own, named in the record.
int element_limit(Plate& p, End& e, int* ier) {
    int words = 0, first = 0, second = 0;
    if (girsiz(p.model, &e.element, &words, ier)) return host::kFailed;
    // Eight bytes for each word, so 12 words take 96 bytes. At least one word is reserved, which
    // keeps the buffer valid for a size of 0.
    std::vector<unsigned char> definition(static_cast<std::size_t>(std::max(words, 1)) * 8);
    if (girmat(p.model, &e.element, &words, definition.data(), ier) ||
        girele(p.model, &e.element, &first, &second, ier))
        return host::kFailed;
    // The element itself is passed on only where the second value from girele is 0. Otherwise
    // f2clev gets 0 and the definition alone.
    const int for_element = second != 0 ? 0 : e.element;
    int object = 0;
    const host::Name8 cls("J7UNSPRF");
    if (f2clev(p.model, cls.data(), definition.data(), &for_element, &object, ier, cls.size()) ||
        rename_to_object(p, e, object, ier))
        return host::kFailed;
    // This relies on the renaming above: the offset plane is looked up by e.name, which by now is
    // the name of the new reference object.
    if (e.offset != 0) return offset_plane(p, e.name, e.offset, &e.geometry, ier);
    return j70xdup(p.model, &e.element, &e.geometry, ier);
}

// The geometry carries the offset, while the J7SURSUP object is made on the original element. The
// name written to the record therefore stands for the surface before the offset, and the distance
// stays in the offset field.
int surface_limit(Plate& p, End& e, int* ier) {
    if (offset_or_copy(p, e.element, e.offset, &e.geometry, ier)) return host::kFailed;
    int object = 0;
    const int hidden = 0;
    const host::Name8 cls("J7SURSUP");
    if (gj7cls(p.model, cls.data(), &e.element, &object, ier, cls.size()) ||
        gicsho(p.model, &object, &hidden, ier) || rename_to_object(p, e, object, ier))
        return host::kFailed;
    e.geometry_class = kSurface;
    return host::kOk;
}

// Tries the face's own search first when the plate belongs to a face, then falls back on gj7cslim
// with the limit's name and offset if that gave no geometry. A geometry still at 0 after both is
// not an error here.
int limit_object(Plate& p, End& e, int* ier) {
    if (p.face) {
        if (sh2lclf(p.model, p.pile, p.stack, &e.element, p.plane_name.data(), &e.geometry, ier, p.plane_name.size()))
            return host::kFailed;
        // The limit takes the name of the element found, so later lookups by name reach this
        // geometry.
        if (e.geometry != 0 && element_name(p, e.geometry, e.name, ier)) return host::kFailed;
    }
    if (e.geometry == 0) {
        const double from = 0.0;
        const int selector = 1;
        int word = 0;
        if (gj7cslim(p.model, e.name.data(), &from, &e.offset, &selector, &word, &e.geometry, ier, e.name.size()))
            return host::kFailed;
    }
    if (e.geometry != 0) {
        int type = 0, form = 0;
        if (girtps(p.model, &e.geometry, &type, &form, ier)) return host::kFailed;
        // Elements of type 5 or 16 are classed like a surface support. For other types the class
        // is left as it was.
        if (type == 5 || type == 16) e.geometry_class = kSurfaceSupport;
    }
    return host::kOk;
}

// Replaces the limit geometry by a new one, the old one erased.
int replace_geometry(Plate& p, End& e, int made, int* ier) {
    // The new geometry is in place before the old one is erased, so the limit never refers to an
    // erased element. An old value of 0 makes the erasure a no-op.
    int old = e.geometry;
    e.geometry = made;
    return erase(p, old, ier);
}

// Another part used as a limit: through the face it lies on, or through its support.
int part_limit(Plate& p, End& e, int* ier) {
    if (p.face) {
        host::Name8 cls;
        const int mode = 0;
        int is_face = 0;
        if (class_of(p, e.element, cls, ier) ||
            gj7tfa1(p.model, &e.element, cls.data(), &mode, &is_face, ier, cls.size()))
            return host::kFailed;
        if (is_face) {
            int second = 0;
            // The search can give two elements. The first becomes the limit geometry and the
            // second is not needed, so it is erased below.
            if (sh2lfsf(p.model, p.pile, p.stack, &e.element, &p.plane, p.plane_name.data(), &e.geometry, &second,
                        ier, p.plane_name.size()))
                return host::kFailed;
            if (e.geometry != 0 && element_name(p, e.geometry, e.name, ier)) return host::kFailed;
            if (second != 0) {
                const int one = 1;
                if (geometry::sh2eras(p.model, &second, &one, ier)) return host::kFailed;
            }
        }
    }
    // Taken after the face search, which may have changed e.name. It is a separate name because
    // the support's name is only for the lookup and must not replace the limit's own.
    Name16 resolve = e.name;
    double working = e.offset;
    if (e.geometry == 0) {
        int support = 0, word = 0;
        double distance = 0;
        if (gj7rsup(p.model, &e.element, &support, &distance, &word, ier) ||
            element_name(p, support, resolve, ier))
            return host::kFailed;
        // A limit offset of 10 on a part lying 25 from its support gives 35 from the support.
        working = e.offset + distance;
    }
    int c = 0;
    if (j70rad0(p.model, resolve.data(), &c, &e.support, ier, resolve.size())) return host::kFailed;
    e.geometry_class = c;
    // Without a face's geometry the support element stands for the limit where it is offset.
    auto base = [&](int* made) {
        // Geometry obtained from a face is used as it is. Otherwise the support is copied, since
        // the offset step ends by erasing its source and the support itself must remain.
        if (e.geometry != 0) return host::kOk;
        return j70xdup(p.model, &e.support, made, ier);
    };
    const int one = 1;
    // A geometric element at distance 0 does not enter here. It goes on to the last step, where
    // its plane is fetched by name.
    if (working != 0 && c == kGeometric) {
        if (base(&e.geometry)) return host::kFailed;
        int made = 0;
        if (geometry::sh2ofbp(p.model, &e.geometry, &e.offset, &one, &made, ier)) return host::kFailed;
        if (replace_geometry(p, e, made, ier)) return host::kFailed;
        return element_name(p, e.geometry, e.name, ier);
    }
    if (c == kSurface) {
        // At distance 0 no new geometry is needed: e.support and the class already describe the
        // limit, and e.geometry may remain 0.
        if (working == 0) return host::kOk;
        if (base(&e.geometry)) return host::kFailed;
        int made = 0;
        if (geometry::sh2ofbp(p.model, &e.geometry, &working, &one, &made, ier)) return host::kFailed;
        if (replace_geometry(p, e, made, ier)) return host::kFailed;
        // The offset surface is a new element, so the limit's name is read again from it.
        return element_name(p, e.geometry, e.name, ier);
    }
    if (c == kSurfaceSupport) {
        // The support's surface is borrowed, so even at distance 0 a copy is made for the limit to
        // own.
        int surface = 0, made = 0;
        if (surface_geometry(p, e.support, &surface, ier) || offset_or_copy(p, surface, working, &made, ier))
            return host::kFailed;
        return replace_geometry(p, e, made, ier);
    }
    // The remaining classes are treated as named planes, shifted when there is a distance and
    // fetched as they are when there is none. Either way a face's geometry is replaced by the
    // plane and erased.
    int made = 0;
    if (working != 0) {
        if (offset_plane(p, resolve, working, &made, ier)) return host::kFailed;
    } else if (j70xpd2(p.model, resolve.data(), &made, ier, resolve.size())) {
        return host::kFailed;
    }
    return replace_geometry(p, e, made, ier);
}

// The group, name and offset of a limit.
int read_limit(Plate& p, End& e, int field, int* ier) {
    // The limit is found by the field that marks its end, whichever edge group holds it. The name
    // and offset then come from that same group.
    if (group_holding(p, field, &e.group, ier)) return host::kFailed;
    if (e.group == 0) return set_code(ier, kErrMissing), host::kFailed;
    char text[kValueLen];
    int length = 0;
    bool present = false;
    // The presence flag is not looked at: an absent offset counts as 0 and an absent name as
    // padding.
    if (read_text(p, kLimitKey, e.group, kLimitName, text, &length, &present, ier) ||
        read_real(p, kLimitKey, e.group, kOffset, &e.offset, &present, ier))
        return host::kFailed;
    e.name = Name16(std::string_view(text, 16));
    // Building the geometry can rename the limit, so the name and offset are kept here as the
    // record gave them.
    e.record_name = e.name;
    e.record_offset = e.offset;
    return host::kOk;
}

// Resolves the limit's name to a kind and an element, then builds what that kind needs. Most
// branches fill e.geometry, but a hull limit fills e.hull_curve instead.
int limit_geometry(Plate& p, End& e, int* ier) {
    if (j70rad0(p.model, e.name.data(), &e.kind, &e.element, ier, e.name.size())) return host::kFailed;
    switch (e.kind) {
        case kPlaneByName2:
        case kPlaneByName3:
            // A named plane needs no reference object: it is fetched as it is, or shifted by the
            // offset, and the record's name remains valid.
            if (e.offset != 0) return offset_plane(p, e.name, e.offset, &e.geometry, ier);
            return j70xpd2(p.model, e.name.data(), &e.geometry, ier, e.name.size());
        case kHull: return hull_limit(p, e, ier);
        case kLimitObject: return limit_object(p, e, ier);
        case kGeometric: return element_limit(p, e, ier);
        case kSurface: return surface_limit(p, e, ier);
        case kSurfaceSupport: {
            int surface = 0;
            if (surface_geometry(p, e.element, &surface, ier) ||
                offset_or_copy(p, surface, e.offset, &e.geometry, ier))
                return host::kFailed;
            e.geometry_class = kSurfaceSupport;
            return host::kOk;
        }
        // Kinds not listed above are taken as another part of the structure.
        default: return part_limit(p, e, ier);
    }
}

}  // namespace

// Asks the hull service for curves and returns a copy of the first curve of the first list.
// Finding none is not a failure here: copy stays 0 and the caller judges, as hull_limit does. The
// copy belongs to the caller.
int hull_curve(const Plate& p, const Name16& name, double offset, int element, int* count, int* copy, int* ier) {
    const int mode = 4;
    int stacks = 0;
    *copy = 0;
    if (j70rcah(p.model, &mode, p.contact.data(), name.data(), &offset, &element, count, &stacks, ier,
                p.contact.size(), name.size()))
        return host::kFailed;
    std::vector<int> lists, curves;
    // The result has two levels, a stack whose words are themselves stacks of curves. Both levels
    // have to be freed.
    int r = handle_words(stacks, lists, ier);
    if (!r && *count >= 1 && !lists.empty()) {
        r = handle_words(lists.front(), curves, ier);
        // The copy must be made before the clean-up below, which erases the original curve with
        // the rest.
        if (!r && !curves.empty()) r = j70xdup(p.model, &curves.front(), copy, ier);
    }
    // What the hull service handed out goes, whatever the outcome.
    for (int& l : lists) {
        std::vector<int> all;
        int scratch = 0;
        // Each list is read again because curves holds only the first one. Errors go to a scratch
        // code, so neither r nor ier is changed by the clean-up.
        if (!handle_words(l, all, &scratch))
            for (int c : all) gieras(p.model, &c, &scratch);
        free_stack(&l);
    }
    free_stack(&stacks);
    return r;
}

// Looks through groups 1 to kEdgeGroups without stopping at the first match, so the last one wins:
// if groups 2 and 4 both hold the field, the answer is 4. None gives 0, which callers turn into
// kErrMissing.
int group_holding(const Plate& p, int field, int* group, int* ier) {
    *group = 0;
    const int key = kLimitKey;
    for (int e = 1; e <= kEdgeGroups; ++e) {
        int count = 0;
        if (j70xnco(p.pile, p.stack, &e, &key, &field, &count, ier)) return host::kFailed;
        if (count > 0) *group = e;
    }
    return host::kOk;
}

// Succeeds whether or not the text is there, and present tells which. A value of another type
// counts as absent too, so a real in the field gives a padded text and length 0.
int read_text(const Plate& p, int key, int group, int field, char* text48, int* length, bool* present, int* ier) {
    int type = 0;
    double real = 0;
    host::pad(text48, kValueLen);
    *present = false;
    if (read_value(p, key, group, field, &type, text48, length, &real, ier)) return host::kFailed;
    // An absent group reads as an absent value.
    if (*ier == kErrNotFound) *ier = 0;
    *present = type == kTextField;
    if (!*present) host::pad(text48, kValueLen), *length = 0;
    return host::kOk;
}

// Like read_text for a real: an absent or differently typed value gives 0, so callers that ignore
// present can still use the result.
int read_real(const Plate& p, int key, int group, int field, double* value, bool* present, int* ier) {
    int type = 0, length = 0;
    char text[kValueLen];
    if (read_value(p, key, group, field, &type, text, &length, value, ier)) return host::kFailed;
    if (*ier == kErrNotFound) *ier = 0;
    *present = type == kRealField;
    if (!*present) *value = 0;
    return host::kOk;
}

namespace {

// Replaces a text, or adds it to the group when the group holds none (a record read from an
// older structure may lack the word of an end).
int write_slot(const Plate& p, int key, int group, int field, const unsigned char* slot, int* ier) {
    int count = 0;
    const int first = 1;
    if (j70xnco(p.pile, p.stack, &group, &key, &field, &count, ier)) return host::kFailed;
    // The count decides between the two calls: j70xmaf changes a value that exists, and j70xajc
    // adds one that does not.
    if (count > 0) return j70xmaf(p.pile, p.stack, &group, &key, &first, &field, slot, ier);
    return j70xajc(p.pile, p.stack, &group, &key, &first, &field, slot, ier);
}

}  // namespace

int write_text(const Plate& p, int key, int group, int field, std::string_view text, int* ier) {
    unsigned char slot[kValueLen];
    // The value goes to the host as a whole slot of kValueLen bytes, even for a short name.
    host::copy_out(text, reinterpret_cast<char*>(slot), kValueLen);
    return write_slot(p, key, group, field, slot, ier);
}

// Only changes an existing value. Unlike write_text it does not add a missing one, so the group
// must already hold the field.
int write_real(const Plate& p, int key, int group, int field, double value, int* ier) {
    const int first = 1;
    return j70xmaf(p.pile, p.stack, &group, &key, &first, &field, &value, ier);
}

int element_name(const Plate& p, int element, Name16& name, int* ier) {
    host::Fixed<80> identifier;
    int length = 0;
    if (j70ride(p.model, &element, identifier.data(), &length, ier, identifier.size())) return host::kFailed;
    // Names in the record are 16 characters, so only the start of the 80-character identifier is
    // kept.
    name = Name16(identifier.raw().substr(0, 16));
    return host::kOk;
}

// Sets the caller's variable to 0 once the element is gone, so a second call on it does nothing.
int erase(const Plate& p, int& element, int* ier) {
    if (element == 0) return host::kOk;
    const int one = 1;
    // Kept when the erasure fails, so that the failure exit tries again.
    if (geometry::sh2eras(p.model, &element, &one, ier)) return host::kFailed;
    element = 0;
    return host::kOk;
}

// The counterpart of erase that cannot fail: the variable is cleared first and the host's code is
// dropped, so the element is forgotten even if the erasure does not succeed.
int erase_quietly(const Plate& p, int& element) {
    if (element == 0) return host::kOk;
    int scratch = 0, e = element;
    element = 0;
    gieras(p.model, &e, &scratch);
    return host::kOk;
}

int handle_words(int stack, std::vector<int>& out, int* ier) {
    out.clear();
    // A handle of 0 is an empty list and not an error, so callers need no test of their own.
    if (stack == 0) return host::kOk;
    int size = 0, n = 0;
    if (gusinf(&stack, &size, &n, ier)) return host::kFailed;
    // Handles are four-byte integers. A stack with elements of any other size would be misread, so
    // it is refused.
    if (size != 4) return set_code(ier, kErrBadRequest), host::kFailed;
    return host::read_handles(stack, out, ier);
}

// The order matters. The face flag is read first because the limit builders test it, and the plane
// comes before the limits because a limit on another part's face is searched with it. The results
// stay in the plate for the trace step and the clean-up.
int supports_and_limits(Plate& p, int* ier) {
    double* t = p.tolerances.data();
    if (girtol(p.model, &t[0], &t[1], &t[2], &t[3], &t[4], ier) || gj7tfac(p.model, p.pile, p.stack, &p.face, ier))
        return host::kFailed;
    // The support.
    if (group_holding(p, kWeldedEdge, &p.support_group, ier)) return host::kFailed;
    if (p.support_group == 0) return set_code(ier, kErrMissing), host::kFailed;
    char text[kValueLen];
    int length = 0;
    bool present = false;
    if (read_text(p, kLimitKey, p.support_group, kLimitName, text, &length, &present, ier)) return host::kFailed;
    p.support_name = Name16(std::string_view(text, 16));
    if (j70rad0(p.model, p.support_name.data(), &p.k0, &p.p0, ier, p.support_name.size())) return host::kFailed;
    // Both branches give the same two results, a surface and its name. For a hull support they
    // come together from j70xrp6, otherwise the surface is made first and its identifier read.
    if (p.k0 != kHull) {
        const int selector = 1;
        Name16 name;
        host::Fixed<72> identifier;
        if (sh2rpfc(p.model, &p.p0, name.data(), &selector, &p.surface, ier, name.size()) ||
            giride(p.model, &p.surface, &length, identifier.data(), ier, identifier.size()))
            return host::kFailed;
        p.second_name = Name16(identifier.raw().substr(0, 16));
    } else {
        int connection = 0;
        host::Fixed<16> name;
        if (j70xrp6(p.model, &p.p0, name.data(), &connection, &p.surface, ier, name.size())) return host::kFailed;
        p.second_name = name;
    }
    if (j70rad0(p.model, p.second_name.data(), &p.k1, &p.p1, ier, p.second_name.size())) return host::kFailed;
    if (p.k1 == kSurfaceSupport) {
        // The support's own geometry takes the place of the surface made for the call.
        int geometry = 0;
        if (surface_geometry(p, p.p1, &geometry, ier) || erase(p, p.surface, ier)) return host::kFailed;
        p.surface = geometry;
        // Marks the surface as borrowed from the support, so that it is not taken for one made by
        // this call.
        p.surface_owned = false;
    }
    if (j70xrpc2(p.pile, p.stack, p.reference_name.data(), &p.reference_real, ier, p.reference_name.size()))
        return host::kFailed;
    // The plane.
    int plane = 0;
    if (j70xrp4(p.model, p.pile, p.stack, p.plane_name.data(), &plane, ier, p.plane_name.size())) return host::kFailed;
    p.plane = plane;
    int kind = 0, element = 0;
    if (j70rad0(p.model, p.plane_name.data(), &kind, &element, ier, p.plane_name.size())) return host::kFailed;
    // When the plane's name stands for a surface, a copy of that surface takes the place of the
    // plane. The copy is made first, and the element from j70xrp4 is erased only after that.
    if (kind == kSurfaceSupport || kind == kSurface) {
        int source = element, copy = 0;
        if (kind == kSurfaceSupport && surface_geometry(p, element, &source, ier)) return host::kFailed;
        if (j70xdup(p.model, &source, &copy, ier) || erase(p, p.plane, ier)) return host::kFailed;
        p.plane = copy;
    } else if (p.plane == 0 && j70xpd2(p.model, p.plane_name.data(), &p.plane, ier, p.plane_name.size())) {
        return host::kFailed;
    }
    // The two limits.
    if (read_limit(p, p.start, kStart, ier) || limit_geometry(p, p.start, ier)) return host::kFailed;
    // Set before the end limit is handled, because the hull search picks its error code from it.
    p.end.is_start = false;
    if (read_limit(p, p.end, kEnd, ier)) return host::kFailed;
    const bool start_is_support = p.start.name == p.support_name,
               end_is_support = p.end.name == p.support_name;
    // With both limits on the support there is nothing to cut. The end geometry is not built, and
    // the done flag makes sh2mpls skip the trace and go straight to the clean-up.
    if (start_is_support && end_is_support) {
        p.done = true;
        return host::kOk;
    }
    // A single limit that is the support itself cannot bound the plate, so it is refused.
    if (start_is_support || end_is_support) return set_code(ier, kErrLimitIsSupport), host::kFailed;
    return limit_geometry(p, p.end, ier);
}

}  // namespace hulparts::plates

extern "C" {

int sh2mpls(const int* model, const int* pile, const int* stack, const int* keep, int* start_point, int* end_point,
            int* ier) {
    using namespace hulparts::plates;
    *ier = 0;
    *start_point = *end_point = 0;
    Plate p;
    p.model = model;
    p.pile = pile;
    p.stack = stack;
    int r = supports_and_limits(p, ier);
    if (!r && !p.done) r = trace_and_contour(p, ier);
    if (!r) {
        // The points are handed out only after the clean-up has succeeded.
        r = clean_up(p, false, keep, ier);
        if (!r) {
            *start_point = p.start.point;
            *end_point = p.end.point;
            return host::kOk;
        }
    }
    // Reached when any step failed, the normal clean-up included. The clean-up then runs in its
    // failure mode and gives the return value, with both points still 0.
    return clean_up(p, true, keep, ier);
}

}  // extern "C"
