// Supports of ship-structure parts and the support objects and location connections made on them.
#include "host/ship/support_objects.h"

#include <map>
#include <string>
#include <utility>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/kernel/parametric_solids.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/objects/objects.h"
#include "host/ship/profile_cutouts.h"
#include "host/ship/structure_links.h"

namespace {

namespace objects = host::objects;

struct SupportElement {
    int element = 0;
    bool temporary = false;
};
struct Construction {
    int kind = 0;
    bool temporaries = false;
};
struct Supports {
    std::map<std::pair<int, int>, int> curve_supports, buildable;
    std::map<std::pair<int, int>, SupportElement> elements;
    std::map<std::pair<int, int>, Construction> constructions;
    std::map<std::pair<int, int>, std::pair<int, std::vector<int>>> faces;
    std::map<std::pair<int, int>, int> sketch_handles;
    std::vector<int> sketches, refreshed;
};

Supports& supports() {
    static Supports s;
    return s;
}

int new_element(int model, int type, int* element, int* ier) {
    *element = 0;
    host::model::Model* m = host::model::slot(model);
    if (!m) return host::fail(ier, host::post_error(objects::err::kNoModel, {}, {model}));
    const host::model::Word w{};
    if (int e = host::model::add_element(*m, type, 1, {&w, 1}, element)) return host::fail(ier, e);
    return host::kOk;
}

}  // namespace

namespace host::ship {

void set_curve_support(int model, int part, int support) { supports().curve_supports[{model, part}] = support; }
void set_support_element(int model, int part, int element, bool temporary) {
    supports().elements[{model, part}] = {element, temporary};
}
int declared_support_element(int model, int part, int* temporary, int* support, int* ier) {
    const auto it = supports().elements.find({model, part});
    if (it == supports().elements.end()) return 0;
    if (it->second.temporary && new_element(model, 1, temporary, ier)) return host::kFailed;
    *support = it->second.element;
    return 1;
}
void set_buildable_support(int model, int part, int type) { supports().buildable[{model, part}] = type; }
void set_support_faces(int model, int part, int flag, std::vector<int> faces) {
    supports().faces[{model, part}] = {flag, std::move(faces)};
}
void set_solid_construction(int model, int element, int kind, bool temporaries) {
    supports().constructions[{model, element}] = {kind, temporaries};
}
const std::vector<int>& sketches_cleared() { return supports().sketches; }
void set_sketch_handle(int model, int part, int sketch) { supports().sketch_handles[{model, part}] = sketch; }
const std::vector<int>& sketches_refreshed() { return supports().refreshed; }
void reset_support_objects() { supports() = Supports{}; }

}  // namespace host::ship

