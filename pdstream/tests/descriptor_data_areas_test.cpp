// Descriptor and data areas: built from attribute arrays, read back by name, listed and located,
// and refused when damaged.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/globals/globals.h"
#include "host/journal/journal.h"
#include "pdstream/pdstream.h"
#include "pdstream/tests/written_stream.h"

namespace {

using Datx = int(const char*, const char*, const int*, const int*, const char*, const int*, char*, int*, int*, int*,
                 int*, std::size_t, std::size_t, std::size_t, std::size_t);
using Dali = int(const char*, const int*, int*, char*, int*, int*, std::size_t, std::size_t);
using Dare = int(const char*, int*, const char*, const int*, int*, int*, int*, int*, int*, std::size_t, std::size_t);
using pdstest::dmdati;
using pdstest::fixed;
// The signatures follow one convention: every scalar goes by pointer, and the widths of the
// character arguments follow at the end by value, in the order of those arguments. For DMDATX
// these are two labels, the names and the values: 19, 19, 30, kN.
const host::Bound<Datx> dmdatx{"PDSTREAM", "DMDATX"};
const host::Bound<Dali> dmdali{"PDSTREAM", "DMDALI"};
const host::Bound<Dare> dmdare{"PDSTREAM", "DMDARE"};
using pdstest::dmlbal;
using pdstest::dmlbre;
using pdstest::dmtkof;

// Both the stride between elements and the ceiling for one value, its 2-byte length prefix
// included. The refused lengths 39 and 41 further down are chosen around this 40.
constexpr std::size_t kN = 40;  // element length of the value arrays
// Labels are blank-filled to exactly 19 characters, the width passed with every call that takes
// one.
const std::string kDataDescriptorDataAreas = ":0DATAXXAREA       ",
                  kSqldaDescriptorDataAreas = ":0SQLDAXXAREA      ";

// One attribute as a caller would give it. The value is text even for numeric types; the build
// turns it into the stored form.
struct Attr {
    const char* name;
    int type, length;
    const char* value;
    int indicator = 0;
};

// The arrays of a call, in the caller's layout.
struct Arrays {
    // Flat buffers without separators: name i starts at 30 * i and value i at kN * i, which holds
    // only because every element is brought to its full width before it is appended.
    std::string names, values;
    std::vector<int> lengths, indicators, types;
    explicit Arrays(const std::vector<Attr>& attrs) {
        for (const Attr& a : attrs) {
            names += fixed(a.name, 30);
            values += fixed(a.value, kN);
            lengths.push_back(a.length);
            indicators.push_back(a.indicator);
            types.push_back(a.type);
        }
    }
    int n() const { return int(types.size()); }
};

class DescriptorAreas : public ::testing::Test {
protected:
    // Labels outlive a single call, so dmtkof runs before and after each test; otherwise a label
    // left by one test would make the next build answer kLabelTaken.
    void SetUp() override {
        host::journal::reset();
        guerjo();
        dmtkof();
    }
    void TearDown() override {
        dmtkof();
        guerjo();
        host::journal::reset();
    }
    // The arrays are taken by non-const reference because the build writes into them: a 448 value
    // gets its length prefix in place and the lengths are updated. An Arrays object therefore no
    // longer holds its original input after a successful build.
    int build(Arrays& a, int* ier) {
        const int n = a.n();
        return dmdati(&n, a.names.data(), a.values.data(), a.lengths.data(), a.indicators.data(),
                      a.types.data(), kDataDescriptorDataAreas.data(),
                      kSqldaDescriptorDataAreas.data(), ier, 30, kN, 19, 19);
    }
    // The memory of a label.
    unsigned char* memory(const std::string& label, int* length = nullptr, std::string* kind = nullptr) {
        int len = 0, addr = 0, ier = 0;
        // The kind is 57 raw bytes without a terminator, and a data area keeps binary numbers in
        // it, so it is copied by length and not as a C string.
        char k[57];
        EXPECT_EQ(dmlbre(label.data(), &len, k, &addr, &ier, 19, 57), 0) << ier;
        if (length) *length = len;
        if (kind) kind->assign(k, 57);
        // The label gives its address as a 32-bit integer, which host::ptr turns into a pointer.
        // The result points into the label's own storage: it is not to be freed, and it must not
        // be used once dmtkof has run.
        return static_cast<unsigned char*>(host::ptr(host::A32(addr)));
    }
    // A probe that expects either answer, so it reports no test failure itself. It ends with
    // guerjo, so a message text that a test wants to check has to be read before exists is called.
    bool exists(const std::string& label) {
        int len = 0, addr = 0, ier = 0;
        char k[57];
        const bool r = dmlbre(label.data(), &len, k, &addr, &ier, 19, 57) == 0;
        guerjo();
        return r;
    }
    struct Read {
        int r = 0, ier = 0;
        std::vector<std::string> values;
        std::vector<int> lengths, indicators, types;
    };
    Read extract(int component, const std::vector<std::string>& names, int count,
                 std::vector<int> max = {}, const std::string& data = kDataDescriptorDataAreas,
                 const std::string& sqlda = kSqldaDescriptorDataAreas) {
        std::string n;
        for (const std::string& s : names) n += fixed(s, 30);
        // Maxima that the caller left out become 40, and at least one element exists even when no
        // name is given. Thus {10} with two names becomes {10, 40}.
        max.resize(std::max<std::size_t>(names.size(), 1), int(kN));
        const std::size_t slots = 16;
        // The filler '#' and the -9 below differ from anything the tests expect back, so a byte or
        // slot that the routine did not write stays recognisable.
        std::string values(slots * kN, '#');
        Read r;
        r.lengths.assign(slots, -9);
        r.indicators.assign(slots, -9);
        r.types.assign(slots, -9);
        r.r = dmdatx(data.data(), sqlda.data(), &component, &count, n.data(), max.data(), values.data(),
                     r.lengths.data(), r.indicators.data(), r.types.data(), &r.ier, 19, 19, 30, kN);
        for (std::size_t i = 0; i < slots; ++i) r.values.push_back(values.substr(i * kN, kN));
        guerjo();
        return r;
    }
};

// Seven attributes, each with another type, so that each conversion is met once. PRICE alone has a
// negative indicator, and STAMP gives length 0 to show that the build supplies the length itself.
// The counts and offsets in the tests below depend on the order and number of these rows.
const std::vector<Attr> kRow = {
    {"NAME", 448, 10, "ABC"},           {"CODE", 452, 4, "WXYZ"},         {"COUNT", 496, 5, "  123"},
    {"SMALL", 500, 3, "-12"},           {"RATE", 480, 4, "1250"},         {"PRICE", 485, 7, "123.45", -1},
    {"STAMP", 392, 0, "2026-12-27-22.30.00.000000"},
};

TEST_F(DescriptorAreas, BuiltAreasHoldEachValueInItsSlot) {
    Arrays a(kRow);
    int ier = -1;
    ASSERT_EQ(build(a, &ier), 0) << ier;
    // NAME grows from 10 to 12 by its 2-byte prefix and STAMP from 0 to 26. COUNT keeps the 5 of
    // its text although its stored form takes 4 bytes.
    EXPECT_EQ(a.lengths, (std::vector<int>{12, 4, 5, 3, 4, 7, 26}));
    EXPECT_EQ(std::int16_t(host::load_be16(a.values.data())), 3);  // the text became length-prefixed
    EXPECT_EQ(a.values.substr(2, 3), "ABC");

    int slen = 0, dlen = 0;
    std::string dkind;
    const unsigned char* s = memory(kSqldaDescriptorDataAreas, &slen);
    const unsigned char* d = memory(kDataDescriptorDataAreas, &dlen, &dkind);
    // A 16-byte header and one 44-byte entry per attribute: 2 type, 2 length, 4 data position, 4
    // indicator position, 2 name length, 30 name. Seven entries give 324 bytes.
    EXPECT_EQ(slen, 16 + 44 * 7);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s), 8), "SQLDA   ");
    EXPECT_EQ(host::load_be32(s + 8), 16u + 44 * 7);
    EXPECT_EQ(host::load_be16(s + 12), 7);
    EXPECT_EQ(host::load_be16(s + 14), 7);
    // Slots: 16 + 8 + 8 + 6 + 12 + 12 + 30.
    const int row = 92;
    EXPECT_EQ(dlen, row);
    EXPECT_EQ(dkind.substr(0, 8), "DATA    ");
    EXPECT_EQ(host::load_be32(dkind.data() + 8), 1u);
    EXPECT_EQ(host::load_be32(dkind.data() + 12), std::uint32_t(row));

    // Positions count from 1. CODE starts at 1 + 16 = 17 and its indicator lies at 17 + 4 + 2 =
    // 23. The length of PRICE holds two numbers, 7 in the high byte and 2 in the low one.
    struct Want {
        int type, length, data, indicator;
    } want[] = {{448, 12, 1, 15}, {452, 4, 17, 23}, {496, 4, 25, 31}, {500, 2, 33, 37},
                {480, 8, 39, 49}, {485, 7 * 256 + 2, 51, 61}, {392, 26, 63, 91}};
    for (int i = 0; i < 7; ++i) {
        const unsigned char* e = s + 16 + 44 * i;
        EXPECT_EQ(std::int16_t(host::load_be16(e)), want[i].type) << i;
        EXPECT_EQ(std::int16_t(host::load_be16(e + 2)), want[i].length) << i;
        EXPECT_EQ(std::int32_t(host::load_be32(e + 4)), want[i].data) << i;
        EXPECT_EQ(std::int32_t(host::load_be32(e + 8)), want[i].indicator) << i;
        EXPECT_EQ(host::load_be16(e + 12), 30) << i;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(e + 14), 30), fixed(kRow[i].name, 30)) << i;
        // The caller's length before the indicator, the indicator at its position.
        EXPECT_EQ(std::int16_t(host::load_be16(d + want[i].indicator - 3)), a.lengths[i]) << i;
        EXPECT_EQ(std::int16_t(host::load_be16(d + want[i].indicator - 1)), kRow[i].indicator) << i;
    }
    // Numbers are stored big-endian whatever the machine, hence the load functions. Offset 24 is
    // position 25 of the want table.
    EXPECT_EQ(std::int32_t(host::load_be32(d + 24)), 123);
    EXPECT_EQ(std::int16_t(host::load_be16(d + 32)), -12);
    // The text 1250 has no decimal point and is stored as 12.5, its last two digits taken as
    // decimals.
    EXPECT_EQ(host::load_be_f64(d + 38), 12.5);
    // 123.45 becomes the digits 12345 and a closing C, two to a byte, and blanks fill the slot up
    // to 8 bytes.
    const unsigned char packed[8] = {0x12, 0x34, 0x5C, ' ', ' ', ' ', ' ', ' '};
    EXPECT_EQ(std::memcmp(d + 50, packed, 8), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(d + 62), 26), kRow[6].value);
}

