// The models of the multi-model session: what is loaded for each host model number, the model
// descriptor areas and the posted warnings.
#include "host/mmsession/models.h"
#include "host/mmsession/update_state.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "host/callconv.h"
#include "host/dmhost/data_areas.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/mmsession/internal.h"
#include "host/mmsession/mmsession.h"
#include "host/mmsession/objects.h"
#include "host/mmsession/references.h"
#include "host/model/model.h"

namespace host::mmsession {
namespace {

namespace hm = host::model;

constexpr int kMemoryRecord = 401;
constexpr int kOverlayType = kModelElementType;
constexpr int kModelForm = 1, kOverlayForm = 2;

struct Models {
    std::map<int, Loaded> loaded;  // by host model number
    int warning = 0;               // the warning of the next load
    std::vector<int> warnings;     // posted with mdlwput
    std::set<std::int64_t> areas;  // descriptor areas open
    std::int64_t next_area = 0;
};

Models& models() {
    static Models m;
    return m;
}

// A host model number: a slot of the model table other than the meta model's.
bool number_ok(int n) { return n >= 1 && n <= hm::kSlots && n != kMetaModel; }

// The number whose model element or overlay element is elem; 0 when none.
int number_of_model(int elem) {
    for (const auto& [n, l] : models().loaded)
        if (l.element == elem) return n;
    return 0;
}
std::pair<int, std::size_t> overlay_of(int elem) {
    for (const auto& [n, l] : models().loaded)
        for (std::size_t i = 0; i < l.overlays.size(); ++i)
            if (l.overlays[i].element == elem) return {n, i};
    return {0, 0};
}

void erase(int elem);

// The record of a model for a number, made (with its model in the table) when needed.
Loaded* load(int number, int* ier) {
    if (!number_ok(number)) {
        refuse(ier, err::kNoHostModel, {number});
        return nullptr;
    }
    Loaded& l = models().loaded[number];
    // A model deleted from its number outside the session leaves nothing loaded there.
    if (l.element != 0 && object_live(l.element) && !hm::slot(number)) {
        // Nor does its model object keep the number as memory, for the next model put there.
        forget_zone_memory(container_of(l.active), number);
        for (const auto& o : l.overlays) erase(o.element);
        erase(l.element);
    }
    if (l.element == 0 || !object_live(l.element)) {
        l = Loaded{};
        l.element = make_object(kModelElementType, kModelForm);
        if (l.element == 0) {
            models().loaded.erase(number);
            refuse(ier, hm::err::kModelFull);
            return nullptr;
        }
        const int memory[7] = {0, 0, 0, 0, 0, number, 0};
        write_record(l.element, kMemoryRecord, memory, {});
    }
    if (!hm::slot(number)) {
        // The model is loaded into the table; the current model stays what it was.
        forget_overlay_memory(number);
        const int cur = hm::current();
        hm::put(number, hm::make_model(100000.0, 1.0));
        if (cur != 0) hm::make_current(cur);
    }
    return &l;
}

// Result of a load: 2 with the warning asked for.
int loaded_result(int* ier) {
    if (const int w = std::exchange(models().warning, 0)) {
        *ier = host::post_error(w);
        return 2;
    }
    return host::succeed(ier);
}

void erase(int elem) {
    if (!object_live(elem)) return;
    hm::erase_element(*hm::slot(kMetaModel), elem);
}

}  // namespace

void forget_overlay_memory(int number) {
    for (const auto& [n, l] : models().loaded)
        for (const auto& o : l.overlays) forget_zone_memory(container_of(o.model_object), number);
}

int create_active(int number, int model_object, int* ier) {
    Loaded* l = load(number, ier);
    if (!l) return host::kFailed;
    l->active = model_object;
    return host::succeed(ier);
}

std::optional<Loaded> loaded(int number) {
    const auto it = models().loaded.find(number);
    if (it == models().loaded.end() || !object_live(it->second.element) || !hm::slot(number)) return std::nullopt;
    return it->second;
}

void warn_next_load(int code) { models().warning = code; }
std::vector<int> posted_warnings() { return models().warnings; }
int open_descriptor_areas() { return static_cast<int>(models().areas.size()); }

void reset_models() { models() = Models{}; }
bool area_open(std::int64_t area) { return models().areas.count(area) != 0; }

}  // namespace host::mmsession

using namespace host::mmsession;

