// IMPORT_LF, EXPORT_LF and DELETE_LF: one long field named by symbolic variables copied record by
// record from a source to a target store with its representation codes, or deleted.
#include <algorithm>
#include <array>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "qdbfront/cmdlang/cmdlang.h"
#include "qdbfront/cmdlang/modify.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/streams/streams.h"

namespace qdb::cmd::mod {

namespace {

// Copies or deletes a long field whose access method and method data are read from variables.
// Import and export build a source and a target reference and give them to a FieldCopy, which
// starts both sides, moves record after record, ends both sides and gives the target the
// representation codes of the source. Export can ask an exit for what the target variables leave
// open. Deletion makes two calls on a single reference. The calls answer through the numbers in
// statement() and service(); when a command fails, copy_stream() runs first and detail()->dbcod
// then becomes its rc.
constexpr int kNotFound = 769, kNoVariables = 768;

// A long field's reference: access method and its data.
struct Reference {
    // Eight blanks stand for a method not yet known, which gsplfe tests for. data is kept without
    // padding, so len() is the length the calls need.
    std::string method = std::string(8, ' ');
    std::string data;
    int len() const { return int(data.size()); }
};

// A step line of a command's trace: the routine, the step's fixed tag and the text.
void tagged(std::string_view routine, int tag, std::string_view text) {
    trace_line(fixed(routine, 8) + "-" + qdb::fmt_i(tag, 3) + "- " + std::string(text));
}

// The fixed tags of a variable's read in the trace: the call, its answer, the name and the value.
struct VarTags {
    int call = 0, answer = 0, name = 0, value = 0;
};

// Reads a variable into a field of `width`: 0, or the pool's error number (715 after its report
// when the variable is not found and `required`). With tags, traced from routine level 2.
int variable(const char* routine, std::string_view name, std::size_t width, std::string* out, bool required,
             const VarTags& tags = {}, int level = 0) {
    // The name goes out padded to 64 characters with its true length beside it. *out changes on
    // success alone, so a caller's default outlives a missing variable.
    const std::string cident = fixed(name, 64);
    const int ln = int(name.size()), cap = 254;
    char value[254];
    int got = 0;
    // Tags left at their defaults switch the trace off at every level. The name and the value need
    // level 3, the call and its answer level 2.
    const bool traced = tags.call != 0 && level > 1;
    if (traced) tagged(routine, tags.call, "APPEL DBSVRR:");
    if (traced && level > 2) tagged(routine, tags.name, "CIDENT=" + std::string(name) + "<" + qdb::fmt_i(ln, 11));
    // The read is judged by this number afterwards, so one left from an earlier call must not
    // remain.
    service()->dbcod = 0;
    dbsvrr(cident.data(), &ln, value, &cap, &got, service(), 64, sizeof value);
    const int e = service()->dbcod;
    if (traced) tagged(routine, tags.answer, "RC(DBSVRR)=" + qdb::fmt_i(e, 11));
    if (traced && level > 2 && e == 0)
        tagged(routine, tags.value,
               "CVALUE=" + std::string(value, std::size_t(std::clamp(got, 0, cap))) + "<" + qdb::fmt_i(got, 11));
    // A pool that holds no variables holds this one neither.
    if (e == kNotFound || e == kNoVariables) {
        // A missing optional variable is not reported. The caller receives 768 or 769 and decides
        // what its absence means.
        if (!required) return e;
        report(service(), routine, 715, {fixed(cident, 80)});
        return 715;
    }
    if (e != 0) return e;
    // A value longer than the field is cut without a message: width 8 and got 12 keep 8
    // characters. A negative length gives an empty value.
    out->assign(value, std::size_t(std::clamp(got, 0, int(width))));
    return 0;
}

// The calls of a copy on the two long fields, with the fixed tags each command traces them under.
enum Step { kIr, kIw, kOr, kOw, kPeek, kRead, kWr, kCw, kCr, kPw, kPr, kSteps };
using CopyTags = std::array<std::array<int, 2>, kSteps>;
// Indexed by Step, as the two tag tables are, so a new step needs its entry at the same place in
// each. DBLFRE stands twice because asking for a length and reading the record are separate steps.
constexpr const char* kStepNames[kSteps] = {"DBLFIR", "DBLFIW", "DBLFOR", "DBLFOW", "DBLFRE", "DBLFRE",
                                            "DBLFWR", "DBLFCW", "DBLFCR", "DBLFPW", "DBLFPR"};
// Each pair holds the tag of the call line and that of the answer line: kIr of an import is traced
// under 291 and 295.
constexpr CopyTags kImportTags = {{{291, 295}, {304, 308}, {320, 323}, {331, 334}, {349, 353}, {378, 382},
                                   {390, 394}, {425, 428}, {436, 439}, {451, 454}, {462, 465}}};
constexpr CopyTags kExportTags = {{{321, 325}, {334, 338}, {350, 353}, {361, 364}, {379, 383}, {408, 412},
                                   {420, 424}, {455, 458}, {466, 469}, {481, 484}, {492, 495}}};

// Copies one long field. An object serves a single run, since written_ and status_ are not set
// back when run() starts. The routine name and the tag table are not copied, so they must outlive
// the object.
class FieldCopy {
public:
    FieldCopy(std::string read_op, std::string write_op, const char* routine, int level, const CopyTags& tags)
        : read_(fixed(read_op, 18)), write_(fixed(write_op, 18)), routine_(routine), level_(level), tags_(tags) {}

