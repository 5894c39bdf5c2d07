// Design words of parts and edges and the owners of objects, as a test or the site declared them.
#include <array>
#include <map>
#include <string>
#include <tuple>

#include "host/callconv.h"
#include "host/journal/journal.h"
#include "host/objects/objects.h"
#include "host/ship/ship_services.h"

namespace {

struct DesignWords {
    std::array<int, 9> words{};
    std::string text;
};

struct DeclaredWords {
    std::map<std::tuple<int, int, int>, DesignWords> words;
    std::map<std::pair<int, int>, int> owners;
};

DeclaredWords& declared_words() {
    static DeclaredWords d;
    return d;
}

}  // namespace

namespace host::ship {

void set_design_words(int model, int object, int mode, const std::array<int, 9>& words, std::string_view text) {
    declared_words().words[{model, object, mode}] = DesignWords{words, std::string(text)};
}

void set_owner(int model, int object, int owner) { declared_words().owners[{model, object}] = owner; }

void reset_design_words() { declared_words() = DeclaredWords{}; }

bool kept_words(int model, int object, int mode, std::array<int, 9>* words) {
    const auto it = declared_words().words.find({model, object, mode});
    if (it == declared_words().words.end()) return false;
    *words = it->second.words;
    return true;
}

}  // namespace host::ship

extern "C" {

int sh2wrds(const int* model, const int* object, const int* mode, const int* write, int* w1, int* w2, int* w3,
            int* w4, int* w5, int* w6, int* w7, int* w8, int* w9, char* text, int* ier, std::size_t text_len) {
    const std::array<int*, 9> out = {w1, w2, w3, w4, w5, w6, w7, w8, w9};
    if (int e = host::journal::enter("SH2WRDS")) return host::fail(ier, e);
    const std::tuple<int, int, int> key{*model, *object, *mode};
    if (*write == 1) {
        DesignWords kept;
        for (std::size_t i = 0; i < out.size(); ++i) kept.words[i] = *out[i];
        kept.text = std::string(host::CharArg(text, text_len).text());
        declared_words().words[key] = kept;
        return host::succeed(ier);
    }
    if (*write == 2) {
        declared_words().words.erase(key);
        return host::succeed(ier);
    }
    const auto it = declared_words().words.find(key);
    for (std::size_t i = 0; i < out.size(); ++i) *out[i] = it == declared_words().words.end() ? 0 : it->second.words[i];
    host::CharOut(text, text_len).assign(it == declared_words().words.end() ? std::string_view{} : it->second.text);
    return host::succeed(ier);
}

int f2vfat(const int* model, const int* object, const char* cls, int* owner, char* owner_cls, int* ier,
           std::size_t cls_len, std::size_t owner_cls_len) {
    (void)cls, (void)cls_len;
    *owner = 0;
    host::CharOut(owner_cls, owner_cls_len).clear();
    if (int e = host::journal::enter("F2VFAT")) return host::fail(ier, e);
    const auto it = declared_words().owners.find({*model, *object});
    if (it == declared_words().owners.end()) return host::succeed(ier);
    *owner = it->second;
    if (const auto* o = host::objects::find({*model, *owner})) host::CharOut(owner_cls, owner_cls_len).assign(o->cls);
    return host::succeed(ier);
}

}  // extern "C"
