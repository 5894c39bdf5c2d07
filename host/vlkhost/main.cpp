// vlkhost: the host program. It loads modules through the binder, shows their headers and calls
// their routines by name.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <climits>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/capture/capture.h"
#include "host/capture/harness.h"
#include "host/decl/decl.h"
#include "host/dmhost/dmhost.h"
#include "host/dmhost/model_descriptions.h"
#include "host/dialogue/detail_space.h"
#include "host/dialogue/monitor.h"
#include "host/errors/errors.h"
#include "host/errors/state.h"
#include "host/drafting/view_parameters.h"
#include "host/extract/extraction_player.h"
#include "host/extract/framework.h"
#include "host/extract/plant_model.h"
#include "host/files.h"
#include "host/kernel/patch_surfaces.h"
#include "host/frame/module_header.h"
#include "host/lists/lists.h"
#include "host/mmsession/models.h"
#include "host/mmsession/session_start.h"
#include "host/mmsession/update_state.h"
#include "host/model/model.h"
#include "host/objects/objects.h"
#include "host/piping/piping.h"
#include "host/report/report.h"
#include "host/model/routines.h"
#include "host/model/space_updates.h"
#include "host/strings/strings.h"
#include "host/dbdriver/dbca.h"
#include "host/dbdriver/driver.h"

