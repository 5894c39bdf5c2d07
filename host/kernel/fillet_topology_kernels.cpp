// The declared topology kernels of the edge fillet's computation.
#include "host/kernel/fillet_topology_kernels.h"

#include <string>

#include "host/journal/journal.h"
#include "host/kernel/declared.h"
#include "host/model/internal.h"

namespace {

using host::kernel::Played;

// Plays the declared answer of a fillet kernel on the current model; its lists go to `list`
// (0: freed). Gives the call's failure, with the declared code as the error.
int play_fillet_kernel(const char* routine, const std::string& key, Played& p, std::size_t ints, int* list,
                       int* ier) {
    // The answer is played on a model, so a call without a current one fails before anything is
    // played.
    host::model::Model* m = host::model::current_model(ier);
    if (!m) return host::kFailed;
    // Two failures are kept apart: here the playing itself failed and p holds nothing to hand
    // over; further down the playing worked and the declared code is the error.
    if (int e = host::kernel::play(routine, key, *m, p, ints)) return host::fail(ier, e);
    // The lists are given out or freed before the code is looked at, so an answer that declares a
    // failure does not leave its lists without an owner.
    if (list) host::kernel::give_lists(p, {list});
    else host::kernel::give_lists(p, {});
    if (p.code) return host::fail(ier, p.code);
    return host::kOk;
}

}  // namespace

extern "C" {

int istqna(const int* topology, int* first, int* second, int* third, int* ier) {
    *first = *second = *third = 0;
    Played p;
    // The 3 asks play for three integers, which the reads of p.ints below rely on. On failure the
    // three outputs keep their zeros.
    if (play_fillet_kernel("ISTQNA", host::kernel::key_of({*topology}), p, 3, nullptr, ier)) return host::kFailed;
    *first = p.ints[0];
    *second = p.ints[1];
    *third = p.ints[2];
    return host::succeed(ier);
}

int istfil(const int* topology, const int* chain, const int* length, const int* extremity, const int* mode,
           const int* law, int* topology_error, int* ier) {
    *topology_error = 0;
    Played p;
    const std::string key = host::kernel::key_of({*topology, *chain, *length, *extremity, *mode, *law});
    // All six arguments go into the key, so a change in any one of them selects another declared
    // answer. A topology error does not fail the call: the caller must test both ier and
    // topology_error.
    if (play_fillet_kernel("ISTFIL", key, p, 1, nullptr, ier)) return host::kFailed;
    *topology_error = p.ints[0];
    return host::succeed(ier);
}

int istcre(const int* curves, const int* topology, int* pieces, int* ier) {
    *pieces = 0;
    Played p;
    // The list goes directly to pieces inside the helper, before the code is tested, so pieces can
    // be set even though the call fails.
    if (play_fillet_kernel("ISTCRE", host::kernel::key_of({*curves, *topology}), p, 0, pieces, ier))
        return host::kFailed;
    return host::succeed(ier);
}

int istver(const int* mode, const int* pieces, int* answer, int* ier) {
    (void)pieces;
    *answer = 0;
    Played p;
    // The list is left out of the key: two different lists checked in the same mode get the same
    // declared answer.
    if (play_fillet_kernel("ISTVER", host::kernel::key_of({*mode}), p, 1, nullptr, ier)) return host::kFailed;
    *answer = p.ints[0];
    return host::succeed(ier);
}

int istmaj(const int* topology, int* ier) {
    Played p;
    // With no integers asked for and a null list, only the declared code matters, and lists in the
    // answer are freed.
    if (play_fillet_kernel("ISTMAJ", host::kernel::key_of({*topology}), p, 0, nullptr, ier)) return host::kFailed;
    return host::succeed(ier);
}

int istch22(const int* topology, int* ier) {
    Played p;
    if (play_fillet_kernel("ISTCH22", host::kernel::key_of({*topology}), p, 0, nullptr, ier)) return host::kFailed;
    return host::succeed(ier);
}

int ytfcmm(const int* result, int* ier) {
    // Unlike the calls above, this one does not go through play_fillet_kernel and so needs no
    // current model.
    if (int e = host::journal::enter("YTFCMM", std::to_string(*result))) return host::fail(ier, e);
    return host::succeed(ier);
}

}  // extern "C"
