// The present definition of a face part and of a compound web: the plate read by the plate reader
// and the member by the member reader, completed with what belongs to the face or the compound as
// a whole (its production mode, the edge fields of its limit groups, the compound's own group).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/objects/relation_reads.h"
#include "host/objects/representation.h"
#include "host/objects/routines.h"
#include "host/ship/member_services.h"
#include "host/ship/plate_services.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"
#include "hulparts/update/record_groups.h"
#include "hulparts/value_pile.h"

namespace {

// The one positive mode both readers accept. Zero and negative modes also pass the check, while
// any other positive mode ends the call with kErrNotFound.
constexpr int kCollectedFaceReaders = 300;
constexpr int kProfileLabel = 298, kFlameBurntFaceLabel = 299;
constexpr int kPartGroup = 34, kLimitGroup = 1, kCompoundGroup = 52;
// The relations from a member to its design object and from that to its catalogue object.
constexpr char kFaceDesignRelation[] = "F8HASDES";
constexpr char kFaceCatalogueRelation[] = "F8HASCAT";

// The value slot of a blank-padded text, or of a label's text.
struct FaceSlot {
    unsigned char bytes[hulparts::kValueLen];
    FaceSlot() { std::memset(bytes, ' ', sizeof bytes); }
    explicit FaceSlot(std::string_view text) { host::copy_out(text, reinterpret_cast<char*>(bytes), sizeof bytes); }
};

int label_slot(int number, FaceSlot* slot, int* ier) {
    // The slot is filled from the first kValueLen characters of this buffer whatever length comes
    // back, so kValueLen may not exceed 80.
    char text[80];
    int length = 0;
    if (j70xlt(&number, text, &length, ier, sizeof text)) return host::kFailed;
    *slot = FaceSlot({text, hulparts::kValueLen});
    return host::kOk;
}

// The number of groups of a key in the record lists (0 when they are not wanted).
int groups_of(const int* keys, const int* values, int key, int* n, int* ier) {
    *n = 0;
    // A zero handle in either list means the caller did not ask for these records. The answer is
    // then zero groups with success, which lets the callers skip their additions without testing
    // the handles themselves.
    if (*keys == 0 || *values == 0) return host::kOk;
    return j70xnud(keys, values, &key, n, ier);
}

// A field added to the entry-th group of a key.
int add_field(const int* keys, const int* values, int entry, int key, int field, const void* slot, int* ier) {
    const int one = 1;
    return j70xajc(keys, values, &entry, &key, &one, &field, slot, ier);
}

// The production mode added to a group of the part's own key.
int production_mode(const int* keys, const int* values, int entry, int label, int* ier) {
    int n = 0;
    if (groups_of(keys, values, kPartGroup, &n, ier)) return host::kFailed;
    if (n == 0) return host::kOk;
    FaceSlot slot;
    // The label is fetched first and the field added only if that worked. The || reduces the
    // result to 0 or 1, so callers can test for failure but must take the error itself from ier.
    return label_slot(label, &slot, ier) || add_field(keys, values, entry < 0 ? n : entry, kPartGroup, 196,
                                                      slot.bytes, ier);
}

// Reads the value of a field of a group: its type, text, real and integer.
struct Read {
    int type = 0, integer = 0;
    double real = 0;
    char text[hulparts::kValueLen];
};
int read_field(const int* keys, const int* values, int entry, int key, int field, Read* r, int* ier) {
    const int one = 1;
    int length = 0;
    // Blanked beforehand so that a short or absent text leaves blanks behind it; the buffer is not
    // to be treated as zero-terminated.
    std::memset(r->text, ' ', sizeof r->text);
    return j70xrea(keys, values, &entry, &key, &one, &field, &r->type, r->text, &length, &r->real, &r->integer, ier,
                   sizeof r->text);
}

// Each limit group gets the field its order number names; a face's end groups also the length of
// what limits them.
int edge_fields(const int* model, const int* keys, const int* values, bool lengths, int* ier) {
    // Works on the limit groups already in the lists, so the plate reader must have run before.
    // With no groups, or lists that are not wanted, the loop does not run and the result is
    // success.
    int n = 0;
    if (groups_of(keys, values, kLimitGroup, &n, ier)) return host::kFailed;
    for (int i = 1; i <= n; ++i) {
        Read order;
        if (read_field(keys, values, i, kLimitGroup, 230, &order, ier)) return host::kFailed;
        // Indexed by the order number: 1 gives field 134, 2 gives 132, 3 gives 135 and 4 gives
        // 133. Index 0 is only a filler, since the range test below rejects it.
        static constexpr int kNamed[] = {0, 134, 132, 135, 133};
        // A group whose order number lies outside 1 to 4 is left as it is, without an error; the
        // test also keeps the table index in range.
        if (order.integer < 1 || order.integer > 4) continue;
        const FaceSlot blank;
        if (add_field(keys, values, i, kLimitGroup, kNamed[order.integer], blank.bytes, ier)) return host::kFailed;
        // Only order numbers 1 and 3 are ends. With lengths set, order 3 receives field 135 and
        // then field 47, while order 2 receives field 132 alone.
        if (!lengths || (order.integer != 1 && order.integer != 3)) continue;
        Read name;
        if (read_field(keys, values, i, kLimitGroup, 82, &name, ier)) return host::kFailed;
        int kind = 0, limit = 0;
        // Field 82 holds the limit's name, of which 16 characters are used to find the object.
        // When limit stays 0 the length stays 0 too, and field 47 is still written below.
        if (j70rad0(model, name.text, &kind, &limit, ier, 16)) return host::kFailed;
        double length = 0;
        if (limit) {
            host::Name8 cls, type;
            int count = 0;
            if (gj0erx(model, &limit, cls.data(), type.data(), ier, 8, 8) ||
                gj0ati(model, &limit, "J7FGHEI ", &count, ier, 8))
                return host::kFailed;
            // The value is read only if the limit carries at least one J7FGHEI attribute;
            // otherwise the length remains 0.
            if (count > 0) {
                int exists = 0;
                char value_type[8];
                const int first = 1;
                if (gj0ari(model, &limit, cls.data(), "J7FGHEI ", &first, "J7FGHEI ", &length, &exists, value_type,
                           ier, 8, 8, 8, sizeof value_type))
                    return host::kFailed;
                // Discards whatever the read may have left in length when no value exists.
                if (!exists) length = 0;
            }
        }
        unsigned char slot[hulparts::kValueLen];
        // The length takes the first eight bytes as a big-endian double and the rest of the slot
        // stays blank, so kValueLen must be at least 8.
        std::memset(slot, ' ', sizeof slot);
        host::store_be_f64(slot, length);
        if (add_field(keys, values, i, kLimitGroup, 47, slot, ier)) return host::kFailed;
    }
    return host::kOk;
}

// The mode check and the end of both readers: the pending error reported, failing when it stands.
int ended(int* ier, const char* name) { return hulparts::report(ier, name); }

int failed_face(int* ier, const char* routine, const char* debug) {
    // The trace is printed before hulparts::failed is called, so it shows the code as it stood at
    // the point of failure.
    if (f2tdbg()) std::printf(">>>   %s sort en erreur :%d\n", debug, *ier);
    return hulparts::failed(ier, routine);
}

}  // namespace

