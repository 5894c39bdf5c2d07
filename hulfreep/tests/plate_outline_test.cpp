// The convex outline of the deck in the plane of its support: corners in order, collinear and
// inner points dropped, points off the plane projected onto it, nothing for what is no plate.
#include <array>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/endian.h"
#include "host/kernel/declared.h"
#include "host/model/definition_values.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/ship/part_positioning.h"
#include "host/ship/profile_cutouts.h"
#include "hulfreep/tests/ship_fixture.h"
#include "hulparts/tests/model_geometry.h"

namespace hulfreep_test {
namespace {

// The two inputs are the model and the element to outline. The outputs are the position flag, the
// handle of the result list and the error code. The return value is 0 on success and 1 on failure.
inline const host::Bound<int(const int*, const int*, int*, int*, int*)> sh2mrl{"HULFREEP", "SH2MRL"};

using Corners = std::vector<std::array<double, 3>>;

// Puts the deck and the stiffener on one support plane and plays the face's points as a declared
// kernel answer, so each test chooses the geometry by numbers alone. `run` makes the call and
// copies the corners out, then erases the points and frees the lists it was handed.
class PlateOutline : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        objects::define_class("J7DECKRF");
        support = object("J7DECKRF", "DECK 2 PLANE");
        face = element(18);
        host::ship::set_represented(kModel, deck, {face});
        on_plane({0, 0, 0, 1, 0, 0, 0, 1, 0});
        host::ship::set_type_flag(kModel, deck, 1, support);
        host::ship::set_type_flag(kModel, stiffener, 1, support);
        objects::checkpoint();
    }
    // The nine numbers are the origin, the first axis and the second axis. A later call gives the
    // support a new plane in place of the one from `SetUp`.
    void on_plane(const std::array<double, 9>& definition) {
        int ier = 0, plane = 0;
        ASSERT_EQ(giwpln(&kModel, host::model::plane_record(host::model::origin_then_axes(definition)).data(), &plane, &ier), 0);
        host::ship::set_represented(kModel, support, {plane});
    }
    // The face's points (an answer once played stays: each call declares afresh).
    void triangulated(int element, const Corners& points) {
        host::kernel::reset();
        host::kernel::Answer a;
        // The answer holds the points flattened as x, y, z, so three points give nine reals.
        for (const auto& p : points) a.reals.insert(a.reals.end(), p.begin(), p.end());
        host::kernel::declare("GCWTRI", std::to_string(element), a);
    }
    struct Result {
        int failed = 0, position = 0, lists = 0, ier = 0;
        Corners corners;
    };
    // The result is a list of lists: the outer one holds a single handle, that of the list of
    // corner points. `ier` starts at -1 so that a call that never sets it cannot pass for success.
    Result run(int element) {
        Result r;
        r.ier = -1;
        r.failed = sh2mrl(&kModel, &element, &r.position, &r.lists, &r.ier);
        call_made();
        if (r.lists == 0) return r;
        const std::vector<int> outer = handles(r.lists);
        EXPECT_EQ(outer.size(), 1u);
        int inner = outer.empty() ? 0 : outer.front();
        for (int point : handles(inner)) {
            // A point's record is read as three big-endian doubles, at bytes 0, 8 and 16.
            unsigned char w[24];
            const int three = 3;
            int ier = 0;
            EXPECT_EQ(girmat(&kModel, &point, &three, w, &ier), 0);
            r.corners.push_back({host::load_be_f64(w), host::load_be_f64(w + 8), host::load_be_f64(w + 16)});
            int e = 0;
            // The caller owns the returned points; erasing them here lets the tests compare the
            // number of live elements before and after.
            gieras(&kModel, &point, &e);
        }
        free_list(&inner);
        free_list(&r.lists);
        return r;
    }
    // Compares corner by corner, so the right corners in another order, or starting from another
    // one, fail.
    static void expect_corners(const Corners& got, const Corners& want, const std::string& what) {
        ASSERT_EQ(got.size(), want.size()) << what;
        for (std::size_t i = 0; i < got.size(); ++i)
            for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(got[i][k], want[i][k], 1e-9) << what << " corner " << i;
    }
    int support = 0, face = 0;
};

