// The projects, environments and databases of the dictionary: counted into a work area and
// copied out of it, with the room of the static lists passed, the environment cache, the list
// routines without their count, and failing host services.
#include <string>
#include <vector>

#include "host/dmdict/dmdict.h"
#include "host/lists/lists.h"
#include "pdhostif/tests/session_test_support.h"

namespace {

namespace journal = host::journal;
namespace dict = host::dmdict;

const host::Bound<int(int*, int*)> gdqnpr{"PDHOSTIF", "GDQNPR"};
const host::Bound<int(const int*, char*, int*, std::size_t)> gdqlpr{"PDHOSTIF", "GDQLPR"};
const host::Bound<int(const char*, int*, int*, std::size_t)> gdqnev{"PDHOSTIF", "GDQNEV"};
const host::Bound<int(const int*, char*, int*, std::size_t)> gdqlev{"PDHOSTIF", "GDQLEV"};
const host::Bound<int(int*, int*, int*)> gdqldb{"PDHOSTIF", "GDQLDB"};

// Pads with blanks, but also cuts a string longer than n.
std::string padDictionaryLists(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}
// n names of exactly width characters.
std::vector<std::string> names(const std::string& lead, int n, std::size_t width) {
    std::vector<std::string> v;
    for (int i = 1; i <= n; ++i) {
        std::string s = lead + std::to_string(i);
        // The lead and number must fit in width, since the subtraction is unsigned and would wrap.
        // The first of names("E", 2, 27) is E1 followed by 25 X's.
        v.push_back(s + std::string(width - s.size(), 'X'));
    }
    return v;
}
std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += x;
    return s;
}
// Message text i of the host's error area, cut to 6 characters, the length of the routine names it
// is compared with.
std::string text(int i) { return std::string(host::gmacer().text(host::gm::kTexts + std::size_t(i) * host::gm::kTextLen, 6)); }

class DictionaryLists : public ::testing::Test {
protected:
    // GDQCPR and GDQCEV are dropped before and after each test; a list routine could otherwise
    // find an area counted by an earlier test and succeed where a refusal is expected.
    void SetUp() override {
        journal::reset();
        guerjo();
        dict::reset();
        drop("GDQCPR");
        drop("GDQCEV");
    }
    void TearDown() override {
        drop("GDQCPR");
        drop("GDQCEV");
        dict::reset();
        journal::reset();
        guerjo();
    }
    static void drop(const char* area) {
        const host::Name8 n(area);
        // The result is ignored, since the area may well not exist.
        int e = 0;
        giadel(n.data(), &e, n.size());
    }
    // The environments of a project, through the count and the list.
    static std::string environments(const std::string& project, int* count, int* ier) {
        const std::string p = padDictionaryLists(project, 80);
        if (gdqnev(p.data(), count, ier, 80)) return "";
        // The room is filled with # so that bytes the list leaves unwritten show up in the
        // comparison. A failure gives an empty string, as would a project without environments, so
        // failing cases check ier too.
        std::string out(std::size_t(*count) * 27, '#');
        if (gdqlev(count, out.data(), ier, 27)) return "";
        return out;
    }
};

TEST_F(DictionaryLists, ProjectsPastTheStaticRoomGoThroughADynamicTable) {
    // 20 names are the most that fit the static room and 21 the first to need the table; 0 checks
    // that an empty list still succeeds.
    for (int n : {0, 1, 20, 21, 45}) {
        SCOPED_TRACE(n);
        const auto projects = names("PROJECT_", n, 80);
        dict::set_projects(projects);
        journal::reset();
        journal::record(true);
        int count = -1, ier = -1;
        ASSERT_EQ(gdqnpr(&count, &ier), 0);
        EXPECT_EQ(count, n);
        EXPECT_EQ(journal::count("ALTES"), n > 20 ? 1 : 0);
        // Past 20 names the dictionary is asked twice: once into the static room and once more
        // into the allocated table.
        EXPECT_EQ(journal::count("DMQPRL"), n > 20 ? 2 : 1);
        std::string out(std::size_t(n) * 80, '#');
        ASSERT_EQ(gdqlpr(&count, out.data(), &ier, 80), 0);
        EXPECT_EQ(out, joined(projects));
    }
}

