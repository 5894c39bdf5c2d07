// The analysis context, frames, lists and arrays of the skin simplification (see face_sampling.h;
// the sampling itself is with the patch surfaces).
#include "host/kernel/face_sampling.h"

#include <array>
#include <cmath>
#include <limits>

#include "host/callconv.h"
#include "host/journal/journal.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/declared.h"
#include "host/lists/lists.h"
#include "host/model/axis_systems.h"
#include "host/model/internal.h"
#include "host/model/skins.h"

namespace {

// The three axis vectors of an axis-system element: 0, or the host error.
int axis_vectors(const host::model::Model& m, int element, std::array<host::kernel::Vec, 3>& axes) {
    // Existence is tested before kind, so a number with no element gives kNoSuchElement and only a
    // live element can give kWrongKind. The caller's axes are not written on either refusal.
    if (!host::model::record(m, element)) return host::model::err::kNoSuchElement;
    if (!host::model::is_kind(m, element, host::model::kind::kAxisSystem)) return host::model::err::kWrongKind;
    const auto b = host::model::block(host::model::record(m, element));
    // The first nine words are the axes one after the other, so word 3 * i + k is component k of
    // axis i. A shorter block is refused before it is read.
    if (b.size() < 9) return host::model::err::kWrongKind;
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t k = 0; k < 3; ++k) axes[i][k] = host::model::get_real(b[3 * i + k]);
    return 0;
}

}  // namespace

extern "C" {

int lectdc(double* scale, double* axis, int* ier) {
    *scale = 1.0;
    *axis = 0.0;
    if (int e = host::journal::enter("LECTDC")) return host::fail(ier, e);
    const host::model::Model* m = host::model::current_model(ier);
    if (!m) return host::kFailed;
    const int current = static_cast<int>(m->g(host::model::ges::kCurrentAxis));
    // Number 0 stands for the absolute system, which has no element to read; the preset 1.0 and
    // 0.0 are then the answer, as they are after a failure.
    if (current == 0) return host::succeed(ier);
    std::array<host::kernel::Vec, 3> axes{};
    if (int e = axis_vectors(*m, current, axes)) return host::model::refuse(ier, e, {}, {current});
    // The axis system's unit is the length of its first axis.
    *scale = host::kernel::norm(axes[0]);
    *axis = current;
    return host::succeed(ier);
}

// The axis number comes as a real because lectdc gives it as one, so its result can be passed
// straight in.
int fmat61(const double* direction, const double* axis, double* out, int* ier) {
    if (int e = host::journal::enter("FMAT61")) return host::fail(ier, e);
    const double a = *axis;
    // The absolute system is answered before the model is asked for, so this case needs no current
    // model.
    if (a == 0.0) {
        for (int k = 0; k < 3; ++k) out[k] = direction[k];
        return host::succeed(ier);
    }
    const host::model::Model* m = host::model::current_model(ier);
    if (!m) return host::kFailed;
    // The range is tested before the cast because converting a NaN or an out-of-range real to int
    // is undefined. 7.0 gives 7, while 7.5, -2.0 and NaN give -1, which the next test turns into
    // kBadValue without looking for an element.
    const int element = a >= 1 && a <= std::numeric_limits<int>::max() && a == std::floor(a) ? static_cast<int>(a) : -1;
    std::array<host::kernel::Vec, 3> axes{};
    if (int e = element < 0 ? host::model::err::kBadValue : axis_vectors(*m, element, axes))
        return host::model::refuse(ier, e, {}, {element});
    // The components along the system's axes, each taken of unit length: the scale is lectdc's.
    host::kernel::Vec d{};
    // With a first axis of (2, 0, 0), the direction (1, 0, 0) stays (1, 0, 0). The sum is gathered
    // in d and written afterwards, so out may be the same array as direction.
    for (std::size_t i = 0; i < 3; ++i)
        d = host::kernel::add(d, host::kernel::scale(host::kernel::unit(axes[i]), direction[i]));
    for (std::size_t k = 0; k < 3; ++k) out[k] = d[k];
    return host::succeed(ier);
}

// Only a journal entry keyed by the mode; no state is kept here for ysyosh or ysyvou to find.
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
    // gusinf gives two numbers for a list; the first, size, is dropped and the second goes
    // straight to the caller.
    return gusinf(list, &size, count, ier);
}

int gstisf2(const int* surface, int* kind, int* ier) {
    *kind = host::kernel::kGeneralSurfaceKind;
    if (int e = host::journal::enter("GSTISF2", host::kernel::key_of({*surface}))) return host::fail(ier, e);
    host::model::Model* m = host::model::current_model(ier);
    // Without a model element_arg is not called and r is null, so the one test below covers both
    // failures. kind then still holds the general value, so ier must be read before it.
    const host::model::Word* r = m ? host::model::element_arg(*m, *surface, ier) : nullptr;
    if (!r) return host::kFailed;
    if (host::model::header(r).form == host::model::kind::kPlanarForm) *kind = host::kernel::kPlanarSurfaceKind;
    return host::succeed(ier);
}

}  // extern "C"
