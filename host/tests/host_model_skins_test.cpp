// Faces and skins of the element store: their topology walks, damaged blocks, deletion of an
// element, model standards, highlight and the user values; skins built from faces and planar
// faces built edge by edge.
#include <array>

#include "host/decl/user_values.h"
#include "host/drafting/sections.h"
#include "host/journal/journal.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/skin_topology.h"
#include "host/model/skins.h"
#include "host/tests/model_fixture.h"

using namespace host::model;

namespace {

// A skin of two unlike faces: f1_ on a surface, bounded by a line from (0, 0, 0) to (5, 0, 0),
// with sense 1, and f2_ on a plane, without a boundary, with sense -1. The differences let a test
// tell which face a result belongs to. skin_ is the last element made, so a higher number means an
// element made by the test.
class SkinStore : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        reset_skin_store();
        host::model::put(1, make_model(1000.0, 1.0));
        Model& m = *slot(1);
        const std::array<double, 9> z0{0, 0, 0, 1, 0, 0, 0, 1, 0};
        ASSERT_EQ(make_planar_surface(m, z0, &surface_), 0);
        ASSERT_EQ(make_plane(m, z0, &plane_), 0);
        const double a[3] = {0, 0, 0}, b[3] = {5, 0, 0};
        ASSERT_EQ(make_line(m, a, 1, b, 1, &line_), 0);
        const int bounds[] = {line_};
        ASSERT_EQ(make_face(m, surface_, bounds, &f1_), 0);
        ASSERT_EQ(make_face(m, plane_, {}, &f2_), 0);
        const int faces[] = {f1_, f2_}, senses[] = {1, -1};
        ASSERT_EQ(make_skin(m, faces, senses, false, &skin_), 0);
    }
    void TearDown() override {
        reset_skin_store();
        host::journal::reset();
        ModelTest::TearDown();
    }
    // Reads a whole list of 8-byte reals and frees it. The handle comes in by value, so the
    // caller's variable keeps the old number and must not be used as a list again.
    static std::vector<double> take_reals(int list) {
        int size = 0, count = 0, ier = 0;
        EXPECT_EQ(gusinf(&list, &size, &count, &ier), 0);
        EXPECT_EQ(size, 8);
        std::vector<double> out;
        for (int i = 1; i <= count; ++i) {
            double v = 0;
            EXPECT_EQ(gusrea(&list, &i, &v, &ier), 0);
            out.push_back(v);
        }
        EXPECT_EQ(gusend(&list, &ier), 0);
        return out;
    }
    // As take_reals, but for element numbers, which are read through read_handle rather than
    // gusrea. The item size is not checked here.
    static std::vector<int> take(int list) {
        int size = 0, count = 0, ier = 0;
        EXPECT_EQ(gusinf(&list, &size, &count, &ier), 0);
        std::vector<int> out;
        for (int i = 1; i <= count; ++i) {
            int v = 0;
            EXPECT_EQ(host::read_handle(list, i, &v, &ier), 0);
            out.push_back(v);
        }
        EXPECT_EQ(gusend(&list, &ier), 0);
        return out;
    }
    int surface_ = 0, plane_ = 0, line_ = 0, f1_ = 0, f2_ = 0, skin_ = 0;
    const int one_ = 1;
};


TEST_F(SkinStore, ASkinGivesItsFacesSensesAndPositions) {
    int faces = 0, senses = 0, third = 0, ier = -1;
    ASSERT_EQ(gsfisk(&one_, &skin_, &faces, &senses, &third, &ier), 0);
    EXPECT_EQ(take(faces), (std::vector<int>{f1_, f2_}));
    EXPECT_EQ(take(senses), (std::vector<int>{1, -1}));
    // The third list holds one real per face. f2_ has no boundary to measure from and still gets
    // 0.
    EXPECT_EQ(take_reals(third), (std::vector<double>{0, 0}));
    int basis = 0, type = 0, list = 0;
    ASSERT_EQ(girbas(&one_, &f1_, &basis, &type, &ier), 0);
    EXPECT_EQ(basis, surface_);
    EXPECT_EQ(type, kind::kSurface);
    ASSERT_EQ(girbas(&one_, &f2_, &basis, &type, &ier), 0);
    EXPECT_EQ(type, kind::kPlane);
    ASSERT_EQ(gislim(&one_, &f1_, &list, &ier), 0);
    EXPECT_EQ(take(list), (std::vector<int>{line_}));
}

