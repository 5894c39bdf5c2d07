// SKINF registers its dialogue program with the monitor; the menu starts each command, whose start
// step sets the command code and the options panel; the module's start and end steps make and
// remove the command context.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "../../host/tests/host_fixture.h"
#include "host/binder/binder.h"
#include "host/decl/decl.h"
#include "host/decl/user_values.h"
#include "host/dialogue/monitor.h"
#include "host/dmhost/dmhost.h"
#include "host/journal/journal.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/model/skin_topology.h"
#include "skinf/work_areas.h"

namespace {

using namespace skinf::area;

// The name field is scanned for at most 12 characters, so a name that fills it needs no
// terminating zero; a shorter one such as MTQDX ends at its zero.
std::string name_of(const host::dialogue::FunctionEntry& e) { return std::string(e.name, strnlen(e.name, 12)); }

// Probes an area by reading its word 1 and takes a nonzero return as absent. The closing guerjo
// clears the error of a failed read, but it also clears an error that was pending before the
// probe, so a test that checks the pending error must do so first.
bool area_exists(const char* name) {
    std::int32_t v = 0;
    int ier = 0;
    const bool there = read(name, 1, v, &ier) == 0;
    guerjo();
    return there;
}

// Base of the fixtures below. A test drives the module in one of two ways: play() runs a whole
// script through the monitor, while start(), step() and end() call single module steps on segments
// that the test opens and closes itself. After SetUp the module is registered but not yet started.
class SkinfDialogue : public HostTest {
  protected:
    // The order matters: model slot 1 is filled before make_skins() builds in it, and the program
    // is looked up after register_module has made it known. The base class is set up first and, in
    // TearDown, taken down last.
    void SetUp() override {
        HostTest::SetUp();
        host::journal::reset();
        host::dialogue::reset();
        host::user_values::reset();
        host::decl::reset();
        host::skin_topology::clear();
        host::model::clear_all();
        host::model::put(1, host::model::make_model(10000.0, 1.0));
        make_skins();
        int ier = 0;
        ASSERT_EQ(host::dialogue::register_module("SKINF", &ier), host::kOk) << host::error_message(ier);
        p_ = host::dialogue::program("SKINF");
        ASSERT_NE(p_, nullptr);
    }
    // A test may leave the areas in different states, some made and some not, so each is probed
    // and giadel is called just for those that stand. The settings are removed too, because a
    // later start would otherwise find them and skip its first-time presets.
    void TearDown() override {
        int ier = 0;
        // The settings outlive the module; the tests remove them.
        for (const char* a : {kStacks, kSelection, kContext, kSettings})
            if (area_exists(a)) giadel(a, &ier, 8);
        host::dialogue::reset();
        host::journal::reset();
        host::decl::reset();
        host::user_values::reset();
        host::model::clear_all();
        host::model::reset_skin_store();
        HostTest::TearDown();
    }

    // Plays a script; true when it ran to its end.
    bool play(const std::string& script) {
        // message_ is written on failure alone, so after a successful play it still holds the text
        // of the last play that failed.
        int ier = 0;
        const bool ok = host::dialogue::play("SKINF", script, "test", &ier) == host::kOk;
        if (!ok) message_ = host::error_message(ier);
        return ok;
    }
    // A failed read fails the test without stopping it and returns 0, so a comparison with 0
    // cannot hide an unreadable word: the expectation in here has already failed.
    static std::int32_t get(const char* area, int word) {
        std::int32_t v = 0;
        int ier = 0;
        EXPECT_EQ(read(area, word, v, &ier), 0) << area << " word " << word;
        return v;
    }
    static double radius() {
        double r = 0;
        int ier = 0;
        EXPECT_EQ(read_real(kSettings, settings::kRadius, r, &ier), 0);
        return r;
    }
    // Writes the user value as one 8-byte real; both names are passed with length 8, which is why
    // RADIUS is padded with two blanks. The start step copies this value into the settings, so it
    // has to be set before start() to have an effect there.
    static void set_radius(double r) {
        const int eight = 8;
        int ier = 0;
        ASSERT_EQ(vexput("GEOMETRY", "RADIUS  ", &eight, &r, &ier, 8, 8), 0);
    }
    // Starts the module outside a dialogue: the common segment's fields, then its start step.
    void start() {
        // Segment 0 must be open before the start step runs, since that step fills fields of it
        // such as VALST and LSTRAD. end() closes it again after the end step.
        host::dialogue::open_segment(*p_, 0);
        skuini_();
    }
    void end() {
        int answer = 0, ier = 0;
        // The end step runs while segment 0 is still open; the segment is closed last, in the
        // reverse order of start().
        ASSERT_EQ(host::dialogue::call_step("SKINF", "SKUFIN", &answer, &ier), host::kOk);
        host::dialogue::close_segment(0);
    }
    void skuini_() {
        int answer = 0, ier = 0;
        // kOk says that the step was called, not that it succeeded: a start refused because an
        // area already stands also returns kOk here and leaves its error pending.
        ASSERT_EQ(host::dialogue::call_step("SKINF", "SKUINI", &answer, &ier), host::kOk);
    }
    // Returns the step's answer. For the steps that test an alternative, 0 means that it is
    // offered and 1 that it is hidden.
    int step(const char* name) {
        int answer = 0, ier = 0;
        EXPECT_EQ(host::dialogue::call_step("SKINF", name, &answer, &ier), host::kOk) << name;
        return answer;
    }

    // Two skins of planar faces: skin_ whose faces share their edge, far_skin_ with a face 3
    // away from the other.
    void make_skins() {
        using namespace host::model;
        Model& m = *slot(1);
        const std::array<double, 9> z0{0, 0, 0, 1, 0, 0, 0, 1, 0};
        int surface = 0, edge = 0, far = 0, f1 = 0, f2 = 0, f3 = 0;
        ASSERT_EQ(make_planar_surface(m, z0, &surface), 0);
        // In the plane z = 0, the line a-b runs along y = 0 and c-d along y = 3, both from x = 0
        // to x = 5. Faces f1 and f2 are bounded by a-b and f3 by c-d, which gives the gap of 3
        // between f1 and f3.
        const double a[3] = {0, 0, 0}, b[3] = {5, 0, 0}, c[3] = {0, 3, 0}, d[3] = {5, 3, 0};
        ASSERT_EQ(make_line(m, a, 1, b, 1, &edge), 0);
        ASSERT_EQ(make_line(m, c, 1, d, 1, &far), 0);
        const int e[] = {edge}, g[] = {far};
        ASSERT_EQ(make_face(m, surface, e, &f1), 0);
        ASSERT_EQ(make_face(m, surface, e, &f2), 0);
        ASSERT_EQ(make_face(m, surface, g, &f3), 0);
        const int near_faces[] = {f1, f2}, far_faces[] = {f1, f3}, senses[] = {1, 1};
        ASSERT_EQ(make_skin(m, near_faces, senses, false, &skin_), 0);
        ASSERT_EQ(make_skin(m, far_faces, senses, false, &far_skin_), 0);
        // The same two faces as skin_ in reverse order: a different skin element whose faces still
        // meet, so it can serve as a valid second partner for skin_.
        const int other_faces[] = {f2, f1};
        ASSERT_EQ(make_skin(m, other_faces, senses, false, &skin2_), 0);
    }