namespace {

constexpr int kMaxIntArgs = 8;

int usage(FILE* to) {
    std::fputs(
        "usage: vlkhost <command> ...\n"
        "  header  MODULE                   show the module's header\n"
        "  call    [--model LIBRARY MODEL | --piping FILE] MODULE ROUTINE [ARG ...]\n"
        "          [+ MODULE ROUTINE [ARG ...]] ...\n"
        "                                   call routines one after the other (each after the one\n"
        "                                   before succeeded) with their arguments and ier; shows\n"
        "                                   each one's result, ier and the arguments after the\n"
        "                                   call. A routine's arguments are integers, unless its\n"
        "                                   module's definition gives their kinds: then integers\n"
        "                                   (also @NAME, the object of that name in slot 1), reals\n"
        "                                   and texts (\"\" a blank one), an array's values\n"
        "                                   separated by commas; lists are shown by their entries.\n"
        "                                   With --model, on that host model of a library in slot\n"
        "                                   1, written back when every call succeeds; with --piping,\n"
        "                                   on the piping project FILE describes (its statements\n"
        "                                   are described in host/piping/project_file.cpp), put\n"
        "                                   into a new model in slot 1, which is not saved\n"
        "  batch   MODULE [PARAMETER]       run a batch program with its start parameter, under the\n"
        "                                   login name its header gives; its return code is\n"
        "                                   vlkhost's\n"
        "  skin-surface LIBRARY MODEL SKIN REFERENCE TOLB TOLI [STRETCH BEND]\n"
        "                                   deform the surface REFERENCE onto the mesh of the skin\n"
        "                                   SKIN within the boundary and the internal tolerance,\n"
        "                                   under the two weights (default 0 0), through module\n"
        "                                   SKNSURFC (GCSSKA), on a host model of a library; prints\n"
        "                                   the new surface, the deviations, the curvature radii and\n"
        "                                   the nodes beyond twice their tolerance, and writes the\n"
        "                                   model back\n"
        "  modules                          list the modules in the module path\n"
        "  model-build DESCRIPTION LIBRARY MODEL\n"
        "                                   build a host model from a text description and write\n"
        "                                   it into a library\n"
        "  model-print LIBRARY MODEL        print a host model's elements as text\n"
        "  model-export LIBRARY MODEL FILE  write a host model as a DXF or DWG file (by the name's\n"
        "                                   ending \".dxf\" or \".dwg\", others refused) through the\n"
        "                                   exchange module, replacing FILE\n"
        "  model-write LIBRARY MODEL FILE   read a host model into a multi-model session and write it\n"
        "                                   through a file reference, by the name's ending (\".dxf\"\n"
        "                                   and \".dwg\" the exchange module, \".wrl\" VRML, \".vlm\" or\n"
        "                                   none the host's own, others refused), replacing FILE\n"
        "  model-import FILE LIBRARY MODEL  read a DXF or DWG file into a new host model through the\n"
        "                                   exchange module and write it into a library\n"
        "  database-create                  make the driver's schema and a project of the default\n"
        "                                   database's environment in the database VLK_DB names\n"
        "  model-store LIBRARY MODEL        read a host model into a multi-model session and store it\n"
        "                                   in the data-management database through a database\n"
        "                                   reference named as the model, then commit\n"
        "  model-find MODEL [LIBRARY COPY]  find the part and the model row that MODEL was stored\n"
        "                                   under, and print them; with LIBRARY and COPY, read the\n"
        "                                   stored model back from the database into a new host\n"
        "                                   model and write it into the library as COPY\n"
        "  model-volume [LIBRARY] MODEL     measure the model stored as MODEL and write its volume\n"
        "                                   into the volume columns of its model row and its reference\n"
        "                                   box in the database, then commit; with LIBRARY, the model\n"
        "                                   of the library it was stored from is measured, without,\n"
        "                                   the stored model is read from the database and the part's\n"
        "                                   volumes in its row of PART_LIST follow\n"
        "  db-commands FILE                 run the commands of FILE (the database front end's command\n"
        "                                   language, commands ended by \";;\") in a session of the\n"
        "                                   database VLK_DB names, printing each one's outcome\n"
        "  extract LIBRARY MODEL [DISCIPLINES]\n"
        "                                   extract the drawing of the model's current view through\n"
        "                                   the plant extraction module PLNTEXTR: the disciplines (U\n"
        "                                   user, R raceway, P piping, H HVAC, E equipment, C conveyor,\n"
        "                                   each at most once; default PE) played in turn over\n"
        "                                   the elements of the plant objects' representations, with\n"
        "                                   the piping tables, patterns and drawing setup that the\n"
        "                                   model's description gave (host/model/describe.cpp); the\n"
        "                                   model is written back when every discipline played\n"
        "  dialogue MODULE SCRIPT [LIBRARY MODEL]\n"
        "                                   register a dialogue module's program and play a dialogue\n"
        "                                   script over it (the steps are described in\n"
        "                                   host/dialogue/script.cpp), on a host model of a library\n"
        "                                   that is written back when the script has run; an error\n"
        "                                   that a step reports ends it with status 1, unsaved\n"
        "  detail-space SCRIPT LIBRARY MODEL\n"
        "                                   run the function \"DETAIL SPACE\" (module DETLSPC) on a host\n"
        "                                   model of a library over a script of interactions (the\n"
        "                                   verbs are described in host/dialogue/script.cpp); prints\n"
        "                                   its menus and messages and writes the model back; with\n"
        "                                   VLK_LIBRARY_READER=YES the host's library reader is bound\n"
        "                                   (UPDATE offered, DITTO's library source named)\n"
        "  script-capture MODULE SCRIPT FILE RECORD LIBRARY MODEL\n"
        "                                   play a dialogue script while the session recorder\n"
        "                                   captures it into record RECORD of the capture file FILE,\n"
        "                                   the session starting from a host model of a library\n"
        "  logon-add FOLDER GROUP USER      write the logons entry of a user of the batch reporter\n"
        "                                   into the project folder FOLDER, in place of the user's\n"
        "                                   earlier one; the password is asked for, or read as one\n"
        "                                   line of standard input when that is no terminal\n"
        "  script-replay MODULE FILE RECORD RESULT LIBRARY\n"
        "                                   replay a captured script over its dialogue module and\n"
        "                                   compare: the result record RESULT gets the comparison of\n"
        "                                   the environments, which is printed with the outcome\n"
        "The module path is VLK_MODULE_PATH (folders separated by ':'). A library is a directory,\n"
        "named directly or as NAME=directory in VELKA_LIBRARIES (entries separated by ':').\n",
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

bool model_name_fits(const char* name);
bool read_model(const char* library, const char* name, host::Name8& ddn);

// Argument positions given to every call, each a writable word.
constexpr int kPositions = 16;

// The model a call works on, read into slot 1 before it and written back after it.
struct CallModel {
    const char* library = nullptr;
    const char* name = nullptr;
};

// A library's folder held for this process alone while it lives: calls on the models of one library
// wait for each other, each reading its model after the one before wrote it, so no change is lost.
struct LibraryHold {
    int fd = -1;
    LibraryHold() = default;
    LibraryHold(const LibraryHold&) = delete;
    LibraryHold& operator=(const LibraryHold&) = delete;
    ~LibraryHold() {
        if (fd >= 0) ::close(fd);
    }
};

bool library_ddn(const char* library, host::Name8& ddn, int* ier);

bool hold_library(const char* library, LibraryHold& hold) {
    host::Name8 ddn;
    int ier = 0;
    if (!library_ddn(library, ddn, &ier)) {
        if (ier) report(ier);
        return false;
    }
    const std::string dir = host::model::library_dir(ddn.text());
    hold.fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (hold.fd < 0 || ::flock(hold.fd, LOCK_EX) != 0) {
        std::fprintf(stderr, "vlkhost: library %s cannot be held for the call: %s\n", library, std::strerror(errno));
        return false;
    }
    return true;
}

// Writes the model of slot 1 back into its library.
int write_back(const host::Name8& ddn, const char* library, const char* name) {
    const int slot = 1, one = 1;
    int ier = 0;
    // The call is a step done: its object-layer changes are accepted, so that what a deleted
    // object held goes from the model before it is saved.
    host::objects::checkpoint();
    // A model the library could not read back is not written over the one it holds.
    if (const host::model::Model* m = host::model::slot(slot)) {
        if (const std::string why = host::model::check(*m); !why.empty()) {
            report(host::post_error(host::model::err::kModelBroken, {why}, {slot}));
            std::fprintf(stderr, "vlkhost: model %s not saved\n", name);
            return 1;
        }
    }
    const host::Fixed<host::kModelNameLen> model(name);
    if (gimwri(&slot, ddn.data(), model.data(), &one, &one, &ier, ddn.size(), model.size())) return report(ier);
    std::printf("model %s saved into %s\n", name, library);
    return 0;
}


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
// handle).
bool typed_arg(std::string_view kind, const char* given, TypedArg& a) {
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
        std::fprintf(stderr, "vlkhost: more than %zu values: %s\n", room, given);
        return false;
    }
    a.given = values.size();
    // The room the routine may read: values not given are zeros or blanks.
    values.resize(room, a.kind == 'c' ? "" : "0");
    a.count = values.size();
    for (const std::string& v : values) {
        if (a.kind == 'c') {
            if (v.size() > a.width) {
                std::fprintf(stderr, "vlkhost: text longer than %zu characters: %s\n", a.width, v.c_str());
                return false;
            }
            std::string field(a.width, ' ');
            field.replace(0, v.size(), v);
            a.bytes.insert(a.bytes.end(), field.begin(), field.end());
        } else if (a.kind == 'r') {
            char* end = nullptr;
            const double d = std::strtod(v.c_str(), &end);
            if (v.empty() || *end || !std::isfinite(d)) {
                std::fprintf(stderr, "vlkhost: not a real: %s\n", v.c_str());
                return false;
            }
            const auto* p = reinterpret_cast<const unsigned char*>(&d);
            a.bytes.insert(a.bytes.end(), p, p + sizeof d);
        } else {
            int i = 0;
            if (v.starts_with('@') ? !object_handle(std::string_view(v).substr(1), &i) : !parse_int(v.c_str(), &i)) {
                if (!v.starts_with('@')) std::fprintf(stderr, "vlkhost: not an integer: %s\n", v.c_str());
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
        if (!typed_arg(kinds[i], argv[i], args[i])) return 2;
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
    return r ? report(ier) : 0;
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
            std::fprintf(stderr, "vlkhost: not an integer: %s\n", argv[i]);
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
    return r ? report(ier) : 0;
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
        } else {
            return usage(stderr);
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
            if (i - from < 2) return usage(stderr);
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

bool parse_real(const char* s, double* out) {
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(s, &end);
    if (end == s || *end || errno || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

// The skin-surface computation of SKNSURFC on a model of a library, its results printed.
int skin_surface(int argc, char** argv) {
    const char* library = argv[0];
    const char* name = argv[1];
    int skin = 0, reference = 0;
    double tolerances[2] = {}, weights[2] = {};
    if (!parse_int(argv[2], &skin) || !parse_int(argv[3], &reference) || !parse_real(argv[4], &tolerances[0]) ||
        !parse_real(argv[5], &tolerances[1]) || (argc == 8 && (!parse_real(argv[6], &weights[0]) ||
                                                              !parse_real(argv[7], &weights[1])))) {
        std::fprintf(stderr, "vlkhost: skin-surface takes two element numbers, two tolerances and two weights\n");
        return 2;
    }
    using Gcsska = int (*)(const int*, const int*, const int*, const int*, const double*, double*, const int*, int*,
                           double*, double*, double*, double*, int*, const double*, int*, double*, int*);
    int ier = 0;
    void* fn = host::binder::resolve("SKNSURFC", "GCSSKA", &ier);
    if (!fn) return report(ier);
    LibraryHold hold;
    host::Name8 ddn;
    if (!hold_library(library, hold) || !read_model(library, name, ddn)) return 1;
    // A mesh is asked for (word 1); the continuity of the fit is the first one (mode 0).
    const int start = 1, request[2] = {1, 0}, mode = 0;
    int new_element = 0, listed = 0, table = 0;
    double dev_b = 0, dev_i = 0, radius_p = 0, radius_n = 0, negative = 0;
    int r = 0;
    {
        host::binder::ModuleScope running(host::binder::block_of("SKNSURFC"));
        r = reinterpret_cast<Gcsska>(fn)(&start, &skin, request, &reference, tolerances, weights, &mode, &new_element,
                                         &dev_b, &dev_i, &radius_p, &radius_n, &listed,
                                         static_cast<const double*>(host::kernel::dynar()), &table, &negative, &ier);
    }
    std::printf("SKNSURFC.GCSSKA -> %s, ier %d\n", r ? "failed" : "ok", ier);
    if (r) {
        if (table) detes(&table, &ier);
        return report(ier);
    }
    std::printf("new element %d\nboundary deviation %.17g\ninternal deviation %.17g\n", new_element, dev_b, dev_i);
    std::printf("positive radius %.17g\nnegative radius %.17g\nnegative-side deviation %.17g\n", radius_p, radius_n,
                negative);
    std::printf("nodes beyond twice their tolerance %d\n", listed);
    const auto* nodes = table ? static_cast<const double*>(host::table_data(table)) : nullptr;
    for (int k = 0; nodes && k < listed; ++k)
        std::printf("  %.17g %.17g %.17g\n", nodes[3 * k], nodes[3 * k + 1], nodes[3 * k + 2]);
    if (table) {
        int e = 0;
        detes(&table, &e);
    }
    return write_back(ddn, library, name);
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

// The DD name of a library, through the host.
bool library_ddn(const char* library, host::Name8& ddn, int* ier) {
    const auto field = host::Fixed<host::kLibraryLen>::make(library);
    if (!field) {
        std::fprintf(stderr, "vlkhost: library name longer than %zu characters: %s (name the folder in "
                     "VELKA_LIBRARIES)\n", host::kLibraryLen, library);
        *ier = 0;
        return false;
    }
    const host::Fixed<host::kLibraryLen>& lib = *field;
    const host::Fixed<8> type("MODEL");
    int info = 0;
    return gifddn(type.data(), lib.data(), ddn.data(), &info, ier, type.size(), lib.size(),
                  ddn.size()) == 0;
}

// A model name the host's field cannot hold is refused, not cut into another model's name.
bool model_name_fits(const char* name) {
    if (std::strlen(name) <= host::kModelNameLen) return true;
    std::fprintf(stderr, "vlkhost: model name longer than %zu characters: %s\n", host::kModelNameLen,
                 name);
    return false;
}

// Reads a model of a library into slot 1, and gives the library's DD name for writing it back;
// false, said, when it cannot.
bool read_model(const char* library, const char* name, host::Name8& ddn) {
    if (!model_name_fits(name)) return false;
    int ier = 0;
    if (!library_ddn(library, ddn, &ier)) {
        if (ier) report(ier);
        return false;
    }
    const int n = 1, zero = 0;
    const host::Fixed<host::kModelNameLen> model(name);
    if (gimrea(&n, ddn.data(), model.data(), &zero, &zero, &ier, ddn.size(), model.size())) {
        report(ier);
        return false;
    }
    return true;
}

int model_build(const char* description, const char* library, const char* name) {
    if (!model_name_fits(name)) return 1;
    std::string text, why;
    if (!host::read_regular_file(description, text, &why)) {
        std::fprintf(stderr, "vlkhost: %s cannot be read (%s); no model written\n", description,
                     why.c_str());
        return 1;
    }
    auto m = host::model::build(text, &why);
    if (!m) {
        std::fprintf(stderr, "vlkhost: %s: %s; no model written\n", description, why.c_str());
        return 1;
    }
    const int elements = m->elements();
    int ier = 0;
    host::Name8 ddn;
    if (!library_ddn(library, ddn, &ier)) return ier ? report(ier) : 1;
    const int n = 1, one = 1;
    host::model::put(n, std::move(m));
    const host::Fixed<host::kModelNameLen> model(name);
    if (gimwri(&n, ddn.data(), model.data(), &one, &one, &ier, ddn.size(), model.size()))
        return report(ier);
    std::printf("model %s written into %s: %d elements\n", name, library, elements);
    return 0;
}

int model_print(const char* library, const char* name) {
    host::Name8 ddn;
    if (!read_model(library, name, ddn)) return 1;
    std::fputs(host::model::print(*host::model::slot(1)).c_str(), stdout);
    // The objects of its object layer with their attributes and links, the model read in slot 1.
    std::fputs(host::objects::print().c_str(), stdout);
    return 0;
}

// Runs a batch program. Only a module whose header says it is one is started, and only under the
// login name that header gives: a name given on the command line would be taken on trust.
int batch(const char* module, const char* parameter) {
    int ier = 0;
    const host::binder::Module* m = host::binder::load(module, &ier);
    if (!m) return report(ier);
    if (m->header.kind != host::frame::Kind::Batch || m->header.login.text().empty()) {
        std::fprintf(stderr, "vlkhost: %s is not a batch program with a login name\n", module);
        return 2;
    }
    void* fn = host::binder::start_routine(module, &ier);
    if (!fn) return report(ier);
    using Start = int (*)(const char*, const int*, std::size_t);
    const std::string param = parameter ? parameter : "";
    const int len = static_cast<int>(param.size());
    host::binder::ModuleScope running(m->block);
    return reinterpret_cast<Start>(fn)(param.c_str(), &len, param.size());
}

// Extracts the drawing of a plant model's current view through PLNTEXTR, one discipline after
// the other, as the framework plays them, and writes the model back when all of them played.
int extract(const char* library, const char* name, const char* disciplines) {
    // Each plant discipline once: a second play would draw the view's elements again.
    const std::string_view asked(disciplines);
    bool known = !asked.empty();
    for (std::size_t i = 0; i < asked.size() && known; ++i)
        known = std::string_view("URPHEC").find(asked[i]) != std::string_view::npos &&
                asked.find(asked[i]) == i;
    if (!known) {
        std::fprintf(stderr,
                     "vlkhost: disciplines \"%s\": the plant extraction plays each of U R P H E C at most "
                     "once, one at least\n",
                     disciplines);
        return 1;
    }
    host::Name8 ddn;
    if (!read_model(library, name, ddn)) return 1;
    const int n = 1, one = 1;
    std::string why;
    const int setup = host::extract::load_plant(n, &why);
    if (!why.empty()) {
        std::fprintf(stderr, "vlkhost: %s: %s; nothing extracted\n", name, why.c_str());
        return 1;
    }
    host::model::Model& m = *host::model::slot(n);
    const int view = static_cast<int>(m.g(host::model::ges::kView));
    if (!host::model::is_kind(m, view, host::model::kind::kView)) {
        std::fprintf(stderr, "vlkhost: %s has no current view to extract\n", name);
        return 1;
    }
    int ier = 0, given = 0;
    // The object that holds the disciplines is the view's drawing setup.
    if (setup != 0 && g6arsu(&n, &view, &given, &ier) == 0 && given == 0) {
        if (host::drafting::add_drawing_setup(m, setup) || g6aasu(&n, &view, &setup, &ier)) return report(ier);
    }
    const auto callbacks = host::extract::module_callbacks("PLNTEXTR");
    std::string done;
    bool failed = false;
    int count = 0;
    for (const char* d = disciplines; *d && !failed; ++d) {
        int entries = 0, width = 0, more = 0, own = 0;
        if (host::extract::plant_entries(n, *d, &entries, &ier)) return report(ier);
        gusinf(&entries, &width, &more, &ier);
        count += more;
        host::extract::PlayedView played;
        failed = host::extract::play_extraction(n, view, *d, view, entries, callbacks, &played, &ier) != 0;
        gusend(&entries, &own);
        if (played.out2d != 0) gusend(&played.out2d, &own);
        if (failed) {
            std::fprintf(stderr, "vlkhost: discipline %c: %s%s failed\n", *d, played.failed.empty() ? "" : "its step ",
                         played.failed.empty() ? "the play" : played.failed.c_str());
            break;
        }
        done += (done.empty() ? "" : ", ") + std::string(1, *d) + ": " + std::to_string(played.pieces.size()) +
                " drawn";
    }
    // What the callbacks reported and survived, as the framework's log shows it.
    for (const auto& r : host::extract::reports())
        std::fprintf(stderr, "vlkhost: %s reported error %d through %s\n", r.routine.c_str(), r.code,
                     r.service.c_str());
    if (failed) return report(ier);
    host::objects::checkpoint();
    const host::Fixed<host::kModelNameLen> model(name);
    if (gimwri(&n, ddn.data(), model.data(), &one, &one, &ier, ddn.size(), model.size())) return report(ier);
    std::printf("view %d of %s extracted from %d element entries (%s); model saved\n", view, name, count,
                done.c_str());
    return 0;
}

// Registers a dialogue module's program and plays a script over it, on a host model read from a
// library when one is named. The model is written back only when the whole script ran and no step
// reported an error: a step that failed went on with the dialogue, but the script did not do what
// it says, and what the step left behind is not to replace the stored model.
int dialogue(const char* module, const char* script, const char* library, const char* name) {
    std::string text, why;
    if (!host::read_regular_file(script, text, &why, std::size_t(1) << 20)) {
        std::fprintf(stderr, "%s cannot be read (%s)\n", script, why.c_str());
        return 1;
    }
    int ier = 0;
    host::Name8 ddn;
    const int n = 1, zero = 0, one = 1;
    const host::Fixed<host::kModelNameLen> model(name ? name : "");
    if (library) {
        if (!model_name_fits(name)) return 1;
        if (!library_ddn(library, ddn, &ier)) return ier ? report(ier) : 1;
        if (gimrea(&n, ddn.data(), model.data(), &zero, &zero, &ier, ddn.size(), model.size())) return report(ier);
        // The model in work is the object layer's current model, whose objects the tools search.
        host::objects::select_model(n);
    }
    if (host::dialogue::register_module(module, &ier)) return report(ier);
    const std::size_t before = host::errors_reported().size();
    if (host::dialogue::play(module, text, script, &ier)) return report(ier);
    const std::vector<int>& reported = host::errors_reported();
    const auto failed = std::size_t(std::count_if(reported.begin() + std::ptrdiff_t(before), reported.end(),
                                                  [&](int code) { return !host::closing_message(module, code); }));
    std::size_t steps = 0;
    for (std::string_view rest = text; !rest.empty();) {
        const std::size_t nl = rest.find('\n');
        const std::string_view line = host::trim(rest.substr(0, nl));
        if (!line.empty() && line.front() != '#') ++steps;
        rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
    }
    if (failed) {
        std::printf("dialogue of %s played, steps %zu; its steps reported %zu error%s%s\n", module, steps, failed,
                    failed == 1 ? "" : "s", library ? "; model not saved" : "");
        return 1;
    }
    if (library && gimwri(&n, ddn.data(), model.data(), &one, &one, &ier, ddn.size(), model.size()))
        return report(ier);
    std::printf("dialogue of %s played, steps %zu%s%s\n", module, steps, library ? "; model saved: " : "",
                library ? name : "");
    return 0;
}

// Runs the detail space over a script of interactions on a host model of a library, which is
// written back when the script has run.
int detail_space(const char* script, const char* library, const char* name) {
    std::string text, why;
    if (!host::read_regular_file(script, text, &why, std::size_t(1) << 20)) {
        std::fprintf(stderr, "%s cannot be read (%s)\n", script, why.c_str());
        return 1;
    }
    if (!model_name_fits(name)) return 1;
    int ier = 0;
    host::Name8 ddn;
    const int n = 1, zero = 0, one = 1;
    const host::Fixed<host::kModelNameLen> model(name);
    if (!library_ddn(library, ddn, &ier)) return ier ? report(ier) : 1;
    if (gimrea(&n, ddn.data(), model.data(), &zero, &zero, &ier, ddn.size(), model.size())) return report(ier);
    // The library reader changes what some menus offer: bound only when asked for.
    if (const char* reader = std::getenv("VLK_LIBRARY_READER"); reader && std::string_view(reader) == "YES")
        host::binder::register_routine("HM223", "LB01RE", reinterpret_cast<void*>(&lbfrea));
    const host::binder::Module* m = host::binder::load("DETLSPC", &ier);
    if (!m) return report(ier);
    void* fn = host::binder::start_routine("DETLSPC", &ier);
    if (!fn) return report(ier);
    {
        host::binder::ModuleScope running(m->block);
        if (host::detail_space::run(reinterpret_cast<void (*)()>(fn), text, script, &ier)) return report(ier);
    }
    for (const auto& line : host::detail_space::output()) std::printf("%s\n", line.c_str());
    if (gimwri(&n, ddn.data(), model.data(), &one, &one, &ier, ddn.size(), model.size())) return report(ier);
    std::printf("detail space ended; model saved: %s\n", name);
    return 0;
}

// Record names are 80 characters in the capture file: a longer one would name another record.
bool record_names_fit(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (std::strlen(name) <= host::capture::kRecordNameLen) continue;
        std::fprintf(stderr, "vlkhost: record name longer than %zu characters: %s\n",
                     host::capture::kRecordNameLen, name);
        return false;
    }
    return true;
}

// The session recorder's files: the capture file and the library of the session's model, which
// is also the project file the environment names.
bool recorder_files(const char* file, const char* library, host::Name8& ddn) {
    int ier = 0;
    if (!library_ddn(library, ddn, &ier)) {
        if (ier) report(ier);
        return false;
    }
    const std::string dd(host::rtrim(std::string_view(ddn.data(), ddn.size())));
    const std::string dir = host::model::library_dir(dd);
    host::capture::assign("FT12F001", file, host::capture::kDefaultMaxBytes, file);
    host::capture::assign(dd, dir, host::capture::kDefaultMaxBytes, library);
    host::capture::assign("PRJ", dir, host::capture::kDefaultMaxBytes, library);
    host::dm::set_library(dd, "MODEL", library, dir);
    return true;
}

int script_capture(const char* module, const char* script, const char* file, const char* record,
                   const char* library, const char* model) {
    std::string text, why;
    if (!host::read_regular_file(script, text, &why, std::size_t(1) << 20)) {
        std::fprintf(stderr, "%s cannot be read (%s)\n", script, why.c_str());
        return 1;
    }
    host::Name8 ddn;
    if (!model_name_fits(model) || !record_names_fit({record}) || !recorder_files(file, library, ddn))
        return 1;
    host::capture::CaptureStart start;
    start.record = record;
    start.model_dd = std::string(ddn.data(), ddn.size());
    start.model = model;
    host::capture::Recorder recorder;
    host::capture::ScriptCapture done;
    const bool ok = host::capture::capture_script(recorder, module, text, start, &done);
    std::printf("script of %s captured into %s of %s: steps %d, capture start %d, stop %d, played %d\n", module,
                record, file, done.steps, done.start, done.stop, done.played);
    return ok ? 0 : 1;
}

int script_replay(const char* module, const char* file, const char* record, const char* result,
                  const char* library) {
    // A replay reads a capture file: one that cannot be read is refused before any is made.
    std::string why;
    if (const int fd = host::open_regular_file(file, &why); fd < 0) {
        std::fprintf(stderr, "vlkhost: capture file %s cannot be read (%s)\n", file, why.c_str());
        return 1;
    } else {
        ::close(fd);
    }
    host::Name8 ddn;
    if (!recorder_files(file, library, ddn)) return 1;
    if (!record_names_fit({record, result})) return 1;
    host::capture::ReplayStart start;
    start.record = record;
    start.result = result;
    host::capture::Recorder recorder;
    host::capture::ScriptReplay done;
    const bool ok = host::capture::replay_script(recorder, module, start, &done);
    std::printf("script %s of %s replayed: steps %d, replay start %d, end %d; %s\n", record, file, done.steps,
                done.start, done.end, done.comparison.c_str());
    for (const auto& line : host::capture::report_lines("FT12F001", result))
        std::printf("  %s\n", std::string(host::rtrim(line)).c_str());
    return ok && done.same && done.end == 0 ? 0 : 1;
}

// After a failed exchange, the run log it wrote, where its declarations put it (the folder of
// VLKDXF.INITIALIZE.LOG_DIRECTORY, a leading $NAME read from the environment, and the exchange
// file's name with ".log"): named when it is there, since the error's text only says "its run log".
void name_exchange_log(std::string_view file) {
    const auto d = host::decl::find("VLKDXF", "VLKDXF.INITIALIZE.LOG_DIRECTORY");
    if (!d || d->values.empty()) return;
    std::string dir = d->values[0];
    if (dir.starts_with('$')) {
        const std::size_t slash = std::min(dir.find('/'), dir.size());
        const char* v = std::getenv(dir.substr(1, slash - 1).c_str());
        dir = std::string(v ? v : "") + dir.substr(slash);
    }
    const std::filesystem::path name = std::filesystem::path(file).filename().replace_extension(".log");
    const std::filesystem::path log = dir.empty() ? name : std::filesystem::path(dir) / name;
    std::error_code ec;
    if (std::filesystem::is_regular_file(log, ec)) std::fprintf(stderr, "vlkhost: the exchange's run log is %s\n", log.c_str());
}

// The model writer's road for ".dxf" and ".dwg": the exchange module's WG1WRI, bound by name.
int model_export(const char* library, const char* name, const char* file) {
    if (!model_name_fits(name)) return 1;
    int ier = 0;
    host::Name8 ddn;
    if (!library_ddn(library, ddn, &ier)) return ier ? report(ier) : 1;
    const int n = 1, zero = 0;
    const host::Fixed<host::kModelNameLen> model(name);
    if (gimrea(&n, ddn.data(), model.data(), &zero, &zero, &ier, ddn.size(), model.size()))
        return report(ier);
    const std::string_view path(file);
    if (path.size() > 1024) {
        std::fprintf(stderr, "vlkhost: file name longer than 1024 characters\n");
        return 1;
    }
    // The exchange tells DXF from DWG by the name's ending alone: any other ending would get a
    // DXF under a name that says something else.
    const auto ends_in = [&path](std::string_view ending) {
        return path.size() > ending.size() &&
               std::equal(ending.begin(), ending.end(), path.end() - std::ptrdiff_t(ending.size()),
                          [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    };
    if (!ends_in(".dxf") && !ends_in(".dwg")) {
        std::fprintf(stderr, "vlkhost: %s: the exchange writes files ending in \".dxf\" or \".dwg\"\n", file);
        return 1;
    }
    host::Fixed<1024> field(path);
    static const host::Bound<int(const int*, const int*, const int*, char*, int*, std::size_t)>
        wg1wri{"DREXIM", "WG1WRI"};
    const int overwrite = 1, length = static_cast<int>(path.size());
    if (wg1wri(&n, &overwrite, &length, field.data(), &ier, field.size()) || ier) {
        report(ier);
        name_exchange_log(path);
        return 1;
    }
    std::printf("model %s exported to %.*s\n", name, length, field.data());
    return 0;
}

// The library's model read into a multi-model session by its file, shown by model number 1 as a
// model of its own in the work area, placed where it was drawn. False (reported) when it is not.
bool read_into_session(const char* library, const char* name, int* number, int* ier) {
    host::Name8 ddn;
    if (!library_ddn(library, ddn, ier)) {
        if (*ier) report(*ier);
        return false;
    }
    const std::string from = host::model::model_path(host::model::library_dir(ddn.text()), name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(from, ec)) {
        std::fprintf(stderr, "vlkhost: model %s is not in library %s\n", name, library);
        return false;
    }
    if (from.size() > 1024) {
        std::fprintf(stderr, "vlkhost: file name longer than 1024 characters\n");
        return false;
    }
    static const host::Bound<int(int*, const char*, int*, char*, const int*, const int*, const double*,
                                 const int*, const int*, const int*, int*, int*, char*, int*, std::size_t,
                                 std::size_t, std::size_t)>
        g7mrea{"MULTIMDL", "G7MREA"};
    host::mmsession::start_session();
    *number = 1;
    int length = static_cast<int>(from.size()), model_object = 0, ident_len = 0;
    const int reuse = 0, draw = 1, kind = 2, image = 0, options[5] = {};
    const double identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    char ident[80];
    std::string reference = from;
    if (g7mrea(number, "FILE", &length, reference.data(), &reuse, options, identity, &draw, &kind, &image,
               &model_object, &ident_len, ident, ier, 4, reference.size(), sizeof ident)) {
        report(*ier);
        return false;
    }
    return true;
}

const host::Bound<int(const int*, const int*, const char*, const int*, const char*, const int*, int*, std::size_t,
                      std::size_t)>
    g7mwri{"MULTIMDL", "G7MWRI"};

// The session's road: the model read into the session and written through a file reference, which
// picks the writer by the name's ending.
int model_write(const char* library, const char* name, const char* file) {
    if (!model_name_fits(name)) return 1;
    const std::string_view to(file);
    if (to.size() > 1024) {
        std::fprintf(stderr, "vlkhost: file name longer than 1024 characters\n");
        return 1;
    }
    // The exchange writes a blank of the name as "_": another file than the one named would be
    // written and reported as FILE.
    if ((to.ends_with(".dxf") || to.ends_with(".dwg")) && to.find(' ') != std::string_view::npos) {
        std::fprintf(stderr, "vlkhost: a DXF or DWG file name cannot hold a blank: %s\n", file);
        return 1;
    }
    int ier = 0, number = 0;
    if (!read_into_session(library, name, &number, &ier)) return 1;
    const int zone = 0, overwrite = 1, to_length = static_cast<int>(to.size());
    if (g7mwri(&number, &zone, "FILE", &to_length, to.data(), &overwrite, &ier, 4, to.size()) || ier) {
        // The session's number for a name whose ending it writes no file of.
        constexpr int kUnknownType = 20001;
        if (ier == kUnknownType)
            std::fprintf(stderr, "vlkhost: %s: the session writes files ending in \".dxf\" or \".dwg\" (the exchange "
                         "module), \".wrl\" (VRML), \".vlm\" or no ending (the host's own)\n", file);
        report(ier);
        name_exchange_log(to);
        return 1;
    }
    std::printf("model %s read into the session and written to %s\n", name, file);
    return 0;
}

// ---- The data-management database

// The database a blank name opens, and the environment its rows belong to.
constexpr std::string_view kDefaultDatabase = "VLKCON";
// The dictionary's environment, which holds the table of projects.
constexpr std::string_view kDictionary = "VELKA";

using Pair = std::array<qdb::Dbca, 2>;
Pair fresh_pair() {
    Pair p{};
    for (qdb::Dbca& d : p) std::memcpy(d.dbcaid, "DBCA", 4);
    return p;
}

// The site's access module, which the environment's description names (database.decl): its exit
// names the table where the layer keeps what it knows of each long field, the system's LF_INFO,
// without which no long field can be written.
int site_long_field_table(const char*, const char*, const int*, char* owner, char* table, qdb::Dbca*, std::size_t,
                          std::size_t) {
    std::memcpy(owner, "QLMSYS  ", 8);
    std::memcpy(table, "LF_INFO           ", 18);
    return 0;
}
// The symbols the module serves, as the front end asks them at connect.
int site_symbols(int* count, char* symbols, char* entries, std::size_t symbol_len, std::size_t entry_len) {
    if (*count < 1) return *count = 0, 0;
    *count = 1;
    std::memcpy(symbols, host::Fixed<18>("ORQILF").data(), std::min<std::size_t>(symbol_len, 18));
    std::memcpy(entries, host::Fixed<8>("SITEQI").data(), std::min<std::size_t>(entry_len, 8));
    return 0;
}
void register_site_module() {
    host::binder::register_routine("HMQ01L", "DBENTRY", reinterpret_cast<void*>(&site_symbols));
    host::binder::register_routine("HMQ01L", "SITEQI", reinterpret_cast<void*>(&site_long_field_table));
}

const host::Bound<int(const char*, const int*, int*, std::size_t)> gdidba{"PDHOSTIF", "GDIDBA"};
const host::Bound<int(char*, int*, std::size_t)> gdedba{"PDHOSTIF", "GDEDBA"};
const host::Bound<int(int*)> dmbcw{"PDSQLCOR", "DMBCW"}, dmbrw{"PDSQLCOR", "DMBRW"};

// The data-management session on the default database, open for the life of the scope; what it
// did is committed only when the caller says so, and rolled back otherwise.
class DatabaseSession {
  public:
    bool open(int* ier) {
        register_site_module();
        static const host::Fixed<8> blank("");
        const int roll = 1;
        open_ = gdidba(blank.data(), &roll, ier, blank.size()) == 0;
        return open_;
    }
    bool commit(int* ier) { return dmbcw(ier) == 0 && (committed_ = true); }
    ~DatabaseSession() {
        if (!open_) return;
        int own = 0;
        if (!committed_) dmbrw(&own);
        char db[8];
        gdedba(db, &own, sizeof db);
    }

  private:
    bool open_ = false, committed_ = false;
};

std::string hex(std::string_view bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string h;
    for (unsigned char c : bytes) h += {digits[c >> 4], digits[c & 15]};
    return h;
}

// The driver library, loaded by the first command that asks it for something of its own: the
// modules reach the database through the driver modules, which the binder loads when they are
// first called, so that a command without a database loads none of it.
const qdb::drv::HostEntries* driver_library() {
    static const qdb::drv::HostEntries* entries = []() -> const qdb::drv::HostEntries* {
        void* lib = ::dlopen("libqdbdrv.so", RTLD_NOW);
        using Entries = const qdb::drv::HostEntries* (*)();
        auto* get = lib ? reinterpret_cast<Entries>(::dlsym(lib, "qdbdrv_host_entries")) : nullptr;
        if (!get) std::fprintf(stderr, "vlkhost: the database driver cannot be loaded: %s\n", ::dlerror());
        return get ? get() : nullptr;
    }();
    return entries;
}

// What of the schema is missing, made in one unit of work: the describe service's tables and the
// environment's as the driver ships them, the stored model as a component type of its part and
// model rows, and a table of projects in the dictionary's environment holding one project of the
// default database's environment, which makes that environment one the session may work in.
// Gives 0 when made, 1 when nothing was made; `made` names a database file the connect made.
int make_schema(const qdb::drv::HostEntries& drv, std::string& made) {
    int ier = 0;
    DatabaseSession session;
    drv.allow_new_database(true);
    const bool opened = session.open(&ier);
    drv.allow_new_database(false);
    made = drv.made_database();
    if (!opened) return report(ier);
    static const host::Bound<int(char*, std::size_t)> dmsysi{"PDSQLCOR", "DMSYSI"};
    char id[8];
    if (dmsysi(id, sizeof id)) return report(0);
    std::vector<qdb::drv::SchemaPart> parts = drv.schema_parts(std::string(kDefaultDatabase));
    parts.push_back({"SELECT $COID FROM " + std::string(kDictionary) + ".CONAME WHERE 1 = 0", false,
                     "CREATE TABLE &ENV.CONAME ($COID CHAR(8) NOT NULL, S_CONAME CHAR(27));\n"
                     "INSERT INTO &ENV.CONAME ($COID, S_CONAME) VALUES (X'" + hex({id, sizeof id}) + "', '" +
                         std::string(kDefaultDatabase) + ".');\n",
                     std::string(kDictionary)});
    qdb::Dbca ca{};
    const int parts_made = drv.make_missing(parts, &ca);
    if (parts_made < 0) {
        std::fprintf(stderr, "vlkhost: the schema cannot be made (database error %d, SQL code %d); nothing made\n",
                     int(ca.dbcod), int(ca.sqlca.sqlcode));
        return 1;
    }
    if (parts_made == 0) {
        std::fprintf(stderr, "vlkhost: the database already has the schema\n");
        return 1;
    }
    if (!session.commit(&ier)) return report(ier);
    made.clear();
    std::printf("database made for environment %.*s\n", int(kDefaultDatabase.size()), kDefaultDatabase.data());
    return 0;
}

int database_create() {
    const qdb::drv::HostEntries* drv = driver_library();
    if (!drv) return 1;
    std::string made;
    const int rc = make_schema(*drv, made);
    // A database file the failed command made goes with it (its session is closed by now).
    if (rc != 0 && !made.empty()) {
        std::error_code ec;
        std::filesystem::remove(made, ec);
        std::filesystem::remove(made + "-journal", ec);
    }
    return rc;
}

// The model read into the session and written through a database reference of its own name: the
// session opened, the write prepared from the model's description (one given to a model that has
// none), the host's save of the model into the database (its model file, and the catalogue rows
// the write queued), and all of it committed.
int model_store(const char* library, const char* name) {
    if (!model_name_fits(name)) return 1;
    int ier = 0, number = 0;
    if (!read_into_session(library, name, &number, &ier)) return 1;
    // The part number and the nickname are the model's name, refused when too long for them.
    const std::string_view part(name);
    int made = 0;
    if (dmgnda(&number, kDefaultDatabase.data(), part.data(), part.data(), &made, &ier, kDefaultDatabase.size(),
               part.size(), part.size()))
        return report(ier);
    // Its transactions write: each waits its turn behind another store's.
    const qdb::drv::HostEntries* drv = driver_library();
    if (!drv) return 1;
    drv->transactions_write(true);
    // No user waits at the host: the old model file goes only once the commit has succeeded.
    host::set_execution_mode(5);
    DatabaseSession session;
    if (!session.open(&ier)) return report(ier);
    const std::string reference(name);
    const int zone = 0, replace = 1, length = static_cast<int>(reference.size());
    if (g7mwri(&number, &zone, "DBMS", &length, reference.data(), &replace, &ier, 4, reference.size()) || ier)
        return report(ier);
    static const host::Bound<int(int*, const int*, const int*, void*, int*)> dmgwem{"PDMODSTO", "DMGWEM"};
    Pair pair = fresh_pair();
    const int keep = 0, option = 0;
    if (dmgwem(&number, &keep, &option, pair.data(), &ier) || !session.commit(&ier)) return report(ier);
    std::printf("model %s stored in the database with its model file%s\n", name,
                made ? " and a description of its own" : "");
    return 0;
}

// A stream of the front end's command language run in a session of the default database: the
// file's commands (its lines joined, those starting with '#' left out) bound to a label, declared
// as a stream, then fetched and executed one by one, each outcome printed; a refused command lets
// the stream go on. What the commands leave uncommitted is rolled back at the end.
int db_commands(const char* file) {
    std::string text, why;
    if (!host::read_regular_file(file, text, &why, std::size_t(1) << 20)) {
        std::fprintf(stderr, "vlkhost: %s cannot be read (%s)\n", file, why.c_str());
        return 1;
    }
    std::string commands;
    for (std::string_view rest = text; !rest.empty();) {
        const std::size_t nl = rest.find('\n');
        std::string_view line = rest.substr(0, nl);
        // A file written with CRLF line ends reads as one with LF ones.
        if (line.ends_with('\r')) line.remove_suffix(1);
        line = host::trim(line);
        if (!line.empty() && line.front() != '#') commands += std::string(line) + " ";
        rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
    }
    int ier = 0;
    DatabaseSession session;
    if (!session.open(&ier)) return report(ier);
    static const host::Bound<int(const char*, void*, const int*, qdb::Dbca*, std::size_t)> dblabw{"QDBFRONT", "DBLABW"};
    static const host::Bound<int(const char*, qdb::Dbca*, std::size_t)> dblabd{"QDBFRONT", "DBLABD"};
    using Entry = int(const char*, qdb::Dbca*, qdb::Dbca*, std::size_t);
    static const host::Bound<Entry> dbxdec{"QDBFRONT", "DBXDEC"}, dbxfet{"QDBFRONT", "DBXFET"},
        dbxexe{"QDBFRONT", "DBXEXE"}, dbxclo{"QDBFRONT", "DBXCLO"};
    const host::A32 at = host::arena_alloc(commands.size() + 1);
    if (!at) return report(host::err::kNoStorage);
    std::memcpy(host::ptr(at), commands.data(), commands.size());
    const host::Fixed<18> label(":COMMANDS");
    const host::Fixed<19> stream(":COMMANDS");
    const int length = static_cast<int>(commands.size());
    qdb::Dbca x{};
    int status = 0;
    // The front end's two areas: the outcome of an entry, and the details of a refusal. The
    // lengths are the areas' own words, held to their fields: a refusal may leave them unset.
    const auto field = [](const char* text, int len, std::size_t cap) {
        const std::string_view f(text, static_cast<std::size_t>(std::clamp<int>(len, 0, int(cap))));
        return std::string(host::trim(f.substr(0, f.find('\xFF'))));
    };
    const auto outcome = [&field](const qdb::Dbca& d) {
        std::string param = field(d.dbparm.text, d.dbparm.len, qdb::kDbcaTextCap);
        // A statement the database refused: its code and the first name it gave.
        if (param.empty() && d.sqlca.sqlcode != 0) {
            const std::string name = field(d.sqlca.sqlerrmc, d.sqlca.sqlerrml, sizeof d.sqlca.sqlerrmc);
            param = "SQL code " + std::to_string(int(d.sqlca.sqlcode)) + (name.empty() ? "" : ": " + name);
        }
        return "error " + std::to_string(int(d.dbcod)) + (param.empty() ? "" : " (" + param + ")");
    };
    if (dblabw(label.data(), host::ptr(at), &length, &x, label.size()) || x.dbcod) {
        std::fprintf(stderr, "vlkhost: the commands cannot be bound to a label: %s\n", outcome(x).c_str());
        host::arena_free(at);
        return 1;
    }
    qdb::Dbca a{}, b{};
    dbxdec(stream.data(), &a, &b, stream.size());
    const bool declared = a.dbcod == 0;
    if (!declared) {
        std::fprintf(stderr, "vlkhost: the command stream cannot be declared: %s\n", outcome(b).c_str());
        status = 1;
    }
    // Fetched until the stream says it has no command left (40).
    for (int n = 1; declared; ++n) {
        a = {}, b = {};
        dbxfet(stream.data(), &a, &b, stream.size());
        if (a.dbcod == 40) break;
        if (a.dbcod) {
            std::printf("command %d cannot be fetched: %s\n", n, outcome(b).c_str());
            status = 1;
            break;
        }
        a = {}, b = {};
        dbxexe(stream.data(), &a, &b, stream.size());
        if (a.dbcod) status = 1;
        std::printf("command %d: %s\n", n, a.dbcod ? ("refused, " + outcome(b)).c_str() : "done");
    }
    a = {}, b = {};
    dbxclo(stream.data(), &a, &b, stream.size());
    dblabd(label.data(), &x, label.size());
    host::arena_free(at);
    return status;
}

// The text between apostrophes with each apostrophe doubled: a value in a condition.
std::string quoted(std::string_view text) {
    std::string q = "'";
    for (char c : text) q += c == '\'' ? std::string("''") : std::string(1, c);
    return q + "'";
}

// The stored model (coid, compid) read from the database into a new host model, which is written
// into the library as `into`.
int read_back(const char* coid, const char* compid, const char* library, const char* into) {
    int ier = 0;
    host::Name8 ddn;
    if (!library_ddn(library, ddn, &ier)) return ier ? report(ier) : 1;
    const int n = 1, one = 1;
    host::model::put(n, host::model::make_model(100000.0, 1.0, true));
    std::int64_t area = 0;
    if (mdabeg(&area, &ier)) return report(ier);
    const struct {
        const char* key;
        std::string value;
    } attributes[] = {{"COID", std::string(coid, 8)},
                      {"COMP", std::string(compid, 8)},
                      {"ENV ", std::string(host::Fixed<8>(kDefaultDatabase).raw())},
                      {"TAB ", std::string(host::Fixed<18>("VELKA_MODEL").raw())}};
    for (const auto& a : attributes) {
        const int len = static_cast<int>(a.value.size());
        if (mdacre(&area, a.key, "C", &one, &len, a.value.data(), &ier, 4, 1, a.value.size())) {
            int own = 0;
            mdaend(&area, &own);
            return report(ier);
        }
    }
    static const host::Bound<int(const void*, const std::int64_t*, int*)> dmgrem{"PDMODSTO", "DMGREM"};
    const int read = dmgrem(nullptr, &area, &ier);
    int own = 0;
    mdaend(&area, &own);
    // 16106: read, but not every external object of the model was found again.
    if (read) return report(ier);
    if (ier != 0) guerjo();
    const host::Fixed<host::kModelNameLen> model(into);
    if (gimwri(&n, ddn.data(), model.data(), &one, &one, &ier, ddn.size(), model.size())) return report(ier);
    std::printf("read back model %s from the database into %s: %d elements\n", into, library,
                host::model::slot(n)->elements());
    return 0;
}

// The part stored under the model's name and its model row of that nickname; with a library and
// a model name, the stored model read back into a new host model of that name.
// The identifiers of the part stored under the model's name and of its model row of that
// nickname, in an open session; false (said) when there is not exactly one.
bool stored_ids(const char* name, char (&coid)[8], char (&compid)[8]) {
    int ier = 0;
    static const host::Bound<int(const char*, const char*, const int*, const char*, const int*, char*, char*, int*,
                                 std::size_t, std::size_t, std::size_t, std::size_t, std::size_t)>
        gdroid2{"PDHOSTIF", "GDROID2"};
    const host::Fixed<8> env(kDefaultDatabase);
    const std::string part = "S_PART_NUMBER = " + quoted(name), model = "C_NICKNAME = " + quoted(name);
    const int part_len = static_cast<int>(part.size()), model_len = static_cast<int>(model.size());
    if (gdroid2(env.data(), part.data(), &part_len, model.data(), &model_len, coid, compid, &ier, env.size(),
                part.size(), model.size(), sizeof coid, sizeof compid)) {
        report(ier);
        return false;
    }
    if (ier == 2) std::printf("model %s is not in the database\n", name);
    if (ier == 1) std::printf("model %s is in the database more than once\n", name);
    return ier == 0;
}

int model_find(const char* name, const char* library = nullptr, const char* into = nullptr) {
    if (!model_name_fits(name) || (into && !model_name_fits(into))) return 1;
    int ier = 0;
    DatabaseSession session;
    if (!session.open(&ier)) return report(ier);
    char coid[8], compid[8];
    if (!stored_ids(name, coid, compid)) return 1;
    static const host::Bound<int(const char*, const char*, const char*, char*, int*, char*, char*, char*, void*, int*,
                                 std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t,
                                 std::size_t)>
        dmbrid{"PDQRYOBJ", "DMBRID"};
    const host::Fixed<27> table(std::string(kDefaultDatabase) + ".VELKA_MODEL");
    char nickname[80], type[1], data_id[8], data_table[18];
    int version = 0;
    Pair pair = fresh_pair();
    if (dmbrid(coid, compid, table.data(), nickname, &version, type, data_id, data_table, pair.data(), &ier,
               sizeof coid, sizeof compid, table.size(), sizeof nickname, sizeof type, sizeof data_id,
               sizeof data_table))
        return report(ier);
    std::printf("found model %.*s in the database: part X'%s', model X'%s', version %d\n",
                int(host::rtrim({nickname, sizeof nickname}).size()), nickname, hex({coid, 8}).c_str(),
                hex({compid, 8}).c_str(), version);
    return library ? read_back(coid, compid, library, into) : 0;
}

// The volume of a stored model, written into the volume columns of its model row and its reference
// box by the space requests' update, and committed. With a library, the update measures the model
// of the library it was stored from; without, it reads the stored model from the database itself
// and then brings the part's own volumes (its row of PART_LIST) up to date.
int model_volume(const char* library, const char* name) {
    host::Name8 ddn;
    if (library) {
        if (!read_model(library, name, ddn)) return 1;
    } else {
        // The update reads the model into a session of its own work area.
        host::mmsession::start_session();
    }
    int ier = 0;
    DatabaseSession session;
    if (!session.open(&ier)) return report(ier);
    char coid[8], compid[8];
    if (!stored_ids(name, coid, compid)) return 1;
    using Update = int(const char*, const char*, const char*, const char*, int*, std::size_t, std::size_t,
                       std::size_t, std::size_t);
    static const host::Bound<Update> csbubb{"SPACEOPS", "CSBUBB"};
    static const host::Bound<int(const int*, const char*, const char*, const char*, const char*, int*, std::size_t,
                                 std::size_t, std::size_t, std::size_t)>
        csbubb1{"SPACEOPS", "CSBUBB1"};
    const host::Fixed<8> env(kDefaultDatabase);
    const host::Fixed<18> table("VELKA_MODEL"), parts("PART_LIST");
    const int n = 1;
    const int r = library ? csbubb1(&n, coid, compid, env.data(), table.data(), &ier, sizeof coid, sizeof compid,
                                    env.size(), table.size())
                          : csbubb(coid, compid, env.data(), table.data(), &ier, sizeof coid, sizeof compid,
                                   env.size(), table.size());
    if (r || ier) return report(ier);
    if (!library && (csbubb(coid, compid, env.data(), parts.data(), &ier, sizeof coid, sizeof compid, env.size(),
                            parts.size()) ||
                     ier))
        return report(ier);
    if (!session.commit(&ier)) return report(ier);
    std::printf("volume of model %s written into its model row%s\n", name,
                library ? "" : ", and its part's volumes into the part's row");
    return 0;
}

// The model reader's road for ".dxf" and ".dwg": a new model filled by the exchange module's
// WG2REA, bound by name, then written into the library.
int model_import(const char* file, const char* library, const char* name) {
    if (!model_name_fits(name)) return 1;
    int ier = 0;
    host::Name8 ddn;
    if (!library_ddn(library, ddn, &ier)) return ier ? report(ier) : 1;
    const std::string_view path(file);
    if (path.size() > 1024) {
        std::fprintf(stderr, "vlkhost: file name longer than 1024 characters\n");
        return 1;
    }
    const int n = 1, one = 1;
    host::model::put(n, host::model::make_model(100000.0, 1.0));
    const host::Fixed<1024> field(path);
    static const host::Bound<int(const int*, const int*, const char*, int*, std::size_t)> wg2rea{
        "DREXIM", "WG2REA"};
    const int length = static_cast<int>(path.size());
    // An import that left entities out still gives the model what it made, and says so last.
    if (wg2rea(&n, &length, field.data(), &ier, field.size()) || (ier && ier != host::err::kExchangeLeftOut)) {
        report(ier);
        name_exchange_log(path);
        return 1;
    }
    const bool partial = ier == host::err::kExchangeLeftOut;
    const std::string loss = partial ? host::error_message(ier) : std::string();
    if (partial) guerjo();
    const host::Fixed<host::kModelNameLen> model(name);
    ier = 0;
    if (gimwri(&n, ddn.data(), model.data(), &one, &one, &ier, ddn.size(), model.size()))
        return report(ier);
    std::printf("%s imported into model %s of %s: %d elements\n", file, name, library,
                host::model::slot(n)->elements());
    if (partial) {
        std::printf("not all of %s was imported: %s\n", file, loss.c_str());
        std::fflush(stdout);
        name_exchange_log(path);
        return 1;
    }
    return 0;
}

// One line of standard input without its line end; asked for with no echo on a terminal.
bool read_password(const char* prompt, std::string& out) {
    const bool tty = ::isatty(STDIN_FILENO) == 1;
    termios saved{};
    if (tty) {
        std::fputs(prompt, stderr);
        std::fflush(stderr);
        if (::tcgetattr(STDIN_FILENO, &saved) != 0) return false;
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) != 0) return false;
    }
    out.clear();
    int c;
    // The whole line is read; one past any password's length is kept to be refused as too long.
    while ((c = std::getchar()) != EOF && c != '\n')
        if (out.size() <= 256) out.push_back(char(c));
    if (tty) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fputc('\n', stderr);
    }
    if (!out.empty() && out.back() == '\r') out.pop_back();
    return c == '\n' || (c == EOF && !out.empty());
}

int logon_add(const char* folder, const char* group, const char* user) {
    std::string password, again;
    const bool tty = ::isatty(STDIN_FILENO) == 1;
    bool read = read_password("Password: ", password);
    if (read && tty) read = read_password("Password again: ", again) && again == password;
    std::string why;
    const bool written = read && host::report::add_logon(folder, group, user, password,
                                                         host::report::interactive_limits(), why);
    ::explicit_bzero(password.data(), password.size());
    ::explicit_bzero(again.data(), again.size());
    if (!read) {
        std::fprintf(stderr, "vlkhost: %s\n", tty ? "the two passwords differ" : "no password on standard input");
        return 1;
    }
    if (!written) {
        std::fprintf(stderr, "vlkhost: the logon of %s is not written: %s\n", user, why.c_str());
        return 1;
    }
    std::printf("logon of %s of group %s written to %s/logons\n", user, group, folder);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage(stderr);
    const std::string_view cmd = argv[1];
    if (cmd == "help" || cmd == "--help" || cmd == "-h") return usage(stdout);
    if (cmd == "header" && argc == 3) return show_header(argv[2]);
    if (cmd == "call") return call(argc - 2, argv + 2);
    if (cmd == "detail-space" && argc == 5) return detail_space(argv[2], argv[3], argv[4]);
    if (cmd == "extract" && (argc == 4 || argc == 5)) return extract(argv[2], argv[3], argc == 5 ? argv[4] : "PE");
    if (cmd == "dialogue" && argc == 4) return dialogue(argv[2], argv[3], nullptr, nullptr);
    if (cmd == "dialogue" && argc == 6) return dialogue(argv[2], argv[3], argv[4], argv[5]);
    if (cmd == "script-capture" && argc == 8)
        return script_capture(argv[2], argv[3], argv[4], argv[5], argv[6], argv[7]);
    if (cmd == "script-replay" && argc == 7) return script_replay(argv[2], argv[3], argv[4], argv[5], argv[6]);
    if (cmd == "skin-surface" && (argc == 8 || argc == 10)) return skin_surface(argc - 2, argv + 2);
    if (cmd == "modules" && argc == 2) return list_modules();
    if (cmd == "logon-add" && argc == 5) return logon_add(argv[2], argv[3], argv[4]);
    if (cmd == "batch" && (argc == 3 || argc == 4)) return batch(argv[2], argc == 4 ? argv[3] : nullptr);
    if (cmd == "model-build" && argc == 5) return model_build(argv[2], argv[3], argv[4]);
    if (cmd == "model-print" && argc == 4) return model_print(argv[2], argv[3]);
    if (cmd == "model-export" && argc == 5) return model_export(argv[2], argv[3], argv[4]);
    if (cmd == "model-write" && argc == 5) return model_write(argv[2], argv[3], argv[4]);
    if (cmd == "model-import" && argc == 5) return model_import(argv[2], argv[3], argv[4]);
    if (cmd == "database-create" && argc == 2) return database_create();
    if (cmd == "model-store" && argc == 4) return model_store(argv[2], argv[3]);
    if (cmd == "db-commands" && argc == 3) return db_commands(argv[2]);
    if (cmd == "model-volume" && argc == 4) return model_volume(argv[2], argv[3]);
    if (cmd == "model-volume" && argc == 3) return model_volume(nullptr, argv[2]);
    if (cmd == "model-find" && argc == 3) return model_find(argv[2]);
    if (cmd == "model-find" && argc == 5) return model_find(argv[2], argv[3], argv[4]);
    return usage(stderr);
}
