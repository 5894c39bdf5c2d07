// An external object of the host's model (a symbol, a section, an NC tool) stored as an entry of
// the database library after the object API prepared its detail write: the descriptor, the rows,
// the library entry written through the element callback and read back, and the requests, kinds
// and host failures refused without a library entry. On SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/dmdict/dmdict.h"
#include "host/dmhost/detail_queries.h"
#include "host/dmhost/dmhost.h"
#include "host/dmhost/element_descriptors.h"
#include "host/dmhost/library_writes.h"
#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "pdmodsto/pdmodsto.h"
#include "pdmodsto/tests/detail_read_back.h"
#include "pdmodsto/tests/stored_model.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/tests/host_session.h"
#include "pdqryobj/tests/object_write_request.h"
#include "pdsqlcor/tests/global_pool.h"
#include "pdsqlcor/tests/lf_site_table.h"

namespace {

namespace hm = host::model;
namespace journal = host::journal;
using objtest::Request, objtest::Result, objtest::Rows, objtest::pad;

const host::Bound<decltype(dmggwd)> gwd{"PDQRYOBJ", "DMGGWD"};
const host::Bound<decltype(dmgwex)> gwex{"PDMODSTO", "DMGWEX"};

constexpr int kModel = 3;

class ExternalObjectWrite : public pdmtest::StoredModels {
protected:
    void SetUp() override {
        more_schema_ = "CREATE TABLE &ENV.VELKA_DETAIL ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, "
             "S_TYPE_REP CHAR(8), C_NICKNAME VARCHAR(80), C_TYPE CHAR(1), C_VERSION INTEGER, C_REVISION CHAR(3), "
             "C_RESPONSIBLE CHAR(8), C_LASTMOD TIMESTAMP, C_LASTMOD_USER CHAR(8), C_CREATE TIMESTAMP, "
             "C_CREATE_USER CHAR(8), C_COMPNAME_DATA CHAR(18), C_COMPID_DATA CHAR(8), C_SIZE FLOAT, "
             "C_LAST_REPOSITORY VARCHAR(263), C_SOFT_VER CHAR(26), C_INTFORM CHAR(5), C_XMIN FLOAT);\n";
        StoredModels::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ::setenv("VLKCSB_DBMS_LOCK", "NO", 1);
        host::dm::set_model_size(kModel, 0.0);
        host::dm::reset_element_descriptors();
        host::dm::reset_library_writes();
        std::string why;
        auto m = hm::build("model 1000 1\nsymbol BRACKET\npoint 1 2 3\nelement 78:4 0\nelement 79:1 0\nelement 78:8 0\n", &why);
        ASSERT_TRUE(m) << why;
        symbol_ = hm::next_element(*m, 0, hm::kind::kSymbol);
        point_ = hm::next_element(*m, 0, hm::kind::kPoint);
        hm::put(kModel, std::move(m));
        int ier = 0;
        ASSERT_EQ(giuchg(&kModel, &ier), 0) << ier;
        for (int e : {symbol_, point_}) host::dm::set_detail(kModel, e, {"BRACKET", 94, 0, 0, 0});
        hm::set_identifier(symbol_, "BRACKET");
        hm::set_identifier(point_, "PIN");
        for (int e = point_ + 1; e <= hm::slot(kModel)->elements(); ++e) {
            hm::set_identifier(e, "TOOL" + std::to_string(e));
            const hm::Header h = hm::header(hm::record(*hm::slot(kModel), e));
            host::dm::set_detail(kModel, e, {"TOOL", h.type, h.form, 0, 0});
        }
        det_ = pdmtest::own_routine<unsigned char>("dmcdet");
    }
    void TearDown() override {
        int e = 0;
        envfre("DATMGT03", &e, 8);
        for (const char* table : {"PART_LIST", "VELKA_DETAIL", "LF00001"})
            for (const char* m : {"S", "U", "I", "D"}) pdtest::GlobalPool::forget(std::string("$VIEW") + m + "_" + table);
        ::unsetenv("VLKCSB_DBMS_LOCK");
        hm::set_identifier(symbol_, "");
        hm::set_identifier(point_, "");
        if (const hm::Model* m = hm::slot(kModel))
            for (int e = point_ + 1; e <= m->elements(); ++e) hm::set_identifier(e, "");
        hm::remove(kModel);
        journal::reset();
        StoredModels::TearDown();
    }

