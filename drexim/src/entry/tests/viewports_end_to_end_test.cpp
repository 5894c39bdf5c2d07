// Views of a draft exported through WG1WRI as paper-space viewports, read back by ezdxf: where
// each viewport lies on the sheet and what it shows, and, with views on layers of their own, the
// layers each freezes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "sheet_fixture.h"

namespace {

struct Viewport {
    std::string space, layer, frozen;
    int id = 0, status = 0;
    double centre[3], width, height, view_centre[2], view_height, direction[3], twist, lens;
};

struct Drawing : sheet_test::Printed {
    std::map<int, Viewport> viewports;  // by id, the sheet's own viewport (id 1) left out
    std::vector<std::string> entities;  // "space kind layer"
};

Drawing ReadViewportDrawing(const std::string& text) {
    Drawing d;
    sheet_test::ReadLines(text, &d, [&d](const std::string& what, std::istringstream& w) {
        if (what == "VIEWPORT") {
            Viewport v;
            w >> v.space >> v.id >> v.status;
            for (double& c : v.centre) w >> c;
            w >> v.width >> v.height >> v.view_centre[0] >> v.view_centre[1] >> v.view_height;
            for (double& c : v.direction) w >> c;
            w >> v.twist >> v.lens >> v.layer >> v.frozen;
            if (v.id != 1) d.viewports[v.id] = v;
        } else if (what == "ENTITY") {
            std::string space, kind, layer;
            w >> space >> kind >> layer;
            d.entities.push_back(space + " " + kind + " " + layer);
        }
    });
    return d;
}

// Coordinates pass through the file with six decimals.
constexpr double kFile = 1e-6;

class ViewportsEndToEnd : public sheet_test::SheetFixture {
  protected:
    ViewportsEndToEnd() : SheetFixture("vpt") {}
    Drawing ExportAndRead(const std::string& base) {
        Drawing d = ReadViewportDrawing(ExportAndRun(base, "dxf_viewports.py"));
        EXPECT_EQ(d.audit, 0) << d.text;
        return d;
    }
};

// Views seen through their own placement: the first on a plane standing upright (its axes Y and
// Z), turned by 30 degrees at scale 0.5; the second unbounded (its plane not a detail); the third
// of scale 0.
constexpr const char* kPlacedViews = R"(model 100000 1
draft A
bplane 0 0 0 0 1 0 0 0 1
view 0.5 30 10 20 0 100 50 0 flag=1
dline 0 0 10 10
bplane 0 0 0 1 0 0 0 1 0 state=0
view 1 0 0 0 0 10 10 0 flag=1
bplane 0 0 0 1 0 0 0 1 0
view 0 0 5 5 0 40 20 0 flag=1
)";

