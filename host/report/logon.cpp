// Project logon and the libraries of the logged-on project.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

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
        std::string_view line = std::string_view(text).substr(at, nl - at);
        at = nl + 1;
        // A file edited where lines end in CRLF reads as one with LF ends.
        if (line.ends_with('\r')) line.remove_suffix(1);
        line = trim(line);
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

// A logons line in the form written before the password hash: GROUP USER SALT HEX.
bool old_form(const std::vector<std::string>& w) {
    return w.size() == 4 && w[3].size() == 64 &&
           w[3].find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

bool sodium_ready() {
    static const bool ready = ::sodium_init() >= 0;
    return ready;
}

// Whether a stored hash is one the verification would work through, not one it refuses at once.
bool well_formed(const std::string& hash) {
    return ::crypto_pwhash_str_needs_rehash(hash.c_str(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                            crypto_pwhash_MEMLIMIT_INTERACTIVE) >= 0;
}

// A hash of nobody's password at the interactive limits, for a file that holds no other.
const std::string& nobodys_hash() {
    static const std::string hash = [] {
        char h[crypto_pwhash_STRBYTES] = {};
        unsigned char pw[16];
        ::randombytes_buf(pw, sizeof pw);
        if (::crypto_pwhash_str(h, reinterpret_cast<const char*>(pw), sizeof pw, crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
            h[0] = '\0';
        return std::string(h);
    }();
    return hash;
}

// Why a project folder or its logons file could let another user in, "" when neither can: as ssh
// takes its own files, nothing that group or others may write, nothing of another owner but root,
// and a logons file that is no link.
std::string distrust(const struct stat& st) {
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return "group or others may write it";
    if (st.st_uid != ::getuid() && st.st_uid != 0) return "it belongs to another user";
    return {};
}

std::string refused_folder(const std::string& folder) {
    struct stat st{};
    if (::stat(folder.c_str(), &st) != 0) return std::strerror(errno);
    if (!S_ISDIR(st.st_mode)) return "not a folder";
    return distrust(st);
}

// "" for a logons file that is missing only when `missing_ok`.
std::string refused_logons(const std::string& path, bool missing_ok) {
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0) return missing_ok && errno == ENOENT ? "" : std::strerror(errno);
    if (S_ISLNK(st.st_mode)) return "it is a symbolic link";
    if (!S_ISREG(st.st_mode)) return "not a regular file";
    return distrust(st);
}

// Posts why the folder or its logons file is refused; false when it is.
bool trusted(const std::string& folder, const std::string& logons, bool missing_ok) {
    if (std::string why = refused_folder(folder); !why.empty()) {
        post_error(kFolderRefused, {folder, why});
        return false;
    }
    if (std::string why = refused_logons(logons, missing_ok); !why.empty()) {
        post_error(kLogonsRefused, {logons, why});
        return false;
    }
    return true;
}

bool name_fits(std::string_view s) {
    if (s.empty() || s.size() > 8) return false;
    for (const char c : s)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

}  // namespace

std::string dataset_folder(std::string_view dsn) {
    const auto& l = state().libraries;
    const auto it = l.find(upper(trim(dsn)));
    return it == l.end() ? std::string() : it->second;
}

std::string allocated_folder(std::string_view name) { return host::model::library_dir(upper(trim(name))); }

HashLimits interactive_limits() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

bool add_logon(const std::string& folder, std::string_view group, std::string_view user,
               std::string_view password, const HashLimits& limits, std::string& why) {
    // A line that begins with '#' is a comment to the logon: such a group could never log on.
    if (!name_fits(group) || !name_fits(user) || group.front() == '#') {
        why =
            "a group and a user are 1 to 8 characters, without blanks, and a group does not begin "
            "with #";
        return false;
    }
    // The reporter reads at most 8 characters of a password and takes the blanks off its ends.
    if (password.empty() || password.size() > 8 || trim(password) != password) {
        why = "a password is 1 to 8 characters, without blanks at either end";
        return false;
    }
    const std::string logons = folder + "/logons";
    const auto refused = [&](const std::string& path, const std::string& reason) {
        why = path + ": " + reason;
        return false;
    };
    if (std::string r = refused_folder(folder); !r.empty()) return refused(folder, r);
    if (std::string r = refused_logons(logons, true); !r.empty()) return refused(logons, r);
    if (!sodium_ready()) return refused(logons, "the password hash cannot be started");
    char hashed[crypto_pwhash_STRBYTES];
    if (::crypto_pwhash_str(hashed, password.data(), password.size(), limits.ops, limits.mem) != 0)
        return refused(logons, "no memory for the password hash");

    // Every line but the user's earlier entry stays as it was.
    std::string text, kept;
    struct stat st{};
    const bool existed = ::lstat(logons.c_str(), &st) == 0;
    if (existed && !read_regular_file(logons.c_str(), text, &why, kMaxProjectFile)) return refused(logons, why);
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t nl = std::min(text.find('\n', at), text.size());
        const std::string_view line = std::string_view(text).substr(at, nl - at);
        at = nl + 1;
        const std::string_view t = trim(line);
        const std::size_t g = t.find_first_of(" \t");
        const std::string_view rest = g == std::string_view::npos ? std::string_view() : trim(t.substr(g));
        const std::size_t u = rest.find_first_of(" \t");
        if (!t.empty() && t.front() != '#' && g != std::string_view::npos && equal(t.substr(0, g), group) &&
            equal(rest.substr(0, u), user))
            continue;
        kept.append(line).push_back('\n');
    }
    kept.append(group).append(" ").append(user).append(" ").append(hashed).push_back('\n');

    // Written beside the old file and put in its place once complete.
    const std::string temp = logons + ".new." + std::to_string(::getpid());
    const mode_t mode = existed ? (st.st_mode & 0755) : 0600;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0) return refused(temp, std::strerror(errno));
    std::size_t done = 0;
    while (done < kept.size()) {
        const ssize_t n = ::write(fd, kept.data() + done, kept.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        done += std::size_t(n);
    }
    const int e = errno;
    const bool written = done == kept.size() && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written || ::rename(temp.c_str(), logons.c_str()) != 0) {
        const std::string reason = std::strerror(written ? errno : e);
        ::unlink(temp.c_str());
        return refused(logons, reason);
    }
    return true;
}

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
    const std::string logons = folder + "/logons";
    if (!host::report::trusted(folder, logons, false)) return refuse_logon(ier, host::pending_error());
    std::vector<std::vector<std::string>> lines;
    if (!host::report::project_lines(logons, lines)) return refuse_logon(ier, host::pending_error());
    const std::string* stored = nullptr;
    const std::string* stand_in = nullptr;
    bool found = false;
    const bool ready = host::report::sodium_ready();
    for (const auto& w : lines) {
        if (host::report::old_form(w))
            return refuse_logon(ier, host::post_error(host::report::kOldLogons, {logons, folder}));
        if (w.size() != 3) continue;
        const bool usable = ready && host::report::well_formed(w[2]);
        if (!stand_in && usable) stand_in = &w[2];
        if (!found && host::equal(w[0], grp.text()) && host::equal(w[1], usr.text())) {
            found = true;  // the user's first entry is the one that counts
            stored = usable ? &w[2] : nullptr;
        }
    }
    // An unknown user, or one whose entry is damaged, costs one full verification too, so that the
    // time taken does not tell users apart.
    bool admitted = false;
    if (!stand_in && ready) stand_in = &host::report::nobodys_hash();
    if (const std::string* h = stored ? stored : stand_in; h && !h->empty()) {
        std::string pw(pwd.text());
        admitted = ::crypto_pwhash_str_verify(h->c_str(), pw.data(), pw.size()) == 0 && stored;
        ::sodium_memzero(pw.data(), pw.size());
    }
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
