// The named contour lines of a part and the end points of its welded edge.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/lists/storage.h"
#include "host/model/layout.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/objects/objects.h"
#include "host/ship/ship_services.h"
#include "host_fixture.h"
#include "module_fixture.h"

using namespace hulparts_test;
namespace model = host::model;

namespace {

// A rectangle of four space lines in z = 0: the welded edge along y = 0 from x = 0 to 10, the
// free edge along y = 5, the start at x = 0 and the end at x = 10.
class ContourLines : public HostFixture {
protected:
    // The lines need the model, so the base SetUp runs first. The stack count is taken last, so
    // TearDown compares against the state a test body starts from.
    void SetUp() override {
        HostFixture::SetUp();
        welded_ = line({0, 0, 0}, {10, 0, 0});
        free_ = line({0, 5, 0}, {10, 5, 0});
        start_ = line({0, 0, 0}, {0, 5, 0});
        end_ = line({10, 0, 0}, {10, 5, 0});
        lists_before_ = host::live_lists();
    }
    // Runs after the test body's locals are gone, so the stacks of a Named are already ended when
    // the count is compared. The check comes before the base TearDown, while the host is still in
    // the state the test left.
    void TearDown() override {
        EXPECT_EQ(host::live_lists(), lists_before_) << "a stack was left behind";
        HostFixture::TearDown();
    }
    // A failed creation is reported with EXPECT, because ASSERT cannot be used in a function that
    // returns a value. The caller then gets whatever gcwln left in e, which starts at 0.
    static int line(std::array<double, 3> a, std::array<double, 3> b) {
        int e = 0, ier = 0;
        const int bounded = 1;
        EXPECT_EQ(gcwln(&kModel, a.data(), &bounded, b.data(), &bounded, &e, &ier), 0);
        return e;
    }
    // Walks the model's elements from 0 until next_element gives 0 again. Tests compare this count
    // before and after a call, so a point left behind shows even when its number is unknown.
    static int points() {
        int n = 0;
        for (int e = 0; (e = model::next_element(*model::slot(kModel), e, 1)) != 0;) ++n;
        return n;
    }
    // The record comes back as 24 bytes holding three big-endian doubles, so y starts at byte 8
    // and z at byte 16.
    static std::array<double, 3> at(int point) {
        unsigned char w[24];
        int ier = 0;
        const int three = 3;
        EXPECT_EQ(girmat(&kModel, &point, &three, w, &ier), 0);
        return {host::load_be_f64(w), host::load_be_f64(w + 8), host::load_be_f64(w + 16)};
    }
    // The line-name and line stacks of a contour, in the order given.
    struct Named {
        int names = 0, lines = 0;
        // Each pair goes onto both stacks in the same pass, so the k-th name belongs to the k-th
        // line. The names stack takes entries of 80 characters, hence the blank padding; the lines
        // stack takes 4-byte big-endian element numbers.
        Named(std::vector<std::pair<std::string, int>> entries) {
            int ier = 0;
            const int eighty = 80, four = 4;
            gusini(&eighty, &names, &ier);
            gusini(&four, &lines, &ier);
            for (const auto& [name, l] : entries) {
                std::string padded = name;
                padded.resize(80, ' ');
                unsigned char w[4];
                host::store_be32(w, static_cast<std::uint32_t>(l));
                int pos = 0;
                guspus(&names, padded.data(), &pos, &ier);
                guspus(&lines, w, &pos, &ier);
            }
        }
        // Ends both stacks on every way out of a test, also when an ASSERT returns early. One
        // Named owns its two stacks, so it must not be copied: each copy would end them again.
        ~Named() {
            int ier = 0;
            gusend(&names, &ier);
            gusend(&lines, &ier);
        }
    };
    int welded_ = 0, free_ = 0, start_ = 0, end_ = 0;
    std::size_t lists_before_ = 0;
};

// The "END POINT" entry holds the free edge, which runs parallel to the welded edge. Taking it for
// "END" would leave the second end point without an intersection, so a match on the first letters
// alone makes the test fail.
TEST_F(ContourLines, TheWeldedEdgeEndsFollowTheDirection) {
    // "END POINT" comes before "END": a name is matched whole.
    const Named contour({{"START", start_}, {"END POINT", free_}, {"END", end_}, {"WELDED EDGE", welded_},
                         {"FREE EDGE", free_}});
    const int before = points();
    const struct {
        std::array<double, 3> direction;
        std::array<double, 3> first, second;
    } cases[] = {{{0, 0, 1}, {0, 0, 0}, {10, 0, 0}}, {{0, 0, -1}, {10, 0, 0}, {0, 0, 0}}};
    for (const auto& c : cases) {
        int p1 = 0, p2 = 0, ier = 0;
        // ASSERT rather than EXPECT, because the lines below read the points p1 and p2 from the
        // model.
        ASSERT_EQ(j70xpts(&kModel, c.direction.data(), &contour.lines, &contour.names, &p1, &p2, &ier), 0);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(at(p1)[k], c.first[k], 1e-12);
            EXPECT_NEAR(at(p2)[k], c.second[k], 1e-12);
        }
        // The third point served only the orientation.
        EXPECT_EQ(points(), before + 2);
        // Both end points are erased so that the next direction starts from the same count; before
        // is taken only once, ahead of the loop.
        for (int p : {p1, p2}) gieras(&kModel, &p, &ier);
    }
    // A third point the host will not delete is erased instead, its error dropped with the object
    // layer's changes since the accepted step.
    host::objects::define_class("F2BPLATE");
    // The class is defined before the checkpoint and the object is created after it. The printed
    // state can therefore equal accepted at the end only if that creation was dropped.
    host::objects::checkpoint();
    const std::string accepted = host::objects::print();
    int ier = 0;
    host::objects::create(kModel, "F2BPLATE", &ier);
    host::journal::fail("GIDELT", 410);
    const double up[3] = {0, 0, 1};
    int p1 = 0, p2 = 0;
    ASSERT_EQ(j70xpts(&kModel, up, &contour.lines, &contour.names, &p1, &p2, &ier), 0);
    // Two more points and no pending error: the third point is gone although its deletion failed,
    // and the caller sees a plain success.
    EXPECT_EQ(points(), before + 2);
    EXPECT_EQ(host::pending_error(), 0);
    EXPECT_EQ(host::objects::print(), accepted);
}

