// A plate on planes, with nothing declared for it: its contour where its support plane meets its
// limit planes in turn, its face on the support, the face's plane and the plate's two face planes;
// declared answers still win, and a plate that is not on planes gets none. A part a conversion
// made free counts as one free part and shows its solid.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "host/endian.h"
#include "host/kernel/curve_forms.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/objects/objects.h"
#include "host/objects/routines.h"
#include "host/ship/free_parts.h"
#include "host/ship/plate_extrusions.h"
#include "host/ship/planar_plates.h"
#include "host/tests/ship_host_fixture.h"

namespace {

namespace hm = host::model;
namespace ob = host::objects;
using Vec = std::array<double, 3>;

constexpr int kModel = 1;
constexpr double kTight = 1e-12;

// A plane element of the model in slot 1.
int plane_element(Vec o, Vec u, Vec v) {
    const std::array<double, 9> d{o[0], o[1], o[2], u[0], u[1], u[2], v[0], v[1], v[2]};
    int e = 0;
    EXPECT_EQ(hm::make_plane(*hm::slot(kModel), d, &e), 0);
    return e;
}

class PlanarPlate : public ShipHostTest {
protected:
    void SetUp() override {
        ShipHostTest::SetUp();
        for (const char* c : {"J7DECKRF", "F2PLIMIT", "F2BPLATE"}) ob::define_class(c);
        // The deck z = 3, bounded by the frame x = 0, the longitudinal y = 0, a slanted frame
        // through (10, 0) and (8, 5) and the longitudinal y = 5: corners (0, 0), (10, 0), (8, 5),
        // (0, 5).
        const double s = std::sqrt(29.0);
        support = reference("J7DECKRF", plane_element({0, 0, 3}, {1, 0, 0}, {0, 1, 0}));
        limits = {reference("F2PLIMIT", plane_element({0, 0, 0}, {0, 1, 0}, {0, 0, 1})),
                  reference("F2PLIMIT", plane_element({0, 0, 0}, {1, 0, 0}, {0, 0, 1})),
                  reference("F2PLIMIT", plane_element({10, 0, 0}, {-2 / s, 5 / s, 0}, {0, 0, 1})),
                  reference("F2PLIMIT", plane_element({0, 5, 0}, {1, 0, 0}, {0, 0, 1}))};
        int ier = 0;
        plate = ob::create(kModel, "F2BPLATE", &ier);
        ob::link({kModel, plate}, "SUPPORT", "LOG_LINK", {kModel, support});
        for (int l : limits) ob::link({kModel, plate}, "LIMIT", "LOG_LINK", {kModel, l});
    }
    static hm::Model& model() { return *hm::slot(kModel); }
    static int reference(const char* cls, int element) {
        int ier = 0;
        return ob::create(kModel, cls, &ier, {}, {}, {}, element);
    }
    // The nine values of a plane element as a plane holds them: origin, first axis, second axis.
    static std::array<double, 9> definition(int plane) {
        const auto f = host::kernel::plane_form(model(), plane);
        EXPECT_TRUE(f.has_value());
        return f ? std::array<double, 9>{f->o[0], f->o[1], f->o[2], f->u[0], f->u[1], f->u[2], f->v[0], f->v[1], f->v[2]}
                 : std::array<double, 9>{};
    }
    static std::vector<int> handles(int list) {
        int size = 0, n = 0, ier = 0;
        EXPECT_EQ(gusinf(&list, &size, &n, &ier), 0);
        std::vector<int> out;
        for (int i = 1; i <= n; ++i) {
            unsigned char w[4];
            EXPECT_EQ(gusrea(&list, &i, w, &ier), 0);
            out.push_back(static_cast<int>(host::load_be32(w)));
        }
        return out;
    }
    static void expect_near(const Vec& got, const Vec& want) {
        for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], kTight) << k;
    }
    int support = 0, plate = 0;
    std::vector<int> limits;
};