    const host::dialogue::Program* p_ = nullptr;
    std::string message_;
    int skin_ = 0, far_skin_ = 0, skin2_ = 0;
};

TEST_F(SkinfDialogue, TheProgramAndItsMenuAreRegisteredAsLaidDown) {
    EXPECT_EQ(host::dialogue::check(*p_), "");
    EXPECT_EQ(p_->format, "V4R1");
    EXPECT_EQ(p_->members, (std::vector<std::string>{"SKFHELP", "SKFERRS"}));
    EXPECT_EQ(p_->segment_names, (std::vector<std::string>{"SKGCAI", "SKGC1I", "SKGCNI", "SKGRAI", "SKGR1I", "SKGBRK",
                                                           "SKGSTD", "SKGCST", "SKGOFF", "SKNCUR", "$CATALOG"}));
    const int refs[] = {0, 110, 120, 130, 210, 220, 300, 400, 450, 470, 110, 0};
    ASSERT_EQ(p_->segments.size(), 12u);
    for (std::size_t s = 0; s < 12; ++s) EXPECT_EQ(p_->segments[s].reference, refs[s]) << "segment " << s;
    EXPECT_EQ(p_->words, (std::vector<std::string>{"TRIM ALL", "TRIM EL1", "NO TRIM", "SKINSKIN", "EDGE", "TRIM ALL",
                                                   "TRIM EL1", "FILLET", "THIN OFS", "RELIMIT", "BREAK", "STANDARD",
                                                   "SIMPLIFY"}));
    // Each pair is the first word, counted from 1, and the number of words: {1, 3} covers TRIM
    // ALL, TRIM EL1 and NO TRIM, {4, 2} SKINSKIN and EDGE, {6, 2} the second TRIM ALL and TRIM
    // EL1, and {8, 6} FILLET to SIMPLIFY. Together they use the 13 words once.
    EXPECT_EQ(p_->groups, (std::vector<std::array<int, 2>>{{1, 3}, {4, 2}, {6, 2}, {8, 6}}));
    // A positive entry leads to another menu, a negative one starts a dialogue. Counted from 0,
    // entry 1 is 2, so FILLET opens menu 2; entry 3 is 4, so RELIMIT opens menu 4; entry 10 is
    // -1043, the start of TRIM EL1 under SKINSKIN.
    EXPECT_EQ(p_->menu_entries,
              (std::vector<int>{1, 2, -1070, 4, -1097, -1106, -1115, 3, -1061, -1034, -1043, -1052, -1079, -1088}));
    // The first four numbers of a menu are its first entry, its number of entries, its word group
    // and its parent menu. {7, 2, 2, 1, 50} takes entries 7 and 8 with group 2, SKINSKIN and EDGE,
    // and hangs under menu 1. Moving an entry or a word therefore means adjusting these indices as
    // well.
    EXPECT_EQ(p_->menus, (std::vector<std::array<int, 5>>{
                             {1, 6, 4, 0, 10}, {7, 2, 2, 1, 50}, {9, 3, 1, 2, 100}, {12, 2, 3, 1, 200}}));
    // TRIM EL1 of SKINSKIN starts the dialogue at position 19 of the catalogue.
    EXPECT_EQ(p_->token(11, 19), "SKGC1I  ");
}

TEST_F(SkinfDialogue, TheFunctionTableListsTheEntryThenTheRoutinesThenItsEnd) {
    const host::dialogue::FunctionEntry* t = p_->table;
    // The table has 112 entries: the module's entry at 0, the 110 routines at 1 to 110 and the end
    // mark at 111. The fatal check on the count keeps the loop and the index 111 within the table.
    ASSERT_EQ(p_->routines.size(), 110u);
    EXPECT_EQ(name_of(t[0]), "MTQDX");
    EXPECT_NE(t[0].address, nullptr);
    for (std::size_t n = 0; n < 110; ++n) EXPECT_EQ(name_of(t[n + 1]), p_->routines[n]);
    EXPECT_EQ(p_->routines.front(), "SKUINI");
    EXPECT_EQ(p_->routines.back(), "SKNEND");
    EXPECT_EQ(name_of(t[111]), "FINTABLE");
    EXPECT_EQ(t[111].address, nullptr);
}

TEST_F(SkinfDialogue, TheEntryHandsOverToTheMonitorAndReportsItsReturnOnce) {
    // SetUp has already registered the module, so the dialogue is reset to make the registration
    // run again, this time with the journal recording.
    host::dialogue::reset();
    host::journal::record(true);
    int ier = 0;
    ASSERT_EQ(host::dialogue::register_module("SKINF", &ier), host::kOk);
    std::vector<std::string> order;
    for (const auto& c : host::journal::calls())
        if (c.routine.rfind("GGGG", 0) == 0) order.push_back(c.routine + (c.key.empty() ? "" : " " + c.key));
    // Comparing the whole sequence proves both the order and the count: GGGG20, which reports the
    // entry's return, comes last and exactly once.
    EXPECT_EQ(order, (std::vector<std::string>{"GGGG30 SKINF", "GGGG40", "GGGG41", "GGGG53 SKINF", "GGGG60 SKINF",
                                               "GGGG70", "GGGG20 INTERNAL ERROR QDX;"}));
}

// One way through the menus: the script lines that select a command, the command code its start
// step must store, and whether its options panel has the CONCATEN switch.
struct Road {
    const char* menu;
    int code;
    bool concatenation;  // the CONCATEN switch offered
};

TEST_F(SkinfDialogue, EachMenuRoadStartsItsCommandWithItsOptions) {
    const Road roads[] = {
        {"menu FILLET\nmenu SKINSKIN\nmenu TRIM ALL\n", 31, true},
        {"menu FILLET\nmenu SKINSKIN\nmenu TRIM EL1\n", 32, true},
        {"menu FILLET\nmenu SKINSKIN\nmenu NO TRIM\n", 33, false},
        {"menu RELIMIT\nmenu TRIM ALL\n", 11, true},
        {"menu RELIMIT\nmenu TRIM EL1\n", 12, false},
        {"menu BREAK\n", 21, false},
    };
    for (const Road& r : roads) {
        SCOPED_TRACE(r.menu);
        // Panel objects survive from one play to the next. Without this, the CONCATEN made for
        // TRIM ALL would still be found when NO TRIM is checked, although NO TRIM does not make
        // it.
        host::dialogue::panels().clear();
        ASSERT_TRUE(play(std::string(r.menu) + "quit\n")) << message_;
        // The dialogue is over by now; the code can still be read because the settings area is the
        // one that stays.
        EXPECT_EQ(get(kSettings, settings::kCommandCode), r.code);
        const host::dialogue::PanelObject* extrapol = host::dialogue::panels().find("EXTRAPOL");
        ASSERT_NE(extrapol, nullptr);
        EXPECT_EQ(extrapol->parent, "MODES");
        EXPECT_EQ(host::dialogue::panels().find("CONCATEN") != nullptr, r.concatenation);
        // The end of the dialogue ended the module: only the settings stay.
        EXPECT_FALSE(area_exists(kSelection));
        EXPECT_FALSE(area_exists(kStacks));
        EXPECT_FALSE(area_exists(kContext));
    }
}

TEST_F(SkinfDialogue, TheFirstStageOffersItsAlternativesAndRunsTheirSteps) {
    // The steps after the start step are not all built yet: the first unbuilt one an alternative
    // calls shows that the alternative was offered and what it runs.
    struct Case {
        const char* script;
        const char* message;
    };
    // The message names the first line that is refused. In the first case the complaint is about
    // SKIN1, not FST_FAC, so the pick of FST_FAC was accepted and moved the dialogue past the
    // point where SKIN1 is awaited.
    const Case common[] = {
        {"pick FST_FAC 5\npick SKIN1 5", "SKIN1 is not awaited here"},
        {"pick SKIN2 5", "SKIN2 is not awaited here"},
        {"choose YES_STD", "YES_STD is not awaited here"},
        {"pick FRST_MNP 5", "FRST_MNP is not awaited here"},
    };
    // The skin picked: its step, then the side vector's where the command has one, and the next
    // stage, whose first face opens the face loop.
    struct Command {
        const char* menu;
        const char* skin;
        const char* after_pick;
        const char* after_current;
    };
    // The refusal of SKIN2 shows that the pick before it went through. FRST_MNP is refused in the
    // first stage by the common cases, so its acceptance after the skin, for RELIMIT TRIM EL1 and
    // BREAK, proves that the dialogue has reached the next stage.
    const Command commands[] = {
        {"menu FILLET\nmenu SKINSKIN\nmenu TRIM ALL\n", "SKIN1", "pick FST_FAC2 5\npick SKIN2 5\n", "SKIN2 is not awaited here"},
        {"menu FILLET\nmenu SKINSKIN\nmenu TRIM EL1\n", "SKIN1", "pick FST_FAC2 5\npick SKIN2 5\n", "SKIN2 is not awaited here"},
        {"menu FILLET\nmenu SKINSKIN\nmenu NO TRIM\n", "SKIN1", "pick FST_FAC2 5\npick SKIN2 5\n", "SKIN2 is not awaited here"},
        {"menu RELIMIT\nmenu TRIM ALL\n", "SKIN1", "pick FST_FAC2 5\npick SKIN2 5\n", "SKIN2 is not awaited here"},
        {"menu RELIMIT\nmenu TRIM EL1\n", "SKI", "pick FRST_MNP 5\npick SKIN2 5\n", "SKIN2 is not awaited here"},
        {"menu BREAK\n", "SKIN1", "pick FRST_MNP 5\npick SKIN2 5\n", "SKIN2 is not awaited here"},
    };
    for (const auto& [menu, skin, after_pick, after_current] : commands) {
        std::vector<Case> cases(std::begin(common), std::end(common));
        // The script needs the handle of a real skin, written as a number, because the skin's step
        // examines the element; the face picks after it get by with the plain number 5.
        const std::string pick = std::string("pick ") + skin + " " + std::to_string(skin_) + "\n" + after_pick;
        // Case stores just the character pointer, so the string must be a named local that
        // outlives the inner loop; a temporary would leave the pointer dangling.
        cases.push_back({pick.c_str(), after_current});
        const std::string current = std::string("choose YES_CURR\n") + after_pick;
        cases.push_back({current.c_str(), after_current});
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << menu << c.script);
            EXPECT_FALSE(play(std::string(menu) + c.script + "\n"));
            EXPECT_NE(message_.find(c.message), std::string::npos) << message_;
            // The refused script leaves an error pending, which has to be cleared before the next
            // script is played.
            guerjo();
        }
    }
}

