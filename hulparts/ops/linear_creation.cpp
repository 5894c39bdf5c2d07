// Linear parts made from a decoded definition: the section placed, the member laid straight
// between its end points or along a curve, linked to its construction plane and connectors, and
// its name written back into the definition.
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/callconv.h"
#include "host/dialogue/interface_values.h"
#include "host/drafting/services.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/extract/piping_tables.h"
#include "host/kernel/curve_ends.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/skin_kernels.h"
#include "host/lists/lists.h"
#include "host/strings/strings.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/face_services.h"
#include "host/ship/part_refresh.h"
#include "host/ship/pillar_services.h"
#include "host/ship/plate_services.h"
#include "host/ship/record_connections.h"
#include "host/ship/section_services.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/neighbours/structure_geometry.h"
#include "hulparts/ops/definition_values.h"
#include "hulparts/ship_errors.h"
#include "hulparts/value_pile.h"

namespace {
// Named apart: the batches of this module build several files together.
namespace linear {

// Keys choose a group of the definition, fields a value within it. The two belong together: kStart
// is read under kEndKey, kWeldId under kWeldKey, kReplaced under kSectionKey, kPlaneName under
// kPlaneKey, and the part name, both guides and kSweep under kPartKey.
constexpr int kEndKey = 1, kWeldKey = 13, kSectionKey = 21, kPartKey = 34, kPlaneKey = 40;
constexpr int kPartName = 1, kPlaneName = 11, kWeldId = 71, kStart = 134, kReplaced = 243, kFirstGuide = 246,
              kSecondGuide = 247, kSweep = 260;
// Element types of a trace as girtps reports them. trace_form refuses other types with
// kErrMissing.
constexpr int kLine = 2, kCircular = 3, kGeneral = 24;
// A circular member of this part type keeps its trace as it is.
constexpr int kKeptCircle = 21;
// A trace of no kind a member is laid along.
constexpr int kErrMissing = 4;
// Erase failures of a guide element that leave nothing to undo.
constexpr int kGoneAlready[] = {417, 5, 1997};

using hulparts::definition::count_of;
using hulparts::definition::Text;
using hulparts::definition::write_value;

// The text of a field (blank when the field holds none or no text).
int text_of(const int* pile, const int* stack, int key, int entry, int field, Text& text, int* ier) {
    hulparts::definition::Read v;
    if (hulparts::definition::read(pile, stack, key, entry, field, v, ier)) return host::kFailed;
    text = v.text;
    return host::kOk;
}

// Whether any of entries 1 to 4 of a key holds a value in a field.
int any_of_four(const int* pile, const int* stack, int key, int field, bool* any, int* ier) {
    *any = false;
    // All four entries are asked even after a hit, so a read failure in a later entry still fails
    // the call.
    for (int e = 1; e <= 4; ++e) {
        int count = 0;
        if (count_of(pile, stack, key, e, field, &count, ier)) return host::kFailed;
        *any = *any || count > 0;
    }
    return host::kOk;
}

// What one call works with; everything made here is released by release().
struct Linear {
    // These four pointers are the caller's; release() does not touch what they point at.
    const int* model = nullptr;
    const int* pile = nullptr;
    const int* stack = nullptr;
    const int* list1 = nullptr;
    // trace is the definition's element until trace_form puts the converted curve in its place.
    // release() erases start and end, but not the section.
    int trace = 0, start = 0, end = 0, section = 0;
    bool curved = false;
    int converted = 0;  // the trace converted for the member
    int guide1 = 0, guide2 = 0;
    // Set when the definition holds a second guide. The member then counts as curved, its
    // direction is not turned and the connector order stays as found.
    bool second_given = false;
    int code = 0;
    host::Name8 type, catalogue, section_cls, member_cls;
    host::Fixed<16> reference;
    host::Fixed<24> section_name;
    int section_integer = 0, orientation = 0;
    double second_vector[3] = {0, 0, 0}, direction[3] = {0, 0, 0};
    // Holds the same element as guide1 or converted, so one element can sit in two fields;
    // release() compares them before erasing.
    int curve = 0;  // the member's curve, once it is made
    int member = 0;
    int connectors = 0, connector_stack = 0, plane_result = 0, connector_result = 0;
    int first = 0, second = 0;
    double first_at[9] = {}, second_at[9] = {};
    // The key 1 group that marks the start end, counted from 1 among the groups of that key, and
    // the first element made for it; 0 when there is none.
    int start_entry = 0, start_element = 0;
};

int erase(Linear& w, int* element, int* ier) {
    if (*element == 0) return host::kOk;
    // The variable is zeroed before the call, so a later erase through the same variable does
    // nothing, even when this one failed.
    const int e = *element;
    *element = 0;
    return gieras(w.model, &e, ier);
}

// An erase whose failure leaves the work going: the object layer is rolled back, ier cleared.
void erase_tolerated(Linear& w, int* element, int* ier) {
    if (*element != 0 && erase(w, element, ier)) {
        gj0rjo();
        *ier = 0;
    }
}

void release(Linear& w, int* ier) {
    for (int* s : {&w.connectors, &w.connector_stack, &w.plane_result, &w.connector_result}) hulparts::free_stack(s);
    int scratch = 0;
    // Failures here end in scratch: the temporary points must not turn a finished member into an
    // error.
    erase(w, &w.start, &scratch);
    erase(w, &w.end, &scratch);
    // The one erase that reports to the caller's ier. The codes in kGoneAlready are rolled back
    // and cleared; any other stays, and sh2clin fails on it.
    if (w.guide2 != 0 && erase(w, &w.guide2, ier)) {
        bool gone = false;
        for (int code : kGoneAlready) gone = gone || *ier == code;
        if (gone) gj0rjo(), *ier = 0;
    }
    // A converted trace or a first guide the member was not laid along is no one's.
    if (w.converted != w.curve) erase_tolerated(w, &w.converted, &scratch);
    if (w.guide1 != w.curve) erase_tolerated(w, &w.guide1, &scratch);
    // Comes last because the two comparisons above need w.curve, which this call sets to 0.
    erase_tolerated(w, &w.curve, &scratch);
}

// The replaced object, when the definition names one: the one the dialogue points at goes.
int replace_object(Linear& w, int* ier) {
    int count = 0;
    // The field's value is not read; its presence alone decides that the dialogue's object is
    // deleted.
    if (count_of(w.pile, w.stack, kSectionKey, 1, kReplaced, &count, ier)) return host::kFailed;
    if (count == 0) return host::kOk;
    const int seven = 7;
    int values = 0, object = 0;
    host::Name8 cls, second;
    // sh2del wants the object's class beside the object, so gj0erx has to run between the other
    // two.
    if (ibiki4(&seven, "OBJ_PTR ", &values, &object, ier, 8) ||
        gj0erx(w.model, &object, cls.data(), second.data(), ier, cls.size(), second.size()) ||
        sh2del(w.model, &object, cls.data(), ier, cls.size()))
        return host::kFailed;
    return host::kOk;
}

// The trace's kind, and for a curve the converted curve the member is laid along.
int trace_form(Linear& w, int* ier) {
    // Without a trace curved stays false, and the member is laid between the start and end points
    // unless a second guide is given.
    if (w.trace == 0) return host::kOk;
    int type = 0, form = 0;
    if (girtps(w.model, &w.trace, &type, &form, ier)) return host::kFailed;
    int line = 0;
    if (type == kLine) {
        w.curved = false;
    } else if (type == kCircular) {
        w.curved = true;
        if (gictem(w.model, ier) || j70xctl(w.model, &w.trace, &line, ier)) return host::kFailed;
        // A line from j70xctl means the curve can be treated as straight. The line serves only as
        // that answer: it is erased and the member is laid between its end points.
        if (line != 0) {
            if (erase(w, &line, ier)) return host::kFailed;
            w.curved = false;
        }
    } else if (type == kGeneral) {
        w.curved = true;
        int single = 0;
        if (j70xctc(w.model, &w.trace, &single, ier)) return host::kFailed;
        // A general curve that yields no single curve cannot carry a member and is refused.
        if (single == 0) return hulparts::set_code(ier, kErrMissing), host::kFailed;
        if (gictem(w.model, ier) || j70xctl(w.model, &single, &line, ier)) {
            // The cleanup reports to scratch so that ier keeps the failure of the conversion.
            int scratch = 0;
            erase(w, &single, &scratch);
            return host::kFailed;
        }
        if (line != 0) {
            if (erase(w, &line, ier)) return host::kFailed;
            w.curved = false;
        }
        if (erase(w, &single, ier)) return host::kFailed;
    } else {
        return hulparts::set_code(ier, kErrMissing), host::kFailed;
    }
    // Lines, curves found straight and the kept circle go no further, and converted stays 0.
    if (!w.curved || (type == kCircular && w.code == kKeptCircle)) return host::kOk;
    // A circle is converted from itself and goes; a general curve from a copy, and stays.
    int copy = 0;
    if (type == kGeneral && gsctmp(w.model, &w.trace, &copy, ier)) return host::kFailed;
    int derived = 0;
    const int option = 2;
    // The conversion has two steps, from the circle or copy to derived and from derived to
    // converted. Whatever was made before a failing step is erased on the way out.
    if (hulparts::geometry::sh2rlcv(w.model, type == kGeneral ? &copy : &w.trace, &derived, ier)) {
        int scratch = 0;
        erase(w, &copy, &scratch);
        return host::kFailed;
    }
    if (gscsc1(w.model, &derived, &option, &w.converted, ier)) {
        int scratch = 0;
        erase(w, &derived, &scratch);
        erase(w, &copy, &scratch);
        return host::kFailed;
    }
    if (erase(w, &derived, ier)) return host::kFailed;
    if (type == kGeneral) {
        if (erase(w, &copy, ier)) return host::kFailed;
    } else {
        // erase() zeroes the variable it is given, so a local copy of the handle is used and
        // w.trace is set only once the conversion is complete.
        int old = w.trace;
        if (erase(w, &old, ier)) return host::kFailed;
    }
    // From here connector_order measures along the converted curve, which for a circle is the one
    // still existing.
    w.trace = w.converted;
    return host::kOk;
}

// A guide element from the name a field holds (none when it holds no value).
int guide_of(Linear& w, int field, int* guide, bool* given, int* ier) {
    *given = false;
    int count = 0;
    if (count_of(w.pile, w.stack, kPartKey, 1, field, &count, ier)) return host::kFailed;
    if (count == 0) return host::kOk;
    *given = true;
    Text name;
    // gumchn finds the last used character of the name, and girad1 takes that position as the
    // length.
    const int width = hulparts::kValueLen, one = 1, any = 0;
    int first = 0, last = 0;
    if (text_of(w.pile, w.stack, kPartKey, 1, field, name, ier) ||
        gumchn(name.data(), &width, &first, &last, ier, name.size()) ||
        girad1(&one, &any, &last, name.data(), guide, ier, name.size()))
        return host::kFailed;
    return host::kOk;
}

int section_of(Linear& w, int* ier) {
    host::Fixed<44> key;
    // The section key has 44 characters: the catalogue fills places 0 to 7 and the reference
    // places 28 to 43, exactly up to the end. The section found replaces the one sh2rppr
    // delivered.
    std::memcpy(key.data(), w.catalogue.data(), 8);
    std::memcpy(key.data() + 28, w.reference.data(), 16);
    host::Name8 second;
    return gwrsxa(w.model, key.data(), &w.section, w.section_name.data(), ier, key.size(), w.section_name.size()) ||
           gj0erx(w.model, &w.section, w.section_cls.data(), second.data(), ier, w.section_cls.size(), second.size());
}

void member_class(Linear& w) {
    w.member_cls = w.type;
    host::SilentErrors quiet;
    const int one = 1;
    int answer = 0, status = 0;
    // The status is not looked at: answer starts at 0, so unless the answer is 1 the member keeps
    // its part type as class.
    ibipvo(&one, "J7CWETY0", w.type.data(), &answer, &status, 8, 8);
    guerjo();
    if (answer == 1) w.member_cls = host::Name8("F2WEB");
}

int make_member(Linear& w, int* ier) {
    // Orientations whose section stands the other way round along its trace.
    const int o = w.orientation;
    // For these orientations a direction of (0, 0, 1) becomes (0, 0, -1). It changes w.direction
    // itself, so make_member may run only once for a Linear.
    if (!w.second_given && (o == 1 || o == 2 || o == 3 || o == 11 || o == 15))
        for (double& d : w.direction) d = -d;
    const int none = 0;
    int out = 0;
    // gwwmem3 gets either the two end points or a curve, with zeros in the places not used.
    if (!w.curved)
        return gwwmem3(w.model, w.member_cls.data(), &w.section, &w.start, &w.end, &none, &none, w.second_vector,
                       w.direction, &w.orientation, &out, &w.member, ier, w.member_cls.size());
    // A first guide goes before the converted trace. With a second guide the converted trace is
    // not used at all, even when guide1 is 0.
    w.curve = w.guide1 != 0 || w.second_given ? w.guide1 : w.converted;
    return gwwmem3(w.model, w.member_cls.data(), &w.section, &none, &none, &w.curve, &w.guide2, w.second_vector,
                   w.direction, &w.orientation, &out, &w.member, ier, w.member_cls.size());
}

// A temporary construction plane left by an earlier update goes, and the definition names the
// plane it stood for.
int construction_plane(Linear& w, int* ier) {
    Text name;
    host::Fixed<72> identifier;
    if (text_of(w.pile, w.stack, kPlaneKey, 1, kPlaneName, name, ier) ||
        sh2stid(w.model, name.data(), identifier.data(), ier, name.size(), identifier.size()))
        return host::kFailed;
    // The mark ## at the front of the identifier tells a temporary plane; the rest is the name it
    // stands for, so "##DECK1" gives "DECK1".
    if (std::string_view(identifier.data(), 2) == "##") {
        int kind = 0, plane = 0;
        if (j70rad0(w.model, name.data(), &kind, &plane, ier, name.size())) return host::kFailed;
        // When the name leads to no element there is nothing to delete, but the definition is
        // still corrected below.
        if (plane != 0) {
            host::Name8 cls, second;
            const host::Name8 all("ALL");
            const int zero = 0;
            // The class is read first because both following calls need it, and gj7dcnx has to
            // work on the plane while it still exists.
            if (gj0erx(w.model, &plane, cls.data(), second.data(), ier, cls.size(), second.size()) ||
                gj7dcnx(w.model, &plane, cls.data(), all.data(), ier, cls.size(), all.size()) ||
                gj0edx(w.model, &plane, cls.data(), &zero, ier, cls.size()))
                return host::kFailed;
        }
        Text stands_for;
        std::memcpy(stands_for.data(), identifier.data() + 2, hulparts::kValueLen);
        const int entry = 1, first = 1, key = kPlaneKey, field = kPlaneName;
        // Has to come before sh2ccnx, which reads the same pile and stack and would otherwise meet
        // the name of the deleted plane.
        if (j70xmaf(w.pile, w.stack, &entry, &key, &first, &field, stands_for.data(), ier)) return host::kFailed;
    }
    const int key = kPlaneKey, none = 0;
    return sh2ccnx(w.model, &w.member, w.section_cls.data(), &key, &none, w.pile, w.stack, &w.plane_result, ier,
                   w.section_cls.size());
}

int connectors(Linear& w, int* ier) {
    const host::Name8 relation("CONNECTR");
    if (gj2sss(w.model, &w.member, w.member_cls.data(), relation.data(), &w.connectors, ier, 8, 8)) return host::kFailed;
    std::vector<int> related;
    if (hulparts::read_words(w.connectors, related, ier)) return host::kFailed;
    // Only the first two connectors count; a missing one is 0. With none at all the points stay
    // zero and the call succeeds.
    w.first = related.size() > 0 ? related[0] : 0;
    w.second = related.size() > 1 ? related[1] : 0;
    if (w.first == 0) return host::kOk;
    host::Name8 cls, word;
    if (gj0erx(w.model, &w.first, cls.data(), word.data(), ier, cls.size(), word.size())) return host::kFailed;
    const int one = 1;
    // Each handle is paired with a pointer into w, so gj0irl writes the connector's location
    // straight into first_at or second_at.
    for (auto [c, at] : {std::pair{w.first, w.first_at}, std::pair{w.second, w.second_at}}) {
        if (c == 0) continue;
        int a = 0, b = 0, d = 0;
        if (gj0irl(w.model, &c, cls.data(), word.data(), &one, &a, at, &b, &d, ier, cls.size(), word.size()))
            return host::kFailed;
    }
    return host::kOk;
}

// The last entry under key 1 that marks the start end, and the element made for it.
int start_entry(Linear& w, int* ier) {
    const int key = kEndKey, four = 4;
    int n = 0;
    if (j70xnud(w.pile, w.stack, &key, &n, ier)) return host::kFailed;
    // The loop runs through all groups, so a later marked one replaces an earlier one.
    for (int g = 1; g <= n; ++g) {
        int position = 0, count = 0;
        if (j70ti3(w.pile, &key, &four, &g, &position, ier) ||
            count_of(w.pile, w.stack, kEndKey, g, kStart, &count, ier))
            return host::kFailed;
        if (count == 0 || *w.list1 == 0) continue;
        w.start_entry = g;
        std::vector<int> stacks;
        if (hulparts::read_words(*w.list1, stacks, ier)) return host::kFailed;
        // The group's position in the pile is also its place in list1. Positions count from 1, so
        // position 3 reads stacks[2]; one outside the list gives 0 and no element.
        const int elements = position >= 1 && std::size_t(position) <= stacks.size() ? stacks[std::size_t(position) - 1] : 0;
        if (elements == 0) continue;
        std::vector<int> made;
        if (hulparts::read_words(elements, made, ier)) return host::kFailed;
        if (!made.empty()) w.start_element = made.front();
    }
    return host::kOk;
}

// The connector nearer the start point first; without a start point the order stays.
int connector_order(Linear& w, int* ier) {
    // Nothing to order without a second connector, and nothing to measure from without a start
    // element and a trace.
    if (w.second_given || w.start_element == 0 || w.trace == 0 || w.second == 0) return host::kOk;
    int found = 0, word = 0, point = 0;
    if (j70xin2(w.model, &w.start_element, &w.trace, &found, &word, &point, ier)) return host::kFailed;
    // When the start element and the trace give no common point, gsoipp supplies one on the trace
    // instead.
    if (point == 0) {
        double distance = 0;
        int auxiliary = 0;
        if (gsoipp(w.model, &w.trace, &w.start_element, &distance, &point, &auxiliary, ier)) return host::kFailed;
        if (erase(w, &auxiliary, ier)) {
            // The point was made here and is in no field of w, so release() would not find it; it
            // is erased before each failing return.
            int scratch = 0;
            erase(w, &point, &scratch);
            return host::kFailed;
        }
    }
    if (point == 0) return host::kOk;
    unsigned char bytes[24];
    const int three = 3;
    if (girmat(w.model, &point, &three, bytes, ier)) {
        int scratch = 0;
        erase(w, &point, &scratch);
        return host::kFailed;
    }
    if (erase(w, &point, ier)) return host::kFailed;
    double at[3];
    // girmat delivers the coordinates as three big-endian doubles, 8 bytes each: y, for instance,
    // starts at byte 8.
    for (std::size_t i = 0; i < 3; ++i) at[i] = host::load_be_f64(bytes + 8 * i);
    // Handles and locations are swapped together so they keep matching. With the start at x = 0,
    // first at x = 10 and second at x = 2, the two change places; equal distances keep the order.
    if (dist2(at, w.first_at) > dist2(at, w.second_at)) {
        std::swap(w.first, w.second);
        std::swap(w.first_at, w.second_at);
    }
    return host::kOk;
}

int connector_connections(Linear& w, int* ier) {
    if (hulparts::new_stack(4, &w.connector_stack, ier)) return host::kFailed;
    const bool reversed = w.start_entry == 3;
    // Three places, the middle one empty. The connector nearer the start goes to the place of the
    // start entry: connectors 11 and 12 give 11, 0, 12, but 12, 0, 11 when that entry is 3.
    for (int c : {reversed ? w.second : w.first, 0, reversed ? w.first : w.second})
        if (hulparts::push_word(w.connector_stack, c, ier)) return host::kFailed;
    const int key = kEndKey;
    return sh2ccnx(w.model, &w.member, w.section_cls.data(), &key, &w.connector_stack, w.pile, w.stack,
                   &w.connector_result, ier, w.section_cls.size());
}

int write_name(Linear& w, int* ier) {
    host::Fixed<80> name;
    int length = 0;
    if (j70ride(w.model, &w.member, name.data(), &length, ier, name.size())) return host::kFailed;
    Text value;
    // The name is read in 80 characters, of which the first kValueLen go into the definition's
    // value.
    std::memcpy(value.data(), name.data(), hulparts::kValueLen);
    return write_value(w.pile, w.stack, kPartKey, kPartName, value, ier);
}

}  // namespace linear
}  // namespace

