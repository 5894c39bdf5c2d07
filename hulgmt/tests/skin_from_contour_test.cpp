// A face or skin cut out of a support by a contour: the whole support, the cut of a plane along
// the edges of the contour curves, a contour along a face's boundary, and clean failure.
#include <algorithm>
#include <cmath>
#include <string>

#include "host/kernel/curve_forms.h"
#include "hulgmt/tests/hulgmt_fixture.h"

namespace hulgmt_test {
namespace {

// Drives sh2wfsk through the wfsk helper on planes, skins, faces and a plain line as supports,
// with no contour, four lines, one composite curve or one full circle. The cuts of a plane do not
// compute edges: declare_edges queues the answers of the edge enumeration beforehand, and the
// tests then look for those edges in the boundary of the face made. Elements are counted after the
// setup and again after the call, so a copy left behind or an element lost shows up as a
// difference. Queued answers, planted failures and the journal are state outside the fixture's own
// members, so they must be set before the call they are meant for.
class SkinFromContourTest : public HulgmtTest {
  protected:
    hulgmt_test::V3 at(double x, double y) { return {x, y, 0}; }
    // The four sides of the square 0..10 of the plane z = 0, in loop order.
    std::vector<int> square() {
        return {line(at(0, 0), at(10, 0)), line(at(10, 0), at(10, 10)), line(at(10, 10), at(0, 10)),
                line(at(0, 10), at(0, 0))};
    }
    int xy_plane() { return plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}); }
    // Edges carried by the plane along the square, which the edge enumeration answers one per curve
    // in turn (one edge, then the end).
    std::vector<int> declare_edges(int pl) {
        // These are a second set of lines lying where the contour lies, with handles of their own.
        // A boundary equal to them therefore proves that the cut took the enumerated edges and not
        // the curves it was given.
        std::vector<int> edges = square();
        for (int e : edges) {
            hm::set_parent(model(), e, pl);
            host::kernel::Answer edge, end;
            // Four sides queue eight answers, edge and end by turns, in the order of the square.
            edge.ints = {e, 0, 1};
            end.ints = {0, 1, 0};
            host::kernel::declare("GISEDG", "", edge);
            host::kernel::declare("GISEDG", "", end);
        }
        return edges;
    }
    // Takes its argument by value, so the caller's list keeps its order; used where the order of a
    // boundary does not matter.
    std::vector<int> sorted(std::vector<int> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
    // The function returns a value, so it cannot use ASSERT; after a failed read the list may be
    // empty, which callers meet through a size check or at(0).
    std::vector<int> skin_face_list(int skin) {
        std::vector<hm::SkinFace> fs;
        EXPECT_TRUE(hm::skin_faces(model(), skin, fs));
        std::vector<int> out;
        for (const auto& f : fs) out.push_back(f.face);
        return out;
    }
    // An empty list gives a count of 0, and data() may then be null. The curves are a copy, so the
    // caller's vector stays as it was.
    int wfsk(int support, std::vector<int> curves, int mode, int& result, int& ier) {
        const int n = static_cast<int>(curves.size());
        return sh2wfsk(&m_, &support, &n, curves.data(), &mode, &result, &ier);
    }
};

TEST_F(SkinFromContourTest, NoContourOnAPlaneGivesTheFaceInsideTheModelBox) {
    const int pl = plane({0, 0, 5}, {1, 0, 0}, {0, 1, 0});
    double t[5];
    int ier = 0, result = -1;
    ASSERT_EQ(girtol(&m_, &t[0], &t[1], &t[2], &t[3], &t[4], &ier), 0);
    ASSERT_EQ(wfsk(pl, {}, 0, result, ier), 0) << ier;
    const std::vector<int> faces = skin_face_list(result);
    ASSERT_EQ(faces.size(), 1u);
    int basis = 0;
    std::vector<int> sides;
    ASSERT_TRUE(hm::face_parts(model(), faces[0], basis, sides));
    EXPECT_EQ(basis, pl);
    ASSERT_EQ(sides.size(), 4u);
    // The expected half side comes from the first and third values of girtol, so it follows the
    // model's settings and not a fixed number.
    const double edge = t[2] - 2 * t[0];
    for (int s : sides) {
        const auto f = host::kernel::curve_form(model(), s);
        ASSERT_TRUE(f);
        const auto p = f->point(1, 0);
        // Each side starts at a corner, where x and y both have this size; fabs leaves the sign
        // open, so the sides may run either way round. The margin is relative because the
        // coordinates grow with the model.
        EXPECT_NEAR(std::fabs(p[0]), edge, 1e-9 * edge);
        EXPECT_NEAR(std::fabs(p[1]), edge, 1e-9 * edge);
        EXPECT_NEAR(p[2], 5.0, 1e-9);
    }
}

TEST_F(SkinFromContourTest, SkinSupportIsItsOwnResultAndOtherElementsGiveNone) {
    const int pl = xy_plane();
    const int sk = skin({face(pl, {at(0, 0), at(1, 0), at(1, 1)})});
    int ier = 0, result = 0;
    ASSERT_EQ(wfsk(sk, {}, 0, result, ier), 0);
    EXPECT_EQ(result, sk);
    const std::vector<int> curves = square();
    const int before = geometry_count();
    // Preset to -1 so that the 0 expected below must have been written by the call.
    result = -1;
    // The support is a line, which is neither surface, face nor skin: the call succeeds, gives 0
    // and makes no element.
    ASSERT_EQ(wfsk(curves[0], curves, 0, result, ier), 0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(geometry_count(), before);
}

TEST_F(SkinFromContourTest, ContourOnAPlaneCutsAFaceOrASkinAlongItsEdges) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        // The edges have new handles in each pass, so answers from the pass before must not be
        // served again.
        host::kernel::reset();
        const int pl = xy_plane();
        const std::vector<int> edges = declare_edges(pl);
        const std::vector<int> curves = square();
        const int before = geometry_count();
        int ier = 0, result = 0;
        ASSERT_EQ(wfsk(pl, curves, mode, result, ier), 0) << ier;
        EXPECT_EQ(type_of(result), mode == 1 ? hm::kind::kSkin : hm::kind::kFace);
        // In mode 1 the face sits inside the skin; at(0) throws on an empty list where an index
        // would read out of bounds.
        const int face = mode == 1 ? skin_face_list(result).at(0) : result;
        int basis = 0;
        std::vector<int> sides;
        ASSERT_TRUE(hm::face_parts(model(), face, basis, sides));
        EXPECT_EQ(basis, pl);
        EXPECT_EQ(sorted(sides), sorted(edges));
        // The given curves stand, the copies made for the cut are gone.
        for (int c : curves) EXPECT_TRUE(live(c));
        // Mode 0 adds a face, mode 1 a face and the skin around it. The declared edges were there
        // before the count, so they add nothing.
        EXPECT_EQ(geometry_count(), before + (mode == 1 ? 2 : 1));
    }
}

