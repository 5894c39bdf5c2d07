// Convex clipping solids kept as polyhedral solids, and the point test against their faces.
#include "host/extract/clipping_solids.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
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

// Makes convex clipping solids and wires as model elements, tests points against the solids and
// cuts wires by them. A solid is stored as a polyhedral block and read back as faces with a point
// and an outward normal, so gsoios and giwslp both work from signed distances, positive being
// outside. rtprsol and rtbksol make the solids that set_view_clipping has put down for a view in a
// static map. gcwslo sizes a wire's block once, giwslp rewrites it in place, and gcwpha copies its
// points into a halo that halo_of reads back.
struct ClipFace {
    std::array<double, 3> on, normal;
};

// Returns the new element, or 0 with ier set; callers take 0 as the sign of failure.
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
    // The first word holds the vertex and face counts as half-words. The cast to unsigned keeps a
    // count above 32767 from turning negative and then into a huge size.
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
            // Half-words are packed four to a word, so slot 5 is the second half-word of the
            // second word after the face's header.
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
                // One vertex is enough to fix the face's plane, so only the first number read is
                // kept. Vertex numbers start at 1, which leaves 0 free to mean none yet.
                if (first == 0) first = std::size_t(vertex);
            }
        }
        if (first == 0) return false;
        face.on = v[first - 1];
        faces->push_back(face);
        // Rounds up to whole words, where the next face starts: one contour of 4 vertices takes 5
        // half-words, so (5 + 3) / 4 = 2 words.
        at += (slot + 3) / 4;
    }
    // A block without faces is refused, since with nothing to test against every point would count
    // as inside.
    return !faces->empty();
}

}  // namespace

namespace host::extract {

int make_box_solid(int model, const std::array<double, 3>& lo, const std::array<double, 3>& hi, int* ier) {
    hm::Solid s;
    // Bits 0, 1 and 2 of k choose the high x, y and z. For example k = 5 is (hi x, lo y, hi z) and
    // becomes vertex number 6, which therefore stands in the high x, low y and high z faces.
    for (int k = 0; k < 8; ++k)
        s.vertices.push_back({(k & 1) ? hi[0] : lo[0], (k & 2) ? hi[1] : lo[1], (k & 4) ? hi[2] : lo[2]});
    // Faces by the axis they are normal to, low side then high side; vertex numbers from 1.
    const int faces[6][4] = {{1, 3, 7, 5}, {2, 6, 8, 4}, {1, 5, 6, 2}, {3, 4, 8, 7}, {1, 2, 4, 3}, {5, 7, 8, 6}};
    const hm::Point3 normals[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
    for (int f = 0; f < 6; ++f)
        s.faces.push_back({normals[f], {{faces[f][0], faces[f][1], faces[f][2], faces[f][3]}}});
    return add_clip_solid(model, s, ier);
}

// A single face with a one-vertex contour is all that read_clip_faces needs for a plane. The solid
// is the side the normal points away from. The normal may have any length above zero, because it
// is scaled when read back.
int make_half_space(int model, const std::array<double, 3>& origin, const std::array<double, 3>& normal, int* ier) {
    hm::Solid s;
    s.vertices.push_back({origin[0], origin[1], origin[2]});
    s.faces.push_back({{normal[0], normal[1], normal[2]}, {{1}}});
    return add_clip_solid(model, s, ier);
}

}  // namespace host::extract

namespace {

// Keyed by view; the first shape of the pair is the cut, the second the keep.
std::map<int, std::pair<host::extract::ClipShape, host::extract::ClipShape>>& view_clipping() {
    static std::map<int, std::pair<host::extract::ClipShape, host::extract::ClipShape>> views;
    return views;
}

// Zero in solid together with success means that there is nothing to clip with; zero with kFailed
// means that the element could not be made, and ier then holds the reason.
int make_clip_shape(int model, const host::extract::ClipShape& c, int* solid, int* ier) {
    *solid = 0;
    if (c.kind == host::extract::ClipShape::kNone) return host::succeed(ier);
    *solid = c.kind == host::extract::ClipShape::kBox ? host::extract::make_box_solid(model, c.a, c.b, ier)
                                                      : host::extract::make_half_space(model, c.a, c.b, ier);
    return *solid ? host::succeed(ier) : host::kFailed;
}

}  // namespace

namespace host::extract {
// A second call for the same view replaces both shapes.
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
    // Each successful call with a shape adds another element to the model; the solid is not
    // remembered for the view.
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
    // Zeroed before the journal is entered, so the points are set even when that fails.
    for (int k = 0; k < 3; ++k) point1[k] = point2[k] = point3[k] = 0;
    if (int e = host::journal::enter("IDSIMON")) return host::fail(ier, e);
    return host::succeed(ier);
}

}  // extern "C"

