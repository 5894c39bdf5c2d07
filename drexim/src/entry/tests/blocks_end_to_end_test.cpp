// Blocks and inserts that ezdxf writes, imported through WG2REA: every line and arc that ezdxf
// shows through the inserts is where the host's dittos place their details' elements, with the
// elements' colours and layers through the tables; dittos and details are counted in the run
// report, and blocks that insert themselves or are missing are reported and passed over.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "curve_fixture.h"
#include "host/errors/errors.h"
#include "import_fixture.h"
#include "vlk_test_paths.h"

namespace {

using curve_test::Curve;
using P3 = std::array<double, 3>;

struct Line {
    std::string space, layer;
    int colour = 0;
    P3 a{}, b{};
};

struct Drawing {
    std::vector<Line> lines;
    std::vector<Curve> arcs;
    std::map<std::string, int> inserts;  // top-level inserts and array copies by space
    int audit = -1;
    std::string text;
};

// The host colour of a DXF colour by the colour table the tests run with.
int HostColour(int dxf) {
    static const std::map<int, int> table = {{7, 1},  {1, 2},  {3, 3},  {5, 4},   {2, 5},   {6, 6},
                                             {4, 7},  {8, 8},  {9, 9},  {10, 10}, {30, 11}, {40, 12},
                                             {140, 13}, {200, 14}, {250, 15}, {0, 0}};
    const auto found = table.find(dxf);
    return found != table.end() ? found->second : 1;
}

Drawing Peer(const std::string& file) {
    Drawing d;
    d.text = import_test::Output(std::string(ENTRY_PYTHON " ") + kEntryTestDir +
                                 "/dxf_blocks.py view '" + file + "'");
    std::istringstream in(d.text);
    for (std::string row; std::getline(in, row);) {
        std::istringstream w(row);
        std::string what;
        w >> what;
        if (what == "LINE") {
            Line l;
            w >> l.space >> l.layer >> l.colour >> l.a[0] >> l.a[1] >> l.a[2] >> l.b[0] >> l.b[1] >> l.b[2];
            l.colour = HostColour(l.colour);
            d.lines.push_back(l);
        } else if (what == "ARC") {
            Curve c;
            w >> c.space >> c.layer >> c.colour;
            for (double* v : {c.c, c.u, c.v}) w >> v[0] >> v[1] >> v[2];
            w >> c.t0 >> c.t1;
            c.colour = HostColour(c.colour);
            c.kind = "arc";
            d.arcs.push_back(c);
        } else if (what == "INSERTS") {
            std::string space;
            int n = 0;
            w >> space >> n;
            d.inserts[space] = n;
        } else if (what == "AUDIT") {
            w >> d.audit;
        }
    }
    return d;
}

// x' = m[4i..4i+2] . x + m[4i+3], row by row.
using Affine = std::array<double, 12>;
constexpr Affine kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};

Affine Then(const Affine& outer, const Affine& inner) {
    Affine r{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            double s = j == 3 ? outer[4 * i + 3] : 0.0;
            for (int k = 0; k < 3; ++k) s += outer[4 * i + k] * inner[4 * k + j];
            r[4 * i + j] = s;
        }
    }
    return r;
}

void Apply(const Affine& m, double* p, bool point) {
    const double x[3] = {p[0], p[1], p[2]};
    for (int i = 0; i < 3; ++i) {
        p[i] = m[4 * i] * x[0] + m[4 * i + 1] * x[1] + m[4 * i + 2] * x[2] + (point ? m[4 * i + 3] : 0.0);
    }
}

// The lines and arcs a host model shows: the elements of the master workspace, and through each
// ditto the elements of its detail where the ditto places them.
class HostDrawing {
  public:
    explicit HostDrawing(const host::model::Model& m) : m_(m) {
        Walk(static_cast<int>(m.g(host::model::ges::kMaster)), kIdentity, "", 0);
    }
    Drawing drawing;
    std::map<std::string, int> dittos;  // dittos of the master workspace by space
    std::vector<std::pair<int, int>> ditto_attributes;  // their colours and layers

