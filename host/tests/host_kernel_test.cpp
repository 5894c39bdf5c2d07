// The analytic kernel's distances and the playback of declared kernel results.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "host/endian.h"
#include "host/journal/journal.h"
#include "host/kernel/declared.h"
#include "host/kernel/distances.h"
#include "host/kernel/error_records.h"
#include "host/kernel/record_arrays.h"
#include "host/kernel/skin_kernels.h"
#include "host/lists/handle_lists.h"
#include "host/model/skins.h"
#include "host/lists/lists.h"
#include "host/tests/model_fixture.h"

using namespace host::model;
using host::kernel::Answer;
using host::kernel::made;

namespace {

// Drives the kernel's entry points against a new model in slot 1. Some tests build points and
// lines there and ask for distances, touching or list services; others declare an Answer for a
// named routine and then call it, comparing the playback with what the store and the lists hold
// afterwards. A later fixture adds a skin of two square faces and meets it with points and lines.
// Refused calls return 1 and put the reason in ier. Declarations and injected faults live outside
// the fixture object, so tear-down has to clear them.
class Kernel : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        host::kernel::reset();
        host::model::put(1, make_model(1000.0, 1.0));
    }
    void TearDown() override {
        host::kernel::reset();
        host::journal::reset();
        ModelTest::TearDown();
    }
    // Gives back the element number. EXPECT is used because a gtest ASSERT cannot stand in a
    // function that returns a value; after a failure the caller still gets whatever e holds.
    int point(double x, double y, double z) {
        const double p[3] = {x, y, z};
        int e = 0;
        EXPECT_EQ(make_point(*slot(1), p, &e), 0);
        return e;
    }
    int line(std::array<double, 3> a, std::array<double, 3> b) {
        int e = 0;
        EXPECT_EQ(make_line(*slot(1), a.data(), 1, b.data(), 1, &e), 0);
        return e;
    }
    // The model number, kept as a member because the routines take their inputs by address.
    const int one_ = 1;
};


