// The end of a unit of work: commit and the commit stack that follows it, rollback, and the end of
// the session.
#include <cctype>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "host/decl/decl.h"
#include "host/decl/variables.h"
#include "host/dmdict/dmdict.h"
#include "host/dmhost/dmhost.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/bindings.h"
#include "pdsqlcor/pdsqlcor.h"


namespace pdsql {

namespace {

// Ends a unit of work and does what has to follow it. dmbcw commits, then takes records off a
// commit stack kept under one VLKQLMA key: a model record leads to dmbcw1, which writes a bounding
// box into VELKA_MODEL and so needs another commit, while any other record is sent as a notice and
// ends the loop. dmbrw rolls back and drops one record. Statements go through dmexec and leave
// their outcome in the shared error pair dmcer1, which must be read before the next statement
// overwrites it. dmexit runs the same commit before it disconnects the session.
constexpr int kTraceClass = host::dmtrace::kClass;
// The key is 25 characters long; kStackKeyLen has to change with it, because the length travels as
// a separate argument.
constexpr char kStackKey[] = "VLKQLMA.CSB_STACK_ADDRESS";
constexpr int kStackKeyLen = 25;
constexpr std::size_t kRecord = 80;
// Eight characters and twelve blanks make the 20 of kLabelLen. The same padded text labels the
// descriptor and is named in the EXECUTE, so both must stay equal.
constexpr char kLabel[] = "DMBCW_IN            ";
constexpr std::size_t kLabelLen = 20;
constexpr int kBoxColumns = 6;

// The partner notice mode, decided at the first commit of the process.
enum class Notices { Unknown, Partner, Command };
Notices notice_mode = Notices::Unknown;

int exec(std::string_view text) { return dmexec(text.data(), &areas().dmcer1, text.size()); }

bool pop_stack() {
    int e = 0;
    dclvde("VLKQLMA", kStackKey, &e, 7, kStackKeyLen);
    return e == 0;
}

// The top record of the commit stack, blank-padded; false when the stack is empty.
bool top_of_stack(char* record) {
    std::memset(record, ' ', kRecord);
    const int cap = int(kRecord);
    int len = 0, e = 0;
    dclvre("VLKQLMA", kStackKey, record, &cap, &len, &e, 7, kStackKeyLen);
    return e == 0;
}

// The environment of a record goes into a statement: a name, then blanks, or nothing is run.
bool plain_environment(const char* env) {
    // Stops at the first character that is no letter, digit, _, $ or #; only blanks may follow.
    // "PROD    " passes, while "PR OD   " and eight blanks are refused.
    std::size_t n = 0;
    while (n < 8 && (std::isalnum(static_cast<unsigned char>(env[n])) || env[n] == '_' || env[n] == '$' ||
                     env[n] == '#'))
        ++n;
    if (n == 0) return false;
    for (std::size_t i = n; i < 8; ++i)
        if (env[i] != ' ') return false;
    return true;
}

bool is_model(const char* record) {
    return std::memcmp(record, "DMGWEM  ", 8) == 0 || std::memcmp(record, "GDWMOD", 6) == 0;
}

// The unit of work ended (COMMIT WORK or ROLLBACK WORK); false when the layer refused it, with
// ier set from the area or, when the area has no number, to the caller's.
bool end_work(std::string_view text, int saved, int* ier) {
    ErrorPair& p = areas().dmcer1;
    // dmexec judges by the summary number alone, so the detail number is tested as well. A detail
    // number of 440 has already been turned into 0 there and counts as done.
    if (exec(text) == 0 && p.detail.dbcod == 0) return true;
    int e = 0;
    dmbver(&p, &e);
    const int code = p.detail.dbcod;
    *ier = code != 0 ? code : saved;
    return false;
}

// A setting that cannot be read counts as YES, so commits are held back only by a value that was
// read and does not begin with YES.
bool autocommit() {
    char value[8];
    std::memset(value, ' ', sizeof value);
    const int keylen = 18, kind = 97;
    int len = 0, rc = 0;
    dclquv("VLKQLMA", "VLKQLMA.AUTOCOMMIT", &keylen, &kind, value, &len, &rc, 7, 18, sizeof value);
    if (rc != 0) return true;
    // Blanks fill whatever the value leaves open: "YE" of length 2 compares as "YE " and fails,
    // and a length outside 0 to 3 is clamped before the copy.
    char first[3] = {' ', ' ', ' '};
    std::memcpy(first, value, std::size_t(std::clamp(len, 0, 3)));
    return std::memcmp(first, "YES", 3) == 0;
}

void decide_notice_mode() {
    // The choice is sticky: a later change of the variable has no effect until reset_notice_mode
    // sets the mode back to Unknown.
    if (notice_mode != Notices::Unknown) return;
    char name[17];
    std::memcpy(name, "$velka_xc0_multi", 16);
    name[16] = '\0';
    char value[254];
    int len = 0;
    dclvar(name, value, &len, sizeof name, sizeof value);
    // An empty or blank variable selects Command, any other content Partner.
    notice_mode = host::rtrim(std::string_view(value, std::size_t(std::clamp(len, 0, 254)))).empty()
                      ? Notices::Command
                      : Notices::Partner;
}

// The notice of a record: the partner service when it takes it, else the record run as a command.
void deliver_notice(const char* record) {
    int e = 0;
    if (notice_mode == Notices::Partner) {
        const int mode = 4;
        if (xc0call("HM717", &mode, &e, 5) == 0) {
            const std::string text = "\\" + std::string(record + 9, 16) + " \\" + std::string(record + 26, 16) + " \\" +
                                     std::string(record + 43, 8) + " \\" + "VELKA_MODEL    ";
            // The length is the sum of the pieces: 1+16, 2+16, 2+8 and 2+15 give 62. A changed
            // piece needs a new len.
            const int len = 62, four = 4, zero = 0;
            if (xc0snd("T_NOTICE", text.data(), &len, &four, &zero, &e, 8, text.size()) == 0) return;
        }
    }
    // Reached in Command mode and also when the partner call or the send returned nonzero; the
    // command is the whole 80-byte record, not the text built above.
    const int len = int(kRecord);
    int status = 0;
    cmdexv(record, &len, &status, &e, kRecord);
}

// The descriptor of the bounding-box update, its values beside it in host storage.
struct BoxUpdate {
    // 16 bytes of header and eight entries of 44 bytes make the 368 asserted below.
    alignas(8) unsigned char da[qdb::sqlda_size(8)];
    unsigned char box[kBoxColumns][8];  // big-endian doubles
    char coid[8], compid[8];
    host::be_i16 indicator;
};
static_assert(sizeof(BoxUpdate::da) == 368);

BoxUpdate& box_update() {
    // Allocated once and reused by each later update. The descriptor stores its pointers as 32-bit
    // host addresses, so the values it points to have to lie in host storage too.
    static BoxUpdate* b = [] {
        const host::A32 a = host::arena_alloc(sizeof(BoxUpdate));
        if (a == 0) host::trap("pdsqlcor: no host storage for the box update");
        return new (host::ptr(a)) BoxUpdate;
    }();
    return *b;
}

void fill_descriptor(BoxUpdate& b) {
    static const char* const names[8] = {"C_XMIN", "C_XMAX", "C_YMIN", "C_YMAX", "C_ZMIN", "C_ZMAX", "$COID", "$COMPID"};
    std::memset(b.da, 0, sizeof b.da);
    qdb::Sqlda* da = sqlda(b.da);
    std::memcpy(da->sqldaid, "SQLDA   ", 8);
    da->sqldabc = std::int32_t(sizeof b.da);
    da->sqln = 8;
    da->sqld = 8;
    // One indicator serves all eight parameters; zero marks them as not null.
    b.indicator = 0;
    for (int i = 0; i < 8; ++i) {
        qdb::SqlVar& v = da->var[i];
        const bool box = i < kBoxColumns;
        v.sqltype = std::int16_t(box ? qdb::kFloat : qdb::kChar);
        v.sqllen = 8;
        // Entries 0 to 5 point to the doubles, 6 to coid and 7 to compid, in the order of the
        // question marks in the UPDATE of dmbcw1.
        v.sqldata = host::a32(box ? static_cast<void*>(b.box[i]) : i == 6 ? b.coid : b.compid);
        v.sqlind = host::a32(&b.indicator);
        v.namelen = std::int16_t(std::strlen(names[i]));
        host::copy_out(names[i], v.name, sizeof v.name);
    }
}

}  // namespace

void reset_notice_mode() noexcept { notice_mode = Notices::Unknown; }

}  // namespace pdsql

