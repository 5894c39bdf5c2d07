// The part update driver on the small ship: the deck after its support moved (its centre, mark
// and limit edges follow), an update that changes nothing, and failures mid-way, which put
// "DELTA" back and leave the deck as it was.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/errors/errors.h"
#include "host/extract/piping_tables.h"
#include "host/journal/journal.h"
#include "host/kernel/declared.h"
#include "host/lists/storage.h"
#include "host/model/model.h"
#include "host/objects/objects.h"
#include "host/ship/face_services.h"
#include "host/ship/face_updates.h"
#include "host/ship/part_refresh.h"
#include "host/ship/plate_services.h"
#include "host/ship/support_objects.h"
#include "host/ship/update_services.h"
#include "model_geometry.h"
#include "ship_fixture.h"

namespace part_update_test {

namespace ob = host::objects;
namespace hk = host::kernel;
using hulparts_test::space_line;

// The class name goes in as a bare character buffer with its length as the last argument. The part
// and class pointers are writable, so a caller has to hand in variables of its own and can compare
// them after the call.
const host::Bound<int(const int*, int*, char*, int*, std::size_t)> sh2updt{"HULPARTS", "SH2UPDT"};

using Xyz = std::array<double, 3>;
// Neither 0 nor 1: the update puts back the value it found, not a default.
constexpr int kDeltaAtEntry = 3;

// Each test starts with its own deck in d_ and with DELTA at 3. The tests arrange the contour and
// the centres, run the update through sh2updt, and compare the objects, the mode and the counts of
// live elements and lists with what was read just before the call.
class PartUpdate : public hulparts_test::ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        ob::set_work_mode("DELTA", kDeltaAtEntry);
        d_ = deck();
    }
    // The deck's contour where its support now lies: its four sides at a height z.
    static std::array<std::pair<Xyz, Xyz>, 4> contour_at(double z) {
        // The sides run head to tail: each starts where the one before it ends, and the fourth
        // closes back to (0, 0, z). Their order matters, because tests compare side i with the
        // shape given to d_.edges[i].
        const std::array<std::pair<Xyz, Xyz>, 4> sides = {std::pair{Xyz{0, 0, z}, Xyz{1000, 0, z}},
                                                          {Xyz{1000, 0, z}, Xyz{1000, 500, z}},
                                                          {Xyz{1000, 500, z}, Xyz{0, 500, z}},
                                                          {Xyz{0, 500, z}, Xyz{0, 0, z}}};
        // The contour is registered for the update to find, and the same sides are returned so
        // that a test can compare the moved limit edges with them point by point.
        host::ship::set_member_contour({sides.begin(), sides.end()});
        return sides;
    }
    // Part and class are taken by reference, so the caller sees what the update writes back to
    // them. The length passed is that of the Name8 buffer.
    int update(int& part, host::Name8& cls, int* ier) { return sh2updt(&kModel, &part, cls.data(), ier, cls.size()); }
    // The update gets a copy of the plate number, so d_.plate stays a fixed reference even if the
    // call writes to its argument. The two checks on part and class run on failing updates as well
    // as successful ones.
    int update_deck(int* ier) {
        int part = d_.plate;
        host::Name8 cls("F2BPLATE");
        const int r = update(part, cls, ier);
        EXPECT_EQ(part, d_.plate);
        EXPECT_EQ(cls.text(), "F2BPLATE");
        return r;
    }
    // Of the five tolerances girtol returns, the second is the distance one. The test on a second
    // model reads and widens the same slot.
    static double distance_tolerance() {
        double t[5] = {};
        int ier = 0;
        const int n = kModel;
        girtol(&n, &t[0], &t[1], &t[2], &t[3], &t[4], &ier);
        return t[1];
    }
    Deck d_;
};

