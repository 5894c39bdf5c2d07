// The environment clause read into the part-list environments of the host's projects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/dmdict/dmdict.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "spaceops/spaceops.h"

namespace {

// Reads environment clauses such as ALL EXCEPT ENV2 against a made-up dictionary of two projects
// and checks which environments come back. The fixture fills the process-wide dictionary, a helper
// passes the clause on as blank-padded text and turns the returned stack into trimmed names, and
// the tests compare names, count and both result codes.
const host::Bound<decltype(csbrenv)> renv{"SPACEOPS", "CSBRENV"};

// Builds a dictionary entry of 8 + 1 + 18 = 27 characters: ENV1 becomes "ENV1", four blanks, a
// dot, and the table name filled up with blanks.
std::string e27(const std::string& env, const std::string& table) {
    std::string s = env;
    s.resize(8, ' ');
    s += "." + table;
    s.resize(27, ' ');
    return s;
}

class EnvironmentList : public ::testing::Test {
protected:
    // Two projects: ENV2 holds a part list in both; ENVX has none.
    void SetUp() override {
        host::dmdict::reset();
        host::journal::reset();
        host::dmdict::set_projects({"PROJA", "PROJB"});
        host::dmdict::set_environments("PROJA", {e27("ENV1", "PART_LIST"), e27("ENVX", "ZONE"),
                                                 e27("ENV2", "PART_LIST"), e27("ENV12345", "PART_LIST")});
        host::dmdict::set_environments("PROJB", {e27("ENV3", "PART_LIST"), e27("ENV2", "PART_LIST")});
    }
    // The journal is reset as well, so a failure armed by one test does not reach the next.
    void TearDown() override {
        host::dmdict::reset();
        host::journal::reset();
        guerjo();
    }
    struct Got {
        int r = -1, ier = -1, count = -1;
        std::vector<std::string> names;
    };
    Got read(const std::string& text) {
        Got g;
        std::string t = text;
        t.resize(128, ' ');
        const int len = 128;
        int stack = 0;
        g.ier = 0;
        g.r = renv(t.data(), &len, &stack, &g.count, &g.ier, t.size());
        int size = 0, n = 0, e = 0;
        // The number of elements is taken from the stack itself and kept apart from g.count, so a
        // test can hold the call's own count against it.
        gusinf(&stack, &size, &n, &e);
        for (int i = 1; i <= n; ++i) {
            char name[8];
            gusrea(&stack, &i, name, &e);
            std::string s(name, 8);
            s.erase(s.find_last_not_of(' ') + 1);
            g.names.push_back(s);
        }
        gusend(&stack, &e);
        return g;
    }
};

TEST_F(EnvironmentList, ClausesSelectPartListEnvironments) {
    struct Case {
        const char* clause;
        int ier;
        std::vector<std::string> names;
    };
    // Dictionary order, project by project. ENV2 appears twice because both projects have it, and
    // ENVX is missing because its only table is ZONE.
    const std::vector<std::string> all{"ENV1", "ENV2", "ENV12345", "ENV3", "ENV2"};
    // A name that matches nothing is passed over while another one matches, as in "ENV1, ENVX,
    // ENV3", but gives ier 1 when it stands alone. ier 1 does not imply an empty stack: "ALL ENVX"
    // and "ALL EXCEPT ENVX" still return all five. Excluding every environment is no error and
    // gives none.
    for (const Case& c : std::vector<Case>{
             {"", 0, {}},
             {"ALL", 0, all},
             {"  ALL   EXCEPT  ENV2 ,  ENV3  ", 0, {"ENV1", "ENV12345"}},
             {"ALL EXCEPT", 1, {}},
             {"ALL EXCEPTENV1", 1, {}},
             {"ENV1,,ENV2", 1, {}},
             {"ENV1, ENVX, ENV3", 0, {"ENV3", "ENV1"}},
             {"ENVX", 1, {}},
             {"ENV123456", 1, {}},
             {"ENV12345", 0, {"ENV12345"}},
             {"all", 1, {}},
             {"ALL ENVX", 1, all},
             {"ENV1,", 0, {"ENV1"}},
             {"ENV1 ENV2", 1, {}},
             {"ALL EXCEPT ENVX", 1, all},
             {"ALL EXCEPT ENV1,ENV2,ENV3,ENV12345", 0, {}},
         }) {
        SCOPED_TRACE(c.clause);
        const Got g = read(c.clause);
        // A clause that is refused still returns 0 and speaks through ier; a return of 1 is kept
        // for a failing query, as the next test shows.
        EXPECT_EQ(g.r, 0);
        EXPECT_EQ(g.ier, c.ier);
        EXPECT_EQ(g.names, c.names);
        EXPECT_EQ(g.count, int(c.names.size()));
    }
}

// A failing project query fails the call with its code and leaves no stack behind.
TEST_F(EnvironmentList, AFailingQueryFails) {
    const auto before = host::host_storage_counts();
    host::journal::fail("DMQPRL", 9);
    const Got g = read("ALL");
    EXPECT_EQ(g.r, 1);
    EXPECT_NE(g.ier, 0);
    EXPECT_EQ(host::host_storage_counts().lists, before.lists);
}

}  // namespace
