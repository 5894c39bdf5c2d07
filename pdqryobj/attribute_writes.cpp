// The attribute writer: an object's main row and a row of a second table, each as an insert or an
// update queued in a fresh write context, with the catalogue columns the tables' views carry
// filled in. Nothing runs here but the catalogue query.
//
// Names pass the host's name test and each value must be one literal or special register; the
// maturity default read from the pool goes in as a string literal with its apostrophes doubled.
// A statement that would not fit the statement buffer is refused rather than queued cut.
#include <algorithm>
#include <cstdio>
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
#include "pdqryobj/bindings.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/statement_text.h"
#include "pdqryobj/write_context.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/bindings.h"
#include "pdsqlcor/field_widths.h"
#include "pdsqlcor/routine_trace.h"

namespace {

using pdqry::dmsysi;
using pdsql::dbchhx;
const host::Bound<int(const int*, const char*, char*, int*, std::size_t, std::size_t)> dmparr{"PDVARVWS", "DMPARR"};

constexpr int kBadTextAttributeWrites = 16410;
constexpr std::size_t kText = pdsql::kStatementLen;
using pdsql::width::kId;
using pdsql::width::kLiteral;
using pdsql::width::kName;
using pdsql::width::kValue;
constexpr char kNullId[] = "00000000";

// Where the trace print stands in the statement buffer; an error of this routine names the piece
// of the buffer there.
struct TracePosition {
    int offset = 0, chunk = 0;
};
TracePosition& trace_position() {
    static TracePosition t;
    return t;
}

int failure_16410(int code) {
    const TracePosition& t = trace_position();
    const char* buffer = pdsql::areas().dmcord;
    const std::size_t at = std::size_t(std::clamp(t.offset, 0, int(kText)));
    const std::size_t n = std::min(std::size_t(std::max(t.chunk, 0)), kText - at);
    return host::post_error(kBadTextAttributeWrites, {std::string_view(buffer + at, n)}, {code});
}

// The first 480 characters of the statement buffer, 53 to a line.
bool trace_print(int* ier) {
    const char* buffer = pdsql::areas().dmcord;
    if (std::all_of(buffer, buffer + kText, [](char c) { return c == ' '; })) return true;
    TracePosition& t = trace_position();
    for (t.offset = 0; t.offset < 480;) {
        t.chunk = std::min(60, 480 - t.offset);
        char line[53];
        host::pad(line, sizeof line);
        const int n = std::min(t.chunk, int(sizeof line));
        int moved = 0, e = 0;
        if (crkcop(buffer + t.offset, &n, line, &moved, &e, std::size_t(t.chunk), sizeof line) || e != 0 ||
            moved <= 0) {
            *ier = failure_16410(e);
            return false;
        }
        std::printf(" %7s%.53s\n", "", line);
        t.offset += moved;
    }
    std::fflush(stdout);
    return true;
}

std::string_view text_of(const char* p, std::size_t n) { return host::rtrim({p, n}); }
bool begins(std::string_view name, std::string_view prefix) { return name.substr(0, prefix.size()) == prefix; }

// The attributes of one table: names[from, to) with their values.
struct Attributes {
    const char* names;
    const char* values;
    int from, to;
    std::string_view name(int i) const { return text_of(names + std::size_t(i) * kName, kName); }
    std::string_view value(int i) const { return text_of(values + std::size_t(i) * kValue, kValue); }
    bool any_begins(std::string_view prefix) const {
        for (int i = from; i < to; ++i)
            if (begins(name(i), prefix)) return true;
        return false;
    }
};

// The column and value lists of an insert.
struct InsertLists {
    std::string columns, values;
    void add(std::string_view c, std::string_view v) {
        columns.append(c).push_back(',');
        values.append(v).push_back(',');
    }
};

// The maturity default of a table: the first entry of "$AUTHORIZEDVALUES_" + table +
// ".C_MATURITY", as a string literal. Empty when the table has none; false when a step failed.
bool maturity_default(const char* table, std::string& literal, int* ier) {
    literal.clear();
    const std::string name = "$AUTHORIZEDVALUES_" + std::string(host::trim({table, kName})) + ".C_MATURITY";
    char var[2 + 100];
    int e = 0;
    if (dbc2vf(var, name.data(), &e, sizeof var, name.size()) != 0 || e != 0) return *ier = failure_16410(e), false;
    char value[2 + 2048];
    const int kind = 2;
    int missing = 0;
    if (dmparr(&kind, var, value, &missing, sizeof var, sizeof value) != 0 || missing != 0) {
        // No such variable: the table simply gets no maturity; its pending error is withdrawn.
        guerjo();
        return true;
    }
    const std::size_t len = std::min<std::size_t>(host::load_be16(value), sizeof value - 2);
    const std::string_view v(value + 2, len);
    const std::size_t comma = v.find(',');
    if (comma == std::string_view::npos) return true;
    const std::string_view first = host::trim(v.substr(0, comma));
    if (first.size() > 16) return *ier = failure_16410(7), false;
    literal = "'";
    for (char c : first) {
        if (c == '\'') literal.push_back('\'');
        literal.push_back(c);
    }
    literal.push_back('\'');
    return true;
}

struct Call {
    std::string_view mode;
    Attributes first, second;
    const char* table1;
    const char* table2;
    const int* modes;
    const int* flags2;
    char coid_hex[kLiteral];
    char compid_hex[kLiteral];
};

std::string_view table_of(const char* t) { return {t, kName}; }
std::string_view literal(const char (&hex)[kLiteral]) { return {hex, kLiteral}; }

constexpr std::string_view kNullLiteral = "X'3030303030303030'";

bool first_insert(const Call& c, const int* f, std::string& out, int* ier) {
    InsertLists l{"INSERT INTO &$VIEWI_" + std::string(table_of(c.table1)) + " (", " VALUES ("};
    if (f[5] == 1 && !c.first.any_begins("C_RESPONSIBLE")) l.add("C_RESPONSIBLE", "USER");
    if (f[0] == 1) l.add("C_CREATE", "CURRENT TIMESTAMP");
    if (f[1] == 1) l.add("C_CREATE_USER", "USER");
    if (f[2] == 1) l.add("C_LASTMOD", "CURRENT TIMESTAMP");
    if (f[3] == 1) l.add("C_LASTMOD_USER", "USER");
    if (f[4] == 1) l.add("C_VERSION", "1");
    l.add("$COID", literal(c.coid_hex));
    if (f[6] == 1) {
        std::string m;
        if (!maturity_default(c.table1, m, ier)) return false;
        if (!m.empty()) l.add("C_MATURITY", m);
    }
    for (int i = c.first.from; i < c.first.to; ++i) l.add(c.first.name(i), c.first.value(i));
    l.columns += "$COMPID)";
    l.values.append(kNullLiteral).push_back(')');
    // Each list counts with its length field, as the buffer holds them.
    if (l.columns.size() + 2 + l.values.size() + 2 > kText) return false;
    out = l.columns + " " + l.values;
    return true;
}

std::string join(const std::vector<std::string>& items) {
    std::string s;
    for (const std::string& i : items) {
        if (!s.empty()) s.push_back(',');
        s += i;
    }
    return s;
}

// Empty when there is nothing to set.
std::string first_update(const Call& c, const int* f) {
    std::vector<std::string> set;
    if (f[4] == 1) set.emplace_back("C_VERSION=C_VERSION+1");
    for (int i = c.first.from; i < c.first.to; ++i)
        set.push_back(std::string(c.first.name(i)) + "=" + std::string(c.first.value(i)));
    if (f[2] == 1 && !c.first.any_begins("C_LASTMOD")) set.emplace_back("C_LASTMOD=CURRENT TIMESTAMP");
    if (f[3] == 1) set.emplace_back("C_LASTMOD_USER=USER");
    if (set.empty()) return {};
    return "UPDATE &$VIEWU_" + std::string(table_of(c.table1)) + " SET " + join(set) + " WHERE $COID=" +
           std::string(literal(c.coid_hex)) + "AND $COMPID=" + std::string(literal(c.compid_hex));
}

bool second_insert(const Call& c, std::string& out, int* ier) {
    const int* f = c.flags2;
    InsertLists l{"INSERT INTO &$VIEWI_" + std::string(table_of(c.table2)) + " (", " VALUES ("};
    for (int i = c.second.from; i < c.second.to; ++i) l.add(c.second.name(i), c.second.value(i));
    if (f[0] == 1) l.add("C_CREATE", "CURRENT TIMESTAMP");
    if (f[1] == 1) l.add("C_CREATE_USER", "USER");
    if (f[2] == 1 && !c.second.any_begins("C_LASTMOD")) l.add("C_LASTMOD", "CURRENT TIMESTAMP");
    if (f[3] == 1) l.add("C_LASTMOD_USER", "USER");
    if (f[4] == 1) l.add("C_VERSION", "1");
    if (f[5] == 1 && !c.second.any_begins("C_RESPONSIBLE")) l.add("C_RESPONSIBLE", "USER");
    if (f[6] == 1) {
        std::string m;
        if (!maturity_default(c.table2, m, ier)) return false;
        if (!m.empty()) l.add("C_MATURITY", m);
    }
    l.add("$COID", literal(c.coid_hex));
    l.columns += "$COMPID)";
    l.values.append(literal(c.compid_hex)).push_back(')');
    out = l.columns + l.values;
    return true;
}

std::string second_update(const Call& c) {
    const int* f = c.flags2;
    std::string automatic;
    if (f[2] == 1 && !c.second.any_begins("C_LASTMOD")) automatic += " C_LASTMOD=CURRENT TIMESTAMP,";
    if (f[3] == 1) automatic += " C_LASTMOD_USER=USER,";
    if (f[4] == 1) automatic += " C_VERSION=C_VERSION+1,";
    std::vector<std::string> given;
    for (int i = c.second.from; i < c.second.to; ++i)
        given.push_back(std::string(c.second.name(i)) + "=" + std::string(c.second.value(i)));
    if (given.empty()) {
        if (automatic.empty()) return {};
        automatic.pop_back();
    }
    std::string s = "UPDATE &$VIEWU_" + std::string(table_of(c.table2)) + " SET" + automatic;
    if (!given.empty()) s += " " + join(given);
    return s + " WHERE $COID=" + std::string(literal(c.coid_hex)) + " AND $COMPID=" +
           std::string(literal(c.compid_hex));
}

}  // namespace

