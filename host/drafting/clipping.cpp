// The clipping record of a view (see clipping.h). The profile is a real parameter owned by the
// view, the surface an integer one, so the model file keeps both.
#include "host/drafting/clipping.h"
#include "host/drafting/internal.h"

#include <cmath>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/journal/journal.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"

using namespace host::model;
using host::drafting::kClipProfile;
using host::drafting::kClipSurface;
using host::drafting::kIntegers;
using host::drafting::view_model;

namespace {

constexpr int kClipReals = 8;
constexpr int kFewestProfilePoints = 3;

// Looks up each record separately, so it also clears a view that holds only one of the two, or
// none.
void erase_clipping(Model& m, int view) {
    for (const char* name : {kClipProfile, kClipSurface})
        if (const int e = find_parameter(m, name, view)) erase_element(m, e);
}

}  // namespace

// True with an empty list means the view has no clipping; false means a record that cannot be
// used. The list may be partly filled on false, so it is to be read only after true.
bool host::drafting::clipping_of(const Model& m, int view, std::vector<std::array<double, 2>>* out) {
    out->clear();
    const int e = find_parameter(m, kClipProfile, view);
    if (!e) return true;
    const auto b = block(record(m, e));
    if (b.size() < 2 || !parameter_fits(b)) return false;
    const int code = get32(b[1], 0), count = get32(b[1], 4);
    // The values are x, y pairs: the count must be even and at least 6, for three points.
    if (code != kClipReals || count % 2 != 0 || count < 2 * kFewestProfilePoints) return false;
    std::vector<double> xy(std::size_t(count), 0.0);
    read_parameter_values(b, kClipReals, count, xy.data());
    for (std::size_t i = 0; i < xy.size(); i += 2) {
        if (!std::isfinite(xy[i]) || !std::isfinite(xy[i + 1])) return false;
        out->push_back({xy[i], xy[i + 1]});
    }
    return true;
}

extern "C" {

// The whole stack is read and checked before the old record is erased, so a bad entry leaves the
// view's present clipping in place.
int a10ccl(const int* n, const int* view, const int* stack, const int* surface, int* ier) {
    if (int e = host::journal::enter("A10CCL", std::to_string(*view))) return host::fail(ier, e);
    Model* m = view_model(n, *view, ier);
    if (!m) return host::kFailed;
    int size = 0, count = 0;
    if (gusinf(stack, &size, &count, ier)) return host::kFailed;
    if (size != 4) return refuse(ier, err::kBadValue, {}, {*stack, size});
    // With surface 1 the last entry is the surface, not a point: 5 entries give 4 points and 8
    // reals.
    const int points = *surface == 1 ? count - 1 : count;
    // Each point takes two values, so the limit is tested on twice the number of points.
    if (points < kFewestProfilePoints || 2 * points > kMaxParameterValues)
        return refuse(ier, err::kBadValue, {kClipProfile}, {*view, points});
    std::vector<double> xy;
    xy.reserve(std::size_t(2 * points));
    int face = 0;
    for (int i = 1; i <= count; ++i) {
        int elem = 0;
        if (host::read_handle(*stack, i, &elem, ier)) return host::kFailed;
        // Reached only for the last entry when a surface is given; it must be an element of the
        // model, but its kind is not tested. Otherwise face stays 0, and that 0 is what gets
        // stored.
        if (i > points) {
            if (!element_arg(*m, elem, ier)) return host::kFailed;
            face = elem;
            continue;
        }
        const Word* r = kind_arg(*m, elem, kind::kDrawPoint, 0, ier);
        if (!r) return host::kFailed;
        const auto b = block(r);
        if (b.size() < 2) return refuse(ier, err::kBadValue, {}, {elem});
        xy.push_back(get_real(b[0]));
        xy.push_back(get_real(b[1]));
    }
    // Both records or neither.
    erase_clipping(*m, *view);
    // The old record is already gone here, so if either write fails the view ends with no clipping
    // rather than the earlier one.
    int e = set_parameter(*m, kClipProfile, kClipReals, int(xy.size()), xy.data(), *view);
    if (!e) e = set_parameter(*m, kClipSurface, kIntegers, 1, &face, *view);
    if (e) {
        erase_clipping(*m, *view);
        return refuse(ier, e);
    }
    return host::succeed(ier);
}

// Only the presence of the profile is tested, not its content: a record that clipping_of refuses
// still gives 1.
int a10acl(const int* n, const int* view, int* flag, int* ier) {
    *flag = 0;
    if (int e = host::journal::enter("A10ACL", std::to_string(*view))) return host::fail(ier, e);
    Model* m = view_model(n, *view, ier);
    if (!m) return host::kFailed;
    *flag = find_parameter(*m, kClipProfile, *view) != 0 ? 1 : 0;
    return host::succeed(ier);
}

int a10dcl(const int* n, const int* view, int* ier) {
    if (int e = host::journal::enter("A10DCL", std::to_string(*view))) return host::fail(ier, e);
    Model* m = view_model(n, *view, ier);
    if (!m) return host::kFailed;
    erase_clipping(*m, *view);
    return host::succeed(ier);
}

}  // extern "C"
