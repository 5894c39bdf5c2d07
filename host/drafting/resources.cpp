// Memory needs and sizes, the view-operation interface of cut views, the view lists'
// synchronisation and the session's models (see resources.h).
#include "host/drafting/resources.h"

#include <algorithm>
#include <array>
#include <string>

#include "host/callconv.h"
#include "host/drafting/internal.h"
#include "host/drafting/sections.h"
#include "host/drafting/services.h"
#include "host/journal/journal.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/model/routines.h"

namespace {

using host::model::kind::kView;
using host::model::Model;
using host::model::refuse;
namespace err = host::model::err;

constexpr int kNoOperationCut = 594;

struct SlotResources {
    int index_bytes = 64 << 20;
    int data_bytes = 256 << 20;
    std::string name;
    bool read_with_draft = false;
};

std::array<SlotResources, host::model::kSlots + 1>& slot_resources() {
    static std::array<SlotResources, host::model::kSlots + 1> r;
    return r;
}

int view_count(const Model& m) {
    int views = 0;
    for (int v = host::model::next_element(m, 0, kView); v; v = host::model::next_element(m, v, kView)) ++views;
    return views;
}

long long kilobytes(long long bytes) { return bytes <= 0 ? 1 : (bytes + 1023) / 1024; }

int clamp_int(long long v) { return v > 0x7fffffff ? 0x7fffffff : int(v); }

// The five needs of computing `views` views of the model.
void needs_of(const Model& m, int n, int views, int* need1, int* need2, int* need3, int* need4, int* need5) {
    *need1 = views;
    *need2 = m.elements();
    *need3 = 0;
    host::drafting::computation_needs(n, views, need4, need5);
}

// A stack of four-byte words: its count, or -1 when the handle names none or of another size.
int word_stack_count(const int* stack) {
    int size = 0, count = 0, ier = 0;
    if (gusinf(stack, &size, &count, &ier) || size != 4) return -1;
    return count;
}

}  // namespace

namespace host::drafting {

void set_model_memory(int slot, int index_bytes, int data_bytes) {
    if (slot < 1 || slot > host::model::kSlots) return;
    slot_resources()[std::size_t(slot)].index_bytes = index_bytes;
    slot_resources()[std::size_t(slot)].data_bytes = data_bytes;
}

void set_session_model(int slot, std::string_view name, bool read_with_draft) {
    if (slot < 1 || slot > host::model::kSlots) return;
    slot_resources()[std::size_t(slot)].name = std::string(name);
    slot_resources()[std::size_t(slot)].read_with_draft = read_with_draft;
}

void reset_resources() { slot_resources() = {}; }

void computation_needs(int slot, int views, int* index_kb, int* data_kb) {
    const Model* m = host::model::slot(slot);
    const long long elements = m ? m->elements() : 0, words = m ? static_cast<long long>(m->data.size()) : 0;
    const long long v = views > 0 ? views : 1;
    *index_kb = clamp_int(kilobytes(16 * elements * v));
    *data_kb = clamp_int(kilobytes(8 * words * v));
}

// The needs of updating every view of the model (a10mem with view 0).
int all_views_needs(const int* n, int* need1, int* need2, int* need3, int* need4, int* need5, int* ier) {
    Model* m = host::model::model_arg(n, ier);
    if (!m) return host::kFailed;
    needs_of(*m, *n, view_count(*m), need1, need2, need3, need4, need5);
    return host::succeed(ier);
}

}  // namespace host::drafting