TEST_F(PartUpdate, AfterTheSupportMovedTheLimitEdgesFollowAndTheDeckIsMarkedWhenItsCentreMoved) {
    const auto sides = contour_at(100);
    const double tolerance = distance_tolerance();
    // The two centres given below differ only in z, so the distance moved is simply the number in
    // the case. The comparison is strict: a move equal to the tolerance leaves the deck unmarked,
    // while 1.5 times the tolerance marks it.
    struct Case {
        double moved;
        bool marked;
    };
    // Not moved, moved by the tolerance itself, and by more.
    for (const Case& c : {Case{0, false}, Case{tolerance, false}, Case{1.5 * tolerance, true}}) {
        // Going back to the checkpoint first keeps one case's mark and moved edges from being read
        // as the result of the next.
        ob::rollback();
        host::ship::set_centres(kModel, d_.plate, {{500, 250, 0}, {500, 250, c.moved}});
        // Both counts are taken as a baseline just before the update, so the checks below measure
        // what this one call did: one more regeneration and no more elements.
        const int regenerated = host::ship::regenerations(kModel, d_.plate);
        const int elements = live_elements();
        // Starting at -1 means that a zero seen afterwards was written by the update itself.
        int ier = -1;
        ASSERT_EQ(update_deck(&ier), 0) << ier;
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(ob::marked({kModel, d_.plate}, "MODIFIED"), c.marked) << c.moved;
        // The new curves are erased.
        EXPECT_EQ(live_elements(), elements);
        // An edge's shape is expected to be just the two end points of its side. Edge 0, for
        // instance, ends up with (0, 0, 100) and (1000, 0, 100).
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(host::ship::limit_shape(kModel, d_.edges[i]), (std::vector<Xyz>{sides[i].first, sides[i].second}))
                << i;
        EXPECT_EQ(host::ship::regenerations(kModel, d_.plate), regenerated + 1);
        EXPECT_EQ(ob::work_mode("DELTA"), kDeltaAtEntry);
    }
}

TEST_F(PartUpdate, DeltaIsOffFromBeforeThePartIsReadUntilAfterItsLimitEdgesMoved) {
    contour_at(100);
    host::ship::set_centres(kModel, d_.plate, {{500, 250, 0}, {500, 250, 50}});
    // Recording starts after the set-up, so the journal holds the update's own calls and the
    // positions below are relative to them.
    host::journal::record(true);
    int ier = 0;
    ASSERT_EQ(update_deck(&ier), 0) << ier;
    std::vector<std::string> switches;
    // Positions are stored as index + 1, which leaves 0 free to mean that the routine has not been
    // seen yet. A switch in the very first call gives off = 1.
    std::size_t off = 0, back = 0, first_read = 0, last_moved = 0, marked = 0;
    const auto& calls = host::journal::calls();
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const std::string& r = calls[i].routine;
        // The first mode switch fills off and later ones fill back. This pairing holds only for
        // exactly two switches, which the comparison of the recorded keys checks below.
        if (r == "IBAWMM") {
            switches.push_back(calls[i].key);
            (off == 0 ? off : back) = i + 1;
        }
        // The first read is kept and the last move is overwritten each time, so the two positions
        // span the widest stretch over which DELTA has to be off.
        if (r == "GJ7ICW1" && first_read == 0) first_read = i + 1;
        if (r == "GJ7MLIM") last_moved = i + 1;
        if (r == "IBHCMO") marked = i + 1;
    }
    // The keys show the values as well as the order: DELTA goes to 0 and then to 3, the value set
    // on entry.
    EXPECT_EQ(switches, (std::vector<std::string>{"DELTA=0", "DELTA=" + std::to_string(kDeltaAtEntry)}));
    EXPECT_LT(off, first_read);
    EXPECT_LT(last_moved, back);
    // The mark is made with the mode put back.
    EXPECT_LT(back, marked);
}

