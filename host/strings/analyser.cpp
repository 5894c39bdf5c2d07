// The host's statement analyser.
#include "host/strings/analyser.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "host/journal/journal.h"

namespace analyser {

constexpr int kRoomFull = 1, kUnclosed = 103, kStray = 104, kTooLong = 106, kBadLength = 167;
constexpr int kMaxToken = 254;

bool word_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '$' || c == '_' ||
           c == '#' || c == '@' || c == '&';
}
bool digit(char c) { return c >= '0' && c <= '9'; }

int punctuation(char c) {
    switch (c) {
        case '(': return 104;
        case ')': return 105;
        case ';':
        case ',': return 106;
        case '.': return 107;
        case '+': return 108;
        case '-': return 109;
        case '*': return 110;
        case '=': return 111;
        case '/': return 112;
        case '<': return 113;
        case '>': return 114;
        default: return -1;
    }
}

void say(char* message, std::size_t n, const char* what, char c, std::size_t pos) {
    char s[host::kAnalyserMessageLen + 1];
    std::snprintf(s, sizeof s, what, c, int(pos));
    std::memset(message, ' ', n);
    std::memcpy(message, s, std::min(n, std::strlen(s)));
}

extern "C" {

// Mode 3 reads display formats and profiles: their heading, width and table keywords are tokens
// of their own.
int keyword(std::string_view word) {
    const auto is = [&](std::string_view k) {
        if (word.size() != k.size()) return false;
        for (std::size_t i = 0; i < k.size(); ++i)
            if ((word[i] >= 'a' && word[i] <= 'z' ? char(word[i] - 32) : word[i]) != k[i]) return false;
        return true;
    };
    return is("SYNONYM") ? 502 : is("WIDTH") ? 501 : is("FROM") ? 500 : 0;
}

int dmanl1(const char* text, const int* len, const int* mode, const int* room, int* kinds, int* starts, int* lengths,
           int* count, char* message, int* code, std::size_t text_len, std::size_t message_len) {
    const std::size_t mlen = std::min<std::size_t>(message_len, host::kAnalyserMessageLen);
    std::memset(message, ' ', mlen);
    *count = 0;
    if (int e = host::journal::enter("DMANL1")) return *code = e, 1;
    if (*len < 0) return *code = kBadLength, 1;
    const std::string_view s(text, std::min<std::size_t>(std::size_t(*len), text_len));
    const int cap = std::max(*room, 0);
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == ' ') {
            ++i;
            continue;
        }
        const std::size_t at = i;
        int kind;
        if (s[i] == '"' || s[i] == '\'') {
            const char q = s[i];
            kind = q == '"' ? 1 : 2;
            bool closed = false;
            for (++i; i < s.size(); ++i) {
                if (s[i] != q) continue;
                if (i + 1 < s.size() && s[i + 1] == q) {
                    ++i;
                    continue;
                }
                closed = true;
                ++i;
                break;
            }
            if (!closed) return say(message, mlen, "TEXT %c FROM %d NOT CLOSED", q, at + 1), *code = kUnclosed, 1;
        } else if (word_char(s[i])) {
            bool digits = true;
            for (; i < s.size() && word_char(s[i]); ++i) digits = digits && digit(s[i]);
            kind = digits ? 10 : *mode == 3 ? keyword(s.substr(at, i - at)) : 0;
            if (digits && i + 1 < s.size() && s[i] == '.' && digit(s[i + 1])) {
                for (++i; i < s.size() && digit(s[i]); ++i) {}
                kind = 11;
            }
        } else if ((kind = punctuation(s[i])) >= 0) {
            ++i;
        } else {
            return say(message, mlen, "CHARACTER %c AT %d NOT EXPECTED", s[i], at + 1), *code = kStray, 1;
        }
        if (i - at > std::size_t(kMaxToken)) return *code = kTooLong, 1;
        if (*count == cap) return *code = kRoomFull, 1;
        kinds[*count] = kind;
        starts[*count] = int(at + 1);
        lengths[*count] = int(i - at);
        ++*count;
    }
    *code = 0;
    return 0;
}

}  // extern "C"

}  // namespace analyser
