// Post-processing of a host drawing after an import into a view of a scale other than 1: the
// character sizes of its texts and the value scales of its dimensions multiplied by the view's
// scale, in that view and in every detail.
#include <cmath>
#include <unordered_set>

#include "entry/entry.h"
#include "host/model/routines.h"

namespace {

constexpr char kPostError[] = "DXF POSTPROCESSOR ERROR:";
// What the current state is when it is not the drawing's.
constexpr int kNotDrawingWG4POP = 19999;
// The host's number for a value it refuses.
constexpr int kValueRefused = 9708;

// A text: the characters of every line, and the spacing of its lines, grown by the scale.
int wg4txt(int model, int text, double scale, int* ier) {
    return entry_Edit(model, text, ier, "- Error in recomputing texts",
                      [&] { entry_ScaleText(model, text, scale); });
}

// A dimension of the current view: its text gap, and when it is treated its value scale. Its
// value text is sized by the value definition alone.
int wg4dim(int model, int dim, double scale, int* ier) {
    return entry_Edit(model, dim, ier, "- Error in recomputing dimensions", [&] {
        const int treated = entry_IntParameter(model, dim, "SECHVU");
        const double gap = entry_RealParameter(model, dim, "SPLCLB") * (1.0 - 1.0 / scale);
        // A scale so small that its inverse overflows leaves the gap without a value.
        if (!std::isfinite(gap)) throw EntryFailed{kValueRefused};
        entry_SetRealParameter(model, dim, "SPLCLB", gap);
        if (treated == 1) entry_ScaleValue(model, dim, scale);
    });
}

// A dimension of a detail: its value scale, when it is treated.
int wg4di2(int model, int dim, double scale, int* ier) {
    return entry_Edit(model, dim, ier, "- Error in recomputing dimensions in dittos", [&] {
        if (entry_IntParameter(model, dim, "SECHVU") == 1) entry_ScaleValue(model, dim, scale);
    });
}

int wg4ini(int model, double* scale, int* ier) {
    if (entry_ViewScale(model, scale, ier) == 0) return 0;
    entry_ErrorBlock(kPostError, "- Error at initialization", *ier);
    return 1;
}

int wg4det(int model, double scale, std::unordered_set<int>& done, int* ier) {
    *ier = 0;
    try {
        int ws = 0, kind = 0, end = 0;
        for (entry_Check(gisfws(&model, &ws, &kind, &end, ier), *ier); !end;
             entry_Check(giswsp(&model, &ws, &kind, &end, ier), *ier)) {
            if (kind != 2) continue;
            entry_Check(gicdet(&model, &ws, ier), *ier);
            int plane = 0, last = 0;
            for (;;) {
                entry_Check(gisbpl(&model, &plane, &last, ier), *ier);
                if (last) break;
                entry_EachAnnotation(model, plane, done, [&](int element, bool text, int* e) {
                    return text ? wg4txt(model, element, scale, e)
                                : wg4di2(model, element, scale, e);
                });
            }
        }
    } catch (const EntryFailed& f) {
        *ier = f.ier;
        entry_ErrorBlock(kPostError, nullptr, *ier);
        return 1;
    }
    return 0;
}

int wg4vie(int model, double scale, std::unordered_set<int>& done, int* ier) {
    *ier = 0;
    try {
        entry_Check(gicmas(&model, ier), *ier);
        int ws = 0, state = 0, draft = 0, vref = 0, view = 0, layer = 0;
        entry_Check(gircur(&model, &ws, &state, &draft, &vref, &view, &layer, ier), *ier);
        if (state != 1) throw EntryFailed{kNotDrawingWG4POP};
        int d = 0, w = 0, filter = 0, bplane = 0, set = 0, mirror = 0, flag = 0;
        double s = 1.0, angle = 0, origin[2], window[4];
        entry_Check(girvie(&model, &view, &d, &w, &filter, &bplane, &set, &s, &mirror, &angle,
                           origin, window, &flag, ier),
                    *ier);
        entry_Check(gicvie(&model, &view, ier), *ier);
        entry_Check(gicdvi(&model, &view, &scale, &mirror, &angle, origin, window, &flag, ier),
                    *ier);
        entry_EachAnnotation(model, bplane, done, [&](int element, bool text, int* e) {
            return text ? wg4txt(model, element, scale, e) : wg4dim(model, element, scale, e);
        });
    } catch (const EntryFailed& f) {
        *ier = f.ier;
        entry_ErrorBlock(kPostError, "- Error in views processing", *ier);
        return 1;
    }
    return 0;
}

}  // namespace

extern "C" int wg4pop(const int* model, int* ier) {
    double scale = 1.0;
    if (wg4ini(*model, &scale, ier) != 0 || !(scale > 0.0) || scale == 1.0) return 0;
    std::unordered_set<int> done;
    wg4det(*model, scale, done, ier);
    wg4vie(*model, scale, done, ier);
    return 0;
}
