// The framework's whole sequence over a view of the ship fixture, opened by IN and drawn by 3D or
// GE then 2D and closed by RZ, or opened by PI and closed by PZ: the deck plate's reference line
// comes back in the view, the work area and its lists are gone at the end, and the drawing exports
// as a DXF file that ezdxf reads back without audit errors.
#include <string>
#include <vector>

#include "host/decl/decl.h"
#include "host/drafting/view_parameters.h"
#include "host/extract/extraction_player.h"
#include "host/extract/ship_views.h"
#include "host/extract/view_content.h"
#include "host/model/routines.h"
#include "host/ship/plate_extrusions.h"
#include "plntextr/plntextr.h"
#include "deck_references.h"
#include "dxf_export.h"
#include "ship_fixture.h"

namespace {

namespace extract = host::extract;

// The ship callbacks of this test program's own copy of the module.
void* ship_entry(std::string_view entry) {
    static const std::vector<std::pair<std::string_view, void*>> table{
        {"RTAUBIN", reinterpret_cast<void*>(rtaubin)}, {"RTAUBPI", reinterpret_cast<void*>(rtaubpi)},
        {"RTAUBCE", reinterpret_cast<void*>(rtaubce)}, {"RTAUBCL", reinterpret_cast<void*>(rtaubcl)},
        {"RTAUB3D", reinterpret_cast<void*>(rtaub3d)}, {"RTAUBGE", reinterpret_cast<void*>(rtaubge)},
        {"RTAUB2D", reinterpret_cast<void*>(rtaub2d)}, {"RTAUBRZ", reinterpret_cast<void*>(rtaubrz)},
        {"RTAUBPZ", reinterpret_cast<void*>(rtaubpz)},
    };
    for (const auto& [name, fn] : table)
        if (name == entry) return fn;
    return nullptr;
}

class PlayedShipExtraction : public ShipFixture {
  protected:
    void SetUp() override {
        ShipFixture::SetUp();
        host::extract::reset_ship_views();
        host::extract::reset_view_content();
        host::decl::reset();
        ASSERT_TRUE(host::decl::load_text("[VLKAEC]\n[VLKJQR]\nVLKJQR.REF_LINE LOGICAL .TRUE.\n"));
        for (const char* c : {"F2BPLATE", "F2WEB"}) {
            extract::declare_pattern(c, "O6XTRACT", 1);
            extract::declare_pattern(c, "O6CLIP", 0);
            extract::declare_pattern(c, "O6HIDMOD", 1);
        }
        extract::declare_pattern("RTSHIPDS", "RTPTVANG", 0.01);
        // The view's drawing setup enables the ship; its labels bring the reference lines out.
        host::objects::define_class("SETUP");
        setup_ = make("SETUP");
        extract::declare_pattern("SETUP", "O6LABMOD", 1);
        extract::set_framework_attribute("O6DRWTYP", 1);
        ASSERT_EQ(host::drafting::add_drawing_setup(*host::model::slot(1), setup_), 0);
        int ier = 0;
        ASSERT_EQ(g6aasu(&n_, &view_, &setup_, &ier), 0);
        deck_.set_plate(s_.p);
        deck_.lay({1, 2, DeckReferences::kDeck}, {0, 0, 1});
        host::ship::set_reference_groups(1, {deck_.frame(2)});
        // Seen isometric, each part keeps its own graphics in the view.
        extract::set_view_type(1, view_, extract::kIsometricView);
        entries_ = list_of(std::vector<plntextr::ElementEntry>{entry(point(0), s_.p, "F2BPLATE"),
                                                               entry(point(1), s_.w, "F2WEB")});
    }
    void TearDown() override {
        host::extract::reset_ship_views();
        host::extract::reset_view_content();
        host::ship::reset_plate_extrusions();
        host::decl::reset();
        ShipFixture::TearDown();
    }
    static plntextr::ElementEntry entry(int elem, int object, const char* cls) {
        plntextr::ElementEntry e = element_entry(elem, object, cls);
        e.grobj = object;
        return e;
    }
    // A point of model 1: the graphics of a part, which the projection draws as a point.
    static int point(double x) {
        const double at[3] = {x, 0, 0};
        const int n = 1;
        int e = 0, ier = 0;
        EXPECT_EQ(giwpt(&n, at, &e, &ier), 0);
        return e;
    }
    // The 2D elements the play handed back (the list is freed).
    static std::vector<int> handed_back(int list) {
        std::vector<int> out;
        int size = 0, count = 0, ier = 0;
        if (list == 0 || gusinf(&list, &size, &count, &ier)) return out;
        for (int i = 1; i <= count; ++i) {
            plntextr::PieceEntry e{};
            if (gusrea(&list, &i, &e, &ier) == 0) out.push_back(e.piece);
        }
        gusend(&list, &ier);
        return out;
    }
    static int type_of(int e) {
        const auto* r = host::model::record(*host::model::slot(1), e);
        return r ? host::model::header(r).type : 0;
    }

