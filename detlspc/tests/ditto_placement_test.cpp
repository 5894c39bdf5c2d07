// The detail space run from scripts: its menus and DITTO's placements, scales, answers and
// failures, checked on the model's dittos.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "detlspc/detlspc.h"
#include "host/binder/binder.h"
#include "host/dialogue/detail_space.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/indexes.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/model/space_details.h"
#include "host/model/space_updates.h"

namespace {

namespace ds = host::detail_space;
namespace hm = host::model;

// A space detail BRACKET (element 2) and, in the model space, a point (5) and two lines (6, 7)
// that meet at (10, 20, 0).
constexpr const char* kBracketModel = R"(model 100000 1
detail BRACKET form=4
point 1 2 3
line 0 0 0 1 0 0
master
point 100 200 300
line 0 20 0 50 20 0
line 10 0 0 10 50 0
)";

struct Placed {
    int detail = 0, layer = 0;
    std::array<double, 12> matrix{};
};

class DittoPlacementRun : public ::testing::Test {
protected:
    void SetUp() override {
        hm::clear_all();
        host::journal::reset();
        load(kBracketModel);
    }
    void TearDown() override {
        hm::clear_all();
        host::journal::reset();
        host::binder::unregister_module("HM223");
    }
    void load(const char* text) {
        std::string why;
        auto m = hm::build(text, &why);
        ASSERT_TRUE(m) << why;
        hm::put(1, std::move(m));
    }
    hm::Model& model() { return *hm::slot(1); }
    int run(const std::string& script) {
        int ier = 0;
        ds::run(&fdet3d, script, "test", &ier);
        return ier;
    }
    std::vector<Placed> dittos() {
        std::vector<Placed> out;
        for (int e = hm::next_element(model(), 0, hm::kind::kSpaceDitto); e;
             e = hm::next_element(model(), e, hm::kind::kSpaceDitto)) {
            const hm::Word* r = hm::record(model(), e);
            Placed p;
            p.detail = hm::get32(hm::block(r)[0], 0);
            p.layer = hm::header(r).layer;
            p.matrix = hm::ditto_matrix(hm::block(r));
            out.push_back(p);
        }
        return out;
    }
    bool printed(const std::string& line) {
        const auto& o = ds::output();
        return std::find(o.begin(), o.end(), line) != o.end();
    }
};

// A ditto of scale s at origin o: s times the identity, then o.
std::array<double, 12> scaled_at(double s, double x, double y, double z) {
    return {s, 0, 0, 0, s, 0, 0, 0, s, x, y, z};
}

TEST_F(DittoPlacementRun, PlacesDittosAtTheOriginsAndScalesOfTheAnswers) {
    struct Case {
        const char* name;
        const char* script;
        std::vector<std::array<double, 12>> placed;
    };
    const Case cases[] = {
        {"picked point", "name BRACKET\nelement 5\nyes\n", {scaled_at(1, 100, 200, 300)}},
        {"keyed point", "name BRACKET\nkey 1.5 -2 7\nyes\n", {scaled_at(1, 1.5, -2, 7)}},
        {"two keyed numbers lie at z 0", "name BRACKET\nkey 4 5\nyes\n", {scaled_at(1, 4, 5, 0)}},
        {"entry number chooses", "key 1\nelement 5\nyes\n", {scaled_at(1, 100, 200, 300)}},
        {"scale keyed first", "name bracket\nkey 2.5\nelement 5\nyes\n", {scaled_at(2.5, 100, 200, 300)}},
        {"pending ditto rescaled", "name BRACKET\nelement 5\nkey 4\nyes\n", {scaled_at(4, 100, 200, 300)}},
        {"rescaled twice by the ratio", "name BRACKET\nelement 5\nkey 4\nkey 0.5\nyes\n",
         {scaled_at(0.5, 100, 200, 300)}},
        {"meeting point of two lines", "name BRACKET\nelement 6\nelement 7\nyes\n", {scaled_at(1, 10, 20, 0)}},
        {"next pick makes the pending final", "name BRACKET\nelement 5\nkey 3 3 3\nyes\n",
         {scaled_at(1, 100, 200, 300), scaled_at(1, 3, 3, 3)}},
        {"NO removes only the pending ditto", "name BRACKET\nelement 5\nkey 3 3 3\nno\nyes\n",
         {scaled_at(1, 100, 200, 300)}},
        {"YES keeps it and a menu pick ends", "name BRACKET\nelement 5\nyes\nitem 1 3\n",
         {scaled_at(1, 100, 200, 300)}},
        {"end of DITTO keeps the pending ditto", "name BRACKET\nelement 5\nitem 1 3\n",
         {scaled_at(1, 100, 200, 300)}},
        {"an answer left open is refused", "name BRACKET\nelement 5\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(kBracketModel);
        // The standard form, which DITTO otherwise keeps from its last run.
        ASSERT_EQ(run(std::string("item 4 1\n") + c.script), 0);
        const auto got = dittos();
        ASSERT_EQ(got.size(), c.placed.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].detail, 2);
            EXPECT_EQ(got[i].layer, 255);  // standard
            for (int k = 0; k < 12; ++k) EXPECT_NEAR(got[i].matrix[k], c.placed[i][k], 1e-12) << k;
        }
    }
}