TEST_F(DescriptorAreas, ExtractReadsNamedOrAllAttributes) {
    Arrays a(kRow);
    int ier = 0;
    ASSERT_EQ(build(a, &ier), 0) << ier;
    // A count of 0 asks for all attributes, which come back in the order of the build.
    const Read all = extract(1, {}, 0);
    ASSERT_EQ(all.r, 0) << all.ier;
    EXPECT_EQ(all.types[0], 448);
    EXPECT_EQ(all.values[0].substr(2, 3), "ABC");
    EXPECT_EQ(all.values[0].substr(14), std::string(kN - 14, '#'));  // 14 bytes copied, the rest untouched
    EXPECT_EQ(all.values[1].substr(0, 4), "WXYZ");
    EXPECT_EQ(all.lengths[1], 4);
    EXPECT_EQ(all.indicators[5], -1);
    EXPECT_EQ(all.types[6], 392);
    EXPECT_EQ(all.values[6].substr(0, 26), kRow[6].value);
    EXPECT_EQ(all.lengths[6], 26);
    EXPECT_EQ(all.values[5].substr(0, 3), "\x12\x34\x5C");  // a decimal gives its 8 stored bytes
    EXPECT_EQ(all.values[5][8], '#');

    // Named, in another order, the first cut to its maximum.
    const Read some = extract(1, {"STAMP", "CODE"}, 2, {10, 40});
    ASSERT_EQ(some.r, 0) << some.ier;
    EXPECT_EQ(some.values[0].substr(0, 11), "2026-12-27#");
    EXPECT_EQ(some.lengths[0], 10);
    EXPECT_EQ(some.types[1], 452);
    EXPECT_EQ(some.values[1].substr(0, 4), "WXYZ");
}

