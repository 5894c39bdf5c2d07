// An external object of the host's model (a symbol, a section, an NC tool) stored as an entry of
// the database library after the object API prepared its detail write: the descriptor, the rows,
// the library entry written through the element callback and read back, and the requests, kinds
// and host failures refused without a library entry. On SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/dmdict/dmdict.h"
#include "host/decl/decl.h"
#include "host/dmhost/data_areas.h"
#include "host/dmhost/detail_queries.h"
#include "host/dmhost/dmhost.h"
#include "host/dmhost/element_descriptors.h"
#include "host/dmhost/external_reads.h"
#include "host/dmhost/library_reads.h"
#include "host/dmhost/library_writes.h"
#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/indexes.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/model/space_copies.h"
#include "host/model/space_updates.h"
#include "host/dmhost/model_links.h"
#include "host/propmem/propmem.h"
#include "host/propmem/zones.h"
#include "pdmodsto/model_storage.h"
#include "pdmodsto/pdmodsto.h"
#include "pdmodsto/tests/detail_read_back.h"
#include "pdmodsto/tests/stored_model.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/tests/current_project.h"
#include "pdqryobj/tests/host_session.h"
#include "pdqryobj/tests/object_write_request.h"
#include "pdqryobj/tests/write_context_support.h"
#include "pdsqlcor/tests/global_pool.h"
#include "pdsqlcor/tests/lf_site_table.h"

namespace {

namespace hm = host::model;
namespace journal = host::journal;
using objtest::Request, objtest::Result, objtest::Rows;
using pdqtest::pad;

const host::Bound<decltype(dmggwd)> gwd{"PDQRYOBJ", "DMGGWD"};
const host::Bound<decltype(dmgwex)> gwex{"PDMODSTO", "DMGWEX"};

constexpr int kModelObjectWrite = 3;

class ExternalObjectWrite : public pdmtest::StoredModels {
protected:
    void SetUp() override {
        more_schema_ = more_types_ + "CREATE TABLE &ENV.VELKA_DETAIL ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, "
             "S_TYPE_REP CHAR(8), C_NICKNAME VARCHAR(80), C_TYPE CHAR(1), C_VERSION INTEGER, C_REVISION CHAR(3), "
             "C_RESPONSIBLE CHAR(8), C_LASTMOD TIMESTAMP, C_LASTMOD_USER CHAR(8), C_CREATE TIMESTAMP, "
             "C_CREATE_USER CHAR(8), C_COMPNAME_DATA CHAR(18), C_COMPID_DATA CHAR(8), C_SIZE FLOAT, "
             "C_LAST_REPOSITORY VARCHAR(263), C_SOFT_VER CHAR(26), C_INTFORM CHAR(5), C_XMIN FLOAT);\n";
        StoredModels::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ::setenv("VLKCSB_DBMS_LOCK", "NO", 1);
        host::dm::set_model_size(kModelObjectWrite, 0.0);
        host::dm::reset_element_descriptors();
        host::dm::reset_library_writes();
        std::string why;
        auto m = hm::build("model 1000 1\nsymbol BRACKET\npoint 1 2 3\nelement 78:4 0\nelement 79:1 0\nelement 78:8 0\n", &why);
        ASSERT_TRUE(m) << why;
        symbol_ = hm::next_element(*m, 0, hm::kind::kSymbol);
        point_ = hm::next_element(*m, 0, hm::kind::kPoint);
        hm::put(kModelObjectWrite, std::move(m));
        int ier = 0;
        ASSERT_EQ(giuchg(&kModelObjectWrite, &ier), 0) << ier;
        for (int e : {symbol_, point_}) host::dm::set_detail(kModelObjectWrite, e, {"BRACKET", 94, 0, 0, 0});
        hm::set_identifier(symbol_, "BRACKET");
        hm::set_identifier(point_, "PIN");
        for (int e = point_ + 1; e <= hm::slot(kModelObjectWrite)->elements(); ++e) {
            hm::set_identifier(e, "TOOL" + std::to_string(e));
            const hm::Header h = hm::header(hm::record(*hm::slot(kModelObjectWrite), e));
            host::dm::set_detail(kModelObjectWrite, e, {"TOOL", h.type, h.form, 0, 0});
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
        if (const hm::Model* m = hm::slot(kModelObjectWrite))
            for (int e = point_ + 1; e <= m->elements(); ++e) hm::set_identifier(e, "");
        hm::remove(kModelObjectWrite);
        journal::reset();
        StoredModels::TearDown();
    }

    // The object API's preparation of the element's detail write.
    // Each part number is a stored object of its own: a second element under the same one updates the
    // first one's object, which the object API refuses for another name.
    Result prepare(int elem, const std::string& part = "'A-100'", const std::string& storage = "B") {
        const Request q({{"S_PART_NUMBER", part}}, {{"S_TYPE_REP", "'SYMBOL'"}});
        Result res;
        res.coid = std::string(8, ' ');
        res.compid = std::string(8, ' ');
        const std::string mt = pad("PART_LIST", 18), ot = pad("VELKA_DETAIL", 18), store = pad(storage, 8),
                          place = pad("DBLFAIX.BIN PATH DETAIL" + std::to_string(++places_), 263);
        res.r = gwd(&kModelObjectWrite, &elem, &q.nmas, &q.nobj, q.names.data(), q.texts.data(), env8_.data(), mt.data(),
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
    pdmtest::DetailBack read_back() { return pdmtest::read_detail_back(4, kModelObjectWrite); }
    std::vector<hm::Word> record_of(int elem) const {
        const hm::Word* r = hm::record(*hm::slot(kModelObjectWrite), elem);
        return {r, r + hm::kHeaderWords + hm::header(r).length};
    }
    Rows rows() { return objtest::rows(pair_, "SELECT $COID, C_TYPE FROM " + env_ + ".VELKA_DETAIL", 2); }

    // The stored objects' table as a component type of the dictionary, as the row reads need it.
    static constexpr const char* kDetailComponent =
        "INSERT INTO QLMSYS.$OBJECTS ($CREATOR, $TABLE, $COID, $COMPID, $OBJ, $PARAM, $SEQNO) "
        "VALUES ('&ENV', 'VELKA_DETAIL', 'VLKMODEL', 'COMPDETL', 'VELKA_DETAIL', NULL, 3);\n"
        "INSERT INTO QLMSYS.$STRUCTURE ($CXNMID, $COID, $COMPID, $QUALIFIER, $TABLE, $ROLE, $PARAM, "
        "$SEQNO) VALUES ('VLKMODEL', 'VLKMODEL', 'COMPDETL', '&ENV', 'VELKA_DETAIL', 'CO_COMPONENT', NULL, 3);\n";
    // Changes the stored row straight in the database.
    void stored_update(const std::string& set) {
        qdb::Dbca ca{};
        qdb::drv::run_script("UPDATE &ENV.VELKA_DETAIL SET " + set + ";\n", env_, &ca);
        ASSERT_EQ(ca.dbcod, 0);
    }
    std::string stored_compid() {
        const Rows row = objtest::rows(pair_, "SELECT $COMPID FROM " + env_ + ".VELKA_DETAIL", 1);
        return row.size() == 1 ? row[0][0] : std::string();
    }

    unsigned char* det_ = nullptr;
    int symbol_ = 0, point_ = 0, places_ = 0;
    std::string more_types_;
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

// A request stored elsewhere than in the library writes the object's rows but no library entry.
TEST_P(ExternalObjectWrite, ARequestThatIsNoLibraryWriteWritesNoEntry) {
    const Result made = prepare(symbol_, "'A-100'", "D");
    ASSERT_EQ(made.r, 0) << made.ier;
    journal::record(true);
    ASSERT_EQ(write(2, "Bracket2"), 0) << host::error_message(host::pending_error());
    EXPECT_EQ(journal::count("DMGWXD"), 1);
    EXPECT_EQ(journal::count("LBWELT"), 0);
    EXPECT_EQ(journal::count("LBWDET"), 0);
}

// The host's object reader takes the entry written back into another model through the module's
// model-file read: the symbol's record, now in that model's master.
int read_entry(const void* a1, const void* a2, const void* a3, const void* a4, const void* a5, int* piece1,
               const int* ip, const int* dp, int* iw, int* dw, int* ier) {
    static const host::Bound<decltype(dmgrfd)> grfd{"PDMODSTO", "DMGRFD"};
    return grfd(a1, a2, a3, a4, a5, piece1, ip, dp, iw, dw, ier);
}

TEST_P(ExternalObjectWrite, AWrittenSymbolReadsBackThroughTheLibraryReader) {
    ASSERT_EQ(prepare(symbol_).r, 0);
    ASSERT_EQ(write(2, "Bracket2"), 0) << host::error_message(host::pending_error());
    const std::vector<hm::Word> rec = record_of(symbol_);
    constexpr int kOther = 4;
    hm::put(kOther, hm::make_model(1000.0, 1.0));
    int ier = 0;
    ASSERT_EQ(giuchg(&kOther, &ier), 0);
    const hm::Model& m = *hm::slot(kOther);
    const int before = m.elements();
    const std::span<const char> c = host::dm::lbbcat();
    int elem = 0;
    ASSERT_EQ(lbro00(c.data(), pad("DATABASE", 44).data(), pad("Bracket2", 16).data(), nullptr, &read_entry, &elem,
                     &ier, c.size(), 44, 16),
              0)
        << ier;
    EXPECT_EQ(elem, before + 1);
    const hm::Word* got = hm::record(m, elem);
    ASSERT_NE(got, nullptr);
    const hm::Header h = hm::header(got);
    EXPECT_EQ(h.type, hm::kind::kSymbol);
    EXPECT_EQ(h.workspace, m.g(hm::ges::kMaster));
    ASSERT_EQ(h.length + hm::kHeaderWords, rec.size());
    EXPECT_TRUE(std::equal(rec.begin() + hm::kHeaderWords, rec.end(), got + hm::kHeaderWords));
    EXPECT_EQ(hm::check(m), "");
    hm::remove(kOther);
    ASSERT_EQ(giuchg(&kModelObjectWrite, &ier), 0);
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
                         Case{"no detail request", 2, false, 0}, Case{"a point as a detail", 1, true, 27}}) {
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
    hm::set_element_block(*hm::slot(kModelObjectWrite), symbol_, kLibraryBlock, block);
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

// A detail of the model with its external elements: a symbol and a lathe tool of the database
// library (each a library block of its two words and the library name) and a point of its own.
class DetailWrite : public ExternalObjectWrite {
protected:
    void SetUp() override {
        ExternalObjectWrite::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::string why;
        auto m = hm::build("model 1000 1\ndetail GEAR\nsymbol BOLT\nelement 78:4 0\npoint 1 2 3\nmaster\n", &why);
        ASSERT_TRUE(m) << why;
        detail_ = hm::next_element(*m, 1, hm::kind::kWorkspace);
        bolt_ = hm::next_element(*m, 0, hm::kind::kSymbol);
        tool_ = hm::next_element(*m, 0, hm::kind::kTool);
        hm::remove(kModelObjectWrite);
        hm::put(kModelObjectWrite, std::move(m));
        int ier = 0;
        ASSERT_EQ(giuchg(&kModelObjectWrite, &ier), 0) << ier;
        hm::Model& model = *hm::slot(kModelObjectWrite);
        host::dm::set_detail(kModelObjectWrite, detail_, {"GEAR", 1000, 2, 0, 0});
        host::dm::set_detail(kModelObjectWrite, bolt_, {"BOLT", 94, 0, 0, 0});
        host::dm::set_detail(kModelObjectWrite, tool_, {"LATHE", 78, 4, 0, 0});
        hm::set_identifier(detail_, "GEAR");
        hm::set_identifier(bolt_, "BOLT");
        hm::set_identifier(tool_, "LATHE");
        for (int e : {bolt_, tool_}) hm::set_element_block(model, e, kLibraryBlock, words(id_of(e) + "DATABASE"));
    }
    void TearDown() override {
        for (int e : {detail_, bolt_, tool_}) hm::set_identifier(e, "");
        if (property_session_) {
            int close = 0, ier = 0;
            objtest::gpisas(&close, &ier);
        }
        host::propmem::reset();
        ExternalObjectWrite::TearDown();
    }
    // A current project whose property type for this environment is type.
    void project(int type) { objtest::make_project_current(env_, type, &property_session_); }
    bool property_session_ = false;
    static std::vector<hm::Word> words(const std::string& s) {
        std::vector<hm::Word> w(8, 0);
        const std::string p = pad(s, 64);
        std::memcpy(w.data(), p.data(), p.size());
        return w;
    }
    std::string id_of(int e) const { return e == bolt_ ? "BOLT-ID BOLT-CMP" : "TOOL-ID TOOL-CMP"; }
    // The descriptor by which an earlier write stored an external element: its key is the format
    // code and the identifier.
    void stored_before(int e, char format, const std::string& ident) {
        host::dm::ElementDescriptor d;
        d.record = pad(std::string(16, ' ') + id_of(e), 48);
        d.table1 = pad(env_ + ".PART_LIST", 27);
        d.table2 = pad(env_ + ".VELKA_DETAIL", 27);
        d.value = 1;
        d.text = pad("  " + std::string(1, format) + pad(ident, 16), 256);
        host::dm::set_element_descriptors(e, {d});
    }
    struct Listed {
        int r = 0, ier = 0, count = 0;
        std::string list;
    };
    Listed write_detail(int capacity, int count = 0) {
        static const host::Bound<decltype(dmgwexb)> gwexb{"PDMODSTO", "DMGWEXB"};
        Listed l;
        l.count = count;
        l.list.assign(std::size_t(std::max(capacity, 1)), '\0');
        const std::string n = pad("", 16);
        l.r = gwexb(l.list.data(), &capacity, &l.count, n.data(), &l.ier, l.list.size(), 16);
        return l;
    }
    int detail_ = 0, bolt_ = 0, tool_ = 0;
};

TEST_P(DetailWrite, ADetailIsWrittenAfterItsExternalElements) {
    stored_before(bolt_, '1', "BOLT");
    stored_before(tool_, '3', "LATHE");
    const Result made = prepare(detail_);
    ASSERT_EQ(made.r, 0) << made.ier << " " << host::error_message(host::pending_error());
    journal::record(true);
    const Listed l = write_detail(40);
    ASSERT_EQ(l.r, 0) << l.ier << " " << host::error_message(host::pending_error());
    EXPECT_EQ(l.ier, 0);
    EXPECT_EQ(l.count, 0);
    EXPECT_EQ(journal::count("LBWDET"), 1);
    EXPECT_EQ(journal::count("LBWELT"), 0);
    // Each external element: its value descriptor, and its descriptor replaced by the collection
    // record under the same key, the record naming the element and its stored object.
    for (const auto& [e, key] : {std::pair{bolt_, std::string("1BOLT")}, std::pair{tool_, std::string("3LATHE")}}) {
        SCOPED_TRACE(key);
        const auto& calls = journal::calls();
        const std::string id = id_of(e).substr(0, 8);
        EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                                [&](const journal::Call& k) { return k.routine == "DMGWVD" && k.key == id; }),
                  1);
        const auto d = host::dm::element_descriptors(e);
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[0].text.substr(0, 19), std::string("\0\x11", 2) + pad(key, 17));
        EXPECT_EQ(d[0].record.substr(0, 32), pad(key.substr(1), 16) + id_of(e));
        EXPECT_EQ(host::rtrim(d[0].table1), env_ + ".");
        EXPECT_EQ(host::rtrim(d[0].table2), env_ + ".VELKA_DETAIL");
    }
    // The detail itself: its row, its descriptor and its library entry; in the model it is still
    // no entry of a library.
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0][0], made.coid);
    ASSERT_EQ(host::dm::element_descriptors(detail_).size(), 1u);
    EXPECT_EQ(read_back().ier, 0);
    int at = 0, size = 0;
    EXPECT_FALSE(hm::element_block_at(*hm::slot(kModelObjectWrite), detail_, kLibraryBlock, &at, &size));
}