TEST_F(PartUpdate, AFailureMidWayPutsDeltaBackAndLeavesTheDeckAsItWas) {
    contour_at(100);
    // A centre moved by 50 is enough for a completed update to mark the deck, as the test before
    // this one shows. That gives the check for a missing mark below its meaning.
    host::ship::set_centres(kModel, d_.plate, {{500, 250, 0}, {500, 250, 50}});
    const int code = 4711;
    // The number is how many failures are queued for the routine, not only which call fails.
    // SH2CONT needs two, since a single refusal is made good by the attempt from the other side.
    struct Case {
        const char* routine;
        int nth;
    };
    // Reading the limits, finding the plane, making it current, the contour tried from both
    // sides, the first limit edge moved.
    const Case cases[] = {{"GJ7RC2", 1}, {"J70XRP4", 1}, {"J70XPD0", 1}, {"SH2CONT", 2}, {"GJ7MLIM", 1}};
    // The driver's error line is expected with debug on, and its text is compared to the last
    // character. Debug is switched off again after the loop so that later tests do not inherit it.
    host::ship::set_debug(true);
    for (const Case& c : cases) {
        ob::rollback();
        const int elements = live_elements();
        const std::size_t lists = host::live_lists();
        for (int k = 0; k < c.nth; ++k) host::journal::fail(c.routine, code);
        int ier = 0;
        testing::internal::CaptureStdout();
        EXPECT_EQ(update_deck(&ier), 1) << c.routine;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), ">>>   sh2updt sort en erreur :4711\n") << c.routine;
        EXPECT_EQ(ier, code) << c.routine;
        EXPECT_EQ(ob::work_mode("DELTA"), kDeltaAtEntry) << c.routine;
        EXPECT_FALSE(ob::marked({kModel, d_.plate}, "MODIFIED")) << c.routine;
        // No limit edge has a shape before the update, so empty shapes afterwards show that none
        // of the four was moved, even when the failure came at the move itself.
        for (int edge : d_.edges) EXPECT_TRUE(host::ship::limit_shape(kModel, edge).empty()) << c.routine;
        EXPECT_EQ(live_elements(), elements) << c.routine;
        EXPECT_EQ(host::live_lists(), lists) << c.routine;
        guerjo();
        host::journal::reset();
    }
    host::ship::set_debug(false);
}

TEST_F(PartUpdate, AContourRefusedFromOneSideIsMadeFromTheOther) {
    contour_at(0);
    // One queued failure hits the first attempt only. The second attempt succeeds, so the count is
    // 2 and the code 4711 does not reach the caller: the update returns 0.
    host::journal::fail("SH2CONT", 4711);
    host::journal::record(true);
    int ier = 0;
    ASSERT_EQ(update_deck(&ier), 0) << ier;
    EXPECT_EQ(host::journal::count("SH2CONT"), 2);
    for (int edge : d_.edges) EXPECT_FALSE(host::ship::limit_shape(kModel, edge).empty());
}

TEST_F(PartUpdate, AnyHostCallFailingLeavesNoListNoCurveAndDeltaAsItWas) {
    contour_at(100);
    // The body runs again for each failure tried, and an empty name stands for a run in which
    // nothing is made to fail. Only that run has to succeed; the others may end either way, but
    // must leave lists, curves and DELTA as they were.
    each_call_failing([&](const std::string& failing, int nth) {
        ob::rollback();
        host::ship::set_centres(kModel, d_.plate, {{500, 250, 0}, {500, 250, 50}});
        const std::size_t lists = host::live_lists();
        const int elements = live_elements();
        int ier = 0;
        const int r = update_deck(&ier);
        call_made();
        if (failing.empty()) {
            EXPECT_EQ(r, 0) << ier;
        }
        // The return value and the error code have to agree: a failure without a code is as wrong
        // here as a code set on a successful return.
        EXPECT_EQ(r != 0, ier != 0) << failing << nth;
        EXPECT_EQ(ob::work_mode("DELTA"), kDeltaAtEntry) << failing << nth;
        EXPECT_EQ(host::live_lists(), lists) << failing << nth;
        EXPECT_EQ(live_elements(), elements) << failing << nth;
    });
}

