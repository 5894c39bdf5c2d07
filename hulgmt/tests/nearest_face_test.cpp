// The nearest face of a unit cube whose faces the solid modeller lists as declared: mean edge
// distances, the point on a face, and the ranking by alignment with a direction.
#include <algorithm>
#include <cmath>
#include <map>

#include "host/kernel/curve_forms.h"
#include "hulgmt_fixture.h"

namespace hulgmt_test {
namespace {

namespace hk = host::kernel;

// The solid gets an empty block, so faces belong to it only through the answers that declare()
// gives the host. A test thus chooses which faces the routine sees and in what order, then run()
// calls sh2wos and leaves its outputs in the members for checking.
class NearestFaceTest : public HulgmtTest {
  protected:
    void SetUp() override {
        HulgmtTest::SetUp();
        ASSERT_EQ(hm::add_element(model(), 17, 1, {}, &solid_), 0);
        bottom_ = square(plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}),
                         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
        top_ = square(plane({0, 0, 1}, {1, 0, 0}, {0, 1, 0}),
                      {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}});
        side_ = square(plane({1, 0, 0}, {0, 1, 0}, {0, 0, 1}),
                       {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}});
    }
    // A face on the basis with its edges declared for the modeller.
    int square(int basis, const std::vector<V3>& corners) {
        const int f = face(basis, corners);
        int b = 0;
        std::vector<int> edges;
        hm::face_parts(model(), f, b, edges);
        // The order of face_parts is kept because tests name an edge by its place: edge 1 of the
        // bottom runs from (1,0,0) to (1,1,0).
        edges_[f] = edges;
        return f;
    }
    // Answers are keyed by element number: the solid gives its faces, and each face gives its
    // edges. The reset comes first, so an answer a test adds itself has to be declared after this
    // call.
    void declare(const std::vector<int>& faces) {
        hk::reset();
        hk::Answer listed;
        listed.lists.push_back(std::vector<std::int32_t>(faces.begin(), faces.end()));
        hk::declare("GIRFSU", hk::key_of({solid_}), listed);
        for (int f : faces) {
            hk::Answer e;
            e.lists.push_back(std::vector<std::int32_t>(edges_[f].begin(), edges_[f].end()));
            hk::declare("GIRKRS", hk::key_of({f}), e);
        }
    }
    // The outputs start at -1 or -7, which the cube cannot give, so a test can tell an output left
    // alone from one that was written.
    int run(V3 p, V3 dir, int sort, int* ier) {
        distance_ = face_edge_ = nearest_ = -1;
        end_ = {-7, -7, -7};
        mean_ = -7;
        return sh2wos(&m_, p.data(), &solid_, &sort, dir.data(), &distance_, &face_edge_, &nearest_,
                      end_.data(), &mean_, ier);
    }
    int solid_ = 0, bottom_ = 0, top_ = 0, side_ = 0;
    std::map<int, std::vector<int>> edges_;
    double distance_ = 0, mean_ = 0;
    int face_edge_ = 0, nearest_ = 0;
    V3 end_{};
};

TEST_F(NearestFaceTest, TheFaceOfLeastMeanEdgeDistanceAmongTheBestAligned) {
    declare({side_, top_, bottom_});
    int ier = 0;
    // The direction is not of unit length. Top and bottom are equally aligned with it, so the
    // distance decides: the mean is about 0.511 for the bottom and 1.039 for the top.
    ASSERT_EQ(run({0.7, 0.4, 0.1}, {0, 0, 2}, 1, &ier), 0) << ier;
    const double near = std::sqrt(0.09 + 0.01);
    const double bottom =
        (near + std::sqrt(0.16 + 0.01) + std::sqrt(0.36 + 0.01) + std::sqrt(0.49 + 0.01)) / 4;
    EXPECT_NEAR(distance_, bottom, 1e-12);
    EXPECT_NEAR(mean_, bottom, 1e-12);
    EXPECT_EQ(face_edge_, edges_[bottom_][1]);  // the edge along x = 1
    // Of the two ends of that edge this one is nearer to the point: the squared distances are 0.26
    // here and 0.46 at (1,1,0).
    expect_point(end_, {1, 0, 0});
    // The side face shares that edge's place, but was measured first with its own line.
    EXPECT_EQ(nearest_, edges_[side_][0]);
}

TEST_F(NearestFaceTest, APointOnAnEdgeLiesOnTheFace) {
    declare({top_, bottom_});
    const int before = geometry_count();
    int ier = 0;
    ASSERT_EQ(run({0.5, 0, 0}, {0, 0, 1}, 0, &ier), 0) << ier;
    EXPECT_NEAR(distance_, 0.0, 1e-12);
    EXPECT_EQ(mean_, -7);  // left alone without the sort
    EXPECT_EQ(end_[0], -7);
    EXPECT_EQ(geometry_count(), before);
}

