// The plane midway between two references: the planes each reference gives (a grid plane's own,
// a plate's or profile's face nearer to the other), the mid plane made and connected to both, and
// the hole reader putting such planes in place of two-reference locations and deleting them.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/model/model.h"
#include "host/model/skins.h"
#include "host/model/routines.h"
#include "host/objects/objects.h"
#include "host/ship/member_services.h"
#include "host/ship/pillar_services.h"
#include "host/ship/plate_family.h"
#include "host/ship/plate_services.h"
#include "ship_fixture.h"

namespace mid_planes_test {

namespace objects = host::objects;
using hulparts_test::ReadGroup;
using Nine = std::array<double, 9>;

const host::Bound<int(const int*, const char*, const char*, int*, int*, int*, std::size_t, std::size_t)> sh2midc{
    "HULPARTS", "SH2MIDC"};
const host::Bound<int(const int*, const char*, const char*, char*, char*, int*, std::size_t, std::size_t, std::size_t,
                      std::size_t)>
    sh2xcpt{"HULPARTS", "SH2XCPT"};
const host::Bound<int(const int*, const int*, const int*, const int*, const int*, const int*, const int*, const int*,
                      const int*, const int*, int*, int*)>
    sh2xrut{"HULPARTS", "SH2XRUT"};
const host::Bound<int(const int*, const int*, const int*, const int*, const int*, const int*, const void*, int*)>
    j70xmaf{"HULPARTS", "J70XMAF"};

class MidPlanes : public hulparts_test::ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        for (const char* c : {"J7CROSRF", "J7UNSPRT"}) objects::define_class(c, "F2PLNREF");
        for (const char* c : {"F8T", "F8L"}) objects::define_class(c, "F8MEMPHY");
        for (const char* c : {"F2CXLOCP", "F2CXLOCO", "F2CXLOCH"}) objects::define_class(c);
        objects::define_group("SEQNUM", {{"SEQNUM", objects::Type::kText, 16}});
        objects::define_group("J7COTATI", {{"J7COTATI", objects::Type::kDouble}});
        // Two frames across x, one at 0 and one at 1000; a plane along the ship.
        fr20_ = grid("FR20", {0, 0, 0, 0, 1, 0, 0, 0, 1});
        fr21_ = grid("FR21", {1000, 50, 20, 0, 1, 0, 0, 0, 1});
        long_ = grid("LONG 4", {0, 400, 0, 1, 0, 0, 0, 0, 1});
        // A plate with its faces at x 300 and 312.
        plate_ = named("F2BPLATE", "PL-A");
        host::ship::set_support_face(kModel, plate_, 0, {300, 0, 0}, {1, 0, 0});
        host::ship::set_support_face(kModel, plate_, 1, {312, 0, 0}, {1, 0, 0});
        // A T profile whose web stands at x 600 (10 thick), an L profile at x 800 (8 thick) facing
        // back along x.
        tee_ = profile("F8T", "T-1", 600, 10, {1, 0, 0});
        ell_ = profile("F8L", "L-2", 800, 8, {-1, 0, 0});
        objects::checkpoint();
    }
    void TearDown() override {
        int ier = 0;
        giadel("J70PINIT", &ier, 8);
        ShipFixture::TearDown();
    }
    static int named(const char* cls, const std::string& name) {
        int ier = 0;
        const int o = objects::create(kModel, cls, &ier, {}, name, name);
        EXPECT_NE(o, 0) << name;
        return o;
    }
    static int grid(const std::string& name, const Nine& plane) {
        const int o = named("J7CROSRF", name);
        set_text(o, "SEQNUM", "SEQNUM", name);
        host::ship::set_support_surface(kModel, o, name, plane);
        return o;
    }
    static int profile(const char* cls, const std::string& name, double x, double web, const std::array<double, 3>& n) {
        const int o = named(cls, name);
        host::ship::set_end_points(kModel, o, {x, 0, 0}, {x, 0, 1000});
        host::ship::set_keyword(kModel, o, "TW", web);
        host::ship::set_support_face(kModel, o, 0, {0, 0, 0}, {1, 0, 0});
        host::ship::set_location(kModel, o, {0, 0, 0, 0, 0, 1}, n);
        return o;
    }
    static Nine values(int plane) {
        Nine v{};
        unsigned char w[72];
        int ier = 0;
        const int nine = 9;
        EXPECT_EQ(girmat(&kModel, &plane, &nine, w, &ier), 0);
        for (std::size_t i = 0; i < 9; ++i) v[i] = host::load_be_f64(w + 8 * i);
        return v;
    }
    // Points and planes that no object stands for: what a call may make for itself only.
    static int loose_geometry() {
        host::model::Model& m = *host::model::slot(kModel);
        int n = 0;
        for (int e = 1; e <= m.elements(); ++e) {
            const host::model::Word* r = host::model::record(m, e);
            if (!r) continue;
            const int type = host::model::header(r).type;
            n += (type == 1 || type == 4) && objects::of_element(kModel, e) == 0;
        }
        return n;
    }
    static double x_of(int plane) { return values(plane)[0]; }

    struct Planes {
        int result = -1, ier = -1, p1 = 0, p2 = 0;
    };
    Planes planes(const char* a, const char* b) {
        Planes p;
        const host::Fixed<16> n1(a), n2(b);
        objects::checkpoint();
        p.result = sh2midc(&kModel, n1.data(), n2.data(), &p.p1, &p.p2, &p.ier, 16, 16);
        return p;
    }
    struct Made {
        int result = -1, ier = -1;
        std::string name, text;
    };
    Made mid(const char* a, const char* b) {
        Made m;
        const host::Fixed<16> n1(a), n2(b);
        char name[16], text[72];
        objects::checkpoint();
        m.result = sh2xcpt(&kModel, n1.data(), n2.data(), name, text, &m.ier, 16, 16, sizeof name, sizeof text);
        m.name = std::string(host::CharArg(name, sizeof name).text());
        m.text = std::string(host::CharArg(text, sizeof text).text());
        return m;
    }
    static int plane_named(const std::string& name) {
        for (int o : objects::by_name(kModel, name))
            if (objects::find({kModel, o})->cls == "J7UNSPRT") return o;
        return 0;
    }
    static std::vector<int> connected(int plane) {
        std::vector<int> out;
        for (const auto& l : objects::links())
            if (l.to == objects::Ref{kModel, plane} && l.relation == "CONNECTR") out.push_back(l.from.object);
        return out;
    }

    int fr20_ = 0, fr21_ = 0, long_ = 0, plate_ = 0, tee_ = 0, ell_ = 0;
};