extern "C" {

int mdabeg(std::int64_t* area, int* ier) {
    if (int e = host::journal::enter("MDABEG")) return host::fail(ier, e);
    *area = ++models().next_area;
    models().areas.insert(*area);
    return host::succeed(ier);
}

int mdaend(std::int64_t* area, int* ier) {
    if (int e = host::journal::enter("MDAEND")) return host::fail(ier, e);
    if (!models().areas.erase(*area)) return refuse(ier, err::kNoDescriptorArea);
    *area = 0;
    return host::succeed(ier);
}

int guemda(const std::int64_t* area, const int*, const int*) {
    if (host::journal::enter("GUEMDA")) return 1;
    return models().areas.count(*area) ? 0 : 1;
}

int mdmdef(const int* model, const int* count, const std::int64_t* area, int* ier) {
    if (int e = host::journal::enter("MDMDEF")) return host::fail(ier, e);
    const int n = number_of_model(*model);
    // Of a zone object, the count is the item its description is kept under.
    if (n == 0 && object_live(*model)) return define_description(*model, *count, *area, ier) ? 1 : 0;
    if (n == 0) return refuse(ier, err::kNoHostModel, {*model});
    if (!models().areas.count(*area)) return refuse(ier, err::kNoDescriptorArea);
    models().loaded[n].warnings = *count;
    return host::succeed(ier);
}

int mdlwini() {
    models().warnings.clear();
    return host::journal::enter("MDLWINI") ? 1 : 0;
}

int mdlwput(const int* code, int* ier) {
    if (int e = host::journal::enter("MDLWPUT")) return host::fail(ier, e);
    models().warnings.push_back(*code);
    return host::succeed(ier);
}

int ldmxini(int* first, int* second, int* third, int* fourth, int* ier) {
    if (int e = host::journal::enter("LDMXINI")) return host::fail(ier, e);
    *first = int(hm::kDefaultIndexEntries);
    *second = int(hm::kDefaultDataWords);
    *third = *fourth = 0;
    return host::succeed(ier);
}

int mdlcre(const int*, const int*, const int*, const int*, const int*, const int* model_object, int* ier) {
    if (int e = host::journal::enter("MDLCRE")) return host::fail(ier, e);
    // The active model is made in the current number, the work model's.
    const int cur = hm::current();
    return host::mmsession::create_active(cur != kMetaModel ? cur : 0, *model_object, ier);
}

int mdlact(const int* number, const int* model_object, const int*, const int*, int* ier) {
    if (int e = host::journal::enter("MDLACT")) return host::fail(ier, e);
    // The model object's model comes into the number; nothing changes when it cannot be read.
    const int zone = container_of(*model_object);
    BroughtModel brought;
    if (number_ok(*number) && bring_zone_model(zone, *number, &brought, ier)) return host::kFailed;
    // The number holds another model object's memory: putting a model there would lose it.
    if (brought.model && hm::slot(*number) && memory_model(*number))
        return host::fail(ier, host::post_error(err::kPlaceTaken, {std::to_string(*number)}));
    Loaded* l = load(*number, ier);
    if (!l) return host::kFailed;
    if (l->active != *model_object) {
        const int old = container_of(l->active);
        if (old != zone) forget_zone_memory(old, *number);
    }
    if (brought.model) {
        const int cur = hm::current();
        hm::put(*number, std::move(brought.model));
        host::dmareas::forget_model(*number);
        if (cur != 0 && cur != brought.from) hm::make_current(cur);
        settle_zone_model(zone, *number, brought);
    }
    l->active = *model_object;
    return loaded_result(ier);
}

int mdlovl(const int* number, const int* model_object, int* overlay, int* overlay_number, int* ier) {
    *overlay = *overlay_number = 0;
    if (int e = host::journal::enter("MDLOVL")) return host::fail(ier, e);
    const auto it = models().loaded.find(*number);
    if (it == models().loaded.end() || !object_live(it->second.element))
        return refuse(ier, err::kNoHostModel, {*number});
    Loaded& l = it->second;
    if (static_cast<int>(l.overlays.size()) >= kMaxOverlays) return refuse(ier, err::kOverlaysFull, {*number});
    const int e = make_object(kOverlayType, kOverlayForm);
    if (e == 0) return refuse(ier, hm::err::kModelFull);
    l.overlays.push_back({e, *model_object, 0, std::nullopt});
    *overlay = e;
    *overlay_number = static_cast<int>(l.overlays.size());
    return loaded_result(ier);
}

int mdlmov(const int* overlay, const double* placement, int* ier) {
    if (int e = host::journal::enter("MDLMOV")) return host::fail(ier, e);
    const auto [n, i] = overlay_of(*overlay);
    if (n == 0) return refuse(ier, err::kNoHostModel, {*overlay});
    std::array<double, 12> p;
    std::copy(placement, placement + 12, p.begin());
    models().loaded[n].overlays[i].moved = p;
    return host::succeed(ier);
}

int mdldrp(const int* model, int* ier) {
    if (int e = host::journal::enter("MDLDRP")) return host::fail(ier, e);
    const int m = *model;
    if (m < 0) {
        const int n = number_of_model(-m);
        if (n == 0) return refuse(ier, err::kNoHostModel, {m});
        for (const auto& o : models().loaded[n].overlays) erase(o.element);
        models().loaded[n].overlays.clear();
        return host::succeed(ier);
    }
    if (const int n = number_of_model(m)) {
        const Loaded l = models().loaded[n];
        // The zone's memory goes with the model unloaded: the number may take another model.
        forget_zone_memory(container_of(l.active), n);
        for (const auto& o : l.overlays) erase(o.element);
        erase(l.element);
        models().loaded.erase(n);
        hm::remove(n);
        return host::succeed(ier);
    }
    const auto [n, i] = overlay_of(m);
    if (n == 0) return refuse(ier, err::kNoHostModel, {m});
    auto& list = models().loaded[n].overlays;
    erase(list[i].element);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    return host::succeed(ier);
}

int mdldal(const int* zone, int* ier) {
    if (int e = host::journal::enter("MDLDAL")) return host::fail(ier, e);
    if (!object_live(*zone)) return refuse(ier, err::kNoSuchObject, {*zone});
    release_zone_model(*zone);
    erase_record(*zone, kMemoryRecord);
    return host::succeed(ier);
}

int mdlqry(const int* number, const int*, int* model, int* missing, int* ier) {
    if (int e = host::journal::enter("MDLQRY")) return host::fail(ier, e);
    const auto l = loaded(*number);
    *model = l ? l->element : 0;
    *missing = l ? 0 : 1;
    return host::succeed(ier);
}

int ldm4cur(int* model, int* missing, int* ier) {
    if (int e = host::journal::enter("LDM4CUR")) return host::fail(ier, e);
    const auto l = loaded(hm::current());
    *model = l ? l->element : 0;
    *missing = l ? 0 : 1;
    return host::succeed(ier);
}

int ldm4dno(const int* model, const int* n, int* overlay, int* end, int* ier) {
    if (int e = host::journal::enter("LDM4DNO")) return host::fail(ier, e);
    const int number = number_of_model(*model);
    if (number == 0) return refuse(ier, err::kNoHostModel, {*model});
    const auto& list = models().loaded[number].overlays;
    const bool in = *n >= 1 && *n <= static_cast<int>(list.size());
    *overlay = in ? list[static_cast<std::size_t>(*n - 1)].element : 0;
    *end = in ? 0 : 1;
    return host::succeed(ier);
}

int mdlvis(const int* model, const int*, const int* visualisation, int* ier) {
    if (int e = host::journal::enter("MDLVIS")) return host::fail(ier, e);
    // The model's own graphic element shows it as well.
    if (const int n = number_of_model(*model)) {
        models().loaded[n].visualisation = *visualisation;
    } else {
        const auto [o, i] = overlay_of(*model);
        if (o == 0) return refuse(ier, err::kNoHostModel, {*model});
        models().loaded[o].overlays[i].visualisation = *visualisation;
    }
    set_visualisation(*model, *visualisation);
    return host::succeed(ier);
}

int mdlwa(const int* number, int* visu, int* ier) {
    *visu = 0;
    if (int e = host::journal::enter("MDLWA")) return host::fail(ier, e);
    const auto l = loaded(*number);
    if (!l) return refuse(ier, err::kNoHostModel, {*number});
    // A visu object shows its model through its first relation.
    const int last = hm::slot(kMetaModel) ? hm::slot(kMetaModel)->elements() : 0;
    for (int e = 1; e <= last; ++e) {
        const auto r = relations(e);
        if (!r.empty() && r[0].first == l->element && object_live(e)) {
            *visu = e;
            break;
        }
    }
    return host::succeed(ier);
}

int mdlaw(const int* visu, int* flag, int* number, int* ier) {
    *flag = *number = 0;
    if (int e = host::journal::enter("MDLAW")) return host::fail(ier, e);
    if (!object_live(*visu)) return refuse(ier, err::kNoSuchObject, {*visu});
    const auto r = relations(*visu);
    if (!r.empty()) {
        const int n = number_of_model(r[0].first);
        if (n != 0 && object_live(r[0].first)) {
            *flag = 1;
            *number = n;
        }
    }
    return host::succeed(ier);
}

int mdlight(int* mode, const int*) {
    *mode = 0;
    return host::journal::enter("MDLIGHT") ? 1 : 0;
}

int ldm1sta(const int*) { return host::journal::enter("LDM1STA") ? 1 : 0; }
int ldmbeg(const int*) { return host::journal::enter("LDMBEG") ? 1 : 0; }

int ldmasm(const int*, int* answer, int* ier) {
    *answer = 0;
    if (int e = host::journal::enter("LDMASM")) return host::fail(ier, e);
    return host::succeed(ier);
}

}  // extern "C"
