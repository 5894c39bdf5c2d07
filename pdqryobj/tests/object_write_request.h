#pragma once
// An object write as its callers lay it out, what it gives back, and the rows read back after it.
#include <string>
#include <utility>
#include <vector>

#include "host/binder/binder.h"
#include "pdqryobj/tests/fixed_texts.h"
#include "host/dbdriver/tests/driver_fixture.h"

namespace objtest {

using pdqtest::pad;
// The identifier literal of eight bytes.
using pdqtest::hex;

using Cols = std::vector<std::pair<std::string, std::string>>;

// Names of 18 and texts of 512 characters, the master columns first, with room for three more
// (filled with '#', which no write may take for its own).
struct Request {
    Request(const Cols& master, const Cols& object) : nmas(int(master.size())), nobj(int(object.size())) {
        for (const Cols* c : {&master, &object})
            for (const auto& [n, t] : *c) {
                names += pad(n, 18);
                texts += pad(t, 512);
            }
        names += std::string(3 * 18, '#');
        texts += std::string(3 * 512, '#');
    }
    int nmas, nobj;
    std::string names, texts;
};

struct Result {
    int r = -1, ier = -1;
    int flags[4] = {-1, -1, -1, -1};
    std::string coid = std::string(8, 'x'), compid = std::string(8, 'x');
};

using Rows = std::vector<std::vector<std::string>>;

// The rows of a select through the statement routines with the pair, each column as text
// without its trailing blanks ("<null>" for a null).
inline Rows rows(void* pair, const std::string& select, int columns) {
    static const host::Bound<int(const char*, void*, std::size_t)> dmexec{"PDSQLCOR", "DMEXEC"};
    static const host::Bound<int(const char*, const char*, void*, const int*, void*, std::size_t, std::size_t,
                                 std::size_t)>
        dmlabw{"PDSQLCOR", "DMLABW"};
    static const host::Bound<int(const char*, void*, std::size_t)> dmlabd{"PDSQLCOR", "DMLABD"};
    const auto exec = [&](const std::string& s) { return dmexec(s.data(), pair, s.size()); };
    Rows out;
    qdbtest::Da da(columns);
    for (int i = 0; i < columns; ++i) da.type(i, 449, 290);
    const int len = int(qdb::sqlda_size(columns));
    EXPECT_EQ(dmlabw(" ", "TEST_ROWS", da.get(), &len, pair, 1, 9, std::size_t(len)), 0);
    EXPECT_EQ(exec("DECLARE TR CURSOR FOR " + select), 0) << select;
    EXPECT_EQ(exec("OPEN TR"), 0);
    while (exec("FETCH TR USING DESCRIPTOR :TEST_ROWS") == 0) {
        std::vector<std::string> row;
        for (int i = 0; i < columns; ++i) {
            std::string t = da.ind(i) < 0 ? "<null>" : da.vtext(i);
            while (!t.empty() && t.back() == ' ') t.pop_back();
            row.push_back(t);
        }
        out.push_back(row);
    }
    exec("CLOSE TR");
    exec("PURGE TR");
    dmlabd("TEST_ROWS", pair, 9);
    return out;
}

}  // namespace objtest