extern "C" {

int gj7rcsu(const int* model, const int* part, int* support, int* value, int* ier) {
    *support = *value = 0;
    if (int e = host::journal::enter("GJ7RCSU")) return host::fail(ier, e);
    if (auto it = supports().curve_supports.find({*model, *part}); it != supports().curve_supports.end())
        *support = it->second;
    return host::succeed(ier);
}

int gj7cfpd(const int* model, const int* part, int* option, int* a, int* b, int* c, int* list, int* support,
            int* ier) {
    *a = *b = *c = *list = *support = 0;
    if (int e = host::journal::enter("GJ7CFPD")) return host::fail(ier, e);
    if (const auto f = supports().faces.find({*model, *part}); f != supports().faces.end()) {
        *option = f->second.first;
        const int four = 4;
        if (gusini(&four, list, ier)) return host::kFailed;
        for (int face : f->second.second) {
            unsigned char w[4];
            host::store_be32(w, static_cast<std::uint32_t>(face));
            int at = 0;
            if (guspus(list, w, &at, ier)) {
                int e = 0;
                gusend(list, &e);
                *list = 0;
                return host::kFailed;
            }
        }
    }
    const auto it = supports().buildable.find({*model, *part});
    if (it == supports().buildable.end()) return host::succeed(ier);
    const int four = 4;
    int work = *list;
    if (work == 0 && gusini(&four, &work, ier)) return host::kFailed;
    *list = 0;
    if (new_element(*model, it->second, support, ier)) {
        int e = 0;
        gusend(&work, &e);
        return host::kFailed;
    }
    *list = work;
    return host::succeed(ier);
}

int gj7msa(const int* model, const int* element, int* support, int* ier) {
    *support = 0;
    if (int e = host::journal::enter("GJ7MSA")) return host::fail(ier, e);
    int type = 0, form = 0;
    if (girtps(model, element, &type, &form, ier)) return host::kFailed;
    const char* cls = type == 2 || type == 3 || (type >= 20 && type <= 24) ? "J7CRVSUP" : "J7SURSUP";
    *support = objects::create(*model, cls, ier, {}, {}, {}, *element);
    if (!*support) return host::kFailed;
    // The element is the support's geometry, held as a graphic as group members are (where the
    // host declares the graphic class).
    if (!objects::class_known("F3DGRAPH")) return host::succeed(ier);
    if (!objects::find({*model, *element}))
        if (int e = objects::adopt({*model, *element}, "F3DGRAPH")) return host::fail(ier, e);
    if (int e = objects::link({*model, *support}, "HAS", "HAS_GRPH", {*model, *element})) return host::fail(ier, e);
    return host::succeed(ier);
}

int gj2erp(const int* model, const int* object, int* list, int* ier) {
    *list = 0;
    if (int e = host::journal::enter("GJ2ERP", std::to_string(*object))) return host::fail(ier, e);
    std::vector<int> elements;
    if (const std::vector<int>* declared = host::ship::declared_representation(*model, *object)) {
        elements = *declared;
    } else {
        const objects::Object* o = objects::find({*model, *object});
        if (!o) return host::fail(ier, host::post_error(objects::err::kNoSuchObject, {}, {*object}));
        if (o->element) elements.push_back(o->element);
        for (const objects::Ref& r : objects::related({*model, *object}, "HAS", "HAS_GRPH"))
            if (const objects::Object* g = objects::find(r); g && g->element) elements.push_back(g->element);
    }
    for (int element : elements)
        if (host::ship::push_handle(list, element, ier)) {
            int e = 0;
            if (*list) gusend(list, &e);
            *list = 0;
            return host::kFailed;
        }
    return host::succeed(ier);
}

int sh2asp(const int* model, const int* element, int* kind, int* value, int* first, int* second, int* value2,
           int* ier) {
    *kind = *value = *first = *second = *value2 = 0;
    if (int e = host::journal::enter("SH2ASP")) return host::fail(ier, e);
    const auto it = supports().constructions.find({*model, *element});
    if (it == supports().constructions.end()) {
        // A solid of the parametric store: its first component, named by its first face.
        if (const auto* s = host::kernel::solids::find(*model, *element); s && !s->components.empty()) {
            *kind = s->components.front().kind;
            *value = s->components.front().faces[0];
        }
        return host::succeed(ier);
    }
    if (it->second.temporaries) {
        if (new_element(*model, 1, first, ier)) return host::kFailed;
        if (new_element(*model, 1, second, ier)) {
            int e = 0;
            gieras(model, first, &e);
            *first = 0;
            return host::kFailed;
        }
    }
    *kind = it->second.kind;
    return host::succeed(ier);
}

int sh2ddsk(const int* model, const int* part, int* value, int* ier) {
    (void)model;
    *value = 0;
    if (int e = host::journal::enter("SH2DDSK")) return host::fail(ier, e);
    supports().sketches.push_back(*part);
    return host::succeed(ier);
}

int sh2uskc(const int* model, const int* part, int* sketch, int* ier) {
    *sketch = 0;
    if (int e = host::journal::enter("SH2USKC", std::to_string(*part))) return host::fail(ier, e);
    if (auto it = supports().sketch_handles.find({*model, *part}); it != supports().sketch_handles.end())
        *sketch = it->second;
    supports().refreshed.push_back(*part);
    return host::succeed(ier);
}

}  // extern "C"
