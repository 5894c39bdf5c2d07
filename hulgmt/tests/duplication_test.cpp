// Copies of elements in the current model, also of composite curves of a passive model.
#include <cstring>

#include "hulgmt_fixture.h"

namespace hulgmt_test {
namespace {

class DuplicationTest : public HulgmtTest {
  protected:
    std::vector<double> definition(int e) {
        int n = 0, ier = 0;
        EXPECT_EQ(girsi2(&m_, &e, &n, &ier), 0);
        std::vector<double> v(static_cast<std::size_t>(n));
        EXPECT_EQ(girma2(&m_, &e, &n, v.data(), &ier), 0);
        return v;
    }
    int circle() {
        const double pl[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0}, c[3] = {1, 2, 3};
        int e = 0;
        EXPECT_EQ(hm::make_circle(model(), pl, c, 4.0, 10.0, 350.0, &e), 0);
        return e;
    }
    // A space curve of one piece of order 2 from a to b.
    int curve(V3 a, V3 b) {
        std::vector<double> rec(4 + 1 + 6 + 3, 0.0);
        auto put16 = [&](std::size_t slot, std::size_t byte, std::int16_t v) {
            std::memcpy(reinterpret_cast<unsigned char*>(&rec[slot]) + byte, &v, sizeof v);
        };
        put16(0, 0, 1);
        put16(0, 2, 1);
        rec[1] = 0.0;
        rec[2] = 1.0;
        put16(3, 0, 1);
        put16(4, 0, 10);
        put16(4, 2, 2);
        for (int k = 0; k < 3; ++k) {
            rec[5 + 2 * k] = a[static_cast<std::size_t>(k)];
            rec[6 + 2 * k] = b[static_cast<std::size_t>(k)] - a[static_cast<std::size_t>(k)];
        }
        int e = 0, ier = 0;
        EXPECT_EQ(giwcrv(&m_, rec.data(), &e, &ier), 0);
        return e;
    }
};

TEST_F(DuplicationTest, RebuiltElementsCarryTheSameDefinition) {
    const int given[] = {line({1, 2, 3}, {4, 6, 3}), plane({1, 1, 1}, {0, 1, 0}, {0, 0, 1}), circle(),
                         curve({0, 0, 0}, {5, 1, 2})};
    for (int e : given) {
        SCOPED_TRACE(type_of(e));
        const std::vector<hm::Word> before(hm::block(hm::record(model(), e)).begin(),
                                           hm::block(hm::record(model(), e)).end());
        int copy = 0, ier = -1;
        EXPECT_EQ(sh2gdup(&m_, &e, &copy, &ier), 0);
        EXPECT_EQ(ier, 0);
        ASSERT_NE(copy, 0);
        EXPECT_NE(copy, e);
        EXPECT_EQ(type_of(copy), type_of(e));
        EXPECT_EQ(definition(copy), definition(e));
        const auto after = hm::block(hm::record(model(), e));
        EXPECT_TRUE(std::equal(after.begin(), after.end(), before.begin(), before.end()));
    }
}

// A copy rebuilt from its definition changes nothing of the object layer: what the caller has
// changed and not yet accepted stays.
TEST_F(DuplicationTest, ARebuiltCopyLeavesTheCallersPendingChanges) {
    host::objects::define_class("F2BPLATE");
    const int given[] = {line({1, 2, 3}, {4, 6, 3}), plane({1, 1, 1}, {0, 1, 0}, {0, 0, 1}), circle()};
    for (int e : given) {
        SCOPED_TRACE(type_of(e));
        int ier = 0;
        const int made = host::objects::create(m_, "F2BPLATE", &ier);
        ASSERT_NE(made, 0);
        int copy = 0;
        ASSERT_EQ(sh2gdup(&m_, &e, &copy, &ier), 0) << ier;
        EXPECT_NE(host::objects::find({m_, made}), nullptr);
    }
}

TEST_F(DuplicationTest, FaceIsDuplicatedWithItsBasisAndBoundary) {
    const int surface = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true);
    const int f = face(surface, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    const int before = geometry_count();
    int copy = 0, ier = -1;
    EXPECT_EQ(sh2gdup(&m_, &f, &copy, &ier), 0);
    ASSERT_NE(copy, 0);
    int basis = 0;
    std::vector<int> boundary;
    ASSERT_TRUE(hm::face_parts(model(), copy, basis, boundary));
    EXPECT_NE(basis, surface);
    EXPECT_EQ(type_of(basis), hm::kind::kSurface);
    EXPECT_EQ(boundary.size(), 3u);
    EXPECT_EQ(geometry_count(), before + 5);
}

TEST_F(DuplicationTest, CompositeCurveOfAPassiveModelIsRebuiltFromCopiedComponents) {
    const int a = line({0, 0, 0}, {1, 0, 0}), b = line({1, 0, 0}, {1, 1, 0});
    const int cc = composite({a, b});
    const int before = geometry_count();
    host::journal::fail("GSCTCC", 18);
    testing::internal::CaptureStdout();
    int copy = 0, ier = -1;
    EXPECT_EQ(sh2gdup(&m_, &cc, &copy, &ier), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "<sh2gdup>Try duplicate CCV from passif model:" + std::to_string(cc) + "\n");
    ASSERT_NE(copy, 0);
    EXPECT_EQ(type_of(copy), hm::kind::kCompositeCurve);
    int n = 2;
    int members[2] = {0, 0};
    EXPECT_EQ(gsctcc(&m_, &copy, &n, members, &ier), 0);
    for (int k : members) EXPECT_TRUE(k != a && k != b && live(k));
    // The two copied components and the new curve; the copy of the given curve is gone.
    EXPECT_EQ(geometry_count(), before + 3);
}

TEST_F(DuplicationTest, CompositeCurveOfTheCurrentModelSharesItsComponents) {
    const int a = line({0, 0, 0}, {1, 0, 0}), b = line({1, 0, 0}, {1, 1, 0});
    const int cc = composite({a, b});
    int copy = 0, ier = -1;
    EXPECT_EQ(sh2gdup(&m_, &cc, &copy, &ier), 0);
    int n = 2, members[2] = {0, 0};
    EXPECT_EQ(gsctcc(&m_, &copy, &n, members, &ier), 0);
    EXPECT_EQ(members[0], a);
    EXPECT_EQ(members[1], b);
}

TEST_F(DuplicationTest, PassiveCompositeCurveWhoseCopyGivesNoComponentsFails) {
    struct Case {
        const char* name;
        const char* routine;
        int code, nth, ier;
    };
    const Case cases[] = {
        {"the duplicator fails", "GCWDUP", 44, 1, 44},
        {"the copy's components cannot be read", "GSCTCC", 5, 1, 5},
        {"another failure of the first read", nullptr, 0, 0, 6},
        {"the new curve cannot be made", "GCWCCV", 8, 1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int cc = composite({line({0, 0, 0}, {1, 0, 0})});
        const int before = geometry_count();
        host::journal::fail("GSCTCC", c.routine ? 18 : 6);
        if (c.routine) host::journal::fail(c.routine, c.code, c.nth);
        testing::internal::CaptureStdout();
        host::ship::set_debug(true);
        int copy = 0, ier = -1;
        EXPECT_EQ(sh2gdup(&m_, &cc, &copy, &ier), 1);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(ier, c.ier);
        EXPECT_NE(out.find(">>>   sh2gdup sort en erreur :" + std::to_string(c.ier) + "\n"), std::string::npos);
        EXPECT_EQ(copy, 0);
        EXPECT_EQ(geometry_count(), before);  // no copy left behind
        host::journal::reset();
        guerjo();
    }
}

TEST_F(DuplicationTest, SurfaceCopyLosesWhatItsDuplicationBroughtAlong) {
    const int surface = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true);
    const int hanging = point({3, 3, 3});
    // The copy is the next element made: a dependant is registered on it in advance.
    hm::set_built_on(model(), model().elements() + 1, {hanging});
    int copy = 0, ier = -1;
    EXPECT_EQ(sh2gdup(&m_, &surface, &copy, &ier), 0);
    ASSERT_EQ(copy, model().elements());
    EXPECT_TRUE(live(copy));
    EXPECT_FALSE(live(hanging));
    EXPECT_TRUE(live(surface));
}

TEST_F(DuplicationTest, AxisSystemIsPutBackOnBothPaths) {
    for (bool failing : {false, true}) {
        SCOPED_TRACE(failing);
        model().set_g(hm::ges::kAxis, 7);  // another axis system than the model's own
        const int e = line({0, 0, 0}, {1, 0, 0});
        if (failing) host::journal::fail("GIWLN", 33);
        host::journal::record(true);
        int copy = 0, ier = 0;
        EXPECT_EQ(sh2gdup(&m_, &e, &copy, &ier), failing ? 1 : 0);
        EXPECT_EQ(host::journal::count("GICAXM"), 2);
        EXPECT_EQ(failing ? 33 : 0, ier);
        host::journal::reset();
        guerjo();
    }
}

}  // namespace
}  // namespace hulgmt_test
