// The manufacturing end treatment of free members rebuilt from their design view: old end cuts
// and cutback planes go, the design ones are copied in, the profile is updated; members in their
// design view and other parts are passed by; a failure is traced, reported and frees the lists.
#include <string>
#include <vector>

#include "host/journal/journal.h"
#include "host/kernel/declared.h"
#include "host/ship/plate_solids.h"
#include "hulfpdlg/tests/views_fixture.h"

namespace hulfpdlg_test {
namespace {

constexpr int kDesign = 1, kManufacturing = 2, kFeature = 501;

class MemberViewUpdate : public ViewsFixture {
protected:
    void SetUp() override {
        ViewsFixture::SetUp();
        make_free(stiffener, {2, 2});
        make_free(pillar, {1, 1});
        make_free(deck, {2, 2});
        host::ship::set_solid_feature(kModel, stiffener, kFeature);
        host::ship::set_end_treatment(kModel, stiffener, 1, kManufacturing, "OLDCUT1");
        host::ship::set_end_treatment(kModel, stiffener, 2, kManufacturing, "OLDCUT2");
        host::ship::set_end_treatment(kModel, stiffener, 1, kDesign, "DESCUT1");
        host::ship::set_end_treatment(kModel, pillar, 1, kManufacturing, "PILCUT");
        cutback(stiffener, 1, kManufacturing);
        cutback(stiffener, 2, kDesign);
        // The ends and views without a cutback plane have none.
        host::kernel::declare("GJ7FERP", "", {});
    }
    // A cutback plane at an end of a member in a view: each read makes a new plane element.
    static void cutback(int member, int end, int view) {
        host::kernel::Answer plane;
        plane.creates.push_back({4, 1, {0, 0}});
        host::kernel::declare("GJ7FERP", host::kernel::key_of({member, end, view}), plane);
    }
    int run(const std::vector<int>& picks, std::string* out) {
        const int field = put_picks("MEMB_SEL", picks);
        testing::internal::CaptureStdout();
        const int result = step<Step1>("SHHUPPV")(&field);
        *out = testing::internal::GetCapturedStdout();
        return result;
    }
    static bool has(const std::string& out, const std::string& line) { return out.find(line) != std::string::npos; }
};

TEST_F(MemberViewUpdate, TheManufacturingEndsOfAFreeMemberAreRebuiltFromItsDesignEnds) {
    host::journal::record(true);
    std::string out;
    ASSERT_EQ(run({stiffener, pillar, deck}, &out), 0);
    // End 1 takes the design cut; end 2, with none in design, keeps none.
    EXPECT_EQ(host::ship::end_treatment(kModel, stiffener, 1, kManufacturing), "DESCUT1");
    EXPECT_EQ(host::ship::end_treatment(kModel, stiffener, 2, kManufacturing), "");
    EXPECT_EQ(host::ship::end_treatment(kModel, stiffener, 1, kDesign), "DESCUT1");
    const host::ship::FreePartRecord* r = host::ship::free_part(kModel, stiffener);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->ends_reset, (std::vector<std::array<int, 2>>{{1, kManufacturing}, {2, kManufacturing}}));
    // The design cutback plane of end 2 is written into the manufacturing view; the planes read
    // are erased.
    EXPECT_EQ(r->end_cut[0], 0);
    ASSERT_NE(r->end_cut[1], 0);
    EXPECT_FALSE(live(r->end_cut[1]));
    EXPECT_EQ(host::journal::count("GJ7FEDP"), 1);
    EXPECT_EQ(host::journal::count("GJ7FPUP"), 1);
    // The member in its design view and the plate are left as they were.
    EXPECT_EQ(host::ship::end_treatment(kModel, pillar, 1, kManufacturing), "PILCUT");
    EXPECT_EQ(host::ship::free_part(kModel, deck), nullptr);
    for (const char* line : {"<shhuppv> nbsel: 3", "<shhuppv> manuf endcut ext1: OLDCUT1",
                             "<shhuppv> manuf cutback ext1: 1", "<shhuppv> manuf cutback ext2: 0",
                             "<shhuppv>  cendt design 1 : DESCUT1", "<shhuppv>  copie endcut design",
                             "<shhuppv>  cutback plane des 2: 1", "<shhuppv> profile update done",
                             "<shhuppv> nbdone: 1", "<shhuppv> sortie ok"})
        EXPECT_TRUE(has(out, line)) << line << "\n" << out;
    EXPECT_EQ(host::live_lists(), lists_before_);
}

TEST_F(MemberViewUpdate, OnlyAMemberShownInManufacturingWithAFeatureIsRebuiltAndEachIsTraced) {
    struct Case {
        const char* what;
        int views, view, feature, revisions;
        int done;
    };
    const Case cases[] = {
        {"manufacturing with a feature", 2, 2, kFeature, -1, 1},
        {"manufacturing without a feature", 2, 2, 0, -1, 0},
        {"design with a feature", 2, 1, kFeature, -1, 0},
        {"a declared count of 2 for the view", 1, 1, kFeature, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::ship::set_part_views(kModel, stiffener, c.views, c.view);
        host::ship::set_solid_feature(kModel, stiffener, c.feature);
        if (c.revisions >= 0) host::ship::set_revision_count(kModel, stiffener, c.revisions);
        host::ship::set_end_treatment(kModel, stiffener, 1, kManufacturing, "OLDCUT1");
        host::journal::reset();
        host::journal::record(true);
        std::string out;
        ASSERT_EQ(run({stiffener}, &out), 0);
        EXPECT_EQ(host::journal::count("GJ7FPUP"), c.done);
        EXPECT_EQ(host::ship::end_treatment(kModel, stiffener, 1, kManufacturing), c.done ? "DESCUT1" : "OLDCUT1");
        for (const std::string& line :
             {"<shhuppv> jpart  : " + std::to_string(stiffener), std::string("<shhuppv> ifree  : 1"),
              "<shhuppv> jftr   : " + std::to_string(c.feature), std::string("<shhuppv> is_prof: 1"),
              "<shhuppv> nbdone: " + std::to_string(c.done)})
            EXPECT_TRUE(has(out, line)) << line << "\n" << out;
        EXPECT_EQ(host::live_lists(), lists_before_);
    }
}

TEST_F(MemberViewUpdate, AFailingCallIsTracedReportedAndFreesTheLists) {
    sweep([] {},
          [&](const std::string& routine) {
              SCOPED_TRACE(routine);
              std::string out;
              const int result = run({stiffener}, &out);
              made();
              EXPECT_EQ(result, routine.empty() ? 0 : 1);
              if (!routine.empty()) {
                  EXPECT_TRUE(has(out, "<shhuppv> sortie - ier = 9100")) << out;
                  EXPECT_EQ(reported(9100).size(), 1u);
              }
              EXPECT_EQ(host::live_lists(), lists_before_);
              // The next run starts from the ends the fixture gave.
              host::ship::set_end_treatment(kModel, stiffener, 1, kManufacturing, "OLDCUT1");
              host::ship::set_end_treatment(kModel, stiffener, 2, kManufacturing, "OLDCUT2");
          });
}

}  // namespace
}  // namespace hulfpdlg_test
