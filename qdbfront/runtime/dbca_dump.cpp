// Communication-area dumps: the labelled listing of a DBCA, its printers and the dump output.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/decl/decl.h"
#include "host/strings/strings.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"

extern "C" {

// Lays out a communication area as a listing of 80-character lines in a work area supplied by the
// caller, then prints it on the dump unit and, at high trace levels, on the trace unit. Both
// flavours, with declared labels or fixed ones, run through build, which fills the buffer with a
// Builder, hands it to the matching printer and last filters the parameter and command lines.
// Units and trace level come from the shared qdb::areas(). The standard dumps also take their work
// buffer from there, so each one overwrites the listing left by the one before.
int dbdump(const char* line, size_t line_len) {
    qdb::write_unit(qdb::areas().dump_unit, qdb::fixed(std::string_view(line, line_len), 80));
    return 0;
}

}  // extern "C"

namespace {

using qdb::Dbca;

// Upper limit of the listing, 38 lines of 80 characters; a larger work area is used only up to
// here.
constexpr std::size_t kBuffer = 3040;

struct Label {
    const char* key;   // under the root "QLMNLS"; null for the fixed labels
    const char* text;  // default text (DBCDBC) or fixed label (dbcd2c)
    std::size_t width;
};

// Fills the caller's work area with entries that each start on a new 80-character line. It does
// not own the area, which must outlive it.
class Builder {
public:
    Builder(char* work, std::size_t work_len, bool dbcs) : work_(work), size_(std::min(work_len, kBuffer)), dbcs_(dbcs) {
        // Blanking the whole usable area first lets put copy just the text: the rest of each line
        // is already blank.
        std::memset(work_, ' ', size_);
    }

    // A label of the national-language declarations, or the default blank padded to its width;
    // a declared label stands right-aligned in the width.
    std::string label(const char* key, const char* deftext, std::size_t width) const {
        if (dbcs_ && key) {
            char value[80];
            int len = 0, rc = 0;
            const int kind = 97;
            const std::string k = std::string("QLMNLS.") + key;
            const int kl = static_cast<int>(k.size());
            dclquv("QLMNLS", k.data(), &kl, &kind, value, &len, &rc, 6, k.size(), sizeof value);
            if (rc == 0) {
                // The returned length is clamped to the buffer, so a wrong one cannot make the
                // string read past value.
                const std::string v(value, static_cast<std::size_t>(std::clamp(len, 0, 80)));
                // With width 16, a declared "CMD" comes back as 13 blanks and "CMD"; a text longer
                // than the width loses its end.
                return v.size() >= width ? v.substr(0, width) : std::string(width - v.size(), ' ') + v;
            }
        }
        return qdb::fixed(deftext, width);
    }

