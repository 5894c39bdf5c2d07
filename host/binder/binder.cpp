#include "host/binder/binder.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

#include "host/binder/binder_errors.h"
#include "host/binder/module_file.h"

namespace host::binder {

namespace {

// The descriptors through which module files were loaded, by file. The loader knows an object by
// every name it was opened under (here a descriptor's), and a name it knows must not come to mean
// another file: a descriptor stays open as long as the loader keeps an object by its name, also
// after its module was unloaded (an object with unique symbols stays), and a file the loader has
// already is loaded again through its own descriptor, so that no further name is made for it.
// Never freed, as the loader's objects outlive every module.
using FileId = std::pair<dev_t, ino_t>;
std::map<FileId, int>& file_descriptors() {
    static auto* held = new std::map<FileId, int>;
    return *held;
}

// The descriptor to load the open file `fd` through: an earlier one of the same file, or `fd`
// itself, kept from now on.
int descriptor_for(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fd;
    auto [it, fresh] = file_descriptors().try_emplace({st.st_dev, st.st_ino}, fd);
    if (!fresh) ::close(fd);
    return it->second;
}

// Closes the descriptor once the loader keeps no object by its name.
void release_descriptor(int fd) {
    const std::string name = descriptor_path(fd);
    if (void* still = dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD)) {
        dlclose(still);
        return;
    }
    std::erase_if(file_descriptors(), [fd](const auto& kv) { return kv.second == fd; });
    ::close(fd);
}

struct ModuleCloser {
    void operator()(Module* m) const {
        if (m->handle) dlclose(m->handle);
        if (m->fd >= 0) release_descriptor(m->fd);
        delete m;
    }
};
using ModulePtr = std::unique_ptr<Module, ModuleCloser>;

// Keyed by the upper-case name.
struct State {
    std::map<std::string, ModulePtr> modules;
    std::map<std::pair<std::string, std::string>, void*> registered;
};

// Never destroyed: the modules stay loaded to the end of the process, so that what their data
// still holds at exit is reachable (and no module's code is unmapped under a late caller).
State& state() {
    static State& s = *new State;
    return s;
}

std::string key(std::string_view name) { return upper(rtrim(trim(name))); }

// Why a module or routine cannot be had: the error number, the reason and, once the module's file
// is found, the file.
struct Failure {
    int code = 0;
    std::string why;
    std::string file;
};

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

// Opens the first regular file `name` in the module path; -1 when there is none. A file that is
// there but cannot be opened says why.
int open_module_file(const std::string& name, std::string* file, std::string* why) {
    for (const std::string& dir : module_path()) {
        std::string p = dir + "/" + name + ".so";
        // Not blocking: a FIFO would wait for a writer before it could be passed over.
        const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) {
            if (errno == ENOENT || errno == ENOTDIR) continue;
            *file = p;
            *why = std::strerror(errno);
            return -1;
        }
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            *file = std::move(p);
            return fd;
        }
        ::close(fd);
    }
    return -1;
}

enum class SymbolKind { Routine, Data };

// The address of a symbol that the module's own object defines, with its size; null when the
// module does not define it. dlsym on the module's handle also searches what the module links
// (the host, the C library), so the address found must lie in the module's own object and be the
// start of a symbol of the kind asked for.
const void* own_symbol(const Module& m, const std::string& name, SymbolKind kind, std::size_t* size) {
    const void* p = dlsym(m.handle, name.c_str());
    if (!p) return nullptr;
    Dl_info info{};
    void* map = nullptr;
    if (!dladdr1(p, &info, &map, RTLD_DL_LINKMAP) || map != m.map) return nullptr;
    void* entry = nullptr;
    if (!dladdr1(p, &info, &entry, RTLD_DL_SYMENT) || !entry || info.dli_saddr != p) return nullptr;
    const auto* sym = static_cast<const ElfW(Sym)*>(entry);
    const unsigned type = ELF64_ST_TYPE(sym->st_info);
    if (type != (kind == SymbolKind::Routine ? STT_FUNC : STT_OBJECT)) return nullptr;
    if (size) *size = sym->st_size;
    return p;
}

