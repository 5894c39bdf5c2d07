// The generic object writer's searches on a real database (SQLite, and PostgreSQL beside the
// private server of scripts/pg): the part and the object found by their significant columns or by
// their identifiers, the flags and identifiers handed back, and the write the model and attribute
// writers queue for it run and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/dbdriver/driver.h"
#include "host/dmhost/dmhost.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/tests/bound_routines.h"
#include "pdsqlcor/tests/front_end_state.h"
#include "pdqryobj/tests/object_write_request.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/tests/error_params.h"
#include "pdsqlcor/tests/global_pool.h"
#include "pdsqlcor/tests/layer_tap.h"
#include "qdbfront/sql/tests/connected_fixture.h"

namespace {

using objtest::Cols, objtest::Request, objtest::Rows, objtest::hex, objtest::pad;
using Flags = std::array<int, 4>;

using pdqtest::gwr;
const host::Bound<int(const char*, void*, std::size_t)> statement{"PDSQLCOR", "DMEXEC"};

const host::Bound<decltype(dmgrop)> grop{"PDQRYOBJ", "DMGROP"};
const host::Bound<decltype(dmggwz)> gwzGenericObjectWriter{"PDQRYOBJ", "DMGGWZ"};

class GenericObjectWriter : public qdbtest::Connected {
protected:
    void SetUp() override {
        pdtest::clear_taps();
        qdb::drv::refuse_none();
        host::journal::reset();
        host::dm::reset();
        // The model writer keeps the lock word it read last: an earlier test's must not hold here.
        ::setenv("VLKCSB_DBMS_LOCK", "NO", 1);
        guerjo();
        QDB_CONNECT(
            "CREATE TABLE &ENV.GW_PART ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, S_PART_NUMBER "
            "VARCHAR(20), C_PART_VERSION CHAR(3), C_NOTE VARCHAR(40), C_LASTMOD TIMESTAMP);\n"
            "CREATE TABLE &ENV.GW_MODEL ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, S_TYPE_REP "
            "VARCHAR(20), C_REVISION CHAR(3), C_NICKNAME VARCHAR(40), C_COMPNAME_DATA VARCHAR(18), C_COMPID_DATA "
            "CHAR(8), C_VERSION INTEGER, C_RESPONSIBLE CHAR(8), C_LAST_REPOSITORY VARCHAR(263), C_CREATE TIMESTAMP, "
            "C_CREATE_USER CHAR(8), C_LASTMOD TIMESTAMP, C_LASTMOD_USER CHAR(8), C_SOFT_VER VARCHAR(20), C_INTFORM "
            "INTEGER);\n"
            "CREATE TABLE &ENV.DOC_GW ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, S_DOC_NAME "
            "VARCHAR(40), C_COMPNAME_DATA VARCHAR(18), C_COMPID_DATA CHAR(8), C_VERSION INTEGER, C_RESPONSIBLE "
            "CHAR(8));\n"
            "CREATE TABLE &ENV.GW_DATA ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, K INTEGER);\n"
            "CREATE TABLE &ENV.GW_LF ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL);\n"
            "CREATE TABLE &ENV.VERSION_CONTENT ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, VERSION_ID "
            "CHAR(8), ITEM_COID CHAR(8), ITEM_COMPID CHAR(8), ITEM_ENV CHAR(8), ITEM_TYPE INTEGER, ITEM_INFO "
            "CHAR(8));\n");
        env8_ = pad(env_, 8);
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".GW_PART VALUES (" + hex("PARTCOID") + ", " + hex("00000000") +
                       ", 'A-100', '002', NULL, NULL)"),
                  0);
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".GW_MODEL VALUES (" + hex("PARTCOID") + ", " + hex("MODELID1") +
                       ", 'CATPART', 'B03', 'A', 'GW_DATA', " + hex("DATAID01") + ", 7, 'OWNER1', NULL, NULL, NULL, NULL, NULL, NULL, NULL)"),
                  0);
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".GW_MODEL VALUES (" + hex("PARTCOID") + ", " + hex("MODELID2") +
                       ", 'TWICE', 'A01', NULL, 'GW_DATA', " + hex("DATAID02") + ", 1, 'OWNER1', NULL, NULL, NULL, NULL, NULL, NULL, NULL)"),
                  0);
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".GW_MODEL VALUES (" + hex("PARTCOID") + ", " + hex("MODELID3") +
                       ", 'TWICE', 'A01', NULL, 'GW_DATA', " + hex("DATAID03") + ", 1, 'OWNER1', NULL, NULL, NULL, NULL, NULL, NULL, NULL)"),
                  0);
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".GW_MODEL VALUES (" + hex("PARTCOID") + ", " + hex("MODELID4") +
                       ", NULL, 'C01', NULL, 'GW_DATA', " + hex("DATAID04") + ", 2, 'OWNER2', NULL, NULL, NULL, NULL, NULL, NULL, NULL)"),
                  0);
        for (const char* id : {"DATAID01", "DATAID04"})
            ASSERT_EQ(exec("INSERT INTO " + env_ + ".GW_DATA VALUES (" + hex("PARTCOID") + ", " + hex(id) + ", 1)"), 0);
        ASSERT_EQ(exec("COMMIT WORK"), 0);
    }
    void TearDown() override {
        pdtest::clear_taps();
        qdb::drv::refuse_none();
        for (const char* table : {"GW_PART", "GW_MODEL", "DOC_GW", "GW_DATA", "VELKA_MODEL"})
            for (const char* m : {"S", "U", "I", "D"})
                pdtest::GlobalPool::forget(std::string("$VIEW") + m + "_" + table);
        close_session();
        host::dm::reset();
        host::journal::reset();
        guerjo();
        ::unsetenv("VLKCSB_DBMS_LOCK");
    }

    struct Result {
        int r = -1, ier = -1;
        Flags flags{-1, -1, -1, -1};
        std::string coid = std::string(8, 'x'), compid = std::string(8, 'x');
        std::vector<std::string> vals;
    };
    // The write kind by the mode: a model, a table row or the part alone.
    Result write(int mode, const Cols& master, const Cols& object, const std::string& objtab = "GW_MODEL") {
        const std::string kind = mode == 1 ? "WRTMODEL" : mode == 2 ? "WRTTABLE" : "WRTPART ";
        Request q(master, object);
        Result res;
        const int volkey = 0, ia[3] = {0, 0, 0};
        const std::string k = pad(kind, 8), text8(8, ' '), mt = pad("GW_PART", 18), ot = pad(objtab, 18),
                          store = pad("B", 8), place = pad("GW_LF", 263);
        res.r = gwr(&mode, k.data(), &volkey, ia, text8.data(), &q.nmas, &q.nobj, q.names.data(), q.texts.data(),
                    env8_.data(), mt.data(), ot.data(), store.data(), place.data(), res.flags.data(), res.coid.data(),
                    res.compid.data(), &res.ier, &pair_, 8, 8, 18, 512, 8, 18, 18, 8, 263, 8, 8);
        EXPECT_EQ(res.r != 0, res.ier != 0);
        for (int i = 0; i < q.nmas + q.nobj; ++i) {
            std::string v = q.texts.substr(std::size_t(i) * 512, 512);
            v.erase(v.find_last_not_of(' ') + 1);
            res.vals.push_back(v);
        }
        return res;
    }

    int exec(const std::string& s) { return statement(s.data(), &pair_, s.size()); }
    // The queue the write left, run and its context freed.
    int complete() {
        const int release = 1;
        int ier = 0;
        return grop(&release, &pair_, &ier) ? ier : 0;
    }
    Rows rows(const std::string& table) {
        const char* columns = table == "GW_PART" ? "S_PART_NUMBER, C_PART_VERSION, C_NOTE"
                              : table == "GW_MODEL"
                                  ? "S_TYPE_REP, C_REVISION, C_NICKNAME, C_COMPNAME_DATA, C_COMPID_DATA, C_VERSION, "
                                    "C_RESPONSIBLE"
                                  : "K";
        const int n = table == "GW_PART" ? 5 : table == "GW_MODEL" ? 9 : 3;
        return objtest::rows(&pair_,
                             "SELECT $COID, $COMPID, " + std::string(columns) + " FROM " + env_ + "." + table +
                                 " ORDER BY $COID, $COMPID",
                             n);
    }
    std::vector<Rows> all() { return {rows("GW_PART"), rows("GW_MODEL"), rows("GW_DATA")}; }

    std::string env8_;
    pdsql::ErrorPair pair_{};
};

