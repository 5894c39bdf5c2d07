// The solid modeller's small services: segments that share a stretch, sorting, and sections of a
// polyhedral solid that miss it or read a damaged block.
#include <cmath>
#include <vector>

#include "host/kernel/solid_sections.h"
#include "host/model/blocks.h"
#include "host/model/skins.h"
#include "host/tests/kernel_curve_fixture.h"

namespace {

// Tries three services of the solid modeller: the overlap test of two segments, the sort of part
// of an integer array, and the section of a polyhedral solid by a plane. The section test works on
// the model in slot 1, which the fixture must have put there, and after each refused call it
// checks that no result and no element was left.
class SolidSectionsKernelTest : public KernelCurveTest {};

TEST_F(SolidSectionsKernelTest, SegmentsOverlapOnlyWhenParallelOverAStretch) {
    struct Case {
        const char* name;
        std::array<double, 6> second;
        int code;
        // Squared distance: the parallel segment 0.5 away expects 0.25.
        double d;
    } cases[] = {
        {"same, reversed", {2, 0, 0, 0, 0, 0}, kSegmentsOverlap, 0},
        {"half of it", {1, 0, 0, 3, 0, 0}, kSegmentsOverlap, 0},
        {"parallel at 0.5", {0.5, 0.5, 0, 1.5, 0.5, 0}, kSegmentsOverlap, 0.25},
        {"end to end", {2, 0, 0, 3, 0, 0}, 0, 0},
        {"at an angle", {0, 0, 0, 0, 1, 0}, 0, 1},
        {"beyond", {3, 0, 0, 4, 0, 0}, 0, 0},
    };
    const std::array<double, 6> first{0, 0, 0, 2, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int three = 3;
        // Starting at -1 makes an expected 0 prove that the routine wrote it.
        double d = -1, a = 0, b = 0;
        int code = -1;
        ASSERT_EQ(ynoall(&three, first.data(), c.second.data(), &d, &a, &b, &code), 0);
        EXPECT_EQ(code, c.code);
        EXPECT_NEAR(d, c.d, 1e-12);
    }
}

TEST_F(SolidSectionsKernelTest, SortKeepsItemsOutsideTheRange) {
    std::vector<int> v = {9, 5, 3, 7, 1};
    // Positions count from 1: first = 2 and n = 3 take 5, 3, 7 and leave the 9 and the 1 alone.
    const int first = 2, n = 3, up = 1, down = 2;
    int work = 0;
    sori4(v.data(), &first, &n, &up, &work, &n);
    EXPECT_EQ(v, (std::vector<int>{9, 3, 5, 7, 1}));
    sori4(v.data(), &first, &n, &down, &work, &n);
    EXPECT_EQ(v, (std::vector<int>{9, 7, 5, 3, 1}));
}

TEST_F(SolidSectionsKernelTest, SectionMissingOrOfADamagedSolid) {
    namespace hm = host::model;
    hm::Model& m = *hm::slot(1);
    hm::Solid tetra;
    tetra.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // Faces name vertices from 1, in the order that turns about the outward normal: 1, 3, 2 gives
    // (0, 0, -1).
    tetra.faces = {{{0, 0, -1}, {{1, 3, 2}}}, {{0, -1, 0}, {{1, 2, 4}}}, {{-1, 0, 0}, {{1, 4, 3}}}, {{1, 1, 1}, {{2, 3, 4}}}};
    int solid = 0, plane = 0, results = 0, ier = 0;
    ASSERT_EQ(hm::add_element(m, 17, 1, hm::solid_block(tetra), &solid), 0);
    const std::array<double, 9> above{0, 0, 2, 1, 0, 0, 0, 1, 0};
    ASSERT_EQ(hm::make_plane(m, above, &plane), 0);
    const int n = 1, count = m.elements();
    // The tetrahedron ends at z = 1, below the plane z = 2; a miss returns 1 as an error does.
    EXPECT_EQ(gbssac(&n, &solid, &plane, &results, &ier), 1);
    EXPECT_EQ(ier, kNoSection);
    EXPECT_EQ(results, 0);
    EXPECT_EQ(m.elements(), count);
    // A face naming a vertex the solid does not have; a vertex that is not a number (which no
    // face would cross, so the section would be taken for missing).
    std::vector<hm::Word> unknown_vertex = hm::solid_block(tetra);
    hm::set16(unknown_vertex.back(), 2, 9);
    hm::Solid not_a_number = tetra;
    not_a_number.vertices[3].z = std::nan("");
    // The plane z = 0.5 cuts the sound tetrahedron, so a refusal here comes from the damage and
    // not from a miss.
    const std::array<double, 9> across{0, 0, 0.5, 1, 0, 0, 0, 1, 0};
    int middle = 0;
    ASSERT_EQ(hm::make_plane(m, across, &middle), 0);
    for (const auto& damaged : {unknown_vertex, hm::solid_block(not_a_number)}) {
        int bad = 0;
        ASSERT_EQ(hm::add_element(m, 17, 1, damaged, &bad), 0);
        const int before = m.elements();
        EXPECT_EQ(gbssac(&n, &bad, &middle, &results, &ier), 1);
        EXPECT_EQ(ier, hm::err::kBadValue);
        EXPECT_EQ(results, 0);
        EXPECT_EQ(m.elements(), before);
    }
}

}  // namespace
