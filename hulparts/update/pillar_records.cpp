// The record of a pillar: its name and type, its two locations with their offsets, its section,
// the supports of its two ends and its doublers; written into a value pile, or listed group by
// group in the record lists of the part-data exchange.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/kernel/vectors.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/representation.h"
#include "host/objects/routines.h"
#include "host/ship/pillar_services.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/neighbours/free_parts.h"
#include "hulparts/ship_errors.h"
#include "hulparts/update/pillar_record.h"
#include "hulparts/value_pile.h"

namespace hulparts::pillar {

// Collects what is known of a pillar into groups of field values and delivers them in one of two
// ways. sh2xrup2 appends the groups to a value pile and counts them; sh2xrupi pushes the groups a
// selector allows onto up to six lists of the caller. Both find the pillar from the given part
// with gj7vpil, build PillarValue vectors from 48-byte slots, and take supports and doublers from
// gj7rpiex. Control stops at the first failing host call, and groups already delivered stay where
// they are.
Slot text_slot(std::string_view text) {
    Slot s;
    s.fill(' ');
    std::copy_n(text.begin(), std::min(text.size(), s.size()), s.begin());
    return s;
}

// The double goes through an Entry so that its bytes are laid out as the entry stores them: bytes
// 4 to 11 there, behind the 4-byte field number, become bytes 0 to 7 of the slot. The other 40
// bytes take rest, which is 0 for the pile and a blank for the listing.
Slot real_slot(double value, unsigned char rest) {
    Entry e;
    e.set_real(value);
    Slot s;
    s.fill(rest);
    std::copy_n(e.bytes.begin() + 4, 8, s.begin());
    return s;
}

// Length 20 gives the first 16 characters, length 5 gives 5 characters and 11 blanks, and length
// -1 gives 16 blanks. No terminator is looked for, so identifier must hold at least the smaller of
// length and 16 characters.
std::string cut16(const char* identifier, int length) {
    const std::size_t n = static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(kNameLen)));
    std::string s(identifier, n);
    s.resize(kNameLen, ' ');
    return s;
}

// The name is blanked before anything is read, so after a failed read it is still 16 blanks and
// never a leftover of an earlier call.
int name16(const int* model, int object, std::string* name, int* ier) {
    name->assign(kNameLen, ' ');
    if (object == 0) return host::kOk;
    char identifier[72];
    int length = 0;
    if (j70ride(model, &object, identifier, &length, ier, sizeof identifier)) return host::kFailed;
    *name = cut16(identifier, length);
    return host::kOk;
}

// The class of the connection has to be read first because the attribute reader asks for it. The
// offset is written only once both calls have succeeded, so a failure leaves it at 0.
int connection_offset(const int* model, int connection, const int* pillar, const char* pillar_cls, double* offset,
                      int* ier) {
    *offset = 0;
    if (connection == 0) return host::kOk;
    host::Name8 cls, type;
    unsigned char value[8] = {};
    if (gj0erx(model, &connection, cls.data(), type.data(), ier, 8, 8) ||
        sh2rcnxa(model, &connection, cls.data(), pillar, pillar_cls, "F2LOPOOF", value, ier, 8, 8, 8))
        return host::kFailed;
    // The attribute arrives as 8 plain bytes; copying them into the double avoids reading a char
    // buffer through a double pointer, which the language does not allow.
    std::memcpy(offset, value, sizeof *offset);
    return host::kOk;
}

// The reader reports in type what kind of value it found, and only type 1 keeps the number. A
// caller therefore cannot tell a stored 0 from a value of another kind; a failed read is told
// apart by the return value.
int record_real(const int* pile, const int* stack, int key, int field, int index, double* value, int* ier) {
    *value = 0;
    const int entry = 1;
    int type = 0, length = 0, integer = 0;
    char text[48];
    if (j70xrea(pile, stack, &entry, &key, &index, &field, &type, text, &length, value, &integer, ier, sizeof text))
        return host::kFailed;
    if (type != 1) *value = 0;
    return host::kOk;
}

}  // namespace hulparts::pillar

