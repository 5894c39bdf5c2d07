// The host's object writes on a real database (SQLite, and PostgreSQL beside the private server
// of scripts/pg): a model, a part, a part with a table row, a document with its long field and a
// link row written and read back; names and texts refused by the host's text check; link kinds
// and text lengths refused.
#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "host/dmdict/dmdict.h"
#include "host/dmhost/detail_queries.h"
#include "host/dmhost/dmhost.h"
#include "host/dmhost/model_links.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "pdhostif/pdhostif.h"
#include "pdhostif/tests/session_test_support.h"
#include "pdqryobj/pdqryobj.h"
#include "pdsqlcor/pdsqlcor.h"
#include "pdsqlcor/tests/global_pool.h"
#include "pdqryobj/tests/object_write_request.h"
#include "qdbfront/sql/tests/session_fixture.h"

namespace {

using namespace pdhostif_test;
using qdb::Dbca;
namespace journal = host::journal;

const host::Bound<int(const char*, Dbca*, Dbca*, std::size_t)> layer_exec{"QDBFRONT", "DBEXEC"};
const host::Bound<int(const char*, void*, std::size_t)> statement{"PDSQLCOR", "DMEXEC"};
const host::Bound<decltype(gdwpmo)> wpmo{"PDHOSTIF", "GDWPMO"};
const host::Bound<decltype(gdwppr)> wppr{"PDHOSTIF", "GDWPPR"};
const host::Bound<decltype(gdwpdo)> wpdo{"PDHOSTIF", "GDWPDO"};
const host::Bound<decltype(gdwrre)> wrre{"PDHOSTIF", "GDWRRE"};
const host::Bound<decltype(gdwprt)> wprt{"PDHOSTIF", "GDWPRT"};
const host::Bound<decltype(gdwdoc2)> wdoc2{"PDHOSTIF", "GDWDOC2"};
const host::Bound<decltype(gdwdoc)> wdoc{"PDHOSTIF", "GDWDOC"};
const host::Bound<decltype(gdrlof)> rlof{"PDSQLCOR", "GDRLOF"};
const host::Bound<decltype(gdvsln)> vsln{"PDHOSTIF", "GDVSLN"};
const host::Bound<decltype(dmgrop)> grop{"PDQRYOBJ", "DMGROP"};


// The site's exit that names the table where the layer keeps what it knows of each long field.
int site_table(const char*, const char*, const int*, char* owner, char* table, Dbca*, std::size_t, std::size_t) {
    std::memcpy(owner, "QLMSYS  ", 8);
    std::memcpy(table, "LF_INFO           ", 18);
    return 0;
}
void name_site_table() {
    using Psym = int(const char*, const char*, const char*, std::size_t, std::size_t, std::size_t);
    int ier = 0;
    const host::binder::Module* m = host::binder::load("QDBFRONT", &ier);
    ASSERT_NE(m, nullptr);
    auto* dbpsym = reinterpret_cast<Psym*>(dlsym(m->handle, "dbpsym"));
    ASSERT_NE(dbpsym, nullptr);
    host::binder::register_routine("HMQ01L", "SITEQI", reinterpret_cast<void*>(&site_table));
    dbpsym("ORQILF            ", "HMQ01L  ", "SITEQI  ", 18, 8, 8);
}

// What the site's description exit is handed with a long field written: the kind of object and
// the 80-character text that the object's write left for it.
struct Described {
    std::string kind, text;
    int calls = 0;
};
Described& described() {
    static Described d;
    return d;
}
int description_exit(void* kind, void*, void* text80, void*, void*, void*, void*, void*, void*, void*, void*,
                     void*) {
    Described& d = described();
    d.kind.assign(static_cast<const char*>(kind), 8);
    d.text.assign(static_cast<const char*>(text80), 80);
    ++d.calls;
    return 0;
}

const host::Bound<decltype(dmbilf)> described_method{"PDSQLCOR", "DMBILF"};
const host::Bound<decltype(dmbiwf)> described_open{"PDSQLCOR", "DMBIWF"};
const host::Bound<decltype(dmbwlf)> described_record{"PDSQLCOR", "DMBWLF"};
const host::Bound<decltype(dmbplf)> described_close{"PDSQLCOR", "DMBPLF"};
const host::Bound<int(const int*, const int*, const int*, const int*, int*)> storage_words{"PDMODSTO", "DMWDRP"};

using objtest::Cols, objtest::Request, objtest::Result, objtest::Rows, objtest::hex, objtest::pad;

int connect_through_host(const char* env, Dbca* ca, std::size_t n) {
    *ca = Dbca{};
    const int roll = 1;
    int ier = 0;
    pdhostif_test::gdidba(env, &roll, &ier, n);
    ca->dbcod = ier;
    return 0;
}

class ObjectWrites : public qdbtest::ConnectedSession {
protected:
    ObjectWrites()
        : ConnectedSession([](const char* s, Dbca* a, Dbca* d, std::size_t n) { return layer_exec(s, a, d, n); },
                           &connect_through_host, [](Dbca* a) {
                               char db[8];
                               int ier = 0;
                               pdhostif_test::gdedba(db, &ier, 8);
                               a->dbcod = ier;
                               return 0;
                           }) {}