TEST_F(SkinfDialogue, EdgeAndThinOffsetBeginWithTheirOwnSteps) {
    const std::pair<const char*, const char*> cases[] = {
        {"menu FILLET\nmenu EDGE\npick FAC1 5\n", "FAC1 is not awaited here"},  // BIPAR comes first
        {"menu THIN OFS\nchoose YES_STD\n", "YES_STD is not awaited here"},
    };
    for (const auto& [script, message] : cases) {
        SCOPED_TRACE(script);
        EXPECT_FALSE(play(script));
        EXPECT_NE(message_.find(message), std::string::npos) << message_;
        guerjo();
    }
    // THIN OFS has no exit step; the module's end step still runs when the dialogue ends.
    host::journal::record(true);
    ASSERT_TRUE(play("menu THIN OFS\nquit\n")) << message_;
    std::vector<std::string> steps;
    // Recording began after the two refused scripts, so the list holds the steps of this one play.
    for (const auto& c : host::journal::calls())
        if (c.routine == "STEP") steps.push_back(c.key);
    EXPECT_EQ(steps, (std::vector<std::string>{"SKUINI", "SKUFIN"}));
}

TEST_F(SkinfDialogue, TheStandardFieldsRunTheirStepsWithTheFieldGiven) {
    // The panel's field names differ from the names of the user values that their steps write:
    // COLOR goes to COLCURVE, while COLORSUR goes to COLSTAND.
    const std::pair<const char*, const char*> cases[] = {
        {"COLOR", "COLCURVE"}, {"LAYER", "LAYCURVE"}, {"COLORSUR", "COLSTAND"}, {"LAYERSUR", "LAYSTAND"}};
    for (const auto& [field, user_value] : cases) {
        SCOPED_TRACE(field);
        ASSERT_TRUE(play(std::string("menu STANDARD\nset ") + field + " 3\n")) << message_;
        const int four = 4;
        // Starting from 0 means that a user value that was never written cannot pass for the
        // expected 3.
        int value = 0, absent = 0;
        vexget("FORMTOOL", user_value, &four, &value, &absent, 8, 8);
        EXPECT_EQ(value, 3);
    }
}

TEST_F(SkinfDialogue, TheOptionsPanelKeepsItsSwitchesFromOneCommandToTheNext) {
    // BREAK first makes the panel without CONCATEN; TRIM ALL then adds it, NO TRIM hides it,
    // TRIM ALL offers it again.
    ASSERT_TRUE(play("menu BREAK\nquit\n")) << message_;
    EXPECT_EQ(host::dialogue::panels().find("CONCATEN"), nullptr);
    ASSERT_TRUE(play("menu FILLET\nmenu SKINSKIN\nmenu TRIM ALL\nquit\n")) << message_;
    const host::dialogue::PanelObject* concat = host::dialogue::panels().find("CONCATEN");
    ASSERT_NE(concat, nullptr);
    for (const char* c : {"YES", "NO", "BOTH"}) EXPECT_EQ(host::dialogue::panels().find(c)->parent, "CONCATEN");
    EXPECT_TRUE(concat->available);
    ASSERT_TRUE(play("menu FILLET\nmenu SKINSKIN\nmenu NO TRIM\nquit\n")) << message_;
    // NO TRIM keeps an existing switch and merely marks it unavailable. That differs from a panel
    // first made by NO TRIM or BREAK, where find() returns null.
    EXPECT_FALSE(host::dialogue::panels().find("CONCATEN")->available);
    ASSERT_TRUE(play("menu FILLET\nmenu SKINSKIN\nmenu TRIM ALL\nquit\n")) << message_;
    EXPECT_TRUE(host::dialogue::panels().find("CONCATEN")->available);
    const host::dialogue::PanelObject* modes = host::dialogue::panels().find("MODES");
    ASSERT_NE(modes, nullptr);
    EXPECT_EQ(modes->ints.at("PNLLOC"), 2);
    EXPECT_EQ(modes->ints.at("PNLTYPE"), 1);
    EXPECT_EQ(modes->ints.at("PMTWIDTH"), 0);
}

