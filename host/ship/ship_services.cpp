// The ship application services of the host.
#include "host/ship/ship_services.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"

namespace {

bool g_debug = false;

}  // namespace

namespace host::ship {

void set_debug(bool on) noexcept { g_debug = on; }

}  // namespace host::ship

extern "C" {

int j70xer(const int* ier, const char* name, std::size_t name_len) {
    if (host::journal::enter("J70XER")) return host::kFailed;
    const int n = static_cast<int>(std::min<std::size_t>(name_len, host::kNameLen));
    return bftier(ier, name, &n, name_len);
}

int f2tdbg() {
    host::journal::enter("F2TDBG");
    return g_debug ? 1 : 0;
}

int j70xgw(const char* text, const int* length, char* words, int* lengths, int* count, int* ier,
           std::size_t text_len, std::size_t words_len) {
    *count = 0;
    if (int e = host::journal::enter("J70XGW")) return host::fail(ier, e);
    const std::size_t n = std::min(text_len, static_cast<std::size_t>(std::max(*length, 0)));
    std::size_t i = 0;
    while (*count < host::ship::kMaxWords) {
        while (i < n && host::is_pad(text[i])) ++i;
        if (i == n) break;
        const std::size_t start = i;
        while (i < n && !host::is_pad(text[i])) ++i;
        const std::string_view w(text + start, std::min(i - start, static_cast<std::size_t>(host::ship::kWordLen)));
        host::CharOut(words + static_cast<std::size_t>(*count) * words_len, words_len).assign(w);
        lengths[*count] = static_cast<int>(std::min(w.size(), words_len));
        ++*count;
    }
    return host::succeed(ier);
}

int j70xti(const int* length, const char* word, int* value, int* ier, std::size_t word_len) {
    *value = 0;
    if (int e = host::journal::enter("J70XTI")) return host::fail(ier, e);
    const std::string_view w =
        host::trim(std::string_view(word, std::min(word_len, static_cast<std::size_t>(std::max(*length, 0)))));
    const char* first = w.data();
    if (!w.empty() && w.front() == '+') ++first;
    const auto [end, ec] = std::from_chars(first, w.data() + w.size(), *value);
    if (w.empty() || ec != std::errc{} || end != w.data() + w.size()) {
        *value = 0;
        return host::fail(ier, 1);
    }
    return host::succeed(ier);
}

}  // extern "C"

extern "C" {

int j70xcop(const int* source, const int* target, int* ier) {
    if (int e = host::journal::enter("J70XCOP")) return host::fail(ier, e);
    int size = 0, count = 0, tsize = 0, tcount = 0;
    if (gusinf(source, &size, &count, ier) || gusinf(target, &tsize, &tcount, ier)) return host::kFailed;
    if (size != tsize) return host::fail(ier, host::post_error(host::err::kBadLength, {}, {tsize}));
    std::vector<unsigned char> item(static_cast<std::size_t>(size));
    for (int i = 1; i <= count; ++i) {
        int at = 0;
        if (gusrea(source, &i, item.data(), ier) || guspus(target, item.data(), &at, ier)) return host::kFailed;
    }
    return host::succeed(ier);
}

int j70xijx(int* stack, int* ier) {
    if (int e = host::journal::enter("J70XIJX")) return host::fail(ier, e);
    if (*stack != 0 && gusend(stack, ier)) return host::kFailed;
    *stack = 0;
    return host::succeed(ier);
}

}  // extern "C"
