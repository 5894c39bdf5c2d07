/*
 * Tests how visu objects are loaded on host models and taken out again, through MDLBORN (all at
 * once), MDLINST (one model object at a time) and MDLKILL (unload or delete), with the small
 * helpers MDLKCHK and MDLFLAG. Each test builds objects with the scene, calls a routine, then
 * compares the link records, the relations of the visu object, the session's loaded state and the
 * events. Failures are injected through the host journal, by routine name and call count. Tests
 * that loop over cases clear the host models and the session and build a new scene for each case,
 * because object numbers and loaded models would otherwise carry over.
 */
#include <cmath>

#include "scene.h"

namespace {

using mmdl_test::born;
using mmdl_test::ev;
using mmdl_test::events;
using mmdl_test::install_event_routine;
using mmdl_test::kIdentity;
using mmdl_test::kill;
using mmdl_test::mdlflag;
using mmdl_test::mdlinst;
using mmdl_test::mdlkchk;
using mmdl_test::Placement;
using mmdl_test::Scene;
using mmdl_test::SceneTest;
using mmdl_test::set_variable;
using mmdl_test::shifted;
using mmdl_test::variable;
namespace mm = host::mmsession;

// Number of the host model used by the tests that need just one.
constexpr int kNumberObjects = 3;

// Holds the numbers of the objects a test makes. Those beginning with l are link objects, one for
// each pair of visu object and model object; they carry the overlay number and the placement used
// for loading.
class ModelObjectsTest : public SceneTest {
  protected:
    // A visu object with the active model A and the passive models B (same placement as A) and C
    // (shifted from A by 0, 5, 0).
    void three_models() {
        visu = scene.visu();
        a = scene.model_object(shifted(10, 0, 0));
        b = scene.model_object(shifted(10, 0, 0));
        c = scene.model_object(shifted(10, 5, 0));
        // The order of linking fixes the order of loading: A comes first as the active model, B
        // becomes overlay 1 and C overlay 2.
        la = scene.link(visu, a);
        lb = scene.link(visu, b);
        lc = scene.link(visu, c);
    }
    // The session variables and areas MDLBORN must give back on every exit.
    void expect_cleaned_up() {
        // Variable 40 must be back at 0. Of variable 85 the bit of value 2 alone is checked, since
        // its other bits may belong to the session.
        EXPECT_EQ(variable(40), 0);
        EXPECT_EQ(variable(85) & 2, 0);
        EXPECT_EQ(mm::open_descriptor_areas(), 0);
    }
    int visu = 0, a = 0, b = 0, c = 0, la = 0, lb = 0, lc = 0;
};

TEST_F(ModelObjectsTest, BornLoadsActiveModelAndOverlaysWithTheirPlacements) {
    three_models();
    int ier = -1;
    ASSERT_EQ(born(kNumberObjects, visu, a, &ier), 0) << ier;
    EXPECT_EQ(ier, 0);
    const auto loaded = mm::loaded(kNumberObjects);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->active, a);
    ASSERT_EQ(loaded->overlays.size(), 2u);
    EXPECT_EQ(loaded->overlays[0].model_object, b);
    EXPECT_EQ(loaded->overlays[1].model_object, c);
    // B sits where A does: not moved. C is moved by its offset from A, exactly.
    EXPECT_FALSE(loaded->overlays[0].moved);
    // (10, 5, 0) less (10, 0, 0) gives (0, 5, 0). The values are whole numbers, so exact
    // comparison holds.
    ASSERT_TRUE(loaded->overlays[1].moved);
    EXPECT_EQ(*loaded->overlays[1].moved, shifted(0, 5, 0));

    // Once shown, the visu object's first relation goes to the host model's element, with kind 5;
    // the model objects follow in link order.
    EXPECT_EQ(Scene::targets(visu), (std::vector<int>{loaded->element, a, b, c}));
    EXPECT_EQ(mm::relations(visu)[0].second, 5);
    EXPECT_EQ(Scene::overlay_of(la), 0);
    // The active model's link keeps the placement in the work area, while the overlays' links hold
    // theirs relative to A: the identity for B, which sits where A does.
    EXPECT_EQ(Scene::placement_of(la), shifted(10, 0, 0));
    EXPECT_EQ(Scene::overlay_of(lb), 1);
    EXPECT_EQ(Scene::placement_of(lb), kIdentity);
    EXPECT_EQ(Scene::overlay_of(lc), 2);
    // Event names are padded to 8 characters, hence the blank after AFT_ADD. The active model is
    // told of first, then the overlays in order.
    EXPECT_EQ(events(), (std::vector<std::string>{ev("AFT_ADD ", kNumberObjects, a), ev("AFT_ADD ", kNumberObjects, b),
                                                  ev("AFT_ADD ", kNumberObjects, c)}));
    expect_cleaned_up();
}

