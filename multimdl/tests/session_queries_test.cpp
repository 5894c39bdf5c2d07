#include <array>
#include <cmath>
#include <string>

#include "host/mmsession/headers.h"
#include "host/mmsession/models.h"
#include "host/model/axis_systems.h"
#include "host/model/routines.h"
#include "scene.h"

namespace {

using mmdl_test::Placement;
namespace mm = host::mmsession;

inline const host::Bound<int(const int*, const char*, const char*, int*, int*, int*, std::size_t, std::size_t)>
    g7mtst{"MULTIMDL", "G7MTST"};
inline const host::Bound<int(const int*, const double*, const int*, int*, int*)> g7mcax{"MULTIMDL", "G7MCAX"};
inline const host::Bound<int(const int*, double*, int*, int*)> g7mrax{"MULTIMDL", "G7MRAX"};

std::string pad(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

// Model 1 shows its own model object and, as overlays, the models held by hull (3) and deck (4);
// model 2 is loaded with nothing over it.
class SessionQueriesTest : public mmdl_test::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        for (int n : {1, 2, 3, 4}) host::model::put(n, host::model::make_model(1000.0, 1.0));
        mm::set_model_name(1, "MAIN", "Main assembly");
        mm::set_model_name(2, "SPARE", "Spare parts");
        mm::set_model_name(3, "HULL", "Hull block 12");
        mm::set_model_name(4, "DECK", "Deck");
        active = scene.model_object(placement);
        load(1, active);
        load(2, scene.model_object());
        for (int n : {3, 4}) {
            const int mo = scene.model_object();
            const int memory[6] = {7, 0, 0, 0, 0, n};
            mm::write_record(mm::container_of(mo), 401, memory, {});
            int number = 1, overlay = 0, index = 0, ier = 0;
            ASSERT_EQ(mdlovl(&number, &mo, &overlay, &index, &ier), 0) << host::error_message(ier);
        }
    }
    static void load(int number, int mo) {
        const int zero = 0;
        int ier = 0;
        ASSERT_EQ(mdlcre(&zero, &zero, &number, &zero, &zero, &mo, &ier), 0) << host::error_message(ier);
    }
    struct Found {
        int result, found, index, ier;
    };
    static Found test(int model, const std::string& ddn, const std::string& title) {
        Found r{-1, -1, -1, -1};
        const std::string d = pad(ddn, 8), t = pad(title, 80);
        r.result = g7mtst(&model, d.data(), t.data(), &r.found, &r.index, &r.ier, d.size(), t.size());
        return r;
    }

    // A quarter turn about z, 10 along x and 2 along z.
    Placement placement{0, -1, 0, 1, 0, 0, 0, 0, 1, 10, 0, 2};
    int active = 0;
};

TEST_F(SessionQueriesTest, PresenceIsFoundInTheModelOrItsOverlays) {
    struct Case {
        int model;
        const char *ddn, *title;
        int found, index;
    } cases[] = {
        {1, "MAIN", "Main assembly", 1, 0},
        {1, "HULL", "Hull block 12", 1, 1},
        {1, "DECK", "Deck", 1, 2},
        {1, "HULL", "Hull block 1", 0, 0},   // the title differs
        {1, "HUL", "Hull block 12", 0, 0},   // the DD name differs
        {1, "SPARE", "Spare parts", 0, 0},   // loaded, but not in model 1
        {2, "SPARE", "Spare parts", 1, 0},
        {2, "HULL", "Hull block 12", 0, 0},
    };
    for (const Case& c : cases) {
        const Found r = test(c.model, c.ddn, c.title);
        EXPECT_EQ(r.result, 0) << c.ddn;
        EXPECT_EQ(r.ier, 0) << c.ddn;
        EXPECT_EQ(r.found, c.found) << c.model << " " << c.ddn << " " << c.title;
        EXPECT_EQ(r.index, c.index) << c.model << " " << c.ddn << " " << c.title;
    }
}

TEST_F(SessionQueriesTest, PresenceTitleBeyondTheHeaderNeverMatches) {
    // The header keeps 72 characters of the title: a longer one asked for is not the same title.
    EXPECT_EQ(test(1, "MAIN", "Main assembly" + std::string(60, ' ') + "tail").found, 0);
}

TEST_F(SessionQueriesTest, PresenceSkipsAnOverlayWhoseHeaderIsNotRead) {
    host::journal::fail("LECVIR8", 9999);
    const Found r = test(1, "DECK", "Deck");
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.found, 1);
    EXPECT_EQ(r.index, 2);
}