TEST_F(NearestFaceTest, FacesAlikeInAlignmentAreRankedByMeanDistance) {
    // Alignments 1 - cos a (bottom) and 1 - sin a (side) apart by the difference asked.
    const struct {
        double apart;
        bool side_first;
    } cases[] = {{0.05, true}, {0.2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.apart);
        declare({bottom_, side_});
        // Since cos a - sin a = sqrt(2) cos(a + pi/4), this angle makes the bottom better aligned
        // by exactly c.apart. The side is nearer, with a mean of 0.510 against 0.738, so it wins
        // when 0.05 counts as alike, while at 0.2 alignment decides for the bottom.
        const double a = std::acos(c.apart / std::sqrt(2.0)) - M_PI / 4;
        int ier = 0;
        ASSERT_EQ(run({0.9, 0.5, 0.5}, {std::sin(a), 0, std::cos(a)}, 1, &ier), 0) << ier;
        const auto& edges = edges_[c.side_first ? side_ : bottom_];
        EXPECT_NE(std::find(edges.begin(), edges.end(), face_edge_), edges.end());
    }
}

TEST_F(NearestFaceTest, ASolidOfTheOtherTypeIsTakenThroughItsBody) {
    int body = 0;
    ASSERT_EQ(hm::add_element(model(), 36, 1, {}, &body), 0);
    // The swap has to precede declare(), which keys the face list by solid_. From here solid_ is
    // the element of type 36 and body the one of type 17.
    std::swap(body, solid_);  // the faces are listed for the solid given
    declare({bottom_});
    hk::Answer b;
    b.ints = {body};
    hk::declare("GIRBRN", hk::key_of({solid_}), b);
    host::journal::record(true);
    int ier = 0;
    ASSERT_EQ(run({0.7, 0.4, 0.1}, {0, 0, 1}, 1, &ier), 0) << ier;
    EXPECT_EQ(host::journal::count("GIRBRN"), 1);
    EXPECT_EQ(face_edge_, edges_[bottom_][1]);
}

TEST_F(NearestFaceTest, AnEdgeTheHostCannotMeasureIsPassedOver) {
    declare({bottom_});
    // Code 4803 from this routine costs one edge and the search goes on, whereas 2120 from the
    // same routine, as in the last test, ends the run with an error.
    host::journal::fail("WSDDOW", 4803);
    int ier = 0;
    EXPECT_EQ(run({0.7, 0.4, 0.1}, {0, 0, 1}, 1, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(face_edge_, edges_[bottom_][1]);
}

TEST_F(NearestFaceTest, TheEndPointIsAnEndOfTheEdgeNotASpanBoundaryInside) {
    // One edge of two straight spans, the point beside their common point.
    hk::CurveForm c;
    hk::Span a, b;
    a.a = {0, 0, 0}, a.b = {1, 0, 0};
    b.a = {1, 0, 0}, b.b = {1, 2, 0};
    c.spans = {a, b};
    int edge = 0;
    ASSERT_EQ(hm::add_element(model(), hm::kind::kCurve, 1, hk::polynomial_curve_block(c), &edge), 0);
    edges_[bottom_] = {edge};
    declare({bottom_});
    int ier = 0;
    ASSERT_EQ(run({1, 0, 0.1}, {0, 0, 1}, 1, &ier), 0) << ier;
    EXPECT_EQ(face_edge_, edge);
    // The spans meet at (1,0,0), only 0.1 from the point, but the ends of the whole edge are
    // (0,0,0), about 1.0 away, and (1,2,0), about 2.0 away.
    expect_point(end_, {0, 0, 0});
}

TEST_F(NearestFaceTest, AHostFailureLeavesNoElementBehind) {
    for (const char* routine :
         {"GIRTOL", "GIRTPS", "SOINFR", "GIRFSU", "GIRKRS", "GIUCNZ", "LECTP0", "WSDDOW", "GIUREC",
          "YPREVA", "GIWPT", "GIRBAS", "GUMSR8", "YSRLIM", "YPRLIM"}) {
        SCOPED_TRACE(routine);
        declare({side_, top_, bottom_});
        // Clears what the previous pass left in the journal, so that only the fault set below can
        // act. The answers just declared stay in force.
        host::journal::reset();
        const int before = geometry_count();
        host::journal::fail(routine, 2120);
        int ier = 0;
        EXPECT_EQ(run({0.7, 0.4, 0.1}, {0, 0, 1}, 1, &ier), 1);
        EXPECT_EQ(ier, 2120);
        EXPECT_EQ(geometry_count(), before);
    }
}

}  // namespace
}  // namespace hulgmt_test