// An overlay is placed in the coordinates of a turned active model: B's origin, 1 along x of the
// work area, lies 1 along -y of A, whose x axis runs along y.
TEST_F(ModelObjectsTest, OverlayOfATurnedActiveModelIsPlacedInItsCoordinates) {
    const Placement turned{0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0};
    // Each work area vector is measured along A's axes, x = (0, 1, 0) and y = (-1, 0, 0). B's
    // origin (1, 0, 0) gives 0 and -1, so (0, -1, 0); B's x axis gives the same, and its y axis
    // (0, 1, 0) gives (1, 0, 0).
    const Placement relative{0, -1, 0, 1, 0, 0, 0, 0, 1, 0, -1, 0};
    // MDLBORN and MDLINST must both arrive at the same relative placement, so the same scene goes
    // through each.
    for (const bool through_inst : {false, true}) {
        visu = scene.visu();
        a = scene.model_object(turned);
        b = scene.model_object(shifted(1, 0, 0));
        la = scene.link(visu, a);
        lb = scene.link(visu, b);
        int ier = 0;
        if (through_inst) {
            // The first call finds nothing loaded and activates A; the second adds B as its
            // overlay.
            ASSERT_EQ(mdlinst(&kNumberObjects, &visu, &a, &ier), 0) << ier;
            ASSERT_EQ(mdlinst(&kNumberObjects, &visu, &b, &ier), 0) << ier;
        } else {
            ASSERT_EQ(born(kNumberObjects, visu, a, &ier), 0) << ier;
        }
        EXPECT_EQ(Scene::placement_of(lb), relative) << (through_inst ? "MDLINST" : "MDLBORN");
        const auto loaded = mm::loaded(kNumberObjects);
        ASSERT_TRUE(loaded && loaded->overlays.size() == 1 && loaded->overlays[0].moved);
        EXPECT_EQ(*loaded->overlays[0].moved, relative);
        // Unloads everything, so that the host model number is free for the second round.
        ASSERT_EQ(kill(visu, 0, 1, &ier), 0) << ier;
    }
}

// With the module's debug switch on, the routine traces its steps under its name.
TEST_F(ModelObjectsTest, BornTracesItsStepsWhenDebugging) {
    three_models();
    int ier = 0;
    // The module must be loaded before its block can be asked for below.
    ASSERT_NE(host::binder::load("MULTIMDL", &ier), nullptr);
    {
        // The debug switch is set while the module's block is the current one, so it takes effect
        // for MULTIMDL. The scope ends before MDLBORN is called.
        host::binder::ModuleScope in(host::binder::block_of("MULTIMDL"));
        host::set_debug_switch(true);
    }
    ASSERT_EQ(born(kNumberObjects, visu, a, &ier), 0);
    {
        host::binder::ModuleScope in(host::binder::block_of("MULTIMDL"));
        host::set_debug_switch(false);
    }
    // The line for a passive model appears twice, once for B and once for C.
    EXPECT_EQ(trace_, (std::vector<std::string>{
                          "MDLBORN  INSTANCIATION DE VISU DU MODELE= 3", "MDLBORN  INSTANCIATION EFFECTIVE DU MODEL ACTIF",
                          "MDLBORN  REMISE A JOUR DE LA VISU", "MDLBORN  CHARGEMENT DE MODEL PASSIF",
                          "MDLBORN  CHARGEMENT DE MODEL PASSIF", "MDLBORN  INSTANCIATION OK"}));
}

// Two visu objects on two host models: each holds its own active model and overlay.
TEST_F(ModelObjectsTest, TwoModelsOverlaidStayApart) {
    // Each visu object has one overlay, shifted along a different axis, so a placement written to
    // the wrong link would be noticed.
    const int v1 = scene.visu(), v2 = scene.visu();
    const int a1 = scene.model_object(), b1 = scene.model_object(shifted(1, 0, 0));
    const int a2 = scene.model_object(), b2 = scene.model_object(shifted(0, 2, 0));
    scene.link(v1, a1);
    const int l1 = scene.link(v1, b1);
    scene.link(v2, a2);
    const int l2 = scene.link(v2, b2);
    int ier = 0;
    ASSERT_EQ(born(3, v1, a1, &ier), 0) << ier;
    ASSERT_EQ(born(4, v2, a2, &ier), 0) << ier;
    const auto m3 = mm::loaded(3), m4 = mm::loaded(4);
    ASSERT_TRUE(m3 && m4);
    EXPECT_EQ(m3->active, a1);
    EXPECT_EQ(m4->active, a2);
    ASSERT_EQ(m3->overlays.size(), 1u);
    ASSERT_EQ(m4->overlays.size(), 1u);
    EXPECT_EQ(m3->overlays[0].model_object, b1);
    EXPECT_EQ(m4->overlays[0].model_object, b2);
    EXPECT_EQ(Scene::placement_of(l1), shifted(1, 0, 0));
    EXPECT_EQ(Scene::placement_of(l2), shifted(0, 2, 0));
    // The host finds each visu object from its number and back.
    for (const auto& [number, v] : {std::pair{3, v1}, std::pair{4, v2}}) {
        // mdlwa goes from the host model number to the visu object and mdlaw from the visu object
        // back to the number, with flag 1 when it is shown.
        int found = 0, flag = 0, back = 0;
        EXPECT_EQ(mdlwa(&number, &found, &ier), 0);
        EXPECT_EQ(found, v);
        EXPECT_EQ(mdlaw(&v, &flag, &back, &ier), 0);
        EXPECT_EQ(flag, 1);
        EXPECT_EQ(back, number);
    }

    // Unloading the first leaves the second as it was.
    ASSERT_EQ(kill(v1, 0, 1, &ier), 0) << ier;
    EXPECT_FALSE(mm::loaded(3));
    ASSERT_TRUE(mm::loaded(4));
    EXPECT_EQ(mm::loaded(4)->overlays.size(), 1u);
    // An overlay number of -1 in the link record means not loaded.
    EXPECT_EQ(Scene::overlay_of(l1), -1);
    EXPECT_EQ(Scene::overlay_of(l2), 1);
}