TEST_F(SkinStore, EachFaceGivesItsGapToTheOtherFaces) {
    // Faces that share the line meet; a face bounded 3 away from them does not.
    Model& m = *slot(1);
    // The new line runs parallel to line_ at y = 3. All three faces lie on the same surface, so a
    // gap other than 0 can come only from their boundaries.
    const double a[3] = {0, 3, 0}, b[3] = {5, 3, 0};
    int far = 0, f3 = 0, f4 = 0, skin = 0;
    ASSERT_EQ(make_line(m, a, 1, b, 1, &far), 0);
    const int near_bounds[] = {line_}, far_bounds[] = {far};
    ASSERT_EQ(make_face(m, surface_, near_bounds, &f3), 0);
    ASSERT_EQ(make_face(m, surface_, far_bounds, &f4), 0);
    const int faces_in[] = {f1_, f3, f4}, senses_in[] = {1, 1, 1};
    ASSERT_EQ(make_skin(m, faces_in, senses_in, false, &skin), 0);
    int faces = 0, senses = 0, third = 0, ier = -1;
    ASSERT_EQ(gsfisk(&one_, &skin, &faces, &senses, &third, &ier), 0);
    // Called for the freeing alone; the values are not looked at.
    take(faces);
    take(senses);
    const std::vector<double> gaps = take_reals(third);
    ASSERT_EQ(gaps.size(), 3u);
    // f1_ and f3 share line_, so each has a neighbour at distance 0, however far f4 is.
    EXPECT_EQ(gaps[0], 0.0);
    EXPECT_EQ(gaps[1], 0.0);
    // f4 is 3 from both others. The distance is computed, hence a tolerance, where shared lines
    // give exactly 0.
    EXPECT_NEAR(gaps[2], 3.0, 1e-12);
}

TEST_F(SkinStore, WalksRefuseOtherKindsAndDamagedBlocksAndLeaveNoList) {
    int faces = -1, senses = -1, third = -1, basis = -1, type = -1, ier = 0;
    EXPECT_EQ(gsfisk(&one_, &f1_, &faces, &senses, &third, &ier), 1);
    EXPECT_EQ(ier, err::kWrongKind);
    // The three started at -1, so a sum of 0 shows that the refused call overwrote them instead of
    // leaving numbers that look like lists.
    EXPECT_EQ(faces + senses + third, 0);
    EXPECT_EQ(girbas(&one_, &skin_, &basis, &type, &ier), 1);
    EXPECT_EQ(ier, err::kWrongKind);
    // A face count beyond the skin's block.
    Word* r = record(*slot(1), skin_);
    // The first data word after the header carries the face count, here 1000 in a block made for
    // 2.
    set32(r[kHeaderWords], 0, 1000);
    EXPECT_EQ(gsfisk(&one_, &skin_, &faces, &senses, &third, &ier), 1);
    EXPECT_EQ(ier, err::kWrongKind);
    // The second list cannot be made: the first is freed.
    set32(r[kHeaderWords], 0, 2);
    // The count is back at 2, so the walk gets as far as making its lists. The second GUSINI then
    // fails with 5, and gsfisk must hand on that code and give up the list it already had.
    host::journal::fail("GUSINI", 5, 2);
    EXPECT_EQ(gsfisk(&one_, &skin_, &faces, &senses, &third, &ier), 1);
    EXPECT_EQ(ier, 5);
    EXPECT_EQ(faces, 0);
}

TEST_F(SkinStore, AnElementIsDeletedByItsNumber) {
    int ier = 0;
    // line_ still bounds f1_, and the deletion goes ahead all the same: unlike sksdfa in the edge
    // test, gidelt does not spare an element that a face uses.
    EXPECT_EQ(gidelt(&one_, &line_, &ier), 0);
    EXPECT_EQ(record(*slot(1), line_), nullptr);
    EXPECT_EQ(gidelt(&one_, &line_, &ier), 1);
    EXPECT_EQ(ier, err::kNoSuchElement);
}

