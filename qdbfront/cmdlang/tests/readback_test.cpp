// Instances written by INSERT and UPDATE, long fields included, read back through SELECT3 on SQLite
// and on PostgreSQL; and the selection's stream inserted again, so that the new long field's
// information row takes the values the stream carries.
#include "host/arena/arena.h"
#include "qdbfront/cmdlang/tests/modify_fixture.h"
#include "qdbfront/select/tests/stream_text.h"

namespace {

using modtest::B;
using modtest::be16;
using modtest::be32;
using modtest::C;
using modtest::Column;
using modtest::D;
using modtest::dbda;
using modtest::desc;
using modtest::instance;
using modtest::join;
using modtest::kPieceColumns;
using modtest::long_field;
using modtest::Modify;
using modtest::piece_data;
using modtest::Rec;
using qdb::cmd::rec;

class ReadBack : public Modify {
protected:
    void SetUp() override {
        Modify::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        base_ = host::arena_alloc(8);
        variable("$VS_" + env_ + ".PIECE", env_ + ".PIECE");
        variable("$VS_" + env_ + ".PIECELF", env_ + ".PIECELF");
    }
    void TearDown() override {
        if (base_) host::arena_free(base_);
        Modify::TearDown();
    }
    // SELECT3 of the components the force list names into OUT.STR, long fields included.
    int select3(const std::vector<Rec>& force) {
        rec().rev = qdb::cmd::Gscrev{0, 0, 0, 0};
        gscxtz();
        for (auto [o, v] : {std::pair{"FORCE_LIST", "COMP"}, {"EXTRACT_COMPONENTS", "YES"},
                            {"PROCESS_LF_RELATIONS", "YES"}, {"PROCESS_LONG_FIELDS", "YES"},
                            {"IDENTIFICATION", "LOCAL"}, {"SYMB_VAR", "NONE"}, {"IF_SELECT_FAILS", "NEXT_COI"},
                            {"CUROUTSTREAM_CURSOR", "NEW"}})
            option(o, v);
        stream("FORCE.STR", force);
        variable("$FORCE_LIST_STREAM", "FORCE.STR");
        variable("$CUROUTSTREAM", "OUT.STR");
        std::memcpy(rec().apio.proc, "SELECT3 ", 8);
        area()->dbcod = 0;
        int rc = -1;
        gspse3(&rc);
        return rc;
    }
    // A force-list description in the 83 bytes the selection takes.
    static Rec listed(const std::string& coi, const std::string& comp = "", const std::string& table = "",
                      const std::string& row = "") {
        std::string r = desc(coi, comp, comp.empty() ? "LOC_SELF" : "APPLICAT", table, row).substr(0, 83);
        r.replace(4, 4, be32(83));
        return C(r);
    }
    std::vector<std::string> out() { return seltest::stream_records("OUT.STR", static_cast<char*>(host::ptr(base_))); }
    // The identification and the three codes of a long field's information row.
    std::string info(const std::string& data) { return info_row(data, "LF_ID,PAGE_CODE,FLOAT_CODE,ENDIANS_CODE"); }

