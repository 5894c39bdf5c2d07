// The component records of an exported annotation: made and freed around it (nested exports
// reuse them), filled from host dimensions of each kind through the element's placement, symbols
// drawn at the symbol scale, extension lines slanted, dimension lines drawn at the view's scale
// by the host's rule, and a leader text's shoulder put to start at its leader.
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "aomp/aomp_dimdata.h"
#include "aomp/aomp_frame.h"
#include "aomp/tests/export_fixture.h"
#include "host/model/annotation_data.h"
#include "host/model/routines.h"

namespace {

// Absolute tolerance for coordinates that passed through matrix arithmetic. Values that are only
// handed on, such as types, counts and symbol positions, are compared exactly instead.
constexpr double kTol = 1e-12;

class DimensionComponentsTest : public ExportMappingTest {
  protected:
    // Must come before a dimension is made, since it starts the translator and its host model. The
    // text in `drawing` is appended after the fixed elements, so the element constants below stay
    // right whatever a test adds; `exports` carries export settings.
    void Run(const std::string& drawing = "", const std::string& exports = "") {
        Start(std::string(kHead) + "dpoint 0 0\ndpoint 30 0\ndline 0 0 40 30\ndcircle 100 100 10 0 360\n"
                                   "dcircle 0 0 10 0 90\ndline 0 0 50 0\n" + drawing,
              "", exports);
        // Three rows of four numbers, the translation in the last of each row, so a host point (0,
        // 0) lands on (10, 20). A test that wants host coordinates back unchanged calls Place
        // again with the identity.
        Place({1, 0, 0, 10, 0, 1, 0, 20, 0, 0, 1, 0});
    }
    // A failed ASSERT leaves a test with its bracket still open. Each aomp_DeleteDimData lowers
    // AOMP_AnnotCount by one, so the loop closes nested brackets too, before the base fixture does
    // its own cleanup.
    void TearDown() override {
        while (AOMP_AnnotCount > 0) aomp_DeleteDimData();
        ExportMappingTest::TearDown();
    }
    // Elements of the head and the drawing above, in order after the head's five.
    static constexpr int kP1 = 5, kP2 = 6, kLine = 7, kCircle = 8, kArc = 9, kLine2 = 10;

