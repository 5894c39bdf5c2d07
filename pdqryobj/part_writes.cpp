// Part, table and document writes.
#include <cstring>
#include <string_view>

#include "host/callconv.h"
#include "host/dmdict/dmdict.h"
#include "host/errors/errors.h"
#include "host/strings/strings.h"
#include "pdqryobj/object_writes.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/write_context.h"

namespace {

constexpr int kBadCounts = 16267, kRefused = 16410;

}  // namespace

extern "C" {

int dmggwz(const int* nmas, const int* nobj, const char* names, const char* texts, const char* owner,
           const char* master, const char* object, int* flags, char* coid, char* compid, void* pair, int* ier,
           std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t) {
    *ier = 0;
    if (*nmas < 1 || *nobj < 0) return *ier = host::post_error(kBadCounts), 1;
    const bool alone = *nobj == 0;
    char place[pdqry::kPlaceLen];
    host::pad(place, sizeof place);
    const pdqry::ObjectWrite w{alone ? 3 : 2, alone ? "WRTPART " : "WRTTABLE", *nmas, *nobj, names, texts, owner,
                               master, object, "B       ", place};
    if (pdqry::write_object(w, flags, coid, compid, *static_cast<pdsql::ErrorPair*>(pair), ier)) return 1;
    // The rows are written already: the context left for the completion holds no statement.
    pdqry::WriteQueue q;
    return pdqry::open_write_context(w.kind, q, ier);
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
    for (const auto& c : checked) {
        int cls = 0, sig = 0, code = 0;
        if (crktst(c.text, &c.len, &cls, &sig, &code, std::size_t(c.len)) != 0)
            return *ier = host::post_error(kRefused, {std::string_view(c.text, std::size_t(c.len))}, {code}), 1;
    }
    int code = 0;
    if (host::text_refused(place, int(pdqry::kPlaceLen), &code))
        return *ier = host::post_error(kRefused, {std::string_view(place, pdqry::kPlaceLen)}, {code}), 1;
    const pdqry::ObjectWrite w{1, "WRTDOCUM", *nmas, *nobj, names, texts, owner, master, object, store, place};
    return pdqry::write_object(w, flags, coid, compid, *static_cast<pdsql::ErrorPair*>(pair), ier);
}

}  // extern "C"
