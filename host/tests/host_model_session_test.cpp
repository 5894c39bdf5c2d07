/*
 * Drives the session and model routines through entry points that take their arguments by address,
 * return a status and, in many cases, set an error code; text arguments carry their length as an
 * extra last argument. The fixtures empty the session and the model slots around a test, because
 * both are state shared by the whole process. Tests then build a model or meta model objects,
 * write through one routine and read back through another, or look straight into the model.
 * Refused calls are checked twice: for their code, and for having left the earlier state alone.
 */
#include <memory>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <cstdio>
#include <vector>

#include "host/mmsession/mmsession.h"
#include "host/mmsession/models.h"
#include "host/mmsession/objects.h"
#include "host/mmsession/references.h"
#include "host/mmsession/screens.h"
#include "host/mmsession/session_roll.h"
#include "host/mmsession/temporaries.h"
#include "host/model/routines.h"
#include "host/model/internal.h"
#include "host/model/model.h"
#include "host_fixture.h"

namespace {

// Session variables, brackets, model slots and the current model outlive a single test, so they
// are emptied both before and after it. A test may therefore count on free slots and on zero open
// brackets.
class ModelSessionTest : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        host::mmsession::reset();
        host::model::clear_all();
    }
    // The session and the models go first and the base fixture last, the reverse of the order in
    // which SetUp made them ready.
    void TearDown() override {
        host::mmsession::reset();
        host::model::clear_all();
        HostTest::TearDown();
    }
};

TEST_F(ModelSessionTest, SessionVariablesKeepTheirValuesWithinRange) {
    int v = 7;
    const int write = 2, read = 1;
    // The first number, one inside and the last one allowed; the values 3, 234 and so on differ,
    // so a read from the wrong variable would show.
    for (int n : {1, 78, host::mmsession::kSessionVariables}) {
        v = n * 3;
        EXPECT_EQ(ldmvdyn(&n, &write, &v), 0);
        // Cleared between write and read, or the read could do nothing and still seem to give the
        // value back.
        v = 0;
        EXPECT_EQ(ldmvdyn(&n, &read, &v), 0);
        EXPECT_EQ(v, n * 3);
    }
    struct Case {
        int number, mode;
    };
    // Numbers just below and just above the range are read, a negative one is written, and the
    // last case has a good number with a mode that is neither 1 nor 2.
    for (const Case& c : {Case{0, 1}, Case{host::mmsession::kSessionVariables + 1, 1}, Case{-5, 2}, Case{1, 3}}) {
        v = 99;
        EXPECT_EQ(ldmvdyn(&c.number, &c.mode, &v), 1) << c.number << " mode " << c.mode;
        // A refused read hands back 0 in place of the caller's 99, while a refused write or
        // unknown mode leaves the caller's variable as it was.
        EXPECT_EQ(v, c.mode == 1 ? 0 : 99);
    }
    const int one = 1;
    EXPECT_EQ(ldmvdyn(&one, &read, &v), 0);
    // Variable 1 got 1 * 3 in the loop above; the call with mode 3 offered it 99, which must not
    // have been stored.
    EXPECT_EQ(v, 3) << "a refused write changed nothing";
}

// The host model sits in slot 3, not in the first one, so coming back to 3 shows that ldm2wrk
// finds the model that was worked on and not a fixed slot.
TEST_F(ModelSessionTest, MetaModelAndWorkModelTakeTurnsAsCurrent) {
    host::model::put(3, host::model::make_model(1000.0, 1.0));
    ASSERT_EQ(ldm2met(), 0);
    EXPECT_EQ(host::model::current(), host::mmsession::kMetaModel);
    // Nothing here puts a model into this slot, so after ldm2met it has to be there without the
    // caller's help.
    ASSERT_NE(host::model::slot(host::mmsession::kMetaModel), nullptr);
    ASSERT_EQ(ldm2wrk(), 0);
    EXPECT_EQ(host::model::current(), 3);
}

// The buffers hold the marks that ldmwdeb writes. Closing the inner one leaves the outer open, and
// a second close with the same mark returns 1 without touching the outer bracket, which ldmwfin
// can still close.
TEST_F(ModelSessionTest, MarksCloseOnlyTheirOwnBracket) {
    char a[16], b[16];
    ldmwdeb(a);
    ldmwdeb(b);
    EXPECT_EQ(host::mmsession::open_brackets(), 2);
    EXPECT_EQ(ldmwok(b), 0);
    EXPECT_EQ(ldmwok(b), 1) << "a mark closes once";
    EXPECT_EQ(ldmwfin(a), 0);
    EXPECT_EQ(host::mmsession::open_brackets(), 0);
    EXPECT_EQ(host::mmsession::failed_brackets(), 1);
}

