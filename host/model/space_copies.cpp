// Copies of a space detail as plain elements of the current workspace, and their placement.
#include "host/lists/handle_lists.h"
#include "host/model/skins.h"
#include "host/model/space_copies.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/dialogue/detail_space.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/mmsession/objects.h"
#include "host/model/internal.h"
#include "host/model/space_details.h"

using namespace host::model;

namespace {

constexpr int kCopyDetailForm = 4;
constexpr std::size_t kLineCopyWords = 8;
// A space circle: its plane (three columns of three rows: origin, first and second axis), then
// its centre, radius and angles. An ellipse has two semi-axes and its major axis' angle in place
// of the radius.
constexpr std::size_t kCircleCopyWords = 15, kEllipseCopyWords = 17;
// A plane: its record of three rows, x, y and z, each of the origin and the two axes.
constexpr std::size_t kPlaneCopyWords = 9;

bool inside_model(const Model& m, const std::array<double, 3>& p) {
    const double dim = m.gr(ges::kDimension);
    return std::all_of(p.begin(), p.end(), [dim](double c) { return std::isfinite(c) && std::fabs(c) <= dim; });
}

// The block of a circle or ellipse after a placement that turns, mirrors and scales alike in
// every direction (any other would change its shape): false for any other, for a plane without
// two axes, or for a curve leaving the model. The angles stay: they are measured in its plane,
// which the placement moves with it.
bool moved_circle_block(const Model& m, const double* t, std::vector<Word>& b, std::size_t lengths = 1) {
    using V3 = std::array<double, 3>;
    const auto dot = [](const V3& a, const V3& c) { return a[0] * c[0] + a[1] * c[1] + a[2] * c[2]; };
    const auto column = [t](int j) { return V3{t[3 * j], t[3 * j + 1], t[3 * j + 2]}; };
    const double s = std::sqrt(dot(column(0), column(0)));
    if (!(s > 0.0) || !std::isfinite(s)) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = i; j < 3; ++j)
            if (std::fabs(dot(column(i), column(j)) - (i == j ? s * s : 0.0)) > 1e-9 * s * s) return false;
    const double dim = m.gr(ges::kDimension);
    const auto inside = [dim](const V3& p) {
        return std::all_of(p.begin(), p.end(), [dim](double c) { return std::isfinite(c) && std::fabs(c) <= dim; });
    };
    std::array<V3, 3> cols{};
    for (std::size_t col = 0; col < 3; ++col) {
        const double c[3] = {get_real(b[col]), get_real(b[3 + col]), get_real(b[6 + col])};
        if (col == 0) {
            cols[0] = placed_point(t, c);
            if (!inside(cols[0])) return false;
            continue;
        }
        // Axes stay of unit length: the scale goes to the radius.
        if (!(dot(V3{c[0], c[1], c[2]}, V3{c[0], c[1], c[2]}) > 0.0)) return false;
        for (int k = 0; k < 3; ++k) cols[col][std::size_t(k)] = (t[k] * c[0] + t[3 + k] * c[1] + t[6 + k] * c[2]) / s;
    }
    const double c[3] = {get_real(b[9]), get_real(b[10]), get_real(b[11])};
    const V3 centre = placed_point(t, c);
    if (!inside(centre)) return false;
    std::array<double, 2> sizes{};
    for (std::size_t k = 0; k < lengths; ++k) {
        sizes[k] = get_real(b[12 + k]) * s;
        if (!std::isfinite(sizes[k])) return false;
    }
    for (std::size_t row = 0; row < 3; ++row)
        for (std::size_t col = 0; col < 3; ++col) set_real(b[3 * row + col], cols[col][row]);
    for (std::size_t k = 0; k < 3; ++k) set_real(b[9 + k], centre[k]);
    for (std::size_t k = 0; k < lengths; ++k) set_real(b[12 + k], sizes[k]);
    return true;
}

