// The cut points of a member: its extremities read through its graphic representation or from
// its welded and free edges, moved to where those edges meet the element cutting each end.
#include <array>
#include <cmath>
#include <vector>

#include "host/binder/binder.h"
#include "host/endian.h"
#include "host/extract/piping_tables.h"
#include "host/kernel/declared.h"
#include "host/model/model.h"
#include "host/ship/member_cuts.h"
#include "host/ship/part_positioning.h"
#include "host/ship/profile_cutouts.h"
#include "host/ship/part_links.h"
#include "host/ship/plate_services.h"
#include "model_geometry.h"
#include "ship_fixture.h"

namespace hulparts_test {
namespace {

const host::Bound<int(const int*, const int*, int*, int*, double*, double*, int*)> gj7rpts{"HULPARTS", "GJ7RPTS"};
const host::Bound<int(const int*, const int*, const double*, const int*, const int*, double*, int*)> gj7ptph{
    "HULPARTS", "GJ7PTPH"};

using P = std::array<double, 3>;
namespace hk = host::kernel;

std::vector<std::int32_t> real_ints(std::initializer_list<double> values) {
    std::vector<std::int32_t> out;
    for (double v : values) {
        unsigned char b[8];
        host::store_be_f64(b, v);
        out.push_back(static_cast<std::int32_t>(host::load_be32(b)));
        out.push_back(static_cast<std::int32_t>(host::load_be32(b + 4)));
    }
    return out;
}

// An answer that makes a bounded space line from a to b.
hk::Answer line_answer(const P& a, const P& b) {
    const double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    hk::Answer answer;
    answer.creates.push_back({2, 1, real_ints({0.0, l, d[0] / l, d[1] / l, d[2] / l, a[0], a[1], a[2]})});
    return answer;
}

// An answer that makes a plane through o with axes u and v.
hk::Answer plane_answer(const P& o, const P& u, const P& v) {
    hk::Answer answer;
    answer.creates.push_back({4, 1, real_ints({o[0], o[1], o[2], u[0], u[1], u[2], v[0], v[1], v[2]})});
    return answer;
}

void expect_point(const double* got, const P& want) {
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << i;
}

class CutPoints : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        hk::reset();
        host::extract::reset_piping_tables();
        deck_ = deck();
        s_ = stiffener(deck_);
        // A curved stiffener: its welded edge runs along x at y = 0, its free edge 200 above,
        // drawn the other way round.
        trace_kind("CURVED");
        hk::declare("GJ7WELD", std::to_string(s_.member), line_answer({100, 0, 0}, {900, 0, 0}));
        ends_ = host::objects::related({kModel, s_.member}, "CONNECTR");
        host::extract::set_node_position(kModel, ends_.at(0).object, {100, 0, 0});
        host::extract::set_node_position(kModel, ends_.at(1).object, {900, 0, 0});
        elements_before_ = live_elements();
    }
    void TearDown() override {
        hk::reset();
        host::extract::reset_piping_tables();
        ShipFixture::TearDown();
    }
    void trace_kind(const char* kind) {
        host::ship::ProfileDeclaration d;
        d.member_type = kind;
        host::ship::declare_profile(kModel, s_.member, d);
    }
    // The free edge gj7free hands out (and the call erases): drawn afresh for each call, the
    // other way round from the welded edge.
    void fresh_free_edge() {
        int scratch = 0;
        if (free_edge_ && host::model::record(*host::model::slot(kModel), free_edge_))
            gieras(&kModel, &free_edge_, &scratch);
        free_edge_ = space_line({900, 200, 0}, {100, 200, 0});
        host::ship::set_free_geometry(kModel, s_.member, free_edge_);
    }
    int points(int mode, int submode, P& first, P& second, int* ier) {
        if (submode == 2) fresh_free_edge();
        int m = mode, s = submode;
        const int r = gj7rpts(&kModel, &s_.member, &m, &s, first.data(), second.data(), ier);
        EXPECT_EQ(m, mode);
        EXPECT_EQ(s, submode);
        return r;
    }
    Deck deck_;
    Stiffener s_;
    std::vector<host::objects::Ref> ends_;
    int elements_before_ = 0, free_edge_ = 0;
};