extern "C" {

int dmgiwa(const char* mode, const int* n1, const int* n2, const char* names, const char* values, const char* env,
           const char* table1, const char* table2, const int* modes, const int* flags2, char* coid, char* compid,
           int* ier, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t,
           std::size_t) {
    static host::dmtrace::Block block = host::dmtrace::block("DMGIWA");
    static int flags1[7];
    *ier = 0;
    pdsql::Trace trace(block);
    const auto failed = [&] { return trace.failed(*ier); };

    static constexpr char kBlank[kId] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    if (std::memcmp(coid, kBlank, kId) == 0) dmsysi(coid, kId);
    if (std::memcmp(compid, kBlank, kId) == 0) {
        if (*n2 > 0)
            dmsysi(compid, kId);
        else if (*n2 == 0)
            std::memcpy(compid, kNullId, kId);
    }
    Call c{std::string_view(mode, 8),
           {names, values, 0, std::max(*n1, 0)},
           {names, values, std::max(*n1, 0), std::max(*n1, 0) + std::max(*n2, 0)},
           table1,
           table2,
           modes,
           flags2,
           {},
           {}};
    dbchhx(coid, c.coid_hex, kId, kLiteral);
    dbchhx(compid, c.compid_hex, kId, kLiteral);

    pdqry::WriteQueue q;
    if (pdqry::open_write_context(c.mode, q, ier)) return failed();
    pdqry::describe_object(q, coid, env);

    const bool first = modes[0] == 1 || (modes[0] == 0 && *n2 == 0);
    const bool part_only = c.mode == "WRTPART ";
    // Checked once the old context is gone, so that a refused call leaves no queue to run.
    const bool second = !part_only && (modes[1] == 1 || !second_update(c).empty());
    if (second && !pdqry::plain_table(table_of(table2)))
        return *ier = host::post_error(kBadTextAttributeWrites, {host::rtrim(table_of(table2))}),
               failed();
    for (int i = c.first.from; i < c.second.to; ++i)
        if (!pdqry::name_ok(names + std::size_t(i) * kName, ier) ||
            !pdqry::value_ok(values + std::size_t(i) * kValue, ier))
            return failed();

    char* buffer = pdsql::areas().dmcord;
    const auto queue = [&](const std::string& text) {
        if (text.size() > kText)
            return *ier = host::post_error(kBadTextAttributeWrites, {text.substr(0, 80)},
                                           {int(text.size())}),
                   false;
        std::memset(buffer, ' ', kText);
        std::memcpy(buffer, text.data(), text.size());
        return !pdqry::queue_statement(q, ier);
    };

    if (first) {
        if (dmgqca(table1, flags1, &pdsql::areas().dmcer1, ier, kName)) return failed();
        std::string text;
        if (modes[0] == 1) {
            if (!first_insert(c, flags1, text, ier)) {
                if (*ier != 0) return failed();
                return *ier = host::post_error(kBadTextAttributeWrites,
                                               {host::rtrim(table_of(table1))}),
                       failed();
            }
        } else {
            text = first_update(c, flags1);
        }
        if (!text.empty() && !queue(text)) return failed();
        if (block.level > 0 && !text.empty() && !trace_print(ier)) return failed();
    }
    if (!second) {
        trace.ok();
        return 0;
    }
    std::string text;
    if (modes[1] == 1) {
        if (!second_insert(c, text, ier)) return failed();
    } else {
        text = second_update(c);
    }
    if (!text.empty() && !queue(text)) return failed();
    if (block.level > 0 && !text.empty() && !trace_print(ier)) return failed();
    trace.ok();
    return 0;
}

}  // extern "C"
