// Record files of an owner, read whole at open: a connect file is a few records.
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <system_error>
#include <vector>
#include <filesystem>

#include "host/callconv.h"
#include "host/dmhost/dmhost.h"
#include "host/journal/journal.h"

namespace {

constexpr std::uintmax_t kMaxFile = 1 << 20;

struct Open {
    std::vector<std::string> records;
    std::size_t next = 0;
    std::size_t lrecl = 0;
};

std::map<int, Open>& units() {
    static std::map<int, Open> u;
    return u;
}

// Owner and file names become folder and file names: letters, digits and _ $ # only.
bool plain_name(std::string_view s) {
    if (s.empty() || s.size() > 8) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#')) return false;
    return true;
}

std::filesystem::path owners_folder() {
    if (const char* d = std::getenv("VLK_OWNER_DIR"); d && *d) return d;
    const char* h = std::getenv("HOME");
    return std::filesystem::path(h && *h ? h : ".") / ".velka";
}

}  // namespace

extern "C" {

int fsouvr(const char* owner, const char* name, const int* mode, int* unit, int* lrecl, char* status, int* ier,
           std::size_t owner_len, std::size_t name_len, std::size_t status_len) {
    const std::string o(host::rtrim(std::string_view(owner, owner_len)));
    const std::string n(host::rtrim(std::string_view(name, name_len)));
    host::CharOut(status, status_len).assign("");
    *unit = 0;
    *lrecl = 0;
    if (int e = host::journal::enter("FSOUVR", n)) return host::fail(ier, e);
    if (*mode != 1 || !plain_name(o) || !plain_name(n)) return host::fail(ier, 8);
    const std::filesystem::path p = owners_folder() / o / n;
    std::error_code ec;
    if (!std::filesystem::exists(p, ec)) {
        host::CharOut(status, status_len).assign("FIND");
        return host::fail(ier, 4);
    }
    if (!std::filesystem::is_regular_file(p, ec) || std::filesystem::file_size(p, ec) > kMaxFile || ec)
        return host::fail(ier, 8);
    std::ifstream in(p, std::ios::binary);
    if (!in) return host::fail(ier, 8);
    Open f;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        f.lrecl = std::max(f.lrecl, line.size());
        f.records.push_back(std::move(line));
    }
    if (in.bad()) return host::fail(ier, 8);
    // A file of short lines still has records of 80 characters.
    f.lrecl = std::max<std::size_t>(f.lrecl, 80);
    static int last = 0;
    *unit = ++last;
    *lrecl = int(f.lrecl);
    units()[*unit] = std::move(f);
    return host::succeed(ier);
}

int fslect(const int* unit, char* record, int* ier, std::size_t record_len) {
    if (int e = host::journal::enter("FSLECT")) return host::fail(ier, e);
    const auto it = units().find(*unit);
    if (it == units().end()) return host::fail(ier, 9);
    Open& f = it->second;
    if (f.next >= f.records.size()) return host::fail(ier, 2);
    host::CharOut(record, record_len).assign(f.records[f.next++]);
    return host::succeed(ier);
}

int fsferm(const int* unit, int* ier) {
    if (int e = host::journal::enter("FSFERM")) {
        units().erase(*unit);
        return host::fail(ier, e);
    }
    return units().erase(*unit) ? host::succeed(ier) : host::fail(ier, 9);
}

}  // extern "C"
