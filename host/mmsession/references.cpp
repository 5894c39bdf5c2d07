// The host's reference services: descriptor areas filled from model references, the description
// items of zone objects, and the models of zone objects loaded from and written to their places.
#include "host/mmsession/references.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmhost/data_areas.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/mmsession/internal.h"
#include "host/mmsession/mmsession.h"
#include "host/mmsession/models.h"
#include "host/mmsession/objects.h"
#include "host/mmsession/update_state.h"
#include "host/model/model.h"

namespace host::mmsession {
namespace {

namespace hm = host::model;

using AreaFields = std::map<std::string, std::string>;
constexpr int kZoneMemoryRecord = 401;
constexpr int kOriginItem = 20;
constexpr int kMaxReferenceLen = 1024;
constexpr int kWriteMarkVariable = 93;
constexpr int kUpdateRecord = 253, kOriginNewer = 1;

// Whether index entries and data words asked for a model stay within what a model may hold.
bool within_model_bounds(int index, int data) noexcept {
    return std::int64_t{index} <= std::int64_t(hm::kDefaultIndexEntries) &&
           std::int64_t{data} <= std::int64_t(hm::kDefaultDataWords);
}
int refuse_too_large(int* ier) {
    return refuse(ier, hm::err::kModelTooLarge,
                  {int(hm::kDefaultIndexEntries), int(hm::kDefaultDataWords)});
}

// The type word of a file name whose extension is not the host's own ".vlm": the extension with
// its point in lower case, blank-padded to 8; empty for a native file or one without extension.
// The export compares the word as written, and "x.DXF" names a DXF file as "x.dxf" does.
std::string foreign_type(const std::string& place) {
    const std::string leaf = std::filesystem::path(place).filename().string();
    const auto dot = leaf.rfind('.');
    if (dot == std::string::npos || dot == 0) return {};
    std::string ext = host::lower(leaf.substr(dot));
    // The host writes its own model files, under either ending.
    if (ext == ".vlm" || ext == ".model") return {};
    ext.resize(8, ' ');
    return ext;
}

const host::Bound<int(const int*, const int*, const char*, const int*, const char*, int*, std::size_t, std::size_t)>
    mdlwrx_by_name{"MULTIMDL", "MDLWRX"};

struct References {
    std::map<std::int64_t, AreaFields> areas;           // the content of open descriptor areas
    std::map<int, std::map<int, AreaFields>> described;  // zone object -> item -> fields
    std::map<std::string, std::vector<unsigned char>> kept;  // method + place -> image (not files)
    std::vector<std::pair<int, int>> messages;
    std::set<int> held;  // model numbers loaded for zone objects
    bool uncontrolled = false;
};

References& reference_state() {
    static References r;
    return r;
}

int reference_method_code(std::string_view m) {
    static constexpr std::string_view kMethods[] = {"FILE", "USER", "DBMS", "KWIL", "PART", "SPOL"};
    for (std::size_t i = 0; i < std::size(kMethods); ++i)
        if (m == kMethods[i]) return static_cast<int>(i) + 1;
    return 0;
}

std::string place_key(std::string_view method, std::string_view place) {
    return std::string(method) + '\n' + std::string(place);
}

// An open area's fields; posts the error when the area is not open.
AreaFields* area_fields(std::int64_t area, int* ier) {
    if (!area_open(area)) {
        refuse(ier, err::kNoDescriptorArea);
        return nullptr;
    }
    return &reference_state().areas[area];
}

const AreaFields* description_item(int zone, int item) {
    const auto z = reference_state().described.find(zone);
    if (z == reference_state().described.end()) return nullptr;
    const auto i = z->second.find(item);
    return i == z->second.end() ? nullptr : &i->second;
}

std::string field_of(const AreaFields& f, const std::string& k) {
    const auto it = f.find(k);
    return it == f.end() ? std::string() : it->second;
}

// The memory record of a zone object: its number when its model is in the table, else 0.
int zone_memory_number(int zone) {
    const auto r = record_ints(zone, kZoneMemoryRecord);
    if (r.size() < 6 || !hm::slot(r[5])) return 0;
    return r[5];
}

// The host model that holds what a number shows: a model read into the work area keeps its
// elements under the number its zone object's memory names, not under the work area's number.
int shown_number(int number) {
    const auto l = loaded(number);
    const int zone = l ? container_of(l->active) : 0;
    const int n = zone ? zone_memory_number(zone) : 0;
    return n ? n : number;
}

void mark_controlled_write() {
    if (std::exchange(reference_state().uncontrolled, false)) return;
    static const int number = kWriteMarkVariable, read = 1, write = 2;
    int v = 0;
    ldmvdyn(&number, &read, &v);
    v |= 1;
    ldmvdyn(&number, &write, &v);
}

// 0 when the number, not the meta model, became current.
int switch_to(int number) { return number != kMetaModel && hm::make_current(number) ? 0 : 1; }

// The model at the place an origin description names: false with the error posted when the place
// is damaged, true with no model when nothing is stored there.
// A database reference naming a model row: 8 characters of the database, then the environment
// (8), the table (18), the part's and the model's identifiers (8 each).
constexpr std::size_t kStoredRowReferenceLen = 50;

const host::Bound<int(const void*, const std::int64_t*, int*)> dmgrem_by_name{"PDMODSTO", "DMGREM"};

// The stored model of the row the reference names, read by the data-management reader into a
// number of its own, which is given up again; false (ier set) when the reader fails.
bool read_stored_row(std::string_view place, std::unique_ptr<hm::Model>* m, int* ier) {
    const int n = free_model_number();
    if (n == 0) return host::fail(ier, host::post_error(hm::err::kModelFull)), false;
    const int was = hm::current();
    hm::put(n, hm::make_model(100000.0, 1.0, true));
    hm::make_current(n);
    std::int64_t area = 0;
    bool ok = mdabeg(&area, ier) == 0;
    const struct {
        const char* key;
        std::size_t at, len;
    } fields[] = {{"ENV ", 8, 8}, {"TAB ", 16, 18}, {"COID", 34, 8}, {"COMP", 42, 8}};
    for (const auto& k : fields) {
        if (!ok) break;
        const std::string value(place.substr(k.at, k.len));
        const int one = 1, len = int(value.size());
        ok = mdacre(&area, k.key, "C", &one, &len, value.data(), ier, 4, 1, value.size()) == 0;
    }
    if (ok) ok = dmgrem_by_name(nullptr, &area, ier) == 0;
    if (area != 0) {
        int own = 0;
        mdaend(&area, &own);
    }
    if (ok) {
        std::string why;
        *m = hm::read_image(hm::image(*hm::slot(n)), &why);
    }
    hm::remove(n);
    host::dmareas::forget_model(n);
    if (was != 0 && was != n) hm::make_current(was);
    return ok && *m != nullptr;
}

bool read_origin(const AreaFields& f, std::unique_ptr<hm::Model>* m, int* ier) {
    const std::string method = field_of(f, "TYPE"), place = field_of(f, "REF");
    std::string why;
    if (method == "FILE") {
        // A file that is not there holds nothing; one that cannot be read is damaged.
        std::error_code ec;
        if (!std::filesystem::exists(place, ec)) return true;
        *m = hm::read_file(place, &why);
    } else {
        const auto it = reference_state().kept.find(place_key(method, place));
        if (it != reference_state().kept.end()) {
            *m = hm::read_image(it->second, &why);
        } else {
            // A model row's reference that no write of this session kept: the row is read from the
            // database, as another session stored it.
            if (method != "DBMS" || place.size() < kStoredRowReferenceLen) return true;
            if (!read_stored_row(place, m, ier)) return false;
            return true;
        }
    }
    if (!*m) {
        host::fail(ier, host::post_error(err::kDamagedPlace, {place, why}));
        return false;
    }
    return true;
}
}  // namespace

int free_model_number() {
    for (int n = 1; n <= hm::kSlots; ++n)
        if (n != kMetaModel && !hm::slot(n)) return n;
    return 0;
}

// Puts a model into a free number without changing the current model; 0 when the table is full.
int put_loaded_model(std::unique_ptr<hm::Model> m) {
    const int n = free_model_number();
    if (n == 0) return 0;
    forget_overlay_memory(n);
    const int cur = hm::current();
    hm::put(n, std::move(m));
    if (cur != 0) hm::make_current(cur);
    reference_state().held.insert(n);
    return n;
}

namespace {
void set_zone_memory(int zone, int number) {
    auto r = record_ints(zone, kZoneMemoryRecord);
    r.resize(7, 0);
    r[5] = number;
    write_record(zone, kZoneMemoryRecord, r, {});
}
std::unique_ptr<hm::Model> copy_of(int slot, int* ier) {
    std::string why;
    auto m = hm::read_image(hm::image(*hm::slot(slot)), &why);
    if (!m) host::fail(ier, host::post_error(err::kDamagedPlace, {std::to_string(slot), why}));
    return m;
}
}  // namespace

bool bring_zone_model(int zone, int number, BroughtModel* out, int* ier) {
    if (zone == 0 || !object_live(zone)) return false;
    const int m = zone_memory_number(zone);
    if (m == number) return false;
    if (m != 0) {
        out->model = copy_of(m, ier);
        if (!out->model) return true;
        // A number the session shows keeps its model; the other gets a copy.
        out->settle = !loaded(m);
        out->from = out->settle ? m : 0;
        return false;
    }
    const AreaFields* f = description_item(zone, kOriginItem);
    if (!f) return false;
    if (!read_origin(*f, &out->model, ier)) return true;
    out->settle = out->model != nullptr;
    return false;
}

void settle_zone_model(int zone, int number, const BroughtModel& b) {
    if (!b.settle) return;
    set_zone_memory(zone, number);
    reference_state().held.erase(number);
    if (b.from == 0) return;
    reference_state().held.erase(b.from);
    const bool was_current = hm::current() == b.from;
    hm::remove(b.from);
    host::dmareas::forget_model(b.from);
    if (was_current) hm::make_current(number);
}

void forget_zone_memory(int zone, int number) {
    if (zone == 0 || !object_live(zone)) return;
    // The record, not the table: the number may have been deleted already.
    const auto r = record_ints(zone, kZoneMemoryRecord);
    if (r.size() >= 6 && r[5] == number) erase_record(zone, kZoneMemoryRecord);
}
bool memory_model(int number) { return reference_state().held.count(number) && !loaded(number); }

bool define_description(int zone, int item, std::int64_t area, int* ier) {
    const AreaFields* f = area_fields(area, ier);
    if (!f) return true;
    reference_state().described[zone][item] = *f;
    return false;
}

std::optional<std::vector<unsigned char>> stored(std::string_view method, std::string_view place) {
    if (method == "FILE") {
        std::string why;
        const auto m = hm::read_file(std::string(place), &why);
        if (!m) return std::nullopt;
        return hm::image(*m);
    }
    const auto it = reference_state().kept.find(place_key(method, place));
    if (it == reference_state().kept.end()) return std::nullopt;
    return it->second;
}

void store(std::string_view method, std::string_view place, std::vector<unsigned char> image) {
    reference_state().kept[place_key(method, place)] = std::move(image);
}

std::vector<std::pair<std::string, std::string>> description(int zone, int item) {
    const AreaFields* f = description_item(zone, item);
    return f ? std::vector<std::pair<std::string, std::string>>(f->begin(), f->end())
             : std::vector<std::pair<std::string, std::string>>{};
}

void release_zone_model(int zone) {
    const int n = zone_memory_number(zone);
    if (n != 0 && reference_state().held.erase(n) && !loaded(n)) {
        hm::remove(n);
        // Its description goes with it: the next model read gets this number.
        host::dmareas::forget_model(n);
    }
}

void uncontrolled_next_write() { reference_state().uncontrolled = true; }
std::vector<std::pair<int, int>> messages() { return reference_state().messages; }
void reset_references() { reference_state() = References{}; }

}  // namespace host::mmsession

