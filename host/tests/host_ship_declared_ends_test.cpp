// The end items and extents of parts are what was declared for them: a part declared with none
// has none, and a call about a part nothing was declared for fails rather than answer "none".
#include <gtest/gtest.h>

#include "host/errors/errors.h"
#include "host/kernel/declared.h"
#include "host/model/model.h"
#include "host/objects/objects.h"
#include "host/ship/free_parts.h"
#include "host/ship/ship_services.h"
#include "host/tests/ship_host_fixture.h"

namespace {

namespace hk = host::kernel;

// Each test starts with no declarations and one fresh member. The declarations are cleared on the
// way in and on the way out, so an answer declared by one test can't satisfy a call in the next.
class DeclaredEnds : public ShipHostTest {
protected:
    void SetUp() override {
        ShipHostTest::SetUp();
        hk::reset();
        host::objects::define_class("F8MEMPHY");
        int ier = 0;
        member_ = host::objects::create(kModel, "F8MEMPHY", &ier);
        // Handle 0 would mean the object was not made, and the keys below are built from this
        // handle, so the test stops here.
        ASSERT_NE(member_, 0) << ier;
    }
    void TearDown() override {
        hk::reset();
        ShipHostTest::TearDown();
    }
    static constexpr int kModel = 1;
    int member_ = 0;
};

TEST_F(DeclaredEnds, AnEndItemIsTheDeclaredOneNoneWhenDeclaredSoAndAnErrorWhenUndeclared) {
    hk::Answer line;
    line.creates.push_back({2, 1, {0, 0}});
    // The key is member, end, item. This answer has one entry to create, so item 1 must come back
    // as a real element number.
    hk::declare("GJ7FERP", hk::key_of({member_, 1, 1}), line);
    // An empty answer is still a declaration: the call succeeds and gives element 0.
    hk::declare("GJ7FERP", hk::key_of({member_, 1, 2}), hk::Answer{});
    const int end = 1;
    for (int item : {1, 2}) {
        int element = -1, ier = -1;
        ASSERT_EQ(gj7ferp(&kModel, &member_, &end, &item, &element, &ier), 0) << item;
        EXPECT_EQ(ier, 0);
        if (item == 1) {
            EXPECT_GT(element, 0);
        } else {
            EXPECT_EQ(element, 0);
        }
    }
    // End 2 has no key at all, so the same item 1 that worked at end 1 now fails. The element is
    // still overwritten, from -1 to 0.
    const int end2 = 2, item = 1;
    int element = -1, ier = 0;
    EXPECT_EQ(gj7ferp(&kModel, &member_, &end2, &item, &element, &ier), 1);
    EXPECT_EQ(ier, hk::kNotDeclared);
    EXPECT_EQ(element, 0);
    guerjo();
}

TEST_F(DeclaredEnds, AnExtentIsTheDeclaredOneAndAnErrorWhenUndeclared) {
    // The outputs start at -1 so that a 0 afterwards shows the call wrote it, even when it failed.
    int temporary = -1, word = -1, ier = -1;
    double direction[3] = {-1, -1, -1}, length = -1;
    EXPECT_EQ(gj7rextp(&kModel, &member_, &temporary, direction, &word, &length, &ier), 1);
    EXPECT_EQ(ier, hk::kNotDeclared);
    EXPECT_EQ(length, 0);
    guerjo();
    host::ship::set_extent(kModel, member_, 12.5, false, {0, 0, 1});
    ASSERT_EQ(gj7rextp(&kModel, &member_, &temporary, direction, &word, &length, &ier), 0) << ier;
    EXPECT_EQ(length, 12.5);
    EXPECT_EQ(direction[2], 1);
    EXPECT_EQ(temporary, 0);
}

}  // namespace
