// The pre-processing before an export: dittos of details holding dimensions, or flipped ones of
// details holding texts, exploded into plain elements.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/errors/errors.h"
#include "host/model/model.h"
#include "host/model/routines.h"

namespace {

const host::Bound<int(const int*, const double*, int*)> wg3det{"DREXIM", "WG3DET"};

// Detail D (3) and, in the master workspace, three dittos of it (elements 9 to 11 after a detail
// of plain geometry, one further on with an annotation in the detail): the first with factors 1
// and 2 (turned and doubled), the second flipped (first factor -1), the third hidden.
std::string Model(const std::string& annotations) {
    return "model 10000 1\npattern HATCH 1 0 2.5\ndetail D\nbplane 0 0 0 1 0 0 0 1 0\n"
           "dpoint 1 2\ndline 0 0 4 0\n" + annotations +
           "master\ndraft A\nbplane 0 0 0 1 0 0 0 1 0\n"
           "element 90:1 i:3,0 1 2 0 2 -2 0 10 20\n"
           "element 90:1 i:3,0 -1 1 1 0 0 -1 0 0\n"
           "element 90:1 i:3,0 -1 1 1 0 0 -1 0 0 show=0\n";
}

// The dittos left in the model.
std::vector<int> Dittos() {
    std::vector<int> out;
    const int n = 1;
    for (int e = 1; e <= host::model::slot(1)->elements(); ++e) {
        int type = 0, form = 0, ier = 0;
        if (girtps(&n, &e, &type, &form, &ier) == 0 && type == 90) out.push_back(e);
        guerjo();
    }
    return out;
}

// Puts the drawing as model 1 and runs WG3DET on it; its ier, what it printed in `said`.
int RunOn(const std::string& drawing, std::string* said) {
    host::model::clear_all();
    std::string why;
    auto m = host::model::build(drawing, &why);
    EXPECT_TRUE(m) << why;
    host::model::put(1, std::move(m));
    const int n = 1;
    const double scale = 1.0;
    int ier = -1;
    testing::internal::CaptureStdout();
    wg3det(&n, &scale, &ier);
    *said = testing::internal::GetCapturedStdout();
    return ier;
}

TEST(DittoExplosion, ByWhatTheDetailHolds) {
    const struct {
        const char* annotations;
        std::vector<int> left;
    } cases[] = {
        // Nothing to explode in a detail of plain geometry.
        {"", {9, 10, 11}},
        // A text that does not follow the view's rotation: only the flipped ditto goes.
        {"element 98:1 i:9,0\n", {10, 12}},
        // A dimension: every visible ditto goes; the hidden one stays.
        {"element 98:2 i:15,0\n", {12}},
    };
    for (const auto& c : cases) {
        std::string said;
        EXPECT_EQ(RunOn(Model(c.annotations), &said), 0) << said;
        EXPECT_EQ(Dittos(), c.left) << c.annotations;
    }
    host::model::clear_all();
    guerjo();
}

// A dimension in a set is exploded with the set and its value follows the ditto's factor once.
TEST(DittoExplosion, DimensionOfASetScaledOnce) {
    // The dimension (7) of value 12 in the set 8; dittos 11 (factor 2) and 12 (factor 1).
    std::string said;
    const std::string set = "element 98:2 i:3,0 i:1,0 12\nelement 98:3 i:0,0 i:1,0 i:7,0\n";
    ASSERT_EQ(RunOn(Model(set), &said), 0) << said;
    const int n = 1;
    int ier = 0;
    std::vector<double> values;
    const host::model::Model& model = *host::model::slot(1);
    for (int e = 9; e <= model.elements(); ++e) {
        const host::model::Word* r = host::model::record(model, e);
        if (r == nullptr || host::model::header(r).type != 98 || host::model::header(r).form != 2)
            continue;
        double value = 0;
        ASSERT_EQ(gyrdvl(&n, &e, &value, &ier), 0);
        values.push_back(value);
    }
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, (std::vector<double>{6, 12}));
    host::model::clear_all();
    guerjo();
}

// A ditto that cannot be exploded (its placement shears the dimension of its detail) ends the
// explosion with the host's error in ier and in the printed block.
TEST(DittoExplosion, AFailingExplosionGivesTheHostError) {
    host::model::clear_all();
    std::string why;
    // Detail D (2) with its plane (3) and points (4, 5); a ditto of it that shears.
    auto m = host::model::build(
        "model 10000 1\ndetail D\nbplane 0 0 0 1 0 0 0 1 0\ndpoint 0 0\ndpoint 20 0\n"
        "master\ndraft A\nbplane 0 0 0 1 0 0 0 1 0\nelement 90:1 i:2,0 1 1 1 0 1 1 0 0\n",
        &why);
    ASSERT_TRUE(m) << why;
    host::model::put(1, std::move(m));
    const int n = 1, detail = 2, plane = 3, p1 = 4, p2 = 5, kind[2] = {4, 3}, z = 0, one = 1,
              three = 3;
    const double at[2] = {0, 10}, zero = 0, scale = 1.0;
    int ier = 0, dim = 0;
    ASSERT_EQ(gicdet(&n, &detail, &ier), 0);
    ASSERT_EQ(gicbpl(&n, &plane, &ier), 0);
    ASSERT_EQ(gycdbe(&n, &three, kind, &z, &zero, &one, at, &zero, &z, &p1, &p2, at, at, &dim,
                     &ier),
              0)
        << ier;
    ASSERT_EQ(gicmas(&n, &ier), 0);
    testing::internal::CaptureStdout();
    wg3det(&n, &scale, &ier);
    const std::string said = testing::internal::GetCapturedStdout();
    const int code = host::model::err::kBadValue;
    EXPECT_EQ(ier, code);
    EXPECT_EQ(said, " \n - Error in exploding flipped/rotated dittos\n   IER = " +
                        std::to_string(code) + "\n \n");
    host::model::clear_all();
    guerjo();
}

}  // namespace