TEST_F(SkinfDialogue, TheSwitchesShowTheSettings) {
    struct Case {
        int concat, extrapol;
        const char* concat_shown;
        const char* extrapol_shown;
    };
    // The first three rows cover the CONCATEN choices 1, 2 and 3. The last row goes outside the
    // known values: 4 shows YES like 1, and an extrapolation mode of 2 shows NEEDED like 0.
    const Case cases[] = {{1, 0, "YES", "NEEDED"}, {2, 1, "NO", "ALL"}, {3, 1, "BOTH", "ALL"}, {4, 2, "YES", "NEEDED"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.concat_shown);
        host::dialogue::panels().clear();
        // The modes are written after the start, because the first start presets them and would
        // overwrite earlier values. From the second row on the settings already stand and the
        // start leaves the modes alone.
        start();
        int ier = 0;
        ASSERT_EQ(write(kSettings, settings::kConcatMode, c.concat, &ier), 0);
        ASSERT_EQ(write(kSettings, settings::kExtrapolMode, c.extrapol, &ier), 0);
        // The two switches are fields of segment 1, so it has to be open before SKUCAI fills them,
        // and it is closed before end() closes segment 0.
        host::dialogue::open_segment(*p_, 1);
        step("SKUCAI");
        for (auto [key, shown] : {std::pair{"CONCATEN", c.concat_shown}, std::pair{"EXTRAPOL", c.extrapol_shown}}) {
            const host::dialogue::Field* f = host::dialogue::fields().by_key(key);
            ASSERT_NE(f, nullptr);
            ASSERT_FALSE(f->values.empty());
            EXPECT_EQ(host::rtrim(f->values[0].text), shown) << key;
            EXPECT_EQ(f->modified, 1) << key;
        }
        host::dialogue::close_segment(1);
        end();
    }
}

TEST_F(SkinfDialogue, AFirstStartSetsTheSettingsALaterOneOnlyTheRadius) {
    // Set before the start, so that the same 12.5 must arrive in the settings and in both radius
    // fields.
    set_radius(12.5);
    start();
    EXPECT_EQ(get(kSettings, settings::kConcatMode), 1);
    EXPECT_EQ(get(kSettings, settings::kResultMode), 3);
    EXPECT_EQ(get(kSettings, settings::kPropagationMode), 1);
    EXPECT_EQ(get(kSettings, settings::kExtrapolMode), 0);
    // Neither declaration is there: the preset answer counts as true.
    EXPECT_EQ(get(kSettings, settings::kExtremityMode), 0);
    EXPECT_EQ(get(kSettings, settings::kNonAdjacentMode), 2);
    EXPECT_DOUBLE_EQ(radius(), 12.5);
    for (const char* key : {"VALST", "LSTRAD"})
        EXPECT_DOUBLE_EQ(host::dialogue::fields().by_key(key)->values.at(0).real, 12.5) << key;
    EXPECT_EQ(get(kContext, 1), 1);
    for (int word : {stacks::kMnpFaces, stacks::kTemp, stacks::kEdges, stacks::kEdgesKept})
        EXPECT_NE(get(kStacks, word), 0) << word;
    EXPECT_EQ(host::dialogue::panels().find("SESSFRMT"), nullptr);
    // The display standards were read: no user value gives -1.
    EXPECT_EQ(get(kStacks, stacks::kColStand), -1);

    int ier = 0;
    // Both values differ from the presets checked above, 3 against 1 and 1 against 0, so a second
    // start that preset them again would be noticed.
    ASSERT_EQ(write(kSettings, settings::kConcatMode, 3, &ier), 0);
    ASSERT_EQ(write(kSettings, settings::kExtrapolMode, 1, &ier), 0);
    // The end has to come before the next start, which refuses to work while the selection area
    // stands.
    end();
    EXPECT_TRUE(area_exists(kSettings));
    set_radius(4.0);
    start();
    EXPECT_EQ(get(kSettings, settings::kConcatMode), 3);
    EXPECT_EQ(get(kSettings, settings::kExtrapolMode), 1);
    EXPECT_DOUBLE_EQ(radius(), 4.0);
    end();
}

TEST_F(SkinfDialogue, FalseDeclarationsStartTheEdgeModesOff) {
    // The start step reads the declarations, so they are loaded first. With .FALSE. the modes
    // become -1 and 1, where a start without declarations gives 0 and 2.
    ASSERT_TRUE(host::decl::load_text("[VLKCMD]\nVLKCMD.PROJ.FORMTOOL_FILLET_RELIMIT LOGICAL .FALSE.\n"
                                      "VLKCMD.PROJ.FORMTOOL_NON_ADJACENT_FILLET LOGICAL .FALSE.\n"));
    start();
    EXPECT_EQ(get(kSettings, settings::kExtremityMode), -1);
    EXPECT_EQ(get(kSettings, settings::kNonAdjacentMode), 1);
    end();
}

TEST_F(SkinfDialogue, AStartWhileTheSelectionAreaStandsChangesNothing) {
    // An area is sized in bytes, four for each word, so this is a zero-filled selection area of
    // the regular size.
    const std::array<unsigned char, 4 * kSelectionWords> zero{};
    const int len = int(zero.size());
    int ier = 0;
    ASSERT_EQ(giawri(kSelection, &len, zero.data(), &ier, 8), 0);
    host::dialogue::open_segment(*p_, 0);
    skuini_();
    // This check must stay ahead of the area_exists() calls, because the guerjo in the first of
    // them clears the pending error.
    EXPECT_EQ(host::pending_error(), host::err::kAreaExists);
    EXPECT_FALSE(area_exists(kSettings));
    EXPECT_FALSE(area_exists(kContext));
    EXPECT_FALSE(area_exists(kStacks));
    // The end step is not run, since this start made nothing; the selection area that the test
    // made itself is removed in TearDown.
    host::dialogue::close_segment(0);
}

TEST_F(SkinfDialogue, TheEndFreesTheStacksAndTheTopology) {
    start();
    namespace t = host::skin_topology;
    int table = 0, index = 0, ier = 0;
    const int kind = 2, count = 4;
    // A real host table is made and its handle stored in the topology's table word, so that the
    // count of tables after the end shows whether it was released.
    ASSERT_EQ(altes(host::table_anchor(), &kind, &count, &index, &table, &ier), 0);
    t::set(t::word::kTable, table);
    t::set(t::word::kTopology, 77);
    // Recording starts just before the end, so the single ISTDEL counted below belongs to the end
    // step.
    host::journal::record(true);
    end();
    EXPECT_EQ(host::host_storage_counts().lists, 0u);
    EXPECT_EQ(host::host_storage_counts().tables, 0u);
    EXPECT_EQ(host::journal::count("ISTDEL"), 1);
    EXPECT_EQ(t::get(t::word::kTopology), 0);
    EXPECT_EQ(t::get(t::word::kTable), 0);
    EXPECT_FALSE(area_exists(kStacks));
    EXPECT_TRUE(area_exists(kSettings));
}

