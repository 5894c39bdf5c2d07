// Sub-elements of a part: made with their records and links, read back with their names, named
// and linked into the part's link group after an update, listed by code, and picked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <utility>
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
#include "host/model/routines.h"
#include "host/objects/objects.h"
#include "host_fixture.h"
#include "module_fixture.h"

using namespace hulparts_test;
namespace model = host::model;
namespace mm = host::mmsession;
namespace objects = host::objects;

namespace {

using Fields = std::vector<std::pair<int, std::string>>;

// A plate element PL1 with a guide line GUIDE LINE (identifier GLINE1) and an edge element.
class PartSubElements : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        int ier = 0;
        part_ = element(1003, 1);
        const int three = 3, six = 6;
        ASSERT_EQ(gicide(&kModel, &part_, &three, "PL1", &ier, 3), 0);
        line_ = element(2);
        // The line has both a name and an identifier, and they differ: records are written with
        // the name and read back with the identifier.
        model::set_element_name(*model::slot(kModel), 0, "GUIDE LINE", line_);
        ASSERT_EQ(gicide(&kModel, &line_, &six, "GLINE1", &ier, 6), 0);
        // Has neither name nor identifier; it serves as the single entry of the link list in
        // creation().
        edge_ = element(2);
        lists_before_ = host::live_lists();
    }
    void TearDown() override {
        // A zero handle is one that no call filled or that a call set back to zero. The stacks
        // have to be ended before the count below is compared.
        for (int& s : owned_) {
            int ier = 0;
            if (s) gusend(&s, &ier);
        }
        owned_.clear();
        EXPECT_EQ(host::live_lists(), lists_before_) << "a stack was left behind";
        HostFixture::TearDown();
    }
    // Callers keep the returned reference while more handles are added. A deque leaves references
    // to its elements valid on emplace_back; a vector could move them and leave the earlier ones
    // dangling.
    int& own() { return owned_.emplace_back(0); }
    // A pile of text fields (a stack the test's end frees).
    int& pile(const Fields& fields) {
        int& p = own();
        int ier = 0, size = 52, at = 0;
        gusini(&size, &p, &ier);
        for (const auto& [f, text] : fields) {
            // A four-byte field number and 48 bytes of text, padded with blanks and cut if longer.
            // For {73, "SUB-A"}, bytes 0 to 3 hold 73 in big-endian order, bytes 4 to 8 the text
            // and bytes 9 to 51 blanks.
            unsigned char e[52];
            std::memset(e, ' ', sizeof e);
            host::store_be32(e, static_cast<std::uint32_t>(f));
            std::memcpy(e + 4, text.data(), std::min<std::size_t>(text.size(), 48));
            guspus(&p, e, &at, &ier);
        }
        return p;
    }
    // Serves for element numbers and codes as well as for stack handles, which are stored as words
    // too. The fixture owns the new stack, so the caller does not end it.
    int& words(std::vector<int> values) {
        int& s = own();
        int ier = 0, size = 4, at = 0;
        gusini(&size, &s, &ier);
        for (int v : values) {
            unsigned char w[4];
            host::store_be32(w, static_cast<std::uint32_t>(v));
            guspus(&s, w, &at, &ier);
        }
        return s;
    }
    // A zero handle and a failing gusinf both give an empty vector; a test that must tell a
    // missing stack from an empty one looks at the handle.
    static std::vector<int> read_words(int s) {
        std::vector<int> out;
        int ier = 0, size = 0, n = 0;
        if (s == 0 || gusinf(&s, &size, &n, &ier)) return out;
        for (int i = 1; i <= n; ++i) {
            unsigned char w[4];
            gusrea(&s, &i, w, &ier);
            out.push_back(static_cast<std::int32_t>(host::load_be32(w)));
        }
        return out;
    }
    // Trailing blanks are cut, so the result compares directly with the Fields given to pile().
    // Values are taken as text whatever the field number.
    static Fields fields(int p) {
        Fields out;
        int ier = 0, size = 0, n = 0;
        gusinf(&p, &size, &n, &ier);
        for (int i = 1; i <= n; ++i) {
            unsigned char e[52];
            gusrea(&p, &i, e, &ier);
            out.emplace_back(static_cast<int>(host::load_be32(e)),
                             std::string(host::rtrim({reinterpret_cast<char*>(e + 4), 48})));
        }
        return out;
    }
    // Pairs of linked element and link kind in the order of their rank, from 1; the comparisons in
    // the tests depend on that order.
    static std::vector<std::pair<int, int>> links(int e) {
        std::vector<std::pair<int, int>> out;
        int n = 0, ier = 0;
        if (gmarel(&kModel, &e, &n, &ier)) return out;
        for (int r = 1; r <= n; ++r) {
            int t = 0, k = 0;
            gmarln(&kModel, &e, &r, &t, &k, &ier);
            out.emplace_back(t, k);
        }
        return out;
    }
    // The application elements of the part with a code (0: any), as the host walks them.
    std::vector<int> applications(int code) const {
        std::vector<int> out;
        const int constant = 1;
        // Each call takes the element found last, 0 at the start, and gives the next one. previous
        // is a separate copy because the same call writes e. An error ends the walk like its
        // regular end, with what was found so far.
        for (int e = 0, end = 0, ier = 0;;) {
            const int previous = e;
            if (gmasel(&kModel, &part_, &code, &previous, &constant, &e, &end, &ier) || end) return out;
            out.push_back(e);
        }
    }
    static std::string identifier(int e) {
        char text[80];
        int length = 0, ier = 0;
        giride(&kModel, &e, &length, text, &ier, sizeof text);
        // The text is cut by the length the host returns and not by a terminator; an element
        // without an identifier gives "".
        return std::string(text, static_cast<std::size_t>(length));
    }
    // Makes the element through the host alone, so it has no record until a test writes one. The
    // pairs are split into two parallel arrays, and with no pairs the count of 0 goes with empty
    // ones.
    int app(int code, std::vector<std::pair<int, int>> with = {}) const {
        std::vector<int> elements, kinds;
        for (auto [e, k] : with) elements.push_back(e), kinds.push_back(k);
        const int n = static_cast<int>(with.size());
        int made = 0, ier = 0;
        EXPECT_EQ(gmacel(&kModel, &part_, &code, &n, elements.data(), kinds.data(), &made, &ier), 0);
        return made;
    }
    // The update list of one sub-element of a record kind from a pile, linked to the edge.
    struct Creation {
        // Handles of four parallel stacks with one entry per sub-element; the entries of piles and
        // lists are handles themselves.
        int codes, kinds, piles, lists;
    };
    Creation creation(int kind, int pile_handle) {
        // Each stack comes from words() and belongs to the fixture, so one Creation can be passed
        // to create() many times.
        const int list = words({edge_});
        return {words({300}), words({kind}), words({pile_handle}), words({list})};
    }
    int create(const Creation& c, int* subs, int* ier) const {
        const int one = 1, unused = 0;
        return j70xwsd(&kModel, &part_, &c.codes, &c.kinds, &c.piles, &c.lists, &unused, &one, subs, ier);
    }
    int create(int kind, int pile_handle, int* subs, int* ier) { return create(creation(kind, pile_handle), subs, ier); }
    int part_ = 0, line_ = 0, edge_ = 0;
    std::deque<int> owned_;
    std::size_t lists_before_ = 0;
};

