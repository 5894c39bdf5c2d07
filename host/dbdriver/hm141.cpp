// HM141: long fields as files. A long field is a sequence of records, each framed by its 32-bit
// big-endian length before and after it. A file being written lives under a temporary name and
// takes its own name only when it is closed complete; a long field is only ever written new, so
// that no write or rename takes the place of a stored one.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/callconv.h"
#include "host/decl/decl.h"
#include "host/endian.h"
#include "host/journal/journal.h"
#include "host/dbdriver/driver.h"
#include "host/dbdriver/state.h"

namespace fs = std::filesystem;

namespace qdb::drv {
namespace {

struct Op {
    fs::path path;
    fs::path temp;
    std::FILE* f = nullptr;
    bool write = false;
    bool broken = false;  // a record did not go through: the file never takes its name
    long long size = 0;   // of a file being read
    ~Op() {
        if (f) std::fclose(f);
        if (write && !temp.empty()) {
            std::error_code ec;
            fs::remove(temp, ec);
        }
    }
};

std::map<std::string, std::unique_ptr<Op>>& ops() {
    static std::map<std::string, std::unique_ptr<Op>> m;
    return m;
}

std::string key(std::string_view accmet, std::string_view operid) {
    return std::string(host::rtrim(accmet)) + '\0' + std::string(host::rtrim(operid));
}

fs::path store_dir() {
    const char* d = std::getenv("VLK_LF_DIR");
    return d && *d ? d : "velka_lf";
}

int fail(Dbca* dbca, int code, const char* state, std::string_view what, std::string_view msg) {
    DbError e{code, state, std::string(what.substr(0, 60)), std::string(msg)};
    return refuse(dbca, e);
}

// The access methods whose long fields this driver keeps as files. Any other is another store's:
// its deletion would not wait for the transaction the way the front end's file lists make a
// file's wait, so none of its names is touched here.
bool own_method(std::string_view accmet) {
    const std::string_view m = accmet.substr(0, 7);
    return m == "DBLFAIX" || m == "DBLFVLK" || m == "DBLFTRV";
}
// A read may also name the outside load that fetches a migrated long field ("HMQ05"): the front
// end then reads the field where that load says it is, under a file method.
bool readable_method(std::string_view accmet) { return own_method(accmet) || host::rtrim(accmet.substr(0, 8)) == "HMQ05"; }
int foreign(Dbca* dbca, std::string_view accmet) {
    return fail(dbca, -171, "42815", host::rtrim(accmet.substr(0, 8)), "access method not kept by this driver");
}
int taken(Dbca* dbca, const fs::path& p) {
    return fail(dbca, -601, "42710", p.filename().string(), "a long field already stands under this name");
}

// Whether anything (a file, a folder, a link) stands at the name.
bool stands(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0;
}

// Gives `from` the name `to` unless something already stands there: 0, or the failure's errno.
int move_unless_taken(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system that cannot refuse the replacement itself: a second name, then the first goes.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    ::unlink(from.c_str());
    return 0;
}

// A file's bytes reach the disk before its new name does; the folder's entry after it, so that a
// long field that was reported complete is found complete after a crash.
bool sync_file(std::FILE* f) { return std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0; }

bool sync_dir(const fs::path& file) {
    fs::path dir = file.parent_path();
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// The folders long fields may live in: the store, and the read cache's folder for its copies.
std::vector<fs::path> long_field_folders() {
    std::vector<fs::path> out{store_dir()};
    if (const auto d = host::decl::find("VLKQLM", "VLKQLM.CACHE_DIRECTORY"); d && !d->values.empty()) {
        std::string_view c = host::trim(d->values.front());
        if (!c.empty()) out.emplace_back(std::string(c));
    }
    return out;
}

// The name with every link it passes through resolved; empty when it cannot be resolved.
fs::path resolved(const fs::path& p) {
    std::error_code ec;
    fs::path r = fs::weakly_canonical(fs::absolute(p, ec), ec);
    if (ec) return {};
    return r.has_filename() ? r : r.parent_path();
}

// Whether `p` names something strictly below the folder `root` (both resolved), through no hidden
// name: files being written, and the journals of the transactions, have such names.
bool below(const fs::path& p, const fs::path& root) {
    auto q = p.begin();
    for (const auto& part : root) {
        if (q == p.end() || *q != part) return false;
        ++q;
    }
    if (q == p.end()) return false;
    for (; q != p.end(); ++q)
        if (!q->empty() && q->native().front() == '.') return false;
    return true;
}

// The longest access-method data a long field has.
constexpr std::size_t kMaxData = 254;

// The file named by access-method data: "BIN PATH id" and "EDIT PATH id" in the store (an id is a
// plain file name), "UNIX PATH path" relative to the store, and an absolute name after any of the
// three (the names the read cache gives its copies). A record's data decides which file the
// driver writes, reads or deletes, so the file must lie inside one of the long-field folders:
// no "..", no absolute name elsewhere, no link that leads out.
bool locate(std::string_view data, fs::path& out) {
    data = host::trim(data);
    if (data.size() > kMaxData) return false;
    auto p = data.find(" PATH ");
    if (p == std::string_view::npos) return false;
    std::string_view kind = data.substr(0, p), name = host::trim(data.substr(p + 6));
    if (name.empty() || name.find('\0') != std::string_view::npos) return false;
    if (kind != "UNIX" && kind != "BIN" && kind != "EDIT") return false;
    const fs::path given{std::string(name)};
    for (const auto& part : given)
        if (part == "..") return false;
    fs::path candidate;
    if (given.is_absolute()) {
        candidate = given;
    } else if (kind == "UNIX") {
        // No part of a relative name is hidden: files being written have such names.
        for (const auto& part : given)
            if (part.empty() || part.native().front() == '.') return false;
        candidate = store_dir() / given;
    } else {
        if (name.front() == '.') return false;
        for (char c : name)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-')) return false;
        candidate = store_dir() / given;
    }
    const fs::path real = resolved(candidate);
    if (real.empty()) return false;
    for (const fs::path& folder : long_field_folders()) {
        const fs::path root = resolved(folder);
        if (!root.empty() && below(real, root)) {
            out = real;
            return true;
        }
    }
    return false;
}

int init(bool write, std::string_view accmet, std::string_view operid, const char* data, const int* len,
         Dbca* dbca) {
    std::string_view d{data, std::size_t(std::max(*len, 0))};
    if (write ? !own_method(accmet) : !readable_method(accmet)) return foreign(dbca, accmet);
    auto op = std::make_unique<Op>();
    if (!locate(d, op->path)) return fail(dbca, -904, "57011", d, "unknown long-field location");
    // A write makes a new long field: one that stands under the name is refused before a byte is
    // written, whoever it belongs to.
    if (write && stands(op->path)) return taken(dbca, op->path);
    op->write = write;
    ops()[key(accmet, operid)] = std::move(op);
    report_ok(dbca, driver().product);
    return 0;
}

Op* find(std::string_view accmet, std::string_view operid, Dbca* dbca) {
    auto it = ops().find(key(accmet, operid));
    if (it == ops().end()) {
        fail(dbca, -514, "26501", host::rtrim(operid), "no such long-field operation");
        return nullptr;
    }
    return it->second.get();
}

int open(bool write, std::string_view accmet, std::string_view operid, Dbca* dbca) {
    Op* op = find(accmet, operid, dbca);
    if (!op) return 0;
    if (op->f) return fail(dbca, -502, "24502", host::rtrim(operid), "long field already open");
    if (write) {
        std::error_code ec;
        if (op->path.has_parent_path()) {
            // Each folder made here is synced into the folder above it, or the file could be lost
            // with its folder after a crash however well the file itself was synced.
            std::vector<fs::path> made;
            for (fs::path p = op->path.parent_path(); !p.empty() && !fs::exists(p, ec); p = p.parent_path())
                made.push_back(p);
            fs::create_directories(op->path.parent_path(), ec);
            for (auto it = made.rbegin(); it != made.rend(); ++it)
                if (!sync_dir(*it)) return fail(dbca, -904, "57011", it->string(), "cannot create the long-field folder");
        }
        // A leading dot: no id names the file while it is being written.
        op->temp = op->path.parent_path() / ("." + op->path.filename().string() + ".tmp" + std::to_string(::getpid()));
        // Made anew, never opened through a link or a file someone left at the name.
        fs::remove(op->temp, ec);
        int fd = ::open(op->temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 && !(op->f = ::fdopen(fd, "wb"))) ::close(fd);
    } else {
        // A link put at the name after it was located is not followed out of the folders.
        int fd = ::open(op->path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0 && !(op->f = ::fdopen(fd, "rb"))) ::close(fd);
        if (!op->f) return fail(dbca, -204, "42704", op->path.filename().string(), "no such long field");
        struct stat st {};
        if (::fstat(::fileno(op->f), &st) == 0) op->size = st.st_size;
    }
    if (!op->f) return fail(dbca, -904, "57011", op->path.string(), "cannot open the long field");
    report_ok(dbca, driver().product);
    return 0;
}

void cancel_written(std::string_view accmet, const fs::path& p);

int close(bool write, std::string_view accmet, std::string_view operid, Dbca* dbca) {
    Op* op = find(accmet, operid, dbca);
    if (!op) return 0;
    if (op->f) {
        const bool synced = !write || sync_file(op->f);  // the file is closed all the same
        bool ok = (std::fclose(op->f) == 0) && synced;
        op->f = nullptr;
        if (write) {
            std::error_code ec;
            ok = ok && !op->broken;
            // What stands at the name by now (another transaction's long field) is never replaced.
            int moved = ok ? move_unless_taken(op->temp, op->path) : -1;
            const bool complete = ok && moved == 0 && sync_dir(op->path);
            // A write that cannot complete leaves nothing behind, whether it is purged or not.
            if (!complete) fs::remove(op->temp, ec);
            op->temp.clear();
            if (moved == EEXIST) {
                cancel_written(accmet, op->path);
                return taken(dbca, op->path);
            }
            if (!complete) return fail(dbca, -904, "57011", op->path.string(), "cannot complete the long field");
        }
    }
    report_ok(dbca, driver().product);
    return 0;
}

int purge(std::string_view accmet, std::string_view operid, Dbca* dbca) {
    ops().erase(key(accmet, operid));  // a write never closed leaves nothing behind
    report_ok(dbca, driver().product);
    return 0;
}

// ---- The journals of the transactions' files --------------------------------------------------
// The front end records in a journal the files a transaction wrote and those it is to delete at
// commit, each with the name its information row has. A journal lives in the store's folder
// ".journal" under a name of its process and is locked (flock) while the process lives; it goes
// when its transaction's files are settled. One left unlocked is a killed run's, or one whose files
// could not all be settled: a later sweep reads its entries back for the front end to settle
// against the information rows. A record: kind (1), access method (8), the name written (2-byte
// big-endian length, bytes), the information row's name (the same). Kind "C" takes back the "W"
// entries of its file: the write lost the name to another's file, which is not this one's to settle.

fs::path journal_dir() { return store_dir() / ".journal"; }

struct Journal {
    int fd = -1;
    fs::path path;
};
Journal& current() {
    static Journal j;
    return j;
}

// A journal of this process, made under a hidden name, locked, then given its name, so that a
// sweep never takes it for a dead one.
bool open_journal(Dbca* dbca) {
    Journal& j = current();
    const fs::path dir = journal_dir();
    if (j.fd >= 0 && j.path.parent_path() == dir) return true;
    if (j.fd >= 0) {
        // Another store since: the journal of the one before stays for its own sweeps.
        ::close(j.fd);
        j.fd = -1;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    char host_name[64] = "host";
    ::gethostname(host_name, sizeof host_name - 1);
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = std::string(host_name) + "-" + std::to_string(::getpid()) + "-" +
                                 std::to_string(std::time(nullptr)) + "-" + std::to_string(++serial);
        const fs::path temp = dir / ("." + name), final_name = dir / name;
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            break;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && move_unless_taken(temp, final_name) == 0 && sync_dir(final_name)) {
            j.fd = fd;
            j.path = final_name;
            return true;
        }
        ::unlink(temp.c_str());
        ::close(fd);
    }
    fail(dbca, -904, "57011", dir.string(), "cannot make the journal of the transaction's long fields");
    return false;
}

void put16(std::string& out, std::string_view s) {
    const std::size_t n = std::min<std::size_t>(s.size(), kMaxData + 10);
    out += char(n >> 8);
    out += char(n & 0xFF);
    out.append(s.data(), n);
}

// Written before the close answers, so that a process killed before its rollback leaves no entry
// a sweep could take the winner's uncommitted file by.
void cancel_written(std::string_view accmet, const fs::path& p) {
    const Journal& j = current();
    if (j.fd < 0) return;  // the transaction journals nothing
    std::string rec = "C";
    std::string acc(accmet.substr(0, std::min<std::size_t>(accmet.size(), 8)));
    acc.resize(8, ' ');
    rec += acc;
    const std::string name = "BIN PATH " + p.string();
    put16(rec, name);
    put16(rec, name);
    if (::write(j.fd, rec.data(), rec.size()) == ssize_t(rec.size())) ::fdatasync(j.fd);
}

// A journal of a process that no longer holds it, read entry by entry.
struct Stale {
    std::vector<fs::path> pending;  // the journals found when the sweep began
    int fd = -1;
    fs::path path;
    std::string bytes;
    std::size_t at = 0;
    bool settled = true;
    bool active = false;
    // The entry given out last: its file as written and as the information row names it, and
    // the file that stood under the written name when it was given out.
    fs::path file, own_file;
    dev_t dev = 0;
    ino_t ino = 0;
    std::vector<fs::path> cancelled;  // the files of the journal's "C" entries
};
Stale& stale() {
    static Stale s;
    return s;
}

void finish_stale(Stale& s) {
    if (s.fd < 0) return;
    // Every entry settled: the journal has done its work; otherwise it stays for a later sweep.
    if (s.settled) ::unlink(s.path.c_str());
    ::close(s.fd);
    s.fd = -1;
}

bool next_record(Stale& s, char* kind, std::string* accmet, std::string* written, std::string* own);

// The next journal no live process holds, locked and read whole; false when none is left.
bool next_stale(Stale& s) {
    while (!s.pending.empty()) {
        const fs::path p = s.pending.back();
        s.pending.pop_back();
        const int fd = ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);  // its process lives
            continue;
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        const bool hidden = p.filename().native().front() == '.';
        if (hidden) {
            // One never given its name held no entry: a process killed while making it.
            if (std::time(nullptr) - st.st_mtime > 60) ::unlink(p.c_str());
            ::close(fd);
            continue;
        }
        std::string bytes(std::size_t(st.st_size), '\0');
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n <= 0) break;
            got += std::size_t(n);
        }
        bytes.resize(got);
        s.fd = fd;
        s.path = p;
        s.bytes = std::move(bytes);
        s.at = 0;
        s.settled = true;
        s.cancelled.clear();
        char k = ' ';
        std::string acc, w, o;
        fs::path named;
        while (next_record(s, &k, &acc, &w, &o))
            if (k == 'C' && locate(w, named)) s.cancelled.push_back(named);
        s.at = 0;
        return true;
    }
    return false;
}

