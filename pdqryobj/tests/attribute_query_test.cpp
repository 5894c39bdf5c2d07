// The attribute query of one object on SQLite and PostgreSQL: the values the list code selects,
// raw or as text; an object without a row; two rows of one object and the repeated call that
// pops what the first left; the master table selected by $COID alone; the context emptied after
// each answer; and every failing host call, leaving no work table behind.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "host/dmdict/dmdict.h"
#include "host/endian.h"
#include "host/globals/globals.h"
#include "host/lists/lists.h"
#include "pdqryobj/tests/host_session.h"

namespace {

using pdqtest::pad;

using Qatt = int(const int*, const char*, const char*, const char*, const char*, const int*, char*, char*, void*,
                 int*, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t);
const host::Bound<Qatt> dmqatt{"PDQRYOBJ", "DMQATT"};
using Satt = int(const int*, const char*, const char*, const int*, char*, int*, int*, int*, void*, int*,
                 std::size_t, std::size_t, std::size_t);
const host::Bound<Satt> dmsat2{"PDQRYOBJ", "DMSAT2"};

constexpr int kContextEnv = 6;
const std::string kOne("OBJ00001"), kTwice("OBJ00002"), kNone("OBJ00009"), kCompid("C0000001");

std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}
std::string trim(std::string s) {
    s = rtrim(s);
    return s.substr(std::min(s.find_first_not_of(' '), s.size()));
}
// A VARCHAR as fetched: its length, then its text.
std::string varchar(const std::string& raw) { return raw.substr(2, host::load_be16(raw.data())); }

struct Answer {
    int result = -1, ier = -1;
    std::vector<std::string> names, values;  // values of 512 characters
};

class AttributeQuery : public pdqtest::HostSession {
protected:
    void SetUp() override {
        open("CREATE TABLE &ENV.ITEMS ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, S_NAME VARCHAR(20), "
             "C_NICKNAME CHAR(10), U_NOTE CHAR(8), N_SIZE INTEGER);\n");
        if (::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure()) return;
        for (const char* row : {"'OBJ00001', 'C0000001', 'O''Brien', 'nick1', NULL, 7",
                                "'OBJ00002', 'C0000001', 'first', 'nick2', 'a', 1",
                                "'OBJ00002', 'C0000001', 'second', 'nick2', 'b', 2"})
            ASSERT_EQ(exec("INSERT INTO " + env_ + ".ITEMS VALUES (" + row + ")"), 0) << row;
        ASSERT_EQ(exec("COMMIT WORK"), 0);
    }

    // values holds what the caller's buffer held before: a marker in every value.
    Answer query(int code, const std::string& coid, int format, int expected = 4, const std::string& table = "ITEMS") {
        std::string names(256 * 18, ' '), values(std::size_t(expected) * 512, '#');
        Answer a;
        a.result = dmqatt(&code, env8_.data(), pad(table, 18).data(), coid.data(), kCompid.data(), &format,
                          names.data(), values.data(), pair_, &a.ier, 8, 18, 8, 8, 18, 512);
        EXPECT_EQ(a.result != 0, a.ier != 0);
        for (int i = 0; i < expected; ++i) {
            a.names.push_back(rtrim(names.substr(std::size_t(i) * 18, 18)));
            a.values.push_back(values.substr(std::size_t(i) * 512, 512));
        }
        return a;
    }
    static std::vector<std::string> texts(const Answer& a) {
        std::vector<std::string> out;
        for (const std::string& v : a.values) out.push_back(trim(v));
        return out;
    }
    static bool context_empty() {
        for (const char* n : {"ROUTINE", "OWNER_DMQATT", "COID_DMQATT", "PILE512", "PILE1", "NBR_OCCURENCE"})
            if (!host::dm::stack(kContextEnv, n).empty()) return false;
        return true;
    }
};

