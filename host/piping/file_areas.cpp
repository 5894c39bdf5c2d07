// The piping set-up directories and file areas (HM114, HM130), the sequential files of an area
// (HM065), directory listings and the text splitting, number reading and unit conversion of the
// piping services (HM055).
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/piping/piping.h"

namespace {

struct OpenFile {
    std::FILE* file = nullptr;
    bool writing = false;
    std::string path, temporary;  // a file written goes to temporary until it is closed
};

struct FileAreas {
    std::map<std::string, std::string, std::less<>> areas;  // area name -> directory
    std::map<std::string, std::vector<host::piping::SetupDirectory>, std::less<>> setup;  // application.kind
    std::map<std::string, std::string, std::less<>> plant_names;
    std::map<std::string, double, std::less<>> units;  // user-to-system factor per unit kind
    std::map<int, OpenFile> files;
    int next_unit = 200;
};

FileAreas& file_areas() {
    static FileAreas f;
    return f;
}

std::string setup_key(std::string_view application, std::string_view kind) {
    return host::upper(host::trim(application)) + "." + host::upper(host::trim(kind));
}

void close_all_files() {
    for (auto& [unit, f] : file_areas().files) {
        if (f.file) std::fclose(f.file);
        if (f.writing) std::remove(f.temporary.c_str());
    }
    file_areas().files.clear();
}

// A file of an area is named by one name: none that could reach out of the area's directory.
bool plain_file_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

int new_text_list(std::size_t width, int* list, int* ier) {
    const int w = int(width);
    *list = 0;
    return gusini(&w, list, ier);
}

int push_text(int list, std::string_view text, std::size_t width, int* ier) {
    std::string entry(width, ' ');
    std::copy_n(text.begin(), std::min(width, text.size()), entry.begin());
    int at = 0;
    return guspus(&list, entry.data(), &at, ier);
}

// The three lists of a set-up directory request: directories (80), area names (8) and a third
// list of 4-byte entries the callers free unread.
int setup_lists(const char* routine, const char* application, const char* subject, const char* kind, int* first,
                int* second, int* third, int* ier, std::size_t application_len, std::size_t subject_len,
                std::size_t kind_len) {
    *first = *second = *third = 0;
    const host::CharArg app(application, application_len), k(kind, kind_len);
    if (int e = host::journal::enter(routine, setup_key(app.text(), k.text()))) return host::fail(ier, e);
    const auto it = file_areas().setup.find(setup_key(app.text(), k.text()));
    if (!host::equal(host::CharArg(subject, subject_len).text(), "SETUP") || it == file_areas().setup.end() ||
        it->second.empty())
        return host::fail(ier, host::post_error(host::piping::kNoSetupDirectory, {app.text(), k.text()}));
    int lists[3] = {0, 0, 0};
    const auto drop = [&] {
        for (int& h : lists) {
            int e = 0;
            if (h) gusend(&h, &e);
            h = 0;
        }
    };
    if (new_text_list(80, &lists[0], ier) || new_text_list(8, &lists[1], ier) || new_text_list(4, &lists[2], ier)) {
        drop();
        return host::kFailed;
    }
    for (const auto& d : it->second) {
        if (push_text(lists[0], d.directory, 80, ier) || push_text(lists[1], d.area, 8, ier) ||
            push_text(lists[2], std::string(4, '\0'), 4, ier)) {
            drop();
            return host::kFailed;
        }
    }
    *first = lists[0];
    *second = lists[1];
    *third = lists[2];
    return host::succeed(ier);
}

}  // namespace

namespace host::piping {

void set_setup_directories(std::string_view application, std::string_view kind, std::vector<SetupDirectory> dirs) {
    for (const auto& d : dirs)
        if (!host::trim(d.area).empty()) file_areas().areas[host::upper(host::trim(d.area))] = d.directory;
    file_areas().setup[setup_key(application, kind)] = std::move(dirs);
}
void set_file_area(std::string_view area, std::string directory) {
    file_areas().areas[host::upper(host::trim(area))] = std::move(directory);
}
void set_plant_name(std::string_view name, std::string_view value) {
    file_areas().plant_names[host::upper(host::trim(name))] = std::string(value);
}
void set_user_unit(std::string_view kind, double factor) { file_areas().units[host::upper(host::trim(kind))] = factor; }
int open_file_count() { return int(file_areas().files.size()); }
void discard_file(int unit) {
    const auto it = file_areas().files.find(unit);
    if (it == file_areas().files.end()) return;
    if (it->second.file) std::fclose(it->second.file);
    if (it->second.writing) std::remove(it->second.temporary.c_str());
    file_areas().files.erase(it);
}
void reset_file_areas() {
    close_all_files();
    file_areas() = FileAreas();
}

}  // namespace host::piping

