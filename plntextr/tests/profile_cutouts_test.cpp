// The cutouts of a profile drawn on its skin and shifted along its axis, on a rectangular and a
// round cutout of known size; and the exact-solid option.
#include <gtest/gtest.h>

#include <set>

#include "host/decl/decl.h"
#include "host/objects/objects.h"
#include "host/ship/profile_cutouts.h"
#include "host/ship/ship_services.h"
#include "plntextr/tests/fault_sweep.h"
#include "plntextr/tests/ship_drawing_fixture.h"

namespace {

namespace objects = host::objects;

// Builds a small view model with one profile and two cutouts, has rtbcupr draw the cutouts, and
// compares the lines it adds with corners worked out by hand. build makes the objects, holes links
// cutouts to the profile, graphic_list makes the lists that receive the graphics, draw runs the
// routine and drawn reads the result back. The order matters: build overwrites the object numbers
// that holes uses, and drawn reads the sub-lists of the latest graphic_list. A host failure shows
// up as printed text, not as a return code, so the tests check what draw returns.
class ProfileCutouts : public ShipDrawingTest {
  protected:
    void SetUp() override {
        ShipDrawingTest::SetUp();
        // Has to come before build, which declares the profile with these same services.
        host::ship::reset_profile_services();
        build(1.0);
    }
    void TearDown() override {
        host::ship::reset_profile_services();
        host::ship::reset();
        ShipDrawingTest::TearDown();
    }
    // The view plane z = 0 at a scale; a rectangular cutout 4 by 2 at z = 5, a round one of radius
    // 10; a profile along z whose skin is the plane z = 0, on a support of type 18.
    void build(double scale) {
        // The background plane has x and y as its directions, so the view normal is +z. The four
        // sides do not run head to tail: the third goes from (0,2) to (4,2) and the fourth from
        // (0,0) to (0,2), against the circuit of the first two.
        model("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview " + std::to_string(scale) +
              " 0 0 0 -100 100 100 -100\n"
              "line 0 0 5 4 0 5\nline 4 0 5 4 2 5\nline 0 2 5 4 2 5\nline 0 0 5 0 2 5\n"
              "circle 0 1 0 0 0 1 5 0 0 0 0 5 10 0 360\n"
              "element 18:1 0\nelement 17:2 0\n");
        int ier = 0;
        for (const char* c : {"J7PROFIL", "F2CUTOUT"}) objects::define_class(c);
        profile_ = objects::create(1, "J7PROFIL", &ier);
        const int first_line = hm::next_element(m(), 0, hm::kind::kLine);
        rectangle_ = objects::create(1, "F2CUTOUT", &ier);
        // Relies on the model numbering its four lines consecutively in the order of the text.
        // Another element written between them would put a wrong member into the rectangle.
        host::ship::set_represented(1, rectangle_, {first_line, first_line + 1, first_line + 2, first_line + 3});
        circle_ = objects::create(1, "F2CUTOUT", &ier);
        host::ship::set_represented(1, circle_, {hm::next_element(m(), 0, hm::kind::kCircle)});
        support18_ = hm::next_element(m(), 0, 18);
        support17_ = hm::next_element(m(), 0, 17);
        host::ship::set_geometry_word(1, profile_, support18_);
        declaration_.has_skin = true;
        // Origin, then two directions, in the same layout as the background plane above. Skin and
        // cutouts lie at different heights, z = 0 and z = 5, so a line drawn at the cutout's own
        // height would be noticed.
        declaration_.skin = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        declaration_.axis = {0, 0, 1};
        declaration_.w = 0.25;
        host::ship::declare_profile(1, profile_, declaration_);
        objects::checkpoint();
    }
    void holes(std::initializer_list<int> cutouts) {
        // ASSERT_EQ leaves this helper only, not the calling test, so after a failed link the test
        // still runs on and may report follow-up errors.
        for (int c : cutouts) ASSERT_EQ(objects::link({1, profile_}, "HAS_HOLE", "HAS_HOLE", {1, c}), 0);
        objects::checkpoint();
    }
    // A graphic-element list: one entry showing itself, one without sub-list, one replaced.
    int graphic_list() {
        int list = 0, size = 28, ier = 0, at = 0;
        EXPECT_EQ(gusini(&size, &list, &ier), 0);
        own(list);
        // Starts afresh so that indices 0 and 2 mean the list being built now. Tests that loop
        // call this once per pass and would otherwise read the graphics of the first pass.
        subs_.clear();
        for (auto [elem, sub] : {std::pair{11, list_of({11})}, {12, 0}, {13, list_of({99})}}) {
            plntextr::MemberRecord r{};
            r.elem = elem;
            r.drawn = sub;
            subs_.push_back(sub);
            EXPECT_EQ(guspus(&list, &r, &at, &ier), 0);
        }
        return list;
    }
    // Draws the cutouts; the printed text comes back.
    std::string draw(int list) {
        // Starts at -1 so that the check for 0 below proves the routine has set it. Both the
        // result and ier are expected to be 0 even when a host call fails; the error is in the
        // captured text alone.
        int ier = -1;
        const int plane = 0;
        testing::internal::CaptureStdout();
        EXPECT_EQ(rtbcupr(&n_, &profile_, &plane, &list, &ier), 0);
        EXPECT_EQ(ier, 0);
        return testing::internal::GetCapturedStdout();
    }
    // The graphics added to the first sub-list (after its own element).
    std::vector<int> drawn() {
        auto v = read_words(subs_[0]);
        // Skips the leading 11 that graphic_list put there. The sub-list must still hold that
        // word, since begin() + 1 on an empty vector is undefined.
        return std::vector<int>(v.begin() + 1, v.end());
    }

