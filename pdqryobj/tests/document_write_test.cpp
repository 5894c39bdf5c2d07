// A document written on a real database (SQLite, and PostgreSQL beside the private server of
// scripts/pg): the document write entry queues its rows, the document's lines go into its long
// field with the codes they are stored in, the queue runs, and the lines are read back.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/dbdriver/driver.h"
#include "host/decl/decl.h"
#include "host/dmhost/code_pages.h"
#include "host/dmhost/dmhost.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/tests/bound_routines.h"
#include "pdqryobj/tests/host_session.h"
#include "pdqryobj/tests/module_areas.h"
#include "pdqryobj/tests/object_write_request.h"
#include "pdsqlcor/tests/error_params.h"
#include "pdsqlcor/tests/layer_tap.h"
#include "pdsqlcor/tests/lf_site_table.h"

namespace {

using objtest::Cols, objtest::Request, pdqtest::pad;

const host::Bound<decltype(dmggwc)> gwc{"PDQRYOBJ", "DMGGWC"};
const host::Bound<decltype(dmgwdo2)> wdo2{"PDQRYOBJ", "DMGWDO2"};
const host::Bound<decltype(dmgwdo)> wdo{"PDQRYOBJ", "DMGWDO"};
const host::Bound<decltype(dmgrdm)> grdm{"PDQRYOBJ", "DMGRDM"};
using pdqtest::gwr;

// Lines in host storage, where the long-field layer reads them.
struct Lines {
    explicit Lines(const std::string& s) : a(host::arena_alloc(std::max<std::size_t>(s.size(), 1))) {
        std::memcpy(host::ptr(a), s.data(), s.size());
    }
    ~Lines() { host::arena_free(a); }
    Lines(const Lines&) = delete;
    Lines& operator=(const Lines&) = delete;
    char* data() const { return static_cast<char*>(host::ptr(a)); }
    host::A32 a;
};

class DocumentWrite : public pdqtest::HostSession {
protected:
    void SetUp() override {
        pdtest::clear_taps();
        qdb::drv::refuse_none();
        // The host's identification area outlives a session; left by another write it would ask
        // for the version checks of a partial assembly.
        int e = 0;
        giadel("CSB_IDEN", &e, 8);
        open("CREATE TABLE &ENV.DW_PART ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, S_PART_NUMBER "
             "VARCHAR(20), C_PART_VERSION CHAR(3), C_NOTE VARCHAR(40), C_LASTMOD TIMESTAMP);\n"
             "CREATE TABLE &ENV.DW_DOC ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, S_DOC_NAME VARCHAR(40), "
             "C_REVISION CHAR(3), C_NICKNAME VARCHAR(40), C_COMPNAME_DATA VARCHAR(18), C_COMPID_DATA CHAR(8), "
             "C_VERSION INTEGER, C_RESPONSIBLE CHAR(8), C_LAST_REPOSITORY VARCHAR(263), C_CREATE TIMESTAMP, "
             "C_CREATE_USER CHAR(8), C_LASTMOD TIMESTAMP, C_LASTMOD_USER CHAR(8), C_SOFT_VER VARCHAR(20), "
             "C_INTFORM INTEGER);\n");
        if (IsSkipped() || HasFatalFailure()) return;
        pdtest::name_site_table();
    }
    void TearDown() override {
        pdtest::clear_taps();
        qdb::drv::refuse_none();
        HostSession::TearDown();
    }

