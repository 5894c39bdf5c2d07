// The plane-definition steps, the perpendicularity check of the section functions and the steps
// that show and hide the panels of a choice.
#include "viewgen/dialogue/plane_definition.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/draft_elements.h"
#include "host/drafting/services.h"
#include "host/drafting/view_operations.h"
#include "host/drafting/view_patterns.h"
#include "host/errors/errors.h"
#include "host/kernel/vector_routines.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "viewgen/create/modification.h"
#include "viewgen/create/plane_axes.h"
#include "viewgen/create/plane_in_use.h"
#include "viewgen/dialogue/plane_areas.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;
const int kNotPerpendicular = 20902;
// Scales every arrow drawn here and also the normal kept in the vector area, so perpendicular
// works with a normal 20 times as long as the one first read.
constexpr double kArrow = 20.0;

// Writes a named area anew, or rewrites it from offset 0 when it exists.
int write_area(const char* area, const void* bytes, int length, int* ier) {
    // Creation is tried first, and any failure of it is taken to mean that the area exists. That
    // failure leaves ier alone; only the rewrite below reports through it.
    const host::Name8 name(area);
    int first = 0;
    if (giawri(name.data(), &length, bytes, &first, name.size()) == host::kOk) return host::succeed(ier);
    const int offset = 0;
    return giamod(name.data(), &length, &offset, bytes, ier, name.size());
}

// Fills w and pv step by step and writes the areas only near the end, because the words record the
// point and arrows created on the way. A failure before that leaves the areas as they were.
int define_plane(const char* selection, int mode, int* ier, viewgen::PlaneWords& w, viewgen::PlaneVector& pv) {
    if (viewgen::look_up(selection, ier)) return host::kFailed;
    int elem = 0, second = 0, flag = 0;
    if (gmisel(&viewgen::a1sapi().id, &elem, &second, ier) || a1splk(&kModel, &elem, &flag, ier)) return host::kFailed;
    w.in_use = flag;
    w.plane = elem;
    const int on = 1;
    if (giihlt(&kModel, &elem, &on, ier)) return host::kFailed;
    double d[9];
    if (viewgen::read_reals(&kModel, &elem, 9, d, ier)) return host::kFailed;
    // The nine reals are read with a stride of three: 0, 3 and 6 are the x, y and z of the origin.
    // Taking 0, 1 and 2 would mix in the other vectors.
    const double origin[3] = {d[0], d[3], d[6]};
    int point = 0;
    if (gictem(&kModel, ier) || giwpt(&kModel, origin, &point, ier)) return host::kFailed;
    w.origin_point = point;
    double n[3] = {};
    w.first_arrow = w.second_arrow = 0;
    // Mode 0 needs the normal alone. Modes 1, 2 and 3 all take the other branch, which also draws
    // the plane's two axes.
    if (mode == 0) {
        int word = 0;
        if (gseipl(&kModel, &elem, n, &word, ier)) return host::kFailed;
    } else {
        double u[3], v[3];
        const int keep = 0;
        int special = 0;
        a1plan(&kModel, &elem, &keep, u, v, n, &special);
        const int shown = 1;
        if (giitns(&kModel, &point, &shown, ier)) return host::kFailed;
        const int style = 0;
        // Each row points into the caller's words, so the loop stores an arrow's number in the
        // right field while scaling its axis in place.
        const struct {
            double* axis;
            int colour;
            host::be_i32* word;
        } arrows[] = {{u, 14, &w.first_arrow}, {v, 28, &w.second_arrow}};
        for (const auto& a : arrows) {
            for (int i = 0; i < 3; ++i) a.axis[i] *= kArrow;
            int arrow = 0;
            if (gcwtve(&kModel, &point, a.axis, &style, &a.colour, &arrow, ier)) return host::kFailed;
            *a.word = arrow;
            if (giitnp(&kModel, &arrow, &shown, ier)) return host::kFailed;
        }
    }
    // A newly picked plane starts unturned, and unflipped below, whatever the previous one had.
    pv.turn = 0.0;
    for (int i = 0; i < 3; ++i) {
        n[i] *= kArrow;
        pv.normal[i] = n[i];
    }
    const int style = 0, colour = 4;
    int arrow = 0;
    if (gcwtve(&kModel, &point, n, &style, &colour, &arrow, ier)) return host::kFailed;
    w.normal_arrow = arrow;
    w.flip = 0;
    // The first failure stops the chain, so the vector area is written only after the words area.
    if (write_area(viewgen::kPlaneWordsArea, &w, int(sizeof w), ier) ||
        write_area(viewgen::kPlaneVectorArea, &pv, int(sizeof pv), ier))
        return host::kFailed;
    *ier = 0;
    // The areas are already written here, so an error from this point on is reported although the
    // new plane is kept.
    if (giihlt(&kModel, &arrow, &on, ier)) return host::kFailed;
    int special = 0;
    return a1sfdt(&kModel, &elem, &special, ier);
}