namespace mm = host::mmsession;

// Adds two objects of the meta model, elem and target, and a current application, under which the
// record tests write. Relations run from elem; target is at the receiving end.
class RelationsTest : public ModelSessionTest {
  protected:
    // The base set-up has to run first: it resets the session, and objects made before that would
    // be lost.
    void SetUp() override {
        ModelSessionTest::SetUp();
        elem = mm::make_object(40, 3);
        target = mm::make_object(43, 1);
        const host::Name8 app("MULTIMOD");
        int ier = 0;
        ASSERT_EQ(gmuppl(app.data(), &ier, app.size()), 0);
    }
    // A member and not a bare constant, since the routines want the address of the key.
    const int key = mm::kMetaModel;
    int elem = 0, target = 0;
};

// Relations form an ordered list counted from 1, while an insertion names the position after which
// the new one goes, so 0 puts it in front.
TEST_F(RelationsTest, RelationsKeepTheirOrderAndRefuseBadPositions) {
    int ier = 0;
    const int k3 = 3, k5 = 5, zero = 0;
    ASSERT_EQ(gmalnk(&key, &elem, &zero, &target, &k3, &ier), 0);
    // The list was {target, 3}; inserting after position 0 makes it {elem, 5}, {target, 3}. It
    // also shows that an element may be related to itself.
    ASSERT_EQ(gmalnk(&key, &elem, &zero, &elem, &k5, &ier), 0);  // inserted first
    EXPECT_EQ(mm::relations(elem), (std::vector<std::pair<int, int>>{{elem, 5}, {target, 3}}));
    int pos = -1, kind = -1;
    // Looks the relation up by its two ends and gives its place and kind: target was moved from
    // position 1 to 2 by the insertion in front of it.
    EXPECT_EQ(gmatln(&key, &elem, &target, &pos, &kind, &ier), 0);
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(kind, 3);
    int found = 0, end = 0;
    // Walks the other way, from target to the elements related to it. The fourth argument is the
    // element found last, 0 to begin.
    EXPECT_EQ(gmasln(&key, &target, &zero, &zero, &found, &end, &ier), 0);
    EXPECT_EQ(found, elem);
    EXPECT_EQ(end, 0);
    // The same variable is both the element to go on from and the place for the answer, so the
    // routine must cope with the two being one. Only elem is related to target, hence the end.
    EXPECT_EQ(gmasln(&key, &target, &zero, &found, &found, &end, &ier), 0);
    EXPECT_EQ(end, 1);

    struct Case {
        const char* what;
        int key, position, code;
    };
    const int other_key = 3;
    // With two relations the good positions are 1 and 2, so 0 and 3 lie just outside. The last
    // case has a good position, which leaves the key as the only reason to refuse.
    for (const Case& c : {Case{"position 0", key, 0, mm::err::kBadPosition}, Case{"past the last", key, 3, mm::err::kBadPosition},
                          Case{"another key", other_key, 1, mm::err::kBadKey}}) {
        SCOPED_TRACE(c.what);
        int t = 0;
        EXPECT_EQ(gmarln(&c.key, &elem, &c.position, &t, &kind, &ier), 1);
        EXPECT_EQ(ier, c.code);
        // Removal has to refuse the same arguments as reading; were one let through, the size
        // checked next would drop to 1.
        EXPECT_EQ(gmaunl(&c.key, &elem, &c.position, &ier), 1);
        EXPECT_EQ(mm::relations(elem).size(), 2u) << "nothing removed";
    }
    // An erased element keeps no relations.
    EXPECT_EQ(gieras(&key, &elem, &ier), 0);
    int count = 0;
    EXPECT_EQ(gmarel(&key, &elem, &count, &ier), 1);
    EXPECT_EQ(ier, mm::err::kNoSuchObject);
    EXPECT_TRUE(mm::relations(elem).empty());
    // The walk back from target must not meet the erased element either, so it ends on its first
    // step.
    EXPECT_EQ(gmasln(&key, &target, &zero, &zero, &found, &end, &ier), 0);
    EXPECT_EQ(end, 1);
}

