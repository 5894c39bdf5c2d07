// One row of a table written into a data stream: its identification record and, unless only a
// list of identifiers is wanted, its table record, descriptor area and data.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "pdstream/command_texts.h"
#include "pdstream/pdstream.h"
#include "pdstream/stream_writes.h"
#include "pdstream/tables.h"

namespace {

using namespace pdstream;

// Appends the records of one row to a labelled data stream, or starts the stream with them. Both
// entries pass their arguments to write_row, which checks the codes, makes the label when cursor
// is 1, collects the identifiers, and then opens, writes, closes and cuts the stream. The
// identification record is written for either list code; list 1 adds the table record, the
// descriptor area and the data, in that order. Failures after the trace leave through write_failed
// with the stream's name.
constexpr int kBadCodeDataStreamWrites = 16450, kNotRecordedDataStreamWrites = 16999, kStreamLength = 20000;
constexpr std::size_t kTableDataStreamWrites = 27, kIdDataStreamWrites = 8, kNameDataStreamWrites = 30;

// Holds the caller's pointers without owning them, so they must stay valid for the whole call.
// table_len is kept because the caller's table name may be shorter than 27 bytes.
struct Args {
    const char* stream;
    int cursor, list;
    const char* table;
    const char* sqlda;
    const char* data;
    std::size_t table_len;
};

// Fetches a label's length and kind and drops its address; a nonzero result means the lookup
// failed, with the code in ier.
int label_of(const char* name, int& length, char* kind, int* ier) {
    int address = 0;
    return dmlbre(name, &length, kind, &address, ier, kLabelName, kLabelKind);
}

// by_dictionary: the table's identifiers from the work area or the dictionary, else zero bytes.
int write_row(const Args& a, bool by_dictionary, int* ier) {
    char stream[kLabelName], table[kTableDataStreamWrites];
    host::copy_out({a.stream, kLabelName}, stream, kLabelName);
    host::copy_out({a.table, std::min(a.table_len, kTableDataStreamWrites)}, table, kTableDataStreamWrites);
    int unit = 0, in = 0, out = 0, loc = 0, dump = 0;
    dmtrqe(&unit, &in, &out, &loc, &dump);
    if (in > 0) {
        const int n = kLabelName, t = int(kTableDataStreamWrites);
        dmtwch(&n, stream, "<IN : DATASTR     >", kLabelName, 19);
        dmtwi4(&a.cursor, "<IN : CURS CUROUT >", 19);
        dmtwi4(&a.list, "<IN : GENER LIST  >", 19);
        dmtwch(&t, table, "<IN : TABLE       >", kTableDataStreamWrites, 19);
        dmtwch(&n, a.sqlda, "<IN : SQLDA       >", kLabelName, 19);
        dmtwch(&n, a.data, "<IN : DATA        >", kLabelName, 19);
    }
    *ier = 0;
    for (const int code : {a.cursor, a.list})
        if (code != 1 && code != 2) {
            *ier = host::post_error(kBadCodeDataStreamWrites, {std::string_view(stream, kLabelName)}, {code});
            return write_failed(stream, ier);
        }
    int length = 0;
    char kind[kLabelKind], datakind[kLabelKind];
    // Looked up before the stream's label is made, so a missing descriptor or data label does not
    // cost the caller an existing stream. datakind is filled only for list 1 and is read again
    // only in that case.
    if (a.list == 1 && (label_of(a.sqlda, length, kind, ier) || label_of(a.data, length, datakind, ier)))
        return write_failed(stream, ier);

    if (a.cursor == 1) {
        const std::string k = padded("DSTREAM", kLabelKind);
        if (dmlbal(stream, &kStreamLength, k.data(), ier, kLabelName, kLabelKind)) return write_failed(stream, ier);
    }

    char cplx[kIdDataStreamWrites], compid[kIdDataStreamWrites];
    // Zero bytes are what the records carry when the dictionary is not consulted.
    std::memset(cplx, 0, kIdDataStreamWrites);
    std::memset(compid, 0, kIdDataStreamWrites);
    if (by_dictionary && dmlqdi(table, cplx, compid, ier, kTableDataStreamWrites, kIdDataStreamWrites, kIdDataStreamWrites)) {
        // dmkccd is tried only when dmlqdi reports that the table is not recorded; any other error
        // ends the call. Once the second lookup succeeds, the first one's error is taken back and
        // ier cleared.
        if (*ier != kNotRecordedDataStreamWrites || dmkccd(table, cplx, compid, ier, kTableDataStreamWrites, kIdDataStreamWrites, kIdDataStreamWrites))
            return write_failed(stream, ier);
        guerjo();
        *ier = 0;
    }

    // The row's own identifiers, from the first row of its data label.
    const std::string names = padded("$COID", kNameDataStreamWrites) + padded("$COMPID", kNameDataStreamWrites);
    // Both values are limited to 8 bytes and dmdatx places them by the order of the names: $COID
    // at offset 0 and $COMPID at offset 8 of values. Changing the order of names would swap the
    // two pointers below.
    const int row = 1, two = 2, max[2] = {int(kIdDataStreamWrites), int(kIdDataStreamWrites)};
    char values[2 * kIdDataStreamWrites];
    int lengths[2] = {}, indicators[2] = {}, types[2] = {};
    if (dmdatx(a.data, a.sqlda, &row, &two, names.data(), max, values, lengths, indicators, types, ier, kLabelName,
               kLabelName, kNameDataStreamWrites, kIdDataStreamWrites))
        return write_failed(stream, ier);
    const char* coid = values;
    const char* rowcompid = values + kIdDataStreamWrites;

    // Opened new after the label was made, or appended to.
    if (a.cursor == 1 ? open_for_writing(stream, 0, ier, "DMDSWR")
                      : open_appending(stream, by_dictionary, ier, "DMDSWR"))
        return write_failed(stream, ier);

    const int one = 1, table_kind = 2;
    // Stands in for the fields a record does not use. The identification record gets it for the
    // row's $COMPID, the table and the table's identifier, so it must be at least as long as the
    // longest of them.
    const char none[256] = {};
    if (dmwadc(stream, &one, ier, cplx, coid, none, none, none, none, none, kLabelName, kIdDataStreamWrites, kIdDataStreamWrites, kIdDataStreamWrites, kTableDataStreamWrites, kIdDataStreamWrites,
               kIdDataStreamWrites, 256))
        return write_failed(stream, ier);
    if (a.list == 1) {
        // The data label's kind holds the length of one row in bytes 12 to 15, high byte first,
        // where dmdati stores it.
        const int rowlength = std::int32_t(host::load_be32(datakind + 12));
        // The chain stops at the first record that fails, so no data is written after a descriptor
        // that was not.
        if (dmwadc(stream, &table_kind, ier, cplx, coid, rowcompid, table, compid, none, none, kLabelName, kIdDataStreamWrites, kIdDataStreamWrites,
                   kIdDataStreamWrites, kTableDataStreamWrites, kIdDataStreamWrites, kIdDataStreamWrites, 256) ||
            dmwada(stream, &one, ier, a.sqlda, &rowlength, kLabelName, kLabelName) ||
            dmwadd(stream, &one, ier, a.data, kLabelName, kLabelName))
            return write_failed(stream, ier);
    }
    int written = 0;
    // close_stream supplies the written count that cut_to_trailer needs, so the close has to come
    // first.
    if (close_stream(stream, ier, "DMDSWR", &written) || cut_to_trailer(stream, written, ier)) return write_failed(stream, ier);
    *ier = 0;
    return 0;
}

}  // namespace

extern "C" {

// Takes the table's identifiers from dmlqdi or, failing that, dmkccd, and hands the same flag to
// open_appending when cursor is 2.
int dmdswr(const char* stream, const int* cursor, const int* list, const char* table, const char* sqlda,
           const char* data, int* ier, std::size_t, std::size_t table_len, std::size_t, std::size_t) {
    return write_row({stream, *cursor, *list, table, sqlda, data, table_len}, true, ier);
}

// Writes the same records without either lookup: the table's identifiers stay zero bytes, while
// the row's own still come from its data label.
int dmdswb(const char* stream, const int* cursor, const int* list, const char* table, const char* sqlda,
           const char* data, int* ier, std::size_t, std::size_t table_len, std::size_t, std::size_t) {
    return write_row({stream, *cursor, *list, table, sqlda, data, table_len}, false, ier);
}

}  // extern "C"
