/*
 * Calls routines by module and routine name through typed Bound handles and compares results,
 * return values and error codes. A routine that cannot be bound must fail like a host routine: it
 * returns 1, puts the error in ier and leaves the same error pending. Binder state outlives a
 * single case, so the shared fixture resets it after each one, and the parameterised cases inherit
 * that.
 */
#include <gtest/gtest.h>

#include "host/binder/binder.h"
#include "host/binder/binder_errors.h"
#include "host/errors/errors.h"

namespace {

using host::Bound;

class Binder : public ::testing::Test {
protected:
    void TearDown() override { host::binder::reset(); }
};

TEST_F(Binder, CallsAnEntryThroughTheEntryTable) {
    const Bound<int(const int*, const int*, int*, int*)> add{"VLKDEMO", "DEMOADD"};
    int a = 2, b = 40, sum = 0, ier = -1;
    EXPECT_EQ(add(&a, &b, &sum, &ier), 0);
    EXPECT_EQ(sum, 42);
    EXPECT_EQ(ier, 0);
    // The largest 32-bit int plus 40 has no int result, so the routine must return 1 and set ier
    // to 1.
    a = 2147483647;
    EXPECT_EQ(add(&a, &b, &sum, &ier), 1);
    EXPECT_EQ(ier, 1);
}

TEST_F(Binder, AModuleBindsARoutineOfAnotherModuleOnFirstCall) {
    const Bound<int(const int*, int*, int*)> twice{"vlkdemo", "demotwic"};
    int a = 21, r = 0, ier = -1;
    EXPECT_EQ(twice(&a, &r, &ier), 0);
    EXPECT_EQ(r, 42);
    int again = 0;
    EXPECT_EQ(twice(&r, &again, &ier), 0);
    EXPECT_EQ(again, 84);
}

TEST_F(Binder, NamesMatchWithoutRegardToCase) {
    EXPECT_TRUE(host::binder::bindable("VlkDemo", "demoAdd"));
    EXPECT_TRUE(host::binder::bindable("VLKDEMO2", "DEMODBL"));  // no entry table: by symbol
}

struct Missing {
    const char* module;
    const char* routine;
    int error;
};

class BinderMissing : public Binder, public ::testing::WithParamInterface<Missing> {};

TEST_P(BinderMissing, GivesTheHostErrorAndFailsLikeAHostRoutine) {
    const Missing c = GetParam();
    EXPECT_FALSE(host::binder::bindable(c.module, c.routine));
    // An unbindable name does no harm when the handle is built; the failure comes at the call.
    const Bound<int(const int*, int*, int*)> r{c.module, c.routine};
    int a = 1, out = 7, ier = 0;
    EXPECT_EQ(r(&a, &out, &ier), 1);
    EXPECT_EQ(ier, c.error);
    EXPECT_EQ(out, 7);  // nothing was called
    EXPECT_EQ(host::pending_error(), c.error);
    // The message must hold the module name in upper case, so "../etc" is looked for as "../ETC".
    EXPECT_NE(host::error_message(c.error).find(host::upper(c.module)), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BinderMissing,
    ::testing::Values(Missing{"NOSUCH", "X", host::binder::kErrModuleNotFound},
                      Missing{"../etc", "X", host::binder::kErrModuleNotFound},
                      Missing{"VLKDEMO", "NOSUCH", host::binder::kErrRoutineNotFound},
                      // A module without tables has no such symbol either.
                      Missing{"VLKDEMO2", "NOSUCH", host::binder::kErrRoutineNotFound},
                      Missing{"VLKDEMO", "", host::binder::kErrRoutineNotFound}));

TEST_F(Binder, RoutinesNotInTheEntryTableAreNotEntries) {
    // demodbl is exported by VLKDEMO2 but VLKDEMO's table only names DEMOADD and DEMOTWIC.
    EXPECT_FALSE(host::binder::bindable("VLKDEMO", "DEMODBL"));
}

// Multiplies by 100 instead of doubling, so 3 giving 300 proves that this function ran.
int fake_dbl(const int* a, int* r, int* ier) {
    *r = *a * 100;
    *ier = 0;
    return 0;
}

TEST_F(Binder, RegisteredRoutinesStandInForModules) {
    // The void pointer drops the signature, so the Bound type below must match fake_dbl by hand.
    host::binder::register_routine("HM999", "FAKEDBL", reinterpret_cast<void*>(&fake_dbl));
    const Bound<int(const int*, int*, int*)> f{"HM999", "FAKEDBL"};
    int a = 3, r = 0, ier = 0;
    EXPECT_TRUE(f.bindable());
    EXPECT_EQ(f(&a, &r, &ier), 0);
    EXPECT_EQ(r, 300);
    host::binder::unregister_module("HM999");
    EXPECT_FALSE(host::binder::bindable("HM999", "FAKEDBL"));
}

TEST_F(Binder, StartRoutineOfAStartModule) {
    int ier = 0;
    // The pointer comes back untyped and must be cast to the start routine's real signature before
    // the call. VLKDEMO, which has other routines, gives null and an error here.
    void* fn = host::binder::start_routine("VLKDEMO2", &ier);
    ASSERT_NE(fn, nullptr);
    EXPECT_EQ(reinterpret_cast<int (*)(int*)>(fn)(&ier), 0);
    EXPECT_EQ(host::binder::start_routine("VLKDEMO", &ier), nullptr);
    EXPECT_EQ(ier, host::binder::kErrRoutineNotFound);
}

TEST_F(Binder, EachModuleRunsWithItsOwnSwitches) {
    const Bound<int(int*, int*)> blk{"VLKDEMO2", "DEMOBLK"};
    int block = -1, ier = 0;
    const std::int32_t caller = host::module_block();
    ASSERT_EQ(blk(&block, &ier), 0);
    EXPECT_EQ(block, host::binder::block_of("VLKDEMO2"));
    EXPECT_NE(block, caller);
    EXPECT_EQ(host::module_block(), caller);  // the caller's block comes back

    int ierr = 0;
    ASSERT_NE(host::binder::load("VLKDEMO", &ierr), nullptr);
    EXPECT_NE(host::binder::block_of("VLKDEMO"), host::binder::block_of("VLKDEMO2"));
}

TEST_F(Binder, ModulePathHasSeveralFolders) {
    // The unusable folder goes in front of the present ones, so folders /a and /b give
    // "/nonexistent:/a:/b" and the lookup has to go on past the first.
    std::string path = "/nonexistent";
    for (const auto& d : host::binder::module_path()) path += ":" + d;
    setenv("VLK_MODULE_PATH", path.c_str(), 1);
    EXPECT_EQ(host::binder::module_path().front(), "/nonexistent");
    EXPECT_TRUE(host::binder::bindable("VLKDEMO", "DEMOADD"));
}

}  // namespace
