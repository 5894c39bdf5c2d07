// A face brought back onto its web's free edge, and a member's trace brought up to date: on a web
// plate standing on the deck, with a flame-burnt flange, a straight and a curved profile face;
// every host call failing in turn leaves the object layer where it was and no temporary element.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <cmath>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/journal/journal.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/declared.h"
#include "host/lists/storage.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/objects/objects.h"
#include "host/ship/face_services.h"
#include "host/ship/face_updates.h"
#include "host/ship/member_services.h"
#include "host/ship/pillar_services.h"
#include "host/ship/plate_extrusions.h"
#include "host/ship/plate_family.h"
#include "host/ship/profile_cutouts.h"
#include "host/ship/ship_services.h"
#include "model_geometry.h"
#include "host/tests/model_fixture.h"
#include "ship_fixture.h"

namespace face_contour_update_test {

namespace ship = host::ship;
namespace objects = host::objects;
using Xyz = std::array<double, 3>;

const host::Bound<int(const int*, const int*, const char*, const double*, const double*, int*, std::size_t)> sh2updf{
    "HULPARTS", "SH2UPDF"};
const host::Bound<int(const int*, const int*, int*)> sh2updc{"HULPARTS", "SH2UPDC"};

constexpr double kTight = 1e-9;

// What a failed update leaves: nothing, but the one element the host refused to erase, or the
// copies on a stack the host refused to read (its stack eraser, here, does not take them).
void expect_left(const std::string& routine, int left) {
    if (routine == "GIERAS") {
        EXPECT_LE(left, 1);
    } else if (routine != "GUSREA") {
        EXPECT_EQ(left, 0);
    }
}

void expect_near(const Xyz& got, const Xyz& want, const char* what) {
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], kTight) << what << " " << i;
}

// The web "WEB-1" stands on the deck in the plane y = 0, 1000 long and 200 high; its free edge
// runs along the top from x = 1000 to x = 0, so that its ends are exchanged to start on the
// first side (x = 0).
class FaceUpdate : public hulparts_test::ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        for (const char* c : {"F2FACE", "F8HASCTR", "F8CTRMBR", "F2CMPND"}) objects::define_class(c);
        web_ = object("F2BPLATE", "WEB-1");
        web_contour({{0, 0, 0}, {0, 0, 200}}, {{0, 0, 0}, {1000, 0, 0}}, {{1000, 0, 0}, {1000, 0, 200}},
                    hulparts_test::space_line({1000, 0, 200}, {0, 0, 200}));
    }
    void web_contour(std::pair<Xyz, Xyz> e1, std::pair<Xyz, Xyz> e2, std::pair<Xyz, Xyz> e3, int e4) {
        ship::set_contour(kModel, web_,
                          {{0, hulparts_test::space_line(e1.first, e1.second)},
                           {0, hulparts_test::space_line(e2.first, e2.second)},
                           {0, hulparts_test::space_line(e3.first, e3.second)},
                           {0, e4}});
    }
    // A face of the web with its graphic element (colour 5, thickness 2, line type 3, layer 7).
    int face(const char* cls, const std::string& name) {
        const int f = object(cls, name);
        ship::set_compound_parts(kModel, f, 0, web_, f);
        graphic_ = hulparts_test::space_line({0, 0, 0}, {1, 0, 0});
        int ier = 0;
        const int colour = 5, thickness = 2, type = 3, layer = 7;
        giccol(&kModel, &graphic_, &colour, &ier);
        gicthk(&kModel, &graphic_, &thickness, &ier);
        gictxt(&kModel, &graphic_, &type, &ier);
        giclay(&kModel, &graphic_, &layer, &ier);
        ship::set_geometry_word(kModel, f, graphic_);
        return f;
    }
    // The flange "FLANGE-1": a plate lying across the edge in the plane z = height, its long sides
    // at y = -50 and y = 50 from x = 100 to x = 800.
    int flange(double height) {
        const int f = face("F2BPLATE", "FLANGE-1");
        // Its axes' plane data: the plane z = height spanned by x and y.
        ship::set_plate_axes(kModel, f, {0, 1, 0, 0, 0, 1, height, 0, 0});
        const double z = height;
        for (int& l : limits_) l = object("F2PLIMIT");
        ship::set_contour(kModel, f,
                          {{limits_[0], hulparts_test::space_line({100, -50, z}, {800, -50, z})},
                           {limits_[1], hulparts_test::space_line({800, -50, z}, {800, 50, z})},
                           {limits_[2], hulparts_test::space_line({800, 50, z}, {100, 50, z})},
                           {limits_[3], hulparts_test::space_line({100, 50, z}, {100, -50, z})}});
        objects::checkpoint();
        return f;
    }
    // The straight profile "FACE-P", its trace 12 above the edge, placed with R (0, 0, 1) and
    // Q (1, 0, 0), with its two connectors.
    int straight_profile(int reflect) {
        const int f = face("F2FACE", "FACE-P");
        ship::declare_profile(kModel, f, {.member_type = "LINEAR"});
        ship::set_member_attribute(kModel, f, "REFLECT", reflect);
        place(f, {0, 0, 1}, {1, 0, 0}, {0, 0, 212}, {1000, 0, 212});
        for (int& c : connectors_) {
            c = object("F2CONNEC");
            objects::link({kModel, f}, "CONNECTR", "", {kModel, c});
        }
        objects::checkpoint();
        return f;
    }
    static void place(int part, Xyz r, Xyz q, Xyz start, Xyz end) {
        int a = 0, b = 0, ier = 0, none = 0;
        giwpt(&kModel, start.data(), &a, &ier);
        giwpt(&kModel, end.data(), &b, &ier);
        ASSERT_EQ(gj7upr(&kModel, &part, "F2FACE  ", r.data(), q.data(), &none, &none, &none, &a, &b, &ier, 8), 0);
        gieras(&kModel, &a, &ier);
        gieras(&kModel, &b, &ier);
    }
    struct Run {
        int result = -1, ier = -1;
    };
    Run update(int f, const char* cls, double offset = 0, double angle = 0) {
        Run r;
        r.result = sh2updf(&kModel, &f, cls, &offset, &angle, &r.ier, 8);
        return r;
    }
    int web_ = 0, graphic_ = 0;
    std::array<int, 4> limits_{}, connectors_{};
};

