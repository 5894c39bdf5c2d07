// Parts of an environment found by conditions that the user typed on the columns of their
// part-list rows.
#include <cctype>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/strings/case.h"
#include "host/strings/strings.h"
#include "pdsqlcor/routine_trace.h"
#include "spaceops/cursor.h"
#include "spaceops/instances.h"
#include "spaceops/profile_selections.h"
#include "spaceops/spaceops.h"

namespace spaceops {
namespace {

// The one code of pool_variable that is taken as "not set" and cleared; any other code ends the
// routine.
constexpr int kNoVariable = 16277;
constexpr std::size_t kColumnLen = 18, kConditionLen = 87;
// The part of a condition that the host's text check reads, and the code of a refused form (the
// name check's code for a character it does not take).
constexpr int kCheckedLen = 62, kNoCondition = 3;

// A typed condition taken apart and written again from its pieces: an operator of a fixed set
// and literal values (texts between quotes, their quotes doubled again, or plain numbers), so
// that nothing typed can reach the statement but as a value. Empty when the text is no
// condition of that form.
class Condition {
public:
    // Only a view of the text is kept, so the text must outlive the object.
    explicit Condition(std::string_view text) : s_(text) {}

    // Reads from left to right, each helper moving at_ past what it accepted, and writes the
    // operator and values anew. For example, "between 1 and 5" gives " BETWEEN 1 AND 5". The
    // leading blank matters, since the caller puts the result straight after the column name.
    std::string rebuilt() {
        std::string out;
        bool negated = false;
        // A leading NOT is accepted only before LIKE, BETWEEN and IN. "NOT = 5" or "NOT IS NULL"
        // falls through to the empty result.
        if (word("NOT")) negated = true;
        if (!negated && word("IS")) {
            out = word("NOT") ? " IS NOT NULL" : " IS NULL";
            return word("NULL") && end() ? out : std::string();
        }
        if (word("LIKE")) {
            out = negated ? " NOT LIKE " : " LIKE ";
            if (!value(&out, true)) return {};
            if (word("ESCAPE")) {
                out += " ESCAPE ";
                if (!value(&out, true)) return {};
            }
        } else if (word("BETWEEN")) {
            out = negated ? " NOT BETWEEN " : " BETWEEN ";
            if (!value(&out) || !word("AND")) return {};
            out += " AND ";
            if (!value(&out)) return {};
        } else if (word("IN")) {
            out = negated ? " NOT IN ( " : " IN ( ";
            if (!symbol("(")) return {};
            // Each value is followed by ", " and the last pair is cut off after the loop: "IN
            // (1,2)" grows to " IN ( 1, 2, ", is cut to " IN ( 1, 2" and ends as " IN ( 1, 2 )".
            // The body runs before the test, so an empty list "IN ()" is refused.
            do {
                if (!value(&out)) return {};
                out += ", ";
            } while (symbol(","));
            if (!symbol(")")) return {};
            out.resize(out.size() - 2);
            out += " )";
        } else if (!negated) {
            // Two-character operators stand before the single ones. If ">" were tried first, ">=5"
            // would leave "=5", which is no value, and the condition would be refused. The forms
            // "^=" and "!=" are both written as "<>".
            static const char* const ops[] = {"<>", "^=", "!=", "<=", ">=", "=", "<", ">"};
            for (const char* op : ops)
                if (symbol(op)) {
                    out = std::string(" ") + (std::strcmp(op, "^=") == 0 || std::strcmp(op, "!=") == 0 ? "<>" : op) + " ";
                    break;
                }
            if (out.empty() || !value(&out)) return {};
        } else {
            return {};
        }
        // The whole text must be used up. "= 5 OR 1 = 1" reads as the value 5 with text left over,
        // so it gives an empty result.
        return end() ? out : std::string();
    }

private:
    void blanks() {
        while (at_ < s_.size() && s_[at_] == ' ') ++at_;
    }
    bool end() {
        blanks();
        return at_ == s_.size();
    }
    // A keyword, in any case, standing as a word of its own.
    bool word(std::string_view w) {
        // The word passed in must be in capitals, as only the typed text is raised before
        // comparing. On a mismatch at_ has moved past blanks only, so the caller can try the next
        // keyword from the same place.
        blanks();
        if (s_.size() - at_ < w.size()) return false;
        for (std::size_t k = 0; k < w.size(); ++k)
            if (std::toupper(static_cast<unsigned char>(s_[at_ + k])) != w[k]) return false;
        const std::size_t after = at_ + w.size();
        // A letter, digit or underscore right after the keyword means a longer word: "INX" is not
        // IN, while "IN(" is.
        if (after < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[after])) || s_[after] == '_'))
            return false;
        at_ = after;
        return true;
    }
    bool symbol(std::string_view sym) {
        blanks();
        // Near the end of the text substr returns fewer characters, so the comparison fails
        // without reading past the end. It needs at_ to be no greater than the size, which every
        // step of this class keeps.
        if (s_.substr(at_, sym.size()) != sym) return false;
        at_ += sym.size();
        return true;
    }
    // Appends to out only when a complete value was read. With text_only set, as for LIKE and
    // ESCAPE, a number is refused.
    bool value(std::string* out, bool text_only = false) {
        blanks();
        if (at_ < s_.size() && s_[at_] == '\'') {
            std::string v;
            // A doubled quote inside the text stands for one quote and a single one closes it.
            // 'A''B' is held as A'B and written back as 'A''B', so no quote from the value can end
            // the literal early.
            for (std::size_t k = at_ + 1; k < s_.size(); ++k) {
                if (s_[k] != '\'') {
                    v += s_[k];
                } else if (k + 1 < s_.size() && s_[k + 1] == '\'') {
                    v += '\'';
                    ++k;
                } else {
                    at_ = k + 1;
                    *out += "'";
                    for (char c : v) *out += c == '\'' ? std::string("''") : std::string(1, c);
                    *out += "'";
                    return true;
                }
            }
            return false;  // no closing quote
        }
        if (text_only) return false;
        // A number: sign, digits with one point, an exponent.
        const std::size_t from = at_;
        std::size_t k = at_;
        if (k < s_.size() && (s_[k] == '+' || s_[k] == '-')) ++k;
        std::size_t digits = 0;
        bool point = false;
        // The scan stops at a second point, so "1.2.3" ends after "1.2" and is refused by the
        // check on the following character. Both "5." and ".5" pass; a lone "." has no digit and
        // fails.
        for (; k < s_.size(); ++k) {
            if (std::isdigit(static_cast<unsigned char>(s_[k]))) ++digits;
            else if (s_[k] == '.' && !point) point = true;
            else break;
        }
        if (digits == 0) return false;
        if (k < s_.size() && (s_[k] == 'E' || s_[k] == 'e')) {
            std::size_t e = k + 1;
            if (e < s_.size() && (s_[e] == '+' || s_[e] == '-')) ++e;
            const std::size_t first = e;
            while (e < s_.size() && std::isdigit(static_cast<unsigned char>(s_[e]))) ++e;
            // An exponent letter needs at least one digit after it: "5E" and "5E+" are refused,
            // "5E+3" is taken whole.
            if (e == first) return false;
            k = e;
        }
        // A number must be followed by a blank, a comma, a closing bracket or the end, so "12ABC"
        // is not read as 12 with a rest.
        if (k < s_.size() && s_[k] != ' ' && s_[k] != ',' && s_[k] != ')') return false;
        *out += s_.substr(from, k - from);
        at_ = k;
        return true;
    }

    std::string_view s_;
    std::size_t at_ = 0;
};

}  // namespace
}  // namespace spaceops

