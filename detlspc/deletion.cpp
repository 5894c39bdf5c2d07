// DELETE: details without dittos (UNUSED) or with them (USED) deleted, shown and confirmed one at
// a time or picked several at once, or only their dittos deleted; and the return to the model
// space when the detail deleted is the one open.
#include <algorithm>
#include <string>
#include <vector>

#include "detlspc/detlspc.h"
#include "detlspc/internal.h"
#include "host/callconv.h"
#include "host/capture/recorder.h"
#include "host/dmhost/model_links.h"
#include "host/errors/errors.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/axis_systems.h"
#include "host/model/indexes.h"
#include "host/model/internal.h"
#include "host/model/routines.h"
#include "host/model/space_copies.h"

using namespace detlspc;

namespace {

namespace hm = host::model;

// State of one DELETE command: d3tdel creates it, each step fills or reads it by reference, and
// each step's DeleteNext tells the loop in d3tdel which step runs next. A candidate goes from
// list_step through choose_candidates to confirm_deletion and delete_detail, while a direct
// deletion stops in choose_candidates and calls take_out itself.
struct DeleteArea {
    bool used = false;
    // Rebuilt at each list step. The steps name its entries by positions counted from 1, hence the
    // "- 1" wherever it is indexed.
    std::vector<hm::DetailEntry> candidates;
    // The detail shown for confirmation. A direct deletion leaves it untouched and works from the
    // chosen positions.
    int detail = 0;
    // Must be set before deletion_failed is called, which shows it.
    int error = 0;
    int stack = 0;  // the details taken out, kept for the host (dtrpat, dtupat)
};

// kList reads the candidates again, kChoose offers the ones already read, kMenuPrompt waits for a
// menu pick, and kEnd leaves the loop.
enum class DeleteNext { kList, kChoose, kMenuPrompt, kEnd };

int option_menu(const DeleteArea& a) { return a.used ? 13 : 20; }
// Item 2 of the option menu has one meaning per mode: dittos only in used mode, several details at
// once in unused mode. This test and the next can therefore not both hold.
bool deleting_dittos_only(const DeleteArea& a) { return a.used && word(tw::kSub2) == 2; }
bool direct_deletion(const DeleteArea& a) { return !a.used && word(tw::kSub2) == 2; }

// Gives 0 without a current model.
int open_space() {
    int ier = 0;
    const hm::Model* m = hm::current_model(&ier);
    return m ? int(m->g(hm::ges::kWorkspace)) : 0;
}

// The candidates of the mode, as d3tale lists them.
bool list_candidates(DeleteArea& a) {
    // False only when d3tale fails. An empty list is a success, and it comes back with handle 0,
    // so there is then nothing to free.
    a.candidates.clear();
    int* base = const_cast<int*>(static_cast<const int*>(host::table_anchor()));
    int count = 0, offset = 0, handle = 0, ier = 0;
    int used = a.used;
    if (d3tale(&count, base, &used, &offset, &handle)) return false;
    // The entries are copied out before detes gives the table back.
    a.candidates = detail_table_entries(base, offset, count);
    if (handle) detes(&handle, &ier);
    return true;
}

DeleteNext delete_menu(DeleteArea& a) {
    visuin();
    detrvp();
    const int menu = read_menu_pick();
    const int item = interaction(ci::kItem);
    // A pick in either form of the main menu, full (1) or reduced (8), ends the command. d3tdel
    // then takes the item from the interaction area.
    if (menu == 1 || menu == 8) return DeleteNext::kEnd;
    if (menu >= 2 && menu <= 6) return DeleteNext::kList;
    if (menu == 13 || menu == 20) {
        set_word(tw::kSub2, item);
        return DeleteNext::kList;
    }
    // What remains is a change of mode. The old option menu goes while a.used still names it: from
    // unused to used, 20 is erased here and 13 is shown below.
    erase_menu(option_menu(a));
    set_word(tw::kSub1, item);
    a.used = item == 2;
    show_menu(option_menu(a));
    // The option starts again at 1, since a 2 carried over would mean something else in the new
    // mode.
    set_word(tw::kSub2, 1);
    return DeleteNext::kList;
}

DeleteNext delete_menu_prompt(DeleteArea& a) {
    // Only a menu pick leaves this loop; other answers bring the prompt back.
    for (;;) {
        accepted_classes({cls::kMenu, cls::kExit});
        prompt3("DETAIL.SELMENU", "SEL MENU;");
        oper();
        if (selcla() || interaction(ci::kClass) != cls::kMenu) continue;
        return delete_menu(a);
    }
}

// A failure during a deletion: shown, and what was deleted since the last acceptance undone.
DeleteNext deletion_failed(DeleteArea& a) {
    host_message(a.error);
    refus();
    // The list is read again because the undo may have brought candidates back.
    return DeleteNext::kList;
}

// A detail itself taken out of the model: its contents and texts go, the host notes it on its
// stack, and it is erased. False with the error word set when the erasure fails.
bool take_out(DeleteArea& a, int detail) {
    int ier = 0;
    dtcocn(&detail);
    txneff(&detail);
    // The first detail taken out creates the stack and later ones are added to it. A failed
    // creation leaves 0, so the next detail tries to create it again.
    if (!a.stack) {
        if (dtrpat(&detail, &a.stack, &ier)) a.stack = 0;
    } else {
        dtupat(&a.stack, &detail, &ier);
    }
    if (mbueff(&detail, &ier)) {
        a.error = ier;
        return false;
    }
    return true;
}

// One detail deleted, or only its dittos.
DeleteNext delete_detail(DeleteArea& a) {
    visuin();
    detrvp();
    // The return to the model space comes before any erasure, also when only the dittos go. It
    // ends with an acceptance, so a later failure undoes the erasures but not the return.
    if (a.detail == open_space()) d3tres();
    int ier = 0;
    if (d3tecd(&a.detail, &ier)) {
        host_message(207);
        refus();
        return DeleteNext::kList;
    }
    if (dpidel(&a.detail, &ier)) {
        a.error = ier;
        return deletion_failed(a);
    }
    const hm::Model* m = hm::current_model(&ier);
    // The dittos are collected first and erased in a second loop, because the walk continues from
    // the current element and would lose its place if that element were erased.
    std::vector<int> dittos;
    for (int e = m ? hm::next_element(*m, 0, hm::kind::kSpaceDitto) : 0; e;
         e = hm::next_element(*m, e, hm::kind::kSpaceDitto)) {
        int of = 0;
        if (lecdpa(&e, &of, &ier) == 0 && of == a.detail) dittos.push_back(e);
    }
    for (int e : dittos) {
        // mbueff runs only if topelf succeeded. The first failure stops the loop, and
        // deletion_failed then undoes the dittos already erased.
        if (topelf(&e, &ier) || mbueff(&e, &ier)) {
            a.error = ier;
            return deletion_failed(a);
        }
    }
    // Needed only when a detail with dittos goes entirely. As above, the elements are collected
    // before dtsoef is called on them. It gives no error word, so the number comes from the host's
    // pending error.
    if (a.used && !deleting_dittos_only(a)) {
        std::vector<int> special;
        for (int e = m ? hm::next_element(*m, 0, 0) : 0; e; e = hm::next_element(*m, e, 0)) {
            const int type = hm::header(hm::record(*m, e)).type;
            if (type == 16 || type == 17) special.push_back(e);
        }
        for (int e : special)
            if (dtsoef(&e, &a.detail)) {
                a.error = host::pending_error();
                return deletion_failed(a);
            }
    }
    if (!deleting_dittos_only(a) && !take_out(a, a.detail)) return deletion_failed(a);
    static const int zero = 0, one = 1;
    dtsotm(&zero, &one);
    d3treg();
    return DeleteNext::kList;
}

// The confirmation of a shown detail: the step to go on with.
DeleteNext confirm_deletion(DeleteArea& a, bool several) {
    for (;;) {
        // Only used mode has this message, because there the dittos go as well; the number tells
        // whether the detail goes with them.
        if (a.used) numbered_message(1, deleting_dittos_only(a) ? 30257 : 30251);
        accepted_classes({cls::kYes, cls::kNo, cls::kMenu, cls::kExit});
        prompt3("DELETE.YESCONF", "YES:CONFIRM;");
        oper();
        msgnet();
        if (selcla()) continue;
        switch (interaction(ci::kClass)) {
            case cls::kYes: return delete_detail(a);
            case cls::kNo:
                visuin();
                detrvp();
                // After a refusal, several candidates are offered again from the same list. A
                // single one would only be proposed again at once, so the command waits for a menu
                // pick instead.
                return several ? DeleteNext::kChoose : DeleteNext::kMenuPrompt;
            case cls::kMenu: return delete_menu(a);
            default: break;
        }
    }
}

// The candidates offered: one chosen (or several with DIRECT), shown and deleted.
DeleteNext choose_candidates(DeleteArea& a) {
    // The caller must make sure there is at least one candidate. With just one, the list is
    // skipped unless the deletion is direct.
    const bool several = a.candidates.size() > 1;
    std::vector<int> chosen;
    if (!several) {
        chosen.push_back(1);
        const bool open = a.candidates[0].element == open_space();
        const bool dittos = deleting_dittos_only(a);
        // The number combines two facts: for the open detail 30254 (dittos only) or 30250, for
        // another detail 30256 (dittos only) or 30255.
        numbered_message(0, open ? (dittos ? 30254 : 30250) : (dittos ? 30256 : 30255));
    }
    if (several || direct_deletion(a)) {
        int list = 0, ier = 0;
        if (hm::detail_list_of(a.candidates, &list, &ier)) {
            host_message(36);
            return delete_menu_prompt(a);
        }
        dtlsor(&list, &ier);
        int entry = 0, picks = 0;
        const bool failed = direct_deletion(a) ? dtchom(&list, &picks, &ier) != 0 : d3tho3(&list, &entry, &ier) != 0;
        // The order of the sorted list names the entries.
        std::vector<hm::DetailListItem> sorted(a.candidates.size());
        // The sorted order is read back before the list is freed, whether or not the choice
        // succeeded.
        for (int i = 1; i <= int(sorted.size()); ++i) gusrea(&list, &i, &sorted[std::size_t(i) - 1], &ier);
        gusend(&list, &ier);
        // A failed choice may still have made a list of picks, which is freed here. A menu pick is
        // then obeyed, and anything else offers the candidates again.
        if (failed) {
            if (picks) gusend(&picks, &ier);
            return interaction(ci::kClass) == cls::kMenu ? delete_menu(a) : DeleteNext::kChoose;
        }
        chosen.clear();
        if (direct_deletion(a)) {
            int size = 0, n = 0;
            gusinf(&picks, &size, &n, &ier);
            for (int i = 1; i <= n; ++i) {
                int e = 0;
                host::read_handle(picks, i, &e, &ier);
                chosen.push_back(e);
            }
            gusend(&picks, &ier);
        } else {
            chosen.push_back(entry);
        }
        for (int& c : chosen) {
            for (std::size_t i = 0; i < a.candidates.size(); ++i)
                if (a.candidates[i].element == sorted[std::size_t(c) - 1].element) c = int(i) + 1;
        }
        visuin();
        detrvp();
    }
    if (direct_deletion(a)) {
        // The whole choice is searched for the open detail first, so that the return to the model
        // space happens once and before the first detail is taken out.
        bool open = false;
        for (int c : chosen) open = open || a.candidates[std::size_t(c) - 1].element == open_space();
        if (open) d3tres();
        // Direct deletion asks for no confirmation. The first failure ends the loop and the
        // deletions go through the common undo.
        for (int c : chosen)
            if (!take_out(a, a.candidates[std::size_t(c) - 1].element)) return deletion_failed(a);
        return DeleteNext::kList;
    }
    visrol();
    // Exactly one position is left at this point: the single candidate or the entry picked.
    a.detail = a.candidates[std::size_t(chosen[0]) - 1].element;
    static const int one = 1;
    dtl3dt(&one, &a.detail);
    return confirm_deletion(a, several);
}

DeleteNext list_step(DeleteArea& a) {
    // A list that cannot be made and an empty list both lead to the menu prompt, but with
    // different messages.
    if (!list_candidates(a)) {
        host_message(36);
        return delete_menu_prompt(a);
    }
    highlight(7, word(tw::kSub1));
    highlight(option_menu(a), word(tw::kSub2));
    if (a.candidates.empty()) {
        msgnet();
        numbered_message(0, a.used ? 30252 : 30253);
        return delete_menu_prompt(a);
    }
    return choose_candidates(a);
}

}  // namespace

