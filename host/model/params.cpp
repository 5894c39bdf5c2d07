// Current-state parameters: named values of a model, each held as one record of the store.
#include <cstring>
#include <optional>

#include "host/model/indexes.h"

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

int find_parameter(const Model& m, std::string_view name, int owner) {
    for (const int e : owned_parameters(m, owner))
        if (const auto b = block(record(m, e)); !b.empty() && get_text(b.first(1), 8) == name) return e;
    return 0;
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
    if (const int code = add_element_in(m, kind::kParameter, 1, b, static_cast<int>(m.g(ges::kWorkspace)),
                                        owner, &e))
        return code;
    if (old) erase_element(m, old);
    return 0;
}

}  // namespace host::model
