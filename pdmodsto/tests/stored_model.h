#pragma once
// A stored model as the model storage finds it: a catalogue row of VELKA_MODEL naming the long
// field of its data component, and that long field holding a stored model file (a 12-byte header
// of three big-endian lengths, then the three pieces), with the data-format codes of its
// information row. On SQLite or PostgreSQL (the test's parameter).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/dmdict/dmdict.h"
#include "host/endian.h"
#include "host/model/model.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/tests/host_session.h"
#include "pdsqlcor/tests/lf_site_table.h"
#include "host/dbdriver/dbca.h"
#include "host/dbdriver/driver.h"

namespace pdmtest {

using pdqtest::pad;

// A routine of the module that is not one of its entries, as the module holds it.
template <class F>
F* own_routine(const char* symbol) {
    int ier = 0;
    const host::binder::Module* m = host::binder::load("PDMODSTO", &ier);
    F* f = m ? reinterpret_cast<F*>(dlsym(m->handle, symbol)) : nullptr;
    if (!f) ADD_FAILURE() << symbol << " not in the module";
    return f;
}

inline const host::Bound<int(const char*, int*, std::size_t)> gdienv_{"PDHOSTIF", "GDIENV"};
inline const host::Bound<int(const char*, const int*, const char*, const char*, int*, std::size_t, std::size_t,
                             std::size_t)>
    dmbilf_{"PDSQLCOR", "DMBILF"};
inline const host::Bound<int(const char*, const char*, const char*, int*, std::size_t, std::size_t, std::size_t)>
    dmbiwf_{"PDSQLCOR", "DMBIWF"};
inline const host::Bound<int(const int*, const int*, int*)> dmbwlf_{"PDSQLCOR", "DMBWLF"};
inline const host::Bound<int(int*)> dmbplf_{"PDSQLCOR", "DMBPLF"};
inline const host::Bound<int(int*, char*, char*, char*, int*, std::size_t, std::size_t, std::size_t)> dmrvlf_{
    "PDSQLCOR", "DMRVLF"};
inline const host::Bound<int(const char*, const char*, const int*, const int*, const char*, const int*, const int*,
                             const int*, const char*, qdb::Dbca*, std::size_t, std::size_t, std::size_t, std::size_t)>
    orwrif_{"QDBFRONT", "ORWRIF"};

// The bytes of a model file piece as the host holds it in memory.
inline std::string bytes_of(const std::vector<host::model::Word>& w) {
    return std::string(reinterpret_cast<const char*>(w.data()), w.size() * 8);
}

// The 12-byte header of a stored model file of these pieces.
inline std::string file_header(const std::string& p1, const std::string& p2, const std::string& p3) {
    std::string h(12, '\0');
    host::store_be32(h.data(), std::uint32_t(p1.size()));
    host::store_be32(h.data() + 4, std::uint32_t(p2.size()));
    host::store_be32(h.data() + 8, std::uint32_t(p3.size()));
    return h;
}

inline std::string pattern(std::size_t n, unsigned seed) {
    std::string s(n, '\0');
    unsigned x = seed * 2654435761u + 1;
    for (char& c : s) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 16);
    }
    return s;
}

class StoredModels : public pdqtest::HostSession {
protected:
    void SetUp() override {
        open(std::string(qdb::drv::stored_model_types_script()) + more_schema_, decl_);
        if (IsSkipped() || HasFatalFailure()) return;
        // The dictionary in an environment of its own, as a site has it: its table of projects
        // names the model's environment, whose master table is then the part list.
        dictionary_ = env_ + "D";
        qdb::Dbca ca{};
        qdb::drv::run_script("CREATE TABLE &ENV.CONAME ($COID CHAR(8) NOT NULL, S_CONAME CHAR(27));\n"
                             "INSERT INTO &ENV.CONAME ($COID, S_CONAME) VALUES ('PRJ00001', '" + env_ + ".');\n",
                             dictionary_, &ca);
        ASSERT_EQ(ca.dbcod, 0);
        ASSERT_EQ(exec("COMMIT WORK"), 0);
        host::dmdict::set_environment("VELKA", dictionary_);
        pdtest::name_site_table();
        qualified_ = pad(env_ + ".$EXT_LF", 27);
        // The host makes the model's environment current before it asks for the model.
        int ier = 0;
        ASSERT_EQ(gdienv_(env8_.data(), &ier, 8), 0) << ier;
    }

