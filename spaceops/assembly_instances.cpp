// Assembly instances of the current project: their volumes from the part's volume and their
// placements, and which parts of a list have an instance.
#include <cstring>
#include <iostream>
#include <string>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/binder/user_exits.h"
#include "host/dmdict/dmdict.h"
#include "host/spacereq/session_entries.h"
#include "host/spacereq/spacereq.h"
#include "pdsqlcor/routine_trace.h"
#include "spaceops/cursor.h"
#include "spaceops/instances.h"
#include "spaceops/spaceops.h"

namespace spaceops {

// Tells whether placements are in the columns C_MAT01 to C_MAT12 (true) or in $USER1 (false). Only
// the first three characters of the declared value are compared, in upper case, and a value that
// cannot be obtained counts as false.
bool placement_columns() {
    Declared nm = declared("VLKQLMA.NEW_MATRIX", 64);
    if (!nm.ok) {
        guerjo();
        return false;
    }
    return nm.text.compare(0, 3, "YES") == 0;
}

namespace {

// csbwass posts the first when dmxrga does not return flag 1 for the source, the second when an
// entry's type is none of 1, 11, 10, -1 and 0.
constexpr int kNoSource = 16300, kBadEntryType = 16731;

// The application's write exit around an instance write; a non-zero ier after it ends the write.
bool write_exit(const Link& l, const char* action, const char* time, int* ier) {
    *ier = 0;
    // ier is the sixth argument handed to the exit, which is how the exit can stop the write. The
    // count must agree with the size of args, and the 16 is the length of the program name with
    // its blanks.
    int status = 0;
    const int six = 6;
    void* const args[6] = {const_cast<char*>(l.texts[0].data()), const_cast<char*>(l.texts[1].data()),
                           const_cast<char*>(l.texts[2].data()), const_cast<char*>(action), const_cast<char*>(time),
                           ier};
    gulmcs("HM801   CSBUEXT ", &status, &six, args, 16);
    return *ier == 0;
}

// Marks (or, for a removal, removes) each related entry of a stack of 4-byte handles.
bool each_related(int stack, int count, bool remove, int* ier) {
    // Stack positions start at 1. The first failure ends the loop, and the entries before it have
    // already been marked or removed.
    for (int k = 1; k <= count; ++k) {
        int related = 0;
        if (!read_int(stack, k, &related, ier)) return false;
        if ((remove ? dmzdpg(&related, ier) : dmzmg2(&related, ier)) != 0) return false;
    }
    return true;
}

}  // namespace

}  // namespace spaceops

using namespace spaceops;