// The common body of the four plane-definition entries.
int plane_definition(const char* selection, int mode) {
    int ier = 0, previous = 0;
    const int off = 0;
    gueact(&off, &previous);
    viewgen::PlaneWords w{};
    viewgen::PlaneVector pv{};
    define_plane(selection, mode, &ier, w, pv);
    // Restores the state saved by the first gueact call on success and failure alike, and before
    // any error is reported. The result of define_plane is not needed, since ier tells the
    // outcome.
    gueact(&previous, &previous);
    if (ier != 0) {
        const host::Fixed<7> name("A1TPLN;");
        const int len = 7;
        bftier(&ier, name.data(), &len, name.size());
        gueror(&ier);
    }
    return 0;
}

// Shows (1) or hides (0) a panel; the step reports its error word, also when it is 0.
int show(const char* panel, int value) {
    int ier = 0;
    const host::Name8 name(panel);
    hmkobv(name.data(), &value, &ier, name.size());
    gueror(&ier);
    return 0;
}

// Panel 20, then the actions panel, when the first succeeded; reported only when it failed.
int both(int value) {
    int ier = 0;
    const host::Name8 first("PANEL20 "), second("PANEL5  ");
    if (hmkobv(first.data(), &value, &ier, first.size()) == host::kOk) hmkobv(second.data(), &value, &ier, second.size());
    if (ier != 0) gueror(&ier);
    return 0;
}

// The plane is perpendicular to the view when its normal has no component along w, the vector
// built from the view's axes u and v. It reads the areas define_plane wrote, so the dialogue must
// call A1TPLN before A1TPEP.
int perpendicular(int* ier) {
    const std::span<const host::model::Word> toler = host::model::toler();
    // Were decale(5) to give 10, index 14 would be read, so the table must hold at least 15 words;
    // the next line refuses a shorter one.
    const std::size_t at = std::size_t(host::model::decale(5)) + 4;
    if (at >= toler.size()) return host::fail(ier, host::post_error(host::model::err::kBadValue, {"toler"}));
    const double t = host::model::get_real(toler[at]);
    viewgen::PlaneVector pv{};
    const host::Name8 vector(viewgen::kPlaneVectorArea), words(viewgen::kPlaneWordsArea);
    // 24 bytes are the three 8-byte normal components; the turn behind them is not needed and
    // stays 0.
    const int len = 24, from = 0;
    if (giarea(vector.data(), &len, &from, &pv, ier, vector.size())) return host::kFailed;
    int cur[6] = {};
    if (gircur(&kModel, &cur[0], &cur[1], &cur[2], &cur[3], &cur[4], &cur[5], ier)) return host::kFailed;
    const int view = cur[4];
    viewgen::ViewDefinition d;
    double o[3], u[3], v[3], w[3];
    if (viewgen::read_view(view, d, ier) || gcrbpl(&kModel, &d.bplane, o, u, v, ier)) return host::kFailed;
    const int three = 3;
    parvis(&three, u, v, w);
    const double n[3] = {pv.normal[0], pv.normal[1], pv.normal[2]};
    double dot = 0;
    ynvpvv(&three, n, w, &dot);
    // The sign is dropped because the normal may point to either side. A value equal to the
    // tolerance passes. With the arrow's scale, a unit normal's 0.01 is compared as 0.2.
    if (std::fabs(dot) > t) {
        char texts[2][80];
        int lens[2] = {0, 0};
        host::be_i32 plane;
        // The plane is the fourth 4-byte word of PlaneWords, hence offset 3 * 4 = 12. Reordering
        // that struct means changing this number.
        const int four = 4, offset = 12;
        if (giride(&kModel, &view, &lens[0], texts[0], ier, sizeof texts[0]) ||
            giarea(words.data(), &four, &offset, &plane, ier, words.size()))
            return host::kFailed;
        // The area holds a big-endian word; this copy gives giride a native integer to point at.
        const int p = plane;
        if (giride(&kModel, &p, &lens[1], texts[1], ier, sizeof texts[1])) return host::kFailed;
        // Keeps each length within its 80-byte row: 95 would become 80, and -1 would become 0.
        for (int& l : lens) l = std::clamp(l, 0, 80);
        *ier = kNotPerpendicular;
        const int none = 0, two = 2;
        // Both identifiers go as one block of adjacent 80-byte rows, view first and plane second.
        // The error number is set only after the reads above, which share ier.
        guepar(ier, &none, nullptr, &none, nullptr, &two, lens, texts[0], sizeof texts[0]);
        return host::kFailed;
    }
    if (viewgen::has_value("PERPENDI", ier)) return host::kFailed;
    // The event is raised only while PERPENDI is 0, using the id that has_value left in the shared
    // record.
    if (viewgen::a1sapi().integer == 0 && gmoevt(&viewgen::a1sapi().id, ier)) return host::kFailed;
    return host::kOk;
}

