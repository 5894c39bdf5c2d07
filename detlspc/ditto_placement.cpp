// DITTO: dittos of a detail placed in the current workspace at picked or keyed origins, standard
// or compact, with a scale; and the detail-list builders the host calls by name.
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "detlspc/detlspc.h"
#include "detlspc/internal.h"
#include "detlspc/placement_steps.h"
#include "host/capture/recorder.h"
#include "host/model/internal.h"
#include "host/model/space_details.h"

using namespace detlspc;

namespace {

namespace hm = host::model;

// Declared ahead because ditto_area stores its address before the definition.
Next place_ditto(PlacementArea& a);

// What DITTO gives to the placement steps it shares: command name, prompt key, message, pending
// flag and the routine that makes the ditto. The area is built once, at the first call, and the
// same one is used for each later DITTO.
PlacementArea& ditto_area() {
    static PlacementArea a = [] {
        PlacementArea d;
        d.command = host::Name8("D_DITTO ");
        d.intersection_key = "DITTO.SELLNPLN";
        d.empty_message = 30054;
        d.pending_flag = tw::kPendingDitto;
        d.place = &place_ditto;
        return d;
    }();
    return a;
}

// The failure path of a placement or a rescaling: the change is undone.
void placement_failed(PlacementArea& a) {
    // a.error must be set by the caller. The placed mark and the pending flag are cleared together
    // below, as neither holds once the ditto is undone.
    host_message(a.error);
    resvis();
    refus();
    msgid();
    a.placed = false;
    set_flag(tw::kPendingDitto, false);
}

// A ditto of the detail at the origin.
Next place_ditto(PlacementArea& a) {
    if (a.first_line) mbures(&a.first_line);
    // Cleared so that the same line is not released a second time at the next origin.
    a.first_line = 0;
    int ier = 0;
    a.mode = placement_mode(a);
    // Stays 0 outside the model space, where dtgatt is not asked; msgid is then called at the end.
    int attributes = 0;
    if (a.model_space) dtgatt(&attributes);
    int ditto = 0;
    if (d3tcd1(a.origin.data(), &a.detail, &a.mode, &a.scale, &ditto, a.transformation.data(), &ier)) {
        a.error = ier;
        placement_failed(a);
        return Next::kPlace;
    }
    // The ditto becomes current and pending only after d3tcd1 has succeeded. keyed_scale rescales
    // the ditto named here, and MODIFY takes it up without asking for a selection.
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
Next keyed_scale(PlacementArea& a, double value) {
    // Written as a negated range test so that a value that is not a number is refused too. A
    // refused value leaves the scale as it was.
    if (!(value >= a.smallest && value <= a.largest)) {
        numbered_message(0, 30052);
        return Next::kPlace;
    }
    a.previous_scale = a.scale;
    a.scale = value;
    // With no pending ditto, the new scale only waits for the next one. An unchanged scale needs
    // no work.
    if (!flag(tw::kPendingDitto) || a.scale == a.previous_scale) return Next::kPlace;
    // The pending ditto already has the previous scale, so only the ratio is applied: from 2 to 3
    // it is enlarged 1.5 times.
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
    // Rescaling changed the ditto, so the transformation kept in the area is read again from it.
    if (d3ttrd(&ditto, a.transformation.data(), &ier)) {
        a.error = 201;
        placement_failed(a);
    }
    return Next::kPlace;
}

// Step 2: origins and scales of dittos.
Next placement_step(PlacementArea& a) {
    // NO is accepted only while a ditto is pending, as there is nothing to refuse otherwise.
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
        case cls::kOtherPick: return placement_pick(a);
        case cls::kKeyed: {
            const int type = interaction(ci::kKeyedType), count = interaction(ci::kKeyedCount);
            // Keyed answers of type 1 or 3 are treated as picks. For type 2 the count decides: one
            // number is a scale, two to four go to placement_pick, and other counts are ignored.
            // So 0.5 alone changes the scale, while three numbers do not.
            if (type == 1 || type == 3) return placement_pick(a);
            if (type != 2 || count > 4 || count < 1) return Next::kPlace;
            if (count >= 2) return placement_pick(a);
            return keyed_scale(a, host::detail_space::comint_real(ci::kKeyedValues));
        }
        case cls::kYes:
            // YES makes the pending ditto final and goes back to the choice of a detail; it does
            // not end the command.
            make_placement_final(a);
            a.placed = false;
            return Next::kChoose;
        // NO undoes the ditto but keeps the detail and its scale, so another origin can be given
        // at once.
        case cls::kNo:
            resvis();
            refus();
            msgid();
            a.placed = false;
            set_flag(tw::kPendingDitto, false);
            return Next::kPlace;
        case cls::kMenu: {
            const Next n = placement_menu_pick(a);
            // Here, staying means asking again for an origin or a scale.
            return n == Next::kStay ? Next::kPlace : n;
        }
        default: return Next::kPlace;
    }
}

void end_ditto(PlacementArea& a) {
    end_placement(a);
    msgnet();
    static const int zero = 0;
    msgcla(&zero);
    placement_window(a, 0);
}

}  // namespace

extern "C" {

int d3tdit() {
    PlacementArea& a = ditto_area();
    start_placement(a);
    for (;;) {
        Next n = Next::kStay;
        // Step 1 chooses the detail, step 3 finds an origin by intersection, and any other value
        // is placement. kStay leaves the step unchanged.
        switch (a.step) {
            case 1: n = choose_placed_detail(a); break;
            case 3: n = placement_intersection(a); break;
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
    int ier = 0;
    const hm::Model* m = hm::current_model(&ier);
    if (!m) return 1;
    auto details = hm::space_details(*m);
    // DITTO and COPY take only the details the host lets them use; any other command takes all.
    const host::Name8 name(host::rtrim({command, command_len}));
    if (name == host::Name8("D_DITTO") || name == host::Name8("D_COPY"))
        std::erase_if(details, [&](const hm::DetailEntry& d) { return !authorised_detail(d.element, name); });
    // If no detail is left, the table is still made, with count 0 and a handle the caller has to
    // free. d3tale differs here: it returns no handle for an empty list.
    return detail_table(details, count, base, offset, handle);
}

int d3talb(int* count, int* base, int* offset, int* handle) {
    static const host::Name8 open("");
    return d3talb1(open.data(), count, base, offset, handle, open.size());
}

}  // extern "C"
