// Parts made from a decoded definition, as the host does it here.
#include "host/ship/part_creation.h"

#include <map>
#include <set>
#include <tuple>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/journal/journal.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/objects/objects.h"

namespace {

namespace ob = host::objects;

struct CreationState {
    std::map<std::string, std::string> library_classes;
    std::map<std::pair<int, int>, std::string> limit_words;
    std::map<std::pair<std::string, std::string>, std::pair<std::string, std::string>> references;
    std::vector<host::ship::LibraryPlacement> placements;
    std::vector<host::ship::SectionResource> resources;
    std::set<std::pair<int, int>> marked;
};

CreationState& creation_state() {
    static CreationState s;
    return s;
}

std::string text_of(const char* p, std::size_t n) { return std::string(host::CharArg(p, n).text()); }

int no_object(int* ier, int object) {
    return host::fail(ier, host::post_error(ob::err::kNoSuchObject, {}, {object}));
}

}  // namespace

namespace host::ship {

void set_library_class(std::string_view catalogue, std::string_view cls) {
    creation_state().library_classes[std::string(host::rtrim(catalogue))] = std::string(host::rtrim(cls));
}
void set_limit_word(int model, int object, std::string_view word) {
    creation_state().limit_words[{model, object}] = std::string(host::rtrim(word));
}
void set_section_reference(std::string_view catalogue, std::string_view section, std::string_view text1,
                           std::string_view text2) {
    creation_state().references[{std::string(host::rtrim(catalogue)), std::string(host::rtrim(section))}] = {
        std::string(text1), std::string(text2)};
}
const std::vector<LibraryPlacement>& library_placements() { return creation_state().placements; }
const SectionResource* section_resource(int model, int resource) {
    for (const SectionResource& r : creation_state().resources)
        if (r.model == model && r.resource == resource) return &r;
    return nullptr;
}
bool sketch_marked(int model, int plate) { return creation_state().marked.count({model, plate}) != 0; }
void reset_part_creation() { creation_state() = CreationState{}; }

}  // namespace host::ship

extern "C" {

int sh2mskp(const int* model, const int* plate, const int* mode, int* ier) {
    (void)mode;
    if (int e = host::journal::enter("SH2MSKP")) return host::fail(ier, e);
    if (!ob::find({*model, *plate})) return no_object(ier, *plate);
    creation_state().marked.insert({*model, *plate});
    return host::succeed(ier);
}

int gj7ahp(const int* model, const int* part, const char* cls, const char* library, const char* catalogue,
           const char* reference, const char* cutout, const int* elements, int* result, int* ier, std::size_t cls_len,
           std::size_t library_len, std::size_t catalogue_len, std::size_t reference_len, std::size_t cutout_len) {
    (void)library, (void)library_len;
    *result = 0;
    host::ship::LibraryPlacement p;
    p.part = *part;
    p.cls = text_of(cls, cls_len);
    p.catalogue = text_of(catalogue, catalogue_len);
    p.reference = text_of(reference, reference_len);
    p.cutout = text_of(cutout, cutout_len);
    if (int e = host::journal::enter("GJ7AHP", p.catalogue)) return host::fail(ier, e);
    if (!ob::find({*model, *part})) return no_object(ier, *part);
    int size = 0;
    if (*elements == 0 || gusinf(elements, &size, &p.elements, ier) || p.elements == 0)
        return host::fail(ier, host::post_error(host::err::kBadLength, {}, {p.elements}));
    for (int i = 1; size == 4 && i <= p.elements; ++i) {
        unsigned char w[4];
        if (gusrea(elements, &i, w, ier)) return host::kFailed;
        p.along.push_back(static_cast<int>(host::load_be32(w)));
    }
    const auto it = creation_state().library_classes.find(p.catalogue);
    if (it != creation_state().library_classes.end()) {
        const int o = ob::create(*model, it->second, ier, {}, {}, p.cutout);
        if (o == 0) return host::kFailed;
        if (int e = ob::link({*model, *part}, "HAS", "LIB_LINK", {*model, o})) {
            ob::remove({*model, o});
            return host::fail(ier, e);
        }
        if (host::new_handle_list({o}, result, ier)) {
            ob::remove({*model, o});
            return host::kFailed;
        }
        p.objects.push_back(o);
    }
    creation_state().placements.push_back(p);
    return host::succeed(ier);
}

int gj7rlifo(const int* model, const int* object, const char* cls, char* word, int* w1, int* w2, int* ier,
             std::size_t cls_len, std::size_t word_len) {
    (void)cls, (void)cls_len;
    *w1 = *w2 = 0;
    host::CharOut(word, word_len).clear();
    if (int e = host::journal::enter("GJ7RLIFO")) return host::fail(ier, e);
    if (!ob::find({*model, *object})) return no_object(ier, *object);
    if (const auto it = creation_state().limit_words.find({*model, *object}); it != creation_state().limit_words.end())
        host::CharOut(word, word_len).assign(it->second);
    return host::succeed(ier);
}

int gwrref(const int* model, const char* library, const char* catalogue, const char* section, char* text1,
           char* text2, int* v1, int* v2, int* stack, int* ier, std::size_t library_len, std::size_t catalogue_len,
           std::size_t section_len, std::size_t text1_len, std::size_t text2_len) {
    (void)model, (void)library, (void)library_len;
    *v1 = *v2 = *stack = 0;
    host::CharOut(text1, text1_len).clear();
    host::CharOut(text2, text2_len).clear();
    const std::string c = text_of(catalogue, catalogue_len), s = text_of(section, section_len);
    if (int e = host::journal::enter("GWRREF", c)) return host::fail(ier, e);
    const auto it = creation_state().references.find({c, s});
    const std::string first = it != creation_state().references.end() ? it->second.first : c;
    const std::string second = it != creation_state().references.end() ? it->second.second : s.substr(0, 8);
    const int four = 4;
    if (gusini(&four, stack, ier)) return host::kFailed;
    host::CharOut(text1, text1_len).assign(first);
    host::CharOut(text2, text2_len).assign(second);
    return host::succeed(ier);
}

int gwwres(const int* model, const char* text1, const char* text2, const char* description, int* resource, int* ier,
           std::size_t text1_len, std::size_t text2_len, std::size_t description_len) {
    *resource = 0;
    host::ship::SectionResource r{*model, 0, text_of(text1, text1_len), text_of(text2, text2_len),
                                  text_of(description, description_len)};
    if (int e = host::journal::enter("GWWRES", r.text1)) return host::fail(ier, e);
    r.resource = ob::create(*model, "F8DES", ier);
    if (r.resource == 0) return host::kFailed;
    creation_state().resources.push_back(r);
    *resource = r.resource;
    return host::succeed(ier);
}

}  // extern "C"
