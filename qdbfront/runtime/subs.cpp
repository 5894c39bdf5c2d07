// Dollar substitution: references to symbolic variables in a statement text replaced by their
// values.
#include <algorithm>
#include <cstring>
#include <string>

#include "host/callconv.h"
#include "host/strings/strings.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/pools.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/runtime/trace.h"

namespace {

// The characters that end an unquoted name and that may stand before a reference: the quotes
// (not used by the searches), the blank, then the fifteen delimiters.
constexpr char kDelimiters[] = "'\" +-*/(),.?<>=;^|";
// Both pointers share the one table, so a change in the order of its first three characters
// changes both sets.
constexpr const char* kNameEnd = kDelimiters + 2;  // the blank and the fifteen
constexpr const char* kBefore = kDelimiters + 3;   // the fifteen

// Buffers that live through all substitutions of one statement. The capacities of 62 and 1022 plus
// the two-byte length prefix give the sizes 64 and 1024 that are passed to the lookup routine.
struct Work {
    std::int32_t word = 0;
    qdb::Varchar name{62};
    qdb::Varchar value{1022};
};

// Edits the text in place in the caller's output buffer. scan() finds the references, reference()
// isolates a name and replaces it, and value() obtains the replacement. Errors take two ways:
// failed() reports to the communication area at once, while pending() just keeps a number that the
// caller must fetch with pending_error() and report after the scan.
class Substitution {
public:
    Substitution(char* out, std::size_t out_len, DbLookup lookup, char* context, std::size_t context_len,
                 int* count, qdb::Dbca* dbca)
        : out_(out), out_len_(out_len), lookup_(lookup), context_(context), context_len_(context_len),
          count_(count), dbca_(dbca) {}

    // Scans the output; false when a string routine failed and was reported.
    bool scan() {
        // Positions count from 1, as the string routines expect, hence the "- 1" at each access
        // through text().
        int p = 1;
        // A value that reproduces its own reference would be substituted without end.
        const int bound = std::max(1024, qdb::vc_capacity(out_len_));
        // Length and run are determined anew after each substitution because the text has moved. p
        // stays where the reference began, so the inserted value is scanned too: a value "&B"
        // leads to a lookup of B.
        while (true) {
            int l = 0;
            if (dbc2rl(out_, &l, out_len_)) return failed("DBC2RL", l);
            if (p > l) return true;
            int kind = 0, n = 0, err = 0;
            crkfmp(text(), &l, &p, &kind, &n, &err, 1);
            if (err) return failed("CRKFMP", err);
            // Runs of a nonzero kind are stepped over whole; references are searched for in runs
            // of kind 0.
            if (kind != 0) {
                p += n;
                continue;
            }
            const int run = p, run_end = p + n - 1;
            bool substituted = false;
            while (p <= run_end && !substituted) {
                const char c = text()[p - 1];
                // References inside a quoted string are left alone. The string may reach beyond
                // the run, since its end is sought up to l; p then lies behind run_end, the inner
                // loop ends and the next run starts after the quote.
                if (c == '\'' || c == '"') {
                    int close = 0;
                    if (!closing(p, l, c, close)) return false;
                    if (close == 0) return pending(315);
                    p = close + 1;
                } else if (c != '&') {
                    ++p;
                } else {
                    // Checked before the next substitution, so a value that contains its own name
                    // stops with error 730 once count reaches the bound. The context is then the
                    // name substituted last.
                    if (*count_ >= bound) return pending(730, name_text());
                    const int r = reference(p, run, l);
                    // reference() gives -1 for a pending error and for one already reported. In
                    // the second case pending_ is still 0, so dbsubs does not report again.
                    if (r < 0) return r == -1;  // reported or pending
                    substituted = true;
                }
            }
        }
    }

    int pending_error() const { return pending_; }

private:
    char* text() { return qdb::vc_text(out_); }
    std::string name_text() const { return std::string(work_.name.text()); }