using namespace host::mmsession;
namespace hm = host::model;

extern "C" {

int mrefmda(const char* method, const int* length, const char* reference, const std::int64_t* area, char* name,
            int* code, int* ier, std::size_t method_len, std::size_t reference_len, std::size_t name_len) {
    *code = 0;
    std::memset(name, ' ', name_len);
    const std::string_view m(method, std::min<std::size_t>(method_len, 4));
    if (int e = host::journal::enter("MREFMDA", m)) return host::fail(ier, e);
    const int c = reference_method_code(m);
    if (c == 0) return host::fail(ier, host::post_error(err::kBadMethod, {m}));
    if (*length < 1 || *length > kMaxReferenceLen || static_cast<std::size_t>(*length) > reference_len)
        return refuse(ier, err::kBadReference, {*length});
    AreaFields* f = area_fields(*area, ier);
    if (!f) return host::kFailed;
    std::string text(reference, static_cast<std::size_t>(*length));
    // A file reference is a blank-padded field: its blanks at the end are no part of the path.
    if (m == "FILE") text.erase(text.find_last_not_of(' ') + 1);
    // A path is cut at a NUL by the system: it would name another file than the one given.
    if (m == "FILE" && text.find('\0') != std::string::npos) return refuse(ier, err::kBadReference, {*length});
    *f = AreaFields{{"TYPE", std::string(m)}, {"REF", text}};
    if (m == "DBMS") (*f)["NICK"] = text;
    const std::size_t slash = text.rfind('/');
    const std::string last = slash == std::string::npos ? text : text.substr(slash + 1);
    std::memcpy(name, last.data(), std::min(last.size(), name_len));
    *code = c;
    return host::succeed(ier);
}

int mdaval(const std::int64_t* area, const char* key_arg, char* value, int* found, int* ier, std::size_t key_len,
           std::size_t value_len) {
    *found = 0;
    std::memset(value, ' ', value_len);
    if (int e = host::journal::enter("MDAVAL")) return host::fail(ier, e);
    const AreaFields* f = area_fields(*area, ier);
    if (!f) return host::kFailed;
    const std::string k = host::CharArg(key_arg, key_len).str();
    const auto it = f->find(k);
    if (it != f->end()) {
        *found = 1;
        std::memcpy(value, it->second.data(), std::min(it->second.size(), value_len));
    }
    return host::succeed(ier);
}

int mdmlec(const int* zone, const int* item, const std::int64_t* area, int* ier) {
    if (int e = host::journal::enter("MDMLEC", std::to_string(*item))) return host::fail(ier, e);
    const AreaFields* f = description_item(*zone, *item);
    if (!f || !object_live(*zone)) return refuse(ier, err::kNoDescription, {*zone, *item});
    AreaFields* a = area_fields(*area, ier);
    if (!a) return host::kFailed;
    *a = *f;
    return host::succeed(ier);
}

int mdmsup(const int* zone, const int* item, int* ier) {
    if (int e = host::journal::enter("MDMSUP", std::to_string(*item))) return host::fail(ier, e);
    if (!description_item(*zone, *item)) return refuse(ier, err::kNoDescription, {*zone, *item});
    reference_state().described[*zone].erase(*item);
    return host::succeed(ier);
}

int mdmsca(const int* zone, const int* item, int* next, int* ier) {
    *next = 0;
    if (int e = host::journal::enter("MDMSCA")) return host::fail(ier, e);
    const auto z = reference_state().described.find(*zone);
    if (z != reference_state().described.end()) {
        const auto it = z->second.upper_bound(*item);
        if (it != z->second.end()) *next = it->first;
    }
    return host::succeed(ier);
}

int mrefqry(const std::int64_t* area, const int*, int* zone, int* found, int* ier) {
    *zone = *found = 0;
    if (int e = host::journal::enter("MREFQRY")) return host::fail(ier, e);
    const AreaFields* f = area_fields(*area, ier);
    if (!f) return host::kFailed;
    for (const auto& [z, items] : reference_state().described) {
        const auto it = items.find(kOriginItem);
        if (it == items.end() || !object_live(z)) continue;
        const AreaFields& origin = it->second;
        if (field_of(origin, "TYPE") == field_of(*f, "TYPE") && field_of(origin, "REF") == field_of(*f, "REF")) {
            *zone = z;
            *found = 1;
            break;
        }
    }
    return host::succeed(ier);
}

int mrefgen(const int* zone, int* loaded_out, int* ier) {
    *loaded_out = 0;
    if (int e = host::journal::enter("MREFGEN")) return host::fail(ier, e);
    if (zone_memory_number(*zone) != 0) {
        *loaded_out = 1;
        return host::succeed(ier);
    }
    const AreaFields* f = description_item(*zone, kOriginItem);
    if (!f || !object_live(*zone)) return refuse(ier, err::kNoDescription, {*zone, kOriginItem});
    std::unique_ptr<hm::Model> m;
    if (!read_origin(*f, &m, ier)) return host::kFailed;
    if (!m) return host::succeed(ier);
    const int n = put_loaded_model(std::move(m));
    if (n == 0) return refuse(ier, hm::err::kModelFull);
    const int memory[7] = {0, 0, 0, 0, 0, n, 0};
    write_record(*zone, kZoneMemoryRecord, memory, {});
    *loaded_out = 1;
    return host::succeed(ier);
}

int mrefren(const int* zone, int* ier) {
    if (int e = host::journal::enter("MREFREN")) return host::fail(ier, e);
    if (!object_live(*zone)) return refuse(ier, err::kNoSuchObject, {*zone});
    return host::succeed(ier);
}

int mdlaqry(const int* zone, int* shown, int* number, int* ier) {
    *shown = *number = 0;
    if (int e = host::journal::enter("MDLAQRY")) return host::fail(ier, e);
    for (int n = 1; n <= hm::kSlots; ++n) {
        const auto l = loaded(n);
        if (!l || l->active == 0 || !object_live(l->active)) continue;
        int z = 0, own = 0;
        if (gmares(&kMetaModel, &l->active, &z, &own) == 0 && z == *zone) {
            *shown = 1;
            *number = n;
            break;
        }
    }
    return host::succeed(ier);
}

int mdlinf(const int* zone, int* type, int* number, int* overlays, int* rank, int* ier) {
    *type = -1;
    *number = *overlays = *rank = 0;
    if (int e = host::journal::enter("MDLINF")) return host::fail(ier, e);
    if (!object_live(*zone)) return refuse(ier, err::kNoSuchObject, {*zone});
    if (const int n = zone_memory_number(*zone)) {
        *type = 1;
        *number = n;
    }
    return host::succeed(ier);
}

int mdlswa(const int* number) {
    if (host::journal::enter("MDLSWA")) return 1;
    return switch_to(*number);
}

int ldm2mem(const int* memory) {
    if (host::journal::enter("LDM2MEM")) return 0;
    return object_live(*memory) ? zone_memory_number(*memory) : 0;
}

int ldmvswa(const int* number) {
    if (host::journal::enter("LDMVSWA")) return 1;
    return switch_to(*number);
}

int giunum(int* number) {
    *number = hm::current();
    return host::journal::enter("GIUNUM") ? 1 : 0;
}

int mdlcur(int* number, int* type, int* ier) {
    *number = hm::current();
    *type = *number != 0 ? 1 : 0;
    if (int e = host::journal::enter("MDLCUR")) return host::fail(ier, e);
    return host::succeed(ier);
}

int ldmxaz(const int*, const int* index, const int* data, int* ier) {
    if (int e = host::journal::enter("LDMXAZ")) return host::fail(ier, e);
    hm::Model* m = hm::slot(hm::current());
    if (!m) return refuse(ier, hm::err::kBadSlot, {hm::current()});
    if (*index < 1 || *data < 1) return refuse(ier, hm::err::kBadValue, {std::min(*index, *data)});
    if (!within_model_bounds(*index, *data)) return refuse_too_large(ier);
    m->set_g(hm::ges::kIndexSize, *index);
    m->set_g(hm::ges::kDataSize, *data);
    return host::succeed(ier);
}

int mdlmem(const int* number, int* zone, int* ier) {
    *zone = 0;
    if (int e = host::journal::enter("MDLMEM")) return host::fail(ier, e);
    const auto l = loaded(*number);
    if (!l || l->active == 0 || gmares(&kMetaModel, &l->active, zone, ier) != 0 || *zone == 0)
        return refuse(ier, err::kNoZone, {*number});
    return host::succeed(ier);
}

int mdlmdl(const int* number, const int* shown_from, int* overlay, int* active, int* model, int* ier) {
    *overlay = *active = *model = 0;
    if (int e = host::journal::enter("MDLMDL")) return host::fail(ier, e);
    const auto l = loaded(*number);
    if (!l) return refuse(ier, err::kNoHostModel, {*number});
    *active = l->active;
    *model = l->element;
    // An overlay element given: the model object loaded as that overlay.
    if (*shown_from != 0) {
        const auto o = std::find_if(l->overlays.begin(), l->overlays.end(),
                                    [&](const Loaded::Overlay& v) { return v.element == *shown_from; });
        if (o == l->overlays.end()) return refuse(ier, err::kNoHostModel, {*shown_from});
        *overlay = o->element;
        *active = o->model_object;
    }
    return host::succeed(ier);
}

int mdlwri(const int* number, const int* zone, const int* item, const int* option, int* ier) {
    const AreaFields* f = description_item(*zone, *item);
    const std::string method = f ? field_of(*f, "TYPE") : std::string();
    const std::string place = f ? field_of(*f, "REF") : std::string();
    if (int e = host::journal::enter("MDLWRI", method)) return host::fail(ier, e);
    if (!f || !object_live(*zone)) return refuse(ier, err::kNoDescription, {*zone, *item});
    const int shown = *number != kMetaModel ? shown_number(*number) : *number;
    const hm::Model* m = shown != kMetaModel ? hm::slot(shown) : nullptr;
    if (!m) return refuse(ier, err::kNoHostModel, {*number});
    const bool replace = *option == 1;
    if (method == "FILE" && !foreign_type(place).empty()) {
        // A file of a foreign format is written by the multi-model session's export, which picks the
        // writer by the type; what the writer reported is the write's result.
        // The exchange reads the elements of the current model, which here is the meta model: the
        // written model is current while it runs, and the one that was comes back after.
        const std::string word = foreign_type(place);
        const int len = static_cast<int>(place.size());
        const int was = hm::current();
        hm::make_current(shown);
        const int r = mdlwrx_by_name(&shown, option, word.data(), &len, place.data(), ier, word.size(), place.size());
        hm::make_current(was);
        // The export gives a type it does not know no parameter: the error names it and the
        // known ones. (The number has other texts in other modules: it keeps no text of its own.)
        if (*ier == err::kUnknownFileType)
            return host::fail(ier, host::post_error(*ier, {host::trim(word), "known types: .dxf, .dwg, .wrl"}));
        if (r || *ier != 0)
            return host::fail(ier, *ier != 0 ? *ier : host::post_error(err::kNotWritten, {place, "export"}));
    } else if (method == "FILE") {
        const auto img = hm::image(*m);
        const std::string why = hm::replace_file(place, replace, [&](int fd) { return hm::write_all(fd, img); });
        if (why == hm::kExistsReason) return host::fail(ier, host::post_error(err::kPlaceTaken, {place}));
        if (!why.empty()) return host::fail(ier, host::post_error(err::kNotWritten, {place, why}));
    } else if (method == "USER" || method == "DBMS" || method == "KWIL") {
        const std::string k = place_key(method, place);
        if (!replace && reference_state().kept.count(k))
            return host::fail(ier, host::post_error(err::kPlaceTaken, {place}));
        reference_state().kept[k] = hm::image(*m);
    } else {
        return host::fail(ier, host::post_error(err::kNotWritable, {method}));
    }
    mark_controlled_write();
    return host::succeed(ier);
}

int mdlmal(const int* first, const int* second, const std::int64_t* area, const int* zone, int* ier) {
    if (int e = host::journal::enter("MDLMAL")) return host::fail(ier, e);
    if (!area_open(*area)) return refuse(ier, err::kNoDescriptorArea);
    if (!object_live(*zone)) return refuse(ier, err::kNoSuchObject, {*zone});
    if (*first < 0 || *second < 0) return refuse(ier, hm::err::kBadValue, {std::min(*first, *second)});
    int n = zone_memory_number(*zone);
    if (n == 0) {
        // A new model takes the sizes asked for; one already there keeps its own. The session's
        // allocations ask for 1 or 0 where they leave the size to the host: its default then.
        // A size past what a model may hold is refused here, before any element goes in.
        if (!within_model_bounds(*first, *second)) return refuse_too_large(ier);
        auto m = hm::make_model(100000.0, 1.0);
        if (*first > 1 && *second > 1) {
            m->set_g(hm::ges::kIndexSize, *first);
            m->set_g(hm::ges::kDataSize, *second);
        }
        if ((n = put_loaded_model(std::move(m))) == 0) return refuse(ier, hm::err::kModelFull);
    }
    const int memory[7] = {*first, *second, 0, 0, 0, n, 0};
    write_record(*zone, kZoneMemoryRecord, memory, {});
    return host::succeed(ier);
}

int gmaczn(const int* key, const int* structure, int* zone, int* ier) {
    *zone = 0;
    if (int e = host::journal::enter("GMACZN")) return host::fail(ier, e);
    if (*key != kMetaModel) return refuse(ier, err::kBadKey, {*key});
    constexpr int kZoneType = 42, kZoneForm = 1;
    const int z = make_object(kZoneType, kZoneForm, 0, *structure);
    if (z == 0) return refuse(ier, hm::err::kModelFull);
    make_set(*structure, z);
    *zone = z;
    return host::succeed(ier);
}

int errmsg(const int* code, const int* severity) {
    reference_state().messages.emplace_back(*code, *severity);
    return host::journal::enter("ERRMSG") ? 1 : 0;
}

int ldmdeb(const int*, int* ier) {
    if (int e = host::journal::enter("LDMDEB")) return host::fail(ier, e);
    return host::succeed(ier);
}

}  // extern "C"

