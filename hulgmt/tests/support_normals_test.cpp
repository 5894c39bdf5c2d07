// Normals of planar supports, their offsets and the inversion of their orientation.
#include <cstring>

#include "host/endian.h"
#include "host/model/attached_records.h"
#include "hulgmt_fixture.h"

namespace hulgmt_test {
namespace {

// Takes the normal of a support at a point with sh2nbp, offsets supports with sh2ofbp and reverses
// them with sh2inor, sh2riso and sh2iosf, on planes simple enough to check by hand. Results are
// read back from the model's own words, and geometry_count() before and after a call shows whether
// helper elements were left. Some host answers are declared under a key made of the call's inputs,
// so the declaration has to come before the call. A second fixture hangs parameter records and
// faces on a surface, because a reversal must reach them too.
class SupportNormalsTest : public HulgmtTest {
  protected:
    // A plane's origin, first axis and second axis.
    std::vector<double> nine(int e) {
        hm::PlaneAxes a;
        EXPECT_TRUE(hm::planar_axes(model(), e, a));
        std::vector<double> v;
        // The values lie flat: 0 to 2 the origin, 3 to 5 the first axis, 6 to 8 the second. The
        // tests index by these positions, so r[2] is the origin's z and &r[3] the first axis.
        for (const auto* p : {&a.origin, &a.u, &a.v}) v.insert(v.end(), p->begin(), p->end());
        return v;
    }
    // The locator's first record for a point on a face: u, v, indices 1 and the face.
    // The locator's answer for a point on a support it cannot place itself.
    void locate(int point, int support, int face, double u, double v) {
        host::kernel::Answer a;
        a.ints = {0};
        a.reals = {u, v};
        // The face travels in the answer while the key holds just the point and the support, so a
        // test can have the locator name a face that is not part of the support.
        a.lists = {{1, 1, face}, {}};
        host::kernel::declare("GSWHPB", host::kernel::key_of({point, support}), a);
    }
};

void expect_vec(const double* got, V3 want) {
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 1e-9) << k;
}

TEST_F(SupportNormalsTest, NormalOfPlanesAndSurfacesAtAPoint) {
    // (2,0,0) x (0,3,0) = (0,0,6): with a point given, a plane's normal keeps the length of that
    // product, so a caller cannot take it for a unit vector.
    const int pl = plane({0, 0, 1}, {2, 0, 0}, {0, 3, 0});
    const int surface = plane({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, true);
    // Off both supports, 5 above the plane z = 1 and 4 from the surface x = 0. The normal of a
    // plane is the same wherever the foot point falls, so one point serves both cases.
    const int p = point({4, 5, 6});
    struct Case {
        const char* name;
        int support;
        V3 normal;
    };
    const Case cases[] = {{"plane: U x V of its definition", pl, {0, 0, 6}},
                          {"planar surface: its unit normal", surface, {1, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = geometry_count();
        // A fresh copy for each case, because sh2nbp takes the point by address and writes an
        // identifier there when it is given 0.
        int at = p, ier = -1;
        double n[3];
        EXPECT_EQ(sh2nbp(&m_, &c.support, &at, n, &ier), 0);
        EXPECT_EQ(ier, 0);
        expect_vec(n, c.normal);
        EXPECT_EQ(geometry_count(), before);  // the foot point is gone
    }
}

TEST_F(SupportNormalsTest, NormalOfAFaceFollowsItsOrientationInTheSkin) {
    const int surface = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true);
    const int f = face(surface, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    int s = 0;
    const std::vector<int> faces{f}, senses{-1};
    ASSERT_EQ(hm::make_skin(model(), faces, senses, false, &s), 0);
    const int p = point({0.5, 0.25, 0});
    locate(p, f, f, 0.5, 0.25);  // the host places a point on a skin of planar faces itself
    // The axes (1,0,0) and (0,1,0) give z = 1 for the face alone; the sense -1 it has in the skin
    // turns that to z = -1 at the same point.
    for (auto [support, z] : {std::pair{f, 1.0}, std::pair{s, -1.0}}) {
        int at = p, ier = -1;
        double n[3];
        EXPECT_EQ(sh2nbp(&m_, &support, &at, n, &ier), 0);
        expect_vec(n, {0, 0, z});
    }
    // A face the skin does not hold, from the locator of a skin whose face is bounded off its
    // basis (which the host does not place itself).
    const int raised = face(surface, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}});
    const int other = face(surface, {{0, 0, 0}, {-1, 0, 0}, {-1, -1, 0}});
    const int held = skin({raised});
    host::kernel::reset();
    // The answer names `other`, which lies on the same surface but is not among the faces of
    // `held`, so there is no sense to apply and the call has to fail with 4.
    locate(p, held, other, 0.5, 0.25);
    int at = p, ier = 0;
    double n[3];
    EXPECT_EQ(sh2nbp(&m_, &held, &at, n, &ier), 1);
    EXPECT_EQ(ier, 4);
}

TEST_F(SupportNormalsTest, CurveLeavesTheNormalAsItWas) {
    const int l = line({0, 0, 0}, {1, 0, 0});
    int at = 0, ier = -1;
    // Recognisable values, so that a write to n would show. A line has no normal, yet the call
    // succeeds and, unlike the call on a plane without a point, makes no point either.
    double n[3] = {7, 8, 9};
    EXPECT_EQ(sh2nbp(&m_, &l, &at, n, &ier), 0);
    EXPECT_EQ(ier, 0);
    expect_vec(n, {7, 8, 9});
    EXPECT_EQ(at, 0);
}

TEST_F(SupportNormalsTest, WithoutAPointASupportPointIsMade) {
    const int pl = plane({1, 2, 3}, {0, 0, 2}, {2, 0, 0});
    int at = 0, ier = -1;
    double n[3];
    EXPECT_EQ(sh2nbp(&m_, &pl, &at, n, &ier), 0);
    ASSERT_NE(at, 0);
    // (0,0,2) x (2,0,0) = (0,4,0), but the expected answer has length 1: without a given point the
    // normal comes back as a unit vector, unlike the (0,0,6) of the plane case above.
    expect_vec(n, {0, 1, 0});
    const auto b = hm::block(hm::record(model(), at));
    // The axes run along z and x, so every point of this plane has y = 2. The position within the
    // plane is left open and not checked.
    EXPECT_DOUBLE_EQ(hm::get_real(b[1]), 2.0);
}

TEST_F(SupportNormalsTest, PlaneOffsetOnEitherSide) {
    const int pl = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    const auto given = nine(pl);
    // The distance stays positive and the side picks the direction: side 1 goes along the normal
    // (0,0,1) to z = 5, side 2 against it to z = -5.
    for (auto [side, z] : {std::pair{1, 5.0}, std::pair{2, -5.0}}) {
        SCOPED_TRACE(side);
        const int before = geometry_count();
        const double distance = 5;
        int result = 0, ier = -1;
        EXPECT_EQ(sh2ofbp(&m_, &pl, &distance, &side, &result, &ier), 0);
        ASSERT_NE(result, 0);
        EXPECT_EQ(type_of(result), hm::kind::kPlane);
        const auto r = nine(result);
        EXPECT_NEAR(r[2], z, 1e-9);
        // Both axes must carry over, or the offset plane would have another normal or another
        // parametrisation than the given one.
        for (std::size_t k = 3; k < 9; ++k) EXPECT_DOUBLE_EQ(r[k], given[k]);
        EXPECT_EQ(nine(pl), given);
        EXPECT_EQ(geometry_count(), before + 1);  // the new plane only
    }
}

TEST_F(SupportNormalsTest, SurfaceOffsetWarningsWithAResultSucceed) {
    const int surface = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true);
    struct Case {
        const char* name;
        int code;
        bool made;
        int result, ier;
    };
    const Case cases[] = {{"clean", 0, true, 0, 0},
                          {"warning with a result", 4891, true, 0, 0},
                          {"warning without a result", 4892, false, 1, 4892},
                          {"another code", 77, true, 1, 77}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases declare under the same key, so the answer of the case before is dropped first.
        host::kernel::reset();
        host::kernel::Answer a;
        a.code = c.code;
        if (c.made) a.creates = {{5, 1, {}}};
        // Side 2 with distance 3 reaches the host as the signed offset -3, and the key is spelled
        // with that value.
        host::kernel::declare("GSSOSK", std::to_string(surface) + " -3", a);
        const int before = geometry_count();
        const double distance = 3;
        const int side = 2;
        int result = 0, ier = -1;
        EXPECT_EQ(sh2ofbp(&m_, &surface, &distance, &side, &result, &ier), c.result);
        EXPECT_EQ(ier, c.ier);
        EXPECT_EQ(result != 0, c.result == 0);
        // With code 77 the host did make an element, so an unchanged count means sh2ofbp erased it
        // before reporting the error. With 4891 the element is kept and the code is cleared to 0.
        EXPECT_EQ(geometry_count(), before + (c.result == 0 ? 1 : 0));
        guerjo();
    }
}

TEST_F(SupportNormalsTest, InversionTwiceGivesThePlaneBack) {
    const int pl = plane({1, 2, 3}, {1, 0, 0}, {0, 1, 0});
    const auto given = nine(pl);
    int m = 0, ier = -1;
    EXPECT_EQ(sh2inor(&m, &pl, &ier), 0);
    EXPECT_EQ(m, 1);
    int at = point({0, 0, 0});
    double n[3];
    EXPECT_EQ(sh2nbp(&m_, &pl, &at, n, &ier), 0);
    expect_vec(n, {0, 0, -1});
    EXPECT_EQ(sh2inor(&m, &pl, &ier), 0);
    // Compared exactly, without a tolerance: two inversions must restore the same numbers, not
    // values that have drifted by rounding.
    EXPECT_EQ(nine(pl), given);
}

TEST_F(SupportNormalsTest, InversionOfASurfaceAFaceAndASkin) {
    const int surface = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true);
    const int f = face(surface, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    const int s = skin({face(surface, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}})});
    int m = 0, ier = -1;
    EXPECT_EQ(sh2inor(&m, &f, &ier), 0);  // through its base surface
    const auto r = nine(surface);
    // Before the turn the point at parameter t was (t, 0, 0); now it is (1 - t, 0, 0), which takes
    // both a negated first axis and an origin moved to the old end.
    expect_vec(&r[3], {-1, 0, 0});
    expect_vec(&r[0], {1, 0, 0});  // the same points, run the other way
    EXPECT_EQ(sh2inor(&m, &s, &ier), 0);
    std::vector<hm::SkinFace> faces;
    ASSERT_TRUE(hm::skin_faces(model(), s, faces));
    // The orientation of a skin is read from the sense stored with its face, so that is where its
    // inversion shows.
    EXPECT_EQ(faces[0].sense, -1);
}

