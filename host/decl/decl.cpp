// Host declaration service: the declaration files and their store.
#include "host/decl/decl.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "host/callconv.h"
#include "host/files.h"

namespace host::decl {

namespace {

// Parses declaration texts into one process-wide store and answers lookups from it. Paths come
// from the environment or from the shipped default; each file's text goes line by line through the
// parser into a map keyed by root and key. The lookups read the files on first use, guarded by a
// flag in the store, so callers need no explicit load first. Resetting replaces the whole store,
// which also clears that flag and the marks of loaded pools.
struct Store {
    bool files_read = false;
    std::map<std::pair<std::string, std::string>, Declaration> items;
    std::set<std::string> roots;
    std::size_t next_order = 0;
    std::string load_error;
    std::set<std::string> loaded_pools;  // roots dcload loaded since the last reset
};
Store& store() {
    static Store s;
    return s;
}

// Skips blanks from i, returns the next word and leaves i just behind it, so successive calls walk
// a line: key, then type, with the rest left for parse_values. At the end of the text it gives an
// empty string, which load_text uses to detect a missing type.
std::string word(std::string_view s, std::size_t& i) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    const std::size_t b = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
    return std::string(s.substr(b, i - b));
}

}  // namespace

bool parse_values(std::string_view s, std::vector<std::string>& out) {
    std::size_t i = 0;
    while (true) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        // The '#' counts only where a value would start: in a#b it stays part of the word.
        if (i >= s.size() || s[i] == '#') return true;
        std::string v;
        if (s[i] == '"') {
            ++i;
            while (true) {
                if (i >= s.size()) return false;
                if (s[i] == '"') {
                    // A doubled quote adds one quote and keeps the text open; a single one closes
                    // it. So "a""b" c # x yields the two values a"b and c.
                    if (i + 1 < s.size() && s[i + 1] == '"') {
                        v += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                v += s[i++];
            }
        } else {
            while (i < s.size() && s[i] != ' ' && s[i] != '\t') v += s[i++];
        }
        out.push_back(std::move(v));
    }
}

// Stops at the first bad line, but the declarations stored before it stay in the store.
bool load_text(std::string_view text, std::string* error) {
    std::string root;
    std::size_t line_no = 0;
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string_view t = host::trim(line);
        if (t.empty() || t.front() == '#') continue;
        if (t.front() == '[') {
            if (t.back() != ']' || t.size() < 3) {
                if (error) *error = "line " + std::to_string(line_no) + ": bad root";
                return false;
            }
            root = std::string(host::trim(t.substr(1, t.size() - 2)));
            // The root is recorded even if no declaration follows, which is what lets has_root
            // find an empty section.
            store().roots.insert(root);
            continue;
        }
        std::size_t i = 0;
        Declaration d;
        d.root = root;
        d.key = word(t, i);
        d.type = host::upper(word(t, i));
        // A line before the first root header fails here, as does a key without a type. A line
        // with a type but no values is accepted.
        if (root.empty() || d.type.empty() || !parse_values(t.substr(i), d.values)) {
            if (error) *error = "line " + std::to_string(line_no) + ": not a declaration";
            return false;
        }
        auto [it, fresh] = store().items.try_emplace({d.root, d.key});
        // A repeated key takes the new type and values but keeps its first position: if A, B, A
        // are read, A stays at 0 and B at 1. No number is used up by the repeat.
        d.order = fresh ? store().next_order++ : it->second.order;
        it->second = std::move(d);
    }
    return true;
}

bool load_files(std::string* error) {
    // Set before reading, so a failed read is not repeated by every later query; reset makes the
    // next query try again.
    store().files_read = true;
    const char* env = std::getenv("VELKA_DECL");
    const std::string shipped = default_file();
    if (!shipped.empty()) {
        // The shipped file names its tables through VLKDXF_DATA, and other files may: the shipped
        // tables unless the setting names others.
        const std::string dir = shipped.substr(0, shipped.rfind('/'));
        // The last argument 0 keeps a value that is already set.
        setenv("VLKDXF_DATA", dir.c_str(), 0);
    }
    // The exchange writes its run logs into VLKDXF_LOG; without it they stay in the current folder.
    setenv("VLKDXF_LOG", ".", 0);
    // A setting that is present but empty names no files; the shipped file is used only when it is
    // absent.
    std::string_view list = env ? std::string_view(env) : std::string_view(shipped);
    bool ok = true;
    while (!list.empty()) {
        const std::size_t c = std::min(list.find(':'), list.size());
        const std::string path(list.substr(0, c));
        // Clipped because the last path has no ':' behind it.
        list.remove_prefix(std::min(c + 1, list.size()));
        if (path.empty()) continue;
        std::string text, why;
        if (!host::read_regular_file(path.c_str(), text, &why)) {
            if (error) *error = path + ": cannot be read (" + why + ")";
            // Reading goes on with the next path after a failure, so the message kept is that of
            // the last file that failed.
            store().load_error = path + ": cannot be read (" + why + ")";
            ok = false;
            continue;
        }
        std::string e;
        if (!load_text(text, &e)) {
            if (error) *error = path + ": " + e;
            store().load_error = path + ": " + e;
            ok = false;
        }
    }
    return ok;
}

void reset() { store() = Store{}; }

bool pool_loaded(std::string_view root) { return store().loaded_pools.contains(std::string(host::rtrim(root))); }
void mark_pool_loaded(std::string_view root) { store().loaded_pools.insert(std::string(host::rtrim(root))); }

std::optional<Declaration> find(std::string_view root, std::string_view key) {
    if (!store().files_read) load_files();
    auto it = store().items.find({std::string(host::rtrim(root)), std::string(host::rtrim(key))});
    if (it == store().items.end()) return std::nullopt;
    return it->second;
}

bool has_root(std::string_view root) {
    if (!store().files_read) load_files();
    return store().roots.count(std::string(host::rtrim(root))) != 0;
}

std::string load_error() {
    if (!store().files_read) load_files();
    return store().load_error;
}

std::vector<Declaration> match(std::string_view root, std::string_view pattern) {
    if (!store().files_read) load_files();
    const std::string r(host::rtrim(root));
    std::string_view p = host::rtrim(pattern);
    const bool prefix = p.ends_with(".*");
    // Only the '*' is removed. The dot stays in the prefix, so AB.* matches AB.X but not ABC.
    if (prefix) p.remove_suffix(1);
    std::vector<Declaration> out;
    for (const auto& [k, d] : store().items) {
        if (k.first != r) continue;
        if (prefix ? std::string_view(k.second).starts_with(p) : k.second == p) out.push_back(d);
    }
    // The map iterates in key order; sorting by order restores the order of the files.
    std::sort(out.begin(), out.end(),
              [](const Declaration& a, const Declaration& b) { return a.order < b.order; });
    return out;
}

std::string default_file() {
#ifdef VLK_DEFAULT_DECL
    return VLK_DEFAULT_DECL;
#else
    return {};
#endif
}

}  // namespace host::decl