TEST_P(AttributeQuery, ValuesOfTheListedAttributes) {
    struct Case {
        int code;
        std::vector<std::string> names, values;
    };
    for (const Case& c : {Case{0, {"S_NAME", "C_NICKNAME"}, {"O'Brien", "nick1"}},
                          Case{1, {"S_NAME", "U_NOTE"}, {"O'Brien", ""}},
                          Case{9, {"$COID", "$COMPID", "S_NAME", "C_NICKNAME", "U_NOTE", "N_SIZE"},
                               {"OBJ00001", "C0000001", "O'Brien", "nick1", "", "7"}}}) {
        SCOPED_TRACE(c.code);
        const Answer a = query(c.code, kOne, 1, int(c.names.size()));
        ASSERT_EQ(a.result, 0) << a.ier;
        EXPECT_EQ(a.names, c.names);
        std::vector<std::string> got = texts(a);
        // A null value's text is the display's own: it is only not the stored text.
        for (std::size_t i = 0; i < c.names.size(); ++i)
            if (c.names[i] == "U_NOTE") {
                EXPECT_EQ(got[i].find('#'), std::string::npos);
                got[i].clear();
            }
        EXPECT_EQ(got, c.values);
        EXPECT_TRUE(context_empty());
    }
    // Without the format switch the values come back as fetched.
    const Answer raw = query(9, kOne, 0, 6);
    ASSERT_EQ(raw.result, 0) << raw.ier;
    EXPECT_EQ(raw.values[0].substr(0, 8), kOne);
    EXPECT_EQ(raw.values[2].substr(0, 9), std::string("\0\x07O'Brien", 9));
    EXPECT_EQ(host::load_be32(raw.values[5].data()), 7u);
    EXPECT_TRUE(context_empty());
}

TEST_P(AttributeQuery, AnObjectWithoutARowIsNotFound) {
    const Answer a = query(0, kNone, 1, 2);
    EXPECT_EQ(a.result, 1);
    EXPECT_EQ(a.ier, 16278);
    EXPECT_EQ(a.values[0], std::string(512, '#'));
}

TEST_P(AttributeQuery, TwoRowsFailAndTheRepeatedCallPopsTheOther) {
    const Answer first = query(0, kTwice, 1, 2);
    EXPECT_EQ(first.result, 1);
    EXPECT_EQ(first.ier, 16423);
    // The values popped are the raw ones of one row; the second call selects nothing: a change to
    // the rows meanwhile is not seen.
    ASSERT_EQ(exec("UPDATE " + env_ + ".ITEMS SET S_NAME = 'changed'"), 0);
    ASSERT_EQ(exec("COMMIT WORK"), 0);
    const Answer again = query(0, kTwice, 1, 2);
    ASSERT_EQ(again.result, 0) << again.ier;
    const std::vector<std::string> seen = {varchar(first.values[0]), rtrim(again.values[0])};
    EXPECT_TRUE((seen == std::vector<std::string>{"first", "second"}) ||
                (seen == std::vector<std::string>{"second", "first"}))
        << seen[0] << " " << seen[1];
    EXPECT_TRUE(context_empty());
    // Once answered, the object is selected anew.
    const Answer fresh = query(0, kOne, 1, 2);
    ASSERT_EQ(fresh.result, 0) << fresh.ier;
    EXPECT_EQ(rtrim(fresh.values[0]), "changed");
}

// What a failed call left answers only the list it was selected for: another list of as many
// attributes selects anew.
TEST_P(AttributeQuery, ARepeatedCallForAnotherListSelectsAnew) {
    const Answer first = query(0, kTwice, 1, 2);
    ASSERT_EQ(first.result, 1);
    EXPECT_EQ(first.ier, 16423);
    const Answer other = query(1, kTwice, 1, 2);
    ASSERT_EQ(other.names, (std::vector<std::string>{"S_NAME", "U_NOTE"}));
    if (other.result == 0) {
        const std::string note = rtrim(other.values[1]);
        EXPECT_TRUE(note == "a" || note == "b") << note;
    } else {
        EXPECT_EQ(other.ier, 16423);
    }
}

TEST_P(AttributeQuery, TheMasterTableIsSelectedByItsCoidAlone) {
    ASSERT_EQ(exec("INSERT INTO " + env_ + ".ITEMS VALUES ('OBJ00001', 'C0000002', 'other', 'n', NULL, 8)"), 0);
    ASSERT_EQ(exec("COMMIT WORK"), 0);
    EXPECT_EQ(query(0, kOne, 1, 2).result, 0);
    host::dm::reset();
    host::dmdict::set_master_table(env_, "ITEMS");
    const Answer a = query(0, kOne, 1, 2);
    EXPECT_EQ(a.result, 1);
    EXPECT_EQ(a.ier, 16423);
}