TEST_F(DescriptorAreas, ListAndLocateEntries) {
    Arrays a(std::vector<Attr>(kRow.begin(), kRow.begin() + 5));
    int ier = 0;
    ASSERT_EQ(build(a, &ier), 0) << ier;
    std::string names(30 * 5, '#');
    std::vector<int> lens(5, -1);
    int count = 0, cap = 5;
    // The capacity equals the number of entries, so nothing is cut and the result is 0.
    EXPECT_EQ(dmdali(kSqldaDescriptorDataAreas.data(), &cap, &count, names.data(), lens.data(),
                     &ier, 19, 30),
              0);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(names.substr(60, 30), fixed("COUNT", 30));
    EXPECT_EQ(lens[4], 30);
    cap = 3;
    // Result 2 marks a shortened but usable answer, unlike 1 for a refusal. With room for 3 of the
    // 5 entries, count tells how many were delivered.
    EXPECT_EQ(dmdali(kSqldaDescriptorDataAreas.data(), &cap, &count, names.data(), lens.data(),
                     &ier, 19, 30),
              2);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(ier, pdstream::kListCut);
    EXPECT_EQ(host::gmacer().text(host::gm::kTexts, 19), kSqldaDescriptorDataAreas);
    guerjo();

    // All names in another order, each cut to its own length: the outputs follow the caller's order.
    const std::string want = fixed("RATE", 30) + fixed("NAME  ", 30) + fixed("SMALL", 30) + fixed("CODE", 30) +
                             fixed("COUNTXX", 30);
    // Only the first nl[i] characters of a name take part in the comparison: COUNTXX with length 5
    // finds COUNT, and NAME still matches with two blanks counted in.
    std::vector<int> nl = {4, 6, 5, 30, 5}, len(5), dp(5), ip(5), ty(5);
    count = 5;
    EXPECT_EQ(dmdare(kSqldaDescriptorDataAreas.data(), &count, want.data(), nl.data(), len.data(),
                     dp.data(), ip.data(), ty.data(), &ier, 19, 30),
              0)
        << ier;
    EXPECT_EQ(ty, (std::vector<int>{480, 448, 500, 452, 496}));
    // The same positions as in the table of the first test, since the attributes left out here
    // came last and shift nothing.
    EXPECT_EQ(dp, (std::vector<int>{39, 1, 33, 17, 25}));
    EXPECT_EQ(ip, (std::vector<int>{49, 15, 37, 23, 31}));
    EXPECT_EQ(len[1], 12);

    // The names asked for must cover every entry. With 4 of them COUNT stays unnamed and the call
    // is refused; with 7 the surplus is dropped and count comes back as 5.
    struct Case {
        int count, r, ier;
    } cases[] = {{0, 1, pdstream::kNoNames}, {4, 1, pdstream::kUnlistedEntry}, {7, 2, pdstream::kCountCut}};
    for (const Case& c : cases) {
        std::string names7 = want + fixed("EXTRA", 30) + fixed("MORE", 30);
        std::vector<int> nl7 = {4, 6, 5, 30, 5, 5, 4}, o1(7), o2(7), o3(7), o4(7);
        // The count is both input and output, so each case has to set it again.
        count = c.count;
        EXPECT_EQ(dmdare(kSqldaDescriptorDataAreas.data(), &count, names7.data(), nl7.data(),
                         o1.data(), o2.data(), o3.data(), o4.data(), &ier, 19, 30),
                  c.r)
            << c.count;
        EXPECT_EQ(ier, c.ier) << c.count;
        if (c.r == 2) {
            EXPECT_EQ(count, 5);
        }
        guerjo();
    }
}

