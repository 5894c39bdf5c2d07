// The bounding volume of host models: points and lines of the master workspace and, through
// dittos, of the details they place (walked level by level, or by each ditto's enclosing box);
// elements outside an allowed volume hidden and listed; the depth limit; the storage unit.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/decl/decl.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/model/routines.h"
#include "pdqryobj/pdqryobj.h"

namespace {

const host::Bound<decltype(csbmdl)> bdl{"PDQRYOBJ", "CSBMDL"};

using V3 = std::array<double, 3>;
constexpr double kTight = 1e-9;

// Whether a call in this process has read the storage unit already.
bool unit_read = false;

struct Volume {
    int result = -1, status = -9, ier = -9;
    V3 min{}, max{};
    int ditto_count = 0, model_count = 0;
    std::vector<std::string> ditto_ids, model_ids;
    std::vector<V3> ditto_min, ditto_max, model_min, model_max;
};

class ModelVolume : public ::testing::Test {
protected:
    void SetUp() override {
        host::journal::reset();
        declare("");
        const double dimension = 10000, unit = 1;
        const int zero = 0;
        int ier = 0;
        ASSERT_EQ(gimcrd(&kSlot, &dimension, &unit, &zero, &zero, &zero, &ier), 0) << ier;
    }
    void TearDown() override {
        int ier = 0;
        gimdel(&kSlot, &ier);
        host::decl::reset();
        host::journal::reset();
        guerjo();
    }
    // The declarations of the measurement: points and lines counted, and the lines given.
    static void declare(const std::string& more) {
        host::decl::reset();
        ASSERT_TRUE(host::decl::load_text("[VLKQLMA]\nVLKQLMA.CSB.GEOM_ELEM_LST_ENC_COMP STRING 1,2\n" + more));
    }

    int point(V3 p) {
        int e = 0, ier = 0;
        EXPECT_EQ(giwpt(&kSlot, p.data(), &e, &ier), 0) << ier;
        return e;
    }
    int line(V3 a, V3 b) {
        int e = 0, ier = 0;
        const int one = 1;
        EXPECT_EQ(gcwln(&kSlot, a.data(), &one, b.data(), &one, &e, &ier), 0) << ier;
        return e;
    }
    // A space detail, made current.
    int detail(const std::string& name) {
        int d = 0, ier = 0;
        const int zero = 0, len = int(name.size());
        EXPECT_EQ(giwdet(&kSlot, &zero, &len, name.data(), &d, &ier, name.size()), 0) << ier;
        return d;
    }
    // A ditto of a detail in the current workspace, moved by t.
    int ditto(int of, V3 t) {
        const std::array<double, 12> m = {1, 0, 0, 0, 1, 0, 0, 0, 1, t[0], t[1], t[2]};
        const double scale = 1;
        int e = 0, ier = 0;
        EXPECT_EQ(gcwdis(&kSlot, &of, &scale, m.data(), &e, &ier), 0) << ier;
        return e;
    }
    void in_workspace(int ws) {
        int ier = 0;
        if (ws == 0) {
            ASSERT_EQ(gicmas(&kSlot, &ier), 0);
        } else {
            ASSERT_EQ(gicdet(&kSlot, &ws, &ier), 0);
        }
    }
    static void hide(int elem) {
        const int zero = 0;
        int ier = 0;
        ASSERT_EQ(gicsho(&kSlot, &elem, &zero, &ier), 0);
    }
    static int shown(int elem) {
        int state = -1, second = 0, ier = 0;
        girvi3(&kSlot, &elem, &state, &second, &ier);
        return state;
    }

    // The call with its lists of max entries; the counts carried over from the last call.
    Volume measure(V3 amin = {}, V3 amax = {}, int max = 10) {
        unit_read = true;
        Volume v;
        v.ditto_count = ditto_count_;
        v.model_count = model_count_;
        std::string dids(std::size_t(16 * max), ' '), mids(std::size_t(16 * max), ' ');
        std::vector<double> dmin(std::size_t(3 * max)), dmax(std::size_t(3 * max)), mmin(std::size_t(3 * max)),
            mmax(std::size_t(3 * max));
        v.result = bdl(&kSlot, amin.data(), amax.data(), v.min.data(), v.max.data(), &max, &v.ditto_count,
                       dids.data(), dmin.data(), dmax.data(), &v.model_count, mids.data(), mmin.data(),
                       mmax.data(), &v.status, &v.ier, 16);
        const auto take = [](const std::string& ids, const std::vector<double>& lo, const std::vector<double>& hi,
                             int n, std::vector<std::string>& out_ids, std::vector<V3>& out_lo,
                             std::vector<V3>& out_hi) {
            for (int i = 0; i < n; ++i) {
                out_ids.push_back(ids.substr(std::size_t(16 * i), 16));
                out_lo.push_back({lo[std::size_t(3 * i)], lo[std::size_t(3 * i + 1)], lo[std::size_t(3 * i + 2)]});
                out_hi.push_back({hi[std::size_t(3 * i)], hi[std::size_t(3 * i + 1)], hi[std::size_t(3 * i + 2)]});
            }
        };
        take(dids, dmin, dmax, std::min(v.ditto_count, max), v.ditto_ids, v.ditto_min, v.ditto_max);
        take(mids, mmin, mmax, std::min(v.model_count, max), v.model_ids, v.model_min, v.model_max);
        ditto_count_ = v.ditto_count;
        model_count_ = v.model_count;
        return v;
    }

