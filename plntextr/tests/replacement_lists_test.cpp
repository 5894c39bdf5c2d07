// Replacement of drawn graphics and the traces in a plane, on two plates meeting in an L.
#include <cstring>
#include <gtest/gtest.h>

#include "host/kernel/face_cutting.h"
#include "host/objects/objects.h"
#include "host/ship/plane_traces.h"
#include "plntextr/tests/ship_drawing_fixture.h"

namespace {

namespace objects = host::objects;

// Supplies the model, its plate faces and the helpers that read drawn curves back. Tests compare
// counts of elements and lists before and after a call, so whatever they need themselves has to be
// made before the first count is taken.
class ReplacementLists : public ShipDrawingTest {
  protected:
    // A plate square to x at x = 5 (y 0 to 10) and one square to y at y = 10 (x 5 to 15), both
    // from z = -1 to 1; the view plane is z = 0 unless a test builds its own model.
    void SetUp() override {
        ShipDrawingTest::SetUp();
        // Box frames are cleared at both ends, so a frame set for an object number in one test
        // cannot apply to the same number in the next.
        host::ship::reset_box_frames();
        build("bplane 0 0 0 1 0 0 0 1 0", "0 0 0 1 0 0 0 1 0");
        for (const char* c : {"J7STIFF0", "F2BPLATE", "F2PLAGRR"}) objects::define_class(c);
    }
    void TearDown() override {
        host::ship::reset_box_frames();
        ShipDrawingTest::TearDown();
    }
    void build(const char* bplane, const char* plane) {
        // The order of the planes matters, since they are told apart by position: the view plane
        // first, then x = 5, y = 10 and x = 15. Each is given by an origin and two directions
        // lying in it.
        model(std::string("draft D1\n") + bplane + "\nview 1 0 0 0 -100 100 100 -100\nplane " + plane +
              "\nplane 5 0 0 0 1 0 0 0 1\nplane 0 10 0 1 0 0 0 0 1\nplane 15 0 0 0 1 0 0 0 1\n");
        int planes[4] = {}, after = 0;
        // Each search starts after the element just found, so the four planes come out in the
        // order they were written.
        for (int& p : planes) after = p = hm::next_element(m(), after, hm::kind::kPlane, 1);
        view_plane_ = planes[0];
        // The boxes hold low and high limits for x, y and z and cut each plane down to a plate.
        // The first cuts x = 5 to y 0 to 10, the second cuts y = 10 to x 5 to 15, and the third,
        // below, cuts x = 15 to y 10 to 20. Neighbouring plates therefore share the corners (5,
        // 10) and (15, 10).
        const double box1[6] = {0, 10, 0, 10, -1, 1}, box2[6] = {5, 15, 0, 20, -1, 1};
        int ier = 0;
        ASSERT_EQ(klupln(&planes[1], box1, &face1_, &ier), 0);
        ASSERT_EQ(klupln(&planes[2], box2, &face2_, &ier), 0);
        const double box3[6] = {10, 20, 10, 20, -1, 1};
        ASSERT_EQ(klupln(&planes[3], box3, &face3_, &ier), 0);
    }
    // The points of a drafting line string.
    std::vector<std::array<double, 2>> line_string(int elem) {
        // An element that is missing or is not a line string gives an empty result, which the size
        // check in expect_points then turns into a failure.
        std::vector<std::array<double, 2>> out;
        const hm::Word* r = hm::record(m(), elem);
        if (!r || hm::header(r).type != hm::kind::kLineString) return out;
        const auto b = hm::block(r);
        // The count is in the first 16 bits of the block and the coordinates follow in pairs, so
        // the third point, i = 2, is read from words 5 and 6.
        for (int i = 0; i < hm::get16(b[0], 0); ++i)
            out.push_back({hm::get_real(b[1 + 2 * i]), hm::get_real(b[2 + 2 * i])});
        return out;
    }
    // The points, taken from whichever end comes first, against the expected ones.
    static void expect_points(std::vector<std::array<double, 2>> got, std::vector<std::array<double, 2>> want) {
        // The sizes have to agree before the first points are compared. At least one expected
        // point is needed, because the next line reads the first of each. The curve is reversed
        // when its first point is off, as the direction of a trace is not part of what is tested.
        ASSERT_EQ(got.size(), want.size());
        if (std::hypot(got[0][0] - want[0][0], got[0][1] - want[0][1]) > 1e-9) std::reverse(got.begin(), got.end());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_LT(std::hypot(got[i][0] - want[i][0], got[i][1] - want[i][1]), 1e-9) << i;
    }
    // A stiffener on a plate whose plate groups stand for the two plates.
    int stiffener() {
        // Builds the chain the trace has to follow: the stiffener has a plate, and the plate has
        // one group for each of the first two faces, with the face attached to the group. The
        // third face is left out, so a trace from here is the plain L.
        int ier = 0;
        const int s = objects::create(1, "J7STIFF0", &ier), plate = objects::create(1, "F2BPLATE", &ier);
        EXPECT_EQ(objects::link({1, s}, "HAS", "HAS_GRPH", {1, plate}), 0);
        for (int face : {face1_, face2_}) {
            const int group = objects::create(1, "F2PLAGRR", &ier, {}, {}, {}, face);
            EXPECT_EQ(objects::link({1, plate}, "HAS", "HAS_GRPH", {1, group}), 0);
        }
        return s;
    }

