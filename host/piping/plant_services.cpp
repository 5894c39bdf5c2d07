// Plant object services of the piping application over the object layer: parts by system
// identifier, connectors and their numbers, attribute values passed between objects, pipe node
// data, catalogue names, the current model element and the routines' debug texts.
#include <map>
#include <string>
#include <tuple>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/objects/objects.h"
#include "host/piping/piping.h"

namespace objects = host::objects;

namespace {

struct PlantServices {
    std::map<std::pair<int, int>, int> connection_numbers;  // model, connector
    std::map<std::tuple<int, std::string, std::string>, std::vector<std::string>> attribute_values;
    std::map<std::pair<int, std::string>, int> copies;  // attribute and source -> target
    std::map<std::pair<int, int>, int> node_kinds;
    std::map<int, std::vector<std::string>> catalogue_names;
    int current_model_element = 0;
    std::vector<std::string> debug_texts;
};

PlantServices& plant() {
    static PlantServices p;
    return p;
}

int push_word(int* list, int value, int* ier) {
    unsigned char word[4];
    host::store_be32(word, static_cast<std::uint32_t>(value));
    int at = 0;
    return guspus(list, word, &at, ier);
}

void drop(int* list) {
    int own = 0;
    if (*list > 0) gusend(list, &own);
    *list = 0;
}

}  // namespace

namespace host::piping {
void set_connection_number(int model, int connector, int number) {
    plant().connection_numbers[{model, connector}] = number;
}
void set_attribute_values(int model, std::string_view attribute, std::string_view cls, std::vector<std::string> values) {
    plant().attribute_values[{model, std::string(rtrim(attribute)), std::string(rtrim(cls))}] = std::move(values);
}
void set_node_kind(int model, int object, int kind) { plant().node_kinds[{model, object}] = kind; }
void set_catalogue_names(int key, std::vector<std::string> names) { plant().catalogue_names[key] = std::move(names); }
int current_model_element() { return plant().current_model_element; }
const std::vector<std::string>& debug_texts() { return plant().debug_texts; }
void reset_plant_services() { plant() = PlantServices(); }
}  // namespace host::piping

