// The detail core's side of a transfer: marks collected onto a pile, read back by position, and
// the move into a detail that either takes every element or leaves the model as it was.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "host/journal/journal.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/model/pile_reads.h"
#include "host/model/routines.h"
#include "host/model/space_copies.h"
#include "host/model/space_transfers.h"

namespace {

namespace hm = host::model;

// BRACKET (2) holds a point (3); the model space a point (4) at (100, 200, 300) and a line (5).
constexpr const char* kTransferModel = R"(model 100000 1
detail BRACKET form=4
point 1 2 3
master
point 100 200 300
line 0 20 0 50 20 0
)";

class SpaceTransfers : public ::testing::Test {
protected:
    void SetUp() override {
        hm::clear_all();
        host::journal::reset();
        std::string why;
        auto m = hm::build(kTransferModel, &why);
        ASSERT_TRUE(m) << why;
        hm::put(1, std::move(m));
        detdeb();
        const int four = 4;
        ASSERT_EQ(inipil(&four, &pile_, &ier_), 0);
    }
    void TearDown() override {
        gusend(&pile_, &ier_);
        detdeb();
        hm::clear_all();
        host::journal::reset();
    }
    hm::Model& model() { return *hm::slot(1); }
    int collect(int detail, int* count) {
        int count2 = 0, status = -1;
        const int replace = 0;
        d3tcet(&detail, &pile_, &pile_, count, &count2, &replace, &status, &ier_);
        return status;
    }
    int pile_ = 0, ier_ = 0;
};

TEST_F(SpaceTransfers, CollectsTheMarksAndReadsThemBackByPosition) {
    const int a = 5, b = 4;
    d3tfam(&a);
    d3tfam(&b);
    int count = 0;
    ASSERT_EQ(collect(2, &count), 0);
    EXPECT_EQ(count, 2);
    int e = 0, status = -1, ier = 0;
    for (const auto& [at, want, st] : {std::array{1, 4, 0}, std::array{2, 5, 0}, std::array{3, 0, 2}, std::array{0, 0, 1}}) {
        unsigned char w[4] = {};
        lecpil(&pile_, &at, w, &status, &ier);
        e = host::handle_of(w);
        EXPECT_EQ(status, st) << at;
        if (st == 0) {
            EXPECT_EQ(e, want) << at;
        }
    }
    const int none = 9999, one = 1;
    lecpil(&none, &one, &e, &status, &ier);
    EXPECT_EQ(status, 1);
    // Unmarked, and an element already in the detail, or the detail itself, cannot be collected.
    mdodtt(&a);
    mdodtt(&b);
    ASSERT_EQ(collect(2, &count), 0);
    EXPECT_EQ(count, 0);
    for (const int bad : {3, 2}) {
        detdeb();
        d3tfam(&bad);
        EXPECT_EQ(collect(2, &count), 3) << bad;
    }
}

TEST_F(SpaceTransfers, MovesEveryElementOrNone) {
    const int a = 4, b = 5, detail = 2, replace = 0, context = 0;
    d3tfam(&a);
    d3tfam(&b);
    int count = 0;
    ASSERT_EQ(collect(detail, &count), 0);
    const std::string before = hm::print(model());
    // The point would leave the model (dimension 100000): nothing moves.
    const double far[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 99950, 0, 0};
    EXPECT_NE(d3tmul(&detail, &pile_, far, &replace, &context, &ier_), 0);
    EXPECT_EQ(hm::print(model()), before);
    const double shift[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, -100, -200, -300};
    ASSERT_EQ(d3tmul(&detail, &pile_, shift, &replace, &context, &ier_), 0);
    EXPECT_EQ(hm::record(model(), 4), nullptr);
    EXPECT_EQ(hm::record(model(), 5), nullptr);
    const int point = hm::next_element(model(), 5, hm::kind::kPoint);
    ASSERT_NE(point, 0);
    EXPECT_EQ(hm::header(hm::record(model(), point)).workspace, detail);
    const auto p = hm::block(hm::record(model(), point));
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(hm::get_real(p[k]), 0.0) << k;
}

TEST_F(SpaceTransfers, TheTypeTableHoldsPointsAndAxisSystems) {
    std::array<int, hm::kTypeTableWords> table{};
    viifty(table.data());
    EXPECT_EQ(unsigned(table[0]), (0x80000000u >> 1) | (0x80000000u >> 8));
    for (std::size_t w = 1; w < table.size(); ++w) EXPECT_EQ(table[w], 0) << w;
}

}  // namespace
