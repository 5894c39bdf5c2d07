// Covers and collars of a part's slots, the elements associated with a part, and its sub-elements
// gathered by record kind.
#include <algorithm>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/lists/storage.h"
#include "host/mmsession/mmsession.h"
#include "host/mmsession/objects.h"
#include "host/model/model.h"
#include "host/objects/objects.h"
#include "host/ship/ship_services.h"
#include "host_fixture.h"
#include "module_fixture.h"

using namespace hulparts_test;
namespace objects = host::objects;
namespace mm = host::mmsession;

namespace {

// Runs the gathering routines against a simulated host model and checks their stacks, codes and
// error trace. This fixture defines the classes and helpers, and the two fixtures derived from it
// add a meta model set and sub-elements with records. The count of live lists is taken as a
// baseline and compared when a test ends, so a test must free what it receives; tests whose own
// set-up makes lists take the baseline again afterwards. Beside the tests of values, others make
// host calls fail and expect outputs of 0 with no list left.
class AssociatedElements : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        for (const char* c : {"F2BPLATE", "F2SLOT", "F2CXCOVE", "F2CXCOLL"}) objects::define_class(c);
        objects::define_inverse("HAS", "BELONGS");
        lists_before_ = host::live_lists();
    }
    void TearDown() override {
        // Tests for equality, so a stack freed too often shows up as well as one left behind.
        EXPECT_EQ(host::live_lists(), lists_before_) << "a stack was left behind";
        HostFixture::TearDown();
    }
    static int object(const char* cls) {
        int ier = 0;
        return objects::create(kModel, cls, &ier);
    }
    static std::vector<int> words(int stack) {
        std::vector<int> out;
        int ier = 0, size = 0, n = 0;
        // A handle of 0 reads as an empty vector, just like a stack without entries. Where the
        // difference matters, a test must compare the handle itself.
        if (stack == 0 || gusinf(&stack, &size, &n, &ier)) return out;
        for (int i = 1; i <= n; ++i) {
            unsigned char w[4];
            gusrea(&stack, &i, w, &ier);
            // Stack words are stored with the high byte first: the bytes 0, 0, 0, 102 give 102.
            out.push_back(static_cast<int>(host::load_be32(w)));
        }
        return out;
    }
    static std::vector<std::string> names(int stack) {
        std::vector<std::string> out;
        int ier = 0, size = 0, n = 0;
        if (stack == 0 || gusinf(&stack, &size, &n, &ier)) return out;
        for (int i = 1; i <= n; ++i) {
            char name[8];
            gusrea(&stack, &i, name, &ier);
            // Names are 8 characters wide without a terminator, so the length is given and the
            // padding cut: "COVER" followed by three blanks gives "COVER".
            out.emplace_back(host::rtrim({name, 8}));
        }
        return out;
    }
    // Takes the handle by reference and sets it to 0, so freeing it twice does nothing and the
    // variable can go into another call.
    static void free(int& s) {
        int ier = 0;
        if (s) gusend(&s, &ier);
        s = 0;
    }
    // Frees a stack of stacks with the stacks in it.
    static void free_all(int& s) {
        // The inner handles must be read before the outer stack is freed, as they are stored only
        // there. Inner handles of 0 are passed over by free.
        for (int h : words(s)) free(h);
        free(s);
    }
    std::size_t lists_before_ = 0;
};

// The expected lists follow the slots: slot1 brings the cover's 102 and the collar's 201, slot2
// brings 201 once more. A collar on two slots is therefore listed twice, not merged.
TEST_F(AssociatedElements, CoversAndCollarsGiveWhatTheirContextRefersTo) {
    const int part = object("F2BPLATE"), slot1 = object("F2SLOT"), slot2 = object("F2SLOT");
    const int cover = object("F2CXCOVE"), collar = object("F2CXCOLL"), other = object("F2BPLATE");
    objects::link({kModel, part}, "HAS", "CONTAINS", {kModel, slot1});
    objects::link({kModel, part}, "HAS", "CONTAINS", {kModel, slot2});
    objects::link({kModel, part}, "HAS", "CONTAINS", {kModel, other});  // no slot
    objects::link({kModel, cover}, "HAS", "LOG_LINK", {kModel, slot1});
    objects::link({kModel, collar}, "HAS", "LOG_LINK", {kModel, slot1});
    objects::link({kModel, collar}, "HAS", "LOG_LINK", {kModel, slot2});
    objects::checkpoint();
    // The entry named as the slot's class is the slot itself: not listed.
    host::ship::set_reference_context(kModel, cover, {{101, "F2SLOT", 0}, {102, "COVER", 7}});
    host::ship::set_reference_context(kModel, collar, {{201, "COLLAR", 0}});
    // Only the two entries expected in the result get a geometry word, 12 for 102 and 34 for 201,
    // so the geometry list shows whether it runs parallel to the elements.
    host::ship::set_geometry_word(kModel, 102, 12);
    host::ship::set_geometry_word(kModel, 201, 34);
    int elements = 0, geometry = 0, list = 0, ier = 0;
    ASSERT_EQ(j70rcov(&kModel, &part, &elements, &geometry, &list, &ier), 0);
    EXPECT_EQ(words(elements), (std::vector<int>{102, 201, 201}));
    EXPECT_EQ(words(geometry), (std::vector<int>{12, 34, 34}));
    EXPECT_EQ(names(list), (std::vector<std::string>{"COVER", "COLLAR", "COLLAR"}));
    free(elements), free(geometry), free(list);
}