    void SetUp() override {
        journal::reset();
        guerjo();
        host::dm::reset();
        host::dmdict::reset();
        interactive(true);
        open_session("W", "lf",
                     "CREATE TABLE &ENV.CONAME ($COID CHAR(8) NOT NULL, S_CONAME CHAR(27));\n"
                     "CREATE TABLE &ENV.DOC_LIST ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, "
                     "S_DOC_NAME VARCHAR(40), C_NOTE VARCHAR(80), C_REVISION CHAR(3), C_NICKNAME VARCHAR(40), "
                     "C_COMPNAME_DATA VARCHAR(18), C_COMPID_DATA CHAR(8), C_VERSION INTEGER, C_RESPONSIBLE CHAR(8), "
                     "C_LAST_REPOSITORY VARCHAR(263), C_CREATE TIMESTAMP, C_CREATE_USER CHAR(8), C_LASTMOD TIMESTAMP, "
                     "C_LASTMOD_USER CHAR(8), C_SOFT_VER VARCHAR(20), C_INTFORM INTEGER);\n"
                     "CREATE TABLE &ENV.DOC_PART ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, "
                     "S_PART_NUMBER VARCHAR(20), C_LASTMOD TIMESTAMP);\n"
                     "CREATE TABLE &ENV.PART_ITEM ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, "
                     "S_ITEM VARCHAR(20), C_QTY INTEGER);\n"
                     // The long-field table a model's storage place names.
                     "CREATE TABLE &ENV.LF00001 ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL);\n",
                     "[VLKQLMA]\n");
        if (IsSkipped() || HasFatalFailure()) return;
        host::dmdict::set_environment("VELKA", env_);
        std::memcpy(pair_, "DBCA", 4);
        std::memcpy(pair_ + 720, "DBCA", 4);
        exec("INSERT INTO " + env_ + ".CONAME ($COID, S_CONAME) VALUES ('PRJ00001', '" + env_ + ".')");
        ASSERT_EQ(exec("COMMIT WORK"), 0);
        env8_ = pad(env_, 8);
        const double dimension = 1000, unit = 1;
        const int a = 0, slot = 1;
        int ier = 0;
        gimcrd(&slot, &dimension, &unit, &a, &a, &a, &ier);
        ASSERT_EQ(ier, 0);
        // The size the model write records for the host's model.
        host::dm::set_model_size(slot, 0.0);
    }
    void TearDown() override {
        for (const char* table : {"PART_LIST", "VELKA_MODEL", "DOC_LIST", "DOC_PART", "PART_ITEM", "$EXT_LF", "LF00001"})
            for (const char* m : {"S", "U", "I", "D"}) pdtest::GlobalPool::forget(std::string("$VIEW") + m + "_" + table);
        int ier = 0;
        const int slot = 1;
        gimdel(&slot, &ier);
        close_session();
        interactive(false);
        host::dmdict::reset();
        host::dm::reset();
        journal::reset();
        guerjo();
    }

