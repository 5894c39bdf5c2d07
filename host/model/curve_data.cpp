// Curve-data chains of elements and the curve rebuilders.
#include "host/model/curve_data.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/kernel/declared.h"
#include "host/lists/lists.h"
#include "host/model/indexes.h"
#include "host/model/internal.h"

namespace {

namespace hm = host::model;

std::map<std::pair<std::uint64_t, int>, int>& chains() {
    static std::map<std::pair<std::uint64_t, int>, int> c;
    return c;
}

// The integers a declared call answers; false with ier set.
bool declared_ints(std::string_view routine, int key, std::size_t n, std::vector<std::int32_t>& out, int* ier) {
    hm::Model* m = hm::current_model(ier);
    if (!m) return false;
    host::kernel::Played p;
    if (int e = host::kernel::play(routine, host::kernel::key_of({key}), *m, p, n)) return *ier = e, false;
    host::kernel::give_lists(p, {});
    if (p.code) return *ier = p.code, false;
    out = p.ints;
    return true;
}

}  // namespace

namespace host::model {

void set_curve_chain(const Model& m, int elem, int chain) { chains()[{m.serial, elem}] = chain; }
int curve_chain(const Model& m, int elem) noexcept {
    const auto it = chains().find({m.serial, elem});
    return it == chains().end() ? 0 : it->second;
}
void reset_curve_chains() noexcept { chains().clear(); }

int curve_data_chain(Model& m, int elem, int* chain) {
    *chain = curve_chain(m, elem);
    const Word* r = record(m, elem);
    if (!r || header(r).type != kind::kCurve) return 0;
    const int own = owned_curve_chain(m, elem);
    if (*chain && *chain != own) return 0;  // curve data the curve was given
    const auto words = block(r);
    const int n = static_cast<int>(words.size());
    std::vector<Word> b(2);
    set32(b[0], 0, n);
    set32(b[0], 4, 1);
    set32(b[1], 0, 1);
    b.insert(b.end(), words.begin(), words.end());
    Word count{};
    set32(count, 0, n);
    b.push_back(count);
    // The curve may have changed since its chain was made (relimited in place): the chain is made
    // again from its words then.
    if (own) {
        const auto held = block(record(m, own));
        if (n > 0 && std::equal(held.begin(), held.end(), b.begin(), b.end())) {
            set_curve_chain(m, elem, own);
            return *chain = own, 0;
        }
        erase_own_chain(m, elem);
    }
    *chain = 0;
    if (n == 0) return 0;
    const int workspace = header(r).workspace;
    if (const int code = add_element_in(m, kind::kCurveChain, 1, b, workspace, elem, chain)) return *chain = 0, code;
    set_curve_chain(m, elem, *chain);
    return 0;
}

int curve_data_extent(const Model& m, int elem) noexcept {
    if (const int chain = curve_chain(m, elem)) return chain;
    const Word* r = record(m, elem);
    return r && header(r).type == kind::kCurve ? static_cast<int>(block(r).size()) : 0;
}

void erase_own_chain(Model& m, int elem) {
    const int chain = owned_curve_chain(m, elem);
    if (!chain) return;
    if (curve_chain(m, elem) == chain) chains().erase({m.serial, elem});
    erase_element(m, chain);
}

bool chain_block(const Model& m, int chain, int code, int* index, int* size) noexcept {
    const Word* r = record(m, chain);
    if (!r || header(r).type != kind::kCurveChain) return false;
    const auto b = block(r);
    if (b.size() < 2) return false;
    const int n2 = get32(b[0], 0), n3 = get32(b[0], 4);
    if (n2 < 0 || n3 < 1 || b.size() < 2 + std::size_t(n2) + std::size_t(n3)) return false;
    const int first = static_cast<int>(r - m.data.data()) + static_cast<int>(kHeaderWords) + 1;
    if (code == 2) return *index = first + 2, *size = n2, true;
    if (code == 3) return *index = first + 2 + n2, *size = n3, true;
    if (code == 75) return *index = 0, *size = 0, get32(b[1], 0) != 0;
    return false;
}

}  // namespace host::model

