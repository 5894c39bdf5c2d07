// Single-row reads: the bounding volume of a part from its part-list row, and the lock a user
// holds on a model of an object.
#include <cstring>
#include <iostream>
#include <string>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "pdsqlcor/routine_trace.h"
#include "spaceops/cursor.h"
#include "spaceops/spaceops.h"

namespace spaceops {
namespace {

constexpr int kNoPartRow = 16278;
// Six values of 8 bytes fill bytes 0 to 47. Six indicators of 2 bytes follow, which gives the 12
// added to the size of the cursor's buffer.
constexpr std::size_t kIndicators = 48;  // after the six values

}  // namespace
}  // namespace spaceops

using namespace spaceops;

extern "C" {

// Fills volume in the order XMIN, XMAX, YMIN, YMAX, ZMIN, ZMAX. A single null column is enough to
// set null to 1; volume is written even then, so callers must test null before using it.
int csbrvop(const char* env, const char* part, double* volume, int* null, int* ier, std::size_t env_len,
            std::size_t) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBRVOP");
    host::Bracket bracket("CSBRVOP", ier);
    pdsql::Trace trace(block);
    *ier = 0;
    const auto failed = [&] {
        if (bracket.fail() == 0) return 0;
        return trace.failed(*ier);
    };
    std::string table;
    if (!qualified_table(fixed(std::string_view(env, env_len), 8), "PART_LIST", &table, ier)) return failed();
    // The cursor is cleaned up before the routine's exit.
    const auto read = [&] {
        Areas& a = areas();
        Cursor c(a.dmcer1[1], a.dmcer1[0], ier, kIndicators + 12);
        const std::string s = "DECLARE CURS1 CURSOR FOR SELECT XMIN, XMAX, YMIN, YMAX, ZMIN, ZMAX FROM " + table +
                              "WHERE $COID = " + hex(part) + " ; ";
        if (trace.level() >= 4) std::cout << "          VCORAP : " << s.substr(0, 300) << '\n';
        if (!c.declare(s) || !c.label(a.dmcda1, 6, "VLK_SQDA1") ||
            !c.run("DESCRIBE CURS1 INTO DESCRIPTOR :VLK_SQDA1 ; "))
            return false;
        qdb::Sqlda* da = sqlda(a.dmcda1);
        // Value k goes to byte 8k and its indicator to byte 48 + 2k: for k = 2, YMIN is at byte 16
        // and its indicator at 52.
        for (int k = 0; k < 6; ++k)
            set_entry(da, k, qdb::kFloat + 1, 8, c.at(8 * std::size_t(k)), c.at(kIndicators + 2 * std::size_t(k)));
        if (!c.run(" OPEN  CURS1 ; ")) return false;
        // One fetch is enough, as at most one row is used. Its end-of-rows result is an error
        // here, posted as kNoPartRow.
        const int r = c.fetch("FETCH CURS1 USING DESCRIPTOR :VLK_SQDA1 ;");
        if (r == 1) return false;
        if (r == 2) return *ier = host::post_error(kNoPartRow), false;
        *null = 0;
        for (int k = 0; k < 6; ++k) {
            volume[k] = host::load_be_f64(c.at(8 * std::size_t(k)));
            // The cast to a signed 16-bit number matters: the bytes FF FF must read as -1, a null,
            // and not as 65535. Each column has its own indicator, so a null in any of them is
            // noticed.
            if (std::int16_t(host::load_be16(c.at(kIndicators + 2 * std::size_t(k)))) < 0) *null = 1;
        }
        return c.close(" CLOSE CURS1  ; ", " PURGE CURS1  ; ");
    };
    if (!read()) return failed();
    bracket.ok();
    // The values are traced only when none of them is null, and only after the cursor has gone.
    if (trace.level() >= 3) {
        if (*null == 1) {
            dmtwco("VOLUME NULL", 11);
        } else {
            for (int k = 0; k < 6; ++k) {
                const std::string label = "VOLUME(" + std::to_string(k + 1) + ")";
                dmtwr8(&volume[k], label.data(), label.size());
            }
        }
    }
    return trace.ok();
}

// Finding no lock is a success with found at 0. The outputs component and user are written only
// when a row was fetched, as 8 characters each without a terminator, so they mean nothing unless
// found is 1.
int csbrlok(const char* env, const char* object, const char* referenced, int* found, char* component, char* user,
            int* ier, std::size_t env_len, std::size_t, std::size_t, std::size_t, std::size_t) {
    host::Bracket bracket("CSBRLOK", ier);
    *ier = 0;
    std::string table;
    if (!qualified_table(fixed(std::string_view(env, env_len), 8), "$LOCK", &table, ier)) return bracket.fail();
    const auto read = [&] {
        Areas& a = areas();
        Cursor c(a.dmcer1[1], a.dmcer1[0], ier, 24);
        // The component name is padded with blanks to 18 characters inside its quotes. The two
        // identifiers go in as hex literals, so their bytes cannot disturb the text.
        const std::string s = " DECLARE CURS1 CURSOR FOR  SELECT  $COMPID, C_RESPONSIBLE  FROM    " + table +
                              " WHERE  $COID =  " + hex(object) +
                              " AND    C_COMPNAME = 'VELKA_MODEL       ' AND    $COMPREF = " + hex(referenced) + " ; ";
        if (!c.declare(s) || !c.label(a.dmcda1, 2, "VLK_SQDA1") ||
            !c.run(" DESCRIBE CURS1 INTO DESCRIPTOR :VLK_SQDA1 ; ") || !c.run(" OPEN  CURS1 ; "))
            return false;
        qdb::Sqlda* da = sqlda(a.dmcda1);
        // Both columns share the indicator at byte 16, which is not read; the 24 bytes asked for
        // cover the two values and this indicator.
        set_entry(da, 0, qdb::kChar, 8, c.at(0), c.at(16));
        set_entry(da, 1, qdb::kChar, 8, c.at(8), c.at(16));
        *found = 0;
        const int r = c.fetch(" FETCH CURS1 USING DESCRIPTOR :VLK_SQDA1 ;");
        if (r == 1) return false;
        // Only the first row is taken. Result 2, no row, passes by this block and still reaches
        // the close below.
        if (r == 0) {
            *found = 1;
            std::memcpy(component, c.at(0), 8);
            std::memcpy(user, c.at(8), 8);
        }
        return c.close(" CLOSE CURS1  ; ", " PURGE CURS1  ; ");
    };
    if (!read()) return bracket.fail();
    return bracket.ok();
}

}  // extern "C"