TEST_F(PartUpdate, APlaneLeftByAnEarlierUpdateGoesWithItsConnectionsOnBothExits) {
    contour_at(0);
    ob::define_class("J7UNSPRF", "F2PLNREF");
    // The deck placed, case by case, on a plane of its own.
    ob::remove({kModel, d_.located});
    ob::checkpoint();
    // The name decides the plane's fate: "DECK 2" stays, while the names starting with "##" go.
    // The last case adds a failure, so the plane is dropped on the error exit too.
    struct Case {
        std::string name;
        bool fail;
        bool dropped;
    };
    const Case cases[] = {{"DECK 2", false, false}, {"##DECK 3", false, true}, {"##DECK 4", true, true}};
    for (const Case& c : cases) {
        int ier = 0;
        const int plane = ob::create(kModel, "J7UNSPRF", &ier, {}, c.name, c.name);
        ASSERT_NE(plane, 0) << ier;
        // Two connections point at the plane, but only the first also holds the deck. The second
        // can be reached only through the plane, so its removal shows that the plane's own
        // connections are followed, not just the deck's.
        const int located = object("F2CXLOCS"), held = object("F2CXLOCR");
        ob::link({kModel, located}, "HAS", "LOG_LINK", {kModel, d_.plate});
        ob::link({kModel, located}, "CONNECTR", "", {kModel, plane});
        ob::link({kModel, held}, "CONNECTR", "", {kModel, plane});
        ob::checkpoint();
        // The failure is placed at the moving of a limit edge, late enough that the update is well
        // under way, and the plane still has to be gone although the call returns 1.
        if (c.fail) host::journal::fail("GJ7MLIM", 4711);
        EXPECT_EQ(update_deck(&ier), c.fail ? 1 : 0) << ier;
        // Plane and connections share one fate: all three survive or all three are gone.
        for (int o : {plane, held, located}) EXPECT_EQ(ob::find({kModel, o}) == nullptr, c.dropped) << c.name << o;
        guerjo();
        host::journal::reset();
        // A kept location still ties the deck to this case's plane and would give the next case
        // two locations, so it is removed by hand. In the dropped cases the update has already
        // removed it.
        if (!c.dropped) ob::remove({kModel, located});
        ob::checkpoint();
    }
}

TEST_F(PartUpdate, ASheetHasOnlyItsGraphicRebuiltAndASubPlateOfACompoundIsUpdatedAlone) {
    contour_at(0);
    ob::define_class("F2SUBPLA", "F2BPLATE");
    const int compound = object("F2CMPWEB"), web = object("F2BPLATE", "WEB-9"), other = object("F8MEMPHY", "L-9");
    host::ship::set_compound_components(kModel, compound, {other});
    ob::checkpoint();
    struct Case {
        const char* cls;
        const char* type;
        bool in_compound;
        int limit_reads;  // the deck's limits read for its record
    };
    // The part type J7SHETY0 takes the short way: no limits are read, yet the graphic is still
    // regenerated once. The sub-plate goes through the full update, with one read of the deck's
    // limits.
    const Case cases[] = {{"F2BPLATE", "J7SHETY0", false, 0}, {"F2SUBPLA", "", true, 1}};
    for (const Case& c : cases) {
        host::ship::set_part_type(kModel, d_.plate, c.type);
        // In the sheet case the three numbers are zero, so the deck belongs to no compound. In the
        // other case the deck is neither the web nor the listed component, which lets the checks
        // tell its own update from theirs.
        host::ship::set_compound_parts(kModel, d_.plate, c.in_compound ? compound : 0, c.in_compound ? web : 0, 0);
        host::ship::set_centres(kModel, d_.plate, {{500, 250, 0}, {500, 250, 50}});
        const int regenerated = host::ship::regenerations(kModel, d_.plate);
        host::journal::record(true);
        int part = d_.plate, ier = 0;
        host::Name8 cls(c.cls);
        ASSERT_EQ(update(part, cls, &ier), 0) << c.cls << ier;
        EXPECT_EQ(part, d_.plate) << c.cls;
        EXPECT_EQ(cls.text(), c.cls);
        EXPECT_EQ(host::ship::regenerations(kModel, d_.plate), regenerated + 1) << c.cls;
        EXPECT_EQ(host::journal::count("GJ7RC2"), c.limit_reads) << c.cls;
        // The compound's web and its other component are left alone.
        EXPECT_EQ(host::journal::count("SH2UPDF"), 0) << c.cls;
        EXPECT_EQ(host::ship::regenerations(kModel, web), 0) << c.cls;
        // The centre watched is the deck's alone: it moved.
        EXPECT_TRUE(ob::marked({kModel, d_.plate}, "MODIFIED")) << c.cls;
        // The rollback takes the MODIFIED mark off the deck; otherwise the second case could pass
        // on the mark left by the first.
        ob::rollback();
        host::journal::reset();
    }
}

