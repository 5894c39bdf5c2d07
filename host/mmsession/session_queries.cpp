// The overlays of a loaded model as the session's queries see them.
#include "host/lists/handle_lists.h"
#include "host/mmsession/session_queries.h"
#include "host/mmsession/update_state.h"

#include <algorithm>
#include <vector>

#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/mmsession/internal.h"
#include "host/mmsession/mmsession.h"
#include "host/mmsession/models.h"
#include "host/mmsession/objects.h"
#include "host/mmsession/references.h"
#include "host/model/model.h"

using namespace host::mmsession;

extern "C" {

int gionum(const int* number, int* count, int* ier) {
    *count = 0;
    if (int e = host::journal::enter("GIONUM")) return host::fail(ier, e);
    if (const auto l = loaded(*number)) *count = static_cast<int>(l->overlays.size());
    return host::succeed(ier);
}

int lecvir8(const int* k, int* offset, int* ier) {
    *offset = 0;
    if (int e = host::journal::enter("LECVIR8")) return host::fail(ier, e);
    const auto l = loaded(host::model::current());
    if (!l || *k < 1 || *k > static_cast<int>(l->overlays.size()))
        return refuse(ier, err::kNoHostModel, {*k});
    const int model_object = l->overlays[static_cast<std::size_t>(*k - 1)].model_object;
    const int zone = container_of(model_object);
    int type = 0, number = 0, overlays = 0, rank = 0, own = 0;
    if (zone == 0 || mdlinf(&zone, &type, &number, &overlays, &rank, &own) != 0 || type != 1)
        return refuse(ier, err::kNoHostModel, {*k});
    *offset = host::model::model_header_offset(number);
    return host::succeed(ier);
}

int g7mlso(int* list, int* count, int* ier) {
    *list = 0;
    *count = 0;
    if (int e = host::journal::enter("G7MLSO")) return host::fail(ier, e);
    std::vector<int> zones;
    for (int n = 1; n <= host::model::kSlots; ++n) {
        const auto l = loaded(n);
        if (!l) continue;
        std::vector<int> shown{l->active};
        for (const auto& o : l->overlays) shown.push_back(o.model_object);
        for (int mo : shown)
            if (const int z = container_of(mo);
                z != 0 && std::find(zones.begin(), zones.end(), z) == zones.end())
                zones.push_back(z);
    }
    static const int size = sizeof(int);
    if (gusini(&size, list, ier)) return host::kFailed;
    for (int z : zones) {
        int position = 0;
        if (host::push_handle(*list, z, ier, &position)) {
            int own = 0;
            gusend(list, &own);
            *list = 0;
            return host::kFailed;
        }
    }
    *count = static_cast<int>(zones.size());
    return host::succeed(ier);
}

}  // extern "C"
