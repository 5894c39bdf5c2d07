// Members of an allocated text library, each a file of the library's folder. A member is written
// into a new file beside it, which takes its place only when the member is closed complete.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/report/report.h"

namespace host::report {

namespace {

// Also given for a mode other than 2, a record length of zero or less, a temporary file that
// cannot be made, and a close that fails.
constexpr int kMemberRefused = 8;    // a name that is no member name, or no such library
constexpr int kMemberNotOpen = 9;
constexpr int kWriteFailed = 37;

void set_member_status(TextFile* f, std::string_view s) { copy_out(s, f->status, sizeof f->status); }

// Member names are plain names: nothing that could reach beyond the library's folder.
bool member_name_ok(std::string_view m) {
    if (m.empty() || m.size() > 8) return false;
    for (char c : m) {
        // The set has no dot and no slash, so paths and ".." fail here. So do the temporaries,
        // named like ".ABC.XXXXXX", which keeps a half-written member out of the list fsuann
        // gives.
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '$' || c == '#' || c == '@';
        if (!ok) return false;
    }
    return true;
}

// Callers take an empty result to mean that no such library is allocated.
std::string text_library_folder(const char* library, std::size_t len) {
    return allocated_folder(CharArg(library, len).text());
}

// Puts the file back to "not open": fd at -1 and temp empty. A second call then does nothing, but
// a TextFile must start with fd at -1, since a zero here would close descriptor 0.
void drop_member_temp(TextFile* f) noexcept {
    f->pending.clear();
    if (f->fd >= 0) ::close(f->fd);
    f->fd = -1;
    if (!f->temp.empty()) ::unlink(f->temp.c_str());
    f->temp.clear();
}

}  // namespace

// Gives one member name per call, with file->listed as the cursor. The folder is read only while
// the cursor is 0, so the calls that follow walk that snapshot and ignore the library argument.
// With members A and B, calls one and two give the names, call three returns kFailed after
// succeed(ier), and call four reads the folder anew.
int fsuann(TextFile* file, int* ier, const char* library, char* member, std::size_t library_len,
           std::size_t member_len) {
    CharOut(member, member_len).clear();
    if (int e = journal::enter("FSUANN")) return fail(ier, e);
    if (file->listed == 0) {
        const std::string dir = text_library_folder(library, library_len);
        if (dir.empty()) return fail(ier, kMemberRefused);
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
            const std::string n = e.path().filename().string();
            if (e.is_regular_file(ec) && member_name_ok(n)) names.push_back(n);
        }
        if (ec) return fail(ier, kMemberRefused);
        // Directory order is unspecified; this gives byte order, capitals before small letters.
        std::sort(names.begin(), names.end());
        file->members = std::move(names);
    }
    if (file->listed >= file->members.size()) {
        file->listed = 0;
        file->members.clear();
        succeed(ier);
        return kFailed;  // the end of the list
    }
    CharOut(member, member_len).assign(file->members[file->listed++]);
    return succeed(ier);
}

int fsouvr(TextFile* file, int* ier, const char* library, const char* member, const int* mode, const int* lrecl,
           const int* flag, std::size_t library_len, std::size_t member_len) {
    if (int e = journal::enter("FSOUVR")) return fail(ier, e);
    const std::string dir = text_library_folder(library, library_len);
    const std::string name(CharArg(member, member_len).text());
    // Checked before anything is dropped, so a refused call leaves a member already being written
    // as it was, apart from the status.
    if (dir.empty() || !member_name_ok(name) || *mode != 2 || *lrecl <= 0) {
        set_member_status(file, "FBOP08");
        return fail(ier, kMemberRefused);
    }
    // A member still open from an earlier call is discarded, not saved.
    drop_member_temp(file);
    copy_out(name, file->member, sizeof file->member);
    file->mode = *mode;
    file->flag = *flag;
    file->lrecl = *lrecl;
    file->path = dir + "/" + name;
    // The temporary lies in the library's own folder so that the rename in fsferm stays within one
    // file system. mkstemp overwrites the X's in place, so temp then holds the real name.
    std::string temp = dir + "/." + name + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        set_member_status(file, "FBOP08");
        return fail(ier, kMemberRefused);
    }
    file->fd = fd;
    file->temp = temp;
    set_member_status(file, "");
    return succeed(ier);
}

