// What the rescaling of texts and dimensions before an export and after an import shares: their
// parameters by name, the edit of one of them, and the walk of a background plane's.
#include "entry/entry.h"
#include "host/callconv.h"
#include "host/model/routines.h"

namespace {

// girtps reports kAnnotation as the type of texts, dimensions and dimension sets alike. The form
// beside it tells the three apart, so both have to be tested.
constexpr int kAnnotation = 98, kText = 1, kDimension = 2, kDimensionSet = 3;
// Annotation type of the dimensions whose value definition is not rewritten.
constexpr int kKeptValue = 3;

}  // namespace

// The size handed to the host has to match the variable that receives the value: 4 for the int
// here, 8 for the double in the two routines for real parameters.
int entry_IntParameter(int model, int elem, const char* name) {
    const host::Name8 key(name);
    const int size = 4, one = 1;
    int value = 0, got = 0, ier = 0;
    entry_Check(gyrepn(&model, &elem, key.data(), &size, &one, &value, &got, &ier, key.size()),
                ier);
    return value;
}

double entry_RealParameter(int model, int elem, const char* name) {
    const host::Name8 key(name);
    const int size = 8, one = 1;
    int got = 0, ier = 0;
    double value = 0;
    entry_Check(gyrepn(&model, &elem, key.data(), &size, &one, &value, &got, &ier, key.size()),
                ier);
    return value;
}

void entry_SetRealParameter(int model, int elem, const char* name, double value) {
    const host::Name8 key(name);
    const int size = 8, one = 1;
    int ier = 0;
    entry_Check(gympar(&model, &elem, key.data(), &size, &one, &value, &ier, key.size()), ier);
}

void entry_StringSizes(int model, int elem, int line, int item, double* sizes) {
    int ier = 0;
    entry_Check(gyraxr(&model, &elem, &line, &item, sizes, &ier), ier);
}

// A text whose "SECHVU" is not 1 is left untouched, line spacing included. Lines and strings are
// counted from 1. With factor 2, a string of height 3.5 and width 2.5 becomes 7 by 5.
void entry_ScaleText(int model, int text, double factor) {
    if (entry_IntParameter(model, text, "SECHVU") != 1) return;
    const int none = 0;
    int lines = 0, ier = 0;
    entry_Check(gynaxi(&model, &text, &none, &none, &lines, &ier), ier);
    for (int line = 1; line <= lines; ++line) {
        int strings = 0;
        entry_Check(gynaix(&model, &text, &none, &none, &line, &strings, &ier), ier);
        for (int item = 1; item <= strings; ++item) {
            double sizes[4];
            entry_StringSizes(model, text, line, item, sizes);
            char graphism[16], frame[16];
            double height = 0, width = 0, slant = 0;
            int scoring = 0, first = 0, last = 0, fit = 0, flag = 0, thickness[3];
            // Reads the whole description so that the write below can hand back slant, scoring,
            // frame and the rest as they were. The height and width read here are then replaced by
            // the string's own sizes times the factor.
            entry_Check(
                gyraxd(&model, &text, &line, graphism, &height, &width, &slant, &scoring, &first,
                       &last, &fit, &flag, frame, thickness, &ier, sizeof graphism, sizeof frame),
                ier);
            // The space between characters is a share of their height: it goes with it.
            height = sizes[0] * factor;
            width = sizes[1] * factor;
            entry_Check(
                gymaxd(&model, &text, &line, graphism, &height, &width, &slant, &scoring, &first,
                       &last, &fit, &flag, frame, thickness, &ier, sizeof graphism, sizeof frame),
                ier);
        }
    }
    if (lines > 1) {
        entry_SetRealParameter(model, text, "UPACLN",
                               entry_RealParameter(model, text, "UPACLN") * factor);
    }
}

