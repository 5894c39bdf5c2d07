// The start-point search for the host's curve evaluation: from the nearest point, from a scan of
// starts span by span, or none; the evaluation answers as each test declares.
#include <cstring>
#include <string>

#include "host/kernel/declared.h"
#include "host/model/blocks.h"
#include "hulgmt_fixture.h"

namespace hulgmt_test {
namespace {

namespace hk = host::kernel;

// Exercises sh2rcnn, which looks for a start from which the host's curve evaluation converges, and
// wnocou, the scan it falls back on. The evaluation itself is played by declared answers to
// WCOUMO, keyed by span number and parameter, so a test decides which start succeeds. The status
// tells the outcome: 0 from the nearest point, 1 from the scan, 2 when no start converges. SetUp
// must have stored the curve before a test declares answers or calls either routine.
class SolverStartTest : public HulgmtTest {
  protected:
    void SetUp() override {
        HulgmtTest::SetUp();
        // Two straight spans, (0,0)-(10,0) and (10,0)-(10,10), proposing 1 and 4 sample
        // positions, the curve running from the middle of the first to the middle of the second.
        hm::Curve c;
        c.iarc1 = 1;
        c.iarc2 = 2;
        c.w1 = 0.5;
        c.w2 = 0.5;
        // Each coordinate is a start value and a slope, so a span runs from a at parameter 0 to a
        // + d at parameter 1. The second span at 0.9 is therefore (10, 9, 0).
        auto arc = [](V3 a, V3 d, int np) {
            hm::CurveArc r;
            r.ntab = 3 * 2 + 4;
            r.np = np;
            r.x = {a[0], d[0]};
            r.y = {a[1], d[1]};
            r.z = {a[2], d[2]};
            return r;
        };
        c.arcs = {arc({0, 0, 0}, {10, 0, 0}, 1), arc({10, 0, 0}, {0, 10, 0}, 4)};
        ASSERT_EQ(hm::add_element(model(), 3, 1, hm::curve_block(c, true), &curve_), 0);
    }
    // The span and parameter come first, then a point. Its coordinates do not lie on the test
    // curve, so finding them in the output shows that they were taken from this answer.
    static hk::Answer converged(int span, double parameter) {
        hk::Answer a;
        a.reals = {double(span), parameter, 1.5, 2.5, 3.5};
        return a;
    }
    // Gives the starts in the order they were tried, each as span and parameter. It holds only
    // what was journalled, so recording must be on before the search runs.
    std::vector<std::string> tried() {
        std::vector<std::string> keys;
        for (const auto& c : host::journal::calls())
            if (c.routine == "WCOUMO") keys.push_back(c.key);
        return keys;
    }
    int curve_ = 0;
};

TEST_F(SolverStartTest, ConvergesFromTheNearestPoint) {
    // The point (3, 4, 0) is 4 away from the first span, at (3, 0, 0), and 7 from the second. Its
    // nearest position is thus parameter 0.3, which is used as a start although the curve itself
    // begins at 0.5.
    hk::declare("WCOUMO", "1 0.3", converged(1, 0.31));
    const int p = point({3, 4, 0});
    double values[3] = {};
    int status = -1, made = -1, ier = 0;
    ASSERT_EQ(sh2rcnn(&m_, &curve_, &p, values, &status, &made, &ier), 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(values[0], 1.5);
    EXPECT_EQ(values[2], 3.5);
}

TEST_F(SolverStartTest, ScansTheSpansWhenTheNearestPointFails) {
    // With no answer for "1 0.3" the nearest point does not converge, which forces the scan. Only
    // its start at parameter 1 of span 2 succeeds.
    hk::declare("WCOUMO", "2 1", converged(2, 0.9));
    hk::Answer point_made;
    // Splits a double into two 32-bit integers, high half first, because the declared element
    // takes its data as integers. The three coordinates give six of them.
    auto real_ints = [](double v) {
        unsigned char b[8];
        host::store_be_f64(b, v);
        return std::array<std::int32_t, 2>{std::int32_t(host::load_be32(b)), std::int32_t(host::load_be32(b + 4))};
    };
    // The coordinates are those of the second span at the converged parameter 0.9. Only the push
    // adds anything in each turn; the size and type are set again to the same values.
    for (double v : {10.0, 9.0, 0.0})
        for (auto i : real_ints(v)) point_made.creates.resize(1), point_made.creates[0].type = 1,
                                    point_made.creates[0].ints.push_back(i);
    hk::declare("GSEIMP", hk::key_of({curve_, 2, 0}), point_made);
    const int p = point({3, 4, 0});
    host::journal::record(true);
    double values[3] = {};
    int status = -1, made = -1, ier = 0;
    ASSERT_EQ(sh2rcnn(&m_, &curve_, &p, values, &status, &made, &ier), 0);
    EXPECT_EQ(status, 1);
    ASSERT_NE(made, 0);
    // Coming from the scan, the solution also leaves a point element, unlike the search from the
    // nearest point, where made is 0.
    EXPECT_EQ(type_of(made), 1);
    EXPECT_EQ(values[1], 2.5);
    // The first span proposes one position and is still tried at two; the scan stops at the first
    // start that converges.
    EXPECT_EQ(tried(), (std::vector<std::string>{"1 0.3", "1 0.5", "1 1.5", "2 0", "2 1"}));
}

TEST_F(SolverStartTest, NoStartConvergesIsNoError) {
    const int p = point({3, 4, 0});
    const int before = geometry_count();
    double values[3] = {};
    int status = -1, made = -1, ier = 0;
    ASSERT_EQ(sh2rcnn(&m_, &curve_, &p, values, &status, &made, &ier), 0);
    // With no answer declared, every start fails. The search reports this through the status and
    // keeps ier at 0, so callers must look at both.
    EXPECT_EQ(status, 2);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(geometry_count(), before);
    // The scan alone reports it.
    int span = 0;
    double parameter = 0;
    int index = 0, size = 0, ref = curve_;
    const int code = kDataBlock;
    ASSERT_EQ(adres1(&ref, &code, &index, &size), 1);
    // The index counts from 1 in the data area. The scan takes two pointers into the same block,
    // its start and its fourth word.
    const hm::Word* limits = hm::data_area().data() + (index - 1);
    EXPECT_EQ(wnocou(limits + 3, limits, &span, &parameter, values, &ier), 1);
    // The scan returns 1 with code 142 for the outcome that sh2rcnn turns into status 2 without an
    // error.
    EXPECT_EQ(ier, 142);
}

TEST_F(SolverStartTest, ASpanRecordRunningPastTheModelIsRefused) {
    int index = 0, size = 0, ref = curve_;
    const int code = kDataBlock;
    ASSERT_EQ(adres1(&ref, &code, &index, &size), 1);
    const auto area = hm::data_area();
    hm::Word* limits = area.data() + (index - 1);
    // The first span's record claims more words than the whole data area holds.
    hm::set16(limits[4], 0, 30000);
    // Ensures that the claimed 30000 words really run past the end. With a larger data area the
    // case would no longer test the bound.
    ASSERT_LT(area.size(), 30000u);
    int span = 0, ier = 0;
    double parameter = 0, values[3] = {};
    EXPECT_EQ(wnocou(limits + 3, limits, &span, &parameter, values, &ier), 1);
    EXPECT_EQ(ier, hm::err::kBadValue);
}

TEST_F(SolverStartTest, HostFailuresAreReported) {
    const int p = point({3, 4, 0});
    for (const char* routine : {"GIRMAT", "GIRTOL", "GIRTPS", "GIUCNZ", "WSDDOW", "GSEIMP"}) {
        SCOPED_TRACE(routine);
        host::journal::reset();
        hk::reset();
        // Convergence at the first start of the second span takes the search through the nearest
        // point, the scan and the making of the point, so that GSEIMP is reached too.
        hk::declare("WCOUMO", "2 0", converged(2, 0.0));
        host::journal::fail(routine, 9190);
        const int before = geometry_count();
        double values[3] = {};
        int status = -1, made = -1, ier = 0;
        // The message on leaving with an error is checked only with debug output on. The capture
        // begins before the call and debug is switched off again, so that other tests print
        // nothing extra.
        host::ship::set_debug(true);
        testing::internal::CaptureStdout();
        EXPECT_EQ(sh2rcnn(&m_, &curve_, &p, values, &status, &made, &ier), 1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), ">>>   sh2rcnn sort en erreur :9190\n");
        host::ship::set_debug(false);
        EXPECT_EQ(ier, 9190);
        EXPECT_EQ(made, 0);
        EXPECT_EQ(geometry_count(), before);
    }
}

}  // namespace
}  // namespace hulgmt_test
