// The capture-file record manager: records of typed groups appended as frames
// (length, tag, record name, body, length; lengths big-endian) behind an 8-byte file mark.
#include "host/capture/capture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/capture/recorder.h"
#include "host/journal/journal.h"
#include "host/model/model.h"

namespace host::capture {
namespace {

constexpr char kMark[8] = {'V', 'L', 'K', 'C', 'A', 'P', 'T', '1'};
constexpr std::size_t kHead = 1 + kRecordNameLen;  // tag and record name
// Upper bound for a frame's length word, which load checks before it sizes a buffer by it: the
// head, the largest interaction and 64 bytes to spare.
constexpr std::uint32_t kMaxFrame = kHead + kMaxCells * kCellBytes + 64;
constexpr int kMaxLines = 1000;  // no group of a capture file holds more lines

enum Tag : char {
    kCreate = 'C', kComment = 'M', kEnd = 'E', kDelete = 'D',
    kConfig = 'c', kHwsw = 'h', kExtref = 'x', kParams = 'p', kProcess = 'P', kReport = 'r',
    kInteraction = 'i',
};

// The index keeps where a body lies, not the body itself; readers fetch the bytes from the file
// when a call asks for them.
struct Piece {
    std::uint64_t off;  // body offset in the file
    std::uint32_t len;
};

// What the frames of one name add up to. Damage is kept per record: a damaged one is refused when
// a call opens or uses it, while the other records of the file stay usable.
struct Record {
    std::string comment = std::string(kCommentLen, ' ');
    std::map<char, std::vector<Piece>> groups;  // every group but the interactions, in order
    std::vector<Piece> interactions;
    bool ended = false;
    bool damaged = false;
};

struct Assignment {
    std::string path;
    std::uint64_t max_bytes;
    std::string dsname;
};

// One opened capture file with its index. `end` is where the next frame goes, and `records` must
// match the frames before it; append keeps the two in step. The destructor closes the descriptor,
// so dropping the owning pointer closes the file.
struct File {
    int fd = -1;
    std::uint64_t end = 0;       // end of the last complete frame
    bool tail_cut = false;       // bytes after `end` to drop before the next append
    bool damaged = false;        // a broken frame inside: readable before it, not writable
    std::uint64_t max_bytes = kDefaultMaxBytes;
    std::map<std::string, Record> records;
    // How a record is open, kept apart from Record because a pending one has no Record yet. An
    // entry that is not pending must have its name in `records`, since open_record looks it up
    // with at().
    struct Open {
        bool writing;
        bool pending;            // created by its first write (mode 3 on a missing record)
        std::size_t cursor = 0;  // next interaction to read
    };
    std::map<std::string, Open> open;
    // Report bodies queued by rdmwrr under the target's name. They live in memory until
    // make_record writes them behind the record's creation frame.
    std::map<std::string, std::vector<std::vector<char>>> waiting;  // groups for records not made
    ~File() {
        if (fd >= 0) ::close(fd);
    }
};

std::map<std::string, Assignment>& assignments() {
    static std::map<std::string, Assignment> a;
    return a;
}
std::map<std::string, std::unique_ptr<File>>& files() {
    static std::map<std::string, std::unique_ptr<File>> f;
    return f;
}
int& roll() { return host::recorder::state().roll; }

// Trailing blanks and NULs are dropped, so a name gives the same map key whatever the width of the
// field it came in.
std::string key(const char* p, std::size_t n) { return std::string(rtrim(std::string_view(p, n))); }
// A record is named by its first 80 characters, as the file keeps them.
std::string record_name(const char* p, std::size_t n) { return key(p, std::min(n, kRecordNameLen)); }

std::string padded(std::string_view s, std::size_t n) {
    std::string out(s.substr(0, std::min(s.size(), n)));
    out.resize(n, ' ');
    return out;
}

// pread may give fewer bytes than asked, hence the loop. A result of 0 means the file ends before
// the range does and counts as failure, so a true result means that all n bytes were filled.
bool read_at(int fd, std::uint64_t off, void* dst, std::size_t n) {
    auto* p = static_cast<char*>(dst);
    while (n > 0) {
        const ssize_t got = ::pread(fd, p, n, static_cast<off_t>(off));
        if (got <= 0) return false;
        p += got, off += std::uint64_t(got), n -= std::size_t(got);
    }
    return true;
}

// Goes on after a partial write until all n bytes are out. On a false result part of the range may
// already be written; append then cuts the file back to its old end and takes its code from errno.
bool write_at(int fd, std::uint64_t off, const void* src, std::size_t n) {
    const auto* p = static_cast<const char*>(src);
    while (n > 0) {
        const ssize_t put = ::pwrite(fd, p, n, static_cast<off_t>(off));
        if (put <= 0) return false;
        p += put, off += std::uint64_t(put), n -= std::size_t(put);
    }
    return true;
}

// Body sizes a group of each tag must have; false for a body that does not hold together.
bool body_fits(char tag, std::span<const char> b) {
    // A signed big-endian word of the body, or nothing when its four bytes would pass the end, so
    // a short body is refused without being read past.
    const auto word = [&](std::size_t at) -> std::optional<std::int64_t> {
        if (at + 4 > b.size()) return std::nullopt;
        return std::int32_t(load_be32(b.data() + at));
    };
    // `at` is the offset of the line count and `tail` the bytes that must follow the lines. The
    // count is bounded before it is multiplied, and the size must match exactly: two 20-byte lines
    // counted at offset 4 need 4 + 4 + 40 = 48 bytes.
    const auto lines_fit = [&](std::size_t at, std::size_t width, std::size_t tail) {
        const auto n = word(at);
        return n && *n >= 0 && *n <= kMaxLines &&
               b.size() == at + 4 + std::size_t(*n) * width + tail;
    };
    switch (tag) {
    case kCreate: return b.size() == 4 + kCommentLen;
    case kComment: return b.size() == kCommentLen;
    case kEnd: return b.size() == 4;
    case kDelete: return b.empty();
    case kConfig: {
        const auto op = word(0);
        // 57 is the texts of 20, 20, 16 and 1 bytes. With op 0 three numbers stand before them, 4
        // + 12 + 57 = 73 bytes; with another op one number does, 4 + 4 + 57 = 65.
        return op && b.size() == 4 + 4 * std::size_t(*op == 0 ? 3 : 1) + 57;
    }
    case kHwsw: return word(0) && lines_fit(4, 20, 0);
    case kExtref: return word(0) && lines_fit(4, 80, 0);
    case kParams: {
        // The count stands at 140, behind the session, the op and 56 bytes of texts. With two
        // numbers the body is 80 + 4 + 56 + 4 + 8 + 81 = 233 bytes, the 81 being the project and
        // the save character.
        const auto n = word(80 + 4 + 56);
        return n && *n >= 0 && *n <= 6 && b.size() == 80 + 4 + 56 + 4 + std::size_t(*n) * 4 + 81;
    }
    case kProcess: {
        const auto nl = word(84);
        if (!nl || *nl < 0 || *nl > kMaxLines) return false;
        // The second count lies behind the lines, so its place depends on the first. With 2 lines
        // it is at 88 + 160 = 248; with 3 numbers after it and the closing flag word the body is
        // 248 + 4 + 12 + 4 = 268 bytes.
        const std::size_t at = 88 + std::size_t(*nl) * 80;
        const auto ni = word(at);
        return ni && *ni >= 0 && *ni <= kMaxLines && b.size() == at + 4 + std::size_t(*ni) * 4 + 4;
    }
    // The count follows two 80-byte record names, and the flag word closes the body.
    case kReport: return lines_fit(160, 80, 4);
    case kInteraction: return b.size() % kCellBytes == 0 && b.size() / kCellBytes <= kMaxCells;
    default: return false;
    }
}

// Takes one complete frame into the file's records.
void apply(File& f, char tag, const std::string& name, std::span<const char> body,
           std::uint64_t body_off) {
    // load and append both bring their frames through here, so the index after a write is the one
    // that a fresh reading of the file would build.
    const auto it = f.records.find(name);
    if (tag == kCreate) {
        Record r;
        if (body_fits(tag, body)) r.comment.assign(body.data() + 4, kCommentLen);
        else r.damaged = true;
        if (it != f.records.end()) r.damaged = true;  // made twice without a deletion between
        f.records[name] = std::move(r);
        return;
    }
    if (it == f.records.end()) {  // a group of a record never made
        // The name is entered as a damaged record rather than skipped, so that calls naming it
        // report the damage instead of a missing record.
        f.records[name].damaged = true;
        return;
    }
    Record& r = it->second;
    if (!body_fits(tag, body)) {
        // The damage stays with this record; load goes on to the next frame, whose place depends
        // on the length words and not on the body.
        r.damaged = true;
        return;
    }
    const Piece piece{body_off, std::uint32_t(body.size())};
    switch (tag) {
    case kComment: r.comment.assign(body.data(), kCommentLen); break;
    case kEnd: r.ended = true; break;
    // A damaged record can be deleted too, since its flag is not looked at here; after that the
    // name is free to be made again. The erase ends the life of `r`, so nothing may use it
    // afterwards.
    case kDelete: f.records.erase(it); break;
    case kInteraction: r.interactions.push_back(piece); break;
    default: r.groups[tag].push_back(piece); break;
    }
}

// Reads the frames of an existing file, stopping at a frame cut short at the end (ignored) or at
// one broken inside (the file is then kept for reading only). Memory grows with the index alone.
int load(File& f) {
    struct stat st{};
    // The size and the reads by offset need a regular file; a folder, pipe or device is refused
    // here.
    if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) return kUnusable;
    const auto size = std::uint64_t(st.st_size);
    // A file that open has just created is empty. It gets its mark now, and the first frame will
    // start at offset 8.
    if (size == 0) {
        if (!write_at(f.fd, 0, kMark, sizeof kMark)) return kUnusable;
        f.end = sizeof kMark;
        return 0;
    }
    char mark[sizeof kMark];
    if (size < sizeof kMark || !read_at(f.fd, 0, mark, sizeof mark) ||
        std::memcmp(mark, kMark, sizeof kMark) != 0)
        return kNotCaptureFile;
    std::uint64_t off = sizeof kMark;
    std::vector<char> frame;
    while (off < size) {
        unsigned char w[4];
        // The two length words alone take 8 bytes. The loop condition keeps off below size, so the
        // subtraction cannot wrap.
        if (size - off < 8) break;  // cut short
        if (!read_at(f.fd, off, w, 4)) return kUnusable;
        const std::uint32_t len = load_be32(w);
        // Checked before the buffer is sized, or a broken length word could ask for up to 4 GB. A
        // length below the head would also make the body size computed further down wrap around.
        if (len < kHead || len > kMaxFrame) {
            f.damaged = true;
            break;
        }
        if (size - off - 8 < len) break;  // cut short
        // One read takes the frame from behind its leading length word to the end of its trailer,
        // so frame[0] is the tag, the body starts at kHead and the trailing length lies at len.
        frame.resize(len + 4);
        if (!read_at(f.fd, off + 4, frame.data(), frame.size())) return kUnusable;
        // Both length words must agree before the frame is taken in. A mismatch is put down to an
        // unfinished write when the frame ends exactly at the end of the file, and to damage when
        // more bytes follow it.
        if (load_be32(frame.data() + len) != len) {
            if (off + 8 + len == size) break;  // the last frame, its trailer not all written
            f.damaged = true;
            break;
        }
        const std::string name = record_name(frame.data() + 1, kRecordNameLen);
        // The span points into `frame`, which the next round overwrites; apply keeps offsets and
        // copied comments, not the span. For the first frame, at offset 8, the body offset is 8 +
        // 4 + 81 = 93.
        apply(f, frame[0], name, std::span<const char>(frame.data() + kHead, len - kHead),
              off + 4 + kHead);
        off += 8 + len;
    }
    // `end` stays at the start of the first frame not taken in. The file is not cut here, so
    // opening it just to read leaves an unfinished tail as it is.
    f.end = off;
    f.tail_cut = off < size;
    return 0;
}

// Appends one frame; it is in the file, whole, when this returns 0.
int append(File& f, char tag, const std::string& name, std::span<const char> body) {
    // This must come before the cutting of the tail: in a damaged file the bytes after `end` are
    // the broken frame and whatever follows it, and they are to be kept.
    if (f.damaged) return kNotCaptureFile;
    // The length word counts the tag, the name and the body but not the two length words. An end
    // group with its 4-byte body has len 81 + 4 = 85 and takes 93 bytes in the file.
    const std::uint32_t len = std::uint32_t(kHead + body.size());
    const std::uint64_t total = std::uint64_t(len) + 8;
    // Tested before anything is written, so a frame that would pass the limit leaves the file and
    // the index as they were.
    if (f.end + total > f.max_bytes) return kFull;
    if (f.tail_cut) {
        // Leftover bytes behind `end` have to go first: a shorter frame written over them would
        // leave their rest behind it, and the next load would read that rest as a frame.
        if (::ftruncate(f.fd, off_t(f.end)) != 0) return kUnusable;
        f.tail_cut = false;
    }
    // Filled with blanks, so a name shorter than its field comes out padded without a further
    // step.
    std::vector<char> frame(total, ' ');
    store_be32(frame.data(), len);
    frame[4] = tag;
    std::memcpy(frame.data() + 5, name.data(), std::min(name.size(), kRecordNameLen));
    if (!body.empty()) std::memcpy(frame.data() + 4 + kHead, body.data(), body.size());
    store_be32(frame.data() + 4 + len, len);
    // The index and `end` are changed only after the whole frame is written, so a failed write
    // leaves both describing the frames that were there before.
    if (!write_at(f.fd, f.end, frame.data(), frame.size())) {
        // A file system out of room is a full file to the caller, who goes on without the group.
        const bool no_room = errno == ENOSPC || errno == EFBIG || errno == EDQUOT;
        // Nothing half-written stays behind.
        if (::ftruncate(f.fd, off_t(f.end)) != 0) f.tail_cut = true;
        // no_room was worked out before ftruncate ran, because that call may set errno itself.
        return no_room ? kFull : kUnusable;
    }
    // Taken while `end` is still the start of the new frame; once `end` has moved on, the sum
    // would point behind the body.
    const std::uint64_t body_off = f.end + 4 + kHead;
    f.end += total;
    apply(f, tag, name, body, body_off);
    return 0;
}


// Builds a group body in the order its writer calls word and text. That order and those widths
// must be the ones body_fits tests and the readers index by, so a change of layout touches all
// three.
struct Body {
    std::vector<char> b;
    void word(int v) {
        const std::size_t at = b.size();
        b.resize(at + 4);
        store_be32(b.data() + at, std::uint32_t(v));
    }
    // `have` is the width of the caller's field and `width` the one stored: longer text is cut,
    // shorter text keeps the blanks that resize put there, and a null pointer gives a blank field.
    void text(const char* p, std::size_t have, std::size_t width) {
        const std::size_t at = b.size();
        b.resize(at + width, ' ');
        if (p) std::memcpy(b.data() + at, p, std::min(have, width));
    }
};

// The comment a record is made with: its kind in columns 3 to 8, the roll value in 11 and 12.
std::string made_comment(int mode) {
    // Modes 2 and 3 give RECORD, 4 and 5 REPLAY.
    std::string com = padded(mode <= 3 ? "  RECORD" : "  REPLAY", kCommentLen);
    // The roll value counts in modes 3 and 5 and is 0 otherwise. The double remainder brings it
    // into 0 to 99 even when negative: -7 % 100 is -7, plus 100 is 93, and 93 % 100 stays 93,
    // stored as the digits 9 and 3.
    const int r = (mode == 3 || mode == 5) ? (roll() % 100 + 100) % 100 : 0;
    com[10] = char('0' + r / 10);
    com[11] = char('0' + r % 10);
    return com;
}

// Makes a record, then adds the groups handed in for it before it was made.
int make_record(File& f, const std::string& name, int mode) {
    Body c;
    c.word(mode);
    const std::string com = made_comment(mode);
    c.text(com.data(), kCommentLen, kCommentLen);
    // The creation frame has to come before the waiting groups, since apply marks a record as
    // damaged when a group arrives for a name not yet made.
    if (int e = append(f, kCreate, name, c.b)) return e;
    const auto w = f.waiting.find(name);
    if (w == f.waiting.end()) return 0;
    for (const auto& body : w->second)
        if (int e = append(f, kReport, name, body)) return e;
    f.waiting.erase(w);
    return 0;
}

// The file assigned to a dd name, opened and read; null with the code otherwise.
std::unique_ptr<File> open_assigned(const std::string& dd, int* code) {
    const auto a = assignments().find(dd);
    // An unassigned dd name is refused here, before any path is touched.
    if (dd.empty() || a == assignments().end()) {
        *code = kUnusable;
        return nullptr;
    }
    auto f = std::make_unique<File>();
    f->max_bytes = a->second.max_bytes;
    // O_CREAT makes a missing file, which load then finds empty and marks. O_NOCTTY keeps a path
    // that names a terminal from becoming the controlling terminal before load refuses it.
    f->fd = ::open(a->second.path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    if (f->fd < 0) {
        *code = kUnusable;
        return nullptr;
    }
    // Returning drops `f`, whose destructor closes the descriptor opened above.
    if (int e = load(*f)) {
        *code = e;
        return nullptr;
    }
    return f;
}

// The pointer is borrowed from the table of open files and holds until rdmclo or reset drops the
// entry.
File* open_file(const char* dd, std::size_t dd_len, int* code) {
    const auto it = files().find(key(dd, dd_len));
    if (it == files().end()) {
        *code = kNotOpenFile;
        return nullptr;
    }
    return it->second.get();
}

// The record a call names, open, and not damaged; code otherwise.
Record* open_record(File& f, const std::string& name, bool writing, int* code) {
    if (name.empty()) {
        *code = kNoName;
        return nullptr;
    }
    const auto o = f.open.find(name);
    // A record open for reading refuses writers with the same code as one not open at all. The
    // other way round is allowed: a record open for writing can be read.
    if (o == f.open.end() || (writing && !o->second.writing)) {
        *code = kNotOpenRecord;
        return nullptr;
    }
    if (o->second.pending) {
        // A read does not cause the record to be made. Nothing has been written to it, so the
        // answer is that the group is missing.
        if (!writing) {
            *code = kNoGroup;
            return nullptr;
        }
        // The first write makes the record, in mode 3 because rdmrea sets `pending` in that mode
        // alone.
        if (int e = make_record(f, name, 3)) {
            *code = e;
            return nullptr;
        }
        o->second.pending = false;
    }
    // A name that is open and no longer pending is in the index: making adds it, and gifdel takes
    // it out of both maps together.
    Record& r = f.records.at(name);
    if (r.damaged) {
        *code = kDamaged;
        return nullptr;
    }
    return &r;
}

// Writes a group to the open record named; the shared path of every writer.
int write_group(const char* routine, const char* dd, std::size_t dd_len, const char* rec,
                std::size_t rec_len, char tag, const std::vector<char>& body) {
    // The journal is entered before the file is looked at, and a nonzero answer from it becomes
    // the error code of the call.
    if (int e = journal::enter(routine, key(dd, dd_len))) return e;
    int code = 0;
    File* f = open_file(dd, dd_len, &code);
    if (!f) return code;
    const std::string name = record_name(rec, rec_len);
    if (!open_record(*f, name, true, &code)) return code;
    // append does not ask whether the body fits its tag; one that does not would be written and
    // then mark the record as damaged. The callers therefore check their counts before they build
    // the body.
    return append(*f, tag, name, body);
}

// The last group of a tag in the open record, read back whole.
int read_group(const char* routine, const char* dd, std::size_t dd_len, const char* rec,
               std::size_t rec_len, char tag, std::vector<char>& out, File** file = nullptr,
               Record** record = nullptr) {
    if (int e = journal::enter(routine, key(dd, dd_len))) return e;
    int code = 0;
    File* f = open_file(dd, dd_len, &code);
    if (!f) return code;
    Record* r = open_record(*f, record_name(rec, rec_len), false, &code);
    if (!r) return code;
    const auto g = r->groups.find(tag);
    if (g == r->groups.end() || g->second.empty()) return kNoGroup;
    // Groups are added and not replaced, so a later writing of the same tag overrides the earlier
    // ones for a reader.
    const Piece p = g->second.back();
    out.resize(p.len);
    if (!read_at(f->fd, p.off, out.data(), p.len)) return kUnusable;
    // Both are handed out for rdmr2f, which has to go back through the earlier groups of the same
    // tag.
    if (file) *file = f;
    if (record) *record = r;
    return 0;
}

int result(int* ier, int code) { return code ? fail(ier, code) : succeed(ier); }

// `width` is the least line length the caller may pass: 20 where whole lines are demanded, 0 where
// short lines are padded. The count limit is the one body_fits applies.
int lines_ok(const int* count, std::size_t width_have, std::size_t width) {
    return *count >= 0 && *count <= kMaxLines && width_have >= width;
}

// Copies counted lines of a group body into the caller's room (`count` in: room; out: lines).
int give_lines(std::span<const char> b, std::size_t width, int* count, char* lines,
               std::size_t line_len) {
    // The body must begin at its count word, so callers skip the op before it. The count was held
    // to 0 to 1000 and matched against the body's size when the frame was taken in.
    const int held = std::int32_t(load_be32(b.data()));
    // Refused before a line is copied, so the caller's lines and count stay as they were.
    if (held > *count) return kTooLong;
    for (int i = 0; i < held; ++i)
        copy_out(std::string_view(b.data() + 4 + std::size_t(i) * width, width),
                 lines + std::size_t(i) * line_len, line_len);
    *count = held;
    return 0;
}

int read_interaction(const char* routine, const char* dd, std::size_t dd_len, const char* rec,
                     std::size_t rec_len, const int* max, int* len, void* buf) {
    if (int e = journal::enter(routine, key(dd, dd_len))) return e;
    int code = 0;
    File* f = open_file(dd, dd_len, &code);
    if (!f) return code;
    const std::string name = record_name(rec, rec_len);
    Record* r = open_record(*f, name, false, &code);
    if (!r) return code;
    auto& o = f->open.at(name);
    // Each opening of a record has its own place in the list; reaching the end is reported as
    // kNoMore and does not move it.
    if (o.cursor >= r->interactions.size()) return kNoMore;
    const Piece p = r->interactions[o.cursor];
    const int cells = int(p.len / kCellBytes);
    // The cursor has not moved yet, so after kTooLong the same interaction can be asked for again
    // with more room.
    if (*max < 0 || cells > *max) return kTooLong;
    if (!read_at(f->fd, p.off, buf, p.len)) return kUnusable;
    // Moved on only after the bytes have arrived; a failed read does not skip an interaction.
    ++o.cursor;
    *len = cells;
    return 0;
}

}  // namespace

void assign(std::string_view dd, std::string path, std::uint64_t max_bytes, std::string_view dsname) {
    // A second assignment of the same dd name replaces the first. A file already open keeps its
    // descriptor and the size limit it was opened with. An empty dsname falls back to the path.
    assignments()[std::string(rtrim(dd))] =
        Assignment{path, max_bytes, std::string(dsname.empty() ? std::string_view(path) : dsname)};
}

std::string path_of(std::string_view dd) {
    const auto a = assignments().find(std::string(rtrim(dd)));
    return a == assignments().end() ? std::string() : a->second.path;
}

bool describe(std::string_view dd, char* dsname, std::size_t dsname_len, char* disposition,
              std::size_t disposition_len) {
    const auto a = assignments().find(std::string(rtrim(dd)));
    if (a == assignments().end()) return false;
    copy_out(a->second.dsname, dsname, dsname_len);
    struct stat st{};
    // Asked of the file system at each call, so the answer turns from NEW to OLD once the file has
    // been created.
    copy_out(::stat(a->second.path.c_str(), &st) == 0 ? "OLD" : "NEW", disposition, disposition_len);
    return true;
}

void reset() {
    // Clearing the table closes the descriptors and ends the life of every pointer that open_file
    // gave out.
    files().clear();
    assignments().clear();
}

namespace {
// The record as its file holds it now, read afresh; null when the file or the record is not there.
const Record* stored_record(std::unique_ptr<File>& f, std::string_view dd, std::string_view record) {
    // Opens the file a second time with an index of its own, so it works whether or not the dd
    // name is open and does not disturb cursors there. The result points into `f`, which the
    // caller must keep as long as it uses the record.
    int code = 0;
    f = open_assigned(std::string(rtrim(dd)), &code);
    if (!f) return nullptr;
    const auto r = f->records.find(std::string(rtrim(record.substr(0, std::min(record.size(), kRecordNameLen)))));
    return r == f->records.end() ? nullptr : &r->second;
}

std::vector<std::vector<char>> stored_groups(std::string_view dd, std::string_view record, char tag) {
    std::unique_ptr<File> f;
    std::vector<std::vector<char>> out;
    const Record* r = stored_record(f, dd, record);
    if (!r) return out;
    const auto g = r->groups.find(tag);
    if (g == r->groups.end()) return out;
    for (const Piece& p : g->second) {
        std::vector<char> b(p.len);
        // Bodies come back without a further size check, because apply put into the index only
        // those that passed body_fits; the readers below index into them on that ground. A body
        // that cannot be read is left out.
        if (read_at(f->fd, p.off, b.data(), p.len)) out.push_back(std::move(b));
    }
    return out;
}

// `at` is the offset of the line count in the body: 4 for references, 84 for process groups, 160
// for reports. Lines keep their full width, padding included.
std::vector<std::string> stored_lines(const std::vector<char>& b, std::size_t at, std::size_t width) {
    std::vector<std::string> lines;
    const int n = std::int32_t(load_be32(b.data() + at));
    for (int i = 0; i < n; ++i) lines.emplace_back(b.data() + at + 4 + std::size_t(i) * width, width);
    return lines;
}
}  // namespace

bool record_exists(std::string_view dd, std::string_view record) {
    std::unique_ptr<File> f;
    return stored_record(f, dd, record) != nullptr;
}

std::string record_comment(std::string_view dd, std::string_view record) {
    std::unique_ptr<File> f;
    const Record* r = stored_record(f, dd, record);
    return r ? r->comment : std::string();
}

std::vector<std::string> report_lines(std::string_view dd, std::string_view record) {
    std::vector<std::string> lines;
    // Lines of all report groups are joined in the order they were written, behind the two 80-byte
    // names of each.
    for (const auto& b : stored_groups(dd, record, kReport))
        for (auto& l : stored_lines(b, 160, 80)) lines.push_back(std::move(l));
    return lines;
}

std::vector<std::string> reference_lines(std::string_view dd, std::string_view record) {
    const auto groups = stored_groups(dd, record, kExtref);
    // The last group replaces the earlier ones here, as it does for rdmref.
    return groups.empty() ? std::vector<std::string>{} : stored_lines(groups.back(), 4, 80);
}

std::vector<ProcessGroup> process_groups(std::string_view dd, std::string_view record) {
    std::vector<ProcessGroup> out;
    for (const auto& b : stored_groups(dd, record, kProcess)) {
        ProcessGroup g;
        g.op = std::int32_t(load_be32(b.data() + 80));
        g.lines = stored_lines(b, 84, 80);
        // Steps over the lines to the second count: two lines give 88 + 160 = 248, with the
        // numbers from 252 on. The flag word behind them is not handed out.
        const std::size_t at = 88 + g.lines.size() * 80;
        const int n = std::int32_t(load_be32(b.data() + at));
        for (int i = 0; i < n; ++i) g.ints.push_back(std::int32_t(load_be32(b.data() + at + 4 + 4 * std::size_t(i))));
        out.push_back(std::move(g));
    }
    return out;
}

int interaction_count(std::string_view dd, std::string_view record) {
    std::unique_ptr<File> f;
    const Record* r = stored_record(f, dd, record);
    // -1 tells a missing record or file from a record that holds no interactions, which gives 0.
    return r ? int(r->interactions.size()) : -1;
}

}  // namespace host::capture