// A detail is never placed inside itself, directly or through the dittos it holds: expanding it
// would never end. INNER (element 2) holds a point, OUTER (element 4) a ditto of INNER.
TEST_F(DittoPlacementRun, ADetailIsNotPlacedInsideItself) {
    struct Case {
        const char *workspace, *detail;
        bool placed;
    };
    const Case cases[] = {{"INNER", "INNER", false}, {"INNER", "OUTER", false}, {"OUTER", "OUTER", false},
                          {"OUTER", "INNER", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.detail) + " in " + c.workspace);
        load("model 100000 1\ndetail INNER form=4\npoint 1 2 3\nmaster\ndetail OUTER form=4\n"
             "element 28:1 i:2,0 1 0 0 0 1 0 0 0 1 5 5 5\nmaster\n");
        ASSERT_EQ(run("item 1 8\nname " + std::string(c.workspace) + "\nitem 1 1\nname " + c.detail +
                      "\nkey 7 7 7\nyes\nitem 1 8\n"),
                  0);
        EXPECT_EQ(dittos().size(), c.placed ? 2u : 1u);
        EXPECT_EQ(printed("HOST MESSAGE 9715"), !c.placed);
    }
}

TEST_F(DittoPlacementRun, RefusingAtEachPromptLeavesTheModelAsItWas) {
    const std::string before = hm::print(model());
    const char* scripts[] = {
        "name BRACKET\nelement 5\nno\n",                   // at the placement
        "name BRACKET\nelement 5\nkey 2\nno\n",            // after the rescaling
        "name BRACKET\nelement 6\nno\nelement 5\nno\n",    // at the second line, then the placement
        "name BRACKET\nelement 6\nelement 7\nno\n",        // after the intersection
        "no\nname BRACKET\nno\nelement 5\nno\nyes\n",      // NO where it is not accepted
    };
    for (const char* s : scripts) {
        SCOPED_TRACE(s);
        load(kBracketModel);
        ASSERT_EQ(run(s), 0);
        EXPECT_EQ(hm::print(model()), before);
    }
}

TEST_F(DittoPlacementRun, KeyedScalesOutsideTheLimitsAreRefused) {
    // Tolerances 2 and 3 of the model: 0.1 and 1e5, so scales run from 1e-6 to 1e6.
    ASSERT_EQ(run("name BRACKET\nkey 2000000\nkey 0\nelement 5\nyes\n"), 0);
    EXPECT_TRUE(printed("MESSAGE DETLSPC 30052 CLASS 0"));
    ASSERT_EQ(dittos().size(), 1u);
    EXPECT_EQ(dittos()[0].matrix[0], 1.0);
}

TEST_F(DittoPlacementRun, CompactFormPutsTheDittoOnTheCurrentLayerAndIsRemembered) {
    model().set_g(hm::ges::kLayer, 7);
    ASSERT_EQ(run("item 4 2\nname BRACKET\nelement 5\nyes\nitem 1 3\nitem 1 1\nname BRACKET\nkey 1 1 1\nyes\n"), 0);
    const auto got = dittos();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].layer, 7);
    EXPECT_EQ(got[1].layer, 7);
}

TEST_F(DittoPlacementRun, WrongPicksGiveTheirMessagesAndPlaceNothing) {
    // The detail workspace is no point or line; a plane is not decoded here.
    ASSERT_EQ(run("name BRACKET\nelement 2\nkey 1 2 3 4 5\nelement 6\nelement 5\nelement 6\nelement 6\nyes\n"), 0);
    EXPECT_TRUE(printed("HOST MESSAGE 27"));
    EXPECT_TRUE(dittos().empty());
}

