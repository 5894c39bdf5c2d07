// Simple questions about parts: their representation types, part numbers and models, and the
// other models of a part that share a model's representation type.
#include <cstring>
#include <functional>
#include <iostream>
#include <string>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/spacereq/spacereq.h"
#include "pdsqlcor/routine_trace.h"
#include "spaceops/cursor.h"
#include "spaceops/instances.h"
#include "spaceops/spaceops.h"

namespace spaceops {
namespace {

// A result stack of the worker: created when its handle is 0, else appended to when its
// elements have the size pushed.
bool result_stack(int* stack, int size, int* ier) {
    // This is what lets one result list grow over several worker calls: the first call finds
    // handle 0 and creates it, later ones append. The outer routine must therefore clear the
    // handle before the first group.
    if (*stack == 0) return gusini(&size, stack, ier) == 0;
    return sized(*stack, size, ier);
}

// The course of a list entry: the parts of consecutive entries of one environment handed to the
// worker together, groups in input order.
using Worker = std::function<int(const char* env, const int* work, int* ier)>;
// Only neighbouring entries are grouped. Environments A, A, B, A cause three worker calls, with 2,
// 1 and 1 parts; the second run of A is not merged with the first, which keeps the results in
// input order.
int by_environment(const int* envs, const int* ids, const Worker& worker, int* ier) {
    const int eight = 8;
    int work = 0;
    if (gusini(&eight, &work, ier)) return 1;
    const auto failed = [&] {
        int own = 0;
        free_stacks(&work, 1, &own);
        return 1;
    };
    int size = 0, n = 0;
    if (gusinf(envs, &size, &n, ier)) return failed();
    char current[8], env[8], id[8];
    // Entry 1 opens the first group, so the loop starts at 2 and always has a current environment
    // to compare with.
    if (!read_sized(*envs, 1, current, 8, ier) || !read_sized(*ids, 1, id, 8, ier) || !push(work, id, ier))
        return failed();
    for (int i = 2; i <= n; ++i) {
        if (!read_sized(*envs, i, env, 8, ier)) return failed();
        // The names are 8 raw characters without a terminator, so they are compared and copied by
        // length.
        if (std::memcmp(env, current, 8) != 0) {
            // The finished group is handed over before the new part is pushed, then the stack is
            // emptied for reuse. Without the emptying, the next environment would be asked for the
            // earlier parts as well.
            if (worker(current, &work, ier) || gusemp(&work, ier)) return failed();
            std::memcpy(current, env, 8);
        }
        if (!read_sized(*ids, i, id, 8, ier) || !push(work, id, ier)) return failed();
    }
    // No change of environment follows the last group, so it is handed over here.
    if (worker(current, &work, ier)) return failed();
    return gusend(&work, ier) ? 1 : 0;
}

// The cursor of a worker: one marker on the part, each part of the work stack in turn, every
// fetched value (of the length given) handed on; after each part the number of its rows.
struct WorkerQuery {
    // Must select a single column and hold one marker, for the part; run_worker binds exactly
    // these.
    std::string declare;
    // The value starts at byte 8 of the cursor's buffer and its indicator at byte 36, so the
    // length may not exceed 28.
    int length = 8;
    bool describe = false;
    // Receives a pointer into the fetch buffer, valid until the next fetch, so the value has to be
    // pushed at once. Returning false ends the whole query as a failure.
    std::function<bool(const unsigned char* value)> on_value;
    // May be left empty. When set, it is also called with 0 for a part without rows.
    std::function<bool(int rows)> after_part;
};
// Declares the cursor once and opens it again for each part. On a false return ier holds what the
// failing step left there, and values already handed on stay in the caller's lists.
bool run_worker(const WorkerQuery& q, const int* work, int* ier) {
    int size = 0, n = 0;
    if (gusinf(work, &size, &n, ier)) return false;
    Areas& a = areas();
    // The part bound to the marker, the fetched value and its indicator.
    Cursor c(a.dmcer1[1], a.dmcer1[0], ier, 40);
    qdb::Sqlda* key = sqlda(a.dmcda2);
    set_head(key, 1);
    // The marker is bound to bytes 0 to 7 just once. Reading the next part into the same bytes
    // before each OPEN is enough to change the key.
    set_entry(key, 0, qdb::kChar, 8, c.at(0), nullptr, "$COID");
    // Each descriptor is labelled before a statement names it: VLK_SQDA2 in OPEN, VLK_SQDA1 in
    // DESCRIBE and FETCH.
    if (!c.label(a.dmcda2, 1, "VLK_SQDA2") || !c.declare(q.declare) || !c.label(a.dmcda1, 1, "VLK_SQDA1"))
        return false;
    if (q.describe && !c.run("DESCRIBE CURS1 INTO DESCRIPTOR :VLK_SQDA1 ;")) return false;
    // Comes after the optional DESCRIBE, which would otherwise replace the address and length set
    // here.
    set_entry(sqlda(a.dmcda1), 0, qdb::kChar, q.length, c.at(8), c.at(36));
    for (int i = 1; i <= n; ++i) {
        if (!read_sized(*work, i, c.at(0), 8, ier) || !c.run("OPEN CURS1 USING DESCRIPTOR :VLK_SQDA2 ;")) return false;
        int rows = 0;
        for (;;) {
            const int r = c.fetch("FETCH CURS1 USING DESCRIPTOR :VLK_SQDA1 ;");
            if (r == 1) return false;
            if (r == 2) break;
            ++rows;
            if (!q.on_value(c.at(8))) return false;
        }
        if (q.after_part && !q.after_part(rows)) return false;
        // The cursor is closed after each part so that it can be opened with the next key; the
        // declaration itself stays until the purge after the loop.
        if (!c.run("CLOSE CURS1  ;")) return false;
    }
    return c.purge("PURGE CURS1  ;");
}

// The model table of the environment, built and checked.
bool model_table(const char* env, std::size_t env_len, std::string* t, int* ier) {
    return qualified_table(fixed(std::string_view(env, env_len), 8), "VELKA_MODEL", t, ier);
}

void vcorap(const pdsql::Trace& trace, const std::string& s) {
    if (trace.level() >= 4) std::cout << "          VCORAP : " << s.substr(0, 300) << '\n';
}

}  // namespace
}  // namespace spaceops