    // The object API's preparation of the element's detail write.
    Result prepare(int elem) {
        const Request q({{"S_PART_NUMBER", "'A-100'"}}, {{"S_TYPE_REP", "'SYMBOL'"}});
        Result res;
        res.coid = std::string(8, ' ');
        res.compid = std::string(8, ' ');
        const std::string mt = pad("PART_LIST", 18), ot = pad("VELKA_DETAIL", 18), store = pad("B", 8),
                          place = pad("DBLFAIX.BIN PATH DETAIL" + std::to_string(++places_), 263);
        res.r = gwd(&kModel, &elem, &q.nmas, &q.nobj, q.names.data(), q.texts.data(), env8_.data(), mt.data(),
                    ot.data(), store.data(), place.data(), res.flags, res.coid.data(), res.compid.data(), pair_,
                    &res.ier, 18, 512, 8, 18, 18, 8, 263, 8, 8);
        return res;
    }
    int write(int kind, const std::string& name = "") {
        int ier = -1;
        const std::string n = pad(name, 16);
        return gwex(&kind, n.data(), &ier, 16) ? ier : 0;
    }
    // The library entry the write stored, read back.
    pdmtest::DetailBack read_back() { return pdmtest::read_detail_back(4, kModel); }
    std::vector<hm::Word> record_of(int elem) const {
        const hm::Word* r = hm::record(*hm::slot(kModel), elem);
        return {r, r + hm::kHeaderWords + hm::header(r).length};
    }
    Rows rows() { return objtest::rows(pair_, "SELECT $COID, C_TYPE FROM " + env_ + ".VELKA_DETAIL", 2); }

    unsigned char* det_ = nullptr;
    int symbol_ = 0, point_ = 0, places_ = 0;
};

TEST_P(ExternalObjectWrite, ASymbolIsStoredAsALibraryEntryAndReadsBack) {
    const Result made = prepare(symbol_);
    ASSERT_EQ(made.r, 0) << made.ier;
    journal::record(true);
    ASSERT_EQ(write(2, "Bracket2"), 0) << host::error_message(host::pending_error());
    // The deferred statements ran: the catalogue row stands.
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0][0], made.coid);
    // The descriptor names the stored object, under the symbol's format code.
    const auto d = host::dm::element_descriptors(symbol_);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].record.substr(16, 8), made.coid);
    EXPECT_EQ(d[0].text.substr(0, 19), "  1BRACKET         ");
    for (const char* r : {"DMGWXD", "LBWELT", "GIUVDT", "DMGWVD"}) EXPECT_EQ(journal::count(r), 1) << r;
    EXPECT_EQ(journal::count("DMGWAX"), 0);  // attributes are the tools' and sections'
    EXPECT_EQ(journal::count("GLBERR"), 0);
    // The entry: the symbol alone, named as given.
    std::vector<hm::Word> rec = record_of(symbol_);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(rec.data() + hm::kHeaderWords), 16), pad("Bracket2", 16));
    const pdmtest::DetailBack b = read_back();
    ASSERT_EQ(b.ier, 0);
    EXPECT_EQ(b.data, rec);
    // The library catalogue names the database library, and the last modification is kept for the
    // host's library writer.
    EXPECT_EQ(std::string(host::dm::lbbcat().data() + 8, 44), pad("DATABASE", 44));
    char stamp[14];
    const int len = 14, at = 0;
    int ier = 0;
    EXPECT_EQ(giarea("COMCLAST", &len, &at, stamp, &ier, 8), 0);
}

