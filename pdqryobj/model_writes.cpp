// Model and detail writes: the caller's columns copied into work tables with room for the columns
// the host adds, the write prepared by the generic writer, then the part's project-property
// count; for a model the notice to the product-structure partner, for an existing detail the
// checks that it is not in use and was not renamed since it was stored.
#include <climits>
#include <cstring>
#include <string_view>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmhost/detail_queries.h"
#include "host/dmhost/dmhost.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/strings/strings.h"
#include "pdqryobj/object_writes.h"
#include "pdqryobj/pdqryobj.h"
#include "pdsqlcor/routine_trace.h"

namespace {

using pdqry::kColumnLen, pdqry::kTextLen, pdqry::kPlaceLen;

const host::Bound<int(const char*, int*, int*, std::size_t)> gpiqpt{"PDHOSTIF", "GPIQPT"};
const host::Bound<int(const char*, char*, int*, int*, int*, std::size_t, std::size_t)> gpiqpp{"PDHOSTIF", "GPIQPP"};
const host::Bound<int(const char*, const char*, int*, int*, std::size_t, std::size_t)> gpinpa{"PDHOSTIF", "GPINPA"};
const host::Bound<int(const char*, const char*, const char*, const char*, char*, int*, std::size_t, std::size_t,
                      std::size_t, std::size_t, std::size_t)>
    dmugid{"PDSQLCOR", "DMUGID"};

constexpr int kBadCountsModelWrites = 16267, kNoTables = 21105, kNoPropertyContext = 16602,
              kDetailInUse = 16646, kDetailRenamed = 16173;
constexpr std::size_t kRowModelWrites = 42, kPropertyName = 70, kDetailNameModelWrites = 80;

// The caller's columns in two host tables with three spare entries, so that the columns the host
// adds never reach the caller's arrays.
class WorkTables {
public:
    bool make(int nmas, int nobj, const char* names, const char* texts) {
        const long long n = (long long)nmas + nobj;
        // The copy's length is one host integer.
        if ((n + 3) * (long long)kTextLen > INT_MAX) return false;
        const int count = int(n) + 3, kinds[2] = {-int(kColumnLen), -int(kTextLen)};
        int index[2] = {0, 0}, e = 0;
        for (int t = 0; t < 2; ++t)
            if (altes(host::table_anchor(), &kinds[t], &count, &index[t], &handle_[t], &e)) return false;
        names_ = host::table_at<char>(host::table_anchor(), index[0], kColumnLen);
        texts_ = host::table_at<char>(host::table_anchor(), index[1], kTextLen);
        const int name_bytes = int(n) * int(kColumnLen), text_bytes = int(n) * int(kTextLen);
        crccop(names, &name_bytes, names_, std::size_t(name_bytes), std::size_t(name_bytes));
        crccop(texts, &text_bytes, texts_, std::size_t(text_bytes), std::size_t(text_bytes));
        return true;
    }
    void free() {
        int e = 0;
        for (int& h : handle_)
            if (h) detes(&h, &e), h = 0;
    }
    ~WorkTables() { free(); }
    char* names() { return names_; }
    char* texts() { return texts_; }

private:
    int handle_[2] = {0, 0};
    char* names_ = nullptr;
    char* texts_ = nullptr;
};

bool counts_ok(const int* nmas, const int* nobj, int* ier) {
    if (*nmas >= 0 && *nobj >= 0) return true;
    *ier = host::post_error(kBadCountsModelWrites);
    return false;
}

// Whether the environment has a project property context. Without one (or with property type
// 0) the pending error is dropped and there is nothing to count; Failed leaves GPIQPT's code.
enum class Properties { kNone, kOpen, kFailed };
Properties property_context(const char* env, int* ier) {
    int type = 0;
    gpiqpt(env, &type, ier, 8);
    if (*ier == kNoPropertyContext || (*ier == 0 && type == 0)) {
        guerjo();
        *ier = 0;
        return Properties::kNone;
    }
    return *ier == 0 ? Properties::kOpen : Properties::kFailed;
}

// The attribute-instance count of the part's project property; a new part, or a part without a
// property, refreshes the blank one.
int refresh_count(const char* env, const char* master, const int* flags, const char* coid, int* ier) {
    char name[kPropertyName];
    host::pad(name, sizeof name);
    if (flags[0] == 0) {
        char row[kRowModelWrites];
        if (dmugid(coid, "00000000", env, master, row, ier, 8, 8, 8, kColumnLen, kRowModelWrites))
            return 1;
        int v1 = 0, v2 = 0;
        if (gpiqpp(row, name, &v1, &v2, ier, kRowModelWrites, sizeof name)) return 1;
        if (v1 == 0 || v2 == 0) host::pad(name, sizeof name);
    }
    char link[8];
    host::pad(link, sizeof link);
    int count = 0;
    return gpinpa(name, link, &count, ier, sizeof name, sizeof link);
}

// An existing detail may be written only while its stored nickname is still its name in the host.
int same_name(const int* model, const int* detref, const char* env, const char* object, const char* coid,
              const char* compid, void* pair, int* ier) {
    char name[kDetailNameModelWrites];
    host::pad(name, sizeof name);
    int word = 0;
    if (dmjiri(model, detref, &word, name, ier, sizeof name)) return 1;
    char qualified[27], nomtab[80];
    std::memcpy(qualified, env, 8);
    qualified[8] = '.';
    std::memcpy(qualified + 9, object, kColumnLen);
    const int n = sizeof qualified, size = sizeof nomtab;
    int err = 0;
    if (crctas(qualified, &n, nomtab, &size, &err, sizeof qualified, sizeof nomtab) || err != 0) {
        dberab();
        *ier = err;
        return 1;
    }
    char nickname[kDetailNameModelWrites], type[1], compid_data[8], compname_data[kColumnLen];
    host::pad(nickname, sizeof nickname);
    int version = 0;
    if (dmbrid(coid, compid, nomtab, nickname, &version, type, compid_data, compname_data, pair, ier, 8, 8,
               sizeof nomtab, sizeof nickname, sizeof type, sizeof compid_data, sizeof compname_data))
        return 1;
    if (std::memcmp(nickname, name, kDetailNameModelWrites) == 0) return 0;
    *ier = host::post_error(kDetailRenamed,
                            {{nickname, kDetailNameModelWrites}, {name, kDetailNameModelWrites}});
    return 1;
}

}  // namespace