TEST_F(PlanarPlate, EachLimitGivesALineBetweenItsCornersWithTheLimitsBeforeAndAfter) {
    int count = 0, contour = 0, second = 0, ier = 0;
    ASSERT_EQ(gj7rc4(&kModel, &plate, "F2BPLATE", &count, &contour, &second, &ier, 8), 0) << ier;
    ASSERT_EQ(count, 4);
    const std::vector<int> lines = handles(contour);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(handles(second).size(), 0u);
    const std::array<std::array<Vec, 2>, 4> want{{{{{0, 5, 3}, {0, 0, 3}}},
                                                  {{{0, 0, 3}, {10, 0, 3}}},
                                                  {{{10, 0, 3}, {8, 5, 3}}},
                                                  {{{8, 5, 3}, {0, 5, 3}}}}};
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const auto c = host::kernel::curve_form(model(), lines[k]);
        ASSERT_TRUE(c && c->segments() == 1);
        expect_near(c->spans[0].a, want[k][0]);
        expect_near(c->spans[0].b, want[k][1]);
    }
    // Each read hands out lines of its own.
    int again = 0, second_again = 0;
    ASSERT_EQ(gj7rc4(&kModel, &plate, "F2BPLATE", &count, &again, &second_again, &ier, 8), 0);
    EXPECT_NE(handles(again).front(), lines.front());
    for (int* l : {&contour, &second, &again, &second_again}) gusend(l, &ier);
}

TEST_F(PlanarPlate, ItsFaceLiesOnTheSupportAndGivesThePlatesFacePlanes) {
    int face = 0, ier = 0;
    ASSERT_EQ(gwrsgr(&kModel, &plate, &face, &ier), 0);
    int type = 0, form = 0;
    ASSERT_EQ(girtps(&kModel, &face, &type, &form, &ier), 0);
    EXPECT_EQ(type, 18);
    EXPECT_EQ(ob::find({kModel, plate})->element, face);
    int again = 0;
    ASSERT_EQ(gwrsgr(&kModel, &plate, &again, &ier), 0);
    EXPECT_EQ(again, face);
    const std::array<double, 9> deck{0, 0, 3, 1, 0, 0, 0, 1, 0};
    int n = 0;
    ASSERT_EQ(gw3a13(&kModel, &face, &n, &ier), 0);
    ASSERT_GE(n, 1);
    std::vector<double> first(static_cast<std::size_t>(n)), second(static_cast<std::size_t>(n));
    int contour = 0;
    double offset = -1, side = 0;
    ASSERT_EQ(gw3an3(&kModel, &face, &contour, &offset, first.data(), second.data(), &side, &ier), 0);
    EXPECT_EQ(definition(contour), deck);
    EXPECT_EQ(offset, 0.0);
    EXPECT_EQ(side, 1.0);
    int axes = 0, word = 0;
    double thickness = 0;
    ASSERT_EQ(gj7rat(&kModel, &plate, &axes, &thickness, &word, &ier), 0);
    EXPECT_EQ(definition(axes), deck);
    const double normal[3] = {0, 0, 1}, t = 12.5;
    int a = 0, b = 0;
    ASSERT_EQ(f4cepln(&kModel, &face, normal, &a, &b, &t, &ier), 0);
    EXPECT_EQ(definition(a), deck);
    EXPECT_EQ(definition(b), (std::array<double, 9>{0, 0, 15.5, 1, 0, 0, 0, 1, 0}));
}

// A face a read made goes again when the step it was made in is rolled back, as its attachment
// does: no element of the model is left that nothing holds.
TEST_F(PlanarPlate, AFaceMadeByAReadGoesWithARollBack) {
    ob::checkpoint();
    int face = 0, ier = 0;
    ASSERT_EQ(gwrsgr(&kModel, &plate, &face, &ier), 0);
    ASSERT_NE(face, 0);
    gj0rjo();
    EXPECT_EQ(ob::find({kModel, plate})->element, 0);
    EXPECT_EQ(hm::record(model(), face), nullptr);
}