    static void near(const V3& got, const V3& want) {
        for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], kTight) << k;
    }

    static constexpr int kSlot = 3;
    int ditto_count_ = 0, model_count_ = 0;
};

TEST_F(ModelVolume, CountedElementsOfTheMasterWorkspace) {
    // Nothing counted: both corners 0.
    Volume v = measure();
    ASSERT_EQ(v.result, 0);
    near(v.min, {0, 0, 0});
    near(v.max, {0, 0, 0});

    point({1, -2, 3});
    line({-5, 4, 0}, {2, 8, -1});
    hide(point({900, 900, 900}));  // not shown: not counted
    v = measure();
    ASSERT_EQ(v.result, 0) << v.ier;
    near(v.min, {-5, -2, -1});
    near(v.max, {2, 8, 3});
    EXPECT_EQ(v.model_count, 0);
}

TEST_F(ModelVolume, ElementsOutsideTheAllowedVolumeAreHiddenAndListed) {
    const int touching = point({10, 0, 0});
    const int crossing = line({5, 0, 0}, {10.001, 0, 0});
    const int inside = point({1, 1, 1});
    // Without an allowed volume everything counts.
    Volume v = measure();
    near(v.max, {10.001, 1, 1});
    EXPECT_EQ(v.model_count, 0);
    // With one, a box on its boundary counts; one crossing it by any amount does not.
    v = measure({0, 0, 0}, {10, 10, 10});
    ASSERT_EQ(v.result, 0) << v.ier;
    near(v.min, {1, 0, 0});
    near(v.max, {10, 1, 1});
    ASSERT_EQ(v.model_count, 1);
    near(v.model_min[0], {5, 0, 0});
    near(v.model_max[0], {10.001, 0, 0});
    EXPECT_EQ(shown(crossing), 0);
    EXPECT_EQ(shown(touching), 1);
    EXPECT_EQ(shown(inside), 1);
}

TEST_F(ModelVolume, AFullErrorListSaysSoForEachFurtherElement) {
    for (int i = 0; i < 5; ++i) point({100.0 + i, 0, 0});
    testing::internal::CaptureStdout();
    const Volume v = measure({0, 0, 0}, {10, 10, 10}, 2);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(v.result, 0);
    EXPECT_EQ(v.model_count, 2);
    EXPECT_EQ(out,
              " CSBMDL :max number of errors reached\n"
              " CSBMDL :max number of errors reached\n"
              " CSBMDL :max number of errors reached\n");
    near(v.model_min[1], {101, 0, 0});
}

// The counts are the caller's: one below zero has no entry to take, and nothing is written
// ahead of the lists.
TEST_F(ModelVolume, ANegativeErrorCountWritesNothingOutsideItsList) {
    point({100, 0, 0});
    const V3 amin{}, amax{10, 10, 10};
    V3 rmin{}, rmax{};
    const int max = 2;
    int ditto_count = 0, model_count = -1, status = 0, ier = 0;
    // Each list with a guard entry before it.
    std::string ditto_ids(48, '#'), model_ids(48, '#');
    std::vector<double> lists(4 * 9, -1.0);
    double* dmin = lists.data() + 3;
    double* dmax = lists.data() + 12;
    double* mmin = lists.data() + 21;
    double* mmax = lists.data() + 30;
    testing::internal::CaptureStdout();
    const int result = bdl(&kSlot, amin.data(), amax.data(), rmin.data(), rmax.data(), &max, &ditto_count,
                           ditto_ids.data() + 16, dmin, dmax, &model_count, model_ids.data() + 16, mmin, mmax,
                           &status, &ier, 16);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, 0) << ier;
    EXPECT_EQ(model_count, -1);
    EXPECT_EQ(model_ids, std::string(48, '#'));
    for (double d : lists) EXPECT_EQ(d, -1.0);
}