TEST_F(DescriptorAreas, RefusedBuildsLeaveNoLabel) {
    // Each case breaks one rule. In the second the first attribute is valid, which shows that a
    // later bad type still stops the build before any label is made. A 448 value of 39 fails
    // because 39 + 2 exceeds the 40 bytes of an element.
    struct Case {
        std::vector<Attr> attrs;
        int ier;
    } cases[] = {
        {{{"D", 384, 10, "2026-12-27"}}, pdstream::kBadType},
        {{{"A", 452, 4, "ABCD"}, {"T", 388, 8, "22.30.00"}}, pdstream::kBadType},
        {{{"V", 448, 39, "X"}}, host::err::kPastText},  // no room for its 2-byte length
        {{{"C", 452, 41, "X"}}, host::err::kPastText},
        {{{"I", 496, 0, "1"}}, host::err::kPastText},
        {{{"P", 484, 128, "1.0"}}, host::err::kPastText},
    };
    for (const Case& c : cases) {
        Arrays a(c.attrs);
        // A copy from before the call, to prove that a refused build has not rewritten the
        // caller's values.
        const std::string values = a.values;
        int ier = 0;
        EXPECT_EQ(build(a, &ier), 1);
        EXPECT_EQ(ier, c.ier) << c.attrs[0].name;
        EXPECT_EQ(a.values, values);
        EXPECT_FALSE(exists(kDataDescriptorDataAreas));
        EXPECT_FALSE(exists(kSqldaDescriptorDataAreas));
        guerjo();
    }
    // A label of either name exists already.
    for (const std::string& taken : {kSqldaDescriptorDataAreas, kDataDescriptorDataAreas}) {
        const int len = 8;
        int ier = 0;
        ASSERT_EQ(dmlbal(taken.data(), &len, fixed("WORK", 57).data(), &ier, 19, 57), 0);
        Arrays a(kRow);
        EXPECT_EQ(build(a, &ier), 1);
        EXPECT_EQ(ier, pdstream::kLabelTaken);
        // The message carries the label that was in the way, which tells the two cases apart; the
        // code is the same for both.
        EXPECT_EQ(host::gmacer().text(host::gm::kTexts, 19), taken);
        // Without this the label taken in the first pass would still block the build in the
        // second, and the message would name the wrong one.
        dmtkof();
        guerjo();
    }
    // One name for both labels: refused before either is made.
    {
        Arrays a(kRow);
        int ier = 0;
        const int n = a.n();
        EXPECT_EQ(dmdati(&n, a.names.data(), a.values.data(), a.lengths.data(), a.indicators.data(),
                         a.types.data(), kSqldaDescriptorDataAreas.data(),
                         kSqldaDescriptorDataAreas.data(), &ier, 30, kN, 19, 19),
                  1);
        EXPECT_EQ(ier, pdstream::kLabelTaken);
        EXPECT_EQ(host::gmacer().text(host::gm::kTexts, 19), kSqldaDescriptorDataAreas);
        EXPECT_FALSE(exists(kSqldaDescriptorDataAreas));
        guerjo();
    }
    // A conversion that fails after the labels were made leaves them as they are.
    Arrays a({{"I", 496, 3, "1x3"}});
    int ier = 0;
    EXPECT_EQ(build(a, &ier), 1);
    EXPECT_EQ(ier, host::err::kUnreadableNumber);
    EXPECT_TRUE(exists(kDataDescriptorDataAreas));
}

