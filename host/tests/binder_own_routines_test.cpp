// The binder binds only routines of the module's own object, and of a module that names its
// routines only those: a name that the module does not define must not reach the host or the C
// library through the loader's search.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "host/binder/binder.h"
#include "host/binder/binder_errors.h"
#include "host/errors/errors.h"
#include "vlk_test_paths.h"

namespace {

class OwnRoutines : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* path = std::getenv("VLK_MODULE_PATH")) saved_path_ = path;
        setenv("VLK_MODULE_PATH", (std::string(kModuleDir) + ":" + kTestModuleDir).c_str(), 1);
    }
    void TearDown() override {
        host::binder::reset();
        // The next test of this process finds its modules where the run put them.
        if (saved_path_)
            setenv("VLK_MODULE_PATH", saved_path_->c_str(), 1);
        else
            unsetenv("VLK_MODULE_PATH");
    }
    std::optional<std::string> saved_path_;
};

struct Refused {
    const char* module;
    const char* routine;
    const char* why;
};

void PrintTo(const Refused& r, std::ostream* os) { *os << r.module << "." << r.routine; }

class NotBound : public OwnRoutines, public ::testing::WithParamInterface<Refused> {};

TEST_P(NotBound, GivesRoutineNotFoundAndCallsNothing) {
    const Refused c = GetParam();
    EXPECT_FALSE(host::binder::bindable(c.module, c.routine));
    int ier = 0;
    EXPECT_EQ(host::binder::resolve(c.module, c.routine, &ier), nullptr);
    EXPECT_EQ(ier, host::binder::kErrRoutineNotFound);
    EXPECT_NE(host::error_message(ier).find(c.why), std::string::npos) << host::error_message(ier);
    // Through a typed binding the call fails like a host routine, and nothing ran.
    const host::Bound<int(int*, int*)> r{c.module, c.routine};
    int x = 7;
    ier = 0;
    EXPECT_EQ(r(&x, &ier), 1);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(ier, host::binder::kErrRoutineNotFound);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotBound,
    ::testing::Values(
        // A module without tables that names no routines: the C library and the host are not it.
        Refused{"VLKDEMO2", "SYSTEM", "routine not in the module"},
        Refused{"VLKDEMO2", "ABORT", "routine not in the module"},
        Refused{"VLKDEMO2", "MALLOC", "routine not in the module"},
        Refused{"VLKDEMO2", "GUEROR", "routine not in the module"},  // a routine of the host
        // A module that names its routines: only those, and only when it defines them as routines.
        Refused{"VLKLIST", "LISTTWO", "not among the routines the module names"},
        Refused{"VLKLIST", "SYSTEM", "routine not in the module"},
        Refused{"VLKLIST", "LISTDATA", "routine not in the module"}),
    [](const auto& info) { return std::string(info.param.module) + "_" + info.param.routine; });

TEST_F(OwnRoutines, TheModulesOwnRoutinesAreBound) {
    const host::Bound<int(const int*, int*, int*)> dbl{"VLKDEMO2", "DEMODBL"};
    int a = 5, r = 0, ier = -1;
    EXPECT_EQ(dbl(&a, &r, &ier), 0);
    EXPECT_EQ(r, 10);

    const host::Bound<int(int*, int*)> one{"VLKLIST", "LISTONE"};
    int x = 0;
    EXPECT_EQ(one(&x, &ier), 0);
    EXPECT_EQ(x, 1);
    // A routine the C library also defines: the module's own is bound, not the library's.
    const host::Bound<int(int*, int*)> sync{"VLKLIST", "SYNC"};
    x = 0;
    EXPECT_EQ(sync(&x, &ier), 0);
    EXPECT_EQ(x, 3);
    // The start routine is named by the definition too.
    EXPECT_TRUE(host::binder::bindable("VLKLIST", "LISTGO"));
    int e = 0;
    EXPECT_NE(host::binder::start_routine("VLKLIST", &e), nullptr);
}

TEST_F(OwnRoutines, ArgumentCountsComeFromTheDefinition) {
    int ier = 0;
    ASSERT_NE(host::binder::load("VLKDEMO", &ier), nullptr);
    ASSERT_NE(host::binder::load("VLKLIST", &ier), nullptr);
    EXPECT_EQ(host::binder::arg_count("vlkdemo", "demoadd"), 4);
    EXPECT_EQ(host::binder::arg_count("VLKDEMO", "DEMOTWIC"), 3);
    EXPECT_EQ(host::binder::arg_count("VLKLIST", "LISTONE"), 2);
    EXPECT_EQ(host::binder::arg_count("VLKLIST", "LISTDATA"), host::frame::kAnyArgs);  // not given
    EXPECT_EQ(host::binder::arg_count("VLKDEMO2", "DEMODBL"), host::frame::kAnyArgs);  // names none
    EXPECT_EQ(host::binder::arg_count("NOSUCH", "X"), host::frame::kAnyArgs);
}

}  // namespace
