// EXPLODE: a picked ditto, and then on request every ditto of its detail in a scope, replaced by
// the detail's geometry placed as the ditto places it.
#include <string>

#include "detlspc/detlspc.h"
#include "detlspc/internal.h"
#include "host/dialogue/detail_space_services.h"
#include "host/dialogue/explode_services.h"
#include "host/drafting/services.h"
#include "host/lists/lists.h"
#include "host/model/axis_systems.h"
#include "host/model/internal.h"
#include "host/model/space_copies.h"
#include "host/model/space_details.h"

using namespace detlspc;

namespace {

namespace hm = host::model;

// What a step asks the loop in d3texp to do: kStep1 to kStep3 and kAll select a step, kRepeat runs
// the same one again, kMain restarts from the detail space check, and kEnd leaves the command.
// explode_confirmation also uses kAll to mean YES.
enum class Boom { kStep1, kStep2, kStep3, kAll, kRepeat, kMain, kEnd };

// State shared by the steps. `ditto` and `detail` come from the last usable pick, and `detail` is
// still needed after its ditto is exploded, for the offer to explode all the others. The area owns
// the three stacks.
struct ExplodeArea {
    host::Name8 command{"D_EXPLOD"};
    int scope_menu = 10;
    int association = 0;
    bool model_space = false;
    int step = 1;
    int ditto = 0, detail = 0;
    int dittos = 0, highlighted = 0, work = 0;  // host stacks, 0 for none
    int error = 0;
    bool view_case() const { return association > 0 && model_space; }
};

void free_explode_stacks(ExplodeArea& a) {
    int ier = 0;
    for (int* s : {&a.dittos, &a.highlighted, &a.work}) {
        if (*s) gusend(s, &ier);
        *s = 0;
    }
}

// The caller sets a.error first. 142 has its own message, other positive codes go to msgerr, and
// negative ones go to uaperf as a magnitude, so -7 is passed as 7. Zero shows no message, but the
// refusal still follows.
void explode_failed(ExplodeArea& a, const Trace& trace) {
    trace.line("PROBLEME ON DITTO - IER = " + std::to_string(a.error));
    if (a.error == 142) {
        numbered_message(0, 30130);
    } else if (a.error > 0) {
        msgerr(&a.error);
    } else if (a.error < 0) {
        const int code = -a.error, zero = 0;
        uaperf(&code, &zero);
    }
    resvis();
    refus();
}

int explode_mode(ExplodeArea& a) {
    int attributes = 0;
    if (a.view_case()) dtgatt(&attributes);
    return 255;
}

// The stacks are freed before the pick is read, so a caller must not use them afterwards. Without
// a detail space, a pick in the scope menu does not change the scope and gives kMain.
Boom explode_menu(ExplodeArea& a, bool detail_space) {
    free_explode_stacks(a);
    const int menu = read_menu_pick();
    const int item = interaction(ci::kItem);
    if (menu == a.scope_menu) {
        if (!detail_space) return Boom::kMain;
        const int before = word(tw::kSub1);
        set_word(tw::kSub1, item);
        highlight(a.scope_menu, item);
        // Narrowing the scope, say from 3 to 1, returns to step 1 because the ditto in hand may
        // lie outside it. Widening from 1 to 3, or picking the same item, keeps the current step.
        return item < before ? Boom::kStep1 : Boom::kRepeat;
    }
    if (menu >= 2 && menu <= 9) return Boom::kRepeat;
    set_word(tw::kMainItem, item);
    // Counterpart of the detfen call with 14 that d3texp makes at the start of each round; after
    // kMain the next round makes that call again.
    if (a.view_case()) {
        static const int zero = 0;
        detfen(&zero);
    }
    return item == 4 ? Boom::kMain : Boom::kEnd;
}

// The picked ditto checked: in the scope, pickable and of a detail that may be exploded.
bool explode_pick_usable(ExplodeArea& a) {
    int ier = 0;
    int d = interaction(ci::kPicked);
    // Only scope 1 ties the ditto to the current workspace; other scopes skip this test.
    if (word(tw::kSub1) == 1) {
        int ws = 0;
        const hm::Model* m = hm::current_model(&ier);
        if (rececc(&d, &ws, &ier) || !m || ws != int(m->g(hm::ges::kWorkspace))) {
            numbered_message(0, 30010);
            mbures(&d);
            return false;
        }
    }
    if (dethtc(&d, &ier)) return false;
    int detail = 0, answer = 0;
    static const int one = 1;
    const bool failed = lecdpa(&d, &detail, &ier) ||
                        gmawmb(&one, &detail, a.command.data(), &answer, &ier, a.command.size());
    // When lecdpa fails, gmawmb is not called and answer stays 0, so message 142 appears. 30135 is
    // left for an answer of 1 from a call that also reported failure.
    if (answer != 1 || failed) {
        if (answer != 1) host_message(142);
        else numbered_message(0, 30135);
        mbures(&d);
        return false;
    }
    // Stored only after every check has passed, so a rejected pick never replaces the pair.
    a.ditto = d;
    a.detail = detail;
    return true;
}

// Prompts until an answer of an accepted class; gives its class.
int explode_ask(std::string_view key, std::string_view text, std::initializer_list<int> classes) {
    for (;;) {
        accepted_classes(classes);
        prompt3(key, text);
        oper();
        // A nonzero selcla or an answer of kind 2 prompts again here, so callers only have to sort
        // classes.
        if (selcla()) continue;
        if (interaction(ci::kKind) == 2) {
            host_message(306);
            continue;
        }
        return interaction(ci::kClass);
    }
}

// A pick taken as a ditto: step 2 when it is usable, else the step again.
Boom explode_pick(ExplodeArea& a, Boom again) {
    int is_ditto = 0;
    decdit(&is_ditto);
    // A pick that is no ditto repeats the caller's step, so in step 3 the offer of all dittos
    // stays open. A ditto that fails the checks goes to step 1 instead.
    if (!is_ditto) {
        host_message(27);
        return again;
    }
    return explode_pick_usable(a) ? Boom::kStep2 : Boom::kStep1;
}

// Step 1. Freeing first also releases what an abandoned step 4 left behind.
Boom explode_one_ditto(ExplodeArea& a, const Trace& trace) {
    free_explode_stacks(a);
    trace.line("SELECTION CLAVIER OU CRAYON DU DITTO");
    const int c = explode_ask("EXPLODE.SELDITTO", "SEL DITTO;", {cls::kPick, cls::kKeyed, cls::kMenu, cls::kExit});
    if (c == cls::kPick || c == cls::kKeyed) return explode_pick(a, Boom::kRepeat);
    if (c == cls::kMenu) return explode_menu(a, true);
    return Boom::kRepeat;
}

// YES, NO or a menu pick; kAll for YES.
Boom explode_confirmation(ExplodeArea& a) {
    const int c = explode_ask("EXPLODE.YESCONF", "YES:CONFIRM;", {cls::kYes, cls::kNo, cls::kMenu, cls::kExit});
    if (c == cls::kNo) return Boom::kStep1;
    if (c == cls::kMenu) return explode_menu(a, true);
    if (c == cls::kYes) return Boom::kAll;
    // An exit answer ends up here and repeats the calling step.
    return Boom::kRepeat;
}

Boom explode_confirmed_ditto(ExplodeArea& a, const Trace& trace) {
    const Boom b = explode_confirmation(a);
    // Reached by NO and also by a menu pick that narrows the scope; the ditto is given up in both
    // cases.
    if (b == Boom::kStep1) {
        mbures(&a.ditto);
        return b;
    }
    if (b != Boom::kAll) return b;
    const int mode = explode_mode(a), replace = 1;
    int made = 0, ier = 0;
    if (d3tdi1(&a.detail, &mode, &a.ditto, &replace, &made, &ier)) {
        a.error = ier;
        explode_failed(a, trace);
        return Boom::kStep1;
    }
    // The handle in `made` is not used further, so it is released at once.
    gusend(&made, &ier);
    msgid();
    resvis();
    akkept();
    return Boom::kStep3;
}

// Step 3, after one ditto was exploded. A new pick goes back through the checks and the
// confirmation of step 2; YES goes on to step 4 with a.detail unchanged.
Boom explode_further(ExplodeArea& a) {
    const int c = explode_ask("EXPLODE.SELDOALL", "SEL DITTO // YES:ALL DITTOS;",
                              {cls::kPick, cls::kKeyed, cls::kYes, cls::kMenu, cls::kExit});
    if (c == cls::kPick || c == cls::kKeyed) {
        resvis();
        return explode_pick(a, Boom::kRepeat);
    }
    if (c == cls::kYes) return Boom::kAll;
    if (c == cls::kMenu) return explode_menu(a, true);
    return Boom::kRepeat;
}

// Every ditto of the last detail in the scope, after a confirmation.
Boom explode_all(ExplodeArea& a, const Trace& trace) {
    trace.line("EXPLODE ALL DITTOS");
    static const int four = 4, one = 1, two = 2;
    int ier = 0;
    free_explode_stacks(a);
    auto stacks_failed = [&] {
        numbered_message(0, 30001);
        resvis();
        refus();
        free_explode_stacks(a);
        return Boom::kStep1;
    };
    // The calls stop at the first failure. All three handles were zeroed above, so stacks_failed
    // can free whatever exists at that point.
    if (inipil(&four, &a.dittos, &ier) || inipil(&four, &a.highlighted, &ier) || inipil(&four, &a.work, &ier))
        return stacks_failed();
    nettoy();
    const int scope = word(tw::kSub1);
    if (ditrec(&a.detail, &two, &scope, &a.dittos, &ier)) {
        a.error = ier;
        explode_failed(a, trace);
        free_explode_stacks(a);
        return Boom::kStep1;
    }
    if (dtpcut(&a.dittos, &a.work, &ier)) return stacks_failed();
    if (dtcttx(&a.highlighted, &one, &ier)) {
        a.error = ier;
        explode_failed(a, trace);
        free_explode_stacks(a);
        return Boom::kStep1;
    }
    if (mbupil(&one, &one, &two, &a.work, &ier) || mbupil(&one, &one, &two, &a.highlighted, &ier))
        return stacks_failed();
    // `work` is not needed after the mbupil calls; zeroing it keeps the later free from releasing
    // it twice.
    gusend(&a.work, &ier);
    a.work = 0;
    const Boom b = explode_confirmation(a);
    // The stacks may still be held on this return and the next one. Step 1 and a repeat of this
    // step both begin by freeing them.
    if (b == Boom::kStep1) {
        resvis();
        return b;
    }
    if (b != Boom::kAll) return b;
    const int mode = explode_mode(a), replace = 1;
    int made = 0, answer = 0;
    if (d3tdic(&a.detail, &mode, &a.dittos, &replace, &made, &answer, &ier)) {
        // An answer of 2 is reported like a stack failure; other failures are reported by the code
        // in ier.
        if (answer == 2) return stacks_failed();
        a.error = ier;
        explode_failed(a, trace);
        free_explode_stacks(a);
        return Boom::kStep1;
    }
    gusend(&made, &ier);
    msgid();
    resvis();
    // d3tmar is called for scope 3 only, once the dittos have been replaced. On failure, `marked`
    // is passed on as the error code.
    if (scope == 3) {
        int marked = 0;
        if (d3tmar(&marked)) {
            a.error = marked;
            explode_failed(a, trace);
            free_explode_stacks(a);
            return Boom::kStep1;
        }
    }
    akkept();
    free_explode_stacks(a);
    return Boom::kStep1;
}

// Without a detail space: menu picks until one ends or restarts the command.
Boom explode_without_details(ExplodeArea& a) {
    numbered_message(0, 30125);
    for (;;) {
        accepted_classes({cls::kMenu, cls::kExit});
        prompt3("DETAIL.SELMENU", "SEL MENU;");
        oper();
        if (selcla() || interaction(ci::kClass) != cls::kMenu) continue;
        const Boom b = explode_menu(a, false);
        // Other results, such as kRepeat for menus 2 to 9, stay in this loop. kMain lets d3texp
        // ask rechds again.
        if (b == Boom::kEnd || b == Boom::kMain) return b;
    }
}

}  // namespace