const Cols kPartGenericObjectWriter = {{"S_PART_NUMBER", "'A-100'"}};
const std::string kNew = "new";

TEST_P(GenericObjectWriter, PartAndObjectAreFoundOrNew) {
    struct Case {
        const char* name;
        int mode;
        Cols master, object;
        Flags flags;
        std::string coid, compid;  // kNew: an identifier the writer gave
        std::size_t parts, models;  // rows once the queue has run
    };
    const Case cases[] = {
        // A new part has a new object, in every mode.
        {"new part, part only",
         3,
         {{"S_PART_NUMBER", "'B-200'"}, {"C_NOTE", "'x'"}},
         {},
         {1, 1, 1, 1},
         kNew,
         "00000000",
         2,
         4},
        {"new part, model",
         1,
         {{"S_PART_NUMBER", "'B-200'"}},
         {{"S_TYPE_REP", "'CATPART'"}},
         {1, 1, 1, 1},
         kNew,
         kNew,
         2,
         5},
        // Only significant columns and the version: no part columns written.
        {"existing part, version only",
         3,
         {{"S_PART_NUMBER", "'A-100'"}, {"C_PART_VERSION", "'002'"}},
         {},
         {0, 0, 0, 0},
         "PARTCOID",
         "00000000",
         1,
         4},
        {"existing part, one more column",
         3,
         {{"S_PART_NUMBER", "'A-100'"}, {"C_NOTE", "'n'"}},
         {},
         {0, 0, 0, 1},
         "PARTCOID",
         "00000000",
         1,
         4},
        // In mode 1 an existing part never has its columns written.
        {"existing model, revision only",
         1,
         {{"S_PART_NUMBER", "'A-100'"}, {"C_NOTE", "'n'"}},
         {{"S_TYPE_REP", "'CATPART'"}, {"C_REVISION", "'B03'"}},
         {0, 0, 0, 0},
         "PARTCOID",
         "MODELID1",
         1,
         4},
        {"existing model, nickname",
         1,
         kPartGenericObjectWriter,
         {{"S_TYPE_REP", "'CATPART'"}, {"C_NICKNAME", "'N'"}},
         {0, 0, 1, 0},
         "PARTCOID",
         "MODELID1",
         1,
         4},
        {"new model of an existing part",
         1,
         kPartGenericObjectWriter,
         {{"S_TYPE_REP", "'DRAWING'"}},
         {0, 1, 1, 0},
         "PARTCOID",
         kNew,
         1,
         5},
        // A significant object column that is NULL is searched with IS NULL.
        {"object by a null column",
         1,
         kPartGenericObjectWriter,
         {{"S_TYPE_REP", "NULL"}},
         {0, 0, 0, 0},
         "PARTCOID",
         "MODELID4",
         1,
         4},
        // Without significant master columns that match but with both identifiers: found by them.
        {"part by its identifiers",
         3,
         {{"S_PART_NUMBER", "'NONE'"},
          {"$COID", hex("PARTCOID")},
          {"$COMPID", "'00000000'"},
          {"C_PART_VERSION", "'999'"}},
         {},
         {0, 0, 0, 0},
         "PARTCOID",
         "00000000",
         1,
         4},
        // Nothing to search the part by: new, not whichever part comes first.
        {"no column to search by",
         3,
         {{"C_NOTE", "'n'"}},
         {},
         {1, 1, 1, 1},
         kNew,
         "00000000",
         2,
         4},
        // A single "$COID" column, bound or as a literal.
        {"single COID bound",
         3,
         {{"$COID", "'PARTCOID'"}},
         {},
         {0, 0, 0, 0},
         "PARTCOID",
         "00000000",
         1,
         4},
        {"single COID literal",
         3,
         {{"$COID", hex("PARTCOID")}},
         {},
         {0, 0, 0, 0},
         "PARTCOID",
         "00000000",
         1,
         4},
        // An object found by its two identifiers under the part.
        {"object by its identifiers",
         2,
         kPartGenericObjectWriter,
         {{"S_TYPE_REP", "'none'"}, {"$COID", "'PARTCOID'"}, {"$COMPID", hex("MODELID1")}},
         {0, 0, 0, 0},
         "PARTCOID",
         "MODELID1",
         1,
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = write(c.mode, c.master, c.object);
        ASSERT_EQ(r.r, 0) << r.ier;
        EXPECT_EQ(r.flags, c.flags);
        for (const auto& [got, want] : {std::pair{r.coid, c.coid}, std::pair{r.compid, c.compid}}) {
            if (want != kNew) EXPECT_EQ(got, want);
            else EXPECT_TRUE(got != std::string(8, ' ') && got != "PARTCOID" && got != "00000000") << got;
        }
        ASSERT_EQ(complete(), 0);
        EXPECT_EQ(rows("GW_PART").size(), c.parts);
        EXPECT_EQ(rows("GW_MODEL").size(), c.models);
        // The rows of the write are there under the identifiers handed back.
        if (c.mode == 3 || c.flags[0]) {
            const Rows part = objtest::rows(&pair_, "SELECT $COMPID FROM " + env_ + ".GW_PART WHERE $COID = " +
                                                        hex(r.coid), 1);
            EXPECT_EQ(part, (Rows{{"00000000"}}));
        }
        if (c.mode == 1) {
            const Rows model = objtest::rows(&pair_, "SELECT $COID FROM " + env_ + ".GW_MODEL WHERE $COMPID = " +
                                                         hex(r.compid), 1);
            EXPECT_EQ(model, (Rows{{r.coid}}));
        }
        ASSERT_EQ(exec("ROLLBACK WORK"), 0);
    }
}

TEST_P(GenericObjectWriter, OnlyTheCoidOfAPartIsNoSearchByIdentifiers) {
    // Columns that match nothing and a "$COID" of a stored part: the part is new.
    const Result r = write(3, {{"S_PART_NUMBER", "'NONE'"}, {"$COID", hex("PARTCOID")}}, {});
    ASSERT_EQ(r.r, 0) << r.ier;
    EXPECT_EQ(r.flags, (Flags{1, 1, 1, 1}));
}

TEST_P(GenericObjectWriter, TheStoredVersionAndRevisionComeBackIntoTheValues) {
    const Result r = write(2, {{"$COID", "'PARTCOID'"}, {"$COMPID", "'00000000'"}, {"C_PART_VERSION", "'999'"}},
                           {{"$COID", "'PARTCOID'"}, {"$COMPID", "'MODELID1'"}, {"C_REVISION", "'ZZZ'"}});
    ASSERT_EQ(r.r, 0) << r.ier;
    EXPECT_EQ(r.vals[2], "'002'");
    EXPECT_EQ(r.vals[5], "'B03'");
    EXPECT_EQ(r.compid, "MODELID1");
}

TEST_P(GenericObjectWriter, AStoredVersionThatIsNullStaysNull) {
    ASSERT_EQ(exec("UPDATE " + env_ + ".GW_PART SET C_PART_VERSION = NULL"), 0);
    ASSERT_EQ(exec("UPDATE " + env_ + ".GW_MODEL SET C_REVISION = NULL"), 0);
    const Result r = write(2, {{"$COID", "'PARTCOID'"}, {"$COMPID", "'00000000'"}, {"C_PART_VERSION", "'999'"}},
                           {{"$COID", "'PARTCOID'"}, {"$COMPID", "'MODELID1'"}, {"C_REVISION", "'ZZZ'"}});
    ASSERT_EQ(r.r, 0) << r.ier;
    EXPECT_EQ(r.vals[2], "NULL");
    EXPECT_EQ(r.vals[5], "NULL");
    ASSERT_EQ(complete(), 0);
    EXPECT_EQ(objtest::rows(&pair_, "SELECT C_REVISION FROM " + env_ + ".GW_MODEL WHERE $COMPID = " + hex("MODELID1"),
                            1),
              (Rows{{"<null>"}}));
}

TEST_P(GenericObjectWriter, AModelWithoutADataRecordDropsNoneOfAnother) {
    // What the fetch of an earlier write left is not taken for columns that are null: whether the
    // write or its completion then fails, the data record of the other model stays.
    for (const char* nulls : {"C_COMPID_DATA = NULL, C_VERSION = NULL, C_RESPONSIBLE = NULL",
                              "C_COMPNAME_DATA = NULL, C_COMPID_DATA = NULL"}) {
        SCOPED_TRACE(nulls);
        ASSERT_EQ(
            write(1, kPartGenericObjectWriter, {{"S_TYPE_REP", "'CATPART'"}, {"C_NICKNAME", "'a'"}})
                .r,
            0);
        ASSERT_EQ(complete(), 0);
        ASSERT_EQ(exec("ROLLBACK WORK"), 0);
        ASSERT_EQ(exec("UPDATE " + env_ + ".GW_MODEL SET " + nulls + " WHERE $COMPID = " + hex("MODELID4")), 0);
        if (write(1, kPartGenericObjectWriter, {{"S_TYPE_REP", "NULL"}, {"C_NICKNAME", "'b'"}}).r ==
            0)
            complete();
        guerjo();
        EXPECT_EQ(objtest::rows(&pair_, "SELECT $COMPID FROM " + env_ + ".GW_DATA ORDER BY $COMPID", 1),
                  (Rows{{"DATAID01"}, {"DATAID04"}}));
        ASSERT_EQ(exec("ROLLBACK WORK"), 0);
    }
}

TEST_P(GenericObjectWriter, AModelWrittenAgainDropsItsPreviousDataRecord) {
    // The data record the model row names (GW_DATA, DATAID01) goes; the other stays.
    const Result r = write(1, kPartGenericObjectWriter,
                           {{"S_TYPE_REP", "'CATPART'"}, {"C_NICKNAME", "'again'"}});
    ASSERT_EQ(r.r, 0) << r.ier;
    ASSERT_EQ(complete(), 0);
    EXPECT_EQ(objtest::rows(&pair_, "SELECT $COMPID FROM " + env_ + ".GW_DATA", 1), (Rows{{"DATAID04"}}));
    EXPECT_EQ(objtest::rows(&pair_, "SELECT C_NICKNAME FROM " + env_ + ".GW_MODEL WHERE $COMPID = " + hex("MODELID1"),
                            1),
              (Rows{{"again"}}));
}

TEST_P(GenericObjectWriter, FailuresGiveTheirCodeAndWriteNothing) {
    struct Case {
        const char* name;
        int mode;
        Cols master, object;
        int ier;
    };
    const Case cases[] = {
        {"two objects match", 1, kPartGenericObjectWriter, {{"S_TYPE_REP", "'TWICE'"}}, 16274},
        {"part not found by its identifiers",
         3,
         {{"S_PART_NUMBER", "'NONE'"}, {"$COID", "'NOSUCHID'"}, {"$COMPID", "'00000000'"}},
         {},
         16895},
        // Neither a value nor a name may change the search.
        {"value that is no literal", 3, {{"S_PART_NUMBER", "'A' OR 1=1"}}, {}, 16410},
        {"name that is none", 3, {{"S_PART;DROP", "'A'"}}, {}, 16410},
        {"mode out of range", 4, kPartGenericObjectWriter, {}, 16267},
    };
    const std::vector<Rows> before = all();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = write(c.mode, c.master, c.object);
        EXPECT_EQ(r.r, 1);
        EXPECT_EQ(r.ier, c.ier);
        guerjo();
        EXPECT_EQ(all(), before);
    }
    // The database refuses the catalogue query of a table row's write.
    qdb::drv::refuse_statements({.match = "SELECT * FROM", .step = qdb::drv::Step::Prepare, .times = 1});
    const Result refused = write(2, {{"$COID", "'PARTCOID'"}, {"$COMPID", "'00000000'"}},
                                 {{"$COID", "'PARTCOID'"}, {"$COMPID", "'MODELID1'"}, {"C_REVISION", "'ZZZ'"}});
    EXPECT_EQ(qdb::drv::refuse_none(), 1);
    EXPECT_EQ(refused.r, 1);
    EXPECT_EQ(refused.ier, 410);
    guerjo();
    EXPECT_EQ(all(), before);
    // The cursor is not left behind: the next write runs.
    const Result ok = write(3, kPartGenericObjectWriter, {});
    EXPECT_EQ(ok.r, 0) << ok.ier;
}