TEST_F(DittoPlacementRun, ParallelLinesDoNotMeet) {
    load("model 100000 1\ndetail D form=4\npoint 0 0 0\nmaster\nline 0 0 0 1 0 0\nline 0 1 0 1 1 0\n");
    ASSERT_EQ(run("name D\nelement 4\nelement 5\n"), 0);
    EXPECT_TRUE(printed("HOST MESSAGE 6"));
    EXPECT_TRUE(dittos().empty());
}

TEST_F(DittoPlacementRun, AModelWithoutDetailsWaitsForAMenuPick) {
    load("model 100000 1\npoint 1 1 1\n");
    ASSERT_EQ(run("element 2\nitem 1 3\n"), 0);
    EXPECT_TRUE(printed("MESSAGE DETLSPC 30054 CLASS 0"));
    EXPECT_TRUE(printed("REFUSED: interaction of class 1 (line 1)"));
    EXPECT_TRUE(printed("MENU 6: TRANSLAT ROTATE SCALE SYMMETRY"));
}

TEST_F(DittoPlacementRun, AFailedPlacementIsUndoneAndReported) {
    host::journal::fail("D3TCD1", 9708);
    const std::string before = hm::print(model());
    ASSERT_EQ(run("name BRACKET\nelement 5\nkey 1 1 1\nyes\n"), 0);
    EXPECT_TRUE(printed("HOST MESSAGE 9708"));
    ASSERT_EQ(dittos().size(), 1u);  // the second placement went through
    EXPECT_EQ(dittos()[0].matrix[9], 1.0);
    EXPECT_NE(hm::print(model()), before);
}

TEST_F(DittoPlacementRun, AFailedRescalingUndoesThePendingDitto) {
    host::journal::fail("D3TSDR", 9708);
    ASSERT_EQ(run("name BRACKET\nelement 5\nkey 2\nyes\n"), 0);
    EXPECT_TRUE(printed("HOST MESSAGE 142"));
    EXPECT_TRUE(dittos().empty());
}

