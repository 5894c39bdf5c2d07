// Texts cut into tokens by the host's analyser, and names made into identifiers that the
// database accepts.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/strings/analyser.h"
#include "host/strings/case.h"
#include "host/strings/strings.h"
#include "pdsqlcor/pdsqlcor.h"

namespace {

constexpr int kBadString = 16410, kBadSubstitute = 30210;
constexpr int kNameLen = 18, kParamLen = 80;
// The characters of names; the digits 0 to 8 stand ten places before the letters that replace
// them at the start of a name, and the at sign is last.
constexpr std::string_view kNameSet = "0123456789ZABCDEFGHIJKLMNOPQRSTUVWXY$_#@";
static_assert(kNameSet.size() == 40);

int analysis_error(int code) {
    switch (code) {
        case 1: return 20100;
        case 103: return 20103;
        case 104: return 20104;
        case 106: return 20106;
        case 167: return 20167;
        default: return 20101;
    }
}

// A host error parameter: the first characters of a text, at most 80; a length of 0 or less
// counts as 80.
std::string_view param(const char* s, std::size_t avail, long len) {
    const std::size_t n = len <= 0 ? kParamLen : std::min<std::size_t>(std::size_t(len), kParamLen);
    return {s, std::min(n, avail)};
}

}  // namespace

extern "C" {

int dmanle(const char* text, const int* mode, const int* length, const int* room, int* kinds, int* starts,
           int* lengths, int* count, int* ier, const char* name, std::size_t text_len, std::size_t name_len) {
    char message[host::kAnalyserMessageLen];
    int code = 0;
    dmanl1(text, length, mode, room, kinds, starts, lengths, count, message, &code, text_len, sizeof message);
    if (code == 0) return *ier = 0, 0;
    const std::string n(param(name, name_len, long(name_len)));
    if (code == 103 || code == 104)
        *ier = host::post_error(analysis_error(code), {n, std::string_view(message, sizeof message)});
    else
        *ier = host::post_error(analysis_error(code), {n});
    return 1;
}

int dmanl2(char* name, const char* substitute, int* ier, std::size_t, std::size_t substitute_len) {
    *ier = 0;
    if (substitute_len < 1 || kNameSet.find(substitute[0]) == std::string_view::npos)
        return *ier = kBadSubstitute, 1;
    const int whole = kNameLen, mode = 2;
    int n = 0, err = 0;
    char packed[kNameLen];
    int len = kNameLen;
    if (kjmaju(name, &whole, name, &n, &err, kNameLen, kNameLen) || err ||
        crksup(&mode, name, &whole, packed, &len, &err, kNameLen, kNameLen) || err) {
        dberab();
        return *ier = host::post_error(kBadString, {}, {err}), 1;
    }
    for (int pos = 1; pos <= len;) {
        int kind = 0, piece = 0;
        if (crkfmp(name, &len, &pos, &kind, &piece, &err, kNameLen) || err || piece < 1) {
            dberab();
            return *ier = host::post_error(kBadString, {}, {err}), 1;
        }
        if (kind == 0) {
            for (int p = pos; p < pos + piece && p <= len; ++p) {
                char& c = name[p - 1];
                const std::size_t k = kNameSet.find(c) + 1;  // 0: not in the set
                if (k == kNameSet.size()) c = substitute[0];
                else if (p == 1 && k >= 1 && k <= 9) c = kNameSet[k + 9];
            }
        }
        pos += piece;
    }
    return 0;
}

}  // extern "C"
