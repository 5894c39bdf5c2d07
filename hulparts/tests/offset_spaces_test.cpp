// Offset spaces of solids and skins, with their retries and clean-up, and element deletion.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/lists/storage.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/ship/ship_services.h"
#include "host_fixture.h"
#include "module_fixture.h"

using namespace hulparts_test;
namespace model = host::model;
namespace ship = host::ship;

namespace {

// Fixture for offset spaces and element deletion. It holds the model's tolerance, which the retry
// distances are built from, and the number of live lists before the test. A test must release the
// lists it is handed, through words() or gusend(), or TearDown reports it.
class OffsetSpaces : public HostFixture {
protected:
    // The base SetUp has to run first, since girtol already needs the model. The list count is
    // taken last, so lists made during set-up are not charged to the test.
    void SetUp() override {
        HostFixture::SetUp();
        double t[5];
        int ier = 0;
        ASSERT_EQ(girtol(&kModel, &t[0], &t[1], &t[2], &t[3], &t[4], &ier), 0);
        // Of the five values girtol returns only the first is kept; it is the step between one try
        // and the next.
        tolerance_ = t[0];
        lists_before_ = host::live_lists();
    }
    void TearDown() override {
        // Compared before the base class tears down, while the host's lists still stand as the
        // test left them.
        EXPECT_EQ(host::live_lists(), lists_before_) << "a stack was left behind";
        HostFixture::TearDown();
    }
    static bool live(int e) { return model::record(*model::slot(kModel), e) != nullptr; }
    static int elements() {
        int n = 0;
        // The search starts from 0, moves on from the element last found and ends when 0 comes
        // back, so the loop body only counts.
        for (int e = 0; (e = model::next_element(*model::slot(kModel), e, 0)) != 0;) ++n;
        return n;
    }
    // Reads a list of element numbers and releases it, so a caller can do this once per list. A
    // stack of 0 stands for no list and gives an empty vector without a host call.
    static std::vector<int> words(int& stack) {
        std::vector<int> out;
        int ier = 0, size = 0, n = 0;
        if (stack == 0) return out;
        gusinf(&stack, &size, &n, &ier);
        // List positions start at 1, not 0, hence the inclusive upper bound.
        for (int i = 1; i <= n; ++i) {
            unsigned char w[4];
            gusrea(&stack, &i, w, &ier);
            // Items are stored as four big-endian bytes, whatever the byte order of the machine.
            out.push_back(static_cast<int>(host::load_be32(w)));
        }
        gusend(&stack, &ier);
        return out;
    }
    double tolerance_ = 0;
    std::size_t lists_before_ = 0;
};

// A refusal with 3989 is not an error: the solid is tried again a tolerance further out, then a
// tolerance further in. With one refusal, 5.0 fails and 5.0 + tolerance builds; with three, no
// distance is left and the call still succeeds, with count 0 and no list.
TEST_F(OffsetSpaces, ASolidRefusedAtTheDistanceIsTriedOutAndIn) {
    const double d = 5.0;
    const struct {
        std::vector<int> refusals;  // at d, d + tolerance, d - tolerance; the next one builds
        int count;
    } cases[] = {{{}, 1}, {{3989}, 1}, {{3989, 3989}, 1}, {{3989, 3989, 3989}, 0}};
    for (const auto& c : cases) {
        // New elements for every case, so spaces set for an earlier solid cannot answer for this
        // one.
        const int solid = element(17, 2), a = element(5), b = element(5);
        const double at[3] = {d, d + tolerance_, d - tolerance_};
        // Tries below the number of refusals are refused and the rest build. The built list names
        // a twice, so the construction also has to cope with a repeated element.
        for (std::size_t i = 0; i < 3; ++i)
            if (i < c.refusals.size())
                ship::set_space(kModel, solid, at[i], {}, c.refusals[i]);
            else
                ship::set_space(kModel, solid, at[i], {a, a, b});
        int element = solid, count = -1, result = 0, ier = 0;
        ASSERT_EQ(j70dspc(&kModel, &element, &d, &count, &result, &ier), 0) << c.refusals.size();
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(count, c.count);
        const auto got = words(result);
        // Must stop the test on a mismatch, because got[0] is read next.
        ASSERT_EQ(got.size(), static_cast<std::size_t>(c.count));
        if (c.count) {
            int type = 0, form = 0;
            ASSERT_EQ(girtps(&kModel, &got[0], &type, &form, &ier), 0);
            EXPECT_EQ(type, 17);
            // What the host built was joined into the result and erased.
            EXPECT_FALSE(live(a) || live(b));
        }
        // The element is passed by address and must come back unchanged, even though the call may
        // work on other elements meanwhile.
        EXPECT_EQ(element, solid);
        // Refusals that were retried must not leave an error pending for the caller.
        EXPECT_EQ(host::pending_error(), 0);
    }
}

// Code 777 is not a refusal to retry. The next distance is set up to build, so a retry would
// succeed and show up here as a result of 0 instead of 1.
TEST_F(OffsetSpaces, ASolidRefusedForAnotherReasonFails) {
    const int solid = element(17, 2);
    const double d = 5.0;
    ship::set_space(kModel, solid, d, {}, 777);
    ship::set_space(kModel, solid, d + tolerance_, {element(5)});
    int element = solid, count = -1, result = -1, ier = 0;
    EXPECT_EQ(j70dspc(&kModel, &element, &d, &count, &result, &ier), 1);
    EXPECT_EQ(ier, 777);
    // Both start at -1, so the call has to write them on failure too.
    EXPECT_EQ(count + result, 0);
    // Routine names in the trace are padded with blanks to eight characters.
    EXPECT_EQ(host::error_trace().back().text, "J70DSPC ");
    guerjo();
}

// A skin follows the same three distances with its own refusal code, 12018. Two refusals still
// give a space at d - tolerance; the third gives count 0. The result lists the built elements x
// and y themselves, in order, where a solid's pieces are joined into one.
TEST_F(OffsetSpaces, ASkinRefusedThreeTimesHasNoSpace) {
    const double d = 2.0;
    const struct {
        int refusals;
        int count;
    } cases[] = {{0, 2}, {2, 2}, {3, 0}};
    for (const auto& c : cases) {
        const int skin = element(24), x = element(5), y = element(5);
        const double at[3] = {d, d + tolerance_, d - tolerance_};
        for (int i = 0; i < 3; ++i)
            if (i < c.refusals)
                ship::set_space(kModel, skin, at[i], {}, 12018);
            else
                ship::set_space(kModel, skin, at[i], {x, y});
        int element = skin, count = -1, result = 0, ier = 0;
        ASSERT_EQ(j70dspc(&kModel, &element, &d, &count, &result, &ier), 0);
        EXPECT_EQ(count, c.count);
        const std::vector<int> want = c.count ? std::vector<int>{x, y} : std::vector<int>{};
        EXPECT_EQ(words(result), want);
    }
}

// One good run records its host calls; the loop then repeats the construction once per recorded
// call, with that call failing.
TEST_F(OffsetSpaces, AHostFailureLeavesNothingOfTheConstruction) {
    const double d = 5.0;
    auto live_set = [] {
        std::vector<int> out;
        for (int e = 0; (e = model::next_element(*model::slot(kModel), e, 0)) != 0;) out.push_back(e);
        return out;
    };
    // The calls of a construction that succeeds, each then made to fail in turn.
    std::vector<host::journal::Call> calls;
    {
        const int solid = element(17, 2), a = element(5), b = element(5);
        ship::set_space(kModel, solid, d, {a, b});
        host::journal::record(true);
        int arg = solid, count = 0, result = 0, ier = 0;
        ASSERT_EQ(j70dspc(&kModel, &arg, &d, &count, &result, &ier), 0);
        // Copied before words() reads the result, so the host calls made by the test itself are
        // not swept.
        calls = host::journal::calls();
        words(result);
        host::journal::reset();
    }
    // Finds the first call after the block of GUSREA calls that follows GBDSPC. For GBDSPC,
    // GUSINF, GUSREA, GUSREA, X it stops at index 4. From there on the construction knows a and b
    // and has to erase them when it fails.
    std::size_t built = 0;  // the first call after the space was read
    while (built < calls.size() && calls[built].routine != "GBDSPC") ++built;
    while (built < calls.size() && calls[built].routine != "GUSREA") ++built;
    while (built < calls.size() && calls[built].routine == "GUSREA") ++built;
    // Without such a call the check on a and b below would silently not run.
    ASSERT_LT(built, calls.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const int solid = element(17, 2), a = element(5), b = element(5);
        ship::set_space(kModel, solid, d, {a, b});
        // Taken after a and b exist, so the comparison lets them stay; the check against built
        // deals with them.
        const std::vector<int> before = live_set();
        int nth = 0;
        // Turns a position in the record into an occurrence of its routine: in A, B, A the call at
        // index 2 is the second A, so nth is 2.
        for (std::size_t k = 0; k <= i; ++k) nth += calls[k].routine == calls[i].routine;
        host::journal::fail(calls[i].routine, 9100, nth);
        int arg = solid, count = -1, result = -1, ier = 0;
        // Success is accepted although a host call failed; then there is only the list to release.
        if (j70dspc(&kModel, &arg, &d, &count, &result, &ier) == 0) {
            words(result);
        } else {
            const std::string at = calls[i].routine + " " + std::to_string(nth);
            EXPECT_EQ(count + result, 0) << at;
            // Nothing made for the construction is left in the model.
            for (int e : live_set()) EXPECT_TRUE(std::count(before.begin(), before.end(), e)) << at << " " << e;
            if (i >= built) {
                EXPECT_FALSE(live(a) || live(b)) << at;
            }
        }
        EXPECT_EQ(arg, solid);
        guerjo();
        host::journal::reset();
    }
}

// The skin is listed among its own dependants, next to an ordinary element and one of type 79.
// Copies made during the call must all be gone afterwards.
TEST_F(OffsetSpaces, NoDuplicateOfTheDependantsIsLeft) {
    const int skin = element(24), dependant = element(5), geometry = element(79);
    ship::set_element_data(kModel, skin, 0, 1);
    ship::set_dependants(kModel, skin, {dependant, skin, geometry});
    const int before = elements();
    host::journal::record(true);
    const double d = 1.0;
    int element = skin, count = -1, result = 0, ier = 0;
    ASSERT_EQ(j70dspc(&kModel, &element, &d, &count, &result, &ier), 0);
    EXPECT_EQ(element, skin);
    EXPECT_EQ(elements(), before);
    // The equal count alone could hide an original erased in place of a copy, so the three
    // originals are checked by number.
    EXPECT_TRUE(live(skin) && live(dependant) && live(geometry));
    // The structure geometry duplicate went with its own erase.
    EXPECT_EQ(host::journal::count("GWERAS"), 1);
    // The duplicate of the skin is a skin: its space is asked once, as a skin's.
    EXPECT_EQ(host::journal::count("GBDSPC"), 0);
    EXPECT_EQ(host::journal::count("GWDSPC"), 1);
    words(result);
}

TEST_F(OffsetSpaces, AHostFailureAnywhereLeavesNoDuplicate) {
    const int skin = element(24), dependant = element(5), geometry = element(79);
    ship::set_element_data(kModel, skin, 0, 1);
    ship::set_dependants(kModel, skin, {dependant, skin, geometry});
    // The elements are made once and shared by all runs, so a run that damaged them would spoil
    // those after it.
    each_call_failing([&](const std::string& routine, int nth) {
        const int before = elements();
        const double d = 1.0;
        int arg = skin, count = -1, result = -1, ier = 0;
        const int failed = j70dspc(&kModel, &arg, &d, &count, &result, &ier);
        // Called before words() and elements(), which use the host on the test's own account.
        call_made();
        if (failed) {
            EXPECT_EQ(count + result, 0) << routine << " " << nth;
        }
        words(result);
        EXPECT_EQ(arg, skin) << routine << " " << nth;
        // An erase the host refuses leaves its element; no other failure leaves a duplicate.
        if (routine != "GIERAS" && routine != "GWERAS" && routine != "GIRTPS") {
            EXPECT_EQ(elements(), before) << routine << " " << nth;
        }
        EXPECT_TRUE(live(skin) && live(dependant) && live(geometry)) << routine << " " << nth;
    });
}

// The list stays the caller's through both calls, the failing one included, and is released at the
// end.
TEST_F(OffsetSpaces, OneElementFromAList) {
    int list = 0, ier = 0;
    const int four = 4;
    gusini(&four, &list, &ier);
    const double p = 1.0;
    int result = 0;
    ASSERT_EQ(j70dall(&kModel, &list, &p, &result, &ier), 0);
    EXPECT_TRUE(live(result));
    ship::refuse_join(5600);
    EXPECT_EQ(j70dall(&kModel, &list, &p, &result, &ier), 1);
    // A refused join is reported under the routine's own code 100584, not the host's 5600. The
    // result still held the first element's number, so 0 shows that it was cleared.
    EXPECT_EQ(ier, 100584);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(host::error_trace().back().text, "J70DALL ");
    guerjo();
    gusend(&list, &ier);
}

TEST_F(OffsetSpaces, AnElementIsDeletedOnlyWhenNothingDependsOnIt) {
    const struct {
        const char* what;
        int used;            // its first related word
        const char* inject;  // a host failure
        // The return value, the fate of the element and the argument are separate outcomes. In the
        // unreadable case the call succeeds and zeroes the argument although the element is still
        // there, so a zero argument does not prove a deletion.
        bool fails, deleted, kept_argument;
    } cases[] = {
        {"free", 0, "", false, true, false},
        {"used", 3, "", false, false, true},
        {"unreadable", 0, "GIRELE", false, false, false},
        {"undeletable", 0, "GIDELT", true, false, true},
    };
    for (const auto& c : cases) {
        const int e = element(5);
        ship::set_element_data(kModel, e, c.used, 0);
        if (c.inject[0]) host::journal::fail(c.inject, 9010);
        int arg = e, ier = 0;
        EXPECT_EQ(j70delt(&kModel, &arg, &ier), c.fails ? 1 : 0) << c.what;
        EXPECT_EQ(live(e), !c.deleted) << c.what;
        EXPECT_EQ(arg, c.kept_argument ? e : 0) << c.what;
        if (c.fails) {
            EXPECT_EQ(host::error_trace().back().text, "J70DELT ");
        }
        guerjo();
    }
    // Element 0 is accepted as nothing to delete.
    int none = 0, ier = 0;
    EXPECT_EQ(j70delt(&kModel, &none, &ier), 0);
    EXPECT_EQ(none, 0);
}

}  // namespace
