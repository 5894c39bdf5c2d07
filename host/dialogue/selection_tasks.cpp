// Selections, list picks and multi-selections for dialogue programs (see selection_tasks.h).
#include "host/dialogue/selection_tasks.h"

#include <algorithm>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/mmsession/references.h"
#include "host/model/routines.h"
#include "host/model/skins.h"

namespace {

using host::dialogue::Field;
using host::dialogue::Value;
using host::dialogue::fields;

Field* selection_variable(const char* routine, const int* id) {
    if (host::journal::enter(routine, std::to_string(*id))) return nullptr;
    return fields().by_id(*id);
}

void put_one_integer(Field& f, int value) { f.values.assign(1, Value{host::dialogue::kInteger, value, 0, {}}); }

// The selection holds exactly these picks, one row each.
void put_picks(Field& f, const std::vector<int>& picks) {
    f.values.clear();
    for (int e : picks) f.values.push_back(Value{host::dialogue::kInteger, e, 0, {}});
    f.pointer = 0;
    f.element = picks.empty() ? 0 : picks.back();
    f.second = 0;
}

}  // namespace

extern "C" {

int iblxopt() { return host::journal::enter("IBLXOPT") ? host::kFailed : host::kOk; }

int ibyvint(int* tens, int* units, int* to) {
    const Field* t = selection_variable("IBYVINT", tens);
    const Field* u = t ? fields().by_id(*units) : nullptr;
    Field* w = u ? fields().by_id(*to) : nullptr;
    if (!w) return host::kFailed;
    put_one_integer(*w, 10 * host::dialogue::current_integer(*t) + host::dialogue::current_integer(*u));
    return host::kOk;
}

int ibyocjs(int* list, int* selection) {
    const Field* l = selection_variable("IBYOCJS", list);
    Field* s = l ? fields().by_id(*selection) : nullptr;
    if (!s) return host::kFailed;
    const int picked = host::dialogue::current_integer(*l);
    put_picks(*s, picked ? std::vector<int>{picked} : std::vector<int>{});
    return host::kOk;
}

int ibyocsj(int* selection, int* list) {
    const Field* s = selection_variable("IBYOCSJ", selection);
    Field* l = s ? fields().by_id(*list) : nullptr;
    if (!l) return host::kFailed;
    const std::vector<int> picks = host::dialogue::selected_elements(*s);
    if (picks.empty()) return host::kOk;
    put_one_integer(*l, picks.front());
    l->pointer = 0;
    return host::kOk;
}

int f4imsl(int* stack, int* count) {
    Field* s = selection_variable("F4IMSL", stack);
    Field* n = s ? fields().by_id(*count) : nullptr;
    if (!n) return host::kFailed;
    int ier = 0;
    int list = host::dialogue::current_integer(*s);
    // A stack left by the selection before is emptied rather than left behind; one a step freed
    // already is replaced, its refusal not left pending.
    if (list != 0) {
        const host::KeptError kept;
        if (gusemp(&list, &ier) == host::kOk) {
            put_one_integer(*n, 0);
            return host::kOk;
        }
    }
    if (host::new_handle_list({}, &list, &ier)) return host::kFailed;
    put_one_integer(*s, list);
    put_one_integer(*n, 0);
    return host::kOk;
}

int f4pmsl(int* picks, int* stack, int* count) {
    const Field* p = selection_variable("F4PMSL", picks);
    Field* s = p ? fields().by_id(*stack) : nullptr;
    Field* n = s ? fields().by_id(*count) : nullptr;
    if (!n) return host::kFailed;
    int ier = 0;
    const int list = host::dialogue::current_integer(*s);
    std::vector<int> held;
    if (host::read_handles(list, held, &ier)) return host::kFailed;
    for (int e : host::dialogue::selected_elements(*p)) {
        if (std::find(held.begin(), held.end(), e) != held.end()) continue;
        if (host::push_handle(list, e, &ier)) return host::kFailed;
        held.push_back(e);
    }
    put_one_integer(*n, int(held.size()));
    return host::kOk;
}

int f4vmsl(int* picks) {
    Field* p = selection_variable("F4VMSL", picks);
    if (!p) return host::kFailed;
    put_picks(*p, {});
    return host::kOk;
}

int f4nmsl(int* picks, int* stack) {
    const Field* p = selection_variable("F4NMSL", picks);
    if (!p || !fields().by_id(*stack)) return host::kFailed;
    return host::dialogue::selected_elements(*p).empty() ? host::kFailed : host::kOk;
}

int f4dmsl(int* stack, int* count) {
    Field* s = selection_variable("F4DMSL", stack);
    Field* n = s ? fields().by_id(*count) : nullptr;
    if (!n) return host::kFailed;
    int list = host::dialogue::current_integer(*s), ier = 0;
    if (list != 0 && gusend(&list, &ier)) return host::kFailed;
    put_one_integer(*s, 0);
    put_one_integer(*n, 0);
    return host::kOk;
}

int shhera(int* selection) {
    Field* s = selection_variable("SHHERA", selection);
    if (!s) return host::kFailed;
    int model = 0, ier = 0;
    giunum(&model);
    for (int e : host::dialogue::selected_elements(*s))
        if (gieras(&model, &e, &ier)) return host::kFailed;
    put_picks(*s, {});
    return host::kOk;
}

int iblfhlt(int* selection, int* flag) {
    const Field* s = selection_variable("IBLFHLT", selection);
    const Field* f = s ? fields().by_id(*flag) : nullptr;
    if (!f) return host::kFailed;
    int model = 0, ier = 0;
    giunum(&model);
    const int on = host::dialogue::current_integer(*f) != 0 ? 1 : 0;
    for (int e : host::dialogue::selected_elements(*s))
        if (giihlt(&model, &e, &on, &ier)) return host::kFailed;
    return host::kOk;
}

}  // extern "C"