// The name shown for a pattern number: one blank below -1, else 16 characters.
int pattern_text(int number, char* text, int* len, int* ier) {
    // The blanks also pad the short names: NONE is shown as 4 letters and 12 blanks, with no
    // terminator.
    std::fill_n(text, 80, ' ');
    *len = 1;
    // This return comes before the field is made available, so numbers such as -2 leave its
    // availability unchanged.
    if (number < -1) return host::kOk;
    *len = 16;
    if (number == -1) std::memcpy(text, "NO SHAPE", 8);
    else if (number == 0) std::memcpy(text, "NONE", 4);
    else {
        int kind = 0;
        char description[48];
        if (girpat(&number, &kind, text, description, ier, 16, sizeof description)) return host::kFailed;
    }
    const host::Name8 field("PAN20_PA");
    const int available = 1;
    return hmkavl(field.data(), &available, ier, field.size());
}

int pattern_number(int* ier) {
    if (viewgen::read_integer("NUM_PATT", ier)) return host::kFailed;
    // Copied at once, because the next look_up reuses the same shared record.
    const int number = viewgen::a1sapi().integer;
    if (viewgen::look_up("PAN20_PA", ier)) return host::kFailed;
    const int id = viewgen::a1sapi().id;
    char text[80];
    int len = 0;
    if (pattern_text(number, text, &len, ier)) return host::kFailed;
    const host::Name8 field("PAN20_PA");
    const int first = 1;
    if (gmokch(&id, &first, &len, text, ier, sizeof text) || hmkhlt(field.data(), ier, field.size()) ||
        gmomdr(&id, ier))
        return host::kFailed;
    int cur[6] = {};
    if (gircur(&kModel, &cur[0], &cur[1], &cur[2], &cur[3], &cur[4], &cur[5], ier)) return host::kFailed;
    // Reached only when the field was updated without error. The number goes on as given,
    // including 0, -1 and lower values.
    return a10mpa(&kModel, &cur[4], &number, ier);
}

}  // namespace

extern "C" {

int a1tpln() { return plane_definition("PLANE1  ", 0); }
int a1tpl1() { return plane_definition("PRM_PLN ", 1); }
int a1tpl2() { return plane_definition("PLN_NEW1", 2); }
int a1tpl3() { return plane_definition("FRT_PLN ", 3); }

int a1tpep() {
    int ier = 0;
    // Any failure ends in 1 with a report, not just a plane that is out of square.
    if (perpendicular(&ier) == host::kOk) return 0;
    gueror(&ier);
    return 1;
}

int a1tpv0() { return show("PANEL20 ", 1); }
int a1tpv1() { return show("PANEL20 ", 0); }
// The digits run the other way for this panel: here 1 shows and 0 hides, while for panels 20 and 9
// the 0 entry shows.
int a1tpt1() { return show("PANEL7  ", 1); }
int a1tpt0() { return show("PANEL7  ", 0); }
int a1tpc0() { return show("PANEL9  ", 1); }
int a1tpc1() { return show("PANEL9  ", 0); }
// Run when PAT_DISP is picked; a1tpa4 is its callback and brings both panels back.
int a1tpa3() { return both(0); }
int a1tpa4() { return both(1); }

int a1tpbn() {
    int ier = 0;
    if (pattern_number(&ier) == host::kOk) return 0;
    if (ier != 0) gueror(&ier);
    return 1;
}

}  // extern "C"
