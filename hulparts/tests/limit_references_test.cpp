// Location references of records moved from the deck's limits to those of another plate with as
// many limits, at the same positions.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/endian.h"
#include "host/lists/lists.h"
#include "host/lists/storage.h"
#include "host/ship/part_limits.h"
#include "ship_fixture.h"

namespace limit_references_test {

const host::Bound<int(const int*, const int*, const int*, const int*, const int*, int*)> gj7mcor{"HULPARTS",
                                                                                                "GJ7MCOR"};

// A stack of 4-byte big-endian words.
int word_stack(const std::vector<int>& words) {
    int h = 0, ier = 0;
    const int four = 4;
    gusini(&four, &h, &ier);
    for (int w : words) {
        unsigned char b[4];
        host::store_be32(b, static_cast<std::uint32_t>(w));
        int at = 0;
        guspus(&h, b, &at, &ier);
    }
    return h;
}

// A stack of field entries: field number, then the text blank-filled to 48.
int field_stack(const std::vector<std::pair<int, std::string>>& fields) {
    int h = 0, ier = 0;
    const int size = 52;
    gusini(&size, &h, &ier);
    for (const auto& [f, text] : fields) {
        unsigned char e[52];
        std::fill(e, e + 52, ' ');
        host::store_be32(e, static_cast<std::uint32_t>(f));
        std::copy(text.begin(), text.end(), e + 4);
        int at = 0;
        guspus(&h, e, &at, &ier);
    }
    return h;
}

class LimitReferences : public hulparts_test::ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        d_ = deck();
        other_ = object("F2BPLATE", "DECK-2");
        for (int i = 0; i < 2; ++i) {
            other_limits_[static_cast<std::size_t>(i)] = object("F2PLIMIT", "DECK-2-E" + std::to_string(i + 1));
            limit_geometry_[static_cast<std::size_t>(i)] = element(2);
            limit_geometry_[static_cast<std::size_t>(i) + 2] = element(2);
        }
        host::ship::set_part_limits(kModel, d_.plate, {{d_.edges[0], limit_geometry_[0]}, {d_.edges[1], limit_geometry_[1]}});
        host::ship::set_part_limits(kModel, other_, {{other_limits_[0], limit_geometry_[2]}, {other_limits_[1], limit_geometry_[3]}});
        // One record: a limit group locating on the deck's second and first limit, a group
        // locating on a frame; an empty slot beside it.
        pile_ = word_stack({1, 1});
        groups_ = word_stack({field_stack({{62, "DECK-1-E2"}, {61, "DECK-1-E1"}}), field_stack({{62, "FR10"}})});
        piles_ = word_stack({pile_, 0});
        stacks_ = word_stack({groups_, 0});
    }
    void TearDown() override {
        for (int h : words(groups_)) {
            int ier = 0;
            gusend(&h, &ier);
        }
        for (int* h : {&pile_, &groups_, &piles_, &stacks_}) {
            int ier = 0;
            gusend(h, &ier);
        }
        ShipFixture::TearDown();
    }
    std::vector<std::string> locations() const {
        std::vector<std::string> out;
        for (int g : words(groups_))
            for (const auto& [f, v] : entries(g)) out.push_back(std::to_string(f) + "=" + v);
        return out;
    }
    int move(int a, int b, int* ier) { return gj7mcor(&kModel, &a, &b, &piles_, &stacks_, ier); }

    Deck d_;
    int other_ = 0;
    std::array<int, 2> other_limits_{};
    std::array<int, 4> limit_geometry_{};
    int pile_ = 0, groups_ = 0, piles_ = 0, stacks_ = 0;
};

TEST_F(LimitReferences, ALocationOnALimitOfBNamesTheLimitOfAAtItsPosition) {
    const int before = live_elements();
    int ier = -1;
    ASSERT_EQ(move(other_, d_.plate, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(locations(), (std::vector<std::string>{"62=DECK-2-E2", "61=DECK-2-E1", "62=FR10"}));
    // The geometry copies made for the call are gone, the declared geometry stays.
    EXPECT_EQ(live_elements(), before);
}

TEST_F(LimitReferences, LimitCountsThatDifferOrAreNoneRewriteNothing) {
    const std::vector<std::string> unchanged{"62=DECK-1-E2", "61=DECK-1-E1", "62=FR10"};
    host::ship::set_part_limits(kModel, other_, {{other_limits_[0], limit_geometry_[2]}});
    int ier = -1;
    EXPECT_EQ(move(other_, d_.plate, &ier), 0);
    EXPECT_EQ(locations(), unchanged);
    // A part with no limits declared.
    EXPECT_EQ(move(d_.fr10, d_.plate, &ier), 0);
    EXPECT_EQ(locations(), unchanged);
}

TEST_F(LimitReferences, AFailingHostCallLeavesNoStackAndNoCopy) {
    const int before = live_elements();
    const std::size_t lists = host::live_lists();
    each_call_failing([&](const std::string& failing, int nth) {
        int ier = 0;
        const int r = move(other_, d_.plate, &ier);
        call_made();
        EXPECT_EQ(host::live_lists(), lists) << failing << nth;
        EXPECT_EQ(live_elements(), before) << failing << nth;
        if (failing.empty()) {
            EXPECT_EQ(r, 0);
        }
        if (r == 1) {
            EXPECT_NE(ier, 0) << failing << nth;
        }
        // Back to the deck's names for the next run.
        if (!failing.empty() || r == 0) move(d_.plate, other_, &ier);
        host::journal::reset();
    });
}

}  // namespace limit_references_test
