/*
 * Checks that outlines and curve records handed to the model library come back as the expected
 * element blocks, and that inconsistent ones are refused without leaving an element behind. A test
 * builds its input in the machine's byte order, passes it to gidsha, gidcrv or giwcrv, and reads
 * the stored big-endian words back through Block. Short and Real then pick single fields out of
 * those words. The fixture loads a new model into slot 1 before each test, so element counts start
 * alike.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "host/endian.h"
#include "host/tests/model_fixture.h"

namespace {

namespace err = host::model::err;

// A curve record of pieces of one order: slots of 8 bytes, 16-bit integers in the machine's order.
struct Record {
    std::vector<std::uint64_t> slots;
    // The slot is cleared first, so bytes 4 to 7 end up zero whatever it held; a and b then take
    // bytes 0-1 and 2-3.
    void shorts(std::size_t at, std::int16_t a, std::int16_t b) {
        slots[at] = 0;
        std::memcpy(reinterpret_cast<char*>(&slots[at]), &a, 2);
        std::memcpy(reinterpret_cast<char*>(&slots[at]) + 2, &b, 2);
    }
    void real(std::size_t at, double v) { std::memcpy(&slots[at], &v, 8); }
};

// Slot 0 holds 1 and the piece count, slots 1 and 2 the reals 0 and 1, slot 3 the piece count
// again, and the pieces follow from slot 4. The count stands twice, so a test can make the two
// disagree.
Record CurveRecord(bool space, int pieces, int order, double start = 1.0) {
    const int dims = space ? 3 : 2;
    // One header slot, the coefficients, and one more slot per coordinate, which stays zero. Order
    // 4 gives 2*4+2+1 = 11 on a draft and 3*4+3+1 = 16 in space.
    const std::size_t length = static_cast<std::size_t>(dims * order + dims + 1);
    Record r;
    r.slots.assign(4 + pieces * length, 0);
    r.shorts(0, 1, static_cast<std::int16_t>(pieces));
    r.real(1, 0.0);
    r.real(2, 1.0);
    r.shorts(3, static_cast<std::int16_t>(pieces), 0);
    for (int j = 0; j < pieces; ++j) {
        const std::size_t at = 4 + j * length;
        r.shorts(at, static_cast<std::int16_t>(length), static_cast<std::int16_t>(order));
        // The first coefficient of each coordinate is start + j, the others 0.5*k. For the first
        // drafting piece of order 4 with start 1, x gets 1, 0.5, 1, 1.5 and y gets 1, 2.5, 3, 3.5.
        for (int k = 0; k < dims * order; ++k) r.real(at + 1 + k, k % order == 0 ? start + j : 0.5 * k);
    }
    return r;
}

class ShapesAndCurvesTest : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        // The dimension of 1000 is what the refusal test goes beyond with 1001 and 2000.
        put(1, "model 1000 1\ndraft D\nbplane 0 0 0 1 0 0 0 1 0\n");
    }
    // Type, form and data block (8-byte big-endian words) of an element.
    std::vector<std::uint64_t> Block(int elem, int* type, int* form) {
        // The size has to be asked for first, because it sets how large a buffer girmat fills. The
        // checks are EXPECT, since ASSERT cannot be used in a function that returns a value.
        int ier = 0, n = 0;
        EXPECT_EQ(girtps(&slot_, &elem, type, form, &ier), 0);
        EXPECT_EQ(girsiz(&slot_, &elem, &n, &ier), 0);
        std::vector<unsigned char> buf(static_cast<std::size_t>(n) * 8);
        EXPECT_EQ(girmat(&slot_, &elem, &n, buf.data(), &ier), 0);
        std::vector<std::uint64_t> out;
        for (int i = 0; i < n; ++i) out.push_back(host::load_be64(&buf[static_cast<std::size_t>(i) * 8]));
        return out;
    }
    static int Short(std::uint64_t w, int byte) {
        // The word is already decoded, so byte 0 is its top 16 bits (shift 48) and byte 2 the next
        // (shift 32). The cast restores the sign.
        return static_cast<std::int16_t>((w >> (48 - 8 * byte)) & 0xffff);
    }
    static double Real(std::uint64_t w) {
        double d;
        std::memcpy(&d, &w, 8);
        return d;
    }
    const int slot_ = 1;
};

TEST_F(ShapesAndCurvesTest, ShapeKeepsItsOutlineClosedOrOpenByItsForm) {
    const double points[6] = {0, 0, 4, 0, 4, 3};
    for (const int open : {0, 1}) {
        const int flag = 1, count = 3;
        int elem = 0, ier = -1, type = 0, form = 0;
        ASSERT_EQ(gidsha(&slot_, &open, &flag, &count, points, &elem, &ier), 0);
        const auto b = Block(elem, &type, &form);
        EXPECT_EQ(type, 102);
        EXPECT_EQ(form, open ? 3 : 1);
        EXPECT_EQ(Short(b[0], 0), 1);  // one polygon
        EXPECT_EQ(Short(b[4], 0), 3);  // of three points
        // x and y alternate from word 5. The closed shape also stores three points: its first
        // point is not repeated at the end.
        for (int k = 0; k < 6; ++k) EXPECT_EQ(Real(b[5 + k]), points[k]);
    }
}

TEST_F(ShapesAndCurvesTest, CurveRecordBecomesTheCurvesDataBlock) {
    // One piece of order 4: 15 slots for a drafting curve, 20 for a space curve.
    for (const bool space : {false, true}) {
        const Record r = CurveRecord(space, 1, 4);
        int elem = 0, ier = -1, type = 0, form = 0;
        ASSERT_EQ((space ? giwcrv : gidcrv)(&slot_, r.slots.data(), &elem, &ier), 0);
        const auto b = Block(elem, &type, &form);
        EXPECT_EQ(type, space ? 3 : 89);
        ASSERT_EQ(b.size(), space ? 20u : 15u);
        EXPECT_EQ(Short(b[0], 0), 1);
        EXPECT_EQ(Short(b[0], 2), 1);
        EXPECT_EQ(Real(b[2]), 1.0);
        EXPECT_EQ(Short(b[4], 0), space ? 16 : 11);
        EXPECT_EQ(Short(b[4], 2), 4);
        // The coefficients follow in order: x's from 1, then y's, then z's.
        for (int k = 0; k < (space ? 12 : 8); ++k) {
            double want;
            std::memcpy(&want, &r.slots[5 + k], 8);
            // Slot and word numbers agree: the block keeps the record's layout and differs in byte
            // order alone.
            EXPECT_EQ(Real(b[5 + k]), want) << k;
        }
    }
}

TEST_F(ShapesAndCurvesTest, RecordsAndOutlinesThatDoNotHoldTogetherAreRefused) {
    const int before = host::model::slot(1)->elements();
    int elem = -1, ier = 0;
    Record wrong_length = CurveRecord(false, 2, 4);
    // Slot 4 is the first piece's header; order 4 on a draft needs 11 slots, not 12.
    wrong_length.shorts(4, 12, 4);
    Record wrong_count = CurveRecord(false, 2, 4);
    wrong_count.shorts(3, 3, 0);
    Record not_a_number = CurveRecord(true, 1, 3);
    // Slot 6 is the second x coefficient of the piece.
    not_a_number.real(6, NAN);
    const Record far = CurveRecord(false, 1, 2, 2000.0);
    const struct {
        const Record* r;
        bool space;
        int code;
    } curves[] = {{&wrong_length, false, err::kBadValue},
                  {&wrong_count, false, err::kBadValue},
                  {&not_a_number, true, err::kBadValue},
                  {&far, false, err::kOutsideDimension}};
    for (const auto& c : curves) {
        EXPECT_EQ((c.space ? giwcrv : gidcrv)(&slot_, c.r->slots.data(), &elem, &ier), 1);
        EXPECT_EQ(ier, c.code);
    }
    const double points[4] = {0, 0, NAN, 1}, beyond[4] = {0, 0, 1001, 0};
    const int closed = 0, flag = 1, one = 1, two = 2;
    // One point is too few for an outline. The point read would be (0, 0), so the count alone
    // causes the refusal.
    EXPECT_EQ(gidsha(&slot_, &closed, &flag, &one, beyond, &elem, &ier), 1);
    EXPECT_EQ(ier, err::kBadValue);
    EXPECT_EQ(gidsha(&slot_, &closed, &flag, &two, points, &elem, &ier), 1);
    EXPECT_EQ(ier, err::kBadValue);
    EXPECT_EQ(gidsha(&slot_, &closed, &flag, &two, beyond, &elem, &ier), 1);
    EXPECT_EQ(ier, err::kOutsideDimension);
    // elem was set to -1 once at the top, so no refused call above wrote a number to it.
    EXPECT_EQ(elem, -1);
    EXPECT_EQ(host::model::slot(1)->elements(), before);
}

}  // namespace
