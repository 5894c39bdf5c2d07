// DITTO: dittos of a detail placed in the current workspace at picked or keyed origins, standard
// or compact, with a scale; and the detail-list builders the host calls by name.
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "detlspc/detlspc.h"
#include "detlspc/internal.h"
#include "host/capture/recorder.h"
#include "host/lists/lists.h"
#include "host/model/axis_systems.h"
#include "host/model/internal.h"
#include "host/model/space_details.h"

using namespace detlspc;

namespace {

namespace hm = host::model;

// What DITTO keeps between its runs and steps.
struct DittoArea {
    host::Name8 command{"D_DITTO "};
    int form_memory = 1;
    int list = 0;             // host list of the usable details, 0 for none
    bool list_built = false;
    int detail = 0;
    std::string detail_name = std::string(16, ' ');
    double scale = 1.0, previous_scale = 1.0;
    double smallest = 0.0, largest = 0.0;
    bool model_space = false;
    int step = 1;
    bool placed = false;
    int first_line = 0;
    std::array<double, 3> origin{};
    int mode = 255;
    std::array<double, 12> transformation{};
    int error = 0;
    int source = 1, form = 1;
};

DittoArea& ditto_area() {
    static DittoArea a;
    return a;
}

enum class Next { kStay, kChoose, kPlace, kIntersect, kEnd };

void free_detail_list(DittoArea& a) {
    if (a.list == 0) return;
    int ier = 0;
    gusend(&a.list, &ier);
    a.list = 0;
}

void detail_window(const DittoArea& a, int mode) {
    if (a.model_space) detfen(&mode);
}

// A pending ditto made final.
void make_pending_final() {
    if (!flag(tw::kPendingDitto)) return;
    akkept();
    resvis();
    set_flag(tw::kPendingDitto, false);
}

// The menu handling of a pick: the step to go on with.
Next on_menu_pick(DittoArea& a) {
    const int menu = read_menu_pick();
    const int item = interaction(ci::kItem);
    if (menu == 1) return Next::kEnd;
    if (menu == 3) {
        a.source = item;
        msgnet();
        make_pending_final();
        return Next::kChoose;
    }
    if (menu == 4) {
        a.form = a.form_memory = item;
        if (a.step == 1) return Next::kChoose;
        highlight(4, a.form);
        return Next::kStay;
    }
    return Next::kStay;
}

// Waits for a menu pick when there is no detail to choose.
Next menu_prompt(DittoArea& a) {
    for (;;) {
        accepted_classes({cls::kMenu, cls::kExit});
        prompt3("DETAIL.SELMENU", "SEL MENU;");
        oper();
        if (selcla() || interaction(ci::kClass) != cls::kMenu) continue;
        const Next n = on_menu_pick(a);
        if (n != Next::kStay) return n;
    }
}

// The failure path of a placement or a rescaling: the change is undone.
void placement_failed(DittoArea& a) {
    host_message(a.error);
    resvis();
    refus();
    msgid();
    a.placed = false;
    set_flag(tw::kPendingDitto, false);
}

// Step 1: the detail to place.
Next choose_detail(DittoArea& a) {
    const bool library = library_reader_bound();
    if (library) highlight(3, a.source);
    highlight(4, a.form);
    if (a.source != 1 && a.source != 2) {
        a.source = 1;
        return Next::kChoose;
    }
    if (a.source == 2) {
        // The library reader is not bound in this host: nothing can be taken from a library.
        host_message(36);
        return menu_prompt(a);
    }
    int ier = 0;
    if (!a.list_built) {
        a.list_built = true;
        free_detail_list(a);
        int count = 0;
        if (d3talu1(a.command.data(), &a.list, &count, &ier, a.command.size())) {
            a.list = 0;
            host_message(36);
            return menu_prompt(a);
        }
        if (count == 0) {
            numbered_message(0, 30054);
            return menu_prompt(a);
        }
    }
    int size = 0, count = 0;
    if (gusinf(&a.list, &size, &count, &ier) || count == 0) {
        numbered_message(0, 30054);
        return menu_prompt(a);
    }
    dtlsor(&a.list, &ier);
    detail_window(a, 20);
    int entry = 0;
    hm::DetailListItem it{};
    const bool chosen = d3thoi(&a.list, &entry, &ier) == 0 && gusrea(&a.list, &entry, &it, &ier) == 0;
    visuin();
    detrvp();
    detail_window(a, -1);
    if (!chosen) {
        if (interaction(ci::kClass) != cls::kMenu) return Next::kChoose;
        const Next n = on_menu_pick(a);
        return n == Next::kStay ? Next::kChoose : n;
    }
    a.detail = it.element;
    a.detail_name.assign(it.name, sizeof it.name);
    a.placed = false;
    set_flag(tw::kPendingDitto, false);
    return Next::kPlace;
}

// A ditto of the detail at the origin.
Next place(DittoArea& a) {
    if (a.first_line) mbures(&a.first_line);
    a.first_line = 0;
    int ier = 0;
    a.mode = 255;
    if (a.form == 2) {
        const hm::Model* m = hm::current_model(&ier);
        a.mode = m ? int(m->g(hm::ges::kLayer)) : 0;
    }
    int attributes = 0;
    if (a.model_space) dtgatt(&attributes);
    int ditto = 0;
    if (d3tcd1(a.origin.data(), &a.detail, &a.mode, &a.scale, &ditto, a.transformation.data(), &ier)) {
        a.error = ier;
        placement_failed(a);
        return Next::kPlace;
    }
    set_word(tw::kCurrentDitto, ditto);
    mbusel(&ditto);
    a.placed = true;
    set_flag(tw::kPendingDitto, true);
    static const int one = 1;
    if (attributes == 1) msgaff(&one);
    else msgid();
    return Next::kPlace;
}

// A keyed single value: the scale of the next ditto, and of the pending one.
Next keyed_scale(DittoArea& a, double value) {
    if (!(value >= a.smallest && value <= a.largest)) {
        numbered_message(0, 30052);
        return Next::kPlace;
    }
    a.previous_scale = a.scale;
    a.scale = value;
    if (!flag(tw::kPendingDitto) || a.scale == a.previous_scale) return Next::kPlace;
    const double ratio = a.scale / a.previous_scale;
    const int ditto = word(tw::kCurrentDitto);
    int ier = 0;
    if (d3tsdr(&ditto, &ratio, &ier)) {
        a.error = 142;
        placement_failed(a);
        return Next::kPlace;
    }
    visreg();
    mbusel(&ditto);
    if (d3ttrd(&ditto, a.transformation.data(), &ier)) {
        a.error = 201;
        placement_failed(a);
    }
    return Next::kPlace;
}

// A pick (or what is taken like one) in step 2: a point places, a line starts an intersection.
Next picked_in_place(DittoArea& a) {
    make_pending_final();
    a.first_line = 0;
    int answer = 0;
    std::array<double, 6> line{};
    if (decpt(&answer, a.origin.data()), answer == 1) return place(a);
    if (decln(&answer, line.data()), answer == 1) {
        a.first_line = interaction(ci::kPicked);
        mbusel(&a.first_line);
        return Next::kIntersect;
    }
    const bool named = interaction(ci::kClass) == cls::kPick || interaction(ci::kKeyedType) == 1;
    host_message(named ? 27 : 256);
    return Next::kPlace;
}

// Step 2: origins and scales of dittos.
Next placement_step(DittoArea& a) {
    if (flag(tw::kPendingDitto))
        accepted_classes({cls::kPick, cls::kOtherPick, cls::kKeyed, cls::kYes, cls::kNo, cls::kMenu, cls::kExit});
    else
        accepted_classes({cls::kPick, cls::kOtherPick, cls::kKeyed, cls::kYes, cls::kMenu, cls::kExit});
    static const int zero = 0, one = 1, none = 0, sixteen = 16;
    msgkey(&zero);
    msgnet();
    const int zero_class = 0, scale_message = 30050, name_message = 30051;
    nlserf(kMember.data(), &zero_class, &scale_message, &none, nullptr, &one, &a.scale, &none, &sixteen, "",
           kMember.size(), 0);
    nlserf(kMember.data(), &one, &name_message, &none, nullptr, &none, nullptr, &one, &sixteen,
           a.detail_name.data(), kMember.size(), a.detail_name.size());
    prompt3("DITTO.SCLSELYS", "KEY SCALE // SEL PT/LN // YES:END;");
    oper();
    if (selcla()) return Next::kPlace;
    if (interaction(ci::kKind) == 2) {
        host_message(306);
        return Next::kPlace;
    }
    switch (interaction(ci::kClass)) {
        case cls::kPick:
        case cls::kOtherPick: return picked_in_place(a);
        case cls::kKeyed: {
            const int type = interaction(ci::kKeyedType), count = interaction(ci::kKeyedCount);
            if (type == 1 || type == 3) return picked_in_place(a);
            if (type != 2 || count > 4 || count < 1) return Next::kPlace;
            if (count >= 2) return picked_in_place(a);
            return keyed_scale(a, host::detail_space::comint_real(ci::kKeyedValues));
        }
        case cls::kYes:
            make_pending_final();
            a.placed = false;
            return Next::kChoose;
        case cls::kNo:
            resvis();
            refus();
            msgid();
            a.placed = false;
            set_flag(tw::kPendingDitto, false);
            return Next::kPlace;
        case cls::kMenu: {
            const Next n = on_menu_pick(a);
            return n == Next::kStay ? Next::kPlace : n;
        }
        default: return Next::kPlace;
    }
}

// Step 3: the second element whose intersection with the first line is the origin.
Next intersection_step(DittoArea& a) {
    accepted_classes({cls::kPick, cls::kOtherPick, cls::kKeyed, cls::kNo, cls::kMenu, cls::kExit});
    prompt3("DITTO.SELLNPLN", "SEL LN/PLN;");
    oper();
    if (selcla()) return Next::kIntersect;
    const int c = interaction(ci::kClass);
    if (c == cls::kNo) {
        mbures(&a.first_line);
        a.placed = false;
        a.first_line = 0;
        return Next::kPlace;
    }
    if (c == cls::kMenu) {
        const Next n = on_menu_pick(a);
        return n == Next::kStay ? Next::kIntersect : n;
    }
    if (c != cls::kPick && c != cls::kOtherPick && c != cls::kKeyed) return Next::kIntersect;
    int answer = 0;
    std::array<double, 6> line{};
    if (decln(&answer, line.data()), answer == 1) {
        const int second = interaction(ci::kPicked);
        if (second == a.first_line) {
            mbusel(&a.first_line);
            return Next::kIntersect;
        }
        int found = 0;
        xlnln(&a.first_line, &second, &found, a.origin.data());
        if (found == 3) return place(a);
        host_message(6);
        return Next::kIntersect;
    }
    host_message(c == cls::kPick || interaction(ci::kKeyedType) == 1 ? 27 : 256);
    return Next::kIntersect;
}

void start_ditto(DittoArea& a) {
    if (library_reader_bound()) show_menu(3);
    show_menu(4);
    a.command = host::Name8("D_DITTO ");
    a.source = 1;
    a.form = a.form_memory;
    free_detail_list(a);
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
    a.smallest = t2 / t3;
    a.largest = t3 / t2;
    int type = 0, subtype = 0;
    const int space = m ? int(m->g(hm::ges::kWorkspace)) : 0;
    lectyp(&space, &type, &subtype);
    a.model_space = type == hm::kind::kWorkspace && subtype == hm::kind::kMasterForm;
    a.step = 1;
}

void end_ditto(DittoArea& a) {
    set_word(tw::kMainItem, interaction(ci::kItem));
    erase_menu(4);
    erase_menu(3);
    visuin();
    detrvp();
    free_detail_list(a);
    a.list_built = false;
    make_pending_final();
    msgnet();
    static const int zero = 0;
    msgcla(&zero);
    detail_window(a, 0);
}

}  // namespace

extern "C" {

int d3tdit() {
    DittoArea& a = ditto_area();
    start_ditto(a);
    for (;;) {
        Next n = Next::kStay;
        switch (a.step) {
            case 1: n = choose_detail(a); break;
            case 3: n = intersection_step(a); break;
            default: n = placement_step(a); break;
        }
        if (n == Next::kEnd) break;
        if (n == Next::kChoose) a.step = 1;
        if (n == Next::kPlace) a.step = 2;
        if (n == Next::kIntersect) a.step = 3;
    }
    end_ditto(a);
    return 0;
}

int d3talb1(const char* command, int* count, int* base, int* offset, int* handle, std::size_t command_len) {
    // This host keeps no authorisations on details: the authorised mode of DITTO and COPY takes
    // what the open mode takes, every space detail.
    (void)command;
    (void)command_len;
    int ier = 0;
    const hm::Model* m = hm::current_model(&ier);
    if (!m) return 1;
    return detail_table(hm::space_details(*m), count, base, offset, handle);
}

int d3talb(int* count, int* base, int* offset, int* handle) {
    static const host::Name8 open("");
    return d3talb1(open.data(), count, base, offset, handle, open.size());
}

}  // extern "C"
