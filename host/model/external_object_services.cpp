// What the model storage asks of a model to find its external objects again: the library origin
// of an element, and the graph of details that dittos place in a detail or in the whole model.
#include <array>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/binder/binder.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/model/routines.h"

namespace host::model {
namespace {

using OriginKey = std::pair<std::uint64_t, int>;
// One map for the whole process, keyed by model serial and element number, so element 7 of two
// models has two separate entries. An entry stays until it is overwritten or reset_library_origins
// empties the map.
std::map<OriginKey, LibraryOrigin>& origins() {
    static std::map<OriginKey, LibraryOrigin> o;
    return o;
}

using GraphRelation = std::array<std::int32_t, 3>;  // holder, detail, ditto

// The detail a ditto places, 0 for an element that is no ditto.
int ditto_detail(const Header& h, const Word* rec) noexcept {
    // Zero doubles as "no ditto", so callers can test the result directly. A ditto with an empty
    // block also gives 0 and adds nothing to a graph.
    if (h.type != kind::kDrawDitto && h.type != kind::kSpaceDitto) return 0;
    return h.length >= 1 ? get32(block(rec)[0], 0) : 0;
}

// Hands a vector over as a new table of elem-byte entries; an empty one gives handle 0.
int hand_over(const void* base, int kind, const void* from, std::size_t count, std::size_t elem, int* desc,
              int* ier) {
    // The descriptor holds the handle that detes takes back, the index that table_at resolves
    // against base, and the entry count. An empty vector leaves all three at 0 and still succeeds.
    desc[0] = desc[1] = desc[2] = 0;
    if (count == 0) return host::succeed(ier);
    const int n = static_cast<int>(count);
    // The copy below writes count * elem bytes, so elem must match the entry size of the table
    // kind: the callers pair 2 with 4 bytes and -12 with 12.
    if (altes(base, &kind, &n, &desc[1], &desc[0], ier)) return host::kFailed;
    std::memcpy(host::table_at(base, desc[1], elem), from, count * elem);
    // Set last, so the count stays 0 when altes fails.
    desc[2] = n;
    return host::succeed(ier);
}

// Both tables are handed over or neither: a caller that gets a failure has no list table left to
// free.
int hand_over_graph(const void* list_base, const void* relation_base, const std::vector<std::int32_t>& list,
                    const std::vector<GraphRelation>& relations, int* list_desc, int* relation_desc, int* ier) {
    if (hand_over(list_base, 2, list.data(), list.size(), 4, list_desc, ier)) return host::kFailed;
    if (hand_over(relation_base, -12, relations.data(), relations.size(), 12, relation_desc, ier)) {
        // The release reports into scratch so that ier keeps the error of the failed relation
        // table. With an empty list the handle is 0 and there is nothing to release.
        int scratch = 0;
        if (list_desc[0]) detes(&list_desc[0], &scratch);
        list_desc[0] = list_desc[1] = list_desc[2] = 0;
        return host::kFailed;
    }
    return host::succeed(ier);
}

}  // namespace

void set_library_origin(const Model& m, int elem, const LibraryOrigin& o) { origins()[{m.serial, elem}] = o; }

void reset_library_origins() noexcept { origins().clear(); }

void set_sections_service(bool present) {
    if (present)
        binder::register_routine(kSectionsModule, "GISSEC", reinterpret_cast<void*>(&gissec));
    else
        binder::unregister_module(kSectionsModule);
}

}  // namespace host::model

using namespace host::model;

extern "C" {

// The three lengths at the end follow the Fortran convention for character arguments. All outputs
// are cleared before the first return, so a failed call leaves no stale names.
int glrdat(const int* n, const int* elem, int* kind, char* name1, char* name2, char* origin, int* ier,
           std::size_t name1_len, std::size_t name2_len, std::size_t origin_len) {
    *kind = 0;
    host::CharOut(name1, name1_len).clear();
    host::CharOut(name2, name2_len).clear();
    host::CharOut(origin, origin_len).clear();
    if (int e = host::journal::enter("GLRDAT")) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m || !element_arg(*m, *elem, ier)) return host::kFailed;
    const auto it = origins().find({m->serial, *elem});
    // An element with no recorded origin is not an error: the call succeeds with kind 0 and
    // cleared names.
    if (it == origins().end()) return host::succeed(ier);
    *kind = it->second.kind;
    host::CharOut(name1, name1_len).assign(it->second.name1);
    host::CharOut(name2, name2_len).assign(it->second.name2);
    host::CharOut(origin, origin_len).assign(it->second.origin);
    return host::succeed(ier);
}