TEST_F(ContourLines, AMissingLineOrIntersectionLeavesNoPoint) {
    // One beside the welded edge, one beside the start: neither meets the line it is taken with.
    const int parallel = line({0, 1, 0}, {10, 1, 0}), beside_start = line({3, 0, 1}, {3, 5, 1});
    // A missing name and a missing intersection both give 20002, while a host failure keeps its
    // own code. The free edge is taken with the start, which is why beside_start, parallel to it
    // at x = 3 and z = 1, breaks the third case. The second letter of inject picks the call that
    // fails: the third for J70XIN2, the first for GICTEM. A new routine name must fit that test.
    const struct {
        std::vector<std::pair<std::string, int>> names;
        const char* inject;
        int ier;
    } cases[] = {
        {{{"WELDED EDGE", welded_}, {"START", start_}, {"END", end_}}, "", 20002},  // no free edge
        {{{"WELDED EDGE", welded_}, {"FREE EDGE", free_}, {"START", start_}, {"END", parallel}}, "", 20002},
        {{{"WELDED EDGE", welded_}, {"FREE EDGE", beside_start}, {"START", start_}, {"END", end_}}, "", 20002},
        {{{"WELDED EDGE", welded_}, {"FREE EDGE", free_}, {"START", start_}, {"END", end_}}, "J70XIN2", 9006},
        {{{"WELDED EDGE", welded_}, {"FREE EDGE", free_}, {"START", start_}, {"END", end_}}, "GICTEM", 9008},
    };
    const int before = points();
    for (const auto& c : cases) {
        const Named contour(c.names);
        // The host fails after both end points are made (the third intersection, or the third
        // point made temporary).
        if (c.inject[0]) host::journal::fail(c.inject, c.ier, c.inject[1] == '7' ? 3 : 1);
        const double up[3] = {0, 0, 1};
        // Starting at -1 shows that the routine itself writes 0 to both numbers on failure; left
        // untouched they would add up to -2.
        int p1 = -1, p2 = -1, ier = 0;
        EXPECT_EQ(j70xpts(&kModel, up, &contour.lines, &contour.names, &p1, &p2, &ier), 1);
        EXPECT_EQ(ier, c.ier);
        EXPECT_EQ(p1 + p2, 0);
        EXPECT_EQ(points(), before);
        // The trace is read before guerjo runs. The routine's name stands there padded with a
        // blank to 8 characters, and its entry is the last one.
        EXPECT_EQ(host::error_trace().back().text, "J70XPTS ");
        guerjo();
        host::journal::reset();
    }
}

