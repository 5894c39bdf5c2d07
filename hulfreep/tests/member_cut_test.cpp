// The cut of a member of the ship fixture by a plane across its spine: the spine replaced by its
// piece on the kept side, the member regenerated and the cut end limited by the plane.
#include <array>
#include <string>

#include "host/journal/journal.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/solid_sections.h"
#include "host/lists/storage.h"
#include "host/kernel/declared.h"
#include "host/kernel/parametric_solids.h"
#include "host/model/definition_values.h"
#include "host/model/internal.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/ship/free_parts.h"
#include "host/ship/ship_services.h"
#include "host/ship/work_settings.h"
#include "hulfreep/tests/ship_fixture.h"

// The cut built with the test (the module's header and the host's ship services declare some
// names alike).
extern "C" int sh2cfp(const int* model, const int* part, const int* cutter, int* sign, int* mend, int* ier);
extern "C" int sh2cfl(const int* model, const int* representation, const int* sign, const int* cutter, int* ier);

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
        // The stiffener has no end limits before the cut.
        host::kernel::declare("GJ7FERP", "", {});
        int ier = 0;
        const double across[9] = {400, 0, 0, 0, 1, 0, 0, 0, 1};
        ASSERT_EQ(giwpln(&kModel, host::model::plane_record(host::model::origin_then_axes(across)).data(), &cutter, &ier), 0);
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

TEST_F(MemberCut, AnEndLimitTheMemberHadIsGivenBackAndTheCopyReadIsErased) {
    // The far end is limited before the cut; sign +1 keeps that end and cuts end 1.
    host::kernel::Answer limit;
    limit.creates.push_back({2, 1, {0, 0}});
    host::kernel::declare("GJ7FERP", host::kernel::key_of({stiffener, 2, 1}), limit);
    int sign = 1, mend = -1, ier = -1;
    ASSERT_EQ(sh2cfp(&kModel, &stiffener, &cutter, &sign, &mend, &ier), 0) << ier;
    ASSERT_EQ(mend, 2);
    const auto* record = host::ship::free_part(kModel, stiffener);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->end_cut[0], cutter);
    const int given_back = record->end_cut[1];
    EXPECT_GT(given_back, 0);
    EXPECT_NE(given_back, cutter);
    // What the read handed out was the cut's own copy.
    EXPECT_EQ(host::model::record(*host::model::slot(kModel), given_back), nullptr);
}

TEST_F(MemberCut, AFailingHostCallLeavesTheSolidModeAndTheGeometricPropertyAsBefore) {
    const std::size_t lists = host::live_lists();
    int mode = -1, e = 0;
    girbrp(&kModel, &mode, &e);
    each_call_failing([&](const std::string& routine, int nth) {
        SCOPED_TRACE(routine + " " + std::to_string(nth));
        int sign = 1, mend = -1, ier = -1;
        const int r = sh2cfp(&kModel, &stiffener, &cutter, &sign, &mend, &ier);
        call_made();
        EXPECT_EQ(host::live_lists(), lists);
        int now = -1, e2 = 0;
        girbrp(&kModel, &now, &e2);
        EXPECT_EQ(now, mode);
        const auto& calls = host::ship::property_calls();
        if (!calls.empty() && routine != "GMAPRO") {
            EXPECT_EQ(calls.back(), "GEOPARSP 1 NOERASE NOMODIF");
        }
        if (r != 0) {
            EXPECT_EQ(ier, 9100);
        }
        host::ship::reset_work_settings();
    });
}

// A cut runs in the middle of a split: a refusal it goes on from takes back nothing the split did
// before it.
TEST_F(MemberCut, AToleratedRefusalKeepsTheWorkBefore) {
    each_call_failing([&](const std::string& routine, int nth) {
        SCOPED_TRACE(routine + " " + std::to_string(nth));
        const int mine = object("F2BPLATE");
        int sign = 1, mend = -1, ier = -1;
        const int r = sh2cfp(&kModel, &stiffener, &cutter, &sign, &mend, &ier);
        call_made();
        if (r == 0) {
            EXPECT_NE(objects::find({kModel, mine}), nullptr);
        }
        guerjo();
        host::ship::reset_work_settings();
    });
}

