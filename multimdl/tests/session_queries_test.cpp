#include <array>
#include <cmath>
#include <string>

#include "host/globals/globals.h"
#include "host/mmsession/element_models.h"
#include "host/mmsession/headers.h"
#include "host/mmsession/models.h"
#include "host/model/axis_systems.h"
#include "host/model/routines.h"
#include "scene.h"

namespace {

using mmdl_test::Placement;
namespace mm = host::mmsession;

inline const host::Bound<int(const int*, const char*, const char*, int*, int*, int*, std::size_t,
                             std::size_t)>
    g7mtst{"MULTIMDL", "G7MTST"};
inline const host::Bound<int(const int*, const int*, int*, int*, int*)> g7mele{"MULTIMDL",
                                                                               "G7MELE"};
inline const host::Bound<int(const int*, const double*, const int*, int*, int*)> g7mcax{"MULTIMDL",
                                                                                        "G7MCAX"};
inline const host::Bound<int(const int*, double*, int*, int*)> g7mrax{"MULTIMDL", "G7MRAX"};
inline const host::Bound<int(const int*, const int*, int*, double*, int*, int*)> mdlaxs_queries{"MULTIMDL",
                                                                                        "MDLAXS"};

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
    // The work area's visu object showing model 1, and elements of model 1: one in its master
    // workspace, one in a workspace of its own.
    void show_model_one() {
        const int visu = mm::make_object(40, 3, 3, 1000);
        mm::add_relation(visu, mm::loaded(1)->element, 5);
        const int minus_one = -1;
        mm::write_record(visu, 2, std::span(&minus_one, 1), {});
        scene.link(visu, active);
        // The overlays' links, loaded as overlays 1 and 2.
        for (std::size_t k = 0; k < 2; ++k) {
            const int l = scene.link(visu, overlay_object(k));
            const int number = static_cast<int>(k) + 1;
            mm::write_record(l, 3, std::span(&number, 1), mmdl_test::kIdentity);
        }
        host::model::Model& m = *host::model::slot(1);
        ASSERT_EQ(host::model::add_element(m, 2, 0, {}, &line), 0);
        ASSERT_EQ(host::model::add_element(m, 2, 0, {}, &workspace), 0);
        ASSERT_EQ(host::model::add_element_in(m, 2, 0, {}, workspace, 0, &in_workspace), 0);
    }
    struct Ident {
        int result, ier;
        std::array<int, 4> id;
    };
    static Ident to_id(int model, int element) {
        Ident r{-1, -1, {-9, -9, -9, -9}};
        const int mode = 1;
        r.result = g7mele(&model, &mode, &element, r.id.data(), &r.ier);
        return r;
    }
    static std::pair<int, int> from_id(int model, std::array<int, 4> id, int* ier) {
        const int mode = 2;
        int element = -9;
        const int r = g7mele(&model, &mode, &element, id.data(), ier);
        return {r, element};
    }
    int overlay_element(std::size_t k) const { return mm::loaded(1)->overlays[k].element; }
    int overlay_object(std::size_t k) const { return mm::loaded(1)->overlays[k].model_object; }
    int line = 0, workspace = 0, in_workspace = 0;

