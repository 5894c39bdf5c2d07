// The panel module's stored queries, their work identifiers and conditions, the existence test of
// stored objects and the relation module.
#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/panel/panel.h"

namespace {

using host::panel::Condition;
using host::panel::Object;

using Key = std::tuple<std::string, std::string, char, std::string>;  // env, owner, visibility, id

struct Work {
    std::string env, owner, query;
    std::vector<Condition> conditions;
};

struct Store {
    std::map<Key, std::vector<Object>> queries;
    std::map<std::string, std::vector<host::panel::Part>> query_results;
    std::map<std::string, std::vector<std::string>> users;
    std::map<std::string, Work> works;
    std::set<std::pair<std::string, std::string>> relations;
    int serial = 0;
};

Store& store() {
    static Store s;
    return s;
}

std::string text(const char* p, std::size_t n) { return std::string(host::rtrim(std::string_view(p, n))); }

int fail_named(int* ier, int code, std::string_view t) {
    *ier = host::post_error(code, {t});
    return host::kFailed;
}

// The query of the first visibility that holds it, "B" first.
const std::vector<Object>* find(const std::string& env, const std::string& owner, const std::string& id,
                                char* visibility) {
    for (char v : {'B', 'P', 'A'}) {
        const auto it = store().queries.find({env, owner, v, id});
        if (it != store().queries.end()) {
            if (visibility) *visibility = v;
            return &it->second;
        }
    }
    return nullptr;
}

const std::vector<Object>* query_of(const char* env, const char* owner, const char* query, char* flag,
                                    std::size_t flag_len, int* ier) {
    char v = ' ';
    const auto* q = find(text(env, 8), text(owner, 8), text(query, 19), &v);
    if (!q) {
        fail_named(ier, host::panel::kNoQuery, text(query, 19));
        return nullptr;
    }
    host::CharOut(flag, flag_len).assign(std::string(1, v));
    return q;
}

Work* work_of(const char* work, int* ier) {
    const auto it = store().works.find(text(work, 19));
    if (it == store().works.end()) {
        fail_named(ier, host::panel::kNoWork, text(work, 19));
        return nullptr;
    }
    return &it->second;
}

std::string serial(char lead) {
    std::string s = std::to_string(++store().serial);
    return std::string(1, lead) + std::string(9 - std::min<std::size_t>(9, s.size()), '0') + s;
}

// A condition from the caller's arrays.
std::optional<Condition> condition(const char* name, const int* count, const int* width, const char* names,
                                   const char* first, const char* second, const int* lengths, const char* values,
                                   std::size_t values_len) {
    if (*count < 0 || *width < 0) return std::nullopt;
    const std::size_t n = std::size_t(*count), w = std::size_t(*width);
    if (n > 0 && (w == 0 || values_len / w < n)) return std::nullopt;
    Condition c;
    c.name = text(name, 18);
    for (std::size_t i = 0; i < n; ++i) {
        c.value_names.push_back(text(names + i * 18, 18));
        c.first.emplace_back(first + i * 4, 4);
        c.second.emplace_back(second + i * 4, 4);
        const std::size_t len = std::min<std::size_t>(w, std::size_t(std::max(0, lengths[i])));
        c.values.emplace_back(values + i * w, len);
    }
    return c;
}

}  // namespace