TEST_F(PartSubElements, ASubElementKeepsItsRecordAndLinksAndReadsBackWithItsNames) {
    // The guide line is also the name of an object of a class no resolver lists: its class test
    // fails, is tolerated and rolled back.
    objects::define_class("F9OTHER");
    int ier = 0;
    objects::create(kModel, "F9OTHER", &ier, "", "GUIDE LINE");
    objects::checkpoint();
    // Taken after the checkpoint and compared after the creation, to show that the class test left
    // nothing in the object layer.
    const std::string layer_before = objects::print();
    int& p = pile({{3, "GUIDE LINE"}, {73, "SUB-A"}, {206, "HIDDEN"}});
    int& subs = own();
    // Recording has to start before the creation, whose host calls are looked through below.
    host::journal::record(true);
    ASSERT_EQ(create(44, p, &subs, &ier), 0);
    // A copy, so the calls stay readable whatever the reset below does to the journal.
    const auto calls = host::journal::calls();
    // Shows that GJ0RJO was reached; without this, an unchanged object layer would also fit a
    // creation that tried nothing there.
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const auto& c) { return c.routine == "GJ0RJO"; }));
    host::journal::reset();
    EXPECT_EQ(objects::print(), layer_before);
    EXPECT_EQ(objects::pending_changes(), 0u);
    const std::vector<int> made = read_words(subs);
    ASSERT_EQ(made.size(), 1u);
    const int sub = made[0];
    EXPECT_EQ(applications(300), made);
    // The line was found through the name in field 3 and the edge came from the link list; the
    // line stands first.
    EXPECT_EQ(links(sub), (std::vector<std::pair<int, int>>{{line_, 1}, {edge_, 2}}));
    EXPECT_EQ(fields(p).size(), 3u) << "the caller's pile is left as it was";
    // The part's box was written with the refresh.
    int& box = own();
    const int k28 = 28;
    ASSERT_EQ(j70xru(&kModel, &part_, &k28, &box, &ier), 0);
    EXPECT_NE(box, 0);

    int kind = 0, status = 0;
    int& back = own();
    char ident[16], name[16];
    ASSERT_EQ(j70xauf(&kModel, &sub, &kind, &back, ident, name, &status, &ier, 16, 16), 0);
    EXPECT_EQ(kind, 44);
    // Status 2 goes with a record that has the name field 73; the record with only field 10
    // further down gives 1.
    EXPECT_EQ(status, 2);
    EXPECT_EQ(host::rtrim({name, 16}), "SUB-A");
    // Field 3 was given as "GUIDE LINE" and comes back as the linked line's identifier, so the
    // text written is not what is returned.
    EXPECT_EQ(fields(back), (Fields{{3, "GLINE1"}, {73, "SUB-A"}})) << "placeholder restored, hidden name gone";

    // A record without a name field reads back with status 1.
    int& plain = pile({{10, "X"}});
    int& more = own();
    ASSERT_EQ(create(51, plain, &more, &ier), 0);
    const int second = read_words(more).at(0);
    int& again = own();
    ASSERT_EQ(j70xauf(&kModel, &second, &kind, &again, ident, name, &status, &ier, 16, 16), 0);
    EXPECT_EQ(kind, 51);
    EXPECT_EQ(status, 1);
}

