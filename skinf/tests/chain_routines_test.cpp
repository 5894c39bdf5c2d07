// The chain routines over the box sides: how far a chain runs; its end conditions (a chain of one
// face takes its face at both ends without a geometric test, a longer chain takes it at an end
// whose point lies next to the face); its radius law from the radius points on its faces.
#include <array>
#include <cctype>

#include "host/kernel/declared.h"
#include "host/kernel/skin_topology_kernels.h"
#include "edge_fillet_fixture.h"

namespace {

using namespace skinf::area;
using skinf_test::I;
using host::kernel::Answer;
using host::kernel::key_of;

const host::Bound<int(I, I, I, I, I, I, I, int*)> sktfc2{"SKINF", "SKTFC2"};
const host::Bound<int(I, I, I, I, I, I, int*, int*)> sktfc1{"SKINF", "SKTFC1"};
const host::Bound<int(I, I, I, I, I, I, I, int*, int*, int*)> sktfc3{"SKINF", "SKTFC3"};

class SkinfChainEnds : public SkinfEdgeFilletTest {
  protected:
    void SetUp() override {
        SkinfEdgeFilletTest::SetUp();
        box_topology();
        // The face end points of the closed box: side k starts at corner k.
        const double corners[4][3] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
        for (int k = 0; k < 4; ++k) {
            unsigned char r[8];
            host::store_be32(r, std::uint32_t(point(corners[k][0], corners[k][1], corners[k][2])));
            host::store_be32(r + 4, std::uint32_t(k + 1));
            push(stack(stacks::kEndPts), r);
        }
    }
    std::vector<int> table(int p, int n) {
        std::vector<int> out;
        for (int i = 1; i <= n; ++i) {
            std::int32_t v = 0;
            host::skin_topology::table_int(p, i, v);
            out.push_back(v);
        }
        return out;
    }
    // The positions of an entry's two ends on its curve, where its end point is evaluated.
    void end_positions(int curve, double first, double second) {
        Answer ends;
        ends.ints = {1, 1, 0, 0};
        ends.reals = {first, second};
        host::kernel::declare("GSLIMP", key_of({curve, 1}), ends);
    }
};

TEST_F(SkinfChainEnds, ChainOfOneFaceTakesItsFaceAtBothEnds) {
    namespace t = host::skin_topology;
    const std::int32_t faces[] = {2}, firsts[] = {box_.tops[0]}, seconds[] = {0};
    const int f = t::put_table(faces), a = t::put_table(firsts), b = t::put_table(seconds), one = 1, set = 0;
    host::journal::record(true);
    int ier = 0;
    ASSERT_EQ(sktfc2(&set, &f, &a, &b, &b, &one, &one, &ier), 0) << ier;
    EXPECT_EQ(table(a, 1), std::vector<int>{box_.faces[1]});
    EXPECT_EQ(host::journal::count("GSLIMP"), 0);
}

TEST_F(SkinfChainEnds, LongerChainTakesItsFaceWhereTheEndPointIsNextToIt) {
    namespace t = host::skin_topology;
    // The chain of sides 1 and 2 by their bottoms: the end of side 2's entry lies on the corner it
    // shares with side 3; that of side 1's entry, the middle of its bottom, nowhere near side 1's
    // neighbours.
    const std::int32_t faces[] = {1, 2}, firsts[] = {box_.bottoms[0], box_.bottoms[1]}, seconds[] = {0, 0};
    end_positions(box_.bottoms[1], 1.0, 0.0);
    end_positions(box_.bottoms[0], 0.0, 0.5);
    const int f = t::put_table(faces), a = t::put_table(firsts), b = t::put_table(seconds), first = 1, last = 2,
              set = 0;
    int ier = 0;
    ASSERT_EQ(sktfc2(&set, &f, &a, &b, &b, &first, &last, &ier), 0) << ier;
    EXPECT_EQ(table(a, 2), (std::vector<int>{box_.bottoms[0], box_.faces[1]}));
}

// An end whose second table holds -1 takes its point at the entry's other end: the first end's
// point is then the middle of side 1's bottom, not its corner next to side 4.
TEST_F(SkinfChainEnds, AReversedEndTakesItsPointAtTheOtherEndOfItsEntry) {
    namespace t = host::skin_topology;
    const std::int32_t faces[] = {1, 2}, firsts[] = {box_.bottoms[0], box_.bottoms[1]}, seconds[] = {-1, -1};
    end_positions(box_.bottoms[1], 0.0, 1.0);
    end_positions(box_.bottoms[0], 0.5, 0.0);
    const int f = t::put_table(faces), a = t::put_table(firsts), b = t::put_table(seconds), first = 1, last = 2,
              set = 0;
    int ier = 0;
    ASSERT_EQ(sktfc2(&set, &f, &a, &b, &b, &first, &last, &ier), 0) << ier;
    EXPECT_EQ(table(a, 2), (std::vector<int>{box_.bottoms[0], box_.faces[1]}));
}

TEST_F(SkinfChainEnds, FailingEndPointIsRecordedByItsStep) {
    namespace t = host::skin_topology;
    const std::int32_t faces[] = {1, 2}, firsts[] = {box_.tops[0], box_.tops[1]}, seconds[] = {0, 0};
    const int f = t::put_table(faces), a = t::put_table(firsts), b = t::put_table(seconds), first = 1, last = 2,
              set = 0;
    int ier = 0;
    // No end parameters declared for the entry: the step of gslimp.
    EXPECT_EQ(sktfc2(&set, &f, &a, &b, &b, &first, &last, &ier), 1);
    EXPECT_EQ(host::error_trace().back().text, "SKTFC2;");
    EXPECT_EQ(host::error_trace().back().code / 10000, 2);
    EXPECT_EQ(table(a, 2), (std::vector<int>{box_.tops[0], box_.tops[1]}));
    guerjo();
}

// How far a chain runs over a set's face list, as the topology's face-id table and the kernel's
// answers let it.
struct ChainWalkCase {
    const char* what;
    std::vector<std::int32_t> list, ids;
    int start, direction;
    std::vector<std::pair<int, std::vector<std::int32_t>>> ranks;  // istlar: face -> answers
    std::vector<std::int32_t> ends;                                // the extremities of set 5
    int expected, queries;                                         // result, istlar calls
};

class SkinfChainWalk : public SkinfEdgeFilletTest, public ::testing::WithParamInterface<ChainWalkCase> {};

TEST_P(SkinfChainWalk, RunsAsFarAsTheFacesAndTheKernelLetIt) {
    namespace t = host::skin_topology;
    const ChainWalkCase& c = GetParam();
    box_topology();
    t::set(t::word::kFaceId, t::put_table(c.ids));
    for (const auto& [face, answers] : c.ranks) {
        Answer a;
        a.ints = answers;
        host::kernel::declare("ISTLAR", key_of({face}), a);
    }
    if (!c.ends.empty()) {
        Answer a;
        a.ints = {0, 0, c.ends[0], c.ends[1]};
        host::kernel::declare("ISTFAS", key_of({host::kernel::kSetTopology, 5}), a);
    }
    const int faces = t::put_table(c.list), ids = t::get(t::word::kFaceId), reference = 0;
    const int set[10] = {faces, int(c.list.size())};
    host::journal::record(true);
    int result = 0, ier = 0;
    EXPECT_EQ(sktfc1(set, &reference, &faces, &ids, &c.start, &c.direction, &result, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(host::journal::count("ISTLAR"), c.queries);
}

INSTANTIATE_TEST_SUITE_P(
    Walks, SkinfChainWalk,
    ::testing::Values(
        ChainWalkCase{"start at the bound", {1, 2, 3, 4}, {1, 2, 3, 4}, 4, 1, {}, {}, 4, 0},
        ChainWalkCase{"backwards over pending faces", {1, 2, 3, 4}, {1, 2, 3, 4}, 4, -1, {}, {}, 1, 0},
        ChainWalkCase{"a done face stops it", {1, 2, 3, 4}, {1, 2, -3, 4}, 1, 1, {{2, {5, 1}}}, {7, 8}, 2, 1},
        ChainWalkCase{"a face the kernel ranks low stops it", {1, 2, 9, 4}, {1, 2, 3, 4}, 1, 1,
                      {{9, {0, 0}}, {2, {5, 1}}}, {7, 8}, 2, 2},
        ChainWalkCase{"a face the kernel ranks high is passed over", {1, 2, 9, 4}, {1, 2, 3, 4}, 1, 1,
                      {{9, {3, 0}}}, {}, 4, 1},
        ChainWalkCase{"an extremity of the set goes on, then ends it", {1, 2, 7, 4, 6}, {1, 2, 3, 4}, 1, 1,
                      {{7, {0, 0}}, {2, {5, 1}}}, {4, 9}, 4, 2}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

// The radius law of a chain of sides 1 to 3, each placing its points a quarter along its entry.
class SkinfChainLaw : public SkinfEdgeFilletTest {
  protected:
    void SetUp() override {
        namespace t = host::skin_topology;
        SkinfEdgeFilletTest::SetUp();
        box_topology();
        declare_face_ends();
        for (int k = 0; k < 3; ++k) {
            Answer middle;
            middle.reals = {0.5};
            host::kernel::declare("SKSEPM", key_of({box_.faces[k]}) + " 0.5", middle);
        }
        const std::int32_t list[] = {1, 2, 3}, firsts[] = {box_.tops[0], box_.tops[1], box_.tops[2]};
        faces_ = t::put_table(list);
        firsts_ = t::put_table(firsts);
    }
    void radius_point(int face, double radius) {
        unsigned char r[32];
        skinf::engine::RadiusPoint{100 + face, face, radius, 1, 0, 0.5}.to(r);
        push(stack(stacks::kRadPts), r);
    }
    int run(std::vector<std::int32_t> seconds, int& fillet, int& law, int& ier) {
        for (int k = 0; k < 3; ++k) {
            Answer at;
            at.reals = {along_[std::size_t(k)]};
            host::kernel::declare("SKSEPM", key_of({box_.tops[k]}) + " 0.5", at);
        }
        const int b = host::skin_topology::put_table(seconds), first = 1, last = 3, set = 0;
        return sktfc3(&set, &faces_, &firsts_, &b, &b, &first, &last, &fillet, &law, &ier);
    }
    // Where each side's entry places its points; the face's middle is at 0.5.
    std::array<double, 3> along_{0.25, 0.25, 0.25};
    int faces_ = 0, firsts_ = 0;
};

TEST_F(SkinfChainLaw, ChainWithoutRadiusPointsIsNotFilleted) {
    radius_point(4, 5.0);
    int fillet = 9, law = 9, ier = 0;
    ASSERT_EQ(run({0, 0, 0}, fillet, law, ier), 0) << ier;
    EXPECT_EQ(fillet, 0);
    EXPECT_EQ(law, 0);
}

TEST_F(SkinfChainLaw, EqualRadiiMakeAConstantLaw) {
    radius_point(1, 5.0);
    radius_point(3, 5.0);
    Answer law_answer;
    law_answer.ints = {41};
    host::kernel::declare("ISGOFC", "5", law_answer);
    int fillet = 0, law = 0, ier = 0;
    ASSERT_EQ(run({0, 0, 0}, fillet, law, ier), 0) << ier;
    EXPECT_EQ(fillet, 1);
    EXPECT_EQ(law, 41);
}

// The law takes the radius the skin's fillet gives on the point's side, not the point's own.
TEST_F(SkinfChainLaw, LawTakesTheSkinsRadiusOnThePointsSide) {
    radius_point(1, 5.0);
    radius_point(3, 8.0);
    Answer skin_law, chain_law;
    skin_law.ints = {40};
    chain_law.ints = {41};
    host::kernel::declare("ISGOFV", "", skin_law);
    host::kernel::declare("SKSERO", "", {});  // no side radius: the skin's first stands
    host::kernel::declare("ISGOFC", "5", chain_law);
    int fillet = 0, law = 0, ier = 0;
    ASSERT_EQ(run({0, 0, 0}, fillet, law, ier), 0) << ier;
    EXPECT_EQ(fillet, 1);
    EXPECT_EQ(law, 41);
}

TEST_F(SkinfChainLaw, DifferentRadiiOnTheSidesMakeAVariableLawOverTheChain) {
    radius_point(1, 5.0);
    radius_point(2, 5.0);
    radius_point(3, 6.0);
    along_[1] = 0.75;  // side 2's point lies beyond its face's middle
    Answer skin_law, chain_law, first_side, second_side;
    skin_law.ints = {40};
    chain_law.ints = {42};
    first_side.reals = {5.0};
    second_side.reals = {8.0};
    host::kernel::declare("ISGOFV", "", skin_law);
    host::kernel::declare("SKSERO", "40 1 5", first_side);
    host::kernel::declare("SKSERO", "40 2 5", second_side);
    // Side 2's entry runs the other way: its point's parameter is mirrored.
    host::kernel::declare("ISGOFV", key_of({box_.faces[0], 1, 0}) + " / 1:0.25:5 2:0.25:8 3:0.25:5", chain_law);
    int fillet = 0, law = 0, ier = 0;
    ASSERT_EQ(run({0, -1, 0}, fillet, law, ier), 0) << ier;
    EXPECT_EQ(fillet, 1);
    EXPECT_EQ(law, 42);
}

TEST_F(SkinfChainLaw, FailingLawIsShownAndRecordedByItsStep) {
    radius_point(1, 5.0);
    Answer refused;
    refused.code = 7;
    refused.ints = {0};
    host::kernel::declare("ISGOFC", "5", refused);
    int fillet = 0, law = 0, ier = 0;
    EXPECT_EQ(run({0, 0, 0}, fillet, law, ier), 1);
    EXPECT_EQ(fillet, 0);
    EXPECT_EQ(host::error_trace().back().text, "SKTFC3;");
    EXPECT_EQ(host::error_trace().back().code, 170007);
    guerjo();
}

}  // namespace