TEST_F(DittoPlacementRun, MenusLoseUpdateWithoutTheLibraryReader) {
    ASSERT_EQ(run(""), 0);
    const ds::Menu* manage = ds::menu(2);
    ASSERT_NE(manage, nullptr);
    EXPECT_EQ(manage->words, (std::vector<std::string>{"ANALYZE", "REPLACE", "VERIFY", "LAYER", "RENAME", "DROP"}));
    EXPECT_EQ(manage->items, (std::vector<int>{1, 3, 4, 5, 6, 7}));
    EXPECT_EQ(ds::menu(12)->items, (std::vector<int>{1, 4, 6, 7}));
    EXPECT_EQ(ds::menu(8)->items, (std::vector<int>{5, 6, 7, 8}));
    EXPECT_EQ(ds::menu(17)->items, (std::vector<int>{2, 3}));
    EXPECT_EQ(ds::menu(15)->words, (std::vector<std::string>{"UNSPEC", "FLIP XY", "FLIP YZ", "FLIP XZ"}));
    EXPECT_EQ(ds::menu(9), nullptr);
    EXPECT_EQ(ds::menu(16), nullptr);
    EXPECT_EQ(ds::shown(), (std::vector<int>{1, 4}));  // DITTO runs first

    static int (*reader)() = [] { return 0; };
    host::binder::register_routine("HM223", "LB01RE", reinterpret_cast<void*>(reader));
    ASSERT_EQ(run(""), 0);
    EXPECT_EQ(ds::menu(2)->items, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(ds::menu(12)->words, (std::vector<std::string>{"ANALYZE", "UPDATE", "VERIFY", "RENAME", "DROP"}));
    EXPECT_EQ(ds::shown(), (std::vector<int>{1, 3, 4}));
}

TEST_F(DittoPlacementRun, StartingInsideADetailShowsTheReducedMenu) {
    hm::Model& m = model();
    std::array<hm::Word, 3> lib{};
    hm::set_text(std::span(lib).first(2), "BRACKET");
    hm::set_element_block(m, 2, kLibraryBlock, lib);
    m.set_g(hm::ges::kWorkspace, 2);
    ASSERT_EQ(run(""), 0);
    EXPECT_EQ(ds::shown().front(), 8);
    EXPECT_TRUE(ds::travai_flag(ds::tw::kInsideDetail));
    EXPECT_EQ(ds::travai_int(ds::tw::kMainItem), 5);
}

TEST_F(DittoPlacementRun, MenuPicksGoToTheirCommands) {
    // MODIFY keeps a pick of its own menus and of others but the main menu; MANAGE ends on a main
    // menu pick and hands it on.
    ASSERT_EQ(run("item 1 3\nitem 6 4\nitem 5 2\nitem 1 7\nitem 2 4\nitem 1 1\n"), 0);
    EXPECT_EQ(ds::travai_int(ds::tw::kMainItem), 1);
    const auto& o = ds::output();
    const auto at = [&](const std::string& l) { return std::find(o.begin(), o.end(), l) - o.begin(); };
    // SYMMETRY picked within TRANSLAT: the plane menu goes before the REPLACE/DUPLICAT menu.
    const auto erased = std::size_t(at("MENU 5 ERASED"));
    ASSERT_LT(erased + 2, o.size());
    EXPECT_EQ(o[erased + 1], "MENU 15: UNSPEC FLIP XY FLIP YZ FLIP XZ");
    EXPECT_EQ(o[erased + 2], "MENU 5: REPLACE DUPLICAT");
    EXPECT_TRUE(printed("MENU 2: ANALYZE REPLACE VERIFY LAYER RENAME DROP"));
    EXPECT_TRUE(printed("MENU 2 ERASED"));
    // A menu that is not shown is refused.
    ASSERT_EQ(run("item 7 1\n"), 0);
    EXPECT_TRUE(printed("REFUSED: menu 7 item 1 is not shown (line 1)"));
}

TEST_F(DittoPlacementRun, TheOperationExitActsOnlyOnTheExit) {
    int answer = 7;
    ds::set_comint_int(ds::ci::kClass, ds::cls::kMenu);
    d3topx(&answer);
    EXPECT_EQ(answer, 0);
    ds::set_comint_int(ds::ci::kClass, ds::cls::kExit);
    ds::set_travai_flag(ds::tw::kInsideDetail, true);
    model().set_g(hm::ges::kWorkspace, 2);
    d3topx(&answer);
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(model().g(hm::ges::kWorkspace), model().g(hm::ges::kMaster));
    ds::set_travai_flag(ds::tw::kInsideDetail, false);
    d3topx(&answer);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(d3trst(), 1);
    // The host hands an exit to the registered routine whatever the prompt.
    ASSERT_EQ(run("exit\nitem 1 3\nexit\n"), 0);
    EXPECT_EQ(std::count(ds::output().begin(), ds::output().end(), "OPERATION EXIT: 0"), 2);
}

TEST_F(DittoPlacementRun, ScriptsWithWrongLinesAreRefusedBeforeTheyRun) {
    const char* bad[] = {"item 1\n", "key\n", "key 1 x\n", "element 0\n", "name\n", "walk 3\n", "yes 1\n",
                         "key 1 2 3 4 5 6 7 8 9 10 11 12 13\n"};
    for (const char* s : bad) {
        SCOPED_TRACE(s);
        int ier = 0;
        EXPECT_EQ(ds::run(&fdet3d, s, "bad", &ier), 1);
        EXPECT_NE(ier, 0);
        guerjo();
    }
}

TEST_F(DittoPlacementRun, TheDetailTableListsEveryDetailWithItsName) {
    load("model 100000 1\ndetail FIRST form=4\nmaster\ndetail SECOND form=4\nmaster\n");
    int* base = const_cast<int*>(static_cast<const int*>(host::table_anchor()));
    int count = 0, offset = 0, handle = 0, ier = 0;
    const host::Name8 command("D_DITTO");
    ASSERT_EQ(d3talb1(command.data(), &count, base, &offset, &handle, command.size()), 0);
    ASSERT_EQ(count, 2);
    const int* t = base + offset - 1;
    EXPECT_EQ(t[0], 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(t + 1), 16), "FIRST           ");
    EXPECT_EQ(t[5], 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(t + 6), 16), "SECOND          ");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(t + 10), 4), "    ");
    ASSERT_EQ(detes(&handle, &ier), 0);
    int again = 0;
    ASSERT_EQ(d3talb(&count, base, &offset, &again), 0);
    EXPECT_EQ(count, 2);
    detes(&again, &ier);
}

