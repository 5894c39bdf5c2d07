#include "host/mmsession/temporaries.h"

#include <map>

#include "host/callconv.h"
#include "host/journal/journal.h"
#include "host/mmsession/internal.h"
#include "host/mmsession/mmsession.h"
#include "host/mmsession/models.h"
#include "host/mmsession/objects.h"
#include "host/model/model.h"

namespace host::mmsession {
namespace {

namespace hm = host::model;

constexpr int kLinkKind = 3, kLinkRecord = 3;

// Each temporary with the model it was made from.
std::map<int, int>& temporaries() {
    static std::map<int, int> t;
    return t;
}

std::unique_ptr<hm::Model> copy_of(const hm::Model& m, int* ier) {
    std::string why;
    auto copy = hm::read_image(hm::image(m), &why);
    if (!copy) *ier = host::post_error(hm::err::kBadValue, {why});
    return copy;
}

}  // namespace

int open_temporaries() { return static_cast<int>(temporaries().size()); }
void reset_temporaries() {
    for (const auto& [t, from] : temporaries()) hm::remove(t);
    temporaries().clear();
}

}  // namespace host::mmsession

using namespace host::mmsession;
namespace hm = host::model;

int tempcre(const int* model, const int*, int* temporary, int* ier) {
    *temporary = 0;
    if (int e = host::journal::enter("TEMPCRE")) return host::fail(ier, e);
    const hm::Model* m = *model != kMetaModel ? hm::slot(*model) : nullptr;
    if (!m) return refuse(ier, err::kNoHostModel, {*model});
    auto copy = copy_of(*m, ier);
    if (!copy) return host::fail(ier, *ier);
    const int n = put_loaded_model(std::move(copy));
    if (n == 0) return refuse(ier, hm::err::kModelFull);
    temporaries()[n] = *model;
    *temporary = n;
    return host::succeed(ier);
}

int tempupd(const int* temporary, const int* mode, int* ier) {
    if (int e = host::journal::enter("TEMPUPD")) return host::fail(ier, e);
    const auto it = temporaries().find(*temporary);
    if (it == temporaries().end() || !hm::slot(*temporary)) return refuse(ier, err::kNotTemporary, {*temporary});
    if (*mode != 1) return host::succeed(ier);
    if (!hm::slot(it->second)) return refuse(ier, err::kNoHostModel, {it->second});
    auto copy = copy_of(*hm::slot(*temporary), ier);
    if (!copy) return host::fail(ier, *ier);
    const int cur = hm::current();
    hm::put(it->second, std::move(copy));
    if (cur != 0) hm::make_current(cur);
    return host::succeed(ier);
}

int tempdel(const int* temporary, int* ier) {
    if (int e = host::journal::enter("TEMPDEL")) return host::fail(ier, e);
    if (temporaries().erase(*temporary) == 0) return refuse(ier, err::kNotTemporary, {*temporary});
    hm::remove(*temporary);
    return host::succeed(ier);
}

int mdlomap(const int* visu, const int* model_object, int* state, int* link, int* overlay_count, int* overlay,
            int* ier) {
    *state = -1;
    *link = *overlay_count = 0;
    *overlay = -1;
    if (int e = host::journal::enter("MDLOMAP")) return host::fail(ier, e);
    if (!object_live(*visu)) return refuse(ier, err::kNoSuchObject, {*visu});
    if (!object_live(*model_object)) return host::succeed(ier);
    for (const auto& [target, kind] : relations(*model_object)) {
        if (kind != kLinkKind || !object_live(target)) continue;
        for (const auto& [t, k] : relations(target)) {
            if (t != *visu || k != kLinkKind) continue;
            *link = target;
            const auto r = record_ints(target, kLinkRecord);
            if (!r.empty()) *overlay = r[0];
            const auto v = relations(*visu);
            *overlay_count = v.size() >= 2 && v[1].first == *model_object ? 0 : 1;
            int flag = 0, number = 0, own = 0;
            mdlaw(visu, &flag, &number, &own);
            *state = flag == 1 ? 1 : 0;
            return host::succeed(ier);
        }
    }
    return host::succeed(ier);
}