TEST_F(RelationsTest, DataRecordsRoundTripWithinTheRoomGiven) {
    // The counts are variables because they go by address. The two texts are fields of 8
    // characters laid end to end, 16 in all, and the 8 closing the call is the width of one field.
    const int record = 3, ints[2] = {7, -1}, ni = 2, nr = 1, nd = 3, nt = 2;
    const float reals[1] = {2.5f};
    // The doubles include a huge negative value and the smallest one above zero, so that a detour
    // through float or through decimal text would be noticed by the exact comparison.
    const double doubles[3] = {0.1, -1e300, 5e-324};
    const char texts[] = "AXS_KEPTOTHER   ";
    int ier = 0;
    ASSERT_EQ(gmdwri(&key, &elem, &record, &ni, ints, &nr, reals, &nd, doubles, &nt, texts, &ier, 8), 0);
    // The four counts work both ways: on entry the room in the arrays, on return the number of
    // values the record holds. They must be set again before a read that needs the full room.
    int exists = 0, gi = 2, gr = 1, gd = 3, gt = 2, out_i[2] = {};
    float out_r[1] = {};
    double out_d[3] = {};
    char out_t[16];
    ASSERT_EQ(gmdrdv(&key, &elem, &record, &exists, &gi, out_i, &gr, out_r, &gd, out_d, &gt, out_t, &ier, 8), 0);
    EXPECT_EQ(exists, 1);
    EXPECT_EQ(std::vector<int>(out_i, out_i + gi), std::vector<int>(ints, ints + 2));
    EXPECT_EQ(out_r[0], 2.5f);
    EXPECT_EQ(std::vector<double>(out_d, out_d + gd), std::vector<double>(doubles, doubles + 3));
    EXPECT_EQ(std::string(out_t, 16), "AXS_KEPTOTHER   ");
    // Less room than the record holds: refused, nothing copied.
    int small = 2, one_int = 1;
    // A marker: the room for doubles is 2 and the record has 3, so a routine that copied first and
    // checked later would overwrite the 42.
    out_d[0] = 42;
    EXPECT_EQ(gmdrdv(&key, &elem, &record, &exists, &one_int, out_i, &gr, out_r, &small, out_d, &gt, out_t, &ier, 8), 1);
    EXPECT_EQ(ier, mm::err::kRecordRoom);
    EXPECT_EQ(out_d[0], 42);
    // Counts a record cannot have are refused, and the record stays.
    for (int bad : {-1, 5000}) {
        EXPECT_EQ(gmdwri(&key, &elem, &record, &bad, ints, &nr, reals, &nd, doubles, &nt, texts, &ier, 8), 1);
        EXPECT_EQ(ier, mm::err::kBadRecord);
    }
    EXPECT_EQ(mm::record_ints(elem, record), std::vector<int>(ints, ints + 2));
    const int missing_record = 9;
    // Asking for a record that was not written is no error: the call returns 0, and the answer
    // lies in exists and in counts set to zero.
    EXPECT_EQ(gmdrdv(&key, &elem, &missing_record, &exists, &gi, out_i, &gr, out_r, &gd, out_d, &gt, out_t, &ier, 8), 0);
    EXPECT_EQ(exists, 0);
    EXPECT_EQ(gi + gr + gd + gt, 0);
}

// Records on a host model's elements and its screen go with that model: a model put into the slot
// later, even where the old one lay in memory, starts without them.
TEST_F(RelationsTest, WhatIsKeptOfAHostModelGoesWithIt) {
    const int n = 2, record = 8, one = 1, none = 0, value = 5;
    float reals[1] = {};
    double doubles[1] = {};
    int ier = 0;
    // The first round leaves a record and a screen mode behind; the second replaces the model in
    // the same slot and must find neither. One round alone would prove nothing.
    for (int round = 0; round < 2; ++round) {
        host::model::remove(n);
        host::model::put(n, host::model::make_model(1000.0, 1.0));
        // The element count serves as the number of the last element, so both rounds use the same
        // number in models made alike. It hides the fixture's elem inside the loop.
        const int elem = host::model::slot(n)->elements();
        int exists = -1, ni = 0, nr = 0, nd = 0, nt = 0;
        // Asks only whether the record exists and for its counts, so no arrays are needed.
        ASSERT_EQ(gmdrdl(&n, &elem, &record, &exists, &ni, &nr, &nd, &nt, &ier), 0) << ier;
        EXPECT_EQ(exists, 0) << "round " << round;
        ASSERT_EQ(gmdwri(&n, &elem, &record, &one, &value, &none, reals, &none, doubles, &one, "AXS_KEPT", &ier, 8), 0)
            << ier;
        int mode = -1;
        ASSERT_EQ(lsqmod(&n, &mode, &ier), 0);
        EXPECT_EQ(mode, 0) << "round " << round;
        const int wire = 3;
        // Sets the mode to 3 so that a screen kept over into the next round would be read there as
        // 3 instead of 0.
        ASSERT_EQ(lssmod(&n, &wire, &ier), 0);
    }
}

