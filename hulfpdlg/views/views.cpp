// What the view tools share (see views.h).
#include "hulfpdlg/views/views.h"

#include <cstdio>
#include <set>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/dmhost/dmhost.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/attribute_tables.h"
#include "host/objects/routines.h"
#include "host/ship/ship_services.h"

namespace hulfpdlg::views {

// Gives the view tools their common input and output: lists of parts or picks on one side, the
// information line and a debug trace on the other. visible_parts and read_picks empty the caller's
// vector and then fill it from host calls, so after a failure it may hold part of the result.
// count_text makes the fixed-width text that show_info passes on.
int new_stack(HostList& list, int* ier) {
    list.reset();
    const int four = 4;
    return gusini(&four, list.out(), ier);
}

int visible_parts(std::initializer_list<const char*> classes, std::vector<int>& parts, int* ier) {
    parts.clear();
    const int mode = 1;
    for (const char* cls : classes) {
        // The two lists belong to one pass, so each class is searched into fresh ones.
        HostList found, found_classes;
        if (gj0esx(&mode, &kModel, cls, "INSTANCE", found.out(), found_classes.out(), ier, 8, 8)) return host::kFailed;
        std::vector<int> instances;
        if (found.handles(instances, ier)) return host::kFailed;
        for (int part : instances) {
            int geometry = 0;
            // A failed read and a geometry of 0 are treated alike, and the error word is cleared
            // so that the loop can go on.
            if (gwrsgr(&kModel, &part, &geometry, ier) || geometry == 0) {
                gj0rjo();
                *ier = 0;
                continue;
            }
            int show = 0, pick = 0, colour = 0, reserved = 0, width = 0, line_type = 0;
            if (girvis(&kModel, &geometry, &show, &pick, &colour, &reserved, &width, &line_type, ier))
                return host::kFailed;
            if (show == 1) parts.push_back(part);
        }
    }
    return host::kOk;
}

int read_picks(const int* field, std::vector<int>& picks, int* ier) {
    picks.clear();
    std::set<int> seen;
    int cursor = 0;
    for (;;) {
        int element = 0, last = 0;
        if (gmimse(field, &cursor, &element, &last, ier)) return host::kFailed;
        // An element read before would lead the cursor round again.
        if (last == 1 || !seen.insert(element).second) return host::kOk;
        // An element is kept only after the end test, so what comes with `last` equal to 1 is not
        // taken as a pick.
        picks.push_back(element);
        cursor = element;
    }
}

std::string count_text(int count, std::string_view label) {
    char field[16];
    // A count that does not fit five columns shows as stars, as a formatted write does.
    if (count > 99999 || count < -9999)
        std::snprintf(field, sizeof field, "*****");
    else
        std::snprintf(field, sizeof field, "%5d", count);
    std::string text = std::string(field) + std::string(label);
    // The text is padded or cut to 35: a count of 42 gives three blanks and "42", which leaves 30
    // characters for the label.
    text.resize(kInfoLen, ' ');
    return text;
}

int show_info(const std::string& text, int b, int* ier) {
    const int zero = 0;
    int answer = 0;
    // The answer of the call is dropped; only its return and the error word reach the caller.
    return giistp(text.data(), &zero, &b, &zero, &answer, ier, text.size());
}

void trace_failure(const char* routine, int ier) {
    if (f2tdbg()) std::printf(" >>> %s sort en erreur : %d\n", routine, ier);
}

}  // namespace hulfpdlg::views
