// Sections of polyhedral solids by planes, and the declared services of the solid modeller.
#include "host/kernel/solid_sections.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/declared.h"
#include "host/lists/lists.h"
#include "host/model/element_erasers.h"
#include "host/model/internal.h"
#include "host/model/routines.h"
#include "host/model/skins.h"

namespace {

namespace hm = host::model;
namespace hk = host::kernel;
using hk::Vec;

// One setting for the whole process: gicbrp writes it and girbrp reads it back. Both only check
// the model number, so it is not kept per model.
int modeller_setting = 0;

struct PolyFace {
    // One closed ring of vertex numbers per contour. The edge from the last vertex back to the
    // first is implied, not stored.
    std::vector<std::vector<int>> contours;  // 0-based vertices
};
struct Polyhedron {
    std::vector<Vec> vertices;
    std::vector<PolyFace> faces;
};

// The polyhedron of a solid block; false when it is damaged. Every read is checked against the
// block's length.
bool read_polyhedron(std::span<const hm::Word> b, Polyhedron& out) {
    if (b.empty()) return false;
    // The first word packs the vertex count at byte 0 and the face count at byte 2. Reading them
    // as unsigned keeps counts above 32767 from turning negative.
    const std::size_t nv = std::uint16_t(hm::get16(b[0], 0)), nf = std::uint16_t(hm::get16(b[0], 2));
    std::size_t at = 1;
    // The vertices are three reals each after the first word, so 8 vertices need 1 + 24 = 25
    // words. Testing this once covers the reads in the loop below.
    if (nv == 0 || b.size() < at + 3 * nv) return false;
    for (std::size_t k = 0; k < nv; ++k, at += 3) {
        const Vec v{hm::get_real(b[at]), hm::get_real(b[at + 1]), hm::get_real(b[at + 2])};
        // No face crosses a plane at a vertex that is not a number: the section would seem missing.
        if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2])) return false;
        out.vertices.push_back(v);
    }
    for (std::size_t f = 0; f < nf; ++f) {
        // A face starts with four words, of which only the contour count is used here. The short
        // area with its contours follows them.
        if (at + 4 > b.size()) return false;
        const std::size_t nc = std::uint16_t(hm::get16(b[at], 0));
        at += 4;
        std::size_t half = 0;  // half-words read in this face's short area
        auto next = [&](int& v) {
            // Four half-words share a word: the sixth one, half = 5, lies in word at + 1 at byte
            // 2. The length is checked at each read because the size of the short area is known
            // only once its counts have been read.
            const std::size_t w = at + half / 4;
            if (w >= b.size()) return false;
            v = std::uint16_t(hm::get16(b[w], 2 * (half % 4)));
            ++half;
            return true;
        };
        PolyFace face;
        for (std::size_t c = 0; c < nc; ++c) {
            int count = 0;
            if (!next(count)) return false;
            std::vector<int> contour;
            for (int i = 0; i < count; ++i) {
                int v = 0;
                // The block numbers vertices from 1. The range test here is what lets cross_face
                // index the vertices without a check of its own.
                if (!next(v) || v < 1 || std::size_t(v) > nv) return false;
                contour.push_back(v - 1);
            }
            face.contours.push_back(std::move(contour));
        }
        // The short area is padded to whole words. One contour of 4 vertices takes 5 half-words,
        // so (5 + 3) / 4 = 2 words are skipped to reach the next face.
        at += (half + 3) / 4;
        out.faces.push_back(std::move(face));
    }
    return true;
}