TEST_F(ModelObjectsTest, BornWithoutModelObjectReloadsOverlaysSilently) {
    three_models();
    int ier = 0;
    ASSERT_EQ(born(kNumberObjects, visu, a, &ier), 0);
    // The passive models out, the active one kept.
    ASSERT_EQ(kill(visu, -1, 1, &ier), 0) << ier;
    // Overlay -1 with mode 1 unloads the passive models but leaves the host model and its active
    // model in place.
    ASSERT_TRUE(mm::loaded(kNumberObjects));
    EXPECT_TRUE(mm::loaded(kNumberObjects)->overlays.empty());
    EXPECT_EQ(Scene::overlay_of(lb), -1);
    events().clear();
    // Recording starts after the first MDLBORN, which does activate A, so the count of MDLACT
    // below concerns the reload alone.
    host::journal::record(true);
    // Model object 0 asks for the overlays to be loaded again without touching the active model.
    // They get their old numbers 1 and 2 back.
    ASSERT_EQ(born(kNumberObjects, visu, 0, &ier), 0) << ier;
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(host::journal::count("MDLACT"), 0);
    EXPECT_EQ(mm::loaded(kNumberObjects)->overlays.size(), 2u);
    EXPECT_EQ(Scene::overlay_of(lb), 1);
    EXPECT_EQ(Scene::overlay_of(lc), 2);
}

// Passive models that do not load stay unloaded behind the loaded ones, the last failure first,
// and the routine ends with the warning 285 and its count.
TEST_F(ModelObjectsTest, PassiveModelsThatFailGoLastWithAWarning) {
    visu = scene.visu();
    a = scene.model_object();
    const int p1 = scene.model_object(), p2 = scene.model_object(), p3 = scene.model_object();
    scene.link(visu, a);
    const int l1 = scene.link(visu, p1), l2 = scene.link(visu, p2), l3 = scene.link(visu, p3);
    // Call counts run from the moment of the request: this one meets the load of p1.
    host::journal::fail("MDLOVL", 756, 1);
    host::journal::fail("MDLOVL", 756, 1);  // the second call from now: p2
    int ier = 0;
    // The return value 2 stands for a warning, against 0 for success and 1 for failure. The loaded
    // models remain in place.
    ASSERT_EQ(born(kNumberObjects, visu, a, &ier), 2);
    EXPECT_EQ(ier, 285);
    const auto m = mm::loaded(kNumberObjects);
    ASSERT_TRUE(m);
    // From a, p1, p2, p3 the loaded p3 moves up behind a; p2, the last failure, comes before p1.
    // Loaded models thus stay in one run and p3 becomes overlay 1.
    EXPECT_EQ(Scene::targets(visu), (std::vector<int>{m->element, a, p3, p2, p1}));
    EXPECT_EQ(Scene::overlay_of(l1), -1);
    EXPECT_EQ(Scene::overlay_of(l2), -1);
    EXPECT_EQ(Scene::overlay_of(l3), 1);
    EXPECT_EQ(m->warnings, 2);
    EXPECT_EQ(mm::posted_warnings(), std::vector<int>{285});
    // A model that fails to load is told of with BEF_DROP alone, with no AFT_ADD before it and no
    // AFT_DROP after it.
    EXPECT_EQ(events(), (std::vector<std::string>{ev("AFT_ADD ", kNumberObjects, a), ev("BEF_DROP", kNumberObjects, p1),
                                                  ev("BEF_DROP", kNumberObjects, p2), ev("AFT_ADD ", kNumberObjects, p3)}));
    expect_cleaned_up();
}

