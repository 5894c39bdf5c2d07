// The material mapping rows and free-part words, as declared.
#include "host/ship/free_parts.h"

#include <map>
#include <utility>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/objects/objects.h"

namespace {

struct FreePartState {
    std::map<std::string, std::vector<std::array<std::string, 4>>> material_rows;
    std::map<std::pair<int, int>, std::pair<int, int>> free_values;
};
FreePartState& free_part_state() {
    static FreePartState s;
    return s;
}

}  // namespace

namespace host::ship {

void set_material_rows(std::string_view key, std::vector<std::array<std::string, 4>> rows) {
    free_part_state().material_rows[std::string(key)] = std::move(rows);
}
void set_free_values(int model, int part, int first, int second) {
    free_part_state().free_values[{model, part}] = {first, second};
}
void reset_free_parts() { free_part_state() = FreePartState{}; }

}  // namespace host::ship

extern "C" {

int f2rlst(const char* key, int* first, int* second, int* third, int* fourth, int* ier, std::size_t key_len) {
    *first = *second = *third = *fourth = 0;
    const std::string k(host::CharArg(key, key_len).text());
    if (int e = host::journal::enter("F2RLST", k)) return host::fail(ier, e);
    const auto it = free_part_state().material_rows.find(k);
    if (it == free_part_state().material_rows.end()) return host::succeed(ier);
    int* lists[4] = {first, second, third, fourth};
    const auto drop = [&] {
        int scratch = 0;
        for (int* l : lists)
            if (*l) gusend(l, &scratch), *l = 0;
        return host::kFailed;
    };
    const int sixteen = 16;
    for (int* l : lists)
        if (gusini(&sixteen, l, ier)) return drop();
    for (const auto& row : it->second)
        for (std::size_t c = 0; c < 4; ++c) {
            char field[16];
            host::CharOut(field, sizeof field).assign(row[c]);
            int at = 0;
            if (guspus(lists[c], field, &at, ier)) return drop();
        }
    return host::succeed(ier);
}

int sh2tfp(const int* model, const int* part, int* first, int* second, int* ier) {
    *first = *second = 0;
    if (int e = host::journal::enter("SH2TFP", std::to_string(*part))) return host::fail(ier, e);
    if (!host::objects::find({*model, *part}))
        return host::fail(ier, host::post_error(host::objects::err::kNoSuchObject, {}, {*part}));
    if (const auto it = free_part_state().free_values.find({*model, *part}); it != free_part_state().free_values.end())
        std::tie(*first, *second) = it->second;
    return host::succeed(ier);
}

}  // extern "C"