TEST_F(AssociatedElements, CoversOfAPartWithoutSlotsAreNone) {
    const int part = object("F2BPLATE");
    objects::checkpoint();
    // Starting from -1 proves that the routine itself sets the handles to 0; starting from 0 would
    // also pass if it never wrote them.
    int elements = -1, geometry = -1, list = -1, ier = 0;
    ASSERT_EQ(j70rcov(&kModel, &part, &elements, &geometry, &list, &ier), 0);
    EXPECT_EQ(elements, 0);
    EXPECT_EQ(geometry, 0);
    EXPECT_EQ(list, 0);
}

TEST_F(AssociatedElements, AFailingHostCallInTheCoversHandsNothingBack) {
    const int part = object("F2BPLATE"), slot = object("F2SLOT"), cover = object("F2CXCOVE");
    objects::link({kModel, part}, "HAS", "CONTAINS", {kModel, slot});
    objects::link({kModel, cover}, "HAS", "LOG_LINK", {kModel, slot});
    objects::checkpoint();
    host::ship::set_reference_context(kModel, cover, {{101, "A", 0}, {102, "B", 0}});
    // The three names stand for different host calls on the way to the result, so the routine is
    // stopped at different points, with more or less already gathered.
    for (const char* routine : {"GJ0RSE1", "GJ7ACSHP", "GWRSGR"}) {
        // The last argument is 2 only for GWRSGR, whose second letter is W; the other two get 1.
        host::journal::fail(routine, 9001, routine[1] == 'W' ? 2 : 1);
        int elements = 0, geometry = 0, list = 0, ier = 0;
        EXPECT_EQ(j70rcov(&kModel, &part, &elements, &geometry, &list, &ier), 1) << routine;
        EXPECT_EQ(ier, 9001) << routine;
        // The sum stands for three checks at once: no handle may be handed back after a failure.
        EXPECT_EQ(elements + geometry + list, 0) << routine;
        ASSERT_FALSE(host::error_trace().empty());
        EXPECT_EQ(host::error_trace().back().text, "J70RCOV ");
        guerjo();
    }
}

// A set of the meta model with three members of types 5, 6 and 7.
class SetMembers : public AssociatedElements {
protected:
    void SetUp() override {
        AssociatedElements::SetUp();
        set_ = mm::make_object(1003, 1);
        // The members are made in the order of their types and kept in members_, so index 0, 1 and
        // 2 stand for types 5, 6 and 7 in the tests below.
        for (int type : {5, 6, 7}) members_.push_back(mm::make_object(type, 1, set_, 1));
        const host::Name8 app("MULTIMOD");
        int ier = 0;
        ASSERT_EQ(gmuppl(app.data(), &ier, 8), 0);
        // Taken again because the base class took its baseline before the set existed; lists made
        // by this set-up must not count as leaks.
        lists_before_ = host::live_lists();
    }
    static constexpr int kMeta = mm::kMetaModel;
    int set_ = 0;
    std::vector<int> members_;
};

