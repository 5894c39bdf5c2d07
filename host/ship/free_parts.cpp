// The ship services of the conversion into free parts: declared answers, new objects of the
// object layer for new plates and members, and a record of what each part received.
#include "host/ship/free_parts.h"

#include <map>
#include <span>
#include <utility>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/kernel/declared.h"
#include "host/kernel/parametric_solids.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/objects/objects.h"
#include "host/ship/face_services.h"
#include "host/ship/planar_plates.h"
#include "host/ship/plate_state.h"

namespace {

namespace objects = host::objects;
namespace hm = host::model;
using host::CharArg;
using host::CharOut;
using FpKey = std::pair<int, int>;

struct FreePartDeclared {
    std::map<FpKey, std::array<std::string, 4>> materials;
    std::map<std::string, std::vector<std::array<std::string, 4>>> material_rows;
    std::vector<std::pair<std::string, std::string>> replacements;
    std::map<FpKey, std::array<std::string, 3>> definitions;
    std::map<std::pair<FpKey, int>, bool> end_cuts;
    std::map<FpKey, std::pair<int, int>> free_values, extremities;
    int unit = 0;
    int setting = 0;
    std::vector<host::ship::FreePlate> plates;
    std::map<FpKey, host::ship::FreePartRecord> records;
    std::map<std::array<int, 4>, std::string> treatments;  // model, member, end, kind
};

FreePartDeclared& fp_declared() {
    static FreePartDeclared d;
    return d;
}

host::ship::FreePartRecord& fp_record_of(int model, int part) { return fp_declared().records[{model, part}]; }

#define FP_ENTER(name, key)                                                       \
    do {                                                                          \
        if (int e_ = host::journal::enter(name, key)) return host::fail(ier, e_); \
    } while (0)

int fp_check_object(const int* model, const int* object, int* ier) {
    if (!hm::model_arg(model, ier)) return host::kFailed;
    if (!objects::find({*model, *object}))
        return host::fail(ier, host::post_error(objects::err::kNoSuchObject, {}, {*object, *model}));
    return host::kOk;
}

// A new element of a type with a one-word block.
int fp_new_element(const int* model, int type, int* element, int* ier) {
    *element = 0;
    hm::Model* m = hm::model_arg(model, ier);
    if (!m) return host::kFailed;
    const hm::Word w{};
    if (int e = hm::add_element(*m, type, 1, {&w, 1}, element)) return host::fail(ier, e);
    return host::kOk;
}

int fp_new_list(int size, int* list, int* ier) {
    *list = 0;
    return gusini(&size, list, ier);
}

void fp_drop_lists(std::initializer_list<int*> lists) {
    int e = 0;
    for (int* l : lists)
        if (*l > 0) {
            gusend(l, &e);
            *l = 0;
        }
}

int fp_push_text(int list, std::string_view text, std::size_t width, int* ier) {
    std::string field(width, ' ');
    field.replace(0, std::min(width, text.size()), text.substr(0, width));
    int at = 0;
    return guspus(&list, field.data(), &at, ier);
}

bool fp_valid_end(int end) { return end == 1 || end == 2; }

// A plate or member that a conversion made: its change word says so. The plate conversion
// writes its word on a part of another class too, which it leaves as it was.
bool fp_made_free(int model, int part) {
    const objects::Object* o = objects::find({model, part});
    return o && (objects::derives_from(o->cls, "F2BPLATE") || objects::derives_from(o->cls, "F8MEMPHY")) &&
           (objects::marked({model, part}, "KVF2FREE") || objects::marked({model, part}, "PHYSFREE"));
}

int fp_bad_end(int* ier, int end) { return host::fail(ier, host::post_error(objects::err::kBadValue, {}, {end})); }

}  // namespace

