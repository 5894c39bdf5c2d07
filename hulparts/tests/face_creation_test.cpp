// The face of a stiffened web: a profile member or a flame-burnt plate along the web's free edge,
// made or brought up to date, turned and connected; and whether a point lies in a part's contour.
#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/drafting/records.h"
#include "host/drafting/sections.h"
#include "host/endian.h"
#include "host/model/model.h"
#include "host/objects/objects.h"
#include "host/ship/face_services.h"
#include "host/ship/member_services.h"
#include "host/ship/pillar_services.h"
#include "host/ship/plate_services.h"
#include "host/ship/section_services.h"
#include "model_geometry.h"
#include "ship_fixture.h"

namespace hulparts_test {
namespace {

using P = std::array<double, 3>;
using CI = const int*;
using CD = const double*;
using CC = const char*;
using Z = std::size_t;

const host::Bound<int(CI, CC, CI, CC, CC, CC, CD, CD, CI, CC, CC, CC, CD, CD, CI, int*, int*, Z, Z, Z, Z, Z, Z, Z)>
    sh2cfac{"HULPARTS", "SH2CFAC"};
const host::Bound<int(CI, CI, CC, CC, CD, int*, int*, Z, Z)> gj7ptin{"HULPARTS", "GJ7PTIN"};

void expect_point(const P& got, const P& want, const char* what) {
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << what << " " << i;
}

// The values a call passes, the caller's in the record.
struct Call {
    const char* type = "J7FACTY0";
    const char* plane_cls = "J7CROSRF";
    double offset = 5, angle = 0, thickness = 12, width = 100;
    int mode = 298, existing = 0;
};

class FaceCreation : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        for (const char* c : {"F2FACE", "F2CXLOCO"}) host::objects::define_class(c);
        host::objects::define_group("F2THICKN", {{"F2THICKN", host::objects::Type::kDouble, 0},
                                                 {"F2OREXTR", host::objects::Type::kInt, 0}});
        section_ = element(5);
        host::ship::set_section_element(key(), section_, "FB 100x12");
        host::objects::checkpoint();
    }
    static std::string key() {
        std::string k(44, ' ');
        k.replace(0, 3, "STD");
        k.replace(28, 9, "FB 100x12");
        return k;
    }

    // The plate web "WEB-1" (see lay_web).
    int plate_web() {
        const int web = object("F2BPLATE", "WEB-1");
        lay_web(web);
        host::objects::checkpoint();
        return web;
    }
    // The stiffener as a member web: straight from x = 100 to 900, its free edge 200 above.
    int member_web() {
        const Stiffener s = stiffener(deck());
        host::ship::set_coded_points(kModel, s.member, 7, {100, 200, 0}, {900, 200, 0});
        host::ship::set_extent(kModel, s.member, 10.0, false, {0, 0, 2});
        host::objects::checkpoint();
        return s.member;
    }

    int make(int web, const Call& c, int* ier) {
        int face = -1;
        *ier = -1;
        const int r = sh2cfac(&kModel, c.type, &web, c.plane_cls, "SNIPED", "WELDED", &c.offset, &c.angle, &c.mode,
                              "STD", "FB 100x12", "FB 100x12", &c.thickness, &c.width, &c.existing, &face, ier,
                              std::strlen(c.type), std::strlen(c.plane_cls), 6, 6, 3, 9, 9);
        face_ = face;
        return r;
    }

