// The long-field cache directory: the purge by usage ratio or by file count, least recently
// accessed first, and the tests, permissions and validation of cache files. Only the operating
// system's file calls; no shell.
#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "qdbfront/runtime/internal.h"
#include "qdbfront/streams/cache_directory.h"
#include "qdbfront/streams/long_field_leftovers.h"
#include "qdbfront/streams/streams.h"

namespace {

struct Candidate {
    std::uint32_t atime;
    std::string path;
};

// Least recently accessed first.
int compare(const Candidate& a, const Candidate& b) { return a.atime < b.atime ? -1 : a.atime > b.atime ? 1 : 0; }

qdb::streams::UsageProbe& probe() {
    static qdb::streams::UsageProbe p;
    return p;
}

// The used percentage of the file system that holds the directory.
std::optional<int> used_percent(const std::string& dir_slash) {
    std::uint64_t blocks = 0, bfree = 0;
    if (probe()) {
        const auto r = probe()(dir_slash);
        if (!r) return std::nullopt;
        blocks = r->first;
        bfree = r->second;
    } else {
        struct statvfs s{};
        if (::statvfs(dir_slash.c_str(), &s) != 0) return std::nullopt;
        blocks = s.f_blocks;
        bfree = s.f_bfree;
    }
    if (blocks == 0) return std::nullopt;
    const float q = static_cast<float>(bfree) / static_cast<float>(blocks);
    return static_cast<int>(100.0 - 100.0 * static_cast<double>(q));
}

std::string name_of(const char* p, const int* n, std::size_t len) {
    std::size_t k = *n < 0 ? 0 : static_cast<std::size_t>(*n);
    if (len > 0 && k > len) k = len;
    return std::string(p, k);
}

// Every entry of a directory (".", ".." and hidden ones included); nothing when it cannot be read.
std::optional<std::vector<std::string>> entries(const std::string& dir) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return std::nullopt;
    std::vector<std::string> out;
    while (const dirent* e = ::readdir(d)) out.emplace_back(e->d_name);
    ::closedir(d);
    return out;
}

std::vector<Candidate> candidates(const std::string& dir_slash, const std::vector<std::string>& names) {
    std::vector<Candidate> c;
    for (const std::string& n : names) {
        if (n.empty() || n[0] == '.') continue;
        std::string path = dir_slash + n;
        struct stat st{};
        if (::stat(path.c_str(), &st) != 0) continue;  // vanished meanwhile
        c.push_back({static_cast<std::uint32_t>(st.st_atime), std::move(path)});
    }
    std::stable_sort(c.begin(), c.end(), [](const Candidate& a, const Candidate& b) { return compare(a, b) < 0; });
    return c;
}

void say(std::string_view text) { qdb::write_unit(6, text); }

}  // namespace

namespace qdb::streams {

UsageProbe set_usage_probe(UsageProbe p) {
    std::swap(probe(), p);
    return p;
}

}  // namespace qdb::streams

extern "C" {

int orpcfr(const int* flush, const int* free, const char* dir, const int* ldir, const void*, int* ier,
           size_t dir_len) {
    // Maintenance settles too what killed runs left in the long-field store.
    qdb::streams::settle_leftovers();
    *ier = 1;
    const std::string d = name_of(dir, ldir, dir_len);
    const std::string ds = d + "/";
    const bool ratio = *flush >= 0;
    if (ratio) {
        const auto used = used_percent(ds);
        if (!used) {
            say("orpcfr : Error statvfs");
            return 0;
        }
        if (*used <= *flush) {
            *ier = 0;
            return 0;
        }
    }
    const auto names = entries(d);
    if (!names) {
        say("orpcfr : error opendir");
        return 0;
    }
    const long long limit = -static_cast<long long>(*flush), free_count = -static_cast<long long>(*free);
    if (!ratio && static_cast<long long>(names->size()) - 2 < limit) {
        *ier = 0;
        return 0;
    }
    const std::vector<Candidate> c = candidates(ds, *names);
    *ier = 0;
    if (c.empty()) return 0;
    const auto n = static_cast<long long>(c.size());
    if (!ratio) {
        long long remove = n < free_count ? n : n - (limit - free_count);
        remove = std::clamp(remove, 0LL, n);
        for (long long k = 0; k < remove; ++k) *ier |= ::remove(c[static_cast<std::size_t>(k)].path.c_str()) == 0 ? 0 : -1;
        return 0;
    }
    for (const Candidate& one : c) {
        if (::remove(one.path.c_str()) != 0) continue;
        const auto used = used_percent(ds);
        if (!used) {
            say("orpcfr : Error statvfs");
            *ier = 1;
            return 0;
        }
        if (*used < *free) break;
    }
    return 0;
}

int orgtfi(const char* name, const int* lname, int* ier, size_t name_len) {
    // Only a plain file is a copy: a link planted at its name in the shared directory would
    // serve whatever it points at; the next copy's rename replaces it.
    struct stat st{};
    *ier = ::lstat(name_of(name, lname, name_len).c_str(), &st) == 0 && S_ISREG(st.st_mode) ? 0 : -1;
    return 0;
}

int orchmd(const char* name, const int* lname, int* ier, size_t name_len) {
    // Read and write for all that the file-creation mask allows: the user decides who shares the
    // copies. The host runs one thread, so the mask is read by setting it back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    *ier = ::chmod(name_of(name, lname, name_len).c_str(), 0666 & ~mask) == 0 ? 0 : -1;
    return 0;
}

int orvafi(const char* name, const int* lname, int* ier, size_t name_len) {
    const std::string old = name_of(name, lname, name_len);
    *ier = ::rename(old.c_str(), (old + "R").c_str()) == 0 ? 0 : -1;
    return 0;
}

int ornbfi(const char* dir, const int* ldir, int* nbfic, int* ier, size_t dir_len) {
    const auto names = entries(name_of(dir, ldir, dir_len));
    *nbfic = names ? static_cast<int>(names->size()) - 2 : -2;
    *ier = names ? 0 : 1;
    return 0;
}

int ordefi(const char* dir, const int* ldir, const int* nbdel, int* ier, size_t dir_len) {
    *ier = 0;
    const std::string d = name_of(dir, ldir, dir_len);
    for (int k = 0; k < *nbdel; ++k) {
        const auto names = entries(d);
        const std::vector<Candidate> c = names ? candidates(d + "/", *names) : std::vector<Candidate>{};
        if (c.empty() || ::remove(c.front().path.c_str()) != 0) {
            *ier = -1;
            return 0;
        }
    }
    return 0;
}

}  // extern "C"
