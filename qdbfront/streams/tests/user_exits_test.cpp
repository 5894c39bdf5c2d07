// Long-field user exits: called by name when the site provides them, warnings otherwise.
#include "host/binder/binder.h"
#include "qdbfront/sql/sql.h"
#include "qdbfront/streams/tests/fixture.h"

using namespace streamtest;

namespace {

// Filled by site_delete with the text it was handed, so the test can compare it after the call
// returns.
std::string seen;

// Takes the first 8 bytes as a fixed field and then *ldatac bytes of data, so neither needs a
// terminating null. The 77 goes into the second area, which shows that the caller's own area
// reaches the exit.
int site_delete(char* accmet, char* adatac, int* ldatac, qdb::Dbca*, qdb::Dbca* dbca2) {
    seen = std::string(accmet, 8) + std::string(adatac, static_cast<std::size_t>(*ldatac));
    dbca2->dbcod = 77;
    return 0;
}

// Fills both fields to their full widths of 8 and 18, blank padded and without a terminating null.
int site_table(const char*, const char*, const int*, char* owner, char* table, qdb::Dbca*, std::size_t, std::size_t) {
    std::memcpy(owner, "SITE    ", 8);
    std::memcpy(table, "LF_INFO           ", 18);
    return 0;
}

class UserExits : public ::testing::Test {
protected:
    // Symbols and the module's routines are registered outside the fixture object, so they would
    // outlast a test. MissingExitsOnlyWarn counts on starting without them.
    void TearDown() override {
        dbesym();
        host::binder::unregister_module("HMQ01T");
    }
    static void symbol(const char* name, const char* entry) {
        dbpsym(qdb::fixed(name, 18).data(), "HMQ01T  ", qdb::fixed(entry, 8).data(), 18, 8, 8);
    }
};

TEST_F(UserExits, MissingExitsOnlyWarn) {
    Capture out;
    qdb::Dbca g, l;
    const int len = 4;
    dblfdm("DBLFAIX ", "data", &len, &g, &l, 8, 254);
    EXPECT_EQ(out.lines, (std::vector<std::string>{"WARNING: SYMBOL DICTIONARY NOT INITIALIZED",
                                                   "** SYMBOL NOT FOUND = DBLFDM"}));
    // The name is known but its load is not there.
    symbol("DBLFGM", "SITEGM");
    // Drops the first call's two warnings, so that the count of three covers this call alone.
    out.lines.clear();
    dblfgm("A", "B", &len, "C", "D", &len, &g, &l, 8, 254, 8, 254);
    ASSERT_EQ(out.lines.size(), 3u);
    EXPECT_EQ(out.lines[0], "WARNING: HMQ01 LOAD IS NOT CONNECTED");
    EXPECT_EQ(out.lines[1], "** SYMBOL NOT FOUND = DBLFGM");
    // The indicator's value is left open; it only has to differ from 0.
    EXPECT_EQ(out.lines[2].substr(0, 22), "** ERROR INDICATOR  = ");
    EXPECT_NE(out.lines[2], "** ERROR INDICATOR  = 0");
    // The table name stays as the caller set it.
    char owner[8], table[18];
    // Marker bytes show whether the call wrote to the field: a missing exit must leave all eight
    // in place.
    std::memset(owner, 'o', 8);
    std::memset(table, 't', 18);
    orqilf("DBLFAIX ", "data", &len, owner, table, &g, 8, 254, 8, 18);
    EXPECT_EQ(std::string(owner, 8), "oooooooo");
}

TEST_F(UserExits, PresentExitsAreCalledWithTheArguments) {
    // The cast hides the signature from the compiler, so a routine's parameters must be kept in
    // step with its caller by hand.
    host::binder::register_routine("HMQ01T", "SITEDM", reinterpret_cast<void*>(&site_delete));
    host::binder::register_routine("HMQ01T", "SITEQI", reinterpret_cast<void*>(&site_table));
    symbol("DBLFDM", "SITEDM");
    symbol("ORQILF", "SITEQI");
    Capture out;
    qdb::Dbca g, l;
    l.dbcod = 0;
    // "BIN PATH file" has 13 characters, so seen ends up with 8 + 13 = 21, although the length
    // passed for the field is 254.
    const int len = 13;
    dblfdm("DBLFAIX ", "BIN PATH file", &len, &g, &l, 8, 254);
    EXPECT_EQ(seen, "DBLFAIX BIN PATH file");
    EXPECT_EQ(l.dbcod, 77);
    char owner[8], table[18];
    orqilf("DBLFAIX ", "BIN PATH file", &len, owner, table, &g, 8, 254, 8, 18);
    EXPECT_EQ(std::string(owner, 8) + std::string(table, 18), "SITE    LF_INFO           ");
    EXPECT_TRUE(out.lines.empty());
}

}  // namespace
