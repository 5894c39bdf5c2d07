// Sectioned named areas: fields of word counts that a descriptor gives, kept between calls.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/piping/piping.h"

namespace {

using Fields = std::vector<std::vector<unsigned char>>;

std::map<std::string, Fields, std::less<>>& sectioned_areas() {
    static std::map<std::string, Fields, std::less<>> a;
    return a;
}

// Word counts beyond this are refused: no area of the host is larger.
constexpr long long kMaxAreaWords = 64LL * 1024 * 1024;

}  // namespace

namespace host::piping {
bool area_exists(std::string_view name) { return sectioned_areas().contains(rtrim(name)); }
void reset() {
    reset_setups();
    reset_panel_values();
    reset_plant_services();
    reset_file_areas();
    reset_panel_lists();
    reset_roles();
    reset_catalogues();
    sectioned_areas().clear();
    reset_connections();
}
}  // namespace host::piping

extern "C" {

int pu3xxaa(const char* name, const int* n, const int* descriptor, const int* operation, const int* field,
            void* data, int* ier, std::size_t name_len) {
    const host::CharArg nm(name, name_len);
    if (int e = host::journal::enter("PU3XXAA", nm.str() + ' ' + std::to_string(*operation)))
        return host::fail(ier, e);
    if (nm.text().empty() || nm.text().size() > host::kNameLen)
        return host::fail(ier, host::post_error(host::err::kBadAreaName, {nm.text()}));
    auto& areas = sectioned_areas();
    const auto it = areas.find(nm.text());
    switch (*operation) {
        case 0:
            if (it == areas.end()) return host::fail(ier, host::post_error(host::err::kNoSuchArea, {nm.text()}));
            areas.erase(it);
            return host::succeed(ier);
        case 1: {
            if (it != areas.end()) return host::fail(ier, host::post_error(host::err::kAreaExists, {nm.text()}));
            if (*n <= 0) return host::fail(ier, host::post_error(host::err::kBadLength, {}, {*n}));
            Fields f;
            long long total = 0;
            for (int i = 0; i < *n; ++i) {
                if (descriptor[i] < 0 || (total += descriptor[i]) > kMaxAreaWords)
                    return host::fail(ier, host::post_error(host::err::kBadLength, {}, {descriptor[i]}));
                f.emplace_back(std::size_t(descriptor[i]) * 4, 0);
            }
            areas.emplace(nm.str(), std::move(f));
            return host::succeed(ier);
        }
        case 2:
        case 3: {
            if (it == areas.end()) return host::fail(ier, host::post_error(host::err::kNoSuchArea, {nm.text()}));
            Fields& f = it->second;
            if (*field < 1 || std::size_t(*field) > f.size() || *field > *n)
                return host::fail(ier, host::post_error(host::err::kAreaRange, {nm.text()}, {*field}));
            std::vector<unsigned char>& bytes = f[std::size_t(*field - 1)];
            const int words = descriptor[*field - 1];
            if (words < 0 || std::size_t(words) * 4 > bytes.size())
                return host::fail(ier, host::post_error(host::err::kAreaRange, {nm.text()}, {*field}));
            if (*operation == 2) std::memcpy(data, bytes.data(), std::size_t(words) * 4);
            else std::memcpy(bytes.data(), data, std::size_t(words) * 4);
            return host::succeed(ier);
        }
        default: return host::fail(ier, host::post_error(host::piping::kBadMode, {}, {*operation}));
    }
}

}  // extern "C"
