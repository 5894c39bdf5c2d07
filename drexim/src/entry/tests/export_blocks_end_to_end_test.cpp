// Curves, line strings, shapes, composite curves, graphic primitives, nested details with their
// dittos, symbols and space dittos exported through WG1WRI and read back by ezdxf: the file is
// audit-clean and every piece lies where the host model puts it in the world.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "export_fixture.h"
#include "import_fixture.h"
#include "vlk_test_paths.h"

namespace {

// Detail and element numbers follow the statements (the master workspace is 1).
constexpr const char* kBlocksDrawing = R"(model 100000 1
tolerances 0.001 0.001 100000 0.03 20
detail INNER                                  # 2
bplane 0 0 0 1 0 0 0 1 0                      # 3
dline 0 0 4 0                                 # 4
dline 4 0 4 2                                 # 5
detail OUTER                                  # 6
bplane 0 0 0 1 0 0 0 1 0                      # 7
dline 0 0 0 3                                 # 8
element 90:1 i:2,0 1 1 0 1 -1 0 10 0          # 9 INNER turned a quarter, moved by (10, 0)
detail SYM                                    # 10
bplane 0 0 0 1 0 0 0 1 0                      # 11
dline 0 0 1 1                                 # 12
detail SPACE form=4                           # 13
line 0 0 0 1 0 0                              # 14
line 0 0 0 0 0 2                              # 15
master
symbol VALVE detail=10                        # 16
draft A                                       # 17
bplane 0 0 0 1 0 0 0 1 0                      # 18
view 1 0 0 0 -500 500 -400 400                # 19
dcurve 1 2 0 1 arc 0 0 0 0 1 1 0 -1 vol 0 0 0 0 arc 0 0 1 0 1 -1 vol 0 0 0 0
linestring 0 10 5 10 5 15
shape 0 0 polygon 1 20 0 24 0 24 4 20 4 polygon 1 21 1 22 1 22 2 form=1
line 30 0 0 31 0 0                            # 23 (in no set: not exported on its own)
line 31 0 0 31 1 0                            # 24
line 31 1 0 30 0 0                            # 25
element 90:1 i:6,0 1 1 1 0 0 1 50 50          # 26 OUTER at (50, 50)
element 90:1 i:6,0 1 1 1 0 0 -1 60 50         # 27 OUTER mirrored in y at (60, 50)
element 95:1 i:16,0 2 0 0 2 70 0              # 28 VALVE twice as large at (70, 0)
element 95:1 i:16,0 -1 0 0 1 80 0             # 29 VALVE mirrored in x at (80, 0)
set GEO
element 24:1 i:3,0 i:23,0 i:24,0 i:25,0       # a composite curve of the three lines
curve 1 2 0 1 arc 0 0 0 0 0 1 0 0 0 1 0 0 0 1 vol 0 0 0 0 0 0 arc 0 0 1 1 1 1 2 3 0 1 3 0 0 1 vol 0 0 0 0 0 0
solid 200 0 0 201 0 0 201 1 0 200 1 0 face 0 0 1 contour 1 2 3 contour 1 2 3 4
element 28:1 i:13,0 0 1 0 -1 0 0 0 0 1 100 0 0   # SPACE turned a quarter about Z at (100, 0, 0)
element 28:1 i:13,0 1 0 0 0 0 1 0 -1 0 0 100 0   # SPACE tilted: its Y along Z, at (0, 100, 0)
element 28:1 i:13,0 -1 0 0 0 1 0 0 0 1 0 200 0  # SPACE mirrored in x at (0, 200, 0)
)";

struct Piece {
    std::string kind, layer;
    int depth = 0;
    bool closed = false;
    std::vector<double> xyz;
    std::size_t size() const { return xyz.size() / 3; }
    const double* at(std::size_t k) const { return &xyz[3 * k]; }
};

struct World {
    std::vector<Piece> pieces;
    std::vector<std::string> inserts;
    int audit = -1;
    std::string text;
};

World ReadBlocksWorld(const std::string& file) {
    World w;
    w.text = import_test::Output(std::string(ENTRY_PYTHON " ") + kEntryTestDir + "/dxf_world.py '" +
                                 file + "'");
    std::istringstream in(w.text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "AUDIT") {
            words >> w.audit;
        } else if (kind == "INSERT") {
            w.inserts.push_back(line);
        } else if (!kind.empty()) {
            Piece p;
            p.kind = kind;
            int closed = 0;
            std::size_t n = 0;
            words >> p.depth >> p.layer >> closed >> n;
            p.closed = closed != 0;
            p.xyz.resize(3 * n);
            for (double& v : p.xyz) words >> v;
            w.pieces.push_back(std::move(p));
        }
    }
    return w;
}