TEST_F(PartSubElements, BadEntriesAreRefusedWithNothingMade) {
    int& good = pile({{73, "SUB-A"}});
    int& list = words({edge_});
    // Each row differs in one value from the good entry of code 300, kind 44, a pile and a link
    // list.
    const struct {
        const char* what;
        int code, kind, pile, list;
    } cases[] = {
        {"element code", 301, 44, good, list},
        {"no link list", 300, 44, good, 0},
        {"record kind 0", 300, 0, good, list},
        {"no pile", 300, 44, 0, list},
    };
    for (const auto& c : cases) {
        // A good entry first: what it made goes again.
        int& codes = words({300, c.code});
        int& kinds = words({44, c.kind});
        int& piles = words({good, c.pile});
        int& lists = words({list, c.list});
        const int two = 2, unused = 0;
        // Starts at -1, so the zero expected below proves that the failing call wrote it.
        int subs = -1, ier = 0;
        EXPECT_EQ(j70xwsd(&kModel, &part_, &codes, &kinds, &piles, &lists, &unused, &two, &subs, &ier), 1) << c.what;
        EXPECT_EQ(ier, 20003) << c.what;
        EXPECT_EQ(subs, 0) << c.what;
        EXPECT_TRUE(applications(0).empty()) << c.what;
        EXPECT_EQ(host::error_trace().back().text, "J70XWSD ") << c.what;
        guerjo();
    }
    // A part identifier longer than 16 characters.
    const int long_len = 20;
    int ier = 0, subs = -1;
    // This replaces the identifier PL1, so it comes after the loop, whose rows need a part with a
    // usable one. The error is 20002 here, against 20003 for a bad entry.
    ASSERT_EQ(gicide(&kModel, &part_, &long_len, "PLATE-NAME-TOO-LONG1", &ier, 20), 0);
    EXPECT_EQ(create(44, good, &subs, &ier), 1);
    EXPECT_EQ(ier, 20002);
    EXPECT_EQ(subs, 0);
    EXPECT_TRUE(applications(0).empty());
    guerjo();
}

