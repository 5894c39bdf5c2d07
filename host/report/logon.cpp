// Project logon and the libraries of the logged-on project.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/files.h"
#include "host/model/model.h"
#include "host/report/report.h"
#include "host/report/state.h"

namespace host::report {

namespace {

// Project files are small texts: a larger one is refused, not read.
constexpr std::size_t kMaxProjectFile = std::size_t{1} << 20;

std::array<std::uint32_t, 8> sha256_of(std::string_view msg) {
    static constexpr std::uint32_t k[64] = {
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
        0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
        0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
        0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
        0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
        0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
        0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
    std::array<std::uint32_t, 8> h = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                      0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::string m(msg);
    const std::uint64_t bits = std::uint64_t(msg.size()) * 8;
    m += char(0x80);
    while (m.size() % 64 != 56) m += char(0);
    for (int i = 7; i >= 0; --i) m += char((bits >> (8 * i)) & 0xff);
    const auto rotr = [](std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); };
    for (std::size_t off = 0; off < m.size(); off += 64) {
        std::uint32_t w[64];
        for (int i = 0; i < 16; ++i)
            w[i] = std::uint32_t(static_cast<unsigned char>(m[off + 4 * i])) << 24 |
                   std::uint32_t(static_cast<unsigned char>(m[off + 4 * i + 1])) << 16 |
                   std::uint32_t(static_cast<unsigned char>(m[off + 4 * i + 2])) << 8 |
                   std::uint32_t(static_cast<unsigned char>(m[off + 4 * i + 3]));
        for (int i = 16; i < 64; ++i) {
            const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
        for (int i = 0; i < 64; ++i) {
            const std::uint32_t t1 = hh + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + k[i] + w[i];
            const std::uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            hh = g; g = f; f = e; e = d + t1; d = c; c = b; b = a; a = t1 + t2;
        }
        h[0] += a; h[1] += b; h[2] += c; h[3] += d; h[4] += e; h[5] += f; h[6] += g; h[7] += hh;
    }
    return h;
}

std::string project_folder(std::string_view project) {
    std::string_view name = trim(project);
    std::string fallback;
    if (name.empty()) {
        const char* d = std::getenv("VELKA_PROJECT");
        fallback = d ? d : "";
        name = trim(fallback);
        if (name.empty()) return {};
    }
    return host::model::listed_folder("VELKA_PROJECTS", name);
}

// The words of the non-comment lines of a project file; false when it cannot be read.
bool project_lines(const std::string& path, std::vector<std::vector<std::string>>& out) {
    std::string text, why;
    if (!read_regular_file(path.c_str(), text, &why, kMaxProjectFile)) {
        post_error(kUnreadableFile, {path, why});
        return false;
    }
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t nl = std::min(text.find('\n', at), text.size());
        const std::string_view line = trim(std::string_view(text).substr(at, nl - at));
        at = nl + 1;
        if (line.empty() || line.front() == '#') continue;
        std::vector<std::string> words;
        std::size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
            const std::size_t s = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
            if (i > s) words.emplace_back(line.substr(s, i - s));
        }
        out.push_back(std::move(words));
    }
    return true;
}

bool hash_matches(std::string_view salt, std::string_view password, std::string_view hex) {
    std::string s(salt);
    s += password;
    const auto h = sha256_of(s);
    char want[65];
    for (int i = 0; i < 8; ++i) std::snprintf(want + 8 * i, 9, "%08x", h[std::size_t(i)]);
    if (hex.size() != 64) return false;
    unsigned diff = 0;  // no early exit: the time taken says nothing of the password
    for (std::size_t i = 0; i < 64; ++i) diff |= unsigned(to_lower(hex[i]) ^ want[i]);
    return diff == 0;
}

}  // namespace

std::string dataset_folder(std::string_view dsn) {
    const auto& l = state().libraries;
    const auto it = l.find(upper(trim(dsn)));
    return it == l.end() ? std::string() : it->second;
}

std::string allocated_folder(std::string_view name) { return host::model::library_dir(upper(trim(name))); }

}  // namespace host::report


namespace report_logon = host::report;

namespace {
// A refused logon is reported here: the caller only logs that it failed.
int refuse_logon(int* ier, int code) {
    *ier = code;
    int shown = code;
    gueror(&shown);
    return host::kFailed;
}
}  // namespace

