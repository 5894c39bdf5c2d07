// A stored object with its components and a long field extracted into a stream file, deleted from
// the stream and inserted again from it, on SQLite and PostgreSQL: the rows and the long field's
// bytes come back as they were, and the other object is never touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/dbdriver/driver.h"
#include "host/dmtrace/dmtrace.h"
#include "pdqryobj/tests/host_session.h"
#include "pdsqlcor/tests/layer_tap.h"
#include "pdsqlcor/tests/lf_site_table.h"
#include "pdstream/pdstream.h"
#include "pdstream/tests/object_dictionary.h"
#include "pdstream/tests/written_stream.h"
#include "qdbfront/cmdlang/tests/modify_fixture.h"

namespace {

using pdqtest::pad;
using qdb::Dbca;

const host::Bound<decltype(::dmdsxs)> dsxs{"PDSTREAM", "DMDSXS"};
const host::Bound<decltype(::dmdsxi)> dsxi{"PDSTREAM", "DMDSXI"};
const host::Bound<decltype(::dmdsxd)> dsxd{"PDSTREAM", "DMDSXD"};
const host::Bound<decltype(::dmlbal)> lbal{"PDSTREAM", "DMLBAL"};
using pdstest::oclos;
const host::Bound<int(const char*, const char*, int*, Dbca*, std::size_t, std::size_t)> wdesc{"QDBFRONT", "WDESC"};
const host::Bound<int(const char*, const char*, Dbca*, std::size_t, std::size_t)> wdbda{"QDBFRONT", "WDBDA"};
const host::Bound<int(const char*, const int*, const char*, Dbca*, std::size_t, std::size_t)> wdata{"QDBFRONT",
                                                                                                   "WDATA"};
const host::Bound<decltype(::dblfir)> dblfir{"QDBFRONT", "DBLFIR"};
const host::Bound<decltype(::dblfor)> dblfor{"QDBFRONT", "DBLFOR"};
const host::Bound<decltype(::dblfre)> dblfre{"QDBFRONT", "DBLFRE"};
const host::Bound<decltype(::dblfcr)> dblfcr{"QDBFRONT", "DBLFCR"};
const host::Bound<decltype(::dblfpr)> dblfpr{"QDBFRONT", "DBLFPR"};

const host::Bound<int(const int*, const char*, const char*, int*, std::size_t, std::size_t)> dmparw{"PDVARVWS",
                                                                                                  "DMPARW"};

const std::string kSeed = pad("SEED.STR", 19), kFile = pad("OBJ.STR", 19);
const std::vector<std::string> kField = {"first record", std::string(3000, 'x'), std::string("\0\x01\xff", 3)};

class StreamRoundTrip : public pdqtest::HostSession {
  protected:
    void SetUp() override {
        qdb::drv::refuse_none();
        streams_ = std::filesystem::temp_directory_path() / ("pdsrt_" + std::to_string(::getpid()));
        std::filesystem::create_directories(streams_);
        const std::string dictionary =
            pdstest::object_dictionary("TYPEPIEC", {{"PIECE", "PIECE001"}, {"PIECELF", "PIECELF1"}});
        open(modtest::kSchema + dictionary, "[VLKQLM]\nVLKQLM.D_STREAM STRING \"" + streams_.string() +
                                                "\"\nVLKQLM.C_STREAM STRING \"" + streams_.string() + "\"\n");
        if (IsSkipped() || HasFatalFailure()) return;
        pdtest::name_site_table();
        // The session's views of the long-field relation table: the stream's component rows
        // name only the component tables.
        for (const char* prefix : {"$VI_", "$VD_", "$VS_"}) {
            const std::string name = "0 " + std::string(prefix) + env_ + ".PIECELF", value = "0 " + env_ + ".PIECELF";
            const int global = 2;
            int ier = -1;
            ASSERT_EQ(dmparw(&global, name.data(), value.data(), &ier, name.size(), value.size()), 0) << ier;
        }
        using namespace modtest;
        write(kSeed, tables_named(join({instance("COI00001", {{"P1", 1}, {"P2", 2}, {"P3", 3}}),
                                        long_field("COI00001", "L1", "BIN PATH R1", kField),
                                        instance("COI00002", {{"P9", 9}})})));
        if (HasFatalFailure()) return;
        int ier = -1;
        ASSERT_EQ(insert(kSeed, 2, &ier), 0) << ier;
        ASSERT_EQ(exec("COMMIT WORK"), 0);
    }
    void TearDown() override {
        pdtest::clear_taps();
        qdb::drv::refuse_none();
        int ier = 0;
        for (const std::string* s : {&kSeed, &kFile}) pdstest::dmlbde(s->data(), &ier, 19);
        HostSession::TearDown();
        host::binder::unregister_module("HMQ01L");
        std::error_code ec;
        std::filesystem::remove_all(streams_, ec);
    }

