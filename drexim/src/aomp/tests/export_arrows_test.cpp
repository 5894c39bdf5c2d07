// Drafting arrows as a block of their head and shaft placed at the origin, on a started
// translator run with a host model of the test's making.
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "aomp/aomp_annotation.h"
#include "aomp/tests/export_fixture.h"
#include "aopr/aopr.h"

namespace {

class ExportArrowsTest : public ExportMappingTest {
  protected:
    // An arrow from the tail to the head with the model's symbol angle and length; the module's
    // entry always gives a symbol scale, 1.0 unless the drawing says otherwise.
    void Run(const std::string& arrow, const std::string& exports = " symbol_scale = 1.0;") {
        Start(std::string(kHead) + "arrowstyle 0 15 2\n" + arrow, "", exports);
        Place({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0});
    }
    static int Last() { return host::model::slot(1)->elements(); }
    // The piece pointers are copied while the block is locked, because the array belongs to the
    // locked entity. If the lock fails the result is empty, and the size check then reports any
    // block that has pieces.
    static std::vector<MDA_PTR> Pieces(MDA_PTR block) {
        const auto b = Read<dxf_block>(block);
        void* e = nullptr;
        std::vector<MDA_PTR> out;
        if (mda_LockEntity(0, block, &e) == 0) {
            const auto* locked = static_cast<const dxf_block*>(e);
            out.assign(locked->ent_ptr, locked->ent_ptr + locked->num_ent);
            mda_UnlockEntity(0, block);
        }
        EXPECT_EQ(out.size(), static_cast<std::size_t>(b.num_ent));
        return out;
    }
    static int Counted(MDA_TF kind) {
        const int k = ddf_FindTF(vlkdat_ddf.typeforms, vlkdat_ddf.tf_count, kind);
        return mda__Model[axtx_VELKAModel].entity_lists->counts[k];
    }
    // Start x and y, then end x and y; z is left out, so a wrong z would not show here.
    static std::vector<double> Ends(MDA_PTR line) {
        const auto l = Read<dxf_line>(line);
        return {l.xyzstr[0], l.xyzstr[1], l.xyzend[0], l.xyzend[1]};
    }
};

// The size check comes first because the loop indexes both vectors. Its ASSERT returns from this
// helper only, so the calling test goes on.
void ExpectNear(const std::vector<double>& got, const std::vector<double>& want, double tol) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], want[k], tol) << k;
}

// Head (0, 0), tail (10, 0): the sides leave the head at +-15 degrees, 2 / cos 15 degrees long.
TEST_F(ExportArrowsTest, HeadKindsGiveTheirPiecesInABlockPlacedAtTheOrigin) {
    // The symbol length 2 is measured along the shaft, not along the slanted side. The side is
    // about 2.0706 long and ends at x = 2, y = 2 tan 15 degrees, about 0.5359.
    const double s = 2.0 / std::cos(15.0 * std::numbers::pi / 180.0);
    const double x = s * std::cos(15.0 * std::numbers::pi / 180.0);
    const double y = s * std::sin(15.0 * std::numbers::pi / 180.0);
    const std::vector<double> side1{0, 0, x, y}, side2{0, 0, x, -y}, bar{x, y, x, -y},
        shaft{0, 0, 10, 0};
    // Heads 1, 2 and 6 are closed by a bar, 3 to 5 are open, and 7 to 10 are a circle. The lines
    // are listed in the order in which the block must hold them, with the shaft last.
    const struct {
        int head;
        std::vector<std::vector<double>> lines;
        bool circle;
    } cases[] = {
        {1, {side1, side2, bar, shaft}, false}, {2, {side1, side2, bar, shaft}, false},
        {6, {side1, side2, bar, shaft}, false}, {3, {side1, side2, shaft}, false},
        {4, {side1, side2, shaft}, false},      {5, {side1, side2, shaft}, false},
        {7, {shaft}, true},                     {8, {shaft}, true},
        {9, {shaft}, true},                     {10, {shaft}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.head);
        // The arrow is part of the drawing the run starts with, so each head kind needs a new run.
        // In the first round nothing has been started yet and there is nothing to end.
        if (started_) {
            aotx_Terminate();
            axtx_Terminate();
            started_ = false;
        }
        Run("arrow 0 0 0 0 10 0 0 0 1 " + std::to_string(c.head) + " 0 0\n");
        ASSERT_EQ(aomp_ArrowToDXF(Last(), axtx_MapInfo), 0) << g_said;
        const auto made = Made();
        ASSERT_EQ(made.size(), 1u);
        ASSERT_EQ(KindOf(made[0]), DXF_INSERT_TF);
        // The insert neither moves, scales nor turns the block, so the pieces inside already carry
        // their final coordinates.
        const auto insert = Read<dxf_insert>(made[0]);
        EXPECT_EQ(std::vector<double>(insert.xyzloc, insert.xyzloc + 3),
                  (std::vector<double>{0, 0, 0}));
        EXPECT_EQ(insert.xscale, 1.0);
        EXPECT_EQ(insert.yscale, 1.0);
        EXPECT_EQ(insert.rang, 0.0);
        const auto block = Read<dxf_block>(insert.block);
        EXPECT_EQ(block.bflag, 64);
        EXPECT_STREQ(insert.name, block.bname);
        EXPECT_STREQ(block.bname, block.bname2);
        // Searching backwards from position 0 can match only at the start, so this checks the
        // prefix and leaves the number open.
        EXPECT_EQ(std::string(block.bname).rfind("ARROW", 0), 0u) << block.bname;
        const auto pieces = Pieces(insert.block);
        ASSERT_EQ(pieces.size(), c.lines.size() + (c.circle ? 1 : 0));
        std::size_t k = 0;
        // The circle comes before the lines in the block, so the line comparison has to start at
        // index 1.
        if (c.circle) {
            ASSERT_EQ(KindOf(pieces[0]), DXF_CIRCLE_TF);
            const auto circle = Read<dxf_circle>(pieces[0]);
            EXPECT_EQ(circle.radius, 1.0);
            EXPECT_EQ(std::vector<double>(circle.xyzloc, circle.xyzloc + 3),
                      (std::vector<double>{0, 0, 0}));
            // The circle records the host element number it comes from, here that of the arrow.
            EXPECT_EQ(circle.hdr.orig_db_ptr, static_cast<MDA_PTR>(Last()));
            k = 1;
        }
        for (const auto& want : c.lines) {
            ASSERT_EQ(KindOf(pieces[k]), DXF_LINE_TF);
            ExpectNear(Ends(pieces[k]), want, 1e-12);
            const DXF_HDR h = Read<dxf_line>(pieces[k]).dxfhdr;
            EXPECT_EQ(h.block_flag, 1);
            ++k;
        }
        // The arrow counts once as a host element, however many pieces its block has. The new run
        // for each head keeps earlier arrows out of the number.
        EXPECT_EQ(Counted(ddf_MakeTF(100, 1)), 1);
    }
}