TEST_P(AttributeQuery, TheListOfATable) {
    const std::string e = env8_, t = pad("ITEMS", 18);
    const int code = 3, room = 1;
    std::string names(18 * room, ' ');
    std::vector<int> types(room), lengths(room);
    int count = -1, ier = -1;
    // Past the room the columns are counted, not stored.
    ASSERT_EQ(dmsat2(&code, e.data(), t.data(), &room, names.data(), types.data(), lengths.data(), &count, pair_,
                     &ier, 8, 18, 18),
              0)
        << ier;
    EXPECT_EQ(count, 2);
    EXPECT_EQ(rtrim(names), "S_NAME");
    EXPECT_EQ(types[0], 449);
    EXPECT_EQ(lengths[0], 20);
    // Names that are no table describe nothing, and change no statement.
    for (const char* name : {"NOSUCH", "ITEMS;--", "ITEMS,CONAME", "ITEMS'"}) {
        SCOPED_TRACE(name);
        const std::string missing = pad(name, 18);
        EXPECT_EQ(dmsat2(&code, e.data(), missing.data(), &room, names.data(), types.data(), lengths.data(), &count,
                         pair_, &ier, 8, 18, 18),
                  1);
        EXPECT_NE(ier, 0);
    }
    EXPECT_EQ(rows("ITEMS", {"S_NAME"}, 20).size(), 3u);
}

TEST_P(AttributeQuery, EachFailingCallEndsTheQueryAndFreesItsTables) {
    host::journal::record(true);
    ASSERT_EQ(query(0, kOne, 1, 2).result, 0);
    std::map<std::string, int> calls;
    for (const host::journal::Call& c : host::journal::calls()) ++calls[c.routine];
    host::journal::reset();
    for (const char* routine : {"CRKTST", "DMOWTB", "DMBQMS", "CRKSRC", "DMRXTA", "DMWXTA", "ALTES", "DBC2VU"}) {
        ASSERT_GT(calls[routine], 0) << routine;
        int failures = 0;
        for (int nth = 1; nth <= calls[routine]; ++nth) {
            SCOPED_TRACE(std::string(routine) + " " + std::to_string(nth));
            const std::size_t tables = host::host_storage_counts().tables;
            host::journal::fail(routine, 777, nth);
            const Answer a = query(0, kOne, 1, 2);
            host::journal::reset();
            if (a.result != 0) ++failures;
            EXPECT_EQ(host::host_storage_counts().tables, tables);
            // Whatever the failure left in the context belongs to this object. Only a context that
            // could not be emptied after its row was popped holds nothing more: that call fails
            // and empties it.
            Answer again = query(0, kOne, 1, 2);
            if (again.result != 0 && std::string(routine) == "DMWXTA" && nth == calls[routine]) {
                EXPECT_EQ(again.ier, 16423);
                again = query(0, kOne, 1, 2);
            }
            ASSERT_EQ(again.result, 0) << again.ier;
            EXPECT_EQ(rtrim(again.values[0]), "O'Brien");
            EXPECT_TRUE(context_empty());
        }
        EXPECT_GT(failures, 0) << routine;
    }
}

// A value that cannot be turned into text names its type, and only that.
TEST_P(AttributeQuery, AValueThatCannotBeFormattedNamesItsType) {
    // The first query of the session does more: the calls are counted on the second.
    ASSERT_EQ(query(0, kOne, 1, 2).result, 0);
    host::journal::record(true);
    ASSERT_EQ(query(0, kOne, 1, 2).result, 0);
    // The first copy after the context is emptied is the formatting of the first value.
    int copies = 0, before_format = 0;
    for (const host::journal::Call& c : host::journal::calls()) {
        if (c.routine == "CRKCOP") ++copies;
        if (c.routine == "DMWXTA") before_format = copies;
    }
    host::journal::reset();
    host::journal::fail("CRKCOP", 777, before_format + 1);
    const Answer a = query(0, kOne, 1, 2);
    host::journal::reset();
    EXPECT_EQ(a.result, 1);
    EXPECT_EQ(a.ier, 16425);
    EXPECT_EQ(host::gmacer().int_at(host::gm::kIntCount), 1);
    EXPECT_EQ(host::gmacer().int_at(host::gm::kInts) & ~1, 448);
    EXPECT_EQ(host::gmacer().int_at(host::gm::kTextCount), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, AttributeQuery, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
