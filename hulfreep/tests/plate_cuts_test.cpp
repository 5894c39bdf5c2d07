// The cutting stage of a free plate's solid on a face: its holes cut out with prisms between the
// plate's faces, then subtracted from its solid.
#include <array>
#include <string>

#include "host/kernel/declared.h"
#include "host/kernel/parametric_solids.h"
#include "host/lists/storage.h"
#include "host/model/definition_values.h"
#include "host/model/routines.h"
#include "host/ship/plate_solids.h"
#include "hulfreep/solids/plate_cuts.h"
#include "hulfreep/tests/ship_fixture.h"

namespace hulfreep_test {
namespace {

namespace solids = host::kernel::solids;

class PlateCuts : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        auto& m = *host::model::slot(kModel);
        // The deck: a 10 m by 4 m plate 12 thick between z = 0 and z = 12.
        const double a[3] = {0, 0, 0}, b[3] = {10000, 0, 0}, c[3] = {0, 4000, 0};
        int edge = 0, side = 0;
        ASSERT_EQ(host::model::make_line(m, a, 1, b, 1, &edge), 0);
        ASSERT_EQ(host::model::make_line(m, a, 1, c, 1, &side), 0);
        ASSERT_EQ(solids::make_solid(kModel, &solid), 0);
        ASSERT_EQ(solids::add_extrusion(kModel, solid, edge, {0, 0, 1}, 0, 12, 1, 1, nullptr), 0);
        ASSERT_EQ(solids::add_extrusion(kModel, solid, side, {0, 0, 1}, 0, 12, 1, 1, nullptr), 0);
        host::ship::set_geometry_word(kModel, deck, solid);
        int ier = 0;
        const double lower[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0}, upper[9] = {0, 0, 12, 1, 0, 0, 0, 1, 0};
        ASSERT_EQ(giwpln(&kModel, lower, &work.face_a, &ier), 0);
        ASSERT_EQ(giwpln(&kModel, upper, &work.face_b, &ier), 0);
        double t[5];
        girtol(&kModel, &t[0], &t[1], &t[2], &t[3], &t[4], &ier);
        work.model = kModel;
        work.part = deck;
        work.cls = host::Name8("F2BPLATE");
        work.t1 = t[0];
        work.t3 = t[2];
        work.t4 = t[3];
        work.normal = {0, 0, 1};
        work.solid = solid;
        host::kernel::declare("GIWBOP", "", {});
        objects::checkpoint();
    }
    // A hole of the deck at a place: its outline a line from (x, y) 200 long along x, its contour
    // that line.
    int hole_at(double x, double y, double z = 0) {
        const double a[3] = {x, y, z}, b[3] = {x + 200, y, z};
        int l = 0, ier = 0;
        EXPECT_EQ(host::model::make_line(*host::model::slot(kModel), a, 1, b, 1, &l), 0);
        const int h = objects::create(kModel, "F2BAHOLE", &ier, {}, {}, {}, l);
        objects::link({kModel, deck}, "HAS", "CONTAINS", {kModel, h});
        host::ship::set_contour_curves(kModel, h, {l});
        objects::checkpoint();
        return h;
    }
    hulfreep::PlateCutWork work;
    int solid = 0;
};