TEST_F(FaceUpdate, AFlangeOnItsEdgeTakesFourLimitsAcrossTheWholeEdge) {
    const int f = flange(200);
    const int elements = live_elements();
    const std::size_t lists = host::live_lists();
    const Run r = update(f, "F2BPLATE");
    ASSERT_EQ(r.result, 0) << r.ier;
    EXPECT_EQ(r.ier, 0);
    // The long sides run on past the flange's ends to the feet of both edge points.
    const std::array<std::pair<Xyz, Xyz>, 4> want = {{{{0, -50, 200}, {1000, -50, 200}},
                                                      {{1000, -50, 200}, {1000, 50, 200}},
                                                      {{1000, 50, 200}, {0, 50, 200}},
                                                      {{0, 50, 200}, {0, -50, 200}}}};
    for (std::size_t k = 0; k < 4; ++k) {
        const auto line = ship::limit_line(kModel, limits_[k]);
        ASSERT_TRUE(line) << k;
        expect_near((*line)[0], want[k].first, "start");
        expect_near((*line)[1], want[k].second, "end");
    }
    EXPECT_EQ(ship::regenerations(kModel, f), 1);
    EXPECT_TRUE(ship::parts_moved().empty());
    // The four lines stay as the limits' geometry; nothing else is left.
    EXPECT_EQ(live_elements(), elements + 4);
    EXPECT_EQ(host::live_lists(), lists);
}

TEST_F(FaceUpdate, AFlangeIsMovedAsAWhole) {
    const double quarter = M_PI / 2;
    const struct {
        const char* name;
        double height, offset, angle;
        std::array<double, 12> move;
    } cases[] = {
        // Off the edge's plane: back onto P1 (0, 0, 200).
        {"off the edge", 210, 0, 0, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, -10}},
        // An offset change: along the edge's normal towards the first long side.
        {"offset change", 200, 5, 0, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, -5, 0}},
        // An angle change: about the edge, through P1.
        {"angle change", 200, 0, quarter, {1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 200, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int f = flange(c.height);
        const int elements = live_elements();
        const Run r = update(f, "F2BPLATE", c.offset, c.angle);
        ASSERT_EQ(r.result, 0) << r.ier;
        ASSERT_EQ(ship::parts_moved().size(), 1u);
        const ship::PartMove& m = ship::parts_moved()[0];
        EXPECT_EQ(m.part, f);
        for (std::size_t i = 0; i < 12; ++i) EXPECT_NEAR(m.values[i], c.move[i], kTight) << i;
        EXPECT_EQ(m.options, std::vector<std::string>{"NO TRANS PHS_LNK"});
        // Its contour is not rebuilt.
        EXPECT_FALSE(ship::limit_line(kModel, limits_[0]));
        EXPECT_EQ(ship::regenerations(kModel, f), 0);
        EXPECT_EQ(live_elements(), elements);
        TearDown();
        SetUp();
    }
}