TEST_F(PlanarPlate, DeclaredAnswersWin) {
    const int declared_line = [] {
        const double p[3] = {0, 0, 0}, q[3] = {1, 1, 1};
        int e = 0;
        EXPECT_EQ(hm::make_line(model(), p, 1, q, 1, &e), 0);
        return e;
    }();
    host::ship::set_plate_contour(kModel, plate, {declared_line});
    int count = 0, contour = 0, second = 0, ier = 0;
    ASSERT_EQ(gj7rc4(&kModel, &plate, "F2BPLATE", &count, &contour, &second, &ier, 8), 0);
    EXPECT_EQ(handles(contour), std::vector<int>{declared_line});
    for (int* l : {&contour, &second}) gusend(l, &ier);
}

// The plate's limits, linked afresh in this order.
void relink(int plate, const std::vector<int>& linked, const std::vector<int>& order) {
    for (int l : linked) ob::unlink({kModel, plate}, "LIMIT", "LOG_LINK", {kModel, l});
    for (int l : order) ob::link({kModel, plate}, "LIMIT", "LOG_LINK", {kModel, l});
}

struct Unplanar {
    const char* name;
    void (*change)(int plate, int support, const std::vector<int>& limits);
    const char* why;  // what the error says is wrong
};

class PlanarPlateRefused : public PlanarPlate, public testing::WithParamInterface<Unplanar> {};

// A part that links a support and limits that give no contour gets an error that says why, from
// each reader, and nothing is made for it.
TEST_P(PlanarPlateRefused, EachReaderSaysWhyAndNothingIsMade) {
    GetParam().change(plate, support, limits);
    const int elements = model().elements();
    EXPECT_FALSE(host::ship::planar_plate(kModel, plate).has_value());
    int face = -1, count = -1, contour = 0, second = 0, ier = 0;
    EXPECT_NE(gwrsgr(&kModel, &plate, &face, &ier), 0);
    EXPECT_EQ(ier, host::ship::kNoPlanarContour);
    EXPECT_EQ(host::error_message(ier), "Plate " + std::to_string(plate) + " has no contour on its planes: " + GetParam().why);
    EXPECT_EQ(face, 0);
    EXPECT_EQ(ob::find({kModel, plate})->element, 0);
    guerjo();
    EXPECT_NE(gj7rc4(&kModel, &plate, "F2BPLATE", &count, &contour, &second, &ier, 8), 0);
    EXPECT_EQ(ier, host::ship::kNoPlanarContour);
    EXPECT_EQ(contour, 0);
    EXPECT_EQ(second, 0);
    guerjo();
    int axes = -1, word = 0;
    double thickness = 0;
    EXPECT_NE(gj7rat(&kModel, &plate, &axes, &thickness, &word, &ier), 0);
    EXPECT_EQ(ier, host::ship::kNoPlanarContour);
    EXPECT_EQ(axes, 0);
    guerjo();
    EXPECT_EQ(model().elements(), elements);
}

