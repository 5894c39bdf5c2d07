#pragma once
// What the solid routines of the module share: host integer arrays and scratch elements that go
// at the end of their scope, and plane data turned into the host's definition values of a plane.
#include <array>

#include "host/callconv.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"

namespace hulfreep {

// A host array of zeros taken with the host's allocator for its item size, released once at the
// end of its scope. An array that takes none for a count of 0 leaves its handle 0 then.
template <typename T, int (*allocate)(const void*, const int*, int*, int*, int*), bool kNoneForZero>
class HostArray {
public:
    HostArray() = default;
    HostArray(const HostArray&) = delete;
    HostArray& operator=(const HostArray&) = delete;
    ~HostArray() { release(); }
    int take(int count, int* ier) {
        if (kNoneForZero && count <= 0) return host::kOk;
        const void* base = host::table_anchor();
        int index = 0;
        if (allocate(base, &count, &handle_, &index, ier)) return host::kFailed;
        items_ = host::table_at<T>(base, index + 1, sizeof(T));
        for (int k = 0; k < count; ++k) items_[k] = 0;
        return host::kOk;
    }
    void release() noexcept {
        if (handle_ == 0) return;
        int scratch = 0;
        giares(&handle_, &scratch);
        handle_ = 0;
        items_ = nullptr;
    }
    T* items() noexcept { return items_; }

private:
    int handle_ = 0;
    T* items_ = nullptr;
};

// 32-bit integers; doubles, none for a count of 0.
using IntArray = HostArray<int, giali4, false>;
using DoubleArray = HostArray<double, gialr8, true>;

// An element the routine made for itself, erased at the end of its scope.
class Scratch {
public:
    explicit Scratch(const int* model) : model_(model) {}
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch() {
        if (element == 0) return;
        int e = 0;
        gieras(model_, &element, &e);
    }
    int element = 0;

private:
    const int* model_;
};

// Plane data hold the x, then the y, then the z of the origin and the two axes; the host's
// definition values of a plane hold the origin, then the first axis, then the second. Each is the
// other read across, so one turn serves both ways.
inline std::array<double, 9> across(const double* plane) {
    std::array<double, 9> v{};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) v[static_cast<std::size_t>(3 * i + k)] = plane[3 * k + i];
    return v;
}

}  // namespace hulfreep
