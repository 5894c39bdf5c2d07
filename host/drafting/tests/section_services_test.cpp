// The host services of a section cut: feet on planes and lines, the line where two planes meet,
// a line limited by a box, the selection of bodies, and a view's cut record kept as copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <cmath>
#include <string>
#include <vector>

#include "host/drafting/record_tables.h"
#include "host/drafting/sections.h"
#include "host/drafting/services.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/layout.h"
#include "host/model/model.h"
#include "host/model/routines.h"

namespace {

using V3 = std::array<double, 3>;
// The services take their arguments by address, the slot number included, so it has to be a named
// object and cannot be passed as a literal.
const int kSectionSlot = 1;

// Each test starts from one draft with one plane and one view, all in the same slot. The helpers
// hand back plain element numbers, which the tests pass on to the next service by address.
class SectionServices : public ::testing::Test {
protected:
    void SetUp() override { load("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\n"); }
    void TearDown() override {
        host::model::clear_all();
        guerjo();
    }
    // Replaces whatever the slot held, so a test may call it again with a model of its own. A
    // description that build refuses ends only this function, with the reason in the message; when
    // it is called from a test body, the lines after the call still run.
    void load(const std::string& text) {
        guerjo();
        host::model::clear_all();
        std::string why;
        auto m = host::model::build(text, &why);
        ASSERT_TRUE(m) << why;
        host::model::put(kSectionSlot, std::move(m));
    }
    // The checks here and in point are EXPECT because an ASSERT returns without a value, which a
    // function returning int cannot do. A failed call is therefore reported and the test goes on
    // with whatever number came back, 0 if none was written.
    static int plane(V3 o, V3 u, V3 v) {
        int p = 0, ier = 0;
        EXPECT_EQ(gcwpln(&kSectionSlot, o.data(), u.data(), v.data(), &p, &ier), 0) << ier;
        return p;
    }
    static int point(V3 p) {
        int e = 0, ier = 0;
        EXPECT_EQ(giwpt(&kSectionSlot, p.data(), &e, &ier), 0);
        return e;
    }
    // Takes the first vertex of the element's polyline, which for a point is the point itself. For
    // an element with more vertices the others are dropped.
    static V3 at(int elem) {
        const auto pts = host::model::element_polyline(*host::model::slot(kSectionSlot), elem);
        return {pts.at(0)[0], pts.at(0)[1], pts.at(0)[2]};
    }
};

TEST_F(SectionServices, TwoPlanesMeetInALineThroughItsPointNearestTheOrigin) {
    // The expected direction is the first plane's normal crossed with the second's, at unit
    // length, so the order of the planes sets its sense. First case: (1, 0, 0) x (0, 0, 1) = (0,
    // -1, 0). Second case: the axes give normals (8, 0, 0) and (0, 1, 0), whose product (0, 0, 8)
    // must come back as (0, 0, 1).
    struct Case {
        V3 o1, u1, v1, o2, u2, v2;
        V3 point, direction;
    };
    const Case cases[] = {
        // x = 5 and z = 0: along -y through (5, 0, 0).
        {{5, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 0, 0}, {0, -1, 0}},
        // x = 2 (axes not unit) and y = 3: along z through (2, 3, 0).
        {{2, 7, 7}, {0, 4, 0}, {0, 0, 2}, {9, 3, 1}, {0, 0, 1}, {1, 0, 0}, {2, 3, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        const int a = plane(c.o1, c.u1, c.v1), b = plane(c.o2, c.u2, c.v2);
        int line = 0, ier = 0;
        ASSERT_EQ(gslxpp(&kSectionSlot, &a, &b, &line, &ier), 0) << ier;
        double data[8];
        const int n = 8;
        ASSERT_EQ(girmat(&kSectionSlot, &line, &n, data, &ier), 0);
        for (int i = 0; i < 3; ++i) {
            // The doubles are viewed as model words because get_real reads a word. The direction
            // lies in words 2 to 4 and the point in words 5 to 7, the last of the eight asked for;
            // words 0 and 1 are not compared.
            const auto* w = reinterpret_cast<const host::model::Word*>(data);
            EXPECT_NEAR(host::model::get_real(w[2 + i]), c.direction[std::size_t(i)], 1e-15) << i;
            EXPECT_NEAR(host::model::get_real(w[5 + i]), c.point[std::size_t(i)], 1e-14) << i;
        }
    }
    // Parallel planes meet nowhere.
    const int a = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), b = plane({0, 0, 4}, {0, 1, 0}, {1, 0, 0});
    int line = 0, ier = 0;
    // The second plane has its axes swapped, so its normal is (0, 0, -1) against (0, 0, 1): planes
    // that face opposite ways count as parallel too.
    EXPECT_EQ(gslxpp(&kSectionSlot, &a, &b, &line, &ier), 1);
    EXPECT_EQ(ier, host::model::err::kBadValue);
    EXPECT_EQ(line, 0);
}

TEST_F(SectionServices, ALineIsLimitedByTheBoxItCrosses) {
    // The two limits are multiples of the direction as given, not lengths. For (-1, -1, 15) along
    // (1, 1, 0), x is within 0..10 from 1 to 11 and y within 0..20 from 1 to 21; the overlap is
    // 1..11, although the direction is longer than 1. For (40, 0, 0) the ranges are -40..-30 and
    // 0..20, which do not overlap, so the line misses.
    struct Case {
        V3 point, direction;
        int result;
        double enter, leave;
    };
    const V3 lower{0, 0, 0}, upper{10, 20, 30};
    const Case cases[] = {
        {{5, -7, 3}, {0, 1, 0}, 0, 7, 27},
        {{5, 0, 0}, {0, -1, 0}, 0, -20, 0},
        {{-1, -1, 15}, {1, 1, 0}, 0, 1, 11},
        {{11, 5, 5}, {0, 1, 0}, 1, 0, 0},  // parallel to a face, outside it
        {{5, 5, 5}, {0, 0, 0}, 1, 0, 0},   // no direction
        {{40, 0, 0}, {1, 1, 0}, 1, 0, 0},  // misses
    };
    for (const Case& c : cases) {
        // Both start at -1, a value no case expects, so the zeros expected of a refused line must
        // have been written by the call.
        double enter = -1, leave = -1;
        int ier = 0;
        EXPECT_EQ(a1elim(&kSectionSlot, lower.data(), upper.data(), c.point.data(), c.direction.data(), &enter, &leave,
                         &ier),
                  c.result);
        // Exact comparison holds because every input and limit is a small whole number. The second
        // case also runs along an edge of the box, so lying on a face counts as inside.
        EXPECT_EQ(enter, c.enter);
        EXPECT_EQ(leave, c.leave);
        guerjo();
    }
}

TEST_F(SectionServices, TheFootOfAPointOnAPlaneGivesItsPlaneCoordinates) {
    const int p = plane({1, 2, 3}, {0, 2, 0}, {0, 0, 1});
    const int q = point({9, 4, 8});
    int foot = 0, ier = 0;
    double values[2] = {};
    ASSERT_EQ(gsopop(&kSectionSlot, &q, &p, &foot, values, &ier), 0) << ier;
    EXPECT_EQ(at(foot), (V3{1, 4, 8}));
    // Plane coordinates count in lengths of the plane's own axes. From the plane's point (1, 2, 3)
    // to the foot (1, 4, 8) is 2 along y, and the first axis is 2 long, so the value is 1 and not
    // 2; along the unit z axis it is 5.
    EXPECT_EQ(values[0], 1.0);
    EXPECT_EQ(values[1], 5.0);
    // A draft point is no space point.
    int draft = 0;
    const double xy[2] = {1, 1};
    gidpt(&kSectionSlot, xy, &draft, &ier);
    EXPECT_EQ(gsopop(&kSectionSlot, &draft, &p, &foot, values, &ier), 1);
    EXPECT_EQ(ier, host::model::err::kWrongKind);
}

TEST_F(SectionServices, OnlyKnownClassesOfBodiesAreSelected) {
    // The model of the fixture is replaced by one with a line and a solid. The first filter must
    // count one body, so the line is not taken.
    load("draft D1\nline 0 0 0 1 1 1\nsolid 0 0 0 1 0 0 0 1 0\n");
    struct Case {
        std::string filter;
        int ier;
        int found;
    };
    // One class that is not accepted refuses the whole filter: the second case finds nothing
    // although it also names *SOL, which the first case selects by.
    const Case cases[] = {{"*SOL+*GPR", 0, 1}, {"*SOL+*PIP", 188, 0}, {"*GPR+*NRBS", host::model::err::kBadValue, 0}};
    for (const Case& c : cases) {
        std::string filter = c.filter;
        filter.resize(70, ' ');
        const int len = 70, v = 1;
        int list = 0, ier = 0;
        // The filter's length goes in twice, by address as len and by value at the end, as Fortran
        // passes a character argument. The text was padded with blanks to 70 so that both agree
        // with the storage.
        EXPECT_EQ(gumsel(&kSectionSlot, &len, filter.data(), &v, &v, &v, &v, &list, &ier, filter.size()),
                  c.ier ? 1 : 0);
        // This must come before gusinf and gusend, which write to the same ier.
        EXPECT_EQ(ier, c.ier) << c.filter;
        int size = 0, count = 0;
        if (list != 0) gusinf(&list, &size, &count, &ier);
        EXPECT_EQ(count, c.found) << c.filter;
        if (list != 0) gusend(&list, &ier);
        guerjo();
    }
}

// A typed reader knows its own kind only, and points at the element's doubles in the data area.
TEST_F(SectionServices, TypedReadersFindTheDataOfTheirKind) {
    int line = 0, ier = 0;
    const double a[2] = {0, 3}, b[2] = {4, 3};
    const int ends = 1;
    ASSERT_EQ(gcdln(&kSectionSlot, a, &ends, b, &ends, &line, &ier), 0);
    const int space = point({1, 2, 3});
    struct Case {
        int elem;
        int (*reader)(const int*, int*, int*, int*);
        int answer, count;
        double first;
    };
    // The drafting line has five words: its unit normal, its distance from the origin and its two
    // end parameters. This one runs along x, so the first word, the normal's x, is 0. The last two
    // cases give a reader an element of another kind and expect answer 0 and count 0.
    const Case cases[] = {{line, a2rlne, 1, 5, 0.0}, {space, adrpnt, 1, 3, 1.0}, {line, adrpnt, 0, 0, 0.0},
                          {space, a2rcir, 0, 0, 0.0}};
    for (const Case& c : cases) {
        int ref = 0, answer = -1, count = -1, position = -1;
        ASSERT_EQ(giucnz(&c.elem, &ref, &ier), 0);
        c.reader(&ref, &answer, &count, &position);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(count, c.count);
        if (answer == 1) {
            // Positions in the data area count from 1, hence the step back. The position is used
            // only after answer 1, since for another kind it need not point at anything.
            EXPECT_EQ(host::model::get_real(host::model::data_area()[std::size_t(position - 1)]), c.first);
        }
    }
}

// The record keeps copies: the elements given may go, and every read gives new copies.
TEST_F(SectionServices, ACutRecordKeepsCopiesOfItsElements) {
    int view = 0, ier = 0;
    int end = 0, draft = 0;
    gircdr(&kSectionSlot, &draft, &ier);
    const int any = 0;
    // view is passed twice, as the start of the search, where 0 asks for the first view, and as
    // the place for the view found.
    gisvi1(&kSectionSlot, &any, &draft, &view, &view, &end, &ier);
    ASSERT_NE(view, 0);
    const int p1 = point({5, 24, 0}), pl = plane({5, 0, 0}, {0, 1, 0}, {0, 0, 1}), p2 = point({5, -4, 0});
    const int four = 4;
    int first = 0, second = 0, at_ = 0;
    gusini(&four, &first, &ier);
    gusini(&four, &second, &ier);
    for (int e : {p1, pl, p2}) host::push_handle(first, e, &ier, &at_);
    const int seven = 7;
    host::push_handle(second, seven, &ier, &at_);
    const int kase = 1;
    const double n[3] = {1, 0, 0};
    ASSERT_EQ(a10ccu(&kSectionSlot, &view, &first, &second, &kase, n, &ier), 0) << ier;
    // The lists and then the elements go before the first read, so a record that held only element
    // numbers would fail below.
    gusend(&first, &ier);
    gusend(&second, &ier);
    for (int e : {p1, pl, p2}) gieras(&kSectionSlot, &e, &ier);
    // The second pass shows that reading does not use the record up: the copies and lists of the
    // first pass are gone by then, and the same three elements must come back in the same order.
    for (int read = 0; read < 2; ++read) {
        int values[2] = {-1, -1};
        ASSERT_EQ(a10rcu(&kSectionSlot, &view, &first, &second, values, &ier), 0) << ier;
        EXPECT_EQ(values[0], 1);
        int size = 0, count = 0;
        gusinf(&first, &size, &count, &ier);
        // Fatal, because the reads below take entries 1 to 3 and need all of them.
        ASSERT_EQ(count, 3);
        int e1 = 0, e3 = 0, e2 = 0, type = 0, form = 0;
        const int i1 = 1, i2 = 2, i3 = 3;
        host::read_handle(first, i1, &e1, &ier);
        host::read_handle(first, i2, &e2, &ier);
        host::read_handle(first, i3, &e3, &ier);
        EXPECT_EQ(at(e1), (V3{5, 24, 0}));
        EXPECT_EQ(at(e3), (V3{5, -4, 0}));
        girtps(&kSectionSlot, &e2, &type, &form, &ier);
        EXPECT_EQ(type, host::model::kind::kPlane);
        gusinf(&second, &size, &count, &ier);
        EXPECT_EQ(count, 1);
        for (int e : {e1, e2, e3}) gieras(&kSectionSlot, &e, &ier);
        gusend(&first, &ier);
        gusend(&second, &ier);
    }
    host::drafting::CutRecord rec;
    ASSERT_TRUE(host::drafting::cut_record(*host::model::slot(kSectionSlot), view, &rec));
    EXPECT_EQ(rec.kase, 1);
    EXPECT_EQ(rec.normal[0], 1.0);
    // A drafting element is not copied into a record: nothing is written.
    int draft_point = 0;
    const double xy[2] = {0, 0};
    gidpt(&kSectionSlot, xy, &draft_point, &ier);
    gusini(&four, &first, &ier);
    gusini(&four, &second, &ier);
    host::push_handle(first, draft_point, &ier, &at_);
    // Differs from the stored case, 1, so a record overwritten by the refused call would show in
    // the last check.
    const int other = 0;
    EXPECT_EQ(a10ccu(&kSectionSlot, &view, &first, &second, &other, n, &ier), 1);
    EXPECT_EQ(ier, host::model::err::kWrongKind);
    gusend(&first, &ier);
    gusend(&second, &ier);
    ASSERT_TRUE(host::drafting::cut_record(*host::model::slot(kSectionSlot), view, &rec));
    EXPECT_EQ(rec.kase, 1);
}

// A line or intersection that is not made leaves no temporary mode behind it: the next element
// the model makes, whatever it is, would be made temporary and go with the display.
TEST_F(SectionServices, ADraftingLineOrMeetingNotMadeEndsTheTemporaryModeSetForIt) {
    struct Case {
        const char* name;
        bool meeting;  // the meeting of two parallel lines, else a line between coinciding points
        bool refused;  // the routine made to fail
        int error;
    };
    const Case cases[] = {
        {"parallel lines", true, false, 5348},
        {"coinciding points", false, false, 5347},
        {"meeting refused", true, true, 9708},
        {"line refused", false, true, 9708},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Builds the model anew for each case, so nothing made or left set by the case before can
        // affect this one.
        SetUp();
        int ier = 0, a = 0, b = 0, made = 0;
        const double p[2] = {0, 0}, q[2] = {10, 0}, r[2] = {0, 5}, s[2] = {10, 5};
        const int ends = 1;
        ASSERT_EQ(gcdln(&kSectionSlot, p, &ends, q, &ends, &a, &ier), 0);
        ASSERT_EQ(gcdln(&kSectionSlot, r, &ends, s, &ends, &b, &ier), 0);
        int first = 0, second = 0;
        ASSERT_EQ(gidpt(&kSectionSlot, p, &first, &ier), 0);
        ASSERT_EQ(gidpt(&kSectionSlot, p, &second, &ier), 0);
        host::journal::reset();
        if (c.refused) host::journal::fail(c.meeting ? "GDOXLL" : "GDLCOO", 9708);
        // The mode is set only once the lines and points exist, so that they are lasting and the
        // routine under test is the first to run within it.
        ASSERT_EQ(gictem(&kSectionSlot, &ier), 0);
        int status = 0;
        const int failed = c.meeting ? gdoxll(&kSectionSlot, &a, &b, &made, &status, &ier)
                                     : gdlcoo(&kSectionSlot, &first, &second, &ends, &ends, &made, &ier);
        host::journal::reset();
        EXPECT_EQ(failed, 1);
        // The refused cases use the same parallel lines and coinciding points as the others, so
        // 9708 in place of 5348 or 5347 shows that the failure set in the journal was the one met.
        EXPECT_EQ(ier, c.error);
        EXPECT_EQ(made, 0);
        guerjo();
        int lasting = 0, type = 0, form = 0, temporary = -1;
        // This point is the probe: it is made right after the failure, and would be marked
        // temporary if the mode were still set.
        ASSERT_EQ(gidpt(&kSectionSlot, s, &lasting, &ier), 0);
        ASSERT_EQ(girtp3(&kSectionSlot, &lasting, &type, &form, &temporary, &ier), 0);
        EXPECT_EQ(temporary, 0);
    }
}

// A stored cut record read back makes only the kinds a cut record is written with, each with
// the data its kind has: a damaged one is refused and makes nothing.
TEST_F(SectionServices, ADamagedCutRecordMakesNoElementOfItsOwn) {
    int view = 0, ier = 0, end = 0, draft = 0;
    gircdr(&kSectionSlot, &draft, &ier);
    const int any = 0;
    gisvi1(&kSectionSlot, &any, &draft, &view, &view, &end, &ier);
    ASSERT_NE(view, 0);
    struct Case {
        const char* name;
        int type, form, words;
    };
    const Case cases[] = {
        {"a view", host::model::kind::kView, 0, 1},
        {"a drafting point", host::model::kind::kDrawPoint, 0, 2},
        {"a space point without its coordinates", host::model::kind::kPoint, 0, 1},
        {"a plane of another form", host::model::kind::kPlane, 2, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case, the normal (two words per double), one element and an empty second list.
        std::vector<int> v{1, 0, 0, 0, 0, 0, 0, 1, c.type, c.form, c.words};
        // Two integers for each word announced, so the counts in the record hold together and what
        // is wrong is the element's kind, form or number of words. A space point should have 3
        // words, as adrpnt counts them.
        for (int i = 0; i < 2 * c.words; ++i) v.push_back(0);
        v.push_back(0);
        // Stored directly as a parameter of the view, because a10ccu takes existing elements and
        // could not write such a record.
        ASSERT_EQ(host::model::set_parameter(*host::model::slot(kSectionSlot), "A10CU", 4, int(v.size()), v.data(),
                                             view), 0);
        const int before = host::model::slot(kSectionSlot)->elements();
        int first = 0, second = 0, values[2] = {};
        EXPECT_EQ(a10rcu(&kSectionSlot, &view, &first, &second, values, &ier), 1);
        EXPECT_EQ(ier, host::model::err::kBadValue);
        // No list is handed out on refusal, so the caller has none to end.
        EXPECT_EQ(first, 0);
        EXPECT_EQ(host::model::slot(kSectionSlot)->elements(), before);
        guerjo();
    }
}

// The section builders read the caller's table: records of another size are refused, never read
// past the record they fill.
TEST_F(SectionServices, TheSectionBuildersRefuseATableOfAnotherRecordSize) {
    // One size is larger than the record and one smaller, so both a longer and a shorter row must
    // be refused.
    for (const int size : {int(sizeof(host::drafting::SectionRecord)) + 64, 8}) {
        SCOPED_TRACE(size);
        int table = 0, ier = 0;
        const int two = 2;
        ASSERT_EQ(yutini(&size, &two, &table, &ier), 0);
        std::vector<unsigned char> bytes(std::size_t(size), 0);
        for (int k = 1; k <= 2; ++k) {
            host::drafting::SectionRecord r{};
            r.kind = 2;
            r.role = 1;
            r.point[0] = 5;
            r.point[1] = k == 1 ? -20 : 20;
            // Copies no more than the smaller of the two sizes: 8 bytes for the short row, the
            // whole record for the long one, whose tail stays zero.
            std::memcpy(bytes.data(), &r, std::min(bytes.size(), sizeof r));
            ASSERT_EQ(yutwri(&table, &k, bytes.data(), &ier), 0);
        }
        const double reference[2] = {0, 1}, arrow[2] = {1, 0};
        int path = -1;
        EXPECT_EQ(a1iuc1(&table, reference, &path, &ier), 1);
        EXPECT_EQ(ier, host::model::err::kBadValue);
        EXPECT_EQ(path, 0);
        int points = -1, spatial = -1, flags = -1;
        double c = 0, s = 0;
        EXPECT_EQ(a1iuc2(&table, reference, arrow, &points, &spatial, &flags, &c, &s, &ier), 1);
        EXPECT_EQ(ier, host::model::err::kBadValue);
        EXPECT_EQ(points, 0);
        guerjo();
        yutend(&table, &ier);
        // Nothing was made on the way.
        EXPECT_EQ(host::model::next_element(*host::model::slot(kSectionSlot), 0, host::model::kind::kDrawPoint), 0);
    }
}

}  // namespace
