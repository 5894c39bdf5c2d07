// The monitor of the function "DETAIL SPACE": its start, its menus, the command loop, the MANAGE
// and MODIFY groups, the operation exit and the return to the model space.
#include <array>
#include <cstdint>

#include "detlspc/detlspc.h"
#include "detlspc/internal.h"
#include "host/capture/recorder.h"
#include "host/dialogue/detail_space_services.h"
#include "host/dmhost/library_reads.h"
#include "host/mmsession/screens.h"
#include "host/mmsession/view_resets.h"
#include "host/model/axis_systems.h"
#include "host/model/internal.h"
#include "host/model/routines.h"

using namespace detlspc;

namespace {

// The words of every menu, 8 characters each, in the order of menu_table (the forms of menus 2
// and 12 with UPDATE first).
constexpr std::string_view kMenuWords =
    "DITTO   COPY    MODIFY  EXPLODE CREATE  DELETE  MANAGE  CHANGE  TRANSFER"
    "ANALYZE UPDATE  REPLACE VERIFY  LAYER   RENAME  DROP    "
    "MODEL   LIBRARY "
    "STANDARDCOMPACT "
    "REPLACE DUPLICAT"
    "TRANSLATROTATE  SCALE   SYMMETRY"
    "UNUSED  USED    "
    "CREATE  DELETE  MANAGE  CHANGE  "
    "CURRENT W.SPACE MODEL   "
    "CURRENT W.SPACE "
    "ANALYZE UPDATE  VERIFY  RENAME  DROP    "
    "DETAIL  DITTOS  "
    "SPACE   XY      YZ      XZ      "
    "UNSPEC  FLIP XY FLIP YZ FLIP XZ "
    "W.SPACE MODEL   "
    "ABSOLUTERELATIVE"
    "DETAIL  W.SPACE "
    "VISUALTNDIRECT  ";

// An item number is what a pick reports and what the command functions switch on. Menu 8 therefore
// gives CREATE the number 5 it has in menu 1, and main_command serves both menus.
struct MenuDef {
    int menu;
    int count;
    std::array<std::int16_t, 9> items;  // all 0: the items are 1, 2, 3 ...
};
// The rows must stay in the order of kMenuWords, and each count must match its words, because
// d3tmnu finds a menu's words by adding up the counts before it. Menu 3 starts after 9 + 7 words,
// at character 128.
constexpr std::array<MenuDef, 18> kMenus{{
    {1, 9, {}},
    {2, 7, {}},
    {3, 2, {}},
    {4, 2, {}},
    {5, 2, {}},
    {6, 4, {}},
    {7, 2, {}},
    {8, 4, {5, 6, 7, 8}},
    {10, 3, {}},
    {11, 2, {}},
    {12, 5, {1, 2, 4, 6, 7}},
    {13, 2, {}},
    {14, 4, {}},
    {15, 4, {}},
    {17, 2, {2, 3}},
    {18, 2, {}},
    {19, 2, {}},
    {20, 2, {}},
}};
constexpr std::size_t kWord = host::kNameLen;

// A null items pointer selects the host call that numbers the items from 1. The two sizes at the
// end of either call are the lengths of the member name and of the words.
void define_menu(int menu, int count, const char* words, const std::int16_t* items) {
    const std::size_t len = std::size_t(count) * kWord;
    if (items)
        nlsmni(kMember.data(), &menu, &count, words, items, kMember.size(), len);
    else
        nlsmnu(kMember.data(), &menu, &count, words, kMember.size(), len);
}

// The command of a main-menu item.
int main_command(int item) {
    // Any number outside 1 to 9 runs DITTO, the same as item 1.
    switch (item) {
        case 3: return d3tmov();
        case 7: return d3tman();
        case 1: return d3tdit();
        case 5: return d3tcre();
        case 6: return d3tdel();
        case 8: return d3tchg();
        case 2: return d3tcop();
        case 4: return d3texp();
        case 9: return d3ttrf();
        default: return d3tdit();
    }
}

// Serves menus 2 and 12, which share their item numbers; item 1 and unknown numbers run ANALYZE. A
// result of 0 keeps d3tman in its loop with the command now in kSub1, any other ends MANAGE.
int manage_command(int item) {
    if (item == 2) return d3tupd();
    if (item == 3) return d3trep();
    if (item == 4) return d3tvrf();
    if (item == 5) return d3tlay();
    if (item == 6) return d3tren();
    if (item == 7) return d3tdrp();
    return d3tana();
}

int modify_command(int item) {
    switch (item) {
        case 2: return d3trot();
        case 3: return d3tsca();
        case 4: return d3tsym();
        default: return d3ttra();
    }
}

}  // namespace

