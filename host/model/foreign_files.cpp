// A model made ready for a writer of a foreign file format, and the host's VRML writer.
//
// The VRML file is a VRML 2.0 text of the shown geometry of the master workspace: points as point
// sets, lines, circles, ellipses and line strings as line sets (arcs by chords), each in its
// element's colour; a drafting element is placed on its background plane. Elements of other
// kinds are named in a comment line and left out.
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "host/journal/journal.h"
#include "host/model/internal.h"
#include "host/model/routines.h"

// Its own namespace: the model files are built together, and other files have frames and points.
namespace host::model::foreign {
namespace {

using Point = std::array<double, 3>;

// The frame a drafting element is drawn in: its background plane's origin and two axes, or the
// model's own XY plane.
struct Frame {
    Point o{0, 0, 0}, u{1, 0, 0}, v{0, 1, 0};
    Point at(double x, double y) const {
        return {o[0] + x * u[0] + y * v[0], o[1] + x * u[1] + y * v[1], o[2] + x * u[2] + y * v[2]};
    }
};

Frame plane_of(const Model& m, const Header& h) {
    Frame f;
    if (!is_kind(m, h.owner, kind::kPlane, kind::kBplaneForm)) return f;
    const auto b = block(record(m, h.owner));
    for (std::size_t k = 0; k < 3; ++k) {
        f.o[k] = get_real(b[k]);
        f.u[k] = get_real(b[3 + k]);
        f.v[k] = get_real(b[6 + k]);
    }
    return f;
}

// Chords of an arc from a to b (degrees, counterclockwise, at most one turn; equal ends make a
// whole turn): one for every 5.625 degrees, 8 at least. None for ends that are not numbers.
std::vector<double> arc_steps(double a, double b) {
    if (!std::isfinite(a) || !std::isfinite(b)) return {};
    double sweep = std::fmod(b - a, 360.0);
    if (!std::isfinite(sweep)) return {};
    if (sweep <= 0.0) sweep += 360.0;
    const int n = std::clamp(static_cast<int>(std::ceil(sweep / 5.625)), 8, 64);
    std::vector<double> t(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) t[static_cast<std::size_t>(i)] = (a + sweep * i / n) * M_PI / 180.0;
    return t;
}

// A circle (major = minor, angle 0) or an ellipse in a frame: its centre, semi-axes, the major
// axis' angle from the frame's first axis, and its start and end in degrees.
std::vector<Point> conic(const Frame& f, double cx, double cy, double major, double minor, double angle,
                         double start, double end) {
    const double c = std::cos(angle * M_PI / 180.0), s = std::sin(angle * M_PI / 180.0);
    std::vector<Point> pts;
    for (double t : arc_steps(start, end)) {
        const double x = major * std::cos(t), y = minor * std::sin(t);
        pts.push_back(f.at(cx + c * x - s * y, cy + s * x + c * y));
    }
    return pts;
}

// The frame of a space circle or ellipse: origin, first and second axis as the columns of the
// element's three rows.
Frame space_plane(std::span<const Word> b) {
    Frame f;
    for (std::size_t k = 0; k < 3; ++k) {
        f.u[k] = get_real(b[3 * k + 1]);
        f.v[k] = get_real(b[3 * k + 2]);
        f.o[k] = 0.0;
    }
    return f;
}

// The polyline of an element's geometry (one point for a point); empty when its kind has none.
std::vector<Point> geometry(const Model& m, const Header& h, std::span<const Word> b) {
    const auto r = [&b](std::size_t i) { return get_real(b[i]); };
    switch (h.type) {
        case kind::kPoint:
            if (b.size() >= 3) return {{r(0), r(1), r(2)}};
            break;
        case kind::kDrawPoint:
            if (b.size() >= 2) return {plane_of(m, h).at(r(0), r(1))};
            break;
        case kind::kLine:
            // o + t v from the first end's parameter to the second's.
            if (b.size() >= 8)
                return {{r(5) + r(0) * r(2), r(6) + r(0) * r(3), r(7) + r(0) * r(4)},
                        {r(5) + r(1) * r(2), r(6) + r(1) * r(3), r(7) + r(1) * r(4)}};
            break;
        case kind::kDrawLine:
            // distance along the normal n, then the ends' parameters along d = (n1, -n0).
            if (b.size() >= 5) {
                const Frame f = plane_of(m, h);
                const double nx = r(0), ny = r(1), d = r(2);
                return {f.at(d * nx + r(3) * ny, d * ny - r(3) * nx), f.at(d * nx + r(4) * ny, d * ny - r(4) * nx)};
            }
            break;
        case kind::kDrawCircle:
            if (b.size() >= 5) return conic(plane_of(m, h), r(0), r(1), r(2), r(2), 0.0, r(3), r(4));
            break;
        case kind::kDrawEllipse:
            if (b.size() >= 7) return conic(plane_of(m, h), r(0), r(1), r(2), r(3), r(4), r(5), r(6));
            break;
        case kind::kCircle:
        case kind::kEllipse: {
            const bool circle = h.type == kind::kCircle;
            if (b.size() < (circle ? 15u : 17u)) break;
            // The centre is given in the model; the plane's axes carry the conic round it.
            Frame f = space_plane(b);
            f.o = {r(9), r(10), r(11)};
            return circle ? conic(f, 0, 0, r(12), r(12), 0.0, r(13), r(14))
                          : conic(f, 0, 0, r(12), r(13), r(14), r(15), r(16));
        }
        case kind::kLineString: {
            if (b.empty()) break;
            const std::size_t n = static_cast<std::size_t>(std::max<int>(get16(b[0], 0), 0));
            if (b.size() < 1 + 2 * n) break;
            const Frame f = plane_of(m, h);
            std::vector<Point> pts;
            for (std::size_t i = 0; i < n; ++i) pts.push_back(f.at(r(1 + 2 * i), r(2 + 2 * i)));
            return pts;
        }
        default:
            break;
    }
    return {};
}

// The host's first colours; the others are shown white.
Point rgb(int colour) {
    static constexpr Point kColours[] = {{1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                                         {1, 1, 0}, {0, 1, 1}, {1, 0, 1}, {0.5, 0.5, 0.5}};
    return colour >= 1 && colour <= 8 ? kColours[colour - 1] : kColours[0];
}

std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

std::string vrml_text(const Model& m) {
    std::string out = "#VRML V2.0 utf8\n";
    const int master = static_cast<int>(m.g(ges::kMaster));
    for (int e = 1; e <= m.elements(); ++e) {
        const Word* rec = record(m, e);
        if (!rec) continue;
        const Header h = header(rec);
        if (h.workspace != master || !(h.state & kShow) || is_structure(h.type, h.form) ||
            h.type == kind::kWorkspace)
            continue;
        const std::vector<Point> pts = geometry(m, h, block(rec));
        // VRML's numbers are single precision: a coordinate beyond it would be read as infinite.
        const auto held = [](double v) { return std::isfinite(v) && std::fabs(v) <= FLT_MAX; };
        const bool finite = std::all_of(pts.begin(), pts.end(),
                                        [&held](const Point& p) { return held(p[0]) && held(p[1]) && held(p[2]); });
        if (pts.empty() || !finite) {
            out += "# element " + std::to_string(e) + " (" + std::to_string(h.type) + ":" + std::to_string(h.form) +
                   ") left out\n";
            continue;
        }
        const Point c = rgb(h.colour);
        const bool point = pts.size() == 1;
        out += "Shape {\n  appearance Appearance { material Material { emissiveColor " + num(c[0]) + " " +
               num(c[1]) + " " + num(c[2]) + " } }\n  geometry " + (point ? "PointSet" : "IndexedLineSet") +
               " {\n    coord Coordinate { point [";
        for (std::size_t i = 0; i < pts.size(); ++i)
            out += (i ? ", " : " ") + num(pts[i][0]) + " " + num(pts[i][1]) + " " + num(pts[i][2]);
        out += " ] }\n";
        if (!point) {
            out += "    coordIndex [";
            for (std::size_t i = 0; i < pts.size(); ++i) out += " " + std::to_string(i);
            out += " -1 ]\n";
        }
        out += "  }\n}\n";
    }
    return out;
}

}  // namespace
}  // namespace host::model::foreign

namespace host::model {

std::vector<std::array<double, 3>> element_polyline(const Model& m, int elem) {
    const Word* r = record(m, elem);
    if (!r) return {};
    return foreign::geometry(m, header(r), block(r));
}

}  // namespace host::model

using namespace host::model;

extern "C" {

// Deletes an element. The null element ends temporary mode instead: nothing made from then on is
// lost with the temporary elements (the preparation of a model for a writer).
int gidelt(const int* n, const int* elem, int* ier) {
    if (int e = host::journal::enter("GIDELT")) return host::fail(ier, e);
    if (*elem == 0)
        return on_model(n, ier, [](Model& m) {
            m.set_g(ges::kTempMode, 0);
            return 0;
        });
    return on_element(n, elem, ier, [&](Model& m, Word*) { return erase_element(m, *elem); });
}

// The model's words hold together, so that a writer may trust every record.
int giok(const int* n, int* ier) {
    if (int e = host::journal::enter("GIOK")) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    if (const std::string why = check(*m); !why.empty()) return refuse(ier, err::kModelBroken, {why}, {*n});
    return host::succeed(ier);
}

// This store keeps no gaps that a writer would have to skip: erased records are passed over by
// every reader, so packing asks only for the model.
int gimtas(const int* n, int* ier) {
    if (int e = host::journal::enter("GIMTAS")) return host::fail(ier, e);
    return model_arg(n, ier) ? host::succeed(ier) : host::kFailed;
}

int gimpla(const int* n, int* free1, int* free2, int* ier) {
    *free1 = *free2 = 0;
    if (int e = host::journal::enter("GIMPLA")) return host::fail(ier, e);
    const Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    *free1 = m->free_space[0];
    *free2 = m->free_space[1];
    return host::succeed(ier);
}

int vr1wri(const int* n, const int* overwrite, const int* length, const char* name, int* ier,
           std::size_t name_len) {
    if (int e = host::journal::enter("VR1WRI")) return host::fail(ier, e);
    const std::size_t len = static_cast<std::size_t>(std::clamp<long long>(*length, 0, static_cast<long long>(name_len)));
    const std::string path(host::trim({name, len}));
    const Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    if (path.empty()) return refuse(ier, err::kFileNotWritten, {"", "no file named"});
    const std::string text = foreign::vrml_text(*m);
    const std::string why = replace_file(path, *overwrite == 1, [&text](int fd) {
        return write_all(fd, std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
    });
    if (why == kExistsReason) return refuse(ier, err::kFileKept, {path});
    if (!why.empty()) return refuse(ier, err::kFileNotWritten, {path, why});
    return host::succeed(ier);
}

}  // extern "C"
