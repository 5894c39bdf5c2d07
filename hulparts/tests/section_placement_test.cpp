// A stiffener's section placement read from its record: from the elements of its limit groups, or
// from its construction plane, its section's class and the contour of its definition.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/lists/storage.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/objects/objects.h"
#include "host/ship/plate_services.h"
#include "host/ship/section_services.h"
#include "host/ship/ship_services.h"
#include "host_fixture.h"
#include "model_geometry.h"

namespace section_placement_test {

using hulparts_test::live_elements;
using hulparts_test::point_of;
using hulparts_test::space_line;

namespace objects = host::objects;
namespace model = host::model;

using I = const int*;
// The four lengths at the end belong, in order, to the four character results: type, catalogue,
// reference and name, passed as 8, 8, 16 and 24.
const host::Bound<int(I, I, I, I, I, I, char*, char*, char*, char*, int*, int*, double*, double*, int*, int*, int*,
                      int*, int*, int*, std::size_t, std::size_t, std::size_t, std::size_t)>
    sh2rppr{"HULPARTS", "SH2RPPR"};

// The same code files the built contour in SetUp and goes into sh2rppr, which is how the call
// finds the edges.
constexpr int kCode = 31;
constexpr double kTight = 1e-9;

// An entry is text unless is_int is set; text() and integer() below fill it accordingly.
struct Field {
    int number;
    std::string text;
    bool is_int = false;
    int integer = 0;
};
Field text(int f, std::string t) { return {f, std::move(t)}; }
Field integer(int f, int v) { return {f, {}, true, v}; }

// Results start at -1 so that one left unwritten shows up. The section starts at 0 because the
// call also reads it: 0 has the section's element looked up, -1 goes without it.
struct Placement {
    host::Fixed<8> type, catalogue;
    host::Fixed<16> reference;
    host::Fixed<24> name;
    int integer = -1, orientation = -1, trace = -1, second = -1, start = -1, end = -1, section = 0, ier = -1;
    std::array<double, 3> second_vector{}, direction{};
};

// Builds a stiffener's record as four parallel stacks, runs sh2rppr on it and checks the placement
// that comes back. stiffener() starts a fresh record and group() appends to it, so limit groups
// are added after stiffener() and before call(). The contour, the named planes and the sections
// come from SetUp. Points returned as start and end belong to the caller, so the tests erase them.
class SectionPlacement : public hulparts_test::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        // Plates and sections are kept outside the fixture, so they are emptied before each test
        // and again after it.
        host::ship::reset_plates();
        host::ship::reset_sections();
        for (const char* c : {"F2PLNREF", "F8T", "F8I", "F8L"}) objects::define_class(c);
        objects::define_class("J7DECKRF", "F2PLNREF");
        objects::define_class("J7UNSPRF", "F2PLNREF");
        host::ship::set_named_plane("DECK 3", {0, 0, 5000, 1, 0, 0, 0, 1, 0}, "DECK");
        host::ship::set_section("HP200X10", "HP 200 X 10", 11);
        // Counted before the fixture makes any stack of its own, so TearDown can ask for exactly
        // this number again.
        lists_before_ = host::live_lists();
        // The contour is a rectangle of 10 by 5 in the plane z = 0, with the welded edge at y = 0
        // and the free edge at y = 5.
        welded_ = space_line({0, 0, 0}, {10, 0, 0});
        free_ = space_line({0, 5, 0}, {10, 5, 0});
        start_ = space_line({0, 0, 0}, {0, 5, 0});
        end_ = space_line({10, 0, 0}, {10, 5, 0});
        host::ship::set_built_contour(
            kCode, {{"WELDED EDGE", welded_}, {"START", start_}, {"END", end_}, {"FREE EDGE", free_}});
    }
    void TearDown() override {
        // The record's own stacks have to go before the count, or they would look like stacks left
        // behind by the call.
        release();
        EXPECT_EQ(host::live_lists(), lists_before_);
        host::ship::reset_sections();
        host::ship::reset_plates();
        HostFixture::TearDown();
    }
    static int stack_of(int size) {
        int h = 0, ier = 0;
        gusini(&size, &h, &ier);
        return h;
    }
    static void push_be(int s, int v) {
        unsigned char w[4];
        host::store_be32(w, static_cast<std::uint32_t>(v));
        int at = 0, ier = 0;
        guspus(&s, w, &at, &ier);
    }
    // A group of fields under a key, with the stack of elements made for it (none: 0).
    void group(int key, const std::vector<Field>& fields, std::vector<int> elements = {}) {
        const int values = stack_of(52);
        for (const Field& f : fields) {
            // The field number is in bytes 0 to 3 and the value starts at byte 4, as a big-endian
            // integer or as 48 bytes of text.
            unsigned char e[52] = {};
            host::store_be32(e, static_cast<std::uint32_t>(f.number));
            if (f.is_int)
                host::store_be32(e + 4, static_cast<std::uint32_t>(f.integer));
            else
                host::copy_out(f.text, reinterpret_cast<char*>(e + 4), 48);
            int at = 0, ier = 0;
            guspus(&values, e, &at, &ier);
        }
        push_be(pile_, key);
        push_be(stack_, values);
        int made = 0;
        if (!elements.empty()) {
            made = stack_of(4);
            for (int el : elements) push_be(made, el);
        }
        push_be(list1_, made);
        push_be(list2_, 0);
    }
    void fresh() {
        // Ending the previous record first lets a test build one per case in a loop.
        release();
        pile_ = stack_of(4);
        stack_ = stack_of(4);
        list1_ = stack_of(4);
        list2_ = stack_of(4);
    }
    void release() {
        int ier = 0;
        // The inner stacks go first, because their handles can be read only while the outer ones
        // still exist. list2_ holds nothing but zeros and needs no pass, and zeros in list1_ are
        // skipped.
        for (int* s : {&stack_, &list1_}) {
            if (!*s) continue;
            int size = 0, n = 0;
            gusinf(s, &size, &n, &ier);
            for (int i = 1; i <= n; ++i) {
                unsigned char w[4];
                gusrea(s, &i, w, &ier);
                int h = static_cast<int>(host::load_be32(w));
                if (h) gusend(&h, &ier);
            }
        }
        // Setting each handle to 0 makes a second release harmless, as when fresh() or TearDown
        // follows an earlier one.
        for (int* s : {&pile_, &stack_, &list1_, &list2_})
            if (*s) gusend(s, &ier), *s = 0;
    }
    // The stiffener's record: its part group, its section, its construction plane.
    void stiffener(std::vector<Field> part, bool guide = false, const char* type = "J7LONGI",
                   const char* plane = "DECK 3") {
        fresh();
        if (guide) part.push_back(text(247, "GUIDE"));
        part.push_back(text(171, type));
        group(34, part);
        group(21, {text(231, "HP"), text(234, "HP200X10")});
        group(40, {text(11, plane)});
    }
    int section_of(const char* cls) {
        int ier = 0;
        const int o = objects::create(kModel, cls, &ier);
        // The key is the catalogue padded to 28 columns, two letters and 26 blanks, followed by
        // the reference.
        const std::string key = std::string("HP") + std::string(26, ' ') + "HP200X10";
        host::ship::set_section_element(key, o, "HP 200 X 10 SECTION");
        return o;
    }
    int call(Placement& r) {
        // The class tests inside the call may roll back to the last checkpoint; without this one
        // they could drop the objects the test has just made.
        objects::checkpoint();
        return sh2rppr(&kModel, &kCode, &pile_, &stack_, &list1_, &list2_, r.type.data(), r.catalogue.data(),
                       r.reference.data(), r.name.data(), &r.integer, &r.orientation, r.second_vector.data(),
                       r.direction.data(), &r.trace, &r.second, &r.start, &r.end, &r.section, &r.ier, 8, 8, 16, 24);
    }
    static void expect_near(const std::array<double, 3>& got, const std::array<double, 3>& want) {
        for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], kTight) << i;
    }
    int pile_ = 0, stack_ = 0, list1_ = 0, list2_ = 0;
    int welded_ = 0, free_ = 0, start_ = 0, end_ = 0;
    std::size_t lists_before_ = 0;
};

