// The external objects of a stored detail or of the current model identified again against the
// stored object: the details its dittos place, in graph order, then (for a model) its symbols,
// sections and tools that came from the database library.
#include <algorithm>
#include <cstring>
#include <string_view>
#include <functional>
#include <queue>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "host/binder/call_by_name.h"
#include "host/callconv.h"
#include "host/dmhost/detail_queries.h"
#include "host/dmhost/external_identification.h"
#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "host/lists/lists.h"
#include "host/mmsession/objects.h"
#include "host/mmsession/references.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "pdmodsto/pdmodsto.h"
#include "pdstream/trace.h"

namespace {

constexpr int kNoRoom = 16150;        // a host table not made or grown
constexpr int kHostNoRoom = 36;       // the detail-list service's own word for it
constexpr int kNotAllFound = 16106;   // a warning: finished, some external objects not found
constexpr int kReferenceNote = 27;    // giucnv's remark, not an error
constexpr int kGraphType = 5;         // a detail identified through its graph
constexpr int kTableKind = 2, kRelationKind = -12;
constexpr int kRootStep = 50;
constexpr std::string_view kDatabase = "DATABASE";
constexpr std::size_t kOriginLen = 44;

struct Ids {
    const char *coid, *compid, *environment, *table;
    std::size_t coid_len, compid_len, environment_len, table_len;
};

// A table descriptor: handle, index from the base, count.
struct Desc {
    int handle = 0, index = 0, count = 0;
};

const void* base() { return host::table_anchor(); }

std::int32_t* ints(const Desc& d) { return host::table_at<std::int32_t>(base(), d.index, 4); }
std::int32_t* relation(const Desc& d, int i) { return host::table_at<std::int32_t>(base(), d.index, 12) + 3 * i; }

// Whether an origin text names the database library over all of its 44 characters.
bool from_database(std::string_view origin) {
    return origin.substr(0, kDatabase.size()) == kDatabase &&
           origin.find_first_not_of(' ', kDatabase.size()) == std::string_view::npos;
}

class Identify {
public:
    Identify(const Ids& ids, int* ier) : ids_(ids), ier_(ier) {}
    ~Identify() {
        int scratch = 0;
        for (Desc* d : {&roots_, &relation_flags_, &detail_flags_, &list_, &relations_})
            if (d->handle) detes(&d->handle, &scratch);
    }

    // Detail mode: a detail not of the graph type is identified as a whole.
    int detail(const int* detail) {
        start_ = *detail;
        int type = 0;
        if (dmjtyp(detail, &type, ier_)) return 1;
        if (type != kGraphType) return dma140(detail, ids_.coid, ids_.compid, ids_.environment, ids_.table, ier_,
                                              ids_.coid_len, ids_.compid_len, ids_.environment_len, ids_.table_len);
        int list[3] = {}, relations[3] = {};
        const int r = dtladet(detail, base(), base(), list, relations, ier_);
        take(list, relations);
        if (graph_failed(r)) return 1;
        return graph();
    }

    int model(const pdstream::Traced& t) {
        const host::model::Model* m = host::model::slot(host::model::current());
        start_ = m ? static_cast<int>(m->g(host::model::ges::kWorkspace)) : 0;
        int list[3] = {}, relations[3] = {};
        const int r = dtlamdl(base(), base(), list, relations, ier_);
        take(list, relations);
        if (graph_failed(r)) return 1;
        if (link_roots()) return 1;
        if (graph()) return 1;
        if (!all_found_) {
            if (t.items()) t.comment("WARNING 16106 ext obj not found");
            warned_ = true;
        }
        return elements(t);
    }

    bool warned() const { return warned_; }
    bool all_found() const { return all_found_; }

private:
    void take(const int* list, const int* relations) {
        list_ = {list[0], list[1], list[2]};
        relations_ = {relations[0], relations[1], relations[2]};
    }
    int graph_failed(int r) {
        if (!r) return 0;
        if (*ier_ == kHostNoRoom) *ier_ = host::post_error(kNoRoom);
        return 1;
    }
    int no_room() { return (*ier_ = host::post_error(kNoRoom)), 1; }

