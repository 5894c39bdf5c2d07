// Skins built from faces and planar faces built edge by edge: faces taken out of a skin, the
// deletion of a face sparing what other faces use, and the box of a skin.
#include <array>

#include "host/drafting/sections.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/skins.h"
#include "host/tests/model_fixture.h"

using namespace host::model;

namespace {

// A surface in the plane z = 0 with two faces, f1_ bounded by a line of length 5 along x and f2_
// by one of length 7 along y. Tests that compare element numbers rely on f2_ being the last
// element made here.
class SkinBuilding : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        reset_skin_store();
        host::model::put(1, make_model(1000.0, 1.0));
        Model& m = *slot(1);
        const std::array<double, 9> z0{0, 0, 0, 1, 0, 0, 0, 1, 0};
        ASSERT_EQ(make_planar_surface(m, z0, &surface_), 0);
        const double a[3] = {0, 0, 0}, b[3] = {5, 0, 0}, c[3] = {0, 7, 0};
        ASSERT_EQ(make_line(m, a, 1, b, 1, &x_), 0);
        ASSERT_EQ(make_line(m, a, 1, c, 1, &y_), 0);
        ASSERT_EQ(make_face(m, surface_, std::vector<int>{x_}, &f1_), 0);
        ASSERT_EQ(make_face(m, surface_, std::vector<int>{y_}, &f2_), 0);
    }
    // The skin store and the journal are reset apart from the model, before the base fixture takes
    // its own things down.
    void TearDown() override {
        reset_skin_store();
        host::journal::reset();
        ModelTest::TearDown();
    }
    // Gives the face numbers in the skin's order and drops the senses.
    std::vector<int> faces_of(int skin) {
        std::vector<SkinFace> fs;
        EXPECT_TRUE(skin_faces(*slot(1), skin, fs));
        std::vector<int> out;
        for (const SkinFace& f : fs) out.push_back(f.face);
        return out;
    }
    bool live(int e) { return record(*slot(1), e) != nullptr; }
    int surface_ = 0, x_ = 0, y_ = 0, f1_ = 0, f2_ = 0;
};

TEST_F(SkinBuilding, ASurfaceGivesNewFacesThatASkinIsMadeOfAndLosesAgain) {
    const int one = 1;
    int list = 0, ier = 0;
    ASSERT_EQ(gsfcsf(&one, &surface_, &list, &ier), 0);
    int size = 0, count = 0;
    ASSERT_EQ(gusinf(&list, &size, &count, &ier), 0);
    ASSERT_EQ(count, 2);
    std::array<int, 2> made{};
    // List positions count from 1, array indices from 0.
    for (int i = 1; i <= 2; ++i) ASSERT_EQ(gusrea(&list, &i, &made[std::size_t(i) - 1], &ier), 0);
    EXPECT_GT(made[0], f2_);  // new elements, not the surface's own faces
    const std::array<int, 8> work{};
    int skin = 0;
    ASSERT_EQ(gcwski(&one, &count, made.data(), work.data(), &one, &skin, &ier), 0);
    EXPECT_EQ(faces_of(skin), (std::vector<int>{made[0], made[1]}));
    // Its box: the boundary lines of its faces.
    double low[3], high[3];
    ASSERT_EQ(gcwbox(&one, &skin, &one, low, high, &ier), 0);
    EXPECT_EQ((std::array<double, 6>{low[0], low[1], low[2], high[0], high[1], high[2]}),
              (std::array<double, 6>{0, 0, 0, 5, 7, 0}));
    int out = 0, removed = 0, left = 0;
    const int four = 4;
    // The list's items are 4 bytes, the size of the int handles pushed on it.
    ASSERT_EQ(gusini(&four, &out, &ier), 0);
    int at = 0;
    ASSERT_EQ(guspus(&out, &made[0], &at, &ier), 0);
    ASSERT_EQ(skgmsk(&one, &skin, &out, &removed, &left, &ier), 0);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(faces_of(skin), std::vector<int>{made[1]});
    int parts = 0;
    // count held the 2 faces read from the surface until here; this call writes its own result
    // over it.
    ASSERT_EQ(skgpre(&one, &skin, &one, &count, &parts, &ier), 0);
    EXPECT_EQ(count, 1);
    for (int h : {list, out, parts}) gusend(&h, &ier);
}

TEST_F(SkinBuilding, AFaceOfEdgesOnAPlaneIsDeletedWithWhatOnlyItUses) {
    const int one = 1, two = 2;
    const double origin[3] = {0, 0, 1}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    int plane = 0, ier = 0;
    ASSERT_EQ(gcwpln(&one, origin, u, v, &plane, &ier), 0);
    std::array<unsigned char, 80> rec{};
    // The record is zero except for the big-endian real at byte 56, so only the end point's first
    // coordinate differs from 0.
    host::store_be_f64(&rec[56], 2.0);  // from (0, 0) to (2, 0)
    int edge = 0, curve = 0;
    ASSERT_EQ(gcwedg(&one, rec.data(), &plane, &edge, &curve, &ier), 0);
    // One edge shared by two faces on the plane: the first face's deletion keeps it.
    const int edges[1] = {edge};
    int first = 0, second = 0;
    ASSERT_EQ(gcwfac(&one, &one, &one, edges, &first, &ier), 0);
    ASSERT_EQ(gcwfac(&one, &one, &one, edges, &second, &ier), 0);
    // second still uses the edge and the plane, so both must outlive first.
    ASSERT_EQ(sksdfa(&first, &ier), 0);
    EXPECT_FALSE(live(first));
    EXPECT_TRUE(live(edge));
    EXPECT_TRUE(live(plane));
    // With second gone nothing refers to the edge or the plane any more, and the same call takes
    // them along.
    ASSERT_EQ(sksdfa(&second, &ier), 0);
    EXPECT_FALSE(live(edge));
    EXPECT_FALSE(live(plane));
    // An edge that no element carries makes no face.
    const int mixed[2] = {x_, edge};
    int none = 0;
    EXPECT_EQ(gcwfac(&one, &one, &two, mixed, &none, &ier), 1);
    EXPECT_EQ(none, 0);
    guerjo();
}

}  // namespace
