// The detail core's side of a transfer into a space detail: marks, collection, the move of the
// marked elements and the offer of the target detail.
#include "host/lists/handle_lists.h"
#include "host/model/space_transfers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "host/dialogue/detail_space.h"
#include "host/journal/journal.h"
#include "host/kernel/matrix_services.h"
#include "host/lists/lists.h"
#include "host/mmsession/objects.h"
#include "host/model/axis_systems.h"
#include "host/model/internal.h"
#include "host/model/routines.h"
#include "host/model/space_copies.h"
#include "host/model/space_details.h"

using namespace host::model;
namespace ds = host::detail_space;

namespace {

// One set shared by the marking calls below and read by d3tcet. Being a set, it drops an element
// marked twice and yields its marks in ascending order. Marks outlive a transfer: detdeb empties
// the set, d3tcet and d3tmul do not.
std::set<int>& transfer_marks() {
    static std::set<int> s;
    return s;
}

// Whether an element can go into the detail: a point, a line or a ditto of another detail, not
// in the detail already.
bool transferable(const Model& m, int elem, int detail) {
    const Word* r = record(m, elem);
    if (!r) return false;
    const Header h = header(r);
    if (h.workspace == detail) return false;
    // The first word of a ditto's block is the detail it places, read only once the block is known
    // to be long enough. A ditto whose detail would end up holding itself through the target is
    // turned down.
    if (h.type == kind::kSpaceDitto && block_length(r) >= kSpaceDittoWords &&
        holds_itself(m, get32(block(r)[0], 0), detail))
        return false;
    return copy_movable(h, block_length(r));
}

// An empty result means either an empty pile or a failed read, so the caller has to look at *ier
// to tell them apart.
std::vector<int> pile_entries(const int* pile, int* ier) {
    int size = 0, count = 0;
    std::vector<int> out;
    if (gusinf(pile, &size, &count, ier)) return out;
    for (int i = 1; i <= count; ++i) {
        int e = 0;
        if (host::read_handle(*pile, i, &e, ier)) return {};
        out.push_back(e);
    }
    return out;
}

}  // namespace

