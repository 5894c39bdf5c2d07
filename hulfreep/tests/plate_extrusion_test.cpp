// The solid of a free plate from its own data: a prism of its contour between its faces on a
// face, an extrusion of its support's profile by its signed thickness on a solid, and what each
// leaves in the model.
#include <array>
#include <cmath>
#include <string>

#include "host/kernel/declared.h"
#include "host/kernel/parametric_solids.h"
#include "host/kernel/solid_sections.h"
#include "host/model/definition_values.h"
#include "host/model/element_erasers.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/objects/routines.h"
#include "host/ship/plate_extrusions.h"
#include "host/ship/plate_family.h"
#include "host/ship/plate_solids.h"
#include "host/ship/support_objects.h"
#include "hulfreep/tests/ship_fixture.h"

// The module's routines as the stage's sources give them (the module's header and the host's
// ship services name one routine apart).
extern "C" {
int sh2soep(const int* model, const int* part, const int* list, int* solid, int* ier);
int sh2nsg(const int* model, const int* element, const int* show, int* ier);
}

namespace hulfreep_test {
namespace {

namespace solids = host::kernel::solids;
using host::ship::PlaneData;

// Plane data of a level plane at height z: axes x and y, normal z.
PlaneData level(double z) { return {0, 1, 0, 0, 0, 1, z, 0, 0}; }

class PlateExtrusion : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        objects::define_class("F2SUBPLA", "F2BPLATE");
        objects::define_class("F2COVER ", "F2BPLATE");
        objects::define_class("F2WEB   ");
        objects::define_group("F2THICKN", {{"F2THICKN", objects::Type::kDouble, 0},
                                           {"F2OREXTR", objects::Type::kInt, 0}});
        auto& m = *host::model::slot(kModel);
        // The deck's contour: two lines of a 10 m by 4 m outline on z = 0.
        const double a[3] = {0, 0, 0}, b[3] = {10000, 0, 0}, c[3] = {0, 4000, 0};
        ASSERT_EQ(host::model::make_line(m, a, 1, b, 1, &edge), 0);
        ASSERT_EQ(host::model::make_line(m, a, 1, c, 1, &side), 0);
        face = element(18);
        int ier = 0;
        double t[5];
        girtol(&kModel, &t[0], &t[1], &t[2], &t[3], &t[4], &ier);
        t1 = t[0];
        gircur(&kModel, &ws, &master, &draft, &plane_before, &view, &layer, &ier);
        int temporary = 0, workspace = 0;
        girenv(&temporary, &axis_before, &workspace, &ier);
        girbrp(&kModel, &mode_before, &ier);
        host::kernel::declare("GIWBOP", "", {});
        objects::checkpoint();
    }
    void thickness(int part, double value, int orientation) {
        int ier = 0, occurrence = 0;
        ASSERT_EQ(gj0ami(&kModel, &part, "F2THICKN", &occurrence, "F2THICKN", "ADD     ", &value, &ier, 8, 8, 8), 0);
        ASSERT_EQ(
            gj0ami(&kModel, &part, "F2THICKN", &occurrence, "F2OREXTR", "REPLACE ", &orientation, &ier, 8, 8, 8), 0);
    }
    // A plate on the face, 12 thick, with the deck's contour; on a web unless plain.
    int plate_on_face(const char* cls, bool plain, int orientation = 1) {
        const int p = object(cls);
        thickness(p, 12, orientation);
        host::ship::set_geometry_word(kModel, p, face);
        host::ship::set_plate_axes(kModel, p, level(0));
        host::ship::set_face_contour(kModel, face, {4, level(0), 0, 1});
        host::ship::set_face_plane(kModel, face, level(0));
        host::ship::set_plate_contour(kModel, p, {edge, side});
        host::ship::set_part_box(kModel, p, {0, 0, 0}, {10000, 4000, 12});
        if (!plain) objects::link({kModel, object("F2WEB   ")}, "HAS", "INHERITS", {kModel, p});
        objects::checkpoint();
        return p;
    }
    int hole_in(int p, double x, double y) {
        const double a[3] = {x, y, 0}, b[3] = {x + 200, y, 0};
        int l = 0, ier = 0;
        EXPECT_EQ(host::model::make_line(*host::model::slot(kModel), a, 1, b, 1, &l), 0);
        const int h = objects::create(kModel, "F2BAHOLE", &ier, {}, {}, {}, l);
        objects::link({kModel, p}, "HAS", "CONTAINS", {kModel, h});
        host::ship::set_contour_curves(kModel, h, {l});
        objects::checkpoint();
        return h;
    }
    // The model's current plane, axis system and representation mode are those of the start.
    void expect_state_back(const std::string& what) {
        int ier = 0, plane = 0, w = 0, m = 0, d = 0, v = 0, l = 0, temporary = 0, axis = 0, workspace = 0, mode = 0;
        gircur(&kModel, &w, &m, &d, &plane, &v, &l, &ier);
        girenv(&temporary, &axis, &workspace, &ier);
        girbrp(&kModel, &mode, &ier);
        EXPECT_EQ(plane, plane_before) << what;
        EXPECT_EQ(axis, axis_before) << what;
        EXPECT_EQ(mode, mode_before) << what;
    }
    // The live elements of a type.
    static int live(int type) {
        const auto& m = *host::model::slot(kModel);
        int n = 0;
        for (int e = 1; e <= m.elements(); ++e) {
            int t = 0, f = 0, ier = 0;
            if (host::model::record(m, e) && girtps(&kModel, &e, &t, &f, &ier) == 0 && t == type) ++n;
        }
        return n;
    }
    static bool exists(int e) { return host::model::record(*host::model::slot(kModel), e) != nullptr; }
    static bool shown(int e) {
        int show = 0, pick = 0, colour = 0, word = 0, width = 0, line = 0, ier = 0;
        return girvis(&kModel, &e, &show, &pick, &colour, &word, &width, &line, &ier) == 0 && show == 1;
    }
    int edge = 0, side = 0, face = 0;
    double t1 = 0;
    int ws = 0, master = 0, draft = 0, view = 0, layer = 0, plane_before = 0, axis_before = 0, mode_before = 0;
};

