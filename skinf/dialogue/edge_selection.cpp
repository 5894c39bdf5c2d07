// The EDGE fillet's selections: the element to fillet (a skin or volume itself, or the one skin
// of a face, curve or line), and the face, edge or point of a designation.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "host/kernel/skin_kernels.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/model/type_checks.h"
#include "skinf/dialogue/dialogue.h"
#include "skinf/engine/engine.h"
#include "skinf/work_areas.h"

namespace {

using namespace skinf::area;

constexpr int kSkinAmbiguous = 20038, kNoSkinFound = 20043;
constexpr int kEdgeCommand = 41;
constexpr int kAcceptedByBipar[] = {20, 3, 21, 6, 23, 2, 22, 13, 7};

bool is_curve_kind(int type) { return type == 2 || type == 3 || (type >= 20 && type <= 23); }

// The elements linked to an element, one after the other, until the host answers none.
int linked_elements(int element, std::vector<int>& out, int* ier) {
    out.clear();
    const int model = 1;
    for (int k = 1;; ++k) {
        int linked = 0;
        if (gislnk(&model, &element, &k, &linked, ier)) return 1;
        if (linked == 0) return 0;
        out.push_back(linked);
    }
}

// The one skin of a curve or line: a skin met twice through its edges' faces wins, else the one
// skin met at all. 0 with the error to report when there is none or more than one.
int skin_of_curve(int element, int& skin, int& error, int* ier) {
    skin = error = 0;
    const int model = 1;
    std::vector<int> met, twice, faces, skins;
    for (int previous = 0;;) {
        int edge = 0, last = 0, usable = 0;
        if (gisedg(&model, &element, &previous, &edge, &last, &usable, ier)) return 1;
        if (edge == 0) break;
        if (usable) {
            if (linked_elements(edge, faces, ier)) return 1;
            for (int f : faces) {
                if (linked_elements(f, skins, ier)) return 1;
                // A skin met again is listed once among those met twice: a curve along several
                // inner edges of one skin names that skin, not many.
                for (int s : skins) {
                    if (std::find(met.begin(), met.end(), s) == met.end()) met.push_back(s);
                    else if (std::find(twice.begin(), twice.end(), s) == twice.end()) twice.push_back(s);
                }
            }
        }
        if (last) break;
        previous = edge;
    }
    if (twice.size() == 1) skin = twice.front();
    else if (twice.empty() && met.size() == 1) skin = met.front();
    else error = twice.size() > 1 ? kSkinAmbiguous : kNoSkinFound;
    return 0;
}

}  // namespace

extern "C" {

int sktsvl() {
    return skinf::dialogue::debug_step([](int* ier) {
        const auto failed = [&](int call) { skinf::engine::trace(1000 * call + *ier, "SKTSVL;"); };
        const int model = 1, latest = 0, on = 1, off = 0;
        int element = 0, flag = 0, point = 0;
        bool done = false;
        // On every way out: the pick point of a failed step deleted, temporary creation off.
        struct Leave {
            int& point;
            bool& done;
            ~Leave() {
                int dropped = 0;
                const int model = 1, off = 0;
                if (!done && point) gidelt(&model, &point, &dropped);
                gictmm(&off, &dropped);
            }
        } leave{point, done};
        if (gmisel(&latest, &element, &flag, ier)) return failed(1);
        const int count = int(std::size(kAcceptedByBipar)), mode = 3, reserved = 0;
        int out = 0;
        if (giucnt(&element, &count, kAcceptedByBipar, &mode, &reserved, &out, ier) && gueror(ier)) return;
        *ier = 0;
        int type = 0, form = 0;
        if (girtps(&model, &element, &type, &form, ier)) return failed(2);
        int taken = element, how = 4;
        if (is_curve_kind(type) || type == 6) {
            int skin = 0, error = 0;
            if (is_curve_kind(type)) {
                how = 5;
                if (skin_of_curve(element, skin, error, ier)) return failed(3);
            } else {
                how = 6;
                int linked = 0;
                if (girnlk(&model, &element, &linked, ier)) return failed(4);
                const int first = 1;
                if (linked == 1 && gislnk(&model, &element, &first, &skin, ier)) return failed(5);
                if (linked != 1) error = linked > 1 ? kSkinAmbiguous : kNoSkinFound;
            }
            if (error) {
                *ier = error;
                gueror(ier);
                return;
            }
            taken = skin;
            if (gictmm(&on, ier)) return failed(6);
            if (skgfsp(&element, &flag, &point, ier)) return failed(7);
            if (gictmm(&off, ier)) return failed(6);
        }
        int taken_type = 0;
        if (girtps(&model, &taken, &taken_type, &form, ier)) return failed(8);
        if (taken_type == host::model::kind::kSkin && skgvsk(&taken, ier)) return failed(9);
        if (write(kSelection, selection::kPick2, point, ier) || write(kSelection, selection::kElem1, taken, ier) ||
            write(kSelection, selection::kSide1, 0, ier) || write(kSelection, selection::kHow1, how, ier) ||
            write(kSettings, settings::kCommandCode, kEdgeCommand, ier))
            return failed(10);
        if (giihlt(&model, &taken, &on, ier)) return failed(11);
        if (write(kSelection, selection::kPick1, 0, ier)) return failed(12);
        done = true;
    });
}

namespace {

// sktsfa and sktsct: the designated face or edge, with the pick point made once.
int select_designation(int kind, const char* name) {
    return skinf::dialogue::debug_step([kind, name](int* ier) {
        const auto failed = [&](int call) { skinf::engine::trace(1000 * call + *ier, name); };
        const int latest = 0, on = 1, off = 0;
        int element = 0, flag = 0, dropped = 0;
        std::int32_t pick2 = 0;
        if (gmisel(&latest, &element, &flag, ier)) return failed(1);
        if (read(kSelection, selection::kPick2, pick2, ier)) return failed(2);
        if (pick2 == 0) {
            int point = 0;
            if (gictmm(&on, ier)) return failed(3);
            if (skgfsp(&element, &flag, &point, ier)) return gictmm(&off, &dropped), failed(4);
            if (write(kSelection, selection::kPick2, point, ier)) {
                const int model = 1;
                gidelt(&model, &point, &dropped);
                return gictmm(&off, &dropped), failed(5);
            }
        }
        if (write(kSelection, selection::kElem2, element, ier) || write(kSelection, selection::kHow2, kind, ier))
            return gictmm(&off, &dropped), failed(6);
        if (gictmm(&off, ier)) return failed(7);
    });
}

}  // namespace

int sktsfa() { return select_designation(6, "SKTSFA;"); }
int sktsct() { return select_designation(5, "SKTSCT;"); }

int sktspt() {
    return skinf::dialogue::debug_step([](int* ier) {
        const auto failed = [&](int call) { skinf::engine::trace(1000 * call + *ier, "SKTSPT;"); };
        const int latest = 0;
        int element = 0, flag = 0;
        std::int32_t shown = 0;
        if (gmisel(&latest, &element, &flag, ier)) return failed(1);
        if (write(kSelection, selection::kElem2, element, ier) || write(kSelection, selection::kHow2, 7, ier))
            return failed(2);
        if (read(kStacks, stacks::kRadShown, shown, ier) || gusemp(&shown, ier)) return failed(3);
    });
}

}  // extern "C"
