/*
 * Binds the PDHOSTIF session entries by module and entry name, so a test reaches them through the
 * host's binder. start() and HostSession both open a session through gdidba, and HostSession ends
 * it through gdedba, which lets the front end's connected fixture run on the host's entries. An
 * error comes back as a number, while its parameters stay in the host's global area, where
 * param_text() and param_int() read them before a test calls guerjo().
 */
#pragma once
// The host session routines as the host reaches them.
#include <gtest/gtest.h>

#include <string>

#include "host/binder/binder.h"
#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "host/journal/journal.h"
#include "host/dbdriver/dbca.h"
#include "qdbfront/sql/tests/session_fixture.h"

namespace pdhostif_test {

using Idba = int(const char*, const int*, int*, std::size_t);
using Edba = int(char*, int*, std::size_t);
using Ienv = int(const char*, int*, std::size_t);
using Iend = int(int*);
using Csta = int(char*, char*, char*, std::size_t, std::size_t, std::size_t);
using Cnxt = int(int*, int*);
using Cerr = int(const int*, const void*, const void*, int*);
inline const host::Bound<Idba> gdidba{"PDHOSTIF", "GDIDBA"};
inline const host::Bound<Edba> gdedba{"PDHOSTIF", "GDEDBA"};
inline const host::Bound<Ienv> gdienv{"PDHOSTIF", "GDIENV"};
inline const host::Bound<Iend> gdiend{"PDHOSTIF", "GDIEND"};
inline const host::Bound<Csta> gdcsta{"PDHOSTIF", "GDCSTA"};
inline const host::Bound<Cnxt> gdcnxt{"PDHOSTIF", "GDCNXT"};
inline const host::Bound<Cerr> gdcerr{"PDHOSTIF", "GDCERR"};

// The interactive-session flag in the module's own block.
inline void interactive(bool on) {
    int ier = 0;
    host::binder::resolve("PDHOSTIF", "GDIDBA", &ier);  // the module loaded, so that its block is known
    // Makes PDHOSTIF's block the current one until the function returns, so the flag lands there
    // and not in the caller's block.
    host::binder::ModuleScope in(host::binder::block_of("PDHOSTIF"));
    host::set_interactive_session(on);
}

// Fits the name to the 8 characters the entry takes ("DB-1" gains four blanks) and checks that the
// return value and ier agree on failure.
inline int start(const std::string& db, int roll) {
    std::string name = db;
    name.resize(8, ' ');
    int ier = -1;
    const int r = gdidba(name.data(), &roll, &ier, 8);
    EXPECT_EQ(r != 0, ier != 0) << db;
    return ier;
}

inline std::string param_text(int i = 0) {
    return std::string(host::gmacer().text(host::gm::kTexts + std::size_t(i) * host::gm::kTextLen, 8));
}
inline int param_int(int i = 0) { return host::gmacer().int_at(host::gm::kInts + std::size_t(i) * 4); }

inline const host::Bound<int(const char*, qdb::Dbca*, qdb::Dbca*, std::size_t)> layer_exec{"QDBFRONT", "DBEXEC"};

// A session of the front end opened and ended through the host's session entries.
class HostSession : public qdbtest::ConnectedSession {
protected:
    // The connect and disconnect callables return 0 and hand the host's error number over in
    // dbcod, so a host error reads like a database code.
    HostSession()
        : ConnectedSession([](const char* s, qdb::Dbca* a, qdb::Dbca* d, std::size_t n) { return layer_exec(s, a, d, n); },
                           [](const char* env, qdb::Dbca* ca, std::size_t n) {
                               *ca = qdb::Dbca{};
                               const int roll = 1;
                               int ier = 0;
                               gdidba(env, &roll, &ier, n);
                               ca->dbcod = ier;
                               return 0;
                           },
                           [](qdb::Dbca* a) {
                               char db[8];
                               int ier = 0;
                               gdedba(db, &ier, 8);
                               a->dbcod = ier;
                               return 0;
                           }) {}
};

}  // namespace pdhostif_test
