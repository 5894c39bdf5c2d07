// Case conversion of host texts.
#include "host/strings/case.h"

#include <algorithm>

#include "host/callconv.h"
#include "host/journal/journal.h"

namespace {

int lower_into(const char* text, const int* len, char* result, std::size_t text_len,
               std::size_t result_len) {
    const std::size_t n = std::min({static_cast<std::size_t>(std::max(*len, 0)), text_len, result_len});
    // The text may be the result itself: convert in place before padding.
    for (std::size_t i = 0; i < n; ++i) result[i] = host::to_lower(text[i]);
    for (std::size_t i = n; i < result_len; ++i) result[i] = ' ';
    return host::kOk;
}

}  // namespace

extern "C" {

int tramaj(const char* text, const int* len, char* result, std::size_t text_len, std::size_t result_len) {
    return lower_into(text, len, result, text_len, result_len);
}

int tramin(const char* text, const int* len, char* result, std::size_t text_len, std::size_t result_len) {
    return lower_into(text, len, result, text_len, result_len);
}

int kjmaju(const char* text, const int* len, char* result, int* outlen, int* ier, std::size_t text_len,
           std::size_t result_len) {
    *outlen = 0;
    if (int e = host::journal::enter("KJMAJU")) return host::fail(ier, e);
    if (*len < 0) return host::fail(ier, 1);
    // No further than either field reaches.
    const std::size_t n = std::min({std::size_t(*len), text_len, result_len});
    for (std::size_t i = 0; i < n; ++i) result[i] = host::to_upper(text[i]);
    *outlen = int(n);
    *ier = 0;
    return 0;
}

}  // extern "C"
