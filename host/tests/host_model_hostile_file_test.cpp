// Model files whose checksum holds but whose words would make a routine read or write outside an
// element's record: refused when read, so that every routine may trust the words.
#include <gtest/gtest.h>

#include "host/tests/model_fixture.h"

namespace {

using host::model::Model;
using host::model::Word;
namespace hm = host::model;

std::string refusal(const Model& m) {
    std::string why;
    EXPECT_EQ(hm::read_image(hm::image(m), &why), nullptr);
    return why;
}

TEST_F(ModelTest, ParameterCountingMoreValuesThanItsRecordHoldsIsRefused) {
    put(1, "param UNMSTD int 7\nparam SECRIT text 4 \"ABCD\"\n");
    const Model good = *hm::slot(1);
    std::string why;
    ASSERT_NE(hm::read_image(hm::image(good), &why), nullptr) << why;
    struct Case {
        int elem;
        int code, count;
    };
    const int first = hm::find_parameter(good, "UNMSTD"), second = hm::find_parameter(good, "SECRIT");
    const Case cases[] = {
        {first, 4, 100000},   // far more integers than words
        {first, 4, 2},        // one more than the record holds
        {first, 4, -1},
        {first, 9, 1},        // no size code
        {second, 14, 2},      // 8 characters in a record of one value word: still fits
        {second, 14, 3},      // 12 characters: beyond the record
        {second, 2000, 1},    // a text longer than any parameter text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " x " + std::to_string(c.count));
        Model m = good;
        Word* r = hm::record(m, c.elem);
        hm::set32(r[hm::kHeaderWords + 1], 0, c.code);
        hm::set32(r[hm::kHeaderWords + 1], 4, c.count);
        const bool fits = c.code == 14 && c.count == 2;
        if (fits) {
            EXPECT_NE(hm::read_image(hm::image(m), &why), nullptr) << why;
        } else {
            EXPECT_EQ(refusal(m), "element " + std::to_string(c.elem) + ": parameter values outside its record");
        }
    }
}

TEST_F(ModelTest, RecordsThatOverlapAreRefused) {
    // A record whose data block holds another: writing the first element's data would rewrite
    // the length of the second, and a reader would then run past the data area.
    put(1, "dpoint 1 2\ndpoint 3 4\n");
    Model m = *hm::slot(1);
    const int a = hm::next_element(m, 0, hm::kind::kDrawPoint);
    const int b = hm::next_element(m, a, hm::kind::kDrawPoint);
    hm::Word* ra = hm::record(m, a);
    hm::set32(ra[0], 4, static_cast<std::int32_t>(hm::header(ra).length + hm::kHeaderWords + 2));
    EXPECT_EQ(refusal(m), "element " + std::to_string(b) + ": record overlaps another");
    // Two entries of one record are as bad: an erasure of one would leave the other live.
    m = *hm::slot(1);
    hm::set_int(m.indexe[b - 1], hm::get_int(m.indexe[a - 1]));
    EXPECT_EQ(refusal(m), "element " + std::to_string(b) + ": record overlaps another");
}

TEST_F(ModelTest, ParameterOfADamagedFileNeverReadsPastItsRecord) {
    // Read back through the routine: the bytes of a file that passed its checks are all it gives.
    put(1, "param UNMSTD int 7 8 9\n");
    int ier = 0;
    ASSERT_EQ(write(1, "P", &ier), 0);
    ASSERT_EQ(read(2, "P", &ier), 0) << ier;
    const host::Fixed<8> name("UNMSTD");
    const int slot = 2, size = 4, want = 10;
    int values[10] = {}, got = 0;
    ASSERT_EQ(gyrcpn(&slot, name.data(), &size, &want, values, &got, &ier, name.size()), 0);
    EXPECT_EQ(got, 3);
    EXPECT_EQ(values[2], 9);
    EXPECT_EQ(values[3], 0);
}

}  // namespace
