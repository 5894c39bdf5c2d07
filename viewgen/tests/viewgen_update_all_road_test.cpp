// "UPD ALL" through the monitor: the resource check first, then every view of the drawing
// computed again from the 3D model as it now stands; a check that finds the drawing model's
// memory short warns and publishes the needs all the same.
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "host/drafting/internal.h"
#include "host/drafting/resources.h"
#include "host/drafting/view_records.h"
#include "host/model/internal.h"
#include "viewgen/tests/view_test_fixture.h"
#include "vlk_test_paths.h"

namespace {

using viewtest::kModel;

std::string update_road_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Extent {
    double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9;
};

class UpdateAllRoad : public viewtest::ViewTest {
protected:
    void SetUp() override {
        host::drafting::reset_resources();
        start(update_road_text(std::string(kScriptDir) + "/box_and_circle.vld"), {});
        int ier = 0;
        ASSERT_EQ(host::dialogue::register_module("VIEWGEN", &ier), 0) << ier;
        // A second view beside the drawing's own: a projection seen from the right.
        const std::string projection =
            update_road_text(std::string(kScriptDir) + "/new_projection_view.dlg");
        ASSERT_EQ(host::dialogue::play("VIEWGEN", projection, "new_projection_view.dlg", &ier), 0) << ier;
        ASSERT_EQ(views().size(), 2u);
    }
    void TearDown() override {
        host::drafting::reset_resources();
        viewtest::ViewTest::TearDown();
    }
    int update_all() {
        messages_.clear();
        int ier = 0;
        host::dialogue::play("VIEWGEN", update_road_text(std::string(kScriptDir) + "/update_all.dlg"),
                             "update_all.dlg", &ier);
        return ier;
    }
    bool reported(const std::string& text) const {
        for (const std::string& m : messages_)
            if (m.find(text) != std::string::npos) return true;
        return false;
    }
    // The extent of a view's drawing lines, read along the model axes its plane lies on.
    static Extent drawing_extent(int view, int across = 2, int up = 1) {
        const auto& m = *host::model::slot(kModel);
        std::vector<int> made;
        EXPECT_TRUE(host::drafting::drawing_of(m, view, &made));
        Extent e;
        for (int d : made) {
            if (!host::model::is_kind(m, d, host::model::kind::kDrawLine, 0)) continue;
            for (const auto& p : viewtest::drawn(view, d)) {
                e.xmin = std::min(e.xmin, p[std::size_t(across)]);
                e.xmax = std::max(e.xmax, p[std::size_t(across)]);
                e.ymin = std::min(e.ymin, p[std::size_t(up)]);
                e.ymax = std::max(e.ymax, p[std::size_t(up)]);
            }
        }
        return e;
    }
    static void add_space_line(const double* a, const double* b) {
        int line = 0, ier = 0;
        const int bounded = 1;
        ASSERT_EQ(gcwln(&kModel, a, &bounded, b, &bounded, &line, &ier), 0) << ier;
    }
};

// The views' drawings follow a line added to the model: the drawing's own view of the XY plane
// and the projection seen from the right (U along Z, V along Y, at 100, 0).
TEST_F(UpdateAllRoad, EveryViewFollowsTheChangedModel) {
    struct Case {
        const char* what;
        double a[3], b[3];
        Extent plan, right;
    };
    const Case cases[] = {
        {"a line up and back", {0, 0, 0}, {0, 40, 50}, {-5, 10, -5, 40}, {100, 150, -5, 40}},
        {"a line down and back", {-20, -30, 0}, {0, 0, 60}, {-20, 10, -30, 20}, {100, 160, -30, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (&c != cases) {
            TearDown();
            SetUp();
        }
        const auto v = views();
        const Extent before = drawing_extent(v[1]);
        add_space_line(c.a, c.b);
        // Nothing changes before the update.
        EXPECT_EQ(drawing_extent(v[1]).xmax, before.xmax);
        ASSERT_EQ(update_all(), 0);
        EXPECT_TRUE(reported("Message 21003 "));
        const Extent plan = drawing_extent(v[0], 0, 1), right = drawing_extent(v[1]);
        for (const auto& [got, want] : {std::pair{plan, c.plan}, std::pair{right, c.right}}) {
            EXPECT_NEAR(got.xmin, want.xmin, 1e-9);
            EXPECT_NEAR(got.xmax, want.xmax, 1e-9);
            EXPECT_NEAR(got.ymin, want.ymin, 1e-9);
            EXPECT_NEAR(got.ymax, want.ymax, 1e-9);
        }
        // Each view computed: its update record asks for nothing more.
        for (int view : v) {
            int indicator = -1, date = 0, ier = 0;
            ASSERT_EQ(a10rvi(&kModel, &view, &indicator, &date, &ier), 0);
            EXPECT_EQ(indicator, 0);
        }
    }
}

// The resource check publishes the needs of updating every view, and warns when the drawing
// model's memory is short of them (exactly enough is no warning); the update goes on.
TEST_F(UpdateAllRoad, TheResourceCheckComparesTheNeedsWithTheDrawingsMemory) {
    int index_kb = 0, data_kb = 0;
    host::drafting::computation_needs(kModel, 2, &index_kb, &data_kb);
    ASSERT_GT(index_kb, 0);
    ASSERT_GT(data_kb, 0);
    struct Case {
        int index_kb, data_kb;
        bool warned;
    };
    const Case cases[] = {{index_kb, data_kb, false}, {index_kb - 1, data_kb, true}, {index_kb, data_kb - 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index_kb << " KB, " << c.data_kb << " KB");
        host::drafting::set_model_memory(kModel, c.index_kb * 1024, c.data_kb * 1024);
        const double a[3] = {0, 0, 0}, b[3] = {0, 40, 50};
        add_space_line(a, b);
        int index_now = 0, data_now = 0;
        host::drafting::computation_needs(kModel, 2, &index_now, &data_now);
        // The line added needs more than the memory set: set it for the model as it now is.
        host::drafting::set_model_memory(kModel, (c.index_kb + index_now - index_kb) * 1024,
                                         (c.data_kb + data_now - data_kb) * 1024);
        ASSERT_EQ(update_all(), 0);
        const std::string warning = "Not enough memory: index " + std::to_string(c.index_kb + index_now - index_kb) +
                                    " KB and data " + std::to_string(c.data_kb + data_now - data_kb) +
                                    " KB for a need of " + std::to_string(index_now) + " KB and " +
                                    std::to_string(data_now) + " KB";
        EXPECT_EQ(reported(warning), c.warned) << warning;
        // The needs went with the update request into every view's update record, whose first
        // value the computation then cleared.
        for (int view : views()) {
            int indicator = -1, date = 0, ier = 0;
            ASSERT_EQ(a10rvi(&kModel, &view, &indicator, &date, &ier), 0);
            EXPECT_EQ(indicator, 0);
            EXPECT_EQ(date, data_now);
        }
        EXPECT_TRUE(reported("Message 21003 "));
        EXPECT_NEAR(drawing_extent(views()[1]).xmax, 150, 1e-9);
        index_kb = index_now;
        data_kb = data_now;
    }
}

// Session models read with DRAFT on: a line each on the standard output, and one warning.
TEST_F(UpdateAllRoad, SessionModelsReadWithDraftAreNamed) {
    auto second = host::model::make_model(1000, 1);
    host::model::put(2, std::move(second));
    host::model::make_current(kModel);
    host::drafting::set_session_model(1, "SHEET", true);
    host::drafting::set_session_model(2, "PARTS", true);
    testing::internal::CaptureStdout();
    ASSERT_EQ(update_all(), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(" Be carefull, SHEET is  read with DRAFT to ON !\n Be carefull, PARTS is  read with DRAFT to "
                       "ON !\n"),
              std::string::npos)
        << out;
    int warnings = 0;
    for (const std::string& m : messages_) warnings += m.find("Error 21215 ") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

// Any host call of the road failed in turn: the script goes on past the step that reports it,
// and no view is lost.
TEST_F(UpdateAllRoad, AFailureAtAnyHostCallLosesNoView) {
    host::journal::record(true);
    ASSERT_EQ(update_all(), 0);
    std::vector<std::string> calls;
    for (const auto& c : host::journal::calls())
        if (c.routine != "STEP") calls.push_back(c.routine);
    host::journal::reset();
    ASSERT_FALSE(calls.empty());
    std::map<std::string, int> seen;
    for (const std::string& routine : calls) {
        const int nth = ++seen[routine];
        SCOPED_TRACE(routine + " #" + std::to_string(nth));
        host::journal::fail(routine, 7001, nth);
        update_all();
        host::journal::reset();
        EXPECT_EQ(views().size(), 2u);
    }
}

}  // namespace