    Result model(const Request& q) {
        Result r;
        const int slot = 1;
        const std::string mt = pad("PART_LIST", 18), ot = pad("VELKA_MODEL", 18), place = pad("LF00001", 263);
        r.r = wpmo(&slot, &q.nmas, &q.nobj, q.names.data(), q.texts.data(), env8_.data(), mt.data(), ot.data(),
                   place.data(), r.flags, r.coid.data(), r.compid.data(), &r.ier, 18, 512, 8, 18, 18, 263, 8, 8);
        EXPECT_EQ(r.r != 0, r.ier != 0);
        if (r.r == 0) complete();
        return r;
    }
    // The host completes a prepared model write by running its queued statements.
    void complete() {
        const int release = 1;
        int ier = -1;
        EXPECT_EQ(grop(&release, pair_, &ier), 0) << ier;
    }
    Result part(const Request& q, const std::string& object = "PART_ITEM") {
        Result r;
        const std::string mt = pad("PART_LIST", 18), ot = pad(object, 18);
        r.r = wppr(&q.nmas, &q.nobj, q.names.data(), q.texts.data(), env8_.data(), mt.data(), ot.data(), r.flags,
                   r.coid.data(), r.compid.data(), &r.ier, 18, 512, 8, 18, 18, 8, 8);
        EXPECT_EQ(r.r != 0, r.ier != 0);
        return r;
    }
    Result document(const Request& q, const std::string& owner = "") {
        Result r;
        const std::string mt = pad("DOC_PART", 18), ot = pad("DOC_LIST", 18), place = pad("DBLFAIX.BIN PATH DOCS", 263),
                          own = owner.empty() ? env8_ : pad(owner, 8);
        r.r = wpdo(&q.nmas, &q.nobj, q.names.data(), q.texts.data(), own.data(), mt.data(), ot.data(), place.data(),
                   r.flags, r.coid.data(), r.compid.data(), &r.ier, 18, 512, 8, 18, 18, 263, 8, 8);
        EXPECT_EQ(r.r != 0, r.ier != 0);
        return r;
    }

    int exec(const std::string& s) { return statement(s.data(), pair_, s.size()); }
    Rows rows(const std::string& select, int columns) { return objtest::rows(&pair_, select, columns); }
    std::size_t count(const std::string& table) { return rows("SELECT $COID FROM " + env_ + "." + table, 1).size(); }

