// The generation records of a view, the pattern search and the drawing setups: values read back,
// values out of range refused with the record kept, and a search freeing its table.
#include <cstring>
#include <functional>
#include <string>

#include "host/drafting/pattern_library.h"
#include "host/drafting/view_parameters.h"
#include "host/lists/lists.h"
#include "host/tests/model_fixture.h"

namespace {

// Checks values attached to a view (layer, mode and drawing setup) and the search for patterns by
// name and kind. The model holds one view and three patterns, two of which share a name, so a
// search must use the kind to tell them apart. Tables and lists that the routines hand out belong
// to the caller, and the tests free each one they receive. A list with nothing in it comes back as
// handle 0 and needs no freeing.
class DraftingViewParameters : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        put(1, "draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -10 10 10 -10\npattern DOTS 2 3 1.5\n"
               "pattern HATCH 1 3 2.5\npattern DOTS 5 1 1\n");
        const host::model::Model& m = *host::model::slot(1);
        view_ = host::model::next_element(m, 0, host::model::kind::kView);
        for (int e = 0; (e = host::model::next_element(m, e, host::model::kind::kPattern)) != 0;) patterns_.push_back(e);
    }
    const int n_ = 1;
    int view_ = 0;
    std::vector<int> patterns_;
};

TEST_F(DraftingViewParameters, ValuesOutOfRangeAreRefusedAndTheRecordKept) {
    using Write = int (*)(const int*, const int*, const int*, int*);
    using Read = int (*)(const int*, const int*, int*, int*);
    struct Case {
        const char* name;
        Write write;
        Read read;
        int absent, good, bad;
    };
    // The rows stand on the edges of the ranges: a layer of -1 or 254 is taken and -2 or 255
    // refused; a mode of 0 or 1 is taken and -1 or 2 refused. A view without a record reads as
    // layer -1 and mode 0.
    for (const Case& c : {Case{"layer", &a10mla, &a10rla, -1, 254, 255}, Case{"layer", &a10mla, &a10rla, -1, -1, -2},
                          Case{"mode", &a10mps, &a10rps, 0, 1, 2}, Case{"mode", &a10mps, &a10rps, 0, 0, -1}}) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.bad);
        // The framework sets up once for the whole test, so the model is rebuilt here for each
        // row. Without this, the value of the row before would be read where the absent one is
        // expected.
        SetUp();
        int ier = 0, v = 99;
        ASSERT_EQ(c.read(&n_, &view_, &v, &ier), 0);
        EXPECT_EQ(v, c.absent);
        ASSERT_EQ(c.write(&n_, &view_, &c.good, &ier), 0);
        EXPECT_NE(c.write(&n_, &view_, &c.bad, &ier), 0);
        ASSERT_EQ(c.read(&n_, &view_, &v, &ier), 0);
        EXPECT_EQ(v, c.good);
        guerjo();
    }
}

TEST_F(DraftingViewParameters, TheSearchFindsPatternsByNameAndKindAndAlwaysGivesATable) {
    struct Case {
        const char* name;
        int mask;
        int count;
        int first;  // index into the model's patterns, -1 for none
    };
    // Kind k answers to bit k-1 of the mask. The DOTS patterns have kinds 2 and 5, so mask 63
    // finds both and mask 16 just the second, at index 2. HATCH has kind 1, which is bit 1, so
    // mask 2 misses it.
    for (const Case& c : {Case{"DOTS", 63, 2, 0}, Case{"DOTS", 16, 1, 2}, Case{"HATCH", 2, 0, -1},
                          Case{"NONE", 63, 0, -1}}) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.mask);
        char name[16];
        std::memset(name, ' ', sizeof name);
        std::memcpy(name, c.name, std::strlen(c.name));
        int count = -1, index = 0, table = 0, ier = 0;
        const int mode = 3;
        // The index handed back counts from this address in entries of 68 bytes, so the same base
        // must be used again to reach the entry found.
        const void* base = host::table_anchor();
        ASSERT_EQ(pttst1(&c.mask, name, &mode, &count, base, &index, &table, &ier, sizeof name), 0);
        EXPECT_EQ(count, c.count);
        ASSERT_NE(table, 0);
        if (c.first >= 0) {
            int found = 0;
            std::memcpy(&found, host::table_at(base, index, 68), sizeof found);
            EXPECT_EQ(found, patterns_[std::size_t(c.first)]);
        }
        // Done for the searches that found nothing too, since they also hand out a table.
        ASSERT_EQ(detes(&table, &ier), 0);
    }
    int count = 0, index = 0, table = 0, ier = 0;
    const int other = 1, mask = 63;
    EXPECT_NE(pttst1(&mask, "DOTS            ", &other, &count, host::table_anchor(), &index, &table, &ier, 16), 0);
    EXPECT_EQ(table, 0);
    guerjo();
}

TEST_F(DraftingViewParameters, OnlyADeclaredStandingSetupIsListedOrAssigned) {
    int list = -1, ier = 0;
    ASSERT_EQ(g6assu(&n_, &list, &ier), 0);
    EXPECT_EQ(list, 0);
    // The pattern exists at this point, but it has not been declared as a setup, and that alone is
    // enough to refuse it.
    EXPECT_NE(g6aasu(&n_, &view_, &patterns_[0], &ier), 0);
    ASSERT_EQ(host::drafting::add_drawing_setup(*host::model::slot(1), patterns_[0]), 0);
    ASSERT_EQ(g6aasu(&n_, &view_, &patterns_[0], &ier), 0);
    int setup = 0;
    ASSERT_EQ(g6arsu(&n_, &view_, &setup, &ier), 0);
    EXPECT_EQ(setup, patterns_[0]);
    ASSERT_EQ(g6assu(&n_, &list, &ier), 0);
    int size = 0, count = 0;
    ASSERT_EQ(gusinf(&list, &size, &count, &ier), 0);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(gusend(&list, &ier), 0);
    // A setup erased is no longer listed nor assigned.
    ASSERT_EQ(gieras(&n_, &patterns_[0], &ier), 0);
    ASSERT_EQ(g6assu(&n_, &list, &ier), 0);
    EXPECT_EQ(list, 0);
    EXPECT_NE(g6aasu(&n_, &view_, &patterns_[0], &ier), 0);
    // A setup of 0 is accepted even though none is left to assign.
    const int none = 0;
    ASSERT_EQ(g6aasu(&n_, &view_, &none, &ier), 0);
    guerjo();
}

}  // namespace