TEST_F(FaceUpdate, AStraightProfileFollowsTheEdgeAndKeepsItsLook) {
    for (int reflect : {0, 1}) {
        SCOPED_TRACE(reflect);
        const int f = straight_profile(reflect);
        const int elements = live_elements();
        const std::size_t traces = ship::trace_updates().size();
        const Run r = update(f, "F2FACE  ");
        ASSERT_EQ(r.result, 0) << r.ier;
        // The connectors take the feet of the edge's ends on the trace.
        expect_near(*ship::point_handed(kModel, connectors_[0]), {0, 0, 212}, "first");
        expect_near(*ship::point_handed(kModel, connectors_[1]), {1000, 0, 212}, "second");
        ASSERT_EQ(ship::trace_updates().size(), traces + 1);
        const ship::TraceUpdate& t = ship::trace_updates().back();
        EXPECT_TRUE(t.points);
        expect_near(t.start, {0, 0, 212}, "start");
        expect_near(t.end, {1000, 0, 212}, "end");
        // The direction is the placement's Q; its R, turned round when reflected.
        expect_near(t.r, {1, 0, 0}, "direction");
        expect_near(t.q, {0, 0, reflect ? -1.0 : 1.0}, "second vector");
        int show = 0, pick = 0, colour = 0, reserved = 0, width = 0, type = 0, layer = 0, ier = 0;
        girvis(&kModel, &graphic_, &show, &pick, &colour, &reserved, &width, &type, &ier);
        girlay(&kModel, &graphic_, &layer, &ier);
        EXPECT_EQ((std::array<int, 4>{colour, width, type, layer}), (std::array<int, 4>{5, 2, 3, 7}));
        EXPECT_EQ(live_elements(), elements);
        TearDown();
        SetUp();
    }
}

}  // namespace face_contour_update_test