// An isoparametric value: flag, patch index and parameter.
hm::Word iso(int flag, int index, float parameter) {
    unsigned char b[8];
    // Laid out byte by byte, high byte first: flag in bytes 0 and 1, patch index in 2 and 3, the
    // single-precision bits of the parameter in 4 to 7. The word in memory is then the same on any
    // machine, and whole words can be compared.
    host::store_be16(b, static_cast<std::uint16_t>(flag));
    host::store_be16(b + 2, static_cast<std::uint16_t>(index));
    std::uint32_t bits = 0;
    std::memcpy(&bits, &parameter, sizeof bits);
    host::store_be32(b + 4, bits);
    hm::Word w = 0;
    std::memcpy(&w, b, 8);
    return w;
}

TEST_F(SupportNormalsTest, IsoparametricReferencesOfTheReversedSurface) {
    // A surface of three patches (not planar: its description begins with its patch count).
    std::vector<hm::Word> description(1, 0);
    hm::set16(description[0], 0, 3);
    int surface = 0;
    ASSERT_EQ(hm::add_element(model(), hm::kind::kSurface, 2, description, &surface), 0);
    const int rec = point({0, 0, 0});
    // Word 0 is followed by groups of three values, and the flag of a group's first value decides
    // how the group is treated: 0 for the group at 1 to 3, 1 for the one at 4 to 6.
    const std::vector<hm::Word> words{0, iso(0, 1, 0.25f), iso(0, 2, 0.5f), iso(0, 2, 0.5f),
                                      iso(1, 3, 0.1f), iso(0, 1, 0.0f), iso(0, 2, -0.5f)};
    hm::set_element_block(model(), rec, kIsoparametricBlock, words);
    const int count = 1;
    int ier = -1;
    EXPECT_EQ(sh2riso(&count, &rec, &surface, &ier), 0);
    int index = 0, size = 0;
    ASSERT_EQ(adres1(&rec, &kIsoparametricBlock, &index, &size), 1);
    const auto out = hm::data_words(index, size);
    ASSERT_EQ(out.size(), words.size());
    // With three patches, patch i becomes 4 - i and parameter t becomes 1 - t, so patch 1 at 0.25
    // turns into patch 3 at 0.75.
    EXPECT_EQ(out[1], iso(0, 3, 0.75f));  // flag 0: the first value turned
    EXPECT_EQ(out[2], iso(0, 2, 0.5f));
    EXPECT_EQ(out[4], words[4]);          // flag 1: the other two turned and exchanged
    EXPECT_EQ(out[5], iso(0, 2, 1.0f));   // |1 - (-0.5)| limited to 1.0
    // This is the old word 5 turned: patch 1 at 0.0 becomes patch 3 at 1.0. The old word 6 went to
    // place 5 in exchange.
    EXPECT_EQ(out[6], iso(0, 3, 1.0f));
}