// A frame made for a limit group (in the model of slot 1): its direction, second vector and, in its tenth to twelfth
// reals, the point the profile starts at.
int frame(const std::array<double, 12>& reals) {
    std::vector<model::Word> w;
    for (double r : reals) w.push_back(model::real_word(r));
    int e = 0;
    EXPECT_EQ(model::add_element(*model::slot(1), 1000, 1, w, &e), 0);
    return e;
}

TEST_F(SectionPlacement, FromTheLimitGroupsTheLastStartGroupGivesTheDirectionAndStart) {
    // An orientation of 0 in field 245 comes out as 7.
    stiffener({integer(245, 0)}, true);
    // The two frames differ in every part that is used, so direction, second vector and start
    // point each show which start group was taken.
    const int early = frame({9, 9, 9, 9, 9, 9, 0, 0, 0, 1, 1, 1});
    const int late = frame({0, 1, 0, 0, 0, 1, 0, 0, 0, 100, 200, 300});
    const int end_point = space_line({5, 5, 5}, {6, 5, 5}), trace = space_line({0, 0, 0}, {1, 0, 0});
    group(1, {text(134, "START")}, {early});
    group(1, {text(132, "EDGE")}, {trace});
    group(1, {text(134, "START")}, {late});
    group(1, {text(135, "END")}, {end_point});
    Placement r;
    ASSERT_EQ(call(r), 0) << r.ier;
    EXPECT_EQ(r.type.text(), "J7LONGI");
    EXPECT_EQ(r.catalogue.text(), "HP");
    EXPECT_EQ(r.reference.text(), "HP200X10");
    EXPECT_EQ(r.name.text(), "HP 200 X 10");
    EXPECT_EQ(r.integer, 11);
    EXPECT_EQ(r.orientation, 7);
    expect_near(r.direction, {0, 1, 0});
    expect_near(r.second_vector, {0, 0, 1});
    expect_near(point_of(r.start), {100, 200, 300});
    // End and trace are the very elements given in the groups, while the start is a new point made
    // from the frame's last three reals.
    EXPECT_EQ(r.end, end_point);
    EXPECT_EQ(r.trace, trace);
    EXPECT_EQ(r.second, 0);
    // The start element made for the record goes; the point made from it is the caller's.
    int type = 0, form = 0, ier = 0;
    // The lookup has to fail here, which shows that the later frame is no longer in the model.
    EXPECT_EQ(girtps(&kModel, &late, &type, &form, &ier), 1);
    guerjo();
    gieras(&kModel, &r.start, &ier);
}