// The next complete record of the stale journal; false at its end (a record cut short by a crash
// while it was appended ends it too).
bool next_record(Stale& s, char* kind, std::string* accmet, std::string* written, std::string* own) {
    const std::string& b = s.bytes;
    std::size_t at = s.at;
    auto field = [&](std::string* out) {
        if (at + 2 > b.size()) return false;
        const std::size_t n = (std::size_t(static_cast<unsigned char>(b[at])) << 8) | static_cast<unsigned char>(b[at + 1]);
        at += 2;
        if (at + n > b.size()) return false;
        out->assign(b, at, n);
        at += n;
        return true;
    };
    if (at + 9 > b.size()) return false;
    *kind = b[at];
    accmet->assign(b, at + 1, 8);
    at += 9;
    if (!field(written) || !field(own)) return false;
    s.at = at;
    return true;
}

// The files the journals of live processes name, this process's own among them: a leftover that
// one of them names is still being written or deleted, and stays.
bool named_by_a_live_journal(const fs::path& file, const fs::path& skip) {
    std::error_code ec;
    for (fs::directory_iterator it(journal_dir(), ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path p = it->path();
        if (p == skip || p.filename().native().front() == '.') continue;
        const int fd = ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        const bool live = p == current().path || ::flock(fd, LOCK_SH | LOCK_NB) != 0;
        Stale s;
        if (live) {
            struct stat st {};
            if (::fstat(fd, &st) == 0 && st.st_size > 0) {
                s.bytes.resize(std::size_t(st.st_size));
                const ssize_t n = ::pread(fd, s.bytes.data(), s.bytes.size(), 0);
                s.bytes.resize(n > 0 ? std::size_t(n) : 0);
            }
        }
        ::close(fd);
        char k = ' ';
        std::string acc, w, o;
        fs::path named;
        while (next_record(s, &k, &acc, &w, &o))
            for (const std::string* n : {&w, &o})
                if (locate(*n, named) && named == file) return true;
    }
    return false;
}

// The process id a journal's name carries ("host-pid-time-serial"); 0 when it carries none.
long journal_pid(const fs::path& journal) {
    const std::string n = journal.filename().string();
    std::size_t end = n.size();
    for (int field = 0; field < 2; ++field) {
        const std::size_t dash = end == 0 ? std::string::npos : n.rfind('-', end - 1);
        if (dash == std::string::npos) return 0;
        end = dash;
    }
    const std::size_t dash = end == 0 ? std::string::npos : n.rfind('-', end - 1);
    if (dash == std::string::npos || dash + 1 >= end) return 0;
    long pid = 0;
    for (std::size_t i = dash + 1; i < end; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(n[i])) || pid > 100'000'000) return 0;
        pid = pid * 10 + (n[i] - '0');
    }
    return pid;
}

