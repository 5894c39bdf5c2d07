// The views of free parts and the services of the view tools (see part_views.h).
#include "host/ship/part_views.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/kernel/declared.h"
#include "host/lists/lists.h"
#include "host/lists/handle_lists.h"
#include "host/model/model.h"
#include "host/objects/objects.h"
#include "host/ship/free_parts.h"
#include "host/ship/ship_services.h"

namespace host::ship {
namespace part_views_store {

struct Store {
    std::map<std::pair<int, int>, PartViews> views;
    std::map<std::pair<int, int>, std::vector<int>> edges;
    std::map<std::pair<int, int>, int> axes;
    std::vector<std::pair<int, int>> copied;
    int next_list = 7001;
};

Store& store() {
    static Store s;
    return s;
}

int check_part(const int* model, const int* part, int* ier) {
    if (!host::objects::find({*model, *part}))
        return host::fail(ier, host::post_error(host::objects::err::kNoSuchObject, {}, {*part, *model}));
    return host::kOk;
}

// A new element of the model with the type, form and data block of another; 0 when it is none.
int copy_element(int model, int elem, int* copy, int* ier) {
    *copy = 0;
    host::model::Model* m = host::model::slot(model);
    const host::model::Word* rec = m ? host::model::record(*m, elem) : nullptr;
    if (!rec) return host::kOk;
    const host::model::Header h = host::model::header(rec);
    const auto b = host::model::block(rec);
    const std::vector<host::model::Word> words(b.begin(), b.end());
    if (int e = host::model::add_element(*m, h.type, h.form, words, copy)) return host::fail(ier, e);
    return host::kOk;
}

// The part's views as given, with a view list from when it has both.
void store_views(int model, int part, PartViews v) {
    if (v.views < 2) v.list = 0;
    else if (v.list == 0) v.list = store().next_list++;
    store().views[{model, part}] = v;
}

}  // namespace part_views_store

void set_part_views(int model, int part, int views, int view) {
    part_views_store::store_views(model, part, {views, view, part_views(model, part).list});
}
int view_list_of(int model, int part) { return part_views(model, part).list; }
bool is_view_list(int model, int handle) {
    if (handle == 0) return false;
    for (const auto& [key, v] : part_views_store::store().views)
        if (key.first == model && v.list == handle) return true;
    return false;
}
PartViews part_views(int model, int part) {
    const auto& v = part_views_store::store().views;
    const auto it = v.find({model, part});
    return it == v.end() ? PartViews{} : it->second;
}
void set_edges(int model, int geometry, std::vector<int> edges) {
    part_views_store::store().edges[{model, geometry}] = std::move(edges);
}
void set_placement_axis(int model, int member, int axis) { part_views_store::store().axes[{model, member}] = axis; }
const std::vector<std::pair<int, int>>& parts_copied() { return part_views_store::store().copied; }
void reset_part_views() { part_views_store::store() = part_views_store::Store{}; }

}  // namespace host::ship