// The pieces of the plane's line across a face: where the contours' edges cross the plane, taken in
// pairs along the line.
void cross_face(const Polyhedron& p, const PolyFace& f, const Vec& o, const Vec& n, std::vector<std::array<Vec, 2>>& out) {
    std::vector<Vec> points;
    for (const auto& c : f.contours)
        for (std::size_t i = 0; i < c.size(); ++i) {
            const Vec& a = p.vertices[std::size_t(c[i])];
            // The remainder closes the ring, so the last vertex is joined to the first.
            const Vec& b = p.vertices[std::size_t(c[(i + 1) % c.size()])];
            const double da = hk::dot(hk::sub(a, o), n), db = hk::dot(hk::sub(b, o), n);
            // A vertex lying exactly on the plane counts as below it. An edge within the plane
            // thus gives no point, and a closed contour changes side an even number of times,
            // which the pairing below relies on.
            if ((da > 0) == (db > 0)) continue;
            // The two distances lie on different sides, so their difference is not zero and t
            // stays between 0 and 1. With da = 3 and db = -1 the crossing is at t = 0.75 from a.
            const double t = da / (da - db);
            points.push_back(hk::add(a, hk::scale(hk::sub(b, a), t)));
        }
    if (points.size() < 2) return;
    const Vec dir = hk::sub(points.back(), points.front());
    // For a flat face the crossings lie on one line, so their projection on its direction puts
    // them in order along it.
    std::sort(points.begin(), points.end(), [&](const Vec& x, const Vec& y) { return hk::dot(x, dir) < hk::dot(y, dir); });
    // Consecutive pairs are the stretches inside the face. With a hole there can be four
    // crossings: 0-1 and 2-3 are kept and the gap 1-2 is the hole. Pairs of zero length are
    // dropped.
    for (std::size_t i = 0; i + 1 < points.size(); i += 2)
        if (hk::norm(hk::sub(points[i + 1], points[i])) > 0) out.push_back({points[i], points[i + 1]});
}

// The closed loops of a set of segments, as polygons; segments meet where their ends lie within tol.
std::vector<std::vector<Vec>> section_loops(std::vector<std::array<Vec, 2>> segs, double tol) {
    std::vector<std::vector<Vec>> loops;
    std::vector<bool> used(segs.size(), false);
    for (std::size_t s = 0; s < segs.size(); ++s) {
        if (used[s]) continue;
        // A segment belongs to one chain only. Those of a chain that fails to close stay used and
        // are not tried again from another start.
        used[s] = true;
        std::vector<Vec> loop{segs[s][0], segs[s][1]};
        bool closed = false;
        // A round adds at most one segment, so as many rounds as there are segments are enough,
        // and the loop is sure to end.
        for (std::size_t guard = 0; guard < segs.size() && !closed; ++guard) {
            bool grown = false;
            for (std::size_t k = 0; k < segs.size() && !grown; ++k) {
                if (used[k]) continue;
                for (int end = 0; end < 2 && !grown; ++end)
                    if (hk::norm(hk::sub(segs[k][std::size_t(end)], loop.back())) <= tol) {
                        used[k] = true;
                        grown = true;
                        loop.push_back(segs[k][std::size_t(1 - end)]);
                    }
            }
            if (!grown) break;
            if (hk::norm(hk::sub(loop.back(), loop.front())) <= tol) closed = true;
        }
        // A closed chain repeats its first point at the end, so four points are the least for a
        // polygon: a triangle is stored as A B C A. Shorter ones are two segments running back and
        // forth.
        if (closed && loop.size() >= 4) {
            // The repeated first point is removed, because make_section joins the last point to
            // the first itself.
            loop.pop_back();
            loops.push_back(std::move(loop));
        }
    }
    return loops;
}

int make_segment_line(hm::Model& m, const Vec& a, const Vec& b, std::vector<int>& made) {
    int e = 0;
    // The line is added to the caller's list only once it has been made, so a failure adds no
    // number to it.
    if (int code = hm::make_line(m, a.data(), 1, b.data(), 1, &e)) return code;
    made.push_back(e);
    return 0;
}

