// The piping 3D content of a plan view: the representation chosen per object, the geometry
// phase over the extracted objects, and the symbols handed back as the marker's replacements.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/decl/decl.h"
#include "host/extract/clipping_solids.h"
#include "host/extract/connector_symbols.h"
#include "host/model/generated_graphics.h"
#include "host/model/graphic_values.h"
#include "host/model/routines.h"
#include "plntextr/tests/plant_fixture.h"

namespace {

namespace extract = host::extract;
using plntextr::ElementEntry;

// Fixture for rtaup3d. SetUp links a segment to a pipe and the pipe to a catalogue, declares the
// patterns that choose a representation, and writes an area with a marker but no symbol list.
// content() passes elements to the routine and turns the returned replacement pairs into short
// strings. The routine leaves lists in the area for later use, so rtauprz has to follow before the
// area is written again or the model goes.
class PipingContent3d : public PlantFixture {
  protected:
    void SetUp() override {
        PlantFixture::SetUp();
        view_ = host::model::next_element(*host::model::slot(1), 0, host::model::kind::kView);
        extract::reset_made_symbols();
        host::model::reset_graphic_values();
        host::decl::reset();
        ASSERT_TRUE(host::decl::load_text("[VLKAEC]\n[VLKJQR]\n"));
        seg_ = make("SEGMNTST");
        const int catalogue = make("CATALOG");
        extract::set_segment_pipe(n_, seg_, p_.pipe);
        ASSERT_EQ(host::objects::link({n_, p_.pipe}, "PIPE", "PIPE", {n_, catalogue}), 0);
        // The outside diameter is reached from the segment through its pipe. At 40 it lies below
        // the limit of 50 that the representation test declares, so the segment counts as small
        // once that test turns the rule on.
        extract::set_column_values(n_, catalogue, "PIPESIZE", "PIPEOD", {40});
        extract::declare_pattern("PIPE", "RTPINSUL", 0);
        extract::declare_pattern("SEGMNTST", "O6XTRACT", 1);
        extract::declare_pattern("SEGMNTST", "RTPGRRTP", std::string("DOUBLE3D"));
        extract::declare_pattern("RTPIPING", "RTPTVANG", 0.02);
        const double p[3] = {0, 0, 0};
        int ier = 0;
        ASSERT_EQ(giwpt(&n_, p, &marker_, &ier), 0);
        plntextr::WorkArea a{};
        a.setup = 5;
        a.active = 1;
        a.tmpelt = marker_;
        const int len = 40;
        // The old area goes first and the result is not checked, since there may be none yet.
        giadel(host::Fixed<8>("RTPIPCOM").data(), &ier, 8);
        ASSERT_EQ(giawri(host::Fixed<8>("RTPIPCOM").data(), &len, &a, &ier, 8), 0);
    }
    void TearDown() override {
        int ier = 0;
        // The reset runs while the model and the area still exist, because the lists to be
        // released are found through the area.
        rtauprz(&n_, &n_, &ier);
        extract::reset_view_clipping();
        extract::reset_made_symbols();
        host::model::reset_graphic_values();
        host::decl::reset();
        PlantFixture::TearDown();
    }
    // A cylinder along x from 0 to 10 with display values for double and single line.
    int cylinder(std::vector<int> display = {1, 1}) {
        const double pts[3][3] = {{0, 0, 0}, {10, 0, 0}, {0, 1, 0}};
        const int four = 4;
        int list = 0, ier = 0, e = 0;
        EXPECT_EQ(gusini(&four, &list, &ier), 0);
        std::vector<int> made;
        for (const auto& p : pts) {
            int pt = 0, at = 0;
            EXPECT_EQ(giwpt(&n_, p, &pt, &ier), 0);
            made.push_back(pt);
            const host::be_i32 w(pt);
            guspus(&list, &w, &at, &ier);
        }
        EXPECT_EQ(gj0dcg(&n_, host::Fixed<8>("C_CYL").data(), &list, &e, &ier, 8), 0);
        for (int& pt : made) gieras(&n_, &pt, &ier);
        gusend(&list, &ier);
        // The first value answers for double line and the second for single line; 0 means that the
        // element is not drawn in that representation.
        host::model::set_display_values(n_, e, std::move(display));
        return e;
    }
    // The pairs as "elem>drawn", with the marker as "M" and its drawn words as "S" or "0".
    std::vector<std::string> content(const std::vector<ElementEntry>& input, int* ier_out = nullptr) {
        const int in = list_of(input);
        int out = -1, ier = 0;
        host::objects::checkpoint();  // the fixture's objects survive a roll-back
        const int result = rtaup3d(&n_, &view_, &in, &out, &ier);
        EXPECT_EQ(result != 0, ier != 0);
        if (ier_out) *ier_out = ier;
        std::vector<std::string> got;
        for (const auto& p : read_list<plntextr::ReplacementPair>(out)) {
            if (p.elem == marker_) got.push_back(std::string("M>") + (p.drawn == 0 ? "0" : "S"));
            else got.push_back(std::to_string(p.elem) + ">" + (p.drawn == p.elem ? "same" : p.drawn == 0 ? "0" : "new"));
        }
        // The list is handed over only after it has been read, and an output that is not a valid
        // handle is passed on as 0.
        own(out > 0 ? out : 0);
        return got;
    }
    int view_ = 0, seg_ = 0, marker_ = 0;
};

TEST_F(PipingContent3d, ACutSegmentIsRedrawnAndItsPipeEndsReachTheMarker) {
    const int c = cylinder();
    // The box covers x from 4 to 6 and the cylinder runs from 0 to 10, so the box crosses it at
    // two places and two PIPE_END symbols result.
    extract::set_view_clipping(view_, {extract::ClipShape::kBox, {4, -50, -50}, {6, 50, 50}}, {});
    const auto pairs = content({entry(marker_, 0, "", 0, ""), entry(c, 900, "R6PHSGRR", seg_, "SEGMNTST")});
    // Six pairs for the marker come from two symbols: for each one a drawn word that is set,
    // followed by two zeros. The cylinder appears twice, since two new elements take its place.
    EXPECT_EQ(pairs, (std::vector<std::string>{"M>S", "M>0", "M>0", "M>S", "M>0", "M>0",
                                               std::to_string(c) + ">new", std::to_string(c) + ">new"}));
    ASSERT_EQ(extract::made_symbols().size(), 2u);
    EXPECT_EQ(extract::made_symbols()[0].name, "PIPE_END");
    // The marker is hidden; the clipping solid is gone; the symbol list stays for the 2D content.
    int show = 1, pick = 0, colour = 0, reserved = 0, width = 0, text = 0, ier = 0;
    ASSERT_EQ(girvis(&n_, &marker_, &show, &pick, &colour, &reserved, &width, &text, &ier), 0);
    EXPECT_EQ(show, 0);
    EXPECT_EQ(host::model::next_element(*host::model::slot(1), 0, 16), 0);
    EXPECT_EQ(read_list<plntextr::SymbolRecord>(area("RTPIPCOM").pcestk).size(), 2u);
}

TEST_F(PipingContent3d, TheRepresentationOfEachObject) {
    struct Case {
        const char* what;
        bool small, insulate;
        const char* objtype;
        const char* grtype;
        std::vector<int> display;
        bool drawn;
    };
    // The first two rows share the display values {1, 0}: the segment is drawn in double line, but
    // as a small one it is judged by its single-line value and goes. The third row turns the
    // values round and is drawn. For a pipe the R6INSGRR element is drawn only with insulation,
    // and the R6PHSGRR element of an insulated pipe is not.
    const Case cases[] = {
        {"double-line segment", false, false, "SEGMNTST", "R6PHSGRR", {1, 0}, true},
        {"small segment drawn single-line", true, false, "SEGMNTST", "R6PHSGRR", {1, 0}, false},
        {"small segment by its single-line value", true, false, "SEGMNTST", "R6PHSGRR", {0, 1}, true},
        {"pipe without insulation", false, false, "PIPE", "R6INSGRR", {1, 1}, false},
        {"insulated pipe", false, true, "PIPE", "R6INSGRR", {1, 1}, true},
        {"insulated pipe's surfaces", false, true, "PIPE", "R6PHSGRR", {1, 1}, false},
    };
    for (const Case& c : cases) {
        extract::declare_pattern("SEGMNTST", "RTPSMLPI", c.small ? 1 : 0);
        // The limit is the same in all rows; RTPSMLPI alone switches the rule on or off.
        extract::declare_pattern("SEGMNTST", "RTPSMLSZ", 50.0);
        extract::declare_pattern("PIPE", "RTPINSUL", c.insulate ? 1 : 0);
        int occurrence = 0;
        // The group stays on the pipe from one row to the next, so the second insulated row must
        // not add another.
        if (c.insulate && host::objects::occurrences({n_, p_.pipe}, "INSIDATA") == 0) {
            ASSERT_EQ(host::objects::add_group({n_, p_.pipe}, "INSIDATA", &occurrence), 0);
        }
        const int e = cylinder(c.display);
        const int object = std::string(c.objtype) == "PIPE" ? p_.pipe : seg_;
        const auto pairs = content({entry(e, 900, c.grtype, object, c.objtype)});
        EXPECT_EQ(pairs, std::vector<std::string>{std::to_string(e) + (c.drawn ? ">same" : ">0")}) << c.what;
        int ier = 0;
        // Releases what this row left in the area before the area is replaced, so that the next
        // row starts without a symbol list.
        rtauprz(&n_, &n_, &ier);
        plntextr::WorkArea a{};
        a.setup = 5;
        a.active = 1;
        a.tmpelt = marker_;
        const int len = 40;
        giadel(host::Fixed<8>("RTPIPCOM").data(), &ier, 8);
        ASSERT_EQ(giawri(host::Fixed<8>("RTPIPCOM").data(), &len, &a, &ier, 8), 0);
    }
}

TEST_F(PipingContent3d, PlanViewsHandSegmentsToTheFlowSymbols) {
    const int c = cylinder();
    // Recording starts after the cylinder is built, just ahead of the run whose calls are counted.
    host::journal::record(true);
    EXPECT_EQ(content({entry(c, 900, "R6PHSGRR", seg_, "SEGMNTST")}),
              std::vector<std::string>{std::to_string(c) + ">same"});
    EXPECT_EQ(host::journal::count("GTBREL"), 1);  // the view looks along z
}

TEST_F(PipingContent3d, AMissingAngleToleranceIsReportedAndTheDefaultTaken) {
    // This drops all the patterns from SetUp. Of those, RTPTVANG is the one not declared again
    // below, so the single report expected must be about it.
    extract::reset();
    for (const char* type : {"PIPE", "SEGMNTST"}) extract::declare_pattern(type, "O6XTRACT", 1);
    extract::declare_pattern("PIPE", "RTPINSUL", 0);
    extract::declare_pattern("SEGMNTST", "RTPGRRTP", std::string("DOUBLE3D"));
    const int c = cylinder();
    int ier = -1;
    EXPECT_EQ(content({entry(c, 900, "R6PHSGRR", seg_, "SEGMNTST")}, &ier),
              std::vector<std::string>{std::to_string(c) + ">same"});
    // The missing value is reported, but the call still succeeds.
    EXPECT_EQ(ier, 0);
    ASSERT_EQ(extract::reports().size(), 1u);
    EXPECT_EQ(extract::reports()[0].routine, "rtaup3d");
    EXPECT_EQ(extract::reports()[0].code, 30011);
}

TEST_F(PipingContent3d, AnInactiveDisciplineRunsNoGeometry) {
    plntextr::WorkArea a = area("RTPIPCOM");
    a.active = 0;
    // Set to 0 so that the last check shows that the run made no symbol list.
    a.pcestk = 0;
    int ier = 0;
    const int len = 40;
    giadel(host::Fixed<8>("RTPIPCOM").data(), &ier, 8);
    ASSERT_EQ(giawri(host::Fixed<8>("RTPIPCOM").data(), &len, &a, &ier, 8), 0);
    const int c = cylinder();
    host::journal::record(true);
    // The segment's display values would allow it to be drawn, as in the tests above; here it is
    // dropped because the discipline is not active.
    EXPECT_EQ(content({entry(c, 900, "R6PHSGRR", seg_, "SEGMNTST")}), std::vector<std::string>{std::to_string(c) + ">0"});
    EXPECT_EQ(host::journal::count("RTPRSOL"), 0);
    EXPECT_EQ(area("RTPIPCOM").pcestk, 0);
}

}  // namespace