    struct Written {
        int r = -1, ier = -1;
        int flags[4] = {-1, -1, -1, -1};
        std::string coid = std::string(8, 'x'), compid = std::string(8, 'x');
    };
    Written prepare(const Cols& master, const Cols& object, const std::string& env = "") {
        Request q(master, object);
        Written w;
        const std::string e = env.empty() ? env8_ : pad(env, 8), mt = pad("DW_PART", 18), ot = pad("DW_DOC", 18),
                          store = pad("B", 8), place = pad("DBLFAIX.BIN PATH DOCS", 263);
        w.r = gwc(&q.nmas, &q.nobj, q.names.data(), q.texts.data(), e.data(), mt.data(), ot.data(), store.data(),
                  place.data(), w.flags, w.coid.data(), w.compid.data(), pair_, &w.ier, 18, 512, 8, 18, 18, 8, 263, 8,
                  8);
        EXPECT_EQ(w.r != 0, w.ier != 0);
        return w;
    }
    // The lines by the second entry (with the last line's length) or the first.
    int store(const std::string& text, int n, int width, int last, bool second = true) {
        Lines l(text);
        int ier = -1;
        const int r = second ? wdo2(&n, &width, &last, l.data(), nullptr, &ier) : wdo(&n, &width, l.data(), nullptr, &ier);
        EXPECT_EQ(r != 0, ier != 0);
        return ier;
    }
    std::string read(const Written& w, int room, int width, int* n) {
        const int first = 1;
        std::string lines(std::size_t(room * width), '#');
        const std::string table = pad("DW_DOC", 18);
        int ier = -1;
        EXPECT_EQ(grdm(w.coid.data(), w.compid.data(), env8_.data(), table.data(), &first, &room, &width, lines.data(),
                       n, &ier, 8, 8, 8, 18, lines.size()),
                  0)
            << ier;
        return lines;
    }
    std::size_t count(const std::string& table) {
        return rows(table, {}, 8).size();
    }
};

const Cols kPartDocumentWrite = {{"S_PART_NUMBER", "'MANUAL'"}};

TEST_P(DocumentWrite, ADocumentIsStoredWithItsRowsAndReadBack) {
    struct Case {
        const char* what;
        int n, width, last;
        bool second;
    };
    const Case cases[] = {
        {"lines of one length", 3, 40, 0, true},
        {"the last one shorter", 3, 40, 17, true},
        // No length of the last line: it is whole.
        {"a last length below zero", 2, 40, -1, true},
        {"the first entry", 2, 40, 0, false},
        {"an empty document", 0, 40, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Values with a quote, a percent sign and a view macro are stored as given.
        const Written w =
            prepare(kPartDocumentWrite, {{"S_DOC_NAME", "'O''HARA 50% &$VIEWS_DW_DOC'"}});
        ASSERT_EQ(w.r, 0) << w.ier;
        EXPECT_EQ((std::vector<int>(w.flags, w.flags + 4)), (std::vector<int>{1, 1, 1, 1}));
        // Nothing is written before the document.
        EXPECT_EQ(count("DW_PART"), 0u);
        std::string text;
        for (int i = 0; i < c.n; ++i) {
            std::string line = "line " + std::to_string(i + 1) + " of O'HARA's 50% document";
            line.resize(std::size_t(c.width), char('a' + i));
            text += line;
        }
        if (c.last > 0) text.resize(text.size() - std::size_t(c.width - c.last));
        ASSERT_EQ(store(text, c.n, c.width, c.last, c.second), 0);
        EXPECT_EQ(rows("DW_DOC", {"S_DOC_NAME"}, 40, w.coid),
                  (std::vector<std::vector<std::string>>{{w.compid, "O'HARA 50% &$VIEWS_DW_DOC"}}));
        EXPECT_EQ(count("DW_PART"), 1u);
        int n = -1;
        const std::string back = read(w, c.n + 2, c.width, &n);
        EXPECT_EQ(n, c.n);
        std::string expected = text;
        expected.resize(std::size_t(c.n * c.width), ' ');
        EXPECT_EQ(back.substr(0, expected.size()), expected);
        ASSERT_EQ(exec("ROLLBACK WORK"), 0);
    }
}

TEST_P(DocumentWrite, EveryByteValueIsStoredAndReadBack) {
    // Zero bytes and bytes above 127 included, in lines of 64.
    const Written w = prepare(kPartDocumentWrite, {{"S_DOC_NAME", "'b'"}});
    ASSERT_EQ(w.r, 0) << w.ier;
    std::string text;
    for (int c = 0; c < 256; ++c) text += char(255 - c);
    ASSERT_EQ(store(text, 4, 64, 0), 0);
    int n = -1;
    EXPECT_EQ(read(w, 5, 64, &n).substr(0, 256), text);
    EXPECT_EQ(n, 4);
}

TEST_P(DocumentWrite, ADocumentEntryChecksItsTextsBeforeAnythingIsSearched) {
    // The environment, the tables and the storage: the first refused gives 16410 with the check's
    // code and the text.
    pdtest::Tap& tap = pdtest::tap("dbexec");
    tap.texts.clear();
    const Written w = prepare(kPartDocumentWrite, {{"S_DOC_NAME", "'d'"}}, "A-B");
    EXPECT_EQ(w.ier, 16410);
    EXPECT_EQ(pdtest::error_params().texts, (std::vector<std::string>{pad("A-B", 8)}));
    EXPECT_EQ(pdtest::error_params().ints, (std::vector<int>{3}));
    guerjo();
    EXPECT_TRUE(tap.texts.empty());
}

TEST_P(DocumentWrite, OnlyAPendingDocumentIsWritten) {
    // No write context at all, and the context of a model write.
    EXPECT_EQ(store("line", 1, 4, 0), 16128);
    guerjo();
    Request q(kPartDocumentWrite, {{"S_DOC_NAME", "'m'"}});
    int flags[4], ier = -1;
    std::string coid(8, ' '), compid(8, ' ');
    const int mode = 1, volkey = 0, ia[3] = {0, 0, 0};
    const std::string mt = pad("DW_PART", 18), ot = pad("DW_DOC", 18), text8(8, ' '), store8 = pad("B", 8),
                      place = pad("DBLFAIX.BIN PATH DOCS", 263);
    ASSERT_EQ(gwr(&mode, "WRTMODEL", &volkey, ia, text8.data(), &q.nmas, &q.nobj, q.names.data(), q.texts.data(),
                  env8_.data(), mt.data(), ot.data(), store8.data(), place.data(), flags, coid.data(), compid.data(),
                  &ier, pair_, 8, 8, 18, 512, 8, 18, 18, 8, 263, 8, 8),
              0)
        << ier;
    pdtest::Tap& tap = pdtest::tap("dbexec");
    tap.texts.clear();
    EXPECT_EQ(store("line", 1, 4, 0), 16128);
    guerjo();
    EXPECT_TRUE(tap.texts.empty());
    EXPECT_EQ(count("DW_PART"), 0u);
}

TEST_P(DocumentWrite, CountsThatCannotDescribeTheLinesRunNothing) {
    ASSERT_EQ(prepare(kPartDocumentWrite, {{"S_DOC_NAME", "'d'"}}).r, 0);
    struct Counts {
        int n, width, last;
    };
    for (const Counts& c : {Counts{-1, 4, 0}, Counts{1, -4, 0}, Counts{1, 4, 5}, Counts{70000, 70000, 0}}) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(store("line", c.n, c.width, c.last), 16267);
        guerjo();
    }
    EXPECT_EQ(count("DW_PART"), 0u);
    // The document is still pending.
    EXPECT_EQ(store("line", 1, 4, 0), 0);
    EXPECT_EQ(count("DW_DOC"), 1u);
}

TEST_P(DocumentWrite, AStatementFailingAnywhereLeavesTheDatabaseAsItWasOnceRolledBack) {
    // The site's order (queue after the codes, and the old access row deleted first) and the
    // other one, for a new document and one written again.
    for (const char* metadata : {"TRUE", "FALSE"}) {
        ASSERT_TRUE(host::decl::load_text(std::string("[VLKQLMA]\nVLKQLMA.STORAGE.LF_METADATA LOGICAL ") + metadata +
                                          "\n"));
        for (bool again : {false, true}) {
            if (again) {
                ASSERT_EQ(prepare(kPartDocumentWrite, {{"S_DOC_NAME", "'d'"}}).r, 0);
                ASSERT_EQ(store("first", 1, 5, 0), 0);
                ASSERT_EQ(exec("COMMIT WORK"), 0);
            }
            const std::vector<std::size_t> before{count("DW_PART"), count("DW_DOC"), count("$EXT_LF")};
            // The database refuses each statement in turn, at each step.
            int refused = 0;
            for (qdb::drv::Step step :
                 {qdb::drv::Step::Prepare, qdb::drv::Step::Run, qdb::drv::Step::Fetch, qdb::drv::Step::End})
                for (int failing = 0;; ++failing) {
                    SCOPED_TRACE(std::string(metadata) + (again ? ", again" : ", new") + ", step " +
                                 std::to_string(int(step)) + ", statement " + std::to_string(failing));
                    ASSERT_EQ(prepare(kPartDocumentWrite, {{"S_DOC_NAME", "'d'"}, {"C_NICKNAME", "'n'"}}).r, 0);
                    qdb::drv::Refusal r;
                    // Each statement on an object's rows names its $COID; the front end's own
                    // records of the long fields do not.
                    r.match = "$COID";
                    r.step = step;
                    r.after = failing;
                    r.times = 1;
                    qdb::drv::refuse_statements(r);
                    const int ier = store("second line", 1, 11, 0);
                    const int hits = qdb::drv::refuse_none();
                    refused += hits;
                    const std::vector<std::string> reason = pdtest::error_params().texts;
                    guerjo();
                    ASSERT_EQ(exec("ROLLBACK WORK"), 0);
                    EXPECT_EQ((std::vector<std::size_t>{count("DW_PART"), count("DW_DOC"), count("$EXT_LF")}),
                              before);
                    if (hits == 0) {
                        EXPECT_EQ(ier, 0);
                        break;
                    }
                    // The refused statement's failure, not a later one's (a failure the front end
                    // meets in its own records reaches the caller without the database's reason).
                    EXPECT_EQ(ier, 410);
                    if (!reason.empty()) {
                        EXPECT_EQ(reason, std::vector<std::string>{"SQL code -911 (40001): refused on demand"});
                    }
                    ASSERT_LT(failing, 60);
                }
            EXPECT_GT(refused, 0);
        }
        // The document written again keeps one access row.
        ASSERT_EQ(prepare(kPartDocumentWrite, {{"S_DOC_NAME", "'d'"}}).r, 0);
        ASSERT_EQ(store("third", 1, 5, 0), 0);
        EXPECT_EQ(count("$EXT_LF"), 1u);
        ASSERT_EQ(exec("DELETE FROM " + env_ + ".DW_PART"), 0);
        ASSERT_EQ(exec("DELETE FROM " + env_ + ".DW_DOC"), 0);
        ASSERT_EQ(exec("DELETE FROM " + env_ + ".$EXT_LF"), 0);
        ASSERT_EQ(exec("COMMIT WORK"), 0);
    }
}

TEST_P(DocumentWrite, TheOldAccessRowGoesOnlyWhenTheQueueRunsLast) {
    for (const auto& [metadata, deleted] : {std::pair{"TRUE", true}, std::pair{"FALSE", false}}) {
        SCOPED_TRACE(metadata);
        ASSERT_TRUE(host::decl::load_text(std::string("[VLKQLMA]\nVLKQLMA.STORAGE.LF_METADATA LOGICAL ") + metadata +
                                          "\n"));
        ASSERT_EQ(prepare(kPartDocumentWrite, {{"S_DOC_NAME", "'d'"}}).r, 0);
        ASSERT_EQ(store("first", 1, 5, 0), 0);
        ASSERT_EQ(prepare(kPartDocumentWrite, {{"S_DOC_NAME", "'d'"}, {"C_NICKNAME", "'n'"}}).r, 0);
        pdtest::Tap& tap = pdtest::tap("dbexec");
        tap.texts.clear();
        ASSERT_EQ(store("second", 1, 6, 0), 0);
        bool prepared = false;
        std::size_t queued = 0, long_field = 0;
        for (std::size_t i = 0; i < tap.texts.size(); ++i) {
            const std::string& t = tap.texts[i];
            prepared |= t.starts_with("PREPARE COMDDEL1 FROM DELETE FROM &$VIEWD_$EXT_LF");
            if (t.starts_with("EXECUTE IMMEDIATE UPDATE") && queued == 0) queued = i + 1;
            if (t.starts_with("PREPARE COMDINS1") && long_field == 0) long_field = i + 1;
        }
        EXPECT_EQ(prepared, deleted);
        ASSERT_NE(queued, 0u);
        ASSERT_NE(long_field, 0u);
        // The queue runs after the long field only when the site keeps its metadata.
        EXPECT_EQ(queued > long_field, deleted);
        pdtest::clear_taps();
        ASSERT_EQ(exec("ROLLBACK WORK"), 0);
    }
}

TEST_P(DocumentWrite, TheRepositoryColumnTakesTheAccessMethodTheWriteUsed) {
    ASSERT_TRUE(host::decl::load_text("[VLKQLMA]\nVLKQLMA.STORAGE.LF_METADATA LOGICAL TRUE\n"));
    // Without the rewrite the column keeps the storage place.
    const Written place = prepare(kPartDocumentWrite, {{"S_DOC_NAME", "'p'"}});
    ASSERT_EQ(place.r, 0) << place.ier;
    ASSERT_EQ(store("line", 1, 4, 0), 0);
    EXPECT_EQ(rows("DW_DOC", {"C_LAST_REPOSITORY"}, 263, place.coid)[0][1], "DBLFAIX.BIN PATH DOCS");
    ASSERT_EQ(exec("ROLLBACK WORK"), 0);
    ASSERT_TRUE(host::decl::load_text("[VLKQLMA]\nVLKQLMA.UPDATE.C_LAST_REPOSITORY LOGICAL TRUE\n"));
    const Written w = prepare(kPartDocumentWrite, {{"S_DOC_NAME", "'d'"}});
    ASSERT_EQ(w.r, 0) << w.ier;
    ASSERT_EQ(store("line", 1, 4, 0), 0);
    const auto row = rows("DW_DOC", {"C_LAST_REPOSITORY"}, 263, w.coid);
    ASSERT_EQ(row.size(), 1u);
    // The data the write used hold no "/": the method alone.
    EXPECT_EQ(row[0][1], "DBLFAIX");
}

TEST_P(DocumentWrite, LinesAreStoredInTheStoredPageCodeWithTheirCodesAndThePartnerIsTold) {
    std::array<unsigned char, 256> upper{}, lower{};
    for (int c = 0; c < 256; ++c) {
        upper[std::size_t(c)] = static_cast<unsigned char>(std::toupper(c));
        lower[std::size_t(c)] = static_cast<unsigned char>(std::tolower(c));
    }
    host::dm::set_storage_codes({2, 1, 1});
    host::dm::set_translation(1, 2, upper);
    host::dm::set_translation(2, 1, lower);
    std::string told;
    host::dm::set_partner("ZPRBOMDA", [&](std::string_view message, std::string_view payload) {
        told = std::string(message) + ":" + std::string(payload);
        return std::optional<std::string>("");
    });
    const Written w = prepare(kPartDocumentWrite, {{"S_DOC_NAME", "'t'"}});
    ASSERT_EQ(w.r, 0) << w.ier;
    Lines l("first lineline two ");
    int n = 2, width = 10, last = 9, ier = -1;
    ASSERT_EQ(wdo2(&n, &width, &last, l.data(), nullptr, &ier), 0) << ier;
    // The caller's lines come back translated.
    EXPECT_EQ(std::string(l.data(), 19), "FIRST LINELINE TWO ");
    // Read back through the codes recorded with the long field: translated again.
    int got = -1;
    EXPECT_EQ(read(w, 4, 10, &got).substr(0, 20), "first lineline two  ");
    EXPECT_EQ(got, 2);
    std::string message = "ZPRWRREP:";
    message += std::string("\0\0\0\2", 4) + w.coid + w.compid;
    EXPECT_EQ(told, message);
    host::dm::set_partner("ZPRBOMDA", nullptr);
    host::dm::reset_code_pages();
}

TEST_P(DocumentWrite, AFailingHostServiceEndsTheWriteAndKeepsTheDocumentPending) {
    std::array<unsigned char, 256> same{};
    for (int c = 0; c < 256; ++c) same[std::size_t(c)] = static_cast<unsigned char>(c);
    host::dm::set_storage_codes({2, 1, 1});
    host::dm::set_translation(1, 2, same);
    host::dm::set_translation(2, 1, same);
    ASSERT_EQ(prepare(kPartDocumentWrite, {{"S_DOC_NAME", "'h'"}}).r, 0);
    for (const char* routine : {"ORCPTR", "TRCTAB", "TRCTRC"}) {
        SCOPED_TRACE(routine);
        host::journal::fail(routine, 9, 1);
        EXPECT_EQ(store("abc", 1, 3, 0), 9);
        host::journal::reset();
        guerjo();
        EXPECT_EQ(count("DW_PART"), 0u);
        EXPECT_EQ(count("DW_DOC"), 0u);
    }
    EXPECT_EQ(store("abc", 1, 3, 0), 0);
    EXPECT_EQ(count("DW_DOC"), 1u);
    host::dm::reset_code_pages();
}

TEST_P(DocumentWrite, ARewriteFailingAtAnyHostCallKeepsTheStoredDocument) {
    // The order that deletes the old access row first, with the repository rewritten.
    ASSERT_TRUE(host::decl::load_text("[VLKQLMA]\nVLKQLMA.STORAGE.LF_METADATA LOGICAL TRUE\n"
                                      "VLKQLMA.UPDATE.C_LAST_REPOSITORY LOGICAL TRUE\n"));
    const Written w = prepare(kPartDocumentWrite, {{"S_DOC_NAME", "'d'"}});
    ASSERT_EQ(w.r, 0) << w.ier;
    ASSERT_EQ(store("first", 1, 5, 0), 0);
    ASSERT_EQ(exec("COMMIT WORK"), 0);
    const auto stored = [&] {
        int n = -1;
        return read(w, 2, 6, &n).substr(0, 6);
    };
    const std::vector<std::size_t> before{count("DW_PART"), count("DW_DOC"), count("$EXT_LF")};
    // The host calls of a rewrite that succeeds, each made to fail in turn.
    ASSERT_EQ(prepare(kPartDocumentWrite, {{"S_DOC_NAME", "'d'"}}).r, 0);
    host::journal::record(true);
    ASSERT_EQ(store("second", 1, 6, 0), 0);
    const std::vector<host::journal::Call> calls = host::journal::calls();
    // The long field's own write among them.
    ASSERT_GT(host::journal::count("DBLEWR"), 0);
    host::journal::reset();
    ASSERT_EQ(exec("ROLLBACK WORK"), 0);
    std::map<std::string, int> seen;
    for (const host::journal::Call& c : calls) {
        const int nth = ++seen[c.routine];
        SCOPED_TRACE(c.routine + " " + std::to_string(nth));
        ASSERT_EQ(prepare(kPartDocumentWrite, {{"S_DOC_NAME", "'d'"}}).r, 0);
        host::journal::fail(c.routine, 9, nth);
        const int ier = store("second", 1, 6, 0);
        host::journal::reset();
        guerjo();
        ASSERT_EQ(exec("ROLLBACK WORK"), 0);
        EXPECT_EQ((std::vector<std::size_t>{count("DW_PART"), count("DW_DOC"), count("$EXT_LF")}), before);
        EXPECT_EQ(stored(), "first ");
        if (ier == 0) continue;
        // Still pending unless the queue ran and took the write context with it.
        const int again = store("second", 1, 6, 0);
        guerjo();
        EXPECT_TRUE(again == 0 || again == 16128) << again;
        if (again == 0) {
            EXPECT_EQ(stored(), "second");
        }
        ASSERT_EQ(exec("ROLLBACK WORK"), 0);
    }
}

// The site's long-field exit: what it was told of the object written.
std::vector<std::string> exit_calls;
int site_exit(void* kind, void* env, void*, void* coid, void* compid, void*, void*, void*, void*, void*, void*,
              void*) {
    const auto field = [](void* p) { return std::string(static_cast<const char*>(p), 8); };
    exit_calls.push_back(field(kind) + field(env) + field(coid) + field(compid));
    return 0;
}

TEST_P(DocumentWrite, TheSitesExitHearsOfTheDocumentOnlyWhenTheSiteAsksForIt) {
    host::binder::register_routine("HMQ09", "DMUSLF", reinterpret_cast<void*>(&site_exit));
    // The environment current as the host makes it.
    static const host::Bound<int(const char*, int*, std::size_t)> gdienv{"PDHOSTIF", "GDIENV"};
    int e = -1;
    ASSERT_EQ(gdienv(env8_.data(), &e, 8), 0) << e;
    for (const auto& [value, asked] : {std::pair{"YES", true}, std::pair{"YES!", false}, std::pair{"NO", false}}) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(host::decl::load_text(std::string("[VLKQLMA]\nVLKQLMA.CALL_TO_DMUSLF_FOR_DOCUMENT STRING \"") +
                                          value + "\"\n"));
        exit_calls.clear();
        const Written w = prepare(kPartDocumentWrite, {{"S_DOC_NAME", "'x'"}});
        ASSERT_EQ(w.r, 0) << w.ier;
        ASSERT_EQ(store("line", 1, 4, 0), 0);
        // The document's environment and row.
        if (asked) EXPECT_EQ(exit_calls, (std::vector<std::string>{"DOCUMENT" + env8_ + w.coid + w.compid}));
        else EXPECT_TRUE(exit_calls.empty());
        EXPECT_EQ(count("DW_DOC"), 1u);
        ASSERT_EQ(exec("ROLLBACK WORK"), 0);
    }
    host::binder::unregister_module("HMQ09");
}

