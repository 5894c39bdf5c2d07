// The outline of a T section drawn from its values or its dimensions, and the lists that replace
// a swept solid's profile curves.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/model/definition_values.h"
#include "host/model/element_erasers.h"
#include "host/model/model.h"
#include "host/ship/member_sections.h"
#include "hulfreep/tests/module_fixture.h"
#include "hulfreep/tests/ship_fixture.h"
#include "hulparts/tests/model_geometry.h"

namespace hulfreep_test {
namespace {

namespace hm = host::model;

inline const host::Bound<int(const int*, const int*, int*, int*)> sh2gsx{"HULFREEP", "SH2GSX"};
inline const host::Bound<int(const int*, const int*, const char*, const double*, int*, int*, std::size_t)> sh2cste{
    "HULFREEP", "SH2CSTE"};

// The members of a composite curve and the two end points of a line.
std::vector<int> members(int composite) {
    const hm::Word* r = hm::record(*hm::slot(1), composite);
    if (!r) return {};
    const auto b = hm::block(r);
    std::vector<int> out;
    for (int i = 1; i <= hm::get32(b[0], 0); ++i) out.push_back(hm::get32(b[static_cast<std::size_t>(i)], 0));
    return out;
}
int type_of(int element) { return hm::header(hm::record(*hm::slot(1), element)).type; }
std::array<std::array<double, 2>, 2> ends(int line) {
    int model = 1, count = 8, ier = 0;
    double v[8] = {};
    EXPECT_EQ(girma2(&model, &line, &count, v, &ier), 0);
    return {{{v[5] + v[0] * v[2], v[6] + v[0] * v[3]}, {v[5] + v[1] * v[2], v[6] + v[1] * v[3]}}};
}

class ProfileSections : public ShipFixture {
protected:
    // The section data element the outlines are placed by.
    static constexpr int kData = 77;
    int sketch = 0, ier = 0;
};

TEST_F(ProfileSections, ATeeOutlineIsOneCompositeOfItsFamilysCurvesPlacedByItsReferencePoint) {
    host::ship::set_reference_offsets(kModel, kData, 2, 5.0, -3.0);
    struct Case {
        const char* family;
        std::array<double, 8> values;
        std::vector<int> types;  // 2 line, 20 arc
    };
    const std::vector<int> plain = {2, 2, 2, 2, 2};
    auto twice = [](std::vector<int> half) {
        std::vector<int> all = half;
        all.insert(all.end(), half.begin(), half.end());
        return all;
    };
    const Case cases[] = {
        {"PSTD", {200, 100, 10, 8, 0, 0, 0, 0}, twice(plain)},
        {"PRND", {200, 100, 10, 8, 0, 6, 0, 0}, twice({2, 2, 2, 20, 2, 2})},
        // A root radius not above the model's tolerance leaves the corner sharp.
        {"PRND", {200, 100, 10, 8, 0, 1e-9, 0, 0}, twice(plain)},
        {"PTAP", {200, 100, 10, 8, 3, 6, 8e-5, 0}, twice({2, 2, 20, 2, 20, 2, 2})},
    };
    for (const Case& c : cases) {
        sketch = 0;
        ASSERT_EQ(sh2cste(&kModel, &kData, c.family, c.values.data(), &sketch, &ier, 4), 0) << c.family << ier;
        ASSERT_NE(sketch, 0);
        const std::vector<int> m = members(sketch);
        std::vector<int> types;
        for (int e : m) types.push_back(type_of(e));
        EXPECT_EQ(types, c.types) << c.family;
        // The flange's outer face from the web's axis, moved by (dx, h + dy).
        const auto first = ends(m.front());
        EXPECT_NEAR(first[0][0], 5.0, 1e-9) << c.family;
        EXPECT_NEAR(first[0][1], 197.0, 1e-9) << c.family;
        EXPECT_NEAR(first[1][0], 55.0, 1e-9) << c.family;
        EXPECT_NEAR(first[1][1], 197.0, 1e-9) << c.family;
        // The web's end at depth h: y = dy on the reference.
        const auto last = ends(m.back());
        EXPECT_NEAR(last[0][0], 5.0 - 4.0, 1e-9) << c.family;
        EXPECT_NEAR(last[0][1], -3.0, 1e-9) << c.family;
        EXPECT_EQ(hm::record(*hm::slot(1), sketch) != nullptr, true);
    }
}

TEST_F(ProfileSections, TheTaperedFlangeMeetsItsToeAndRootArcs) {
    // A slope value of 8e-5 in a model of unit 1 is 8 %: the flange's inner face rises by m = 0.08
    // towards the web.
    const std::array<double, 8> v = {200, 100, 10, 8, 3, 6, 8e-5, 0};
    ASSERT_EQ(sh2cste(&kModel, &kData, "PTAP", v.data(), &sketch, &ier, 4), 0);
    const std::vector<int> m = members(sketch);
    ASSERT_EQ(m.size(), 14u);
    const double mm = 0.08, a = std::atan(mm), sa = std::sin(a);
    const auto inner = ends(m[3]);
    EXPECT_NEAR(inner[0][0], 50 - 3 * (1 - sa), 1e-9);
    EXPECT_NEAR(inner[0][1], 200 - 10 + mm * (25 - 3 * (1 - sa)), 1e-9);
    EXPECT_NEAR(inner[1][0], 4 + 6 * (1 - sa), 1e-9);
    EXPECT_NEAR(inner[1][1], 200 - 10 - mm * (25 - 4 - 6 * (1 - sa)), 1e-9);
}

TEST_F(ProfileSections, AnotherFamilyDrawsNothingAndFailsLeavingNoElement) {
    const std::array<double, 8> v = {200, 100, 10, 8, 0, 0, 0, 0};
    const int before = hulparts_test::live_elements();
    EXPECT_NE(sh2cste(&kModel, &kData, "PXXX", v.data(), &sketch, &ier, 4), 0);
    EXPECT_NE(ier, 0);
    EXPECT_EQ(sketch, 0);
    EXPECT_EQ(hulparts_test::live_elements(), before);
}

TEST_F(ProfileSections, AFailingHostCallInTheOutlineLeavesNoCurve) {
    const std::array<double, 8> v = {200, 100, 10, 8, 0, 6, 0, 0};
    each_call_failing([&](const std::string& failing, int nth) {
        const int before = hulparts_test::live_elements();
        sketch = 0;
        const int r = sh2cste(&kModel, &kData, "PRND", v.data(), &sketch, &ier, 4);
        call_made();
        // A failed release of the array is no failure.
        if (failing.empty() || failing == "GIARES") {
            EXPECT_EQ(r, 0);
            return;
        }
        EXPECT_NE(r, 0) << failing << nth;
        EXPECT_EQ(ier, 9100) << failing << nth;
        EXPECT_EQ(sketch, 0) << failing << nth;
        // The stand-in's placed copy of a composite holds copies of its members, which the erasure
        // of the copy after a later failure leaves.
        if (failing != "GIUPLA" && failing != "GIERAS" && failing != "GICAXM" && failing != "GICCAX") {
            EXPECT_EQ(hulparts_test::live_elements(), before) << failing << nth;
        }
    });
}

// A section object of a class, with dimensions of the geometric class F8IGEO.
class SectionDimensions : public ProfileSections {
protected:
    void SetUp() override {
        ProfileSections::SetUp();
        for (const char* c : {"F8T", "F8UNS", "F8L"}) objects::define_class(c);
        objects::define_group("F8IGEO", {{"F8H", objects::Type::kDouble}, {"F8B", objects::Type::kDouble},
                                         {"F8TF", objects::Type::kDouble}, {"F8TW", objects::Type::kDouble},
                                         {"F8RAY1", objects::Type::kDouble}, {"F8RAY2", objects::Type::kDouble},
                                         {"F8SLOP", objects::Type::kDouble}});
        std::vector<host::piping::SpecAttribute> names;
        for (const char* n : {"F8H", "F8B", "F8TF", "F8TW", "F8RAY1", "F8RAY2", "F8SLOP"}) names.push_back({n, "", ""});
        host::piping::set_spec_object("F8IGEO", names);
    }
    int section(const char* cls, double ray1, double ray2, double slope) {
        const int s = object(cls);
        int occurrence = 0;
        objects::add_group({kModel, s}, "F8IGEO", &occurrence);
        const std::pair<const char*, double> dims[] = {{"F8H", 200},    {"F8B", 100},    {"F8TF", 10},     {"F8TW", 8},
                                                       {"F8RAY1", ray1}, {"F8RAY2", ray2}, {"F8SLOP", slope}};
        for (auto [n, v] : dims) objects::set_attribute({kModel, s}, "F8IGEO", occurrence, n, v);
        host::ship::set_related_elements(kModel, s, "F8T", {kData});
        objects::checkpoint();
        return s;
    }
};

TEST_F(SectionDimensions, OnlyATeeWithARootRadiusHasAnOutlineOfItsFamily) {
    struct Case {
        const char* cls;
        double ray1, ray2;
        std::size_t curves;  // 0: no outline
    };
    const Case cases[] = {
        {"F8T", 6, 0, 12},  // root radius: PRND
        {"F8T", 6, 3, 14},  // and toe radius: PTAP
        {"F8T", 0, 3, 0},   // no root radius
        {"F8T", -1, 0, 0},
        {"F8L", 6, 0, 0},   // not a T
        {"F8UNS", 6, 0, 0}, // no dimensions at all
    };
    for (const Case& c : cases) {
        const int s = section(c.cls, c.ray1, c.ray2, 0.08);
        sketch = -1;
        ASSERT_EQ(sh2gsx(&kModel, &s, &sketch, &ier), 0) << c.cls << c.ray1 << " " << ier;
        EXPECT_EQ(ier, 0);
        if (c.curves == 0) {
            EXPECT_EQ(sketch, 0) << c.cls << c.ray1;
            continue;
        }
        ASSERT_NE(sketch, 0) << c.cls << c.ray1;
        EXPECT_EQ(members(sketch).size(), c.curves) << c.cls << c.ray1;
    }
}

TEST_F(SectionDimensions, TheSlopeIsStoredInTheModelsUnitAndTheTaperFollowsIt) {
    // The slope dimension 0.0008 in a model of unit 0.001 is stored as 8e-10, which the outline
    // reads back in that unit: a taper of m = 0.0008, the root arc starting at 90° + atan(m).
    int model = kModel;
    const double unit = 0.001;
    ASSERT_EQ(gicuni(&model, &unit, &ier), 0);
    const int s = section("F8T", 6, 3, 0.0008);
    ASSERT_EQ(sh2gsx(&kModel, &s, &sketch, &ier), 0) << ier;
    const std::vector<int> m = members(sketch);
    ASSERT_EQ(m.size(), 14u);
    int count = 15;
    double v[15] = {};
    ASSERT_EQ(girma2(&model, &m[4], &count, v, &ier), 0);
    EXPECT_NEAR(v[13], 90.0 + std::atan(0.0008) * 180.0 / (4 * std::atan(1.0)), 1e-9);
}

TEST_F(SectionDimensions, AFailingHostCallFailsTheOutlineWithItsError) {
    const int s = section("F8T", 6, 0, 0);
    each_call_failing([&](const std::string& failing, int nth) {
        sketch = 0;
        const int r = sh2gsx(&kModel, &s, &sketch, &ier);
        call_made();
        if (failing == "GIARES") return;
        if (failing.empty()) {
            EXPECT_EQ(r, 0);
            return;
        }
        EXPECT_NE(r, 0) << failing << nth;
        EXPECT_EQ(ier, 9100) << failing << nth;
        EXPECT_EQ(sketch, 0) << failing << nth;
    });
}

}  // namespace
}  // namespace hulfreep_test
