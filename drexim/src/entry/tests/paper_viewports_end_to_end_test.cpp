// Paper-space viewports and hidden layers that ezdxf writes, imported through WG2REA: each
// viewport becomes a host view of its own with its window, scale, origin and angle and a filter
// hiding the layers frozen in it and those frozen or off in the file; the general filter hides
// the latter, and a hidden layer the layer table does not hold is reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "import_fixture.h"
#include "vlk_test_paths.h"

namespace {

struct Viewport {
    int id = 0;
    double cx = 0, cy = 0, width = 0, height = 0, vcx = 0, vcy = 0, vheight = 0, twist = 0;
    std::vector<int> frozen;  // host layers: the table maps "n" to n
};

struct Peer {
    std::vector<Viewport> viewports;
    std::vector<std::string> hidden;
    int audit = -1;
    std::string text;
};

Peer ReadPaperPeer(const std::string& file) {
    Peer p;
    p.text = import_test::Output(std::string(ENTRY_PYTHON " ") + kEntryTestDir +
                                 "/dxf_paper_viewports.py view '" + file + "'");
    std::istringstream in(p.text);
    for (std::string row; std::getline(in, row);) {
        std::istringstream w(row);
        std::string what, frozen;
        w >> what;
        if (what == "VIEWPORT") {
            Viewport v;
            w >> v.id >> v.cx >> v.cy >> v.width >> v.height >> v.vcx >> v.vcy >> v.vheight >> v.twist >> frozen;
            std::istringstream names(frozen == "-" ? "" : frozen);
            for (std::string name; std::getline(names, name, ',');) v.frozen.push_back(std::stoi(name));
            p.viewports.push_back(v);
        } else if (what == "HIDDEN") {
            std::string name;
            w >> name;
            p.hidden.push_back(name);
        } else if (what == "AUDIT") {
            w >> p.audit;
        }
    }
    return p;
}

struct PaperHostView {
    int element = 0;
    double scale = 0, angle = 0, origin[2] = {0, 0}, window[4] = {0, 0, 0, 0};
    int filter = 0;
};

std::vector<PaperHostView> Views(const host::model::Model& m) {
    using namespace host::model;
    std::vector<PaperHostView> out;
    for (int e = 1; e <= m.elements(); ++e) {
        const Word* r = record(m, e);
        if (r == nullptr || header(r).type != kind::kView) continue;
        const auto b = block(r);
        PaperHostView v;
        v.element = e;
        v.angle = get_real(b[1]);
        v.scale = get_real(b[2]);
        v.origin[0] = get_real(b[3]);
        v.origin[1] = get_real(b[4]);
        for (std::size_t k = 0; k < 4; ++k) v.window[k] = get_real(b[6 + k]);
        v.filter = get32(b[10], 0);
        out.push_back(v);
    }
    return out;
}

// A layer filter's name and the host layers it hides.
std::string FilterName(const host::model::Model& m, int filter) {
    using namespace host::model;
    const Word* r = record(m, filter);
    return r != nullptr && header(r).type == kind::kLayerFilter ? get_text(block(r).first(kNameWords), 16) : "";
}
std::set<int> Hidden(const host::model::Model& m, int filter) {
    using namespace host::model;
    std::set<int> out;
    const Word* r = record(m, filter);
    if (r == nullptr) return out;
    const auto* mask = reinterpret_cast<const unsigned char*>(block(r).data() + 3);
    for (int l = 0; l < 256; ++l) {
        if (mask[l] == 0) out.insert(l);
    }
    return out;
}

class PaperViewportsEndToEnd : public import_test::ImportFixture {
  protected:
    PaperViewportsEndToEnd() : ImportFixture("pvp") {}
    Peer Run(const std::string& mode, const std::string& format, std::string* log) {
        Declarations("VLKDXF.IMPORT.MODEL_SPACE STRING \"" + mode + "\"\n");
        const std::string base = mode + "-" + format;
        const std::string file = dir_ + "/" + base + ".dxf";
        const std::string command = std::string(ENTRY_PYTHON " ") + kEntryTestDir +
                                    "/dxf_paper_viewports.py make viewports R2000 " + format +
                                    " '" + file + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        Peer peer = ReadPaperPeer(file);
        EXPECT_EQ(peer.audit, 0) << peer.text;
        EmptyModel();
        EXPECT_EQ(Import(file), 0) << Log(base);
        *log = Log(base);
        return peer;
    }
};

TEST_F(PaperViewportsEndToEnd, EachViewportIsAViewOfItsOwnWithItsFrozenLayersHidden) {
    for (const char* mode : {"view", "space"}) {
        for (const char* format : {"text", "bin"}) {
            SCOPED_TRACE(std::string(mode) + " " + format);
            std::string log;
            const Peer peer = Run(mode, format, &log);
            ASSERT_EQ(peer.viewports.size(), 4u) << peer.text;
            const host::model::Model& m = *host::model::slot(1);
            const std::vector<PaperHostView> views = Views(m);
            std::set<int> used, filters;
            for (const Viewport& vp : peer.viewports) {
                SCOPED_TRACE(vp.id);
                const double window[4] = {vp.cx - vp.width / 2, vp.cx + vp.width / 2, vp.cy + vp.height / 2,
                                          vp.cy - vp.height / 2};
                const PaperHostView* found = nullptr;
                for (const PaperHostView& v : views) {
                    bool same = true;
                    for (int k = 0; k < 4; ++k) same = same && std::fabs(v.window[k] - window[k]) <= 1e-12;
                    if (same) found = &v;
                }
                ASSERT_NE(found, nullptr) << log;
                EXPECT_TRUE(used.insert(found->element).second) << "two viewports share view " << found->element;
                const double scale = vp.vheight != 0 ? vp.height / vp.vheight : 1.0;
                EXPECT_NEAR(found->scale, scale, 1e-15);
                EXPECT_NEAR(found->origin[0], vp.cx - vp.vcx * scale, 1e-12);
                EXPECT_NEAR(found->origin[1], vp.cy - vp.vcy * scale, 1e-12);
                // Views turn in space work only.
                EXPECT_NEAR(found->angle, std::string(mode) == "space" ? vp.twist : 0.0, 1e-12);
                if (vp.frozen.empty()) {
                    EXPECT_EQ(found->filter, 0);
                    continue;
                }
                // The layers frozen in the viewport and, with them, those hidden in the file.
                std::set<int> hidden(vp.frozen.begin(), vp.frozen.end());
                hidden.insert({23, 31});
                EXPECT_EQ(Hidden(m, found->filter), hidden);
                EXPECT_EQ(FilterName(m, found->filter).rfind("FILTER ", 0), 0u);
                EXPECT_TRUE(filters.insert(found->filter).second);
            }
            // The general filter hides the layers hidden in the file that the table holds.
            const int general = static_cast<int>(m.g(host::model::ges::kFilter));
            EXPECT_EQ(FilterName(m, general), "DXF_GENERAL");
            EXPECT_EQ(Hidden(m, general), (std::set<int>{23, 31}));
            EXPECT_NE(log.find("DXF layer ZZ cannot be added to the general filter."), std::string::npos) << log;
            EXPECT_NE(log.find("Draw View 4"), std::string::npos) << log;
        }
    }
}

TEST_F(PaperViewportsEndToEnd, ViewportsOfNoSizeOrScaleLeaveTheOthers) {
    for (const char* mode : {"view", "space"}) {
        SCOPED_TRACE(mode);
        Declarations(std::string("VLKDXF.IMPORT.MODEL_SPACE STRING \"") + mode + "\"\n");
        const std::string file = dir_ + "/flat-" + mode + ".dxf";
        const std::string command = std::string(ENTRY_PYTHON " ") + kEntryTestDir +
                                    "/dxf_paper_viewports.py make flat R2000 text '" + file + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        EmptyModel();
        const int rc = Import(file);
        const std::string log = Log(std::string("flat-") + mode);
        EXPECT_EQ(rc, 0) << log;
        // The host refuses the three views it cannot scale, each reported; the good viewports
        // around them keep their views.
        std::size_t refused = 0;
        for (std::size_t at = 0; (at = log.find("calling the routine 'gicdvi'", at)) != std::string::npos; ++at)
            ++refused;
        EXPECT_EQ(refused, 3u) << log;
        EXPECT_NE(log.find("Draw View 3"), std::string::npos) << log;
        const std::vector<PaperHostView> views = Views(*host::model::slot(1));
        for (const auto& w : {std::array{0.0, 20.0, 2.0}, std::array{110.0, 150.0, 1.0}}) {
            const double left = w[0], right = w[1], scale = w[2];
            EXPECT_EQ(std::count_if(views.begin(), views.end(),
                                    [&](const PaperHostView& v) {
                                        return v.window[0] == left && v.window[1] == right && v.scale == scale;
                                    }),
                      1)
                << left;
        }
    }
}

// A drawing of paper space alone, as a drafting export writes one, read with model space as
// drafting on a view: it lies on a plane that a view shows, so it is written again as it was.
TEST_F(PaperViewportsEndToEnd, PaperSpaceReadAsViewsIsWrittenAgain) {
    const std::string file = dir_ + "/paper.dxf", again = dir_ + "/paper-again.dxf";
    {
        std::ofstream out(file);
        out << "  0\nSECTION\n  2\nENTITIES\n"
               "  0\nLINE\n  8\n0\n 67\n1\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n100.0\n 21\n0.0\n 31\n0.0\n"
               "  0\nCIRCLE\n  8\n0\n 67\n1\n 10\n50.0\n 20\n50.0\n 30\n0.0\n 40\n20.0\n"
               "  0\nENDSEC\n  0\nEOF\n";
    }
    Declarations("VLKDXF.IMPORT.MODEL_SPACE STRING \"view\"\nVLKDXF.EXPORT.DRAFT STRING \"paper\"\n");
    // A model as a new one is, with a draft and no plane to draw on.
    const auto fresh = [this] { Model("model 10000 1\ndraft A\nparam STEXEP real 0.35\n"); };
    fresh();
    ASSERT_EQ(Import(file), 0) << Log("paper");
    // The circles, each on a plane that a view shows.
    const auto circles = [] {
        using namespace host::model;
        const host::model::Model& m = *slot(1);
        const std::vector<PaperHostView> views = Views(m);
        int shown = 0;
        for (int e = 1; e <= m.elements(); ++e) {
            const Word* r = record(m, e);
            if (r == nullptr || header(r).type != kind::kDrawCircle) continue;
            shown += std::any_of(views.begin(), views.end(), [&](const PaperHostView& v) {
                return get32(block(record(m, v.element))[0], 0) == header(r).owner;
            });
        }
        return shown;
    };
    const auto first = Imported();
    ASSERT_EQ(first.size(), 1u) << import_test::Describe(first);
    ASSERT_EQ(circles(), 1) << Log("paper");
    EXPECT_EQ(Views(*host::model::slot(1))[0].scale, 1.0);
    ASSERT_EQ(Export(again), 0) << Log("paper-again");
    fresh();
    ASSERT_EQ(Import(again), 0) << Log("paper-again");
    EXPECT_EQ(import_test::Describe(Imported()), import_test::Describe(first));
    EXPECT_EQ(circles(), 1) << Log("paper-again");
}

}  // namespace