TEST_F(SkinStore, StandardsHighlightAndParentsArePerModel) {
    int first = -1, second = -1, ier = 0, parent = -1;
    set_model_standard(*slot(1), kind::kFace, "MASK", 3, 1);
    // The last argument is the length of the name, which is padded with blanks to 16 characters.
    EXPECT_EQ(giustv(&one_, &kind::kFace, "MASK            ", &first, &second, &ier, 16), 0);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 1);
    // The standard was set for faces only, so the same name asked for skins gives 0.
    EXPECT_EQ(giustv(&one_, &kind::kSkin, "MASK            ", &first, &second, &ier, 16), 0);
    EXPECT_EQ(second, 0);
    const int on = 1, mode = 1;
    EXPECT_EQ(giihlt(&one_, &f1_, &on, &ier), 0);
    EXPECT_TRUE(highlighted(*slot(1), f1_));
    set_parent(*slot(1), line_, f1_);
    EXPECT_EQ(girmnp(&one_, &line_, &mode, &parent, &ier), 0);
    EXPECT_EQ(parent, f1_);
    // Another model in the slot knows none of it.
    host::model::put(1, make_model(1000.0, 1.0));
    Model& m = *slot(1);
    int e = 0;
    const double a[3] = {0, 0, 0};
    ASSERT_EQ(make_point(m, a, &e), 0);
    // f1_ is only a number, and its highlight went with the model that held it.
    EXPECT_FALSE(highlighted(m, f1_));
    // The name is given in 4 characters this time, without padding. The 0 comes from the new
    // model, where no standard was set.
    EXPECT_EQ(giustv(&one_, &kind::kFace, "MASK", &first, &second, &ier, 4), 0);
    EXPECT_EQ(second, 0);
}

TEST_F(SkinStore, TopologyTablesAreReadAtTheirPositionsInTheDataArea) {
    const std::int32_t ints[] = {7, -8, 9};
    // put_table returns the position by which the table is read later; entries count from 1, so
    // ints[0] is entry 1. The -8 shows that the sign is kept.
    const int p = host::skin_topology::put_table(ints);
    std::int32_t v = 0;
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(host::skin_topology::table_int(p, i, v));
        EXPECT_EQ(v, ints[i - 1]);
    }
    // p + 2 is not a position that put_table returned, and neither is 0; both reads must fail
    // rather than give a number.
    EXPECT_FALSE(host::skin_topology::table_int(p + 2, 1, v));
    EXPECT_FALSE(host::skin_topology::table_int(0, 1, v));
    // Storing the table must leave the model's own structure in order.
    EXPECT_EQ(check(*slot(1)), "");
}

TEST_F(SkinStore, UserValuesKeepTheirBytesForTheProcess) {
    host::user_values::reset();
    int ier = 0;
    double radius = 2.5, back = -1;
    const int eight = 8, four = 4;
    // The two last arguments are the lengths of the names. Asking for a value never stored fails
    // through the return value and ier, leaves back at -1 and leaves no error pending.
    EXPECT_EQ(vexget("GEOMETRY", "RADIUS", &eight, &back, &ier, 8, 6), 1);
    EXPECT_EQ(ier, host::user_values::kNoUserValue);
    EXPECT_EQ(back, -1);
    EXPECT_EQ(host::pending_error(), 0);
    // Stored under a name with two trailing blanks and read back below without them: the blanks do
    // not count.
    ASSERT_EQ(vexput("GEOMETRY", "RADIUS  ", &eight, &radius, &ier, 8, 8), 0);
    EXPECT_EQ(vexget("GEOMETRY", "RADIUS", &eight, &back, &ier, 8, 6), 0);
    EXPECT_EQ(back, 2.5);
    // A shorter read takes the first bytes only.
    int part = 0;
    // Four bytes asked of a stored eight is accepted.
    EXPECT_EQ(vexget("GEOMETRY", "RADIUS", &four, &part, &ier, 8, 6), 0);
    // The values outlive the model and the fixture, so the test clears them at its end as well as
    // at its start.
    host::user_values::reset();
}