// The contour's stacks are made outside the callback and counted in lists, so each run must return
// to exactly that number. A run may also succeed with a failing call, since a refused deletion of
// the third point is made good by erasing it.
TEST_F(ContourLines, AHostFailureAnywhereLeavesNoPointAndNoStack) {
    const Named contour({{"WELDED EDGE", welded_}, {"FREE EDGE", free_}, {"START", start_}, {"END", end_}});
    const std::size_t lists = host::live_lists();
    const int before = points();
    each_call_failing([&](const std::string& routine, int nth) {
        const double up[3] = {0, 0, 1};
        int p1 = -1, p2 = -1, ier = 0;
        const int failed = j70xpts(&kModel, up, &contour.lines, &contour.names, &p1, &p2, &ier);
        // Placed directly after the routine under test, ahead of the cleanup calls to gieras.
        call_made();
        if (failed) {
            EXPECT_EQ(p1 + p2, 0) << routine << " " << nth;
        } else {
            // On success the two end points belong to the caller and have to be erased before the
            // count can match.
            for (int p : {p1, p2}) gieras(&kModel, &p, &ier);
        }
        EXPECT_EQ(points(), before) << routine << " " << nth;
        EXPECT_EQ(host::live_lists(), lists) << routine << " " << nth;
    });
}

TEST_F(ContourLines, LinesMeetWhereTheyCrossAndNowhereElse) {
    // A line as its record holds it: parameter range, direction, origin.
    auto stored = [](std::array<double, 3> direction, std::array<double, 3> origin) {
        // The record is written directly instead of through gcwln, so a direction of length 2 or 0
        // gets into the model as given.
        const std::array<model::Word, 8> w{model::real_word(0),         model::real_word(10),
                                           model::real_word(direction[0]), model::real_word(direction[1]),
                                           model::real_word(direction[2]), model::real_word(origin[0]),
                                           model::real_word(origin[1]),    model::real_word(origin[2])};
        int e = 0;
        EXPECT_EQ(model::add_element(*model::slot(kModel), model::kind::kLine, 1, w, &e), 0);
        return e;
    };
    // across lies at x = 5 and along at y = 0, both in z = 0, so they cross at (5, 0, 0). lifted
    // and skew are the same two lines raised to z = 1.
    const int across = line({5, -1, 0}, {5, 1, 0}), along = line({0, 0, 0}, {10, 0, 0});
    const int lifted = line({0, 0, 1}, {10, 0, 1}), skew = line({5, -1, 1}, {5, 1, 1});
    // With the direction (2, 0, 0) as stored, the crossing at x = 5 lies at parameter 2.5 instead
    // of 5. The point found must not depend on that scale.
    const int long_direction = stored({2, 0, 0}, {0, 0, 0}), no_direction = stored({0, 0, 0}, {0, 0, 0});
    // Lines that do not meet are no failure: the routine returns 0 with found at 0. Only the line
    // without a direction makes it return 1.
    const struct {
        int a, b, fails, found;
    } cases[] = {
        {along, across, 0, 1},          // they cross at (5, 0, 0)
        {along, lifted, 0, 0},          // parallel
        {along, along, 0, 0},           // the same line: no one point
        {along, skew, 0, 0},            // one passes 1 above the other
        {long_direction, across, 0, 1}, // a direction not of unit length still points along x
        {no_direction, across, 1, 0},   // a line without a direction
    };
    for (const auto& c : cases) {
        const int before = points();
        int found = -1, second = -1, point = -1, ier = 0;
        EXPECT_EQ(j70xin2(&kModel, &c.a, &c.b, &found, &second, &point, &ier), c.fails) << c.a << " " << c.b;
        EXPECT_EQ(found, c.found) << c.a << " " << c.b;
        // found is 0 or 1, so it also serves as the number of points the call may add.
        EXPECT_EQ(points(), before + c.found);
        if (c.found) {
            // Both cases that find a point cross at x = 5 on the x axis, so one expected value
            // serves for them.
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(at(point)[k], k == 0 ? 5.0 : 0.0, 1e-12);
            gieras(&kModel, &point, &ier);
        } else {
            EXPECT_EQ(point, 0);
        }
        guerjo();
    }
}

