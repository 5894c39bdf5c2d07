// The session's repository, display formats and name lists as pool variables read back, on a
// real database (SQLite, and PostgreSQL beside the private server of scripts/pg): the repository
// table checked by a statement, the layer's new long-field identification and its refusals, and
// host routines failing on demand.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/dmhost/dmhost.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/bindings.h"
#include "pdsqlcor/pdsqlcor.h"
#include "pdsqlcor/tests/global_pool.h"
#include "pdsqlcor/tests/error_params.h"
#include "qdbfront/sql/tests/connected_fixture.h"

namespace {

// The long-field driver's new identification, a routine of the host's driver module: its own,
// unless a test has it refuse with a number of the layer.
int driver_refusal = 0;
// Set back to 0 by the fixture's SetUp, so a test that ends with 0 here has shown that the
// repository method it used made its identifier without asking the driver.
int driver_calls = 0;  // the identifications asked of the driver
using NewId = int(const char*, const char*, const int*, char*, int*, qdb::Dbca*, std::size_t, std::size_t,
                  std::size_t);
// Has the same arguments as the host routine, so it can be registered under that name and pass a
// call on unchanged, with the three trailing text lengths. It counts every call first, refused or
// not.
int driver_orlegd(const char* accmet, const char* data, const int* len, char* new_data, int* new_len, qdb::Dbca* dbca,
                  std::size_t l1, std::size_t l2, std::size_t l3) {
    ++driver_calls;
    // A refusal is the number in dbcod together with a result of 1; new_data and new_len are left
    // as the caller had them.
    if (driver_refusal) {
        dbca->dbcod = driver_refusal;
        return 1;
    }
    // Looked up once, at the first call that is passed on. The symbol is taken from the module's
    // own handle with dlsym, because asking for the routine by its registered name would lead back
    // to this function.
    static auto* own = [] {
        int ier = 0;
        const host::binder::Module* m = host::binder::load("HM141", &ier);
        return m ? reinterpret_cast<NewId*>(dlsym(m->handle, "orlegd")) : nullptr;
    }();
    return own(accmet, data, len, new_data, new_len, dbca, l1, l2, l3);
}
// Before main: nothing has bound the driver's routine yet.
const bool driver_installed = [] {
    // The bool has no use of its own; its initializer is what runs the registration during static
    // initialization.
    host::binder::register_routine("HM141", "ORLEGD", reinterpret_cast<void*>(&driver_orlegd));
    return true;
}();

// Builds a text field as the host routines take it: a two-byte big-endian length, then the text,
// then blanks up to size. lp("SALES", 20) gives the length 5, the five letters and 13 blanks.
// Longer text is cut to size - 2 characters and the length says so; size must be at least 2, since
// the subtraction is unsigned.
std::string lp(const std::string& s, std::size_t size) {
    std::string f(size, ' ');
    host::store_be16(f.data(), std::uint16_t(std::min(s.size(), size - 2)));
    // As many characters are replaced as are put in, so the field keeps exactly its size.
    f.replace(2, std::min(s.size(), size - 2), s.substr(0, size - 2));
    return f;
}

// Each test starts on a connected database with two empty tables, LFREPO and OTHER, and steers the
// routines through pool variables. The helpers call a routine with raw fixed-width buffers and
// hand the bytes back unshortened, so the tests can check blanks and field positions too.
class RepositoryAndFormats : public qdbtest::Connected {
protected:
    void SetUp() override {
        host::journal::reset();
        host::dm::reset();
        driver_calls = 0;
        QDB_CONNECT("CREATE TABLE &ENV.LFREPO ($COID CHAR(8) NOT NULL, X INTEGER);\nCREATE TABLE &ENV.OTHER (X INTEGER);\n");
    }
    void TearDown() override {
        pool_.clear();
        host::journal::reset();
        guerjo();
        close_session();
    }

    // Values set here go through pool_, which TearDown clears. A variable that the tested routine
    // defines itself has to be dropped by name with forget.
    void global(const std::string& name, const std::string& value) { pool_.set(name, value); }
    static void forget(const std::string& name) { pdtest::GlobalPool::forget(name); }