    // Each row's description names its table, as an extraction writes it.
    std::vector<modtest::Rec> tables_named(std::vector<modtest::Rec> records) const {
        for (modtest::Rec& r : records) {
            const std::string relation = r.bytes.size() >= 75 ? r.bytes.substr(67, 8) : "";
            if (r.kind == 'C' && (relation == "APPLICAT" || relation == "LGFLDREL"))
                r.bytes.replace(32, 27, pad(env_ + (relation == "APPLICAT" ? ".PIECE" : ".PIECELF"), 27));
        }
        return records;
    }
    // A stream file of the records given, registered as a toolkit label.
    void write(const std::string& name, const std::vector<modtest::Rec>& records) {
        int ier = 0;
        const int length = 20000;
        ASSERT_EQ(lbal(name.data(), &length, pad("DSTREAM", 57).data(), &ier, 19, 57), 0) << ier;
        Dbca d{};
        const int append = 0, mode = 2;
        pdstest::oopen2(name.data(), &append, &mode, &d, 19);
        ASSERT_EQ(d.dbcod, 0);
        for (const modtest::Rec& r : records) {
            int no = 0;
            const int len = int(r.bytes.size());
            if (r.kind == 'C') wdesc(name.data(), r.bytes.data(), &no, &d, 19, r.bytes.size());
            else if (r.kind == 'B') wdbda(name.data(), r.bytes.data(), &d, 19, r.bytes.size());
            else wdata(name.data(), &len, r.bytes.data(), &d, 19, r.bytes.size());
            ASSERT_EQ(d.dbcod, 0);
        }
        int written = 0;
        oclos(name.data(), &written, &d, 19);
        ASSERT_EQ(d.dbcod, 0);
    }
    int insert(const std::string& stream, int newids, int* ier) {
        const int longfields = 2;
        return dsxi(stream.data(), &newids, &longfields, ier, 19);
    }
    int remove(const std::string& stream, int forcelist, int* ier) {
        const int longfields = 2;
        return dsxd(stream.data(), &forcelist, &longfields, ier, 19);
    }
    // COI00001 with all its components and long fields into the stream file.
    int extract(int* ier) {
        const std::string table = pad(env_ + ".PIECE", 27), clause = pad("$COID = 'COI00001'", 60);
        const int one = 1, two = 2, count = 1;
        return dsxs(kFile.data(), &one, &one, &two, &two, &count, table.data(), clause.data(), ier, 19, 27, 60);
    }

    // What is stored of an object: its rows and the bytes of the long field its relation row names.
    struct Stored {
        std::vector<std::vector<std::string>> pieces, relations;
        std::optional<std::vector<std::string>> field;
        bool operator==(const Stored&) const = default;
    };
    Stored stored(const std::string& coid) {
        Stored s{rows("PIECE", {"$COID", "N", "TXT"}, 20, coid),
                 rows("PIECELF", {"$COID", "$COMPID_FATHER", "$CUR_ACC_MET", "$CUR_ACC_MET_DATA"}, 254, coid),
                 std::nullopt};
        if (s.relations.size() == 1)
            s.field = modtest::read_long_field(dblfir, dblfor, dblfre, dblfcr, dblfpr, s.relations[0][3],
                                               s.relations[0][4]);
        return s;
    }