TEST_F(ViewportsEndToEnd, EachBoundedViewShowsItsPartThroughItsPlacement) {
    for (const int release : {12, 2000}) {
        SCOPED_TRACE(release);
        Declarations(release, "explode");
        Model(kPlacedViews);
        const Drawing d = ExportAndRead("placed" + std::to_string(release));
        // The unbounded view makes no viewport and takes no number.
        ASSERT_EQ(d.viewports.size(), 2u) << d.text;
        ASSERT_EQ(d.viewports.count(2), 1u) << d.text;
        ASSERT_EQ(d.viewports.count(3), 1u) << d.text;
        const Viewport& a = d.viewports.at(2);
        EXPECT_EQ(a.space, "PS");
        EXPECT_EQ(a.status, 1);
        EXPECT_NEAR(a.centre[0], 50, kFile);
        EXPECT_NEAR(a.centre[1], 25, kFile);
        EXPECT_NEAR(a.centre[2], 0, kFile);
        EXPECT_NEAR(a.width, 100, kFile);
        EXPECT_NEAR(a.height, 50, kFile);
        const Viewport& b = d.viewports.at(3);
        EXPECT_NEAR(b.centre[0], 20, kFile);
        EXPECT_NEAR(b.centre[1], 10, kFile);
        // Each viewport is counted with the views.
        const std::string log = Log("placed" + std::to_string(release));
        EXPECT_NE(log.find("Draw View 2"), std::string::npos) << log;
        // Release 12 keeps no more of a viewport than where it lies on the sheet.
        if (release == 12) continue;
        EXPECT_NEAR(a.view_centre[0], 80, kFile);
        EXPECT_NEAR(a.view_centre[1], 10, kFile);
        EXPECT_NEAR(a.view_height, 100, kFile);
        // Looking along the plane's normal, Y x Z; the twist passes through the file in degrees.
        EXPECT_NEAR(a.direction[0], 1, kFile);
        EXPECT_NEAR(a.direction[1], 0, kFile);
        EXPECT_NEAR(a.direction[2], 0, kFile);
        EXPECT_NEAR(a.twist, 30, 1e-9);
        EXPECT_NEAR(a.lens, 50, kFile);
        EXPECT_EQ(a.frozen, "-");
        // Scale 0: the paper's height and centre, as at scale 1.
        EXPECT_NEAR(b.view_height, 20, kFile);
        EXPECT_NEAR(b.view_centre[0], 15, kFile);
        EXPECT_NEAR(b.view_centre[1], 5, kFile);
        EXPECT_NEAR(b.direction[2], 1, kFile);
    }
}

// Views on layers of their own: three views whose elements go to layers 1 to 3, a fourth whose
// only element is of a kind no export maps (its layer receives nothing).
constexpr const char* kOwnLayers = R"(model 100000 1
draft A
bplane 0 0 0 1 0 0 0 1 0
view 1 0 0 0 0 100 100 0
dline 0 0 10 10
bplane 0 0 0 1 0 0 0 1 0
view 2 0 0 0 100 200 100 0
dcircle 5 5 2 0 360
bplane 0 0 0 1 0 0 0 1 0
view 1 0 0 0 200 300 100 0
dpoint 1 1
bplane 0 0 0 1 0 0 0 1 0
view 1 0 0 0 300 400 100 0
element 131:1 0
)";

TEST_F(ViewportsEndToEnd, ViewsOnLayersOfTheirOwnFreezeTheOthers) {
    Declarations(2000, "view");
    Model(kOwnLayers);
    const Drawing d = ExportAndRead("own");
    std::vector<std::string> expected_entities = {"MS LINE 1", "MS CIRCLE 2", "MS POINT 3"};
    for (const std::string& e : expected_entities) {
        EXPECT_NE(std::find(d.entities.begin(), d.entities.end(), e), d.entities.end()) << e << "\n"
                                                                                        << d.text;
    }
    ASSERT_EQ(d.viewports.size(), 4u) << d.text;
    const struct {
        int id;
        const char* frozen;
        double left;
    } cases[] = {
        {2, "2,3,0", 0},
        {3, "1,3,0", 100},
        {4, "1,2,0", 200},
        // The view whose layer received nothing is frozen nowhere but has its viewport.
        {5, "1,2,3,0", 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_EQ(d.viewports.count(c.id), 1u) << d.text;
        const Viewport& v = d.viewports.at(c.id);
        EXPECT_EQ(v.frozen, c.frozen);
        // Straight down on the sheet's own region, unturned, at scale 1.
        EXPECT_NEAR(v.centre[0], c.left + 50, kFile);
        EXPECT_NEAR(v.centre[1], 50, kFile);
        EXPECT_NEAR(v.view_centre[0], c.left + 50, kFile);
        EXPECT_NEAR(v.view_centre[1], 50, kFile);
        EXPECT_NEAR(v.view_height, 100, kFile);
        EXPECT_NEAR(v.direction[2], 1, kFile);
        EXPECT_NEAR(v.twist, 0, kFile);
    }
}

}  // namespace