extern "C" {

int dqqnoq(const char* env, const char* owner, const char* query, const int*, int* count, char* flag, int* ier,
           std::size_t, std::size_t, std::size_t, std::size_t flag_len) {
    if (int e = host::journal::enter("DQQNOQ", text(query, 19))) return host::fail(ier, e);
    const auto* q = query_of(env, owner, query, flag, flag_len, ier);
    if (!q) return host::kFailed;
    *count = int(q->size());
    return host::succeed(ier);
}

int dqqnao(const char* env, const char* owner, const char* query, const int* capacity, const int*, int* count,
           char* flag, char* names, int* attributes, int* ier, std::size_t, std::size_t, std::size_t,
           std::size_t flag_len, std::size_t names_len) {
    if (int e = host::journal::enter("DQQNAO", text(query, 19))) return host::fail(ier, e);
    const auto* q = query_of(env, owner, query, flag, flag_len, ier);
    if (!q) return host::kFailed;
    *count = int(q->size());
    const std::size_t n = std::min(q->size(), std::size_t(std::max(0, *capacity)));
    for (std::size_t i = 0; i < n; ++i) {
        host::CharOut(names + i * names_len, names_len).assign((*q)[i].table);
        attributes[i] = int((*q)[i].attributes.size());
    }
    return host::succeed(ier);
}

int dqqlao(const char* env, const char* owner, const char* query, const int* capacity, const char* name,
           const int*, int* count, char* flag, char* names, int* types, int* lengths, int* ier, std::size_t,
           std::size_t, std::size_t, std::size_t name_len, std::size_t flag_len, std::size_t names_len) {
    if (int e = host::journal::enter("DQQLAO", text(query, 19))) return host::fail(ier, e);
    const auto* q = query_of(env, owner, query, flag, flag_len, ier);
    if (!q) return host::kFailed;
    const std::string table = text(name, name_len);
    const auto o = std::find_if(q->begin(), q->end(), [&](const Object& x) { return x.table == table; });
    if (o == q->end()) return fail_named(ier, host::panel::kNoQuery, table);
    *count = int(o->attributes.size());
    const std::size_t n = std::min(o->attributes.size(), std::size_t(std::max(0, *capacity)));
    for (std::size_t i = 0; i < n; ++i) {
        host::CharOut(names + i * names_len, names_len).assign(o->attributes[i].name);
        types[i] = o->attributes[i].type;
        lengths[i] = o->attributes[i].length;
    }
    return host::succeed(ier);
}

int dqqilo(const char* env, const char* owner, const char* visibility, const int*, const char* query, const int* mode,
           const char* name, const int* count, const char* names, const int* types, const int* lengths, int*,
           int* ier, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t name_len,
           std::size_t names_len) {
    if (int e = host::journal::enter("DQQILO", text(query, 19))) return host::fail(ier, e);
    if (*count < 0) {
        *ier = host::post_error(host::panel::kBadArgument, {}, {*count});
        return host::kFailed;
    }
    Object o{text(name, name_len), {}};
    // Only the query's own store (mode 1) hands arrays of types and lengths; the read variant
    // passes three single items, never indexed past.
    const bool arrays = *mode == 1;
    for (std::size_t i = 0; i < std::size_t(*count); ++i)
        o.attributes.push_back(
            {text(names + i * names_len, names_len), arrays ? types[i] : 0, arrays ? lengths[i] : 0});
    auto& objects = store().queries[{text(env, 8), text(owner, 8), *visibility, text(query, 19)}];
    const auto it = std::find_if(objects.begin(), objects.end(), [&](const Object& x) { return x.table == o.table; });
    if (it != objects.end())
        *it = std::move(o);
    else
        objects.push_back(std::move(o));
    return host::succeed(ier);
}

int dqqwud(const char* env, const char* owner, const char* query, char* work, int* ier, std::size_t, std::size_t,
           std::size_t, std::size_t work_len) {
    if (int e = host::journal::enter("DQQWUD", text(query, 19))) return host::fail(ier, e);
    if (!find(text(env, 8), text(owner, 8), text(query, 19), nullptr))
        return fail_named(ier, host::panel::kNoQuery, text(query, 19));
    const std::string id = serial('W');
    store().works[id] = Work{text(env, 8), text(owner, 8), text(query, 19), {}};
    host::CharOut(work, work_len).assign(id);
    return host::succeed(ier);
}

int dqqwiw(const char* work, int* ier, std::size_t) {
    if (int e = host::journal::enter("DQQWIW", text(work, 19))) return host::fail(ier, e);
    return work_of(work, ier) ? host::succeed(ier) : host::kFailed;
}

int dqqriw(const char* work, char* env, char* owner, char* query, int* ier, std::size_t, std::size_t env_len,
           std::size_t owner_len, std::size_t query_len) {
    if (int e = host::journal::enter("DQQRIW", text(work, 19))) return host::fail(ier, e);
    const Work* w = work_of(work, ier);
    if (!w) return host::kFailed;
    host::CharOut(env, env_len).assign(w->env);
    host::CharOut(owner, owner_len).assign(w->owner);
    host::CharOut(query, query_len).assign(w->query);
    return host::succeed(ier);
}

int dqqwva(const char* work, const int*, const char* name, const int* count, const int* width, const char* names,
           const char* first, const char* second, const int* lengths, const char* values, int* ier, std::size_t,
           std::size_t, std::size_t, std::size_t, std::size_t, std::size_t values_len) {
    if (int e = host::journal::enter("DQQWVA", text(work, 19))) return host::fail(ier, e);
    Work* w = work_of(work, ier);
    if (!w) return host::kFailed;
    auto c = condition(name, count, width, names, first, second, lengths, values, values_len);
    if (!c) {
        *ier = host::post_error(host::panel::kBadArgument, {}, {*count});
        return host::kFailed;
    }
    w->conditions.push_back(std::move(*c));
    return host::succeed(ier);
}

int dqqcva(const char* work, const int*, const char* name, const int* count, const int* width, const char* names,
           const char* first, const char* second, const int* lengths, const char* values, const int* position,
           int* ier, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t values_len) {
    if (int e = host::journal::enter("DQQCVA", text(work, 19))) return host::fail(ier, e);
    Work* w = work_of(work, ier);
    if (!w) return host::kFailed;
    auto c = condition(name, count, width, names, first, second, lengths, values, values_len);
    if (!c || *position < 1 || std::size_t(*position) > w->conditions.size()) {
        *ier = host::post_error(host::panel::kBadArgument, {}, {*position});
        return host::kFailed;
    }
    w->conditions[std::size_t(*position) - 1] = std::move(*c);
    return host::succeed(ier);
}

int dqqdva(const char* work, int* ier, std::size_t) {
    if (int e = host::journal::enter("DQQDVA", text(work, 19))) return host::fail(ier, e);
    Work* w = work_of(work, ier);
    if (!w) return host::kFailed;
    w->conditions.clear();
    return host::succeed(ier);
}

int dqqeql(const char* query, const char* work, char* result, int* ier, std::size_t, std::size_t,
           std::size_t result_len) {
    if (int e = host::journal::enter("DQQEQL", text(query, 19))) return host::fail(ier, e);
    if (!work_of(work, ier)) return host::kFailed;
    const std::string label = serial('R');
    const auto it = store().query_results.find(text(query, 19));
    host::panel::set_result(label, it == store().query_results.end() ? std::vector<host::panel::Part>{} : it->second);
    host::CharOut(result, result_len).assign(label);
    return host::succeed(ier);
}

int dqfdwc(const int* mode, const char*, const char*, const char* query, int* count, char* user, int* ier,
           std::size_t, std::size_t, std::size_t, std::size_t user_len) {
    if (int e = host::journal::enter("DQFDWC", text(query, 19))) return host::fail(ier, e);
    if (*mode != 0) {
        *ier = host::post_error(host::panel::kBadArgument, {}, {*mode});
        return host::kFailed;
    }
    const auto it = store().users.find(text(query, 19));
    *count = it == store().users.end() ? 0 : int(it->second.size());
    host::CharOut(user, user_len).assign(*count > 0 ? it->second.front() : "");
    return host::succeed(ier);
}

int dmqbse(const int* kind, const char* env, const char* owner, const char* visibility, const char* query,
           const char*, char* found, int* ier, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t,
           std::size_t found_len) {
    if (int e = host::journal::enter("DMQBSE", std::string(1, *visibility))) return host::fail(ier, e);
    if (*kind != 4) {
        *ier = host::post_error(host::panel::kBadArgument, {}, {*kind});
        return host::kFailed;
    }
    const bool there = store().queries.count({text(env, 8), text(owner, 8), *visibility, text(query, 19)}) > 0;
    host::CharOut(found, found_len).assign(there ? "Y" : "");
    return host::succeed(ier);
}

int dmqidt(const char*, const char* first, const char* second, const char*, const char*, const char*, const int*,
           const int*, void*, int* ier, std::size_t, std::size_t first_len, std::size_t second_len, std::size_t,
           std::size_t, std::size_t) {
    const std::string a = text(first, first_len), b = text(second, second_len);
    if (int e = host::journal::enter("DMQIDT", a)) return host::fail(ier, e);
    if (!store().relations.count({a, b})) return fail_named(ier, host::panel::kNoRelation, a);
    return host::succeed(ier);
}

int dmmext(const char* name, int* ier, std::size_t name_len) {
    if (int e = host::journal::enter("DMMEXT", text(name, name_len))) return host::fail(ier, e);
    return host::succeed(ier);
}

}  // extern "C"