TEST_F(PlateOutline, CornersOfTheConvexOutlineInOrder) {
    struct Case {
        const char* what;
        Corners points, corners;
    };
    // The expected corners run counter-clockwise and end with the lowest of the leftmost points.
    // In the third case the line from (0, 0) to (150, -100) is at about -66.7 where x is 100, so
    // (100, -10) lies above it and is dropped. In the last case (200.05, 50) sticks out by 0.05,
    // within the tolerance, and is dropped as well.
    const Case cases[] = {
        {"collinear and inner points dropped",
         {{100, 50, 0}, {0, 0, 0}, {200, 100, 0}, {100, 0, 0}, {0, 100, 0}, {200, 0, 0}},
         {{200, 0, 0}, {200, 100, 0}, {0, 100, 0}, {0, 0, 0}}},
        {"a point off the plane projected onto it",
         {{0, 0, 0}, {200, 0, 0}, {200, 100, 0}, {100, 150, 30}, {0, 100, 0}},
         {{200, 0, 0}, {200, 100, 0}, {100, 150, 0}, {0, 100, 0}, {0, 0, 0}}},
        // The first lower point lies above the line from the first point to the next one.
        {"outline kept convex from its first point",
         {{0, 0, 0}, {100, -10, 0}, {150, -100, 0}, {300, 0, 0}},
         {{150, -100, 0}, {300, 0, 0}, {0, 0, 0}}},
        // x within the second tolerance (0.1) counts as the same x.
        {"lowest and highest of the leftmost, the lowest last",
         {{0, 0, 0}, {0.05, 50, 0}, {0, 100, 0}, {200, 50, 0}},
         {{200, 50, 0}, {0, 100, 0}, {0, 0, 0}}},
        {"lowest and highest of the rightmost",
         {{0, 50, 0}, {200, 0, 0}, {200.05, 50, 0}, {200, 100, 0}},
         {{200, 0, 0}, {200, 100, 0}, {0, 50, 0}}},
    };
    for (const Case& c : cases) {
        triangulated(face, c.points);
        const int before = hulparts_test::live_elements();
        const Result r = run(deck);
        EXPECT_EQ(r.failed, 0) << c.what;
        EXPECT_EQ(r.ier, 0) << c.what;
        EXPECT_EQ(r.position, 1) << c.what;
        expect_corners(r.corners, c.corners, c.what);
        // Only the corner points were made, and the test erased them.
        EXPECT_EQ(hulparts_test::live_elements(), before) << c.what;
    }
}

TEST_F(PlateOutline, TheOutlineLiesInASupportOfAnyPlacement) {
    // The support x = 500, its first axis along y and its second along z.
    on_plane({500, 0, 0, 0, 1, 0, 0, 0, 1});
    // The call gets the attached element, not the deck itself, so the support has to be found
    // through the part the element belongs to.
    const int solid = element(17);
    objects::attach({kModel, deck}, solid);
    objects::checkpoint();
    // In the support's axes (y, z) the points are (0, 0), (300, 0), (300, 200) and (0, 200). The
    // second one stands 20 off the plane and comes back with x = 500; (0, 0) is again last.
    triangulated(solid, {{500, 0, 0}, {520, 300, 0}, {500, 300, 200}, {500, 0, 200}});
    const Result r = run(solid);
    EXPECT_EQ(r.failed, 0);
    expect_corners(r.corners, {{500, 300, 0}, {500, 300, 200}, {500, 0, 200}, {500, 0, 0}}, "x = 500");
}

TEST_F(PlateOutline, NoOutlineForWhatIsNoPlateOnAPlane) {
    // These points would make a valid triangle, so a missing outline comes from the part or its
    // support and not from the points.
    triangulated(face, {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}});
    int surface = 0, ier = 0;
    const std::array<double, 9> definition = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    // The surface has the same origin and axes as the support's plane from `SetUp`, so only the
    // kind of element differs.
    ASSERT_EQ(host::model::make_planar_surface(*host::model::slot(kModel), definition, &surface), 0);
    struct Case {
        const char* what;
        int element;
        int prepare;  // 1: a surface for the support; 2: its support data refused
    };
    // The stiffener has the same support as the deck, so support data alone must not be enough to
    // get an outline.
    const Case cases[] = {
        {"a member", stiffener, 0},
        {"a part without support data", bulkhead, 0},
        {"a support that is no plane", deck, 1},
        {"support data refused", deck, 2},
    };
    for (const Case& c : cases) {
        if (c.prepare == 1) host::ship::set_represented(kModel, support, {surface});
        if (c.prepare == 2) host::journal::fail("GJ7TFP", 9100);
        const Result r = run(c.element);
        EXPECT_EQ(r.failed, 0) << c.what;
        EXPECT_EQ(r.ier, 0) << c.what;
        EXPECT_EQ(r.position, 0) << c.what;
        EXPECT_EQ(r.lists, 0) << c.what;
        // Having no outline is a normal answer: even the refused support call must leave no error
        // pending for the next caller.
        EXPECT_EQ(host::pending_error(), 0) << c.what;
    }
    (void)ier;
}

TEST_F(PlateOutline, AFailingCallLeavesNoPointAndNoList) {
    // All five points are corners, and one lies 30 off the plane, so the sweep also covers a point
    // that has to be projected.
    triangulated(face, {{0, 0, 0}, {200, 0, 0}, {200, 100, 0}, {100, 150, 30}, {0, 100, 0}});
    each_call_failing([&](const std::string& failing, int nth) {
        const int before = hulparts_test::live_elements();
        const Result r = run(deck);
        EXPECT_EQ(hulparts_test::live_elements(), before) << failing << " " << nth;
        // An empty name marks the run in which no call fails; it must give the full outline.
        if (failing.empty()) {
            EXPECT_EQ(r.corners.size(), 5u);
            return;
        }
        // Support data refused only means no outline; erasures of scratch points only tidy up.
        if (failing == "GJ7TFP" || failing == "GJ0RJO" || failing == "GIERAS" || failing == "GIARES") {
            EXPECT_EQ(r.failed, 0) << failing;
            return;
        }
        // Any other failure has to reach the caller with its own code, and with the outputs at
        // zero so that there is nothing left to free.
        EXPECT_EQ(r.failed, 1) << failing << " " << nth;
        EXPECT_EQ(r.ier, 9100) << failing << " " << nth;
        EXPECT_EQ(r.lists, 0) << failing << " " << nth;
        EXPECT_EQ(r.position, 0) << failing << " " << nth;
    });
}

}  // namespace
}  // namespace hulfreep_test
