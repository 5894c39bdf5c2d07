// A part's sketch brought up to date: the handle declared for the part, 0 for a part without one,
// and each refresh kept in order.
#include <gtest/gtest.h>

#include <vector>

#include "host/journal/journal.h"
#include "host/ship/ship_services.h"
#include "host/ship/support_objects.h"
#include "host/tests/ship_host_fixture.h"

namespace {

class SketchRefresh : public ShipHostTest {
  protected:
    void SetUp() override {
        ShipHostTest::SetUp();
        host::journal::reset();
    }
    static constexpr int kModel = 1;
};

TEST_F(SketchRefresh, APartGivesItsDeclaredSketchAndEachRefreshIsKept) {
    host::ship::set_sketch_handle(kModel, 7, 310);
    const struct {
        int part, sketch;
    } cases[] = {{7, 310}, {8, 0}};
    for (const auto& c : cases) {
        int sketch = -1, ier = -1;
        ASSERT_EQ(sh2uskc(&kModel, &c.part, &sketch, &ier), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(sketch, c.sketch) << c.part;
    }
    EXPECT_EQ(host::ship::sketches_refreshed(), (std::vector<int>{7, 8}));
    host::journal::fail("SH2USKC", 77);
    const int part = 7;
    int sketch = -1, ier = 0;
    EXPECT_EQ(sh2uskc(&kModel, &part, &sketch, &ier), 1);
    EXPECT_EQ(ier, 77);
    EXPECT_EQ(sketch, 0);
    EXPECT_EQ(host::ship::sketches_refreshed().size(), 2u);
}

}  // namespace
