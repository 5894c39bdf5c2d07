// HM004, HM018 and HM045 as the property values of elements use them: an element found by a name
// under an attribute code, the type and subtype of a reference, and the element's property block
// (kind 158), kept in the model's data area so that its index counts from the area's first word.
#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "host/journal/journal.h"
#include "host/model/internal.h"
#include "host/model/routines.h"

namespace host::model {
namespace {

// Keyed by the model's serial, so that a model put in the slot later does not inherit them.
std::map<std::tuple<std::uint64_t, int, std::string>, int>& names() {
    static std::map<std::tuple<std::uint64_t, int, std::string>, int> n;
    return n;
}
// (model serial, element, kind) -> (index, words) in the model's data area.
std::map<std::tuple<std::uint64_t, int, int>, std::pair<int, int>>& blocks() {
    static std::map<std::tuple<std::uint64_t, int, int>, std::pair<int, int>> b;
    return b;
}

constexpr std::size_t kElementName = 16;
std::string name_key(std::string_view name) { return std::string(host::rtrim(name.substr(0, kElementName))); }

}  // namespace

ElementSideData element_side_data(const Model& m) {
    ElementSideData d;
    for (const auto& [key, at] : blocks())
        if (std::get<0>(key) == m.serial) d.blocks.push_back({std::get<1>(key), std::get<2>(key), at.first, at.second});
    for (const auto& [key, elem] : names())
        if (std::get<0>(key) == m.serial) d.names.push_back({std::get<1>(key), std::get<2>(key), elem});
    return d;
}

void put_element_side_data(const Model& m, const ElementSideData& d) {
    std::erase_if(blocks(), [&](const auto& e) { return std::get<0>(e.first) == m.serial; });
    std::erase_if(names(), [&](const auto& e) { return std::get<0>(e.first) == m.serial; });
    for (const auto& b : d.blocks) blocks()[{m.serial, b.elem, b.kind}] = {b.index, b.size};
    for (const auto& n : d.names) names()[{m.serial, n.code, n.name}] = n.elem;
}

void set_element_name(const Model& m, int code, std::string_view name, int elem) {
    names()[{m.serial, code, name_key(name)}] = elem;
}

void set_element_block(Model& m, int elem, int kind, std::span<const Word> words) {
    const int index = static_cast<int>(m.data.size()) + 1;
    m.data.insert(m.data.end(), words.begin(), words.end());
    m.set_g(ges::kDataUsed, static_cast<std::int64_t>(m.data.size()));
    blocks()[{m.serial, elem, kind}] = {index, static_cast<int>(words.size())};
}

void set_property_block(Model& m, int elem, std::span<const Word> words) {
    set_element_block(m, elem, kPropertyBlock, words);
}

bool replace_element_block(Model& m, int elem, int kind, std::span<const Word> words) {
    if (!blocks().contains({m.serial, elem, kind})) return false;
    set_element_block(m, elem, kind, words);
    return true;
}

void remove_element_block(const Model& m, int elem, int kind) { blocks().erase({m.serial, elem, kind}); }

void put_element_block_at(const Model& m, int elem, int kind, int index, int size) {
    if (index < 1) return remove_element_block(m, elem, kind);
    blocks()[{m.serial, elem, kind}] = {index, size};
}

bool element_block_at(const Model& m, int elem, int kind, int* index, int* size) {
    if (!record(m, elem)) return false;
    const auto it = blocks().find({m.serial, elem, kind});
    if (it == blocks().end()) return false;
    *index = it->second.first;
    *size = it->second.second;
    return true;
}

int element_block(const int* ref, int kind, int* index, int* size) {
    if (journal::enter("ADRES1")) return 0;
    const Model* m = slot(current());
    return m && element_block_at(*m, *ref, kind, index, size) ? 1 : 0;
}

int property_block(const int* ref, int* index, int* size) { return element_block(ref, kPropertyBlock, index, size); }

}  // namespace host::model

extern "C" {

int girad1(const int* count, const int* code, const int* len, const char* name, int* ref, int* ier,
           std::size_t name_len) {
    using namespace host::model;
    *ref = 0;
    if (int e = host::journal::enter("GIRAD1")) return host::fail(ier, e);
    if (*count != 1) return refuse(ier, err::kBadValue, {}, {*count});
    Model* m = current_model(ier);
    if (!m) return host::kFailed;
    const std::string_view n(name, std::min(name_len, static_cast<std::size_t>(std::max(*len, 0))));
    const auto it = names().find({m->serial, *code, name_key(n)});
    if (it != names().end() && record(*m, it->second)) {
        *ref = it->second;
        return host::succeed(ier);
    }
    // Without an attribute code, an element that bears the name as its identifier.
    if (*code == 0 && !host::rtrim(n).empty())
        for (int r = next_element(*m, 0, kind::kIdentifier); r != 0; r = next_element(*m, r, kind::kIdentifier)) {
            const int owner = header(record(*m, r)).owner;
            const auto id = element_identifier(*m, owner);
            if (id && host::rtrim(*id) == host::rtrim(n) && record(*m, owner)) {
                *ref = owner;
                return host::succeed(ier);
            }
        }
    return refuse(ier, err::kNoSuchResource, {host::rtrim(n)});
}

int giuuty(const int* ref, int* type, int* subtype, int* ier) {
    using namespace host::model;
    *type = *subtype = 0;
    if (int e = host::journal::enter("GIUUTY")) return host::fail(ier, e);
    Model* m = current_model(ier);
    if (!m) return host::kFailed;
    const Word* r = element_arg(*m, *ref, ier);
    if (!r) return host::kFailed;
    const Header h = header(r);
    *type = h.type;
    *subtype = h.form;
    return host::succeed(ier);
}

}  // extern "C"