  private:
    void Walk(int ws, const Affine& place, const std::string& space, int depth) {
        using namespace host::model;
        ASSERT_LT(depth, 100) << "dittos nested without end";
        for (int e = 1; e <= m_.elements(); ++e) {
            const Word* r = record(m_, e);
            if (r == nullptr) continue;
            const Header h = header(r);
            if (h.workspace != ws || is_structure(h.type, h.form)) continue;
            const auto b = block(r);
            const auto v = [b](std::size_t k) { return get_real(b[k]); };
            const std::string here = !space.empty() ? space : is_drafting(h.type) ? "PS" : "MS";
            if (h.type == kind::kLine || h.type == kind::kDrawLine) {
                Line l{here, std::to_string(h.layer), h.colour, {}, {}};
                if (h.type == kind::kLine) {
                    for (int c = 0; c < 3; ++c) l.a[c] = v(5 + c) + v(0) * v(2 + c), l.b[c] = v(5 + c) + v(1) * v(2 + c);
                } else {
                    const double nv[2] = {v(0), v(1)}, d[2] = {v(1), -v(0)};
                    for (int c = 0; c < 2; ++c) l.a[c] = v(2) * nv[c] + v(3) * d[c], l.b[c] = v(2) * nv[c] + v(4) * d[c];
                }
                Apply(place, l.a.data(), true);
                Apply(place, l.b.data(), true);
                drawing.lines.push_back(l);
            } else if (Curve c; curve_test::HostCurve(h, v, &c)) {
                c.space = here;
                c.kind = "arc";
                Apply(place, c.c, true);
                Apply(place, c.u, false);
                Apply(place, c.v, false);
                drawing.arcs.push_back(c);
            } else if (h.type == kind::kSpaceDitto || h.type == kind::kDrawDitto) {
                Affine d = kIdentity;
                if (h.type == kind::kSpaceDitto) {
                    for (int i = 0; i < 3; ++i) {
                        for (int j = 0; j < 4; ++j) d[4 * i + j] = v(1 + 3 * j + i);
                    }
                } else {
                    d = {v(3), v(5), 0, v(7), v(4), v(6), 0, v(8), 0, 0, 1, 0};
                }
                if (depth == 0) {
                    ++dittos[here];
                    ditto_attributes.emplace_back(h.colour, h.layer);
                }
                Walk(get32(b[0], 0), Then(place, d), here, depth + 1);
            }
        }
    }
    const host::model::Model& m_;
};

double Apart(const P3& a, const P3& b) { return curve_test::Distance(a.data(), b.data()); }

// Every line and arc of `want` is one of `got` (each used once), of the same space, layer and
// colour, within the tolerance; there are as many of each.
void ExpectSame(const Drawing& want, const Drawing& got, double tolerance) {
    ASSERT_EQ(want.lines.size(), got.lines.size()) << want.text;
    std::vector<bool> used(got.lines.size(), false);
    for (const Line& w : want.lines) {
        bool found = false;
        for (std::size_t k = 0; k < got.lines.size() && !found; ++k) {
            const Line& g = got.lines[k];
            // Colour 0 (BYBLOCK) is the first insert's, whichever that was.
            if (used[k] || g.space != w.space || g.layer != w.layer || (w.colour != 0 && g.colour != w.colour)) {
                continue;
            }
            const bool same = (Apart(w.a, g.a) <= tolerance && Apart(w.b, g.b) <= tolerance) ||
                              (Apart(w.a, g.b) <= tolerance && Apart(w.b, g.a) <= tolerance);
            if (same) used[k] = found = true;
        }
        EXPECT_TRUE(found) << "no host line " << w.space << " layer " << w.layer << " colour " << w.colour
                           << " (" << w.a[0] << " " << w.a[1] << " " << w.a[2] << ") (" << w.b[0] << " "
                           << w.b[1] << " " << w.b[2] << ")";
    }
    curve_test::ExpectSameCurves(want.arcs, got.arcs, tolerance, true);
}

