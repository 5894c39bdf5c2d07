// UPDATE run from scripts: a detail brought up to date from its library with the detail its new
// version places, nothing changed when it is up to date, refusals, missing entries and failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "detlspc/detlspc.h"
#include "host/binder/binder.h"
#include "host/dialogue/detail_space.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/indexes.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/model/space_details.h"
#include "host/model/space_updates.h"
#include "host/dmhost/element_descriptors.h"
#include "host/dmhost/model_links.h"
#include "host/model/pile_reads.h"
#include "host/model/space_copies.h"

namespace {

namespace ds = host::detail_space;
namespace hm = host::model;
namespace fs = std::filesystem;

// BRACKET (2) of a point and a line, BOLT (5) of a point, and in the model space a ditto of
// BRACKET (8); both details came from the library DETLIB.
constexpr const char* kModel = R"(model 100000 1
detail BRACKET form=4
point 1 2 3
line 0 0 0 1 0 0
master
detail BOLT form=4
point 0 0 0
master
point 100 200 300
element 28:1 i:2,0 1 0 0 0 1 0 0 0 1 10 20 30
)";
// The library's versions: BRACKET now holds a point and a ditto of BOLT, BOLT another point.
constexpr const char* kBracketEntry = R"(model 100000 1
detail BOLT form=4
point 9 9 9
master
detail BRACKET form=4
point 5 5 5
element 28:1 i:2,0 1 0 0 0 1 0 0 0 1 7 7 7
master
)";
constexpr const char* kBoltEntry = R"(model 100000 1
detail BOLT form=4
point 8 8 8
master
)";
// MANAGE, then UPDATE (ANALYZE runs first and hands the pick on), then the detail chosen.
constexpr const char* kToUpdate = "item 1 7\nitem 2 2\nname BRACKET\n";

