// LAYER: a ditto, then every ditto of its detail on its former layer, turned from standard
// (layer 255) into compact (the model's current layer) or back.
#include "detlspc/detlspc.h"
#include "detlspc/ditto_walk.h"
#include "detlspc/internal.h"
#include "host/model/internal.h"

using namespace detlspc;

namespace {

namespace hm = host::model;

// Moves dittos between the standard layer and the current one through a small step machine: d3tlay
// loops over LayerStep values, and each step function returns the step to run next.
// ask_layer_ditto takes a pick and hands it to turn_picked, which changes that one ditto and
// leaves its detail, former layer and kind in the shared LayerArea. The next question then also
// offers YES, which uses those three values to mark the matching dittos through d3thln and to
// change the rest through d3tlat. Menu picks go through layer_menu, which either carries on or
// ends the command with the 0 or 1 that d3tman acts on.
constexpr int kStandardLayer = 255;

// kMore is returned after a successful change in turn_picked and nowhere else, so YES for all is
// offered only when LayerArea describes a ditto just turned. kLeave0 and kLeave1 become the
// results 0 and 1 of d3tlay: 0 keeps d3tman in its loop, 1 makes it erase its menu and go back to
// the main one.
enum class LayerStep { kPick, kMore, kNoSpace, kLeave0, kLeave1 };

struct LayerArea {
    bool detail_space = false;
    // detail and former_layer outlive the single change: the YES branch of ask_layer_ditto
    // searches with them after the picked ditto has moved.
    int ditto = 0, detail = 0, former_layer = 0;
    bool was_standard = false;
};

// Gives 0 when there is no current model.
int current_layer() {
    int ier = 0;
    const hm::Model* m = hm::current_model(&ier);
    return m ? int(m->g(hm::ges::kLayer)) : 0;
}

LayerStep layer_menu(LayerArea& a) {
    resvis();
    const int menu = read_menu_pick();
    // The item is valid only after read_menu_pick, which fills the picked-menu and picked-item
    // words.
    const int item = interaction(ci::kItem);
    const bool inside = flag(tw::kInsideDetail);
    if (menu == 2 || menu == 12) {
        // Menus 2 and 12 number their commands alike, so the item can go straight to d3tman as its
        // next command: item 3 makes its loop run d3trep.
        set_word(tw::kSub1, item);
        // d3tlay shows menu 11 only outside a detail, so it is erased only in that case.
        if (!inside) erase_menu(11);
        return LayerStep::kLeave0;
    }
    if (menu == 11) {
        if (!a.detail_space) return LayerStep::kNoSpace;
        msgnet();
        // The item of menu 11 is the scope that d3thln and d3tlat receive: 1 for CURRENT, 2 for
        // W.SPACE.
        set_word(tw::kSub2, item);
        return LayerStep::kPick;
    }
    if ((menu >= 3 && menu <= 7) || menu == 10) return a.detail_space ? LayerStep::kPick : LayerStep::kNoSpace;
    set_word(tw::kMainItem, item);
    if (!inside) erase_menu(11);
    return LayerStep::kLeave1;
}

// An answer of classes 4, 5, 6 and 8 to a confirmation: 4 YES, 5 no, or the menu's step.
int confirm_layer(std::string_view key, std::string_view text) {
    for (;;) {
        accepted_classes({cls::kYes, cls::kNo, cls::kMenu, cls::kExit});
        prompt3(key, text);
        oper();
        // A nonzero selcla or an unexpected class asks the same question again. Exit is handed
        // back too, and both callers treat it like no, since they test for the menu and for YES.
        if (selcla()) continue;
        const int c = interaction(ci::kClass);
        if (c == cls::kYes || c == cls::kNo || c == cls::kMenu || c == cls::kExit) return c;
    }
}

// A picked ditto turned into the other kind, once confirmed; the step to go on with.
LayerStep turn_picked(LayerArea& a) {
    int ier = 0;
    mbusel(&a.ditto);
    lecdpa(&a.ditto, &a.detail, &ier);
    const hm::Model* m = hm::current_model(&ier);
    const hm::Word* r = m ? hm::record(*m, a.ditto) : nullptr;
    if (!r) return LayerStep::kPick;
    // Read before modniv moves the ditto, because d3thln later looks for the dittos still on this
    // layer.
    a.former_layer = hm::header(r).layer;
    a.was_standard = a.former_layer == kStandardLayer;
    const int c = a.was_standard
                      ? confirm_layer("MANAGELA.YSTOCOMP", "YES:TRANSFORM INTO COMPACT DITTO;")
                      : confirm_layer("MANAGELA.YSTOSTAN", "YES:TRANSFORM INTO STANDARD DITTO;");
    if (c == cls::kMenu) return layer_menu(a);
    if (c != cls::kYes) {
        mbures(&a.ditto);
        return LayerStep::kPick;
    }
    // With current layer 12, a ditto on 255 goes to layer 12 with kind 1, and a ditto on 12 goes
    // to 255 with kind 0.
    const int layer = a.was_standard ? current_layer() : kStandardLayer, kind = a.was_standard ? 1 : 0;
    // A failed layer change returns before detucl, so the kind is not changed without the layer,
    // and YES for all is not offered.
    if (modniv(&a.ditto, &layer, &ier)) {
        host_message(ier);
        return LayerStep::kPick;
    }
    detucl(&a.ditto, &kind);
    visreg();
    mbures(&a.ditto);
    return LayerStep::kMore;
}

// Asks for a ditto (step A) or another one or YES for all (step B).
LayerStep ask_layer_ditto(LayerArea& a, bool more) {
    for (;;) {
        if (more)
            accepted_classes({cls::kPick, cls::kKeyed, cls::kYes, cls::kMenu, cls::kExit});
        else
            accepted_classes({cls::kPick, cls::kKeyed, cls::kMenu, cls::kExit});
        if (more) prompt3("MANAGELA.SELDOALL", "SEL DITTO // YES:ALL DITTOS;");
        else prompt3("MANAGELA.SELDITTO", "SEL DITTO ;");
        oper();
        if (selcla()) continue;
        if (interaction(ci::kKind) == 2) {
            host_message(306);
            continue;
        }
        const int c = interaction(ci::kClass);
        if (c == cls::kMenu) return layer_menu(a);
        // YES leaves the loop for the part below that treats all dittos; a ditto picked instead is
        // turned alone and replaces the values in LayerArea.
        if (more && c == cls::kYes) break;
        if (c != cls::kPick && c != cls::kKeyed) continue;
        if (!ditto_pick_in_scope(&a.ditto)) continue;
        return turn_picked(a);
    }
    const int scope = word(tw::kSub2);
    // A result of 1 means that no ditto of the detail is left on the former layer within the
    // scope, so there is nothing to confirm.
    if (d3thln(&a.detail, &scope, &a.former_layer) == 1) {
        numbered_message(0, 30200);
        return LayerStep::kPick;
    }
    const int c = a.was_standard
                      ? confirm_layer("MANAGELA.YSTOCOMS", "YES:TRANSFORM INTO COMPACT DITTOS;")
                      : confirm_layer("MANAGELA.YSTOSTAS", "YES:TRANSFORM INTO STANDARD DITTOS;");
    if (c == cls::kMenu) return layer_menu(a);
    if (c == cls::kYes) {
        const int layer = a.was_standard ? current_layer() : kStandardLayer;
        int ier = 0;
        if (d3tlat(&a.detail, &scope, &layer, &ier)) host_message(ier);
    }
    // Reached on YES, no and exit alike; a menu answer has returned earlier, and layer_menu makes
    // its own resvis call.
    resvis();
    return LayerStep::kPick;
}

// With detail_space false, layer_menu gives kNoSpace or one of the two leaving steps, so this loop
// ends only when another command is picked.
LayerStep layer_without_space(LayerArea& a) {
    for (;;) {
        numbered_message(0, 30201);
        accepted_classes({cls::kMenu, cls::kExit});
        prompt3("DETAIL.SELMENU", "SEL MENU;");
        oper();
        if (selcla() || interaction(ci::kClass) != cls::kMenu) continue;
        const LayerStep s = layer_menu(a);
        if (s != LayerStep::kNoSpace) return s;
    }
}

}  // namespace

