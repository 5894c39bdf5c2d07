// The data of a stored object read back: a run of records of the long field under the data row
// that the object's row names, with the codes the data was stored in; in this session, or asked
// of the remote server when the session works remotely.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmdict/dmdict.h"
#include "host/dmhost/dmhost.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/strings/concat.h"
#include "host/strings/strings.h"
#include "pdqryobj/bindings.h"
#include "pdqryobj/descriptors.h"
#include "pdqryobj/object_data.h"
#include "pdqryobj/pdqryobj.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/bindings.h"
#include "pdsqlcor/field_widths.h"

namespace {

constexpr std::size_t kStatement = 300;
using pdsql::width::kEnv;
using pdsql::width::kId;
using pdsql::width::kLiteral;
using pdsql::width::kQualified;
using pdsql::width::kTable;
constexpr int kBadName = 16410, kEndOfField = 16554, kTooFew = 16278, kRemoteFailed = 16200, kNotDone = 5000;

using pdsql::dbchhx;
const host::Bound<int(const char*, const char*, const char*, int*, std::size_t, std::size_t, std::size_t)> dmbirf{
    "PDSQLCOR", "DMBIRF"};
using pdqry::dmbrlf;
const host::Bound<int(int*)> dmbplf{"PDSQLCOR", "DMBPLF"};
const host::Bound<int(int*)> dmbpl2{"PDSQLCOR", "DMBPL2"};
using pdqry::dmqurm;
const host::Bound<int(int*, char*, char*, char*, int*, std::size_t, std::size_t, std::size_t)> dmrvlf{"PDSQLCOR",
                                                                                                     "DMRVLF"};
const host::Bound<int(const char*, char*, int*, const int*, const char*, const int*, const int*, int*, char*,
                      qdb::Dbca*, std::size_t, std::size_t, std::size_t, std::size_t)>
    orreif{"QDBFRONT", "ORREIF"};

// What the data row's cursor fills, and the one byte a walk reads: host storage, where the
// descriptor points.
struct WorkObjectDataRead {
    char table[2 + kTable];  // the VARCHAR C_COMPNAME_DATA
    char compid[kId];
    char byte[1];
    host::be_i16 indicator;
};
WorkObjectDataRead& workObjectDataRead() {
    static WorkObjectDataRead* w =
        host::arena_new<WorkObjectDataRead>("pdqryobj: no host storage for the data row");
    return *w;
}

// The last record length read, which a read of no record gives back.
int last_length = 0;

// Names go into the statement text: only names are taken.
bool name_ok_data_read(std::string_view name, int* ier) {
    const int len = int(name.size());
    int cls = 0, sig = 0, err = 0;
    if (crktst(name.data(), &len, &cls, &sig, &err, name.size()) == 0 && err == 0) return true;
    *ier = host::post_error(kBadName, {name}, {err});
    return false;
}

// The page, float and byte-order codes of the data, from the long field's access row: the
// value lengths first, then the values, then the access row's error number.
void stored_codes(int* info) {
    char method[8], data[254], storage[8];
    int length = 0, e = 0;
    dmrvlf(&length, method, data, storage, &e, sizeof method, sizeof data, sizeof storage);
    char names[3 * 30];
    std::memset(names, ' ', sizeof names);
    std::memcpy(names, "PAGE_CODE", 9);
    std::memcpy(names + 30, "FLOAT_CODE", 10);
    std::memcpy(names + 60, "ENDIANS_CODE", 12);
    const int count = 3, name_lengths[3] = {9, 10, 12}, most = 4;
    int value_lengths[3] = {0, 0, 0};
    host::be_i32 values[3] = {0, 0, 0};
    qdb::Dbca& ca = pdsql::areas().dmcerr.detail;
    orreif(method, data, &length, &count, names, name_lengths, &most, value_lengths, reinterpret_cast<char*>(values),
           &ca, sizeof method, sizeof data, 30, sizeof values);
    for (int i = 0; i < 3; ++i) {
        info[i] = value_lengths[i];
        info[3 + i] = values[i];
    }
    info[6] = ca.dbcod;
}

}  // namespace