int dmgexd(const int* detail, int* list, int* count, int* ier) {
    *list = 0;
    *count = 0;
    if (int e = host::journal::enter("DMGEXD", std::to_string(*detail))) return host::fail(ier, e);
    Model* m = current_model(ier);
    if (!m || !kind_arg(*m, *detail, kind::kWorkspace, 0, ier)) return host::kFailed;
    std::vector<int> found;
    for (int e = 1; e <= m->elements(); ++e) {
        const Word* r = record(*m, e);
        int at = 0, size = 0;
        // The detail itself is passed over, as are numbers without a record. Only the presence of
        // the library block counts; at and size are not used afterwards.
        if (e != *detail && r && header(r).workspace == *detail && element_block_at(*m, e, kLibraryBlock, &at, &size))
            found.push_back(e);
    }
    if (found.empty()) return host::succeed(ier);
    // The count is set only once the list exists, so a failure here leaves it at 0.
    if (element_list(found, list, ier)) return host::kFailed;
    *count = int(found.size());
    return host::succeed(ier);
}

// Walks the graph breadth first. The list starts with the detail asked for, even when it holds no
// dittos, and then names each detail reached once.
int dtladet(const int* detail, const void* list_base, const void* relation_base, int* list, int* relations,
            int* ier) {
    if (int e = host::journal::enter("DTLADET")) return host::fail(ier, e);
    Model* m = current_model(ier);
    if (!m || !kind_arg(*m, *detail, kind::kWorkspace, 0, ier)) return host::kFailed;
    // One pass gathers the dittos of every workspace; the graph then follows them from the detail.
    std::map<int, std::vector<std::pair<int, int>>> dittos;
    for (int e = 1; e <= m->elements(); ++e)
        if (const Word* r = record(*m, e))
            if (const int child = ditto_detail(header(r), r)) dittos[header(r).workspace].push_back({child, e});
    std::vector<std::int32_t> found{*detail};
    std::vector<GraphRelation> rels;
    std::set<int> listed{*detail};
    // Goes by index because the body appends to found, which may move its storage and would
    // invalidate iterators.
    for (std::size_t i = 0; i < found.size(); ++i) {
        const auto it = dittos.find(found[i]);
        if (it == dittos.end()) continue;
        for (const auto& [child, ditto] : it->second) {
            // Each ditto gives a relation, but a detail is queued only the first time, which also
            // ends the walk when details place each other in a circle. If detail 5 holds dittos 8
            // and 9, both of detail 6, the list is 5, 6 and the relations are (5, 6, 8) and (5, 6,
            // 9).
            rels.push_back({found[i], child, ditto});
            if (listed.insert(child).second) found.push_back(child);
        }
    }
    return hand_over_graph(list_base, relation_base, found, rels, list, relations, ier);
}

// Needs no walk: one pass in element order lists every workspace, including those that no ditto
// places, and relates every ditto to the workspace in its header.
int dtlamdl(const void* list_base, const void* relation_base, int* list, int* relations, int* ier) {
    if (int e = host::journal::enter("DTLAMDL")) return host::fail(ier, e);
    Model* m = current_model(ier);
    if (!m) return host::kFailed;
    std::vector<std::int32_t> found;
    std::vector<GraphRelation> rels;
    for (int e = 1; e <= m->elements(); ++e) {
        const Word* r = record(*m, e);
        if (!r) continue;
        const Header h = header(r);
        if (h.type == kind::kWorkspace) found.push_back(e);
        if (const int child = ditto_detail(h, r)) rels.push_back({h.workspace, child, e});
    }
    return hand_over_graph(list_base, relation_base, found, rels, list, relations, ier);
}

}  // extern "C"
