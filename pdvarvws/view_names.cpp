// View macros: the pool variables through which statement texts name a table of an environment,
// with the site's overrides, and the routines around them.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmdict/dmdict.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/strings/concat.h"
#include "host/strings/strings.h"
#include "host/strings/trim.h"
#include "pdvarvws/pdvarvws.h"
#include "pdvarvws/routine_trace.h"

namespace {

using host::dmtrace::Block;
using pdvarvws::Trace;

// The kind argument of dmparr and dmparw: reads and writes here use kind 2, except that dmgcdf
// stores the definitions it finds with kind -1.
constexpr int kGlobalKindViewNames = 2, kPrivateKindViewNames = -1;
constexpr int kBadMode = 16276, kMissingViewNames = 16277, kBadNameViewNames = 16410, kWrittenAnyway = 20015;
// kQualified is 8 for the environment, 1 for the point and 18 for the table. These are text
// widths; a buffer for the length-prefixed form needs 2 bytes more.
constexpr std::size_t kEnvViewNames = 8, kTableViewNames = 18, kQualified = 27, kMacro = 34, kLong = 1024;
constexpr std::size_t kDefinitions = 1000, kDefName = 48, kDefValue = 82;
constexpr int kMaxTokensViewNames = 300;
constexpr int kNameViewNames = 0, kQuoted = 2, kSeparator = 106, kPoint = 107, kEquals = 111;

// The two trailing sizes are the lengths of the first and the last text argument, in that order.
const host::Bound<int(const char*, const int*, const int*, const int*, int*, int*, int*, int*, int*, const char*,
                      std::size_t, std::size_t)>
    dmanle{"PDSQLCOR", "DMANLE"};

// The comparison is exact, so small letters are refused, and so is the blank that callers put for
// an empty argument. The letter becomes part of pool variable names: S gives $VIEWS_ and $VS_.
bool valid_mode(char m) { return m == 'S' || m == 'I' || m == 'U' || m == 'D'; }

// A blank-padded copy of an argument of its width.
template <std::size_t N>
struct Field {
    // There is no terminating zero, so the width N has to travel with the pointer in each call.
    char c[N];
    Field(const char* s, std::size_t n) {
        std::memset(c, ' ', N);
        // A longer argument is cut to N bytes without notice; a shorter one keeps the blanks set
        // before.
        std::memcpy(c, s, std::min(n, N));
    }
};

// 16410 with a string routine's code and the text concerned.
int bad_string_view_names(int* ier, int err, std::string_view text) {
    *ier = host::post_error(kBadNameViewNames, {text}, {err});
    return 1;
}

// The host's name test; a refused name gives 16410 with the test's code and the name.
bool refused(const char* name, std::size_t n, int* ier) {
    const int len = int(n);
    int cls = 0, sig = 0, err = 0;
    // Both the return value and err must be zero. A refusal with err 0 is still reported, with
    // code 0.
    if (crktst(name, &len, &cls, &sig, &err, n) == 0 && err == 0) return false;
    bad_string_view_names(ier, err, {name, n});
    return true;
}

// The name packed (crktas) into a blank-padded field of its width, with its length.
template <std::size_t N>
bool packed(const char* s, std::size_t n, Field<N>* out, int* len, int* err) {
    *out = Field<N>(s, n);
    *len = int(N);
    // len goes in as the full width and comes back as the packed length. The work is done on the
    // copy, so the caller's text stays as it was.
    return crktas(out->c, len, err, N) == 0 && *err == 0;
}

std::string_view lp_text_view_names(const char* v, std::size_t n) {
    const int len = std::int16_t(host::load_be16(v));
    // A negative length gives an empty text and one beyond the buffer is cut: 500 in a 36-byte
    // buffer becomes 34. The view points into v and changes with it; n must be at least 2.
    return {v + 2, std::size_t(std::clamp<int>(len, 0, int(n) - 2))};
}

void set_lp(char* v, std::size_t n, std::string_view s) {
    // Text that does not fit is cut silently, so callers that must not lose characters check the
    // size first. Bytes behind the text keep their old content.
    const std::size_t k = std::min(s.size(), n - 2);
    host::store_be16(v, std::uint16_t(k));
    std::memcpy(v + 2, s.data(), k);
}

// The dictionary's current environment, switched to an environment for the time of a routine.
class Switch {
public:
    // Mode 1 declares the environment until restore(); mode 0 leaves it current.
    int to(const char* env, int mode, int* ier) {
        char owner[kEnvViewNames];
        if (dmcqow(owner, ier, kEnvViewNames)) return 1;
        // When the environment is already current nothing is switched, on_ stays false and
        // restore() has nothing to do. The comparison covers 8 bytes, so env must be blank-padded.
        if (std::memcmp(owner, env, kEnvViewNames) == 0) return 0;
        Field<kQualified> key(env, kEnvViewNames);
        int len = int(kQualified), err = 0, joined = 0;
        const int one = 1;
        if (crktas(key.c, &len, &err, kQualified) || err ||
            crkcct(key.c, &len, ".", &one, key.c, &joined, &err, kQualified, 1, kQualified) || err)
            return bad_string_view_names(ier, err, {key.c, kQualified});
        if (dmccev(&mode, key.c, ier, kQualified)) return 1;
        // Set only after a successful switch with mode 1. There is no destructor, so each way out
        // of a routine that used mode 1 has to call restore() or undo().
        on_ = mode == 1;
        return 0;
    }
    int restore(int* ier) {
        if (!on_) return 0;
        // Cleared before the call, so a restore that fails is not tried a second time.
        on_ = false;
        const int one = 1;
        return dmcrev(&one, ier);
    }
    // On a failure path: the routine's ier stays.
    void undo() {
        int scratch = 0;
        restore(&scratch);
    }

private:
    bool on_ = false;
};

}  // namespace