TEST_F(PartSubElements, AHostFailureAnywhereInTheCreationLeavesNoSubElement) {
    // A view whose rule shows every part, so that the refresh applies it.
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, o[3] = {0, 0, 0};
    const int one = 1, k38 = 38;
    int plane = 0, view = 0, out = 0, ier = 0;
    ASSERT_EQ(gcdbpl(&kModel, o, x, y, &one, &plane, &view, &out, &ier), 0);
    int& rule = pile({{116, "ALL"}});
    // Built by hand because pile() pads with blanks: here the value bytes after field number 121
    // are zero.
    unsigned char thickness[52] = {};
    host::store_be32(thickness, 121);
    int at = 0;
    ASSERT_EQ(guspus(&rule, thickness, &at, &ier), 0);
    ASSERT_EQ(j70xwu(&kModel, &view, &k38, &rule, &ier), 0);
    int& p = pile({{3, "GUIDE LINE"}, {73, "SUB-A"}, {206, "HIDDEN"}});
    // Made once, ahead of the count of live stacks, so that the stacks of the input are part of
    // the count and each run uses the same ones.
    const Creation c = creation(44, p);
    objects::checkpoint();
    const std::size_t lists = host::live_lists();
    each_call_failing([&](const std::string& routine, int nth) {
        int subs = -1, ier = 0;
        const int failed = create(c, &subs, &ier);
        // Marks the end of the call under test; the host calls that check and tidy up come after
        // it.
        call_made();
        // A failing host call need not fail the creation. Either nothing is left and the handle is
        // zero, or the creation succeeded and exactly one sub-element exists.
        if (failed) {
            EXPECT_EQ(subs, 0) << routine << " " << nth;
            EXPECT_TRUE(applications(0).empty()) << routine << " " << nth;
        } else {
            EXPECT_EQ(applications(0).size(), 1u) << routine << " " << nth;
            // The sub-element and its result stack are removed, so the next run starts from a part
            // without any and the count of stacks holds.
            int e = applications(0).at(0), own_ier = 0;
            gieras(&kModel, &e, &own_ier);
            gusend(&subs, &own_ier);
        }
        EXPECT_EQ(host::live_lists(), lists) << routine << " " << nth;
        EXPECT_EQ(fields(p).size(), 3u) << routine << " " << nth;
    });
}

TEST_F(PartSubElements, AnUpdateNamesTheNewSubElementsAndRelinksTheGroup) {
    // The link to 77 is there to be dropped: the update keeps the line and the part and puts the
    // named sub-elements in its place.
    const int group = app(500, {{line_, 1}, {part_, 2}, {77, 2}});
    const int old1 = app(300), old2 = app(300);
    const int main = app(300), hidden = app(300), named = app(300), unnamed = app(300);
    int& p34 = pile({{1, "PL1"}});
    int& p_hidden = pile({{73, "SUB-A"}, {206, "HIDDEN-NAME"}});
    int& p_named = pile({{73, "SUB-B"}});
    int& p_unnamed = pile({{10, "X"}});
    int& old = words({old1, old2});
    int& subs = words({main, hidden, named, unnamed});
    // Entry by entry these belong to subs and piles: 34 is the main record, and the other three
    // are sub-elements with a hidden name, a plain name and no name.
    int& kinds = words({34, 44, 45, 51});
    int& piles = words({p34, p_hidden, p_named, p_unnamed});
    const int two = 2, four = 4, counter = 41;
    int ier = 0;
    // Sets the counter to 41 so that the identifier made up for the unnamed sub-element can be
    // foretold.
    ASSERT_EQ(j70xwlf(&kModel, &counter, &ier), 0);
    ASSERT_EQ(j70xipu(&kModel, &part_, &two, &old, &four, &subs, &kinds, &piles, &ier), 0) << ier << " " << host::error_trace().front().text;
    EXPECT_EQ(applications(0), (std::vector<int>{group, main, hidden, named, unnamed})) << "the old ones erased";
    // The unnamed sub-element is given an identifier but no link in the group, and the main record
    // gets neither.
    EXPECT_EQ(links(group), (std::vector<std::pair<int, int>>{{line_, 1}, {part_, 2}, {hidden, 2}, {named, 2}}));
    // Field 206 wins over the name in field 73, and only 73 stays in the pile.
    EXPECT_EQ(identifier(hidden), "HIDDEN-NAME");
    EXPECT_EQ(fields(p_hidden), (Fields{{73, "SUB-A"}})) << "the hidden name taken out";
    EXPECT_EQ(identifier(named), "SUB-B");
    // Eight letters and digits, six underscores and 42, the counter plus one, fill the sixteen
    // characters.
    EXPECT_EQ(identifier(unnamed), "J70PUAEF______42");
    EXPECT_EQ(identifier(main), "") << "a main record names no sub-element";
}

