// The environment description: keyword lines from the declarations under "VLKQLM", or from a
// program of the environment's name, kept for the connect and for walks through its lines.
#include <algorithm>
#include <cstring>
#include <string>

#include "host/decl/decl.h"
#include "qdbfront/sql/internal.h"
#include "qdbfront/sql/sql.h"

namespace {

// Looks up the description of a database environment, lays it out as fixed 80-character lines (an
// 8-character key and a 72-character value) and keeps one copy for the whole process. dblenv fills
// that copy, and dbenvo, dbenvf and dbenvc then walk it with a single shared cursor, so only one
// walk can be open at a time. dbienv builds lines into a caller's buffer without touching the kept
// copy.
constexpr int kLines = 150;
constexpr int kLine = 80;

struct Kept {
    char lines[kLines][kLine];
    int count = 0;
    bool built = false;
    bool open = false;
    int cursor = 1;
} kept;

}  // namespace

namespace qdb::sql {

// The result points into the kept copy itself, so a later successful dblenv changes what it shows.
const char* kept_lines(int* count) {
    *count = kept.count;
    return &kept.lines[0][0];
}

int dblenv(const char* envdb, int* length, int* ier) {
    // Set before the outcome is known: after a failed load a walk is still allowed and sees the
    // lines kept earlier, or none.
    kept.built = true;
    char lines[kLines][kLine];
    dbienv(envdb, &lines[0][0], length, ier, 8, sizeof lines);
    if (*ier == 0) {
        std::memcpy(kept.lines, lines, sizeof lines);
        // The length is in characters: 240 gives 3 lines.
        kept.count = std::clamp(*length / kLine, 0, kLines);
    }
    return 0;
}

}  // namespace qdb::sql

extern "C" {

// Needs room for 150 * 80 = 12000 characters in lines, whatever the number of declarations,
// because the whole area is blanked. At most 8 characters of envdb are read.
int dbienv(const char* envdb, char* lines, int* length, int* ier, std::size_t envdb_len, std::size_t) {
    *ier = 0;
    const std::string env(host::rtrim(std::string_view(envdb, std::min<std::size_t>(envdb_len, 8))));
    std::string name;
    if (auto d = host::decl::find("VLKQLM", "VLKQLM.ENV." + env); d && !d->values.empty()) {
        name = d->values.front().substr(0, 50);
    } else {
        name = env.substr(0, env.find(' '));
    }
    const std::string pattern = "VLKQLM.DBCONN." + name + ".*";
    // The prefix "VLKQLM.DBCONN." has 14 characters and a dot follows the name. For the name PROD
    // the key part starts at position 20, which is index 19.
    const std::size_t L = 16 + name.size();  // 1-based start of the key part
    auto results = host::decl::match("VLKQLM", pattern);
    if (results.size() > kLines) results.resize(kLines);
    if (results.empty()) {
        // A program of the environment's name in the module of that name writes the lines.
        const std::string mod = env.empty() ? " " : env;
        if (!host::binder::bindable(mod, mod)) return *ier = 1, 0;
        int e = 0;
        auto* fn = reinterpret_cast<int (*)(char*, int*, std::size_t)>(host::binder::resolve(mod, mod, &e));
        if (!fn) return *ier = 2, 0;
        *length = 0;
        // A length that is not a whole number of lines is rounded down: 250 becomes 240.
        if (fn(lines, length, std::size_t(kLines * kLine)) != 0) *ier = 2;
        else *length = std::clamp(*length / kLine * kLine, 0, kLines * kLine);
        return 0;
    }
    std::memset(lines, ' ', std::size_t(kLines * kLine));
    int n = 1;
    for (const auto& r : results) {
        std::string part = r.key.size() >= L ? r.key.substr(L - 1) : std::string();
        part = part.substr(0, part.find(' '));
        const std::string value = r.values.empty() ? std::string() : r.values.front();
        char v72[72];
        qdb::put_fixed(v72, 72, value);
        char* line = lines + std::size_t(n - 1) * kLine;
        if (part.starts_with("MODULE")) {
            bool twice = false;
            for (int i = 1; i <= n && !twice; ++i)
                twice = std::memcmp(lines + std::size_t(i - 1) * kLine + 8, v72, 72) == 0;
            // n is not advanced, so the next declaration takes this line and a repeated module
            // value appears once.
            if (twice) continue;
            qdb::put_fixed(line, 8, "MODULE");
        } else if (part.starts_with("RULESET")) {
            // Anything after the word in the key is dropped, so numbered keys such as RULESET1 and
            // RULESET2 both become RULESET.
            qdb::put_fixed(line, 8, "RULESET");
        } else if (part.starts_with("SHELLV")) {
            qdb::put_fixed(line, 8, "SHELLV");
        } else {
            qdb::put_fixed(line, 8, part);
        }
        std::memcpy(line + 8, v72, 72);
        ++n;
    }
    *length = int(results.size()) * kLine;
    return 0;
}

int dbenvo(int* ier) {
    if (!kept.built) return *ier = 1920, 0;
    if (kept.open) return *ier = 1922, 0;
    kept.open = true;
    kept.cursor = 1;
    return *ier = 0, 0;
}

// Each call delivers one line and moves on; 1925 marks the end and leaves the walk open until
// dbenvc.
int dbenvf(char* key, char* value, int* ier, std::size_t key_len, std::size_t value_len) {
    if (!kept.built || !kept.open) return *ier = 1920, 0;
    if (kept.cursor > kept.count) return *ier = 1925, 0;
    const char* line = kept.lines[kept.cursor - 1];
    qdb::put_fixed(key, key_len, std::string_view(line, 8));
    qdb::put_fixed(value, value_len, std::string_view(line + 8, 72));
    ++kept.cursor;
    return *ier = 0, 0;
}

int dbenvc(int* ier) {
    if (!kept.open) return *ier = 1920, 0;
    kept.open = false;
    kept.cursor = 1;
    return *ier = 0, 0;
}

}  // extern "C"