class UpdateRun : public ::testing::Test {
protected:
    void SetUp() override {
        hm::clear_all();
        host::journal::reset();
        hm::set_environment_code(0);
        // UPDATE is offered where the host's library reader can be bound.
        static int (*reader)() = [] { return 0; };
        host::binder::register_routine("HM223", "LB01RE", reinterpret_cast<void*>(reader));
        dir_ = fs::path(::testing::TempDir()) / ("detlspc_update_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The setting as it was before the test, kept once when a case starts over.
        if (!saved_) {
            const char* old = std::getenv("VELKA_LIBRARIES");
            had_ = old != nullptr;
            if (old) old_ = old;
            saved_ = true;
        }
        ::setenv("VELKA_LIBRARIES", ("DETLIB=" + dir_.string() + ":DATABASE=" + dir_.string()).c_str(), 1);
        write_entry("BRACKET", kBracketEntry);
        write_entry("BOLT", kBoltEntry);
        load(kModel, "DETLIB");
    }
    void TearDown() override {
        if (had_)
            ::setenv("VELKA_LIBRARIES", old_.c_str(), 1);
        else
            ::unsetenv("VELKA_LIBRARIES");
        fs::remove_all(dir_);
        host::binder::unregister_module("HM223");
        hm::set_environment_code(0);
        hm::clear_all();
        host::journal::reset();
    }
    void write_entry(const char* name, const char* text) {
        std::string why;
        auto m = hm::build(text, &why);
        ASSERT_TRUE(m) << why;
        ASSERT_EQ(hm::write_file(*m, hm::model_path(dir_.string(), name)), "");
    }
    // The model, its details' origin the library given, with an old date.
    void load(const char* text, const std::string& library, const std::string& date = "19990101120000  ") {
        std::string why;
        auto m = hm::build(text, &why);
        ASSERT_TRUE(m) << why;
        hm::put(1, std::move(m));
        for (const int d : {2, 5}) set_origin(d, library, date);
    }
    void set_origin(int detail, const std::string& library, const std::string& date) {
        std::array<hm::Word, 8> w{};
        std::string text = date;
        text.resize(16, ' ');
        text += library;
        text.resize(64, ' ');
        std::memcpy(w.data(), text.data(), 64);
        hm::set_element_block(model(), detail, kLibraryBlock, w);
    }
    hm::Model& model() { return *hm::slot(1); }
    int run(const std::string& script) {
        int ier = 0;
        ds::run(&fdet3d, script, "test", &ier);
        return ier;
    }
    bool printed(const std::string& line) {
        const auto& o = ds::output();
        return std::find(o.begin(), o.end(), line) != o.end();
    }
    // The points of a detail's workspace, and the details its dittos place.
    std::vector<std::array<double, 3>> points(int detail) {
        std::vector<std::array<double, 3>> out;
        for (const int e : hm::workspace_elements(model(), detail))
            if (hm::header(hm::record(model(), e)).type == hm::kind::kPoint) out.push_back(hm::element_polyline(model(), e)[0]);
        return out;
    }
    std::vector<int> placed(int detail) {
        std::vector<int> out;
        for (const int e : hm::workspace_elements(model(), detail)) {
            const hm::Word* r = hm::record(model(), e);
            if (hm::header(r).type == hm::kind::kSpaceDitto) out.push_back(hm::get32(hm::block(r)[0], 0));
        }
        return out;
    }
    std::string stored_date(int detail) {
        int at = 0, size = 0;
        if (!hm::element_block_at(model(), detail, kLibraryBlock, &at, &size)) return {};
        const auto w = hm::data_words(at, size);
        return std::string(reinterpret_cast<const char*>(w.data()), 16);
    }
    // BRACKET (2) described by a stored object of its own.
    static void describe_bracket() {
        host::dm::set_element_descriptors(2, {host::dm::ElementDescriptor{std::string(48, 'R'), std::string(27, ' '),
                                                                          std::string(27, ' '), 0, 0,
                                                                          std::string(256, ' ')}});
    }
    // The merge of the versions of BRACKET and BOLT from DETLIB: its answer, its code and the
    // detail named by the first error record.
    struct Merged {
        int answer = -1, code = 0;
        std::string first_error;
    };
    static Merged merge_bracket_and_bolt() {
        Merged out;
        const int work = 68, errors = 108;
        int s5 = 0, s4 = 0, ier = 0;
        if (inipil(&work, &s5, &ier) || inipil(&errors, &s4, &ier)) {
            ADD_FAILURE() << "stacks " << ier;
            return out;
        }
        for (const char* n : {"BRACKET", "BOLT"}) {
            std::string r(n);
            r.resize(16, ' ');
            r += "DETLIB";
            r.resize(68, ' ');
            EXPECT_EQ(empile(&s5, r.data(), &ier), 0);
        }
        const int one = 1, eight = 8, lib = 44;
        out.answer = detmrg(&lbfrea, &s4, &s5, &s5, &s5, "        ", std::string(44, ' ').data(), &one, &one, &out.code,
                            &eight, &lib, 8, 44);
        char rec[108];
        int status = 0;
        if (lecpil(&s4, &one, rec, &status, &ier) == 0 && status != 2) out.first_error.assign(rec + 12, 16);
        for (int* st : {&s4, &s5}) finpil(st, &ier);
        return out;
    }
    std::string entry_date(const char* name) {
        char date[16];
        int found = 0, ier = 0;
        const std::string lib = std::string("DETLIB").append(38, ' ');
        std::string n(name);
        n.resize(16, ' ');
        EXPECT_EQ(lbfrea(lib.data(), n.data(), date, &found, &ier, lib.size(), n.size(), sizeof date), 0);
        return std::string(date, sizeof date);
    }

    fs::path dir_;
    bool saved_ = false, had_ = false;
    std::string old_;
};

TEST_F(UpdateRun, BringsTheDetailAndTheDetailItPlacesUpToDate) {
    host::journal::record(true);
    ASSERT_EQ(run(std::string(kToUpdate) + "yes\nitem 1 1\n"), 0);
    EXPECT_EQ(points(2), (std::vector<std::array<double, 3>>{{5, 5, 5}}));
    EXPECT_EQ(placed(2), std::vector<int>{5});  // the version's BOLT is the model's
    EXPECT_EQ(points(5), (std::vector<std::array<double, 3>>{{8, 8, 8}}));
    EXPECT_EQ(stored_date(2), entry_date("BRACKET"));
    EXPECT_EQ(stored_date(5), entry_date("BOLT"));
    // The ditto of the model space still places BRACKET, where it did.
    const auto p = hm::ditto_matrix(hm::block(hm::record(model(), 8)));
    EXPECT_EQ(hm::get32(hm::block(hm::record(model(), 8))[0], 0), 2);
    EXPECT_EQ((std::array<double, 3>{p[9], p[10], p[11]}), (std::array<double, 3>{10, 20, 30}));
    EXPECT_EQ(host::journal::count("LBFAND"), 2);
    EXPECT_TRUE(printed("PROMPT 3: CHECKING IN PROGRESS;"));
    EXPECT_EQ(hm::check(model()), "");
}

TEST_F(UpdateRun, ADetailFetchedOnceIsNotFetchedAgain) {
    // Two dittos of BOLT in the new version, BOLT fetched once.
    write_entry("BRACKET", R"(model 100000 1
detail BOLT form=4
point 9 9 9
master
detail BRACKET form=4
element 28:1 i:2,0 1 0 0 0 1 0 0 0 1 7 7 7
element 28:1 i:2,0 1 0 0 0 1 0 0 0 1 1 1 1
master
)");
    host::journal::record(true);
    ASSERT_EQ(run(std::string(kToUpdate) + "yes\nitem 1 1\n"), 0);
    EXPECT_EQ(placed(2), (std::vector<int>{5, 5}));
    EXPECT_EQ(host::journal::count("LBFAND"), 2);
}

TEST_F(UpdateRun, NothingChangesForADetailThatIsUpToDate) {
    const std::string before_date = entry_date("BRACKET");
    for (const std::string& date : {before_date, std::string("99991231235959  ")}) {
        SCOPED_TRACE(date);
        load(kModel, "DETLIB", date);
        const std::string before = hm::print(model());
        ASSERT_EQ(run(std::string(kToUpdate) + "item 1 1\n"), 0);
        EXPECT_TRUE(printed("MESSAGE DETLSPC 30233 CLASS 0"));
        EXPECT_EQ(hm::print(model()), before);
    }
}

TEST_F(UpdateRun, RefusingAtEachPromptLeavesTheModelAsItWas) {
    const std::string before = hm::print(model());
    const char* scripts[] = {
        "item 1 7\nitem 2 2\nitem 1 1\n",           // a menu instead of a detail
        "item 1 7\nitem 2 2\nname BRACKET\nno\nitem 1 1\n",  // not confirmed
        "item 1 7\nitem 2 2\nname BRACKET\nitem 1 1\n",      // a menu at the confirmation
        "item 1 7\nitem 2 2\nname BRACKET\nno\nname BRACKET\nno\nitem 2 4\nitem 1 1\n",
    };
    for (const char* s : scripts) {
        SCOPED_TRACE(s);
        load(kModel, "DETLIB");
        ASSERT_EQ(run(s), 0);
        EXPECT_EQ(hm::print(model()), before);
    }
}

TEST_F(UpdateRun, MissingEntriesAndLibrariesAreReported) {
    struct Case {
        const char* name;
        const char* remove;   // the library entry taken away
        const char* library;  // the details' origin
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"no such library", nullptr, "NOLIB", {"MESSAGE DETLSPC 30231 CLASS 0"}},
        {"the detail missing", "BRACKET", "DETLIB", {"MESSAGE DETLSPC 30232 CLASS 0"}},
        {"a detail it places missing", "BOLT", "DETLIB",
         {"UPDATE ERROR 3: BOLT DETLIB", "PROMPT 3: ENTER : CONTINUE;"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (c.remove) fs::remove(hm::model_path(dir_.string(), c.remove));
        load(kModel, c.library);
        const std::string before = hm::print(model());
        ASSERT_EQ(run(std::string(kToUpdate) + "key 1\nitem 1 1\n"), 0);
        for (const auto& l : c.lines) EXPECT_TRUE(printed(l)) << l;
        EXPECT_EQ(hm::print(model()), before);
    }
}

TEST_F(UpdateRun, AVersionPlacingADetailTheModelLacksIsAnInternalProblem) {
    write_entry("BRACKET", R"(model 100000 1
detail NUT form=4
point 9 9 9
master
detail BRACKET form=4
element 28:1 i:2,0 1 0 0 0 1 0 0 0 1 7 7 7
master
)");
    write_entry("NUT", "model 100000 1\ndetail NUT form=4\npoint 1 1 1\nmaster\n");
    const std::string before = hm::print(model());
    host::journal::record(true);
    ASSERT_EQ(run(std::string(kToUpdate) + "item 1 1\n"), 0);
    EXPECT_EQ(host::journal::count("MSGVER"), 1);
    EXPECT_EQ(hm::print(model()), before);
}

TEST_F(UpdateRun, FaultsAtHostCallsAreReportedAndLoseNothing) {
    struct Case {
        const char* routine;
        int code;
        int nth;
        const char* line;
    };
    const Case cases[] = {
        {"LBFAND", 9708, 1, "HOST MESSAGE 9708"},
        {"DTUDAT", 9708, 1, "HOST MESSAGE 9708"},
        {"DTUMOD", 2, 1, "MESSAGE DETLSPC 30001 CLASS 0"},
        {"DTUMOD", 1, 1, "MESSAGE DETLSPC 30231 CLASS 0"},
        {"DTUINT", 1, 1, "MESSAGE DETLSPC 30001 CLASS 0"},
        {"DTULIB", 1, 2, "MESSAGE DETLSPC 30001 CLASS 0"},
        {"DTUPLA", 1, 1, "HOST MESSAGE 30231"},
        {"INIPIL", 7, 3, "MESSAGE DETLSPC 30001 CLASS 0"},
        {"EMPILE", 7, 1, "MESSAGE DETLSPC 30001 CLASS 0"},
        {"LECPIL", 7, 1, "MESSAGE DETLSPC 30001 CLASS 0"},
        {"DTURES", 1, 1, "MESSAGE DETLSPC 30001 CLASS 0"},
        {"DETMRG", 9708, 1, "HOST MESSAGE 9708"},
        {"DETMRG", 3, 1, "MESSAGE DETLSPC 30231 CLASS 0"},
        {"DTUFLG", 1, 1, "MESSAGE DETLSPC 30231 CLASS 0"},  // no error of its kind to show
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.routine) + " " + std::to_string(c.code));
        SetUp();
        const std::string before = hm::print(model());
        host::journal::fail(c.routine, c.code, c.nth);
        ASSERT_EQ(run(std::string(kToUpdate) + "yes\nitem 1 1\n"), 0);
        EXPECT_TRUE(printed(c.line));
        EXPECT_EQ(hm::print(model()), before);
    }
}

