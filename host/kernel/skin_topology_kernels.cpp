// The declared skin-topology kernels.
#include "host/kernel/skin_topology_kernels.h"

#include <string>

#include "host/journal/journal.h"
#include "host/kernel/declared.h"
#include "host/model/internal.h"

namespace {

using host::kernel::Played;

// "a b / i1 i2 ...": the integer inputs, then the identifiers of an array.
std::string topology_key(std::initializer_list<int> head, int count, const std::int32_t* ids) {
    std::string k = host::kernel::key_of(head);
    if (count > 0) {
        k += k.empty() ? "/" : " /";
        for (int i = 0; i < count; ++i) k += " " + std::to_string(ids[i]);
    }
    return k;
}

// Plays a declared answer on the current model; 0 or the refusal, with the outputs in p.
int play_topology(const char* routine, const std::string& key, Played& p, std::size_t ints, int* ier) {
    host::model::Model* m = host::model::current_model(ier);
    if (!m) return host::kFailed;
    if (int e = host::kernel::play(routine, key, *m, p, ints)) return host::fail(ier, e);
    return host::kOk;
}

}  // namespace

extern "C" {

int istqfa(const int* element, const int* skin, int* entity, int* ier) {
    *entity = 0;
    Played p;
    if (play_topology("ISTQFA", host::kernel::key_of({*element, *skin}), p, 1, ier)) return host::kFailed;
    host::kernel::give_lists(p, {});
    if (!p.ints.empty()) *entity = p.ints[0];
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

int istadj(const int* count, const std::int32_t* ids, int* list, int* ier) {
    *list = 0;
    if (*count < 0) return host::model::refuse(ier, host::model::err::kBadValue, {}, {*count});
    Played p;
    if (play_topology("ISTADJ", topology_key({}, *count, ids), p, 0, ier)) return host::kFailed;
    host::kernel::give_lists(p, {list});
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

int isfrpt(const int* a, const int* b, const double* c, const double* d, const int* record, const int* count,
           const std::int32_t* ids, int* face, int* segment, double* parameter, int* kind, int* temporary,
           double* radius, int* ier) {
    *face = *segment = *kind = *temporary = 0;
    *parameter = *radius = 0.0;
    (void)c, (void)d, (void)record;
    if (*count < 0) return host::model::refuse(ier, host::model::err::kBadValue, {}, {*count});
    Played p;
    if (play_topology("ISFRPT", topology_key({*a, *b}, *count, ids), p, 4, ier)) return host::kFailed;
    host::kernel::give_lists(p, {});
    p.ints.resize(4);
    p.reals.resize(2);
    *face = p.ints[0];
    *segment = p.ints[1];
    *kind = p.ints[2];
    *temporary = p.ints[3];
    *parameter = p.reals[0];
    *radius = p.reals[1];
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

}  // extern "C"
