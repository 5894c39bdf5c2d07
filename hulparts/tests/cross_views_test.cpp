// Cross views: the plane-box test, the show and hide of elements in the current view, and the
// view record's rule applied to a part.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/drafting/view_display.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/lists/storage.h"
#include "host/mmsession/objects.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/ship/ship_services.h"
#include "host_fixture.h"
#include "module_fixture.h"

using namespace hulparts_test;
namespace drafting = host::drafting;

namespace {

// Every plane is spanned by `x` and the case's second axis, so with `y` it is level at the
// origin's z. With `tilted` the normal is (0, -1, 1) and the plane is z = y + the origin's z.
TEST(PlaneAgainstBox, APlaneHitsWhereItCutsOrComesWithinHalfTheThickness) {
    // The bounds run in pairs, low then high for each axis: a cube from 0 to 10.
    const std::array<double, 6> box{0, 10, 0, 10, 0, 10};
    // `tilted` is not a unit vector (its length is the square root of 2). It is used with
    // thickness 0 only, so these cases do not show how a slanted distance is scaled against the
    // thickness.
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, tilted[3] = {0, 1, 1};
    const struct {
        std::array<double, 3> origin;
        const double* second;
        double thickness;
        int hit;
    } cases[] = {
        {{0, 0, 5}, y, 0.0, 1},           // through the centre
        {{0, 0, 11}, y, 2.5, 1},          // 1 above the top, within 1.25
        {{0, 0, 11}, y, 1.5, 0},          // beyond 0.75
        {{0, 0, 10}, y, 0.0, 0},          // on the top face: d = 0 is neither below 0 nor a change of sign
        {{0, 0, 5}, tilted, 0.0, 1},      // z = 5 + y crosses it
        {{0, 0, -15}, tilted, 0.0, 0},    // z = y - 15 passes below it
        {{0, 0, 0}, tilted, 0.0, 1},      // z = y runs through the first corner and across the box
    };
    for (const auto& c : cases) {
        // `hit` starts at -1, so a call that returned 0 without writing its answer would match
        // neither expected value.
        int hit = -1, ier = 0;
        ASSERT_EQ(j70xpbp(c.origin.data(), x, c.second, box.data(), &c.thickness, &hit, &ier), 0);
        EXPECT_EQ(hit, c.hit) << c.origin[2] << " " << c.thickness;
    }
    // The plane itself would hit, since it passes through the centre, so the refusal with 20003
    // comes from the thickness alone.
    const double negative = -1.0, origin[3] = {0, 0, 5};
    int hit = 0, ier = 0;
    EXPECT_EQ(j70xpbp(origin, x, y, box.data(), &negative, &hit, &ier), 1);
    EXPECT_EQ(ier, 20003);
    guerjo();
}

// A model with two background planes, z = 5 and z = 0, each with a view, and a space point at
// (5, 5, 5).
class CrossViews : public HostFixture {
protected:
    // The order of creation matters: the view on z = 5 is made before the one on z = 0, and the
    // tests that address views by number rely on them being 1 and 2.
    void SetUp() override {
        HostFixture::SetUp();
        drafting::reset_display();
        const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, at5[3] = {0, 0, 5}, at0[3] = {0, 0, 0};
        const int one = 1;
        int out = 0, ier = 0;
        ASSERT_EQ(gcdbpl(&kModel, at5, x, y, &one, &plane5_, &view5_, &out, &ier), 0);
        ASSERT_EQ(gcdbpl(&kModel, at0, x, y, &one, &plane0_, &view0_, &out, &ier), 0);
        ASSERT_NE(view5_, 0);
        const double p[3] = {5, 5, 5};
        ASSERT_EQ(giwpt(&kModel, p, &point_, &ier), 0);
    }
    void TearDown() override {
        drafting::reset_display();
        HostFixture::TearDown();
    }
    // The view record: field 116 (the rule) and field 121 (the box thickness), each when given.
    void view_record(int view, const char* rule, const double* thickness) {
        // An entry has 52 bytes: a big-endian field number in the first four and the value in the
        // remaining 48. Passing null for a field leaves its entry out, which is how the tests
        // build incomplete records.
        int pile = 0, size = 52, at = 0, ier = 0;
        gusini(&size, &pile, &ier);
        if (rule) {
            unsigned char e[52];
            // Text is padded with blanks, and the fill has to come before the field number is
            // stored or it would overwrite it.
            std::fill(std::begin(e), std::end(e), ' ');
            host::store_be32(e, 116);
            // The length excludes the terminating zero, so "ALL" occupies bytes 4 to 6 and blanks
            // follow.
            std::copy(rule, rule + std::char_traits<char>::length(rule), e + 4);
            guspus(&pile, e, &at, &ier);
        }
        if (thickness) {
            unsigned char e[52] = {};
            host::store_be32(e, 121);
            // The thickness is stored as the bit pattern of the double, high byte first. 1.0
            // becomes 3F F0 and six zero bytes, at offsets 4 to 11.
            host::store_be64(e + 4, std::bit_cast<std::uint64_t>(*thickness));
            guspus(&pile, e, &at, &ier);
        }
        const int kind = 38;
        ASSERT_EQ(j70xwu(&kModel, &view, &kind, &pile, &ier), 0);
        gusend(&pile, &ier);
    }
    int plane5_ = 0, view5_ = 0, plane0_ = 0, view0_ = 0, point_ = 0;
};

// A hide ends at 0 whatever the state was. A show only lifts a hide: it turns 0 into -1, handing
// the point back to its own visibility, and leaves -1 and 1 as they are.
TEST_F(CrossViews, ShowAndHideFollowTheStateInTheCurrentView) {
    int ier = 0;
    // j70xcli takes no view argument. The plane made current here decides which view it changes,
    // which is why the z = 0 view must still read -1 after the loop.
    ASSERT_EQ(gicbpl(&kModel, &plane5_, &ier), 0);
    // (show, state before; -1 is the point's own visibility, shown) -> state after
    const struct {
        int show, before, after;
    } cases[] = {{0, -1, 0}, {1, -1, -1}, {1, 0, -1}, {0, 0, 0}, {1, 1, 1}, {0, 1, 0}};
    for (const auto& c : cases) {
        // The starting state is written afresh for each case, so the outcome of one case does not
        // feed the next.
        ASSERT_EQ(gicshd(&kModel, &point_, &c.before, &ier), 0);
        ASSERT_EQ(j70xcli(&kModel, &point_, &c.show, &ier), 0);
        EXPECT_EQ(drafting::display_state(kModel, plane5_, point_), c.after) << c.show << " " << c.before;
    }
    EXPECT_EQ(drafting::display_state(kModel, plane0_, point_), -1) << "another view is left alone";

    // A group line: each member, read with the group's visibility.
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    const int one = 1, hide = 0, show = 1;
    int group = 0;
    ASSERT_EQ(gcwln(&kModel, a, &one, b, &one, &group, &ier), 0);
    drafting::set_group_members(kModel, group, {71, 72});
    // Member 72 alone is marked hidden, so the two members start out different. The show must
    // still bring both back to -1, which it could not be relied on to do if 72 were judged by its
    // own mark.
    const int hidden = 0, second = 72;
    ASSERT_EQ(gicdus(&kModel, &group, &second, &hidden, &ier), 0);
    ASSERT_EQ(j70xcli(&kModel, &group, &hide, &ier), 0);
    EXPECT_EQ(drafting::display_state(kModel, plane5_, group, 71), 0);
    EXPECT_EQ(drafting::display_state(kModel, plane5_, group, 72), 0);
    ASSERT_EQ(j70xcli(&kModel, &group, &show, &ier), 0);
    EXPECT_EQ(drafting::display_state(kModel, plane5_, group, 71), -1);
    EXPECT_EQ(drafting::display_state(kModel, plane5_, group, 72), -1);
    EXPECT_EQ(drafting::display_state(kModel, plane5_, group), -1) << "the group itself is not set";

    // Only 0 and 1 are accepted as the show argument; 2 is refused with 20003 and is not read as
    // "non-zero, so show".
    const int two = 2;
    EXPECT_EQ(j70xcli(&kModel, &point_, &two, &ier), 1);
    EXPECT_EQ(ier, 20003);
    guerjo();
}

// The check passes for a plane with exactly one view. Plane 0 gives 20003 and a plane with two
// views gives 20002, so a caller can tell a bad argument from a shared plane.
TEST_F(CrossViews, APlaneServesOneView) {
    int ier = 0;
    EXPECT_EQ(j70xcpv(&kModel, &plane5_, &ier), 0);
    const int none = 0, again = 1;
    EXPECT_EQ(j70xcpv(&kModel, &none, &ier), 1);
    EXPECT_EQ(ier, 20003);
    guerjo();
    int second = 0;
    // This adds a second view to the plane that passed the check above, so the different result
    // can only come from the number of views.
    ASSERT_EQ(gidvie(&kModel, &plane5_, &again, &second, &ier), 0);
    EXPECT_EQ(j70xcpv(&kModel, &plane5_, &ier), 1);
    EXPECT_EQ(ier, 20002);
    guerjo();
}

TEST_F(CrossViews, TheViewRecordDecidesWhetherAPartShows) {
    // The point's box has no size: a plane through it shows it only with a thickness.
    const double thin = 0.0, unit = 1.0, thick = 12.0;
    // Half the thickness is compared with the point's distance from the plane. On z = 5 the
    // distance is 0: thickness 0 misses, as 0 is not below 0, and 1 hits. On z = 0 the distance is
    // 5: 1 reaches 0.5 and misses, 12 reaches 6 and hits. ALL and NONE give their answer whatever
    // the box says, and `mode` reports the rule as 1, 2 or 3.
    const struct {
        const char* rule;
        const double* thickness;
        bool plane5;  // else the view on z = 0, 5 below the point
        int shown, mode;
    } cases[] = {
        {"BOX", &thin, true, 0, 1},  {"BOX", &unit, true, 1, 1},   {"BOX", &unit, false, 0, 1},
        {"BOX", &thick, false, 1, 1},
        {"ALL", &thin, false, 1, 2}, {"NONE", &thin, true, 0, 3},
    };
    int ier = 0;
    for (const auto& c : cases) {
        const int view = c.plane5 ? view5_ : view0_, plane = c.plane5 ? plane5_ : plane0_;
        view_record(view, c.rule, c.thickness);
        // The z = 0 plane is current before each call. In the cases for the other view, j70xcvp
        // therefore has to change the current plane to apply its result and then put this one
        // back.
        ASSERT_EQ(gicbpl(&kModel, &plane0_, &ier), 0);
        const int apply = 1;
        int shown = -1, mode = -1;
        ASSERT_EQ(j70xcvp(&kModel, &point_, &view, &apply, &shown, &mode, &ier), 0) << c.rule;
        EXPECT_EQ(shown, c.shown) << c.rule;
        EXPECT_EQ(mode, c.mode) << c.rule;
        // Shown or hidden in that view, and the plane that was current is current again.
        EXPECT_EQ(drafting::display_state(kModel, plane, point_), c.shown ? -1 : 0) << c.rule;
        int current = 0;
        ASSERT_EQ(girbpl(&kModel, &current, &ier), 0);
        EXPECT_EQ(current, plane0_);
        // Without the reset a hide from one case would still be in place when the next case for
        // the same view begins.
        drafting::reset_display();
    }
}

TEST_F(CrossViews, AHostFailureAnywhereLeavesThePlaneAndTheStacksAsTheyWere) {
    const double unit = 1.0;
    view_record(view5_, "BOX", &unit);
    // The baseline is taken after the record is written, so lists that belong to the setup are not
    // mistaken for leaks.
    const std::size_t lists = host::live_lists();
    each_call_failing([&](const std::string& routine, int nth) {
        int ier = 0;
        ASSERT_EQ(gicbpl(&kModel, &plane0_, &ier), 0);
        const int apply = 1;
        int shown = -1, mode = -1;
        const int failed = j70xcvp(&kModel, &point_, &view5_, &apply, &shown, &mode, &ier);
        call_made();
        // A failing host call need not fail the routine. If it reports success all the same, the
        // answer must be the right one: the point lies on z = 5 and the thickness is 1, so it
        // shows.
        if (!failed) {
            EXPECT_EQ(shown, 1) << routine << " " << nth;
        }
        int current = 0;
        ASSERT_EQ(girbpl(&kModel, &current, &ier), 0);
        // Checked on success and on failure alike: an early exit must also restore the current
        // plane and end the lists it opened.
        EXPECT_EQ(current, plane0_) << routine << " " << nth;
        EXPECT_EQ(host::live_lists(), lists) << routine << " " << nth;
        drafting::reset_display();
    });
}

TEST_F(CrossViews, AViewWithoutAUsableRecordIsRefused) {
    const double thin = 0.0;
    // The order of the cases matters. The first needs a view that has no record yet. The third
    // writes only a thickness after the second wrote only a rule, and still gets 20004, so a new
    // record replaces the old one and does not add to it.
    const struct {
        const char* rule;
        const double* thickness;
        bool record;
        int ier;
    } cases[] = {
        {nullptr, nullptr, false, 20003}, {"BOX", nullptr, true, 20004}, {nullptr, &thin, true, 20004},
        {"SOME", &thin, true, 20002},
    };
    for (const auto& c : cases) {
        int ier = 0;
        if (c.record) view_record(view5_, c.rule, c.thickness);
        const int apply = 0;
        int shown = -1, mode = -1;
        EXPECT_EQ(j70xcvp(&kModel, &point_, &view5_, &apply, &shown, &mode, &ier), 1);
        EXPECT_EQ(ier, c.ier);
        // The trace holds routine names padded with blanks to eight characters. It is read before
        // guerjo is called.
        EXPECT_EQ(host::error_trace().back().text, "J70XCVP ");
        guerjo();
    }
}

TEST_F(CrossViews, TheViewsWithPartDataAreListedWithTheirNames) {
    int ier = 0;
    // The name has 19 characters, three more than a list entry holds, so the list must give
    // "CROSS-VIEW-FR20-" without its last three.
    const std::string name = "CROSS-VIEW-FR20-AFT";
    const int length = static_cast<int>(name.size());
    ASSERT_EQ(gicide(&kModel, &view0_, &length, name.data(), &ier, name.size()), 0);
    const double thin = 0.0;
    view_record(view0_, "ALL", &thin);
    int elements = 0, names = 0, count = 0;
    ASSERT_EQ(j70xvli(&kModel, &elements, &names, &count, &ier), 0);
    // The model has two views, but only the one given a record counts.
    ASSERT_EQ(count, 1);
    const int one = 1;
    unsigned char w[4];
    char got[16];
    // The two lists run in parallel: entry 1 of `elements` is the view as a big-endian word, entry
    // 1 of `names` its 16 characters. The caller owns both and ends them.
    ASSERT_EQ(gusrea(&elements, &one, w, &ier), 0);
    ASSERT_EQ(gusrea(&names, &one, got, &ier), 0);
    EXPECT_EQ(static_cast<int>(host::load_be32(w)), view0_);
    EXPECT_EQ(std::string(got, 16), name.substr(0, 16));
    gusend(&elements, &ier);
    gusend(&names, &ier);

    host::journal::fail("GMDRND", 9011, 2);
    EXPECT_EQ(j70xvli(&kModel, &elements, &names, &count, &ier), 1);
    EXPECT_EQ(ier, 9011);
    // The three variables still hold values from the successful call, so a sum of 0 shows that the
    // failing call cleared them and left no stale handle to be ended twice.
    EXPECT_EQ(elements + names + count, 0);
    guerjo();
}

TEST_F(CrossViews, AHostFailureAnywhereInTheViewListHandsNothingBack) {
    const double thin = 0.0;
    view_record(view0_, "ALL", &thin);
    const std::size_t lists = host::live_lists();
    each_call_failing([&](const std::string& routine, int nth) {
        // Starting from -1 makes an untouched output visible: the sum would be -3, not 0.
        int elements = -1, names = -1, count = -1, ier = 0;
        const int failed = j70xvli(&kModel, &elements, &names, &count, &ier);
        call_made();
        if (failed) {
            EXPECT_EQ(elements + names + count, 0) << routine << " " << nth;
        } else {
            EXPECT_EQ(count, 1) << routine << " " << nth;
            // On success the lists belong to the caller and must be ended before the live count is
            // compared with the baseline.
            gusend(&elements, &ier);
            gusend(&names, &ier);
        }
        EXPECT_EQ(host::live_lists(), lists) << routine << " " << nth;
    });
}

TEST_F(CrossViews, AViewNumberListsThatViewWhenItCarriesPartData) {
    int ier = 0;
    const double thin = 0.0;
    view_record(view0_, "ALL", &thin);
    // The views count in the order of the host's walk: the view on z = 5 first.
    const struct {
        // Number 0 asks for all views with part data. Number 1 is the z = 5 view, which has no
        // record, and 3 is past the last view; both give an empty result, not an error.
        int number;
        std::vector<int> views;
    } cases[] = {{0, {view0_}}, {1, {}}, {2, {view0_}}, {3, {}}};
    for (const auto& c : cases) {
        int elements = -1, names = -1, count = -1;
        ASSERT_EQ(j70xvls(&kModel, &c.number, &elements, &names, &count, &ier), 0) << c.number;
        EXPECT_EQ(count, static_cast<int>(c.views.size())) << c.number;
        // An empty result comes with both handles 0, so there is nothing to read or end.
        if (c.views.empty()) {
            EXPECT_EQ(elements + names, 0) << c.number;
            continue;
        }
        const int one = 1;
        unsigned char w[4];
        ASSERT_EQ(gusrea(&elements, &one, w, &ier), 0);
        EXPECT_EQ(static_cast<int>(host::load_be32(w)), c.views[0]) << c.number;
        gusend(&elements, &ier);
        gusend(&names, &ier);
    }
}

// The view reference table as the rebuild of each view leaves it, read back through the lookup.
class ViewReferenceTable : public CrossViews {
protected:
    // The inner stacks are ended before the table, because their handles are kept only in the
    // table's words. The base class is torn down last, since this clean-up still makes host calls.
    void TearDown() override {
        const int position = 293, four = 4;
        int table = 0, ier = 0;
        j70xreo(&position, &four, &table, &ier);
        if (table) {
            int size = 0, n = 0;
            gusinf(&table, &size, &n, &ier);
            for (int i = 1; i <= n; ++i) {
                unsigned char w[4];
                gusrea(&table, &i, w, &ier);
                int inner = static_cast<int>(host::load_be32(w));
                gusend(&inner, &ier);
            }
            gusend(&table, &ier);
        }
        CrossViews::TearDown();
    }
    // Returns the element found, 0 when no entry matches, or -2 when the lookup fails. The -2 is
    // distinct from the -1 that would mean the element was never written.
    static int lookup(int type, const std::string& name) {
        const host::Fixed<16> n(name);
        const int unused = 0;
        int element = -1, ier = 0;
        return j70rvi2(&unused, &type, n.data(), &element, &ier, 16) ? -2 : element;
    }
    // The view numbers the table's inner stacks describe, in order.
    static std::vector<int> described() {
        const int position = 293, four = 4;
        int table = 0, ier = 0, size = 0, n = 0;
        std::vector<int> out;
        j70xreo(&position, &four, &table, &ier);
        if (table == 0 || gusinf(&table, &size, &n, &ier)) return out;
        for (int i = 1; i <= n; ++i) {
            unsigned char w[4], head[24];
            const int first = 1;
            gusrea(&table, &i, w, &ier);
            int inner = static_cast<int>(host::load_be32(w));
            // The first entry of an inner stack is a head, not a reference: its first word is the
            // number of the view the stack describes.
            gusrea(&inner, &first, head, &ier);
            out.push_back(static_cast<int>(host::load_be32(head)));
        }
        return out;
    }
};

TEST_F(ViewReferenceTable, EachViewsEntriesAreRebuiltInPlace) {
    int ier = 0;
    const double thin = 0.0;
    view_record(view0_, "ALL", &thin);
    const int six = 6;
    ASSERT_EQ(gicide(&kModel, &view0_, &six, "VIEW-0", &ier, 6), 0);
    // Each reference is an element, its name and its type code; the lookups below search by the
    // code and the name.
    host::ship::set_view_references(kModel, view5_, {{101, "PLATE-A", 3}, {102, "PLATE-B", 4}});
    const int first = 1, second = 2;
    ASSERT_EQ(j70xvi2(&kModel, &first, &ier), 0);
    ASSERT_EQ(j70xvi2(&kModel, &second, &ier), 0);
    EXPECT_EQ(described(), (std::vector<int>{1, 2}));
    EXPECT_EQ(lookup(3, "PLATE-A"), 101);
    EXPECT_EQ(lookup(15, "VIEW-0"), view0_);

    // A rebuild replaces the view's entries and keeps the view number it describes.
    host::ship::set_view_references(kModel, view5_, {{103, "PLATE-C", 5}});
    ASSERT_EQ(j70xvi2(&kModel, &first, &ier), 0);
    // The second rebuild in a row checks that entries are replaced and not appended, and that the
    // table still has one inner stack per view.
    ASSERT_EQ(j70xvi2(&kModel, &first, &ier), 0);
    EXPECT_EQ(described(), (std::vector<int>{1, 2}));
    // Type 0 matches any type code, so this 0 means that PLATE-A is gone altogether and not just
    // filed under another code.
    EXPECT_EQ(lookup(0, "PLATE-A"), 0);
    EXPECT_EQ(lookup(0, "PLATE-C"), 103);
    EXPECT_EQ(lookup(15, "VIEW-0"), view0_);

    for (int number : {3, -1}) {
        EXPECT_EQ(j70xvi2(&kModel, &number, &ier), 1) << number;
        EXPECT_EQ(ier, 20003) << number;
        guerjo();
    }

    // A failing host call on a rebuild leaves the entries as they were, and no stack behind.
    host::ship::set_view_references(kModel, view5_, {{104, "PLATE-D", 6}});
    const std::size_t lists = host::live_lists();
    each_call_failing([&](const std::string& routine, int nth) {
        int e = 0;
        const int failed = j70xvi2(&kModel, &first, &e);
        call_made();
        EXPECT_EQ(described(), (std::vector<int>{1, 2})) << routine << " " << nth;
        // The switch is all or nothing: after a failure the old name is found and the new one is
        // not, after a success the reverse. A half-built stack must never be visible through the
        // table.
        EXPECT_EQ(lookup(0, "PLATE-C"), failed ? 103 : 0) << routine << " " << nth;
        EXPECT_EQ(lookup(0, "PLATE-D"), failed ? 0 : 104) << routine << " " << nth;
        EXPECT_EQ(host::live_lists(), lists) << routine << " " << nth;
        // A success has put PLATE-D in the table. PLATE-C is rebuilt and PLATE-D is set as the
        // pending reference again, so each round starts from the same state; the journal is reset
        // after the host calls this makes.
        if (!failed) {
            host::ship::set_view_references(kModel, view5_, {{103, "PLATE-C", 5}});
            ASSERT_EQ(j70xvi2(&kModel, &first, &e), 0);
            host::ship::set_view_references(kModel, view5_, {{104, "PLATE-D", 6}});
            host::journal::reset();
        }
    });
}

TEST_F(ViewReferenceTable, ADamagedTableIsRefusedAndLeftAsItWas) {
    host::ship::set_view_references(kModel, view5_, {{101, "PLATE-A", 3}});
    const int position = 293, four = 4, first = 1;
    auto stack = [](int size) {
        int h = 0, ier = 0;
        gusini(&size, &h, &ier);
        return h;
    };
    auto push = [](int s, const unsigned char* item) {
        int at = 0, ier = 0;
        guspus(&s, item, &at, &ier);
    };
    auto push_handle = [&](int s, int handle) {
        unsigned char w[4];
        host::store_be32(w, static_cast<std::uint32_t>(handle));
        push(s, w);
    };
    // The count of a live stack, -1 for one freed.
    auto count = [](int s) {
        int size = 0, n = 0, ier = 0;
        return gusinf(&s, &size, &n, &ier) ? -1 : n;
    };
    unsigned char head[24] = {};
    host::store_be32(head, 1);
    const int inner = stack(24), narrow = stack(4);
    push(inner, head);
    // Three kinds of damage: a table whose items are 24 bytes and not 4, a table whose handle
    // leads to a stack of 4-byte items, and a table that lists one inner stack twice, so that view
    // 1 is described two times.
    const int of_entries = stack(24), of_a_word_stack = stack(4), twice = stack(4);
    push(of_entries, head);
    push_handle(of_a_word_stack, narrow);
    push_handle(twice, inner);
    push_handle(twice, inner);
    const struct {
        const char* what;
        int table, count;
    } cases[] = {{"entries in place of handles", of_entries, 1},
                 {"a handle of a stack of words", of_a_word_stack, 1},
                 {"the same view's entries twice", twice, 2}};
    for (const auto& c : cases) {
        int ier = 0, kept = 0;
        ASSERT_EQ(j70xmoo(&position, &four, &c.table, &ier), 0);
        EXPECT_EQ(j70xvi2(&kModel, &first, &ier), 1) << c.what;
        EXPECT_EQ(ier, 20003) << c.what;
        guerjo();
        ASSERT_EQ(j70xreo(&position, &four, &kept, &ier), 0);
        EXPECT_EQ(kept, c.table) << c.what;
        // A refusal must not end or change anything: the table keeps its handle and its item
        // count, and the inner stack keeps its head entry.
        EXPECT_EQ(count(c.table), c.count) << c.what;
        EXPECT_EQ(count(inner), 1) << c.what;
    }
    const int none = 0;
    int ier = 0;
    // The position is set to 0 before the stacks are ended. The fixture's TearDown then finds no
    // table and does not walk handles that are already gone.
    ASSERT_EQ(j70xmoo(&position, &four, &none, &ier), 0);
    for (int s : {inner, narrow, of_entries, of_a_word_stack, twice})
        if (count(s) >= 0) gusend(&s, &ier);
}

// A view reference table of two views, kept at its position.
class ViewTable : public HostFixture {
protected:
    static int stack(int size) {
        int h = 0, ier = 0;
        gusini(&size, &h, &ier);
        return h;
    }
    // Lays out one 24-byte entry: the code in bytes 0 to 3, the name in 4 to 19, padded with
    // blanks or cut to 16, and the element in 20 to 23.
    static void entry(int inner, int code, const std::string& name, int element) {
        unsigned char e[24];
        host::store_be32(e, static_cast<std::uint32_t>(code));
        std::string n = name;
        n.resize(16, ' ');
        std::copy(n.begin(), n.end(), e + 4);
        host::store_be32(e + 20, static_cast<std::uint32_t>(element));
        int at = 0, ier = 0;
        guspus(&inner, e, &at, &ier);
    }
    static void keep(int table) {
        const int position = 293, four = 4;
        int ier = 0;
        ASSERT_EQ(j70xmoo(&position, &four, &table, &ier), 0);
    }
    static int lookup(int type, const std::string& name, int* ier) {
        std::string n = name;
        n.resize(16, ' ');
        const int unused = 0;
        int element = -1;
        const int r = j70rvi2(&unused, &type, n.data(), &element, ier, n.size());
        return r ? -2 : element;
    }
};

TEST_F(ViewTable, ANameIsFoundInTheFirstViewThatHasIt) {
    int ier = 0;
    EXPECT_EQ(lookup(0, "PLATE-B", &ier), 0) << "no table yet";
    const int table = stack(4), first = stack(24), second = stack(24);
    entry(first, 1, "", 0);  // the view it describes
    entry(first, 15, "PLATE-A", 101);
    entry(first, 3, "PLATE-B", 102);
    entry(second, 2, "", 0);
    entry(second, 15, "PLATE-B", 202);
    for (int inner : {first, second}) {
        unsigned char w[4];
        host::store_be32(w, static_cast<std::uint32_t>(inner));
        int at = 0;
        guspus(&table, w, &at, &ier);
    }
    keep(table);
    // Type 0 takes PLATE-B from the first view, 102. Type 15 passes over that entry, whose code is
    // 3, and finds 202 in the second. PLATE-A has code 15 only, so type 3 finds nothing, and
    // "PLATE" shows that a leading part of a name is no match.
    const struct {
        int type;
        const char* name;
        int element;
    } cases[] = {{0, "PLATE-B", 102}, {15, "PLATE-B", 202}, {15, "PLATE-A", 101},
                 {3, "PLATE-A", 0},   {0, "PLATE", 0},      {0, "PLATE-C", 0}};
    for (const auto& c : cases) EXPECT_EQ(lookup(c.type, c.name, &ier), c.element) << c.type << " " << c.name;

    // An inner table of other entries is refused, not read past.
    const int wrong = stack(8);
    unsigned char w[4];
    host::store_be32(w, static_cast<std::uint32_t>(wrong));
    int at = 0;
    guspus(&table, w, &at, &ier);
    EXPECT_EQ(lookup(0, "PLATE-Z", &ier), -2);
    EXPECT_EQ(ier, 20003);
    guerjo();
    for (int s : {first, second, wrong, table}) gusend(&s, &ier);
}

}  // namespace
