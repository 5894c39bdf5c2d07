#pragma once
// Starts the message manager with the MTH catalogue, keeps its output off the console, and frees
// the arrays that the routines hand back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "kxelib/mpm/mpm.h"
#include "kxelib/mth/mth.h"
#include "kxelib/olm/olm.h"
#include "kxelib/otm/otm.h"

inline int DiscardOutput(const char*, std::FILE*) {
    return 0;
}

class MthTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (KXX_MODULE& slot : kxx__Table) slot = KXX_MODULE{};
        kxx__Register(kxx);
        olm_Initialize();
        otm_Initialize();
        mpm_Initialize();
        mth_Initialize();
        saved_output_ = mpm__Output;
        mpm__Output = DiscardOutput;
    }
    void TearDown() override {
        mpm_Terminate();
        mpm__Output = saved_output_;
    }
    // The code and severity of the last posting; 0 when nothing was posted.
    static KXX_CODE Posted() { return mpm__LastError; }
    static KXX_CODE PostedLevel() { return mpm__LastErrorLevel; }

  private:
    MPM_OUTPUT saved_output_ = nullptr;
};

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
// Takes over an array that a routine allocated for its caller.
template <typename T>
std::unique_ptr<T[], FreeDeleter> Owned(T* p) {
    return std::unique_ptr<T[], FreeDeleter>(p);
}

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 6.283185307179586;