namespace host::ship {

const std::vector<FreePlate>& free_plates() { return fp_declared().plates; }
const FreePartRecord* free_part(int model, int part) {
    const auto it = fp_declared().records.find({model, part});
    return it == fp_declared().records.end() ? nullptr : &it->second;
}
void set_material(int model, int part, std::array<std::string, 4> fields) {
    fp_declared().materials[{model, part}] = std::move(fields);
}
void set_material_rows(std::string_view key, std::vector<std::array<std::string, 4>> rows) {
    fp_declared().material_rows[std::string(key)] = std::move(rows);
}
void set_type_replacements(std::vector<std::pair<std::string, std::string>> rows) {
    fp_declared().replacements = std::move(rows);
}
void set_definition(int model, int part, std::string_view word, std::string_view name1, std::string_view name2) {
    fp_declared().definitions[{model, part}] = {std::string(word), std::string(name1), std::string(name2)};
}
void set_end_cut(int model, int geometry, int end) { fp_declared().end_cuts[{{model, geometry}, end}] = true; }
void set_current_unit(int unit) { fp_declared().unit = unit; }
void set_free_values(int model, int part, int first, int second) { fp_declared().free_values[{model, part}] = {first, second}; }
void set_extremity(int model, int plate, int first, int second) { fp_declared().extremities[{model, plate}] = {first, second}; }
int member_creation_setting() { return fp_declared().setting; }
void set_end_treatment(int model, int member, int end, int kind, std::string_view name) {
    if (host::trim(name).empty())
        fp_declared().treatments.erase({model, member, end, kind});
    else
        fp_declared().treatments[{model, member, end, kind}] = std::string(host::trim(name));
}
std::string end_treatment(int model, int member, int end, int kind) {
    const auto it = fp_declared().treatments.find({model, member, end, kind});
    return it == fp_declared().treatments.end() ? std::string() : it->second;
}
void reset_free_parts() { fp_declared() = FreePartDeclared{}; }

}  // namespace host::ship