// Orientation 15 stays for the classes F8T and F8I and becomes 7 for F8L. With section -1 the
// class is not consulted, so even F8L keeps 15, and the -1 comes back unchanged.
TEST_F(SectionPlacement, AT_OrISectionKeepsOrientationFifteen) {
    const struct {
        const char* cls;
        int section, orientation;
    } cases[] = {{"F8T", 0, 15}, {"F8I", 0, 15}, {"F8L", 0, 7}, {"F8L", -1, 15}};
    for (const auto& c : cases) {
        stiffener({integer(245, 15), integer(32, 1)});
        const int section = section_of(c.cls);
        Placement r;
        r.section = c.section;
        ASSERT_EQ(call(r), 0) << c.cls << " " << r.ier;
        EXPECT_EQ(r.orientation, c.orientation) << c.cls;
        EXPECT_EQ(r.section, c.section == -1 ? -1 : section) << c.cls;
        // With a section element the name is the element's own, not the "HP 200 X 10" that SetUp
        // gives the section.
        if (c.section != -1) {
            EXPECT_EQ(r.name.text(), "HP 200 X 10 SECTION");
        }
        int ier = 0;
        gieras(&kModel, &r.start, &ier);
        gieras(&kModel, &r.end, &ier);
    }
}

// The direction is the construction plane's normal, turned by a negative sign; the second vector
// runs from the free edge to the trace, where they are nearest.
TEST_F(SectionPlacement, FromThePlaneTheDirectionIsTheNormalAndTheSecondVectorSpansTheEdges) {
    // DECK 3 is spanned by the x and y axes, so its normal is (0, 0, 1). A sign of 0 in field 32
    // counts as positive; only -1 turns the direction round.
    const struct {
        int sign;
        double z;
    } cases[] = {{1, 1.0}, {0, 1.0}, {-1, -1.0}};
    for (const auto& c : cases) {
        stiffener({integer(245, 3), integer(32, c.sign)});
        section_of("F8L");
        // Taken after the section object is made, so that only the call's own elements add to it.
        const int before = live_elements();
        Placement r;
        ASSERT_EQ(call(r), 0) << r.ier;
        EXPECT_EQ(r.orientation, 3);
        expect_near(r.direction, {0, 0, c.z});
        EXPECT_EQ(r.trace, welded_);
        EXPECT_EQ(r.second, free_);
        // From the free edge at y = 5 to the welded edge at y = 0 is a step of -5 along y, not
        // scaled to length 1.
        expect_near(r.second_vector, {0, -5, 0});
        // The two end points of the welded edge, the only elements left.
        ASSERT_NE(r.start, 0);
        ASSERT_NE(r.end, 0);
        EXPECT_EQ(live_elements(), before + 2);
        const auto s = point_of(r.start), e = point_of(r.end);
        // The absolute value leaves open which end of the welded edge is the start.
        EXPECT_NEAR(std::abs(s[0] - e[0]), 10.0, kTight);
        int ier = 0;
        gieras(&kModel, &r.start, &ier);
        gieras(&kModel, &r.end, &ier);
    }
}

