#pragma once
// A memory stream written by the attribute-data writers: a complex object's own row and three
// component rows of two tables, with what was written kept for comparison.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/errors/errors.h"
#include "pdstream/pdstream.h"
#include "pdstream/tests/own_routines.h"
#include "host/dbdriver/dbca.h"

namespace pdstest {

using Dati = int(const int*, const char*, char*, int*, const int*, const int*, const char*,
                 const char*, int*, std::size_t, std::size_t, std::size_t, std::size_t);
const host::Bound<Dati> dmdati{"PDSTREAM", "DMDATI"};
const host::Bound<decltype(::dmwadc)> dmwadc{"PDSTREAM", "DMWADC"};
const host::Bound<decltype(::dmwada)> dmwada{"PDSTREAM", "DMWADA"};
const host::Bound<decltype(::dmwadd)> dmwadd{"PDSTREAM", "DMWADD"};
const host::Bound<decltype(::dmlbal)> dmlbal{"PDSTREAM", "DMLBAL"};
const host::Bound<decltype(::dmlbre)> dmlbre{"PDSTREAM", "DMLBRE"};
const host::Bound<decltype(::dmlbde)> dmlbde{"PDSTREAM", "DMLBDE"};
const host::Bound<int()> dmtkof{"PDSTREAM", "DMTKOF"};
auto* const dmlwdi = pdstest::routine<decltype(::dmlwdi)>("dmlwdi");
const host::Bound<int(const char*, const int*, const int*, qdb::Dbca*, std::size_t)> oopen2{
    "QDBFRONT", "OOPEN2"};
const host::Bound<int(const char*, int*, qdb::Dbca*, std::size_t)> oclos{"QDBFRONT", "OCLOS"};
const host::Bound<int(const char*, host::A32*, int*, qdb::Dbca*, std::size_t)> dblabr{"QDBFRONT",
                                                                                      "DBLABR"};

inline std::string fixed(const std::string& s, std::size_t n) {
    std::string v = s.substr(0, n);
    v.resize(n, ' ');
    return v;
}

const std::string kStream = ":0MEMXXREADS       ", kData = ":0DATAXXROW        ",
                  kSqlda = ":0SQLDAXXROW       ", kGot = ":0DATAXXGOT        ",
                  kGotSqlda = ":0SQLDAXXGOT       ";

struct Label {
    int result = -1, length = 0;
    std::string kind, bytes;
};

class StreamWriter {
  public:
    void close() {
        int ildstr = 0;
        qdb::Dbca ca{};
        oclos(kStream.data(), &ildstr, &ca, 19);
    }
    static Label label(const std::string& name) {
        Label l;
        int addr = 0, ier = 0;
        char kind[57];
        l.result = dmlbre(name.data(), &l.length, kind, &addr, &ier, 19, 57);
        if (l.result == 0) {
            l.kind.assign(kind, 57);
            l.bytes.assign(static_cast<const char*>(host::ptr(host::A32(addr))),
                           std::size_t(l.length));
        }
        return l;
    }
    // One row of one CHAR attribute of the value given, written as a component row of the table.
    void row(const std::string& table, const std::string& compid, const std::string& instance,
             const std::string& value) {
        int ier = 0;
        dmlbde(kData.data(), &ier, 19);
        dmlbde(kSqlda.data(), &ier, 19);
        guerjo();
        std::string names = fixed("C0", 30), values = fixed(value, 64);
        int len = int(value.size()), ind = 0, type = 452, count = 1;
        ASSERT_EQ(dmdati(&count, names.data(), values.data(), &len, &ind, &type, kData.data(),
                         kSqlda.data(), &ier, 30, 64, 19, 19),
                  0)
            << ier;
        const int two = 2, one = 1, rowlen = len;
        const std::string v = fixed("", 256);
        ASSERT_EQ(
            dmwadc(kStream.data(), &two, &ier, coid_.data(), instance.data(), "COMPROW1",
                   table.data(), compid.data(), "VALUE008", v.data(), 19, 8, 8, 8, 27, 8, 8, 256),
            0);
        ASSERT_EQ(dmwada(kStream.data(), &one, &ier, kSqlda.data(), &rowlen, 19, 19), 0) << ier;
        ASSERT_EQ(dmwadd(kStream.data(), &one, &ier, kData.data(), 19, 19), 0) << ier;
        sqlda_.emplace(table, label(kSqlda).bytes);  // the first of the table
        rows_.push_back(label(kData).bytes);
    }
    // The complex object's own row, then rows of two tables (the first twice), closed for reading.
    void write_stream(const std::string& compid = "CMP1    ") {
        int ier = 0, length = 20000;
        ASSERT_EQ(dmlbal(kStream.data(), &length, fixed("DSTREAM", 57).data(), &ier, 19, 57), 0)
            << ier;
        const int append = 0, write = 2, one = 1;
        qdb::Dbca ca{};
        oopen2(kStream.data(), &append, &write, &ca, 19);
        ASSERT_EQ(ca.dbcod, 0);
        const std::string v = fixed("", 256);
        ASSERT_EQ(dmwadc(kStream.data(), &one, &ier, coid_.data(), "INST0001", "", "", "", "",
                         v.data(), 19, 8, 8, 0, 0, 0, 0, 256),
                  0);
        row(t1_, compid, "INST0001", "first part");
        row(t2_, "CMP2    ", "INST0001", "the model");
        row(t1_, compid, "INST0002", "other part");
        close();
        ASSERT_EQ(dmlwdi(t1_.data(), coid_.data(), compid.data(), &ier, 27, 8, 8), 0);
    }

  protected:
    std::string coid_ = "OBJ1    ", t1_ = fixed("OWNER.PARTS", 27), t2_ = fixed("OWNER.MODELS", 27);
    std::map<std::string, std::string> sqlda_;
    std::vector<std::string> rows_;
};

}  // namespace pdstest
