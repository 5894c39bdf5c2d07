// The update of every view of the drawing: the drafting module's records synchronised with the
// host, and every view computed again with the needs the resource check published.
#include "host/callconv.h"
#include "host/drafting/records.h"
#include "host/drafting/resources.h"
#include "host/errors/errors.h"
#include "host/errors/members.h"
#include "viewgen/viewgen.h"

namespace {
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
