// The framework's centre-line services: where a model point lies in the view, and the centre lines
// handed over, drawn in the model only while a play draws.
#include <array>
#include <string>

#include "host/endian.h"
#include "host/extract/centre_lines.h"
#include "host/journal/journal.h"
#include "host/model/layout.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/tests/model_fixture.h"

namespace {

namespace extract = host::extract;
namespace hm = host::model;

class CentreLineServices : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        extract::reset_centre_lines();
    }
    void TearDown() override {
        extract::reset_centre_lines();
        host::journal::reset();
        ModelTest::TearDown();
    }
    int elements() const {
        int count = 0;
        for (int e = 0; (e = hm::next_element(*hm::slot(n_), e, 0)) != 0;) ++count;
        return count;
    }
    std::array<double, 2> position(const std::array<double, 3>& p) {
        std::array<double, 2> at{-1, -1};
        int ier = -1;
        EXPECT_EQ(iapzdlf(&n_, p.data(), at.data(), &ier), 0);
        EXPECT_EQ(ier, 0);
        return at;
    }
    // A centre line from (0, 0) to (3, 4) of the view.
    static std::array<unsigned char, 56> line_record() {
        std::array<unsigned char, 56> r{};
        const double ends[4] = {0, 0, 3, 4};
        for (int i = 0; i < 4; ++i) host::store_be_f64(r.data() + 8 * i, ends[i]);
        host::store_be32(r.data() + 36, 7);
        host::copy_out("PIPE", reinterpret_cast<char*>(r.data() + 48), 8);
        return r;
    }
    int drafting_lines() const {
        int count = 0;
        for (int e = 0; (e = hm::next_element(*hm::slot(n_), e, hm::kind::kDrawLine)) != 0;) ++count;
        return count;
    }
    const int n_ = 1;
};

// The current view at scale 2, turned 90 degrees, its origin on the draft at (5, 6): the point
// (1, 2, 3) lies at (5 - 2 * 2, 6 + 2 * 1); the points made on the way go again.
TEST_F(CentreLineServices, APointLiesWhereTheCurrentViewDrawsIt) {
    put(1, "draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 2 90 5 6 -100 100 100 -100\n");
    const int before = elements();
    const auto at = position({1, 2, 3});
    EXPECT_NEAR(at[0], 1, 1e-12);
    EXPECT_NEAR(at[1], 8, 1e-12);
    EXPECT_EQ(elements(), before);
    // A projection set in place of the view's comes first.
    extract::set_view_projection({1, 0, 0, 100}, {0, 0, 1, 0});
    EXPECT_EQ(position({1, 2, 3}), (std::array<double, 2>{101, 3}));
}

TEST_F(CentreLineServices, WithoutACurrentViewAPointLiesAtItsXAndY) {
    put(1, "point 0 0 0\n");
    EXPECT_EQ(position({1, 2, 3}), (std::array<double, 2>{1, 2}));
}

TEST_F(CentreLineServices, ACentreLineIsDrawnOnlyWhileAPlayDraws) {
    put(1, "draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -100 100 100 -100\n");
    const auto r = line_record();
    int ier = -1;
    ASSERT_EQ(o6puctl(r.data(), &ier), 0);
    EXPECT_EQ(drafting_lines(), 0);
    {
        const extract::CentreLineDrawing drawing(n_);
        // Forgetting the lines kept does not end the drawing.
        extract::reset_centre_lines();
        ASSERT_EQ(o6puctl(r.data(), &ier), 0);
        ASSERT_EQ(extract::centre_lines().size(), 1u);
        ASSERT_EQ(drafting_lines(), 1);
        const int line = hm::next_element(*hm::slot(n_), 0, hm::kind::kDrawLine);
        const auto ends = hm::element_polyline(*hm::slot(n_), line);
        ASSERT_EQ(ends.size(), 2u);
        EXPECT_NEAR(ends[0][0], 0, 1e-12);
        EXPECT_NEAR(ends[0][1], 0, 1e-12);
        EXPECT_NEAR(ends[1][0], 3, 1e-12);
        EXPECT_NEAR(ends[1][1], 4, 1e-12);
        // A line of no length is kept, and nothing is drawn of it.
        auto point = r;
        for (int i = 2; i < 4; ++i) host::store_be_f64(point.data() + 8 * i, 0);
        EXPECT_EQ(o6puctl(point.data(), &ier), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(drafting_lines(), 1);
        extract::reset_centre_lines();
    }
    ASSERT_EQ(o6puctl(r.data(), &ier), 0);
    EXPECT_EQ(drafting_lines(), 1);
    EXPECT_EQ(extract::centre_lines().size(), 1u);
}

}  // namespace