TEST_F(PartUpdate, TheMovedCheckUsesTheTolerancesOfThePartsOwnModel) {
    // A second model whose distance tolerance is ten times the first's.
    constexpr int kSecond = 2;
    host::model::put(kSecond, host::model::make_model(1e5, 1.0));
    double t[5] = {};
    int ier = 0;
    ASSERT_EQ(girtol(&kModel, &t[0], &t[1], &t[2], &t[3], &t[4], &ier), 0);
    const double wide = 10 * t[1];
    // The other four tolerances are passed on as read from the first model, so the distance is the
    // only one meant to differ between the two.
    ASSERT_EQ(gictol(&kSecond, &t[0], &wide, &t[2], &t[3], &t[4], &ier), 0) << ier;
    const int sheet = ob::create(kSecond, "F2BPLATE", &ier, {}, "S-1", "S-1");
    ASSERT_NE(sheet, 0) << ier;
    // Being a sheet, the part needs only its graphic rebuilt, so the test can do without a contour
    // or limit edges in the second model.
    host::ship::set_part_type(kSecond, sheet, "J7SHETY0");
    // Moved by more than the first model's tolerance, less than its own.
    host::ship::set_centres(kSecond, sheet, {{0, 0, 0}, {0, 0, 5 * t[1]}});
    int part = sheet;
    host::Name8 cls("F2BPLATE");
    ASSERT_EQ(sh2updt(&kSecond, &part, cls.data(), &ier, cls.size()), 0) << ier;
    EXPECT_FALSE(ob::marked({kSecond, sheet}, "MODIFIED"));
}

TEST_F(PartUpdate, AMembersEndsAreCutOrAppliedAgainByTheirWords) {
    host::extract::reset_piping_tables();
    ob::define_class("F2CXLPLA");
    for (const char* c : {"F2CXBOUN", "F2CXBOUS", "F2CXATTD"}) ob::define_class(c, "F2CXLPLA");
    const Stiffener st = stiffener(d_);
    recomputable(st);
    // A longitudinal: its reader's contour is the one computed from the member's lines.
    host::ship::set_part_type(kModel, st.member, "J7LONGI");
    ob::checkpoint();
    struct Case {
        const char* start;
        const char* end;
        int cuts;         // automatic cuts made (their geometry erased at once)
        int applied_end;  // the end applied again, 0 for none
    };
    // Blank words first: what an update leaves without any end work is the measure for the others.
    const Case cases[] = {{"", "", 0, 0}, {"AUTO_CUT", "SNIPED", 1, 2}, {"AUTO_CU", "", 0, 1}};
    int left = -1;
    // The answer declared for SH2CUTB creates geometry, so there is something to erase after the
    // cut. Its key names the member and end 1, the only end given the word "AUTO_CUT".
    hk::Answer cut;
    cut.creates.push_back({2, 1, {0, 0}});
    for (const Case& c : cases) {
        host::ship::set_member_end(kModel, st.member, 1, 7, c.start);
        host::ship::set_member_end(kModel, st.member, 2, 8, c.end);
        hk::declare("SH2CUTB", hk::key_of({st.member, 1}), cut);
        // The list of reapplied ends is not emptied between cases, so its length before the update
        // is the base for the comparison.
        const std::size_t applied = host::ship::ends_reapplied().size();
        const int elements = live_elements();
        host::journal::record(true);
        int part = st.member, ier = 0;
        host::Name8 cls("F8MEMPHY");
        ASSERT_EQ(update(part, cls, &ier), 0) << c.start << ier;
        EXPECT_EQ(host::journal::count("SH2CUTB"), c.cuts) << c.start;
        // An automatic cut's geometry does not outlive the update.
        if (left < 0) left = live_elements() - elements;
        EXPECT_EQ(live_elements() - elements, left) << c.start;
        const auto& ends = host::ship::ends_reapplied();
        // This has to be an ASSERT: with no entry added, the checks below would read the wrong
        // end, or the back of an empty list.
        ASSERT_EQ(ends.size(), applied + (c.applied_end ? 1 : 0)) << c.start;
        if (c.applied_end) {
            EXPECT_EQ(ends.back().member, st.member);
            EXPECT_EQ(ends.back().end, c.applied_end);
            // The numbers follow the ends as set above, 7 for end 1 and 8 for end 2. In the second
            // case end 2 is applied again, so 8 and "SNIPED" are expected.
            EXPECT_EQ(ends.back().word, c.applied_end == 1 ? 7 : 8);
            EXPECT_EQ(ends.back().end_word, c.applied_end == 1 ? c.start : c.end);
        }
        ob::rollback();
        host::journal::reset();
    }
    host::extract::reset_piping_tables();
}