    // Writes one entry from the current line on; false when it does not fit any more.
    bool put(std::string_view s) {
        // Rounds up to whole lines: 80 characters take one line, 81 take two, and an empty entry
        // still takes one.
        const std::size_t lines = std::max<std::size_t>(1, (s.size() + 79) / 80);
        // p_ counts from 1, hence the - 1. With 3040 characters and p_ at 2961 a one-line entry
        // just fits, while a two-line entry is refused and nothing is written.
        if (p_ - 1 + lines * 80 > size_) return false;
        std::memcpy(work_ + p_ - 1, s.data(), s.size());
        p_ += lines * 80;
        return true;
    }
    std::size_t position() const { return p_; }
    // Expects the first column of a line (1, 81, 161 and so on), because put advances by whole
    // lines from here.
    void set_position(std::size_t p) { p_ = p; }
    char* work() const { return work_; }

private:
    char* work_;
    std::size_t size_;
    bool dbcs_;
    std::size_t p_ = 1;
};

// The pieces of a text split at the separator X'FF': at most 10, each up to max characters.
std::vector<std::string> split(const char* text, int len, std::size_t max) {
    std::vector<std::string> out;
    int pos = 0;
    // Stops once fewer than two characters remain, so a lone last character gives no piece.
    // Separators side by side before that give empty pieces, which keeps the numbering of the
    // later ones.
    while (out.size() < 10 && len - pos > 1) {
        const void* sep = std::memchr(text + pos, static_cast<int>(qdb::kParmSeparator), static_cast<std::size_t>(len - pos));
        const int end = sep ? static_cast<int>(static_cast<const char*>(sep) - text) : len;
        // A piece longer than max is cut, but pos still moves past its separator, so the next
        // piece starts in the right place.
        out.emplace_back(text + pos, std::min<std::size_t>(static_cast<std::size_t>(end - pos), max));
        pos = end + 1;
    }
    return out;
}

// Five entries of dberrd starting at from, each with a blank before it; build calls it with 0 and
// 5 to spread ten values over two lines.
std::string words(const Dbca& d, int from) {
    std::string s;
    for (int i = from; i < from + 5; ++i) s += " " + std::to_string(static_cast<int>(d.dberrd[i]));
    return s;
}

int build(const Dbca* area, const char* text, std::size_t text_len, int detail, int print, char* work,
          std::size_t work_len, bool dbcs) {
    const char* me = dbcs ? "DBCDBC" : "DBCD2C";
    const int tunit = qdb::areas().dbtrac.unit, level = qdb::areas().dbtrac.level;
    if (level > 4) {
        qdb::write_unit(tunit, "---------- DBCDBC: IN");
        qdb::write_unit(tunit, "DBCDBC  : TEXTE  = " + std::string(text, text_len));
    }
    Builder b(work, work_len, dbcs);
    if (level > 5) {
        qdb::write_unit(tunit, "DBCDBC  : SHEXF ZONEIN");
        const int n = 720;
        shexf(area, &n);
    }
    Dbca d;
    // From here on the fields are read from this copy; only the storage dump above reads the
    // caller's area directly.
    std::memcpy(&d, area, sizeof d);
    if (level > 5) {
        const auto w = [&](const std::string& s) { qdb::write_unit(tunit, s); };
        w("DBCDBC  : DBCA   = " + std::string(d.dbcaid, 4));
        w("DBCAL   = " + std::to_string(static_cast<int>(d.dbcal)));
        w("DBCOD   = " + std::to_string(static_cast<int>(d.dbcod)));
        w("DBCDBC  : DBCAT  = " + std::to_string(static_cast<int>(d.dbcat)));
        w("DBCDBC  : DBSEV  = " + std::to_string(static_cast<int>(d.dbsev)));
        w("DBCDBC  - I2BUFF =" + std::to_string(static_cast<int>(d.dbparm.len)));
        // The length field may hold anything in a damaged area, so it is clamped before it bounds
        // a read of the text.
        const int plen = std::clamp(static_cast<int>(d.dbparm.len), 0, 254);
        if (!dbcs)
            for (int i = 0; i < plen; ++i)
                w(" DBCDBC  : I = " + std::to_string(i + 1) + " CAR= " + std::string(1, d.dbparm.text[i]));
        const auto ps = split(d.dbparm.text, plen, dbcs ? 240 : 80);
        std::string texts, lens;
        for (const auto& p : ps) {
            texts += p;
            lens += " " + std::to_string(p.size());
        }
        w("DBCDBC  : " + std::to_string(ps.size()) + ">>" + texts + "<<>>" + lens + "<<");
        w("DBCDBC  : I2BUFF =" + std::to_string(static_cast<int>(d.dbor.len)));
        w("DBOR    = " + std::string(d.dbor.text, static_cast<std::size_t>(std::clamp(static_cast<int>(d.dbor.len), 0, 254))));
        w("DBRTN   = " + std::string(d.dbrtn, 8));
        w("CSNAME  = " + std::string(d.csname, 8));
        w("SQLER1  - I2BUFF =" + std::to_string(static_cast<int>(d.sqlca.sqlerrml)));
    }
    // Picks the label for the flavour: looked up and fitted to w characters, or the fixed text
    // exactly as written, for which w plays no part.
    const auto L = [&](const char* key, const char* def, std::size_t w, const char* fixed) {
        return dbcs ? b.label(key, def, w) : std::string(fixed);
    };
    b.put(" " + std::string(text, text_len));
    b.set_position(161);
    std::size_t parm_from = 0, parm_to = 0, cmd_from = 0, cmd_to = 0;
    bool ok = true;
    // Once an entry has not fitted, ok stays false and later entries are skipped, even shorter
    // ones that would still fit, so the listing has no gaps.
    const auto put = [&](const std::string& s) { return ok = ok && b.put(s); };
    // Runs once; the loop exists so that a break can end the listing early and still reach the
    // truncation check and the printing.
    do {
        if (detail) put("DBCA            = " + std::string(d.dbcaid, 4));
        // Without the eye catcher the other fields mean nothing, so the listing ends here. With
        // detail off it is then three lines long, and nchars is 240.
        if (std::string_view(d.dbcaid, 4) != "DBCA") {
            put("DBCA NOT INITIALIZED");
            break;
        }
        if (d.dbcal != 720) put("DBCA LENGTH     = " + qdb::fmt_i(d.dbcal, 4));
        put(L("DBCA_ERROR_NO", "ERROR NO", 16, "ERROR NO        ") + "= " + qdb::fmt_i(d.dbcod, 5));
        if (detail) {
            put("DBERRD          = " + words(d, 0));
            put("                = " + words(d, 5));
            put(L("DBCA_ERROR_CLASS", "ERROR CLASS", 16, "ERROR CLASS     ") + "= " + qdb::fmt_i(d.dbcat, 2));
            put(L("DBCA_ERROR_SEV", "ERROR SEVERITY", 16, "ERROR SEVERITY  ") + "= " + qdb::fmt_i(d.dbsev, 2));
        }
        const int plen = d.dbparm.len;
        // Start and end of the parameter lines are kept as 1-based positions, the end exclusive,
        // for the filtering after the print.
        parm_from = b.position();
        // A negative length passes this test and becomes 0 below, so it gives no parameter line at
        // all; only lengths above 254 are reported as invalid. The command length further down is
        // stricter and reports negative values too.
        if (plen <= 254) {
            const auto ps = split(d.dbparm.text, std::max(plen, 0), dbcs ? 240 : 80);
            for (std::size_t k = 0; k < ps.size(); ++k)
                put(L("DBCA_PARAM_NO", "PARAMETER NO ", 16, "PARAMETER NO ") + qdb::fmt_i(static_cast<long long>(k + 1), 2) +
                    " = " + ps[k]);
        } else {
            put(L("DBCA_PARAM_LEN", "**** INVALID PARAMETER LENGTH", 30, "**** INVALID PARAMETER LENGTH") +
                qdb::fmt_i(plen, 4) + (dbcs ? "" : " ****"));
        }
        parm_to = b.position();
        if (detail) put(L("DBCA_DBERROR_LEN", "DB ERROR NO", 16, "DB ERROR LENGTH ") + "= " + qdb::fmt_i(plen, 2));
        const int olen = d.dbor.len;
        cmd_from = b.position();
        if (olen >= 0 && olen <= 254)
            put(L("DBCA_ERROR_COMMAND", "COMMAND", 16, "COMMAND         ") + "= " +
                std::string(d.dbor.text, static_cast<std::size_t>(olen)));
        else
            put(L("DBCA_ERROR_LEN", "**** INVALID COMMAND LENGTH", 30, "**** INVALID COMMAND LENGTH") +
                qdb::fmt_i(olen, 6) + (dbcs ? "" : " ****"));
        put(L("DBCA_PROG_NAME", "PROGRAM NAME", 16, "PROGRAM NAME    ") + "= " + std::string(d.dbrtn, 8));
        cmd_to = b.position();
        // The coroutine name is listed just for error numbers 100 to 199.
        if (d.dbcod >= 100 && d.dbcod <= 199)
            put(L("DBCA_COR_NAME", "COROUTINE NAME", 16, "COROUTINE NAME  ") + "= " + std::string(d.csname, 8));
        const qdb::Sqlca& s = d.sqlca;
        const bool real = std::string_view(s.sqlcaid, 8) == "SQLCA   ";
        // In the short form an SQLCA without its eye catcher ends the listing. In the detailed
        // form its fields are still shown, apart from the SQLERRM parameters, whose length could
        // not be relied on.
        if (!real && !detail) break;
        if (detail) {
            put(L("DBCA_SQLCAID", "SQLCAID : SQLCA EYE CATCHER", 30, "SQLCAID : SQLCA EYE CATCHER  ") + "= " +
                std::string(s.sqlcaid, 8));
            put(L("DBCA_SQLCABC", "SQLCABC : SQLCA LENGTH", 30, "SQLCABC : SQLCA LENGTH       ") + "= " +
                qdb::fmt_i(s.sqlcabc, 4));
        }
        put(L("DBCA_SQLCOD", "SQLCOD :", 30, "SQLCODE :                    ") + "= " + qdb::fmt_i(s.sqlcode, 4));
        if (real) {
            const int mlen = s.sqlerrml;
            if (mlen <= 254) {
                // sqlerrmc holds 70 characters, so a length from 71 to 254 is accepted but read
                // only up to 70.
                const auto ts = split(s.sqlerrmc, std::clamp(mlen, 0, 70), dbcs ? 240 : 80);
                for (std::size_t k = 0; k < ts.size(); ++k)
                    put(L("DBCA_SQLERRM", "SQLERRM : PARAMETER NO", 30, "SQLERRM : PARAMETER NO ") +
                        qdb::fmt_i(static_cast<long long>(k + 1), 2) + " = " + ts[k]);
            } else {
                put(L("DBCA_PARAM_LEN", "**** INVALID PARAMETER LENGTH", 30, "**** INVALID PARAMETER LENGTH") +
                    qdb::fmt_i(mlen, 4) + (dbcs ? "" : " ****"));
            }
        }
        if (s.sqlcode < 0)
            put(L("DBCA_SQLERRP", "SQLERRP : SQL ROUTINE NAME", 30, "SQLERRP : SQL ROUTINE NAME   = ") +
                std::string(s.sqlerrp, 8));
        std::string errd;
        for (int i = 0; i < 6; ++i) errd += " " + qdb::fmt_i(s.sqlerrd[i], 4);
        put(L("DBCA_SQLERRD", "SQLERRD : SQL VARIABLES", 30, "SQLERRD : SQL VARIABLES      = ") + errd);
        // The first flag sums up the others: when it is blank the rest are not looked at and a
        // single line says there are no warnings.
        if (s.sqlwarn[0] != ' ') {
            for (int k = 0; k <= 10; ++k)
                if (s.sqlwarn[k] != ' ')
                    put(L("DBCA_SQLWARN_1", "SQLWARN : WARNING", 30, "SQLWARN : WARNING") + qdb::fmt_i(k, 1) +
                        L("DBCA_SQLWARN_2", "SET TO", 16, " SET TO ") + s.sqlwarn[k]);
        } else {
            put(" " + qdb::fixed(L("DBCA_NO_WARN", "NO SQL WARNINGS", 15, "NO SQL WARNINGS"), 15));
        }
        if (detail)
            put(L("DBCA_SQLEXT", "SQLEXT", 30, "SQLEXT                       ") + "= " + std::string(s.sqlext, 5));
    } while (false);
    if (!ok) {
        const std::string t = dbcs ? b.label("DBCA_DBCA", "DBCA ( TRUNCATED )", 30) : "DBCA ( TRUNCATED ):";
        qdb::put_fixed(work + 160, 80, t);
    }
    // The position is one past the last line written, so this is a multiple of 80.
    const int nchars = static_cast<int>(b.position()) - 1;
    const std::string stars(80, '*');
    // The two star lines frame the listing and are written even when print is zero.
    dbdump(stars.data(), 80);
    if (dbcs) dbcdbp(work, &nchars, &print, work_len);
    else dbcd2p(work, &nchars, &print, work_len);
    dbdump(stars.data(), 80);
    // Filters one range of the buffer in place. With one parameter in the short form the range is
    // 241 to 321, that is 80 characters from offset 240. A range never reached is still 0 to 0 and
    // is skipped. The lines are already printed, so the change shows only in the caller's buffer.
    const auto displayable = [&](std::size_t from, std::size_t to) {
        if (to <= from) return;
        const int n = static_cast<int>(to - from);
        if (dbcs) dbelni(work + from - 1, &n, to - from);
        else dbel2i(work + from - 1, &n, to - from);
    };
    displayable(parm_from, parm_to);
    displayable(cmd_from, cmd_to);
    if (level > 4) qdb::write_unit(tunit, std::string("---------- ") + me + ": OUT");
    return nchars;
}

void print_buffer(const char* work, int nchars, int print, bool dbcs) {
    const int tunit = qdb::areas().dbtrac.unit, level = qdb::areas().dbtrac.level;
    if (level > 4)
        qdb::write_unit(tunit, "---------- DBCDBP: IN " + std::string(work, 5) + "..." + std::to_string(nchars) + " " +
                                   (print ? "T" : "F"));
    // Cuts the buffer into 80-character lines and passes each to emit. A length of 170 gives two
    // full lines and one with the last 10 characters, closed by "<" to show where the text ends. A
    // negative length gives no lines.
    const auto lines = [&](auto emit) {
        const int full = std::max(nchars, 0) / 80, rest = std::max(nchars, 0) % 80;
        for (int i = 0; i < full; ++i) emit(std::string(work + 80 * i, 80));
        if (rest) emit(qdb::fixed(std::string(work + 80 * full, static_cast<std::size_t>(rest)) + "<", 80));
    };
    (void)dbcs;
    if (print) lines([](const std::string& l) { dbdump(l.data(), 80); });
    if (level > 5) lines([&](const std::string& l) { qdb::write_unit(tunit, l); });
    if (level > 4) qdb::write_unit(tunit, "---------- DBCDBP: OUT");
}

// Detailed and printed dump with the standard heading. The length is dropped, since no caller asks
// for it.
void standard_dump(const Dbca* dbca, bool dbcs) {
    const std::string heading = qdb::fixed(std::string(20, ' ') + "----- DBCA DUMP -----", 80);
    const int detail = 1, print = 1;
    int n = 0;
    char* work = qdb::areas().vartrace_work;
    if (dbcs) dbcdbc(dbca, heading.data(), &detail, &print, work, &n, 80, sizeof qdb::areas().vartrace_work);
    else dbcd2c(dbca, heading.data(), &detail, &print, work, &n, 80, sizeof qdb::areas().vartrace_work);
}

}  // namespace

