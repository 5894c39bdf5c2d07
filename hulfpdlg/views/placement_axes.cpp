// The placement axes of the members picked drawn again in colour and thick, as lasting or
// temporary elements, in the place of the axis elements.
#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "host/lists/handle_lists.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/part_views.h"
#include "hulfpdlg/hulfpdlg.h"
#include "hulfpdlg/views/views.h"

namespace hulfpdlg::views::axes {
namespace {

// Turns the picks of a selection field into a list of distinct members and replaces the axis of
// each by a coloured, thick duplicate. show_axes drives the work: read_picks gives the elements,
// member_of maps each to its member or to 0, and the option field decides the mode that gictmm
// gets before the duplicates are made. The normal end and the failure path both put that mode back
// to 0. The error word, the mode and the member count sit in g_axis, which is cleared at the start
// of each call.
constexpr int kSolid = 17, kObject = 40;
constexpr int kAxisColour = 2, kAxisThickness = 6;

// The working words of the tool, kept between calls.
struct AxisWork {
    int ier = 0, mode = 0, members = 0;
} g_axis;

// An answer of exactly 1 sets `yes` to true and another answer sets it to false; when the host
// call fails, `yes` keeps the caller's value.
int is_member_class(const std::array<char, 8>& cls, bool* yes, int* ier) {
    int answer = 0;
    if (gj0pto("F8MEMPHY", cls.data(), &answer, ier, 8, cls.size())) return host::kFailed;
    *yes = answer == 1;
    return host::kOk;
}

// The member an element picked stands for, 0 when it stands for none.
int member_of(int element, int* member, int* ier) {
    *member = 0;
    int type = 0, form = 0;
    if (girtps(&kModel, &element, &type, &form, ier)) return host::kFailed;
    std::array<char, 8> cls{}, kind{};
    if (type == kSolid) {
        int object = 0;
        if (gj2pre(&kModel, &element, &object, ier)) return host::kFailed;
        // A solid for which no object is found is no error: the member stays 0 and show_axes
        // passes over the pick.
        if (object == 0) return host::kOk;
        bool yes = false;
        if (gj0erx(&kModel, &object, cls.data(), kind.data(), ier, cls.size(), kind.size()) ||
            is_member_class(cls, &yes, ier))
            return host::kFailed;
        if (yes) *member = object;
    } else if (type == kObject) {
        if (gj0erx(&kModel, &element, cls.data(), kind.data(), ier, cls.size(), kind.size())) return host::kFailed;
        // The class is eight characters without a terminator, so the view is given its length
        // explicitly.
        if (std::string_view(cls.data(), cls.size()) == "F8MEMPHY") *member = element;
    }
    return host::kOk;
}

int show_axes(const int* selection, const int* option) {
    g_axis = AxisWork{};
    int* ier = &g_axis.ier;
    HostList members;
    auto failed = [&] {
        gueror(ier);
        // The reset of the mode reports into a word of its own, so the error in g_axis is not
        // overwritten by it.
        int scratch = 0;
        const int lasting = 0;
        gictmm(&lasting, &scratch);
        return host::kFailed;
    };
    if (new_stack(members, ier)) return failed();
    std::vector<int> picks, taken;
    if (read_picks(selection, picks, ier)) return failed();
    for (int element : picks) {
        int member = 0;
        if (member_of(element, &member, ier)) return failed();
        // A member picked twice (by its solid and itself) once: its axis is erased once drawn.
        if (member == 0 || std::find(taken.begin(), taken.end(), member) != taken.end()) continue;
        taken.push_back(member);
        if (host::push_handle(members.handle(), member, ier)) return failed();
    }
    int values = 0;
    if (gmiqva(option, &values, ier)) return failed();
    // With no value in the option field the mode stays 0 and the axes are lasting; a text other
    // than PERM_AXS gives 1, temporary.
    if (values == 1) {
        const int first = 1;
        int kind = 0, integer = 0, text_len = 0;
        double real = 0;
        std::array<char, 80> text{};
        if (gmikey(option, &first, &kind, &integer, &real, &text_len, text.data(), ier, text.size())) return failed();
        g_axis.mode = std::string_view(text.data(), 8) == "PERM_AXS" ? 0 : 1;
    }
    g_axis.members = members.count(ier);
    if (*ier || gictmm(&g_axis.mode, ier)) return failed();
    std::vector<int> list;
    if (members.handles(list, ier)) return failed();
    for (int member : list) {
        int axis = 0, duplicate = 0;
        // The chain stops at the first call that fails. The erase stands last, so an axis goes
        // only once its duplicate exists with its colour and thickness.
        if (sh2fwld(&kModel, &member, &axis, ier) || sh2gdup(&kModel, &axis, &duplicate, ier) ||
            giccol(&kModel, &duplicate, &kAxisColour, ier) || gicthk(&kModel, &duplicate, &kAxisThickness, ier) ||
            gieras(&kModel, &axis, ier))
            return failed();
    }
    const int lasting = 0;
    if (gictmm(&lasting, ier)) return failed();
    return host::kOk;
}

}  // namespace
}  // namespace hulfpdlg::views::axes

extern "C" {

int shhmsha(const int* selection, const int* option) { return hulfpdlg::views::axes::show_axes(selection, option); }

}  // extern "C"