extern "C" {

int gj7ferp(const int* model, const int* part, const int* end, const int* item, int* element, int* ier) {
    *element = 0;
    // The end element is what the answer declared for (part, end, item) makes: an answer that
    // makes nothing says the end has none, and a call with no answer fails (kNotDeclared).
    const std::string key = host::kernel::key_of({*part, *end, *item});
    if (fp_check_object(model, part, ier)) return host::kFailed;
    host::kernel::Played p;
    if (host::ship::plates::play(model, "GJ7FERP", key, p, ier)) return host::kFailed;
    *element = host::ship::plates::first_made(p);
    return host::succeed(ier);
}

int gj7fewp1(const int* model, const int* part, const int* end, const int* item, const int* word,
             const int* element, int* ier) {
    (void)word;
    FP_ENTER("GJ7FEWP1", host::kernel::key_of({*part, *end, *item}));
    if (fp_check_object(model, part, ier)) return host::kFailed;
    fp_record_of(*model, *part).items_back.push_back({*end, *item, *element});
    return host::succeed(ier);
}

int gj7fewp(const int* model, const int* member, const int* end, const int* word, const int* element, int* ier) {
    (void)word;
    FP_ENTER("GJ7FEWP", host::kernel::key_of({*member, *end}));
    if (fp_check_object(model, member, ier)) return host::kFailed;
    if (!fp_valid_end(*end)) return fp_bad_end(ier, *end);
    fp_record_of(*model, *member).end_cut[static_cast<std::size_t>(*end - 1)] = *element;
    return host::succeed(ier);
}

int sh2soes(const int* model, const int* part, const char* cls, int* solid, int* ier, std::size_t cls_len) {
    (void)cls, (void)cls_len;
    *solid = 0;
    FP_ENTER("SH2SOES", host::kernel::key_of({*part}));
    if (fp_check_object(model, part, ier)) return host::kFailed;
    if (fp_new_element(model, 17, solid, ier)) return host::kFailed;
    return host::succeed(ier);
}

int gj7fpmv(const int* model, const int* part, const int* word, int* ier) {
    (void)word;
    FP_ENTER("GJ7FPMV", host::kernel::key_of({*part}));
    if (fp_check_object(model, part, ier)) return host::kFailed;
    ++fp_record_of(*model, *part).moved;
    return host::succeed(ier);
}

int gj7fedp(const int* model, const int* part, const int* end, const int* word, int* ier) {
    (void)word;
    FP_ENTER("GJ7FEDP", host::kernel::key_of({*part, *end}));
    if (fp_check_object(model, part, ier)) return host::kFailed;
    if (!fp_valid_end(*end)) return fp_bad_end(ier, *end);
    host::ship::set_member_end(*model, *part, *end, 1, "DEFAULT");
    return host::succeed(ier);
}

int gj7cpl(const int* model, const char* type, const int* surface, const double* offset, const int* contour,
           const int* orientation, const double* thickness, int* plate, int* ier, std::size_t type_len) {
    *plate = 0;
    FP_ENTER("GJ7CPL", host::kernel::key_of({*surface}));
    if (!hm::model_arg(model, ier)) return host::kFailed;
    host::ship::FreePlate p;
    p.model = *model;
    p.type = CharArg(type, type_len).str();
    p.surface = *surface;
    p.offset = *offset;
    p.orientation = *orientation;
    p.thickness = *thickness;
    int size = 0, count = 0;
    if (*contour != 0) {
        if (gusinf(contour, &size, &count, ier)) return host::kFailed;
        for (int i = 1; i <= count; ++i) {
            unsigned char w[4];
            if (gusrea(contour, &i, w, ier)) return host::kFailed;
            p.contour.push_back(static_cast<int>(host::load_be32(w)));
        }
    }
    if (p.contour.empty()) return host::fail(ier, host::post_error(objects::err::kBadValue, {"GJ7CPL"}, {0}));
    if (const hm::Model* m = hm::slot(*model))
        for (int curve : p.contour) {
            const hm::Word* r = hm::record(*m, curve);
            const auto b = r ? hm::block(r) : std::span<const hm::Word>{};
            p.shapes.emplace_back(b.begin(), b.end());
        }
    *plate = objects::create(*model, "F2BPLATE", ier, "J7PLATYP");
    if (*plate == 0) return host::kFailed;
    // The plate keeps its thickness and orientation on itself, so that its model's file does too.
    host::ship::declare_thickness_group();
    int occurrence = 0;
    if (int e = objects::add_group({*model, *plate}, "F2THICKN", &occurrence);
        e || (e = objects::set_attribute({*model, *plate}, "F2THICKN", occurrence, "F2THICKN", p.thickness)) ||
        (e = objects::set_attribute({*model, *plate}, "F2THICKN", occurrence, "F2OREXTR", std::int64_t{p.orientation}))) {
        objects::remove({*model, *plate});
        *plate = 0;
        return host::fail(ier, e);
    }
    p.plate = *plate;
    fp_declared().plates.push_back(std::move(p));
    return host::succeed(ier);
}

int gj7ldu(const int* model, const int* design, const int* part, int* out, int* ier) {
    *out = 0;
    FP_ENTER("GJ7LDU", host::kernel::key_of({*design, *part}));
    if (fp_check_object(model, part, ier)) return host::kFailed;
    fp_record_of(*model, *part).design = *design;
    return host::succeed(ier);
}

int gj0pko(const char* type, char* key, int* ier, std::size_t type_len, std::size_t key_len) {
    CharOut(key, key_len).clear();
    FP_ENTER("GJ0PKO", "");
    std::string_view t = CharArg(type, type_len).text();
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    const std::size_t blank = t.find(' ');
    const std::string_view word = t.substr(0, blank);
    if (word.empty() || word.size() > 8)
        return host::fail(ier, host::post_error(objects::err::kBadValue, {t.substr(0, 72)}, {}));
    CharOut(key, key_len).assign(word);
    return host::succeed(ier);
}

int f2rlst(const char* key, int* first, int* second, int* third, int* fourth, int* ier, std::size_t key_len) {
    *first = *second = *third = *fourth = 0;
    const std::string k = CharArg(key, key_len).str();
    FP_ENTER("F2RLST", k);
    const auto it = fp_declared().material_rows.find(k);
    if (it == fp_declared().material_rows.end()) return host::succeed(ier);
    int* lists[4] = {first, second, third, fourth};
    for (int* l : lists)
        if (fp_new_list(16, l, ier)) {
            fp_drop_lists({first, second, third, fourth});
            return host::kFailed;
        }
    for (const auto& row : it->second)
        for (std::size_t c = 0; c < 4; ++c)
            if (fp_push_text(*lists[c], row[c], 16, ier)) {
                fp_drop_lists({first, second, third, fourth});
                return host::kFailed;
            }
    return host::succeed(ier);
}

int gj7mmat(const int* model, const int* part, const char* f1, const char* f2, const char* f3, const char* f4,
            int* ier, std::size_t f1_len, std::size_t f2_len, std::size_t f3_len, std::size_t f4_len) {
    FP_ENTER("GJ7MMAT", host::kernel::key_of({*part}));
    if (fp_check_object(model, part, ier)) return host::kFailed;
    fp_record_of(*model, *part).material = {CharArg(f1, f1_len).str(), CharArg(f2, f2_len).str(),
                                         CharArg(f3, f3_len).str(), CharArg(f4, f4_len).str()};
    return host::succeed(ier);
}

int gj7rmat(const int* model, const int* part, char* f1, char* f2, char* f3, char* f4, int* ier, std::size_t f1_len,
            std::size_t f2_len, std::size_t f3_len, std::size_t f4_len) {
    CharOut out[4] = {{f1, f1_len}, {f2, f2_len}, {f3, f3_len}, {f4, f4_len}};
    for (const CharOut& o : out) o.clear();
    FP_ENTER("GJ7RMAT", host::kernel::key_of({*part}));
    if (fp_check_object(model, part, ier)) return host::kFailed;
    const std::array<std::string, 4>* fields = nullptr;
    if (const auto* rec = host::ship::free_part(*model, *part); rec && !rec->material[1].empty())
        fields = &rec->material;
    else if (const auto it = fp_declared().materials.find({*model, *part}); it != fp_declared().materials.end())
        fields = &it->second;
    if (fields)
        for (std::size_t k = 0; k < 4; ++k) out[k].assign((*fields)[k]);
    return host::succeed(ier);
}

int gj2uac(const int* model, const int* from, const int* to, const int* word, const char* category, int* ier,
           std::size_t category_len) {
    (void)word;
    FP_ENTER("GJ2UAC", host::kernel::key_of({*from, *to}));
    if (fp_check_object(model, from, ier) || fp_check_object(model, to, ier)) return host::kFailed;
    fp_record_of(*model, *to).categories.push_back(std::to_string(*from) + "/" + CharArg(category, category_len).str());
    return host::succeed(ier);
}

int f2mpcvn(const int* word, int* names, int* replacements, int* ier) {
    (void)word;
    *names = *replacements = 0;
    FP_ENTER("F2MPCVN", "");
    if (fp_declared().replacements.empty()) return host::succeed(ier);
    if (fp_new_list(72, names, ier) || fp_new_list(72, replacements, ier)) {
        fp_drop_lists({names, replacements});
        return host::kFailed;
    }
    for (const auto& [name, replacement] : fp_declared().replacements)
        if (fp_push_text(*names, name, 72, ier) || fp_push_text(*replacements, replacement, 72, ier)) {
            fp_drop_lists({names, replacements});
            return host::kFailed;
        }
    return host::succeed(ier);
}

int gj7rcd(const int* model, const int* part, char* word, char* name1, char* name2, int* ier, std::size_t word_len,
           std::size_t name1_len, std::size_t name2_len) {
    CharOut(word, word_len).clear();
    CharOut(name1, name1_len).clear();
    CharOut(name2, name2_len).clear();
    FP_ENTER("GJ7RCD", host::kernel::key_of({*part}));
    if (fp_check_object(model, part, ier)) return host::kFailed;
    if (const auto it = fp_declared().definitions.find({*model, *part}); it != fp_declared().definitions.end()) {
        CharOut(word, word_len).assign(it->second[0]);
        CharOut(name1, name1_len).assign(it->second[1]);
        CharOut(name2, name2_len).assign(it->second[2]);
    }
    return host::succeed(ier);
}

int gj7cref(const int* model, const char* word, const char* name1, const char* name2, const int* value, int* trace,
            int* ier, std::size_t word_len, std::size_t name1_len, std::size_t name2_len) {
    (void)word, (void)name1, (void)name2, (void)word_len, (void)name1_len, (void)name2_len;
    const int given = *trace;
    FP_ENTER("GJ7CREF", host::kernel::key_of({given, *value}));
    hm::Model* m = hm::model_arg(model, ier);
    if (!m) return host::kFailed;
    // The trace is rebuilt as a new element of the type of the one given (a line when none is).
    int type = 2, form = 0;
    if (given != 0 && hm::record(*m, given) && girtps(model, &given, &type, &form, ier)) return host::kFailed;
    return fp_new_element(model, type, trace, ier) ? host::kFailed : host::succeed(ier);
}

int gwrpro(const int* model, const int* geometry, const char* name, int* element, int* ier, std::size_t name_len) {
    *element = 0;
    const std::string n = CharArg(name, name_len).str();
    FP_ENTER("GWRPRO", n);
    if (!hm::model_arg(model, ier)) return host::kFailed;
    const int end = n == "JPLS1LI" ? 1 : n == "JPLS2LI" ? 2 : 0;
    if (end == 0) return host::fail(ier, host::post_error(objects::err::kNoSuchAttribute, {n}));
    if (!fp_declared().end_cuts.count({{*model, *geometry}, end})) return host::succeed(ier);
    return fp_new_element(model, 3, element, ier) ? host::kFailed : host::succeed(ier);
}

int f2msole(const int* value, int* previous) {
    *previous = fp_declared().setting;
    host::journal::enter("F2MSOLE", std::to_string(*value));
    fp_declared().setting = *value;
    return host::kOk;
}

int gj7rcud(const int* model, int* unit, int* ier) {
    *unit = 0;
    FP_ENTER("GJ7RCUD", "");
    if (!hm::model_arg(model, ier)) return host::kFailed;
    *unit = fp_declared().unit;
    return host::succeed(ier);
}

int gj7lbloi(const int* model, const char* name, const int* member, const int* unit, int* out, int* ier,
             std::size_t name_len) {
    (void)name, (void)name_len;
    *out = 0;
    FP_ENTER("GJ7LBLOI", host::kernel::key_of({*member, *unit}));
    if (fp_check_object(model, member, ier)) return host::kFailed;
    fp_record_of(*model, *member).unit = *unit;
    return host::succeed(ier);
}

int sh2tfp(const int* model, const int* part, int* first, int* second, int* ier) {
    *first = *second = 0;
    FP_ENTER("SH2TFP", host::kernel::key_of({*part}));
    if (fp_check_object(model, part, ier)) return host::kFailed;
    if (const auto it = fp_declared().free_values.find({*model, *part}); it != fp_declared().free_values.end())
        std::tie(*first, *second) = it->second;
    else if (fp_made_free(*model, *part))
        *first = 1;
    // A free part without a declared support object stands on the one of its location connection.
    if (*first == 1 && *second == 0)
        for (const objects::Ref& c : objects::related({*model, *part}, "BELONGS", "LOG_LINK")) {
            const objects::Object* o = objects::find(c);
            if (!o || host::rtrim(o->cls) != "F2CXLOCR") continue;
            for (const objects::Ref& s : objects::related(c, "HAS", "LOG_LINK"))
                if (s.object != *part && *second == 0) *second = s.object;
        }
    return host::succeed(ier);
}

int sh2cfla(const int* model, const int* part, const int* value, int* ier) {
    FP_ENTER("SH2CFLA", host::kernel::key_of({*part, *value}));
    if (fp_check_object(model, part, ier)) return host::kFailed;
    fp_record_of(*model, *part).flange = *value;
    return host::succeed(ier);
}

int gj7fpup(const int* model, const int* part, const int* n, const int* items, int* ier) {
    FP_ENTER("GJ7FPUP", host::kernel::key_of({*part}));
    if (fp_check_object(model, part, ier)) return host::kFailed;
    if (*n < 0) return host::fail(ier, host::post_error(objects::err::kBadValue, {}, {*n}));
    auto& rec = fp_record_of(*model, *part);
    for (int k = 0; k < *n; ++k) rec.updated_items.push_back(items[k]);
    return host::succeed(ier);
}

int sh2cdat(const int* model, const int* part, int* work, int* ier) {
    *work = 0;
    FP_ENTER("SH2CDAT", host::kernel::key_of({*part}));
    if (fp_check_object(model, part, ier)) return host::kFailed;
    ++fp_record_of(*model, *part).data_updates;
    return host::succeed(ier);
}

int gj7reos(const int* model, const int* plate, int* first, int* second, int* ier) {
    *first = *second = 0;
    FP_ENTER("GJ7REOS", host::kernel::key_of({*plate}));
    if (fp_check_object(model, plate, ier)) return host::kFailed;
    if (const auto it = fp_declared().extremities.find({*model, *plate}); it != fp_declared().extremities.end())
        std::tie(*first, *second) = it->second;
    return host::succeed(ier);
}

int gj7fpcm(const int* model, const int* part, const char* cls, const int* copy, int* ier, std::size_t cls_len) {
    FP_ENTER("GJ7FPCM", host::kernel::key_of({*part, *copy}));
    if (fp_check_object(model, part, ier) || fp_check_object(model, copy, ier)) return host::kFailed;
    if (const auto* o = objects::find({*model, *part}); !objects::derives_from(o->cls, CharArg(cls, cls_len).text()))
        return host::fail(ier, host::post_error(objects::err::kNoSuchObject, {CharArg(cls, cls_len).text()}, {*part}));
    fp_record_of(*model, *copy).copied_from = *part;
    // The copy is a free part as the part is.
    auto& values = fp_declared().free_values;
    if (const auto it = values.find({*model, *part}); it != values.end()) values[{*model, *copy}] = it->second;
    return host::succeed(ier);
}

int gj7fens(const int* model, const int* member, int* ier) {
    FP_ENTER("GJ7FENS", host::kernel::key_of({*member}));
    if (fp_check_object(model, member, ier)) return host::kFailed;
    ++fp_record_of(*model, *member).settlements;
    return host::succeed(ier);
}

int gj7fpcf(const int* model, const int* part, const int* option, const int* state, int* ier) {
    (void)option;
    FP_ENTER("GJ7FPCF", host::kernel::key_of({*part}));
    if (fp_check_object(model, part, ier)) return host::kFailed;
    fp_record_of(*model, *part).state = *state;
    return host::succeed(ier);
}

namespace {

// Reads (and with erase deletes) an end treatment; new empty lists stand for its three lists.
int end_treatment_call(const char* routine, const int* model, const int* member, const int* end, const int* kind,
                       int* value, char* name, int* list1, int* list2, int* list3, int* ier, std::size_t name_len,
                       bool erase) {
    *value = 0;
    CharOut(name, name_len).clear();
    *list1 = *list2 = *list3 = 0;
    FP_ENTER(routine, host::kernel::key_of({*member, *end, *kind}));
    if (fp_check_object(model, member, ier)) return host::kFailed;
    if (!fp_valid_end(*end)) return fp_bad_end(ier, *end);
    if (*kind != 1 && *kind != 2) return fp_bad_end(ier, *kind);
    auto& t = fp_declared().treatments;
    const auto it = t.find({*model, *member, *end, *kind});
    if (it == t.end()) return host::succeed(ier);
    CharOut(name, name_len).assign(it->second);
    const int size = 4;
    for (int* l : {list1, list2, list3})
        if (gusini(&size, l, ier)) {
            int e = 0;
            for (int* made : {list1, list2, list3})
                if (*made) gusend(made, &e), *made = 0;
            return host::kFailed;
        }
    if (erase) t.erase(it);
    return host::succeed(ier);
}

}  // namespace

int gj7rend1(const int* model, const int* member, const int* end, const int* kind, int* value, char* name,
             int* list1, int* list2, int* list3, int* ier, std::size_t name_len) {
    return end_treatment_call("GJ7REND1", model, member, end, kind, value, name, list1, list2, list3, ier, name_len,
                              false);
}

int gj7dend1(const int* model, const int* member, const int* end, const int* kind, int* value, char* name,
             int* list1, int* list2, int* list3, int* ier, std::size_t name_len) {
    // The caller's name and lists stay as they were: deletion hands nothing out.
    (void)value;
    (void)name;
    (void)list1;
    (void)list2;
    (void)list3;
    (void)name_len;
    FP_ENTER("GJ7DEND1", host::kernel::key_of({*member, *end, *kind}));
    if (fp_check_object(model, member, ier)) return host::kFailed;
    if (!fp_valid_end(*end)) return fp_bad_end(ier, *end);
    fp_declared().treatments.erase({*model, *member, *end, *kind});
    return host::succeed(ier);
}

int gj7fedf(const int* model, const int* member, const int* end, const int* kind, int* ier) {
    FP_ENTER("GJ7FEDF", host::kernel::key_of({*member, *end, *kind}));
    if (fp_check_object(model, member, ier)) return host::kFailed;
    if (!fp_valid_end(*end)) return fp_bad_end(ier, *end);
    fp_record_of(*model, *member).ends_reset.push_back({*end, *kind});
    return host::succeed(ier);
}

int gj7fpmf(const int* model, const int* owner, const int* representation, const int* old_solid, int* o2,
            int* o3, int* o4, const int* new_solid, int* o5, int* ier) {
    for (int* o : {o2, o3, o4, o5}) *o = 0;
    FP_ENTER("GJ7FPMF", host::kernel::key_of({*owner, *representation}));
    if (fp_check_object(model, owner, ier)) return host::kFailed;
    // Solids of the parametric store: the new one's components take the old one's place.
    namespace solids = host::kernel::solids;
    if (solids::find(*model, *representation) && solids::find(*model, *new_solid))
        if (int e = solids::put_in_place(*model, *representation, *old_solid, *new_solid)) return host::fail(ier, e);
    fp_record_of(*model, *owner).solids_put.push_back({*representation, *old_solid, *new_solid});
    return host::succeed(ier);
}

}  // extern "C"