using namespace spaceops;

extern "C" {

// Adds one type for each row fetched, so a part with three models gives three entries. On failure
// the list is left alone: it may hold the results of earlier groups, and csbqrep releases it.
int csbqrp1(const char* env, const int* work, int* types, int* ier, std::size_t env_len) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBQRP1");
    pdsql::Trace trace(block);
    *ier = 0;
    std::string t;
    if (!result_stack(types, 8, ier) || !model_table(env, env_len, &t, ier)) return trace.failed(*ier);
    WorkerQuery q;
    q.declare = "DECLARE CURS1 CURSOR FOR SELECT S_TYPE_REP FROM " + t + " WHERE $COID = ? ;";
    q.on_value = [&](const unsigned char* v) { return push(*types, v, ier); };
    vcorap(trace, q.declare);
    return run_worker(q, work, ier) ? trace.ok() : trace.failed(*ier);
}

int csbqpr1(const char* env, const int* work, int* numbers, int* ier, std::size_t env_len) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBQPR1");
    pdsql::Trace trace(block);
    *ier = 0;
    if (!result_stack(numbers, 20, ier)) return trace.failed(*ier);
    // The environment stands in its full 8 characters before the point; checked as a name, since
    // it goes into the text.
    const std::string e = fixed(std::string_view(env, env_len), 8);
    // The table name is put together here and not by qualified_table, so the environment needs its
    // own check before it enters the statement.
    if (refused(e, ier)) return trace.failed(*ier);
    WorkerQuery q;
    q.declare = "DECLARE CURS1 CURSOR FOR SELECT S_PART_NUMBER FROM " + e + "." + fixed("PART_LIST", 18) +
                " WHERE $COID = ? ;";
    // Part numbers take 20 characters, bytes 8 to 27 of the buffer, which matches the element size
    // of the result list.
    q.length = 20;
    q.describe = true;
    q.on_value = [&](const unsigned char* v) { return push(*numbers, v, ier); };
    return run_worker(q, work, ier) ? trace.ok() : trace.failed(*ier);
}

