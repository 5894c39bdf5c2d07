// Relation and occurrence reads of the object layer.
#include "host/objects/relation_reads.h"

#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/objects/objects.h"
#include "host/ship/structure_links.h"

namespace objects = host::objects;

namespace {

int known_relation_reads(int model, int object, int* ier) {
    if (!objects::find({model, object}))
        return host::fail(ier, host::post_error(objects::err::kNoSuchObject, {}, {object, model}));
    return host::kOk;
}

}  // namespace

extern "C" {

int gj0rre(const int* model, const int* object, const char* cls, const int* other, const char* other_cls,
           const char* word, int* flag, int* ier, std::size_t cls_len, std::size_t other_cls_len,
           std::size_t word_len) {
    (void)cls, (void)cls_len, (void)other_cls, (void)other_cls_len;
    *flag = 0;
    if (int e = host::journal::enter("GJ0RRE")) return host::fail(ier, e);
    if (known_relation_reads(*model, *object, ier) || known_relation_reads(*model, *other, ier)) return host::kFailed;
    const std::string w(host::CharArg(word, word_len).text());
    const objects::Ref a{*model, *object}, b{*model, *other};
    for (const auto& l : objects::links())
        if (((l.from == a && l.to == b) || (l.from == b && l.to == a)) &&
            (host::rtrim(l.relation) == w || host::rtrim(l.kind) == w)) {
            *flag = 1;
            break;
        }
    return host::succeed(ier);
}

int gj0esm(const int* model, const int* object, const char* cls, int* count, int* stack, int* ier,
           std::size_t cls_len) {
    (void)cls, (void)cls_len;
    *count = 0;
    *stack = 0;
    if (int e = host::journal::enter("GJ0ESM")) return host::fail(ier, e);
    if (known_relation_reads(*model, *object, ier)) return host::kFailed;
    std::vector<int> found{*object};
    // An object another model shares goes by the name declared for it there.
    std::string name(host::ship::multimodel_name(*model, *object));
    if (name.empty()) name = objects::find({*model, *object})->name;
    if (!host::rtrim(name).empty())
        for (int o : objects::by_name(*model, name))
            if (o != *object) found.push_back(o);
    if (host::new_handle_list(found, stack, ier)) return host::kFailed;
    *count = static_cast<int>(found.size());
    return host::succeed(ier);
}

int gj0rrp(const int* model, const int* object, const char* relation, int* related, int* ier,
           std::size_t relation_len) {
    *related = 0;
    if (int e = host::journal::enter("GJ0RRP")) return host::fail(ier, e);
    if (known_relation_reads(*model, *object, ier)) return host::kFailed;
    const auto found = objects::related({*model, *object}, host::CharArg(relation, relation_len).text());
    for (const auto& r : found)
        if (r.model == *model) {
            *related = r.object;
            break;
        }
    return host::succeed(ier);
}

int gj0rsc1(const int* model, const int* object, const char* cls, const char* relation, int* objects_out,
            int* classes, int* ier, std::size_t cls_len, std::size_t relation_len) {
    (void)cls, (void)cls_len;
    *objects_out = *classes = 0;
    if (int e = host::journal::enter("GJ0RSC1")) return host::fail(ier, e);
    if (known_relation_reads(*model, *object, ier)) return host::kFailed;
    const auto found = objects::related({*model, *object}, host::CharArg(relation, relation_len).text());
    if (found.empty()) return host::succeed(ier);
    const int four = 4, eight = 8;
    auto undo = [&] {
        int scratch = 0;
        for (int* s : {objects_out, classes})
            if (*s) gusend(s, &scratch), *s = 0;
        return host::kFailed;
    };
    if (gusini(&four, objects_out, ier) || gusini(&eight, classes, ier)) return undo();
    for (const auto& r : found) {
        unsigned char w[4];
        host::store_be32(w, static_cast<std::uint32_t>(r.object));
        host::Name8 c(objects::find(r) ? std::string_view(objects::find(r)->cls) : std::string_view{});
        int at = 0;
        if (guspus(objects_out, w, &at, ier) || guspus(classes, c.data(), &at, ier)) return undo();
    }
    return host::succeed(ier);
}

}  // extern "C"
