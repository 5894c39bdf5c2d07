// Elements made for an object take the attributes of its first drawn member and join its list.
#include "plntextr/member_attributes.h"

#include "host/endian.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "plntextr/extraction_records.h"

namespace plntextr {

// The result is cleared before anything else, so a members of 0, or a list without a drawn record,
// returns false with drawn 0. Callers have to test drawn as well as the return value.
bool read_drawn_member(const int* model, int members, DrawnMember* target, int* ier) {
    *target = DrawnMember{};
    int width = 0, count = 0;
    if (members == 0) return false;
    if (gusinf(&members, &width, &count, ier)) return true;
    for (int m = 1; m <= count; ++m) {
        MemberRecord rec{};
        if (gusrea(&members, &m, &rec, ier)) return true;
        if (rec.drawn == 0) continue;
        target->elem = rec.elem;
        target->drawn = rec.drawn;
        int show = 0, pick = 0, reserved = 0;
        // The chain stops at the first failing host call, and the fields not yet read keep 0.
        return girlay(model, &target->elem, &target->layer, ier) ||
               girvis(model, &target->elem, &show, &pick, &target->colour, &reserved, &target->width, &target->text,
                      ier);
    }
    return false;
}

// The push comes last, so an element that could not take all four attributes stays off the drawn
// list.
bool join_drawn_member(const int* model, const DrawnMember& target, int element, int* ier) {
    const host::be_i32 w(element);
    // guspus takes the handle by non-const address and target is const, hence the local copy.
    int at = 0, drawn = target.drawn;
    return giclay(model, &element, &target.layer, ier) || giccol(model, &element, &target.colour, ier) ||
           gictxt(model, &element, &target.text, ier) || gicthk(model, &element, &target.width, ier) ||
           guspus(&drawn, &w, &at, ier);
}

}  // namespace plntextr
