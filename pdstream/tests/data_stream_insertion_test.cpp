// The command texts that insert the objects of a data stream and delete them, on SQLite and
// PostgreSQL: the tables the stream concerns, the options by code, the refused requests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/strings/trim.h"
#include "pdqryobj/tests/host_session.h"
#include "pdsqlcor/tests/layer_tap.h"
#include "pdstream/pdstream.h"
#include "pdstream/tests/object_dictionary.h"
#include "pdstream/tests/written_stream.h"

namespace {

using pdqtest::pad;
using pdstest::kStream;
using qdb::Dbca;

// Runs the two stream commands against a memory stream the fixture writes, and checks the command
// text the front end receives as well as the rows that result. SetUp creates the component tables
// and the dictionary, writes the stream through the toolkit's own record routines and then taps
// the front end's declare call, so that a later insert or remove leaves its text and label in
// text_ and label_. The tests compare those two members, count view assignments, or check that a
// refused request hands the front end nothing. The toolkit's work area, the trace switches and the
// taps outlive a single call, so SetUp and TearDown bring them back to a known state.
const host::Bound<decltype(::dmdsxi)> dsxi{"PDSTREAM", "DMDSXI"};
const host::Bound<decltype(::dmdsxd)> dsxd{"PDSTREAM", "DMDSXD"};
const host::Bound<int()> insertion_dmtkin{"PDSTREAM", "DMTKIN"};
using pdstest::dblabr;

// The session supplies the database and env_, the stream writer the stream being built with its
// table names t1_ and t2_. The tap installed by SetUp captures this, so it must not outlive the
// fixture object.
class Insertion : public pdqtest::HostSession, public pdstest::StreamWriter {
  protected:
    void SetUp() override {
        // The dictionary knows a third component table of the complex object, which the stream
        // holds no row of.
        // The tables are there: the front end runs the commands it is given.
        std::string schema;
        // All three tables have the same shape, so insertion_row can describe a row of whichever
        // table it is given by the same three columns. NOTES stays without a stream row: a
        // deletion by force-list code 1 names two tables, one by code 2 names three.
        for (const char* table : {"PARTS", "MODELS", "NOTES"})
            schema += std::string("CREATE TABLE &ENV.") + table +
                      " ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, C0 CHAR(64));\n";
        open(schema +
             pdstest::object_dictionary("OBJ1", {{"PARTS", "CMP1"}, {"MODELS", "CMP2"}, {"NOTES", "CMP3"}}, true));
        // A skipped or failed open leaves no database to work on, and the return ends SetUp before
        // the stream is written.
        if (IsSkipped() || HasFatalFailure()) return;
        pdstest::dmtkof();
        // The toolkit started afresh: no table identifiers of earlier tests fill its store.
        insertion_dmtkin();
        // The names are padded to 27 because the routines take them as fixed-width fields of that
        // length, and the generated text repeats them with their blanks. write_rows uses both, so
        // they are set before it runs.
        t1_ = pad(env_ + ".PARTS", 27);
        t2_ = pad(env_ + ".MODELS", 27);
        write_rows();
        // The taps are cleared after the stream is written, so what they record starts with the
        // test's own calls.
        pdtest::clear_taps();
        // The text the front end is given, read back from its label when the stream is declared.
        pdtest::tap("dbxdec").outcome = [this](std::string_view label, const Dbca*, const Dbca*) {
            Dbca ca{};
            host::A32 a = 0;
            int len = 0;
            // The label is read while the declare call is in progress; the run drops it
            // afterwards, so the text could not be fetched once insert or remove has returned.
            dblabr(label.data(), &a, &len, &ca, 19);
            label_ = std::string(label);
            // The text is copied out of arena storage by its length, as it has no terminator to
            // rely on. A label that cannot be read gives "?", which matches no expected text.
            text_ = ca.dbcod == 0 ? std::string(static_cast<const char*>(host::ptr(a)), std::size_t(len)) : "?";
        };
    }
    // The taps go first, since the declare outcome refers to this object. The switches are reset
    // here so that a test that turned on the dump or the output trace, even one that stopped at a
    // failed assertion, does not pass them on.
    void TearDown() override {
        pdtest::clear_taps();
        host::dmtrace::set_switches({});
        close();
        pdstest::dmtkof();
        HostSession::TearDown();
    }
    // The codes go by address and the stream name is a 19-byte field whose length follows the
    // arguments. The result is 0 on success and 1 on refusal, with the reason in ier.
    int insert(int newids, int longfields, int* ier, const std::string& stream = kStream) {
        return dsxi(stream.data(), &newids, &longfields, ier, 19);
    }
    // Same convention as insert, but the first code picks how the tables are found: 1 takes those
    // of the stream's rows, 2 those the dictionary lists for the complex object.
    int remove(int forcelist, int longfields, int* ier, const std::string& stream = kStream) {
        return dsxd(stream.data(), &forcelist, &longfields, ier, 19);
    }
    std::string line(const std::string& text, std::size_t width) const { return pad(text, width); }
    // One component row of the table, with its identifiers, as the front end inserts it.
    void insertion_row(const std::string& table, const std::string& compid, const std::string& instance,
                       const std::string& value) {
        int ier = 0;
        // The data and descriptor labels are shared by successive rows, so those of the previous
        // row are deleted before dmdati builds them again.
        pdstest::dmlbde(pdstest::kData.data(), &ier, 19);
        pdstest::dmlbde(pdstest::kSqlda.data(), &ier, 19);
        guerjo();
        // Column names sit in 30-byte slots and values in 64-byte slots, the two widths passed at
        // the end of the dmdati call. Changing a pad width here without changing that argument
        // would shift each entry after the first.
        const std::string names = pad("$COID", 30) + pad("$COMPID", 30) + pad("C0", 30);
        std::string values = pad(instance, 64) + pad("COMPROW1", 64) + pad(value, 64);
        // The third length is the value's real size, not its slot: "the model" is passed as 9
        // bytes, and the blanks that fill the slot to 64 stay out of the row.
        int lengths[3] = {8, 8, int(value.size())}, ind[3] = {0, 0, 0}, types[3] = {452, 452, 452};
        const int count = 3;
        ASSERT_EQ(pdstest::dmdati(&count, names.data(), values.data(), lengths, ind, types,
                                  pdstest::kData.data(), pdstest::kSqlda.data(), &ier, 30, 64, 19, 19),
                  0)
            << ier;
        // The record's length as the data label holds it.
        const int two = 2, one = 1,
                  rowlen = int(host::load_be32(label(pdstest::kData).kind.data() + 12));
        const std::string v(256, ' ');
        // A component row takes three calls in this order: identification with the table and its
        // identifiers (code 2), descriptor, then data. A reader needs the descriptor before the
        // data to know the columns.
        ASSERT_EQ(pdstest::dmwadc(kStream.data(), &two, &ier, "OBJ1    ", instance.data(), "COMPROW1", table.data(),
                                  compid.data(), "VALUE008", v.data(), 19, 8, 8, 8, 27, 8, 8, 256),
                  0);
        // The descriptor call is given the row length, which was read as a big-endian number at
        // byte 12 of the data label's kind field.
        ASSERT_EQ(pdstest::dmwada(kStream.data(), &one, &ier, pdstest::kSqlda.data(), &rowlen, 19, 19), 0) << ier;
        ASSERT_EQ(pdstest::dmwadd(kStream.data(), &one, &ier, pdstest::kData.data(), 19, 19), 0) << ier;
    }
    // Each instance's own row before its component rows: the first with a part and a model, the
    // second with a part; closed for reading.
    void write_rows() {
        int ier = 0, length = 20000;
        ASSERT_EQ(pdstest::dmlbal(kStream.data(), &length, pdstest::fixed("DSTREAM", 57).data(), &ier, 19, 57), 0)
            << ier;
        const int append = 0, write = 2, one = 1;
        Dbca ca{};
        // The stream is opened for writing once and stays open across the rows below; append is 0
        // because the label has just been allocated.
        pdstest::oopen2(kStream.data(), &append, &write, &ca, 19);
        ASSERT_EQ(ca.dbcod, 0);
        const std::string v(256, ' ');
        // An instance's own row uses code 1 and has no table, so the four table-related names are
        // empty with lengths of 0.
        ASSERT_EQ(pdstest::dmwadc(kStream.data(), &one, &ier, "OBJ1    ", "INST0001", "", "", "", "", v.data(), 19, 8,
                                  8, 0, 0, 0, 0, 256),
                  0);
        insertion_row(t1_, "CMP1    ", "INST0001", "first part");
        insertion_row(t2_, "CMP2    ", "INST0001", "the model");
        ASSERT_EQ(pdstest::dmwadc(kStream.data(), &one, &ier, "OBJ1    ", "INST0002", "", "", "", "", v.data(), 19, 8,
                                  8, 0, 0, 0, 0, 256),
                  0);
        // PARTS now has rows under two instances, which is what lets the insertion test show that
        // a table used twice is still named once.
        insertion_row(t1_, "CMP1    ", "INST0002", "other part");
        close();
        // PARTS is entered in the work area with its identifiers, while MODELS gets no such entry
        // here, so the stream's two tables start from different states.
        ASSERT_EQ(pdstest::dmlwdi(t1_.data(), "OBJ1    ", "CMP1    ", &ier, 27, 8, 8), 0);
    }
    // The front end applies a trace directive when it reads a command: a stream of one directive
    // puts its trace off again, for the tests after this one.
    static void front_end_trace_off() {
        const host::Bound<int(const char*, const void*, const int*, Dbca*, std::size_t)> dblabw{"QDBFRONT",
                                                                                             "DBLABW"};
        const host::Bound<int(const char*, Dbca*, std::size_t)> dblabd{"QDBFRONT", "DBLABD"};
        const host::Bound<int(const char*, Dbca*, Dbca*, std::size_t)> dbxdec{"QDBFRONT", "DBXDEC"},
            dbxclo{"QDBFRONT", "DBXCLO"};
        const std::string name = pad(":TRACE_OFF", 19), command = "SET TRACE ( 0 ) ; COMMIT WORK ;;";
        // The command is copied to arena storage, which the label refers to by address. It is
        // freed last, after the label has been deleted.
        const host::A32 text = host::arena_alloc(command.size());
        std::memcpy(host::ptr(text), command.data(), command.size());
        const int len = int(command.size());
        Dbca ca{}, g{}, l{};
        dblabw(name.data(), host::ptr(text), &len, &ca, 19);
        // This declare also passes through the tap of SetUp and overwrites text_ and label_, so a
        // caller that still needs them must save them first.
        dbxdec(name.data(), &g, &l, 19);
        EXPECT_EQ(g.dbcod, 0) << l.dbcod;
        dbxclo(name.data(), &g, &l, 19);
        dblabd(name.data(), &ca, 19);
        host::arena_free(text);
    }
    std::string text_, label_;
};

// Compares the whole text, blanks included, then checks that the front end really stored the rows
// and that the run removed its label.
TEST_P(Insertion, TheInsertionTextNamesEachTableOfTheStreamOnce) {
    int ier = -1;
    ASSERT_EQ(insert(1, 1, &ier), 0) << ier;
    // After one leading blank, each assignment is padded to a fixed width. A view line takes 9 +
    // 27 + 17 + 27 + 4 = 84 characters with the GLOBAL_ prefix, too many for 80, hence 88. The
    // deletion's shorter $VD_ form takes 77 and fits 80.
    const std::string expected =
        " " + line(" ASSIGN '" + kStream + "' TO GLOBAL_$CURINSTREAM ;", 80) +
        line(" ASSIGN '" + t1_ + "' TO \"GLOBAL_$VI_" + t1_ + "\" ; ", 88) +
        line(" ASSIGN '" + t2_ + "' TO \"GLOBAL_$VI_" + t2_ + "\" ; ", 88) +
        " SET GEN_NEW_COID (YES) ;  SET PROCESS_LONG_FIELDS (NO ) ;  SET IF_INSERT_FAILS (NEXT_COMM) ; "
        " SET IF_STRUCTURE_NOT_FOUND (NEXT_COMM) ; " +
        " INSERT ;;";
    // The parts add up to 1 + 80 + 176 + 136 + 10 = 403; a wrong width shows here before the long
    // comparison below.
    EXPECT_EQ(text_.size(), 1u + 80 + 2 * 88 + 136 + 10);
    EXPECT_EQ(text_, expected);
    EXPECT_EQ(label_, ":INS_DATA_STREAM   ");
    // The front end inserted the stream's rows.
    const auto texts = [&](const std::string& table) {
        std::vector<std::string> out;
        // Index 1 of a fetched row holds C0. The column is CHAR(64), so trailing blanks are
        // trimmed, and the values are sorted because the tables promise no row order.
        for (const auto& r : rows(table, {"C0"}, 64)) out.emplace_back(host::rtrim(r[1]));
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(texts("PARTS"), (std::vector<std::string>{"first part", "other part"}));
    EXPECT_EQ(texts("MODELS"), std::vector<std::string>{"the model"});
    // The run's label is gone again.
    Dbca ca{};
    host::A32 a = 0;
    int len = 0;
    dblabr(label_.data(), &a, &len, &ca, 19);
    EXPECT_NE(ca.dbcod, 0);
}

// The cases run in order on the same database, the two insertions before the two deletions. Each
// checks fragments of the text rather than all of it, plus the number of views.
TEST_P(Insertion, TheCodesChooseTheOptionsAndTheTablesOfTheDeletion) {
    struct Case {
        bool deleting;
        int code, longfields, dump;
        std::vector<std::string> has;
        int views;  // view assignments in the text
    };
    const std::string notes = pad(env_ + ".NOTES", 27);
    const Case cases[] = {
        {false, 2, 2, 0, {" SET GEN_NEW_COID (NO ) ; ", " SET PROCESS_LONG_FIELDS (YES) ; "}, 2},
        {false, 1, 1, 1, {"SET TRACE ( 9 ) ; ASSIGN '"}, 2},
        // Code 1: the tables the stream's rows are of.
        {true, 1, 1, 0,
         {" SET FORCE_LIST (COMP) ; ", " ASSIGN '" + kStream + "' TO $FORCE_LIST_STREAM ;",
          line(" ASSIGN '" + t1_ + "' TO \"$VD_" + t1_ + "\" ; ", 80) + line(" ASSIGN '" + t2_ + "' TO \"$VD_" + t2_ + "\" ; ", 80),
          " SET IF_DELETE_FAILS (NEXT_COMM) ;  SET IF_STRUCTURE_NOT_FOUND (NEXT_COMM) ;  DELETE ;;"},
         2},
        // Code 2: every component table of the stream's complex object, as the dictionary lists them.
        {true, 2, 2, 0, {" SET FORCE_LIST (COI ) ; ", " SET PROCESS_LONG_FIELDS (YES) ; ", "$VD_" + notes}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.deleting) + " " + std::to_string(c.code));
        // Set for each case, so the dump of one case does not carry over into the next.
        host::dmtrace::set_switches({0, 0, 0, c.dump});
        int ier = -1;
        // Emptied so that a call that declares nothing cannot pass on the text of the case before.
        text_.clear();
        const int r = c.deleting ? remove(c.code, c.longfields, &ier) : insert(c.code, c.longfields, &ier);
        if (c.dump > 0) {
            // Switching the front end's trace off declares a command of its own, so the text under
            // test is put aside and restored. This happens before the result is asserted, so the
            // trace goes off even when the case fails.
            const std::string text = text_, label = label_;
            front_end_trace_off();
            text_ = text, label_ = label;
        }
        ASSERT_EQ(r, 0) << ier;
        for (const std::string& part : c.has) EXPECT_NE(text_.find(part), std::string::npos) << part << "\n" << text_;
        const std::string view = c.deleting ? "' TO \"$VD_" : "' TO \"GLOBAL_$VI_";
        int views = 0;
        // The search resumes one past each hit, so every view assignment is counted once; the
        // count catches a table too many, which the fragments would not.
        for (std::size_t at = text_.find(view); at != std::string::npos; at = text_.find(view, at + 1)) ++views;
        EXPECT_EQ(views, c.views);
        EXPECT_EQ(label_, c.deleting ? ":DEL_DATA_STREAM   " : ":INS_DATA_STREAM   ");
    }
}

// Each request must return 1 with its own code before a label is handed to the front end, so
// neither a command text nor a partial change comes of it.
TEST_P(Insertion, RefusedRequestsRunNothing) {
    // A stream whose row names a table with a quote: the name would end the view's text.
    const std::string quoted = pad(":0QUOTED", 19);
    {
        int ier = 0;
        const int length = 20000;
        ASSERT_EQ(pdstest::dmlbal(quoted.data(), &length, pdstest::fixed("DSTREAM", 57).data(), &ier, 19, 57), 0);
        Dbca ca{};
        const int append = 0, write = 2, one = 1, two = 2;
        pdstest::oopen2(quoted.data(), &append, &write, &ca, 19);
        const std::string v(256, ' '), bad = pad(env_ + ".PA'RTS", 27);
        // The instance row comes first, as in write_rows; the component row after it carries the
        // table name with the quote.
        ASSERT_EQ(pdstest::dmwadc(quoted.data(), &one, &ier, "OBJ1    ", "INST0001", "", "", "", "", v.data(), 19, 8,
                                  8, 0, 0, 0, 0, 256),
                  0);
        ASSERT_EQ(pdstest::dmwadc(quoted.data(), &two, &ier, "OBJ1    ", "INST0001", "COMPROW1", bad.data(),
                                  "CMP1    ", "VALUE008", v.data(), 19, 8, 8, 8, 27, 8, 8, 256),
                  0)
            << ier;
        int n = 0;
        // Closed before the cases read it, since the stream was opened for writing.
        pdstest::oclos(quoted.data(), &n, &ca, 19);
    }
    struct Case {
        const char* what;
        bool deleting;
        int code, longfields;
        std::string stream;
        int ier;
    };
    // Codes other than 1 and 2 give 16450, a quote 16410 and a missing label 16490. No label
    // :0IT'S is made, yet it gives 16410, so the quote decides before the missing label does.
    const Case cases[] = {
        {"new-identifier code 0", false, 0, 1, kStream, 16450},
        {"long-fields code 3", false, 1, 3, kStream, 16450},
        {"force-list code 3", true, 3, 1, kStream, 16450},
        {"deletion long-fields code 0", true, 1, 0, kStream, 16450},
        {"quote in the stream name", false, 1, 1, pad(":0IT'S", 19), 16410},
        {"no such stream", true, 1, 1, pad(":0NONE", 19), 16490},
        {"quote in a table of the stream", false, 1, 1, quoted, 16410},
        {"quote in a table of the stream, deleting", true, 1, 1, quoted, 16410},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so an entry in the list can come only from the call that follows.
        pdtest::tap("dblabw").texts.clear();
        int ier = 0;
        EXPECT_EQ(c.deleting ? remove(c.code, c.longfields, &ier, c.stream) : insert(c.code, c.longfields, &ier, c.stream),
                  1);
        EXPECT_EQ(ier, c.ier);
        EXPECT_TRUE(pdtest::tap("dblabw").texts.empty());
    }
    int ier = 0;
    pdstest::dmlbde(quoted.data(), &ier, 19);
}

// A failure traces the stream and the code with the output switch on; the deletion brackets its
// work, the insertion does not.
TEST_P(Insertion, AFailureIsTraced) {
    std::vector<std::string> lines;
    // The sink stores lines in a local vector, so the old one must be put back before the test
    // returns.
    auto old = host::dmtrace::set_sink([&](std::string_view l) { lines.emplace_back(l); });
    host::dmtrace::set_level(1);
    host::dmtrace::set_switches({1, 1, 0, 0});
    const auto count = [&](std::string_view part) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != l.npos; });
    };
    for (const bool deleting : {false, true}) {
        SCOPED_TRACE(deleting);
        lines.clear();
        int ier = 0;
        // Long-fields code 5 is out of range, so both calls are refused and take the failure path
        // that writes the trace.
        EXPECT_EQ(deleting ? remove(1, 5, &ier) : insert(1, 5, &ier), 1);
        EXPECT_EQ(count("<IN : DATASTR     >"), 1);
        EXPECT_EQ(count("<IN : CURS GENEWC >"), 1);
        EXPECT_EQ(count("<IN : PROC LNGFLD >"), 1);
        EXPECT_EQ(count("<OUT:  PROBLEM DATA STR >"), 1);
        EXPECT_EQ(count("<OUT:  RETURN CODE      >"), 1);
        // The deletion's name appears on entry and on exit, which makes two lines; a refused call
        // still has to reach its closing line.
        EXPECT_EQ(count("DMDSXD"), deleting ? 2 : 0);
    }
    host::dmtrace::set_level(0);
    host::dmtrace::set_sink(std::move(old));
}

INSTANTIATE_TEST_SUITE_P(Backends, Insertion, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