// The records of a host model's elements, of each application, are kept in its file and come back
// with it; a file that names an element the model lacks, or is cut short, is refused.
TEST_F(RelationsTest, RecordsOfAHostModelTravelInItsFile) {
    namespace hm = host::model;
    const int n = 2, other = 3, record = 4, two = 2, one = 1, none = 0;
    hm::put(n, hm::make_model(1000.0, 1.0));
    const double at[3] = {1, 2, 3};
    int a = 0, b = 0, ier = 0;
    ASSERT_EQ(hm::make_point(*hm::slot(n), at, &a), 0);
    ASSERT_EQ(hm::make_point(*hm::slot(n), at, &b), 0);
    const int ints[2] = {7, -70000};
    const float reals[1] = {-2.5f};
    const double doubles[2] = {0.1, -1e300};
    ASSERT_EQ(gmdwri(&n, &a, &record, &two, ints, &one, reals, &two, doubles, &two, "TEXT_ONEPLATE_2 ", &ier, 8), 0);
    const host::Name8 hull("HULLPART");
    // Changes the current application, so the record that follows on b belongs to HULLPART and the
    // one on a to MULTIMOD. Both use record number 4, which must not mix them up.
    ASSERT_EQ(gmappl(hull.data(), &ier, hull.size()), 0);
    ASSERT_EQ(gmdwri(&n, &b, &record, &one, ints + 1, &none, reals, &none, doubles, &none, "", &ier, 8), 0);
    const host::Name8 multimod("MULTIMOD");
    ASSERT_EQ(gmuppl(multimod.data(), &ier, multimod.size()), 0);

    // The model cut back to what it was, as a failed host call leaves it, keeps the records of
    // the elements left.
    hm::Model& m = *hm::slot(n);
    // Taken before the third point is made, so restoring it removes that point but keeps a, b and
    // their records.
    const hm::Snapshot before(m);
    int cut = 0;
    ASSERT_EQ(hm::make_point(m, at, &cut), 0);
    ASSERT_EQ(gmdwri(&n, &cut, &record, &one, ints, &none, reals, &none, doubles, &none, "", &ier, 8), 0);
    before.restore(m);
    int again = 0;
    ASSERT_EQ(hm::make_point(m, at, &again), 0);
    // The new point must get the number of the one cut off; only then would a record left behind
    // turn up on it in the checks below.
    ASSERT_EQ(again, cut);

    const std::vector<unsigned char> bytes = hm::image(m);
    // Byte 11 tells the formats apart: 3 for this model with records, 1 further down for a model
    // without any.
    EXPECT_EQ(bytes[11], 3);
    std::string why;
    auto back = hm::read_image(bytes, &why);
    ASSERT_TRUE(back) << why;
    hm::put(other, std::move(back));
    // Reads record 4 of an element for the current application. It returns -1 if the call is
    // refused, -2 if there is no such record, and otherwise the number of reals, which is 1 for a
    // and 0 for b.
    const auto read = [&](int slot, int elem, std::vector<int>& gi, std::vector<double>& gd, std::string& gt) {
        int exists = 0, ni = 2, nr = 1, nd = 2, nt = 2, oi[2] = {}, e = 0;
        float orl[1] = {};
        double od[2] = {};
        char ot[16] = {};
        if (gmdrdv(&slot, &elem, &record, &exists, &ni, oi, &nr, orl, &nd, od, &nt, ot, &e, 8) != 0) return -1;
        gi.assign(oi, oi + ni);
        gd.assign(od, od + nd);
        gt.assign(ot, static_cast<std::size_t>(nt) * 8);
        return exists ? nr : -2;
    };
    std::vector<int> gi;
    std::vector<double> gd;
    std::string gt;
    // The same questions go to the model written and to the one read back, so a difference between
    // them points at the image.
    for (const int slot : {n, other}) {
        EXPECT_EQ(read(slot, a, gi, gd, gt), 1) << slot;
        EXPECT_EQ(gi, std::vector<int>(ints, ints + 2));
        EXPECT_EQ(gd, std::vector<double>(doubles, doubles + 2));
        EXPECT_EQ(gt, "TEXT_ONEPLATE_2 ");
        EXPECT_EQ(read(slot, b, gi, gd, gt), -2) << "another application's record";
        EXPECT_EQ(read(slot, again, gi, gd, gt), -2) << "the element cut off took its record along";
    }
    // With HULLPART current again the record on b, hidden a moment ago, can be read from the model
    // that came back.
    ASSERT_EQ(gmappl(hull.data(), &ier, hull.size()), 0);
    EXPECT_EQ(read(other, b, gi, gd, gt), 0);
    EXPECT_EQ(gi, std::vector<int>{-70000});
    ASSERT_EQ(gmuppl(multimod.data(), &ier, multimod.size()), 0);
    // The file written is the image; the model read from it writes the same bytes again.
    const std::string path = ::testing::TempDir() + "records_model.vlm";
    ASSERT_EQ(hm::write_file(*hm::slot(other), path), "");
    auto from_file = hm::read_file(path, &why);
    ASSERT_TRUE(from_file) << why;
    // Equal bytes mean that the order in which records are written does not depend on whether they
    // were made by calls or read from an image.
    EXPECT_EQ(hm::image(*from_file), bytes);
    std::remove(path.c_str());
    // A model whose records are gone is written in the first format again.
    hm::put(other, hm::make_model(1000.0, 1.0));
    EXPECT_EQ(hm::image(*hm::slot(other))[11], 1);

    // The record section follows an empty object section: its count, "VLKREC01", the count of
    // applications, the first one's name ("HULLPART"), its count of elements and the first element.
    const std::size_t section = 40 + (m.ges.size() + m.indexe.size() + m.data.size()) * 8 + 8;
    const std::size_t first_elem = section + 8 + 8 + 4 + 4 + 8 + 4;
    // Makes sure the offsets are right before anything is damaged. HULLPART comes first in the
    // image though its record was written second, so the first element is b.
    ASSERT_EQ(host::load_be32(&bytes[first_elem]), static_cast<std::uint32_t>(b));
    struct Damage {
        const char* what;
        std::size_t at;
        std::uint32_t value;
        const char* reason;
    };
    // The values are 4 bytes wide: first_elem - 4 is the count of elements just before the first
    // one, and section + 4 is the low half of the 8-byte section count.
    for (const Damage& d : {Damage{"element none of the model", first_elem, 999, "records: element 999"},
                            Damage{"element count past the data", first_elem - 4, 0x10000000, "records: damaged"},
                            Damage{"integer count past the data", first_elem + 12, 0x7fffffff, "records: damaged"},
                            Damage{"section count past the file", section + 4, 0x7fffffff, "truncated"},
                            Damage{"empty last section", section + 4, 0, "truncated"}}) {
        // A fresh copy for each case, so that one damage does not hide the next.
        auto bad = bytes;
        host::store_be32(&bad[d.at], d.value);
        // Sealed again after the change, so that the reason given comes from the damaged section
        // and not from a seal that no longer fits.
        hm::seal(bad);
        EXPECT_FALSE(hm::read_image(bad, &why)) << d.what;
        // Finding the reason at position 0 means that the message begins with it; whatever follows
        // is left open.
        EXPECT_EQ(why.rfind(d.reason, 0), 0u) << d.what << ": " << why;
    }
}