TEST_F(PlateExtrusion, PlateOnAFaceIsAPrismOfItsContourBetweenItsFacesWithItsHolesCut) {
    const int p = plate_on_face("F2BPLATE", false);
    const int h = hole_in(p, 1000, 1000);
    host::journal::record(true);
    int solid = -1, ier = -1;
    const int none = 0;
    ASSERT_EQ(sh2soep(&kModel, &p, &none, &solid, &ier), 0);
    EXPECT_EQ(ier, 0);
    const solids::Solid* s = solids::find(kModel, solid);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->components.size(), 1u);
    const solids::Component& c = s->components[0];
    EXPECT_EQ(c.kind, 24);
    ASSERT_EQ(c.curves.size(), 2u);
    // The prism's contour is made of copies, hidden; the plate's own curves stay, shown.
    for (int copy : c.curves) {
        EXPECT_NE(copy, edge);
        EXPECT_NE(copy, side);
        EXPECT_FALSE(shown(copy));
    }
    EXPECT_TRUE(shown(edge));
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(c.direction[k], k == 2 ? 1 : 0, 1e-12);
    EXPECT_NEAR(c.limits[0][6], 0, 1e-12);
    EXPECT_NEAR(c.limits[1][6], 12, 1e-12);
    // The hole is cut out and the solid tied to the plate.
    EXPECT_EQ(host::journal::count("GIWBOP"), 1);
    const auto& ties = host::ship::solids_tied();
    ASSERT_EQ(ties.size(), 2u);
    EXPECT_EQ(ties[0].object, h);
    EXPECT_EQ(ties[1].object, p);
    EXPECT_EQ(ties[1].solid, solid);
    expect_state_back("face");
}

