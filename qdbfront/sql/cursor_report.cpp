// The cursor report: the cursor table, one cursor or a range, on the error-trace unit.
#include <cstring>
#include <string>

#include "qdbfront/runtime/runtime.h"
#include "qdbfront/sql/internal.h"
#include "qdbfront/sql/sql.h"

namespace {

using namespace qdb::sql;

std::string s(const char* p, std::size_t n) { return std::string(p, n); }
std::string i(long v) { return " " + std::to_string(v); }
std::string logical(std::int32_t v) { return v ? " T" : " F"; }

// numcur is the request as dbpcur received it, not the slot shown: it changes just a blank line
// and the spacing or punctuation of some labels. n is the slot number printed.
void block(int u, int n, const CursorSlot& c, int numcur, int mode) {
    qdb::write_unit(u, "");
    if (numcur >= 0) qdb::write_unit(u, "");
    const std::string stars(45, '*');
    qdb::write_list(u, stars);
    qdb::write_list(u, std::string(numcur >= 0 ? "INFORMATION ABOUT CURSOR NUMBER:" : "INFORMATION ABOUT CURSOR NUMBER: ") +
                           i(n) + " +" + s(c.name, 18) + "+");
    qdb::write_list(u, stars);
    qdb::write_unit(u, "");
    qdb::write_list(u, "TYPE OP: " + std::string(1, c.optype) + "   STATE: " + std::string(1, c.state));
    qdb::write_list(u, std::string(numcur <= -2 ? "NOMMOD = " : "NOMMOD =") + s(c.module, 8) + "+");
    qdb::write_list(u, "NOMTAB:" + s(c.owner, 8) + "." + s(c.table, 18) + " CEDBSO =" + std::string(1, c.cedbso) + "+");
    // A mode of 0 or more gives the short form; the identifier columns, addresses and coroutine
    // lists need a negative mode.
    if (mode >= 0) return;
    for (const auto& [label, col] : {std::pair{" COID: TYPE=", &c.coid}, std::pair{" COMPID: TYPE=", &c.compid}})
        qdb::write_list(u, std::string(label) + std::string(1, col->type) + "  IPOS=" + i(col->pos) + "  VAL=" +
                               s(col->value, 8));
    qdb::write_list(u, "COMMAND:ADR: " + i(long(c.stmt_addr)) + "  IIND " + i(c.stmt_handle));
    // 128 bytes are dumped from the kept statement, whatever its length, and only if a text was
    // kept: reset_slot leaves both fields at 0.
    if (c.stmt_handle != 0 && c.stmt_addr != 0) {
        const int len = 128;
        shexf(host::ptr(c.stmt_addr), &len);
    }
    qdb::write_list(u, std::string(numcur >= 0 ? "SQLDA " : "SQLDA:") + "ADR: " + i(long(c.da_addr)) + "  IIND " +
                           i(c.da_handle));
    for (const auto& [label, cl] : {std::pair{"COR B", &c.cor_before}, std::pair{"COR A", &c.cor_after}}) {
        qdb::write_list(u, label);
        qdb::write_list(u, logical(cl->loaded) + i(cl->count) + i(cl->address) + i(cl->handle));
    }
}

}  // namespace

extern "C" {

// numcur selects the slots. 0 or more shows that one, and a number above ncur prints just the
// heading; -1 shows the named ones among slots 0 to 4; -2 or less shows slots 0 to ncur, free ones
// included.
int dbpcur(const char* caller, const int* numcur, const int* mode, std::size_t) {
    const int u = err_unit();
    const auto& t = sa().cursors;
    qdb::write_unit(u, "");
    qdb::write_list(u, "DBPCUR: CALLED BY " + s(caller, 8));
    const int n = *numcur;
    if (n >= 0) {
        if (n <= t.ncur) block(u, n, t.slot[n], n, *mode);
    } else if (n == -1) {
        // A blank name marks a free slot.
        for (int k = 0; k <= 4; ++k)
            if (!blank(t.slot[k].name, 18)) block(u, k, t.slot[k], n, *mode);
    } else {
        for (int k = 0; k <= t.ncur; ++k) block(u, k, t.slot[k], n, *mode);
    }
    return 0;
}

}  // extern "C"