extern "C" {

int gizmem(const int* n, const char* kind, int* size, double* real, int* ier, std::size_t kind_len) {
    *size = 0;
    *real = 0;
    const char k = kind_len > 0 ? kind[0] : ' ';
    if (int e = host::journal::enter("GIZMEM", std::string(1, k))) return host::fail(ier, e);
    Model* m = host::model::model_arg(n, ier);
    if (!m) return host::kFailed;
    const SlotResources& r = slot_resources()[std::size_t(*n)];
    if (k == 'I') {
        *size = r.index_bytes;
    } else if (k == 'D') {
        *size = r.data_bytes;
    } else if (k == 'O') {
        *size = clamp_int(16LL * m->elements() + 8LL * static_cast<long long>(m->data.size()));
    } else {
        return refuse(ier, err::kBadValue, {std::string(1, k)});
    }
    *real = *size;
    return host::succeed(ier);
}

int a10me2(const int* n, const int* view, const int* options, int* need1, int* need2, int* need3, int* need4,
           int* need5, int* ier) {
    *need1 = *need2 = *need3 = *need4 = *need5 = 0;
    // The journal keeps the view and the option words the request came with.
    const bool seven = word_stack_count(options) == 7;
    std::string key = std::to_string(*view);
    for (int k = 1; seven && k <= 7; ++k) {
        int w = 0, own = 0;
        host::read_handle(*options, k, &w, &own);
        key += " " + std::to_string(w);
    }
    if (int e = host::journal::enter("A10ME2", key)) return host::fail(ier, e);
    Model* m = host::model::model_arg(n, ier);
    if (!m) return host::kFailed;
    if (*view > 0 && !host::model::kind_arg(*m, *view, kView, 0, ier)) return host::kFailed;
    if (!seven) return refuse(ier, err::kBadValue, {}, {*options});
    needs_of(*m, *n, 1, need1, need2, need3, need4, need5);
    return host::succeed(ier);
}

int a1iini(const int* n, int* v1, int* v2, int* v3, int* v4, int* v5, char* text, int* ier, std::size_t text_len) {
    *v1 = *v2 = *v3 = *v4 = *v5 = 0;
    host::pad(text, text_len);
    if (int e = host::journal::enter("A1IINI")) return host::fail(ier, e);
    if (!host::model::model_arg(n, ier)) return host::kFailed;
    return host::succeed(ier);
}

int a1iver(const int* n, const int* view, const char* mode, int* operation, int* ier, std::size_t mode_len) {
    (void)mode;
    (void)mode_len;
    *operation = 0;
    if (int e = host::journal::enter("A1IVER", std::to_string(*view))) return host::fail(ier, e);
    Model* m = host::drafting::view_model(n, *view, ier);
    if (!m) return host::kFailed;
    host::drafting::CutRecord cut;
    if (host::drafting::cut_record(*m, *view, &cut)) *operation = *view;
    return host::succeed(ier);
}

int a1ectr(const int* n, const int* operation, int* values, int* ier) {
    values[0] = values[1] = values[2] = 0;
    if (int e = host::journal::enter("A1ECTR", std::to_string(*operation))) return host::fail(ier, e);
    Model* m = host::drafting::view_model(n, *operation, ier);
    if (!m) return host::kFailed;
    host::drafting::CutRecord cut;
    if (!host::drafting::cut_record(*m, *operation, &cut)) return refuse(ier, kNoOperationCut, {}, {*operation});
    values[0] = cut.kase;
    values[1] = 2;
    return host::succeed(ier);
}

int a1ircu(const int* n, const int* operation, const int* which, int* elements, int* flags, int* words, int* ier) {
    (void)which;
    *elements = *flags = 0;
    words[0] = words[1] = 0;
    if (int e = host::journal::enter("A1IRCU", std::to_string(*operation))) return host::fail(ier, e);
    int second = 0, values[2] = {};
    if (a10rcu(n, operation, elements, &second, values, ier)) return host::kFailed;
    int ignored = 0;
    gusend(&second, &ignored);
    // The copies are erased again when the flags cannot be given, so that none is left behind.
    auto undo = [&] {
        const host::KeptError kept;
        int count = word_stack_count(elements);
        for (int k = 1; k <= count; ++k) {
            int e = 0, own = 0;
            if (!host::read_handle(*elements, k, &e, &own)) gieras(n, &e, &own);
        }
        int own = 0;
        gusend(elements, &own);
        if (*flags) gusend(flags, &own);
        *elements = *flags = 0;
        return host::kFailed;
    };
    const int four = 4, zero = 0;
    if (gusini(&four, flags, ier)) return undo();
    const int count = word_stack_count(elements);
    for (int k = 1; k <= count; ++k) {
        int at = 0;
        if (host::push_handle(*flags, zero, ier, &at)) return undo();
    }
    return host::succeed(ier);
}

int a1lsyn(const int* mode, int* ier) {
    if (int e = host::journal::enter("A1LSYN", std::to_string(*mode))) return host::fail(ier, e);
    return host::succeed(ier);
}

int a1lsml(const int* first, const int* second, const int* word, int* status) {
    (void)first;
    (void)second;
    (void)word;
    if (int e = host::journal::enter("A1LSML")) return host::fail(status, e);
    return host::succeed(status);
}

int g7mlsm(const int* zero, int* models, int* count, int* ier) {
    (void)zero;
    *models = *count = 0;
    if (int e = host::journal::enter("G7MLSM")) return host::fail(ier, e);
    const int four = 4;
    if (gusini(&four, models, ier)) return host::kFailed;
    for (int s = 1; s <= host::model::kSlots; ++s) {
        if (!host::model::slot(s)) continue;
        int at = 0;
        if (host::push_handle(*models, s, ier, &at)) {
            int own = 0;
            gusend(models, &own);
            *models = *count = 0;
            return host::kFailed;
        }
        ++*count;
    }
    return host::succeed(ier);
}

int mdldrw(const int* n, const int* one, int* flag, int* ier) {
    (void)one;
    *flag = 0;
    if (int e = host::journal::enter("MDLDRW", std::to_string(*n))) return host::fail(ier, e);
    if (!host::model::model_arg(n, ier)) return host::kFailed;
    *flag = slot_resources()[std::size_t(*n)].read_with_draft ? 1 : 0;
    return host::succeed(ier);
}

int g7minf(const int* n, char* name, int* len, char* other, int* ier, std::size_t name_len, std::size_t other_len) {
    host::pad(name, name_len);
    host::pad(other, other_len);
    *len = 0;
    if (int e = host::journal::enter("G7MINF", std::to_string(*n))) return host::fail(ier, e);
    if (!host::model::model_arg(n, ier)) return host::kFailed;
    const std::string& s = slot_resources()[std::size_t(*n)].name;
    host::copy_out(s, name, name_len);
    *len = int(std::min(s.size(), name_len));
    return host::succeed(ier);
}

}  // extern "C"
