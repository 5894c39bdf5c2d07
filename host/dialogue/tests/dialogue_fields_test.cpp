// The field store and panel tree as the step routines use them through the host routines.
#include <cstring>
#include <string>
#include <vector>

#include "dialogue_fixture.h"
#include "host/model/model.h"

namespace dlgtest {
namespace {

// Fixture for the tests that call the host routines directly, with no script played. It declares
// one text, one integer and one pair of reals, so single values, lists and rows of two fields can
// all be tried; a test that needs another variable declares it itself. The tests write through one
// routine and read through another, and reach into the store directly to set up a state or to look
// at what a call left.
class Fields : public DialogueTest {
protected:
    void SetUp() override {
        DialogueTest::SetUp();
        auto& store = host::dialogue::fields();
        store.declare("LST1", 1, {host::dialogue::kText});
        store.declare("VAR_VIEW", 1, {host::dialogue::kInteger});
        store.declare("PTD_POSI", 1, {host::dialogue::kReal, host::dialogue::kReal});
        // Entered with the same number the declarations carry. Tests that declare more variables
        // afterwards use that number too and find them by key without entering again.
        store.enter(1);
    }
    // Looks a key up through gmiqid, the way a step routine does. The len argument says how many
    // characters count as the key; the trailing 8 is the length of the character argument, passed
    // by value after the others as in Fortran calls. A failed look-up is recorded with its key,
    // but the test goes on.
    int id(const char* key, int len) {
        int i = 0, ier = 0;
        EXPECT_EQ(gmiqid(&len, key, &i, &ier, 8), 0) << key;
        return i;
    }
};

// A pick counts as one value of a variable that has no rows, can be read back with gmisel, and is
// gone after gmoraz. Where rows exist, they alone decide the count.
TEST_F(Fields, ASelectionMadeHoldsAValueAndAListOfRowsKeepsThem) {
    const int view = field_id("VAR_VIEW"), list = field_id("LST1");
    int ier = 0, count = 0, elem = 0, second = 0;
    const int picked = 42;
    ASSERT_EQ(gmosel(&view, &picked, &ier), 0);
    ASSERT_EQ(gmiqva(&view, &count, &ier), 0);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(gmisel(&view, &elem, &second, &ier), 0);
    EXPECT_EQ(elem, picked);
    ASSERT_EQ(gmoraz(&view, &ier), 0);
    ASSERT_EQ(gmiqva(&view, &count, &ier), 0);
    EXPECT_EQ(count, 0);
    // Two rows: the selection leaves them.
    auto& rows = host::dialogue::fields().by_key("LST1")->values;
    // Put straight into the store, so that the list has its rows before the pick is made.
    rows.assign(2, host::dialogue::Value{host::dialogue::kText, 0, 0, "ROW"});
    ASSERT_EQ(gmosel(&list, &picked, &ier), 0);
    ASSERT_EQ(gmiqva(&list, &count, &ier), 0);
    // The count stays 2: the pick neither replaces the rows nor adds a third.
    EXPECT_EQ(count, 2);
}

TEST_F(Fields, AShortKeyIsFoundByItsOwnLength) {
    // The blanks after the fourth character are not part of the key, so both look-ups must give
    // the same id.
    EXPECT_EQ(id("LST1    ", 4), field_id("LST1"));
    int i = 0, ier = 0, len = 4;
    EXPECT_EQ(gmiqid(&len, "NOPE    ", &i, &ier, 8), 1);
    EXPECT_EQ(ier, host::err::kNoSuchVariable);
    // A key has one to eight characters. Lengths 0 and 9 lie just outside and get an error of
    // their own, distinct from that of a well-formed key that nothing declares.
    for (int bad : {0, 9}) {
        EXPECT_EQ(gmiqid(&bad, "VAR_VIEW", &i, &ier, 8), 1);
        EXPECT_EQ(ier, host::err::kBadKey);
    }
}

// One value to write and read back. Kind 1 is a real, 2 an integer, 3 and 4 are texts; the member
// that fits the kind is expected back, the others as zero or empty.
struct RoundTrip {
    const char* key;
    int kind;
    int integer;
    double real;
    const char* text;
};

class FieldRoundTrips : public Fields, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(FieldRoundTrips, AValueWrittenIsReadBack) {
    const RoundTrip& c = GetParam();
    int i = id(c.key, int(std::strlen(c.key))), ier = 0, pos = 1, kind = c.kind, len = int(std::strlen(c.text));
    char text[80];
    std::memset(text, ' ', 80);
    // The text sits at the start of a blank-filled block, and len tells how much of it is meant.
    std::memcpy(text, c.text, std::strlen(c.text));
    ASSERT_EQ(gmokey(&i, &pos, &kind, &c.integer, &c.real, &len, text, &ier, 80), 0);
    int integer = 0, out_len = 0;
    double real = 0;
    char out[80];
    std::memset(out, 'x', 80);
    ASSERT_EQ(gmikey(&i, &pos, &kind, &integer, &real, &out_len, out, &ier, 80), 0);
    // The expectations go by c.kind because the local kind is handed to the read by address.
    EXPECT_EQ(integer, c.kind == 2 ? c.integer : 0);
    EXPECT_EQ(real, c.kind == 1 ? c.real : 0);
    // The leading blank of " VIEW 12" belongs to the value: all eight characters must come back.
    EXPECT_EQ(std::string(out, std::size_t(out_len)), c.kind >= 3 ? c.text : "");
    int count = 0;
    ASSERT_EQ(gmiqva(&i, &count, &ier), 0);
    // PTD_POSI has two fields and gets just the first here, yet a row given in part already counts
    // as one.
    EXPECT_EQ(count, 1);
}

// LST1 appears twice because a text variable takes both text kinds.
INSTANTIATE_TEST_SUITE_P(Kinds, FieldRoundTrips,
                         ::testing::Values(RoundTrip{"VAR_VIEW", 2, 4711, 0, ""}, RoundTrip{"PTD_POSI", 1, 0, -2.25, ""},
                                           RoundTrip{"LST1", 4, 0, 0, " VIEW 12"}, RoundTrip{"LST1", 3, 0, 0, "NAME"}));

// Every refused write is followed by a read of the first value, which must still be the 5 stored
// at the start. Positions run from 1 to kMaxValues, so the loop tries both sides of that range.
TEST_F(Fields, OutOfRangePositionsAndKindsAreRefusedAndLoseNothing) {
    int i = id("VAR_VIEW", 8), ier = 0, pos = 1, kind = 2, v = 5, len = 0;
    double r = 0;
    char text[80] = {};
    ASSERT_EQ(gmokey(&i, &pos, &kind, &v, &r, &len, text, &ier, 80), 0);
    for (int bad : {0, -1, host::dialogue::kMaxValues + 1}) {
        EXPECT_EQ(gmokey(&i, &bad, &kind, &v, &r, &len, text, &ier, 80), 1);
        EXPECT_EQ(ier, host::err::kValuePosition);
    }
    // The first number past the four kinds, at a valid position, so the kind is what gets refused.
    int badkind = 5;
    EXPECT_EQ(gmokey(&i, &pos, &badkind, &v, &r, &len, text, &ier, 80), 1);
    EXPECT_EQ(ier, host::err::kValueKind);
    int out = 0;
    ASSERT_EQ(gmikey(&i, &pos, &kind, &out, &r, &len, text, &ier, 80), 0);
    EXPECT_EQ(out, 5);
    const int none = 999999;
    EXPECT_EQ(gmiqva(&none, &out, &ier), 1);
    EXPECT_EQ(ier, host::err::kNoSuchVariableId);
}

// What the caller's block held before a read of a missing value must not come back as the value.
TEST_F(Fields, AMissingValueReadsAsZerosWhateverTheBlockHeld) {
    int i = id("PTD_POSI", 8), ier = 0, len = 0, unused = 0;
    const int real = 1, one = 1;
    const double first = 4.5;
    char text[80] = {};
    ASSERT_EQ(gmokey(&i, &one, &real, &unused, &first, &len, text, &ier, 80), 0);
    // Two ways for a value to be missing: VAR_VIEW holds nothing at all, while PTD_POSI has a row
    // whose first field is 4.5 and whose second was not given.
    const struct {
        const char* key;
        int position;
    } cases[] = {{"VAR_VIEW", 1}, {"PTD_POSI", 2}};
    for (const auto& c : cases) {
        // Each output starts with something other than the expected result (77, 9, -3.25, a block
        // of x), so a read that left its arguments untouched would fail here.
        int v = id(c.key, 8), kind = 0, integer = 77, out_len = 9;
        double r = -3.25;
        char out[80];
        std::memset(out, 'x', sizeof out);
        ASSERT_EQ(gmikey(&v, &c.position, &kind, &integer, &r, &out_len, out, &ier, 80), 0) << c.key;
        EXPECT_EQ(integer, 0) << c.key;
        EXPECT_EQ(r, 0.0) << c.key;
        EXPECT_EQ(out_len, 0) << c.key;
        EXPECT_EQ(out[0], ' ') << c.key;
    }
}

// A row of a list of two-field items holds both fields; the count and the reset go by rows.
TEST_F(Fields, RowsOfAStructuredListHoldEveryField) {
    // The pointer set by gmoptr chooses the row, and the position given to gmokey or gmikey then
    // chooses the field within that row.
    int i = id("PTD_POSI", 8), ier = 0, len = 0;
    const int real = 1;
    char text[80] = {};
    int unused = 0;
    for (int row : {1, 2, 3})
        for (int field : {1, 2}) {
            // Pointing one row past the last is accepted, and the write that follows makes the
            // row; this is how the list grows from empty to three rows.
            ASSERT_EQ(gmoptr(&i, &row, &ier), 0);
            // The value tells its place: row 3, field 2 holds 32.
            const double v = 10.0 * row + field;
            ASSERT_EQ(gmokey(&i, &field, &real, &unused, &v, &len, text, &ier, 80), 0);
        }
    int pos = 0, count = 0;
    ASSERT_EQ(gmiptr(&i, &pos, &count, &ier), 0);
    // Six values are stored, but the count is of rows: six divided by two fields gives 3.
    EXPECT_EQ(count, 3);
    const int two = 2;
    // The writes left the pointer on row 3, so it has to be moved back or the reset would take out
    // the wrong row.
    ASSERT_EQ(gmoptr(&i, &two, &ier), 0);
    ASSERT_EQ(gmoraz(&i, &ier), 0);
    ASSERT_EQ(gmiptr(&i, &pos, &count, &ier), 0);
    EXPECT_EQ(count, 2);
    int kind = 0;
    double r = 0;
    // The pointer is not set again: after the reset it still stands on row 2, which now holds 31
    // and 32.
    for (int field : {1, 2}) {
        ASSERT_EQ(gmikey(&i, &field, &kind, &unused, &r, &len, text, &ier, 80), 0);
        EXPECT_EQ(r, 30.0 + field) << "row 3 moved up to row 2";
    }
}

// The same removal for a list of one field, where each row is a single text.
TEST_F(Fields, ResetAtAListRowTakesOutThatRowOnly) {
    int i = id("LST1", 4), ier = 0, len = 3;
    for (int row : {1, 2, 3}) {
        // Written with its trailing blank and a length of 3. The read further down gives "R3" with
        // length 2, so trailing blanks do not count, unlike leading ones.
        const std::string t = "R" + std::to_string(row) + " ";
        ASSERT_EQ(gmoptr(&i, &row, &ier), 0);
        const int one = 1;
        ASSERT_EQ(gmokch(&i, &one, &len, t.c_str(), &ier, t.size()), 0);
    }
    const int two = 2;
    ASSERT_EQ(gmoptr(&i, &two, &ier), 0);
    ASSERT_EQ(gmoraz(&i, &ier), 0);
    int pos = 0, count = 0;
    ASSERT_EQ(gmiptr(&i, &pos, &count, &ier), 0);
    EXPECT_EQ(count, 2);
    const int one = 1;
    ASSERT_EQ(gmoptr(&i, &two, &ier), 0);
    char text[80];
    int n = 0;
    ASSERT_EQ(gmikch(&i, &one, &n, text, &ier, 80), 0);
    EXPECT_EQ(std::string(text, std::size_t(n)), "R3");
    // A variable of one value holds none after its reset.
    int v = id("VAR_VIEW", 8), k = 2, x = 1;
    double r = 0;
    ASSERT_EQ(gmokey(&v, &one, &k, &x, &r, &n, text, &ier, 80), 0);
    ASSERT_EQ(gmoraz(&v, &ier), 0);
    ASSERT_EQ(gmiqva(&v, &count, &ier), 0);
    EXPECT_EQ(count, 0);
}

// The current row of a list is added to another list; a position past the list's rows names no
// row, and the other list keeps what it held.
TEST_F(Fields, TheCurrentRowOfAListIsAddedToAnother) {
    // The list copied into; it gets a row of its own first, to show that the copy adds and does
    // not replace.
    host::dialogue::fields().declare("LST_US", 1, {host::dialogue::kText});
    int from = id("LST1", 4), to = id("LST_US", 6), ier = 0, len = 2;
    const int one = 1;
    for (int row : {1, 2, 3}) {
        const std::string t = "R" + std::to_string(row);
        ASSERT_EQ(gmoptr(&from, &row, &ier), 0);
        ASSERT_EQ(gmokch(&from, &one, &len, t.c_str(), &ier, t.size()), 0);
    }
    // The length is still 2, so "KE" is what gets stored, whatever follows it in the argument.
    ASSERT_EQ(gmokch(&to, &one, &len, "KEPT", &ier, 4), 0);
    auto rows = [&] {
        std::vector<std::string> out;
        for (const auto& v : host::dialogue::fields().by_key("LST_US")->values) out.push_back(v.text);
        return out;
    };
    const int two = 2, past = 4;
    ASSERT_EQ(gmoptr(&from, &two, &ier), 0);
    ASSERT_EQ(gmocop(&from, &to, &ier), 0);
    EXPECT_EQ(rows(), (std::vector<std::string>{"KE", "R2"}));
    // With three rows, pointer 4 is accepted as the place of a row to come. The error arises in
    // the copy, which finds no row there to take.
    ASSERT_EQ(gmoptr(&from, &past, &ier), 0);
    EXPECT_EQ(gmocop(&from, &to, &ier), 1);
    EXPECT_EQ(ier, host::err::kValuePosition);
    EXPECT_EQ(rows(), (std::vector<std::string>{"KE", "R2"}));
}

// A copy takes what the source holds: a single pick becomes the one row of a variable of fields,
// an indication keeps its point, and a list its current row.
TEST_F(Fields, ACopyTakesThePickThePointAndTheCurrentRow) {
    using host::dialogue::Value;
    auto& store = host::dialogue::fields();
    // Declared with no fields, PICKED can hold a pick but no values; COPY has a field, so the pick
    // has to be turned into a row there.
    store.declare("PICKED", 1, {});
    store.declare("ROWS", 1, {host::dialogue::kInteger});
    store.declare("COPY", 1, {host::dialogue::kInteger});
    int picked = field_id("PICKED"), rows = field_id("ROWS"), copy = field_id("COPY");
    int ier = 0, count = 0, elem = 0, second = 0, pos = 0;
    host::dialogue::Field* pick = store.by_key("PICKED");
    // Set in the store directly, since gmosel takes an element but no point.
    pick->element = 42;
    pick->point[0] = 3.5;
    pick->point[1] = -2.0;
    ASSERT_EQ(tgocop(&picked, &copy), 0);
    ASSERT_EQ(gmiqva(&copy, &count, &ier), 0);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(gmiptr(&copy, &pos, &count, &ier), 0);
    // The pointer stands on the row the pick became, so a routine that works on the current row
    // finds it.
    EXPECT_EQ(pos, 1);
    ASSERT_EQ(gmisel(&copy, &elem, &second, &ier), 0);
    EXPECT_EQ(elem, 42);
    double at[2] = {};
    ASSERT_EQ(gmiind(&copy, &elem, at, &ier), 0);
    EXPECT_EQ(at[0], 3.5);
    EXPECT_EQ(at[1], -2.0);
    // Three rows, the second current: the copy is on its second row.
    host::dialogue::Field* list = store.by_key("ROWS");
    for (int v : {7, 8, 9}) list->values.push_back(Value{host::dialogue::kInteger, v, 0, ""});
    list->pointer = 2;
    ASSERT_EQ(tgocop(&rows, &copy), 0);
    ASSERT_EQ(gmiptr(&copy, &pos, &count, &ier), 0);
    EXPECT_EQ(pos, 2);
    // Three and not four: the copy replaces what COPY held, including the row made from the pick.
    EXPECT_EQ(count, 3);
    // Nothing held, nothing copied.
    list->values.clear();
    list->pointer = 0;
    ASSERT_EQ(tgocop(&rows, &copy), 0);
    ASSERT_EQ(gmiqva(&copy, &count, &ier), 0);
    // COPY still held three rows before this call, so copying an empty source empties the target.
    EXPECT_EQ(count, 0);
}

TEST_F(Fields, APromptWrittenIsReadBackByKeyWithinTheBuffer) {
    int i = id("LST1", 4), ier = 0, len = 12;
    ASSERT_EQ(gmopro(&i, "Update Views", &len, &ier, 12), 0);
    char text[80];
    // Room for 6 characters cuts the twelve of the prompt to "Update", although the block itself
    // has 80. The returned length is that of the cut text.
    int n = 0, key_len = 4, room = 6;
    ASSERT_EQ(gmiprp(&key_len, "LST1    ", &room, text, &n, &ier, 8, 80), 0);
    EXPECT_EQ(std::string(text, std::size_t(n)), "Update");
    room = 80;
    ASSERT_EQ(gmiprp(&key_len, "LST1    ", &room, text, &n, &ier, 8, 80), 0);
    EXPECT_EQ(std::string(text, std::size_t(n)), "Update Views");
}

// The indicated point of a selection becomes a temporary drafting point; id 0 takes the variable
// picked in last.
TEST_F(Fields, TheIndicatedPointOfASelectionIsMadeATemporaryPoint) {
    std::string why;
    auto built = host::model::build("draft D\nbplane 0 0 0 1 0 0 0 1 0\n", &why);
    ASSERT_TRUE(built) << why;
    // Ownership passes to the model table, so the test reaches the model through slot 1 from here
    // on.
    host::model::put(1, std::move(built));
    host::dialogue::Field* f = host::dialogue::fields().by_key("PTD_POSI");
    ASSERT_NE(f, nullptr);
    f->point[0] = 12.5;
    f->point[1] = -3;
    // This is what id 0 resolves to, so both turns of the loop must give a point at the same
    // place.
    host::dialogue::fields().latest_pick = f->id;
    const int eighty = 80, one = 1, zero = 0;
    for (const int which : {f->id, zero}) {
        int point = 0, ier = -1;
        ASSERT_EQ(gmiseg(&which, &eighty, &one, &point, &ier), 0) << host::error_message(ier);
        const host::model::Model& m = *host::model::slot(1);
        ASSERT_TRUE(host::model::is_kind(m, point, host::model::kind::kDrawPoint, 0));
        EXPECT_TRUE(host::model::header(host::model::record(m, point)).state & host::model::kTemporary);
        const auto p = host::model::element_polyline(m, point);
        EXPECT_EQ(p[0][0], 12.5);
        EXPECT_EQ(p[0][1], -3);
        // The model's own mode is left as it was.
        EXPECT_EQ(m.g(host::model::ges::kTempMode), 0);
    }
    // With nothing picked yet, id 0 names no variable.
    host::dialogue::fields().latest_pick = 0;
    // Starts at -1 to show that a failing call sets the point to 0 rather than leaving it alone.
    int point = -1, ier = 0;
    EXPECT_EQ(gmiseg(&zero, &eighty, &one, &point, &ier), 1);
    EXPECT_EQ(ier, host::err::kNoSuchVariableId);
    EXPECT_EQ(point, 0);
    host::model::clear_all();
}

// A selection names its window only when the pick recorded one; moving it carries the window,
// resetting it forgets it.
TEST_F(Fields, TheWindowOfASelectionIsGivenWhenThePickRecordedOne) {
    host::dialogue::Field* f = host::dialogue::fields().by_key("VAR_VIEW");
    host::dialogue::Field* to = host::dialogue::fields().by_key("LST1");
    struct Case {
        int recorded, window, flag;
    };
    // A recorded 3 is returned with both flags 1. A recorded 0 means no window, and 5, a number
    // that names none, must read just like it: window 0, flags 0.
    for (const Case c : {Case{3, 3, 1}, Case{0, 0, 0}, Case{5, 0, 0}}) {
        f->element = 4711;
        f->window = c.recorded;
        int window = -1, flags[2] = {-1, -1}, ier = 0;
        ASSERT_EQ(gmiswn(&f->id, &window, flags, &ier), 0);
        EXPECT_EQ(window, c.window) << c.recorded;
        EXPECT_EQ(flags[0], c.flag);
        EXPECT_EQ(flags[1], c.flag);
    }
    f->window = 2;
    int ier = 0;
    // A move, not a copy: the target takes window 2 and the source is left with 0.
    ASSERT_EQ(gmomve(&f->id, &to->id, &ier), 0);
    EXPECT_EQ(to->window, 2);
    EXPECT_EQ(f->window, 0);
    ASSERT_EQ(gmoraz(&to->id, &ier), 0);
    EXPECT_EQ(to->window, 0);
}

TEST_F(Fields, AnInjectedFailureReachesTheCaller) {
    // The failure applies to one call: the first look-up returns 7 as its error, the identical
    // second one succeeds. A look-up through id() placed between them would use it up.
    host::journal::fail("GMIQID", 7);
    int i = 0, ier = 0, len = 8;
    EXPECT_EQ(gmiqid(&len, "VAR_VIEW", &i, &ier, 8), 1);
    EXPECT_EQ(ier, 7);
    EXPECT_EQ(gmiqid(&len, "VAR_VIEW", &i, &ier, 8), 0);
}

TEST_F(Fields, APanelObjectWrittenIsReadBack) {
    int ier = 0;
    ASSERT_EQ(hmkcre("SESSION ", "PANEL   ", "PNLUS   ", &ier, 8, 8, 8), 0);
    const int one = 1, zero = 0;
    // The attribute calls name no object; they act on the one created last, so they must directly
    // follow its hmkcre. The calls after them carry the object's name.
    ASSERT_EQ(hmkati("PNLLOC  ", &one, &ier, 8), 0);
    ASSERT_EQ(hmkatt("TITLE   ", "Update Views", &ier, 8, 12), 0);
    ASSERT_EQ(hmkavl("PNLUS   ", &zero, &ier, 8), 0);
    ASSERT_EQ(hmkobv("PNLUS   ", &one, &ier, 8), 0);
    ASSERT_EQ(hmkhlt("PNLUS   ", &ier, 8), 0);
    const host::dialogue::PanelObject* o = host::dialogue::panels().find("PNLUS");
    ASSERT_NE(o, nullptr);
    // Names are passed padded to eight characters and kept without the blanks.
    EXPECT_EQ(o->parent, "SESSION");
    EXPECT_EQ(o->ints.at("PNLLOC"), 1);
    EXPECT_EQ(o->texts.at("TITLE"), "Update Views");
    EXPECT_FALSE(o->available);
    EXPECT_TRUE(o->visible);
    EXPECT_EQ(o->redisplays, 1);
    // Another class or parent under the same name is refused.
    EXPECT_EQ(hmkcre("SESSION ", "REGION  ", "PNLUS   ", &ier, 8, 8, 8), 1);
    EXPECT_EQ(ier, host::err::kPanelExists);
    // The same class this time, but another parent. The refused call makes nothing, so PANEL5 is
    // still unknown to the call that follows.
    EXPECT_EQ(hmkcre("PANEL5  ", "PANEL   ", "PNLUS   ", &ier, 8, 8, 8), 1);
    EXPECT_EQ(ier, host::err::kPanelExists);
    EXPECT_EQ(hmkavl("PANEL5  ", &one, &ier, 8), 1);
    EXPECT_EQ(ier, host::err::kNoSuchPanel);
}

// A panel made again, as a sub-dialogue entered again makes it, starts over: its attributes and
// the objects made in it before are gone, other objects stay.
TEST_F(Fields, APanelMadeAgainStartsOverWithoutItsObjects) {
    int ier = 0;
    const int one = 1;
    // The session is the root of the tree and is given a blank parent.
    ASSERT_EQ(hmkcre("        ", "SESSION ", "SESSION ", &ier, 8, 8, 8), 0);
    ASSERT_EQ(hmkcre("SESSION ", "PANEL   ", "PANEL5  ", &ier, 8, 8, 8), 0);
    ASSERT_EQ(hmkati("PNLLOC  ", &one, &ier, 8), 0);
    // From here a chain is built below PANEL5: region, command, choice. Making the panel again
    // must remove all three levels, not just its direct child.
    ASSERT_EQ(hmkcre("PANEL5  ", "REGION  ", "OPTI_REG", &ier, 8, 8, 8), 0);
    ASSERT_EQ(hmkcre("OPTI_REG", "COMMAND ", "MOD1_COM", &ier, 8, 8, 8), 0);
    ASSERT_EQ(hmkcre("MOD1_COM", "CHOICE  ", "VDELE_C0", &ier, 8, 8, 8), 0);
    ASSERT_EQ(hmkcre("SESSION ", "PANEL   ", "PANEL8  ", &ier, 8, 8, 8), 0);
    // The current object is put on the deepest one, which is about to go, so the tree must forget
    // it too; the name of a removed object would otherwise stay current.
    ASSERT_EQ(hmkcur("VDELE_C0", &ier, 8), 0);
    // Same class and same parent as before, which is why this starts the panel over instead of
    // being refused.
    ASSERT_EQ(hmkcre("SESSION ", "PANEL   ", "PANEL5  ", &ier, 8, 8, 8), 0);
    auto& tree = host::dialogue::panels();
    ASSERT_NE(tree.find("PANEL5"), nullptr);
    EXPECT_TRUE(tree.find("PANEL5")->ints.empty());
    for (const char* gone : {"OPTI_REG", "MOD1_COM", "VDELE_C0"}) EXPECT_EQ(tree.find(gone), nullptr) << gone;
    EXPECT_NE(tree.find("PANEL8"), nullptr);
    EXPECT_EQ(tree.current(), "");
    // Attributes set next would go to the new PANEL5.
    EXPECT_EQ(tree.last(), tree.find("PANEL5"));
    // The session object made again keeps the panels under it.
    ASSERT_EQ(hmkcre("        ", "SESSION ", "SESSION ", &ier, 8, 8, 8), 0);
    EXPECT_NE(tree.find("PANEL5"), nullptr);
    EXPECT_NE(tree.find("PANEL8"), nullptr);
}

TEST_F(Fields, AnAttributeBeforeAnyObjectIsRefused) {
    int ier = 0;
    const int one = 1;
    // With no object made there is none to take the attribute. The error is not the one for an
    // unknown name, since no name was given.
    EXPECT_EQ(hmkati("PNLLOC  ", &one, &ier, 8), 1);
    EXPECT_EQ(ier, host::err::kNoPanelCreated);
}

}  // namespace
}  // namespace dlgtest