extern "C" {

// Creates the macro $VIEW<mode>_<table> unless the pool already has it, in which case the result
// is 2. For mode S, environment PROD and table T1, $VIEWS_T1 receives the value of $VS_PROD.T1 if
// that override can be read, and PROD.T1 otherwise.
int dmgcvu(const char* environment, const char* table, const char* mode, int* ier, std::size_t environment_len,
           std::size_t table_len, std::size_t mode_len) {
    static Block b = host::dmtrace::block("DMGCVU");
    // Each buffer has 2 bytes for the length ahead of its text. Being static, they are one set for
    // all calls, so calls must not overlap.
    static char vname[2 + kMacro], ref[2 + kMacro], tab[2 + kTableViewNames], oname[2 + kMacro], value[2 + kMacro];
    Trace t(b, Trace::kRoutineEntry);
    *ier = 0;
    const Field<kEnvViewNames> env(environment, environment_len);
    const Field<kTableViewNames> tb(table, table_len);
    {
        Field<kEnvViewNames> probe = env;
        int n = 0, e = 0;
        dmqdi1(probe.c, &n, &e, kEnvViewNames);
    }
    const char m = mode_len > 0 ? mode[0] : ' ';
    if (!valid_mode(m)) return *ier = kBadMode, t.fail(ier);
    // The names become statement text through the macro: anything but a name is refused here.
    if (refused(env.c, kEnvViewNames, ier) || refused(tb.c, kTableViewNames, ier)) return t.fail(ier);

    // From here on the other environment may be current. Successful exits use restore(), whose
    // error counts; failing exits use undo(), which leaves the first error in ier.
    Switch sw;
    if (sw.to(env.c, 1, ier)) return t.fail(ier);
    Field<kTableViewNames> tp(tb.c, kTableViewNames);
    int tlen = 0, err = 0;
    if (!packed(tb.c, kTableViewNames, &tp, &tlen, &err)) return sw.undo(), bad_string_view_names(ier, err, {tb.c, kTableViewNames}), t.fail(ier);
    const std::string macro = std::string("$VIEW") + m + "_" + std::string(tp.c, std::size_t(tlen));
    if (macro.size() > kMacro) return sw.undo(), bad_string_view_names(ier, 0, macro), t.fail(ier);
    const Field<kMacro> mf(macro.data(), macro.size());
    if (dbc2vf(vname, mf.c, &err, sizeof vname, kMacro) || err) return sw.undo(), bad_string_view_names(ier, err, macro), t.fail(ier);

    // Only the existence of the macro matters; its value is not looked at and stays unchanged,
    // even if it names another environment.
    if (dmparr(&kGlobalKindViewNames, vname, value, ier, sizeof vname, sizeof value) == 0) {
        if (sw.restore(ier)) return t.fail(ier);
        t.line("Exit on warning RETURN 2", 2);
        *ier = 0;
        if (t.level() > 0) dmtfok();
        return 2;
    }

    // The default reference environment.table, and the name of its override.
    const std::string oprefix = std::string("$V") + m + "_";
    const Field<kMacro> of(oprefix.data(), oprefix.size());
    // The order is binding: ref must hold environment, point and table before it is appended to
    // the override prefix in oname. The chain stops at the first failing step, so err holds that
    // step's code.
    const bool text_ok = dbc2vf(ref, env.c, &err, sizeof ref, kEnvViewNames) == 0 && dbc2ae(ref, "0 .", &err, sizeof ref, 3) == 0 &&
                         dbc2vf(tab, tb.c, &err, sizeof tab, kTableViewNames) == 0 &&
                         dbc2ae(ref, tab, &err, sizeof ref, sizeof tab) == 0 &&
                         dbc2vf(oname, of.c, &err, sizeof oname, kMacro) == 0 &&
                         dbc2ae(oname, ref, &err, sizeof oname, sizeof ref) == 0;
    if (!text_ok) {
        t.line("Exit on ABEND", 2);
        dberab();
        sw.undo();
        *ier = err;
        return t.fail(ier);
    }
    const char* val = ref;
    std::size_t val_len = sizeof ref;
    // Any failure of this read keeps the default reference, and ier is cleared afterwards. Pointer
    // and size change together because both go to the write.
    if (dmparr(&kGlobalKindViewNames, oname, value, ier, sizeof oname, sizeof value) == 0) {
        val = value;
        val_len = sizeof value;
    }
    *ier = 0;
    // Written before restore(), so the write, like the two reads, runs with the requested
    // environment current.
    if (dmparw(&kGlobalKindViewNames, vname, val, ier, sizeof vname, val_len)) return sw.undo(), t.fail(ier);
    if (sw.restore(ier)) return t.fail(ier);
    return t.ok(ier);
}

// Runs dmgcvu with a trace line for each outcome. Both names are tested here first so that the
// trace tells which one was refused; the mode is left to dmgcvu. A result of 2, macro already
// present, is passed on and is no failure.
int dmgcvv(const char* environment, const char* table, const char* mode, int* ier, std::size_t environment_len,
           std::size_t table_len, std::size_t mode_len) {
    static Block b = host::dmtrace::block("DMGCVV");
    Trace t(b, Trace::kRoutineEntry);
    const Field<kEnvViewNames> env(environment, environment_len);
    const Field<kTableViewNames> tb(table, table_len);
    if (refused(env.c, kEnvViewNames, ier)) return t.line("SEQ 3001", 2), t.fail(ier);
    if (refused(tb.c, kTableViewNames, ier)) return t.line("SEQ 3011", 2), t.fail(ier);
    const int r = dmgcvu(env.c, tb.c, mode, ier, kEnvViewNames, kTableViewNames, mode_len);
    if (r == 2) t.line("SEQ 9400", 2);
    if (r == 1) return t.line("SEQ 9500", 2), t.fail(ier);
    if (t.level() > 0) dmtfok();
    return r;
}

// Replaces environment.table by its override for the mode, or returns the name itself when there
// is none. It sets ier itself to 1 for an environment part over 8 characters, 2 for a table part
// over 18, 3 for a negative value length and 4 for a bad mode; other failures carry host codes.
int dbcpvu(const char* mode, const char* name, char* value, int* ier, std::size_t mode_len, std::size_t name_len,
           std::size_t value_len) {
    static Block b = host::dmtrace::block("DBCPVU");
    static char vname[2 + 64], buf[30];
    Trace t(b, Trace::kRoutineEntry);
    const char m = mode_len > 0 ? mode[0] : ' ';
    if (!valid_mode(m)) return *ier = 4, t.fail(ier);
    const Field<kQualified> q(name, name_len);
    char before[kQualified], after[kQualified], envp[kQualified], tabp[kQualified];
    const int n = int(kQualified), one = 1;
    int bl = 0, al = 0, found = 0, err = 0, el = int(kQualified), tl = int(kQualified);
    const int mode3 = 3;
    // A name without a point ends here too, with found 0 and error 16410. The lengths el and tl go
    // in as the room of 27 and come back as the actual lengths.
    if (crksrc(q.c, &n, ".", &one, before, &bl, after, &al, &found, &err, kQualified, 1, kQualified, kQualified) ||
        err || !found || crksup(&mode3, before, &bl, envp, &el, &err, kQualified, kQualified) || err ||
        crksup(&mode3, after, &al, tabp, &tl, &err, kQualified, kQualified) || err)
        return bad_string_view_names(ier, err, {q.c, kQualified}), t.fail(ier);
    // Each part had room for 27 characters, so the real limits are checked only now: ABCDEFGHI.T1
    // has an environment part of 9 and gives 1.
    if (el > int(kEnvViewNames)) return *ier = 1, t.fail(ier);
    if (tl > int(kTableViewNames)) return *ier = 2, t.fail(ier);
    // At most 4 + 8 + 1 + 18 = 31 characters, so set_lp never cuts the name.
    set_lp(vname, sizeof vname,
           std::string("$V") + m + "_" + std::string(envp, std::size_t(el)) + "." + std::string(tabp, std::size_t(tl)));
    // At most 27 bytes of value are written; a wider receiving field keeps its remaining bytes.
    const std::size_t out = std::min(value_len, kQualified);
    if (dmparr(&kGlobalKindViewNames, vname, buf, ier, sizeof vname, sizeof buf)) {
        // Only code 16277 means that no override exists; other read errors are passed on.
        if (*ier != kMissingViewNames) return t.fail(ier);
        std::memset(value, ' ', out);
        std::memcpy(value, q.c, out);
        return t.ok(ier);
    }
    // Tested before lp_text_view_names, which would turn a negative length into an empty text.
    if (std::int16_t(host::load_be16(buf)) < 0) return *ier = 3, t.fail(ier);
    const std::string_view v = lp_text_view_names(buf, sizeof buf);
    std::memset(value, ' ', out);
    std::memcpy(value, v.data(), std::min(v.size(), out));
    return t.ok(ier);
}

// Reads the override for mode S only. It returns 0 whether or not the variable was found, so
// callers must look at ier. The value is delivered as dmparr writes it, with the length in front.
int dmverv(const char* environment, const char* table, char* value, int* ier, std::size_t environment_len,
           std::size_t table_len, std::size_t value_len) {
    static Block b = host::dmtrace::block("DMVERV");
    static char vname[2 + 64], tab[2 + kTableViewNames];
    Trace t(b, Trace::kRoutineEntry);
    *ier = 0;
    const Field<kEnvViewNames> env(environment, environment_len);
    const Field<kTableViewNames> tb(table, table_len);
    Switch sw;
    // Mode 0 means there is nothing to restore: the environment stays current after the return.
    if (sw.to(env.c, 0, ier)) return t.line("SEQ 3001", 2), t.fail(ier);
    Field<kEnvViewNames> ep = env;
    Field<kTableViewNames> tp = tb;
    int el = 0, tl = 0, err = 0;
    if (!packed(env.c, kEnvViewNames, &ep, &el, &err)) return bad_string_view_names(ier, err, {env.c, kEnvViewNames}), t.line("SEQ 3001", 2), t.fail(ier);
    if (!packed(tb.c, kTableViewNames, &tp, &tl, &err)) return bad_string_view_names(ier, err, {tb.c, kTableViewNames}), t.line("SEQ 3021", 2), t.fail(ier);
    const std::string prefix = "$VS_" + std::string(ep.c, std::size_t(el));
    const Field<64> pf(prefix.data(), prefix.size());
    if (dbc2vf(vname, pf.c, &err, sizeof vname, 64) || dbc2ae(vname, "0 .", &err, sizeof vname, 3) ||
        dbc2vf(tab, tp.c, &err, sizeof tab, kTableViewNames) || dbc2ae(vname, tab, &err, sizeof vname, sizeof tab))
        return bad_string_view_names(ier, err, prefix + "." + std::string(tp.c, std::size_t(tl))), t.line("SEQ 3011", 2),
               t.fail(ier);
    int e = 0;
    dmparr(&kGlobalKindViewNames, vname, value, &e, sizeof vname, value_len);
    *ier = e;
    if (t.level() > 0) dmtfok();
    return 0;
}

// Joins the values of two pool variables, with a separator between them, into a third. Both are
// read before anything is written, so the target may be one of the two.
int dmgcvw(const char* first, const char* second, const char* target, int* ier, std::size_t first_len,
           std::size_t second_len, std::size_t target_len) {
    static Block b = host::dmtrace::block("DMGCVW");
    static char n1[2 + 30], n2[2 + 30], nt[2 + 30], v1[2 + kLong], v2[2 + kLong];
    Trace t(b, Trace::kRoutineEntry);
    int err = 0;
    // Variable names count over their first 30 characters.
    if (dbc2vf(n1, first, &err, sizeof n1, std::min<std::size_t>(first_len, 30)) ||
        dbc2vf(n2, second, &err, sizeof n2, std::min<std::size_t>(second_len, 30)) ||
        dbc2vf(nt, target, &err, sizeof nt, std::min<std::size_t>(target_len, 30))) {
        dberab();
        return *ier = err, t.fail(ier);
    }
    if (dmparr(&kGlobalKindViewNames, n1, v1, ier, sizeof n1, sizeof v1) || dmparr(&kGlobalKindViewNames, n2, v2, ier, sizeof n2, sizeof v2))
        return t.fail(ier);
    // A joined value that does not fit is not written: the target keeps what it held.
    if (dbc2ae(v1, "0  ; ", &err, sizeof v1, 5) || dbc2ae(v1, v2, &err, sizeof v1, sizeof v2)) {
        dberab();
        return *ier = err, t.fail(ier);
    }
    // Code 20015 from the write is accepted as success.
    if (dmparw(&kGlobalKindViewNames, nt, v1, ier, sizeof nt, sizeof v1) && *ier != kWrittenAnyway) return t.fail(ier);
    return t.ok(ier);
}

// Splits the text of a pool variable into definitions and stores each as its own variable. A.B =
// 'X' stores X under A.B, and C.D without a value stores one blank.
int dmgcdf(const char* name, int* ier, std::size_t name_len) {
    static Block b = host::dmtrace::block("DMGCDF");
    static char vname[2 + 64], text[2 + kDefinitions], dname[2 + kDefName], dvalue[2 + kDefValue];
    // A definition with a value takes 5 tokens and its separator 1, so 300 tokens hold 50 of them.
    static int kinds[kMaxTokensViewNames], starts[kMaxTokensViewNames], lengths[kMaxTokensViewNames];
    Trace t(b, Trace::kRoutineEntry);
    int err = 0;
    if (dbc2vf(vname, name, &err, sizeof vname, std::min<std::size_t>(name_len, 64))) {
        dberab();
        return *ier = err, t.fail(ier);
    }
    if (dmparr(&kGlobalKindViewNames, vname, text, ier, sizeof vname, sizeof text)) return t.fail(ier);
    const std::string_view s = lp_text_view_names(text, sizeof text);
    const int len = int(s.size()), room = kMaxTokensViewNames, mode = 0;
    int count = 0;
    if (dmanle(s.data(), &mode, &len, &room, kinds, starts, lengths, &count, ier, name, s.size(), name_len))
        return t.fail(ier);
    // Starts count from 1: start 1 with length 3 is the first three characters.
    auto token = [&](int i) { return s.substr(std::size_t(starts[i] - 1), std::size_t(lengths[i])); };
    // A token of another kind than the grammar wants at position i (1-based for the report).
    auto syntax = [&](int i) {
        const int position = i + 1;
        dmg105(starts, lengths, &position, s.data(), vname, ier);
        // Guarantees a nonzero code when dmg105 leaves none.
        if (*ier == 0) *ier = 105;
        t.line("SEQ 200", 2);
        return t.fail(ier);
    };
    auto cut_off = [&]() {
        dmg106(name, ier, name_len);
        if (*ier == 0) *ier = 106;
        t.line("SEQ 210", 2);
        return t.fail(ier);
    };
    // Token by token: the end of the list cuts a definition off, a token of another kind is a
    // syntax error.
    for (int i = 0; i < count;) {
        if (kinds[i] != kNameViewNames) return syntax(i);
        // The end is tested before each kind is read, because the static arrays may hold tokens of
        // an earlier call beyond count.
        if (i + 1 >= count) return cut_off();
        if (kinds[i + 1] != kPoint) return syntax(i + 1);
        if (i + 2 >= count) return cut_off();
        if (kinds[i + 2] != kNameViewNames) return syntax(i + 2);
        const std::string var = std::string(token(i)) + "." + std::string(token(i + 2));
        std::string val = " ";
        i += 3;
        if (i < count) {
            if (kinds[i] == kEquals) {
                if (i + 1 >= count) return cut_off();
                if (kinds[i + 1] != kQuoted) return syntax(i + 1);
                const std::string_view q = token(i + 1);
                // Drops the quote at each end, so the token needs both. Quotes inside are kept as
                // they stand, and '' gives an empty value, not the blank.
                val = std::string(q.substr(1, q.size() - 2));
                i += 2;
                if (i < count && kinds[i] != kSeparator) return syntax(i);
            } else if (kinds[i] != kSeparator) {
                return syntax(i);
            }
            // Steps over the separator. After a last value i goes one past count, which also ends
            // the loop: 5 tokens take i from 0 to 3, 5 and 6. A separator at the very end is
            // accepted.
            ++i;
        }
        // Refused here because set_lp would cut the text and store it under another name.
        if (var.size() > kDefName) return bad_string_view_names(ier, 0, var), t.fail(ier);
        if (val.size() > kDefValue) return bad_string_view_names(ier, 0, val), t.fail(ier);
        set_lp(dname, sizeof dname, var);
        set_lp(dvalue, sizeof dvalue, val);
        // Passes only the bytes just filled, since older text may follow in the buffers.
        // Definitions stored before a later syntax error stay in the pool.
        if (dmparw(&kPrivateKindViewNames, dname, dvalue, ier, 2 + var.size(), 2 + val.size())) return t.fail(ier);
    }
    return t.ok(ier);
}

}  // extern "C"