TEST_F(PartSubElements, AnUpdateWithoutOneGroupOrWithTwoMainRecordsIsRefused) {
    const int sub = app(300);
    int& p = pile({{73, "SUB-B"}});
    // The same sub-element stands twice, enough for the row with two records; the other rows pass
    // a count of one and use only the first.
    int& subs = words({sub, sub});
    int& none = words({});
    const int zero = 0;
    // A wrong number of groups gives 20002, a second main record 20003. The last row has its one
    // group, so only the records can be at fault.
    const struct {
        const char* what;
        int groups;
        std::vector<int> kinds;
        int error;
    } cases[] = {{"no group", 0, {44}, 20002}, {"two groups", 2, {44}, 20002}, {"two main records", 1, {34, 34}, 20003}};
    for (const auto& c : cases) {
        std::vector<int> made;
        for (int g = 0; g < c.groups; ++g) made.push_back(app(500));
        int& kinds = words(c.kinds);
        int& piles = words(std::vector<int>(c.kinds.size(), p));
        const int n = static_cast<int>(c.kinds.size());
        int ier = 0;
        EXPECT_EQ(j70xipu(&kModel, &part_, &zero, &none, &n, &subs, &kinds, &piles, &ier), 1) << c.what;
        EXPECT_EQ(ier, c.error) << c.what;
        EXPECT_EQ(identifier(sub), "") << c.what;
        guerjo();
        // The groups are erased after each row; if the two of the second row stayed, the third
        // would run with three groups instead of one.
        for (int e : made) {
            int own_ier = 0;
            gieras(&kModel, &e, &own_ier);
        }
    }
}

TEST_F(PartSubElements, AnUpdateWithEntriesThatCannotBeUsedChangesNothing) {
    const int group = app(500, {{part_, 2}, {77, 2}});
    const int old = app(300), fresh = app(300);
    int& p = pile({{73, "SUB-B"}});
    // A real stack, but of four-byte words and not of 52-byte entries. Only its handle is copied
    // here; the fixture still ends it.
    const int not_a_pile = words({1, 2});
    // count is the number of new entries the call is told about. The first row says 3 while each
    // stack holds one; the other rows are wrong in one handle or element.
    const struct {
        const char* what;
        int old_sub, sub, pile, count;
    } cases[] = {
        {"stacks shorter than their count", old, fresh, p, 3},
        {"no pile", old, fresh, 0, 1},
        {"a pile of words", old, fresh, not_a_pile, 1},
        {"a sub-element that is none", old, 999, p, 1},
        {"an old sub-element that is none", 999, fresh, p, 1},
    };
    for (const auto& c : cases) {
        int& olds = words({c.old_sub});
        int& subs = words({c.sub});
        int& kinds = words({45});
        int& piles = words({c.pile});
        const int one = 1;
        int ier = 0;
        EXPECT_EQ(j70xipu(&kModel, &part_, &one, &olds, &c.count, &subs, &kinds, &piles, &ier), 1) << c.what;
        // The link to 77, which a successful update drops, is still there: the refusal came with
        // the group untouched, even where the bad value is the last one looked at.
        EXPECT_EQ(links(group), (std::vector<std::pair<int, int>>{{part_, 2}, {77, 2}})) << c.what;
        EXPECT_EQ(applications(300), (std::vector<int>{old, fresh})) << c.what;
        EXPECT_EQ(identifier(fresh), "") << c.what;
        EXPECT_EQ(host::error_trace().back().text, "J70XIPU ") << c.what;
        guerjo();
    }
}