// A write of the dead journal's process that never completed leaves its file under the working
// name of that process, which no entry names: it goes, unless a live journal names the file.
void remove_working_file(const Stale& s) {
    const long pid = journal_pid(s.path);
    if (pid <= 0 || pid == ::getpid()) return;
    const fs::path temp = s.file.parent_path() / ("." + s.file.filename().string() + ".tmp" + std::to_string(pid));
    struct stat st {};
    if (::lstat(temp.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || named_by_a_live_journal(s.file, s.path)) return;
    if (::unlink(temp.c_str()) == 0) sync_dir(temp);
}

}  // namespace
}  // namespace qdb::drv

using namespace qdb::drv;
using qdb::Dbca;

extern "C" {

int dbleiw(const char* accmet, const char* operid, const char* data, const int* len, Dbca* dbca, std::size_t la,
           std::size_t lo, std::size_t) {
    return init(true, {accmet, la}, {operid, lo}, data, len, dbca);
}
int dbleow(const char* accmet, const char* operid, Dbca* dbca, std::size_t la, std::size_t lo) {
    return open(true, {accmet, la}, {operid, lo}, dbca);
}
int dblewr(const char* accmet, const char* operid, const char* record, const int* len, Dbca* dbca, std::size_t la,
           std::size_t lo, std::size_t) {
    Op* op = find({accmet, la}, {operid, lo}, dbca);
    if (!op) return 0;
    if (!op->f || !op->write) return fail(dbca, -501, "24501", host::rtrim({operid, lo}), "long field not open for writing");
    if (*len < 0) {
        op->broken = true;  // a record refused is missing all the same
        return fail(dbca, -311, "22501", std::to_string(*len), "negative record length");
    }
    unsigned char frame[4];
    host::store_be32(frame, std::uint32_t(*len));
    // A disk that fills up is reached through the journal, as a write that does not go through.
    bool ok = host::journal::enter("DBLEWR") == 0 && std::fwrite(frame, 1, 4, op->f) == 4 && std::fwrite(record, 1, std::size_t(*len), op->f) == std::size_t(*len) &&
              std::fwrite(frame, 1, 4, op->f) == 4;
    if (!ok) {
        op->broken = true;
        return fail(dbca, -904, "57011", op->path.string(), "cannot write the long field");
    }
    report_ok(dbca, driver().product);
    return 0;
}
int dblecw(const char* accmet, const char* operid, Dbca* dbca, std::size_t la, std::size_t lo) {
    return close(true, {accmet, la}, {operid, lo}, dbca);
}
int dblepw(const char* accmet, const char* operid, Dbca* dbca, std::size_t la, std::size_t lo) {
    return purge({accmet, la}, {operid, lo}, dbca);
}
int dbleir(const char* accmet, const char* operid, const char* data, const int* len, Dbca* dbca, std::size_t la,
           std::size_t lo, std::size_t) {
    return init(false, {accmet, la}, {operid, lo}, data, len, dbca);
}
int dbleor(const char* accmet, const char* operid, Dbca* dbca, std::size_t la, std::size_t lo) {
    return open(false, {accmet, la}, {operid, lo}, dbca);
}
int dblere(const char* accmet, const char* operid, char* buf, const int* cap, int* len, Dbca* dbca, std::size_t la,
           std::size_t lo, std::size_t) {
    Op* op = find({accmet, la}, {operid, lo}, dbca);
    if (!op) return 0;
    if (!op->f || op->write) return fail(dbca, -501, "24501", host::rtrim({operid, lo}), "long field not open for reading");
    unsigned char frame[4];
    long at = std::ftell(op->f);
    std::size_t got = std::fread(frame, 1, 4, op->f);
    if (got == 0) {
        *len = 0;
        report(dbca, kLongFieldEnd, nullptr, driver().product);
        return 0;
    }
    auto damaged = [&] { return fail(dbca, -904, "57011", op->path.filename().string(), "damaged long field"); };
    if (got != 4) return damaged();
    std::uint32_t n = host::load_be32(frame);
    // A record holds its bytes and its closing length: a length beyond what is left is damage,
    // never the size of a buffer to make.
    if (n > 0x7FFFFFFFu || (long long)n + 4 > op->size - (at + 4)) return damaged();
    *len = int(n);
    if (*cap == 0) {  // the length of the next record only
        std::fseek(op->f, at, SEEK_SET);
        report_ok(dbca, driver().product);
        return 0;
    }
    std::size_t keep = std::min<std::size_t>(n, std::size_t(std::max(*cap, 0)));
    if (std::fread(buf, 1, keep, op->f) != keep) return damaged();
    if (n > keep && std::fseek(op->f, long(n - keep), SEEK_CUR) != 0) return damaged();
    if (std::fread(frame, 1, 4, op->f) != 4 || host::load_be32(frame) != n) return damaged();
    report(dbca, n > keep ? kWarning : 0, nullptr, driver().product, n > keep);
    return 0;
}
int dblecr(const char* accmet, const char* operid, Dbca* dbca, std::size_t la, std::size_t lo) {
    return close(false, {accmet, la}, {operid, lo}, dbca);
}
int dblepr(const char* accmet, const char* operid, Dbca* dbca, std::size_t la, std::size_t lo) {
    return purge({accmet, la}, {operid, lo}, dbca);
}

// Deletes a long field; one that is not there counts as deleted.
int dblede(const char* accmet, const char* data, const int* len, Dbca* dbca, std::size_t accmet_len, std::size_t) {
    std::string_view d{data, std::size_t(std::max(*len, 0))};
    if (!own_method({accmet, accmet_len})) return foreign(dbca, {accmet, accmet_len});
    fs::path p;
    if (!locate(d, p)) return fail(dbca, -904, "57011", d, "unknown long-field location");
    std::error_code ec;
    fs::remove(p, ec);
    if (ec) return fail(dbca, -904, "57011", p.string(), "cannot delete the long field");
    report_ok(dbca, driver().product);
    return 0;
}

int dblern(const char* accmet, const char* old_data, const int* old_len, const char* new_data, const int* new_len,
           Dbca* dbca, std::size_t accmet_len, std::size_t, std::size_t) {
    std::string_view a{old_data, std::size_t(std::max(*old_len, 0))}, b{new_data, std::size_t(std::max(*new_len, 0))};
    if (!own_method({accmet, accmet_len})) return foreign(dbca, {accmet, accmet_len});
    fs::path from, to;
    if (!locate(a, from)) return fail(dbca, -904, "57011", a, "unknown long-field location");
    if (!locate(b, to)) return fail(dbca, -904, "57011", b, "unknown long-field location");
    // A long field under the new name stays: the rename is refused rather than take its place.
    if (const int e = move_unless_taken(from, to); e == EEXIST || e == ENOTEMPTY) return taken(dbca, to);
    else if (e != 0) return fail(dbca, -904, "57011", from.filename().string(), "cannot rename the long field");
    if (!sync_dir(to) || (from.parent_path() != to.parent_path() && !sync_dir(from)))
        return fail(dbca, -904, "57011", to.filename().string(), "cannot complete the rename of the long field");
    report_ok(dbca, driver().product);
    return 0;
}

// Whether something stands at the file a long field's data names, and which file that is (its
// name with every link resolved): two spellings of one file give the same name.
int dblefi(const char* accmet, const char* data, const int* len, int* exists, char* file, int* file_len, Dbca* dbca,
           std::size_t accmet_len, std::size_t, std::size_t file_cap) {
    std::string_view d{data, std::size_t(std::max(*len, 0))};
    *exists = 0;
    *file_len = 0;
    if (!own_method({accmet, accmet_len})) return foreign(dbca, {accmet, accmet_len});
    fs::path p;
    if (!locate(d, p)) return fail(dbca, -904, "57011", d, "unknown long-field location");
    const std::string name = p.string();
    if (name.size() > file_cap) return fail(dbca, -302, "22001", d, "file name does not fit");
    host::CharOut(file, file_cap).assign(name);
    *file_len = int(name.size());
    *exists = stands(p) ? 1 : 0;
    report_ok(dbca, driver().product);
    return 0;
}

// A new identification: for data ending in "PATH ..." the same kind word, "PATH " and a new file id.
int orlegd(const char*, const char* data, const int* len, char* new_data, int* new_len, Dbca* dbca, std::size_t,
           std::size_t, std::size_t new_cap) {
    std::string_view d = host::trim({data, std::size_t(std::max(*len, 0))});
    auto p = d.find("PATH");
    if (p == std::string_view::npos) return fail(dbca, -904, "57011", d, "unknown long-field location");
    std::string id = new_id();
    static const char* hex = "0123456789ABCDEF";
    std::string out(d.substr(0, p));
    out += "PATH ";
    for (unsigned char c : id) {
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    if (out.size() > new_cap) return fail(dbca, -302, "22001", out, "identification does not fit");
    host::CharOut(new_data, new_cap).assign(out);
    *new_len = int(out.size());
    report_ok(dbca, driver().product);
    return 0;
}

// Journals an entry of the transaction at work: kind "W" a file written (data as written, own the
// name of its information row), "D" a file to delete at commit.
int dblejw(const char* kind, const char* accmet, const char* data, const int* len, const char* own, const int* own_len,
           Dbca* dbca, std::size_t, std::size_t accmet_len, std::size_t, std::size_t) {
    if (!open_journal(dbca)) return 0;
    std::string rec;
    rec += *kind;
    std::string acc(accmet, std::min<std::size_t>(accmet_len, 8));
    acc.resize(8, ' ');
    rec += acc;
    put16(rec, {data, std::size_t(std::max(*len, 0))});
    put16(rec, {own, std::size_t(std::max(*own_len, 0))});
    // Whole or not at all: a record cut short by a crash ends the journal when it is read back.
    const Journal& j = current();
    if (::write(j.fd, rec.data(), rec.size()) != ssize_t(rec.size()) || ::fdatasync(j.fd) != 0)
        return fail(dbca, -904, "57011", j.path.filename().string(), "cannot write the journal");
    report_ok(dbca, driver().product);
    return 0;
}

// The transaction's files are done with: settled, its journal goes; otherwise it stays, no longer
// held, for a later sweep to settle what is left.
int dblejc(const int* settled, Dbca* dbca) {
    Journal& j = current();
    if (j.fd >= 0) {
        if (*settled) ::unlink(j.path.c_str());
        ::close(j.fd);
        j.fd = -1;
        j.path.clear();
    }
    report_ok(dbca, driver().product);
    return 0;
}

// The next entry of the journals no live process holds whose file still stands, for the caller to
// settle (dblejs) against the information rows. 155 when no entry is left: a journal whose
// entries were all settled is gone by then, the others stay for a later sweep.
int dblejn(char* kind, char* accmet, char* data, int* len, char* own, int* own_len, Dbca* dbca, std::size_t,
           std::size_t, std::size_t data_cap, std::size_t own_cap) {
    Stale& s = stale();
    if (!s.active) {
        s = Stale{};
        s.active = true;
        std::error_code ec;
        for (fs::directory_iterator it(journal_dir(), ec), end; !ec && it != end; it.increment(ec))
            if (it->path() != current().path) s.pending.push_back(it->path());
    }
    for (;;) {
        if (s.fd >= 0) {
            std::string acc, w, o;
            char k = ' ';
            while (next_record(s, &k, &acc, &w, &o)) {
                if (k == 'C') continue;
                struct stat st {};
                // An entry whose file is gone has nothing left to settle; one that names no file of
                // the store cannot be settled here.
                if (!own_method(acc) || !locate(w, s.file) || !locate(o, s.own_file) || w.size() > data_cap ||
                    o.size() > own_cap) {
                    s.settled = false;
                    continue;
                }
                if (k == 'W' && std::find(s.cancelled.begin(), s.cancelled.end(), s.file) != s.cancelled.end()) continue;
                if (::lstat(s.file.c_str(), &st) != 0) {
                    if (k == 'W') remove_working_file(s);
                    continue;
                }
                s.dev = st.st_dev;
                s.ino = st.st_ino;
                *kind = k;
                std::memcpy(accmet, acc.data(), 8);
                std::memcpy(data, w.data(), w.size());
                *len = int(w.size());
                std::memcpy(own, o.data(), o.size());
                *own_len = int(o.size());
                report_ok(dbca, driver().product);
                return 0;
            }
            finish_stale(s);
        }
        if (!next_stale(s)) break;
    }
    s.active = false;
    *len = *own_len = 0;
    report(dbca, kLongFieldEnd, nullptr, driver().product);
    return 0;
}

// Settles the entry dblejn gave out last: "K" it stays as it is, "D" its file goes, "R" its file
// takes the name of its information row; any other action leaves it for a later sweep. A file
// goes only when it is the one that stood when the entry was given out and no live process's
// journal names it; a move never replaces anything. An entry that could not be settled keeps its
// journal.
int dblejs(const char* action, Dbca* dbca, std::size_t) {
    Stale& s = stale();
    if (s.fd < 0) return fail(dbca, -514, "26501", "", "no journal entry to settle");
    bool done = true;
    if (*action == 'D') {
        struct stat st {};
        if (::lstat(s.file.c_str(), &st) != 0) {
            done = true;  // gone meanwhile
        } else if (st.st_dev != s.dev || st.st_ino != s.ino || named_by_a_live_journal(s.file, s.path)) {
            done = false;
        } else {
            done = ::unlink(s.file.c_str()) == 0 || errno == ENOENT;
            if (done) sync_dir(s.file);
        }
    } else if (*action == 'R') {
        done = s.file == s.own_file || (move_unless_taken(s.file, s.own_file) == 0 && sync_dir(s.own_file));
    } else if (*action != 'K') {
        done = false;  // the caller could not tell: a later sweep asks again
    }
    if (!done) s.settled = false;
    report_ok(dbca, driver().product);
    return 0;
}

int hm141go(int* ier) { return host::succeed(ier); }

}  // extern "C"