TEST_P(GenericObjectWriter, TheHostMayRefuseAWriteToAnExistingPart) {
    host::dm::refuse_writes("GW_MODEL");
    // The existing object's table is checked; a new part is never checked.
    Result r = write(1, kPartGenericObjectWriter, {{"S_TYPE_REP", "'CATPART'"}});
    EXPECT_EQ(r.ier, 16761);
    guerjo();
    r = write(1, {{"S_PART_NUMBER", "'NEW'"}}, {{"S_TYPE_REP", "'CATPART'"}});
    EXPECT_EQ(r.r, 0) << r.ier;
    // A new object of an existing part: the master row is checked.
    r = write(1, kPartGenericObjectWriter, {{"S_TYPE_REP", "'OTHER'"}});
    EXPECT_EQ(r.r, 0) << r.ier;
    host::dm::refuse_writes("GW_PART");
    r = write(1, kPartGenericObjectWriter, {{"S_TYPE_REP", "'OTHER'"}});
    EXPECT_EQ(r.ier, 16761);
    guerjo();
    // A document model is not checked.
    r = write(1, kPartGenericObjectWriter, {{"S_DOC_NAME", "'d'"}}, "DOC_GW");
    EXPECT_EQ(r.r, 0) << r.ier;
}

// The front end meets the cursor of the statement ended already: closed before its close,
// purged before its purge.
std::function<void(std::string_view)> ended_before(const char* head, int nth, bool& hit) {
    return [head, nth, &hit, seen = 0](std::string_view s) mutable {
        if (hit || !s.starts_with(head) || ++seen != nth) return;
        hit = true;
        EXPECT_EQ(pdtest::front::exec(std::string(head) + ";"), 0);
    };
}

