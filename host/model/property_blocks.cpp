// HM004, HM018 and HM045 as the property values of elements use them: an element found by a name
// under an attribute code, the type and subtype of a reference, and the element's property block
// (kind 158), kept in the model's data area so that its index counts from the area's first word.
#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "host/endian.h"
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

// The blocks of a model in its file: for each, the element, the kind, the index and the words,
// four big-endian integers.
constexpr std::size_t kBlockImage = 16;

std::vector<unsigned char> blocks_image(const Model& m) {
    std::vector<unsigned char> out;
    for (auto it = blocks().lower_bound({m.serial, INT32_MIN, INT32_MIN});
         it != blocks().end() && std::get<0>(it->first) == m.serial; ++it) {
        const std::size_t at = out.size();
        out.resize(at + kBlockImage);
        store_be32(&out[at], std::uint32_t(std::get<1>(it->first)));
        store_be32(&out[at + 4], std::uint32_t(std::get<2>(it->first)));
        store_be32(&out[at + 8], std::uint32_t(it->second.first));
        store_be32(&out[at + 12], std::uint32_t(it->second.second));
    }
    return out;
}

// An element the model numbers, erased or not: an erased element keeps its blocks as it keeps
// its words.
bool numbered(const Model& m, int elem) {
    return elem >= 1 && elem <= m.elements() && get_int(m.indexe[std::size_t(elem) - 1]) != 0;
}

// The blocks an image holds, each of an element of the model and within its data area; "" when
// they all are.
std::string read_blocks(const Model& m, std::span<const unsigned char> bytes,
                        std::vector<std::tuple<int, int, int, int>>* out) {
    if (bytes.size() % kBlockImage != 0) return "damaged block image";
    for (std::size_t at = 0; at < bytes.size(); at += kBlockImage) {
        const auto elem = std::int32_t(load_be32(&bytes[at])), kind = std::int32_t(load_be32(&bytes[at + 4])),
                   index = std::int32_t(load_be32(&bytes[at + 8])), size = std::int32_t(load_be32(&bytes[at + 12]));
        if (!numbered(m, elem) || index < 1 || size < 0 ||
            std::uint64_t(index) - 1 + std::uint64_t(size) > m.data.size())
            return "a block outside the model";
        if (out) out->emplace_back(elem, kind, index, size);
    }
    return {};
}

[[maybe_unused]] const bool kBlocksKept = [] {
    SectionHooks h;
    // A model in a slot has the blocks it holds now (a removed one stays removed); one read from
    // its file and not placed keeps the blocks it was read with.
    h.save = [](const Model& m) {
        for (int n = 1; n <= kSlots; ++n)
            if (slot(n) == &m) return blocks_image(m);
        std::vector<unsigned char> image = blocks_image(m);
        return image.empty() ? m.kept[static_cast<std::size_t>(Section::kBlocks)] : image;
    };
    h.check = [](const Model& m, std::span<const unsigned char> bytes) { return read_blocks(m, bytes, nullptr); };
    h.placed = [](int, const Model* m) {
        if (!m) return;
        std::vector<std::tuple<int, int, int, int>> kept;
        if (!read_blocks(*m, m->kept[static_cast<std::size_t>(Section::kBlocks)], &kept).empty()) return;
        for (const auto& [elem, kind, index, size] : kept) blocks().try_emplace({m->serial, elem, kind}, index, size);
    };
    // The elements cut off take their blocks along: a new element may get the same number.
    h.cut = [](const Model& m, int elements) {
        std::erase_if(blocks(), [&](const auto& e) {
            return std::get<0>(e.first) == m.serial && std::get<1>(e.first) > elements;
        });
    };
    set_section_hooks(Section::kBlocks, std::move(h));
    return true;
}();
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

std::vector<std::function<void(std::uint64_t, const Model&)>>& side_data_carriers() {
    static std::vector<std::function<void(std::uint64_t, const Model&)>> c;
    return c;
}

void add_side_data_carrier(std::function<void(std::uint64_t from, const Model& m)> carry) {
    side_data_carriers().push_back(std::move(carry));
}

void carry_element_side_data(std::uint64_t from, const Model& m) {
    if (from == m.serial) return;
    for (auto it = blocks().lower_bound({from, INT32_MIN, INT32_MIN}); it != blocks().end() && std::get<0>(it->first) == from;) {
        const auto [serial, elem, kind] = it->first;
        const auto [index, size] = it->second;
        if (record(m, elem) && index >= 1 && size >= 0 && std::size_t(index) - 1 + std::size_t(size) <= m.data.size())
            blocks()[{m.serial, elem, kind}] = it->second;
        it = blocks().erase(it);
    }
    for (auto it = names().lower_bound({from, INT32_MIN, std::string()}); it != names().end() && std::get<0>(it->first) == from;) {
        if (record(m, it->second)) names()[{m.serial, std::get<1>(it->first), std::get<2>(it->first)}] = it->second;
        it = names().erase(it);
    }
    for (const auto& carry : side_data_carriers()) carry(from, m);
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