    // The closing quote of a quoted string that opens at p: close = its position, 0 when none.
    bool closing(int p, int l, char quote, int& close) {
        // For 'A''B' opened at 1, the search from 2 finds the quote at 3, sees its twin at 4 and
        // goes on from 5; the quote at 6 is the last character and closes the string.
        int from = p + 1;
        while (from <= l) {
            const int len = l - from + 1, one = 1;
            int pos = 0, err = 0;
            crksrm(text() + from - 1, &len, &quote, &one, &pos, nullptr, nullptr, &err, 1, 1, 1);
            if (err) return failed("CRKSRM", err);
            if (pos == 0) break;
            // pos counts from the start of the searched part, so it is turned back into a position
            // in the whole text.
            const int q = from + pos - 1;
            if (q < l && text()[q] == quote) {
                from = q + 2;  // a doubled quote belongs to the string
                continue;
            }
            close = q;
            return true;
        }
        // A missing closing quote is not a failure of the routine: the result is true with close =
        // 0, and the callers make error 315 of it.
        close = 0;
        return true;
    }

    // The reference at a: 0 when substituted, -1 when an error is pending or was reported.
    int reference(int a, int run, int l) {
        // A reference may stand at the start of the text or of its run; otherwise a blank or a
        // delimiter must precede it. A&B within one run gives error 740, and the context starts
        // with the character before the "&".
        if (a != 1 && a != run) {
            const char before = text()[a - 2];
            if (before != ' ' && !std::strchr(kBefore, before)) {
                set_context(std::string_view(text() + a - 2, static_cast<std::size_t>(l - a + 2)));
                pending(740);
                return -1;
            }
        }
        int ref_len = 0;
        if (a < l && text()[a] == '"') {
            int close = 0;
            if (!closing(a + 1, l, '"', close)) return -1;
            if (close == 0) return pending(315), -1;
            // For &"AB" at 1 the closing quote is at 5: the name has 5 - 1 - 2 = 2 characters and
            // the reference 5. A name over 62 characters is cut, but ref_len still covers all of
            // it, so no remainder stays in the text.
            const int nlen = std::min(close - a - 2, 62);
            work_.name.assign(std::string_view(text() + a + 1, static_cast<std::size_t>(nlen)));
            ref_len = close - a + 1;
        } else {
            // The name is taken as a substring behind the "&".
            const int from = a + 1, all = -1;
            int code = 0;
            qdb::Varchar rest(32767);
            if (dbc2el(rest.data(), out_, &from, &all, &code, rest.size(), out_len_))
                return failed("DBC2EL", code), -1;
            const std::string_view r = rest.text();
            // Without a delimiter the name runs to the end of the text. In "&AB.C" it has 2
            // characters and the reference 3, so the point is kept in the text.
            const std::size_t end = std::min(r.find_first_of(kNameEnd), r.size());
            ref_len = static_cast<int>(end) + 1;
            if (ref_len > 64) {
                set_context(std::string_view(text() + a - 1, static_cast<std::size_t>(ref_len)));
                return pending(767), -1;
            }
            work_.name.assign(r.substr(0, end));
        }
        if (!value()) {
            set_context(name_text());
            return pending(750), -1;
        }
        // The reference is deleted before the value is inserted at the same position. If the
        // insertion gives a nonzero code, the text is therefore left without either.
        int code = 0;
        if (dbc2de(out_, &a, &ref_len, &code, out_len_)) return failed("DBC2DE", code), -1;
        const int one = 1, whole = work_.value.length();
        dbc2il(out_, &a, work_.value.data(), &one, &whole, &code, out_len_, work_.value.size());
        if (code != 0) {
            set_context(name_text());
            return pending(730), -1;
        }
        // Counted after the insertion, so the caller's count holds completed substitutions.
        ++*count_;
        return 0;
    }

    // The value of the name in work_.name: built in, or from the lookup routine.
    bool value() {
        const std::string_view name = work_.name.text();
        // Trailing blanks are ignored when comparing with the two built-in names. These never
        // reach the lookup routine.
        const bool sysi = host::rtrim(name) == "DBSYSI", sysa = host::rtrim(name) == "DBSYSA";
        if (sysi || sysa) {
            char id[8], lit[19];
            if (!qdb::system_id(id)) return false;
            dbchhx(id, lit, 8, 19);
            // DBSYSI takes the 19 characters of this conversion as they are. DBSYSA converts the
            // eight characters from index 10 on once more, into a second buffer because the source
            // lies inside lit.
            if (sysa) {
                char again[19];
                dbchhx(lit + 10, again, 8, 19);
                std::memcpy(lit, again, 19);
            }
            work_.value.assign(std::string_view(lit, 19));
            return true;
        }
        int code = 0;
        // The buffer is reused, so the length is cleared first; a lookup that leaves it alone then
        // yields an empty value and not that of the previous name.
        work_.value.set_length(0);
        lookup_(work_.name.data(), work_.value.data(), &work_.word, &code, 64, 1024);
        return code == 0;
    }

