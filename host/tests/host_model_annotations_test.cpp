// Texts and dimensions: the edit bracket, the view-rotation flag, a dimension's value and the
// parameters of one text or dimension beside those of the model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>

#include "host/tests/model_fixture.h"

namespace {

namespace err = host::model::err;
namespace hm = host::model;

// Element numbers follow the statements (the master workspace is 1).
constexpr std::string_view kModel = R"(model 10000 1
bplane 0 0 0 1 0 0 0 1 0               # 2
element 98:1 i:9,1                     # 3 a text that follows the view's rotation
element 98:1 i:9,0                     # 4 one that does not
element 98:2 i:1,0 i:1,0 12.5          # 5 a dimension of value 12.5
element 98:2 i:3,0                     # 6 one without a value
element 98:3 i:0,0 i:1,0 i:5,0         # 7 a set
param UPACLN real 2.5                  # 8 the model's
dpoint 0 0                             # 9
)";

class AnnotationTest : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        put(n_, kModel);
    }
    const int n_ = 1;
};

TEST_F(AnnotationTest, OneEditAtATime) {
    int ier = -1;
    const int text = 3, dim = 5, set = 7, point = 9;
    ASSERT_EQ(gygaiv(&n_, &text, &ier), 0);
    EXPECT_EQ(gygaiv(&n_, &dim, &ier), 1);
    EXPECT_EQ(ier, err::kBadValue);
    EXPECT_EQ(gygaev(&n_, &dim, &ier), 1);  // not the one open
    ASSERT_EQ(gygaev(&n_, &text, &ier), 0);
    EXPECT_EQ(gygaev(&n_, &text, &ier), 1);  // closed already
    ASSERT_EQ(gygaiv(&n_, &dim, &ier), 0);
    ASSERT_EQ(gygaev(&n_, &dim, &ier), 0);
    for (int e : {set, point}) {
        EXPECT_EQ(gygaiv(&n_, &e, &ier), 1);
        EXPECT_EQ(ier, err::kWrongKind);
    }
    // An edit left open on a model that is gone does not hold up the next.
    ASSERT_EQ(gygaiv(&n_, &text, &ier), 0);
    hm::clear_all();
    put(n_, kModel);
    ASSERT_EQ(gygaiv(&n_, &dim, &ier), 0);
    ASSERT_EQ(gygaev(&n_, &dim, &ier), 0);
}

TEST_F(AnnotationTest, TextsFollowingTheViewRotation) {
    int ier = -1, follows = -1;
    const int turning = 3, fixed = 4, dim = 5;
    ASSERT_EQ(gyrotv(&n_, &turning, &follows, &ier), 0);
    EXPECT_EQ(follows, 1);
    ASSERT_EQ(gyrotv(&n_, &fixed, &follows, &ier), 0);
    EXPECT_EQ(follows, 0);
    EXPECT_EQ(gyrotv(&n_, &dim, &follows, &ier), 1);
    EXPECT_EQ(ier, err::kWrongKind);
}

TEST_F(AnnotationTest, DimensionValueReadAndWritten) {
    int ier = -1, format = -1;
    const int dim = 5, bare = 6, text = 3;
    ASSERT_EQ(gyrdvf(&n_, &dim, &format, &ier), 0);
    EXPECT_EQ(format, 1);
    double v = 0;
    ASSERT_EQ(gyrdvl(&n_, &dim, &v, &ier), 0);
    EXPECT_EQ(v, 12.5);
    const double half = v / 2, nan = std::nan("");
    ASSERT_EQ(gymdvn(&n_, &dim, &half, &ier), 0);
    ASSERT_EQ(gyrdvl(&n_, &dim, &v, &ier), 0);
    EXPECT_EQ(v, 6.25);
    EXPECT_EQ(gymdvn(&n_, &dim, &nan, &ier), 1);
    EXPECT_EQ(ier, err::kBadValue);
    ASSERT_EQ(gyrdvf(&n_, &bare, &format, &ier), 0);
    EXPECT_EQ(format, 0);
    v = -1;
    EXPECT_EQ(gyrdvl(&n_, &bare, &v, &ier), 1);
    EXPECT_EQ(ier, err::kBadValue);
    EXPECT_EQ(v, -1);
    EXPECT_EQ(gymdvn(&n_, &bare, &half, &ier), 1);
    EXPECT_EQ(gyrdvf(&n_, &text, &format, &ier), 1);
    EXPECT_EQ(ier, err::kWrongKind);
}

