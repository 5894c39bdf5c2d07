// Model and detail writes: the caller's columns copied into work tables with room for the columns
// the host adds, the write, then the part's project-property count and, for a model, the notice
// to the product-structure partner.
#include <cstring>
#include <string_view>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmhost/dmhost.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "pdqryobj/object_writes.h"
#include "pdqryobj/pdqryobj.h"
#include "pdsqlcor/routine_trace.h"

namespace {

using pdqry::kColumnLen, pdqry::kTextLen;

const host::Bound<int(const char*, int*, int*, std::size_t)> gpiqpt{"PDHOSTIF", "GPIQPT"};
const host::Bound<int(const char*, char*, int*, int*, int*, std::size_t, std::size_t)> gpiqpp{"PDHOSTIF", "GPIQPP"};
const host::Bound<int(const char*, const char*, int*, int*, std::size_t, std::size_t)> gpinpa{"PDHOSTIF", "GPINPA"};
const host::Bound<int(const char*, const char*, const char*, const char*, char*, int*, std::size_t, std::size_t,
                      std::size_t, std::size_t, std::size_t)>
    dmugid{"PDSQLCOR", "DMUGID"};

constexpr int kNoTables = 21105, kNoPropertyContext = 16602;

// The caller's columns in two host tables with three spare entries; freed with the object.
class WorkTables {
public:
    bool make(int nmas, int nobj, const char* names, const char* texts) {
        const long long n = (long long)nmas + nobj;
        if (n < 0 || n > 0x7fffffff - 3) return false;
        const int count = int(n) + 3, kinds[2] = {-int(kColumnLen), -int(kTextLen)};
        int index[2] = {0, 0}, e = 0;
        for (int t = 0; t < 2; ++t)
            if (altes(host::table_anchor(), &kinds[t], &count, &index[t], &handle_[t], &e)) return false;
        names_ = host::table_at<char>(host::table_anchor(), index[0], kColumnLen);
        texts_ = host::table_at<char>(host::table_anchor(), index[1], kTextLen);
        std::memcpy(names_, names, std::size_t(n) * kColumnLen);
        std::memcpy(texts_, texts, std::size_t(n) * kTextLen);
        return true;
    }
    ~WorkTables() {
        int e = 0;
        for (int& h : handle_)
            if (h) detes(&h, &e);
    }
    char* names() { return names_; }
    char* texts() { return texts_; }

private:
    int handle_[2] = {0, 0};
    char* names_ = nullptr;
    char* texts_ = nullptr;
};

// The attribute-instance count of the part's project property, when the environment has a
// project property context; a new part, or a part without a property, refreshes the blank one.
int property_count(const char* env, const char* master, const int* flags, const char* coid, int* ier) {
    int type = 0;
    gpiqpt(env, &type, ier, 8);
    if (*ier == kNoPropertyContext || (*ier == 0 && type == 0)) guerjo();
    if (*ier != 0 || type == 0) return *ier = 0, 0;
    char name[70], row[42];
    host::pad(name, sizeof name);
    int count = 0, found = 0;
    if (flags[0] == 0) {
        if (dmugid(coid, "00000000", env, master, row, ier, 8, 8, 8, 18, 42)) return 1;
        if (gpiqpp(row, name, &count, &found, ier, 42, 70)) return 1;
        if (count == 0 || found == 0) host::pad(name, sizeof name);
    }
    const char link[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    count = 0;
    return gpinpa(name, link, &count, ier, 70, 8);
}

}  // namespace

extern "C" {

int dmggwm(const int* model, const int* nmas, const int* nobj, const char* names, const char* texts, const char* owner,
           const char* master, const char* object, const char* store, const char* place, int* flags, char* coid,
           char* compid, void* pair, int* ier, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t,
           std::size_t, std::size_t, std::size_t, std::size_t) {
    (void)model;
    static host::dmtrace::Block block = host::dmtrace::block("DMGGWM");
    *ier = 0;
    pdsql::Trace trace(block);
    const auto failed = [&] { return trace.failed(*ier); };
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
    if (*nmas < 1 || *nobj < 0) {
        *ier = host::post_error(16267);
        return failed();
    }
    WorkTables work;
    if (!work.make(*nmas, *nobj, names, texts)) {
        *ier = host::post_error(kNoTables);
        return failed();
    }
    int n2 = *nobj;
    if (dmgaam(nmas, &n2, work.names(), work.texts(), ier, kColumnLen, kTextLen)) return failed();
    const pdqry::ObjectWrite w{1, "WRTMODEL", *nmas, n2, work.names(), work.texts(), owner, master, object,
                               store, place};
    if (pdqry::write_object(w, flags, coid, compid, *static_cast<pdsql::ErrorPair*>(pair), ier)) return failed();
    if (block.level >= 2) {
        dmtwi4(&flags[0], "new part (y/n)", 14);
        dmtwi4(&flags[1], "new object (y/n)", 16);
        dmtwi4(&flags[2], "non sign attributes updated (y/n)", 33);
    }
    if (property_count(owner, master, flags, coid, ier)) return failed();
    int answer = 0;
    if (xcocall("ZPRBOMDA", &answer, ier, 8) != 0 || *ier != 0) {
        *ier = 0;
    } else {
        unsigned char body[20];
        const host::be_i32 one = 1;
        std::memcpy(body, &one, 4);
        std::memcpy(body + 4, coid, 8);
        std::memcpy(body + 12, compid, 8);
        const int len = sizeof body;
        int e = 0;
        xcosnd("ZPRWRREP", body, &len, &e, 8);
    }
    trace.ok();
    return 0;
}

int dmggwd(const int* model, const int* element, const int* nmas, const int* nobj, const char* names,
           const char* texts, const char* owner, const char* master, const char* object, const char* store,
           const char* place, int* flags, char* coid, char* compid, void* pair, int* ier, std::size_t, std::size_t,
           std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t) {
    (void)model;
    (void)element;
    *ier = 0;
    if (*nmas < 1 || *nobj < 0) return *ier = host::post_error(16267), 1;
    WorkTables work;
    if (!work.make(*nmas, *nobj, names, texts)) return *ier = host::post_error(kNoTables), 1;
    const pdqry::ObjectWrite w{1, "WRTDETAI", *nmas, *nobj, work.names(), work.texts(), owner, master, object,
                               store, place};
    return pdqry::write_object(w, flags, coid, compid, *static_cast<pdsql::ErrorPair*>(pair), ier);
}

}  // extern "C"
