// Host declaration service: the declaration files and their store.
#include "host/decl/decl.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

#include "host/callconv.h"

namespace host::decl {

namespace {

struct Store {
    bool files_read = false;
    std::map<std::pair<std::string, std::string>, Declaration> items;
};
Store& store() {
    static Store s;
    return s;
}

// The values of a line after key and type: quoted strings or words.
bool parse_values(std::string_view s, std::vector<std::string>& out) {
    std::size_t i = 0;
    while (true) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        if (i >= s.size() || s[i] == '#') return true;
        std::string v;
        if (s[i] == '"') {
            ++i;
            while (true) {
                if (i >= s.size()) return false;
                if (s[i] == '"') {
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

std::string word(std::string_view s, std::size_t& i) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    const std::size_t b = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
    return std::string(s.substr(b, i - b));
}

}  // namespace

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
            continue;
        }
        std::size_t i = 0;
        Declaration d;
        d.root = root;
        d.key = word(t, i);
        d.type = host::upper(word(t, i));
        if (root.empty() || d.type.empty() || !parse_values(t.substr(i), d.values)) {
            if (error) *error = "line " + std::to_string(line_no) + ": not a declaration";
            return false;
        }
        store().items[{d.root, d.key}] = std::move(d);
    }
    return true;
}

bool load_files(std::string* error) {
    store().files_read = true;
    const char* env = std::getenv("VELKA_DECL");
    if (!env) return true;
    std::string_view list = env;
    bool ok = true;
    while (!list.empty()) {
        const std::size_t c = std::min(list.find(':'), list.size());
        const std::string path(list.substr(0, c));
        list.remove_prefix(std::min(c + 1, list.size()));
        if (path.empty()) continue;
        std::ifstream f(path);
        if (!f) {
            if (error) *error = path + ": cannot be read";
            ok = false;
            continue;
        }
        std::stringstream ss;
        ss << f.rdbuf();
        std::string e;
        if (!load_text(ss.str(), &e)) {
            if (error) *error = path + ": " + e;
            ok = false;
        }
    }
    return ok;
}

void reset() { store() = Store{}; }

std::optional<Declaration> find(std::string_view root, std::string_view key) {
    if (!store().files_read) load_files();
    auto it = store().items.find({std::string(host::rtrim(root)), std::string(host::rtrim(key))});
    if (it == store().items.end()) return std::nullopt;
    return it->second;
}

}  // namespace host::decl