    // The outputs start at -1, so a number the routine never wrote is not taken for a 0 it gave.
    struct Repo {
        int result = -1, ier = -1, londat = -1;
        std::string mac, macdat;
    };
    // The buffers are filled with '?' beforehand, so bytes the routine leaves alone stay visible.
    // A check for trailing blanks, for example, passes only when dmrepo wrote them.
    Repo repo() {
        Repo r;
        char mac[8], macdat[256];
        std::memset(mac, '?', 8);
        std::memset(macdat, '?', 256);
        // The five lengths at the end belong to the character arguments in their order: object,
        // component, environment, method and data. The temporary of env8() lives until the call is
        // over.
        r.result = dmrepo("COIDOBJ1", "COMPID01", env8().data(), mac, &r.londat, macdat, &r.ier, 8, 8, 8, 8, 256);
        r.mac.assign(mac, 8);
        r.macdat.assign(macdat, 256);
        return r;
    }
    // Eight blanks are added before cutting, so the result has eight characters however short the
    // environment's name is.
    std::string env8() const { return (env_ + "        ").substr(0, 8); }

    struct Format {
        int result = -1, ier = -1, width = -1;
        std::string heading;
    };
    // The 24-byte record holds the heading in its first 18 bytes, two bytes that are not used, and
    // the width as a big-endian integer at offset 20. After a refusal the heading and width may be
    // just the '?' filling, so they mean something only with result 0.
    static Format format(const std::string& table, const std::string& column) {
        Format f;
        char rec[24];
        std::memset(rec, '?', sizeof rec);
        const std::string t = lp(table, 20), c = lp(column, 20);
        f.result = dmgrfc(t.data(), c.data(), rec, &f.ier, 20, 20, sizeof rec);
        f.heading.assign(rec, 18);
        f.width = int(host::load_be32(rec + 20));
        EXPECT_EQ(std::string(rec + 18, 2), "??");  // bytes 19-20 are not written
        return f;
    }

    pdtest::GlobalPool pool_;
};

// Gives exactly n characters: shorter text is filled with blanks, longer text is cut.
std::string pad(const std::string& s, std::size_t n) { return (s + std::string(n, ' ')).substr(0, n); }

// With no $REPOSITORY set, result 1 comes with ier 0. That pair sets a missing repository apart
// from a refused one, where ier holds a number.
TEST_P(RepositoryAndFormats, NoRepositoryIsNoError) {
    const Repo r = repo();
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.ier, 0);
}

// A bare table name and one with the DBLFQLM prefix must give the same answer. The 43 characters
// of data are the table qualified by the environment in 27, the object in 8 and a new identifier
// in 8.
TEST_P(RepositoryAndFormats, TableOfTheEnvironmentWithObjectAndNewIdentifier) {
    for (const std::string& value : std::vector<std::string>{"LFREPO", "DBLFQLM.LFREPO"}) {
        SCOPED_TRACE(value);
        global("$REPOSITORY", value);
        const Repo r = repo();
        ASSERT_EQ(r.result, 0) << r.ier;
        EXPECT_EQ(r.ier, 0);
        EXPECT_EQ(r.mac, "DBLFQLM ");
        EXPECT_EQ(r.londat, 43);
        EXPECT_EQ(r.macdat.substr(0, 27), pad(env_ + ".LFREPO", 27));
        EXPECT_EQ(r.macdat.substr(27, 8), "COIDOBJ1");
        // The identifier differs from call to call, so only its having been written is checked
        // here.
        EXPECT_NE(r.macdat.substr(35, 8), std::string(8, '?'));
        EXPECT_EQ(r.macdat.substr(43), std::string(256 - 43, ' '));
        EXPECT_EQ(driver_calls, 0);
    }
    // Two calls, two identifiers.
    EXPECT_NE(repo().macdat.substr(35, 8), repo().macdat.substr(35, 8));
}