// A second write of the same object in the session, after the first was committed, stores the
// entry again under the row the first write made; its descriptor item is the row's responsible,
// which names the process's account also when the environment names no user.
TEST_P(ExternalObjectWrite, ACommittedSymbolIsWrittenAgainInTheSameSession) {
    struct NoUserVariables {
        std::string saved[2];
        bool had[2] = {};
        NoUserVariables() {
            for (int k = 0; k < 2; ++k)
                if (const char* v = std::getenv(k ? "LOGNAME" : "USER")) had[k] = true, saved[k] = v;
            ::unsetenv("USER");
            ::unsetenv("LOGNAME");
        }
        ~NoUserVariables() {
            for (int k = 0; k < 2; ++k)
                if (had[k]) ::setenv(k ? "LOGNAME" : "USER", saved[k].c_str(), 1);
        }
    } no_user;
    const Result first = prepare(symbol_);
    ASSERT_EQ(first.r, 0) << first.ier;
    ASSERT_EQ(write(2), 0) << host::error_message(host::pending_error());
    ASSERT_EQ(exec("COMMIT WORK"), 0);
    host::dm::reset_element_descriptors();
    const Result again = prepare(symbol_);
    ASSERT_EQ(again.r, 0) << again.ier << " " << host::error_message(host::pending_error());
    EXPECT_EQ(again.coid, first.coid);
    ASSERT_EQ(write(2), 0) << host::error_message(host::pending_error());
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(read_back().data, record_of(symbol_));
    const Rows who = objtest::rows(pair_, "SELECT C_RESPONSIBLE FROM " + env_ + ".VELKA_DETAIL", 1);
    ASSERT_EQ(who.size(), 1u);
    EXPECT_NE(host::rtrim(who[0][0]), "");
}

// Failed writes taken back by the caller, at host steps before, inside and after the library
// entry's write, leave nothing stored and nothing that fails the next write.
TEST_P(ExternalObjectWrite, AWriteSucceedsAfterFailedWritesWereRolledBack) {
    int round = 0;
    for (const char* routine : {"DMGWXD", "DMCCEV", "DBLEWR", "DMCREV", "LBWELT", "AJODAT", "DMGWVD", "GIAWRI"}) {
        SCOPED_TRACE(routine);
        ++round;
        ASSERT_EQ(prepare(symbol_).r, 0);
        journal::fail(routine, 4800 + round);
        EXPECT_NE(write(2), 0);
        ASSERT_EQ(exec("ROLLBACK WORK"), 0);
        EXPECT_TRUE(rows().empty());
        journal::reset();
        host::dm::reset_element_descriptors();
        int e = 0;
        envfre("DATMGT03", &e, 8);
        guerjo();
    }
    ASSERT_EQ(prepare(symbol_).r, 0);
    ASSERT_EQ(write(2), 0) << host::error_message(host::pending_error());
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(read_back().data, record_of(symbol_));
}

// Each kind is stored with its format code; tools and sections also get their attributes, and a
// kind outside the table takes any element.
TEST_P(ExternalObjectWrite, EachKindIsStoredWithItsFormatCode) {
    struct Case {
        int kind, elem_offset;  // after the point: 1 lathe tool, 2 section, 3 mill tool; 0 the point
        char format;
        int attributes;
    };
    for (const Case c : {Case{3, 1, '3', 1}, Case{4, 2, '2', 1}, Case{5, 3, '4', 1}, Case{7, 0, '1', 0}}) {
        SCOPED_TRACE(c.kind);
        const int elem = point_ + c.elem_offset;
        const Result made = prepare(elem);
        ASSERT_EQ(made.r, 0) << made.ier << " " << host::error_message(host::pending_error());
        journal::record(true);
        ASSERT_EQ(write(c.kind), 0) << host::error_message(host::pending_error());
        EXPECT_EQ(journal::count("DMGWAX"), c.attributes);
        const auto d = host::dm::element_descriptors(elem);
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[0].text[2], c.format);
        EXPECT_EQ(read_back().data, record_of(elem));
        ASSERT_EQ(exec("ROLLBACK WORK"), 0);
        journal::reset();
    }
}

