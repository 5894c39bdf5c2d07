// The commands on modules themselves: a module's header shown (header), the modules of the path
// listed (modules), and routines called by name with their arguments (call).
#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "host/errors/state.h"
#include "host/frame/module_header.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/objects/objects.h"
#include "host/piping/piping.h"
#include "host/strings/strings.h"
#include "host/vlkhost/commands.h"

namespace vlkhost {

namespace {

constexpr int kMaxIntArgs = 8;

// Whether a routine's answer is success: no error in ier, or a number that its module reports
// there when its step has done its work.
bool answered_done(const char* module, int ier) { return ier == 0 || host::closing_message(module, ier); }

}  // namespace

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

namespace {

// Argument positions given to every call, each a writable word.
constexpr int kPositions = 16;

// The model a call works on, read into slot 1 before it and written back after it.
struct CallModel {
    const char* library = nullptr;
    const char* name = nullptr;
};

// One argument of a routine whose definition gives the kinds of its arguments, in the words the
// routine reads and writes.
struct TypedArg {
    char kind = 'i';             // 'i' integer, 'r' real, 'c' text, 'l' list handle
    std::size_t width = 0;       // characters of a text, or of a list's entries
    std::size_t count = 1;       // values of an array
    std::size_t given = 1;       // of them given, and shown after the call
    std::size_t counted_by = 0;  // the argument (from 1) that counts the values, 0 none
    std::vector<unsigned char> bytes;
};

// The handle of the object a name gives in the model of slot 1 (only one may bear it): the name
// as written, else in capitals, as piping projects hold their names.
bool object_handle(std::string_view name, int* handle) {
    std::vector<int> found = host::objects::by_name(1, name);
    if (found.empty()) found = host::objects::by_name(1, host::upper(name));
    if (found.size() != 1) {
        std::fprintf(stderr, "vlkhost: %s objects named %.*s in the model of slot 1\n",
                     found.empty() ? "no" : "more than one", int(name.size()), name.data());
        return false;
    }
    *handle = found.front();
    return true;
}

// The value of one argument of a kind ("i", "r*2", "c40" ...) as it was given: an array's values
// separated by commas (those not given zeros or blanks), an integer also as @NAME (an object's
// handle). Its refusal says which argument of which routine (at).
bool typed_arg(std::string_view kind, const char* given, TypedArg& a, const std::string& at) {
    std::size_t room = 1;
    if (const std::size_t slash = kind.find('/'); slash != std::string_view::npos) {
        a.counted_by = std::size_t(std::atoi(std::string(kind.substr(slash + 1)).c_str()));
        kind = kind.substr(0, slash);
    }
    if (const std::size_t star = kind.find('*'); star != std::string_view::npos) {
        room = std::size_t(std::atoi(std::string(kind.substr(star + 1)).c_str()));
        kind = kind.substr(0, star);
    }
    a.kind = kind[0];
    a.width = kind.size() > 1 ? std::size_t(std::atoi(std::string(kind.substr(1)).c_str())) : 0;
    std::vector<std::string> values;
    std::string_view rest = given;
    while (true) {
        const std::size_t comma = room > 1 ? rest.find(',') : std::string_view::npos;
        values.emplace_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    if (values.size() > room) {
        std::fprintf(stderr, "vlkhost: %s: more than %zu values: %s\n", at.c_str(), room, given);
        return false;
    }
    a.given = values.size();
    // The room the routine may read: values not given are zeros or blanks.
    values.resize(room, a.kind == 'c' ? "" : "0");
    a.count = values.size();
    for (const std::string& v : values) {
        if (a.kind == 'c') {
            if (v.size() > a.width) {
                std::fprintf(stderr, "vlkhost: %s: text longer than %zu characters: %s\n", at.c_str(), a.width, v.c_str());
                return false;
            }
            std::string field(a.width, ' ');
            field.replace(0, v.size(), v);
            a.bytes.insert(a.bytes.end(), field.begin(), field.end());
        } else if (a.kind == 'r') {
            char* end = nullptr;
            const double d = std::strtod(v.c_str(), &end);
            if (v.empty() || *end || !std::isfinite(d)) {
                std::fprintf(stderr, "vlkhost: %s: not a real: %s\n", at.c_str(), v.c_str());
                return false;
            }
            const auto* p = reinterpret_cast<const unsigned char*>(&d);
            a.bytes.insert(a.bytes.end(), p, p + sizeof d);
        } else {
            int i = 0;
            if (v.starts_with('@') ? !object_handle(std::string_view(v).substr(1), &i) : !parse_int(v.c_str(), &i)) {
                if (!v.starts_with('@')) std::fprintf(stderr, "vlkhost: %s: not an integer: %s\n", at.c_str(), v.c_str());
                return false;
            }
            const auto* p = reinterpret_cast<const unsigned char*>(&i);
            a.bytes.insert(a.bytes.end(), p, p + sizeof i);
        }
    }
    // Just the room, so that a sanitizer sees a routine that reads or writes past it.
    a.bytes.shrink_to_fit();
    return true;
}

// An argument after the call as vlkhost shows it: an array's values joined by commas, texts in
// quotes without their trailing blanks, a list as its entries in brackets (and then freed).
std::string shown(const TypedArg& a) {
    std::string out;
    for (std::size_t k = 0; k < a.given; ++k) {
        if (k) out += ',';
        char buf[64];
        if (a.kind == 'c') {
            out += '"';
            out += host::rtrim({reinterpret_cast<const char*>(a.bytes.data()) + k * a.width, a.width});
            out += '"';
            continue;
        }
        if (a.kind == 'r') {
            double d = 0;
            std::memcpy(&d, a.bytes.data() + k * sizeof d, sizeof d);
            std::snprintf(buf, sizeof buf, "%.10g", d);
            out += buf;
            continue;
        }
        int i = 0;
        std::memcpy(&i, a.bytes.data() + k * sizeof i, sizeof i);
        if (a.kind == 'l' && i > 0) {
            int size = 0, count = 0, ier = 0;
            if (gusinf(&i, &size, &count, &ier) || std::size_t(size) != a.width) {
                out += "list " + std::to_string(i) + " (not of " + std::to_string(a.width) + "-character entries)";
                continue;
            }
            out += '[';
            std::vector<char> entry(a.width);
            for (int at = 1; at <= count; ++at) {
                if (gusrea(&i, &at, entry.data(), &ier)) break;
                out += std::string(at > 1 ? ", \"" : "\"") + std::string(host::rtrim({entry.data(), entry.size()})) + '"';
            }
            out += ']';
            gusend(&i, &ier);
            continue;
        }
        out += std::to_string(i);
    }
    return out;
}

// Words given to a call of a routine with kinds: its arguments, ier and the texts' lengths.
constexpr std::size_t kTypedWords = host::frame::kMaxCallWords;

int call_typed(const char* module, const char* routine, void* fn, const std::string& signature, int argc,
               char** argv) {
    const std::vector<std::string> kinds = host::frame::signature_kinds(signature);
    if (argc != int(kinds.size())) {
        std::fprintf(stderr, "vlkhost: %s.%s takes %zu arguments (%s) and ier; %d given\n", module, routine,
                     kinds.size(), signature.c_str(), argc);
        return 2;
    }
    std::vector<TypedArg> args(kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (!typed_arg(kinds[i], argv[i], args[i],
                       std::string(module) + "." + routine + ", argument " + std::to_string(i + 1)))
            return 2;
    // A count beyond an array's room would let the routine read or write past it.
    for (std::size_t i = 0; i < args.size(); ++i)
        if (const std::size_t by = args[i].counted_by; by) {
            int count = 0;
            std::memcpy(&count, args[by - 1].bytes.data(), sizeof count);
            if (std::llabs(count) > static_cast<long long>(args[i].count)) {
                std::fprintf(stderr,
                             "vlkhost: %s.%s: argument %zu gives %d values of argument %zu, which has room for %zu\n",
                             module, routine, by, count, i + 1, args[i].count);
                return 2;
            }
        }
    const auto texts =
        std::size_t(std::count_if(args.begin(), args.end(), [](const TypedArg& a) { return a.kind == 'c'; }));
    int ier = 0;
    std::array<std::uintptr_t, kTypedWords> w{};
    if (args.size() + 1 + texts > w.size()) {
        std::fprintf(stderr, "vlkhost: %s.%s takes more words than vlkhost passes (%zu)\n", module, routine, w.size());
        return 2;
    }
    std::size_t n = 0;
    for (TypedArg& a : args) w[n++] = reinterpret_cast<std::uintptr_t>(a.bytes.data());
    w[n++] = reinterpret_cast<std::uintptr_t>(&ier);
    for (const TypedArg& a : args)
        if (a.kind == 'c') w[n++] = a.width;
    using U = std::uintptr_t;
    using F = int (*)(U, U, U, U, U, U, U, U, U, U, U, U, U, U, U, U, U, U, U, U, U, U, U, U, U, U, U, U, U, U,
                      U, U);
    static_assert(kTypedWords == 32);
    host::binder::ModuleScope running(host::binder::block_of(module));
    const int r = reinterpret_cast<F>(fn)(w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8], w[9], w[10],
                                          w[11], w[12], w[13], w[14], w[15], w[16], w[17], w[18], w[19], w[20],
                                          w[21], w[22], w[23], w[24], w[25], w[26], w[27], w[28], w[29], w[30],
                                          w[31]);
    std::printf("%s.%s -> %s, ier %d", module, routine, r ? "failed" : "ok", ier);
    if (!args.empty()) {
        std::printf("; arguments after the call:");
        for (const TypedArg& a : args) std::printf(" %s", shown(a).c_str());
    }
    std::printf("\n");
    return r || !answered_done(module, ier) ? report(ier) : 0;
}

// One call of a routine: 0 when it succeeded, else vlkhost's status (said).
int call_one(const char* module, const char* routine, int argc, char** argv) {
    int ier = 0;
    void* fn = host::binder::resolve(module, routine, &ier);
    if (!fn) return report(ier);
    if (const std::string kinds = host::binder::signature(module, routine); !kinds.empty())
        return call_typed(module, routine, fn, kinds, argc, argv);
    if (argc > kMaxIntArgs) {
        std::fprintf(stderr, "vlkhost: at most %d integer arguments\n", kMaxIntArgs);
        return 2;
    }
    std::vector<int> a(kPositions, 0);
    for (int i = 0; i < argc; ++i) {
        if (!parse_int(argv[i], &a[i])) {
            std::fprintf(stderr, "vlkhost: %s.%s, argument %d: not an integer: %s\n", module, routine, i + 1, argv[i]);
            return 2;
        }
    }
    // Only the definition tells what a routine takes: one that gives no count may take texts or
    // areas, which integer words in their place would let it read or write past.
    const int want = host::binder::arg_count(module, routine);
    if (want == host::frame::kAnyArgs) {
        std::fprintf(stderr, "vlkhost: %s.%s: its module's definition does not give its arguments; "
                     "vlkhost calls only routines that it gives a count of integer arguments or their kinds\n",
                     module, routine);
        return 2;
    }
    if (want != argc + 1) {
        if (want == 0 || want - 1 > kMaxIntArgs)
            std::fprintf(stderr, "vlkhost: %s.%s takes %d arguments; vlkhost calls routines of 0 to %d "
                         "integer arguments and ier\n", module, routine, want, kMaxIntArgs);
        else
            std::fprintf(stderr, "vlkhost: %s.%s takes %d integer argument%s and ier; %d given\n", module,
                         routine, want - 1, want == 2 ? "" : "s", argc);
        return 2;
    }
    // The given integers, ier after them, and zeroed words in the positions the routine does not read.
    std::vector<int*> p(kPositions);
    for (int i = 0; i < kPositions; ++i) p[i] = &a[i];
    p[argc] = &ier;
    using F = int (*)(int*, int*, int*, int*, int*, int*, int*, int*, int*, int*, int*, int*, int*,
                      int*, int*, int*);
    static_assert(kPositions == 16 && kMaxIntArgs < kPositions);
    host::binder::ModuleScope running(host::binder::block_of(module));
    const int r = reinterpret_cast<F>(fn)(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9],
                                          p[10], p[11], p[12], p[13], p[14], p[15]);
    std::printf("%s.%s -> %s, ier %d", module, routine, r ? "failed" : "ok", ier);
    if (argc) {
        std::printf("; arguments after the call:");
        for (int i = 0; i < argc; ++i) std::printf(" %d", a[i]);
    }
    std::printf("\n");
    return r || !answered_done(module, ier) ? report(ier) : 0;
}

// The project a piping file describes, in the model of slot 1 (a new empty one when no model was
// read there).
bool load_piping(const char* file) {
    const int slot = 1;
    if (!host::model::slot(slot)) {
        int ier = 0;
        const double dimension = 100000, unit = 1;
        const int zero = 0;
        if (gimcrd(&slot, &dimension, &unit, &zero, &zero, &zero, &ier)) {
            report(ier);
            return false;
        }
    }
    if (const std::string why = host::piping::load_project_file(file, slot); !why.empty()) {
        std::fprintf(stderr, "vlkhost: piping project %s\n", why.c_str());
        return false;
    }
    return true;
}

}  // namespace

// vlkhost call [--model LIBRARY MODEL | --piping FILE] MODULE ROUTINE [ARG ...] [+ MODULE ROUTINE
// [ARG ...]] ...: the calls one after the other in this one host, each only after the one before
// succeeded.
int call(int argc, char** argv) {
    CallModel on;
    const char* piping = nullptr;
    while (argc > 0 && std::string_view(argv[0]).starts_with("--")) {
        const std::string_view option = argv[0];
        if (option == "--model" && argc >= 3 && !on.name) {
            on = {argv[1], argv[2]};
            argc -= 3, argv += 3;
        } else if (option == "--piping" && argc >= 2 && !piping) {
            piping = argv[1];
            argc -= 2, argv += 2;
        } else if (option == "--model" && !on.name) {
            return command_line_error("call", "--model takes LIBRARY MODEL");
        } else if (option == "--piping" && !piping) {
            return command_line_error("call", "--piping takes FILE");
        } else if (option == "--model" || option == "--piping") {
            return command_line_error("call", std::string(option) + " given twice");
        } else {
            return command_line_error("call", "unknown option '" + std::string(option) + "'");
        }
    }
    // A piping project is loaded as new objects: saved into a model, the next load of it would
    // find them there already.
    if (piping && on.library) {
        std::fprintf(stderr, "vlkhost: --piping loads its project into a model of its own: it does not go with --model\n");
        return 2;
    }
    std::vector<std::pair<int, char**>> calls;
    for (int i = 0, from = 0; i <= argc; ++i)
        if (i == argc || std::string_view(argv[i]) == "+") {
            if (i - from < 2) {
                std::string what = i == from ? "missing arguments MODULE ROUTINE"
                                             : "missing argument ROUTINE after " + std::string(argv[from]);
                if (i == from && from > 0) what += " after '+'";
                return command_line_error("call", what);
            }
            calls.emplace_back(i - from, argv + from);
            from = i + 1;
        }
    host::Name8 ddn;
    LibraryHold hold;
    if (on.library && (!hold_library(on.library, hold) || !read_model(on.library, on.name, ddn))) return 1;
    if (piping && !load_piping(piping)) return 1;
    for (auto [n, words] : calls)
        if (const int status = call_one(words[0], words[1], n - 2, words + 2)) return status;
    // A failed call may have left the model half changed: only calls that all succeeded are saved.
    return on.library ? write_back(ddn, on.library, on.name) : 0;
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

}  // namespace vlkhost