TEST_P(RepositoryAndFormats, InsertViewOverrideTakesThePlaceOfTheTable) {
    global("$REPOSITORY", "LFREPO");
    // The variable's name carries the qualified table, environment included. The fixture creates
    // no OTHER.LFVIEW, yet the call is expected to succeed and to put that name in the 27
    // characters of the table.
    global("$VI_" + env_ + ".LFREPO", "OTHER.LFVIEW");
    const Repo r = repo();
    ASSERT_EQ(r.result, 0) << r.ier;
    EXPECT_EQ(r.macdat.substr(0, 27), pad("OTHER.LFVIEW", 27));
}

// A repository naming a table that cannot be read, or text that is no name, is refused before
// any statement could carry it.
TEST_P(RepositoryAndFormats, RepositoryTableThatCannotBeReadIsRefused) {
    // A missing table, a name followed by a condition, one followed by a second statement, a stray
    // quote and an overlong name must all end in the same error.
    for (const std::string& value : std::vector<std::string>{"NOSUCHTABLE", "LFREPO WHERE 1=1", "LFREPO;DROP TABLE X",
                                    "LFREPO'", "A_NAME_LONGER_THAN_ALLOWED_HERE"}) {
        SCOPED_TRACE(value);
        global("$REPOSITORY", value);
        // The count runs on through the loop, so it is read anew before each call; each refusal
        // must add exactly one.
        const int abends = host::dmtrace::abends();
        const Repo r = repo();
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.ier, 16758);
        EXPECT_EQ(host::dmtrace::abends(), abends + 1);
    }
}

// Here the data has 26 characters: the folder cut to 18, then the identifier in 8. The object's
// name is not part of it, unlike the data of a table.
TEST_P(RepositoryAndFormats, CdfDataWithNewIdentifier) {
    global("$REPOSITORY", "DBLFCDF.FOLDER/OF/FILES/LONGER_THAN_18");
    const Repo r = repo();
    ASSERT_EQ(r.result, 0) << r.ier;
    EXPECT_EQ(r.mac, "DBLFCDF ");
    EXPECT_EQ(r.londat, 26);
    EXPECT_EQ(r.macdat.substr(0, 18), "FOLDER/OF/FILES/LO");
    EXPECT_NE(r.macdat.substr(18, 8), std::string(8, '?'));
    EXPECT_EQ(driver_calls, 0);
}

// The layer makes the identification: the data asked up to its place ("PATH"), then an
// identifier of its own.
TEST_P(RepositoryAndFormats, OtherMethodsAskTheLayer) {
    ::setenv("F58_LFDIR", "/a/folder/of/long/fields/PATH", 1);
    // asked is the text expected in front of the identifier, with the one blank that separates
    // them.
    struct Case {
        std::string value, mac, asked;
    };
    // DBLFAIX turns only the first nine characters to capitals, so "abcdefghijkl" becomes
    // "ABCDEFGHIjkl", while DBLFQSM leaves "data" as it is. What follows PATH is dropped, as the x
    // in the first case, and a name after $ is replaced by the value of that environment variable.
    const std::vector<Case> cases = {
        {"DBLFAIX.path x", "DBLFAIX ", "PATH "},
        {"DBLFAIX.abcdefghijkl PATH", "DBLFAIX ", "ABCDEFGHIjkl PATH "},
        {"DUVORUV.$F58_LFDIR", "DUVORUV ", "/a/folder/of/long/fields/PATH "},
        {"DUVORUV.SHORT PATH", "DUVORUV ", "SHORT PATH "},
        {"DBLFQSM.data PATH", "DBLFQSM ", "data PATH "},
    };
    std::vector<std::string> made;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        host::dm::reset();
        global("$REPOSITORY", c.value);
        const Repo r = repo();
        ASSERT_EQ(r.result, 0) << r.ier;
        EXPECT_EQ(r.mac, c.mac);
        // Both bounds are asserted before the data is cut up: below them no identifier would be
        // left, and above them substr would start past the end and throw.
        ASSERT_GT(r.londat, int(c.asked.size()));
        ASSERT_LE(r.londat, 256);
        const std::string answer = r.macdat.substr(0, std::size_t(r.londat));
        EXPECT_EQ(answer.substr(0, c.asked.size()), c.asked);
        const std::string id = answer.substr(c.asked.size());
        EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF"), std::string::npos) << id;
        made.push_back(id);
        EXPECT_EQ(r.macdat.substr(std::size_t(r.londat)), std::string(256 - std::size_t(r.londat), ' '));
        ASSERT_EQ(host::dm::monitor_lines().size(), 1u);
        // The message skips the first eight characters of the answer and shows at most 22, which
        // with the 13 of "REPOSITORY IS" makes 35. For "PATH " and an identifier it therefore
        // starts at the identifier's fourth character.
        EXPECT_EQ(host::dm::monitor_lines()[0], pad("REPOSITORY IS" + answer.substr(8, 22), 35));
    }
    // Each asking, an identification of its own.
    std::sort(made.begin(), made.end());
    // Sorting brings equal identifiers side by side, so one pass over neighbours finds a duplicate
    // among all the cases.
    EXPECT_EQ(std::adjacent_find(made.begin(), made.end()), made.end());
    ::unsetenv("F58_LFDIR");
}

