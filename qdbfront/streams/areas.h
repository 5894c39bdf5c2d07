#pragma once
// The process-wide areas of the data streams: the stream registry `woroco`, the version table,
// the command language's error record `gsperr`, the record file layer's unit tables and the
// filter's buffers, all in host storage. Not for other modules.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "host/binder/binder.h"
#include "host/endian.h"
#include "host/dbdriver/dbca.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/trace.h"
#include "qdbfront/streams/file_lists.h"
#include "qdbfront/streams/long_field_ops.h"

namespace qdb::streams {

inline constexpr int kNoDriver = 9999;  // the long-field driver module cannot be called
// The long-field driver's rename of a file.
inline const host::Bound<int(const char*, const char*, const int*, const char*, const int*, Dbca*, size_t, size_t,
                             size_t)>
    dblern{"HM141", "DBLERN"};

inline constexpr int kUnits = 33;   // units 0 to 32
inline constexpr int kUnitMin = 15;  // first unit of a stream
inline constexpr int kUnitMax = 32;  // last unit of a stream
inline constexpr int kNameLen = 18;
inline constexpr int kSlotNameLen = 19;

// Stream kinds.
inline constexpr int kFree = 0;
inline constexpr int kMemoryOut = 6;
inline constexpr int kFileOut = 7;
inline constexpr int kMemoryIn = 8;
inline constexpr int kFileIn = 9;
inline constexpr int kJournalOut = 12;
inline constexpr int kHeaderIn = 13;

// Record file layer numbers.
inline constexpr int kInProgress = 500;
inline constexpr int kEndOfFile = 510;

// The stream registry, a host-style record.
struct Woroco {
    char cmiden[8];
    host::be_i32 iunmin;
    host::be_i32 iunmax;
    host::be_i32 ilbufr[kUnits];
    host::be_i32 ifcopn[kUnits];
    host::be_i32 ildata[kUnits];
    host::be_i32 iposbf[kUnits];
    host::be_i32 iposfc[kUnits];
    host::be_i32 numalo[kUnits];
    host::be_i32 idecal[kUnits];
    Dbca result;
    Dbca work;
    char cdname[kUnits][kSlotNameLen];
    char templates[63];  // the header (42) and application (21) templates
    char cbufer[8];
};
static_assert(sizeof(Woroco) == 3078);
static_assert(offsetof(Woroco, ilbufr) == 16 && offsetof(Woroco, result) == 16 + 7 * 132);
static_assert(offsetof(Woroco, cdname) == 940 + 1440 && offsetof(Woroco, cbufer) == 3070);

// The command language's error record: code, count, parameter texts of 80 characters.
struct Gsperr {
    host::be_i32 code;
    host::be_i32 count;
    char text[10][80];
};
static_assert(offsetof(Gsperr, text) == 8 && sizeof(Gsperr) == 808);

struct Areas {
    Woroco woroco;
    char versions[kUnits][6];  // version word per unit (DBDSVR)
    Gsperr gsperr;
    // Record file layer.
    std::int32_t fd[kUnits];
    std::int32_t state[kUnits];
    char mode[kUnits][2];
    char layer_params[3][80];
    unsigned char stdin_buf[572];
    std::int32_t stdin_fill;
    std::int32_t stdin_pos;
    std::int32_t last_len[kUnits];  // length of the record in an input stream's buffer
    std::int32_t eof_reads[kUnits];  // reads at the end of an input stream since its last record
    // Data-stream filter: its base area, buffers 1 and 2, the unit read, the input name and the
    // distance from the caller's base area to the filter's.
    char filter_base[8];
    struct FilterBuffer {
        std::int32_t position, length, handle, size;
    } filter[2];
    std::int32_t filter_unit;
    char filter_name[18];
    std::int32_t filter_distance;
    Dbca dbcer1;  // scratch DBCA of the clean-up calls
    Dbca dbcelf;  // own DBCA of the long-field entries on a whole long field
    std::int32_t tracelf;  // long-field trace switch and the unit of the cache lines
    std::int32_t unitlf;
    Dbclfc dbclfc;         // the long-field operation table
    Dbca lf_own[11];       // own DBCAs of the long-field operation entries
    Ordewrma ordewrma;     // the file lists of the transaction
    LfCache orlfca;        // the read cache's words of the operations
    Ormigc ormigc;         // migrated copies
};

Areas& areas() noexcept;
inline Woroco& reg() noexcept { return areas().woroco; }

// The header and application templates.
inline constexpr std::string_view kHeaderTemplate = "HIXF    QLMAPIV01R02YYYYMMDDHHMMSS    0N  ";
inline constexpr std::string_view kAppPrefix = "AQLMAPIV01R02";
inline constexpr int kPieceData = 19451;
inline constexpr int kPieceLen = 19456;

// The storage of a unit: element IDECAL of the array that begins at CBUFER, which runs on past
// the area's own words (so counted from a pointer, not within the member).
inline char* unit_storage(int u) noexcept {
    char* const buffers = reg().cbufer;
    return buffers + (static_cast<int>(reg().idecal[u]) - 1);
}
// The data-stream filter's base area, from which its buffers' positions count (beyond the member).
inline char* filter_area(Areas& a) noexcept {
    char* const base = a.filter_base;
    return base;
}
// The stream name of slot u as 18 characters.
inline std::string_view slot_name(int u) noexcept { return {reg().cdname[u], kNameLen}; }
bool slot_is(int u, std::string_view name18) noexcept;
void free_slot(int u) noexcept;

// A stream name of 18 characters held in place: taken on every record read, so no allocation.
struct Name18 {
    char text[kNameLen];
    const char* data() const noexcept { return text; }
    operator std::string_view() const noexcept { return {text, kNameLen}; }
};
// A copy of slot u's name: it stays as it was while the slot is freed.
inline Name18 unit_name(int u) noexcept {
    Name18 n;
    std::memcpy(n.text, reg().cdname[u], kNameLen);
    return n;
}
// The record file layer's call on the work DBCA went well.
inline bool layer_ok() noexcept { return reg().work.dbcod == kInProgress; }
// Gives unit u's storage n bytes, keeping its content; aligned storage begins 3 bytes past a word
// boundary. False with the error in the work DBCA.
bool grow_storage(int u, int n, bool aligned = false);
// Opens the file of a stream kind on unit u, with 42 blank bytes of storage, and registers the
// kind and the name; false with the error reported and the unit free.
bool open_unit_file(std::string_view name18, int u, const char* type, int kind, const char* routine,
                    bool aligned, int* iretco);
// Closes the unit's file (a file being written anew is dropped when asked), frees its storage and
// the slot; their errors go to a scratch DBCA.
void discard_unit(int u, bool close_file, bool drop = false);

// Reads the next record of an input unit whole into its storage, doubling the storage (at most
// 32767 bytes) and reading again a record that filled it. Gives 0, kEndOfFile (nothing reported),
// or the error reported under routine (9890 for a record of 32767 bytes or more).
int read_whole(int u, std::string_view routine, bool aligned, int* len);

// Steps the input unit back over `steps` records as that many calls of the record layer's step
// back would, reporting into the work DBCA; gives the steps made, fewer after a failure (the work
// DBCA tells it), which leaves the file where the last step made put it.
int step_back(int unit, const char* name18, int steps);

// Operating-system layer helpers: a file being written anew that will not be complete (its close
// drops it), the position of a descriptor, and the file cut at the current position.
void drop_at_close(int fd);
std::int64_t tell(int fd);
bool seek(int fd, std::int64_t at);
bool cut_here(int fd);

// The general trace level, read straight from its switch: the stream routines read it for every
// record.
inline int level_now() noexcept { return qdb::areas().dbtrac.level; }
// A trace line of the streams, made and written only from the given trace level on: while the
// trace is off an operation stays a few comparisons.
template <class Line>
void trace_at(int from, Line&& line) {
    if (level_now() >= from) write_unit(trace_unit(), line());
}
// A trace line written from the given level on when the scope ends, whichever way the routine
// returns: its exit line. The level is read when the routine starts (or given, when the routine
// has read it already), so that the end costs one test.
template <class Line>
class ExitTrace {
public:
    ExitTrace(int from, Line line) : ExitTrace(level_now(), from, std::move(line)) {}
    ExitTrace(int level, int from, Line line) : on_(level >= from), line_(std::move(line)) {}
    ~ExitTrace() {
        if (on_) write_unit(trace_unit(), line_());
    }
    ExitTrace(const ExitTrace&) = delete;
    ExitTrace& operator=(const ExitTrace&) = delete;

private:
    bool on_;
    Line line_;
};
// From the given trace level on, a dump of n bytes (none when n is 0 or less).
inline void dump_at(int from, const void* area, int n) {
    if (n > 0 && level_now() >= from) dump(area, n);
}
// A logical in a trace line.
inline const char* tf(bool v) noexcept { return v ? "T" : "F"; }
// The entry line of a stream writer, from trace level 1, and the first 64 bytes of the record given.
template <class More>
void trace_writer(const char* routine, int u, const char* record, std::size_t len, More&& more) {
    trace_at(1, [&] { return std::string(" ") + routine + ": ILUNIT = " + std::to_string(u) + more(); });
    dump_at(1, record, static_cast<int>(len < 64 ? len : 64));
}
inline void trace_writer(const char* routine, int u, const char* record, std::size_t len) {
    trace_writer(routine, u, record, len, [] { return std::string(); });
}
// The exit line of a stream routine that tells only its return code.
inline auto iretco_line(const char* routine, const int* iretco) {
    return [routine, iretco] { return std::string(" ") + routine + ": IRETCO = " + std::to_string(*iretco); };
}

// A number as a parameter text: right-aligned in 11 positions, then 69 blanks.
std::string pnum(long long v);
// Bytes as a parameter text, blank padded to 80.
std::string ptext(std::string_view s);
// A logical as a parameter text.
std::string plog(bool v);

// Reports number n into the DBCA under routine, with the parameter texts given (80 each).
void report(Dbca* dbca, std::string_view routine, int n, std::initializer_list<std::string_view> params);
// Reports from a stream kind into the result DBCA: text 1 of gsperr is the stream name, the
// texts given follow it. Gives n.
int kind_report(std::string_view routine, int n, std::initializer_list<std::string_view> params = {});
// Copies the work DBCA into the result DBCA and gives its number (a failure of a service).
int pass_work() noexcept;

// The number of the last record an input stream has read, its reads at the end of the file
// forgotten: the file stands right after that record.
inline int last_record_read(int u) noexcept {
    Areas& a = areas();
    const int at = a.woroco.iposfc[u] - a.eof_reads[u];
    if (a.eof_reads[u] > 0) a.state[u] = 1;
    a.eof_reads[u] = 0;
    return at;
}

// The directory of a directory key under the root "VLKQLM" ("" when none is declared), and the
// path declared for a file name ("" when none).
std::string stream_directory(std::string_view key);
std::string declared_path(std::string_view name);

}  // namespace qdb::streams