namespace {

// Whatever list call fails, the reset that follows leaves no list of the call behind.
TEST_F(PipingContent3d, AFailedCallLeavesNothingBehindTheReset) {
    extract::set_view_clipping(view_, {extract::ClipShape::kBox, {4, -50, -50}, {6, 50, 50}}, {});
    int failures = 0;
    // Each list routine is made to fail at its first call, then at its second, and so on up to the
    // fortieth. Once nth exceeds the number of calls made, the run succeeds, so the same check
    // covers successful runs too.
    for (const char* routine : {"GUSINI", "GUSPUS", "GUSREA"})
        for (int nth = 1; nth <= 40; ++nth) {
            SCOPED_TRACE(std::string(routine) + " " + std::to_string(nth));
            // The reset erased the marker of the call before.
            const double origin[3] = {0, 0, 0};
            int ier = 0;
            // The marker is made again only if its record is gone, since the area written below
            // must name an element that exists.
            if (!host::model::record(*host::model::slot(n_), marker_)) {
                ASSERT_EQ(giwpt(&n_, origin, &marker_, &ier), 0);
            }
            plntextr::WorkArea a{};
            a.setup = 5;
            a.active = 1;
            a.tmpelt = marker_;
            const int len = 40;
            giadel(host::Fixed<8>("RTPIPCOM").data(), &ier, 8);
            ASSERT_EQ(giawri(host::Fixed<8>("RTPIPCOM").data(), &len, &a, &ier, 8), 0);
            const int c = cylinder();
            const int in = list_of(std::vector<ElementEntry>{entry(marker_, 0, "", 0, ""),
                                                             entry(c, 900, "R6PHSGRR", seg_, "SEGMNTST")});
            // Counted after the input list is built, so that only lists made by the call itself
            // can change the number.
            const auto before = host::host_storage_counts();
            host::objects::checkpoint();
            // Armed as the last step before the call. Any earlier, the list calls that prepare the
            // input would be counted and could fail in its place.
            host::journal::fail(routine, 5, nth);
            int out = 0;
            failures += rtaup3d(&n_, &view_, &in, &out, &ier) != 0;
            // Disarms a failure that was not reached; otherwise it could strike the clean-up calls
            // below and spoil the count.
            host::journal::reset();
            guerjo();
            // After a success the output list belongs to the caller, so it has to go before the
            // counts are compared.
            if (out > 0) gusend(&out, &ier);
            rtauprz(&n_, &n_, &ier);
            EXPECT_EQ(host::host_storage_counts().lists, before.lists);
        }
    // At least one injected failure must have reached the routine, or the loop would have tested
    // nothing but successful calls.
    EXPECT_GT(failures, 0);
}

}  // namespace