// ---- the origin's date, whether a reference is lost, fields added to an area and a title
extern "C" {

int mdacre(const std::int64_t* area, const char* key, const char* type, const int* count, const int* length,
           const char* value, int* ier, std::size_t key_len, std::size_t, std::size_t value_len) {
    if (int e = host::journal::enter("MDACRE")) return host::fail(ier, e);
    (void)type;
    if (*count != 1 || *length < 0 || static_cast<std::size_t>(*length) > value_len)
        return refuse(ier, err::kBadReference, {*length});
    AreaFields* f = area_fields(*area, ier);
    if (!f) return host::kFailed;
    (*f)[host::CharArg(key, key_len).str()] = std::string(value, static_cast<std::size_t>(*length));
    return host::succeed(ier);
}

int mdmdat(const std::int64_t* area, char* date, int* ier, std::size_t date_len) {
    std::memset(date, ' ', date_len);
    if (int e = host::journal::enter("MDMDAT")) return host::fail(ier, e);
    const AreaFields* f = area_fields(*area, ier);
    if (!f) return host::kFailed;
    if (field_of(*f, "TYPE") != "FILE") return kNoOriginDate;
    struct stat st {};
    if (::stat(field_of(*f, "REF").c_str(), &st) != 0) return kNoOriginDate;
    std::tm t{};
    const std::time_t when = st.st_mtime;
    if (!gmtime_r(&when, &t)) return kNoOriginDate;
    char text[kDateLen + 1];
    std::strftime(text, sizeof text, "%y%m%d%H %M.%S", &t);
    std::memcpy(date, text, std::min<std::size_t>(kDateLen, date_len));
    return host::succeed(ier);
}

int mdmlost(const char* method, const std::int64_t* area, std::size_t method_len) {
    if (host::journal::enter("MDMLOST")) return 1;
    const AreaFields* f = area_open(*area) ? &reference_state().areas[*area] : nullptr;
    if (!f) return 1;
    const std::string m = host::CharArg(method, method_len).str(), place = field_of(*f, "REF");
    if (m == "FILE") {
        std::error_code ec;
        return !place.empty() && std::filesystem::is_regular_file(place, ec) ? 0 : 1;
    }
    return stored(m, place) ? 0 : 1;
}

int mdlupdt(const int* zone, int* updated, int* ier) {
    *updated = 0;
    if (int e = host::journal::enter("MDLUPDT")) return host::fail(ier, e);
    if (!object_live(*zone)) return refuse(ier, err::kNoSuchObject, {*zone});
    const auto state = record_ints(*zone, kUpdateRecord);
    const int n = zone_memory_number(*zone);
    if (state.empty() || state[0] != kOriginNewer || n == 0) return host::succeed(ier);
    const AreaFields* f = description_item(*zone, kOriginItem);
    if (!f) return refuse(ier, err::kNoDescription, {*zone, kOriginItem});
    std::unique_ptr<hm::Model> m;
    if (!read_origin(*f, &m, ier)) return host::kFailed;
    if (!m) return host::succeed(ier);
    const int cur = hm::current();
    hm::put(n, std::move(m));
    if (cur != 0) hm::make_current(cur);
    *updated = 1;
    return host::succeed(ier);
}

int mdlusup(const int* zone, int* ier) {
    if (int e = host::journal::enter("MDLUSUP")) return host::fail(ier, e);
    const auto state = record_ints(*zone, kUpdateRecord);
    if (!state.empty() && state[0] == kOriginNewer && zone_memory_number(*zone) != 0) erase_record(*zone, kUpdateRecord);
    return host::succeed(ier);
}

int g7mqnm(const char* method, const int* length, const char* reference, const int* title_len, char* title,
           int* path_len, char* path, int* ier, std::size_t, std::size_t reference_len, std::size_t title_size,
           std::size_t path_size) {
    std::memset(title, ' ', title_size);
    *path_len = 0;
    if (int e = host::journal::enter("G7MQNM")) return host::fail(ier, e);
    (void)method;
    if (*length < 1 || static_cast<std::size_t>(*length) > reference_len) return refuse(ier, err::kBadReference, {*length});
    const std::string_view text(reference, static_cast<std::size_t>(*length));
    const std::size_t slash = text.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? text : text.substr(slash + 1);
    const std::string_view folder = slash == std::string_view::npos ? std::string_view() : text.substr(0, slash);
    std::memcpy(title, last.data(), std::min({last.size(), title_size, static_cast<std::size_t>(std::max(*title_len, 0))}));
    const std::size_t n = std::min(folder.size(), path_size);
    std::memcpy(path, folder.data(), n);
    *path_len = static_cast<int>(n);
    return host::succeed(ier);
}

}  // extern "C"
