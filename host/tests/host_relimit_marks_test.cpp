// Relimit marks: faces gathered into a mark under one handle, the reset that deletes every mark
// and only them, and the walk of the skins that a curve bounds.
#include <array>

#include "host/journal/journal.h"
#include "host/kernel/relimit_marks.h"
#include "host/kernel/skin_kernels.h"
#include "host/lists/lists.h"
#include "host/model/skins.h"
#include "host/tests/model_fixture.h"

using namespace host::model;

namespace {

// Three faces lie on one plane, each in a skin of its own. s1_ holds f1_, bounded by both curves;
// s2_ holds f3_, which has no curves; s3_ holds f2_, bounded by shared_ alone. So shared_ leads to
// two skins and own_ to one, which the walk test relies on.
class RelimitMarks : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        // The skin store is reset separately from the model, before the skins are made and again
        // after the test, so that no skin outlives its model.
        reset_skin_store();
        host::model::put(1, make_model(1000.0, 1.0));
        Model& m = *slot(1);
        const std::array<double, 9> z0{0, 0, 0, 1, 0, 0, 0, 1, 0};
        ASSERT_EQ(make_plane(m, z0, &plane_), 0);
        const double a[3] = {0, 0, 0}, b[3] = {5, 0, 0}, c[3] = {0, 5, 0};
        ASSERT_EQ(make_line(m, a, 1, b, 1, &shared_), 0);
        ASSERT_EQ(make_line(m, a, 1, c, 1, &own_), 0);
        const int both[] = {shared_, own_}, one[] = {shared_}, senses[] = {1};
        ASSERT_EQ(make_face(m, plane_, both, &f1_), 0);
        ASSERT_EQ(make_face(m, plane_, one, &f2_), 0);
        ASSERT_EQ(make_face(m, plane_, {}, &f3_), 0);
        ASSERT_EQ(make_skin(m, std::array{f1_}, senses, false, &s1_), 0);
        ASSERT_EQ(make_skin(m, std::array{f3_}, senses, false, &s2_), 0);
        ASSERT_EQ(make_skin(m, std::array{f2_}, senses, false, &s3_), 0);
    }
    void TearDown() override {
        reset_skin_store();
        host::journal::reset();
        ModelTest::TearDown();
    }
    // A mark that cannot be read fails the test here without stopping it.
    std::vector<int> faces_of(int mark) {
        std::vector<int> faces;
        EXPECT_TRUE(host::kernel::mesh_faces(*slot(1), mark, faces));
        return faces;
    }
    int plane_ = 0, shared_ = 0, own_ = 0, f1_ = 0, f2_ = 0, f3_ = 0, s1_ = 0, s2_ = 0, s3_ = 0;
};

TEST_F(RelimitMarks, FacesJoinAMarkUnderOneHandleWithTheirSkinsCurves) {
    const int n = 1;
    int mark = 0, ier = 0;
    // A mark of 0 asks for a new one, whose handle is written back. Passing that handle again adds
    // to the same mark.
    ASSERT_EQ(gsmmhn(&n, &f1_, &s1_, &mark, &ier), 0);
    ASSERT_NE(mark, 0);
    // The highlight is set before the second face joins, to check below that the mark keeps it as
    // it grows.
    int shown = 1;
    ASSERT_EQ(giihlt(&n, &mark, &shown, &ier), 0);
    const int first = mark;
    ASSERT_EQ(gsmmhn(&n, &f2_, &s1_, &mark, &ier), 0);
    EXPECT_EQ(mark, first);
    EXPECT_EQ(faces_of(mark), (std::vector<int>{f1_, f2_}));
    std::vector<host::kernel::MeshRecord> records;
    ASSERT_TRUE(host::kernel::mesh_records(*slot(1), mark, records));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].element, f2_);
    // f2_ belongs to s3_, but the record keeps the skin that was passed, s1_.
    EXPECT_EQ(records[1].items, (std::vector<std::pair<int, int>>{{s1_, 1}, {0, f2_}}));
    EXPECT_EQ(header(record(*slot(1), mark)).form, host::kernel::kRelimitMarkForm);
    EXPECT_TRUE(highlighted(*slot(1), mark));
    // Not a face, not a mark: refused, the mark as it was.
    int other = mark;
    // The handle goes in as a copy, so a refused call cannot disturb mark, which is read again
    // below.
    EXPECT_NE(gsmmhn(&n, &plane_, &s1_, &other, &ier), 0);
    EXPECT_EQ(ier, err::kWrongKind);
    // s2_ is a valid element but a skin, so a handle that merely exists is not enough to be taken
    // as a mark.
    int wrong = s2_;
    EXPECT_NE(gsmmhn(&n, &f3_, &s1_, &wrong, &ier), 0);
    EXPECT_EQ(faces_of(mark), (std::vector<int>{f1_, f2_}));
    EXPECT_EQ(check(*slot(1)), "");
}

TEST_F(RelimitMarks, TheResetDeletesEveryMarkAndNoFilletMesh) {
    const int n = 1, none = 0;
    int m1 = 0, m2 = 0, mesh = 0, ier = 0;
    ASSERT_EQ(gsmmhn(&n, &f1_, &s1_, &m1, &ier), 0);
    ASSERT_EQ(gsmmhn(&n, &f3_, &s2_, &m2, &ier), 0);
    // The mesh refers to f1_ just as the mark m1 does, so a reset that chose its victims by face
    // would delete it too.
    const auto ints = host::kernel::mesh_ints({{shared_, 1, {}}}, {f1_});
    // Two 32-bit integers go into each word, and the count is rounded up: 5 integers take 3 words.
    // Integer 3 lands in word 1 at byte offset 4.
    std::vector<Word> block((ints.size() + 1) / 2);
    for (std::size_t i = 0; i < ints.size(); ++i) set32(block[i / 2], (i % 2) * 4, ints[i]);
    ASSERT_EQ(add_element(*slot(1), host::kernel::kFilletMesh, 1, block, &mesh), 0);
    // With 0 as its second argument, one call removes both marks, though they were made with
    // different faces and skins.
    ASSERT_EQ(gsdmhn(&n, &none, &ier), 0);
    EXPECT_EQ(record(*slot(1), m1), nullptr);
    EXPECT_EQ(record(*slot(1), m2), nullptr);
    EXPECT_NE(record(*slot(1), mesh), nullptr);
}

TEST_F(RelimitMarks, TheSkinsACurveBoundsComeOneAfterTheOther) {
    const int n = 1, zero = 0;
    std::vector<int> walked;
    int previous = 0, ier = 0;
    // Each skin found is passed back as the previous one: 0 gives s1_, s1_ gives s3_, and s3_
    // gives the end with next at 0. The guard stops a walk that never ends after 5 steps, and the
    // comparison below then fails instead of the test hanging.
    for (int guard = 0; guard < 5; ++guard) {
        int next = 0, end = 0;
        ASSERT_EQ(gssked(&n, &shared_, &zero, &previous, &next, &end, &ier), 0);
        if (end == 1) {
            EXPECT_EQ(next, 0);
            break;
        }
        walked.push_back(next);
        previous = next;
    }
    EXPECT_EQ(walked, (std::vector<int>{s1_, s3_}));
    int next = 0, end = 0;
    // own_ bounds only f1_, so the walk ends right after s1_.
    ASSERT_EQ(gssked(&n, &own_, &zero, &s1_, &next, &end, &ier), 0);
    EXPECT_EQ(end, 1);
}

}  // namespace
