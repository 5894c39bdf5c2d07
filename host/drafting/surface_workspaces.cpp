// Workspaces of the surface application (see surface_workspaces.h).
#include "host/drafting/surface_workspaces.h"

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/kernel/declared.h"
#include "host/model/internal.h"

extern "C" {

int gcwksc(const int* n, const int* elem, const int* option, int* workspace, int* count, int* kind, int* ier) {
    *workspace = *count = *kind = 0;
    host::model::Model* m = host::model::model_arg(n, ier);
    if (!m) return host::kFailed;
    host::kernel::Played p;
    if (int e = host::kernel::play("GCWKSC", host::kernel::key_of({*elem, *option}), *m, p, 3))
        return host::fail(ier, e);
    // A refusal hands out what it says, which may be nothing.
    p.ints.resize(3);
    *workspace = p.ints[0];
    *count = p.ints[1];
    *kind = p.ints[2];
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

int gstisf(const int* n, const int* workspace, double* direction, int* ier) {
    for (int k = 0; k < 3; ++k) direction[k] = 0.0;
    host::model::Model* m = host::model::model_arg(n, ier);
    if (!m) return host::kFailed;
    host::kernel::Played p;
    if (int e = host::kernel::play("GSTISF", host::kernel::key_of({*workspace}), *m, p)) return host::fail(ier, e);
    if (p.code) return host::fail(ier, p.code);
    // A direction is three reals: an answer that gives fewer is no direction.
    if (p.reals.size() < 3)
        return host::fail(ier, host::post_error(host::kernel::kNotDeclared, {"GSTISF", "a direction of three reals"}));
    for (int k = 0; k < 3; ++k) direction[k] = p.reals[std::size_t(k)];
    return host::succeed(ier);
}

}  // extern "C"