// The layer's refusals: its number 110 (no identification) becomes the method's own error, any
// other stays as the layer gives it, as that of data that names no place for the driver.
TEST_P(RepositoryAndFormats, LayerRefusalsBecomeTheRepositoryErrors) {
    struct Case {
        std::string value;
        int driver, ier;  // what the driver refuses with (0: its own answer), the error
    };
    // The same 110 becomes 16757 under DBLFQSM and 16756 under DBLFAIX, while 212 comes through
    // unchanged. The last case has no PATH in its data and gets its 410 from the driver's own
    // routine.
    for (const Case& c : {Case{"DBLFQSM.X PATH", 110, 16757}, Case{"DBLFAIX.X PATH", 110, 16756},
                          Case{"DBLFAIX.X PATH", 212, 212}, Case{"DBLFAIX.X", 0, 410}}) {
        SCOPED_TRACE(c.value + " " + std::to_string(c.driver));
        driver_refusal = c.driver;
        global("$REPOSITORY", c.value);
        const Repo r = repo();
        // Taken back right after the call, so that later identifications reach the driver's own
        // routine again.
        driver_refusal = 0;
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.ier, c.ier);
        guerjo();
    }
}

TEST_P(RepositoryAndFormats, FailingStringRoutineGivesItsError) {
    global("$REPOSITORY", "LFREPO");
    // The routine fails with 9, but the caller must see 16410: the number of the failing routine
    // is not passed on here.
    host::journal::fail("CRKSRC", 9);
    const Repo r = repo();
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.ier, 16410);
}

