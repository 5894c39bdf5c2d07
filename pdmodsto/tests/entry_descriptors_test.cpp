// The descriptor of an entry written to the database library: made new, or updated in place when
// the element has one of the same format code and identifier; a host failure writes none.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/dmdict/dmdict.h"
#include "host/dmhost/element_descriptors.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/model/model.h"
#include "pdmodsto/entry_descriptors.h"

namespace {

namespace hm = host::model;
using host::dm::ElementDescriptor;

// Looks the routine up by its lower-case symbol in the loaded module's handle. A module that does
// not load and a symbol that is missing both end as null with a recorded failure; ADD_FAILURE does
// not stop the test by itself.
decltype(&dmgwdd) own_dmgwdd() {
    int ier = 0;
    const host::binder::Module* m = host::binder::load("PDMODSTO", &ier);
    auto* f = m ? reinterpret_cast<decltype(&dmgwdd)>(dlsym(m->handle, "dmgwdd")) : nullptr;
    if (!f) ADD_FAILURE() << "dmgwdd not in the module";
    return f;
}

// Blank-pads to exactly n characters; resize also cuts a longer text down to n.
std::string pad_descriptors(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

class EntryDescriptors : public ::testing::Test {
protected:
    void SetUp() override {
        host::journal::reset();
        host::dm::reset_element_descriptors();
        host::dmdict::reset();
        hm::clear_all();
        guerjo();
        std::string why;
        auto m = hm::build("model 100000 1\npoint 1 2 3\n", &why);
        ASSERT_TRUE(m) << why;
        hm::put(1, std::move(m));
        elem_ = hm::next_element(*hm::slot(1), 0, hm::kind::kPoint);
        hm::set_identifier(elem_, "DET1");
        const int zero = 0;
        int ier = 0;
        // The prefix declared here is the front of both table names expected below, such as
        // ENVA.PART_LIST. The 27 passed as length must match the padding.
        ASSERT_EQ(dmccev(&zero, pad_descriptors("ENVA.", 27).data(), &ier, 27), 0);
    }
    void TearDown() override {
        // The identifier is set by element number without naming a model, so it is blanked
        // separately from clearing the models.
        hm::set_identifier(elem_, "");
        hm::clear_all();
        host::dmdict::reset();
        host::journal::reset();
    }
    // Gives 0 on success whatever ier holds, else the routine's code; -1 would show a failure that
    // set no code. coid must have at least 8 characters because its length is passed as a fixed 8,
    // while item goes with its own size.
    int write(char format, const std::string& coid, const std::string& item = "ITEM0001", int word2 = 7) {
        char pair[1440] = {};
        int ier = -1;
        const int r = dmgwdd_(&elem_, coid.data(), "CMP00001", &word2, item.data(), &format, pair, &ier, 8, 8,
                              item.size(), 1);
        return r ? ier : 0;
    }
    std::vector<ElementDescriptor> descriptors() const { return host::dm::element_descriptors(elem_); }

    int elem_ = 0;
    decltype(&dmgwdd) dmgwdd_ = own_dmgwdd();
};

TEST_F(EntryDescriptors, ANewEntryGetsItsRecordTablesAndKey) {
    ASSERT_EQ(write('1', "OBJ00001"), 0);
    const auto d = descriptors();
    ASSERT_EQ(d.size(), 1u);
    // Sixteen blanks, then four fields of 8 characters: object, component, VLKMD and item, 48 in
    // all.
    EXPECT_EQ(d[0].record, std::string(16, ' ') + "OBJ00001CMP00001VLKMD   ITEM0001");
    EXPECT_EQ(d[0].table1, pad_descriptors("ENVA.PART_LIST", 27));
    EXPECT_EQ(d[0].table2, pad_descriptors("ENVA.VELKA_DETAIL", 27));
    EXPECT_EQ(d[0].word, 7);
    EXPECT_EQ(d[0].value, 1);
    // The format code stands at position 2 and the identifier from position 3 on; together they
    // are the key that decides between update and new.
    EXPECT_EQ(d[0].text, pad_descriptors("  1DET1", 256));
}

TEST_F(EntryDescriptors, TheSameKeyIsUpdatedAnotherFormatIsNew) {
    ASSERT_EQ(write('1', "OBJ00001"), 0);
    ASSERT_EQ(write('3', "OBJ00003"), 0);
    // Format 1 with DET1 again: the first descriptor takes OBJ00002 where it stands, so three
    // writes leave two descriptors in their first order.
    ASSERT_EQ(write('1', "OBJ00002"), 0);
    const auto d = descriptors();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].record.substr(16, 8), "OBJ00002");
    EXPECT_EQ(d[1].record.substr(16, 8), "OBJ00003");
    EXPECT_EQ(d[1].text.substr(0, 19), "  3DET1            ");
}

struct FaultDescriptors {
    const char* routine;
    int nth;
};

class DescriptorFault : public EntryDescriptors, public ::testing::WithParamInterface<FaultDescriptors> {};

TEST_P(DescriptorFault, WritesNothingAndKeepsWhatWasThere) {
    ASSERT_EQ(write('1', "OBJ00001"), 0);
    ASSERT_EQ(write('2', "OBJ00002"), 0);
    const auto before = descriptors();
    // The next write would update the existing format 2 descriptor, so a fault noticed too late
    // would show as OBJ00009 in its record.
    host::journal::fail(GetParam().routine, 4711, GetParam().nth);
    EXPECT_EQ(write('2', "OBJ00009"), 4711);
    const auto after = descriptors();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].record, before[i].record);
}

INSTANTIATE_TEST_SUITE_P(Routines, DescriptorFault,
                         ::testing::Values(FaultDescriptors{"DMGRDC", 1}, FaultDescriptors{"DMLRDC", 1}, FaultDescriptors{"DMLRDC", 2},
                                           FaultDescriptors{"DMCQOW", 1}, FaultDescriptors{"DMGUDC", 1}),
                         [](const auto& info) {
                             // The call number keeps the two DMLRDC cases apart, as in DMLRDC_2;
                             // names within a suite must be unique.
                             return std::string(info.param.routine) + "_" + std::to_string(info.param.nth);
                         });

TEST_F(EntryDescriptors, NoOwnerOrNoFormatCodeWritesNone) {
    // Emptied after SetUp, so even format code 1, which the other tests write with, is refused.
    host::dmdict::reset();
    EXPECT_EQ(write('1', "OBJ00001"), 16410);
    EXPECT_EQ(write(' ', "OBJ00001"), 16410);
    EXPECT_TRUE(descriptors().empty());
}

}  // namespace