    // The connections made by type, each with its borne part's value, side and angle.
    struct Made {
        std::string type;
        int bearing = 0, connecting = 0;
        double value = 0, angle = 0;
        std::string side;
    };
    std::vector<Made> connections(int face) {
        std::vector<Made> out;
        for (int o : host::objects::objects_of(kModel)) {
            const host::objects::Object* obj = host::objects::find({kModel, o});
            if (!obj || obj->cls.rfind("F2CX", 0) != 0) continue;
            Made m;
            m.type = obj->cls;
            bool borne = false;
            for (const auto& l : host::objects::links())
                if (l.from.object == o && l.relation == "HAS") {
                    if (l.role == "SLAVE") m.bearing = l.to.object;
                    else if (l.to.object == face) borne = true;
                    else m.connecting = l.to.object;
                }
            if (!borne) continue;
            if (m.connecting == 0) m.connecting = face;
            if (auto v = host::objects::attribute({kModel, o}, "F2LOPOOF", 1, "F2LOPOOF"))
                m.value = std::get<double>(*v);
            m.side = std::string(host::ship::connection_side(kModel, o));
            m.side.erase(m.side.find_last_not_of(' ') + 1);
            m.angle = host::ship::connection_angle(kModel, o);
            out.push_back(m);
        }
        return out;
    }
    static P points_of(int face, bool second) {
        P a{}, b{};
        EXPECT_TRUE(host::ship::declared_end_points(kModel, face, a, b));
        return second ? b : a;
    }
    // The elements live now that were not before and that nothing made here owns: temporaries left.
    std::vector<int> strays(const std::set<int>& before) {
        std::set<int> owned;
        for (int o : host::objects::objects_of(kModel)) {
            owned.insert(host::ship::geometry_word(kModel, o));
            for (const auto& c : host::ship::contour_of(kModel, o)) owned.insert(c.element);
            if (const host::ship::MemberMade* m = host::ship::member_made(kModel, o)) owned.insert(m->curve);
            int support = 0, ier = 0;
            const char cls[8] = {};
            f2rppn(&kModel, &o, cls, &support, &ier, 8);
            owned.insert(support);
        }
        std::vector<int> out;
        const auto& m = *host::model::slot(kModel);
        for (int e = host::model::next_element(m, 0, 0); e; e = host::model::next_element(m, e, 0))
            // The elements of objects are the object layer's (the roll-back's business).
            if (!before.count(e) && !owned.count(e) &&
                host::model::header(host::model::record(m, e)).type != host::objects::kObjectType)
                out.push_back(e);
        return out;
    }
    static std::set<int> live() {
        std::set<int> out;
        const auto& m = *host::model::slot(kModel);
        for (int e = host::model::next_element(m, 0, 0); e; e = host::model::next_element(m, e, 0)) out.insert(e);
        return out;
    }
    int section_ = 0, face_ = 0;
};

TEST_F(FaceCreation, AProfileFaceRunsAlongTheFreeEdgeOfAPlateWeb) {
    const int web = plate_web();
    host::ship::set_graphic_standard("J7FACTY0", "GRMECO", 6);
    const std::set<int> before = live();
    Call c;
    int ier = 0;
    ASSERT_EQ(make(web, c, &ier), 0) << ier;
    ASSERT_NE(face_, 0);
    const host::ship::MemberMade* m = host::ship::member_made(kModel, face_);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->cls, "F2FACE");
    EXPECT_EQ(m->section, section_);
    EXPECT_EQ(m->code, 8);
    // The free edge's ends were exchanged: P1 is the one on the first contour element. The trace
    // stands t + offset off the web and half the flange outward from the edge.
    ASSERT_TRUE(m->points);
    expect_point(m->start, {15, 0, 206}, "start");
    expect_point(m->end, {15, 1000, 206}, "end");
    expect_point(m->direction, {1, 0, 0}, "normal");
    // The stiffening type's colour; the other standards are the current ones.
    int show = 0, pick = 0, colour = 0, reserved = 0, width = 0, type = 0;
    const int graphic = host::ship::geometry_word(kModel, face_);
    ASSERT_EQ(girvis(&kModel, &graphic, &show, &pick, &colour, &reserved, &width, &type, &ier), 0);
    EXPECT_EQ(colour, 6);
    // Only its location: a new face has no boundary connectors yet.
    const auto made = connections(face_);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].type, "F2CXLOCO");
    EXPECT_EQ(made[0].bearing, web);
    EXPECT_DOUBLE_EQ(made[0].value, 5.0);
    EXPECT_EQ(strays(before), std::vector<int>{});
}

