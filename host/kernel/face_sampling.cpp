// The analysis context, frames, lists and arrays of the skin simplification (see face_sampling.h;
// the sampling itself is with the patch surfaces).
#include "host/kernel/face_sampling.h"

#include "host/callconv.h"
#include "host/journal/journal.h"
#include "host/kernel/declared.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/model/skins.h"

extern "C" {

int lectdc(double* scale, double* axis, int* ier) {
    *scale = 1.0;
    *axis = 0.0;
    if (int e = host::journal::enter("LECTDC")) return host::fail(ier, e);
    return host::succeed(ier);
}

int fmat61(const double* direction, const double*, double* out, int* ier) {
    if (int e = host::journal::enter("FMAT61")) return host::fail(ier, e);
    for (int k = 0; k < 3; ++k) out[k] = direction[k];
    return host::succeed(ier);
}

int ysyvin(const int* mode, int* ier) {
    if (int e = host::journal::enter("YSYVIN", host::kernel::key_of({*mode}))) return host::fail(ier, e);
    return host::succeed(ier);
}

int ysyosh(const int* mode, int* ier) {
    if (int e = host::journal::enter("YSYOSH", host::kernel::key_of({*mode}))) return host::fail(ier, e);
    return host::succeed(ier);
}

int ysyvou(int* ier) {
    if (int e = host::journal::enter("YSYVOU")) return host::fail(ier, e);
    return host::succeed(ier);
}

int accpil(const int* list, int* count, int* ier) {
    *count = 0;
    int size = 0;
    if (int e = host::journal::enter("ACCPIL")) return host::fail(ier, e);
    return gusinf(list, &size, count, ier);
}

int gstisf2(const int* surface, int* kind, int* ier) {
    *kind = host::kernel::kGeneralSurfaceKind;
    if (int e = host::journal::enter("GSTISF2", host::kernel::key_of({*surface}))) return host::fail(ier, e);
    host::model::Model* m = host::model::current_model(ier);
    const host::model::Word* r = m ? host::model::element_arg(*m, *surface, ier) : nullptr;
    if (!r) return host::kFailed;
    if (host::model::header(r).form == host::model::kind::kPlanarForm) *kind = host::kernel::kPlanarSurfaceKind;
    return host::succeed(ier);
}

}  // extern "C"
