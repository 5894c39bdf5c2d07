// The cutting stage of a free plate's solid on a face: its holes cut out with prisms between the
// plate's faces, then subtracted from its solid.
#include <array>
#include <string>

#include "host/model/skins.h"
#include "host/kernel/declared.h"
#include "host/kernel/parametric_solids.h"
#include "host/lists/storage.h"
#include "host/model/definition_values.h"
#include "host/model/routines.h"
#include "host/ship/plate_family.h"
#include "host/ship/plate_solids.h"
#include "host/ship/support_objects.h"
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
        ASSERT_EQ(giwpln(&kModel, host::model::plane_record(host::model::origin_then_axes(lower)).data(), &work.face_a, &ier), 0);
        ASSERT_EQ(giwpln(&kModel, host::model::plane_record(host::model::origin_then_axes(upper)).data(), &work.face_b, &ier), 0);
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

// A hole near the plate is cut when its box, grown by 5 t1, meets the plate's grown by 20 t1.
TEST_F(PlateCuts, AHoleIsCutWithinTwentyFiveCurveTolerancesOfThePlate) {
    struct Case {
        double gap;  // above the plate's top (below its bottom when negative), in curve tolerances
        std::size_t slots;
    };
    for (const Case& c : {Case{24, 1}, Case{26, 0}, Case{-24, 1}, Case{-26, 0}}) {
        SCOPED_TRACE(c.gap);
        TearDown();
        SetUp();
        hole_at(1000, 1000, c.gap > 0 ? 12 + c.gap * work.t1 : c.gap * work.t1);
        hulfreep::PlateCuts cuts;
        int ier = -1;
        ASSERT_EQ(hulfreep::cut_holes_on_face(work, &cuts, &ier), 0);
        EXPECT_EQ(cuts.slots.size(), c.slots);
    }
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

// Face cuts of a plain plate: each other face of its support's family cut out by the prism of
// its trace on the plate.
class FaceCuts : public PlateCuts {
protected:
    void SetUp() override {
        PlateCuts::SetUp();
        support = face_with_word(0);
        work.support = support;
        work.origin = {0, 0, 0};
        work.first_axis = {1, 0, 0};
        work.second_axis = {0, 1, 0};
        work.thickness = 12;
    }
    // A face element whose trace word (its data block's fifteenth word) is the key given.
    static int face_with_word(int key) {
        std::vector<host::model::Word> block(15);
        host::model::set32(block[14], 0, key);
        int e = 0;
        EXPECT_EQ(host::model::add_element(*host::model::slot(kModel), 18, 1, block, &e), 0);
        return e;
    }
    // A neighbouring face whose trace on the deck is a line across it at x.
    int neighbour(double x, int key) {
        const int f = face_with_word(key);
        const double a[3] = {x, 0, 0}, b[3] = {x, 4000, 0};
        int l = 0;
        EXPECT_EQ(host::model::make_line(*host::model::slot(kModel), a, 1, b, 1, &l), 0);
        host::ship::set_face_trace(kModel, key, {l});
        return f;
    }
    int support = 0;
};

TEST_F(FaceCuts, EachNeighbourIsCutUntilATraceCannotBeRead) {
    struct Case {
        const char* what;
        int failing;  // the call of f4ceso4 that fails, 0 for none
        std::size_t slots, cut;
    };
    const Case cases[] = {{"all traces read", 0, 3, 3}, {"the third fails", 3, 3, 2}, {"the first fails", 1, 1, 0}};
    for (const Case& k : cases) {
        std::vector<int> family{support};
        for (int i = 0; i < 3; ++i) family.push_back(neighbour(2000.0 * (i + 1), 100 + i));
        host::ship::set_face_family(kModel, support, family);
        objects::checkpoint();
        host::journal::reset();
        if (k.failing) host::journal::fail("F4CESO4", 9100, k.failing);
        host::journal::record(true);
        const std::size_t tables = host::live_tables();
        hulfreep::PlateCuts cuts;
        int ier = -1;
        ASSERT_EQ(hulfreep::cut_faces_on_face(work, &cuts, &ier), 0) << k.what;
        EXPECT_EQ(ier, 0) << k.what;
        EXPECT_EQ(cuts.slots.size(), k.slots) << k.what;
        std::size_t cut = 0;
        for (int slot : cuts.slots) {
            if (slot == 0) continue;
            ++cut;
            const solids::Solid* prism = solids::find(kModel, slot);
            ASSERT_NE(prism, nullptr);
            EXPECT_TRUE(prism->evaluated);
        }
        EXPECT_EQ(cut, k.cut) << k.what;
        EXPECT_EQ(host::journal::count("GIWBOP"), static_cast<int>(k.cut)) << k.what;
        // The face table is given back, also when the loop ends early; the solid is tied.
        EXPECT_EQ(host::live_tables(), tables) << k.what;
        EXPECT_EQ(host::ship::solids_tied().back().object, deck) << k.what;
        // The working point lies at the plate's far face; the plane was made.
        EXPECT_TRUE(cuts.working_plane) << k.what;
        ASSERT_NE(cuts.point, 0) << k.what;
        for (int v : cuts.vectors) EXPECT_NE(v, 0) << k.what;
    }
}

TEST_F(FaceCuts, AFamilyOfTheSupportAloneCutsNothing) {
    host::journal::record(true);
    hulfreep::PlateCuts cuts;
    int ier = -1;
    ASSERT_EQ(hulfreep::cut_faces_on_face(work, &cuts, &ier), 0);
    EXPECT_TRUE(cuts.slots.empty());
    EXPECT_EQ(host::journal::count("GIWBOP"), 0);
    EXPECT_TRUE(cuts.working_plane);
    EXPECT_EQ(host::journal::count("GCDBPL"), 1);
}

TEST_F(FaceCuts, AFamilyLargerThanTheTableAndTheCallersObjects) {
    // A family beyond the table's room is cut as far as the table holds; each further object of
    // the caller adds the face of its first element.
    std::vector<int> family{support};
    for (int i = 0; i < 1001; ++i) family.push_back(face_with_word(0));
    host::ship::set_face_family(kModel, support, family);
    const int extra_face = neighbour(5000, 77);
    int ier = 0;
    const int extra = objects::create(kModel, "F2BPLATE", &ier, {}, {}, {}, extra_face);
    objects::checkpoint();
    work.list = list_of({extra});
    hulfreep::PlateCuts cuts;
    ier = -1;
    ASSERT_EQ(hulfreep::cut_faces_on_face(work, &cuts, &ier), 0);
    EXPECT_EQ(ier, 0);
    // 999 of the family (the support is skipped) and the caller's one.
    EXPECT_EQ(cuts.slots.size(), 1000u);
    EXPECT_NE(cuts.slots.back(), 0);
    free_list(&work.list);
}

// Hole cuts of a plate on a solid: a cutting solid per hole, each removed from the plate's solid.
TEST_F(PlateCuts, OnASolidEachHoleIsRemovedButOneTheHostRefuses) {
    const int first = hole_at(1000, 1000), second = hole_at(3000, 2000);
    int support_plane = 0, ier = 0;
    const double level[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    ASSERT_EQ(giwpln(&kModel, host::model::plane_record(host::model::origin_then_axes(level)).data(), &support_plane, &ier), 0);
    host::ship::set_support_element(kModel, deck, support_plane, true);
    int profile = 0;
    ASSERT_EQ(giwpln(&kModel, host::model::plane_record(host::model::origin_then_axes(level)).data(), &profile, &ier), 0);
    work.profile = profile;
    objects::checkpoint();
    // The host refuses to subtract the second hole's cutting solid.
    host::journal::record(true);
    hulfreep::PlateCuts cuts;
    ier = -1;
    host::journal::fail("GIWBOP", 3556, 2);
    ASSERT_EQ(hulfreep::cut_holes_on_solid(work, &cuts, &ier), 0);
    EXPECT_EQ(ier, 0);
    const auto& built = host::ship::cutting_solids_built();
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(built[0].item, first);
    EXPECT_EQ(built[1].item, second);
    EXPECT_EQ(built[0].support, support_plane);
    EXPECT_EQ(host::journal::count("GIWBOP"), 2);
    // The support is hidden and left to the caller; the profile is hidden.
    EXPECT_EQ(cuts.support, support_plane);
    int show = 0, pick = 0, colour = 0, word = 0, width = 0, line = 0;
    girvis(&kModel, &support_plane, &show, &pick, &colour, &word, &width, &line, &ier);
    EXPECT_EQ(show, 0);
    girvis(&kModel, &profile, &show, &pick, &colour, &word, &width, &line, &ier);
    EXPECT_EQ(show, 0);
    // Another failure of the subtraction fails the stage.
    host::journal::reset();
    host::journal::fail("GIWBOP", 9100, 1);
    hulfreep::PlateCuts again;
    EXPECT_NE(hulfreep::cut_holes_on_solid(work, &again, &ier), 0);
    EXPECT_EQ(ier, 9100);
}

}  // namespace
}  // namespace hulfreep_test