TEST_P(RepositoryAndFormats, DisplayFormats) {
    struct Case {
        std::string value;  // empty: no variable
        int result, ier;
        std::string heading;
        int width;
    };
    // Keywords may be in small letters, and a comma or a semicolon separates them. A width keeps
    // its first three digits, so 1234 gives 123, and a doubled apostrophe stays doubled. A comma
    // with nothing after it is refused, whereas other text after a blank ends the reading without
    // an error. With no variable, or no SYNONYM, the heading is the column's name.
    const std::vector<Case> cases = {
        {"", 0, 0, "AMOUNT", 0},
        {"SYNONYM(\"Total\")", 0, 0, "Total", 0},
        {"synonym(Net)", 0, 0, "Net", 0},
        {"WIDTH(12)", 0, 0, "AMOUNT", 12},
        {"SYNONYM(\"Total 100%\"),WIDTH(7)", 0, 0, "Total 100%", 7},
        {"WIDTH(1234);SYNONYM(\"It''s\")", 0, 0, "It''s", 123},
        {"SYNONYM(\"A heading of more than eighteen\")", 0, 0, "A heading of more ", 0},
        {"SYNONYM(\"&$VIEWS_T $NAME\") DISPLAY(ANYTHING", 0, 0, "&$VIEWS_T $NAME", 0},
        {"SYNONYM(", 1, 106, "AMOUNT", 0},
        {"SYNONYM(\"Total\"),", 1, 106, "AMOUNT", 0},
        {"SYNONYM Total", 1, 105, "AMOUNT", 0},
        {"WIDTH(\"7\")", 1, 105, "AMOUNT", 0},
        {"SYNONYM(\"Total)", 1, 20103, "AMOUNT", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Dropped first, so a case without a variable really finds none.
        forget("$FORMAT_SALES.AMOUNT");
        if (!c.value.empty()) global("$FORMAT_SALES.AMOUNT", c.value);
        const Format f = format("SALES", "AMOUNT");
        EXPECT_EQ(f.result, c.result);
        EXPECT_EQ(f.ier, c.ier);
        // The heading and width listed for refused cases are not compared.
        if (c.result == 0) {
            EXPECT_EQ(f.heading, pad(c.heading, 18));
            EXPECT_EQ(f.width, c.width);
        }
        guerjo();
    }
}

TEST_P(RepositoryAndFormats, NamesAtTheirWidths) {
    // 18 characters fill the room of a 20-byte field completely, leaving no blank to end the name.
    const std::string table(18, 'T'), column(18, 'C');
    global("$FORMAT_" + table + "." + column, "SYNONYM(Long)");
    Format f = format(table, column);
    EXPECT_EQ(f.result, 0);
    EXPECT_EQ(f.heading, pad("Long", 18));
    // No format for the column: its own 18 characters are its heading.
    f = format(table, std::string(18, 'D'));
    EXPECT_EQ(f.result, 0);
    EXPECT_EQ(f.heading, std::string(18, 'D'));
    // A length past the field's room reads no further than the field.
    std::string past = lp(std::string(18, 'C'), 20);
    // The length claims 25 characters where the field has room for 18. Finding the heading "Long"
    // shows that the name was read as the 18 C's and nothing beyond them.
    host::store_be16(past.data(), 25);
    char rec[24];
    int ier = -1;
    const std::string tb = lp(table, 20);
    EXPECT_EQ(dmgrfc(tb.data(), past.data(), rec, &ier, 20, 20, sizeof rec), 0);
    EXPECT_EQ(std::string(rec, 18), pad("Long", 18));
}

INSTANTIATE_TEST_SUITE_P(Backends, RepositoryAndFormats,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

// ---- lists of names with flags, and the version text: no database needed.

struct Entries {
    // m, f and n hold one character for each entry, Y or N, in the order of names.
    int result = -1, ier = -1, count = -1;
    std::vector<std::string> names;
    std::string m, f, n;
};
Entries entries(const std::string& text) {
    Entries e;
    const std::string t = lp(text, 256);
    char names[8 * 64], m[64], f[64], n[64];
    e.result = dmghdp(t.data(), &e.count, names, m, f, n, &e.ier, 256, sizeof names, 64, 64, 64);
    // The arrays are not filled beforehand, so they are read only after success. Each name takes
    // eight bytes with no terminator, entry i starting at 8 * i.
    for (int i = 0; i < e.count && e.result == 0; ++i) {
        e.names.emplace_back(names + 8 * i, 8);
        e.m += m[i], e.f += f[i], e.n += n[i];
    }
    return e;
}

TEST(NameLists, EntriesWithFlags) {
    struct Case {
        std::string text;
        std::vector<std::string> names;
        std::string m, f, n;
    };
    // Blanks around names and flags do not count, an entry without a name gives eight blanks, and
    // flags may be repeated and come in another order. An empty list of names marks a text that
    // must be refused.
    const std::vector<Case> cases = {
        {"A(M,F),B(N)", {"A       ", "B       "}, "YN", "YN", "NY"},
        {" A ( M , F ) , B(N) ", {"A       ", "B       "}, "YN", "YN", "NY"},
        {"(M)", {"        "}, "Y", "N", "N"},
        {"EIGHTCHR(N,N,M)", {"EIGHTCHR"}, "Y", "N", "Y"},
        {"X(M)Y", {}, "", "", ""},  // refused below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Entries e = entries(c.text);
        if (c.names.empty()) {
            EXPECT_EQ(e.result, 1);
            continue;
        }
        ASSERT_EQ(e.result, 0) << e.ier;
        EXPECT_EQ(e.count, int(c.names.size()));
        EXPECT_EQ(e.names, c.names);
        EXPECT_EQ(e.m, c.m);
        EXPECT_EQ(e.f, c.f);
        EXPECT_EQ(e.n, c.n);
    }
    // A blank text is a list of no entries, not an error.
    const Entries none = entries("   ");
    EXPECT_EQ(none.result, 0);
    EXPECT_EQ(none.count, 0);
}

TEST(NameLists, RefusedWithThePositionReached) {
    struct Case {
        std::string text;
        int position;
    };
    // Positions count from 1. In "A()" the 3 is the closing parenthesis, where a flag was due; a
    // name that is too long is reported at its start. When the text ends too early the position is
    // one past its end, as 4 for "A(M".
    for (const Case& c : {Case{"A()", 3}, Case{"NINECHARS(M)", 1}, Case{"A(M),B", 6}, Case{"A(M", 4},
                          Case{"A(X)", 3}, Case{"A(M);B(N)", 5}, Case{"A(M),", 6}}) {
        SCOPED_TRACE(c.text);
        const Entries e = entries(c.text);
        EXPECT_EQ(e.result, 1);
        EXPECT_EQ(e.ier, 1001);
        char p[9];
        // The position reaches the error's parameters as text, right-aligned in eight characters.
        std::snprintf(p, sizeof p, "%8d", c.position);
        EXPECT_EQ(pdtest::error_params().texts, std::vector<std::string>{p});
        guerjo();
    }
}

// Three entries meet arrays with room for two. The routine can learn that room only from the
// lengths at the end of the call, and must refuse instead of writing a third entry.
TEST(NameLists, MoreEntriesThanTheCallerHoldsAreRefused) {
    std::string text;
    for (int i = 0; i < 3; ++i) text += (i ? "," : "") + std::string("E") + std::to_string(i) + "(M)";
    const std::string t = lp(text, 256);
    char names[8 * 2], m[2], f[2], n[2];
    int count = 0, ier = 0;
    EXPECT_EQ(dmghdp(t.data(), &count, names, m, f, n, &ier, 256, sizeof names, 2, 2, 2), 1);
    EXPECT_EQ(ier, 1001);
    guerjo();
}

TEST(VersionText, NumbersWithLeadingZeros) {
    host::dm::set_version(5, 12, 3, 42);
    char id[5], text[26];
    int ier = -1;
    EXPECT_EQ(dmgcat(id, text, &ier, 5, 26), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(std::string(id, 5), "1    ");
    // The first three numbers take three digits each and run together, the fourth takes six. The
    // quotes are part of the text, which blanks fill up to 26 characters.
    EXPECT_EQ(std::string(text, 26), "' 005012003 000042'       ");
    // No fixture tidies up after this plain test, so it puts the host's version back itself.
    host::dm::reset();
}


// ---- the query text of a host window

class QueryWindow : public RepositoryAndFormats {
protected:
    void SetUp() override {
        RepositoryAndFormats::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be asked for here before the pool is touched.
        if (IsSkipped() || HasFatalFailure()) return;
        // The tested routine defines these itself, so pool_ does not know of them and values of an
        // earlier test could otherwise pass for new ones.
        for (const char* v : {"$VIEWS_LFREPO", "$VIEWS_OTHER", "VLK_TEMPO"}) forget(v);
    }
    // The environment is given with its closing period, while the handoff is expected to carry it
    // without one.
    host::dm::Window window(const std::string& text) const {
        host::dm::Window w;
        w.environment = env_ + ".";
        w.text = text;
        return w;
    }
    int run(int* ier) {
        return dmgprt("QUERYWIN        ", &words_[0], &words_[1], &words_[2], &words_[3], &words_[4], ier, 16);
    }
    // The tests compare the addresses of these words, not their values: the handoff must point at
    // the caller's own variables. As members they outlive the call.
    int words_[5] = {1, 2, 3, 4, 5};
    // Reads a pool variable back through the host routine. A failure is returned as text such as
    // "ier 5", so a comparison in a test fails with the number in its message.
    std::string read(const std::string& name) {
        static const host::Bound<int(const int*, const char*, char*, int*, std::size_t, std::size_t)> dmparr{
            "PDVARVWS", "DMPARR"};
        const int kind = 2;
        int ier = 0;
        const std::string n = lp(name, 66);
        std::string v(2 + 4096, ' ');
        if (dmparr(&kind, n.data(), v.data(), &ier, n.size(), v.size())) return "ier " + std::to_string(ier);
        // The first two bytes of the answer hold its length, which cuts off the blanks behind the
        // value.
        return v.substr(2, host::load_be16(v.data()));
    }
};

TEST_P(QueryWindow, TextKeptViewsDefinedAndHandedBack) {
    // The doubled quote, the percent sign, the $NAME inside a literal and the final semicolon must
    // all come through unchanged. The &$VIEWS_ names also stay in the text as written; the call
    // only defines the variables they refer to.
    const std::string text = "SELECT X FROM &$VIEWS_LFREPO WHERE X = 'it''s 100%' AND Y = '$NAME' UNION "
                             "SELECT X FROM &$VIEWS_OTHER;";
    host::dm::set_window("QUERYWIN", window(text));
    int ier = -1;
    ASSERT_EQ(run(&ier), 0) << ier;
    EXPECT_EQ(ier, 0);
    const auto& h = host::dm::last_handoff();
    ASSERT_TRUE(h.has_value());
    EXPECT_EQ(h->window, "QUERYWIN        ");
    EXPECT_EQ(h->text, text);
    EXPECT_EQ(h->variable, pad("VLK_TEMPO", 30));
    EXPECT_EQ(h->environment, env_);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(h->words[i], &words_[i]);
    EXPECT_EQ(read("VLK_TEMPO"), text);
    EXPECT_EQ(read("$VIEWS_LFREPO"), env_ + ".LFREPO");
    EXPECT_EQ(read("$VIEWS_OTHER"), env_ + ".OTHER");
    // The stream must be closed after success as well as after a refusal.
    EXPECT_FALSE(host::dm::stream_open("QUERYWIN"));
}

TEST_P(QueryWindow, EmptyTextIsHandedBackAsItIs) {
    host::dm::set_window("QUERYWIN", window(""));
    int ier = -1;
    ASSERT_EQ(run(&ier), 0) << ier;
    EXPECT_EQ(host::dm::last_handoff()->text, "");
}

TEST_P(QueryWindow, RefusalsCloseTheStream) {
    struct Case {
        const char* what;
        int type;
        std::vector<int> refused;
        std::string text;
        const char* fault;  // a host routine failing on demand
        int ier;            // -1: any non-zero
    };
    // A window of another type and one whose kind cannot be read share 21005, and either refused
    // check gives 21059. Where a host routine fails, ier is both the number it is told to fail
    // with and the one expected back, so 77 and 78 must pass through unchanged.
    const std::vector<Case> cases = {
        {"not a query", 2, {}, "SELECT 1", nullptr, 21005},
        {"kind unreadable", 1, {1}, "SELECT 1", nullptr, 21005},
        {"first check refused", 1, {1010}, "SELECT 1", nullptr, 21059},
        {"second check refused", 1, {1009}, "SELECT 1", nullptr, 21059},
        {"name that is no name", 1, {}, "SELECT X FROM &$VIEWS_BAD'NAME WHERE 1=1", nullptr, -1},
        {"handing back fails", 1, {}, "SELECT 1", "DMWCW1", 77},
        {"text unreadable", 1, {}, "SELECT 1", "GGQE", 78},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the window and handoff of the case before, so the checks below speak of this call
        // alone.
        host::dm::reset();
        host::dm::Window w = window(c.text);
        w.type = c.type;
        w.refused = c.refused;
        host::dm::set_window("QUERYWIN", w);
        if (c.fault) host::journal::fail(c.fault, c.ier);
        int ier = 0;
        EXPECT_EQ(run(&ier), 1);
        if (c.ier == -1) EXPECT_NE(ier, 0);
        else EXPECT_EQ(ier, c.ier);
        EXPECT_FALSE(host::dm::stream_open("QUERYWIN"));
        EXPECT_FALSE(host::dm::last_handoff().has_value());
        // Ends the failure this case asked for before the next case runs.
        host::journal::reset();
        guerjo();
    }
}

// Parameters are tied to a suite's name, so this derived fixture needs an instantiation of its
// own; the one for its base does not reach it.
INSTANTIATE_TEST_SUITE_P(Backends, QueryWindow, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