extern "C" {

int gj7fptv(const int* model, const int* part, int* view, int* ier) {
    *view = 0;
    if (int e = host::journal::enter("GJ7FPTV", host::kernel::key_of({*part}))) return host::fail(ier, e);
    if (host::ship::part_views_store::check_part(model, part, ier)) return host::kFailed;
    *view = host::ship::part_views(*model, *part).view;
    return host::succeed(ier);
}

int gj7mvw(const int* model, const int* part, const int* view, int* ier) {
    if (int e = host::journal::enter("GJ7MVW", host::kernel::key_of({*part, *view}))) return host::fail(ier, e);
    if (host::ship::part_views_store::check_part(model, part, ier)) return host::kFailed;
    if (*view != 1 && *view != 2)
        return host::fail(ier, host::post_error(host::objects::err::kBadValue, {"VIEW"}, {*view}));
    host::ship::PartViews v = host::ship::part_views(*model, *part);
    v.view = *view;
    if (*view == 2) v.views = 2;
    if (v.views == 0) v.views = 1;
    host::ship::part_views_store::store_views(*model, *part, v);
    // A switched part is accepted as a step of its own: a later roll-back drops what was done
    // after it, not the switch.
    host::objects::checkpoint();
    return host::succeed(ier);
}

int gj7cfp(const int* model, const int* parts, int* copies, int* copied, int* ier) {
    using host::ship::part_views_store::store;
    *copies = *copied = 0;
    if (int e = host::journal::enter("GJ7CFP")) return host::fail(ier, e);
    std::vector<int> given;
    if (host::read_handles(*parts, given, ier)) return host::kFailed;
    std::vector<int> made, from, elements;
    // A copy that fails leaves nothing: the copies and edges made so far go again.
    auto failed = [&] {
        host::model::Model* m = host::model::slot(*model);
        for (int e : elements)
            if (m) host::model::erase_element(*m, e);
        for (int c : made) {
            store().edges.erase({*model, c});
            store().views.erase({*model, c});
            host::objects::remove({*model, c});
        }
        int scratch = 0;
        for (int* l : {copies, copied})
            if (*l) gusend(l, &scratch), *l = 0;
        return host::kFailed;
    };
    for (int p : given) {
        const host::objects::Object* o = host::objects::find({*model, p});
        if (!o) {
            host::fail(ier, host::post_error(host::objects::err::kNoSuchObject, {}, {p, *model}));
            return failed();
        }
        const std::string cls = o->cls, type = o->type;
        const int c = host::objects::create(*model, cls, ier, type);
        if (c == 0) return failed();
        made.push_back(c);
        from.push_back(p);
        // The copy is its own geometry element, which goes with it; its edges are new elements.
        host::ship::set_geometry_word(*model, c, c);
        const int geometry = host::ship::geometry_word(*model, p);
        if (const auto it = store().edges.find({*model, geometry}); geometry != 0 && it != store().edges.end()) {
            std::vector<int> edges;
            for (int e : it->second) {
                int copy = 0;
                if (host::ship::part_views_store::copy_element(*model, e, &copy, ier)) return failed();
                if (copy) edges.push_back(copy), elements.push_back(copy);
            }
            if (int e = host::objects::own_elements({*model, c}, edges)) {
                host::fail(ier, e);
                return failed();
            }
            store().edges[{*model, c}] = std::move(edges);
        }
        if (auto it = store().views.find({*model, p}); it != store().views.end())
            host::ship::part_views_store::store_views(*model, c, {it->second.views, it->second.view, 0});
    }
    if (host::new_handle_list(made, copies, ier) || host::new_handle_list(from, copied, ier)) return failed();
    for (std::size_t i = 0; i < made.size(); ++i) store().copied.emplace_back(from[i], made[i]);
    return host::succeed(ier);
}

int gj7cedg(const int* model, const int* geometry, int* edges, int* ier) {
    *edges = 0;
    if (int e = host::journal::enter("GJ7CEDG", host::kernel::key_of({*geometry}))) return host::fail(ier, e);
    const auto& all = host::ship::part_views_store::store().edges;
    const auto it = all.find({*model, *geometry});
    return host::new_handle_list(it == all.end() ? std::vector<int>{} : it->second, edges, ier) ? host::kFailed
                                                                                                : host::succeed(ier);
}

int sh2fwld(const int* model, const int* member, int* axis, int* ier) {
    *axis = 0;
    if (int e = host::journal::enter("SH2FWLD", host::kernel::key_of({*member}))) return host::fail(ier, e);
    if (host::ship::part_views_store::check_part(model, member, ier)) return host::kFailed;
    const auto& all = host::ship::part_views_store::store().axes;
    if (const auto it = all.find({*model, *member}); it != all.end()) *axis = it->second;
    return host::succeed(ier);
}

int gj7wend1(const int* model, const int* member, const int* end, const int* kind, const int* value,
             const char* name, const int* list1, const int* list2, const int* list3, int* ier,
             std::size_t name_len) {
    (void)value, (void)list1, (void)list2, (void)list3;
    if (int e = host::journal::enter("GJ7WEND1", host::kernel::key_of({*member, *end, *kind})))
        return host::fail(ier, e);
    if (host::ship::part_views_store::check_part(model, member, ier)) return host::kFailed;
    if ((*end != 1 && *end != 2) || (*kind != 1 && *kind != 2))
        return host::fail(ier, host::post_error(host::objects::err::kBadValue, {}, {*end, *kind}));
    host::ship::set_end_treatment(*model, *member, *end, *kind, std::string_view(name, name_len));
    return host::succeed(ier);
}

int sh2err(int* ier, const char* routine, std::size_t routine_len) {
    if (host::journal::enter("SH2ERR")) return host::kFailed;
    const int n = static_cast<int>(std::min<std::size_t>(routine_len, host::kNameLen));
    bftier(ier, routine, &n, routine_len);
    return gueror(ier);
}

}  // extern "C"
