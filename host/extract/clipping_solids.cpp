// Convex clipping solids kept as polyhedral solids, and the point test against their faces.
#include "host/extract/clipping_solids.h"

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/model/blocks.h"
#include "host/model/model.h"
#include "host/model/routines.h"

namespace {

namespace hm = host::model;

struct ClipFace {
    std::array<double, 3> on, normal;
};

int add_clip_solid(int model, const hm::Solid& s, int* ier) {
    hm::Model* m = hm::slot(model);
    if (!m) return host::fail(ier, host::post_error(hm::err::kBadSlot, {}, {model})), 0;
    int elem = 0;
    if (int e = hm::add_element(*m, 16, 1, hm::solid_block(s), &elem)) return host::fail(ier, e), 0;
    host::succeed(ier);
    return elem;
}

// The faces of a polyhedral solid block, each with a vertex on it; false when the block is not
// one. Every count is checked against the words the block holds.
bool read_clip_faces(std::span<const hm::Word> b, std::vector<ClipFace>* faces) {
    if (b.empty()) return false;
    const std::size_t nv = std::uint16_t(hm::get16(b[0], 0)), nf = std::uint16_t(hm::get16(b[0], 2));
    std::size_t at = 1;
    if (b.size() < at + 3 * nv) return false;
    std::vector<std::array<double, 3>> v(nv);
    for (std::size_t i = 0; i < nv; ++i, at += 3)
        v[i] = {hm::get_real(b[at]), hm::get_real(b[at + 1]), hm::get_real(b[at + 2])};
    for (std::size_t f = 0; f < nf; ++f) {
        if (b.size() < at + 4) return false;
        const std::size_t contours = std::uint16_t(hm::get16(b[at], 0));
        ClipFace face{{}, {hm::get_real(b[at + 1]), hm::get_real(b[at + 2]), hm::get_real(b[at + 3])}};
        at += 4;
        std::size_t slot = 0, first = 0;
        auto next_short = [&](int* out) {
            if (at + slot / 4 >= b.size()) return false;
            *out = hm::get16(b[at + slot / 4], 2 * (slot % 4));
            ++slot;
            return true;
        };
        for (std::size_t c = 0; c < contours; ++c) {
            int n = 0;
            if (!next_short(&n) || n < 0) return false;
            for (int k = 0; k < n; ++k) {
                int vertex = 0;
                if (!next_short(&vertex) || vertex < 1 || std::size_t(vertex) > nv) return false;
                if (first == 0) first = std::size_t(vertex);
            }
        }
        if (first == 0) return false;
        face.on = v[first - 1];
        faces->push_back(face);
        at += (slot + 3) / 4;
    }
    return !faces->empty();
}

}  // namespace

