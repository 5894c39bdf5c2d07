// The names of the actions panel's choices, and the callout actions a view's callout state
// offers: available or not, with the delete or the add choice shown.
#include <algorithm>
#include <cstring>
#include <string>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/view_records.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;

// Builds eight-character object names from a letter, an action code and a suffix, and uses them to
// set up the callout actions. a1sic0 takes the state from current_callout, reduces it to the
// numbers mode, callout and fit, and passes them to a1sic1, which sets availability and
// visibility. Values read from variables arrive in the shared access block a1sapi, so each one has
// to be copied out before the next read.
constexpr char kObjectLetters[] = "VPTFBLOUK";
// Indexed by action number less one, so the order is the numbering callers use: action 14 is DELC.
constexpr const char* kCaseActionCodes[19] = {"DELE", "CREA", "MOVE", "DRES", "PROS", "LINK", "ISOL",
                                          "PARA", "SCHE", "ROTA", "SWAP", "MODE", "ADDC", "DELC",
                                          "MOVC", "GAPS", "GRAP", "TRAN", "ANAL"};
// The order carries meaning: a1sic1 takes the first 3, 4 or 5 entries by kind, its flag arrays
// follow the same order, and entries 0 and 1 are the pair that replace each other.
constexpr const char* kCalloutActions[5] = {"DELC", "ADDC", "GRAP", "GAPS", "MOVC"};
constexpr int kUnknownKind = 21008;

// The object kind a callout type belongs to (0: none).
int callout_kind(int type) {
    switch (type) {
        case 1: return 2;
        case 2:
        case 4: return 8;
        case 3: return 6;
        default: return 0;
    }
}

}  // namespace

namespace viewgen {

int current_callout(int* view, int* type, bool* is_drafting, int* ier) {
    *view = *type = 0;
    *is_drafting = false;
    if (viewgen::read_integer("VAR_DRXE", ier)) return host::kFailed;
    // Any value but 2 ends here with view and type at 0, which is a normal answer and not a
    // failure.
    if (viewgen::a1sapi().integer != 2) return host::kOk;
    *is_drafting = true;
    if (viewgen::read_integer("VAR_VIEW", ier)) return host::kFailed;
    *view = viewgen::a1sapi().integer;
    int list = 0;
    if (a10rca(&kModel, view, &list, ier)) return host::kFailed;
    if (list == 0) return host::kOk;
    // The list only proves that a callout exists, so it is released before the type is read.
    if (gusend(&list, ier) || a10rct(&kModel, view, type, ier)) return host::kFailed;
    return host::kOk;
}

}  // namespace viewgen

namespace {

// The panel choice or mode variable of a callout action: the letter, the code and the suffix.
std::string callout_action_name(char letter, const char* code, const char* suffix) {
    return std::string(1, letter) + code + suffix;
}

}  // namespace

extern "C" {

int a1sig1(const int* kind, const int* action, char* name, int* ier, std::size_t name_len) {
    *ier = 0;
    char composed[8];
    // Kind must be 1 to 9 and action 1 to 19, as neither is checked. Kind 2 with action 14 gives
    // PDELC_C0.
    composed[0] = kObjectLetters[*kind - 1];
    std::memcpy(composed + 1, kCaseActionCodes[*action - 1], 4);
    std::memcpy(composed + 5, "_C0", 3);
    std::memcpy(name, composed, std::min(name_len, sizeof composed));
    return host::kOk;
}

int a1sic2(const int* kind, int* result, int* ier) {
    *ier = 0;
    int view = 0, type = 0;
    bool drafting = false;
    if (viewgen::current_callout(&view, &type, &drafting, ier)) return host::kFailed;
    *result = drafting && type != 0 && callout_kind(type) == *kind ? 2 : 1;
    return host::kOk;
}

int a1sic1(const int* kind, const int* mode, const int* callout, const int* fit, int* ier) {
    *ier = 0;
    int available[5] = {0, 0, 0, 0, 0};
    // With mode 1 or fit 1 all five flags stay 0. Otherwise an existing callout (1) opens
    // everything except ADDC, and its absence opens ADDC alone.
    if (*mode != 1 && *fit != 1) {
        const int with[5] = {1, 0, 1, 1, 1}, without[5] = {0, 1, 0, 0, 0};
        std::memcpy(available, *callout == 1 ? with : without, sizeof available);
    }
    char letter = 0;
    int count = 0;
    switch (*kind) {
        case 2: letter = 'P', count = 5; break;
        case 6: letter = 'L', count = 3; break;
        case 8: letter = 'U', count = 4; break;
        default: *ier = kUnknownKind; return host::kFailed;
    }
    bool offered[5] = {};
    for (int k = 0; k < count; ++k) {
        int state = 1;
        if (viewgen::state_of(callout_action_name(letter, kCalloutActions[k], "_M0").c_str(), &state, ier))
            return host::kFailed;
        // Only an action whose _M0 variable stands at 2 is offered; the others are left untouched.
        if (state != 2) continue;
        offered[k] = true;
        const host::Name8 choice(callout_action_name(letter, kCalloutActions[k], "_C0"));
        if (hmkavl(choice.data(), &available[k], ier, choice.size())) return host::kFailed;
    }
    if (offered[0] && offered[1]) {
        // Callout 1 shows entry 0 (DELC) and hides entry 1 (ADDC); callout 2 does the reverse.
        // Callout 3 is displayed like 2, but add is 0, so ADDC is shown and unavailable.
        const int c = *callout == 3 ? 2 : *callout, show = 1, hide = 0, add = *callout != 3 ? 1 : 0;
        const host::Name8 shown(callout_action_name(letter, kCalloutActions[c - 1], "_C0"));
        const host::Name8 hidden(callout_action_name(letter, kCalloutActions[2 - c], "_C0"));
        const host::Name8 adding(callout_action_name(letter, "ADDC", "_C0"));
        if (hmkobv(shown.data(), &show, ier, shown.size()) || hmkobv(hidden.data(), &hide, ier, hidden.size()) ||
            hmkavl(adding.data(), &add, ier, adding.size()))
            return host::kFailed;
    }
    return host::kOk;
}

int a1sic0(const int* kind, int* ier) {
    *ier = 0;
    int mode = 1, callout = 2, fit = 1;
    auto reported = [ier] {
        gueror(ier);
        return host::kFailed;
    };
    int view = 0, type = 0;
    bool drafting = false;
    if (viewgen::current_callout(&view, &type, &drafting, ier)) return reported();
    if (drafting) {
        mode = 2;
        if (type == 0) {
            int options[4] = {};
            if (a10rop(&kModel, &view, options, ier)) return reported();
            // The generation record's values by kind: the first kind 2's, the second 8's, the third 6's.
            const int slot = *kind == 2 ? 0 : *kind == 8 ? 1 : *kind == 6 ? 2 : -1;
            // Kind 8 reads options[1]: a 1 there gives callout 2, anything else 3. A kind without
            // a slot also gives 3, and a1sic1 then refuses it.
            callout = slot >= 0 && options[slot] == 1 ? 2 : 3;
            fit = 2;
        } else {
            callout = 1;
            // A callout of type 3 fits kind 6 only; asked for kind 2 it gives fit 1, which keeps
            // the flags in a1sic1 at 0.
            fit = callout_kind(type) == *kind ? 2 : 1;
        }
    }
    if (a1sic1(kind, &mode, &callout, &fit, ier)) return reported();
    return host::kOk;
}

}  // extern "C"
