// Dollar substitution of any statement text, with values that hold references and quotes of
// their own; the hexadecimal readers on the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"

namespace {

int lookup(const char* name, char* value, int*, int* code, size_t, size_t value_len) {
    const int n = qdb::vc_prefix(name);
    if (n < 1 || n % 3 == 0) return *code = 1, 1;  // some names are not defined
    const std::string v = n % 3 == 1 ? "'&$X'" : "(&$Y" + std::string(static_cast<std::size_t>(n), 'v') + ")";
    const std::size_t k = std::min(v.size(), value_len - 2);
    qdb::vc_set_prefix(value, static_cast<int>(k));
    std::memcpy(value + 2, v.data(), k);
    return *code = 0, 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::size_t n = std::min<std::size_t>(size, 4000);
    std::string in(n + 2, ' ');
    qdb::vc_set_prefix(in.data(), static_cast<int>(n));
    std::memcpy(in.data() + 2, data, n);
    std::string out(n % 2 ? 300 : 4096, ' '), context(80, ' ');
    int count = 0;
    qdb::Dbca d;
    dbsubs(in.data(), out.data(), lookup, context.data(), &count, &d, in.size(), out.size(), context.size());
    std::string bytes(64, ' ');
    int code = 0;
    dbc2xc(in.data(), bytes.data(), &code, in.size(), bytes.size());
    if (n >= 19) dbhxch(in.data() + 2, bytes.data(), 19, 8);
    return 0;
}