namespace host::extract {

int make_box_solid(int model, const std::array<double, 3>& lo, const std::array<double, 3>& hi, int* ier) {
    hm::Solid s;
    for (int k = 0; k < 8; ++k)
        s.vertices.push_back({(k & 1) ? hi[0] : lo[0], (k & 2) ? hi[1] : lo[1], (k & 4) ? hi[2] : lo[2]});
    // Faces by the axis they are normal to, low side then high side; vertex numbers from 1.
    const int faces[6][4] = {{1, 3, 7, 5}, {2, 6, 8, 4}, {1, 5, 6, 2}, {3, 4, 8, 7}, {1, 2, 4, 3}, {5, 7, 8, 6}};
    const hm::Point3 normals[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
    for (int f = 0; f < 6; ++f)
        s.faces.push_back({normals[f], {{faces[f][0], faces[f][1], faces[f][2], faces[f][3]}}});
    return add_clip_solid(model, s, ier);
}

int make_half_space(int model, const std::array<double, 3>& origin, const std::array<double, 3>& normal, int* ier) {
    hm::Solid s;
    s.vertices.push_back({origin[0], origin[1], origin[2]});
    s.faces.push_back({{normal[0], normal[1], normal[2]}, {{1}}});
    return add_clip_solid(model, s, ier);
}

}  // namespace host::extract

namespace {

std::map<int, std::pair<host::extract::ClipShape, host::extract::ClipShape>>& view_clipping() {
    static std::map<int, std::pair<host::extract::ClipShape, host::extract::ClipShape>> views;
    return views;
}

int make_clip_shape(int model, const host::extract::ClipShape& c, int* solid, int* ier) {
    *solid = 0;
    if (c.kind == host::extract::ClipShape::kNone) return host::succeed(ier);
    *solid = c.kind == host::extract::ClipShape::kBox ? host::extract::make_box_solid(model, c.a, c.b, ier)
                                                      : host::extract::make_half_space(model, c.a, c.b, ier);
    return *solid ? host::succeed(ier) : host::kFailed;
}

}  // namespace

namespace host::extract {
void set_view_clipping(int view, ClipShape cut, ClipShape keep) { view_clipping()[view] = {cut, keep}; }
void reset_view_clipping() { view_clipping().clear(); }
}  // namespace host::extract

extern "C" {

int rtprsol(const int* model, const int* view, const double* /*point1*/, const double* /*point2*/, int* /*elements*/,
            int* cutsolid, int* ier) {
    *cutsolid = 0;
    if (int e = host::journal::enter("RTPRSOL", std::to_string(*view))) return host::fail(ier, e);
    const auto it = view_clipping().find(*view);
    if (it == view_clipping().end()) return host::succeed(ier);
    return make_clip_shape(*model, it->second.first, cutsolid, ier);
}

int rtbksol(const int* model, const int* view, int* /*elements*/, int* keepsolid, int* ier) {
    *keepsolid = 0;
    if (int e = host::journal::enter("RTBKSOL", std::to_string(*view))) return host::fail(ier, e);
    const auto it = view_clipping().find(*view);
    if (it == view_clipping().end()) return host::succeed(ier);
    return make_clip_shape(*model, it->second.second, keepsolid, ier);
}

int idsimon(const int* /*model*/, const int* /*objects*/, double* point1, double* point2, double* point3, int* ier) {
    for (int k = 0; k < 3; ++k) point1[k] = point2[k] = point3[k] = 0;
    if (int e = host::journal::enter("IDSIMON")) return host::fail(ier, e);
    return host::succeed(ier);
}

}  // extern "C"

extern "C" int gsoios(const int* model, const int* point, const int* solid, int* code, int* ier) {
    *code = 0;
    if (int e = host::journal::enter("GSOIOS", std::to_string(*solid))) return host::fail(ier, e);
    int words = 0, type = 0, form = 0;
    if (girtps(model, point, &type, &form, ier) || girsiz(model, point, &words, ier)) return host::kFailed;
    if (type != hm::kind::kPoint || words < 3)
        return host::fail(ier, host::post_error(host::extract::kNotASolid, {}, {*point}));
    hm::Word pw[3];
    const int three = 3;
    if (girmat(model, point, &three, pw, ier)) return host::kFailed;
    const double p[3] = {hm::get_real(pw[0]), hm::get_real(pw[1]), hm::get_real(pw[2])};
    if (girtps(model, solid, &type, &form, ier) || girsiz(model, solid, &words, ier)) return host::kFailed;
    std::vector<hm::Word> block(static_cast<std::size_t>(words));
    std::vector<ClipFace> faces;
    if (type != 16 || words <= 0 || girmat(model, solid, &words, block.data(), ier) ||
        !read_clip_faces(block, &faces))
        return host::fail(ier, host::post_error(host::extract::kNotASolid, {}, {*solid}));
    double tol[5] = {};
    girtol(model, &tol[0], &tol[1], &tol[2], &tol[3], &tol[4], ier);
    bool boundary = false;
    for (const ClipFace& f : faces) {
        const double len = std::sqrt(f.normal[0] * f.normal[0] + f.normal[1] * f.normal[1] + f.normal[2] * f.normal[2]);
        if (!(len > 0)) return host::fail(ier, host::post_error(host::extract::kNotASolid, {}, {*solid}));
        const double d = ((p[0] - f.on[0]) * f.normal[0] + (p[1] - f.on[1]) * f.normal[1] +
                          (p[2] - f.on[2]) * f.normal[2]) / len;
        if (d > tol[1]) return host::succeed(ier);  // outside: code 0
        boundary = boundary || d >= -tol[1];
    }
    *code = boundary ? 2 : 1;
    return host::succeed(ier);
}