// A detail written a second time finds its external elements by the descriptors the first write
// left: they keep naming the stored objects' table.
TEST_P(DetailWrite, ADetailIsWrittenAgainOverItsFirstWrite) {
    stored_before(bolt_, '1', "BOLT");
    stored_before(tool_, '3', "LATHE");
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(prepare(detail_).r, 0);
        const Listed l = write_detail(40);
        ASSERT_EQ(l.r, 0) << l.ier << " " << host::error_message(host::pending_error());
        EXPECT_EQ(l.count, 0);
        for (int e : {bolt_, tool_}) {
            const auto d = host::dm::element_descriptors(e);
            ASSERT_EQ(d.size(), 1u);
            EXPECT_EQ(host::rtrim(d[0].table1), env_ + ".");
            EXPECT_EQ(host::rtrim(d[0].table2), env_ + ".VELKA_DETAIL");
        }
    }
}

// A detail that carries a library block is an entry of a library already: both entries refuse
// it with the library's message before any of its external elements is written.
TEST_P(DetailWrite, ADetailOfALibraryAlreadyIsRefusedWithTheLibrarysMessage) {
    stored_before(bolt_, '1', "BOLT");
    stored_before(tool_, '3', "LATHE");
    hm::set_element_block(*hm::slot(kModelObjectWrite), detail_, kLibraryBlock, words("GEAR-ID COMP-ID DATABASE"));
    for (const bool listed : {true, false}) {
        SCOPED_TRACE(listed ? "DMGWEXB" : "DMGWEX");
        host::dm::reset_library_writes();
        ASSERT_EQ(prepare(detail_).r, 0);
        journal::record(true);
        const int ier = listed ? write_detail(40).ier : write(1);
        EXPECT_EQ(ier, 16178);
        ASSERT_EQ(host::dm::library_messages().size(), 1u);
        EXPECT_EQ(host::dm::library_messages()[0].number, 11);
        for (const char* r : {"DMGEXD", "DMGUDC", "DMGWXD", "LBWDET"}) EXPECT_EQ(journal::count(r), 0) << r;
        EXPECT_EQ(host::dm::element_descriptors(bolt_)[0].text[0], ' ');
        EXPECT_TRUE(host::dm::element_descriptors(detail_).empty());
        ASSERT_EQ(exec("ROLLBACK WORK"), 0);
        journal::reset();
        int e = 0;
        envfre("DATMGT03", &e, 8);
        guerjo();
    }
}

// An external element that was never stored is not written: DMGWEXB lists it and leaves the
// detail unwritten; the list full, or no list at all (DMGWEX), fails the write.
TEST_P(DetailWrite, AnExternalElementNotStoredIsListedAndTheDetailWaits) {
    stored_before(tool_, '3', "LATHE");
    struct Case {
        const char* what;
        int capacity, count;
        bool listed;
        int ier;
    };
    for (const Case c : {Case{"room for one", 40, 0, true, 0}, Case{"room for none", 10, 0, false, 16182},
                         Case{"a count at its largest", 40, INT32_MAX, false, 16182}}) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(prepare(detail_).r, 0);
        journal::record(true);
        const Listed l = write_detail(c.capacity, c.count);
        EXPECT_EQ(l.r != 0, !c.listed);
        EXPECT_EQ(l.ier, c.ier);
        if (!c.listed) {
            EXPECT_EQ(l.count, c.count);
            EXPECT_EQ(l.list, std::string(std::size_t(c.capacity), '\0'));
        } else {
            ASSERT_EQ(l.count, 1);
            EXPECT_EQ(l.list.substr(0, 16), pad("BOLT", 16));
            int code = 0;
            std::memcpy(&code, l.list.data() + 16, 4);
            EXPECT_EQ(code, host::dm::kNoDescriptors);
        }
        EXPECT_EQ(journal::count("LBWDET"), 0);
        EXPECT_TRUE(host::dm::element_descriptors(detail_).empty());
        EXPECT_NE(read_back().ier, 0);
        ASSERT_EQ(exec("ROLLBACK WORK"), 0);
        journal::reset();
        int e = 0;
        envfre("DATMGT03", &e, 8);
        guerjo();
    }
    ASSERT_EQ(prepare(detail_).r, 0);
    EXPECT_EQ(write(1), host::dm::kNoDescriptors);
    EXPECT_EQ(journal::count("LBWDET"), 0);
}

// An external element of another library has no descriptor block in this store to be written
// from: the detail write fails with 30116 and nothing of the detail is written.
TEST_P(DetailWrite, AnExternalElementOfAnotherLibraryFailsTheDetailWrite) {
    stored_before(bolt_, '1', "BOLT");
    stored_before(tool_, '3', "LATHE");
    hm::set_element_block(*hm::slot(kModelObjectWrite), tool_, kLibraryBlock, words(id_of(tool_) + "OTHERLIB"));
    ASSERT_EQ(prepare(detail_).r, 0);
    journal::record(true);
    const Listed l = write_detail(40);
    EXPECT_NE(l.r, 0);
    EXPECT_EQ(l.ier, 30116);
    EXPECT_EQ(l.count, 0);
    EXPECT_EQ(journal::count("LBWDET"), 0);
    EXPECT_TRUE(host::dm::element_descriptors(detail_).empty());
}

