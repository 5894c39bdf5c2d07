// The extraction framework's sequence over one view. Between the 3D and the 2D step the view
// projects each drawn element orthogonally: a cylinder becomes its outline (or its circle, seen
// along its axis), another shape its defining points joined by drafting lines; each element drawn
// is a piece of the element entry the drawn element replaces. The centre lines the callbacks hand
// to the framework while it plays are drawn in the view.
#include "host/extract/extraction_player.h"

#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/extract/centre_lines.h"
#include "host/kernel/curve_forms.h"
#include "host/lists/lists.h"
#include "host/drafting/records.h"
#include "host/model/generated_graphics.h"
#include "host/model/layout.h"
#include "host/model/model.h"
#include "host/model/routines.h"

namespace {

namespace hm = host::model;

using Registration = int (*)(const int*, const int*, int*);
using Collection = int (*)(const int*, const int*, const int*, int*, int*);
using Content3d = int (*)(const int*, const int*, const int*, int*, int*);
using Content2d = int (*)(const int*, const int*, const int*, const int*, int*, int*);
using Reset = int (*)(const int*, const int*, int*);
using Release = int (*)(const int*, int*);

constexpr std::size_t kEntryBytes = 28, kPieceBytes = 44;

// The lists of the run, freed on every path.
struct PlayLists {
    int merged = 0, collected = 0, clipped = 0, pairs = 0, pieces = 0;
    ~PlayLists() {
        int own = 0;
        for (int* h : {&merged, &collected, &clipped, &pairs, &pieces})
            if (*h != 0) gusend(h, &own);
    }
};

bool play_append(int from, int to, int* ier) {
    int width = 0, count = 0;
    if (from == 0) return false;
    if (gusinf(&from, &width, &count, ier)) return true;
    std::array<unsigned char, kEntryBytes> e{};
    for (int i = 1; i <= count; ++i) {
        int at = 0;
        if (gusrea(&from, &i, e.data(), ier) || guspus(&to, e.data(), &at, ier)) return true;
    }
    return false;
}

// The view's drawing of a space point element, read back as (x, y).
bool play_draw(int model, int point, std::array<double, 2>* xy, int* ier) {
    int dp = 0, own = 0;
    if (gdo2pt(&model, &point, &dp, ier)) return true;
    int words = 2;
    hm::Word w[2];
    const bool failed = girmat(&model, &dp, &words, w, ier) != 0;
    gieras(&model, &dp, &own);
    if (failed) return true;
    *xy = {hm::get_real(w[0]), hm::get_real(w[1])};
    return false;
}

using P3 = host::kernel::Vec;
using P2 = std::array<double, 2>;
using host::kernel::add;
using host::kernel::cross;
using host::kernel::dot;
using host::kernel::norm;
using host::kernel::scale;
using host::kernel::sub;

// The direction the current view looks along: the normal of its plane (nothing when the model
// has no current view on a plane).
bool play_view_normal(int model, P3* n) {
    const hm::Model* m = hm::slot(model);
    if (!m) return false;
    const int view = static_cast<int>(m->g(hm::ges::kView));
    if (!hm::is_kind(*m, view, hm::kind::kView)) return false;
    const int plane = hm::get32(hm::block(hm::record(*m, view))[0], 0);
    if (!hm::is_kind(*m, plane, hm::kind::kPlane)) return false;
    const auto p = host::kernel::plane_form(*m, plane);
    if (!p) return false;
    *n = cross(p->u, p->v);
    const double l = norm(*n);
    if (!(l > 0)) return false;
    *n = {(*n)[0] / l, (*n)[1] / l, (*n)[2] / l};
    return true;
}

// The view's drawing of a space position, through a point element made for it.
bool play_draw_at(int model, const P3& at, P2* xy, int* ier) {
    int p = 0, own = 0;
    if (giwpt(&model, at.data(), &p, ier)) return true;
    const bool failed = play_draw(model, p, xy, ier);
    gieras(&model, &p, &own);
    return failed;
}

bool play_line(int model, const P2& a, const P2& b, std::vector<int>* lines, int* ier) {
    if (a == b) return false;
    const int one = 1;
    int line = 0;
    if (gcdln(&model, a.data(), &one, b.data(), &one, &line, ier)) return true;
    lines->push_back(line);
    return false;
}

// A cylinder (axis from p0 to p1, p2 on its rim at p0) as the view sees it, orthogonally: seen
// along its axis, its circle; else its two outline lines and its two ends, which are lines when
// the axis lies in the view's plane and ellipses when it is tilted out of it.
bool play_cylinder(int model, const P3& p0, const P3& p1, const P3& p2, const P3& n, std::vector<int>* lines,
                   int* ier) {
    const P3 a = sub(p1, p0);
    const double len = norm(a);
    if (!(len > 0)) return false;
    const P3 unit{a[0] / len, a[1] / len, a[2] / len};
    const P3 rim = sub(p2, p0);
    const double r = norm(add(rim, scale(unit, -dot(rim, unit))));
    P3 w = cross(unit, n);
    const double tilt = norm(w);  // the sine of the axis's angle to the view direction
    constexpr double kFlat = 1e-9;
    P2 c0{}, c1{};
    if (play_draw_at(model, p0, &c0, ier)) return true;
    if (tilt < kFlat || !(r > 0)) {
        if (!(r > 0)) return play_draw_at(model, p1, &c1, ier) || play_line(model, c0, c1, lines, ier);
        // Seen along its axis: the circle of its rim, its radius as the view draws it.
        P3 across = cross(n, {1, 0, 0});
        if (norm(across) < 0.5) across = cross(n, {0, 1, 0});
        P2 edge{};
        if (play_draw_at(model, add(p0, scale(across, r / norm(across))), &edge, ier)) return true;
        const double radius = std::hypot(edge[0] - c0[0], edge[1] - c0[1]), start = 0, end = 360;
        int circle = 0;
        if (gidcir(&model, c0.data(), &radius, &start, &end, &circle, ier)) return true;
        lines->push_back(circle);
        return false;
    }
    w = {w[0] / tilt, w[1] / tilt, w[2] / tilt};
    P2 q[4]{};
    const P3 at[4] = {add(p0, scale(w, r)), add(p1, scale(w, r)), add(p0, scale(w, -r)), add(p1, scale(w, -r))};
    for (int k = 0; k < 4; ++k)
        if (play_draw_at(model, at[k], &q[k], ier)) return true;
    if (play_draw_at(model, p1, &c1, ier)) return true;
    if (play_line(model, q[0], q[1], lines, ier) || play_line(model, q[2], q[3], lines, ier)) return true;
    const double along = std::fabs(dot(unit, n));
    if (along < kFlat) return play_line(model, q[0], q[2], lines, ier) || play_line(model, q[1], q[3], lines, ier);
    // Tilted: each end is an ellipse, its major axis across the outline, its minor one shortened
    // by the axis's slope towards the viewer.
    for (const auto& [centre, edge] : {std::pair{c0, q[0]}, std::pair{c1, q[1]}}) {
        const double major = std::hypot(edge[0] - centre[0], edge[1] - centre[1]), minor = major * along;
        const double angle = std::atan2(edge[1] - centre[1], edge[0] - centre[0]) * 180.0 / M_PI, start = 0,
                     end = 360;
        int ellipse = 0;
        if (gidell(&model, centre.data(), &major, &minor, &angle, &start, &end, &ellipse, ier)) return true;
        lines->push_back(ellipse);
    }
    return false;
}

// The drafting elements of one drawn element: a point as a point, a cylinder as its outline,
// other shapes through their defining points in order.
bool play_project(int model, int drawn, std::vector<int>* lines, int* ier) {
    int type = 0, form = 0;
    if (girtps(&model, &drawn, &type, &form, ier)) return true;
    if (type == hm::kind::kPoint) {
        std::array<double, 2> xy{};
        if (play_draw(model, drawn, &xy, ier)) return true;
        int p = 0;
        if (gidpt(&model, xy.data(), &p, ier)) return true;
        lines->push_back(p);
        return false;
    }
    if (type != hm::kind::kGraphicPrimitive || form != 1) return false;
    char kind[8];
    int points = 0, width = 0, count = 0, own = 0;
    if (gj0drt(&model, &drawn, kind, ier, sizeof kind) || gj0drg(&model, &drawn, &points, ier)) return true;
    bool failed = gusinf(&points, &width, &count, ier) != 0;
    const std::string_view k(kind, 8);
    P3 normal{};
    const bool cylinder = (k.starts_with("C_CYL")) && count >= 3 && play_view_normal(model, &normal);
    // Lines and cylinders seen without a view along their axis, arcs and tori through their
    // points in order. The points are copies: every one goes, also after a failure.
    const int used = cylinder ? 0 : k.starts_with("L_LIN") || k.starts_with("C_CYL") ? std::min(count, 2) : count;
    std::vector<P2> at;
    std::vector<P3> space;
    for (int i = 1; i <= count; ++i) {
        host::be_i32 w;
        if (gusrea(&points, &i, &w, failed ? &own : ier)) {
            failed = true;
            continue;
        }
        int p = w;
        std::array<double, 2> xy{};
        if (!failed && i <= used) failed = play_draw(model, p, &xy, ier);
        if (!failed && cylinder && i <= 3) {
            int words = 3;
            hm::Word xyz[3];
            failed = girmat(&model, &p, &words, xyz, ier) != 0;
            if (!failed) space.push_back({hm::get_real(xyz[0]), hm::get_real(xyz[1]), hm::get_real(xyz[2])});
        }
        gieras(&model, &p, &own);
        if (!failed && i <= used) at.push_back(xy);
    }
    gusend(&points, &own);
    if (failed) return true;
    if (cylinder) return play_cylinder(model, space[0], space[1], space[2], normal, lines, ier);
    for (std::size_t i = 1; i < at.size(); ++i)
        if (play_line(model, at[i - 1], at[i], lines, ier)) return true;
    return false;
}

// The piece entries of the projection: each piece carries the element entry of its drawn element.
bool play_projection(int model, const PlayLists& l, host::extract::PlayedView* played, int* pieces, int* ier) {
    const int size = int(kPieceBytes);
    if (gusini(&size, pieces, ier)) return true;
    int width = 0, npairs = 0, nentries = 0;
    if (l.pairs == 0) return false;
    if (gusinf(&l.pairs, &width, &npairs, ier) || gusinf(&l.merged, &width, &nentries, ier)) return true;
    for (int i = 1; i <= npairs; ++i) {
        host::be_i32 pair[2];
        if (gusrea(&l.pairs, &i, pair, ier)) return true;
        played->pairs.push_back({pair[0], pair[1]});
        if (int(pair[1]) == 0) continue;
        std::array<unsigned char, kPieceBytes> piece{};
        bool found = false;
        for (int k = 1; k <= nentries && !found; ++k) {
            if (gusrea(&l.merged, &k, piece.data(), ier)) return true;
            found = host::load_be32(piece.data()) == std::uint32_t(int(pair[0]));
        }
        if (!found) continue;
        std::vector<int> lines;
        if (play_project(model, pair[1], &lines, ier)) return true;
        for (int line : lines) {
            host::store_be32(piece.data() + 28, std::uint32_t(line));
            host::store_be32(piece.data() + 32, 1);  // visible
            host::store_be32(piece.data() + 36, 0);
            host::store_be32(piece.data() + 40, 0);
            int at = 0;
            if (guspus(pieces, piece.data(), &at, ier)) return true;
            played->pieces.push_back(line);
        }
    }
    return false;
}

}  // namespace

