// Planar faces built edge by edge for the skin tools: a straight edge on a plane between two
// parameter points, the face bounded by such edges, and the deletion of a face with what only it
// uses.
#include <algorithm>
#include <array>
#include <cmath>

#include "host/endian.h"
#include "host/journal/journal.h"
#include "host/model/internal.h"
#include "host/model/routines.h"
#include "host/model/skins.h"

using namespace host::model;

namespace {

constexpr std::size_t kStraightEdgeBytes = 80;

// A plane made by gcwpln: three rows of (origin, first axis, second axis).
bool plane_rows(const Word* r, std::array<double, 3>& o, std::array<double, 3>& u, std::array<double, 3>& v) {
    const auto b = block(r);
    if (b.size() < 9) return false;
    for (std::size_t row = 0; row < 3; ++row) {
        o[row] = get_real(b[3 * row]);
        u[row] = get_real(b[3 * row + 1]);
        v[row] = get_real(b[3 * row + 2]);
    }
    return true;
}

}  // namespace

namespace host::model {

bool used_by_other_face(const Model& m, int elem, int except) {
    std::vector<int> boundary;
    for (int f = next_element(m, 0, kind::kFace); f; f = next_element(m, f, kind::kFace)) {
        int basis = 0;
        if (f == except || !face_parts(m, f, basis, boundary)) continue;
        if (basis == elem || std::find(boundary.begin(), boundary.end(), elem) != boundary.end()) return true;
    }
    return false;
}

}  // namespace host::model

extern "C" {

int gcwedg(const int* n, const void* record, const int* plane, int* edge, int* curve, int* ier) {
    *edge = *curve = 0;
    if (int e = host::journal::enter("GCWEDG")) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    const Word* r = kind_arg(*m, *plane, kind::kPlane, 0, ier);
    if (!r) return host::kFailed;
    std::array<double, 3> o{}, u{}, v{};
    if (!plane_rows(r, o, u, v)) return refuse(ier, err::kWrongKind, {}, {*plane, kind::kPlane});
    const auto* b = static_cast<const unsigned char*>(record);
    // u(t) = u0 + t du, v(t) = v0 + t dv from t = 0 to 1.
    const double u0 = host::load_be_f64(b + 48), du = host::load_be_f64(b + 56);
    const double v0 = host::load_be_f64(b + 64), dv = host::load_be_f64(b + 72);
    static_assert(kStraightEdgeBytes == 80);
    for (double x : {u0, du, v0, dv})
        if (!std::isfinite(x)) return refuse(ier, err::kBadValue);
    double ends[2][3];
    for (int k = 0; k < 2; ++k)
        for (std::size_t i = 0; i < 3; ++i)
            ends[k][i] = o[i] + (u0 + k * du) * u[i] + (v0 + k * dv) * v[i];
    int line = 0;
    if (const int code = make_line(*m, ends[0], 1, ends[1], 1, &line)) return refuse(ier, code);
    // The line is the edge and its own curve; the plane carries it.
    set_parent(*m, line, *plane);
    *edge = *curve = line;
    return host::succeed(ier);
}

int gcwfac(const int* n, const int* mode, const int* count, const int* edges, int* face, int* ier) {
    *face = 0;
    if (int e = host::journal::enter("GCWFAC")) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    if (*mode != 1 || *count < 1) return refuse(ier, err::kBadValue, {}, {*mode, *count});
    const std::span<const int> given(edges, std::size_t(*count));
    int basis = 0;
    for (int e : given) {
        int parent = 0;
        const int one = 1;
        if (girmnp(n, &e, &one, &parent, ier)) return host::kFailed;
        // One loop on one surface: every edge carried by the same element.
        if (parent == 0 || (basis != 0 && parent != basis)) return refuse(ier, err::kBadValue, {}, {e, parent});
        basis = parent;
    }
    if (const int code = make_face(*m, basis, given, face)) return refuse(ier, code);
    return host::succeed(ier);
}

int sksdfa(const int* face, int* ier) {
    if (int e = host::journal::enter("SKSDFA")) return host::fail(ier, e);
    Model* m = current_model(ier);
    if (!m) return host::kFailed;
    if (!kind_arg(*m, *face, kind::kFace, 0, ier)) return host::kFailed;
    int basis = 0;
    std::vector<int> boundary;
    if (!face_parts(*m, *face, basis, boundary)) return refuse(ier, err::kWrongKind, {}, {*face, kind::kFace});
    std::vector<int> owned;
    for (int e : boundary) {
        const bool listed = std::find(owned.begin(), owned.end(), e) != owned.end();
        if (!listed && record(*m, e) && !used_by_other_face(*m, e, *face)) owned.push_back(e);
    }
    if (record(*m, basis) && !used_by_other_face(*m, basis, *face)) owned.push_back(basis);
    if (const int code = erase_element(*m, *face)) return refuse(ier, code);
    for (int e : owned) erase_element(*m, e);
    return host::succeed(ier);
}

}  // extern "C"