TEST_F(UpdateRun, AModelWithoutDetailsAcceptsOnlyMenuPicks) {
    std::string why;
    auto m = hm::build("model 100000 1\npoint 1 1 1\n", &why);
    ASSERT_TRUE(m) << why;
    hm::put(1, std::move(m));
    ASSERT_EQ(run("item 1 7\nitem 2 2\nname BRACKET\nyes\nitem 1 1\n"), 0);
    EXPECT_TRUE(printed("MESSAGE DETLSPC 30230 CLASS 0"));
}

TEST_F(UpdateRun, LibrariesAreAllocatedByTheirDdNameOnlyWhereTheEnvironmentSaysSo) {
    struct Case {
        const char* library;
        int environment;
        int allocations;
    };
    const Case cases[] = {{"DETLIB", 0, 0}, {"DETLIB", 3, 1}, {"DATABASE", 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.library) + " " + std::to_string(c.environment));
        SetUp();
        hm::set_environment_code(c.environment);
        load(kModel, c.library);
        host::journal::record(true);
        ASSERT_EQ(run(std::string(kToUpdate) + "yes\nitem 1 1\n"), 0);
        EXPECT_EQ(host::journal::count("DDLIB"), c.allocations);
        if (std::string_view(c.library) == "DATABASE")
            EXPECT_TRUE(printed("MESSAGE DETLSPC 30232 CLASS 0"));  // a detail never stored there
        else
            EXPECT_EQ(points(2), (std::vector<std::array<double, 3>>{{5, 5, 5}}));
    }
}

