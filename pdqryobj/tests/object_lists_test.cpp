// The object lists of libraries kept in a memory environment, an object chosen from them by its
// description, and its dates read in a unit of work of their own; on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "host/dmdict/dmdict.h"
#include "host/dmhost/data_areas.h"
#include "host/dmhost/dmhost.h"
#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "host/journal/journal.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/tests/host_session.h"

namespace {

using pdqtest::pad;
namespace da = host::dmareas;
namespace journal = host::journal;

// Builds libraries as data files registered with the host, lists them through tldb, and picks
// objects from the list by description through tsdb and mdat. The list lives in the memory
// environment DATMGT04 and is reused as long as the same key is asked for, so what one call leaves
// there affects the next. The fixture therefore frees it around each test, and tests that need a
// fresh read free it themselves. Helpers read entries straight out of the host's memory, and
// nothing_left checks that a call gave back its file and units.
const host::Bound<decltype(dmtldb)> tldb{"PDQRYOBJ", "DMTLDB"};
const host::Bound<decltype(dmtsdb)> tsdb{"PDQRYOBJ", "DMTSDB"};
const host::Bound<decltype(dmmdat)> mdat{"PDQRYOBJ", "DMMDAT"};
const host::Bound<int(char*, int*, std::size_t)> dmcqdb{"PDSQLCOR", "DMCQDB"};

// The starting values of -1 and question marks are none that a call should return, so an output
// left unset is noticed.
struct Listed {
    int result = -1, ier = -1, count = -1, pos = -1;
    std::string table = std::string(18, '?');
};
struct Entry {
    std::string description, env, table, coid, compid;
};

class ObjectLists : public pdqtest::HostSession {
protected:
    void SetUp() override {
        open("CREATE TABLE &ENV.VELKA_PLOT ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, "
             "C_NICKNAME VARCHAR(80), C_VERSION INTEGER, C_LASTMOD TIMESTAMP, C_CREATE TIMESTAMP);\n");
        if (IsSkipped() || HasFatalFailure()) return;
        // One model more than the 100 entries a new list has room for, so that the enlargement can
        // be tested.
        for (int i = 1; i <= 101; ++i) insert("VELKA_MODEL", coid(i), "MODEL " + std::to_string(i));
        insert("VELKA_MODEL", "QUOTE001", "O'HARA %_");
        insert("VELKA_PLOT", "PLOT0001", "PLOT ONE");
        ASSERT_EQ(exec("COMMIT WORK"), 0);
        char db[8];
        int ier = 0;
        ASSERT_EQ(dmcqdb(db, &ier, 8), 0) << ier;
        // The name comes back as eight characters without a terminator, hence the explicit length.
        database_ = host::rtrim({db, 8});
        int e = 0;
        // The result is ignored, since there may be no list to free.
        envfre("DATMGT04", &e, 8);
    }
    void TearDown() override {
        int e = 0;
        // LIBA is defined with different rows in several tests. A list that outlived its test
        // would answer for the next LIBA without reading its file.
        envfre("DATMGT04", &e, 8);
        for (const auto& f : files_) std::filesystem::remove(f);
        pdqtest::HostSession::TearDown();
    }