// A planar surface (one patch) with a parameter record attached and two faces below that record.
class AttachedRecordsTest : public SupportNormalsTest {
  protected:
    void SetUp() override {
        SupportNormalsTest::SetUp();
        surface_ = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true);
        // Two items, each its header (the step to the next item, its value count), its packed
        // value of patch 1, its parameter and further values; a spare value between them.
        std::vector<hm::Word> values(11, 0);
        hm::set16(values[0], 0, 2);
        // The first item starts at word 1 and its step of 6 leads to word 7. Its header, patch and
        // three values fill words 1 to 5, which leaves word 6 as the spare. The second item, with
        // a step of 4, ends exactly at the record's 11 words.
        hm::set16(values[1], 0, 6);
        hm::set16(values[1], 2, 3);
        hm::set16(values[2], 0, 1);
        hm::set_real(values[3], 0.25);
        hm::set_real(values[4], 2.0);
        hm::set_real(values[5], -1.5);
        hm::set_real(values[6], 7.0);
        hm::set16(values[7], 0, 4);
        hm::set16(values[7], 2, 2);
        hm::set16(values[8], 0, 1);
        hm::set_real(values[9], 1.0);
        hm::set_real(values[10], 3.0);
        ASSERT_EQ(hm::add_element(model(), 249, 1, values, &parameters_), 0);
        const int base = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
        for (int& f : faces_) {
            f = face(base, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
            const std::vector<hm::Word> refs{0, iso(0, 1, 0.25f), iso(0, 1, 0.5f), iso(0, 1, 0.5f)};
            hm::set_element_block(model(), f, kIsoparametricBlock, refs);
            // Present on each face so that its removal by the reversal can be seen.
            hm::set_element_block(model(), f, 181, std::vector<hm::Word>(2, 0));
            hm::attach_below(model(), parameters_, f);
        }
        hm::attach_below(model(), parameters_, faces_[0]);  // met twice, rewritten once
        hm::attach_record(model(), surface_, point({0, 0, 0}));  // not a parameter record
        hm::attach_record(model(), surface_, parameters_);
    }
    void TearDown() override {
        // Done before the base teardown, so that no attachment carries over into the next test.
        hm::reset_attached_records();
        SupportNormalsTest::TearDown();
    }
    int surface_ = 0, parameters_ = 0;
    int faces_[2] = {};
};

