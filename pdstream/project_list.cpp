// The projects of the project table listed through a memory stream, in two steps (how many, then
// their names), and the project of the object the host designates, read with a cursor.
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/dmdict/dmdict.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "host/lists/lists.h"
#include "pdqryobj/descriptors.h"
#include "pdstream/pdstream.h"
#include "pdstream/statement_run.h"
#include "pdstream/tables.h"
#include "pdstream/trace.h"
#include "pdstream/bindings.h"

namespace {

using pdqry::Buffer;

constexpr int kNoProjectRow = 16111, kFetchEnd = 2;
constexpr std::size_t kProject = 80, kHex = 19, kIdProjectList = 8, kTextProjectList = 160;
const std::string_view kTableProjectList = "VELKA.PROJECT              ";
using pdstream::dbchhx;
const host::Bound<int(char*, const char*, int*, std::size_t, std::size_t)> dbc2fv{"QDBFRONT", "DBC2FV"};

// The list's stream lives from a successful count to the next listing; its work labels inside one call.
constexpr char kListStream[] = ":$$$PROJ           ", kListSqlda[] = "$$$SQLDAVELKAPROJET",
               kListData[] = "$$$DATAVELKAPROJET ";
static_assert(sizeof kListStream == pdstream::kLabelName + 1 && sizeof kListSqlda == pdstream::kLabelName + 1 &&
              sizeof kListData == pdstream::kLabelName + 1);
constexpr int kFewerProjects = 6126, kNothingSelected = 16176, kNoDescriptorProjectList = 16454;
constexpr std::size_t kClause = 8000, kNameProjectList = 30, kFilterValue = 512, kVarying = 82;

// Drops the labels named; what each drop answers stays out of the caller's error.
void drop_all(std::initializer_list<const char*> labels) {
    for (const char* name : labels) {
        if (pdstream::find_label(name) == 0) continue;
        int ignored = 0;
        dmlbde(name, &ignored, pdstream::kLabelName);
    }
}

// The project table's rows read back from the list's stream into the work labels.
int read_list(int* rows, int* ier) {
    const int none = 0;
    const char blank[kNameProjectList + kFilterValue] = {};
    return dmdsre(kListStream, kTableProjectList.data(), kListSqlda, kListData, &none, blank, blank + kNameProjectList, rows, ier,
                  pdstream::kLabelName, kTableProjectList.size(), pdstream::kLabelName, pdstream::kLabelName, kNameProjectList,
                  kFilterValue);
}

// What the fetch writes through addresses: host storage.
struct Fetched {
    alignas(8) unsigned char described[qdb::sqlda_size(1)];
    char statement[kTextProjectList];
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

int dmipnp(int* count, int* ier) {
    static host::dmtrace::Block block = host::dmtrace::block("DMIPNP");
    const pdstream::Traced t(block);
    *ier = 0;
    *count = 0;
    const auto failed = [&] {
        drop_all({kListStream, kListData, kListSqlda});
        return t.exit(1, ier);
    };
    char environment[8];
    if (dmqdi2(kTableProjectList.data(), environment, ier, kTableProjectList.size(), sizeof environment)) return failed();
    std::string clause = "S_PROJECT <>'META-PROJECT'";
    clause.resize(kClause, ' ');
    const int one = 1;
    int rows = 0;
    if (dmdsxs(kListStream, &one, &one, &one, &one, &one, kTableProjectList.data(), clause.data(), ier, pdstream::kLabelName,
               kTableProjectList.size(), kClause)) {
        // The front end finds no row to select: no project, an answer and not a failure. The
        // stream's label stays for the listing.
        if (*ier != kNothingSelected) return failed();
        if (host::pending_error() == kNothingSelected) guerjo();
    } else if (read_list(&rows, ier)) {
        return failed();
    }
    drop_all({kListData, kListSqlda});
    *count = rows;
    *ier = 0;
    return t.exit(0, ier);
}

int dmiplp(const int* count, char* names, int* ier, std::size_t names_len) {
    static host::dmtrace::Block block = host::dmtrace::block("DMIPLP");
    const pdstream::Traced t(block);
    *ier = 0;
    host::clear_gmacer_params();
    const auto failed = [&] {
        drop_all({kListStream, kListData, kListSqlda});
        return t.exit(1, ier);
    };
    int length = 0, address = 0;
    char kind[pdstream::kLabelKind];
    if (dmlbre(kListStream, &length, kind, &address, ier, pdstream::kLabelName, pdstream::kLabelKind))
        return failed();
    char environment[8];
    if (dmqdi2(kTableProjectList.data(), environment, ier, kTableProjectList.size(), sizeof environment)) return failed();
    int rows = 0;
    // A stream without the table's descriptor holds no project.
    if (read_list(&rows, ier)) {
        if (*ier != kNoDescriptorProjectList) return failed();
        if (host::pending_error() == kNoDescriptorProjectList) guerjo();
        *ier = 0;
    }
    if (rows < *count) {
        *ier = host::post_error(kFewerProjects, {}, {*count, rows});
        return failed();
    }
    const char attribute[] = "S_PROJECT                     ";
    static_assert(sizeof attribute == kNameProjectList + 1);
    const int one = 1, varying = int(kVarying);
    for (int i = 1; i <= *count; ++i) {
        char value[kVarying];
        int valuelength = 0, indicator = 0, type = 0;
        if (dmdatx(kListData, kListSqlda, &i, &one, attribute, &varying, value, &valuelength, &indicator, &type, ier,
                   pdstream::kLabelName, pdstream::kLabelName, kNameProjectList, kVarying))
            return failed();
        int code = 0;
        char* name = names + std::size_t(i - 1) * names_len;
        if (dbc2fv(name, value, &code, names_len, kVarying) || code != 0) {
            dberab();
            *ier = code != 0 ? code : host::err::kBadLength;
            return failed();
        }
    }
    // The listing ends the list: a later one needs a new count. An empty list never made its
    // work labels.
    for (const char* name : {kListStream, kListData, kListSqlda})
        if (pdstream::find_label(name) != 0 && dmlbde(name, ier, pdstream::kLabelName)) return failed();
    return t.exit(0, ier);
}

int dmippr(char* project, int* ier, std::size_t project_len) {
    static host::dmtrace::Block block = host::dmtrace::block("DMIPPR");
    const pdstream::Traced t(block);
    std::memset(project, ' ', project_len);
    *ier = 0;
    Fetched& f = fetched();
    pdsql::ErrorPair& p = pdstream::module_pair();
    const auto run = [&](std::string_view s) { return Buffer(f.statement, kTextProjectList).put(1, s).run(p); };

    char coid[kIdProjectList];
    {
        HostTable table;
        int position = 0;
        if (dmklpj("PRJ     ", &table.handle, &position, ier, 8)) return t.exit(1, ier);
        const unsigned char* at = host::table_at(host::ensor().bytes().data(), position, 8);
        std::memcpy(coid, at + 8, kIdProjectList);
    }
    qdb::Sqlda& d = pdqry::head(f.described, 1, 1);
    if (pdqry::label("VLK_SQDA1", f.described, int(sizeof f.described), p)) return dmbver(&p, ier), t.exit(1, ier);
    // On any later end the cursor and the label go, so that the next call can declare them again.
    const auto give_back = [&] {
        pdsql::ErrorPair scratch{};
        Buffer(f.statement, kTextProjectList).put(1, "CLOSE CURS1").run(scratch);
        Buffer(f.statement, kTextProjectList).put(1, "PURGE CURS1").run(scratch);
        pdqry::drop("VLK_SQDA1", scratch);
        return t.exit(1, ier);
    };
    const auto failed = [&] {
        dmbver(&p, ier);
        return give_back();
    };
    // The identifier goes into the statement as a hexadecimal literal: no value changes it.
    char hex[kHex];
    dbchhx(coid, hex, kIdProjectList, kHex);
    char environment[8];
    if (dmqdi2(kTableProjectList.data(), environment, ier, kTableProjectList.size(), sizeof environment)) return give_back();
    const std::string declare = "DECLARE CURS1 CURSOR FOR SELECT S_PROJECT FROM " + std::string(kTableProjectList) +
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
