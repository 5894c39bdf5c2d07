// The models of the session that elements of the current model are shown from.
#include "host/mmsession/element_models.h"

#include <map>

#include "host/journal/journal.h"
#include "host/mmsession/internal.h"
#include "host/mmsession/models.h"
#include "host/mmsession/objects.h"
#include "host/model/model.h"

namespace host::mmsession {
namespace {

std::map<int, int>& shown_from() {
    static std::map<int, int> s;
    return s;
}

}  // namespace

void show_from_overlay(int element, int overlay) {
    if (overlay == 0) {
        shown_from().erase(element);
    } else {
        shown_from()[element] = overlay;
    }
}

void reset_element_models() {
    shown_from().clear();
}

}  // namespace host::mmsession

using namespace host::mmsession;
namespace hm = host::model;

extern "C" {

int ldmvcur(int* answer) {
    *answer = 0;
    if (host::journal::enter("LDMVCUR")) return host::kFailed;
    if (loaded(hm::current())) *answer = 1;
    else if (memory_model(hm::current())) *answer = 2;
    return host::kOk;
}

int jelovl(const int* element) {
    if (host::journal::enter("JELOVL")) return 0;
    const auto it = shown_from().find(*element);
    return it == shown_from().end() ? 0 : it->second;
}

int recwsp(const int* graphic, int* workspace) {
    *workspace = 0;
    const hm::Model* m = hm::slot(hm::current());
    if (host::journal::enter("RECWSP") || !m) return host::kFailed;
    const hm::Word* rec = hm::record(*m, *graphic);
    if (!rec) return host::kFailed;
    // A workspace lies in no other: it is its own.
    const int in = hm::header(rec).workspace;
    *workspace = in != 0 ? in : *graphic;
    return host::kOk;
}

int numeco(const int* overlay, const int* number, int* workspace, int* first, int* second) {
    *workspace = *first = *second = 0;
    const hm::Model* m = hm::slot(hm::current());
    if (host::journal::enter("NUMECO") || !m) return host::kFailed;
    if (*overlay != 0) {
        const auto l = loaded(hm::current());
        if (!l || *overlay < 1 || *overlay > static_cast<int>(l->overlays.size())) return host::kFailed;
    }
    // Element numbers are the graphic elements of the model.
    if (!hm::record(*m, *number)) return host::kFailed;
    *workspace = *number;
    return host::kOk;
}

}  // extern "C"
