#pragma once
// The host binder: loads modules by their 8-character names, reads their headers, and binds
// routines of a module by name on their first call.
//
// A module NAME is the shared object `name.so` (lower case) in one of the folders of the module
// path: the setting VLK_MODULE_PATH (folders separated by ':'), by default the build's module
// folder. Names of modules and routines are matched without regard to case. A module with an entry
// table (or dialogue entry table) exposes exactly the routines named there; a module without tables
// (start and batch kinds) is called by routine name, its symbols being the names in lower case:
// the routines its definition names, or without such names any routine it defines. Only routines
// of the module's own object are bound, never those of the host or the C library that the
// loader's search would also reach.
//
// Binding from C++ reads like a typed call:
//
//   static host::Bound<int(const int*, int*)> demodbl{"VLKDEMO2", "DEMODBL"};
//   if (demodbl(&x, ier)) return 1;
//
// A routine that cannot be bound does not crash the caller: the call posts the host error
// (module or routine not found, with the names as its text) and, for an int result, fails like a
// host routine: it returns 1 and sets the last int* argument (ier) to the error number.
#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/callconv.h"
#include "host/frame/module_header.h"
#include "host/globals/globals.h"

namespace host::binder {

// A loaded module.
struct Module {
    Name8 name;
    std::string path;
    frame::ModuleHeader header;
    std::string start;  // symbol of the start routine (start and batch kinds)
    // The routines the module's definition names, with their argument counts.
    std::vector<frame::NamedRoutine> routines;
    void* handle = nullptr;
    void* map = nullptr;  // the loader's record of the module's own object
    int fd = -1;          // the checked file, which the loader knows the module's object by
    std::int32_t block = 0;  // the module's block of switches in `ensor`
};

// Bytes of `ensor` given to each loaded module for its switches (debug switch, session flags).
inline constexpr std::int32_t kModuleBlockSize = 64;

// The folders searched for modules, in order.
std::vector<std::string> module_path();

// Loads a module once (later calls give the same module). Fails with the host error set in ier.
const Module* load(std::string_view module, int* ier);

// Whether the routine of the module can be bound, without posting any error.
bool bindable(std::string_view module, std::string_view routine);

// The address of a routine of a module, loading the module when needed; null with the host error
// posted and set in ier when the module or the routine is not found.
void* resolve(std::string_view module, std::string_view routine, int* ier);

// The number of arguments (ier included) that the module's definition gives the routine;
// frame::kAnyArgs when it gives none, or the module is not loaded.
int arg_count(std::string_view module, std::string_view routine);
// The kinds of its arguments before ier that the definition gives the routine ("" when none).
std::string signature(std::string_view module, std::string_view routine);

// The `ensor` block of the module that holds a routine: kKeepBlock for routines registered in
// place of host modules, which run in their caller's block.
inline constexpr std::int32_t kKeepBlock = -1;
std::int32_t block_of(std::string_view module);
// The name of the loaded module whose block this is, "" for none.
std::string module_of_block(std::int32_t block);

// While it lives, the running module is the given one: word 4 of `decalv` points at its block, so
// its debug switch and session flags are its own. The caller's block comes back at the end.
class ModuleScope {
public:
    explicit ModuleScope(std::int32_t block) noexcept : saved_(module_block()) {
        if (block != kKeepBlock) set_module_block(block);
    }
    ~ModuleScope() { set_module_block(saved_); }
    ModuleScope(const ModuleScope&) = delete;
    ModuleScope& operator=(const ModuleScope&) = delete;

private:
    std::int32_t saved_;
};

// The module's start routine (start and batch kinds).
void* start_routine(std::string_view module, int* ier);

// Routines of host modules (HMnnn) or fakes that tests put in place of a module: found before any
// module file is looked for.
void register_routine(std::string_view module, std::string_view routine, void* fn);
void unregister_module(std::string_view module);

// Moves on whenever a routine is registered, a module unregistered or unloaded, or the binder
// reset: an address bound before is looked up again.
std::uint32_t generation() noexcept;

// Unloads one module, as a session that ends does: loaded again, it starts with its data as at
// load. Routines bound from it before must be bound again (Bound::unbind).
void unload(std::string_view module);

// Unloads every module and forgets registered routines (tests).
void reset();

}  // namespace host::binder

namespace host {

template <class Sig>
class Bound;

// A routine of another module, bound by name on its first call; later calls go straight to it.
template <class R, class... A>
class Bound<R(A...)> {
public:
    using Fn = R (*)(A...);
    constexpr Bound(std::string_view module, std::string_view routine) noexcept
        : module_(module), routine_(routine) {}

    bool bindable() const { return fn_ || binder::bindable(module_.text(), routine_.text()); }

    R operator()(A... args) const {
        if (!fn_ || generation_ != binder::generation()) {
            int ier = 0;
            generation_ = binder::generation();
            fn_ = reinterpret_cast<Fn>(binder::resolve(module_.text(), routine_.text(), &ier));
            if (!fn_) return unbound(ier, args...);
            block_ = binder::block_of(module_.text());
        }
        binder::ModuleScope running(block_);
        return fn_(args...);
    }

    // Forgets the address (after the binder was reset).
    void unbind() const noexcept { fn_ = nullptr; }

private:
    // Index of the last int* argument: the routine's ier.
    static constexpr std::size_t ier_index() {
        constexpr bool is_ier[] = {std::is_same_v<A, int*>..., false};
        std::size_t found = sizeof...(A);
        for (std::size_t i = 0; i < sizeof...(A); ++i)
            if (is_ier[i]) found = i;
        return found;
    }

    static R unbound(int ier, [[maybe_unused]] A... args) {
        constexpr std::size_t k = ier_index();
        if constexpr (k < sizeof...(A)) {
            int* p = std::get<k>(std::forward_as_tuple(args...));
            if (p) *p = ier;
        }
        if constexpr (std::is_void_v<R>) {
            return;
        } else if constexpr (std::is_integral_v<R>) {
            return R(kFailed);
        } else {
            return R{};
        }
    }

    Name8 module_, routine_;
    mutable Fn fn_ = nullptr;
    mutable std::int32_t block_ = binder::kKeepBlock;
    mutable std::uint32_t generation_ = 0;
};

}  // namespace host