// Whether n bytes from p lie inside one readable segment of the module's own object. A symbol's
// size is only what the module's symbol table says; a reader must not follow it out of the module.
bool in_own_segment(const Module& m, const void* p, std::size_t n) {
    struct Want {
        const link_map* map;
        std::uintptr_t at;
        std::size_t n;
        bool inside;
    } want{static_cast<const link_map*>(m.map), reinterpret_cast<std::uintptr_t>(p), n, false};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto* w = static_cast<Want*>(data);
            if (info->dlpi_addr != w->map->l_addr || std::strcmp(info->dlpi_name, w->map->l_name) != 0) return 0;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_R)) continue;
                const std::uintptr_t from = info->dlpi_addr + ph.p_vaddr;
                if (w->at >= from && w->at - from <= ph.p_memsz && w->n <= ph.p_memsz - (w->at - from))
                    w->inside = true;
            }
            return 1;
        },
        &want);
    return want.inside;
}

// The data the build wrote beside the module's code: the header, its size word, the start
// routine's symbol and the table of named routines. Every length is checked against the symbol
// that holds the data before anything is read.
bool read_module_data(Module& m, Failure* f) {
    auto bad = [&](std::string text) {
        *f = {kErrBadHeader, std::move(text), m.path};
        return false;
    };
    std::string outside;
    auto data = [&](const char* symbol, std::size_t* n) -> const void* {
        const void* p = own_symbol(m, symbol, SymbolKind::Data, n);
        if (p && !in_own_segment(m, p, *n)) {
            outside = symbol;
            return nullptr;
        }
        return p;
    };
    std::size_t image_size = 0, word_size = 0;
    auto* image = static_cast<const unsigned char*>(data("vlk_module_header", &image_size));
    auto* size = static_cast<const std::size_t*>(data("vlk_module_header_size", &word_size));
    if (!outside.empty()) return bad("symbol " + outside + " reaches beyond the module");
    if (!image || !size) return bad("no module header");
    if (word_size != sizeof(std::size_t)) return bad("damaged header size word");
    if (*size > image_size)
        return bad("header size word " + std::to_string(*size) + " exceeds the header's " +
                   std::to_string(image_size) + " bytes");
    std::string error;
    auto h = frame::read_header({image, *size}, &error);
    if (!h) return bad(error);
    if (!iequal(h->mdfname.text(), m.name.text()))
        return bad("header names module " + std::string(h->mdfname.text()));
    m.header = std::move(*h);

    std::size_t n = 0;
    auto* start = static_cast<const char*>(data("vlk_module_start", &n));
    if (start) {
        const void* nul = std::memchr(start, '\0', n);
        if (!nul) return bad("start routine symbol not terminated");
        m.start.assign(start, static_cast<const char*>(nul));
    }
    auto* table = static_cast<const unsigned char*>(data("vlk_module_routines", &n));
    if (!outside.empty()) return bad("symbol " + outside + " reaches beyond the module");
    if (table) {
        auto routines = frame::read_routine_table({table, n}, &error);
        if (!routines) return bad(error);
        m.routines = std::move(*routines);
    }
    return true;
}