// The block of a polynomial curve after a placement: each piece's constant term is a point, its
// further terms directions; false for a damaged block, a placement that is not finite or a piece
// whose ends would leave the model. The pieces' volume words are kept as they are.
bool moved_curve_block(const Model& m, const double* t, std::vector<Word>& b) {
    if (b.size() < 4) return false;
    const int pieces = get16(b[3], 0);
    std::size_t at = 4;
    for (int j = 0; j < pieces; ++j) {
        if (at >= b.size()) return false;
        const int length = get16(b[at], 0), order = get16(b[at], 2);
        const auto n = static_cast<std::size_t>(order);
        if (order < 1 || length != 3 * order + 4 || at + static_cast<std::size_t>(length) > b.size()) return false;
        std::array<double, 3> end{0, 0, 0};
        for (std::size_t k = 0; k < n; ++k) {
            const double c[3] = {get_real(b[at + 1 + k]), get_real(b[at + 1 + n + k]), get_real(b[at + 1 + 2 * n + k])};
            std::array<double, 3> q{};
            if (k == 0) {
                q = placed_point(t, c);
                if (!inside_model(m, q)) return false;
            } else {
                for (int r = 0; r < 3; ++r) q[std::size_t(r)] = t[r] * c[0] + t[3 + r] * c[1] + t[6 + r] * c[2];
            }
            for (std::size_t r = 0; r < 3; ++r) {
                set_real(b[at + 1 + r * n + k], q[r]);
                end[r] += q[r];
            }
        }
        if (!inside_model(m, end)) return false;
        at += static_cast<std::size_t>(length);
    }
    return pieces > 0;
}

// The block of a plane after a placement: its origin placed, its axes turned and scaled back by
// the placement's scale, so that axes of one length keep it under a placement that scales alike;
// false for axes that would no longer span a plane or an origin leaving the model.
bool moved_plane_block(const Model& m, const double* t, std::vector<Word>& b) {
    using V3 = std::array<double, 3>;
    const double det = t[0] * (t[4] * t[8] - t[5] * t[7]) - t[3] * (t[1] * t[8] - t[2] * t[7]) +
                       t[6] * (t[1] * t[5] - t[2] * t[4]);
    const double s = std::cbrt(std::fabs(det));
    if (!(s > 0.0) || !std::isfinite(s)) return false;
    PlaneAxes p;
    if (!plane_axes_of(b, p)) return false;
    const double o[3] = {p.origin[0], p.origin[1], p.origin[2]};
    const V3 origin = placed_point(t, o);
    if (!inside_model(m, origin)) return false;
    std::array<V3, 2> axes{};
    for (std::size_t a = 0; a < 2; ++a) {
        const auto& d = a == 0 ? p.u : p.v;
        for (int r = 0; r < 3; ++r) axes[a][std::size_t(r)] = (t[r] * d[0] + t[3 + r] * d[1] + t[6 + r] * d[2]) / s;
    }
    const V3 n{axes[0][1] * axes[1][2] - axes[0][2] * axes[1][1], axes[0][2] * axes[1][0] - axes[0][0] * axes[1][2],
               axes[0][0] * axes[1][1] - axes[0][1] * axes[1][0]};
    if (!(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) > 0.0)) return false;
    PlaneAxes moved;
    for (std::size_t k = 0; k < 3; ++k) moved.origin[k] = origin[k], moved.u[k] = axes[0][k], moved.v[k] = axes[1][k];
    store_plane_axes(b, moved);
    return true;
}

// The block of a space ditto after a placement (its own placement, then the placement); false
// when the result is singular, not finite or beyond the model.
bool moved_ditto_block(const Model& m, const double* t, std::vector<Word>& b) {
    const auto p = ditto_matrix(b);
    double out[12];
    fmat4(p.data(), t, out);
    for (double v : out)
        if (!std::isfinite(v)) return false;
    const double det = out[0] * (out[4] * out[8] - out[5] * out[7]) - out[3] * (out[1] * out[8] - out[2] * out[7]) +
                       out[6] * (out[1] * out[5] - out[2] * out[4]);
    if (!(std::fabs(det) > 0.0)) return false;
    for (int k = 9; k < 12; ++k)
        if (std::fabs(out[k]) > m.gr(ges::kDimension)) return false;
    for (std::size_t k = 0; k < 12; ++k) set_real(b[1 + k], out[k]);
    return true;
}

// The elements that a space detail holds, in element order.
std::vector<int> copy_sources(const Model& m, int detail) {
    std::vector<int> out;
    for (int e = next_element(m, 0, 0); e; e = next_element(m, e, 0))
        if (e != detail && header(record(m, e)).workspace == detail) out.push_back(e);
    return out;
}

// A table of element numbers ended by a 0, from base at the offset: 0, or 1 with nothing kept.
int copy_table_of(const std::vector<int>& elems, const int* base, int* offset, int* handle, int* ier) {
    *handle = 0;
    const int kind_int = 2, words = int(elems.size()) + 1;
    if (altes(base, &kind_int, &words, offset, handle, ier)) {
        *handle = 0;
        return host::kFailed;
    }
    int* t = const_cast<int*>(base) + *offset - 1;
    std::copy(elems.begin(), elems.end(), t);
    t[elems.size()] = 0;
    return host::kOk;
}

