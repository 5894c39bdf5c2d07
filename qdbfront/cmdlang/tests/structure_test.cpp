// The component structure read through the describe service, on SQLite and on PostgreSQL, its rows
// read and written by attribute, and the names of a command verified against it.
#include <gtest/gtest.h>

#include <string>

#include "host/callconv.h"
#include "qdbfront/cmdlang/cmdlang.h"
#include "qdbfront/cmdlang/internal.h"
#include "qdbfront/cmdlang/structure.h"
#include "qdbfront/cmdlang/tests/structure_fixture.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/sql/tests/connected_fixture.h"

namespace {

using qdb::cmd::hr;
using qdb::cmd::rec;

// Loads the structure rows of a type from the catalogue and queries them by rank, by attribute
// value and by object name. load() has gstruc fill the global rec().comm.structure, which the
// later calls work on, so each test loads TYPEAAAA first. Refusals show in ier and as a number in
// hr().service.dbcod. val() drops trailing blanks and ignores ier, so a refused read shows only in
// the value it returns.
std::string val(const char* att, int rank, std::size_t n = 27) {
    std::string v(n, ' ');
    int ier = 0;
    gsfval(att, v.data(), &rank, &ier, std::strlen(att), n);
    return std::string(host::rtrim(v));
}

qdb::Varchar vc(const std::string& s) { return qdb::Varchar(64, s); }

class Structure : public qdbtest::Connected {
protected:
    void SetUp() override {
        QDB_CONNECT(cmdtest::kStructureSchema);
        dbsvpi();
        int ier = 0;
        gspltc(&ier);
    }
    // The pools are dropped and the state cleared before the base class ends its part.
    void TearDown() override {
        int ier = 0;
        gspltd(&ier);
        gsclr1();
        Connected::TearDown();
    }
    int load(const char* type, int* ier) {
        // Starting at -1 keeps a status that was never set from passing for 0, the success value.
        int status = -1;
        *ier = 0;
        // Cleared so that a number found afterwards comes from this load.
        hr().service.dbcod = 0;
        gstruc(type, ier, &status, 8);
        return status;
    }
    // The rows lie end to end in one buffer, so their count is its size over the row length.
    int rows() const { return int(rec().comm.structure.size() / qdb::cmd::kRowLen); }
};

TEST_P(Structure, LoadsTheRowsOfAType) {
    int ier = 0;
    ASSERT_EQ(load("TYPEAAAA", &ier), 0) << hr().service.dbcod;
    ASSERT_EQ(rows(), 4);
    // Ranks follow $SEQNO in the schema: 1 is T, 2 ALLT, 3 LFR and 4 V.
    EXPECT_EQ(val("$NOMTAB", 1), env_ + ".T");
    EXPECT_EQ(val("$COR_NAME", 2, 18), "VCO_ALL_COMPONENTS");
    EXPECT_EQ(val("$PARM", 2, 256), env_ + ".T");
    EXPECT_EQ(val("$COMPID", 3, 8), "COMPL001");
    // The catalogue supplies neither of these two: a loaded row holds fillers of the full field
    // width, 8 and 27 characters. gsveri later replaces the one in $VIEWNOM.
    EXPECT_EQ(val("$GLOBID", 1, 8), "$$$$$$$$");
    EXPECT_EQ(val("$VIEWNOM", 1, 27), "123456789012345678901234567");
    // Row and attribute refusals.
    std::string v(8, ' ');
    // With four rows, 0 and 5 are the nearest ranks outside the range.
    for (int rank : {0, 5}) {
        gsfval("$COID", v.data(), &rank, &ier, 5, 8);
        EXPECT_EQ(ier, 2) << rank;
    }
    // The rank is valid here, so the refusal can only concern the attribute name.
    int one = 1;
    gsfval("$OTHER", v.data(), &one, &ier, 6, 8);
    EXPECT_EQ(ier, 6);
    // Searches: the first row wins; a name compares on the shorter of the two lengths.
    int rank = 0;
    const std::string all = qdb::fixed("VCO_ALL_COMPONENTS", 18);
    EXPECT_EQ(gsfira("$COR_NAME", all.data(), &rank, &ier, 9, 18), 0);
    EXPECT_EQ(rank, 2);
    // Cut to this length, T and ALLT differ from the prefix after the dot, so LFR in row 3 is the
    // first match.
    const std::string prefix = env_ + ".L";
    EXPECT_EQ(gsfira("$NOMTAB", prefix.data(), &rank, &ier, 7, prefix.size()), 0);
    EXPECT_EQ(rank, 3);
    // A row already present is not added twice.
    std::string row(357, ' ');
    // Only the type and the component are filled in; with the rest blank, the row still counts as
    // present.
    std::memcpy(row.data(), "TYPEAAAACOMPT001", 16);
    gswstr(row.data(), &ier, row.size());
    EXPECT_EQ(ier, 2);
    EXPECT_EQ(rows(), 4);
    // A type without rows.
    EXPECT_EQ(load("TYPEZZZZ", &ier), 1);
    EXPECT_EQ(ier, 1);
    EXPECT_EQ(hr().service.dbcod, 907);
}

TEST_P(Structure, NamesResolveToTheirObjects) {
    int ier = 0;
    ASSERT_EQ(load("TYPEAAAA", &ier), 0);
    struct Case {
        std::string name;
        int ier;
        int error;
        std::string object;
        std::string sid;
    };
    // V's own row names T in its parameter, so the view resolves to the table and to the table's
    // component, COMPT001.
    const Case cases[] = {
        {env_ + ".T", 0, 0, env_ + ".T", "COMPT001"},
        {env_ + ".V", 0, 0, env_ + ".T", "COMPT001"},
        {env_ + ".NONE", 2, 910, "", ""},
    };
    for (const Case& c : cases) {
        qdb::Varchar n = vc(c.name);
        // obj holds a two-byte length and up to 27 characters; sid has no terminator, hence the
        // explicit count of 8 below.
        char obj[29], sid[8];
        hr().service.dbcod = 0;
        gsvuob(n.data(), obj, sid, &ier, n.size(), sizeof obj, 8);
        EXPECT_EQ(ier, c.ier) << c.name;
        EXPECT_EQ(hr().service.dbcod, c.error) << c.name;
        // obj and sid start uninitialised, so they are read only after a success.
        if (c.ier == 0) {
            EXPECT_EQ(std::string(qdb::cmd::vc_view(obj)), c.object) << c.name;
            EXPECT_EQ(std::string(sid, 8), c.sid) << c.name;
        }
    }
    // The long-field relation and the table of all components.
    char objnom[27], alltab[27], sid[8];
    // The object returned is the one the LFR row names in its parameter, T, not LFR itself.
    gsvtrl(objnom, alltab, sid, &ier, 27, 27, 8);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(std::string(host::rtrim({alltab, 27})), env_ + ".ALLT");
    EXPECT_EQ(std::string(host::rtrim({objnom, 27})), env_ + ".T");
    char result[27];
    // The table of all components leads to itself; the component table and its view lead to it as
    // well.
    for (const std::string& n : {env_ + ".ALLT", env_ + ".T", env_ + ".V"}) {
        const std::string f = qdb::fixed(n, 27);
        gsvcoa(f.data(), result, &ier, 27, 27);
        EXPECT_EQ(ier, 0) << n;
        EXPECT_EQ(std::string(host::rtrim({result, 27})), env_ + ".ALLT") << n;
    }
    const std::string none = qdb::fixed(env_ + ".NONE", 27);
    gsvcoa(none.data(), result, &ier, 27, 27);
    EXPECT_EQ(ier, 6);
    EXPECT_EQ(hr().service.dbcod, 916);
    // The type of a qualified table name.
    char type[8];
    qdb::Varchar t = vc(env_ + ".V");
    EXPECT_EQ(gstrid(t.data(), type, &ier, t.size(), 8), 0);
    EXPECT_EQ(std::string(type, 8), "TYPEAAAA");
    // Both refusals return 1, and ier tells them apart: 3 for a name without a qualifier, 1 for a
    // qualified name the catalogue does not have.
    qdb::Varchar u = vc("NODOT");
    EXPECT_EQ(gstrid(u.data(), type, &ier, u.size(), 8), 1);
    EXPECT_EQ(ier, 3);
    EXPECT_EQ(hr().service.dbcod, 2072);
    qdb::Varchar w = vc(env_ + ".NONE");
    EXPECT_EQ(gstrid(w.data(), type, &ier, w.size(), 8), 1);
    EXPECT_EQ(ier, 1);
    EXPECT_EQ(hr().service.dbcod, 905);
}

TEST_P(Structure, ViewOfTheCommandsObjectComesFromItsParameter) {
    int ier = 0;
    ASSERT_EQ(load("TYPEAAAA", &ier), 0);
    // Offsets in the command's description: the type at 8, the component at 59 (4+4+8+8+8+27) and
    // the kind at 67.
    std::memcpy(rec().comm.cdescr + 8, "TYPEAAAA", 8);
    std::memcpy(rec().comm.cdescr + 59, "COMPT001", 8);
    std::memcpy(rec().comm.cdescr + 67, "APPLICAT", 8);
    // Not defined: 715 naming the parameter.
    hr().service.dbcod = 0;
    gsveri("$VU_", &ier, 4);
    EXPECT_EQ(ier, 6);
    EXPECT_EQ(hr().service.dbcod, 715);
    // The variable's name is the prefix followed by the qualified table of the component, here the
    // T of COMPT001.
    const std::string name = "$VU_" + env_ + ".T", view = env_ + ".V";
    const std::string pool = qdb::fixed("$LOCAL", 27);
    const int ln = int(name.size()), lv = int(view.size());
    int rc = 0;
    dbswwr(pool.data(), name.data(), &ln, view.data(), &lv, &rc, 27, name.size(), view.size());
    ASSERT_EQ(rc, 0);
    gsveri("$VU_", &ier, 4);
    EXPECT_EQ(ier, 0);
    // The view's name has replaced the filler in row 1, the row of COMPT001.
    EXPECT_EQ(val("$VIEWNOM", 1), view);
    // A long field needs no view.
    std::memcpy(rec().comm.cdescr + 67, "LNGFIELD", 8);
    // No variable with this prefix was defined, so a zero here shows that the lookup is not
    // required for this kind.
    gsveri("$VD_", &ier, 4);
    EXPECT_EQ(ier, 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, Structure, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
