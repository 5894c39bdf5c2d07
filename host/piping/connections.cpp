// Connections between piping parts: created, put into groups, deleted, and told apart when their
// parts lie in different models.
#include <algorithm>
#include <set>
#include <vector>
#include <string>
#include <tuple>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/objects/objects.h"
#include "host/piping/piping.h"
#include "host/ship/ship_services.h"

namespace {

std::set<std::tuple<std::string, int, int>>& groups() {
    static std::set<std::tuple<std::string, int, int>> g;
    return g;
}

std::vector<int>& handed() {
    static std::vector<int> h;
    return h;
}

}  // namespace

namespace host::piping {

std::vector<int> handed_objects() { return handed(); }

bool in_group(std::string_view group, int model, int connection) {
    return groups().count({std::string(host::rtrim(group)), model, connection}) > 0;
}

void reset_connections() {
    groups().clear();
    handed().clear();
}

}  // namespace host::piping

extern "C" {

int gj2ecx(const int* context, const int* n, const int* parts, const char* /*part_classes*/,
           const int* connectors, const char* /*connector_classes*/, int* connection, const char* cls, int* ier,
           std::size_t, std::size_t, std::size_t cls_len) {
    const host::CharArg c(cls, cls_len);
    if (int e = host::journal::enter("GJ2ECX", c.text())) {
        *connection = 0;
        return host::fail(ier, e);
    }
    // A structure connection given with no connector: the object is linked into it as its slave.
    if (*n == 1 && *connectors == 0 && *connection != 0 && host::objects::find({*context, *connection})) {
        if (!host::objects::find({*context, *parts}))
            return host::fail(ier, host::post_error(host::objects::err::kNoSuchObject, {}, {*parts, *context}));
        for (const char* relation : {"HAS", "CONNECTR"}) {
            const bool has = *relation == 'H';
            if (int e = host::objects::link({*context, *connection}, relation, has ? "LOG_LINK" : "",
                                            {*context, *parts}, has ? "SLAVE" : ""))
                return host::fail(ier, e);
        }
        return host::succeed(ier);
    }
    // A connection given is completed: the parts not yet in it are joined into it.
    if (*connection != 0 && host::objects::find({*context, *connection})) {
        const auto joined = host::objects::related({*context, *connection}, "CNCTPART");
        for (int i = 0; i < *n; ++i) {
            if (!host::objects::find({*context, parts[i]}))
                return host::fail(ier, host::post_error(host::objects::err::kNoSuchObject, {}, {parts[i], *context}));
            bool in = false;
            for (const auto& r : joined) in = in || r.object == parts[i];
            if (in) continue;
            if (int e = host::objects::link({*context, *connection}, "CNCTPART", "REF", {*context, parts[i]}))
                return host::fail(ier, e);
        }
        return host::succeed(ier);
    }
    *connection = 0;
    const int made = host::objects::create(*context, c.text(), ier, "INSTANCE");
    if (made == 0) return host::kFailed;
    for (int i = 0; i < *n; ++i)
        if (int e = host::objects::link({*context, made}, "CNCTPART", "REF", {*context, parts[i]})) {
            host::objects::remove({*context, made});
            return host::fail(ier, e);
        }
    *connection = made;
    return host::succeed(ier);
}

int gj2gcg(const int* context, const int* connection, const char* /*cls*/, const int* /*spare*/,
           const int* /*count*/, const char* group, const char* operation, int* ier, std::size_t,
           std::size_t group_len, std::size_t operation_len) {
    const host::CharArg g(group, group_len), op(operation, operation_len);
    if (int e = host::journal::enter("GJ2GCG", g.text())) return host::fail(ier, e);
    if (op.text() != "ADD") return host::fail(ier, host::post_error(host::piping::kBadMode, {}, {0}));
    if (!host::objects::find({*context, *connection}))
        return host::fail(ier, host::post_error(host::objects::err::kNoSuchObject, {}, {*connection, *context}));
    groups().insert({std::string(g.text()), *context, *connection});
    return host::succeed(ier);
}

int gj2xde(const int* context, const int* connection, const char* cls, int* ier, std::size_t cls_len) {
    if (int e = host::journal::enter("GJ2XDE", host::CharArg(cls, cls_len).text())) return host::fail(ier, e);
    if (int e = host::objects::remove({*context, *connection})) return host::fail(ier, e);
    for (auto it = groups().begin(); it != groups().end();)
        it = std::get<1>(*it) == *context && std::get<2>(*it) == *connection ? groups().erase(it) : std::next(it);
    return host::succeed(ier);
}

int gj0rex(const int* context, const int* connection, int* multi_model, int* ier) {
    *multi_model = 0;
    if (int e = host::journal::enter("GJ0REX")) return host::fail(ier, e);
    const auto parts = host::objects::related({*context, *connection}, "CNCTPART");
    int first_model = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        int a = 0, model = 0;
        if (girele(context, &parts[i].object, &a, &model, ier)) return host::kFailed;
        if (i == 0) first_model = model;
        else if (model != first_model) *multi_model = 1;
    }
    return host::succeed(ier);
}

int gtbccn(const int* context, const char* cls, const int* count, const int* parts, const int* connectors,
           int* connection, int* ier, std::size_t cls_len) {
    *connection = 0;
    if (int e = host::journal::enter("GTBCCN", host::CharArg(cls, cls_len).text())) return host::fail(ier, e);
    const std::string none(std::size_t(std::max(*count, 0)) * 8, ' ');
    return gj2ecx(context, count, parts, none.data(), connectors, none.data(), connection, cls, ier, 8, 8, cls_len);
}

int gtmobj(const int* /*first*/, const int* /*second*/, const int* /*context*/, const char* cls, const int* object,
           int* ier, std::size_t cls_len) {
    if (int e = host::journal::enter("GTMOBJ", host::CharArg(cls, cls_len).text())) return host::fail(ier, e);
    handed().push_back(*object);
    return host::succeed(ier);
}

}  // extern "C"