extern "C" {

// The outer loop checks for a detail space and sets up the menu; the inner loop runs the steps
// until one gives kMain or kEnd. Refusals and failures are reported inside the steps, so the
// result is 0 in every case.
int d3texp() {
    const Trace trace("D3TEXP");
    trace.line("MONITEUR DE L EXPLODE DE DITTO SPACE");
    ExplodeArea a;
    nettoy();
    set_flag(tw::kPendingCopy, false);
    set_flag(tw::kPendingDitto, false);
    const bool inside = flag(tw::kInsideDetail);
    // Inside a detail the command uses scope menu 17 and starts with scope 2; otherwise it uses
    // menu 10 and scope 1.
    a.scope_menu = inside ? 17 : 10;
    set_word(tw::kSub1, inside ? 2 : 1);
    show_menu(a.scope_menu);
    highlight(a.scope_menu, word(tw::kSub1));
    msgnet();
    const host::Fixed<16> view("VLK_AUXVIEW2_FR6");
    int ier = 0;
    // A failed read counts as no association, which turns view_case off for the whole command.
    if (ravaro(view.data(), &a.association, &ier, view.size())) a.association = 0;
    int m_ier = 0;
    const hm::Model* m = hm::current_model(&m_ier);
    int type = 0, subtype = 0;
    const int space = m ? int(m->g(hm::ges::kWorkspace)) : 0;
    lectyp(&space, &type, &subtype);
    a.model_space = type == hm::kind::kWorkspace && subtype == hm::kind::kMasterForm;
    for (bool running = true; running;) {
        trace.line("AFFICHE MENU");
        int answer = 0;
        rechds(&answer);
        Boom b = Boom::kStep1;
        if (!answer) {
            b = explode_without_details(a);
            if (b == Boom::kEnd) break;
            continue;
        }
        highlight(a.scope_menu, word(tw::kSub1));
        if (a.view_case()) {
            static const int fourteen = 14;
            detfen(&fourteen);
        }
        // Each outer round starts at step 1, so kMain drops any confirmation in progress.
        a.step = 1;
        for (;;) {
            switch (a.step) {
                case 1: b = explode_one_ditto(a, trace); break;
                case 2: b = explode_confirmed_ditto(a, trace); break;
                case 3: b = explode_further(a); break;
                default: b = explode_all(a, trace); break;
            }
            // a.step is left alone, so the same step runs again.
            if (b == Boom::kRepeat) continue;
            if (b == Boom::kEnd) running = false;
            // This leaves the inner loop only; for kEnd, `running` is already false and the outer
            // loop stops too.
            if (b == Boom::kEnd || b == Boom::kMain) break;
            // kAll is what remains here and becomes 4, which the switch handles as its default.
            a.step = b == Boom::kStep1 ? 1 : b == Boom::kStep2 ? 2 : b == Boom::kStep3 ? 3 : 4;
        }
    }
    trace.line("SORTIE");
    free_explode_stacks(a);
    erase_menu(a.scope_menu);
    // The scope word goes back to 1 whatever scope was chosen during the command.
    set_word(tw::kSub1, 1);
    set_word(tw::kSub2, 1);
    resvis();
    akkept();
    msgnet();
    static const int zero = 0;
    msgcla(&zero);
    return 0;
}

}  // extern "C"
