// The multi-model objects: relations, data records and visualisations of elements of the meta
// model, kept beside the model's own words.
#include "host/mmsession/objects.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "host/byte_image.h"
#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/mmsession/internal.h"
#include "host/mmsession/mmsession.h"
#include "host/model/model.h"

namespace host::mmsession {
namespace {

namespace hm = host::model;

struct Record {
    std::vector<int> ints;
    std::vector<float> reals;
    std::vector<double> doubles;
    std::vector<std::string> texts;  // 8 characters each
};

struct Object {
    int set = 0, structure = 0, container = 0;
    int visualisation = 0;
    std::vector<std::pair<int, int>> relations;  // (target, kind)
    std::map<int, Record> records;
};

// Bounds of what one call may hand over: the host's records are small.
constexpr int kMaxRecordValues = 4096;
constexpr int kMaxRelations = 1 << 20;

// The records of elements of a host model other than the meta model, which they are passed under
// (its number as the key). They travel with the model in its file and are forgotten when another
// model takes the slot; a model cut back keeps those of the elements left.
struct ModelRecords {
    std::map<int, std::map<int, Record>> elements;
};

// The links of the application elements of a host model (type kApplicationElement), by element:
// kept while the element lives and the model stays in its slot.
struct ModelLinks {
    std::map<int, std::vector<std::pair<int, int>>> elements;
};

struct Objects {
    bool open = false;
    // The application whose user data the records of host-model elements are (gmuppl, gmappl).
    std::string application = "MULTIMOD";
    std::map<int, Object> objects;
    std::set<std::pair<int, int>> sets;  // (structure, set)
    std::map<std::pair<std::string, int>, ModelRecords> models;  // by application and slot
    std::map<int, ModelLinks> links;                              // by slot
};

Objects& store() {
    static Objects s;
    return s;
}

// The object of a live element of the meta model, made on first use; nullptr with ier posted.
Object* object_of(int elem, int* ier) {
    const hm::Model* m = hm::slot(kMetaModel);
    if (!m || !hm::record(*m, elem)) {
        // An erased element keeps nothing: its relations and records go with it.
        store().objects.erase(elem);
        refuse(ier, err::kNoSuchObject, {elem});
        return nullptr;
    }
    return &store().objects[elem];
}

// The common checks of a call: the journal, the key and the open application.
bool enter(std::string_view routine, const int* key, int* ier) {
    if (int e = host::journal::enter(routine)) {
        host::fail(ier, e);
        return false;
    }
    if (*key != kMetaModel) {
        refuse(ier, err::kBadKey, {*key});
        return false;
    }
    if (!store().open) {
        refuse(ier, err::kNotOpen);
        return false;
    }
    return true;
}

Object* checked(std::string_view routine, const int* key, const int* elem, int* ier) {
    return enter(routine, key, ier) ? object_of(*elem, ier) : nullptr;
}

// The records of an element: of the meta model under the application key, or of a live element of
// the host model whose number is the key.
std::map<int, Record>* records_of(std::string_view routine, const int* key, const int* elem, int* ier) {
    if (*key == kMetaModel) {
        Object* o = checked(routine, key, elem, ier);
        return o ? &o->records : nullptr;
    }
    if (int e = host::journal::enter(routine)) {
        host::fail(ier, e);
        return nullptr;
    }
    const hm::Model* m = *key >= 1 && *key <= hm::kSlots ? hm::slot(*key) : nullptr;
    if (!m) {
        refuse(ier, err::kBadKey, {*key});
        return nullptr;
    }
    if (!store().open) {
        refuse(ier, err::kNotOpen);
        return nullptr;
    }
    ModelRecords& mr = store().models[{store().application, *key}];
    if (!hm::record(*m, *elem)) {
        mr.elements.erase(*elem);
        refuse(ier, err::kNoSuchObject, {*elem});
        return nullptr;
    }
    return &mr.elements[*elem];
}

// ---- The records of a host model's elements in its file --------------------------------------
// "VLKREC01", then big-endian 32-bit counts and numbers, texts as a count and their bytes:
//   applications: count, each {name, elements (count, each {element, records (count, each
//   {number, integers (count, each), reals (count, their bits), doubles (count, their 64 bits),
//   texts (count, each)})})}
// "VLKREC02" is the same followed by the links of the model's application elements: count, each
// {element, links (count, each {target, kind})}. It is written only when a link is kept, so that
// a model without one keeps the first form.

constexpr char kRecordMagic[8] = {'V', 'L', 'K', 'R', 'E', 'C', '0', '1'};
constexpr char kLinkedRecordMagic[8] = {'V', 'L', 'K', 'R', 'E', 'C', '0', '2'};

using Kept = std::map<std::string, std::map<int, std::map<int, Record>>>;  // application -> element -> number
using KeptLinks = std::map<int, std::vector<std::pair<int, int>>>;           // element -> (target, kind)

std::vector<unsigned char> record_image(int n, const hm::Model& m) {
    Kept kept;
    for (const auto& [k, mr] : store().models) {
        if (k.second != n) continue;
        for (const auto& [elem, records] : mr.elements)
            if (!records.empty() && hm::record(m, elem)) kept[k.first][elem] = records;
    }
    KeptLinks links;
    if (const auto it = store().links.find(n); it != store().links.end())
        for (const auto& [elem, l] : it->second.elements)
            if (!l.empty() && hm::is_kind(m, elem, kApplicationElement)) links[elem] = l;
    if (kept.empty() && links.empty()) return {};
    host::ByteWriter w;
    const char* magic = links.empty() ? kRecordMagic : kLinkedRecordMagic;
    w.out.assign(magic, magic + 8);
    w.u32(static_cast<std::uint32_t>(kept.size()));
    for (const auto& [application, elements] : kept) {
        w.text(application);
        w.u32(static_cast<std::uint32_t>(elements.size()));
        for (const auto& [elem, records] : elements) {
            w.u32(static_cast<std::uint32_t>(elem));
            w.u32(static_cast<std::uint32_t>(records.size()));
            for (const auto& [number, r] : records) {
                w.u32(static_cast<std::uint32_t>(number));
                w.u32(static_cast<std::uint32_t>(r.ints.size()));
                for (int v : r.ints) w.u32(static_cast<std::uint32_t>(v));
                w.u32(static_cast<std::uint32_t>(r.reals.size()));
                for (float v : r.reals) w.u32(std::bit_cast<std::uint32_t>(v));
                w.u32(static_cast<std::uint32_t>(r.doubles.size()));
                for (double v : r.doubles) w.f64(v);
                w.u32(static_cast<std::uint32_t>(r.texts.size()));
                for (const auto& t : r.texts) w.text(t);
            }
        }
    }
    if (links.empty()) return w.out;
    w.u32(static_cast<std::uint32_t>(links.size()));
    for (const auto& [elem, l] : links) {
        w.u32(static_cast<std::uint32_t>(elem));
        w.u32(static_cast<std::uint32_t>(l.size()));
        for (const auto& [target, kind] : l) {
            w.u32(static_cast<std::uint32_t>(target));
            w.u32(static_cast<std::uint32_t>(kind));
        }
    }
    return w.out;
}

// Reads the records a model's file keeps for its elements; "" or what is wrong.
std::string parse_records(std::span<const unsigned char> bytes, const hm::Model& m, Kept& out, KeptLinks& links) {
    const bool linked = bytes.size() >= 8 && std::memcmp(bytes.data(), kLinkedRecordMagic, 8) == 0;
    if (bytes.size() < 8 || (!linked && std::memcmp(bytes.data(), kRecordMagic, 8) != 0)) return "not a record image";
    host::ByteReader r{bytes};
    r.at = 8;
    // A count of at most what one call may hand over, of items of `least` bytes.
    const auto values = [&r](std::size_t least) {
        const std::uint32_t c = r.count(least);
        if (c > static_cast<std::uint32_t>(kMaxRecordValues)) r.bad = true;
        return r.bad ? 0u : c;
    };
    for (std::uint32_t a = r.count(8); a > 0 && !r.bad; --a) {
        const std::string application = r.text(host::kNameLen);
        if (application.empty() || out.count(application)) r.bad = true;
        auto& elements = out[application];
        for (std::uint32_t e = r.count(8); e > 0 && !r.bad; --e) {
            const int elem = static_cast<int>(r.u32());
            if (r.bad || elements.count(elem)) {
                r.bad = true;
                break;
            }
            if (!hm::record(m, elem)) return "element " + std::to_string(elem) + " is no element of the model";
            auto& records = elements[elem];
            for (std::uint32_t k = r.count(20); k > 0 && !r.bad; --k) {
                const int number = static_cast<int>(r.u32());
                Record rec;
                for (std::uint32_t i = values(4); i > 0; --i) rec.ints.push_back(static_cast<int>(r.u32()));
                for (std::uint32_t i = values(4); i > 0; --i) rec.reals.push_back(std::bit_cast<float>(r.u32()));
                for (std::uint32_t i = values(8); i > 0; --i) rec.doubles.push_back(r.f64());
                for (std::uint32_t i = values(4); i > 0; --i) rec.texts.push_back(r.text(r.left()));
                if (!records.emplace(number, std::move(rec)).second) r.bad = true;
            }
        }
        if (elements.empty()) r.bad = true;
    }
    for (std::uint32_t e = linked && !r.bad ? r.count(8) : 0; e > 0 && !r.bad; --e) {
        const int elem = static_cast<int>(r.u32());
        if (r.bad || links.count(elem)) {
            r.bad = true;
            break;
        }
        if (!hm::is_kind(m, elem, kApplicationElement))
            return "element " + std::to_string(elem) + " is no application element of the model";
        auto& l = links[elem];
        for (std::uint32_t k = r.count(8); k > 0 && !r.bad; --k) {
            const int target = static_cast<int>(r.u32());
            l.emplace_back(target, static_cast<int>(r.u32()));
        }
    }
    if (r.bad || r.at != bytes.size()) return "damaged record image";
    return {};
}

[[maybe_unused]] const bool kRecordsKept = [] {
    hm::SectionHooks h;
    h.save = [](const hm::Model& m) {
        for (int n = 1; n <= hm::kSlots; ++n)
            if (n != kMetaModel && hm::slot(n) == &m) return record_image(n, m);
        return m.kept[static_cast<std::size_t>(hm::Section::kRecords)];
    };
    h.check = [](const hm::Model& m, std::span<const unsigned char> bytes) {
        Kept kept;
        KeptLinks links;
        return parse_records(bytes, m, kept, links);
    };
    h.placed = [](int n, const hm::Model* m) {
        std::erase_if(store().models, [n](const auto& e) { return e.first.second == n; });
        store().links.erase(n);
        if (!m || n == kMetaModel) return;
        Kept kept;
        KeptLinks links;
        const auto& bytes = m->kept[static_cast<std::size_t>(hm::Section::kRecords)];
        if (bytes.empty() || !parse_records(bytes, *m, kept, links).empty()) return;
        for (auto& [application, elements] : kept) store().models[{application, n}] = {std::move(elements)};
        if (!links.empty()) store().links[n].elements = std::move(links);
    };
    // The elements cut off take their records along: a new element may get the same number.
    h.cut = [](const hm::Model& m, int elements) {
        for (auto& [k, mr] : store().models)
            if (hm::slot(k.second) == &m) std::erase_if(mr.elements, [elements](const auto& e) { return e.first > elements; });
        for (auto& [n, ml] : store().links)
            if (hm::slot(n) == &m) std::erase_if(ml.elements, [elements](const auto& e) { return e.first > elements; });
    };
    hm::set_section_hooks(hm::Section::kRecords, std::move(h));
    return true;
}();

using Links = std::vector<std::pair<int, int>>;

bool position_ok(const Links& relations, int position, int elem, int* ier) {
    const int n = static_cast<int>(relations.size());
    if (position >= 1 && position <= n) return true;
    refuse(ier, err::kBadPosition, {position, elem, n});
    return false;
}

// The host model whose number the key is (not the meta model), or nullptr.
hm::Model* host_model_of(const int* key) {
    return *key != kMetaModel && *key >= 1 && *key <= hm::kSlots ? hm::slot(*key) : nullptr;
}

// The links of a live application element of the host model whose number the key is. nullptr
// with `own` false when the call is none of these (the meta model's answers hold), with `own`
// true when the journal failed it.
Links* model_links(std::string_view routine, const int* key, const int* elem, int* ier, bool* own) {
    *own = false;
    hm::Model* m = host_model_of(key);
    if (!m) return nullptr;
    ModelLinks& ml = store().links[*key];
    if (!hm::is_kind(*m, *elem, kApplicationElement)) {
        // An erased element keeps no links: a new element never gets its number.
        ml.elements.erase(*elem);
        return nullptr;
    }
    *own = true;
    if (int e = host::journal::enter(routine)) {
        host::fail(ier, e);
        return nullptr;
    }
    return &ml.elements[*elem];
}

// The relations a call works on: those of an application element of a host model, or of an
// object of the meta model; nullptr, ier set, when the call is refused.
Links* relations_of(std::string_view routine, const int* key, const int* elem, int* ier) {
    bool own = false;
    if (Links* l = model_links(routine, key, elem, ier, &own)) return l;
    if (own) return nullptr;
    Object* o = checked(routine, key, elem, ier);
    return o ? &o->relations : nullptr;
}

}  // namespace

int make_object(int type, int subtype, int set, int structure, int container) {
    if (!hm::slot(kMetaModel)) hm::put(kMetaModel, hm::make_model(100000.0, 1.0, true));
    int elem = 0;
    if (hm::add_element(*hm::slot(kMetaModel), type, subtype, {}, &elem) != 0) return 0;
    Object& o = store().objects[elem];
    o.set = set;
    o.structure = structure;
    o.container = container;
    if (set != 0) store().sets.insert({structure, set});
    return elem;
}

void make_set(int structure, int set) { store().sets.insert({structure, set}); }

void add_relation(int elem, int target, int kind) { store().objects[elem].relations.emplace_back(target, kind); }

std::vector<std::pair<int, int>> relations(int elem) {
    const auto it = store().objects.find(elem);
    return it == store().objects.end() ? std::vector<std::pair<int, int>>{} : it->second.relations;
}

std::vector<int> record_ints(int elem, int record) {
    const auto it = store().objects.find(elem);
    if (it == store().objects.end()) return {};
    const auto r = it->second.records.find(record);
    return r == it->second.records.end() ? std::vector<int>{} : r->second.ints;
}

std::vector<double> record_doubles(int elem, int record) {
    const auto it = store().objects.find(elem);
    if (it == store().objects.end()) return {};
    const auto r = it->second.records.find(record);
    return r == it->second.records.end() ? std::vector<double>{} : r->second.doubles;
}

void write_record(int elem, int record, std::span<const int> ints, std::span<const double> doubles) {
    Record& r = store().objects[elem].records[record];
    r.ints.assign(ints.begin(), ints.end());
    r.doubles.assign(doubles.begin(), doubles.end());
    r.reals.clear();
    r.texts.clear();
}

bool has_record(int elem, int record) {
    const auto it = store().objects.find(elem);
    return it != store().objects.end() && it->second.records.count(record) != 0;
}

void erase_record(int elem, int record) {
    const auto it = store().objects.find(elem);
    if (it != store().objects.end()) it->second.records.erase(record);
}

void copy_element_records(int model, int from, int to) {
    for (auto& [key, mr] : store().models) {
        if (key.second != model) continue;
        const auto it = mr.elements.find(from);
        if (it != mr.elements.end()) mr.elements[to] = it->second;
    }
}

void set_visualisation(int elem, int visualisation) {
    if (object_live(elem)) store().objects[elem].visualisation = visualisation;
}

bool object_live(int elem) {
    const hm::Model* m = hm::slot(kMetaModel);
    return m && hm::record(*m, elem);
}

int container_of(int elem) {
    const auto it = store().objects.find(elem);
    return it != store().objects.end() && object_live(elem) ? it->second.container : 0;
}

void reset_objects() { store() = Objects{}; }

}  // namespace host::mmsession