namespace face_contour_update_test {

// The data block of an element as the 32-bit integers a declared creation takes.
std::vector<std::int32_t> block_ints(int e) {
    const auto* r = host::model::record(*host::model::slot(1), e);
    std::vector<std::int32_t> out;
    for (const host::model::Word& w : host::model::block(r)) {
        out.push_back(host::model::get32(w, 0));
        out.push_back(host::model::get32(w, 4));
    }
    return out;
}

// The web's edge bowed up between its ends; the profile "FACE-C" with a flange 60 broad runs on a
// trace curve in the plane y = 12.
class CurvedFace : public FaceUpdate {
protected:
    void SetUp() override {
        FaceUpdate::SetUp();
        web_contour({{0, 0, 0}, {0, 0, 200}}, {{0, 0, 0}, {1000, 0, 0}}, {{1000, 0, 0}, {1000, 0, 200}},
                    cubic_curve(1, {{{1000, -1000, 0, 0}, {0, 0, 0, 0}, {200, 400, -400, 0}}}));
        face_ = face("F2FACE", "FACE-C");
        const int design = object("F8DES");
        objects::link({kModel, face_}, "F8HASDES", "", {kModel, design});
        ship::set_keyword(kModel, design, "BF", 60.0);
        place(face_, {0, 0, 1}, {1, 0, 0}, {0, 12, 230}, {1000, 12, 230});
        const int trace = object("F8HASCTR");
        objects::link({kModel, face_}, "F8HASCTR", "", {kModel, trace});
        old_trace_ = cubic_curve(1, {{{1000, -1000, 0, 0}, {12, 0, 0, 0}, {212, 400, -400, 0}}});
        EXPECT_EQ(objects::adopt({kModel, old_trace_}, "F8CTRMBR"), 0);
        objects::link({kModel, trace}, "HAS", "HAS_GRPH", {kModel, old_trace_});
        // Half the flange off the edge: the line 30 above it (as the offset would give; its data
        // all positive, as a declared creation takes them).
        const int offset = hulparts_test::space_line({0, 0, 230}, {1000, 0, 230});
        offset_ints_ = block_ints(offset);
        int ier = 0;
        gieras(&kModel, &offset, &ier);
        declare_offset();
        objects::checkpoint();
    }
    void declare_offset() {
        host::kernel::Answer a;
        a.creates = {{2, 1, offset_ints_}};
        host::kernel::declare("J70XOL2", "4", a);
    }
    // A trace curve in place of the one an update erased.
    void renew_trace() {
        if (host::model::record(*host::model::slot(kModel), old_trace_)) return;
        const std::vector<objects::Ref> t = objects::related({kModel, face_}, "F8HASCTR");
        old_trace_ = cubic_curve(1, {{{1000, -1000, 0, 0}, {12, 0, 0, 0}, {212, 400, -400, 0}}});
        EXPECT_EQ(objects::adopt({kModel, old_trace_}, "F8CTRMBR"), 0);
        for (const objects::Ref& g : objects::related(t.front(), "HAS", "HAS_GRPH")) objects::unlink(t.front(), "HAS", "HAS_GRPH", g);
        objects::link(t.front(), "HAS", "HAS_GRPH", {kModel, old_trace_});
        objects::checkpoint();
    }
    int face_ = 0, old_trace_ = 0;
    std::vector<std::int32_t> offset_ints_;
};

TEST_F(CurvedFace, ItsTraceIsTheOffsetEdgeMovedOntoItsPlane) {
    const int elements = live_elements();
    const std::size_t lists = host::live_lists(), traces = ship::trace_updates().size();
    const Run r = update(face_, "F2FACE  ");
    ASSERT_EQ(r.result, 0) << r.ier;
    ASSERT_EQ(ship::trace_updates().size(), traces + 1);
    const ship::TraceUpdate& t = ship::trace_updates().back();
    EXPECT_FALSE(t.points);
    const auto c = host::kernel::curve_form(*host::model::slot(kModel), t.curve);
    ASSERT_TRUE(c);
    expect_near(c->point(1, 0), {0, 12, 230}, "start");
    expect_near(c->point(c->segments(), 1), {1000, 12, 230}, "end");
    // The old trace curve goes; the new one stays with the face.
    EXPECT_EQ(host::model::record(*host::model::slot(kModel), old_trace_), nullptr);
    EXPECT_EQ(live_elements(), elements);
    EXPECT_EQ(host::live_lists(), lists);
}

TEST_F(FaceUpdate, AFailingHostCallLeavesNoTemporaryAndNothingGiven) {
    struct Scenario {
        const char* name;
        std::function<int()> make;
        const char* cls;
        int kept;  // elements a successful update leaves
    };
    const Scenario scenarios[] = {
        {"flange", [this] { return flange(200); }, "F2BPLATE", 4},
        {"moved flange", [this] { return flange(210); }, "F2BPLATE", 0},
        {"straight profile", [this] { return straight_profile(1); }, "F2FACE  ", 0},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        const int f = s.make();
        each_call_failing([&](const std::string& routine, int nth) {
            const int elements = live_elements();
            const std::size_t lists = host::live_lists();
            const Run r = update(f, s.cls);
            call_made();
            SCOPED_TRACE(routine + " " + std::to_string(nth));
            EXPECT_EQ(host::live_lists(), lists);
            if (routine.empty()) {
                EXPECT_EQ(r.result, 0) << r.ier;
                EXPECT_EQ(live_elements(), elements + s.kept);
            } else {
                EXPECT_EQ(r.result, 1);
                EXPECT_EQ(r.ier, 9100);
                expect_left(routine, live_elements() - elements);
            }
            objects::rollback();
            EXPECT_TRUE(ship::parts_moved().empty());
            EXPECT_FALSE(ship::point_handed(kModel, connectors_[0]));
            EXPECT_FALSE(ship::limit_line(kModel, limits_[0]));
        });
        TearDown();
        SetUp();
    }
}

TEST_F(CurvedFace, AFailingHostCallLeavesNoTemporary) {
    each_call_failing([&](const std::string& routine, int nth) {
        renew_trace();
        const int elements = live_elements();
        const std::size_t lists = host::live_lists();
        const Run r = update(face_, "F2FACE  ");
        call_made();
        SCOPED_TRACE(routine + " " + std::to_string(nth));
        EXPECT_EQ(host::live_lists(), lists);
        if (routine.empty()) {
            EXPECT_EQ(r.result, 0) << r.ier;
        } else {
            EXPECT_EQ(r.result, 1);
            EXPECT_EQ(r.ier, 9100);
            expect_left(routine, live_elements() - elements);
        }
        objects::rollback();
    });
}

// The stiffener "L-1" of the deck, straight from (100, 0, 0) to (900, 0, 0) or curved along a
// declared trace curve, its first end sniped.
class MemberTrace : public hulparts_test::ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        member_ = stiffener(deck()).member;
        ship::set_location(kModel, member_, {100, 0, 0, 900, 0, 0}, {0, 0, 1});
        curve_ = hulparts_test::space_line({100, 0, 0}, {900, 0, 50});
        ship::set_curved_location(kModel, member_, {{100, 0, 0, 900, 0, 50}, {0, 1, 0}, {0, 0, 1}, curve_});
        ship::set_member_end(kModel, member_, 1, 3, "SNIPED");
        objects::checkpoint();
    }
    int member_ = 0, curve_ = 0;
};