namespace host::panel {

void set_query(std::string_view env, std::string_view owner, char visibility, std::string_view query,
               std::vector<Object> objects) {
    store().queries[{std::string(rtrim(env)), std::string(rtrim(owner)), visibility, std::string(rtrim(query))}] =
        std::move(objects);
}

std::vector<Object> query_objects(std::string_view env, std::string_view owner, char visibility,
                                  std::string_view query) {
    const auto it = store().queries.find(
        {std::string(rtrim(env)), std::string(rtrim(owner)), visibility, std::string(rtrim(query))});
    return it == store().queries.end() ? std::vector<Object>{} : it->second;
}

void set_query_result(std::string_view query, std::vector<Part> parts) {
    store().query_results[std::string(rtrim(query))] = std::move(parts);
}

void set_users(std::string_view query, std::vector<std::string> users) {
    store().users[std::string(rtrim(query))] = std::move(users);
}

std::vector<Condition> conditions(std::string_view work) {
    const auto it = store().works.find(std::string(rtrim(work)));
    return it == store().works.end() ? std::vector<Condition>{} : it->second.conditions;
}

void set_relation(std::string_view first, std::string_view second) {
    store().relations.insert({std::string(rtrim(first)), std::string(rtrim(second))});
}

void reset_queries() { store() = Store{}; }

}  // namespace host::panel