TEST_F(ExportArrowsTest, ArrowsWithoutAKnownHeadAreCountedButGiveNoBlock) {
    // 0 and 11 lie just outside the known kinds 1 to 10, and -1 tests a negative number. All three
    // count as success, so one odd arrow does not end the export.
    for (int head : {0, 11, -1}) {
        if (started_) {
            aotx_Terminate();
            axtx_Terminate();
            started_ = false;
        }
        Run("arrow 0 0 0 0 10 0 0 0 1 " + std::to_string(head) + " 0 0\n");
        ASSERT_EQ(aomp_ArrowToDXF(Last(), axtx_MapInfo), 0) << g_said;
        EXPECT_TRUE(Made().empty()) << head;
        EXPECT_EQ(Counted(ddf_MakeTF(100, 1)), 1) << head;
    }
}

// A head whose opening angle is no number has sides that are none: refused before any piece.
TEST_F(ExportArrowsTest, HeadOfAnOpeningAngleThatIsNoNumberIsRefused) {
    Run("arrow 0 0 0 0 10 0 0 0 1 1 0 0\n");
    // The sine and cosine of an infinite angle are not numbers either, so both values spoil the
    // sides. They can share one run because a refused arrow leaves nothing made.
    for (double angle : {std::nan(""), HUGE_VAL}) {
        // Zero-initialised, so the head lies at (0, 0) and only the fields that matter are set.
        VLK_ARROW_2D arrow{};
        arrow.xytail[0] = 10;
        arrow.scale = 1, arrow.symang = angle, arrow.symlen = 2, arrow.headtype = 1;
        EXPECT_NE(aomp__CreateArrowComps(&arrow, Last(), axtx_MapInfo), 0) << angle;
        EXPECT_TRUE(Made().empty()) << angle;
    }
}

// Blocks are numbered on: the next arrow's block is the next number.
TEST_F(ExportArrowsTest, EachArrowGetsABlockOfTheNextNumber) {
    Run("arrow 0 0 0 0 10 0 0 0 1 1 0 0\narrow 0 0 0 0 0 10 0 0 1 3 0 0\n");
    ASSERT_EQ(aomp_ArrowToDXF(Last() - 1, axtx_MapInfo), 0) << g_said;
    ASSERT_EQ(aomp_ArrowToDXF(Last(), axtx_MapInfo), 0) << g_said;
    const auto made = Made();
    ASSERT_EQ(made.size(), 2u);
    // Skips the five letters of ARROW. atoi answers 0 when no digits follow, which the check for a
    // positive number catches.
    const int first = std::atoi(Read<dxf_insert>(made[0]).name + 5);
    EXPECT_GT(first, 0);
    EXPECT_EQ(std::string(Read<dxf_insert>(made[1]).name), "ARROW" + std::to_string(first + 1));
    EXPECT_EQ(Counted(ddf_MakeTF(100, 1)), 2);
}

// The symbol scale grows the head, not the shaft; the placement moves and turns both.
TEST_F(ExportArrowsTest, SymbolScaleGrowsTheHeadAndThePlacementCarriesTheWhole) {
    Run("arrow 0 0 0 0 10 0 0 0 1 8 0 0\n", " symbol_scale = 2.0;");
    // A quarter turn with a shift: (x, y) goes to (5 - y, 6 + x), so the head (0, 0) lands on (5,
    // 6) and the tail (10, 0) on (5, 16).
    Place({0, -1, 0, 5, 1, 0, 0, 6, 0, 0, 1, 0});
    ASSERT_EQ(aomp_ArrowToDXF(Last(), axtx_MapInfo), 0) << g_said;
    const auto made = Made();
    ASSERT_EQ(made.size(), 1u);
    const auto pieces = Pieces(Read<dxf_insert>(made[0]).block);
    ASSERT_EQ(pieces.size(), 2u);
    const auto circle = Read<dxf_circle>(pieces[0]);
    // Twice the radius of 1 that the same head has at symbol scale 1, while the shaft below keeps
    // its length of 10.
    EXPECT_EQ(circle.radius, 2.0);
    EXPECT_EQ(std::vector<double>(circle.xyzloc, circle.xyzloc + 2), (std::vector<double>{5, 6}));
    ExpectNear(Ends(pieces[1]), {5, 6, 5, 16}, 1e-12);
}

}  // namespace