namespace {

using hulparts::pillar::cut16;
using hulparts::pillar::name16;
using hulparts::pillar::real_slot;
using hulparts::pillar::Slot;
using hulparts::pillar::text_slot;

constexpr int kNoPillarRecords = 4;
// The same keys go into the pile and into L2, and the selector of sh2xrupi is compared with them,
// so a changed number changes all three. The doubler keys 25 and 51 follow no step, which is why
// they are picked by a test on the doubler's index.
constexpr int kPillarGroupPart = 34, kPillarGroupLocation = 40, kPillarGroupSection = 21, kPillarGroupStart = 15, kPillarGroupEnd = 16,
              kPillarGroupDoubler1 = 25, kPillarGroupDoubler2 = 51;
constexpr int kPillarFieldName = 1, kPillarFieldType = 171, kPillarFieldPlane = 11, kPillarFieldOffset = 228, kPillarFieldLocation = 235,
              kPillarFieldSectionName = 31, kPillarFieldIndex = 234, kPillarFieldCatalog = 231, kPillarFieldStart = 134, kPillarFieldEnd = 135,
              kPillarFieldThickness = 27;
// Serves twice: as the one request besides 0 that sh2xrupi accepts, and as the word pushed onto L1
// for each listed group.
constexpr int kListedPillar = 300;

// One value on its way to the pile or the lists. A field may occur more than once in a vector, as
// 11, 228 and 235 do in the location group, so the order of the vector carries meaning and must
// not be sorted.
struct PillarValue {
    int field;
    Slot slot;
};

// The section texts of a part in the pile writer's fields: catalog, index, name.
int pillar_section_values(const int* model, int part, std::vector<PillarValue>& out, int* ier) {
    int section = 0;
    char first[44], second[16];
    if (gj0rrr(model, &part, "SECTION ", &section, ier, 8) ||
        gwrsxi(model, &section, first, second, ier, sizeof first, sizeof second))
        return host::kFailed;
    // The first text is cut by position: characters 0 to 7 are the catalog and 28 to 43 the index,
    // which ends exactly at the buffer's 44. Explicit lengths are given because a bare char
    // pointer would be read up to a terminator.
    out.push_back({kPillarFieldCatalog, text_slot({first, 8})});
    out.push_back({kPillarFieldIndex, text_slot({first + 28, 16})});
    std::string name(second, sizeof second);
    name.resize(24, ' ');
    out.push_back({kPillarFieldSectionName, text_slot(name)});
    return host::kOk;
}

// Appends a group under a key with its values to a pile; the count goes up with the group.
int add_pillar_group(int* pile, int* stack, int key, const std::vector<PillarValue>& values, int* count, int* ier) {
    const int word = 1, entry = 1, index = 1;
    if (j70xaju(pile, stack, &word, &key, ier)) return host::kFailed;
    // Counted as soon as the group exists, before its values, so a value that fails afterwards
    // leaves the group counted.
    ++*count;
    // Values are handed over in vector order with entry and index at 1 each time, also for a field
    // that comes twice.
    for (const PillarValue& v : values)
        if (j70xajc(pile, stack, &entry, &key, &index, &v.field, v.slot.data(), ier)) return host::kFailed;
    return host::kOk;
}

// The connections of a part in a role, from the host's four lists, which go with it.
struct PillarConnections {
    int connections = 0, classes = 0, elements = 0, fourth = 0;
    PillarConnections() = default;
    // Copying is barred because two objects with the same handles would both release them.
    PillarConnections(const PillarConnections&) = delete;
    PillarConnections& operator=(const PillarConnections&) = delete;
    ~PillarConnections() {
        // A release that fails leaves nothing behind either.
        int scratch = 0;
        // Errors of the release go to scratch, so the caller's ier keeps the code that led to the
        // exit. The last two lists hold handles of further stacks and need the release that goes
        // one level deeper.
        for (int* s : {&connections, &classes})
            if (j70xijx(s, &scratch)) hulparts::free_stack(s);
        for (int* s : {&elements, &fourth})
            if (finppl(s, &scratch)) hulparts::free_stack_of_stacks(s);
    }
    // Call it once per object: the handles are passed for writing as they stand, and nothing held
    // from an earlier read is released first.
    int read(const int* model, const int* part, const char* cls, const char* type, const char* role, int* ier) {
        const int word = 1, one = 1;
        return gj7rcxms(model, part, cls, &word, &one, type, role, &connections, &classes, &elements, &fourth, ier, 8,
                        8, 8);
    }
};

// The name and offset of the placing location of a pillar: its one "F2CXLOCP" connection as
// "MASTER", blank and 0 when it has none.
int pillar_placing_location(const int* model, const int* pillar, const char* pillar_cls, std::string* name, double* offset,
                     int* ier) {
    // The defaults are set before the search, so a pillar without a placing connection returns
    // with a blank name, offset 0 and success.
    name->assign(hulparts::pillar::kNameLen, ' ');
    *offset = 0;
    PillarConnections found;
    if (found.read(model, pillar, pillar_cls, "F2CXLOCP", "MASTER  ", ier)) return host::kFailed;
    std::vector<int> connections, per_connection;
    if (hulparts::read_words(found.connections, connections, ier) ||
        hulparts::read_words(found.elements, per_connection, ier))
        return host::kFailed;
    // No connection is a normal case; from here on exactly one connection with exactly one element
    // is demanded.
    if (connections.empty()) return host::kOk;
    std::vector<int> elements;
    // The elements list holds one stack handle per connection. With two connections its size is 2,
    // no host call has failed and ier is still 0, so code 4 is set here; a failed read_words keeps
    // its own code when it set one.
    if (per_connection.size() != 1 || hulparts::read_words(per_connection.front(), elements, ier)) {
        if (*ier == 0) *ier = kNoPillarRecords;
        return host::kFailed;
    }
    if (elements.size() != 1) return host::fail(ier, kNoPillarRecords);
    char identifier[72];
    if (name16(model, elements.front(), name, ier) ||
        sh2stid(model, name->data(), identifier, ier, name->size(), sizeof identifier) ||
        hulparts::pillar::connection_offset(model, connections.front(), pillar, pillar_cls, offset, ier))
        return host::kFailed;
    return host::kOk;
}

// The record lists of the part-data exchange, L0 to L5; a handle of 0 is a list not wanted.
struct PillarLists {
    // Index i stands for Li, and the handles belong to the caller: nothing here frees a list
    // itself, only stacks that could not be handed over.
    std::array<int, 6> l;
    bool wanted(int i) const { return l[static_cast<std::size_t>(i)] != 0; }
    // L4 and L5 get a new empty stack each; L0 and L1 their words.
    int push(int i, int* ier) const {
        if (!wanted(i)) return host::kOk;
        const int h = l[static_cast<std::size_t>(i)];
        if (i == 0) return hulparts::push_word(h, 0, ier);
        if (i == 1) return hulparts::push_word(h, kListedPillar, ier);
        int fresh = 0;
        if (hulparts::new_stack(4, &fresh, ier)) return host::kFailed;
        // Until its handle is in the list the new stack has no other owner, so a failed push has
        // to free it; after a good push it is reached through the list.
        if (hulparts::push_word(h, fresh, ier)) {
            hulparts::free_stack(&fresh);
            return host::kFailed;
        }
        return host::kOk;
    }
    // The key into L2 and a new stack of the values into L3.
    int push_values(int key, const std::vector<PillarValue>& values, int* ier) const {
        // L2 must be wanted, which both callers test first. L3 is optional: without it the key
        // alone is recorded. With it, each key pushed here is followed by one stack, so the two
        // lists stay in step.
        if (hulparts::push_word(l[2], key, ier)) return host::kFailed;
        if (!wanted(3)) return host::kOk;
        // Holds the new stack while it is being filled, so that an early return does not lose it.
        hulparts::OwnedStack made;
        if (hulparts::new_stack(hulparts::kEntryLen, &made.handle, ier)) return host::kFailed;
        for (const PillarValue& v : values) {
            hulparts::Entry e;
            // The field number takes the first 4 bytes of the entry and the 48-byte slot follows
            // directly behind it.
            e.set_field(v.field);
            std::copy(v.slot.begin(), v.slot.end(), e.bytes.begin() + 4);
            if (hulparts::push_entry(made.handle, e, ier)) return host::kFailed;
        }
        if (hulparts::push_word(l[3], made.handle, ier)) return host::kFailed;
        // The list now refers to the stack; clearing the handle keeps made from releasing it at
        // the end of the scope.
        made.handle = 0;
        return host::kOk;
    }
    // A group of the part itself, its location or section: L4, L5, L0, L1, then its values.
    int own_group(int key, const std::vector<PillarValue>& values, int* ier) const {
        // Without L2 these four lists still get their words, so a caller can ask for the groups
        // without their keys and values. An end group, in contrast, is dropped whole when L2 is
        // missing.
        for (int i : {4, 5, 0, 1})
            if (push(i, ier)) return host::kFailed;
        return wanted(2) ? push_values(key, values, ier) : host::kOk;
    }
    // A group of an end: only with L2, and then L2, L3, L1, L0, L4, L5.
    int end_group(int key, const std::vector<PillarValue>& values, int* ier) const {
        if (!wanted(2)) return host::kOk;
        if (push_values(key, values, ier)) return host::kFailed;
        for (int i : {1, 0, 4, 5})
            if (push(i, ier)) return host::kFailed;
        return host::kOk;
    }
};

// A text attribute of a design object whose group has the attribute's name, when it holds one.
int pillar_design_text(const int* model, int design, const char* attribute, std::size_t width, std::vector<PillarValue>& out,
                int field, int* ier) {
    int count = 0;
    if (gj0ati(model, &design, attribute, &count, ier, 8)) return host::kFailed;
    // A count other than 1 adds no value at all, not a blank one, so the number of values in a
    // section group can differ from part to part.
    if (count != 1) return host::kOk;
    std::string text(width, ' ');
    if (gj0erd(model, &design, attribute, attribute, text.data(), ier, 8, 8, width)) return host::kFailed;
    out.push_back({field, text_slot(text)});
    return host::kOk;
}

// The listing's section fields of a part, from its section's design object.
int pillar_design_values(const int* model, int part, std::vector<PillarValue>& out, int* ier) {
    int section = 0, design = 0;
    if (gj0rrr(model, &part, "SECTION ", &section, ier, 8) || gj0rrp(model, &section, "DESIGN  ", &design, ier, 8))
        return host::kFailed;
    // A section without a design object still yields all three fields, each blank. With a design
    // object the name is there in any case, while index and catalog may be left out.
    if (design == 0) {
        for (int field : {kPillarFieldSectionName, kPillarFieldIndex, kPillarFieldCatalog}) out.push_back({field, text_slot({})});
        return host::kOk;
    }
    char name[48], type[8];
    int exists = 0;
    const int first = 1;
    if (gj0ari(model, &design, "F8DESIGN", "F8DES   ", &first, "F8DES   ", name, &exists, type, ier, 8, 8, 8,
               sizeof type))
        return host::kFailed;
    out.push_back({kPillarFieldSectionName, exists ? text_slot({name, sizeof name}) : text_slot({})});
    if (pillar_design_text(model, design, "INDEX   ", 40, out, kPillarFieldIndex, ier) ||
        pillar_design_text(model, design, "CATALOG ", 8, out, kPillarFieldCatalog, ier))
        return host::kFailed;
    return host::kOk;
}

// The type text of a part as the listing gives it: its part type handed to the host's link reader.
int pillar_linked_type(const int* model, int part, Slot* slot, int* ier) {
    host::Name8 type;
    if (gj7rptyp(model, &part, type.data(), ier, 8)) return host::kFailed;
    char text[48];
    // The buffer is input and output at once: it goes in holding the part type and the link
    // reader's text is taken from the same 48 characters.
    host::CharOut(text, sizeof text).assign(type.text());
    if (gwrlnk(model, &part, text, ier, sizeof text)) return host::kFailed;
    *slot = text_slot({text, sizeof text});
    return host::kOk;
}

}  // namespace

