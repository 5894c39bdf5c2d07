// Group ordering of a record in memory: the key-1 groups move to the places their order numbers
// name, the second stacks follow them, and a failing host call leaves no stack behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/lists/storage.h"
#include "host_fixture.h"

namespace group_order_test {

const host::Bound<int(const int*, const int*, int*)> sh2ctri{"HULPARTS", "SH2CTRI"};
const host::Bound<int(const int*, const int*, const int*, int*)> sh2ctri2{"HULPARTS", "SH2CTRI2"};

int new_stack(int size) {
    int h = 0, ier = 0;
    gusini(&size, &h, &ier);
    return h;
}
void push_word(int s, int v) {
    unsigned char w[4];
    host::store_be32(w, static_cast<std::uint32_t>(v));
    int at = 0, ier = 0;
    guspus(&s, w, &at, &ier);
}
int word_at(int s, int i) {
    unsigned char w[4];
    int ier = 0;
    gusrea(&s, &i, w, &ier);
    return static_cast<int>(host::load_be32(w));
}
int count_of(int s) {
    int size = 0, n = 0, ier = 0;
    gusinf(&s, &size, &n, &ier);
    return n;
}
void push_int(int values, int field, int v) {
    unsigned char e[52] = {};
    host::store_be32(e, static_cast<std::uint32_t>(field));
    host::store_be32(e + 4, static_cast<std::uint32_t>(v));
    int at = 0, ier = 0;
    guspus(&values, e, &at, &ier);
}
// The integer fields of a value stack, as (field, value) pairs.
std::vector<std::pair<int, int>> fields_of(int values) {
    std::vector<std::pair<int, int>> out;
    for (int i = 1, n = count_of(values); i <= n; ++i) {
        unsigned char e[52];
        int ier = 0;
        gusrea(&values, &i, e, &ier);
        out.emplace_back(static_cast<int>(host::load_be32(e)), static_cast<int>(host::load_be32(e + 4)));
    }
    return out;
}

constexpr int kOrder = 230, kTag = 52;

// A record of key-1 groups, each with its order number (none for -1) and a tag telling them apart,
// and one group of key 40 before them that no ordering touches; every group has a second stack.
class GroupOrder : public hulparts_test::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        lists_before_ = host::live_lists();
    }
    void TearDown() override {
        release();
        EXPECT_EQ(host::live_lists(), lists_before_);
        HostFixture::TearDown();
    }
    void build(const std::vector<int>& orders) {
        release();
        pile_ = new_stack(4);
        stack_ = new_stack(4);
        second_ = new_stack(4);
        add_group(40, -1, 99);
        for (std::size_t i = 0; i < orders.size(); ++i) add_group(1, orders[i], static_cast<int>(i) + 1);
    }
    void add_group(int key, int order, int tag) {
        const int values = new_stack(52), extra = new_stack(4);
        if (order >= 0) push_int(values, kOrder, order);
        push_int(values, kTag, tag);
        push_word(extra, tag * 10);
        push_word(pile_, key);
        push_word(stack_, values);
        push_word(second_, extra);
        handles_.push_back(values);
        seconds_.push_back(extra);
    }
    // The tag now held by each position of the record, and the second stack's first word.
    std::vector<int> tags() const {
        std::vector<int> out;
        for (int i = 1, n = count_of(stack_); i <= n; ++i) {
            int tag = 0;
            for (auto [f, v] : fields_of(word_at(stack_, i)))
                if (f == kTag) tag = v;
            out.push_back(tag);
        }
        return out;
    }
    std::vector<int> second_words() const {
        std::vector<int> out;
        for (int i = 1, n = count_of(second_); i <= n; ++i) out.push_back(word_at(word_at(second_, i), 1));
        return out;
    }
    void release() {
        int ier = 0;
        for (int* h : {&pile_, &stack_, &second_})
            if (*h) gusend(h, &ier), *h = 0;
        for (int h : handles_) gusend(&h, &ier);
        for (int h : seconds_) gusend(&h, &ier);
        handles_.clear();
        seconds_.clear();
    }
    int pile_ = 0, stack_ = 0, second_ = 0;
    std::vector<int> handles_, seconds_;
    std::size_t lists_before_ = 0;
};