TEST_F(PartUpdate, AnyHostCallFailingInAMembersEndsLeavesNoListAndDeltaAsItWas) {
    host::extract::reset_piping_tables();
    ob::define_class("F2CXLPLA");
    for (const char* c : {"F2CXBOUN", "F2CXBOUS", "F2CXATTD"}) ob::define_class(c, "F2CXLPLA");
    const Stiffener st = stiffener(d_);
    recomputable(st);
    host::ship::set_part_type(kModel, st.member, "J7LONGI");
    // One end is cut and the other applied again, so a single update passes through both kinds of
    // end work and the failures reach the calls of each.
    host::ship::set_member_end(kModel, st.member, 1, 7, "AUTO_CUT");
    host::ship::set_member_end(kModel, st.member, 2, 8, "SNIPED");
    hk::Answer cut;
    cut.creates.push_back({2, 1, {0, 0}});
    hk::declare("SH2CUTB", hk::key_of({st.member, 1}), cut);
    ob::checkpoint();
    each_call_failing([&](const std::string& failing, int nth) {
        ob::rollback();
        const std::size_t lists = host::live_lists();
        int part = st.member, ier = 0;
        host::Name8 cls("F8MEMPHY");
        const int r = update(part, cls, &ier);
        call_made();
        if (failing.empty()) {
            EXPECT_EQ(r, 0) << ier;
        }
        EXPECT_EQ(r != 0, ier != 0) << failing << nth;
        EXPECT_EQ(ob::work_mode("DELTA"), kDeltaAtEntry) << failing << nth;
        EXPECT_EQ(host::live_lists(), lists) << failing << nth;
    });
    host::extract::reset_piping_tables();
}

TEST_F(PartUpdate, AnyHostCallFailingInAFlangesRebuildLeavesNoListNoCurveAndDeltaAsItWas) {
    contour_at(0);
    const Stiffener st = stiffener(d_);
    const int compound = object("F2CMPWEB", "T-2");
    // The deck is named as the web of its own compound and the stiffener as its component. The
    // location connection linked to both further down is what sends the update into the flange's
    // rebuild.
    host::ship::set_compound_parts(kModel, d_.plate, compound, d_.plate, 0);
    host::ship::set_compound_components(kModel, compound, {st.member});
    host::ship::set_member_section_text(kModel, st.member, "HP 200x10       STD     IDX-7");
    ob::define_class("F2CXLOCO");
    const int connection = object("F2CXLOCO");
    for (int o : {d_.plate, st.member}) ob::link({kModel, connection}, "HAS", "LOG_LINK", {kModel, o});
    ob::checkpoint();
    each_call_failing([&](const std::string& failing, int nth) {
        ob::rollback();
        const std::size_t lists = host::live_lists();
        const int elements = live_elements();
        int ier = 0;
        const int r = update_deck(&ier);
        call_made();
        // The run without an injected failure is not required to succeed here, since the web has
        // no contour for the rebuild to read. Return value and code still have to agree.
        EXPECT_EQ(r != 0, ier != 0) << failing << nth;
        EXPECT_EQ(ob::work_mode("DELTA"), kDeltaAtEntry) << failing << nth;
        EXPECT_EQ(host::live_lists(), lists) << failing << nth;
        EXPECT_EQ(live_elements(), elements) << failing << nth;
    });
}

