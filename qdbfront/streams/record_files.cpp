// The record file layer: unit-numbered record files (open, write, read, step back, close), the
// standard input, and the module entries that offer them to other modules.
#include <cstring>
#include <string>

#include "host/callconv.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/streams/areas.h"
#include "qdbfront/streams/streams.h"

namespace {

using namespace qdb::streams;

// Each number goes to report() as the failure, and the operating-system code travels beside it as
// a parameter. A 100-byte record refused with code 28 is reported as 520 with the name, 28 and
// 100.
constexpr int kOpenFailed = 560;
constexpr int kWriteFailed = 520;
constexpr int kReadFailed = 530;
constexpr int kBackFailed = 540;
constexpr int kCloseFailed = 550;
constexpr int kBadUnit = 9;  // errno EBADF: a unit outside 0 to 32, or a file not open

// The name up to its first blank, at most 18 characters: a view of the caller's name.
std::string_view cut_name(const char* name, std::size_t len) {
    // The length bounds the view, so the caller's name needs no terminator but must outlive the
    // view. INPUT1 padded with blanks gives INPUT1; a name that begins with a blank gives an empty
    // view.
    std::string_view n(name, len < 18 ? len : 18);
    if (const auto b = n.find(' '); b != std::string_view::npos) n = n.substr(0, b);
    return n;
}

// This test has to come before any use of areas() by unit, because fd, state and mode are indexed
// with the number directly. The callers rely on || stopping at a bad unit.
bool unit_ok(const int* unit) { return *unit >= 0 && *unit < kUnits; }

// Chooses between the two families of operating-system calls. Type DS selects cwrite, cread and
// cback; any other type, and the -- left by a close, selects cwrite2, cread2 and cback2.
bool binary(int u) { return std::memcmp(areas().mode[u], "DS", 2) == 0; }

// Starts a layer routine: number 500 with the name.
void begin(qdb::Dbca* dbca, std::string_view routine, std::string_view name) {
    report(dbca, routine, kInProgress, {name});
}

// A failure with the name and the numbers given.
void fail(qdb::Dbca* dbca, std::string_view routine, int n, std::string_view name,
          std::initializer_list<long long> numbers) {
    // A braced parameter list has its size fixed at compile time, so each count needs its own
    // call. An empty list, or one of more than two numbers, is reported with the name alone.
    switch (numbers.size()) {
    case 1: report(dbca, routine, n, {name, pnum(*numbers.begin())}); break;
    case 2: report(dbca, routine, n, {name, pnum(numbers.begin()[0]), pnum(numbers.begin()[1])}); break;
    default: report(dbca, routine, n, {name}); break;
    }
}

// The entry line of a layer routine, from trace level 2: its unit and name, and what `more` adds.
template <class More>
void trace_begin(const char* routine, int unit, const char* name, std::size_t len, More&& more) {
    trace_at(2, [&] {
        // The name appears here with its blanks, before cut_name shortens it, so the trace shows
        // what the caller really passed.
        return std::string(" ") + routine + ": ILUNIT = " + std::to_string(unit) + " CDDNAM =>" +
               std::string(name, len < 18 ? len : 18) + "<" + more();
    });
}
void trace_begin(const char* routine, int unit, const char* name, std::size_t len) {
    trace_begin(routine, unit, name, len, [] { return std::string(); });
}

// The exit line of a layer routine, from trace level 1.
auto exit_line(const char* routine, const qdb::Dbca* dbca) {
    // The lambda holds the pointer and reads dbcod only when it is called, so the line shows the
    // code the routine ended with and not the one it started with. The dbca must still exist at
    // that moment.
    return [routine, dbca] { return " " + qdb::fixed(routine, 8) + ": DBCOD = " + std::to_string(dbca->dbcod); };
}

// The length read and, from trace level 2, the first 64 bytes of it.
void trace_read(const char* routine, const char* buffer, int length) {
    trace_at(2, [&] { return std::string(" ") + routine + ": ILREAL = " + std::to_string(length); });
    dump_at(2, buffer, length < 64 ? length : 64);
}

// The layer leaves 500 in dbcod when nothing failed. Module entries promise 0 for success, so only
// that value is replaced and a failure such as 530 passes through.
void zero_if_done(qdb::Dbca* dbca) {
    if (dbca->dbcod == kInProgress) dbca->dbcod = 0;
}

// One step back of FOBACK after its opening report; false after the failure was reported.
bool back_one(const int* unit, qdb::Dbca* dbca, std::string_view n) {
    if (!unit_ok(unit) || areas().fd[*unit] <= 2) {
        fail(dbca, "FOBACK", kBackFailed, n, {kBadUnit});
        return false;
    }
    std::int32_t& state = areas().state[*unit];
    // State is 0 after an open and 1 after a record was read or written; end of file negates it.
    // After one record and then the end it is -1: the first step back only restores 1, and the
    // second moves the file. At 0 the negation changes nothing, so stepping back in a file just
    // opened succeeds without a system call.
    if (state != 1) {
        state = -state;
        return true;
    }
    int code = 0;
    if (binary(*unit)) cback(&areas().fd[*unit], &code);
    else cback2(&areas().fd[*unit], &code);
    if (code != 0) fail(dbca, "FOBACK", kBackFailed, n, {code});
    return code == 0;
}

}  // namespace