class BlocksEndToEnd : public import_test::ImportFixture {
  protected:
    BlocksEndToEnd() : ImportFixture("blk") {}
    void SetUp() override {
        ImportFixture::SetUp();
        if (HasFatalFailure()) return;
        Declarations("");
    }
    // Imports a file ezdxf writes and gives ezdxf's view of it and the run log.
    Drawing Run(const std::string& kind, const std::string& release, const std::string& format,
                std::string* log, int ier = 0) {
        const std::string base = kind + "-" + release + "-" + format;
        const std::string file = dir_ + "/" + base + ".dxf";
        const std::string command = std::string(ENTRY_PYTHON " ") + kEntryTestDir +
                                    "/dxf_blocks.py make " + kind + " " + release + " " + format +
                                    " '" + file + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        Drawing view = Peer(file);
        EmptyModel();
        EXPECT_EQ(Import(file), ier) << Log(base);
        *log = Log(base);
        return view;
    }
};

bool Has(const std::string& log, const std::string& row) { return log.find(row) != std::string::npos; }


TEST_F(BlocksEndToEnd, InsertsPlaceTheirBlocksWhereEzdxfShowsThem) {
    for (const char* release : {"R12", "R2000"}) {
        for (const char* format : {"text", "bin"}) {
            SCOPED_TRACE(std::string(release) + " " + format);
            std::string log;
            const Drawing view = Run("blocks", release, format, &log);
            EXPECT_EQ(view.audit, 0) << view.text;
            const HostDrawing host(*host::model::slot(1));
            // Model-space inserts are space dittos, paper-space ones drafting dittos: one for each
            // insert and each copy of an array, nested blocks through dittos in their details.
            ExpectSame(view, host.drawing, 1e-9);
            EXPECT_EQ(host.dittos.at("MS"), view.inserts.at("MS"));
            EXPECT_EQ(host.dittos.at("PS"), view.inserts.at("PS"));
            // A ditto has the colour its insert gives itself (BYLAYER and BYBLOCK give 0) and its
            // insert's layer: the first BOLT colour 5, each copy of the BOLT array 2, the mirrored
            // NUT 1; PAIR is on layer 17, the others on 0.
            std::map<std::pair<int, int>, int> attributes;
            for (const auto& a : host.ditto_attributes) ++attributes[a];
            const int all = view.inserts.at("MS") + view.inserts.at("PS");
            EXPECT_EQ(attributes, (std::map<std::pair<int, int>, int>{
                                      {{0, 0}, all - 9}, {{0, 17}, 1}, {{HostColour(5), 0}, 1},
                                      {{HostColour(2), 0}, 6}, {{HostColour(1), 0}, 1}}));
            // Two of the space dittos and two of the drafting ones are in the details of PAIR.
            for (const std::string row : {"Space Ditto 16", "Draw Ditto 6", "Space Detail Workspace 7",
                                          "Draw Detail Workspace 3",
                                          "The DXF block, EMPTY, is empty.",
                                          "The block name, A_LONG_BLOCK_NAME_2, is already in use as, "
                                          "A_LONG_BLOCK_NAM. This block name has been changed to DETAIL "}) {
                EXPECT_TRUE(Has(log, row)) << row << "\n" << log;
            }
        }
    }
}

TEST_F(BlocksEndToEnd, DraftingImportPlacesEveryBlockAsADraftingDitto) {
    Declarations("VLKDXF.IMPORT.MODEL_SPACE STRING \"draft\"\n");
    std::string log;
    Drawing view = Run("flat", "R2000", "text", &log);
    // Only model space is imported in drafting work, seen from above.
    std::erase_if(view.lines, [](const Line& l) { return l.space != "MS"; });
    std::erase_if(view.arcs, [](const Curve& c) { return c.space != "MS"; });
    for (Line& l : view.lines) l.space = "PS", l.a[2] = l.b[2] = 0;
    for (Curve& c : view.arcs) c.space = "PS", c.c[2] = c.u[2] = c.v[2] = 0;
    const HostDrawing host(*host::model::slot(1));
    ExpectSame(view, host.drawing, 1e-9);
    EXPECT_EQ(host.dittos.at("PS"), view.inserts.at("MS"));
    EXPECT_FALSE(host.dittos.contains("MS"));
    EXPECT_TRUE(Has(log, "Draw Ditto 15")) << log;
}

