// The link status of a model stored in the database, on SQLite and PostgreSQL: a model written
// twice keeps exactly the links of the second write, the export mode decides whether the start
// marks, a row that cannot be written stops the batch with the operator told, instance rows of
// one type are confirmed by their components' dates, and failing host services leave what was
// stored.

#include <cstring>
#include <array>
#include <map>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "host/dbdriver/driver.h"
#include "host/dmdict/dmdict.h"
#include "host/dmhost/dmhost.h"
#include "host/dmhost/model_links.h"
#include "host/endian.h"
#include "pdhostif/pdhostif.h"
#include "pdhostif/tests/session_test_support.h"
#include "pdqryobj/bindings.h"
#include "pdsqlcor/tests/layer_tap.h"
#include "qdbfront/sql/tests/session_fixture.h"

namespace {

using namespace pdhostif_test;
using qdb::Dbca;
namespace journal = host::journal;
namespace mml = host::mml;

using pdqry::dmexec;
const host::Bound<int(const char*, const char*, void*, const int*, void*, std::size_t, std::size_t, std::size_t)>
    dmlabw{"PDSQLCOR", "DMLABW"};
const host::Bound<decltype(gdvstrt)> vstrt{"PDHOSTIF", "GDVSTRT"};
const host::Bound<decltype(gdvmod)> vmod{"PDHOSTIF", "GDVMOD"};
const host::Bound<decltype(gdvsln3)> vsln3{"PDHOSTIF", "GDVSLN3"};
const host::Bound<decltype(gdvend)> vend{"PDHOSTIF", "GDVEND"};
const host::Bound<decltype(gdvsln)> vsln{"PDHOSTIF", "GDVSLN"};
const host::Bound<decltype(gdmwri)> mwri{"PDHOSTIF", "GDMWRI"};

constexpr int kModelModelLinks = 7;
const std::string kTable = "VELKA_MODEL", kCoid = "PARTC001", kCompid = "MODELC01";

std::string padModelLinks(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

mml::Item entity(const std::string& id, const std::string& nickname, int date = 20260105, int time = 101500) {
    return {padModelLinks(id + "ENT1", 8) + padModelLinks(id + "ENT2", 8) +
                padModelLinks("KEY" + id, 8),
            nickname, date, time, ""};
}
mml::Item link(const std::string& id, const std::string& type, int date = 20260105, int time = 101500) {
    return {padModelLinks(id + "LNK1", 8) + padModelLinks(id + "LNK2", 8) +
                padModelLinks("KEY" + id, 8),
            "", date, time, type};
}

// One stored row of MML_LINK or MML_ENTITY.
struct LinkRow {
    std::string id, key, text, ts;
    bool marked;
    bool operator==(const LinkRow&) const = default;
    friend void PrintTo(const LinkRow& r, std::ostream* os) {
        *os << "{" << r.id << "|" << r.key << "|" << r.text << "|" << r.ts << "|" << r.marked << "}";
    }
};

class ModelLinks : public HostSession {
protected:
    void SetUp() override {
        pdtest::clear_taps();
        qdb::drv::refuse_none();
        journal::reset();
        guerjo();
        host::dm::reset();
        host::dmdict::reset();
        mml::reset();
        open_session("ML", "ml", "CREATE TABLE &ENV.CONAME ($COID CHAR(8) NOT NULL, S_CONAME CHAR(27));\n",
                     "[VLKQLMA]\nVLKQLMA.MML_TYPE_EXPORT STRING ALL\n");
        if (IsSkipped() || HasFatalFailure()) return;
        std::memcpy(pair_, "DBCA", 4);
        std::memcpy(pair_ + 720, "DBCA", 4);
        mml::set_destination(kModelModelLinks, env_, kTable, kCoid, kCompid);
    }
    void TearDown() override {
        pdtest::clear_taps();
        qdb::drv::refuse_none();
        close_session();
        mml::reset();
        host::dmdict::reset();
        host::dm::reset();
        journal::reset();
        guerjo();
    }

    int exec(const std::string& s) { return dmexec(s.data(), pair_, s.size()); }
    // A statement run by the front end itself, past the tap: the detail's error number.
    static int front_exec(const std::string& text) {
        static auto* real =
            reinterpret_cast<int (*)(const char*, Dbca*, Dbca*, std::size_t)>(pdtest::real("dbexc"));
        Dbca summary{}, detail{};
        real(text.data(), &summary, &detail, text.size());
        return detail.dbcod;
    }

    // The rows of the model in a link table, by their first identifier.
    std::vector<LinkRow> rows(const std::string& table, const std::string& text_column) {
        std::vector<LinkRow> out;
        qdbtest::Da da(5);
        da.type(0, 452, 8);
        da.type(1, 452, 8);
        da.type(2, 452, text_column == "TYPE" ? 8 : 80);
        da.type(3, 392, 19);
        da.type(4, 453, 1);
        const int len = int(qdb::sqlda_size(5));
        EXPECT_EQ(dmlabw("DESCRIPTOR", "MML_OUT", da.get(), &len, pair_, 10, 7, std::size_t(len)), 0);
        EXPECT_EQ(exec("DECLARE MR CURSOR FOR SELECT ENTITY_ID_1, ENTITY_KEY, " + text_column + ", TS, UBIT FROM " +
                       env_ + "." + table + " WHERE OBJECT_COID = '" + kCoid + "' ORDER BY ENTITY_ID_1"),
                  0);
        EXPECT_EQ(exec("OPEN MR"), 0);
        int r = 0;
        while ((r = exec("FETCH MR USING DESCRIPTOR :MML_OUT")) == 0) {
            auto text = [&](int i, std::size_t n) { return std::string(reinterpret_cast<char*>(da.data(i)), n); };
            out.push_back({text(0, 8), text(1, 8), std::string(host::rtrim(text(2, text_column == "TYPE" ? 8 : 80))),
                           text(3, 19), da.ind(4) >= 0 && text(4, 1) == "D"});
        }
        EXPECT_EQ(r, 2);
        exec("CLOSE MR");
        exec("PURGE MR");
        return out;
    }
    std::vector<LinkRow> links() { return rows("MML_LINK", "TYPE"); }
    std::vector<LinkRow> entities() { return rows("MML_ENTITY", "ENTITY_NICKNAME"); }

    // One batch of entities and links through the confirmation entry.
    int confirm(const std::vector<mml::Item>& ents, const std::vector<mml::Item>& lnks, int* ier) {
        std::string keys, nicks, types;
        std::vector<int> dates, times;
        for (const auto* g : {&ents, &lnks})
            for (const mml::Item& i : *g) {
                keys += padModelLinks(i.key, 24);
                nicks += padModelLinks(i.nickname, 80);
                types += padModelLinks(i.type, 8);
                dates.push_back(i.date);
                times.push_back(i.time);
            }
        dates.push_back(0);
        times.push_back(0);
        const int c1 = int(ents.size()), c2 = int(lnks.size());
        *ier = -1;
        return vsln3(&kModelModelLinks, &c1, &c2, keys.data(), nicks.data(), dates.data(),
                     times.data(), types.data(), ier, 24, 80, 8);
    }
    // A whole write: start, one batch, end.
    void write(const std::vector<mml::Item>& ents, const std::vector<mml::Item>& lnks) {
        int ier = -1;
        ASSERT_EQ(vstrt(&kModelModelLinks, &ier), 0);
        ASSERT_EQ(confirm(ents, lnks, &ier), 0);
        ASSERT_EQ(ier, 0);
        ASSERT_EQ(vend(&kModelModelLinks, &ier), 0);
    }

    char pair_[1440] = {};
};

TEST_P(ModelLinks, ASecondWriteLeavesExactlyItsOwnLinks) {
    write({entity("E1", "FIRST"), entity("E2", "SECOND")},
          {link("L1", "PIPE"), link("L2", "PIPE"), link("L3", "VALVE")});
    ASSERT_EQ(links().size(), 3u);
    EXPECT_EQ(links()[0], (LinkRow{"L1LNK1  ", "KEYL1   ", "PIPE", "2026-01-05-10.15.00", false}));
    ASSERT_EQ(entities().size(), 2u);

    // Kept with a new time (and E1 with a blank nickname, which leaves its nickname), dropped, added.
    write({entity("E1", "", 20260210, 80000), entity("E3", "O'HARA 50% &$VIEWS_X $PROJECT")},
          {link("L1", "PIPE", 20260210, 80000), link("L3", "VALVE"), link("L4", "PI'PE")});
    EXPECT_EQ(links(), (std::vector<LinkRow>{
                           {"L1LNK1  ", "KEYL1   ", "PIPE", "2026-02-10-08.00.00", false},
                           {"L3LNK1  ", "KEYL3   ", "VALVE", "2026-01-05-10.15.00", false},
                           {"L4LNK1  ", "KEYL4   ", "PI'PE", "2026-01-05-10.15.00", false}}));
    EXPECT_EQ(entities(),
              (std::vector<LinkRow>{{"E1ENT1  ", "KEYE1   ", "FIRST", "2026-02-10-08.00.00", false},
                                    {"E3ENT1  ", "KEYE3   ", "O'HARA 50% &$VIEWS_X $PROJECT",
                                     "2026-01-05-10.15.00", false}}));
}

// The row of a link is found by its identifiers and key, its mark cleared by its type as well.
TEST_P(ModelLinks, ALinkGivenAgainWithAnotherTypeKeepsItsRow) {
    write({}, {link("L1", "PIPE"), link("L2", "PIPE")});
    write({}, {link("L1", "VALVE", 20260210, 80000), link("L2", "PIPE")});
    EXPECT_EQ(links(), (std::vector<LinkRow>{
                           {"L1LNK1  ", "KEYL1   ", "VALVE", "2026-02-10-08.00.00", false},
                           {"L2LNK1  ", "KEYL2   ", "PIPE", "2026-01-05-10.15.00", false}}));
}

TEST_P(ModelLinks, TheExportModeDecidesWhetherTheStartMarks) {
    struct Case {
        const char* declaration;  // nullptr: none
        int mode;
    };
    const Case cases[] = {{"ALL", 3},      {"ALLX", 2}, {"NOEXPORT", 0}, {"MDLTOMDL", 1}, {"\"MDLTOMDL X\"", 2},
                          {nullptr, 1},    {"ALL", 1}};  // the last with the declaration read failing
    write({entity("E1", "N")}, {link("L1", "PIPE")});
    for (const Case& c : cases) {
        declare(c.declaration ? std::string("[VLKQLMA]\nVLKQLMA.MML_TYPE_EXPORT STRING ") + c.declaration + "\n" : "");
        if (&c == &cases[std::size(cases) - 1]) journal::fail("G7AQUV", 9, 1);
        int mode = -1;
        char text[100];
        EXPECT_EQ(vmod(&kModelModelLinks, text, &mode, sizeof text), 0);
        EXPECT_EQ(mode, c.mode) << (c.declaration ? c.declaration : "none");
        int ier = -1;
        if (&c == &cases[std::size(cases) - 1]) journal::fail("G7AQUV", 9, 1);
        ASSERT_EQ(vstrt(&kModelModelLinks, &ier), 0);
        const bool marks = c.mode >= 2;
        EXPECT_EQ(links().at(0).marked, marks) << mode;
        EXPECT_EQ(entities().at(0).marked, marks) << mode;
        // The end deletes what is marked, whatever the mode: with export off that is nothing.
        ASSERT_EQ(confirm({}, {}, &ier), 0);
        ASSERT_EQ(vend(&kModelModelLinks, &ier), 0);
        EXPECT_EQ(links().empty(), marks) << mode;
        if (marks) write({entity("E1", "N")}, {link("L1", "PIPE")});
    }
}

TEST_P(ModelLinks, ItemsGoToTheLinkTableOnlyWithLinksCountedAndATypeGiven) {
    int ier = -1;
    ASSERT_EQ(confirm({}, {}, &ier), 0);
    EXPECT_TRUE(pdtest::tap("dbexc").texts.empty());
    // No link counted: every item is an entity, whatever its type.
    ASSERT_EQ(confirm({entity("E1", "A"), link("L1", "PIPE")}, {}, &ier), 0);
    EXPECT_EQ(links().size(), 0u);
    EXPECT_EQ(entities().size(), 2u);
    // Links counted: a blank type is still an entity.
    mml::Item blank = link("L2", "");
    ASSERT_EQ(confirm({}, {blank, link("L3", "PIPE")}, &ier), 0);
    ASSERT_EQ(links().size(), 1u);
    EXPECT_EQ(links()[0].id, "L3LNK1  ");
    EXPECT_EQ(entities().size(), 3u);
    EXPECT_EQ(entities()[2].text, "");
}

// A batch reads the types only when it counts links, and nicknames only of entities: the caller's
// arrays here hold nothing more.
TEST_P(ModelLinks, ABatchReadsNoTypesWithoutLinksAndNoNicknamesOfLinks) {
    const std::string keys =
        padModelLinks(entity("E1", "").key, 24) + padModelLinks(entity("E2", "").key, 24);
    const std::vector<int> dates{20260105, 20260105}, times{101500, 101500};
    const auto none = std::make_unique<char[]>(1);
    const std::string nicks = padModelLinks("A", 80) + padModelLinks("B", 80),
                      types = padModelLinks("PIPE", 8) + padModelLinks("VALVE", 8);
    const int two = 2, zero = 0;
    int ier = -1;
    ASSERT_EQ(vsln3(&kModelModelLinks, &two, &zero, keys.data(), nicks.data(), dates.data(),
                    times.data(), none.get(), &ier, 24, 80, 8),
              0);
    EXPECT_EQ(ier, 0);
    ASSERT_EQ(vsln3(&kModelModelLinks, &zero, &two, keys.data(), none.get(), dates.data(),
                    times.data(), types.data(), &ier, 24, 80, 8),
              0);
    EXPECT_EQ(ier, 0);
    ASSERT_EQ(entities().size(), 2u);
    EXPECT_EQ(entities()[1].text, "B");
    ASSERT_EQ(links().size(), 2u);
    EXPECT_EQ(links()[1].text, "VALVE");
}

TEST_P(ModelLinks, AFailingStatementStopsTheBatchAndTheEndDropsTheRest) {
    struct Case {
        const char* what;
        const char* second;  // the second item, and its first identifier as written
        const char* hex;
        int after;           // the statements naming it that the database lets through first
        bool fails;          // the confirmation's result
    };
    // The database refuses a statement of the second item. L4 has no row yet: its update finds
    // none, its insert is refused; L2's update is refused, or the clearing of its mark after it.
    const Case cases[] = {
        {"update of a row", "L2", "X'4C324C4E4B312020'", 0, false},
        {"insert of a new row", "L4", "X'4C344C4E4B312020'", 1, false},
        {"clearing of a mark", "L2", "X'4C324C4E4B312020'", 1, true},
    };
    for (const Case& c : cases) {
        exec("DELETE FROM " + env_ + ".MML_LINK");
        write({}, {link("L1", "PIPE"), link("L2", "PIPE"), link("L3", "PIPE")});
        int ier = -1;
        ASSERT_EQ(vstrt(&kModelModelLinks, &ier), 0);
        qdb::drv::refuse_statements({.match = c.hex, .step = qdb::drv::Step::Run, .after = c.after, .times = 1});
        pdtest::clear_taps();
        testing::internal::CaptureStdout();
        const int r = confirm({}, {link("L1", "PIPE", 20260301), link(c.second, "PIPE"), link("L3", "PIPE")}, &ier);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(qdb::drv::refuse_none(), 1) << c.what;
        // The refused statement is the last one of its item: a failed update is not taken for a
        // row not found.
        std::size_t naming = 0;
        for (const std::string& text : pdtest::tap("dbexc").texts) naming += text.find(c.hex) != std::string::npos;
        pdtest::clear_taps();
        EXPECT_EQ(naming, std::size_t(c.after) + 1) << c.what;
        EXPECT_EQ(r, c.fails ? 1 : 0) << c.what;
        if (c.fails) {
            EXPECT_EQ(ier, 410) << c.what;
            EXPECT_EQ(out, "") << c.what;
        } else {
            EXPECT_EQ(ier, 16188) << c.what;
            EXPECT_NE(out.find(" *             ENVIRONMENT " + padModelLinks(env_, 8) +
                               "               *\n"),
                      out.npos)
                << out;
            EXPECT_NE(out.find(" * ERROR WRITING MML INFORMATION IN THE DATABASE  *\n"), out.npos) << c.what;
        }
        // The later items were not written: still marked, the end drops them with the failed one.
        ASSERT_EQ(vend(&kModelModelLinks, &ier), 0);
        const auto left = links();
        ASSERT_EQ(left.size(), 1u) << c.what;
        EXPECT_EQ(left[0], (LinkRow{"L1LNK1  ", "KEYL1   ", "PIPE", "2026-03-01-10.15.00", false}))
            << c.what;
    }
}

TEST_P(ModelLinks, FailingStatementsOfTheStartAndTheEndAreIgnored) {
    using qdb::drv::Step;
    struct Case {
        const char* what;
        std::string match;                    // the statement the database refuses; empty: the purge
        Step step;
        bool entity_marked, link_marked;      // after the start
        std::size_t entities_left, links_left;  // after the end
    };
    // The database refuses the start's preparation of the entities' mark, the execution of the
    // links' mark and the end's execution of the links' deletion; the end's purge of the entities'
    // deletion meets it purged already, as the front end itself answers.
    const Case cases[] = {
        {"PREPARE UGDVSTRT", "MML_ENTITY SET UBIT = 'D'", Step::Prepare, false, true, 1, 0},
        {"EXECUTE U2GDVSTRT", "MML_LINK SET UBIT = 'D'", Step::Run, true, false, 0, 1},
        {"EXECUTE DGDVEND", "MML_LINK WHERE OBJECT_CATAB", Step::Run, true, true, 0, 1},
        {"PURGE D2GDVEND", "", Step::Run, true, true, 0, 0},
    };
    for (const Case& c : cases) {
        exec("DELETE FROM " + env_ + ".MML_LINK");
        exec("DELETE FROM " + env_ + ".MML_ENTITY");
        write({entity("E1", "N")}, {link("L1", "PIPE")});
        bool hit = false;
        int purged = 0;  // what the front end answers the end's own purge
        if (!c.match.empty()) {
            qdb::drv::refuse_statements({.match = c.match, .step = c.step, .times = 1});
        } else {
            pdtest::tap("dbexc").before = [&](std::string_view s) {
                if (hit || s.find(c.what) >= 4) return;
                hit = true;
                EXPECT_EQ(front_exec(std::string(c.what) + " ;"), 0) << c.what;
            };
            pdtest::tap("dbexc").outcome = [&](std::string_view s, const Dbca*, const Dbca* detail) {
                if (hit && purged == 0 && s.find(c.what) < 4) purged = detail->dbcod;
            };
        }
        int ier = -1;
        EXPECT_EQ(vstrt(&kModelModelLinks, &ier), 0) << c.what;
        EXPECT_EQ(ier, 0) << c.what;
        EXPECT_EQ(entities().at(0).marked, c.entity_marked) << c.what;
        EXPECT_EQ(links().at(0).marked, c.link_marked) << c.what;
        EXPECT_EQ(vend(&kModelModelLinks, &ier), 0) << c.what;
        EXPECT_EQ(ier, 0) << c.what;
        pdtest::clear_taps();
        if (!c.match.empty()) {
            hit = qdb::drv::refuse_none() == 1;
        } else {
            EXPECT_EQ(purged, 944) << c.what;
        }
        EXPECT_TRUE(hit) << c.what;
        EXPECT_EQ(entities().size(), c.entities_left) << c.what;
        EXPECT_EQ(links().size(), c.links_left) << c.what;
    }
}

TEST_P(ModelLinks, AnItemWithoutAValidTimeIsNotWrittenButItsMarkIsCleared) {
    write({}, {link("L1", "PIPE")});
    int ier = -1;
    ASSERT_EQ(vstrt(&kModelModelLinks, &ier), 0);
    // A day that is none, an hour that is none, a conversion that fails.
    journal::fail("DATCHN", 5, 3);
    ASSERT_EQ(confirm({}, {link("L1", "PIPE", 20260231), link("L2", "PIPE", 20260101, 246000), link("L3", "PIPE")},
                      &ier),
              0);
    EXPECT_EQ(ier, 0);
    ASSERT_EQ(vend(&kModelModelLinks, &ier), 0);
    EXPECT_EQ(
        links(),
        (std::vector<LinkRow>{{"L1LNK1  ", "KEYL1   ", "PIPE", "2026-01-05-10.15.00", false}}));
}

TEST_P(ModelLinks, ADestinationThatCannotBeHadFailsBeforeAnyStatement) {
    write({}, {link("L1", "PIPE")});
    struct Case {
        const char* what;
        std::function<void()> arrange;
        int ier;
    };
    const Case cases[] = {
        {"unknown model", [] { mml::reset(); }, 1},
        {"job item", [] { journal::fail("G7MCJN", 41); }, 41},
        {"destination item", [] { journal::fail("G7MCJO", 42); }, 42},
        {"destination text", [] { journal::fail("G7MDEST", 43); }, 43},
        {"environment that is no name",
         [] { mml::set_destination(kModelModelLinks, "A'B", kTable, kCoid, kCompid); }, -1},
    };
    const int zero = 0;
    for (const Case& c : cases) {
        for (int routine = 0; routine < 4; ++routine) {
            c.arrange();
            pdtest::tap("dbexc").texts.clear();
            int ier = 0;
            int r = 0;
            std::string type = padModelLinks("VLKASS", 8);
            switch (routine) {
                case 0:
                    r = vstrt(&kModelModelLinks, &ier);
                    break;
                case 1: r = confirm({}, {link("L2", "PIPE")}, &ier); break;
                case 2:
                    r = vend(&kModelModelLinks, &ier);
                    break;
                case 3:
                    r = vsln(&kModelModelLinks, type.data(), &zero, "", "", "", "", "", "", &ier, 8,
                             8, 8, 8, 18, 6, 8);
                    break;
            }
            EXPECT_EQ(r, 1) << c.what << " " << routine;
            if (c.ier > 0) EXPECT_EQ(ier, c.ier) << c.what << " " << routine;
            else EXPECT_NE(ier, 0) << c.what << " " << routine;
            EXPECT_TRUE(pdtest::tap("dbexc").texts.empty()) << c.what << " " << routine;
            journal::reset();
            mml::set_destination(kModelModelLinks, env_, kTable, kCoid, kCompid);
        }
    }
    EXPECT_EQ(links().size(), 1u);
}

TEST_P(ModelLinks, TheHostWriterConfirmsTheLinksOfAModelWrittenToTheDatabase) {
    write({entity("E1", "A")}, {link("L1", "PIPE"), link("L2", "PIPE")});
    mml::set_links(kModelModelLinks, {entity("E2", "B")}, {link("L2", "PIPE")});
    const int value = 5;
    int ier = -1;
    ASSERT_EQ(mwri(&kModelModelLinks, &value, &ier), 0);
    EXPECT_EQ(ier, 0);
    ASSERT_EQ(links().size(), 1u);
    EXPECT_EQ(links()[0].id, "L2LNK1  ");
    ASSERT_EQ(entities().size(), 1u);
    EXPECT_EQ(entities()[0].text, "B");
    ASSERT_EQ(mml::writer_calls().size(), 2u);
    EXPECT_EQ(mml::writer_calls()[0].phase, 0);
    EXPECT_EQ(mml::writer_calls()[1].phase, 1);
    EXPECT_EQ(mml::writer_calls()[1].destination, "DBMS");
    EXPECT_EQ(mml::writer_calls()[1].value, 5);
    EXPECT_EQ(mml::live_piles(), 0);
}

TEST_P(ModelLinks, AFailingWriterIsAbandonedAndItsPileFreed) {
    write({}, {link("L1", "PIPE")});
    struct Case {
        const char* routine;
        const char* key;
        std::vector<int> phases;  // of the writer's calls
    };
    const Case cases[] = {
        {"G7MCJN", "", {}},
        {"UAPLIM", "", {}},
        {"MDMMML", "0", {0}},
        {"MDMMML", "1", {0, 1, 2}},
    };
    for (const Case& c : cases) {
        mml::reset();
        mml::set_destination(kModelModelLinks, env_, kTable, kCoid, kCompid);
        journal::fail(c.routine, 77, 1, c.key);
        const int value = 0;
        int ier = -1;
        EXPECT_EQ(mwri(&kModelModelLinks, &value, &ier), 1) << c.routine << c.key;
        EXPECT_EQ(ier, 77) << c.routine << c.key;
        std::vector<int> phases;
        for (const auto& w : mml::writer_calls()) phases.push_back(w.phase);
        EXPECT_EQ(phases, c.phases) << c.routine << c.key;
        EXPECT_EQ(mml::live_piles(), 0) << c.routine << c.key;
        journal::reset();
        guerjo();
    }
    // Every failure came after the start marked: the row is still there, marked.
    ASSERT_EQ(links().size(), 1u);
}

// One instance row of the model's components: its own COMPID, status, recorded time, mark.
struct Instance {
    std::string compid, status, ts;
    bool marked;
    bool operator==(const Instance&) const = default;
    friend void PrintTo(const Instance& r, std::ostream* os) {
        *os << "{" << r.compid << "|" << r.status << "|" << r.ts << "|" << r.marked << "}";
    }
};

class InstanceRows : public ModelLinks {
protected:
    void SetUp() override {
        ModelLinks::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The model's environment is one the link writer can make current.
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".CONAME ($COID, S_CONAME) VALUES ('PRJ00001', '" + env_ + ".')"), 0);
        host::dmdict::set_environment("VELKA", env_);
        earlier_write();
    }
    // Rows of an earlier write: three of the type, one of another type, and one of another model
    // of the same part left marked by a write that stopped.
    void earlier_write() {
        ASSERT_NE(exec("DELETE FROM " + env_ + ".$EXT WHERE $COID = '" + kCoid + "'"), 1);
        insert("I0000001", kCompid, "COMP0001", "VLKASS", "NULL");
        insert("I0000002", kCompid, "COMP0002", "VLKASS", "NULL");
        insert("I0000003", kCompid, "COMP0003", "VLKASS", "NULL");
        insert("I0000004", kCompid, "COMP0001", "OTHER", "NULL");
        insert("I0000005", "MODELC02", "COMP0001", "VLKASS", "'DELETE'");
        ASSERT_EQ(exec("COMMIT WORK"), 0);
    }
    void insert(const std::string& compid, const std::string& father, const std::string& ref,
                const std::string& type, const std::string& user1) {
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".$EXT ($COID, $COMPID, $COMPID_FATHER, $COID_REF, $COMPID_REF, $TYPE, "
                       "$USER1) VALUES ('" + kCoid + "', '" + compid + "', '" + father + "', '" + ref + "', 'CP" +
                       ref.substr(4) + "', '" + type + "', " + user1 + ")"),
                  0);
    }
    std::vector<Instance> instances() {
        std::vector<Instance> out;
        qdbtest::Da da(4);
        da.type(0, 452, 8);
        da.type(1, 453, 3);
        da.type(2, 393, 19);
        da.type(3, 453, 254);
        const int len = int(qdb::sqlda_size(4));
        EXPECT_EQ(dmlabw("DESCRIPTOR", "EXT_OUT", da.get(), &len, pair_, 10, 7, std::size_t(len)), 0);
        EXPECT_EQ(exec("DECLARE XR CURSOR FOR SELECT $COMPID, VLKMML_STATUS, C_MML_TS, $USER1 FROM " + env_ +
                       ".$EXT WHERE $COID = '" + kCoid + "' ORDER BY $COMPID"),
                  0);
        EXPECT_EQ(exec("OPEN XR"), 0);
        int r = 0;
        while ((r = exec("FETCH XR USING DESCRIPTOR :EXT_OUT")) == 0) {
            auto text = [&](int i, std::size_t n) {
                return da.ind(i) < 0 ? std::string() : std::string(reinterpret_cast<char*>(da.data(i)), n);
            };
            out.push_back({text(0, 8), text(1, 3), text(2, 19), text(3, 6) == "DELETE"});
        }
        EXPECT_EQ(r, 2);
        exec("CLOSE XR");
        exec("PURGE XR");
        return out;
    }
    // A component's own row, last modified at lastmod ("2026-01-05-10.15.00").
    void component(const std::string& coid, const std::string& lastmod) {
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".VELKA_MODEL ($COID, $COMPID, C_CREATE, C_LASTMOD) VALUES ('" + coid +
                       "', 'CP" + coid.substr(4) + "', S'2025-01-01-08.00.00', S'" + lastmod + "')"),
                  0);
    }
    // The components given, each with the date and time the model recorded for it, and the
    // environment of its row when it is not the model's.
    int confirm(const std::vector<std::array<std::string, 4>>& comps, int* ier, const std::string& table = "VELKA_MODEL") {
        std::string coids, compids, envs, tables, dates, times;
        for (const auto& [coid, date, time, env] : comps) {
            coids += padModelLinks(coid, 8);
            compids += padModelLinks("CP" + coid.substr(4), 8);
            envs += padModelLinks(env.empty() ? env_ : env, 8);
            tables += padModelLinks(table, 18);
            dates += padModelLinks(date, 6);
            times += padModelLinks(time, 8);
        }
        const int n = int(comps.size());
        const std::string type = padModelLinks("VLKASS", 8);
        *ier = -1;
        return vsln(&kModelModelLinks, type.data(), &n, coids.data(), compids.data(), envs.data(),
                    tables.data(), dates.data(), times.data(), ier, 8, 8, 8, 8, 18, 6, 8);
    }
};