namespace {

// The faces of a clipping solid element; a failure (kNotASolid for anything else) sets ier.
int clip_solid_faces(const int* model, const int* solid, std::vector<ClipFace>* faces, int* ier) {
    int words = 0, type = 0, form = 0;
    if (girtps(model, solid, &type, &form, ier) || girsiz(model, solid, &words, ier)) return host::kFailed;
    std::vector<hm::Word> block(static_cast<std::size_t>(words > 0 ? words : 0));
    // The order matters: the type and size are checked before the values are fetched, and the
    // block is decoded only once it has been filled.
    if (type != 16 || words <= 0 || girmat(model, solid, &words, block.data(), ier) ||
        !read_clip_faces(block, faces))
        return host::fail(ier, host::post_error(host::extract::kNotASolid, {}, {*solid}));
    for (ClipFace& f : *faces) {
        // Unit normals make face_distance a true length that can be compared with the tolerance.
        // With normal (0, 0, 2) a point 3 above the face would otherwise measure 6.
        const double len = std::sqrt(f.normal[0] * f.normal[0] + f.normal[1] * f.normal[1] + f.normal[2] * f.normal[2]);
        // Written as a negation so that a NaN length is refused along with zero.
        if (!(len > 0)) return host::fail(ier, host::post_error(host::extract::kNotASolid, {}, {*solid}));
        for (double& c : f.normal) c /= len;
    }
    return host::succeed(ier);
}

// Positive on the side the normal points to, which is outside; a length only when the normal has
// been scaled to 1.
double face_distance(const ClipFace& f, const std::array<double, 3>& p) {
    return (p[0] - f.on[0]) * f.normal[0] + (p[1] - f.on[1]) * f.normal[1] + (p[2] - f.on[2]) * f.normal[2];
}

}  // namespace

// Sets code to 0 for outside, 1 for inside and 2 for on the boundary, within the second of the
// girtol values.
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
    const std::array<double, 3> p{hm::get_real(pw[0]), hm::get_real(pw[1]), hm::get_real(pw[2])};
    std::vector<ClipFace> faces;
    if (clip_solid_faces(model, solid, &faces, ier)) return host::kFailed;
    double tol[5] = {};
    girtol(model, &tol[0], &tol[1], &tol[2], &tol[3], &tol[4], ier);
    bool boundary = false;
    for (const ClipFace& f : faces) {
        const double d = face_distance(f, p);
        // The solid is convex, so being beyond one face settles it. Being near a face does not:
        // the point may still lie beyond a later one, so the boundary is only noted until all
        // faces have been seen. With a tolerance of 0.01, distances -0.005 and -3 give code 2, but
        // -0.005 and 4 give 0.
        if (d > tol[1]) return host::succeed(ier);  // outside: code 0
        boundary = boundary || d >= -tol[1];
    }
    *code = boundary ? 2 : 1;
    return host::succeed(ier);
}