// The section of a polyhedron by a plane made in m: its faces, each on a plane of its own with
// sides of its own, then its pieces, one line per crossed face of the solid.
int make_section(hm::Model& m, const Polyhedron& p, const hk::PlaneForm& plane, std::vector<int>& listed) {
    const Vec n = plane.normal();
    std::vector<std::array<Vec, 2>> segs;
    for (const PolyFace& f : p.faces) cross_face(p, f, plane.o, n, segs);
    // A plane that misses the solid is no error at this level: the list stays empty and gbssac
    // turns that into its own refusal.
    if (segs.empty()) return 0;
    double size = 0;
    for (const Vec& v : p.vertices) size = std::max(size, hk::norm(v));
    // The tolerance grows with the distance of the farthest vertex from the origin, as rounding
    // errors do. At 500 it is 5e-7, and it does not fall below 1e-9 for small solids.
    const double tol = 1e-9 * std::max(1.0, size);
    // The plane is given as nine reals: its origin, then its two directions u and v.
    const std::array<double, 9> def{plane.o[0], plane.o[1], plane.o[2], plane.u[0], plane.u[1],
                                    plane.u[2], plane.v[0], plane.v[1], plane.v[2]};
    for (const auto& loop : section_loops(segs, tol)) {
        int basis = 0, face = 0;
        // An error return leaves the elements made so far in the model. The caller must restore
        // its snapshot, as gbssac does.
        if (int code = hm::make_plane(m, def, &basis)) return code;
        std::vector<int> sides;
        for (std::size_t i = 0; i < loop.size(); ++i)
            if (int code = make_segment_line(m, loop[i], loop[(i + 1) % loop.size()], sides)) return code;
        if (int code = hm::make_face(m, basis, sides, &face)) return code;
        listed.push_back(face);
    }
    // The lines come from the segments, not from the loops, so pieces that closed no loop are
    // listed too. Faces come first in the list and lines after them.
    for (const auto& s : segs)
        if (int code = make_segment_line(m, s[0], s[1], listed)) return code;
    return 0;
}

// The element made by a declared call: its first element made, or its first integer.
int declared_element(std::string_view routine, const std::string& key, int* out, int* ier) {
    *out = 0;
    hm::Model* m = hm::current_model(ier);
    if (!m) return host::kFailed;
    hk::Played p;
    if (int e = hk::play(routine, key, *m, p)) return host::fail(ier, e);
    hk::give_lists(p, {});
    *out = !p.made.empty() ? p.made.front() : !p.ints.empty() ? p.ints.front() : 0;
    // The element is already in out when the code is tested, so a declared refusal can still come
    // with a number. It is 0 when nothing was made and no integer was declared.
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

}  // namespace

