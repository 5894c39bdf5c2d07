// Identifiers of stored objects on a real database (SQLite, and PostgreSQL beside the private
// server of scripts/pg): the model two conditions select, row identifier texts, the session's last
// communication areas and the read variants of the panel queries.
#include <cstring>
#include <string>
#include <vector>

#include "host/decl/variables.h"
#include "host/dmdict/dmdict.h"
#include "host/dmhost/dmhost.h"
#include "host/dmtrace/dmtrace.h"
#include "host/globals/globals.h"
#include "host/panel/panel.h"
#include "pdhostif/pdhostif.h"
#include "pdhostif/tests/stored_objects_fixture.h"

namespace {

using namespace pdhostif_test;
const host::Bound<decltype(gdroid2)> roid2{"PDHOSTIF", "GDROID2"};
const host::Bound<decltype(gdugid)> ugid{"PDHOSTIF", "GDUGID"};
const host::Bound<decltype(gduqid)> uqid{"PDHOSTIF", "GDUQID"};
const host::Bound<decltype(gdrerr)> rerr{"PDHOSTIF", "GDRERR"};
const host::Bound<decltype(gdrnoq)> rnoq{"PDHOSTIF", "GDRNOQ"};
const host::Bound<decltype(gdrnao)> rnao{"PDHOSTIF", "GDRNAO"};
const host::Bound<decltype(gdrlao)> rlao{"PDHOSTIF", "GDRLAO"};
const host::Bound<decltype(gdrilo)> rilo{"PDHOSTIF", "GDRILO"};

class ObjectIdentifiers : public StoredObjects {
protected:
    struct Selected {
        int result, ier;
        std::string coid, compid;
    };
    Selected select(const std::string& part, const std::string& model) {
        Selected s{0, -1, std::string(8, '-'), std::string(8, '-')};
        const int pl = int(part.size()), ml = int(model.size());
        s.result = roid2(env8_.data(), part.data(), &pl, model.data(), &ml, s.coid.data(), s.compid.data(), &s.ier, 8,
                         part.size(), model.size(), 8, 8);
        return s;
    }

};

TEST_P(ObjectIdentifiers, TheModelTwoConditionsSelectIsNamedWithHowManyMatched) {
    struct Case {
        const char* part;
        const char* model;
        int ier;
        const char* coid;
        const char* compid;
    } cases[] = {
        {"S_PART_NUMBER = 'P2'", "", 0, "MODEL003", "COMP0003"},      // part condition only
        {"", "C_NAME = 'ALPHA'", 0, "MODEL001", "COMP0001"},          // model condition only
        {"S_PART_NUMBER = 'P1'", "C_NAME = 'BETA'", 0, "MODEL002", "COMP0002"},
        {"S_PART_NUMBER = 'P2'", "C_NAME = 'ALPHA'", 2, "--------", "--------"},
        {"", "C_NAME = 'BETA' AND C_VERSION = 3", 0, "MODEL003", "COMP0003"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.part) + " / " + c.model);
        const Selected s = select(c.part, c.model);
        EXPECT_EQ(s.result, 0);
        EXPECT_EQ(s.ier, c.ier);
        EXPECT_EQ(s.coid, c.coid);
        EXPECT_EQ(s.compid, c.compid);
    }
    // Two matches: the second row fetched is the one reported.
    const Selected two = select("", "C_NAME = 'BETA'");
    EXPECT_EQ(two.result, 0);
    EXPECT_EQ(two.ier, 1);
    EXPECT_TRUE(two.coid == "MODEL002" || two.coid == "MODEL003") << two.coid;
    EXPECT_EQ(two.compid.substr(4), two.coid.substr(5, 3).insert(0, "0"));

    // The declaration stays for the session.
    char value[12];
    const int cap = 12;
    int len = 0, err = 1;
    dclvre(pad("VLKQLMA", 27).data(), "VLKQLMA.EXPORTVLKMFG", value, &cap, &len, &err, 27, 20);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(std::string(value, std::size_t(len)), "EXPORTVLKMFG");
}