    // Copies the source into the target: 0, or 1 after the failure exit.
    int run(const Reference& s, const Reference& t, bool announce) {
        s_ = s;
        t_ = t;
        const int sl = s_.len(), tl = t_.len();
        // The source is started and its codes are read before the target is touched, so a source
        // that cannot be read leaves the target alone.
        if (lf_init(kIr, dblfir_, s_, read_, sl)) return failed();
        read_codes();
        // The comma makes undo() run first and then returns the 1 of failed(). Each exit names the
        // steps to take back at that point: here the start of the source, and inside the loop both
        // opens and both starts.
        if (status_ == 0) return undo({PR}), failed();
        if (lf_init(kIw, dblfiw_, t_, write_, tl)) return undo({PR}), failed();
        if (op(kOr, dblfor, s_, read_)) return undo({PR, PW}), failed();
        if (op(kOw, dblfow, t_, write_)) return undo({CR, PR, PW}), failed();
        std::vector<char> buffer;
        // Each record takes two DBLFRE calls. The first offers no room and yields the length, the
        // second fetches the record into a buffer of at least that size.
        for (;;) {
            int cap = 0, len = 0;
            char none = 0;
            statement()->dbcod = 0;
            service()->dbcod = 0;
            before(kPeek);
            dblfre(s_.method.data(), read_.data(), &none, &cap, &len, statement(), service(), 8, 18, 0);
            after(kPeek, statement(), service());
            if (statement()->dbcod != 0) {
                // Number 155 in service() marks the end of the source, so this failed peek ends
                // the loop normally. With another number the copy fails.
                if (service()->dbcod == 155) break;
                return undo({CR, CW, PR, PW}), failed();
            }
            if (len <= 0) break;
            // The buffer grows only for a record longer than every one before it.
            if (buffer.size() < std::size_t(len)) buffer.assign(std::size_t(len), '\0');
            // The read gets exactly the room the peek asked for. len is passed again, and the
            // write below uses the value it holds after the read.
            cap = len;
            before(kRead);
            dblfre(s_.method.data(), read_.data(), buffer.data(), &cap, &len, statement(), service(), 8, 18,
                   buffer.size());
            after(kRead, statement(), service());
            if (statement()->dbcod != 0) return undo({CR, CW, PR, PW}), failed();
            before(kWr);
            dblfwr(t_.method.data(), write_.data(), buffer.data(), &len, statement(), service(), 8, 18,
                   std::size_t(len));
            after(kWr, statement(), service());
            if (statement()->dbcod != 0) return undo({CR, CW, PR, PW}), failed();
            // From here on the target holds data, so a later failure must still give it its codes.
            written_ = true;
        }
        // The ending steps follow a fixed order, and each failure takes back what is still
        // outstanding: three steps here, then two, then one, and none after the last.
        if (op(kCw, dblfcw, t_, write_)) return undo({CR, PR, PW}), failed();
        if (op(kCr, dblfcr, s_, read_)) return undo({PR, PW}), failed();
        if (op(kPw, dblfpw, t_, write_)) return undo({PR}), failed();
        if (op(kPr, dblfpr, s_, read_)) return failed();
        // The codes are written once both sides are ended. This does not depend on written_, so
        // the target of a source without records gets them too.
        if (write_codes(service()) != 0) return failed();
        // Import asks for this call and export does not. It comes last, so its failure makes the
        // command fail although data and codes are already in the target.
        if (announce) {
            statement()->dbcod = 0;
            dblfpm(t_.method.data(), t_.data.data(), &tl, s_.method.data(), s_.data.data(), &sl, statement(), service(),
                   8, t_.data.size(), 8, s_.data.size());
            if (statement()->dbcod != 0) return failed();
        }
        return 0;
    }

