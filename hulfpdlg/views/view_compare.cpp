// The other view of a picked part overlaid as a temporary wireframe: a copy of the part switched
// to the other view gives its edges, which are duplicated thick and dashed, and the copy goes.
#include <array>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/dialogue/input_kinds.h"
#include "host/dialogue/named_lists.h"
#include "host/dialogue/variable_names.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/object_groups.h"
#include "host/objects/routines.h"
#include "host/ship/part_views.h"
#include "host/ship/plate_solids.h"
#include "host/ship/ship_services.h"
#include "hulfpdlg/hulfpdlg.h"
#include "hulfpdlg/views/views.h"

namespace hulfpdlg::views::comparing {
namespace {

constexpr int kWireThickness = 4, kWireLineType = 4;

// The working words and lists of the comparison, kept between calls.
struct CompareWork {
    int ier = 0, processed = 0;
    int copy = 0;  // the copy in work, deleted when the comparison fails
    std::string text;
} g_compare;

// The picks of a selection field, each element once in a row.
int picked_elements(const int* field, std::vector<int>& elements, int* ier) {
    elements.clear();
    std::array<char, 8> name{};
    if (gminam(field, name.data(), ier, name.size())) return host::kFailed;
    int kind = 0;
    if (gminte(field, &kind, ier)) return host::kFailed;
    const int one = 1;
    gmoptr(field, &one, ier);
    if (*ier == host::err::kMultiSelectionPosition) {
        gj0rjo();
        *ier = 0;
        std::vector<int> picks;
        if (read_picks(field, picks, ier)) return host::kFailed;
        int previous = 0;
        for (int element : picks) {
            if (element > 0 && element != previous) elements.push_back(element);
            previous = element;
        }
        return host::kOk;
    }
    if (*ier == host::err::kSelectedElementPosition) {
        gj0rjo();
        *ier = 0;
        int count = 0;
        if (gmiqva(field, &count, ier)) return host::kFailed;
        if (count == 1) {
            int element = 0, second = 0;
            if (gmisel(field, &element, &second, ier)) return host::kFailed;
            elements.push_back(element);
        }
        return host::kOk;
    }
    if (*ier != 0) return host::kFailed;
    const int eight = 8;
    int count = 0, element = 0;
    if (ibisel(&eight, name.data(), &count, &element, ier, name.size())) return host::kFailed;
    if (count == 1) elements.push_back(element);
    return host::kOk;
}

// The copy of a part made with the object layer locked, as the copy service wants it. On a
// failure once copies exist, the copy they hold is given all the same, for the caller to delete.
int copy_of(int part, int* copy, int* ier) {
    *copy = 0;
    HostList one, copies, copied;
    auto failed = [&] {
        int scratch = 0;
        if (copies.handle() > 0 && copies.count(&scratch) > 0) host::read_handle(copies.handle(), 1, copy, &scratch);
        return host::kFailed;
    };
    if (new_stack(one, ier) || host::push_handle(one.handle(), part, ier)) return host::kFailed;
    std::array<char, 8> saved{};
    const int off = 0, on = 1;
    if (gj0lms(saved.data(), ier, saved.size())) return host::kFailed;
    const bool copy_failed = gj0lns("LOCK    ", ier, 8) || gj0mtrp(&off, ier) ||
                             gj7cfp(&kModel, one.in(), copies.out(), copied.out(), ier);
    // The lock name and the trap as they were on every path, each tried; a failure here does not
    // hide an earlier one.
    int name_ier = 0, trap_ier = 0;
    gj0lns(saved.data(), &name_ier, saved.size());
    gj0mtrp(&on, &trap_ier);
    if (copy_failed) return failed();
    if (name_ier != 0 || trap_ier != 0) {
        *ier = name_ier != 0 ? name_ier : trap_ier;
        return failed();
    }
    int position = 0, found = 0;
    if (egrpil(copied.in(), &part, &position, &found, ier)) return failed();
    if (found && host::read_handle(copies.handle(), position, copy, ier)) return failed();
    return host::kOk;
}

// The edges of the copy's geometry duplicated thick and dashed in the place of the edges, which
// go; the duplicates are pushed on `wire` too.
int wireframe_of(int copy, const HostList& wire, int* ier) {
    int geometry = 0;
    HostList edges;
    if (gwrsgr(&kModel, &copy, &geometry, ier) || gj7cedg(&kModel, &geometry, edges.out(), ier)) return host::kFailed;
    const int on = 1;
    if (gictmm(&on, ier)) return host::kFailed;
    std::vector<int> list;
    if (edges.handles(list, ier)) return host::kFailed;
    for (int i = 1; i <= static_cast<int>(list.size()); ++i) {
        int edge = list[static_cast<std::size_t>(i - 1)], duplicate = 0, x = 0;
        if (sh2gdup(&kModel, &edge, &duplicate, ier)) return host::kFailed;
        // A duplicate not on the wire stack would outlive a failure: it goes at once.
        if (host::push_handle(wire.handle(), duplicate, ier)) {
            int scratch = 0;
            gieras(&kModel, &duplicate, &scratch);
            return host::kFailed;
        }
        if (gicthk(&kModel, &duplicate, &kWireThickness, ier) ||
            gictxt(&kModel, &duplicate, &kWireLineType, ier) || gieras(&kModel, &edge, ier) ||
            egmpil(edges.in(), &i, &duplicate, &x, ier))
            return host::kFailed;
    }
    const int off = 0;
    return gictmm(&off, ier);
}

int delete_copy(int copy, int* ier) {
    std::array<char, 8> cls{}, type{};
    if (gj0erx(&kModel, &copy, cls.data(), type.data(), ier, cls.size(), type.size())) return host::kFailed;
    int part = copy;
    return sh2del(&kModel, &part, cls.data(), ier, cls.size()) || *ier != 0 ? host::kFailed : host::kOk;
}

int compare_one(int part, const HostList& wire, int* ier) {
    int view = 0, feature = 0, view_list = 0;
    if (gj7fprv(&kModel, &part, &view, &feature, &view_list, ier)) return host::kFailed;
    if (view_list == 0) {
        g_compare.text = "No Manufacturing view";
        return host::kOk;
    }
    if (copy_of(part, &g_compare.copy, ier)) return host::kFailed;
    const int other = view < kManufacturing ? kManufacturing : kDesign;
    g_compare.text = other == kManufacturing ? "Manufacturing view in wireframe" : "Design view in wireframe";
    if (gj7mvw(&kModel, &g_compare.copy, &other, ier) || wireframe_of(g_compare.copy, wire, ier) ||
        delete_copy(g_compare.copy, ier))
        return host::kFailed;
    g_compare.copy = 0;
    return host::kOk;
}

int compare_views(const int* field) {
    g_compare = CompareWork{};
    int* ier = &g_compare.ier;
    HostList wire;
    auto failed = [&] {
        gueror(ier);
        int scratch = 0;
        const int off = 0;
        gictmm(&off, &scratch);
        // The duplicates go first: their erase may roll back what is pending, and the copy's
        // deletion must not be among it.
        if (wire.handle() > 0) {
            const int stack = wire.release();
            sh2dpsw(&kModel, &stack, &scratch);
        }
        if (g_compare.copy != 0) delete_copy(g_compare.copy, &scratch);
        g_compare.copy = 0;
        guerjo();
        return host::kFailed;
    };
    std::vector<int> elements;
    if (picked_elements(field, elements, ier) || new_stack(wire, ier)) return failed();
    for (int part : elements) {
        if (compare_one(part, wire, ier)) return failed();
        ++g_compare.processed;
    }
    if (g_compare.processed == 1) {
        std::string text = g_compare.text;
        text.resize(kInfoLen, ' ');
        if (show_info(text, 0, ier)) return failed();
    }
    return host::kOk;
}

}  // namespace
}  // namespace hulfpdlg::views::comparing

extern "C" {

int shhvcmp(const int* selection) { return hulfpdlg::views::comparing::compare_views(selection); }

}  // extern "C"