const Module* load_quiet(const std::string& name, Failure* f) {
    State& s = state();
    if (auto it = s.modules.find(name); it != s.modules.end()) return it->second.get();
    if (!valid_name(name)) {
        *f = {kErrModuleNotFound, "invalid module name", ""};
        return nullptr;
    }
    ModulePtr m(new Module);
    m->name = Name8(name);
    std::string why;
    m->fd = open_module_file(lower(name), &m->path, &why);
    if (m->fd < 0) {
        if (m->path.empty())
            *f = {kErrModuleNotFound, "not in the module path VLK_MODULE_PATH (vlkhost modules lists the modules there)", ""};
        else *f = {kErrModuleNotLoadable, why, m->path};
        return nullptr;
    }
    // The file is found once, checked, and loaded through the same open descriptor: the loader
    // never looks the path up again (nor reads '$' in it as one of its own names).
    if (!check_module_file(m->fd, &why)) {
        ::close(std::exchange(m->fd, -1));
        *f = {kErrModuleNotLoadable, why, m->path};
        return nullptr;
    }
    m->fd = descriptor_for(m->fd);
    // Block 0 stays the host's own; modules take the following ones in load order.
    m->block = static_cast<std::int32_t>(s.modules.size() + 1) * kModuleBlockSize;
    m->handle = dlopen(descriptor_path(m->fd).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m->handle || dlinfo(m->handle, RTLD_DI_LINKMAP, &m->map) != 0) {
        const char* e = dlerror();
        *f = {kErrModuleNotLoadable, e ? e : "cannot be loaded", m->path};
        return nullptr;
    }
    if (!read_module_data(*m, f)) return nullptr;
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

const frame::NamedRoutine* named(const Module& m, const std::string& routine) {
    for (const frame::NamedRoutine& r : m.routines)
        if (iequal(r.name.text(), routine)) return &r;
    return nullptr;
}

// Whether a module of the start kinds may be called by this name: when its definition names its
// routines, only those and its start routine.
bool callable_by_name(const Module& m, const std::string& routine) {
    return m.routines.empty() || named(m, routine) || lower(routine) == m.start;
}

// The routine's address, or null with the reason.
void* find(const std::string& module, const std::string& routine, Failure* f) {
    State& s = state();
    if (auto it = s.registered.find({module, routine}); it != s.registered.end()) return it->second;
    const Module* m = load_quiet(module, f);
    if (!m) return nullptr;
    const bool tables = m->header.kind == frame::Kind::Entries || m->header.kind == frame::Kind::Dialogue;
    const char* refused = nullptr;
    if (routine.empty() || routine.size() > kNameLen) refused = "invalid routine name";
    else if (tables && !has_entry(*m, routine)) refused = "not in the module's entry table";
    else if (!tables && !callable_by_name(*m, routine)) refused = "not among the routines the module names";
    else if (const void* fn = own_symbol(*m, lower(routine), SymbolKind::Routine, nullptr))
        return const_cast<void*>(fn);
    else refused = "routine not in the module";
    *f = {kErrRoutineNotFound, refused, ""};
    return nullptr;
}

// Posts the failure as the pending host error and gives its number.
int post(const Failure& f, const std::string& module, std::string_view routine) {
    return post_binder_error(f.code, module, routine, f.why, f.file);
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
    Failure f;
    const Module* m = load_quiet(key(module), &f);
    if (!m) *ier = post(f, key(module), "");
    return m;
}

bool bindable(std::string_view module, std::string_view routine) {
    Failure f;
    return find(key(module), key(routine), &f) != nullptr;
}

void* resolve(std::string_view module, std::string_view routine, int* ier) {
    Failure f;
    void* fn = find(key(module), key(routine), &f);
    if (!fn) *ier = post(f, key(module), key(routine));
    return fn;
}

void* start_routine(std::string_view module, int* ier) {
    const Module* m = load(module, ier);
    if (!m) return nullptr;
    void* fn = m->start.empty() ? nullptr
                                : const_cast<void*>(own_symbol(*m, m->start, SymbolKind::Routine, nullptr));
    if (!fn) *ier = post_binder_error(kErrRoutineNotFound, key(module), m->start, "no start routine");
    return fn;
}

int arg_count(std::string_view module, std::string_view routine) {
    const State& s = state();
    auto it = s.modules.find(key(module));
    if (it == s.modules.end()) return frame::kAnyArgs;
    const frame::NamedRoutine* r = named(*it->second, key(routine));
    return r ? r->args : frame::kAnyArgs;
}

std::string signature(std::string_view module, std::string_view routine) {
    const State& s = state();
    auto it = s.modules.find(key(module));
    if (it == s.modules.end()) return {};
    const frame::NamedRoutine* r = named(*it->second, key(routine));
    return r ? r->signature : std::string();
}

std::int32_t block_of(std::string_view module) {
    const State& s = state();
    auto it = s.modules.find(key(module));
    return it == s.modules.end() ? kKeepBlock : it->second->block;
}

std::string module_of_block(std::int32_t block) {
    for (const auto& [name, m] : state().modules)
        if (m->block == block) return name;
    return {};
}

namespace {
std::uint32_t g_generation = 1;
}

std::uint32_t generation() noexcept { return g_generation; }

void register_routine(std::string_view module, std::string_view routine, void* fn) {
    state().registered[{key(module), key(routine)}] = fn;
    ++g_generation;
}

void unregister_module(std::string_view module) {
    auto& reg = state().registered;
    const std::string m = key(module);
    std::erase_if(reg, [&](const auto& kv) { return kv.first.first == m; });
    ++g_generation;
}

void unload(std::string_view module) {
    state().modules.erase(key(module));
    ++g_generation;
}

void reset() {
    state().registered.clear();
    state().modules.clear();
    ++g_generation;
}

}  // namespace host::binder