// A curved first contour element takes part through its chord: the face runs along the free edge
// as it does beside a straight one.
TEST_F(FaceCreation, ACurvedFirstContourElementGivesTheSameProfileFace) {
    const int web = plate_web();
    // The first element bowed out of the plate: a half circle from (0, 0, 200) to (0, 0, 0).
    const double plane[9] = {0, 0, 0, 0, 1, 0, 0, 0, 1}, centre[3] = {0, 0, 100};
    int arc = 0;
    ASSERT_EQ(host::model::make_circle(*host::model::slot(kModel), plane, centre, 100.0, 90.0, 270.0, &arc), 0);
    host::ship::set_contour(kModel, web,
                            {{object("F2PLIMIT"), arc},
                             {object("F2PLIMIT"), space_line({0, 0, 0}, {0, 1000, 0})},
                             {object("F2PLIMIT"), space_line({0, 1000, 0}, {0, 1000, 200})},
                             {object("F2PLIMIT"), space_line({0, 1000, 200}, {0, 0, 200})}});
    host::objects::checkpoint();
    const std::set<int> before = live();
    int ier = 0;
    ASSERT_EQ(make(web, Call{}, &ier), 0) << ier;
    const host::ship::MemberMade* m = host::ship::member_made(kModel, face_);
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->points);
    expect_point(m->start, {15, 0, 206}, "start");
    expect_point(m->end, {15, 1000, 206}, "end");
    EXPECT_EQ(strays(before), std::vector<int>{});
}

TEST_F(FaceCreation, AProfileFaceOnAMemberWebIsTurnedAboutItsFreeEdge) {
    const int web = member_web();
    const std::set<int> before = live();
    const struct {
        double angle;
        P start;
    } cases[] = {{0.0, {100, -6, 15}}, {std::acos(-1.0) / 2, {100, -15, -6}}};
    for (const auto& t : cases) {
        Call c;
        c.angle = t.angle;
        int ier = 0;
        ASSERT_EQ(make(web, c, &ier), 0) << ier;
        // P1 and P2 from the member's extremities, S from its free edge: the trace 15 off along the
        // normal and 6 away from the web's inside; turned about the edge through P1.
        expect_point(points_of(face_, false), t.start, "start");
        const auto made = connections(face_);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_DOUBLE_EQ(made[0].angle, t.angle);
    }
    EXPECT_EQ(strays(before), std::vector<int>{});
}

TEST_F(FaceCreation, AFlameBurntFaceIsAStripPlateAcrossTheFreeEdge) {
    const int web = plate_web();
    const std::set<int> before = live();
    Call c;
    c.mode = 299;
    int ier = 0;
    ASSERT_EQ(make(web, c, &ier), 0) << ier;
    const host::objects::Object* plate = host::objects::find({kModel, face_});
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->cls, "F2BPLATE");
    EXPECT_EQ(std::get<double>(*host::objects::attribute({kModel, face_}, "F2THICKN", 1, "F2THICKN")), 12.0);
    // Its four sides A-B, B-C, C-D, D-A: A and B t + offset off the web, C and D a width back.
    const auto contour = host::ship::contour_of(kModel, face_);
    ASSERT_EQ(contour.size(), 4u);
    const P corners[] = {{15, 0, 200}, {15, 1000, 200}, {-85, 1000, 200}, {-85, 0, 200}};
    for (std::size_t k = 0; k < 4; ++k) {
        const auto ends = host::model::element_polyline(*host::model::slot(kModel), contour[k].element);
        ASSERT_EQ(ends.size(), 2u);
        expect_point({ends[0][0], ends[0][1], ends[0][2]}, corners[k], "from");
        expect_point({ends[1][0], ends[1][1], ends[1][2]}, corners[(k + 1) % 4], "to");
    }
    // The web's sides by x (a cross plane): A lies forward of D. The far value is w - t - offset.
    const struct {
        const char* type;
        double value;
        const char* side;
    } want[] = {{"F2CXBOUN", 5, "FRONT"}, {"F2CXBOUS", 0, "WELDED"}, {"F2CXBOUN", 85, "AFT"},
                {"F2CXBOUS", 0, "SNIPED"}, {"F2CXLOCO", 5, ""}};
    const auto made = connections(face_);
    ASSERT_EQ(made.size(), 5u);
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(made[k].type, want[k].type) << k;
        EXPECT_DOUBLE_EQ(made[k].value, want[k].value) << k;
        EXPECT_EQ(made[k].side, want[k].side) << k;
        if (k < 4) {
            EXPECT_EQ(made[k].connecting, contour[k].item) << k;
        }
    }
    EXPECT_EQ(strays(before), std::vector<int>{});
}

