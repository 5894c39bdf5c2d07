// The "Update Views" list: a drawing line chosen chooses all its views, a view taken out takes its
// drawing line out too. The choice as it stood after the last call is kept in the user-panel
// table: its count, then the code of each chosen line. The last chosen line of a list is its last
// row here, so a list's row count stands for its current position. A view picked, or the current
// view, is added to the choice by its line.
#include <algorithm>
#include <cstring>
#include <vector>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/records.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "viewgen/viewgen.h"

namespace {

struct UpdateLine {
    int code = 0;     // the first four characters as one word
    char status = 0;  // 'D' a drawing line, 'V' a view line
};

bool g_choice_saved = false;

int read_update_line(const int* id, int position, UpdateLine* out, int* ier) {
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    a.position = 1;
    if (gmoptr(id, &position, ier) || gmikch(id, &a.position, &a.text_len, a.text, ier, sizeof a.text))
        return host::kFailed;
    std::memcpy(&out->code, a.text, sizeof out->code);
    out->status = a.text[4];
    return host::kOk;
}

std::vector<int> saved_choice() {
    const viewgen::UserPanelTable& t = viewgen::a1usco();
    if (!g_choice_saved || t.rows <= 0) return {};
    const int* d = static_cast<const int*>(host::table_data(t.handle));
    if (!d) return {};
    const int n = std::clamp(d[0], 0, t.rows - 1);
    return std::vector<int>(d + 1, d + 1 + n);
}

bool among(const std::vector<int>& codes, int code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); }

// The position of code among the chosen lines 1 to last, 0 when it is not there.
int chosen_position(const int* chosen, int last, int code, int* ier) {
    for (int k = 1; k <= last; ++k) {
        UpdateLine e;
        if (read_update_line(chosen, k, &e, ier)) return -1;
        if (e.code == code) return k;
    }
    return 0;
}

int remove_chosen(const int* chosen, int position, int* ier) {
    const host::Name8 panel("LST_US");
    if (gmoptr(chosen, &position, ier) || gmoraz(chosen, ier)) return host::kFailed;
    return hmkhlt(panel.data(), ier, panel.size());
}

int save_choice(const int* chosen, int* ier) {
    int position = 0, last = 0;
    if (gmiptr(chosen, &position, &last, ier)) return host::kFailed;
    viewgen::UserPanelTable& t = viewgen::a1usco();
    if (t.rows > 0 && detes(&t.handle, ier)) return host::kFailed;
    t = {};
    if (last > 0) {
        const int kind = 2, size = last + 1;
        int index = 0, handle = 0;
        if (altes(host::table_anchor(), &kind, &size, &index, &handle, ier)) return host::kFailed;
        t.handle = handle;
        t.rows = size;
        int* d = static_cast<int*>(host::table_data(handle));
        d[0] = last;
        const int one = 1;
        for (int k = 1; k <= last; ++k) {
            if (k == 1 ? gmoptr(chosen, &one, ier) : gmopto(chosen, &one, ier)) return host::kFailed;
            viewgen::DialogueAccess& a = viewgen::a1sapi();
            a.position = 1;
            if (gmikch(chosen, &a.position, &a.text_len, a.text, ier, sizeof a.text)) return host::kFailed;
            std::memcpy(&d[k], a.text, sizeof d[k]);
        }
    }
    g_choice_saved = true;
    return gmomdr(chosen, ier);
}