TEST_F(ModelObjectsTest, WarningOrFailureWithdrawnByTheHostGivesZero) {
    struct Case {
        const char* what;
        const char* routine;
        int code;
    };
    // Without the withdrawal the first case would end with a warning, as in the test above, and
    // the second with a failure.
    for (const Case& c : {Case{"warning", "MDLOVL", 756}, Case{"failure", "MDLQRY", 9999}}) {
        SCOPED_TRACE(c.what);
        host::model::clear_all();
        mm::reset();
        scene = Scene();
        three_models();
        // With this switch on, the host withdraws the error, and the routine must then return 0
        // with ier 0 and still give its variables back. It is switched off at the end of each case
        // so that the next scene is built under normal rules.
        host::set_withdraw_errors(true);
        host::journal::fail(c.routine, c.code);
        int ier = -1;
        EXPECT_EQ(born(kNumberObjects, visu, a, &ier), 0);
        EXPECT_EQ(ier, 0);
        expect_cleaned_up();
        host::set_withdraw_errors(false);
    }
}

// A host call failing at any point fails the routine with the callee's error, gives the
// session variables and the descriptor area back and erases nothing.
TEST_F(ModelObjectsTest, InjectedHostFailuresReachTheFailureExit) {
    struct Case {
        const char* routine;
        // Which call of the routine fails, counted from 1 after the request. MDLQRY, GMDWRI and
        // MDLVIS are listed twice, to fail at a first and at a later step.
        int nth;
        int expected;  // ier after the call
    };
    // Two entries stand out. A failure of LDM2MET is reported under the module's own code for no
    // meta model. MDLOVL with 282 fails the whole routine, while 756 from the same call just
    // leaves that passive model unloaded with a warning.
    const Case cases[] = {
        {"LDM2MET", 1, mm::err::kNoMetaModel}, {"GMUPPL", 1, 9999}, {"MDABEG", 1, 9999},
        {"GMAREL", 1, 9999},  {"GMARLN", 1, 9999}, {"GMATLN", 1, 9999}, {"MDLQRY", 1, 9999},
        {"MDLACT", 1, 9999},  {"GMASUB", 1, 9999}, {"GMDRDV", 1, 9999}, {"GMDWRI", 1, 9999},
        {"LECIVI", 1, 9999},  {"MDLVIS", 1, 9999}, {"MDLQRY", 2, 9999}, {"GMDWRI", 2, 9999},
        {"MDLOVL", 1, 282},   {"MDLVIS", 2, 9999}, {"MDMDEF", 1, 9999},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.routine) + " call " + std::to_string(k.nth));
        host::model::clear_all();
        mm::reset();
        guerjo();
        scene = Scene();
        three_models();
        // MDMDEF is reached only once a passive model failed.
        if (std::string(k.routine) == "MDMDEF") host::journal::fail("MDLOVL", 756);
        // The injected code is the expected one, except for LDM2MET: there 9999 goes in and
        // another code must come out.
        host::journal::fail(k.routine, k.expected == mm::err::kNoMetaModel ? 9999 : k.expected, k.nth);
        const int before = mm::failed_brackets();
        int ier = 0;
        EXPECT_EQ(born(kNumberObjects, visu, a, &ier), 1);
        EXPECT_EQ(ier, k.expected);
        // The bracket opened by MDLBORN must be closed as failed, and just once.
        EXPECT_EQ(mm::failed_brackets(), before + 1);
        expect_cleaned_up();
        for (int e : {visu, a, b, c, la, lb, lc}) EXPECT_TRUE(mm::object_live(e)) << e;
    }
}

// Damaged records and unknown objects get a clear error; what was stored stays.
TEST_F(ModelObjectsTest, DamagedRecordsAndUnknownObjectsAreRefused) {
    // Each case overwrites one record of B's link, or names a visu object that does not exist.
    // Record 2 is read by MDLBORN; record 3, with the overlay number and 12 doubles, is read by
    // MDLKILL.
    struct Case {
        const char* what;
        bool kill;   // read by MDLKILL after a good MDLBORN, else by MDLBORN
        int record;  // of the passive model's link, 0 for none
        std::vector<int> ints;
        std::vector<double> doubles;
        int visu;  // 0: the scene's
        int code;
    };
    // Too much data, such as 13 doubles or two integers, gives kRecordRoom; too little, such as 5
    // or 11 doubles, gives kBadRecord. A record of the right size with a term that is not finite
    // gives kBadPlacement.
    const Case cases[] = {
        {"placement of five doubles", false, 2, {}, std::vector<double>(5, 1.0), 0, mm::err::kBadRecord},
        {"placement of 13 doubles", false, 2, {}, std::vector<double>(13, 1.0), 0, mm::err::kRecordRoom},
        {"visu object that does not show the model", false, 0, {}, {}, 999999, 280},
        {"link record of two integers", true, 3, {1, 2}, std::vector<double>(12, 0.0), 0, mm::err::kRecordRoom},
        {"link record of 11 doubles", true, 3, {1}, std::vector<double>(11, 0.0), 0, mm::err::kBadRecord},
        {"placement shifted by no number", false, 2, {}, {1, 0, 0, 0, 1, 0, 0, 0, 1, std::nan(""), 0, 0}, 0,
         mm::err::kBadPlacement},
        {"link record of an infinite term", true, 3, {2}, {1, 0, 0, 0, HUGE_VAL, 0, 0, 0, 1, 0, 0, 0}, 0,
         mm::err::kBadPlacement},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        host::model::clear_all();
        mm::reset();
        guerjo();
        scene = Scene();
        three_models();
        int ier = 0;
        // A good load must come first here, as MDLKILL reads the link record once the visu object
        // is shown; the damage is done after it.
        if (k.kill) {
            ASSERT_EQ(born(kNumberObjects, visu, a, &ier), 0);
        }
        if (k.record) mm::write_record(lb, k.record, k.ints, k.doubles);
        if (k.kill) {
            EXPECT_EQ(kill(visu, 0, 0, &ier), 1);
            // Variable 31 is back at 0 although the deletion stopped half way through its checks.
            EXPECT_EQ(variable(31), 0);
        } else {
            EXPECT_EQ(born(kNumberObjects, k.visu ? k.visu : visu, a, &ier), 1);
            expect_cleaned_up();
        }
        EXPECT_EQ(ier, k.code);
        for (int e : {visu, a, b, c, la, lb, lc}) EXPECT_TRUE(mm::object_live(e)) << e;
        // The refused record is not repaired or cleared: its integers are still those written
        // above.
        if (k.record) {
            EXPECT_EQ(mm::record_ints(lb, k.record), k.ints);
        }
    }
}

