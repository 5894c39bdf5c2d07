// The storage references of the host stand-in's models.
#include "host/dmhost/storage_references.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"

namespace storage_refs_store {

struct Reference {
    int kind = 0;
    std::string text;
};

struct Store {
    std::map<int, int> numbers;
    std::map<int, Reference> references;
};

Store& store() {
    static Store s;
    return s;
}

void put(char* dst, std::size_t n, std::string_view s) {
    std::memset(dst, ' ', n);
    if (!s.empty()) std::memcpy(dst, s.data(), std::min(n, s.size()));
}

// The model a number names.
int model_of(int number, int* model, int* ier) {
    const auto it = store().numbers.find(number);
    if (it == store().numbers.end()) return host::fail(ier, host::storage_refs::kNoReference);
    *model = it->second;
    return host::succeed(ier);
}

}  // namespace storage_refs_store

namespace host::storage_refs {

void set_number(int number, int model) { storage_refs_store::store().numbers[number] = model; }
void set_reference(int model, int kind, std::string_view reference) {
    storage_refs_store::store().references[model] = {kind, std::string(reference)};
}
void clear() { storage_refs_store::store() = {}; }

}  // namespace host::storage_refs

extern "C" {

int ldmdov(const int* number, int* model, int* ier) {
    *model = 0;
    if (int e = host::journal::enter("LDMDOV")) return host::fail(ier, e);
    return storage_refs_store::model_of(*number, model, ier);
}

int ldmdov2(const int*, const int* number, int* object, int* ier) {
    *object = 0;
    if (int e = host::journal::enter("LDMDOV2")) return host::fail(ier, e);
    return storage_refs_store::model_of(*number, object, ier);
}

int ldmrmo(const int* model, int* item1, int* item2, int* item3, char* name, int* item5, int* ier,
           std::size_t name_len) {
    *item1 = *item2 = *item3 = *item5 = 0;
    storage_refs_store::put(name, name_len, {});
    if (int e = host::journal::enter("LDMRMO")) return host::fail(ier, e);
    const auto& r = storage_refs_store::store().references;
    if (r.find(*model) == r.end()) return host::fail(ier, host::storage_refs::kNoReference);
    *item1 = *model;
    storage_refs_store::put(name, name_len, "MODEL" + std::to_string(*model));
    return host::succeed(ier);
}

int ldmraz(const int* item1, const int*, const int*, const char*, const int*, int*, int*, int*, int*, int* kind,
           char* reference, int* item, int* ier, std::size_t, std::size_t reference_len) {
    *kind = 0;
    *item = 0;
    storage_refs_store::put(reference, reference_len, {});
    if (int e = host::journal::enter("LDMRAZ")) return host::fail(ier, e);
    const auto& r = storage_refs_store::store().references;
    const auto it = r.find(*item1);
    if (it == r.end()) return host::fail(ier, host::storage_refs::kNoReference);
    *kind = it->second.kind;
    storage_refs_store::put(reference, reference_len, it->second.text);
    return host::succeed(ier);
}

}  // extern "C"
