// The link of the current view to the model element it shows, checked and made when missing.
#include <algorithm>
#include <cstring>

#include "host/callconv.h"
#include "host/dmhost/dmhost.h"
#include "host/drafting/view_model_links.h"
#include "host/errors/errors.h"
#include "host/model/routines.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;
const int kLinked = 20115;
const int kNowLinked = 20116;

// The message with the identifiers of the model element and of the view as its two texts.
void link_message(int message, int model, int view) {
    char texts[2][80];
    int lens[2] = {};
    const int elems[2] = {model, view};
    for (int i = 0; i < 2; ++i) {
        host::pad(texts[i], sizeof texts[i]);
        int length = 0, ier = 0;
        if (giride(&kModel, &elems[i], &length, texts[i], &ier, sizeof texts[i])) return;
        lens[i] = std::clamp(length, 0, int(sizeof texts[i]));
    }
    int ier = message;
    const int none = 0, two = 2;
    guepar(&ier, &none, nullptr, &none, nullptr, &two, lens, texts[0], sizeof texts[0]);
    gueror(&ier);
}

}  // namespace

extern "C" {

int a1tg96() {
    static int ier;
    ier = 0;
    const host::Fixed<35> line("");
    const int three = 3, zero = 0, one = 1;
    int answer = 0;
    if (giistp(line.data(), &three, &zero, &one, &answer, &ier, line.size())) return 0;
    int ws = 0, master = 0, draft = 0, vref = 0, view = 0, layer = 0, model = 0;
    if (gircur(&kModel, &ws, &master, &draft, &vref, &view, &layer, &ier) || a10smr(&kModel, &view, &model, &ier))
        return 0;
    if (model != 0) {
        link_message(kLinked, model, view);
        return 0;
    }
    int previous = 0;
    const int off = 0;
    gueact(&off, &previous);
    const int failed = a8dluv(&kModel, &zero, &zero, &view, &model, &ier);
    gueact(&previous, &previous);
    if (failed) {
        guerjo();
        ier = 0;
        return 0;
    }
    if (model != 0) link_message(kNowLinked, model, view);
    return 0;
}

}  // extern "C"