    int grow(Desc& d, int kind, int count) {
        if (altes(base(), &kind, &count, &d.index, &d.handle, ier_)) return no_room();
        return 0;
    }

    // Details of the model that no ditto places hang from the model's own workspace.
    int link_roots() {
        std::unordered_map<int, bool> placed;
        for (int r = 0; r < relations_.count; ++r) placed[relation(relations_, r)[1]] = true;
        int capacity = 0;
        for (int i = 0; i < list_.count; ++i) {
            const int d = ints(list_)[i];
            if (d == start_ || placed.count(d)) continue;
            if (roots_.count == capacity) {
                capacity += kRootStep;
                if (grow(roots_, kTableKind, capacity)) return 1;
            }
            ints(roots_)[roots_.count++] = d;
        }
        if (roots_.count == 0) return 0;
        const int old = relations_.count;
        if (grow(relations_, kRelationKind, old + roots_.count)) return 1;
        for (int i = 0; i < roots_.count; ++i) {
            std::int32_t* r = relation(relations_, old + i);
            r[0] = start_, r[1] = ints(roots_)[i], r[2] = 0;
        }
        relations_.count = old + roots_.count;
        return 0;
    }

    int identify(int parent, int child) {
        int found = 0;
        if (dmm140(&start_, &parent, &child, ids_.coid, ids_.compid, ids_.environment, ids_.table, &found, ier_,
                   ids_.coid_len, ids_.compid_len, ids_.environment_len, ids_.table_len))
            return 1;
        if (!found) all_found_ = false;
        return 0;
    }

    // Each detail once, through the first relation whose parent is identified, the relations taken
    // pass by pass in table order: a relation comes up in the pass in which its parent was
    // identified when it lies after that point, else in the next pass. Taking them in that order
    // (pass, position) gives the calls of repeated passes, with work that grows with the size of
    // the graph rather than with its depth times its size. What no path from the start reaches is
    // not found.
    int graph() {
        if (list_.count && grow(detail_flags_, kTableKind, list_.count)) return 1;
        if (relations_.count && grow(relation_flags_, kTableKind, relations_.count)) return 1;
        std::unordered_map<int, int> position;  // the last position of each detail
        for (int i = 0; i < list_.count; ++i) position[ints(list_)[i]] = i;
        std::unordered_map<int, std::vector<int>> from;  // the relations of each parent
        for (int r = 0; r < relations_.count; ++r) from[relation(relations_, r)[0]].push_back(r);

        using Turn = std::pair<long, int>;  // pass, relation
        std::priority_queue<Turn, std::vector<Turn>, std::greater<>> due;
        std::unordered_set<int> identified;
        const auto mark = [&](int d, Turn at) {
            identified.insert(d);
            if (const auto it = position.find(d); it != position.end()) ints(detail_flags_)[it->second] = 1;
            if (const auto it = from.find(d); it != from.end())
                for (const int r : it->second) due.push({r > at.second ? at.first : at.first + 1, r});
        };
        mark(start_, {1, -1});
        while (!due.empty()) {
            const Turn at = due.top();
            due.pop();
            const int r = at.second;
            ints(relation_flags_)[r] = 1;
            const int parent = relation(relations_, r)[0], child = relation(relations_, r)[1];
            if (identified.count(child)) continue;
            if (identify(parent, child)) return 1;
            mark(child, at);
        }
        for (int r = 0; r < relations_.count; ++r)
            if (!identified.count(relation(relations_, r)[1])) all_found_ = false;
        return 0;
    }

    // The symbols, sections and tools whose library origin is the database.
    int elements(const pdstream::Traced& t) {
        all_found_ = true;
        int model = 0;
        if (giunum(&model)) return (*ier_ = host::post_error(host::mmsession::err::kNoHostModel, {}, {0})), 1;
        if (walk(model, gissym, false)) return 1;
        static constexpr std::string_view kSections = "GISSEC";
        if (bndexis(host::model::kSectionsModule, kSections.data(), std::strlen(host::model::kSectionsModule),
                    kSections.size()) &&
            walk(model, gissec, false))
            return 1;
        if (walk(model, gistoo, true)) return 1;
        if (!all_found_) {
            if (t.items()) t.comment("WARNING Ext Obj Identification not found");
            warned_ = true;
        }
        return 0;
    }

