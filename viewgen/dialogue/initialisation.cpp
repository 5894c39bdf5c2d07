// The case numbers written when the dialogue starts; the current view, plane and drafting mode,
// and the panel options of the caller, when a function starts; the view-kind lists of "New"; the
// choice the caller asked to start.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/services_applications.h"
#include "host/drafting/view_records.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "viewgen/dialogue/plane_areas.h"
#include "viewgen/viewgen.h"

extern "C" {

int a1sig0(int* ier) {
    static const char* const kActions[19] = {"CAS_DELE", "CAS_CREA", "CAS_MOVE", "CAS_DRES", "CAS_PROS",
                                             "CAS_LINK", "CAS_ISOL", "CAS_PARA", "CAS_SCAL", "CAS_ROTA",
                                             "CAS_SWAP", "CAS_MODE", "CAS_ADDC", "CAS_DELC", "CAS_MOVC",
                                             "CAS_GAPS", "CAS_GRAP", "CAS_TRAN", "CAS_ANAL"};
    *ier = 0;
    for (int k = 0; k < 19; ++k)
        if (viewgen::write_integer(kActions[k], k + 1, ier)) return host::kFailed;
    return host::kOk;
}

int a1tig9() {
    static const char* const kCases[8] = {"CAS_VIEW", "CAS_PLAN", "CAS_TEXT", "CAS_FRAM",
                                          "CAS_INDI", "CAS_SELE", "CAS_SECT", "CAS_COUP"};
    static const int kValues[8] = {1, 2, 3, 4, 1, 2, 1, 0};
    int ier = 0;
    for (int k = 0; k < 8; ++k)
        if (viewgen::write_integer(kCases[k], kValues[k], &ier)) return 0;
    a1sig0(&ier);
    return 0;
}

}  // extern "C"

