// Sides and support references of parts as declared, and the connections of an object in a role
// from the object layer.
#include <array>
#include <map>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/kernel/declared.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/objects/objects.h"
#include "host/ship/plate_services.h"
#include "host/ship/ship_services.h"

namespace {

struct Sides {
    std::vector<int> limiting, edges;
};
struct SupportReference {
    int support = 0, word = 0;
};
struct Extent {
    double length = 0;
    bool temporary = false;
    std::array<double, 3> direction{}, at{};
};
struct DeclaredSides {
    std::map<std::pair<int, int>, Extent> extents;
    std::map<std::pair<int, int>, Sides> sides;
    std::map<std::pair<int, int>, SupportReference> supports;
    std::map<int, std::vector<int>> references;
};

DeclaredSides& declared_sides() {
    static DeclaredSides d;
    return d;
}

int push_handle_sides(int* stack, int value, int* ier) {
    unsigned char w[4];
    host::store_be32(w, static_cast<std::uint32_t>(value));
    int at = 0;
    return guspus(stack, w, &at, ier);
}

}  // namespace

namespace host::ship {

void set_sides(int model, int part, std::initializer_list<int> limiting, std::initializer_list<int> edges) {
    declared_sides().sides[{model, part}] = Sides{limiting, edges};
}

void set_support_reference(int model, int part, int support, int word) {
    declared_sides().supports[{model, part}] = SupportReference{support, word};
}

void set_extent(int model, int element, double length, bool temporary, const std::array<double, 3>& direction,
                const std::array<double, 3>& at) {
    declared_sides().extents[{model, element}] = Extent{length, temporary, direction, at};
}

void set_reference_groups(int model, std::vector<int> references) {
    declared_sides().references[model] = std::move(references);
}

void reset_part_sides() { declared_sides() = DeclaredSides{}; }

}  // namespace host::ship

extern "C" {

}  // extern "C"

namespace {

// The declared sides of a part, under the name of the routine that gives them.
int declared_part_sides(const char* routine, const int* model, const int* part, int* count, int* limiting,
                        int* edges, int* ier) {
    *count = 0;
    *limiting = *edges = 0;
    if (int e = host::journal::enter(routine)) return host::fail(ier, e);
    Sides s;
    if (auto it = declared_sides().sides.find({*model, *part}); it != declared_sides().sides.end()) s = it->second;
    if (host::new_handle_list(s.limiting, limiting, ier)) return host::kFailed;
    if (host::new_handle_list(s.edges, edges, ier)) {
        int e = 0;
        gusend(limiting, &e);
        *limiting = 0;
        return host::kFailed;
    }
    *count = static_cast<int>(s.edges.size());
    return host::succeed(ier);
}

}  // namespace