// The deck as a plate whose solid is a prism of a square contour (100 by 100 at z 1000, 20 high):
// the cut keeps the piece of the contour's face that the kernel answers on the kept side.
class PlateCut : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        auto& m = *host::model::slot(kModel);
        ASSERT_EQ(solids::make_solid(kModel, &solid), 0);
        square(m, 100, &contour);
        const std::array<double, 9> low{0, 1, 0, 0, 0, 1, 1000, 0, 0}, high{0, 1, 0, 0, 0, 1, 1020, 0, 0};
        ASSERT_EQ(solids::add_prism(kModel, solid, contour, {0, 0, 1}, low, high, low, 0.01, &faces), 0);
        ASSERT_EQ(objects::attach({kModel, deck}, solid), 0);
        // The kept piece: the face of the part of the square below x 40.
        std::vector<int> half;
        square(m, 40, &half);
        int ier = 0;
        const double base[9] = {0, 0, 1000, 1, 0, 0, 0, 1, 0};
        ASSERT_EQ(giwpln(&kModel, host::model::plane_record(host::model::origin_then_axes(base)).data(), &basis, &ier), 0);
        ASSERT_EQ(host::model::make_face(m, basis, half, &kept), 0);
        host::kernel::Answer a;
        a.lists = {{kept}, {}};
        host::kernel::declare("GSKRKS", "", a);
        // The contour's curves carry no edges of other faces.
        host::kernel::Answer none;
        none.ints = {0, 1, 0};
        host::kernel::declare("GISEDG", "", none);
        const double across[9] = {40, 0, 0, 0, 1, 0, 0, 0, 1};
        ASSERT_EQ(giwpln(&kModel, host::model::plane_record(host::model::origin_then_axes(across)).data(), &cutter, &ier), 0);
        objects::checkpoint();
    }
    static void square(host::model::Model& m, double width, std::vector<int>* lines) {
        const double c[4][3] = {{0, 0, 1000}, {width, 0, 1000}, {width, 100, 1000}, {0, 100, 1000}};
        for (int k = 0; k < 4; ++k) {
            int line = 0;
            ASSERT_EQ(host::model::make_line(m, c[k], 1, c[(k + 1) % 4], 1, &line), 0);
            lines->push_back(line);
        }
    }
    std::vector<int> contour;
    std::array<int, 2> faces{};
    int solid = 0, basis = 0, kept = 0, cutter = 0;
};

TEST_F(PlateCut, TheNewSolidOfTheKeptPieceTakesThePlaceOfTheOldOne) {
    const std::size_t lists = host::live_lists();
    const int sign = -1;
    int ier = -1;
    ASSERT_EQ(sh2cfl(&kModel, &solid, &sign, &cutter, &ier), 0) << ier;
    EXPECT_EQ(ier, 0);
    const auto* record = host::ship::free_part(kModel, deck);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->solids_put.size(), 1u);
    EXPECT_EQ(record->solids_put[0][0], solid);
    EXPECT_EQ(record->solids_put[0][1], faces[0]);
    EXPECT_NE(record->solids_put[0][2], 0);
    // The piece, the face it came from and the new solid's element were the cut's own.
    auto& m = *host::model::slot(kModel);
    EXPECT_EQ(host::model::record(m, kept), nullptr);
    EXPECT_EQ(host::model::record(m, record->solids_put[0][2]), nullptr);
    EXPECT_EQ(host::live_lists(), lists);
    for (int c : contour) EXPECT_NE(host::model::record(m, c), nullptr);
}

}  // namespace
}  // namespace hulfreep_test