    std::filesystem::path streams_;
};

TEST_P(StreamRoundTrip, AnObjectExtractedDeletedAndInsertedAgainComesBackWhole) {
    const Stored before = stored("COI00001"), other = stored("COI00002");
    ASSERT_EQ(before.pieces.size(), 3u);
    ASSERT_EQ(before.relations.size(), 1u);
    ASSERT_EQ(before.field, kField);
    int ier = -1;
    ASSERT_EQ(extract(&ier), 0) << ier;
    ASSERT_TRUE(std::filesystem::exists(streams_ / "OBJ.STR"));

    ASSERT_EQ(remove(kFile, 1, &ier), 0) << ier;
    ASSERT_EQ(exec("COMMIT WORK"), 0);
    const Stored gone = stored("COI00001");
    EXPECT_TRUE(gone.pieces.empty());
    EXPECT_TRUE(gone.relations.empty());
    EXPECT_EQ(stored("COI00002"), other);

    ASSERT_EQ(insert(kFile, 2, &ier), 0) << ier;
    ASSERT_EQ(exec("COMMIT WORK"), 0);
    const Stored again = stored("COI00001");
    EXPECT_EQ(again.pieces, before.pieces);
    ASSERT_EQ(again.relations.size(), 1u);
    EXPECT_EQ(again.field, kField);
    EXPECT_EQ(stored("COI00002"), other);
}

// The object deleted and committed, then streams it cannot be inserted from: the front end's
// number, and once rolled back not one of its rows.
TEST_P(StreamRoundTrip, ADamagedStreamFailsAndLeavesNothingOnceRolledBack) {
    int ier = -1;
    ASSERT_EQ(extract(&ier), 0) << ier;
    const Stored other = stored("COI00002");
    ASSERT_EQ(remove(kFile, 1, &ier), 0) << ier;
    ASSERT_EQ(exec("COMMIT WORK"), 0);
    const auto size = std::filesystem::file_size(streams_ / "OBJ.STR");
    // The descriptor moved behind the second row's description: the first row's data has none.
    std::vector<modtest::Rec> moved = tables_named(modtest::instance("COI00001", {{"P1", 1}, {"P2", 2}, {"P3", 3}}));
    std::rotate(moved.begin() + 2, moved.begin() + 3, moved.begin() + 5);
    struct Case {
        const char* what;
        std::uintmax_t cut;  // 0: the moved records
        int ier, local;      // local: the command's own number, -1 when no command ran
    };
    const Case cases[] = {{"cut by one byte", size - 1, 530, -1},
                          {"cut in half", size / 2, 530, -1},
                          {"cut in its head", 30, 530, -1},
                          {"record out of order", 0, 10, 630}};
    const std::string name = pad("BAD.STR", 19);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pdstest::dmlbde(name.data(), &ier, 19);
        if (c.cut == 0) {
            write(name, moved);
        } else {
            std::filesystem::copy_file(streams_ / "OBJ.STR", streams_ / "BAD.STR",
                                       std::filesystem::copy_options::overwrite_existing);
            std::filesystem::resize_file(streams_ / "BAD.STR", c.cut);
            const int length = 20000;
            ASSERT_EQ(lbal(name.data(), &length, pad("DSTREAM", 57).data(), &ier, 19, 57), 0);
        }
        pdtest::clear_taps();
        int global = -1, local = -1;
        pdtest::tap("dbxexe").outcome = [&](std::string_view, const Dbca* g, const Dbca* l) { global = g->dbcod, local = l->dbcod; };
        EXPECT_EQ(insert(name, 2, &ier), 1);
        EXPECT_EQ(ier, c.ier);
        pdtest::clear_taps();
        // The stream's number in the global area, the command's in the local one.
        EXPECT_EQ(local, c.local);
        if (c.local >= 0) {
            EXPECT_EQ(global, c.ier);
        }
        ASSERT_EQ(exec("ROLLBACK WORK"), 0);
        const Stored none = stored("COI00001");
        EXPECT_TRUE(none.pieces.empty());
        EXPECT_TRUE(none.relations.empty());
        EXPECT_EQ(stored("COI00002"), other);
    }
    pdstest::dmlbde(name.data(), &ier, 19);
}

