#pragma once
// One GDX model of a started library, with helpers that build free-standing arrays, build curves
// through the constructors and read entities back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx.h"
#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/gdx/tests/curve_fixture.h"
#include "kxelib/kxx/kxx.h"
#include "kxelib/mda/mda.h"
#include "kxelib/mpm/mpm.h"

// The curve kernel's fixture, with builders that go through the constructors (flags and back
// pointers included) in place of the kernel's direct ones.
class GdxModelTest : public CurveTest {
  protected:
    // The exchange core's allocation sequence.
    static int NewGdxModel() {
        MDA_MODEL_INFO info{};
        mda_GetModelDefaults(0, &info);
        gdx_InitModelInfo(0, &info);
        int model = 0;
        EXPECT_EQ(mda_AllocateModel(0, &info, &model), 0);
        gdx_InitTolerances(0, model);
        return model;
    }

    // A free-standing store block holding the values, for a constructor to take over.
    template <class T>
    static T* Block(const std::vector<T>& values) {
        T* block = nullptr;
        EXPECT_EQ(mda_Malloc(0, nullptr, sizeof(T) * values.size(), &block), 0);
        std::memcpy(block, values.data(), sizeof(T) * values.size());
        return block;
    }

    // Locks an entity for reading; the copy of its record is returned and the lock released.
    template <class T>
    static T Read(MDA_PTR ptr) {
        void* e = nullptr;
        EXPECT_EQ(mda_LockEntity(0, ptr, &e), 0);
        T copy{};
        if (e != nullptr) std::memcpy(static_cast<void*>(&copy), e, sizeof(T));
        mda_UnlockEntity(0, ptr);
        return copy;
    }
    // Runs f on the locked entity and releases it.
    template <class T, class F>
    static void With(MDA_PTR ptr, F f) {
        void* e = nullptr;
        ASSERT_EQ(mda_LockEntity(0, ptr, &e), 0);
        f(static_cast<T*>(e));
        mda_UnlockEntity(0, ptr);
    }

    // Builders through the constructors.
    MDA_PTR Line(const double* a, const double* b) {
        MDA_PTR p = 0;
        EXPECT_EQ(
            gcr_Polyline2(0, 0, 2, std::vector<double>{a[0], a[1], a[2], b[0], b[1], b[2]}.data(),
                          model_, &p),
            0);
        return p;
    }
    MDA_PTR Polyline(const std::vector<double>& xyz) {
        MDA_PTR p = 0;
        EXPECT_EQ(gcr_Polyline2(0, 0, static_cast<int>(xyz.size() / 3), xyz.data(), model_, &p), 0);
        return p;
    }
    MDA_PTR Arc(double r, double a0, double a1, const double* matrix = nullptr) {
        MDA_PTR p = 0;
        EXPECT_EQ(gcr_Arc(0, 0, nullptr, 0.0, r, a0, a1, matrix, model_, &p), 0);
        return p;
    }
    MDA_PTR Composite(const std::vector<MDA_PTR>& members) {
        static const double kTol[4] = {0.001, 0.0001, 0.0001, 0.001};
        MDA_PTR p = 0;
        EXPECT_EQ(gcr_CompCurve2(0, 0, kTol, static_cast<int>(members.size()), members.data(),
                                 nullptr, nullptr, model_, &p),
                  0);
        return p;
    }
    // An entity entered with its back pointers, built in memory by f.
    template <class T, class F>
    MDA_PTR Entity(MDA_TF tf, F f) {
        void* e = nullptr;
        EXPECT_EQ(mda_MallocEntity2(0, model_, tf, &e), 0);
        f(static_cast<T*>(e));
        MDA_PTR p = 0;
        EXPECT_EQ(mda_CreateEntity(MDA_CREATE_BACKPTRS, e, &p), 0);
        return p;
    }
    static int Parents(MDA_PTR ptr) {
        std::int32_t n = -1;
        EXPECT_EQ(mda_GetParentCount(0, ptr, &n), 0);
        return n;
    }
    static bool Alive(MDA_PTR ptr) { return mda_IsValidDbptr(ptr) != 0; }
};
