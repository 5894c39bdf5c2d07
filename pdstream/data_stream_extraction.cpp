// Whole stored objects extracted into a data stream: a command stream that points the front end's
// output at the stream, sets the extraction options and selects the wanted rows of each table.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/strings/strings.h"
#include "pdstream/command_strings.h"
#include "pdstream/command_texts.h"
#include "pdstream/pdstream.h"
#include "pdstream/tables.h"
#include "pdstream/trace.h"
#include "pdstream/bindings.h"
#include "host/dbdriver/dbca.h"

namespace {

using qdb::Dbca;
using namespace pdstream;

using pdstream::oclos;

// Composes one command text for the front end and runs it so that the selected rows of up to
// kMaxTables tables land in a labelled data stream. Everything the caller supplies is checked
// before it enters the text, and the finished text is measured before the stream's label is
// touched. Only then is the label found or made, any open stream closed, and the text handed to
// dmcsex from host storage. dmdsxs is the general entry, and dmdsxs2 packs two tables into arrays
// and goes through it with all codes set to 1.
constexpr std::size_t kLine = kStreamLine, kOptions = 173;
constexpr char kRunLabel[] = ":READ_DATA_STREAM  ";
static_assert(sizeof kRunLabel - 1 == kLabelName);

// A clause stays one condition of its selection: its quotes close and it ends no command. The
// front end reads "/*" as a comment and takes the byte after any other "/" as neither quote nor
// end, and applies a trace directive wherever it stands outside quotes: none of these may hide a
// quote's true extent or change the command.
bool one_condition(std::string_view clause) {
    constexpr std::string_view kDirective = "SET TRACE ( ";
    char open = 0;
    // Gets the clause in upper case with each quoted byte after an opening quote replaced by a
    // blank, so a directive is found in either case but not when it is only part of a literal.
    std::string bare;
    for (std::size_t i = 0; i < clause.size(); ++i) {
        const char c = clause[i];
        if (open) {
            // A doubled quote needs no special case: in 'O''K' the second quote closes the text
            // and the third opens it again at once, so the clause still ends closed.
            if (c == open) open = 0;
            bare += ' ';
            continue;
        }
        if (c == '\'' || c == '"') {
            open = c;
        } else if (c == ';') {
            return false;
        } else if (c == '/' && i + 1 < clause.size() &&
                   std::string_view("*'\"").find(clause[i + 1]) != std::string_view::npos) {
            return false;
        }
        bare += char(std::toupper(static_cast<unsigned char>(c)));
    }
    // An empty clause passes, since nothing is open and nothing was collected; one that ends
    // inside a quote is refused, because it would swallow the rest of the command.
    return open == 0 && bare.find(kDirective) == std::string::npos;
}

// Takes the length crcchn reports for the text, asked for with a negated length; an empty text is
// not passed on, and a negative answer counts as 0. The start position it also returns is not
// used.
int significant(const char* text, std::size_t len) {
    if (len == 0) return 0;
    int start = 0, sig = 0;
    const int neg = -int(len);
    crcchn(text, &neg, &start, &sig, len);
    return std::max(sig, 0);
}

int extract_data_stream_extraction(const Traced& t, const char* stream, const int* codes, int count, const char* tables,
            const char* clauses, std::size_t clause_len, int* ier) {
    int unit = 0, in = 0, out = 0, loc = 0, dump = 0;
    dmtrqe(&unit, &in, &out, &loc, &dump);
    *ier = 0;
    // Sized before count is checked, so the clamp matters: a negative count would turn into a huge
    // size, and one above kMaxTables is refused a little further down.
    std::vector<int> lengths(std::size_t(std::clamp(count, 0, kMaxTables)));
    // Traced ahead of the checks, so the trace also shows the values of a call that is then
    // refused.
    if (in > 0) {
        static constexpr std::string_view labels[] = {"<IN : CURS CUROUT >", "<IN : EXTR COMPON >",
                                                      "<IN : PROC COMPON >", "<IN : PROC LNGFLD >"};
        t.text("<IN : DATASTR     >", stream, kLabelName);
        for (int k = 0; k < 4; ++k) t.value(labels[k], codes[k]);
        t.value("<IN : TABLE QTITY >", count);
    }
    if (count > kMaxTables) return fail_with_code(16451, count, stream, kLabelName, ier);
    for (int k = 0; k < 4; ++k)
        if (codes[k] != 1 && codes[k] != 2)
            return fail_with_code(16450, codes[k], stream, kLabelName, ier);
    // The stream name is placed between apostrophes in the ASSIGN command, so it has to pass
    // before any text is built.
    if (!quoted_name({stream, kLabelName})) return fail_named(kBadName, stream, ier);
    for (int i = 0; i < count; ++i) {
        const char* table = tables + kQualified * std::size_t(i);
        const char* clause = clauses + clause_len * std::size_t(i);
        // Measured once and kept: the check below and the WHERE text later use the same length, so
        // exactly the bytes that were checked go into the command.
        lengths[std::size_t(i)] = significant(clause, clause_len);
        if (in > 0) {
            t.value("<IN : TABLE No    >", i + 1);
            t.text("<IN : TABLE       >", table, kQualified);
            t.value("<IN : TABLE       >", lengths[std::size_t(i)]);
            t.comment("<LOC:  BEGIN OF WHERE CLAUSE .... >");
            if (lengths[std::size_t(i)] > 0)
                t.text("<IN : TABLE       >", clause, std::size_t(lengths[std::size_t(i)]));
            t.comment("<LOC:  ..... END OF WHERE CLAUSE  >");
        }
        // The error carries the table's position counted from 1, so the second table is reported
        // as 2.
        if (!plain_name({table, kQualified}))
            return fail_with_code(kBadName, i + 1, table, kQualified, ier);
        if (!one_condition({clause, std::size_t(lengths[std::size_t(i)])}))
            return fail_with_code(kBadName, i + 1, table, kQualified, ier);
    }

    std::string text = trace_prefix(dump);
    text += padded(" ASSIGN '" + std::string(stream, kLabelName) + "' TO $CUROUTSTREAM ;", kLine);
    // Code 2 takes the views from the list dmksod gives for the owner of the first table; with
    // code 1 the views are those of the tables passed in. The SELECTs further down use the
    // caller's tables in both cases.
    if (codes[2] == 2) {
        // Without tables there is no first name to split, nor to read.
        if (count < 1) return fail_with_code(kBadName, 0, tables, 0, ier);
        const int len = int(kQualified), plen = 1;
        char env[kQualified], rest[kQualified];
        int envlen = 0, restlen = 0, found = 0, err = 0;
        // Splits the first table's name at its dot: for a name starting "ABC." envlen is 3, and
        // the owner becomes ABC padded to 8 characters.
        crksrc(tables, &len, ".", &plen, env, &envlen, rest, &restlen, &found, &err, kQualified, 1,
               kQualified, kQualified);
        if (err != 0 || found == 0) return fail_with_code(kBadName, err, tables, kQualified, ier);
        const std::string owner =
            padded(std::string(env, std::size_t(std::clamp(envlen, 0, 8))), 8);
        int listed = 0;
        std::string names(kQualified * kMaxTables, ' ');
        if (dmksod(owner.data(), &listed, names.data(), ier, owner.size(), names.size())) return 1;
        if (listed <= 0) return fail_named(16452, owner.c_str(), ier);
        // names has room for kMaxTables entries, so a larger listed count must not carry the loop
        // past it.
        for (int i = 0; i < std::min(listed, kMaxTables); ++i) {
            const std::string_view n(names.data() + kQualified * std::size_t(i), kQualified);
            // Names that come from the list are held to the same rule as the caller's, since they
            // too become part of the command.
            if (!plain_name(n)) return fail_with_code(kBadName, i + 1, n.data(), kQualified, ier);
            text += view_line("$VS_", n, kLine);
        }
    } else {
        for (int i = 0; i < count; ++i)
            text += view_line("$VS_", {tables + kQualified * std::size_t(i), kQualified}, kLine);
    }
    const std::string options =
        std::string(kCursorOption.by(codes[0])) + std::string(kExtractOption.by(codes[1])) +
        std::string(kSelectFailsNext) + std::string(kProcessOption.by(codes[2])) +
        std::string(kLongFieldsOption.by(codes[3]));
    text += padded(options, kOptions);
    for (int i = 0; i < count; ++i) {
        text +=
            " SELECT * FROM " + std::string(tables + kQualified * std::size_t(i), kQualified) + " ";
        // A clause without significant characters adds no WHERE, so that table is selected whole.
        if (const int l = lengths[std::size_t(i)]; l > 0)
            text += " WHERE " + std::string(clauses + clause_len * std::size_t(i), std::size_t(l));
        text += " ;";
    }
    text += ";";
    // Tested while the stream is still untouched: a text that is too long leaves an existing
    // stream and its label as they were.
    if (text.size() > std::size_t(kMaxCommandString))
        return fail_named(host::err::kBadLength, stream, ier);
    if (loc > 0) {
        t.comment("<LOC: BEGIN OF COMMAND STREAM .... >");
        t.text("<LOC: COMMAND STR >", text);
        t.comment("<LOC: ..... END OF COMMAND STREAM >");
    }

    int length = 0, address = 0;
    char kind[kLabelKind];
    // A label that already exists is kept. Only kNoLabel leads to a new one of 20000 bytes;
    // another lookup error ends the call.
    if (dmlbre(stream, &length, kind, &address, ier, kLabelName, kLabelKind)) {
        if (*ier != kNoLabel) return 1;
        const std::string dstream = padded("DSTREAM", kLabelKind);
        const int initial = 20000;
        if (dmlbal(stream, &initial, dstream.data(), ier, kLabelName, kLabelKind)) return 1;
    }
    // An earlier call may have left the stream open.
    Dbca ca{};
    int written = 0;
    // The outcome is deliberately not examined, as the stream may well not be open at all.
    oclos(stream, &written, &ca, kLabelName);
    if (dmlwlb(stream, ier, kLabelName)) return 1;
    // The front end addresses the label's text in host storage.
    const HostText held(text);
    // held owns the host copy and must stay in scope until dmcsex has returned, because the front
    // end reads the text from there.
    if (!held.held()) return host::fail(ier, host::err::kNoStorage);
    const int textlen = int(text.size());
    if (dmcsex(kRunLabel, held.chars(), &textlen, ier, kLabelName, text.size())) return 1;
    *ier = 0;
    return 0;
}

}  // namespace