    // The failure exit: the target written in part still gets its codes; the stream DBCA's
    // detail becomes the command's.
    int failed() {
        // A failure before the first record was written leaves no data to describe, so the codes
        // are skipped. Otherwise their result is traced and does not change the return value.
        if (written_) {
            write_codes(statement());
            if (global_trace() > 0) tagged(routine_, 704, "ORWRIF ON ERROR IER =" + i11(statement()->dbcod));
        }
        copy_stream();
        return 1;
    }

private:
    enum Undo { CR, CW, PR, PW };
    using Op = int (*)(const char*, const char*, Dbca*, Dbca*, size_t, size_t);
    using Init = int (*)(const char*, const char*, const char*, const int*, Dbca*, Dbca*, size_t, size_t, size_t);
    // Gives dblfir a private copy of the method, so that whatever it does to that argument leaves
    // the stored reference unchanged. It also brings the call into the shape of Init.
    static int dblfir_(const char* m, const char* o, const char* d, const int* l, Dbca* g, Dbca* z, size_t a,
                       size_t b, size_t c) {
        std::string meth(m, 8);
        return dblfir(meth.data(), o, d, l, g, z, a, b, c);
    }
    static int dblfiw_(const char* m, const char* o, const char* d, const int* l, Dbca* g, Dbca* z, size_t a,
                       size_t b, size_t c) {
        return dblfiw(m, o, d, l, g, z, a, b, c);
    }
    // A call announced, and its answer with the numbers of the two areas it reported into.
    void before(Step s) const {
        if (level_ > 1) tagged(routine_, tags_[s][0], std::string("APPEL ") + kStepNames[s]);
    }
    // The areas are parameters because undo() passes its own pair here, while the other steps pass
    // statement() and service().
    void after(Step s, const Dbca* third, const Dbca* fourth) const {
        if (level_ > 1)
            tagged(routine_, tags_[s][1],
                   std::string("RC(") + kStepNames[s] + ")=" + i11(third->dbcod) + i11(fourth->dbcod));
    }
    // Starts one side of the copy and returns true on failure. statement() alone decides; both
    // numbers are cleared first so that an old one cannot be taken for the answer. len is a copy,
    // so its address can be handed out without exposing the caller's value.
    bool lf_init(Step s, Init f, const Reference& r, const std::string& id, int len) {
        statement()->dbcod = 0;
        service()->dbcod = 0;
        before(s);
        f(r.method.data(), id.data(), r.data.data(), &len, statement(), service(), 8, 18, r.data.size());
        after(s, statement(), service());
        return statement()->dbcod != 0;
    }
    // Same contract as lf_init for the steps after the start, which pass the method and the
    // 18-character identifier without the method data.
    bool op(Step s, Op f, const Reference& r, const std::string& id) {
        statement()->dbcod = 0;
        service()->dbcod = 0;
        before(s);
        f(r.method.data(), id.data(), statement(), service(), 8, 18);
        after(s, statement(), service());
        return statement()->dbcod != 0;
    }
    // Undoes in the order given, reporting into the command and summary DBCAs so that the stream
    // DBCA keeps the failure's detail.
    void undo(std::initializer_list<Undo> steps) {
        for (Undo u : steps) {
            // Each step gets new local areas, so its numbers reach the trace and nothing else. A
            // step that fails therefore does not stop the ones after it.
            Dbca a{}, b{};
            // CR and PR act on the source under its read identifier, CW and PW on the target under
            // its write identifier.
            const bool src = u == CR || u == PR;
            const Reference& r = src ? s_ : t_;
            const std::string& id = src ? read_ : write_;
            Op f = u == CR ? dblfcr : u == CW ? dblfcw : u == PR ? dblfpr : dblfpw;
            const Step s = u == CR ? kCr : u == CW ? kCw : u == PR ? kPr : kPw;
            before(s);
            f(r.method.data(), id.data(), &a, &b, 8, 18);
            after(s, &a, &b);
        }
    }
    // The source's three representation codes; status 4 known, -2 unknown, 0 failed.
    void read_codes() {
        // The call is told that the data field has 254 bytes, so a shorter text is copied into one
        // of that size. It fits because variable() cut it to that width.
        std::array<char, 254> data{};
        std::memcpy(data.data(), s_.data.data(), s_.data.size());
        int len = s_.len();
        const int n = 3, width = 4;
        int ind[3] = {0, 0, 0};
        service()->dbcod = 0;
        orreif(s_.method.data(), data.data(), &len, &n, kNames, kLengths, &width, ind, values_, service(), 8, 254,
               30, sizeof values_);
        const int e = service()->dbcod;
        // Number 5020 counts as unknown codes, so the copy goes on; other numbers stop it. Without
        // an error the three indicators must all be positive to give 4: with 4, 4 and -2 the whole
        // set counts as unknown.
        if (e == 5020) status_ = -2;
        else if (e != 0) status_ = 0;
        else status_ = ind[0] > 0 && ind[1] > 0 && ind[2] > 0 ? 4 : -2;
    }
    int write_codes(Dbca* area) {
        const int n = 3, width = 4, len = t_.len();
        // One status covers the three codes, so they are written as known or unknown together. It
        // is 4 or -2 here, since run() stops on 0 before it starts the target.
        const int ind[3] = {status_, status_, status_};
        area->dbcod = 0;
        orwrif(t_.method.data(), t_.data.data(), &len, &n, kNames, kLengths, ind, &width, values_, area, 8,
               t_.data.size(), 30, sizeof values_);
        return area->dbcod;
    }

