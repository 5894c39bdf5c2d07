/*
 * Checks kind and field look-ups, default values, let programs and the four-byte-pointer layout
 * against the small dictionary in namespace tst. Each test runs on a fixture that makes this
 * dictionary the current one and clears the remembered kind look-ups. Many expected numbers are
 * positions in kNames, kTypeforms or the field records, so an entry inserted there shifts them.
 * The let tests lend a local counter array to the global ddf__Counters and take it back at their
 * end.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

#include "kxelib/ddf/ddf_int.h"
#include "kxelib/ddf/tests/test_dictionary.h"
#include "kxelib/kxx/kxx.h"
#include "kxelib/mpm/mpm.h"

namespace {
class Dictionary : public ::testing::Test {
  protected:
    void SetUp() override {
        kxx_Initialize();
        mpm__Option |= MPM_NOCONSOLE | MPM_NOLOG;
        ddf__Current = &tst::kDict;
        // The cache outlives the fixture object, so finds from an earlier test would otherwise
        // carry over into this one.
        ddf__ClearTFCache();
    }
    void TearDown() override {
        kxx_Terminate();
        mpm__Option = 0;
    }
};

// kSub stands first in kTypeforms although its 49534 is the largest first argument there: compared
// as a signed number, it comes before the others. The misses cover an empty table (count 0) and a
// known first argument with a different second one.
TEST_F(Dictionary, KindsSortAsSignedNumbers) {
    const struct {
        MDA_TF tf;
        int count;
        int tfi;
    } cases[] = {
        {tst::kSub, 4, 0},    {tst::kPoint, 4, 1},       {tst::kBody, 4, 3},
        {tst::kPoint, 0, -1}, {ddf_MakeTF(1, 5), 4, -1}, {ddf_MakeTF(49534, 1), 4, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ddf_FindTF(tst::kTypeforms, c.count, c.tf), c.tfi) << std::hex << c.tf;
}

// Kinds looked up in turn, again and again, in two tables that hold some of them at other
// places, and with counts that leave some out: each look-up gives what the search of that table
// and count gives, whatever was found before it.
TEST_F(Dictionary, KindsFoundAgainAreWhatTheirTableGives) {
    // kBody is at place 2 here but at 3 in kTypeforms, while kBag is at 4 in both and kMissing is
    // in this table only.
    static constexpr MDA_TF kOther[] = {tst::kSub, ddf_MakeTF(49534, 1), tst::kBody,
                                        ddf_MakeTF(3, 1),  tst::kBag,            tst::kMissing};
    // The order of the steps matters. Neighbouring steps ask for one kind in different tables or
    // with a smaller count, so a remembered place reused unchecked would show: kBody at 3 is right
    // for five entries but lies outside a count of 3.
    const struct {
        const MDA_TF* typeforms;
        int count;
        MDA_TF tf;
        int tfi;
    } steps[] = {
        {tst::kTypeforms, 5, tst::kBody, 3}, {kOther, 6, tst::kBody, 2},
        {tst::kTypeforms, 5, tst::kBody, 3}, {tst::kTypeforms, 3, tst::kBody, -1},
        {tst::kTypeforms, 5, tst::kBag, 4},  {tst::kTypeforms, 4, tst::kBag, -1},
        {kOther, 6, tst::kBag, 4},           {kOther, 6, tst::kMissing, 5},
        {tst::kTypeforms, 5, tst::kMissing, -1}, {kOther, 6, tst::kMissing, 5},
        {tst::kTypeforms, 5, tst::kSub, 0},  {kOther, 6, tst::kSub, 0},
        {kOther, 1, tst::kSub, 0},           {kOther, 0, tst::kSub, -1},
        {tst::kTypeforms, 5, tst::kBody, 3}, {kOther, 6, tst::kBody, 2},
    };
    // The second round starts with whatever the first one left remembered, which the first step of
    // round one cannot test.
    for (int round = 0; round < 2; ++round)
        for (const auto& s : steps)
            EXPECT_EQ(ddf_FindTF(s.typeforms, s.count, s.tf), s.tfi)
                << std::hex << s.tf << " of " << std::dec << s.count << " in "
                << (s.typeforms == kOther ? "the other" : "the test") << " table";
}

TEST_F(Dictionary, FieldNamesAndFieldsOfAKind) {
    int num = -1;
    ASSERT_EQ(ddf_MakeFieldNum("faces.surf", &num), 0);
    EXPECT_EQ(num, 8);
    EXPECT_EQ(ddf_MakeFieldNum("nothing", &num), KXX_STATUS_NOT_FOUND);
    const DDF_FIELD* f = nullptr;
    ASSERT_EQ(ddf_FindTFIField(tst::kCurveTfi, "grid", &f), 0);
    // The curve's records start at 7 and grid is its sixth, hence 12.
    EXPECT_EQ(f, &tst::kDict.fld_data[12]);
    EXPECT_EQ(ddf_FindTFIField(-1, "grid", &f), KXX_STATUS_NOT_FOUND);
    EXPECT_EQ(ddf_FindTFIField(tst::kPointTfi, "grid", &f), KXX_STATUS_NOT_FOUND);
    EXPECT_EQ(mpm__LastError, 0);  // look-ups post nothing
}

TEST_F(Dictionary, DefaultsByTypeAndKey) {
    union Value {
        double d;
        float f;
        std::int32_t i;
        std::int16_t s;
        char c[8];
    };
    // The union is zeroed before the value is copied in, so the bytes past a short type are known
    // and the whole union can be compared.
    const auto value = [](auto v) {
        Value out{};
        std::memcpy(&out, &v, sizeof v);
        return out;
    };
    // For the integer and character types the key is itself the default, as 65 gives 'A'. For
    // floating types it selects a constant: 51 gives 1, 52 pi, 53 half pi and 0 zero.
    const struct {
        int type;
        int key;
        Value expect;
    } cases[] = {
        {DDF_DOUBLE, 51, value(1.0)},
        {DDF_DOUBLE, 53, value(std::numbers::pi / 2)},
        {DDF_DOUBLE, 0, value(0.0)},
        {DDF_FLOAT, 52, value(static_cast<float>(std::numbers::pi))},
        {DDF_INT, -1, value(std::int32_t{-1})},
        {DDF_SHORT, 7, value(std::int16_t{7})},
        {DDF_CHAR, 65, value('A')},
    };
    for (const auto& c : cases) {
        const DDF_FIELD field = tst::Scalar(c.type, 0, c.key);
        Value got{};
        ddf_GetFieldDefault(&field, &got);
        // Comparing all eight bytes also catches a default that writes beyond its own type, since
        // got starts as zeros.
        EXPECT_EQ(std::memcmp(&got, &c.expect, sizeof got), 0) << c.type << " key " << c.key;
    }
    // A fixed string becomes empty; its other bytes stay.
    char text[8] = "abcdefg";
    const DDF_FIELD fstring = tst::Rec(DDF_FSTRING, 0, 0, 0, 2, tst::E(1), tst::E(8));
    ddf_GetFieldDefault(&fstring, text);
    // memcmp is needed because a string comparison would stop at the leading zero and miss the
    // bytes after it.
    EXPECT_EQ(std::memcmp(text, "\0bcdefg", 8), 0);
}

TEST_F(Dictionary, LetProgramsComputeFromCounters) {
    MDA_COUNT counters[128] = {};
    ddf__Counters = counters;
    counters[1] = 3;
    MDA_COUNT field = 0;
    // The program adds 1 to counter 1 and stores the sum in counter 2, so 3 gives 4 both in the
    // field and in the counter.
    ASSERT_EQ(ddf__ComputeLet(tst::kOpcodes, &field), 0);
    EXPECT_EQ(field, 4);
    EXPECT_EQ(counters[2], 4);
    // An unknown operator must fail without touching the field, which the 17 set beforehand shows.
    const DDF_OPCODE bad[] = {{1, 1, -2, 'x'}, {0, 0, 0, DDF_OP_END}};
    field = 17;
    EXPECT_EQ(ddf__ComputeLet(bad, &field), KXX_STATUS_BAD_LET);
    EXPECT_EQ(field, 17);
    // The array is local to this test, so the global pointer must not outlive it.
    ddf__Counters = nullptr;
}

// Counters read from a file may hold any value: a step beyond the count's range is held at its
// end, never wrapped (nor trapped, for the one quotient that overflows).
TEST_F(Dictionary, LetProgramsHoldResultsToTheCountRange) {
    MDA_COUNT counters[128] = {};
    ddf__Counters = counters;
    const struct {
        char op;
        MDA_COUNT a, b, want;
    } cases[] = {
        {DDF_OP_ADD, INT32_MAX, 1, INT32_MAX},
        {DDF_OP_SUB, INT32_MIN, 1, INT32_MIN},
        {DDF_OP_MUL, 1 << 30, 4, INT32_MAX},
        {DDF_OP_MUL, 1 << 30, -4, INT32_MIN},
        {DDF_OP_DIV, INT32_MIN, -1, INT32_MAX},
        {DDF_OP_DIV, 7, 0, 0},
        {DDF_OP_MUL, 6, 7, 42},
    };
    for (const auto& c : cases) {
        counters[1] = c.a;
        counters[3] = c.b;
        // Negative operands name counters: this takes counters 1 and 3 and puts the result in
        // counter 2. With 2^30 times 4 the true product is 2^32, which is held at INT32_MAX.
        const DDF_OPCODE program[] = {{-1, -3, -2, c.op}, {0, 0, 0, DDF_OP_END}};
        MDA_COUNT field = 0;
        ASSERT_EQ(ddf__ComputeLet(program, &field), 0);
        EXPECT_EQ(field, c.want) << c.op << " " << c.a << " " << c.b;
        EXPECT_EQ(counters[2], c.want);
    }
    ddf__Counters = nullptr;
}

TEST_F(Dictionary, CountFieldOfAnArray) {
    const DDF_FIELD* count = nullptr;
    // The faces array has dimension -3, so its count is the record that fills counter 3, which is
    // nfaces at 16.
    ASSERT_EQ(ddf_GetPFixedCount(tst::kBody, &tst::kDict.fld_data[tst::kFaces], &count), 0);
    EXPECT_EQ(count, &tst::kDict.fld_data[16]);
    const DDF_FIELD orphan = tst::Rec(DDF_DOUBLE, 0, DDF_ARRAY | DDF_PTRFIXED, 0, 1, tst::E(-9));
    // No count of the body fills counter 9. Unlike the look-ups by name, this failure is posted as
    // the last error.
    EXPECT_EQ(ddf_GetPFixedCount(tst::kBody, &orphan, &count), DDF_FIELD_NOT_FOUND);
    EXPECT_EQ(mpm__LastError, DDF_FIELD_NOT_FOUND);
}

// The same records laid out for the original 32-bit build.
TEST_F(Dictionary, LayoutForFourBytePointers) {
    // Works on a copy, because laying out a kind writes sizes and offsets into its records and
    // kTables is constant.
    auto fields = tst::kTables.fields;
    fields[tst::kSubRec].count = static_cast<std::int16_t>(ddf_LayoutKind(&fields[0], true, 4));
    EXPECT_EQ(fields[tst::kSubRec].count, 16);
    EXPECT_EQ(ddf_LayoutKind(&fields[3], false, 4), 48u);
    // ncoef, order, coefs, name, refs, grid slots of 4, a short, 8 characters.
    EXPECT_EQ(ddf_LayoutKind(&fields[7], false, 4), 56u);
    // After 16 leading bytes come nfaces and the faces pointer up to 24, shape up to 40, sub up to
    // 56, then c at 56 and f at 60, which ends at 64.
    EXPECT_EQ(ddf_LayoutKind(&fields[16], false, 4), 64u);
    EXPECT_EQ(fields[tst::kFaces].key, 16);
    EXPECT_EQ(fields[tst::kShape].key, 16);
    EXPECT_EQ(fields[tst::kShape].let_index, 6);
}
}  // namespace