TEST_F(PlateExtrusion, PlainPlatesAndCoversAreNotCut) {
    struct Case {
        const char* what;
        const char* cls;
        bool plain;
        bool cut;
    };
    // Plain plates and covers lose their own contour curves to the solid; the others keep them.
    const Case cases[] = {
        {"plain plate", "F2BPLATE", true, false},
        {"cover on a web", "F2COVER ", false, false},
        {"plate on a web", "F2BPLATE", false, true},
    };
    for (const Case& k : cases) {
        const double a[3] = {0, 0, 0}, b[3] = {10000, 0, 0}, c[3] = {0, 4000, 0};
        auto& m = *host::model::slot(kModel);
        ASSERT_EQ(host::model::make_line(m, a, 1, b, 1, &edge), 0);
        ASSERT_EQ(host::model::make_line(m, a, 1, c, 1, &side), 0);
        const int p = plate_on_face(k.cls, k.plain);
        host::journal::reset();
        host::journal::record(true);
        int solid = 0, ier = -1;
        const int none = 0;
        ASSERT_EQ(sh2soep(&kModel, &p, &none, &solid, &ier), 0) << k.what;
        EXPECT_NE(solid, 0) << k.what;
        EXPECT_EQ(host::journal::count("GJ0RSE1") == 1, k.cut) << k.what;
        for (int curve : {edge, side}) EXPECT_EQ(exists(curve), k.cut) << k.what;
        expect_state_back(k.what);
    }
}

// The face cuts make their working plane current; the plane current before is current again after,
// whichever view was current with it.
TEST_F(PlateExtrusion, ThePlaneCurrentBeforeIsCurrentAgainAfterTheFaceCuts) {
    const int p = plate_on_face("F2BPLATE", true);
    int ier = 0, bplane = 0, shown_view = 0, out = 0;
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    const int zero = 0;
    ASSERT_EQ(gcdbpl(&kModel, o, x, y, &zero, &bplane, &shown_view, &out, &ier), 0);
    if (shown_view != 0) {
        ASSERT_EQ(gicvie(&kModel, &shown_view, &ier), 0);
    }
    int before = 0;
    ASSERT_EQ(girbpl(&kModel, &before, &ier), 0);
    ASSERT_EQ(before, bplane);
    int solid = 0;
    const int none = 0;
    ASSERT_EQ(sh2soep(&kModel, &p, &none, &solid, &ier), 0);
    int after = 0;
    ASSERT_EQ(girbpl(&kModel, &after, &ier), 0);
    EXPECT_EQ(after, before);
}

// The working plane of the face cuts and its view go with the build once the plane current before
// is current again: planes and views are as many after it as before.
TEST_F(PlateExtrusion, TheWorkingPlaneOfTheFaceCutsIsRemoved) {
    const int p = plate_on_face("F2BPLATE", true);
    int ier = 0, bplane = 0, shown_view = 0, out = 0;
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    const int zero = 0;
    ASSERT_EQ(gcdbpl(&kModel, o, x, y, &zero, &bplane, &shown_view, &out, &ier), 0);
    const int planes = live(4), views = live(30);
    int solid = 0;
    const int none = 0;
    ASSERT_EQ(sh2soep(&kModel, &p, &none, &solid, &ier), 0);
    EXPECT_EQ(live(4), planes);
    EXPECT_EQ(live(30), views);
}