// ---- Wires ---------------------------------------------------------------------------------------
namespace {

using WirePoint = std::array<double, 3>;
using WirePiece = std::pair<WirePoint, WirePoint>;

constexpr int kWireForm = 9;

// Words of a wire's values for np points and nc two-point chains.
std::size_t wire_words(std::size_t np, std::size_t nc) { return 1 + 3 * np + 4 + 5 * nc; }

// The wire's block is made once, large enough for the most its clipping can leave: a convex
// solid leaves at most two pieces of each of its segments.
std::size_t wire_capacity(std::size_t segments) { return wire_words(4 * segments, 2 * segments); }

// A wire keeps its point and chain counts in unsigned half-words: more would be stored wrong.
constexpr std::size_t kWireMaxPoints = 65535;

// Writes the chains of points into the wire's values; the rest of the block is cleared.
void write_wire(std::span<hm::Word> b, const std::vector<std::vector<WirePoint>>& chains) {
    // Clearing first matters when a wire is rewritten with fewer points, as no old values remain
    // behind the new ones.
    for (hm::Word& w : b) hm::set_int(w, 0);
    std::size_t np = 0;
    for (const auto& c : chains) np += c.size();
    hm::set16(b[0], 0, static_cast<std::int16_t>(np));
    hm::set16(b[0], 2, static_cast<std::int16_t>(chains.size()));
    // Chain records start after the count word, the points and four further words, hence 3 * np +
    // 5. With 2 points that is word 11.
    std::size_t at = 1, number = 0, record = 3 * np + 5;
    for (const auto& c : chains) {
        hm::set16(b[record], 0, static_cast<std::int16_t>(c.size()));
        for (std::size_t i = 0; i < c.size(); ++i) {
            for (double v : c[i]) hm::set_real(b[at++], v);
            // Slot 0 of a record is the chain's point count, so point numbers begin at slot 1.
            // Numbers run on through all chains: two chains of two points hold 1, 2 and 3, 4.
            const std::size_t slot = i + 1;
            hm::set16(b[record + slot / 4], 2 * (slot % 4), static_cast<std::int16_t>(++number));
        }
        // This step must agree with the one in read_wire. A chain of 2 points takes 5 words; one
        // of 4 points has 5 half-words, spills into a second word and takes 6.
        record += c.size() / 4 + 5;
    }
}

// The segments of a wire's chains; false when its values run past the block.
bool read_wire(std::span<const hm::Word> b, std::vector<WirePiece>* segments) {
    if (b.empty()) return false;
    const std::size_t np = std::uint16_t(hm::get16(b[0], 0)), nc = std::uint16_t(hm::get16(b[0], 2));
    if (b.size() < wire_words(np, 0)) return false;
    // Points count from 1: point 1 is in words 1 to 3, point 2 in words 4 to 6.
    auto point = [&](std::size_t p) {
        return WirePoint{hm::get_real(b[3 * p - 2]), hm::get_real(b[3 * p - 1]), hm::get_real(b[3 * p])};
    };
    std::size_t record = 3 * np + 5;
    for (std::size_t c = 0; c < nc; ++c) {
        if (record >= b.size()) return false;
        const std::size_t k = std::uint16_t(hm::get16(b[record], 0));
        // The last point number of the chain sits in word record + k / 4, so this one check covers
        // all the reads below.
        if (record + k / 4 >= b.size()) return false;
        std::size_t previous = 0;
        for (std::size_t i = 1; i <= k; ++i) {
            const std::size_t p = std::uint16_t(hm::get16(b[record + i / 4], 2 * (i % 4)));
            if (p < 1 || p > np) return false;
            // A chain of k points yields k - 1 segments, and none joins one chain to the next,
            // because previous starts again at 0.
            if (previous != 0) segments->push_back({point(previous), point(p)});
            previous = p;
        }
        record += k / 4 + 5;
    }
    return true;
}

// Gives the first end at t = 0 and the second at t = 1.
WirePoint wire_at(const WirePiece& s, double t) {
    return {s.first[0] + t * (s.second[0] - s.first[0]), s.first[1] + t * (s.second[1] - s.first[1]),
            s.first[2] + t * (s.second[2] - s.first[2])};
}

}  // namespace

extern "C" int gcwslo(const int* model, const int* count, const double* points, const int* /*options*/,
                      int* /*scratch*/, int* wire, int* ier) {
    *wire = 0;
    if (int e = host::journal::enter("GCWSLO", std::to_string(*count))) return host::fail(ier, e);
    hm::Model* m = hm::slot(*model);
    if (!m) return host::fail(ier, host::post_error(hm::err::kBadSlot, {}, {*model}));
    // A wire needs at least one segment, and the upper limit is tested before any point is read.
    if (*count < 2 || static_cast<std::size_t>(*count) > kWireMaxPoints)
        return host::fail(ier, host::post_error(hm::err::kBadValue, {}, {*count}));
    std::vector<WirePoint> chain;
    for (int i = 0; i < *count; ++i) chain.push_back({points[3 * i], points[3 * i + 1], points[3 * i + 2]});
    // Made larger than the first chain needs, because giwslp writes its result into this same
    // block. A wire of 2 points gets 1 + 12 + 4 + 10 = 27 words.
    std::vector<hm::Word> block(wire_capacity(chain.size() - 1));
    write_wire(block, {chain});
    if (int e = hm::add_element(*m, hm::kind::kCurve, kWireForm, block, wire)) return host::fail(ier, e);
    return host::succeed(ier);
}