TEST_F(SessionQueriesTest, PresenceFailuresOfTheHostPassThrough) {
    for (const char* routine : {"GIUCHG", "GIONUM"}) {
        host::journal::fail(routine, 9999);
        const Found r = test(1, "MAIN", "Main assembly");
        EXPECT_EQ(r.result, 1) << routine;
        EXPECT_EQ(r.ier, 9999) << routine;
        EXPECT_EQ(r.found, 0) << routine;
        EXPECT_EQ(r.index, 0) << routine;
    }
    // A model number with no model in it.
    const Found r = test(9, "MAIN", "Main assembly");
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.found, 0);
}

void expect_near(const Placement& got, const Placement& want, const std::string& what) {
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-12) << what << " term " << i;
}

TEST_F(SessionQueriesTest, AxisChangedReadsBackInWorkAreaCoordinates) {
    const double s = std::sqrt(0.5);
    struct Case {
        const char* what;
        Placement axis;
        int fixed;
    } cases[] = {
        {"identity", mmdl_test::kIdentity, 0},
        {"turned 45 degrees about z, moved", {s, -s, 0, s, s, 0, 0, 0, 1, 3, -4, 5}, 1},
        {"turned about x", {1, 0, 0, 0, 0, -1, 0, 1, 0, -2, 0, 7}, 0},
    };
    for (const Case& c : cases) {
        int model = 1, fixed = c.fixed, made = -1, ier = -1;
        ASSERT_EQ(g7mcax(&model, c.axis.data(), &fixed, &made, &ier), 0) << c.what << host::error_message(ier);
        EXPECT_GT(made, 0) << c.what;
        Placement back{};
        int fixed_back = -1;
        ASSERT_EQ(g7mrax(&model, back.data(), &fixed_back, &ier), 0) << c.what << host::error_message(ier);
        expect_near(back, c.axis, c.what);
        EXPECT_EQ(fixed_back, c.fixed) << c.what;
    }
}

TEST_F(SessionQueriesTest, AxisChangeReplacesTheKeptAxis) {
    const Placement a{1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 3}, b{0, 1, 0, -1, 0, 0, 0, 0, 1, 4, 5, 6};
    int model = 1, fixed = 0, first = 0, second = 0, ier = 0;
    ASSERT_EQ(g7mcax(&model, a.data(), &fixed, &first, &ier), 0);
    ASSERT_EQ(g7mcax(&model, b.data(), &fixed, &second, &ier), 0);
    int axis = 0;
    ASSERT_EQ(gircsa(&model, &axis, &ier), 0);
    EXPECT_EQ(axis, second);
    // The first change's axis went when the second came.
    int type = 0, form = 0;
    EXPECT_NE(girtps(&model, &first, &type, &form, &ier), 0);
}

TEST_F(SessionQueriesTest, AxisReadOfTheModelsOwnAxesIsThePlacement) {
    int model = 1, fixed = -1, ier = -1;
    Placement back{};
    ASSERT_EQ(g7mrax(&model, back.data(), &fixed, &ier), 0) << host::error_message(ier);
    expect_near(back, placement, "own axes");
    EXPECT_EQ(fixed, 0);
}

TEST_F(SessionQueriesTest, AxisFailuresOfTheHostPassThroughAndCloseTheMark) {
    const Placement a{1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 3};
    for (const char* routine : {"GIUCHG", "MDLMDL", "G7MMAT"}) {
        int model = 1, fixed = 0, made = -1, ier = 0;
        host::journal::fail(routine, 9999);
        EXPECT_EQ(g7mcax(&model, a.data(), &fixed, &made, &ier), 1) << routine;
        EXPECT_EQ(ier, 9999) << routine;
        EXPECT_EQ(made, 0) << routine;
        host::journal::fail(routine, 9999);
        Placement back{};
        EXPECT_EQ(g7mrax(&model, back.data(), &fixed, &ier), 1) << routine;
        EXPECT_EQ(ier, 9999) << routine;
        EXPECT_EQ(mm::open_brackets(), 0) << routine;
    }
    // A fixed flag out of range is refused by the axis change and leaves the current axis.
    int model = 1, fixed = 5, made = -1, ier = 0, before = 0, after = 0;
    ASSERT_EQ(gircsa(&model, &before, &ier), 0);
    EXPECT_EQ(g7mcax(&model, a.data(), &fixed, &made, &ier), 1);
    ASSERT_EQ(gircsa(&model, &after, &ier), 0);
    EXPECT_EQ(after, before);
}

}  // namespace
