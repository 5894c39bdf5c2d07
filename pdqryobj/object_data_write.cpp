// The data of a stored object written as the long field of one component: in this session, or
// shipped to the remote server when the session works remotely.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmhost/dmhost.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/strings/strings.h"
#include "pdqryobj/bindings.h"
#include "pdqryobj/pdqryobj.h"

namespace {

const host::Bound<int(const char*, const int*, const char*, const char*, int*, std::size_t, std::size_t,
                      std::size_t)>
    dmbilf{"PDSQLCOR", "DMBILF"};
const host::Bound<int(const char*, const char*, const char*, int*, std::size_t, std::size_t, std::size_t)> dmbiwf{
    "PDSQLCOR", "DMBIWF"};
const host::Bound<int(const int*, const int*, int*)> dmbwlf{"PDSQLCOR", "DMBWLF"};
const host::Bound<int(int*)> dmbplf{"PDSQLCOR", "DMBPLF"};
const host::Bound<int(int*)> dmbpl2{"PDSQLCOR", "DMBPL2"};
using pdqry::dmqurm;

constexpr int kRemoteFailed = 16200, kNotDone = 5000;

// Whether a long field is open for writing; only between the open and the close of one call.
bool open_for_writing = false;

// The arguments of a write at their full lengths, as the packer also reaches them (in host
// storage then, integers big-endian).
struct Request {
    char accmet[8];
    host::be_i32 acclen;
    char accdata[256];
    char father[8], coid[8], lfid[8], qtable[27];
    host::be_i32 nrec, reclen, ier;
};

// The character arguments of a call, each cut or blank-padded to its length.
struct Texts {
    const char *accmet, *accdata, *father, *coid, *lfid, *qtable;
    std::size_t accmet_len, accdata_len, father_len, coid_len, lfid_len, qtable_len;
};
void fill(Request& r, const Texts& t, const int* acclen, const int* nrec, const int* reclen) {
    host::copy_out({t.accmet, std::min<std::size_t>(t.accmet_len, 8)}, r.accmet, 8);
    host::copy_out({t.accdata, std::min<std::size_t>(t.accdata_len, 256)}, r.accdata, 256);
    host::copy_out({t.father, std::min<std::size_t>(t.father_len, 8)}, r.father, 8);
    host::copy_out({t.coid, std::min<std::size_t>(t.coid_len, 8)}, r.coid, 8);
    host::copy_out({t.lfid, std::min<std::size_t>(t.lfid_len, 8)}, r.lfid, 8);
    host::copy_out({t.qtable, std::min<std::size_t>(t.qtable_len, 27)}, r.qtable, 27);
    r.acclen = *acclen;
    r.nrec = *nrec;
    r.reclen = *reclen;
    r.ier = 0;
}

// nrec records of reclen bytes from data, the last one lastlen bytes when that is above 0.
int write_local(const Texts& t, const int* acclen, int nrec, int reclen, int lastlen, const void* data, int* ier) {
    *ier = 0;
    Request a;
    fill(a, t, acclen, &nrec, &reclen);
    // The records are read from data: a length that would reach before it or past its records is
    // refused before anything is opened.
    if (nrec > 0 && (reclen < 0 || lastlen > reclen)) return *ier = host::post_error(host::err::kBadLength, {}, {reclen}), 1;
    const auto failed = [&] {
        if (open_for_writing) {
            int own = 0;
            dmbpl2(&own);
            open_for_writing = false;
        }
        return 1;
    };
    if (dmbilf(a.accmet, acclen, a.accdata, a.father, ier, 8, 256, 8)) return failed();
    if (dmbiwf(a.coid, a.lfid, a.qtable, ier, 8, 8, 27)) return failed();
    open_for_writing = true;
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (int i = 1; i <= nrec; ++i) {
        const int address = int(iaddr(bytes + std::size_t(i - 1) * std::size_t(reclen)));
        const int length = i == nrec && lastlen > 0 ? lastlen : reclen;
        if (dmbwlf(&address, &length, ier)) return failed();
    }
    open_for_writing = false;
    if (dmbplf(ier)) return failed();
    *ier = 0;
    return 0;
}

void status_line(const char* text, int status) {
    std::printf("%s%d\n", text, status);
    std::fflush(stdout);
}

int write_remote(const Texts& t, const int* acclen, const int* nrec, const int* reclen, const void* data, int* ier) {
    *ier = 0;
    int node = 0;
    dmqurm(&node);
    host::A32 request = 0, args = 0, bytes = 0;
    const auto done = [&] {
        if (*ier != 0) *ier = host::post_error(kRemoteFailed, {}, {1});
        if (request) dbremf(&request);
        if (args) host::arena_free(args);
        if (bytes) host::arena_free(bytes);
        return 0;
    };
    if (node <= 0) return *ier = kNotDone, done();
    const long long size = std::max(*nrec, 0) * static_cast<long long>(std::max(*reclen, 0));
    args = host::arena_alloc(sizeof(Request));
    bytes = size <= (1 << 30) ? host::arena_alloc(std::size_t(size)) : 0;
    if (args == 0 || bytes == 0) return *ier = kNotDone, done();
    auto* r = host::ptr_as<Request>(args);
    fill(*r, t, acclen, nrec, reclen);
    if (size > 0) std::memcpy(host::ptr(bytes), data, std::size_t(size));

    static const char kFormat[] = "CEIECECECECECEIEIEUEIS";
    const int nargs = 11, phase1 = 1, phase2 = 2;
    const int lengths[11] = {8, 4, 256, 8, 8, 8, 27, 4, 4, int(size), 4};
    const host::A32 addresses[11] = {iaddr(r->accmet), iaddr(&r->acclen), iaddr(r->accdata), iaddr(r->father),
                                     iaddr(r->coid),   iaddr(r->lfid),    iaddr(r->qtable),  iaddr(&r->nrec),
                                     iaddr(&r->reclen), bytes,            iaddr(&r->ier)};
    int status = 0, request_len = 0;
    if (dbremb(&phase1, "E", "DMWBDO  ", kFormat, &nargs, lengths, addresses, &request, &request_len, &status, 1, 8,
               sizeof kFormat - 1)) {
        status_line("DMWBDR PAK ERROR : ", status);
        return *ier = kNotDone, done();
    }
    // The answer holds what comes back: the server's ier.
    char answer[4];
    int answer_len = sizeof answer;
    if (rlmreq(&node, host::ptr(request), &request_len, answer, &answer_len, &status)) {
        status_line("DBLERE COM ERROR : ", status);
        return *ier = kNotDone, done();
    }
    if (dbcopb(&phase2, "S", kFormat, &nargs, lengths, addresses, answer, &answer_len, &status, 1,
               sizeof kFormat - 1)) {
        status_line("DBWBDR UPAK ERROR : ", status);
        return *ier = kNotDone, done();
    }
    *ier = r->ier;
    return done();
}

}  // namespace