extern "C" {

int dbcdbc(const Dbca* dbca, const char* text, const int* detail, const int* print, char* work, int* nchars,
           size_t text_len, size_t work_len) {
    *nchars = build(dbca, text, text_len, *detail, *print, work, work_len, true);
    return 0;
}

int dbcd2c(const Dbca* dbca, const char* text, const int* detail, const int* print, char* work, int* nchars,
           size_t text_len, size_t work_len) {
    *nchars = build(dbca, text, text_len, *detail, *print, work, work_len, false);
    return 0;
}

int dberdp(const Dbca* dbca) {
    standard_dump(dbca, true);
    return 0;
}

int dber2p(const Dbca* dbca) {
    standard_dump(dbca, false);
    return 0;
}

int dbcdbp(const char* work, const int* nchars, const int* print, size_t) {
    print_buffer(work, *nchars, *print, true);
    return 0;
}

int dbcd2p(const char* work, const int* nchars, const int* print, size_t) {
    print_buffer(work, *nchars, *print, false);
    return 0;
}

int dbelni(char* text, const int* n, size_t text_len) {
    kjaffi(text, n, ".", text_len, 1);
    return 0;
}

// Works in place and keeps blank to tilde. Bytes from X'80' up become periods whether char is
// signed or not: they compare below blank in one case and above tilde in the other.
int dbel2i(char* text, const int* n, size_t) {
    for (int i = 0; i < *n; ++i)
        if (text[i] < ' ' || text[i] > '~') text[i] = '.';
    return 0;
}

}  // extern "C"