extern "C" {

// Computes the volume of every instance of one part in the current project. It reads the
// placements through a cursor, applies each to the part's volume with placed_volume and stores the
// result with write_volume.
int csbuvoi(const void*, const char* part, const double* volume, int* ier, std::size_t) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBUVOI");
    host::Bracket bracket("CSBUVOI", ier);
    pdsql::Trace trace(block);
    *ier = 0;
    const auto failed = [&] { return bracket.fail() ? trace.failed(*ier) : 0; };
    // Placed, a NaN or an infinity would come out as some finite volume of each instance.
    if (!finite_volume(volume, ier)) return failed();
    char project[8], env[8];
    if (csbrpid(project, env, ier, 8, 8)) return failed();
    // The table name is filled up to 18 characters because dmgcvu is told that length.
    const std::string project_hex = hex(project), part_hex = hex(part), ext = fixed("$EXT", 18);
    // Only a result of 1 refuses the call. After any other result ier is cleared, so a code left
    // by the check is not taken for a failure.
    if (dmgcvu(env, ext.data(), "S", ier, 8, 18, 1) == 1) return failed();
    *ier = 0;
    const bool matrix = placement_columns();
    std::string table;
    if (!qualified_table(std::string_view(env, 8), "$EXT", &table, ier)) return failed();
    // Ends with the semicolon, so it has to be the last piece of either statement.
    const std::string where = " WHERE $COID = " + project_hex + " AND $COID_REF = " + part_hex +
                              " AND $TYPE = 'VLKASS' ;";
    // The column order must agree with the set_entry calls in update: the identifiers are entries
    // 12 and 13 in the first form, 0 and 1 in the second.
    const std::string s =
        matrix ? "DECLARE CURS1 CURSOR FOR SELECT C_MAT01, C_MAT02, C_MAT03, C_MAT04, C_MAT05, C_MAT06, C_MAT07, "
                 "C_MAT08, C_MAT09, C_MAT10, C_MAT11, C_MAT12, $COID, $COMPID FROM " + table + where
               : "DECLARE CURS1 CURSOR FOR SELECT $COID, $COMPID, $USER1 FROM " + table + where;
    if (trace.level() >= 4) std::cout << " VCORAP : " << s.substr(0, 300) << '\n';
    const std::string env8(env, 8);
    // Storage: twelve placement values, the two identifiers, $USER1, the shared indicator.
    constexpr std::size_t kIds = 96, kUser = 112, kIndicator = 368;
    const auto update = [&] {
        Areas& a = areas();
        // The offsets follow from the sizes: 12 values of 8 bytes end at 96, two identifiers at
        // 112, and the 254 bytes of $USER1 at 366. The indicator is at 368, and the storage is 376
        // bytes in all.
        Cursor c(a.dmcer1[0], a.dmcer1[0], ier, kIndicator + 8);
        const int n = matrix ? 14 : 3;
        // No DESCRIBE is run for this cursor. The set_entry calls below fill all n entries, and
        // they must do so before the first FETCH.
        if (!c.declare(s) || !c.label(a.dmcda1, n, "VLK_CSBUVOI", true) || !c.run(" OPEN  CURS1 ; ")) return false;
        qdb::Sqlda* da = sqlda(a.dmcda1);
        if (matrix) {
            // Entry k lands at byte 8 * k, so C_MAT04 (k = 3) is at byte 24. The conversion loop
            // below relies on this spacing.
            for (int k = 0; k < 12; ++k) set_entry(da, k, qdb::kFloat, 8, c.at(8 * std::size_t(k)), c.at(kIndicator));
            set_entry(da, 12, qdb::kChar, 8, c.at(kIds), c.at(kIndicator));
            set_entry(da, 13, qdb::kChar, 8, c.at(kIds + 8), c.at(kIndicator));
        } else {
            set_entry(da, 0, qdb::kChar, 8, c.at(kIds), c.at(kIndicator));
            set_entry(da, 1, qdb::kChar, 8, c.at(kIds + 8), c.at(kIndicator));
            set_entry(da, 2, qdb::kChar, 254, c.at(kUser), c.at(kIndicator));
        }
        for (;;) {
            const int r = c.fetch("FETCH CURS1 USING DESCRIPTOR :VLK_CSBUVOI ;");
            if (r == 1) return false;
            if (r == 2) break;
            double placement[12], placed[6];
            // Without the placement columns, the first 96 bytes of $USER1 are read as the same
            // twelve big-endian doubles, so one conversion serves both forms.
            const unsigned char* from = matrix ? c.at(0) : c.at(kUser);
            for (std::size_t k = 0; k < 12; ++k) placement[k] = host::load_be_f64(from + 8 * k);
            bool ok = false;
            placed_volume(volume, placement, placed, ier, &ok);
            char instance[8];
            // The second identifier, at byte 104, is $COMPID and names the instance whose volume
            // is written.
            std::memcpy(instance, c.at(kIds + 8), 8);
            // The first row that cannot be placed or written ends the run with an error;
            // write_volume has already been called for the rows before it.
            if (!ok || !write_volume(env8, project, instance, placed, ier)) return false;
        }
        return c.close(" CLOSE CURS1  ; ", " PURGE CURS1  ; ");
    };
    if (!update()) return failed();
    bracket.ok();
    return trace.ok();
}

