// Cutouts and sub-elements as declared; part and member-data deletion in the object layer.
#include "host/ship/deletion_services.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/objects.h"

namespace {

struct DeletionState {
    std::map<std::pair<int, int>, std::vector<int>> cutouts, sub_elements;
};
DeletionState& deletion_state() {
    static DeletionState s;
    return s;
}

int missing_object(const int* model, const int* object, int* ier) {
    if (host::objects::find({*model, *object})) return 0;
    return host::fail(ier, host::post_error(host::objects::err::kNoSuchObject, {}, {*object}));
}

}  // namespace

namespace host::ship {

void set_cutouts(int model, int part, std::initializer_list<int> cutouts) { deletion_state().cutouts[{model, part}] = cutouts; }
void set_sub_elements(int model, int element, std::initializer_list<int> elements) {
    deletion_state().sub_elements[{model, element}] = elements;
}
void reset_part_deletion() { deletion_state() = DeletionState{}; }

}  // namespace host::ship

extern "C" {

int sh2rpsl(const int* model, const int* first, const int* second, const int* part, int* cutouts, int* ier) {
    (void)first, (void)second;
    *cutouts = 0;
    if (int e = host::journal::enter("SH2RPSL", std::to_string(*part))) return host::fail(ier, e);
    if (missing_object(model, part, ier)) return host::kFailed;
    const auto it = deletion_state().cutouts.find({*model, *part});
    if (it == deletion_state().cutouts.end() || it->second.empty()) return host::succeed(ier);
    const int four = 4;
    if (gusini(&four, cutouts, ier)) return host::kFailed;
    for (int c : it->second) {
        unsigned char w[4];
        host::store_be32(w, static_cast<std::uint32_t>(c));
        int at = 0;
        if (guspus(cutouts, w, &at, ier)) {
            int scratch = 0;
            gusend(cutouts, &scratch);
            *cutouts = 0;
            return host::kFailed;
        }
    }
    return host::succeed(ier);
}

int gw3anl(const int* model, const int* element, int* list, const int* count, int* ier) {
    if (int e = host::journal::enter("GW3ANL", std::to_string(*element))) return host::fail(ier, e);
    int type = 0, form = 0;
    if (girtps(model, element, &type, &form, ier)) return host::kFailed;
    std::fill(list, list + std::max(*count, 0), 0);
    const auto it = deletion_state().sub_elements.find({*model, *element});
    if (it == deletion_state().sub_elements.end()) return host::succeed(ier);
    const std::size_t n = std::min(it->second.size(), static_cast<std::size_t>(std::max(*count, 0)));
    std::copy_n(it->second.begin(), n, list);
    return host::succeed(ier);
}

int gj7dsh(const int* model, const int* part, const char* cls, int* ier, std::size_t cls_len) {
    (void)cls, (void)cls_len;
    if (int e = host::journal::enter("GJ7DSH", std::to_string(*part))) return host::fail(ier, e);
    if (missing_object(model, part, ier)) return host::kFailed;
    for (const host::objects::Ref& c : host::objects::related({*model, *part}, "F2HASCTR"))
        if (host::objects::find(c))
            if (int e = host::objects::remove(c)) return host::fail(ier, e);
    if (int e = host::objects::remove({*model, *part})) return host::fail(ier, e);
    return host::succeed(ier);
}

int gwdmem(const int* model, const int* member, int* ier) {
    if (int e = host::journal::enter("GWDMEM", std::to_string(*member))) return host::fail(ier, e);
    if (missing_object(model, member, ier)) return host::kFailed;
    if (int e = host::objects::remove({*model, *member})) return host::fail(ier, e);
    return host::succeed(ier);
}

int gj7tssi(const int* model, int* word, const int* first, const int* element, const int* second, int* ier) {
    (void)first, (void)second;
    *word = 0;
    if (int e = host::journal::enter("GJ7TSSI", std::to_string(*element))) return host::fail(ier, e);
    int type = 0, form = 0;
    return girtps(model, element, &type, &form, ier);
}

}  // extern "C"
