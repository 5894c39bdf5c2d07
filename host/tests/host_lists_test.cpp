/*
 * Exercises the handle-based list routines, which report success as 0 and pass an error code back
 * through a pointer. One fixture opens a list of 12-byte elements before each of its tests and
 * ends it afterwards; the other tests work on lists they ask for themselves. Positions count from
 * 1, and several refused calls are also checked for leaving the caller's buffer or handle as it
 * was. Later tests use a list as a stack of integers or records and cover insertion, replacement,
 * removal of values and removal of repeats.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "host/journal/journal.h"
#include "host/lists/handle_lists.h"
#include "host/tests/host_fixture.h"

namespace {

using Elem = std::array<char, 12>;

// Gives each number a distinct value padded with zero bytes, so that whole arrays can be compared.
// The copy is capped at the 12 bytes of an element: item1000 takes 8 and leaves 4 zeros.
Elem elem(int i) {
    Elem e{};
    const std::string s = "item" + std::to_string(i);
    std::memcpy(e.data(), s.data(), std::min(s.size(), e.size()));
    return e;
}

class HostListTest : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        const int size = sizeof(Elem);
        // A failure here makes the framework skip the test body but still run TearDown, which
        // therefore ends the list only if a handle was obtained.
        ASSERT_EQ(gusini(&size, &list_, &ier_), 0);
        EXPECT_NE(list_, 0);
    }
    void TearDown() override {
        if (list_ != 0) {
            EXPECT_EQ(gusend(&list_, &ier_), 0);
        }
        HostTest::TearDown();
    }
    // Returns the position reported for the new element, which callers compare with the expected
    // place. The check is an EXPECT because the fatal ASSERT forms need a function returning void.
    int push(int i) {
        const Elem e = elem(i);
        int pos = 0;
        EXPECT_EQ(guspus(&list_, e.data(), &pos, &ier_), 0);
        return pos;
    }

    int list_ = 0;
    int ier_ = -1;
};

// Enough elements to make the list grow several times; every copy must come back intact.
TEST_F(HostListTest, PushReadAndPopKeepEveryElement) {
    constexpr int kCount = 1000;
    for (int i = 1; i <= kCount; ++i) ASSERT_EQ(push(i), i);
    int size = 0, count = 0;
    ASSERT_EQ(gusinf(&list_, &size, &count, &ier_), 0);
    EXPECT_EQ(size, int(sizeof(Elem)));
    EXPECT_EQ(count, kCount);
    for (int i : {1, 2, 500, kCount}) {
        Elem got{};
        ASSERT_EQ(gusrea(&list_, &i, got.data(), &ier_), 0);
        EXPECT_EQ(got, elem(i));
    }
    // Callers drain a list by popping while empty stays 0.
    int empty = 0, popped = 0;
    // The pop that finds nothing sets empty and ends the loop before got is compared. For 1000
    // elements that makes 1001 pops, the values running from item1000 down to item1.
    for (int expect = kCount;; --expect) {
        Elem got{};
        ASSERT_EQ(guspop(&list_, got.data(), &empty, &ier_), 0);
        if (empty) break;
        EXPECT_EQ(got, elem(expect));
        ++popped;
    }
    EXPECT_EQ(popped, kCount);
}

TEST_F(HostListTest, PopOfAnEmptyListCopiesNothing) {
    Elem buf;
    // The filler shows whether the routine wrote to the buffer: finding no element is a success
    // with empty set, not an error.
    buf.fill('#');
    int empty = 0;
    ASSERT_EQ(guspop(&list_, buf.data(), &empty, &ier_), 0);
    EXPECT_NE(empty, 0);
    EXPECT_EQ(buf[0], '#');
}

TEST_F(HostListTest, EmptyingKeepsTheListUsable) {
    push(1);
    push(2);
    ASSERT_EQ(gusemp(&list_, &ier_), 0);
    int size = 0, count = -1;
    gusinf(&list_, &size, &count, &ier_);
    EXPECT_EQ(count, 0);
    // Numbering starts afresh after emptying, so this push lands at 1 and not at 3, under the same
    // handle.
    EXPECT_EQ(push(3), 1);
}

TEST_F(HostListTest, ReadOutsideTheListIsRefused) {
    push(1);
    push(2);
    // With two elements the valid positions are 1 and 2, so 0 and 3 are the nearest values
    // outside.
    for (int i : {0, -1, 3}) {
        Elem buf;
        buf.fill('#');
        EXPECT_EQ(gusrea(&list_, &i, buf.data(), &ier_), 1) << i;
        EXPECT_EQ(ier_, host::err::kListPosition);
        EXPECT_EQ(buf[0], '#');
        EXPECT_EQ(host::error_message(ier_), "Position " + std::to_string(i) + " is outside list " +
                                                 std::to_string(list_) + " of 2 elements");
    }
}

// Every routine refuses the handle 0, a handle never given and a handle already freed.
TEST_F(HostListTest, UnknownHandlesAreRefused) {
    int freed = 0;
    const int size = 4;
    ASSERT_EQ(gusini(&size, &freed, &ier_), 0);
    ASSERT_EQ(gusend(&freed, &ier_), 0);
    for (int h : {0, 999999, freed}) {
        Elem buf{};
        int i = 1, n = 0, m = 0;
        EXPECT_EQ(guspus(&h, buf.data(), &n, &ier_), 1);
        EXPECT_EQ(ier_, host::err::kNoSuchList);
        // Clearing the code keeps the next check from passing on the value left by the call
        // before.
        ier_ = 0;
        EXPECT_EQ(gusrea(&h, &i, buf.data(), &ier_), 1);
        EXPECT_EQ(ier_, host::err::kNoSuchList);
        EXPECT_EQ(gusinf(&h, &n, &m, &ier_), 1);
        EXPECT_EQ(guspop(&h, buf.data(), &n, &ier_), 1);
        EXPECT_EQ(gusemp(&h, &ier_), 1);
        ier_ = 0;
        EXPECT_EQ(gusend(&h, &ier_), 1);
        EXPECT_EQ(ier_, host::err::kNoSuchList);
    }
}

TEST_F(HostTest, ListOfNoElementSizeIsRefused) {
    for (int size : {0, -4}) {
        int h = 0, ier = 0;
        EXPECT_EQ(gusini(&size, &h, &ier), 1);
        EXPECT_EQ(ier, host::err::kBadLength);
        EXPECT_EQ(h, 0);
    }
}

TEST_F(HostTest, ListsAreIndependent) {
    const int four = 4, eight = 8;
    int a = 0, b = 0, ier = 0, pos = 0;
    gusini(&four, &a, &ier);
    gusini(&eight, &b, &ier);
    EXPECT_NE(a, b);
    const std::int32_t x = 42;
    const double y = 2.5;
    // The two lists hold entries of different widths at the same position 1, so a mix-up between
    // them would show when the values are read back.
    host::push_handle(a, x, &ier, &pos);
    guspus(&b, &y, &pos, &ier);
    std::int32_t rx = 0;
    double ry = 0;
    const int one = 1;
    host::read_handle(a, one, &rx, &ier);
    gusrea(&b, &one, &ry, &ier);
    EXPECT_EQ(rx, 42);
    EXPECT_EQ(ry, 2.5);
    gusend(&a, &ier);
    gusend(&b, &ier);
}

// Inserting or replacing an entry changes the stack in one piece: when the host storage refuses
// the work, the stack keeps every entry it had.
TEST_F(HostTest, EntryPutAtAPositionIsAllOrNothing) {
    // Expected result of putting 9 at position 2 of the stack 1, 2, 3: inserting moves 2 and 3 up
    // and gives 1, 9, 2, 3, while replacing overwrites the 2 and gives 1, 9, 3.
    struct Case {
        const char* what;
        bool insert;
        std::vector<int> done;
    };
    for (const Case& c : {Case{"insert", true, {1, 9, 2, 3}}, Case{"replace", false, {1, 9, 3}}}) {
        SCOPED_TRACE(c.what);
        const int four = 4;
        int stack = 0, ier = 0, at = 0;
        ASSERT_EQ(gusini(&four, &stack, &ier), 0);
        for (int v : {1, 2, 3}) ASSERT_EQ(host::push_handle(stack, v, &ier, &at), 0);
        auto entries = [&] {
            int size = 0, n = 0;
            EXPECT_EQ(gusinf(&stack, &size, &n, &ier), 0);
            std::vector<int> out(static_cast<std::size_t>(n));
            for (int i = 1; i <= n; ++i) EXPECT_EQ(host::read_handle(stack, i, &out[static_cast<std::size_t>(i) - 1], &ier), 0);
            return out;
        };
        const int position = 2, value = 9;
        int x = 0;
        auto put = [&] { return c.insert ? egipil(&stack, &position, &value, &ier) : egmpil(&stack, &position, &value, &x, &ier); };
        host::journal::fail("GUSPUS", 45, 2);
        // The result is ignored here, since both outcomes are allowed; what counts is that the
        // stack holds either the old entries or the finished change. The journal is reset before
        // the stack is read, so that the reads run under normal conditions.
        put();
        host::journal::reset();
        EXPECT_TRUE(entries() == std::vector<int>({1, 2, 3}) || entries() == c.done);
        EXPECT_EQ(gusend(&stack, &ier), 0);
        // The stack is opened anew because the old one may already hold the change. The second
        // round starts from 1, 2, 3 and must succeed in full.
        ASSERT_EQ(gusini(&four, &stack, &ier), 0);
        for (int v : {1, 2, 3}) ASSERT_EQ(host::push_handle(stack, v, &ier, &at), 0);
        EXPECT_EQ(put(), 0);
        EXPECT_EQ(entries(), c.done);
        EXPECT_EQ(gusend(&stack, &ier), 0);
    }
}

TEST(HostLists, RecordRewrittenInPlaceOnlyAtAPositionOfTheStack) {
    struct Record {
        double point[3];
        int curve, spare;
    };
    const int size = sizeof(Record);
    int stack = 0, ier = 0, at = 0;
    ASSERT_EQ(gusini(&size, &stack, &ier), 0);
    for (int k = 1; k <= 2; ++k) {
        const Record r{{double(k), 0, 0}, k, 0};
        ASSERT_EQ(guspus(&stack, &r, &at, &ier), 0);
    }
    const Record changed{{0.25, -1.5, 3}, 7, 0};
    struct Case {
        int position;
        bool ok;
    } cases[] = {{2, true}, {0, false}, {3, false}};
    // The refused positions 0 and 3 come after the good one, so the count and contents checked
    // below also show that they added and altered nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(eglpil(&stack, &c.position, &changed, &ier), c.ok ? 0 : 1);
        EXPECT_EQ(ier != 0, !c.ok);
        guerjo();
    }
    int n = 0, got_size = 0;
    ASSERT_EQ(gusinf(&stack, &got_size, &n, &ier), 0);
    EXPECT_EQ(n, 2);
    Record first{}, second{};
    const int one = 1, two = 2;
    ASSERT_EQ(gusrea(&stack, &one, &first, &ier), 0);
    ASSERT_EQ(gusrea(&stack, &two, &second, &ier), 0);
    EXPECT_EQ(first.curve, 1);
    EXPECT_EQ(first.point[0], 1.0);
    EXPECT_EQ(second.curve, 7);
    EXPECT_EQ(second.point[1], -1.5);
    EXPECT_EQ(gusend(&stack, &ier), 0);
}

}  // namespace

// A finished list keeps each element once, at its first place; a value is taken out of a stack
// of 4-byte entries wherever it stands, and a stack of other entries is refused.
TEST(HostLists, RepeatsLeftOnceAndValuesTakenOut) {
    const int four = 4;
    int stack = 0, ier = 0, at = 0;
    ASSERT_EQ(gusini(&four, &stack, &ier), 0);
    for (int v : {5, 7, 5, 9, 7, 5}) ASSERT_EQ(host::push_handle(stack, v, &ier, &at), 0);
    auto entries = [&] {
        std::vector<int> out;
        int size = 0, n = 0;
        gusinf(&stack, &size, &n, &ier);
        for (int i = 1; i <= n; ++i) {
            int v = 0;
            host::read_handle(stack, i, &v, &ier);
            out.push_back(v);
        }
        return out;
    };
    int count = -1;
    ASSERT_EQ(egxpil(&stack, &count, &ier), 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(entries(), (std::vector<int>{5, 7, 9}));
    const int seven = 7, absent = 4;
    ASSERT_EQ(egdpil(&stack, &seven, &ier), 0);
    // Taking out a value the stack does not hold counts as success and changes nothing.
    ASSERT_EQ(egdpil(&stack, &absent, &ier), 0);
    EXPECT_EQ(entries(), (std::vector<int>{5, 9}));
    const int twelve = 12;
    int wide = 0;
    ASSERT_EQ(gusini(&twelve, &wide, &ier), 0);
    EXPECT_EQ(egdpil(&wide, &seven, &ier), 1);
    EXPECT_NE(ier, 0);
    guerjo();
    EXPECT_EQ(gusend(&wide, &ier), 0);
    EXPECT_EQ(gusend(&stack, &ier), 0);
}