// Mode 2 keeps the parts of the wire outside the solid, mode 3 the parts inside. Each segment is
// narrowed face by face to the range t0 to t1 that lies inside, and the kept pieces become
// two-point chains. The segments are copies, so the block can be overwritten at the end. Every
// check comes before that write, so a failing call leaves the wire as it was.
extern "C" int giwslp(const int* model, const int* mode, const int* /*count*/, const int* wire, const int* solid,
                      int* ier) {
    if (int e = host::journal::enter("GIWSLP", std::to_string(*mode))) return host::fail(ier, e);
    hm::Model* m = hm::slot(*model);
    if (!m) return host::fail(ier, host::post_error(hm::err::kBadSlot, {}, {*model}));
    if (*mode != 2 && *mode != 3) return host::fail(ier, host::post_error(hm::err::kBadValue, {}, {*mode}));
    if (!hm::is_kind(*m, *wire, hm::kind::kCurve, kWireForm))
        return host::fail(ier, host::post_error(hm::err::kWrongKind, {}, {*wire}));
    hm::Word* rec = hm::record(*m, *wire);
    std::vector<WirePiece> segments;
    if (!read_wire(hm::block(rec), &segments))
        return host::fail(ier, host::post_error(hm::err::kModelBroken, {"a wire's values run past its data"}, {*model}));
    std::vector<ClipFace> faces;
    if (clip_solid_faces(model, solid, &faces, ier)) return host::kFailed;
    double tol[5] = {};
    if (girtol(model, &tol[0], &tol[1], &tol[2], &tol[3], &tol[4], ier)) return host::kFailed;
    std::vector<std::vector<WirePoint>> chains;
    bool inside = true;
    for (const WirePiece& s : segments) {
        // The part of the segment on the inner side of every face, as parameters from 0 to 1.
        double t0 = 0, t1 = 1;
        bool outside = false;
        for (const ClipFace& f : faces) {
            const double d0 = face_distance(f, s.first), d1 = face_distance(f, s.second);
            // Both ends beyond the same face put the whole segment outside, whatever the other
            // faces say.
            if (d0 > tol[1] && d1 > tol[1]) {
                outside = true;
                break;
            }
            // No cut when both ends are on the inner side; equal distances would make the division
            // below one by zero.
            if ((d0 <= 0 && d1 <= 0) || d0 == d1) continue;
            const double t = d0 / (d0 - d1);
            // Coming in through a face raises t0, going out lowers t1. For x from -5 to 15 and a
            // box from 0 to 10, the low face gives 5 / 20 = 0.25 and the high face -15 / -20 =
            // 0.75, so the middle half is inside.
            if (d0 > 0) t0 = std::max(t0, t);
            else t1 = std::min(t1, t);
        }
        const double dx = s.second[0] - s.first[0], dy = s.second[1] - s.first[1], dz = s.second[2] - s.first[2];
        const double len = std::sqrt(dx * dx + dy * dy + dz * dz);
        // The tolerance as a share of the segment: 0.01 on a length of 20 is 0.0005. A segment of
        // no length gets 1, which avoids the division and leads into the next branch.
        const double eps = len > 0 ? tol[1] / len : 1;
        // A part inside that is no longer than the tolerance, such as a touch at a corner, counts
        // as outside.
        if (outside || t1 - t0 <= eps) {
            inside = false;
            if (*mode == 2) chains.push_back({s.first, s.second});
            continue;
        }
        // Cuts within the tolerance of both ends are ignored, and the segment keeps its exact ends
        // instead of computed ones.
        if (t0 <= eps && t1 >= 1 - eps) {
            if (*mode == 3) chains.push_back({s.first, s.second});
            continue;
        }
        inside = false;
        if (*mode == 3) {
            chains.push_back({wire_at(s, t0), wire_at(s, t1)});
            continue;
        }
        // Up to two pieces remain outside, one before the solid and one after it; pieces no longer
        // than the tolerance are dropped.
        if (t0 > eps) chains.push_back({s.first, wire_at(s, t0)});
        if (t1 < 1 - eps) chains.push_back({wire_at(s, t1), s.second});
    }
    // Nothing was cut, so in either mode the caller learns this from kWireInside and the wire is
    // not rewritten. A wire already clipped to nothing has no segments and does not count as
    // inside.
    if (inside && !segments.empty()) return host::fail(ier, host::extract::kWireInside);
    std::size_t np = 0;
    for (const auto& c : chains) np += c.size();
    if (np > kWireMaxPoints) return host::fail(ier, host::post_error(hm::err::kBadValue, {}, {static_cast<int>(np)}));
    // The block does not grow, so repeated clipping can run out of room: the 27 words of a wire
    // made from 2 points hold two pieces, while three need 1 + 18 + 4 + 15 = 38.
    if (wire_words(np, chains.size()) > hm::block(rec).size())
        return host::fail(ier, host::post_error(hm::err::kModelFull, {}, {*model}));
    write_wire(hm::block(rec), chains);
    return host::succeed(ier);
}

