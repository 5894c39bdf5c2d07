#include "session_fixture.h"

namespace {

using mmdl_test::ldm1e;
using mmdl_test::ldm1i;
using mmdl_test::ldm1o;

TEST_F(SessionTest, ModuleLoadsByNameWithItsHooks) {
    int ier = 0;
    ASSERT_NE(host::binder::load("MULTIMDL", &ier), nullptr) << "ier " << ier;
    EXPECT_EQ(ldm1e(), 0);
    EXPECT_EQ(ldm1i(), 0);
    EXPECT_EQ(ldm1o(), 0);
    // The definition's argument counts reach the binder (ier included where there is one).
    EXPECT_EQ(host::binder::arg_count("MULTIMDL", "MDLBORN"), 7);
    EXPECT_EQ(host::binder::arg_count("MULTIMDL", "MDLFLAG"), 3);
}

}  // namespace