using namespace host::capture;

extern "C" {

int rdmope(const char* dd, int* ier, std::size_t dd_len) {
    const std::string d = key(dd, dd_len);
    if (int e = host::journal::enter("RDMOPE", d)) return host::fail(ier, e);
    // Open records and their cursors are kept. Openings are not counted, so a single rdmclo closes
    // the file however often it was opened.
    if (files().count(d)) return host::succeed(ier);  // opened again: the same file
    int code = 0;
    auto f = open_assigned(d, &code);
    // The file enters the table only after it was opened and read, so a failed opening leaves the
    // dd name closed.
    if (!f) return host::fail(ier, code);
    files()[d] = std::move(f);
    return host::succeed(ier);
}

int rdmrea(const char* dd, const char* rec, const int* mode, const int* /*zero*/, int* ier,
           std::size_t dd_len, std::size_t rec_len) {
    if (int e = host::journal::enter("RDMREA", key(dd, dd_len))) return host::fail(ier, e);
    int code = 0;
    File* f = open_file(dd, dd_len, &code);
    if (!f) return host::fail(ier, code);
    const std::string name = record_name(rec, rec_len);
    if (name.empty()) return host::fail(ier, kNoName);
    if (*mode < 2 || *mode > 5) return host::fail(ier, kUnusable);
    const auto r = f->records.find(name);
    const bool exists = r != f->records.end();
    if (*mode == 3 && exists) {  // a session record opened for replay
        if (r->second.damaged) return host::fail(ier, kDamaged);
        // The entry is built anew, so opening a record again starts its interactions from the
        // first.
        f->open[name] = File::Open{false, false};
        return host::succeed(ier);
    }
    // Modes 2, 4 and 5 make a new record and refuse a name already in use; mode 3 on an existing
    // record has returned above.
    if (exists) return host::fail(ier, kExistsOrMissing);
    if (*mode == 3) {  // missing: made by its first write, so a replay leaves nothing behind
        f->open[name] = File::Open{true, true};
        return host::succeed(ier);
    }
    // The record is entered as open only once it is made; on an error no open entry is added for
    // it.
    if (int e = make_record(*f, name, *mode)) return host::fail(ier, e);
    f->open[name] = File::Open{true, false};
    return host::succeed(ier);
}

int rdmcom(const char* dd, const int* /*op*/, const char* rec, char* comment, int* ier,
           std::size_t dd_len, std::size_t rec_len, std::size_t comment_len) {
    if (int e = host::journal::enter("RDMCOM", key(dd, dd_len))) return host::fail(ier, e);
    int code = 0;
    File* f = open_file(dd, dd_len, &code);
    if (!f) return host::fail(ier, code);
    const std::string name = record_name(rec, rec_len);
    const auto r = f->records.find(name);
    if (name.empty()) return host::fail(ier, kNoName);
    // Looked at before the index, where a pending record is not yet found and would be reported as
    // missing.
    if (const auto o = f->open.find(name); o != f->open.end() && o->second.pending) {
        // Made in mode 3 at its first write: the comment it will be made with.
        host::copy_out(made_comment(3), comment, comment_len);
        return host::succeed(ier);
    }
    // The comment is taken from the index, so the record need not be open, only its file.
    if (r == f->records.end()) return host::fail(ier, kExistsOrMissing);
    if (r->second.damaged) return host::fail(ier, kDamaged);
    host::copy_out(r->second.comment, comment, comment_len);
    return host::succeed(ier);
}

int rdmwcd(const char* dd, const char* rec, const int* op, const int* ints, const char* version,
           const char* level, const char* product, const char* save, int* ier, std::size_t dd_len,
           std::size_t rec_len, std::size_t version_len, std::size_t level_len,
           std::size_t product_len, std::size_t save_len) {
    Body b;
    // Any op but 0 is stored as 1, and the number of words that follow depends on it: three for 0,
    // one for 1. body_fits and rdmr2f go by the stored op.
    b.word(*op == 0 ? 0 : 1);
    for (int i = 0; i < (*op == 0 ? 3 : 1); ++i) b.word(ints[i]);
    b.text(version, version_len, 20);
    b.text(level, level_len, 20);
    b.text(product, product_len, 16);
    b.text(save, save_len, 1);
    return result(ier, write_group("RDMWCD", dd, dd_len, rec, rec_len, kConfig, b.b));
}

int rdmr2f(const char* dd, const char* rec, int* ints, char* version, char* level, char* product,
           char* save, int* ier, std::size_t dd_len, std::size_t rec_len, std::size_t version_len,
           std::size_t level_len, std::size_t product_len, std::size_t save_len) {
    std::vector<char> b;
    File* f = nullptr;
    Record* r = nullptr;
    if (int e = read_group("RDMR2F", dd, dd_len, rec, rec_len, kConfig, b, &f, &r))
        return host::fail(ier, e);
    // The first writing holds the whole group; later ones change the count only.
    const auto& all = r->groups.at(kConfig);
    std::size_t first = all.size();
    std::vector<char> g;
    // Walks from the newest group back to the latest one with op 0, the kind that carries all
    // three numbers. The test before the decrement lets the unsigned index stop at 0 without
    // wrapping.
    for (std::size_t i = all.size(); i-- > 0;) {
        g.resize(all[i].len);
        if (!read_at(f->fd, all[i].off, g.data(), g.size())) return host::fail(ier, kUnusable);
        if (host::load_be32(g.data()) == 0) {
            first = i;
            break;
        }
    }
    if (first == all.size()) return host::fail(ier, kNoGroup);
    for (int i = 0; i < 3; ++i) ints[i] = std::int32_t(host::load_be32(g.data() + 4 + 4 * i));
    // `b` is the newest group and `g` the latest full one. After a writing of 5, 6, 7 with op 0
    // and then of 9 with op 1, the caller gets 9, 6, 7 and the texts of the first.
    if (host::load_be32(b.data()) != 0) ints[0] = std::int32_t(host::load_be32(b.data() + 4));
    // The texts start behind the op and three numbers, 4 + 12 = 16. This holds because `g` has op
    // 0, for which body_fits demanded 73 bytes.
    const char* t = g.data() + 16;
    host::copy_out(std::string_view(t, 20), version, version_len);
    host::copy_out(std::string_view(t + 20, 20), level, level_len);
    host::copy_out(std::string_view(t + 40, 16), product, product_len);
    host::copy_out(std::string_view(t + 56, 1), save, save_len);
    return host::succeed(ier);
}

int rdmwhs(const char* dd, const char* rec, const int* op, const int* count, const char* lines,
           int* ier, std::size_t dd_len, std::size_t rec_len, std::size_t line_len) {
    // Lines shorter than 20 characters are refused, not padded, and that happens before the
    // journal is entered.
    if (!lines_ok(count, line_len, 20)) return host::fail(ier, kDamaged);
    Body b;
    b.word(*op);
    b.word(*count);
    for (int i = 0; i < *count; ++i) b.text(lines + std::size_t(i) * line_len, line_len, 20);
    return result(ier, write_group("RDMWHS", dd, dd_len, rec, rec_len, kHwsw, b.b));
}

int rdmh22(const char* dd, const char* rec, int* count, char* lines, int* ier, std::size_t dd_len,
           std::size_t rec_len, std::size_t line_len) {
    std::vector<char> b;
    if (int e = read_group("RDMH22", dd, dd_len, rec, rec_len, kHwsw, b)) return host::fail(ier, e);
    // subspan(4) steps over the op, so that give_lines finds the count first.
    return result(ier, give_lines(std::span<const char>(b).subspan(4), 20, count, lines, line_len));
}

namespace {
int write_extref(const char* routine, const char* dd, const char* rec, int op, const int* count,
                 const char* lines, std::size_t dd_len, std::size_t rec_len, std::size_t line_len) {
    // With a width of 0 any line length passes; short lines are padded to 80 when stored and
    // longer ones cut.
    if (!lines_ok(count, line_len, 0)) return kDamaged;
    Body b;
    b.word(op);
    b.word(*count);
    for (int i = 0; i < *count; ++i) b.text(lines + std::size_t(i) * line_len, line_len, 80);
    return write_group(routine, dd, dd_len, rec, rec_len, kExtref, b.b);
}
}  // namespace

int rdmwer(const char* dd, const char* rec, const int* op, const int* count, const char* lines,
           int* ier, std::size_t dd_len, std::size_t rec_len, std::size_t line_len) {
    return result(ier, write_extref("RDMWER", dd, rec, *op, count, lines, dd_len, rec_len, line_len));
}

int rdmwex(const char* dd, const char* rec, const int* count, const char* lines, int* ier,
           std::size_t dd_len, std::size_t rec_len, std::size_t line_len) {
    return result(ier, write_extref("RDMWEX", dd, rec, 0, count, lines, dd_len, rec_len, line_len));
}

int rdmref(const char* dd, const char* rec, int* count, char* lines, int* ier, std::size_t dd_len,
           std::size_t rec_len, std::size_t line_len) {
    std::vector<char> b;
    if (int e = read_group("RDMREF", dd, dd_len, rec, rec_len, kExtref, b)) return host::fail(ier, e);
    return result(ier, give_lines(std::span<const char>(b).subspan(4), 80, count, lines, line_len));
}

int rdmwfd(const char* dd, const char* rec, const char* session, const int* op, const char* version,
           const char* level, const char* product, const int* count, const int* ints,
           const char* project, const char* save, int* ier, std::size_t dd_len,
           std::size_t rec_len, std::size_t session_len, std::size_t version_len,
           std::size_t level_len, std::size_t product_len, std::size_t project_len,
           std::size_t save_len) {
    // Six is also the most that body_fits accepts for this group.
    if (*count < 0 || *count > 6) return host::fail(ier, kDamaged);
    Body b;
    b.text(session, session_len, 80);
    b.word(*op);
    b.text(version, version_len, 20);
    b.text(level, level_len, 20);
    b.text(product, product_len, 16);
    b.word(*count);
    for (int i = 0; i < *count; ++i) b.word(ints[i]);
    b.text(project, project_len, 80);
    b.text(save, save_len, 1);
    return result(ier, write_group("RDMWFD", dd, dd_len, rec, rec_len, kParams, b.b));
}

int rdmwpd(const char* dd, const char* rec, const char* session, const int* op, const int* nlines,
           const char* lines, const int* nints, const int* ints, const int* flag, int* ier,
           std::size_t dd_len, std::size_t rec_len, std::size_t session_len,
           std::size_t line_len) {
    // Both counts are held to the range body_fits accepts, and before the loops use them to step
    // through the caller's arrays.
    if (!lines_ok(nlines, line_len, 0) || *nints < 0 || *nints > kMaxLines)
        return host::fail(ier, kDamaged);
    Body b;
    b.text(session, session_len, 80);
    b.word(*op);
    b.word(*nlines);
    for (int i = 0; i < *nlines; ++i) b.text(lines + std::size_t(i) * line_len, line_len, 80);
    b.word(*nints);
    for (int i = 0; i < *nints; ++i) b.word(ints[i]);
    b.word(*flag);
    return result(ier, write_group("RDMWPD", dd, dd_len, rec, rec_len, kProcess, b.b));
}

int rdmwrr(const char* dd, const char* source, const char* target, const int* nlines,
           const char* lines, const int* flag, int* ier, std::size_t dd_len,
           std::size_t source_len, std::size_t target_len, std::size_t line_len) {
    if (!lines_ok(nlines, line_len, 0)) return host::fail(ier, kDamaged);
    Body b;
    // The report is filed under the target record; the source is kept in the body alone.
    b.text(source, source_len, 80);
    b.text(target, target_len, 80);
    b.word(*nlines);
    for (int i = 0; i < *nlines; ++i) b.text(lines + std::size_t(i) * line_len, line_len, 80);
    b.word(*flag);
    const std::string t = record_name(target, target_len);
    if (int e = host::journal::enter("RDMWRR", key(dd, dd_len))) return host::fail(ier, e);
    int code = 0;
    File* f = open_file(dd, dd_len, &code);
    if (!f) return host::fail(ier, code);
    if (t.empty()) return host::fail(ier, kNoName);
    // The call succeeds although nothing is in the file yet. A target that exists but is not open
    // does not wait: it goes on to open_record, which refuses it.
    if (!f->open.count(t) && !f->records.count(t)) {
        // A modify run reports before it makes its record: kept for the record's making.
        f->waiting[t].push_back(std::move(b.b));
        return host::succeed(ier);
    }
    // A target that is still pending is made by this call, its waiting reports first and this one
    // after them.
    if (!open_record(*f, t, true, &code)) return host::fail(ier, code);
    return result(ier, append(*f, kReport, t, b.b));
}

int rdmwid2(const char* dd, const char* rec, const int* len, const void* buf, int* ier,
            std::size_t dd_len, std::size_t rec_len) {
    if (*len < 0 || *len > kMaxCells) return host::fail(ier, kTooLong);
    const auto* p = static_cast<const char*>(buf);
    // Cells are stored byte for byte as they lie in memory, without the big-endian turn that the
    // words of a Body get.
    const std::vector<char> body(p, p + std::size_t(*len) * kCellBytes);
    return result(ier, write_group("RDMWID2", dd, dd_len, rec, rec_len, kInteraction, body));
}

int rdmrid(const char* dd, const char* rec, const int* max, int* len, int* len2, void* buf,
           int* ier, std::size_t dd_len, std::size_t rec_len) {
    // Same reading as rdmrid2, on the same cursor; this form gives the length out twice.
    if (int e = read_interaction("RDMRID", dd, dd_len, rec, rec_len, max, len, buf))
        return host::fail(ier, e);
    *len2 = *len;
    return host::succeed(ier);
}

int rdmrid2(const char* dd, const char* rec, const int* max, int* len, void* buf, int* ier,
            std::size_t dd_len, std::size_t rec_len) {
    return result(ier, read_interaction("RDMRID2", dd, dd_len, rec, rec_len, max, len, buf));
}

int rdmwri(const char* dd, const char* rec, const int* status, int* ier, std::size_t dd_len,
           std::size_t rec_len) {
    const std::string name = record_name(rec, rec_len);
    if (int e = host::journal::enter("RDMWRI", key(dd, dd_len))) return host::fail(ier, e);
    int code = 0;
    File* f = open_file(dd, dd_len, &code);
    if (!f) return host::fail(ier, code);
    const auto o = f->open.find(name);
    if (name.empty()) return host::fail(ier, kNoName);
    if (o == f->open.end()) return host::fail(ier, kNotOpenRecord);
    // An end group is written just for a record that this opening wrote to or made. One opened for
    // reading, or still waiting for its first write, is closed without touching the file.
    if (o->second.writing && !o->second.pending) {
        Body b;
        b.word(*status);
        if (int e = append(*f, kEnd, name, b.b)) return host::fail(ier, e);
    }
    // Reached only when the end group, if one was due, is in the file; if that failed, the record
    // stays open.
    f->open.erase(name);
    return host::succeed(ier);
}

int rdmclo(const char* dd, int* ier, std::size_t dd_len) {
    const std::string d = key(dd, dd_len);
    if (int e = host::journal::enter("RDMCLO", d)) return host::fail(ier, e);
    // Erasing the entry closes the descriptor and drops the state of its open records; no end
    // groups are written for them.
    if (!files().erase(d)) return host::fail(ier, kNotOpenFile);
    return host::succeed(ier);
}

int gifdel(const char* dd, const char* rec, int* ier, std::size_t dd_len, std::size_t rec_len) {
    if (int e = host::journal::enter("GIFDEL", key(dd, dd_len))) return host::fail(ier, e);
    int code = 0;
    File* f = open_file(dd, dd_len, &code);
    // The file service reaches a file the manager has closed too: a capture deletes its record
    // after closing the file.
    std::unique_ptr<File> closed;
    // `closed` owns the file opened for this call and closes it on return, while `f` merely points
    // to it.
    if (!f && (closed = open_assigned(key(dd, dd_len), &code))) f = closed.get();
    if (!f) return host::fail(ier, 225);
    const std::string name = record_name(rec, rec_len);
    if (!f->records.count(name)) return host::fail(ier, 209);
    // Deleting adds a frame and frees no room: the record's old frames stay in the file, and the
    // new one counts towards the size limit.
    if (append(*f, kDelete, name, {})) return host::fail(ier, 225);
    // An open entry left behind would make the next open_record look for a name that the index no
    // longer has.
    f->open.erase(name);
    return host::succeed(ier);
}

int itmcom(const char* dd, const char* rec, const char* comment, int* ier, std::size_t dd_len,
           std::size_t rec_len, std::size_t comment_len) {
    if (int e = host::journal::enter("ITMCOM", key(dd, dd_len))) return host::fail(ier, e);
    int code = 0;
    File* f = open_file(dd, dd_len, &code);
    if (!f) return host::fail(ier, code);
    const std::string name = record_name(rec, rec_len);
    // A record waiting for its first write to be made is made by this one.
    if (const auto o = f->open.find(name); o != f->open.end() && o->second.pending)
        if (!open_record(*f, name, true, &code)) return host::fail(ier, code);
    // Looked up after the record may have been made above. It need not be open, so a finished
    // record can be given a new comment.
    const auto r = f->records.find(name);
    if (r == f->records.end()) return host::fail(ier, kExistsOrMissing);
    Body b;
    b.text(comment, comment_len, kCommentLen);
    return result(ier, append(*f, kComment, name, b.b));
}

int gifdsn(const char* /*kind*/, const char* dd, char* dsname, char* disposition, int* ier,
           std::size_t /*kind_len*/, std::size_t dd_len, std::size_t dsname_len,
           std::size_t disposition_len) {
    const std::string d = key(dd, dd_len);
    if (int e = host::journal::enter("GIFDSN", d)) return host::fail(ier, e);
    // Capture assignments come first; a dd name is tried as a model library only when none
    // matches.
    if (!describe(d, dsname, dsname_len, disposition, disposition_len)) {
        // A model library the host knows: its folder names it.
        const std::string dir = host::model::library_dir(d);
        // A folder name that does not fit is refused, whereas describe cuts a long dsname to the
        // field.
        if (dir.empty() || dir.size() > dsname_len) return host::fail(ier, kUnusable);
        host::copy_out(dir, dsname, dsname_len);
        host::copy_out("OLD", disposition, disposition_len);
    }
    return host::succeed(ier);
}

}  // extern "C"
