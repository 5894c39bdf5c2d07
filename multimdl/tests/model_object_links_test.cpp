#include "host/model/routines.h"
#include "scene.h"

namespace {

using mmdl_test::born;
using mmdl_test::ev;
using mmdl_test::events;
using mmdl_test::kIdentity;
using mmdl_test::kill;
using mmdl_test::mdlkchk;
using mmdl_test::mdlocre;
using mmdl_test::mdlodel;
using mmdl_test::mdlolnk;
using mmdl_test::Placement;
using mmdl_test::Scene;
using mmdl_test::SceneTest;
using mmdl_test::shifted;
namespace mm = host::mmsession;

constexpr int kNumberLinks = 5;

class ModelObjectLinksTest : public SceneTest {
  protected:
    // A model object made and linked by the module itself.
    int created(int visu, const Placement& p, int drawing = 0) {
        const int zone = Scene::zone();
        int mo = 0, ier = 0, value = 0;
        EXPECT_EQ(mdlocre(&zone, &drawing, p.data(), &mo, &ier), 0) << host::error_message(ier);
        if (visu) {
            EXPECT_EQ(mdlolnk(&visu, &mo, &value, &ier), 0) << host::error_message(ier);
        }
        return mo;
    }
    // The live elements of the meta model, identifier records included: a model object taken
    // away takes its name with it.
    static int live_objects() {
        const int last = host::model::slot(mm::kMetaModel)->elements();
        int n = 0;
        for (int e = 1; e <= last; ++e)
            if (mm::object_live(e)) ++n;
        return n;
    }
    // The link object of a model object in a visu object.
    static int link_of(int mo, int visu) {
        for (const auto& [target, kind] : mm::relations(mo))
            if (kind == 3 && !mm::relations(target).empty() && mm::relations(target)[0].first == visu) return target;
        return 0;
    }
};

TEST_F(ModelObjectLinksTest, CreatedModelObjectCarriesItsPlacementGroupLinkAndName) {
    const int zone = Scene::zone();
    const int drawing = 0;
    const Placement p = shifted(4, 5, 6);
    int mo = 0, ier = -1;
    ASSERT_EQ(mdlocre(&zone, &drawing, p.data(), &mo, &ier), 0) << host::error_message(ier);
    EXPECT_EQ(mm::record_doubles(mo, 2), std::vector<double>(p.begin(), p.end()));
    EXPECT_EQ(mm::record_ints(mo, 414), std::vector<int>{1});
    int zone_back = 0;
    const int key = mm::kMetaModel;
    gmares(&key, &mo, &zone_back, &ier);
    EXPECT_EQ(zone_back, zone);
    // Model object -> group link -> group -> model object, all of kind 5.
    const auto rel = mm::relations(mo);
    ASSERT_EQ(rel.size(), 1u);
    EXPECT_EQ(rel[0].second, 5);
    const int glink = rel[0].first;
    ASSERT_EQ(mm::relations(glink).size(), 1u);
    const int group = mm::relations(glink)[0].first;
    EXPECT_EQ(mm::relations(glink)[0].second, 5);
    EXPECT_EQ(mm::relations(group), (std::vector<std::pair<int, int>>{{mo, 5}}));
    EXPECT_EQ(Scene::overlay_of(glink), -1);
    int vis = 0, graphic = glink;
    lecivi(&graphic, &vis, &ier);
    EXPECT_EQ(vis, 227);
    // Nothing else refers to it: unused.
    int usage = -1;
    EXPECT_EQ(mdlkchk(&mo, &usage, &ier), 0);
    EXPECT_EQ(usage, 0);
}

// Made and linked by the module, brought in, then deleted with its group link, zone and memory.
TEST_F(ModelObjectLinksTest, CreatedModelsLoadAndDeleteEndToEnd) {
    const int visu = scene.visu();
    const int a = created(visu, kIdentity);
    const int b = created(visu, shifted(0, 0, 2));
    int ier = 0;
    ASSERT_EQ(born(kNumberLinks, visu, a, &ier), 0) << host::error_message(ier);
    const auto m = mm::loaded(kNumberLinks);
    ASSERT_TRUE(m);
    ASSERT_EQ(m->overlays.size(), 1u);
    EXPECT_EQ(*m->overlays[0].moved, shifted(0, 0, 2));
    EXPECT_EQ(Scene::overlay_of(link_of(b, visu)), 1);
    const int glink = mm::relations(a)[0].first;
    int zone = 0;
    const int key = mm::kMetaModel;
    gmares(&key, &a, &zone, &ier);
    ASSERT_EQ(kill(visu, 0, 0, &ier), 0) << host::error_message(ier);
    for (int e : {a, b, glink, zone, visu}) EXPECT_FALSE(mm::object_live(e)) << e;
}

TEST_F(ModelObjectLinksTest, DeletingAnOverlayRenumbersTheOnesBehindAndTellsOfTheDrop) {
    const int visu = scene.visu();
    const int a = created(visu, kIdentity);
    std::vector<int> o;
    for (int i = 0; i < 4; ++i) o.push_back(created(visu, kIdentity));
    int ier = 0;
    ASSERT_EQ(born(kNumberLinks, visu, a, &ier), 0) << host::error_message(ier);
    events().clear();
    const int mode = 0;
    ASSERT_EQ(mdlodel(&visu, &o[1], &mode, &ier), 0) << host::error_message(ier);
    EXPECT_EQ(events(), (std::vector<std::string>{ev("BEF_DROP", kNumberLinks, o[1]), ev("AFT_DROP", kNumberLinks, o[1])}));
    EXPECT_FALSE(mm::object_live(o[1]));
    EXPECT_EQ(Scene::overlay_of(link_of(o[0], visu)), 1);
    EXPECT_EQ(Scene::overlay_of(link_of(o[2], visu)), 2);
    EXPECT_EQ(Scene::overlay_of(link_of(o[3], visu)), 3);
    const auto m = mm::loaded(kNumberLinks);
    ASSERT_EQ(m->overlays.size(), 3u);
    EXPECT_EQ(m->overlays[1].model_object, o[2]);
}

// Overlay 1 unloaded keeps its place in the visu object, so positions no longer follow the
// overlay numbers: removing the model now loaded as overlay 1 renumbers the one loaded behind it.
TEST_F(ModelObjectLinksTest, RemovingAnOverlayAfterAnUnloadRenumbersByTheLinkRecords) {
    const int visu = scene.visu();
    const int a = created(visu, kIdentity);
    std::vector<int> o;
    for (int i = 0; i < 3; ++i) o.push_back(created(visu, kIdentity));
    int ier = 0;
    ASSERT_EQ(born(kNumberLinks, visu, a, &ier), 0) << host::error_message(ier);
    ASSERT_EQ(kill(visu, 1, 1, &ier), 0) << host::error_message(ier);
    ASSERT_EQ(Scene::overlay_of(link_of(o[1], visu)), 1);
    const int mode = -1;
    ASSERT_EQ(mdlodel(&visu, &o[1], &mode, &ier), 0) << host::error_message(ier);
    EXPECT_EQ(Scene::overlay_of(link_of(o[0], visu)), -1);
    EXPECT_EQ(Scene::overlay_of(link_of(o[2], visu)), 1);
    const auto m = mm::loaded(kNumberLinks);
    ASSERT_EQ(m->overlays.size(), 1u);
    EXPECT_EQ(m->overlays[0].model_object, o[2]);
}

TEST_F(ModelObjectLinksTest, ModelObjectShownNowhereIsDeletedWhenUnused) {
    const int visu = scene.visu();
    const int shown = created(visu, kIdentity);
    const int alone = created(0, kIdentity);
    const int zero = 0, mode = 0;
    int ier = -1;
    ASSERT_EQ(mdlodel(&zero, &alone, &mode, &ier), 0) << host::error_message(ier);
    EXPECT_FALSE(mm::object_live(alone));
    // Taken out of every visu object that shows it, and kept with a negative mode.
    const int keep = -1;
    ASSERT_EQ(mdlodel(&zero, &shown, &keep, &ier), 0) << host::error_message(ier);
    EXPECT_TRUE(mm::object_live(shown));
    EXPECT_EQ(Scene::targets(visu), std::vector<int>{visu});
    EXPECT_TRUE(events().empty());
}

TEST_F(ModelObjectLinksTest, ActiveModelOrOneNotShownIsNotRemoved) {
    const int visu = scene.visu(), other = scene.visu();
    const int a = created(visu, kIdentity);
    const int b = created(other, kIdentity);
    int ier = 0;
    ASSERT_EQ(born(kNumberLinks, visu, a, &ier), 0);
    struct Case {
        const char* what;
        int visu, mo, code;
        std::string message;
    };
    const Case cases[] = {
        {"the active model", visu, a, 6334, "Model object " + std::to_string(a) + " is the active model of visu object " + std::to_string(visu)},
        {"not in the visu object", visu, b, 6331,
         "Model object " + std::to_string(b) + " is not in visu object " + std::to_string(visu)},
    };
    const int mode = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        guerjo();
        EXPECT_EQ(mdlodel(&c.visu, &c.mo, &mode, &ier), 1);
        EXPECT_EQ(ier, c.code);
        EXPECT_EQ(host::error_message(ier), c.message);
        EXPECT_TRUE(mm::object_live(c.mo));
    }
}