// DMGWEX writes a detail whole, with its part-list attributes.
TEST_P(DetailWrite, DetailKindWritesThePartListAttributes) {
    stored_before(bolt_, '1', "BOLT");
    stored_before(tool_, '3', "LATHE");
    ASSERT_EQ(prepare(detail_).r, 0);
    journal::record(true);
    ASSERT_EQ(write(1), 0) << host::error_message(host::pending_error());
    EXPECT_EQ(journal::count("LBWDET"), 1);
    EXPECT_EQ(journal::count("DMGWAM"), 1);
    EXPECT_EQ(read_back().ier, 0);
}

// A detail's request that is no library write writes its external elements and rows, and no
// library entry of the detail.
TEST_P(DetailWrite, ARequestThatIsNoLibraryWriteWritesNoEntry) {
    stored_before(bolt_, '1', "BOLT");
    stored_before(tool_, '3', "LATHE");
    ASSERT_EQ(prepare(detail_, "'A-100'", "D").r, 0);
    journal::record(true);
    ASSERT_EQ(write(1), 0) << host::error_message(host::pending_error());
    EXPECT_EQ(journal::count("DMGWXD"), 1);
    EXPECT_EQ(journal::count("LBWDET"), 0);
}

// Within a project, the element that carries the stored detail decides by its state: 3 and 0
// refuse the write before anything is run or written, 1 and 2 take the object first.
TEST_P(DetailWrite, WithinAProjectTheStoredDetailsStateDecides) {
    struct Case {
        const char* what;
        bool carried;
        int state, ier, taken;
    };
    for (const Case c : {Case{"no element carries it", false, 0, 0, 0}, Case{"state 3", true, 3, 16643, 0},
                         Case{"state 0", true, 0, 16644, 0}, Case{"state 1", true, 1, 0, 1},
                         Case{"state 2", true, 2, 0, 1}, Case{"state 5", true, 5, 0, 0}}) {
        SCOPED_TRACE(c.what);
        stored_before(bolt_, '1', "BOLT");
        stored_before(tool_, '3', "LATHE");
        host::dm::set_detail(kModelObjectWrite, detail_, {"GEAR", 1000, 2, 0, c.carried ? detail_ : 0});
        host::dm::set_object_state(detail_, c.state);
        ASSERT_EQ(prepare(detail_).r, 0);
        project(1);
        journal::record(true);
        EXPECT_EQ(write(1), c.ier) << host::error_message(host::pending_error());
        EXPECT_EQ(journal::count("G3QLM"), c.taken);
        EXPECT_EQ(journal::count("LBWDET"), c.ier == 0 ? 1 : 0);
        EXPECT_EQ(rows().size(), c.ier == 0 ? 1u : 0u);
        ASSERT_EQ(exec("ROLLBACK WORK"), 0);
        journal::reset();
        host::dm::reset_element_descriptors();
        host::propmem::reset();
        int e = 0;
        envfre("DATMGT03", &e, 8);
        guerjo();
    }
}

// A host failure in the project check fails the write with its code before the deferred
// statements run.
TEST_P(DetailWrite, WithinAProjectAFailingStateQueryStoresNothing) {
    int round = 0;
    for (const char* routine : {"DMGEOS", "DMGEOC", "G3QLM"}) {
        SCOPED_TRACE(routine);
        ++round;
        stored_before(bolt_, '1', "BOLT");
        stored_before(tool_, '3', "LATHE");
        host::dm::set_detail(kModelObjectWrite, detail_, {"GEAR", 1000, 2, 0, detail_});
        host::dm::set_object_state(detail_, 1);
        ASSERT_EQ(prepare(detail_).r, 0);
        project(1);
        journal::record(true);
        journal::fail(routine, 4960 + round);
        EXPECT_EQ(write(1), 4960 + round);
        EXPECT_EQ(journal::count("LBWDET"), 0);
        EXPECT_TRUE(rows().empty());
        EXPECT_TRUE(host::dm::element_descriptors(detail_).empty());
        ASSERT_EQ(exec("ROLLBACK WORK"), 0);
        journal::reset();
        host::dm::reset_element_descriptors();
        host::propmem::reset();
        int e = 0;
        envfre("DATMGT03", &e, 8);
        guerjo();
    }
}

// A host failure while the external elements are written fails the write with its code before
// anything of the detail itself.
TEST_P(DetailWrite, AHostFailureAmongTheExternalElementsLeavesTheDetailUnwritten) {
    int round = 0;
    for (const char* routine : {"DMGEXD", "DMGENV", "DMGRDC", "MODDAT", "DMCCEV", "DMGWVD", "DMGUDC", "LBWDET"}) {
        SCOPED_TRACE(routine);
        ++round;
        stored_before(bolt_, '1', "BOLT");
        stored_before(tool_, '3', "LATHE");
        ASSERT_EQ(prepare(detail_).r, 0);
        journal::fail(routine, 4900 + round);
        const Listed l = write_detail(40);
        EXPECT_NE(l.r, 0);
        // The header's refusal is the write's own code.
        EXPECT_EQ(l.ier, std::string(routine) == "MODDAT" ? 16118 : 4900 + round);
        EXPECT_NE(read_back().ier, 0);
        ASSERT_EQ(exec("ROLLBACK WORK"), 0);
        EXPECT_TRUE(rows().empty());
        journal::reset();
        host::dm::reset_element_descriptors();
        int e = 0;
        envfre("DATMGT03", &e, 8);
        guerjo();
    }
}

// The detail update's read: the stored file of a written detail, found by its descriptor and its
// row's nickname, read into the model as the detail read gives it; the environment is the
// caller's again afterwards, whatever the outcome.
TEST_P(DetailWrite, AWrittenDetailReadsBackByItsDescriptor) {
    static const host::Bound<decltype(dmgrf2)> grf2{"PDMODSTO", "DMGRF2"};
    stored_before(bolt_, '1', "BOLT");
    stored_before(tool_, '3', "LATHE");
    ASSERT_EQ(prepare(detail_).r, 0);
    ASSERT_EQ(write_detail(40).r, 0) << host::error_message(host::pending_error());
    const pdmtest::DetailBack stored = read_back();
    ASSERT_EQ(stored.ier, 0);
    const auto descriptors = host::dm::element_descriptors(detail_);
    struct Case {
        const char* what, *nickname, *fail;
        bool descriptor;
        int ier;
    };
    for (const Case c : {Case{"read", "GEAR", "", true, 0}, Case{"another nickname", "WHEEL", "", true, 16173},
                         Case{"no descriptor", "GEAR", "", false, 16187},
                         Case{"environment refused", "GEAR", "DMCCEV", true, 4950}}) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(exec("UPDATE " + env_ + ".VELKA_DETAIL SET C_NICKNAME = '" + c.nickname + "'"), 0);
        host::dm::set_element_descriptors(detail_, c.descriptor ? descriptors : decltype(descriptors){});
        if (*c.fail) journal::fail(c.fail, c.ier);
        char env_before[27], env_after[27];
        int e = 0;
        dmcqev(env_before, &e, 27);
        hm::Model& m = *hm::slot(kModelObjectWrite);
        const std::string before = hm::print(m);
        const int ip = int(m.g(hm::ges::kIndexUsed)) + 1, dp = int(m.g(hm::ges::kDataUsed)) + 1;
        int piece1[6] = {}, ri = -1, rd = -1, ier = -1;
        const std::string name = pad("GEAR", 16);
        const int r = grf2(&kModelObjectWrite, &detail_, name.data(), piece1, &ip, &dp, &ri, &rd, &ier, 16);
        EXPECT_EQ(r != 0, c.ier != 0);
        EXPECT_EQ(ier, c.ier) << host::error_message(host::pending_error());
        int left = -1;
        std::memcpy(&left, det_ + 20, 4);
        EXPECT_EQ(left, c.ier);
        dmcqev(env_after, &e, 27);
        EXPECT_EQ(std::string(env_after, 27), std::string(env_before, 27));
        if (c.ier == 0) {
            ASSERT_EQ(std::make_pair(std::size_t(ri), std::size_t(rd)), std::make_pair(stored.index.size(), stored.data.size()));
            EXPECT_EQ(std::vector<hm::Word>(m.data.begin() + (dp - 1), m.data.begin() + (dp - 1 + rd)), stored.data);
            m.indexe.resize(std::size_t(ip - 1));
            m.data.resize(std::size_t(dp - 1));
        } else {
            EXPECT_EQ(hm::print(m), before);
        }
        journal::reset();
        guerjo();
    }
}

// The library details of a model: each element of the database library is written as a library
// model under its format code; one never stored fails, or is dropped when the option says so.
TEST_P(DetailWrite, TheLibraryDetailsOfAModelAreWrittenByTheirOrigin) {
    hm::Model& m = *hm::slot(kModelObjectWrite);
    const auto gwdm = pdmtest::own_routine<decltype(dmgwdm)>("dmgwdm");
    ASSERT_NE(gwdm, nullptr);
    struct Case {
        const char* what;
        bool bolt_stored, database;
        int option, r, ier, rolled, drops;
    };
    for (const Case c : {Case{"all stored", true, true, 0, 0, 0, 1, 0},
                         Case{"none of the library", true, false, 0, 0, 0, 0, 0},
                         Case{"one not stored", false, true, 0, 1, host::dm::kNoDescriptors, 1, 0},
                         Case{"one not stored, dropped", false, true, 1, 0, 0, 1, 1}}) {
        SCOPED_TRACE(c.what);
        host::dm::reset_element_descriptors();
        hm::reset_library_origins();
        const std::string lib = pad(c.database ? "DATABASE" : "OTHER", 44);
        for (int e : {bolt_, tool_}) hm::set_library_origin(m, e, {1, id_of(e).substr(0, 8), id_of(e).substr(8), lib});
        if (c.bolt_stored) stored_before(bolt_, '1', "BOLT");
        stored_before(tool_, '3', "LATHE");
        journal::record(true);
        int rolled = -1, ier = -1;
        const int word = 0;
        EXPECT_EQ(gwdm("        ", &word, &c.option, &rolled, nullptr, &ier, 8), c.r);
        EXPECT_EQ(ier, c.ier);
        EXPECT_EQ(rolled, c.rolled);
        EXPECT_EQ(journal::count("DRPOBJ"), c.drops);
        // The tool is written under its own format code whenever the library's elements are.
        const auto d = host::dm::element_descriptors(tool_);
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[0].text[0] == '\0', c.database && c.r == 0);
        EXPECT_EQ(d[0].text[2], '3');
        journal::reset();
        guerjo();
    }
    hm::reset_library_origins();
}