// Reads the value definition, changes at most two numbers in it and writes it back whole. Both are
// multiplied, not set, so a second call scales again: factor 2 applied twice gives 4.
void entry_ScaleValue(int model, int dim, double factor, double height_factor) {
    const int part = 1;
    int format = 0, a = 0, b = 0, type = 0, ier = 0;
    char graphism[16];
    double value_scale = 1.0, height = 0;
    entry_Check(gyrdvd(&model, &dim, &part, &format, graphism, &a, &b, &value_scale, &height, &ier,
                       sizeof graphism),
                ier);
    entry_Check(gyratp(&model, &dim, &type, &ier), ier);
    if (type != kKeptValue) value_scale *= factor;
    // With the value scale kept and a height factor of exactly 1.0, the default, nothing would
    // change, so nothing is written. A kept dimension with a height factor of 2 still goes on to
    // the write, with its value scale as read.
    if (type == kKeptValue && height_factor == 1.0) return;
    height *= height_factor;
    entry_Check(gymdvd(&model, &dim, &part, &format, graphism, &a, &b, &value_scale, &height, &ier,
                       sizeof graphism),
                ier);
}

int entry_Edit(int model, int elem, int* ier, const char* detail,
               const std::function<void()>& body) {
    *ier = 0;
    try {
        // Opening stands outside the inner try: when it fails there is no edit to close, and
        // control goes straight to the error block.
        entry_Check(gygaiv(&model, &elem, ier), *ier);
        try {
            body();
        } catch (const EntryFailed&) {
            // The closing call gets its own error variable, and its result is dropped, so that the
            // rethrown failure still carries the error of the body.
            int e = 0;
            gygaev(&model, &elem, &e);
            throw;
        }
        // After a body that succeeded, a failing close counts as a failure of the whole edit.
        entry_Check(gygaev(&model, &elem, ier), *ier);
    } catch (const EntryFailed& f) {
        *ier = f.ier;
        entry_ErrorBlock(kEntryProcessorError, detail, *ier);
        return 1;
    }
    return 0;
}

// A treatment that gives 1, as entry_Edit does on failure, ends the walk at that element through
// entry_Check. The elements after it are not visited.
void entry_EachAnnotation(int model, int bplane, std::unordered_set<int>& done,
                          const std::function<int(int element, bool text, int* ier)>& treat) {
    int ier = 0;
    const auto once = [&](int element, bool text) {
        // The element is entered in `done` before it is treated, since treatments multiply: a
        // dimension listed by two sets would otherwise grow by 4 at scale 2. wg4pop hands one set
        // to both of its walks, so what a detail's walk treated is passed over in the view's.
        if (!done.insert(element).second) return;
        entry_Check(treat(element, text, &ier), ier);
    };
    int element = 0, end = 0;
    for (;;) {
        entry_Check(giselb(&model, &bplane, &element, &end, &ier), ier);
        if (end) return;
        int type = 0, form = 0;
        entry_Check(girtps(&model, &element, &type, &form, &ier), ier);
        if (type != kAnnotation) continue;
        if (form == kText || form == kDimension) once(element, form == kText);
        if (form != kDimensionSet) continue;
        int member = 0, last = 0;
        for (;;) {
            // The member walk keeps its position in `member` and `last`, apart from the outer
            // walk's `element` and `end`, so the plane's walk goes on from the set once its
            // members are through.
            entry_Check(gyssee(&model, &element, &member, &last, &ier), ier);
            if (last) break;
            // A member that cannot be read fails as a dimension.
            int e = 0;
            // The type is looked at after the call has succeeded, for until then `type` and `form`
            // still hold the set's own values. Overwriting them is harmless, because the outer
            // loop reads them afresh for its next element. The error goes to `e`, not to `ier`, so
            // it does not end the walk by itself.
            const bool annotation =
                girtps(&model, &member, &type, &form, &e) == 0 && e == 0 && type == kAnnotation;
            if (annotation && form == kDimensionSet) continue;
            once(member, annotation && form == kText);
        }
    }
}