    int profile_ = 0, rectangle_ = 0, circle_ = 0, support18_ = 0, support17_ = 0;
    host::ship::ProfileDeclaration declaration_;
    std::vector<int> subs_;
};

TEST_F(ProfileCutouts, EachSideIsDrawnOnTheSkinShiftedAlongTheAxisIntoEveryReplacementList) {
    holes({rectangle_});
    const int list = graphic_list();
    // Taken after graphic_list, so that whatever making the lists adds is not counted as the
    // routine's work.
    const int before = live();
    host::journal::record(true);
    EXPECT_EQ(draw(list), "");
    const auto g = drawn();
    ASSERT_EQ(g.size(), 4u);
    EXPECT_EQ(live(), before + 4) << "only the four graphic lines stay";
    // The axis faces the view normal: shifted by w + 1 along z.
    const P3 corners[4] = {{0, 0, 1.25}, {4, 0, 1.25}, {4, 2, 1.25}, {0, 2, 1.25}};
    for (std::size_t k = 0; k < 4; ++k) {
        const auto ends = line_ends(g[k]);
        const P3 &a = corners[k], &b = corners[(k + 1) % 4];
        // Accepts either direction of a line, as the order of its ends is not part of the result.
        // The order of the sides is: line k must join corner k to the next one, with the fourth
        // closing back to the first.
        EXPECT_LT(std::min(dist(ends[0], a) + dist(ends[1], b), dist(ends[0], b) + dist(ends[1], a)), 1e-9) << k;
    }
    std::vector<int> with_own{99};
    with_own.insert(with_own.end(), g.begin(), g.end());
    EXPECT_EQ(read_words(subs_[2]), with_own) << "a sub-list already replaced receives them too";
    EXPECT_EQ(host::ship::effected_elements(), g);
    EXPECT_EQ(host::journal::count("GICSGD"), 1);
}

TEST_F(ProfileCutouts, AnAxisAwayFromTheViewShiftsByTheOffsetOnly) {
    declaration_.axis = {0, 0, -1};
    host::ship::declare_profile(1, profile_, declaration_);
    holes({rectangle_});
    const int list = graphic_list();
    EXPECT_EQ(draw(list), "");
    const auto g = drawn();
    ASSERT_EQ(g.size(), 4u);
    // -1 along an axis pointing down: one up, without w.
    for (int e : g)
        for (const P3& p : line_ends(e)) EXPECT_NEAR(p[2], 1.0, 1e-12);
}

TEST_F(ProfileCutouts, OnlyStraightProfilesAndUnbentCurvedOnesOnAcceptedSupportsShowCutouts) {
    struct Case {
        const char* what;
        const char* member;
        bool bent, twisted, type17;
        bool shown;
    } cases[] = {
        {"straight", "LINEAR", false, false, false, true},
        {"curved", "CURVED", false, false, false, true},
        {"curved and bent", "CURVED", true, false, false, false},
        {"curved and twisted", "CURVED", false, true, false, false},
        {"bent and twisted", "CURVED", true, true, false, false},
        {"another member type", "KNUCKLED", false, false, false, false},
        {"a support of type 17 and subtype 2", "LINEAR", false, false, true, false},
    };
    holes({rectangle_});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        declaration_.member_type = c.member;
        declaration_.bent = c.bent;
        declaration_.twisted = c.twisted;
        host::ship::declare_profile(1, profile_, declaration_);
        // Set in each pass, not just for the type 17 case, so no case depends on the support left
        // by the one before.
        host::ship::set_geometry_word(1, profile_, c.type17 ? support17_ : support18_);
        const int list = graphic_list();
        host::journal::reset();
        host::journal::record(true);
        EXPECT_EQ(draw(list), "");
        EXPECT_EQ(drawn().size(), c.shown ? 4u : 0u);
        // Holds for the refused cases too: a profile that shows no cutouts still gets as far as
        // changing and restoring the standards. Without cutouts or without a skin the count is 0
        // instead.
        EXPECT_EQ(host::journal::count("GICSGD"), 1) << "the standards are written back";
    }
}