    // Three names in one string, each padded to the 30 characters passed with it. kLengths gives
    // their lengths without the blanks, in the same order.
    static constexpr char kNames[] = "PAGE_CODE                     FLOAT_CODE                    "
                                     "ENDIANS_CODE                  ";
    static constexpr int kLengths[3] = {9, 10, 12};
    std::string read_, write_;
    const char* routine_;
    int level_;
    const CopyTags& tags_;
    Reference s_, t_;
    // Three codes of four bytes each, the width given to both code calls. They pass through
    // unchanged from the source to the target.
    char values_[12] = {};
    int status_ = -2;
    bool written_ = false;
};

// The source and target of a copy from the variables; false after the failure exit's report.
bool source(const char* routine, Reference* s, const VarTags& method = {}, const VarTags& data = {}, int level = 0) {
    if (variable(routine, "$SOURCE_ACCESS_METHOD", 8, &s->method, true, method, level) != 0) return false;
    // The read returns the method without padding, but the calls take it at a fixed width of
    // eight.
    s->method = fixed(s->method, 8);
    return variable(routine, "$SOURCE_ACCESS_METHOD_DATA", 254, &s->data, true, data, level) == 0;
}

int finish(const char* routine, int failed, int* rc) {
    // copy_stream() must come first, because it brings the failure's detail to where the next line
    // takes its number. On success rc keeps the 0 that start() gave it.
    if (failed) {
        copy_stream();
        *rc = detail()->dbcod;
    }
    if (global_trace() > 0) banner(std::string(failed ? "SORTIE * " : "SORTIE ") + routine);
    return failed;
}

void start(const char* routine, int* rc) {
    if (global_trace() > 0) banner(std::string("ENTREE ") + routine);
    // The work area is blanked for each command, so nothing of the previous one remains in it.
    std::memset(hr().gstrav, ' ', kWorkLen);
    *rc = 0;
    clear_pending();
}

}  // namespace

}  // namespace qdb::cmd::mod

using namespace qdb::cmd;

