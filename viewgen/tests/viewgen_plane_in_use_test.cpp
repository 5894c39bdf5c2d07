// A plane the host's plane service takes is refused when a view of the draft already lies on it.
#include <cmath>

#include "host/drafting/view_operations.h"
#include "host/model/layout.h"
#include "view_test_fixture.h"

namespace {

using viewtest::kModel;
using Sfdt = int (*)(const int*, const int*, int*, int*);

// Each test starts from one background plane through the origin, z = 0, with a view on it. A test
// adds a plane with plane(), passes it to A1SFDT through check(), and reads three answers: the
// result, the special flag and the error number.
class PlaneInUse : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\n", {});
        // The plane service keeps its state outside the fixture, so it is reset before and after
        // each test; otherwise a plane taken in one test could be met in the next.
        host::drafting::reset_special_planes();
        sfdt_ = viewtest::routine<Sfdt>("A1SFDT");
        ASSERT_NE(sfdt_, nullptr);
    }
    void TearDown() override {
        host::drafting::reset_special_planes();
        ViewTest::TearDown();
    }
    // A plane element at origin o with axes a and b, which the plane service takes.
    static int plane(std::array<double, 3> o, std::array<double, 3> a, std::array<double, 3> b, bool taken = true) {
        std::vector<host::model::Word> w;
        // The nine words go row by row, with the origin in column 0 and the axes in columns 1 and
        // 2: origin (7, 7, 7) with axes z and y is stored as 7 0 0, 7 0 1, 7 1 0.
        for (std::size_t row = 0; row < 3; ++row)
            for (double x : {o[row], a[row], b[row]}) w.push_back(host::model::real_word(x));
        int e = 0;
        EXPECT_EQ(host::model::add_element(*host::model::slot(kModel), host::model::kind::kPlane, 1, w, &e), 0);
        if (taken) host::drafting::take_plane(e, o.data(), a.data(), b.data());
        return e;
    }
    int check(int p, int* special, int* ier) {
        *ier = 0;
        return sfdt_(&kModel, &p, special, ier);
    }
    Sfdt sfdt_ = nullptr;
};

TEST_F(PlaneInUse, RefusedOnlyWhenTheServiceTakesAPlaneAViewLiesOn) {
    const double e3 = 1.0e-3;
    // The special flag tells that the service takes the plane, the result that a view lies on it
    // too, so rows four and five give 1 and 0. Row three turns b round, which reverses the normal
    // to -z, and is still refused: opposite normals count as parallel.
    const struct {
        const char* what;
        bool service, taken;
        std::array<double, 3> o, a, b;
        int result, special, error;
    } cases[] = {
        {"service off", false, true, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0, 0, 0},
        {"plane not taken", true, false, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0, 0, 0},
        {"origin 0.0005 off, parallel", true, true, {0.0005, 0, 0}, {1, 0, 0}, {0, -1, 0}, 1, 1, 20900},
        {"origin 0.002 off", true, true, {0.002, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0, 1, 0},
        {"normals 1e-3 apart", true, true, {0, 0, 0}, {1, 0, 0}, {0, std::cos(e3), std::sin(e3)}, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host::drafting::special_plane_service(c.service);
        host::journal::reset();
        host::journal::record(true);
        // Starting from -1 proves that the routine writes the flag even when its answer is 0.
        int special = -1, ier = 0;
        EXPECT_EQ(check(plane(c.o, c.a, c.b, c.taken), &special, &ier), c.result);
        host::journal::record(false);
        EXPECT_EQ(special, c.special);
        EXPECT_EQ(ier, c.error);
        if (!c.service) {
            EXPECT_EQ(host::journal::count("GISVI1"), 0);
        }
        guerjo();
    }
}

TEST_F(PlaneInUse, AViewMadeFromElementListsLiesOnItsListedPlane) {
    host::drafting::special_plane_service(true);
    // This is the plane x = 7, square to the background plane, so only the view's element list can
    // make it match.
    const int p = plane({7, 7, 7}, {0, 0, 1}, {0, 1, 0});
    const double at[3] = {1, 2, 3};
    int point = 0, ier = 0;
    ASSERT_EQ(giwpt(&kModel, at, &point, &ier), 0);
    const int view = views().at(0);
    // The point stands before the plane, so the search has to go past an entry that is no plane.
    host::drafting::set_view_lists(view, {point, p}, {});
    int special = 0;
    EXPECT_EQ(check(p, &special, &ier), 1);
    EXPECT_EQ(ier, 20900);
    int type = 0, form = 0;
    EXPECT_NE(girtps(&kModel, &point, &type, &form, &ier), 0) << "the listed point is erased";
    guerjo();
    host::drafting::set_view_lists(view, {plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, false)}, {});
    EXPECT_EQ(check(p, &special, &ier), 0) << "another plane listed";
}

TEST_F(PlaneInUse, AHostFailureDuringTheWalkIsReturned) {
    host::drafting::special_plane_service(true);
    const int p = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    // Without this failure the same plane would be refused with 20900. The result is 1 either way,
    // and only the error number tells the two apart.
    host::journal::fail("GISVI1", 9708);
    int special = 0, ier = 0;
    EXPECT_EQ(check(p, &special, &ier), 1);
    EXPECT_EQ(ier, 9708);
    guerjo();
}

}  // namespace