// A stored external object read back by DMGREX into another model: the detail's elements after
// what that model holds, renumbered, named and described as stored objects of the database.
class ExternalObjectRead : public DetailWrite {
protected:
    static constexpr int kReader = 5;
    void SetUp() override {
        more_types_ = kDetailComponent;
        DetailWrite::SetUp();
    }
    void TearDown() override {
        if (read_ > 0) hm::set_identifier(read_, "");
        hm::remove(kReader);
        host::dm::reset_element_objects();
        DetailWrite::TearDown();
    }
    // Writes GEAR and makes the reader's model, holding elements when given some, current.
    void stored_gear(const std::string& reader_model) {
        stored_before(bolt_, '1', "BOLT");
        stored_before(tool_, '3', "LATHE");
        made_ = prepare(detail_);
        ASSERT_EQ(made_.r, 0) << made_.ier;
        ASSERT_EQ(write_detail(40).r, 0) << host::error_message(host::pending_error());
        stored_update("C_NICKNAME = 'Gear'");
        made_.compid = stored_compid();
        std::string why;
        auto m = hm::build(reader_model, &why);
        ASSERT_TRUE(m) << why;
        const int base = m->elements();
        hm::put(kReader, std::move(m));
        int ier = 0;
        ASSERT_EQ(giuchg(&kReader, &ier), 0);
        expect_detail_at(base);
    }
    // The host's answers about the detail a read after base elements makes (this host keeps them
    // as tests set them).
    void expect_detail_at(int base) { host::dm::set_detail(kReader, base + detail_, {"GEAR", 1000, 2, 0, 0}); }
    int read(int kind, int* ier) {
        static const host::Bound<decltype(dmgrex)> grex{"PDMODSTO", "DMGREX"};
        const std::string table = pad("VELKA_DETAIL", 18);
        read_ = -1;
        *ier = -1;
        return grex(&kReader, &kind, made_.coid.data(), made_.compid.data(), env8_.data(), table.data(), &read_,
                    nullptr, ier, 8, 8, 8, 18);
    }
    Result made_;
    int read_ = 0;
};

TEST_P(ExternalObjectRead, ADetailReadsBackAfterTheElementsOfTheModel) {
    for (const char* reader : {"model 1000 1\n", "model 1000 1\npoint 9 9 9\ndetail WHEEL\npoint 1 1 1\nmaster\n"}) {
        SCOPED_TRACE(reader);
        stored_gear(reader);
        const hm::Model& writer = *hm::slot(kModelObjectWrite);
        const hm::Model& m = *hm::slot(kReader);
        const int base = m.elements();
        int ier = 0;
        ASSERT_EQ(read(1, &ier), 0) << ier << " " << host::error_message(host::pending_error());
        EXPECT_TRUE(ier == 0 || ier == 16106) << ier;
        EXPECT_EQ(read_, base + detail_);
        EXPECT_EQ(hm::check(m), "");
        // Element by element: the detail's own, in it; the writer's master stands for this one's.
        for (int k = 1; k <= writer.elements(); ++k) {
            SCOPED_TRACE(k);
            const hm::Word* src = hm::record(writer, k);
            const hm::Word* got = hm::record(m, base + k);
            if (!src || (k != detail_ && hm::header(src).workspace != detail_)) {
                EXPECT_EQ(got, nullptr);
                continue;
            }
            ASSERT_NE(got, nullptr);
            const hm::Header hs = hm::header(src), hg = hm::header(got);
            EXPECT_EQ(std::make_pair(hg.type, hg.form), std::make_pair(hs.type, hs.form));
            EXPECT_EQ(hg.workspace, k == detail_ ? m.g(hm::ges::kMaster) : read_);
            EXPECT_TRUE(std::equal(src + hm::kHeaderWords, src + hm::kHeaderWords + hs.length, got + hm::kHeaderWords));
        }
        // Named, in the library, and described by the stored object it came from.
        char ident[16];
        int len = 0;
        lecide(&read_, &len, ident, sizeof ident);
        EXPECT_EQ(std::string(ident, std::size_t(len)), "GEAR");
        int at = 0, size = 0;
        ASSERT_TRUE(hm::element_block_at(m, read_, kLibraryBlock, &at, &size));
        const auto lb = hm::data_words(at, size);
        // Its date and time not known yet.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(lb.data()), 24), std::string(16, ' ') + "DATABASE");
        const auto d = host::dm::element_descriptors(read_);
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[0].record.substr(16, 16), made_.coid + made_.compid);
        EXPECT_EQ(d[0].text.substr(0, 19), "  1GEAR            ");
        EXPECT_EQ(host::rtrim(d[0].table2), env_ + ".VELKA_DETAIL");
        EXPECT_EQ(host::dm::element_object(read_).substr(0, 16), made_.coid + made_.compid);
        // Read again, the object replaces the element that carried it.
        const int first = read_;
        expect_detail_at(m.elements());
        ASSERT_EQ(read(1, &ier), 0) << ier << " " << host::error_message(host::pending_error());
        EXPECT_GT(read_, first);
        EXPECT_EQ(hm::record(m, first), nullptr);
        hm::set_identifier(first, "");
        hm::set_identifier(read_, "");
        read_ = 0;
        TearDown();
        SetUp();
    }
}

TEST_P(ExternalObjectRead, ADetailNamedInSmallLettersReadsBackUnderItsEntrysName) {
    // The workspace keeps the case it was named in; the library entry is the upper-cased name.
    hm::Model& writer = *hm::slot(kModelObjectWrite);
    hm::set_text(hm::block(hm::record(writer, detail_)).first(hm::kNameWords), "Gear");
    stored_gear("model 1000 1\n");
    int ier = 0;
    ASSERT_EQ(read(1, &ier), 0) << ier << " " << host::error_message(host::pending_error());
    char ident[16];
    int len = 0;
    lecide(&read_, &len, ident, sizeof ident);
    EXPECT_EQ(host::rtrim({ident, std::size_t(len)}), "GEAR");
}

TEST_P(ExternalObjectRead, AStoredObjectThatDoesNotFitIsRefusedAndPlacesNothing) {
    struct Case {
        const char* what, *update;
        int kind, ier;
    };
    for (const Case c : {Case{"another name in the library", "C_NICKNAME = 'WHEEL'", 1, host::dm::kDamagedEntry},
                         Case{"no name", "C_NICKNAME = ''", 1, 16180},
                         Case{"a detail read as a symbol", "", 2, host::dm::kDamagedEntry},
                         Case{"no kind", "", 7, 27}}) {
        SCOPED_TRACE(c.what);
        stored_gear("model 1000 1\npoint 9 9 9\n");
        if (*c.update) stored_update(c.update);
        const std::string before = hm::print(*hm::slot(kReader));
        int ier = 0;
        EXPECT_EQ(read(c.kind, &ier), 1);
        EXPECT_EQ(ier, c.ier) << host::error_message(host::pending_error());
        EXPECT_EQ(read_, 0);
        EXPECT_EQ(hm::print(*hm::slot(kReader)), before);
        guerjo();
        TearDown();
        SetUp();
    }
}

// Each host call of the read that fails fails the read with its code, and leaves the model, the
// element's host records and the database as they were.
TEST_P(ExternalObjectRead, AHostFailureAtEachCallLeavesTheModelAndTheDatabase) {
    stored_gear("model 1000 1\npoint 9 9 9\n");
    journal::record(true);
    int ier = 0;
    ASSERT_EQ(read(1, &ier), 0) << ier;
    // The read's own host calls, each seen in the read that succeeded.
    const std::vector<std::string> routines = {"DMLOLB", "DMCCEV", "DMSTDA", "GIUCHG", "GIUTAS", "DMNOBJ",
                                               "DMSCANG", "LBIINI", "LBRO01", "GIUVI2", "GIUPLA", "SUPD36",
                                               "GICIDE", "AJOD36", "DMGEOT", "DMGRXD", "DMLRXD", "DMGRUD", "DMCREV"};
    for (const std::string& routine : routines) EXPECT_GT(journal::count(routine), 0) << routine;
    hm::set_identifier(read_, "");
    journal::reset();
    const Rows stored = objtest::rows(pair_, "SELECT $COID, $COMPID, C_NICKNAME, C_TYPE FROM " + env_ + ".VELKA_DETAIL", 4);
    for (const std::string& routine : routines) {
        SCOPED_TRACE(routine);
        hm::put(kReader, hm::build("model 1000 1\npoint 9 9 9\n", nullptr));
        ASSERT_EQ(giuchg(&kReader, &ier), 0);
        expect_detail_at(hm::slot(kReader)->elements());
        const hm::Model& m = *hm::slot(kReader);
        const std::string before = hm::print(m);
        const std::vector<hm::Word> index = m.indexe, data = m.data;
        const int next = m.elements() + detail_;
        journal::fail(routine, 591);
        const int r = read(1, &ier);
        EXPECT_EQ(r, 1);
        EXPECT_EQ(ier, 591);
        if (r == 0) {
            hm::set_identifier(read_, "");
        } else {
            EXPECT_EQ(hm::print(m), before);
            EXPECT_EQ(m.indexe, index);
            EXPECT_EQ(m.data, data);
            EXPECT_TRUE(host::dm::element_descriptors(next).empty());
            EXPECT_EQ(host::dm::element_object(next), "");
            char ident[16];
            int len = 0;
            lecide(&next, &len, ident, sizeof ident);
            EXPECT_EQ(len, 0);
        }
        EXPECT_EQ(objtest::rows(pair_, "SELECT $COID, $COMPID, C_NICKNAME, C_TYPE FROM " + env_ + ".VELKA_DETAIL", 4),
                  stored);
        journal::reset();
        guerjo();
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ExternalObjectRead,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

// A symbol read from the database library and placed, brought up to date with its stored row.
class ExternalObjectUpdate : public ExternalObjectWrite {
protected:
    static constexpr int kReader = 5;
    void SetUp() override {
        more_types_ = kDetailComponent;
        ExternalObjectWrite::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        static const host::Bound<decltype(dmgrex)> grex{"PDMODSTO", "DMGREX"};
        made_ = prepare(symbol_);
        ASSERT_EQ(made_.r, 0) << made_.ier;
        ASSERT_EQ(write(2), 0) << host::error_message(host::pending_error());
        stored_update("C_NICKNAME = 'BRACKET', C_VERSION = 1");
        made_.compid = stored_compid();
        hm::put(kReader, hm::make_model(1000.0, 1.0));
        int ier = 0;
        ASSERT_EQ(giuchg(&kReader, &ier), 0);
        host::dm::set_detail(kReader, hm::slot(kReader)->elements() + 1, {"BRACKET", 94, 0, 0, 0});
        const std::string table = pad("VELKA_DETAIL", 18);
        const int kind = 2;
        ASSERT_EQ(grex(&kReader, &kind, made_.coid.data(), made_.compid.data(), env8_.data(), table.data(), &symbol_read_,
                       nullptr, &ier, 8, 8, 8, 18),
                  0)
            << ier << " " << host::error_message(host::pending_error());
        // One occurrence places it.
        std::vector<hm::Word> b(hm::kOccurrenceWords, 0);
        hm::set32(b[0], 0, symbol_read_);
        hm::Model& m = *hm::slot(kReader);
        ASSERT_EQ(hm::add_element_in(m, hm::kind::kSymbolOccurrence, 1, b, int(m.g(hm::ges::kMaster)), 0, &occurrence_), 0);
    }
    void TearDown() override {
        if (const hm::Model* m = hm::slot(kReader))
            for (int e = 1; e <= m->elements(); ++e) hm::set_identifier(e, "");
        hm::remove(kReader);
        host::dm::reset_element_objects();
        ExternalObjectWrite::TearDown();
    }
    int update(int* elem, int* ier, int kind = 2) {
        static const host::Bound<decltype(dmguex)> guex{"PDMODSTO", "DMGUEX"};
        *ier = -1;
        return guex(&kReader, elem, &kind, nullptr, nullptr, nullptr, ier);
    }
    Result made_;
    int symbol_read_ = 0, occurrence_ = 0;
};

TEST_P(ExternalObjectUpdate, ASymbolWhoseRowChangedIsReplacedAndItsOccurrencesFollow) {
    hm::Model& m = *hm::slot(kReader);
    // Unchanged since it was read: up to date, nothing changes.
    const std::string before = hm::print(m);
    int elem = symbol_read_, ier = 0;
    EXPECT_EQ(update(&elem, &ier), 1);
    EXPECT_EQ(ier, 5631);
    EXPECT_EQ(elem, symbol_read_);
    EXPECT_EQ(hm::print(m), before);
    guerjo();
    // A new version: the fetched symbol replaces it, the occurrence places the new one, and its
    // descriptor keeps the row's version.
    stored_update("C_VERSION = 2");
    ASSERT_EQ(update(&elem, &ier), 0) << ier << " " << host::error_message(host::pending_error());
    EXPECT_EQ(ier, 0);
    EXPECT_GT(elem, occurrence_);
    EXPECT_EQ(hm::header(hm::record(m, elem)).type, hm::kind::kSymbol);
    EXPECT_EQ(hm::get32(hm::block(hm::record(m, occurrence_))[0], 0), elem);
    EXPECT_EQ(hm::placements(m, elem), std::vector<int>{occurrence_});
    const auto d = host::dm::element_descriptors(elem);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].value, 2);
    EXPECT_EQ(d[0].text.substr(0, 19), "  1BRACKET         ");
    EXPECT_EQ(hm::check(m), "");
    // Up to date again.
    int again = elem;
    EXPECT_EQ(update(&again, &ier), 1);
    EXPECT_EQ(ier, 5631);
    guerjo();
    // The symbol that replaced it is one of the library's too: a later version replaces it.
    stored_update("C_VERSION = 3");
    ASSERT_EQ(update(&again, &ier), 0) << ier << " " << host::error_message(host::pending_error());
    EXPECT_GT(again, elem);
    EXPECT_EQ(hm::get32(hm::block(hm::record(m, occurrence_))[0], 0), again);
    EXPECT_EQ(host::dm::element_descriptors(again).at(0).value, 3);
}

