#pragma once
// What the two instance writers share: the descriptor-area record and the row of the current
// cursor, the layout of a fetched row, and the conversion of a description's structure identifier.
#include "qdbfront/select/internal.h"

namespace qdb::sel {

// The descriptor-area record of the current cursor ("DBDA", its length, the data length, a zero
// word, then the descriptor for `columns` columns) and the row it describes.
struct Gsdbda {
    HostBlock record;
    HostBlock row;
    int columns = 0;
    void allocate(int n);
    char* descriptor() const noexcept { return record.data() + 16; }
    void release() noexcept {
        record.release();
        row.release();
        columns = 0;
    }
};
Gsdbda& gsdbda();

// The bytes of a row laid out slot after slot from the described columns.
int layout_row(char* da);
// Points every column of the area at its slot in the row.
void point_row(char* da, char* row);
// The description's structure identifier in its global form; false with the error in the service area.
bool convert_structure(char* desc);
// The access-method data of a long-field relation row is fetched as a varying text.
void mark_long_field_column(char* da);

}  // namespace qdb::sel
