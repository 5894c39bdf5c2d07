// Current-state parameters: named values of a model, each held as one record of the store.
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>

#include "host/model/model.h"

namespace host::model {

namespace {

// Words that count values of a size code take; nothing for a size code or count refused.
std::optional<std::size_t> value_words(int code, int count) {
    if (count < 0 || count > kMaxParameterValues) return std::nullopt;
    if (code == 4 || code == 8) return static_cast<std::size_t>(count);
    if (code > 10 && code <= 10 + kMaxParameterText)
        return (static_cast<std::size_t>(count) * static_cast<std::size_t>(code - 10) + 7) / 8;
    return std::nullopt;
}

}  // namespace

bool parameter_fits(std::span<const Word> b) {
    if (b.size() < 2) return false;
    const auto words = value_words(get32(b[1], 0), get32(b[1], 4));
    return words && *words <= b.size() - 2;
}

namespace {

// The parameter records of one model by owner and name, so that reading the parameters of every
// text of a drawing takes a step each rather than a walk of the model each. Built again when the
// model, or its element count, is not the one it was built on; a hit is checked against the record.
struct ParameterIndex {
    const Model* model = nullptr;
    std::uint64_t serial = 0;
    std::size_t elements = 0;
    std::unordered_map<std::string, int> at;
};

std::string index_key(int owner, std::string_view name) {
    return std::to_string(owner) + ' ' + std::string(name);
}

bool is_parameter(const Model& m, int e, int owner, std::string_view name) {
    const Word* r = record(m, e);
    return r && header(r).type == kind::kParameter && header(r).owner == owner &&
           header(r).length >= 1 && get_text(block(r).first(1), 8) == name;
}

// Indexes the parameter records from element `from` on; a key whose record is gone takes the new.
void index_from(const Model& m, ParameterIndex& x, int from) {
    for (int e = from - 1; (e = next_element(m, e, kind::kParameter)) != 0;) {
        const Word* r = record(m, e);
        const std::string name = get_text(block(r).first(1), 8);
        const auto [it, added] = x.at.emplace(index_key(header(r).owner, name), e);
        if (!added && !is_parameter(m, it->second, header(r).owner, name)) it->second = e;
    }
    x.elements = m.indexe.size();
}

void build_index(const Model& m, ParameterIndex& x) {
    x = {&m, m.serial, 0, {}};
    index_from(m, x, 1);
}

}  // namespace

std::uint64_t next_model_serial() noexcept {
    static std::uint64_t n = 0;
    return ++n;
}

int find_parameter(const Model& m, std::string_view name, int owner) {
    thread_local ParameterIndex x;
    if (x.model != &m || x.serial != m.serial || x.elements > m.indexe.size())
        build_index(m, x);
    else if (x.elements < m.indexe.size())
        index_from(m, x, static_cast<int>(x.elements) + 1);  // elements added since
    const std::string key = index_key(owner, name);
    auto it = x.at.find(key);
    if (it != x.at.end() && !is_parameter(m, it->second, owner, name)) {
        // The record it names is gone: another of that name may have come before it.
        build_index(m, x);
        it = x.at.find(key);
    }
    return it != x.at.end() && is_parameter(m, it->second, owner, name) ? it->second : 0;
}

void read_parameter_values(std::span<const Word> b, int code, int count, void* out) {
    if (code == 4) {
        auto* v = static_cast<std::int32_t*>(out);
        for (int i = 0; i < count; ++i) v[i] = get32(b[2 + static_cast<std::size_t>(i)], 0);
    } else if (code == 8) {
        auto* v = static_cast<double*>(out);
        for (int i = 0; i < count; ++i) v[i] = get_real(b[2 + static_cast<std::size_t>(i)]);
    } else {
        std::memcpy(out, b.data() + 2, static_cast<std::size_t>(count) * static_cast<std::size_t>(code - 10));
    }
}

int set_parameter(Model& m, std::string_view name, int code, int count, const void* values, int owner) {
    const auto words = value_words(code, count);
    if (!words) return err::kBadValue;
    std::vector<Word> b(2 + *words);
    set_text(std::span(b).first(1), name);
    set32(b[1], 0, code);
    set32(b[1], 4, count);
    if (code == 4) {
        const auto* v = static_cast<const std::int32_t*>(values);
        for (int i = 0; i < count; ++i) set32(b[2 + static_cast<std::size_t>(i)], 0, v[i]);
    } else if (code == 8) {
        const auto* v = static_cast<const double*>(values);
        for (int i = 0; i < count; ++i) set_real(b[2 + static_cast<std::size_t>(i)], v[i]);
    } else if (count > 0) {
        std::memcpy(b.data() + 2, values, static_cast<std::size_t>(count) * static_cast<std::size_t>(code - 10));
    }
    const int old = find_parameter(m, name, owner);
    if (old) {
        Word* r = record(m, old);
        if (header(r).length == b.size()) {
            std::copy(b.begin(), b.end(), r + kHeaderWords);
            return 0;
        }
    }
    // The old values go only once the new ones are in.
    int e = 0;
    if (const int code = add_element(m, kind::kParameter, 1, b, &e)) return code;
    if (owner) {
        Word* r = record(m, e);
        Header h = header(r);
        h.owner = owner;
        set_attributes(r, h);
    }
    if (old) erase_element(m, old);
    return 0;
}

}  // namespace host::model
