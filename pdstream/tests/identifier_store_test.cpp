// The current list-stream label and the identifiers recorded per table, kept between calls.
#include <gtest/gtest.h>

#include <string>

#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "pdqryobj/tests/fixed_texts.h"
#include "pdstream/pdstream.h"
#include "pdstream/tests/own_routines.h"

namespace {

using pdstest::routine;
const host::Bound<int()> tkin{"PDSTREAM", "DMTKIN"};

using pdqtest::pad;

class IdentifierStore : public ::testing::Test {
protected:
    void SetUp() override {
        host::journal::reset();
        guerjo();
        tkin();
    }
    // The tables written go again: later tests find the store with room.
    void TearDown() override { tkin(); }
    int write(int selector, const std::string& table, const std::string& coid, const std::string& compid) {
        int ier = -1;
        const int r = wge(pad(table, 27).data(), &selector, pad(coid, 8).data(), pad(compid, 8).data(), &ier, 27, 8, 8);
        return r ? ier : 0;
    }
    // "coid/compid", or the code.
    std::string read(int selector, const std::string& table) {
        char coid[8], compid[8];
        int ier = -1;
        if (qge(pad(table, 27).data(), &selector, coid, compid, &ier, 27, 8, 8)) return std::to_string(ier);
        return std::string(coid, 8) + "/" + std::string(compid, 8);
    }
    decltype(&dmlwge) wge = routine<decltype(dmlwge)>("dmlwge");
    decltype(&dmlqge) qge = routine<decltype(dmlqge)>("dmlqge");
};

TEST_F(IdentifierStore, TheListStreamLabelOutlivesAToolkitStart) {
    auto* wlb = routine<decltype(dmlwlb)>("dmlwlb");
    auto* qlb = routine<decltype(dmlqlb)>("dmlqlb");
    char name[19];
    int ier = -1;
    EXPECT_EQ(wlb(":LIST1", &ier, 6), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(qlb(name, &ier, sizeof name), 0);
    EXPECT_EQ(std::string(name, 19), pad(":LIST1", 19));
    // A start clears the labels and the identifiers, not the current list stream.
    EXPECT_EQ(write(2, "ENV.PART_LIST", "OBJ1", "CMP1"), 0);
    tkin();
    EXPECT_EQ(qlb(name, &ier, sizeof name), 0);
    EXPECT_EQ(std::string(name, 19), pad(":LIST1", 19));
    EXPECT_EQ(read(2, "ENV.PART_LIST"), "16999");
}

TEST_F(IdentifierStore, EntriesAreOverwrittenInPlaceAndEachTableKeptApart) {
    EXPECT_EQ(write(2, "ENV.PART_LIST", "OBJ1", "CMP1"), 0);
    EXPECT_EQ(write(2, "ENV.VELKA_MODEL", "OBJ1", "CMP2"), 0);
    EXPECT_EQ(write(2, "ENV.PART_LIST", "OBJ9", "CMP9"), 0);
    EXPECT_EQ(read(2, "ENV.PART_LIST"), "OBJ9    /CMP9    ");
    EXPECT_EQ(read(2, "ENV.VELKA_MODEL"), "OBJ1    /CMP2    ");
    // Any selector but 1 is the second table; the first knows nothing of it.
    EXPECT_EQ(read(7, "ENV.PART_LIST"), "OBJ9    /CMP9    ");
    EXPECT_EQ(read(1, "ENV.PART_LIST"), "16999");
    EXPECT_EQ(read(2, "ENV.NEVER"), "16999");
    EXPECT_NE(host::error_message(16999).find("ENV.NEVER"), std::string::npos) << host::error_message(16999);
}

TEST_F(IdentifierStore, TheHundredAndFirstTableFindsNoRoom) {
    for (int i = 0; i < 100; ++i) ASSERT_EQ(write(2, "ENV.T" + std::to_string(i), "O", "C"), 0) << i;
    EXPECT_EQ(write(2, "ENV.T100", "O", "C"), 16998);
    EXPECT_EQ(read(2, "ENV.T100"), "16999");
    // A table already there is still written, the first table still has room.
    EXPECT_EQ(write(2, "ENV.T99", "NEW", "C"), 0);
    EXPECT_EQ(read(2, "ENV.T99"), "NEW     /C       ");
    EXPECT_EQ(write(1, "ENV.T100", "O", "C"), 0);
}

TEST_F(IdentifierStore, TheTracedFormsUseTheSecondTable) {
    auto* wdi = routine<decltype(dmlwdi)>("dmlwdi");
    auto* qdi = routine<decltype(dmlqdi)>("dmlqdi");
    int ier = -1;
    EXPECT_EQ(wdi(pad("ENV.PART_LIST", 27).data(), "OBJ1    ", "CMP1    ", &ier, 27, 8, 8), 0);
    EXPECT_EQ(read(2, "ENV.PART_LIST"), "OBJ1    /CMP1    ");
    char coid[8], compid[8];
    EXPECT_EQ(qdi(pad("ENV.PART_LIST", 27).data(), coid, compid, &ier, 27, 8, 8), 0);
    EXPECT_EQ(std::string(compid, 8), "CMP1    ");
    EXPECT_EQ(qdi(pad("ENV.OTHER", 27).data(), coid, compid, &ier, 27, 8, 8), 1);
    EXPECT_EQ(ier, 16999);
}

}  // namespace
