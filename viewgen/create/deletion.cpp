// Deleting a view, its identification text or its callout; the host drafting module does the
// removal and the steps tell the user the outcome.
#include <algorithm>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/services.h"
#include "host/drafting/view_records.h"
#include "host/errors/errors.h"
#include "host/model/routines.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;
constexpr int kRefused = 5071;
constexpr int kNotDeleted = 21173;
constexpr int kDeleted = 21005;

// Reports the step's error word, if any; steps return 0.
int end_step(int* ier) {
    if (*ier != 0) gueror(ier);
    return 0;
}

// A step on the view of "VAR_VIEW" that passes on what the removal answers.
int remove_with(int (*removal)(const int*, const int*, int*)) {
    int ier = 0;
    if (viewgen::read_integer("VAR_VIEW", &ier) == 0) {
        const int view = viewgen::a1sapi().integer;
        removal(&kModel, &view, &ier);
    }
    return end_step(&ier);
}

// Attaches the view's identifier to the message as its one text.
void name_in_message(int message, int* ier) {
    viewgen::MessageBlock& m = viewgen::a1snls();
    *ier = message;
    const int none = 0, one = 1;
    guepar(ier, &none, nullptr, &none, nullptr, &one, m.text_lens, m.texts[0], sizeof m.texts[0]);
}

}  // namespace

extern "C" {

int a1tdv0() {
    int ier = 0, associated = 0;
    if (ravaro("VLK_AUXVIEW2_FR6", &associated, &ier, 16)) return end_step(&ier);
    if (viewgen::read_integer("VAR_VIEW", &ier)) return end_step(&ier);
    const int view = viewgen::a1sapi().integer;
    viewgen::MessageBlock& m = viewgen::a1snls();
    host::pad(m.texts[0], sizeof m.texts[0]);
    int length = 0;
    if (giride(&kModel, &view, &length, m.texts[0], &ier, sizeof m.texts[0])) return end_step(&ier);
    m.text_count = 1;
    m.text_lens[0] = std::clamp(length, 0, int(sizeof m.texts[0]));
    if (viewgen::has_value("C0M_LAEC", &ier) == 0 && viewgen::a1sapi().integer > 0) {
        if (viewgen::read_integer("C0M_LAEC", &ier)) return end_step(&ier);
        if (viewgen::a1sapi().integer == 1 && g6atec(&kModel, &view, &ier)) return end_step(&ier);
    } else if (ier != 0) {
        return end_step(&ier);
    }
    if (associated != 0) {
        int previous = 0;
        const int off = 0;
        gueact(&off, &previous);
        const int failed = a10dvi(&kModel, &view, &ier);
        gueact(&previous, &previous);
        if (failed) {
            if (ier == kRefused) {
                guerjo();
                ier = 0;
                if (viewgen::look_up("DEL_KO", &ier) == 0) gmoevt(&viewgen::a1sapi().id, &ier);
                name_in_message(kNotDeleted, &ier);
                return end_step(&ier);
            }
            // The host may withdraw the error; one that stands ends the step.
            if (gueror(&ier)) return 0;
        }
    } else if (a10dvi(&kModel, &view, &ier)) {
        return end_step(&ier);
    }
    name_in_message(kDeleted, &ier);
    return end_step(&ier);
}

int a1tdt0() { return remove_with(a10dtx); }
int a1tdc0() { return remove_with(a10dca); }

}  // extern "C"
