// The shading of the visible parts of one kind (design view, manufacturing view, free, not free,
// all), and the removal of a highlight that another tool left.
#include <array>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/dialogue/information.h"
#include "host/dialogue/interface_values.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/skins.h"
#include "host/objects/object_groups.h"
#include "host/objects/routines.h"
#include "host/ship/free_parts.h"
#include "host/ship/part_positioning.h"
#include "host/ship/part_views.h"
#include "host/ship/ship_services.h"
#include "hulfpdlg/hulfpdlg.h"
#include "hulfpdlg/views/views.h"

namespace hulfpdlg::views::shading {
namespace {

// Marks parts for shading through an attribute on their geometry, and separately takes the
// highlight off the elements of a list named by a dialogue variable. shade_parts reads the mode
// from ANA_MODE, goes through the visible parts, asks wants_shade about each and writes the answer
// with set_visualization; the parts chosen are also gathered in a list for the shaded group.
// remove_highlight works from PILE_HLT and sets it to 0 when done. The two share no data, and each
// keeps its own error word.
constexpr int kShadedGroup = 3, kShadedMode = 3;
// Modes 1 and 2 equal kDesign and kManufacturing, which wants_shade relies on; 3 is free parts, 4
// is parts not free.
constexpr int kAll = 5;
// The stand-in's code for a stack that is gone, besides the one the dialogue knows.
constexpr int kStackGone = 199;

struct ShadeWork {
    int ier = 0, mode = 0, shaded = 0;
} g_shade;

int g_unhighlight_ier = 0;

// Sets the part's "VISUALIZATION" to the value unless it holds it already.
int set_visualization(int part, int value, int* ier) {
    int geometry = 0, now = 0;
    if (gwrsgr(&kModel, &part, &geometry, ier) ||
        girgra(&kModel, &geometry, "VISUALIZATION   ", &now, ier, 16))
        return host::kFailed;
    // The attribute is written only on a change, so a second run in the same mode leaves the
    // geometry of these parts alone.
    if (now == value) return host::kOk;
    return gicgra(&kModel, &geometry, "VISUALIZATION   ", &value, ier, 16);
}

// Whether a part of the mode is to be shaded.
int wants_shade(int mode, int part, bool free_part, bool* shade, int* ier) {
    // Mode 3 wants free parts and mode 4 the others: a free part gives true == true in mode 3 and
    // false == true in mode 4.
    if (mode == 3 || mode == 4) {
        *shade = (mode == 3) == free_part;
        return host::kOk;
    }
    // A view of 0 counts as the design view, so such a part is shaded in mode 1 and not in mode 2.
    int view = 0;
    if (gj7fptv(&kModel, &part, &view, ier)) return host::kFailed;
    *shade = (view == 0 ? kDesign : view) == mode;
    return host::kOk;
}

constexpr std::array<const char*, 4> kLabels = {" Parts in Design view", " Parts in Manufacturing view", " Free Parts",
                                                " Non-Free Parts"};

int shade_parts() {
    g_shade = ShadeWork{};
    int* ier = &g_shade.ier;
    HostList shaded;
    auto failed = [&] {
        gueror(ier);
        return host::kFailed;
    };
    std::vector<int> parts;
    if (visible_parts({"F8MEMPHY", "F2BPLATE"}, parts, ier)) return failed();
    const int eight = 8;
    int count = 0;
    if (ibiki4(&eight, "ANA_MODE", &count, &g_shade.mode, ier, 8)) return failed();
    // Without a value in ANA_MODE the design view is taken.
    if (count == 0) g_shade.mode = 1;
    if (new_stack(shaded, ier)) return failed();
    int visual = 0;
    if (girmvi(&kModel, &visual, ier)) return failed();
    if (visual != kShadedMode && gicmvi(&kModel, &kShadedMode, ier)) return failed();
    if (gj0rgrp(&kModel, &kShadedGroup, ier)) return failed();
    const int mode = g_shade.mode;
    for (int part : parts) {
        int free_flag = 0, second = 0;
        if (sh2tfp(&kModel, &part, &free_flag, &second, ier)) return failed();
        if (mode == kAll) {
            // When all parts are shaded none is pushed on the list, and neither the group nor the
            // information line is filled afterwards.
            if (set_visualization(part, 1, ier)) return failed();
            continue;
        }
        // A mode outside 1 to 5 changes no part's attribute and shows no count.
        if (mode < 1 || mode > kAll) continue;
        bool shade = false;
        if (wants_shade(mode, part, free_flag > 0, &shade, ier)) return failed();
        // Parts that are not wanted are set to 0, which clears the shading an earlier run in
        // another mode gave them.
        if (set_visualization(part, shade ? 1 : 0, ier)) return failed();
        if (shade && host::push_handle(shaded.handle(), part, ier)) return failed();
    }
    if (mode != kAll) {
        if (gj0agrp(&kModel, &kShadedGroup, shaded.in(), &g_shade.shaded, ier)) return failed();
    }
    // The range check also guards the index: mode 2 reads kLabels[1], while mode 5 would be past
    // the end.
    if (mode >= 1 && mode < kAll &&
        show_info(count_text(g_shade.shaded, kLabels[static_cast<std::size_t>(mode - 1)]), 1, ier))
        return failed();
    return host::kOk;
}

int remove_highlight() {
    int* ier = &g_unhighlight_ier;
    *ier = 0;
    const int eight = 8;
    int count = 0, stack = 0;
    if (ibiki4(&eight, "PILE_HLT", &count, &stack, ier, 8)) return gueror(ier), host::kFailed;
    // From here the list object holds the stack, so a path on which the stack must not be ended
    // has to release it first.
    HostList highlighted(stack);
    // A failure leaves the stack to the variable that still names it.
    auto failed = [&] {
        highlighted.release();
        gueror(ier);
        return host::kFailed;
    };
    if (stack != 0) {
        const int n = highlighted.count(ier);
        if (*ier == kStackGone || *ier == host::err::kNoSuchList) {
            // A stack that no longer exists means there is nothing to unhighlight. The error is
            // rolled back, the handle is let go, and the variable is still set to 0 below.
            gj0rjo();
            *ier = 0;
            highlighted.release();
        } else if (*ier) {
            return failed();
        } else {
            for (int i = 1; i <= n; ++i) {
                int element = 0;
                const int off = 0;
                if (host::read_handle(stack, i, &element, ier) || giihlt(&kModel, &element, &off, ier))
                    return failed();
            }
        }
    }
    // The variable is cleared so that the next call does not find the handle of a stack already
    // dealt with.
    const int none = 0;
    if (iboki4("PILE_HLT", &none, ier, 8)) return failed();
    return host::kOk;
}

}  // namespace
}  // namespace hulfpdlg::views::shading

extern "C" {

int shhswr() { return hulfpdlg::views::shading::shade_parts(); }
int shhswb() { return hulfpdlg::views::shading::remove_highlight(); }

}  // extern "C"