    std::string env8_;
    char pair_[1440] = {};
};


TEST_P(ObjectWrites, AModelIsWrittenAndReadBack) {
    // The site makes the part number the nickname of a model written without one.
    host::dm::set_part_number_nickname(true);
    const Result r = model(Request({{"S_PART_NUMBER", "'PUMP-7'"}}, {{"S_TYPE_REP", "'MODEL'"}, {"C_NAME", "'O''HARA'"}}));
    ASSERT_EQ(r.r, 0) << r.ier;
    EXPECT_EQ((std::vector<int>{r.flags[0], r.flags[1], r.flags[2]}), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(rows("SELECT S_PART_NUMBER FROM " + env_ + ".PART_LIST WHERE $COID=" + hex(r.coid), 1),
              (Rows{{"PUMP-7"}}));
    EXPECT_EQ(rows("SELECT S_TYPE_REP, C_NAME, C_NICKNAME FROM " + env_ + ".VELKA_MODEL WHERE $COID=" + hex(r.coid) +
                       " AND $COMPID=" + hex(r.compid),
                   3),
              (Rows{{"MODEL", "O'HARA", "PUMP-7"}}));
}

TEST_P(ObjectWrites, APartAloneAndAPartWithATableRowAreWrittenWhenCompleted) {
    // A part alone: its row, and the pending write taken by the completion.
    const Result alone = part(Request({{"S_PART_NUMBER", "'BOLT'"}}, {}));
    ASSERT_EQ(alone.r, 0) << alone.ier;
    EXPECT_EQ(alone.compid, "00000000");
    int ier = -1;
    EXPECT_EQ(wprt(&ier), 0) << ier;
    EXPECT_EQ(rows("SELECT $COMPID, S_PART_NUMBER FROM " + env_ + ".PART_LIST", 2), (Rows{{"00000000", "BOLT"}}));
    // The completion freed the write context: there is none to complete any more.
    EXPECT_EQ(wprt(&ier), 1);
    EXPECT_EQ(ier, 16128);
    guerjo();

    // The same part with a table row: the part is found, the row is new.
    const Result with_row =
        part(Request({{"S_PART_NUMBER", "'BOLT'"}}, {{"S_ITEM", "'50% ZINC'"}, {"C_QTY", "12"}}));
    ASSERT_EQ(with_row.r, 0) << with_row.ier;
    EXPECT_EQ((std::vector<int>{with_row.flags[0], with_row.flags[1]}), (std::vector<int>{0, 1}));
    EXPECT_EQ(with_row.coid, alone.coid);
    EXPECT_EQ(wprt(&ier), 0) << ier;
    EXPECT_EQ(rows("SELECT S_ITEM, C_QTY FROM " + env_ + ".PART_ITEM WHERE $COID=" + hex(alone.coid), 2),
              (Rows{{"50% ZINC", "12"}}));
    EXPECT_EQ(count("PART_LIST"), 1u);
}

TEST_P(ObjectWrites, ADocumentIsWrittenWithItsLongField) {
    pdtest::GlobalPool pool;
    pool.set("$REPOSITORY", "DBLFAIX.BIN PATH DOCS");
    name_site_table();
    const Result r = document(Request({{"S_PART_NUMBER", "'MANUAL'"}}, {{"S_DOC_NAME", "'&$VIEWS_DOC_LIST'"}}));
    ASSERT_EQ(r.r, 0) << r.ier;
    // Three records of 6 bytes, the last one of 4.
    // In host storage, where the long-field layer reads the records.
    const std::string text = "first-secnd-thrd..";
    const host::A32 at = host::arena_alloc(text.size());
    std::memcpy(host::ptr(at), text.data(), text.size());
    char* records = static_cast<char*>(host::ptr(at));
    const int n = 3, length = 6, last = 4;
    int ier = -1;
    // Counts that do not describe the records are refused, and the document stays pending.
    struct Counts {
        int n, length, last;
    };
    for (const Counts& c : {Counts{-1, 6, 0}, Counts{3, -6, 0}, Counts{3, 6, 7}, Counts{70000, 70000, 0}}) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(wdoc2(&c.n, &c.length, &c.last, records, nullptr, &ier), 1);
        EXPECT_EQ(ier, 16267);
        guerjo();
    }
    ASSERT_EQ(wdoc2(&n, &length, &last, records, nullptr, &ier), 0) << ier;
    EXPECT_EQ(rows("SELECT S_DOC_NAME FROM " + env_ + ".DOC_LIST", 1), (Rows{{"&$VIEWS_DOC_LIST"}}));

    // Read back: the records as written.
    std::vector<host::A32> buffers;
    std::vector<int> addresses, rooms;
    for (int i = 0; i < 4; ++i) {
        buffers.push_back(host::arena_alloc(16));
        addresses.push_back(int(buffers.back()));
        rooms.push_back(16);
    }
    int buffer_count = 4, count_read = 0, overflow = 0;
    const std::string table = pad("DOC_LIST", 18);
    ASSERT_EQ(rlof(r.coid.data(), r.compid.data(), env8_.data(), table.data(), &buffer_count, addresses.data(),
                   rooms.data(), &count_read, &overflow, &ier, 8, 8, 8, 18),
              0)
        << ier;
    EXPECT_EQ(count_read, 3);
    std::string back;
    for (int i = 0; i < 3; ++i) back += std::string(static_cast<char*>(host::ptr(buffers[std::size_t(i)])), i < 2 ? 6 : 4);
    EXPECT_EQ(back, "first-secnd-thrd");
    for (host::A32 b : buffers) host::arena_free(b);

    // The write context went with the queue: the first entry has no document to write any more.
    EXPECT_EQ(wdoc(&n, &length, records, nullptr, &ier), 1);
    EXPECT_EQ(ier, 16128);
    guerjo();
    host::arena_free(at);
}

TEST_P(ObjectWrites, NamesAndTextsTheCheckRefusesStopTheWrite) {
    // The check refuses a name that is no name; each refusal leaves nothing written.
    struct Case {
        const char* what;
        Cols master, object;
        int ier;
    };
    const Case cases[] = {
        {"master column name", {{"S PART", "'A'"}}, {{"S_TYPE_REP", "'M'"}}, 16410},
        {"object column name", {{"S_PART_NUMBER", "'A'"}}, {{"C_NAME;", "'M'"}}, 16410},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = model(Request(c.master, c.object));
        EXPECT_EQ(r.ier, c.ier);
        EXPECT_EQ(param_text(), pad(c.master[0].first == "S PART" ? "S PART" : "C_NAME;", 18).substr(0, 8));
        guerjo();
    }
    // The check's own refusal of a text, of the n-th name or text: 16412 for a text, 16410 for a
    // name (the owner, the tables and the columns, in turn).
    const Request q({{"S_PART_NUMBER", "'A'"}}, {{"S_TYPE_REP", "'M'"}});
    struct Fault {
        int nth;
        int ier;
    };
    for (const Fault& f : {Fault{1, 16410}, Fault{3, 16410}, Fault{4, 16410}, Fault{5, 16410}, Fault{6, 16412},
                           Fault{8, 16412}}) {
        SCOPED_TRACE(f.nth);
        journal::fail("CRKTST", 77, f.nth);
        const Result r = model(q);
        journal::reset();
        EXPECT_EQ(r.ier, f.ier);
        EXPECT_EQ(param_int(), 77);
        guerjo();
    }
    EXPECT_EQ(count("PART_LIST"), 0u);
    EXPECT_EQ(count("VELKA_MODEL"), 0u);

    // A column named "$..." is not tested: the checks are those of the write without it. They
    // are those made before the object layer's model write, which starts with its work tables.
    const auto checks = [&](const Request& r) {
        journal::reset();
        journal::record(true);
        const Result w = model(r);
        EXPECT_EQ(w.r, 0) << w.ier;
        int n = 0;
        for (const journal::Call& c : journal::calls()) {
            if (c.routine == "ALTES") break;
            n += c.routine == "CRKTST";
        }
        journal::reset();
        return std::pair{n, w.coid};
    };
    const auto with_id = checks(Request({{"S_PART_NUMBER", "'A'"}, {"$COID", hex("ABCDEFGH")}}, {{"S_TYPE_REP", "'M'"}}));
    const auto without = checks(Request({{"S_PART_NUMBER", "'A'"}}, {{"S_TYPE_REP", "'N'"}}));
    EXPECT_EQ(with_id.first, without.first);
    EXPECT_EQ(with_id.second, "ABCDEFGH");
    exec("DELETE FROM " + env_ + ".VELKA_MODEL");
    exec("DELETE FROM " + env_ + ".PART_LIST");

    // A document's texts are not tested; its names are.
    journal::fail("CRKTST", 77, 5);
    const Result doc = document(Request({{"S_PART_NUMBER", "'D'"}}, {{"S_DOC_NAME", "'N'"}}));
    journal::reset();
    EXPECT_EQ(doc.ier, 16410) << "the fifth test is the second column's name";
    guerjo();
    const Result bad_owner = document(Request({{"S_PART_NUMBER", "'D'"}}, {{"S_DOC_NAME", "'N'"}}), "A-B");
    EXPECT_EQ(bad_owner.ier, 16410);
    EXPECT_EQ(count("DOC_LIST"), 0u);
    guerjo();
}

TEST_P(ObjectWrites, ALinkRowIsWrittenAndRefusedKindsAreNot) {
    const Result a = model(Request({{"S_PART_NUMBER", "'A'"}}, {{"S_TYPE_REP", "'M'"}}));
    const Result b = model(Request({{"S_PART_NUMBER", "'B'"}}, {{"S_TYPE_REP", "'M'"}}));
    ASSERT_EQ(a.r + b.r, 0);
    const std::string table = pad("VELKA_MODEL", 18), blank(8, ' ');
    const auto link = [&](const std::string& kind, int len, const std::string& text) {
        int ier = -1;
        const std::string k = pad(kind, 8);
        const int r = wrre(env8_.data(), table.data(), a.coid.data(), a.compid.data(), env8_.data(), table.data(),
                           b.coid.data(), b.compid.data(), k.data(), &len, text.data(), blank.data(), blank.data(),
                           blank.data(), &ier, 8, 18, 8, 8, 8, 18, 8, 8, 8, text.size(), 8, 8, 8);
        EXPECT_EQ(r != 0, ier != 0);
        guerjo();
        return ier;
    };
    struct Case {
        const char* kind;
        int len;
        const char* text;
        int ier;
    };
    for (const Case& c : {Case{"VLKMD", 3, "abc", 16420}, Case{"VLKDD", 3, "abc", 16420}, Case{"VLKPM", 3, "abc", 16420},
                          Case{"VLKASS", 0, "abc", 16420}, Case{"USER", -1, "abc", 16410}}) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(link(c.kind, c.len, c.text), c.ier);
    }
    EXPECT_EQ(count("$EXT"), 0u);

