// Hatches that ezdxf writes, imported through WG2REA: each becomes one drafting shape whose
// polygons run along the hatch's boundary paths (the outline and its holes, arcs as chords within
// the curve tolerance), with the host pattern the pattern table gives for its pattern name and its
// colour and layer through the tables; the boundary's own elements do not stay. A boundary that
// does not close or holds a spline is reported and gives no shape. A solid is filled with the
// host colour pattern of its colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "curve_fixture.h"
#include "import_fixture.h"
#include "vlk_test_paths.h"

namespace {

using curve_test::Curve;
using P3 = std::array<double, 3>;

struct Path {
    std::vector<std::array<P3, 2>> lines;
    std::vector<Curve> arcs;
};

struct Hatch {
    std::string layer, pattern;
    int colour = 0;
    std::vector<Path> paths;
};

struct HatchView {
    std::vector<Hatch> hatches;
    int audit = -1;
    std::string text;
};

HatchView Peer(const std::string& file) {
    HatchView view;
    view.text = import_test::Output(std::string(ENTRY_PYTHON " ") + kEntryTestDir +
                                    "/dxf_hatches.py view '" + file + "'");
    std::istringstream in(view.text);
    for (std::string row; std::getline(in, row);) {
        std::istringstream w(row);
        std::string what;
        w >> what;
        if (what == "HATCH") {
            Hatch h;
            int paths = 0;
            w >> h.layer >> h.colour >> h.pattern >> paths;
            view.hatches.push_back(h);
        } else if (what == "PATH" && !view.hatches.empty()) {
            view.hatches.back().paths.emplace_back();
        } else if (what == "LINE" && !view.hatches.empty() && !view.hatches.back().paths.empty()) {
            std::array<P3, 2> l{};
            w >> l[0][0] >> l[0][1] >> l[1][0] >> l[1][1];
            view.hatches.back().paths.back().lines.push_back(l);
        } else if (what == "ARC" && !view.hatches.empty() && !view.hatches.back().paths.empty()) {
            Curve c;
            w >> c.c[0] >> c.c[1] >> c.u[0] >> c.u[1] >> c.v[0] >> c.v[1] >> c.t0 >> c.t1;
            view.hatches.back().paths.back().arcs.push_back(c);
        } else if (what == "AUDIT") {
            w >> view.audit;
        }
    }
    return view;
}

double SegmentDistance(const P3& p, const P3& a, const P3& b) {
    const double dx = b[0] - a[0], dy = b[1] - a[1], dd = dx * dx + dy * dy;
    const double t = dd > 0 ? std::clamp(((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / dd, 0.0, 1.0) : 0.0;
    return std::hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy);
}

// How far p lies from a boundary path.
double Off(const Path& path, const P3& p) {
    double best = 1e300;
    for (const auto& l : path.lines) best = std::min(best, SegmentDistance(p, l[0], l[1]));
    for (const Curve& c : path.arcs) best = std::min(best, curve_test::Off(c, p.data()));
    return best;
}

// Points along a boundary path.
std::vector<P3> Samples(const Path& path) {
    std::vector<P3> out;
    for (const auto& l : path.lines) {
        for (int k = 0; k <= 8; ++k) {
            out.push_back({l[0][0] + (l[1][0] - l[0][0]) * k / 8.0, l[0][1] + (l[1][1] - l[0][1]) * k / 8.0, 0});
        }
    }
    for (const Curve& c : path.arcs) {
        for (int k = 0; k <= 64; ++k) {
            P3 p{};
            curve_test::At(c, c.t0 + (c.t1 - c.t0) * k / 64.0, p.data());
            out.push_back(p);
        }
    }
    return out;
}

// A host shape: its polygons, attributes and the name of its pattern ("" for none).
struct Shape {
    std::vector<std::vector<P3>> polygons;
    int colour = 0, layer = 0;
    std::string pattern;
};

std::vector<Shape> HostShapes(const host::model::Model& m) {
    using namespace host::model;
    std::vector<Shape> out;
    for (int e = 1; e <= m.elements(); ++e) {
        const Word* r = record(m, e);
        if (r == nullptr || header(r).type != kind::kShape) continue;
        const auto b = block(r);
        Shape s;
        s.colour = header(r).colour;
        s.layer = header(r).layer;
        std::size_t at = 4;
        for (int p = 0; p < get16(b[0], 0); ++p) {
            const int n = get16(b[at], 0);
            ++at;
            std::vector<P3> polygon;
            for (int k = 0; k < n; ++k, at += 2) polygon.push_back({get_real(b[at]), get_real(b[at + 1]), 0});
            s.polygons.push_back(polygon);
        }
        const Word* sp = record(m, get32(b[3], 0));
        const Word* pattern = sp != nullptr ? record(m, get32(block(sp)[0], 0)) : nullptr;
        if (pattern != nullptr) s.pattern = get_text(block(pattern).first(kNameWords), 16);
        out.push_back(s);
    }
    return out;
}

// Whether a host polygon runs along a path: its corners on the path (to the precision of the
// degree factors that angles pass through), the path's points within the curve tolerance of its
// edges.
bool Along(const std::vector<P3>& polygon, const Path& path) {
    for (const P3& p : polygon) {
        if (Off(path, p) > 1e-8) return false;
    }
    for (const P3& p : Samples(path)) {
        double best = 1e300;
        for (std::size_t k = 0; k < polygon.size(); ++k) {
            best = std::min(best, SegmentDistance(p, polygon[k], polygon[(k + 1) % polygon.size()]));
        }
        if (best > 0.1 + 1e-9) return false;
    }
    return true;
}

int HostColour(int dxf) {
    switch (dxf) {
        case 1: return 2;
        case 2: return 5;
        case 3: return 3;
        case 5: return 4;
        default: return 1;
    }
}

int Count(const host::model::Model& m, int type) {
    int n = 0;
    import_test::ForEachElement(m, [&](const host::model::Header& h, auto) { n += h.type == type ? 1 : 0; });
    return n;
}

class HatchesEndToEnd : public import_test::ImportFixture {
  protected:
    HatchesEndToEnd() : ImportFixture("htc") {}
    void SetUp() override {
        ImportFixture::SetUp();
        if (HasFatalFailure()) return;
        Declarations("VLKDXF.IMPORT.MODEL_SPACE STRING \"draft\"\n");
    }
    HatchView Run(const std::string& kind, const std::string& format, std::string* log) {
        const std::string base = kind + "-" + format;
        const std::string file = dir_ + "/" + base + ".dxf";
        const std::string command = std::string(ENTRY_PYTHON " ") + kEntryTestDir +
                                    "/dxf_hatches.py make " + kind + " R2000 " + format + " '" +
                                    file + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        HatchView view = Peer(file);
        EXPECT_EQ(view.audit, 0) << view.text;
        // Host patterns: two hatchings the pattern table names and colour patterns.
        Model("model 10000 1\ndraft A\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -500 500 -400 400\n"
              "param STEXEP real 0.35\npattern HATCH45 1 0 2.5\npattern SOLID 1 0 0\n"
              "pattern GREEN 3 3 0\npattern REDDISH 3 8 0\npattern RED 3 2 0\n");
        EXPECT_EQ(Import(file), 0) << Log(base);
        *log = Log(base);
        return view;
    }
};

bool Has(const std::string& log, const std::string& row) { return log.find(row) != std::string::npos; }

TEST_F(HatchesEndToEnd, HatchesBecomeShapesAlongTheirBoundariesWithTheirPatterns) {
    for (const char* format : {"text", "bin"}) {
        SCOPED_TRACE(format);
        std::string log;
        const HatchView view = Run("hatches", format, &log);
        const host::model::Model& m = *host::model::slot(1);
        std::vector<Shape> shapes = HostShapes(m);
        // The solid's shape has the colour pattern of its colour.
        const auto solid = std::find_if(shapes.begin(), shapes.end(), [](const Shape& s) {
            return s.polygons.size() == 1 && s.polygons[0].size() == 4 && s.polygons[0][0][1] == 20;
        });
        ASSERT_NE(solid, shapes.end());
        EXPECT_EQ(solid->pattern, "RED");
        shapes.erase(solid);
        ASSERT_EQ(shapes.size(), view.hatches.size()) << log;
        for (const Hatch& h : view.hatches) {
            bool found = false;
            for (const Shape& s : shapes) {
                if (s.polygons.size() != h.paths.size()) continue;
                bool along = true;
                for (std::size_t k = 0; k < h.paths.size() && along; ++k) along = Along(s.polygons[k], h.paths[k]);
                if (!along) continue;
                found = true;
                EXPECT_EQ(s.colour, HostColour(h.colour));
                EXPECT_EQ(std::to_string(s.layer), h.layer);
                // ANSI31 is HATCH45 by the table; a name it does not hold takes its first row.
                EXPECT_EQ(s.pattern, h.pattern == "ANSI31" ? "HATCH45" : "SOLID") << h.pattern;
            }
            std::string listing;
            for (const Shape& s : shapes) {
                for (const auto& polygon : s.polygons) {
                    listing += "polygon";
                    for (const P3& p : polygon) listing += " (" + std::to_string(p[0]) + " " + std::to_string(p[1]) + ")";
                    listing += "\n";
                }
            }
            EXPECT_TRUE(found) << "no shape along the " << h.pattern << " hatch of colour " << h.colour << "\n"
                               << listing;
        }
        // Only the line beside the hatches is a host line: the boundaries' elements are gone.
        EXPECT_EQ(Count(m, host::model::kind::kDrawLine), 1);
        EXPECT_EQ(Count(m, host::model::kind::kDrawCircle), 0);
        EXPECT_TRUE(Has(log, "Closed Shape 8")) << log;
        // Every boundary closes where the reader can tell its edges' ends.
        EXPECT_FALSE(Has(log, "boundary path not closed")) << log;
    }
}

TEST_F(HatchesEndToEnd, OpenBoundariesAndSplineEdgesGiveNoShape) {
    std::string log;
    Run("bad", "text", &log);
    const std::vector<Shape> shapes = HostShapes(*host::model::slot(1));
    // The good hatch and the line are imported; the open boundary is refused by the shape's
    // making, the spline edge before it.
    ASSERT_EQ(shapes.size(), 1u) << log;
    EXPECT_EQ(shapes[0].polygons.size(), 1u);
    EXPECT_EQ(Count(*host::model::slot(1), host::model::kind::kDrawLine), 1);
    EXPECT_TRUE(Has(log, "while calling the routine 'gidshu' from the translator function "
                         "'aicr_DrawPattern'")) << log;
    EXPECT_TRUE(Has(log, "unable to create the geometry for an AutoCAD hatching boundry")) << log;
    // The open boundary's gap lies between its last edge and its first: the reader warns of it.
    EXPECT_TRUE(Has(log, "boundary path not closed")) << log;
    EXPECT_TRUE(Has(log, "Closed Shape 1")) << log;
}

TEST_F(HatchesEndToEnd, DegenerateAndLongBoundariesKeepTheRunGoing) {
    // Processor time of an import of the hostile drawing with a square of 4 n edges.
    const auto import = [&](const std::string& kind) {
        const std::string file = dir_ + "/" + kind + ".dxf";
        if (!std::filesystem::exists(file)) {
            const std::string command = std::string(ENTRY_PYTHON " ") + kEntryTestDir +
                                        "/dxf_hatches.py make " + kind + " R2000 text '" + file + "'";
            EXPECT_EQ(std::system(command.c_str()), 0) << command;
        }
        Model("model 100000 1\ndraft A\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -500 500 -400 400\n"
              "param STEXEP real 0.35\npattern HATCH45 1 0 2.5\npattern SOLID 1 0 0\n");
        const std::clock_t start = std::clock();
        EXPECT_EQ(Import(file), 0) << Log(kind);
        return double(std::clock() - start) / CLOCKS_PER_SEC;
    };
    import("hostile-eighth");  // warms the allocator and the caches
    const double small = import("hostile-eighth");
    const double large = import("hostile");
    const std::string log = Log("hostile");
    // The square of 32000 edges is chained whatever their order, in time linear in the edges; the
    // paths of one vertex or none give no shape; the good hatch and the line are imported.
    const std::vector<Shape> shapes = HostShapes(*host::model::slot(1));
    ASSERT_EQ(shapes.size(), 2u) << log;
    const auto square = std::find_if(shapes.begin(), shapes.end(), [](const Shape& s) {
        return s.polygons.size() == 1 && s.polygons[0].size() == 32000;
    });
    ASSERT_NE(square, shapes.end()) << log;
    for (const P3& p : square->polygons[0]) {
        EXPECT_TRUE(p[0] == 0 || p[0] == 500 || p[1] == 0 || p[1] == 500) << p[0] << " " << p[1];
    }
    EXPECT_EQ(Count(*host::model::slot(1), host::model::kind::kDrawLine), 1);
    // Chaining by trying every edge after every other took some ten seconds at 32000 edges: eight
    // times the edges took sixty-four times as long. The import as a whole grows a little faster
    // than the edges, hence the bound of two and a half times eight.
    EXPECT_LT(large, 20.0 * std::max(small, 1e-2)) << small << " s for 4,000 edges, " << large << " s for 32,000";
}

}  // namespace
