// The identification text of a view type, and the automatic identifier of a new view.
#include <algorithm>
#include <cstring>
#include <string>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/records.h"
#include "host/errors/errors.h"
#include "host/model/routines.h"
#include "viewgen/viewgen.h"

namespace {

constexpr std::size_t kTextLen = 70;
constexpr std::size_t kPrefixLen = 32;
constexpr std::size_t kIdentLen = 8;
constexpr std::size_t kSeparatorLen = 8;

// The keys of one view type: prefix text, prefix length, identification, scale and rotation switches.
struct KeySet {
    const char* keys[5];
};
const KeySet kKeySets[4] = {
    {{"CPREFIP ", "NPREFIP ", "IIDENTP ", "ISCALEP ", "IROTATP "}},
    {{"CPREFIS ", "NPREFIS ", "IIDENTS ", "ISCALES ", "IROTATS "}},
    {{"CPREFISP", "NPREFISP", "IIDENTSP", "ISCALESP", "IROTATSP"}},
    {{"CPREFID ", "NPREFID ", "IIDENTD ", "ISCALED ", "IROTATD "}},
};

int read_int_setting(const int* model, const char* key, int* value, int* ier) {
    return a10rst(model, key, value, ier, 8, sizeof(int));
}

// Copies the first n characters of a field into the text at `at`; gives the new end.
std::size_t put(char* text, std::size_t at, const char* from, int n) {
    std::memcpy(text + at, from, std::size_t(n));
    return at + std::size_t(n);
}

}  // namespace

extern "C" {

int a1slid(const int* model, const int* view_type, int* text_len, char* text, int* ident_len, char* ident, int* ier,
           std::size_t text_size, std::size_t ident_size) {
    *ier = 0;
    *text_len = 0;
    host::pad(text, text_size);
    const KeySet& set = kKeySets[(*view_type >= 1 && *view_type <= 3) ? *view_type : 0];
    char prefix[kPrefixLen];
    int prefix_len = 0, switches[3] = {};
    if (a10rst(model, set.keys[0], prefix, ier, 8, sizeof prefix)) return host::kFailed;
    if (read_int_setting(model, set.keys[1], &prefix_len, ier)) return host::kFailed;
    for (int i = 0; i < 3; ++i)
        if (read_int_setting(model, set.keys[2 + i], &switches[i], ier)) return host::kFailed;
    const bool any = std::any_of(std::begin(switches), std::end(switches), [](int s) { return s == 1; });
    const host::Name8 pattern(any ? "  " : "ZAB");
    const int pattern_len = any ? 2 : 3;
    int result = 0;
    char id[kIdentLen];
    host::pad(id, sizeof id);
    int id_len = 0;
    const int failed = *view_type == 1
                           ? a10as2(model, pattern.data(), &pattern_len, view_type, &result, id, &id_len, ier,
                                    pattern.size(), sizeof id)
                           : a10ais(model, pattern.data(), &pattern_len, &result, id, &id_len, ier, pattern.size(),
                                    sizeof id);
    if (failed) return host::kFailed;
    host::copy_out(std::string_view(id, sizeof id), ident, ident_size);
    *ident_len = id_len;

    // The separator: the one typed in the dialogue (written back into the settings), else the
    // settings' own.
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    char separator[kSeparatorLen];
    host::pad(separator, sizeof separator);
    int separator_len = 0;
    if (viewgen::has_value("CSEPAR", ier)) return host::kFailed;
    if (a.integer == 0) {
        if (a10rst(model, "CSEPAR  ", separator, ier, 8, sizeof separator)) return host::kFailed;
        if (read_int_setting(model, "NSEPAR  ", &separator_len, ier)) return host::kFailed;
    } else {
        const int one = 1;
        if (gmikch(&a.id, &one, &a.text_len, a.text, ier, sizeof a.text)) return host::kFailed;
        const std::size_t n = std::min<std::size_t>(std::size_t(std::clamp(a.text_len, 0, 80)), kSeparatorLen);
        std::memcpy(separator, a.text, n);
        if (viewgen::read_integer("NSEPAR", ier)) return host::kFailed;
        separator_len = a.integer;
        if (a10mst(model, "CSEPAR  ", separator, ier, 8, sizeof separator)) return host::kFailed;
        if (a10mst(model, "NSEPAR  ", &separator_len, ier, 8, sizeof separator_len)) return host::kFailed;
    }
    if (*view_type == 3) separator_len = 0;

    // Each part is a field of its own width: lengths outside it are held to it.
    const int p = std::clamp(prefix_len, 0, int(kPrefixLen));
    const int n = std::clamp(id_len, 0, int(kIdentLen));
    const int s = std::clamp(separator_len, 0, int(kSeparatorLen));
    char composed[kTextLen];
    host::pad(composed, sizeof composed);
    std::size_t at = put(composed, 0, prefix, p);
    at = put(composed, at, id, n);
    if (s >= 1) {
        at = put(composed, at, separator, s);
        at = put(composed, at, id, n);
    }
    host::copy_out(std::string_view(composed, sizeof composed), text, text_size);
    *text_len = int(std::min(at, text_size));
    return host::kOk;
}

int a1side(const int* view, int* ier) {
    *ier = 0;
    const int model = 1;
    int automatic = 0;
    auto done = [ier]() {
        if (*ier == 0) return host::kOk;
        gueror(ier);
        return host::kFailed;
    };
    if (a10rst(&model, "IAUTOID ", &automatic, ier, 8, sizeof automatic)) return done();
    if (automatic != 1) return host::kOk;
    const int zero = 0;
    if (a10mst(&model, "IAUTOID ", &zero, ier, 8, sizeof zero)) return done();
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    if (viewgen::look_up("RG1VALU1", ier)) return done();
    const int one = 1;
    if (gmikch(&a.id, &one, &a.text_len, a.text, ier, sizeof a.text)) return done();
    const int count = std::clamp(a.text_len, 0, int(kTextLen));
    if (gicide(&model, view, &count, a.text, ier, kTextLen)) return done();
    int rec = 0;
    if (a10rjo(&model, view, &rec, ier)) return done();
    if (rec != 0 && a10miv(&model, &rec, &one, ier)) return done();
    return done();
}

}  // extern "C"
