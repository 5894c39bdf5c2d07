// The data-stream filter: a stream file copied record by record into another, through buffers
// that grow to the longest record, on two registry units claimed for the copy.
#include <cstring>
#include <string>

#include "host/arena/arena.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/runtime/trace.h"
#include "qdbfront/streams/areas.h"
#include "qdbfront/streams/streams.h"

namespace {

using namespace qdb::streams;

// Copies one stream file into another, record by record. dbcfds drives the copy: dbgtun finds a
// free unit, foopen opens the file and dbstun marks the unit taken, first for the input and then
// for the output. After that dbfrin prepares the two buffers, dbfrnx reads a record and fowrit
// writes it, until the input ends. The unit marks live in reg() and the buffers in areas(), so the
// buffer routines serve one copy at a time. Results travel in dbcod, where the file routines
// signal success with kInProgress and the routines here with 0.
void error_trace(const std::string& line) {
    if (qdb::areas().dbctra.level > 0) qdb::write_unit(qdb::areas().dbctra.unit, line);
}

// Buffers are numbered from 1; another number gives null, which dbfrnx turns into error 530.
Areas::FilterBuffer* buffer(int n) { return n == 1 || n == 2 ? &areas().filter[n - 1] : nullptr; }

// Closes (a new file is dropped) and releases a unit of the copy, into the scratch DBCA.
void close_unit(int unit, const std::string& name, bool drop) {
    // Close errors go into dbcer1, so the failure the caller already holds in its own Dbca
    // survives.
    qdb::Dbca& scratch = areas().dbcer1;
    if (drop) drop_at_close(areas().fd[unit]);
    foclos(&unit, name.data(), &scratch, 18);
    const int free = 0;
    dbstun(&unit, &free, &scratch);
}

}  // namespace