TEST_F(BlocksEndToEnd, BlocksThatInsertThemselvesAndMissingBlocksArePassedOver) {
    for (const char* release : {"R12", "R2000"}) {
        SCOPED_TRACE(release);
        std::string log;
        const Drawing view = Run("bad", release, "text", &log);
        const HostDrawing host(*host::model::slot(1));
        // The loop's detail holds its line and no ditto of itself; the missing block gives no
        // ditto; the good insert and the line are imported all the same.
        Drawing want = view;
        Line loop{"MS", "9", HostColour(1), {0, 0, 0}, {2, 0, 0}};
        want.lines.push_back(loop);
        ExpectSame(want, host.drawing, 1e-9);
        EXPECT_EQ(host.dittos.at("MS"), 2);
        EXPECT_TRUE(Has(log, "The DXF block, LOOP, inserts itself. The insert has been left out.")) << log;
        EXPECT_TRUE(Has(log, "refers to no block of the file. The insert has been left out.")) << log;
        EXPECT_TRUE(Has(log, "Space Ditto 2")) << log;
    }
}

TEST_F(BlocksEndToEnd, NestingIsBoundedAndLoopsThroughOtherBlocksAreCut) {
    std::string log;
    // What the bound cuts is lost: the import is partial.
    Run("deep", "R2000", "text", &log, host::err::kExchangeLeftOut);
    // 64 blocks of the chain are filled, each holding the ditto of the next but the last; the
    // loop P, Q, P stops where P comes back. The line beside them is imported all the same.
    EXPECT_TRUE(Has(log, "The DXF/DWG block D64 lies 65 blocks deep, deeper than the import nests details")) << log;
    EXPECT_TRUE(Has(log, "The DXF block, P, inserts itself.")) << log;
    EXPECT_TRUE(Has(log, "Space Ditto 66")) << log;
    EXPECT_TRUE(Has(log, "Space Detail Workspace 66")) << log;
    const HostDrawing host(*host::model::slot(1));
    EXPECT_EQ(host.dittos.at("MS"), 2);
    EXPECT_EQ(std::count_if(host.drawing.lines.begin(), host.drawing.lines.end(),
                            [](const Line& l) { return l.layer == "17"; }),
              1);
}

TEST_F(BlocksEndToEnd, AnArrayOfTooManyCopiesIsLeftOut) {
    // ezdxf would lay out a billion copies to show it: the file is only imported.
    const std::string file = dir_ + "/huge.dxf";
    const std::string command = std::string(ENTRY_PYTHON " ") + kEntryTestDir +
                                "/dxf_blocks.py make huge R2000 text '" + file + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EmptyModel();
    // The array left out is a loss the caller hears of.
    EXPECT_EQ(Import(file), host::err::kExchangeLeftOut) << Log("huge");
    guerjo();
    const std::string log = Log("huge");
    EXPECT_TRUE(Has(log, "has an array of 32767 rows and 32767 columns, more than 100000 copies. The insert has "
                         "been left out.")) << log;
    // The small array and the line are imported all the same: on layer 17 the line and the
    // bolt's line in each of the four copies.
    const HostDrawing host(*host::model::slot(1));
    EXPECT_EQ(host.dittos.at("MS"), 4);
    EXPECT_TRUE(Has(log, "Space Ditto 4")) << log;
    EXPECT_EQ(std::count_if(host.drawing.lines.begin(), host.drawing.lines.end(),
                            [](const Line& l) { return l.layer == "17"; }),
              5);
}

TEST_F(BlocksEndToEnd, SpaceDittosKeepEachAxisItsOwnScale) {
    std::string log;
    const Drawing view = Run("stretched", "R2000", "text", &log);
    const HostDrawing host(*host::model::slot(1));
    EXPECT_EQ(host.dittos.at("MS"), 2);
    ExpectSame(view, host.drawing, 1e-9);
}

TEST_F(BlocksEndToEnd, InsertsOfZeroScaleAndBlocksOfNoNameAreStillPlaced) {
    std::string log;
    Run("zero", "R2000", "text", &log);
    // A space ditto takes the least scale, a drafting one the zero scale as it is; the block
    // named only by $ signs gets a detail of the empty name.
    const HostDrawing host(*host::model::slot(1));
    EXPECT_EQ(host.dittos.at("MS"), 2);
    EXPECT_EQ(host.dittos.at("PS"), 2);
    for (const std::string row : {"Space Ditto 2", "Draw Ditto 2", "Space Detail Workspace 2"})
        EXPECT_TRUE(Has(log, row)) << row << "\n" << log;
}

}  // namespace