// A placement is nine rotation terms, the images of the x, y and z axes in turn, then three for
// the shift. With a, the point (1, 0, 0) turns into (0, -1, 0) and the shift (3, -2, 7) brings it
// to (3, -3, 7).
TEST_F(ModelSessionTest, PlacementsComposeAndInvert) {
    // A quarter turn about z, then a shift.
    const double a[12] = {0, -1, 0, 1, 0, 0, 0, 0, 1, 3, -2, 7};
    double inv[12], id[12];
    ASSERT_EQ(fmat3(a, inv), 0);
    fmat4(a, inv, id);
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(id[i], mm::kIdentityPlacement[i], 1e-15) << i;
    // Its first three terms are where the x axis goes: the point (1, 0, 0) goes to (3, -3, 7), as
    // the shift to that point followed by a gives.
    double q[3];
    const double x[3] = {1, 0, 0};
    fmat6(a, x, q);
    EXPECT_EQ(std::vector<double>(q, q + 3), (std::vector<double>{3, -3, 7}));
    // A shift by (1, 0, 0) alone. Followed by a, its shift part becomes the place to which a takes
    // that point.
    const double p[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0};
    double pa[12];
    fmat4(p, a, pa);
    EXPECT_EQ(std::vector<double>(pa + 9, pa + 12), (std::vector<double>{3, -3, 7}));
    // A product applies its first factor, then its second; the inverse takes a point back.
    const double b[12] = {1, 0, 0, 0, 0, 1, 0, -1, 0, -4, 5, 1};
    double ab[12], via_ab[3], via_a[3], via_b[3], back[3];
    const double point[3] = {2, -1, 5};
    // Worked through: a takes (2, -1, 5) to (2, -4, 12) and b takes that to (-2, -7, -3), which
    // the product must reach in one step. The other order gives another point.
    fmat4(a, b, ab);
    fmat6(ab, point, via_ab);
    fmat6(a, point, via_a);
    fmat6(b, via_a, via_b);
    fmat6(inv, via_a, back);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(via_ab[i], via_b[i], 1e-15) << i;
        EXPECT_NEAR(back[i], point[i], 1e-15) << i;
    }
    // No inverse, the identity in its place: a singular rotation, a translation that is not a
    // number, and a rotation whose inverse is too large to hold.
    const double nan = std::nan(""), inf = HUGE_VAL;
    // In the last row the inverse would need 1 / 1e-310 = 1e310, more than a double can hold,
    // though the rotation itself is not singular.
    const double refused[][12] = {{1, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0},
                                  {1, 0, 0, 0, 1, 0, 0, 0, 1, nan, 0, 0},
                                  {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, inf, 0},
                                  {1e-310, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}};
    for (const auto& m : refused) {
        double out[12] = {};
        EXPECT_EQ(fmat3(m, out), 1);
        // The output is filled even when the call returns 1, and compared byte for byte, so a
        // negative zero would not pass for zero.
        EXPECT_EQ(std::memcmp(out, mm::kIdentityPlacement, sizeof out), 0);
    }
    // A rotation slightly off is no isometry until made orthonormal.
    double off[12] = {1, 1e-6, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    const int dim = 3, one = 1, iso = 4355;
    int answer = -1;
    ynmnmr(&dim, &one, &iso, off, &answer);
    EXPECT_EQ(answer, 0);
    ASSERT_EQ(wnmnmr(&dim, off), 0);
    ynmnmr(&dim, &one, &iso, off, &answer);
    EXPECT_EQ(answer, 1);
}