double Distance(const double* a, const double* b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

// The distance of q from the chain of a piece's points.
double FromChain(const Piece& p, const double* q) {
    double best = p.size() > 0 ? Distance(p.at(0), q) : 1e300;
    for (std::size_t k = 0; k + 1 < p.size(); ++k) {
        const double* a = p.at(k);
        const double* b = p.at(k + 1);
        double d[3], e[3], dd = 0, t = 0;
        for (int i = 0; i < 3; ++i) {
            d[i] = b[i] - a[i];
            dd += d[i] * d[i];
            t += (q[i] - a[i]) * d[i];
        }
        t = dd > 0 ? std::fmin(1.0, std::fmax(0.0, t / dd)) : 0.0;
        for (int i = 0; i < 3; ++i) e[i] = a[i] + t * d[i];
        best = std::fmin(best, Distance(e, q));
    }
    return best;
}

// The first piece of a kind and depth running from a to b (either way), or null.
const Piece* Segment(const World& w, const std::string& kind, int depth, std::vector<double> a,
                     std::vector<double> b) {
    for (const Piece& p : w.pieces) {
        if (p.kind != kind || p.depth != depth || p.size() < 2) continue;
        const double* s = p.at(0);
        const double* e = p.at(p.size() - 1);
        if ((Distance(s, a.data()) < 1e-9 && Distance(e, b.data()) < 1e-9) ||
            (Distance(s, b.data()) < 1e-9 && Distance(e, a.data()) < 1e-9)) {
            return &p;
        }
    }
    return nullptr;
}

// The first curve or polyline of model or paper space from a to b.
const Piece* Polyline(const World& w, std::vector<double> a, std::vector<double> b) {
    for (const char* kind : {"SPLINE", "LWPOLYLINE", "POLYLINE"}) {
        if (const Piece* p = Segment(w, kind, 0, a, b)) return p;
    }
    return nullptr;
}

class ExportBlocksEndToEnd : public export_test::ExportFixture {
  protected:
    ExportBlocksEndToEnd() : ExportFixture("blocks") {}
    World ExportAt(int release) {
        Model(kBlocksDrawing);
        WriteDeclarations("VLKDXF.INITIALIZE.DLNAME STRING \"" + dir_ + "\"\n" +
                          "VLKDXF.INITIALIZE.LOG_DIRECTORY STRING \"" + dir_ + "\"\n" +
                          export_test::kTables + export_test::kStartModel +
                          "VLKDXF.EXPORT.DRAFT STRING \"paper\"\n"
                          "VLKDXF.EXPORT.AUTOCAD_VERSION INTEGER " + std::to_string(release) + "\n");
        const std::string file = dir_ + "/blocks" + std::to_string(release) + ".dxf";
        EXPECT_EQ(Export(file), 0) << Slurp(dir_ + "/blocks" + std::to_string(release) + ".log");
        return ReadBlocksWorld(file);
    }
};

// Points along the drafting curve: x = u, y = u - u^2 on its first arc, x = 1 + u, y = -u on
// its second; and along the space curve: (u, u^2, u^3), then on to (2, 4, 8).
std::vector<std::vector<double>> DraftingCurve() {
    std::vector<std::vector<double>> out;
    for (int k = 0; k <= 100; ++k) {
        const double u = k / 100.0;
        out.push_back({u, u - u * u, 0});
        out.push_back({1 + u, -u, 0});
    }
    return out;
}
std::vector<std::vector<double>> SpaceCurve() {
    std::vector<std::vector<double>> out;
    for (int k = 0; k <= 100; ++k) {
        const double u = k / 100.0;
        out.push_back({u, u * u, u * u * u});
        out.push_back({1 + u, 1 + 2 * u + u * u, 1 + 3 * u + 3 * u * u + u * u * u});
    }
    return out;
}

TEST_F(ExportBlocksEndToEnd, EveryPieceLiesWhereTheHostPutsIt) {
    for (int release : {2000, 12}) {
        SCOPED_TRACE("release " + std::to_string(release));
        const World w = ExportAt(release);
        ASSERT_EQ(w.audit, 0) << w.text;
        // The curves: SPLINEs from release 13, else polylines within the curve tolerance.
        const double tolerance = release >= 13 ? 1e-6 : 0.001 + 1e-9;
        const Piece* drafting = Polyline(w, {0, 0, 0}, {2, -1, 0});
        const Piece* space = Polyline(w, {0, 0, 0}, {2, 4, 8});
        ASSERT_NE(drafting, nullptr) << w.text;
        ASSERT_NE(space, nullptr) << w.text;
        EXPECT_EQ(drafting->kind == "SPLINE", release >= 13);
        EXPECT_EQ(space->kind == "SPLINE", release >= 13);
        for (const auto& q : DraftingCurve()) EXPECT_LE(FromChain(*drafting, q.data()), tolerance);
        for (const auto& q : SpaceCurve()) EXPECT_LE(FromChain(*space, q.data()), tolerance);
        // The line string is open, the shape's outlines closed.
        const Piece* string = Polyline(w, {0, 10, 0}, {5, 15, 0});
        ASSERT_NE(string, nullptr) << w.text;
        EXPECT_FALSE(string->closed);
        EXPECT_EQ(string->size(), 3u);
        int outlines = 0;
        for (const Piece& p : w.pieces) {
            if (p.kind.find("POLYLINE") != std::string::npos && p.closed && p.depth == 0) ++outlines;
        }
        EXPECT_EQ(outlines, 2);
        // The composite curve's lines inside its block, once.
        EXPECT_NE(Segment(w, "LINE", 1, {30, 0, 0}, {31, 0, 0}), nullptr) << w.text;
        EXPECT_NE(Segment(w, "LINE", 1, {31, 1, 0}, {30, 0, 0}), nullptr);
        EXPECT_EQ(Segment(w, "LINE", 0, {30, 0, 0}, {31, 0, 0}), nullptr);
        // OUTER at (50, 50) and mirrored at (60, 50), with INNER turned inside it.
        EXPECT_NE(Segment(w, "LINE", 1, {50, 50, 0}, {50, 53, 0}), nullptr);
        EXPECT_NE(Segment(w, "LINE", 2, {60, 50, 0}, {60, 54, 0}), nullptr);
        EXPECT_NE(Segment(w, "LINE", 2, {60, 54, 0}, {58, 54, 0}), nullptr);
        EXPECT_NE(Segment(w, "LINE", 1, {60, 50, 0}, {60, 47, 0}), nullptr);
        EXPECT_NE(Segment(w, "LINE", 2, {70, 50, 0}, {70, 46, 0}), nullptr);
        EXPECT_NE(Segment(w, "LINE", 2, {70, 46, 0}, {68, 46, 0}), nullptr);
        // The symbol's two occurrences.
        EXPECT_NE(Segment(w, "LINE", 1, {70, 0, 0}, {72, 2, 0}), nullptr);
        EXPECT_NE(Segment(w, "LINE", 1, {80, 0, 0}, {79, 1, 0}), nullptr);
        // The space detail turned about Z, tilted and mirrored.
        EXPECT_NE(Segment(w, "LINE", 1, {100, 0, 0}, {100, 1, 0}), nullptr);
        EXPECT_NE(Segment(w, "LINE", 1, {100, 0, 0}, {100, 0, 2}), nullptr);
        EXPECT_NE(Segment(w, "LINE", 1, {0, 100, 0}, {1, 100, 0}), nullptr);
        EXPECT_NE(Segment(w, "LINE", 1, {0, 100, 0}, {0, 98, 0}), nullptr);
        EXPECT_NE(Segment(w, "LINE", 1, {0, 200, 0}, {-1, 200, 0}), nullptr);
        EXPECT_NE(Segment(w, "LINE", 1, {0, 200, 0}, {0, 200, 2}), nullptr);
        // The graphic primitive's faces: a triangle with its third corner twice, a square.
        int faces = 0;
        for (const Piece& p : w.pieces) {
            if (p.kind != "3DFACE" || p.depth != 1) continue;
            ++faces;
            EXPECT_EQ(p.at(0)[0], 200);
        }
        EXPECT_EQ(faces, 2);
        // Each detail's elements are in one block: 2 lines of INNER under each of 2 OUTERs.
        int inner = 0;
        for (const std::string& i : w.inserts) inner += i == "INSERT 1 INNER";
        EXPECT_EQ(inner, 2) << w.text;
        // The run report counts every element translated: a drafting detail once however often
        // it is placed, a space detail at every placement, a symbol as a symbol. Unused details
        // are exported too: SYM as a detail of its own, SPACE once more.
        const std::string log = Slurp(dir_ + "/blocks" + std::to_string(release) + ".log");
        const struct {
            const char* kind;
            int count;
        } counts[] = {{"Draw Curve", 1},         {"Space Curve", 1},
                      {"Line String", 1},        {"Closed Shape", 1},
                      {"Composite Curve", 1},    {"Graphic Primitive (1)", 1},
                      {"Draw Ditto", 3},         {"Draw Detail Workspace", 3},
                      {"Space Ditto", 3},        {"Space Detail Workspace", 4},
                      {"Symbol Occurrence", 2},  {"Symbol", 1}};
        for (const auto& c : counts) {
            const std::size_t at = log.find("\n" + std::string(c.kind) + "  ");
            ASSERT_NE(at, std::string::npos) << c.kind << "\n" << log;
            const std::size_t end = log.find('\n', at + 1);
            const std::string line = log.substr(at + 1, end - at - 1);
            EXPECT_EQ(std::stoi(line.substr(line.find_last_of(' ') + 1)), c.count) << line;
        }
    }
}

}  // namespace