TEST_F(Kernel, DistancesBetweenPointsAndSegments) {
    struct Case {
        const char* name;
        int a, b;
        double want;
    };
    // Building the table creates all the elements before the first distance is asked. The segments
    // are bounded: from (13, 4, 0) the nearest place is the end (10, 0, 0), 3 and 4 away, hence 5,
    // where the endless line would give 4. The skew pair is closest at (5, 0, 0) and (5, 0, 3),
    // hence 3.
    const Case cases[] = {
        {"two points", point(0, 0, 0), point(3, 4, 0), 5.0},
        {"a point over a segment", point(5, 2, 0), line({0, 0, 0}, {10, 0, 0}), 2.0},
        {"a point beyond the segment's end", point(13, 4, 0), line({0, 0, 0}, {10, 0, 0}), 5.0},
        {"skew segments", line({0, 0, 0}, {10, 0, 0}), line({5, -5, 3}, {5, 5, 3}), 3.0},
        {"parallel segments", line({0, 0, 0}, {10, 0, 0}), line({2, 1, 0}, {4, 1, 0}), 1.0},
        {"segments apart along their line", line({0, 0, 0}, {1, 0, 0}), line({4, 0, 0}, {6, 0, 0}), 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double d = -1;
        int ier = -1;
        ASSERT_EQ(gsoioo(&one_, &c.a, &c.b, &d, &ier), 0);
        EXPECT_NEAR(d, c.want, 1e-12);
    }
    // An origin followed by two directions, here the plane z = 0. A plane is neither a point nor a
    // segment, so the distance is refused by kind.
    const std::array<double, 9> z0{0, 0, 0, 1, 0, 0, 0, 1, 0};
    int plane = 0, ier = 0;
    double d = 0;
    ASSERT_EQ(make_plane(*slot(1), z0, &plane), 0);
    const int p = point(0, 0, 0);
    EXPECT_EQ(gsoioo(&one_, &p, &plane, &d, &ier), 1);
    EXPECT_EQ(ier, err::kWrongKind);
}

TEST_F(Kernel, PointsTouchWithinThePointTolerance) {
    double curve = 0, tol = 0, infinity = 0, sag = 0, distance = 0;
    int ier = 0;
    ASSERT_EQ(girtol(&one_, &curve, &tol, &infinity, &sag, &distance, &ier), 0);
    // With a tolerance of zero the near and far points would both fall on the origin and the test
    // would tell nothing.
    ASSERT_GT(tol, 0.0);
    // The two points stand on either side of the tolerance, at 0.9 and 1.1 of it, so the result at
    // exactly the tolerance is left open.
    const int o = point(0, 0, 0), near = point(0.9 * tol, 0, 0), far = point(1.1 * tol, 0, 0);
    for (auto [other, want] : {std::pair{near, 1}, {far, 0}}) {
        // Neither of the two answers, 0 and 1, so a relation left unwritten is noticed.
        int relation = -1;
        ASSERT_EQ(gsoiee(&one_, &o, &other, &relation, &ier), 0);
        EXPECT_EQ(relation, want);
    }
    const std::array<double, 9> z0{0, 0, 0, 1, 0, 0, 0, 1, 0};
    int plane = 0, relation = 0;
    ASSERT_EQ(make_plane(*slot(1), z0, &plane), 0);
    EXPECT_EQ(gsoiee(&one_, &o, &plane, &relation, &ier), 1);
    EXPECT_EQ(ier, err::kWrongKind);
    guerjo();
}

TEST_F(Kernel, ErrorCodeListsAreSortedThenPackedInOnePiece) {
    // Entry sizes in bytes: four for a list of integers, eight for the wider list that is refused
    // below.
    const int four = 4, eight = 8, one = 1, zero = 0;
    int list = 0, ier = 0, at = 0;
    ASSERT_EQ(gusini(&four, &list, &ier), 0);
    // Holds a negative code and two repeated ones: -4 must sort first, which needs a signed
    // comparison, and the repeats must survive the sort and go only in the packing.
    for (int v : {20030, 20016, -4, 20016, 20017, 20030}) ASSERT_EQ(host::push_handle(list, v, &ier, &at), 0);
    // Reads the list anew on each call, with its present count and positions from 1, so the same
    // helper shows the six sorted entries and then the four packed ones.
    const auto entries = [&] {
        std::vector<int> out;
        int size = 0, count = 0;
        EXPECT_EQ(gusinf(&list, &size, &count, &ier), 0);
        for (int i = 1; i <= count; ++i) {
            int v = 0;
            EXPECT_EQ(host::read_handle(list, i, &v, &ier), 0);
            out.push_back(v);
        }
        return out;
    };
    ASSERT_EQ(skstri(&list, &one, &zero, &ier), 0);
    EXPECT_EQ(entries(), (std::vector<int>{-4, 20016, 20016, 20017, 20030, 20030}));
    ASSERT_EQ(skstas(&list, &one, &zero, &ier), 0);
    EXPECT_EQ(entries(), (std::vector<int>{-4, 20016, 20017, 20030}));
    // A list of wider entries is refused and left as it was.
    int wide = 0;
    const unsigned char rec[8] = {9, 9, 9, 9, 1, 1, 1, 1};
    ASSERT_EQ(gusini(&eight, &wide, &ier), 0);
    ASSERT_EQ(guspus(&wide, rec, &at, &ier), 0);
    EXPECT_EQ(skstri(&wide, &one, &zero, &ier), 1);
    EXPECT_EQ(ier, host::err::kBadLength);
    int size = 0, count = 0;
    EXPECT_EQ(gusinf(&wide, &size, &count, &ier), 0);
    EXPECT_EQ(count, 1);
    gusend(&wide, &ier);
    gusend(&list, &ier);
    guerjo();
}

TEST_F(Kernel, DeclaredResultsArePlayedIntoTheStoreInOrder) {
    Answer first;
    // The skin's words refer to the first element through made(1). On playback that mark becomes
    // the element's number in the store, which the test can only learn after the call.
    first.creates = {{1, 1, {}}, {kind::kSkin, 1, {1, 0, made(1), 1}}};
    // One inner list for each of the routine's five output lists. The first names the skin before
    // the point, the reverse of their creation, so the order read back must come from the
    // declaration.
    first.lists = {{made(2), made(1)}, {}, {-1}, {}, {1}};
    // A code other than 0 makes the call return 1, yet the elements and lists are still delivered.
    first.code = 2997;
    Answer second;
    second.lists = {{}, {}, {}, {}, {}};
    // The key spells the call's arguments 4, 1, 5 and -1, that is s1, plus, s2 and minus. Two
    // answers under one key are used in the order they were declared.
    host::kernel::declare("GSSTSK", "4 1 5 -1", first);
    host::kernel::declare("GSSTSK", "4 1 5 -1", second);
    const int s1 = 4, s2 = 5, plus = 1, minus = -1, radii = 0;
    int lists[5] = {}, ier = 0;
    EXPECT_EQ(gsstsk(&one_, &s1, &plus, &s2, &minus, &radii, &lists[0], &lists[1], &lists[2], &lists[3], &lists[4], &ier), 1);
    EXPECT_EQ(ier, 2997);
    // Elements are appended in the order of creation, so the skin is the last one and the point
    // stands just before it.
    const int skin = slot(1)->elements(), pt = skin - 1;
    int n = 0, size = 0, v = 0;
    const int at1 = 1, at2 = 2;
    ASSERT_EQ(gusinf(&lists[0], &size, &n, &ier), 0);
    ASSERT_EQ(n, 2);
    host::read_handle(lists[0], at1, &v, &ier);
    EXPECT_EQ(v, skin);
    host::read_handle(lists[0], at2, &v, &ier);
    EXPECT_EQ(v, pt);
    host::read_handle(lists[2], at1, &v, &ier);
    EXPECT_EQ(v, -1);  // a side value stays as it is
    std::vector<SkinFace> faces;
    ASSERT_TRUE(skin_faces(*slot(1), skin, faces));
    // Shows that made(1) inside the skin's block was replaced by the point's number too, not only
    // the marks in the lists.
    EXPECT_EQ(faces.front().face, pt);
    // The lists belong to the caller, who ends them before the same variables receive the handles
    // of the next call.
    for (int& l : lists) gusend(&l, &ier);
    // The second answer, then the second again: the last one stays.
    for (int k = 0; k < 2; ++k) {
        // The second answer sets no code, so the call returns 0, unlike the first.
        EXPECT_EQ(gsstsk(&one_, &s1, &plus, &s2, &minus, &radii, &lists[0], &lists[1], &lists[2], &lists[3], &lists[4], &ier), 0);
        for (int& l : lists) gusend(&l, &ier);
    }
}

TEST_F(Kernel, ACallWithoutADeclarationOrWithAnInjectedFaultMakesNothing) {
    const int s1 = 4, s2 = 5, plus = 1, radii = 0;
    // Starting at -1 shows that a refused call sets each list handle to 0 instead of leaving the
    // caller's value.
    int lists[5] = {-1, -1, -1, -1, -1}, ier = 0;
    const int before = slot(1)->elements();
    EXPECT_EQ(gsstsk(&one_, &s1, &plus, &s2, &plus, &radii, &lists[0], &lists[1], &lists[2], &lists[3], &lists[4], &ier), 1);
    EXPECT_EQ(ier, host::kernel::kNotDeclared);
    // The message carries the routine's name, which tells the reader of a failed run what has to
    // be declared.
    EXPECT_NE(host::error_message(ier).find("GSSTSK"), std::string::npos);
    for (int l : lists) EXPECT_EQ(l, 0);
    Answer bad;
    bad.creates = {{1, 1, {}}};
    bad.lists = {{made(2)}};  // names an element the call did not make
    host::kernel::declare("GSSTSK", "", bad);
    EXPECT_EQ(gsstsk(&one_, &s1, &plus, &s2, &plus, &radii, &lists[0], &lists[1], &lists[2], &lists[3], &lists[4], &ier), 1);
    EXPECT_EQ(ier, host::kernel::kNotDeclared);
    // The answer also declared one valid element. The unchanged count shows that it did not stay
    // behind when the list's made(2) could not be resolved.
    EXPECT_EQ(slot(1)->elements(), before);
    // An injected fault comes back with its own code, 12, and not as kNotDeclared.
    host::journal::fail("GSSTSK", 12);
    EXPECT_EQ(gsstsk(&one_, &s1, &plus, &s2, &plus, &radii, &lists[0], &lists[1], &lists[2], &lists[3], &lists[4], &ier), 1);
    EXPECT_EQ(ier, 12);
    guerjo();
}

TEST_F(Kernel, ASuccessDeclaredWithTooFewValuesIsRefusedAndMakesNothing) {
    const int curve = 7, mode = 1, previous = 0;
    double positions[2] = {};
    int ends[2] = {}, flags[2] = {}, edge = 0, last = 0, bounded = 0, skin = -1, list = 0, ier = 0;
    struct Case {
        const char* routine;
        std::vector<std::int32_t> ints;
        // The lambdas capture by reference, so the list handle opened after this table is built is
        // the one that SKSSKI receives.
        std::function<int()> call;
    };
    const Case cases[] = {
        {"GSLIMP", {made(1), made(2)}, [&] { return gslimp(&one_, &curve, &mode, positions, ends, flags, &ier); }},
        {"GISEDG", {9}, [&] { return gisedg(&one_, &curve, &previous, &edge, &last, &bounded, &ier); }},
        {"SKSSKI", {}, [&] { return sksski(&list, &skin, &ier); }},
    };
    const int four = 4;
    ASSERT_EQ(gusini(&four, &list, &ier), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.routine);
        // A last answer stays in force, so each case starts by dropping the declarations of the
        // one before.
        host::kernel::reset();
        Answer a;
        // Two elements are made so that made(1) and made(2) are both valid names; the refusal must
        // then come from the missing values. GISEDG, for instance, gets one integer for its three
        // outputs.
        a.creates = {{1, 1, {}}, {1, 1, {}}};
        a.lists = {{made(1)}};
        a.ints = c.ints;
        if (c.ints.empty()) a = {};  // nothing made and nothing named
        host::kernel::declare(c.routine, "", a);
        const int before = slot(1)->elements();
        EXPECT_EQ(c.call(), 1);
        EXPECT_EQ(ier, host::kernel::kNotDeclared);
        // Two of the cases declare elements to create, so an unchanged count shows that nothing of
        // a short answer is kept.
        EXPECT_EQ(slot(1)->elements(), before);
        guerjo();
    }
    // It began at -1, so the 0 was written by the refused SKSSKI call.
    EXPECT_EQ(skin, 0);
    gusend(&list, &ier);
}

