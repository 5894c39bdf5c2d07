// Radius points of the edge fillet on a box-shaped skin: the keyed radius checked and listed, the
// face and position of a point, the radius-point records a designation leaves, and the point of
// the skin boundary with the radius read there.
#include <cmath>
#include <limits>

#include "host/errors/errors.h"
#include "host/kernel/declared.h"
#include "edge_fillet_fixture.h"

namespace {

using namespace skinf::area;
using skinf_test::I;

// Host routines take scalars by address, hence the named constants passed to them below. The int
// returned is 0 on success and 1 on failure, with the host's error number in the last argument.
const host::Bound<int(const double*, int*, int*)> skgard{"SKINF", "SKGARD"};
const host::Bound<int(I, I, int*, int*, double*, int*)> skgci1{"SKINF", "SKGCI1"};
const host::Bound<int(I, I, I, double*, int*, int*, int*)> skgcip{"SKINF", "SKGCIP"};
const host::Bound<int(I, I, const double*, const double*, I, I, int*, int*, int*, int*, double*, int*)> skgbtg{
    "SKINF", "SKGBTG"};

// Fixture with the box's topology and face ends declared before each test, so SKGCI1 and SKGCIP
// can place a point on a face. The helpers read and write the radius-point stack directly, which
// lets a test check what a routine left there or prepare records without calling it.
class SkinfRadiusPoints : public SkinfEdgeFilletTest {
  protected:
    void SetUp() override {
        SkinfEdgeFilletTest::SetUp();
        box_topology();
        declare_face_ends();
    }
    // Decoded copies of the radius-point records in stack order. Stack positions start at 1 while
    // the vector starts at 0, so the record SKGCIP reports as index 2 is records()[1]. A vector
    // taken before a call does not follow later changes.
    std::vector<skinf::engine::RadiusPoint> records() {
        std::vector<skinf::engine::RadiusPoint> out;
        const int h = stack(stacks::kRadPts);
        for (int i = 1; i <= int(items_count(h)); ++i) {
            unsigned char r[32];
            int ier = 0;
            EXPECT_EQ(gusrea(&h, &i, r, &ier), 0);
            out.push_back(skinf::engine::RadiusPoint::from(r));
        }
        return out;
    }
    static int items_count(int h) {
        int size = 0, count = 0, ier = 0;
        EXPECT_EQ(gusinf(&h, &size, &count, &ier), 0);
        return count;
    }
    // Clears the list of shown records so that the next check sees just the entries added by the
    // call after it.
    void empty_shown() {
        int h = stack(stacks::kRadShown), ier = 0;
        ASSERT_EQ(gusemp(&h, &ier), 0);
    }
    // Pushes a record as an earlier designation would have left it, on skin 1. A positive face
    // number means active; switching the point off negates it.
    void record(int text, int face, double radius, int point, double position) {
        unsigned char r[32];
        skinf::engine::RadiusPoint{text, face, radius, 1, point, position}.to(r);
        push(stack(stacks::kRadPts), r);
    }
    const int one_ = 1;
};

TEST_F(SkinfRadiusPoints, KeyedRadiusIsCheckedAndListedAscendingOnce) {
    // The limits are divided by the LECETD factor because the radius is keyed in the dialogue's
    // unit, while the tolerances are not.
    double tol[5] = {}, factor = 0;
    int ier = 0;
    ASSERT_EQ(girtol(&one_, &tol[0], &tol[1], &tol[2], &tol[3], &tol[4], &ier), 0);
    ASSERT_EQ(lecetd(&factor), 0);
    struct Case {
        const char* name;
        std::vector<double> listed;
        double radius;
        int invalid;
        std::vector<double> after;
    };
    // The first radius differs from the listed 5 by 5e-9, less than 1e-8, so it is valid but adds
    // no entry. A radius equal to either limit is already refused, and a refused radius leaves the
    // list as it was.
    const Case cases[] = {
        {"within 1e-8 of a listed radius", {2, 5, 8}, 5 + 5e-9, 0, {2, 5, 8}},
        {"smaller than every radius goes first", {2, 5, 8}, 1, 0, {1, 2, 5, 8}},
        {"between two", {2, 5, 8}, 6, 0, {2, 5, 6, 8}},
        {"larger than every radius goes last", {2, 5, 8}, 9, 0, {2, 5, 8, 9}},
        {"into an empty list", {}, 3, 0, {3}},
        {"the curve tolerance is refused", {2}, tol[0] / factor, 1, {2}},
        {"the largest length is refused", {2}, tol[2] / factor, 1, {2}},
        {"a radius that is no number is refused", {2}, std::numeric_limits<double>::quiet_NaN(), 1, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        field("LSTRAD").values.clear();
        for (double v : c.listed) field("LSTRAD").values.push_back({host::dialogue::kReal, 0, v, {}});
        // The marker -1 shows whether VALST was written: it must survive a refusal.
        field("VALST").values = {{host::dialogue::kReal, 0, -1.0, {}}};
        int invalid = -1;
        ASSERT_EQ(skgard(&c.radius, &invalid, &ier), 0);
        EXPECT_EQ(invalid, c.invalid);
        EXPECT_EQ(reals("LSTRAD"), c.after);
        // An accepted radius is stored as keyed, even when the list already has a near equal: 5 +
        // 5e-9 is expected here, not 5.
        EXPECT_EQ(reals("VALST").front(), c.invalid ? -1.0 : c.radius);
    }
}

TEST_F(SkinfRadiusPoints, PointGivesItsFaceAndPositionAlongIt) {
    struct Case {
        const char* name;
        std::array<double, 3> at;
        std::vector<int> minus;  // faces of sense -1
        std::vector<std::vector<int>> more;
        int preferred, skin, face;
        double position;
    };
    // Positions are fractions of a face's length, measured along its sense. At 25 on a side of
    // length 100 the position is 0.25, and 1 - 0.25 = 0.75 once the face has sense -1. With a
    // second skin the same point lies on face 1 of skin 1 and face 5 of skin 2, so the preferred
    // number decides; 3 matches neither hit and the first one is taken.
    const Case cases[] = {
        {"a quarter along the first side", {25, 0, 0}, {}, {}, 1, 1, 1, 0.25},
        {"against the face's sense", {25, 0, 0}, {1}, {}, 1, 1, 1, 0.75},
        {"the end of a face of sense -1", {100, 0, 0}, {1}, {}, 1, 1, 1, 0.0},
        {"beyond the face's end is clamped", {100, 0, 25}, {}, {}, 1, 1, 1, 1.0},
        {"on the third side", {100, 60, 0}, {}, {}, 1, 1, 2, 0.6},
        {"the preferred skin wins", {25, 0, 0}, {}, {{1}}, 2, 2, 5, 0.25},
        {"else the first hit", {25, 0, 0}, {}, {{1}}, 3, 1, 1, 0.25},
        {"on no face", {50, 50, 25}, {}, {}, 1, 0, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared anew for each case, since the senses and the additional skins differ.
        box_topology(c.minus, c.more);
        const int p = point(c.at[0], c.at[1], c.at[2]);
        // The outputs start at -1 so that the zeros expected for a point on no face must come from
        // the routine.
        int skin = -1, face = -1, ier = 0;
        double position = -1;
        ASSERT_EQ(skgci1(&c.preferred, &p, &skin, &face, &position, &ier), 0);
        EXPECT_EQ(skin, c.skin);
        EXPECT_EQ(face, c.face);
        EXPECT_NEAR(position, c.position, 1e-12);
    }
}

TEST_F(SkinfRadiusPoints, NewPointIsRecordedWithItsTextAndShown) {
    const int p = point(25, 0, 0, true), mode = 1;
    double radius = 5.0;
    // The text is both input and output: with 0 the routine makes a text for the radius and
    // returns its element, while an existing text is kept and given the new radius.
    int text = 0, index = -1, ier = 0;
    ASSERT_EQ(skgcip(&one_, &p, &mode, &radius, &text, &index, &ier), 0) << ier;
    EXPECT_EQ(index, 1);
    ASSERT_EQ(records().size(), 1u);
    const auto r = records()[0];
    EXPECT_EQ(r.text, text);
    EXPECT_EQ(r.face, 1);
    EXPECT_EQ(r.radius, 5.0);
    EXPECT_EQ(r.skin, 1);
    EXPECT_EQ(r.point, p);
    EXPECT_NEAR(r.position, 0.25, 1e-12);
    EXPECT_EQ(text_radius(text), 5.0);
    EXPECT_EQ(items(stack(stacks::kRadShown)), std::vector<int>{1});
    EXPECT_EQ(host::model::display_type(model(), p), 7);

    // The same point again: the record is replaced by a new one, the old one switched off.
    empty_shown();
    radius = 8.0;
    text = 0;
    ASSERT_EQ(skgcip(&one_, &p, &mode, &radius, &text, &index, &ier), 0) << ier;
    // The old record stays in place with face -1 and the new one is appended, so indexes already
    // handed out remain valid.
    EXPECT_EQ(index, 2);
    ASSERT_EQ(records().size(), 2u);
    EXPECT_EQ(records()[0].face, -1);
    EXPECT_EQ(records()[1].face, 1);
    EXPECT_EQ(records()[1].radius, 8.0);
    EXPECT_EQ(records()[1].text, text);
    EXPECT_EQ(text_radius(text), 8.0);
    // Both records are listed, because the one switched off changes on the screen as well as the
    // new one.
    EXPECT_EQ(items(stack(stacks::kRadShown)), (std::vector<int>{1, 2}));

    // A point on no face records nothing.
    const int off = point(50, 50, 25);
    // Reset so that the check below proves no text was made for the rejected point; index 0 means
    // no record.
    text = 0;
    ASSERT_EQ(skgcip(&one_, &off, &mode, &radius, &text, &index, &ier), 0);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(records().size(), 2u);
    EXPECT_EQ(text, 0);
}

// One text can carry only one radius, so changing one point of a uniform face must separate the
// points. Records 1 and 2 are switched off, record 3 gives the first point a new text with the old
// 5.0, and record 4 gives the designated point the shared text with 7.0.
TEST_F(SkinfRadiusPoints, PointOfAUniformFaceSplitsItsRadius) {
    // Two radius points of one text on the first side: the face is uniform.
    const int a = point(10, 0, 0), b = point(90, 0, 0), mode = 1;
    int shared = 0, ier = 0;
    const double five = 5.0;
    host::model::Word place[3] = {};
    // The cast binds the literal to a temporary whose address is valid until the call ends.
    ASSERT_EQ(girmat(&one_, &a, &(const int&)3, place, &ier), 0);
    ASSERT_EQ(gicast(&one_, &five, place, &shared, &ier), 0);
    // Pushed directly so that both points share one text, the state that triggers the split.
    record(shared, 1, 5.0, a, 0.1);
    record(shared, 1, 5.0, b, 0.9);
    double radius = 7.0;
    int text = shared, index = 0;
    ASSERT_EQ(skgcip(&one_, &b, &mode, &radius, &text, &index, &ier), 0) << ier;
    // The point keeps the shared text with the new radius; the other gets a text of its own.
    const auto r = records();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].face, -1);
    EXPECT_EQ(r[1].face, -1);
    EXPECT_EQ(r[2].point, a);
    EXPECT_NE(r[2].text, shared);
    EXPECT_EQ(text_radius(r[2].text), 5.0);
    EXPECT_EQ(index, 4);
    EXPECT_EQ(r[3].point, b);
    EXPECT_EQ(r[3].text, shared);
    EXPECT_EQ(r[3].radius, 7.0);
    EXPECT_EQ(text_radius(shared), 7.0);
    // Each old record is followed by its replacement: 1 then 3 for the first point, 2 then 4 for
    // the designated one.
    EXPECT_EQ(items(stack(stacks::kRadShown)), (std::vector<int>{1, 3, 2, 4}));
}

TEST_F(SkinfRadiusPoints, FailingCallOfARecordIsRecordedByItsCallSite) {
    struct Case {
        const char* routine;
        int site;
    };
    // The recorded code is 10000 times the call site plus the host's error, so a GUSPUS failure at
    // site 30 gives 300009. Adding or moving a host call in SKGCIP changes the numbers expected
    // here.
    for (const Case c : {Case{"GSOIOM", 1}, Case{"GIAREA", 2}, Case{"GICAST", 29}, Case{"GUSPUS", 30}}) {
        SCOPED_TRACE(c.routine);
        const int p = point(25, 0, 0), mode = 1;
        double radius = 5.0;
        int text = 0, index = 0, ier = 0;
        host::journal::fail(c.routine, 9);
        EXPECT_EQ(skgcip(&one_, &p, &mode, &radius, &text, &index, &ier), 1);
        EXPECT_EQ(index, 0);
        ASSERT_FALSE(host::error_trace().empty());
        EXPECT_EQ(host::error_trace().back().text, "SKGCIP;");
        EXPECT_EQ(host::error_trace().back().code, 10000 * c.site + 9);
        guerjo();
    }
}

// Adds what SKGBTG needs to the radius-point fixture: an element to find the boundary against, and
// the box's skin as the first selected element.
class SkinfBoundaryPoint : public SkinfRadiusPoints {
  protected:
    void SetUp() override {
        SkinfRadiusPoints::SetUp();
        found_against_ = skinf_test::boundary_element(model(), box_);
        set(kSelection, selection::kElem1, box_.skin);
    }
    // Queues one answer for the boundary search; a face of 0 stands for no face found.
    void boundary_point(int face, int kind, double radius, int code = 0) {
        skinf_test::declare_boundary_point(face, kind, radius, code);
    }
    int found_against_ = 0;
};

TEST_F(SkinfBoundaryPoint, RadiusIsTruncatedToThreeDecimalsOnThePlacedPoint) {
    struct Case {
        double radius, want;
        int kind, found;
    };
    // The values tell truncation from rounding: 12.34567 would round to 12.346 and 4.9999 to 5.0.
    // Kind 2 is the one reported as found.
    const Case cases[] = {{12.34567, 12.345, 1, 0}, {4.9999, 4.999, 2, 1}};
    // Declared answers play in order.
    for (const Case& c : cases) boundary_point(3, c.kind, c.radius);
    for (const Case& c : cases) {
        const int p = point(100, 50, 0), a = 7, b = 8;
        const double cc = 0.0, d = 0.0;
        // The skin is input and output: it stays 1 when a face is found and becomes 0 when none
        // is.
        int skin = 1, placed = 0, found = -1, temporary = -1, ier = 0;
        double radius = 0;
        ASSERT_EQ(skgbtg(&p, &found_against_, &cc, &d, &a, &b, &skin, &placed, &found, &temporary, &radius, &ier), 0)
            << ier;
        EXPECT_DOUBLE_EQ(radius, c.want);
        EXPECT_EQ(skin, 1);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(temporary, 0);
        EXPECT_TRUE(live(placed));
    }
}

TEST_F(SkinfBoundaryPoint, NoFaceGivesNoSkin) {
    boundary_point(0, 1, 5.0);
    const int p = point(100, 50, 0), a = 7, b = 8;
    const double cc = 0.0, d = 0.0;
    // The placed point starts at -1, so the 0 expected below has to be written by the routine.
    int skin = 1, placed = -1, found = -1, temporary = -1, ier = 0;
    double radius = 0;
    ASSERT_EQ(skgbtg(&p, &found_against_, &cc, &d, &a, &b, &skin, &placed, &found, &temporary, &radius, &ier), 0);
    EXPECT_EQ(skin, 0);
    EXPECT_EQ(placed, 0);
}

TEST_F(SkinfBoundaryPoint, DamagedFaceRecordIsRefused) {
    // The partner of record 2 points outside the element's records.
    host::model::Word* r = host::model::record(model(), found_against_);
    auto* bytes = reinterpret_cast<unsigned char*>(host::model::block(r).data());
    // Overwrites the partner number in the model's own block, big-endian like the rest of the
    // record; 99 is beyond the records the element has.
    host::store_be32(bytes + 80 + 4, 99);
    const int p = point(100, 50, 0), a = 7, b = 8;
    const double cc = 0.0, d = 0.0;
    int skin = 1, placed = 0, found = 0, temporary = 0, ier = 0;
    double radius = 0;
    EXPECT_EQ(skgbtg(&p, &found_against_, &cc, &d, &a, &b, &skin, &placed, &found, &temporary, &radius, &ier), 1);
    EXPECT_EQ(ier, 4);
    // Call site 19 with error 4: 10000 * 19 + 4.
    EXPECT_EQ(host::error_trace().back().code, 190004);
    guerjo();
}

}  // namespace

namespace {

TEST_F(SkinfRadiusPoints, RadiusPointStackOfAnotherRecordSizeIsRefused) {
    // A stack whose records would not fit a radius-point record.
    int wide = 0, ier = 0;
    const int forty = 40;
    ASSERT_EQ(gusini(&forty, &wide, &ier), 0);
    unsigned char rec[40] = {};
    push(wide, rec);
    // Kept so the fixture's own stack can be put back before teardown.
    const int before = stack(stacks::kRadPts);
    set(skinf::area::kStacks, stacks::kRadPts, wide);
    const int p = point(25, 0, 0), mode = 1;
    double radius = 5.0;
    int text = 0, index = 0;
    EXPECT_EQ(skgcip(&one_, &p, &mode, &radius, &text, &index, &ier), 1);
    EXPECT_EQ(index, 0);
    // Only the count is read, as records() reads into a 32-byte buffer that a 40-byte record would
    // overrun. A count of 1 shows that nothing was pushed.
    EXPECT_EQ(items_count(wide), 1);
    guerjo();
    set(skinf::area::kStacks, stacks::kRadPts, before);
    // Freed only after the original stack is back in its place, so the stack table does not name a
    // freed list.
    free_list(wide);
}

}  // namespace