extern "C" {

int ccvpo2(const int* identifier, int* a, int* first, int* second, int* e, int* ier) {
    *a = *first = *second = *e = 0;
    std::vector<std::int32_t> v;
    if (!declared_ints("CCVPO2", *identifier, 3, v, ier)) return host::kFailed;
    *a = v[0];
    *first = v[1];
    *second = v[2];
    return host::succeed(ier);
}

int defcrv(const int*, const int* n, const void* block1, const void*, const int*, int* elem, int* ier) {
    *elem = 0;
    if (int e = host::journal::enter("DEFCRV")) return host::fail(ier, e);
    hm::Model* m = hm::current_model(ier);
    if (!m) return host::kFailed;
    if (*n < 0) return hm::refuse(ier, hm::err::kBadValue, {}, {*n});
    std::vector<hm::Word> b(static_cast<std::size_t>(*n));
    if (!b.empty()) std::memcpy(b.data(), block1, b.size() * sizeof(hm::Word));
    if (int code = hm::add_element(*m, hm::kind::kCurve, 1, b, elem)) return hm::refuse(ier, code);
    return host::succeed(ier);
}

int verli1(const int* reference, int* flag) {
    *flag = 0;
    int ier = 0;
    std::vector<std::int32_t> v;
    if (!declared_ints("VERLI1", *reference, 1, v, &ier)) return host::kFailed;
    *flag = v[0];
    return host::kOk;
}

int recare(const int* reference, const int* code, const int*, int* a, int* b) {
    *a = *b = 0;
    int ier = 0;
    hm::Model* m = hm::current_model(&ier);
    if (!m) return 0;
    host::kernel::Played p;
    if (host::kernel::play("RECARE", host::kernel::key_of({*reference, *code}), *m, p, 1)) return 0;
    host::kernel::give_lists(p, {});
    return p.ints.empty() ? 0 : p.ints[0];
}

int embour(const void* block2, const void* block3, const int*, const int*, const int*, const double*,
           const void* base, int* table, int* k, int*, int* ier) {
    *table = *k = 0;
    if (int e = host::journal::enter("EMBOUR")) return host::fail(ier, e);
    hm::Word head{};
    std::memcpy(&head, block3, sizeof head);
    const int n = hm::get32(head, 0);
    // Block 3 follows block 2 in its chain: the curve words it names must lie between them.
    const auto* from = static_cast<const hm::Word*>(block2);
    const auto* to = static_cast<const hm::Word*>(block3);
    if (n < 1 || to < from || n > to - from) return host::fail(ier, host::post_error(hm::err::kBadValue, {}, {n}));
    const int kind = 3, items = n + 1;
    int first = 0, handle = 0;
    if (altes(base, &kind, &items, &first, &handle, ier)) return host::kFailed;
    double* v = host::table_at<double>(base, first, 8);
    v[0] = n;
    std::memcpy(v + 1, block2, std::size_t(n) * sizeof(hm::Word));
    *table = handle;
    *k = first;
    return host::succeed(ier);
}

int voiles(const void*, int* ier) {
    if (int e = host::journal::enter("VOILES")) return host::fail(ier, e);
    return host::succeed(ier);
}

int loncrb(const void* values, int* length) {
    *length = 0;
    if (host::journal::enter("LONCRB")) return host::kFailed;
    *length = static_cast<int>(*static_cast<const double*>(values));
    return host::kOk;
}

int resat1(const void* block2, const int* n2, const void* block3, const int* n3, void* values, const int* capacity,
           int* ier) {
    if (int e = host::journal::enter("RESAT1")) return host::fail(ier, e);
    if (*n3 < 1) return host::fail(ier, host::post_error(hm::err::kBadValue, {}, {*n3}));
    hm::Word head{};
    std::memcpy(&head, block3, sizeof head);
    const int n = hm::get32(head, 0);
    if (n < 1 || n > *n2 || n >= *capacity) return host::fail(ier, host::post_error(hm::err::kBadValue, {}, {n}));
    auto* v = static_cast<double*>(values);
    v[0] = n;
    std::memcpy(v + 1, block2, std::size_t(n) * sizeof(hm::Word));
    return host::succeed(ier);
}

}  // extern "C"