extern "C" {

int dmggwm(const int* model, const int* nmas, const int* nobj, const char* names, const char* texts, const char* owner,
           const char* master, const char* object, const char* store, const char* place, int* flags, char* coid,
           char* compid, void* pair, int* ier, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t,
           std::size_t, std::size_t, std::size_t, std::size_t) {
    static host::dmtrace::Block block = host::dmtrace::block("DMGGWM");
    *ier = 0;
    WorkTables work;
    pdsql::Trace trace(block);
    const auto failed = [&] {
        work.free();
        return trace.failed(*ier);
    };
    if (block.level >= 2) {
        dmtwi4(nmas, "nombre colonnes master", 22);
        dmtwi4(nobj, "nombre colonnes objet", 21);
        const struct {
            const char* text;
            int len;
            std::string_view label;
        } items[] = {{owner, 8, "environnement"},   {master, 18, "nom table mast"},   {object, 18, "nom table objet"},
                     {store, 8, "type de stockage"}, {place, 263, "lieu de stockage"}};
        for (const auto& it : items) dmtwch(&it.len, it.text, it.label.data(), std::size_t(it.len), it.label.size());
    }
    if (!counts_ok(nmas, nobj, ier)) return failed();
    if (!work.make(*nmas, *nobj, names, texts)) {
        *ier = host::post_error(kNoTables);
        return failed();
    }
    int n1 = *nmas, n2 = *nobj;
    if (dmgaam(&n1, &n2, work.names(), work.texts(), ier, kColumnLen, kTextLen)) return failed();
    const int mode = 1, ia[3] = {0, 0, 0};
    const char text8[8] = {};
    if (dmggwr(&mode, "WRTMODEL", model, ia, text8, &n1, &n2, work.names(), work.texts(), owner, master, object, store,
               place, flags, coid, compid, ier, pair, 8, 8, kColumnLen, kTextLen, 8, kColumnLen, kColumnLen, 8,
               kPlaceLen, 8, 8))
        return failed();
    if (block.level >= 2) {
        dmtwi4(&flags[0], "new part (y/n)", 14);
        dmtwi4(&flags[1], "new object (y/n)", 16);
        dmtwi4(&flags[2], "non sign attributes updated (y/n)", 33);
    }
    // A failing query of the context leaves the count alone: the write stands.
    const Properties p = property_context(owner, ier);
    if (p == Properties::kFailed) *ier = 0;
    if (p == Properties::kOpen && refresh_count(owner, master, flags, coid, ier)) return failed();
    pdqry::notify_partner(1, coid, compid);
    work.free();
    return trace.ok();
}

int dmggwd(const int* model, const int* detref, const int* nmas, const int* nobj, const char* names,
           const char* texts, const char* owner, const char* master, const char* object, const char* store,
           const char* place, int* flags, char* coid, char* compid, void* pair, int* ier, std::size_t, std::size_t,
           std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t) {
    *ier = 0;
    if (!counts_ok(nmas, nobj, ier)) return 1;
    WorkTables work;
    if (!work.make(*nmas, *nobj, names, texts)) return *ier = host::post_error(kNoTables), 1;
    int n1 = *nmas, n2 = *nobj;
    char row[kRowModelWrites];
    if (dmugid(coid, compid, owner, object, row, ier, 8, 8, 8, kColumnLen, kRowModelWrites))
        return 1;
    if (dmgaad(model, &n1, &n2, work.names(), work.texts(), detref, row, ier, kColumnLen, kTextLen,
               kRowModelWrites))
        return 1;
    const int mode = 1, ia[3] = {*detref, 0, 0};
    const char text8[8] = {};
    if (dmggwr(&mode, "WRTDETAI", model, ia, text8, &n1, &n2, work.names(), work.texts(), owner, master, object, store,
               place, flags, coid, compid, ier, pair, 8, 8, kColumnLen, kTextLen, 8, kColumnLen, kColumnLen, 8,
               kPlaceLen, 8, 8))
        return 1;
    const Properties p = property_context(owner, ier);
    if (p == Properties::kFailed) return 1;
    if (p == Properties::kOpen) {
        if (flags[1] == 0) {
            int r1 = 0, r2 = 0, r3 = 0, r4 = 0, uses = 0;
            if (giucnv(detref, &r1, &r2, &r3, &r4, ier) || dmr158(&r1, &uses, ier)) return 1;
            if (uses != 0) return *ier = host::post_error(kDetailInUse), 1;
        }
        if (refresh_count(owner, master, flags, coid, ier)) return 1;
    }
    if (flags[1] == 0 && flags[2] == 1 && same_name(model, detref, owner, object, coid, compid, pair, ier)) return 1;
    return 0;
}

}  // extern "C"