// A failing host call while a model object is made or linked fails the routine with its error,
// and what the creation had made so far is erased again: no model object is left half made.
TEST_F(ModelObjectLinksTest, InjectedHostFailuresFailCreationAndLinking) {
    struct Case {
        const char* routine;
        int nth;
    };
    for (const Case& c : {Case{"GMACES", 1}, Case{"GMDWRI", 1}, Case{"GMASST", 1}, Case{"GMACST", 1},
                          Case{"DEFVIS", 1}, Case{"MODVIS", 1}, Case{"GMALNK", 1}, Case{"GMALNK", 3},
                          Case{"GMARLN", 1}}) {
        SCOPED_TRACE(std::string(c.routine) + " call " + std::to_string(c.nth));
        guerjo();
        const int zone = Scene::zone();
        const int drawing = 1;
        const int before = live_objects();
        host::journal::fail(c.routine, 9999, c.nth);
        int mo = 0, ier = 0;
        EXPECT_EQ(mdlocre(&zone, &drawing, kIdentity.data(), &mo, &ier), 1);
        EXPECT_EQ(ier, 9999);
        host::journal::reset();
        EXPECT_EQ(mo, 0);
        EXPECT_EQ(live_objects(), before);
        EXPECT_EQ(Scene::targets(scene.manager)[8], scene.manager);
    }
}