extern "C" {

int viifty(int* table) {
    host::journal::enter("VIIFTY");
    std::fill(table, table + kTypeTableWords, 0);
    // One bit per element type, counted from the high end of each 32-bit word: a type 35 would be
    // word 1, bit 0x80000000 >> 3 = 0x10000000.
    for (const int t : {kind::kPoint, kind::kAxisSystem})
        table[t / 32] |= int(0x80000000u >> (t % 32));
    return 0;
}

int detdeb() {
    host::journal::enter("DETDEB");
    transfer_marks().clear();
    return 0;
}

// The number goes in unchecked; whether the element exists and can move is settled in d3tcet.
int d3tfam(const int* elem) {
    if (host::journal::enter("D3TFAM", std::to_string(*elem))) return 1;
    transfer_marks().insert(*elem);
    return 0;
}

int d3tfag() {
    if (host::journal::enter("D3TFAG")) return 1;
    // The clamp keeps the loop inside the keyed values whatever count the common block holds.
    const int n = std::clamp(ds::comint_int(ds::ci::kKeyedCount), 0, int(ds::ci::kMaxKeyedValues));
    for (int k = 0; k < n; ++k) {
        const double v = ds::comint_real(ds::ci::kKeyedValues + 8 * std::size_t(k));
        // The range is tested before the cast, since converting a double beyond int is undefined.
        // Values that are not whole positive numbers are passed over silently: 12 is marked, 12.5
        // and 0 are not.
        if (v >= 1 && v <= 2147483647.0 && v == std::floor(v)) transfer_marks().insert(int(v));
    }
    return 0;
}

int d3tall() {
    if (host::journal::enter("D3TALL")) return 1;
    int ier = 0;
    const Model* m = current_model(&ier);
    if (!m) return 1;
    const int ws = int(m->g(ges::kWorkspace));
    // No target detail is given here, so the test runs against 0; d3tcet repeats it with the real
    // detail.
    for (int e = next_element(*m, 0, 0); e; e = next_element(*m, e, 0))
        if (header(record(*m, e)).workspace == ws && transferable(*m, e, 0)) transfer_marks().insert(e);
    return 0;
}

int mdodtt(const int* elem) {
    host::journal::enter("MDODTT", std::to_string(*elem));
    transfer_marks().erase(*elem);
    return 0;
}

int d2rere(const int* workspace, int* axis, int* ier) {
    *axis = 0;
    if (const int e = host::journal::enter("D2RERE", std::to_string(*workspace))) return host::fail(ier, e);
    Model* m = current_model(ier);
    if (!m) return host::kFailed;
    if (!kind_arg(*m, *workspace, kind::kWorkspace, 0, ier)) return host::kFailed;
    // For a workspace other than the current one the call still succeeds, with *axis left at 0.
    if (*workspace == int(m->g(ges::kWorkspace))) *axis = int(m->g(ges::kCurrentAxis));
    return host::succeed(ier);
}

int d3tcet(const int* detail, const int* pile, const int*, int* count, int* count2, const int*, int* status,
           int* ier) {
    *count = *count2 = 0;
    *status = 2;
    if (const int e = host::journal::enter("D3TCET")) return host::fail(ier, e);
    Model* m = current_model(ier);
    if (!m) return host::kFailed;
    if (!kind_arg(*m, *detail, kind::kWorkspace, 0, ier)) return host::kFailed;
    // All marks are tested before the first push, so one unsuitable element (status 3) leaves the
    // pile as it was. Status 2 stands for the failures before this point.
    for (const int e : transfer_marks())
        if (!transferable(*m, e, *detail)) return *status = 3, refuse(ier, err::kWrongKind, {}, {e});
    for (const int e : transfer_marks()) {
        int at = 0;
        // Entries pushed before a failure stay on the pile, and *count tells how many there are.
        if (host::push_handle(*pile, e, ier, &at)) return *status = 1, host::kFailed;
        ++*count;
    }
    *status = 0;
    return host::succeed(ier);
}

int d3tmul(const int* detail, const int* pile, const double* matrix, const int* replace, const int* context,
           int* ier) {
    if (const int e = host::journal::enter("D3TMUL", std::to_string(*context))) return host::fail(ier, e);
    Model* m = current_model(ier);
    if (!m) return host::kFailed;
    if (!kind_arg(*m, *detail, kind::kWorkspace, 0, ier)) return host::kFailed;
    const std::vector<int> elems = pile_entries(pile, ier);
    if (*ier) return host::kFailed;
    for (int k = 0; k < 12; ++k)
        if (!std::isfinite(matrix[k])) return refuse(ier, err::kBadValue);
    // Every block is worked out before anything is made, so that a refusal leaves the model alone.
    std::vector<std::pair<Header, std::vector<Word>>> moved;
    for (const int e : elems) {
        // The pile comes from the caller and the model may have changed since d3tcet, so each
        // entry is tested again.
        if (!transferable(*m, e, *detail)) return refuse(ier, err::kWrongKind, {}, {e});
        const Word* r = record(*m, e);
        const Header h = header(r);
        std::vector<Word> b(block(r).begin(), block(r).end());
        if (!moved_copy_block(*m, h, matrix, b)) return refuse(ier, err::kOutsideDimension, {}, {e});
        moved.emplace_back(h, std::move(b));
    }
    double back[12];
    // The inverse is needed only for the ditto left behind. Taking it before the snapshot means a
    // matrix that cannot be inverted is refused with nothing to undo.
    if (*replace && inmat3(matrix, back)) return refuse(ier, err::kBadValue);
    // From here on the model changes; a failed element or ditto goes through undo, which puts back
    // this state.
    const Snapshot before(*m);
    const auto undo = [&](int code) {
        before.restore(*m);
        return refuse(ier, code);
    };
    for (const auto& [h, b] : moved) {
        int made = 0;
        if (const int code = add_element_in(*m, h.type, h.form, b, *detail, 0, &made)) return undo(code);
        Word* c = record(*m, made);
        Header a = header(c);
        a.colour = h.colour;
        a.line_type = h.line_type;
        a.layer = h.layer;
        a.thickness = h.thickness;
        // The new element takes over the attributes of the old one, except the temporary flag.
        a.state = h.state & ~kTemporary;
        set_attributes(c, a);
    }
    // The ditto carries the inverse matrix, so the geometry still shows where it was. With a shift
    // of +10 in X, a point at 5 is stored in the detail at 15, and the ditto's -10 brings it back
    // to 5. An empty pile makes no ditto.
    if (*replace && !elems.empty()) {
        const int n = current();
        const double one = 1.0;
        int ditto = 0, code = 0;
        if (gcwdis(&n, detail, &one, back, &ditto, &code)) return undo(code);
    }
    // The originals go last, once no later step can call undo. The moved elements are new ones
    // with their own numbers.
    for (const int e : elems) erase_element(*m, e);
    return host::succeed(ier);
}

// Status 0 gives a list position in *entry, 2 a new name in name, 3 the same detail as before, and
// 1 the menu or a failure; the return value (0 or 1) separates those last two.
int d3tho2(const int* list, const int* continuation, char* name, int* entry, int* status, std::size_t name_len) {
    *entry = 0;
    *status = 1;
    if (host::journal::enter("D3THO2")) return 1;
    int size = 0, count = 0, ier = 0;
    if (gusinf(list, &size, &count, &ier)) return 1;
    const bool go_on = *continuation != 0;
    for (;;) {
        std::vector<int> classes{ds::cls::kKeyed, ds::cls::kMenu, ds::cls::kExit};
        if (go_on) classes.push_back(ds::cls::kYes);
        const int n = int(classes.size());
        intaut(&n, classes.data());
        ds::write_line(go_on ? "PROMPT 3: KEY DETAIL NAME OR NUMBER // YES:SAME DETAIL;"
                             : "PROMPT 3: KEY DETAIL NAME OR NUMBER;");
        oper();
        if (selcla()) continue;
        const int c = ds::comint_int(ds::ci::kClass);
        if (c == ds::cls::kMenu) return *status = 1, 0;
        if (c == ds::cls::kYes && go_on) return *status = 3, 0;
        // Other classes, kExit among them, put the prompt up again without a message.
        if (c != ds::cls::kKeyed) continue;
        const int type = ds::comint_int(ds::ci::kKeyedType);
        if (type == 2 && ds::comint_int(ds::ci::kKeyedCount) == 1) {
            const double v = ds::comint_real(ds::ci::kKeyedValues);
            // The number is a position in the list, not an element number: with 3 entries, 2 is
            // taken, while 4 or 2.5 falls through to the message.
            if (v >= 1 && v <= count && v == std::floor(v)) return *entry = int(v), *status = 0, 0;
        } else if (type == 1) {
            const int len = std::clamp(ds::comint_int(ds::ci::kTextLength), 0, int(ds::ci::kMaxText));
            const std::string keyed = host::upper(host::rtrim(
                std::string_view(reinterpret_cast<const char*>(comint) + ds::ci::kText, std::size_t(len))));
            // Listed names are tried first, so keying an existing name picks its entry instead of
            // asking for a new detail.
            for (int i = 1; i <= count; ++i) {
                DetailListItem it{};
                if (gusrea(list, &i, &it, &ier)) return 1;
                if (host::equal(host::rtrim({it.name, sizeof it.name}), keyed)) return *entry = i, *status = 0, 0;
            }
            // A name of no listed detail names a new one.
            if (!keyed.empty() && keyed.size() <= 16 && keyed.front() != ' ') {
                // The name is padded with blanks to name_len and has no terminating zero.
                std::memset(name, ' ', name_len);
                std::memcpy(name, keyed.data(), std::min(keyed.size(), name_len));
                return *status = 2, 0;
            }
        }
        // Reached by keyed input that fits neither case: a number out of range, several numbers,
        // or a name that is empty, too long or starts with a blank.
        ds::write_line("HOST MESSAGE 36");
    }
}

int d3tnpd(const int* detail, const int*, int* existing) {
    host::journal::enter("D3TNPD", std::to_string(*detail));
    *existing = 0;
    int ier = 0;
    const Model* m = current_model(&ier);
    if (!m) return 0;
    // The detail's own record does not count as content, and the walk stops at the first element
    // found. Without a current model the answer stays 0.
    for (int e = next_element(*m, 0, 0); e && !*existing; e = next_element(*m, e, 0))
        if (e != *detail && header(record(*m, e)).workspace == *detail) *existing = 1;
    return 0;
}

int dtsot0(int* ier) {
    if (const int e = host::journal::enter("DTSOT0")) return host::fail(ier, e);
    return host::succeed(ier);
}

}  // extern "C"