TEST_F(DictionaryLists, AListWithoutItsCountIsRefused) {
    int count = 2, ier = -1;
    std::string out(160, ' ');
    // The second round repeats the refusals after areas have been written and used up, not just on
    // a clean start.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(gdqlpr(&count, out.data(), &ier, 80), 1);
        EXPECT_EQ(ier, 16800);
        // The message names the count routine that should have come first, then the list routine
        // that was refused.
        EXPECT_EQ(text(0), "GDQNPR");
        EXPECT_EQ(text(1), "GDQLPR");
        guerjo();
        EXPECT_EQ(gdqlev(&count, out.data(), &ier, 27), 1);
        EXPECT_EQ(ier, 16800);
        EXPECT_EQ(text(0), "GDQNEV");
        EXPECT_EQ(text(1), "GDQLEV");
        guerjo();
        // A count and one list: the second list finds the area gone.
        dict::set_projects(names("P", 2, 80));
        ASSERT_EQ(gdqnpr(&count, &ier), 0);
        ASSERT_EQ(gdqlpr(&count, out.data(), &ier, 80), 0);
        dict::set_environments("ONE", names("E", 2, 27));
        ASSERT_EQ(environments("ONE", &count, &ier), joined(names("E", 2, 27)));
    }
    // A count of 0 asks for nothing and leaves the area.
    dict::set_projects(names("P", 1, 80));
    ASSERT_EQ(gdqnpr(&count, &ier), 0);
    const int zero = 0;
    EXPECT_EQ(gdqlpr(&zero, out.data(), &ier, 80), 0);
    EXPECT_EQ(gdqlpr(&count, out.data(), &ier, 80), 0);
}

TEST_F(DictionaryLists, TheEnvironmentsOfTheLastProjectAreCached) {
    const auto many = names("ENV_", 41, 27), few = names("E", 3, 27);
    dict::set_environments("BIG", many);
    dict::set_environments("SMALL", few);
    journal::record(true);
    int count = -1, ier = -1;
    EXPECT_EQ(environments("BIG", &count, &ier), joined(many));
    EXPECT_EQ(count, 41);
    // 41 names pass the static room, so one uncached request takes two calls.
    EXPECT_EQ(journal::count("DMQPEV"), 2);
    // The same project again: from the cache, the area written anew all the same.
    EXPECT_EQ(environments("BIG", &count, &ier), joined(many));
    EXPECT_EQ(journal::count("DMQPEV"), 2);
    EXPECT_EQ(environments("SMALL", &count, &ier), joined(few));
    EXPECT_EQ(environments("BIG", &count, &ier), joined(many));
    // Two calls for BIG, none for its repeat, one for SMALL and two for BIG again make 5: only the
    // last project is kept.
    EXPECT_EQ(journal::count("DMQPEV"), 5);

    // A failing dictionary leaves nothing cached: the project is asked again.
    journal::fail("DMQPEV", 9401);
    EXPECT_EQ(environments("SMALL", &count, &ier), "");
    EXPECT_EQ(ier, 9401);
    guerjo();
    journal::fail("DMQPEV", 9402, 2);  // the second call, into the overflow table
    // BIG was the cached project before SMALL failed. That it now reaches the dictionary and gets
    // 9402 shows that the failure emptied the cache.
    EXPECT_EQ(environments("BIG", &count, &ier), "");
    EXPECT_EQ(ier, 9402);
    guerjo();
    const int before = journal::count("DMQPEV");
    EXPECT_EQ(environments("BIG", &count, &ier), joined(many));
    // Two more calls mean a complete new request, so the half-finished one before it left nothing
    // usable.
    EXPECT_EQ(journal::count("DMQPEV"), before + 2);
}