    // Accepted: a blank text as none, a quoted text as given (the same link again: its row
    // rewritten), and a length past the text's field cut to the field.
    const auto links = [&] {
        Rows got = rows("SELECT $TYPE, $USER1, $CONAME, $COMPID_FATHER, $COMPID_REF FROM " + env_ +
                            ".$EXT WHERE $COID=" + hex(a.coid) + " AND $COID_REF=" + hex(b.coid),
                        5);
        std::sort(got.begin(), got.end());
        return got;
    };
    EXPECT_EQ(link("VLKASS", 5, "     "), 0);
    EXPECT_EQ(links(), (Rows{{"VLKASS", "<null>", env_ + ".VELKA_MODEL", a.compid, b.compid}}));
    EXPECT_EQ(link("VLKASS", 9, "it's 50%"), 0);
    EXPECT_EQ(link("USER", 400, std::string(300, 'z')), 0);
    EXPECT_EQ(links(), (Rows{{"USER", std::string(254, 'z'), env_ + ".VELKA_MODEL", a.compid, b.compid},
                             {"VLKASS", "it's 50%", env_ + ".VELKA_MODEL", a.compid, b.compid}}));
}

TEST_P(ObjectWrites, AnExternalObjectIsWrittenAndDescribedByItsElementKind) {
    const host::Bound<decltype(gdwpex)> wpex{"PDHOSTIF", "GDWPEX"};
    const int slot = 1;
    const auto write = [&](const Request& q, int element) {
        Result r;
        const std::string mt = pad("PART_LIST", 18), ot = pad("VELKA_MODEL", 18), place = pad("LF00001", 263);
        r.r = wpex(&slot, &element, &q.nmas, &q.nobj, q.names.data(), q.texts.data(), env8_.data(), mt.data(),
                   ot.data(), place.data(), r.flags, r.coid.data(), r.compid.data(), &r.ier, 18, 512, 8, 18, 18, 263,
                   8, 8);
        EXPECT_EQ(r.r != 0, r.ier != 0);
        if (r.r == 0) complete();
        return r;
    };
    ASSERT_NO_FATAL_FAILURE(name_site_table());
    // The site describes long fields: its exit is there and the storage switch asks for it.
    host::binder::register_routine("HMQ09", "DMDALF", reinterpret_cast<void*>(&description_exit));
    const auto describe = [](int on) {
        const int zero = 0;
        int e = 0;
        storage_words(&zero, &on, &zero, &zero, &e);
    };
    describe(1);
    struct Undescribed {
        decltype(describe)& off;
        ~Undescribed() {
            off(0);
            host::binder::unregister_module("HMQ09");
        }
    } undescribed{describe};
    const std::string lf_table = pad(env_ + ".$EXT_LF", 27);
    const auto store_long_field = [&](const std::string& coid, const std::string& component) {
        const std::string data = "BIN PATH " + component, lf = pad(component, 8);
        const int len = int(data.size());
        int ier = 0;
        ASSERT_EQ(described_method("DBLFAIX ", &len, data.data(), "FATHER01", &ier, 8, data.size(), 8), 0) << ier;
        ASSERT_EQ(described_open(coid.data(), lf.data(), lf_table.data(), &ier, 8, 8, 27), 0) << ier;
        const host::A32 at = host::arena_alloc(4);
        std::memcpy(host::ptr(at), "DATA", 4);
        const int address = int(at), n = 4;
        const int wrote = described_record(&address, &n, &ier);
        host::arena_free(at);
        ASSERT_EQ(wrote, 0) << ier;
        ASSERT_EQ(described_close(&ier), 0) << ier;
    };
    struct Case {
        const char* element;
        const char* kind;
    };
    int serial = 0;
    for (const Case& c : {Case{"94:1", "SYMBOL  "}, Case{"79:3", "SECTION "}, Case{"78:4", "NCM_TOOL"},
                          Case{"78:8", "NCL_TOOL"}, Case{"78:3", "        "}}) {
        SCOPED_TRACE(c.element);
        std::string why;
        auto m = host::model::build(std::string("model 1000 1\nelement ") + c.element + " 0\n", &why);
        ASSERT_TRUE(m) << why;
        const int element = m->elements();
        host::model::put(1, std::move(m));
        host::model::set_identifier(element, "TOOL-IDENTIFIER-OF-20");
        // What the host says of the detail: its name and a type that has a letter.
        host::dm::set_detail(slot, element, {"TOOL", 94, 0, 0, 0});
        described() = {};
        const std::string name = "'X" + std::to_string(++serial) + "'";
        const Result r = write(Request({{"S_PART_NUMBER", name}}, {{"S_TYPE_REP", "'EXT'"}}), element);
        ASSERT_EQ(r.r, 0) << r.ier;
        // The object's long field, written next, is described to the site.
        ASSERT_NO_FATAL_FAILURE(store_long_field(r.coid, "EXTLF" + std::to_string(serial)));
        EXPECT_EQ(described().calls, 1);
        EXPECT_EQ(described().kind, c.kind);
        EXPECT_EQ(described().text, pad("TOOL-IDENTIFIER-", 80));
        EXPECT_EQ(rows("SELECT S_TYPE_REP FROM " + env_ + ".VELKA_MODEL WHERE $COMPID=" + hex(r.compid), 1),
                  (Rows{{"EXT"}}));
    }
    for (int e = 1; e < 20; ++e) host::model::set_identifier(e, "");

    // A refused text names its column's position; a refused storage place does not stop the write.
    const Request q({{"S_PART_NUMBER", "'Y'"}}, {{"S_TYPE_REP", "'EXT'"}});
    host::dm::set_detail(slot, 1, {"TOOL", 94, 0, 0, 0});
    journal::fail("CRKTST", 77, 4);
    const Result refused = write(q, 1);
    journal::reset();
    EXPECT_EQ(refused.ier, 16411);
    EXPECT_EQ(param_int(), 2);
    guerjo();
    journal::fail("CRKTST", 77, 8);
    const Result place = write(q, 1);
    journal::reset();
    EXPECT_EQ(place.r, 0) << place.ier;
    // An element the model does not have fails after the write.
    const Result missing = write(Request({{"S_PART_NUMBER", "'Z'"}}, {{"S_TYPE_REP", "'EXT'"}}), 99);
    EXPECT_EQ(missing.r, 1);
    guerjo();
}

