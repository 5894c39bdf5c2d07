// The generic object writer's searches on a real database (SQLite, and PostgreSQL beside the
// private server of scripts/pg): the part and the object found by their significant columns or by
// their identifiers, the flags and identifiers handed back, and what the writer after it is given.
// The writers are stand-ins here that record their call.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/dmhost/dmhost.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/tests/object_write_request.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/tests/global_pool.h"
#include "pdsqlcor/tests/layer_tap.h"
#include "qdbfront/sql/tests/connected_fixture.h"

namespace {

using objtest::Cols, objtest::Request, objtest::Rows, objtest::hex, objtest::pad;
using Flags = std::array<int, 4>;

const host::Bound<decltype(dmggwr)> gwr{"PDQRYOBJ", "DMGGWR"};
const host::Bound<int(const char*, void*, std::size_t)> statement{"PDSQLCOR", "DMEXEC"};

// What the writer after the search was handed.
struct Handed {
    std::string writer, kind, datatab, dataid, owner8, coid, compid;
    int nseq = -1;
    Flags flags{};
    std::vector<std::string> vals;
};
std::optional<Handed>& handed() {
    static std::optional<Handed> h;
    return h;
}
int writer_ier = 0;

void keep(const char* writer, const char* kind, int nmas, int nobj, const char* vals, const int* flags,
          const char* coid, const char* compid) {
    Handed h;
    h.writer = writer;
    h.kind.assign(kind, 8);
    std::copy(flags, flags + 4, h.flags.begin());
    h.coid.assign(coid, 8);
    h.compid.assign(compid, 8);
    for (int i = 0; i < nmas + nobj; ++i) {
        std::string v(vals + std::size_t(i) * 512, 512);
        v.erase(v.find_last_not_of(' ') + 1);
        h.vals.push_back(v);
    }
    handed() = h;
}

// A new row gets the identifiers a writer would give it.
void new_ids(const int* flags, char* coid, char* compid) {
    if (flags[0] == 1) std::memcpy(coid, "NEWCOID1", 8);
    if (flags[1] == 1) std::memcpy(compid, "NEWCOMP1", 8);
}

int fake_iwm(const char* kind, const int*, const int*, const char*, const int* nmas, const int* nobj, const char*,
             char* vals, const char*, const char*, const char*, const char*, const char*, int* flags, char* datatab,
             char* dataid, int* nseq, char* owner8, char* coid, char* compid, int* ier, std::size_t, std::size_t,
             std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t,
             std::size_t, std::size_t, std::size_t, std::size_t) {
    keep("DMGIWM", kind, *nmas, *nobj, vals, flags, coid, compid);
    handed()->datatab.assign(datatab, 27);
    handed()->dataid.assign(dataid, 8);
    handed()->owner8.assign(owner8, 8);
    handed()->nseq = *nseq;
    new_ids(flags, coid, compid);
    *ier = writer_ier;
    return writer_ier != 0;
}

int fake_iwa(const char* kind, const int* nmas, const int* nobj, const char*, char* vals, const char*, const char*,
             const char*, int* flags, int*, char* coid, char* compid, int* ier, std::size_t, std::size_t,
             std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t) {
    keep("DMGIWA", kind, *nmas, *nobj, vals, flags, coid, compid);
    new_ids(flags, coid, compid);
    *ier = writer_ier;
    return writer_ier != 0;
}

class GenericObjectWriter : public qdbtest::Connected {
protected:
    void SetUp() override {
        pdtest::clear_taps();
        host::journal::reset();
        host::dm::reset();
        guerjo();
        handed().reset();
        writer_ier = 0;
        host::binder::register_routine("PDQRYOBJ", "DMGIWM", reinterpret_cast<void*>(&fake_iwm));
        host::binder::register_routine("PDQRYOBJ", "DMGIWA", reinterpret_cast<void*>(&fake_iwa));
        QDB_CONNECT(
            "CREATE TABLE &ENV.GW_PART ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, S_PART_NUMBER "
            "VARCHAR(20), C_PART_VERSION CHAR(3), C_NOTE VARCHAR(40));\n"
            "CREATE TABLE &ENV.GW_MODEL ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, S_TYPE_REP "
            "VARCHAR(20), C_REVISION CHAR(3), C_NICKNAME VARCHAR(40), C_COMPNAME_DATA VARCHAR(18), C_COMPID_DATA "
            "CHAR(8), C_VERSION INTEGER, C_RESPONSIBLE CHAR(8));\n"
            "CREATE TABLE &ENV.DOC_GW ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, S_DOC_NAME "
            "VARCHAR(40), C_COMPNAME_DATA VARCHAR(18), C_COMPID_DATA CHAR(8), C_VERSION INTEGER, C_RESPONSIBLE "
            "CHAR(8));\n");
        env8_ = pad(env_, 8);
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".GW_PART VALUES (" + hex("PARTCOID") + ", " + hex("00000000") +
                       ", 'A-100', '002', NULL)"),
                  0);
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".GW_MODEL VALUES (" + hex("PARTCOID") + ", " + hex("MODELID1") +
                       ", 'CATPART', 'B03', 'A', 'VELKA_DATA', " + hex("DATAID01") + ", 7, 'OWNER1')"),
                  0);
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".GW_MODEL VALUES (" + hex("PARTCOID") + ", " + hex("MODELID2") +
                       ", 'TWICE', 'A01', NULL, 'VELKA_DATA', " + hex("DATAID02") + ", 1, 'OWNER1')"),
                  0);
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".GW_MODEL VALUES (" + hex("PARTCOID") + ", " + hex("MODELID3") +
                       ", 'TWICE', 'A01', NULL, 'VELKA_DATA', " + hex("DATAID03") + ", 1, 'OWNER1')"),
                  0);
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".GW_MODEL VALUES (" + hex("PARTCOID") + ", " + hex("MODELID4") +
                       ", NULL, 'C01', NULL, 'VELKA_DATA', " + hex("DATAID04") + ", 2, 'OWNER2')"),
                  0);
    }
    void TearDown() override {
        pdtest::clear_taps();
        host::binder::unregister_module("PDQRYOBJ");
        for (const char* table : {"GW_PART", "GW_MODEL", "DOC_GW"})
            for (const char* m : {"S", "U", "I", "D"})
                pdtest::GlobalPool::forget(std::string("$VIEW") + m + "_" + table);
        close_session();
        host::dm::reset();
        host::journal::reset();
        guerjo();
    }

    struct Result {
        int r = -1, ier = -1;
        Flags flags{-1, -1, -1, -1};
        std::string coid = std::string(8, 'x'), compid = std::string(8, 'x');
        std::vector<std::string> vals;
    };
    Result write(int mode, const Cols& master, const Cols& object, const std::string& kind = "WRTMODEL",
                 const std::string& objtab = "GW_MODEL") {
        Request q(master, object);
        Result res;
        const int volkey = 0, ia = 0;
        const std::string k = pad(kind, 8), text8(8, ' '), mt = pad("GW_PART", 18), ot = pad(objtab, 18),
                          store = pad("B", 8), place = pad("LF00001", 263);
        res.r = gwr(&mode, k.data(), &volkey, &ia, text8.data(), &q.nmas, &q.nobj, q.names.data(), q.texts.data(),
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

    std::string env8_;
    pdsql::ErrorPair pair_{};
};

const Cols kPart = {{"S_PART_NUMBER", "'A-100'"}};

TEST_P(GenericObjectWriter, PartAndObjectAreFoundOrNew) {
    struct Case {
        const char* name;
        int mode;
        Cols master, object;
        Flags flags;
        std::string coid, compid, writer;
    };
    const Case cases[] = {
        // A new part has a new object, in every mode.
        {"new part, part only", 3, {{"S_PART_NUMBER", "'B-200'"}, {"C_NOTE", "'x'"}}, {}, {1, 1, 1, 1}, "NEWCOID1",
         "NEWCOMP1", "DMGIWA"},
        {"new part, model", 1, {{"S_PART_NUMBER", "'B-200'"}}, {{"S_TYPE_REP", "'CATPART'"}}, {1, 1, 1, 1},
         "NEWCOID1", "NEWCOMP1", "DMGIWM"},
        // Only significant columns and the version: no part columns written.
        {"existing part, version only", 3, {{"S_PART_NUMBER", "'A-100'"}, {"C_PART_VERSION", "'002'"}}, {},
         {0, 0, 0, 0}, "PARTCOID", "00000000", "DMGIWA"},
        {"existing part, one more column", 3, {{"S_PART_NUMBER", "'A-100'"}, {"C_NOTE", "'n'"}}, {}, {0, 0, 0, 1},
         "PARTCOID", "00000000", "DMGIWA"},
        // In mode 1 an existing part never has its columns written.
        {"existing model, revision only", 1, {{"S_PART_NUMBER", "'A-100'"}, {"C_NOTE", "'n'"}},
         {{"S_TYPE_REP", "'CATPART'"}, {"C_REVISION", "'B03'"}}, {0, 0, 0, 0}, "PARTCOID", "MODELID1", "DMGIWM"},
        {"existing model, nickname", 1, kPart, {{"S_TYPE_REP", "'CATPART'"}, {"C_NICKNAME", "'N'"}}, {0, 0, 1, 0},
         "PARTCOID", "MODELID1", "DMGIWM"},
        {"new model of an existing part", 1, kPart, {{"S_TYPE_REP", "'DRAWING'"}}, {0, 1, 1, 0}, "PARTCOID",
         "NEWCOMP1", "DMGIWM"},
        // A significant object column that is NULL is searched with IS NULL.
        {"object by a null column", 1, kPart, {{"S_TYPE_REP", "NULL"}}, {0, 0, 0, 0}, "PARTCOID", "MODELID4",
         "DMGIWM"},
        // Without significant master columns but both identifiers: found by them.
        {"part by its identifiers", 3, {{"S_PART_NUMBER", "'NONE'"}, {"$COID", hex("PARTCOID")},
                                        {"$COMPID", "'00000000'"}, {"C_PART_VERSION", "'999'"}},
         {}, {0, 0, 0, 0}, "PARTCOID", "00000000", "DMGIWA"},
        // Only "$COID" with columns that match nothing: new, no search by identifier.
        {"only COID given", 3, {{"S_PART_NUMBER", "'NONE'"}, {"$COID", hex("PARTCOID")}}, {}, {1, 1, 1, 1},
         "NEWCOID1", "NEWCOMP1", "DMGIWA"},
        // Nothing to search the part by: new, not whichever part comes first.
        {"no column to search by", 3, {{"C_NOTE", "'n'"}}, {}, {1, 1, 1, 1}, "NEWCOID1", "NEWCOMP1", "DMGIWA"},
        // A single "$COID" column, bound or as a literal.
        {"single COID bound", 3, {{"$COID", "'PARTCOID'"}}, {}, {0, 0, 0, 0}, "PARTCOID", "00000000", "DMGIWA"},
        {"single COID literal", 3, {{"$COID", hex("PARTCOID")}}, {}, {0, 0, 0, 0}, "PARTCOID", "00000000",
         "DMGIWA"},
        // An object found by its two identifiers under the part.
        {"object by its identifiers", 2, kPart, {{"S_TYPE_REP", "'none'"}, {"$COID", "'PARTCOID'"},
                                                 {"$COMPID", hex("MODELID1")}},
         {0, 0, 0, 0}, "PARTCOID", "MODELID1", "DMGIWA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        handed().reset();
        // An object row of a mode-2 write is any table's; here the model table stands for it.
        const Result r = write(c.mode, c.master, c.object, c.mode == 2 ? "WRTTABLE" : "WRTMODEL");
        ASSERT_EQ(r.r, 0) << r.ier;
        EXPECT_EQ(r.flags, c.flags);
        EXPECT_EQ(r.coid, c.coid);
        EXPECT_EQ(r.compid, c.compid);
        ASSERT_TRUE(handed());
        EXPECT_EQ(handed()->writer, c.writer);
        // The writer sees the flags and the identifiers of the searches.
        EXPECT_EQ(handed()->flags, c.flags);
        EXPECT_EQ(handed()->coid, c.flags[0] ? std::string(8, ' ') : c.coid);
        EXPECT_EQ(handed()->compid, c.flags[1] ? std::string(8, ' ') : c.compid);
    }
}

TEST_P(GenericObjectWriter, TheStoredVersionAndRevisionComeBackIntoTheValues) {
    const Result r = write(2, {{"$COID", "'PARTCOID'"}, {"$COMPID", "'00000000'"}, {"C_PART_VERSION", "'999'"}},
                           {{"$COID", "'PARTCOID'"}, {"$COMPID", "'MODELID1'"}, {"C_REVISION", "'ZZZ'"}},
                           "WRTTABLE");
    ASSERT_EQ(r.r, 0) << r.ier;
    EXPECT_EQ(r.vals[2], "'002'");
    EXPECT_EQ(r.vals[5], "'B03'");
    EXPECT_EQ(r.compid, "MODELID1");
}

TEST_P(GenericObjectWriter, TheModelWriterIsGivenTheStoredDataRecord) {
    const Result r = write(1, kPart, {{"S_TYPE_REP", "'CATPART'"}});
    ASSERT_EQ(r.r, 0) << r.ier;
    ASSERT_TRUE(handed());
    EXPECT_EQ(handed()->kind, "WRTMODEL");
    EXPECT_EQ(handed()->datatab, pad(env8_ + ".VELKA_DATA", 27));
    EXPECT_EQ(handed()->dataid, "DATAID01");
    EXPECT_EQ(handed()->nseq, 7);
    EXPECT_EQ(handed()->owner8, "OWNER1  ");
}

TEST_P(GenericObjectWriter, FailuresGiveTheirCodeAndQueueNothing) {
    struct Case {
        const char* name;
        int mode;
        Cols master, object;
        int ier;
    };
    const Case cases[] = {
        {"two objects match", 1, kPart, {{"S_TYPE_REP", "'TWICE'"}}, 16274},
        {"part not found by its identifiers", 3,
         {{"S_PART_NUMBER", "'NONE'"}, {"$COID", "'NOSUCHID'"}, {"$COMPID", "'00000000'"}}, {}, 16895},
        // Neither a value nor a name may change the search.
        {"value that is no literal", 3, {{"S_PART_NUMBER", "'A' OR 1=1"}}, {}, 16410},
        {"name that is none", 3, {{"S_PART;DROP", "'A'"}}, {}, 16410},
        {"mode out of range", 4, kPart, {}, 16267},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        handed().reset();
        const Result r = write(c.mode, c.master, c.object);
        EXPECT_EQ(r.r, 1);
        EXPECT_EQ(r.ier, c.ier);
        EXPECT_FALSE(handed());
        guerjo();
    }
    // The cursor is not left behind: the next write runs.
    const Result ok = write(3, kPart, {});
    EXPECT_EQ(ok.r, 0) << ok.ier;
}

TEST_P(GenericObjectWriter, TheHostMayRefuseAWriteToAnExistingPart) {
    host::dm::refuse_writes("GW_MODEL");
    // The existing object's table is checked; a new part is never checked.
    Result r = write(1, kPart, {{"S_TYPE_REP", "'CATPART'"}});
    EXPECT_EQ(r.ier, 16761);
    guerjo();
    r = write(1, {{"S_PART_NUMBER", "'NEW'"}}, {{"S_TYPE_REP", "'CATPART'"}});
    EXPECT_EQ(r.r, 0) << r.ier;
    // A new object of an existing part: the master row is checked.
    r = write(1, kPart, {{"S_TYPE_REP", "'OTHER'"}});
    EXPECT_EQ(r.r, 0) << r.ier;
    host::dm::refuse_writes("GW_PART");
    r = write(1, kPart, {{"S_TYPE_REP", "'OTHER'"}});
    EXPECT_EQ(r.ier, 16761);
    guerjo();
    // A document model is not checked.
    r = write(1, kPart, {{"S_DOC_NAME", "'d'"}}, "WRTMODEL", "DOC_GW");
    EXPECT_EQ(r.r, 0) << r.ier;
}

TEST_P(GenericObjectWriter, AFailingStatementOrWriterEndsTheCall) {
    // Each statement of a model write in turn fails; the next call is not hindered.
    for (const char* head : {"DECLARE CURS1 CURSOR FOR SELECT $COID", "OPEN CURS1", "FETCH CURS1 USING DESCRIPTOR :LAB1",
                             "CLOSE CURS1", "DECLARE CURS1 CURSOR FOR SELECT $COMPID", "FETCH CURS1 USING DESCRIPTOR :LAB2"}) {
        SCOPED_TRACE(head);
        bool hit = false;
        pdtest::tap("dbexec").outcome = [&](std::string_view s, qdb::Dbca* summary, qdb::Dbca* detail) {
            if (hit || !s.starts_with(head)) return;
            hit = true;
            summary->dbcod = detail->dbcod = 321;
        };
        handed().reset();
        const Result r = write(1, kPart, {{"S_TYPE_REP", "'CATPART'"}});
        pdtest::clear_taps();
        EXPECT_TRUE(hit);
        EXPECT_EQ(r.r, 1);
        EXPECT_EQ(r.ier, 321);
        EXPECT_FALSE(handed());
        guerjo();
        const Result again = write(1, kPart, {{"S_TYPE_REP", "'CATPART'"}});
        EXPECT_EQ(again.r, 0) << again.ier;
    }
    writer_ier = 555;
    const Result r = write(1, kPart, {{"S_TYPE_REP", "'CATPART'"}});
    EXPECT_EQ(r.ier, 555);
}

INSTANTIATE_TEST_SUITE_P(Backends, GenericObjectWriter,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
