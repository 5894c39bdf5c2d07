// INSERT of the instances of a data stream, on SQLite and on PostgreSQL: rows and long fields read
// back, the options' effects, the generate list, wrong record sequences, and a failure in the
// middle of the stream undone by ROLLBACK.
#include "qdbfront/cmdlang/tests/modify_fixture.h"

namespace {

using modtest::B;
using modtest::be16;
using modtest::be32;
using modtest::C;
using modtest::Column;
using modtest::D;
using modtest::dbda;
using modtest::desc;
using modtest::instance;
using modtest::join;
using modtest::kPieceColumns;
using modtest::long_field;
using modtest::Modify;
using modtest::piece_data;
using modtest::Rec;


// Adds nothing to the shared fixture. It gives these tests a suite name of their own, which the
// instantiation at the end runs once for each dialect.
class Insert : public Modify {};

// Each case compares whole tables, so rows, long-field relations and stored records must all be
// exactly those the stream asks for.
TEST_P(Insert, RowsAndLongFieldsReadBack) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> opts;
        std::vector<Rec> input;
        std::vector<std::string> pieces, relations;
        std::string lf_data;                       // reference of the long field expected, "" none
        std::vector<std::string> lf_records;
    };
    // One short record, one of 3000 bytes and one of bytes that are not text. The last is built
    // with its length, 3, because a plain literal would end at its leading zero byte.
    const std::vector<std::string> lf = {"first record", std::string(3000, 'x'), std::string("\0\x01\xff", 3)};
    // The expected rows carry a text for odd N and "-" for even N: P1 reads back as n1, P2 as "-".
    // The cases place a long field between two instances, at the end of the stream, and where the
    // option passes it over.
    const Case cases[] = {
        {"two instances, two runs of rows",
         {},
         join({instance("COI00001", {{"P1", 1}, {"P2", 2}}), instance("COI00002", {{"P3", 3}})}),
         {"COI00001|P1|1|n1", "COI00001|P2|2|-", "COI00002|P3|3|n3"},
         {},
         "",
         {}},
        {"long field written under the stream's reference",
         {{"PROCESS_LONG_FIELDS", "YES"}},
         join({instance("COI00003", {{"P4", 4}}), long_field("COI00003", "L1", "BIN PATH F1", lf),
               instance("COI00004", {{"P5", 5}})}),
         {"COI00003|P4|4|-", "COI00004|P5|5|n5"},
         {"COI00003|L1|DBLFAIX|BIN PATH F1"},
         "BIN PATH F1",
         lf},
        {"long fields passed over",
         {{"PROCESS_LONG_FIELDS", "NO"}},
         join({instance("COI00005", {{"P6", 6}}), long_field("COI00005", "L2", "BIN PATH F2", lf),
               instance("COI00005", {{"P7", 7}})}),
         {"COI00005|P6|6|-", "COI00005|P7|7|n7"},
         {},
         "",
         {}},
        {"long field last in the stream",
         {{"PROCESS_LONG_FIELDS", "YES"}},
         join({instance("COI00006", {{"P8", 8}}), long_field("COI00006", "L3", "BIN PATH F3", {"only"})}),
         {"COI00006|P8|8|-"},
         {"COI00006|L3|DBLFAIX|BIN PATH F3"},
         "BIN PATH F3",
         {"only"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both tables are emptied first because the cases share one database and the comparisons
        // below take in every row.
        wipe("PIECE");
        wipe("PIECELF");
        options(c.opts);
        ASSERT_EQ(command(gspins, c.input), 0) << why();
        EXPECT_EQ(area()->dbcod, 0);
        EXPECT_EQ(rows("PIECE", "$COID,$COMPID,N,TXT"), c.pieces);
        EXPECT_EQ(rows("PIECELF", "$COID,$COMPID,$CUR_ACC_MET,$CUR_ACC_MET_DATA"), c.relations);
        if (!c.lf_data.empty()) {
            EXPECT_EQ(read_lf("DBLFAIX", c.lf_data), c.lf_records);
        }
        // Here lf_data is empty, so the check above did not run. This one makes sure that the
        // passed-over long field was not written under its reference either.
        if (c.opts.count("PROCESS_LONG_FIELDS") && c.opts.at("PROCESS_LONG_FIELDS") == "NO") {
            EXPECT_FALSE(read_lf("DBLFAIX", "BIN PATH F2"));
        }
    }
}

TEST_P(Insert, NewIdentifiersForInstanceAndLongField) {
    // Both options are needed: the first asks for the new identifiers, the second has the long
    // field written, so that its reference can be compared as well.
    options({{"GEN_NEW_COID", "YES"}, {"PROCESS_LONG_FIELDS", "YES"}});
    ASSERT_EQ(command(gspins, join({instance("COI00001", {{"P1", 1}, {"P2", 2}}),
                                    long_field("COI00001", "L1", "BIN PATH OLD", {"abc"})})),
              0)
        << why();
    // The identifiers are bytes of any value: each column is read last in its line.
    const std::vector<std::string> pieces = rows("PIECE", "$COMPID,$COID");
    ASSERT_EQ(pieces.size(), 2u);
    // The line reads "P1|" and then the identifier. Cutting three characters off the front keeps
    // an identifier that itself holds a bar whole.
    const std::string id = pieces[0].substr(3);
    // Every row of the instance carries one new identifier, not the stream's.
    EXPECT_NE(id, "COI00001");
    // P2 must carry the same identifier as P1. An identifier made for each row would part the
    // components of one instance.
    EXPECT_EQ(pieces[1], "P2|" + id);
    const std::vector<std::string> rel = rows("PIECELF", "$CUR_ACC_MET_DATA,$COID");
    ASSERT_EQ(rel.size(), 1u);
    // The reference ends at the first bar, and all that follows is the identifier, which must
    // equal the one in PIECE so that the relation still joins its instance.
    const std::string data = rel[0].substr(0, rel[0].find('|'));
    EXPECT_EQ(rel[0].substr(data.size() + 1), id);
    EXPECT_NE(data, "BIN PATH OLD");
    EXPECT_EQ(read_lf("DBLFAIX", data), std::vector<std::string>{"abc"});
    // The records are found under the new reference only. Nothing may be stored under the one the
    // stream named.
    EXPECT_FALSE(read_lf("DBLFAIX", "BIN PATH OLD"));
}

TEST_P(Insert, GenerateListAndItsLength) {
    // With COMP the list holds one description for the instance itself and one for each component:
    // two instances with two and one components give 3 + 2 = 5.
    options({{"GENERATE_LIST", "COMP"}});
    ASSERT_EQ(command(gspins, join({instance("COI00001", {{"P1", 1}, {"P2", 2}}), instance("COI00002", {{"P3", 3}})})),
              0);
    const std::vector<std::string> list = descriptions("GEN.STR");
    const std::vector<std::string> want = {desc("COI00001", "", "LOC_SELF"), desc("COI00001", "PIECE001", "APPLICAT"),
                                           desc("COI00001", "PIECE001", "APPLICAT"), desc("COI00002", "", "LOC_SELF"),
                                           desc("COI00002", "PIECE001", "APPLICAT")};
    ASSERT_EQ(list.size(), want.size());
    // Only the first 83 bytes of each expected description are compared. P1 and P2 have equal
    // descriptions, so the second and third entries are the same.
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(list[i], want[i].substr(0, 83)) << i;
    const std::string len = global("$GENERATE_LIST_LENGTH");
    ASSERT_EQ(len.size(), 4u);
    // The variable holds the length as four big-endian bytes, not as digits. The test asks only
    // that it exceed 5 * 348 = 1740 for the five entries.
    EXPECT_GT(host::load_be32(len.data()), 5u * 348u);
}

TEST_P(Insert, EmptyStreamPublishesItsLength) {
    options({{"GENERATE_LIST", "COI"}});
    // A stream without records is no error. The list is empty, but its length variable must still
    // be set, so that a reader finds four bytes there.
    EXPECT_EQ(command(gspins, {}), 0);
    EXPECT_TRUE(descriptions("GEN.STR").empty());
    EXPECT_EQ(global("$GENERATE_LIST_LENGTH").size(), 4u);
}

// COI takes out the whole instance COI00001 with both its rows. COMP takes out the PIECE001
// components of COI00002, which were all it had.
TEST_P(Insert, SubtractList) {
    struct Case {
        const char* kind;
        std::vector<Rec> list;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {"COI", {C(desc("COI00001", "", "LOC_SELF"))}, {"COI00002|P3"}},
        {"COMP", {C(desc("COI00002", "PIECE001", "APPLICAT"))}, {"COI00001|P1", "COI00001|P2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        wipe("PIECE");
        // The list stream and the variable naming it are set up before the command runs, since the
        // SUBTRACT_LIST option says only what kind of list it is.
        stream("SUB.STR", c.list);
        variable("$SUBTRACT_LIST_STREAM", "SUB.STR");
        options({{"SUBTRACT_LIST", c.kind}, {"GENERATE_LIST", "COMP"}});
        ASSERT_EQ(command(gspins, join({instance("COI00001", {{"P1", 1}, {"P2", 2}}), instance("COI00002", {{"P3", 3}})})),
                  0)
            << why();
        // The generate list is checked next by bytes 8 to 23 of each description, the instance's
        // type and identifier. In the COMP case COI00002 must be missing from it as well, although
        // only its component was named.
        EXPECT_EQ(rows("PIECE", "$COID,$COMPID"), c.left);
        // An instance all of whose components are subtracted is not in the generate list.
        for (const std::string& d : descriptions("GEN.STR")) EXPECT_NE(d.substr(8, 16), c.list[0].bytes.substr(8, 16));
    }
}

// Each wrong sequence has its own return code, while the error number, the reporting routine and
// the stream name are the same for all.
TEST_P(Insert, WrongSequencesAreRefused) {
    struct Case {
        const char* what;
        std::vector<Rec> input;
        int code;
    };
    const std::string d1 = desc("COI00001", "PIECE001", "APPLICAT");
    // The descriptor and the first data record are valid in themselves, so a refusal comes from
    // the order of the records and not from their content.
    const std::string da = dbda("PIECE", kPieceColumns), row = piece_data("x", "P1", 1, "a");
    const Case cases[] = {
        {"a component first", {C(d1), B(da), D(row)}, -5130},
        {"data without descriptor", {C(desc("COI00001", "", "LOC_SELF")), C(d1), D(row)}, -5270},
        // Only the first of two data records would be inserted: none is.
        {"two data records of one description, last in the stream",
         {C(desc("COI00001", "", "LOC_SELF")), C(d1), B(da), D(row), D(piece_data("x", "P2", 2, "b"))},
         -5275},
        {"two data records of one description, then a row of the same component",
         {C(desc("COI00001", "", "LOC_SELF")), C(d1), B(da), D(row), D(piece_data("x", "P2", 2, "b")),
          C(desc("COI00001", "PIECE001", "APPLICAT", "", "P3")), D(piece_data("x", "P3", 3, "c"))},
         -5275},
        // The row insertion would pass over the next instance's records to the first data record
        // and store it under this instance.
        {"a description without its data record, then the next instance",
         join({{C(desc("COI00001", "", "LOC_SELF")), C(d1), B(da), D(row),
                C(desc("COI00001", "PIECE001", "APPLICAT", "", "P2"))},
               instance("COI00002", {{"Q1", 5}}), instance("COI00003", {{"R1", 7}})}),
         -5250},
        {"a description without its data record before the run's descriptor",
         {C(desc("COI00001", "", "LOC_SELF")), C(d1), C(desc("COI00001", "PIECE001", "APPLICAT", "", "P2")), B(da),
          D(piece_data("x", "P2", 2, "b"))},
         -5250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        options({});
        EXPECT_EQ(command(gspins, c.input), c.code);
        EXPECT_EQ(area()->dbcod, 630);
        EXPECT_EQ(std::string(area()->dbrtn, 8), "GSPINS  ");
        EXPECT_EQ(qdbtest::first_param(*area()), "IN.STR");
        // No row may remain even where a valid one precedes the wrong record. The cases also rely
        // on this, as the table is not emptied between them.
        EXPECT_TRUE(rows("PIECE", "$COID,$COMPID").empty());
    }
}

TEST_P(Insert, MissingOptionIsRefused) {
    options({{"IDENTIFICATION", ""}});
    EXPECT_EQ(command(gspins, instance("COI00001", {{"P1", 1}})), -5070);
    EXPECT_EQ(area()->dbcod, 2070);
    // The first parameter is the number 1 set to the right in a field of 11 characters, hence the
    // ten blanks.
    EXPECT_EQ(qdbtest::first_param(*area()), std::string(10, ' ') + "1");
}

TEST_P(Insert, DataPointingOutsideItsRecordIsRefused) {
    // The record is 44 bytes long; a number takes the bytes of its type whatever its length says.
    const struct {
        const char* what;
        // The index of the entry of kPieceColumns that the case replaces. The other columns keep
        // their places.
        int column;
        // Places count from 1, so 44 is the last byte of the record. TXT at 40 takes a 2-byte
        // length and 20 characters, bytes 40 to 61. An integer at 44 takes bytes 44 to 47 even
        // when its length says 0 or -4.
        Column col;
    } cases[] = {
        {"TXT's 22 bytes would end past the record", 3, {449, 20, 40, 43, "TXT"}},
        {"an integer of length 0 in the last byte", 2, {496, 0, 44, 0, "N"}},
        {"an integer of negative length in the last byte", 2, {496, -4, 44, 0, "N"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Column> cols = kPieceColumns;
        cols[std::size_t(c.column)] = c.col;
        wipe("PIECE");
        options({});
        EXPECT_EQ(command(gspins, {C(desc("COI00001", "", "LOC_SELF")), C(desc("COI00001", "PIECE001", "APPLICAT")),
                                   B(dbda("PIECE", cols)), D(piece_data("x", "P1", 1, "abc"))}),
                  -5300);
        EXPECT_EQ(area()->dbcod, 630);
        // The record must be refused as a whole: the columns that do lie inside it are not stored
        // on their own.
        EXPECT_TRUE(rows("PIECE", "$COID,$COMPID").empty());
    }
}

TEST_P(Insert, StructureNotFoundPolicy) {
    std::vector<Rec> input = instance("COI00001", {{"P1", 1}});
    std::string other = desc("COI00009", "", "LOC_SELF");
    // Bytes 8 to 15 of a description are the type. Changing them alone leaves a well-formed record
    // whose type has no structure.
    other.replace(8, 8, "NOSUCHTY");
    // The unknown instance goes in front, so the row of P1 shows that the command went on to the
    // next instance after passing it over.
    input.insert(input.begin(), C(other));
    for (const char* policy : {"NEXT_COI", "NEXT_COMM"}) {
        SCOPED_TRACE(policy);
        options({{"IF_STRUCTURE_NOT_FOUND", policy}});
        const int code = command(gspins, input);
        if (std::string(policy) == "NEXT_COI") {
            EXPECT_EQ(code, 0);
            EXPECT_EQ(rows("PIECE", "$COID,$COMPID"), std::vector<std::string>{"COI00001|P1"});
        } else {
            // Under NEXT_COMM the command ends with 8000 and error number 907. Under NEXT_COI the
            // same stream gives 0.
            EXPECT_EQ(code, 8000);
            EXPECT_EQ(area()->dbcod, 907);
        }
        // P1 would otherwise meet its own row from the first policy's run.
        wipe("PIECE");
    }
}

// Each INSERT follows the table and the structure as they are when it runs, whatever the INSERT
// before it found.
TEST_P(Insert, ChangesOfTheTableAndTheStructureBetweenTwoInserts) {
    // The statements below name the table with its qualifier, as they go to the database by
    // themselves and not through INSERT.
    const std::string piece = env_ + ".PIECE";
    struct Case {
        const char* what;
        std::vector<std::string> change;
        const char* coi;
        const char* columns;
        std::vector<std::string> rows;
    } cases[] = {
        {"as made", {}, "COI00001", "$COID,$COMPID,N,TXT", {"COI00001|P1|1|n1"}},
        {"the table made again without the text column",
         {"EXECUTE IMMEDIATE DROP TABLE " + piece + ";",
          "EXECUTE IMMEDIATE CREATE TABLE " + piece + " ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, "
          "N INTEGER NOT NULL);"},
         "COI00002",
         "$COID,$COMPID,N",
         {"COI00002|P1|1"}},
        {"the type's structure taken away",
         {"EXECUTE IMMEDIATE DELETE FROM QLMSYS.$STRUCTURE WHERE $CXNMID = 'TYPEPIEC';"},
         "COI00003",
         "$COID,$COMPID,N",
         {"COI00002|P1|1"}},
        {"the table and the structure back",
         {"ROLLBACK WORK;"},
         "COI00004",
         "$COID,$COMPID,N,TXT",
         {"COI00001|P1|1|n1", "COI00004|P1|1|n1"}},
    };
    // The cases build on each other and must run in this order. Only the first is committed, so
    // the ROLLBACK of the last one undoes the dropped table, the deleted structure and the row of
    // COI00002 together, and COI00001 is there again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& s : c.change) ASSERT_EQ(sql(s), 0);
        options({});
        // The result is 0 even with the structure taken away. The instance is then passed over,
        // which is why COI00003 is missing from the rows expected.
        ASSERT_EQ(command(gspins, instance(c.coi, {{"P1", 1}})), 0) << why();
        EXPECT_EQ(rows("PIECE", c.columns), c.rows);
        // Only the first case has no changes. Committing its row gives the later ROLLBACK a state
        // to return to.
        if (c.change.empty()) {
            ASSERT_EQ(sql("COMMIT WORK;"), 0);
        }
    }
}

// A row the database refuses in the middle of the stream: the command fails on that row, the
// generate list ends with its description, and ROLLBACK leaves rows and files as they were.
TEST_P(Insert, FailureMidStreamThenRollback) {
    // This first instance with its long field is committed and forms the state that every ROLLBACK
    // below must bring back.
    options({{"PROCESS_LONG_FIELDS", "YES"}});
    ASSERT_EQ(command(gspins, join({instance("COI00001", {{"P1", 1}}), long_field("COI00001", "L1", "BIN PATH K1", {"kept"})})),
              0);
    ASSERT_EQ(sql("COMMIT WORK;"), 0);
    const std::set<std::string> files = lf_files();
    // Exactly one file exists at this point, so a file left over from a failed stream will show up
    // as a difference in the set.
    ASSERT_EQ(files.size(), 1u);
    struct Case {
        const char* what;
        std::vector<Rec> bad;
    };
    std::vector<Rec> null_row = instance("COI00009", {{"P9", 9}});
    // N may not be null: the indicator of TXT stands for it.
    std::vector<Column> cols = kPieceColumns;
    // Type 497 is the integer that may be null, so the indicator is looked at. Place 43 is the
    // indicator of TXT, and the missing text in the data record makes it say null, for N as well.
    cols[2].type = 497;
    cols[2].ind = 43;
    // An instance of one component is four records: its own description, the component's
    // description, the descriptor and the data. Records 2 and 3 are replaced together because the
    // descriptor must fit the data.
    null_row[2] = B(dbda("PIECE", cols));
    null_row[3] = D(piece_data("x", "P9", 9, std::nullopt));
    const Case cases[] = {
        {"duplicate key", instance("COI00001", {{"P1", 5}})},
        {"row refused by the database", null_row},
    };
    // Both cases start from the committed state, since each ends with the ROLLBACK that restores
    // it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        options({{"PROCESS_LONG_FIELDS", "YES"}, {"GENERATE_LIST", "COMP"}});
        const std::vector<Rec> input =
            join({instance("COI00002", {{"P2", 2}}), long_field("COI00002", "L2", "BIN PATH K2", {"new"}),
                  instance("COI00003", {{"P3", 3}, {"P4", 4}}), c.bad, instance("COI00004", {{"P5", 5}})});
        EXPECT_EQ(command(gspins, input), -5300);
        // The number itself comes from the database and differs between the backends and the
        // cases, so only its presence is checked.
        EXPECT_NE(area()->dbcod, 0);
        // The failing row's description is the last of the generate list.
        const std::vector<std::string> list = descriptions("GEN.STR");
        ASSERT_FALSE(list.empty());
        // Record 1 of the bad instance is its component's description. COI00004 follows it in the
        // stream and must not have reached the list.
        EXPECT_EQ(list.back(), c.bad[1].bytes.substr(0, 83));
        // Four rows stand before the ROLLBACK: the committed P1 and P2, P3 and P4 of this stream.
        // The failure itself undoes nothing.
        EXPECT_EQ(rows("PIECE", "$COID,$COMPID").size(), 4u);
        ASSERT_EQ(sql("ROLLBACK WORK;"), 0);
        EXPECT_EQ(rows("PIECE", "$COID,$COMPID,N"), std::vector<std::string>{"COI00001|P1|1"});
        EXPECT_EQ(rows("PIECELF", "$COID,$CUR_ACC_MET_DATA"), std::vector<std::string>{"COI00001|BIN PATH K1"});
        // The file written for BIN PATH K2 must go with its row, and the committed one must
        // survive, which the read below confirms by its content.
        EXPECT_EQ(lf_files(), files);
        EXPECT_EQ(read_lf("DBLFAIX", "BIN PATH K1"), std::vector<std::string>{"kept"});
    }
}


// What the site's put exit learnt of the last long field written: its new and its former place.
std::string put_learnt;
// The places come as characters with a separate length, so the strings are built from both and
// need no end mark. The result is kept in a global because a plain function passed by address can
// carry no state. Returning 0 lets the write go on.
int record_put(char* m1, char* d1, int* l1, char* m2, char* d2, int* l2, qdb::Dbca*, qdb::Dbca*) {
    put_learnt = std::string(m1, 8) + "|" + std::string(d1, std::size_t(*l1)) + "|" + std::string(m2, 8) + "|" +
                 std::string(d2, std::size_t(*l2));
    return 0;
}

// The information record as the selection writes it tells the put exit where the long field was.
TEST_P(Insert, PutExitLearnsTheFormerPlace) {
    // The module and routine names registered here are the ones handed to dbpsym on the next line,
    // blank-padded to 8. The two must agree for the write to reach this function.
    host::binder::register_routine("HMQ01L", "PUTEXIT", reinterpret_cast<void*>(&record_put));
    dbpsym(qdb::fixed("DBLFPM", 18).data(), "HMQ01L  ", qdb::fixed("PUTEXIT", 8).data(), 18, 8, 8);
    const std::string former = "BIN PATH FAR";
    // The former place is a method of 8 characters, a 2-byte length and the reference: here
    // ORIGMETH, 12 and BIN PATH FAR.
    std::string info = "DBDA" + be32(288) + std::string(8, ' ') + "LFDA    " + "ORIGMETH" +
                       be16(int(former.size())) + former;
    // The record announces 288 bytes in its header, so it is filled with blanks to exactly that
    // size.
    info.resize(288, ' ');
    std::vector<Rec> input = join({instance("COI00001", {{"P1", 1}}),
                                   long_field("COI00001", "L1", "BIN PATH NEAR", {"abc"})});
    // The long field has a single data record and ends the stream, so its information record is
    // the last but one.
    input[input.size() - 2] = B(info);
    // The global outlives a test, so a value from the run on the other backend would pass for this
    // one's.
    put_learnt.clear();
    options({{"PROCESS_LONG_FIELDS", "YES"}});
    ASSERT_EQ(command(gspins, input), 0) << why();
    // The new place comes first and the former one second. The former place is only reported: the
    // data is read back from BIN PATH NEAR.
    EXPECT_EQ(put_learnt, "DBLFAIX |BIN PATH NEAR|ORIGMETH|" + former);
    EXPECT_EQ(read_lf("DBLFAIX", "BIN PATH NEAR"), std::vector<std::string>{"abc"});
}

INSTANTIATE_TEST_SUITE_P(Backends, Insert, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