// A caller tells the session's refusals apart by their codes: each has its own, and its own text.
TEST_F(ModelSessionTest, EachSessionErrorHasItsOwnCodeAndMessage) {
    namespace err = host::mmsession::err;
    // The list is kept by hand: a new session error is checked for a clash only once it is added
    // here.
    const int codes[] = {err::kBadKey,       err::kNotOpen,       err::kNoSuchObject,  err::kBadPosition,
                         err::kRecordRoom,   err::kBadRecord,     err::kNoHostModel,   err::kOverlaysFull,
                         err::kNoDescriptorArea, err::kNoMetaModel, err::kSessionStep, err::kBadPlacement,
                         err::kBadMethod,    err::kBadReference,  err::kNoDescription, err::kPlaceTaken,
                         err::kNotWritten,   err::kDamagedPlace,  err::kNoZone,        err::kNotWritable,
                         err::kNoRoll,       err::kNotTemporary};
    std::set<int> seen;
    std::set<std::string> texts;
    for (const int code : codes) {
        SCOPED_TRACE(code);
        // insert reports false in its second part when the value is already in the set, which is
        // how a repeated code or text is found.
        EXPECT_TRUE(seen.insert(code).second) << "code used twice";
        host::post_error(code);
        const std::string text = host::error_message(code);
        // A text that begins with "Host error" does not count as a message of the code's own.
        EXPECT_EQ(text.rfind("Host error", 0), std::string::npos) << text;
        EXPECT_TRUE(texts.insert(text).second) << text;
    }
}

