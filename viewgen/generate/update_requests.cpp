// The update of the view in work, or of every view of the drawing with the drafting module's
// records synchronised with the host first: the views computed again with the needs the
// resource check published, and the user told.
#include "host/callconv.h"
#include "host/drafting/records.h"
#include "host/drafting/resources.h"
#include "host/errors/errors.h"
#include "host/errors/members.h"
#include "host/model/routines.h"
#include "viewgen/viewgen.h"

namespace {
constexpr int kViewUpdated = 21002;
constexpr int kAllViewsUpdated = 21003;
}  // namespace

extern "C" {

int a1tsyn() {
    static int first, second;
    first = second = 0;
    int status = 0;
    const int one = 1, two = 2;
    if (!a10com(&viewgen::kModel, &one, &status, &first)) {
        if (!a1lsml(&one, &two, &viewgen::a1sapi().position, &first)) {
            a10msg(&status);
            a10com(&viewgen::kModel, &two, &status, &second);
        }
    }
    a10com(&viewgen::kModel, &two, &status, &second);
    if (first > 0) {
        const int len = 6;
        bftier(&first, "A1TSYN", &len, 6);
    }
    return 0;
}

int a1tcv0() {
    static int ier;
    ier = 0;
    [] {
        const int current = 1;
        if (a1scv0(&current, &ier) || viewgen::read_integer("VAR_VIEW", &ier)) return;
        const int view = viewgen::a1sapi().integer;
        char ident[80];
        host::pad(ident, sizeof ident);
        int len = 0;
        if (giride(&viewgen::kModel, &view, &len, ident, &ier, sizeof ident)) return;
        const host::Name8 member("VGNERRS");
        if (gueuse(member.data(), &ier, member.size())) return;
        ier = kViewUpdated;
        const int none = 0, one = 1;
        const int shown = len < 0 ? 0 : len > 80 ? 80 : len;
        guepar(&ier, &none, nullptr, &none, nullptr, &one, &shown, ident, sizeof ident);
    }();
    gueror(&ier);
    return 0;
}

int a1tcv1() {
    static int ier;
    ier = 0;
    const int one = 1, all = 0;
    if (!a1lsyn(&one, &ier) && !a1scv0(&all, &ier)) {
        const host::Name8 member("VGNERRS");
        if (!gueuse(member.data(), &ier, member.size())) {
            ier = kAllViewsUpdated;
            const int none = 0;
            guepar(&ier, &none, nullptr, &none, nullptr, &none, nullptr, nullptr, 80);
        }
    }
    gueror(&ier);
    return 0;
}

}  // extern "C"