TEST_P(ObjectIdentifiers, ConditionsTheDatabaseRefusesFailWithItsErrorAndTheCursorCanBeDeclaredAgain) {
    // Both lengths 0 leave an empty condition after WHERE.
    const Selected none = select("", "");
    EXPECT_EQ(none.result, 1);
    EXPECT_NE(none.ier, 0);
    guerjo();
    // A model condition longer than its room is cut and the statement is refused; a later call
    // works, since the cursor was never declared.
    const Selected cut = select("", "C_NAME = 'ALPHA' OR C_NAME = '" + std::string(5000, 'x') + "'");
    EXPECT_EQ(cut.result, 1);
    guerjo();
    EXPECT_EQ(select("", "C_NAME = 'ALPHA'").ier, 0);
    // The environment is a name in the statement: anything else is refused before it is built.
    const int ml = 5;
    int ier = 0;
    std::string coid(8, ' '), compid(8, ' ');
    journal::record(true);
    EXPECT_EQ(roid2("X'; DROP", "", &ml, "C_VERSION = 1", &ml, coid.data(), compid.data(), &ier, 8, 0, 5, 8, 8), 1);
    EXPECT_EQ(ier, 16410);
    EXPECT_EQ(journal::count("DBEXEC"), 0);
}

TEST_P(ObjectIdentifiers, RowIdentifierTextsAreMadeAndTakenApart) {
    std::string text(42, 'x');
    int ier = -1;
    const std::string table = pad("VELKA_MODEL", 18);
    ASSERT_EQ(ugid("MODEL001", "COMP0001", env8_.data(), table.data(), text.data(), &ier, 8, 8, 8, 18, 42), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(text, "MODEL001COMP0001" + env8_ + table);
    std::string coid(8, 'x'), compid(8, 'x'), env(8, 'x'), tab(18, 'x');
    ASSERT_EQ(uqid(text.data(), coid.data(), compid.data(), env.data(), tab.data(), &ier, 42, 8, 8, 8, 18), 0);
    EXPECT_EQ(coid + compid + env + tab, text);

    // A refused name gives the name test's error; the text stays blank and the context's name is
    // not this routine's.
    host::gmacer().set_text(host::gm::kName, 8, "BEFORE");
    EXPECT_EQ(ugid("MODEL001", "COMP0001", "BAD'NAME", table.data(), text.data(), &ier, 8, 8, 8, 18, 42), 1);
    EXPECT_EQ(ier, 16410);
    EXPECT_EQ(text, std::string(42, ' '));
    EXPECT_EQ(host::gmacer().text(host::gm::kName, 8), "BEFORE  ");

    // An owner may be a pattern of environments: a name and a closing "*", nothing else.
    struct Case {
        const char* owner;
        int result;
    };
    for (const Case c : {Case{"VLK*    ", 0}, Case{"*       ", 1}, Case{"VL*K    ", 1}, Case{"VLK**   ", 1},
                         Case{"V'*     ", 1}}) {
        SCOPED_TRACE(c.owner);
        EXPECT_EQ(ugid("MODEL001", "COMP0001", c.owner, table.data(), text.data(), &ier, 8, 8, 8, 18, 42), c.result);
        EXPECT_EQ(text, c.result ? std::string(42, ' ') : "MODEL001COMP0001" + std::string(c.owner) + table);
        guerjo();
    }
}

TEST_P(ObjectIdentifiers, TheLastCommunicationAreasOfTheSessionAreCopied) {
    int kind = 0, size = 0, pos = 0, err = 0;
    ASSERT_EQ(envinq("DATMGT02", &kind, &size, &pos, &err, 8), 0);
    unsigned char* mem = host::ensor().bytes().data() + std::size_t(pos - 1) * 8;
    struct Case {
        const char* eyecatcher;
        int kind;
        bool second;
    } cases[] = {{"DBCB", 1, true}, {"DBCA", 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eyecatcher);
        std::memcpy(mem + 123, c.eyecatcher, 4);
        std::memset(mem + 127, 'F', 716);
        std::memcpy(mem + 1681, "DBCA", 4);
        std::memset(mem + 1685, 'S', 716);
        std::vector<unsigned char> first(720, 0), second(720, 0);
        int k = 0, ier = -1;
        ASSERT_EQ(rerr(&k, second.data(), first.data(), &ier), 0);
        EXPECT_EQ(k, c.kind);
        EXPECT_EQ(std::string(first.begin(), first.begin() + 4), "DBCA");
        EXPECT_EQ(first[719], 'F');
        EXPECT_EQ(second[719], c.second ? 'S' : 0);
    }
    // Without the memory environment.
    journal::fail("ENVINQ", 2);
    std::vector<unsigned char> a(720), b(720);
    int k = 0, ier = 0;
    EXPECT_EQ(rerr(&k, b.data(), a.data(), &ier), 1);
    EXPECT_EQ(ier, 16284);
}

TEST_P(ObjectIdentifiers, TheReadVariantsOfThePanelQueriesMakeTheEnvironmentCurrent) {
    const std::string query = "QUERY_OF_NINETEEN_C";
    panel::set_query(env_, "OWN1", 'B', query,
                     {{"VELKA_MODEL", {{"S_NAME", 1, 20}, {"K", 2, 4}}}, {"PART_LIST", {{"S_PART_NUMBER", 1, 20}}}});
    const std::string owner = pad("OWN1", 8);
    int count = -1, ier = -1;
    char flag = 'x';
    ASSERT_EQ(rnoq(env8_.data(), owner.data(), query.data(), &count, &flag, &ier, 8, 8, 19, 1), 0);
    EXPECT_EQ(count, 2);

    std::string names(18 * 4, 'x');
    int integers[4] = {};
    const int cap = 1;
    ASSERT_EQ(rnao(env8_.data(), owner.data(), query.data(), &cap, &count, &flag, names.data(), integers, &ier, 8, 8,
                   19, 1, 18),
              0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(names.substr(0, 18), pad("VELKA_MODEL", 18));
    EXPECT_EQ(integers[0], 2);
    EXPECT_EQ(names.substr(18, 1), "x");  // only the room given

    // More room than the query state's 256 entries.
    const int big = 300;
    std::vector<char> many(18 * 300, ' ');
    ASSERT_EQ(rlao(env8_.data(), owner.data(), query.data(), &big, pad("VELKA_MODEL", 18).data(), &count, &flag,
                   many.data(), &ier, 8, 8, 19, 18, 1, 18),
              0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(std::string(many.data() + 18, 18), pad("K", 18));

    // An environment the owner check refuses.
    EXPECT_EQ(rnoq("NOSUCH  ", owner.data(), query.data(), &count, &flag, &ier, 8, 8, 19, 1), 1);
    EXPECT_NE(ier, 0);
    guerjo();

    struct Case {
        const char* visibility;
        const char* owner;
        int ier;
    } cases[] = {{"P", "C_QLMA", 0}, {"P", "OWN1", 16552}, {"X", "C_QLMA", 16552}, {"A", "OWN1", 0}};
    const std::string attrs = pad("S_NAME", 18);
    const int one = 1, integer = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.visibility) + " " + c.owner);
        guerjo();
        EXPECT_EQ(rilo(env8_.data(), pad(c.owner, 8).data(), c.visibility, &integer, query.data(),
                       pad("STORED", 18).data(), &one, attrs.data(), &ier, 8, 8, 1, 19, 18, 18),
                  c.ier ? 1 : 0);
        EXPECT_EQ(ier, c.ier);
        if (c.ier) {
            EXPECT_EQ(parameter(17), pad("VISIBILITY", 17));
        }
        EXPECT_EQ(panel::query_objects(env_, c.owner, c.visibility[0], query).size(), c.ier ? 0u : 1u);
    }
    // Several attributes stored by the read variant: its three items are not arrays of the count.
    const int three = 3;
    const std::string three_attrs = pad("S_NAME", 18) + pad("K", 18) + pad("C_NICKNAME", 18);
    ASSERT_EQ(rilo(env8_.data(), owner.data(), "A", &integer, query.data(), pad("THREE", 18).data(), &three,
                   three_attrs.data(), &ier, 8, 8, 1, 19, 18, 18),
              0);
    const auto stored = panel::query_objects(env_, "OWN1", 'A', query);
    ASSERT_EQ(stored.size(), 2u);
    ASSERT_EQ(stored[1].attributes.size(), 3u);
    EXPECT_EQ(stored[1].attributes[2].name, "C_NICKNAME");

    // A failing panel query is the routine's failure.
    journal::fail("DQQNOQ", 9402);
    EXPECT_EQ(rnoq(env8_.data(), owner.data(), query.data(), &count, &flag, &ier, 8, 8, 19, 1), 1);
    EXPECT_EQ(ier, 9402);
}

INSTANTIATE_TEST_SUITE_P(Backends, ObjectIdentifiers,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