namespace {

using viewgen::kModel;

// The texts of the view-kind list are cut to the column's width.
constexpr std::size_t kKindTextLen = 16;

int write_current_state(int* ier) {
    int cur[6] = {};
    if (gircur(&kModel, &cur[0], &cur[1], &cur[2], &cur[3], &cur[4], &cur[5], ier)) return host::kFailed;
    const int view = cur[4];
    int plane = 0;
    if (girbpl(&kModel, &plane, ier)) return host::kFailed;
    if (viewgen::write_integer("VAR_VIEW", view, ier) || viewgen::write_integer("VAR_PLAN", plane, ier))
        return host::kFailed;
    int generation[4] = {};
    if (a10rop(&kModel, &view, generation, ier)) return host::kFailed;
    return viewgen::write_integer("VAR_DRXE", generation[0] != 0 ? 2 : 1, ier);
}

// One row of both lists: the name into "VIEW_CLI", the text into "VIEW_COL".
int write_kind_row(int names, int texts, int k, std::string_view name, std::string_view text, int* ier) {
    // Row k of each list, which stays the lists' current row: the last row tells their length.
    if (gmoptr(&names, &k, ier) || gmoptr(&texts, &k, ier)) return host::kFailed;
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    a.position = 1;
    a.kind = host::dialogue::kName;
    a.integer = k;
    a.text_len = int(name.size());
    host::copy_out(name, a.text, sizeof a.text);
    if (gmokey(&names, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, ier, sizeof a.text))
        return host::kFailed;
    a.kind = host::dialogue::kText;
    a.text_len = int(std::min(text.size(), kKindTextLen));
    host::copy_out(text.substr(0, std::size_t(a.text_len)), a.text, sizeof a.text);
    return gmokey(&texts, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, ier, sizeof a.text);
}

int prompt_of(int id, std::string* text, int* ier) {
    char buffer[80];
    int len = 0;
    if (gmipro(&id, buffer, &len, ier, sizeof buffer)) return host::kFailed;
    text->assign(buffer, std::size_t(std::clamp(len, 0, 80)));
    return host::kOk;
}

int fill_kind_lists(const int* affi_new, bool long_list, int* ier) {
    int count = 0;
    if (gmiqva(affi_new, &count, ier)) return host::kFailed;
    if (count == 1) return host::kOk;
    if (viewgen::look_up("VIEW_CLI", ier)) return host::kFailed;
    const int names = viewgen::a1sapi().id;
    if (viewgen::look_up("VIEW_COL", ier)) return host::kFailed;
    const int texts = viewgen::a1sapi().id;
    const int start = 0;
    if (gmoptr(&names, &start, ier) || gmoptr(&texts, &start, ier)) return host::kFailed;
    int aec_state = 1;
    if (viewgen::state_of("C0M_LAEC", &aec_state, ier) || viewgen::has_value("C0M_NAME", ier)) return host::kFailed;
    const bool aec = aec_state == 2 && viewgen::a1sapi().integer == 1;
    std::vector<std::pair<std::string, std::string>> rows;
    if (aec) {
        const int c0m_name = viewgen::a1sapi().id;
        static const char* const kAecNames[12] = {"VIEW_AEC0001", "VIEW_AEC0002", "VIEW_AEC0003", "VIEW_AEC0004",
                                                  "VIEW_AEC0005", "VIEW_AEC0006", "VIEW_AEC0007", "VIEW_AEC0008",
                                                  "VIEW_AEC0009", "VIEW_DET0001", "VIEW_COU0001", "VIEW_SAM0001"};
        const int entries = long_list ? 12 : 6;
        for (int k = 1; k <= entries; ++k) {
            const int p = !long_list && k > 3 ? k + 6 : k;
            viewgen::DialogueAccess& a = viewgen::a1sapi();
            if (gmikey(&c0m_name, &p, &a.kind, &a.integer, &a.real, &a.text_len, a.text, ier, sizeof a.text))
                return host::kFailed;
            std::string text;
            if (prompt_of(a.integer, &text, ier)) return host::kFailed;
            rows.emplace_back(kAecNames[p - 1], text);
        }
    } else {
        int drafting_parts = 0, drawing_parts = 0;
        if (a10smq(&kModel, &drafting_parts, ier)) return host::kFailed;
        if (drafting_parts == 0 && a8tprt(&kModel, &drawing_parts, ier)) {
            // The drawing module's failure only means it knows no part.
            guerjo();
            *ier = 0;
            drawing_parts = 0;
        }
        static const char* const kNames[9] = {"VIEW_PRO0004", "VIEW_PRO0001", "VIEW_COU0001",
                                               "VIEW_DET0001", "VIEW_PRO0002", "VIEW_SEC0001",
                                               "VIEW_PRO0003", "VIEW_SAM0001", "VIEW_PRO0005"};
        constexpr std::string_view kCodes = "PRMPRICOUDETAUXSECISOSAMSHM";
        const int entries = drafting_parts > 0 || drawing_parts > 0 ? 9 : 8;
        for (int k = 1; k <= entries; ++k) {
            const std::string choice = "VIEW_" + std::string(kCodes.substr(std::size_t(k - 1) * 3, 3));
            if (viewgen::look_up(choice.c_str(), ier)) return host::kFailed;
            std::string text;
            if (prompt_of(viewgen::a1sapi().id, &text, ier)) return host::kFailed;
            rows.emplace_back(kNames[k - 1], text);
        }
    }
    for (std::size_t k = 0; k < rows.size(); ++k)
        if (write_kind_row(names, texts, int(k) + 1, rows[k].first, rows[k].second, ier)) return host::kFailed;
    return host::kOk;
}

// Moves the one text of a caller's variable into a variable of the dialogue; false when the
// caller's holds no single value.
int move_text(const char* from, const char* to, int kind, bool* moved, int* ier) {
    *moved = false;
    if (viewgen::has_value(from, ier)) return host::kFailed;
    if (viewgen::a1sapi().integer != 1) return host::kOk;
    if (viewgen::read_text(from, ier)) return host::kFailed;
    const std::string text(viewgen::a1sapi().text, std::size_t(std::clamp(viewgen::a1sapi().text_len, 0, 80)));
    if (viewgen::reset_variable(from, ier) || viewgen::write_text(to, text, kind, ier)) return host::kFailed;
    *moved = true;
    return host::kOk;
}

int start_asked_choice(int* ier) {
    if (viewgen::has_value("C0M_VCRE", ier)) return host::kFailed;
    std::string choice;
    if (viewgen::a1sapi().integer == 1) {
        if (viewgen::read_text("C0M_VCRE", ier)) return host::kFailed;
        choice.assign(viewgen::a1sapi().text, 8);
        if (viewgen::reset_variable("C0M_VCRE", ier)) return host::kFailed;
        if (choice == "VISOL_C0" || choice == "VLINK_C0" || choice == "VPROS_C0" || choice == "VDRES_C0") {
            if (viewgen::read_integer("VAR_DRXE", ier)) return host::kFailed;
            if (viewgen::a1sapi().integer == 1) choice.clear();
        }
    }
    if (choice.empty()) {
        int move = 1;
        if (viewgen::state_of("VMOVE_M0", &move, ier)) return host::kFailed;
        return move == 2 ? viewgen::raise_event("VMOVE_C0", ier) : host::kOk;
    }
    // A name that is no choice of the dialogue fails its look-up.
    const std::string key(host::rtrim(choice));
    if (viewgen::raise_event(key.c_str(), ier)) return host::kFailed;
    bool moved = false;
    if (key == "VCREA_C0") {
        if (move_text("C0M_LIST", "VIEW_VLI", host::dialogue::kName, &moved, ier) || !moved) return *ier ? 1 : 0;
        if (viewgen::has_value("C0M_JELE", ier)) return host::kFailed;
        if (viewgen::a1sapi().integer != 1) return host::kOk;
        if (viewgen::read_integer("C0M_JELE", ier)) return host::kFailed;
        const int element = viewgen::a1sapi().integer;
        if (viewgen::reset_variable("C0M_JELE", ier) || viewgen::write_integer("DROITEMP", element, ier))
            return host::kFailed;
    } else if (key == "VMOVE_C0") {
        if (move_text("C0M_LIST", "VIEW_VLI", host::dialogue::kName, &moved, ier) || !moved) return *ier ? 1 : 0;
    } else if (key == "VDELE_C0") {
        if (viewgen::has_value("C0M_JELE", ier)) return host::kFailed;
        if (viewgen::a1sapi().integer != 1) return host::kOk;
        if (viewgen::reset_variable("C0M_JELE", ier)) return host::kFailed;
    } else {
        return host::kOk;
    }
    if (viewgen::raise_event("VAR_SAVE", ier)) return host::kFailed;
    return viewgen::raise_event("EVENT_C3", ier);
}

}  // namespace