TEST_F(PartSubElements, TheApplicationElementsOfACodeAreListed) {
    // The group is made between the two sub-elements, so the listing for code 0 shows the order of
    // making and not an order by code.
    const int a = app(300), group = app(500), b = app(300);
    const struct {
        int code;
        std::vector<int> elements;
        bool types;
    } cases[] = {{300, {a, b}, false}, {500, {group}, false}, {0, {a, group, b}, true}, {700, {}, false}};
    for (const auto& c : cases) {
        int position = -1, elements = -1, types = -1, ier = 0;
        ASSERT_EQ(j70xcue(&kModel, &part_, &c.code, &position, &elements, &types, &ier), 0);
        EXPECT_EQ(position, static_cast<int>(c.elements.size())) << c.code;
        EXPECT_EQ(read_words(elements), c.elements) << c.code;
        // Types are listed only when code 0 asks for all elements, here 130 three times; for a
        // single code the list reads as empty.
        EXPECT_EQ(read_words(types), c.types ? std::vector<int>(3, 130) : std::vector<int>{}) << c.code;
        for (int* s : {&elements, &types})
            if (*s) gusend(s, &ier);
    }
    const std::size_t lists = host::live_lists();
    each_call_failing([&](const std::string& routine, int nth) {
        const int any = 0;
        int position = -1, elements = -1, types = -1, ier = 0;
        const int failed = j70xcue(&kModel, &part_, &any, &position, &elements, &types, &ier);
        call_made();
        if (failed) {
            // The three start at -1, so outputs left untouched would add up to -3 and not 0.
            EXPECT_EQ(position + elements + types, 0) << routine << " " << nth;
        }
        // Tested for greater than zero, as -1 would be an output that was not written and no
        // handle to end.
        for (int* s : {&elements, &types})
            if (*s > 0) gusend(s, &ier);
        EXPECT_EQ(host::live_lists(), lists) << routine << " " << nth;
    });
}

TEST_F(PartSubElements, TheMetaModelsWalkEndsAfterTheLastMember) {
    // In the meta model the host walks a set by rank: the walk ends with its members.
    const int set = mm::make_object(1003, 1);
    std::vector<int> members;
    // Three members of different types, so that the type list can be matched with its elements one
    // by one.
    for (int type : {5, 6, 7}) members.push_back(mm::make_object(type, 1, set, 1));
    const host::Name8 multimod("MULTIMOD");
    int ier = 0;
    ASSERT_EQ(gmuppl(multimod.data(), &ier, 8), 0);
    const int meta = mm::kMetaModel;
    // The codes do not work here as in the test above: 2 lists the members, 0 the members with
    // their types, and 1 the set itself.
    const struct {
        int code;
        std::vector<int> elements, types;
    } cases[] = {{2, members, {}}, {0, members, {5, 6, 7}}, {1, {set}, {}}};
    for (const auto& c : cases) {
        int position = -1, elements = -1, types = -1;
        ASSERT_EQ(j70xcue(&meta, &set, &c.code, &position, &elements, &types, &ier), 0) << c.code;
        // The position equals the number of elements found, so a walk that went past the last
        // member would show here as well as in the list.
        EXPECT_EQ(position, static_cast<int>(c.elements.size())) << c.code;
        EXPECT_EQ(read_words(elements), c.elements) << c.code;
        EXPECT_EQ(read_words(types), c.types) << c.code;
        for (int* s : {&elements, &types})
            if (*s) gusend(s, &ier);
    }
}

// An identifier fills its sixteen characters and is read back whole.
TEST_F(PartSubElements, AnIdentifierOfSixteenCharactersReadsBackWhole) {
    const int sub = app(300);
    int ier = 0;
    int& p = pile({{73, "SUB-A"}});
    const int k44 = 44, sixteen = 16;
    ASSERT_EQ(j70xwu(&kModel, &sub, &k44, &p, &ier), 0);
    ASSERT_EQ(gicide(&kModel, &sub, &sixteen, "SUB-NAME-16-CHAR", &ier, 16), 0);
    int kind = 0, status = 0;
    int& back = own();
    // Exactly sixteen characters with no room for a terminator, which is why the text is built
    // with its length below.
    char ident[16], name[16];
    ASSERT_EQ(j70xauf(&kModel, &sub, &kind, &back, ident, name, &status, &ier, 16, 16), 0) << ier;
    EXPECT_EQ(std::string(ident, 16), "SUB-NAME-16-CHAR");
    EXPECT_EQ(kind, 44);
}

