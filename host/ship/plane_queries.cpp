// Reference planes and what stands on them.
#include "host/ship/plane_queries.h"

#include <map>
#include <utility>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/objects/objects.h"
#include "host/objects/routines.h"

namespace {

// Answers queries about planes from two sources: the object layer, which f2slev searches by class,
// and declarations kept here for the session, which gj7rphi and j70xgr0 look up by model and
// number. The setters must run before those two lookups can find anything, and a reset empties
// both maps at once. The queries zero their outputs first, then enter the journal, then do their
// work, so a refused journal entry leaves zeros. Lists handed back belong to the caller; when a
// fill fails midway, all lists of that call are released and their handles return to 0.
struct PlaneDeclarations {
    std::map<std::pair<int, int>, std::vector<int>> plane_parts;
    std::map<std::pair<int, int>, std::string> grids;
};

PlaneDeclarations& plane_declarations() {
    static PlaneDeclarations d;
    return d;
}

// New lists of the item sizes given; none is left when one cannot be made.
int new_plane_lists(std::initializer_list<std::pair<int*, int>> lists, int* ier) {
    // The handles must hold 0 on entry, as the queries here arrange, since the clean-up takes a
    // positive value for a list made by this call.
    for (auto [handle, size] : lists)
        if (gusini(&size, handle, ier)) {
            // A separate code takes the result of releasing, so that ier keeps the error that
            // stopped the creation.
            int e = 0;
            for (auto [h, s] : lists) {
                (void)s;
                if (*h > 0) gusend(h, &e);
                *h = 0;
            }
            return host::kFailed;
        }
    return host::kOk;
}

int push_plane_word(int list, int v, int* ier) {
    unsigned char w[4];
    // Items are stored big-endian whatever the machine's byte order, so a reader has to decode
    // them the same way.
    host::store_be32(w, static_cast<std::uint32_t>(v));
    int at = 0;
    return guspus(&list, w, &at, ier);
}

void free_plane_lists(std::initializer_list<int*> lists) noexcept {
    int e = 0;
    for (int* h : lists) {
        if (*h > 0) gusend(h, &e);
        *h = 0;
    }
}

}  // namespace

namespace host::ship {

void set_plane_parts(int model, int plane, std::vector<int> parts) {
    plane_declarations().plane_parts[{model, plane}] = std::move(parts);
}
void set_grid(int model, int element, std::string name) { plane_declarations().grids[{model, element}] = std::move(name); }
void reset_plane_queries() { plane_declarations() = PlaneDeclarations{}; }

}  // namespace host::ship

extern "C" {

int f2slev(const int* model, const char* cls, const int*, int* planes, int* second, int* third, int* ier,
           std::size_t cls_len) {
    *planes = *second = *third = 0;
    const std::string wanted(host::CharArg(cls, cls_len).text());
    if (int e = host::journal::enter("F2SLEV", wanted)) return host::fail(ier, e);
    if (new_plane_lists({{planes, 4}, {second, 4}, {third, 4}}, ier)) return host::kFailed;
    for (int o : host::objects::objects_of(*model)) {
        const auto* object = host::objects::find({*model, o});
        // The class must match exactly and in full. A failed push gives up the partly filled lists
        // rather than returning a short answer.
        if (object && object->cls == wanted && push_plane_word(*planes, o, ier)) {
            free_plane_lists({planes, second, third});
            return host::kFailed;
        }
    }
    return host::succeed(ier);
}

int gj7gsg(const int* model, const int* object, const char*, const int*, int* elements, int* ier, std::size_t) {
    *elements = 0;
    if (int e = host::journal::enter("GJ7GSG")) return host::fail(ier, e);
    if (*object == 0) return host::succeed(ier);
    return gj0gsg(model, object, elements, ier);
}

int gj7rphi(const int* model, const int* plane, int* parts, int* classes, int* third, int* ier) {
    *parts = *classes = *third = 0;
    if (int e = host::journal::enter("GJ7RPHI")) return host::fail(ier, e);
    if (new_plane_lists({{parts, 4}, {classes, 8}, {third, 4}}, ier)) return host::kFailed;
    if (auto it = plane_declarations().plane_parts.find({*model, *plane}); it != plane_declarations().plane_parts.end())
        for (int p : it->second) {
            const auto* o = host::objects::find({*model, p});
            // A declared part that is no longer an object still gets an item, made from an empty
            // name, so item n of classes stays beside item n of parts. With parts 7 and 9 declared
            // and 9 not found, both lists hold two items.
            const host::Name8 cls(o ? std::string_view(o->cls) : std::string_view{});
            int at = 0;
            if (push_plane_word(*parts, p, ier) || guspus(classes, cls.data(), &at, ier)) {
                free_plane_lists({parts, classes, third});
                return host::kFailed;
            }
        }
    return host::succeed(ier);
}

int j70xgr0(const int* model, const int* element, int* grid, char* name, int* ier, std::size_t name_len) {
    *grid = 0;
    host::CharOut(name, name_len).clear();
    if (int e = host::journal::enter("J70XGR0")) return host::fail(ier, e);
    // An element without a declaration is not an error: grid stays 0, the name stays cleared and
    // the call succeeds.
    if (auto it = plane_declarations().grids.find({*model, *element}); it != plane_declarations().grids.end()) {
        *grid = 1;
        host::CharOut(name, name_len).assign(it->second);
    }
    return host::succeed(ier);
}

}  // extern "C"