namespace pdqry {

ObjectData::~ObjectData() {
    int own = 0;
    const int one = 1;
    if (reading_) dmbpl2(&own);
    if (restore_) dmcrev(&one, &own);
}

bool ObjectData::open(const char* coid, const char* compid, const char* environment, const char* table, int* ier) {
    pdsql::Areas& a = pdsql::areas();
    pdsql::ErrorPair& p = a.dmcerr;
    WorkObjectDataRead& w = workObjectDataRead();
    *ier = 0;
    if (!name_ok_data_read({environment, kEnv}, ier) || !name_ok_data_read({table, kTable}, ier))
        return false;
    char env[kEnv], tab[kTable];
    std::memcpy(env, environment, kEnv);
    std::memcpy(tab, table, kTable);

    // The object's table made current in the dictionary, unless its environment already is.
    char current[kQualified], object[kQualified], own[kQualified];
    host::copy_out(std::string(host::rtrim({env, kEnv})) + "." + std::string(host::rtrim({tab, kTable})), object,
                   kQualified);
    host::copy_out(host::rtrim({env, kEnv}), own, kQualified);
    int status = 0;
    const int zero = 0;
    // The owner fills only its own width: the rest must compare as blanks.
    std::memset(current, ' ', kQualified);
    if (dmcqow(current, &status, kQualified) != 0) {
        if (dmccev(&zero, object, ier, kQualified)) return false;
    } else if (std::memcmp(current, own, kQualified) != 0) {
        // Declared over the current name, so that putting it back ends this declaration and no
        // one else's.
        const int over = 1;
        if (dmccev(&over, object, ier, kQualified)) return false;
        restore_ = true;
    }
    if (dmgcvu(env, tab, "S", ier, kEnv, kTable, 1) == 1) return false;
    char coid_hex[kLiteral], compid_hex[kLiteral];
    dbchhx(coid, coid_hex, kId, kLiteral);
    dbchhx(compid, compid_hex, kId, kLiteral);

    // An object without its row is an ordinary failure: the cursor is given up with it, so that
    // the next read can declare it again.
    const auto statement_failed = [&] {
        dmbver(&p, ier);
        run("CLOSE CURS1 ;", a.dmcer1);
        run("PURGE CURS1 ;", a.dmcer1);
        return false;
    };
    Buffer s(a.dmcord, kStatement);
    s.put(1, "DECLARE CURS1 CURSOR FOR SELECT C_COMPNAME_DATA, C_COMPID_DATA FROM &$VIEWS_")
        .put(77, {tab, kTable})
        .put(95, " WHERE $COID=")
        .put(108, {coid_hex, kLiteral})
        .put(127, " AND $COMPID=")
        .put(140, {compid_hex, kLiteral});
    if (s.run(p) == 1) return statement_failed();
    head(a.dmcda1, 2, 0);
    if (label("VLK_SQDA1", a.dmcda1, 11236, p) || run("DESCRIBE CURS1 INTO DESCRIPTOR :VLK_SQDA1", p) == 1)
        return statement_failed();
    qdb::Sqlda& out = head(a.dmcda1, 2, 2);
    // Null columns then read as no name and a blank component, not as the last read's.
    host::store_be16(w.table, 0);
    std::memset(w.compid, ' ', sizeof w.compid);
    entry(out.var[0], 448, kTable, w.table, &w.indicator, "C_COMPNAME_DATA");
    entry(out.var[1], 452, 8, w.compid, &w.indicator, "C_COMPID_DATA");
    if (run("OPEN CURS1", p) == 1 || run("FETCH CURS1 USING DESCRIPTOR :VLK_SQDA1", p) != 0) return statement_failed();
    char data_table[kTable];
    if (dbc2fv(data_table, w.table, ier, kTable, sizeof w.table) != 0) return dberab(), false;
    *ier = 0;
    if (run("CLOSE CURS1 ;", p) == 1 || run("PURGE CURS1 ;", p) == 1) return statement_failed();
    drop("VLK_SQDA1", p);

    // The data row's qualified table: the environment, a full stop and the stored name, which is
    // outside input: a name, or nothing is opened.
    if (!name_ok_data_read({data_table, kTable}, ier)) return false;
    char qualified[kQualified];
    {
        const std::string front = std::string(host::rtrim({env, kEnv})) + ".";
        std::memset(qualified, ' ', kQualified);
        std::memcpy(qualified, front.data(), front.size());
        int len = int(front.size()), out_len = 0, err = 0;
        const int n = int(kTable);
        if (crkcct(qualified, &len, data_table, &n, qualified, &out_len, &err, kQualified, kTable, kQualified) != 0 ||
            err != 0)
            return *ier = err, dberab(), false;
    }
    char data_compid[kId];
    std::memcpy(data_compid, w.compid, kId);
    if (dmbirf(coid, data_compid, qualified, ier, kId, kId, kQualified)) return false;
    reading_ = true;
    return true;
}

bool ObjectData::close(int* ier) {
    reading_ = false;
    if (dmbplf(ier)) return false;
    if (restore_) {
        restore_ = false;
        const int one = 1;
        if (dmcrev(&one, ier)) return false;
    }
    return true;
}

}  // namespace pdqry

