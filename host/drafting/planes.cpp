// Rewriting a background plane's definition, as the drafting-view module changes a view's plane.
#include <cmath>

#include "host/drafting/records.h"
#include "host/journal/journal.h"
#include "host/model/internal.h"

using namespace host::model;

extern "C" {

int gicbpe(const int* n, const int* bplane, const double* origin, const double* u, const double* v, int* ier) {
    if (int e = host::journal::enter("GICBPE", std::to_string(*bplane))) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    Word* r = kind_arg(*m, *bplane, kind::kPlane, kind::kBplaneForm, ier);
    if (!r) return host::kFailed;
    const double* in[] = {origin, u, v};
    for (const double* p : in)
        for (int i = 0; i < 3; ++i)
            if (!std::isfinite(p[i])) return refuse(ier, err::kBadValue, {}, {*bplane});
    // Axes that span no plane would leave a plane no view can be drawn on.
    const double cross[] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    if (std::hypot(cross[0], cross[1], cross[2]) == 0.0) return refuse(ier, err::kBadValue, {}, {*bplane});
    // The axes are kept as directions: a view's scale alone sizes what is drawn on its plane (a
    // view made beside a scaled one is given axes one over that scale long).
    const double lengths[] = {1.0, std::hypot(u[0], u[1], u[2]), std::hypot(v[0], v[1], v[2])};
    if (!std::isfinite(lengths[1]) || !std::isfinite(lengths[2])) return refuse(ier, err::kBadValue, {}, {*bplane});
    const auto b = block(r);
    for (std::size_t k = 0; k < 3; ++k)
        for (std::size_t i = 0; i < 3; ++i) set_real(b[3 * k + i], in[k][i] / lengths[k]);
    return host::succeed(ier);
}

}  // extern "C"