extern "C" {

int gj0fra(const char* application, const char* subject, const char* kind, const char* /*qualifier*/, int* first,
           int* second, int* third, int* ier, std::size_t application_len, std::size_t subject_len,
           std::size_t kind_len, std::size_t /*qualifier_len*/) {
    return setup_lists("GJ0FRA", application, subject, kind, first, second, third, ier, application_len, subject_len,
                       kind_len);
}

int gj0frd(const char* application, const char* subject, const char* kind, const char* /*qualifier*/, int* first,
           int* second, int* third, int* ier, std::size_t application_len, std::size_t subject_len,
           std::size_t kind_len, std::size_t /*qualifier_len*/) {
    return setup_lists("GJ0FRD", application, subject, kind, first, second, third, ier, application_len, subject_len,
                       kind_len);
}

int gj0fsd(const char* application, const char* subject, const char* kind, const char* /*qualifier*/, int* paths,
           int* ier, std::size_t application_len, std::size_t subject_len, std::size_t kind_len,
           std::size_t /*qualifier_len*/) {
    *paths = 0;
    const host::CharArg app(application, application_len), k(kind, kind_len);
    if (int e = host::journal::enter("GJ0FSD", setup_key(app.text(), k.text()))) return host::fail(ier, e);
    const auto it = file_areas().setup.find(setup_key(app.text(), k.text()));
    if (!host::equal(host::CharArg(subject, subject_len).text(), "SETUP") || it == file_areas().setup.end() ||
        it->second.empty())
        return host::fail(ier, host::post_error(host::piping::kNoSetupDirectory, {app.text(), k.text()}));
    int list = 0;
    if (new_text_list(132, &list, ier)) return host::kFailed;
    for (const auto& d : it->second) {
        if (push_text(list, d.directory, 132, ier)) {
            int e = 0;
            gusend(&list, &e);
            return host::kFailed;
        }
    }
    *paths = list;
    return host::succeed(ier);
}

int pu3gnam(const char* name, char* value, int* ier, std::size_t name_len, std::size_t value_len) {
    host::pad(value, value_len);
    const host::CharArg n(name, name_len);
    if (int e = host::journal::enter("PU3GNAM", n.text())) return host::fail(ier, e);
    const auto it = file_areas().plant_names.find(host::upper(n.text()));
    if (it == file_areas().plant_names.end())
        return host::fail(ier, host::post_error(host::piping::kNoPlantName, {n.text()}));
    host::copy_out(it->second, value, value_len);
    return host::succeed(ier);
}

int gufsop(const char* area, const char* file, const int* mode, int* unit, int* ier, std::size_t area_len,
           std::size_t file_len) {
    *unit = 0;
    const host::CharArg a(area, area_len), f(file, file_len);
    if (int e = host::journal::enter("GUFSOP", f.text())) return host::fail(ier, e);
    const auto it = file_areas().areas.find(host::upper(a.text()));
    if (it == file_areas().areas.end())
        return host::fail(ier, host::post_error(host::piping::kNoFileArea, {a.text()}));
    if (!plain_file_name(f.text()) || (*mode != 1 && *mode != 2))
        return host::fail(ier, host::post_error(host::piping::kBadFile, {f.text()}, {*mode}));
    OpenFile o;
    o.writing = *mode == 2;
    o.path = it->second + "/" + std::string(f.text());
    if (o.writing) {
        o.temporary = o.path + ".part";
        o.file = std::fopen(o.temporary.c_str(), "wb");
    } else {
        std::error_code ec;
        if (std::filesystem::is_regular_file(o.path, ec)) o.file = std::fopen(o.path.c_str(), "rb");
    }
    if (!o.file) return host::fail(ier, host::post_error(host::piping::kBadFile, {f.text()}, {*mode}));
    const int u = ++file_areas().next_unit;
    file_areas().files[u] = std::move(o);
    *unit = u;
    return host::succeed(ier);
}

int gufsrd(const int* unit, char* record, int* end, int* ier, std::size_t record_len) {
    *end = 0;
    host::pad(record, record_len);
    if (int e = host::journal::enter("GUFSRD")) return host::fail(ier, e);
    const auto it = file_areas().files.find(*unit);
    if (it == file_areas().files.end() || it->second.writing)
        return host::fail(ier, host::post_error(host::piping::kBadUnit, {}, {*unit}));
    if (!host::piping::read_record(it->second.file, record, record_len)) *end = 1;
    return host::succeed(ier);
}

int gufswr(const int* unit, const char* record, int* ier, std::size_t record_len) {
    if (int e = host::journal::enter("GUFSWR")) return host::fail(ier, e);
    const auto it = file_areas().files.find(*unit);
    if (it == file_areas().files.end() || !it->second.writing)
        return host::fail(ier, host::post_error(host::piping::kBadUnit, {}, {*unit}));
    if (std::fwrite(record, 1, record_len, it->second.file) != record_len || std::fputc('\n', it->second.file) == EOF)
        return host::fail(ier, host::post_error(host::piping::kBadFile, {it->second.path}, {2}));
    return host::succeed(ier);
}

int gufscl(const int* unit, int* ier) {
    if (int e = host::journal::enter("GUFSCL")) return host::fail(ier, e);
    const auto it = file_areas().files.find(*unit);
    if (it == file_areas().files.end()) return host::fail(ier, host::post_error(host::piping::kBadUnit, {}, {*unit}));
    OpenFile o = std::move(it->second);
    file_areas().files.erase(it);
    bool ok = std::fclose(o.file) == 0;
    // A file written replaces the old one only once it is whole.
    if (o.writing) {
        ok = ok && std::rename(o.temporary.c_str(), o.path.c_str()) == 0;
        if (!ok) std::remove(o.temporary.c_str());
    }
    if (!ok) return host::fail(ier, host::post_error(host::piping::kBadFile, {o.path}, {o.writing ? 2 : 1}));
    return host::succeed(ier);
}

int gufsde(const char* area, const char* file, int* ier, std::size_t area_len, std::size_t file_len) {
    const host::CharArg a(area, area_len), f(file, file_len);
    if (int e = host::journal::enter("GUFSDE", f.text())) return host::fail(ier, e);
    const auto it = file_areas().areas.find(host::upper(a.text()));
    if (it == file_areas().areas.end())
        return host::fail(ier, host::post_error(host::piping::kNoFileArea, {a.text()}));
    if (!plain_file_name(f.text())) return host::fail(ier, host::post_error(host::piping::kBadFile, {f.text()}, {0}));
    const std::filesystem::path path = it->second + "/" + std::string(f.text());
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec) || (!std::filesystem::remove(path, ec) && ec))
        return host::fail(ier, host::post_error(host::piping::kBadFile, {f.text()}, {0}));
    return host::succeed(ier);
}