    // Measures between kP1 at (0, 0) and kP2 at (30, 0). The checks are EXPECT because a
    // googletest ASSERT cannot be used in a function that returns a value; after a failure the
    // caller gets what stands in `dim`, which starts at 0.
    static int Distance(double y = 20) {
        const int n = 1, three = 3, kind[2] = {4, 3}, z = 0, one = 1, p1 = kP1, p2 = kP2;
        const double at[2] = {0, y}, zero = 0;
        int dim = 0, ier = 0;
        EXPECT_EQ(gycdbe(&n, &three, kind, &z, &zero, &one, at, &zero, &z, &p1, &p2, at, at, &dim, &ier), 0) << ier;
        return dim;
    }
    // Overwrites a named parameter of an element that already exists. The arguments go by address,
    // with the length of the name by value at the end. An ASSERT that fails here returns from this
    // helper only, and the test goes on with the old parameter.
    static void SetInt(int elem, const char* name, std::vector<int> v) {
        const host::Name8 nm(name);
        const int n = 1, size = 4, count = static_cast<int>(v.size());
        int ier = 0;
        ASSERT_EQ(gympar(&n, &elem, nm.data(), &size, &count, v.data(), &ier, nm.size()), 0);
    }
    // Same call as SetInt with a value size of 8 bytes instead of 4; the size has to match the
    // element type of `v`, because the routine gets only an address.
    static void SetReal(int elem, const char* name, std::vector<double> v) {
        const host::Name8 nm(name);
        const int n = 1, size = 8, count = static_cast<int>(v.size());
        int ier = 0;
        ASSERT_EQ(gympar(&n, &elem, nm.data(), &size, &count, v.data(), &ier, nm.size()), 0);
    }
    // The argument is an untyped pointer, so nothing checks that T is the struct the record really
    // holds: the type and the AOMP_ global have to be paired correctly at each use.
    template <class T>
    static T* Record(void* r) {
        return static_cast<T*>(r);
    }
};

// Every kind of host dimension read into the records with its counts, each point moved by the
// placement's translation (10, 20).
TEST_F(DimensionComponentsTest, EveryKindReadThroughThePlacement) {
    Run();
    const int n = 1, one = 1, two = 2, z = 0, ccw = 2;
    const double at[2] = {0, 60}, zero = 0, q1[2] = {20, 0}, q2[2] = {12, 16};
    // `make` is run inside the loop, so each dimension is created just before it is read. The
    // three numbers are the expected extension lines, dimension lines and symbols; a radius, for
    // instance, has 0, 1 and 1.
    struct Case {
        const char* what;
        std::function<int()> make;
        int ext, dim, sym;
    };
    // The lambdas capture the locals above by reference and return their own `d`, which starts at
    // 0, so a host routine that makes nothing is caught by the check for a positive element
    // number.
    const std::vector<Case> cases = {
        {"distance", [] { return Distance(); }, 2, 1, 2},
        {"length",
         [&] {
             int d = 0, ier = 0;
             const int line = kLine;
             gycdln(&n, &one, &one, at, &zero, &z, &line, &two, &z, &z, &d, &ier);
             return d;
         },
         2, 1, 2},
        {"radius",
         [&] {
             int d = 0, ier = 0;
             const int c = kCircle;
             gycdrc(&n, &one, at, at, &c, &d, &ier);
             return d;
         },
         0, 1, 1},
        {"diameter",
         [&] {
             int d = 0, ier = 0;
             const int c = kCircle;
             gycddc(&n, &one, at, &c, &d, &ier);
             return d;
         },
         0, 1, 2},
        {"angle of an arc",
         [&] {
             int d = 0, ier = 0;
             const int c = kArc;
             const double p[2] = {15, 15};
             gycdac(&n, &one, &one, p, &zero, &z, &c, &d, &ier);
             return d;
         },
         2, 1, 2},
        {"angle between lines",
         [&] {
             int d = 0, ier = 0;
             const int l1 = kLine2, l2 = kLine;
             gycdal(&n, &one, &one, q1, &zero, &z, &l1, &l2, q1, q2, &ccw, &d, &ier);
             return d;
         },
         2, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int dim = c.make();
        ASSERT_GT(dim, 0);
        // Each case needs its own bracket. Were the count still 1 from the case before, this call
        // would open a nested one, in which the read leaves the records as they are.
        ASSERT_EQ(aomp_InitDimData(), 0);
        ASSERT_EQ(aomp__ReadDimensionDefinition(dim, axtx_MapInfo), 0) << g_said;
        const auto* x = Record<VLK_EXT_LINE_DATA>(AOMP_ExtLines);
        const auto* l = Record<VLK_DIM_LINE_DATA>(AOMP_DimLines);
        const auto* y = Record<VLK_DIM_SYMBOL_DATA>(AOMP_DimSymbols);
        ASSERT_EQ(x->num_ext_lines, c.ext);
        // With no extension lines the array pointer is null, as for radius and diameter, so code
        // that walks the record has to go by the count.
        EXPECT_EQ(x->ext_lines == nullptr, c.ext == 0);
        ASSERT_EQ(l->num_dim_lines, c.dim);
        ASSERT_EQ(y->num_symbols, c.sym);
        EXPECT_EQ(Record<VLK_DIM_FRAME_DATA>(AOMP_DimFrames)->num_frames, 0);
        EXPECT_EQ(Record<VLK_DIM_PARENT_DATA>(AOMP_DimParents)->num_parents, 0);  // not read here
        // The host's points, moved.
        int ct = 0, a = 0, colour = 0, b = 0, pt = 0, ier = 0;
        double d[6];
        ASSERT_EQ(gygadk(&n, &dim, &one, &ct, &a, &colour, &b, &pt, d, &ier), 0);
        // The six doubles are three points, x before y, hence the step of two. A host point (0,
        // 20) is expected at (10, 40).
        for (int k = 0; k < 6; k += 2) {
            EXPECT_NEAR(l->dim_lines[0].def_pnts[k], d[k] + 10, kTol);
            EXPECT_NEAR(l->dim_lines[0].def_pnts[k + 1], d[k + 1] + 20, kTol);
        }
        EXPECT_EQ(l->dim_lines[0].pnt_type, pt);
        // Symbol positions are kept as the host gives them.
        double v[4], th = 0;
        int st = 0, o = 0, in = 0, cont = 0, segs = 0, cp = 0, cn = 0;
        ASSERT_EQ(gygayi(&n, &dim, &one, &st, &th, &o, &in, &cont, v, &segs, &cp, &cn, &ier), 0);
        // An exact comparison: the x position carries no added 10, unlike the line points checked
        // above.
        EXPECT_EQ(y->symbols[0].x_pos, v[2]);
        EXPECT_EQ(y->symbols[0].num_segments, segs);
        ASSERT_EQ(aomp_DeleteDimData(), 0);
        // Closing the outermost bracket sets the record pointers back to null, so `x`, `l` and `y`
        // must not be used from here on.
        EXPECT_EQ(AOMP_ExtLines, nullptr);
        EXPECT_EQ(AOMP_AnnotCount, 0);
    }
}

// An export nested in another for the same element reads and frees nothing.
TEST_F(DimensionComponentsTest, NestedExportKeepsTheOuterRecords) {
    Run();
    const int dim = Distance();
    ASSERT_EQ(aomp_InitDimData(), 0);
    ASSERT_EQ(aomp__ReadDimensionDefinition(dim, axtx_MapInfo), 0);
    // Both the address and a value are kept: the address would show records allocated anew, the
    // value would show the same record filled a second time.
    void* outer = AOMP_DimLines;
    const double first = Record<VLK_DIM_LINE_DATA>(outer)->dim_lines[0].def_pnts[0];
    ASSERT_EQ(aomp_InitDimData(), 0);
    EXPECT_EQ(AOMP_AnnotCount, 2);
    // A different placement makes an unwanted second read visible: the x offset would go from 10
    // to 500, moving the first point by 490.
    Place({1, 0, 0, 500, 0, 1, 0, 500, 0, 0, 1, 0});
    ASSERT_EQ(aomp__ReadDimensionDefinition(dim, axtx_MapInfo), 0);
    // Closes the inner bracket only. The count goes from 2 to 1 and the outer records have to
    // survive with their contents.
    ASSERT_EQ(aomp_DeleteDimData(), 0);
    EXPECT_EQ(AOMP_DimLines, outer);
    EXPECT_EQ(Record<VLK_DIM_LINE_DATA>(outer)->num_dim_lines, 1);
    EXPECT_EQ(Record<VLK_DIM_LINE_DATA>(outer)->dim_lines[0].def_pnts[0], first);
    ASSERT_EQ(aomp_DeleteDimData(), 0);
    EXPECT_EQ(AOMP_DimLines, nullptr);
}

// The stored angle is 30 in both rounds and only the mode differs: mode 5 passes the angle on to
// both extension lines, mode 4 gives 0. The mode therefore decides, not whether an angle is
// present.
TEST_F(DimensionComponentsTest, ExtensionLinesSlantedByTheirMode) {
    Run();
    struct Case {
        int mode;
        double expect;
    };
    for (const Case c : {Case{5, 30.0}, Case{4, 0.0}}) {
        const int dim = Distance();
        SetInt(dim, "SMODO5", {c.mode});
        SetReal(dim, "SVALO5", {30.0});
        ASSERT_EQ(aomp_InitDimData(), 0);
        ASSERT_EQ(aomp__ReadDimensionDefinition(dim, axtx_MapInfo), 0);
        const auto* x = Record<VLK_EXT_LINE_DATA>(AOMP_ExtLines);
        ASSERT_EQ(x->num_ext_lines, 2);
        EXPECT_EQ(x->ext_lines[0].oblique_ang, c.expect);
        EXPECT_EQ(x->ext_lines[1].oblique_ang, c.expect);
        ASSERT_EQ(aomp_DeleteDimData(), 0);
    }
}

// With the symbol scale 2 a symbol is drawn twice its size about its tip; inside a ditto it keeps
// its size.
TEST_F(DimensionComponentsTest, SymbolsAtTheSymbolScale) {
    Run("", " symbol_scale = 2.0;");
    // Under the identity the record can be compared with the host's own segment points, leaving
    // the symbol scale as the only factor.
    Place({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0});
    const int dim = Distance();
    // Keeps the view scale out of the result; with the value 1 that scale would come in as well,
    // as the next test shows.
    SetInt(dim, "SECHVU", {0});
    const int n = 1, one = 1, two = 2;
    int pt = 0, ier = 0;
    double host_seg[6];
    ASSERT_EQ(gygayg(&n, &dim, &one, &one, &pt, host_seg, &ier), 0);
    // The third point of the symbol's first segment is its tip, the fixed point of the scaling.
    const double tip[2] = {host_seg[4], host_seg[5]};
    for (const bool in_ditto : {false, true}) {
        SCOPED_TRACE(in_ditto ? "in a ditto" : "outside");
        const double identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
        if (in_ditto) {
            // The pushed matrix is the identity, so the only thing that changes between the rounds
            // is being inside a ditto.
            ASSERT_EQ(axtx__PushDittoStack(identity), 0);
        }
        ASSERT_EQ(aomp_InitDimData(), 0);
        ASSERT_EQ(aomp__ReadDimensionDefinition(dim, axtx_MapInfo), 0);
        const auto* y = Record<VLK_DIM_SYMBOL_DATA>(AOMP_DimSymbols);
        ASSERT_EQ(y->num_symbols, 2);
        // With the tip at x 0, a host point at x 3 is expected at 6 outside a ditto and at 3
        // inside one.
        const double f = in_ditto ? 1.0 : 2.0;
        // The host numbers segments from 1 and the record's array starts at 0, hence the j - 1
        // below.
        for (int j = 1; j <= 3; ++j) {
            double d[6];
            ASSERT_EQ(gygayg(&n, &dim, &one, &j, &pt, d, &ier), 0);
            const double* got = y->symbols[0].segments[j - 1].def_pnts;
            for (int k = 0; k < 6; k += 2) {
                EXPECT_NEAR(got[k], tip[0] + f * (d[k] - tip[0]), kTol);
                EXPECT_NEAR(got[k + 1], tip[1] + f * (d[k + 1] - tip[1]), kTol);
            }
        }
        // The placement is put back.
        EXPECT_EQ(aomp__Placement(axtx_MapInfo)[0], 1.0);
        ASSERT_EQ(aomp_DeleteDimData(), 0);
        // The push has to be matched before the test ends, or the stack would still say that a
        // ditto is open.
        if (in_ditto) {
            ASSERT_EQ(axtx__PopDittoStack(), 0);
        }
    }
    (void)two;
}

// Shown at the view's scale ("SECHVU" 1), a symbol under a placement that doubles the drawing is
// scaled back about its tip by the view scale over the placement's: it keeps its drawn size there.
TEST_F(DimensionComponentsTest, SymbolsAtTheViewScale) {
    // A symbol scale of 1 leaves the view scale and the placement as the only factors that can
    // change the size.
    Run("", " symbol_scale = 1.0;");
    Place({2, 0, 0, 10, 0, 2, 0, 20, 0, 0, 2, 0});
    const int dim = Distance();
    SetInt(dim, "SECHVU", {1});
    double view = 0.0;
    ASSERT_EQ(aomp__GetBackgroundViewScale(1, &view), 0);
    // The placement enlarges by 2, so this factor takes that out and puts the view scale in. With
    // a view scale of 1 it is 0.5: for a tip at host x 0, placed at 10, a host point 3 is placed
    // at 16 and then drawn at 10 + 0.5 * 6 = 13, the host's distance of 3 from the tip.
    const double s = view / 2;
    ASSERT_NE(s, 1.0);  // else nothing would be scaled
    ASSERT_EQ(aomp_InitDimData(), 0);
    ASSERT_EQ(aomp__ReadDimensionDefinition(dim, axtx_MapInfo), 0);
    const auto* y = Record<VLK_DIM_SYMBOL_DATA>(AOMP_DimSymbols);
    ASSERT_EQ(y->num_symbols, 2);
    const int n = 1;
    int pt = 0, ier = 0;
    // Each symbol is scaled about its own tip, so the tip is fetched anew for every symbol.
    for (int i = 1; i <= 2; ++i) {
        double first[6];
        // `n` is 1 and serves twice here, as the first argument and as the number of the segment.
        ASSERT_EQ(gygayg(&n, &dim, &i, &n, &pt, first, &ier), 0);
        // The tip, where the placement puts it.
        const double tip[2] = {2 * first[4] + 10, 2 * first[5] + 20};
        for (int j = 1; j <= y->symbols[i - 1].num_segments; ++j) {
            SCOPED_TRACE(std::to_string(i) + "." + std::to_string(j));
            double d[6];
            ASSERT_EQ(gygayg(&n, &dim, &i, &j, &pt, d, &ier), 0);
            const double* got = y->symbols[i - 1].segments[j - 1].def_pnts;
            for (int k = 0; k < 6; k += 2) {
                EXPECT_NEAR(got[k], tip[0] + s * (2 * d[k] + 10 - tip[0]), kTol);
                EXPECT_NEAR(got[k + 1], tip[1] + s * (2 * d[k + 1] + 20 - tip[1]), kTol);
            }
        }
    }
    // Scaling the symbols must not leave a changed placement behind, since later geometry of the
    // element goes through the same matrix.
    EXPECT_EQ(aomp__Placement(axtx_MapInfo)[0], 2.0);
    ASSERT_EQ(aomp_DeleteDimData(), 0);
}

// The rescale rule by annotation type, component type and the counts of the annotation.
TEST_F(DimensionComponentsTest, RescaleRule) {
    Run();
    const int model = 1;
    const int distance = Distance();
    const int n = 1, one = 1, z = 0;
    const double at[2] = {0, 60}, zero = 0;
    int radius = 0, ier = 0;
    const int circle = kCircle;
    ASSERT_EQ(gycdrc(&n, &one, at, at, &circle, &radius, &ier), 0);
    (void)z;
    (void)zero;
    // `sechvu` is written to the element before the call, while `type` and `comp` are only passed
    // as arguments.
    struct Case {
        const char* what;
        int element, sechvu, type, comp, expect;
    };
    // The first two rows differ in `sechvu` alone, 2 against 1, which turns the answer from 0 to
    // 1. The ordinate and leader rows reuse the distance dimension: the annotation type is taken
    // from the argument, the counts from the element itself.
    const Case cases[] = {
        {"not at view scale", distance, 2, 1, 2, 0},
        {"distance, shoulder", distance, 1, 1, 2, 1},
        {"distance, its line between two arrows (one line)", distance, 1, 1, 1, 0},
        {"radius, line beyond", radius, 1, 4, 2, 1},
        {"radius, line ending on its arrow", radius, 1, 4, 1, 0},
        {"ordinate: two extension lines", distance, 1, 6, 1, 0},
        {"leader", distance, 1, 15, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share two elements, so each row sets the parameter itself and does not depend
        // on what the row before left there.
        SetInt(c.element, "SECHVU", {c.sechvu});
        EXPECT_EQ(aomp__ScaleVlkDimElem(model, c.element, c.type, c.comp), c.expect);
    }
}

// A leader text's shoulder is turned round when it ends where the leader does, and dropped when
// it touches the leader with neither end.
TEST_F(DimensionComponentsTest, LeaderShoulderStartsAtTheLeader) {
    Run();
    // With the identity the expected points can be written in host coordinates and compared
    // exactly.
    Place({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0});
    const int n = 1, kind = 1, dir[3] = {4, 5, 2}, z = 0, ones[2] = {1, 1}, len = 4;
    const double rot = 0, p[2] = {50, 50}, zero = 0;
    int text = 0, ier = 0;
    ASSERT_EQ(gycttc(&n, &kind, dir, &z, &rot, ones, p, &zero, &z, &len, "NOTE", &text, &ier, 4), 0);
    // The leader runs from (45, 50) to (30, 40); its first point is the one the shoulder has to
    // start from.
    const double pts[4] = {45, 50, 30, 40};
    const int two = 2, three = 3, one = 1;
    int leader = 0;
    ASSERT_EQ(gyatlp(&n, &text, &two, pts, &three, &one, &two, &leader, &ier), 0);
    struct Case {
        const char* what;
        std::array<double, 4> line;
        int count;
        std::array<double, 4> expect;
    };
    // In the second row the line ends at (45, 50), so its ends are swapped. In the third neither
    // (60, 50) nor (70, 50) is that point, and the line is left out.
    const Case cases[] = {
        {"starts at the leader", {45, 50, 50, 50}, 1, {45, 50, 50, 50}},
        {"ends at the leader", {50, 50, 45, 50}, 1, {45, 50, 50, 50}},
        {"away from it", {60, 50, 70, 50}, 0, {}},
    };
    auto& m = *host::model::slot(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto a = host::model::load_annotation(m, text);
        // The shoulder is written straight into the stored annotation as two points, which lets a
        // test choose ends freely. `a` is a local value, so nothing changes in the model until
        // store_annotation puts it back.
        a.dim[0].d = {c.line[0], c.line[1], c.line[2], c.line[3], 0, 0};
        ASSERT_EQ(host::model::store_annotation(m, text, a), 0);
        ASSERT_EQ(aomp_InitDimData(), 0);
        ASSERT_EQ(aomp__ReadDimensionDefinition(text, axtx_MapInfo), 0) << g_said;
        const auto* l = Record<VLK_DIM_LINE_DATA>(AOMP_DimLines);
        ASSERT_EQ(l->num_dim_lines, c.count);
        if (c.count == 1)
            for (int k = 0; k < 4; ++k) EXPECT_EQ(l->dim_lines[0].def_pnts[k], c.expect[static_cast<std::size_t>(k)]);
        else
            EXPECT_EQ(l->dim_lines, nullptr);
        ASSERT_EQ(aomp_DeleteDimData(), 0);
    }
}

// aomp__ReadDimensionDefinition leaves the parents at zero, so they are read by a call of their
// own into the same set of records. The parents come back in the order in which Distance passed
// its points.
TEST_F(DimensionComponentsTest, ParentsReadInTheirOwnBracket) {
    Run();
    const int dim = Distance();
    ASSERT_EQ(aomp_InitDimData(), 0);
    ASSERT_EQ(aomp__ReadDimParentData(1, dim, axtx_MapInfo, AOMP_DimParents), 0);
    const auto* p = Record<VLK_DIM_PARENT_DATA>(AOMP_DimParents);
    ASSERT_EQ(p->num_parents, 2);
    EXPECT_EQ(p->parents[0].par_jele, kP1);
    EXPECT_EQ(p->parents[1].par_jele, kP2);
    EXPECT_EQ(p->parents[0].par_type, 80);
    ASSERT_EQ(aomp_DeleteDimData(), 0);
    // A host error is reported with the routine and ends the reading.
    ASSERT_EQ(aomp_InitDimData(), 0);
    // Emptied first, so that the routine name found below can only come from the call that fails.
    g_said.clear();
    // kP1 is a point and not a dimension, which makes the host routine answer with an error.
    EXPECT_NE(aomp__ReadDimParentData(1, kP1, axtx_MapInfo, AOMP_DimParents), 0);
    EXPECT_NE(g_said.find("gynanl"), std::string::npos) << g_said;
    // A failed read does not close the bracket; the caller still has to, and that must succeed.
    ASSERT_EQ(aomp_DeleteDimData(), 0);
}

}  // namespace
