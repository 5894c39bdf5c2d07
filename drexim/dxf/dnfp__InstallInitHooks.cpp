// The kit reads its initialisation data through these hooks, from a block built in here.
#include <algorithm>
#include <cstring>

#include "dxf/dnfp.h"

namespace {
// The kit carries its own data, so the block is a placeholder for it.
constexpr char kInitData[] = "VLK";
long position = -1;

void* Open(const char*) {
    position = 0;
    return &position;
}
int Close(void*) {
    position = -1;
    return 1;
}
int ReadChar(void*) {
    if (position < 0 || position >= long(sizeof kInitData)) return -1;
    return static_cast<signed char>(kInitData[position++]);
}
int ReadChars(void*, char* to, int count) {
    if (position < 0 || count <= 0) return 0;
    const long n = std::min<long>(count, long(sizeof kInitData) - position);
    if (n > 0) std::memcpy(to, kInitData + position, std::size_t(n));
    position += std::max<long>(n, 0);
    return int(std::max<long>(n, 0));
}
}  // namespace

void dnfp__InstallInitHooks() {
    adSetAd2OpenInitFileFn(Open);
    adSetAd2CloseInitFileFn(Close);
    adSetAd2ReadInitFileCharFn(ReadChar);
    adSetAd2ReadInitFileCharsFn(ReadChars);
}