TEST_F(DescriptorAreas, AllocationFailuresEndTheBuild) {
    // The SQLDA area is allocated first and the data area second. A failure at the second request
    // therefore leaves the SQLDA label in place, and the caller has to reckon with it.
    for (int nth : {1, 2}) {
        dmtkof();
        host::journal::reset();
        host::journal::fail("ALTES", 36, nth);
        Arrays a(kRow);
        int ier = 0;
        EXPECT_EQ(build(a, &ier), 1) << nth;
        EXPECT_EQ(ier, pdstream::kNoStorage) << nth;
        EXPECT_EQ(exists(kSqldaDescriptorDataAreas), nth == 2);
        EXPECT_FALSE(exists(kDataDescriptorDataAreas));
        guerjo();
    }
}

TEST_F(DescriptorAreas, AStringServiceFailureIsPassedOn) {
    // Unlike a failed allocation, which is reported as kNoStorage, the 36 of this service reaches
    // the caller unchanged. It is called before the labels are made, so neither exists afterwards.
    host::journal::fail("DBC2VF", 36);
    Arrays a(kRow);
    int ier = 0;
    EXPECT_EQ(build(a, &ier), 1);
    EXPECT_EQ(ier, 36);
    EXPECT_FALSE(exists(kSqldaDescriptorDataAreas));
    EXPECT_FALSE(exists(kDataDescriptorDataAreas));
}