struct OrderCase {
    const char* name;
    std::vector<int> orders;
    std::vector<int> tags;  // afterwards, the key-40 group first (99)
    bool permutation = false;
};

TEST_F(GroupOrder, GroupsTakeThePlacesTheirNumbersName) {
    const std::vector<OrderCase> cases = {
        {"in order", {1, 2, 3}, {99, 1, 2, 3}, true},
        {"rotated", {3, 1, 2}, {99, 2, 3, 1}, true},
        {"swapped ends", {3, 2, 1, 4}, {99, 3, 2, 1, 4}, true},
        // The first group is not moved; the place no number names keeps its content.
        {"number absent", {-1, 1, 3}, {99, 2, 2, 3}},
        // The last place is named by no number and keeps its content.
        {"number beyond the count", {5, 1, 2}, {99, 2, 3, 3}},
        {"number zero", {0, 2}, {99, 1, 2}},
    };
    for (const auto& c : cases) {
        for (bool pairs : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (pairs ? " (with second stacks)" : ""));
            build(c.orders);
            const std::vector<int> before_handles = {word_at(stack_, 1), word_at(stack_, 2)};
            int ier = -1;
            const int r = pairs ? sh2ctri2(&pile_, &stack_, &second_, &ier) : sh2ctri(&pile_, &stack_, &ier);
            EXPECT_EQ(r, 0);
            EXPECT_EQ(ier, 0);
            EXPECT_EQ(tags(), c.tags);
            // Handles stay; only content moves.
            EXPECT_EQ(word_at(stack_, 1), before_handles[0]);
            EXPECT_EQ(word_at(stack_, 2), before_handles[1]);
            if (pairs) {
                std::vector<int> seconds;
                for (int t : c.tags) seconds.push_back(t * 10);
                EXPECT_EQ(second_words(), seconds);
            }
            // With the numbers a permutation, group K's own number reads K afterwards.
            if (c.permutation) {
                for (int i = 2; i <= count_of(stack_); ++i) {
                    for (auto [f, v] : fields_of(word_at(stack_, i))) {
                        if (f == kOrder) {
                            EXPECT_EQ(v, i - 1);
                        }
                    }
                }
            }
        }
    }
}

TEST_F(GroupOrder, EmptyRecordTakesAnArrayOnlyWithSecondStacks) {
    build({});
    for (bool pairs : {false, true}) {
        host::journal::reset();
        host::journal::record(true);
        int ier = -1;
        EXPECT_EQ(pairs ? sh2ctri2(&pile_, &stack_, &second_, &ier) : sh2ctri(&pile_, &stack_, &ier), 0);
        EXPECT_EQ(ier, 0);
        int arrays = 0, releases = 0;
        for (const auto& call : host::journal::calls()) {
            arrays += call.routine == "GIALR8" || call.routine == "GIALI4";
            releases += call.routine == "GIARES";
        }
        EXPECT_EQ(arrays, pairs ? 1 : 0);
        EXPECT_EQ(releases, arrays);
        EXPECT_EQ(tags(), std::vector<int>{99});
        host::journal::record(false);
    }
}

TEST_F(GroupOrder, AFailingHostCallFailsNamedAndLeavesNoStack) {
    for (bool pairs : {false, true}) {
        SCOPED_TRACE(pairs ? "sh2ctri2" : "sh2ctri");
        each_call_failing([&](const std::string& routine, int nth) {
            // The record is built afresh for each run, outside the calls counted.
            host::journal::reset();
            build({2, 1});
            host::journal::record(true);
            if (!routine.empty()) host::journal::fail(routine, 9100, nth);
            const std::size_t lists = host::live_lists();
            int ier = -1;
            const int r = pairs ? sh2ctri2(&pile_, &stack_, &second_, &ier) : sh2ctri(&pile_, &stack_, &ier);
            call_made();
            // A missing settings area only sends the field dictionary to its own label table.
            if (routine.empty() || routine == "GIAREA") {
                EXPECT_EQ(r, 0);
                EXPECT_EQ(tags(), (std::vector<int>{99, 2, 1}));
            } else {
                SCOPED_TRACE(routine);
                EXPECT_EQ(r, 1);
                EXPECT_EQ(ier, 9100);
            }
            EXPECT_EQ(host::live_lists(), lists);
        });
    }
}

}  // namespace group_order_test