// Copies into the new stack found those identifiers of parts that have at least one VLKASS row in
// the current project. A part without one is left out and is no error.
int csbtsti(const void*, const int* parts, int* found, int* ier) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBTSTI");
    pdsql::Trace trace(block);
    *ier = 0;
    const int eight = 8;
    *found = 0;
    const auto failed = [&] {
        int own = 0;
        free_stacks(found, 1, &own);
        return trace.failed(*ier);
    };
    if (gusini(&eight, found, ier)) return failed();
    char project[8], env[8];
    if (csbrpid(project, env, ier, 8, 8)) return failed();
    const auto test = [&] {
        Areas& a = areas();
        // The part identifier bound to the marker, then the fetched $COMPID.
        Cursor c(a.dmcer1[1], a.dmcer1[0], ier, 24);
        // The descriptor for the marker is built by hand: one entry that points at the first 8
        // bytes of the storage, with no indicator.
        set_head(sqlda(a.dmcda2), 1);
        set_entry(sqlda(a.dmcda2), 0, qdb::kChar, 8, c.at(0), nullptr, "$COID_REF");
        if (!c.label(a.dmcda2, 1, "VLK_SQDA2")) return false;
        std::string table;
        if (!qualified_table(std::string_view(env, 8), "$EXT", &table, ier)) return false;
        // The question mark lets one declared cursor serve the whole list. Only the bytes behind
        // the marker change between two openings.
        if (!c.declare("DECLARE CURS1 CURSOR FOR SELECT $COMPID FROM " + table + " WHERE $COID = " + hex(project) +
                       " AND $TYPE = 'VLKASS' AND $COID_REF = ? ; ") ||
            !c.label(a.dmcda1, 1, "VLK_SQDA1") || !c.run("DESCRIBE CURS1 INTO DESCRIPTOR :VLK_SQDA1 ; "))
            return false;
        // The fetched $COMPID goes to byte 8 and its indicator to byte 16, clear of the part
        // identifier at byte 0, which is still needed after the fetch.
        set_entry(sqlda(a.dmcda1), 0, qdb::kChar, 8, c.at(8), c.at(16));
        int size = 0, n = 0;
        if (gusinf(parts, &size, &n, ier)) return false;
        for (int i = 1; i <= n; ++i) {
            // Reads the part straight into the bytes bound to the marker, so it has to come before
            // OPEN.
            if (!read_sized(*parts, i, c.at(0), 8, ier)) return false;
            if (!c.run(" OPEN CURS1 USING DESCRIPTOR :VLK_SQDA2 ; ")) return false;
            const int r = c.fetch("FETCH CURS1 USING DESCRIPTOR :VLK_SQDA1 ;");
            if (r == 1) return false;
            int pos = 0;
            // Pushes the part identifier from byte 0, not the $COMPID just fetched. A result of 2,
            // no row, simply goes on to CLOSE.
            if (r == 0 && guspus(found, c.at(0), &pos, ier)) return false;
            // Closed in each round so that the next OPEN starts with the next part; the purge
            // waits until the list is done.
            if (!c.run(" CLOSE CURS1  ; ")) return false;
        }
        return c.purge(" PURGE CURS1  ; ");
    };
    if (!test()) return failed();
    return trace.ok();
}