TEST_P(GenericObjectWriter, AFailingSearchStatementEndsTheCall) {
    // Each statement of the searches in turn fails: the database refuses the part's or the
    // object's select at a step, or the close finds its cursor closed already (that of an object
    // found, or of one not found). The next call is not hindered.
    using qdb::drv::Step;
    const std::string part = "S_PART_NUMBER='A-100'", object = "S_TYPE_REP='CATPART'";
    struct Case {
        const char* head;
        std::optional<Step> refused;
        const std::string& match;
        int ier;
        const char* rep = "'CATPART'";  // the object's: another finds none
        int nth = 1;
    };
    for (const Case& c : {Case{"DECLARE CURS1 CURSOR FOR SELECT $COID", Step::Prepare, part, 410},
                          Case{"OPEN CURS1", Step::Run, part, 410},
                          Case{"FETCH CURS1 USING DESCRIPTOR :LAB1", Step::Fetch, part, 410},
                          Case{"CLOSE CURS1", {}, part, 948},
                          Case{"DECLARE CURS1 CURSOR FOR SELECT $COMPID", Step::Prepare, object, 410},
                          Case{"OPEN CURS1 USING DESCRIPTOR :DMGGWR_IN", Step::Run, object, 410},
                          Case{"FETCH CURS1 USING DESCRIPTOR :LAB2", Step::Fetch, object, 410},
                          Case{"CLOSE CURS1", {}, object, 948, "'NOSUCH'", 2}}) {
        SCOPED_TRACE(std::string(c.head) + " " + c.rep);
        bool hit = false;
        if (c.refused) qdb::drv::refuse_statements({.match = c.match, .step = *c.refused, .times = 1});
        else pdtest::tap("dbexec").before = ended_before(c.head, c.nth, hit);
        const Result r = write(1, kPartGenericObjectWriter, {{"S_TYPE_REP", c.rep}});
        pdtest::clear_taps();
        if (c.refused) hit = qdb::drv::refuse_none() == 1;
        EXPECT_TRUE(hit);
        EXPECT_EQ(r.r, 1);
        EXPECT_EQ(r.ier, c.ier);
        guerjo();
        const Result again = write(1, kPartGenericObjectWriter, {{"S_TYPE_REP", "'CATPART'"}});
        EXPECT_EQ(again.r, 0) << again.ier;
    }
    // A search's descriptor finds no room in the label table: the part's at once, the object's
    // once the part is found.
    for (const char* label : {"LAB1_DMGGWR", "LAB2_DMGGWR"}) {
        SCOPED_TRACE(label);
        // Registered again, a label an earlier call left would take no slot of its own.
        for (const char* l : {"LAB1_DMGGWR", "LAB2_DMGGWR"}) pdtest::front::drop_label(l);
        std::optional<pdtest::front::FullLabelTable> full;
        if (std::string_view(label) == "LAB1_DMGGWR") {
            full.emplace();
        } else {
            pdtest::tap("dbexec").before = [&](std::string_view s) {
                if (!full && s.starts_with("DECLARE CURS1 CURSOR FOR SELECT $COMPID")) full.emplace();
            };
        }
        const Result r = write(1, kPartGenericObjectWriter, {{"S_TYPE_REP", "'CATPART'"}});
        pdtest::clear_taps();
        ASSERT_TRUE(full && full->full());
        full.reset();
        EXPECT_EQ(r.r, 1);
        EXPECT_EQ(r.ier, 855);
        guerjo();
        const Result again = write(1, kPartGenericObjectWriter, {{"S_TYPE_REP", "'CATPART'"}});
        EXPECT_EQ(again.r, 0) << again.ier;
    }
}

