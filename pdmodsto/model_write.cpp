// The save of a host model into the database, after the object API prepared the write: the
// nickname, the backup or deletion of the representation replaced, the stored model file, the
// renaming of the other current representations and the statements the object API deferred.
// Every statement runs in the caller's transaction: nothing here commits or rolls back.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "host/arena/arena.h"
#include "host/binder/call_by_name.h"
#include "host/callconv.h"
#include "host/decl/variables.h"
#include "host/dmdict/dmdict.h"
#include "host/dmhost/dmhost.h"
#include "host/dmhost/model_saving.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/strings/names.h"
#include "host/strings/strings.h"
#include "pdmodsto/bindings.h"
#include "pdmodsto/model_storage.h"
#include "pdmodsto/pdmodsto.h"
#include "pdstream/trace.h"
#include "host/dbdriver/sqlda.h"

namespace {

using pdstream::Traced;

// dmgwem carries one request through from start to end. It fetches the request with dmgric and
// puts the remembered nickname on the model. Then write_and_rename writes the file and renames
// rows, while deferred runs the postponed statements before or after it, depending on the metadata
// switch. The statements take their values through descriptors in the single Areas block, which
// later steps overwrite, so each step binds again before it executes. When the replaced row is to
// be kept, backup moves from 1 to 2 and existing drops to 0. A failure that ends the routine
// leaves through failed, which restores a nickname already read.
constexpr int kNotAModelWrite = 16130, kNoProject = 16602;
// These lengths must fit together: "old." and kKept characters make 230, and "old.backup.", a
// 19-character date and a full comment make 11 + 19 + 200 = 230, both within the kRepres buffer of
// 256.
constexpr std::size_t kRepres = 256, kCommentMax = 200, kKept = 226;

// What the statements read and write, in host storage: the driver reaches values by address.
struct Areas {
    // da holds up to three output or update variables and input the two of a WHERE clause. They
    // are separate because the cursor on the backup's date has both labelled at once.
    alignas(8) unsigned char da[qdb::sqlda_size(3)];
    alignas(8) unsigned char input[qdb::sqlda_size(2)];
    char coid[8], compid[8], other[8];
    char lastmod[19];
    char repres[kRepres];
    // A variable-length column value: a two-byte big-endian length directly followed by the text.
    struct {
        host::be_i16 len;
        char text[80];
    } title;
    // One indicator serves every variable; variable() sets it to 0, which marks the value sent as
    // not null.
    std::int32_t indicator;
};

// The block is allocated on the first call and then kept. All statements share it, so an address
// bound into it sees whatever was stored there last.
Areas& areas() {
    static Areas* a = host::arena_new<Areas>("the model write's statement areas");
    return *a;
}

// Fills the header for n variables in a raw area, which must have at least sqlda_size(n) bytes.
// sqln and sqld are both n, so every slot counts as used, and the caller still has to fill the
// slots.
qdb::Sqlda* descriptor(unsigned char* at, int n) {
    auto* d = reinterpret_cast<qdb::Sqlda*>(at);
    std::memcpy(d->sqldaid, "SQLDA   ", 8);
    d->sqldabc = std::int32_t(qdb::sqlda_size(n));
    d->sqln = std::int16_t(n);
    d->sqld = std::int16_t(n);
    return d;
}

// Binds the address of the value, not its content, so the value must stay in place until the
// statement has run. The renaming loop relies on this: it binds once and changes the buffers for
// each row.
void variable(qdb::SqlVar& v, int type, int len, const void* value, std::string_view name) {
    Areas& a = areas();
    a.indicator = 0;
    v.sqltype = std::int16_t(type);
    v.sqllen = std::int16_t(len);
    v.sqldata = host::a32(value);
    v.sqlind = host::a32(&a.indicator);
    v.namelen = std::int16_t(name.size());
    host::copy_out(name, v.name, sizeof v.name);
}

// The object identifier and a second one as the two variables of a descriptor.
qdb::Sqlda* identifiers(unsigned char* at, const char* coid, const char* second, std::string_view name) {
    // Copying the identifiers here gives the driver addresses in host storage. It also overwrites
    // coid and other, which the renaming statements bind too, so these must be filled again after
    // a call.
    Areas& a = areas();
    std::memcpy(a.coid, coid, 8);
    std::memcpy(a.other, second, 8);
    qdb::Sqlda* d = descriptor(at, 2);
    variable(d->var[0], qdb::kChar, 8, a.coid, "$COID");
    variable(d->var[1], qdb::kChar, 8, a.other, name);
    return d;
}

// The identifier in the form the statement texts take it: 19 characters without a terminator,
// hence the explicit length.
std::string hex_literal(const char* id) {
    char text[19];
    pdmod::dbchhx(id, text, 8, sizeof text);
    return {text, sizeof text};
}

std::string hex16(const char* id) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (int i = 0; i < 8; ++i) {
        // Without the unsigned conversion a byte from 0x80 up could turn negative and index before
        // the digits. The high half comes first, so 0x3A gives "3A".
        const auto b = static_cast<unsigned char>(id[i]);
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// The value of a session variable of pool 2 (its first characters), "" when it cannot be read.
// The name goes as "0 " and the name: its length is all of the argument's but those 2, so no
// blank may follow it, or another variable would be named.
std::string session_value(std::string_view name, int* ier) {
    const std::string key = "0 " + std::string(name);
    char value[1024];
    std::memset(value, ' ', sizeof value);
    const int pool = 2;
    if (pdmod::dmparr(&pool, key.data(), value, ier, key.size(), sizeof value)) return {};
    // The answer starts with a two-byte length. It is held to the 1022 bytes after it, so that a
    // larger one cannot read past the buffer.
    const std::size_t len = std::min<std::size_t>(host::load_be16(value), sizeof value - 2);
    return {value + 2, len};
}

}  // namespace

extern "C" {

int dmgwem(int* model, const int* delete_flag, const int* option, void* dbca, int* ier) {
    static host::dmtrace::Block block = host::dmtrace::block("DMGWEM");
    // These are static and keep the previous call's content, so two calls must not overlap. The
    // two dmgric calls are counted on to refill the request values, and existing and backup are
    // changed further down.
    static char table[27], kind[8], replaced[8], old_file[8], old_title[82], new_file[8], new_title[82];
    static char coid[8], compid[8], repcompid[8], library[8], second[8], qtable[27], owner[8];
    static int backup = 0, document = 0, write_flag = 0, existing = 0, word4 = 0;
    Traced t(block);
    host::set_gmacer_name("DMGWEM");
    host::clear_gmacer_params();
    *ier = 0;
    Areas& a = areas();
    bool old_read = false;
    document = 0;

    const auto exec = [&](std::string_view s) { return pdmod::dmexec(s.data(), dbca, s.size()); };
    const auto exc = [&](std::string_view s) { return pdmod::dmexc(s.data(), dbca, s.size()); };
    // The trailing arguments are the lengths of the three character arguments: 10 for
    // "DESCRIPTOR", then the label's name and the area.
    const auto label = [&](const char* name, void* area, int len) {
        return pdmod::dmlabw("DESCRIPTOR", name, area, &len, dbca, 10, std::strlen(name), std::size_t(len));
    };
    const auto unlabel = [&](const char* name) { return pdmod::dmlabd(name, dbca, std::strlen(name)); };
    // The common failure exit. The nickname goes back only if the old one was read, and with a
    // code of its own, so that the ier of the real failure reaches the caller.
    const auto failed = [&] {
        host::set_gmacer_name("DMGWEM");
        if (!document && old_read) {
            int own = 0;
            const int apply = 1;
            dmnick(&apply, model, old_file, old_title, &own, 8, 82);
        }
        return t.exit(1, ier);
    };
    // The SQL failure exit's own part; the steps inside the write below take it and leave the
    // failure exit to their caller, so that the routine ends once.
    const auto sql_error = [&] {
        // dmbver must come first: it turns dbca into ier, and the PURGE after it writes to the
        // same dbca. The PURGE's own result is ignored, since COMDDEL1 may not have been prepared
        // yet.
        dmbver(dbca, ier);
        exec("PURGE COMDDEL1 ; ");
        return false;
    };
    const auto sql_failed = [&] { return sql_error(), failed(); };
    // The cursor of the backup's date is not left declared: every later statement of the session
    // that declares one of that name would be refused.
    const auto cursor_failed = [&] {
        sql_error();
        exec("CLOSE CURS2 ;");
        exec("PURGE CURS2 ;");
        return failed();
    };
    // Only the result 1 counts as a refusal of the view; any other result lets the write go on.
    // The last argument is the access mode, one letter.
    const auto views = [&](const char* env, const char* tab, const char* mode) {
        return pdmod::dmgcvu(env, tab, mode, ier, 8, 18, 1) == 1;
    };

    // The request as recorded, then in full.
    {
        // This first call names no model, and its result and ier are dropped. It is still needed:
        // backup, replaced and table come from here alone, as the second call does not return
        // them.
        int i1 = 0, i2 = 0, i3 = 0, ia[3] = {0, 0, 0};
        host::copy_out("recup du catab", table, sizeof table);
        std::memset(kind, ' ', 8);
        char name1[8], c1[8], c2[8], name2[8];
        pdmod::dmgric(&i1, &i2, &i3, &backup, kind, ia, name1, c1, c2, replaced, name2, table, ier, 8, 8, 8, 8, 8, 8,
                      27);
        *ier = 0;
    }
    // A document write keeps no backup and skips the nickname, the deferred statements, the part
    // list and the final refresh. For any other request the table name just returned gives way to
    // VELKA_MODEL.
    if (std::memcmp(table, "DOC", 3) == 0 && std::memcmp(kind, "WRTMODEL", 8) == 0) {
        document = 1;
        backup = 0;
    } else {
        host::copy_out("VELKA_MODEL", table, sizeof table);
    }
    if (!document) {
        std::memset(old_file, ' ', 8);
        std::memset(old_title, ' ', 82);
        // Mode -1 reads the pair the model carries now, mode 4 then applies the remembered one. In
        // the opposite order old_file and old_title would hold the new pair and a failure could
        // not restore the old one.
        const int read = -1, remembered = 4;
        if (dmnick(&read, model, old_file, old_title, ier, 8, 82)) return failed();
        old_read = true;
        if (t.level() >= 4)
            std::printf("       FILE_OLD =>%.8s<=\n       TITLE_OLD=>%.82s<=\n", old_file, old_title);
        std::memset(new_file, ' ', 8);
        std::memset(new_title, ' ', 82);
        if (dmnick(&remembered, model, new_file, new_title, ier, 8, 82)) return failed();
        if (t.level() >= 4)
            std::printf("       FILE_NEW =>%.8s<=\n       TITLE_NEW=>%.82s<=\n", new_file, new_title);
    }
    {
        int ia[3] = {0, 0, 0};  // the request gives three words of the element reference
        std::memset(qtable, ' ', sizeof qtable);
        // Now the request is asked for the model itself and a failure counts. kind is filled
        // again, and it is this second value that the check below tests.
        if (pdmod::dmgric(model, &write_flag, &existing, &word4, kind, ia, library, coid, compid, repcompid, second,
                          qtable, ier, 8, 8, 8, 8, 8, 8, 27))
            return failed();
    }
    if (std::memcmp(kind, "WRTMODEL", 8) != 0) {
        *ier = host::post_error(kNotAModelWrite, {std::string_view(kind, 8)});
        return failed();
    }

    // The views, and the environment and table the request writes.
    if (dmcqow(owner, ier, 8)) return failed();
    {
        char ext[18];
        host::copy_out("$EXT", ext, sizeof ext);
        // The write needs all four accesses to the $EXT table of the owner, so the first one
        // refused ends the routine before anything is stored.
        for (const char* mode : {"S", "U", "D", "I"})
            if (views(owner, ext, mode)) return failed();
        char env[8], map[18];
        host::copy_out("VELKA", env, sizeof env);
        host::copy_out("MAP_LIB", map, sizeof map);
        if (views(env, map, "S")) return failed();
    }
    char renv[8], rtable[18];
    {
        int code = 0;
        // Splits the 27-character qualified name into the environment (8) and the table (18),
        // which the view requests and selections below take separately.
        if (dbc2ex(qtable, renv, rtable, &code, sizeof qtable, 8, 18)) {
            *ier = host::post_error(16410, {std::string_view(qtable, 27)}, {code});
            return failed();
        }
    }
    if (dmscan(model, ier)) return failed();
    bool metadata = false;
    // Written out once here for the statements that carry the identifiers in their text instead of
    // binding them.
    const std::string coid_hex = hex_literal(coid), compid_hex = hex_literal(compid);

    // The length stays 0 unless the site's exit supplies a comment, and the backup's name then
    // ends right after the date.
    int comment_len = 0;
    char comment[kCommentMax];
    std::memset(comment, ' ', sizeof comment);
    std::memset(a.lastmod, ' ', sizeof a.lastmod);

    // Writes the model file, renames the replaced representation into a backup and marks the
    // other current ones old; the selection of those goes with the values bound (first form)
    // or written out (second form).
    const auto write_and_rename = [&](bool bound, bool rename_others) -> bool {
        const int zero = 0;
        // existing goes in as it stands at this moment: the callers have already set it to 0 when
        // the replaced representation is kept as a backup.
        if (dmgwfm(model, &write_flag, coid, compid, repcompid, qtable, &zero, &existing, &word4, library, option,
                   dbca, ier, 8, 8, 8, 27, 8))
            return false;
        if (backup == 2) {
            if (views(renv, rtable, "U")) return false;
            if (exc("PREPARE COMUPD1 FROM UPDATE  &$VIEWU_$EXT_LF SET REPRES_TYPE= ? WHERE $COID= ? AND $COMPID= ? ;"))
                return sql_error();
            // Builds "old.backup.", the date at offset 11 and the comment at offset 30. With a
            // comment of 7 characters the bound length is 37. The row is picked by replaced, the
            // identifier from the first request call.
            std::memset(a.repres, ' ', sizeof a.repres);
            std::memcpy(a.repres, "old.backup.", 11);
            std::memcpy(a.repres + 11, a.lastmod, 19);
            std::memcpy(a.repres + 30, comment, std::size_t(comment_len));
            std::memcpy(a.coid, coid, 8);
            std::memcpy(a.other, replaced, 8);
            qdb::Sqlda* d = descriptor(a.da, 3);
            variable(d->var[0], qdb::kChar, 30 + comment_len, a.repres, "REPRES_TYPE");
            variable(d->var[1], qdb::kChar, 8, a.coid, "$COID");
            variable(d->var[2], qdb::kChar, 8, a.other, "$COMPID");
            if (label("LAB_DMGWEM", a.da, int(qdb::sqlda_size(3)))) return sql_error();
            if (exc("EXECUTE COMUPD1 USING DESCRIPTOR :LAB_DMGWEM;") || exc("PURGE COMUPD1 ;"))
                return sql_error();
            // Gives the label's name back, because the renaming of the other representations
            // declares it again.
            unlabel("LAB_DMGWEM");
        }
        // The backup rename above has to precede the selection below: the row now begins with
        // "old.", so the NOT LIKE condition leaves it out and it is not renamed twice.
        if (!rename_others && backup != 2) return true;

        // The other current representations of the object.
        const int mode = 1, columns = 2, limit = 999;
        // The selection gives each column a stack of values and one of indicators; the
        // indicators are not read, and their stacks are ended on every way out.
        int count = 0, stacks[2] = {0, 0}, indicators[2] = {0, 0}, work1 = 0;
        struct Indicators {
            int* stacks;
            ~Indicators() {
                for (int i = 0; i < 2; ++i)
                    if (stacks[i] != 0) {
                        int e = 0;
                        gusend(&stacks[i], &e);
                    }
            }
        } unread{indicators};
        char env[8], tab30[30], names[36], condition[150];
        std::memcpy(env, renv, 8);
        host::copy_out({rtable, 18}, tab30, sizeof tab30);
        // Two names of 18 characters side by side. Their order fixes the stacks: stacks[0]
        // receives the representation types and stacks[1] the $COMPID values.
        host::copy_out("REPRES_TYPE", names, 18);
        host::copy_out("$COMPID", names + 18, 18);
        std::memset(condition, ' ', sizeof condition);
        int selected = 1;
        if (bound) {
            static constexpr std::string_view where =
                "WHERE $COID= ?  AND $COMPID_FATHER= ?  AND REPRES_TYPE NOT LIKE 'old.%'";
            std::memcpy(condition, where.data(), where.size());
            // The text itself has 71 characters; the blanks set above fill the 103 passed as its
            // length.
            const int len = 103, input_len = int(sizeof a.input);
            identifiers(a.input, coid, compid, "$COMPID_FATHER");
            selected = pdmod::csbtsel1(&mode, env, tab30, names, &columns, condition, &len, &work1, &limit, &count,
                                       stacks, indicators, ier, a.input, &input_len, 8, 30, 18, 150, sizeof a.input);
        } else {
            // With two literals of 19 characters this comes to 12 + 19 + 20 + 19 + 33 = 103
            // characters, the length passed below. Rewording the condition means changing that
            // number too.
            const std::string where = "WHERE $COID=" + coid_hex + " AND $COMPID_FATHER=" + compid_hex +
                                      " AND REPRES_TYPE NOT LIKE 'old.%'";
            std::memcpy(condition, where.data(), std::min(where.size(), sizeof condition));
            const int len = 103;
            selected = pdmod::csbtsel(&mode, env, tab30, names, &columns, condition, &len, &work1, &limit, &count,
                                      stacks, indicators, ier, 8, 30, 18, 150);
        }
        // The selection hands its column lists over: they are ended here on every way out.
        struct Ended {
            int* stacks;
            ~Ended() {
                for (int i = 0; i < 2; ++i)
                    if (stacks[i]) {
                        int own = 0;
                        gusend(&stacks[i], &own);
                    }
            }
        } ended{stacks};
        if (selected || count <= 0) {
            // Nothing to rename, or the selection is not to be had: the write goes on.
            guerjo();
            *ier = 0;
            return true;
        }
        if (views(renv, rtable, "U")) return false;
        if (exec("PREPARE COMDDEL1 FROM UPDATE  &$VIEWU_$EXT_LF SET REPRES_TYPE= ? WHERE $COID= ? AND $COMPID = ? ;"))
            return sql_error();
        // The bound selection may have stored other values in the shared areas, so coid is set
        // again; other receives its value row by row in the loop.
        std::memcpy(a.coid, coid, 8);
        qdb::Sqlda* d = descriptor(a.da, 3);
        // The length here is only the buffer's size; each row puts its own in before executing.
        variable(d->var[0], qdb::kChar, int(kRepres), a.repres, "REPRES_TYPE");
        variable(d->var[1], qdb::kChar, 8, a.coid, "$COID");
        variable(d->var[2], qdb::kChar, 8, a.other, "$COMPID");
        if (label("LAB_DMGWEM", a.da, int(qdb::sqlda_size(3)))) return sql_error();
        // The stacks are read from position 1. Each pass fills repres and other in place, and the
        // descriptor already points at both, so it needs no new binding.
        for (int i = 1; i <= count; ++i) {
            char current[kRepres];
            if (gusrea(&stacks[0], &i, current, ier) || gusrea(&stacks[1], &i, a.other, ier)) {
                // The statement's name is not left taken for the rest of the session.
                exec("PURGE COMDDEL1 ;");
                unlabel("LAB_DMGWEM");
                return false;
            }
            // The old type is taken up to its first blank or zero byte, at most kKept characters:
            // "CURRENT" becomes "old.CURRENT" and "A B" becomes "old.A".
            std::size_t run = 0;
            while (run < kKept && current[run] != ' ' && current[run] != '\0') ++run;
            std::memset(a.repres, ' ', sizeof a.repres);
            std::memcpy(a.repres, "old.", 4);
            std::memcpy(a.repres + 4, current, run);
            // Without this the row would be sent with the length of the row before it. For
            // "old.CURRENT" it is 7 + 4 = 11.
            d->var[0].sqllen = std::int16_t(run + 4);
            if (exec("EXECUTE COMDDEL1 USING DESCRIPTOR :LAB_DMGWEM;")) return sql_error();
        }
        exec("PURGE COMDDEL1 ;");
        unlabel("LAB_DMGWEM");
        *ier = 0;
        return true;
    };

    // Runs the statements the object API deferred, then asks for the owner's project. A failed
    // query with kNoProject, or a query answering project 0, is cleared and counts as success; a
    // failed query with another nonzero code returns false.
    const auto deferred = [&]() -> bool {
        const int run = 1;
        if (pdmod::dmgrop(&run, dbca, ier)) return false;
        // The query gives the value 0 whenever it fails: only the want of a project is dropped.
        int project = 0;
        if (pdmod::gpiqpt(owner, &project, ier, 8) ? *ier == kNoProject : project == 0) {
            guerjo();
            *ier = 0;
        } else if (*ier != 0) {
            return false;
        }
        return true;
    };

    if (!document) {
        {
            static const char key[] = "VLKQLMA.STORAGE.LF_METADATA";
            const int key_len = int(sizeof key - 1), cap = 4;
            int len = 0, own = 0;
            // The value starts at 1, so a query that leaves it untouched switches the metadata
            // path on. A failing query does not end the write.
            std::int32_t value = 1;
            if (g7aquv(key, &key_len, "LOGICAL", reinterpret_cast<char*>(&value), &cap, &len, &own, sizeof key - 1,
                       7, sizeof value) != 0)
                guerjo();
            metadata = value != 0;
        }
        // The date is fetched before any deferred statement or model file write, because the
        // backup's new name is built from it later.
        if (existing != 0 && backup == 1) {
            char rtab30[30];
            host::copy_out({rtable, 18}, rtab30, sizeof rtab30);
            // Called directly rather than through views, which passes a table name of 18
            // characters; here it is 30 wide.
            if (pdmod::dmgcvu(renv, rtab30, "S", ier, 8, 30, 1) == 1) return failed();
            if (exec("DECLARE CURS2 CURSOR FOR SELECT C_LASTMOD FROM &$VIEWS_VELKA_MODEL WHERE $COID= ? AND "
                     "$COMPID= ? ;"))
                return sql_failed();
            qdb::Sqlda* d = descriptor(a.da, 1);
            if (label("LAB_DMGWEM", a.da, int(qdb::sqlda_size(1)))) return cursor_failed();
            if (exec("DESCRIBE CURS2 INTO DESCRIPTOR :LAB_DMGWEM ; ")) return cursor_failed();
            // This has to follow the DESCRIBE, which writes into the same descriptor: the type,
            // length and address set here are the ones the FETCH uses.
            variable(d->var[0], qdb::kTimestamp, 19, a.lastmod, "C_LASTMOD");
            identifiers(a.input, coid, compid, "$COMPID");
            if (label("DMGWEM_SQL1", a.input, int(qdb::sqlda_size(2)))) return cursor_failed();
            // The chain stops at the first statement that fails, and cursor_failed then closes and
            // purges the cursor. When all succeed the cursor is already gone, so the next failure
            // exit is the plain one.
            if (exec("OPEN CURS2 USING DESCRIPTOR :DMGWEM_SQL1          ;") ||
                exec("FETCH CURS2 USING DESCRIPTOR :LAB_DMGWEM ; ") || exec("CLOSE CURS2 ;") ||
                exec("PURGE CURS2 ;"))
                return cursor_failed();
            if (unlabel("LAB_DMGWEM")) return sql_failed();
            unlabel("DMGWEM_SQL1");

            // The site's comment on the backup, if its exit is there and answers.
            *ier = 0;
            int rc = 0;
            char env8[8], tab18[18];
            // The exit gets copies of the environment and table, so nothing it writes there
            // reaches renv or table, which are used again below.
            std::memcpy(env8, renv, 8);
            std::memcpy(tab18, table, 18);
            void* args[] = {coid, compid, env8, tab18, a.lastmod, comment, &rc};
            const int nargs = 7;
            // Arguments go by address, seven of them, the last being the exit's return code. Both
            // rc and ier must be 0 for the comment to be taken.
            lmcall("HMZ17U", ier, "STEPLIB", "BCKMODW", &nargs, args, 6, 7, 7);
            if (rc == 0 && *ier == 0) {
                // An answer ended by a zero byte is blanked from that byte to the end, so that no
                // stray bytes count as text.
                if (const void* nul = std::memchr(comment, '\0', sizeof comment))
                    std::memset(const_cast<void*>(nul), ' ',
                                sizeof comment - std::size_t(static_cast<const char*>(nul) - comment));
                int start = 0, sig = 0;
                const int back = -int(kCommentMax);
                crcchn(comment, &back, &start, &sig, sizeof comment);
                // The bound protects the copy into repres: at most 200 characters after the first
                // 30.
                comment_len = std::clamp(sig, 0, int(kCommentMax));
            } else {
                guerjo();
            }
            *ier = 0;
        }
    }

    if (!document && metadata) {
        if (existing != 0) {
            if (backup == 1) {
                // From here on the replaced row is to be renamed. existing must be 0 before the
                // file write, which receives it, and backup 2 is what makes write_and_rename do
                // the renaming.
                existing = 0;
                backup = 2;
            } else {
                // The stored row goes with its model file, which the commit removes.
                if (pdmod::dmbdlf(coid, repcompid, qtable, ier, 8, 8, sizeof qtable)) return failed();
            }
        }
        const bool others = existing != 0 || backup == 2;
        // On the metadata path the selection binds its values and the deferred statements run
        // after the write; on the other path they run first and the identifiers are written into
        // the text.
        if (!write_and_rename(true, others)) return failed();
        if (!deferred()) return failed();
    } else {
        if (!document && !deferred()) return failed();
        if (existing != 0 && backup == 1) {
            existing = 0;
            backup = 2;
        }
        // A document never has the other representations renamed, even when it replaces one.
        const bool others = (existing != 0 && !document) || backup == 2;
        if (!write_and_rename(false, others)) return failed();
    }

    // The part list of the master workspace.
    if (!document) {
        // giswsp walks the workspaces starting from 0. The first of kind 1 has its part list
        // written and ends the walk; a model without one passes through with nothing written.
        int ws = 0, ws_kind = 0, end = 0;
        for (;;) {
            if (giswsp(model, &ws, &ws_kind, &end, ier)) return failed();
            if (end || ws == 0) break;
            if (ws_kind == 1) {
                char part_list[18], tab18[18];
                host::copy_out("PART_LIST", part_list, sizeof part_list);
                std::memcpy(tab18, table, 18);
                if (dmgwam(model, &ws, coid, compid, renv, part_list, tab18, dbca, ier, 8, 8, 8, 18, 18))
                    return failed();
                break;
            }
        }
    }

    // Where the object just written can be found.
    {
        char value[80];
        std::memset(value, ' ', sizeof value);
        // The text is 9 + 16 + 1 + 16 + 1 + 8 + 2 = 53 characters. A zero byte and the model's
        // number in four big-endian bytes follow, so the length passed is 58 of the 80 available.
        std::string v = "DMGWEM   " + hex16(coid) + " " + hex16(compid) + " " + std::string(renv, 8) + " &";
        std::memcpy(value, v.data(), v.size());
        value[v.size()] = '\0';
        host::store_be32(value + v.size() + 1, std::uint32_t(*model));
        const int len = int(v.size()) + 5;
        int own = 0;
        dclvwr("VLKQLMA", "VLKQLMA.CSB_STACK_ADDRESS", value, &len, &own, 7, 25);
    }
    // The model goes only now, after its file and part list have been written from it.
    if (*delete_flag == 1 && gimdel(model, ier)) return failed();
    if (!document) {
        int changed = 0;
        // The code is kept apart from ier: a 1 from giuchg only skips dmgwvm and does not fail the
        // write.
        giuchg(model, &changed);
        if (changed != 1 && dmgwvm(coid, compid, dbca, ier, 8, 8)) return failed();
    }

    // A link to a library object found out of date is told.
    {
        int own = 0;
        const std::string check = session_value("$CHECK_LINK", &own);
        if (t.level() >= 4) t.text("$CHECK_LINK", check.substr(0, 2));
        if (own == 0 && check.substr(0, 2) == "NO") {
            const std::string version = session_value("$INCOHERENT_C_VERSION", &own);
            if (t.level() >= 4) t.text("$INCOHERENT_C_VERSION", version.substr(0, 3));
            if (own == 0 && version.substr(0, 3) == "???") {
                const std::string stars(44, '*'), blank(44, ' ');
                // Pads each text to the width of the star lines, so 15 blanks and the 13
                // characters of the heading gain 16 more.
                const auto line = [](std::string s) {
                    s.resize(44, ' ');
                    return s;
                };
                std::printf("%s\n%s\n%s\n%s\n%s\n%s\n", stars.c_str(),
                            line(std::string(15, ' ') + "W A R N I N G").c_str(), blank.c_str(),
                            line(std::string(5, ' ') + "Object with not up-to-date EXT_OBJ").c_str(), blank.c_str(),
                            stars.c_str());
                std::fflush(stdout);
            }
        }
        guerjo();
    }

    // The nickname as the catalogue now holds it.
    if (!document && host::switch_byte(host::kInteractiveSwitch) != 0) {
        static const char key[] = "VLKQLMA.C_NICKNAME.UPDATE";
        const int key_len = int(sizeof key - 1), cap = 4;
        int len = 0, own = 0;
        char raw[4] = {0, 0, 0, 0};
        const int queried = g7aquv(key, &key_len, "LOGICAL", raw, &cap, &len, &own, sizeof key - 1, 7, sizeof raw);
        if (queried != 0) guerjo();
        if (queried == 0 && own == 0 && len != 0) {
            // The trailing blanks must go, as the name is joined to ".VELKA_MODEL" in the
            // statement.
            const std::string_view env = host::rtrim({owner, 8});
            // By now the model is stored, so a failed reading of the nickname is dropped: it uses
            // its own code, clears the cursor and leaves ier 0.
            const auto refresh_failed = [&] {
                int e = 0;
                dmbver(dbca, &e);
                exec("CLOSE DMGWEM ; ");
                exec("PURGE DMGWEM ; ");
                guerjo();
                *ier = 0;
            };
            bool ok = exec("DECLARE DMGWEM CURSOR FOR SELECT C_NICKNAME FROM " + std::string(env) +
                           ".VELKA_MODEL WHERE $COID = " + coid_hex + " AND $COMPID = " + compid_hex + " ;") == 0;
            if (ok) {
                a.title.len = 0;
                std::memset(a.title.text, ' ', sizeof a.title.text);
                qdb::Sqlda* d = descriptor(a.da, 1);
                // The 80 counts the text alone; the two length bytes in front of it are part of
                // the variable-length type.
                variable(d->var[0], qdb::kVarchar, 80, &a.title, "C_NICKNAME");
                ok = label("VLK_SQDA1", a.da, int(qdb::sqlda_size(1))) == 0 && exec("OPEN DMGWEM ;") == 0 &&
                     exec("FETCH DMGWEM USING DESCRIPTOR :VLK_SQDA1 ;") == 0 && exec("CLOSE DMGWEM ; ") == 0 &&
                     exec("PURGE DMGWEM ; ") == 0;
                // Done whether or not the chain above succeeded, so the label does not outlive
                // this step.
                unlabel("VLK_SQDA1");
            }
            if (!ok) {
                refresh_failed();
            } else {
                int code = 0;
                std::memset(new_title, ' ', sizeof new_title);
                pdmod::dbc2fv(new_title, reinterpret_cast<const char*>(&a.title), &code, 80, sizeof a.title);
                std::memset(new_file, ' ', 8);
                const int apply = 1;
                // Unlike the reading before it, a failure to apply the pair does end the routine
                // with an error. The file name goes in blank.
                if (dmnick(&apply, model, new_file, new_title, ier, 8, 80)) return failed();
            }
        }
    }
    *ier = 0;
    // Set again because routines called on the way may have put their own name there.
    host::set_gmacer_name("DMGWEM");
    return t.exit(0, ier);
}

}  // extern "C"
