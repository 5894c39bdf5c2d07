// The option table of the command language with its defaults, the options of the current command,
// and the order array of the current command.
#include <algorithm>
#include <array>

#include "host/callconv.h"
#include "host/endian.h"
#include "qdbfront/cmdlang/cmdlang.h"
#include "qdbfront/cmdlang/internal.h"
#include "qdbfront/cmdlang/options.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"

namespace qdb::cmd {

namespace {

// Ties an option to the values that the procedures accept. The position in values is the only link
// to a procedure, so the columns must stand in the order of kProcs; an empty string means that the
// procedure does not take the option.
struct Row {
    const char* option;
    std::array<const char*, 5> values;  // per procedure: SELECT2, SELECT3, INSERT, UPDATE, DELETE
};

// build() walks this array and Row::values with the same index, so a new order here has to be
// carried into the rows of kRows too.
constexpr const char* kProcs[5] = {"SELECT2", "SELECT3", "INSERT", "UPDATE", "DELETE"};

// Each procedure column lists its values separated by blanks.
constexpr Row kRows[] = {
    {"CUROUTSTREAM_CURSOR", {"NEW APPEND", "NEW APPEND", "", "", ""}},
    {"DENY_BLANK_CONSTRAINT_IF_NOT_EXIST", {"NO YES", "", "", "", ""}},
    {"EXTRACT_COMPONENTS", {"YES NO SIMULATE", "NO YES SIMULATE", "", "", ""}},
    {"FORCE_LIST", {"", "COMP COI", "", "", "COMP COI"}},
    {"GENERATE_LIST", {"COMP COI", "COMP COI", "COMP COI", "COMP COI", "COMP COI"}},
    {"GEN_NEW_COID", {"", "", "YES NO", "", ""}},
    {"IF_COMP_NOT_FOUND", {"", "", "", "NEXT_COMP NEXT_COMM", ""}},
    {"IDENTIFICATION", {"LOCAL GLOBAL", "LOCAL GLOBAL", "LOCAL GLOBAL", "LOCAL GLOBAL", ""}},
    {"IF_DELETE_FAILS", {"", "", "", "", "NEXT_COI NEXT_COMM"}},
    {"IF_INSERT_FAILS", {"", "", "NEXT_COI NEXT_COMM", "", ""}},
    {"IF_SELECT_FAILS", {"NEXT_COI NEXT_COMM", "NEXT_COI NEXT_COMM", "", "", ""}},
    {"IF_STRUCTURE_NOT_FOUND", {"", "", "NEXT_COI NEXT_COMM", "NEXT_COI NEXT_COMM", "NEXT_COI NEXT_COMM"}},
    {"IF_UPDATE_FAILS", {"", "", "", "NEXT_COI NEXT_COMM", ""}},
    {"PROCESS_COMPONENTS", {"SELECTED ALL", "", "", "", ""}},
    {"PROCESS_LONG_FIELDS", {"NO YES", "NO YES", "NO YES", "NO YES", "NO YES"}},
    {"SUBTRACT_LIST", {"COI COMP", "COI COMP", "COI COMP", "COI COMP", "COI COMP"}},
    {"AUTOCOMMIT", {"ON OFF", "ON OFF", "ON OFF", "ON OFF", "ON OFF"}},
    {"SYMB_VAR", {"NONE SYSID ALL", "NONE SYSID ALL", "NONE SYSID ALL", "NONE SYSID ALL", "NONE SYSID ALL"}},
    {"PROCESS_LF_RELATIONS", {"NO YES", "NO YES", "", "", ""}},
};

// The default holds for an option whatever the procedure, so it need not be the first value of a
// column: EXTRACT_COMPONENTS gets YES although SELECT3 lists NO first. FORCE_LIST, GENERATE_LIST
// and SUBTRACT_LIST have no default.
constexpr std::pair<const char*, const char*> kDefaults[] = {
    {"CUROUTSTREAM_CURSOR", "NEW"},      {"DENY_BLANK_CONSTRAINT_IF_NOT_EXIST", "NO"},
    {"EXTRACT_COMPONENTS", "YES"},       {"IDENTIFICATION", "LOCAL"},
    {"GEN_NEW_COID", "YES"},             {"IF_COMP_NOT_FOUND", "NEXT_COMP"},
    {"IF_DELETE_FAILS", "NEXT_COI"},     {"IF_INSERT_FAILS", "NEXT_COI"},
    {"IF_SELECT_FAILS", "NEXT_COI"},     {"IF_STRUCTURE_NOT_FOUND", "NEXT_COI"},
    {"IF_UPDATE_FAILS", "NEXT_COI"},     {"PROCESS_COMPONENTS", "SELECTED"},
    {"PROCESS_LONG_FIELDS", "NO"},       {"AUTOCOMMIT", "OFF"},
    {"SYMB_VAR", "NONE"},                {"PROCESS_LF_RELATIONS", "NO"},
};

// Brings names and values to their fixed widths once, so that a lookup such as the one in gsvlic
// compares whole strings without trimming.
OptionTable build() {
    OptionTable t;
    for (const Row& r : kRows)
        for (int p = 0; p < 5; ++p) {
            // Cuts the column at its blanks. "YES NO SIMULATE" gives YES with b = 3, then NO with
            // b = 2, then SIMULATE, where no blank is found and the view becomes empty to end the
            // loop. An empty column adds nothing.
            std::string_view vs = r.values[std::size_t(p)];
            while (!vs.empty()) {
                const std::size_t b = vs.find(' ');
                t.triples.push_back({fixed(kProcs[p], 8), fixed(r.option, 36), fixed(vs.substr(0, b), 14)});
                vs = b == std::string_view::npos ? std::string_view{} : vs.substr(b + 1);
            }
        }
    // The rows yield 105 triples, which leaves 30 empty slots. resize also cuts: if the rows grew
    // past 135 triples, the last ones would be dropped without notice, so the number has to grow
    // with them.
    t.triples.resize(135);  // the empty slots match no procedure
    for (auto& [o, v] : kDefaults) t.defaults.push_back({fixed(o, 36), fixed(v, 14)});
    // Says which procedure takes which option. The calls below repeat by hand what the non-empty
    // columns of kRows say, so a change in one place needs the same change in the other.
    auto pair = [&](std::initializer_list<const char*> procs, const char* opt) {
        for (const char* p : procs) t.applicable.push_back({fixed(p, 8), fixed(opt, 36)});
    };
    pair({"SELECT2", "SELECT3"}, "CUROUTSTREAM_CURSOR");
    pair({"SELECT2"}, "DENY_BLANK_CONSTRAINT_IF_NOT_EXIST");
    pair({"SELECT2", "SELECT3"}, "EXTRACT_COMPONENTS");
    pair({"SELECT3", "DELETE"}, "FORCE_LIST");
    pair({"INSERT"}, "GEN_NEW_COID");
    pair({"SELECT2", "SELECT3", "INSERT", "UPDATE"}, "IDENTIFICATION");
    pair({"UPDATE"}, "IF_COMP_NOT_FOUND");
    pair({"DELETE"}, "IF_DELETE_FAILS");
    pair({"INSERT"}, "IF_INSERT_FAILS");
    pair({"SELECT2", "SELECT3"}, "IF_SELECT_FAILS");
    pair({"INSERT", "UPDATE", "DELETE"}, "IF_STRUCTURE_NOT_FOUND");
    pair({"UPDATE"}, "IF_UPDATE_FAILS");
    pair({"SELECT2"}, "PROCESS_COMPONENTS");
    for (const char* o : {"PROCESS_LONG_FIELDS", "AUTOCOMMIT", "SYMB_VAR"})
        pair({"SELECT2", "SELECT3", "INSERT", "UPDATE", "DELETE"}, o);
    pair({"SELECT2", "SELECT3"}, "PROCESS_LF_RELATIONS");
    // These two options have values for all five procedures in kRows but no pair in applicable;
    // they are listed here instead.
    t.lists = {fixed("GENERATE_LIST", 36), fixed("SUBTRACT_LIST", 36)};
    return t;
}

}  // namespace

const OptionTable& option_table() {
    // Built on the first call and kept until the program ends, so references and views into the
    // table stay valid between calls.
    static const OptionTable t = build();
    return t;
}

namespace {

// The halfword is signed: the cast to int16_t keeps the sign before the value widens to int. pos
// is a byte offset from 0, and both bytes must lie inside the area.
int read_at(int pos) { return std::int16_t(host::load_be16(rec().apio.area.data() + pos)); }

// The used length of the order area.
int used() { return rec().apio.area.empty() ? 0 : read_at(0); }

}  // namespace

// Packs an order as three VARCHARs (text with its numbers and flag, objet, vuenam) and puts it
// into the area. Mode 1 adds it after the orders already there; another mode puts it in front of
// them. On refusal it returns false with ier 1.
bool write_order(const Order& o, int mode, int* ier) {
    *ier = 0;
    Gsapio& a = rec().apio;
    std::string packed;
    auto vc = [&](std::string_view s) {
        char l[2];
        host::store_be16(l, std::uint16_t(s.size()));
        packed.append(l, 2);
        packed.append(s);
    };
    // The four halfwords and the flag go behind the text, 9 bytes in all, because gsordr finds
    // them by counting back from the end. "COMMIT WORK ;" has 13 characters, so this part is 22
    // bytes, or 24 with its prefix; with "*" for objet and vuenam the order takes 24 + 3 + 3 = 30
    // bytes.
    std::string first = o.text;
    for (int v : {o.searad, o.searln, o.orbyad, o.orbyln}) {
        char w[2];
        host::store_be16(w, std::uint16_t(std::int16_t(v)));
        first.append(w, 2);
    }
    first.push_back(o.flag);
    vc(first);
    vc(o.objet);
    vc(o.vuenam);
    // Bytes taken by the orders, without the two bytes of the area's own prefix; hence the "+ 2"
    // and "- 2" in the steps below.
    const int u = used();
    // The area is one VARCHAR: the orders may not pass 32767 bytes.
    if (u + int(packed.size()) > 32767) {
        report(statement(), "GSORDW", 2071, {});
        *ier = 1;
        return false;
    }
    // Grows the area until the order fits behind the prefix and the used bytes. With an empty area
    // the room is 0 - 0 - 2 = -2, so even the first order comes through gsorda, which also sets
    // the prefix to 0. Growing may move the storage, so addresses in it are taken only after this
    // loop.
    while (a.size - u - 2 < int(packed.size())) {
        int e = 0;
        if (gsorda(&e)) {
            const std::string t = fixed("GSORDW - WRITE IN THE INTERNAL ARRAY GSAPIO", 80);
            dberin(statement(), t.data(), 80);
            report(statement(), "GSORDW", 2071, {});
            *ier = 1;
            return false;
        }
    }
    // With u = 30, mode 1 gives at = 32 and the move below covers 0 bytes; otherwise at = 2 and
    // the 30 used bytes move up by the size of the new order.
    const std::size_t at = mode == 1 ? std::size_t(u) + 2 : 2;
    // The two ranges can overlap, which memmove allows and memcpy does not.
    std::memmove(a.area.data() + at + packed.size(), a.area.data() + at, std::size_t(u) + 2 - at);
    std::memcpy(a.area.data() + at, packed.data(), packed.size());
    // The prefix and the count must change together: used() relies on the one to find the end,
    // gsordr on the other to know when the orders are exhausted.
    host::store_be16(a.area.data(), std::uint16_t(u + int(packed.size())));
    ++a.count;
    return true;
}

}  // namespace qdb::cmd