    void set_context(std::string_view s) { qdb::put_fixed(context_, context_len_, s); }

    // The result is true so that scan() can return it directly: the scan is over, and the error
    // number waits for dbsubs. Without ctx an earlier set_context() stays in force.
    bool pending(int e, std::string_view ctx = {}) {
        if (!ctx.empty()) set_context(ctx);
        pending_ = e;
        return true;
    }

    bool failed(const char* routine, int code) {
        dbc2rr("DBSUBS  ", qdb::fixed(routine, 8).data(), &code, dbca_, 8, 8);
        reported_ = true;
        return false;
    }

    char* out_;
    std::size_t out_len_;
    DbLookup lookup_;
    char* context_;
    std::size_t context_len_;
    int* count_;
    qdb::Dbca* dbca_;
    Work work_;
    int pending_ = 0;
    bool reported_ = false;
};

void trace_text(int unit, const char* label, const char* v) {
    const int l = qdb::vc_prefix(v);
    // A negative length is shown as it is, with an empty text. The closing "<" makes trailing
    // blanks visible.
    qdb::write_unit(unit, std::string(label) + std::to_string(l) + " " +
                              std::string(qdb::vc_text(v), static_cast<std::size_t>(std::max(l, 0))) + "<");
}

}  // namespace

extern "C" {

int dbsubs(const char* in, char* out, DbLookup lookup, char* context, int* count, qdb::Dbca* dbca,
           size_t in_len, size_t out_len, size_t context_len) {
    dbca->dbcod = 0;
    *count = 0;
    const qdb::TraceSwitch& et = qdb::areas().dbctra;
    int level = 0;
    // dbtqry is asked just when the switch is on; otherwise level stays 0 and nothing is traced.
    if (et.level > 0) dbtqry("DBSUBS", &level, 6);
    if (level > 1) {
        qdb::Varchar shown(32767);
        int code = 0;
        orc2se(shown.data(), in, &code, shown.size(), in_len);
        trace_text(et.unit, "DBSUBS  -190- ENTREE=", shown.data());
    }
    if (level > 2) {
        int rc = 0;
        char global[27];
        dbsvpr(qdb::pools::name27("$LOCAL").data(), &rc, 27);
        dbsvpr(qdb::pools::name27("$GLOBAL_TEMP").data(), &rc, 27);
        dbswgp("GL__", global, &rc, 4, 27);
        if (rc == 0) dbsvpr(global, &rc, 27);
    }
    int code = 0;
    // The input is copied to the output first and all substitution works on that copy. If the copy
    // fails, no scan takes place and error 2070 is reported.
    dbk2se(out, in, &code, out_len, in_len);
    if (code != 0) {
        char params[3][80];
        qdb::put_fixed(params[0], 80, "IN A STRING");
        qdb::put_fixed(params[1], 80, "DBSUBS");
        qdb::put_fixed(params[2], 80, "DBK2SE");
        const int e = 2070, n = 3;
        dberd2(dbca, "DBSUBS", &e, &n, params[0], 6, 80);
    } else {
        Substitution s(out, out_len, lookup, context, context_len, count, dbca);
        // A false result means that the error is already in the communication area; true may still
        // carry a pending one, reported here.
        if (s.scan() && s.pending_error() != 0) {
            const int e = s.pending_error();
            char param[80];
            qdb::put_fixed(param, 80, std::string_view(context, std::min<size_t>(context_len, 80)));
            // Error 315 sets no context and goes out without a parameter; the others pass the
            // context, cut to 80 characters.
            const int n = e == 315 ? 0 : 1;
            dberd2(dbca, "DBSUBS", &e, &n, param, 6, 80);
        }
    }
    // The output is traced after errors as well, and may then be partly substituted.
    if (level > 1) {
        trace_text(et.unit, "DBSUBS  -468- SORTIE=", out);
        qdb::write_unit(et.unit, "DBSUBS  -469- IERCOD=" + std::to_string(static_cast<int>(dbca->dbcod)));
    }
    return 0;
}

}  // extern "C"
