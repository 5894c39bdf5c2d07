// Long fields as a whole through the driver: new identifications, the access-method data of a
// file long field, renaming; and the constant unit name.
#include <cstdlib>

#include "qdbfront/streams/tests/fixture.h"

using namespace streamtest;

namespace {

class LongFieldNames : public StreamDir {
protected:
    void SetUp() override {
        StreamDir::SetUp();
        ::setenv("VLK_LF_DIR", dir.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("VLK_LF_DIR");
        StreamDir::TearDown();
    }
    struct Id {
        std::string fileid;
        int lnflid;
        std::string accmet, adatan;
        qdb::Dbca d1, d2;
    };
    static Id gfid(std::string_view type, std::string_view fileid, int lnflid) {
        Id r;
        r.fileid = qdb::fixed(fileid, 254);
        r.lnflid = lnflid;
        r.accmet.assign(8, '#');
        r.adatan.assign(254, '#');
        int ldatan = 0;
        dbgfid(type.data(), r.fileid.data(), &r.lnflid, r.accmet.data(), r.adatan.data(), &ldatan, &r.d1, &r.d2,
               type.size(), 254, 8, 254);
        r.adatan.resize(static_cast<std::size_t>(ldatan < 0 ? 0 : ldatan));
        return r;
    }
};

TEST_F(LongFieldNames, NewIdentifierFromTheDriver) {
    const Id a = gfid("BIN", "", 0);
    ASSERT_EQ(a.d1.dbcod, 0) << params(a.d2).size();
    EXPECT_EQ(a.accmet, "DBLFAIX ");
    ASSERT_EQ(a.adatan.substr(0, 9), "BIN PATH ");
    EXPECT_EQ(a.fileid.substr(0, static_cast<std::size_t>(a.lnflid)), a.adatan.substr(9));
    EXPECT_GT(a.lnflid, 0);
    const Id b = gfid("BINARY", "", 0);
    EXPECT_NE(b.adatan, a.adatan);  // a new one each time
    const Id e = gfid("EDIT", "x", 1);
    EXPECT_EQ(e.d1.dbcod, 0);
    EXPECT_EQ(e.adatan.substr(0, 10), "EDIT PATH ");
    EXPECT_EQ(e.lnflid, 1);  // given: kept
}

TEST_F(LongFieldNames, RefusedArguments) {
    struct Case {
        const char* type;
        int lnflid;
        int number;
        const char* param;
    };
    for (const Case& c : {Case{"TEXT", 0, 2072, "TYPE"}, Case{"bin", 0, 2072, "TYPE"}, Case{"BIN", -1, 2072, "FILELEN"},
                          Case{"BIN", 250, 1201, "FILEID"}}) {
        const Id r = gfid(c.type, std::string(250, 'f'), c.lnflid);
        EXPECT_EQ(r.d1.dbcod, c.number) << c.type;
        EXPECT_EQ(params(r.d1), std::vector<std::string>{c.param}) << c.type;
        EXPECT_EQ(r.d2.dbcod, 10) << c.type;
    }
}

TEST_F(LongFieldNames, RenameMovesTheFile) {
    write_file(dir / "OLDID", framed("record"));
    const std::string a = "BIN PATH OLDID", b = "BIN PATH NEWID";
    const int la = static_cast<int>(a.size()), lb = static_cast<int>(b.size());
    qdb::Dbca g, l;
    dblfrn("DBLFAIX ", a.data(), &la, b.data(), &lb, &g, &l, 8, a.size(), b.size());
    EXPECT_EQ(g.dbcod, 0);
    EXPECT_EQ(l.dbcod, 0);
    EXPECT_EQ(std::string(g.dbor.text, static_cast<std::size_t>(g.dbor.len)), "RENAME OF A LONG-FIELD");
    EXPECT_FALSE(fs::exists(dir / "OLDID"));
    EXPECT_EQ(read_file(dir / "NEWID"), framed("record"));
    // A long field that is not there: the summary 10 and the driver's detail.
    dblfrn("DBLFAIX ", a.data(), &la, b.data(), &lb, &g, &l, 8, a.size(), b.size());
    EXPECT_EQ(g.dbcod, 10);
    EXPECT_NE(l.dbcod, 0);
}

TEST(UnitName, IsConstant) {
    int unit = 0;
    char name[8];
    orunit(&unit, name, 8);
    EXPECT_EQ(unit, 5);
    EXPECT_EQ(std::string(name, 8), "SYSDA   ");
}

}  // namespace
