// A plate's present definition read into record groups: the plate, its construction plane and
// its limits, by read mode and group key; nothing changed or left behind when a host call fails.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/model/model.h"
#include "host/objects/objects.h"
#include "host/binder/binder.h"
#include "ship_fixture.h"

namespace plate_reader_test {

using hulparts_test::ReadGroup;
namespace objects = host::objects;

const host::Bound<int(const int*, const int*, const int*, const int*, const int*, const int*, const int*, const int*,
                      const int*, const int*, int*, int*)>
    sh2xruv{"HULPARTS", "SH2XRUV"};

class PlateReader : public hulparts_test::ShipFixture {
protected:
    int read(int part, int mode, int key, Lists& l, int* ier) {
        int result = -1;
        const int r = sh2xruv(&kModel, &part, &mode, &key, &l.h[0], &l.h[1], &l.h[2], &l.h[3], &l.h[4], &l.h[5],
                              &result, ier);
        EXPECT_EQ(result, 0);
        return r;
    }
};

TEST_F(PlateReader, TheDeckIsReadIntoItsGroups) {
    const Deck d = deck();
    Lists l;
    int ier = -1;
    ASSERT_EQ(read(d.plate, 300, 0, l, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(l.keys(), (std::vector<int>{34, 40, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(l.count(0), 9);
    EXPECT_EQ(l.count(1), 9);
    const std::vector<ReadGroup> g = l.groups();
    ASSERT_EQ(g.size(), 9u);
    EXPECT_EQ(g[0].fields, (std::vector<std::pair<int, std::string>>{
                               {1, "DECK-1"}, {27, "12.000000"}, {32, "-1"}, {196, "FLAME BURNT"}, {171, ""}}));
    EXPECT_EQ(g[1].fields, (std::vector<std::pair<int, std::string>>{
                               {11, "DECK1"}, {235, "F2CXLOCS"}, {238, "30.000000"}, {237, "15.000000"}}));
    // The limits: the two frames, the plain limit, then a contour limit per edge; the numbers
    // turned round since the contour limits did not count up as numbered.
    const struct {
        int group;
        const char* limit;
        const char* contact;
        const char* name;
        int order;
    } limits[] = {
        {2, "FR10", "DEFAULT", "DECK-1-E1", 7}, {3, "FR12", "SIDE", "DECK-1-E3", 5},
        {4, "L-AFT", "DEFAULT", "DECK-1-E2", 6}, {5, "", "DEFAULT", "(none)", 7},
        {6, "", "DEFAULT", "(none)", 6},         {7, "", "DEFAULT", "(none)", 5},
        {8, "", "DEFAULT", "(none)", 4},
    };
    for (const auto& c : limits) {
        const ReadGroup& r = g[static_cast<std::size_t>(c.group)];
        EXPECT_EQ(r.value(12), c.limit) << c.group;
        EXPECT_EQ(r.value(159), c.contact) << c.group;
        EXPECT_EQ(r.value(82), c.name) << c.group;
        EXPECT_EQ(r.value(230), std::to_string(c.order)) << c.group;
    }
    // A frame's group: its connection, its title and offset; the plate's own limit element.
    EXPECT_EQ(g[2].value(235), "F2CXBOUN");
    EXPECT_EQ(g[2].value(229), "WELD");
    EXPECT_EQ(g[2].value(228), "3.500000");
    EXPECT_EQ(g[2].elements, std::vector<int>{d.fr10});
    EXPECT_EQ(g[3].value(235), "F2CXBOUS");
    EXPECT_EQ(g[3].value(81), "DECK-1-E3");
    EXPECT_EQ(g[2].count(81), 0);
    EXPECT_EQ(g[3].elements, std::vector<int>{d.fr12});
    EXPECT_EQ(g[4].value(228), "0.000000");
    EXPECT_TRUE(g[4].elements.empty());
    EXPECT_EQ(g[8].value(259), "DECK LABEL");
    EXPECT_EQ(g[8].value(265), "");
    EXPECT_EQ(objects::pending_changes(), 0u);
}

TEST_F(PlateReader, ReadModesAndKeysChooseTheGroups) {
    const Deck d = deck();
    const struct {
        int mode, key;
        std::vector<int> keys;
        int error;
    } cases[] = {
        {0, 0, {34, 40, 1, 1, 1, 1, 1, 1, 1}, 0},
        {300, 34, {34}, 0},
        {300, 40, {40}, 0},
        {0, 1, {1, 1, 1, 1, 1, 1, 1}, 0},
        {300, 2, {}, 0},
        {1, 0, {}, 20002},
        {-1, 0, {}, 20002},
    };
    for (const auto& c : cases) {
        Lists l;
        int ier = -1;
        EXPECT_EQ(read(d.plate, c.mode, c.key, l, &ier), 0);
        EXPECT_EQ(ier, c.error) << c.mode << " " << c.key;
        EXPECT_EQ(l.keys(), c.keys) << c.mode << " " << c.key;
        guerjo();
    }
}

TEST_F(PlateReader, WithoutTheKeyListOnlyThePlateAndPlaneTakeEntries) {
    const Deck d = deck();
    Lists l({true, true, false, true, true, true});
    int ier = -1;
    ASSERT_EQ(read(d.plate, 300, 0, l, &ier), 0);
    for (std::size_t i : {0u, 1u, 4u, 5u}) EXPECT_EQ(l.count(i), 2) << i;
    EXPECT_EQ(l.count(3), 0);
}

TEST_F(PlateReader, AHoleIsReadAsThePlateThatHoldsItAndAnotherPartHasNoPlane) {
    const Deck d = deck();
    const int hole = object("F2BAHOLE", "HOLE-1");
    objects::link({kModel, d.plate}, "HAS", "CONTAINS", {kModel, hole});
    const int sea = object("F2CURSEA", "SEA-1");
    objects::checkpoint();
    {
        Lists l;
        int ier = -1;
        ASSERT_EQ(read(hole, 300, 0, l, &ier), 0);
        const std::vector<ReadGroup> g = l.groups();
        ASSERT_EQ(g.size(), 9u);
        EXPECT_EQ(g[0].value(1), "DECK-1");
        // The plate test keeps the hole's own class: no thickness and no plane.
        EXPECT_EQ(g[0].count(27), 0);
        EXPECT_EQ(g[1].value(11), "");
        EXPECT_EQ(g[2].value(12), "FR10");
    }
    Lists l;
    int ier = -1;
    ASSERT_EQ(read(sea, 0, 0, l, &ier), 0);
    const std::vector<ReadGroup> g = l.groups();
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].count(27), 0);
    EXPECT_EQ(g[1].fields, (std::vector<std::pair<int, std::string>>{{11, ""}, {235, ""}, {228, "0.000000"}}));
}

TEST_F(PlateReader, ABoundaryWithoutThePlatesOwnSegmentLeavesNoGroup) {
    const Deck d = deck();
    // The side connection no longer holds the plate through one of its segments.
    host::ship::set_reference_context(kModel, d.side, {{d.fr12, "", 0}, {d.plate, "F2PLIMIT", 0}});
    Lists l;
    int ier = -1;
    ASSERT_EQ(read(d.plate, 300, 1, l, &ier), 0);
    EXPECT_EQ(l.keys().size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(l.count(i), 6) << i;
    EXPECT_EQ(l.groups()[1].value(12), "L-AFT");
}

TEST_F(PlateReader, TheNumberGapIsClosedUp) {
    const Deck d = deck();
    host::ship::set_number_gap(kModel, d.plate, 2, 2);
    Lists l;
    int ier = -1;
    ASSERT_EQ(read(d.plate, 300, 1, l, &ier), 0);
    const std::vector<ReadGroup> g = l.groups();
    ASSERT_EQ(g.size(), 7u);
    // Numbers from 2 on move down one: frames 1 and 2, the plain limit 1, the contour limits
    // 1, 1, 2, 3; then turned round over seven groups.
    const std::vector<std::string> orders = {"7", "6", "7", "7", "7", "6", "5"};
    for (std::size_t i = 0; i < g.size(); ++i) EXPECT_EQ(g[i].value(230), orders[i]) << i;
}

TEST_F(PlateReader, AFailingHostCallLeavesNothingBehind) {
    const Deck d = deck();
    const int elements = host::model::slot(kModel)->elements();
    Lists l;
    each_call_failing([&](const std::string& routine, int nth) {
        int ier = 0;
        const int r = read(d.plate, 300, 0, l, &ier);
        call_made();
        l.clear();
        // The class tests, the link question and the plane angle are asked quietly: their failure
        // is a "no". Only the class test of the plane's connection (the third) is not one of them.
        const bool tolerated = (routine == "IBIPVO" && nth != 3) || routine == "GJ2XRC" || routine == "GIAREA" ||
                               routine == "GJ0RJO" || (routine == "SH2RCNXA" && nth == 2);
        if (routine.empty() || tolerated) {
            EXPECT_EQ(r, 0) << routine;
        } else {
            EXPECT_EQ(r, 1) << routine << " " << nth;
            EXPECT_NE(ier, 0) << routine << " " << nth;
        }
        EXPECT_EQ(objects::pending_changes(), 0u) << routine;
        EXPECT_EQ(host::model::slot(kModel)->elements(), elements) << routine;
    });
}

}  // namespace plate_reader_test

namespace plate_reader_test {

TEST_F(PlateReader, AFailureWritesItsDebugLineWhenDebuggingIsOn) {
    const Deck d = deck();
    host::ship::set_debug(true);
    host::journal::fail("GJ7RC3", 9100);
    Lists l;
    int ier = 0;
    testing::internal::CaptureStdout();
    EXPECT_EQ(read(d.plate, 300, 0, l, &ier), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(ier, 9100);
    EXPECT_NE(out.find(">>>   sh2xruv sort en erreur :9100"), std::string::npos) << out;
    // What was read before the failure stays with the caller.
    EXPECT_EQ(l.keys(), (std::vector<int>{34, 40}));
    host::ship::set_debug(false);
}

}  // namespace plate_reader_test

namespace plate_reader_test {

TEST_F(PlateReader, AWebPlatesLimitsCarryTheirExclusionGroups) {
    const Deck d = deck();
    host::ship::set_link_type(kModel, d.plate, "J7WEBTY1");
    std::array<int, 9> first{}, second{};
    first[1] = first[6] = 1;
    second[1] = 2;
    second[6] = 1;
    host::ship::set_design_words(kModel, d.edges[0], 8, first);
    host::ship::set_design_words(kModel, d.edges[1], 8, second);
    Lists l;
    int ier = -1;
    ASSERT_EQ(read(d.plate, 300, 0, l, &ier), 0);
    const std::vector<ReadGroup> g = l.groups();
    ASSERT_EQ(g.size(), 9u);
    EXPECT_EQ(g[0].value(171), "J7WEBTY1");
    EXPECT_EQ(g[2].value(263), "DECK-1-E1");
    EXPECT_EQ(g[4].value(264), "DECK-1-E2");
    EXPECT_EQ(g[3].count(263) + g[3].count(264), 0);
}

}  // namespace plate_reader_test

namespace plate_reader_test {

// The last edge's contour group holds a space ditto of the detail "DET-A".
class DetailLimit : public PlateReader {
protected:
    int ditto_of(const std::string& detail_id) {
        // The detail is a line here, which the duplication copies as it would a detail.
        int ier = 0;
        const double a[3] = {0, 0, 0}, b[3] = {100, 0, 0};
        const int ends = 1, n = static_cast<int>(detail_id.size());
        EXPECT_EQ(gcwln(&kModel, a, &ends, b, &ends, &detail_, &ier), 0);
        EXPECT_EQ(gicide(&kModel, &detail_, &n, detail_id.data(), &ier, detail_id.size()), 0);
        std::vector<host::model::Word> block(13);
        host::model::set32(block[0], 0, detail_);
        for (std::size_t i = 1; i < 13; ++i) block[i] = host::model::real_word(i == 1 || i == 5 || i == 9 ? 1.0 : 0.0);
        int ditto = 0;
        EXPECT_EQ(host::model::add_element(*host::model::slot(kModel), host::model::kind::kSpaceDitto, 1, block, &ditto), 0);
        EXPECT_EQ(objects::adopt({kModel, ditto}, "F3DGRAPH"), 0);
        return ditto;
    }
    void SetUp() override {
        PlateReader::SetUp();
        objects::define_class("F3DGRAPH");
        d_ = deck();
        OwnedGroup group(d_.edges[3]);
        objects::link({kModel, group.object}, "HAS", "HAS_GRPH", {kModel, ditto_of("DET-A-IDENTIFIER-LONG")});
        objects::checkpoint();
    }
    // The contour group of an edge, as the deck made it.
    struct OwnedGroup {
        int object = 0;
        explicit OwnedGroup(int edge) {
            const std::vector<objects::Ref> g = objects::related({kModel, edge}, "HAS", "HAS_GRPH");
            EXPECT_EQ(g.size(), 1u);
            if (!g.empty()) object = g.front().object;
        }
    };
    // The last group read: the last edge's contour limit.
    std::string detail_name(int* result, int* ier) {
        Lists l;
        *result = read(d_.plate, 300, 1, l, ier);
        const std::vector<ReadGroup> g = l.groups();
        return g.empty() ? "(none)" : g.back().value(265);
    }
    Deck d_;
    int detail_ = 0;
};

TEST_F(DetailLimit, TheDetailGivesTheLimitItsName) {
    const struct {
        bool named, known;
        int refusal;  // of the name read
        const char* name;
        int result, error, copies;
    } cases[] = {
        {false, false, 0, "DET-A-IDENTIFIER-LONG", 0, 0, 0},
        // A named detail goes by its 16-character name when the active model knows it.
        {true, true, 0, "DET-A-IDENTIFIER", 0, 0, 0},
        // Outside the active model it is brought in and keeps its identifier.
        {true, false, 402, "DET-A-IDENTIFIER-LONG", 0, 0, 1},
        {true, false, 403, "DET-A-IDENTIFIER-LONG", 0, 0, 1},
        // Any other refusal ends the read before the limit's group.
        {true, false, 9100, "", 1, 9100, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + std::to_string(c.refusal));
        host::ship::set_element_data(kModel, detail_, 0, c.named ? 1 : 0);
        if (c.known) host::model::set_element_name(*host::model::slot(kModel), 1000, "DET-A-IDENTIFIER", detail_);
        if (c.refusal) host::journal::fail("GIRAD1", c.refusal);
        const int before = live_elements();
        int result = -1, ier = -1;
        EXPECT_EQ(detail_name(&result, &ier), c.name);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(ier, c.error);
        EXPECT_EQ(live_elements() - before, c.copies);
        EXPECT_EQ(objects::pending_changes(), 0u);
        guerjo();
        host::journal::reset();
    }
}

}  // namespace plate_reader_test
