// The project of the object the host designates, read from the project table with a cursor.
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/dmdict/dmdict.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/globals/globals.h"
#include "host/lists/lists.h"
#include "pdqryobj/descriptors.h"
#include "pdstream/pdstream.h"
#include "pdstream/statement_run.h"
#include "pdstream/trace.h"

namespace {

using pdqry::Buffer;

constexpr int kNoProjectRow = 16111, kFetchEnd = 2;
constexpr std::size_t kProject = 80, kHex = 19, kId = 8, kText = 160;
const std::string_view kTable = "VELKA.PROJECT              ";
const host::Bound<int(const char*, char*, std::size_t, std::size_t)> dbchhx{"QDBFRONT", "DBCHHX"};

// What the fetch writes through addresses: host storage.
struct Fetched {
    alignas(8) unsigned char described[qdb::sqlda_size(1)];
    char statement[kText];
    char project[kProject];
    host::be_i16 indicator;
};
Fetched& fetched() {
    static Fetched* f = host::arena_new<Fetched>("pdstream: no host storage for the project read");
    return *f;
}

// The host table of dmklpj, freed on every end.
struct HostTable {
    int handle = 0;
    ~HostTable() {
        int e = 0;
        if (handle != 0) detes(&handle, &e);
    }
};

}  // namespace

extern "C" {

int dmippr(char* project, int* ier, std::size_t project_len) {
    static host::dmtrace::Block block = host::dmtrace::block("DMIPPR");
    const pdstream::Traced t(block);
    std::memset(project, ' ', project_len);
    *ier = 0;
    Fetched& f = fetched();
    pdsql::ErrorPair& p = pdstream::module_pair();
    const auto run = [&](std::string_view s) { return Buffer(f.statement, kText).put(1, s).run(p); };

    char coid[kId];
    {
        HostTable table;
        int position = 0;
        if (dmklpj("PRJ     ", &table.handle, &position, ier, 8)) return t.exit(1, ier);
        const unsigned char* at = host::table_at(host::ensor().bytes().data(), position, 8);
        std::memcpy(coid, at + 8, kId);
    }
    qdb::Sqlda& d = pdqry::head(f.described, 1, 1);
    if (pdqry::label("VLK_SQDA1", f.described, int(sizeof f.described), p)) return dmbver(&p, ier), t.exit(1, ier);
    // On any later end the cursor and the label go, so that the next call can declare them again.
    const auto give_back = [&] {
        pdsql::ErrorPair scratch{};
        Buffer(f.statement, kText).put(1, "CLOSE CURS1").run(scratch);
        Buffer(f.statement, kText).put(1, "PURGE CURS1").run(scratch);
        pdqry::drop("VLK_SQDA1", scratch);
        return t.exit(1, ier);
    };
    const auto failed = [&] {
        dmbver(&p, ier);
        return give_back();
    };
    // The identifier goes into the statement as a hexadecimal literal: no value changes it.
    char hex[kHex];
    dbchhx(coid, hex, kId, kHex);
    char environment[8];
    if (dmqdi2(kTable.data(), environment, ier, kTable.size(), sizeof environment)) return give_back();
    const std::string declare = "DECLARE CURS1 CURSOR FOR SELECT S_PROJECT FROM " + std::string(kTable) +
                                " WHERE $COID = " + std::string(hex, kHex);
    if (run(declare) == 1) return failed();
    std::memset(f.project, ' ', kProject);
    f.indicator = 0;
    pdqry::entry(d.var[0], 452, int(kProject), f.project, &f.indicator);
    if (run("OPEN CURS1") == 1) return failed();
    const int r = run("FETCH CURS1 USING DESCRIPTOR :VLK_SQDA1");
    if (r == kFetchEnd) return *ier = kNoProjectRow, give_back();
    if (r == 1) return failed();
    if (run("CLOSE CURS1") == 1 || run("PURGE CURS1") == 1) return failed();
    if (pdqry::dmlabd("VLK_SQDA1", &p, 9)) return failed();
    std::memcpy(project, f.project, std::min(project_len, kProject));
    return t.exit(0, ier);
}

}  // extern "C"
