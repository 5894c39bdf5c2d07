// How far the components of a free part's solid reach (sh2mths, sh2ppl) and a free plate's new
// thickness (sh2usth), on solids of the host's parametric store.
#include <array>
#include <cmath>
#include <string>

#include "host/kernel/parametric_solids.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/plate_solids.h"
#include "hulfreep/tests/module_fixture.h"
#include "hulfreep/tests/ship_fixture.h"

namespace hulfreep_test {
namespace {

namespace solids = host::kernel::solids;
namespace objects = host::objects;
using Plane9 = std::array<double, 9>;
using Vec = std::array<double, 3>;

// A plane of the plate's kind: normal z, at height z.
Plane9 level(double z) { return {0, 1, 0, 0, 0, 1, z, 0, 0}; }

// Supplies the solids these tests move. A contour line along x from 0 to 2000 is swept along z,
// either as an extrusion, whose extent is two signed lengths, or as a prism, whose extent is two
// limit planes. The routines under test find the component from a solid and one of its faces, so
// the helpers hand back both.
class SolidExtents : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        // The group must be defined before a plate can carry its thickness (a double) and its
        // extrusion orientation (an int). The ship built by the base class does not need it.
        objects::define_group("F2THICKN", {{"F2THICKN", objects::Type::kDouble, 0},
                                           {"F2OREXTR", objects::Type::kInt, 0}});
        const double a[3] = {0, 0, 0}, b[3] = {2000, 0, 0};
        ASSERT_EQ(host::model::make_line(*host::model::slot(kModel), a, 1, b, 1, &contour), 0);
        int ier = 0;
        double t[5];
        // Five tolerances come back together. Just the first is kept, because add_prism asks for
        // it whenever a prism is built here.
        girtol(&kModel, &t[0], &t[1], &t[2], &t[3], &t[4], &ier);
        t1 = t[0];
    }
    // A solid of one extrusion of the contour along z between two lengths.
    int extrusion(double l1, double l2, std::array<int, 2>* faces) {
        // The checks in this helper are EXPECT and not ASSERT because a fatal assertion returns
        // without a value and so compiles only in a function returning void. After a failure the
        // helper therefore runs on and returns whatever number s holds.
        int s = 0;
        EXPECT_EQ(solids::make_solid(kModel, &s), 0);
        EXPECT_EQ(solids::add_extrusion(kModel, s, contour, {0, 0, 1}, l1, l2, 1, 1, faces), 0);
        return s;
    }
    // A solid of one prism of the contour between two levels, its contour's plane at height m.
    int prism(double z1, double z2, double m, std::array<int, 2>* faces) {
        // The swept curve is the shared contour, which lies at z = 0, and m places only the
        // contour's plane. A caller that wants another height has to draw its own line there, as
        // the tests with a varying m do.
        int s = 0;
        EXPECT_EQ(solids::make_solid(kModel, &s), 0);
        const int curves[1] = {contour};
        EXPECT_EQ(solids::add_prism(kModel, s, curves, {0, 0, 1}, level(z1), level(z2), level(m), t1, faces), 0);
        return s;
    }
    // Looks the component up afresh, so a test sees the limits as they stand after the routine
    // ran. If the face belongs to no component, the check fails and an empty component is
    // returned, which lets the test report its other checks instead of reading through a null
    // pointer.
    static const solids::Component& component(int solid, int face) {
        const solids::Component* c = solids::component_of(kModel, solid, face);
        EXPECT_NE(c, nullptr);
        static const solids::Component none;
        return c ? *c : none;
    }
    // Whether a limit's plane data hold the plane of normal ±z at height z.
    static ::testing::AssertionResult at_level(const Plane9& p, double z) {
        // The nine numbers are three rows, for x, y and z, each holding a point's coordinate
        // followed by those of two direction vectors. level(5) gives the point (0, 0, 5), u = (1,
        // 0, 0) and v = (0, 1, 0), whose cross product is (0, 0, 1).
        const Vec u{p[1], p[4], p[7]}, v{p[2], p[5], p[8]};
        const Vec n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        // The absolute value accepts a plane turned over, with normal -z. The length must still be
        // 1, so u and v have to be perpendicular unit vectors.
        if (std::fabs(std::fabs(n[2]) - 1) > 1e-12 || std::fabs(n[0]) > 1e-12 || std::fabs(n[1]) > 1e-12)
            return ::testing::AssertionFailure() << "normal " << n[0] << " " << n[1] << " " << n[2];
        // Comparing the point's z alone is enough, since the normal is already known to run along
        // z and every point of such a plane has the same height.
        if (std::fabs(p[6] - z) > 1e-9) return ::testing::AssertionFailure() << "at height " << p[6];
        return ::testing::AssertionSuccess();
    }
    int contour = 0;
    double t1 = 0;
};