extern "C" {

int dbgtun(const char* name, int* unit, qdb::Dbca* dbca, size_t name_len) {
    const std::string n = qdb::fixed(std::string_view(name, name_len < 18 ? name_len : 18), 18);
    if (qdb::trace_level() > 0) qdb::write_unit(qdb::trace_unit(), "------DBGTUN - IN : " + n);
    Woroco& w = reg();
    dbca->dbcod = 0;
    *unit = w.iunmin - 1;
    qdb::put_fixed(areas().gsperr.text[0], 80, n);
    int code = 0;
    std::string second;
    // A name already held by an entry of the range is refused with 635 and that entry's kind,
    // before a free entry is looked for.
    for (int u = w.iunmin; u <= w.iunmax; ++u) {
        if (slot_is(u, n)) {
            code = 635;
            second = pnum(w.ifcopn[u]);
            break;
        }
    }
    if (code == 0) {
        // A unit of iunmin - 1 stands for none found and keeps the loop going; the first entry of
        // kind 0 ends it. The entry is not marked here, so the caller must claim it with dbstun
        // before the next search, or that search finds the same unit.
        for (int u = w.iunmin; u <= w.iunmax && *unit < w.iunmin; ++u)
            if (w.ifcopn[u] == 0) *unit = u;
        if (*unit < w.iunmin) {
            code = 620;
            second = pnum(w.iunmax - w.iunmin + 1);
        }
    }
    if (code != 0) report(dbca, "DBGTUN", code, {n, second});
    if (qdb::trace_level() > 0)
        qdb::write_unit(qdb::trace_unit(), "------DBGTUN - OUT : " + std::to_string(*unit) + " " + std::to_string(code));
    return 0;
}

int dbstun(const int* unit, const int* kind, qdb::Dbca* dbca) {
    if (*unit < 0 || *unit >= kUnits) {
        report(dbca, "DBSTUN", 620, {"", pnum(*unit)});
        return 0;
    }
    reg().ifcopn[*unit] = *kind;
    // Success overwrites dbcod with 0, which is why the clean-up paths pass a scratch Dbca and not
    // the caller's.
    dbca->dbcod = 0;
    return 0;
}

int dbfrin(const int* unit, const char* name, const char* base, const int* size, qdb::Dbca* dbca,
           size_t name_len, size_t) {
    Areas& a = areas();
    const int kind = 0;
    for (int n = 1; n <= 2; ++n) {
        Areas::FilterBuffer& b = *buffer(n);
        // A buffer that is already large enough is kept. Handle, position and size are stored only
        // after dbalte succeeds, so a failed growth leaves the old entry in place.
        if (*size > b.size) {
            int handle = b.handle, pos = 0, sz = *size;
            dbalte(a.filter_base, &kind, &sz, &pos, &handle, dbca);
            if (dbca->dbcod != 0) return 0;
            b.handle = handle;
            b.position = pos;
            b.size = *size;
        }
        b.length = 0;
    }
    a.filter_unit = *unit;
    qdb::put_fixed(a.filter_name, 18, std::string_view(name, name_len < 18 ? name_len : 18));
    // Subtracted in 64 bits because the caller's base may lie above the filter area: area 4000 and
    // base 5000 give -1000. dbfrnx adds this to make its position relative to the caller's base.
    a.filter_distance = static_cast<std::int32_t>(static_cast<std::int64_t>(host::a32(a.filter_base)) - host::a32(base));
    dbca->dbcod = 0;
    return 0;
}

int dbfrnx(const int* number, int* position, int* length, qdb::Dbca* dbca) {
    Areas& a = areas();
    Areas::FilterBuffer* b = buffer(*number);
    if (!b || b->size <= 0) {
        report(dbca, "DBFRNX", 530, {std::string(a.filter_name, 18), pnum(*number)});
        return 0;
    }
    const int kind = 0;
    for (;;) {
        int cap = b->size, len = 0;
        foread(&a.filter_unit, a.filter_name, &cap, filter_area(a) + b->position - 1, &len, dbca, 18,
               static_cast<std::size_t>(cap));
        if (dbca->dbcod != kInProgress) return 0;
        // A record that fills the buffer may have been cut, so only a shorter one is accepted.
        // From 96 bytes, a 200-byte record fills 96 and then 192, and is taken at 384.
        if (len < b->size) {
            b->length = len;
            *position = b->position + a.filter_distance;
            *length = len;
            dbca->dbcod = 0;
            return 0;
        }
        if (b->size > (1 << 30)) {
            report(dbca, "DBFRNX", 530, {std::string(a.filter_name, 18), pnum(b->size)});
            return 0;
        }
        int handle = b->handle, pos = 0, sz = b->size * 2;
        dbalte(a.filter_base, &kind, &sz, &pos, &handle, dbca);
        if (dbca->dbcod != 0) return 0;
        b->handle = handle;
        b->position = pos;
        b->size = sz;
        // The read has moved past the record; stepping back lets the next pass read the same one
        // into the larger buffer.
        foback(&a.filter_unit, a.filter_name, dbca, 18);
        if (dbca->dbcod != kInProgress) return 0;
    }
}

int dbfrcl(qdb::Dbca* dbca) {
    Areas& a = areas();
    std::memset(a.filter_name, '-', 18);
    a.filter_distance = 0;
    for (Areas::FilterBuffer& b : a.filter) {
        if (b.handle != 0) {
            qdb::Dbca scratch;
            dbdete(&b.handle, &scratch);
        }
        b = {};
    }
    dbca->dbcod = 0;
    return 0;
}

int dbcfds(const char* direction, const char* input, const char* output, const int* keep, const void*,
           qdb::Dbca* dbca, size_t direction_len, size_t input_len, size_t output_len) {
    error_trace("--------------------------- DBCFDS  : IN");
    Areas& a = areas();
    const std::string in = qdb::fixed(std::string_view(input, input_len < 18 ? input_len : 18), 18);
    const std::string out = qdb::fixed(std::string_view(output, output_len < 18 ? output_len : 18), 18);
    const std::string text = qdb::fixed("DATA STREAM FILTER", 254);
    dberin(dbca, text.data(), 254);
    int unit_in = -1, unit_out = -1;
    bool in_open = false, out_open = false, in_claimed = false, out_claimed = false;
    bool done = false;
    // Each failure just leaves the lambda: done stays false, and the block after it undoes what
    // the flags record.
    [&] {
        dbgtun(in.data(), &unit_in, dbca, 18);
        if (dbca->dbcod != 0) return;
        foopen(&unit_in, in.data(), "DSR-----", dbca, 18, 8);
        if (dbca->dbcod != kInProgress) return;
        in_open = true;
        const int kin = kFileIn, kout = kFileOut;
        dbstun(&unit_in, &kin, dbca);
        in_claimed = true;
        dbgtun(out.data(), &unit_out, dbca, 18);
        if (dbca->dbcod != 0) return;
        const std::string dir = qdb::fixed(std::string_view(direction, direction_len), 8);
        std::string type = "DSR-----";
        if (dir == "TO NTWRK" || dir == "TO LOCAL") type = std::string("DS") + (*keep != 0 ? "WA" : "WN") + "ST--";
        foopen(&unit_out, out.data(), type.data(), dbca, 18, 8);
        if (dbca->dbcod != kInProgress) return;
        out_open = true;
        dbstun(&unit_out, &kout, dbca);
        out_claimed = true;
        const int size = 96;
        // The base passed is the filter area itself, so the distance is 0 and the positions from
        // dbfrnx can be added to filter_area directly.
        dbfrin(&unit_in, in.data(), a.filter_base, &size, dbca, 18, 1);
        if (dbca->dbcod != 0) return;
        int count = 0;
        for (;;) {
            ++count;
            int pos = 0, len = 0;
            const int one = 1;
            dbfrnx(&one, &pos, &len, dbca);
            if (dbca->dbcod != 0) break;
            fowrit(&unit_out, out.data(), &len, filter_area(a) + pos - 1, dbca, 18, static_cast<std::size_t>(len));
            if (dbca->dbcod != kInProgress) return;
        }
        // End of file is the normal way out, but count is raised before each read, so 1 means that
        // not one record was copied. An empty input therefore ends with kEndOfFile and takes the
        // failure path.
        if (dbca->dbcod != kEndOfFile || count <= 1) return;
        dbca->dbcod = 0;
        dbfrcl(dbca);
        foclos(&unit_in, in.data(), dbca, 18);
        in_open = false;
        // If the input does not close cleanly the output is dropped, and dbca keeps the input's
        // error.
        if (dbca->dbcod != kInProgress) {
            close_unit(unit_out, out, true);
        } else {
            foclos(&unit_out, out.data(), dbca, 18);
            if (dbca->dbcod == kInProgress) dbca->dbcod = 0;
            const int free = 0;
            dbstun(&unit_out, &free, &a.dbcer1);
        }
        out_open = out_claimed = false;
        const int free = 0;
        dbstun(&unit_in, &free, &a.dbcer1);
        in_claimed = false;
        done = true;
    }();
    if (!done) {
        const int free = 0;
        // From here on errors go to dbcer1, so dbca still tells why the copy failed.
        dbfrcl(&a.dbcer1);
        if (out_open) close_unit(unit_out, out, true);
        else if (out_claimed) dbstun(&unit_out, &free, &a.dbcer1);
        if (in_open) close_unit(unit_in, in, false);
        else if (in_claimed) dbstun(&unit_in, &free, &a.dbcer1);
    }
    error_trace("--------------------------- DBCFDS  : OUT " + std::to_string(dbca->dbcod));
    return 0;
}

}  // extern "C"