TEST_P(ExternalObjectUpdate, RefusedUpdatesLeaveTheModel) {
    struct Case {
        const char* what;
        int kind;
        bool unplaced, no_descriptor, other_library;
        int ier;
    };
    for (const Case c : {Case{"a symbol updated as a section", 4, false, false, false, 27},
                         Case{"no descriptor of its key", 2, false, true, false, 16187},
                         Case{"a symbol of another library", 2, false, false, true, 6010},
                         Case{"a symbol without uses", 2, true, false, false, 5630}}) {
        SCOPED_TRACE(c.what);
        hm::Model& m = *hm::slot(kReader);
        const auto descriptors = host::dm::element_descriptors(symbol_read_);
        if (c.no_descriptor) host::dm::set_element_descriptors(symbol_read_, {});
        if (c.unplaced) hm::erase_element(m, occurrence_);
        std::vector<hm::Word> library;
        if (c.other_library) {
            // Its library block names a library other than the database's.
            int at = 0, size = 0;
            ASSERT_TRUE(hm::element_block_at(m, symbol_read_, kLibraryBlock, &at, &size));
            const std::span<const hm::Word> w = hm::data_words(at, size);
            library.assign(w.begin(), w.end());
            std::vector<hm::Word> other = library;
            ASSERT_GE(other.size() * sizeof(hm::Word), 60u);
            const std::string name = pad("OTHERLIB", 44);
            std::memcpy(reinterpret_cast<char*>(other.data()) + 16, name.data(), name.size());
            hm::set_element_block(m, symbol_read_, kLibraryBlock, other);
        }
        stored_update("C_VERSION = 3");
        const std::string before = hm::print(m);
        int elem = symbol_read_, ier = 0;
        EXPECT_EQ(update(&elem, &ier, c.kind), 1);
        EXPECT_EQ(ier, c.ier) << host::error_message(host::pending_error());
        EXPECT_EQ(elem, symbol_read_);
        EXPECT_EQ(hm::print(m), before);
        host::dm::set_element_descriptors(symbol_read_, descriptors);
        if (c.other_library) hm::set_element_block(m, symbol_read_, kLibraryBlock, library);
        guerjo();
    }
}

// A tool keeps its element: the fetched copy gives way once its data is taken, and the
// descriptor keeps the new version.
TEST_P(ExternalObjectUpdate, AToolWhoseRowChangedKeepsItsElement) {
    static const host::Bound<decltype(dmgrex)> grex{"PDMODSTO", "DMGREX"};
    const int tool = point_ + 1;
    const Result part = prepare(tool, "'T-200'");
    ASSERT_EQ(part.r, 0) << part.ier << " " << host::error_message(host::pending_error());
    ASSERT_EQ(write(3), 0) << host::error_message(host::pending_error());
    const Rows ids = objtest::rows(pair_, "SELECT $COMPID FROM " + env_ + ".VELKA_DETAIL WHERE $COID = " + pdqrytest::identifier_literal(part.coid), 1);
    ASSERT_EQ(ids.size(), 1u);
    stored_update("C_NICKNAME = 'TOOL" + std::to_string(tool) + "', C_VERSION = 1");
    hm::Model& m = *hm::slot(kReader);
    int ier = 0;
    ASSERT_EQ(giuchg(&kReader, &ier), 0);
    host::dm::set_detail(kReader, m.elements() + 1, {"TOOL", 78, 4, 0, 0});
    const std::string table = pad("VELKA_DETAIL", 18), compid = pad(ids[0][0], 8);
    int kind = 3, read = 0;
    ASSERT_EQ(grex(&kReader, &kind, part.coid.data(), compid.data(), env8_.data(), table.data(), &read, nullptr, &ier, 8,
                   8, 8, 18),
              0)
        << ier << " " << host::error_message(host::pending_error());
    stored_update("C_VERSION = 2");
    const int elements = m.elements();
    int elem = read;
    ASSERT_EQ(update(&elem, &ier, 3), 0) << ier << " " << host::error_message(host::pending_error());
    EXPECT_EQ(elem, read);
    EXPECT_EQ(hm::header(hm::record(m, read)).type, 78);
    for (int e = elements + 1; e <= m.elements(); ++e) EXPECT_EQ(hm::record(m, e), nullptr) << e;
    EXPECT_EQ(hm::check(m), "");
    const auto d = host::dm::element_descriptors(read);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].value, 2);
    // Up to date now.
    EXPECT_EQ(update(&elem, &ier, 3), 1);
    EXPECT_EQ(ier, 8167);
    // A failure once the tool's blocks were rewritten gives them back as they were.
    stored_update("C_VERSION = 3");
    const auto block_text = [&](int kind) {
        int at = 0, size = 0;
        if (!hm::element_block_at(m, read, kind, &at, &size)) return std::string("none");
        const auto w = hm::data_words(at, size);
        return std::to_string(size) + ":" + std::string(reinterpret_cast<const char*>(w.data()), w.size() * 8);
    };
    const std::string library = block_text(kLibraryBlock), tool_data = block_text(5);
    journal::fail("SUPELE", 591);
    EXPECT_EQ(update(&elem, &ier, 3), 1);
    EXPECT_EQ(ier, 591);
    journal::reset();
    EXPECT_EQ(block_text(kLibraryBlock), library);
    EXPECT_EQ(block_text(5), tool_data);
    EXPECT_EQ(update(&elem, &ier, 3), 0) << ier << " " << host::error_message(host::pending_error());
}

// Each host call of the update that fails fails it with its code and leaves the model, the
// element's descriptor and the database as they were.
TEST_P(ExternalObjectUpdate, AHostFailureAtEachCallLeavesTheModelAndTheDatabase) {
    stored_update("C_VERSION = 2");
    const std::vector<std::string> routines = {"DMLOLB", "DMCQEV", "GIUCHG", "GIUCNV", "DMGRDC", "DMLRDC",
                                               "DMCCEV", "GIUREC", "LBRD36", "LBCNUS", "LBFOBJ", "LB00ME",
                                               "SYLREP", "DMGRXD", "DMSTDA", "DMGRUD"};
    const std::string rows_query = "SELECT $COID, $COMPID, C_NICKNAME, C_VERSION FROM " + env_ + ".VELKA_DETAIL";
    const Rows stored = objtest::rows(pair_, rows_query, 4);
    hm::Model& m = *hm::slot(kReader);
    for (const std::string& routine : routines) {
        SCOPED_TRACE(routine);
        const std::vector<hm::Word> index = m.indexe, data = m.data;
        const auto descriptors = host::dm::element_descriptors(symbol_read_);
        journal::fail(routine, 591);
        int elem = symbol_read_, ier = 0;
        EXPECT_EQ(update(&elem, &ier), 1);
        EXPECT_EQ(ier, 591);
        EXPECT_EQ(elem, symbol_read_);
        EXPECT_EQ(m.indexe, index);
        EXPECT_EQ(m.data, data);
        EXPECT_EQ(hm::placements(m, symbol_read_), std::vector<int>{occurrence_});
        EXPECT_EQ(host::dm::element_descriptors(symbol_read_).size(), descriptors.size());
        char ident[16];
        int len = 0;
        const int next = m.elements() + 1;
        lecide(&next, &len, ident, sizeof ident);
        EXPECT_EQ(len, 0);
        EXPECT_EQ(objtest::rows(pair_, rows_query, 4), stored);
        journal::reset();
        guerjo();
    }
    // With nothing injected the same update goes through.
    journal::record(true);
    int elem = symbol_read_, ier = 0;
    ASSERT_EQ(update(&elem, &ier), 0) << ier;
    for (const std::string& routine : routines) EXPECT_GT(journal::count(routine), 0) << routine;
}