// Deleting and adding: a host call failing at any point fails the routine with its error and gives
// session variable 31 back; a refused erasure of the visu object leaves it linked to itself.
TEST_F(ModelObjectsTest, InjectedHostFailuresFailKillAndInst) {
    // The same table serves both routines; inst tells which one is called and which scene it
    // needs.
    struct Case {
        const char* routine;
        int nth;
        bool inst;  // MDLINST of C into a visu object showing A and B; else MDLKILL deleting all
    };
    const Case cases[] = {
        {"GMUPPL", 1, false}, {"GMARLN", 1, false}, {"GMAREL", 1, false}, {"GMDRDV", 1, false},
        {"GIRTPS", 1, false}, {"GMASST", 1, false}, {"GMASEL", 1, false}, {"LDMASM", 1, false},
        {"GMASLN", 1, false}, {"LMCALL", 1, false}, {"GMAUNL", 1, false}, {"GIERAS", 1, false},
        {"GMARES", 1, false}, {"MDLDAL", 1, false}, {"GMDRDL", 1, false}, {"MDLDRP", 1, false},
        {"GIERAS", 7, false}, {"GMARLN", 1, true}, {"GMARES", 1, true}, {"GMDRDV", 3, true},
        {"MDLOVL", 1, true},  {"MDLMOV", 1, true}, {"LECIVI", 1, true}, {"MDLVIS", 1, true},
        {"GMDWRI", 1, true},  {"LMCALL", 1, true}, {"GIUCNZ", 1, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.routine) + " call " + std::to_string(k.nth) + (k.inst ? " of MDLINST" : ""));
        host::model::clear_all();
        mm::reset();
        guerjo();
        scene = Scene();
        visu = scene.visu();
        a = scene.model_object();
        b = scene.model_object();
        c = scene.model_object(shifted(0, 1, 0));
        scene.link(visu, a);
        scene.link(visu, b);
        int ier = 0;
        ASSERT_EQ(born(kNumberObjects, visu, a, &ier), 0) << host::error_message(ier);
        // C is linked after MDLBORN has run, so that it is in the visu object but not yet loaded
        // when MDLINST is called.
        if (k.inst) scene.link(visu, c);
        // Any value other than 0 would do: it shows that the old value is put back and not simply
        // cleared.
        set_variable(31, 17);
        // For the call by name, the event routine refuses the event: that fails the routine too.
        const bool event = std::string(k.routine) == "LMCALL";
        // The event routine itself returns the error 6326 here, so this case also shows that a
        // refusal by the called routine is passed on with its own code.
        if (event)
            install_event_routine(6326);
        else
            host::journal::fail(k.routine, 9999, k.nth);
        EXPECT_EQ(k.inst ? mdlinst(&kNumberObjects, &visu, &c, &ier) : kill(visu, 0, 0, &ier, 5), 1);
        EXPECT_EQ(ier, event ? 6326 : 9999);
        EXPECT_EQ(variable(31), 17);
        // The seventh erasure is that of the visu object itself. By then its model objects are
        // gone, so its one relation goes to itself with kind 5, the form of a visu object that is
        // not shown.
        if (std::string(k.routine) == "GIERAS" && k.nth == 7) {
            EXPECT_TRUE(mm::object_live(visu));
            EXPECT_EQ(mm::relations(visu), (std::vector<std::pair<int, int>>{{visu, 5}}));
        }
        // Puts the accepting event routine back and clears the injected failures before the next
        // case builds its scene.
        install_event_routine();
        host::journal::reset();
    }
}