TEST_F(SolidExtents, ExtrusionLimitsFromTheFaceKindFactorAndOrientation) {
    // The profile lies where a length is 0: at limit 1 for lengths 0 and 12, at limit 2 for -12
    // and 0. With one limit only, the limit on the profile stays at 0 and the other takes the
    // signed factor, so 0 and 12 become 0 and 1000. The old length 12 has no part in the result.
    struct Case {
        const char* what;
        double l1, l2, factor;
        int orientation, mode, face_kind;
        double want1, want2;
        int mode_after;
    };
    const Case cases[] = {
        {"both limits from the profile", 0, 12, 1000, 1, 1, 15, -1000, 1000, 1},
        {"reversed orientation", 0, 12, 1000, -1, 1, 15, 1000, -1000, 1},
        {"one limit only", 0, 12, 1000, 1, 0, 15, 0, 1000, 0},
        {"face kind 1: both limits, the factor as it is", 0, 12, 1000, 1, 0, 1, -1000, 1000, 1},
        {"profile at limit 2: limit 1 first, its sign", -12, 0, 1000, 1, 1, 15, -1000, 1000, 1},
        {"profile at limit 2, one limit, reversed", -12, 0, 1000, -1, 0, 15, 1000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::array<int, 2> faces{};
        const int s = extrusion(c.l1, c.l2, &faces);
        host::ship::set_face_kind(kModel, faces[0], c.face_kind);
        // The mode is both read and written: face kind 1 turns a 0 into a 1. It is therefore
        // copied out of the constant case. Starting ier at -1 shows that success really stores a
        // 0.
        int mode = c.mode, ier = -1;
        EXPECT_EQ(sh2mths(&kModel, &s, &faces[0], &c.factor, &c.orientation, &mode, &ier), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(mode, c.mode_after);
        EXPECT_NEAR(component(s, faces[0]).lengths[0], c.want1, 1e-12);
        EXPECT_NEAR(component(s, faces[0]).lengths[1], c.want2, 1e-12);
        EXPECT_TRUE(solids::find(kModel, s)->evaluated);
        // Moving two limits must still cost a single evaluation of the solid.
        EXPECT_EQ(solids::find(kModel, s)->evaluations, 1);
    }
}

TEST_F(SolidExtents, PrismLimitsMovedOntoPlanes) {
    struct Case {
        const char* what;
        double z1, z2, m, factor;
        int mode, face_kind;
        double want1, want2;  // heights of the two limits after
    };
    // With both limits, limit 2 goes from 10 to 1000, and limit 1 goes to 10 - 1000 = -990. That
    // second distance is taken from the height limit 2 had before its move, not from 1000. At
    // height 7 the contour is 3 from limit 2 and 7 from limit 1, so it is treated as lying on
    // limit 2, and limit 1 moves to -990.
    const Case cases[] = {
        // The contour on limit 1: limit 2 to the distance from limit 1, then limit 1 to the
        // distance from limit 2, away from it.
        {"contour on limit 1, both limits", 0, 10, 0, 1000, 1, 15, 10 - 1000, 1000},
        {"contour on limit 1, one limit", 0, 10, 0, 1000, 0, 15, 0, 1000},
        {"face kind 1: four times", 0, 10, 0, 1000, 0, 1, 10 - 4000, 4000},
        {"contour on limit 2", 0, 10, 10, 1000, 0, 15, 10 - 1000, 10},
        {"contour midway: half on either side", -5, 5, 0, 1000, 0, 15, -500, 500},
        {"contour nearer limit 2 than limit 1", 0, 10, 7, 1000, 0, 15, 10 - 1000, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::array<int, 2> faces{};
        // The contour line stands at the contour's height.
        const double a[3] = {0, 0, c.m}, b[3] = {2000, 0, c.m};
        int line = 0;
        ASSERT_EQ(host::model::make_line(*host::model::slot(kModel), a, 1, b, 1, &line), 0);
        const int curves[1] = {line};
        int s2 = 0;
        ASSERT_EQ(solids::make_solid(kModel, &s2), 0);
        ASSERT_EQ(solids::add_prism(kModel, s2, curves, {0, 0, 1}, level(c.z1), level(c.z2), level(c.m), t1, &faces),
                  0);
        // The kind is set on the second face, and the same face is passed to the routine, while
        // the extrusion test uses the first. Either face leads to the component.
        host::ship::set_face_kind(kModel, faces[1], c.face_kind);
        // Taken after the line and the prism exist, so that the elements numbered above it are
        // those the routine made. The loop at the end looks at their records and not at the count,
        // which may stay higher after an erase.
        const int elements = host::model::slot(kModel)->elements();
        int mode = c.mode, ier = -1;
        const int one = 1;
        EXPECT_EQ(sh2mths(&kModel, &s2, &faces[1], &c.factor, &one, &mode, &ier), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_TRUE(at_level(component(s2, faces[1]).limits[0], c.want1));
        EXPECT_TRUE(at_level(component(s2, faces[1]).limits[1], c.want2));
        EXPECT_EQ(solids::find(kModel, s2)->evaluations, 1);
        // The planes and copies it measured with are gone.
        for (int e = elements + 1; e <= host::model::slot(kModel)->elements(); ++e)
            EXPECT_EQ(host::model::record(*host::model::slot(kModel), e), nullptr) << e;
    }
}

// The side tells a caller which limit was moved last. For a contour on limit 1, mode 0 moves limit
// 2 alone and gives 2, while mode 1 goes on to limit 1 and gives 1. A contour midway has both
// limits moved, limit 2 last, even in mode 0.
TEST_F(SolidExtents, PrismSideIsTheLimitMovedLast) {
    struct Case {
        double z1, z2, m;
        int mode, side;
    };
    for (const Case& c : {Case{0, 10, 0, 0, 2}, Case{0, 10, 0, 1, 1}, Case{0, 10, 10, 0, 1}, Case{-5, 5, 0, 0, 2}}) {
        std::array<int, 2> faces{};
        const double a[3] = {0, 0, c.m}, b[3] = {2000, 0, c.m};
        int line = 0, s = 0;
        ASSERT_EQ(host::model::make_line(*host::model::slot(kModel), a, 1, b, 1, &line), 0);
        const int curves[1] = {line};
        ASSERT_EQ(solids::make_solid(kModel, &s), 0);
        ASSERT_EQ(solids::add_prism(kModel, s, curves, {0, 0, 1}, level(c.z1), level(c.z2), level(c.m), t1, &faces), 0);
        // Starts at 0, which is neither limit, so a side that was not written cannot pass for an
        // answer.
        int side = 0;
        const double d = 50;
        EXPECT_EQ(sh2ppl(&kModel, &s, &faces[0], &side, &d, &c.mode), 0);
        EXPECT_EQ(side, c.side) << c.z1 << " " << c.z2 << " " << c.m << " mode " << c.mode;
    }
}

TEST_F(SolidExtents, PrismRoutineLeavesAnExtrusionAndHidesItsFailures) {
    std::array<int, 2> faces{};
    const int s = extrusion(0, 12, &faces);
    // A value that no limit has, so the check below shows that the routine left the side alone
    // when the component is an extrusion.
    int side = 7;
    const double d = 50;
    const int mode = 1;
    EXPECT_EQ(sh2ppl(&kModel, &s, &faces[0], &side, &d, &mode), 0);
    EXPECT_EQ(side, 7);
    EXPECT_EQ(component(s, faces[0]).lengths[1], 12);

    // Each call failing in turn: no failure shows, the arrays and planes are gone, and no limit
    // moves once a call before the first move failed.
    each_call_failing([&](const std::string& routine, int) {
        const std::size_t tables = host::live_tables();
        // A new prism for each run, since a run that succeeds moves the limits and the checks
        // below expect to start from 0 and 10. The arrays are counted before it is built and the
        // elements after, so the prism's own elements are not taken for leftovers.
        const int p = prism(0, 10, 0, &faces);
        const int elements = host::model::slot(kModel)->elements();
        int own_side = 0;
        const double far = 1000;
        const int r = sh2ppl(&kModel, &p, &faces[0], &own_side, &far, &mode);
        call_made();
        EXPECT_EQ(r, 0) << routine;
        EXPECT_EQ(host::pending_error(), 0) << routine;
        // A release told to fail keeps its array.
        if (routine != "GIARES") {
            EXPECT_EQ(host::live_tables(), tables) << routine;
        }
        for (int e = elements + 1; e <= host::model::slot(kModel)->elements(); ++e)
            if (routine != "GIERAS") {
                EXPECT_EQ(host::model::record(*host::model::slot(kModel), e), nullptr) << routine << " " << e;
            }
        // The limits are compared only where the failure came before the first move. The plain run
        // moves both, and the three routines named here can fail when a limit has already moved,
        // so heights of 0 and 10 cannot be expected of them.
        if (routine.empty() || routine == "GBMPPL" || routine == "GIARES" || routine == "GIERAS") return;
        EXPECT_TRUE(at_level(component(p, faces[0]).limits[0], 0)) << routine;
        EXPECT_TRUE(at_level(component(p, faces[0]).limits[1], 10)) << routine;
    });
}

TEST_F(SolidExtents, FeatureWorkOpenedAndClosedAroundTheMoves) {
    std::array<int, 2> faces{};
    const int s = extrusion(0, 12, &faces);
    // Gives the solid a feature, which makes the routine open it before the moves and close it
    // after. Mode 1 moves two limits, yet one opening and one closing are expected for both
    // together.
    host::ship::set_solid_feature(kModel, s, 77);
    host::journal::record(true);
    int mode = 1, ier = 0;
    const double factor = 1000;
    const int one = 1;
    EXPECT_EQ(sh2mths(&kModel, &s, &faces[0], &factor, &one, &mode, &ier), 0);
    EXPECT_EQ(host::journal::count("FTAINI"), 1);
    EXPECT_EQ(host::journal::count("FTAEXT"), 1);
    EXPECT_EQ(host::ship::open_features(), 0);
    // The feature closes before the solid is evaluated.
    std::vector<std::string> order;
    // Keeps just the two routines whose order matters, in the order they were called. Comparing
    // the whole vector also proves that each was called once.
    for (const auto& c : host::journal::calls())
        if (c.routine == "FTAEXT" || c.routine == "GBUEXE") order.push_back(c.routine);
    EXPECT_EQ(order, (std::vector<std::string>{"FTAEXT", "GBUEXE"}));

    // A feature that does not start is not closed.
    host::journal::reset();
    host::journal::record(true);
    // The false makes the feature refuse to start. The opening is still tried and counted, the
    // moves go ahead, and the call succeeds.
    host::ship::set_solid_feature(kModel, s, 78, false);
    EXPECT_EQ(sh2mths(&kModel, &s, &faces[0], &factor, &one, &mode, &ier), 0);
    EXPECT_EQ(host::journal::count("FTAINI"), 1);
    EXPECT_EQ(host::journal::count("FTAEXT"), 0);
}

TEST_F(SolidExtents, ExtentFailsWithTheCallsErrorAndClosesItsFeature) {
    std::array<int, 2> faces{};
    const int s = extrusion(0, 12, &faces);
    host::ship::set_solid_feature(kModel, s, 77);
    each_call_failing([&](const std::string& routine, int) {
        int mode = 1, ier = -1;
        const double factor = 1000;
        const int one = 1;
        // Read anew in each run, because the run in which the close fails leaves a feature open
        // that the later runs still see.
        const int open = host::ship::open_features();
        const int r = sh2mths(&kModel, &s, &faces[0], &factor, &one, &mode, &ier);
        call_made();
        // Unlike the prism routine, this one passes a failure on: it returns nonzero exactly when
        // a call was made to fail, and ier carries that call's error. The solid is shared by the
        // runs, so its lengths are not compared here.
        EXPECT_EQ(r != 0, !routine.empty()) << routine;
        EXPECT_EQ(ier, routine.empty() ? 0 : 9100) << routine;
        // A close told to fail leaves its feature open.
        EXPECT_EQ(host::ship::open_features(), open + (routine == "FTAEXT" ? 1 : 0)) << routine;
    });
    // A face no component holds.
    int mode = 0, ier = 0;
    const double factor = 1;
    const int one = 1, stranger = 999;
    // No call is made to fail here; the error comes from the lookup itself, and it has a code of
    // its own so that a caller can tell it from a failed call.
    EXPECT_NE(sh2mths(&kModel, &s, &stranger, &factor, &one, &mode, &ier), 0);
    EXPECT_EQ(ier, solids::kNoComponent);
}

class PlateThickness : public SolidExtents {
protected:
    // A plate 12 thick whose solid is an extrusion from its profile (faces of kinds 16 and 0) and
    // a prism through a hole of it (faces of kinds 15 and 15).
    void plate() {
        // The counter gives each plate its own identifier, PLATE 1 and then PLATE 2, for a test
        // that builds more than one.
        plate_ = object("F2BPLATE", ("PLATE " + std::to_string(++plates_)).c_str());
        int ier = 0, occurrence = 0;
        const double thickness = 12;
        const int orientation = 1;
        // The texts are fixed fields of eight characters, padded with blanks, and their lengths
        // follow as the last arguments. The same occurrence variable goes to both calls, so that
        // the orientation joins the group entry that the thickness was added to.
        ASSERT_EQ(gj0ami(&kModel, &plate_, "F2THICKN", &occurrence, "F2THICKN", "ADD     ", &thickness, &ier, 8, 8, 8),
                  0);
        ASSERT_EQ(
            gj0ami(&kModel, &plate_, "F2THICKN", &occurrence, "F2OREXTR", "REPLACE ", &orientation, &ier, 8, 8, 8), 0);
        ASSERT_EQ(solids::make_solid(kModel, &solid), 0);
        ASSERT_EQ(solids::add_extrusion(kModel, solid, contour, {0, 0, 1}, 0, 12, 1, 1, &main), 0);
        const int curves[1] = {contour};
        ASSERT_EQ(solids::add_prism(kModel, solid, curves, {0, 0, 1}, level(0), level(12), level(0), t1, &cut), 0);
        host::ship::set_face_kind(kModel, main[0], 16);
        host::ship::set_face_kind(kModel, cut[0], 15);
        host::ship::set_face_kind(kModel, cut[1], 15);
        // The thickness routine receives the plate and no solid, so this word is what connects the
        // two. The checkpoint after it leaves nothing of the building work pending when a test
        // starts.
        host::ship::set_geometry_word(kModel, plate_, solid);
        objects::checkpoint();
    }
    double attribute_thickness() {
        double t = 0;
        int exists = 0, ier = 0, one = 1;
        // Receives the eight characters of the attribute's type without a closing zero, so it must
        // not be read as a C string.
        char type[8];
        gj0ari(&kModel, &plate_, "F2BPLATE", "F2THICKN", &one, "F2THICKN", &t, &exists, type, &ier, 8, 8, 8, 8);
        return t;
    }
    int attribute_orientation() {
        int v = 0, exists = 0, ier = 0, one = 1;
        char type[8];
        gj0ari(&kModel, &plate_, "F2BPLATE", "F2THICKN", &one, "F2OREXTR", &v, &exists, type, &ier, 8, 8, 8, 8);
        return v;
    }
    // Rewritten by each call of plate(), as are the face pairs below, so they describe the newest
    // plate.
    int plate_ = 0, solid = 0, plates_ = 0;
    std::array<int, 2> main{}, cut{};
};

TEST_F(PlateThickness, HalfOnEachSideOfTheProfileAndTheWholeThroughTheCut) {
    struct Case {
        int orientation;
        double l1, l2;  // the extrusion's lengths after
        int oriented;   // "F2OREXTR" after
    };
    // A thickness of 20 puts the extrusion's limits 10 to either side of the profile, and
    // orientation -1 swaps their signs. Each case builds a fresh plate, since the first has
    // already been changed.
    for (const Case& c : {Case{1, -10, 10, 1}, Case{-1, 10, -10, -1}}) {
        SCOPED_TRACE(c.orientation);
        plate();
        const double thickness = 20;
        int ier = -1;
        EXPECT_EQ(sh2usth(&kModel, &plate_, &thickness, &c.orientation, &ier), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_NEAR(component(solid, main[0]).lengths[0], c.l1, 1e-12);
        EXPECT_NEAR(component(solid, main[0]).lengths[1], c.l2, 1e-12);
        // The cut's contour lies on its limit 1: each of its faces moves limit 2 by the whole
        // thickness (mode 0) along limit 1 to limit 2 as they stand; reversed, the second face
        // turns the first's move back.
        EXPECT_TRUE(at_level(component(solid, cut[0]).limits[0], 0));
        EXPECT_TRUE(at_level(component(solid, cut[0]).limits[1], 20));
        EXPECT_DOUBLE_EQ(attribute_thickness(), 20);
        EXPECT_EQ(attribute_orientation(), c.oriented);
        EXPECT_TRUE(solids::find(kModel, solid)->evaluated);
        // The list may still hold the plate of the earlier case, so only its last entry is
        // compared. Reading the back of an empty vector is undefined, hence the fatal check first.
        ASSERT_FALSE(host::ship::flags_updated().empty());
        EXPECT_EQ(host::ship::flags_updated().back(), plate_);
    }
}

TEST_F(PlateThickness, FailureAtEachCallFailsWithItsErrorAndLeavesNoArrayOrElement) {
    plate();
    each_call_failing([&](const std::string& routine, int nth) {
        // Both counts are taken per run: an array or element kept by a failed release or erase in
        // one run must not count against the next. The plate itself is built once and shared.
        const std::size_t tables = host::live_tables();
        const int elements = host::model::slot(kModel)->elements();
        const double thickness = 20;
        const int orientation = -1;
        int ier = -1;
        const int r = sh2usth(&kModel, &plate_, &thickness, &orientation, &ier);
        call_made();
        // The prism's limit moves hide the failures of their calls; the model's tolerances and
        // construction kinds are read there as well as outside.
        const bool hidden = routine == "GIRSCT" || routine == "GIRSPM" || routine == "GIWPLN" || routine == "GIRTPS" ||
                            routine == "WSDDWW" || routine == "GBMPPL" || routine == "GIARES" ||
                            routine == "GIERAS" || ((routine == "GIALI4" || routine == "ALTES") && nth > 1);
        if (routine.empty() || hidden) {
            EXPECT_EQ(r, 0) << routine;
            EXPECT_EQ(ier, 0) << routine;
        } else if (routine == "GIRSCF" || routine == "GIRTOL") {
            // These two are read both inside and outside the limit moves, so whether the failure
            // shows depends on which call it hit. The check asks only that the return value and
            // ier agree: 9100 with a nonzero return, 0 otherwise.
            EXPECT_EQ(ier, r ? 9100 : 0) << routine << " " << nth;
        } else {
            EXPECT_NE(r, 0) << routine;
            EXPECT_EQ(ier, 9100) << routine;
        }
        if (routine != "GIARES") {
            EXPECT_EQ(host::live_tables(), tables) << routine;
        }
        EXPECT_EQ(host::ship::open_features(), 0) << routine;
        for (int e = elements + 1; e <= host::model::slot(kModel)->elements(); ++e)
            if (routine != "GIERAS") {
                EXPECT_EQ(host::model::record(*host::model::slot(kModel), e), nullptr) << routine << " " << e;
            }
    });
}

}  // namespace
}  // namespace hulfreep_test
