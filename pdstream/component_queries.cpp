// The columns of one stored row without any SQL of the caller's: the row of an identifier
// extracted through a memory stream, or a row already held in a descriptor and a data label.
#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "host/binder/binder.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "pdstream/pdstream.h"
#include "pdstream/tables.h"
#include "pdstream/trace.h"
#include "pdstream/bindings.h"

namespace {

using namespace pdstream;

const host::Bound<int(const char*, char*, char*, char*, int*, char*, int*, int*, std::size_t, std::size_t,
                      std::size_t, std::size_t, std::size_t)>
    dmuqid{"PDSQLCOR", "DMUQID"};
using pdstream::dbchhx;

constexpr int kNoRowComponentQueries = 16176, kNoWorkArray = 16263, kFixedWork = 50;
constexpr std::size_t kNameComponentQueries = 30, kValueComponentQueries = 256, kIdComponentQueries = 8, kHexLiteral = 19, kQualifiedComponentQueries = 27;

// The located lengths: a fixed array for the usual row, host storage for a wider one.
class WorkLengths {
  public:
    int make(int count, int* ier) {
        if (count <= kFixedWork) return at_ = fixed_.data(), 0;
        const int kind = 2;
        int index = 0, err = 0;
        if (altes(host::table_anchor(), &kind, &count, &index, &handle_, &err) || err != 0) {
            handle_ = 0;
            return host::fail(ier, kNoWorkArray);
        }
        at_ = host::table_at<int>(host::table_anchor(), index, sizeof(int));
        return 0;
    }
    ~WorkLengths() {
        int e = 0;
        if (handle_ != 0) detes(&handle_, &e);
    }
    int* data() const { return at_; }

  private:
    std::array<int, kFixedWork> fixed_{};
    int* at_ = nullptr;
    int handle_ = 0;
};

int attributes(const char* sqldalabel, const char* datalabel, int capacity, int component, int* count, char* names,
               int* namelengths, char* values, int* types, int* valuelengths, int* indicators, int* ier) {
    *ier = 0;
    *count = 0;
    if (capacity < 1 || component < 1) return host::fail(ier, kBadMode);
    // More columns than capacity is only a warning here: locating the listed ones then fails.
    if (dmdali(sqldalabel, &capacity, count, names, namelengths, ier, kLabelName, kNameComponentQueries) == 1) return 1;
    if (*ier == kListCut) {
        if (host::pending_error() == kListCut) guerjo();
        *ier = 0;
    }
    WorkLengths lengths;
    if (lengths.make(*count, ier)) return 1;
    // The positions are not wanted: the indicators hold them until the values are read.
    if (dmdare(sqldalabel, count, names, namelengths, lengths.data(), indicators, indicators, types, ier,
               kLabelName, kNameComponentQueries) != 0)
        return 1;
    return dmdatx(datalabel, sqldalabel, &component, count, names, lengths.data(), values, valuelengths, indicators,
                  types, ier, kLabelName, kLabelName, kNameComponentQueries, kValueComponentQueries);
}

// The three work labels of the query, any leftover of their names freed.
struct WorkLabels {
    char sqlda[kLabelName], data[kLabelName], stream[kLabelName];
    int make(int* ier) {
        const int zero = 0;
        const char* parts[] = {"TMP1", "TMP2", "TMP3"};
        char* names[] = {sqlda, data, stream};
        for (int i = 0; i < 3; ++i)
            if (dmuglb(&zero, &zero, parts[i], "DMUQCP_LABEL", &zero, names[i], ier, 4, 12, kLabelName)) return 1;
        made = true;
        return 0;
    }
    // The labels the query made go again; their own outcome does not change the call's.
    ~WorkLabels() {
        if (!made) return;
        for (const char* name : {stream, sqlda, data}) {
            int ignored = 0;
            if (find_label(name) != 0) dmlbde(name, &ignored, kLabelName);
        }
    }
    bool made = false;
};

int query_component_queries(const char* rowid, int capacity, int* count, char* names, int* namelengths, char* values, int* types,
          int* valuelengths, int* indicators, int* ier) {
    *ier = 0;
    *count = 0;
    if (capacity < 1) return host::fail(ier, kBadMode);
    char coid[kIdComponentQueries], compid[kIdComponentQueries], env[8], table[18];
    int envlen = 0, tablen = 0;
    if (dmuqid(rowid, coid, compid, env, &envlen, table, &tablen, ier, 42, kIdComponentQueries, kIdComponentQueries, sizeof env, sizeof table))
        return 1;
    std::string qualified = std::string(env, std::size_t(envlen)) + "." + std::string(table, std::size_t(tablen));
    qualified.resize(kQualifiedComponentQueries, ' ');
    WorkLabels labels;
    if (labels.make(ier)) return 1;
    // The identifiers are any bytes: as hexadecimal literals no byte of them changes the clause.
    char hexcoid[kHexLiteral], hexcompid[kHexLiteral];
    dbchhx(coid, hexcoid, kIdComponentQueries, kHexLiteral);
    dbchhx(compid, hexcompid, kIdComponentQueries, kHexLiteral);
    std::string condition = "$COID = " + std::string(hexcoid, kHexLiteral) + " AND $COMPID = " +
                            std::string(hexcompid, kHexLiteral);
    const int one = 1, tables = 1;
    if (dmdsxs(labels.stream, &one, &one, &one, &one, &tables, qualified.data(), condition.data(), ier, kLabelName,
               kQualifiedComponentQueries, condition.size()))
        return 1;
    const int none = 0;
    int rows = 0;
    const char blank[kNameComponentQueries + 512] = {};
    if (dmdsre(labels.stream, qualified.data(), labels.sqlda, labels.data, &none, blank, blank + kNameComponentQueries, &rows, ier,
               kLabelName, kQualifiedComponentQueries, kLabelName, kLabelName, kNameComponentQueries, 512))
        return 1;
    if (rows == 0) return host::fail(ier, kNoRowComponentQueries);
    const int first = 1;
    return dmuqat(labels.sqlda, labels.data, &capacity, &first, count, names, namelengths, values, types,
                  valuelengths, indicators, ier, kLabelName, kLabelName, kNameComponentQueries, kValueComponentQueries);
}

}  // namespace

extern "C" {

int dmuqcp(const char* rowid, const int* capacity, int* count, char* names, int* namelengths, char* values,
           int* types, int* valuelengths, int* indicators, int* ier, std::size_t, std::size_t, std::size_t) {
    static host::dmtrace::Block b = host::dmtrace::block("DMUQCP");
    const Traced t(b);
    return t.exit(query_component_queries(rowid, *capacity, count, names, namelengths, values, types, valuelengths, indicators, ier),
                  ier);
}

int dmuqat(const char* sqldalabel, const char* datalabel, const int* capacity, const int* component, int* count,
           char* names, int* namelengths, char* values, int* types, int* valuelengths, int* indicators, int* ier,
           std::size_t, std::size_t, std::size_t, std::size_t) {
    static host::dmtrace::Block b = host::dmtrace::block("DMUQAT");
    const Traced t(b);
    return t.exit(attributes(sqldalabel, datalabel, *capacity, *component, count, names, namelengths, values, types,
                             valuelengths, indicators, ier),
                  ier);
}

}  // extern "C"
