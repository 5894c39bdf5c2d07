// The external objects of a stored detail or of the current model identified again: details in
// graph order, parents before children and each once, then the symbols, sections and tools that
// came from the database library. The identification makes no database call: the host's model
// store and its identification service are all it reaches.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <random>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/dmhost/detail_queries.h"
#include "host/dmhost/external_identification.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "pdmodsto/pdmodsto.h"

namespace {

namespace hm = host::model;

const host::Bound<decltype(dmcdda)> cdda{"PDMODSTO", "DMCDDA"};
const host::Bound<decltype(dmcmda)> cmda{"PDMODSTO", "DMCMDA"};

// Blank-padded to the lengths that model() and detail() pass: 8, 8, 8 and 18 characters.
const std::string kCoid = "OBJ00001", kCompid = "CMP00001", kEnv = "ENVA    ", kTable = "VELKA_DETAIL      ";
// The library name fills 44 characters, 8 of name and 36 blanks; the near misses in the origin
// test have the same length.
const std::string kDatabase = "DATABASE" + std::string(36, ' ');

class Identification : public ::testing::Test {
protected:
    void SetUp() override {
        // The random graph test calls SetUp again for each round on the same fixture, so names of
        // the round before must go.
        ws_.clear();
        host::journal::reset();
        host::dm::reset_identifications();
        host::dm::reset_details();
        hm::reset_library_origins();
        // Off unless a test turns it on, so a test that expects sections must enable the service
        // itself.
        hm::set_sections_service(false);
        hm::clear_all();
        guerjo();
    }
    void TearDown() override {
        hm::set_sections_service(false);
        hm::clear_all();
        host::journal::reset();
    }

    // Builds the model from statements where "detail NAME" opens a space detail, "master" goes
    // back to the master workspace and "ditto NAME" places NAME in the workspace open.
    void build(const std::vector<std::string>& lines) {
        std::string text = "model 100000 1\n";
        // Dittos are held back until the workspaces exist, since a ditto may name a detail opened
        // further down: in "detail A", "ditto B", "detail B" the element of B is not known at the
        // second line.
        std::vector<std::pair<std::string, std::string>> dittos;  // holder, detail
        std::string open = "MASTER";
        for (const auto& l : lines) {
            if (l.rfind("ditto ", 0) == 0) {
                dittos.push_back({open, l.substr(6)});
                continue;
            }
            if (l.rfind("detail ", 0) == 0) open = l.substr(7);
            if (l == "master") open = "MASTER";
            // A detail line gets the space detail form appended, so "detail A" becomes "detail A
            // form=4"; other statements pass through unchanged.
            text += l + (l.rfind("detail ", 0) == 0 ? " form=4\n" : "\n");
        }
        std::string why;
        auto m = hm::build(text, &why);
        ASSERT_TRUE(m) << why;
        hm::put(1, std::move(m));
        hm::Model* model = hm::slot(1);
        for (int e = 1; e <= model->elements(); ++e)
            if (hm::is_kind(*model, e, hm::kind::kWorkspace)) {
                int len = 0, ier = 0;
                char name[16];
                const int n = 1;
                giride(&n, &e, &len, name, &ier, sizeof name);
                const std::string s(name, static_cast<std::size_t>(len));
                // The master is filed under MASTER whatever name the host gives it, so that dittos
                // and expected results can refer to it.
                ws_[e == static_cast<int>(model->g(hm::ges::kMaster)) ? "MASTER" : s] = e;
            }
        for (const auto& [holder, detail] : dittos) {
            std::vector<hm::Word> words(13, hm::real_word(0));
            // The first word carries the placed detail's element number, not a real, so it is
            // cleared as an integer before its 32-bit part is set. ws_.at throws for a detail the
            // statements never opened.
            words[0] = 0;
            hm::set32(words[0], 0, ws_.at(detail));
            int elem = 0;
            ASSERT_EQ(hm::add_element_in(*model, hm::kind::kSpaceDitto, 1, words, ws_.at(holder), 0, &elem), 0);
        }
        // Goes back to the master even when the statements end inside a detail.
        model->set_g(hm::ges::kWorkspace, model->g(hm::ges::kMaster));
        // Type 5 makes a detail one whose graph is followed; a test that wants a detail identified
        // whole overrides the type afterwards.
        for (const auto& [name, e] : ws_) host::dm::set_detail(1, e, {name, 5});
    }
    // Adds an element with a library origin to model 1 and gives its number. EXPECT is used
    // because ASSERT cannot return from a function that gives a value; after a failed add the
    // number is not meaningful.
    int add(int type, int form, int origin_kind, const std::string& origin) {
        hm::Model* m = hm::slot(1);
        std::vector<hm::Word> words(3, 0);
        int elem = 0;
        EXPECT_EQ(hm::add_element(*m, type, form, words, &elem), 0);
        hm::set_library_origin(*m, elem, {origin_kind, "MEMBER", "", origin});
        return elem;
    }