// The copy table's elements, read up to its ending 0.
std::vector<int> copy_table_entries(const int* table) {
    std::vector<int> out;
    for (const int* p = table; *p; ++p) out.push_back(*p);
    return out;
}

// Copies of the detail's elements made in the current workspace with their attributes, on the
// layer of the mode (255: each on its own), moved by the placement unless it is null: 0, or the
// host error with nothing made.
int make_detail_copies(Model& m, int detail, int mode, const double* placement, std::vector<int>& copies) {
    std::vector<std::pair<Header, std::vector<Word>>> made;
    for (int e : copy_sources(m, detail)) {
        const Word* r = record(m, e);
        const Header h = header(r);
        if (!copy_movable(h, block_length(r))) return err::kWrongKind;
        if (h.type == kind::kSpaceDitto && holds_itself(m, get32(block(r)[0], 0), int(m.g(ges::kWorkspace))))
            return err::kDetailInItself;
        std::vector<Word> b(block(r).begin(), block(r).end());
        if (placement && !moved_copy_block(m, h, placement, b)) return err::kOutsideDimension;
        made.emplace_back(h, std::move(b));
    }
    const Snapshot before(m);
    const std::size_t first = copies.size();
    for (const auto& [h, b] : made) {
        int elem = 0;
        if (const int code = add_element(m, h.type, h.form, b, &elem)) {
            before.restore(m);
            copies.resize(first);
            return code;
        }
        Word* c = record(m, elem);
        Header attributes = header(c);  // the workspace and set it was made in
        attributes.colour = h.colour;
        attributes.line_type = h.line_type;
        attributes.thickness = h.thickness;
        attributes.state = h.state & ~kTemporary;
        attributes.layer = mode == 255 ? h.layer : mode;
        set_attributes(c, attributes);
        copies.push_back(elem);
    }
    return 0;
}

}  // namespace

namespace host::model {

bool copy_movable(const Header& h, std::size_t words) {
    return (h.type == kind::kPoint && words >= 3) || (h.type == kind::kLine && words >= kLineCopyWords) ||
           (h.type == kind::kCircle && words >= kCircleCopyWords) ||
           (h.type == kind::kEllipse && words >= kEllipseCopyWords) || (h.type == kind::kCurve && words >= 4) ||
           (h.type == kind::kPlane && h.form != kind::kBplaneForm && words >= kPlaneCopyWords) ||
           (h.type == kind::kSpaceDitto && words >= kSpaceDittoWords);
}

std::array<double, 3> placed_point(const double* t, const double* p) noexcept {
    return {t[0] * p[0] + t[3] * p[1] + t[6] * p[2] + t[9], t[1] * p[0] + t[4] * p[1] + t[7] * p[2] + t[10],
            t[2] * p[0] + t[5] * p[1] + t[8] * p[2] + t[11]};
}

// The block of a point or a line after a placement; false when it would be singular or leave the model.
bool moved_copy_block(const Model& m, const Header& h, const double* t, std::vector<Word>& b) {
    if (h.type == kind::kCircle) return moved_circle_block(m, t, b);
    if (h.type == kind::kEllipse) return moved_circle_block(m, t, b, 2);
    if (h.type == kind::kCurve) return moved_curve_block(m, t, b);
    if (h.type == kind::kPlane) return moved_plane_block(m, t, b);
    if (h.type == kind::kSpaceDitto) return moved_ditto_block(m, t, b);
    const double dim = m.gr(ges::kDimension);
    auto inside = [dim](const std::array<double, 3>& p) {
        return std::all_of(p.begin(), p.end(), [dim](double c) { return std::isfinite(c) && std::fabs(c) <= dim; });
    };
    if (h.type == kind::kPoint) {
        const double p[3] = {get_real(b[0]), get_real(b[1]), get_real(b[2])};
        const auto q = placed_point(t, p);
        if (!inside(q)) return false;
        for (int k = 0; k < 3; ++k) set_real(b[k], q[k]);
        return true;
    }
    const double inf = m.gr(ges::kTolerances + 2);
    const double d[3] = {get_real(b[2]), get_real(b[3]), get_real(b[4])};
    const double p[3] = {get_real(b[5]), get_real(b[6]), get_real(b[7])};
    const double ad[3] = {t[0] * d[0] + t[3] * d[1] + t[6] * d[2], t[1] * d[0] + t[4] * d[1] + t[7] * d[2],
                          t[2] * d[0] + t[5] * d[1] + t[8] * d[2]};
    const double len = std::sqrt(ad[0] * ad[0] + ad[1] * ad[1] + ad[2] * ad[2]);
    if (!(len > 0.0) || !std::isfinite(len)) return false;
    const auto q = placed_point(t, p);
    if (!inside(q)) return false;
    double u[2] = {get_real(b[0]), get_real(b[1])};
    for (double& v : u) {
        if (std::fabs(v) >= inf) continue;  // an end that runs on stays so
        v *= len;
        if (!inside({q[0] + v * ad[0] / len, q[1] + v * ad[1] / len, q[2] + v * ad[2] / len})) return false;
    }
    set_real(b[0], u[0]);
    set_real(b[1], u[1]);
    for (int k = 0; k < 3; ++k) {
        set_real(b[2 + k], ad[k] / len);
        set_real(b[5 + k], q[k]);
    }
    return true;
}


}  // namespace host::model

