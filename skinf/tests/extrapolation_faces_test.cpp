// The extrapolation of a result piece: the face that leaves its end, sized on the skin it must
// reach, and the new results kept where they start at that end.
#include <cmath>
#include <string>

#include "host/drafting/sections.h"
#include "host/errors/errors.h"
#include "skinf_fixture.h"

namespace {

using namespace skinf::area;
using host::kernel::Answer;
using host::kernel::key_of;
using host::kernel::made;
using skinf_test::I;
using skinf_test::point_ints;

const host::Bound<int(I, int*)> skgex1{"SKINF", "SKGEX1"};
const host::Bound<int(I, I, I, int*, int*, int*)> skgex2{"SKINF", "SKGEX2"};
const host::Bound<int(I, const double*, const double*, int*, int*, int*)> sksisp{"SKINF", "SKSISP"};

class SkinfExtrapolationFaces : public SkinfTest {
  protected:
    // A relimit of skin A by skin B whose result record 1 holds the curve along x, its second end
    // at (100, 0, 0) with tangent x.
    void SetUp() override {
        SkinfTest::SetUp();
        using namespace selection;
        set(kSettings, settings::kCommandCode, 11);
        set(kSelection, kElem1, s_.skin_a);
        set(kSelection, kElem2, s_.skin_b);
        set(kSelection, kType2, host::model::kind::kSkin);
        set(kSelection, kSide1, 1);
        set(kSelection, kSide2, 1);
        push_words(stacks::kResultStack, {s_.curve, 0, 0, 0, 0, 0, 0, 0, 0});
        declare_end();
    }
    void declare_end() {
        Answer chain, end;
        chain.lists = {{s_.curve}};
        host::kernel::declare("SKGMHN", key_of({s_.curve}), chain);
        end.creates = {{host::model::kind::kPoint, 1, point_ints(100, 0, 0)}};
        end.reals = {1, 0, 0};
        host::kernel::declare("SKSMPL", key_of({s_.curve, 2}), end);
    }
    void push_words(int word, std::initializer_list<int> words) {
        std::vector<unsigned char> r(4 * words.size());
        std::size_t k = 0;
        for (int w : words) host::store_be32(&r[4 * k++], std::uint32_t(w));
        push(stack(word), r.data());
    }
    // The elements of the model past the scene's last one.
    std::vector<int> made_since_scene() {
        std::vector<int> out;
        for (int e = host::model::next_element(model(), s_.skin_b, 0); e; e = host::model::next_element(model(), e, 0))
            out.push_back(e);
        return out;
    }
    std::array<double, 6> box(int e) {
        std::array<double, 6> b{};
        const int one = 1;
        int ier = 0;
        EXPECT_EQ(gcwbox(&one, &e, &one, b.data(), b.data() + 3, &ier), 0);
        return b;
    }
};

TEST_F(SkinfExtrapolationFaces, AStraightEdgeJoinsItsTwoParameterPointsOnThePlane) {
    const int one = 1;
    const double origin[3] = {0, 0, 5}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    int plane = 0, edge = 0, curve = 0, ier = 0, parent = 0;
    ASSERT_EQ(gcwpln(&one, origin, u, v, &plane, &ier), 0);
    const double a[2] = {1, 2}, b[2] = {4, 6};
    ASSERT_EQ(sksisp(&plane, a, b, &edge, &curve, &ier), 0) << ier;
    EXPECT_EQ(edge, curve);
    const std::array<double, 6> want{1, 2, 5, 4, 6, 5};
    const auto got = box(edge);
    for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(got[k], want[k], 1e-12) << k;
    ASSERT_EQ(girmnp(&one, &edge, &one, &parent, &ier), 0);
    EXPECT_EQ(parent, plane);
}

TEST_F(SkinfExtrapolationFaces, TheFaceLeavesTheEndAcrossTheTargetOrAlongTheNormalOfTangentSkins) {
    const double r = std::sqrt(2.0) * 100;
    struct Case {
        const char* name;
        bool tangent;              // the second element is skin A itself
        std::array<double, 6> box;  // of the face
    };
    const Case cases[] = {
        // Directions t x n = -y and n x (t x n) = x; skin B's box reaches 100 in x and y.
        {"skins at an angle", false, {100, -r, 0, 100 + r, r, 0}},
        // The normal, negated towards the second skin, and the tangent.
        {"tangent skins", true, {100, 0, -r, 100 + r, 0, r}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set(kSelection, selection::kElem2, c.tangent ? s_.skin_a : s_.skin_b);
        const int record = 1, end = 2, target = 2;
        int face = 0, point = 0, ier = 0;
        ASSERT_EQ(skgex2(&record, &end, &target, &face, &point, &ier), 0) << ier;
        const auto got = box(face);
        for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(got[k], c.box[k], 1e-9) << k;
        int basis = 0;
        std::vector<int> boundary;
        ASSERT_TRUE(host::model::face_parts(model(), face, basis, boundary));
        EXPECT_EQ(boundary.size(), 4u);
        EXPECT_EQ(attributes(basis).type, host::model::kind::kPlane);
        // Left besides the face and what it is made of: the start point only.
        EXPECT_EQ(made_since_scene().size(), 7u);
        EXPECT_EQ(attributes(point).type, host::model::kind::kPoint);
        EXPECT_EQ(sksdfa(&face, &ier), 0);
        EXPECT_EQ(made_since_scene(), std::vector<int>{point});
        const int one = 1;
        EXPECT_EQ(gieras(&one, &point, &ier), 0);
    }
}

TEST_F(SkinfExtrapolationFaces, AnEndNearItsLimitElementMovesOntoIt) {
    // Curve tolerance 1, point tolerance 0.01: a candidate 0.5 away is taken, one at the end is not.
    const int one = 1;
    const double curve = 1.0, point_tol = 0.01, infinity = 1e6, sag = 0.1, distance = 0.1;
    int ier = 0;
    ASSERT_EQ(gictol(&one, &curve, &point_tol, &infinity, &sag, &distance, &ier), 0);
    int results = stack(stacks::kResultStack), empty = 0;
    unsigned char dropped[36];
    ASSERT_EQ(guspop(&results, dropped, &empty, &ier), 0);
    push_words(stacks::kResultStack, {s_.curve, 0, 0, 0, 0, 0, s_.edge, 0, 0});
    Answer candidates;
    candidates.creates = {{host::model::kind::kPoint, 1, point_ints(100, 0, 0)},
                          {host::model::kind::kPoint, 1, point_ints(100.5, 0, 0)}};
    candidates.ints = {made(1), made(2), 0, 0};
    host::kernel::declare("GSLIMP", key_of({s_.edge, 0}), candidates);
    const int record = 1, end = 2, target = 2;
    int face = 0, point = 0;
    ASSERT_EQ(skgex2(&record, &end, &target, &face, &point, &ier), 0) << ier;
    std::array<unsigned char, 24> b{};
    const int words = 3;
    ASSERT_EQ(girmat(&one, &point, &words, b.data(), &ier), 0);
    EXPECT_DOUBLE_EQ(host::load_be_f64(&b[0]), 100.5);
    // The end point and the other candidate are gone: the face's seven elements and the point.
    EXPECT_EQ(made_since_scene().size(), 7u);
    EXPECT_EQ(sksdfa(&face, &ier), 0);
    EXPECT_EQ(made_since_scene(), std::vector<int>{point});
}

TEST_F(SkinfExtrapolationFaces, AFailedFaceLeavesNothingBehind) {
    for (const char* routine : {"GCWFAC", "GIITNS", "GCWBOX"}) {
        SCOPED_TRACE(routine);
        host::journal::fail(routine, 9, std::string(routine) == "GIITNS" ? 4 : 1);
        const int record = 1, end = 2, target = 2;
        int face = 0, point = 0, ier = 0;
        EXPECT_EQ(skgex2(&record, &end, &target, &face, &point, &ier), 1);
        EXPECT_EQ(ier, 9);
        EXPECT_EQ(face, 0);
        EXPECT_TRUE(made_since_scene().empty());
        // The clean-up leaves the failure's own error pending, not one of its own.
        EXPECT_EQ(host::pending_error(), 0);
        guerjo();
    }
}

TEST_F(SkinfExtrapolationFaces, TheNewResultsThatStartAtTheEndAreKeptWithTheirExtrapolationRecord) {
    struct Case {
        const char* name;
        std::vector<int> order;  // words 2 and 3 of the order record
        int code;                // the crossing kernel's code
        bool crossing, kept;
        std::vector<std::string> reported;
    };
    const Case cases[] = {
        {"an order naming no skin", {0, 0}, 0, false, false, {"20022"}},
        {"the second end reaches skin B", {0, 2}, 0, true, true, {}},
        {"a kernel error of level 2 is reported", {0, 2}, 5, true, true, {"5"}},
        // The crossing reports its own refusal; the end and the whole then give 20022.
        {"no crossing", {0, 2}, 0, false, false, {"20012", "20022", "20022"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines_.clear();
        int ier = 0;
        for (int word : {stacks::kOrderStack, stacks::kExtrapDone}) {
            const int h = stack(word);
            ASSERT_EQ(gusemp(&h, &ier), 0);
        }
        push_words(stacks::kOrderStack, {1, c.order[0], c.order[1]});
        // The crossing: a fillet mesh of the edge whose ends gslimp puts at x = 100 and x = 150.
        const auto ints = host::kernel::mesh_ints({{s_.edge, 1, {}}}, {});
        Answer cross, ends;
        cross.code = c.code;
        if (c.crossing) {
            cross.creates = {{host::kernel::kFilletMesh, 1, ints}};
            cross.lists = {{made(1)}, {1}, {1}};
        } else {
            cross.lists = {{}, {}, {}};
        }
        host::kernel::declare("GSCXSK", "", cross);
        ends.creates = {{host::model::kind::kPoint, 1, point_ints(100, 0, 0)},
                        {host::model::kind::kPoint, 1, point_ints(150, 0, 0)}};
        ends.ints = {made(1), made(2), 0, 0};
        host::kernel::declare("GSLIMP", "", ends);
        const int order = 1;
        ASSERT_EQ(skgex1(&order, &ier), 0) << ier;
        ASSERT_EQ(lines_.size(), c.reported.size());
        for (std::size_t k = 0; k < lines_.size(); ++k)
            EXPECT_NE(lines_[k].find(c.reported[k]), std::string::npos) << lines_[k];
        int count = 0, size = 0;
        const int done = stack(stacks::kExtrapDone), res = stack(stacks::kResultStack);
        ASSERT_EQ(gusinf(&res, &size, &count, &ier), 0);
        EXPECT_EQ(count, c.kept ? 2 : 1);
        ASSERT_EQ(gusinf(&done, &size, &count, &ier), 0);
        ASSERT_EQ(count, c.kept ? 1 : 0);
        if (c.kept) {
            unsigned char rec[16];
            const int first = 1;
            ASSERT_EQ(gusrea(&done, &first, rec, &ier), 0);
            const int want[4] = {1, 2, 2, 2};
            for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(int(host::load_be32(rec + 4 * k)), want[k]) << k;
            // The kept crossing stays; the face, its plane and edges and the start point are gone.
            const std::vector<int> left = made_since_scene();
            ASSERT_EQ(left.size(), 1u);
            EXPECT_EQ(attributes(left[0]).type, host::kernel::kFilletMesh);
            const int one = 1;
            gicdte(&one, &left[0], &ier);
            // Back to one result record for the next case.
            int empty = 0;
            unsigned char dropped[36];
            ASSERT_EQ(guspop(&res, dropped, &empty, &ier), 0);
        } else {
            EXPECT_TRUE(made_since_scene().empty());
        }
        host::kernel::reset();
        declare_end();
        guerjo();
    }
}

}  // namespace

namespace {

// A kernel error whose message runs over several lines is read and reported whole.
TEST_F(SkinfExtrapolationFaces, AKernelErrorOfSeveralLinesIsReportedWhole) {
    push_words(stacks::kOrderStack, {1, 0, 2});
    Answer cross, ends;
    cross.code = host::err::kModuleNotLoadable;
    cross.creates = {{host::kernel::kFilletMesh, 1, host::kernel::mesh_ints({{s_.edge, 1, {}}}, {})}};
    cross.lists = {{made(1)}, {1}, {1}};
    host::kernel::declare("GSCXSK", "", cross);
    ends.creates = {{host::model::kind::kPoint, 1, point_ints(100, 0, 0)},
                    {host::model::kind::kPoint, 1, point_ints(150, 0, 0)}};
    ends.ints = {made(1), made(2), 0, 0};
    host::kernel::declare("GSLIMP", "", ends);
    const std::string name(60, 'M'), file(60, 'F');
    host::post_error(host::err::kModuleNotLoadable, {name, "", "cannot map", file});
    const int order = 1;
    int ier = 0;
    ASSERT_EQ(skgex1(&order, &ier), 0) << ier;
    ASSERT_FALSE(lines_.empty());
    EXPECT_NE(lines_.front().find(std::to_string(host::err::kModuleNotLoadable)), std::string::npos) << lines_.front();
    guerjo();
}

}  // namespace

namespace {

// A damaged order record or an order number outside the stack is refused before anything is made.
TEST_F(SkinfExtrapolationFaces, AnOrderThatNamesNoSuchSkinOrRecordIsRefused) {
    push_words(stacks::kOrderStack, {1, 0, 3});
    push_words(stacks::kOrderStack, {1, -1, 0});
    push_words(stacks::kOrderStack, {5, 0, 2});
    for (const int order : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(order);
        int ier = 0;
        EXPECT_EQ(skgex1(&order, &ier), 1);
        EXPECT_EQ(ier, 4);
        EXPECT_TRUE(made_since_scene().empty());
        const int done = stack(stacks::kExtrapDone);
        int size = 0, count = -1;
        ASSERT_EQ(gusinf(&done, &size, &count, &ier), 0);
        EXPECT_EQ(count, 0);
        guerjo();
    }
}

}  // namespace