using namespace qdb::cmd;
using qdb::put_fixed;
using qdb::Varchar;

extern "C" {

// Writes the defaults of the option table into the pool $DEFAULT_DM. A failure stops the loop at
// once, and the defaults written before it stay in the pool.
int gsindf(int* ier) {
    *ier = 0;
    const std::string pool = pool27("$DEFAULT_DM");
    int rc = 0;
    dbswcr(pool.data(), &rc, 27);
    // The code 761 lets the work go on just as 0 does; another code is reported and ends the call.
    if (rc != 0 && rc != 761) {
        report(service(), "GSINDF", 2999, {"PB DBSWCR", pool});
        // The comma sets ier to 2 first and then returns 1. The other entry points use the same
        // form.
        return *ier = 2, 1;
    }
    for (const auto& [o, v] : option_table().defaults) {
        // The table holds padded texts, but the pool gets name and value without trailing blanks,
        // with their true lengths.
        const std::string_view on = host::rtrim(o), vn = host::rtrim(v);
        const int lo = int(on.size()), lv = int(vn.size());
        dbswwr(pool.data(), on.data(), &lo, vn.data(), &lv, &rc, 27, on.size(), vn.size());
        if (rc != 0) {
            report(service(), "GSINDF", 1999, {"PB DBSWWR", pool, on, vn, i6(rc)});
            return *ier = 2, 1;
        }
    }
    return 0;
}

// The answer is in ier, since the return value is 0 in each case: 0 for a permitted value, 21 when
// the procedure does not take the option, 25 when it does but not with this value. SELECT2 with
// EXTRACT_COMPONENTS and SIMULATE gives 0; SELECT2 with FORCE_LIST gives 21. Only 25 is reported
// as an error.
int gsvlic(const char* proc, const char* opt, const char* val, int* ier, size_t proc_len, size_t opt_len,
           size_t val_len) {
    const std::string p = fixed({proc, proc_len}, 8), o = fixed({opt, opt_len}, 36), v = fixed({val, val_len}, 14);
    bool defined = false;
    for (const Triple& t : option_table().triples) {
        if (t.proc != p || t.option != o) continue;
        if (t.value == v) return *ier = 0, 0;
        // The pair exists with another value, which is what separates 25 from 21 after the loop.
        defined = true;
    }
    if (!defined) return *ier = 21, 0;
    *ier = 25;
    report(service(), "GSVLIC", 220, {v, o, p});
    return 0;
}

// Looks up an option of the current command and gives its slot counted from 1, or slot 0 with ier
// 1. The return value is 0 either way, so callers must look at ier.
int orspar(const char* name, int* slot, int* ier, size_t name_len) {
    const std::string_view n(name, name_len);
    // Characters other than blanks past the 36th mean the name cannot be in the table; without
    // this test a long name would match an option that shares its first 36 characters.
    if (n.size() > 36 && !host::rtrim(n.substr(36)).empty()) return *slot = 0, *ier = 1, 0;
    const std::string k = fixed(n.substr(0, std::min<std::size_t>(36, n.size())), 36);
    const Gsccxt& c = rec().cxt;
    for (int i = 0; i < c.nopt; ++i)
        if (std::memcmp(c.name[i], k.data(), 36) == 0) return *slot = i + 1, *ier = 0, 0;
    *slot = 0;
    *ier = 1;
    return 0;
}

// Gives the value of an option of the current command, or a cleared value and return code 1 when
// the command does not have it.
int gsarco(const char* name, char* value, int* ier, size_t name_len, size_t value_len) {
    const std::string k = fixed({name, name_len}, 36);
    int slot = 0;
    orspar(k.data(), &slot, ier, 36);
    host::CharOut out(value, value_len);
    // This test must come before the value is read: slot is 0 for an unknown option, and slot - 1
    // would then point before the array.
    if (*ier != 0) {
        out.clear();
        return 1;
    }
    out.assign(std::string_view(rec().cxt.value[slot - 1], 14));
    return 0;
}

// Adds 1024 bytes to the order area and keeps its contents.
int gsorda(int* ier) {
    Gsapio& a = rec().apio;
    const int size = a.size + 1024;
    a.area.resize(std::size_t(size), ' ');
    a.size = size;
    // The new bytes are blanks, and two blanks read as a length would be 0x2020 = 8224, so the
    // first block needs a true 0 in its prefix.
    if (size == 1024) host::store_be16(a.area.data(), 0);
    return *ier = 0, 0;
}

// Empties the order area for the next command. With size 0 the next write_order starts again from
// a first block.
int gsordi(int* ier) {
    Gsapio& a = rec().apio;
    a.area.clear();
    a.area.shrink_to_fit();
    a.size = a.count = a.cur = 0;
    std::memset(a.proc, ' ', 8);
    return *ier = 0, 0;
}

int gsordw(char* text, const char* objet, const char* vuenam, const int* searad, const int* searln,
           const int* orbyad, const int* orbyln, const char* ordflg, const int* mode, int* ier, size_t text_len,
           size_t objet_len, size_t vuenam_len, size_t ordflg_len) {
    Order o;
    o.text = vc_view(text);
    // A text longer than its declared buffer can hold is cut to that capacity, not refused.
    if (int(o.text.size()) > qdb::vc_capacity(text_len)) o.text.resize(std::size_t(qdb::vc_capacity(text_len)));
    // The declared length counts the two prefix bytes, so 66 allows 64 characters. The test for 2
    // keeps the subtraction from wrapping round to a huge size.
    o.objet = objet_len >= 2 ? std::string(vc_view(objet).substr(0, objet_len - 2)) : "";
    o.vuenam = vuenam_len >= 2 ? std::string(vc_view(vuenam).substr(0, vuenam_len - 2)) : "";
    o.searad = *searad;
    o.searln = *searln;
    o.orbyad = *orbyad;
    o.orbyln = *orbyln;
    o.flag = ordflg_len > 0 ? ordflg[0] : 'N';
    return write_order(o, *mode, ier) ? 0 : 1;
}

// Reads the order at the cursor, counted from 1, and moves the cursor on. After the last order it
// answers ier 100 and sets the cursor back to 1, so the following call starts over.
int gsordr(char* text, char* objet, char* vuenam, int* searad, int* searln, int* orbyad, int* orbyln,
           char* ordflg, int* ier, size_t text_len, size_t objet_len, size_t vuenam_len, size_t ordflg_len) {
    *ier = 0;
    qdb::vc_set_prefix(text, 0);
    qdb::vc_set_prefix(objet, 0);
    qdb::vc_set_prefix(vuenam, 0);
    Gsapio& a = rec().apio;
    if (a.count < a.cur || a.count == 0) {
        a.cur = 1;
        return *ier = 100, 0;
    }
    const int cur = std::max(a.cur, 1);
    std::size_t p = 2;
    const int advanced = a.cur + 1;
    auto next = [&]() {
        const std::string_view v = vc_view(a.area.data() + p);
        p += 2 + v.size();
        return v;
    };
    // Orders have no index, so the earlier ones are passed over by their length prefixes, three
    // VARCHARs apiece.
    for (int k = 1; k < cur; ++k) {
        next();
        next();
        next();
    }
    const std::string_view first = next();
    // Fewer than 9 bytes cannot hold the numbers and the flag, and the subtraction in the next
    // line would wrap round.
    if (first.size() < 9) return *ier = 2, 1;
    const std::string_view stmt = first.substr(0, first.size() - 9);
    const char* h = first.data() + stmt.size();
    *searad = std::int16_t(host::load_be16(h));
    *searln = std::int16_t(host::load_be16(h + 2));
    *orbyad = std::int16_t(host::load_be16(h + 4));
    *orbyln = std::int16_t(host::load_be16(h + 6));
    if (ordflg_len > 0) ordflg[0] = h[8];
    const std::string_view o = next(), v = next();
    bool cut = false;
    // Notes a text that does not fit its buffer together with its two-byte prefix, but lets the
    // other fields be filled before the call fails.
    auto put = [&](char* to, std::size_t cap, std::string_view s) {
        if (s.size() + 2 > cap) cut = true;
        vc_put(to, cap, s);
    };
    put(text, text_len, stmt);
    put(objet, objet_len, o);
    put(vuenam, vuenam_len, v);
    // Moved before the cut is reported, so a caller that goes on after ier 2 gets the next order
    // and not the same one again.
    a.cur = advanced;
    if (cut) return *ier = 2, 1;
    return 0;
}

// Prints the orders to the trace by reading them with gsordr from the first on. As that moves the
// shared cursor, the caller's position is saved here and put back at the end.
int gsordp(const char* caller, size_t caller_len) {
    Gsapio& a = rec().apio;
    trace_line(" ENTREE GSORDP  APPELE PAR " + std::string(caller, std::min<std::size_t>(caller_len, 6)));
    trace_line(" DUMP DU COMMUN GSAPIO :");
    trace_line(std::string(40, '-'));
    const int saved = a.cur;
    a.cur = 1;
    // Two prefix bytes plus 8192 characters for the text and 64 for each name. An order that
    // passes these sizes makes gsordr fail and ends the dump.
    std::vector<char> text(8194), objet(66), vue(66);
    for (int k = 1;; ++k) {
        int sa = 0, sl = 0, oa = 0, ol = 0, ier = 0;
        char flag = ' ';
        gsordr(text.data(), objet.data(), vue.data(), &sa, &sl, &oa, &ol, &flag, &ier, text.size(), objet.size(),
               vue.size(), 1);
        if (ier == 100) break;
        if (ier != 0) {
            trace_line(std::string(31, '*'));
            trace_line("GSORDP  - ERREUR SOFT DBC2/DBC3");
            trace_line(std::string(31, '*'));
            break;
        }
        trace_line(" ORDRE NO =" + i11(k) + i11(sa) + i11(sl) + i11(oa) + i11(ol) + " " + std::string(1, flag) + " " +
                   fixed(vc_view(objet.data()), 28) + " " + fixed(vc_view(vue.data()), 28));
        trace_line(" " + std::string(vc_view(text.data())));
    }
    a.cur = saved;
    trace_line(" SORTIE GSORDP");
    return 0;
}

}  // extern "C"