// The counts tell which models belong to which part. Three parts with 2, 0 and 1 models give
// counts 2, 0, 1 and a list of three models, the first two of them for the first part.
int csbqmd1(const char* env, const int* work, int* counts, int* models, int* ier, std::size_t env_len) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBQMD1");
    pdsql::Trace trace(block);
    *ier = 0;
    std::string t;
    if (!result_stack(counts, 4, ier) || !result_stack(models, 8, ier) || !model_table(env, env_len, &t, ier))
        return trace.failed(*ier);
    WorkerQuery q;
    q.declare = "DECLARE CURS1 CURSOR FOR SELECT $COMPID FROM " + t + " WHERE $COID = ? ; ";
    q.on_value = [&](const unsigned char* v) { return push(*models, v, ier); };
    q.after_part = [&](int rows) { return push_int(*counts, rows, ier); };
    return run_worker(q, work, ier) ? trace.ok() : trace.failed(*ier);
}

// Runs csbqrp1 for each group of one environment. Clearing types first makes the first group
// create the list and the later ones append to it. A failure in any group releases everything
// gathered so far.
int csbqrep(const int* envs, const int* ids, int* types, int* ier) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBQREP");
    host::Bracket bracket("CSBQREP", ier);
    pdsql::Trace trace(block);
    *ier = 0;
    *types = 0;
    const auto failed = [&] {
        int own = 0;
        free_stacks(types, 1, &own);
        return bracket.fail() ? trace.failed(*ier) : 0;
    };
    // The environment reaches the worker as 8 characters without a terminator, hence the fixed
    // length 8.
    const Worker w = [&](const char* env, const int* work, int* e) { return csbqrp1(env, work, types, e, 8); };
    int spare = 0;
    if (by_environment(envs, ids, w, ier) || egxpil(types, &spare, ier)) return failed();
    bracket.ok();
    return trace.ok();
}

// Takes the same course as csbqrep, with csbqpr1 as its worker and 20-character entries in the
// result.
int csbqprt(const int* envs, const int* ids, int* numbers, int* ier) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBQPRT");
    host::Bracket bracket("CSBQPRT", ier);
    pdsql::Trace trace(block);
    *ier = 0;
    *numbers = 0;
    const Worker w = [&](const char* env, const int* work, int* e) { return csbqpr1(env, work, numbers, e, 8); };
    if (by_environment(envs, ids, w, ier)) {
        int own = 0;
        free_stacks(numbers, 1, &own);
        return bracket.fail() ? trace.failed(*ier) : 0;
    }
    bracket.ok();
    return trace.ok();
}

// Both lists grow together over all groups, so counts has one entry per input part in input order.
// They are released together on failure, since neither can be read without the other.
int csbqmdl(const int* envs, const int* ids, int* counts, int* models, int* ier) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBQMDL");
    host::Bracket bracket("CSBQMDL", ier);
    pdsql::Trace trace(block);
    *ier = 0;
    *counts = *models = 0;
    const Worker w = [&](const char* env, const int* work, int* e) {
        return csbqmd1(env, work, counts, models, e, 8);
    };
    if (by_environment(envs, ids, w, ier)) {
        int own = 0;
        free_stacks(counts, 1, &own);
        free_stacks(models, 1, &own);
        return bracket.fail() ? trace.failed(*ier) : 0;
    }
    bracket.ok();
    return trace.ok();
}

// Asks for one part only, so the part stands in the statement as a hex literal and no marker is
// needed. Entry i of types and entry i of models come from the same row.
int csbqrp2(const char* env, const char* coid, int* types, int* models, int* ier, std::size_t env_len,
            std::size_t) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBQRP2");
    pdsql::Trace trace(block);
    *ier = 0;
    *types = *models = 0;
    const auto failed = [&] {
        int own = 0;
        free_stacks(types, 1, &own);
        free_stacks(models, 1, &own);
        return trace.failed(*ier);
    };
    const int eight = 8;
    std::string t;
    if (gusini(&eight, types, ier) || gusini(&eight, models, ier) || !model_table(env, env_len, &t, ier))
        return failed();
    const auto query = [&] {
        Areas& a = areas();
        Cursor c(a.dmcer1[1], a.dmcer1[0], ier, 18);
        const std::string s =
            "DECLARE CURS1 CURSOR FOR SELECT S_TYPE_REP, $COMPID FROM " + t + " WHERE $COID = " + hex(coid) + " ;";
        vcorap(trace, s);
        if (!c.declare(s) || !c.label(a.dmcda1, 2, "VLK_SQDA1") || !c.run("DESCRIBE CURS1 INTO DESCRIPTOR :VLK_SQDA1 ;"))
            return false;
        // Bytes 0 to 7 take the type, 8 to 15 the model and 16 to 17 an indicator shared by both
        // columns, which is not looked at afterwards.
        set_entry(sqlda(a.dmcda1), 0, qdb::kChar, 8, c.at(0), c.at(16));
        set_entry(sqlda(a.dmcda1), 1, qdb::kChar, 8, c.at(8), c.at(16));
        if (!c.run("OPEN CURS1 ;")) return false;
        for (;;) {
            const int r = c.fetch("FETCH CURS1 USING DESCRIPTOR :VLK_SQDA1 ;");
            if (r == 1) return false;
            if (r == 2) break;
            if (!push(*types, c.at(0), ier) || !push(*models, c.at(8), ier)) return false;
        }
        return c.close("CLOSE CURS1  ;", "PURGE CURS1  ;");
    };
    return query() ? trace.ok() : failed();
}