// A contour given as one composite curve: the cut works on copies of its components, and the
// composite curve and its components stand afterwards as they were given.
TEST_F(SkinFromContourTest, CompositeContourIsLeftAsGiven) {
    const int pl = xy_plane();
    const std::vector<int> edges = declare_edges(pl);
    const std::vector<int> sides = square();
    const int n = static_cast<int>(sides.size());
    int composite = 0, ier = 0;
    ASSERT_EQ(gcwccv(&m_, &n, sides.data(), &composite, &ier), 0);
    const int before = geometry_count();
    int result = 0;
    ASSERT_EQ(wfsk(pl, {composite}, 0, result, ier), 0) << ier;
    int basis = 0;
    std::vector<int> bounds;
    ASSERT_TRUE(hm::face_parts(model(), result, basis, bounds));
    EXPECT_EQ(sorted(bounds), sorted(edges));
    EXPECT_TRUE(live(composite));
    for (int c : sides) EXPECT_TRUE(live(c));
    std::vector<int> members(sides.size());
    int count = n;
    ASSERT_EQ(gsctcc(&m_, &composite, &count, members.data(), &ier), 0);
    // Compared without sorting, unlike the boundary above: the composite curve must keep its
    // components in their order too.
    EXPECT_EQ(members, sides);
    EXPECT_EQ(geometry_count(), before + 1);
}

