// Element descriptors, kept beside the current model's words by model serial and element.
#include "host/dmhost/element_descriptors.h"

#include <algorithm>
#include <climits>
#include <map>
#include <string_view>
#include <utility>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/model/model.h"

namespace {

using host::dm::ElementDescriptor;

std::vector<std::string>& entry_names() {
    static std::vector<std::string> n;
    return n;
}
using DescriptorKey = std::pair<std::uint64_t, int>;

std::map<DescriptorKey, std::vector<ElementDescriptor>>& descriptor_lists() {
    static std::map<DescriptorKey, std::vector<ElementDescriptor>> d;
    return d;
}

DescriptorKey key_of(int elem) {
    const host::model::Model* m = host::model::slot(host::model::current());
    return {m ? m->serial : 0, elem};
}

std::string fixed(const char* p, std::size_t n, std::size_t room) {
    std::string s(p, std::min(n, room));
    s.resize(room, ' ');
    return s;
}

// A model whose words were put back keeps its elements' descriptors.
[[maybe_unused]] const bool kDescriptorsCarried = [] {
    host::model::add_side_data_carrier([](std::uint64_t from, const host::model::Model& m) {
        auto& d = descriptor_lists();
        for (auto it = d.lower_bound({from, INT32_MIN}); it != d.end() && it->first.first == from;) {
            if (host::model::record(m, it->first.second)) d[{m.serial, it->first.second}] = std::move(it->second);
            it = d.erase(it);
        }
    });
    return true;
}();

std::string_view descriptor_key(const std::string& text) { return std::string_view(text).substr(2, 17); }

}  // namespace

namespace host::dm {

std::vector<ElementDescriptor> element_descriptors(int elem) {
    const auto it = descriptor_lists().find(key_of(elem));
    return it == descriptor_lists().end() ? std::vector<ElementDescriptor>{} : it->second;
}

void set_element_descriptors(int elem, std::vector<ElementDescriptor> list) {
    descriptor_lists()[key_of(elem)] = std::move(list);
}

void reset_element_descriptors() {
    descriptor_lists().clear();
    entry_names().clear();
}

std::vector<std::string> registered_entry_names() { return entry_names(); }

}  // namespace host::dm

extern "C" {

int dmgrdc(const int* elem, int* count, int* ier) {
    *count = 0;
    if (int e = host::journal::enter("DMGRDC")) return host::fail(ier, e);
    const auto it = descriptor_lists().find(key_of(*elem));
    if (it == descriptor_lists().end() || it->second.empty()) {
        *ier = host::post_error(host::dm::kNoDescriptors);
        return host::kFailed;
    }
    *count = static_cast<int>(it->second.size());
    return host::succeed(ier);
}

int dmlrdc(const int* elem, const int* i, char* record, char* table1, char* table2, int* word, int* value, char* text,
           int* ier, std::size_t record_len, std::size_t table1_len, std::size_t table2_len, std::size_t text_len) {
    if (int e = host::journal::enter("DMLRDC")) return host::fail(ier, e);
    const auto it = descriptor_lists().find(key_of(*elem));
    if (it == descriptor_lists().end() || *i < 1 || *i > static_cast<int>(it->second.size())) {
        *ier = host::post_error(host::dm::kNoDescriptors, {}, {*i});
        return host::kFailed;
    }
    const ElementDescriptor& d = it->second[static_cast<std::size_t>(*i) - 1];
    host::CharOut(record, record_len).assign(d.record);
    host::CharOut(table1, table1_len).assign(d.table1);
    host::CharOut(table2, table2_len).assign(d.table2);
    host::CharOut(text, text_len).assign(d.text);
    *word = d.word;
    *value = d.value;
    return host::succeed(ier);
}

int dmgudc(const int* elem, const int* kind, const char* record, const char* table1, const char* table2,
           const int* word, const int* value, const char* text, int* ier, std::size_t record_len,
           std::size_t table1_len, std::size_t table2_len, std::size_t text_len) {
    if (int e = host::journal::enter("DMGUDC")) return host::fail(ier, e);
    if (*kind != 1 && *kind != 2) {
        *ier = host::post_error(host::dm::kBadDescriptorKind, {}, {*kind});
        return host::kFailed;
    }
    ElementDescriptor d{fixed(record, record_len, 48), fixed(table1, table1_len, 27), fixed(table2, table2_len, 27),
                        *word, *value, fixed(text, text_len, 256)};
    auto& list = descriptor_lists()[key_of(*elem)];
    if (*kind == 2)
        for (ElementDescriptor& old : list)
            if (descriptor_key(old.text) == descriptor_key(d.text)) {
                old = std::move(d);
                return host::succeed(ier);
            }
    list.push_back(std::move(d));
    return host::succeed(ier);
}

int dmgwud(const char* name, int* err, std::size_t name_len) {
    if (int e = host::journal::enter("DMGWUD")) return *err = e, 1;
    entry_names().emplace_back(name, std::min<std::size_t>(name_len, 16));
    *err = 0;
    return 0;
}

}  // extern "C"