    static std::string coid(int i) {
        std::string s = std::to_string(i);
        // Pads to five digits, so 101 gives OBJ00101. A number of more than five digits would make
        // the unsigned subtraction wrap.
        return "OBJ" + std::string(5 - s.size(), '0') + s;
    }
    void insert(const std::string& table, const std::string& id, std::string nickname) {
        // Doubles each quote for the SQL literal and steps over both. In O'HARA the quote is at 1,
        // the text becomes O''HARA, and the search goes on at 3; a step of one would find the new
        // quote again without end.
        for (std::size_t i = nickname.find('\''); i != std::string::npos; i = nickname.find('\'', i + 2))
            nickname.insert(i, 1, '\'');
        ASSERT_EQ(exec("INSERT INTO " + env_ + "." + table +
                       " ($COID, $COMPID, C_NICKNAME, C_VERSION, C_CREATE, C_LASTMOD) VALUES ('" + id + "', 'C" +
                       id.substr(1) + "', '" + nickname +
                       "', 1, S'2010-02-03-04.05.06.000000', S'2011-12-31-23.59.58.000000')"),
                  0);
    }
    da::Row row(const std::string& table, const std::string& id, const std::string& relation = "APPLICAT") {
        // The second identifier is formed as in insert, the first letter replaced by C, so that
        // the library row matches the stored one: QUOTE001 goes with CUOTE001.
        return {env_ + "." + table, id, "C" + id.substr(1), {{"$COID", 453, 8, da::fixed(id, 8), 0}}, relation};
    }
    // A library of the key whose data stream holds the rows; descriptor "" names the connected database.
    void library(const std::string& key, const std::vector<da::Row>& rows, std::string descriptor = "",
                 const std::string& type = "MODEL") {
        // The process number in the name keeps test runs side by side from writing each other's
        // files.
        const std::filesystem::path f =
            std::filesystem::temp_directory_path() / ("objlist_" + std::to_string(::getpid()) + "_" + key);
        const std::vector<unsigned char> area = da::area_of(rows);
        // The first 16 bytes of the area are left out of the file. The stream is a temporary, so
        // it is closed and its data written by the end of the statement, before the library is
        // registered.
        std::ofstream(f, std::ios::binary)
            .write(reinterpret_cast<const char*>(area.data()) + 16, std::streamsize(area.size() - 16));
        files_.push_back(f);
        if (descriptor.empty()) descriptor = "%" + database_ + ".LIBS." + key;
        host::dm::set_library(key, type, descriptor, f);
    }
    std::vector<da::Row> models(int n) {
        // The leading LOC_SELF row is not listed, so the library holds n + 1 rows and its list
        // counts n.
        std::vector<da::Row> rows{row("VELKA_MODEL", coid(1), "LOC_SELF")};
        for (int i = 1; i <= n; ++i) rows.push_back(row("VELKA_MODEL", coid(i)));
        return rows;
    }

    static Listed list(const std::string& key) {
        Listed l;
        l.result = tldb(pad(key, 8).data(), l.table.data(), &l.count, &l.pos, &l.ier, 8, 18);
        return l;
    }
    static Entry entry(int pos, int i) {
        const host::HostArea e = host::ensor();
        // Positions count words of eight bytes from 1, and 18 words of heading precede the entries
        // of 18 words each. Entry 1 of a list at position 1 thus starts at byte 8 * 18 = 144,
        // entry 2 at 288.
        const std::size_t at = 8 * std::size_t(pos + 18 * i - 1);
        // The fields lie one after another in the first 128 of an entry's 144 bytes. Description,
        // environment and table lose their trailing blanks; the identifiers keep their full eight
        // characters.
        return {std::string(host::rtrim(e.text(at, 80))), std::string(host::rtrim(e.text(at + 80, 8))),
                std::string(host::rtrim(e.text(at + 88, 24))), std::string(e.text(at + 112, 8)),
                std::string(e.text(at + 120, 8))};
    }
    static int list_size() {
        int kind = 0, size = 0, pos = 0, e = 0;
        // Size in words, or 0 when the host finds no stored list.
        return envinq("DATMGT04", &kind, &size, &pos, &e, 8) == 0 && e == 0 ? size : 0;
    }
    // Nothing of a call stays allocated or open.
    static void nothing_left(const std::string& key) {
        EXPECT_FALSE(host::dm::library_allocated(key));
        // Counts the open units of the whole host, not just those of this key.
        EXPECT_EQ(host::dm::open_units(), 0);
    }