    // Element numbers of the model built last. A test that calls build again must use these fresh
    // values and make its lists anew.
    int view_plane_ = 0, face1_ = 0, face2_ = 0, face3_ = 0;
};

struct Entry {
    int elem;
    std::vector<int> sub;  // empty with has_sub false: no sub-list
    bool has_sub = true;
};

// An entry's own element number is taken out of its sub-list and the new one is added to the first
// sub-list there is. In the first case 11 and 13 go and 50 takes the place of 11, while 99 stays
// because it is not the number of its entry. A second replacement is appended, giving 50, 51. The
// element 0 is entered like any other number.
TEST_F(ReplacementLists, TheNewElementGoesIntoTheFirstSubListAndOwnGraphicsAreGivenUp) {
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        std::vector<int> replacements;
        std::vector<std::vector<int>> after;
    } cases[] = {
        {"once", {{11, {11}}, {12, {}, false}, {13, {13}}, {14, {99}}}, {50}, {{50}, {}, {}, {99}}},
        {"twice", {{11, {11}}, {12, {}, false}, {13, {13}}, {14, {99}}}, {50, 51}, {{50, 51}, {}, {}, {99}}},
        {"with no graphics", {{11, {11}}, {13, {13}}}, {0}, {{0}, {}}},
        {"first already replaced", {{14, {99}}, {11, {11}}}, {50}, {{99, 50}, {}}},
        {"first without sub-list", {{12, {}, false}, {11, {11}}}, {50}, {{}, {50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> subs;
        int list = 0, size = 28, ier = 0, at = 0;
        ASSERT_EQ(gusini(&size, &list, &ier), 0);
        own(list);
        for (const Entry& e : c.entries) {
            plntextr::MemberRecord r{};
            r.elem = e.elem;
            // Handle 0 stands for an entry without a sub-list. The replacement has to pass over
            // it, and it reads back as empty in the comparison below.
            r.drawn = e.has_sub ? list_of(e.sub) : 0;
            subs.push_back(r.drawn);
            ASSERT_EQ(guspus(&list, &r, &at, &ier), 0);
        }
        for (int element : c.replacements) {
            // The code starts at -1 so that the check for 0 shows it was written.
            ier = -1;
            ASSERT_EQ(rtbgrep(&n_, &list, &element, &ier), 0);
            EXPECT_EQ(ier, 0);
        }
        for (std::size_t i = 0; i < subs.size(); ++i) EXPECT_EQ(read_words(subs[i]), c.after[i]) << i;
    }
    // A sub-list that cannot be read fails the replacement.
    int list = 0, size = 28, ier = 0, at = 0;
    ASSERT_EQ(gusini(&size, &list, &ier), 0);
    own(list);
    plntextr::MemberRecord r{};
    r.elem = 11;
    // A number that is no list, unlike the 0 above, which is skipped.
    r.drawn = 987654;
    ASSERT_EQ(guspus(&list, &r, &at, &ier), 0);
    const int element = 50;
    EXPECT_EQ(rtbgrep(&n_, &list, &element, &ier), 1);
    EXPECT_NE(ier, 0);
}

// Each case widens one level and keeps the other at its normal length: 64 bytes instead of 28 for
// the entries, or 16 instead of 4 for the sub-list. Both have to end in the bad length code.
TEST_F(ReplacementLists, ListsOfWiderRecordsAreRefusedBeforeARecordIsRead) {
    // A graphic-element list, or a sub-list of one, with records wider than the reader's own: read
    // whole they would run past the record.
    struct Case {
        const char* what;
        int list_size, sub_size;
    } cases[] = {{"wide entries", 64, 4}, {"wide sub-list", 28, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int list = 0, sub = 0, ier = 0, at = 0;
        ASSERT_EQ(gusini(&c.list_size, &list, &ier), 0);
        own(list);
        ASSERT_EQ(gusini(&c.sub_size, &sub, &ier), 0);
        own(sub);
        // The buffer is as long as the widest record used, because a push takes as many bytes as
        // the list's record length. It is pushed as zeros into the sub-list first and then carries
        // the member record at its front.
        std::vector<unsigned char> wide(64, 0);
        ASSERT_EQ(guspus(&sub, wide.data(), &at, &ier), 0);
        plntextr::MemberRecord r{};
        r.elem = 11;
        r.drawn = sub;
        std::memcpy(wide.data(), &r, sizeof r);
        ASSERT_EQ(guspus(&list, wide.data(), &at, &ier), 0);
        const int element = 50;
        EXPECT_EQ(rtbgrep(&n_, &list, &element, &ier), 1);
        EXPECT_EQ(ier, host::err::kBadLength);
    }
}

TEST_F(ReplacementLists, ThePlateGroupOfTheOwningObjectIsTracedAsAPolyline) {
    const int s = stiffener();
    // Counted after the stiffener was made, so the one extra element allowed below is the polyline
    // and no list may remain.
    const int before = live();
    const auto lists = host::host_storage_counts().lists;
    int poly = 0, ier = -1;
    ASSERT_EQ(rtaubhl(&n_, &s, &view_plane_, &poly, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(live(), before + 1) << "only the polyline stays";
    EXPECT_EQ(host::host_storage_counts().lists, lists);
    auto pts = polyline(poly);
    // Each straight piece of the trace at density 2: its ends and its middle.
    ASSERT_EQ(pts.size(), 5u);
    // The trace may start at either end, x = 5 or x = 15, and is turned to start at 5. Two
    // straight pieces of three points share the corner, which makes the five points: 3 + 3 - 1.
    if (pts[0][0] > 10) std::reverse(pts.begin(), pts.end());
    const P3 want[5] = {{5, 0, 0}, {5, 5, 0}, {5, 10, 0}, {10, 10, 0}, {15, 10, 0}};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_LT(dist(pts[i], want[i]), 1e-9) << i;

    // An object related to nothing has no trace.
    int loose = objects::create(1, "J7STIFF0", &ier);
    poly = -1;
    ASSERT_EQ(rtaubhl(&n_, &loose, &view_plane_, &poly, &ier), 0);
    EXPECT_EQ(poly, 0);
    EXPECT_EQ(ier, 0);
}

// Attributes are set on the second face alone, and it is the last in the list. Finding them on the
// drawn line therefore shows which element they were taken from.
TEST_F(ReplacementLists, TheTraceOfAListIsDrawnWithItsLastElementsAttributes) {
    int ier = 0;
    const int colour = 5, line_type = 3, thickness = 2;
    ASSERT_EQ(giccol(&n_, &face2_, &colour, &ier) || gictxt(&n_, &face2_, &line_type, &ier) ||
                  gicthk(&n_, &face2_, &thickness, &ier),
              0);
    const int list = list_of({face1_, face2_});
    const int before = live();
    int drawn = 0;
    ASSERT_EQ(rtaubhd(&n_, &list, &view_plane_, &drawn, &ier), 0);
    EXPECT_EQ(live(), before + 1);
    expect_points(line_string(drawn), {{5, 0}, {5, 10}, {15, 10}});
    const hm::Header h = hm::header(hm::record(m(), drawn));
    EXPECT_EQ(h.colour, 5);
    EXPECT_EQ(h.line_type, 3);
    EXPECT_EQ(h.thickness, 2);

    // With no box the trimmed trace is the same; an empty list traces nothing.
    const int no_boxes = list_of({});
    int same = 0;
    // The trace kind is passed with its length, 4 here; the box test below passes the blank-padded
    // form with 8.
    ASSERT_EQ(rtaubhp(&n_, &list, &view_plane_, "DECK", &no_boxes, &same, &ier, 4), 0);
    expect_points(line_string(same), {{5, 0}, {5, 10}, {15, 10}});
    // Pieces listed out of their order are chained end to end.
    const int unordered = list_of({face3_, face1_, face2_});
    int chained = 0;
    ASSERT_EQ(rtaubhd(&n_, &unordered, &view_plane_, &chained, &ier), 0);
    expect_points(line_string(chained), {{5, 0}, {5, 10}, {15, 10}, {15, 20}});
    // No element to trace is not an error: the result is 0 and the output is overwritten with 0.
    const int empty = list_of({});
    drawn = -1;
    ASSERT_EQ(rtaubhd(&n_, &empty, &view_plane_, &drawn, &ier), 0);
    EXPECT_EQ(drawn, 0);
}

// A frame is a corner followed by three edge vectors. In the first case the corner x is 8 and the
// first edge is 4 long, so the part between x = 8 and x = 12 is kept and the leg at x = 5 drops
// out. For the section, the third edge runs from z = -0.5 to 0.5. In the last case the faces at x
// = 0 and x = 30 do not meet the plane x = 10, so the trace stays whole.
TEST_F(ReplacementLists, ABoxKeepsThePartOfTheTraceAcrossTheAxisTheTraceKindNames) {
    struct Case {
        const char* what;
        const char* bplane;
        const char* plane;
        const char* kind;
        std::array<double, 12> frame;
        std::vector<std::array<double, 2>> drawn;
    } cases[] = {
        {"a deck, between the faces across the first axis", "bplane 0 0 0 1 0 0 0 1 0", "0 0 0 1 0 0 0 1 0",
         "DECK    ", {8, 0, -1, 4, 0, 0, 0, 20, 0, 0, 0, 2}, {{8, 10}, {12, 10}}},
        {"a section, between the faces across the third axis", "bplane 10 0 0 0 1 0 0 0 1", "10 0 0 0 1 0 0 0 1",
         "SECTION ", {0, 0, -0.5, 30, 0, 0, 0, 20, 0, 0, 0, 1}, {{10, -0.5}, {10, 0.5}}},
        {"a deck on a plane above the model's origin, its corner at the plane's height",
         "bplane 0 0 0.5 1 0 0 0 1 0", "0 0 0.5 1 0 0 0 1 0", "DECK    ", {8, 0, -1, 4, 0, 0, 0, 20, 0, 0, 0, 2},
         {{8, 10}, {12, 10}}},
        {"a deck whose faces miss the section's trace", "bplane 10 0 0 0 1 0 0 0 1", "10 0 0 0 1 0 0 0 1",
         "DECK    ", {0, 0, -0.5, 30, 0, 0, 0, 20, 0, 0, 0, 1}, {{10, -1}, {10, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The model is replaced for each case, so the box object and both lists have to be made
        // after this line.
        build(c.bplane, c.plane);
        int ier = 0;
        const int box = objects::create(1, "F2BPLATE", &ier);
        host::ship::set_box_frame(1, box, c.frame);
        const int list = list_of({face1_, face2_}), boxes = list_of({box});
        const int before = live();
        int drawn = 0;
        ASSERT_EQ(rtaubhp(&n_, &list, &view_plane_, c.kind, &boxes, &drawn, &ier, 8), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(live(), before + 1) << "the lines, crossings and trace are erased";
        expect_points(line_string(drawn), c.drawn);
    }
}

// The failures walk through the host calls of both traces. A routine the callback did not call
// would let it succeed and break the check for result 1, so the names must follow the calls really
// made.
TEST_F(ReplacementLists, EachFailingHostCallLeavesNoTemporaryNorList) {
    int ier = 0;
    const int box = objects::create(1, "F2BPLATE", &ier);
    host::ship::set_box_frame(1, box, {8, 0, -1, 4, 0, 0, 0, 20, 0, 0, 0, 2});
    const int s = stiffener();
    const int list = list_of({face1_, face2_}), boxes = list_of({box});
    for (const char* routine : {"GUSREA", "SH2UAIS5", "GSMXK2", "GIRMAT", "GIRBOX", "GCWLN", "GSOXLC", "GSMLMP",
                                "GIXPRD", "GIRVIS", "GICCOL", "GICTXT", "GICTHK"}) {
        SCOPED_TRACE(routine);
        const int before = live();
        const auto lists = host::host_storage_counts().lists;
        host::journal::fail(routine, 4711);
        int drawn = -1;
        EXPECT_EQ(rtaubhp(&n_, &list, &view_plane_, "DECK", &boxes, &drawn, &ier, 4), 1);
        // The host's own number comes through unchanged, and the cleanup that follows the failure
        // must not replace it.
        EXPECT_EQ(ier, 4711);
        EXPECT_EQ(drawn, 0);
        EXPECT_EQ(live(), before);
        EXPECT_EQ(host::host_storage_counts().lists, lists);
        // Clears the injected failure, so that the next routine is tested on its own.
        host::journal::reset();
        guerjo();
    }
    // The same checks for the trace that starts from an object, with the routines that find the
    // plate groups included.
    for (const char* routine : {"GJ0ERX", "GJ0RSE1", "GUSREA", "GJ0GSG", "SH2UAIS5", "GSMXK2", "GSDICV", "GCWSLO"}) {
        SCOPED_TRACE(std::string(routine) + " in the trace of the plate group");
        const int before = live();
        const auto lists = host::host_storage_counts().lists;
        host::journal::fail(routine, 4711);
        int poly = -1;
        EXPECT_EQ(rtaubhl(&n_, &s, &view_plane_, &poly, &ier), 1);
        EXPECT_EQ(ier, 4711);
        EXPECT_EQ(poly, 0);
        EXPECT_EQ(live(), before);
        EXPECT_EQ(host::host_storage_counts().lists, lists);
        host::journal::reset();
        guerjo();
    }
}

}  // namespace