TEST_F(PartSubElements, SubElementsThatCannotBeReadBackAreRefused) {
    const int sub = app(300), bare = app(300), group = app(500);
    int ier = 0;
    int& p = pile({{73, "SUB-A"}});
    const int k44 = 44, long_len = 20;
    ASSERT_EQ(j70xwu(&kModel, &sub, &k44, &p, &ier), 0);
    ASSERT_EQ(gicide(&kModel, &sub, &long_len, "SUB-NAME-TOO-LONG-20", &ier, 20), 0);
    // A placeholder with no link behind it.
    const int unlinked = app(300);
    // Writing the record alone makes no links; in a creation the line named by field 3 is linked
    // as well.
    int& placeholder = pile({{3, "ID_POINT"}});
    ASSERT_EQ(j70xwu(&kModel, &unlinked, &k44, &placeholder, &ier), 0);
    // 20003 means that the element is not a sub-element at all, 20004 that it is one whose
    // identifier or record cannot be used. Twenty characters are refused, while the test above
    // reads back sixteen.
    const struct {
        const char* what;
        int element, error;
    } cases[] = {{"not a sub-element", group, 20003}, {"a line", line_, 20003},
                 {"identifier too long", sub, 20004}, {"no record", bare, 20004},
                 {"a placeholder without its link", unlinked, 20004}};
    for (const auto& c : cases) {
        int kind = -1, pile_out = -1, status = -1;
        char ident[16], name[16];
        EXPECT_EQ(j70xauf(&kModel, &c.element, &kind, &pile_out, ident, name, &status, &ier, 16, 16), 1) << c.what;
        EXPECT_EQ(ier, c.error) << c.what;
        EXPECT_EQ(kind + pile_out + status, 0) << c.what;
        // ident is not set before the call, so the blanks must have been written by the call
        // although it failed.
        EXPECT_EQ(std::string(ident, 16), std::string(16, ' ')) << c.what;
        guerjo();
    }
}

TEST_F(PartSubElements, APickGivesAPickablePartWithItsMainElement) {
    int ier = 0;
    const int pickable = app(300), analysis = app(300), bare = app(300);
    int& p = pile({{73, "SUB-A"}});
    const int k44 = 44, k29 = 29;
    ASSERT_EQ(j70xwu(&kModel, &pickable, &k44, &p, &ier), 0);
    // The same pile under another record kind: kind 44 can be picked and kind 29 cannot, so the
    // kind alone decides.
    ASSERT_EQ(j70xwu(&kModel, &analysis, &k29, &p, &ier), 0);
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, o[3] = {0, 0, 0};
    const int one = 1;
    int plane = 0, view = 0, out = 0;
    ASSERT_EQ(gcdbpl(&kModel, o, x, y, &one, &plane, &view, &out, &ier), 0);
    // A pick that gives nothing is no failure: the call still returns 0 and the outputs are zero.
    // In the view column 0 stands for no particular view.
    const struct {
        const char* what;
        int pick, view, kind, element, main;
    } cases[] = {
        {"a pickable record", pickable, 0, 44, pickable, part_},
        {"in view 1", pickable, 1, 44, pickable, part_},
        {"an analysis record", analysis, 0, 0, 0, 0},
        {"no record", bare, 0, 0, 0, 0},
        {"the user ended", 0, 0, 0, 0, 0},
        {"no application element", line_, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        int kind = -1, element = -1, main = -1;
        ASSERT_EQ(j70xgt3(&kModel, &c.pick, &c.view, &kind, &element, &main, &ier), 0) << c.what;
        EXPECT_EQ(kind, c.kind) << c.what;
        EXPECT_EQ(element, c.element) << c.what;
        EXPECT_EQ(main, c.main) << c.what;
    }
    int element = -1;
    ASSERT_EQ(j70xgtu(&kModel, &pickable, &element, &ier), 0);
    EXPECT_EQ(element, pickable);
    // A pick the host refuses is no error; a view number that names no view is.
    host::journal::fail("GMASLN", 9100, 1);
    int kind = -1, main = -1;
    const int none = 0, nine = 9;
    // element still holds the sub-element from the call before, so the zero sum also shows that a
    // refused pick clears its outputs.
    EXPECT_EQ(j70xgt3(&kModel, &pickable, &none, &kind, &element, &main, &ier), 0);
    EXPECT_EQ(kind + element + main, 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(j70xgt3(&kModel, &pickable, &nine, &kind, &element, &main, &ier), 1);
    EXPECT_EQ(ier, 20003);
    guerjo();
}

}  // namespace