TEST_P(GenericObjectWriter, AFailureAfterTheSearchesLeavesNothingTheNextWriteRuns) {
    // The n-th statement of a head fails: the closing statements of a search and the purges
    // around the object search find their cursor ended already, the database refuses the
    // object's second fetch, and the host refuses the write once the writer has queued its
    // statements.
    struct Case {
        const char* name;
        const char* head;  // nullptr: the host refuses the write
        int nth;
        Cols master;
        int ier;
    };
    const Cols model = {{"S_TYPE_REP", "'CATPART'"}, {"C_NICKNAME", "'stale'"}};
    const Case cases[] = {
        {"close of a part search that found none",
         "CLOSE CURS1",
         1,
         {{"S_PART_NUMBER", "'NEW'"}},
         948},
        {"purge before the object search", "PURGE CURS1", 1, kPartGenericObjectWriter, 944},
        {"second fetch of the object", "FETCH CURS1 USING DESCRIPTOR :LAB2", 2,
         kPartGenericObjectWriter, 410},
        {"close of the object search", "CLOSE CURS1", 2, kPartGenericObjectWriter, 948},
        {"purge at the end", "PURGE CURS1", 2, kPartGenericObjectWriter, 944},
        {"write refused", nullptr, 0, kPartGenericObjectWriter, 16761},
    };
    const std::vector<Rows> before = all();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool hit = false;
        const bool fetch = c.head && std::string_view(c.head).starts_with("FETCH");
        if (fetch) {
            qdb::drv::refuse_statements(
                {.match = "S_TYPE_REP='CATPART'", .step = qdb::drv::Step::Fetch, .after = c.nth - 1, .times = 1});
        } else if (c.head) {
            pdtest::tap("dbexec").before = ended_before(c.head, c.nth, hit);
        } else {
            host::dm::refuse_writes("GW_MODEL");
            hit = true;
        }
        const Result r = write(1, c.master, model);
        pdtest::clear_taps();
        if (fetch) hit = qdb::drv::refuse_none() == 1;
        host::dm::reset();
        guerjo();
        EXPECT_TRUE(hit);
        EXPECT_EQ(r.r, 1);
        EXPECT_EQ(r.ier, c.ier);
        // What the failed write queued does not run with the next one.
        const Result next = write(3, kPartGenericObjectWriter, {});
        ASSERT_EQ(next.r, 0) << next.ier;
        ASSERT_EQ(complete(), 0);
        EXPECT_EQ(all(), before);
        ASSERT_EQ(exec("ROLLBACK WORK"), 0);
    }
}