TEST_F(ModelObjectsTest, KillingTheActiveModelDeletesItsObjectsAndDropsTheModel) {
    three_models();
    int ier = 0;
    ASSERT_EQ(born(kNumberObjects, visu, a, &ier), 0);
    // The host model's element and A's zone are fetched before the deletion, because neither can
    // be asked for once the model is dropped.
    const int host_model = mm::loaded(kNumberObjects)->element;
    int zone_a = 0;
    const int key = mm::kMetaModel;
    gmares(&key, &a, &zone_a, &ier);
    events().clear();
    ASSERT_EQ(kill(visu, 0, 0, &ier), 0) << host::error_message(ier);
    EXPECT_EQ(ier, 0);
    // Dropping runs backwards, from the last overlay to the active model, with a pair of events
    // for each. The active model goes last since the overlays lie on it.
    EXPECT_EQ(events(), (std::vector<std::string>{ev("BEF_DROP", kNumberObjects, c), ev("AFT_DROP", kNumberObjects, c),
                                                  ev("BEF_DROP", kNumberObjects, b), ev("AFT_DROP", kNumberObjects, b),
                                                  ev("BEF_DROP", kNumberObjects, a), ev("AFT_DROP", kNumberObjects, a)}));
    for (int e : {visu, a, b, c, la, lb, lc, zone_a, host_model}) EXPECT_FALSE(mm::object_live(e)) << e;
    EXPECT_FALSE(mm::loaded(kNumberObjects));
    // The scene's default visu object is not part of what was shown and must outlive the deletion.
    EXPECT_TRUE(mm::object_live(scene.default_visu));
    EXPECT_EQ(variable(31), 0);
}

// Unloading or deleting overlay 2 of overlays 1 to 4: those behind it move up by one; a link
// already not loaded stays so.
TEST_F(ModelObjectsTest, KillingOneOverlayRenumbersTheOnesBehind) {
    // Mode 1 unloads the overlay and keeps its model object; mode -1 deletes the model object as
    // well.
    for (const auto& [mode, kept] : {std::pair{1, true}, std::pair{-1, false}}) {
        SCOPED_TRACE(mode);
        host::model::clear_all();
        mm::reset();
        scene = Scene();
        visu = scene.visu();
        a = scene.model_object();
        std::vector<int> mos, links;
        scene.link(visu, a);
        for (int i = 0; i < 4; ++i) {
            mos.push_back(scene.model_object());
            links.push_back(scene.link(visu, mos.back()));
        }
        int ier = 0;
        ASSERT_EQ(born(kNumberObjects, visu, a, &ier), 0);
        const int minus_one = -1;
        // Marks the fourth link as not loaded by hand, while the host still has its overlay. This
        // is why three overlays remain after one of four is dropped, though two links carry a
        // number.
        mm::write_record(links[3], 3, std::span(&minus_one, 1), kIdentity);
        ASSERT_EQ(kill(visu, 2, mode, &ier), 0) << host::error_message(ier);
        const auto m = mm::loaded(kNumberObjects);
        ASSERT_EQ(m->overlays.size(), 3u);
        EXPECT_EQ(m->overlays[1].model_object, mos[2]);
        EXPECT_EQ(mm::object_live(mos[1]), kept);
        EXPECT_EQ(Scene::overlay_of(links[0]), 1);
        // The link can be read just in the unloading case; deleting the model object takes its
        // link away too.
        if (kept) {
            EXPECT_EQ(Scene::overlay_of(links[1]), -1);
        }
        // Overlay 3 becomes 2. The -1 of the next link must not be counted down to -2, as it is a
        // mark and not a number.
        EXPECT_EQ(Scene::overlay_of(links[2]), 2);
        EXPECT_EQ(Scene::overlay_of(links[3]), -1);
    }
}

// After overlay 1 was unloaded its model object keeps its place, and the host's overlay 1 is now
// the next model's: asking for overlay 1 again drops nothing and renumbers nothing.
TEST_F(ModelObjectsTest, KillingAnOverlayUnloadedBeforeDropsNothing) {
    three_models();
    int ier = 0;
    ASSERT_EQ(born(kNumberObjects, visu, a, &ier), 0);
    // Unloads B, after which C is overlay 1 for the host while B still holds the first place in
    // the visu object.
    ASSERT_EQ(kill(visu, 1, 1, &ier), 0);
    ASSERT_EQ(Scene::overlay_of(lb), -1);
    ASSERT_EQ(Scene::overlay_of(lc), 1);
    // Both calls mean B by its place in the visu object. The first finds it unloaded and does
    // nothing; the second deletes B's object, and C stays loaded as overlay 1.
    for (const int mode : {1, -1}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(kill(visu, 1, mode, &ier), 0) << host::error_message(ier);
        EXPECT_EQ(Scene::overlay_of(lc), 1);
        const auto m = mm::loaded(kNumberObjects);
        ASSERT_EQ(m->overlays.size(), 1u);
        EXPECT_EQ(m->overlays[0].model_object, c);
    }
    EXPECT_FALSE(mm::object_live(b));
}

