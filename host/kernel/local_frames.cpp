// Local frames along curves and the inverse of a frame.
#include "host/kernel/local_frames.h"

#include <cmath>
#include <cstddef>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/journal/journal.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/frame_transforms.h"
#include "host/kernel/matrix_services.h"
#include "host/model/internal.h"

namespace hm = host::model;
namespace hk = host::kernel;

extern "C" {

// The inverse is worked out in a local array and copied out only on success, so a refusal leaves
// the caller's array untouched, and frame and inverse may be the same array.
int gumin3(const double* frame, const int*, double* inverse, int* ier) {
    if (int e = host::journal::enter("GUMIN3")) return host::fail(ier, e);
    double out[12];
    // An answer of 1 means that the frame has no inverse and becomes kBadValue; another nonzero
    // answer is a fault injected into INMAT3 and is passed on as it is.
    if (int e = inmat3(frame, out)) return e == 1 ? hm::refuse(ier, hm::err::kBadValue, {}, {}) : host::fail(ier, e);
    for (int k = 0; k < 12; ++k) inverse[k] = out[k];
    return host::succeed(ier);
}

int gcwswx(const int* n, const int* curve, const int* mode, const int* index, const double* parameter, const int*,
           const int*, const int* plane, int* element, int* ier) {
    *element = 0;
    if (int e = host::journal::enter("GCWSWX")) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    if (*mode != 0 && *mode != 1) return hm::refuse(ier, hm::err::kBadValue, {}, {*mode});
    const auto c = hk::curve_form(*m, *curve);
    if (!c) return hm::refuse(ier, hm::err::kWrongKind, {}, {*curve, 0});
    const auto p = hk::plane_form(*m, *plane);
    if (!p) return hm::refuse(ier, hm::err::kWrongKind, {}, {*plane, 0});
    const hk::Vec at = c->point(*index, *parameter), third = p->normal();
    // The tangent within the plane.
    const hk::Vec d = c->derivative(*index, *parameter);
    // Takes away the part of d along the normal, which counts on third having unit length: d = (1,
    // 0, 2) with third = (0, 0, 1) gives t = (1, 0, 0).
    const hk::Vec t = hk::sub(d, hk::scale(third, hk::dot(d, third)));
    // Must come before unit: a tangent along the normal leaves nothing in the plane to normalise.
    if (hk::norm(t) == 0) return hm::refuse(ier, hm::err::kBadValue, {}, {*curve});
    // The order third × first makes the axes right-handed: z × x = y.
    const hk::Vec first = hk::unit(t), second = hk::cross(third, first);
    constexpr std::size_t kName = 72 / 8;
    // 12 reals, then 9 words of 8 characters for the 72-character name: 21 words.
    std::vector<hm::Word> b(12 + kName);
    const hk::Vec parts[4] = {first, second, third, at};
    for (std::size_t i = 0; i < 4; ++i)
        for (std::size_t k = 0; k < 3; ++k) hm::set_real(b[3 * i + k], parts[i][k]);
    hm::set_text(std::span(b).subspan(12), std::string_view());
    if (int e = hm::add_element(*m, hk::kTransformationType, 1, b, element)) return hm::refuse(ier, e);
    return host::succeed(ier);
}

}  // extern "C"