int csfdir(const char* directory, const int* length, int* names, int* ier, std::size_t directory_len) {
    *names = 0;
    const std::size_t n = std::min(directory_len, std::size_t(std::max(*length, 0)));
    const std::string dir(host::rtrim(std::string_view(directory, n)));
    if (int e = host::journal::enter("CSFDIR", dir)) return host::fail(ier, e);
    std::vector<std::string> found;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) found.push_back(it->path().filename().string());
    if (ec) return host::fail(ier, host::post_error(host::piping::kBadFile, {dir}, {0}));
    std::sort(found.begin(), found.end());
    int list = 0;
    if (new_text_list(80, &list, ier)) return host::kFailed;
    for (const auto& f : found) {
        if (push_text(list, f, 80, ier)) {
            int e = 0;
            gusend(&list, &e);
            return host::kFailed;
        }
    }
    *names = list;
    return host::succeed(ier);
}

int pu6ptx(const int* /*mode*/, const char* text, const char* separator, const int* most, int* count, int* starts,
           int* lengths, int* ier, std::size_t text_len, std::size_t separator_len) {
    *count = 0;
    if (int e = host::journal::enter("PU6PTX")) return host::fail(ier, e);
    const char sep = separator_len ? separator[0] : ',';
    const std::string_view t = host::rtrim(std::string_view(text, text_len));
    const int m = std::max(*most, 0);
    std::size_t at = 0;
    // A text of n separators holds n + 1 fields; fields beyond the most asked for are not given.
    while (*count < m && at <= t.size() && !t.empty()) {
        std::size_t next = t.find(sep, at);
        if (next == std::string_view::npos) next = t.size();
        starts[*count] = int(at) + 1;
        lengths[*count] = int(next - at);
        ++*count;
        at = next + 1;
    }
    for (int i = *count; i < m; ++i) {
        starts[i] = 0;
        lengths[i] = 0;
    }
    return host::succeed(ier);
}

