// The framework's whole sequence over a view of the plant: registration, collection, 3D content,
// the view's projection, 2D content and reset; the drawing it leaves exports as a DXF file that
// ezdxf reads without audit errors.
#include <algorithm>
#include <array>
#include <cmath>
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
    int cylinder(const std::array<std::array<double, 3>, 3>& pts = {{{1, 1, 0}, {8, 1, 0}, {1, 2, 0}}}) {
        const int four = 4;
        int list = 0, ier = 0, e = 0;
        EXPECT_EQ(gusini(&four, &list, &ier), 0);
        std::vector<int> made;
        for (const auto& p : pts) {
            int pt = 0, at = 0;
            EXPECT_EQ(giwpt(&n_, p.data(), &pt, &ier), 0);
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

// A drafting element the projection drew: a line by its ends (in order), a circle by its centre
// and radius, an ellipse by its centre, semi-axes and the angle of its major axis (modulo 180).
struct Drawn {
    int type;
    std::vector<double> v;
};
std::vector<Drawn> drawn_elements(const std::vector<int>& pieces) {
    namespace hm = host::model;
    const hm::Model& m = *hm::slot(1);
    std::vector<Drawn> out;
    for (int e : pieces) {
        const int type = hm::header(hm::record(m, e)).type;
        const auto b = hm::block(hm::record(m, e));
        std::vector<double> v;
        for (const auto& w : b) v.push_back(hm::get_real(w));
        if (type == hm::kind::kDrawLine) {
            // Its unit normal, its distance from the origin and its ends along (normal y, -normal
            // x).
            const auto end = [&v](double u) {
                return std::array<double, 2>{v[2] * v[0] + u * v[1], v[2] * v[1] - u * v[0]};
            };
            std::array<double, 2> a = end(v[3]), z = end(v[4]);
            if (z < a) std::swap(a, z);
            v = {a[0], a[1], z[0], z[1]};
        } else if (type == hm::kind::kDrawCircle) {
            v.resize(3);
        } else if (type == hm::kind::kDrawEllipse) {
            v.resize(5);
            v[4] = std::fmod(std::fmod(v[4], 180.0) + 180.0, 180.0);
        }
        out.push_back({type, v});
    }
    return out;
}

// A cylinder seen orthogonally through a view drawn at scale 2, turned 30 degrees and moved to
// (5, -3): along its axis its circle; tilted out of the view's plane, steeply or a little, its
// outline and its two end ellipses, their minor axes shortened by the cosine of the tilt; in the
// plane its outline and its end lines. The same again with the cylinders behind the plane (their
// axes pointing away), on the plane of y and z, and on a plane turned out of the model's axes, the
// cylinders moved with the plane.
TEST_F(PlayedExtraction, ACylinderIsDrawnAsItsOrthogonalOutline) {
    namespace hk = host::model::kind;
    const double scale = 2, angle = 30, origin[2] = {5, -3}, window[4] = {-1000, 1000, 1000, -1000};
    const int mirror = 0, flag = 0;
    int ier = 0;
    ASSERT_EQ(gicdvi(&n_, &view_, &scale, &mirror, &angle, origin, window, &flag, &ier), 0);
    const double c = std::cos(angle * M_PI / 180), s = std::sin(angle * M_PI / 180);
    // The view's drawing of a point of its plane's own coordinates.
    const auto at = [&](double x, double y) {
        return std::array<double, 2>{5 + scale * (c * x - s * y), -3 + scale * (s * x + c * y)};
    };
    const auto line = [&](double x1, double y1, double x2, double y2) {
        auto a = at(x1, y1), z = at(x2, y2);
        if (z < a) std::swap(a, z);
        return Drawn{hk::kDrawLine, {a[0], a[1], z[0], z[1]}};
    };
    // The tilted cylinder: axis (3, 4, 12) of length 13 from (1, 1, 1), radius 2, its rim point
    // off the end circle along the axis; its outline runs 2 either side along (4, -3) / 5.
    const double k = 2 / std::sqrt(153.0), slope = 12.0 / 13.0;
    const double turned = std::fmod(angle + std::atan2(-3.0, 4.0) * 180 / M_PI + 180, 180.0);
    const auto ellipse = [&](double x, double y) {
        const auto q = at(x, y);
        return Drawn{hk::kDrawEllipse, {q[0], q[1], 2 * scale, 2 * scale * slope, turned}};
    };
    // A cylinder tilted 22.6 degrees out of the plane: axis (12, 0, 5) of length 13 from (1, 1, 1),
    // radius 2; its outline runs 2 either side along y, its ends are ellipses of minor axis 2 * 5 / 13.
    const auto low_ellipse = [&](double x, double y) {
        const auto q = at(x, y);
        return Drawn{hk::kDrawEllipse, {q[0], q[1], 2 * scale, 2 * scale * 5.0 / 13.0, std::fmod(angle + 90, 180.0)}};
    };
    struct Case {
        const char* what;
        std::array<std::array<double, 3>, 3> points;
        std::vector<Drawn> want;
    };
    const std::vector<Case> cases{
        {"along its axis",
         {{{3, 4, -2}, {3, 4, 5}, {4.2, 5.6, -2}}},
         {{hk::kDrawCircle, {at(3, 4)[0], at(3, 4)[1], 2 * scale}}}},
        {"tilted",
         {{{1, 1, 1}, {4, 5, 13}, {1 + 12 * k + 1.5 / 13, 1 + 2.0 / 13, 1 - 3 * k + 6.0 / 13}}},
         {line(2.6, -0.2, 5.6, 3.8), line(-0.6, 2.2, 2.4, 6.2), ellipse(1, 1), ellipse(4, 5)}},
        {"tilted a little",
         {{{1, 1, 1}, {13, 1, 6}, {1, 3, 1}}},
         {line(1, -1, 13, -1), line(1, 3, 13, 3), low_ellipse(1, 1), low_ellipse(13, 1)}},
        {"in the plane",
         {{{1, 1, 0}, {8, 1, 0}, {1, 2, 0}}},
         {line(1, 0, 8, 0), line(1, 2, 8, 2), line(1, 0, 1, 2), line(8, 0, 8, 2)}},
    };
    // The plane's axes u and v and a third axis across it: the axes the cases' points are given in.
    using Axes = std::array<std::array<double, 3>, 3>;
    const double c1 = 0.6, s1 = 0.8, c2 = std::cos(0.3), s2 = std::sin(0.3);
    const std::vector<std::pair<const char*, Axes>> planes{
        {"", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
        {", behind", {{{1, 0, 0}, {0, 1, 0}, {0, 0, -1}}}},
        {", on y and z", {{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}}},
        {", turned", {{{c1, s1, 0}, {-s1 * c2, c1 * c2, s2}, {s1 * s2, -c1 * s2, c2}}}}};
    namespace hm = host::model;
    const int plane = hm::get32(hm::block(hm::record(*hm::slot(n_), view_))[0], 0);
    for (const auto& [where, axes] : planes) {
        const auto b = hm::block(hm::record(*hm::slot(n_), plane));
        for (std::size_t i = 0; i < 3; ++i) {
            hm::set_real(b[3 + i], axes[0][i]);
            hm::set_real(b[6 + i], axes[1][i]);
        }
        for (const Case& t : cases) {
            SCOPED_TRACE(std::string(t.what) + where);
            std::array<std::array<double, 3>, 3> points{};
            for (std::size_t p = 0; p < 3; ++p)
                for (std::size_t i = 0; i < 3; ++i)
                    for (std::size_t a = 0; a < 3; ++a) points[p][i] += t.points[p][a] * axes[a][i];
            const int seg = make("SEGMNTST"), cyl = cylinder(points);
            extract::set_segment_pipe(n_, seg, p_.pipe);
            const int rep = representation(seg, "R6PHSGRR", {cyl});
            const int entries = list_of(
                std::vector<plntextr::ElementEntry>{entry(cyl, rep, "R6PHSGRR", seg, "SEGMNTST")});
            extract::PlayedView played;
            host::objects::checkpoint();
            ASSERT_EQ(extract::play_extraction(n_, view_, 'P', view_, entries, played_callback,
                                               &played, &ier),
                      0)
                << played.failed << " " << ier;
            own(played.out2d);
            const auto drawn = drawn_elements(played.pieces);
            ASSERT_EQ(drawn.size(), t.want.size());
            std::vector<bool> used(drawn.size());
            for (const Drawn& w : t.want) {
                bool found = false;
                for (std::size_t i = 0; i < drawn.size() && !found; ++i) {
                    if (used[i] || drawn[i].type != w.type || drawn[i].v.size() != w.v.size())
                        continue;
                    found = std::equal(w.v.begin(), w.v.end(), drawn[i].v.begin(),
                                       [](double a, double b) { return std::fabs(a - b) < 1e-9; });
                    used[i] = found;
                }
                std::string values;
                for (double v : w.v) values += " " + std::to_string(v);
                EXPECT_TRUE(found) << "type " << w.type << values;
            }
        }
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
