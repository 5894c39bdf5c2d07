// A pillar member made from a part-data record: its section placed, its section resource made, the
// member laid on its trace with its placement and orientation, and its connections made from the
// record. The last member made is remembered so that the next creation can replace it.
#include <array>
#include <numbers>

#include "host/callconv.h"
#include "host/dialogue/information.h"
#include "host/dialogue/interface_values.h"
#include "host/drafting/services.h"
#include "host/kernel/curve_ends.h"
#include "host/model/routines.h"
#include "host/ship/deletion_services.h"
#include "host/ship/face_services.h"
#include "host/ship/member_services.h"
#include "host/ship/part_creation.h"
#include "host/ship/plate_services.h"
#include "host/ship/record_connections.h"
#include "hulparts/hulparts.h"
#include "hulparts/value_pile.h"

namespace pillar_creation {
namespace {

constexpr int kSectionKey = 21, kReplaceField = 243, kPlaneKey = 40, kLimitKey = 1;
constexpr int kLineType = 2, kCurveType = 3, kPlacement = 7;
// 270 degrees in radians, about 4.712, given to each member as its ORIENT attribute.
constexpr double kOrientation = 3 * std::numbers::pi / 2;
// Seven characters and a blank. The reading call passes 7 as the name's length, while the writing
// call passes the full 8.
constexpr char kLastMember[] = "OBJ_PTR ";

// Receives all that sh2rppr works out from the record. The trace and second elements are erased by
// Working at the end, so they must not be kept beyond the creation.
struct Placement {
    host::Name8 type, catalogue;
    host::Fixed<16> reference;
    host::Fixed<24> section_name;
    int section_integer = 0, orientation = 0, trace = 0, second = 0, start = 0, end = 0, section = 0;
    std::array<double, 3> second_vector{}, direction{};
};

// What the creation made for itself: stacks freed and the placement's elements erased on every path.
struct Working {
    const int* model;
    int references = 0, planes = 0, limits = 0, copy = 0;
    Placement* p;
    // Runs on success as well as on failure, and its own errors go to a scratch code so that the
    // result of the creation is not altered. Elements still at 0 are skipped.
    ~Working() {
        int scratch = 0;
        for (int* s : {&references, &planes, &limits}) hulparts::free_stack(s);
        for (int e : {copy, p->trace, p->second})
            if (e > 0) gieras(model, &e, &scratch);
    }
};

int create(const int* model, const int* code, const int* pile, const int* stack, const int* list1, const int* list2,
           int* member, int* ier) {
    Placement p;
    // Declared after the placement so that it is destroyed first, because its destructor still
    // reads trace and second from it. It also stands before sh2rppr, so elements made by a call
    // that fails halfway are erased too.
    Working w{model, 0, 0, 0, 0, &p};
    if (sh2rppr(model, code, pile, stack, list1, list2, p.type.data(), p.catalogue.data(), p.reference.data(),
                p.section_name.data(), &p.section_integer, &p.orientation, p.second_vector.data(), p.direction.data(),
                &p.trace, &p.second, &p.start, &p.end, &p.section, ier, p.type.size(), p.catalogue.size(),
                p.reference.size(), p.section_name.size()))
        return host::kFailed;

    // A definition that replaces the last member made deletes it first.
    const int one = 1, key = kSectionKey, field = kReplaceField;
    int count = 0;
    // The presence of field 243 in group 1 of key 21 is the request to replace, and its value is
    // not read.
    if (j70xnco(pile, stack, &one, &key, &field, &count, ier)) return host::kFailed;
    if (count > 0) {
        const int name_len = 7;
        int held = 0, last = 0;
        if (ibiki4(&name_len, kLastMember, &held, &last, ier, 8)) return host::kFailed;
        // A remembered value of 0 means there is no member to delete, and the creation simply goes
        // on.
        if (last != 0 && gwdmem(model, &last, ier)) return host::kFailed;
    }

    // A straight trace bears the member as it is; any other is laid on a copy.
    bool bearing = false;
    if (p.trace != 0) {
        int type = 0, form = 0;
        if (girtps(model, &p.trace, &type, &form, ier)) return host::kFailed;
        if (type == kLineType) {
            bearing = true;
        } else if (type == kCurveType) {
            // A curve may still be straight: j70xctl then gives a line, which serves only as the
            // answer and is erased at once. The member is laid on the original trace, not on that
            // line.
            int line = 0;
            if (gictem(model, ier) || j70xctl(model, &p.trace, &line, ier)) return host::kFailed;
            if (line != 0) {
                if (gieras(model, &line, ier)) return host::kFailed;
                bearing = true;
            }
        }
    }

    // The 16-character reference is widened to the 40 characters handed to gwrref.
    host::Fixed<40> section(p.reference.raw());
    host::Name8 text1, text2;
    int v1 = 0, v2 = 0, resource = 0;
    // The library lookup comes first because its two texts are what the section resource is made
    // from. The second text is needed again for the connections.
    if (gwrref(model, "LIBRARY ", p.catalogue.data(), section.data(), text1.data(), text2.data(), &v1, &v2,
               &w.references, ier, 8, p.catalogue.size(), section.size(), text1.size(), text2.size()) ||
        gwwres(model, text1.data(), text2.data(), p.section_name.data(), &resource, ier, text1.size(), text2.size(),
               p.section_name.size()))
        return host::kFailed;

    int trace = p.trace;
    if (!bearing) {
        // The copy is recorded in the working set as soon as it is made, so it goes at the end
        // even if the member cannot be created.
        if (j70xdup(model, &p.trace, &w.copy, ier)) return host::kFailed;
        trace = w.copy;
    }
    const int three = 3, zero = 0;
    int made = 0;
    if (gwwmem2(model, p.type.data(), &resource, &trace, &p.second, &p.orientation, &three, &zero, &made, ier,
                p.type.size()))
        return host::kFailed;
    const int placement = kPlacement;
    const double orientation = kOrientation;
    if (gwwati(model, &made, "PLACEM  ", &placement, ier, 8) || gwwati(model, &made, "ORIENT  ", &orientation, ier, 8))
        return host::kFailed;
    const int plane_key = kPlaneKey, limit_key = kLimitKey;
    // Two passes over the same record, key 40 first and then key 1. Each has its own stack, which
    // the working set frees.
    if (sh2ccnx(model, &made, text2.data(), &plane_key, &zero, pile, stack, &w.planes, ier, text2.size()) ||
        sh2ccnx(model, &made, text2.data(), &limit_key, &zero, pile, stack, &w.limits, ier, text2.size()))
        return host::kFailed;
    // Remembered only once the attributes and connections are in place. After an earlier failure
    // the slot is not rewritten and the caller's member stays 0.
    if (iboki4(kLastMember, &made, ier, 8)) return host::kFailed;
    *member = made;
    return host::kOk;
}

}  // namespace
}  // namespace pillar_creation

extern "C" {

// Clears both results before starting, so a member of 0 tells the caller that no creation was
// completed.
int sh2cpil(const int* model, const int* code, const int* pile, const int* stack, const int* list1, const int* list2,
            int* member, int* ier) {
    using namespace pillar_creation;
    *ier = 0;
    *member = 0;
    return create(model, code, pile, stack, list1, list2, member, ier);
}

}  // extern "C"