void keep_update_list(int* ier) {
    if (viewgen::look_up("LST_US", ier)) return;
    const int chosen = viewgen::a1sapi().id;
    if (viewgen::look_up("IND_US", ier)) return;
    const int lines = viewgen::a1sapi().id;
    int position = 0, last = 0, shown = 0;
    if (gmiptr(&chosen, &position, &last, ier) || gmiptr(&lines, &position, &shown, ier)) return;

    // The line that changed, and whether it was added or taken out.
    const std::vector<int> saved = saved_choice();
    const int n = int(saved.size());
    UpdateLine changed;
    bool added = false;
    if (last > 0 && (n == 0 || n <= last)) {
        if (read_update_line(&chosen, last, &changed, ier)) return;
        added = true;
    } else if (last > 0) {
        changed.code = saved[std::size_t(n - 1)];
        for (int k = 1; k <= last; ++k) {
            UpdateLine e;
            if (read_update_line(&chosen, k, &e, ier)) return;
            if (e.code != saved[std::size_t(k - 1)]) {
                changed.code = saved[std::size_t(k - 1)];
                break;
            }
        }
    } else if (n > 0) {
        changed.code = saved[0];
    } else {
        return;
    }

    int found = 0;
    for (int k = 1; k <= shown && !found; ++k) {
        UpdateLine e;
        if (read_update_line(&lines, k, &e, ier)) return;
        if (e.code != changed.code) continue;
        found = k;
        if (!added) changed.status = e.status;
    }
    if (!found) return;

    const host::Name8 panel("LST_US");
    if (changed.status == 'D') {
        for (int k = found + 1; k <= shown; ++k) {
            UpdateLine view;
            if (read_update_line(&lines, k, &view, ier)) return;
            if (view.status != 'V') break;
            if (!added && last > 0) {
                const int at = chosen_position(&chosen, last, view.code, ier);
                if (at <= 0 || remove_chosen(&chosen, at, ier)) return;
                --last;
            } else if (added && !among(saved, view.code)) {
                if (gmoptr(&lines, &k, ier) || gmocop(&lines, &chosen, ier)) return;
                ++last;
            }
            if (hmkhlt(panel.data(), ier, panel.size())) return;
        }
    } else if (!added) {
        int drawing = 0;
        UpdateLine above;
        for (int k = found - 1; k >= 1 && !drawing; --k) {
            if (read_update_line(&lines, k, &above, ier)) return;
            if (above.status == 'D') drawing = k;
        }
        if (!drawing) return;
        if (among(saved, above.code) && last > 0) {
            const int at = chosen_position(&chosen, last, above.code, ier);
            if (at <= 0 || remove_chosen(&chosen, at, ier)) return;
        }
    }
    save_choice(&chosen, ier);
}

constexpr int kViewKindNotListed = 21178;

// Adds the view's line of the list shown to the choice, unless it is chosen already or not shown.
int choose_view_line(int view, int* ier) {
    if (viewgen::look_up("LST_US", ier)) return host::kFailed;
    const int chosen = viewgen::a1sapi().id;
    if (viewgen::look_up("IND_US", ier)) return host::kFailed;
    const int lines = viewgen::a1sapi().id;
    int position = 0, last = 0, shown = 0;
    if (gmiptr(&chosen, &position, &last, ier) || gmiptr(&lines, &position, &shown, ier)) return host::kFailed;
    if (chosen_position(&chosen, last, view, ier)) return *ier ? host::kFailed : host::kOk;
    for (int k = 1; k <= shown; ++k) {
        UpdateLine e;
        if (read_update_line(&lines, k, &e, ier)) return host::kFailed;
        if (e.code != view || e.status != 'V') continue;
        const host::Name8 panel("LST_US");
        if (gmoptr(&lines, &k, ier) || gmocop(&lines, &chosen, ier) || hmkhlt(panel.data(), ier, panel.size()))
            return host::kFailed;
        return save_choice(&chosen, ier);
    }
    return host::kOk;
}

// The view picked in "VIEW_SUP", when it is a view of the current draft of a kind that is listed.
int picked_view_line(int* ier) {
    if (viewgen::look_up("VIEW_SUP", ier)) return host::kFailed;
    int view = 0, second = 0, draft = 0;
    if (gmisel(&viewgen::a1sapi().id, &view, &second, ier) || gircdr(&viewgen::kModel, &draft, ier))
        return host::kFailed;
    int own_draft = 0, ws = 0, filter = 0, bplane = 0, set = 0, mirror = 0, flag = 0, kind = 0;
    double scale = 0, angle = 0, origin[2] = {}, frame[4] = {};
    if (girvie(&viewgen::kModel, &view, &own_draft, &ws, &filter, &bplane, &set, &scale, &mirror, &angle, origin,
               frame, &flag, ier))
        return host::kFailed;
    if (own_draft != draft) return host::kOk;
    if (girvio(&viewgen::kModel, &view, &kind, ier)) return host::kFailed;
    if (kind != 0 && kind != 2) {
        *ier = kViewKindNotListed;
        return host::kFailed;
    }
    return choose_view_line(view, ier);
}

int current_view_line(int* ier) {
    int ws = 0, master = 0, draft = 0, vref = 0, view = 0, layer = 0;
    if (gircur(&viewgen::kModel, &ws, &master, &draft, &vref, &view, &layer, ier)) return host::kFailed;
    return choose_view_line(view, ier);
}

}  // namespace

extern "C" {

int a1tsvu() {
    static int ier;
    ier = 0;
    if (picked_view_line(&ier) && ier != 0) gueror(&ier);
    return 0;
}

int a1tscu() {
    static int ier;
    ier = 0;
    if (current_view_line(&ier) && ier != 0) gueror(&ier);
    return 0;
}

int a1tgsu() {
    static int ier;
    ier = 0;
    keep_update_list(&ier);
    return 0;
}

}  // extern "C"
