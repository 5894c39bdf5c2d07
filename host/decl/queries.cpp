// Host declaration service: the typed queries.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "host/callconv.h"
#include "host/decl/decl.h"

extern "C" {

int dclquv(const char* root, const char* key, const int* keylen, const int* kind, void* value,
           int* len, int* rc, std::size_t root_len, std::size_t key_len, std::size_t value_len) {
    const std::size_t kl = std::min<std::size_t>(static_cast<std::size_t>(std::max(*keylen, 0)), key_len);
    const auto d = host::decl::find({root, root_len}, {key, kl});
    if (!d || d->values.empty()) return *rc = 1, 1;
    const std::string& v = d->values.front();
    switch (*kind) {
        case 96: {
            std::int32_t n = 0;
            const auto r = std::from_chars(v.data(), v.data() + v.size(), n);
            if (r.ec != std::errc{} || r.ptr != v.data() + v.size()) return *rc = 2, 1;
            std::memcpy(value, &n, sizeof n);
            *len = 1;
            break;
        }
        case 92: {
            const std::string u = host::upper(v);
            std::int32_t b = 0;
            if (u == ".TRUE." || u == "TRUE" || u == "YES") b = 1;
            else if (u != ".FALSE." && u != "FALSE" && u != "NO") return *rc = 2, 1;
            std::memcpy(value, &b, sizeof b);
            *len = 1;
            break;
        }
        default:
            host::copy_out(v, static_cast<char*>(value), value_len);
            *len = static_cast<int>(std::min(v.size(), value_len));
            break;
    }
    *rc = 0;
    return 0;
}

}  // extern "C"