    DeckReferences deck_;
    int entries_ = 0, setup_ = 0;
};

TEST_F(PlayedShipExtraction, EveryOpeningDrawingAndClosingCallbackPlaysAndLeavesNoArea) {
    struct Case {
        extract::PlaySteps steps;
        bool lines;  // the reference line comes back in the view
    };
    // PZ releases what PI made, an area of the entries' objects: a play opened by PI collects and
    // clips, and draws nothing.
    for (const Case& k : {Case{{"IN", "3D", "RZ"}, true}, Case{{"IN", "GE", "RZ"}, true},
                          Case{{"PI", "", "PZ"}, false}}) {
        SCOPED_TRACE(std::string(k.steps.open) + " " + std::string(k.steps.content) + " " +
                     std::string(k.steps.close));
        extract::declare_discipline(setup_, "ship", 1);
        deck_.lay({1, 2, DeckReferences::kDeck}, {0, 0, 1});
        extract::PlayedView played;
        int ier = -1;
        const std::size_t lists = host::live_lists();
        testing::internal::CaptureStdout();
        const int r = extract::play_extraction(n_, view_, 'B', view_, entries_, ship_entry, &played, &ier, k.steps);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(r, 0) << played.failed << " " << ier << "\n" << out;
        EXPECT_EQ(played.failed, "");
        EXPECT_EQ(out.find("rtbrefl"), std::string::npos) << out;
        const std::vector<int> back = handed_back(played.out2d);
        int drawn = 0;
        for (int e : back) drawn += type_of(e) == host::model::kind::kLineString;
        EXPECT_EQ(drawn, k.lines ? 1 : 0);
        int w[10];
        EXPECT_FALSE(area_words(w)) << "the work area outlived the play";
        EXPECT_EQ(host::live_lists(), lists) << "a list outlived the play";
        EXPECT_TRUE(extract::reports().empty());
        for (const auto& rep : extract::reports()) ADD_FAILURE() << rep.routine << " " << rep.code;
    }
}

TEST_F(PlayedShipExtraction, TheDrawingExportsAsADxfFileThatEzdxfReadsBack) {
    if (!ezdxf_present()) GTEST_SKIP() << "no ezdxf";
    extract::declare_discipline(setup_, "ship", 1);
    extract::PlayedView played;
    int ier = -1;
    testing::internal::CaptureStdout();
    ASSERT_EQ(extract::play_extraction(n_, view_, 'B', view_, entries_, ship_entry, &played, &ier), 0)
        << played.failed << " " << ier;
    testing::internal::GetCapturedStdout();
    const std::vector<int> back = handed_back(played.out2d);
    ASSERT_FALSE(back.empty());
    DxfExport dxf;
    ASSERT_TRUE(dxf.made());
    EXPECT_EQ(dxf.write("ship.dxf"), 0);
    const std::string& file = dxf.file();
    const std::string view = dxf.view();
    EXPECT_NE(view.find("AUDIT 0"), std::string::npos) << view;
    // The parts' points, and the frame's reference line across the deck (x = 2, y 0 to 3) with its
    // label at the middle.
    EXPECT_NE(view.find("PS POINT layer=0 color=7 ltype=CONTINUOUS invisible=0 (1.000000,0.000000,0.000000)"),
              std::string::npos)
        << view;
    const std::string read = command_output(
        "/usr/bin/python3 -c \"import ezdxf, sys\n"
        "doc = ezdxf.readfile(sys.argv[1])\n"
        "for e in (e for l in doc.layouts if l.is_any_paperspace for e in l):\n"
        "    if e.dxftype() == 'POLYLINE': print('LINE', ' '.join('%.6f,%.6f' % (v[0], v[1]) for v in e.points()))\n"
        "    if e.dxftype() == 'TEXT': print('TEXT', e.dxf.text)\" " +
        file);
    // Its direction follows the trace's: either way round.
    EXPECT_TRUE(read.find("LINE 2.000000,0.000000 2.000000,3.000000\n") != std::string::npos ||
                read.find("LINE 2.000000,3.000000 2.000000,0.000000\n") != std::string::npos)
        << read;
    EXPECT_NE(read.find("TEXT FR\n"), std::string::npos) << read;
}

}  // namespace