TEST_F(MidPlanes, EachReferenceGivesThePlaneFacingTheOther) {
    const struct {
        const char* a;
        const char* b;
        double x1, x2;
    } cases[] = {
        {"FR20", "FR21", 0, 1000},
        // The plate's face nearer to the frame on either side of it.
        {"PL-A", "FR20", 300, 0},
        {"PL-A", "FR21", 312, 1000},
        {"FR21", "PL-A", 1000, 312},
        // The T web's faces at 605 and 600, the L web's at 792 and 800: those facing each other.
        {"T-1", "L-2", 605, 792},
        {"L-2", "T-1", 792, 605},
    };
    const int before = live_elements();
    for (const auto& c : cases) {
        Planes p = planes(c.a, c.b);
        ASSERT_EQ(p.result, 0) << c.a << " " << c.b;
        EXPECT_EQ(p.ier, 0);
        ASSERT_NE(p.p1, 0);
        ASSERT_NE(p.p2, 0);
        EXPECT_NEAR(x_of(p.p1), c.x1, 1e-9) << c.a << " " << c.b;
        EXPECT_NEAR(x_of(p.p2), c.x2, 1e-9) << c.a << " " << c.b;
        // Only the two planes handed out are left.
        int ier = 0;
        gieras(&kModel, &p.p1, &ier);
        gieras(&kModel, &p.p2, &ier);
        EXPECT_EQ(live_elements(), before) << c.a << " " << c.b;
    }
}

