#pragma once
// The catalogue row of a stored model read through the data-stream toolkit, its text columns, and
// the names built from them.
#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace pdmodsto {

// A text column's value, blank-padded to 256 characters, with its SQL type and declared length.
struct ColumnText {
    char text[256];
    int type = 0, declared = 0;
};

// The row of (coid, compid) in a table, as one stream record in a host dynamic area freed with
// the object.
class CatalogueRow {
public:
    CatalogueRow() = default;
    ~CatalogueRow();
    CatalogueRow(const CatalogueRow&) = delete;
    CatalogueRow& operator=(const CatalogueRow&) = delete;
    bool read(const char* coid, const char* compid, const char* table18, void* dbca, int* ier);
    // The value of a column of the table's row; with convert, a fixed text of a database of kind 2
    // is brought into the common form first.
    bool column(const char* table18, std::string_view name, bool convert, ColumnText* out, int* ier) const;
    const unsigned char* record() const;
    int length() const { return length_; }

private:
    int handle_ = 0, start_ = 0, length_ = 0;
};

// The value of a column of the table's row in a stream area (base, start from 1, length), as
// CatalogueRow::column gives it; env8, when given, receives the table's environment.
bool area_column(const unsigned char* base, int start, int length, const char* table18, std::string_view name,
                 bool convert, ColumnText* out, int* ier, char* env8 = nullptr);

// 16410 with the code as integer parameter and, when text is given, n characters of it.
int refuse_text(int* ier, int code, const char* text = nullptr, int n = 0);
// The select views of the tables (18 characters each, blank-padded here) for the environment.
bool define_views(const char* env8, std::initializer_list<std::string_view> tables, int* ier);
// The qualified name (27): the environment, "." and the table name, each without blanks. A
// failing text routine gives 16410 with the environment as parameter, or with each step's own
// subject (the table name, the environment, the qualified name) when by_step.
bool qualified_name(const char* env8, const char* table18, char* out27, int* ier, bool by_step = false);

}  // namespace pdmodsto