TEST_F(FaceCreation, SideWordsFollowTheConstructionPlaneKind) {
    const int web = plate_web();
    const struct {
        const char* plane_cls;
        const char* first;
        const char* second;
    } cases[] = {{"J7CROSRF", "FRONT", "AFT"}, {"J7LONGRF", "PORTSIDE", "STARBOAR"}, {"J7OTHRRF", "", ""}};
    for (const auto& t : cases) {
        Call c;
        c.mode = 299;
        c.plane_cls = t.plane_cls;
        int ier = 0;
        ASSERT_EQ(make(web, c, &ier), 0) << ier;
        const auto made = connections(face_);
        ASSERT_EQ(made.size(), 5u);
        // A and D have the same y: "LONG" finds A not the greater.
        EXPECT_EQ(made[0].side, t.first) << t.plane_cls;
        EXPECT_EQ(made[2].side, t.second) << t.plane_cls;
    }
}

TEST_F(FaceCreation, AnExistingFaceIsMovedAndKeepsItsEnds) {
    const int web = plate_web();
    // A profile face: its trace changed, its first end applied again, not turned.
    const int profile = object("F2FACE", "FACE-1");
    host::ship::set_geometry_word(kModel, profile, space_line({0, 0, 0}, {1, 0, 0}));
    host::ship::set_member_end(kModel, profile, 1, 3, "SNIPE");
    host::objects::checkpoint();
    Call c;
    c.existing = profile;
    c.angle = 0.5;
    int ier = 0;
    ASSERT_EQ(make(web, c, &ier), 0) << ier;
    EXPECT_EQ(face_, profile);
    ASSERT_FALSE(host::ship::trace_updates().empty());
    const auto& t = host::ship::trace_updates().back();
    EXPECT_EQ(t.part, profile);
    EXPECT_EQ(t.cls, "F2FACE");
    expect_point(t.start, {15, 0, 206}, "start");
    expect_point(t.end, {15, 1000, 206}, "end");
    ASSERT_EQ(host::ship::ends_applied().size(), 1u);
    EXPECT_EQ(host::ship::ends_applied()[0].end, 1);
    EXPECT_EQ(host::ship::ends_applied()[0].end_word, "SNIPE");
    EXPECT_TRUE(host::ship::objects_moved().empty());

    // A flame-burnt face: each of its limits takes a new side, and its representation is rebuilt.
    const int strip = object("F2BPLATE", "STRIP-1");
    std::array<int, 4> limits{};
    for (int& l : limits) l = object("F2PLIMIT");
    host::ship::set_sides(kModel, strip, {limits[0], limits[1], limits[2], limits[3]}, {0, 0, 0, 0});
    host::objects::checkpoint();
    c.existing = strip;
    c.mode = 299;
    ASSERT_EQ(make(web, c, &ier), 0) << ier;
    EXPECT_EQ(host::ship::regenerations(kModel, strip), 1);
    const auto far = host::model::element_polyline(*host::model::slot(kModel),
                                                   host::ship::limit_geometry(kModel, limits[2]));
    ASSERT_EQ(far.size(), 2u);
    expect_point({far[0][0], far[0][1], far[0][2]}, {-85, 1000, 200}, "third side");
}

TEST_F(FaceCreation, AWebWithTooShortAContourIsRefusedAndLeavesNothing) {
    const int web = object("F2BPLATE", "WEB-2");
    host::ship::set_contour(kModel, web, {{object("F2PLIMIT"), space_line({0, 0, 0}, {0, 1, 0})}});
    host::objects::checkpoint();
    const std::set<int> before = live();
    Call c;
    int ier = 0;
    EXPECT_EQ(make(web, c, &ier), 1);
    EXPECT_EQ(ier, 4);
    EXPECT_EQ(face_, 0);
    EXPECT_EQ(live(), before);
}

