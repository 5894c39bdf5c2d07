// Insert and update statements made ready to run with host variables: rewritten as a PREPARE
// statement over the table's view macro, or with one column's value taken out and a parameter
// marker put in its place. Texts only: nothing runs.
//
// Both work on the words the front end's analyser finds, so a value (a quoted text holding
// quotes, markers or comment openers) is one word and is taken out or kept whole; the prepared
// statement's name goes into the text and must pass the host's name test.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/strings/strings.h"
#include "host/strings/trim.h"
#include "pdqryobj/pdqryobj.h"
#include "pdsqlcor/field_widths.h"
#include "host/dbdriver/dbca.h"

namespace {

const host::Bound<int(const char*, int*, const int*, int*, int*, int*, int*, int*, void*, std::size_t, std::size_t)>
    dbanle{"QDBFRONT", "DBANLE"};

constexpr int kComma = 106, kOpen = 104;
using pdsql::width::kBadString;
constexpr int kFirstKeyword = 500, kLastKeyword = 665;
constexpr std::size_t kVarcharRoom = 32767, kParam = 80, kHeader = 52, kView = 35, kViewTable = 27;
using pdsql::width::kValue;

// The words of a statement: text positions from 1, lengths and kinds.
struct Words {
    std::string_view text;
    std::vector<int> start, len, kind;
    int n = 0;
    std::string_view word(int i) const {  // 1-based; empty past the last word
        if (i < 1 || i > n) return {};
        return text.substr(std::size_t(start[std::size_t(i - 1)] - 1), std::size_t(len[std::size_t(i - 1)]));
    }
    bool named(int i) const {  // a name or a keyword
        const int k = i >= 1 && i <= n ? kind[std::size_t(i - 1)] : -1;
        return k == 0 || (k >= kFirstKeyword && k <= kLastKeyword);
    }
    int kind_of(int i) const { return i >= 1 && i <= n ? kind[std::size_t(i - 1)] : -1; }
    // 80 characters of the statement from the word's start (from the start for 0).
    std::string_view from(int i) const {
        const std::size_t at = i >= 1 && i <= n ? std::size_t(start[std::size_t(i - 1)] - 1) : 0;
        return text.substr(at, kParam);
    }
};

int refusedPreparedStatements(int* ier, std::string_view text, int code = 0) {
    *ier = host::post_error(kBadString, {text}, {code});
    return 1;
}

// The statement's words, at most cap of them; false with ier set when it cannot be analysed.
bool analyse(const char* statement, std::size_t statement_len, int cap, Words& w, int* ier) {
    w.text = host::rtrim({statement, statement_len});
    if (w.text.size() > kVarcharRoom)
        return refusedPreparedStatements(ier, w.text.substr(0, kParam)), false;
    std::string var(w.text.size() + 2, ' ');
    if (dbc2vf(var.data(), statement, ier, var.size(), statement_len) || *ier != 0) {
        dberab();
        if (*ier == 0) *ier = 1;
        return false;
    }
    w.start.assign(std::size_t(cap), 0);
    w.len.assign(std::size_t(cap), 0);
    w.kind.assign(std::size_t(cap), 0);
    qdb::Dbca ca{};
    int pos = 3, count = cap, status = 0;
    const int stop = -1;
    dbanle(var.data(), &pos, &stop, w.start.data(), w.len.data(), w.kind.data(), &count, &status, &ca, var.size(),
           sizeof ca);
    if (status > 1) return refusedPreparedStatements(ier, w.from(0)), false;
    w.n = std::clamp(count, 0, cap);
    return true;
}

// A blank-padded field of n characters holding s.
std::string field(std::string_view s, std::size_t n) {
    std::string f(s.substr(0, n));
    f.resize(n, ' ');
    return f;
}

// The significant text of a field (leading and trailing blanks gone), by the host's service.
bool significant(const std::string& f, std::string& out, int* ier) {
    const int mode = 3, in = int(f.size());
    int n = int(f.size()), e = 0;
    out.assign(f.size(), ' ');
    if (crksup(&mode, f.data(), &in, out.data(), &n, &e, f.size(), out.size()) || e != 0)
        return refusedPreparedStatements(ier, f, e), false;
    out.resize(std::size_t(std::clamp(n, 0, in)));
    return true;
}

}  // namespace