// A stored detail read into a model and placed there by a ditto, brought up to date by DMGUED:
// the host reads it again, the ditto follows the new version, the detail takes the row's date.
class DetailUpdate : public ExternalObjectRead {
protected:
    void SetUp() override {
        ExternalObjectRead::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        stored_gear("model 1000 1\npoint 9 9 9\n");
        if (HasFatalFailure()) return;
        int ier = 0;
        ASSERT_EQ(read(1, &ier), 0) << ier << " " << host::error_message(host::pending_error());
        // The detail read back is named as its row now is: the host's read compares the two.
        stored_update("C_NICKNAME = 'GEAR'");
        hm::Model& m = *hm::slot(kReader);
        std::vector<hm::Word> b(hm::kSpaceDittoWords, 0);
        hm::set32(b[0], 0, read_);
        ASSERT_EQ(hm::add_element_in(m, hm::kind::kSpaceDitto, 1, b, int(m.g(hm::ges::kMaster)), 0, &ditto_), 0);
        hm::set_identifier(ditto_, "GEAR-1");
        describe_detail();
        namespace da = host::dmareas;
        da::put(da::Owner::model, kReader, 0,
                da::area_of({{env_ + ".VELKA_MODEL", "MODCOID1", "MODCOMP1",
                              {chars("$COID", "MODCOID1", 8), chars("$COMPID", "MODCOMP1", 8)}}}));
    }
    static host::dmareas::Column chars(const std::string& name, const std::string& text, int length) {
        return {name, 452, length, host::dmareas::fixed(text, length), 0};
    }
    // The host's descriptor data of the detail read_: the stored object it came from.
    void describe_detail(const char* type = "D", const char* nickname = "GEAR") {
        namespace da = host::dmareas;
        da::put(da::Owner::detail, kReader, read_,
                da::area_of({{env_ + ".VELKA_DETAIL", made_.coid, made_.compid,
                              {chars("$COID", made_.coid, 8), chars("$COMPID", made_.compid, 8), chars("C_TYPE", type, 1),
                               da::Column{"C_NICKNAME", 449, 80, da::varchar(nickname, 80), 0}}}}));
    }
    void TearDown() override {
        if (ditto_ > 0) hm::set_identifier(ditto_, "");
        host::dmareas::clear();
        ExternalObjectRead::TearDown();
    }
    int update(int* ier) {
        static const host::Bound<decltype(dmgued)> gued{"PDMODSTO", "DMGUED"};
        *ier = -1;
        return gued(&kReader, &read_, nullptr, nullptr, nullptr, nullptr, ier);
    }
    // The detail the ditto places.
    int placed() const { return hm::get32(hm::block(hm::record(*hm::slot(kReader), ditto_))[0], 0); }
    std::string ditto_name() const {
        char ident[16];
        int len = 0;
        lecide(&ditto_, &len, ident, sizeof ident);
        return std::string(ident, std::size_t(len));
    }
    // The words of an element's block of a kind, "none" when it has none.
    static std::string block_text(int elem, int kind) {
        int at = 0, size = 0;
        if (!hm::element_block_at(*hm::slot(kReader), elem, kind, &at, &size)) return "none";
        const auto w = hm::data_words(at, size);
        return std::to_string(size) + ":" + std::string(reinterpret_cast<const char*>(w.data()), w.size() * 8);
    }
    // What a refused update leaves as it was: the model, the detail the ditto places and names,
    // and the detail's descriptors and blocks.
    struct Untouched {
        std::string print, ditto, library, property;
        std::vector<hm::Word> index, data;
        int detail = 0;
        std::size_t descriptors = 0;
    };
    Untouched untouched() const {
        const hm::Model& m = *hm::slot(kReader);
        return {hm::print(m), ditto_name(), block_text(read_, kLibraryBlock), block_text(read_, kPropertyBlock),
                m.indexe, m.data, placed(), host::dm::element_descriptors(read_).size()};
    }
    void expect_untouched(const Untouched& u) const {
        const hm::Model& m = *hm::slot(kReader);
        EXPECT_EQ(hm::print(m), u.print);
        EXPECT_EQ(m.indexe, u.index);
        EXPECT_EQ(m.data, u.data);
        EXPECT_EQ(placed(), u.detail);
        EXPECT_EQ(ditto_name(), u.ditto);
        EXPECT_EQ(host::dm::element_descriptors(u.detail).size(), u.descriptors);
        EXPECT_EQ(block_text(u.detail, kLibraryBlock), u.library);
        EXPECT_EQ(block_text(u.detail, kPropertyBlock), u.property);
    }
    // The detail made parametrized: a project whose attribute instance of the stored object (under
    // the environments "VLK*") has TEETH and MODULE, and the detail's property block holding the
    // values TEETH 24 and the second one's 2.5 as the value writer packs them. Gives the block.
    std::vector<hm::Word> parametrize(const char* second = "MODULE") {
        namespace pm = host::propmem;
        describe_detail("G");
        pm::Project project;
        project.code = "PG000001";
        const std::string row = made_.coid + made_.compid + "VLK*    " + pad("VELKA_DETAIL", 18);
        project.objects[row] = {"GEAR_PARAMS", "LNK1", 2, 0};
        project.instances[{"GEAR_PARAMS", "LNK1"}] = {"00000009", {{"TEETH", 1, 4, ""}, {"MODULE", 2, 8, ""}}};
        pm::state().projects["PROJ_G"] = project;
        char code[8];
        int loaded = 0, ier = 0;
        if (pmmwev(pad("PROJ_G", 80).data(), code, &loaded, &ier, 80, 8) != 0) return {};
        const int two = 2, lengths[2] = {2, 3}, types[2] = {4, 8}, indicators[2] = {0, 0}, ranges[2] = {0, 0};
        const std::string names = pad("TEETH", 18) + pad(second, 18), texts = pad("24", 255) + pad("2.5", 255);
        int zone = 0, kind = 0, words = 0, w = 0;
        char zone_name[8];
        if (pmicfz(&two, names.data(), texts.data(), lengths, types, indicators, ranges, &zone, &ier, 18, 255) != 0 ||
            dmzque(&zone, zone_name, &kind, &words, &w, &w, &w, &ier, 8) != 0)
            return {};
        const std::vector<hm::Word> values(host::ptr_as<hm::Word>(host::A32(zone)),
                                           host::ptr_as<hm::Word>(host::A32(zone)) + words);
        dmzdel(&zone, &ier);
        hm::set_property_block(*hm::slot(kReader), read_, values);
        return values;
    }
    int ditto_ = 0;
};

TEST_P(DetailUpdate, TheDittoFollowsTheStoredVersionAndTheDetailTakesItsDate) {
    hm::Model& m = *hm::slot(kReader);
    // An element of the detail lost here comes back with the stored version.
    const std::vector<int> members = hm::workspace_elements(m, read_);
    ASSERT_FALSE(members.empty());
    ASSERT_EQ(hm::erase_element(m, members.back()), 0);
    const int old = read_, before_elements = m.elements();
    stored_update("C_LASTMOD = S'2026-02-03-04.05.06.000000'");
    int ier = 0;
    ASSERT_EQ(update(&ier), 0) << ier << " " << host::error_message(host::pending_error());
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(hm::check(m), "");
    const int fresh = placed();
    EXPECT_GT(fresh, before_elements);
    EXPECT_EQ(hm::record(m, old), nullptr);
    EXPECT_EQ(hm::workspace_elements(m, old), std::vector<int>{});
    EXPECT_EQ(hm::workspace_elements(m, fresh).size(), members.size());
    EXPECT_EQ(hm::placements(m, fresh), std::vector<int>{ditto_});
    // It stands where the old one did: named, in the library, described by the same stored object.
    char ident[16];
    int len = 0;
    lecide(&fresh, &len, ident, sizeof ident);
    EXPECT_EQ(std::string(ident, std::size_t(len)), "GEAR");
    int at = 0, size = 0;
    ASSERT_TRUE(hm::element_block_at(m, fresh, kLibraryBlock, &at, &size));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(hm::data_words(at, size).data()) + 16, 8), "DATABASE");
    const auto d = host::dm::element_descriptors(fresh);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].record.substr(16, 16), made_.coid + made_.compid);
    EXPECT_TRUE(host::dm::element_descriptors(old).empty());
    EXPECT_EQ(host::dm::element_object(fresh).substr(0, 16), made_.coid + made_.compid);
    // The row's last modification, in the host's date form.
    ASSERT_TRUE(hm::element_block_at(m, fresh, kPropertyBlock, &at, &size));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(hm::data_words(at, size).data()), 14), "26.034 4.05.06");
    // The declaration missing, the ditto is renamed.
    EXPECT_EQ(ditto_name(), "");
}

// The library block's first two words are the detail's date and time: a blank one takes the
// default before the update, one given stays, and the new version keeps the block.
TEST_P(DetailUpdate, ABlankDateOrTimeTakesTheDefault) {
    struct Case {
        const char* what;
        const char* given;  // the block's first 16 characters, nullptr: as the read left them
        const char* kept;
    };
    for (const Case c : {Case{"as read from the database", nullptr, "  65.17002.00.00"},
                         Case{"both blank", "                ", "  65.17002.00.00"},
                         Case{"time blank", "  26.034        ", "  26.03402.00.00"},
                         Case{"date blank", "        04.05.06", "  65.17004.05.06"},
                         Case{"both given", "  26.03404.05.06", "  26.03404.05.06"}}) {
        SCOPED_TRACE(c.what);
        hm::Model& m = *hm::slot(kReader);
        int at = 0, size = 0;
        ASSERT_TRUE(hm::element_block_at(m, read_, kLibraryBlock, &at, &size));
        std::vector<hm::Word> w(hm::data_words(at, size).begin(), hm::data_words(at, size).end());
        if (c.given) {
            std::memcpy(w.data(), c.given, 16);
            ASSERT_TRUE(hm::replace_element_block(m, read_, kLibraryBlock, w));
        }
        int ier = 0;
        ASSERT_EQ(update(&ier), 0) << ier << " " << host::error_message(host::pending_error());
        ASSERT_TRUE(hm::element_block_at(m, placed(), kLibraryBlock, &at, &size));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(hm::data_words(at, size).data()), 24),
                  std::string(c.kept) + "DATABASE");
        TearDown();
        SetUp();
    }
}