extern "C" {

// Groups are appended in the order 34, 40, 15, 16, 21, then 25 and 51 for the doublers present. A
// pillar without doublers thus ends with a count of 5, one with both with 7. Pile and stack stay
// with the caller, also after a failure, when they may hold part of the groups.
int sh2xrup2(const int* model, const int* part, int* pile, int* stack, int* count, int* ier) {
    *count = 0;
    *ier = 0;
    host::Fixed<16> cls16;
    host::Name8 type_name, pillar_cls;
    int pillar = 0;
    if (gj0erx(model, part, cls16.data(), type_name.data(), ier, cls16.size(), 8)) return host::kFailed;
    // The class is read into 16 characters, but the calls that follow take 8, so only the first
    // half is passed on.
    const host::Name8 cls(cls16.raw().substr(0, 8));
    if (gj7vpil(model, part, cls.data(), &pillar, pillar_cls.data(), ier, 8, 8)) return host::kFailed;
    // From here on the pillar that was found is described, which need not be the part passed in.
    if (pillar == 0) return host::fail(ier, kNoPillarRecords);

    std::string name;
    host::Name8 type;
    if (name16(model, pillar, &name, ier) || gj7rptyp(model, &pillar, type.data(), ier, 8)) return host::kFailed;
    if (add_pillar_group(pile, stack, kPillarGroupPart, {{kPillarFieldName, text_slot(name)}, {kPillarFieldType, text_slot(type.raw())}},
                  count, ier))
        return host::kFailed;

    // The reference location; its reader's element is the reference itself, not a temporary.
    char reference[16], identifier[72];
    int connection = 0, element = 0;
    double reference_offset = 0;
    if (j70xrp6(model, &pillar, reference, &connection, &element, ier, sizeof reference) ||
        sh2stid(model, reference, identifier, ier, sizeof reference, sizeof identifier) ||
        hulparts::pillar::connection_offset(model, connection, &pillar, pillar_cls.data(), &reference_offset, ier))
        return host::kFailed;
    std::string placing;
    double placing_offset = 0;
    if (pillar_placing_location(model, &pillar, pillar_cls.data(), &placing, &placing_offset, ier)) return host::kFailed;
    // Value 1 is the reference location's and value 2 the placing one's, as the listing gives
    // them and the connection rebuild reads them.
    if (add_pillar_group(pile, stack, kPillarGroupLocation,
                  {{kPillarFieldPlane, text_slot({reference, sizeof reference})},
                   {kPillarFieldOffset, real_slot(reference_offset, 0)},
                   {kPillarFieldLocation, text_slot("F2CXLOCR")},
                   {kPillarFieldPlane, text_slot(placing)},
                   {kPillarFieldOffset, real_slot(placing_offset, 0)},
                   {kPillarFieldLocation, text_slot("F2CXLOCP")}},
                  count, ier))
        return host::kFailed;

    int doubler[2] = {}, support[2] = {};
    host::Name8 doubler_cls[2];
    if (hulparts::neighbours::gj7rpiex(model, &pillar, pillar_cls.data(), &doubler[0], doubler_cls[0].data(),
                                       &doubler[1], doubler_cls[1].data(), &support[0], &support[1], ier, 8, 8, 8))
        return host::kFailed;
    std::string start, end;
    // A missing support has handle 0, for which name16 gives blanks, so both end groups are
    // written in any case.
    if (name16(model, support[0], &start, ier) || name16(model, support[1], &end, ier) ||
        add_pillar_group(pile, stack, kPillarGroupStart, {{kPillarFieldStart, text_slot(start)}}, count, ier) ||
        add_pillar_group(pile, stack, kPillarGroupEnd, {{kPillarFieldEnd, text_slot(end)}}, count, ier))
        return host::kFailed;

    std::vector<PillarValue> section;
    if (pillar_section_values(model, pillar, section, ier) || add_pillar_group(pile, stack, kPillarGroupSection, section, count, ier))
        return host::kFailed;

    for (int k = 0; k < 2; ++k) {
        // An absent doubler gets no group, and the other keeps its own key: with only the second
        // present, 51 is written and 25 is not.
        if (doubler[k] == 0) continue;
        host::Name8 doubler_type;
        double thickness = 0;
        int orientation = 0;
        std::vector<PillarValue> values;
        if (gj7rptyp(model, &doubler[k], doubler_type.data(), ier, 8)) return host::kFailed;
        std::vector<PillarValue> doubler_section;
        if (pillar_section_values(model, doubler[k], doubler_section, ier) ||
            f2rthk(model, &doubler[k], doubler_cls[k].data(), &thickness, &orientation, ier, 8))
            return host::kFailed;
        values.push_back({kPillarFieldThickness, real_slot(thickness, 0)});
        values.push_back({kPillarFieldType, text_slot(doubler_type.raw())});
        values.insert(values.end(), doubler_section.begin(), doubler_section.end());
        if (add_pillar_group(pile, stack, k == 0 ? kPillarGroupDoubler1 : kPillarGroupDoubler2, values, count, ier))
            return host::kFailed;
    }
    return host::kOk;
}

// The own groups 34, 40 and 21 come first, then 15, 16, 25 and 51, each subject to the selector,
// where 0 selects all. A list handle of 0 is skipped.
int sh2xrupi(const int* model, const int* part, const int* request, const int* selector, const int* l0,
             const int* l1, const int* l2, const int* l3, const int* l4, const int* l5, int* output, int* ier) {
    *ier = 0;
    *output = 0;
    // An unsupported request returns kOk with the code in ier, so a caller has to look at ier as
    // well as at the return value.
    if (*request != 0 && *request != kListedPillar) {
        *ier = hulparts::kErrNotFound;
        const int three = 3, zero = 0, none[3] = {};
        guepar(ier, &three, none, &zero, nullptr, &zero, nullptr, nullptr, 0);
        return host::kOk;
    }
    auto fail = [&] { return hulparts::failed(ier, "SH2XRUPI"); };
    host::Name8 cls, type_name, pillar_cls;
    int pillar = 0;
    if (gj0erx(model, part, cls.data(), type_name.data(), ier, 8, 8) ||
        gj7vpil(model, part, cls.data(), &pillar, pillar_cls.data(), ier, 8, 8))
        return fail();
    // The reverse of the case above: no pillar gives kFailed with ier at 0, which tells it apart
    // from a host error.
    if (pillar == 0) {
        *ier = 0;
        return host::kFailed;
    }
    std::string name;
    host::Name8 type;
    if (name16(model, pillar, &name, ier) || gj7rptyp(model, &pillar, type.data(), ier, 8)) return fail();

    const PillarLists lists{{*l0, *l1, *l2, *l3, *l4, *l5}};
    auto selected = [&](int key) { return *selector == 0 || *selector == key; };

    if (selected(kPillarGroupPart)) {
        Slot linked;
        if (pillar_linked_type(model, pillar, &linked, ier) ||
            lists.own_group(kPillarGroupPart, {{kPillarFieldName, text_slot(name)}, {kPillarFieldType, linked}}, ier))
            return fail();
    }
    if (selected(kPillarGroupLocation)) {
        char reference[48], placing[48];
        int reference_connection = 0, reference_element = 0, placing_connection = 0, temporary = 0;
        double reference_offset = 0, placing_offset = 0;
        if (j70xrp6(model, &pillar, reference, &reference_connection, &reference_element, ier, sizeof reference) ||
            hulparts::pillar::connection_offset(model, reference_connection, &pillar, pillar_cls.data(),
                                                &reference_offset, ier) ||
            j70xrp8(model, &pillar, placing, &placing_connection, &temporary, ier, sizeof placing))
            return fail();
        // Only the name in placing is used further on, so the temporary element can be erased at
        // once.
        if (temporary) {
            const int made = temporary;
            temporary = 0;
            if (gieras(model, &made, ier)) return fail();
        }
        double a[3], b[3], normal[3];
        host::Fixed<4> family;
        if (j70xpdd(placing, family.data(), a, b, ier, sizeof placing, family.size())) return fail();
        gumvec(a, b, normal);
        {
            // A placing offset that cannot be read is listed as 0.
            host::SilentErrors quiet;
            // This tolerance holds for the placing offset alone; an unreadable reference offset
            // has already ended the listing above. Clearing ier keeps the forgiven error from
            // reaching the caller.
            if (hulparts::pillar::connection_offset(model, placing_connection, &pillar, pillar_cls.data(),
                                                    &placing_offset, ier)) {
                *ier = 0;
                placing_offset = 0;
                gj0rjo();
            }
        }
        if (lists.own_group(kPillarGroupLocation,
                            {{kPillarFieldPlane, text_slot({reference, sizeof reference})},
                             {kPillarFieldLocation, text_slot("F2CXLOCR")},
                             {kPillarFieldOffset, real_slot(reference_offset, ' ')},
                             {kPillarFieldPlane, text_slot({placing, sizeof placing})},
                             {kPillarFieldLocation, text_slot("F2CXLOCP")},
                             {kPillarFieldOffset, real_slot(placing_offset, ' ')}},
                            ier))
            return fail();
    }
    if (selected(kPillarGroupSection)) {
        std::vector<PillarValue> section;
        if (pillar_design_values(model, pillar, section, ier) || lists.own_group(kPillarGroupSection, section, ier)) return fail();
    }

    // End groups are delivered only through L2, so without it supports and doublers are not even
    // read. With selector 25, for example, the function goes on from here although no own group
    // was listed.
    const bool ends = lists.wanted(2) && (selected(kPillarGroupStart) || selected(kPillarGroupEnd) ||
                                          selected(kPillarGroupDoubler1) || selected(kPillarGroupDoubler2));
    if (!ends) return host::kOk;
    int doubler[2] = {}, support[2] = {};
    host::Name8 doubler_cls[2];
    if (hulparts::neighbours::gj7rpiex(model, &pillar, pillar_cls.data(), &doubler[0], doubler_cls[0].data(),
                                       &doubler[1], doubler_cls[1].data(), &support[0], &support[1], ier, 8, 8, 8))
        return fail();
    std::string support_name[2];
    // Both supports are read whichever end group is selected, so an unreadable support also fails
    // a request for a doubler alone.
    for (int k = 0; k < 2; ++k) {
        char identifier[72];
        if (name16(model, support[k], &support_name[k], ier) ||
            sh2stid(model, support_name[k].data(), identifier, ier, support_name[k].size(), sizeof identifier))
            return fail();
    }
    if (selected(kPillarGroupStart) && lists.end_group(kPillarGroupStart, {{kPillarFieldStart, text_slot(support_name[0])}}, ier))
        return fail();
    if (selected(kPillarGroupEnd) && lists.end_group(kPillarGroupEnd, {{kPillarFieldEnd, text_slot(support_name[1])}}, ier))
        return fail();
    for (int k = 0; k < 2; ++k) {
        const int key = k == 0 ? kPillarGroupDoubler1 : kPillarGroupDoubler2;
        if (doubler[k] == 0 || !selected(key)) continue;
        double thickness = 0;
        int orientation = 0;
        std::vector<PillarValue> values;
        Slot linked;
        if (f2rthk(model, &doubler[k], doubler_cls[k].data(), &thickness, &orientation, ier, 8) ||
            pillar_design_values(model, doubler[k], values, ier) || pillar_linked_type(model, doubler[k], &linked, ier))
            return fail();
        // Thickness and type follow the section fields here, whereas the pile has them in front;
        // reals are filled up with blanks instead of zero bytes.
        values.push_back({kPillarFieldThickness, real_slot(thickness, ' ')});
        values.push_back({kPillarFieldType, linked});
        if (lists.end_group(key, values, ier)) return fail();
    }
    return host::kOk;
}

}  // extern "C"