TEST_F(SkinfDialogue, TheEndRemovesWhatAFailedStartMadeSoThatTheNextStartWorks) {
    // The start stops at the stack that cannot be made or recorded; the stacks before it stand.
    // A first activation leaves the settings, so that the start's first rewrite is the radius.
    start();
    end();
    // Each pair is a routine and which of its calls fails, here with error 12. The GUSINI cases
    // stop at the making of the 1st, 8th, 9th and 17th stack, the GIAMOD case at the fifth area
    // write.
    const std::pair<const char*, int> failing[] = {{"GUSINI", 1}, {"GUSINI", 8}, {"GUSINI", 9}, {"GUSINI", 17},
                                                   {"GIAMOD", 5}};
    for (const auto& [routine, nth] : failing) {
        SCOPED_TRACE(testing::Message() << routine << " " << nth);
        host::journal::fail(routine, 12, nth);
        start();
        // The stacks area is readable even after the failed start. Its word for the last stack is
        // still 0, which proves that the start stopped before recording it.
        EXPECT_EQ(get(kStacks, stacks::kEdgesKept), 0);
        guerjo();
        end();
        // This must hold for the GIAMOD case too, where a stack has been made but its handle could
        // not be written to the area.
        EXPECT_EQ(host::host_storage_counts().lists, 0u);
        for (const char* a : {kStacks, kSelection, kContext}) EXPECT_FALSE(area_exists(a)) << a;
        guerjo();
        start();
        EXPECT_NE(get(kStacks, stacks::kEdgesKept), 0);
        end();
    }
}

TEST_F(SkinfDialogue, TheExitDeletesTheEdgeResultShownAndDismissesAFailure) {
    struct Case {
        int code, side1, elem1, fault;
        int deletions, ok_calls;
        bool ends;  // the step ends at the deletion
    };
    // The deletion needs both code 42 and a nonzero side1. GIOK follows for 41 and 42 but not for
    // 31, and error 27 from the deletion skips both GIOK and GSDMHN, which the other cases reach.
    const Case cases[] = {
        {42, 5, 0, 0, 1, 1, false},    // deleted even when elem1 is 0
        {42, 5, 9, 31, 1, 1, false},   // a failure other than 27 is dismissed
        {42, 5, 9, 27, 1, 0, true},    // 27 ends the step
        {42, 0, 9, 0, 0, 1, false},    // no result shown
        {41, 5, 9, 0, 0, 1, false},
        {31, 5, 9, 0, 0, 0, false},    // the host's giok only for the EDGE fillet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.side1 << " " << c.fault);
        start();
        int ier = 0;
        ASSERT_EQ(write(kSettings, settings::kCommandCode, c.code, &ier), 0);
        ASSERT_EQ(write(kSelection, selection::kSide1, c.side1, &ier), 0);
        ASSERT_EQ(write(kSelection, selection::kElem1, c.elem1, &ier), 0);
        guerjo();  // a later start leaves the settings' 591 behind
        host::journal::reset();
        host::journal::record(true);
        if (c.fault) host::journal::fail("GICDTE", c.fault);
        step("SKUMEX");
        EXPECT_EQ(host::journal::count("GICDTE"), c.deletions);
        EXPECT_EQ(host::journal::count("GIOK"), c.ok_calls);
        EXPECT_EQ(host::journal::count("GSDMHN"), c.ends ? 0 : 1);
        // The settings outlive end(), so without this the next start would run with this case's
        // command code.
        ASSERT_EQ(write(kSettings, settings::kCommandCode, 0, &ier), 0);
        end();
    }
}

TEST_F(SkinfDialogue, TestStepsOfferTheirAlternativeFromTheState) {
    start();
    EXPECT_EQ(step("SKBEXX"), 1);  // no symbol record
    EXPECT_EQ(step("SKBCCV"), 0);
    EXPECT_EQ(step("SKBSPT"), 1);
    EXPECT_EQ(step("SKBFIN"), 0);
    int ier = 0;
    // guspus is given no length, so the array must be as long as the stack's record: four words
    // for a symbol, five for the edge records further down.
    const std::array<std::int32_t, 4> symbol{1, 2, 3, 4};
    int h = get(kStacks, stacks::kSymbolStack), at = 0;
    ASSERT_EQ(guspus(&h, symbol.data(), &at, &ier), 0);
    EXPECT_EQ(step("SKBEXX"), 0);
    // A nonzero pick word is enough to turn the answer of SKBSPT from 1 to 0.
    ASSERT_EQ(write(kSelection, selection::kPick1, 6, &ier), 0);
    EXPECT_EQ(step("SKBSPT"), 0);
    EXPECT_EQ(step("SKBFSS"), 0);
    EXPECT_EQ(step("SKBFCA"), 1);  // no topology
    EXPECT_EQ(step("SKBFIN"), 0);
    // SKBFCA and SKBFIN answer in opposite ways to the topology word: with 0 they give 1 and 0,
    // with 3 they give 0 and 1.
    host::skin_topology::set(host::skin_topology::word::kTopology, 3);
    EXPECT_EQ(step("SKBFCA"), 0);
    EXPECT_EQ(step("SKBFIN"), 1);
    host::skin_topology::set(host::skin_topology::word::kTopology, 0);
    // EDGE with a result shown: FAC1 needs the edge records of the element and those kept.
    ASSERT_EQ(write(kSettings, settings::kCommandCode, 42, &ier), 0);
    EXPECT_EQ(step("SKBSFA"), 1);
    const std::array<std::int32_t, 5> edge{1, 2, 3, 4, 5};
    for (int word : {stacks::kEdges, stacks::kEdgesKept}) {
        int s = get(kStacks, word);
        ASSERT_EQ(guspus(&s, edge.data(), &at, &ier), 0);
    }
    EXPECT_EQ(step("SKBSFA"), 0);
    ASSERT_EQ(write(kSettings, settings::kCommandCode, 0, &ier), 0);
    end();
}

TEST_F(SkinfDialogue, AFailingReadHidesTheAlternative) {
    start();
    // A failed read is answered like a missing alternative, with 1, while call_step itself still
    // returns kOk, as step() checks.
    host::journal::fail("GIAREA", 7);
    EXPECT_EQ(step("SKBEXX"), 1);
    guerjo();
    host::journal::fail("GIAREA", 7);
    EXPECT_EQ(step("SKBSPT"), 1);
    guerjo();
    end();
}

TEST_F(SkinfDialogue, AFailingPanelCallLeavesTheErrorAndWhatWasMade) {
    start();
    host::dialogue::open_segment(*p_, 1);
    // The fourth creation fails, after EXTRAPOL itself was made. That CONCATEN is missing
    // afterwards shows that EXTRAPOL and its choices are made before it.
    host::journal::fail("HMKCRE", 12, 4);  // the switch EXTRAPOL's first choice
    step("SKUCAI");
    EXPECT_NE(host::dialogue::panels().find("EXTRAPOL"), nullptr);
    EXPECT_EQ(host::dialogue::panels().find("ALL"), nullptr);
    EXPECT_EQ(host::dialogue::panels().find("CONCATEN"), nullptr);
    // The command code is stored even though the panel was left incomplete.
    EXPECT_EQ(get(kSettings, settings::kCommandCode), 31);
    guerjo();
    host::dialogue::close_segment(1);
    end();
}

