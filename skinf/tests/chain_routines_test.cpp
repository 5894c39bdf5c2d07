// The end conditions of a chain of box sides: a chain of one face takes its face at both ends
// without a geometric test; a longer chain takes it at an end whose point lies next to the face.
#include "host/kernel/declared.h"
#include "edge_fillet_fixture.h"

namespace {

using namespace skinf::area;
using skinf_test::I;
using host::kernel::Answer;
using host::kernel::key_of;

const host::Bound<int(I, I, I, I, I, I, I, int*)> sktfc2{"SKINF", "SKTFC2"};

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
    void end_point(int curve, double x, double y, double z) {
        Answer ends;
        ends.ints = {1, 1, 0, 0};
        ends.reals = {0.0, 1.0};
        host::kernel::declare("GSLIMP", key_of({curve, 1}), ends);
        Answer at;
        at.creates.push_back({1, 1, skinf_test::point_ints(x, y, z)});
        host::kernel::declare("GSEIMP", key_of({curve, 1, 1}), at);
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
    // The chain of sides 1 and 2: the end of side 2's entry lies on the corner it shares with
    // side 3; that of side 1's entry lies nowhere near side 1's neighbours.
    const std::int32_t faces[] = {1, 2}, firsts[] = {box_.tops[0], box_.tops[1]}, seconds[] = {0, 0};
    end_point(box_.tops[1], 100, 100, 0);
    end_point(box_.tops[0], 50, 50, 50);
    const int f = t::put_table(faces), a = t::put_table(firsts), b = t::put_table(seconds), first = 1, last = 2,
              set = 0;
    int ier = 0;
    ASSERT_EQ(sktfc2(&set, &f, &a, &b, &b, &first, &last, &ier), 0) << ier;
    EXPECT_EQ(table(a, 2), (std::vector<int>{box_.tops[0], box_.faces[1]}));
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

}  // namespace