extern "C" {

int glogon(const char* project, const char* group, const char* user, const char*, const char* password,
           int* ier, std::size_t project_len, std::size_t group_len, std::size_t user_len, std::size_t,
           std::size_t password_len) {
    if (int e = host::journal::enter("GLOGON")) return refuse_logon(ier, e);
    const host::CharArg prj(project, project_len), grp(group, group_len), usr(user, user_len),
        pwd(password, password_len);
    const std::string folder = host::report::project_folder(prj.raw());
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec))
        return refuse_logon(ier, host::post_error(host::report::kNoProject, {prj.text()}));
    std::vector<std::vector<std::string>> lines;
    if (!host::report::project_lines(folder + "/logons", lines)) return refuse_logon(ier, host::pending_error());
    bool admitted = false;
    for (const auto& w : lines)
        if (w.size() == 4 && host::equal(w[0], grp.text()) && host::equal(w[1], usr.text()) &&
            host::report::hash_matches(w[2], pwd.text(), w[3]))
            admitted = true;
    if (!admitted) return refuse_logon(ier, host::post_error(host::report::kLogonRefused, {usr.text(), prj.text()}));
    std::vector<std::vector<std::string>> libs;
    if (!host::report::project_lines(folder + "/libraries", libs)) return refuse_logon(ier, host::pending_error());
    auto& st = report_logon::state();
    st.libraries.clear();
    for (const auto& w : libs) {
        // Kinds and names longer than the host's fields could never be asked for.
        if (w.size() != 3 || w[0].size() > 8 || w[1].size() > 8) continue;
        std::filesystem::path dir(w[2]);
        if (dir.is_relative()) dir = std::filesystem::path(folder) / dir;
        st.libraries[host::upper(w[0]) + "." + host::upper(w[1])] = dir.string();
    }
    st.logged_on = true;
    return host::succeed(ier);
}

int ddlib(const char* kind, const char* name, char* dsn, char*, std::size_t kind_len, std::size_t name_len,
          std::size_t dsn_len, std::size_t) {
    if (host::journal::enter("DDLIB", host::CharArg(kind, kind_len).text())) return 1;
    const auto& st = report_logon::state();
    if (!st.logged_on) return 1;
    const host::CharArg k(kind, kind_len), n(name, name_len);
    // The data-set name is the library's key in the project, which the allocation resolves.
    const std::string key = host::upper(k.text()) + "." + host::upper(n.text());
    if (!st.libraries.count(key)) return 2;
    if (!host::CharOut(dsn, dsn_len).assign(key)) return 1;
    return 0;
}

int alodyn(const char* name, const char* dsn, const char* kind, char*, int* ier, char*, std::size_t name_len,
           std::size_t dsn_len, std::size_t kind_len, std::size_t, std::size_t) {
    if (int e = host::journal::enter("ALODYN", host::CharArg(kind, kind_len).text())) return host::fail(ier, e);
    const host::CharArg n(name, name_len), d(dsn, dsn_len);
    std::error_code ec;
    const std::string dir = host::report::dataset_folder(d.text());
    if (n.text().empty() || dir.empty() || !std::filesystem::is_directory(dir, ec))
        return host::fail(ier, host::post_error(host::report::kNotAllocated, {n.text()}));
    // The host's libraries are known by their names, models and the others alike.
    host::model::allocate_library(n.text(), dir);
    return host::succeed(ier);
}

int ficall(const char* name, const char* dsn, const char* disposition, int* ier, int*, int*,
           std::size_t name_len, std::size_t dsn_len, std::size_t disposition_len) {
    if (int e = host::journal::enter("FICALL")) return host::fail(ier, e);
    const host::CharArg n(name, name_len), d(dsn, dsn_len), disp(disposition, disposition_len);
    std::error_code ec;
    const std::string dir = host::report::dataset_folder(d.text());
    if (n.text().empty() || !host::equal(disp.text(), "SHR") || dir.empty() ||
        !std::filesystem::is_directory(dir, ec))
        return host::fail(ier, host::post_error(host::report::kNotAllocated, {n.text()}));
    host::model::allocate_library(n.text(), dir);
    return host::succeed(ier);
}

}  // extern "C"