INSTANTIATE_TEST_SUITE_P(
    , PlanarPlateRefused,
    testing::Values(
        Unplanar{"TwoLimits",
                 [](int plate, int, const std::vector<int>& limits) {
                     ob::unlink({kModel, plate}, "LIMIT", "LOG_LINK", {kModel, limits[2]});
                     ob::unlink({kModel, plate}, "LIMIT", "LOG_LINK", {kModel, limits[3]});
                 },
                 "it has 2 limits, fewer than 3"},
        // The frame x = 0 twice in turn (a second limit on its plane): no corner between them.
        Unplanar{"ParallelLimitsInTurn",
                 [](int plate, int, const std::vector<int>& limits) {
                     int ier = 0;
                     const int again = ob::create(kModel, "F2PLIMIT", &ier, {}, {}, {}, ob::find({kModel, limits[0]})->element);
                     relink(plate, limits, {limits[0], again, limits[1], limits[2], limits[3]});
                 },
                 "limits 1 and 2 do not meet on its support in one point"},
        // The slanted frame turned into the deck's own plane: it meets the deck nowhere.
        Unplanar{"LimitParallelToTheSupport",
                 [](int, int, const std::vector<int>& limits) {
                     EXPECT_EQ(ob::attach({kModel, limits[2]}, plane_element({0, 0, 1}, {1, 0, 0}, {0, 1, 0})), 0);
                 },
                 "limits 2 and 3 do not meet on its support in one point"},
        // The slanted frame through the line where x = 0 and y = 0 meet: the corners of the
        // longitudinal y = 0 fall together.
        Unplanar{"ThreeLimitsOnOneLine",
                 [](int, int, const std::vector<int>& limits) {
                     const double h = std::sqrt(0.5);
                     EXPECT_EQ(ob::attach({kModel, limits[2]}, plane_element({0, 0, 0}, {h, h, 0}, {0, 0, 1})), 0);
                 },
                 "the piece of limit 2 is shorter than the point tolerance"},
        // The same frame 0.05 along: the piece of y = 0 is shorter than the point tolerance (0.1).
        Unplanar{"APieceWithinThePointTolerance",
                 [](int, int, const std::vector<int>& limits) {
                     const double h = std::sqrt(0.5);
                     EXPECT_EQ(ob::attach({kModel, limits[2]}, plane_element({0.05, 0, 0}, {h, h, 0}, {0, 0, 1})), 0);
                 },
                 "the piece of limit 2 is shorter than the point tolerance"},
        // A chamfer x + y = 1 as a fifth limit, put in after the slanted frame instead of before
        // the longitudinal y = 0: the chamfer's piece runs back across the plate.
        Unplanar{"LimitsOutOfTurn",
                 [](int plate, int, const std::vector<int>& limits) {
                     const double h = std::sqrt(0.5);
                     int ier = 0;
                     const int chamfer = ob::create(kModel, "F2PLIMIT", &ier, {}, {}, {},
                                                    plane_element({1, 0, 0}, {-h, h, 0}, {0, 0, 1}));
                     relink(plate, limits, {limits[0], limits[1], limits[2], chamfer, limits[3]});
                 },
                 "its contour crosses itself, on limits 1 and 4"},
        // A bow-tie: x = 0, the diagonal y = x, x = 1 and y = 1 - x give the corners (0, 0), (1, 1),
        // (1, 0), (0, 1); the pieces two apart, on the diagonals (limits 2 and 4), cross at (0.5, 0.5).
        Unplanar{"ABowTie",
                 [](int, int, const std::vector<int>& limits) {
                     const double h = std::sqrt(0.5);
                     EXPECT_EQ(ob::attach({kModel, limits[1]}, plane_element({0, 0, 0}, {h, h, 0}, {0, 0, 1})), 0);
                     EXPECT_EQ(ob::attach({kModel, limits[2]}, plane_element({1, 0, 0}, {0, 1, 0}, {0, 0, 1})), 0);
                     EXPECT_EQ(ob::attach({kModel, limits[3]}, plane_element({0, 1, 0}, {h, -h, 0}, {0, 0, 1})), 0);
                 },
                 "its contour crosses itself, on limits 2 and 4"},
        Unplanar{"SupportOnALine",
                 [](int, int support, const std::vector<int>&) {
                     const double p[3] = {0, 0, 0}, q[3] = {1, 0, 0};
                     int e = 0;
                     EXPECT_EQ(hm::make_line(*hm::slot(kModel), p, 1, q, 1, &e), 0);
                     EXPECT_EQ(ob::attach({kModel, support}, e), 0);
                 },
                 "its support is not on a plane"},
        // A surface of another form than the planar one.
        Unplanar{"SupportOnACurvedSurface",
                 [](int, int support, const std::vector<int>&) {
                     std::array<hm::Word, 9> w{};
                     for (std::size_t k = 0; k < 9; ++k) w[k] = hm::real_word(k == 3 || k == 7 ? 1.0 : 0.0);
                     int e = 0;
                     EXPECT_EQ(hm::add_element(*hm::slot(kModel), 5, 2, w, &e), 0);
                     EXPECT_EQ(ob::attach({kModel, support}, e), 0);
                 },
                 "its support is not on a plane"},
        Unplanar{"LimitOnALine",
                 [](int, int, const std::vector<int>& limits) {
                     const double p[3] = {0, 0, 0}, q[3] = {1, 0, 0};
                     int e = 0;
                     EXPECT_EQ(hm::make_line(*hm::slot(kModel), p, 1, q, 1, &e), 0);
                     EXPECT_EQ(ob::attach({kModel, limits[2]}, e), 0);
                 },
                 "limit 3 is not on a plane"},
        Unplanar{"TwoSupports",
                 [](int plate, int, const std::vector<int>&) {
                     int ier = 0;
                     const int other = ob::create(kModel, "J7DECKRF", &ier, {}, {}, {},
                                                  plane_element({0, 0, 6}, {1, 0, 0}, {0, 1, 0}));
                     ob::link({kModel, plate}, "SUPPORT", "LOG_LINK", {kModel, other});
                 },
                 "it has 2 supports, not one"},
        Unplanar{"NoSupport",
                 [](int plate, int support, const std::vector<int>&) {
                     ob::unlink({kModel, plate}, "SUPPORT", "LOG_LINK", {kModel, support});
                 },
                 "it has no support"}),
    [](const auto& info) { return std::string(info.param.name); });

