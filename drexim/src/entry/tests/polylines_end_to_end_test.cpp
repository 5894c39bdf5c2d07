// Polylines, solids and splines that ezdxf writes, imported through WG2REA: the host elements run
// where ezdxf sees the entities (segment by segment, as drafting shapes, as host curves), are
// counted in the run report, and what cannot be imported is reported and passed over.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "curve_fixture.h"
#include "host/model/blocks.h"
#include "host/model/routines.h"
#include "import_fixture.h"
#include "vlk_test_paths.h"

namespace {

using P3 = std::array<double, 3>;
using curve_test::Curve;

// ---- ezdxf's view --------------------------------------------------------------------------

struct PeerEntity {
    std::string kind, space, layer;
    int colour = 0, flags = 0;
    bool closed = false;
    double length = 0;
    std::vector<std::array<P3, 2>> lines;
    std::vector<Curve> arcs;
    std::vector<P3> points;  // on a spline, corners of a solid, fit points
    bool fit = false;
};

struct PeerView {
    std::vector<PeerEntity> entities;
    int audit = -1;
    std::string text;
};

PeerView Peer(const std::string& file) {
    PeerView view;
    view.text = import_test::Output(std::string(ENTRY_PYTHON " ") + kEntryTestDir +
                                    "/dxf_polylines.py view '" + file + "'");
    std::istringstream in(view.text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream w(line);
        std::string what;
        w >> what;
        if (what == "ENTITY") {
            PeerEntity e;
            int closed = 0;
            w >> e.kind >> e.space >> e.layer >> e.colour >> closed >> e.length >> e.flags;
            e.closed = closed != 0;
            view.entities.push_back(e);
        } else if (what == "LINE" && !view.entities.empty()) {
            std::array<P3, 2> l;
            w >> l[0][0] >> l[0][1] >> l[0][2] >> l[1][0] >> l[1][1] >> l[1][2];
            view.entities.back().lines.push_back(l);
        } else if (what == "ARC" && !view.entities.empty()) {
            Curve c;
            for (double* v : {c.c, c.u, c.v}) w >> v[0] >> v[1] >> v[2];
            w >> c.t0 >> c.t1;
            view.entities.back().arcs.push_back(c);
        } else if ((what == "PT" || what == "FIT") && !view.entities.empty()) {
            P3 p;
            w >> p[0] >> p[1] >> p[2];
            view.entities.back().points.push_back(p);
            view.entities.back().fit = what == "FIT";
        } else if (what == "AUDIT") {
            w >> view.audit;
        }
    }
    return view;
}

double SegmentDistance(const double* p, const double* a, const double* b) {
    double d[3], dd = 0, wd = 0;
    for (int k = 0; k < 3; ++k) {
        d[k] = b[k] - a[k];
        dd += d[k] * d[k];
        wd += (p[k] - a[k]) * d[k];
    }
    const double t = dd > 0 ? std::clamp(wd / dd, 0.0, 1.0) : 0.0;
    double q[3];
    for (int k = 0; k < 3; ++k) q[k] = a[k] + t * d[k];
    return curve_test::Distance(p, q);
}

// Points along a peer entity's own segments and arcs.
std::vector<P3> Samples(const PeerEntity& e) {
    std::vector<P3> out = e.points;
    for (const auto& l : e.lines) {
        for (int k = 0; k <= 8; ++k) {
            P3 p;
            for (int c = 0; c < 3; ++c) p[c] = l[0][c] + (l[1][c] - l[0][c]) * k / 8.0;
            out.push_back(p);
        }
    }
    for (const Curve& c : e.arcs) {
        for (int k = 0; k <= 32; ++k) {
            P3 p;
            curve_test::At(c, c.t0 + (c.t1 - c.t0) * k / 32.0, p.data());
            out.push_back(p);
        }
    }
    return out;
}

// How far p lies from a peer polyline's segments and arcs.
double OffPeer(const PeerEntity& e, const double* p) {
    double best = 1e300;
    for (const auto& l : e.lines) best = std::min(best, SegmentDistance(p, l[0].data(), l[1].data()));
    for (const Curve& c : e.arcs) best = std::min(best, curve_test::Off(c, p));
    return best;
}

// ---- the host model's view -----------------------------------------------------------------

// A host curve piece: per coordinate the coefficients of rising powers of s in [0, 1].
struct Piece {
    std::vector<double> x, y, z;
    P3 At(double s) const {
        P3 p{0, 0, 0};
        const std::vector<double>* v[3] = {&x, &y, &z};
        for (int c = 0; c < 3; ++c) {
            for (std::size_t k = v[c]->size(); k-- > 0;) p[c] = p[c] * s + (*v[c])[k];
        }
        return p;
    }
};

struct HostShape {
    int form = 0, layer = 0;
    std::vector<P3> points;
};

struct PolylineHostView {
    std::vector<std::array<P3, 2>> lines;  // host lines, and the edges of shapes
    std::vector<Curve> arcs;
    std::vector<HostShape> shapes;
    std::vector<std::vector<Piece>> curves;
    std::vector<std::string> curve_kinds;
};

PolylineHostView Host() {
    using namespace host::model;
    const Model& m = *slot(1);
    PolylineHostView v;
    for (const import_test::Element& e : import_test::PointsAndLines(m)) {
        if (e.kind != "line" && e.kind != "dline") continue;
        const bool d = e.kind == "dline";
        std::array<P3, 2> l{};
        for (int k = 0; k < 2; ++k) {
            for (int c = 0; c < (d ? 2 : 3); ++c) l[k][c] = e.xyz[(d ? 2 : 3) * k + c];
        }
        v.lines.push_back(l);
    }
    v.arcs = curve_test::HostCurves(m);
    for (int e = 1; e <= m.elements(); ++e) {
        const Word* r = record(m, e);
        if (r == nullptr) continue;
        const Header h = header(r);
        const auto b = block(r);
        if (h.type == kind::kShape) {
            HostShape s;
            s.form = h.form;
            s.layer = h.layer;
            std::size_t at = 4;
            const int polygons = get16(b[0], 0);
            for (int p = 0; p < polygons; ++p) {
                const int n = get16(b[at], 0);
                ++at;
                for (int k = 0; k < n; ++k, at += 2) {
                    s.points.push_back({get_real(b[at]), get_real(b[at + 1]), 0});
                }
            }
            const std::size_t n = s.points.size();
            for (std::size_t k = 0; k + 1 < n + (s.form == 1 ? 1 : 0); ++k) {
                v.lines.push_back({s.points[k], s.points[(k + 1) % n]});
            }
            v.shapes.push_back(s);
        } else if (h.type == kind::kCurve || h.type == kind::kDrawCurve) {
            const bool space = h.type == kind::kCurve;
            std::vector<Piece> pieces;
            const int n = get16(b[3], 0);
            std::size_t at = 4;
            for (int j = 0; j < n; ++j) {
                const int length = get16(b[at], 0), order = get16(b[at], 2);
                Piece piece;
                std::vector<double>* coordinates[3] = {&piece.x, &piece.y, &piece.z};
                for (int c = 0; c < (space ? 3 : 2); ++c) {
                    for (int k = 0; k < order; ++k) {
                        coordinates[c]->push_back(get_real(b[at + 1 + c * order + k]));
                    }
                }
                pieces.push_back(piece);
                at += static_cast<std::size_t>(length);
            }
            v.curves.push_back(pieces);
            v.curve_kinds.push_back(space ? "curve" : "dcurve");
        }
    }
    return v;
}

// Distance from p to a curve of pieces: the nearest of a run of samples, then narrowed down.
double OffPieces(const std::vector<Piece>& curve, const double* p) {
    double best = 1e300;
    for (const Piece& piece : curve) {
        constexpr int kSteps = 64;
        int near = 0;
        double nd = 1e300;
        for (int k = 0; k <= kSteps; ++k) {
            const P3 q = piece.At(static_cast<double>(k) / kSteps);
            const double d = curve_test::Distance(p, q.data());
            if (d < nd) nd = d, near = k;
        }
        double lo = std::max(0.0, (near - 1.0) / kSteps), hi = std::min(1.0, (near + 1.0) / kSteps);
        for (int it = 0; it < 100; ++it) {
            const double a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
            const P3 qa = piece.At(a), qb = piece.At(b);
            if (curve_test::Distance(p, qa.data()) < curve_test::Distance(p, qb.data())) {
                hi = b;
            } else {
                lo = a;
            }
        }
        const P3 q = piece.At(0.5 * (lo + hi));
        best = std::min({best, nd, curve_test::Distance(p, q.data())});
    }
    return best;
}

double Off(const PolylineHostView& v, const double* p) {
    double best = 1e300;
    for (const auto& l : v.lines) best = std::min(best, SegmentDistance(p, l[0].data(), l[1].data()));
    for (const Curve& c : v.arcs) best = std::min(best, curve_test::Off(c, p));
    for (const auto& c : v.curves) best = std::min(best, OffPieces(c, p));
    return best;
}

double Length(const std::vector<Piece>& curve) {
    double sum = 0;
    for (const Piece& piece : curve) {
        constexpr int kSteps = 4000;
        P3 prev = piece.At(0);
        for (int k = 1; k <= kSteps; ++k) {
            const P3 next = piece.At(static_cast<double>(k) / kSteps);
            sum += curve_test::Distance(prev.data(), next.data());
            prev = next;
        }
    }
    return sum;
}

double Length(const PolylineHostView& v) {
    double sum = 0;
    for (const auto& l : v.lines) sum += curve_test::Distance(l[0].data(), l[1].data());
    for (const Curve& c : v.arcs) {
        const double r = std::sqrt(c.u[0] * c.u[0] + c.u[1] * c.u[1] + c.u[2] * c.u[2]);
        sum += r * (c.t1 - c.t0);
    }
    for (const auto& c : v.curves) sum += Length(c);
    return sum;
}

class PolylinesEndToEnd : public import_test::ImportFixture {
  protected:
    PolylinesEndToEnd() : ImportFixture("pln") {}
    void SetUp() override {
        ImportFixture::SetUp();
        if (HasFatalFailure()) return;
        Declarations("");
    }
    static void MakePeer(const std::string& kind, const std::string& release,
                         const std::string& format, const std::string& file) {
        const std::string command = std::string(ENTRY_PYTHON " ") + kEntryTestDir +
                                    "/dxf_polylines.py make " + kind + " " + release + " " +
                                    format + " '" + file + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    // Imports a file ezdxf writes and gives ezdxf's view of it.
    PeerView Run(const std::string& kind, const std::string& release, const std::string& format,
                 std::string* log) {
        const std::string base = kind + "-" + release + "-" + format;
        const std::string file = dir_ + "/" + base + ".dxf";
        MakePeer(kind, release, format, file);
        PeerView view = Peer(file);
        EXPECT_EQ(view.audit, 0) << view.text;
        EmptyModel();
        EXPECT_EQ(Import(file), 0) << Log(base);
        *log = Log(base);
        return view;
    }
};

bool Has(const std::string& log, const std::string& row) { return log.find(row) != std::string::npos; }

// Host lines, circles and shapes on a layer.
int OnLayer(int layer) {
    using namespace host::model;
    int count = 0;
    import_test::ForEachElement(*slot(1), [&](const Header& h, auto) {
        const bool kind = h.type == kind::kLine || h.type == kind::kDrawLine ||
                          h.type == kind::kCircle || h.type == kind::kDrawCircle ||
                          h.type == kind::kShape;
        if (kind && h.layer == layer) ++count;
    });
    return count;
}

TEST_F(PolylinesEndToEnd, EzdxfPolylinesImportSegmentBySegmentWhereEzdxfSeesThem) {
    Declarations("VLKDXF.IMPORT.POLYLINE_MAPPING STRING \"composite\"\n");
    for (const char* release : {"R12", "R2000"}) {
        for (const char* format : {"text", "bin"}) {
            SCOPED_TRACE(std::string(release) + " " + format);
            std::string log;
            const PeerView view = Run("polylines", release, format, &log);
            const PolylineHostView host = Host();
            // Every point of ezdxf's polylines lies on a host line or arc, and the host elements
            // are no longer than the polylines together: nothing added, nothing left out.
            double length = 0;
            for (const PeerEntity& e : view.entities) {
                if (e.kind != "LWPOLYLINE" && e.kind != "POLYLINE") continue;
                length += e.length;
                for (const P3& p : Samples(e)) {
                    EXPECT_LE(Off(host, p.data()), 1e-7)
                        << e.kind << " " << e.space << " (" << p[0] << " " << p[1] << " " << p[2]
                        << ")";
                }
            }
            // Solids are shapes in either mapping: their edges are among the host's lines.
            for (const auto& s : host.shapes) {
                for (std::size_t k = 0; k < s.points.size(); ++k) {
                    const P3& a = s.points[k];
                    const P3& b = s.points[(k + 1) % s.points.size()];
                    length += curve_test::Distance(a.data(), b.data());
                }
            }
            EXPECT_NEAR(Length(host), length, 1e-6);
            EXPECT_TRUE(host.curves.empty());
            EXPECT_EQ(host.shapes.size(), 3u);
            // Each segment carries its polyline's layer: on layer 9 a polyline's two arcs and
            // line, the bulged drafting polyline's arc and line, and a solid; on layer 17 a
            // drafting polyline's two lines and, at R2000, the tilted polyline's arc and line.
            EXPECT_EQ(OnLayer(9), 6);
            EXPECT_EQ(OnLayer(17), std::string(release) == "R12" ? 2 : 4);
            // Arcs became host arcs, counted with the lines; TRACE and 3DFACE are not imported.
            for (const std::string row : {"Space Circle", "Draw Circle", "Space Line", "Draw Line",
                                          "Closed Shape 3", "dxf_trace, is not supported",
                                          "dxf_3dface, is not supported"}) {
                EXPECT_TRUE(Has(log, row)) << row << "\n" << log;
            }
        }
    }
}

TEST_F(PolylinesEndToEnd, DraftingPolylinesBecomeOneShapeWithTheirArcsAsChords) {
    for (const char* release : {"R12", "R2000"}) {
        SCOPED_TRACE(release);
        std::string log;
        const PeerView view = Run("polylines", release, "text", &log);
        const PolylineHostView host = Host();
        std::vector<const PeerEntity*> drafting;
        for (const PeerEntity& e : view.entities) {
            if (e.space == "PS" && (e.kind == "LWPOLYLINE" || e.kind == "POLYLINE")) {
                drafting.push_back(&e);
            }
        }
        // Each polyline of more than two vertices is one shape: its points lie on the polyline,
        // its chords within the curve tolerance of it, open or closed as the polyline is; the one
        // of two vertices is a drafting line.
        std::vector<bool> used(host.shapes.size(), false);
        for (const PeerEntity* e : drafting) {
            if (e->lines.size() == 1 && e->arcs.empty()) {
                const auto& l = e->lines[0];
                const bool found = std::any_of(host.lines.begin(), host.lines.end(), [&](const auto& h) {
                    return curve_test::Distance(h[0].data(), l[0].data()) < 1e-12 &&
                           curve_test::Distance(h[1].data(), l[1].data()) < 1e-12;
                });
                EXPECT_TRUE(found);
                continue;
            }
            bool found = false;
            for (std::size_t k = 0; k < host.shapes.size() && !found; ++k) {
                const HostShape& s = host.shapes[k];
                if (used[k] || s.form != (e->closed ? 1 : 3)) continue;
                const bool on = std::all_of(s.points.begin(), s.points.end(), [&](const P3& p) {
                    return OffPeer(*e, p.data()) <= 1e-9;
                });
                PolylineHostView one;
                for (std::size_t j = 0; j + 1 < s.points.size() + (s.form == 1 ? 1 : 0); ++j) {
                    one.lines.push_back({s.points[j], s.points[(j + 1) % s.points.size()]});
                }
                const std::vector<P3> samples = Samples(*e);
                const bool near = std::all_of(samples.begin(), samples.end(), [&](const P3& p) {
                    return Off(one, p.data()) <= 0.1 + 1e-9;
                });
                if (on && near) {
                    used[k] = found = true;
                    EXPECT_EQ(std::to_string(s.layer), e->layer);
                    // Straight segments keep exactly their vertices; arcs take several chords.
                    const std::size_t corners = e->lines.size() + (e->closed ? 0 : 1);
                    if (e->arcs.empty()) {
                        EXPECT_EQ(s.points.size(), corners);
                    } else {
                        EXPECT_GT(s.points.size(), corners);
                    }
                }
            }
            EXPECT_TRUE(found) << e->kind << " closed=" << e->closed << " length=" << e->length;
        }
        // Solids: a triangle and two quadrilaterals, the one seen from below mirrored, their
        // corners going round as ezdxf's do.
        for (const PeerEntity& e : view.entities) {
            if (e.kind != "SOLID") continue;
            const bool found = std::any_of(host.shapes.begin(), host.shapes.end(), [&](const HostShape& s) {
                if (s.form != 1 || s.points.size() != e.points.size()) return false;
                for (std::size_t k = 0; k < s.points.size(); ++k) {
                    if (curve_test::Distance(s.points[k].data(), e.points[k].data()) > 1e-12) return false;
                }
                return true;
            });
            EXPECT_TRUE(found) << "solid at " << e.points[0][0] << " " << e.points[0][1];
        }
        EXPECT_TRUE(Has(log, "Closed Shape")) << log;
    }
}

TEST_F(PolylinesEndToEnd, EzdxfSplinesImportAsHostCurvesThroughTheSamePoints) {
    for (const char* release : {"R12", "R2000"}) {
        for (const char* format : {"text", "bin"}) {
            SCOPED_TRACE(std::string(release) + " " + format);
            std::string log;
            const PeerView view = Run("splines", release, format, &log);
            const PolylineHostView host = Host();
            ASSERT_EQ(host.curves.size(), view.entities.size()) << log;
            // Each spline has a host curve of its space on which its points lie and which is as
            // long as it: exact for a polynomial spline, within the curve tolerance for the
            // rational one; through the fit points of a spline given by them.
            std::vector<bool> used(host.curves.size(), false);
            for (const PeerEntity& e : view.entities) {
                const bool rational = e.colour == 4;
                const double tolerance = rational ? 0.1 : 1e-9;
                bool found = false;
                for (std::size_t k = 0; k < host.curves.size() && !found; ++k) {
                    if (used[k] || host.curve_kinds[k] != (e.space == "MS" ? "curve" : "dcurve")) continue;
                    const bool on = std::all_of(e.points.begin(), e.points.end(), [&](const P3& p) {
                        return OffPieces(host.curves[k], p.data()) <= tolerance;
                    });
                    if (!on) continue;
                    used[k] = found = true;
                    if (!e.fit) {
                        EXPECT_NEAR(Length(host.curves[k]), e.length, rational ? 0.1 : 1e-6);
                    }
                }
                EXPECT_TRUE(found) << e.kind << " " << e.space << " colour " << e.colour;
            }
            // At R12 the spline-fit POLYLINE of model space and the two spline-fit 3D POLYLINEs
            // are space curves.
            const bool r12 = std::string(release) == "R12";
            for (const std::string row : {r12 ? "Space Curve 3" : "Space Curve 4",
                                          r12 ? "Draw Curve 1" : "Draw Curve 3"}) {
                EXPECT_TRUE(Has(log, row)) << row << "\n" << log;
            }
        }
    }
}

TEST_F(PolylinesEndToEnd, DraftingImportTakesSplinesAsDraftingCurvesSeenFromAbove) {
    Declarations("VLKDXF.IMPORT.MODEL_SPACE STRING \"draft\"\n");
    std::string log;
    const PeerView view = Run("splines", "R2000", "text", &log);
    const PolylineHostView host = Host();
    std::size_t model_space = 0;
    for (const PeerEntity& e : view.entities) {
        if (e.space != "MS") continue;
        ++model_space;
        const double tolerance = e.colour == 4 ? 0.1 : 1e-9;
        const bool found = std::any_of(host.curves.begin(), host.curves.end(), [&](const auto& c) {
            return std::all_of(e.points.begin(), e.points.end(), [&](P3 p) {
                p[2] = 0;
                return OffPieces(c, p.data()) <= tolerance;
            });
        });
        EXPECT_TRUE(found) << "colour " << e.colour;
    }
    EXPECT_EQ(host.curves.size(), model_space);
    for (const std::string& kind : host.curve_kinds) EXPECT_EQ(kind, "dcurve");
    EXPECT_TRUE(Has(log, "Draw Curve 4")) << log;
}

TEST_F(PolylinesEndToEnd, PolylinesWithoutVerticesAndSplinesWithoutEnoughPointsArePassedOver) {
    for (const char* release : {"R12", "R2000"}) {
        SCOPED_TRACE(release);
        std::string log;
        Run("bad", release, "text", &log);
        const PolylineHostView host = Host();
        // The polylines without vertices are reported, the spline of two control points for a
        // cubic and the one without a parameter range are refused by their conversion; the good
        // polyline and, at R2000, the good spline are imported all the same.
        EXPECT_EQ(host.shapes.size(), 1u) << log;
        EXPECT_EQ(host.curves.size(), std::string(release) == "R12" ? 0u : 1u) << log;
        EXPECT_TRUE(Has(log, "INVALID_POLYLINE")) << log;
        if (std::string(release) != "R12") {
            EXPECT_TRUE(Has(log, "GCR_NURB_CTRL_PNTS")) << log;
            EXPECT_TRUE(Has(log, "GCR_NURB_KNOTS")) << log;
        }
    }
}

// The space curves that spline-fit POLYLINEs, flat and 3D, became go out at R12 as 3D POLYLINEs
// that are not spline-fit: their vertices lie on the curve, their ends are its ends and their
// chords stay within the model's curve tolerance of it.
TEST_F(PolylinesEndToEnd, SplineFitPolylinesGoOutAtR12AsPolylinesOnTheirCurves) {
    const std::string file12 = dir_ + "/splines12.dxf";
    MakePeer("splines", "R12", "text", file12);
    // Space elements are exported from the geometric sets: the import fills the current one.
    Model(
        "model 10000 1\ndraft A\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -500 500 -400 400\n"
        "param STEXEP real 0.35\nset GEO\n");
    ASSERT_EQ(Import(file12), 0) << Log("splines12");
    const std::string log = Log("splines12");
    const PolylineHostView host = Host();
    std::vector<std::vector<Piece>> space;
    for (std::size_t k = 0; k < host.curves.size(); ++k) {
        if (host.curve_kinds[k] == "curve") space.push_back(host.curves[k]);
    }
    ASSERT_EQ(space.size(), 3u) << log;
    const int n = 1;
    double tolerance = 0, point = 0, infinity = 0, sag = 0, distance = 0;
    int ier = 0;
    ASSERT_EQ(girtol(&n, &tolerance, &point, &infinity, &sag, &distance, &ier), 0);
    WriteDeclarations("VLKDXF.INITIALIZE.DLNAME STRING \"" + dir_ + "\"\n" +
                      "VLKDXF.INITIALIZE.LOG_DIRECTORY STRING \"" + dir_ + "\"\n" +
                      export_test::kTables + export_test::kStartModel +
                      "VLKDXF.EXPORT.AUTOCAD_VERSION INTEGER 12\n");
    const std::string file = dir_ + "/out12.dxf";
    ASSERT_EQ(Export(file), 0) << Log("out12");
    // The file holds coordinates to 6 decimals.
    constexpr double kWritten = 1e-6;
    const PeerView out = Peer(file);
    EXPECT_EQ(out.audit, 0) << out.text;
    std::vector<bool> used(out.entities.size(), false);
    for (const auto& curve : space) {
        const P3 first = curve.front().At(0), last = curve.back().At(1);
        bool found = false;
        for (std::size_t k = 0; k < out.entities.size() && !found; ++k) {
            const PeerEntity& e = out.entities[k];
            if (used[k] || e.kind != "POLYLINE" || e.space != "MS" || e.lines.empty()) continue;
            const bool on = std::all_of(e.lines.begin(), e.lines.end(), [&](const auto& l) {
                return OffPieces(curve, l[0].data()) <= kWritten &&
                       OffPieces(curve, l[1].data()) <= kWritten;
            });
            if (!on || curve_test::Distance(e.lines.front()[0].data(), first.data()) > kWritten ||
                curve_test::Distance(e.lines.back()[1].data(), last.data()) > kWritten) {
                continue;
            }
            used[k] = found = true;
            EXPECT_EQ(e.flags, 8);
            EXPECT_FALSE(e.closed);
            double stray = 0;
            for (const Piece& piece : curve) {
                for (int j = 0; j <= 200; ++j) {
                    const P3 p = piece.At(j / 200.0);
                    double nearest = 1e300;
                    for (const auto& l : e.lines)
                        nearest =
                            std::min(nearest, SegmentDistance(p.data(), l[0].data(), l[1].data()));
                    stray = std::max(stray, nearest);
                }
            }
            EXPECT_LE(stray, tolerance + kWritten);
            EXPECT_GT(stray, 0.0);  // chords, not the curve itself
        }
        EXPECT_TRUE(found) << "no POLYLINE on the curve from " << first[0] << " " << first[1] << " "
                           << first[2] << "\n"
                           << out.text.substr(0, 4000);
    }
}

// The drawing imported holds one space curve, from `first` to `last`, and the log counts it.
void OneSpaceCurveFromTo(const std::string& log, const P3& first, const P3& last) {
    const PolylineHostView host = Host();
    ASSERT_EQ(host.curves.size(), 1u) << log;
    EXPECT_EQ(host.curve_kinds[0], "curve");
    EXPECT_LE(curve_test::Distance(host.curves[0].front().At(0).data(), first.data()), 1e-12);
    EXPECT_LE(curve_test::Distance(host.curves[0].back().At(1).data(), last.data()), 1e-12);
    EXPECT_TRUE(Has(log, "Space Curve 1")) << log;
}

// A spline-fit 3D POLYLINE of the Bezier kind comes in as a space curve from its first frame
// vertex to its last.
TEST_F(PolylinesEndToEnd, BezierSplineFit3DPolylineComesInAsASpaceCurve) {
    std::string log;
    Run("bezier", "R12", "text", &log);
    OneSpaceCurveFromTo(log, {0, 0, 0}, {7, 0, 1});
    EXPECT_FALSE(Has(log, "is not supported")) << log;
}

// Spline-fit 3D POLYLINEs without two frame vertices (none at all, one, fit vertices only, one of
// the Bezier kind) are reported and passed over; one whose frame vertices come with fit vertices
// is a space curve of its frame alone, from its first frame vertex to its last.
TEST_F(PolylinesEndToEnd, SplineFit3DPolylinesWithoutAFrameArePassedOver) {
    std::string log;
    Run("bad3d", "R12", "text", &log);
    OneSpaceCurveFromTo(log, {0, 0, 0}, {7, 0, 1});
    if (HasFatalFailure()) return;
    // No point of the curve comes near the fit vertices' height.
    const PolylineHostView host = Host();
    for (const Piece& piece : host.curves[0]) {
        for (int j = 0; j <= 100; ++j) EXPECT_LE(piece.At(j / 100.0)[2], 2.0 + 1e-12) << j;
    }
    EXPECT_TRUE(Has(log, "was issued 4 times. Data for DXF curve type")) << log;
}

}  // namespace