TEST_F(ProfileCutouts, TheChordPolygonFollowsTheViewScale) {
    // The counts fit a gap between chord and arc of at most 0.1 divided by the scale. For radius
    // 10 the gap is 10 * (1 - cos(pi / n)). At scale 1, 22 sides give 0.102 and 23 give 0.093; at
    // scale 0.5 the limit is 0.2, where 15 sides give 0.219 and 16 give 0.192.
    for (auto [scale, sides] : {std::pair{1.0, 23u}, {0.5, 16u}}) {
        SCOPED_TRACE(scale);
        build(scale);
        // Must follow build, which has just replaced both the profile and the circle.
        holes({circle_});
        const int list = graphic_list();
        EXPECT_EQ(draw(list), "");
        const auto g = drawn();
        ASSERT_EQ(g.size(), sides);
        // Every corner lies on the circle, at the shifted height.
        for (int e : g)
            for (const P3& p : line_ends(e)) {
                EXPECT_NEAR(std::hypot(p[0], p[1]), 10, 1e-9);
                EXPECT_NEAR(p[2], 1.25, 1e-12);
            }
    }
}

TEST_F(ProfileCutouts, WithoutCutoutsOrSkinNothingIsDrawnAndTheStandardsAreLeftAlone) {
    // The steps build on each other: the cutout linked in step 1 is still there in step 2, so the
    // missing skin is what stops the drawing there. The failing skin call prints nothing, unlike
    // the host failures in the next test.
    for (int step : {0, 1, 2}) {
        SCOPED_TRACE(step == 0 ? "no cutouts" : step == 1 ? "a failing skin" : "no skin");
        if (step == 1) holes({rectangle_});
        if (step == 1) host::journal::fail("GJ7XPSKI", 4711);
        if (step == 2) {
            declaration_.has_skin = false;
            host::ship::declare_profile(1, profile_, declaration_);
        }
        const int list = graphic_list();
        const int before = live();
        host::journal::record(true);
        EXPECT_EQ(draw(list), "");
        EXPECT_TRUE(drawn().empty());
        EXPECT_EQ(live(), before);
        EXPECT_EQ(host::journal::count("GICSGD"), 0);
        host::journal::reset();
    }
}

TEST_F(ProfileCutouts, AFailingHostCallIsPrintedAndLeavesOnlyTheGraphicsDrawnBeforeIt) {
    // With two cutouts a failure can strike after the first is drawn, so some lines may rightly
    // remain.
    holes({rectangle_, circle_});
    for (const char* routine : {"GIRSGD", "GISVI1", "GIRVIE", "GCRBPL", "GJ7GCPA", "GWRSGR",
                                "GIRTPS", "GJ0ERX", "F8VTYP", "GJ7RSAXE", "GJ7RTW", "GICTEM", "GIWTRA",
                                "GJ2ERP", "GJ2DCC", "GIDELT", "GSLCOO", "GJ2WTP", "GTSRP1", "A1EFFP",
                                "GICSGD"}) {
        for (int nth : {1, 3}) {
            SCOPED_TRACE(std::string(routine) + " call " + std::to_string(nth));
            const int list = graphic_list();
            const int before = live();
            // The failure is armed after the list is made and the elements are counted, so it can
            // strike only inside draw and its call number counts from there.
            host::journal::reset();
            host::journal::fail(routine, 4711, nth);
            const std::string out = draw(list);
            // Each routine runs at least once; a third call only where there is one.
            if (nth == 1 || !out.empty()) {
                EXPECT_EQ(out, " RTCUPR, ERROR: 4711\n");
            }
            // Every element that stays is a graphic line in the replacement lists.
            EXPECT_EQ(live(), before + int(drawn().size()));
            for (int e : drawn()) EXPECT_EQ(hm::header(hm::record(m(), e)).type, hm::kind::kLine);
            guerjo();
        }
    }
}