TEST_F(ModelVolume, DittosAreWalkedOrMeasuredWhole) {
    // A detail placing a point and a ditto of a second detail; the master places the first.
    const int inner = detail("INNER");
    point({5, 5, 5});
    const int outer = detail("OUTER");
    point({1, 2, 3});
    ditto(inner, {0, 10, 0});
    in_workspace(0);
    ditto(outer, {100, 0, 0});
    point({0, 0, 0});
    for (const char* mode : {"", "VLKQLMA.CSB_DITTO_CSBENC LOGICAL .TRUE.\n"}) {
        SCOPED_TRACE(*mode ? "walk" : "enclosing box");
        declare(mode);
        const Volume v = measure();
        ASSERT_EQ(v.result, 0) << v.ier;
        near(v.min, {0, 0, 0});
        near(v.max, {105, 15, 5});
    }
    // Walking, an element of a detail outside the allowed volume goes to the ditto list.
    const Volume v = measure({0, 0, 0}, {104, 100, 100});
    ASSERT_EQ(v.result, 0);
    ASSERT_EQ(v.ditto_count, 1);
    near(v.ditto_min[0], {105, 15, 5});
    near(v.max, {101, 2, 3});
    EXPECT_EQ(v.model_count, 0);
}

TEST_F(ModelVolume, DittosNestSixDeepAtMost) {
    declare("VLKQLMA.CSB_DITTO_CSBENC LOGICAL .TRUE.\n");
    // Details D1 to D7, each placing the next moved by 1 in x; D7 holds a point.
    std::vector<int> d;
    for (int i = 1; i <= 7; ++i) d.push_back(detail("D" + std::to_string(i)));
    point({0, 0, 0});
    in_workspace(d[5]);
    point({0, 0, 0});
    int seventh = 0;
    for (int i = 0; i < 6; ++i) {
        in_workspace(d[std::size_t(i)]);
        const int e = ditto(d[std::size_t(i) + 1], {1, 0, 0});
        if (i == 5) seventh = e;
    }
    in_workspace(0);
    ditto(d[0], {1, 0, 0});
    // The seventh level's ditto shown: the walk fails at the sixth.
    testing::internal::CaptureStdout();
    Volume v = measure();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "CSBDIT6:max ditto depth reached\n");
    EXPECT_EQ(v.result, 1);
    EXPECT_EQ(v.status, 2);
    EXPECT_EQ(v.ier, 777777);
    // Not shown: ignored, and the six levels walked.
    hide(seventh);
    in_workspace(0);
    point({0, 0, 0});
    v = measure();
    ASSERT_EQ(v.result, 0) << v.ier;
    near(v.min, {0, 0, 0});
    near(v.max, {6, 0, 0});  // the sixth detail's point, moved once per level
}

TEST_F(ModelVolume, AFailingHostServiceGivesStatusOne) {
    point({1, 1, 1});
    for (const char* routine : {"GISETL", "GIRVI3", "GCWBOX"}) {
        SCOPED_TRACE(routine);
        host::journal::fail(routine, 91);
        const Volume v = measure();
        if (std::string(routine) == "GCWBOX") {
            // An element whose box cannot be read is reported and passed over.
            EXPECT_EQ(v.result, 0);
        } else {
            EXPECT_EQ(v.result, 1);
            EXPECT_EQ(v.status, 1);
            EXPECT_EQ(v.ier, 91);
        }
        host::journal::reset();
    }
}

// The storage unit is read once per process, by its first measurement.
TEST_F(ModelVolume, TheStorageUnitOfTheInstallation) {
    if (unit_read) GTEST_SKIP() << "a measurement of this process has read the storage unit already";
    declare("VLKQLMA.CSB_STORAGE_VOLUME_UNIT STRING INCH\n");
    line({0, 0, 0}, {254, 0, 0});
    Volume v = measure();
    ASSERT_EQ(v.result, 0);
    near(v.max, {10, 0, 0});
    // Kept: a later declaration changes nothing.
    declare("VLKQLMA.CSB_STORAGE_VOLUME_UNIT STRING METER\n");
    v = measure();
    near(v.max, {10, 0, 0});
    // A model in inches gives its own numbers back.
    const double inch = 25.4;
    int ier = 0;
    ASSERT_EQ(gicuni(&kSlot, &inch, &ier), 0);
    v = measure();
    near(v.max, {254, 0, 0});
}

}  // namespace
