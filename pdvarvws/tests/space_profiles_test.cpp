// Space-request profiles on a real database (SQLite, and PostgreSQL beside the private server of
// scripts/pg): compiled into a table stack and a column stack, read back entry by entry, as a
// select list and as a column list; damaged and failing profiles leave no stack behind and the
// dictionary's environment as the caller can restore it.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "host/dmdict/dmdict.h"
#include "host/dmtrace/dmtrace.h"
#include "host/lists/lists.h"
#include "host/lists/storage.h"
#include "pdvarvws/tests/pool_session.h"

namespace {

using pdvtest::fixed;

class SpaceProfiles : public pdvtest::PoolSession {
protected:
    using Prof = int(const char*, const char*, int*, int*, int*, std::size_t, std::size_t);
    using Prot = int(const int*, const int*, char*, char*, int*, int*, int*, std::size_t, std::size_t);
    using Proc = int(const int*, const int*, const int*, char*, char*, int*, int*, int*, int*, int*, std::size_t,
                     std::size_t);
    using Prln = int(const int*, const int*, int*, int*);
    using Prom = int(const int*, const int*, char*, int*, int*, std::size_t);
    using Pror = int(const int*, const int*, const char*, char*, int*, int*, std::size_t, std::size_t);
    static inline const host::Bound<Prof> csbprof{"PDVARVWS", "CSBPROF"};
    static inline const host::Bound<Prot> csbprot{"PDVARVWS", "CSBPROT"};
    static inline const host::Bound<Proc> csbproc{"PDVARVWS", "CSBPROC"};
    static inline const host::Bound<Prln> csbprln{"PDVARVWS", "CSBPRLN"};
    static inline const host::Bound<Prom> csbprom{"PDVARVWS", "CSBPROM"};
    static inline const host::Bound<Pror> csbpror{"PDVARVWS", "CSBPROR"};