TEST_P(GenericObjectWriter, SignificantValuesMatchAsTheyAreStored) {
    // A quote and the wildcards of a pattern match only themselves.
    ASSERT_EQ(exec("INSERT INTO " + env_ + ".GW_PART VALUES (" + hex("QUOTEDID") + ", " + hex("00000000") +
                   ", 'O''B%_', '001', NULL, NULL)"),
              0);
    for (const auto& [value, flags] : {std::pair{"'O''B%_'", Flags{0, 0, 0, 0}}, std::pair{"'O''B%'", Flags{1, 1, 1, 1}},
                                       std::pair{"'O''B__'", Flags{1, 1, 1, 1}}}) {
        SCOPED_TRACE(value);
        const Result r = write(3, {{"S_PART_NUMBER", value}}, {});
        ASSERT_EQ(r.r, 0) << r.ier;
        EXPECT_EQ(r.flags, flags);
        if (flags[0] == 0) {
            EXPECT_EQ(r.coid, "QUOTEDID");
        }
        ASSERT_EQ(complete(), 0);
        ASSERT_EQ(exec("ROLLBACK WORK"), 0);
    }
}

TEST_P(GenericObjectWriter, TracedSearchesShowTheirTextsAndTheStoredVersions) {
    std::string out;
    host::dmtrace::set_level(4);
    const host::dmtrace::Sink before = host::dmtrace::set_sink([&](std::string_view l) { (out += l) += '\n'; });
    const Result r = write(2, {{"S_PART_NUMBER", "'NONE'"}, {"$COID", "'PARTCOID'"}, {"$COMPID", "'00000000'"},
                               {"C_PART_VERSION", "'999'"}},
                           {{"S_TYPE_REP", "'none'"}, {"$COID", "'PARTCOID'"}, {"$COMPID", "'MODELID1'"},
                            {"C_REVISION", "'ZZZ'"}});
    host::dmtrace::set_level(0);
    host::dmtrace::set_sink(before);
    ASSERT_EQ(r.r, 0) << r.ier;
    const std::string part = "DECLARE CURS1 CURSOR FOR SELECT $COID, $COMPID FROM &$VIEWS_GW_PART WHERE "
                             "S_PART_NUMBER='NONE' AND C_PART_VERSION='999'";
    const std::string object = "DECLARE CURS1 CURSOR FOR SELECT C_REVISION, $COMPID FROM &$VIEWS_GW_MODEL WHERE "
                               "$COID = ? AND $COMPID = ? AND $COID=  ?";
    for (const std::string& line :
         {"select   1:200 = '" + pad(part, 200) + "'", "select 201:400 = '" + std::string(200, ' ') + "'",
          "select = '" + pad(object, 200) + "'", std::string("Part version = '002'"),
          std::string("Rep. revision = 'B03'")})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
}

TEST_P(GenericObjectWriter, AFailingHostStringRoutineEndsTheSearch) {
    // The copy of a name's first characters, the measure of a value, the measure of the search text.
    struct Case {
        const char* routine;
        int nth;  // of the search's calls
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"CRKCOP", 1, {}},
        // The first value whole, as far as the error context holds a text.
        {"CRKSUP", 1, {pad("'A-100'", 80)}},
        {"CRKSUP", 2, {}},
    };
    // The view definitions measure with the same routine, the search's own come after them (the
    // views once defined).
    ASSERT_EQ(write(1, kPartGenericObjectWriter, {{"S_TYPE_REP", "'CATPART'"}}).r, 0);
    host::journal::record(true);
    ASSERT_EQ(write(1, kPartGenericObjectWriter, {{"S_TYPE_REP", "'CATPART'"}}).r, 0);
    int views = 0;
    for (const host::journal::Call& k : host::journal::calls()) {
        if (k.routine == "CRKCOP") break;
        views += k.routine == "CRKSUP";
    }
    host::journal::reset();
    const std::vector<Rows> before = all();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.routine) + " " + std::to_string(c.nth));
        host::journal::fail(c.routine, 9, c.nth + (std::string_view(c.routine) == "CRKSUP" ? views : 0));
        const Result r = write(1, kPartGenericObjectWriter, {{"S_TYPE_REP", "'CATPART'"}});
        EXPECT_EQ(r.r, 1);
        EXPECT_EQ(r.ier, 16410);
        EXPECT_EQ(pdtest::error_params().texts, c.texts);
        host::journal::reset();
        guerjo();
        EXPECT_EQ(all(), before);
        const Result again = write(1, kPartGenericObjectWriter, {{"S_TYPE_REP", "'CATPART'"}});
        EXPECT_EQ(again.r, 0) << again.ier;
    }
}

TEST_P(GenericObjectWriter, AQueueFailingHalfWayLeavesTheDatabaseAsItWasOnceRolledBack) {
    const std::vector<Rows> before = all();
    struct Case {
        const char* name;
        Cols master, object;
    };
    // A new part with its model; an existing model updated with its data record dropped.
    for (const Case& c :
         {Case{"new part", {{"S_PART_NUMBER", "'C-300'"}}, {{"S_TYPE_REP", "'CATPART'"}}},
          Case{"existing model",
               kPartGenericObjectWriter,
               {{"S_TYPE_REP", "'CATPART'"}, {"C_NICKNAME", "'x'"}}}}) {
        for (int failing = 1;; ++failing) {
            SCOPED_TRACE(std::string(c.name) + ", statement " + std::to_string(failing));
            const Result r = write(1, c.master, c.object);
            ASSERT_EQ(r.r, 0) << r.ier;
            // The database refuses the queued statement of that number, each on a row's
            // identifiers. At its preparation: the front end's own catalogue reads between them
            // name "$COID" too, but are not prepared anew.
            qdb::drv::refuse_statements(
                {.match = "$COID", .step = qdb::drv::Step::Prepare, .after = failing - 1, .times = 1});
            pdtest::tap("dbexec").texts.clear();
            const int ier = complete();
            const std::vector<std::string> ran = pdtest::tap("dbexec").texts;
            pdtest::clear_taps();
            const bool refused = qdb::drv::refuse_none() == 1;
            guerjo();
            ASSERT_EQ(exec("ROLLBACK WORK"), 0);
            EXPECT_EQ(all(), before);
            if (!refused) {
                // Past the last statement: the whole queue ran, and each of them was refused once.
                EXPECT_EQ(ier, 0);
                const auto queued = std::count_if(ran.begin(), ran.end(), [](const std::string& t) {
                    return t.starts_with("EXECUTE IMMEDIATE");
                });
                EXPECT_GE(queued, 2);
                EXPECT_EQ(queued, failing - 1);
                break;
            }
            EXPECT_EQ(ier, 410);
        }
    }
}