// The standards panel: what each field shows and which parts are offered, from the standards.
class SkinfStandardsPanel : public SkinfDialogue {
  protected:
    // The user values are written before the command starts, because the panel is filled from them
    // at that moment. A name left out of the list makes the panel use its fallback. The objects
    // stay available for checking after the play has ended.
    void open(std::initializer_list<std::pair<const char*, int>> values) {
        const int four = 4;
        int ier = 0;
        for (const auto& [name, v] : values) ASSERT_EQ(vexput("FORMTOOL", name, &four, &v, &ier, 8, 8), 0);
        ASSERT_TRUE(play("menu STANDARD\n")) << message_;
    }
    static const host::dialogue::PanelObject& object(const char* name) {
        static const host::dialogue::PanelObject none;
        const host::dialogue::PanelObject* o = host::dialogue::panels().find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? *o : none;
    }
};

TEST_F(SkinfStandardsPanel, WithoutUserValuesTheFallbacksAreShownAndChosen) {
    host::model::slot(1)->set_g(host::model::ges::kLayer, 7);
    host::journal::record(true);
    open({});
    EXPECT_EQ(object("STANDARD").parent, "SESSFRMT");
    EXPECT_EQ(object("STANDARD").ints.at("PNLLOC"), 2);
    EXPECT_EQ(object("STDCOLOR").ints.at("CHOWIDTH"), 20);
    // The choices selected got an event each; the values were written and kept unavailable.
    std::vector<std::string> events;
    for (const auto& c : host::journal::calls())
        if (c.routine == "HMKHLT") events.push_back(c.key);
    // The order is part of the check: CREATION and SHOW come first, then each value is followed by
    // the fallback choice that replaces it, COLOR by STDCOLOR and LAYER by CURLAYER, and likewise
    // for COLORSUR and LAYERSUR.
    EXPECT_EQ(events, (std::vector<std::string>{"CREATION", "SHOW", "COLOR", "STDCOLOR", "LAYER", "CURLAYER",
                                                "COLORSUR", "STDCOLSU", "LAYERSUR", "CURLAYSU"}));
    for (const char* v : {"COLOR", "LAYER", "COLORSUR", "LAYERSUR"}) EXPECT_FALSE(object(v).available) << v;
    // The regions remain available although the values inside them are not, so the user can still
    // switch away from the fallback.
    for (const char* r : {"REGCOLOR", "REGLAYER", "SHOW"}) EXPECT_TRUE(object(r).available) << r;
}

TEST_F(SkinfStandardsPanel, CurvesNotCreatedTakeTheirRegionsAway) {
    // CRECURVE 0 overrules the rest for the curves: SHOW goes away although SHOSTAND is 1, and
    // REGCOLOR goes away although a colour is given.
    open({{"CRECURVE", 0}, {"COLCURVE", 12}, {"SHOSTAND", 1}, {"LAYSTAND", 30}});
    for (const char* r : {"SHOW", "REGCOLOR", "REGLAYER"}) EXPECT_FALSE(object(r).available) << r;
    // A value is available as soon as its user value exists, here 12, independently of its region,
    // which was just found unavailable. Without the user value the same field is unavailable.
    EXPECT_TRUE(object("COLOR").available);
    EXPECT_TRUE(object("LAYERSUR").available);
    EXPECT_TRUE(object("REGCOLSU").available);
}

TEST_F(SkinfStandardsPanel, ASecondStandardCommandUsesThePanelThatStands) {
    open({});
    ASSERT_TRUE(play("menu FILLET\nmenu SKINSKIN\nmenu TRIM ALL\nquit\n")) << message_;
    // Recording starts after the first two plays, which do create panel objects, so the zero below
    // is about the second STANDARD command alone.
    host::journal::record(true);
    ASSERT_TRUE(play("menu STANDARD\n")) << message_;
    // Nothing was made again, and the panel was filled to its last field.
    EXPECT_EQ(host::journal::count("HMKCRE"), 0);
    const auto& calls = host::journal::calls();
    EXPECT_NE(std::find_if(calls.begin(), calls.end(),
                           [](const auto& c) { return c.routine == "HMKHLT" && c.key == "CURLAYSU"; }),
              calls.end());
    // The options panel was made while the standards panel stood, and both hang from the same
    // parent.
    EXPECT_EQ(object("MODES").parent, "SESSFRMT");
}

TEST_F(SkinfStandardsPanel, AFailingPanelCallIsTracedWithTheRoutinesText) {
    start();
    host::dialogue::open_segment(*p_, 7);
    host::journal::fail("HMKCRE", 44, 3);  // the curve region
    // The routine is bound by name and called directly, because its return value and error number
    // are wanted here; step() would give back just the answer of a dialogue step.
    const host::Bound<int(int*)> skgsst{"SKINF", "SKGSST"};
    int ier = 0;
    EXPECT_EQ(skgsst(&ier), 1);
    EXPECT_EQ(ier, 44);
    // The trace code combines a call number and the error as 1000 * number + error: number 100
    // with error 44 gives 100044.
    EXPECT_EQ(host::error_trace().back().code, 100044);
    EXPECT_EQ(host::error_trace().back().text, "SKGSST;");
    // What was made before the failing third creation is left standing.
    EXPECT_NE(host::dialogue::panels().find("STANDARD"), nullptr);
    guerjo();
    host::dialogue::close_segment(7);
    end();
}

// YES_CURR is offered for exactly one current skin, whose name follows the prompt.
class SkinfCurrentSkin : public SkinfDialogue {
  protected:
    void SetUp() override {
        SkinfDialogue::SetUp();
        host::dm::reset();
        start();
        // Plain lines serve as the current elements: the step under test needs a count of one and
        // an identifier, not the geometry of a skin.
        const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
        for (int& e : skins_) ASSERT_EQ(host::model::make_line(*host::model::slot(1), a, 1, b, 1, &e), 0);
        int ier = 0;
        const int len = 20;
        // The identifier has 20 characters, four more than the step shows, and is given to the
        // first element alone.
        ASSERT_EQ(gicide(&one_, &skins_[0], &len, "ABCDEFGHIJKLMNOPQRST", &ier, 20), 0);
        host::dialogue::fields().by_key("CUR_SKI")->prompt = "CURRENT SKIN:";
    }
    void TearDown() override {
        end();
        host::dm::reset();
        SkinfDialogue::TearDown();
    }
    void current(int n) {
        // The stack is emptied first, so repeated calls within a test leave exactly n entries. n
        // may be at most 2, the size of skins_.
        int h = get(kStacks, stacks::kCurSkins), at = 0, ier = 0;
        ASSERT_EQ(gusemp(&h, &ier), 0);
        for (int i = 0; i < n; ++i) ASSERT_EQ(host::push_handle(h, skins_[std::size_t(i)], &ier, &at), 0);
    }
    // Reads the error action without changing it: the first gueact sets 0 and hands back the
    // previous mode, the second puts that mode back. If the mode was 2, it is 0 for a moment, then
    // 2 again, and 2 is returned.
    static int action() {
        int mode = 0, previous = 0;
        gueact(&mode, &previous);
        gueact(&previous, &mode);
        return previous;
    }
    std::array<int, 2> skins_{};
    const int one_ = 1;
};

