// The EDGE fillet's pick of a radius text: the text picked becomes the current one, or, picked
// while current, its radius points are switched and the latest active one's text becomes
// current; and the back step of that pick.
#include <cstdint>
#include <vector>

#include "host/dialogue/fields.h"
#include "host/lists/lists.h"
#include "skinf/dialogue/dialogue.h"
#include "skinf/engine/engine.h"
#include "skinf/engine/fillet_records.h"
#include "skinf/engine/radius_points.h"
#include "skinf/work_areas.h"

namespace {

using namespace skinf::area;

// The text of the latest active radius point (0: none) and its radius.
int latest_active_text(int points, int& text, double& radius, int* ier) {
    text = 0;
    radius = 0;
    int n = 0;
    if (skinf::engine::count_records(points, kRadiusPointBytes, n, ier)) return 1;
    for (int i = n; i >= 1 && text == 0; --i) {
        skinf::engine::RadiusPoint r;
        if (skinf::engine::read_radius_point(points, i, r, ier)) return 1;
        if (r.face > 0) text = r.text;
    }
    if (text == 0) return 0;
    skinf::engine::OwnedList list;
    int skin = 0;
    return skqimp(&text, &skin, list.handle(), &radius, ier);
}

// Switches the radius points of a text, listing them in hradshown when given; gives the skin.
int switch_text_points(int text, int shown, int& skin, int* ier) {
    skinf::engine::OwnedList list;
    double radius = 0;
    std::vector<int> indices;
    if (skqimp(&text, &skin, list.handle(), &radius, ier) || skinf::engine::list_items(list.get(), indices, ier))
        return 1;
    for (int k : indices) {
        int at = 0;
        if (skgdip(&k, ier)) return 1;
        if (shown && guspus(&shown, &k, &at, ier)) return 1;
    }
    return skgvsa(&skin, ier);
}

// The current text highlighted with its radius in VALST, or the event FIN raised without one.
int make_current(int text, double radius, bool fin_without, int* ier) {
    if (write(kSelection, selection::kPick1, text, ier)) return 1;
    int id = 0;
    if (text != 0) {
        const int on = 1, five = 5, position = 1, kind = host::dialogue::kReal, zero = 0, blank = 1;
        return skghtx(&text, &on, ier) || gmiqid(&five, "VALST", &id, ier, 5) ||
               gmokey(&id, &position, &kind, &zero, &radius, &zero, " ", ier, std::size_t(blank));
    }
    if (!fin_without) return 0;
    const int three = 3;
    return gmiqid(&three, "FIN     ", &id, ier, 8) || gmoevt(&id, ier);
}

}  // namespace

extern "C" {

int sktstx() {
    return skinf::dialogue::debug_step([](int* ier) {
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
        {
            skinf::engine::OwnedList list;
            if (skqimp(&picked, &skin, list.handle(), &radius, ier)) return failed(9);
        }
        if (picked == current) {
            if (switch_text_points(picked, shown, skin, ier)) return failed(12);
            if (latest_active_text(points, text, radius, ier)) return failed(15);
        }
        if (make_current(text, radius, true, ier)) return failed(18);
    });
}

int sknstx() {
    return skinf::dialogue::debug_step([](int* ier) {
        const auto failed = [&](int call) { skinf::engine::trace(1000 * call + *ier, "SKNSTX;"); };
        const int off = 0;
        std::int32_t picked = 0, current = 0, points = 0;
        if (read(kSelection, selection::kElem2, picked, ier) || read(kSelection, selection::kPick1, current, ier))
            return failed(1);
        if (current && skghtx(&current, &off, ier)) return failed(2);
        if (read(kStacks, stacks::kRadPts, points, ier)) return failed(3);
        int text = 0, skin = 0;
        double radius = 0;
        if (current == picked && current != 0) {
            // The pick had made its text current: the text to restore is the latest active one.
            if (latest_active_text(points, text, radius, ier)) return failed(5);
        } else {
            // The pick had dropped the current text: its radius points are switched back.
            text = picked;
            if (switch_text_points(picked, 0, skin, ier)) return failed(8);
            skinf::engine::OwnedList list;
            if (skqimp(&picked, &skin, list.handle(), &radius, ier)) return failed(9);
        }
        if (make_current(text, radius, false, ier)) return failed(12);
    });
}

}  // extern "C"
