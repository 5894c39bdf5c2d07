#pragma once
// Values between descriptor areas and the backend, and outcomes into the communication area.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "qdbfront/dbca.h"
#include "qdbfront/sql/driver/backend.h"
#include "qdbfront/sql/driver/sqlda.h"

namespace qdb::drv {

// Driver numbers callers test.
inline constexpr int kRefused = 410;
inline constexpr int kNoMoreRows = 430;
inline constexpr int kWarning = 440;
inline constexpr int kLongFieldEnd = 155;

// What a statement keeps of the SQLDA it last read or filled: the type, length and addresses of
// each entry as they were, resolved into a conversion plan, made again only when the caller
// changes an entry. A plan serves one statement.
struct DaPlan {
    struct Col {
        std::int16_t type;  // without the nullable bit
        std::int16_t len;
        bool nullable;
        unsigned char* data;
        unsigned char* ind;
    };
    static constexpr std::size_t kKey = 12;  // SQLTYPE, SQLLEN, SQLDATA, SQLIND of an entry
    std::vector<unsigned char> image;
    std::vector<Col> cols;
    std::vector<std::uint8_t> as_text;  // per entry: the value is wanted as text
    std::vector<Value> row;              // the values of the row being written
    int ncols = -1;                      // result columns of the statement, once asked
    // Brings the plan up to the first n entries of da.
    void refresh(const Sqlda* da, int n);
};

// The input values of the first SQLD entries of an SQLDA, as its types say. Text views point into
// the caller's data or into `scratch` (reserved so that it never moves while values are built).
bool read_sqlda(const Sqlda* da, DaPlan& plan, std::vector<Value>& out, std::string& scratch, DbError& err);

// Writes the current row into the first SQLD entries: converted, blank-padded or cut as each entry's
// type and length say. Sets `truncated` when a value was cut (the indicator then holds its length).
bool write_row(Stmt& st, Sqlda* da, DaPlan& plan, bool& truncated, DbError& err);

// Fills SQLD and the entries from the statement's result columns.
void describe_into(const std::vector<ColMeta>& cols, Sqlda* da);

// The driver's number and its SQLCA in a DBCA. Other fields are the caller's.
void report(Dbca* dbca, int number, const DbError* err, std::string_view product, bool truncated = false);
inline void report_ok(Dbca* dbca, std::string_view product) { report(dbca, 0, nullptr, product); }

}  // namespace qdb::drv
