// Views as viewports when the host cannot give what a viewport is made from.
#include "export_fixture.h"

namespace {

class ExportViewsTest : public ExportMappingTest {};

// The view of a drawing started from kHead and a line.
int TheView() {
    namespace hm = host::model;
    const hm::Model* m = hm::slot(1);
    for (int e = 1; e <= m->elements(); ++e) {
        if (hm::is_kind(*m, e, hm::kind::kView)) return e;
    }
    return 0;
}

TEST_F(ExportViewsTest, ViewDataOfAnElementThatIsNoViewIsReported) {
    Start(std::string(kHead) + "dline 0 0 1 1\n");
    const int line = host::model::slot(1)->elements();
    int bplane = 0, set = 0, mirror = 0, flag = 0;
    double scale = 0, angle = 0, origin[2], frame[4];
    EXPECT_EQ(aomp__GetViewData(line, &bplane, &set, &scale, &mirror, &angle, origin, frame, &flag),
              AOMP_VLKGEO_GENERIC_ERROR);
    EXPECT_NE(g_said.find("routine 'girvie'"), std::string::npos) << g_said;
    EXPECT_NE(g_said.find("'aomp__GetViewData'"), std::string::npos) << g_said;
}

TEST_F(ExportViewsTest, ViewOfASetTheHostRefusesMakesNoViewportAndTakesNoNumber) {
    Start(std::string(kHead) + "dline 0 0 1 1\n");
    const int view = TheView(), line = host::model::slot(1)->elements();
    ASSERT_NE(view, 0);
    // The view names the line as its geometric set.
    namespace hm = host::model;
    hm::set32(hm::block(hm::record(*hm::slot(1), view))[0], 4, line);
    EXPECT_EQ(aomp_ViewToDXFViewport(view, axtx_MapInfo), AOMP_VLKGEO_GENERIC_ERROR);
    EXPECT_NE(g_said.find("routine 'girdas'"), std::string::npos) << g_said;
    EXPECT_NE(g_said.find("'aomp_ViewToDXFViewport'"), std::string::npos) << g_said;
    EXPECT_TRUE(Made().empty());
    EXPECT_EQ(aotx_ViewportID, 2);
    // Given back its set, the view gets the number the refused one did not take.
    hm::set32(hm::block(hm::record(*hm::slot(1), view))[0], 4, 0);
    ASSERT_EQ(aomp_ViewToDXFViewport(view, axtx_MapInfo), 0) << g_said;
    ASSERT_EQ(Made().size(), 1u);
    EXPECT_EQ(KindOf(Made()[0]), DXF_VIEW_PORT_TF);
    EXPECT_EQ(Read<dxf_view_port>(Made()[0]).id, 2);
    EXPECT_EQ(aotx_ViewportID, 3);
}

// A background plane whose axes are parallel (a description refuses one, a stored model may hold
// it) gives no normal: the viewport looks straight down rather than along no direction at all.
TEST_F(ExportViewsTest, PlaneWithParallelAxesLooksStraightDown) {
    Start("model 100000 10\ntolerances 0.1 0.001 100000 0.03 20\ndraft A\n"
          "bplane 0 0 0 0 1 0 0 0 1\nview 1 0 0 0 -500 500 -400 400\ndline 0 0 1 1\n");
    const int view = TheView();
    ASSERT_NE(view, 0);
    // A description refuses such a plane: a plane across x is made, and its words are then put
    // in as origin 0 and both axes (0, 1, 1), which read alike by rows or by columns.
    namespace hm = host::model;
    const int plane = hm::get32(hm::block(hm::record(*hm::slot(1), view))[0], 0);
    const auto b = hm::block(hm::record(*hm::slot(1), plane));
    const double words[9] = {0, 0, 0, 0, 1, 1, 0, 1, 1};
    for (std::size_t i = 0; i < 9; ++i) hm::set_real(b[i], words[i]);
    ASSERT_EQ(aomp_ViewToDXFViewport(view, axtx_MapInfo), 0) << g_said;
    ASSERT_EQ(Made().size(), 1u);
    const auto vp = Read<dxf_view_port>(Made()[0]);
    EXPECT_EQ(vp.xyzdir[0], 0.0);
    EXPECT_EQ(vp.xyzdir[1], 0.0);
    EXPECT_EQ(vp.xyzdir[2], 1.0);
}

}  // namespace