TEST_F(SkinStore, ASurfaceGivesNewFacesThatASkinIsMadeOfAndLosesAgain) {
    Model& m = *slot(1);
    const int one = 1;
    int list = 0, ier = 0, size = 0, count = 0, face = 0;
    ASSERT_EQ(gsfcsf(&one, &surface_, &list, &ier), 0);
    ASSERT_EQ(gusinf(&list, &size, &count, &ier), 0);
    // Only f1_ lies on the surface; f2_ is on the plane.
    ASSERT_EQ(count, 1);
    ASSERT_EQ(host::read_handle(list, one, &face, &ier), 0);
    // A new face, a copy of the surface's own.
    int basis = 0;
    std::vector<int> boundary;
    EXPECT_GT(face, skin_);
    ASSERT_TRUE(face_parts(m, face, basis, boundary));
    EXPECT_EQ(basis, surface_);
    EXPECT_EQ(boundary, std::vector<int>{line_});
    const std::array<int, 8> work{};
    int built = 0;
    ASSERT_EQ(gcwski(&one, &one, &face, work.data(), &one, &built, &ier), 0);
    std::vector<SkinFace> fs;
    ASSERT_TRUE(skin_faces(m, built, fs));
    ASSERT_EQ(fs.size(), 1u);
    EXPECT_EQ(fs[0].face, face);
    // The box of a skin: the bounded boundary lines of its faces.
    double low[3], high[3];
    // f2_ has no boundary and adds nothing, so the box is the extent of line_ alone: from x = 0 to
    // 5, flat in y and z.
    ASSERT_EQ(gcwbox(&one, &skin_, &one, low, high, &ier), 0);
    EXPECT_EQ((std::array<double, 6>{low[0], low[1], low[2], high[0], high[1], high[2]}),
              (std::array<double, 6>{0, 0, 0, 5, 0, 0}));
    const int four = 4;
    int out = 0, removed = 0, left = 0, at = 0, parts = 0;
    ASSERT_EQ(gusini(&four, &out, &ier), 0);
    // push_handle takes ier before the position, the other way round from guspus. Both are int
    // pointers, so the compiler would not notice a swap.
    ASSERT_EQ(host::push_handle(out, f1_, &ier, &at), 0);
    ASSERT_EQ(skgmsk(&one, &skin_, &out, &removed, &left, &ier), 0);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(left, 1);
    ASSERT_TRUE(skin_faces(m, skin_, fs));
    ASSERT_EQ(fs.size(), 1u);
    EXPECT_EQ(fs[0].face, f2_);
    // The sense has to stay with its face: f2_ was second with -1 and is now first, still with -1.
    EXPECT_EQ(fs[0].sense, -1);
    ASSERT_EQ(skgpre(&one, &skin_, &one, &count, &parts, &ier), 0);
    EXPECT_EQ(count, 1);
    for (int h : {list, out, parts}) gusend(&h, &ier);
}

TEST_F(SkinStore, AFaceOfEdgesOnAPlaneIsDeletedWithWhatOnlyItUses) {
    Model& m = *slot(1);
    const int one = 1;
    const double origin[3] = {0, 0, 1}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    int plane = 0, ier = 0;
    ASSERT_EQ(gcwpln(&one, origin, u, v, &plane, &ier), 0);
    std::array<unsigned char, 80> rec{};
    host::store_be_f64(&rec[56], 2.0);  // from (0, 0) to (2, 0)
    int edge = 0, curve = 0;
    ASSERT_EQ(gcwedg(&one, rec.data(), &plane, &edge, &curve, &ier), 0);
    // One edge shared by two faces on the plane: the first face's deletion keeps it.
    int first = 0, second = 0;
    // A single edge is passed by its address, as an array of one.
    ASSERT_EQ(gcwfac(&one, &one, &one, &edge, &first, &ier), 0);
    ASSERT_EQ(gcwfac(&one, &one, &one, &edge, &second, &ier), 0);
    // second still refers to the edge and the plane, so this call may remove nothing but the face
    // itself.
    ASSERT_EQ(sksdfa(&first, &ier), 0);
    EXPECT_EQ(record(m, first), nullptr);
    EXPECT_NE(record(m, edge), nullptr);
    EXPECT_NE(record(m, plane), nullptr);
    // The last user is gone, and the edge and the plane go with it.
    ASSERT_EQ(sksdfa(&second, &ier), 0);
    EXPECT_EQ(record(m, edge), nullptr);
    EXPECT_EQ(record(m, plane), nullptr);
    // An edge that no element carries makes no face.
    int none = 0;
    // line_ is a live line, but it was not made as an edge on a plane, so being a valid element is
    // not enough.
    EXPECT_EQ(gcwfac(&one, &one, &one, &line_, &none, &ier), 1);
    EXPECT_EQ(none, 0);
    guerjo();
}

}  // namespace
