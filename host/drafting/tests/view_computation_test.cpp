// The view computation stand-in: a view marked for update is drawn from the model's space
// elements, placed by its definition and clipped to its frame.
#include <array>
#include <cmath>
#include <ctime>
#include <span>
#include <string>
#include <vector>

#include "host/drafting/records.h"
#include "host/drafting/update_dates.h"
#include "host/drafting/view_records.h"
#include "host/journal/journal.h"
#include "host/model/internal.h"
#include "host/strings/strings.h"
#include "host/tests/model_fixture.h"

namespace {

using host::model::kind::kDrawLine;
using host::model::kind::kDrawPoint;

struct Segment {
    double x1, y1, x2, y2;
};

class ViewComputation : public ModelTest {
protected:
    // A view of the XY plane with scale, angle, origin (10, 20), frame -100..100, mirror flag.
    void make(double scale, double angle, int mirror, const std::string& space) {
        take("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview " + std::to_string(scale) + " " + std::to_string(angle) +
             " 10 20 -100 100 100 -100 mirror=" + std::to_string(mirror) + "\n" + space);
    }
    // A model of one draft and its first view.
    void take(const std::string& description) {
        put(1, description);
        int draft = 0, end = 0, ier = 0;
        const int any_plane = 0, first = 0;
        gircdr(&n_, &draft, &ier);
        gisvi1(&n_, &any_plane, &draft, &first, &view_, &end, &ier);
        ASSERT_NE(view_, 0);
    }
    // The data of the drafting line that a space line projects to in the view, made current.
    std::span<const host::model::Word> projected(int line) {
        int ier = 0, made = 0;
        EXPECT_EQ(gicvie(&n_, &view_, &ier), 0);
        EXPECT_EQ(gixprd(&n_, &line, &made, &ier), 0) << host::error_message(ier);
        const host::model::Model& m = *host::model::slot(1);
        if (!host::model::is_kind(m, made, kDrawLine, 1)) return {};
        return host::model::block(host::model::record(m, made));
    }
    int update() {
        int ier = 0;
        const int one = 1, two = 2, date = 20261228, status = 0;
        EXPECT_EQ(a10mvi(&n_, &view_, &one, &date, &ier), 0);
        return a10com(&n_, &two, &status, &ier) ? ier : 0;
    }
    std::vector<Segment> lines() {
        std::vector<Segment> out;
        const host::model::Model& m = *host::model::slot(1);
        for (int e = host::model::next_element(m, 0, kDrawLine); e; e = host::model::next_element(m, e, kDrawLine)) {
            const auto p = host::model::element_polyline(m, e);
            out.push_back({p[0][0], p[0][1], p[1][0], p[1][1]});
        }
        return out;
    }
    int count(int type) {
        int c = 0;
        const host::model::Model& m = *host::model::slot(1);
        for (int e = host::model::next_element(m, 0, type); e; e = host::model::next_element(m, e, type)) ++c;
        return c;
    }
    const int n_ = 1;
    int view_ = 0;
};

struct Placed {
    const char* name;
    double scale, angle;
    int mirror;
    Segment expected;  // on the draft
};

class PlacedLines : public ViewComputation, public ::testing::WithParamInterface<Placed> {};

// The drawing is kept in the view's own coordinates, the plane's (mirrored with the view): only
// the view's origin, scale and angle, applied once, put it where it lies on the draft.
TEST_P(PlacedLines, ASpaceLineIsPlacedByTheViewsDefinitionOnce) {
    const Placed& c = GetParam();
    make(c.scale, c.angle, c.mirror, "line 0 0 5 3 0 5\n");
    ASSERT_EQ(update(), 0);
    const auto got = lines();
    ASSERT_EQ(got.size(), 1u);
    const double sx = c.mirror ? -3 : 3;
    EXPECT_EQ(got[0].x1, 0.0);
    EXPECT_EQ(got[0].y1, 0.0);
    EXPECT_NEAR(got[0].x2, sx, 1e-15);
    EXPECT_NEAR(got[0].y2, 0.0, 1e-15);
    const double a = c.angle * M_PI / 180.0;
    const auto draft = [&](double x, double y) {
        return std::array<double, 2>{10 + c.scale * (std::cos(a) * x - std::sin(a) * y),
                                     20 + c.scale * (std::sin(a) * x + std::cos(a) * y)};
    };
    const auto d1 = draft(got[0].x1, got[0].y1), d2 = draft(got[0].x2, got[0].y2);
    EXPECT_NEAR(d1[0], c.expected.x1, 1e-12);
    EXPECT_NEAR(d1[1], c.expected.y1, 1e-12);
    EXPECT_NEAR(d2[0], c.expected.x2, 1e-12);
    EXPECT_NEAR(d2[1], c.expected.y2, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Definitions, PlacedLines,
                         ::testing::Values(Placed{"AsIs", 1, 0, 0, {10, 20, 13, 20}},
                                           Placed{"Scaled", 2, 0, 0, {10, 20, 16, 20}},
                                           Placed{"Turned", 1, 90, 0, {10, 20, 10, 23}},
                                           Placed{"Mirrored", 1, 0, 1, {10, 20, 7, 20}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the directions of the plane's axes count: a stored plane whose axes are not of unit length
// (as views made beside a scaled view kept them) is drawn by the view's scale alone.
TEST_F(ViewComputation, APlaneWhoseAxesAreNotOfUnitLengthIsDrawnByTheViewsScaleAlone) {
    for (const char* length : {"0.5", "2"}) {
        SCOPED_TRACE(length);
        take(std::string("draft D1\nbplane 0 0 0 ") + length + " 0 0 0 " + length +
             " 0\nview 2 0 10 20 -100 100 100 -100\nline 0 0 5 3 4 5\n");
        ASSERT_EQ(update(), 0);
        // The drafting line's own data, in the view's coordinates: its unit normal, its distance
        // from the origin and the parameters of its ends along (normal y, -normal x).
        const host::model::Model& m = *host::model::slot(1);
        const int drawn = host::model::next_element(m, 0, kDrawLine);
        ASSERT_NE(drawn, 0);
        ASSERT_EQ(host::model::next_element(m, drawn, kDrawLine), 0);
        const auto b = host::model::block(host::model::record(m, drawn));
        ASSERT_GE(b.size(), 5u);
        const auto end = [&](std::size_t k) {
            const double nx = host::model::get_real(b[0]), ny = host::model::get_real(b[1]);
            const double c = host::model::get_real(b[2]), t = host::model::get_real(b[k]);
            return std::array<double, 2>{c * nx + t * ny, c * ny - t * nx};
        };
        const auto a = end(3), z = end(4);
        EXPECT_NEAR(std::hypot(a[0], a[1]), 0.0, 1e-15);
        EXPECT_NEAR(z[0], 3.0, 1e-14);
        EXPECT_NEAR(z[1], 4.0, 1e-14);
    }
}

// A view of scale 0 cannot be computed (no way back from the draft into it), yet the matrix into
// its own coordinates does not depend on its scale.
TEST_F(ViewComputation, AViewOfScaleZeroIsNotComputedButHasItsMatrix) {
    make(0, 0, 0, "line 0 0 5 3 0 5\n");
    EXPECT_EQ(update(), host::model::err::kBadValue);
    EXPECT_EQ(count(kDrawLine), 0);
    int ier = 0;
    ASSERT_EQ(gicvie(&n_, &view_, &ier), 0);
    double matrix[12];
    ASSERT_EQ(matpro(&n_, matrix, &ier), 0) << host::error_message(ier);
    const double plane[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(matrix[i], plane[i]) << i;
}

// The frame is the draft's: at scale 2 and origin (10, 20), -100..100 on the draft is -55..45 in
// the view along its x, and -60..40 when the view is turned a quarter.
TEST_F(ViewComputation, WhatLiesOutsideTheFrameIsCutOrLeftOut) {
    const struct {
        double angle, x1, x2;
        int points;  // (1, 1) lies within at both angles, (44, 0) only unturned
    } cases[] = {{0, -55, 45, 2}, {90, -60, 40, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        make(2, c.angle, 0, "line -500 0 0 500 0 0\npoint 500 500 0\npoint 1 1 0\npoint 44 0 0\npoint 46 0 0\n");
        ASSERT_EQ(update(), 0);
        const auto got = lines();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_NEAR(got[0].x1, c.x1, 1e-12);
        EXPECT_NEAR(got[0].y1, 0, 1e-12);
        EXPECT_NEAR(got[0].x2, c.x2, 1e-12);
        EXPECT_NEAR(got[0].y2, 0, 1e-12);
        EXPECT_EQ(count(kDrawPoint), c.points);
    }
}

// A point dropped into the current view lies where the view's drawing puts it, inside its frame
// or not; what is not a space point is refused.
TEST_F(ViewComputation, ASpacePointDroppedIntoTheViewLiesWhereItsDrawingIs) {
    make(2, 90, 0, "point 3 0 5\npoint 500 500 0\n");
    int ier = 0;
    ASSERT_EQ(gicvie(&n_, &view_, &ier), 0);
    const host::model::Model& m = *host::model::slot(1);
    const struct {
        int point;
        double x, y;
    } cases[] = {{view_ + 1, 10, 26}, {view_ + 2, -990, 1020}};
    for (const auto& c : cases) {
        int made = 0;
        ASSERT_EQ(gdo2pt(&n_, &c.point, &made, &ier), 0) << host::error_message(ier);
        ASSERT_TRUE(host::model::is_kind(m, made, kDrawPoint, 0));
        const auto p = host::model::element_polyline(m, made);
        EXPECT_NEAR(p[0][0], c.x, 1e-9);
        EXPECT_NEAR(p[0][1], c.y, 1e-9);
    }
    int made = -1, kind = -1;
    EXPECT_EQ(gdo2pt(&n_, &view_, &made, &ier), 1);
    EXPECT_EQ(ier, host::model::err::kWrongKind);
    EXPECT_EQ(made, 0);
    ASSERT_EQ(girvio(&n_, &view_, &kind, &ier), 0);
    EXPECT_EQ(kind, 0);
}

// The projected line lies in the view's own coordinates: those that the draft positions of the
// view's drawing come back to when the view's origin, scale and angle are taken off, as the frame's
// corners are brought back before they are measured along the line.
TEST_P(PlacedLines, ASpaceLineProjectedIntoTheViewIsAnUnboundedLineInTheViewsCoordinates) {
    const Placed& c = GetParam();
    // The line from (1, 2, 5) along (3, 4, 0); (5, -1, 5) is 5 off it.
    make(c.scale, c.angle, c.mirror, "line 1 2 5 4 6 5\npoint 1 2 5\npoint 4 6 5\npoint 5 -1 5\n");
    const auto b = projected(view_ + 1);
    ASSERT_EQ(b.size(), 5u);
    const host::model::Model& m = *host::model::slot(1);
    int ier = 0;
    const double nx = host::model::get_real(b[0]), ny = host::model::get_real(b[1]);
    const double offset = host::model::get_real(b[2]);
    EXPECT_NEAR(std::hypot(nx, ny), 1.0, 1e-15);
    const double a = -c.angle * M_PI / 180.0;
    const double off[] = {0, 0, 5};
    for (int i = 0; i < 3; ++i) {
        const int point = view_ + 2 + i;
        int drawn = 0;
        ASSERT_EQ(gdo2pt(&n_, &point, &drawn, &ier), 0);
        const auto d = host::model::element_polyline(m, drawn)[0];
        const double x = (d[0] - 10) / c.scale, y = (d[1] - 20) / c.scale;
        const double w[2] = {std::cos(a) * x - std::sin(a) * y, std::sin(a) * x + std::cos(a) * y};
        EXPECT_NEAR(std::fabs(nx * w[0] + ny * w[1] - offset), off[i], 1e-12) << i;
    }
    // Unbounded: its end parameters are the model's infinity.
    const double inf = m.gr(host::model::ges::kTolerances + 2);
    EXPECT_EQ(host::model::get_real(b[3]), -inf);
    EXPECT_EQ(host::model::get_real(b[4]), inf);
}

// A line seen nearly end on, far from the view's origin, keeps its direction.
TEST_F(ViewComputation, ALineSeenNearlyEndOnKeepsItsDirection) {
    make(1, 0, 0, "line 5000 5000 0 5000.000001 5000.000002 1000\n");
    const auto b = projected(view_ + 1);
    ASSERT_EQ(b.size(), 5u);
    const auto l = host::model::block(host::model::record(*host::model::slot(1), view_ + 1));
    const double dx = host::model::get_real(l[2]), dy = host::model::get_real(l[3]);
    // The normal is square to the line's direction in the plane of the view.
    EXPECT_NEAR((host::model::get_real(b[0]) * dx + host::model::get_real(b[1]) * dy) / std::hypot(dx, dy), 0.0,
                1e-12);
    EXPECT_NEAR(host::model::get_real(b[2]), host::model::get_real(b[0]) * 5000 + host::model::get_real(b[1]) * 5000,
                1e-9);
}

// Where the line's own origin lies along it does not matter: the line through the view's origin
// is drawn even when that origin is farther from the plane's than the model's dimension.
TEST_F(ViewComputation, ALineWhoseOriginLiesFarAlongItIsStillProjected) {
    take("draft D1\nbplane -90000 0 0 1 0 0 0 1 0\nview 1 0 0 0 -100 100 100 -100\nline 90000 0 0 90001 0 0\n");
    const auto b = projected(view_ + 1);
    ASSERT_EQ(b.size(), 5u);
    EXPECT_EQ(std::fabs(host::model::get_real(b[1])), 1.0);
    EXPECT_EQ(host::model::get_real(b[2]), 0.0);
}

TEST_F(ViewComputation, ALineThatCannotBeProjectedMakesNothing) {
    make(1, 0, 0, "line 1 1 0 1 1 7\npoint 1 1 1\n");
    int ier = 0;
    ASSERT_EQ(gicvie(&n_, &view_, &ier), 0);
    const host::model::Model& m = *host::model::slot(1);
    const struct {
        const char* what;
        int elem, fault, error;
    } cases[] = {
        {"seen end on", view_ + 1, 0, host::model::err::kBadValue},
        {"not a line", view_ + 2, 0, host::model::err::kWrongKind},
        {"host failure", view_ + 1, 9300, 9300},
    };
    for (const auto& c : cases) {
        host::journal::reset();
        if (c.fault) host::journal::fail("GIXPRD", c.fault);
        const int before = host::model::next_element(m, 0, kDrawLine);
        int made = -1;
        EXPECT_EQ(gixprd(&n_, &c.elem, &made, &ier), 1) << c.what;
        EXPECT_EQ(ier, c.error) << c.what;
        EXPECT_EQ(made, 0) << c.what;
        EXPECT_EQ(host::model::next_element(m, 0, kDrawLine), before) << c.what;
        guerjo();
    }
    host::journal::reset();
}

TEST_F(ViewComputation, ACircleIsDrawnByChordsOnItsCircle) {
    make(1, 0, 0, "circle 0 1 0 0 0 1 0 0 0 0 0 0 5 0 360\n");
    ASSERT_EQ(update(), 0);
    const auto got = lines();
    ASSERT_GE(got.size(), 8u);
    for (const Segment& s : got) EXPECT_NEAR(std::hypot(s.x1, s.y1), 5, 1e-12);
}

TEST_F(ViewComputation, AViewIsDrawnOnlyWhenMarkedAndADrawingReplacesTheLast) {
    make(1, 0, 0, "line 0 0 0 1 1 0\n");
    int ier = 0;
    const int two = 2, status = 0;
    ASSERT_EQ(a10com(&n_, &two, &status, &ier), 0);
    EXPECT_EQ(lines().size(), 0u);
    ASSERT_EQ(update(), 0);
    ASSERT_EQ(update(), 0);
    EXPECT_EQ(lines().size(), 1u);
    int indicator = -1, date = 0;
    ASSERT_EQ(a10rvi(&n_, &view_, &indicator, &date, &ier), 0);
    EXPECT_EQ(indicator, 0);
    EXPECT_EQ(date, 20261228);
}

// A view drawn keeps the date and time of the update, as its parameters panel shows them; a view
// not marked keeps none.
TEST_F(ViewComputation, AViewDrawnKeepsTheTimeOfItsUpdate) {
    make(1, 0, 0, "line 0 0 0 1 1 0\n");
    const auto read_update = [this] {
        char date[22], time[8];
        int ier = 0;
        EXPECT_EQ(a10red(&n_, &view_, date, time, &ier, sizeof date, sizeof time), 0);
        return std::string(date, sizeof date) + "|" + std::string(time, sizeof time);
    };
    int ier = 0;
    const int two = 2, status = 0;
    ASSERT_EQ(a10com(&n_, &two, &status, &ier), 0);
    EXPECT_EQ(read_update(), std::string(22, ' ') + "|" + std::string(8, ' '));
    // An update on day `day` of February 2026 at 09:05:07.
    const auto update_on = [this](int day) {
        std::tm tm{};
        tm.tm_year = 2026 - 1900;
        tm.tm_mon = 1;
        tm.tm_mday = day;
        tm.tm_hour = 9;
        tm.tm_min = 5;
        tm.tm_sec = 7;
        const std::time_t when = std::mktime(&tm);
        const host::Clock previous = host::set_clock([when] { return when; });
        const int updated = update();
        host::set_clock(previous);
        return updated;
    };
    ASSERT_EQ(update_on(3), 0);
    EXPECT_EQ(read_update(), "2026.034" + std::string(14, ' ') + "|09:05:07");

    // Locked, the view keeps its drawing and so the time of that drawing.
    const int locked = 2;
    ASSERT_EQ(a10mlk(&n_, &view_, &locked, &ier), 0);
    ASSERT_EQ(update_on(4), 0);
    EXPECT_EQ(read_update(), "2026.034" + std::string(14, ' ') + "|09:05:07");
}

// An update record of one value, as a damaged model file may hold it, is refused by its
// readers instead of being read past its end.
TEST_F(ViewComputation, ADamagedUpdateRecordIsRefused) {
    make(1, 0, 0, "line 0 0 0 1 1 0\n");
    const int one = 1;
    ASSERT_EQ(host::model::set_parameter(*host::model::slot(1), "A10UPDIN", 4, 1, &one, view_), 0);
    int ier = 0, indicator = 0, date = 0;
    EXPECT_EQ(a10rvi(&n_, &view_, &indicator, &date, &ier), 1);
    EXPECT_EQ(ier, host::model::err::kBadValue);
    const int two = 2, status = 0;
    EXPECT_EQ(a10com(&n_, &two, &status, &ier), 1);
    EXPECT_EQ(ier, host::model::err::kBadValue);
    EXPECT_EQ(lines().size(), 0u);
}

// A cut record whose counts do not hold together, as a damaged model file may hold it, is
// refused rather than drawn as a view without a cut.
TEST_F(ViewComputation, ADamagedCutRecordIsRefused) {
    const std::vector<std::vector<int>> records = {{1}, {0, 0, 0, 0, 0, 0, 0, 1000}};
    for (const auto& v : records) {
        SCOPED_TRACE(v.size());
        make(1, 0, 0, "line 0 0 0 1 1 0\n");
        ASSERT_EQ(host::model::set_parameter(*host::model::slot(1), "A10CU", 4, int(v.size()), v.data(), view_), 0);
        EXPECT_EQ(update(), host::model::err::kBadValue);
        EXPECT_EQ(lines().size(), 0u);
    }
}

// A record of the view's drawing that names a space element, as a damaged model file may hold
// it, is refused rather than followed to erase that element.
TEST_F(ViewComputation, ADrawingRecordNamingASpaceElementErasesNothing) {
    make(1, 0, 0, "line 0 0 0 1 1 0\n");
    const host::model::Model& m = *host::model::slot(1);
    const int line = host::model::next_element(m, 0, host::model::kind::kLine);
    ASSERT_NE(line, 0);
    ASSERT_EQ(host::model::set_parameter(*host::model::slot(1), "A10VIEWE", 4, 1, &line, view_), 0);
    EXPECT_EQ(update(), host::model::err::kBadValue);
    EXPECT_NE(host::model::record(m, line), nullptr);
    EXPECT_EQ(lines().size(), 0u);
}

TEST_F(ViewComputation, TheDrawingIsKeptInTheModelFile) {
    make(1, 0, 0, "line 0 0 0 2 0 0\n");
    ASSERT_EQ(update(), 0);
    int ier = 0;
    ASSERT_EQ(write(1, "VIEWS", &ier), 0) << host::error_message(ier);
    host::model::clear_all();
    ASSERT_EQ(read(1, "VIEWS", &ier), 0) << host::error_message(ier);
    ASSERT_EQ(lines().size(), 1u);
    // And drawn anew after reading, it still replaces its earlier drawing.
    ASSERT_EQ(update(), 0);
    EXPECT_EQ(lines().size(), 1u);
}

// A full model that takes the links of a new drawing but not the drawing's own record keeps the
// old drawing, and its links still pair up with it.
TEST_F(ViewComputation, ADrawingRefusedByAFullModelLeavesItsLinksReadable) {
    make(1, 0, 0, "line 0 0 0 1 1 0\n");
    host::model::Model& m = *host::model::slot(1);
    const int line = host::model::next_element(m, 0, host::model::kind::kLine);
    // Room for the update mark, the drafting line and the links only.
    m.set_g(host::model::ges::kIndexSize, std::int64_t(m.indexe.size()) + 3);
    EXPECT_EQ(update(), host::model::err::kModelFull);
    EXPECT_EQ(lines().size(), 0u);
    int ier = 0, source = -1, view = -1;
    EXPECT_EQ(a10lss(&n_, &line, &source, &view, &ier), 0) << host::error_message(ier);
    EXPECT_EQ(source, 0);
    EXPECT_EQ(view, 0);
}

}  // namespace
