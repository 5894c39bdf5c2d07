/*
 * Calls a routine known only by name, its arguments given as an array of address words. Both entry
 * points trim the names, pass the journal first and ask the binder quietly; lmcall then turns the
 * run-time argument count into a call with that many parameters.
 */
#include "host/binder/call_by_name.h"

#include <array>
#include <string_view>
#include <utility>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/journal/journal.h"

namespace {

constexpr int kMaxArgs = 16;

template <std::size_t... I>
int call(void* fn, void* const* args, std::index_sequence<I...>) {
    using Fn = int (*)(decltype((void)I, static_cast<void*>(nullptr))...);
    return reinterpret_cast<Fn>(fn)(args[I]...);
}

// Tests N from 0 to 16 and stops at the first match: n = 2 calls fn(args[0], args[1]). With n = 0,
// args is never read.
template <std::size_t... N>
int call_n(void* fn, int n, void* const* args, std::index_sequence<N...>) {
    int r = 0;
    // One instantiation per count: the routine sees exactly the words it was given.
    static_cast<void>(((n == int(N) && (r = call(fn, args, std::make_index_sequence<N>{}), true)) || ...));
    return r;
}

}  // namespace

extern "C" {

int lmcall(const char* load, int* ier, const char* library, const char* entry, const int* nargs,
           void* const* args, std::size_t load_len, std::size_t library_len, std::size_t entry_len) {
    const std::string_view name = host::trim({entry, entry_len});
    if (int e = host::journal::enter("LMCALL", name)) return *ier = e;
    if (!host::iequal(host::trim({library, library_len}), "STEPLIB") || *nargs < 0 || *nargs > kMaxArgs)
        return *ier = 2;
    const std::string_view module = host::trim({load, load_len});
    // Asked before resolve, which would post a host error for an absent routine.
    if (!host::binder::bindable(module, name)) return *ier = 1;
    int code = 0;
    void* fn = host::binder::resolve(module, name, &code);
    if (!fn) return *ier = 1;
    *ier = 0;
    host::binder::ModuleScope running(host::binder::block_of(module));
    // The routine's own result is dropped: the 0 returned says only that it was called.
    call_n(fn, *nargs, args, std::make_index_sequence<kMaxArgs + 1>{});
    return 0;
}

int bndexis(const char* module, const char* routine, std::size_t module_len, std::size_t routine_len) {
    const std::string_view name = host::trim({routine, routine_len});
    // A failing look-up answers as an absent routine: the caller goes on without it.
    if (host::journal::enter("BNDEXIS", name)) return 0;
    return host::binder::bindable(host::trim({module, module_len}), name) ? 1 : 0;
}

}  // extern "C"