TEST_F(Kernel, AnAttributeOutsideTheRecordIsRefused) {
    host::kernel::ErrorRecord r;
    r.type = "MSP_PR_SOL_V4_R0";
    r.number = 1;
    // One integer and one stream are all the record holds, so an attribute number of 2 lies
    // outside it with either sign.
    r.integers["CONVERTI"] = 4;
    r.streams["BREP_GR1"] = std::vector<Word>(2);
    host::kernel::push_error_record(r);
    const int record = 1;
    std::int64_t value = 0;
    int ier = 0;
    // The smallest int is among them because its negation does not fit an int; a range check that
    // negates first would overflow.
    for (const int attribute : {0, 2, -2, std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(attribute);
        EXPECT_EQ(geredof(&record, &attribute, &value, &ier), 1);
        EXPECT_EQ(ier, host::kernel::kNoRecordAttribute);
        guerjo();
    }
    host::kernel::reset_error_records();
}

TEST_F(Kernel, TakingAnEntryOffAListKeepsTheOthersInOrderOrLeavesThemAll) {
    // Records of odd sizes as well as the stacks' own; a refused position or a failure on the
    // way leaves every entry where it was.
    struct Case {
        // The size of a record in bytes, and the position to take off, counted from 1. With three
        // records, 0, 4 and -1 are refused.
        int size, position;
        const char* inject;  // a list routine told to fail, or nullptr
        int answer;          // -1: either, as long as the list is whole or short of that entry only
    };
    const Case cases[] = {
        {1, 1, nullptr, 0},    {3, 2, nullptr, 0},    {36, 3, nullptr, 0},  {16, 1, "GUSPUS", -1},
        {36, 2, "GUSREA", -1}, {12, 0, nullptr, 1}, {12, 4, nullptr, 1}, {12, -1, nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " position " << c.position);
        int list = 0, ier = 0, at = 0;
        ASSERT_EQ(gusini(&c.size, &list, &ier), 0);
        std::vector<unsigned char> rec(std::size_t(c.size));
        // Each record is filled with one repeated byte, so a record put together from two
        // neighbours shows up as unequal bytes when read back.
        for (unsigned char v : {10, 20, 30}) {
            std::fill(rec.begin(), rec.end(), v);
            ASSERT_EQ(guspus(&list, rec.data(), &at, &ier), 0);
        }
        if (c.inject) host::journal::fail(c.inject, 9);
        const int answer = sksost(&list, &c.position, &ier);
        // Has to come before the list is read back: a fault still set on GUSREA would strike the
        // test's own reads.
        host::journal::reset();
        // With an injected fault the routine may fail or succeed. The check below follows the
        // answer it gave: all three records after a failure, the other two after a success.
        if (c.answer >= 0) {
            EXPECT_EQ(answer, c.answer);
        }
        std::vector<int> left;
        int size = 0, count = 0;
        ASSERT_EQ(gusinf(&list, &size, &count, &ier), 0);
        for (int i = 1; i <= count; ++i) {
            ASSERT_EQ(gusrea(&list, &i, rec.data(), &ier), 0);
            EXPECT_TRUE(std::all_of(rec.begin(), rec.end(), [&](unsigned char b) { return b == rec[0]; }));
            left.push_back(rec[0]);
        }
        std::vector<int> expected{10, 20, 30};
        // Position 2 of 10, 20, 30 leaves 10, 30; the position counts from 1 and the vector from
        // 0.
        if (answer == 0) expected.erase(expected.begin() + (c.position - 1));
        EXPECT_EQ(left, expected);
        gusend(&list, &ier);
        guerjo();
    }
}

TEST(KernelRecordArrays, RecordsAreSortedByTheirKeyPackedOncePerKeyAndSearched) {
    // Five records of two words, keyed by the second.
    int records[10] = {1, 30, 2, 10, 3, 30, 4, 0, 5, 10};
    // The key is the number of a word within the record, counted from 1.
    const int words = 2, count = 5, key = 2;
    ASSERT_EQ(gumsi4(records, &words, &count, &key), 0);
    // Records with equal keys keep their former order: 2 stays before 5 under key 10, and 1 before
    // 3 under key 30.
    EXPECT_EQ(std::vector<int>(records, records + 10), (std::vector<int>{4, 0, 2, 10, 5, 10, 1, 30, 3, 30}));
    int kept = 0;
    ASSERT_EQ(tassi4(records, &words, &count, &key, &kept), 0);
    ASSERT_EQ(kept, 3);
    // The first record of each key is the one kept, so 5 and 3 are gone. Only the first kept
    // records count from here on, which is why the search is given kept and not count.
    EXPECT_EQ(std::vector<int>(records, records + 6), (std::vector<int>{4, 0, 2, 10, 1, 30}));
    struct Case {
        int value, first, last;
    };
    // An absent value gives an empty range whose first is the place it would take: among keys 0,
    // 10, 30 the value 20 gives 3 and 2, 40 gives 4 and 3, and -1 gives 1 and 0.
    for (const Case c : {Case{10, 2, 2}, Case{20, 3, 2}, Case{40, 4, 3}, Case{-1, 1, 0}}) {
        int first = 0, last = 0;
        ASSERT_EQ(seari4(records, &words, &kept, &key, &c.value, &first, &last), 0);
        EXPECT_EQ(first, c.first) << c.value;
        EXPECT_EQ(last, c.last) << c.value;
    }
    // A key word beyond the record is refused.
    const int outside = 3;
    int first = 0, last = 0;
    EXPECT_EQ(seari4(records, &words, &kept, &outside, &count, &first, &last), 1);
}

}  // namespace