extern "C" {

// Decodes the definition into a Linear, makes the member from it, then connects it and writes its
// name back. The steps pass their results on through w, so their order matters.
int sh2clin(const int* model, const int* context, const int* pile, const int* stack, const int* list1,
            const int* list2, int* member, int* ier) {
    using namespace linear;
    *member = 0;
    *ier = 0;
    Linear w;
    int placement_second = 0;  // not laid along: the guide comes from the definition
    w.model = model;
    w.pile = pile;
    w.stack = stack;
    w.list1 = list1;
    auto fail = [&] {
        if (f2tdbg()) std::printf(">>>   sh2clin sort en erreur :%d\n", *ier);
        // Releasing reports to scratch, so ier keeps the first failure. The member itself is not
        // removed: if it was already made, the caller receives it with the error.
        int scratch = 0;
        release(w, &scratch);
        *member = w.member;
        return hulparts::failed(ier, "SH2CLIN ");
    };
    if (sh2rppr(model, context, pile, stack, list1, list2, w.type.data(), w.catalogue.data(), w.reference.data(),
                w.section_name.data(), &w.section_integer, &w.orientation, w.second_vector, w.direction, &w.trace,
                &placement_second, &w.start, &w.end, &w.section, ier, w.type.size(), w.catalogue.size(), w.reference.size(),
                w.section_name.size()))
        return fail();
    // The replaced object goes before the new member is made, and the type code has to be known
    // before trace_form, which tests it against kKeptCircle.
    if (replace_object(w, ier) || sh2ptcv(w.type.data(), &w.code, ier, w.type.size()) || trace_form(w, ier))
        return fail();
    bool first_given = false;
    if (guide_of(w, kFirstGuide, &w.guide1, &first_given, ier) ||
        guide_of(w, kSecondGuide, &w.guide2, &w.second_given, ier))
        return fail();
    // Overrides what trace_form found: a member with a second guide is laid along curves even when
    // its trace is straight.
    if (w.second_given) w.curved = true;
    // Section and class come before make_member, which passes both to gwwmem3.
    if (section_of(w, ier)) return fail();
    member_class(w);
    if (make_member(w, ier)) return fail();
    if (w.second_given && sh2cswc(model, &w.member, pile, stack, ier)) return fail();
    // connectors() finds the pair, start_entry() the element to measure from, connector_order()
    // sorts the pair, and only then can connector_connections() hand it over.
    if (construction_plane(w, ier) || connectors(w, ier) || start_entry(w, ier) || connector_order(w, ier) ||
        connector_connections(w, ier) || write_name(w, ier))
        return fail();
    *member = w.member;
    // On success the release reports to ier, so a second guide that cannot be erased fails the
    // call although the member exists.
    release(w, ier);
    if (*ier != 0) return fail();
    return host::kOk;
}

// Gives a member its weld connections and records in a new J7SWPGEO group what its sweep refers
// to. sh2clin calls it for members with a second guide, and it can also be called alone.
int sh2cswc(const int* model, const int* member, const int* pile, const int* stack, int* ier) {
    using namespace linear;
    *ier = 0;
    int result = 0;
    auto fail = [&] {
        hulparts::free_stack(&result);
        return hulparts::failed(ier, "SH2CSWC ");
    };
    host::Name8 cls, second;
    bool welded = false, swept = false;
    if (gj0erx(model, member, cls.data(), second.data(), ier, cls.size(), second.size()) ||
        any_of_four(pile, stack, kWeldKey, kWeldId, &welded, ier))
        return fail();
    const int key = kWeldKey, none = 0;
    // Without a weld name in entries 1 to 4 no connection is made and result stays 0.
    if (welded && sh2ccnx(model, member, cls.data(), &key, &none, pile, stack, &result, ier, cls.size())) return fail();
    Text reference;
    if (any_of_four(pile, stack, kPartKey, kSweep, &swept, ier) ||
        (swept && text_of(pile, stack, kPartKey, 1, kSweep, reference, ier)))
        return fail();
    // Only "Support" padded with blanks to 16 characters gives Support; another text, or no sweep
    // value, gives Welded Edge.
    const host::Fixed<16> word(std::string_view(reference.data(), 16) == "Support         " ? "Support" : "Welded Edge");
    int occurrence = 0;
    // The added group's occurrence goes into the write that follows, so the word lands in the new
    // group and not in an earlier one.
    if (gj0aii(model, member, "J7SWPGEO", &occurrence, ier, 8) ||
        gj0ami(model, member, "J7SWPGEO", &occurrence, "SWEEPREF", "REPLACE ", word.data(), ier, 8, 8, 8))
        return fail();
    hulparts::free_stack(&result);
    return host::kOk;
}

}  // extern "C"