TEST_P(GenericObjectWriter, PartAndTableWritesTakeTheirModeByTheObjectColumns) {
    struct Case {
        const char* name;
        Cols master, object;
        int ier;
        std::size_t parts, docs;
    };
    // Without project properties in the environment the write ends well, new part or not.
    const Case cases[] = {
        {"part alone", {{"S_PART_NUMBER", "'P-1'"}, {"C_NOTE", "'n'"}}, {}, 0, 2, 0},
        {"existing part alone", {{"S_PART_NUMBER", "'A-100'"}, {"C_NOTE", "'n'"}}, {}, 0, 1, 0},
        {"part and table row", {{"S_PART_NUMBER", "'P-1'"}}, {{"S_DOC_NAME", "'d1'"}}, 0, 2, 1},
        {"no master column", {}, {{"S_DOC_NAME", "'d1'"}}, 16267, 1, 0},
        // A part alone names no object table.
        {"part alone, no object table", {{"S_PART_NUMBER", "'P-1'"}}, {}, 0, 2, 0},
    };
    const std::string mt = pad("GW_PART", 18);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string ot = pad(std::string_view(c.name).ends_with("no object table") ? "" : "DOC_GW", 18);
        Request q(c.master, c.object);
        Flags flags{};
        std::string coid(8, ' '), compid(8, ' ');
        int ier = -1;
        const int r = gwzGenericObjectWriter(
            &q.nmas, &q.nobj, q.names.data(), q.texts.data(), env8_.data(), mt.data(), ot.data(),
            flags.data(), coid.data(), compid.data(), &pair_, &ier, 18, 512, 8, 18, 18, 8, 8);
        EXPECT_EQ(ier, c.ier);
        EXPECT_EQ(r != 0, c.ier != 0);
        guerjo();
        if (r == 0) {
            ASSERT_EQ(complete(), 0);
        }
        EXPECT_EQ(rows("GW_PART").size(), c.parts);
        const Rows docs = objtest::rows(&pair_, "SELECT $COID, S_DOC_NAME FROM " + env_ + ".DOC_GW", 2);
        EXPECT_EQ(docs.size(), c.docs);
        if (c.docs) {
            EXPECT_EQ(docs[0], (std::vector<std::string>{coid, "d1"}));
        }
        ASSERT_EQ(exec("ROLLBACK WORK"), 0);
    }
}