// An item declared without a value (an event, a choice) holds one from its event until it is
// reset; its events stay counted.
TEST(FieldEvents, AnEventHoldsAValueUntilItIsReset) {
    // These tests have no fixture, so they empty the store themselves, before and after.
    host::dialogue::reset();
    auto& store = host::dialogue::fields();
    const int item = store.declare("VAR_SAVE", 1, {}).id;
    const int variable = store.declare("VAR_VIEW", 1, {host::dialogue::kInteger}).id;
    store.enter(1);
    int count = -1, ier = 0;
    ASSERT_EQ(gmiqva(&item, &count, &ier), 0);
    EXPECT_EQ(count, 0);
    // The second round shows that a reset takes the value but not the history: the count falls
    // back to 0 each time while events goes from 1 to 2.
    for (int round = 1; round <= 2; ++round) {
        ASSERT_EQ(gmoevt(&item, &ier), 0);
        ASSERT_EQ(gmiqva(&item, &count, &ier), 0);
        EXPECT_EQ(count, 1);
        ASSERT_EQ(gmoraz(&item, &ier), 0);
        ASSERT_EQ(gmiqva(&item, &count, &ier), 0);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(store.by_id(item)->events, round);
    }
    // A variable's event is no value of it.
    ASSERT_EQ(gmoevt(&variable, &ier), 0);
    ASSERT_EQ(gmiqva(&variable, &count, &ier), 0);
    EXPECT_EQ(count, 0);
    // Reset by the program's task routine, the item holds a value again from its next event.
    int task_id = item;
    ASSERT_EQ(tgoraz(&task_id), 0);
    ASSERT_EQ(gmiqva(&item, &count, &ier), 0);
    EXPECT_EQ(count, 0);
    ASSERT_EQ(gmoevt(&item, &ier), 0);
    ASSERT_EQ(gmiqva(&item, &count, &ier), 0);
    EXPECT_EQ(count, 1);
    host::dialogue::reset();
}