TEST_F(MidPlanes, AReferenceWithoutPlaneLeavesItsPlaneAsGiven) {
    const int before = live_elements();
    Planes p = planes("PL-A", "NOWHERE");
    EXPECT_EQ(p.result, 0);
    EXPECT_EQ(p.p1, 0);
    EXPECT_EQ(p.p2, 0);
    EXPECT_EQ(live_elements(), before);
}

TEST_F(MidPlanes, TheMidPlaneStandsHalfwayAndIsConnectedToBoth) {
    const struct {
        const char* a;
        const char* b;
        Nine plane;
        std::size_t compared;  // the web faces' axes are the host's own choice
        std::vector<int> references;
    } cases[] = {
        {"FR20", "FR21", {500, 25, 10, 0, 1, 0, 0, 0, 1}, 9, {fr20_, fr21_}},
        {"PL-A", "FR20", {150, 0, 0, 0, 1, 0, 0, 0, 1}, 9, {plate_, fr20_}},
        {"T-1", "L-2", {698.5, 0, 0}, 3, {tee_, ell_}},
    };
    for (const auto& c : cases) {
        const int before = live_elements();
        const Made m = mid(c.a, c.b);
        ASSERT_EQ(m.result, 0) << c.a << " " << m.ier;
        EXPECT_EQ(m.ier, 0);
        ASSERT_FALSE(m.name.empty());
        EXPECT_LE(m.name.size(), 16u);
        EXPECT_EQ(m.text, m.name);
        const int plane = plane_named(m.name);
        ASSERT_NE(plane, 0) << m.name;
        // Halfway between the two planes, along the second's axes (origin, first, second axis).
        const auto axes = host::model::plane_axes(values(objects::find({kModel, plane})->element));
        Nine v{};
        for (std::size_t k = 0; k < 3; ++k) v[k] = axes.origin[k], v[3 + k] = axes.u[k], v[6 + k] = axes.v[k];
        for (std::size_t k = 0; k < c.compared; ++k) EXPECT_NEAR(v[k], c.plane[k], 1e-9) << c.a << " " << k;
        std::vector<int> references;
        for (int c2 : connected(plane)) {
            const objects::Object* conn = objects::find({kModel, c2});
            ASSERT_NE(conn, nullptr);
            EXPECT_EQ(conn->cls, "F2CXLOCR");
            for (const objects::Ref& r : objects::related({kModel, c2}, "CONNECTR"))
                if (r.object != plane) references.push_back(r.object);
        }
        EXPECT_EQ(references, c.references) << c.a;
        // Only the plane made is left, with its object and two connections.
        EXPECT_EQ(live_elements(), before + 4) << c.a;
    }
}

TEST_F(MidPlanes, PlanesThatAreNotParallelMakeNothing) {
    const std::size_t objects_before = objects::objects_of(kModel).size();
    const int before = live_elements();
    const Made m = mid("FR20", "LONG 4");
    EXPECT_EQ(m.result, 1);
    EXPECT_EQ(m.ier, 4);
    EXPECT_EQ(m.name, "");
    EXPECT_EQ(objects::objects_of(kModel).size(), objects_before);
    EXPECT_EQ(live_elements(), before);
}

TEST_F(MidPlanes, AFailingHostCallFailsAndLeavesNoElementBehind) {
    each_call_failing([&](const std::string& routine, int nth) {
        // An erase refused in an earlier run leaves its element: counted from each run's start.
        const int before = loose_geometry();
        const Made m = mid("T-1", "L-2");
        call_made();
        if (routine.empty()) {
            EXPECT_EQ(m.result, 0);
            EXPECT_EQ(loose_geometry(), before);
            return;
        }
        // An erase refused is passed over: the element stays, the call goes on.
        if (routine == "GIERAS") return;
        EXPECT_EQ(loose_geometry(), before) << routine << " " << nth;
        // The class tests of the resolution answer by failing.
        if (routine == "IBIPVO" || routine == "GJ0RJO") return;
        EXPECT_EQ(m.result, 1) << routine << " " << nth;
        EXPECT_NE(m.ier, 0) << routine << " " << nth;
        EXPECT_EQ(m.name, "") << routine;
    });
}