TEST_F(PlateCuts, HolesWithinThePlateAreCutAndSubtracted) {
    const int inside = hole_at(1000, 1000), far = hole_at(1000, 1000, 5000), last = hole_at(3000, 2000);
    (void)far;
    host::journal::record(true);
    hulfreep::PlateCuts cuts;
    int ier = -1;
    ASSERT_EQ(hulfreep::cut_holes_on_face(work, &cuts, &ier), 0);
    EXPECT_EQ(ier, 0);
    // The hole above the plate takes no slot.
    ASSERT_EQ(cuts.slots.size(), 2u);
    EXPECT_TRUE(cuts.completed);
    EXPECT_EQ(host::journal::count("GIWBOP"), 2);
    const auto& ties = host::ship::solids_tied();
    ASSERT_EQ(ties.size(), 3u);
    EXPECT_EQ(ties[0].object, inside);
    EXPECT_EQ(ties[0].solid, cuts.slots[0]);
    EXPECT_EQ(ties[0].kind, 24);
    EXPECT_EQ(ties[1].object, last);
    EXPECT_EQ(ties[2].object, deck);
    EXPECT_EQ(ties[2].solid, solid);
    EXPECT_EQ(ties[2].flag, 1);
    // Each prism runs between the plate's faces along its normal, then reaches a metre beyond
    // them on both sides, and is evaluated.
    const solids::Solid* prism = solids::find(kModel, cuts.slots[0]);
    ASSERT_NE(prism, nullptr);
    EXPECT_TRUE(prism->evaluated);
    const auto& limits = prism->components[0].limits;
    EXPECT_NEAR(limits[1][6], 1000, 1e-9);
    EXPECT_NEAR(limits[0][6], 12 - 1000, 1e-9);
}

TEST_F(PlateCuts, AHoleWhosePrismCannotBeBuiltKeepsItsSlotEmpty) {
    hole_at(1000, 1000);
    hole_at(3000, 2000);
    host::journal::fail("GCWSPM", 9100, 1);
    host::journal::record(true);
    hulfreep::PlateCuts cuts;
    int ier = -1;
    ASSERT_EQ(hulfreep::cut_holes_on_face(work, &cuts, &ier), 0);
    EXPECT_EQ(ier, 0);
    ASSERT_EQ(cuts.slots.size(), 2u);
    EXPECT_EQ(cuts.slots[0], 0);
    EXPECT_NE(cuts.slots[1], 0);
    EXPECT_EQ(host::journal::count("GIWBOP"), 1);
}

TEST_F(PlateCuts, WithoutHolesNothingIsSubtractedButTheSolidIsTied) {
    host::journal::record(true);
    hulfreep::PlateCuts cuts;
    int ier = -1;
    ASSERT_EQ(hulfreep::cut_holes_on_face(work, &cuts, &ier), 0);
    EXPECT_TRUE(cuts.slots.empty());
    EXPECT_FALSE(cuts.completed);
    EXPECT_EQ(host::journal::count("GIWBOP"), 0);
    EXPECT_EQ(host::journal::count("GIALI4"), 0);
    ASSERT_EQ(host::ship::solids_tied().size(), 1u);
    EXPECT_EQ(host::ship::solids_tied()[0].object, deck);
}

TEST_F(PlateCuts, FailureAtEachCallFailsTheStageOrIsTolerated) {
    hole_at(1000, 1000);
    each_call_failing([&](const std::string& routine, int) {
        const std::size_t tables = host::live_tables();
        hulfreep::PlateCuts cuts;
        int ier = -1;
        const int r = hulfreep::cut_holes_on_face(work, &cuts, &ier);
        call_made();
        // An unreadable box and a prism not built are forgotten; so are the prism's limit moves
        // and the releases.
        const bool tolerated = routine.empty() || routine == "GIRENC" || routine == "GCWSPM" || routine == "GIRSCT" ||
                               routine == "GIRSPM" || routine == "GIWPLN" || routine == "GIRTPS" ||
                               routine == "WSDDWW" || routine == "GBMPPL" || routine == "GIARES" ||
                               routine == "GIERAS";
        if (tolerated) {
            EXPECT_EQ(r, 0) << routine;
            EXPECT_EQ(ier, 0) << routine;
        } else if (routine != "GIRSCF" && routine != "GIRTOL" && routine != "GIALI4" && routine != "ALTES") {
            EXPECT_NE(r, 0) << routine;
            EXPECT_EQ(ier, 9100) << routine;
        }
        if (routine != "GIARES") {
            EXPECT_EQ(host::live_tables(), tables) << routine;
        }
    });
}

}  // namespace
}  // namespace hulfreep_test
