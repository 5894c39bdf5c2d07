// The host services of cutouts: graphic groups and owners of elements in the object layer, the
// cutout attached to its part with its limits and placement values, and what the host keeps of
// bookkeeping, display refreshes and bodies applied to representations.
#include "host/ship/cutout_services.h"
#include "host/ship/free_plate_services.h"

#include <algorithm>
#include <map>
#include <string>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/objects/objects.h"

namespace {

namespace ob = host::objects;

struct CutoutState {
    std::map<std::pair<int, int>, std::vector<double>> placements;
    std::vector<std::pair<int, int>> handed, applied;
    std::vector<int> refreshed;
};
CutoutState& cutouts() {
    static CutoutState s;
    return s;
}

// Appends to a list kept beside the object layer, undone with it.
template <typename T>
void cutout_keep(std::vector<T>& list, T value) {
    list.push_back(value);
    ob::record_change([&list] { list.pop_back(); });
}

int cutout_no_object(int* ier, int model, int object) {
    return host::fail(ier, host::post_error(ob::err::kNoSuchObject, {}, {object, model}));
}

int group_member(const int* model, const int* object, std::string_view mode, const int* element, int* ier) {
    if (!ob::find({*model, *object})) return cutout_no_object(ier, *model, *object);
    if (mode == "REPLACE") {
        // The group keeps a copy of its new element: the caller's stays the caller's.
        int kept = 0;
        if (host::ship::keep_copy(*model, *element, &kept, ier)) return host::kFailed;
        for (const ob::Ref& r : ob::related({*model, *object}, "HAS", "HAS_GRPH"))
            if (int e = ob::unlink({*model, *object}, "HAS", "HAS_GRPH", r)) return host::fail(ier, e);
        if (int e = ob::adopt({*model, kept}, "F3DGRAPH")) return host::fail(ier, e);
        if (int e = ob::link({*model, *object}, "HAS", "HAS_GRPH", {*model, kept})) return host::fail(ier, e);
        return host::succeed(ier);
    }
    if (mode == "ADD") {
        if (!ob::find({*model, *element}))
            if (int e = ob::adopt({*model, *element}, "F3DGRAPH")) return host::fail(ier, e);
        if (int e = ob::link({*model, *object}, "HAS", "HAS_GRPH", {*model, *element})) return host::fail(ier, e);
        return host::succeed(ier);
    }
    if (mode == "REMOVE") {
        if (int e = ob::unlink({*model, *object}, "HAS", "HAS_GRPH", {*model, *element})) return host::fail(ier, e);
        return host::succeed(ier);
    }
    return host::fail(ier, host::post_error(host::model::err::kBadValue, {mode}));
}

}  // namespace

namespace host::ship {

std::vector<double> placement_values(int model, int object) {
    const auto it = cutouts().placements.find({model, object});
    return it == cutouts().placements.end() ? std::vector<double>{} : it->second;
}
const std::vector<std::pair<int, int>>& cutouts_handed() { return cutouts().handed; }
const std::vector<int>& cutouts_refreshed() { return cutouts().refreshed; }
const std::vector<std::pair<int, int>>& bodies_applied() { return cutouts().applied; }
void reset_cutouts() { cutouts() = CutoutState{}; }

}  // namespace host::ship