TEST_F(SkinFromContourTest, OneClosedCurveIsHalvedTwiceBeforeTheCut) {
    const int pl = xy_plane();
    const std::vector<int> edges = declare_edges(pl);
    const double frame[9] = {0, 1, 0, 0, 0, 1, 0, 0, 0}, c[3] = {5, 5, 0};
    int circle = 0;
    ASSERT_EQ(hm::make_circle(model(), frame, c, 5.0, 0.0, 360.0, &circle), 0);
    const int before = geometry_count();
    host::journal::record(true);
    int ier = 0, result = 0;
    ASSERT_EQ(wfsk(pl, {circle}, 0, result, ier), 0) << ier;
    // The first cut makes two halves and one more on each makes four pieces, 1 + 2 = 3 calls. Four
    // pieces also match the four edges declared.
    EXPECT_EQ(host::journal::count("GSCRCV"), 3);  // one cut, then two
    int basis = 0;
    std::vector<int> sides;
    ASSERT_TRUE(hm::face_parts(model(), result, basis, sides));
    EXPECT_EQ(sorted(sides), sorted(edges));
    EXPECT_EQ(geometry_count(), before + 1);
}

TEST_F(SkinFromContourTest, ContourAlongAFaceBoundaryGivesASkinOfThatFace) {
    const int pl = xy_plane();
    const int f = face(pl, {at(0, 0), at(10, 0), at(10, 10), at(0, 10)});
    // The same square, started at another corner and within the tolerance.
    const std::vector<int> curves = {line(at(10, 0), at(10, 10)), line(at(10, 10), at(0, 10)),
                                     line(at(0, 10), at(0, 0)), line(at(0, 0), at(10, 1e-5))};
    const int before = geometry_count();
    int ier = 0, result = 0;
    ASSERT_EQ(wfsk(f, curves, 0, result, ier), 0) << ier;
    // Mode 0 gives a bare face on a plane, but here the result is a skin holding the given face
    // itself, so the skin is the one new element.
    EXPECT_EQ(skin_face_list(result), std::vector<int>{f});
    EXPECT_EQ(geometry_count(), before + 1);
}

TEST_F(SkinFromContourTest, FailingHostCallLeavesNothingBehind) {
    for (const char* routine : {"GISEDG", "GIRBAS", "GCWFAC", "GCWSKI", "MBUEFF", "F2CCSW", "YSSLMO"}) {
        SCOPED_TRACE(routine);
        host::kernel::reset();
        host::journal::reset();
        const int pl = xy_plane();
        declare_edges(pl);
        const std::vector<int> curves = square();
        const int before = geometry_count();
        // Planted after the setup, so that building the plane, edges and curves cannot set it off.
        host::journal::fail(routine, 77);
        host::ship::set_debug(true);
        testing::internal::CaptureStdout();
        int ier = 0, result = 0;
        // Mode 1 builds both a face and a skin, so a late failure has elements to take back.
        EXPECT_EQ(wfsk(pl, curves, 1, result, ier), 1);
        const std::string out = testing::internal::GetCapturedStdout();
        // The checks in this loop are EXPECTs, so a mismatch does not leave the function before
        // debug output is switched off again.
        host::ship::set_debug(false);
        EXPECT_EQ(ier, 77);
        EXPECT_EQ(result, 0);
        EXPECT_NE(out.find(">>>   sh2wfsk sort en erreur :77"), std::string::npos) << out;
        EXPECT_EQ(geometry_count(), before);
    }
}

}  // namespace
}  // namespace hulgmt_test