TEST_F(CutPoints, AStraightMemberGivesWhatItsRepresentationGives) {
    trace_kind("LINEAR");
    hk::Answer extremities, read;
    extremities.reals = {1, 2, 3, 4, 5, 6};
    read.reals = {7, 8, 9, 10, 11, 12};
    hk::declare("GWREXT", hk::key_of({s_.graphic}), extremities);
    hk::declare("GJ7RLPT", hk::key_of({s_.graphic}), read);
    struct Case {
        int mode;
        P first, second;
    };
    for (const Case& c : {Case{1, {1, 2, 3}, {4, 5, 6}}, Case{2, {1, 2, 3}, {4, 5, 6}}, Case{3, {7, 8, 9}, {10, 11, 12}}}) {
        P a{}, b{};
        int ier = -1;
        ASSERT_EQ(points(c.mode, 1, a, b, &ier), 0) << c.mode;
        EXPECT_EQ(ier, 0);
        expect_point(a.data(), c.first);
        expect_point(b.data(), c.second);
    }
}

TEST_F(CutPoints, ACurvedMembersEdgesGiveItsExtremitiesTheFreeEdgeMatchedToTheWeldedOne) {
    struct Case {
        int submode;
        P first, second;
    };
    const Case cases[] = {{1, {100, 0, 0}, {900, 0, 0}}, {2, {100, 200, 0}, {900, 200, 0}}, {3, {0, 0, 0}, {0, 0, 0}}};
    for (const Case& c : cases) {
        P a{}, b{};
        int ier = -1;
        ASSERT_EQ(points(1, c.submode, a, b, &ier), 0) << c.submode;
        expect_point(a.data(), c.first);
        expect_point(b.data(), c.second);
        EXPECT_EQ(live_elements(), elements_before_) << c.submode;
    }
}

TEST_F(CutPoints, ExtremitiesKeptWhereNoStructureCutsTheEnds) {
    // The frames' boundaries link nothing but the member: each cut point is the extremity.
    for (int submode : {1, 2}) {
        P a{}, b{};
        int ier = -1;
        ASSERT_EQ(points(2, submode, a, b, &ier), 0) << submode;
        const double y = submode == 1 ? 0 : 200;
        expect_point(a.data(), {100, y, 0});
        expect_point(b.data(), {900, y, 0});
        EXPECT_EQ(live_elements(), elements_before_);
    }
}

TEST_F(CutPoints, TheCutPointOfAMarkedMemberByItsCutModeAndTheCrossingsCode) {
    host::ship::set_type_flag(kModel, s_.member, 1, 0);
    const int edge = space_line({100, 0, 0}, {900, 0, 0});
    const P raw{110, 0, 0};
    struct Case {
        int cutmod;  // 0: no attribute
        bool element;
        int declared_points, code;
        P expected;
    };
    const Case cases[] = {
        {0, true, -1, 0, raw},          // no cut mode: the raw extremity
        {2, true, -1, 0, raw},          // another cut mode
        {1, false, -1, 0, raw},         // no cut element
        {1, true, -1, 0, {150, 0, 0}},  // one crossing
        {1, true, 0, 0, raw},           // none: code 10
        {1, true, 2, 0, raw},           // two crossings
        {1, true, 1, 11, raw},          // a code that keeps the point
        {1, true, 1, 5, {0, 0, 0}},     // any other code leaves the origin
    };
    for (const Case& c : cases) {
        hk::reset();
        host::ship::reset_member_cuts();
        if (c.cutmod) host::ship::set_end_attribute(kModel, s_.member, 1, "CUTMOD", c.cutmod);
        // The member's end 1 has a cut plane, or is declared to have none.
        hk::declare("GJ7FERP", hk::key_of({s_.member, 1, 0}),
                    c.element ? plane_answer({150, 0, 0}, {0, 1, 0}, {0, 0, 1}) : hk::Answer{});
        const int before = live_elements();
        if (c.declared_points >= 0) {
            // The crossing the kernel gives for the cut element the call is about to make.
            hk::Answer crossing;
            for (int k = 0; k < c.declared_points; ++k)
                crossing.creates.push_back({1, 1, real_ints({150.0 + k, 0, 0})});
            crossing.ints = {c.code};
            hk::declare("GSOXMB2", hk::key_of({edge, host::model::slot(kModel)->elements() + 1}), crossing);
        }
        const int end = 1;
        double q[3] = {-1, -1, -1};
        int ier = -1;
        ASSERT_EQ(gj7ptph(&kModel, &s_.member, raw.data(), &end, &edge, q, &ier), 0) << c.cutmod;
        EXPECT_EQ(ier, 0);
        expect_point(q, c.expected);
        EXPECT_EQ(live_elements(), before);
    }
}