// DITTO and COPY are offered only the details the host lets them use; the open entry takes all.
TEST_F(DittoPlacementRun, TheDetailTableOfDittoAndCopyTakesOnlyAuthorisedDetails) {
    struct Case {
        const char* command;
        const char* routine;  // a host call made to fail for the second detail
        std::vector<int> want;
    };
    const Case cases[] = {
        {"D_DITTO", nullptr, {2, 3}}, {"D_DITTO", "GMAWMB", {2}}, {"D_COPY", "GIUREC", {2}},
        {"D_OTHER", "GMAWMB", {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + (c.routine ? c.routine : "none"));
        load("model 100000 1\ndetail FIRST form=4\nmaster\ndetail SECOND form=4\nmaster\n");
        host::journal::reset();
        if (c.routine) host::journal::fail(c.routine, 9708, 2);
        int* base = const_cast<int*>(static_cast<const int*>(host::table_anchor()));
        int count = 0, offset = 0, handle = 0, ier = 0;
        const host::Name8 command(c.command);
        ASSERT_EQ(d3talb1(command.data(), &count, base, &offset, &handle, command.size()), 0);
        host::journal::reset();
        std::vector<int> got;
        for (int i = 0; i < count; ++i) got.push_back(base[offset - 1 + 5 * i]);
        EXPECT_EQ(got, c.want);
        detes(&handle, &ier);
    }
}

}  // namespace

namespace {

// LIBRARY reads the detail keyed, with its library, through the library reader the host binds:
// a detail the model lacks is read in and placed; one it holds is placed as it is.
TEST_F(DittoPlacementRun, TheLibrarySourceReadsTheDetailThroughTheBoundReader) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / ("detlspc_ditto_library_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* entry : {"WASHER", "BRACKET"}) {
        std::string why;
        auto m = hm::build(std::string("model 100000 1\ndetail ") + entry + " form=4\npoint 7 8 9\nmaster\n", &why);
        ASSERT_TRUE(m) << why;
        ASSERT_EQ(hm::write_file(*m, hm::model_path(dir.string(), entry)), "");
    }
    const char* was = std::getenv("VELKA_LIBRARIES");
    const std::string kept = was ? was : "";
    ::setenv("VELKA_LIBRARIES", ("DETLIB=" + dir.string()).c_str(), 1);
    host::binder::register_routine("HM223", "LB01RE", reinterpret_cast<void*>(&lbfrea));
    struct Case {
        const char* name;
        const char* keyed;
        int placed;  // the ditto's detail: -1 the detail read in, 0 none
        const char* shown;
    };
    const Case cases[] = {
        {"read in from the library", "name washer DETLIB\n", -1, nullptr},
        {"the model's own", "name BRACKET DETLIB\n", 2, nullptr},
        {"not in the library", "name NUT DETLIB\n", 0, "HOST MESSAGE 6061"},
        {"no such library", "name WASHER NOLIB\n", 0, "HOST MESSAGE 9701"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(kBracketModel);
        const int elements = model().elements();
        host::journal::reset();
        host::journal::record(true);
        ASSERT_EQ(run(std::string("item 3 2\n") + c.keyed + "element 5\nyes\n"), 0);
        EXPECT_EQ(host::journal::count("LBFREA"), 1);
        if (c.shown) {
            EXPECT_TRUE(printed(c.shown)) << c.shown;
        }
        int washer = 0;
        for (const auto& d : hm::space_details(model()))
            if (hm::detail_name_of(model(), d.element) == "WASHER") washer = d.element;
        EXPECT_EQ(washer != 0, c.placed == -1);
        const auto got = dittos();
        if (c.placed == 0) {
            EXPECT_TRUE(got.empty());
            EXPECT_EQ(model().elements(), elements);
            continue;
        }
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].detail, c.placed == -1 ? washer : c.placed);
        for (int k = 0; k < 12; ++k) EXPECT_NEAR(got[0].matrix[k], scaled_at(1, 100, 200, 300)[k], 1e-12) << k;
        // What the placed detail holds: the library's point, or the model's own point and line.
        const auto inside = hm::workspace_elements(model(), got[0].detail);
        ASSERT_EQ(inside.size(), c.placed == -1 ? 1u : 2u);
        const hm::Word* p = hm::record(model(), inside[0]);
        ASSERT_EQ(hm::header(p).type, hm::kind::kPoint);
        EXPECT_EQ(hm::get_real(hm::block(p)[0]), c.placed == -1 ? 7.0 : 1.0);
    }
    if (was) ::setenv("VELKA_LIBRARIES", kept.c_str(), 1); else ::unsetenv("VELKA_LIBRARIES");
    fs::remove_all(dir);
}

}  // namespace
