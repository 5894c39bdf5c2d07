// Libraries of host models: directories named through a setting and known by DD names.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "host/callconv.h"
#include "host/model/model.h"

namespace host::model {

namespace {

// An entry made by resolve_library has a generated DD name; one made by allocate_library holds the
// same upper-cased DD name in both name and ddn.
struct Library {
    std::string name;  // upper case
    std::string dir;
    std::string ddn;
};
std::vector<Library>& libraries() {
    static std::vector<Library> l;
    return l;
}

}  // namespace

std::string listed_folder(const char* setting, std::string_view name) {
    const char* env = std::getenv(setting);
    std::string_view list = env ? env : "";
    while (!list.empty()) {
        // Without a further ':' find gives npos, so the minimum takes the rest of the list as the
        // last item.
        const std::size_t c = std::min(list.find(':'), list.size());
        const std::string_view item = list.substr(0, c);
        list.remove_prefix(std::min(c + 1, list.size()));
        const std::size_t eq = item.find('=');
        // The first match wins; only the name is trimmed, so blanks after '=' stay in the folder.
        if (eq != std::string_view::npos && iequal(trim(item.substr(0, eq)), name))
            return std::string(item.substr(eq + 1));
    }
    return {};
}

std::string resolve_library(std::string_view raw) {
    const std::string_view name = trim(raw);
    if (name.empty()) return {};
    std::string dir = listed_folder("VELKA_LIBRARIES", name);
    if (dir.empty()) dir = std::string(name);
    // With the error code, a path that can't be examined counts as no directory instead of
    // throwing.
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return {};
    const std::string key = upper(name);
    // Name and directory must both match: if the setting now names another directory, the library
    // gets a new DD name and the old one still leads to the old directory.
    for (const Library& l : libraries())
        if (l.name == key && l.dir == dir) return l.ddn;
    char ddn[16];
    // Allocated libraries count too: after two entries of either sort the next is VLKL0003.
    std::snprintf(ddn, sizeof ddn, "VLKL%04zu", (libraries().size() + 1) % 10000);
    libraries().push_back({key, dir, ddn});
    return ddn;
}

void allocate_library(std::string_view ddn, const std::string& dir) {
    const std::string key = upper(trim(ddn));
    for (Library& l : libraries())
        if (iequal(l.ddn, key)) {
            l.dir = dir;
            return;
        }
    libraries().push_back({key, dir, key});
}

std::string library_dir(std::string_view ddn) {
    for (const Library& l : libraries())
        if (iequal(l.ddn, trim(ddn))) return l.dir;
    return {};
}

std::string model_path(const std::string& dir, std::string_view model_name) {
    std::string file;
    for (char c : rtrim(model_name)) {
        const auto u = static_cast<unsigned char>(c);
        // A leading '.' is escaped, so ".A/B" gives "%2EA%2FB.vlm".
        if ((u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || c == '-' ||
            c == '_' || (c == '.' && !file.empty())) {
            file += c;
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", u);
            file += hex;
        }
    }
    return (std::filesystem::path(dir) / (file + ".vlm")).string();
}

}  // namespace host::model
