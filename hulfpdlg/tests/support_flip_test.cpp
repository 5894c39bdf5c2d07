// "Flip Part Support Plane" on the ship fixture: the picked or the visible parts flipped through
// the free plate service, a refused flip rolled back and reported with its number and message
// while the others go on, and the FLIP PART REPORT byte for byte.
#include <string>
#include <vector>

#include "host/model/skins.h"
#include "host/journal/journal.h"
#include "host/kernel/declared.h"
#include "host/lists/handle_lists.h"
#include "host/model/definition_values.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/free_plate_services.h"
#include "host/ship/plate_services.h"
#include "host/strings/strings.h"
#include "hulfpdlg/tests/conversion_fixture.h"

namespace conversion_test {
namespace {

// Flips the support plane of plates and checks the new support, the report lines and the cleanup
// of handle lists and errors. SetUp() gives three parts a solid and puts two plates on plane
// supports that a flip can act on. The parts come either from the handle list in STSE_PIL with
// MODE_SEL 0, or from the whole model with MODE_SEL 1. flip() runs the step, on_support() tells
// from the relations whether a plate was flipped, and header() and part_lines() build the expected
// report.
class SupportFlip : public ConversionFixture {
protected:
    void SetUp() override {
        // Has to come first, because the deck, stiffener and inner bottom used below are the base
        // fixture's parts.
        ConversionFixture::SetUp();
        deck_solid = geometry(deck, "DECK SOLID");
        stiffener_solid = geometry(stiffener, "STIFFENER SOLID");
        bottom_solid = geometry(inner_bottom, "BOTTOM SOLID");
        deck_support = flippable(deck);
        bottom_support = flippable(inner_bottom);
        set_integer("INT_ZERO", 0);
        // Set after the supports are built, so that gj0rjo() returns to plates that can be flipped
        // and not to the bare fixture.
        objects::checkpoint();
        lists_before_ = host::live_lists();
    }
    // A plate on a plane support, with its thickness on the support's normal side.
    int flippable(int plate) {
        // Origin (0, 0, 1000), then the axes (1, 0, 0) and (0, 1, 0): a horizontal plane at height
        // 1000.
        const double d[9] = {0, 0, 1000, 1, 0, 0, 0, 1, 0};
        int p = 0, ier = 0;
        // EXPECT is used because ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(giwpln(&kModel, host::model::plane_record(host::model::origin_then_axes(d)).data(), &p, &ier), 0);
        const int support = object("J7UNSPRF");
        host::kernel::Answer a;
        a.ints = {p};
        // Ties the plane to the support: the F2RSGR answer declared for this support's number is
        // the plane just created.
        host::kernel::declare("F2RSGR", std::to_string(support), a);
        connection("F2CXLOCR", {plate, support});
        host::ship::set_thickness(kModel, plate, 20, 1);
        host::ship::set_free_values(kModel, plate, 1, 0);
        return support;
    }
    // Whether the plate still stands on its first support.
    bool on_support(int plate, int support) {
        // Walks two relations: from the plate up to its F2CXLOCR connection, then down to the
        // objects that connection holds. False means the first support is no longer reached this
        // way, which the tests take as a flip.
        for (const auto& c : objects::related({kModel, plate}, "BELONGS", "LOG_LINK")) {
            const objects::Object* o = objects::find(c);
            if (!o || o->cls != "F2CXLOCR") continue;
            for (const auto& s : objects::related(c, "HAS", "LOG_LINK"))
                if (s.object == support) return true;
        }
        return false;
    }
    int flip() {
        const int sw = id("INT_ZERO"), lines = id("COL_LINE");
        return step<Step2>("SHHFSP")(&sw, &lines);
    }
    void picked(const std::vector<int>& parts) {
        int list = 0, ier = 0;
        ASSERT_EQ(host::new_handle_list(parts, &list, &ier), 0);
        // The fixture owns the list from here and frees it in TearDown(). Only one handle is kept,
        // so call this once per test, and count live lists after it, since this list is itself one
        // of them.
        picks_ = list;
        set_integer("STSE_PIL", list);
        set_integer("MODE_SEL", 0);
    }
    void TearDown() override {
        int ier = 0;
        if (picks_) gusend(&picks_, &ier);
        ConversionFixture::TearDown();
    }
    static std::vector<std::string> report() {
        std::vector<std::string> out;
        for (const auto& v : field("COL_LINE").values) out.push_back(line80(v.text));
        return out;
    }
    // n must have one digit to match, as the blanks before it are fixed.
    static std::vector<std::string> header(int n) {
        char date[28], time[8];
        const int format = 4;
        dater(date, time, &format, sizeof date, sizeof time);
        std::vector<std::string> h = {"/ " + std::string(77, '-'),
                                      "/  ",
                                      "/                             FLIP PART REPORT ",
                                      "/  ",
                                      "/ Process executed : " + std::string(date, 28) + " at " + std::string(time, 8),
                                      "/  ",
                                      "/  ",
                                      "/   Number of Selected parts:      " + std::to_string(n),
                                      "/"};
        for (auto& l : h) l = line80(l);
        return h;
    }
    // An error of 0 gives the "Flip ok" line; any other number gives the failure line with its
    // message.
    static std::vector<std::string> part_lines(int i, int n, const std::string& id, int error) {
        std::vector<std::string> l = {"/", "/  Flip of part :" + std::string(14, ' ') + "   " + std::to_string(i) + "/   " +
                                               std::to_string(n),
                                      "/       " + id, "/       "};
        if (error) {
            // The number is right-aligned in seven columns, so 20011 gets two blanks. The message
            // is cut or padded to exactly 35 characters, which takes both substr and resize.
            const std::string e = std::to_string(error);
            std::string m = host::error_message(error).substr(0, 35);
            m.resize(35, ' ');
            l.push_back("/       Flip failed with error:" + std::string(7 - e.size(), ' ') + e + " " + m);
        } else {
            l.push_back("/       Flip ok");
        }
        l.push_back("/");
        l.push_back("/");
        for (auto& x : l) x = line80(x);
        return l;
    }

