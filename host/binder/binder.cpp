#include "host/binder/binder.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <memory>

#include "host/binder/binder_errors.h"

namespace host::binder {

namespace {

struct ModuleCloser {
    void operator()(Module* m) const {
        if (m->handle) dlclose(m->handle);
        delete m;
    }
};

// Keyed by the upper-case name.
struct State {
    std::map<std::string, std::unique_ptr<Module, ModuleCloser>> modules;
    std::map<std::pair<std::string, std::string>, void*> registered;
};

State& state() {
    static State s;
    return s;
}

std::string key(std::string_view name) { return upper(rtrim(trim(name))); }

bool is_file(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A usable module name: 1 to 8 letters, digits or '_' / '$'; refused names never reach the
// file system, so a name cannot lead the binder outside its folders.
bool valid_name(std::string_view n) {
    if (n.empty() || n.size() > kNameLen) return false;
    for (char c : n) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
        if (!ok) return false;
    }
    return true;
}

const Module* load_quiet(const std::string& name, int* code, std::string* why) {
    State& s = state();
    if (auto it = s.modules.find(name); it != s.modules.end()) return it->second.get();
    if (!valid_name(name)) {
        *code = kErrModuleNotFound;
        *why = "invalid module name";
        return nullptr;
    }
    std::string file;
    for (const std::string& dir : module_path()) {
        std::string p = dir + "/" + lower(name) + ".so";
        if (is_file(p)) {
            file = std::move(p);
            break;
        }
    }
    if (file.empty()) {
        *code = kErrModuleNotFound;
        *why = "not in the module path";
        return nullptr;
    }
    std::unique_ptr<Module, ModuleCloser> m(new Module);
    m->name = Name8(name);
    m->path = file;
    // Block 0 stays the host's own; modules take the following ones in load order.
    m->block = static_cast<std::int32_t>(s.modules.size() + 1) * kModuleBlockSize;
    m->handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m->handle) {
        *code = kErrModuleNotLoadable;
        const char* e = dlerror();
        *why = e ? e : "cannot be loaded";
        return nullptr;
    }
    auto* image = static_cast<const unsigned char*>(dlsym(m->handle, "vlk_module_header"));
    auto* size = static_cast<const std::size_t*>(dlsym(m->handle, "vlk_module_header_size"));
    if (!image || !size) {
        *code = kErrBadHeader;
        *why = "no module header";
        return nullptr;
    }
    std::string error;
    auto h = frame::read_header({image, *size}, &error);
    if (!h) {
        *code = kErrBadHeader;
        *why = error;
        return nullptr;
    }
    if (!iequal(h->mdfname.text(), name)) {
        *code = kErrBadHeader;
        *why = "header names module " + std::string(h->mdfname.text());
        return nullptr;
    }
    m->header = std::move(*h);
    if (auto* start = static_cast<const char*>(dlsym(m->handle, "vlk_module_start"))) m->start = start;
    const Module* out = m.get();
    s.modules.emplace(name, std::move(m));
    return out;
}

bool has_entry(const Module& m, const std::string& routine) {
    for (const auto* table : {&m.header.entries, &m.header.dialogue})
        for (const Name8& e : *table)
            if (iequal(e.text(), routine)) return true;
    return false;
}

// The routine's address, or null with the reason.
void* find(const std::string& module, const std::string& routine, int* code, std::string* why) {
    State& s = state();
    if (auto it = s.registered.find({module, routine}); it != s.registered.end()) return it->second;
    const Module* m = load_quiet(module, code, why);
    if (!m) return nullptr;
    const bool tables = m->header.kind == frame::Kind::Entries || m->header.kind == frame::Kind::Dialogue;
    if (routine.empty() || routine.size() > kNameLen || (tables && !has_entry(*m, routine))) {
        *code = kErrRoutineNotFound;
        *why = tables ? "not in the module's entry table" : "invalid routine name";
        return nullptr;
    }
    void* fn = dlsym(m->handle, lower(routine).c_str());
    if (!fn) {
        *code = kErrRoutineNotFound;
        *why = "routine not in the module";
    }
    return fn;
}

}  // namespace

std::vector<std::string> module_path() {
    std::vector<std::string> dirs;
    const char* env = std::getenv("VLK_MODULE_PATH");
    std::string_view p = (env && *env) ? env : VLK_DEFAULT_MODULE_DIR;
    while (!p.empty()) {
        const auto colon = p.find(':');
        std::string_view d = p.substr(0, colon);
        if (!d.empty()) dirs.emplace_back(d);
        if (colon == std::string_view::npos) break;
        p.remove_prefix(colon + 1);
    }
    return dirs;
}

const Module* load(std::string_view module, int* ier) {
    int code = 0;
    std::string why;
    const Module* m = load_quiet(key(module), &code, &why);
    if (!m) *ier = post_binder_error(code, key(module), "", why);
    return m;
}

bool bindable(std::string_view module, std::string_view routine) {
    int code = 0;
    std::string why;
    return find(key(module), key(routine), &code, &why) != nullptr;
}

void* resolve(std::string_view module, std::string_view routine, int* ier) {
    int code = 0;
    std::string why;
    void* fn = find(key(module), key(routine), &code, &why);
    if (!fn) *ier = post_binder_error(code, key(module), key(routine), why);
    return fn;
}

void* start_routine(std::string_view module, int* ier) {
    const Module* m = load(module, ier);
    if (!m) return nullptr;
    void* fn = m->start.empty() ? nullptr : dlsym(m->handle, m->start.c_str());
    if (!fn) *ier = post_binder_error(kErrRoutineNotFound, key(module), m->start, "no start routine");
    return fn;
}

std::int32_t block_of(std::string_view module) {
    const State& s = state();
    auto it = s.modules.find(key(module));
    return it == s.modules.end() ? kKeepBlock : it->second->block;
}

void register_routine(std::string_view module, std::string_view routine, void* fn) {
    state().registered[{key(module), key(routine)}] = fn;
}

void unregister_module(std::string_view module) {
    auto& reg = state().registered;
    const std::string m = key(module);
    std::erase_if(reg, [&](const auto& kv) { return kv.first.first == m; });
}

void reset() {
    state().registered.clear();
    state().modules.clear();
}

}  // namespace host::binder