namespace {

// Two square faces meeting at an edge: the floor z = 0 and the wall x = 10, each 10 wide.
class PlanarMeeting : public Kernel {
  protected:
    void SetUp() override {
        // Must run first, as it puts the model into slot 1 that the lines below build in.
        Kernel::SetUp();
        Model& m = *slot(1);
        // The parameters follow the two directions: u and v are x and y on the floor, but y and z
        // on the wall.
        const std::array<double, 9> floor{0, 0, 0, 1, 0, 0, 0, 1, 0}, wall{10, 0, 0, 0, 1, 0, 0, 0, 1};
        int fb = 0, wb = 0;
        ASSERT_EQ(make_planar_surface(m, floor, &fb), 0);
        ASSERT_EQ(make_planar_surface(m, wall, &wb), 0);
        // One element used in both boundaries, so the faces share an edge and do not merely have
        // two that coincide.
        const int edge = line({10, 0, 0}, {10, 10, 0});
        // The lines follow one another round the square. Their order matters to later tests, which
        // take index 1 as the common edge and indices 0 and 3 as those at the corner (0, 0, 0).
        const int f[] = {line({0, 0, 0}, {10, 0, 0}), edge, line({10, 10, 0}, {0, 10, 0}), line({0, 10, 0}, {0, 0, 0})};
        const int w[] = {edge, line({10, 10, 0}, {10, 10, 10}), line({10, 10, 10}, {10, 0, 10}),
                         line({10, 0, 10}, {10, 0, 0})};
        floor_edges_.assign(std::begin(f), std::end(f));
        ASSERT_EQ(make_face(m, fb, f, &floor_), 0);
        ASSERT_EQ(make_face(m, wb, w, &wall_), 0);
        // The floor comes before the wall, and the expected lists of faces rely on that order.
        const int faces[] = {floor_, wall_}, senses[] = {1, 1};
        ASSERT_EQ(make_skin(m, faces, senses, false, &skin_), 0);
    }
    // Meets an element with the skin: a point yields the faces that hold it, a line yields points
    // made where it crosses. The handles are copied out and the list is ended here, so the caller
    // owns only the vector.
    std::vector<int> met(int element, int& count) {
        int list = 0, ier = -1;
        EXPECT_EQ(gsoxmb(&one_, &element, &skin_, &count, &list, &ier), 0) << ier;
        std::vector<int> out;
        for (int k = 1; k <= count; ++k) {
            int e = 0;
            EXPECT_EQ(host::read_handle(list, k, &e, &ier), 0);
            out.push_back(e);
        }
        gusend(&list, &ier);
        return out;
    }
    int floor_ = 0, wall_ = 0, skin_ = 0;
    std::vector<int> floor_edges_;
};

TEST_F(PlanarMeeting, APointGivesTheFacesThatHoldIt) {
    // Taken from the model itself, so the cases half and twice the tolerance away stay on their
    // sides of it whatever its value.
    const double tol = slot(1)->gr(host::model::ges::kTolerances + 1);
    const struct {
        const char* name;
        std::array<double, 3> at;
        bool floor, wall;
    } cases[] = {{"on the floor", {5, 5, 0}, true, false},
                 {"on the wall", {10, 5, 5}, false, true},
                 {"on their common edge", {10, 5, 0}, true, true},
                 {"just off the floor, within the tolerance", {5, 5, 0.5 * tol}, true, false},
                 {"off the floor by twice the tolerance", {5, 5, 2 * tol}, false, false},
                 {"in the floor's plane but outside it", {15, 5, 0}, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int count = -1;
        const auto faces = met(point(c.at[0], c.at[1], c.at[2]), count);
        std::vector<int> want;
        if (c.floor) want.push_back(floor_);
        if (c.wall) want.push_back(wall_);
        EXPECT_EQ(faces, want);
        EXPECT_EQ(count, int(want.size()));
    }
}

TEST_F(PlanarMeeting, ALineGivesAPointWhereItCrossesEachFaceOnceAtAnEdge) {
    struct Case {
        const char* name;
        std::array<double, 3> a, b;
        std::vector<std::array<double, 3>> want;
    };
    // The slanting line is at (10, 4, 3) halfway. The third meets both faces at their common edge
    // and must give one point, not two. The fourth crosses z = 0 after a fifth of its length, at
    // (4, 2, 0), and x = 10 after four fifths, at (10, 2, 6). The last runs parallel to the floor,
    // 0.25 above it, and ends before the wall.
    const Case cases[] = {{"through the floor", {4, 6, -5}, {4, 6, 5}, {{4, 6, 0}}},
                          {"slanting through the wall", {8, 2, 1}, {12, 6, 5}, {{10, 4, 3}}},
                          {"through both, floor first", {5, 5, -5}, {15, 5, 5}, {{10, 5, 0}}},
                          {"through the floor and the wall apart", {2, 2, -2}, {12, 2, 8}, {{4, 2, 0}, {10, 2, 6}}},
                          {"short of the floor", {4, 6, 2}, {4, 6, 5}, {}},
                          {"along the floor's plane", {0, 5, 0.25}, {5, 5, 0.25}, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int count = -1;
        const auto points = met(line(c.a, c.b), count);
        // An ASSERT, since the loop below indexes the expected points by the number found.
        ASSERT_EQ(points.size(), c.want.size());
        EXPECT_EQ(count, int(c.want.size()));
        for (std::size_t k = 0; k < points.size(); ++k) {
            // A point read as a segment has its position in the start a.
            const auto s = host::kernel::segment_of(*slot(1), points[k]);
            ASSERT_TRUE(s);
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(s->a[i], c.want[k][i], 1e-12);
        }
    }
}

// The position check of a point on the skin: the face that holds it with its parameters there,
// and the edges through it; a point off the skin is flagged.
TEST_F(PlanarMeeting, APointOnTheSkinIsPlacedOnItsFaceWithTheEdgesThroughIt) {
    // The parameters are those of the face found: (10, 4, 3) on the wall has u = 4 and v = 3. On
    // the common edge they are the floor's, 10 and 5.
    const struct {
        const char* name;
        std::array<double, 3> at;
        int status;
        double u, v;
        std::vector<int> edges;
    } cases[] = {{"inside the floor", {5, 6, 0}, 0, 5, 6, {}},
                 {"inside the wall", {10, 4, 3}, 0, 4, 3, {}},
                 {"on the common edge", {10, 5, 0}, 0, 10, 5, {floor_edges_[1]}},
                 {"at the floor's corner", {0, 0, 0}, 0, 0, 0, {floor_edges_[0], floor_edges_[3]}},
                 {"off the skin", {5, 5, 2}, 1, 0, 0, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int p = point(c.at[0], c.at[1], c.at[2]);
        int status = -1, records = 0, edges = 0, ier = -1;
        ASSERT_EQ(gswhpb(&one_, &p, &skin_, &status, &records, &edges, &ier), 0) << ier;
        EXPECT_EQ(status, c.status);
        // A point off the skin is no error: the call returns 0 and only the status tells. Both
        // handles are then 0, so there is nothing to read or end.
        if (c.status != 0) {
            EXPECT_EQ(records, 0);
            EXPECT_EQ(edges, 0);
            continue;
        }
        // The test reads three fields of the record, all big-endian: u at byte 0, v at byte 8 and
        // the face's number at byte 24.
        unsigned char r[32] = {};
        ASSERT_EQ(gusrea(&records, &one_, r, &ier), 0);
        EXPECT_NEAR(host::load_be_f64(r), c.u, 1e-12);
        EXPECT_NEAR(host::load_be_f64(r + 8), c.v, 1e-12);
        // At x = 10 the wall is expected only above z = 0; on the common edge the floor is the
        // face named.
        EXPECT_EQ(int(host::load_be32(r + 24)), c.at[0] == 10 && c.at[2] > 0 ? wall_ : floor_);
        std::vector<int> through;
        int size = 0, count = 0;
        // The edge handle stays 0 when no edge passes through the point. The count is then 0 and
        // the loop below does nothing.
        if (edges) {
            ASSERT_EQ(gusinf(&edges, &size, &count, &ier), 0);
        }
        for (int k = 1; k <= count; ++k) {
            int e = 0;
            ASSERT_EQ(host::read_handle(edges, k, &e, &ier), 0);
            through.push_back(e);
        }
        EXPECT_EQ(through, c.edges);
        gusend(&records, &ier);
        if (edges) gusend(&edges, &ier);
    }
}

// The skins that hold a face, in store order, one by one and counted.
TEST_F(PlanarMeeting, AFaceIsLinkedToEachSkinThatHoldsIt) {
    Model& m = *slot(1);
    const int faces[] = {wall_}, senses[] = {1};
    int second = 0;
    // A second skin over the wall alone, so the floor has one skin and the wall two.
    ASSERT_EQ(make_skin(m, faces, senses, false, &second), 0);
    const struct {
        int face;
        std::vector<int> skins;
    } cases[] = {{floor_, {skin_}}, {wall_, {skin_, second}}};
    for (const auto& c : cases) {
        int count = -1, ier = -1;
        ASSERT_EQ(girnlk(&one_, &c.face, &count, &ier), 0) << ier;
        EXPECT_EQ(count, int(c.skins.size()));
        // Goes one past the last skin: that position answers 0 with a successful return, which
        // lets a caller walk the skins without counting them first.
        for (int k = 1; k <= int(c.skins.size()) + 1; ++k) {
            int linked = -1;
            ASSERT_EQ(gislnk(&one_, &c.face, &k, &linked, &ier), 0) << ier;
            EXPECT_EQ(linked, k <= int(c.skins.size()) ? c.skins[std::size_t(k) - 1] : 0) << k;
        }
    }
}

// A point is evaluated on a segment of the curve and nowhere past its last one.
TEST_F(PlanarMeeting, APointOfACurveIsTakenOnlyOnItsSegments) {
    const int edge = floor_edges_[0];
    const double half = 0.5;
    const int mode = 0;
    // A straight line has one segment, numbered 1, so 0 and 2 fall just outside on either side.
    for (int segment : {1, 0, 2}) {
        // Hides the helper made() within the loop; here it is the number of the point created.
        int made = 0, ier = 0;
        double work[3] = {};
        const int rc = gseimp(&one_, &edge, &segment, &half, &mode, &made, work, &ier);
        EXPECT_EQ(rc, segment == 1 ? 0 : 1) << segment;
        if (segment != 1) {
            EXPECT_EQ(made, 0);
            guerjo();
        }
    }
}

}  // namespace