TEST_F(CutPoints, TheCutPointOfAMemberEndByTheStructureThatCutsIt) {
    const int edge = space_line({100, 0, 0}, {900, 0, 0});
    const P raw{120, 0, 0};
    const int end = 1;
    double q[3] = {-1, -1, -1};
    int ier = -1;
    // The end connector belongs to the frame's boundary, which is linked to nothing but the
    // member: the point itself.
    ASSERT_EQ(gj7ptph(&kModel, &s_.member, raw.data(), &end, &edge, q, &ier), 0);
    expect_point(q, raw);
    EXPECT_EQ(live_elements(), elements_before_ + 1);  // the edge
}

// A member end cut by a part: of the part's cutting candidates the first two are kept, and the
// one farther from the point cuts (on a tie the second); the third and fourth, and the one not
// taken, go. The planes across x = c read the same in either layout of a plane's words.
TEST_F(CutPoints, APartCutsAMemberEndByItsCandidateFartherFromThePoint) {
    const int edge = space_line({100, 0, 0}, {900, 0, 0});
    const P raw{120, 0, 0};
    // A bulkhead, found by its name, cuts the end the start connector belongs to.
    int ier = 0;
    const int bulkhead = host::objects::create(kModel, "F2BPLATE", &ier, {}, "BHD-5", "BHD-5");
    host::objects::link({kModel, s_.start}, "HAS", "LOG_LINK", {kModel, bulkhead});
    host::objects::checkpoint();
    struct Case {
        const char* name;
        std::vector<double> candidates;  // planes x = c, in the order gj7pcut gives them
        double cut;
    };
    const Case cases[] = {
        {"the second farther", {150, 300}, 300},
        {"the first farther", {300, 150}, 300},
        {"equally far: the second", {90, 150}, 150},
        {"only one", {150}, 150},
        {"four: the last two go", {150, 300, 500, 700}, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hk::reset();
        hk::Answer candidates;
        for (double x : c.candidates)
            candidates.creates.push_back(plane_answer({x, 0, 0}, {0, 1, 0}, {0, 0, 1}).creates.front());
        hk::declare("GJ7PCUT", hk::key_of({bulkhead, s_.member}), candidates);
        // The distances from the point to the first two, in the order they are asked, with the
        // feet and points the measure makes.
        for (std::size_t k = 0; k < std::min<std::size_t>(2, c.candidates.size()); ++k) {
            hk::Answer distance;
            distance.creates.push_back({1, 1, real_ints({c.candidates[k], 0, 0})});
            distance.creates.push_back({1, 1, real_ints({raw[0], raw[1], raw[2]})});
            distance.reals = {std::fabs(c.candidates[k] - raw[0])};
            hk::declare("GSOIPP", "", distance);
        }
        const int before = live_elements(), end = 1;
        double q[3] = {-1, -1, -1};
        ier = -1;
        ASSERT_EQ(gj7ptph(&kModel, &s_.member, raw.data(), &end, &edge, q, &ier), 0) << ier;
        EXPECT_EQ(ier, 0);
        expect_point(q, {c.cut, 0, 0});
        EXPECT_EQ(live_elements(), before);
    }
}

TEST_F(CutPoints, AFailingHostCallFailsWithTheModePairKeptAndNoTemporaryLeft) {
    fresh_free_edge();
    each_call_failing([&](const std::string& failing, int) {
        P a{}, b{};
        int ier = 0;
        int m = 2, sub = 2;
        const int r = gj7rpts(&kModel, &s_.member, &m, &sub, a.data(), b.data(), &ier);
        call_made();
        EXPECT_EQ(m * 10 + sub, 22);
        guerjo();
        // The free edge stands for the host's copy: erased by the call once handed out.
        int scratch = 0;
        if (host::model::record(*host::model::slot(kModel), free_edge_)) gieras(&kModel, &free_edge_, &scratch);
        const int left = live_elements();
        fresh_free_edge();
        // Plain functions and the clean-up cannot fail the call.
        if (failing == "DIST2" || failing == "GIERAS" || failing == "GUSEND" || failing == "GUEACT" ||
            failing == "J70XER")
            return;
        if (failing.empty()) {
            EXPECT_EQ(r, 0) << ier;
        } else if (failing != "GUSREA" || r) {
            // A list read in the clean-up is tried again: it does not fail the call.
            EXPECT_EQ(r, 1) << failing;
            EXPECT_EQ(ier, 9100) << failing;
        }
        EXPECT_EQ(left, elements_before_) << failing;
    });
}

}  // namespace
}  // namespace hulparts_test