extern "C" {

int dmwbdo(const char* accmet, const int* acclen, const char* accdata, const char* father, const char* coid,
           const char* lfid, const char* qtable, const int* nrec, const int* reclen, const void* data, int* ier,
           std::size_t accmet_len, std::size_t accdata_len, std::size_t father_len, std::size_t coid_len,
           std::size_t lfid_len, std::size_t qtable_len) {
    const Texts t{accmet, accdata, father, coid, lfid, qtable, accmet_len, accdata_len, father_len, coid_len, lfid_len,
                  qtable_len};
    return write_local(t, acclen, *nrec, *reclen, 0, data, ier);
}

int dmwbdo2(const char* accmet, const int* acclen, const char* accdata, const char* father, const char* coid,
            const char* lfid, const char* qtable, const int* nrec, const int* reclen, const int* lastlen,
            const void* data, int* ier, std::size_t accmet_len, std::size_t accdata_len, std::size_t father_len,
            std::size_t coid_len, std::size_t lfid_len, std::size_t qtable_len) {
    const Texts t{accmet, accdata, father, coid, lfid, qtable, accmet_len, accdata_len, father_len, coid_len, lfid_len,
                  qtable_len};
    return write_local(t, acclen, *nrec, *reclen, *lastlen, data, ier);
}

int dmwbdr(const char* accmet, const int* acclen, const char* accdata, const char* father, const char* coid,
           const char* lfid, const char* qtable, const int* nrec, const int* reclen, const void* data, int* ier,
           std::size_t accmet_len, std::size_t accdata_len, std::size_t father_len, std::size_t coid_len,
           std::size_t lfid_len, std::size_t qtable_len) {
    const Texts t{accmet, accdata, father, coid, lfid, qtable, accmet_len, accdata_len, father_len, coid_len, lfid_len,
                  qtable_len};
    return write_remote(t, acclen, nrec, reclen, data, ier);
}

// The last record's length is not shipped: the server writes whole records.
int dmwbdr2(const char* accmet, const int* acclen, const char* accdata, const char* father, const char* coid,
            const char* lfid, const char* qtable, const int* nrec, const int* reclen, const int*, const void* data,
            int* ier, std::size_t accmet_len, std::size_t accdata_len, std::size_t father_len, std::size_t coid_len,
            std::size_t lfid_len, std::size_t qtable_len) {
    const Texts t{accmet, accdata, father, coid, lfid, qtable, accmet_len, accdata_len, father_len, coid_len, lfid_len,
                  qtable_len};
    return write_remote(t, acclen, nrec, reclen, data, ier);
}

}  // extern "C"