// Linking that fails leaves the model object and the visu object as they were, with no link
// object made for them.
TEST_F(ModelObjectLinksTest, AFailedLinkLeavesNoLinkBehind) {
    const int visu = scene.visu();
    const int mo = created(0, kIdentity);
    struct Case {
        const char* routine;
        int nth;
    };
    for (const Case& c : {Case{"GMACES", 1}, Case{"MODVIS", 1}, Case{"GMDWRI", 2}, Case{"GMALNK", 1},
                          Case{"GMALNK", 2}, Case{"GMALNK", 3}}) {
        SCOPED_TRACE(std::string(c.routine) + " call " + std::to_string(c.nth));
        guerjo();
        const auto mo_before = mm::relations(mo), visu_before = mm::relations(visu);
        const int before = live_objects();
        host::journal::fail(c.routine, 9999, c.nth);
        int ier = 0, value = 0;
        EXPECT_EQ(mdlolnk(&visu, &mo, &value, &ier), 1);
        EXPECT_EQ(ier, 9999);
        host::journal::reset();
        EXPECT_EQ(mm::relations(mo), mo_before);
        EXPECT_EQ(mm::relations(visu), visu_before);
        EXPECT_EQ(live_objects(), before);
    }
}

// Deleting a model object that nothing uses points the management object's current visu, model
// and zone objects at itself; a deletion that fails gives them back as well.
TEST_F(ModelObjectLinksTest, AFailedDeletionKeepsTheCurrentObjects) {
    const int v = scene.visu(), current = scene.visu();
    const int mo = scene.model_object();
    scene.link(v, mo);
    const int key = mm::kMetaModel;
    int ier = 0;
    gmuppl("MULTIMOD", &ier, 8);
    for (const int r : {4, 5, 6}) gmasub(&key, &scene.manager, &r, &current, &ier);
    const auto before = mm::relations(scene.manager);
    // The first erasure is the link object's, the second the group link's.
    host::journal::fail("GIERAS", 9999, 2);
    const int mode = 0;
    EXPECT_EQ(mdlodel(&v, &mo, &mode, &ier), 1);
    EXPECT_EQ(ier, 9999);
    host::journal::reset();
    EXPECT_EQ(mm::relations(scene.manager), before);
}

}  // namespace
