// Reference patches over a point cloud: frame, boundary, limited plane and its bicubic patch.
#include "host/kernel/reference_patches.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/journal/journal.h"
#include "host/kernel/declared.h"
#include "host/kernel/patch_surfaces.h"
#include "host/kernel/vector_routines.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/model/skins.h"

namespace {

using host::model::Word;
using host::model::Model;

inline constexpr int kCubicPoles = 4, kPatchPoles = 16;
// Where the nine further values of the conversion table start.
inline constexpr std::size_t kFurtherValues = 3 * kPatchPoles;

// The data-area words from a 1-based index, when they lie in the area.
Word* area_words(int index, std::size_t words) {
    const auto area = host::model::data_area();
    // The index is tested against 1 first, as the unsigned subtraction would wrap around for 0. In
    // an area of 100 words, nine words from index 92 just fit (91 + 9 = 100); from 93 they are
    // refused.
    if (index < 1 || std::size_t(index) - 1 + words > area.size()) return nullptr;
    return &area[std::size_t(index) - 1];
}

}  // namespace

extern "C" {

int ynlalh(const int* mode, const int* desc, const double* points, const int* types, const int* flag,
           double* vectors, int* ier) {
    (void)mode, (void)points, (void)types, (void)flag;
    // Cleared before the first step that can fail, so a failing call leaves nine zeros and not
    // what the caller had there.
    std::fill(vectors, vectors + 9, 0.0);
    Model* m = host::model::current_model(ier);
    if (!m) return host::kFailed;
    host::kernel::Played p;
    if (int e = host::kernel::play("YNLALH", host::kernel::key_of({desc[0]}), *m, p)) return host::fail(ier, e);
    // The declared error code is looked at before the number of reals, so a declared failure need
    // not come with a frame.
    if (p.code) return host::fail(ier, p.code);
    if (p.reals.size() != 9) return host::model::refuse(ier, host::kernel::kNotDeclared, {"YNLALH", "frame"});
    std::copy(p.reals.begin(), p.reals.end(), vectors);
    return host::succeed(ier);
}

int gsmisk(const int* n, const int* skin, int* list, int* ier) {
    *list = 0;
    Model* m = host::model::model_arg(n, ier);
    if (!m) return host::kFailed;
    host::kernel::Played p;
    if (int e = host::kernel::play("GSMISK", host::kernel::key_of({*skin}), *m, p)) return host::fail(ier, e);
    // The caller gets one handle, so exactly one list must have been played. With two or more, all
    // are freed here, as nobody else would learn their handles; their freeing reports into a word
    // of its own, not into ier.
    if (p.lists.size() != 1) {
        for (int h : p.lists) {
            int ignored = 0;
            gusend(&h, &ignored);
        }
        return host::model::refuse(ier, host::kernel::kNotDeclared, {"GSMISK", "boundary list"});
    }
    *list = p.lists.front();
    // The code is checked after the list is handed out: a declared failure that comes with a list
    // still gives it to the caller, who then has it to free.
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

int ysrxyz(const int* n, const int* curve, double* first, double* last, int* ier) {
    if (int e = host::journal::enter("YSRXYZ", std::to_string(*curve))) return host::fail(ier, e);
    Model* m = host::model::model_arg(n, ier);
    if (!m) return host::kFailed;
    if (!host::model::element_arg(*m, *curve, ier)) return host::kFailed;
    // The ends are the first and last points of the element's polyline, so an element that yields
    // no polyline is refused as the wrong kind. The two outputs are written only on success.
    const auto line = host::model::element_polyline(*m, *curve);
    if (line.empty()) return host::model::refuse(ier, host::model::err::kWrongKind, {}, {*curve});
    std::copy(line.front().begin(), line.front().end(), first);
    std::copy(line.back().begin(), line.back().end(), last);
    return host::succeed(ier);
}

int xptpln(const double* frame, const double* point, double* out) {
    const int three = 3;
    return ynmpmv(&three, &three, frame, point, out);
}

// The product is written to out and then made unit in place; the value returned is that of the
// second step.
int parbis(const double* a, const double* b, double* out) {
    const int three = 3;
    parvis(&three, a, b, out);
    return devor(out, &three);
}

// The inputs are copied before anything is written, so the caller's axes keep their lengths and
// plane may overlap them. Each axis is scaled by itself and not turned here to be perpendicular to
// the other: (2, 0, 0) and (0, 5, 0) become (1, 0, 0) and (0, 1, 0).
int giuvpl(const double* origin, const double* first, const double* second, double* plane, int* ier) {
    if (int e = host::journal::enter("GIUVPL")) return host::fail(ier, e);
    const int three = 3;
    host::model::PlaneAxes a;
    for (std::size_t k = 0; k < 3; ++k) a.origin[k] = origin[k], a.u[k] = first[k], a.v[k] = second[k];
    devor(a.u.data(), &three);
    devor(a.v.data(), &three);
    const auto record = host::model::plane_record(a);
    std::copy(record.begin(), record.end(), plane);
    return host::succeed(ier);
}

int defpl(const int* n, const double* plane, int* elem, int* ier) {
    *elem = 0;
    if (int e = host::journal::enter("DEFPL")) return host::fail(ier, e);
    Model* m = host::model::model_arg(n, ier);
    if (!m) return host::kFailed;
    // One infinite or NaN value among the nine refuses the call before the model is touched.
    if (!std::all_of(plane, plane + 9, [](double v) { return std::isfinite(v); }))
        return host::model::refuse(ier, host::model::err::kBadValue);
    if (int code = host::model::make_plane(*m, host::model::plane_axes(std::span<const double, 9>(plane, 9)), elem))
        return host::model::refuse(ier, code);
    return host::succeed(ier);
}

int ysmtps(const int* n, const int* plane, const double* limits, int* surface, int* ier) {
    *surface = 0;
    if (int e = host::journal::enter("YSMTPS", std::to_string(*plane))) return host::fail(ier, e);
    Model* m = host::model::model_arg(n, ier);
    if (!m) return host::kFailed;
    // Form 1 is asked for, so that the block can be read as a space plane below.
    const Word* r = host::model::kind_arg(*m, *plane, host::model::kind::kPlane, 1, ier);
    if (!r) return host::kFailed;
    host::model::PlaneAxes p;
    if (!host::model::plane_axes_of(host::model::block(r), p) || !(limits[1] > limits[0]) || !(limits[3] > limits[2]))
        return host::model::refuse(ier, host::model::err::kBadValue, {}, {*plane});
    // The surface's axes carry the full sides of the rectangle, not unit directions, and its
    // origin is the corner (umin, vmin). Limits -1, 3, 0, 2 move the origin by -1 along u and give
    // axes of 4 u and 2 v. The test above is written as a negated "greater", so equal limits and
    // NaN are refused too.
    host::model::PlaneAxes s;
    for (std::size_t k = 0; k < 3; ++k) {
        s.origin[k] = p.origin[k] + limits[0] * p.u[k] + limits[2] * p.v[k];
        s.u[k] = (limits[1] - limits[0]) * p.u[k];
        s.v[k] = (limits[3] - limits[2]) * p.v[k];
    }
    if (int code = host::model::make_planar_surface(*m, s, surface)) return host::model::refuse(ier, code);
    return host::succeed(ier);
}

// Writes reals 0 to 47 of the conversion table, the poles; calins writes the nine from 48 on.
// defsur reads from both ranges, so it has to come after the two, whose own order does not matter.
int pchbez(const int* index, const int* table, int* ier) {
    if (int e = host::journal::enter("PCHBEZ")) return host::fail(ier, e);
    const Word* r = area_words(*index, 9);
    host::model::PlaneAxes a;
    if (!r || !host::model::plane_axes_of(std::span<const Word>(r, 9), a))
        return host::model::refuse(ier, host::kernel::kNotPatchSurface, {}, {0});
    // Pole (i, j) starts at real 3 * (4 j + i), i along u running fastest. For i = 2, j = 1 that
    // is real 18, and the pole is the origin + 2/3 u + 1/3 v. Poles 0 and 3 in each direction fall
    // on the corners, because the axes span whole sides.
    double* t = host::kernel::dynar_at<double>(*table);
    // The poles of a bilinear map are evenly spaced: those of the cubic patch lie at thirds.
    for (int j = 0; j < kCubicPoles; ++j)
        for (int i = 0; i < kCubicPoles; ++i)
            for (std::size_t k = 0; k < 3; ++k)
                t[3 * (kCubicPoles * j + i) + int(k)] = a.origin[k] + i / 3.0 * a.u[k] + j / 3.0 * a.v[k];
    return host::succeed(ier);
}

// A side of degree d has d + 1 poles, so 14 is the highest degree a 15 x 15 array can hold: 1 to
// 14 pass, 0 and 15 are refused. Neither array is read or written.
int augdg2(const int* degree_u, const int* degree_v, double* poles, double* work, int* ier) {
    (void)poles, (void)work;
    if (int e = host::journal::enter("AUGDG2")) return host::fail(ier, e);
    if (*degree_u < 1 || *degree_v < 1 || *degree_u >= kPatchDegreeArray || *degree_v >= kPatchDegreeArray)
        return host::model::refuse(ier, host::model::err::kBadValue, {}, {*degree_u, *degree_v});
    return host::succeed(ier);
}

int calins(const int* table, int* ier) {
    if (int e = host::journal::enter("CALINS")) return host::fail(ier, e);
    double* t = host::kernel::dynar_at<double>(*table) + kFurtherValues;
    // In table order, with the parameters running from 0 to 1 over each side. Of these nine,
    // defsur reads back only the two sample counts, at reals 50 and 51.
    const double further[9] = {3, 3, kCubicPoles, kCubicPoles, 0, 1, 0, 1, 0};
    std::copy(std::begin(further), std::end(further), t);
    return host::succeed(ier);
}

int defsur(const int* n, const int* table, int* surface, int* ier) {
    *surface = 0;
    if (int e = host::journal::enter("DEFSUR")) return host::fail(ier, e);
    Model* m = host::model::model_arg(n, ier);
    if (!m) return host::kFailed;
    const double* t = host::kernel::dynar_at<double>(*table);
    host::kernel::Patch p;
    // The shape is fixed at 4 x 4 poles here and is not taken from the degrees in the table;
    // another degree written there would change nothing.
    p.rows = p.per_row = kCubicPoles;
    p.samples_u = int(t[kFurtherValues + 2]);
    p.samples_v = int(t[kFurtherValues + 3]);
    // Poles are taken in the table's own order, u fastest, so this loop and the index in pchbez
    // must change together.
    for (int k = 0; k < kPatchPoles; ++k) p.poles.push_back({t[3 * k], t[3 * k + 1], t[3 * k + 2]});
    const auto rec = host::kernel::patch_record(1, 1, std::vector<host::kernel::Patch>{p});
    if (int code = host::kernel::make_patch_surface(*m, rec, surface)) return host::model::refuse(ier, code);
    return host::succeed(ier);
}

int vansp(const int* ref, int* kind, int* ier) {
    *kind = 0;
    if (int e = host::journal::enter("VANSP", std::to_string(*ref))) return host::fail(ier, e);
    Model* m = host::model::current_model(ier);
    if (!m) return host::kFailed;
    // The form passed is 0, where ysmtps passes 1: planar and patch surfaces must both get
    // through, as their form is the answer.
    const Word* r = host::model::kind_arg(*m, *ref, host::model::kind::kSurface, 0, ier);
    if (!r) return host::kFailed;
    *kind = host::model::header(r).form;
    return host::succeed(ier);
}

}  // extern "C"