extern "C" {

int pipvdt(const int* detail, int* answer, int* ier) {
    if (const int e = host::journal::enter("PIPVDT", std::to_string(*detail))) return host::fail(ier, e);
    Model* m = current_model(ier);
    if (!m || !kind_arg(*m, *detail, kind::kWorkspace, kCopyDetailForm, ier)) return host::kFailed;
    *answer = 2;
    for (int e : copy_sources(*m, *detail)) {
        const Word* r = record(*m, e);
        if (!copy_movable(header(r), block_length(r))) *answer = 1;
    }
    return host::succeed(ier);
}

int d3tcr1(const int* detail, const int* mode, const int* base, int* offset, int* handle, int* count,
           int* workspace, const int* base2, int* offset2, int* handle2, int* list, int* ier) {
    *handle = *handle2 = *list = *count = 0;
    if (const int e = host::journal::enter("D3TCR1", std::to_string(*detail))) return host::fail(ier, e);
    Model* m = current_model(ier);
    if (!m || !kind_arg(*m, *detail, kind::kWorkspace, kCopyDetailForm, ier)) return host::kFailed;
    if (*mode < 0 || *mode > 255) return refuse(ier, err::kBadValue, {}, {*mode});
    const std::vector<int> sources = copy_sources(*m, *detail);
    const Snapshot before(*m);
    std::vector<int> copies;
    if (const int code = make_detail_copies(*m, *detail, *mode, nullptr, copies)) return refuse(ier, code);
    auto undo = [&] {
        int ignored = 0;
        if (*handle) detes(handle, &ignored);
        if (*handle2) detes(handle2, &ignored);
        *handle = *handle2 = 0;
        before.restore(*m);
        return host::kFailed;
    };
    if (copy_table_of(copies, base, offset, handle, ier) || copy_table_of(sources, base2, offset2, handle2, ier) ||
        element_list(copies, list, ier))
        return undo();
    *count = int(copies.size());
    *workspace = int(m->g(ges::kWorkspace));
    return host::succeed(ier);
}

int d3tcrc(const int* detail, const int* mode, const int* base, int* offset, int* handle, int* ier) {
    *handle = 0;
    if (const int e = host::journal::enter("D3TCRC", std::to_string(*detail))) return host::fail(ier, e);
    Model* m = current_model(ier);
    if (!m || !kind_arg(*m, *detail, kind::kWorkspace, kCopyDetailForm, ier)) return host::kFailed;
    if (*mode < 0 || *mode > 255) return refuse(ier, err::kBadValue, {}, {*mode});
    const Snapshot before(*m);
    std::vector<int> copies;
    if (const int code = make_detail_copies(*m, *detail, *mode, nullptr, copies)) return refuse(ier, code);
    if (copy_table_of(copies, base, offset, handle, ier)) {
        before.restore(*m);
        return host::kFailed;
    }
    return host::succeed(ier);
}

int uwldex0(const int* copies, const int* sources, const int* count1, const int* count2, int* word1, int* word2,
            int* ier) {
    if (const int e = host::journal::enter("UWLDEX0", std::to_string(*count1))) return host::fail(ier, e);
    if (*count1 != *count2 || *count1 < 0) return refuse(ier, err::kBadValue, {}, {*count1, *count2});
    if (int(copy_table_entries(copies).size()) != *count1 || int(copy_table_entries(sources).size()) != *count2)
        return refuse(ier, err::kBadValue, {}, {*count1});
    *word1 = *word2 = *count1;
    return host::succeed(ier);
}

int uwldex1(const int* word1, const int* word2, int* ier) {
    if (const int e = host::journal::enter("UWLDEX1", std::to_string(*word1))) return host::fail(ier, e);
    if (*word1 != *word2) return refuse(ier, err::kBadValue, {}, {*word1, *word2});
    return host::succeed(ier);
}

int d3timp(const int* detail, const double* origin, const double* scale, double* transformation, int* ier) {
    if (const int e = host::journal::enter("D3TIMP", std::to_string(*detail))) return host::fail(ier, e);
    if (!(*scale > 0.0) || !std::isfinite(*scale) || !std::isfinite(origin[0]) || !std::isfinite(origin[1]) ||
        !std::isfinite(origin[2]))
        return refuse(ier, err::kBadValue, {}, {*detail});
    const double s = *scale;
    const double t[12] = {s, 0, 0, 0, s, 0, 0, 0, s, origin[0], origin[1], origin[2]};
    std::copy(t, t + 12, transformation);
    return host::succeed(ier);
}

int pufpro(const double*, const int* kind, const int*, const int*, int* ier) {
    if (const int e = host::journal::enter("PUFPRO", std::to_string(*kind))) return host::fail(ier, e);
    return host::succeed(ier);
}

int d3trco(const int* table, const int* workspace, const double* transformation, int* ier) {
    if (const int e = host::journal::enter("D3TRCO", std::to_string(*workspace))) return host::fail(ier, e);
    Model* m = current_model(ier);
    if (!m) return host::kFailed;
    for (int k = 0; k < 12; ++k)
        if (!std::isfinite(transformation[k])) return refuse(ier, err::kBadValue);
    // Every block is moved apart first: a copy that would leave the model moves none.
    const std::vector<int> copies = copy_table_entries(table);
    std::vector<std::vector<Word>> moved;
    for (int e : copies) {
        const Word* r = element_arg(*m, e, ier);
        if (!r) return host::kFailed;
        if (!copy_movable(header(r), block_length(r))) return refuse(ier, err::kWrongKind, {}, {e, header(r).type});
        std::vector<Word> b(block(r).begin(), block(r).end());
        if (!moved_copy_block(*m, header(r), transformation, b)) return refuse(ier, err::kOutsideDimension, {}, {e});
        moved.push_back(std::move(b));
    }
    for (std::size_t i = 0; i < copies.size(); ++i) {
        auto b = block(record(*m, copies[i]));
        std::copy(moved[i].begin(), moved[i].end(), b.begin());
    }
    return host::succeed(ier);
}

int d3tvco(const int* show, const int* kind, const int*, const int* workspace) {
    host::journal::enter("D3TVCO", std::to_string(*show) + " " + std::to_string(*kind) + " " +
                                       std::to_string(*workspace));
    return 0;
}

int kictr(double*) { return host::journal::enter("KICTR"), 0; }

int traels(const int* matrix_kind, const double* matrix, const int* count, const double* placement, double* result,
           int* ier) {
    if (const int e = host::journal::enter("TRAELS")) return host::fail(ier, e);
    if (*matrix_kind != 8 || *count != 12) return refuse(ier, err::kBadValue, {}, {*matrix_kind, *count});
    std::array<double, 12> r{};
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) {
            const double* c = placement + 3 * col;
            r[std::size_t(3 * col + row)] = matrix[row] * c[0] + matrix[3 + row] * c[1] + matrix[6 + row] * c[2];
        }
    const auto t = placed_point(matrix, placement + 9);
    std::copy(t.begin(), t.end(), r.begin() + 9);
    for (double v : r)
        if (!std::isfinite(v)) return refuse(ier, err::kBadValue);
    std::copy(r.begin(), r.end(), result);
    return host::succeed(ier);
}

