/*
 * Lets a test seed, read and remove pool variables through entry points bound from QDBFRONT. Each
 * access first obtains a 27-byte pool token from DBSVGP and passes it on with the name and its
 * length. Successful writes are remembered, and clear() or the destructor removes exactly those
 * names, so the object must be cleared or destroyed while the session is still usable.
 */
#pragma once
// Variables of the session's "GLOBAL" pool written and removed straight through the SQL layer,
// as the session's other modules leave them; each test removes what it wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/dbdriver/dbca.h"

namespace pdtest {

class GlobalPool {
public:
    // clear() also empties the list, so after an explicit call the destructor has nothing left to
    // remove.
    ~GlobalPool() { clear(); }

    void set(const std::string& name, const std::string& value) {
        static const host::Bound<int(char*, const char*, const int*, const char*, const int*, qdb::Dbca*,
                                     std::size_t, std::size_t, std::size_t)>
            dbsvwr{"QDBFRONT", "DBSVWR"};
        std::string p = pool();
        qdb::Dbca ca{};
        const int ln = int(name.size()), lv = int(value.size());
        dbsvwr(p.data(), name.data(), &ln, value.data(), &lv, &ca, 27, name.size(), value.size());
        // A failed ASSERT leaves only this function: the name is not recorded, and the calling
        // test runs on.
        ASSERT_EQ(ca.dbcod, 0);
        written_.push_back(name);
    }
    static void forget(const std::string& name) {
        static const host::Bound<int(const char*, const char*, const int*, qdb::Dbca*, std::size_t, std::size_t)>
            dbsvde{"QDBFRONT", "DBSVDE"};
        std::string p = pool();
        qdb::Dbca ca{};
        const int n = int(name.size());
        // The resulting code is not looked at, so removing a name that is already gone passes
        // silently.
        dbsvde(p.data(), name.data(), &n, &ca, 27, name.size());
    }
    // The value of a variable; "" when there is none.
    static std::string get(const std::string& name) {
        static const host::Bound<int(char*, const char*, const int*, char*, const int*, int*, qdb::Dbca*,
                                     std::size_t, std::size_t, std::size_t)>
            dbsvre{"QDBFRONT", "DBSVRE"};
        std::string p = pool();
        char value[256];
        qdb::Dbca ca{};
        const int n = int(name.size()), room = int(sizeof value);
        int got = 0;
        dbsvre(p.data(), name.data(), &n, value, &room, &got, &ca, 27, name.size(), sizeof value);
        // The reported length is clamped to 0..256 before it sizes the copy. An error code also
        // yields "", so a caller cannot tell it from an empty value.
        return ca.dbcod == 0 ? std::string(value, std::size_t(std::clamp(got, 0, room))) : std::string();
    }
    // Removes what was written; before the session ends.
    void clear() {
        for (const std::string& n : written_) forget(n);
        written_.clear();
    }

private:
    static std::string pool() {
        static const host::Bound<int(const char*, char*, qdb::Dbca*, std::size_t, std::size_t)> dbsvgp{"QDBFRONT",
                                                                                                     "DBSVGP"};
        char p[27];
        qdb::Dbca ca{};
        dbsvgp("GLOBAL    ", p, &ca, 10, 27);
        // The explicit length keeps all 27 bytes, including any zero byte.
        return std::string(p, 27);
    }
    std::vector<std::string> written_;
};

}  // namespace pdtest