TEST_F(PartUpdate, ASketchPlateHasItsSegmentsFollowAContourOfAnotherCountAndItsLimitEdgesMoved) {
    host::ship::set_sketch(kModel, d_.plate, 3, 4);
    struct Case {
        std::size_t sides;
        bool segments;  // the sketch's segments made to follow
    };
    // Four sides match the deck's four limit edges, so the sketch's segments are left alone. With
    // three sides the count differs and three segments are expected.
    for (const Case& c : {Case{4, false}, Case{3, true}}) {
        auto sides = contour_at(10);
        // Only the first sides are kept. With three, the contour stops at (0, 500, 10) and the
        // closing side is missing, so the fourth edge is not compared.
        host::ship::set_member_contour({sides.begin(), sides.begin() + static_cast<std::ptrdiff_t>(c.sides)});
        // The services are reset before the sketch is set again, so segments and followed
        // dependents start afresh for each case. The count of refreshed sketches is read after
        // that, for the same reason.
        host::ship::reset_update_services();
        host::ship::set_sketch(kModel, d_.plate, 3, 4);
        const std::size_t refreshed = host::ship::sketches_refreshed().size();
        int ier = 0;
        ASSERT_EQ(update_deck(&ier), 0) << c.sides << " " << ier;
        EXPECT_EQ(host::ship::sketches_refreshed().size(), refreshed + 1);
        EXPECT_EQ(host::ship::sketch_segments(kModel, d_.plate).size(), c.segments ? c.sides : 0u) << c.sides;
        for (std::size_t i = 0; i < c.sides; ++i)
            EXPECT_EQ(host::ship::limit_shape(kModel, d_.edges[i]), (std::vector<Xyz>{sides[i].first, sides[i].second}))
                << c.sides << i;
        // The dependents are followed once in the plain case and a second time when the segments
        // were changed too.
        EXPECT_EQ(host::ship::dependents_followed(kModel, d_.plate), c.sides == 4 ? 1 : 2);
        ob::rollback();
    }
}

TEST_F(PartUpdate, ASketchPlateWhoseFirstEdgeIsHeldFailsNamingItAndLeavesNoCurve) {
    host::ship::set_sketch(kModel, d_.plate, 3, 4);
    contour_at(10);
    // The link to a connection is what holds the first edge. The other three are free, yet none of
    // them may be moved either: the update fails as a whole.
    ob::link({kModel, d_.edges[0]}, "F2LIHAGC", "", {kModel, object("F2CONNEC")});
    ob::checkpoint();
    const int elements = live_elements();
    int ier = 0;
    EXPECT_EQ(update_deck(&ier), 1);
    EXPECT_EQ(ier, 101400);
    EXPECT_EQ(live_elements(), elements);
    for (int edge : d_.edges) EXPECT_TRUE(host::ship::limit_shape(kModel, edge).empty());
    EXPECT_EQ(ob::work_mode("DELTA"), kDeltaAtEntry);
    guerjo();
}

TEST_F(PartUpdate, AFlangeIsRebuiltOnTheWebOnlyThroughALocationConnectionTheyShare) {
    contour_at(0);
    const Stiffener st = stiffener(d_);
    const int compound = object("F2CMPWEB", "T-2");
    host::ship::set_compound_parts(kModel, d_.plate, compound, d_.plate, 0);
    host::ship::set_compound_components(kModel, compound, {st.member});
    host::ship::set_centres(kModel, d_.plate, {{500, 250, 0}});
    host::ship::set_centres(kModel, st.member, {{500, 100, 0}});
    host::ship::set_member_section_text(kModel, st.member, "HP 200x10       STD     IDX-7");
    ob::define_class("F2CXLOCO");
    ob::checkpoint();
    // The unshared case has to come first, because the connection is made and checkpointed in the
    // second round and stays from then on.
    for (bool shared : {false, true}) {
        if (shared) {
            const int connection = object("F2CXLOCO");
            for (int o : {d_.plate, st.member}) ob::link({kModel, connection}, "HAS", "LOG_LINK", {kModel, o});
            ob::checkpoint();
        }
        const std::size_t lists = host::live_lists();
        host::journal::record(true);
        int ier = 0;
        // The flange rebuild reads the web's contour first; this web has none to give.
        EXPECT_EQ(update_deck(&ier), shared ? 1 : 0) << ier;
        // GWRATI is called once in both rounds, while GJ7RCT, the reading of the contour, appears
        // only with the shared connection. The compound alone is therefore not enough to start the
        // rebuild.
        EXPECT_EQ(host::journal::count("GWRATI"), 1) << shared;
        EXPECT_EQ(host::journal::count("GJ7RCT"), shared ? 1 : 0) << shared;
        EXPECT_EQ(ob::work_mode("DELTA"), kDeltaAtEntry);
        EXPECT_EQ(host::live_lists(), lists) << shared;
        guerjo();
        host::journal::reset();
    }
}


}  // namespace part_update_test