TEST_F(DescriptorAreas, ExtractRefusals) {
    Arrays a(kRow);
    int ier = 0;
    ASSERT_EQ(build(a, &ier), 0);
    // A label that exists but is of another kind: given in either role, it must be refused for its
    // kind and not for being absent.
    const std::string work = ":0WORKXXLABEL      ";
    const int len = 64;
    ASSERT_EQ(dmlbal(work.data(), &len, fixed("WORK", 57).data(), &ier, 19, 57), 0);
    // Each case changes one thing in a call that would otherwise succeed. The build made a single
    // component, so 0 and 2 lie on either side of the valid number, and 8 is one more than the
    // seven attributes.
    struct Case {
        int component, count;
        std::vector<std::string> names;
        std::string data, sqlda;
        int ier;
    } cases[] = {
        {2, 0, {}, kDataDescriptorDataAreas, kSqldaDescriptorDataAreas, pdstream::kNoComponent},
        {0, 0, {}, kDataDescriptorDataAreas, kSqldaDescriptorDataAreas, pdstream::kNoComponent},
        {1, 0, {}, kDataDescriptorDataAreas, work, pdstream::kNotSqlda},
        {1, 0, {}, work, kSqldaDescriptorDataAreas, pdstream::kNotData},
        {1,
         8,
         {"NAME"},
         kDataDescriptorDataAreas,
         kSqldaDescriptorDataAreas,
         pdstream::kTooManyAsked},
        {1,
         1,
         {"NOSUCH"},
         kDataDescriptorDataAreas,
         kSqldaDescriptorDataAreas,
         pdstream::kNoAttribute},
        {1, 0, {}, kDataDescriptorDataAreas, ":0NOXXSUCH         ", pdstream::kNoLabel},
    };
    for (const Case& c : cases) {
        const Read r = extract(c.component, c.names, c.count, {}, c.data, c.sqlda);
        EXPECT_EQ(r.r, 1) << c.ier;
        EXPECT_EQ(r.ier, c.ier);
    }
}

TEST_F(DescriptorAreas, DamagedAreasAreReadOnlyWithinTheirMemory) {
    Arrays a(kRow);
    int ier = 0;
    ASSERT_EQ(build(a, &ier), 0);
    // The pointer leads into the live area, so each store below changes what the routines read
    // next. A field is put back before the next one is damaged, so that one cause at a time
    // explains the refusal.
    unsigned char* s = memory(kSqldaDescriptorDataAreas);
    // An entry whose data lies past the row.
    host::store_be32(s + 16 + 44 * 2 + 4, 90);
    Read r = extract(1, {"COUNT"}, 1);
    EXPECT_EQ(r.r, 1);
    EXPECT_EQ(r.ier, host::err::kAreaRange);
    // Positions at the ends of their range.
    for (const std::uint32_t at : {0x80000000u, 0u, 0x7FFFFFFFu}) {
        host::store_be32(s + 16 + 44 * 2 + 4, at);
        r = extract(1, {"COUNT"}, 1);
        EXPECT_EQ(r.ier, host::err::kAreaRange) << at;
    }
    host::store_be32(s + 16 + 44 * 2 + 4, 25);
    host::store_be32(s + 16 + 44 * 2 + 8, 0x80000000u);
    r = extract(1, {"COUNT"}, 1);
    EXPECT_EQ(r.ier, host::err::kAreaRange);
    host::store_be32(s + 16 + 44 * 2 + 8, 31);
    // Entry counts beyond the area.
    host::store_be16(s + 12, 8);
    host::store_be16(s + 14, 8);
    r = extract(1, {}, 0);
    EXPECT_EQ(r.ier, host::err::kAreaRange);
    std::string names(30 * 8, ' ');
    std::vector<int> lens(8);
    int count = 0, cap = 8;
    EXPECT_EQ(dmdali(kSqldaDescriptorDataAreas.data(), &cap, &count, names.data(), lens.data(),
                     &ier, 19, 30),
              1);
    EXPECT_EQ(ier, host::err::kAreaRange);
    guerjo();
    // All bits set: -1 as a signed count and 65535 as an unsigned one, refused under either
    // reading.
    host::store_be16(s + 12, std::uint16_t(-1));
    count = 1;
    std::vector<int> o(8);
    EXPECT_EQ(dmdare(kSqldaDescriptorDataAreas.data(), &count, names.data(), lens.data(), o.data(),
                     o.data(), o.data(), o.data(), &ier, 19, 30),
              1);
    EXPECT_EQ(ier, host::err::kAreaRange);
}

}  // namespace
