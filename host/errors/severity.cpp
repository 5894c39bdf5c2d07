// Severity and message lines of host errors.
#include "host/errors/severity.h"

#include <algorithm>
#include <string>

#include "host/callconv.h"
#include "host/errors/errors.h"

extern "C" {

int guersm(const int* ier, int* severity, int* a, int* b) {
    *severity = *ier == 0 ? 0 : 2;
    *a = *b = 0;
    return host::kOk;
}

int guerlm(const int* ier, char* lines, int* count, int* severity, std::size_t lines_len) {
    int a = 0, b = 0;
    guersm(ier, severity, &a, &b);
    *count = 0;
    // Without an error the caller still gets count 0 and severity 0; lines stays untouched.
    if (*ier == 0) return host::kOk;
    const std::string text = host::error_message(*ier);
    // Shorter caller lines narrow the cut, so no characters are lost between lines: 150 characters
    // give 70, 70 and 10, or 60, 60 and 30 when lines_len is 60.
    const std::size_t width = std::min<std::size_t>(lines_len, kHostMessageWidth);
    for (std::size_t at = 0; at < text.size() && *count < kHostMessageLines; at += width) {
        char* line = lines + static_cast<std::size_t>(*count) * lines_len;
        host::copy_out(std::string_view(text).substr(at, width), line, lines_len);
        ++*count;
    }
    return host::kOk;
}

}  // extern "C"