extern "C" {

int gj7rc2(const int* model, const int* part, const char* cls, int* count, int* limiting, int* edges, int* ier,
           std::size_t cls_len) {
    (void)cls, (void)cls_len;
    return declared_part_sides("GJ7RC2", model, part, count, limiting, edges, ier);
}

int gj7rc3(const int* model, const int* part, const char* cls, int* count, int* limiting, int* edges, int* ier,
           std::size_t cls_len) {
    (void)cls, (void)cls_len;
    return declared_part_sides("GJ7RC3", model, part, count, limiting, edges, ier);
}

int gj7rprf(const int* model, const int* part, int* support, int* word, int* ier) {
    *support = *word = 0;
    if (int e = host::journal::enter("GJ7RPRF")) return host::fail(ier, e);
    if (auto it = declared_sides().supports.find({*model, *part}); it != declared_sides().supports.end()) {
        *support = it->second.support;
        *word = it->second.word;
    }
    return host::succeed(ier);
}

int gj7rcxms(const int* model, const int* object, const char* cls, const int* word, const int* count,
             const char* types, const char* role, int* connections, int* classes, int* elements, int* fourth, int* ier,
             std::size_t cls_len, std::size_t types_len, std::size_t role_len) {
    (void)cls, (void)cls_len, (void)word;
    *connections = *classes = *elements = *fourth = 0;
    if (int e = host::journal::enter("GJ7RCXMS")) return host::fail(ier, e);
    const std::string wanted_role(host::CharArg(role, role_len).text());
    std::vector<int> found;
    std::vector<host::Name8> found_classes;
    for (const auto& l : host::objects::links()) {
        if (l.to.model != *model || l.to.object != *object || host::rtrim(l.role) != wanted_role) continue;
        const auto* c = host::objects::find(l.from);
        if (!c) continue;
        bool listed = *count <= 0;
        for (int i = 0; i < *count && !listed; ++i)
            listed = host::objects::derives_from(c->cls, host::CharArg(types + std::size_t(i) * types_len, types_len).text());
        if (listed) {
            found.push_back(l.from.object);
            found_classes.emplace_back(c->cls);
        }
    }
    auto undo = [&] {
        int e = 0;
        for (int* s : {connections, classes}) {
            if (*s) gusend(s, &e);
            *s = 0;
        }
        finppl(elements, &e);
        finppl(fourth, &e);
        return host::kFailed;
    };
    const int eight = 8;
    if (host::new_handle_list(found, connections, ier) || gusini(&eight, classes, ier)) return undo();
    for (auto& c : found_classes) {
        int at = 0;
        if (guspus(classes, c.data(), &at, ier)) return undo();
    }
    const int four = 4;
    if (gusini(&four, elements, ier) || gusini(&four, fourth, ier)) return undo();
    for (int connection : found) {
        // What the connection holds in the other roles (its masters for a slave), in link order.
        std::vector<int> held;
        std::vector<host::Name8> held_classes;
        for (const auto& l : host::objects::links()) {
            const std::string_view r = host::rtrim(l.role);
            if (l.from.model != *model || l.from.object != connection || l.relation != "HAS" || r.empty() ||
                r == wanted_role)
                continue;
            if (l.to == host::objects::Ref{*model, *object}) continue;
            const auto* o = host::objects::find(l.to);
            if (!o) continue;
            held.push_back(l.to.object);
            held_classes.emplace_back(o->cls);
        }
        int one = 0, names = 0;
        if (host::new_handle_list(held, &one, ier)) return undo();
        if (push_handle_sides(elements, one, ier)) {
            int e = 0;
            gusend(&one, &e);
            return undo();
        }
        const int eight = 8;
        if (gusini(&eight, &names, ier)) return undo();
        if (push_handle_sides(fourth, names, ier)) {
            int e = 0;
            gusend(&names, &e);
            return undo();
        }
        for (auto& c : held_classes) {
            int at = 0;
            if (guspus(&names, c.data(), &at, ier)) return undo();
        }
    }
    return host::succeed(ier);
}

int finppl(int* pile, int* ier) {
    if (int e = host::journal::enter("FINPPL")) return host::fail(ier, e);
    if (*pile == 0) return host::succeed(ier);
    int size = 0, n = 0;
    if (gusinf(pile, &size, &n, ier)) return host::kFailed;
    for (int i = 1; i <= n; ++i) {
        unsigned char w[4];
        if (gusrea(pile, &i, w, ier)) return host::kFailed;
        int held = static_cast<int>(host::load_be32(w));
        if (held && gusend(&held, ier)) return host::kFailed;
    }
    if (gusend(pile, ier)) return host::kFailed;
    *pile = 0;
    return host::succeed(ier);
}

int gj7rextp(const int* model, const int* element, int* temporary, double* point, int* word, double* length,
             int* ier) {
    *temporary = 0;
    point[0] = point[1] = point[2] = 0;
    *word = 0;
    *length = 0;
    if (int e = host::journal::enter("GJ7REXTP")) return host::fail(ier, e);
    const auto it = declared_sides().extents.find({*model, *element});
    // An extent nobody declared is no extent of 0: a welded length would silently leave it out.
    if (it == declared_sides().extents.end())
        return host::fail(ier, host::post_error(host::kernel::kNotDeclared,
                                                {"GJ7REXTP", host::kernel::key_of({*element})}));
    *length = it->second.length;
    if (it->second.temporary) {
        host::model::Model* m = host::model::slot(*model);
        if (!m) return host::fail(ier, host::model::err::kBadSlot);
        if (int e = host::model::make_point(*m, it->second.at.data(), temporary)) return host::fail(ier, e);
    }
    std::copy(it->second.direction.begin(), it->second.direction.end(), point);
    return host::succeed(ier);
}

int gj7dgrp(const int* model, int* references, int* second, int* ier) {
    *references = *second = 0;
    if (int e = host::journal::enter("GJ7DGRP")) return host::fail(ier, e);
    if (!host::model::slot(*model)) return host::fail(ier, host::model::err::kBadSlot);
    const int four = 4;
    if (gusini(&four, references, ier)) return host::kFailed;
    if (gusini(&four, second, ier)) {
        int own = 0;
        gusend(references, &own);
        *references = 0;
        return host::kFailed;
    }
    const auto it = declared_sides().references.find(*model);
    if (it != declared_sides().references.end())
        for (int r : it->second)
            if (push_handle_sides(references, r, ier)) {
                int own = 0;
                gusend(references, &own);
                gusend(second, &own);
                *references = *second = 0;
                return host::kFailed;
            }
    return host::succeed(ier);
}

int sh2ccnxa(const int* model, const int* connection, const char* cls, const int* part, const char* part_cls,
             const char* role, const double* value, int* ier, std::size_t cls_len, std::size_t part_cls_len,
             std::size_t role_len) {
    (void)cls, (void)cls_len, (void)part, (void)part_cls, (void)part_cls_len;
    if (int e = host::journal::enter("SH2CCNXA")) return host::fail(ier, e);
    const std::string name(host::CharArg(role, role_len).text());
    const host::objects::Ref r{*model, *connection};
    if (!host::objects::find(r))
        return host::fail(ier, host::post_error(host::objects::err::kNoSuchObject, {}, {*connection, *model}));
    int occurrence = 1;
    if (host::objects::occurrences(r, name) == 0)
        if (int e = host::objects::add_group(r, name, &occurrence)) return host::fail(ier, e);
    if (int e = host::objects::set_attribute(r, name, occurrence, name, *value)) return host::fail(ier, e);
    return host::succeed(ier);
}

}  // extern "C"
