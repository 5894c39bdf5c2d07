#pragma once
// The DXF layout of each entity kind: subclass markers and property slots in file order.
#include <bitset>
#include <string_view>
#include <vector>

#include "kit/records.h"

namespace kit {

struct Slot {
    short code = 0;
    AdProp::Type type = AdProp::Real;
    bool optional = false;    // written only when present
    char ref = 0;             // a name kept as a handle: B block, S style, D dimstyle, L line type
    std::string_view marker;  // subclass marker (code 100); "*" = depends on the entity's flags
    AdPoint dflt;             // default value of a Real, Point or Int slot
    std::string_view text;    // default of a Text slot
};

struct KindLayout {
    short kind;
    std::string_view name;
    int minRelease;  // release code from which files can hold the kind
    std::vector<Slot> slots;
    std::bitset<1100> codes;  // the codes of the slots: a property of another code follows them
};

const KindLayout* layoutOf(int kind);
// Which table a name under that code refers to (0 = none) for the kind.
char refOf(int kind, int code);
AdProp::Type propType(int code);
// Angles the file holds in degrees and the kit in radians.
bool degreeAngle(int kind, int code);

}  // namespace kit
