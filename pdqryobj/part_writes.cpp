// Part, table and document writes: the generic object writer with the mode and kind of the write;
// an existing part's project-property count refreshed once its write is prepared.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmdict/dmdict.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/strings/strings.h"
#include "pdqryobj/object_writes.h"
#include "pdqryobj/pdqryobj.h"
#include "pdsqlcor/routine_trace.h"

namespace {

// Prepares part, table and document writes by calling the generic object writer with a fixed mode
// and kind. dmggwz handles a part alone or with a table row, and afterwards has the project
// property of an existing part counted again; dmggwc checks the caller's names and place and then
// prepares a document. Both go through prepare_write, which gives the writer a private copy of the
// column texts. The writes are only queued here: a part or table write is completed by dmgwz, a
// document goes on with its long field.
const host::Bound<int(const char*, int*, int*, std::size_t)> gpiqpt_{"PDHOSTIF", "GPIQPT"};
const host::Bound<int(const char*, char*, int*, int*, int*, std::size_t, std::size_t)> gpiqpp_{"PDHOSTIF",
                                                                                              "GPIQPP"};
const host::Bound<int(const char*, const char*, int*, int*, std::size_t, std::size_t)> gpinpa_{"PDHOSTIF",
                                                                                              "GPINPA"};
const host::Bound<int(const char*, const char*, const char*, const char*, char*, int*, std::size_t, std::size_t,
                      std::size_t, std::size_t, std::size_t)>
    dmugid_{"PDSQLCOR", "DMUGID"};

constexpr int kBadCountsPartWrites = 16267, kRefused = 16410, kNoPropertyContext = 16602;

// The project property of an existing part counts its attribute instances again; an environment
// without project properties has none to count.
int refresh_property(const char* env, const char* master, const int* flags, const char* coid, int* ier) {
    int type = 0;
    // The return value is not used; ier and type decide. The missing-context code and a type of 0
    // both mean there is nothing to count and end as success with ier cleared, while any other
    // code is a failure.
    gpiqpt_(env, &type, ier, 8);
    if (*ier == kNoPropertyContext || (*ier == 0 && type == 0)) {
        guerjo();
        *ier = 0;
        return 0;
    }
    if (*ier != 0) return 1;
    // flags[0] is 1 for a part that this write creates. Only a part that existed before has a
    // property to refresh, so the flags must already be filled by the writer.
    if (flags[0] != 0) return 0;
    char row[42], name[70];
    // The part's own row has the null identifier "00000000" as its component; the 42-character row
    // text made from it is the key for the property lookup.
    if (dmugid_(coid, "00000000", env, master, row, ier, 8, 8, 8, 18, 42)) return 1;
    int v1 = 0, v2 = 0;
    if (gpiqpp_(row, name, &v1, &v2, ier, 42, 70)) return 1;
    // If either value is 0 the count is left alone, and the write still succeeds.
    if (v1 == 0 || v2 == 0) return 0;
    const char blank[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    int count = 0;
    return gpinpa_(name, blank, &count, ier, 70, 8);
}

// The generic object writer with a write's fixed mode, kind and storage. The column texts are in
// and out for it (a stored version comes back into them): it works on a copy of the caller's.
int prepare_write(int mode, const char* kind, const int* nmas, const int* nobj, const char* names, const char* texts,
                  const char* owner, const char* master, const char* object, const char* store, const char* place,
                  int* flags, char* coid, char* compid, void* pair, int* ier) {
    const int volkey = 0, ia[3] = {0, 0, 0};
    const char text8[8] = {};
    // A negative count is taken as 0 for the size of the copy, because converted to an unsigned
    // type it would become huge. The writer still receives the counts as given.
    const std::size_t n = std::size_t(std::max(*nmas, 0)) + std::size_t(std::max(*nobj, 0));
    // Each text takes 512 characters, so 2 master and 3 object columns copy 2560. What the writer
    // puts into the texts stays in this copy and is gone on return.
    std::string values(texts, n * pdqry::kTextLen);
    // The lengths at the end follow the order of the character arguments, kind first and compid
    // last; an argument moved above needs its length moved too.
    return dmggwr(&mode, kind, &volkey, ia, text8, nmas, nobj, names, values.data(), owner, master, object, store,
                  place, flags, coid, compid, ier, pair, 8, 8, pdqry::kColumnLen, pdqry::kTextLen, 8,
                  pdqry::kColumnLen, pdqry::kColumnLen, 8, pdqry::kPlaceLen, 8, 8);
}

}  // namespace

extern "C" {

int dmggwz(const int* nmas, const int* nobj, const char* names, const char* texts, const char* owner,
           const char* master, const char* object, int* flags, char* coid, char* compid, void* pair, int* ier,
           std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t) {
    static host::dmtrace::Block block = host::dmtrace::block("DMGGWZ");
    *ier = 0;
    pdsql::Trace trace(block);
    const auto failed = [&] { return trace.failed(*ier); };
    // At least one master column is needed to find or create the part; no object columns at all is
    // allowed and means the part alone.
    if (*nmas < 1 || *nobj < 0) return *ier = host::post_error(kBadCountsPartWrites), failed();
    // With nobj 0 this is mode 3 and "WRTPART ", with nobj 2 mode 2 and "WRTTABLE". These are the
    // two kinds dmgwz accepts, so a change here has to be made there as well.
    const int mode = *nobj == 0 ? 3 : 2;
    const char* kind = mode == 3 ? "WRTPART " : "WRTTABLE";
    trace.chars(2, "type d ecriture", kind, 8);
    char place[pdqry::kPlaceLen];
    // A part or table write has no storage place of its own, so the writer gets a blank one
    // together with the fixed storage type.
    host::pad(place, sizeof place);
    if (prepare_write(mode, kind, nmas, nobj, names, texts, owner, master, object, "B       ", place, flags, coid,
                      compid, pair, ier))
        return failed();
    // Must follow prepare_write, which fills in flags and coid; with the values from before the
    // call the wrong part could be counted.
    if (refresh_property(owner, master, flags, coid, ier)) return failed();
    return trace.ok();
}

int dmggwc(const int* nmas, const int* nobj, const char* names, const char* texts, const char* owner,
           const char* master, const char* object, const char* store, const char* place, int* flags, char* coid,
           char* compid, void* pair, int* ier, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t,
           std::size_t, std::size_t, std::size_t, std::size_t) {
    *ier = 0;
    const struct {
        const char* text;
        int len;
    } checked[] = {{owner, 8}, {master, 18}, {object, 18}, {store, 8}};
    // The texts are tested in this order, and the first one refused ends the call with the test's
    // code and the text in the message, before the writer is reached.
    for (const auto& c : checked) {
        int cls = 0, sig = 0, code = 0;
        if (crktst(c.text, &c.len, &cls, &sig, &code, std::size_t(c.len)) != 0)
            return *ier = host::post_error(kRefused, {std::string_view(c.text, std::size_t(c.len))}, {code}), 1;
    }
    int code = 0;
    // The place, 263 characters long, goes through a different test from the names but is reported
    // with the same message.
    if (host::text_refused(place, int(pdqry::kPlaceLen), &code))
        return *ier = host::post_error(kRefused, {std::string_view(place, pdqry::kPlaceLen)}, {code}), 1;
    // Mode 1 with the kind "WRTDOCUM". No property is counted again for a document, and the counts
    // are not checked here but passed on to the writer as they are.
    return prepare_write(1, "WRTDOCUM", nmas, nobj, names, texts, owner, master, object, store, place, flags, coid,
                         compid, pair, ier);
}

}  // extern "C"