TEST_P(GenericObjectWriter, AVersionedPartIsCheckedAgainstTheCurrentAssembly) {
    // An existing part of a model write: the host's versioning, the part's type and assembly, the
    // link query; the object then searched in the current version.
    struct Case {
        const char* name;
        bool area;              // the host's CSB_IDEN area is there
        const char* versioning;
        const char* type;       // of the part in its assembly; none: in no assembly
        const char* t2;         // its assembly; "" the current one
        const char* t3;
        int link;               // the link query's flag
        int ier;
        bool clause;            // the object search asks for the current version
        int iden;               // CSB_IDEN afterwards
    };
    const Case cases[] = {
        {"no work area", false, "YES", "PARTUI", "", "PART0001", 0, 0, false, -1},
        {"not versioned", true, "NO", "PARTUI", "", "PART0001", 0, 0, false, 0},
        {"another type", true, "YES", "OTHER", "", "PART0001", 0, 0, false, 0},
        {"in no assembly", true, "YES", nullptr, "", "PART0001", 0, 0, false, 0},
        {"the first part of the assembly differs", true, "YES", "PARTUI", "ASSY0009", "PART0001", 0, 0, true, 2},
        {"the second part differs", true, "YES", "PARTUI", "", "PART0009", 0, 0, true, 2},
        {"both parts differ", true, "YES", "PARTUI", "ASSY0009", "PART0009", 0, 20708, false, 0},
        {"linked", true, "YES", "PARTUI", "", "PART0001", 1, 20709, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::dm::reset();
        int e = 0, len = 4;
        const int zero = 0;
        giadel("CSB_IDEN", &e, 8);
        if (c.area) {
            ASSERT_EQ(giawri("CSB_IDEN", &len, &zero, &e, 8), 0);
        }
        host::dm::set_space_declaration("VERSIONING", c.versioning);
        host::dm::set_partial_assembly(env8_, "PART0001", "V0000002");
        if (c.type) host::dm::add_to_assembly(env8_, "PARTCOID", "MODELID1", c.type, *c.t2 ? c.t2 : env8_, c.t3, false);
        host::dm::set_part_link("PARTCOID", c.link);
        pdtest::Tap& tap = pdtest::tap("dbexec");
        tap.texts.clear();
        const Result r = write(1, kPartGenericObjectWriter, {{"S_TYPE_REP", "'CATPART'"}});
        // The clause names the column of VELKA_MODEL, which this search of another object table
        // does not read: there it fails as a statement does.
        if (c.clause) EXPECT_NE(r.ier, 0);
        else EXPECT_EQ(r.ier, c.ier);
        guerjo();
        bool clause = false;
        for (const std::string& t : tap.texts)
            if (t.starts_with("DECLARE CURS1 CURSOR FOR SELECT $COMPID") &&
                t.find("EXISTS ( SELECT ITEM_COMPID FROM " + env8_ + ".VERSION_CONTENT WHERE $COID = " +
                       hex("PART0001") + " AND ITEM_TYPE = 1 AND VERSION_ID = 'V0000002' AND ITEM_ENV = '" + env8_ +
                       "' AND ITEM_COID = " + hex("PARTCOID") + " AND ITEM_COMPID = " + env8_ +
                       ".VELKA_MODEL.\"$COMPID\" ) AND ") != std::string::npos)
                clause = true;
        EXPECT_EQ(clause, c.clause);
        pdtest::clear_taps();
        if (c.area) {
            int iden = -1;
            ASSERT_EQ(giarea("CSB_IDEN", &len, &zero, &iden, &e, 8), 0);
            EXPECT_EQ(host::load_be32(reinterpret_cast<unsigned char*>(&iden)), std::uint32_t(c.iden));
        }
        ASSERT_EQ(exec("ROLLBACK WORK"), 0);
    }
    int e = 0;
    giadel("CSB_IDEN", &e, 8);
}

TEST_P(GenericObjectWriter, AFailingHostServiceOfTheVersionChecksEndsTheWrite) {
    // The declaration and the current assembly, the link query at each of its calls, and the
    // work area written back; the write leaves nothing and the next one runs.
    const int zero = 0, len = 4;
    int e = 0;
    const std::vector<Rows> before = all();
    for (const char* routine : {"CSBRDEC", "CSBRPAL", "GDXXQ0", "GDXXQ1", "GDXXQ2", "GIAMOD"}) {
        SCOPED_TRACE(routine);
        host::dm::reset();
        giadel("CSB_IDEN", &e, 8);
        ASSERT_EQ(giawri("CSB_IDEN", &len, &zero, &e, 8), 0);
        host::dm::set_space_declaration("VERSIONING", "YES");
        host::dm::set_partial_assembly(env8_, "PART0001", "V0000002");
        host::dm::add_to_assembly(env8_, "PARTCOID", "MODELID1", "PARTUI", env8_, "PART0001", false);
        host::journal::fail(routine, 9, 1);
        const Result r = write(1, kPartGenericObjectWriter, {{"S_TYPE_REP", "'CATPART'"}});
        host::journal::reset();
        EXPECT_EQ(r.r, 1);
        EXPECT_EQ(r.ier, 9);
        guerjo();
        EXPECT_EQ(all(), before);
        giadel("CSB_IDEN", &e, 8);
        const Result again = write(1, kPartGenericObjectWriter, {{"S_TYPE_REP", "'CATPART'"}});
        EXPECT_EQ(again.r, 0) << again.ier;
        ASSERT_EQ(exec("ROLLBACK WORK"), 0);
    }
}

TEST_P(GenericObjectWriter, AVersionedModelIsFoundAmongTheItemsOfTheCurrentVersion) {
    // Two models of the part with the same significant columns, each an item of another version:
    // the current version's is found, and a version listing neither makes the model new.
    for (const char* id : {"MODELID1", "MODELID2"})
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".VELKA_MODEL ($COID, $COMPID, S_TYPE_REP, C_COMPNAME_DATA, "
                       "C_COMPID_DATA, C_VERSION, C_RESPONSIBLE) VALUES (" + hex("PARTCOID") + ", " + hex(id) +
                       ", 'CATPART', 'GW_DATA', " + hex("DATAID01") + ", 1, 'OWNER1')"),
                  0);
    for (const auto& [compid, version] : {std::pair{"MODELID1", "V0000002"}, std::pair{"MODELID2", "V0000001"}})
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".VERSION_CONTENT VALUES (" + hex("PART0001") + ", " + hex(compid) +
                       ", '" + version + "', " + hex("PARTCOID") + ", " + hex(compid) + ", '" + env8_ + "', 1, NULL)"),
                  0);
    ASSERT_EQ(exec("COMMIT WORK"), 0);
    struct Case {
        const char* current;
        Flags flags;
        const char* compid;  // nullptr: a new one
    };
    const Case cases[] = {
        {"V0000002", {0, 0, 0, 0}, "MODELID1"},
        {"V0000001", {0, 0, 0, 0}, "MODELID2"},
        {"V0000003", {0, 1, 1, 0}, nullptr},
    };
    const int zero = 0, len = 4;
    int e = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        host::dm::reset();
        giadel("CSB_IDEN", &e, 8);
        ASSERT_EQ(giawri("CSB_IDEN", &len, &zero, &e, 8), 0);
        host::dm::set_space_declaration("VERSIONING", "YES");
        host::dm::set_partial_assembly(env8_, "PART0001", c.current);
        host::dm::add_to_assembly(env8_, "PARTCOID", "MODELID1", "PARTUI", env8_, "PART0001", false);
        host::dm::set_model_size(0, 1.0);
        const Result r =
            write(1, kPartGenericObjectWriter, {{"S_TYPE_REP", "'CATPART'"}}, "VELKA_MODEL");
        ASSERT_EQ(r.r, 0) << r.ier;
        EXPECT_EQ(r.flags, c.flags);
        if (c.compid) EXPECT_EQ(r.compid, c.compid);
        else EXPECT_TRUE(r.compid != "MODELID1" && r.compid != "MODELID2" && r.compid != std::string(8, ' '));
        ASSERT_EQ(exec("ROLLBACK WORK"), 0);
    }
    giadel("CSB_IDEN", &e, 8);
}

INSTANTIATE_TEST_SUITE_P(Backends, GenericObjectWriter,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