// A text's parameter is its own: the model's of the same name and another text's stay apart.
TEST_F(AnnotationTest, ParametersOfOneTextOrDimension) {
    const host::Name8 upacln("UPACLN"), sechvu("SECHVU");
    const int text = 3, other = 4, dim = 5, set = 7, real = 8, integer = 4, one = 1, two = 2;
    int ier = -1, got = -1;
    double d = 0;
    EXPECT_EQ(gyrepn(&n_, &text, upacln.data(), &real, &one, &d, &got, &ier, upacln.size()), 1);
    EXPECT_EQ(ier, err::kNoParameter);
    const double spacing[2] = {4.0, 5.0};
    ASSERT_EQ(gympar(&n_, &text, upacln.data(), &real, &two, spacing, &ier, upacln.size()), 0);
    double back[2] = {0, 0};
    ASSERT_EQ(gyrepn(&n_, &text, upacln.data(), &real, &two, back, &got, &ier, upacln.size()), 0);
    EXPECT_EQ(got, 2);
    EXPECT_EQ(back[1], 5.0);
    const double half = 2.0;
    ASSERT_EQ(gympar(&n_, &text, upacln.data(), &real, &one, &half, &ier, upacln.size()), 0);
    ASSERT_EQ(gyrepn(&n_, &text, upacln.data(), &real, &two, back, &got, &ier, upacln.size()), 0);
    EXPECT_EQ(got, 1);
    EXPECT_EQ(back[0], 2.0);
    // The model's own, and another text's, are untouched.
    ASSERT_EQ(gyrcpn(&n_, upacln.data(), &real, &one, &d, &got, &ier, upacln.size()), 0);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(gyrepn(&n_, &other, upacln.data(), &real, &one, &d, &got, &ier, upacln.size()), 1);
    EXPECT_EQ(ier, err::kNoParameter);
    const int on = 1;
    ASSERT_EQ(gympar(&n_, &dim, sechvu.data(), &integer, &one, &on, &ier, sechvu.size()), 0);
    int flag = 0;
    ASSERT_EQ(gyrepn(&n_, &dim, sechvu.data(), &integer, &one, &flag, &got, &ier, sechvu.size()), 0);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(gyrepn(&n_, &dim, sechvu.data(), &real, &one, &d, &got, &ier, sechvu.size()), 1);
    EXPECT_EQ(ier, err::kBadValue);  // held as integers
    EXPECT_EQ(gympar(&n_, &set, sechvu.data(), &integer, &one, &on, &ier, sechvu.size()), 1);
    EXPECT_EQ(ier, err::kWrongKind);
    // A parameter whose record is erased is gone; set again, it is read again.
    const int record = hm::find_parameter(*hm::slot(n_), "UPACLN", text);
    ASSERT_GT(record, 0);
    ASSERT_EQ(gieras(&n_, &record, &ier), 0);
    EXPECT_EQ(gyrepn(&n_, &text, upacln.data(), &real, &one, &d, &got, &ier, upacln.size()), 1);
    EXPECT_EQ(ier, err::kNoParameter);
    ASSERT_EQ(gympar(&n_, &text, upacln.data(), &real, &one, &half, &ier, upacln.size()), 0);
    // Kept through a model file.
    ASSERT_EQ(write(n_, "ANNOT", &ier), 0);
    ASSERT_EQ(read(2, "ANNOT", &ier), 0);
    const int slot2 = 2;
    ASSERT_EQ(gyrepn(&slot2, &text, upacln.data(), &real, &one, &d, &got, &ier, upacln.size()), 0);
    EXPECT_EQ(d, 2.0);
}

// Setting and reading a parameter of every text of a large drawing takes a step per text, not a
// walk of the drawing per text (which would take minutes at 40,000). The processor time for four
// times as many texts is compared with that for the few, so that the test holds on a slow machine
// and under the sanitizers: a step per text gives about 4, a walk per text 16.
TEST_F(ModelTest, ParametersOfManyTextsSetAndReadInLinearTime) {
    const auto set_and_read = [](int texts) {
        auto m = hm::make_model(10000, 1);
        std::vector<int> made;
        hm::Word type{};
        hm::set32(type, 0, 9);
        for (int i = 0; i < texts; ++i) {
            int e = 0;
            EXPECT_EQ(hm::add_element(*m, hm::kind::kAnnotation, 1, std::span(&type, 1), &e), 0);
            made.push_back(e);
        }
        hm::put(1, std::move(m));
        const host::Name8 sechvu("SECHVU");
        const int n = 1, integer = 4, one = 1;
        const std::clock_t start = std::clock();
        int set = 0, read = 0;
        for (int i = 0; i < texts; ++i) {
            int ier = -1;
            set += gympar(&n, &made[static_cast<std::size_t>(i)], sechvu.data(), &integer, &one, &i, &ier,
                          sechvu.size()) == 0;
        }
        for (int i = 0; i < texts; ++i) {
            int ier = -1, got = 0, v = -1;
            read += gyrepn(&n, &made[static_cast<std::size_t>(i)], sechvu.data(), &integer, &one, &v, &got, &ier,
                           sechvu.size()) == 0 && v == i;
        }
        const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
        EXPECT_EQ(set, texts) << "set";
        EXPECT_EQ(read, texts) << "read back";
        return seconds;
    };
    set_and_read(2500);  // warms the allocator and the caches
    const double small = set_and_read(10000), large = set_and_read(40000);
    EXPECT_LT(large, 8.0 * std::max(small, 1e-2)) << small << " s for 10,000 texts, " << large << " s for 40,000";
}

}  // namespace
