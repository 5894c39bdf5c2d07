// Picking a part in a view: the application element the host picks, when its first record is
// of a kind that can be picked, with its main element.
#include <algorithm>
#include <array>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/mmsession/objects.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"
#include "hulparts/value_pile.h"
#include "hulparts/views.h"

namespace {

using hulparts::failed;

constexpr std::array<int, 8> kPickPickableKinds = {34, 44, 45, 48, 51, 52, 26, 36};

}  // namespace

extern "C" {

int j70xgt3(const int* model, const int* pick, const int* view, int* kind, int* element, int* main, int* ier) {
    *ier = 0;
    *kind = *element = *main = 0;
    int in = 0;
    if (*view != 0) {
        if (hulparts::numbered_view(model, *view, &in, ier)) return failed(ier, "J70XGT3 ");
        // A number that names no view would otherwise pick in any view.
        if (in == 0) return hulparts::raise_and_report(ier, hulparts::kErrBadRequest, "J70XGT3 ");
    }
    const int quiet = 0;
    int action = 0, ignored = 0;
    gueact(&quiet, &action);
    int picked = 0, end = 0, error = 0;
    const int refused = gmasln(model, pick, &in, &picked, &end, &error, ier);
    gueact(&action, &ignored);
    // A pick the host ends or refuses is no error: nothing was picked.
    if (refused) {
        guerjo();
        *ier = 0;
        return host::kOk;
    }
    if (error != 0 || end != 0 || picked == 0) return host::kOk;
    hulparts::OwnedStack pile;
    int first = 0;
    if (j70xrut(model, &picked, &first, &pile.handle, ier)) return failed(ier, "J70XGT3 ");
    if (std::find(kPickPickableKinds.begin(), kPickPickableKinds.end(), first) == kPickPickableKinds.end())
        return hulparts::report(ier, "J70XGT3 ");
    if (gmares(model, &picked, main, ier)) {
        *main = 0;
        return failed(ier, "J70XGT3 ");
    }
    *kind = first;
    *element = picked;
    return hulparts::report(ier, "J70XGT3 ");
}

int j70xgt0(const int* model, const int* pick, const int* view, int* kind, int* element, int* ier) {
    int main = 0;
    if (j70xgt3(model, pick, view, kind, element, &main, ier)) return failed(ier, "J70XGT0 ");
    return host::kOk;
}

int j70xgt2(const int* model, const int* pick, const int* view, int* element, int* ier) {
    int kind = 0, main = 0;
    if (j70xgt3(model, pick, view, &kind, element, &main, ier)) return failed(ier, "J70XGT2 ");
    return host::kOk;
}

int j70xgtu(const int* model, const int* pick, int* element, int* ier) {
    const int none = 0;
    int kind = 0, main = 0;
    if (j70xgt3(model, pick, &none, &kind, element, &main, ier)) return failed(ier, "J70XGTU ");
    return host::kOk;
}

}  // extern "C"
