// Members placed on the centre of their T-web moved to the side of the web, for the members
// picked or for every visible member of the model, and the count of those moved shown.
#include <cstdio>
#include <vector>

#include "host/callconv.h"
#include "host/dialogue/interface_values.h"
#include "host/errors/errors.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/mmsession/references.h"
#include "hulfpdlg/hulfpdlg.h"
#include "hulfpdlg/views/views.h"

namespace hulfpdlg::views::web_side {
namespace {

// The working words of the two tools, kept between calls.
struct WebSideWork {
    int ier = 0, model = 0, picked = 0, count = 0, updated = 0;
} g_web;

// Hands the members to the placement update and shows how many it moved.
int update_members(int model, const std::vector<int>& members, int* ier) {
    HostList work, done, spare;
    if (host::new_handle_list(members, work.out(), ier)) return host::kFailed;
    if (j70upts(&model, work.in(), done.out(), spare.out(), ier)) return host::kFailed;
    g_web.updated = done.count(ier);
    if (*ier) return host::kFailed;
    return show_info(count_text(g_web.updated, " MEMBERS UPDATED"), 1, ier);
}

// The failure's end in both tools: trace and report.
void report_failure(const char* routine, int* ier) {
    trace_failure(routine, *ier);
    if (*ier != 0) gueror(ier);
}

int update_picked() {
    g_web = WebSideWork{};
    int* ier = &g_web.ier;
    giunum(&g_web.model);
    const int eight = 8;
    int count = 0;
    if (ibiki4(&eight, "STSE_PIL", &count, &g_web.picked, ier, 8)) return report_failure("shhtws", ier), host::kOk;
    std::printf(" <shhtws> jpmem : %d\n", g_web.picked);
    std::vector<int> members;
    if (g_web.picked != 0) {
        HostList picked(g_web.picked);
        g_web.count = picked.count(ier);
        // The picked stack stays the dialogue's.
        picked.release();
        if (*ier) return report_failure("shhtws", ier), host::kOk;
        std::printf(" <shhtws> jpmem : %d\n", g_web.picked);
        std::printf(" <shhtws> nbele : %d\n", g_web.count);
        if (host::read_handles(g_web.picked, members, ier) || update_members(g_web.model, members, ier))
            return report_failure("shhtws", ier), host::kOk;
        return host::kOk;
    }
    if (show_info(count_text(0, " MEMBERS UPDATED"), 1, ier)) report_failure("shhtws", ier);
    return host::kOk;
}

int update_all() {
    g_web = WebSideWork{};
    int* ier = &g_web.ier;
    std::vector<int> members;
    if (visible_parts({"F8MEMPHY"}, members, ier) || update_members(kModel, members, ier)) {
        report_failure("shhtwa", ier);
        return host::kFailed;
    }
    return host::kOk;
}

}  // namespace
}  // namespace hulfpdlg::views::web_side

extern "C" {

int shhtws() { return hulfpdlg::views::web_side::update_picked(); }
int shhtwa() { return hulfpdlg::views::web_side::update_all(); }

}  // extern "C"
