// Chains of records attached to surfaces.
#include "host/model/attached_records.h"

#include <map>
#include <utility>
#include <vector>

#include "host/callconv.h"
#include "host/journal/journal.h"
#include "host/model/internal.h"
#include "host/model/routines.h"

namespace {

namespace hm = host::model;
using Chains = std::map<std::pair<std::uint64_t, int>, std::vector<int>>;

Chains& attached() {
    static Chains c;
    return c;
}
Chains& below() {
    static Chains c;
    return c;
}

// The position-th live record of a chain (0 past its end) and its kind.
int chain_at(Chains& chains, const char* routine, const int* ref, const int* position, int* record,
             int* kind, int* ier) {
    *record = *kind = 0;
    if (int e = host::journal::enter(routine)) return host::fail(ier, e);
    hm::Model* m = hm::current_model(ier);
    if (!m) return host::kFailed;
    if (!hm::element_arg(*m, *ref, ier)) return host::kFailed;
    if (*position < 1) return hm::refuse(ier, hm::err::kBadValue, {}, {*position});
    auto it = chains.find({m->serial, *ref});
    if (it == chains.end() || static_cast<std::size_t>(*position) > it->second.size())
        return host::succeed(ier);
    const int r = it->second[static_cast<std::size_t>(*position) - 1];
    const hm::Word* rec = hm::element_arg(*m, r, ier);
    if (!rec) return host::kFailed;
    *record = r;
    *kind = hm::header(rec).type;
    return host::succeed(ier);
}

}  // namespace

namespace host::model {

void attach_record(const Model& m, int surface, int record) {
    attached()[{m.serial, surface}].push_back(record);
}
void attach_below(const Model& m, int record, int under) {
    below()[{m.serial, record}].push_back(under);
}
void reset_attached_records() noexcept {
    attached().clear();
    below().clear();
}
int attached_count(const Model& m, int elem) {
    auto it = attached().find({m.serial, elem});
    return it == attached().end() ? 0 : static_cast<int>(it->second.size());
}

}  // namespace host::model

extern "C" {

int recfil(const int* ref, const int* position, int* record, int* kind, int* ier) {
    return chain_at(attached(), "RECFIL", ref, position, record, kind, ier);
}

int recfit(const int* record, const int* position, int* under, int* kind, int* ier) {
    return chain_at(below(), "RECFIT", record, position, under, kind, ier);
}

int adress(const int* ref, const int* kind, int* index, int* size) {
    *index = *size = 0;
    if (int e = host::journal::enter("ADRESS")) return e > 2 ? 2 : e;
    hm::Model* m = hm::slot(hm::current());
    const hm::Word* r = m ? hm::record(*m, *ref) : nullptr;
    if (!r) return 1;
    if (*kind == kDataBlock) {
        *index = static_cast<int>(r - m->data.data()) + static_cast<int>(hm::kHeaderWords) + 1;
        *size = static_cast<int>(hm::header(r).length);
        return 0;
    }
    return hm::element_block_at(*m, *ref, *kind, index, size) ? 0 : 2;
}

int supdes(const int* ref, const int* kind, int* ier) {
    if (int e = host::journal::enter("SUPDES")) return host::fail(ier, e);
    hm::Model* m = hm::current_model(ier);
    if (!m) return host::kFailed;
    if (!hm::element_arg(*m, *ref, ier)) return host::kFailed;
    if (*kind == kDataBlock) return hm::refuse(ier, hm::err::kBadValue, {}, {*kind});
    hm::remove_element_block(*m, *ref, *kind);
    return host::succeed(ier);
}

int s2s1inv(const int* n, const int* ref, int* ier) {
    if (int e = host::journal::enter("S2S1INV")) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    return hm::element_arg(*m, *ref, ier) ? host::succeed(ier) : host::kFailed;
}

}  // extern "C"