extern "C" {

// Opens the name as given and, if that fails, tries once more with a name taken from
// declared_path. The outcome is in the dbca; the return value is 0 either way.
int foopen(const int* unit, const char* name, const char* type, qdb::Dbca* dbca, size_t name_len,
           size_t type_len) {
    trace_begin("FOOPEN", *unit, name, name_len,
                [&] { return " FLTYPE = " + std::string(type, type_len < 8 ? type_len : 8); });
    const ExitTrace exit_trace(1, exit_line("FOOPEN", dbca));
    // A copy rather than a view, because the second attempt may replace the name, and a later
    // failure report then carries the replacement.
    std::string n(cut_name(name, name_len));
    begin(dbca, "FOOPEN", n);
    if (!unit_ok(unit)) {
        fail(dbca, "FOOPEN", kOpenFailed, n, {kBadUnit});
        return 0;
    }
    Areas& a = areas();
    // Reset before the attempt, so a failed open also clears the state, while the unit keeps its
    // earlier descriptor and mode.
    a.state[*unit] = 0;
    int code = 0;
    bool second = false;
    for (;;) {
        const host::Fixed<18> f(n);
        int fd = 0;
        ccopen(f.data(), &fd, type, &code, 18, type_len);
        if (code == 0) {
            // A unit opened again gives up its earlier file.
            if (a.fd[*unit] > 2) {
                int c = 0;
                cclose(&a.fd[*unit], &c);
            }
            // The earlier file is closed only once the new one is open, and a failure of that
            // close is dropped in its own variable so that it cannot turn this open into a
            // failure.
            a.fd[*unit] = fd;
            break;
        }
        if (second) break;
        second = true;
        const std::string path = declared_path(n);
        // Takes the last path component, at most 18 characters: /data/in/FILE1 gives FILE1.
        // Without a slash, or with nothing after the last one, the second attempt repeats the same
        // name.
        if (const auto s = path.rfind('/'); s != std::string::npos && s + 1 < path.size())
            n = path.substr(s + 1, 18);
    }
    if (code != 0) {
        fail(dbca, "FOOPEN", kOpenFailed, n, {code});
        return 0;
    }
    const std::string_view t(type, type_len);
    // The mode always gets two characters, blanks standing in for missing ones, since binary()
    // compares exactly two.
    a.mode[*unit][0] = t.size() > 0 ? t[0] : ' ';
    a.mode[*unit][1] = t.size() > 1 ? t[1] : ' ';
    return 0;
}

int fowrit(const int* unit, const char* name, const int* length, const char* record, qdb::Dbca* dbca,
           size_t name_len, size_t record_len) {
    // Written for every record: the trace level is read once.
    const int level = level_now();
    if (level > 1) {
        trace_begin("FOWRIT", *unit, name, name_len, [&] { return " ILAREA = " + std::to_string(*length); });
        dump_at(2, record, *length < 64 ? *length : 64);
    }
    const ExitTrace exit_trace(level, 1, exit_line("FOWRIT", dbca));
    const std::string_view n = cut_name(name, name_len);
    begin(dbca, "FOWRIT", n);
    if (!unit_ok(unit) || areas().fd[*unit] <= 2) {
        fail(dbca, "FOWRIT", kWriteFailed, n, {kBadUnit, *length});
        return 0;
    }
    int code = 0;
    if (binary(*unit)) cwrite(&areas().fd[*unit], length, record, &code, record_len);
    else cwrite2(&areas().fd[*unit], length, record, &code, record_len);
    // A failed write leaves the state as it was, so a following FOBACK acts on the last operation
    // that succeeded.
    if (code == 0) areas().state[*unit] = 1;
    else fail(dbca, "FOWRIT", kWriteFailed, n, {code, *length});
    return 0;
}

int foread(const int* unit, const char* name, const int* capacity, char* buffer, int* length,
           qdb::Dbca* dbca, size_t name_len, size_t buffer_len) {
    const int level = level_now();
    if (level > 1)
        trace_begin("FOREAD", *unit, name, name_len, [&] { return " ILAREA = " + std::to_string(*capacity); });
    const ExitTrace exit_trace(level, 1, exit_line("FOREAD", dbca));
    const std::string_view n = cut_name(name, name_len);
    begin(dbca, "FOREAD", n);
    *length = 0;
    if (!unit_ok(unit) || areas().fd[*unit] <= 2) {
        fail(dbca, "FOREAD", kReadFailed, n, {kBadUnit});
        return 0;
    }
    int code = 0, eof = 0;
    if (binary(*unit)) cread(&areas().fd[*unit], capacity, buffer, length, &eof, &code, buffer_len);
    else cread2(&areas().fd[*unit], capacity, buffer, length, &eof, &code, buffer_len);
    // Traced before the code is examined, so the length and bytes of a failed read are shown too.
    if (level > 1) trace_read("FOREAD", buffer, *length);
    if (code != 0) {
        fail(dbca, "FOREAD", kReadFailed, n, {code});
    } else if (eof != 0) {
        // The end counts as one position to step back over. In an empty file the state is still 0
        // and stays 0.
        areas().state[*unit] = -areas().state[*unit];
        fail(dbca, "FOREAD", kEndOfFile, n, {0});
    } else {
        areas().state[*unit] = 1;
    }
    return 0;
}

int foback(const int* unit, const char* name, qdb::Dbca* dbca, size_t name_len) {
    const int level = level_now();
    if (level > 1) trace_begin("FOBACK", *unit, name, name_len);
    const ExitTrace exit_trace(level, 1, exit_line("FOBACK", dbca));
    const std::string_view n = cut_name(name, name_len);
    begin(dbca, "FOBACK", n);
    // The result can be ignored here because back_one has already put a failure into the dbca;
    // step_back is the caller that needs it.
    back_one(unit, dbca, n);
    return 0;
}

// Answers 0 for every unit without looking at the areas; the unit serves only the trace line.
int foinqu(const int* unit, const char* name, int* open, qdb::Dbca* dbca, size_t name_len) {
    trace_begin("FOINQU", *unit, name, name_len);
    const ExitTrace exit_trace(1, exit_line("FOINQU", dbca));
    begin(dbca, "FOINQU", cut_name(name, name_len));
    *open = 0;
    trace_at(2, [] { return std::string(" FOINQU: L4OPEN = F"); });
    return 0;
}

int foclos(const int* unit, const char* name, qdb::Dbca* dbca, size_t name_len) {
    trace_begin("FOCLOS", *unit, name, name_len);
    const ExitTrace exit_trace(1, exit_line("FOCLOS", dbca));
    const std::string_view n = cut_name(name, name_len);
    begin(dbca, "FOCLOS", n);
    if (!unit_ok(unit)) {
        fail(dbca, "FOCLOS", kCloseFailed, n, {kBadUnit});
        return 0;
    }
    Areas& a = areas();
    int code = 0;
    cclose(&a.fd[*unit], &code);
    if (code != 0) {
        fail(dbca, "FOCLOS", kCloseFailed, n, {code});
        // Code 9 says there was no open descriptor, so the unit's entries are left untouched.
        // Other failures fall through and clear them.
        if (code == kBadUnit) return 0;
    }
    // A close call that failed has released the descriptor all the same.
    a.fd[*unit] = 0;
    std::memcpy(a.mode[*unit], "--", 2);
    a.state[*unit] = 0;
    return 0;
}

// Needs no opened unit: cread5 takes no descriptor, and the unit handed back is 0. End of file is
// reported through the dbca as in FOREAD, but no state is kept.
int fordst(const int* capacity, char* buffer, int* length, int* unit, qdb::Dbca* dbca, size_t buffer_len) {
    trace_begin("FORDST", 0, "STANDARD", 8);
    const ExitTrace exit_trace(1, exit_line("FORDST", dbca));
    begin(dbca, "FORDST", "STANDARD");
    *unit = 0;
    int eof = 0, code = 0;
    cread5(capacity, buffer, length, &eof, &code, buffer_len);
    trace_read("FORDST", buffer, *length);
    if (code != 0) fail(dbca, "FORDST", kReadFailed, "STANDARD", {code});
    else if (eof != 0) fail(dbca, "FORDST", kEndOfFile, "STANDARD", {0});
    return 0;
}

int dbfilo(const int* unit, const char* name, const char* type, qdb::Dbca* dbca, size_t name_len,
           size_t type_len) {
    foopen(unit, name, type, dbca, name_len, type_len);
    zero_if_done(dbca);
    return 0;
}

int dbfilc(const int* unit, const char* name, qdb::Dbca* dbca, size_t name_len) {
    foclos(unit, name, dbca, name_len);
    zero_if_done(dbca);
    return 0;
}

int dbfilb(const int* unit, const char* name, qdb::Dbca* dbca, size_t name_len) {
    foback(unit, name, dbca, name_len);
    zero_if_done(dbca);
    return 0;
}

int dbfilr(const int* unit, const char* name, const int* capacity, char* buffer, int* length,
           qdb::Dbca* dbca, size_t name_len, size_t buffer_len) {
    foread(unit, name, capacity, buffer, length, dbca, name_len, buffer_len);
    zero_if_done(dbca);
    return 0;
}

int dbfilw(const int* unit, const char* name, const int* length, const char* record, qdb::Dbca* dbca,
           size_t name_len, size_t record_len) {
    fowrit(unit, name, length, record, dbca, name_len, record_len);
    zero_if_done(dbca);
    return 0;
}

int dbrdst(const int* capacity, char* buffer, int* length, qdb::Dbca* dbca, size_t buffer_len) {
    dbca->dbcod = 0;
    int unit = 0;
    fordst(capacity, buffer, length, &unit, dbca, buffer_len);
    zero_if_done(dbca);
    return 0;
}

}  // extern "C"

namespace qdb::streams {

// Returns the number of steps done, so a result below steps means a failure whose report is in
// reg().work. With steps 3 and a failure on the second, the result is 1. A zero or negative count
// comes back unchanged.
int step_back(int unit, const char* name18, int steps) {
    qdb::Dbca* dbca = &reg().work;
    // Each step opens with the same report, which leaves the areas as the one before it did: with
    // nothing traced or logged, one report stands for all of them.
    if (level_now() > 0 || qdb::areas().dbctra.level > 0) {
        for (int k = 0; k < steps; ++k) {
            foback(&unit, name18, dbca, kNameLen);
            if (!layer_ok()) return k;
        }
        return steps;
    }
    if (steps <= 0) return steps;
    const std::string_view n = cut_name(name18, kNameLen);
    begin(dbca, "FOBACK", n);
    // back_one reports only failures, so the single opening report made above still stands when
    // all steps succeed.
    for (int k = 0; k < steps; ++k)
        if (!back_one(&unit, dbca, n)) return k;
    return steps;
}

}  // namespace qdb::streams