extern "C" {

int dmdsxs(const char* stream, const int* cursor, const int* components, const int* process,
           const int* longfields, const int* count, const char* tables, const char* clauses,
           int* ier, std::size_t, std::size_t, std::size_t clause_len) {
    static host::dmtrace::Block b = host::dmtrace::block("DMDSXS");
    const Traced t(b);
    // The order is fixed: the trace labels and the option texts pick these codes by index, 0 for
    // cursor up to 3 for long fields.
    const int codes[] = {*cursor, *components, *process, *longfields};
    const int r = extract_data_stream_extraction(t, stream, codes, *count, tables, clauses, clause_len, ier);
    if (r != 0) {
        // The worker's trace units are local to it, so they are asked for again to report the
        // failure.
        int unit = 0, in = 0, out = 0, loc = 0, dump = 0;
        dmtrqe(&unit, &in, &out, &loc, &dump);
        trace_problem(out, stream, ier);
    }
    return t.exit(r, ier);
}

// The two lengths only say whether a clause is present. Any length above 0 copies the full 1000
// bytes, so a clause that is given must have 1000 readable bytes; its real length is measured
// again by the worker. With a length of 0 the slot stays blank and the table is selected without a
// condition.
int dmdsxs2(const char* stream, const char* first, const char* second, const int* first_len,
            const char* first_clause, const int* second_len, const char* second_clause, int* ier,
            std::size_t stream_len, std::size_t, std::size_t, std::size_t, std::size_t) {
    constexpr std::size_t kClause = 1000;
    char tables[2 * kQualified];
    std::memcpy(tables, first, kQualified);
    std::memcpy(tables + kQualified, second, kQualified);
    std::string clauses(2 * kClause, ' ');
    if (*first_len > 0) std::memcpy(clauses.data(), first_clause, kClause);
    if (*second_len > 0) std::memcpy(clauses.data() + kClause, second_clause, kClause);
    const int one = 1, two = 2;
    return dmdsxs(stream, &one, &one, &one, &one, &two, tables, clauses.data(), ier, stream_len,
                  kQualified, kClause);
}

}  // extern "C"