TEST_P(ObjectWrites, TheInstanceRowTheRelationWriterWritesIsTheOneTheLinkStatusConfirms) {
    const Result model_row = model(Request({{"S_PART_NUMBER", "'ASSEMBLY'"}}, {{"S_TYPE_REP", "'M'"}}));
    const Result component = model(Request({{"S_PART_NUMBER", "'WHEEL'"}}, {{"S_TYPE_REP", "'M'"}}));
    ASSERT_EQ(model_row.r + component.r, 0);
    ASSERT_EQ(exec("UPDATE " + env_ + ".VELKA_MODEL SET C_CREATE = S'2026-01-01-08.00.00', C_LASTMOD = "
                   "S'2026-01-05-10.15.00' WHERE $COMPID=" + hex(component.compid)),
              0);
    const int slot = 1;
    host::mml::set_destination(slot, env_, "VELKA_MODEL", model_row.coid, model_row.compid);
    const std::string type = pad("VLKASS", 8), env = env8_, table = pad("VELKA_MODEL", 18);
    // Each write of the model confirms its component's row: one row, written again, not added.
    std::string instance;
    for (int write = 1; write <= 2; ++write) {
        SCOPED_TRACE(write);
        const int n = 1;
        int ier = -1;
        ASSERT_EQ(vsln(&slot, type.data(), &n, component.coid.data(), component.compid.data(), env.data(),
                       table.data(), "26.005", "10.15.00", &ier, 8, 8, 8, 8, 18, 6, 8),
                  0);
        EXPECT_EQ(ier, 0);
        Rows got = rows("SELECT $COMPID, $COID_REF, $COMPID_REF, $TYPE, VLKMML_STATUS, C_MML_TS, $USER1 FROM " + env_ +
                            ".$EXT WHERE $COID=" + hex(model_row.coid) + " AND $COMPID_FATHER=" + hex(model_row.compid),
                        7);
        ASSERT_EQ(got.size(), 1u);
        if (write == 1) instance = got[0][0];
        // The second's fraction as the backend gives it.
        got[0][5] = got[0][5].substr(0, 19);
        EXPECT_EQ(got[0], (std::vector<std::string>{instance, component.coid, component.compid, "VLKASS", "UPD",
                                                    "2026-01-05-10.15.00", "<null>"}));
    }
    host::mml::reset();
}

INSTANTIATE_TEST_SUITE_P(Backends, ObjectWrites, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