int pu6c2i(const char* text, const int* length, int* value, int* ier, std::size_t text_len) {
    *value = 0;
    if (int e = host::journal::enter("PU6C2I")) return host::fail(ier, e);
    const std::size_t n = std::min(text_len, std::size_t(std::max(*length, 0)));
    const std::string t(host::trim(std::string_view(text, n)));
    if (t.empty()) return host::succeed(ier);
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(t.c_str(), &end, 10);
    if (errno || *end != '\0' || v < INT32_MIN || v > INT32_MAX)
        return host::fail(ier, host::post_error(host::piping::kBadNumber, {t}));
    *value = int(v);
    return host::succeed(ier);
}

int pu6c2r8(const char* text, const int* length, double* value, int* ier, std::size_t text_len) {
    *value = 0;
    if (int e = host::journal::enter("PU6C2R8")) return host::fail(ier, e);
    const std::size_t n = std::min(text_len, std::size_t(std::max(*length, 0)));
    const std::string t(host::trim(std::string_view(text, n)));
    if (t.empty()) return host::succeed(ier);
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(t.c_str(), &end);
    if (errno || *end != '\0' || !std::isfinite(v))
        return host::fail(ier, host::post_error(host::piping::kBadNumber, {t}));
    *value = v;
    return host::succeed(ier);
}

int pu1unit(const char* kind, const char* direction, double* value, int* ier, std::size_t kind_len,
            std::size_t direction_len) {
    const host::CharArg k(kind, kind_len), d(direction, direction_len);
    if (int e = host::journal::enter("PU1UNIT", k.text())) return host::fail(ier, e);
    const bool to_system = host::equal(d.text(), "U2S");
    if (!to_system && !host::equal(d.text(), "S2U"))
        return host::fail(ier, host::post_error(host::piping::kBadUnitKind, {d.text()}));
    const auto it = file_areas().units.find(host::upper(k.text()));
    if (it == file_areas().units.end() && !host::equal(k.text(), "LENGTH") && !host::equal(k.text(), "ANGLE") &&
        !host::equal(k.text(), "LINEMASS"))
        return host::fail(ier, host::post_error(host::piping::kBadUnitKind, {k.text()}));
    const double factor = it == file_areas().units.end() ? 1.0 : it->second;
    *value = to_system ? *value * factor : *value / factor;
    return host::succeed(ier);
}

void sulbrm(char* text, std::size_t text_len) {
    std::size_t lead = 0;
    while (lead < text_len && text[lead] == ' ') ++lead;
    if (lead == 0) return;
    std::memmove(text, text + lead, text_len - lead);
    std::memset(text + text_len - lead, ' ', lead);
}

int pu6i2c(const int* value, char* text, int* ier, std::size_t text_len) {
    host::pad(text, text_len);
    if (int e = host::journal::enter("PU6I2C")) return host::fail(ier, e);
    const std::string t = std::to_string(*value);
    if (t.size() > text_len) return host::fail(ier, host::post_error(host::piping::kBadNumber, {t}));
    host::copy_out(t, text, text_len);
    return host::succeed(ier);
}

}  // extern "C"