extern "C" {

int dmmxor(const char* statement, const char* name, char* result, int* kind, int* ier, std::size_t statement_len,
           std::size_t name_len, std::size_t result_len) {
    *ier = 0;
    *kind = 0;
    Words w;
    if (!analyse(statement, statement_len, 100, w, ier)) return 1;
    const auto is = [&](int i, std::string_view k) { return w.word(i) == k; };
    int table = 0, k = 0;
    bool immediate = false;
    if (is(1, "EXECUTE")) {
        immediate = true;
        if (is(3, "PREPARE") && is(6, "INSERT")) table = 8, k = 1;
        else if (is(3, "PREPARE") && is(6, "UPDATE")) table = 7, k = 2;
        else if (is(3, "INSERT")) table = 5, k = 1;
        else if (is(3, "UPDATE")) table = 4, k = 2;
    } else if (is(1, "PREPARE")) {
        if (is(4, "INSERT")) table = 6, k = 1;
        else if (is(4, "UPDATE")) table = 5, k = 2;
    } else if (is(1, "INSERT")) {
        table = 3, k = 1;
    } else if (is(1, "UPDATE")) {
        table = 2, k = 2;
    }
    if (k == 0 || table > w.n) return refusedPreparedStatements(ier, w.from(0));
    // The name stands in the statement: it must be a name.
    char nm[8];
    host::copy_out({name, std::min<std::size_t>(name_len, 8)}, nm, sizeof nm);
    const int eight = 8;
    int cls = 0, sig = 0, code = 0;
    if (crktst(nm, &eight, &cls, &sig, &code, sizeof nm) || code != 0)
        return refusedPreparedStatements(ier, host::rtrim({nm, sizeof nm}), code);

    const std::string header =
        field(std::string(immediate ? "EXECUTE IMMEDIATE PREPARE " : "PREPARE ") + std::string(nm, sizeof nm) +
                  (k == 1 ? " FROM INSERT INTO " : " FROM UPDATE "),
              kHeader);
    const std::string_view word = w.word(table);
    const std::string view = word.substr(0, 2) == "&$"
                                 ? field(word, kView)
                                 : field(std::string(k == 1 ? "&$VIEWI_" : "&$VIEWU_") +
                                             std::string(word.substr(0, kViewTable)),
                                         kView);
    std::string head, tab;
    if (!significant(header, head, ier) || !significant(view, tab, ier)) return 1;
    const std::string_view rest =
        table < w.n ? w.text.substr(std::size_t(w.start[std::size_t(table)] - 1)) : std::string_view{};
    const std::string out = head + " " + tab + " " + std::string(rest);
    if (out.size() > result_len) return refusedPreparedStatements(ier, w.from(0));
    host::copy_out(out, result, result_len);
    *kind = k;
    return 0;
}

int dmmord(const char* statement, const char* column, char* result, char* value, int* verb, int* found, int* ier,
           std::size_t statement_len, std::size_t column_len, std::size_t result_len, std::size_t value_len) {
    *ier = 0;
    *verb = 0;
    *found = 0;
    host::pad(value, std::min(value_len, kValue));
    Words w;
    if (!analyse(statement, statement_len, 300, w, ier)) return 1;
    for (int i = 1; i <= w.n && *verb == 0; ++i) {
        if (!w.named(i)) continue;
        const std::string_view v = w.word(i);
        *verb = v == "INSERT" ? 1 : v == "UPDATE" ? 2 : v == "SELECT" ? 3 : v == "DELETE" ? 4 : 0;
    }
    if (*verb == 0) return refusedPreparedStatements(ier, w.from(0));
    const std::string_view col = host::rtrim({column, std::min<std::size_t>(column_len, 18)});
    const auto is_column = [&](int i) { return w.named(i) && !col.empty() && w.word(i) == col; };

    int at = 0;  // the value's word
    if (*verb == 2) {
        int set = 1;
        while (set <= w.n && !(w.named(set) && w.word(set) == "SET")) ++set;
        for (int j = set + 1; j <= w.n && at == 0; ++j)
            if (is_column(j)) {
                if (j + 2 > w.n) return refusedPreparedStatements(ier, w.from(j));
                at = j + 2;
            }
    } else if (*verb == 1) {
        int commas = 0, c = 0;
        for (int i = 1; i <= w.n && c == 0; ++i) {
            if (w.kind_of(i) == kComma) ++commas;
            else if (is_column(i)) c = i;
        }
        if (c != 0) {
            int values = c + 1;
            while (values <= w.n && !(w.named(values) && w.word(values) == "VALUES")) ++values;
            if (values > w.n) return refusedPreparedStatements(ier, w.from(c));
            int j = values + 1, seen = 0;
            if (commas == 0) {
                while (j <= w.n && w.kind_of(j) != kOpen) ++j;
            } else {
                for (; j <= w.n; ++j)
                    if (w.kind_of(j) == kComma && ++seen == commas) break;
            }
            if (j >= w.n) return refusedPreparedStatements(ier, w.from(values));
            at = j + 1;
        }
    }
    const std::string_view text = w.text;
    if (text.size() > result_len) return refusedPreparedStatements(ier, w.from(0));
    host::copy_out(text, result, result_len);
    if (at == 0) return 0;
    const std::string_view v = w.word(at);
    if (v.size() > std::min(value_len, kValue)) return refusedPreparedStatements(ier, w.from(at));
    host::copy_out(v, value, std::min(value_len, kValue));
    char* p = result + (w.start[std::size_t(at - 1)] - 1);
    std::memset(p, ' ', v.size());
    p[0] = '?';
    *found = 1;
    return 0;
}

}  // extern "C"