TEST_F(SkinfCurrentSkin, OneCurrentSkinIsOfferedWithItsNameCutTo16) {
    current(1);
    EXPECT_EQ(step("SKTSKI"), 0);
    ASSERT_EQ(host::dm::monitor_lines().size(), 1u);
    // The 13 characters of the prompt are followed directly by the 16 letters A to P; QRST is cut
    // off and the rest of the line is blank.
    EXPECT_EQ(host::dm::monitor_lines()[0], "CURRENT SKIN:ABCDEFGHIJKLMNOP      ");
}

TEST_F(SkinfCurrentSkin, NoneOrTwoCurrentSkinsAreNotOffered) {
    // Having none or two is a normal state and not a failure, so besides hiding the choice the
    // step must write no line and leave no error trace.
    for (int n : {0, 2}) {
        current(n);
        EXPECT_EQ(step("SKTSKI"), 1) << n;
        EXPECT_TRUE(host::dm::monitor_lines().empty()) << n;
        EXPECT_TRUE(host::error_trace().empty()) << n;
    }
}

TEST_F(SkinfCurrentSkin, AFailingCallHidesTheChoiceSilentlyAndIsTracedByItsNumber) {
    current(1);
    const std::pair<const char*, int> calls[] = {{"GIAREA", 1}, {"GIRIDE", 4}, {"GIISTP", 6}};
    for (const auto& [routine, n] : calls) {
        SCOPED_TRACE(routine);
        const int before = action();
        host::journal::fail(routine, 9);
        EXPECT_EQ(step("SKTSKI"), 1);
        ASSERT_FALSE(host::error_trace().empty());
        // The number in each pair identifies the failing call in the trace: with error 9, GIAREA
        // gives 1009, GIRIDE 4009 and GIISTP 6009.
        EXPECT_EQ(host::error_trace().back().code, 1000 * n + 9);
        EXPECT_EQ(host::error_trace().back().text, "SKTSKI;");
        // The step must put the caller's error action back on its failure paths as well, or later
        // calls would run under the wrong one.
        EXPECT_EQ(action(), before);
        guerjo();
    }
}

// A skin picked or taken as current becomes the next main element of a pair.
class SkinfSkinSelection : public SkinfDialogue {
  protected:
    void SetUp() override {
        SkinfDialogue::SetUp();
        start();
        // The pick fields belong to segment 1, which is opened on top of the segment 0 that
        // start() opened, and is closed first in TearDown.
        host::dialogue::open_segment(*p_, 1);
    }
    void TearDown() override {
        host::dialogue::close_segment(1);
        end();
        SkinfDialogue::TearDown();
    }
    // Does what the monitor does for a pick: it fills the field's element and marks the field as
    // the latest pick before running SKTSSK. second stays 0 for a pick without a position.
    void pick(const char* key, int elem, int second = 0) {
        host::dialogue::Field* f = host::dialogue::fields().by_key(key);
        ASSERT_NE(f, nullptr);
        f->element = elem;
        f->second = second;
        host::dialogue::fields().latest_pick = f->id;
        step("SKTSSK");
    }
    // The words come in the order number selected, first element, second element, second type,
    // pick point, and the expected arrays below follow it.
    static std::array<std::int32_t, 5> selected() {
        using namespace selection;
        return {get(kSelection, kNsel), get(kSelection, kElem1), get(kSelection, kElem2), get(kSelection, kType2),
                get(kSelection, kPick1)};
    }
    static bool lit(int elem) { return host::model::highlighted(*host::model::slot(1), elem); }
};

TEST_F(SkinfSkinSelection, SkinsMakePairsAndAThirdStartsANewOne) {
    pick("SKIN1", skin_);
    EXPECT_EQ(selected(), (std::array<std::int32_t, 5>{1, skin_, 0, 0, 0}));
    EXPECT_TRUE(lit(skin_));
    pick("SKIN2", skin2_);
    EXPECT_EQ(selected(), (std::array<std::int32_t, 5>{2, skin_, skin2_, 13, 0}));
    EXPECT_EQ(get(kSelection, selection::kHow2), 0);
    // SKIN1 again: the old second skin stays until it is overwritten.
    pick("SKIN1", skin2_);
    // The third skin brings the count back to 1 and replaces elem1, while elem2 and its type keep
    // their old values. The words of the second element are therefore meaningful just when the
    // count is 2.
    EXPECT_EQ(selected(), (std::array<std::int32_t, 5>{1, skin2_, skin2_, 13, 0}));
    EXPECT_TRUE(lines_.empty());
}

TEST_F(SkinfSkinSelection, TheSameSkinTwiceIsReportedAndTakenOnlyWhenTheErrorIsWithdrawn) {
    pick("SKIN1", skin_);
    pick("SKIN2", skin_);
    // The refused second skin leaves the first one selected, so the user can go on with another
    // SKIN2.
    EXPECT_EQ(get(kSelection, selection::kNsel), 1);
    ASSERT_FALSE(lines_.empty());
    EXPECT_NE(lines_.back().find("20001"), std::string::npos) << lines_.back();
    // With the errors withdrawn, the same pick passes and the pair holds skin_ twice.
    host::set_withdraw_errors(true);
    pick("SKIN2", skin_);
    EXPECT_EQ(selected(), (std::array<std::int32_t, 5>{2, skin_, skin_, 13, 0}));
}

TEST_F(SkinfSkinSelection, ASkinWithAFaceApartIsRefused) {
    // The faces of this skin lie 3 apart. The refusal comes before anything is stored or
    // highlighted, so the count stays 0.
    pick("SKIN1", far_skin_);
    EXPECT_EQ(get(kSelection, selection::kNsel), 0);
    EXPECT_FALSE(lit(far_skin_));
    ASSERT_FALSE(lines_.empty());
    EXPECT_NE(lines_.back().find("20002"), std::string::npos) << lines_.back();
}

TEST_F(SkinfSkinSelection, APickWithAPositionLeavesATemporaryPoint) {
    // The position is given in the field's point, and the nonzero second argument of pick() marks
    // the pick as having one. Picks without it leave the pick word at 0.
    host::dialogue::fields().by_key("SKIN1")->point[0] = 2;
    pick("SKIN1", skin_, 1);
    const int point = get(kSelection, selection::kPick1);
    ASSERT_NE(point, 0);
    EXPECT_TRUE(host::model::header(host::model::record(*host::model::slot(1), point)).state &
                host::model::kTemporary);
    // Temporary creation is a mode of the model, so the step must switch it off after making the
    // point; otherwise elements created later would become temporary too.
    EXPECT_EQ(host::model::slot(1)->g(host::model::ges::kTempMode), 0);
}