TEST_F(MemberTrace, TheTraceFollowsThePlacementAndTheEndIsAppliedAgain) {
    const struct {
        const char* kind;
        bool changed, points;
    } cases[] = {{"LINEAR", true, true}, {"CURVED", true, false}, {"", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ship::declare_profile(kModel, member_, {.member_type = c.kind});
        const int elements = live_elements();
        const std::size_t lists = host::live_lists(), traces = ship::trace_updates().size(),
                          ends = ship::ends_reapplied().size();
        int ier = -1;
        ASSERT_EQ(sh2updc(&kModel, &member_, &ier), 0);
        EXPECT_EQ(ier, 0);
        ASSERT_EQ(ship::trace_updates().size(), traces + (c.changed ? 1 : 0));
        if (c.changed) {
            const ship::TraceUpdate& t = ship::trace_updates().back();
            EXPECT_EQ(t.points, c.points);
            EXPECT_EQ(t.curve != 0, !c.points);
            if (c.points) {
                expect_near(t.start, {100, 0, 0}, "start");
                expect_near(t.end, {900, 0, 0}, "end");
                expect_near(t.r, {0, 0, 1}, "direction");
            } else {
                expect_near(t.r, {0, 1, 0}, "first");
                expect_near(t.q, {0, 0, 1}, "second");
            }
        }
        // Only the sniped end is applied again.
        ASSERT_EQ(ship::ends_reapplied().size(), ends + 1);
        EXPECT_EQ(ship::ends_reapplied().back().end, 1);
        EXPECT_EQ(ship::ends_reapplied().back().end_word, "SNIPED");
        EXPECT_EQ(live_elements(), elements);
        EXPECT_EQ(host::live_lists(), lists);
        objects::rollback();
    }
}

TEST_F(MemberTrace, AFailingHostCallBeforeTheEndsFailsAndOneAfterIsSteppedOver) {
    ship::declare_profile(kModel, member_, {.member_type = "CURVED"});
    each_call_failing([&](const std::string& routine, int nth) {
        const int elements = live_elements();
        const std::size_t lists = host::live_lists();
        int ier = -1;
        const int r = sh2updc(&kModel, &member_, &ier);
        call_made();
        SCOPED_TRACE(routine + " " + std::to_string(nth));
        // A temporary the host refuses to erase stays; the others go.
        EXPECT_EQ(live_elements(), elements + (routine == "GIERAS" ? 1 : 0));
        EXPECT_EQ(host::live_lists(), lists);
        // Applying the end again and erasing the temporaries may fail: the update goes on.
        const bool tolerated = routine.empty() || routine == "SH2XMOP2" || routine == "GIERAS" || routine == "GJ0RJO";
        EXPECT_EQ(r, tolerated ? 0 : 1);
        EXPECT_EQ(ier, tolerated ? 0 : 9100);
        objects::rollback();
        EXPECT_EQ(objects::pending_changes(), 0u);
    });
}

}  // namespace face_contour_update_test
