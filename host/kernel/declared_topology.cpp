/*
 * Answers calls on faces, skins and edges mostly from declared results, and cuts planar faces by a
 * plane itself. Each entry point clears its outputs, forms a key from its integer inputs, plays
 * the answer through played, hands out the lists with give_lists and ends in outcome. The outputs
 * are set before outcome looks at the declared code, so they are given with an error too. Only
 * gskrks has a computed path, taken when no answer is declared: it clips each face's polygon on
 * both sides of the plane and builds new faces, restoring the model if a step fails.
 */
#include "host/kernel/declared_topology.h"

#include <array>
#include <cstdio>
#include <cmath>
#include <functional>
#include <cstdint>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/journal/journal.h"
#include "host/endian.h"
#include "host/kernel/declared.h"
#include "host/lists/lists.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/planar_intersections.h"
#include "host/model/internal.h"
#include "host/model/skins.h"

namespace {

namespace hk = host::kernel;
namespace hm = host::model;

// Plays the answer of a call on the model n; 0 or the failure with ier set.
int played(const int* n, std::string_view routine, const std::string& key, hk::Played& p, int* ier,
           std::size_t ints = 0) {
    host::model::Model* m = host::model::model_arg(n, ier);
    if (!m) return host::kFailed;
    // Success here means only that the answer was played. A declared error stays in p.code, so
    // callers must finish with outcome to report it.
    if (int e = hk::play(routine, key, *m, p, ints)) return host::fail(ier, e);
    return host::kOk;
}

int outcome(const hk::Played& p, int* ier) { return p.code ? host::fail(ier, p.code) : host::succeed(ier); }

using hk::Vec;

// The part of a polygon on the side of a plane where the distance d (a function of the point) is
// not negative.
std::vector<Vec> clipped(const std::vector<Vec>& poly, const std::function<double(const Vec&)>& d) {
    std::vector<Vec> out;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vec& a = poly[i];
        const Vec& b = poly[(i + 1) % poly.size()];
        const double da = d(a), db = d(b);
        // A corner on the plane has distance 0 and is kept. As the crossing test below needs
        // strictly opposite signs, such a corner is not added a second time as a crossing.
        if (da >= 0) out.push_back(a);
        if ((da > 0 && db < 0) || (da < 0 && db > 0)) {
            // The opposite signs rule out a zero divisor. With da = 3 and db = -1, f is 0.75,
            // three quarters of the way from a to b.
            const double f = da / (da - db);
            out.push_back({a[0] + f * (b[0] - a[0]), a[1] + f * (b[1] - a[1]), a[2] + f * (b[2] - a[2])});
        }
    }
    return out;
}

// A face on a basis bounded by the sides of a polygon, each side an edge the basis carries.
int polygon_face(hm::Model& m, int basis, const std::vector<Vec>& poly, double tol, int* face) {
    std::vector<int> sides;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vec& a = poly[i];
        const Vec& b = poly[(i + 1) % poly.size()];
        // Corners closer than the tolerance make no edge, which drops the slivers that clipping
        // near a corner can leave.
        if (hk::norm(hk::sub(a, b)) <= tol) continue;
        int line = 0;
        // Lines made before a failure are not removed here; the caller has to restore its
        // snapshot.
        if (int code = hm::make_line(m, a.data(), 1, b.data(), 1, &line)) return code;
        hm::set_parent(m, line, basis);
        sides.push_back(line);
    }
    if (sides.size() < 3) return hm::err::kBadValue;
    return hm::make_face(m, basis, sides, face);
}