    // Identifies the whole current model; the trailing numbers are the lengths of the four texts.
    // The routine's result comes back as is, so a caller can tell a warning (0 with a code in ier)
    // from a failure (1).
    int model(int* ier) {
        return cmda(kCoid.data(), kCompid.data(), kEnv.data(), kTable.data(), ier, 8, 8, 8, 18);
    }
    int detail(int d, int* ier) {
        return cdda(&d, kCoid.data(), kCompid.data(), kEnv.data(), kTable.data(), ier, 8, 8, 8, 18);
    }
    // "parent>child" for each identification, in call order; a whole detail as "=detail".
    std::vector<std::string> made() const {
        std::vector<std::string> out;
        std::map<int, std::string> name;
        for (const auto& [n, e] : ws_) name[e] = n;
        // Elements that are no workspace, such as symbols and tools, appear by number: "MASTER>7"
        // for element 7 placed under the master.
        const auto nm = [&](int e) { return name.count(e) ? name[e] : std::to_string(e); };
        for (const auto& i : host::dm::identifications()) {
            // Every call also checks that the object, environment and table reached the
            // identification service unchanged.
            EXPECT_EQ(i.coid, kCoid);
            EXPECT_EQ(i.environment, kEnv);
            EXPECT_EQ(i.table, kTable);
            out.push_back(i.parent == 0 ? "=" + nm(i.child) : nm(i.parent) + ">" + nm(i.child));
        }
        return out;
    }

