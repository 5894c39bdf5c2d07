// Creation of details and of the dittos that place them: a space or drafting detail made current,
// the origin of a drafting detail, and drafting and space dittos.
#include <array>
#include <cmath>
#include <numbers>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/model/internal.h"
#include "host/model/routines.h"
#include "host/model/space_copies.h"

using namespace host::model;

namespace {

// A drafting detail's block: the name, the word telling it is stored outside, and its origin.
constexpr std::size_t kDrawDetailWords = 5;
constexpr std::size_t kOriginWord = 3;

bool finite_all(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// A detail workspace of the form (2 drafting, 4 space) and name, made current. Details are
// records of the master workspace, whichever workspace is current. A drafting detail gets a
// background plane in its XY plane, made current: its drafting elements lie on it, as everywhere
// else, so that the walks of its planes and sets find them.
int make_detail(const int* n, int form, int namelen, const char* name, std::size_t name_len, int* detail,
                int* ier) {
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    const std::size_t length = std::min<std::size_t>(
        {static_cast<std::size_t>(std::max(namelen, 0)), name_len, std::size_t{16}});
    std::vector<Word> b(form == 2 ? kDrawDetailWords : 3);
    set_text(std::span(b).first(kNameWords), {name, length});
    const Snapshot before(*m);
    int e = 0, plane = 0;
    if (const int code = add_element_in(*m, kind::kWorkspace, form, b, static_cast<int>(m->g(ges::kMaster)), 0, &e))
        return refuse(ier, code);
    if (form == 2) {
        std::array<Word, kBplaneWords> pb{};
        set_real(pb[3], 1.0);
        set_real(pb[7], 1.0);
        set32(pb[9], 0, 1);
        if (const int code =
                add_element_in(*m, kind::kPlane, kind::kBplaneForm, pb, e, 0, &plane)) {
            before.restore(*m);
            return refuse(ier, code);
        }
    }
    if (gicdet(n, &e, ier)) return host::kFailed;
    if (plane) m->set_g(ges::kBplane, plane);
    *detail = e;
    return host::kOk;
}

// The detail of a ditto: a live detail workspace of the form.
bool detail_arg(Model& m, int detail, int form, int* ier) {
    const Word* r = kind_arg(m, detail, kind::kWorkspace, 0, ier);
    if (!r) return false;
    if (header(r).form != form) {
        refuse(ier, err::kWrongKind, {}, {detail, kind::kWorkspace});
        return false;
    }
    return true;
}

}  // namespace

namespace host::model {
// Whether a ditto of `detail` in the workspace `ws` would hold itself: ws is the detail, or a
// detail that `detail` places dittos of, at any depth. Expanding it would never end.
bool holds_itself(const Model& m, int detail, int ws) {
    if (detail == ws) return true;
    const Word* w = record(m, ws);
    if (!w || header(w).type != kind::kWorkspace || header(w).form != 4) return false;  // no detail
    // The details each workspace places, from one walk of the dittos.
    std::unordered_map<int, std::vector<int>> placed;
    for (int e = next_element(m, 0, kind::kSpaceDitto); e; e = next_element(m, e, kind::kSpaceDitto)) {
        const Word* r = record(m, e);
        placed[header(r).workspace].push_back(get32(block(r)[0], 0));
    }
    std::vector<int> todo{detail};
    std::unordered_set<int> seen{detail};
    while (!todo.empty()) {
        const int d = todo.back();
        todo.pop_back();
        const auto it = placed.find(d);
        if (it == placed.end()) continue;
        for (const int inner : it->second) {
            if (inner == ws) return true;
            if (seen.insert(inner).second) todo.push_back(inner);
        }
    }
    return false;
}

}  // namespace host::model

extern "C" {

// A space detail of a name (namelen characters, 16 at most), made the current workspace. The
// second argument is not used.
int giwdet(const int* n, const int*, const int* namelen, const char* name, int* detail, int* ier,
           std::size_t name_len) {
    return make_detail(n, 4, *namelen, name, name_len, detail, ier);
}

// A drafting detail of a name, made the current workspace; its origin is (0, 0) until an axis
// system is made in it. The two further outputs receive 0.
int giddet(const int* n, const int* namelen, const char* name, int* detail, int* a, int* b, int* ier,
           std::size_t name_len) {
    *a = *b = 0;
    return make_detail(n, 2, *namelen, name, name_len, detail, ier);
}

// The axis system of the current drafting detail: its origin and axes, which its dittos place at
// their point. Only the origin is kept; axes other than (1, 0), (0, 1) are refused (kBadValue).
// kWrongKind when the current workspace is not a drafting detail. out receives 0.
int gcdaxi(const int* n, const double* origin, const double* xaxis, const double* yaxis, const int*, int* out,
           int* ier) {
    return on_model(n, ier, [&](Model& m) {
        Word* ws = record(m, static_cast<int>(m.g(ges::kWorkspace)));
        if (!ws || header(ws).form != 2 || block(ws).size() < kDrawDetailWords) return err::kWrongKind;
        if (!finite_all({origin[0], origin[1]})) return err::kBadValue;
        if (std::fabs(origin[0]) > m.gr(ges::kDimension) || std::fabs(origin[1]) > m.gr(ges::kDimension))
            return err::kOutsideDimension;
        if (xaxis[0] != 1.0 || xaxis[1] != 0.0 || yaxis[0] != 0.0 || yaxis[1] != 1.0) return err::kBadValue;
        set_real(block(ws)[kOriginWord], origin[0]);
        set_real(block(ws)[kOriginWord + 1], origin[1]);
        *out = 0;
        return 0;
    });
}

// A space ditto of a detail: the detail's points x go to scale * (X x1 + Y x2 + Z x3) + T, the
// matrix holding X, Y, Z and T by columns. A scale that is not above 0, a value that is not finite
// or a translation beyond the model dimension is refused.
int gcwdis(const int* n, const int* detail, const double* scale, const double* matrix, int* ditto, int* ier) {
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    if (!detail_arg(*m, *detail, 4, ier)) return host::kFailed;
    if (!(*scale > 0.0) || !std::isfinite(*scale)) return refuse(ier, err::kBadValue, {}, {*detail});
    for (int k = 0; k < 12; ++k)
        if (!std::isfinite(matrix[k])) return refuse(ier, err::kBadValue, {}, {*detail});
    for (int k = 9; k < 12; ++k)
        if (std::fabs(matrix[k]) > m->gr(ges::kDimension)) return refuse(ier, err::kOutsideDimension);
    if (const int ws = int(m->g(ges::kWorkspace)); holds_itself(*m, *detail, ws))
        return refuse(ier, err::kDetailInItself, {}, {*detail, ws});
    std::array<Word, kSpaceDittoWords> b{};
    set32(b[0], 0, *detail);
    for (std::size_t k = 0; k < 12; ++k) set_real(b[1 + k], k < 9 ? *scale * matrix[k] : matrix[k]);
    int e = 0;
    if (const int code = add_element(*m, kind::kSpaceDitto, 1, b, &e)) return refuse(ier, code);
    *ditto = e;
    return host::succeed(ier);
}

// A drafting ditto of a detail: the detail, mirrored (code 1 in its X axis, 2 in its Y axis, 0 not),
// turned by the angle (degrees) and scaled about its origin, with the origin at the point. A scale
// that is not above 0, a code other than 0 to 2, a value that is not finite or a point beyond the
// model dimension is refused.
int gcddi1(const int* n, const int* detail, const double* scale, const int* mirror, const double* angle,
           const double* point, int* ditto, int* ier) {
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    if (!detail_arg(*m, *detail, 2, ier)) return host::kFailed;
    if (!(*scale > 0.0) || *mirror < 0 || *mirror > 2 || !finite_all({*scale, *angle, point[0], point[1]}))
        return refuse(ier, err::kBadValue, {}, {*detail});
    if (std::fabs(point[0]) > m->gr(ges::kDimension) || std::fabs(point[1]) > m->gr(ges::kDimension))
        return refuse(ier, err::kOutsideDimension);
    const auto db = block(record(*m, *detail));
    const double ox = db.size() >= kDrawDetailWords ? get_real(db[kOriginWord]) : 0.0;
    const double oy = db.size() >= kDrawDetailWords ? get_real(db[kOriginWord + 1]) : 0.0;
    const double a = *angle * (std::numbers::pi / 180.0), c = std::cos(a), s = std::sin(a);
    const double fx = *mirror == 2 ? -1.0 : 1.0, fy = *mirror == 1 ? -1.0 : 1.0;
    // (x, y) -> (t0 x + t2 y + t4, t1 x + t3 y + t5)
    const double t[6] = {*scale * c * fx,
                         *scale * s * fx,
                         -*scale * s * fy,
                         *scale * c * fy,
                         point[0] - (*scale * c * fx * ox - *scale * s * fy * oy),
                         point[1] - (*scale * s * fx * ox + *scale * c * fy * oy)};
    std::array<Word, kDrawDittoWords> b{};
    set32(b[0], 0, *detail);
    set_real(b[1], *mirror != 0 ? -1.0 : 1.0);
    set_real(b[2], *scale);
    for (std::size_t k = 0; k < 6; ++k) set_real(b[3 + k], t[k]);
    int e = 0;
    if (const int code = add_element(*m, kind::kDrawDitto, 1, b, &e)) return refuse(ier, code);
    *ditto = e;
    return host::succeed(ier);
}

}  // extern "C"