// A part that links neither a support nor limits is no plate on planes: nothing to show, and no
// error.
TEST_F(PlanarPlate, APartWithoutSupportOrLimitsShowsNothing) {
    int ier = 0;
    const int part = ob::create(kModel, "F2BPLATE", &ier);
    int face = -1;
    ASSERT_EQ(gwrsgr(&kModel, &part, &face, &ier), 0);
    EXPECT_EQ(face, 0);
}

// A part a conversion made free, read with nothing declared for it: one free part, whose
// representation is the solid it stands on.
TEST_F(PlanarPlate, AConvertedPartIsOneFreePartAndShowsItsSolid) {
    int ier = 0;
    const int part = ob::create(kModel, "F2BPLATE", &ier);
    const hm::Word w{};
    int solid = 0;
    ASSERT_EQ(hm::add_element(model(), 17, 1, {&w, 1}, &solid), 0);
    ASSERT_EQ(ob::attach({kModel, part}, solid), 0);
    int first = -1, second = -1, word = -1;
    ASSERT_EQ(sh2tfp(&kModel, &part, &first, &second, &ier), 0);
    EXPECT_EQ(first, 0);
    ASSERT_EQ(gwrsgr(&kModel, &part, &word, &ier), 0);
    EXPECT_EQ(word, solid);
    for (const char* mark : {"KVF2FREE", "PHYSFREE"}) {
        SCOPED_TRACE(mark);
        const int marked = ob::create(kModel, "F2BPLATE", &ier);
        ASSERT_EQ(ob::mark({kModel, marked}, mark), 0);
        ASSERT_EQ(sh2tfp(&kModel, &marked, &first, &second, &ier), 0);
        EXPECT_EQ(first, 1);
        EXPECT_EQ(second, 0);
    }
    // The conversion only marks a part that is no plate; it stays what it was.
    ASSERT_EQ(ob::mark({kModel, support}, "KVF2FREE"), 0);
    ASSERT_EQ(sh2tfp(&kModel, &support, &first, &second, &ier), 0);
    EXPECT_EQ(first, 0);
}

}  // namespace
