// A document written on a real database (SQLite, and PostgreSQL beside the private server of
// scripts/pg): the document write entry queues its rows, the document's lines go into its long
// field with the codes they are stored in, the queue runs, and the lines are read back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/dmhost/dmhost.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/tests/host_session.h"
#include "pdqryobj/tests/object_write_request.h"
#include "pdsqlcor/tests/layer_tap.h"
#include "pdsqlcor/tests/lf_site_table.h"

namespace {

using objtest::Cols, objtest::Request, pdqtest::pad;

const host::Bound<decltype(dmggwc)> gwc{"PDQRYOBJ", "DMGGWC"};
const host::Bound<decltype(dmgwdo2)> wdo2{"PDQRYOBJ", "DMGWDO2"};
const host::Bound<decltype(dmgwdo)> wdo{"PDQRYOBJ", "DMGWDO"};
const host::Bound<decltype(dmgrdm)> grdm{"PDQRYOBJ", "DMGRDM"};
const host::Bound<decltype(dmggwz)> gwz{"PDQRYOBJ", "DMGGWZ"};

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

const Cols kPart = {{"S_PART_NUMBER", "'MANUAL'"}};

TEST_P(DocumentWrite, ADocumentIsStoredWithItsRowsAndReadBack) {
    struct Case {
        const char* what;
        int n, width, last;
        bool second;
    };
    const Case cases[] = {
        {"lines of one length", 3, 40, 0, true},
        {"the last one shorter", 3, 40, 17, true},
        {"the first entry", 2, 40, 0, false},
        {"an empty document", 0, 40, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Values with a quote, a percent sign and a view macro are stored as given.
        const Written w = prepare(kPart, {{"S_DOC_NAME", "'O''HARA 50% &$VIEWS_DW_DOC'"}});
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

INSTANTIATE_TEST_SUITE_P(Backends, DocumentWrite, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