TEST_F(ProfileCutouts, AFailureAtAnyHostCallLeavesNoTemporaryNorList) {
    holes({rectangle_, circle_});
    // Shared by the three lambdas below: the first takes the baselines, the second runs the
    // routine, the third compares. The baselines are taken again in the first, so remains of an
    // earlier run are not held against a later one.
    int before = 0, before_last = 0;
    std::size_t lists = 0;
    std::string out;
    int list = 0;
    sweep_faults(
        [&] {
            list = graphic_list();
            before = live();
            before_last = last_element();
            lists = host::host_storage_counts().lists;
        },
        [&] { out = draw(list); },
        [&](const std::string& routine) {
            EXPECT_TRUE(out.empty() || out == " RTCUPR, ERROR: 4711\n") << out;
            std::set<int> placed;
            for (int e : read_words(subs_[0])) placed.insert(e);
            // Both sub-lists are read because a failure may fall between the two insertions and
            // leave a line in just one of them.
            for (int e : read_words(subs_[2])) placed.insert(e);
            // 11 and 99 are the words graphic_list put in, not graphics made by the routine.
            placed.erase(11);
            placed.erase(99);
            for (int e = 1; e <= last_element(); ++e)
                if (hm::record(m(), e) && !placed.count(e) && e > before_last &&
                    // A type read failing inside the skin's own erase leaves the skin.
                    !(routine == "GIRTPS" && hm::header(hm::record(m(), e)).type != hm::kind::kLine))
                    ADD_FAILURE() << "element " << e << " of type " << hm::header(hm::record(m(), e)).type
                                  << " is in no replacement list";
            for (int e : drawn()) EXPECT_EQ(hm::header(hm::record(m(), e)).type, hm::kind::kLine);
            // The baseline was taken after graphic_list, so its own lists are included and any
            // surplus comes from draw.
            EXPECT_EQ(host::host_storage_counts().lists, lists);
        },
        [](const RecordedCalls& calls, std::size_t at) { return calls[at].routine == "GIERAS"; });
}

// The answer falls back to 1, so 0 needs the right root, the right name and the LOGICAL type
// together. The STRING case holds the same text .FALSE. and still gives 1, which shows that the
// value is not converted.
TEST(ExactSolidOption, TheDeclaredValueOrTrueWhenItCannotBeRead) {
    struct Case {
        const char* what;
        const char* text;
        int answer;
    } cases[] = {
        {"declared false", "[VLKJQR]\nVLKJQR.SOLID.EXACT LOGICAL .FALSE.\n", 0},
        {"declared true", "[VLKJQR]\nVLKJQR.SOLID.EXACT LOGICAL .TRUE.\n", 1},
        {"not declared", "[VLKJQR]\nVLKJQR.OTHER LOGICAL .FALSE.\n", 1},
        {"declared with another type", "[VLKJQR]\nVLKJQR.SOLID.EXACT STRING \".FALSE.\"\n", 1},
        {"no such root", "[VLKAEC]\nVLKJQR.SOLID.EXACT LOGICAL .FALSE.\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(host::decl::load_text(c.text));
        EXPECT_EQ(rtbadp(), c.answer);
        guerjo();
    }
}

TEST_F(ProfileCutouts, AViewOfNoScaleIsRefusedWithAClearError) {
    // Replaces the model of scale 1 that SetUp built. The scale sets how finely curves are
    // divided, yet the refusal is expected for the rectangle too, which has only straight sides.
    build(0.0);
    holes({rectangle_});
    const int list = graphic_list();
    const int before = live();
    EXPECT_EQ(draw(list), " RTCUPR, ERROR: 9708\n");
    EXPECT_EQ(live(), before);
    EXPECT_TRUE(drawn().empty());
}

}  // namespace