extern "C" {

int sh2xruf(const int* model, const int* element, const int* mode, const int* key, const int* l0, const int* l1,
            const int* l2, const int* l3, const int* l4, const int* l5, int* result, int* ier) {
    *result = 0;
    // The result is cleared before this, so it is 0 even when the journal refuses the entry.
    if (int e = host::journal::enter("SH2XRUF")) return host::fail(ier, e);
    *ier = 0;
    if (*mode > 0 && *mode != kCollectedFaceReaders) {
        if (hulparts::set_code(ier, hulparts::kErrNotFound)) return failed_face(ier, "SH2XRUF ", "sh2xruf");
        return ended(ier, "SH2XRUF ");
    }
    host::Name8 cls, type;
    if (gj0erx(model, element, cls.data(), type.data(), ier, 8, 8)) return failed_face(ier, "SH2XRUF ", "sh2xruf");
    int own = 0;
    // An exact class name decides: F2BPLATE goes to the plate reader, every other class to the
    // member reader. Either one must fill l2 and l3 first, because the production mode and edge
    // fields are added to the groups it leaves there. The reader's own result goes into a local
    // and is not passed on.
    if (cls.text() == "F2BPLATE") {
        if (sh2xruv(model, element, mode, key, l0, l1, l2, l3, l4, l5, &own, ier) ||
            production_mode(l2, l3, 1, kFlameBurntFaceLabel, ier) || edge_fields(model, l2, l3, true, ier))
            return failed_face(ier, "SH2XRUF ", "sh2xruf");
    } else {
        int w1 = 0, w2 = 0;
        if (sh2xrup(model, element, mode, key, l0, l1, l2, l3, l4, l5, &own, &w1, &w2, ier) ||
            production_mode(l2, l3, 1, kProfileLabel, ier))
            return failed_face(ier, "SH2XRUF ", "sh2xruf");
        // Runs only when both record lists are wanted; l4 decides which of the two routines is
        // called, as only one of them takes that list.
        if (*l2 && *l3 && (*l4 ? sh2ctri2(l2, l3, l4, ier) : sh2ctri(l2, l3, ier)))
            return failed_face(ier, "SH2XRUF ", "sh2xruf");
    }
    return ended(ier, "SH2XRUF ");
}

int sh2xruc(const int* model, const int* element, const int* mode, const int* key, const int* l0, const int* l1,
            const int* l2, const int* l3, const int* l4, const int* l5, int* result, int* ier) {
    *result = 0;
    if (int e = host::journal::enter("SH2XRUC")) return host::fail(ier, e);
    *ier = 0;
    auto fail = [&] { return failed_face(ier, "SH2XRUC ", "sh2xruc"); };
    if (*mode > 0 && *mode != kCollectedFaceReaders) {
        if (hulparts::set_code(ier, hulparts::kErrNotFound)) return fail();
        return ended(ier, "SH2XRUC ");
    }
    host::Name8 cls, type;
    int plate = 0, own = 0;
    if (gj0erx(model, element, cls.data(), type.data(), ier, 8, 8) ||
        gj0pto("F2BPLATE", cls.data(), &plate, ier, 8, 8))
        return fail();
    // A plain plate is read as it is and the call ends here: no production mode, edge fields or
    // compound group are added.
    if (plate) {
        if (sh2xruv(model, element, mode, key, l0, l1, l2, l3, l4, l5, &own, ier)) return fail();
        return ended(ier, "SH2XRUC ");
    }
    // The compound, its web plate and its member.
    int compound = 0, web = 0, member = 0;
    host::Name8 compound_cls, web_cls, member_cls;
    // A zero identifier means that part is absent, so its class is not asked for. The blocks below
    // use the same test, and a compound may therefore lack a web or a member.
    if (gj7icw(model, element, &compound, &web, &member, ier) ||
        (compound && gj0erx(model, &compound, compound_cls.data(), type.data(), ier, 8, 8)) ||
        (web && gj0erx(model, &web, web_cls.data(), type.data(), ier, 8, 8)) ||
        (member && gj0erx(model, &member, member_cls.data(), type.data(), ier, 8, 8)))
        return fail();
    if (compound) {
        hulparts::OwnedStack inherited, inherited_classes;
        const int none = 0;
        if (gj0rse1(model, &compound, compound_cls.data(), "BELONGS ", "INHERITS", &none, "", &inherited.handle,
                    &inherited_classes.handle, ier, 8, 8, 8, 0))
            return fail();
    }
    if (web) {
        Read thickness;
        int n = 0;
        // The web is read before the member so that entry 1 is the web's group and the last entry
        // the member's. Lengths are switched off, so its limit groups get their edge field but no
        // field 47.
        if (sh2xruv(model, &web, mode, key, l0, l1, l2, l3, l4, l5, &own, ier) ||
            production_mode(l2, l3, 1, kFlameBurntFaceLabel, ier) || groups_of(l2, l3, kPartGroup, &n, ier) ||
            (n > 0 && read_field(l2, l3, 1, kPartGroup, 27, &thickness, ier)) || edge_fields(model, l2, l3, false, ier))
            return fail();
    }
    int design = 0, catalogue = 0;
    char section[hulparts::kValueLen];
    // Without a member the section stays blank and is written that way to field 31 of the compound
    // group.
    std::memset(section, ' ', sizeof section);
    if (member) {
        int w1 = 0, w2 = 0, exists = 0;
        char value_type[8];
        const int first = 1;
        // The calls form a chain: the member leads to its design object, which leads to the
        // catalogue object and supplies the section text. A failure stops the chain before a later
        // call can use an unset identifier.
        if (sh2xrup(model, &member, mode, key, l0, l1, l2, l3, l4, l5, &own, &w1, &w2, ier) ||
            production_mode(l2, l3, -1, kProfileLabel, ier) ||
            gj0rrr(model, &member, kFaceDesignRelation, &design, ier, 8) ||
            gj0rrp(model, &design, kFaceCatalogueRelation, &catalogue, ier, 8) ||
            gj0ari(model, &design, "F8DES   ", "F8DES   ", &first, "F8DESIGN", section, &exists, value_type, ier, 8, 8,
                   8, sizeof value_type))
            return fail();
        // The compound's stiffening type is its member's section.
        int n = 0;
        if (groups_of(l2, l3, kPartGroup, &n, ier)) return fail();
        // The section goes to the first part group, which is the web's when a web was read, not to
        // the member's own group.
        const int entry = 1, part_key = kPartGroup, field = 171;
        if (n > 0 && j70xmaf(l2, l3, &entry, &part_key, &first, &field, section, ier)) return fail();
    }
    // The compound's own group.
    hulparts::RecordLists lists(l0, l1, l2, l3, l4, l5);
    // Opened after the web and member have been read, so their groups come before this one; the
    // writes at the end of the function go through the same object.
    if (lists.open(kCompoundGroup, ier)) return fail();
    std::string label;
    {
        FaceSlot slot;
        int face_plate = 0;
        if (member_cls.text() == "F2BPLATE") face_plate = 1;
        if (label_slot(face_plate ? kFlameBurntFaceLabel : kProfileLabel, &slot, ier)) return fail();
        // Copied at the full slot width, keeping the padding, because the slot goes out of scope
        // here and the label is written much later.
        label.assign(reinterpret_cast<const char*>(slot.bytes), sizeof slot.bytes);
    }
    char index[16], catalog[16];
    std::memset(index, ' ', sizeof index);
    std::memset(catalog, ' ', sizeof catalog);
    if (catalogue && (gj0erd(model, &catalogue, "INDEX   ", "INDEX   ", index, ier, 8, 8, sizeof index) ||
                      gj0erd(model, &catalogue, "CATALOG ", "CATALOG ", catalog, ier, 8, 8, sizeof catalog)))
        return fail();
    // These zeros are what the compound group receives when the member, design or connection that
    // would supply a value is absent.
    double flange_thickness = 0, flange_width = 0, offset = 0, angle = 0;
    int orientation = 0;
    if ((member && f2rthk(model, &member, member_cls.data(), &flange_thickness, &orientation, ier, 8)) ||
        (design && f8rkwd(model, &design, "GEO     ", "BF      ", &flange_width, ier, 8, 8)))
        return fail();
    if (compound) {
        hulparts::OwnedStack connections;
        std::vector<int> found;
        if (gj7sco(model, &compound, compound_cls.data(), "F2CXLOCS", &connections.handle, ier, 8, 8) ||
            hulparts::read_words(connections.handle, found, ier))
            return fail();
        // Only the first connection found is used, and both offset and angle come from it. An
        // empty list is no error.
        if (!found.empty() &&
            (sh2rcnxa(model, &found.front(), "F2CXLOCS", &compound, compound_cls.data(), "F2LOPOOF", &offset, ier, 8, 8,
                      8) ||
             sh2rcnxa(model, &found.front(), "F2CXLOCS", &compound, compound_cls.data(), "F2LOREAG", &angle, ier, 8, 8,
                      8)))
            return fail();
    }
    if (lists.text(196, label, ier) || lists.text(31, {section, sizeof section}, ier) ||
        lists.text(234, {index, sizeof index}, ier) || lists.text(231, {catalog, sizeof catalog}, ier) ||
        lists.real(94, flange_thickness, ier) || lists.real(95, flange_width, ier))
        return fail();
    // The pair is written two times in the order 185, 186, 185, 186: an offset of 10 and an angle
    // of 90 give 10, 90, 10, 90. Keep both calls inside the loop, or the pairs would no longer
    // alternate.
    for (int twice = 0; twice < 2; ++twice)
        if (lists.real(185, offset, ier) || lists.real(186, angle, ier)) return fail();
    return ended(ier, "SH2XRUC ");
}

}  // extern "C"
