// The framework's whole sequence over a view of the plant: registration, collection, 3D content,
// the view's projection, 2D content and reset; the drawing it leaves exports as a DXF file that
// ezdxf reads without audit errors.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/decl/decl.h"
#include "host/drafting/view_parameters.h"
#include "host/extract/extraction_player.h"
#include "host/extract/view_content.h"
#include "host/model/generated_graphics.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "plntextr/tests/dxf_export.h"
#include "plntextr/tests/plant_fixture.h"

namespace {

namespace extract = host::extract;

// The callbacks of this test program's own copy of the module.
void* played_callback(std::string_view entry) {
    static const std::vector<std::pair<std::string_view, void*>> table{
        {"RTAUPIN", reinterpret_cast<void*>(rtaupin)}, {"RTAUPCE", reinterpret_cast<void*>(rtaupce)},
        {"RTAUPCL", reinterpret_cast<void*>(rtaupcl)}, {"RTAUP3D", reinterpret_cast<void*>(rtaup3d)},
        {"RTAUP2D", reinterpret_cast<void*>(rtaup2d)}, {"RTAUPRZ", reinterpret_cast<void*>(rtauprz)},
    };
    for (const auto& [name, fn] : table)
        if (name == entry) return fn;
    return nullptr;
}

class PlayedExtraction : public PlantFixture {
  protected:
    void SetUp() override {
        PlantFixture::SetUp();
        view_ = host::model::next_element(*host::model::slot(1), 0, host::model::kind::kView);
        host::objects::define_class("SETUP");
        extract::reset_view_content();
        host::decl::reset();
        ASSERT_TRUE(host::decl::load_text("[VLKAEC]\n[VLKJQR]\n"));
        seg_ = make("SEGMNTST");
        const int catalogue = make("CATALOG");
        extract::set_segment_pipe(n_, seg_, p_.pipe);
        ASSERT_EQ(host::objects::link({n_, p_.pipe}, "PIPE", "PIPE", {n_, catalogue}), 0);
        extract::set_column_values(n_, catalogue, "PIPESIZE", "PIPEOD", {2});
        for (const auto& [attribute, value] : std::vector<std::pair<const char*, extract::PatternValue>>{
                 {"O6XTRACT", 1}, {"RTPGRRTP", std::string("DOUBLE3D")}, {"O6HIDMOD", 1}, {"RTPSMLPI", 0},
                 {"RTPSMLSZ", 0.0}, {"RTPINSUL", 0}, {"RTPANNOT", std::string("")}, {"O6CTLMOD", 0}})
            extract::declare_pattern("SEGMNTST", attribute, value);
        extract::declare_pattern("PIPE", "RTPINSUL", 0);
        extract::declare_pattern("RTPIPING", "RTPTVANG", 0.02);
        extract::declare_pattern("SETUP", "O6LABMOD", 0);
        extract::set_framework_attribute("O6DRWTYP", 1);
        // The view's drawing setup enables piping.
        setup_ = make("SETUP");
        ASSERT_EQ(host::drafting::add_drawing_setup(*host::model::slot(1), setup_), 0);
        int ier = 0;
        ASSERT_EQ(g6aasu(&n_, &view_, &setup_, &ier), 0);
        extract::declare_discipline(setup_, "piping", 1);
        cylinder_ = cylinder();
        const int rep = representation(seg_, "R6PHSGRR", {cylinder_});
        entries_ = list_of(std::vector<plntextr::ElementEntry>{entry(cylinder_, rep, "R6PHSGRR", seg_, "SEGMNTST")});
    }
    void TearDown() override {
        extract::reset_view_content();
        host::decl::reset();
        PlantFixture::TearDown();
    }
    int cylinder() {
        const double pts[3][3] = {{1, 1, 0}, {8, 1, 0}, {1, 2, 0}};
        const int four = 4;
        int list = 0, ier = 0, e = 0;
        EXPECT_EQ(gusini(&four, &list, &ier), 0);
        std::vector<int> made;
        for (const auto& p : pts) {
            int pt = 0, at = 0;
            EXPECT_EQ(giwpt(&n_, p, &pt, &ier), 0);
            made.push_back(pt);
            const host::be_i32 w(pt);
            guspus(&list, &w, &at, &ier);
        }
        EXPECT_EQ(gj0dcg(&n_, host::Fixed<8>("C_CYL").data(), &list, &e, &ier, 8), 0);
        for (int& pt : made) gieras(&n_, &pt, &ier);
        gusend(&list, &ier);
        return e;
    }
    int view_ = 0, seg_ = 0, setup_ = 0, cylinder_ = 0, entries_ = 0;
};

TEST_F(PlayedExtraction, APipeSegmentIsDrawnInTheViewAndTheResetUndoesTheCollection) {
    extract::PlayedView played;
    int ier = -1;
    host::objects::checkpoint();
    ASSERT_EQ(extract::play_extraction(n_, view_, 'P', view_, entries_, played_callback, &played, &ier), 0)
        << played.failed << " " << ier;
    own(played.out2d);
    EXPECT_EQ(played.failed, "");
    // The cylinder stands for itself; the marker element has no symbols to stand for.
    std::string pairs;
    for (const auto& [e, d] : played.pairs)
        pairs += (e == cylinder_ ? std::string("C") : std::to_string(e)) + ">" +
                 (d == cylinder_ ? std::string("C") : std::to_string(d)) + " ";
    EXPECT_NE(pairs.find("C>C "), std::string::npos) << pairs;
    // The cylinder of radius 1 along x from 1 to 8 at y 1, seen from above: its two outline lines
    // and its two ends, each a drafting line of the view.
    ASSERT_EQ(played.pieces.size(), 4u);
    std::vector<std::array<double, 4>> drawn;
    for (int piece : played.pieces) {
        const auto ends = host::model::element_polyline(*host::model::slot(n_), piece);
        ASSERT_EQ(ends.size(), 2u);
        drawn.push_back({ends[0][0], ends[0][1], ends[1][0], ends[1][1]});
    }
    const std::vector<std::array<double, 4>> outline{{1, 0, 8, 0}, {1, 2, 8, 2}, {1, 0, 1, 2}, {8, 0, 8, 2}};
    ASSERT_EQ(drawn.size(), outline.size());
    for (std::size_t i = 0; i < outline.size(); ++i)
        for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(drawn[i][k], outline[i][k], 1e-12) << i;
    const auto out = read_list<plntextr::PieceEntry>(played.out2d);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(int(out[0].piece), played.pieces[0]);
    EXPECT_EQ(int(out[0].element.obj), seg_);
    EXPECT_EQ(int(out[0].vis), 1);
    // The reset released the work area's lists: nothing of the extraction is left but the drawing.
    plntextr::WorkArea a{};
    const int len = 40, off = 0;
    int aier = 0;
    if (giarea(host::Fixed<8>("RTPIPCOM").data(), &len, &off, &a, &aier, 8) == 0) {
        EXPECT_EQ(int(a.objstk), 0);
        EXPECT_EQ(int(a.pcestk), 0);
    }
}

TEST_F(PlayedExtraction, AFailingStepStillResets) {
    extract::PlayedView played;
    int ier = 0;
    host::journal::fail("GIRVIE", 5);
    host::journal::record(true);
    EXPECT_EQ(extract::play_extraction(n_, view_, 'P', view_, entries_, played_callback, &played, &ier), 1);
    EXPECT_EQ(played.failed, "3D");
    EXPECT_EQ(ier, 5);
    own(played.out2d);
}

// A projection that fails half-way leaves none of the points it read in the model.
TEST_F(PlayedExtraction, AFailedProjectionLeavesNoPointsBehind) {
    auto points = [&] {
        int count = 0;
        for (int e = 0; (e = host::model::next_element(*host::model::slot(n_), e, host::model::kind::kPoint)) != 0;)
            ++count;
        return count;
    };
    const int before = points();
    extract::PlayedView played;
    int ier = 0;
    host::objects::checkpoint();
    host::journal::fail("GDO2PT", 5);
    EXPECT_EQ(extract::play_extraction(n_, view_, 'P', view_, entries_, played_callback, &played, &ier), 1);
    EXPECT_EQ(played.failed, "projection");
    EXPECT_EQ(ier, 5);
    own(played.out2d);
    EXPECT_EQ(points(), before);
}

TEST_F(PlayedExtraction, TheDrawingExportsAsADxfFileThatEzdxfOpens) {
    if (!ezdxf_present()) GTEST_SKIP() << "no ezdxf";
    extract::PlayedView played;
    int ier = -1;
    host::objects::checkpoint();
    ASSERT_EQ(extract::play_extraction(n_, view_, 'P', view_, entries_, played_callback, &played, &ier), 0)
        << played.failed;
    own(played.out2d);
    DxfExport dxf;
    ASSERT_TRUE(dxf.made());
    EXPECT_EQ(dxf.write("view.dxf"), 0);
    const std::string view = dxf.view();
    EXPECT_NE(view.find("AUDIT 0"), std::string::npos) << view;
    EXPECT_NE(view.find("LINE"), std::string::npos) << view;
}

}  // namespace