    // Element number by workspace name, the master under MASTER; filled by build and read by made,
    // so build must run first.
    std::map<std::string, int> ws_;
};

// lines is what build takes, expected is what made gives, so the order of expected matters.
struct Graph {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> expected;
};

// Found by GoogleTest when it prints a parameter, which gives the graph's name in failure
// messages.
void PrintTo(const Graph& g, std::ostream* os) { *os << g.name; }

class ModelGraph : public Identification, public ::testing::WithParamInterface<Graph> {};

TEST_P(ModelGraph, IdentifiesEachDetailOnceParentsFirst) {
    build(GetParam().lines);
    // Counted after the model is built, so the comparison at the end covers just the tables the
    // identification allocates and must free.
    const auto tables = host::host_storage_counts().tables;
    int ier = -1;
    EXPECT_EQ(model(&ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(made(), GetParam().expected);
    EXPECT_EQ(host::host_storage_counts().tables, tables);
}

INSTANTIATE_TEST_SUITE_P(
    Graphs, ModelGraph,
    ::testing::Values(
        Graph{"NoDetails", {}, {}},
        // Roots hang from the model's workspace and come before their children.
        // Details no ditto places hang from the model's workspace.
        Graph{"UnplacedDetailsAreRoots",
              {"detail A", "detail B", "master"},
              {"MASTER>A", "MASTER>B"}},
        // Two roots, each with a child: both roots come before either child.
        Graph{"TwoRootsEachWithAChild",
              {"detail A", "ditto A1", "detail A1", "detail B", "ditto B1", "detail B1", "master"},
              {"MASTER>A", "MASTER>B", "A>A1", "B>B1"}},
        // Placed twice: the second relation only finds it identified.
        Graph{"PlacedTwice", {"detail D", "master", "ditto D", "ditto D"}, {"MASTER>D"}},
        Graph{"Chain", {"detail A", "ditto B", "detail B", "ditto C", "detail C", "master", "ditto A"},
              {"MASTER>A", "A>B", "B>C"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Identification, ADetailNotOfTheGraphTypeIsIdentifiedWhole) {
    build({"detail A", "ditto B", "detail B", "master"});
    // Any graph of A is now ignored: B, placed in A, gets no identification, and the host is not
    // asked for the detail's relations.
    host::dm::set_detail(1, ws_.at("A"), {"A", 3});
    host::journal::record(true);
    int ier = -1;
    EXPECT_EQ(detail(ws_.at("A"), &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(made(), std::vector<std::string>{"=A"});
    EXPECT_EQ(host::journal::count("DTLADET"), 0);
}

TEST_F(Identification, ADetailOfTheGraphTypeIdentifiesItsOwnGraphOnly) {
    build({"detail A", "ditto B", "detail B", "ditto C", "detail C", "detail X", "master", "ditto A"});
    int ier = -1;
    EXPECT_EQ(detail(ws_.at("A"), &ier), 0);
    EXPECT_EQ(ier, 0);
    // Neither the ditto of A in the master nor the unplaced X appears: the graph starts at A,
    // which is itself not identified.
    EXPECT_EQ(made(), (std::vector<std::string>{"A>B", "B>C"}));
    EXPECT_EQ(host::dm::identifications().front().start, ws_.at("A"));
}

TEST_F(Identification, OnlyElementsFromTheDatabaseLibraryAreExternal) {
    build({});
    hm::set_sections_service(true);
    const int sym = add(hm::kind::kSymbol, 1, 1, kDatabase);
    add(hm::kind::kSymbol, 1, 1, "DATABASEX" + std::string(35, ' '));   // more than the name
    // The Z is the 44th character, so a comparison that stops after the name or at the first blank
    // would wrongly accept this one.
    add(hm::kind::kSymbol, 1, 1, "DATABASE" + std::string(35, ' ') + "Z");
    add(hm::kind::kSymbol, 1, 2, kDatabase);                            // another origin kind
    const int sec = add(hm::kind::kSection, 1, 1, kDatabase);
    const int mill = add(hm::kind::kTool, 2, 1, kDatabase);
    add(hm::kind::kTool, 3, 1, kDatabase);                              // a tool kind not stored
    const int lathe = add(hm::kind::kTool, 4, 1, kDatabase);
    host::journal::record(true);
    int ier = -1;
    EXPECT_EQ(model(&ier), 0);
    EXPECT_EQ(ier, 0);
    // Grouped by kind, symbols before sections before tools; within the tools the order of adding
    // holds.
    std::vector<std::string> expected = {"MASTER>" + std::to_string(sym), "MASTER>" + std::to_string(sec),
                                         "MASTER>" + std::to_string(mill), "MASTER>" + std::to_string(lathe)};
    EXPECT_EQ(made(), expected);
    // Four symbols, one section and the three tools of kinds 1, 2, 4 or 8 (two of them) read.
    EXPECT_EQ(host::journal::count("GLRDAT"), 4 + 1 + 2);
}

TEST_F(Identification, SectionsAreSkippedWhereTheSiteHasNoSectionsService) {
    build({});
    add(hm::kind::kSection, 1, 1, kDatabase);
    host::journal::record(true);
    int ier = -1;
    EXPECT_EQ(model(&ier), 0);
    EXPECT_TRUE(made().empty());
    // The sections are not even listed, rather than listed and then dropped.
    EXPECT_EQ(host::journal::count("GISSEC"), 0);
}

// The identifications repeated passes over the relation table make, in table order: a relation
// is taken when its parent is identified and its child is not.
std::vector<std::pair<int, int>> passes(int start, const std::vector<std::array<int, 3>>& rel, int* count) {
    // The start counts as identified from the beginning, which lets the first pass take the
    // relations that hang from it.
    std::set<int> known{start};
    std::vector<bool> done(rel.size());
    std::vector<std::pair<int, int>> out;
    *count = 0;
    // The count includes the last pass, the one without progress. With the table A>B, M>A and
    // start M, the first pass takes M>A, the second A>B and the third nothing, so the count is 3;
    // with M>A first it is 2.
    for (bool progress = true; progress; ++*count) {
        progress = false;
        for (std::size_t r = 0; r < rel.size(); ++r) {
            if (done[r]) continue;
            // The child is tested before the parent: a second placement of the same detail, or a
            // cycle back to a known one, is ticked off without an output. It is not progress, so
            // it cannot keep the passes going.
            if (known.count(rel[r][1])) {
                done[r] = true;
            } else if (known.count(rel[r][0])) {
                out.push_back({rel[r][0], rel[r][1]});
                // Known at once, so relations further down the table can use this child as parent
                // within the same pass.
                known.insert(rel[r][1]);
                done[r] = true;
                progress = true;
            }
        }
    }
    return out;
}

TEST_F(Identification, RandomGraphsAreIdentifiedAsRepeatedPassesWould) {
    // A fixed seed gives the same sequence of numbers on every run, so a round named in a failure
    // can be repeated.
    std::mt19937 rng(17);
    int multi_pass = 0;
    for (int round = 0; round < 40; ++round) {
        // Rebuilds the host state and empties ws_ between rounds, as GoogleTest runs SetUp only
        // once for the test.
        SetUp();
        const int n = 2 + int(rng() % 12);
        std::vector<std::string> lines;
        for (int i = 0; i < n; ++i) {
            lines.push_back("detail D" + std::to_string(i));
            const int dittos = int(rng() % 3);
            // The target may be any of the n details, the holder included, so repeated placements,
            // self-placements and cycles occur besides trees.
            for (int k = 0; k < dittos; ++k) lines.push_back("ditto D" + std::to_string(rng() % n));
        }
        lines.push_back("master");
        build(lines);
        const int start = ws_.at("MASTER");
        // The relation table as the host hands it over, with the roots hung from the model.
        int list[3] = {}, rel[3] = {}, ier = 0;
        // In both results the first entry is the handle to free, the second locates the rows and
        // the third counts them. A relation row is three 32-bit integers, 12 bytes, with parent
        // and child first.
        ASSERT_EQ(dtlamdl(host::table_anchor(), host::table_anchor(), list, rel, &ier), 0);
        std::vector<std::array<int, 3>> table;
        std::set<int> children;
        for (int r = 0; r < rel[2]; ++r) {
            const auto* e = host::table_at<std::int32_t>(host::table_anchor(), rel[1], 12) + 3 * r;
            table.push_back({e[0], e[1], e[2]});
            children.insert(e[1]);
        }
        for (int i = 0; i < list[2]; ++i) {
            const int d = host::table_at<std::int32_t>(host::table_anchor(), list[1], 4)[i];
            // A detail that is nobody's child is a root. Its relation goes after the host's rows,
            // so a child's relation can stand before its parent's and need a further pass.
            if (d != start && !children.count(d)) table.push_back({start, d, 0});
        }
        // Freed before the model is identified, so these tables are not left behind in each round;
        // a zero handle was never allocated.
        for (int* h : {&list[0], &rel[0]})
            if (*h) detes(h, &ier);
        std::vector<std::pair<int, int>> got;
        ASSERT_EQ(model(&ier), 0);
        for (const auto& i : host::dm::identifications()) got.push_back({i.parent, i.child});
        int count = 0;
        EXPECT_EQ(got, passes(start, table, &count)) << "round " << round;
        // The last pass identifies nothing: more than two passes means some parent came late.
        multi_pass += count > 2;
    }
    // Guards the test itself: without enough rounds in which a parent comes late, the comparison
    // would say little about repeated passes.
    EXPECT_GT(multi_pass, 5);
}

TEST_F(Identification, ObjectsNotFoundGiveTheWarningAndTheRestIsStillIdentified) {
    build({"detail A", "ditto B", "detail B", "master", "ditto A"});
    const int sym = add(hm::kind::kSymbol, 1, 1, kDatabase);
    const int sym2 = add(hm::kind::kSymbol, 1, 1, kDatabase);
    // A is a parent and sym is followed by another symbol, so the test shows that the detail's
    // children and the later elements are still handled.
    host::dm::set_unknown_external(ws_.at("A"));
    host::dm::set_unknown_external(sym);
    std::vector<std::string> lines;
    host::dmtrace::set_level(2);
    auto old = host::dmtrace::set_sink([&](std::string_view l) { lines.emplace_back(l); });
    int ier = -1;
    EXPECT_EQ(model(&ier), 0);
    // The sink refers to the local lines, so the old one must be back before this test returns;
    // there is no ASSERT in between that could skip this.
    host::dmtrace::set_sink(old);
    host::dmtrace::set_level(0);
    EXPECT_EQ(ier, 16106);
    EXPECT_EQ(host::pending_error(), 16106);
    EXPECT_EQ(made(), (std::vector<std::string>{"MASTER>A", "A>B", "MASTER>" + std::to_string(sym),
                                                "MASTER>" + std::to_string(sym2)}));
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    EXPECT_NE(all.find("WARNING 16106 ext obj not found"), std::string::npos) << all;
    EXPECT_NE(all.find("WARNING Ext Obj Identification not found"), std::string::npos) << all;
}

TEST_F(Identification, DetailsNoPathReachesEndThePassesAsNotFound) {
    // C and D place each other and nothing places either: neither is a root.
    build({"detail C", "ditto D", "detail D", "ditto C", "master"});
    int ier = -1;
    EXPECT_EQ(model(&ier), 0);
    EXPECT_EQ(ier, 16106);
    EXPECT_TRUE(made().empty());
}

// injected is the code the host routine is made to give, expected the one the caller must see, and
// nth selects which call of the routine fails.
struct Fault {
    const char* routine;
    int injected, expected;
    int nth = 1;
};

void PrintTo(const Fault& f, std::ostream* os) { *os << f.routine << " " << f.injected; }

class HostFault : public Identification, public ::testing::WithParamInterface<Fault> {};

TEST_P(HostFault, FailsWithTheCodeAndFreesItsTables) {
    // The model holds something for each stage: a placed chain, an unplaced root, a symbol, a
    // section and a tool, so each routine in the list is reached.
    build({"detail A", "ditto B", "detail B", "detail C", "master", "ditto A"});
    hm::set_sections_service(true);
    add(hm::kind::kSymbol, 1, 1, kDatabase);
    add(hm::kind::kSection, 1, 1, kDatabase);
    add(hm::kind::kTool, 4, 1, kDatabase);
    const auto tables = host::host_storage_counts().tables;
    host::journal::fail(GetParam().routine, GetParam().injected, GetParam().nth);
    int ier = -1;
    EXPECT_EQ(model(&ier), 1);
    EXPECT_EQ(ier, GetParam().expected);
    // Tables obtained before the failing step must be freed on the way out too.
    EXPECT_EQ(host::host_storage_counts().tables, tables);
}

// The code is not always passed through: 36 from DTLAMDL becomes 16150 while 4711 stays, and ALTES
// keeps its code at the first call but gives 16150 at the third and sixth.
INSTANTIATE_TEST_SUITE_P(
    Routines, HostFault,
    ::testing::Values(Fault{"DTLAMDL", 36, 16150}, Fault{"DTLAMDL", 4711, 4711}, Fault{"ALTES", 4711, 4711}, Fault{"ALTES", 4711, 16150, 3}, Fault{"ALTES", 4711, 16150, 6},
                      Fault{"DMM140", 4711, 4711}, Fault{"GISSYM", 4711, 4711}, Fault{"GISSEC", 4711, 4711},
                      Fault{"GISTOO", 4711, 4711}, Fault{"GLRDAT", 4711, 4711}, Fault{"GIUCNV", 4711, 4711}),
    [](const auto& info) {
        // ALTES appears three times with the same code, so the call number is needed for unique
        // names, such as ALTES_4711_3.
        return std::string(info.param.routine) + "_" + std::to_string(info.param.injected) + "_" +
               std::to_string(info.param.nth);
    });

TEST_F(Identification, AReferenceRemarkIsNoError) {
    build({});
    add(hm::kind::kSymbol, 1, 1, kDatabase);
    // Code 27 from this routine is tolerated and the symbol still identified, whereas 4711 from
    // the same routine fails the call in the fault list above.
    host::journal::fail("GIUCNV", 27);
    int ier = -1;
    EXPECT_EQ(model(&ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(made().size(), 1u);
}

TEST_F(Identification, AFailingDetailTypeQueryFailsTheDetail) {
    build({"detail A", "master"});
    // The type decides between whole and graph identification, so without it nothing may be
    // identified.
    host::journal::fail("DMJTYP", 4711);
    int ier = -1;
    EXPECT_EQ(detail(ws_.at("A"), &ier), 1);
    EXPECT_EQ(ier, 4711);
    EXPECT_TRUE(made().empty());
}

}  // namespace
