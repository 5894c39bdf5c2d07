// The cut of a member of the ship fixture by a plane across its spine: the spine replaced by its
// piece on the kept side, the member regenerated and the cut end limited by the plane.
#include <array>

#include "host/kernel/curve_forms.h"
#include "host/kernel/declared.h"
#include "host/kernel/parametric_solids.h"
#include "host/model/definition_values.h"
#include "host/model/routines.h"
#include "host/ship/free_parts.h"
#include "host/ship/ship_services.h"
#include "host/ship/work_settings.h"
#include "hulfreep/tests/ship_fixture.h"

// The cut built with the test (the module's header and the host's ship services declare some
// names alike).
extern "C" int sh2cfp(const int* model, const int* part, const int* cutter, int* sign, int* mend, int* ier);

namespace hulfreep_test {
namespace {

namespace solids = host::kernel::solids;

class MemberCut : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        auto& m = *host::model::slot(kModel);
        // The stiffener: a section swept along x from 0 to 1000.
        const double a[3] = {0, 0, 0}, b[3] = {1000, 0, 0}, c[3] = {0, 100, 0};
        ASSERT_EQ(host::model::make_line(m, a, 1, b, 1, &spine), 0);
        ASSERT_EQ(host::model::make_line(m, a, 1, c, 1, &profile), 0);
        ASSERT_EQ(solids::make_solid(kModel, &solid), 0);
        std::array<int, 2> faces{};
        ASSERT_EQ(solids::add_swept(kModel, solid, profile, &faces), 0);
        ASSERT_EQ(solids::set_sweep(kModel, solid, faces[0], {spine}, 0), 0);
        host::ship::set_geometry_word(kModel, stiffener, solid);
        // The solid shows no edges to the cut: the split point is where the spine meets the plane.
        host::kernel::declare("GIRTOF", std::to_string(solid), {});
        int ier = 0;
        const double across[9] = {400, 0, 0, 0, 1, 0, 0, 0, 1};
        ASSERT_EQ(giwpln(&kModel, across, &cutter, &ier), 0);
    }
    // The spine of the member's solid now and its two ends.
    std::array<double, 6> spine_now() {
        const auto* s = solids::find(kModel, solid);
        EXPECT_NE(s, nullptr);
        std::array<double, 6> ends{};
        if (!s || s->components.front().spines.size() != 1) return ends;
        int curve = s->components.front().spines.front(), one = 1, ier = 0;
        const int first = 1;
        const double zero = 0.0, unit = 1.0;
        ypreva(&curve, &first, &one, &zero, &one, ends.data(), &ier);
        ypreva(&curve, &first, &one, &unit, &one, ends.data() + 3, &ier);
        return ends;
    }
    int spine = 0, profile = 0, solid = 0, cutter = 0;
};

TEST_F(MemberCut, TheKeptSideOfThePlaneStaysAndTheCutEndIsLimitedByIt) {
    struct Case {
        int sign, kept_end;
        double from, to;
    };
    // The plane's normal runs along the spine: sign +1 keeps the far side.
    const Case cases[] = {{1, 2, 400, 1000}, {-1, 1, 0, 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sign);
        int sign = c.sign, mend = -1, ier = -1;
        ASSERT_EQ(sh2cfp(&kModel, &stiffener, &cutter, &sign, &mend, &ier), 0) << ier;
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(mend, c.kept_end);
        const auto ends = spine_now();
        EXPECT_NEAR(std::min(ends[0], ends[3]), c.from, 1e-9);
        EXPECT_NEAR(std::max(ends[0], ends[3]), c.to, 1e-9);
        EXPECT_EQ(solids::find(kModel, solid)->evaluated, true);
        const auto* record = host::ship::free_part(kModel, stiffener);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->end_cut[static_cast<std::size_t>(2 - c.kept_end)], cutter);
        // The geometric-parameter property is set for the change and set back after it.
        const auto& calls = host::ship::property_calls();
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0], "GEOPARSP 1 NOMODIF NOERASE");
        EXPECT_EQ(calls[1], "GEOPARSP 1 NOERASE NOMODIF");
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace hulfreep_test