    std::string database_;
    std::vector<std::filesystem::path> files_;
};

TEST_P(ObjectLists, ALibraryIsListedOnceForItsKey) {
    // Three of the five rows are expected in the list: the LOC_SELF row and the one of PART_LIST
    // are passed over.
    library("LIBA", {row("VELKA_MODEL", coid(1), "LOC_SELF"), row("VELKA_MODEL", coid(1)), row("PART_LIST", coid(2)),
                     row("VELKA_MODEL", "QUOTE001"), row("VELKA_MODEL", coid(3))});
    library("LIBP", {row("VELKA_PLOT", "PLOT0001")}, "", "SHEET");
    library("LIBE", {row("VELKA_MODEL", coid(1), "LOC_SELF")});
    journal::record(true);
    Listed l = list("LIBA");
    ASSERT_EQ(l.result, 0) << l.ier;
    EXPECT_EQ(l.count, 3);
    EXPECT_EQ(l.table, pad("VELKA_MODEL", 18));
    EXPECT_EQ(entry(l.pos, 1).description, "MODEL 1");
    const Entry quoted = entry(l.pos, 2);
    EXPECT_EQ(quoted.description, "O'HARA %_");
    EXPECT_EQ(quoted.env, env_);
    EXPECT_EQ(quoted.table, "VELKA_MODEL");
    EXPECT_EQ(quoted.coid, "QUOTE001");
    EXPECT_EQ(quoted.compid, "CUOTE001");
    EXPECT_EQ(entry(l.pos, 3).coid, coid(3));
    // Room is taken for 100 entries at once, 1818 words, although three are used.
    EXPECT_EQ(list_size(), 18 + 18 * 100);
    nothing_left("LIBA");

    // The same key again reads nothing.
    const int allocations = journal::count("GIFALL");
    const Listed again = list("LIBA");
    EXPECT_EQ(again.result, 0);
    EXPECT_EQ(again.count, 3);
    EXPECT_EQ(again.pos, l.pos);
    EXPECT_EQ(again.table, l.table);
    // No further allocation of a library file shows that the answer came from the stored list.
    EXPECT_EQ(journal::count("GIFALL"), allocations);

    // Another key frees the list and builds its own; a library of sheets, and one with nothing to list.
    l = list("LIBP");
    ASSERT_EQ(l.result, 0) << l.ier;
    EXPECT_EQ(l.count, 1);
    EXPECT_EQ(l.table, pad("VELKA_PLOT", 18));
    EXPECT_EQ(entry(l.pos, 1).description, "PLOT ONE");
    l = list("LIBE");
    ASSERT_EQ(l.result, 0) << l.ier;
    // A library with nothing to list is a success: count 0, a blank table name and a list of the
    // 18 heading words alone.
    EXPECT_EQ(l.count, 0);
    EXPECT_EQ(l.table, std::string(18, ' '));
    EXPECT_EQ(list_size(), 18);
    EXPECT_EQ(journal::count("GIFALL"), allocations + 2);
}

TEST_P(ObjectLists, TheHundredAndFirstObjectEnlargesTheList) {
    library("LIBBIG", models(101));
    const Listed l = list("LIBBIG");
    ASSERT_EQ(l.result, 0) << l.ier;
    EXPECT_EQ(l.count, 101);
    // The room grows by another 100 entries, from 1818 to 3618 words.
    EXPECT_EQ(list_size(), 18 + 18 * 200);
    EXPECT_EQ(entry(l.pos, 101).description, "MODEL 101");
    // Entry 100 was written before the enlargement, so it shows that the earlier entries were
    // carried over.
    EXPECT_EQ(entry(l.pos, 100).coid, coid(100));
}

TEST_P(ObjectLists, LibrariesThatCannotBeListed) {
    library("MIXED", {row("VELKA_MODEL", coid(1)), row("VELKA_PLOT", "PLOT0001")});
    library("NOPCT", {row("VELKA_MODEL", coid(1))}, "LIBS.NOPCT");
    library("NODOT", {row("VELKA_MODEL", coid(1))}, "%NODOT");
    library("NOROW", {row("VELKA_MODEL", "MISSING1")});
    da::Row undotted = row("VELKA_MODEL", coid(1));
    undotted.table = "NODOTTEDNAME";
    library("UNDOT", {undotted});
    struct Case {
        std::string key;
        int ier;
    };
    // 16280 stands for objects of two tables in one library and 16278 for a listed object without
    // a stored row. The others, a descriptor without percent sign or dot, an unknown key and a
    // table name without a dot, share 16279.
    for (const Case& c : {Case{"MIXED", 16280}, Case{"NOPCT", 16279}, Case{"NODOT", 16279}, Case{"UNKNOWN", 16279},
                          Case{"UNDOT", 16279}, Case{"NOROW", 16278}}) {
        SCOPED_TRACE(c.key);
        const Listed l = list(c.key);
        EXPECT_EQ(l.result, 1);
        EXPECT_EQ(l.ier, c.ier);
        nothing_left(c.key);
    }
}

TEST_P(ObjectLists, HostFailuresCloseTheStreamAndReleaseTheFile) {
    library("LIBF", models(3));
    struct Case {
        const char* routine;
        int ier;
    };
    // DDLIB2 and ENVGET are reported under codes of the lists' own, while the other routines' 777
    // comes through unchanged.
    for (const Case& c : {Case{"DDLIB2", 16279}, Case{"DMTRAK", 777}, Case{"GIFALL", 777}, Case{"DMPOPE", 777},
                          Case{"DMPXXX", 777}, Case{"ENVGET", 16263}, Case{"GIFRES", 777}}) {
        SCOPED_TRACE(c.routine);
        int e = 0;
        // The previous round ended with a good list of LIBF. Left in place, it would answer the
        // call and the failing routine would not be reached.
        envfre("DATMGT04", &e, 8);
        // The look-up answers that the host has no such library of models (and it has none of sheets).
        const std::string_view r = c.routine;
        journal::fail(c.routine, r == "DDLIB2" ? 1 : 777, 1, r == "ENVGET" ? "DATMGT04" : "");
        const Listed l = list("LIBF");
        journal::reset();
        // A release the host refused is the host's to make again.
        if (c.routine == std::string_view("GIFRES")) gifres("LIBF    ", &e, 8);
        EXPECT_EQ(l.result, 1);
        EXPECT_EQ(l.ier, c.ier);
        nothing_left("LIBF");
        // The same key must now be read properly, which shows that the failed call left no partial
        // list behind to be taken for a good one.
        const Listed again = list("LIBF");
        EXPECT_EQ(again.result, 0) << again.ier;
        EXPECT_EQ(again.count, 3);
    }
}

TEST_P(ObjectLists, AListCutShortIsNotTakenForAnEarlierKey) {
    library("LIBA", models(3));
    library("MIXED", {row("VELKA_MODEL", coid(5)), row("VELKA_PLOT", "PLOT0001")});
    // The host neither finds nor frees the stored list of LIBA; the next list then fails half-way.
    for (const char* routine : {"ENVINQ", "ENVFRE"}) {
        SCOPED_TRACE(routine);
        ASSERT_EQ(list("LIBA").result, 0);
        journal::fail(routine, 777, 1, "DATMGT04");
        // MIXED fails at its second row, when its first, OBJ00005, may already have been put into
        // the list.
        const Listed mixed = list("MIXED");
        journal::reset();
        EXPECT_EQ(mixed.result, 1);
        EXPECT_EQ(mixed.ier, 16280);
        nothing_left("MIXED");
        const Listed l = list("LIBA");
        ASSERT_EQ(l.result, 0) << l.ier;
        ASSERT_EQ(l.count, 3);
        // Were the stored list still marked as LIBA's, entry 1 could come back as OBJ00005 instead
        // of OBJ00001.
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(entry(l.pos, i).coid, coid(i));
    }
}

TEST_P(ObjectLists, AnObjectIsChosenByItsDescription) {
    library("LIBA", {row("VELKA_MODEL", coid(1)), row("VELKA_MODEL", "QUOTE001")});
    struct Case {
        std::string description;
        int result, ier;
        std::string coid;
    };
    // The whole description has to match, and percent and underscore count as plain characters:
    // "O'HARA %" does not find "O'HARA %_".
    for (const Case& c : {Case{"O'HARA %_", 0, 0, "QUOTE001"}, Case{"MODEL 1", 0, 0, coid(1)},
                          Case{"O'HARA %", 1, 16281, "????????"}, Case{"", 1, 16281, "????????"}}) {
        SCOPED_TRACE(c.description);
        const int zero = 0;
        int e = 0;
        // Sets another current environment beforehand, so that finding env_ there after the call
        // proves that the choice switched it.
        dmccev(&zero, pad("VELKA   .", 27).data(), &e, 27);
        std::string env(8, '?'), table(18, '?'), id(8, '?'), comp(8, '?');
        int word = -1, ier = -1;
        const int r = tsdb("LIBA    ", pad(c.description, 80).data(), env.data(), table.data(), id.data(),
                           comp.data(), &word, &ier, 8, 80, 8, 18, 8, 8);
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(ier, c.ier);
        // Without a match the identifiers keep their question marks, but the table name is filled
        // in either way.
        EXPECT_EQ(id, c.coid);
        EXPECT_EQ(table, pad("VELKA_MODEL", 18));
        if (c.result == 0) {
            EXPECT_EQ(env, env8_);
            EXPECT_EQ(comp, "C" + c.coid.substr(1));
            EXPECT_EQ(word, 0);
            EXPECT_EQ(host::dmdict::current(), env_ + ".");
        } else {
            // On failure the description asked for is left in the host's text area.
            EXPECT_EQ(host::gmacer().text(host::gm::kTexts, 80), pad(c.description, 80));
        }
    }
}

TEST_P(ObjectLists, DatesAreReadInAUnitOfWorkOfTheirOwn) {
    library("LIBA", {row("VELKA_MODEL", coid(1)), row("VELKA_MODEL", "QUOTE001")});
    struct Case {
        std::string description;
        int result, ier;
        std::size_t rows_kept;
    };
    // A row written before the call stays after a read (committed) and goes after a failure.
    for (const Case& c : {Case{"O'HARA %_", 0, 0, 1}, Case{"NOT LISTED", 1, 16281, 0}}) {
        SCOPED_TRACE(c.description);
        // Left uncommitted on purpose: what becomes of this row tells how the call ended its unit
        // of work.
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".VELKA_PLOT ($COID, $COMPID) VALUES ('PENDING1', 'PENDING1')"), 0);
        std::string cd(6, '?'), ct(8, '?'), ld(6, '?'), lt(8, '?');
        int ier = -1;
        const int r = mdat("LIBA    ", pad(c.description, 80).data(), cd.data(), ct.data(), ld.data(), lt.data(),
                           &ier, 8, 80, 6, 8, 6, 8);
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(ier, c.ier);
        if (c.result == 0) {
            // Dates are the two-digit year and the day of the year, so 3 February 2010 is day 31 +
            // 3 = 034. An hour below ten has a leading blank.
            EXPECT_EQ(cd + ct, "10.034 4.05.06");
            EXPECT_EQ(ld + lt, "11.36523.59.58");
        }
        // Undoes whatever is still pending, so a row that survives must have been committed inside
        // the call.
        exec("ROLLBACK WORK");
        EXPECT_EQ(rows("VELKA_PLOT", {"$COID"}, 8, "PENDING1").size(), c.rows_kept);
        // Takes out the row that the first round committed, so that the second starts without it.
        exec("DELETE FROM " + env_ + ".VELKA_PLOT WHERE $COID = 'PENDING1'");
        exec("COMMIT WORK");
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ObjectLists, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