TEST_F(DictionaryLists, ACountPastWhatTheAreaHoldsCopiesNothing) {
    dict::set_projects(names("P", 2, 80));
    dict::set_environments("TWO", names("E", 2, 27));
    int count = 0, ier = -1;
    ASSERT_EQ(gdqnpr(&count, &ier), 0);
    const std::string p = padDictionaryLists("TWO", 80);
    ASSERT_EQ(gdqnev(p.data(), &count, &ier, 80), 0);
    // Counts whose bytes pass the range of a length word, one of them wrapping to the two names.
    for (const auto& [list, width] : {std::pair{gdqlpr, 80}, {gdqlev, 27}}) {
        // For width 80 the first count is 53687093: its 4294967440 bytes wrap to 144 in 32 bits,
        // below the 160 held. For width 27 it is 159072864, which wraps to 32 of 54. A check on
        // the wrapped length would let both through.
        for (const int huge : {int((4294967296LL + 2 * width) / width), 2147483647}) {
            SCOPED_TRACE(huge);
            std::string out(160, '#');
            EXPECT_EQ(list(&huge, out.data(), &ier, std::size_t(width)), 1);
            EXPECT_NE(ier, 0);
            // An unchanged buffer shows that the refusal came before any copying.
            EXPECT_EQ(out, std::string(160, '#'));
            guerjo();
        }
        // The area is still there for a count it holds.
        const int two = 2;
        std::string out(std::size_t(2 * width), '#');
        // Each list ran with two oversized counts before this, so success here shows that a
        // refusal does not use up the area.
        EXPECT_EQ(list(&two, out.data(), &ier, std::size_t(width)), 0);
    }
}

TEST_F(DictionaryLists, AtMostTenDatabasesAreStacked) {
    // No databases, exactly the limit, and two past it; the last case must give 10 elements, not
    // 12.
    for (int n : {0, 10, 12}) {
        SCOPED_TRACE(n);
        std::vector<std::pair<std::string, std::string>> dbs;
        for (int i = 1; i <= n; ++i) dbs.push_back({"DATABASE_" + std::to_string(i), "SITE" + std::to_string(i)});
        dict::set_databases(dbs);
        int stack = -1, elements = -1, ier = -1;
        ASSERT_EQ(gdqldb(&stack, &elements, &ier), 0);
        EXPECT_EQ(elements, std::min(n, 10));
        // Stack elements are numbered from 1, hence the index of i - 1 into dbs.
        for (int i = 1; i <= elements; ++i) {
            // An element is 26 characters without a terminator: 18 for the database name and 8 for
            // the site.
            char e[26];
            ASSERT_EQ(gusrea(&stack, &i, e, &ier), 0);
            EXPECT_EQ(std::string(e, 26),
                      padDictionaryLists(dbs[std::size_t(i) - 1].first, 18) +
                          padDictionaryLists(dbs[std::size_t(i) - 1].second, 8));
        }
        gusend(&stack, &ier);
    }
}

TEST_F(DictionaryLists, FailingHostServicesGiveTheirErrors) {
    // 25 projects are more than the static room holds; without that, the case failing the second
    // DMQPRL call would have no second call to fail.
    dict::set_projects(names("P", 25, 80));
    dict::set_databases({{"DB", "X"}});
    struct Case {
        const char* routine;
        // Which call of the routine is to fail, counting from 1.
        int nth;
        int (*call)(int*);
    } cases[] = {
        {"DMQPRL", 1, [](int* ier) { int c = 0; return gdqnpr(&c, ier); }},
        {"DMQPRL", 2, [](int* ier) { int c = 0; return gdqnpr(&c, ier); }},
        {"GIAWRI", 1, [](int* ier) { int c = 0; return gdqnpr(&c, ier); }},
        {"GIAREA", 1, [](int* ier) {
             // GIAREA is expected to fail in the list routine, so the count must succeed first to
             // write the area that the list reads.
             int c = 0;
             if (gdqnpr(&c, ier)) return 1;
             std::string out(std::size_t(c) * 80, ' ');
             return gdqlpr(&c, out.data(), ier, 80);
         }},
        {"DMQLDB", 1, [](int* ier) { int s = 0, e = 0; return gdqldb(&s, &e, ier); }},
        {"GUSINI", 1, [](int* ier) { int s = 0, e = 0; return gdqldb(&s, &e, ier); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.routine) + " " + std::to_string(c.nth));
        journal::fail(c.routine, 9403, c.nth);
        int ier = -1;
        EXPECT_EQ(c.call(&ier), 1);
        EXPECT_EQ(ier, 9403);
        // Removes the planted failure so that it cannot reach the next case.
        journal::reset();
        guerjo();
    }
    // No storage for the projects' table.
    journal::fail("ALTES", 1);
    int count = 0, ier = -1;
    EXPECT_EQ(gdqnpr(&count, &ier), 1);
    // Unlike the services in the table above, whose 9403 comes through unchanged, a failed ALTES
    // is reported under gdqnpr's own code and the planted 1 is not passed on.
    EXPECT_EQ(ier, 16109);
}

}  // namespace
