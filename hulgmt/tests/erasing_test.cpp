// Erasing elements with what hangs on them, and stacks of elements some of which are gone.
#include "hulgmt_fixture.h"

namespace hulgmt_test {
namespace {

class ErasingTest : public HulgmtTest {};

TEST_F(ErasingTest, StackErasureToleratesElementsAlreadyGone) {
    struct Case {
        const char* name;
        const char* routine;  // the host routine made to fail on the second element
        int code, result, ier;
        bool second_left, third_left;
    };
    const Case cases[] = {
        {"all erased", nullptr, 0, 0, 0, false, false},
        {"second gone when its type is read (2)", "GIRTPS", 2, 0, 0, true, false},
        {"second gone when its type is read (1997)", "GIRTPS", 1997, 0, 0, true, false},
        {"type read failing otherwise", "GIRTPS", 5, 1, 5, true, true},
        {"erase giving 27 goes on", "GIERAS", 27, 0, 0, true, false},
        {"erase giving 416 goes on", "GIERAS", 416, 0, 0, true, false},
        {"erase giving 2 fails", "GIERAS", 2, 1, 2, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int a = point({0, 0, 0}), b = point({1, 0, 0}), d = point({2, 0, 0});
        const int stack = stack_of({a, b, d});
        if (c.routine) host::journal::fail(c.routine, c.code, 2);
        int ier = -1;
        EXPECT_EQ(sh2dpsw(&m_, &stack, &ier), c.result);
        EXPECT_EQ(ier, c.ier);
        EXPECT_FALSE(live(a));
        EXPECT_EQ(live(b), c.second_left);
        EXPECT_EQ(live(d), c.third_left);
        host::journal::reset();
        guerjo();
        for (int e : {b, d})
            if (live(e)) hm::erase_element(model(), e);
    }
}

TEST_F(ErasingTest, StackOfAnElementErasedBeforeSkipsIt) {
    const int a = point({0, 0, 0}), b = point({1, 0, 0}), d = point({2, 0, 0});
    ASSERT_EQ(hm::erase_element(model(), b), 0);
    const int stack = stack_of({a, b, d});
    int ier = -1;
    EXPECT_EQ(sh2dpsw(&m_, &stack, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_FALSE(live(a) || live(d));
}

TEST_F(ErasingTest, StackOfWiderEntriesIsRefusedAndFreed) {
    const int eight = 8;
    int h = 0, ier = 0, at = 0;
    ASSERT_EQ(gusini(&eight, &h, &ier), 0);
    const double wide = 1.0;
    ASSERT_EQ(guspus(&h, &wide, &at, &ier), 0);
    EXPECT_EQ(sh2dpsw(&m_, &h, &ier), 1);
    EXPECT_EQ(ier, 593);
    guerjo();  // the fixture checks that the stack is gone
}

TEST_F(ErasingTest, StackHandleZeroDoesNothing) {
    const int none = 0;
    int ier = -1;
    host::journal::record(true);
    EXPECT_EQ(sh2dpsw(&m_, &none, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_TRUE(host::journal::calls().empty());
}

TEST_F(ErasingTest, StackErasesSkinsFacesAndSolidsWithTheirOwnErasers) {
    const int surface = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true);
    const int f = face(surface, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    const int s = skin({face(surface, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}})});
    int solid = 0;
    const std::vector<hm::Word> none;
    ASSERT_EQ(hm::add_element(model(), hm::kind::kSolid, 1, none, &solid), 0);
    const int stack = stack_of({s, f, solid});
    host::journal::record(true);
    int ier = -1;
    EXPECT_EQ(sh2dpsw(&m_, &stack, &ier), 0);
    EXPECT_EQ(host::journal::count("SOXEFF"), 2);
    EXPECT_EQ(host::journal::count("GJ7ERAS"), 1);
    EXPECT_EQ(host::journal::count("GIERAS"), 0);
    EXPECT_FALSE(live(s) || live(f) || live(solid));
    EXPECT_TRUE(live(surface));
}

TEST_F(ErasingTest, FaceAloneOrWithItsBaseAndWhatIsBuiltOnIt) {
    for (int flag : {0, 1}) {
        SCOPED_TRACE(flag);
        const int surface = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true);
        const int f = face(surface, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
        const int other = face(surface, {{0, 0, 0}, {-1, 0, 0}, {-1, -1, 0}});
        const int hanging = point({5, 5, 0});
        hm::set_built_on(model(), surface, {hanging});
        int ier = -1;
        EXPECT_EQ(sh2eras(&m_, &f, &flag, &ier), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_FALSE(live(f));
        EXPECT_EQ(live(surface), flag == 0);
        EXPECT_EQ(live(other), flag == 0);
        EXPECT_EQ(live(hanging), flag == 0);
    }
}

TEST_F(ErasingTest, SurfaceWithoutDependantsCallsNoStackRoutine) {
    const int surface = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true);
    const int flag = 1;
    int ier = -1;
    host::journal::record(true);
    EXPECT_EQ(sh2eras(&m_, &surface, &flag, &ier), 0);
    EXPECT_FALSE(live(surface));
    EXPECT_EQ(host::journal::count("GUSINI"), 0);
    EXPECT_EQ(host::journal::count("GUSREA"), 0);
}

TEST_F(ErasingTest, SkinErasesDependantsThreeLevelsDownInnermostFirst) {
    const int base = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true);
    const int f = face(base, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    const int s = skin({f});
    const int level1 = plane({0, 0, 1}, {1, 0, 0}, {0, 1, 0}, true);
    const int level2 = plane({0, 0, 2}, {1, 0, 0}, {0, 1, 0}, true);
    const int level3 = plane({0, 0, 3}, {1, 0, 0}, {0, 1, 0}, true);
    const int deepest = point({0, 0, 4});
    hm::set_built_on(model(), base, {level1});
    hm::set_built_on(model(), level1, {level2});
    hm::set_built_on(model(), level2, {level3});
    hm::set_built_on(model(), level3, {deepest});  // a fourth level is not looked at
    const int flag = 1;
    int ier = -1;
    host::journal::record(true);
    EXPECT_EQ(sh2eras(&m_, &s, &flag, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_FALSE(live(s) || live(f) || live(level1) || live(level2) || live(level3));
    EXPECT_TRUE(live(base));
    EXPECT_TRUE(live(deepest));
    EXPECT_EQ(host::journal::count("GCWSIP"), 3);
}

TEST_F(ErasingTest, FailingHostCallEndsTheErasureAndFreesItsStacks) {
    for (const char* routine : {"GIRTPS", "GIRBAS", "GIRPRS", "GIERAS", "GSFISK", "SOXEFF", "GCWSIP"}) {
        SCOPED_TRACE(routine);
        const int base = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true);
        const int f = face(base, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
        const int s = skin({f});
        hm::set_built_on(model(), base, {point({0, 0, 1})});
        host::journal::fail(routine, 77);
        const int flag = 1;
        int ier = 0;
        const int result = sh2eras(&m_, &s, &flag, &ier);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(ier, 77);
        host::journal::reset();
        guerjo();
    }
}

}  // namespace
}  // namespace hulgmt_test