TEST_F(SetMembers, ASetGivesItsMembersAndTheirTypes) {
    // The last argument is the link kind that sorts the targets: 900 and 902 with kind 1 are
    // expected in firsts, 901 with kind 2 in seconds. The second member gets no relation, to cover
    // the empty case.
    mm::add_relation(members_[0], 900, 1);
    mm::add_relation(members_[0], 901, 2);
    mm::add_relation(members_[0], 902, 1);
    mm::add_relation(members_[2], 903, 2);
    for (int mode : {1, 2}) {
        const int code = 2;
        int elements = 0, types = 0, seconds = 0, firsts = 0, count = 0, ier = 0;
        // The seconds handle comes before the firsts handle in the argument list; swapping them
        // would compile, as both are int pointers.
        ASSERT_EQ(j70ruae(&kMeta, &set_, &code, &mode, &elements, &types, &seconds, &firsts, &count, &ier), 0);
        EXPECT_EQ(count, 3);
        EXPECT_EQ(words(elements), members_);
        EXPECT_EQ(words(types), (std::vector<int>{5, 6, 7}));
        if (mode == 1) {
            EXPECT_EQ(seconds + firsts, 0) << "no link stacks in mode 1";
        } else {
            const auto f = words(firsts), s = words(seconds);
            // The outer stacks have one entry per member, also for the member without links, so
            // that index i means the same member in all the lists.
            ASSERT_EQ(f.size(), 3u);
            ASSERT_EQ(s.size(), 3u);
            EXPECT_EQ(words(f[0]), (std::vector<int>{900, 902}));
            EXPECT_EQ(words(s[0]), (std::vector<int>{901}));
            EXPECT_TRUE(words(f[1]).empty() && words(s[1]).empty());
            EXPECT_EQ(words(s[2]), (std::vector<int>{903}));
        }
        // In mode 1 the link handles are 0, and free_all then does nothing.
        free(elements), free(types), free_all(seconds), free_all(firsts);
    }
}

TEST_F(SetMembers, AWrongModeOrLinkKindIsRefusedWithEverythingFreed) {
    // A link of kind 3 is neither of the two known kinds. It matters only in mode 2, which reads
    // links, and gives 20004 there; modes 0 and 3 are refused with 20003 for the mode itself.
    mm::add_relation(members_[1], 900, 3);
    const struct {
        int mode, code;
    } cases[] = {{0, 20003}, {3, 20003}, {2, 20004}};
    for (const auto& c : cases) {
        const int code = 2;
        int elements = 0, types = 0, seconds = 0, firsts = 0, count = 0, ier = 0;
        EXPECT_EQ(j70ruae(&kMeta, &set_, &code, &c.mode, &elements, &types, &seconds, &firsts, &count, &ier), 1);
        EXPECT_EQ(ier, c.code) << c.mode;
        // Count is part of the sum, so a refusal must reset it along with the handles.
        EXPECT_EQ(elements + types + seconds + firsts + count, 0);
        EXPECT_EQ(host::error_trace().back().text, "J70RUAE ");
        guerjo();
    }
}

TEST_F(AssociatedElements, APartGivesItsContourWithTheLinkedItems) {
    const int part = object("F2BPLATE");
    objects::checkpoint();
    const int e81 = element(5), e82 = element(5);
    // Each pair holds an item and the contour element it belongs to. The items 71 and 72 are
    // expected back as links in seconds, one per element, while firsts stays empty.
    host::ship::set_contour(kModel, part, {{71, e81}, {72, e82}});
    const int code = 0, mode = 2;
    int elements = 0, types = 0, seconds = 0, firsts = 0, count = 0, ier = 0;
    ASSERT_EQ(j70ruae(&kModel, &part, &code, &mode, &elements, &types, &seconds, &firsts, &count, &ier), 0);
    EXPECT_EQ(count, 2);
    // The contour is read as copies of its elements.
    const std::vector<int> copies = words(elements);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_TRUE(copies[0] != e81 && copies[1] != e82 && copies[0] != copies[1]);
    // The originals were made with element(5), yet 300 is expected, which again shows that the
    // copies are what is listed.
    EXPECT_EQ(words(types), (std::vector<int>{300, 300}));
    const auto f = words(firsts), s = words(seconds);
    ASSERT_EQ(s.size(), 2u);
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(words(s[0]), (std::vector<int>{71}));
    EXPECT_EQ(words(s[1]), (std::vector<int>{72}));
    EXPECT_TRUE(words(f[0]).empty() && words(f[1]).empty());
    free(elements), free(types), free_all(seconds), free_all(firsts);

    // A failing contour read hands nothing back.
    host::journal::fail("GJ7RCT", 9002);
    // The handles were set to 0 by the frees above, but count still holds 2, so the sum below also
    // proves that a failing call resets it.
    EXPECT_EQ(j70ruae(&kModel, &part, &code, &mode, &elements, &types, &seconds, &firsts, &count, &ier), 1);
    EXPECT_EQ(ier, 9002);
    EXPECT_EQ(elements + types + seconds + firsts + count, 0);
    guerjo();
}