TEST_P(ExternalObjectWrite, RequestsAndElementsOfAnotherKindAreRefusedBeforeAnyWrite) {
    struct Case {
        const char* what;
        int kind;
        bool prepared;
        int ier;
    };
    for (const Case c : {Case{"a point as a section", 4, true, 27}, Case{"a point as a lathe tool", 3, true, 27},
                         Case{"no detail request", 2, false, 0}, Case{"a detail, not built", 1, true, 0}}) {
        SCOPED_TRACE(c.what);
        if (c.prepared) {
            ASSERT_EQ(prepare(point_).r, 0);
        }
        journal::record(true);
        const int ier = write(c.kind);
        if (c.ier) {
            EXPECT_EQ(ier, c.ier);
        } else {
            EXPECT_NE(ier, 0);
        }
        for (const char* r : {"DMGWXD", "LBWELT", "DMGWVD"}) EXPECT_EQ(journal::count(r), 0) << r;
        EXPECT_TRUE(host::dm::element_descriptors(point_).empty());
        EXPECT_EQ(read_back().ier != 0, true);
        journal::reset();
        int e = 0;
        envfre("DATMGT03", &e, 8);
        guerjo();
    }
}

TEST_P(ExternalObjectWrite, AnElementOfALibraryAlreadyIsRefusedWithTheLibrarysMessage) {
    ASSERT_EQ(prepare(symbol_).r, 0);
    const std::vector<hm::Word> block(8, 0);
    hm::set_element_block(*hm::slot(kModel), symbol_, kLibraryBlock, block);
    journal::record(true);
    EXPECT_EQ(write(2), 16178);
    ASSERT_EQ(host::dm::library_messages().size(), 1u);
    EXPECT_EQ(host::dm::library_messages()[0].number, 11);
    EXPECT_EQ(journal::count("GLBERR"), 1);
    EXPECT_EQ(journal::count("LBWELT"), 0);
    EXPECT_TRUE(host::dm::element_descriptors(symbol_).empty());
}

// A host failure at any step fails the write with its code; no library entry is left from the
// steps before the entry's write.
TEST_P(ExternalObjectWrite, AHostFailureFailsTheWriteWithItsCode) {
    struct Case {
        const char* routine;
        bool entry_written;  // the failing step comes after the library entry
    };
    int round = 0;
    for (const Case c : {Case{"DMGWVD", true}, Case{"DMLOLB", false}, Case{"DMCQOW", false}, Case{"GIUCNV", false}, Case{"DMSCAN", false},
                         Case{"DMGUDC", false}, Case{"DMGWXD", false}, Case{"DMD158", false}, Case{"LBWELT", false},
                         Case{"DMGWUD", false}}) {
        SCOPED_TRACE(c.routine);
        ++round;
        ASSERT_EQ(prepare(symbol_).r, 0);
        journal::fail(c.routine, 4700 + round);
        const int ier = write(2);
        EXPECT_NE(ier, 0);
        if (std::string(c.routine) != "DMGWUD") {
            EXPECT_EQ(ier, 4700 + round);
        }
        const int back = read_back().ier;
        EXPECT_EQ(back == 0, c.entry_written) << back << " " << host::error_message(host::pending_error());
        // The caller takes back its transaction after a failed write.
        ASSERT_EQ(exec("ROLLBACK WORK"), 0);
        journal::reset();
        host::dm::reset_element_descriptors();
        int e = 0;
        envfre("DATMGT03", &e, 8);
        guerjo();
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ExternalObjectWrite,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