TEST_P(DetailUpdate, TheDeclarationKeepsOrRenamesTheDittos) {
    struct Case {
        const char* value;
        bool kept;
    };
    for (const Case c : {Case{"NO", true}, Case{"NONE", true}, Case{"YES", false}, Case{"", false}}) {
        SCOPED_TRACE(c.value);
        hm::set_identifier(ditto_, "GEAR-1");
        host::decl::reset();
        if (*c.value) {
            ASSERT_TRUE(host::decl::load_text(std::string("[VLKQLMA]\nVLKQLMA.RENAME_UPDATED_DITTOS STRING ") + c.value +
                                              "\n"));
        }
        int ier = 0;
        ASSERT_EQ(update(&ier), 0) << ier << " " << host::error_message(host::pending_error());
        read_ = placed();
        describe_detail();
        EXPECT_EQ(ditto_name(), c.kept ? "GEAR-1" : "");
    }
    host::decl::reset();
}

TEST_P(DetailUpdate, RefusedUpdatesLeaveTheModelAndTheDescriptor) {
    struct Case {
        const char* what;
        bool outside, no_area;
        const char* update;
        int ier;
    };
    for (const Case c : {Case{"placed and stored outside", true, false, "", 16116},
                         Case{"no stored descriptor data", false, true, "", 16125},
                         Case{"another name in the row", false, false, "C_NICKNAME = 'WHEEL'", 16173}}) {
        SCOPED_TRACE(c.what);
        hm::Model& m = *hm::slot(kReader);
        // The workspace's third word tells a detail stored outside the model.
        if (c.outside) hm::set32(hm::block(hm::record(m, read_))[2], 0, 1);
        if (c.no_area) host::dmareas::remove(host::dmareas::Owner::detail, kReader, read_);
        if (*c.update) stored_update(c.update);
        const std::string before = hm::print(m);
        const std::vector<hm::Word> index = m.indexe, data = m.data;
        const auto descriptors = host::dm::element_descriptors(read_);
        int ier = 0;
        EXPECT_EQ(update(&ier), 1);
        EXPECT_EQ(ier, c.ier) << host::error_message(host::pending_error());
        EXPECT_EQ(hm::print(m), before);
        EXPECT_EQ(m.indexe, index);
        EXPECT_EQ(placed(), read_);
        EXPECT_EQ(host::dm::element_descriptors(read_).size(), descriptors.size());
        EXPECT_EQ(ditto_name(), "GEAR-1");
        guerjo();
        TearDown();
        SetUp();
    }
}

// Each host call of the update that fails fails it with its code, and leaves the model, the
// detail's descriptor and the database as they were.
TEST_P(DetailUpdate, AHostFailureAtEachCallLeavesTheModelAndTheDatabase) {
    const std::vector<std::string> routines = {"GIRIDE", "DTLUSE", "DMJDAT", "DMLOLB", "DMCQEV", "DMGSDS",
                                               "DMGRDS", "GLMDT2", "GIUCHG", "DMCCEV", "DMCREV", "AJODAT",
                                               "DMGSDA", "DMGRDA", "DTLADET"};
    // The descriptor data and the date have codes of their own.
    const auto code_of = [](const std::string& routine) {
        return routine == "DMGSDS" ? 16125 : routine == "AJODAT" ? 16154 : 591;
    };
    const std::string rows_query = "SELECT $COID, $COMPID, C_NICKNAME, C_VERSION FROM " + env_ + ".VELKA_DETAIL";
    const Rows stored = objtest::rows(pair_, rows_query, 4);
    hm::Model& m = *hm::slot(kReader);
    for (const std::string& routine : routines) {
        SCOPED_TRACE(routine);
        const std::string before = hm::print(m);
        const std::vector<hm::Word> index = m.indexe, data = m.data;
        const auto descriptors = host::dm::element_descriptors(read_);
        const std::string library = block_text(read_, kLibraryBlock), dated = block_text(read_, kPropertyBlock);
        journal::fail(routine, 591);
        int ier = 0;
        EXPECT_EQ(update(&ier), 1);
        EXPECT_EQ(ier, code_of(routine));
        EXPECT_EQ(hm::print(m), before);
        EXPECT_EQ(m.indexe, index);
        EXPECT_EQ(m.data, data);
        EXPECT_EQ(placed(), read_);
        EXPECT_EQ(hm::placements(m, read_), std::vector<int>{ditto_});
        EXPECT_EQ(host::dm::element_descriptors(read_).size(), descriptors.size());
        EXPECT_EQ(ditto_name(), "GEAR-1");
        // Its blocks as they were: the blank date of its library block not defaulted.
        EXPECT_EQ(block_text(read_, kLibraryBlock), library);
        EXPECT_EQ(block_text(read_, kPropertyBlock), dated);
        char ident[16];
        int len = 0;
        lecide(&read_, &len, ident, sizeof ident);
        EXPECT_EQ(std::string(ident, std::size_t(len)), "GEAR");
        EXPECT_EQ(objtest::rows(pair_, rows_query, 4), stored);
        journal::reset();
        guerjo();
    }
    // The host's warning from the detail update is no failure; with nothing injected each call runs.
    journal::fail("GLMDT2", 5618);
    int ier = 0;
    EXPECT_EQ(update(&ier), 0) << ier;
    EXPECT_EQ(ier, 0);
    journal::reset();
    journal::record(true);
    ASSERT_EQ(update(&ier), 0) << ier << " " << host::error_message(host::pending_error());
    // The date block came with the new version of the first update: this one rewrites it.
    for (const std::string& routine : routines)
        EXPECT_GT(journal::count(routine == "AJODAT" ? "MODDAT" : routine), 0) << routine;
}

// Only a type beginning with an upper-case G is a parametrized detail: its valuation is prepared
// through the project properties, and without a project loaded the update fails before the host
// reads anything, leaving the model, the descriptor and the database as they were.
TEST_P(DetailUpdate, AParametrizedDetailIsValuedThroughTheProjectProperties) {
    struct Case {
        const char* type;
        const char* failing;  // a host call made to fail, or none
        int ier;
    };
    for (const Case c : {Case{"g", "", 0}, Case{"G", "", 16602}, Case{"G", "PMMQEV", 591},
                         Case{"G", "CRKTST", 16410}}) {
        SCOPED_TRACE(std::string(c.type) + " " + c.failing);
        describe_detail(c.type);
        const std::string rows_query = "SELECT $COID, $COMPID, C_NICKNAME, C_VERSION FROM " + env_ + ".VELKA_DETAIL";
        const Rows stored = objtest::rows(pair_, rows_query, 4);
        const Untouched before = untouched();
        journal::record(true);
        if (*c.failing) journal::fail(c.failing, 591);
        int ier = 0;
        EXPECT_EQ(update(&ier), c.ier ? 1 : 0);
        EXPECT_EQ(ier, c.ier) << host::error_message(host::pending_error());
        // The project properties are asked only for a parametrized detail.
        if (*c.type != 'G') {
            EXPECT_EQ(journal::count("PMMQEV"), 0);
        }
        if (c.ier) {
            EXPECT_EQ(journal::count("GLMDT2"), 0);
            expect_untouched(before);
        }
        EXPECT_EQ(objtest::rows(pair_, rows_query, 4), stored);
        journal::reset();
        guerjo();
        TearDown();
        SetUp();
    }
}

// A parametrized detail valued here: its values are checked against the attribute instance of its
// stored object under the environments "VLK*"; the new version keeps them in its property block
// with the stored row's date after them, and a second update leaves one date there. A value that
// is no attribute of the instance fails the update before the host reads anything.
TEST_P(DetailUpdate, AParametrizedDetailKeepsItsValuesAndTakesTheStoredDate) {
    namespace pm = host::propmem;
    using Rvd = int(const int*, const int*, const int*, char*, char*, int*, int*, int*, int*, std::size_t,
                    std::size_t);
    static const host::Bound<Rvd> gpirvd_update{"PDHOSTIF", "GPIRVD"};
    struct Case {
        const char* what;
        const char* second;  // the name of the detail's second value
        int ier;
    };
    for (const Case c : {Case{"values of the instance", "MODULE", 0}, Case{"a value of no attribute", "WIDTH", 16616}}) {
        SCOPED_TRACE(c.what);
        int ier = 0;
        const std::vector<hm::Word> values = parametrize(c.second);
        ASSERT_FALSE(values.empty());
        const int two = 2;
        const std::string names = pad("TEETH", 18) + pad(c.second, 18);
        hm::Model& m = *hm::slot(kReader);
        stored_update("C_LASTMOD = S'2026-02-03-04.05.06.000000'");
        const Untouched before = untouched();
        journal::record(true);
        EXPECT_EQ(update(&ier), c.ier ? 1 : 0);
        EXPECT_EQ(ier, c.ier) << host::error_message(host::pending_error());
        if (c.ier) {
            EXPECT_EQ(journal::count("GLMDT2"), 0);
            expect_untouched(before);
        } else {
            EXPECT_EQ(hm::check(m), "");
            const int fresh = placed();
            EXPECT_NE(fresh, read_);
            EXPECT_EQ(journal::count("PMICVV"), 1);
            EXPECT_EQ(journal::count("UAPGEN"), 1);
            EXPECT_EQ(host::dm::element_object(fresh).substr(0, 16), made_.coid + made_.compid);
            const auto block_words = [&] {
                int at = 0, size = 0;
                if (!hm::element_block_at(m, fresh, kPropertyBlock, &at, &size)) return std::vector<hm::Word>{};
                return std::vector<hm::Word>(hm::data_words(at, size).begin(), hm::data_words(at, size).end());
            };
            std::vector<hm::Word> kept = block_words();
            ASSERT_EQ(kept.size(), values.size() + 2);
            EXPECT_EQ(std::vector<hm::Word>(kept.begin(), kept.begin() + std::ptrdiff_t(values.size())), values);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(kept.data() + values.size()), 14), "26.034 4.05.06");
            // The values read from the new version are the ones the detail had here.
            const int mode = 0;
            std::string back_names(2 * 18, '?'), back_texts(2 * 512, '?');
            int back[6] = {};
            ASSERT_EQ(gpirvd_update(&fresh, &mode, &two, back_names.data(), back_texts.data(), back, back + 2,
                                    back + 4, &ier, 18, 512),
                      0)
                << ier;
            EXPECT_EQ(back_names, names);
            EXPECT_EQ(back_texts, pad("24", 512) + pad("2.5", 512));
            // Updated again, the detail keeps its values and one date.
            stored_update("C_LASTMOD = S'2026-03-04-05.06.07.000000'");
            read_ = fresh;
            describe_detail("G");
            ASSERT_EQ(update(&ier), 0) << ier << " " << host::error_message(host::pending_error());
            const int again = placed();
            kept = std::vector<hm::Word>();
            int at = 0, size = 0;
            ASSERT_TRUE(hm::element_block_at(m, again, kPropertyBlock, &at, &size));
            kept.assign(hm::data_words(at, size).begin(), hm::data_words(at, size).end());
            ASSERT_EQ(kept.size(), values.size() + 2);
            EXPECT_EQ(std::vector<hm::Word>(kept.begin(), kept.begin() + std::ptrdiff_t(values.size())), values);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(kept.data() + values.size()), 14), "26.063 5.06.07");
        }
        journal::reset();
        guerjo();
        pm::reset();
        TearDown();
        SetUp();
    }
}

