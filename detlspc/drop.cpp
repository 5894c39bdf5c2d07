// DROP: a detail from a library or the database that no other such detail uses removed from the
// model; and the list of the details that can be dropped.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "detlspc/detlspc.h"
#include "detlspc/internal.h"
#include "host/dmhost/library_writes.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/model/routines.h"
#include "host/model/space_copies.h"
#include "host/model/space_details.h"

using namespace detlspc;

namespace {

namespace hm = host::model;

// Each step returns the next one and d3tdrp dispatches on it: kList builds the table, kChoose
// takes a line of it, kConfirm asks before the drop, kMenuStep waits for a menu pick, and the
// kReturn values end the command with result 0 or 1.
enum class Drop { kList, kChoose, kConfirm, kMenuStep, kReturn0, kReturn1 };

// State handed from step to step. The area owns `list` (0 for none); `detail` is set by
// drop_choose and read by drop_confirm.
struct DropArea {
    int list = 0;  // host list of the droppable details
    int detail = 0;
};

// Zeroing the handle makes a second call harmless: drop_menu frees the list before a kReturn
// value, and d3tdrp frees again on the way out.
void free_drop_list(DropArea& a) {
    int ier = 0;
    if (a.list) gusend(&a.list, &ier);
    a.list = 0;
}

bool has_origin_block(const hm::Model& m, int elem) {
    int at = 0, size = 0;
    return hm::element_block_at(m, elem, kLibraryBlock, &at, &size);
}

Drop drop_menu(DropArea& a) {
    visuin();
    msgnet();
    static const int zero = 0;
    msgcla(&zero);
    const int menu = interaction(ci::kMenu);
    const int item = interaction(ci::kItem);
    if (menu >= 3 && menu <= 7) return Drop::kChoose;
    // Past this point each path leaves the command, whereas menus 3 to 7 above keep the list for
    // another choice.
    free_drop_list(a);
    // The item goes to kSub1 with result 0 for menus 2 and 12; a pick from another menu goes to
    // kMainItem with result 1.
    if (menu == 2 || menu == 12) {
        akkept();
        set_word(tw::kSub1, item);
        return Drop::kReturn0;
    }
    set_word(tw::kMainItem, item);
    return Drop::kReturn1;
}

Drop drop_list(DropArea& a) {
    free_drop_list(a);
    // The table is located by an offset from this anchor, so d3tald and detail_table_entries must
    // be given the same base.
    int* base = const_cast<int*>(static_cast<const int*>(host::table_anchor()));
    int count = 0, handle = 0, offset = 0, ier = 0;
    if (d3tald(&count, &handle, &offset, base)) {
        host_message(36);
        return Drop::kMenuStep;
    }
    const auto entries = detail_table_entries(base, offset, count);
    if (handle) detes(&handle, &ier);
    msgnet();
    // No droppable detail is not an error: d3tald returns 0 with a count of 0, which gets its own
    // message, while a nonzero return gets host message 36.
    if (entries.empty()) {
        numbered_message(0, 30193);
        return Drop::kMenuStep;
    }
    if (hm::detail_list_of(entries, &a.list, &ier)) {
        a.list = 0;
        host_message(36);
        return Drop::kMenuStep;
    }
    return Drop::kChoose;
}

Drop drop_choose(DropArea& a) {
    int ier = 0, entry = 0;
    dtlsor(&a.list, &ier);
    hm::DetailListItem it{};
    // If either call fails, no list line was read. The class then decides: a menu pick is handled,
    // anything else asks again.
    if (d3thoi(&a.list, &entry, &ier) || gusrea(&a.list, &entry, &it, &ier)) {
        if (interaction(ci::kClass) != cls::kMenu) return Drop::kChoose;
        read_menu_pick();
        return drop_menu(a);
    }
    a.detail = it.element;
    visuin();
    visrol();
    static const int one = 1;
    dtl3dt(&one, &a.detail);
    return Drop::kConfirm;
}

// NO goes back to the same list without rebuilding it; an answer that is not YES, NO or a menu
// pick asks again.
Drop drop_confirm(DropArea& a) {
    accepted_classes({cls::kYes, cls::kNo, cls::kMenu, cls::kExit});
    prompt3("MANAGEDR.YESCONF", "YES:CONFIRM;");
    oper();
    if (selcla()) return Drop::kConfirm;
    const int c = interaction(ci::kClass);
    if (c == cls::kNo) {
        visuin();
        return Drop::kChoose;
    }
    if (c == cls::kMenu) {
        read_menu_pick();
        return drop_menu(a);
    }
    if (c != cls::kYes) return Drop::kConfirm;
    visuin();
    int ier = 0;
    const hm::Model* m = hm::current_model(&ier);
    // Compared before drpobj runs, while the detail still exists.
    const bool inside = m && m->g(hm::ges::kWorkspace) == a.detail;
    int code = drpobj(&a.detail);
    // The sign of the code selects the message: -30050 would show numbered message 30050, a
    // positive code goes to msgerr. The step then asks again for the same detail.
    if (code != 0) {
        if (code < 0) numbered_message(0, -code);
        else msgerr(&code);
        numbered_message(1, 30192);
        refus();
        return Drop::kConfirm;
    }
    if (inside && flag(tw::kReducedMenu)) {
        // The detail open in place of the model is gone: the model space's menus come back.
        erase_menu(12);
        erase_menu(8);
        set_word(tw::kMainMenu, 1);
        show_menu(1);
        set_word(tw::kManageMenu, 2);
        show_menu(2);
        set_word(tw::kSub2, 0);
        set_word(tw::kSub3, 0);
        highlight(1, word(tw::kMainItem));
        highlight(2, word(tw::kSub1));
        set_flag(tw::kReducedMenu, false);
        set_flag(tw::kInsideDetail, false);
        actfon();
    }
    akkept();
    // The list is rebuilt, not reused, because a drop can make further details droppable.
    return Drop::kList;
}

}  // namespace