// A model object that is also used elsewhere, with no assembly to release it from, stops the
// deletion before any model object is taken out or any drop told of.
TEST_F(ModelObjectsTest, KillStopsBeforeDeletingWhenAModelObjectIsUsedElsewhere) {
    three_models();
    int ier = 0;
    ASSERT_EQ(born(kNumberObjects, visu, a, &ier), 0);
    // Gives B a reference of kind 3 from an object that is not a link to a visu object, which
    // makes it used elsewhere.
    mm::add_relation(mm::make_object(1, 1), b, 3);
    events().clear();
    const auto before = mm::relations(visu);
    for (const int mode : {0, -1}) {
        SCOPED_TRACE(mode);
        guerjo();
        EXPECT_EQ(kill(visu, 0, mode, &ier), 1);
        EXPECT_EQ(ier, 6327);
        // The check covers all model objects before the first change, so C, which would be dropped
        // before B, is still there as well.
        EXPECT_EQ(mm::relations(visu), before);
        for (int e : {a, b, c, la, lb, lc}) EXPECT_TRUE(mm::object_live(e)) << e;
        EXPECT_EQ(mm::loaded(kNumberObjects)->overlays.size(), 2u);
        EXPECT_TRUE(events().empty());
    }
}

// A session variable the host cannot read is not written: it could not be given back.
TEST_F(ModelObjectsTest, VariablesTheHostCannotReadAreLeftAsTheyWere) {
    for (const bool in_born : {false, true}) {
        SCOPED_TRACE(in_born ? "MDLBORN, variable 85" : "MDLKILL, variable 31");
        host::model::clear_all();
        mm::reset();
        scene = Scene();
        three_models();
        // The start values are chosen to show a stray write: 4 | 8 lacks the bit of value 2 that
        // MDLBORN works with, and 17 is not 0.
        const int number = in_born ? 85 : 31, kept = in_born ? 4 | 8 : 17;
        set_variable(number, kept);
        // The last argument limits the failure to reads of this one variable; other variables are
        // still read normally.
        host::journal::fail("LDMVDYN", 9999, 1, std::to_string(number));
        int ier = 0;
        // The unreadable variable is no error for the caller: the routine carries on and returns
        // 0.
        EXPECT_EQ(in_born ? born(kNumberObjects, visu, a, &ier) : kill(visu, 0, 1, &ier, 5), 0);
        host::journal::reset();
        EXPECT_EQ(variable(number), kept);
    }
}

// MDLINST failing after the host loaded the overlay, before its link record tells of it, takes the
// overlay out again.
TEST_F(ModelObjectsTest, InstFailingAfterTheLoadLeavesNoOverlay) {
    for (const char* routine : {"GIUCNZ", "LECIVI", "MDLVIS", "GMDWRI"}) {
        SCOPED_TRACE(routine);
        host::model::clear_all();
        mm::reset();
        guerjo();
        scene = Scene();
        visu = scene.visu();
        a = scene.model_object();
        b = scene.model_object(shifted(0, 1, 0));
        scene.link(visu, a);
        int ier = 0;
        ASSERT_EQ(born(kNumberObjects, visu, a, &ier), 0);
        // Linked after MDLBORN, which would otherwise have loaded B as an overlay already.
        lb = scene.link(visu, b);
        host::journal::fail(routine, 9999);
        EXPECT_EQ(mdlinst(&kNumberObjects, &visu, &b, &ier), 1);
        EXPECT_EQ(ier, 9999);
        host::journal::reset();
        // The host's overlay list and the link record must agree again: no overlay loaded, and -1
        // in the link.
        EXPECT_TRUE(mm::loaded(kNumberObjects)->overlays.empty());
        EXPECT_EQ(Scene::overlay_of(lb), -1);
    }
}

