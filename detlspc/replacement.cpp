// REPLACE: a picked ditto, and then on request every ditto of its detail in the scope, made to
// place another detail of the model with the same placement.
#include <array>
#include <string>

#include "detlspc/detlspc.h"
#include "detlspc/internal.h"
#include "detlspc/transformations.h"
#include "host/dialogue/explode_services.h"
#include "host/errors/msgver.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/model/routines.h"
#include "host/model/space_copies.h"
#include "host/model/space_details.h"
#include "host/model/space_replacements.h"

using namespace detlspc;

namespace {

namespace hm = host::model;

// Each step function returns the Rep of the step to run next, and d3trep loops on it. kPicked is
// reached from step A and from step D, so a ditto picked after one replacement starts the next
// without passing through step A. kReturn0 and kReturn1 end the loop and become the result 0 or 1.
enum class Rep { kMenuStep, kA, kB, kC, kD, kE, kPicked, kReturn0, kReturn1 };

// The single instance outlives a run. A nonzero stack or list handle is one still to be freed, so
// whoever frees it sets it to zero.
struct ReplaceArea {
    host::Name8 command{"D_MN_RPL"};
    int dittos = 0, second = 0, third = 0;  // host stacks
    int list = 0;                            // the model's details
    bool detail_space = false;
    int count = 0;
    // True from a successful d3trp1 or d3trpl until the replacement is accepted or rejected.
    bool pending = false;
    // old_detail is read from the picked ditto, chosen is the position in the list that step B
    // returns, and new_detail is the element in that list entry.
    int ditto = 0, error = 0, old_detail = 0, chosen = 0, new_detail = 0, merge = 0;
    double scale = 0.0;
};

ReplaceArea& replace_area() {
    static ReplaceArea a;
    return a;
}

// Zero handles are skipped, so this can be called at any point, including after step E has already
// released its third stack.
void free_replace_stacks(ReplaceArea& a) {
    int ier = 0;
    for (int* s : {&a.dittos, &a.second, &a.third}) {
        if (*s) gusend(s, &ier);
        *s = 0;
    }
}

void free_replace_list(ReplaceArea& a) {
    int ier = 0;
    if (a.list) gusend(&a.list, &ier);
    a.list = 0;
}

// refus runs whether or not a.pending is set: the steps set the flag only after d3trp1 or d3trpl
// succeeds, so a failed call arrives here with it false.
void reject_pending(ReplaceArea& a) {
    refus();
    resvis();
    a.pending = false;
}

void accept_pending(ReplaceArea& a) {
    if (a.pending) akkept();
    a.pending = false;
}

Rep report_30001(ReplaceArea& a) {
    numbered_message(0, 30001);
    numbered_message(1, 30184);
    reject_pending(a);
    return Rep::kA;
}

// The caller stores the code in a.error first. Code -11 goes to the menu step without calling
// refus or touching a.pending; any other code rejects the replacement and goes back to step A.
Rep error_report(ReplaceArea& a) {
    msgerr(&a.error);
    numbered_message(1, 30184);
    if (a.error == -11) {
        resvis();
        return Rep::kMenuStep;
    }
    reject_pending(a);
    return Rep::kA;
}

// Turns a menu pick into the next step. The stacks go whatever the menu, but menu 11 leads back to
// step A, and step B still needs the list, so only the other menus free it.
Rep replace_menu(ReplaceArea& a) {
    visuin();
    free_replace_stacks(a);
    const int menu = read_menu_pick();
    const int item = interaction(ci::kItem);
    if (menu != 11) free_replace_list(a);
    resvis();
    // Picking a menu makes the pending replacement final; it does not undo it.
    accept_pending(a);
    const bool inside = flag(tw::kInsideDetail);
    static const int zero = 0, minus_one = -1;
    if (menu == 2 || menu == 12) {
        set_word(tw::kSub1, item);
        detfen(&zero);
        // Outside a detail the entry showed menu 11, so it is erased on the way out; inside a
        // detail it was not shown.
        if (!inside) erase_menu(11);
        return Rep::kReturn0;
    }
    if (menu == 11) {
        if (!a.detail_space) {
            numbered_message(0, 30183);
            return Rep::kMenuStep;
        }
        refus();
        detfen(&minus_one);
        a.pending = false;
        set_word(tw::kSub2, item);
        return Rep::kA;
    }
    // These menus only ask again. What is left, for example 1 or 8, stores the item in kMainItem
    // and ends the run with 1.
    if ((menu >= 3 && menu <= 7) || menu == 9 || menu == 10) return Rep::kMenuStep;
    set_word(tw::kMainItem, item);
    detfen(&zero);
    if (!inside) erase_menu(11);
    return Rep::kReturn1;
}

Rep replace_menu_step(ReplaceArea& a) {
    for (;;) {
        // a.error is not cleared in this loop, so after -11 the message and prompt are repeated
        // before each new answer.
        if (a.error == -11) {
            const int cls0 = 0, number = 20030;
            const host::Name8 member("HM2101");
            nlser0(member.data(), &cls0, &number, member.size());
            prompt3("DETAIL.SELMENU", "SEL MENU;");
        }
        accepted_classes({cls::kMenu, cls::kExit});
        oper();
        if (selcla() || interaction(ci::kClass) != cls::kMenu) continue;
        const Rep r = replace_menu(a);
        if (r != Rep::kMenuStep) return r;
    }
}

// Returns 0 when selcla reports a nonzero status; the steps take 0 as a reason to ask again.
int ask_replace(std::string_view key, std::string_view text, std::initializer_list<int> classes) {
    accepted_classes(classes);
    prompt3(key, text);
    oper();
    return selcla() ? 0 : interaction(ci::kClass);
}

// A pick that must be a ditto in the scope; false after its message.
bool replace_pick_usable() {
    int is_ditto = 0;
    decdit(&is_ditto);
    if (!is_ditto) {
        const bool named = interaction(ci::kClass) == cls::kPick || interaction(ci::kKeyedType) == 1;
        host_message(named ? 27 : 256);
        return false;
    }
    int d = interaction(ci::kPicked);
    // With scope 2 a ditto of any workspace will do. Otherwise it must lie in the model's current
    // workspace, and a failed lookup or no current model refuses it too.
    if (word(tw::kSub2) != 2) {
        int ier = 0, ws = 0;
        const hm::Model* m = hm::current_model(&ier);
        if (rececc(&d, &ws, &ier) || !m || ws != int(m->g(hm::ges::kWorkspace))) {
            numbered_message(0, 30010);
            mbures(&d);
            return false;
        }
    }
    return true;
}

Rep replace_step_a(ReplaceArea& a) {
    // Step E comes back here with its stacks still allocated, so they are released before the next
    // pick.
    free_replace_stacks(a);
    if (!flag(tw::kInsideDetail)) highlight(11, word(tw::kSub2));
    const int c = ask_replace("MANAGERP.SELDITTO", "SEL DITTO;", {cls::kPick, cls::kKeyed, cls::kMenu, cls::kExit});
    if (c == 0 || c == cls::kOtherPick || c == cls::kYes) return Rep::kA;
    if (c == cls::kMenu) return replace_menu(a);
    // Any other class, such as kExit, takes back the replacement still pending from step E and
    // asks again.
    if (c != cls::kPick && c != cls::kKeyed) {
        reject_pending(a);
        return Rep::kA;
    }
    return replace_pick_usable() ? Rep::kPicked : Rep::kA;
}

// The end of step A: the pick becomes the ditto whose detail is replaced.
Rep replace_take_pick(ReplaceArea& a) {
    // Going on to another ditto accepts the previous replacement, so a later rejection can only
    // undo the new one.
    accept_pending(a);
    a.ditto = interaction(ci::kPicked);
    int ier = 0;
    if (dethtc(&a.ditto, &ier)) return Rep::kA;
    // The menu step tests a.error, so a -11 from an earlier pick must not last into this one.
    a.error = 0;
    if (lecdpa(&a.ditto, &a.old_detail, &ier)) {
        static const int number = 700;
        msgver("D3TREP", "ER.ADR.DIT;", &a.ditto, &number, 6, 11);
        a.error = ier;
        return error_report(a);
    }
    return Rep::kB;
}

Rep replace_step_b(ReplaceArea& a) {
    numbered_message(0, 30182);
    int ier = 0;
    const int r = d3tho1(&a.list, &a.chosen, &ier);
    if (r == 2) {
        mbures(&a.ditto);
        return Rep::kA;
    }
    if (r == 1) return replace_menu(a);
    hm::DetailListItem it{};
    if (gusrea(&a.list, &a.chosen, &it, &ier)) return Rep::kA;
    a.new_detail = it.element;
    // The scale stays 0.0 unless the picked element is a space ditto. Step E passes this same
    // value for all the dittos, not one scale for each.
    a.scale = 0.0;
    const hm::Model* m = hm::current_model(&ier);
    const hm::Word* rec = m ? hm::record(*m, a.ditto) : nullptr;
    if (rec && hm::header(rec).type == hm::kind::kSpaceDitto)
        a.scale = placement_scale(hm::ditto_matrix(hm::block(rec)).data());
    visuin();
    visrol();
    static const int one = 1, minus_one = -1;
    dtl3dt(&one, &a.new_detail);
    detfen(&minus_one);
    return Rep::kC;
}

// Nothing has been replaced yet at this prompt, so NO simply returns to the list in step B. Only
// YES runs d3trp1.
Rep replace_step_c(ReplaceArea& a) {
    const int c = ask_replace("MANAGERP.YESCONF", "YES:CONFIRM;", {cls::kYes, cls::kNo, cls::kMenu, cls::kExit});
    static const int minus_one = -1, standard = 255;
    if (c == cls::kNo) {
        visuin();
        detfen(&minus_one);
        return Rep::kB;
    }
    if (c == cls::kMenu) return replace_menu(a);
    if (c != cls::kYes) return Rep::kC;
    visuin();
    detfen(&minus_one);
    dtgatt(&a.merge);
    int ier = 0;
    if (d3trp1(&a.new_detail, &standard, &a.scale, &a.ditto, &a.list, &a.count, &a.merge, &ier)) {
        a.error = ier;
        return error_report(a);
    }
    a.pending = true;
    return Rep::kD;
}

// The replacement just made stays pending here. A new pick, YES or a menu accepts it, while NO
// only repeats the question.
Rep replace_step_d(ReplaceArea& a) {
    const int c = ask_replace("MANAGERP.SELDOALL", "SEL DITTO // YES:ALL DITTOS;",
                              {cls::kPick, cls::kKeyed, cls::kYes, cls::kMenu, cls::kExit});
    if (c == 0 || c == cls::kOtherPick || c == cls::kNo) return Rep::kD;
    if (c == cls::kMenu) return replace_menu(a);
    if (c == cls::kYes) return Rep::kE;
    return replace_pick_usable() ? Rep::kPicked : Rep::kD;
}

Rep replace_step_e(ReplaceArea& a) {
    // The single replacement is made final before the others are looked for, so NO or a failure
    // below leaves it in place.
    accept_pending(a);
    static const int four = 4, one = 1, two = 2, standard = 255;
    int ier = 0;
    if (inipil(&four, &a.dittos, &ier) || inipil(&four, &a.second, &ier) || inipil(&four, &a.third, &ier))
        return report_30001(a);
    nettoy();
    const int scope = word(tw::kSub2);
    if (ditrec(&a.old_detail, &two, &scope, &a.dittos, &ier)) {
        a.error = ier;
        return error_report(a);
    }
    if (dtpcut(&a.dittos, &a.third, &ier)) return report_30001(a);
    if (dtcttx(&a.second, &one, &ier)) {
        a.error = ier;
        return error_report(a);
    }
    if (mbupil(&two, &one, &one, &a.third, &ier) || mbupil(&two, &one, &one, &a.second, &ier)) return report_30001(a);
    // The third stack is not used after mbupil, and zeroing it keeps free_replace_stacks from
    // releasing it twice.
    gusend(&a.third, &ier);
    a.third = 0;
    int found = 0;
    if (infpil(&a.dittos, &found, &ier)) return report_30001(a);
    if (found == 0) return Rep::kA;
    for (;;) {
        const int c = ask_replace("MANAGERP.YESCONF", "YES:CONFIRM;", {cls::kYes, cls::kNo, cls::kMenu, cls::kExit});
        if (c == 0) continue;
        resvis();
        if (c == cls::kNo) return Rep::kA;
        if (c == cls::kMenu) return replace_menu(a);
        // kExit counts as YES here and goes on to replace all the dittos found.
        if (c != cls::kYes && c != cls::kExit) continue;
        dtgatt(&a.merge);
        // Result 2 gets the fixed message 30001, while result 1 reports the code left in ier.
        const int r = d3trpl(&a.new_detail, &standard, &a.scale, &a.dittos, &a.list, &a.count, &a.merge, &ier);
        if (r == 2) return report_30001(a);
        if (r == 1) {
            a.error = ier;
            return error_report(a);
        }
        a.pending = true;
        return Rep::kA;
    }
}

// The entry: the list of details, or the message that ends in the menu step.
Rep replace_entry(ReplaceArea& a) {
    // kSub2 holds the scope that the pick check and step E read: 2 inside a detail, 1 otherwise,
    // until menu 11 changes it.
    if (flag(tw::kInsideDetail)) {
        set_word(tw::kSub2, 2);
    } else {
        show_menu(11);
        set_word(tw::kSub2, 1);
        highlight(11, 1);
    }
    if (flag(tw::kReducedMenu)) {
        numbered_message(0, 30180);
        return Rep::kMenuStep;
    }
    int answer = 0;
    rechds(&answer);
    a.detail_space = answer != 0;
    if (!a.detail_space) {
        numbered_message(0, 30183);
        return Rep::kMenuStep;
    }
    static const int eleven = 11;
    detfen(&eleven);
    free_replace_list(a);
    int ier = 0;
    if (d3talu1(a.command.data(), &a.list, &a.count, &ier, a.command.size())) {
        a.list = 0;
        host_message(36);
        return Rep::kMenuStep;
    }
    msgnet();
    // Replacing needs a second detail to choose: a count of 1 gives message 30181 and the menu
    // step. The list stays allocated until a menu pick or the end of the run frees it.
    if (a.count < 2) {
        numbered_message(0, 30181);
        return Rep::kMenuStep;
    }
    dtlsor(&a.list, &ier);
    a.pending = false;
    return Rep::kA;
}

}  // namespace

extern "C" {

// Runs the steps until one returns kReturn0 or kReturn1. Both ways out free the stacks and the
// list, so a step need not clean up before returning.
int d3trep() {
    ReplaceArea& a = replace_area();
    nettoy();
    a.command = host::Name8("D_MN_RPL");
    free_replace_stacks(a);  // what a run cut short left
    a.error = 0;
    Rep r = replace_entry(a);
    for (;;) {
        switch (r) {
            case Rep::kMenuStep: r = replace_menu_step(a); break;
            case Rep::kA: r = replace_step_a(a); break;
            case Rep::kPicked: r = replace_take_pick(a); break;
            case Rep::kB: r = replace_step_b(a); break;
            case Rep::kC: r = replace_step_c(a); break;
            case Rep::kD: r = replace_step_d(a); break;
            case Rep::kE: r = replace_step_e(a); break;
            case Rep::kReturn0:
            case Rep::kReturn1:
                free_replace_stacks(a);
                free_replace_list(a);
                return r == Rep::kReturn0 ? 0 : 1;
        }
    }
}

}  // extern "C"