    int convert(int elem, int* ref, int* kind) {
        int type = 0, fourth = 0;
        if (giucnv(&elem, ref, &type, kind, &fourth, ier_)) {
            if (*ier_ != kReferenceNote) return 1;
            *ier_ = 0;
        }
        return 0;
    }

    int walk(int model, int (*step)(const int*, int*, int*, int*), bool tools) {
        int cursor = 0;
        for (;;) {
            int next = cursor, end = 0;
            if (step(&model, &next, &end, ier_)) return 1;
            if (end) return 0;
            int ref = 0, kind = 0;
            if (tools) {
                if (convert(next, &ref, &kind)) return 1;
                if (kind != 1 && kind != 2 && kind != 4 && kind != 8) {
                    cursor = next;
                    continue;
                }
            }
            int origin_kind = 0;
            char name1[8], name2[8], origin[kOriginLen];
            if (glrdat(&model, &next, &origin_kind, name1, name2, origin, ier_, sizeof name1, sizeof name2,
                       sizeof origin))
                return 1;
            if (origin_kind == 1 && from_database({origin, kOriginLen})) {
                if (!tools && convert(next, &ref, &kind)) return 1;
                if (identify(start_, ref)) return 1;
            }
            cursor = next;
        }
    }

    Ids ids_;
    int* ier_;
    int start_ = 0;
    Desc list_, relations_, roots_, detail_flags_, relation_flags_;
    bool all_found_ = true, warned_ = false;
};

int run(const char* routine, const int* detail, const Ids& ids, int* ier) {
    static host::dmtrace::Block dda = host::dmtrace::block("DMCDDA"), cmda = host::dmtrace::block("DMCMDA");
    const pdstream::Traced t(detail ? dda : cmda);
    host::set_gmacer_name(routine);
    if (t.level() >= 3) {
        if (detail) t.value("<IN : DETAIL      >", *detail);
        static constexpr std::string_view kCoid = "<IN : $COID       >", kCompid = "<IN : $COMPID     >";
        dmtwhx(ids.coid, kCoid.data(), std::min<std::size_t>(ids.coid_len, 8), kCoid.size());
        dmtwhx(ids.compid, kCompid.data(), std::min<std::size_t>(ids.compid_len, 8), kCompid.size());
        t.text("<IN : ENVIRONMENT >", ids.environment, std::min<std::size_t>(ids.environment_len, 8));
        t.text("<IN : TABLE       >", ids.table, std::min<std::size_t>(ids.table_len, 18));
    }
    *ier = 0;
    int r = 0;
    bool warned = false;
    {
        Identify id(ids, ier);
        if (detail) {
            r = id.detail(detail);
            if (!r && !id.all_found()) {
                if (t.items()) t.comment("WARNING 16106 ext obj not found");
                warned = true;
            }
        } else {
            r = id.model(t);
            warned = !r && id.warned();
        }
    }
    if (!r && warned) *ier = host::post_error(kNotAllFound);
    return t.exit(r, ier);
}

}  // namespace

extern "C" {

int dmcdda(const int* detail, const char* coid, const char* compid, const char* environment, const char* table,
           int* ier, std::size_t coid_len, std::size_t compid_len, std::size_t environment_len,
           std::size_t table_len) {
    return run("DMCDDA", detail,
               {coid, compid, environment, table, coid_len, compid_len, environment_len, table_len}, ier);
}

int dmcmda(const char* coid, const char* compid, const char* environment, const char* table, int* ier,
           std::size_t coid_len, std::size_t compid_len, std::size_t environment_len, std::size_t table_len) {
    return run("DMCMDA", nullptr,
               {coid, compid, environment, table, coid_len, compid_len, environment_len, table_len}, ier);
}

}  // extern "C"
