// The long-field information table on SQLite and PostgreSQL: rows inserted, read by their key and
// deleted; a long field written through the operations gets its row at the close, and its
// deletion removes it.
#include "qdbfront/streams/tests/info_session.h"

using namespace streamtest;
namespace st = qdb::streams;

namespace {

using LongFieldInfo = InfoSession;

TEST_P(LongFieldInfo, RowsCreatedReadAndDeleted) {
    insert("BIN PATH F1", "00112233AABBCCDD");
    std::string ts, id;
    ASSERT_EQ(read("BIN PATH F1", &ts, &id), 0);
    EXPECT_EQ(id, "00112233AABBCCDD");
    ASSERT_EQ(ts.size(), 26u);
    EXPECT_EQ(ts[4], '-');
    EXPECT_EQ(read("BIN PATH F2"), 5020);  // no row
    // A key with trailing blanks still finds the row it was stored without.
    EXPECT_EQ(erase("BIN PATH F1   "), 0);
    EXPECT_EQ(read("BIN PATH F1"), 5020);
}

TEST_P(LongFieldInfo, BadLengthsAndNothingToSelect) {
    struct Case {
        int lgamd, lgmax, lgcol, lgval;
        const char* param;
    } cases[] = {{-1, 0, 2, 0, "LGDMA"}, {3, -1, 2, 0, "LGMAX"}, {3, 4, -1, 0, "LGCOL"}, {3, 4, 2, -2, "LGVAL"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param);
        char names[30], values[8] = {};
        qdb::put_fixed(names, 30, "TS");
        const int one = 1;
        qdb::Dbca d{};
        orcrif("DBLFAIX ", "abc", &c.lgamd, &one, names, &c.lgcol, &c.lgval, &c.lgmax, values, &d, 8, 3, 30, 4);
        EXPECT_EQ(d.dbcod, 2072);
        EXPECT_EQ(std::string(d.dbrtn, 8), "ORCRIF  ");
        EXPECT_EQ(std::string(d.dbparm.text, 5), c.param);
    }
    qdb::Dbca d{};
    const int bad = -1;
    ordeif("DBLFAIX ", "abc", &bad, &d, 8, 3);
    EXPECT_EQ(d.dbcod, 2072);
    // No columns and no datalink to read: nothing runs and the call succeeds.
    char amdata[254];
    qdb::put_fixed(amdata, 254, "BIN PATH F");
    int lgamd = 10, lgval = 0;
    const int zero = 0, width = 4;
    qdb::Dbca r{};
    orreif("DBLFQLM ", amdata, &lgamd, &zero, "", nullptr, &width, &lgval, nullptr, &r, 8, 254, 30, 4);
    EXPECT_EQ(r.dbcod, 0);
    EXPECT_EQ(lgamd, 10);
}

// A row whose access method holds a quote (no driver writes one, an old store may hold it): it
// is found and deleted by its method, the neighbour without the quote left alone.
TEST_P(LongFieldInfo, QuoteInTheMethodIsFoundAndDeleted) {
    qdb::drv::DbError e;
    auto& be = *qdb::drv::driver().be;
    for (const char* acc : {"DB''LF''X", "DBLFX"})
        ASSERT_EQ(be.execImmediate("INSERT INTO " + table("LF_INFO") +
                                       " (\"CUR_ACC_MET\", \"CUR_ACC_MET_DATA\", \"TS\", \"LF_ID\") VALUES ('" + acc +
                                       "', 'BIN PATH Q', CURRENT_TIMESTAMP, 'ID000001')",
                                   e),
                  qdb::drv::Rc::Ok)
            << e.message;
    const std::string acc = "DB'LF'X ", data = "BIN PATH Q";
    char names[30], amdata[254], back[8] = {};
    qdb::put_fixed(names, 30, "LF_ID");
    qdb::put_fixed(amdata, 254, data);
    const int one = 1, lgcol = 5, width = 8;
    int len = int(data.size()), got = 0;
    qdb::Dbca r{};
    orreif(acc.data(), amdata, &len, &one, names, &lgcol, &width, &got, back, &r, 8, 254, 30, 8);
    ASSERT_EQ(r.dbcod, 0) << why(r);
    EXPECT_EQ(std::string(back, std::size_t(std::clamp(got, 0, 8))), "ID000001");
    EXPECT_EQ(erase_as(acc, data), 0);
    EXPECT_EQ(count("LF_INFO", "\"CUR_ACC_MET\" = 'DB''LF''X'"), 0);
    EXPECT_EQ(count("LF_INFO", "\"CUR_ACC_MET\" = 'DBLFX'"), 1);
}

TEST_P(LongFieldInfo, WrittenLongFieldGetsItsRowAndLosesItWhenDeleted) {
    declare("VLKQLM.DBLFAIX_ALGO STRING DELETE_RR\n");
    st::connect_file_lists();
    const std::string acc = "DBLFAIX ", data = "BIN PATH DOC1";
    const int n = static_cast<int>(data.size()), r = 3;
    qdb::Dbca g, l;
    dblfiw(acc.data(), op("W").data(), data.data(), &n, &g, &l, 8, 18, data.size());
    dblfow(acc.data(), op("W").data(), &g, &l, 8, 18);
    dblfwr(acc.data(), op("W").data(), "abc", &r, &g, &l, 8, 18, 3);
    dblfcw(acc.data(), op("W").data(), &g, &l, 8, 18);
    ASSERT_EQ(l.dbcod, 0);
    dblfpw(acc.data(), op("W").data(), &g, &l, 8, 18);
    std::string id;
    ASSERT_EQ(read(data, nullptr, &id), 0);
    EXPECT_EQ(id.size(), 16u);
    EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF"), std::string::npos) << id;
    ASSERT_EQ(run("COMMIT WORK;"), 0);
    st::commit_files(true);
    EXPECT_TRUE(fs::exists(dir / "DOC1"));

    dblfde(acc.data(), data.data(), &n, &g, &l, 8, data.size());
    ASSERT_EQ(l.dbcod, 0);
    EXPECT_EQ(read(data), 5020);
    EXPECT_TRUE(fs::exists(dir / "DOC1"));  // until the commit
    ASSERT_EQ(run("COMMIT WORK;"), 0);
    st::commit_files(true);
    EXPECT_FALSE(fs::exists(dir / "DOC1"));
}

TEST_P(LongFieldInfo, LoggedDeletionKeepsTheFileAndRecordsItInTheRemovalLog) {
    for (const char* mode : {"DELETE_LOG", "DELETE_LOG_ROLL"}) {
        SCOPED_TRACE(mode);
        declare(std::string("VLKQLM.DBLFAIX_ALGO STRING ") + mode + "\n");
        st::connect_file_lists();
        const std::string data = std::string("BIN PATH ") + mode;
        write_file(dir / mode, "bytes");
        insert(data, "00112233AABBCCDD");
        const int n = static_cast<int>(data.size());
        qdb::Dbca g, l;
        dblfde("DBLFAIX ", data.data(), &n, &g, &l, 8, data.size());
        EXPECT_EQ(g.dbcod, 0);
        EXPECT_EQ(read(data), 5020);
        EXPECT_EQ(count("OLD_LF", "\"ACC_MET\" = 'DBLFAIX ' AND \"ACC_MET_DATA\" = '" + data + "'"), 1);
        ASSERT_EQ(run("COMMIT WORK;"), 0);
        st::commit_files(true);
        EXPECT_TRUE(fs::exists(dir / mode));
    }
    // A removal log that cannot take the entry: the deletion still succeeds and the row goes.
    qdb::drv::DbError e;
    ASSERT_EQ(qdb::drv::driver().be->execImmediate("DROP TABLE " + table("OLD_LF"), e), qdb::drv::Rc::Ok) << e.message;
    const std::string data = "BIN PATH NOLOG";
    insert(data, "00112233AABBCCDD");
    const int n = static_cast<int>(data.size());
    qdb::Dbca g, l;
    dblfde("DBLFAIX ", data.data(), &n, &g, &l, 8, data.size());
    EXPECT_EQ(g.dbcod, 0);
    EXPECT_EQ(l.dbcod, 0);
    EXPECT_EQ(read(data), 5020);
}

TEST_P(LongFieldInfo, RowUpdatedByItsKey) {
    insert("BIN PATH U1", "00112233AABBCCDD");
    char names[60], values[32];
    qdb::put_fixed(names, 30, "TS");
    qdb::put_fixed(names + 30, 30, "LF_ID");
    std::memset(values, ' ', 16);
    qdb::put_fixed(values + 16, 16, "FFEEDDCCBBAA9988");
    const int count = 2, lgcol[2] = {2, 5}, lgval[2] = {-1, 16}, width = 16;
    auto update = [&](const std::string& data) {
        const int lgamd = static_cast<int>(data.size());
        qdb::Dbca d{};
        orwrif("DBLFAIX ", data.data(), &lgamd, &count, names, lgcol, lgval, &width, values, &d, 8, data.size(), 30,
               16);
        return d.dbcod;
    };
    ASSERT_EQ(update("BIN PATH U1"), 0);
    std::string id;
    ASSERT_EQ(read("BIN PATH U1", nullptr, &id), 0);
    EXPECT_EQ(id, "FFEEDDCCBBAA9988");
    // An update of a key without a row changes nothing.
    update("BIN PATH U2");
    EXPECT_EQ(read("BIN PATH U2"), 5020);
    // A null value and a bad value length.
    const int nulls[2] = {-1, -2};
    const int lgamd = 11;
    qdb::Dbca d{};
    orwrif("DBLFAIX ", "BIN PATH U1", &lgamd, &count, names, lgcol, nulls, &width, values, &d, 8, 11, 30, 16);
    ASSERT_EQ(d.dbcod, 0);
    std::string ts;
    EXPECT_EQ(read("BIN PATH U1", &ts, &id), 0);
    EXPECT_EQ(ts.size(), 26u);
    const int bad[2] = {-3, 0};
    orwrif("DBLFAIX ", "BIN PATH U1", &lgamd, &count, names, lgcol, bad, &width, values, &d, 8, 11, 30, 16);
    EXPECT_EQ(d.dbcod, 2072);
    EXPECT_EQ(std::string(d.dbparm.text, 5), "LGVAL");
}

TEST_P(LongFieldInfo, UpdateOfAMissingKeyEndsWith430AfterTheBinaryRetry) {
    insert("BIN PATH U1", "00112233AABBCCDD");
    char names[30], values[16];
    qdb::put_fixed(names, 30, "LF_ID");
    qdb::put_fixed(values, 16, "FFEEDDCCBBAA9988");
    const std::string data = "BIN PATH U2";
    const int lgamd = static_cast<int>(data.size()), one = 1, lgcol = 5, lgval = 16, width = 16;
    qdb::Dbca d{};
    orwrif("DBLFAIX ", data.data(), &lgamd, &one, names, &lgcol, &lgval, &width, values, &d, 8, data.size(), 30, 16);
    EXPECT_EQ(d.dbcod, 430) << why(d);
    std::string id;
    ASSERT_EQ(read("BIN PATH U1", nullptr, &id), 0);
    EXPECT_EQ(id, "00112233AABBCCDD");
}

TEST_P(LongFieldInfo, DatalinkServerChosenByPathPrefix) {
    struct Case {
        const char* values;
        const char* path;
        const char* server;
    } cases[] = {{"", "/data/a", ""},
                 {"DEF", "/data/a", "DEF"},
                 {"DEF SRVB,/data/ SRVC,/other/", "/data/a", "SRVB"},
                 {"SRVB,/data/ DEF", "/tmp/a", "DEF"},
                 {"SRVB,/data/", "/tmp/a", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values);
        declare(*c.values ? std::string("VLKQLM.DATALINK_SERVER STRING ") + c.values + "\n" : "");
        char path[254], server[64];
        qdb::put_fixed(path, 254, c.path);
        int len = -1;
        orredl(path, "", server, &len, std::strlen(c.path), 0, 64);
        EXPECT_EQ(std::string(server, std::size_t(std::max(len, 0))), c.server);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, LongFieldInfo,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