// Sub-elements of a part's contour with records of their own.
class SubElements : public AssociatedElements {
protected:
    // Makes an element and stores one 52-byte entry as its record: 32 in the first word, the kind
    // in the second, zeros in the rest. The words are written high byte first, as the host stores
    // them.
    int with_record(int kind) {
        const int e = element(5);
        int pile = 0, size = 52, at = 0, ier = 0;
        gusini(&size, &pile, &ier);
        unsigned char entry[52] = {};
        host::store_be32(entry, 32);
        host::store_be32(entry + 4, static_cast<std::uint32_t>(kind));
        guspus(&pile, entry, &at, &ier);
        EXPECT_EQ(j70xwu(&kModel, &e, &kind, &pile, &ier), 0);
        // The pile is still this helper's after j70xwu and is freed here; otherwise each call
        // would leave a list behind.
        gusend(&pile, &ier);
        return e;
    }
};

TEST_F(SubElements, TheSubElementsOfAKindAreGatheredInOrder) {
    const int part = object("F2BPLATE");
    objects::checkpoint();
    const int a = with_record(44), b = with_record(45), c = with_record(44), bare = element(5);
    // The element without a record stands before the last one that has one, so the test would
    // notice if gathering stopped there and did not pass over it.
    host::ship::set_contour(kModel, part, {{1, a}, {2, b}, {3, bare}, {4, c}});
    // Taken after the records are stored, so that lists made while preparing them do not count as
    // leaks.
    lists_before_ = host::live_lists();
    const struct {
        // A filter of 44 keeps a and c, 0 keeps any element with a record, and 46 matches nothing,
        // which is still a success with empty lists.
        int filter;
        std::vector<int> elements, kinds;
    } cases[] = {{44, {a, c}, {44, 44}}, {0, {a, b, c}, {44, 45, 44}}, {46, {}, {}}};
    for (const auto& t : cases) {
        const int request = 300;
        int elements = 0, types = 0, kinds = 0, piles = 0, seconds = 0, firsts = 0, position = 0, ier = 0;
        ASSERT_EQ(j70xruv(&kModel, &part, &request, &t.filter, &elements, &types, &kinds, &piles, &seconds, &firsts,
                          &position, &ier),
                  0);
        // Copies of the contour's elements come, in order, with the records of those they copy.
        const std::vector<int> got = words(elements);
        EXPECT_EQ(got.size(), t.elements.size()) << t.filter;
        // Being found nowhere in the expected originals is the wanted result; the kinds below then
        // show which original a copy came from.
        for (int g : got) EXPECT_TRUE(std::find(t.elements.begin(), t.elements.end(), g) == t.elements.end());
        EXPECT_EQ(words(kinds), t.kinds) << t.filter;
        EXPECT_EQ(position, static_cast<int>(t.elements.size()));
        for (int p : words(piles)) {
            // The pile holds the record as stored.
            int size = 0, n = 0;
            gusinf(&p, &size, &n, &ier);
            EXPECT_EQ(size, 52);
            EXPECT_EQ(n, 1);
        }
        // Piles, seconds and firsts are stacks of stacks and need free_all; a plain free would
        // leave their inner stacks alive.
        free(elements), free(types), free(kinds), free_all(piles), free_all(seconds), free_all(firsts);
    }
}

TEST_F(SubElements, AWrongRequestOrAFailingReadGivesBackNothing) {
    const int part = object("F2BPLATE");
    objects::checkpoint();
    host::ship::set_contour(kModel, part, {{1, with_record(44)}, {2, with_record(44)}});
    lists_before_ = host::live_lists();
    // The first case fails on the request value alone, with no call made to fail, and gives 20002.
    // The other two use requests 300 and 0 with different failing host calls, whose own codes must
    // come through unchanged.
    const struct {
        int request;
        const char* inject;
        int ier;
    } cases[] = {{5, "", 20002}, {300, "GJ7RCT", 9003}, {0, "GMDRDS", 9004}};
    for (const auto& c : cases) {
        // An empty name injects nothing. The last argument is 2 only for GMDRDS, whose second
        // letter is M.
        if (c.inject[0]) host::journal::fail(c.inject, c.ier, c.inject[1] == 'M' ? 2 : 1);
        const int filter = 0;
        int elements = 0, types = 0, kinds = 0, piles = 0, seconds = 0, firsts = 0, position = 0, ier = 0;
        EXPECT_EQ(j70xruv(&kModel, &part, &c.request, &filter, &elements, &types, &kinds, &piles, &seconds, &firsts,
                          &position, &ier),
                  1);
        EXPECT_EQ(ier, c.ier) << c.request;
        EXPECT_EQ(elements + types + kinds + piles + seconds + firsts + position, 0);
        EXPECT_EQ(host::error_trace().back().text, "J70XRUV ");
        guerjo();
        host::journal::reset();
    }
}