// The cut of a planar face, or of each planar face of a skin, by a plane or planar surface: the
// pieces on the side that sign keeps (+1: the side the cutter's normal points into) and on the
// other, as new faces on the same bases; a face on one side only gives one piece.
int cut_planar_faces(const int* n, int face, int cutter, int sign, int* kept, int* removed, int* ier) {
    // The journal entry is made here because this path does not go through play, which makes its
    // own.
    if (int e = host::journal::enter("GSKRKS", hk::key_of({face, cutter, sign}))) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    if (sign != 1 && sign != -1) return hm::refuse(ier, hm::err::kBadValue, {}, {sign});
    const auto plane = hk::plane_form(*m, cutter);
    if (!plane) return hm::refuse(ier, hm::err::kWrongKind, {}, {cutter});
    std::vector<int> faces;
    const hm::Word* r = hm::element_arg(*m, face, ier);
    if (!r) return host::kFailed;
    if (hm::header(r).type == hm::kind::kSkin) {
        // A skin is taken apart into its faces, and the cut then treats them one by one, like a
        // single face.
        std::vector<hm::SkinFace> of_skin;
        if (!hm::skin_faces(*m, face, of_skin)) return hm::refuse(ier, hm::err::kWrongKind, {}, {face});
        for (const auto& f : of_skin) faces.push_back(f.face);
    } else {
        faces.push_back(face);
    }
    const Vec normal = plane->normal(), origin = plane->o;
    const double tol = m->gr(hm::ges::kTolerances + 1);
    auto side = [&](const Vec& p) {
        const double d = sign * hk::dot(hk::sub(p, origin), normal);
        // Distances within the tolerance become exactly 0, so a corner that is almost on the plane
        // belongs to both halves and gives no tiny crossing beside it.
        return std::fabs(d) <= tol ? 0.0 : d;
    };
    // Taken before the first line or face is made, so a refusal at any later face also removes the
    // pieces of the faces before it.
    const hm::Snapshot before(*m);
    std::array<std::vector<int>, 2> pieces;
    for (int f : faces) {
        std::vector<Vec> poly;
        int basis = 0;
        std::vector<int> boundary;
        if (!hm::face_parts(*m, f, basis, boundary) || !hk::face_polygon(*m, f, poly)) {
            before.restore(*m);
            return hm::refuse(ier, hm::err::kWrongKind, {}, {f});
        }
        // The first half is the side that sign keeps. The second uses the negated distance, so
        // both share the corners on the plane and the same cut.
        const std::array<std::vector<Vec>, 2> halves = {clipped(poly, side),
                                                       clipped(poly, [&](const Vec& p) { return -side(p); })};
        for (std::size_t k = 0; k < 2; ++k) {
            // A half that only touches the plane is no piece.
            double area = 0;
            // Sums the cross products of a fan of triangles from corner 0, which for a convex
            // polygon is twice its area: a unit square gives 0 + 1 + 1 + 0 = 2. The value only
            // serves to tell a piece from a sliver.
            for (std::size_t i = 0; i < halves[k].size(); ++i)
                area += hk::norm(hk::cross(hk::sub(halves[k][i], halves[k][0]),
                                           hk::sub(halves[k][(i + 1) % halves[k].size()], halves[k][0])));
            // A face wholly on one side has fewer than three corners, or no real area, in the
            // other half and is passed over here. The negated comparison also drops an area that
            // is not a number.
            if (halves[k].size() < 3 || !(area > tol * tol)) continue;
            int piece = 0;
            if (int code = polygon_face(*m, basis, halves[k], tol, &piece)) {
                before.restore(*m);
                return hm::refuse(ier, code, {}, {f});
            }
            pieces[k].push_back(piece);
        }
    }
    if (hm::element_list(pieces[0], kept, ier) || hm::element_list(pieces[1], removed, ier)) {
        // A separate error word keeps gusend from overwriting the cause already in ier.
        int e = 0;
        for (int* l : {kept, removed})
            if (*l) gusend(l, &e), *l = 0;
        before.restore(*m);
        return host::kFailed;
    }
    return host::succeed(ier);
}

}  // namespace

extern "C" {

int girtof(const int* n, const int* representation, int* faces, int* ier) {
    *faces = 0;
    hk::Played p;
    if (played(n, "GIRTOF", hk::key_of({*representation}), p, ier)) return host::kFailed;
    // This routine hands out no declared list, so the empty set of outputs frees those an answer
    // may hold.
    hk::give_lists(p, {});
    // The integers are read in pairs: 5, 1, 6, 2 gives the entries (5, 1) and (6, 2). An odd last
    // one is ignored, and with fewer than two no stack is made and faces stays 0.
    if (p.ints.size() >= 2) {
        const int size = 8;
        if (gusini(&size, faces, ier)) return host::kFailed;
        for (std::size_t i = 0; i + 1 < p.ints.size(); i += 2) {
            // Two big-endian words, as every host stack holds its integers.
            std::array<unsigned char, 8> entry{};
            host::store_be32(entry.data(), static_cast<std::uint32_t>(p.ints[i]));
            host::store_be32(entry.data() + 4, static_cast<std::uint32_t>(p.ints[i + 1]));
            int at = 0;
            if (guspus(faces, entry.data(), &at, ier)) {
                // A partly filled stack is not handed out: it is freed and the handle cleared,
                // with ier still holding the push error.
                int e = 0;
                gusend(faces, &e);
                *faces = 0;
                return host::kFailed;
            }
        }
    }
    return outcome(p, ier);
}

int girrsk(const int* n, const int* representation, const int* entry, const int*, const int*, int* skin, int* ier) {
    *skin = 0;
    hk::Played p;
    if (played(n, "GIRRSK", hk::key_of({*representation, *entry}), p, ier)) return host::kFailed;
    hk::give_lists(p, {});
    *skin = !p.made.empty() ? p.made.front() : !p.ints.empty() ? p.ints.front() : 0;
    return outcome(p, ier);
}

int gcwked(const int* n, const int* skin, int* edges, int* ier) {
    *edges = 0;
    hk::Played p;
    if (played(n, "GCWKED", hk::key_of({*skin}), p, ier)) return host::kFailed;
    // The first declared list becomes edges, 0 if there is none, and further lists are freed.
    hk::give_lists(p, {edges});
    return outcome(p, ier);
}

int gskrks(const int* n, const int* face, const int* cutter, const int* sign, const int*, int* kept, int* removed,
           int* ier) {
    *kept = *removed = 0;
    const std::string key = hk::key_of({*face, *cutter, *sign});
    // This has to be asked before playing, because play would fail with kNotDeclared where the cut
    // can be computed.
    if (!hk::is_declared("GSKRKS", key)) return cut_planar_faces(n, *face, *cutter, *sign, kept, removed, ier);
    hk::Played p;
    if (played(n, "GSKRKS", hk::key_of({*face, *cutter, *sign}), p, ier)) return host::kFailed;
    hk::give_lists(p, {kept, removed});
    return outcome(p, ier);
}

int gw3an6(const int* n, const int* element, int* axis, int* ier) {
    *axis = 0;
    hk::Played p;
    if (played(n, "GW3AN6", hk::key_of({*element}), p, ier)) return host::kFailed;
    // The result is an element the answer creates; a declared integer is not used in its place,
    // unlike in girrsk.
    hk::give_lists(p, {});
    *axis = p.made.empty() ? 0 : p.made.front();
    return outcome(p, ier);
}

}  // extern "C"