TEST(DocumentRepositoryValue, TheValueFollowsTheAccessMethodTheWriteUsed) {
    using Value = std::string (*)(std::string_view, std::string_view, int*);
    static const auto value = reinterpret_cast<Value>(
        pdqrytest::module_symbol("_ZN5pdqry16repository_valueB5cxx11ESt17basic_string_viewIcSt11char_traitsIcEES3_Pi"));
    struct Case {
        const char *method, *data, *text;
        int len;
    };
    const std::string qlm = "'DBLQLM.QTAB" + std::string(23, ' ') + "'";
    const Case cases[] = {
        {"DBLFAIX ", "/data/docs/d1.lf", "'DBLFAIX ./data/docs/'", 22},
        {"DUVORUV ", "BIN PATH", "'DUVORUV '", 10},
        {"ROVODAD ", "/data/docs/d1.lf", "'ROVODAD.docs'", 16},
        {"ROVODAD ", "docs/d1.lf", "'ROVODAD.docs'", 16},
        {"ROVODAD ", "d1.lf", "'ROVODAD.'", 12},
        {"DBLFQLM ", "QTAB", qlm.c_str(), 38},
        {"OTHERAM ", "x/y/z", "'OTHERAM .x/y/'", 15},
        {"OTHERAM ", "xyz", "'OTHERAM .xyz'", 14},
        // An apostrophe of the data cannot end the literal.
        {"DBLFAIX ", "/o'h/x", "'DBLFAIX ./o''h/'", 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + c.data);
        int len = -1;
        EXPECT_EQ(value(c.method, c.data, &len), c.text);
        EXPECT_EQ(len, c.len);
    }
    // The longest data keep the value within the variable's 254 characters, quotes doubled or not.
    for (const char* method : {"DBLFAIX ", "ROVODAD ", "OTHERAM "})
        for (char c : {'a', '\''}) {
            SCOPED_TRACE(std::string(method) + c);
            const std::string data = "/" + std::string(253, c) + "/";
            int len = -1;
            const std::string t = value(method, data, &len);
            EXPECT_EQ(len, 254);
            EXPECT_EQ(t.back(), '\'');
            // Whole pairs of apostrophes only.
            std::size_t run = 0;
            for (std::size_t i = t.find('.') + 1; i + 1 < t.size(); ++i) run = t[i] == '\'' ? run + 1 : 0;
            EXPECT_EQ(run % 2, 0u);
        }
}

