// A radius point switched between active and inactive: its face number changes sign in place, a
// point made by a pick is redisplayed, and its radius text stays shown while one point is active.
#include <limits>
#include <string>

#include "host/errors/errors.h"
#include "skinf_fixture.h"

namespace {

using namespace skinf::area;
using skinf_test::I;

const host::Bound<int(I, int*)> skgdip{"SKINF", "SKGDIP"};

class SkinfRadiusPointDisplay : public SkinfTest {
  protected:
    // Three radius points: the first two of radius text A on faces 2 and 3, the third of text B.
    // The first point was made by a pick and is a face end point.
    void SetUp() override {
        SkinfTest::SetUp();
        text_a_ = point(false);
        text_b_ = point(false);
        for (int k = 0; k < 3; ++k) points_[std::size_t(k)] = point(k == 0);
        const int eight = 8;
        int ier = 0;
        ASSERT_EQ(gusini(&eight, &ends_, &ier), 0);
        set(skinf::area::kStacks, stacks::kEndPts, ends_);
        unsigned char entry[8] = {};
        host::store_be32(entry, std::uint32_t(points_[0]));
        host::store_be32(entry + 4, 2);
        push(ends_, entry);
        const int texts[3] = {text_a_, text_a_, text_b_}, faces[3] = {2, 3, 1};
        for (std::size_t k = 0; k < 3; ++k) {
            unsigned char r[32] = {};
            host::store_be32(r, std::uint32_t(texts[k]));
            host::store_be32(r + 4, std::uint32_t(faces[k]));
            host::store_be_f64(r + 8, 5.0);
            host::store_be32(r + 16, 1);
            host::store_be32(r + 20, std::uint32_t(points_[k]));
            push(stack(stacks::kRadPts), r);
        }
    }
    void TearDown() override {
        free_list(ends_);
        SkinfTest::TearDown();
    }
    int point(bool picked) { return point_element(0, 0, 0, picked); }
    // The face numbers of the radius points, in stack order.
    std::vector<int> faces() {
        const int h = stack(stacks::kRadPts);
        int size = 0, count = 0, ier = 0;
        EXPECT_EQ(gusinf(&h, &size, &count, &ier), 0);
        std::vector<int> out;
        for (int i = 1; i <= count; ++i) {
            unsigned char r[32];
            EXPECT_EQ(gusrea(&h, &i, r, &ier), 0);
            EXPECT_EQ(int(host::load_be32(r + 20)), points_[std::size_t(i) - 1]);  // each keeps its place
            out.push_back(std::int32_t(host::load_be32(r + 4)));
        }
        return out;
    }
    // The flag the last giitns call gave an element.
    static std::string last_flag(int e) {
        std::string flag;
        for (const auto& c : host::journal::calls())
            if (c.routine == "GIITNS" && c.key.rfind(std::to_string(e) + " ", 0) == 0)
                flag = c.key.substr(c.key.find(' ') + 1);
        return flag;
    }
    int text_a_ = 0, text_b_ = 0, ends_ = 0;
    std::array<int, 3> points_{};
};

TEST_F(SkinfRadiusPointDisplay, EachSwitchFlipsOnePointAndTheTextFollowsItsLastActivePoint) {
    struct Case {
        int index;
        std::vector<int> faces;
        int text;
        const char* text_flag;  // 1: no point of the text is active
        int display;            // of the picked point, 0 when it is not redisplayed
    };
    const Case cases[] = {
        {1, {-2, 3, 1}, 0, "0", 12},
        {2, {-2, -3, 1}, 0, "1", 12},
        {1, {2, -3, 1}, 0, "0", 7},
        {3, {2, -3, -1}, 1, "1", 7},
    };
    host::journal::record(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        int ier = -1;
        ASSERT_EQ(skgdip(&c.index, &ier), 0) << ier;
        EXPECT_EQ(faces(), c.faces);
        EXPECT_EQ(last_flag(c.text ? text_b_ : text_a_), c.text_flag);
        EXPECT_EQ(host::model::display_type(model(), points_[0]), c.display);
    }
    // The points not made by a pick are not redisplayed.
    EXPECT_EQ(last_flag(points_[1]), "");
    EXPECT_EQ(host::journal::count("VISELE"), 2);
}

TEST_F(SkinfRadiusPointDisplay, AnIndexOutsideTheStackFailsWithoutTouchingIt) {
    for (const int index : {0, 4}) {
        SCOPED_TRACE(index);
        int ier = -1;
        EXPECT_EQ(skgdip(&index, &ier), 1);
        ASSERT_FALSE(host::error_trace().empty());
        EXPECT_EQ(host::error_trace().back().code, 5000);
        EXPECT_EQ(host::error_trace().back().text, "SKGDIP;");
        EXPECT_EQ(faces(), (std::vector<int>{2, 3, 1}));
        guerjo();
    }
}

TEST_F(SkinfRadiusPointDisplay, ADamagedFaceNumberIsSwitchedWithoutOverflow) {
    // The last record's face number made the most negative one.
    const int h = stack(stacks::kRadPts);
    unsigned char r[32];
    int empty = 0, at = 0, ier = 0;
    ASSERT_EQ(guspop(&h, r, &empty, &ier), 0);
    host::store_be32(r + 4, 0x80000000u);
    ASSERT_EQ(guspus(&h, r, &at, &ier), 0);
    const int last = 3;
    ASSERT_EQ(skgdip(&last, &ier), 0) << ier;
    EXPECT_EQ(faces(), (std::vector<int>{2, 3, std::numeric_limits<std::int32_t>::min()}));
}

TEST_F(SkinfRadiusPointDisplay, AFailingCallIsRecordedByItsCallSite) {
    struct Case {
        const char* routine;
        int stage;
    };
    for (const Case c : {Case{"GIAREA", 1}, Case{"GUSINI", 6}, Case{"GIRTPS", 11}, Case{"MODTYS", 14},
                         Case{"VISELE", 15}}) {
        SCOPED_TRACE(c.routine);
        host::journal::fail(c.routine, 9);
        const int first = 1;
        int ier = 0;
        EXPECT_EQ(skgdip(&first, &ier), 1);
        EXPECT_EQ(ier, 9);
        ASSERT_FALSE(host::error_trace().empty());
        EXPECT_EQ(host::error_trace().back().code, 1000 * c.stage + 9);
        EXPECT_EQ(host::error_trace().back().text, "SKGDIP;");
        guerjo();
    }
}

TEST_F(SkinfRadiusPointDisplay, AFailureWhileTheRecordsAreMovedLosesNone) {
    struct Case {
        int nth, stage;  // the failing push, and the call site it is
        std::vector<int> faces;
    };
    // Pushes: the two records above the first onto the work list, the first back, then the two.
    // Each case starts from the state the one before left.
    for (const Case& c : {Case{1, 7, {2, 3, 1}}, Case{3, 9, {-2, 3, 1}}, Case{4, 10, {2, 3, 1}}}) {
        SCOPED_TRACE(c.nth);
        host::journal::fail("GUSPUS", 9, c.nth);
        const int first = 1;
        int ier = 0;
        EXPECT_EQ(skgdip(&first, &ier), 1);
        EXPECT_EQ(host::error_trace().back().code, 1000 * c.stage + 9);
        EXPECT_EQ(faces(), c.faces);
        guerjo();
    }
}

}  // namespace
