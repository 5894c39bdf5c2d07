#pragma once
// The row of the insert benchmarks ($COID, $COMPID, S_NAME, X, N) as the front end's callers lend
// it: an SQLDA of the five columns in host storage, and the same values for a bound statement.
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "host/arena/arena.h"
#include "host/endian.h"
#include "host/dbdriver/sqlda.h"
#include "host/dbdriver/translate.h"

namespace benchrows {

// An SQLDA of the five columns in the arena, one indicator holding 0 shared by all.
struct Area {
    host::A32 block;
    qdb::Sqlda* da;
    unsigned char* data[5];
    Area() {
        static const int types[5][2] = {{qdb::kChar, 8}, {qdb::kChar, 8}, {qdb::kChar, 20}, {qdb::kFloat, 8},
                                        {qdb::kInteger, 4}};
        block = host::arena_alloc(qdb::sqlda_size(5) + 5 * 24 + 16);
        auto* base = host::ptr_as<unsigned char>(block);
        da = reinterpret_cast<qdb::Sqlda*>(base);
        std::memcpy(da->sqldaid, "SQLDA   ", 8);
        da->sqldabc = std::int32_t(qdb::sqlda_size(5));
        da->sqln = da->sqld = 5;
        unsigned char* p = base + qdb::sqlda_size(5);
        for (int i = 0; i < 5; ++i) {
            da->var[i].sqltype = std::int16_t(types[i][0] + 1);
            da->var[i].sqllen = std::int16_t(types[i][1]);
            data[i] = p;
            da->var[i].sqldata = host::a32(p);
            p += 24;
        }
        for (int i = 0; i < 5; ++i) da->var[i].sqlind = host::a32(p);
        host::store_be16(p, 0);
    }
    ~Area() { host::arena_free(block); }
    void put(int i) {
        char id[16];
        std::snprintf(id, sizeof id, "%08d", i);
        std::memcpy(data[0], id, 8);
        std::memcpy(data[1], "00000000", 8);
        std::memset(data[2], ' ', 20);
        std::memcpy(data[2], "PART", 4);
        std::memcpy(data[2] + 4, id, 8);
        host::store_be_f64(data[3], i * 0.5);
        host::store_be32(data[4], std::uint32_t(i));
    }
};

// Row i bound to the five parameters of a prepared insert; id and name must outlive the step.
inline void bind(sqlite3_stmt* st, int i, char (&id)[16], char (&name)[20]) {
    std::snprintf(id, sizeof id, "%08d", i);
    std::memset(name, ' ', 20);
    std::memcpy(name, "PART", 4);
    std::memcpy(name + 4, id, 8);
    sqlite3_bind_text(st, 1, id, 8, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, "00000000", 8, SQLITE_STATIC);
    sqlite3_bind_text(st, 3, name, 20, SQLITE_STATIC);
    sqlite3_bind_double(st, 4, i * 0.5);
    sqlite3_bind_int(st, 5, i);
}

// A statement of the dialect as the driver hands it to SQLite for the environment.
inline std::string translated(const char* text, const char* environment) {
    return qdb::drv::translate(text, 1, {qdb::drv::Dialect::Sqlite, environment}).sql;
}

// A new database file opened in the direct side's fastest form, a connection without locks (as
// the driver opens it), with the table the driver's DDL makes of create.
inline sqlite3* open_direct(const std::filesystem::path& file, const char* create, const char* environment) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(db, translated(create, environment).c_str(), nullptr, nullptr, nullptr);
    return db;
}

}  // namespace benchrows
