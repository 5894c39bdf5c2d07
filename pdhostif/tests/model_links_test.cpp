// The link status of a model stored in the database, on SQLite and PostgreSQL: a model written
// twice keeps exactly the links of the second write, the export mode decides whether the start
// marks, a row that cannot be written stops the batch with the operator told, instance rows of
// one type are confirmed by their components' dates, and failing host services leave what was
// stored.
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "host/dmhost/dmhost.h"
#include "host/dmhost/model_links.h"
#include "host/dmdict/dmdict.h"
#include "pdhostif/pdhostif.h"
#include "pdhostif/tests/session_test_support.h"
#include "pdsqlcor/tests/layer_tap.h"
#include "qdbfront/sql/tests/session_fixture.h"

namespace {

using namespace pdhostif_test;
using qdb::Dbca;
namespace journal = host::journal;
namespace mml = host::mml;

const host::Bound<int(const char*, Dbca*, Dbca*, std::size_t)> layer_exec{"QDBFRONT", "DBEXEC"};
const host::Bound<int(const char*, void*, std::size_t)> dmexec{"PDSQLCOR", "DMEXEC"};
const host::Bound<int(const char*, const char*, void*, const int*, void*, std::size_t, std::size_t, std::size_t)>
    dmlabw{"PDSQLCOR", "DMLABW"};
const host::Bound<decltype(gdvstrt)> vstrt{"PDHOSTIF", "GDVSTRT"};
const host::Bound<decltype(gdvmod)> vmod{"PDHOSTIF", "GDVMOD"};
const host::Bound<decltype(gdvsln3)> vsln3{"PDHOSTIF", "GDVSLN3"};
const host::Bound<decltype(gdvend)> vend{"PDHOSTIF", "GDVEND"};
const host::Bound<decltype(gdvsln)> vsln{"PDHOSTIF", "GDVSLN"};
const host::Bound<decltype(gdmwri)> mwri{"PDHOSTIF", "GDMWRI"};

constexpr int kModel = 7;
const std::string kTable = "VELKA_MODEL", kCoid = "PARTC001", kCompid = "MODELC01";

std::string pad(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

mml::Item entity(const std::string& id, const std::string& nickname, int date = 20260105, int time = 101500) {
    return {pad(id + "ENT1", 8) + pad(id + "ENT2", 8) + pad("KEY" + id, 8), nickname, date, time, ""};
}
mml::Item link(const std::string& id, const std::string& type, int date = 20260105, int time = 101500) {
    return {pad(id + "LNK1", 8) + pad(id + "LNK2", 8) + pad("KEY" + id, 8), "", date, time, type};
}

// One stored row of MML_LINK or MML_ENTITY.
struct Row {
    std::string id, key, text, ts;
    bool marked;
    bool operator==(const Row&) const = default;
    friend void PrintTo(const Row& r, std::ostream* os) {
        *os << "{" << r.id << "|" << r.key << "|" << r.text << "|" << r.ts << "|" << r.marked << "}";
    }
};

class ModelLinks : public qdbtest::ConnectedSession {
protected:
    ModelLinks()
        : ConnectedSession([](const char* s, Dbca* a, Dbca* d, std::size_t n) { return layer_exec(s, a, d, n); },
                           [](const char* env, Dbca* ca, std::size_t n) {
                               *ca = Dbca{};
                               const int roll = 1;
                               int ier = 0;
                               pdhostif_test::gdidba(env, &roll, &ier, n);
                               ca->dbcod = ier;
                               return 0;
                           },
                           [](Dbca* a) {
                               char db[8];
                               int ier = 0;
                               pdhostif_test::gdedba(db, &ier, 8);
                               a->dbcod = ier;
                               return 0;
                           }) {}

    void SetUp() override {
        pdtest::clear_taps();
        journal::reset();
        guerjo();
        host::dm::reset();
        host::dmdict::reset();
        mml::reset();
        open_session("ML", "ml", "", "[VLKQLMA]\nVLKQLMA.MML_TYPE_EXPORT STRING ALL\n");
        if (IsSkipped() || HasFatalFailure()) return;
        std::memcpy(pair_, "DBCA", 4);
        std::memcpy(pair_ + 720, "DBCA", 4);
        mml::set_destination(kModel, env_, kTable, kCoid, kCompid);
    }
    void TearDown() override {
        pdtest::clear_taps();
        close_session();
        mml::reset();
        host::dmdict::reset();
        host::dm::reset();
        journal::reset();
        guerjo();
    }

    int exec(const std::string& s) { return dmexec(s.data(), pair_, s.size()); }

    // The rows of the model in a link table, by their first identifier.
    std::vector<Row> rows(const std::string& table, const std::string& text_column) {
        std::vector<Row> out;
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
    std::vector<Row> links() { return rows("MML_LINK", "TYPE"); }
    std::vector<Row> entities() { return rows("MML_ENTITY", "ENTITY_NICKNAME"); }

    // One batch of entities and links through the confirmation entry.
    int confirm(const std::vector<mml::Item>& ents, const std::vector<mml::Item>& lnks, int* ier) {
        std::string keys, nicks, types;
        std::vector<int> dates, times;
        for (const auto* g : {&ents, &lnks})
            for (const mml::Item& i : *g) {
                keys += pad(i.key, 24);
                nicks += pad(i.nickname, 80);
                types += pad(i.type, 8);
                dates.push_back(i.date);
                times.push_back(i.time);
            }
        dates.push_back(0);
        times.push_back(0);
        const int c1 = int(ents.size()), c2 = int(lnks.size());
        *ier = -1;
        return vsln3(&kModel, &c1, &c2, keys.data(), nicks.data(), dates.data(), times.data(), types.data(), ier, 24,
                     80, 8);
    }
    // A whole write: start, one batch, end.
    void write(const std::vector<mml::Item>& ents, const std::vector<mml::Item>& lnks) {
        int ier = -1;
        ASSERT_EQ(vstrt(&kModel, &ier), 0);
        ASSERT_EQ(confirm(ents, lnks, &ier), 0);
        ASSERT_EQ(ier, 0);
        ASSERT_EQ(vend(&kModel, &ier), 0);
    }

    char pair_[1440] = {};
};

TEST_P(ModelLinks, ASecondWriteLeavesExactlyItsOwnLinks) {
    write({entity("E1", "FIRST"), entity("E2", "SECOND")},
          {link("L1", "PIPE"), link("L2", "PIPE"), link("L3", "VALVE")});
    ASSERT_EQ(links().size(), 3u);
    EXPECT_EQ(links()[0], (Row{"L1LNK1  ", "KEYL1   ", "PIPE", "2026-01-05-10.15.00", false}));
    ASSERT_EQ(entities().size(), 2u);

    // Kept with a new time (and E1 with a blank nickname, which leaves its nickname), dropped, added.
    write({entity("E1", "", 20260210, 80000), entity("E3", "O'HARA 50% &$VIEWS_X $PROJECT")},
          {link("L1", "PIPE", 20260210, 80000), link("L3", "VALVE"), link("L4", "PI'PE")});
    EXPECT_EQ(links(), (std::vector<Row>{{"L1LNK1  ", "KEYL1   ", "PIPE", "2026-02-10-08.00.00", false},
                                         {"L3LNK1  ", "KEYL3   ", "VALVE", "2026-01-05-10.15.00", false},
                                         {"L4LNK1  ", "KEYL4   ", "PI'PE", "2026-01-05-10.15.00", false}}));
    EXPECT_EQ(entities(), (std::vector<Row>{{"E1ENT1  ", "KEYE1   ", "FIRST", "2026-02-10-08.00.00", false},
                                            {"E3ENT1  ", "KEYE3   ", "O'HARA 50% &$VIEWS_X $PROJECT",
                                             "2026-01-05-10.15.00", false}}));
}

TEST_P(ModelLinks, TheExportModeDecidesWhetherTheStartMarks) {
    struct Case {
        const char* declaration;  // nullptr: none
        int mode;
    };
    const Case cases[] = {{"ALL", 3}, {"ALLX", 2}, {"NOEXPORT", 0}, {"MDLTOMDL", 1}, {"\"MDLTOMDL X\"", 2}, {nullptr, 1}};
    write({entity("E1", "N")}, {link("L1", "PIPE")});
    for (const Case& c : cases) {
        declare(c.declaration ? std::string("[VLKQLMA]\nVLKQLMA.MML_TYPE_EXPORT STRING ") + c.declaration + "\n" : "");
        int mode = -1;
        char text[100];
        EXPECT_EQ(vmod(&kModel, text, &mode, sizeof text), 0);
        EXPECT_EQ(mode, c.mode) << (c.declaration ? c.declaration : "none");
        int ier = -1;
        ASSERT_EQ(vstrt(&kModel, &ier), 0);
        const bool marks = c.mode >= 2;
        EXPECT_EQ(links().at(0).marked, marks) << mode;
        EXPECT_EQ(entities().at(0).marked, marks) << mode;
        // The end deletes what is marked, whatever the mode: with export off that is nothing.
        ASSERT_EQ(confirm({}, {}, &ier), 0);
        ASSERT_EQ(vend(&kModel, &ier), 0);
        EXPECT_EQ(links().empty(), marks) << mode;
        if (marks) write({entity("E1", "N")}, {link("L1", "PIPE")});
    }
}

TEST_P(ModelLinks, ItemsGoToTheLinkTableOnlyWithLinksCountedAndATypeGiven) {
    int ier = -1;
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

TEST_P(ModelLinks, ARowThatCannotBeWrittenStopsTheBatchAndTheEndDropsTheRest) {
    write({}, {link("L1", "PIPE"), link("L2", "PIPE"), link("L3", "PIPE")});
    int ier = -1;
    ASSERT_EQ(vstrt(&kModel, &ier), 0);
    // The second item's update fails.
    pdtest::tap("dbexc").outcome = [](std::string_view s, Dbca* summary, Dbca* detail) {
        if (s.find("EXECUTE IMMEDIATE UPDATE") != s.npos && s.find("ENTITY_ID_1   = X'4C324C4E4B312020'") != s.npos)
            summary->dbcod = 15, detail->dbcod = 5003;
    };
    testing::internal::CaptureStdout();
    EXPECT_EQ(confirm({}, {link("L1", "PIPE", 20260301), link("L2", "PIPE"), link("L3", "PIPE")}, &ier), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    pdtest::clear_taps();
    EXPECT_EQ(ier, 16188);
    EXPECT_NE(out.find(" *             ENVIRONMENT " + pad(env_, 8) + "               *\n"), out.npos) << out;
    EXPECT_NE(out.find(" * ERROR WRITING MML INFORMATION IN THE DATABASE  *\n"), out.npos);
    ASSERT_EQ(vend(&kModel, &ier), 0);
    const auto left = links();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].id, "L1LNK1  ");
    EXPECT_EQ(left[0].ts, "2026-03-01-10.15.00");
}

TEST_P(ModelLinks, AnItemWithoutAValidTimeIsNotWrittenButItsMarkIsCleared) {
    write({}, {link("L1", "PIPE")});
    int ier = -1;
    ASSERT_EQ(vstrt(&kModel, &ier), 0);
    ASSERT_EQ(confirm({}, {link("L1", "PIPE", 20260231), link("L2", "PIPE", 20260101, 246000)}, &ier), 0);
    EXPECT_EQ(ier, 0);
    ASSERT_EQ(vend(&kModel, &ier), 0);
    EXPECT_EQ(links(), (std::vector<Row>{{"L1LNK1  ", "KEYL1   ", "PIPE", "2026-01-05-10.15.00", false}}));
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
        {"environment that is no name", [this] { mml::set_destination(kModel, "A'B", kTable, kCoid, kCompid); }, -1},
    };
    const int zero = 0;
    for (const Case& c : cases) {
        for (int routine = 0; routine < 4; ++routine) {
            c.arrange();
            pdtest::tap("dbexc").texts.clear();
            int ier = 0;
            int r = 0;
            std::string type = pad("VLKASS", 8);
            switch (routine) {
            case 0: r = vstrt(&kModel, &ier); break;
            case 1: r = confirm({}, {link("L2", "PIPE")}, &ier); break;
            case 2: r = vend(&kModel, &ier); break;
            case 3:
                r = vsln(&kModel, type.data(), &zero, "", "", "", "", "", "", &ier, 8, 8, 8, 8, 18, 6, 8);
                break;
            }
            EXPECT_EQ(r, 1) << c.what << " " << routine;
            if (c.ier > 0) EXPECT_EQ(ier, c.ier) << c.what << " " << routine;
            else EXPECT_NE(ier, 0) << c.what << " " << routine;
            EXPECT_TRUE(pdtest::tap("dbexc").texts.empty()) << c.what << " " << routine;
            journal::reset();
            mml::set_destination(kModel, env_, kTable, kCoid, kCompid);
        }
    }
    EXPECT_EQ(links().size(), 1u);
}

TEST_P(ModelLinks, TheHostWriterConfirmsTheLinksOfAModelWrittenToTheDatabase) {
    write({entity("E1", "A")}, {link("L1", "PIPE"), link("L2", "PIPE")});
    mml::set_links(kModel, {entity("E2", "B")}, {link("L2", "PIPE")});
    const int value = 5;
    int ier = -1;
    ASSERT_EQ(mwri(&kModel, &value, &ier), 0);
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
        mml::set_destination(kModel, env_, kTable, kCoid, kCompid);
        journal::fail(c.routine, 77, 1, c.key);
        const int value = 0;
        int ier = -1;
        EXPECT_EQ(mwri(&kModel, &value, &ier), 1) << c.routine << c.key;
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

INSTANTIATE_TEST_SUITE_P(Backends, ModelLinks, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
