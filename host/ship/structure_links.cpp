// Pillar ends, owning plates and multi-model states of links, as declared.
#include "host/ship/structure_links.h"

#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/ship/pillar_services.h"
#include "host/lists/lists.h"
#include "host/objects/objects.h"

namespace {

struct MultiModel {
    int flag = 0;
    std::string name;
    int status = 0;
};

struct Links {
    std::map<std::tuple<int, int, int>, std::pair<int, int>> ends;  // model, pillar, end
    std::map<std::pair<int, int>, MultiModel> multimodel;
};

Links& declared_links() {
    static Links l;
    return l;
}

}  // namespace

namespace host::ship {

void set_pillar_end(int model, int pillar, int position, int connection, int object) {
    declared_links().ends[{model, pillar, position}] = {connection, object};
}
void set_multimodel(int model, int object, int flag, std::string_view name, int status) {
    declared_links().multimodel[{model, object}] = {flag, std::string(name), status};
}
std::string_view multimodel_name(int model, int object) {
    const auto it = declared_links().multimodel.find({model, object});
    return it == declared_links().multimodel.end() ? std::string_view{} : std::string_view(it->second.name);
}
void reset_structure_links() { declared_links() = Links{}; }

int push_handle(int* list, int value, int* ier) {
    const int four = 4;
    if (*list == 0 && gusini(&four, list, ier)) return host::kFailed;
    unsigned char w[4];
    host::store_be32(w, static_cast<std::uint32_t>(value));
    int at = 0;
    return guspus(list, w, &at, ier);
}

}  // namespace host::ship

extern "C" {

int f8rpcnx(const int* model, const int* pillar, const int* position, int* connection, int* object, int* ier) {
    *connection = *object = 0;
    if (int e = host::journal::enter("F8RPCNX")) return host::fail(ier, e);
    if (auto it = declared_links().ends.find({*model, *pillar, *position}); it != declared_links().ends.end()) {
        *connection = it->second.first;
        *object = it->second.second;
    } else if (int e = host::ship::end_connection(*model, *pillar, *position, connection, object)) {
        return host::fail(ier, e);
    }
    return host::succeed(ier);
}

int shhnmml(const int* model, const int* object, const char* cls, int* flag, char* name, int* status, int* ier,
            std::size_t cls_len, std::size_t name_len) {
    (void)cls, (void)cls_len;
    *flag = *status = 0;
    host::CharOut(name, name_len).clear();
    if (int e = host::journal::enter("SHHNMML")) return host::fail(ier, e);
    if (auto it = declared_links().multimodel.find({*model, *object}); it != declared_links().multimodel.end()) {
        *flag = it->second.flag;
        host::CharOut(name, name_len).assign(it->second.name);
        *status = it->second.status;
    }
    return host::succeed(ier);
}

int shhymml(const int* model, const int* link, const char* cls, const int* count, const char* classes,
            const int* option, int* objects, int* ier, std::size_t cls_len, std::size_t classes_len) {
    (void)cls, (void)cls_len, (void)option;
    if (int e = host::journal::enter("SHHYMML")) return host::fail(ier, e);
    if (!host::objects::find({*model, *link}))
        return host::fail(ier, host::post_error(host::objects::err::kNoSuchObject, {}, {*link}));
    const bool made = *objects == 0;
    for (const auto& r : host::objects::related({*model, *link}, "HAS", "LOG_LINK")) {
        const host::objects::Object* o = host::objects::find(r);
        if (!o) continue;
        bool wanted = *count <= 0;
        for (int i = 0; i < *count && !wanted; ++i)
            wanted = host::objects::derives_from(
                o->cls, host::CharArg(classes + std::size_t(i) * classes_len, classes_len).text());
        if (wanted && host::ship::push_handle(objects, r.object, ier)) {
            int e = 0;
            if (made && *objects) gusend(objects, &e), *objects = 0;
            return host::kFailed;
        }
    }
    return host::succeed(ier);
}

}  // extern "C"