    host::A32 base_ = 0;
};

// The relation row of a long field under the component `father`, with the long field's records.
std::vector<Rec> owned_long_field(const std::string& coi, const std::string& id, const std::string& father,
                                  const std::string& data, const std::vector<std::string>& records) {
    const std::vector<Column> cols = {{452, 8, 1, 0, "$COID"},
                                      {452, 8, 9, 0, "$COMPID"},
                                      {453, 8, 17, 0, "$COMPID_FATHER"},
                                      {453, 8, 25, 0, "$CUR_ACC_MET"},
                                      {449, 254, 33, 0, "$CUR_ACC_MET_DATA"}};
    std::vector<Rec> out = long_field(coi, id, data, records);
    out[1] = B(dbda("PIECELF", cols));
    out[2] = D(qdb::fixed("????????", 8) + qdb::fixed(id, 8) + qdb::fixed(father, 8) + qdb::fixed("DBLFAIX", 8) +
               be16(int(data.size())) + data);
    return out;
}

const std::vector<std::string> kFirst = {"first record", std::string(3000, 'x'), std::string("\0\x01\xff", 3)};

TEST_P(ReadBack, InsertedAndUpdatedInstancesComeBackThroughSelect3) {
    options({{"PROCESS_LONG_FIELDS", "YES"}});
    ASSERT_EQ(command(gspins, join({instance("COI00001", {{"P1", 1}, {"P2", 2}}),
                                    owned_long_field("COI00001", "L1", "P1", "BIN PATH R1", kFirst),
                                    instance("COI00002", {{"P3", 3}})})),
              0)
        << why();
    ASSERT_EQ(sql("COMMIT WORK;"), 0);
    // P2 and the long field of COI00001 changed by UPDATE: the long field under a new name.
    std::vector<Rec> lf = owned_long_field("COI00001", "L1", "P1", "BIN PATH R2", {"2", "second", std::string(20000, 'y')});
    lf[0] = C(desc("COI00001", "PIECELF1", "LGFLDREL", "", "L1"));
    std::vector<Rec> input = {C(desc("COI00001", "", "LOC_SELF")), C(desc("COI00001", "PIECE001", "APPLICAT", "", "P2")),
                              B(dbda("PIECE", kPieceColumns)), D(piece_data("????????", "????????", 20, "twenty"))};
    input.insert(input.end(), lf.begin(), lf.end());
    options({{"PROCESS_LONG_FIELDS", "YES"}}, false);
    ASSERT_EQ(command(gspupd, input), 0) << why();
    ASSERT_EQ(sql("COMMIT WORK;"), 0);

    const std::string t = env_ + ".PIECE";
    ASSERT_EQ(select3({listed("COI00001"), listed("COI00001", "PIECE001", t, "P1"),
                       listed("COI00001", "PIECE001", t, "P2"),
                       listed("COI00002"),
                       listed("COI00002", "PIECE001", t, "P3")}),
              0)
        << why();
    std::vector<std::string> got = out();
    for (std::string& line : got)
        if (line.starts_with("L info ")) line = "L info";  // its size is the information row's
    const std::string piece = " " + env_ + ".PIECE";
    const std::vector<std::string> expected = {
        "D LOC_SELF COI00001 !0000000",
        "D APPLICAT COI00001 P1      " + piece,
        "A $COID,$COMPID,N,TXT",
        "R COI00001|P1|1|n1",
        "D APPLICAT COI00001 P2      " + piece,
        "R COI00001|P2|20|twenty",
        "D LGFLDREL COI00001 L1      " + piece + "LF",
        "A $COID,$COMPID,$COMPID_FATHER,$CUR_ACC_MET,$CUR_ACC_MET_DATA",
        "R COI00001|L1|P1|DBLFAIX|BIN PATH R2",
        "D LNGFIELD COI00001 DBLFAIX BIN PATH R2",
        "L info",
        "L 2",
        "L second",
        "L " + std::string(20000, 'y'),
        "D LOC_SELF COI00002 !0000000",
        "D APPLICAT COI00002 P3      " + piece,
        "A $COID,$COMPID,N,TXT",
        "R COI00002|P3|3|n3",
    };
    EXPECT_EQ(got, expected);
}

TEST_P(ReadBack, SelectedLongFieldInsertedAgainKeepsItsInformation) {
    options({{"PROCESS_LONG_FIELDS", "YES"}});
    ASSERT_EQ(command(gspins, join({instance("COI00001", {{"P1", 1}}),
                                    owned_long_field("COI00001", "L1", "P1", "BIN PATH R1", kFirst)})),
              0)
        << why();
    ASSERT_EQ(sql("EXECUTE IMMEDIATE UPDATE QLMSYS.LF_INFO SET PAGE_CODE = 7, FLOAT_CODE = 8, ENDIANS_CODE = 9 "
                  "WHERE CUR_ACC_MET_DATA = 'BIN PATH R1';"),
              0);
    ASSERT_EQ(sql("COMMIT WORK;"), 0);
    const std::string before = info("BIN PATH R1");
    ASSERT_EQ(before.substr(before.find('|')), "|7|8|9");
    const std::string t = env_ + ".PIECE";
    ASSERT_EQ(select3({listed("COI00001"), listed("COI00001", "PIECE001", t, "P1")}),
              0)
        << why();
    // The selection inserted again under new identifiers: the new long field's information row
    // takes the codes and identification of the one selected.
    std::filesystem::copy_file(streams_ / "OUT.STR", streams_ / "AGAIN.STR");
    options({{"PROCESS_LONG_FIELDS", "YES"}, {"GEN_NEW_COID", "YES"}});
    variable("$CURINSTREAM", "AGAIN.STR");
    variable("$GENERATE_LIST_STREAM", "GEN.STR");
    area()->dbcod = 0;
    int ier = -1;
    gspins(&ier);
    ASSERT_EQ(ier, 0) << why();
    ASSERT_EQ(sql("COMMIT WORK;"), 0);
    const std::vector<std::string> refs = rows("PIECELF", "$COID,$CUR_ACC_MET_DATA");
    ASSERT_EQ(refs.size(), 2u);
    // A generated identifier may hold any printable byte, '|' too: the reference follows the last one.
    std::string copy;
    for (const std::string& r : refs)
        if (r.substr(r.rfind('|') + 1) != "BIN PATH R1") copy = r.substr(r.rfind('|') + 1);
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(read_lf("DBLFAIX", copy), kFirst);
    EXPECT_EQ(info(copy), before);
}

INSTANTIATE_TEST_SUITE_P(Backends, ReadBack, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