TEST_F(SkinfSkinSelection, AFailingPointAtThePickLeavesTemporaryCreationOff) {
    host::dialogue::fields().by_key("SKIN1")->point[0] = 2;
    host::journal::fail("GMISEG", 9);
    pick("SKIN1", skin_, 1);
    // The mode must be reset on the failure path as well. The count of 0 shows that the point is
    // made before the selection is written.
    EXPECT_EQ(host::model::slot(1)->g(host::model::ges::kTempMode), 0);
    EXPECT_EQ(get(kSelection, selection::kNsel), 0);
}

TEST_F(SkinfSkinSelection, TheCurrentSkinIsTakenWithoutAPickPoint) {
    // The skin comes from the stack of current skins and not from a field, so there is no position
    // and the pick word stays 0.
    int h = get(kStacks, stacks::kCurSkins), at = 0, ier = 0;
    ASSERT_EQ(host::push_handle(h, skin2_, &ier, &at), 0);
    step("SKTSK2");
    EXPECT_EQ(selected(), (std::array<std::int32_t, 5>{1, skin2_, 0, 0, 0}));
    EXPECT_TRUE(lit(skin2_));
}

TEST_F(SkinfSkinSelection, TheBackStepUndoesTheLastSkin) {
    pick("SKIN1", skin_);
    pick("SKIN2", skin2_);
    // Each back step lowers the count by one and takes away the highlight of that skin alone; the
    // first skin stays lit until the second back step.
    step("SKNSSK");
    EXPECT_EQ(get(kSelection, selection::kNsel), 1);
    EXPECT_FALSE(lit(skin2_));
    EXPECT_TRUE(lit(skin_));
    step("SKNSSK");
    EXPECT_EQ(get(kSelection, selection::kNsel), 0);
    EXPECT_FALSE(lit(skin_));
    // Nothing left to undo: error 4, reported.
    step("SKNSSK");
    ASSERT_FALSE(lines_.empty());
    EXPECT_NE(lines_.back().find("4"), std::string::npos);
    EXPECT_EQ(get(kSelection, selection::kNsel), 0);
}

TEST_F(SkinfSkinSelection, AFailingCallEndsTheStepWithNothingMoreWritten) {
    // The count is written first and elem1 second. When the second write fails, the count already
    // stands at 1, elem1 is still 0, and the step ends before the highlighting.
    host::journal::fail("GIAMOD", 7, 2);  // elem1, after nsel
    pick("SKIN1", skin_);
    EXPECT_EQ(get(kSelection, selection::kNsel), 1);
    EXPECT_EQ(get(kSelection, selection::kElem1), 0);
    EXPECT_FALSE(lit(skin_));
}

// The radius keyed for a fillet is checked against the model's lengths, kept and shown.
class SkinfFilletRadius : public SkinfDialogue {
  protected:
    void SetUp() override {
        SkinfDialogue::SetUp();
        host::dm::reset();
        start();
        int ier = 0;
        // The limits are read from the model itself, so the refusal test works with the exact
        // boundary values instead of fixed numbers.
        ASSERT_EQ(girtol(&one_, &tol_[0], &tol_[1], &tol_[2], &tol_[3], &tol_[4], &ier), 0);
    }
    void TearDown() override {
        end();
        host::dm::reset();
        SkinfDialogue::TearDown();
    }
    // Puts one real value in the field VALST, in place of whatever was there, and runs the step
    // that checks it. kind has to be set along with real, because a value carries its type with
    // it.
    void key(double v) {
        host::dialogue::Value value;
        value.kind = host::dialogue::kReal;
        value.real = v;
        host::dialogue::fields().by_key("VALST")->values.assign(1, value);
        step("SKTCR2");
    }
    static double user_radius() {
        // The -1 survives when no user value exists. Since a kept radius is positive, -1 then
        // means that nothing was stored.
        double r = -1;
        const int eight = 8;
        int ier = 0;
        vexget("GEOMETRY", "RADIUS  ", &eight, &r, &ier, 8, 8);
        return r;
    }
    double tol_[5] = {};
    const int one_ = 1;
};

TEST_F(SkinfFilletRadius, ANegativeRadiusIsKeptPositiveAndTurnsBothSides) {
    int ier = 0;
    // The sides start with opposite signs, so the test can tell a change of both signs from
    // setting both to one value: 1 and -1 must become -1 and 1.
    ASSERT_EQ(write(kSelection, selection::kSide1, 1, &ier), 0);
    ASSERT_EQ(write(kSelection, selection::kSide2, -1, &ier), 0);
    key(-5);
    EXPECT_DOUBLE_EQ(radius(), 5);
    EXPECT_DOUBLE_EQ(user_radius(), 5);
    EXPECT_EQ(get(kSelection, selection::kSide1), -1);
    EXPECT_EQ(get(kSelection, selection::kSide2), 1);
    EXPECT_TRUE(lines_.empty());
}

TEST_F(SkinfFilletRadius, ANegativeRadiusLeavesTheEdgeResultsInTheSideWords) {
    // In the EDGE fillet the side words hold result skins, which must stay element handles.
    for (int code : {41, 42}) {
        SCOPED_TRACE(code);
        int ier = 0;
        ASSERT_EQ(write(kSettings, settings::kCommandCode, code, &ier), 0);
        ASSERT_EQ(write(kSelection, selection::kSide1, skin_, &ier), 0);
        ASSERT_EQ(write(kSelection, selection::kSide2, skin2_, &ier), 0);
        // The same -5 that turns the sides elsewhere must change the radius alone here; a changed
        // sign would make the stored handles useless as elements.
        key(-5);
        EXPECT_DOUBLE_EQ(radius(), 5);
        EXPECT_EQ(get(kSelection, selection::kSide1), skin_);
        EXPECT_EQ(get(kSelection, selection::kSide2), skin2_);
    }
}

TEST_F(SkinfFilletRadius, ARadiusAtTheModelsLimitsIsRefusedAndNothingKept) {
    // The limits themselves are refused, so the permitted range is open. The sign is dropped
    // before the check, which makes -tol_[0] fail like tol_[0] and minus infinity like infinity.
    // NaN compares false with everything, so the check must accept what lies inside the range
    // instead of rejecting what lies outside.
    for (double v : {tol_[0], tol_[2], -tol_[0], std::nan(""), -std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(v);
        lines_.clear();
        key(v);
        EXPECT_DOUBLE_EQ(radius(), 0);
        EXPECT_DOUBLE_EQ(user_radius(), -1);
        ASSERT_FALSE(lines_.empty());
        EXPECT_NE(lines_.back().find("20003"), std::string::npos) << lines_.back();
    }
}

TEST_F(SkinfFilletRadius, TheRadiusFollowsThePromptDirectly) {
    // Keying the radius first stores it, and SKTCRW then shows it. The number follows the prompt
    // with no blank between them and has four decimals, so 12.5 becomes 12.5000.
    key(12.5);
    host::dialogue::fields().by_key("STD_RAD")->prompt = "STD: RADIUS=";
    step("SKTCRW");
    ASSERT_EQ(host::dm::monitor_lines().size(), 1u);
    EXPECT_EQ(host::dm::monitor_lines()[0], "STD: RADIUS=12.5000                ");
}

}  // namespace