// Writes the listed session entries to the database. entries and types run in parallel, and the
// type at position i decides whether entry i is inserted, updated, deleted or left alone.
int csbwass(const int* source, const char* env, const int* entries, const int* types, int* ier, std::size_t env_len) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBWASS");
    host::Bracket bracket("CSBWASS", ier);
    pdsql::Trace trace(block);
    *ier = 0;
    const auto failed = [&] { return bracket.fail() ? trace.failed(*ier) : 0; };
    const std::string e8 = fixed(std::string_view(env, env_len), 8);
    // Builds the environment name followed by a dot, filled up to 27 characters: PRJ becomes PRJ.
    // and 23 blanks.
    const std::string current = fixed(std::string(host::rtrim(e8)) + ".", 27);
    const int one = 1;
    if (dmccev(&one, current.data(), ier, current.size())) return failed();
    int entry = 0, flag = 0;
    if (dmxrga(source, &entry, &flag, ier)) return failed();
    // The comma sets *ier before failed() runs, which passes that code on. The same form is used
    // elsewhere in this code for posted errors.
    if (flag != 1) return *ier = host::post_error(kNoSource), failed();
    int parent = 0, model = 0;
    if (dmzsgp(&entry, &parent, ier)) return failed();
    // An entry without a parent stands in for its own parent.
    if (parent < 1) parent = entry;
    char name[8], coid[8], compid[8], model_env[8], table[18];
    double placement[12], extra = 0;
    // Runs before the loop, so a parent whose model cannot be read ends the call with nothing
    // written.
    if (dmzrgr(&parent, &model, name, placement, &extra, ier, 8) ||
        dmzrpi(&model, coid, compid, model_env, table, ier, 8, 8, 8, 18))
        return failed();
    const bool matrix = placement_columns();
    const std::string ext = fixed("$EXT", 18), matrix_text(256, ' ');
    const std::int16_t matrix_word = matrix ? -1 : 1;
    int size = 0, count = 0;
    if (gusinf(entries, &size, &count, ier)) return failed();
    for (int i = 1; i <= count; ++i) {
        int child = 0, type = 0;
        if (!read_int(*entries, i, &child, ier) || !read_int(*types, i, &type, ier)) return failed();
        Link l;
        if (!read_link(child, &l, ier)) return failed();
        // Such an entry is passed over before the access checks, the marking and the write.
        if (l.texts[1] == "00000000") continue;
        // All four modes are checked for each entry, whatever its type asks for. One refusal,
        // result 1, ends the call, and the entries before it have been handled already.
        for (const char* mode : {"S", "U", "I", "D"})
            if (dmgcvu(l.texts[0].data(), ext.data(), mode, ier, 8, 18, 1) == 1) return failed();
        *ier = 0;
        // Six fields of 8 characters, 48 in all. Each piece is brought to 8 because the fields are
        // told apart by position alone.
        const std::string values = fixed(l.texts[2], 8) + fixed("*", 8) + fixed(l.texts[5], 8) +
                                   fixed(l.texts[6], 8) + fixed("VLKASS", 8) + fixed("0USER", 8);
        const std::string names = l.texts[3] + l.texts[4];
        int related = 0, stack = 0, own = 0;
        // The stack may exist even when the call fails, so it is freed first, with a separate
        // error variable.
        if (dmzsgl(&child, &related, &stack, ier)) return free_stacks(&stack, 1, &own), failed();
        int mode = 0;
        bool ok = true;
        // Types 1 and 11 give mode 1, an insert; 10 gives mode 4, an update; -1 gives mode 3, a
        // delete. Type 0 keeps mode 0 and writes nothing.
        switch (type) {
        case 1:
        case 11:
            ok = each_related(stack, related, false, ier), mode = 1;
            break;
        case 10:
            ok = each_related(stack, related, false, ier), mode = 4;
            break;
        case -1:
            // Before a delete the related entries are removed from the session, where the other
            // modes only mark them.
            ok = each_related(stack, related, true, ier), mode = 3;
            break;
        case 0:
            break;
        default:
            *ier = host::post_error(kBadEntryType);
            ok = false;
        }
        // The stack is freed on both outcomes. Its error goes to ier only if nothing failed
        // before, so the first error is the one reported.
        if (!free_stacks(&stack, 1, ok ? ier : &own)) ok = false;
        if (!ok) return failed();
        // A delete calls the exit before the write, so the exit can still prevent it.
        if (mode == 3 && !write_exit(l, "D", "B", ier)) return failed();
        if (mode != 0) {
            const int zero = 0;
            if (dmbuex(l.texts[1].data(), l.texts[7].data(), values.data(), names.data(), l.texts[8].data(), &zero,
                       &matrix_word, matrix_text.data(), &l.number, &mode, &areas().dmcerr, ier, 8, 8, values.size(),
                       names.size(), 18, matrix_text.size()))
                return failed();
        }
        // Inserts and updates call the exit after the write. Mode 3 is left out because its exit
        // has already run.
        if ((mode == 1 || mode == 4) && !write_exit(l, mode == 1 ? "I" : "U", "A", ier)) return failed();
    }
    bracket.ok();
    return trace.ok();
}

}  // extern "C"