TEST_F(AttachedRecordsTest, ParameterRecordsAndTheFacesBelowThemFollowTheReversal) {
    host::journal::record(true);
    int ier = -1;
    ASSERT_EQ(sh2iosf(&m_, &surface_, &ier), 0) << ier;
    const auto b = hm::block(hm::record(model(), parameters_));
    EXPECT_EQ(hm::get16(b[1], 0), 6);  // the header as it was
    EXPECT_EQ(hm::get16(b[1], 2), 3);
    EXPECT_EQ(hm::get16(b[2], 0), 1);  // the one patch stays itself
    // The parameter t becomes 1 - t, here 0.25 to 0.75 and in the second item 1.0 to 0.0, while
    // the values after it change sign.
    EXPECT_DOUBLE_EQ(hm::get_real(b[3]), 0.75);
    EXPECT_DOUBLE_EQ(hm::get_real(b[4]), -2.0);
    EXPECT_DOUBLE_EQ(hm::get_real(b[5]), 1.5);
    EXPECT_DOUBLE_EQ(hm::get_real(b[6]), 7.0);  // between the items: untouched
    EXPECT_EQ(hm::get16(b[7], 0), 4);
    EXPECT_EQ(hm::get16(b[8], 0), 1);
    EXPECT_DOUBLE_EQ(hm::get_real(b[9]), 0.0);
    EXPECT_DOUBLE_EQ(hm::get_real(b[10]), -3.0);
    for (int f : faces_) {
        int index = 0, size = 0;
        ASSERT_EQ(adres1(&f, &kIsoparametricBlock, &index, &size), 1);
        // A second rewrite would turn 0.75 back into 0.25, so this also shows that faces_[0],
        // attached twice, was handled once.
        EXPECT_EQ(hm::data_words(index, size)[1], iso(0, 1, 0.75f));
        EXPECT_FALSE(hm::element_block_at(model(), f, 181, &index, &size));
    }
    EXPECT_EQ(host::journal::count("S2S1INV"), 1);
}