    void TearDown() override {
        auto& d = qdb::drv::driver();
        if (!dictionary_.empty() && GetParam() == qdbtest::Dialect::Postgres && d.be) {
            run("ROLLBACK WORK;");
            qdb::drv::DbError e;
            d.be->execImmediate("DROP SCHEMA IF EXISTS \"" + dictionary_ + "\" CASCADE", e);
            d.be->commit(e);
        }
        HostSession::TearDown();
    }

    // The catalogue row of (coid, compid) in VELKA_MODEL: its data in data_table's data_compid.
    void catalogue(const std::string& coid, const std::string& compid, const std::string& data_table,
                   const std::string& data_compid, const std::string& nickname = "",
                   const std::string& lastmod = "2024-03-05-14.07.09") {
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".PART_LIST ($COID, $COMPID, S_PART_NUMBER) VALUES ('" + coid +
                       "', 'PART0001', 'WHEEL-7')"),
                  0);
        std::string nick;
        for (char ch : nickname) nick += ch == '\'' ? std::string("''") : std::string(1, ch);
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".VELKA_MODEL ($COID, $COMPID, C_COMPNAME_DATA, C_COMPID_DATA, "
                       "C_NICKNAME, C_LASTMOD) VALUES ('" + coid + "', '" + compid + "', '" + data_table + "', '" +
                       data_compid + "', '" + nick + "', S'" + lastmod + ".000000')"),
                  0);
        ASSERT_EQ(exec("COMMIT WORK"), 0);
    }

    // The long field of (coid, data_compid) in $EXT_LF, one record each; the codes, when given,
    // written to its information row.
    void long_field(const std::string& coid, const std::string& data_compid, const std::vector<std::string>& records,
                    const std::vector<int>& codes = {}) {
        const std::string access = pad("BIN PATH " + coid + data_compid, 256);
        const int len = int(9 + coid.size() + data_compid.size());
        int ier = -1;
        ASSERT_EQ(dmbilf_("DBLFAIX ", &len, access.data(), "FATHER01", &ier, 8, 256, 8), 0);
        ASSERT_EQ(dmbiwf_(coid.data(), data_compid.data(), qualified_.data(), &ier, 8, 8, 27), 0) << ier;
        for (const std::string& r : records) {
            const host::A32 bytes = host::arena_alloc(r.size() + 1);
            std::memcpy(host::ptr(bytes), r.data(), r.size());
            const int a = int(bytes), n = int(r.size());
            const int rc = dmbwlf_(&a, &n, &ier);
            host::arena_free(bytes);
            ASSERT_EQ(rc, 0) << ier;
        }
        char method[8], data[254], father[8];
        int dl = 0, e = 0;
        dmrvlf_(&dl, method, data, father, &e, 8, sizeof data, 8);
        ASSERT_EQ(dmbplf_(&ier), 0) << ier;
        if (codes.empty()) return;
        char names[90];
        std::memset(names, ' ', sizeof names);
        std::memcpy(names, "PAGE_CODE", 9);
        std::memcpy(names + 30, "FLOAT_CODE", 10);
        std::memcpy(names + 60, "ENDIANS_CODE", 12);
        const int count = 3, lengths[3] = {9, 10, 12}, vl[3] = {4, 4, 4}, most = 4;
        char values[12];
        for (int i = 0; i < 3; ++i) host::store_be32(values + 4 * i, std::uint32_t(codes[std::size_t(i)]));
        qdb::Dbca ca{};
        orwrif_(method, data, &dl, &count, names, lengths, vl, &most, values, &ca, 8, sizeof data, 30, 12);
        ASSERT_EQ(ca.dbcod, 0);
    }

    // A whole stored model: catalogue row and model file.
    void stored(const std::string& coid, const std::string& compid, const std::string& data_compid,
                const std::string& p1, const std::string& p2, const std::string& p3,
                const std::string& nickname = "", const std::vector<int>& codes = {}) {
        catalogue(coid, compid, "$EXT_LF", data_compid, nickname);
        long_field(coid, data_compid, {file_header(p1, p2, p3), p1, p2, p3}, codes);
    }

    std::string qualified_, dictionary_;
    // Tables a test adds to the session's schema, set before SetUp.
    std::string more_schema_;
    // Long fields keep their metadata, as the model write needs.
    std::string decl_ = "VLKQLMA.STORAGE.LF_METADATA LOGICAL .TRUE.\n";
};

}  // namespace pdmtest