TEST_F(FaceCreation, EachHostCallFailingLeavesNoTemporaryElement) {
    const int web = plate_web();
    for (int mode : {298, 299}) {
        Call c;
        c.mode = mode;
        c.angle = 0.25;
        each_call_failing([&](const std::string& routine, int nth) {
            const std::set<int> before = live();
            int ier = 0;
            const int r = make(web, c, &ier);
            call_made();
            // A clean-up call failing does not fail the call; an erase refused leaves its element.
            if (routine.empty()) {
                EXPECT_EQ(r, 0) << ier;
            }
            if (r) {
                EXPECT_EQ(ier, 9100) << routine << " " << nth;
            }
            if (routine != "GIERAS") {
                EXPECT_EQ(strays(before), std::vector<int>{}) << routine << " " << nth;
            }
            // What the caller rolls back is what the call made.
            host::objects::rollback();
        });
    }
}

// A part's contour in a view of the plane z = 0.
class PointInContour : public FaceCreation {
protected:
    void SetUp() override {
        FaceCreation::SetUp();
        std::string why;
        auto m = host::model::build("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -5000 5000 5000 -5000 mirror=0\n",
                                    &why);
        ASSERT_TRUE(m) << why;
        host::model::put(kModel, std::move(m));
        int draft = 0, ier = 0, end = 0;
        const int any_plane = 0, first = 0;
        gircdr(&kModel, &draft, &ier);
        gisvi1(&kModel, &any_plane, &draft, &first, &view_, &end, &ier);
        ASSERT_NE(view_, 0);
        ASSERT_EQ(gicvie(&kModel, &view_, &ier), 0);
        part_ = object("F2BPLATE", "DECK-2");
        host::ship::set_contour(kModel, part_,
                                {{1, space_line({0, 0, 0}, {1000, 0, 0})},
                                 {2, space_line({1000, 0, 0}, {1000, 500, 0})},
                                 {3, space_line({1000, 500, 0}, {0, 500, 0})},
                                 {4, space_line({0, 500, 0}, {0, 0, 0})}});
        host::objects::checkpoint();
    }
    int view_ = 0, part_ = 0;
};

TEST_F(PointInContour, APointIsInsideOnOrOutsideThePartsContour) {
    const std::set<int> before = live();
    const struct {
        P point;
        int position;
    } cases[] = {{{500, 250, 0}, 1}, {{1000, 250, 0}, 2}, {{1500, 250, 0}, 3}, {{500, 250, 80}, 1}};
    for (const auto& t : cases) {
        int position = -1, ier = 0;
        ASSERT_EQ(gj7ptin(&kModel, &part_, "F2BPLATE", "DECK2", t.point.data(), &position, &ier, 8, 5), 0) << ier;
        EXPECT_EQ(position, t.position) << t.point[0];
    }
    // Nothing made is left, the contour stays the part's.
    EXPECT_EQ(live(), before);
}

TEST_F(PointInContour, EachHostCallFailingLeavesNothingAndNamesTheRoutine) {
    const P point{500, 250, 0};
    each_call_failing([&](const std::string& routine, int nth) {
        const std::set<int> before = live();
        int position = -1, ier = 0;
        const int r = gj7ptin(&kModel, &part_, "F2BPLATE", "DECK2", point.data(), &position, &ier, 8, 5);
        call_made();
        // A clean-up call may fail without failing the call; an erase refused leaves its element.
        if (routine.empty()) {
            EXPECT_EQ(r, 0);
        }
        if (r) {
            EXPECT_EQ(ier, 9100) << routine << " " << nth;
            EXPECT_EQ(position, 0);
            ASSERT_FALSE(host::error_trace().empty());
            EXPECT_EQ(host::error_trace().back().text, "GJ7PTIN ") << routine;
        }
        if (routine != "GIERAS") {
            EXPECT_EQ(live(), before) << routine << " " << nth;
        }
    });
}

}  // namespace
}  // namespace hulparts_test