// A variable of several fields holds as many values as it has rows of them, given in part or in
// whole; a row whose values were all cleared counts for none.
TEST(FieldEvents, AVariableOfSeveralFieldsCountsItsRows) {
    host::dialogue::reset();
    auto& store = host::dialogue::fields();
    using host::dialogue::kReal;
    const int id = store.declare("PRM_SCR", 1, {kReal, kReal, kReal}).id;
    store.enter(1);
    host::dialogue::Field* f = store.by_id(id);
    // A cleared value is a default-made one: it keeps its place in the row but does not count as
    // given.
    const host::dialogue::Value given{kReal, 0, 0.5, ""}, cleared{};
    int count = -1, ier = 0;
    // Values are grouped in threes. Six with the fourth and fifth cleared make two rows, as the
    // sixth is given; three cleared and one given also span two rows, but the first holds nothing,
    // so the count is 1.
    for (const auto& [values, rows] :
         {std::pair{std::vector<host::dialogue::Value>{given, given, given}, 1},
          std::pair{std::vector<host::dialogue::Value>{given}, 1},
          std::pair{std::vector<host::dialogue::Value>{given, given, given, cleared, cleared, given}, 2},
          std::pair{std::vector<host::dialogue::Value>{cleared, cleared, cleared, given}, 1}}) {
        f->values = values;
        ASSERT_EQ(gmiqva(&id, &count, &ier), 0);
        EXPECT_EQ(count, rows) << values.size();
    }
    host::dialogue::reset();
}