TEST_P(InstanceRows, ComponentsAreConfirmedByTheirDatesAndTheRestOfTheTypeDropped) {
    component("COMP0001", "2026-01-05-10.15.00");
    component("COMP0002", "2026-02-09-09.00.00");
    // The third has no row; the fourth's environment belongs to no project.
    int ier = 0;
    ASSERT_EQ(confirm({{"COMP0001", "26.005", "10.15.00"},
                       {"COMP0009", "26.005", "10.15.00"},
                       {"COMP0002", "26.032", " 9.00.00"},
                       {"COMP0008", "26.005", "10.15.00", "NOPROJ"}},
                      &ier),
              0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(instances(), (std::vector<Instance>{{"I0000001", "UPD", "2026-01-05-10.15.00", false},
                                                  {"I0000002", "KO ", "2026-02-01-09.00.00", false},
                                                  {"I0000004", "", "", false},
                                                  {"I0000005", "", "", true}}));
    // Each confirmed component's link is written again through the link writer, which names the
    // component's table on the link's own row; a skipped component's link is not written, so no
    // row of the table is new.
    const auto count = [&](const std::string& where) {
        qdbtest::Da da(1);
        da.type(0, 496, 4);
        const int len = int(qdb::sqlda_size(1));
        EXPECT_EQ(dmlabw("DESCRIPTOR", "EXT_CNT", da.get(), &len, pair_, 10, 7, std::size_t(len)), 0);
        EXPECT_EQ(exec("DECLARE XC CURSOR FOR SELECT COUNT(*) FROM " + env_ + ".$EXT" + where), 0);
        EXPECT_EQ(exec("OPEN XC"), 0);
        EXPECT_EQ(exec("FETCH XC USING DESCRIPTOR :EXT_CNT"), 0);
        const int n = int(host::load_be32(da.data(0)));
        exec("CLOSE XC");
        exec("PURGE XC");
        return n;
    };
    EXPECT_EQ(count(""), 4);
    EXPECT_EQ(count(" WHERE $CONAME = '" + env_ + ".VELKA_MODEL' AND $COMPID IN ('I0000001', 'I0000002')"), 2);
    EXPECT_EQ(count(" WHERE $CONAME IS NOT NULL"), 2);
}

TEST_P(InstanceRows, TheComponentsOwnRowsGiveTheirDates) {
    component("COMP0001", "2026-01-05-10.15.00");
    component("COMP0002", "2026-02-09-09.00.00");
    int ier = 0;
    ASSERT_EQ(confirm({{"COMP0001", "26.005", "10.15.00"},
                       {"COMP0002", "26.039", " 9.00.00"},
                       {"COMP0003", "26.005", "10.15.00"}},
                      &ier),
              0);
    EXPECT_EQ(ier, 0);
    // The third has no row: skipped, so its instance row goes.
    EXPECT_EQ(instances(), (std::vector<Instance>{{"I0000001", "UPD", "2026-01-05-10.15.00", false},
                                                  {"I0000002", "KO ", "2026-02-08-09.00.00", false},
                                                  {"I0000004", "", "", false},
                                                  {"I0000005", "", "", true}}));
}

TEST_P(InstanceRows, NoComponentDropsEveryRowOfTheTypeButANegativeCountIsRefused) {
    const std::string type = padModelLinks("VLKASS", 8);
    const int negative = -1;
    int ier = 0;
    EXPECT_EQ(vsln(&kModelModelLinks, type.data(), &negative, "", "", "", "", "", "", &ier, 8, 8, 8,
                   8, 18, 6, 8),
              1);
    EXPECT_EQ(ier, 16552);
    EXPECT_EQ(instances().size(), 5u);

    ASSERT_EQ(confirm({}, &ier), 0);
    EXPECT_EQ(instances(), (std::vector<Instance>{{"I0000004", "", "", false}, {"I0000005", "", "", true}}));
}

TEST_P(InstanceRows, ADateThatCannotBeReadStopsBeforeAnyRowIsDropped) {
    component("COMP0001", "2026-01-05-10.15.00");
    component("COMP0002", "2026-01-05-10.15.00");
    // The second component's environment is no name.
    int ier = 0;
    EXPECT_EQ(confirm({{"COMP0001", "26.005", "10.15.00"}, {"COMP0002", "26.005", "10.15.00", "O'NEIL"}}, &ier), 1);
    EXPECT_EQ(ier, 16410);
    const auto rows = instances();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_FALSE(rows[0].marked);
    EXPECT_TRUE(rows[1].marked);
    EXPECT_TRUE(rows[2].marked);
}

TEST_P(InstanceRows, ARecordedTimeThatIsNoneStopsBeforeAnyRowIsDropped) {
    component("COMP0001", "2026-01-05-10.15.00");
    component("COMP0002", "2026-01-05-10.15.00");
    const std::array<std::string, 2> bad[] = {
        {"      ", "        "}, {"AB.CDE", "10.15.00"}, {"25.366", "10.15.00"},
        {"26.005", "24.00.00"}, {"26.005", "10.60.00"}, {"26.005", "xx.yy.zz"},
    };
    for (const auto& [date, time] : bad) {
        int ier = 0;
        EXPECT_EQ(confirm({{"COMP0001", "26.005", "10.15.00"}, {"COMP0002", date, time}}, &ier), 1) << date << time;
        EXPECT_EQ(ier, 16552) << date << time;
        // Nothing of the time that is none is stored, and the rows not confirmed stay; the
        // component's link was written again before its time was read, which leaves it unmarked.
        EXPECT_EQ(instances(), (std::vector<Instance>{{"I0000001", "UPD", "2026-01-05-10.15.00", false},
                                                      {"I0000002", "", "", false},
                                                      {"I0000003", "", "", true},
                                                      {"I0000004", "", "", false},
                                                      {"I0000005", "", "", true}}))
            << date << time;
    }
    // A leap day and an hour written with a blank are times.
    ASSERT_EQ(exec("UPDATE " + env_ + ".VELKA_MODEL SET C_LASTMOD = S'2024-12-31-09.00.00' WHERE $COID = 'COMP0002'"), 0);
    int ier = -1;
    EXPECT_EQ(confirm({{"COMP0001", "26.005", "10.15.00"}, {"COMP0002", "24.366", " 9.00.00"}}, &ier), 0);
    EXPECT_EQ(instances().at(1), (Instance{"I0000002", "UPD", "2024-12-31-09.00.00", false}));
}

TEST_P(InstanceRows, AFailingConfirmationIsToldAndTheRoutineGoesOn) {
    component("COMP0001", "2026-01-05-10.15.00");
    component("COMP0002", "2026-01-05-10.15.00");
    using Label = int(const char*, const void*, const int*, Dbca*, std::size_t);
    using Unlabel = int(const char*, Dbca*, std::size_t);
    static auto* bind = reinterpret_cast<Label*>(pdtest::real("dblabw"));
    static auto* unbind = reinterpret_cast<Unlabel*>(pdtest::real("dblabd"));
    // Each step of the first component's confirmation failing for real: the database refuses its
    // execution; its label finds no free slot; its statement is purged just before the routine
    // purges it. (Dropping a label that is gone already is no failure.)
    struct Case {
        const char* what;
        int told;
        bool confirmed;  // the first component's row
    };
    const Case cases[] = {{"execution refused", 410, false},
                          {"no free label", 855, false},
                          {"purged already", 944, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        earlier_write();
        if (HasFatalFailure()) return;
        const std::string what = c.what;
        std::vector<std::string> fillers;
        bool hit = false;
        if (what == "execution refused")
            qdb::drv::refuse_statements({.match = "SET C_MML_TS", .step = qdb::drv::Step::Run, .times = 1});
        pdtest::tap("dbexc").before = [&](std::string_view s) {
            static const char area[8] = {};
            const int len = 8;
            if (what == "no free label" && !hit && s.starts_with("PREPARE CGDVSLN2")) {
                hit = true;
                for (int k = 0; k < 1000; ++k) {
                    const std::string name = padModelLinks(":FILL" + std::to_string(k), 18);
                    Dbca ca{};
                    bind(name.data(), area, &len, &ca, 18);
                    if (ca.dbcod != 0) break;
                    fillers.push_back(name);
                }
            }
            if (!s.starts_with("PURGE CGDVSLN2")) return;
            // The slots come free again for the next component.
            for (const std::string& name : fillers) {
                Dbca ca{};
                unbind(name.data(), &ca, 18);
            }
            fillers.clear();
            if (hit) return;
            if (what == "purged already") {
                hit = true;
                EXPECT_EQ(front_exec("PURGE CGDVSLN2;"), 0);
            }
        };
        testing::internal::CaptureStdout();
        int ier = -1;
        EXPECT_EQ(confirm({{"COMP0001", "26.005", "10.15.00"}, {"COMP0002", "26.005", "10.15.00"}}, &ier), 0);
        const std::string out = testing::internal::GetCapturedStdout();
        pdtest::clear_taps();
        EXPECT_TRUE(fillers.empty());
        for (const std::string& name : fillers) {
            Dbca ca{};
            unbind(name.data(), &ca, 18);
        }
        if (what == "execution refused") hit = qdb::drv::refuse_none() == 1;
        EXPECT_TRUE(hit);
        EXPECT_EQ(ier, 0);
        // Told once, for the first component alone.
        EXPECT_EQ(out, " " + std::to_string(c.told) + "\n");
        // The first's link was written again before its confirmation, which leaves its row
        // unmarked and without a status unless the confirmation ran; the second is confirmed; the
        // row no component names goes.
        const Instance first = c.confirmed ? Instance{"I0000001", "UPD", "2026-01-05-10.15.00", false}
                                           : Instance{"I0000001", "", "", false};
        EXPECT_EQ(instances(), (std::vector<Instance>{first,
                                                      {"I0000002", "UPD", "2026-01-05-10.15.00", false},
                                                      {"I0000004", "", "", false},
                                                      {"I0000005", "", "", true}}));
    }
}

TEST_P(InstanceRows, AFailingMarkIsToldAndTheRoutineGoesOn) {
    // The database refuses the mark, and the front end says why.
    qdb::drv::refuse_statements({.match = "SET $USER1 = 'DELETE'", .step = qdb::drv::Step::Run, .times = 1});
    testing::internal::CaptureStdout();
    int ier = -1;
    EXPECT_EQ(confirm({}, &ier), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(qdb::drv::refuse_none(), 1);
    EXPECT_NE(out.find(" ERREUR AFTER INSERT DELETE =410\n"), out.npos) << out;
    // Nothing was marked, so nothing is dropped: the row another model left marked is its own.
    EXPECT_EQ(instances().size(), 5u);
}

INSTANTIATE_TEST_SUITE_P(Backends, ModelLinks, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);
INSTANTIATE_TEST_SUITE_P(Backends, InstanceRows, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