// Discards the records written since fsouvr. The file is then not open, and fsecri and fsferm
// answer kMemberNotOpen until the next fsouvr.
int fseffa(TextFile* file, int* ier, const char*, std::size_t) {
    if (int e = journal::enter("FSEFFA")) return fail(ier, e);
    // The old member goes only when the new one takes its place: a run that fails before that
    // leaves the report that was there.
    if (file->fd < 0) return fail(ier, kMemberNotOpen);
    drop_member_temp(file);
    return succeed(ier);
}

// Applies to records written from now on; those already buffered keep their length, and a later
// fsouvr sets its own.
int fslrecl(TextFile* file, int* ier, const char* library, const int* lrecl, std::size_t library_len) {
    if (int e = journal::enter("FSLRECL")) return fail(ier, e);
    if (text_library_folder(library, library_len).empty() || *lrecl <= 0) return fail(ier, kMemberRefused);
    file->lrecl = *lrecl;
    return succeed(ier);
}

namespace {
// Reaching this size triggers a write: with a record length of 80 each record takes 81 bytes, so
// the 810th (65610 bytes) is the first to flush.
constexpr std::size_t kMemberBuffer = std::size_t{1} << 16;

// Hands the records written so far to the system.
int flush_member(TextFile* file, int* ier) {
    std::size_t done = 0;
    while (done < file->pending.size()) {
        const ssize_t n = ::write(file->fd, file->pending.data() + done, file->pending.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes counts as a failure, otherwise the loop could run forever.
        if (n <= 0) {
            set_member_status(file, (n < 0 && (errno == ENOSPC || errno == EFBIG)) ? "FBRD37" : "FBWR01");
            file->pending.clear();
            return fail(ier, kWriteFailed);
        }
        done += static_cast<std::size_t>(n);
    }
    file->pending.clear();
    return succeed(ier);
}
}  // namespace

// Records have a fixed length: with lrecl 5, "AB" is padded to "AB   " and "ABCDEFG" is cut to
// "ABCDE", each followed by a newline. A full disk may show only on the record that fills the
// buffer, or at the close.
int fsecri(TextFile* file, int* ier, const char*, const char* record, std::size_t, std::size_t record_len) {
    if (int e = journal::enter("FSECRI")) {
        set_member_status(file, "FBRD37");
        return fail(ier, e);
    }
    if (file->fd < 0) return fail(ier, kMemberNotOpen);
    // The cast relies on lrecl being positive, which fsouvr and fslrecl check before storing it.
    const std::size_t lrecl = static_cast<std::size_t>(file->lrecl), n = std::min(record_len, lrecl);
    file->pending.append(record, n);
    file->pending.append(lrecl - n, ' ');
    file->pending += '\n';
    if (file->pending.size() >= kMemberBuffer) return flush_member(file, ier);
    return succeed(ier);
}

int fsferm(TextFile* file, int* ier) {
    if (int e = journal::enter("FSFERM")) {
        drop_member_temp(file);
        return fail(ier, e);
    }
    if (file->fd < 0) return fail(ier, kMemberNotOpen);
    if (flush_member(file, ier)) {
        drop_member_temp(file);
        // Replaces the status flush_member has just set, as kMemberRefused replaces its
        // kWriteFailed.
        set_member_status(file, "FBCL08");
        return fail(ier, kMemberRefused);
    }
    // The data must reach the disk before the rename, or a crash could leave the member's name on
    // an incomplete file.
    const bool synced = ::fsync(file->fd) == 0;
    // A statement of its own, so that the descriptor is closed even when the sync failed.
    const bool closed = ::close(file->fd) == 0;
    file->fd = -1;
    // The rename runs only if both steps succeeded; it replaces an old member in one step, so a
    // reader finds either the old or the new one.
    if (!synced || !closed || std::rename(file->temp.c_str(), file->path.c_str()) != 0) {
        ::unlink(file->temp.c_str());
        file->temp.clear();
        set_member_status(file, "FBCL08");
        return fail(ier, kMemberRefused);
    }
    file->temp.clear();
    return succeed(ier);
}

void fsabandon(TextFile* file) noexcept { drop_member_temp(file); }

}  // namespace host::report
