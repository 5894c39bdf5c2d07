// The program's allocation functions, one call of which can be made to fail (see
// allocation_failure.h).
#include <cstddef>
#include <cstdlib>
#include <new>

#include "kxelib/mda/mda.h"
#include "kxelib/tests/allocation_failure.h"

// The program's allocations, one of which can be made to fail: the one after `left` more.
namespace {
long left = -1;  // -1: none fails
bool failed = false;

void* Allocate(std::size_t n, std::size_t align, bool nothrow) {
    // With left = 2, two calls succeed and bring it to 0; the third fails and leaves -1. From then
    // on the first test is false and nothing is counted, so a single arming fails one allocation.
    if (left >= 0 && left-- == 0) {
        failed = true;
        if (nothrow) return nullptr;
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which operator new must not do for an empty request.
    n = n == 0 ? 1 : n;
    // The plain forms pass align 0 and so use malloc. aligned_alloc gets a size rounded up to a
    // multiple of the alignment: 40 bytes at 32 become 64.
    void* p = align <= alignof(std::max_align_t)
                  ? std::malloc(n)
                  : std::aligned_alloc(align, (n + align - 1) / align * align);
    if (p == nullptr && !nothrow) throw std::bad_alloc();
    return p;
}
}  // namespace

void* operator new(std::size_t n) {
    return Allocate(n, 0, false);
}
void* operator new[](std::size_t n) {
    return Allocate(n, 0, false);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return Allocate(n, 0, true);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return Allocate(n, 0, true);
}
void* operator new(std::size_t n, std::align_val_t a) {
    return Allocate(n, std::size_t(a), false);
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return Allocate(n, std::size_t(a), false);
}
// free takes blocks from both malloc and aligned_alloc, so the delete forms are all alike.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {
long blocks_left = -1;
bool block_failed = false;
bool RefuseBlock() {
    // The assignment is intended: it records the refusal and returns true in one step.
    if (blocks_left >= 0 && blocks_left-- == 0) return block_failed = true;
    return false;
}
}  // namespace

void FailStoreBlock(long n) {
    block_failed = false;
    // n counts from 1: with n = 1 the very next block is refused.
    blocks_left = n - 1;
    mda__RefuseBlock = RefuseBlock;
}
bool EndStoreBlockFailure() {
    blocks_left = -1;
    mda__RefuseBlock = nullptr;
    return block_failed;
}

void FailAllocation(long n) {
    failed = false;
    left = n - 1;
}
// Disarms as well as reports; false means that fewer than n allocations took place.
bool EndAllocationFailure() {
    left = -1;
    return failed;
}
