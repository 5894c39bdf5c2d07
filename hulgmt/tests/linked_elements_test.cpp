// From a reference element to the element it names and the elements made for its name.
#include "host/kernel/declared.h"
#include "host/model/reference_links.h"
#include "hulgmt_fixture.h"

namespace hulgmt_test {
namespace {

constexpr int kRef = 4711;

class LinkedElementsTest : public HulgmtTest {
  protected:
    void SetUp() override {
        HulgmtTest::SetUp();
        target_ = point({1, 2, 3});
        hm::link_reference(kRef, target_, "HULL01");
        ASSERT_EQ(hm::make_reference_element(model(), kRef, &ref_elem_), 0);
    }
    void TearDown() override {
        hm::reset_links();
        HulgmtTest::TearDown();
    }
    void made_for(const char* name, int count) {
        host::kernel::Answer a;
        for (int i = 1; i <= count; ++i) a.creates.push_back({2, 1, {}});
        host::kernel::declare("GCWTIT", name, a);
    }
    int target_ = 0, ref_elem_ = 0;
};

TEST_F(LinkedElementsTest, AReferenceElementLeadsToItsReferenceAndTheFirstElementMade) {
    made_for("HULL01", 2);
    int element = ref_elem_, reference = 0, first = 0, type = 0, ier = 0;
    const int before = geometry_count();
    ASSERT_EQ(sh2rcge(&m_, &element, &reference, &first, &type, &ier), 0) << ier;
    EXPECT_EQ(element, ref_elem_);
    EXPECT_EQ(reference, kRef);
    ASSERT_NE(first, 0);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(geometry_count(), before + 2);  // the elements made belong to the caller
}

TEST_F(LinkedElementsTest, AReferenceAloneGivesItsElement) {
    made_for("HULL01", 0);
    int element = 0, reference = kRef, first = -1, type = 0, ier = 0;
    ASSERT_EQ(sh2rcge(&m_, &element, &reference, &first, &type, &ier), 0) << ier;
    EXPECT_EQ(element, target_);
    EXPECT_EQ(first, 0);  // nothing made for the name
}

TEST_F(LinkedElementsTest, AnElementOfAnotherTypeAndNoReferenceGivesNothing) {
    int element = target_, reference = 0, first = -1, type = 0, ier = 0;
    host::journal::record(true);
    ASSERT_EQ(sh2rcge(&m_, &element, &reference, &first, &type, &ier), 0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(host::journal::count("REACLE"), 0);
}

TEST_F(LinkedElementsTest, AnUnknownReferenceFails) {
    int element = 0, reference = 99, first = -1, type = 0, ier = 0;
    EXPECT_EQ(sh2rcge(&m_, &element, &reference, &first, &type, &ier), 1);
    EXPECT_EQ(ier, hm::err::kNoSuchElement);
    EXPECT_EQ(first, 0);
}

TEST_F(LinkedElementsTest, AHostFailureLeavesNoElementMadeForTheName) {
    for (const char* routine : {"GIRTPS", "DECNFR", "REACLE", "GCWTIT", "GUSREA"}) {
        SCOPED_TRACE(routine);
        host::journal::reset();
        host::kernel::reset();
        made_for("HULL01", 2);
        const int before = geometry_count();
        host::journal::fail(routine, 2120);
        int element = ref_elem_, reference = 0, first = -1, type = 0, ier = 0;
        EXPECT_EQ(sh2rcge(&m_, &element, &reference, &first, &type, &ier), 1);
        EXPECT_EQ(ier, 2120);
        EXPECT_EQ(first, 0);
        EXPECT_EQ(geometry_count(), before);
    }
}

}  // namespace
}  // namespace hulgmt_test
