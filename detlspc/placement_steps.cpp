// The dialogue steps that DITTO and COPY share.
#include "detlspc/placement_steps.h"

#include <array>

#include "detlspc/internal.h"
#include "host/lists/lists.h"
#include "host/model/axis_systems.h"
#include "host/model/internal.h"
#include "host/dialogue/detail_space_services.h"
#include "host/model/space_details.h"
#include "host/model/space_updates.h"

namespace detlspc {

namespace {

namespace hm = host::model;

// Waits for a menu pick when there is no detail to choose.
Next placement_menu_prompt(PlacementArea& a) {
    for (;;) {
        accepted_classes({cls::kMenu, cls::kExit});
        prompt3("DETAIL.SELMENU", "SEL MENU;");
        oper();
        // Anything but a menu pick asks again, and so does a pick that placement_menu_pick answers
        // with kStay.
        if (selcla() || interaction(ci::kClass) != cls::kMenu) continue;
        const Next n = placement_menu_pick(a);
        if (n != Next::kStay) return n;
    }
}

}  // namespace

// choose_placed_detail calls this with 20 before a choice and with -1 after it, on success and
// failure alike; keep the two calls paired.
void placement_window(const PlacementArea& a, int mode) {
    if (a.model_space) detfen(&mode);
}

// Handle 0 means no list, so a second call does nothing.
void free_placement_list(PlacementArea& a) {
    if (a.list == 0) return;
    int ier = 0;
    gusend(&a.list, &ier);
    a.list = 0;
}

// pending_flag is the place of a flag in `travai`, which lets DITTO and COPY use this code with a
// flag of their own. Clearing it last makes further calls do nothing until a new change is
// pending.
void make_placement_final(PlacementArea& a) {
    if (!flag(a.pending_flag)) return;
    akkept();
    resvis();
    set_flag(a.pending_flag, false);
}

// Gives kEnd for the main menu, kChoose for a new source, and kStay when the pick asks for no
// other step. Callers must turn kStay into a step of their own: placement_intersection goes back
// to kIntersect, for example.
Next placement_menu_pick(PlacementArea& a) {
    const int menu = read_menu_pick();
    const int item = interaction(ci::kItem);
    if (menu == 1) return Next::kEnd;
    if (menu == 3) {
        a.source = item;
        msgnet();
        // The placement already made is settled before another detail is chosen.
        make_placement_final(a);
        return Next::kChoose;
    }
    if (menu == 4) {
        a.form = a.form_memory = item;
        // In step 1 the choice starts again and highlights the form itself; in a later step the
        // highlight is moved here and the dialogue stays where it is.
        if (a.step == 1) return Next::kChoose;
        highlight(4, a.form);
        return Next::kStay;
    }
    return Next::kStay;
}

namespace {

// The placement of the detail chosen begins.
Next detail_chosen(PlacementArea& a) {
    a.placed = false;
    set_flag(a.pending_flag, false);
    if (a.chosen) a.chosen(a);
    return Next::kPlace;
}

// What the pick that ended a failed choice asks for.
Next choice_given_up(PlacementArea& a) {
    if (interaction(ci::kClass) != cls::kMenu) return Next::kChoose;
    const Next n = placement_menu_pick(a);
    // The failed choice has no prompt left to stay in, so kStay becomes a new choice.
    return n == Next::kStay ? Next::kChoose : n;
}

}  // namespace

// Source 1 takes the detail from a host list of the model's details, source 2 reads it from the
// library. Both paths leave the detail and its 16-character, blank-padded name in the area and end
// in detail_chosen.
Next choose_placed_detail(PlacementArea& a) {
    const bool library = library_reader_bound();
    if (library) highlight(3, a.source);
    highlight(4, a.form);
    if (a.source != 1 && a.source != 2) {
        a.source = 1;
        return Next::kChoose;
    }
    int ier = 0;
    if (a.source == 2) {
        placement_window(a, 20);
        static const host::Name8 reader("LB01RE");
        int detail = 0;
        // Without a bound reader lbrea1 is not called and ier stays 0, so the choice is given up
        // without a message.
        const bool read = library && lbrea1(reinterpret_cast<const void*>(&dtilib), reader.data(), &detail, &ier,
                                            reader.size()) == 0;
        // Done before the result is looked at, so that a failed read is cleaned up as well.
        visuin();
        detrvp();
        placement_window(a, -1);
        if (!read) {
            if (ier) host_message(ier);
            return choice_given_up(a);
        }
        // Makes the next choice from the model build its list again, so that the detail just read
        // can appear in it.
        a.list_built = false;
        a.detail = detail;
        a.detail_name.assign(16, ' ');
        int len = 0;
        lecide(&detail, &len, a.detail_name.data(), a.detail_name.size());
        if (len == 0) {
            const hm::Model* m = hm::current_model(&ier);
            if (m) a.detail_name = hm::detail_name_of(*m, detail);
            a.detail_name.resize(16, ' ');
        }
        return detail_chosen(a);
    }
    if (!a.list_built) {
        a.list_built = true;
        free_placement_list(a);
        int count = 0;
        if (d3talu1(a.command.data(), &a.list, &count, &ier, a.command.size())) {
            a.list = 0;
            host_message(36);
            return placement_menu_prompt(a);
        }
        if (count == 0) {
            numbered_message(0, a.empty_message);
            return placement_menu_prompt(a);
        }
    }
    int size = 0, count = 0;
    // Also checks a list kept from an earlier round, for which the building above is skipped.
    if (gusinf(&a.list, &size, &count, &ier) || count == 0) {
        numbered_message(0, a.empty_message);
        return placement_menu_prompt(a);
    }
    dtlsor(&a.list, &ier);
    placement_window(a, 20);
    int entry = 0;
    hm::DetailListItem it{};
    const bool chosen = d3thoi(&a.list, &entry, &ier) == 0 && gusrea(&a.list, &entry, &it, &ier) == 0;
    visuin();
    detrvp();
    placement_window(a, -1);
    if (!chosen) return choice_given_up(a);
    a.detail = it.element;
    // The name is a fixed field, so its size is given instead of relying on a terminating null.
    a.detail_name.assign(it.name, sizeof it.name);
    return detail_chosen(a);
}

Next placement_pick(PlacementArea& a) {
    // Settles the previous placement before the new pick can start another.
    make_placement_final(a);
    a.first_line = 0;
    int answer = 0;
    std::array<double, 6> line{};
    // The answer is tried as a point first and then as a line; each call fills answer, which the
    // second half of the condition tests.
    if (decpt(&answer, a.origin.data()), answer == 1) return a.place(a);
    if (decln(&answer, line.data()), answer == 1) {
        a.first_line = interaction(ci::kPicked);
        mbusel(&a.first_line);
        return Next::kIntersect;
    }
    const bool named = interaction(ci::kClass) == cls::kPick || interaction(ci::kKeyedType) == 1;
    host_message(named ? 27 : 256);
    return Next::kPlace;
}

Next placement_intersection(PlacementArea& a) {
    accepted_classes({cls::kPick, cls::kOtherPick, cls::kKeyed, cls::kNo, cls::kMenu, cls::kExit});
    prompt3(a.intersection_key, "SEL LN/PLN;");
    oper();
    if (selcla()) return Next::kIntersect;
    const int c = interaction(ci::kClass);
    if (c == cls::kNo) {
        // The answer no drops the first line and goes back to step 2 for a new origin.
        mbures(&a.first_line);
        a.placed = false;
        a.first_line = 0;
        return Next::kPlace;
    }
    if (c == cls::kMenu) {
        const Next n = placement_menu_pick(a);
        return n == Next::kStay ? Next::kIntersect : n;
    }
    if (c != cls::kPick && c != cls::kOtherPick && c != cls::kKeyed) return Next::kIntersect;
    int answer = 0;
    std::array<double, 6> line{};
    if (decln(&answer, line.data()), answer == 1) {
        const int second = interaction(ci::kPicked);
        // A line picked twice cannot give a meeting point, so the question is asked again.
        if (second == a.first_line) {
            mbusel(&a.first_line);
            return Next::kIntersect;
        }
        int found = 0;
        xlnln(&a.first_line, &second, &found, a.origin.data());
        // Here 3 is the code for a usable point, whereas xlnpln below reports success with 0 and
        // otherwise gives the number of the message to show.
        if (found == 3) return a.place(a);
        host_message(6);
        return Next::kIntersect;
    }
    std::array<double, 9> plane{};
    if (decpl(&answer, plane.data()), answer == 1) {
        const int picked = interaction(ci::kPicked);
        int why = 0;
        xlnpln(&a.first_line, &picked, &why, a.origin.data());
        if (why == 0) return a.place(a);
        host_message(why);
        return Next::kIntersect;
    }
    host_message(c == cls::kPick || interaction(ci::kKeyedType) == 1 ? 27 : 256);
    return Next::kIntersect;
}

void start_placement(PlacementArea& a) {
    if (library_reader_bound()) show_menu(3);
    show_menu(4);
    a.source = 1;
    a.form = a.form_memory;
    // The handle and list_built are reset together, so each run builds its list anew.
    free_placement_list(a);
    a.list_built = false;
    set_flag(tw::kPendingDitto, false);
    set_flag(tw::kPendingCopy, false);
    set_flag(tw::kTransformation, false);
    a.scale = a.previous_scale = 1.0;
    a.first_line = 0;
    a.placed = false;
    msgnet();
    int ier = 0;
    const hm::Model* m = hm::current_model(&ier);
    const double t2 = m ? m->gr(hm::ges::kTolerances + 1) : 1.0, t3 = m ? m->gr(hm::ges::kTolerances + 2) : 1.0;
    // The bounds are reciprocal: values of 2 and 100 give 0.02 and 50. Without a model both are 1.
    a.smallest = t2 / t3;
    a.largest = t3 / t2;
    int type = 0, subtype = 0;
    const int space = m ? int(m->g(hm::ges::kWorkspace)) : 0;
    lectyp(&space, &type, &subtype);
    a.model_space = type == hm::kind::kWorkspace && subtype == hm::kind::kMasterForm;
    a.step = 1;
}

// Form 2 is COMPACT in menu 4; any other form gives 255, the layer that LAYER treats as standard.
int placement_mode(const PlacementArea& a) {
    if (a.form != 2) return 255;
    int ier = 0;
    const hm::Model* m = hm::current_model(&ier);
    return m ? int(m->g(hm::ges::kLayer)) : 0;
}

void end_placement(PlacementArea& a) {
    // placement_menu_pick gives kEnd without storing the item, so it is passed on to the monitor
    // here.
    set_word(tw::kMainItem, interaction(ci::kItem));
    erase_menu(4);
    erase_menu(3);
    visuin();
    detrvp();
    free_placement_list(a);
    a.list_built = false;
    make_placement_final(a);
}

}  // namespace detlspc