using namespace pdsql;

extern "C" {

// Returns 0 with the caller's ier put back, or 1 with ier set by end_work when a commit was
// refused. With two model records above a notice it commits three times: before the first update,
// after it, and after the second, and then delivers the notice.
int dmbcw(int* ier) {
    const int saved = *ier;
    *ier = 0;
    decide_notice_mode();
    // Without autocommit neither the work nor the stack is touched, and the caller still gets 0.
    if (!autocommit()) return *ier = saved, 0;
    char record[kRecord];
    for (;;) {
        if (!end_work("COMMIT WORK", saved, ier)) return 1;
        if (!top_of_stack(record)) break;
        if (!is_model(record)) {
            deliver_notice(record);
            // The loop ends here whether or not the pop worked, so at most one notice goes out per
            // call.
            pop_stack();
            break;
        }
        // An entry that stays on top would be worked off for ever: it waits for the next commit.
        if (!pop_stack()) break;
        // The update opens a new unit of work, which the COMMIT at the top of the next pass
        // closes.
        dmbcw1(record, kRecord);
    }
    *ier = saved;
    return 0;
}

// The record is dropped only after a successful rollback; a refused one leaves the stack as it
// was. An empty stack is no error, since the result of the pop is not looked at.
int dmbrw(int* ier) {
    const int saved = *ier;
    *ier = 0;
    if (!end_work("ROLLBACK WORK", saved, ier)) return 1;
    pop_stack();
    *ier = saved;
    return 0;
}

// Always returns 0: a skipped or failed update does not stop the caller's loop, and the reason
// stays in dmcer1.
int dmbcw1(const char* record, std::size_t record_len) {
    char rec[kRecord];
    host::copy_out(std::string_view(record, std::min(record_len, kRecord)), rec, kRecord);
    const int zero = 0;
    int ier = 0;
    dmccdb(&zero, "        ", &ier, 8);
    ErrorPair& p = areas().dmcer1;
    const std::string table = std::string(rec + 43, 8) + ".VELKA_MODEL";
    char entry[27];
    host::copy_out(table, entry, sizeof entry);
    const int one = 1;
    BoxUpdate& b = box_update();
    const int reference = std::int32_t(host::load_be32(rec + 54));
    int flag = 0, e = 0;
    double box[kBoxColumns] = {};
    // The order matters: the environment is checked first, and a bad name ends the condition
    // before the later calls run and before the name is spliced into the UPDATE.
    if (plain_environment(rec + 43) && dmccev(&one, entry, &e, sizeof entry) == 0 && e == 0 &&
        csbrefv(&reference, &flag, box, &e) == 0) {
        // A nonzero flag from csbrefv stores a box of six zeros instead of the values it returned.
        for (int i = 0; i < kBoxColumns; ++i) host::store_be_f64(b.box[i], flag != 0 ? 0.0 : box[i]);
        char* s = areas().dmcord;
        std::memset(s, ' ', kStatementLen);
        const std::string text = "PREPARE CUDMBCW FROM UPDATE " + std::string(rec + 43, 8) +
                                 ".VELKA_MODEL SET C_XMIN = ? , C_XMAX = ? ,C_YMIN = ? , C_YMAX = ? ,C_ZMIN = ? , "
                                 "C_ZMAX = ?  WHERE $COID = ? AND $COMPID = ? ;";
        std::memcpy(s, text.data(), text.size());
        dmexec(s, &p, kStatementLen);
        dbhxch(rec + 7, b.coid, 19, 8);
        dbhxch(rec + 24, b.compid, 19, 8);
        fill_descriptor(b);
        const int len = int(sizeof b.da);
        // The label must exist before the EXECUTE, which finds the descriptor by that name.
        dmlabw(" ", kLabel, b.da, &len, &p, 1, kLabelLen, sizeof b.da);
        const std::string run = std::string("EXECUTE CUDMBCW USING DESCRIPTOR :") + kLabel;
        dmexec(run.data(), &p, run.size());
        // giudel runs only for GDWMOD records and only once the update has gone through; a DMGWEM
        // record skips it.
        if (p.detail.dbcod == 0 && std::memcmp(rec, "GDWMOD  ", 8) == 0) giudel(&reference, &e);
    }
    // Runs on the skipped path as well, so the label does not outlive the call.
    dmlabd(kLabel, &p, kLabelLen);
    return 0;
}

void dmexit() {
    static host::dmtrace::Block trace = host::dmtrace::block("DMEXIT");
    const int cls = kTraceClass;
    dmtqry(&cls, &trace);
    if (trace.level > 0) dmtdebu();
    const auto note = [&](const char* label, int value) {
        // Values are written from trace level 3 on, though the trace block itself opens at level
        // 1.
        if (trace.level >= 3) dmtwi4(&value, label, std::strlen(label));
    };
    int session = 0;
    dbquin(&session);
    note("IS QLM CONNECTED (<- DBQUIN)", session);
    if (session) {
        ErrorPair& p = areas().dmcerr;
        orinis(&p.detail);
        note("PSEUDO RE-CONNECT (<- ORINIS)", p.detail.dbcod);
        int ier = 0;
        // The commit has to come before dbfin, while the session is still there. Its result is
        // only traced: the disconnect follows even when the commit was refused.
        dmbcw(&ier);
        note("COMMIT WORK (<- DMBCW)", ier);
        dbfin(&p.detail);
        note("QLM DISCONNECT (<- DBFIN)", p.detail.dbcod);
    }
    if (trace.level > 0) dmtfok();
}

}  // extern "C"