extern "C" {

int gj0gro(const int* model, const int* element, int* owner, int* ier) {
    *owner = 0;
    if (int e = host::journal::enter("GJ0GRO")) return host::fail(ier, e);
    if (const int attached = ob::of_element(*model, *element)) {
        *owner = attached;
        return host::succeed(ier);
    }
    for (const ob::Link& l : ob::links())
        if (l.to == ob::Ref{*model, *element} && l.relation == "HAS" && l.kind == "HAS_GRPH") {
            *owner = l.from.object;
            break;
        }
    return host::succeed(ier);
}

int gj0gmg(const int* model, const int* object, const char* cls, const int* first, const char* mode,
           const int* count, const int* element, int* ier, std::size_t cls_len, std::size_t mode_len) {
    (void)cls, (void)cls_len, (void)first, (void)count;
    if (int e = host::journal::enter("GJ0GMG")) return host::fail(ier, e);
    return group_member(model, object, host::CharArg(mode, mode_len).text(), element, ier);
}

int gj0gmg1(const int* model, const int* object, const char* cls, const int* first, const char* mode,
            const int* count, const int* element, int* ier, std::size_t cls_len, std::size_t mode_len) {
    (void)cls, (void)cls_len, (void)first, (void)count;
    if (int e = host::journal::enter("GJ0GMG1")) return host::fail(ier, e);
    return group_member(model, object, host::CharArg(mode, mode_len).text(), element, ier);
}

int gj2oah(const int* model, const int* part, const char* part_cls, const int* count, const int* cutout,
           const char* cutout_cls, int* ier, std::size_t part_cls_len, std::size_t cutout_cls_len) {
    (void)part_cls, (void)part_cls_len, (void)count, (void)cutout_cls, (void)cutout_cls_len;
    if (int e = host::journal::enter("GJ2OAH")) return host::fail(ier, e);
    if (int e = ob::link({*model, *part}, "HAS", "CONTAINS", {*model, *cutout})) return host::fail(ier, e);
    return host::succeed(ier);
}

int f2clino(const int* model, const int* cutout, const char* cls, const int* contour, const int* mode, int* result,
            int* limits, int* ier, std::size_t cls_len) {
    (void)cls, (void)cls_len, (void)mode;
    *result = *limits = 0;
    if (int e = host::journal::enter("F2CLINO")) return host::fail(ier, e);
    if (!ob::find({*model, *cutout})) return cutout_no_object(ier, *model, *cutout);
    int size = 0, n = 0;
    if (*contour && gusinf(contour, &size, &n, ier)) return host::kFailed;
    const int four = 4;
    if (gusini(&four, limits, ier)) return host::kFailed;
    for (int i = 1; i <= n; ++i) {
        const int limit = ob::create(*model, "F2PLIMIT", ier);
        int at = 0, scratch = 0;
        unsigned char w[4];
        host::store_be32(w, static_cast<std::uint32_t>(limit));
        if (!limit || ob::link({*model, *cutout}, "HAS", "HAS_LIMT", {*model, limit}) || guspus(limits, w, &at, ier)) {
            gusend(limits, &scratch);
            *limits = 0;
            return host::kFailed;
        }
    }
    *result = n;
    return host::succeed(ier);
}

int gj0imm(const int* model, const int* object, const char* cls, const int* first, const int* count,
           const double* values, int* ier, std::size_t cls_len) {
    (void)cls, (void)cls_len;
    if (int e = host::journal::enter("GJ0IMM")) return host::fail(ier, e);
    if (!ob::find({*model, *object})) return cutout_no_object(ier, *model, *object);
    if (*first < 1 || *count < 0 || *first - 1 + *count > 12)
        return host::fail(ier, host::post_error(host::model::err::kBadValue, {}, {*first, *count}));
    auto& map = cutouts().placements;
    const std::pair<int, int> key{*model, *object};
    const auto before = map.find(key);
    const bool had = before != map.end();
    const std::vector<double> old = had ? before->second : std::vector<double>{};
    std::vector<double>& v = map[key];
    v.resize(12, 0.0);
    std::copy(values, values + *count, v.begin() + (*first - 1));
    ob::record_change([key, had, old] {
        if (had)
            cutouts().placements[key] = old;
        else
            cutouts().placements.erase(key);
    });
    return host::succeed(ier);
}

int sh2cah(const int* model, const int* part, const char* part_cls, const int* cutout, const char* cutout_cls,
           int* ier, std::size_t part_cls_len, std::size_t cutout_cls_len) {
    (void)model, (void)part_cls, (void)part_cls_len, (void)cutout_cls, (void)cutout_cls_len;
    if (int e = host::journal::enter("SH2CAH")) return host::fail(ier, e);
    cutout_keep(cutouts().handed, std::pair{*part, *cutout});
    return host::succeed(ier);
}

int giuvis(const int* model, const int* element, const int* mode, int* ier) {
    if (int e = host::journal::enter("GIUVIS")) return host::fail(ier, e);
    const int show = *mode == 1 ? 1 : 0;
    return gicsho(model, element, &show, ier);
}

int gj7dlnk(const int* model, const int* first, const int* second, int* ier) {
    if (int e = host::journal::enter("GJ7DLNK")) return host::fail(ier, e);
    for (const ob::Link& l : ob::links())
        if ((l.from == ob::Ref{*model, *first} && l.to == ob::Ref{*model, *second}) ||
            (l.from == ob::Ref{*model, *second} && l.to == ob::Ref{*model, *first}))
            if (int e = ob::unlink(l.from, l.relation, l.kind, l.to)) return host::fail(ier, e);
    return host::succeed(ier);
}

int gj2sdp(const int* model, const int* object, const char* cls, const int* w1, int* x1, const int* w2, int* x2,
           const int* w3, const int* w4, const int* w5, char* y, int* ier, std::size_t cls_len, std::size_t y_len) {
    (void)cls, (void)cls_len, (void)w1, (void)w2, (void)w3, (void)w4, (void)w5;
    *x1 = *x2 = 0;
    host::CharOut(y, y_len).clear();
    const int* cutout = object;
    if (int e = host::journal::enter("GJ2SDP")) return host::fail(ier, e);
    if (!ob::find({*model, *cutout})) return cutout_no_object(ier, *model, *cutout);
    cutout_keep(cutouts().refreshed, *cutout);
    return host::succeed(ier);
}

int gj7fpaf(const int* model, const int* graphic, const int* body, int* ier) {
    if (int e = host::journal::enter("GJ7FPAF")) return host::fail(ier, e);
    host::model::Model* m = host::model::model_arg(model, ier);
    if (!m) return host::kFailed;
    if (!host::model::element_arg(*m, *body, ier)) return host::kFailed;
    cutout_keep(cutouts().applied, std::pair{*graphic, *body});
    return host::succeed(ier);
}

}  // extern "C"
