// How a limit edge of a plate's contour is limited: 3 a plain limit, 2 a physical link to a limit
// connection, 1 a detail in its contour group, 0 flagged by its design words; and its number.
#include <charconv>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"
#include "hulparts/value_pile.h"

namespace {

constexpr int kDetailType = 28;

// The 4-byte handles of a stack (none for handle 0).
int handles_of(int stack, std::vector<int>& out, int* ier) { return hulparts::read_words(stack, out, ier); }

// An integer attribute read as its text: blank is 0, anything else not a number is refused.
int number_of(const int* model, const int* edge, int* number, int* ier) {
    char text[16];
    if (gj0erd(model, edge, "NUMBER  ", "NUMBER  ", text, ier, 8, 8, sizeof text)) return host::kFailed;
    const std::string_view s = host::CharArg(text, sizeof text).text();
    if (s.empty()) return host::kOk;
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc{} || end != s.data() + s.size()) {
        hulparts::set_code(ier, hulparts::kErrBadRecord);
        return host::kFailed;
    }
    *number = value;
    return host::kOk;
}

}  // namespace

extern "C" {

int sh2ltyp(const int* model, const int* edge, int* type, int* number, int* ier) {
    *ier = 0;
    *type = 0;
    *number = 0;
    bool detail = false, flagged = false, linked = false;
    host::Name8 cls, kind;
    if (gj0erx(model, edge, cls.data(), kind.data(), ier, 8, 8)) return host::kFailed;

    // A detail among the graphic elements of the edge's contour group.
    {
        hulparts::OwnedStack groups, group_classes, elements;
        const int one = 1;
        if (gj0rse(model, edge, cls.data(), "HAS     ", "HAS_GRPH", &one, "F2CTRGR2", &groups.handle,
                   &group_classes.handle, ier, 8, 8, 8, 8))
            return host::kFailed;
        std::vector<int> found;
        if (groups.handle > 0 && handles_of(groups.handle, found, ier)) return host::kFailed;
        if (!found.empty()) {
            int group = found.front();
            if (gj0gsg(model, &group, &elements.handle, ier)) return host::kFailed;
            std::vector<int> graphics;
            if (handles_of(elements.handle, graphics, ier)) return host::kFailed;
            for (int element : graphics) {
                int element_type = 0, form = 0;
                if (girtps(model, &element, &element_type, &form, ier)) return host::kFailed;
                if (element_type == kDetailType) detail = true;
            }
        }
    }

    // Flagged by the design words.
    {
        const int mode = 3, read = 0;
        int w[9] = {};
        char text[8];
        if (sh2wrds(model, edge, &mode, &read, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &w[6], &w[7], &w[8], text,
                    ier, sizeof text))
            return host::kFailed;
        // The sixth and the eleventh arguments.
        flagged = w[1] == 1 && w[6] == 1;
    }

    // Physically linked to a limit connection that takes the edge's owner.
    {
        hulparts::OwnedStack links, link_classes;
        const int one = 1;
        if (gj0rse(model, edge, cls.data(), "BELONGS ", "PHS_LINK", &one, "F2CXLPLA", &links.handle,
                   &link_classes.handle, ier, 8, 8, 8, 8))
            return host::kFailed;
        if (links.handle > 0) {
            int owner = 0;
            host::Name8 owner_cls;
            if (f2vfat(model, edge, cls.data(), &owner, owner_cls.data(), ier, 8, 8)) return host::kFailed;
            std::vector<int> found;
            if (handles_of(links.handle, found, ier)) return host::kFailed;
            for (int i = 1; i <= static_cast<int>(found.size()); ++i) {
                host::Name8 link_cls;
                if (gusrea(&link_classes.handle, &i, link_cls.data(), ier)) return host::kFailed;
                int link = found[static_cast<std::size_t>(i - 1)], result = 0, flag = -1;
                if (gj2xrc(model, &link, link_cls.data(), &owner, owner_cls.data(), &result, &flag, ier, 8, 8))
                    return host::kFailed;
                if (result == 0) linked = true;
            }
        }
    }

    *type = 3;
    if (flagged) *type = 0;
    if (detail) *type = 1;
    if (linked) *type = 2;
    return number_of(model, edge, number, ier);
}

}  // extern "C"