// The sizes a model may be given reach past 2^22 entries and 2^26 words; past the bound the
// request is refused with a message naming it, and the model keeps the sizes it had.
TEST_F(ModelSessionTest, ModelSizesPastTheBoundAreRefusedByName) {
    host::model::put(1, host::model::make_model(1000.0, 1.0));
    int first = 0, second = 0, third = 0, fourth = 0, ier = -1;
    ASSERT_EQ(ldmxini(&first, &second, &third, &fourth, &ier), 0);
    // The limits handed to the caller are the same bounds the cases below are built around:
    // 134217728 entries and 1073741824 words.
    EXPECT_EQ(first, 1 << 27);
    EXPECT_EQ(second, 1 << 30);
    const int zero = 0;
    // The first two cases lie past 2^22 and 2^26 and exactly on the bounds, and pass. The next two
    // go one over in a single size, the other being a harmless 100, and the last has no entries.
    const struct {
        int index, data, error;
    } cases[] = {{(1 << 22) + 1, (1 << 26) + 1, 0},
                 {1 << 27, 1 << 30, 0},
                 {(1 << 27) + 1, 100, host::model::err::kModelTooLarge},
                 {100, (1 << 30) + 1, host::model::err::kModelTooLarge},
                 {0, 100, host::model::err::kBadValue}};
    for (const auto& c : cases) {
        host::model::Model& m = *host::model::slot(1);
        // Read before the call. The cases share one model, so the refused ones must still find the
        // sizes 1 << 27 and 1 << 30 set by the second case.
        const std::int64_t had[2] = {m.g(host::model::ges::kIndexSize), m.g(host::model::ges::kDataSize)};
        host::SilentErrors quiet;
        ier = -1;
        EXPECT_EQ(ldmxaz(&zero, &c.index, &c.data, &ier) != 0, c.error != 0) << c.index << " " << c.data;
        EXPECT_EQ(ier, c.error);
        if (c.error == 0) {
            EXPECT_EQ(m.g(host::model::ges::kIndexSize), c.index);
            EXPECT_EQ(m.g(host::model::ges::kDataSize), c.data);
            EXPECT_EQ(host::model::check(m), "");
        } else {
            EXPECT_EQ(m.g(host::model::ges::kIndexSize), had[0]);
            EXPECT_EQ(m.g(host::model::ges::kDataSize), had[1]);
        }
        if (c.error == host::model::err::kModelTooLarge) {
            // The message spells the bounds out in figures, so changing them means changing this
            // text as well.
            EXPECT_EQ(host::error_message(ier), "A model may hold at most 134217728 elements and 1073741824 data words");
        }
    }
}

// A new model asked past the bound is refused before it is made; one at the bound takes its sizes.
TEST_F(ModelSessionTest, NewModelPastTheBoundIsRefusedUnmade) {
    const struct {
        int index, data, error;
    } cases[] = {{(1 << 27) + 1, 100, host::model::err::kModelTooLarge},
                 {100, (1 << 30) + 1, host::model::err::kModelTooLarge},
                 {1 << 27, 1 << 30, 0}};
    for (const auto& c : cases) {
        // A new memory object for each case, so a model found for it can only come from this
        // round.
        const int memory = mm::make_object(42, 1);
        std::int64_t work = 0;
        int ier = -1;
        ASSERT_EQ(mdabeg(&work, &ier), 0);
        host::SilentErrors quiet;
        EXPECT_EQ(mdlmal(&c.index, &c.data, &work, &memory, &ier) != 0, c.error != 0) << c.index << " " << c.data;
        EXPECT_EQ(ier, c.error);
        int e = 0;
        // The work begun by mdabeg is ended whether or not the model was made, with a code
        // variable of its own.
        mdaend(&work, &e);
        // Gives the slot of the model belonging to the memory object, or 0 when there is none,
        // which is what a refused request must leave.
        const int made = ldm2mem(&memory);
        if (c.error != 0) {
            EXPECT_EQ(made, 0);
        } else {
            ASSERT_NE(made, 0);
            const host::model::Model& m = *host::model::slot(made);
            EXPECT_EQ(m.g(host::model::ges::kIndexSize), c.index);
            EXPECT_EQ(m.g(host::model::ges::kDataSize), c.data);
        }
    }
}

}  // namespace

