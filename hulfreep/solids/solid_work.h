#pragma once
// What the solid routines of the module share: host integer arrays and scratch elements that go
// at the end of their scope, and plane data turned into the host's definition values of a plane.
#include <array>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/lists/handle_lists.h"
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

// The items of one of the modeller's stacks of element numbers.
inline int modeller_items(int handle, std::vector<int>& out, int* ier) {
    out.clear();
    int size = 0, n = 0;
    if (handle <= 0) return host::kOk;
    if (gusinf(&handle, &size, &n, ier)) return host::kFailed;
    if (size != 4) return host::kOk;
    for (int i = 1; i <= n; ++i) {
        int item = 0;
        if (host::read_handle(handle, i, &item, ier)) return host::kFailed;
        out.push_back(item);
    }
    return host::kOk;
}

// Plane data hold the x, then the y, then the z of the origin and the two axes; read across they
// give the origin, then the first axis, then the second (and back again).
inline std::array<double, 9> across(const double* plane) {
    std::array<double, 9> v{};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) v[static_cast<std::size_t>(3 * i + k)] = plane[3 * k + i];
    return v;
}

// The plane data of a plane element, as the host's element matrix read gives them.
inline int read_plane_data(const int* model, int element, std::array<double, 9>* data, int* ier) {
    unsigned char words[8 * 9];
    const int nine = 9;
    if (girmat(model, &element, &nine, words, ier)) return host::kFailed;
    for (std::size_t k = 0; k < 9; ++k) (*data)[k] = host::load_be_f64(words + 8 * k);
    return host::kOk;
}

}  // namespace hulfreep