// A face stiffener on a split plane points along the plane's normal, turned by the side its
// welded edge's limit lies on.
TEST_F(SectionPlacement, OnASplitPlaneAFaceStiffenerPointsAlongItsNormalTurnedByItsLimitsSide) {
    int ier = 0;
    objects::create(kModel, "J7UNSPRF", &ier, "", "PLANE X", "PLANE X");
    const int limit = objects::create(kModel, "J7UNSPRF", &ier, "", "LIM A", "LIM A");
    // PLANE X is spanned by the y and z axes, so its normal is (1, 0, 0).
    host::ship::set_named_plane("PLANE X", {6000, 0, 0, 0, 1, 0, 0, 0, 1}, "CROS");
    const struct {
        int side;
        double x;
    } cases[] = {{-1, -1.0}, {0, 1.0}, {1, 1.0}};
    for (const auto& c : cases) {
        host::ship::set_limit_side(kModel, limit, c.side);
        stiffener({integer(245, 3)}, false, "J7FACTY0", "PLANE X");
        // The edge group names its limit in field 12 and brings no made elements, so the side can
        // only come from the limit object. Side -1 turns the direction; 0 and 1 leave it.
        group(1, {text(132, "EDGE"), text(12, "LIM A")});
        section_of("F8L");
        const int before = live_elements();
        Placement r;
        ASSERT_EQ(call(r), 0) << r.ier;
        expect_near(r.direction, {c.x, 0, 0});
        // The plane made from the name is gone; the end points are the caller's.
        EXPECT_EQ(live_elements(), before + 2);
        gieras(&kModel, &r.start, &ier);
        gieras(&kModel, &r.end, &ier);
    }
}

TEST_F(SectionPlacement, AFailureAtEachHostCallLeavesNoElementAndNoStack) {
    stiffener({integer(245, 3), integer(32, 1)});
    section_of("F8L");
    // Counted with the record already built, since its stacks live on through every round.
    const std::size_t lists = host::live_lists();
    each_call_failing([&](const std::string& routine, int nth) {
        const int before = live_elements();
        Placement r;
        const int failed = call(r);
        call_made();
        // A failing host call need not fail the placement. Where it still succeeds, the two end
        // points are the test's to erase before the elements are counted.
        if (failed) {
            EXPECT_NE(r.ier, 0) << routine << " " << nth;
        } else {
            int ier = 0;
            gieras(&kModel, &r.start, &ier);
            gieras(&kModel, &r.end, &ier);
        }
        // When the erase itself is the call that fails, an element may stay behind, so the element
        // count is not asked for. The stacks must balance even then.
        if (routine != "GIERAS") {
            EXPECT_EQ(live_elements(), before) << routine << " " << nth;
        }
        EXPECT_EQ(host::live_lists(), lists) << routine << " " << nth;
    });
}

}  // namespace section_placement_test