    int deck_solid = 0, stiffener_solid = 0, bottom_solid = 0, deck_support = 0, bottom_support = 0, picks_ = 0;
};

TEST_F(SupportFlip, PickedPartsAreFlippedAndARefusalIsReportedInItsLines) {
    // The deck stands between two parts that are refused, with 20011 and 20012, so it is flipped
    // only if the step goes on after a refusal. The step still returns 0 and its message counts
    // just the one success.
    picked({stiffener, deck, bulkhead});
    ASSERT_EQ(flip(), 0);
    EXPECT_FALSE(on_support(deck, deck_support));
    std::vector<std::string> expected = header(3);
    for (const auto& l : part_lines(1, 3, "DECK 2 L1", 20011)) expected.push_back(l);
    for (const auto& l : part_lines(2, 3, "DECK 2", 0)) expected.push_back(l);
    for (const auto& l : part_lines(3, 3, "BULKHEAD FR20", 20012)) expected.push_back(l);
    EXPECT_EQ(report(), expected);
    EXPECT_EQ(messages().back(), line80("    1 FLIPED PARTS").substr(0, 35));
    EXPECT_EQ(dlg::panels().find("COL_LINE")->redisplays, 1);
    EXPECT_EQ(host::pending_error(), 0);
}

TEST_F(SupportFlip, TheWholeModelFlipsTheVisiblePartsOnly) {
    int ier = 0;
    const int hidden = 0;
    // Hides the solid, not the plate object; that is enough to drop the inner bottom from both the
    // flip and the count in the header.
    ASSERT_EQ(gicsho(&kModel, &bottom_solid, &hidden, &ier), 0);
    set_integer("MODE_SEL", 1);
    ASSERT_EQ(flip(), 0);
    EXPECT_FALSE(on_support(deck, deck_support));
    EXPECT_TRUE(on_support(inner_bottom, bottom_support));
    std::vector<std::string> expected = header(2);
    for (const auto& l : part_lines(1, 2, "DECK 2 L1", 20011)) expected.push_back(l);
    for (const auto& l : part_lines(2, 2, "DECK 2", 0)) expected.push_back(l);
    EXPECT_EQ(report(), expected);
    EXPECT_EQ(messages().back(), line80("    1 FLIPED PARTS").substr(0, 35));
}

TEST_F(SupportFlip, NothingPickedFlipsNothingAndStillRemovesHighlights) {
    int ier = 0;
    const int on = 1;
    // Switches a highlight on by hand, as no pick does it here, so that its removal can be seen.
    ASSERT_EQ(giihlt(&kModel, &deck_solid, &on, &ier), 0);
    set_integer("MODE_SEL", 0);
    set_integer("STSE_PIL", 0);
    const std::string before = objects::print();
    ASSERT_EQ(flip(), 0);
    EXPECT_FALSE(highlighted(deck_solid));
    EXPECT_EQ(report(), header(0));
    EXPECT_EQ(objects::print(), before);
    EXPECT_EQ(messages().back(), line80("    0 FLIPED PARTS").substr(0, 35));
}

TEST_F(SupportFlip, AFailingHostCallEndsTheStepWithoutLeaks) {
    picked({deck});
    const std::size_t live = host::live_lists();
    // A failure in any one of these ends the step with 1, unlike a refused flip, which only fills
    // report lines.
    for (const char* routine : {"GJ0ESX", "IBIKI4", "GJ0ERX", "GJ0RID", "GIRIDE", "GMORAL", "IBOMCH", "HMKHLT",
                                "GIISTP"}) {
        SCOPED_TRACE(routine);
        // Each run starts from the plate on its first support.
        gj0rjo();
        host::journal::fail(routine, 9100);
        EXPECT_EQ(flip(), 1);
        EXPECT_EQ(host::pending_error(), 0);
        EXPECT_EQ(host::live_lists(), live);
        // Removes the injected failure, so that the next round fails in its own routine only.
        host::journal::reset();
    }
    // A refused highlight removal or geometry read is skipped.
    gj0rjo();
    host::journal::fail("GWRSGR", 9100);
    EXPECT_EQ(flip(), 0);
    EXPECT_EQ(host::live_lists(), live);
}

// Two of the three parts are refused anyway, so failures also strike while a refusal is being
// handled. Either result is accepted; what must hold is that no list stays and no error is left
// pending.
TEST_F(SupportFlip, AnyFailingHostCallLeavesNoListAndNoPendingError) {
    picked({stiffener, deck, bulkhead});
    const std::size_t live = host::live_lists();
    each_call_failing([&](const std::string& routine, int nth) {
        const int r = flip();
        call_made();
        EXPECT_TRUE(r == 0 || r == 1) << routine << " " << nth;
        EXPECT_EQ(host::live_lists(), live) << routine << " " << nth;
        EXPECT_EQ(host::pending_error(), 0) << routine << " " << nth;
        // Each run starts from the plates on their first supports.
        gj0rjo();
    });
}

}  // namespace
}  // namespace conversion_test