TEST_F(UpdateRun, TheWorkListHoldsWholeRecordsOfTheDetailsFetched) {
    // BRACKET's version places BOLT: the work list names both, each record a name, a library
    // and blanks to its 68 bytes.
    const int work = 68;
    int s5 = 0, nested = 0, ier = 0;
    ASSERT_EQ(inipil(&work, &s5, &ier), 0);
    const std::string name = std::string("BRACKET").append(9, ' '), lib = std::string("DETLIB").append(38, ' ');
    ASSERT_EQ(dtulib(&s5, &s5, name.data(), lib.data(), &nested, name.size(), lib.size()), 0);
    EXPECT_EQ(nested, 2);
    std::vector<std::string> records;
    for (int k = 1;; ++k) {
        char rec[68];
        int status = 0;
        ASSERT_EQ(lecpil(&s5, &k, rec, &status, &ier), 0);
        if (status == 2) break;
        records.emplace_back(rec, sizeof rec);
    }
    const auto record = [&](const char* n) { return (std::string(n) + "DETLIB").append(68 - 16 - 6, ' '); };
    EXPECT_EQ(records, (std::vector<std::string>{record("BRACKET         "), record("BOLT            ")}));
    finpil(&s5, &ier);
}

TEST_F(UpdateRun, AMergeThatFailsPartWayLeavesTheModelAsItWas) {
    // BOLT merges first; BRACKET's version then places NUT, which the model lacks.
    write_entry("BRACKET", R"(model 100000 1
detail NUT form=4
point 9 9 9
master
detail BRACKET form=4
element 28:1 i:2,0 1 0 0 0 1 0 0 0 1 7 7 7
master
)");
    describe_bracket();
    const std::string before = hm::print(model());
    const Merged r = merge_bracket_and_bolt();
    EXPECT_EQ(r.answer, 1);
    EXPECT_EQ(r.code, -1993);
    EXPECT_EQ(hm::print(model()), before);
    EXPECT_EQ(host::dm::element_descriptors(2).size(), 1u);
    EXPECT_EQ(stored_date(5), "19990101120000  ");
    EXPECT_EQ(r.first_error, "NUT             ");
}