extern "C" {

int d3tdrp() {
    DropArea a;
    Drop d = Drop::kList;
    for (;;) {
        switch (d) {
            case Drop::kList: d = drop_list(a); break;
            case Drop::kChoose: d = drop_choose(a); break;
            case Drop::kConfirm: d = drop_confirm(a); break;
            case Drop::kMenuStep:
                await_menu_pick();
                d = drop_menu(a);
                break;
            case Drop::kReturn0:
            case Drop::kReturn1: free_drop_list(a); return d == Drop::kReturn0 ? 0 : 1;
        }
    }
}

// Gives 1 without a model, 0 with a zero count when nothing can be dropped, else the result of
// detail_table. Count and handle are zeroed first so that callers can test them after an early
// return.
int d3tald(int* count, int* handle, int* offset, const int* base) {
    *count = 0;
    *handle = 0;
    int ier = 0;
    const hm::Model* m = hm::current_model(&ier);
    if (!m) return 1;
    // Details from a library or the database that may be dropped.
    std::vector<hm::DetailEntry> candidates;
    const host::Name8 command("D_MN_DRP");
    static const int one = 1;
    for (auto& d : hm::space_details(*m)) {
        int answer = 0;
        if (!has_origin_block(*m, d.element)) continue;
        // A detail stays only on an answer of exactly 1 from a call that succeeded.
        if (gmawmb(&one, &d.element, command.data(), &answer, &ier, command.size()) || answer != 1) continue;
        candidates.push_back(std::move(d));
    }
    if (candidates.empty()) return 0;
    // A candidate that a ditto inside another candidate places is used.
    std::set<int> used;
    // A single candidate cannot be placed by another one, so the walk of the dittos is skipped.
    if (candidates.size() > 1) {
        for (const auto& d : candidates)
            for (int e = hm::next_element(*m, 0, hm::kind::kSpaceDitto); e;
                 e = hm::next_element(*m, e, hm::kind::kSpaceDitto)) {
                const hm::Word* r = hm::record(*m, e);
                const int of = hm::get32(hm::block(r)[0], 0);
                // The ditto's workspace is the detail that holds it, and `of` is the detail it
                // places. `used` may also receive details that are not candidates; the erase below
                // ignores them.
                if (hm::header(r).workspace == d.element && has_origin_block(*m, of)) used.insert(of);
            }
    }
    // If A holds a ditto of B and both are candidates, only A is listed now; once A is dropped,
    // the next call can list B.
    std::erase_if(candidates, [&used](const hm::DetailEntry& d) { return used.contains(d.element); });
    if (candidates.empty()) return 0;
    return detail_table(candidates, count, const_cast<int*>(base), offset, handle);
}

}  // extern "C"