extern "C" {

int gsplfi(int* rc) {
    using namespace mod;
    start("GSPLFI", rc);
    const int level = routine_trace("GSPLFI");
    Reference s, t;
    // The chain stops at the first variable that cannot be read, before a copy has begun. Import
    // requires all four.
    if (!source("GSPLFI", &s, {205, 211, 207, 214}, {224, 230, 226, 233}, level) ||
        variable("GSPLFI", "$TARGET_ACCESS_METHOD", 8, &t.method, true, {248, 254, 250, 257}, level) != 0 ||
        variable("GSPLFI", "$TARGET_ACCESS_METHOD_DATA", 254, &t.data, true, {267, 273, 269, 276}, level) != 0)
        return finish("GSPLFI", 1, rc);
    t.method = fixed(t.method, 8);
    const int f = FieldCopy("GSPLFI_READ_LF", "GSPLFI_WRITE_LF", "GSPLFI", level, kImportTags).run(s, t, true);
    // A failed run() has already called copy_stream(), so the number is taken directly; finish()
    // would call it a second time.
    if (f) *rc = detail()->dbcod;
    if (global_trace() > 0) banner(f ? "SORTIE * GSPLFI" : "SORTIE GSPLFI");
    return f;
}

int gsplfe(int* rc) {
    using namespace mod;
    start("GSPLFE", rc);
    const int level = routine_trace("GSPLFE");
    Reference s, t;
    if (!source("GSPLFE", &s, {210, 216, 212, 219}, {229, 235, 231, 238}, level)) return finish("GSPLFE", 1, rc);
    std::string m;
    int e = variable("GSPLFE", "$TARGET_ACCESS_METHOD", 8, &m, false, {253, 259, 255, 262}, level);
    // Export may leave the target open: 768 and 769 mean that the variable is absent, and the
    // method then becomes blanks. Another number is a real failure and ends the command.
    if (e != 0 && e != kNotFound && e != kNoVariables) return finish("GSPLFE", 1, rc);
    t.method = fixed(e == 0 ? m : "", 8);
    e = variable("GSPLFE", "$TARGET_ACCESS_METHOD_DATA", 254, &t.data, false, {273, 279, 275, 282}, level);
    if (e != 0 && e != kNotFound && e != kNoVariables) return finish("GSPLFE", 1, rc);
    if (e != 0) t.data.clear();
    // One open field is enough to make the call, but the answer fills open fields alone. With a
    // method given and no data, the given method stays and just the data comes from the exit.
    if (blank(t.method) || t.data.empty()) {
        // The get exit names what the variables leave open; its answer is bounded to its fields.
        char gm[8], gd[254];
        std::memset(gm, ' ', 8);
        std::memset(gd, ' ', 254);
        int gl = 0;
        const int sl = s.len();
        statement()->dbcod = 0;
        service()->dbcod = 0;
        if (level > 1) tagged("GSPLFE", 296, "APPEL DBLFGM");
        dblfgm(s.method.data(), s.data.data(), &sl, gm, gd, &gl, statement(), service(), 8, s.data.size(), 8, 254);
        if (level > 1)
            tagged("GSPLFE", 301, "RC(DBLFGM)=" + i11(statement()->dbcod) + i11(service()->dbcod));
        if (statement()->dbcod != 0) return finish("GSPLFE", 1, rc);
        if (blank(t.method)) t.method.assign(gm, 8);
        if (t.data.empty()) t.data.assign(gd, std::size_t(std::clamp(gl, 0, 254)));
    }
    // The copy starts once the target reference is complete. As in gsplfi, a failed run has called
    // copy_stream() itself.
    const int f = FieldCopy("GSPLFE_READ_LF", "GSPLFE_WRITE_LF", "GSPLFE", level, kExportTags).run(s, t, false);
    if (f) *rc = detail()->dbcod;
    if (global_trace() > 0) banner(f ? "SORTIE * GSPLFE" : "SORTIE GSPLFE");
    return f;
}

int gsplfd(int* rc) {
    using namespace mod;
    start("GSPLFD", rc);
    const int level = routine_trace("GSPLFD");
    Reference r;
    if (variable("GSPLFD", "$CURRENT_ACCESS_METHOD", 8, &r.method, true, {166, 172, 168, 175}, level) != 0 ||
        variable("GSPLFD", "$CURRENT_ACCESS_METHOD_DATA", 254, &r.data, true, {185, 191, 187, 194}, level) != 0)
        return finish("GSPLFD", 1, rc);
    r.method = fixed(r.method, 8);
    const int len = r.len();
    // The third and the fourth area's numbers after a call.
    const auto answer = [&](int tag, const char* routine) {
        if (level > 1)
            tagged("GSPLFD", tag,
                   std::string("RC(") + routine + ")=" + qdb::fmt_i(statement()->dbcod, 11) +
                       qdb::fmt_i(service()->dbcod, 11));
    };
    statement()->dbcod = 0;
    service()->dbcod = 0;
    if (level > 1) tagged("GSPLFD", 208, "APPEL DBLFDE:");
    dblfde(r.method.data(), r.data.data(), &len, statement(), service(), 8, r.data.size());
    answer(211, "DBLFDE");
    // This call is judged by service(), unlike the steps of a copy, which go by statement(). On
    // failure DBLFDM is not called.
    if (service()->dbcod != 0) return finish("GSPLFD", 1, rc);
    // service() needs no clearing here, since the test above lets the command go on just when it
    // is 0.
    statement()->dbcod = 0;
    if (level > 1) tagged("GSPLFD", 219, "APPEL DBLFDM:");
    dblfdm(r.method.data(), r.data.data(), &len, statement(), service(), 8, r.data.size());
    answer(222, "DBLFDM");
    // Number 151 in service() excuses a number in statement(): the command then ends as a success
    // and rc stays 0.
    if (statement()->dbcod != 0 && service()->dbcod != 151) return finish("GSPLFD", 1, rc);
    return finish("GSPLFD", 0, rc);
}

}  // extern "C"