extern "C" {

int d3tdel() {
    DeleteArea a;
    // Both words start at 1 to agree with a.used being false: item 1 of menu 7, with option menu
    // 20.
    set_word(tw::kSub1, 1);
    show_menu(7);
    set_word(tw::kSub2, 1);
    show_menu(20);
    DeleteNext n = DeleteNext::kList;
    while (n != DeleteNext::kEnd) {
        if (n == DeleteNext::kMenuPrompt) n = delete_menu_prompt(a);
        else if (n == DeleteNext::kChoose && !a.candidates.empty()) n = choose_candidates(a);
        else n = list_step(a);
    }
    static const int one = 1, zero = 0;
    msgaff(&one);
    erase_menu(option_menu(a));
    erase_menu(7);
    // The loop ends only on a pick in menu 1 or 8, so this item belongs to the main menu.
    set_word(tw::kMainItem, interaction(ci::kItem));
    akkept();
    int ier = 0;
    // The stack exists only if a detail itself was taken out.
    if (a.stack) finpil(&a.stack, &ier);
    msgnet();
    msgcla(&zero);
    return 0;
}

// Returns 1 without a model or when the table cannot be made. With no candidate it returns 0,
// count 0 and handle 0, so the caller frees only when the handle is not 0.
int d3tale(int* count, int* base, const int* used, int* offset, int* handle) {
    int ier = 0;
    *count = 0;
    *handle = 0;
    const hm::Model* m = hm::current_model(&ier);
    if (!m) return 1;
    std::vector<hm::DetailEntry> taken;
    const auto details = hm::space_details(*m);
    const host::Name8 command("D_DELETE");
    for (const auto& d : details) {
        // A detail the host keeps from deletion is not offered.
        if (!authorised_detail(d.element, command)) continue;
        int uses = 0;
        dtuses(&d.element, &uses);
        // Both sides are reduced to yes or no: 5 uses with a used flag of 1 match, 0 uses with a
        // flag of 1 do not.
        if ((uses != 0) == (*used != 0)) taken.push_back(d);
    }
    if (*used) {
        // A detail that a detail from a library places is that detail's business: it is not
        // offered. The elements a library detail links are those of its workspace.
        std::vector<int> marked;
        // The walk covers every detail of the space, not just those taken, because a library
        // detail that is no candidate itself still holds back the details it places.
        for (const auto& d : details) {
            int index = 0, size = 0, element = d.element;
            const int code = kLibraryBlock;
            if (adres1(&element, &code, &index, &size) != 1) continue;
            for (const int e : hm::workspace_elements(*m, d.element)) {
                const hm::Header h = hm::header(hm::record(*m, e));
                // Besides dittos, elements of type 255 and form 20 also name a detail.
                if (h.type != hm::kind::kSpaceDitto && !(h.type == 255 && h.form == 20)) continue;
                int named = 0;
                if (lecdpa(&e, &named, &ier)) continue;
                if (std::find(marked.begin(), marked.end(), named) == marked.end()) marked.push_back(named);
            }
        }
        std::erase_if(taken, [&](const hm::DetailEntry& d) {
            return std::find(marked.begin(), marked.end(), d.element) != marked.end();
        });
    }
    if (taken.empty()) return 0;
    return detail_table(taken, count, base, offset, handle);
}

int d3tres() {
    resvis();
    // Outside a detail the result is set to 1 without calling d3trst, which gives message 30007. A
    // result of 0 means the model space is back; another value skips both branches.
    const int restored = flag(tw::kInsideDetail) ? d3trst() : 1;
    if (restored == 1) numbered_message(0, 30007);
    if (restored == 0) {
        visua();
        set_flag(tw::kInsideDetail, false);
        // Only the reduced main menu has to be replaced. Its submenus are erased with it and shown
        // again under menu 1. The mode comes from kSub1, since no DeleteArea is at hand here, by
        // the same rule as option_menu.
        if (word(tw::kMainMenu) == 8) {
            erase_menu(word(tw::kSub1) == 2 ? 13 : 20);
            erase_menu(7);
            set_flag(tw::kReducedMenu, false);
            erase_menu(8);
            set_word(tw::kMainMenu, 1);
            set_word(tw::kManageMenu, 2);
            show_menu(1);
            highlight(1, word(tw::kMainItem));
            show_menu(7);
            show_menu(word(tw::kSub1) == 2 ? 13 : 20);
        }
        set_flag(tw::kReducedMenu, false);
    }
    akkept();
    wspnam();
    return 0;
}

}  // extern "C"