TEST_F(AttachedRecordsTest, ADirectionDescriptionTurnsWithTheSurface) {
    std::vector<hm::Word> d(6, 0);
    hm::set16(d[0], 0, 6);
    // Words 3 to 5 get 0.5, 1.5 and 2.5 and must come back negated, with the number in word 0
    // unchanged.
    for (int k = 3; k < 6; ++k) hm::set_real(d[static_cast<std::size_t>(k)], k - 2.5);
    hm::set_element_block(model(), surface_, 51, d);
    int ier = -1;
    ASSERT_EQ(sh2iosf(&m_, &surface_, &ier), 0) << ier;
    int index = 0, size = 0;
    const int kind = 51;
    // adress is expected to return 0 for a block it finds, where adres1 returns 1; the two checks
    // are not interchangeable.
    ASSERT_EQ(adress(&surface_, &kind, &index, &size), 0);
    const auto out = hm::data_words(index, size);
    EXPECT_EQ(hm::get16(out[0], 0), 6);
    for (int k = 3; k < 6; ++k) EXPECT_EQ(hm::get_real(out[static_cast<std::size_t>(k)]), -(k - 2.5));
}

TEST_F(AttachedRecordsTest, FailuresOfTheChainGiveTheirCodes) {
    const struct {
        const char* routine;
        int ier;
    } cases[] = {{"RECFIL", 2120}, {"RECFIT", 2120}, {"ADRESS", 202}, {"SUPDES", 2120}, {"S2S1INV", 14}};
    // The same fault 2120 is injected each time. It passes through from three of the routines, but
    // a failing ADRESS is reported as 202 and a failing S2S1INV as 14.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.routine);
        host::journal::reset();
        host::journal::fail(c.routine, 2120);
        int ier = 0;
        EXPECT_EQ(sh2iosf(&m_, &surface_, &ier), 1);
        EXPECT_EQ(ier, c.ier);
        guerjo();
    }
}

TEST_F(AttachedRecordsTest, AnItemRunningPastItsRecordIsRefused) {
    // A value count past the record's end, a step of 0, a step past the end with items left.
    const struct {
        int word;
        int value;
    } cases[] = {{2, 20}, {0, 0}, {0, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        SCOPED_TRACE(c.value);
        auto b = hm::block(hm::record(model(), parameters_));
        const std::vector<hm::Word> kept(b.begin(), b.end());
        // b is a view of the record's own words, so this damages the model in place, and the copy
        // above must be taken first. Offset 2 is the count, offset 0 the step: 20 values or a step
        // of 40 from word 1 overrun the 11 words, and a step of 0 never reaches the second item.
        hm::set16(b[1], static_cast<std::size_t>(c.word), static_cast<std::int16_t>(c.value));
        int ier = 0;
        EXPECT_EQ(sh2iosf(&m_, &surface_, &ier), 1);
        EXPECT_EQ(ier, 36);
        std::copy(kept.begin(), kept.end(), b.begin());
    }
}

}  // namespace
}  // namespace hulgmt_test