using namespace spaceops;

// Entry i of conds belongs to the column in entry i of cols, and the conditions are joined with
// AND. With no condition left the statement has no WHERE and selects every part of the table. Each
// part found adds one entry to both partids and envsout, so the two lists stay in step.
extern "C" int csbqnam(const char* env, const int* cols, const int* conds, int* envsout, int* partids, int* spare,
                       int* ier, std::size_t env_len) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBQNAM");
    host::Bracket bracket("CSBQNAM ", ier);
    pdsql::Trace trace(block);
    *ier = 0;
    *envsout = *partids = 0;
    *spare = 0;
    // The lists are released with a code of their own, so that the release does not replace the
    // error already in ier. When the bracket's fail() gives 0, the routine returns 0 too.
    const auto failed = [&] {
        int own = 0;
        free_stacks(envsout, 1, &own);
        free_stacks(partids, 1, &own);
        return bracket.fail() ? trace.failed(*ier) : 0;
    };
    const int eight = 8;
    if (gusini(&eight, envsout, ier) || gusini(&eight, partids, ier)) return failed();

    // Conditions go in upper case unless "$CASE" asks for the text as typed.
    bool upper = true;
    std::string value;
    if (profiles::pool_variable("$CASE", 30, &value, ier)) {
        upper = value.compare(0, 6, "STRING") != 0;
    } else if (*ier == kNoVariable) {
        guerjo();
        *ier = 0;
    } else {
        return failed();
    }

    const std::string e = fixed(std::string_view(env, env_len), 8);
    std::string t;
    if (!qualified_table(e, "PART_LIST", &t, ier)) return failed();
    int size = 0, m = 0;
    if (gusinf(conds, &size, &m, ier)) return failed();
    std::string s = fixed(" DECLARE CURS1 CURSOR FOR SELECT $COID FROM " + t, 94);
    bool written = false;
    for (int i = 1; i <= m; ++i) {
        std::string cond(kConditionLen, ' ');
        if (!read_sized(*conds, i, cond.data(), int(kConditionLen), ier)) return failed();
        const int len = int(kConditionLen);
        int first = 0, last = 0;
        // The position of the last character serves twice: 0 leaves the condition out, and
        // otherwise it cuts off the padding before the condition is parsed.
        if (gumchn(cond.data(), &len, &first, &last, ier, cond.size())) return failed();
        if (last == 0) continue;
        std::string column(kColumnLen, ' ');
        // The column name goes into the statement as it stands, unlike the condition, which is
        // rebuilt; hence the check here.
        if (!read_sized(*cols, i, column.data(), int(kColumnLen), ier) || refused(column, ier, t)) return failed();
        if (int check = 0; host::text_refused(cond.data(), kCheckedLen, &check)) {
            *ier = host::post_error(kRefused, {t}, {check});
            return failed();
        }
        // The whole condition is raised in place, including texts between quotes, so 'abc' is
        // compared as 'ABC'. Keywords do not depend on this, as Condition reads them in any case.
        if (upper) {
            int out = 0;
            if (kjmaju(cond.data(), &len, cond.data(), &out, ier, cond.size(), cond.size())) return failed();
        }
        const std::string rebuilt = Condition(std::string_view(cond).substr(0, std::size_t(last))).rebuilt();
        if (rebuilt.empty()) {
            *ier = host::post_error(kRefused, {t}, {kNoCondition});
            return failed();
        }
        s += written ? " AND " : " WHERE ";
        s += column + rebuilt;
        written = true;
    }
    s += " ; ";
    // A list of many conditions can outgrow the statement limit; it is refused here, before a
    // cursor exists.
    if (s.size() > kStatementLen) {
        *ier = host::post_error(kRefused, {t});
        return failed();
    }
    if (trace.level() >= 4) std::cout << "--->          VCORAP : " << s.substr(0, 400) << '\n';

    int found = 0;
    // The cursor is local to this lambda, so it is destroyed before failed() releases the lists.
    const auto query = [&] {
        Areas& a = areas();
        Cursor c(a.dmcer1[1], a.dmcer1[0], ier, 10);
        if (!c.declare(s) || !c.label(a.dmcda1, 1, "VLK_SQDA1") || !c.run("DESCRIBE CURS1 INTO DESCRIPTOR :VLK_SQDA1 ;"))
            return false;
        // The entry is set after DESCRIBE, which fills the descriptor itself and would overwrite
        // the addresses. Of the cursor's 10 bytes, 0 to 7 take the part and 8 to 9 the indicator.
        set_entry(sqlda(a.dmcda1), 0, qdb::kChar, 8, c.at(0), c.at(8));
        if (!c.run(" OPEN  CURS1 ;")) return false;
        for (;;) {
            // A fetch gives 1 for an error and 2 when there are no more rows; otherwise a row
            // stands in the buffer and is pushed before the next fetch overwrites it.
            const int r = c.fetch("FETCH CURS1 USING DESCRIPTOR :VLK_SQDA1 ;");
            if (r == 1) return false;
            if (r == 2) break;
            if (!push(*partids, c.at(0), ier) || !push(*envsout, e.data(), ier)) return false;
            ++found;
        }
        return c.close(" CLOSE CURS1  ; ", " PURGE CURS1  ; ");
    };
    if (!query()) return failed();
    // When nothing was found both lists are released. This time ier itself takes the code, since a
    // failed release is the routine's only error.
    if (found == 0 && (!free_stacks(envsout, 1, ier) || !free_stacks(partids, 1, ier))) return failed();
    bracket.ok();
    return trace.ok();
}