    void SetUp() override {
        host::journal::reset();
        host::dmdict::reset();
        QDB_CONNECT(
            "CREATE TABLE &ENV.PARTS (TITLE VARCHAR(10), QTY INTEGER, $COID CHAR(8), C_X CHAR(4), "
            "C_NICKNAME CHAR(6));\nCREATE TABLE &ENV.BINS (CODE CHAR(3));\n"
            "CREATE TABLE &ENV.TABLE_NAME_OF_18_C (COLUMN_NAME_OF_18C INTEGER);\n"
            "CREATE TABLE &ENV.PRICED (TITLE VARCHAR(10), QTY INTEGER, PRICE DECIMAL(10,2));\n");
        make_pool("%%VELKA");
        home = env_ + ".";
        const int zero = 0;
        int ier = 0;
        const std::string q = fixed(home, 27);
        ASSERT_EQ(dmccev(&zero, q.data(), &ier, 27), 0);
        clear_global();
    }
    void TearDown() override {
        release();
        host::dmdict::reset();
        PoolSession::TearDown();
    }
    void release() {
        int e = 0;
        if (tables) gusend(&tables, &e);
        if (columns) gusend(&columns, &e);
        tables = columns = 0;
    }
    int compile(const std::string& profile, int* ier, const std::string& env = "") {
        release();
        const std::string e = fixed(env.empty() ? env_ : env, 8), p = fixed(profile, 30);
        *ier = -1;
        return csbprof(e.data(), p.data(), &tables, &columns, ier, 8, 30);
    }
    struct Table {
        std::string reference, synonym;
        int count, first;
    };
    Table table(int i) {
        char r[27], s[27];
        Table t{};
        int ier = 0;
        EXPECT_EQ(csbprot(&tables, &i, r, s, &t.count, &t.first, &ier, 27, 27), 0);
        t.reference = host::rtrim({r, 27});
        t.synonym = host::rtrim({s, 27});
        return t;
    }
    // The names of the columns of a table, in order.
    std::vector<std::string> names(const Table& t) {
        std::vector<std::string> out;
        for (int j = 1; j <= t.count; ++j) {
            char n[18], h[18];
            int len = 0, width = 0, type = 0, internal = 0, ier = 0;
            EXPECT_EQ(csbproc(&columns, &t.first, &j, n, h, &len, &width, &type, &internal, &ier, 18, 18), 0);
            out.emplace_back(host::rtrim({n, 18}));
        }
        return out;
    }
    std::string home;
    int tables = 0, columns = 0;
};

TEST_P(SpaceProfiles, CompiledWithItsColumnsAndReadBack) {
    struct Case {
        const char* profile;
        std::vector<std::string> kept;
    };
    const std::vector<Case> cases = {
        {"PARTS_VIEW", {"TITLE", "QTY", "$COID", "C_X", "C_NICKNAME"}},
        // Insert and update profiles leave out the system's own columns, but for two.
        {"$INSERT_PARTS", {"TITLE", "QTY", "C_NICKNAME"}},
        {"$UPDATE_PARTS", {"TITLE", "QTY", "C_NICKNAME"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.profile);
        ASSERT_EQ(write(2, k.profile, "SELECT TITLE, QTY, $COID, C_X, C_NICKNAME FROM PARTS"), 0);
        int ier = 0;
        ASSERT_EQ(compile(k.profile, &ier), 0) << ier;
        EXPECT_EQ(host::dmdict::current(), home);
        const Table t = table(1);
        EXPECT_EQ(t.reference, env_ + ".PARTS");
        EXPECT_EQ(t.synonym, "PARTS");
        EXPECT_EQ(t.first, 1);
        EXPECT_EQ(names(t), k.kept);
        // The select view of the table was defined on the way.
        EXPECT_EQ(read(2, "$VIEWS_PARTS"), env_ + ".PARTS");
    }
}

TEST_P(SpaceProfiles, ColumnsCarryLengthWidthTypeAndRowLength) {
    ASSERT_EQ(write(2, "P", "SELECT TITLE, QTY FROM PARTS"), 0);
    ASSERT_EQ(write(2, "$SYNONYM_PARTS", "THE PARTS"), 0);
    int ier = 0;
    ASSERT_EQ(compile("P", &ier), 0) << ier;
    const Table t = table(1);
    EXPECT_EQ(t.synonym, "THE PARTS");  // only the trailing blanks go
    std::vector<int> lengths;
    for (int j = 1; j <= t.count; ++j) {
        char n[18], h[18];
        int len = 0, width = 0, type = 0, internal = 0;
        ASSERT_EQ(csbproc(&columns, &t.first, &j, n, h, &len, &width, &type, &internal, &ier, 18, 18), 0);
        // No display format: the column's name heads it and the width is the length.
        EXPECT_EQ(std::string(h, 18), std::string(n, 18));
        EXPECT_EQ(width, len);
        EXPECT_NE(internal, 0);
        EXPECT_EQ(type & ~1, j == 1 ? 448 : 496);
        lengths.push_back(len);
    }
    ASSERT_EQ(lengths.size(), 2u);
    EXPECT_EQ(lengths[1], 4);
    int total = 0;
    EXPECT_EQ(csbprln(&tables, &columns, &total, &ier), 0);
    // The variable-length name counts its 2-byte length too.
    EXPECT_EQ(total, lengths[0] + 2 + 4);
    // Outside the stack's range the outputs stay blank and 0.
    const int zero = 0, one = 1;
    char n[18], h[18];
    int len = 7, width = 7, type = 7, internal = 7;
    EXPECT_EQ(csbproc(&columns, &zero, &one, n, h, &len, &width, &type, &internal, &ier, 18, 18), 0);
    EXPECT_EQ(len + width + type + internal, 0);
    // Past the stack's end, however far: the read fails.
    for (const int far : {3, INT_MAX}) {
        SCOPED_TRACE(far);
        EXPECT_EQ(csbproc(&columns, &far, &t.count, n, h, &len, &width, &type, &internal, &ier, 18, 18), 1);
        EXPECT_NE(ier, 0);
        guerjo();
    }
    char r[27], s[27];
    int count = 7, first = 7;
    EXPECT_EQ(csbprot(&tables, &zero, r, s, &count, &first, &ier, 27, 27), 0);
    EXPECT_EQ(count + first, 0);
    EXPECT_EQ(std::string(r, 27), std::string(27, ' '));
}

TEST_P(SpaceProfiles, SelectListAndColumnList) {
    ASSERT_EQ(write(2, "P", "SELECT TITLE, QTY FROM PARTS"), 0);
    int ier = 0;
    ASSERT_EQ(compile("P", &ier), 0) << ier;
    char text[400];
    const std::string start = fixed("SELECT", sizeof text);
    std::memcpy(text, start.data(), sizeof text);
    int length = 0;
    ASSERT_EQ(csbprom(&tables, &columns, text, &length, &ier, sizeof text), 0);
    const std::string ref = fixed(env_ + ".PARTS", 27);
    const std::string want = "SELECT A." + fixed("TITLE", 18) + ",A." + fixed("QTY", 18) + " FROM " + ref + " A ";
    EXPECT_EQ(std::string(text, std::size_t(length)), want);

    std::memcpy(text, fixed("INSERT (", sizeof text).data(), sizeof text);
    ASSERT_EQ(csbpror(&tables, &columns, ref.data(), text, &length, &ier, 27, sizeof text), 0);
    EXPECT_EQ(std::string(text, std::size_t(length)), "INSERT ( " + fixed("TITLE", 18) + ", " + fixed("QTY", 18));
    // No table of that reference.
    const std::string other = fixed(env_ + ".BINS", 27);
    EXPECT_EQ(csbpror(&tables, &columns, other.data(), text, &length, &ier, 27, sizeof text), 1);
    EXPECT_EQ(ier, 196);
}

TEST_P(SpaceProfiles, DamagedProfilesFailWithoutStacks) {
    struct Case {
        const char* what;
        const char* text;  // null: no such variable
        int ier;
    };
    std::vector<Case> cases = {
        {"missing", nullptr, 16277},
        {"blank", "   ", 106},
        {"no table keyword", "SELECT TITLE, QTY", 106},
        {"no such table", "SELECT TITLE FROM NOWHERE", -1},
        {"table name past 18", "SELECT TITLE FROM TABLE_NAME_OF_19_CH", 16410},
        {"open quote", "SELECT 'TITLE FROM PARTS", 20103},
    };
    // A text of 1000 characters, whose statement with the view macro no longer fits.
    const std::string full = "SELECT" + std::string(1000 - 23, ' ') + "TITLE FROM PARTS";
    cases.push_back({"statement past 1000", full.c_str(), 16410});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        guerjo();
        if (k.text) {
            ASSERT_EQ(write(2, "BAD", k.text), 0);
        }
        int ier = 0;
        EXPECT_EQ(compile(k.text ? "BAD" : "NOT_THERE", &ier), 1);
        if (k.ier >= 0) EXPECT_EQ(ier, k.ier);
        else EXPECT_NE(ier, 0);
        EXPECT_EQ(tables, 0);
        EXPECT_EQ(columns, 0);
    }
}

TEST_P(SpaceProfiles, NamesAtTheirWidthsAndTheDictionaryGivenBack) {
    ASSERT_EQ(write(2, "P", "SELECT TITLE FROM PARTS"), 0);
    int ier = 0;
    // A text whose statement with the view macro is 1000 characters long.
    ASSERT_EQ(write(2, "AT1000", "SELECT" + std::string(991 - 22, ' ') + "TITLE FROM PARTS"), 0);
    ASSERT_EQ(compile("AT1000", &ier), 0) << ier;
    EXPECT_EQ(table(1).count, 1);
    // A profile named at the width of 30.
    ASSERT_EQ(write(2, "P23456789012345678901234567890", "SELECT CODE FROM BINS"), 0);
    ASSERT_EQ(compile("P23456789012345678901234567890", &ier), 0) << ier;
    EXPECT_EQ(table(1).reference, env_ + ".BINS");
    EXPECT_EQ(host::dmdict::current(), home);
    // Table and column names at their widths of 18.
    ASSERT_EQ(write(2, "W", "SELECT COLUMN_NAME_OF_18C FROM TABLE_NAME_OF_18_C"), 0);
    ASSERT_EQ(compile("W", &ier), 0) << ier;
    const Table t = table(1);
    EXPECT_EQ(t.reference, env_ + ".TABLE_NAME_OF_18_C");
    EXPECT_EQ(t.synonym, "TABLE_NAME_OF_18_C");
    EXPECT_EQ(names(t), std::vector<std::string>{"COLUMN_NAME_OF_18C"});
}

// A text of more tokens than one analysis gives goes on in a second pass, whose table follows
// the first one's in both stacks.
TEST_P(SpaceProfiles, LongProfileGoesOnWithItsNextTable) {
    std::string text = "SELECT ALL QTY";
    for (int k = 0; k < 147; ++k) text += ",QTY";
    text += " FROM PARTS SELECT CODE FROM BINS";  // the first pass ends before the second SELECT
    ASSERT_EQ(write(2, "LONG", text), 0);
    int ier = 0;
    ASSERT_EQ(compile("LONG", &ier), 0) << ier;
    const Table a = table(1), b = table(2);
    EXPECT_EQ(a.reference, env_ + ".PARTS");
    EXPECT_EQ(a.count, 148);
    EXPECT_EQ(b.reference, env_ + ".BINS");
    EXPECT_EQ(b.first, 149);
    EXPECT_EQ(names(b), std::vector<std::string>{"CODE"});
    std::string sel(4000, ' ');
    int length = 0;
    ASSERT_EQ(csbprom(&tables, &columns, sel.data(), &length, &ier, sel.size()), 0);
    sel.resize(std::size_t(length));
    EXPECT_EQ(sel.substr(0, 4), " A.Q");
    EXPECT_NE(sel.find(",B." + fixed("CODE", 18) + " FROM "), std::string::npos);
    EXPECT_EQ(sel.substr(sel.size() - 60), fixed(env_ + ".PARTS", 27) + " A," + fixed(env_ + ".BINS", 27) + " B ");
}

TEST_P(SpaceProfiles, HostFailuresReleaseTheStacks) {
    ASSERT_EQ(write(2, "P", "SELECT TITLE, QTY FROM PARTS"), 0);
    for (const char* routine : {"GUSINI", "DMCQOW", "DMCREV", "DMANL1", "CRKSUP"}) {
        SCOPED_TRACE(routine);
        host::journal::fail(routine, 61, 1);
        int ier = 0;
        EXPECT_EQ(compile("P", &ier), 1);
        EXPECT_NE(ier, 0);
        EXPECT_EQ(tables, 0);
        EXPECT_EQ(columns, 0);
        host::journal::reset();
        guerjo();
        host::dmdict::reset();
        const int zero = 0;
        const std::string q = fixed(home, 27);
        ASSERT_EQ(dmccev(&zero, q.data(), &ier, 27), 0);
    }
}

// A select list longer than the caller's text fails rather than coming back cut short.
TEST_P(SpaceProfiles, SelectListPastTheCallersTextFails) {
    ASSERT_EQ(write(2, "P", "SELECT TITLE, QTY FROM PARTS"), 0);
    int ier = 0;
    ASSERT_EQ(compile("P", &ier), 0) << ier;
    std::string text = fixed("SELECT", 60);
    int length = -1;
    EXPECT_EQ(csbprom(&tables, &columns, text.data(), &length, &ier, text.size()), 1);
    EXPECT_EQ(ier, 16410);
    guerjo();
}

// Each host call of a compile failing in turn: a failure leaves no stack alive, and the next
// compile works as the first did.
TEST_P(SpaceProfiles, EveryFailingCallLeavesNothingBehind) {
    ASSERT_EQ(write(2, "P", "SELECT TITLE, QTY FROM PARTS"), 0);
    int ier = 0;
    const std::size_t before = host::live_lists();
    host::journal::record(true);
    ASSERT_EQ(compile("P", &ier), 0) << ier;
    std::vector<std::pair<std::string, int>> calls;
    for (const host::journal::Call& c : host::journal::calls()) {
        int nth = 1;
        for (const auto& [r, n] : calls)
            if (r == c.routine) nth = n + 1;
        calls.emplace_back(c.routine, nth);
    }
    release();
    host::journal::reset();
    ASSERT_FALSE(calls.empty());
    for (const auto& [routine, nth] : calls) {
        SCOPED_TRACE(routine + " #" + std::to_string(nth));
        host::journal::fail(routine, 61, nth);
        const int r = compile("P", &ier);
        if (r == 1) {
            EXPECT_NE(ier, 0);
            EXPECT_EQ(tables, 0);
            EXPECT_EQ(columns, 0);
        }
        release();
        EXPECT_EQ(host::live_lists(), before);
        host::journal::reset();
        guerjo();
        host::dmdict::reset();
        const int zero = 0;
        const std::string q = fixed(home, 27);
        ASSERT_EQ(dmccev(&zero, q.data(), &ier, 27), 0);
        ASSERT_EQ(compile("P", &ier), 0) << ier;
        EXPECT_EQ(table(1).count, 2);
        release();
    }
}

// A statement the database refuses at its description leaves the cursor free for the next one.
TEST_P(SpaceProfiles, RefusedDescriptionLeavesTheCursorFree) {
    ASSERT_EQ(write(2, "BAD", "SELECT NO_SUCH_COLUMN FROM PARTS"), 0);
    ASSERT_EQ(write(2, "P", "SELECT TITLE, QTY FROM PARTS"), 0);
    int ier = 0;
    EXPECT_EQ(compile("BAD", &ier), 1);
    EXPECT_NE(ier, 0);
    guerjo();
    host::dmdict::reset();
    const int zero = 0;
    const std::string q = fixed(home, 27);
    ASSERT_EQ(dmccev(&zero, q.data(), &ier, 27), 0);
    ASSERT_EQ(compile("P", &ier), 0) << ier;
    EXPECT_EQ(table(1).count, 2);
}

// The column entries as their readers find them, byte for byte: heading and width from the
// display format, the display name's length, and the length of a decimal column.
TEST_P(SpaceProfiles, ColumnEntriesByteForByte) {
    ASSERT_EQ(write(2, "P", "SELECT TITLE, QTY, PRICE FROM PRICED"), 0);
    ASSERT_EQ(write(2, "$FORMAT_PRICED.TITLE", "SYNONYM(\"The title\"),WIDTH(12)"), 0);
    ASSERT_EQ(write(2, "$FORMAT_PRICED.QTY", "SYNONYM(\"  \"),WIDTH(0)"), 0);
    auto entry = [&](int i) {
        std::string e(52, '#');
        int ier = 0;
        EXPECT_EQ(gusrea(&columns, &i, e.data(), &ier), 0);
        return e;
    };
    auto be = [](const std::string& e, std::size_t at) { return int(host::load_be32(e.data() + at)); };
    for (bool special : {false, true}) {
        SCOPED_TRACE(special);
        if (special) {
            ASSERT_EQ(write(2, "$SPECIAL_DECIMAL_FORMAT", "X"), 0);
            // A synonym is a name of 18 characters at most.
            ASSERT_EQ(write(2, "$SYNONYM_PRICED", "PRICED_ROWS_OF_19_C"), 0);
        }
        int ier = 0;
        ASSERT_EQ(compile("P", &ier), 0) << ier;
        const std::string title = entry(1), qty = entry(2), price = entry(3);
        EXPECT_EQ(title.substr(0, 36), fixed("TITLE", 18) + fixed("The title", 18));
        EXPECT_EQ(be(title, 40), 12);
        EXPECT_EQ(be(title, 48), 9);
        // A blank heading: the column's name is the display name.
        EXPECT_EQ(qty.substr(0, 36), fixed("QTY", 18) + std::string(18, ' '));
        EXPECT_EQ(be(qty, 36), 4);
        EXPECT_EQ(be(qty, 40), 4);
        EXPECT_EQ(be(qty, 48), 3);
        EXPECT_EQ(be(price, 44) & ~1, 484);
        EXPECT_EQ(be(price, 36), special ? 13 : 17);
        std::string t(64, '#');
        const int one = 1;
        ASSERT_EQ(gusrea(&tables, &one, t.data(), &ier), 0);
        const std::string synonym = special ? "PRICED_ROWS_OF_19_" : "PRICED";
        EXPECT_EQ(t.substr(0, 54), fixed(env_ + ".PRICED", 27) + fixed(synonym, 27));
        EXPECT_EQ(be(t, 56), 3);
        EXPECT_EQ(be(t, 60), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, SpaceProfiles,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
