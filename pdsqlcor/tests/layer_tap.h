#pragma once
// A tap on the SQL layer's routines that this module calls: each call's text is kept, and a test
// may look at the outcome the routine left in the areas, or change the database's state just
// before the call. The taps take QDBFRONT's place with the binder before anything binds there,
// and hand every call on to QDBFRONT's own routine: a failure a test needs comes from the database
// (the driver's refusals on demand) or from a state the session really reaches.
#include <dlfcn.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/binder/binder.h"
#include "host/dbdriver/dbca.h"

namespace pdtest {

using qdb::Dbca;

struct Tap {
    std::vector<std::string> texts;  // the text (statement, label or stream name) of each call
    // After the call, to read: the text, the summary area and the detail area (the detail area
    // alone, as summary, for the label routines).
    std::function<void(std::string_view, const Dbca*, const Dbca*)> outcome;
    // Before the call: the text (so that a test may change the database's state under it).
    std::function<void(std::string_view)> before;
    void clear() { *this = Tap{}; }
};

inline std::map<std::string, Tap>& taps() {
    static std::map<std::string, Tap> t;
    return t;
}
inline Tap& tap(const std::string& routine) { return taps()[routine]; }

// QDBFRONT's own routine of that symbol.
inline void* real(const char* symbol) {
    int ier = 0;
    const host::binder::Module* m = host::binder::load("QDBFRONT", &ier);
    return m ? dlsym(m->handle, symbol) : nullptr;
}

template <const char* Name>
int tapped_exec(const char* text, Dbca* summary, Dbca* detail, std::size_t n) {
    static auto* fn = reinterpret_cast<int (*)(const char*, Dbca*, Dbca*, std::size_t)>(real(Name));
    Tap& t = tap(Name);
    t.texts.emplace_back(text, n);
    if (t.before) t.before(std::string_view(text, n));
    fn(text, summary, detail, n);
    if (t.outcome) t.outcome(std::string_view(text, n), summary, detail);
    return 0;
}

inline int tapped_dblabw(const char* name, void* area, const int* len, Dbca* dbca, std::size_t n) {
    static auto* fn = reinterpret_cast<int (*)(const char*, void*, const int*, Dbca*, std::size_t)>(real("dblabw"));
    Tap& t = tap("dblabw");
    t.texts.emplace_back(name, n);
    fn(name, area, len, dbca, n);
    if (t.outcome) t.outcome(std::string_view(name, n), dbca, dbca);
    return 0;
}

inline int tapped_dblabd(const char* name, Dbca* dbca, std::size_t n) {
    static auto* fn = reinterpret_cast<int (*)(const char*, Dbca*, std::size_t)>(real("dblabd"));
    Tap& t = tap("dblabd");
    t.texts.emplace_back(name, n);
    fn(name, dbca, n);
    if (t.outcome) t.outcome(std::string_view(name, n), dbca, dbca);
    return 0;
}

inline constexpr char kDbexec[] = "dbexec", kDbexc[] = "dbexc", kDbxdec[] = "dbxdec", kDbxfet[] = "dbxfet",
                      kDbxeye[] = "dbxeye", kDbxexe[] = "dbxexe", kDbxclo[] = "dbxclo";

inline bool install_taps() {
    auto put = [](const char* routine, void* fn) { host::binder::register_routine("QDBFRONT", routine, fn); };
    put("DBEXEC", reinterpret_cast<void*>(&tapped_exec<kDbexec>));
    put("DBEXC", reinterpret_cast<void*>(&tapped_exec<kDbexc>));
    put("DBXDEC", reinterpret_cast<void*>(&tapped_exec<kDbxdec>));
    put("DBXFET", reinterpret_cast<void*>(&tapped_exec<kDbxfet>));
    put("DBXEYE", reinterpret_cast<void*>(&tapped_exec<kDbxeye>));
    put("DBXEXE", reinterpret_cast<void*>(&tapped_exec<kDbxexe>));
    put("DBXCLO", reinterpret_cast<void*>(&tapped_exec<kDbxclo>));
    put("DBLABW", reinterpret_cast<void*>(&tapped_dblabw));
    put("DBLABD", reinterpret_cast<void*>(&tapped_dblabd));
    return true;
}
// Before main: nothing has bound QDBFRONT's routines yet.
inline const bool taps_installed = install_taps();

// Clears every tap: no text kept, nothing looked at.
inline void clear_taps() {
    for (auto& [name, t] : taps()) t.clear();
}

}  // namespace pdtest