// The insertion's one command failing half-way: a row of the object already stored stops it after
// the first row went in. The front end's number in ier, the command's own in the local area, and
// once rolled back only the row that stood before.
TEST_P(StreamRoundTrip, AnInsertionFailingHalfWayLeavesNothingOnceRolledBack) {
    int ier = -1;
    ASSERT_EQ(extract(&ier), 0) << ier;
    ASSERT_EQ(remove(kFile, 1, &ier), 0) << ier;
    ASSERT_EQ(exec("INSERT INTO " + env_ + ".PIECE ($COID, $COMPID, N) VALUES ('COI00001', 'P2', 77)"), 0);
    ASSERT_EQ(exec("COMMIT WORK"), 0);
    const Stored standing = stored("COI00001");
    int global = -1, local = -1;
    pdtest::clear_taps();
    pdtest::tap("dbxexe").outcome = [&](std::string_view, const Dbca* g, const Dbca* l) { global = g->dbcod, local = l->dbcod; };
    EXPECT_EQ(insert(kFile, 2, &ier), 1);
    pdtest::clear_taps();
    EXPECT_EQ(ier, 10);
    EXPECT_EQ(global, 10);
    EXPECT_NE(local, 0);
    // Half-inserted until rolled back.
    EXPECT_EQ(stored("COI00001").pieces.size(), 2u);
    ASSERT_EQ(exec("ROLLBACK WORK"), 0);
    EXPECT_EQ(stored("COI00001"), standing);
}

// The one command of each stream stopped by the database after it changed rows, at a statement's
// run and at its preparation: the front end's number, and a roll-back undoes what the command did.
TEST_P(StreamRoundTrip, ACommandFailingAfterItsFirstChangesIsUndoneByTheRollBack) {
    int ier = -1;
    ASSERT_EQ(extract(&ier), 0) << ier;
    struct Case {
        const char* what;
        qdb::drv::Step step;
        int after;                    // the statements of the command that pass first
        std::size_t deleted, inserted;  // the rows of pieces they changed
    };
    // Each row is a run of its own; an insertion prepares its statement once per table, so the
    // third preparation is the relation row's, after every piece went in.
    const Case cases[] = {{"refused at its run", qdb::drv::Step::Run, 1, 1, 1},
                          {"refused at its preparation", qdb::drv::Step::Prepare, 2, 2, 3}};
    for (const bool deleting : {true, false}) {
        if (!deleting) {
            ASSERT_EQ(remove(kFile, 1, &ier), 0) << ier;
            ASSERT_EQ(exec("COMMIT WORK"), 0);
        }
        const Stored before = stored("COI00001");
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(deleting ? "DMDSXD " : "DMDSXI ") + c.what);
            pdtest::clear_taps();
            qdb::drv::refuse_statements(
                {.match = deleting ? "DELETE" : "INSERT", .step = c.step, .after = c.after, .times = 1});
            int global = -1, local = -1;
            pdtest::tap("dbxexe").outcome = [&](std::string_view, const Dbca* g, const Dbca* l) { global = g->dbcod, local = l->dbcod; };
            EXPECT_EQ(deleting ? remove(kFile, 1, &ier) : insert(kFile, 2, &ier), 1);
            EXPECT_EQ(qdb::drv::refuse_none(), 1);
            EXPECT_EQ(ier, 10);
            EXPECT_EQ(pdtest::tap("dbxexe").texts.size(), 1u);
            pdtest::clear_taps();
            // The stream's number in the global area, the database's refusal in the local one.
            EXPECT_EQ(global, 10);
            EXPECT_EQ(local, 410);
            const Stored half = stored("COI00001");
            EXPECT_EQ(half.pieces.size(), deleting ? before.pieces.size() - c.deleted : c.inserted);
            ASSERT_EQ(exec("ROLLBACK WORK"), 0);
            // A deleted long field's file goes at once in the interactive front end: the rows only.
            const Stored after = stored("COI00001");
            EXPECT_EQ(after.pieces, before.pieces);
            EXPECT_EQ(after.relations, before.relations);
            if (!deleting) {
                EXPECT_EQ(after.field, before.field);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, StreamRoundTrip,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
