#pragma once
// The data-management session of the benches: a new SQLite file in the bench's folder, the site's
// declarations, the schema, and the site's exit naming the layer's long-field information table;
// and the loop that times only the work, each iteration on a new database.
#include <cstdio>
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "host/binder/binder.h"
#include "host/decl/decl.h"
#include "host/dmdict/dmdict.h"
#include "host/dbdriver/dbca.h"
#include "host/dbdriver/driver.h"

namespace dmbench {

// The bench's folder, with the long-field folder in it: on /dev/shm when there is one, where a
// sync costs nothing (the long-field files are synced one by one, a database at its commit).
inline const std::filesystem::path& folder(const char* name) {
    static const std::filesystem::path d = [name] {
        std::filesystem::path tmp = std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                              : std::filesystem::temp_directory_path();
        auto p = tmp / (std::string(name) + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(p / "lf");
        return p;
    }();
    return d;
}

// The site's exit naming the table of the layer's long-field information.
inline int site_table(const char*, const char*, const int*, char* owner, char* table, qdb::Dbca*, std::size_t,
                      std::size_t) {
    std::memcpy(owner, "QLMSYS  ", 8);
    std::memcpy(table, "LF_INFO           ", 18);
    return 0;
}

// A statement run on the bench's pair: 0, or the failure.
using Exec = int (*)(const std::string&);

// A connected session on the new file `file` of the folder `dir` for the environment `env`, with
// the declarations beside its ruleset and the schema script run; false with the step in why.
// With host true the session is opened as the host opens it, through its data-management
// interface (GDIDBA), which also makes the environment's dictionary ready.
inline bool start(const std::filesystem::path& dir, const char* file, const char* env, const std::string& declarations,
                  const std::string& schema, Exec exec, std::string& why, bool host = false) {
    using Conn = int(const char*, qdb::Dbca*, std::size_t);
    static const host::Bound<Conn> dbconn{"QDBFRONT", "DBCONN"};
    static const host::Bound<int(const char*, const int*, int*, std::size_t)> gdidba{"PDHOSTIF", "GDIDBA"};
    std::error_code ec;
    std::filesystem::remove(dir / file, ec);
    std::filesystem::remove_all(dir / "lf", ec);
    std::filesystem::create_directories(dir / "lf");
    ::setenv("VLK_DB", ("sqlite:" + (dir / file).string()).c_str(), 1);
    // The driver opens only a database that is there: an empty file is a new one.
    if (std::FILE* f = std::fopen(((dir / file).string()).c_str(), "a")) std::fclose(f);
    ::setenv("VLK_LF_DIR", (dir / "lf").c_str(), 1);
    host::decl::reset();
    host::decl::load_text(std::string("[VLKQLM]\nVLKQLM.DBCONN.") + env + ".RULESET STRING R1\n" + declarations);
    qdb::Dbca ca{};
    if (host) {
        const int roll = 1;
        int ier = 0;
        gdidba(env, &roll, &ier, std::strlen(env));
        ca.dbcod = ier;
    } else {
        dbconn(env, &ca, std::strlen(env));
    }
    if (ca.dbcod) return why = "connect", false;
    qdb::drv::run_script(schema, env, &ca);
    if (ca.dbcod) return why = "schema", false;
    // The symbol dictionary lives as long as the session.
    using Psym = int(const char*, const char*, const char*, std::size_t, std::size_t, std::size_t);
    int ier = 0;
    const host::binder::Module* m = host::binder::load("QDBFRONT", &ier);
    auto* dbpsym = m ? reinterpret_cast<Psym*>(dlsym(m->handle, "dbpsym")) : nullptr;
    if (!dbpsym) return why = "site exit", false;
    host::binder::register_routine("HMQ01L", "SITEQI", reinterpret_cast<void*>(&site_table));
    dbpsym("ORQILF            ", "HMQ01L  ", "SITEQI  ", 18, 8, 8);
    return exec("COMMIT WORK") == 0 || (why = "commit", false);
}

// The dictionary of a stored model's environment, as a site has it: the stored object a component
// type of the part list and the model table, and a table of projects naming the environment in a
// dictionary environment of its own (whose master table would be the projects'). Made after
// start, committed.
inline bool model_dictionary(const char* env, const char* dictionary, Exec exec, std::string& why) {
    qdb::Dbca ca{};
    qdb::drv::run_script(qdb::drv::stored_model_types_script(), env, &ca);
    if (ca.dbcod) return why = "object types", false;
    qdb::drv::run_script("CREATE TABLE &ENV.CONAME ($COID CHAR(8) NOT NULL, S_CONAME CHAR(27));\n"
                         "INSERT INTO &ENV.CONAME ($COID, S_CONAME) VALUES ('PRJ00001', '" + std::string(env) + ".');\n",
                         dictionary, &ca);
    if (ca.dbcod) return why = "projects", false;
    host::dmdict::set_environment("VELKA", dictionary);
    return exec("COMMIT WORK") == 0 || (why = "commit", false);
}

inline void stop(Exec exec, bool host = false) {
    using Disc = int(qdb::Dbca*);
    static const host::Bound<Disc> dbdisc{"QDBFRONT", "DBDISC"};
    static const host::Bound<int(char*, int*, std::size_t)> gdedba{"PDHOSTIF", "GDEDBA"};
    exec("ROLLBACK WORK");
    if (host) {
        char db[8];
        int ier = 0;
        gdedba(db, &ier, sizeof db);
        return;
    }
    qdb::Dbca ca{};
    dbdisc(&ca);
}

// Each iteration on a new session (start gives false with why, and stop ends it); only work,
// which gives false on a failure, is timed.
template <class Start, class Stop, class Work>
void timed(benchmark::State& state, Start start, Stop stop, Work work) {
    for (auto _ : state) {
        state.PauseTiming();
        std::string why;
        if (!start(why)) return state.SkipWithError(why.c_str());
        state.ResumeTiming();
        const bool ok = work();
        state.PauseTiming();
        stop();
        if (!ok) return state.SkipWithError("failed");
        state.ResumeTiming();
    }
}

// The benchmarks run, then the folder removed.
inline int run(int argc, char** argv, const std::filesystem::path& dir) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}

}  // namespace dmbench
