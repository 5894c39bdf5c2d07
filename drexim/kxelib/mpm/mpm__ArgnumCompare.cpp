#include <cstring>

#include "kxelib/mpm/mpm_int.h"

// Orders records by their leading signed 32-bit key: conversion records by argument number, and
// the counter, exception-handler and name records by code.
int mpm__ArgnumCompare(const void* a, const void* b) {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    return x < y ? -1 : (x > y ? 1 : 0);
}
