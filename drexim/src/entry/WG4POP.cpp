// Post-processing of a host drawing after an import into a view of a scale other than 1: the
// character sizes of its texts and the value scales of its dimensions multiplied by the view's
// scale, in that view and in every detail.
#include <cmath>
#include <unordered_set>

#include "entry/entry.h"
#include "host/callconv.h"
#include "host/model/routines.h"

namespace {

constexpr char kPostError[] = "DXF POSTPROCESSOR ERROR:";
// What the current state is when it is not the drawing's.
constexpr int kNotDrawing = 19999;
constexpr int kAnnotation = 98, kText = 1, kDimension = 2, kDimensionSet = 3;
// The host's number for a value it refuses.
constexpr int kValueRefused = 9708;
// Annotation type of the dimensions whose value definition is not rewritten.
constexpr int kKeptValue = 3;

int IntParameter(int model, int elem, const char* name) {
    const host::Name8 key(name);
    const int size = 4, one = 1;
    int value = 0, got = 0, ier = 0;
    entry_Check(gyrepn(&model, &elem, key.data(), &size, &one, &value, &got, &ier, key.size()),
                ier);
    return value;
}

double RealParameter(int model, int elem, const char* name) {
    const host::Name8 key(name);
    const int size = 8, one = 1;
    int got = 0, ier = 0;
    double value = 0;
    entry_Check(gyrepn(&model, &elem, key.data(), &size, &one, &value, &got, &ier, key.size()),
                ier);
    return value;
}

void SetRealParameter(int model, int elem, const char* name, double value) {
    const host::Name8 key(name);
    const int size = 8, one = 1;
    int ier = 0;
    entry_Check(gympar(&model, &elem, key.data(), &size, &one, &value, &ier, key.size()), ier);
}

// Runs `body` inside the edit of one text or dimension, closed on every path. A failing host call
// prints the block and gives 1, its error in ier.
template <class F>
int Edit(int model, int elem, int* ier, const char* detail, F&& body) {
    *ier = 0;
    try {
        entry_Check(gygaiv(&model, &elem, ier), *ier);
        try {
            body();
        } catch (const EntryFailed&) {
            int e = 0;
            gygaev(&model, &elem, &e);
            throw;
        }
        entry_Check(gygaev(&model, &elem, ier), *ier);
    } catch (const EntryFailed& f) {
        *ier = f.ier;
        entry_ErrorBlock(kEntryProcessorError, detail, *ier);
        return 1;
    }
    return 0;
}

// The scale of a dimension's value definition multiplied by the view's.
void ScaleValue(int model, int dim, double scale) {
    const int part = 1;
    int format = 0, a = 0, b = 0, type = 0, ier = 0;
    char graphism[16];
    double value_scale = 1.0, height = 0;
    entry_Check(gyrdvd(&model, &dim, &part, &format, graphism, &a, &b, &value_scale, &height, &ier,
                       sizeof graphism),
                ier);
    value_scale *= scale;
    entry_Check(gyratp(&model, &dim, &type, &ier), ier);
    if (type == kKeptValue) return;
    entry_Check(gymdvd(&model, &dim, &part, &format, graphism, &a, &b, &value_scale, &height, &ier,
                       sizeof graphism),
                ier);
}

// A text: the characters of every line, and the spacing of its lines, grown by the scale.
int wg4txt(int model, int text, double scale, int* ier) {
    return Edit(model, text, ier, "- Error in recomputing texts", [&] {
        if (IntParameter(model, text, "SECHVU") != 1) return;
        const int none = 0;
        int lines = 0, e = 0;
        entry_Check(gynaxi(&model, &text, &none, &none, &lines, &e), e);
        for (int line = 1; line <= lines; ++line) {
            char graphism[16], frame[16];
            double height = 0, width = 0, slant = 0;
            int scoring = 0, first = 0, last = 0, fit = 0, flag = 0, thickness[3];
            entry_Check(
                gyraxd(&model, &text, &line, graphism, &height, &width, &slant, &scoring, &first,
                       &last, &fit, &flag, frame, thickness, &e, sizeof graphism, sizeof frame),
                e);
            // The space between characters goes with their height.
            height *= scale;
            width *= scale;
            entry_Check(
                gymaxd(&model, &text, &line, graphism, &height, &width, &slant, &scoring, &first,
                       &last, &fit, &flag, frame, thickness, &e, sizeof graphism, sizeof frame),
                e);
        }
        if (lines > 1)
            SetRealParameter(model, text, "UPACLN", RealParameter(model, text, "UPACLN") * scale);
    });
}

// A dimension of the current view: its text gap, and when it is treated its value scale. Its
// value text is sized by the value definition alone.
int wg4dim(int model, int dim, double scale, int* ier) {
    return Edit(model, dim, ier, "- Error in recomputing dimensions", [&] {
        const int treated = IntParameter(model, dim, "SECHVU");
        const double gap = RealParameter(model, dim, "SPLCLB") * (1.0 - 1.0 / scale);
        // A scale so small that its inverse overflows leaves the gap without a value.
        if (!std::isfinite(gap)) throw EntryFailed{kValueRefused};
        SetRealParameter(model, dim, "SPLCLB", gap);
        if (treated == 1) ScaleValue(model, dim, scale);
    });
}

// A dimension of a detail: its value scale, when it is treated.
int wg4di2(int model, int dim, double scale, int* ier) {
    return Edit(model, dim, ier, "- Error in recomputing dimensions in dittos", [&] {
        if (IntParameter(model, dim, "SECHVU") == 1) ScaleValue(model, dim, scale);
    });
}

// The texts and dimensions of a background plane, the dimensions handed to `dimension`, each
// once: a dimension may be listed by more than one set, and a set listed by a set is walked on its
// plane, not as a member. `done` holds those treated already.
void RescalePlane(int model, int bplane, double scale, int (*dimension)(int, int, double, int*),
                  std::unordered_set<int>& done) {
    int ier = 0;
    const auto treat = [&](int element, bool text) {
        if (!done.insert(element).second) return;
        entry_Check(
            text ? wg4txt(model, element, scale, &ier) : dimension(model, element, scale, &ier),
            ier);
    };
    int element = 0, end = 0;
    for (;;) {
        entry_Check(giselb(&model, &bplane, &element, &end, &ier), ier);
        if (end) return;
        int type = 0, form = 0;
        entry_Check(girtps(&model, &element, &type, &form, &ier), ier);
        if (type != kAnnotation) continue;
        if (form == kText || form == kDimension) treat(element, form == kText);
        if (form != kDimensionSet) continue;
        int member = 0, last = 0;
        for (;;) {
            entry_Check(gyssee(&model, &element, &member, &last, &ier), ier);
            if (last) break;
            // A member that cannot be read fails as a dimension.
            int e = 0;
            const bool annotation =
                girtps(&model, &member, &type, &form, &e) == 0 && e == 0 && type == kAnnotation;
            if (annotation && form == kDimensionSet) continue;
            treat(member, annotation && form == kText);
        }
    }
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
                RescalePlane(model, plane, scale, wg4di2, done);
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
        if (state != 1) throw EntryFailed{kNotDrawing};
        int d = 0, w = 0, filter = 0, bplane = 0, set = 0, mirror = 0, flag = 0;
        double s = 1.0, angle = 0, origin[2], window[4];
        entry_Check(girvie(&model, &view, &d, &w, &filter, &bplane, &set, &s, &mirror, &angle,
                           origin, window, &flag, ier),
                    *ier);
        entry_Check(gicvie(&model, &view, ier), *ier);
        entry_Check(gicdvi(&model, &view, &scale, &mirror, &angle, origin, window, &flag, ier),
                    *ier);
        RescalePlane(model, bplane, scale, wg4dim, done);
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