extern "C" {

int gj0eads(const int* model, const char* cls, const char* identifier, int* object, int* ier, std::size_t cls_len,
            std::size_t identifier_len) {
    *object = 0;
    const host::CharArg id(identifier, identifier_len);
    if (int e = host::journal::enter("GJ0EADS", id.str())) return host::fail(ier, e);
    const std::string_view c = host::CharArg(cls, cls_len).text();
    for (int h : objects::by_name(*model, id.text())) {
        const objects::Object* o = objects::find({*model, h});
        if (o && (c.empty() || objects::derives_from(o->cls, c))) {
            *object = h;
            break;
        }
    }
    return host::succeed(ier);
}

int gj2psc(const int* model, const int* part, int* connectors, int* classes, int* ier) {
    *connectors = *classes = 0;
    if (int e = host::journal::enter("GJ2PSC", std::to_string(*part))) return host::fail(ier, e);
    const int four = 4, eight = 8;
    if (gusini(&four, connectors, ier)) return host::kFailed;
    if (gusini(&eight, classes, ier)) {
        drop(connectors);
        return host::kFailed;
    }
    for (const objects::Ref& r : objects::related({*model, *part}, "CONNECTR")) {
        const objects::Object* o = objects::find(r);
        const host::Fixed<8> cls(o ? o->cls : std::string());
        int at = 0;
        if (push_word(connectors, r.object, ier) || guspus(classes, cls.data(), &at, ier)) {
            drop(connectors);
            drop(classes);
            return host::kFailed;
        }
    }
    return host::succeed(ier);
}

int gj2ern(const int* model, const int* connector, const char* /*cls*/, int* number, int* ier, std::size_t) {
    *number = 0;
    if (int e = host::journal::enter("GJ2ERN", std::to_string(*connector))) return host::fail(ier, e);
    const auto& n = plant().connection_numbers;
    const auto it = n.find({*model, *connector});
    if (it == n.end()) return host::fail(ier, host::post_error(objects::err::kNoSuchObject, {}, {*connector, *model}));
    *number = it->second;
    return host::succeed(ier);
}

int gtbscl(const int* model, const int* connector, int* part, int* ier) {
    *part = 0;
    if (int e = host::journal::enter("GTBSCL", std::to_string(*connector))) return host::fail(ier, e);
    for (const objects::Link& l : objects::links())
        if (l.to.model == *model && l.to.object == *connector && l.relation == "CONNECTR") {
            *part = l.from.object;
            return host::succeed(ier);
        }
    return host::fail(ier, host::post_error(objects::err::kNoSuchObject, {}, {*connector, *model}));
}

int gtbwvg(const int* model, const char* attribute, const char* cls, const int* /*kind*/, int* values, int* second,
           int* ier, std::size_t attribute_len, std::size_t cls_len) {
    *values = *second = 0;
    const host::CharArg a(attribute, attribute_len), c(cls, cls_len);
    if (int e = host::journal::enter("GTBWVG", a.str())) return host::fail(ier, e);
    const int four = 4, eight = 8;
    if (gusini(&eight, values, ier)) return host::kFailed;
    if (gusini(&four, second, ier)) {
        drop(values);
        return host::kFailed;
    }
    const auto& v = plant().attribute_values;
    if (const auto it = v.find({*model, a.str(), c.str()}); it != v.end())
        for (const std::string& s : it->second) {
            const host::Fixed<8> f(s);
            int at = 0;
            if (guspus(values, f.data(), &at, ier)) {
                drop(values);
                drop(second);
                return host::kFailed;
            }
        }
    return host::succeed(ier);
}

int gtbcpo(const int* model, const char* attribute, const char* source, const int* target, int* ier,
           std::size_t attribute_len, std::size_t source_len) {
    const host::CharArg a(attribute, attribute_len), s(source, source_len);
    if (int e = host::journal::enter("GTBCPO", a.str())) return host::fail(ier, e);
    if (!objects::find({*model, *target}))
        return host::fail(ier, host::post_error(objects::err::kNoSuchObject, {}, {*target, *model}));
    plant().copies[{*model, a.str() + " " + s.str()}] = *target;
    return host::succeed(ier);
}

int gtbndp(const int* /*first*/, const int* model, const int* object, int* kind, int* ier) {
    *kind = 0;
    if (int e = host::journal::enter("GTBNDP", std::to_string(*object))) return host::fail(ier, e);
    const auto& k = plant().node_kinds;
    if (const auto it = k.find({*model, *object}); it != k.end()) *kind = it->second;
    return host::succeed(ier);
}

int pu3cnam(const int* key, char* names, int* ier, std::size_t names_len) {
    for (int i = 0; i < 7; ++i) host::pad(names + std::size_t(i) * names_len, names_len);
    if (int e = host::journal::enter("PU3CNAM", std::to_string(*key))) return host::fail(ier, e);
    const auto& c = plant().catalogue_names;
    const auto it = c.find(*key);
    if (it == c.end()) return host::fail(ier, host::post_error(host::piping::kNoCatalogue, {}, {*key}));
    for (std::size_t i = 0; i < 7 && i < it->second.size(); ++i)
        host::CharOut(names + i * names_len, names_len).assign(it->second[i]);
    return host::succeed(ier);
}

int g7mswm(const int* /*mode*/, const int* element, const int* /*third*/, int* ier) {
    if (int e = host::journal::enter("G7MSWM", std::to_string(*element))) return host::fail(ier, e);
    plant().current_model_element = *element;
    return host::succeed(ier);
}

int ibbdbt(const char* text, std::size_t text_len) {
    const host::CharArg t(text, text_len);
    host::journal::enter("IBBDBT", t.str());
    plant().debug_texts.push_back(t.str());
    return host::kOk;
}

}  // extern "C"