TEST_F(ModelObjectsTest, KillRefusesWhatIsNotAVisuObjectOrOutOfRange) {
    three_models();
    int ier = 0;
    ASSERT_EQ(born(kNumberObjects, visu, a, &ier), 0);
    const int not_visu = mm::make_object(40, 1, 3);
    // This object refers to itself with kind 5, as an unshown visu object does, so it is refused
    // for what it is. The next one gets past that check and fails on its first relation, which has
    // kind 3.
    mm::add_relation(not_visu, not_visu, 5);
    const int bad_owner = mm::make_object(40, 3, 3);
    mm::add_relation(bad_owner, bad_owner, 3);
    struct Case {
        const char* what;
        int visu, overlay, mode, code;
        std::string message;  // with the error's parameters
    };
    // With B and C loaded the valid overlay numbers end at 2, so 3 is the first one past the
    // range.
    const Case cases[] = {
        {"overlay past the last", visu, 3, 1, 275, "Overlay 3 is not one of the 2 overlays"},
        {"not a visu object", not_visu, 0, 0, 27, "Object " + std::to_string(not_visu) + " is not a visu object (type 40, subtype 1)"},
        {"relation 1 not to a host model", bad_owner, 0, 0, 280, "The multi-model objects are inconsistent (check 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        guerjo();
        EXPECT_EQ(kill(c.visu, c.overlay, c.mode, &ier), 1);
        EXPECT_EQ(ier, c.code);
        EXPECT_EQ(host::error_message(ier), c.message);
    }
}

TEST_F(ModelObjectsTest, UnloadingAVisuObjectNotShownDoesNothing) {
    three_models();
    const auto before = mm::relations(visu);
    host::journal::record(true);
    int ier = -1;
    // Unloading what is not loaded counts as success: no host drop, no event, and the relations
    // stay as they are.
    EXPECT_EQ(kill(visu, 0, 1, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(mm::relations(visu), before);
    EXPECT_EQ(host::journal::count("MDLDRP"), 0);
    EXPECT_TRUE(events().empty());
}

TEST_F(ModelObjectsTest, UsageCountsVisuLinksAndOtherReferences) {
    const int v1 = scene.visu(), v2 = scene.visu();
    struct Case {
        // The usage is a code rather than a sum: another reference turns 1 into 5 but 2 into 7.
        const char* what;
        int visus;
        bool other;
        int usage;
    };
    for (const Case& c : {Case{"unused", 0, false, 0}, Case{"one visu", 1, false, 1}, Case{"two visus", 2, false, 2},
                          Case{"one visu and another reference", 1, true, 5},
                          Case{"two visus and another reference", 2, true, 7}}) {
        SCOPED_TRACE(c.what);
        // A new model object for each case, since usage is counted per model object; the two visu
        // objects can be shared.
        const int mo = scene.model_object();
        if (c.visus >= 1) scene.link(v1, mo);
        if (c.visus >= 2) scene.link(v2, mo);
        if (c.other) mm::add_relation(mm::make_object(1, 1), mo, 3);
        int usage = -1, ier = -1;
        EXPECT_EQ(mdlkchk(&mo, &usage, &ier), 0);
        EXPECT_EQ(usage, c.usage);
        EXPECT_EQ(ier, 0);
    }
}

TEST_F(ModelObjectsTest, InstActivatesThenAddsOverlays) {
    visu = scene.visu();
    a = scene.model_object(shifted(1, 0, 0));
    b = scene.model_object(shifted(1, 3, 0));
    la = scene.link(visu, a);
    lb = scene.link(visu, b);
    int ier = -1;
    ASSERT_EQ(mdlinst(&kNumberObjects, &visu, &a, &ier), 0) << ier;
    auto m = mm::loaded(kNumberObjects);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->active, a);
    EXPECT_EQ(Scene::overlay_of(la), 0);
    // MDLINST writes the identity for the active model, although A stands at (1, 0, 0). MDLBORN
    // stores the model's own placement there instead.
    EXPECT_EQ(Scene::placement_of(la), kIdentity);
    ASSERT_EQ(mdlinst(&kNumberObjects, &visu, &b, &ier), 0) << ier;
    // Read again after the second call, to see the state with the overlay. B's (1, 3, 0) less A's
    // (1, 0, 0) gives the (0, 3, 0) checked below.
    m = mm::loaded(kNumberObjects);
    ASSERT_EQ(m->overlays.size(), 1u);
    EXPECT_EQ(m->overlays[0].model_object, b);
    EXPECT_EQ(Scene::overlay_of(lb), 1);
    EXPECT_EQ(Scene::placement_of(lb), shifted(0, 3, 0));
    EXPECT_EQ(Scene::targets(visu), (std::vector<int>{m->element, a, b}));
    EXPECT_EQ(events(), (std::vector<std::string>{ev("AFT_ADD ", kNumberObjects, a), ev("AFT_ADD ", kNumberObjects, b)}));
    // The active model cannot be added again.
    EXPECT_EQ(mdlinst(&kNumberObjects, &visu, &a, &ier), 1);
    EXPECT_EQ(ier, 280);
}

TEST_F(ModelObjectsTest, FlagKeepsOneSlot) {
    struct Case {
        int index, mode, value, expected;
    };
    const int one = 1, store = 1, read = 0;
    int v = 42;
    mdlflag(&one, &store, &v);
    // Mode 1 stores and mode 0 reads, both for index 1. Another index or an unknown mode sets the
    // caller's value to 0, so the 5 passed in does not come back.
    for (const Case& c : {Case{1, 0, 0, 42}, Case{0, 0, 5, 0}, Case{2, 1, 5, 0}, Case{1, 3, 5, 0}}) {
        int value = c.value;
        EXPECT_EQ(mdlflag(&c.index, &c.mode, &value), 0);
        EXPECT_EQ(value, c.expected) << c.index << " mode " << c.mode;
    }
    v = 0;
    // A last read shows that the refused calls, one of them a store of 5 through index 2, left the
    // slot alone.
    mdlflag(&one, &read, &v);
    EXPECT_EQ(v, 42) << "nothing stored through another index or mode";
}

}  // namespace
