// Piles: records read back by position, the end told apart from a failure, and freed by finpil
// whoever made them.
#include <gtest/gtest.h>

#include <cstring>

#include "host/dmhost/model_links.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/pile_reads.h"
#include "host/model/space_copies.h"
#include "host/model/space_details.h"

namespace {

TEST(Piles, ReadByPositionUntilTheEnd) {
    host::journal::reset();
    const int size = 8;
    int pile = 0, ier = 0;
    // Records are 8 bytes with no terminator, which is why they are compared with memcmp.
    ASSERT_EQ(inipil(&size, &pile, &ier), 0);
    for (const char* r : {"FIRST   ", "SECOND  "}) ASSERT_EQ(empile(&pile, r, &ier), 0);
    struct Case {
        int position, result, status;
        const char* record;
    };
    // Positions count from 1. Position 3 of two records is the end: result 0 with status 2.
    // Position 0 is a failure: result 1 with status 1. A caller needs both values to tell them
    // apart.
    const Case cases[] = {{1, 0, 0, "FIRST   "}, {2, 0, 0, "SECOND  "}, {3, 0, 2, "........"}, {0, 1, 1, "........"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        char got[8];
        // The dots show whether the buffer was written: at the end and on a failure it must come
        // back untouched.
        std::memset(got, '.', sizeof got);
        int status = -1;
        EXPECT_EQ(lecpil(&pile, &c.position, got, &status, &ier), c.result);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(std::memcmp(got, c.record, sizeof got), 0);
    }
    EXPECT_EQ(finpil(&pile, &ier), 0);
    int status = 0;
    const int first = 1;
    char got[8];
    EXPECT_EQ(lecpil(&pile, &first, got, &status, &ier), 1);  // freed
    EXPECT_EQ(finpil(&pile, &ier), 1);
}

TEST(Piles, ALinkPileIsAHostListTooAndFaultsReachTheCaller) {
    host::journal::reset();
    int pile = 0, ier = 0;
    // This pile comes from uaplim, not inipil, yet gusinf can measure it and finpil can free it.
    // Once it is freed, gusinf refuses the handle.
    ASSERT_EQ(uaplim(&pile, &ier), 0);
    int size = 0, count = -1;
    EXPECT_EQ(gusinf(&pile, &size, &count, &ier), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(finpil(&pile, &ier), 0);
    EXPECT_EQ(gusinf(&pile, &size, &count, &ier), 1);

    const int four = 4;
    ASSERT_EQ(inipil(&four, &pile, &ier), 0);
    // Reading an empty pile would otherwise be the end, with result 0, so the 1 below comes from
    // the injected failure. Failures are set by routine name, and finpil still frees the pile
    // after both.
    host::journal::fail("LECPIL", 9708);
    int status = 0, value = 0;
    const int first = 1;
    EXPECT_EQ(lecpil(&pile, &first, &value, &status, &ier), 1);
    EXPECT_EQ(ier, 9708);
    host::journal::fail("EMPILE", 9708);
    EXPECT_EQ(empile(&pile, &value, &ier), 1);
    EXPECT_EQ(finpil(&pile, &ier), 0);
    host::journal::reset();
}

}  // namespace