// A parametrized detail renamed in the model takes its nickname in capitals again before the
// update, and its stored object is found under that name after it.
TEST_P(DetailUpdate, ARenamedParametrizedDetailTakesItsNicknameAgain) {
    ASSERT_FALSE(parametrize().empty());
    describe_detail("G", "gear");
    int ier = 0;
    const int six = 6;
    ASSERT_EQ(gicide(&kReader, &read_, &six, "GEAR_1", &ier, 6), 0);
    stored_update("C_LASTMOD = S'2026-02-03-04.05.06.000000'");
    ASSERT_EQ(update(&ier), 0) << ier << " " << host::error_message(host::pending_error());
    const int fresh = placed();
    EXPECT_NE(fresh, read_);
    char ident[72];
    int len = 0;
    ASSERT_EQ(giride(&kReader, &fresh, &len, ident, &ier, sizeof ident), 0);
    EXPECT_EQ(std::string(ident, std::size_t(len)), "GEAR");
    int at = 0, size = 0;
    ASSERT_TRUE(hm::element_block_at(*hm::slot(kReader), fresh, kPropertyBlock, &at, &size));
    const auto w = hm::data_words(at, size);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(w.data() + w.size() - 2), 14), "26.034 4.05.06");
}

// Each host call of the parametrized steps that fails fails the update with its code and leaves
// the model and the detail as they were.
TEST_P(DetailUpdate, AHostFailureInTheParametrizedStepsLeavesTheModel) {
    struct Case {
        const char* routine;
        int nth, ier;
    };
    for (const Case c : {Case{"LBRD36", 1, 591}, Case{"SUPD36", 1, 591}, Case{"GICIDE", 1, 591},
                         Case{"AJOD36", 1, 591}, Case{"DMSCAN", 1, 591}, Case{"PMINFZ", 1, 591},
                         Case{"PMILFZ", 1, 591}, Case{"PMICVV", 1, 591}, Case{"GIRAD1", 1, 591},
                         Case{"DMGEOT", 1, 591}, Case{"SUPD36", 2, 591}, Case{"GICIDE", 2, 591},
                         Case{"UAPINI", 1, 16125}, Case{"UAPGEN", 1, 16125}, Case{"AJOD36", 2, 591},
                         Case{"GIRIDE", 2, 591}, Case{"DMSCAN", 2, 591}}) {
        SCOPED_TRACE(std::string(c.routine) + " " + std::to_string(c.nth));
        ASSERT_FALSE(parametrize().empty());
        const Untouched before = untouched();
        journal::fail(c.routine, 591, c.nth);
        int ier = 0;
        EXPECT_EQ(update(&ier), 1);
        EXPECT_EQ(ier, c.ier) << host::error_message(host::pending_error());
        expect_untouched(before);
        journal::reset();
        guerjo();
        host::propmem::reset();
        TearDown();
        SetUp();
    }
}

// The space detail update of a detail whose origin is the database: the host's reader finds the
// version through the model storage module, and the update's work list and merge take it as
// they take a library's.
class SpaceUpdateFromDatabase : public DetailUpdate {
protected:
    void SetUp() override {
        DetailUpdate::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The detail read is the model's space detail of the name.
        hm::set16(hm::record(*hm::slot(kReader), read_)[0], 2, kSpaceDetailForm);
    }
    static constexpr int kSpaceDetailForm = 4;
    void TearDown() override {
        for (int* s : {&s1_, &s3_, &s4_, &s5_})
            if (*s) {
                int e = 0;
                finpil(s, &e);
                *s = 0;
            }
        DetailUpdate::TearDown();
    }
    // What each stage of the update answered, in order, until one did not go on.
    struct Run {
        int found = -1, code = 0, status = 0, dated = -1, result = -1, listed = -1, merged = -1, merge_code = 0;
        std::string date;
    };
    // Fetches GEAR from the database as the update does; merges it when asked.
    Run run(bool merge, const char* fail_at_merge = "") {
        Run r;
        int e = 0;
        const int s108 = 108, s68 = 68, s48 = 48;
        for (int* s : {&s1_, &s3_, &s4_, &s5_})
            if (*s) finpil(s, &e), *s = 0;
        if (inipil(&s48, &s1_, &e) || inipil(&s108, &s3_, &e) || inipil(&s108, &s4_, &e) || inipil(&s68, &s5_, &e)) {
            ADD_FAILURE() << "stacks " << e;
            return r;
        }
        const std::string lib = pad("DATABASE", 44), name = pad("GEAR", 16);
        char date[16];
        const int l44 = 44, one = 1;
        r.found = lbfand(&lbfrea, &s3_, lib.data(), name.data(), date, &r.code, &r.status, &l44, &one, 44, 16, 16);
        if (r.found != 0) return r;
        r.date.assign(date, 16);
        int at = 0, size = 0;
        std::string stored(16, ' ');
        if (hm::element_block_at(*hm::slot(kReader), read_, kLibraryBlock, &at, &size))
            stored.assign(reinterpret_cast<const char*>(hm::data_words(at, size).data()), 16);
        r.dated = dtudat(stored.data(), date, &r.result, &r.code, &one, &one, 16, 16);
        if (r.dated != 0 || r.result != 0) return r;
        int nested = -1;
        r.listed = dtulib(&s3_, &s5_, name.data(), lib.data(), &nested, 16, 44);
        EXPECT_EQ(nested, 0);
        if (r.listed != 0 || !merge) return r;
        if (*fail_at_merge) journal::fail(fail_at_merge, 592);
        const std::string dd(8, ' ');
        const int attribute = 0, keep = 0, l8 = 8;
        r.merged = detmrg(&lbfrea, &s4_, &s5_, &s3_, &s1_, dd.data(), lib.data(), &attribute, &keep, &r.merge_code,
                          &l8, &l44, 8, 44);
        return r;
    }
    Rows stored_rows() {
        return objtest::rows(pair_, "SELECT $COID, $COMPID, C_NICKNAME, C_LASTMOD FROM " + env_ + ".VELKA_DETAIL", 4);
    }
    int s1_ = 0, s3_ = 0, s4_ = 0, s5_ = 0;
};

// A detail that lost an element takes its stored version back, dated by its row; a second update
// finds it up to date.
TEST_P(SpaceUpdateFromDatabase, TheStoredVersionIsMergedAndASecondUpdateFindsItUpToDate) {
    hm::Model& m = *hm::slot(kReader);
    const std::vector<int> members = hm::workspace_elements(m, read_);
    ASSERT_FALSE(members.empty());
    ASSERT_EQ(hm::erase_element(m, members.back()), 0);
    stored_update("C_LASTMOD = S'2026-02-03-04.05.06.000000'");
    const std::size_t descriptors = host::dm::element_descriptors(read_).size();
    ASSERT_GT(descriptors, 0u);
    const Run r = run(true);
    ASSERT_EQ(r.found, 0) << r.code << " " << r.status << " " << host::error_message(host::pending_error());
    EXPECT_EQ(r.date, "20260203040506  ");
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.listed, 0);
    ASSERT_EQ(r.merged, 0) << r.merge_code << " " << host::error_message(host::pending_error());
    EXPECT_EQ(hm::check(m), "");
    // The detail keeps its element, its ditto and its origin, and holds what was stored again.
    EXPECT_EQ(placed(), read_);
    EXPECT_EQ(hm::workspace_elements(m, read_).size(), members.size());
    EXPECT_EQ(block_text(read_, kLibraryBlock).substr(2, 16 + 8), "20260203040506  DATABASE");
    EXPECT_EQ(host::dm::element_descriptors(read_).size(), descriptors);
    const Run again = run(false);
    ASSERT_EQ(again.found, 0) << again.code;
    EXPECT_EQ(again.result, 1);
}

// What the database cannot give refuses the update before the merge, and an injected failure of a
// routine the read goes through fails it with that routine's code; nothing is changed, in the
// model or in the database.
TEST_P(SpaceUpdateFromDatabase, RefusalsAndFailuresChangeNothing) {
    struct Case {
        const char* what, *update, *fail, *fail_at_merge;
        bool descriptor, row;
        int found, code, status, merged;
    };
    for (const Case c : {Case{"no stored row", "", "", "", true, false, 2, 0, 2, -1},
                         Case{"no descriptor", "", "", "", false, true, 2, 0, 2, -1},
                         Case{"another name in the row", "C_NICKNAME = 'WHEEL'", "", "", true, true, 1, 16173, 0, -1},
                         Case{"the stored data gone", "C_COMPID_DATA = 'NOSUCHID'", "", "", true, true, 1, 16554, 0, -1},
                         Case{"the reader", "", "LBFREA", "", true, true, 1, 591, 0, -1},
                         Case{"the environment", "", "DMBQMS", "", true, true, 1, 591, 0, -1},
                         Case{"the model made current", "", "GIUCHG", "", true, true, 1, 591, 0, -1},
                         Case{"the environment declared", "", "DMCCEV", "", true, true, 1, 591, 0, -1},
                         Case{"the read of the merge", "", "", "DMCCEV", true, true, 0, 0, 0, 1}}) {
        SCOPED_TRACE(c.what);
        hm::Model& m = *hm::slot(kReader);
        ASSERT_EQ(hm::erase_element(m, hm::workspace_elements(m, read_).back()), 0);
        if (*c.update) stored_update(c.update);
        if (!c.row) {
            stored_update("$COID = 'NOSUCHID'");
        }
        if (!c.descriptor) host::dm::set_element_descriptors(read_, {});
        const Untouched u = untouched();
        const Rows rows_before = stored_rows();
        if (*c.fail) journal::fail(c.fail, 591);
        const Run r = run(true, c.fail_at_merge);
        EXPECT_EQ(r.found, c.found) << host::error_message(host::pending_error());
        EXPECT_EQ(r.code, c.code) << host::error_message(host::pending_error());
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.merged, c.merged);
        if (c.merged == 1) {
            EXPECT_EQ(r.merge_code, 592);
        }
        expect_untouched(u);
        EXPECT_EQ(stored_rows(), rows_before);
        journal::reset();
        guerjo();
        TearDown();
        SetUp();
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, SpaceUpdateFromDatabase,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

INSTANTIATE_TEST_SUITE_P(Backends, DetailUpdate, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

INSTANTIATE_TEST_SUITE_P(Backends, ExternalObjectUpdate,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

INSTANTIATE_TEST_SUITE_P(Backends, DetailWrite, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

INSTANTIATE_TEST_SUITE_P(Backends, ExternalObjectWrite,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
