// vlkhost: the host program. It loads modules through the binder, shows their headers and calls
// their routines by name.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <string_view>
#include <vector>

#include "host/binder/binder.h"
#include "host/errors/errors.h"

namespace {

constexpr int kMaxIntArgs = 8;

int usage(FILE* to) {
    std::fputs(
        "usage: vlkhost <command> ...\n"
        "  header  MODULE                   show the module's header\n"
        "  call    MODULE ROUTINE [INT ...]  call a routine with integer arguments and ier;\n"
        "                                    shows its result, ier and the arguments after the call\n"
        "  modules                          list the modules in the module path\n"
        "The module path is VLK_MODULE_PATH (folders separated by ':').\n",
        to);
    return to == stdout ? 0 : 2;
}

// The host reports the error that ended a command.
int report(int ier) {
    if (ier == 0) ier = host::pending_error();
    if (ier) gueror(&ier);
    return 1;
}

int show_header(const char* name) {
    int ier = 0;
    const host::binder::Module* m = host::binder::load(name, &ier);
    if (!m) return report(ier);
    const auto& h = m->header;
    std::printf("module    %.*s (%s)\n", int(h.mdfname.text().size()), h.mdfname.text().data(),
                m->path.c_str());
    std::printf("login     %.*s\n", int(h.login.text().size()), h.login.text().data());
    std::printf("load name %.*s\n", int(h.loadname.text().size()), h.loadname.text().data());
    std::printf("built     %s (stamp %s)\n", h.timstamp.c_str(), h.stamp.c_str());
    std::printf("kind      0x%08X, %.*s\n", unsigned(h.kind), int(host::frame::kind_name(h.kind).size()),
                host::frame::kind_name(h.kind).data());
    std::printf("keywords ");
    for (const auto& k : h.keys) std::printf(" %s", std::string(host::rtrim(k)).c_str());
    std::printf("\n");
    if (!m->start.empty()) std::printf("start     %s\n", m->start.c_str());
    std::printf("entries   %zu\n", h.entries.size());
    for (const auto& e : h.entries) std::printf("  %.8s\n", e.data());
    if (!h.dialogue.empty()) {
        std::printf("dialogue entries %zu\n", h.dialogue.size());
        for (const auto& e : h.dialogue) std::printf("  %.8s\n", e.data());
    }
    std::printf("external routines %zu\n", h.externals.size());
    for (const auto& x : h.externals)
        std::printf("  %.8s in %.8s (link %.8s)\n", x.routine.data(), x.module.data(), x.link.data());
    return 0;
}

bool parse_int(const char* s, int* out) {
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(s, &end, 10);
    if (errno || end == s || *end || v < INT_MIN || v > INT_MAX) return false;
    *out = int(v);
    return true;
}

int call(const char* module, const char* routine, int argc, char** argv) {
    if (argc > kMaxIntArgs) {
        std::fprintf(stderr, "vlkhost: at most %d integer arguments\n", kMaxIntArgs);
        return 2;
    }
    std::vector<int> a(kMaxIntArgs + 1, 0);
    for (int i = 0; i < argc; ++i) {
        if (!parse_int(argv[i], &a[i])) {
            std::fprintf(stderr, "vlkhost: not an integer: %s\n", argv[i]);
            return 2;
        }
    }
    int ier = 0;
    void* fn = host::binder::resolve(module, routine, &ier);
    if (!fn) return report(ier);
    int* p = a.data();
    int* e = &ier;
    using F0 = int (*)(int*);
    using F1 = int (*)(int*, int*);
    using F2 = int (*)(int*, int*, int*);
    using F3 = int (*)(int*, int*, int*, int*);
    using F4 = int (*)(int*, int*, int*, int*, int*);
    using F5 = int (*)(int*, int*, int*, int*, int*, int*);
    using F6 = int (*)(int*, int*, int*, int*, int*, int*, int*);
    using F7 = int (*)(int*, int*, int*, int*, int*, int*, int*, int*);
    using F8 = int (*)(int*, int*, int*, int*, int*, int*, int*, int*, int*);
    int r = 0;
    host::binder::ModuleScope running(host::binder::block_of(module));
    switch (argc) {
        case 0: r = reinterpret_cast<F0>(fn)(e); break;
        case 1: r = reinterpret_cast<F1>(fn)(p, e); break;
        case 2: r = reinterpret_cast<F2>(fn)(p, p + 1, e); break;
        case 3: r = reinterpret_cast<F3>(fn)(p, p + 1, p + 2, e); break;
        case 4: r = reinterpret_cast<F4>(fn)(p, p + 1, p + 2, p + 3, e); break;
        case 5: r = reinterpret_cast<F5>(fn)(p, p + 1, p + 2, p + 3, p + 4, e); break;
        case 6: r = reinterpret_cast<F6>(fn)(p, p + 1, p + 2, p + 3, p + 4, p + 5, e); break;
        case 7: r = reinterpret_cast<F7>(fn)(p, p + 1, p + 2, p + 3, p + 4, p + 5, p + 6, e); break;
        default: r = reinterpret_cast<F8>(fn)(p, p + 1, p + 2, p + 3, p + 4, p + 5, p + 6, p + 7, e); break;
    }
    std::printf("%s.%s -> %s, ier %d", module, routine, r ? "failed" : "ok", ier);
    if (argc) {
        std::printf("; arguments after the call:");
        for (int i = 0; i < argc; ++i) std::printf(" %d", a[i]);
    }
    std::printf("\n");
    return r ? report(ier) : 0;
}

int list_modules() {
    for (const std::string& dir : host::binder::module_path()) {
        DIR* d = opendir(dir.c_str());
        if (!d) continue;
        while (dirent* ent = readdir(d)) {
            std::string_view f = ent->d_name;
            if (f.size() > 3 && f.ends_with(".so")) {
                const std::string name = host::upper(f.substr(0, f.size() - 3));
                std::printf("%-8s %s/%s\n", name.c_str(), dir.c_str(), ent->d_name);
            }
        }
        closedir(d);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage(stderr);
    const std::string_view cmd = argv[1];
    if (cmd == "help" || cmd == "--help" || cmd == "-h") return usage(stdout);
    if (cmd == "header" && argc == 3) return show_header(argv[2]);
    if (cmd == "call" && argc >= 4) return call(argv[2], argv[3], argc - 4, argv + 4);
    if (cmd == "modules" && argc == 2) return list_modules();
    return usage(stderr);
}