TEST_F(SetMembers, AHostFailureAnywhereHandsNothingBackAndLeaksNothing) {
    mm::add_relation(members_[0], 900, 1);
    mm::add_relation(members_[2], 903, 2);
    // The callback runs with one host call after another failing. A run may still succeed, and
    // then it must give the full result; a short list reported as success would be caught by the
    // count.
    each_call_failing([&](const std::string& routine, int nth) {
        const int code = 2, mode = 2;
        int elements = 0, types = 0, seconds = 0, firsts = 0, count = 0, ier = 0;
        const int failed = j70ruae(&kMeta, &set_, &code, &mode, &elements, &types, &seconds, &firsts, &count, &ier);
        // Called directly after the routine under test, before the checks and frees, which call
        // the host themselves.
        call_made();
        if (failed) {
            EXPECT_EQ(elements + types + seconds + firsts + count, 0) << routine << " " << nth;
        } else {
            EXPECT_EQ(count, 3) << routine << " " << nth;
            free(elements), free(types), free_all(seconds), free_all(firsts);
        }
        // Checked in each round and not only at the end of the test, so that the message names the
        // failing call that left a list.
        EXPECT_EQ(host::live_lists(), lists_before_) << routine << " " << nth;
    });
}

TEST_F(SubElements, AHostFailureAnywhereHandsNothingBackAndLeaksNothing) {
    const int part = object("F2BPLATE");
    objects::checkpoint();
    host::ship::set_contour(kModel, part, {{1, with_record(44)}, {2, with_record(45)}, {3, with_record(44)}});
    lists_before_ = host::live_lists();
    each_call_failing([&](const std::string& routine, int nth) {
        // Kind 44 matches two of the three records, so a successful run must report 2, and the
        // element of kind 45 covers the path where a record is read but not kept.
        const int request = 300, filter = 44;
        int elements = 0, types = 0, kinds = 0, piles = 0, seconds = 0, firsts = 0, position = 0, ier = 0;
        const int failed = j70xruv(&kModel, &part, &request, &filter, &elements, &types, &kinds, &piles, &seconds,
                                   &firsts, &position, &ier);
        call_made();
        if (failed) {
            EXPECT_EQ(elements + types + kinds + piles + seconds + firsts + position, 0) << routine << " " << nth;
        } else {
            EXPECT_EQ(position, 2) << routine << " " << nth;
            free(elements), free(types), free(kinds), free_all(piles), free_all(seconds), free_all(firsts);
        }
        EXPECT_EQ(host::live_lists(), lists_before_) << routine << " " << nth;
    });
}

TEST_F(AssociatedElements, AHostFailureAnywhereInTheCoversLeaksNothing) {
    const int part = object("F2BPLATE"), slot = object("F2SLOT"), cover = object("F2CXCOVE");
    const int collar = object("F2CXCOLL");
    objects::link({kModel, part}, "HAS", "CONTAINS", {kModel, slot});
    objects::link({kModel, cover}, "HAS", "LOG_LINK", {kModel, slot});
    objects::link({kModel, collar}, "HAS", "LOG_LINK", {kModel, slot});
    objects::checkpoint();
    // The second entry carries the slot's class name and must be left out, so a successful run
    // lists 101 from the cover and 103 from the collar.
    host::ship::set_reference_context(kModel, cover, {{101, "A", 0}, {102, "F2SLOT", 0}});
    host::ship::set_reference_context(kModel, collar, {{103, "B", 0}});
    lists_before_ = host::live_lists();
    each_call_failing([&](const std::string& routine, int nth) {
        int elements = 0, geometry = 0, list = 0, ier = 0;
        const int failed = j70rcov(&kModel, &part, &elements, &geometry, &list, &ier);
        call_made();
        if (failed) {
            EXPECT_EQ(elements + geometry + list, 0) << routine << " " << nth;
        } else {
            EXPECT_EQ(words(elements), (std::vector<int>{101, 103})) << routine << " " << nth;
            free(elements), free(geometry), free(list);
        }
        EXPECT_EQ(host::live_lists(), lists_before_) << routine << " " << nth;
    });
}

}  // namespace