namespace host::extract {

CallbackResolver module_callbacks(std::string_view module) {
    const std::string m(module);
    return [m](std::string_view entry) -> void* {
        int ier = 0;
        if (!host::binder::bindable(m, entry)) return nullptr;
        return reinterpret_cast<void*>(host::binder::resolve(m, entry, &ier));
    };
}

int play_extraction(int model, int view, char d, int owner, int entries, const CallbackResolver& callbacks,
                    PlayedView* played, int* ier, const PlaySteps& steps) {
    *played = PlayedView{};
    *ier = 0;
    auto entry = [&](std::string_view op) { return callbacks(std::string("RTAU") + d + std::string(op)); };
    auto failed = [&](const char* step) {
        played->failed = step;
        return true;
    };
    PlayLists l;
    const CentreLineDrawing drawing(model);
    const int zero = 0, entry_size = int(kEntryBytes);
    int rz_ier = 0;
    const std::string open(steps.open), content(steps.content), close(steps.close);
    const auto in = reinterpret_cast<Registration>(entry(open));
    if (!in) return host::fail(ier, host::post_error(host::err::kRoutineNotFound, {"PLNTEXTR", open}));
    // PI builds its area from the entry list; IN is handed the owner.
    if (in(&model, open == "PI" ? &entries : &owner, ier)) {
        played->failed = open;
        return host::kFailed;
    }
    const bool steps_failed = [&] {
        if (gusini(&entry_size, &l.merged, ier) || play_append(entries, l.merged, ier)) return failed("IN");
        if (const auto ce = reinterpret_cast<Collection>(entry("CE"))) {
            if (ce(&model, &zero, &l.merged, &l.collected, ier)) return failed("CE");
            if (play_append(l.collected, l.merged, ier)) return failed("CE");
        }
        if (const auto cl = reinterpret_cast<Collection>(entry("CL"))) {
            if (cl(&model, &zero, &l.merged, &l.clipped, ier)) return failed("CL");
        }
        const auto c3 = reinterpret_cast<Content3d>(entry(content));
        if (c3 && c3(&model, &view, &l.merged, &l.pairs, ier)) return failed(content == "GE" ? "GE" : "3D");
        if (play_projection(model, l, played, &l.pieces, ier)) return failed("projection");
        const auto c2 = reinterpret_cast<Content2d>(entry("2D"));
        if (c2 && c2(&model, &view, &l.pieces, &zero, &played->out2d, ier)) return failed("2D");
        return false;
    }();
    bool close_failed = false;
    if (close == "PZ") {
        const auto pz = reinterpret_cast<Release>(entry(close));
        close_failed = pz && pz(&model, &rz_ier);
    } else {
        const auto rz = reinterpret_cast<Reset>(entry(close));
        close_failed = rz && rz(&model, &zero, &rz_ier);
    }
    if (close_failed && !steps_failed) {
        *ier = rz_ier;
        played->failed = close;
    }
    return *ier != 0 ? host::kFailed : host::kOk;
}

}  // namespace host::extract