TEST_P(DocumentWrite, AFailureInTheLongFieldRecordsFailsTheWrite) {
    // The front end's own record of the long field: its creation, the read of its codes and their
    // update. (A refused look-up of the datalink column, or of the record again in binary form,
    // reads as "none", and the record is then made.)
    using qdb::drv::Step;
    const std::vector<std::size_t> before{count("DW_PART"), count("DW_DOC"), count("$EXT_LF")};
    for (const auto& [match, step] : {std::pair{"INSERT INTO QLMSYS", Step::Run},
                                      {"SELECT PAGE_CODE,FLOAT_CODE,ENDIANS_CODE", Step::Prepare},
                                      {"UPDATE QLMSYS", Step::Prepare}, {"UPDATE QLMSYS", Step::Run}}) {
        SCOPED_TRACE(std::string(match) + " " + std::to_string(int(step)));
        ASSERT_EQ(prepare(kPartDocumentWrite, {{"S_DOC_NAME", "'d'"}, {"C_NICKNAME", "'n'"}}).r, 0);
        qdb::drv::Refusal r;
        r.match = match;
        r.step = step;
        r.times = 1;
        qdb::drv::refuse_statements(r);
        const int ier = store("second line", 1, 11, 0);
        EXPECT_EQ(qdb::drv::refuse_none(), 1);
        guerjo();
        EXPECT_EQ(ier, 410);
        ASSERT_EQ(exec("ROLLBACK WORK"), 0);
        EXPECT_EQ((std::vector<std::size_t>{count("DW_PART"), count("DW_DOC"), count("$EXT_LF")}), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, DocumentWrite, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