int d3ttrc(double* transformation, int* ier) {
    if (const int e = host::journal::enter("D3TTRC")) return host::fail(ier, e);
    for (std::size_t k = 0; k < 12; ++k)
        transformation[k] = host::detail_space::travai_real(host::detail_space::tw::kCopyTransformation + 8 * k);
    return host::succeed(ier);
}

}  // extern "C"

namespace host::model {

int explode_space_dittos(Model& m, int detail, int mode, const std::vector<int>& dittos, int* made, int* ier) {
    std::vector<int> copies;
    const Snapshot before(m);
    for (int d : dittos) {
        const Word* r = kind_arg(m, d, kind::kSpaceDitto, 0, ier);
        if (!r) {
            before.restore(m);
            return host::kFailed;
        }
        if (get32(block(r)[0], 0) != detail) {
            before.restore(m);
            return refuse(ier, err::kBadValue, {}, {d, detail});
        }
        const auto t = ditto_matrix(block(r));
        if (const int code = make_detail_copies(m, detail, mode, t.data(), copies)) {
            before.restore(m);
            return refuse(ier, code, {}, {d});
        }
    }
    if (element_list(copies, made, ier)) {
        before.restore(m);
        return host::kFailed;
    }
    // Nothing can fail past here: the dittos go once their geometry stands.
    for (int d : dittos) erase_element(m, d);
    return host::succeed(ier);
}

}  // namespace host::model