extern "C" {

int d3tlay() {
    LayerArea a;
    if (flag(tw::kInsideDetail)) {
        // Inside a detail the scope is fixed at 2 and menu 11 is not shown; outside, the user can
        // change it from its starting value 1.
        set_word(tw::kSub2, 2);
    } else {
        show_menu(11);
        set_word(tw::kSub2, 1);
        highlight(11, 1);
    }
    int answer = 0;
    rechds(&answer);
    a.detail_space = answer != 0;
    LayerStep s = a.detail_space ? LayerStep::kPick : LayerStep::kNoSpace;
    for (;;) {
        switch (s) {
            case LayerStep::kPick: s = ask_layer_ditto(a, false); break;
            case LayerStep::kMore: s = ask_layer_ditto(a, true); break;
            case LayerStep::kNoSpace: s = layer_without_space(a); break;
            case LayerStep::kLeave0: return 0;
            case LayerStep::kLeave1: return 1;
        }
    }
}

// Returns 1 when no ditto matches, also when there is no current model, and 0 once the matches are
// marked. mdosel takes them one by one and mdogen follows once for the whole set, so it is not
// called for an empty one.
int d3thln(const int* detail, const int* scope, const int* layer) {
    resvis();
    bool found = false;
    int ier = 0;
    const hm::Model* m = hm::current_model(&ier);
    walk_dittos(*detail, *scope, [&](int e, const std::array<double, 12>&) {
        const hm::Word* r = m ? hm::record(*m, e) : nullptr;
        if (!r || hm::header(r).layer != *layer) return;
        mdosel(&e);
        found = true;
    });
    if (!found) return 1;
    mdogen();
    return 0;
}

}  // extern "C"
