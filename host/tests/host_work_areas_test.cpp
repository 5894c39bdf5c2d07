/*
 * Exercises named work areas through their whole life: giawri creates one, giarea reads a part,
 * giamod overwrites a part and giadel removes it. Areas are found by name, so a test has to create
 * an area before using it and delete it before creating it again. Small wrappers turn string views
 * into the pointer and length arguments these routines take. The refusal tests check the error
 * code and also that the area, or the caller's buffer, is left as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/tests/host_fixture.h"

namespace {

// Wrappers that pass the name as the modules do: a blank-padded field and its length.
int write_area(std::string_view name, std::string_view data, int* ier) {
    const int len = static_cast<int>(data.size());
    return giawri(name.data(), &len, data.data(), ier, name.size());
}
// The buffer is filled with '#' so that a refused read can be seen to have copied nothing. A
// negative length cannot size a string, so the buffer is then empty, but the length itself is
// passed on unchanged. The wrapper takes the offset first, giarea the length first.
int read_area(std::string_view name, int offset, int length, std::string* out, int* ier) {
    out->assign(static_cast<std::size_t>(std::max(length, 0)), '#');
    return giarea(name.data(), &length, &offset, out->data(), ier, name.size());
}
int modify_area(std::string_view name, int offset, std::string_view data, int* ier) {
    const int len = static_cast<int>(data.size());
    return giamod(name.data(), &len, &offset, data.data(), ier, name.size());
}
int delete_area(std::string_view name, int* ier) {
    return giadel(name.data(), ier, name.size());
}

TEST_F(HostTest, WorkAreaKeepsItsBytesUntilDeleted) {
    int ier = -1;
    ASSERT_EQ(write_area("SKMBDS  ", "0123456789", &ier), 0);
    EXPECT_EQ(ier, 0);
    std::string got;
    // Offsets count from 0, so four bytes from offset 2 are "2345".
    ASSERT_EQ(read_area("SKMBDS  ", 2, 4, &got, &ier), 0);
    EXPECT_EQ(got, "2345");
    // Offset 8 plus 2 bytes ends exactly at the area's size of 10, the furthest a change may
    // reach.
    ASSERT_EQ(modify_area("SKMBDS  ", 8, "xy", &ier), 0);
    ASSERT_EQ(read_area("SKMBDS  ", 0, 10, &got, &ier), 0);
    EXPECT_EQ(got, "01234567xy");
    ASSERT_EQ(delete_area("SKMBDS  ", &ier), 0);
    EXPECT_EQ(read_area("SKMBDS  ", 0, 1, &got, &ier), 1);
    EXPECT_EQ(ier, host::err::kNoSuchArea);
}

// A second creation is refused with 591 and leaves the first area as it was; callers then
// delete and create again. A caller with nothing to keep (a count of 0) still makes an area.
TEST_F(HostTest, DoubleCreationGives591AndKeepsTheArea) {
    // The empty string covers an area of no bytes, which must block a second creation just as a
    // filled one does.
    for (std::string_view first : {"first", ""}) {
        int ier = 0;
        ASSERT_EQ(write_area("GDQCPR  ", first, &ier), 0);
        EXPECT_EQ(write_area("GDQCPR  ", "second!", &ier), 1);
        EXPECT_EQ(ier, 591);
        EXPECT_EQ(host::error_message(ier), "Work area GDQCPR exists already");
        std::string got;
        ASSERT_EQ(read_area("GDQCPR  ", 0, int(first.size()), &got, &ier), 0);
        EXPECT_EQ(got, first);
        ASSERT_EQ(delete_area("GDQCPR  ", &ier), 0);
        ASSERT_EQ(write_area("GDQCPR  ", "second!", &ier), 0);
        ASSERT_EQ(delete_area("GDQCPR  ", &ier), 0);
    }
}

// A short field names the same area as its blank-padded form; the case of letters counts.
TEST_F(HostTest, NamesCompareBlankPadded) {
    int ier = 0;
    ASSERT_EQ(write_area("ABC", "1234", &ier), 0);
    std::string got;
    EXPECT_EQ(read_area("ABC     ", 0, 4, &got, &ier), 0);
    EXPECT_EQ(read_area("abc     ", 0, 4, &got, &ier), 1);
    EXPECT_EQ(ier, host::err::kNoSuchArea);
    EXPECT_EQ(write_area("ABC     ", "x", &ier), 1);
    EXPECT_EQ(ier, 591);
    // The area was created as "ABC" and is deleted by its padded name.
    ASSERT_EQ(delete_area("ABC     ", &ier), 0);
}

TEST_F(HostTest, BadNamesAreRefused) {
    int ier = 0;
    for (std::string_view name : {"        ", "", "TOOLONGNAME"}) {
        EXPECT_EQ(write_area(name, "x", &ier), 1) << "[" << name << "]";
        EXPECT_EQ(ier, host::err::kBadAreaName);
        // No such area exists either, yet the code is kBadAreaName: the name is judged before any
        // area is looked up.
        EXPECT_EQ(delete_area(name, &ier), 1);
        EXPECT_EQ(ier, host::err::kBadAreaName);
    }
}

TEST_F(HostTest, AccessOutsideTheAreaIsRefusedAndChangesNothing) {
    int ier = 0;
    ASSERT_EQ(write_area("CSB_IDEN", "ABCD", &ier), 0);
    struct Case {
        int offset, length, code;
    };
    // The area has 4 bytes, so 0 + 5, 4 + 1 and 3 + 2 all end at 5, one byte too far. Offset -1
    // begins before the area, and a negative length has a code of its own.
    for (const Case& c : {Case{0, 5, host::err::kAreaRange}, Case{4, 1, host::err::kAreaRange},
                          Case{3, 2, host::err::kAreaRange}, Case{-1, 1, host::err::kAreaRange},
                          Case{0, -1, host::err::kBadLength}}) {
        std::string got;
        EXPECT_EQ(read_area("CSB_IDEN", c.offset, c.length, &got, &ier), 1) << c.offset;
        EXPECT_EQ(ier, c.code);
        EXPECT_EQ(got.find_first_not_of('#'), std::string::npos);
        std::string data(static_cast<std::size_t>(std::max(c.length, 0)), 'z');
        const int len = c.length;
        // Called without the wrapper, which takes the length from its data and so could not pass
        // -1.
        EXPECT_EQ(giamod("CSB_IDEN", &len, &c.offset, data.data(), &ier, 8), 1);
        EXPECT_EQ(ier, c.code);
    }
    std::string got;
    // Repeats one refusal because the message quotes its offset and length.
    read_area("CSB_IDEN", 3, 2, &got, &ier);
    EXPECT_EQ(host::error_message(ier),
              "Offset 3 and length 2 reach outside work area CSB_IDEN of 4 bytes");
    ASSERT_EQ(read_area("CSB_IDEN", 0, 4, &got, &ier), 0);
    // The refused changes carried 'z' bytes, so the old content shows that not even the part that
    // would have fitted was written.
    EXPECT_EQ(got, "ABCD");
    // The end of the area itself is a valid place for nothing.
    EXPECT_EQ(read_area("CSB_IDEN", 4, 0, &got, &ier), 0);
    ASSERT_EQ(delete_area("CSB_IDEN", &ier), 0);
}

TEST_F(HostTest, NegativeLengthCreatesNothing) {
    int ier = 0;
    const int len = -1;
    EXPECT_EQ(giawri("NEG     ", &len, "", &ier, 8), 1);
    EXPECT_EQ(ier, host::err::kBadLength);
    // The failed deletion proves that the refused creation left no area behind.
    EXPECT_EQ(delete_area("NEG     ", &ier), 1);
    EXPECT_EQ(ier, host::err::kNoSuchArea);
}

}  // namespace