extern "C" {

int girbrp(const int* n, int* value, int* ier) {
    if (int e = host::journal::enter("GIRBRP")) return host::fail(ier, e);
    if (!hm::model_arg(n, ier)) return host::kFailed;
    *value = modeller_setting;
    return host::succeed(ier);
}

int gicbrp(const int* n, const int* value, int* ier) {
    if (int e = host::journal::enter("GICBRP", hk::key_of({*value}))) return host::fail(ier, e);
    // The setting changes only after the model number has been accepted, so a refused call leaves
    // the previous value.
    if (!hm::model_arg(n, ier)) return host::kFailed;
    modeller_setting = *value;
    return host::succeed(ier);
}

int gcwsmp(const int* n, const int* element, int* solid, int* ier) {
    *solid = 0;
    if (!hm::model_arg(n, ier)) return host::kFailed;
    return declared_element("GCWSMP", hk::key_of({*element}), solid, ier);
}

int gbssac(const int* n, const int* solid, const int* plane, int* results, int* ier) {
    *results = 0;
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    const hm::Word* r = hm::record(*m, *solid);
    // Types 16 and 17 whose form is not 3 are cut by calculation. Everything else, including a
    // number without a record, goes to the declared answer.
    const bool polyhedral = r && (hm::header(r).type == 16 || hm::header(r).type == 17) && hm::header(r).form != 3;
    if (!polyhedral) {
        hk::Played p;
        if (int e = hk::play("GBSSAC", hk::key_of({*solid, *plane}), *m, p)) return host::fail(ier, e);
        hk::give_lists(p, {results});
        if (p.code) return host::fail(ier, p.code);
        return host::succeed(ier);
    }
    // The calculated path plays no answer, so it enters the journal itself, with the same routine
    // name and key as the other path would use.
    if (int e = host::journal::enter("GBSSAC", hk::key_of({*solid, *plane}))) return host::fail(ier, e);
    const auto form = hk::plane_form(*m, *plane);
    if (!form) return hm::refuse(ier, hm::err::kWrongKind, {}, {*plane});
    Polyhedron poly;
    // The solid is read and checked in full before the snapshot is taken, so a damaged block is
    // refused with the model still unchanged.
    if (!read_polyhedron(hm::block(r), poly)) return hm::refuse(ier, hm::err::kBadValue, {}, {*solid});
    // From here on elements are added to the model. The failure exits below restore this state, so
    // the caller gets either the whole section or none of it.
    const hm::Snapshot before(*m);
    std::vector<int> listed;
    if (int code = make_section(*m, poly, *form, listed)) {
        before.restore(*m);
        return hm::refuse(ier, code);
    }
    // An empty list without an error means that no face of the solid gave a piece on the plane.
    if (listed.empty()) {
        before.restore(*m);
        return hm::refuse(ier, kNoSection);
    }
    if (hm::element_list(listed, results, ier)) {
        before.restore(*m);
        return host::kFailed;
    }
    return host::succeed(ier);
}

int giwbop(const int* n, const int* kind, const int* mesh, const int* solid, int* ier) {
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    if (!hm::element_arg(*m, *solid, ier)) return host::kFailed;
    hk::Played p;
    if (int e = hk::play("GIWBOP", hk::key_of({*kind, *mesh, *solid}), *m, p)) return host::fail(ier, e);
    hk::give_lists(p, {});
    // The first element made is hung on the solid before the code is tested, so this happens even
    // when the answer carries a refusal. Further elements made are not hung here.
    if (!p.made.empty()) hm::hang_result(*m, *solid, p.made.front());
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

int gbsexp(const int* n, const int* support, const double*, const char* name, int* temporary, int* ier,
           std::size_t name_len) {
    *temporary = 0;
    if (!hm::model_arg(n, ier)) return host::kFailed;
    std::string key = hk::key_of({*support}) + " ";
    // The name comes with a fixed length and no terminator, so it is added by length and its
    // trailing blanks are cut. Support 12 with "BOX" padded to 8 characters gives "12 BOX", and a
    // blank name gives "12".
    key.append(name, name_len);
    while (!key.empty() && key.back() == ' ') key.pop_back();
    return declared_element("GBSEXP", key, temporary, ier);
}

int gbstip(const int* n, const int* temporary, int* mesh, int* ier) {
    *mesh = 0;
    if (!hm::model_arg(n, ier)) return host::kFailed;
    return declared_element("GBSTIP", hk::key_of({*temporary}), mesh, ier);
}

int sohise(const int* result, const void* base, int* descriptor, int* ier) {
    // The descriptor is cleared first, and its third word, the count, is set last. A failed call
    // therefore reports a count of 0.
    descriptor[0] = descriptor[1] = descriptor[2] = 0;
    hm::Model* m = hm::current_model(ier);
    if (!m) return host::kFailed;
    hk::Played p;
    if (int e = hk::play("SOHISE", hk::key_of({*result}), *m, p)) return host::fail(ier, e);
    hk::give_lists(p, {});
    if (p.code) return host::fail(ier, p.code);
    const int count = static_cast<int>(p.ints.size());
    if (count > 0) {
        // The table is reserved relative to the caller's base address, and descriptor[1] is its
        // offset from there. Entries are addressed from 1, hence the + 1 for the first. An empty
        // answer reserves nothing.
        if (giali4(base, &count, &descriptor[0], &descriptor[1], ier)) return host::kFailed;
        std::copy(p.ints.begin(), p.ints.end(), host::table_at<std::int32_t>(base, descriptor[1] + 1, 4));
    }
    descriptor[2] = count;
    return host::succeed(ier);
}

int sori4(int* items, const int* first, const int* n, const int* direction, int*, const int*) {
    if (host::journal::enter("SORI4")) return host::kFailed;
    // Fewer than two items need no sorting, and a start below 1 would point before the array. Both
    // return success with the items unchanged.
    if (*n <= 1 || *first < 1) return host::kOk;
    // The start counts from 1: first = 3 with n = 4 sorts items[2] to items[5] and leaves the
    // others alone.
    int* begin = items + (*first - 1);
    // Direction 1 sorts upwards, and another value sorts downwards.
    if (*direction == 1) std::sort(begin, begin + *n);
    else std::sort(begin, begin + *n, [](int a, int b) { return a > b; });
    return host::kOk;
}

int sorlsv(const int* reference, const int* item, int*, int* record, int* block, int* ier) {
    *record = *block = 0;
    hm::Model* m = hm::current_model(ier);
    if (!m) return host::kFailed;
    hk::Played p;
    if (int e = hk::play("SORLSV", hk::key_of({*reference, *item}), *m, p, 2)) return host::fail(ier, e);
    hk::give_lists(p, {});
    // A declared refusal leaves both outputs at the 0 set on entry, because they are copied only
    // after this test.
    if (p.code) return host::fail(ier, p.code);
    *record = p.ints[0];
    *block = p.ints[1];
    return host::succeed(ier);
}

int ynoall(const int* dimension, const double* first, const double* second, double* d, double* a, double* b,
           int* code) {
    *d = *a = *b = 0;
    *code = 0;
    if (host::journal::enter("YNOALL")) return host::kFailed;
    if (*dimension != 3) return host::kFailed;
    // A segment is six reals in a row, its start point and then its end point.
    const Vec p{first[0], first[1], first[2]}, q{first[3], first[4], first[5]};
    const Vec r{second[0], second[1], second[2]}, s{second[3], second[4], second[5]};
    const Vec u = hk::sub(q, p);
    const double len2 = hk::dot(u, u);
    // A first segment of zero length has no direction to measure along. The call then succeeds
    // with the three measures and the code at 0, which also avoids the division by len2 below.
    if (len2 <= 0) return host::kOk;
    // The position along the first segment's line as a fraction of its length: 0 at p, 1 at q, and
    // outside that range beyond the ends.
    auto along = [&](const Vec& x) { return hk::dot(hk::sub(x, p), u) / len2; };
    // The squared distance of a point from the line, not from the segment. With ends 2 and 3 away,
    // d becomes 9, the larger square.
    auto off2 = [&](const Vec& x, double t) {
        const Vec f = hk::sub(x, hk::add(p, hk::scale(u, t)));
        return hk::dot(f, f);
    };
    *a = along(r);
    *b = along(s);
    *d = std::max(off2(r, *a), off2(s, *b));
    const Vec w = hk::sub(s, r);
    // This is the sine of the angle between the segments, so opposite directions count as parallel
    // too. The small floor prevents a division by zero for a second segment without length, which
    // then shows no overlap because a equals b.
    const double parallel = hk::norm(hk::cross(u, w)) / (std::sqrt(len2) * std::max(hk::norm(w), 1e-300));
    // The second segment's range is cut to that of the first. With a = 0.5 and b = 1.5 the shared
    // part runs from 0.5 to 1; with a = 1 and b = 2 the segments only touch, its length is 0 and
    // no code is set.
    const double lo = std::max(0.0, std::min(*a, *b)), hi = std::min(1.0, std::max(*a, *b));
    // Only direction and shared length decide the code. The distance between the lines is not part
    // of the test, so a caller that needs the segments to coincide must look at d as well.
    if (parallel < 1e-9 && hi - lo > 1e-9) *code = kSegmentsOverlap;
    return host::kOk;
}

}  // extern "C"