// A hole located by two frames: the hole reader puts the midway plane in their place, and
// deletes it again from the record.
class MidwayLocations : public MidPlanes {
protected:
    void SetUp() override {
        MidPlanes::SetUp();
        const Deck d = deck();
        hole_ = object("F2BAHOLE", "H-9");
        objects::link({kModel, d.plate}, "HAS", "CONTAINS", {kModel, hole_});
        const int section = object("F8DES");
        objects::link({kModel, hole_}, "F8HASDES", "", {kModel, section});
        for (int frame : {fr20_, fr21_}) {
            const int c = object("F2CXLOCP");
            objects::link({kModel, c}, "HAS", "LOG_LINK", {kModel, hole_});
            host::ship::set_reference_context(kModel, c, {{hole_, "F2BAHOLE", 0}, {frame, "J7CROSRF", 0}});
            set_double(c, "F2LOPOOF", 5.0);
        }
        objects::checkpoint();
    }
    int read(int mode, Lists& l, int* ier) {
        int result = -1, key = 0;
        return sh2xrut(&kModel, &hole_, &mode, &key, &l.h[0], &l.h[1], &l.h[2], &l.h[3], &l.h[4], &l.h[5], &result,
                       ier);
    }
    int hole_ = 0;
};

TEST_F(MidwayLocations, ModeZeroPutsTheMidwayPlaneInPlaceOfTheTwoFrames) {
    Lists l;
    int ier = -1;
    ASSERT_EQ(read(300, l, &ier), 0);
    std::vector<ReadGroup> g = l.groups();
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0].count(62), 2);
    EXPECT_EQ(g[0].count(235), 2);
    l.clear();
    ASSERT_EQ(read(0, l, &ier), 0);
    EXPECT_EQ(ier, 0);
    g = l.groups();
    ASSERT_EQ(g.size(), 1u);
    const std::string plane = g[0].value(62);
    EXPECT_EQ(g[0].count(62), 1);
    EXPECT_NE(plane_named(plane), 0) << plane;
    // One of the two location types went with the frames; both offsets stay.
    EXPECT_EQ(g[0].count(235), 1);
    EXPECT_EQ(g[0].value(235), "F2CXLOCP");
    EXPECT_EQ(g[0].count(241), 2);
    EXPECT_EQ(g[0].value(61), "HALF HEIGHT");

    // Mode -2 deletes the midway plane with its connections; the frames stay.
    const int made = plane_named(plane);
    ASSERT_EQ(read(-2, l, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(objects::find({kModel, made}), nullptr);
    EXPECT_TRUE(connected(made).empty());
    EXPECT_NE(objects::find({kModel, fr20_}), nullptr);
    EXPECT_NE(objects::find({kModel, fr21_}), nullptr);
}

TEST_F(MidwayLocations, TwoReferencesWithNoPlaneBetweenThemStayInTheRecord) {
    // The second reference names nothing: no midway plane is made, and the location keeps what
    // it was given.
    Lists l;
    int ier = -1;
    ASSERT_EQ(read(300, l, &ier), 0);
    const int pile = l.h[2], stack = l.h[3], entry = 1, key = 37, index = 2, field = 62;
    const host::Fixed<48> nowhere("NOWHERE");
    ASSERT_EQ(j70xmaf(&pile, &stack, &entry, &key, &index, &field, nowhere.data(), &ier), 0) << ier;
    const std::size_t before = objects::objects_of(kModel).size();
    EXPECT_EQ(read(-1, l, &ier), 0);
    EXPECT_EQ(ier, 0);
    const std::vector<ReadGroup> g = l.groups();
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0].count(62), 2);
    EXPECT_EQ(g[0].value(62), "FR20");
    EXPECT_EQ(g[0].count(235), 2);
    EXPECT_EQ(objects::objects_of(kModel).size(), before);
}

TEST_F(MidwayLocations, ModeMinusTwoLeavesReferencesThatAreNoMidwayPlanes) {
    Lists l;
    int ier = -1;
    ASSERT_EQ(read(300, l, &ier), 0);
    const std::size_t before = objects::objects_of(kModel).size();
    ASSERT_EQ(read(-2, l, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(objects::objects_of(kModel).size(), before);
    EXPECT_EQ(l.groups()[0].count(62), 2);
}

}  // namespace mid_planes_test