extern "C" {

// Sets up the function when uapini gives 0, then runs commands without end; the loop has no
// return, and the exit answer is dealt with by d3topx, handed to operex here. When uapini gives
// another value the setup is skipped and the loop goes on from the main menu and item already in
// the state words.
void fdet3d() {
    const Trace trace("FDET3D");
    trace.line("MONITEUR DE LA FONCTION \"DETAIL SPACE\"");
    int err = 0;
    if (uapini(&err) == 0) {
        static const int zero = 0, one = 1;
        msgaff(&zero);
        msgcla(&zero);
        funex(&d3tfun);
        lbiini(reinterpret_cast<const void*>(&dtilib), &one, &err);
        operex(&d3topx);
        swisor(&dtswso);
        vpini(&one, &one);
        detrvp();
        trace.line("D3TMNU - INITIALISATION DES MENUS");
        // The menus have to be defined before show_menu puts the first one on the screen below.
        d3tmnu();
        std::array<int, 3> piping{};
        static const int piping_word = 4, start_word = 5;
        rechct(piping.data());
        if (piping[1]) {
            if (ldasys(&piping_word)) verelx(&pipver);
            dpiinf();
        }
        propip();
        set_flag(tw::kStartAnswer, ldasys(&start_word) != 0);
        dtimai();
        dtifen();
        int ier = 0;
        const host::model::Model* m = host::model::current_model(&ier);
        // A detail open in place of the model space is a detail workspace made current.
        set_flag(tw::kInsideDetail, m && m->g(host::model::ges::kWorkspace) != m->g(host::model::ges::kMaster));
        set_interaction(ci::kItem, 1);
        set_word(tw::kSub1, 1);
        set_word(tw::kSub2, 1);
        set_word(tw::kSub3, 0);
        // A running total: d3tman adds the size of its menu when it shows it and takes the same
        // amount off when it leaves.
        set_word(tw::kMenuTotal, 2);
        set_flag(tw::kReducedMenu, false);
        set_word(tw::kMainMenu, 1);
        set_word(tw::kMainItem, 1);
        // A space with a library block gets the reduced menu 8. Its first item is 5, so the
        // starting item must change along with the menu.
        if (space_has_library_block()) {
            set_flag(tw::kReducedMenu, true);
            set_word(tw::kMainMenu, 8);
            set_word(tw::kMainItem, 5);
        }
        trace.line("ACTIVATION DU MENU : " + std::to_string(word(tw::kMainMenu)));
        show_menu(word(tw::kMainMenu));
    }
    for (;;) {
        msgnet();
        highlight(word(tw::kMainMenu), word(tw::kMainItem));
        // The result is not used: a command names its successor by writing kMainItem before it
        // returns, as d3tman and d3tmov do.
        main_command(word(tw::kMainItem));
    }
}

int d3tmnu() {
    const Trace trace("D3TMNU");
    trace.line("INITIALISATION DES MENUS");
    const bool update = library_reader_bound();
    // Without the library reader, menus 2 and 12 lose UPDATE and keep the items of the others.
    static constexpr std::int16_t kManageWithout[] = {1, 3, 4, 5, 6, 7};
    static constexpr std::int16_t kReducedWithout[] = {1, 4, 6, 7};
    static const std::string without2 = "ANALYZE REPLACE VERIFY  LAYER   RENAME  DROP    ";
    static const std::string without12 = "ANALYZE VERIFY  RENAME  DROP    ";
    std::size_t at = 0;
    for (const MenuDef& d : kMenus) {
        const char* words = kMenuWords.data() + at;
        // Moved on before the form is chosen, so that menus 2 and 12 skip all their words in the
        // table even when a shorter text replaces them. Counting 6 words instead of 7 for menu 2
        // would make menu 3 begin with DROP.
        at += std::size_t(d.count) * kWord;
        const bool own_items = d.items[0] != 0;
        if (d.menu == 2 && !update)
            define_menu(2, 6, without2.data(), kManageWithout);
        else if (d.menu == 12 && !update)
            define_menu(12, 4, without12.data(), kReducedWithout);
        else
            define_menu(d.menu, d.count, words, own_items ? d.items.data() : nullptr);
    }
    trace.line("INITIALISATION OK DES MENUS");
    return 0;
}

// Runs MANAGE commands until one gives a nonzero result. kSub1 holds the item to run, starting
// with ANALYZE, and a command that returns 0 may have put another item there, as d3tlay does.
int d3tman() {
    set_word(tw::kManageMenu, word(tw::kMainMenu) == 8 ? 12 : 2);
    const int menu = word(tw::kManageMenu);
    show_menu(menu);
    // The size words lie 4 bytes apart, indexed by menu number: menu 12 has its size 48 bytes
    // after the base.
    set_word(tw::kMenuTotal, word(tw::kMenuTotal) + word(tw::kMenuSizeBase + 4 * std::size_t(menu)));
    set_word(tw::kSub1, 1);
    for (;;) {
        msgnet();
        highlight(menu, word(tw::kSub1));
        if (manage_command(word(tw::kSub1)) == 0) continue;
        erase_menu(menu);
        set_word(tw::kMenuTotal, word(tw::kMenuTotal) - word(tw::kMenuSizeBase + 4 * std::size_t(menu)));
        akkept();
        // The pick that ended the command is still in the picked-item word and becomes the next
        // main command.
        set_word(tw::kMainItem, interaction(ci::kItem));
        return 0;
    }
}

int d3tmov() {
    show_menu(6);
    show_menu(5);
    set_word(tw::kSub1, 1);
    for (;;) {
        akkept();
        highlight(6, word(tw::kSub1));
        // The options go back to their first item in every round. For SYMMETRY kSub2 is the item
        // of menu 15 and kSub3 that of menu 5; for the other transformations kSub2 is the item of
        // menu 5.
        set_word(tw::kSub2, 1);
        set_word(tw::kSub3, 1);
        const bool symmetry = word(tw::kSub1) == 4;
        if (!symmetry) {
            highlight(5, word(tw::kSub2));
        } else {
            highlight(15, word(tw::kSub2));
            highlight(5, word(tw::kSub3));
        }
        // Kept because the command may write the next transformation into kSub1; comparing the two
        // shows a change to SYMMETRY.
        const int chosen = word(tw::kSub1);
        if (modify_command(chosen) == 0) {
            // SYMMETRY picked from another transformation: its plane menu goes before menu 5.
            if (chosen != 4 && word(tw::kSub1) == 4) {
                erase_menu(5);
                show_menu(15);
                show_menu(5);
            }
            continue;
        }
        akkept();
        // A nonzero result ends MODIFY only if the pick came from menu 1. The reduced menu 8 has
        // no MODIFY, so it need not be tested.
        if (interaction(ci::kMenu) != 1) continue;
        set_flag(tw::kPendingDitto, false);
        set_flag(tw::kPendingCopy, false);
        set_flag(tw::kTransformation, false);
        if (word(tw::kSub1) == 4) erase_menu(15);
        erase_menu(5);
        erase_menu(6);
        set_word(tw::kMainItem, interaction(ci::kItem));
        return 0;
    }
}

// The answer is 0 when the class is not exit or d3trst could not go back to the model space, 1
// when dtmfen gives 0, and 2 after a return from a detail to the model space. The function result
// is 0 in every case.
int d3topx(int* answer) {
    *answer = 0;
    if (interaction(ci::kClass) != cls::kExit) return 0;
    if (dtmfen() == 0) {
        *answer = 1;
        return 0;
    }
    int work = 0;
    static const int zero = 0, five = 5;
    d3tmar(&work);
    imatrf(&zero);
    veraz(&five);
    akkept();
    resvis();
    // The calls above have run by now even if the return fails; the display and name calls below
    // are made only when the space has changed.
    if (d3trst() != 0) return 0;
    inivis();
    visens();
    actfon();
    wspnam();
    *answer = 2;
    return 0;
}

// Returns 1 when no detail is open, 2 when vifisp refuses and the detail stays open, and 0 once
// dtlmas has been called.
int d3trst() {
    if (!flag(tw::kInsideDetail)) return 1;
    int ier = 0;
    if (vifisp(&ier)) return 2;
    dtlmas();
    return 0;
}

}  // extern "C"
