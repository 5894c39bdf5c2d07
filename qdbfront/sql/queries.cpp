// Environment and connection queries: whether the interface is initialised and an environment
// connected, the connected environment, the operating system, a process environment variable, the
// connected database, the character mode and the splitting of a list of names.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/strings/strings.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/runtime/trace.h"
#include "qdbfront/sql/driver_calls.h"
#include "qdbfront/sql/internal.h"
#include "qdbfront/sql/queries.h"

namespace qdb::sql {

int character_mode(int charset, int exec_mode) {
    if (charset == 0) return 0;
    const int base = charset == 1 ? 1 : charset == 2 ? 3 : 5;
    return base + (exec_mode == 5 ? 1 : 0);
}

}  // namespace qdb::sql

using namespace qdb::sql;
using qdb::Dbca;

extern "C" {

int dbquin(int* flag) {
    qdb::trace('B', "DBQUIN", 0, {});
    *flag = sa().connected;
    qdb::trace('A', "DBQUIN", 1, {{flag, "INIT", 'I'}});
    return 0;
}

int dbqini(int* flag) {
    qdb::trace('B', "DBQINI", 0, {});
    *flag = sa().initialised;
    qdb::trace('A', "DBQINI", 1, {{flag, "LINIT", 'I'}});
    return 0;
}

int dbqucn(char* env, Dbca* dbca, std::size_t env_len) {
    qdb::trace('B', "DBQUCN", 1, {{env, "ENVDB", 'C', env_len}});
    dberin(dbca, "QUERY ENVIRONMENT CONNECTION", 28);
    qdb::put_fixed(env, env_len, std::string_view(sa().env_name, 8));
    if (!sa().connected) report(dbca, "DBQUCN", 73);
    qdb::trace('A', "DBQUCN", 1, {{dbca, "DBCA", 'D'}});
    return 0;
}

int dbquos(char* name, int* code, std::size_t name_len) {
    qdb::put_fixed(name, name_len, "AIX");
    *code = 2;
    return 0;
}

int dbqeix(const char* name, const int* length, char* value, int* vallen, std::size_t name_len,
           std::size_t value_len) {
    // The name is held in 256 bytes: a longer name is cut to its first 255 characters. A LENGTH
    // beyond the name argument itself counts only the argument's characters.
    const int n = std::clamp(*length, 0, int(std::min<std::size_t>(name_len, 255)));
    char held[256];
    std::memcpy(held, name, std::size_t(n));
    held[n] = 0;
    const char* v = std::getenv(held);
    *vallen = 0;
    if (!v) return 0;
    const std::size_t len = std::min<std::size_t>({std::strlen(v), 255, value_len});
    std::memcpy(value, v, len);
    *vallen = int(len);
    return 0;
}

int dbqdbe(char* name, int* kind, std::size_t name_len) {
    char product[18];
    std::memset(product, ' ', 18);
    drv::dbqdb(product, kind, 18);
    qdb::put_fixed(name, name_len, std::string_view(product, 18));
    return 0;
}

int dbqcar(int* nummod) {
    qdb::trace('B', "DBQCAR", 0, {});
    // The host's double-byte character set: no double-byte language is installed (code 0).
    *nummod = character_mode(0, sa().exec_mode);
    qdb::trace('A', "DBQCAR", 1, {{nummod, "NUMMOD", 'I'}});
    return 0;
}

int dbqlst(char* list, const int* first, const int* max, int* count, char* names, int* err, std::size_t list_len,
           std::size_t names_len) {
    *count = 0;
    *err = 0;
    const int cap = qdb::vc_capacity(list_len);
    std::string text(std::size_t(std::max(cap, 0)), ' ');
    int code = 0;
    dbc2fv(text.data(), list, &code, text.size(), list_len);
    if (code != 0) return *err = code, 0;
    orc2vf(list, text.data(), &code, list_len, text.size());
    if (code != 0) return *err = code, 0;
    const std::string_view t = host::rtrim(std::string_view(text));
    if (t.empty()) return 0;
    std::size_t pos = 0;
    int item = 1;
    while (*count + 1 <= *max) {
        if (pos >= t.size()) return 0;
        const std::size_t comma = t.find(',', pos);
        const std::string_view raw = t.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
        // The item's first 78 characters, without any blank, blank-padded to 80.
        char item80[80];
        int kept = 0, serr = 0;
        const int n = int(std::min<std::size_t>(raw.size(), 78));
        int outlen = 80;
        const int mode = 1;
        crksup(&mode, raw.data(), &n, item80, &outlen, &serr, std::size_t(n), 80);
        if (serr != 0) return *err = serr, 0;
        (void)kept;
        if (item >= *first) {
            int moved = 0, cerr = 0;
            const int eighteen = 18;
            char* slot = names + std::size_t(*count) * names_len;
            std::memset(slot, ' ', names_len);
            crkcop(item80, &eighteen, slot, &moved, &cerr, 80, std::min<std::size_t>(names_len, 18));
            if (cerr != 0) return *err = 16410, 0;
            ++*count;
        }
        if (comma == std::string_view::npos) return 0;
        pos = comma + 1;
        ++item;
    }
    *count = *max;
    return 0;
}

}  // extern "C"
