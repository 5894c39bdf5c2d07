// The update user panel "PNLUS": built once and shown again, its confirming choice offered while
// the list holds lines, and the needs of computing the listed views (or the current one) handed
// to the creation steps, with a warning for a session model read with DRAFT on.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/resources.h"
#include "host/drafting/update_needs.h"
#include "host/errors/errors.h"
#include "host/errors/members.h"
#include "host/kernel/error_records.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/strings/strings.h"
#include "viewgen/dialogue/panel_objects.h"
#include "viewgen/generate/resource_check.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::a1sapi;
using viewgen::kModel;

constexpr int kDraftModeWarning = 21215;

int build_update_panel(int panel_id, int* ier) {
    bool special = false;
    if (viewgen::special_presentation(&special, ier) || viewgen::create_object("SESSION", "PANEL", "PNLUS", ier) ||
        viewgen::set_attribute("PNLLOC", 1, ier) || viewgen::set_attribute("DSPDIR", 0, ier) ||
        viewgen::set_panel_type(special, ier))
        return host::kFailed;
    if (viewgen::create_objects("PNLUS",
                                {{"", "REGION", "DREG0_US", {{"CENTER", 1}, {"DSPDIR", 0}}},
                                 {"DREG0_US", "REGION", "DREG1_US", {}},
                                 {"DREG0_US", "REGION", "DREG2_US", {{"DSPDIR", 1}}},
                                 {"DREG2_US", "REGION", "DREG3_US", {{"CENTER", 1}}},
                                 {"DREG2_US", "REGION", "DREG4_US", {{"CENTER", 1}}},
                                 {"DREG1_US", "LIST", "LST_US", {{"LSTWIDTH", 25}, {"PMTWIDTH", 0}}}},
                                ier) ||
        viewgen::set_text_attribute("INDEX", "IND_US", 80, ier) ||
        viewgen::create_objects("PNLUS",
                                {{"LST_US", "COLUMN", "VAL_US", {{"PMTWIDTH", 0}}},
                                 {"DREG3_US", "COMMAND", "CMD1_US", {}},
                                 {"CMD1_US", "CHOICE", "CHO1_US", {}},
                                 {"DREG4_US", "COMMAND", "CMD2_US", {}},
                                 {"CMD2_US", "CHOICE", "CHO2_US", {}}},
                                ier))
        return host::kFailed;
    return gmoevt(&panel_id, ier);
}

int update_list_lines(int* lines, int* ier) {
    if (viewgen::look_up("LST_US", ier)) return host::kFailed;
    int position = 0;
    return gmiptr(&a1sapi().id, &position, lines, ier);
}

// The views of the list's lines (or the current view when it has none) pushed on the stack.
int listed_views(int stack, int* ier) {
    int lines = 0;
    if (update_list_lines(&lines, ier)) return host::kFailed;
    const int list = a1sapi().id;
    if (lines == 0) {
        int ws = 0, master = 0, draft = 0, vref = 0, view = 0, layer = 0;
        int at = 0;
        return gircur(&kModel, &ws, &master, &draft, &vref, &view, &layer, ier) || host::push_handle(stack, view, ier, &at);
    }
    const int first = 1, step = 1;
    for (int k = 1; k <= lines; ++k) {
        if (k == 1 ? gmoptr(&list, &first, ier) : gmopto(&list, &step, ier)) return host::kFailed;
        viewgen::DialogueAccess& a = a1sapi();
        a.position = 1;
        if (gmikey(&list, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, ier, sizeof a.text))
            return host::kFailed;
        // A line names a view by the marker the list was filled with: its code, then "V".
        if (a.text[4] != 'V') continue;
        int code = 0, view = 0, at = 0;
        std::memcpy(&code, a.text, sizeof code);
        if (giupla(&code, &view, ier) || host::push_handle(stack, view, ier, &at)) return host::kFailed;
    }
    return host::kOk;
}

// The needs of computing the listed views written for the creation steps; valid when they were.
int write_update_needs(bool* valid, int* ier) {
    const int four = 4;
    int stack = 0;
    if (gusini(&four, &stack, ier)) return host::kFailed;
    int index_need = 0, data_need = 0;
    const int failed = listed_views(stack, ier) || a10cir(&kModel, &stack, &index_need, &data_need, ier) ||
                       viewgen::write_integer("IND_NEC", index_need, ier) ||
                       viewgen::write_integer("DAT_NEC", data_need, ier);
    int freed = 0;
    gusend(&stack, failed ? &freed : ier);
    *valid = !failed && *ier == 0;
    return failed || *ier != 0;
}

// The text of the warning for the last session model read with DRAFT on; empty when none is.
int draft_mode_warning(std::string* text, int* ier) {
    std::vector<std::string> lines;
    if (viewgen::draft_model_lines(&lines, ier)) return host::kFailed;
    if (!lines.empty()) {
        *text = lines.back();
        text->resize(80, ' ');
    }
    return host::kOk;
}

int update_request(int* ier) {
    bool valid = false;
    if (write_update_needs(&valid, ier)) return host::kFailed;
    std::string warning;
    if (draft_mode_warning(&warning, ier)) return host::kFailed;
    if (!warning.empty()) {
        *ier = kDraftModeWarning;
        const int none = 0, one = 1, len = 80;
        guepar(ier, &none, nullptr, &none, nullptr, &one, &len, warning.data(), warning.size());
        return host::kFailed;
    }
    if (!valid) return host::kOk;
    // The confirmation is asked once the needs stand.
    const host::Name8 confirm("PRPT3_US");
    const int key_len = 8;
    int id = 0, quiet = 0;
    if (gmiqid(&key_len, confirm.data(), &id, &quiet, confirm.size())) return host::kOk;
    const int off = 0, on = 2;
    return gmoprt(&id, &off, ier) || gmoevt(&id, ier) || gmoprt(&id, &on, ier);
}

}  // namespace

extern "C" {

int a1tcus() {
    static int ier;
    ier = 0;
    if (viewgen::has_value("PNLUS", &ier)) return 0;
    const int panel_id = a1sapi().id;
    if (a1sapi().integer == 0) {
        build_update_panel(panel_id, &ier);
        return 0;
    }
    viewgen::show_object("PNLUS", 1, &ier);
    return 0;
}

int a1tcp1() {
    static int ier;
    ier = 0;
    int lines = 0;
    if (update_list_lines(&lines, &ier) || lines != 0) return 1;
    const int off = 0;
    return hmkavl("CHO2_US", &off, &ier, 8) ? 1 : 0;
}

int a1tcp2() {
    static int ier;
    ier = 0;
    int lines = 0;
    if (update_list_lines(&lines, &ier) || lines == 0) return 1;
    const int on = 1;
    return hmkavl("CHO2_US", &on, &ier, 8) ? 1 : 0;
}

int a1tcid() {
    static int ier;
    ier = 0;
    update_request(&ier);
    if (ier > 0) gueror(&ier);
    return 0;
}

}  // extern "C"