extern "C" {

int d3tdi1(const int* detail, const int* mode, const int* ditto, const int*, int* made, int* ier) {
    *made = 0;
    if (const int e = host::journal::enter("D3TDI1", std::to_string(*ditto))) return host::fail(ier, e);
    Model* m = current_model(ier);
    if (!m || !kind_arg(*m, *detail, kind::kWorkspace, kCopyDetailForm, ier)) return host::kFailed;
    if (*mode < 0 || *mode > 255) return refuse(ier, err::kBadValue, {}, {*mode});
    return explode_space_dittos(*m, *detail, *mode, {*ditto}, made, ier);
}

int d3tdic(const int* detail, const int* mode, const int* dittos, const int*, int* made, int* answer, int* ier) {
    *made = 0;
    *answer = 1;
    if (const int e = host::journal::enter("D3TDIC", std::to_string(*detail))) return host::fail(ier, e);
    Model* m = current_model(ier);
    if (!m || !kind_arg(*m, *detail, kind::kWorkspace, kCopyDetailForm, ier)) return host::kFailed;
    if (*mode < 0 || *mode > 255) return refuse(ier, err::kBadValue, {}, {*mode});
    int size = 0, count = 0;
    if (gusinf(dittos, &size, &count, ier)) return host::kFailed;
    std::vector<int> list;
    for (int i = 1; i <= count; ++i) {
        int d = 0;
        if (host::read_handle(*dittos, i, &d, ier)) return host::kFailed;
        const Word* r = record(*m, d);
        if (!r || header(r).type != kind::kSpaceDitto || get32(block(r)[0], 0) != *detail) {
            *answer = 2;
            return refuse(ier, err::kNoSuchElement, {}, {d});
        }
        list.push_back(d);
    }
    if (explode_space_dittos(*m, *detail, *mode, list, made, ier)) return host::kFailed;
    *answer = 0;
    return host::kOk;
}

int ditrec(const int* detail, const int* kind_code, const int* scope, const int* list, int* ier) {
    if (const int e = host::journal::enter("DITREC", std::to_string(*detail))) return host::fail(ier, e);
    Model* m = current_model(ier);
    if (!m) return host::kFailed;
    if (*kind_code != 2) return refuse(ier, err::kBadValue, {}, {*kind_code});
    const int current = int(m->g(ges::kWorkspace));
    for (int e = next_element(*m, 0, kind::kSpaceDitto); e; e = next_element(*m, e, kind::kSpaceDitto)) {
        const Word* r = record(*m, e);
        if (get32(block(r)[0], 0) != *detail || (*scope == 1 && header(r).workspace != current)) continue;
        int at = 0;
        if (host::push_handle(*list, e, ier, &at)) return host::kFailed;
    }
    return host::succeed(ier);
}

int gmawmb(const int* mode, const int* detail, const char* command, int* answer, int* ier, std::size_t command_len) {
    *answer = 0;
    if (const int e = host::journal::enter("GMAWMB", std::to_string(*mode) + " " + std::to_string(*detail) + " " +
                                                         std::string(command, command_len)))
        return host::fail(ier, e);
    // Mode 1 asks of a detail's record (the element giurec gives).
    if (*mode != 1) return refuse(ier, err::kBadValue, {}, {*mode});
    Model* m = current_model(ier);
    if (!m || !kind_arg(*m, *detail, kind::kWorkspace, kCopyDetailForm, ier)) return host::kFailed;
    *answer = detail_command_allowed(*m, *detail, {command, command_len}) ? 1 : 0;
    return host::succeed(ier);
}

int inipil(const int* size, int* stack, int* ier) {
    *stack = 0;
    if (const int e = host::journal::enter("INIPIL")) return host::fail(ier, e);
    return gusini(size, stack, ier);
}

}  // extern "C"
