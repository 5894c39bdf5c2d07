// The EDGE fillet's pick of a radius text: the text picked becomes the current one, or, picked
// while current, its radius points are switched and the latest active one's text becomes
// current; and the back step of that pick.
#include <cstdint>

#include "host/dialogue/fields.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "skinf/dialogue/dialogue.h"
#include "skinf/engine/engine.h"
#include "skinf/engine/radius_points.h"
#include "skinf/work_areas.h"

namespace {

using namespace skinf::area;

// The calls of a step that can fail, numbered as the step records them; 0 where it has none.
struct Sites {
    int count, record, query;             // the latest active text: hradpts' count, a record, its radius
    int list_count, entry, sw, append, redraw;  // switching a text's radius points
    int pick1, highlight, valst, write, fin, event;
};

// The text of the latest active radius point (0: none) and its radius; the failing call's site.
int latest_active_text(int points, int& text, double& radius, const Sites& at, int* ier) {
    text = 0;
    radius = 0;
    int n = 0;
    if (skinf::engine::count_records(points, kRadiusPointBytes, n, ier)) return at.count;
    for (int i = n; i >= 1 && text == 0; --i) {
        skinf::engine::RadiusPoint r;
        if (skinf::engine::read_radius_point(points, i, r, ier)) return at.record;
        if (r.face > 0) text = r.text;
    }
    if (text == 0) return 0;
    skinf::engine::OwnedList list;
    int skin = 0;
    return skqimp(&text, &skin, list.handle(), &radius, ier) ? at.query : 0;
}

// Switches the radius points of a text's list, listing them in hradshown when given, and redraws
// its skin; the failing call's site.
int switch_text_points(int list, int skin, int shown, const Sites& at, int* ier) {
    int n = 0;
    if (skinf::engine::count(list, n, ier)) return at.list_count;
    for (int i = 1; i <= n; ++i) {
        int k = 0, pushed = 0;
        if (host::read_handle(list, i, &k, ier)) return at.entry;
        if (skgdip(&k, ier)) return at.sw;
        if (shown && host::push_handle(shown, k, ier, &pushed)) return at.append;
    }
    return skgvsa(&skin, ier) ? at.redraw : 0;
}

// The current text highlighted with its radius in VALST, or the event FIN raised without one;
// the failing call's site.
int make_current(int text, double radius, bool fin_without, const Sites& at, int* ier) {
    if (write(kSelection, selection::kPick1, text, ier)) return at.pick1;
    int id = 0;
    if (text != 0) {
        const int on = 1, five = 5, position = 1, kind = host::dialogue::kReal, zero = 0, blank = 1;
        if (skghtx(&text, &on, ier)) return at.highlight;
        if (gmiqid(&five, "VALST", &id, ier, 5)) return at.valst;
        return gmokey(&id, &position, &kind, &zero, &radius, &zero, " ", ier, std::size_t(blank)) ? at.write : 0;
    }
    if (!fin_without) return 0;
    const int three = 3;
    if (gmiqid(&three, "FIN     ", &id, ier, 8)) return at.fin;
    return gmoevt(&id, ier) ? at.event : 0;
}

}  // namespace

extern "C" {

int sktstx() {
    return skinf::dialogue::debug_step([](int* ier) {
        static constexpr Sites at{6, 15, 16, 10, 11, 12, 13, 14, 17, 18, 19, 20, 21, 22};
        const auto failed = [&](int call) { skinf::engine::trace(1000 * call + *ier, "SKTSTX;"); };
        const int off = 0, latest = 0;
        std::int32_t shown = 0, current = 0, points = 0;
        if (read(kStacks, stacks::kRadShown, shown, ier)) return failed(1);
        if (gusemp(&shown, ier)) return failed(2);
        if (read(kSelection, selection::kPick1, current, ier)) return failed(3);
        if (current && skghtx(&current, &off, ier)) return failed(4);
        if (read(kStacks, stacks::kRadPts, points, ier)) return failed(5);
        int picked = 0, second = 0;
        if (gmisel(&latest, &picked, &second, ier)) return failed(7);
        if (write(kSelection, selection::kElem2, picked, ier)) return failed(8);
        int text = picked, skin = 0;
        double radius = 0;
        skinf::engine::OwnedList list;
        if (skqimp(&picked, &skin, list.handle(), &radius, ier)) return failed(9);
        if (picked == current) {
            if (int site = switch_text_points(list.get(), skin, shown, at, ier)) return failed(site);
            if (int site = latest_active_text(points, text, radius, at, ier)) return failed(site);
        }
        if (int site = make_current(text, radius, true, at, ier)) return failed(site);
    });
}

int sknstx() {
    return skinf::dialogue::debug_step([](int* ier) {
        static constexpr Sites at{5, 6, 7, 9, 10, 11, 0, 12, 14, 13, 15, 16, 0, 0};
        const auto failed = [&](int call) { skinf::engine::trace(1000 * call + *ier, "SKNSTX;"); };
        const int off = 0;
        std::int32_t picked = 0, current = 0, points = 0;
        if (read(kSelection, selection::kElem2, picked, ier)) return failed(1);
        if (read(kSelection, selection::kPick1, current, ier)) return failed(2);
        if (current && skghtx(&current, &off, ier)) return failed(3);
        if (read(kStacks, stacks::kRadPts, points, ier)) return failed(4);
        int text = 0, skin = 0;
        double radius = 0;
        if (current == picked && current != 0) {
            // The pick had made its text current: the text to restore is the latest active one.
            if (int site = latest_active_text(points, text, radius, at, ier)) return failed(site);
        } else {
            // The pick had dropped the current text: its radius points are switched back.
            text = picked;
            skinf::engine::OwnedList list;
            if (skqimp(&picked, &skin, list.handle(), &radius, ier)) return failed(8);
            if (int site = switch_text_points(list.get(), skin, 0, at, ier)) return failed(site);
        }
        if (int site = make_current(text, radius, false, at, ier)) return failed(site);
    });
}

}  // extern "C"