using namespace host::mmsession;

extern "C" {

namespace {

int select_application(std::string_view routine, const char* application, int* ier, std::size_t application_len) {
    if (int e = host::journal::enter(routine)) return host::fail(ier, e);
    const std::string_view name = host::CharArg(application, application_len).text();
    if (name.empty() || name.size() > host::kNameLen) return host::fail(ier, host::post_error(err::kNotOpen));
    store().open = true;
    store().application = host::upper(name);
    return host::succeed(ier);
}

}  // namespace

int gmuppl(const char* application, int* ier, std::size_t application_len) {
    return select_application("GMUPPL", application, ier, application_len);
}

int gmappl(const char* application, int* ier, std::size_t application_len) {
    return select_application("GMAPPL", application, ier, application_len);
}

int gmarel(const int* key, const int* elem, int* count, int* ier) {
    const Links* l = relations_of("GMAREL", key, elem, ier);
    if (!l) return host::kFailed;
    *count = static_cast<int>(l->size());
    return host::succeed(ier);
}

int gmarln(const int* key, const int* elem, const int* position, int* target, int* kind, int* ier) {
    const Links* l = relations_of("GMARLN", key, elem, ier);
    if (!l || !position_ok(*l, *position, *elem, ier)) return host::kFailed;
    const auto& r = (*l)[static_cast<std::size_t>(*position - 1)];
    *target = r.first;
    *kind = r.second;
    return host::succeed(ier);
}

int gmatln(const int* key, const int* elem, const int* target, int* position, int* kind, int* ier) {
    Object* o = checked("GMATLN", key, elem, ier);
    if (!o) return host::kFailed;
    const int wanted = *target;
    *position = 0;
    *kind = 0;
    for (std::size_t i = 0; i < o->relations.size(); ++i)
        if (o->relations[i].first == wanted) {
            *position = static_cast<int>(i + 1);
            *kind = o->relations[i].second;
            break;
        }
    return host::succeed(ier);
}

int gmasln(const int* key, const int* elem, const int* view, const int* previous, int* found, int* end, int* ier) {
    if (const hm::Model* m = host_model_of(key)) {
        // In a host model the call is a pick in a view (0: any): the pick word (the element
        // picked, as this store's references are element numbers; 0 or below when the user
        // ended) gives the element in the fourth word, the end flag in the fifth and an error
        // word in the sixth, set when what was picked is no application element or the view is
        // none.
        const int picked = *elem, in = *view;
        int* const element = const_cast<int*>(previous);
        int* const ended = found;
        int* const error = end;
        *element = 0;
        *ended = 0;
        *error = 0;
        if (int e = host::journal::enter("GMASLN", std::to_string(picked))) return host::fail(ier, e);
        if (picked <= 0)
            *ended = 1;
        else if ((in != 0 && !hm::is_kind(*m, in, hm::kind::kView)) || !hm::is_kind(*m, picked, kApplicationElement))
            *error = err::kNoSuchObject;
        else
            *element = picked;
        return host::succeed(ier);
    }
    if (!checked("GMASLN", key, elem, ier)) return host::kFailed;
    // Read before found is written: a caller may pass one variable for both.
    const int after = std::max(*previous, 0);
    *found = 0;
    *end = 1;
    for (auto it = store().objects.upper_bound(after); it != store().objects.end(); ++it) {
        if (!object_live(it->first)) continue;
        const auto& rel = it->second.relations;
        if (std::any_of(rel.begin(), rel.end(), [&](const auto& r) { return r.first == *elem; })) {
            *found = it->first;
            *end = 0;
            break;
        }
    }
    return host::succeed(ier);
}

int gmasub(const int* key, const int* elem, const int* position, const int* target, int* ier) {
    Object* o = checked("GMASUB", key, elem, ier);
    if (!o || !position_ok(o->relations, *position, *elem, ier)) return host::kFailed;
    o->relations[static_cast<std::size_t>(*position - 1)].first = *target;
    return host::succeed(ier);
}

int gmalnk(const int* key, const int* elem, const int* after, const int* target, const int* kind, int* ier) {
    Links* l = relations_of("GMALNK", key, elem, ier);
    if (!l) return host::kFailed;
    const int n = static_cast<int>(l->size());
    if (*after < 0 || *after > n) return refuse(ier, err::kBadPosition, {*after, *elem, n});
    if (n >= kMaxRelations) return refuse(ier, err::kBadPosition, {n + 1, *elem, n});
    l->insert(l->begin() + *after, {*target, *kind});
    return host::succeed(ier);
}

int gmaunl(const int* key, const int* elem, const int* position, int* ier) {
    Links* l = relations_of("GMAUNL", key, elem, ier);
    if (!l || !position_ok(*l, *position, *elem, ier)) return host::kFailed;
    l->erase(l->begin() + (*position - 1));
    return host::succeed(ier);
}

int gmasst(const int* key, const int* structure, const int*, const int* set, int* missing, int* ier) {
    if (!enter("GMASST", key, ier)) return host::kFailed;
    *missing = store().sets.count({*structure, *set}) ? 0 : 1;
    return host::succeed(ier);
}

int gmasel(const int* key, const int* set, const int* kind, const int* previous, const int* n, int* elem, int* end,
           int* ier) {
    if (const hm::Model* m = host_model_of(key)) {
        // In a host model: the next application element of the element (`set`) after previous
        // (0: the first) whose code is kind (0: any code).
        const int owner = *set, code = *kind, after = std::max(*previous, 0);
        *elem = 0;
        *end = 1;
        if (int e = host::journal::enter("GMASEL")) return host::fail(ier, e);
        if (!hm::record(*m, owner)) return refuse(ier, err::kNoSuchObject, {owner});
        for (int e = hm::next_element(*m, after, kApplicationElement, code); e != 0;
             e = hm::next_element(*m, e, kApplicationElement, code))
            if (hm::header(hm::record(*m, e)).owner == owner) {
                *elem = e;
                *end = 0;
                break;
            }
        return host::succeed(ier);
    }
    if (!enter("GMASEL", key, ier)) return host::kFailed;
    const int in = *set, wanted = *n, how = *kind;  // before the outputs are written
    *elem = 0;
    *end = 1;
    if (how == 1) {
        if (wanted == 1 && object_live(in)) {
            *elem = in;
            *end = 0;
        }
        return host::succeed(ier);
    }
    int seen = 0;
    for (const auto& [e, o] : store().objects)
        if (o.set == in && object_live(e) && ++seen == wanted) {
            *elem = e;
            *end = 0;
            break;
        }
    return host::succeed(ier);
}

int gmacst(const int* key, const int* structure, const int* set, const char* identifier, const char* kind, int* ier,
           std::size_t identifier_len, std::size_t kind_len) {
    if (!enter("GMACST", key, ier)) return host::kFailed;
    if (host::trim(host::CharArg(identifier, identifier_len).raw()).empty() ||
        host::trim(host::CharArg(kind, kind_len).raw()).empty())
        return refuse(ier, err::kBadRecord, {*set, 0});
    store().sets.insert({*structure, *set});
    return host::succeed(ier);
}

int gmaces(const int* key, const int* container, const int* mode, const int*, const int*, const int*, int* elem,
           int* ier) {
    *elem = 0;
    if (!enter("GMACES", key, ier)) return host::kFailed;
    constexpr int kObjectType = 43, kObjectForm = 1;
    if (*mode == 1) {
        if (!object_live(*container)) return refuse(ier, err::kNoSuchObject, {*container});
        *elem = make_object(kObjectType, kObjectForm, 0, 0, *container);
    } else if (*mode == 2) {
        const auto in = std::find_if(store().sets.begin(), store().sets.end(),
                                     [&](const auto& s) { return s.second == *container; });
        if (in == store().sets.end()) return refuse(ier, err::kNoSuchObject, {*container});
        *elem = make_object(kObjectType, kObjectForm, *container, in->first);
    } else {
        return refuse(ier, err::kBadPosition, {*mode, *container, 0});
    }
    if (*elem == 0) return refuse(ier, host::model::err::kModelFull);
    return host::succeed(ier);
}

int gmacel(const int* key, const int* owner, const int* code, const int* count, const int* elements,
           const int* kinds, int* elem, int* ier) {
    *elem = 0;
    if (int e = host::journal::enter("GMACEL")) return host::fail(ier, e);
    hm::Model* m = host_model_of(key);
    if (!m) return refuse(ier, err::kBadKey, {*key});
    const hm::Word* r = hm::record(*m, *owner);
    if (!r) return refuse(ier, err::kNoSuchObject, {*owner});
    // The code is the element's form, a 16-bit word.
    if (*code <= 0 || *code > 32767) return refuse(ier, err::kBadRecord, {*code, 0});
    if (*count < 0 || *count > kMaxRelations) return refuse(ier, err::kBadPosition, {*count, *owner, 0});
    Links links;
    links.reserve(static_cast<std::size_t>(*count));
    for (int i = 0; i < *count; ++i) links.emplace_back(elements[i], kinds[i]);
    const hm::Word w{};
    int made = 0;
    if (int e = hm::add_element_in(*m, kApplicationElement, *code, {&w, 1}, hm::header(r).workspace, *owner, &made))
        return refuse(ier, e);
    store().links[*key].elements[made] = std::move(links);
    *elem = made;
    return host::succeed(ier);
}

int gmares(const int* key, const int* elem, int* zone, int* ier) {
    // An element of a host model answers the element it was made under (a part's sub-element
    // answers the part).
    if (*key != kMetaModel && *key >= 1 && *key <= hm::kSlots && hm::slot(*key)) {
        *zone = 0;
        if (int e = host::journal::enter("GMARES")) return host::fail(ier, e);
        const hm::Word* r = hm::record(*hm::slot(*key), *elem);
        if (!r) return refuse(ier, err::kNoSuchObject, {*elem});
        *zone = hm::header(r).owner;
        return host::succeed(ier);
    }
    Object* o = checked("GMARES", key, elem, ier);
    if (!o) return host::kFailed;
    *zone = o->container;
    return host::succeed(ier);
}

int gmdrdv(const int* key, const int* elem, const int* record, int* exists, int* ni, int* ints, int* nr,
           float* reals, int* nd, double* doubles, int* nt, char* texts, int* ier, std::size_t texts_len) {
    std::map<int, Record>* records = records_of("GMDRDV", key, elem, ier);
    if (!records) return host::kFailed;
    const auto it = records->find(*record);
    if (it == records->end()) {
        *exists = 0;
        *ni = *nr = *nd = *nt = 0;
        return host::succeed(ier);
    }
    const Record& r = it->second;
    auto fits = [](std::size_t have, const int* room) { return *room >= 0 && have <= static_cast<std::size_t>(*room); };
    if (!fits(r.ints.size(), ni) || !fits(r.reals.size(), nr) || !fits(r.doubles.size(), nd) ||
        !fits(r.texts.size(), nt) || (!r.texts.empty() && texts_len < host::kNameLen))
        return refuse(ier, err::kRecordRoom, {*record, *elem});
    *exists = 1;
    std::copy(r.ints.begin(), r.ints.end(), ints);
    std::copy(r.reals.begin(), r.reals.end(), reals);
    std::copy(r.doubles.begin(), r.doubles.end(), doubles);
    for (std::size_t i = 0; i < r.texts.size(); ++i) host::copy_out(r.texts[i], texts + i * texts_len, texts_len);
    *ni = static_cast<int>(r.ints.size());
    *nr = static_cast<int>(r.reals.size());
    *nd = static_cast<int>(r.doubles.size());
    *nt = static_cast<int>(r.texts.size());
    return host::succeed(ier);
}

int gmdwri(const int* key, const int* elem, const int* record, const int* ni, const int* ints, const int* nr,
           const float* reals, const int* nd, const double* doubles, const int* nt, const char* texts, int* ier,
           std::size_t texts_len) {
    std::map<int, Record>* records = records_of("GMDWRI", key, elem, ier);
    if (!records) return host::kFailed;
    for (const int* c : {ni, nr, nd, nt})
        if (*c < 0 || *c > kMaxRecordValues) return refuse(ier, err::kBadRecord, {*record, *c});
    Record r;
    r.ints.assign(ints, ints + *ni);
    r.reals.assign(reals, reals + *nr);
    r.doubles.assign(doubles, doubles + *nd);
    for (int i = 0; i < *nt; ++i)
        r.texts.emplace_back(host::CharArg(texts + static_cast<std::size_t>(i) * texts_len, texts_len).raw());
    (*records)[*record] = std::move(r);
    return host::succeed(ier);
}

int gmdrdl(const int* key, const int* elem, const int* record, int* exists, int* ni, int* nr, int* nd, int* nt,
           int* ier) {
    std::map<int, Record>* records = records_of("GMDRDL", key, elem, ier);
    if (!records) return host::kFailed;
    const auto it = records->find(*record);
    *exists = it != records->end() ? 1 : 0;
    *ni = *exists ? static_cast<int>(it->second.ints.size()) : 0;
    *nr = *exists ? static_cast<int>(it->second.reals.size()) : 0;
    *nd = *exists ? static_cast<int>(it->second.doubles.size()) : 0;
    *nt = *exists ? static_cast<int>(it->second.texts.size()) : 0;
    return host::succeed(ier);
}

int gmdrds(const int* key, const int* elem, int* count, int* numbers, int* ier) {
    std::map<int, Record>* records = records_of("GMDRDS", key, elem, ier);
    if (!records) return host::kFailed;
    const int room = std::max(*count, 0);
    int n = 0;
    for (const auto& r : *records) {
        if (n < room) numbers[n] = r.first;
        ++n;
    }
    *count = n;
    return host::succeed(ier);
}

int gmdrnd(const int* key, const int* elem, int* count, int* ier) {
    *count = 0;
    std::map<int, Record>* records = records_of("GMDRND", key, elem, ier);
    if (!records) return host::kFailed;
    *count = static_cast<int>(records->size());
    return host::succeed(ier);
}

int gmddel(const int* key, const int* elem, const int* record, int* ier) {
    std::map<int, Record>* records = records_of("GMDDEL", key, elem, ier);
    if (!records) return host::kFailed;
    if (records->erase(*record) == 0) return refuse(ier, err::kBadRecord, {*record, 0});
    return host::succeed(ier);
}

int lecivi(const int* graphic, int* visualisation, int* ier) {
    if (int e = host::journal::enter("LECIVI")) return host::fail(ier, e);
    Object* o = object_of(*graphic, ier);
    if (!o) return host::kFailed;
    *visualisation = o->visualisation;
    return host::succeed(ier);
}

int modvis(const int* graphic, const int* visualisation, int* ier) {
    if (int e = host::journal::enter("MODVIS")) return host::fail(ier, e);
    Object* o = object_of(*graphic, ier);
    if (!o) return host::kFailed;
    o->visualisation = *visualisation;
    return host::succeed(ier);
}

int defvis(const int* number, const int*, int* visualisation, int* ier) {
    if (int e = host::journal::enter("DEFVIS")) return host::fail(ier, e);
    *visualisation = *number;
    return host::succeed(ier);
}

int slureset() { return host::journal::enter("SLURESET") ? 1 : 0; }

int fmat4(const double* a, const double* b, double* c) {
    // The translation row goes through b's rotation as the axis rows do, then takes b's shift.
    double r[12];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
            r[3 * i + j] = a[3 * i] * b[j] + a[3 * i + 1] * b[3 + j] + a[3 * i + 2] * b[6 + j];
    for (int j = 0; j < 3; ++j) r[9 + j] += b[9 + j];
    std::memcpy(c, r, sizeof r);
    return 0;
}

int fmat6(const double* m, const double* p, double* out) {
    double r[3];
    for (int j = 0; j < 3; ++j) r[j] = p[0] * m[j] + p[1] * m[3 + j] + p[2] * m[6 + j] + m[9 + j];
    std::memcpy(out, r, sizeof r);
    return 0;
}

int fmat3(const double* a, double* b) {
    const double det = a[0] * (a[4] * a[8] - a[5] * a[7]) - a[1] * (a[3] * a[8] - a[5] * a[6]) +
                       a[2] * (a[3] * a[7] - a[4] * a[6]);
    double r[12];
    const auto refuse_inverse = [b] {
        std::memcpy(b, host::mmsession::kIdentityPlacement, sizeof r);
        return 1;
    };
    if (!std::isfinite(det) || det == 0.0) return refuse_inverse();
    r[0] = (a[4] * a[8] - a[5] * a[7]) / det;
    r[1] = (a[2] * a[7] - a[1] * a[8]) / det;
    r[2] = (a[1] * a[5] - a[2] * a[4]) / det;
    r[3] = (a[5] * a[6] - a[3] * a[8]) / det;
    r[4] = (a[0] * a[8] - a[2] * a[6]) / det;
    r[5] = (a[2] * a[3] - a[0] * a[5]) / det;
    r[6] = (a[3] * a[7] - a[4] * a[6]) / det;
    r[7] = (a[1] * a[6] - a[0] * a[7]) / det;
    r[8] = (a[0] * a[4] - a[1] * a[3]) / det;
    for (int j = 0; j < 3; ++j) r[9 + j] = -(a[9] * r[j] + a[10] * r[3 + j] + a[11] * r[6 + j]);
    // A translation that is not a number, or terms too large to hold, give no inverse either.
    if (!std::all_of(std::begin(r), std::end(r), [](double d) { return std::isfinite(d); })) return refuse_inverse();
    std::memcpy(b, r, sizeof r);
    return 0;
}

int ynmnmr(const int* dimension, const int* count, const int* matrix_class, const double* m, int* answer) {
    *answer = 0;
    if (*dimension != 3 || *count != 1 || (*matrix_class != 4355 && *matrix_class != 4353)) return 1;
    constexpr double kTol = 1e-9;
    if (*matrix_class == 4353) {
        // The identity, within the host's angular tolerance.
        for (int k = 0; k < 9; ++k)
            if (std::fabs(m[k] - (k % 4 == 0 ? 1.0 : 0.0)) > kTol) return 0;
        *answer = 1;
        return 0;
    }
    // Rows of unit length, at right angles, within the host's angular tolerance.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const double d = m[3 * i] * m[3 * j] + m[3 * i + 1] * m[3 * j + 1] + m[3 * i + 2] * m[3 * j + 2];
            if (std::fabs(d - (i == j ? 1.0 : 0.0)) > kTol) return 0;
        }
    *answer = 1;
    return 0;
}

int wnmnmr(const int* dimension, double* m) {
    if (*dimension != 3) return 1;
    // Gram-Schmidt on the rows, first row kept in direction.
    for (int i = 0; i < 3; ++i) {
        double* r = m + 3 * i;
        for (int j = 0; j < i; ++j) {
            const double* q = m + 3 * j;
            const double d = r[0] * q[0] + r[1] * q[1] + r[2] * q[2];
            for (int k = 0; k < 3; ++k) r[k] -= d * q[k];
        }
        const double n = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
        if (!(n > 0.0) || !std::isfinite(n)) return 1;
        for (int k = 0; k < 3; ++k) r[k] /= n;
    }
    return 0;
}

}  // extern "C"