extern "C" {

int dmrboc(const char* coid, const char* compid, const char* env, const char* table, const int* first,
           const int* count, int* record_size, void* buffer, int* read, int* info, int* ier, std::size_t coid_len,
           std::size_t compid_len, std::size_t env_len, std::size_t table_len, std::size_t buffer_len) {
    *ier = 0;
    *read = 0;
    const host::Fixed<kId> c(std::string_view(coid, std::min(coid_len, kId))),
        p(std::string_view(compid, std::min(compid_len, kId)));
    const host::Fixed<kEnv> e(std::string_view(env, std::min(env_len, kEnv)));
    const host::Fixed<kTable> t(std::string_view(table, std::min(table_len, kTable)));
    const int size = *record_size;
    if (size < 0) return *ier = host::post_error(host::err::kBadLength, {}, {size}), 1;
    pdqry::ObjectData data;
    if (!data.open(c.data(), p.data(), e.data(), t.data(), ier)) return 1;
    // Each record is read into host storage, then into its slot: no more slots than the buffer has.
    const host::A32 work = host::arena_alloc(std::size_t(std::max(size, 1)));
    if (work == 0) return *ier = host::post_error(host::err::kNoStorage), 1;
    struct Free {
        host::A32 at;
        ~Free() { host::arena_free(at); }
    } free_work{work};
    const int address = int(work), one = 1;
    for (int skip = 1; skip < *first; ++skip) {
        int got = 0;
        if (dmbrlf(&address, &one, &got, ier)) {
            if (*ier == kEndOfField) *ier = host::post_error(kTooFew, {}, {*first});
            return 1;
        }
    }
    stored_codes(info);
    const std::size_t slots =
        size > 0 ? std::min<std::size_t>(std::size_t(std::max(*count, 0)), buffer_len / std::size_t(size))
                 : std::size_t(std::max(*count, 0));
    auto* out = static_cast<char*>(buffer);
    for (std::size_t i = 0; i < slots; ++i) {
        int got = 0;
        if (dmbrlf(&address, &size, &got, ier)) {
            if (*ier != kEndOfField) return 1;
            *ier = 0;
            break;
        }
        ++*read;
        char* slot = out + i * std::size_t(size);
        std::memcpy(slot, host::ptr(work), std::size_t(std::clamp(got, 0, size)));
        if (got > 0 && got <= size) {
            last_length = got;
            std::memset(slot + got, ' ', std::size_t(size - got));
        }
    }
    if (!data.close(ier)) return 1;
    *record_size = last_length;
    return 0;
}

int dmrbor(const char* coid, const char* compid, const char* env, const char* table, const int* first,
           const int* count, int* record_size, void* buffer, int* read, int* info, int* ier, std::size_t coid_len,
           std::size_t compid_len, std::size_t env_len, std::size_t table_len, std::size_t buffer_len) {
    *ier = 0;
    // The arguments at their full lengths in host storage, where the packer reaches them.
    struct Args {
        char coid[kId], compid[kId], env[kEnv], table[kTable];
        host::be_i32 first, count, size, read, info[7], ier;
    };
    const int size = *record_size;
    const long long bytes = (long long)std::max(*count, 0) * std::max(size, 0);
    host::A32 args = 0, data = 0, request = 0;
    int node = 0;
    const auto line = [](const char* text, int status) {
        std::printf("%s%d\n", text, status);
        std::fflush(stdout);
    };
    const auto done = [&] {
        if (*ier != 0) *ier = host::post_error(kRemoteFailed);
        if (request) dbremf(&request);
        if (args) host::arena_free(args);
        if (data) host::arena_free(data);
        return 0;
    };
    dmqurm(&node);
    // The records go into the caller's buffer and one request: no more than either holds.
    if (node <= 0 || size < 0 || bytes > (long long)buffer_len || bytes > 0x7fffffff)
        return *ier = kNotDone, done();
    args = host::arena_alloc(sizeof(Args));
    data = host::arena_alloc(std::size_t(std::max<long long>(bytes, 1)));
    if (args == 0 || data == 0) return *ier = kNotDone, done();
    auto* r = host::ptr_as<Args>(args);
    host::copy_out({coid, std::min(coid_len, kId)}, r->coid, kId);
    host::copy_out({compid, std::min(compid_len, kId)}, r->compid, kId);
    host::copy_out({env, std::min(env_len, kEnv)}, r->env, kEnv);
    host::copy_out({table, std::min(table_len, kTable)}, r->table, kTable);
    r->first = *first;
    r->count = *count;
    r->size = size;
    r->read = 0;
    r->ier = 0;
    for (auto& w : r->info) w = 0;
    static const char kFormat[] = "CECECECEIEIEIBUSISISIS";
    const int nargs = 11, phase1 = 1, phase2 = 2;
    const int lengths[11] = {8, 8, 8, 18, 4, 4, 4, int(bytes), 4, 28, 4};
    const host::A32 addresses[11] = {iaddr(r->coid),  iaddr(r->compid), iaddr(r->env),   iaddr(r->table),
                                     iaddr(&r->first), iaddr(&r->count), iaddr(&r->size), data,
                                     iaddr(&r->read), iaddr(r->info),   iaddr(&r->ier)};
    int status = 0, request_len = 0;
    if (dbremb(&phase1, "E", "DMRBOC  ", kFormat, &nargs, lengths, addresses, &request, &request_len, &status, 1, 8,
               sizeof kFormat - 1))
        return line("DMRBOR PAK ERROR : ", status), *ier = kNotDone, done();
    std::vector<char> reply(std::size_t(4 + bytes + 4 + 28 + 4));
    int reply_len = int(reply.size());
    if (rlmreq(&node, host::ptr(request), &request_len, reply.data(), &reply_len, &status))
        return line("DBLERE COM ERROR : ", status), *ier = kNotDone, done();
    if (dbcopb(&phase2, "S", kFormat, &nargs, lengths, addresses, reply.data(), &reply_len, &status, 1,
               sizeof kFormat - 1))
        return line("DBRBOR UPAK ERROR : ", status), *ier = kNotDone, done();
    *record_size = r->size;
    *read = std::clamp(int(r->read), 0, std::max(*count, 0));
    // Only the slots read: the others stay as the caller had them, as in a read here.
    if (size > 0) std::memcpy(buffer, host::ptr(data), std::size_t(*read) * std::size_t(size));
    for (int i = 0; i < 7; ++i) info[i] = r->info[i];
    *ier = r->ier;
    return done();
}

}  // extern "C"
