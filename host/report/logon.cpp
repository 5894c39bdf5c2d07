// Project logon and the libraries of the logged-on project.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sodium.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/model/model.h"
#include "host/report/report.h"
#include "host/report/state.h"

namespace host::report {

namespace {

// Project files are small texts: a larger one is refused, not read.
constexpr std::size_t kMaxProjectFile = std::size_t{1} << 20;

// The name logon-add writes a new logons file under, in the project folder, before it takes the
// place of the old one. Only a run that holds the folder's lock has one: any other found is what a
// killed run left, and goes.
constexpr std::string_view kNewLogons = "logons.new";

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

// A descriptor closed with its scope.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& o) noexcept {
        if (this != &o) {
            reset();
            fd_ = std::exchange(o.fd_, -1);
        }
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { reset(); }
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int fd_ = -1;
};

// The words of the non-comment lines of a project file's text.
void project_lines(std::string_view text, std::vector<std::vector<std::string>>& out) {
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t nl = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, nl - at);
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

// What every logons entry costs: what logon-add writes, and all that the logon takes.
HashLimits the_cost{crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};

// Whether a stored hash is one logon-add writes: Argon2id at the cost of the logons entries. Any
// other, whatever limits it names, is damaged and never worked through: its memory and time would
// be the file's to choose.
bool usable(const std::string& hash) {
    return hash.starts_with("$argon2id$v=19$") &&
           ::crypto_pwhash_str_needs_rehash(hash.c_str(), the_cost.ops, the_cost.mem) == 0;
}

// A hash of the cost of the entries that no password matches: random salt and digest. Verifying
// it costs what verifying an entry costs, without a hash made first.
std::string nobodys_hash() {
    unsigned char salt[crypto_pwhash_SALTBYTES], digest[32];
    ::randombytes_buf(salt, sizeof salt);
    ::randombytes_buf(digest, sizeof digest);
    char s[sodium_base64_ENCODED_LEN(sizeof salt, sodium_base64_VARIANT_ORIGINAL_NO_PADDING)];
    char d[sodium_base64_ENCODED_LEN(sizeof digest, sodium_base64_VARIANT_ORIGINAL_NO_PADDING)];
    ::sodium_bin2base64(s, sizeof s, salt, sizeof salt, sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
    ::sodium_bin2base64(d, sizeof d, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
    return "$argon2id$v=19$m=" + std::to_string(the_cost.mem / 1024) + ",t=" + std::to_string(the_cost.ops) +
           ",p=1$" + s + "$" + d;
}

// Why a project folder or its logons file could let another user in, "" when neither can: as ssh
// takes its own files, nothing that group or others may write, nothing of another owner but root.
std::string distrust(const struct stat& st) {
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return "group or others may write it";
    if (st.st_uid != ::getuid() && st.st_uid != 0) return "it belongs to another user";
    return {};
}

// The same for a folder above the project: one that others may write lets them put another folder
// in the project's place, unless its sticky bit keeps them to their own entries.
std::string distrust_above(const struct stat& st, const std::string& path) {
    if (!S_ISDIR(st.st_mode)) return "the folder " + path + " above it is no folder";
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (st.st_mode & S_ISVTX) == 0)
        return "group or others may write the folder " + path + " above it";
    if (st.st_uid != ::getuid() && st.st_uid != 0) return "the folder " + path + " above it belongs to another user";
    return {};
}

// Opens a project folder from the root down, one folder at a time and never through a link, each
// checked as it is opened: what is checked is what the logon then reads, whatever is renamed
// meanwhile. Its descriptor in `dir`, one that can be locked and listed when `to_write`; false,
// saying why, for a folder refused, with `missing` set for one that does not exist.
bool open_folder(const std::string& folder, bool to_write, Descriptor& dir, std::string& why,
                 bool& missing) {
    missing = false;
    // The links of the name as given are resolved once: from there on none is followed.
    char* real = ::realpath(folder.c_str(), nullptr);
    if (!real) {
        missing = errno == ENOENT || errno == ENOTDIR;
        why = std::strerror(errno);
        return false;
    }
    const std::string path(real);
    std::free(real);
    Descriptor at(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    std::string reached = "/";
    struct stat st{};
    std::size_t i = 1;
    for (;;) {
        if (!at || ::fstat(at.get(), &st) != 0) {
            why = reached + ": " + std::strerror(errno);
            return false;
        }
        if (i >= path.size()) break;  // the project folder itself
        if (why = distrust_above(st, reached); !why.empty()) return false;
        const std::size_t slash = std::min(path.find('/', i), path.size());
        const std::string name = path.substr(i, slash - i);
        reached = path.substr(0, slash);
        i = slash + 1;
        // A logon only passes through the folder: one its user may not list is still theirs to log
        // on to.
        const int flags = (i >= path.size() && to_write ? O_RDONLY : O_PATH) | O_DIRECTORY |
                          O_NOFOLLOW | O_CLOEXEC;
        Descriptor next(::openat(at.get(), name.c_str(), flags));
        if (!next && (errno == ELOOP || errno == ENOTDIR)) {
            // A plain file named as a folder is no change made meanwhile.
            struct stat now{};
            const bool file = ::fstatat(at.get(), name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
                              !S_ISDIR(now.st_mode) && !S_ISLNK(now.st_mode);
            why = reached + (file ? " is not a folder" : " was changed while it was opened");
            return false;
        }
        at = std::move(next);
    }
    if (!S_ISDIR(st.st_mode)) {
        why = "not a folder";
        return false;
    }
    if (why = distrust(st); !why.empty()) return false;
    dir = std::move(at);
    return true;
}

// Reads at most kMaxProjectFile bytes of an open regular file.
bool read_descriptor(int fd, const struct stat& st, std::string& text, std::string& why) {
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxProjectFile) {
        why = "larger than a file read here may be";
        return false;
    }
    text.assign(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    return true;
}

// The logons file of an opened project folder, read through the descriptor that was checked:
// no link, a regular file, trusted. False, saying why; a missing file is empty text when
// `missing_ok`.
bool read_logons(int dir, bool missing_ok, std::string& text, std::string& why) {
    text.clear();
    Descriptor fd(::openat(dir, "logons", O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd) {
        if (errno == ENOENT && missing_ok) return true;
        why = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
        return false;
    }
    struct stat st{};
    if (::fstat(fd.get(), &st) != 0) {
        why = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        why = "not a regular file";
        return false;
    }
    if (why = distrust(st); !why.empty()) return false;
    return read_descriptor(fd.get(), st, text, why);
}

// Another file of the opened project folder (links followed from there).
bool read_project_file(int dir, const char* name, std::string& text, std::string& why) {
    Descriptor fd(::openat(dir, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st{};
    if (!fd || ::fstat(fd.get(), &st) != 0) {
        why = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        why = S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file";
        return false;
    }
    return read_descriptor(fd.get(), st, text, why);
}

bool name_fits(std::string_view s) {
    if (s.empty() || s.size() > 8) return false;
    for (const char c : s)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

// The keywords of the reporter's command file: a password that begins with one is read as that
// command, never as a password.
constexpr std::string_view kReporterKeywords[] = {
    "*PRJ", "*GRP", "*USR", "*PWD", "*REARPT", "*RPT", "*REAMOD", "*MOD", "*REASESS", "*SES", "*MSL", "*PRT",
    "*WRI", "*REPORT", "*REP", "*PAG", "*DAT", "*RUN", "*PROJECT", "*GROUP", "*USER", "*PASSWORD",
    "*READRPTER", "*REPORTER", "*READMODEL", "*MODEL", "*READSESSION", "*SESSION", "*MULTISEL", "*PRINT",
    "*WRITE", "*REPLACE", "*PAGING", "*USERDATA"};

// Why the reporter could never send a password, "" when it can.
std::string unsendable(std::string_view password) {
    // The reporter reads at most 8 characters of a password and takes the blanks off its ends.
    if (password.empty() || password.size() > 8 || trim(password) != password)
        return "a password is 1 to 8 characters, without blanks at either end";
    if (password.find_first_of(std::string_view("\t\r\n\0", 4)) != std::string_view::npos)
        return "a password cannot hold a tab, a carriage return, a line end or a NUL: the reporter reads "
               "each as a blank or as the end of its line";
    const std::string_view first = password.substr(0, password.find(' '));
    for (std::string_view k : kReporterKeywords)
        if (first == k)
            return "a password cannot begin with the reporter's keyword " + std::string(k) +
                   ": the reporter reads it as that command";
    return {};
}

// Removes what a killed logon-add left in a project folder whose lock is held.
void sweep_new_logons(int dir) {
    const int copy = ::dup(dir);
    if (copy < 0) return;
    DIR* d = ::fdopendir(copy);
    if (!d) {
        ::close(copy);
        return;
    }
    std::vector<std::string> left;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        if (name == kNewLogons || (name.starts_with(kNewLogons) && name[kNewLogons.size()] == '.'))
            left.emplace_back(name);
    }
    ::closedir(d);
    for (const std::string& name : left) ::unlinkat(dir, name.c_str(), 0);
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

HashLimits logon_cost() { return the_cost; }
void set_logon_cost(const HashLimits& cost) { the_cost = cost; }

bool add_logon(const std::string& folder, std::string_view group, std::string_view user,
               std::string_view password, const HashLimits& limits, std::string& why) {
    // A line that begins with '#' is a comment to the logon: such a group could never log on.
    if (!name_fits(group) || !name_fits(user) || group.front() == '#') {
        why =
            "a group and a user are 1 to 8 characters, without blanks, and a group does not begin "
            "with #";
        return false;
    }
    if (why = unsendable(password); !why.empty()) return false;
    const std::string logons = folder + "/logons";
    const auto refused = [&](const std::string& path, const std::string& reason) {
        why = path + ": " + reason;
        return false;
    };
    Descriptor dir;
    std::string reason;
    bool missing = false;
    if (!open_folder(folder, true, dir, reason, missing)) return refused(folder, reason);
    if (!sodium_ready()) return refused(logons, "the password hash cannot be started");
    char hashed[crypto_pwhash_STRBYTES];
    if (::crypto_pwhash_str(hashed, password.data(), password.size(), limits.ops, limits.mem) != 0)
        return refused(logons, "no memory for the password hash");

    // One writer at a time from the read to the rename: two at once would each write the file
    // without the other's entry.
    if (::flock(dir.get(), LOCK_EX) != 0) return refused(folder, std::strerror(errno));
    sweep_new_logons(dir.get());

    // Every line but the user's earlier entry stays as it was.
    std::string text, kept;
    if (!read_logons(dir.get(), true, text, reason)) return refused(logons, reason);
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

    // Written beside the old file and put in its place once complete; only its owner may read it.
    const std::string temp(kNewLogons);
    const int fd = ::openat(dir.get(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return refused(folder + "/" + temp, std::strerror(errno));
    std::size_t done = 0;
    while (done < kept.size()) {
        const ssize_t n = ::write(fd, kept.data() + done, kept.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        done += std::size_t(n);
    }
    const int e = errno;
    const bool written = done == kept.size() && ::fchmod(fd, 0600) == 0 && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written || ::renameat(dir.get(), temp.c_str(), dir.get(), "logons") != 0) {
        const std::string failed = std::strerror(written ? errno : e);
        ::unlinkat(dir.get(), temp.c_str(), 0);
        return refused(logons, failed);
    }
    ::fsync(dir.get());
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
    if (folder.empty()) return refuse_logon(ier, host::post_error(host::report::kNoProject, {prj.text()}));
    host::report::Descriptor dir;
    std::string why, text;
    bool missing = false;
    if (!host::report::open_folder(folder, false, dir, why, missing))
        return refuse_logon(ier, missing ? host::post_error(host::report::kNoProject, {prj.text()})
                                         : host::post_error(host::report::kFolderRefused, {folder, why}));
    const std::string logons = folder + "/logons";
    if (!host::report::read_logons(dir.get(), false, text, why))
        return refuse_logon(ier, host::post_error(host::report::kLogonsRefused, {logons, why}));
    std::vector<std::vector<std::string>> lines;
    host::report::project_lines(text, lines);
    const std::string* stored = nullptr;
    bool found = false;
    const bool ready = host::report::sodium_ready();
    for (const auto& w : lines) {
        if (host::report::old_form(w))
            return refuse_logon(ier, host::post_error(host::report::kOldLogons, {logons, folder}));
        if (w.size() != 3) continue;
        if (!found && host::equal(w[0], grp.text()) && host::equal(w[1], usr.text())) {
            found = true;  // the user's first entry is the one that counts
            stored = ready && host::report::usable(w[2]) ? &w[2] : nullptr;
        }
    }
    // An unknown user, or one whose entry is damaged, costs one verification of an entry's cost
    // too, so that the time taken tells no user apart whatever the file holds.
    bool admitted = false;
    if (ready) {
        const std::string stand_in = stored ? std::string() : host::report::nobodys_hash();
        std::string pw(pwd.text());
        admitted = ::crypto_pwhash_str_verify(stored ? stored->c_str() : stand_in.c_str(), pw.data(), pw.size()) == 0 &&
                   stored;
        ::sodium_memzero(pw.data(), pw.size());
    }
    if (!admitted) return refuse_logon(ier, host::post_error(host::report::kLogonRefused, {usr.text(), prj.text()}));
    std::vector<std::vector<std::string>> libs;
    if (!host::report::read_project_file(dir.get(), "libraries", text, why))
        return refuse_logon(ier, host::post_error(host::report::kUnreadableFile, {folder + "/libraries", why}));
    host::report::project_lines(text, libs);
    auto& st = report_logon::state();
    st.libraries.clear();
    for (const auto& w : libs) {
        // Kinds and names longer than the host's fields could never be asked for.
        if (w.size() != 3 || w[0].size() > 8 || w[1].size() > 8) continue;
        std::filesystem::path lib(w[2]);
        if (lib.is_relative()) lib = std::filesystem::path(folder) / lib;
        st.libraries[host::upper(w[0]) + "." + host::upper(w[1])] = lib.string();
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