TEST_F(PlateExtrusion, PlateOnASolidIsAnExtrusionOfItsProfileBySignedThickness) {
    struct Case {
        const char* what;
        double l1, l2;       // the support's extrusion; none when equal
        std::array<double, 3> direction;  // the part's, against the support's normal z
        double want1, want2;
    };
    const Case cases[] = {
        {"support from its profile upwards", 0, 10, {0, 0, 1}, 0, 12},
        {"support from -10 to its profile", -10, 0, {0, 0, 1}, -12, 0},
        {"no component, along the normal", 0, 0, {0, 0, 1}, 0, 12},
        {"no component, across the normal", 0, 0, {1, 0, 0}, -12, 0},
        {"no component, against the normal", 0, 0, {0, 0, -1}, -12, 0},
    };
    for (const Case& k : cases) {
        auto& m = *host::model::slot(kModel);
        int support = 0, profile = 0, plane = 0;
        ASSERT_EQ(solids::make_solid(kModel, &support), 0);
        if (k.l1 != k.l2) {
            std::array<int, 2> faces{};
            ASSERT_EQ(solids::add_extrusion(kModel, support, edge, {0, 0, 1}, k.l1, k.l2, 1, 1, &faces), 0);
            host::model::hang_result(m, support, faces[0]);
        }
        const double def[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        ASSERT_EQ(host::model::make_plane(m, def, &profile), 0);
        ASSERT_EQ(host::model::make_plane(m, def, &plane), 0);
        const int p = object("F2BPLATE");
        thickness(p, 12, 1);
        host::ship::set_geometry_word(kModel, p, support);
        host::ship::set_plate_profile(kModel, p, profile);
        host::ship::set_support_element(kModel, p, plane, true);
        host::ship::set_part_direction(kModel, p, k.direction);
        objects::checkpoint();
        int solid = 0, ier = -1;
        const int none = 0;
        host::journal::reset();
        host::journal::record(true);
        const int r = sh2soep(&kModel, &p, &none, &solid, &ier);
        ASSERT_EQ(r, 0) << k.what << " " << ier;
        const solids::Solid* s = solids::find(kModel, solid);
        ASSERT_NE(s, nullptr) << k.what;
        ASSERT_EQ(s->components.size(), 1u);
        const solids::Component& c = s->components[0];
        EXPECT_EQ(c.kind, 51) << k.what;
        EXPECT_EQ(c.profile, profile) << k.what;
        EXPECT_EQ(c.lengths[0], k.want1) << k.what;
        EXPECT_EQ(c.lengths[1], k.want2) << k.what;
        EXPECT_EQ(c.limit_kinds[0], 20) << k.what;
        EXPECT_EQ(c.limit_kinds[1], 20) << k.what;
        EXPECT_FALSE(shown(profile)) << k.what;
        // The support the sign was read from is erased with what it owns.
        EXPECT_EQ(host::model::record(m, plane) == nullptr, k.l1 == k.l2) << k.what;
        ASSERT_FALSE(host::ship::solids_tied().empty());
        EXPECT_EQ(host::ship::solids_tied().back().object, p);
        expect_state_back(k.what);
    }
}

TEST_F(PlateExtrusion, AnUnreadableSupportExtrusionLeavesTheSignToTheSupport) {
    auto& m = *host::model::slot(kModel);
    int support = 0, profile = 0, plane = 0;
    std::array<int, 2> faces{};
    ASSERT_EQ(solids::make_solid(kModel, &support), 0);
    ASSERT_EQ(solids::add_extrusion(kModel, support, edge, {0, 0, 1}, 0, 10, 1, 1, &faces), 0);
    host::model::hang_result(m, support, faces[0]);
    const double def[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    ASSERT_EQ(host::model::make_plane(m, def, &profile), 0);
    ASSERT_EQ(host::model::make_plane(m, def, &plane), 0);
    const int p = object("F2BPLATE");
    thickness(p, 12, 1);
    host::ship::set_geometry_word(kModel, p, support);
    host::ship::set_plate_profile(kModel, p, profile);
    host::ship::set_support_element(kModel, p, plane, true);
    host::ship::set_part_direction(kModel, p, {0, 0, -1});
    objects::checkpoint();
    host::journal::fail("GIRSOF", 3993, 1);
    int solid = 0, ier = -1;
    const int none = 0;
    ASSERT_EQ(sh2soep(&kModel, &p, &none, &solid, &ier), 0);
    EXPECT_EQ(ier, 0);
    const solids::Solid* s = solids::find(kModel, solid);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->components[0].lengths[0], -12);
    EXPECT_EQ(s->components[0].lengths[1], 0);
}

TEST_F(PlateExtrusion, SectionsMembersAndOtherSupports) {
    const int none = 0;
    int solid = -1, ier = -1;
    // A plate section: its solid is the host's.
    ASSERT_EQ(sh2soep(&kModel, &doubling, &none, &solid, &ier), 0);
    EXPECT_NE(solid, 0);
    ASSERT_EQ(host::ship::sections_built().size(), 1u);
    EXPECT_EQ(host::ship::sections_built()[0], doubling);
    // A member, and a plate on a point: no solid.
    const int point = element(1);
    host::ship::set_geometry_word(kModel, bulkhead, point);
    for (int part : {stiffener, bulkhead}) {
        solid = -1;
        ASSERT_EQ(sh2soep(&kModel, &part, &none, &solid, &ier), 0);
        EXPECT_EQ(solid, 0);
        EXPECT_EQ(ier, 0);
    }
    expect_state_back("others");
}

TEST_F(PlateExtrusion, FailureAtEachCallGivesBackWhatWasTaken) {
    const int p = plate_on_face("F2BPLATE", false, 0);
    hole_in(p, 1000, 1000);
    host::ship::set_face_contour(kModel, face, {4, level(0), 5, -1});
    each_call_failing([&](const std::string& routine, int nth) {
        const std::size_t tables = host::live_tables();
        const int planes = live(4), points = live(1);
        int solid = 0, ier = -1;
        const int none = 0;
        const int r = sh2soep(&kModel, &p, &none, &solid, &ier);
        call_made();
        // A failure the routine does not forget reaches the caller with its error; the ones it
        // forgets (an unreadable box, a prism not built for a hole, elements already gone, the
        // releases) leave success.
        if (r != 0) {
            EXPECT_EQ(ier, 9100) << routine;
        } else {
            EXPECT_EQ(ier, 0) << routine;
        }
        if (nth == 1 && (routine == "GIRTOL" || routine == "GJ0ERX" || routine == "GJ7RC4" || routine == "F4CEPLN" ||
            routine == "GJ7RAT" || routine == "GIWBOP" || routine == "SH2NPSC")) {
            EXPECT_NE(r, 0) << routine;
        }
        if (routine != "GIARES") {
            EXPECT_EQ(host::live_tables(), tables) << routine;
        }
        if (routine != "GIERAS") {
            EXPECT_EQ(live(4), planes) << routine;
            EXPECT_EQ(live(1), points) << routine;
        }
        // Putting a value back can fail too; every other failure leaves them back.
        if (nth == 1 || (routine != "GICAXM" && routine != "GICBPL" && routine != "GICBRP")) expect_state_back(routine);
    });
}

TEST_F(PlateExtrusion, APlainPlateGivesBackItsWorkingDisplayOnEveryWayOut) {
    const int p = plate_on_face("F2BPLATE", true);
    // Counted from the store itself, so that the count takes no turn of the call journal.
    const auto points_now = [] {
        const auto& m = *host::model::slot(kModel);
        int n = 0;
        for (int e = 1; e <= m.elements(); ++e) n += host::model::is_kind(m, e, 1);
        return n;
    };
    each_call_failing([&](const std::string& routine, int nth) {
        // A run that gets as far as the solid erases the plain plate's contour: each run has its own.
        const double a[3] = {0, 0, 0}, b[3] = {10000, 0, 0}, c[3] = {0, 4000, 0};
        auto& m = *host::model::slot(kModel);
        ASSERT_EQ(host::model::make_line(m, a, 1, b, 1, &edge), 0);
        ASSERT_EQ(host::model::make_line(m, a, 1, c, 1, &side), 0);
        host::ship::set_plate_contour(kModel, p, {edge, side});
        const std::size_t tables = host::live_tables();
        const int points = points_now();
        int solid = 0, ier = -1;
        const int none = 0;
        const int r = sh2soep(&kModel, &p, &none, &solid, &ier);
        call_made();
        EXPECT_EQ(ier, r != 0 ? 9100 : 0) << routine;
        if (routine != "GIARES" && routine != "DETES") {
            EXPECT_EQ(host::live_tables(), tables) << routine;
        }
        // The working points go, whichever call failed.
        if (routine != "GIERAS") {
            EXPECT_EQ(points_now(), points) << routine;
        }
        if (nth == 1 || (routine != "GICAXM" && routine != "GICBPL" && routine != "GICBRP" && routine != "GICVIE" &&
                         routine != "GIVRAS"))
            expect_state_back(routine);
    });
}

TEST_F(PlateExtrusion, HidingAnElementWithTheGeometryItRestsOn) {
    auto& m = *host::model::slot(kModel);
    const double def[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    int base1 = 0, base2 = 0, face1 = 0, face2 = 0, skin = 0;
    ASSERT_EQ(host::model::make_planar_surface(m, def, &base1), 0);
    ASSERT_EQ(host::model::make_planar_surface(m, def, &base2), 0);
    const int bound[2] = {edge, side};
    ASSERT_EQ(host::model::make_face(m, base1, bound, &face1), 0);
    ASSERT_EQ(host::model::make_face(m, base2, bound, &face2), 0);
    const int faces[2] = {face1, face2}, senses[2] = {1, 1};
    ASSERT_EQ(host::model::make_skin(m, faces, senses, false, &skin), 0);
    int type = 0, form = 0, ier = 0;
    girtps(&kModel, &face1, &type, &form, &ier);
    ASSERT_EQ(type, 6);
    const int hidden = 0;
    // A face on its base: both hidden, the other face untouched.
    ASSERT_EQ(sh2nsg(&kModel, &face1, &hidden, &ier), 0);
    EXPECT_FALSE(shown(face1));
    EXPECT_FALSE(shown(base1));
    EXPECT_TRUE(shown(face2));
    // A skin: every face and base, and the skin.
    ASSERT_EQ(sh2nsg(&kModel, &skin, &hidden, &ier), 0);
    for (int e : {skin, face1, face2, base1, base2}) EXPECT_FALSE(shown(e)) << e;
    // Another element alone.
    ASSERT_EQ(sh2nsg(&kModel, &edge, &hidden, &ier), 0);
    EXPECT_FALSE(shown(edge));
    EXPECT_TRUE(shown(side));
    host::journal::fail("GSFISK", 9100, 1);
    EXPECT_NE(sh2nsg(&kModel, &skin, &hidden, &ier), 0);
    EXPECT_EQ(ier, 9100);
}

TEST_F(PlateExtrusion, MaterialAgainstTheFaceCarriesTheContourOntoTheOffsetFace) {
    const int p = plate_on_face("F2BPLATE", false, 0);
    host::ship::set_face_contour(kModel, face, {4, level(0), 5, -1});
    host::journal::record(true);
    int solid = 0, ier = -1;
    const int none = 0;
    ASSERT_EQ(sh2soep(&kModel, &p, &none, &solid, &ier), 0);
    EXPECT_EQ(ier, 0);
    // The target is made once from the point moved by the offset; each curve is carried onto it
    // instead of being copied.
    EXPECT_EQ(host::journal::count("GSPOPO"), 1);
    EXPECT_EQ(host::journal::count("GIWLN"), 0);
    const solids::Solid* s = solids::find(kModel, solid);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->components[0].curves.size(), 2u);
    expect_state_back("against");
}

TEST_F(PlateExtrusion, AModellerSolidWithNoComponentGivesNoProfile) {
    const int support = element(17, 2);
    const int p = object("F2BPLATE");
    thickness(p, 12, 1);
    host::ship::set_geometry_word(kModel, p, support);
    host::ship::set_support_element(kModel, p, edge, true);
    host::ship::set_part_direction(kModel, p, {0, 0, 1});
    objects::checkpoint();
    int solid = 0, ier = -1;
    const int none = 0;
    EXPECT_NE(sh2soep(&kModel, &p, &none, &solid, &ier), 0);
    EXPECT_EQ(ier, solids::kNoComponent);
    EXPECT_EQ(solid, 0);
    expect_state_back("no component");
}

TEST_F(PlateExtrusion, AFailureIsTracedWhenDebugging) {
    const int p = plate_on_face("F2BPLATE", false);
    host::ship::set_debug(true);
    host::journal::fail("GJ7RC4", 9100, 1);
    int solid = 0, ier = -1;
    const int none = 0;
    ::testing::internal::CaptureStdout();
    EXPECT_NE(sh2soep(&kModel, &p, &none, &solid, &ier), 0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    host::ship::set_debug(false);
    EXPECT_EQ(ier, 9100);
    EXPECT_NE(out.find(">>>   sh2soep sort en erreur : 9100"), std::string::npos) << out;
}

}  // namespace
}  // namespace hulfreep_test