    static void load(int number, int mo) {
        int ier = 0;
        ASSERT_EQ(host::mmsession::create_active(number, mo, &ier), 0)
            << host::error_message(ier);
    }
    struct Found {
        int result, found, index, ier;
    };
    static Found test(int model, const std::string& ddn, const std::string& title) {
        Found r{-1, -1, -1, -1};
        const std::string d = pad(ddn, 8), t = pad(title, 80);
        r.result =
            g7mtst(&model, d.data(), t.data(), &r.found, &r.index, &r.ier, d.size(), t.size());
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
        {1, "MAIN", "Main assembly", 1, 0}, {1, "HULL", "Hull block 12", 1, 1},
        {1, "DECK", "Deck", 1, 2},          {1, "HULL", "Hull block 1", 0, 0},  // the title differs
        {1, "HUL", "Hull block 12", 0, 0},  // the DD name differs
        {1, "SPARE", "Spare parts", 0, 0},  // loaded, but not in model 1
        {2, "SPARE", "Spare parts", 1, 0},  {2, "HULL", "Hull block 12", 0, 0},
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

TEST_F(SessionQueriesTest, ElementIdentifierGoesThereAndBack) {
    show_model_one();
    mm::show_from_overlay(in_workspace, overlay_element(1));
    struct Case {
        const char* what;
        int element;
        std::array<int, 4> id;
    } cases[] = {
        {"in the master workspace", line, {line, active, 0, 1}},
        {"a workspace itself", workspace, {workspace, active, 0, 1}},
        {"shown from an overlay", in_workspace, {in_workspace, overlay_object(1), 0, workspace}},
    };
    for (const Case& c : cases) {
        const Ident r = to_id(1, c.element);
        ASSERT_EQ(r.result, 0) << c.what << " " << host::error_message(r.ier);
        EXPECT_EQ(r.id, c.id) << c.what;
        int ier = -1;
        const auto [result, element] = from_id(1, r.id, &ier);
        ASSERT_EQ(result, 0) << c.what << " " << host::error_message(ier);
        EXPECT_EQ(element, c.element) << c.what;
    }
    // The master workspace is its own workspace: its number goes into the fourth word.
    const Ident master = to_id(1, 1);
    ASSERT_EQ(master.result, 0);
    EXPECT_EQ(master.id, (std::array<int, 4>{0, active, 0, 1}));
    int ier = -1;
    EXPECT_EQ(from_id(1, master.id, &ier), std::make_pair(0, 1));
}

TEST_F(SessionQueriesTest, ElementIdentifierOtherModesChangeNothing) {
    show_model_one();
    int model = 1, mode = 3, element = line, ier = -1;
    std::array<int, 4> id{7, 7, 7, 7};
    EXPECT_EQ(g7mele(&model, &mode, &element, id.data(), &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(element, line);
    EXPECT_EQ(id, (std::array<int, 4>{7, 7, 7, 7}));
}

TEST_F(SessionQueriesTest, ElementIdentifierErrors) {
    show_model_one();
    struct Case {
        const char* what;
        int model;
        std::array<int, 4> id;
        const char* fault;
        int ier, parameter;
    } cases[] = {
        {"a model object the work area does not show", 1, {line, 999999, 0, 1}, "", 756, 0},
        {"a workspace number never given out", 1, {line, active, 0, 99999}, "", 756, 0},
        {"an element number never given out", 1, {99999, active, 0, 1}, "", 756, 0},
        {"a model no visu object shows", 2, {line, active, 0, 1}, "", 1, 2},
        {"the model object's place not found", 1, {line, active, 0, 1}, "MDLOMAP", 9999, -1},
        {"the workspace element not found", 1, {line, active, 0, 1}, "NUMECO", 756, 0},
        {"the graphic element not found", 1, {line, active, 0, 1}, "NUMIGR", 756, 0},
    };
    for (const Case& c : cases) {
        if (*c.fault) host::journal::fail(c.fault, 9999);
        int ier = 0;
        const auto [result, element] = from_id(c.model, c.id, &ier);
        EXPECT_EQ(result, 1) << c.what;
        EXPECT_EQ(ier, c.ier) << c.what;
        EXPECT_EQ(element, 0) << c.what;
        if (c.parameter >= 0) {
            EXPECT_EQ(host::gmacer().int_at(host::gm::kInts), c.parameter) << c.what;
        }
        host::journal::reset();
    }
    // Element to identifier: a number or workspace that is not found is 756 with the element.
    for (const char* fault : {"INUVER", "RECWSP"}) {
        host::journal::fail(fault, 9999);
        const Ident r = to_id(1, in_workspace);
        EXPECT_EQ(r.result, 1) << fault;
        EXPECT_EQ(r.ier, 756) << fault;
        EXPECT_EQ(host::gmacer().int_at(host::gm::kInts), in_workspace) << fault;
    }
    // An erased element has no identifier.
    EXPECT_EQ(to_id(1, 99999).result, 1);
}

void expect_near(const Placement& got, const Placement& want, const std::string& what) {
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-12) << what << " term " << i;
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
        ASSERT_EQ(g7mcax(&model, c.axis.data(), &fixed, &made, &ier), 0)
            << c.what << host::error_message(ier);
        EXPECT_GT(made, 0) << c.what;
        Placement back{};
        int fixed_back = -1;
        ASSERT_EQ(g7mrax(&model, back.data(), &fixed_back, &ier), 0)
            << c.what << host::error_message(ier);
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

// The model keeps the axis in its own coordinates: what, placed by the model object, is the axis
// asked for (a point p goes to p R + t, the model's axis applied first).
TEST_F(SessionQueriesTest, AxisChangeKeepsTheAxisInModelCoordinates) {
    const double s = std::sqrt(0.5);
    const Placement wanted{s, -s, 0, s, s, 0, 0, 0, 1, 3, -4, 5};
    int model = 1, fixed = 0, made = 0, ier = -1;
    ASSERT_EQ(g7mcax(&model, wanted.data(), &fixed, &made, &ier), 0) << host::error_message(ier);
    Placement kept{};
    int found = 0, mode = 1;
    ASSERT_EQ(mdlaxs_queries(&model, &mode, &found, kept.data(), &fixed, &ier), 0);
    ASSERT_EQ(found, 1);
    // p R + t of the placement, written out: rows are where the axes go.
    const auto place = [&](const double* p, bool point) {
        std::array<double, 3> v{};
        for (int i = 0; i < 3; ++i)
            v[i] = p[0] * placement[i] + p[1] * placement[3 + i] + p[2] * placement[6 + i] +
                   (point ? placement[9 + i] : 0);
        return v;
    };
    for (int row = 0; row < 4; ++row) {
        const auto v = place(&kept[3 * row], row == 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(v[i], wanted[3 * row + i], 1e-12) << row << " " << i;
    }
}

}  // namespace