namespace {
// Differs from kWireForm under the same kind, so a halo is refused where a wire is expected, and
// the other way round.
constexpr int kHaloForm = 10;
}  // namespace

// Makes a separate element from the wire's points, the half width and the direction; the wire
// itself is only read.
extern "C" int gcwpha(const int* model, const int* wire, const double* /*tolerance*/, const double* half_width,
                      const double* direction, const int* /*mode*/, int* halo, int* ier) {
    *halo = 0;
    if (int e = host::journal::enter("GCWPHA", std::to_string(*wire))) return host::fail(ier, e);
    hm::Model* m = hm::slot(*model);
    if (!m) return host::fail(ier, host::post_error(hm::err::kBadSlot, {}, {*model}));
    if (!hm::is_kind(*m, *wire, hm::kind::kCurve, kWireForm))
        return host::fail(ier, host::post_error(hm::err::kWrongKind, {}, {*wire}));
    std::vector<WirePiece> segments;
    if (!read_wire(hm::block(hm::record(*m, *wire)), &segments) || segments.empty())
        return host::fail(ier, host::post_error(hm::err::kModelBroken, {"a wire's values run past its data"}, {*model}));
    // Needs at least one segment, which the check above ensures. A single chain of 4 points gives
    // 3 segments, and so its 4 points again.
    std::vector<WirePoint> points{segments.front().first};
    for (const WirePiece& s : segments) points.push_back(s.second);
    // Five words come before the points: the count, the half width and the three of the direction.
    // halo_of relies on the same layout.
    std::vector<hm::Word> block(5 + 3 * points.size());
    hm::set16(block[0], 0, static_cast<std::int16_t>(points.size()));
    hm::set_real(block[1], *half_width);
    for (std::size_t k = 0; k < 3; ++k) hm::set_real(block[2 + k], direction[k]);
    std::size_t at = 5;
    for (const WirePoint& p : points)
        for (double v : p) hm::set_real(block[at++], v);
    if (int e = hm::add_element(*m, hm::kind::kCurve, kHaloForm, block, halo)) return host::fail(ier, e);
    return host::succeed(ier);
}

namespace host::extract {

// Anything that is not a halo gives a default Halo without points, not an error.
Halo halo_of(int model, int element) {
    Halo h;
    const hm::Model* m = hm::slot(model);
    if (!m || !hm::is_kind(*m, element, hm::kind::kCurve, kHaloForm)) return h;
    const auto b = hm::block(hm::record(*m, element));
    const std::size_t n = std::uint16_t(hm::get16(b[0], 0));
    // The stored count must fit the block before it is used: 2 points need 5 + 6 = 11 words.
    if (b.size() < 5 + 3 * n) return h;
    h.half_width = hm::get_real(b[1]);
    for (std::size_t k = 0; k < 3; ++k) h.direction[k] = hm::get_real(b[2 + k]);
    for (std::size_t i = 0; i < n; ++i)
        h.points.push_back({hm::get_real(b[5 + 3 * i]), hm::get_real(b[6 + 3 * i]), hm::get_real(b[7 + 3 * i])});
    return h;
}

}  // namespace host::extract
