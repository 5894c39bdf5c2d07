// Selections and multi-selections as the step routines read them, dialogue variables by name to
// and from host lists, and the task routines and selection services the programs call by name.
#include <cstring>
#include <string>
#include <vector>

#include "../../tests/host_fixture.h"
#include "dialogue_fixture.h"
#include "host/dialogue/information.h"
#include "host/dialogue/interface_values.h"
#include "host/dialogue/named_lists.h"
#include "host/dialogue/selection_tasks.h"
#include "host/errors/host_errors.h"
#include "host/lists/handle_lists.h"
#include "host/model/model.h"
#include "host/model/skins.h"

namespace dlgtest {
namespace {

using host::dialogue::Field;
using host::dialogue::kInteger;
using host::dialogue::kMultiSelection;
using host::dialogue::kText;

// The by-name routines take the length of the name by address, so it has to be a variable. Shorter
// names are padded with blanks to these 8 characters.
constexpr int kEight = 8;

// Adds to the dialogue fixture a model in slot 1 and a count of the host's lists. A test that
// makes lists must free them itself, since TearDown fails it when the count differs from the one
// taken in SetUp.
class Selections : public DialogueTest {
protected:
    void SetUp() override {
        DialogueTest::SetUp();
        host::dialogue::reset_information();
        host::model::clear_all();
        host::model::put(1, host::model::make_model(1e5, 1.0));
        // Taken last, so that whatever the set-up itself creates belongs to the baseline.
        lists_before_ = host::host_storage_counts().lists;
    }
    void TearDown() override {
        // Compared before anything is reset, so that the resets cannot hide a list the test has
        // left.
        EXPECT_EQ(host::host_storage_counts().lists, lists_before_) << "a list was left behind";
        host::model::clear_all();
        host::dialogue::reset_information();
        DialogueTest::TearDown();
    }
    // Declares a variable and enters the segment number it was declared under, then returns the id
    // that the step routines take by address. A selection of 0 makes a plain variable, 1 a single
    // picked element, and kMultiSelection combined with a number a multi-selection.
    static int declare(const char* key, int selection = 0, std::vector<int> kinds = {kInteger}) {
        Field& f = host::dialogue::fields().declare(key, 1, std::move(kinds));
        f.selection = selection;
        host::dialogue::fields().enter(1);
        return f.id;
    }
    // The key must have been declared already: by_key gives null for an unknown one, and it is
    // dereferenced here unchecked.
    static Field& field(const char* key) { return *host::dialogue::fields().by_key(key); }
    // Replaces the values directly, without going through gmosel. Tests can thus set up repeated
    // picks and zeros, which gmosel would not leave as they are when an element is picked again.
    static void put(const char* key, std::vector<int> values) {
        field(key).values.clear();
        for (int v : values) field(key).values.push_back({kInteger, v, 0, {}});
    }
    static std::vector<int> integers(const char* key) {
        std::vector<int> out;
        for (const auto& v : field(key).values) out.push_back(v.integer);
        return out;
    }
    // Follows a selection the way a step routine does: the cursor starts at 0, and after that the
    // element just received is passed back to get the next one. With picks 11 and 12 the cursors
    // are 0, 11 and 12, and the third call sets last. A failing call also ends the walk, and the
    // elements found so far are returned.
    static std::vector<int> walk(int id) {
        std::vector<int> out;
        int cursor = 0, element = 0, last = 0, ier = 0;
        // Bounded, so that a walk that never ends fails rather than hangs.
        for (int n = 0; n < 64 && gmimse(&id, &cursor, &element, &last, &ier) == 0 && !last; ++n)
            out.push_back(cursor = element);
        return out;
    }
    // Adds an element with one zero word to the model in slot 1 and returns its number. On failure
    // the expectation is recorded and the test goes on with whatever e holds.
    static int element() {
        int e = 0;
        const host::model::Word w{};
        EXPECT_EQ(host::model::add_element(*host::model::slot(1), 1, 1, {&w, 1}, &e), 0);
        return e;
    }
    long lists_before_ = 0;
};

TEST_F(Selections, AMultiSelectionIsWalkedPickByPickAndRefusesAPosition) {
    // The picks go in through gmosel, one call for each, with 11 given twice.
    const int id = declare("MSTR1", kMultiSelection | 37);
    for (int e : {11, 12, 11, 13}) {
        int ier = 0;
        ASSERT_EQ(gmosel(&id, &e, &ier), 0);
    }
    // An element picked again is held once.
    EXPECT_EQ(integers("MSTR1"), (std::vector<int>{11, 12, 13}));
    EXPECT_EQ(walk(id), (std::vector<int>{11, 12, 13}));
    const int one = 1;
    int ier = 0;
    // A multi-selection is read by walking it, so setting a position on it fails with an error
    // code of its own, even though position 1 would exist.
    EXPECT_EQ(gmoptr(&id, &one, &ier), 1);
    EXPECT_EQ(ier, host::err::kMultiSelectionPosition);
}

// An element picked twice is walked once: the cursor names an element, so a walk over a repeated
// one would never reach the end.
struct Walk {
    // The label becomes part of the test's name; picks are the raw values of the variable and
    // walked the elements expected from it, in order.
    const char* what;
    std::vector<int> picks, walked;
};

class SelectionWalks : public Selections, public ::testing::WithParamInterface<Walk> {};

TEST_P(SelectionWalks, EachPickedElementComesOnceAndTheWalkEnds) {
    const int id = declare("MSTR1", kMultiSelection | 37);
    // Stored with put, because gmosel would drop the repeats that these cases are about.
    put("MSTR1", GetParam().picks);
    EXPECT_EQ(walk(id), GetParam().walked);
}

// Repeats keep the place of their first pick. In {5, 9, 5, 4} a cursor of 5 fits two rows; going
// on from the first one after the second 5 would give 9 again and loop, while the expected walk is
// 5, 9, 4. A 0 is an empty row and is passed over, so {7, 0, 7, 8} gives 7, 8.
INSTANTIATE_TEST_SUITE_P(Picks, SelectionWalks,
                         ::testing::Values(Walk{"None", {}, {}}, Walk{"Distinct", {11, 12, 13}, {11, 12, 13}},
                                           Walk{"PickedAgainLater", {11, 12, 11}, {11, 12}},
                                           Walk{"PickedAgainBeforeOthers", {5, 9, 5, 4}, {5, 9, 4}},
                                           Walk{"PickedTwiceInARow", {5, 5}, {5}},
                                           Walk{"RepeatedAroundAnEmptyRow", {7, 0, 7, 8}, {7, 8}}),
                         [](const auto& info) { return std::string(info.param.what); });

// The same call with position 1 is refused for the field declared with selection 1 and accepted
// for the plain one. A step routine can therefore tell from gmoptr which of the two it was given.
TEST_F(Selections, APickedElementAndAPlainVariableAreToldApartByTheirPosition) {
    const int pick = declare("SEL_SOL", 1), plain = declare("VAR_PLN");
    const int one = 1, picked = 40;
    int ier = 0;
    ASSERT_EQ(gmosel(&pick, &picked, &ier), 0);
    EXPECT_EQ(walk(pick), std::vector<int>{40});
    EXPECT_EQ(gmoptr(&pick, &one, &ier), 1);
    EXPECT_EQ(ier, host::err::kSelectedElementPosition);
    EXPECT_EQ(gmoptr(&plain, &one, &ier), 0);
    EXPECT_EQ(ier, 0);
}

TEST_F(Selections, VariablesByNameGoToAndFromHostLists) {
    declare("EQU_SOL", kMultiSelection | 5);
    declare("COLM_JEL");
    declare("COLM_CMP", 0, {kText});
    put("EQU_SOL", {21, 22});
    put("COLM_JEL", {5, 6, 7});
    // A text value uses only its kind and its last member; the integer and the real stay 0.
    field("COLM_CMP").values = {{kText, 0, 0, "SOLID A"}, {kText, 0, 0, "SOLID B"}};
    int picks = 0, ints = 0, texts = 0, ier = 0, count = 0, first = 0;
    // ibisel gives the number of picks and the first of them, without making a list.
    ASSERT_EQ(ibisel(&kEight, "EQU_SOL ", &count, &first, &ier, 8), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(first, 21);
    // These three calls each make a new host list and return its handle, which the test must free
    // at its end.
    ASSERT_EQ(ibimsl(&kEight, "EQU_SOL ", &picks, &ier, 8), 0);
    ASSERT_EQ(ibimi4(&kEight, "COLM_JEL", &ints, &ier, 8), 0);
    ASSERT_EQ(ibimch(&kEight, "COLM_CMP", &texts, &ier, 8), 0);
    EXPECT_EQ(list_words(picks), (std::vector<int>{21, 22}));
    EXPECT_EQ(list_words(ints), (std::vector<int>{5, 6, 7}));
    // Rows of a list are counted from 1, so row 2 is the second text.
    int size = 0, n = 0, at = 2;
    ASSERT_EQ(gusinf(&texts, &size, &n, &ier), 0);
    EXPECT_EQ(size, 80);
    // Filled with question marks first, so that the 73 blanks after the 7 characters of SOLID B
    // can only have come from gusrea, which fills the whole row of 80.
    std::string line(80, '?');
    ASSERT_EQ(gusrea(&texts, &at, line.data(), &ier), 0);
    EXPECT_EQ(line, "SOLID B" + std::string(73, ' '));
    // Written back: the integers follow those the variable holds.
    ASSERT_EQ(ibomi4(&kEight, "COLM_JEL", &picks, &ier, 8), 0);
    EXPECT_EQ(integers("COLM_JEL"), (std::vector<int>{5, 6, 7, 21, 22}));
    ASSERT_EQ(iboraz(&kEight, "COLM_JEL", &ier, 8), 0);
    EXPECT_TRUE(field("COLM_JEL").values.empty());
    // Frees the three lists made above; otherwise the count in TearDown would fail the test.
    for (int* l : {&picks, &ints, &texts}) gusend(l, &ier);
}

TEST_F(Selections, TextsByNameAreAddedToTheVariableOfThatName) {
    declare("PARTTYPE", 0, {kText});
    int ier = 0;
    // One call adds one text. The two lengths passed at the end belong to the name and the text,
    // neither of which carries an end mark that the routine could rely on.
    for (const char* t : {"J7PLPTY0", "J7BRACY0"}) ASSERT_EQ(ibokch("PARTTYPE", t, &kEight, &ier, 8, 8), 0);
    ASSERT_EQ(field("PARTTYPE").values.size(), 2u);
    EXPECT_EQ(field("PARTTYPE").values[1].text, "J7BRACY0");
}

TEST_F(Selections, ANameTheDialogueDoesNotDeclareIsRefused) {
    int list = 0, ier = 0;
    EXPECT_EQ(ibimi4(&kEight, "NOSUCH  ", &list, &ier, 8), 1);
    EXPECT_EQ(ier, host::err::kNoSuchVariable);
    // The handle is still 0, so a refused name has made no list and there is nothing to free.
    EXPECT_EQ(list, 0);
}

// A name is 8 characters at most: a longer length does not reach the variable its first 8 name.
struct ByName {
    // Brings routines with different argument lists to one signature, so that a single test can
    // run them all with the same names and lengths. Results other than the return code and the
    // error are dropped by the adapters.
    const char* routine;
    int (*call)(const int* len, const char* name, int* ier);
};

// For the routines that make a list. The list is freed only if there is one: on a refusal list
// stays 0, gusend is not called, and ier keeps the error that the test goes on to check.
int by_name_list(int (*read)(const int*, const char*, int*, int*, std::size_t), const int* len, const char* name,
                 int* ier) {
    int list = 0;
    const int rc = read(len, name, &list, ier, std::strlen(name));
    if (list) gusend(&list, ier);
    return rc;
}

const ByName kByName[] = {
    {"IBORAZ", [](const int* len, const char* name, int* ier) { return iboraz(len, name, ier, std::strlen(name)); }},
    {"IBISEL",
     [](const int* len, const char* name, int* ier) {
         int count = 0, element = 0;
         return ibisel(len, name, &count, &element, ier, std::strlen(name));
     }},
    {"IBIMSL", [](const int* len, const char* name, int* ier) { return by_name_list(&ibimsl, len, name, ier); }},
    {"IBIMI4", [](const int* len, const char* name, int* ier) { return by_name_list(&ibimi4, len, name, ier); }},
    {"IBIMCH", [](const int* len, const char* name, int* ier) { return by_name_list(&ibimch, len, name, ier); }},
    {"IBOMI4",
     [](const int* len, const char* name, int* ier) {
         // IBOMI4 reads from a list, so one is made for it first. Its creation and its release
         // report into drop, which leaves in ier only what ibomi4 itself put there. If a bad name
         // did get through, the 9 would show up among the variable's values.
         int list = 0, drop = 0;
         host::new_handle_list({9}, &list, &drop);
         const int rc = ibomi4(len, name, &list, ier, std::strlen(name));
         gusend(&list, &drop);
         return rc;
     }},
    {"IBIEVT",
     [](const int* len, const char* name, int* ier) {
         int flag = 0;
         return ibievt(len, name, &flag, ier, std::strlen(name));
     }},
    {"IBIKI4",
     [](const int* len, const char* name, int* ier) {
         int count = 0, value = 0;
         return ibiki4(len, name, &count, &value, ier, std::strlen(name));
     }},
    {"IBIKCH",
     [](const int* len, const char* name, int* ier) {
         int value = 0, text_len = 0;
         char text[80];
         // The two sizes at the end follow the order of the text arguments: first the name, then
         // the buffer that receives the text.
         return ibikch(len, name, &value, &text_len, text, ier, std::strlen(name), sizeof text);
     }},
};

class NamesTooLong : public Selections, public ::testing::WithParamInterface<ByName> {};

TEST_P(NamesTooLong, AreRefusedAndTheVariableOfTheirFirstEightCharactersKeepsItsValues) {
    declare("PARTTYPE");
    put("PARTTYPE", {4, 5});
    // With 9 the name is PARTTYPEX, which would hit PARTTYPE if it were cut to 8 characters; with
    // 0 there is no name at all. Both must give the same error and leave 4 and 5 in place.
    for (int len : {9, 0}) {
        int ier = 0;
        EXPECT_EQ(GetParam().call(&len, "PARTTYPEX", &ier), 1) << len;
        EXPECT_EQ(ier, host::err::kBadKey) << len;
        EXPECT_EQ(integers("PARTTYPE"), (std::vector<int>{4, 5})) << len;
        guerjo();
    }
    const int eight = 8;
    int ier = 0;
    EXPECT_EQ(GetParam().call(&eight, "PARTTYPEX", &ier), 0);  // the name is its first 8 characters
}

INSTANTIATE_TEST_SUITE_P(EachByName, NamesTooLong, ::testing::ValuesIn(kByName),
                         [](const auto& info) { return std::string(info.param.routine); });

// The test routines answer 0 for yes: tgiok1 gives 1 while the variable holds 7 and 0 once it
// holds 1. An empty variable also gives 1, as the last line shows.
TEST_F(Selections, TheTaskRoutinesSetCopyClearAndTestIntegers) {
    int a = declare("ANA_MODE"), b = declare("MODE_SEL"), z = declare("INT_ZERO");
    EXPECT_EQ(tgoset7(&a), 0);
    // The target comes first: the 7 in ANA_MODE is copied into MODE_SEL.
    EXPECT_EQ(tgoset(&b, &a), 0);
    EXPECT_EQ(integers("MODE_SEL"), std::vector<int>{7});
    EXPECT_EQ(tgiok1(&b), 1);
    EXPECT_EQ(tgoset1(&b), 0);
    EXPECT_EQ(tgiok1(&b), 0);
    // Ten from its digits: the one value no single task routine sets.
    EXPECT_EQ(tgoset0(&z), 0);
    // MODE_SEL holds 1 and INT_ZERO holds 0; as tens and units they make the 10 stored in the
    // third argument.
    EXPECT_EQ(ibyvint(&b, &z, &a), 0);
    EXPECT_EQ(integers("ANA_MODE"), std::vector<int>{10});
    EXPECT_EQ(tgoral(&a), 0);
    EXPECT_TRUE(field("ANA_MODE").values.empty());
    EXPECT_EQ(tgiok1(&a), 1);
}

TEST_F(Selections, AListLineAndASelectionAreTurnedIntoOneAnother) {
    int list = declare("LIST_CMP"), sel = declare("EQU_SOL", kMultiSelection | 5);
    put("LIST_CMP", {33});
    // Source first, then target, in both directions: ibyocjs goes from the list line to the
    // selection and ibyocsj from the selection to the list line.
    EXPECT_EQ(ibyocjs(&list, &sel), 0);
    EXPECT_EQ(walk(sel), std::vector<int>{33});
    int prm = declare("VAR_PRM", 1), prim = declare("LIS_PRIM");
    const int picked = 44;
    int ier = 0;
    ASSERT_EQ(gmosel(&prm, &picked, &ier), 0);
    EXPECT_EQ(ibyocsj(&prm, &prim), 0);
    EXPECT_EQ(integers("LIS_PRIM"), std::vector<int>{44});
}

// STSE_PIL holds the handle of a host list that serves as the stack, and NBSELECT the number of
// elements on it. f4imsl starts the stack, f4pmsl adds the current picks, f4vmsl empties the
// picks, and f4dmsl frees the list.
TEST_F(Selections, TheMultiSelectionGathersEachPickOnceIntoItsStackAndFreesIt) {
    int stack = declare("STSE_PIL"), count = declare("NBSELECT"), picks = declare("MSTR1", kMultiSelection | 37);
    ASSERT_EQ(f4imsl(&stack, &count), 0);
    const int list = integers("STSE_PIL").at(0);
    EXPECT_NE(list, 0);
    put("MSTR1", {5, 6});
    EXPECT_EQ(f4pmsl(&picks, &stack, &count), 0);
    EXPECT_EQ(f4nmsl(&picks, &stack), 0);
    EXPECT_EQ(f4vmsl(&picks), 0);
    // The picks are empty now, so the answer changes from 0 to 1, although 5 and 6 are still on
    // the stack.
    EXPECT_EQ(f4nmsl(&picks, &stack), 1);
    put("MSTR1", {6, 7});
    // Of the second picks, 6 is on the stack already and only 7 is added, which gives 5, 6, 7 and
    // a count of 3.
    EXPECT_EQ(f4pmsl(&picks, &stack, &count), 0);
    EXPECT_EQ(list_words(list), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(integers("NBSELECT"), std::vector<int>{3});
    // A new selection starts from the same, emptied stack.
    ASSERT_EQ(f4imsl(&stack, &count), 0);
    EXPECT_EQ(integers("STSE_PIL"), std::vector<int>{list});
    EXPECT_TRUE(list_words(list).empty());
    EXPECT_EQ(f4dmsl(&stack, &count), 0);
    // The handle is set to 0 along with the release, so the variable does not go on naming a freed
    // list.
    EXPECT_EQ(integers("STSE_PIL"), std::vector<int>{0});
}

// A step may free the stack of picks itself: the next selection gets a new one, and nothing of the
// stack gone stays pending as an error.
TEST_F(Selections, ANewSelectionOverAStackAlreadyFreedStartsANewOne) {
    int stack = declare("STSE_PIL"), count = declare("NBSELECT");
    ASSERT_EQ(f4imsl(&stack, &count), 0);
    // A local copy is passed to gusend, so STSE_PIL still holds the old handle when f4imsl looks
    // at it again.
    int gone = integers("STSE_PIL").at(0), ier = 0;
    ASSERT_EQ(gusend(&gone, &ier), 0);
    ASSERT_EQ(f4imsl(&stack, &count), 0);
    EXPECT_NE(integers("STSE_PIL").at(0), gone);
    EXPECT_EQ(host::pending_error(), 0);
    // Frees the second stack, which the list count in TearDown would otherwise report.
    EXPECT_EQ(f4dmsl(&stack, &count), 0);
}

// The flag variable decides the direction: 1 turns the highlight on and 0 turns it off. One
// element is checked after the first call and the other after the second.
TEST_F(Selections, TheLabelPointsOfASelectionAreErasedAndItsHighlightSet) {
    int points = declare("RMVPOINT", kMultiSelection | 4), flag = declare("INT_ZERO");
    const int a = element(), b = element();
    put("RMVPOINT", {a, b});
    put("INT_ZERO", {1});
    EXPECT_EQ(iblfhlt(&points, &flag), 0);
    EXPECT_TRUE(host::model::highlighted(*host::model::slot(1), a));
    put("INT_ZERO", {0});
    EXPECT_EQ(iblfhlt(&points, &flag), 0);
    EXPECT_FALSE(host::model::highlighted(*host::model::slot(1), b));
    // shhera acts on both sides: it empties the selection and removes its elements from the model,
    // so neither number is an element of kind 1 any more.
    EXPECT_EQ(shhera(&points), 0);
    EXPECT_TRUE(field("RMVPOINT").values.empty());
    EXPECT_FALSE(host::model::is_kind(*host::model::slot(1), a, 1));
    EXPECT_FALSE(host::model::is_kind(*host::model::slot(1), b, 1));
}

}  // namespace
}  // namespace dlgtest