TEST_F(ContourLines, NamesCutShortByTheirStackAreNotTheLines) {
    // Names of 4 characters hold "FREE" and "STAR", not "FREE EDGE" and "START".
    int names = 0, lines = 0, ier = 0;
    const int four = 4;
    gusini(&four, &names, &ier);
    gusini(&four, &lines, &ier);
    // Each name fills its 4-character entry exactly; "END " carries its own blank, since the byte
    // after a plain "END" would be the terminating zero.
    for (const auto& [name, l] : {std::pair{"WELD", welded_}, {"FREE", free_}, {"STAR", start_}, {"END ", end_}}) {
        unsigned char w[4];
        host::store_be32(w, static_cast<std::uint32_t>(l));
        int pos = 0;
        guspus(&names, name, &pos, &ier);
        guspus(&lines, w, &pos, &ier);
    }
    const int before = points();
    const double up[3] = {0, 0, 1};
    int p1 = -1, p2 = -1;
    EXPECT_EQ(j70xpts(&kModel, up, &lines, &names, &p1, &p2, &ier), 1);
    // Names that cannot be matched give the same code as a line that is absent from the contour.
    EXPECT_EQ(ier, 20002);
    EXPECT_EQ(p1 + p2, 0);
    EXPECT_EQ(points(), before);
    guerjo();
    // These stacks are ended by hand, because Named makes only 80-character names. Without this
    // the check in TearDown fails.
    gusend(&names, &ier);
    gusend(&lines, &ier);
}

TEST_F(ContourLines, ThePartsContourGivesItsFourLines) {
    const int part = element(40), unnamed = element(40), three = element(40);
    // The lines are given in another order than the results, so a result can only be right if it
    // is chosen by name and not by position.
    host::ship::set_contour_lines(kModel, part,
                                  {{"FREE EDGE", free_}, {"END", end_}, {"START", start_}, {"WELDED EDGE", welded_}});
    host::ship::set_contour_lines(kModel, unnamed,
                                  {{"FREE EDGE", free_}, {"END", end_}, {"BEGIN", start_}, {"WELDED EDGE", welded_}});
    host::ship::set_contour_lines(kModel, three, {{"FREE EDGE", free_}, {"END", end_}, {"START", start_}});
    host::ship::set_built_contour(77, {{"START", start_}, {"END", end_}, {"WELDED EDGE", welded_}, {"FREE EDGE", free_}});
    const int none = 0, seventy_seven = 77;
    // A contour with a wrong name or with three lines is reported in ier alone, 20004 or 20003,
    // while the return value stays 0. A caller has to look at both. The -1 values show that the
    // four results are not written then.
    const struct {
        int element, first, ier;
        std::array<int, 4> want;  // welded, free, start, end
    } cases[] = {
        {part, 0, 0, {welded_, free_, start_, end_}},
        {0, 77, 0, {welded_, free_, start_, end_}},  // built from the contour arguments
        {unnamed, 0, 20004, {-1, -1, -1, -1}},      // left as they were
        {three, 0, 20003, {-1, -1, -1, -1}},
    };
    for (const auto& c : cases) {
        std::array<int, 4> got{-1, -1, -1, -1};
        int ier = 0;
        // The second case passes element 0 and 77 as the first contour argument, which leads to
        // the contour registered under 77 above.
        const int* first = c.first ? &seventy_seven : &none;
        EXPECT_EQ(j70xpr0(&kModel, &c.element, first, &none, &none, &none, &none, &got[0], &got[1], &got[2], &got[3],
                          &ier),
                  0);
        EXPECT_EQ(ier, c.ier);
        EXPECT_EQ(got, c.want);
        guerjo();
    }
    // Unlike an unsuitable contour, a failing host call makes the routine return 1, with the
    // host's code passed on in ier.
    host::journal::fail("J70X3DT", 9007);
    std::array<int, 4> got{};
    int ier = 0;
    EXPECT_EQ(j70xpr0(&kModel, &part, &none, &none, &none, &none, &none, &got[0], &got[1], &got[2], &got[3], &ier), 1);
    EXPECT_EQ(ier, 9007);
    guerjo();
}

}  // namespace