// Works in two steps through one cursor: it first reads the type of the given model, then all
// models of the part with that type, leaving out the given one. When no other model remains, the
// list is released and the call still succeeds.
int csbqmsu(const char* env, const char* coid, const char* compid, int* models, int* ier, std::size_t env_len,
            std::size_t, std::size_t) {
    host::Bracket bracket("CSBQMSU", ier);
    *ier = 0;
    *models = 0;
    const auto failed = [&] {
        int own = 0;
        free_stacks(models, 1, &own);
        return bracket.fail();
    };
    const int eight = 8;
    std::string t;
    if (gusini(&eight, models, ier) || !model_table(env, env_len, &t, ier)) return failed();
    const std::string part = hex(coid), model = hex(compid);
    int found = 0;
    const auto query = [&] {
        Areas& a = areas();
        Cursor c(a.dmcer1[1], a.dmcer1[0], ier, 18);
        // The model's representation type; a model that is not there has no others.
        if (!c.declare("DECLARE CURS1 CURSOR FOR SELECT S_TYPE_REP FROM " + t + " WHERE $COID = " + part +
                       " AND $COMPID = " + model + " ;") ||
            !c.label(a.dmcda1, 1, "VLK_SQDA1") || !c.run("DESCRIBE CURS1 INTO DESCRIPTOR :VLK_SQDA1 ;"))
            return false;
        set_entry(sqlda(a.dmcda1), 0, qdb::kChar, 8, c.at(0), c.at(16));
        if (!c.run("OPEN  CURS1 ;")) return false;
        const int r = c.fetch("FETCH CURS1 USING DESCRIPTOR :VLK_SQDA1 ;");
        // The cursor is closed and purged before the "no row" result is acted on. This cleans up
        // when the model is missing and frees the name CURS1 for the second declaration.
        if (r == 1 || !c.close("CLOSE CURS1  ;", "PURGE CURS1  ;")) return false;
        if (r == 2) return true;
        // The type fetched goes back into the text between quotes, its quotes doubled.
        std::string type;
        // All 8 characters are taken, trailing blanks included. A type such as A'B becomes A''B,
        // so its quote cannot end the literal.
        for (char ch : std::string_view(reinterpret_cast<const char*>(c.at(0)), 8)) {
            type += ch;
            if (ch == '\'') type += ch;
        }
        if (!c.declare("DECLARE CURS1 CURSOR FOR SELECT $COMPID FROM " + t + " WHERE $COID = " + part +
                       " AND S_TYPE_REP = '" + type + "' ;") ||
            !c.run("DESCRIBE CURS1 INTO DESCRIPTOR :VLK_SQDA1 ;"))
            return false;
        // The second DESCRIBE has filled the entry again, so it is set anew. Models go to bytes 8
        // to 15, while the descriptor keeps the label written for the first query.
        set_entry(sqlda(a.dmcda1), 0, qdb::kChar, 8, c.at(8), c.at(16));
        if (!c.run("OPEN  CURS1 ;")) return false;
        for (;;) {
            const int f = c.fetch("FETCH CURS1 USING DESCRIPTOR :VLK_SQDA1 ;");
            if (f == 1) return false;
            if (f == 2) break;
            // Compared as 8 raw bytes, since an identifier may contain zero bytes that would end a
            // string comparison.
            if (std::memcmp(c.at(8), compid, 8) == 0) continue;
            if (!push(*models, c.at(8), ier)) return false;
            ++found;
        }
        return c.close("CLOSE CURS1  ;", "PURGE CURS1  ;");
    };
    if (!query()) return failed();
    if (found == 0 && !free_stacks(models, 1, ier)) return failed();
    return bracket.ok();
}

}  // extern "C"
