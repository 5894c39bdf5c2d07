// The identifiers of the multi-model objects: a prefix taken from the object, the separator "_"
// and a body from the owner or from a proposed name; a lost model carries "$LOST" on its prefix.
#include <algorithm>
#include <string>
#include <string_view>

#include "host/callconv.h"
#include "host/mmsession/mmsession.h"
#include "host/model/routines.h"
#include "host/strings/concat.h"
#include "host/strings/strings.h"
#include "multimdl/frame.h"
#include "multimdl/multimdl.h"

namespace {

constexpr int kText = 80;   // working texts
constexpr int kBody = 70;   // a proposed body, and a name with a prefix
constexpr int kTraced = 50;
constexpr std::string_view kLost = "$LOST";
constexpr int kWorkArea = 3;  // the element type of the work area's object

using Text = host::Fixed<kText>;

// The identifier of a meta-model object; false with ier set when it cannot be read.
bool identifier(int object, Text& text, int& len, int* ier) {
    const int meta = mmdl::kAppKey;
    return giride(&meta, &object, &len, text.data(), ier, text.size()) == 0;
}

// The text before and after the last "_" of the first len characters; false when there is none.
bool split(const Text& text, int len, std::string& before, std::string& after) {
    Text b, a;
    int blen = 0, alen = 0, found = 0, err = 0;
    const int one = 1;
    crksoc(text.data(), &len, "_", &one, b.data(), &blen, a.data(), &alen, &found, &err, text.size(), 1, b.size(),
           a.size());
    if (!found) return false;
    before.assign(b.data(), static_cast<std::size_t>(std::clamp(blen, 0, kText)));
    after.assign(a.data(), static_cast<std::size_t>(std::clamp(alen, 0, kText)));
    return true;
}

int name(std::string_view routine, bool lost, const int* object, const int* owner, const int* length,
         const char* proposed, int* result_len, char* result, int* ier, std::size_t name_size,
         std::size_t result_size) {
    *ier = 0;
    char mark[host::mmsession::kMarkLen];
    ldmwdeb(mark);
    const mmdl::Trace trace(routine);
    const std::size_t given = static_cast<std::size_t>(std::clamp<long long>(*length, 0, static_cast<long long>(name_size)));
    if (trace.on())
        trace.line("IDENT MDLO_IN  \"" + std::string(proposed, std::min<std::size_t>(given, kTraced)) + "\"");
    const auto failed = [&] {
        trace.line("      MDLO_OUT KO - IER =", *ier);
        ldmwfin(mark);
        return host::kFailed;
    };
    if (ldm2met()) return failed();

    Text old;
    int old_len = 0;
    if (!identifier(*object, old, old_len, ier)) return failed();
    const bool prefixed = *owner != 0;
    const bool from_owner = prefixed && *owner != *object;

    std::string prefix;
    if (prefixed) {
        Text own;
        int own_len = 0;
        std::string_view id(old.data(), static_cast<std::size_t>(std::clamp(old_len, 0, kText)));
        if (!id.empty() && id.front() == '*') id.remove_prefix(1);
        const int mode = 2, in_len = static_cast<int>(id.size());
        int err = 0;
        own_len = kText;
        if (crksup(&mode, id.data(), &in_len, own.data(), &own_len, &err, id.size(), own.size())) {
            crkgeo(&err, ier);
            return failed();
        }
        std::string before, after;
        if (split(own, own_len, before, after)) {
            prefix = before.substr(0, before.find('$'));
        } else {
            prefix.assign(own.data(), static_cast<std::size_t>(std::clamp(own_len, 0, kText)));
        }
    }
    if (lost && static_cast<int>(prefix.size()) + static_cast<int>(kLost.size()) <= kBody) prefix += kLost;

    std::string body;
    if (from_owner) {
        Text own;
        int own_len = 0;
        if (!identifier(*owner, own, own_len, ier)) return failed();
        std::string before, after;
        body = split(own, own_len, before, after) && !after.empty()
                   ? after
                   : std::string(own.data(), static_cast<std::size_t>(std::clamp(own_len, 0, kText)));
    } else {
        const int cut = static_cast<int>(std::min<std::size_t>(given, kBody)), negative = -cut;
        int start = 0, use = 0;
        crcchn(proposed, &negative, &start, &use, name_size);
        if (use <= 0) {
            const int meta = mmdl::kAppKey;
            int type = 0, form = 0;
            if (girtps(&meta, object, &type, &form, ier)) return failed();
            body = type == kWorkArea ? "DEFAULT_WORKAREA" : "NEW_MODEL";
        } else {
            body.assign(proposed, static_cast<std::size_t>(use));
            std::replace(body.begin(), body.end(), ' ', '_');
        }
    }

    // With a prefix the whole name is held to 70 characters, the body taking what is left.
    std::string joined = body;
    if (!prefix.empty()) {
        Text out;
        const std::string sep = prefix + "_";
        // A prefix that fills the name leaves no room for the body, nor for all of its separator.
        const int slen = std::min(static_cast<int>(sep.size()), kBody);
        const int blen = std::clamp(kBody - slen, 0, static_cast<int>(body.size()));
        int out_len = 0, err = 0;
        if (crkcct(sep.data(), &slen, body.data(), &blen, out.data(), &out_len, &err, sep.size(), body.size(),
                   out.size())) {
            crkgeo(&err, ier);
            return failed();
        }
        joined.assign(out.data(), static_cast<std::size_t>(std::clamp(out_len, 0, kBody)));
    }
    joined.resize(std::min<std::size_t>(joined.size(), kText));

    const int meta = mmdl::kAppKey, new_len = static_cast<int>(joined.size());
    const Text next(joined);
    if (gicide(&meta, object, &new_len, next.data(), ier, next.size())) {
        int own = 0;
        gicide(&meta, object, &old_len, old.data(), &own, old.size());
        return failed();
    }
    host::CharOut(result, result_size).assign(joined);
    *result_len = static_cast<int>(std::min(joined.size(), result_size));
    trace.line("      MDLO_OUT \"" + joined.substr(0, kTraced) + "\"");
    ldmwok(mark);
    return host::kOk;
}

}  // namespace

extern "C" {

int mdlname(const int* object, const int* owner, const int* length, const char* name_text, int* result_len,
            char* result, int* ier, std::size_t name_size, std::size_t result_size) {
    return name("MDLNAME", false, object, owner, length, name_text, result_len, result, ier, name_size,
                result_size);
}

int losname(const int* object, const int* owner, const int* length, const char* name_text, int* result_len,
            char* result, int* ier, std::size_t name_size, std::size_t result_size) {
    return name("LOSNAME", true, object, owner, length, name_text, result_len, result, ier, name_size,
                result_size);
}

}  // extern "C"