// A version that cannot be read fails the merge before anything changed: the model keeps what
// the host holds beside its words too (the detail's descriptors, its origin).
TEST_F(UpdateRun, AVersionThatCannotBeReadChangesNothing) {
    // BOLT's version is read first, BRACKET's is gone.
    fs::remove(hm::model_path(dir_.string(), "BRACKET"));
    describe_bracket();
    const std::string before = hm::print(model());
    const Merged r = merge_bracket_and_bolt();
    EXPECT_EQ(r.answer, 1);
    EXPECT_NE(r.code, 0);
    EXPECT_EQ(hm::print(model()), before);
    EXPECT_EQ(stored_date(5), "19990101120000  ");
    EXPECT_EQ(host::dm::element_descriptors(2).size(), 1u);
}

// A host step that fails part way puts the model's words back: what the host keeps beside them
// for the elements still there (a detail's origin, its descriptors) stays, so that UPDATE still
// finds where the detail came from.
TEST_F(UpdateRun, AFailedStepOfTheHostKeepsTheDetailsOrigin) {
    describe_bracket();
    const std::string before = hm::print(model());
    // The copy of BRACKET is made, then its table cannot be handed over.
    host::journal::fail("ALTES", 77);
    const int detail = 2, mode = 0;
    int offset = 0, handle = 0, count = 0, workspace = 0, offset2 = 0, handle2 = 0, list = 0, ier = 0;
    const int* base = static_cast<const int*>(host::table_anchor());
    ASSERT_NE(d3tcr1(&detail, &mode, base, &offset, &handle, &count, &workspace, base,
                     &offset2, &handle2, &list, &ier),
              0);
    EXPECT_EQ(ier, 77);
    EXPECT_EQ(hm::print(model()), before);
    EXPECT_EQ(stored_date(2), "19990101120000  ");
    EXPECT_EQ(host::dm::element_descriptors(2).size(), 1u);
    host::journal::reset();
    ASSERT_EQ(run(std::string(kToUpdate) + "yes\nitem 1 1\n"), 0);
    EXPECT_EQ(stored_date(2), entry_date("BRACKET"));
}

// Undoing a step that changed nothing leaves the model alone, with all the host keeps beside its
// words (here where an element came from).
TEST_F(UpdateRun, UndoingNothingLeavesTheModelAlone) {
    hm::set_library_origin(model(), 3, {1, "BRACKET ", "POINT   ", std::string(44, ' ')});
    const std::uint64_t serial = model().serial;
    ASSERT_EQ(akkept(), 0);
    ASSERT_EQ(refus(), 0);
    EXPECT_EQ(model().serial, serial);
    const int n = 1, elem = 3;
    int kind = 0, ier = 0;
    char name1[8], name2[8], origin[44];
    ASSERT_EQ(glrdat(&n, &elem, &kind, name1, name2, origin, &ier, 8, 8, 44), 0) << ier;
    EXPECT_EQ(std::string(name1, 8), "BRACKET ");
    // A step that changed the words is still undone.
    ASSERT_EQ(akkept(), 0);
    const std::string before = hm::print(model());
    const int two = 2;
    int made = 0;
    ASSERT_EQ(hm::add_element_in(model(), hm::kind::kPoint, 1, std::vector<hm::Word>(3), 1, 0, &made), 0);
    ASSERT_EQ(refus(), 0);
    EXPECT_EQ(hm::print(model()), before);
    EXPECT_EQ(stored_date(two), "19990101120000  ");
}

}  // namespace