extern "C" {

int a1tig4() {
    static int ier;
    ier = 0;
    write_current_state(&ier);
    gueror(&ier);
    return 0;
}

int a1tig8() {
    static const char* const kSuffixes[3] = {"UPDA", "COTA", "TRAN"};
    int ier = 0;
    for (const char* s : kSuffixes) {
        const std::string from = std::string("C0M_") + s, to = std::string("VAR_") + s;
        if (viewgen::has_value(from.c_str(), &ier)) return 0;
        int value = 1;
        if (viewgen::a1sapi().integer == 1) {
            if (viewgen::read_integer(from.c_str(), &ier)) return 0;
            value = viewgen::a1sapi().integer;
        }
        if (viewgen::write_integer(to.c_str(), value, &ier)) return 0;
    }
    return 0;
}

int a1tig1(const int* affi_new) {
    int ier = 0;
    const bool long_list = ibaxshp() == 1 && ibaxfmi() == 1;
    fill_kind_lists(affi_new, long_list, &ier);
    return 0;
}

int a1tiv1() {
    int ier = 0;
    start_asked_choice(&ier);
    return 0;
}

}  // extern "C"

namespace {

int aec_kind(int* ier) {
    if (viewgen::read_text("VIEW_NUM", ier)) return host::kFailed;
    // The row names its kind and, in characters 9 to 12, its number.
    const viewgen::DialogueAccess& a = viewgen::a1sapi();
    const int number = std::atoi(std::string(a.text + 8, 4).c_str());
    if (std::string_view(a.text, 8) != "VIEW_AEC" || number < 1 || number > 9) {
        *ier = 21008;
        return host::kFailed;
    }
    return viewgen::write_integer("CAS_AECV", number, ier);
}

}  // namespace

extern "C" {

int a1tint() {
    static int ier;
    ier = 0;
    const int expected = 0;
    int previous = 0;
    gueact(&expected, &previous);
    const host::Name8 area(viewgen::kPlaneWordsArea);
    const viewgen::PlaneWords zero{};
    const int length = int(sizeof zero), offset = 0;
    // An area left from an earlier definition is cleared instead.
    if (giawri(area.data(), &length, &zero, &ier, area.size()) &&
        giamod(area.data(), &length, &offset, &zero, &ier, area.size())) {
        const int name_len = 7;
        bftier(&ier, "A1TINT;", &name_len, 7);
    } else {
        ier = 0;
    }
    gueact(&previous, &previous);
    if (ier != 0) gueror(&ier);
    return 0;
}

int a1tiv2() {
    static int ier;
    ier = 0;
    aec_kind(&ier);
    gueror(&ier);
    return 0;
}

int a1tic0(const int* cas_plan) {
    static int ier;
    ier = 0;
    if (!viewgen::read_value(cas_plan, 1, &ier)) {
        const int callout_case = viewgen::a1sapi().integer;
        a1sic0(&callout_case, &ier);
    }
    gueror(&ier);
    return 0;
}

}  // extern "C"
