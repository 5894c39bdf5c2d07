// The stored objects a data stream holds inserted into the database, or deleted from it: a command
// stream that points the front end at the data stream, names the view of each table the stream
// concerns, sets the options and issues one INSERT or DELETE.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/host_errors.h"
#include "pdstream/command_strings.h"
#include "pdstream/command_texts.h"
#include "pdstream/pdstream.h"
#include "pdstream/tables.h"
#include "pdstream/trace.h"
#include "pdstream/bindings.h"
#include "host/dbdriver/dbca.h"

namespace {

using namespace pdstream;
using qdb::Dbca;

using pdstream::oclos;

// What tells the two commands apart.
struct Command {
    const char* run_label;         // the command stream's label
    std::string_view stream_into;  // the variable the data stream is assigned to
    std::string_view view;         // the prefix of each table's view variable
    std::size_t view_width;
    const OptionTexts& first_option;
    std::string_view fails_next;
    std::string_view command;
    // The tables the stream concerns, as its reader lists them.
    int (*tables)(const char*, int, int*, char*, int*);
};

// Code 2: the component tables of the complex objects the stream names; else the tables of its rows.
int tables_by_code(const char* stream, int code, int* count, char* tables, int* ier) {
    int complete = 0;
    const int max = kMaxTables;
    const std::size_t room = kQualified * std::size_t(kMaxTables);
    return code == 2 ? dmrcpl(stream, &max, count, tables, &complete, ier, kLabelName, room)
                     : dmrcmp(stream, &max, count, tables, &complete, ier, kLabelName, room);
}
int row_tables(const char* stream, int, int* count, char* tables, int* ier) {
    return tables_by_code(stream, 1, count, tables, ier);
}

const Command kInsert{":INS_DATA_STREAM   ", "' TO GLOBAL_$CURINSTREAM ;", "GLOBAL_$VI_", 88, kNewIdOption,
                      kInsertFailsNext, " INSERT ;;", row_tables};
const Command kDeleteDataStreamInsertion{":DEL_DATA_STREAM   ", "' TO $FORCE_LIST_STREAM ;", "$VD_", 80, kForceListOption,
                      kDeleteFailsNext, " DELETE ;;", tables_by_code};

int run_data_stream_insertion(const Command& c, const char* stream, int code, int longfields, int* ier) {
    int unit = 0, in = 0, out = 0, loc = 0, dump = 0;
    dmtrqe(&unit, &in, &out, &loc, &dump);
    if (in > 0) {
        const int n = kLabelName;
        dmtwch(&n, stream, "<IN : DATASTR     >", kLabelName, 19);
        dmtwi4(&code, "<IN : CURS GENEWC >", 19);
        dmtwi4(&longfields, "<IN : PROC LNGFLD >", 19);
    }
    *ier = 0;
    for (const int k : {code, longfields})
        if (k != 1 && k != 2) return fail_with_code(kBadCode, k, stream, kLabelName, ier);
    if (!quoted_name({stream, kLabelName})) return fail_named(kBadName, stream, ier);

    std::string text = trace_prefix(dump);
    text += padded(" ASSIGN '" + std::string(stream, kLabelName) + std::string(c.stream_into), kStreamLine);
    std::vector<char> tables(kQualified * std::size_t(kMaxTables), ' ');
    int count = 0;
    if (c.tables(stream, code, &count, tables.data(), ier)) return 1;
    // The names come out of the stream: none may change the command.
    for (int i = 0; i < std::min(count, kMaxTables); ++i) {
        const std::string_view table(tables.data() + kQualified * std::size_t(i), kQualified);
        if (!plain_name(table)) return fail_with_code(kBadName, i + 1, table.data(), kQualified, ier);
        text += view_line(c.view, table, c.view_width);
    }
    text.append(c.first_option.by(code)).append(kLongFieldsOption.by(longfields));
    text.append(c.fails_next).append(kNoStructureNext).append(c.command);
    if (loc > 0) {
        dmtwco("<LOC: BEGIN OF COMMAND STEAM .... >", 35);
        const int n = int(text.size());
        dmtwch(&n, text.data(), "<LOC: COMMAND STR >", text.size(), 19);
        dmtwco("<LOC: ..... END OF COMMAND STREAM >", 35);
    }
    // An earlier call may have left the stream open.
    Dbca ca{};
    int written = 0;
    oclos(stream, &written, &ca, kLabelName);
    const HostText held(text);
    if (!held.held()) return host::fail(ier, host::err::kNoStorage);
    const int length = int(text.size());
    if (dmcsin(c.run_label, held.chars(), &length, ier, kLabelName, text.size())) return 1;
    *ier = 0;
    return 0;
}

}  // namespace

extern "C" {

int dmdsxi(const char* stream, const int* newids, const int* longfields, int* ier, std::size_t) {
    const int r = run_data_stream_insertion(kInsert, stream, *newids, *longfields, ier);
    if (r != 0) {
        int unit = 0, in = 0, out = 0, loc = 0, dump = 0;
        dmtrqe(&unit, &in, &out, &loc, &dump);
        trace_problem(out, stream, ier);
    }
    return r;
}

int dmdsxd(const char* stream, const int* forcelist, const int* longfields, int* ier, std::size_t) {
    static host::dmtrace::Block b = host::dmtrace::block("DMDSXD");
    const Traced t(b);
    const int r = run_data_stream_insertion(kDeleteDataStreamInsertion, stream, *forcelist, *longfields, ier);
    if (r != 0) {
        int unit = 0, in = 0, out = 0, loc = 0, dump = 0;
        dmtrqe(&unit, &in, &out, &loc, &dump);
        trace_problem(out, stream, ier);
    }
    return t.exit(r, ier);
}

}  // extern "C"
