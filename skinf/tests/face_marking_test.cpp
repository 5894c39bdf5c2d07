// Face marking of the edge fillet on a box-shaped skin: the designated edge's elements, the marks
// the host topology gives, the face end points shown after them, a topology failure's diagnostics
// cleared by the next designation, a new skin added with its end points, the back-out of a
// designation, and the radius handed to the kernel as a constant or a law.
#include <cmath>
#include <limits>

#include "host/errors/errors.h"
#include "host/kernel/declared.h"
#include "edge_fillet_fixture.h"

namespace {

using namespace skinf::area;
using skinf_test::I;

const host::Bound<int(I, int*, int*, int*)> skq2ec{"SKINF", "SKQ2EC"};
const host::Bound<int(I, I, int*, int*, int*, int*)> skgcsa{"SKINF", "SKGCSA"};
const host::Bound<int(I, int*)> skgmsa{"SKINF", "SKGMSA"};
const host::Bound<int(I, I, double*, int*)> skgsar{"SKINF", "SKGSAR"};

class SkinfFaceMarking : public SkinfEdgeFilletTest {
  protected:
    // The base set-up comes first, and box_topology before anything that reads box_. The record
    // pushed last is what lets the tests designate curve_.
    void SetUp() override {
        SkinfEdgeFilletTest::SetUp();
        box_topology();
        declare_face_ends();
        // The fillet curve of the upright between sides 1 and 2: carried by side 1.
        const double a[3] = {100, 0, 0}, b[3] = {100, 0, 50};
        ASSERT_EQ(host::model::make_line(model(), a, 1, b, 1, &curve_), 0);
        host::model::set_parent(model(), box_.uprights[1], box_.faces[0]);
        edge_record(curve_, box_.uprights[1], box_.faces[1]);
    }
    // Five big-endian words in 20 bytes: the curve at byte 0, the edge at 4, the other element at
    // 8, and sides 1 and 2 at 12 and 16. The two sides are fixed, so this suits only edges between
    // them.
    void edge_record(int curve, int edge, int other) {
        unsigned char r[20] = {};
        const int w[5] = {curve, edge, other, box_.faces[0], box_.faces[1]};
        for (int k = 0; k < 5; ++k) host::store_be32(r + 4 * k, std::uint32_t(w[k]));
        push(stack(stacks::kEdges), r);
    }
    // A face's mark is the sign of its number in the face table, negative when marked; {-1, -2, 3,
    // 4} means sides 1 and 2 are marked. Table positions count from 1.
    std::vector<int> marks() {
        namespace t = host::skin_topology;
        std::vector<int> out;
        for (int f = 1; f <= t::get(t::word::kFaces); ++f) {
            std::int32_t id = 0;
            t::table_int(t::get(t::word::kFaceId), f, id);
            out.push_back(id);
        }
        return out;
    }
    // Writes the signed numbers straight into the table, bypassing the routines under test. There
    // must be no more ids than the table has faces.
    void set_marks(std::vector<int> ids) {
        namespace t = host::skin_topology;
        for (std::size_t f = 0; f < ids.size(); ++f) t::set_table_int(t::get(t::word::kFaceId), int(f) + 1, ids[f]);
    }
    // The four end points of the closed box, one per side's start.
    std::vector<int> end_points() {
        std::vector<int> pts;
        for (int k = 0; k < 4; ++k) {
            // The comparisons act as 0 or 1 and walk round the box: (0, 0), (100, 0), (100, 100),
            // (0, 100).
            const int p = point(100.0 * (k == 1 || k == 2), 100.0 * (k >= 2), 0);
            unsigned char r[8];
            host::store_be32(r, std::uint32_t(p));
            host::store_be32(r + 4, std::uint32_t(k + 1));
            push(stack(stacks::kEndPts), r);
            pts.push_back(p);
        }
        return pts;
    }
    // The flag the last giitns call gave each point.
    static std::vector<std::string> states(const std::vector<int>& pts) {
        std::vector<std::string> out;
        for (int p : pts) {
            std::string flag;
            for (const auto& c : host::journal::calls())
                if (c.routine == "GIITNS" && c.key.rfind(std::to_string(p) + " ", 0) == 0)
                    flag = c.key.substr(c.key.find(' ') + 1);
            out.push_back(flag);
        }
        return out;
    }
    int curve_ = 0;
    const int one_ = 1;
};

TEST_F(SkinfFaceMarking, EdgeCurveGivesItsRecordsElementsOrIsRefused) {
    int a = 0, b = 0, ier = 0;
    ASSERT_EQ(skq2ec(&curve_, &a, &b, &ier), 0);
    EXPECT_EQ(a, box_.uprights[1]);
    EXPECT_EQ(b, box_.faces[1]);
    // A top edge is in no record, as the set-up pushes just one. The refusal must also clear the
    // first result, which still holds the upright from the call before.
    const int other = box_.tops[0];
    EXPECT_EQ(skq2ec(&other, &a, &b, &ier), 1);
    EXPECT_EQ(ier, 20036);
    EXPECT_EQ(a, 0);
    guerjo();
}

TEST_F(SkinfFaceMarking, DesignationMarksFacesAndShowsTheirEndPoints) {
    struct Case {
        const char* name;
        int mode;
        std::vector<int> before, marking, after;
        int marked;
        std::vector<std::string> states;
    };
    // The states follow the sides' start points. In the last case sides 2 and 3 are marked and
    // only point 3, where they meet, ends at "1". In the second case point 1 ends at "1" although
    // side 4, which also meets it, is unmarked, so the flag is not simply "both neighbours
    // marked".
    const Case cases[] = {
        {"mode 1 unmarks every face", 1, {-1, -2, 3, -4}, {}, {1, 2, 3, 4}, 1, {"0", "0", "0", "0"}},
        {"the host's marking gives the signs", 0, {1, 2, 3, 4}, {-1, -2}, {-1, -2, 3, 4}, 0, {"1", "1", "0", "0"}},
        {"a point between a marked and an unmarked face", 0, {1, 2, 3, 4}, {-2, -3}, {1, -2, -3, 4}, 0,
         {"0", "0", "1", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_marks(c.before);
        // The points of the case before are taken off first; otherwise the stack would hold more
        // than one entry for each side.
        int h = stack(stacks::kEndPts), ier = 0;
        gusemp(&h, &ier);
        const auto pts = end_points();
        // Declared answers play in order: each case declares its own.
        host::kernel::reset();
        // The reset also drops the face ends declared by the set-up, so they are declared again.
        declare_face_ends();
        host::kernel::Answer a;
        a.lists = {c.marking};
        host::kernel::declare("ISTLAR", "1", {});
        // The key holds the mode and side 1, the face that carries the upright, so a request with
        // another mode or face does not get this answer.
        host::kernel::declare("ISTFAS", host::kernel::key_of({c.mode, box_.faces[0]}), a);
        // The journal starts afresh after the points are made, so that states() reads the flags of
        // this designation alone.
        host::journal::reset();
        host::journal::record(true);
        int faceno = 0, skin = 0, marked = -1;
        ASSERT_EQ(skgcsa(&curve_, &c.mode, &faceno, &skin, &marked, &ier), 0) << ier;
        EXPECT_EQ(faceno, 1);
        EXPECT_EQ(skin, 1);
        EXPECT_EQ(marked, c.marked);
        EXPECT_EQ(marks(), c.after);
        EXPECT_EQ(states(pts), c.states);
    }
}

TEST_F(SkinfFaceMarking, TopologyFailureIsShownUntilTheNextDesignation) {
    struct Case {
        int code, error;
    };
    // Code 7 is passed on inside the error, 20100 + 7 = 20107, while 0 and 41 both give the
    // general 20040.
    for (const Case c : {Case{7, 20107}, Case{0, 20040}, Case{41, 20040}}) {
        SCOPED_TRACE(c.code);
        host::kernel::reset();
        host::kernel::Answer refused;
        refused.code = 5;
        host::kernel::declare("ISTLAR", "1", {});
        host::kernel::declare("ISTFAS", host::kernel::key_of({0, box_.faces[0]}), refused);
        host::kernel::Answer error;
        error.ints = {c.code};
        error.reals = {1, 2, 3, 4, 5, 6};
        host::kernel::declare("ISTERR", "", error);
        const int mode = 0;
        int faceno = 0, skin = 0, marked = 0, ier = 0;
        EXPECT_EQ(skgcsa(&curve_, &mode, &faceno, &skin, &marked, &ier), 1);
        EXPECT_EQ(ier, c.error);
        const auto listed = items(stack(stacks::kCleanup));
        ASSERT_EQ(listed.size(), 3u);
        // The sign tells the clean-up what to do: a negative entry only loses its highlight, as
        // the edge does, while the positive ones, the two points made for the display, are
        // deleted.
        EXPECT_EQ(listed[0], -curve_);
        EXPECT_TRUE(host::model::highlighted(model(), curve_));
        for (int p : {listed[1], listed[2]}) EXPECT_TRUE(host::model::highlighted(model(), p));
        // A refused marking leaves the face table as it was.
        EXPECT_EQ(marks(), (std::vector<int>{1, 2, 3, 4}));
        guerjo();

        // The next designation takes them off; the edge stays.
        host::kernel::declare("ISTFAS", host::kernel::key_of({1, box_.faces[0]}), {});
        const int unmark = 1;
        ASSERT_EQ(skgcsa(&curve_, &unmark, &faceno, &skin, &marked, &ier), 0) << ier;
        EXPECT_TRUE(items(stack(stacks::kCleanup)).empty());
        EXPECT_FALSE(host::model::highlighted(model(), curve_));
        // The curve has to survive, as the set-up makes it once and the next case designates it
        // again.
        EXPECT_TRUE(live(curve_));
        EXPECT_FALSE(live(listed[1]));
        EXPECT_FALSE(live(listed[2]));
    }
}

TEST_F(SkinfFaceMarking, EdgeOfNoSelectedSkinAddsItsSkinWithEndPoints) {
    namespace t = host::skin_topology;
    // With no skins and no faces in the topology, the box's faces still exist in the model but
    // belong to no selected skin.
    for (int w : {t::word::kSkins, t::word::kFaces}) t::set(w, 0);
    host::kernel::Answer added;
    // After the count of 2 come three words for each face, beginning with the face element and
    // ending with the number, 11 or 12, that later appears in the face table.
    added.ints = {0, 2, box_.faces[0], 1, 11, box_.faces[1], 1, 12};
    host::kernel::declare("ISTFAS", host::kernel::key_of({1, box_.faces[0]}), added);
    host::kernel::Answer marking;
    marking.lists = {{11}};
    // One designation in mode 0 thus takes two ISTFAS answers: mode 1 to add the skin, then mode 0
    // for the marking.
    host::kernel::declare("ISTFAS", host::kernel::key_of({0, box_.faces[0]}), marking);
    const int mode = 0;
    int faceno = 0, skin = 0, marked = 0, ier = 0;
    ASSERT_EQ(skgcsa(&curve_, &mode, &faceno, &skin, &marked, &ier), 0) << ier;
    EXPECT_EQ(skin, 1);
    EXPECT_EQ(faceno, 12);  // both faces are the edge's: the last counts
    EXPECT_EQ(marked, 1);
    // Face 11 is in the marking list with a plus sign and comes out positive; face 12 is not in
    // the list and comes out marked. In a skin already known, unlisted faces keep their sign
    // instead.
    EXPECT_EQ(marks(), (std::vector<int>{11, -12}));
    // An open skin of two faces has three end points: each start, then the last face's end.
    const int h = stack(stacks::kEndPts);
    std::vector<std::array<double, 4>> got;
    int size = 0, count = 0;
    ASSERT_EQ(gusinf(&h, &size, &count, &ier), 0);
    // This must stop the test, because the loop below indexes want, which has three entries, by
    // the count.
    ASSERT_EQ(count, 3);
    // The fourth number is the face's position in the topology, 1 or 2, not its number 11 or 12.
    // The last face appears twice, for its start and its end.
    const std::array<double, 4> want[] = {{0, 0, 0, 1}, {100, 0, 0, 2}, {100, 100, 0, 2}};
    for (int i = 1; i <= count; ++i) {
        unsigned char r[8];
        ASSERT_EQ(gusrea(&h, &i, r, &ier), 0);
        const int p = int(host::load_be32(r));
        const host::model::Word* rec = host::model::record(model(), p);
        ASSERT_NE(rec, nullptr);
        const auto b = host::model::block(rec);
        const std::array<double, 4>& w = want[i - 1];
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(host::model::get_real(b[std::size_t(k)]), w[std::size_t(k)], 1e-12);
        EXPECT_EQ(int(host::load_be32(r + 4)), int(w[3]));
    }
}

TEST_F(SkinfFaceMarking, BackOutMarksTheSkinAndReplaysWhatIsLeft) {
    // The topology has one skin, so 0 and 2 lie just outside the valid numbers on either side.
    for (const int bad : {0, 2}) {
        int ier = 0;
        EXPECT_EQ(skgmsa(&bad, &ier), 1);
        // Only the group of the code is checked: integer division by 10000 turns any code from
        // 20000 to 29999 into 2.
        EXPECT_EQ(host::error_trace().back().code / 10000, 2);
        guerjo();
    }
    int ier = 0;
    set_marks({1, 2, 3, 4});
    ASSERT_EQ(skgmsa(&one_, &ier), 0) << ier;
    EXPECT_EQ(marks(), (std::vector<int>{-1, -2, -3, -4}));
    // A designation of side 1 in mode 1 left: replayed, it unmarks the skin again.
    unsigned char d[16] = {};
    host::store_be32(d, 1);
    host::store_be32(d + 4, 1);
    push(stack(stacks::kDesig), d);
    // The same call as before, now with a designation on the stack, ends with the opposite signs.
    ASSERT_EQ(skgmsa(&one_, &ier), 0) << ier;
    EXPECT_EQ(marks(), (std::vector<int>{1, 2, 3, 4}));
}

// Face counts whose sum passes the integer range are a damaged table, not an index.
TEST_F(SkinfFaceMarking, BackOutRefusesFaceCountsBeyondTheTable) {
    namespace t = host::skin_topology;
    // The faces of skin 2 follow those of skin 1, so finding its range adds the two counts:
    // 2147483647 + 1 no longer fits a 32-bit integer.
    const std::int32_t counts[] = {std::numeric_limits<std::int32_t>::max(), 1};
    // Two skins are declared so that number 2 is itself valid and the refusal comes from the
    // counts.
    t::set(t::word::kSkins, 2);
    t::set(t::word::kFaceCount, t::put_table(counts));
    const int second = 2;
    int ier = 0;
    EXPECT_EQ(skgmsa(&second, &ier), 1);
    EXPECT_EQ(host::error_trace().back().code, 20004);
    guerjo();
}

TEST_F(SkinfFaceMarking, RadiusIsConstantOrALawForTheKernel) {
    struct Case {
        const char* name;
        std::vector<double> radii;
        bool law;
    };
    // The second case differs from the first by 0.0000001 in one radius, and that already has to
    // count as variable.
    const Case cases[] = {
        {"all at 5", {5.0, 5.0, 5.0}, false},
        {"one just off makes a law", {5.0, 5.0000001, 5.0}, true},
        {"three radius points of a variable radius", {4.0, 6.0, 8.0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int h = stack(stacks::kRadPts), ier = 0;
        gusemp(&h, &ier);
        const double positions[3] = {0.0, 0.5, 1.0};
        std::string key = host::kernel::key_of({box_.faces[0], 1, 1}) + " /";
        for (int k = 0; k < 3; ++k) {
            unsigned char r[32];
            skinf::engine::RadiusPoint{0, k + 1, c.radii[std::size_t(k)], 1, 0, positions[k]}.to(r);
            push(h, r);
            char buf[64];
            // %g prints six significant digits, so 5.0000001 appears as 5 and the first two cases
            // share the text " 1:0:5 2:0.5:5 3:1:5". The call counts below tell them apart, not
            // the key.
            std::snprintf(buf, sizeof buf, " %d:%g:%g", k + 1, positions[k], c.radii[std::size_t(k)]);
            key += buf;
        }
        host::kernel::Answer law;
        law.ints = {77};
        host::kernel::declare("ISGOFV", key, law);
        char handed[64];
        // The 77 returned by ISGOFV must reach SKSERO together with the first radius, as in "77 3
        // 4" for the variable case.
        std::snprintf(handed, sizeof handed, "77 3 %g", c.radii[0]);
        host::kernel::declare("SKSERO", handed, {});
        host::journal::reset();
        host::journal::record(true);
        const int option = 3;
        double radius = 0;
        ASSERT_EQ(skgsar(&one_, &option, &radius, &ier), 0) << ier;
        // The first point's radius is returned even when a law is made: 4 for the radii 4, 6 and
        // 8.
        EXPECT_EQ(radius, c.radii[0]);
        EXPECT_EQ(host::journal::count("ISGOFV"), c.law ? 1 : 0);
        EXPECT_EQ(host::journal::count("SKSERO"), c.law ? 1 : 0);
        EXPECT_EQ(host::journal::count("ISGDOU"), c.law ? 1 : 0);
    }
}

TEST_F(SkinfFaceMarking, RadiusWithoutRadiusPointsFails) {
    // No radius point is pushed here, so there is no first radius to return and the call has to
    // fail.
    const int option = 3;
    double radius = -1;
    int ier = 0;
    EXPECT_EQ(skgsar(&one_, &option, &radius, &ier), 1);
    EXPECT_EQ(host::error_trace().back().code, 110004);
    guerjo();
}

}  // namespace
