// The drafting standard settings, view identifiers and view records, as kept in the model and
// its file.
#include <cmath>
#include <cstring>
#include <limits>

#include "host/drafting/records.h"
#include "host/drafting/view_identifiers.h"
#include "host/drafting/view_records.h"
#include "host/tests/model_fixture.h"

namespace {

// Writes drafting values into a model and reads them back through the matching routines, both for
// good values and for ones that must be refused. Each test starts from one small model in slot 1
// with a draft, a plane, a view and a line, and the settings test also sends it through the model
// file. Refusals are checked in two halves: the error code, then a second read showing that the
// earlier value is still there. Texts are blank-padded without a terminator, so their lengths
// travel as extra arguments after the error code.
class DraftingRecords : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        put(1, "draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -10 10 10 -10\ndline 0 0 1 1\n");
    }
    // Finds the view in two steps: the current draft first, then the scan of that draft's views
    // from 0, which gives the first one. Errors are not checked here, so a caller that depends on
    // the view should test it against 0.
    int view() {
        int draft = 0, v = 0, end = 0, ier = 0;
        const int n = 1, any_plane = 0, first = 0;
        gircdr(&n, &draft, &ier);
        gisvi1(&n, &any_plane, &draft, &first, &v, &end, &ier);
        return v;
    }
    const int n_ = 1;
};

TEST_F(DraftingRecords, SettingsOfEachTypeAreReadBackAndSurviveTheModelFile) {
    int ier = 0;
    const int eleven = 11;
    ASSERT_EQ(a10mst(&n_, "IAUTOID ", &eleven, &ier, 8, 4), 0);
    ASSERT_EQ(a10mst(&n_, "CPREFIP ", "SECTION                         ", &ier, 8, 32), 0);
    const double length = 7.25;
    ASSERT_EQ(a10mst(&n_, "RLENGTH ", &length, &ier, 8, sizeof length), 0);
    ASSERT_EQ(write(1, "DRW", &ier), 0) << host::error_message(ier);
    // With the model dropped from memory, the values read below can come only from the file.
    host::model::clear_all();
    ASSERT_EQ(read(1, "DRW", &ier), 0) << host::error_message(ier);
    int v = 0;
    ASSERT_EQ(a10rst(&n_, "IAUTOID ", &v, &ier, 8, 4), 0);
    EXPECT_EQ(v, 11);
    char text[32];
    ASSERT_EQ(a10rst(&n_, "CPREFIP ", text, &ier, 8, 32), 0);
    EXPECT_EQ(std::string(text, 32), "SECTION                         ");
    // A setting never written reads as 0 or blanks.
    ASSERT_EQ(a10rst(&n_, "NPREFIS ", &v, &ier, 8, 4), 0);
    // The variable still held 11 from the read above, so a 0 here shows that the call wrote it.
    EXPECT_EQ(v, 0);
    ASSERT_EQ(a10rst(&n_, "CSEPAR  ", text, &ier, 8, 8), 0);
    EXPECT_EQ(std::string(text, 8), "        ");
    // Starts at a value no setting here has, so that neither 7.25 nor the later 0.0 can be a
    // leftover.
    double real = -1;
    ASSERT_EQ(a10rst(&n_, "RLENGTH ", &real, &ier, 8, sizeof real), 0);
    EXPECT_EQ(real, 7.25);
    ASSERT_EQ(a10rst(&n_, "RNEVER  ", &real, &ier, 8, sizeof real), 0);
    EXPECT_EQ(real, 0.0);
}

// A real setting is a double: another width or a value that is not finite is refused.
TEST_F(DraftingRecords, ARealSettingOfAnotherWidthOrNotFiniteIsRefused) {
    int ier = 0;
    const double kept = 2.5, nan = std::numeric_limits<double>::quiet_NaN();
    ASSERT_EQ(a10mst(&n_, "RLENGTH ", &kept, &ier, 8, sizeof kept), 0);
    const int four = 4;
    // An integer under an R key: the width of 4 is what gives it away.
    EXPECT_EQ(a10mst(&n_, "RLENGTH ", &four, &ier, 8, sizeof four), 1);
    EXPECT_EQ(ier, host::err::kBadSettingKey);
    // The width is right this time, so only the check of the value itself can refuse it.
    EXPECT_EQ(a10mst(&n_, "RLENGTH ", &nan, &ier, 8, sizeof nan), 1);
    EXPECT_EQ(ier, host::err::kBadSettingKey);
    // Reading checks the width as well: eight bytes written into this integer would run over its
    // end.
    int narrow = 0;
    EXPECT_EQ(a10rst(&n_, "RLENGTH ", &narrow, &ier, 8, sizeof narrow), 1);
    EXPECT_EQ(ier, host::err::kBadSettingKey);
    double out = 0;
    // Both refused writes came after 2.5 was stored, so reading 2.5 shows that neither touched it.
    ASSERT_EQ(a10rst(&n_, "RLENGTH ", &out, &ier, 8, sizeof out), 0);
    EXPECT_EQ(out, kept);
}

TEST_F(DraftingRecords, AKeyOfNoKnownTypeIsRefusedAndChangesNothing) {
    int ier = 0, v = 3;
    ASSERT_EQ(a10mst(&n_, "IITXT   ", &v, &ier, 8, 4), 0);
    // X is not a type letter, and a blank key has no type letter at all.
    for (const char* key : {"XITXT   ", "        "}) {
        EXPECT_EQ(a10mst(&n_, key, &v, &ier, 8, 4), 1);
        EXPECT_EQ(ier, host::err::kBadSettingKey);
    }
    // Here the key is good and the text is at fault, with 81 characters.
    EXPECT_EQ(a10mst(&n_, "CLONG   ", std::string(81, 'x').c_str(), &ier, 8, 81), 1);
    EXPECT_EQ(ier, host::err::kBadSettingKey);
    int out = 0;
    ASSERT_EQ(a10rst(&n_, "IITXT   ", &out, &ier, 8, 4), 0);
    EXPECT_EQ(out, 3);
}

// A setting stored by another road with another size code, or without a value, is refused
// instead of being read as the form its key says.
TEST_F(DraftingRecords, AStoredSettingOfAnotherFormIsRefused) {
    struct Case {
        const char* key;
        int size, count;
    };
    // Two ways to go wrong for each type of key: a size code that belongs to another type, or the
    // fitting code with a count of 0. An integer key fits code 4, a text key 18 and a real key 8.
    const Case cases[] = {{"CPREFIP ", 4, 1}, {"IAUTOID ", 18, 1}, {"IAUTOID ", 4, 0}, {"CPREFIP ", 18, 0},
                          {"RLENGTH ", 4, 1}, {"RLENGTH ", 8, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.size) + " " + std::to_string(c.count));
        int ier = 0;
        const char values[8] = {};
        // Stores the parameter directly under the setting's name, past the checks that a10mst
        // makes, which is how a form that does not fit its key can get into the model.
        ASSERT_EQ(gymcpn(&n_, c.key, &c.size, &c.count, values, &ier, 8), 0) << host::error_message(ier);
        char out[32];
        // The width passed is the right one for the key (32, 8 or 4), so the refusal must come
        // from what is stored and not from the caller's argument.
        EXPECT_EQ(a10rst(&n_, c.key, out, &ier, 8, c.key[0] == 'C' ? 32 : c.key[0] == 'R' ? 8 : 4), 1);
        EXPECT_EQ(ier, host::err::kBadSettingKey);
    }
}

TEST_F(DraftingRecords, ADamagedIdentifierCounterIsRefusedAndKept) {
    char id[8];
    int len = 0, result = 0, ier = 0;
    const int three = 3, size = 4, one = 1;
    // One counter below zero and one at the top of the integer range, where adding one would
    // overflow.
    for (int counter : {-5, std::numeric_limits<int>::max()}) {
        ASSERT_EQ(gymcpn(&n_, "A10IDCNT", &size, &one, &counter, &ier, 8), 0);
        EXPECT_EQ(a10ais(&n_, "ZAB     ", &three, &result, id, &len, &ier, 8, 8), 1);
        EXPECT_EQ(ier, host::model::err::kBadValue);
        EXPECT_EQ(len, 0);
        // Reads the counter directly, to show that the refused call neither advanced it nor set it
        // back to a usable value.
        int kept = 0, nread = 0;
        ASSERT_EQ(gyrcpn(&n_, "A10IDCNT", &size, &one, &kept, &nread, &ier, 8), 0);
        EXPECT_EQ(kept, counter);
    }
}

// Each identifier taken by a view is followed by the next; one that no view took, its creation
// refused, is given again.
TEST_F(DraftingRecords, IdentifiersFollowEachOtherByLettersOrNumbers) {
    char id[8];
    int len = 0, result = 0, ier = 0;
    const int three = 3, two = 2, type = 1, v = view();
    std::vector<std::string> got;
    // Twenty-seven rounds are the fewest that pass the end of the alphabet: round 0 gives A, round
    // 25 gives Z and round 26 gives AA.
    for (int i = 0; i < 27; ++i) {
        ASSERT_EQ(a10ais(&n_, "ZAB     ", &three, &result, id, &len, &ier, 8, 8), 0);
        got.emplace_back(id, std::size_t(len));
        // In this round B has been given but not yet taken, so asking once more must give B again
        // and not C.
        if (i == 1) {
            ASSERT_EQ(a10ais(&n_, "ZAB     ", &three, &result, id, &len, &ier, 8, 8), 0);
            EXPECT_EQ(std::string(id, std::size_t(len)), "B");
        }
        // Taking the identifier is what moves the sequence on. The same view takes each one and so
        // bears just the latest, yet earlier letters do not come back: the sequence follows what
        // was taken, not what is still borne.
        ASSERT_EQ(a10mis(&n_, &v, id, &len, &ier, sizeof id), 0);
    }
    EXPECT_EQ(got[0], "A");
    EXPECT_EQ(got[25], "Z");
    EXPECT_EQ(got[26], "AA");
    // With type 1 and a blank offer the answer is a number. It goes on from the same sequence: 27
    // identifiers were taken above, so this one is 28, given both as text and in the result.
    ASSERT_EQ(a10as2(&n_, "        ", &two, &type, &result, id, &len, &ier, 8, 8), 0);
    EXPECT_EQ(std::string(id, std::size_t(len)), "28");
    EXPECT_EQ(result, 28);
}

// A view made without an identifier of its own takes the one given as its identification text:
// the next view is given the one after it.
TEST_F(DraftingRecords, AnIdentifierTakenAsAViewsIdentificationTextIsNotGivenAgain) {
    char id[8];
    int len = 0, result = 0, ier = 0;
    const int three = 3, v = view();
    ASSERT_EQ(a10ais(&n_, "ZAB     ", &three, &result, id, &len, &ier, 8, 8), 0);
    ASSERT_EQ(std::string(id, std::size_t(len)), "A");
    const int type = 4001, display = 0, size = 80;
    // The identifier A goes in as the view's identification text and a10mis is never called, so
    // this text is the one thing that can mark A as taken.
    ASSERT_EQ(a10cop(&n_, &v, &type, id, &len, &display, "IEXACTP ", "IGRATT  ", &size, &ier, std::size_t(len), 8, 8), 0)
        << host::error_message(ier);
    ASSERT_EQ(a10ais(&n_, "ZAB     ", &three, &result, id, &len, &ier, 8, 8), 0);
    EXPECT_EQ(std::string(id, std::size_t(len)), "B");
}

TEST_F(DraftingRecords, AViewsRecordIsTheViewAndKeepsItsIdentificationValue) {
    int ier = 0, rec = -1;
    const int v = view();
    ASSERT_NE(v, 0);
    ASSERT_EQ(a10rjo(&n_, &v, &rec, &ier), 0);
    // The record number is the view's own element number, which is why it can be handed to a10miv
    // and a10riv below.
    EXPECT_EQ(rec, v);
    const int one = 1;
    int value = 0;
    ASSERT_EQ(a10miv(&n_, &rec, &one, &ier), 0);
    ASSERT_EQ(a10riv(&n_, &rec, &value, &ier), 0);
    EXPECT_EQ(value, 1);
    // An element that is not a view has no record; one that does not exist is refused.
    int draft = 0;
    gircdr(&n_, &draft, &ier);
    ASSERT_EQ(a10rjo(&n_, &draft, &rec, &ier), 0);
    EXPECT_EQ(rec, 0);
    const int none = 999999;
    EXPECT_EQ(a10rjo(&n_, &none, &rec, &ier), 1);
    EXPECT_EQ(ier, host::model::err::kNoSuchElement);
}

TEST_F(DraftingRecords, APlaneRewrittenIsReadBackAndADegenerateOneIsRefused) {
    int ier = 0, plane = 0;
    ASSERT_EQ(girbpl(&n_, &plane, &ier), 0);
    // Origin and axes all differ from those the model was built with, so the values read back
    // cannot be the old ones.
    const double o[3] = {1, 2, 3}, u[3] = {0, 1, 0}, v[3] = {0, 0, 1};
    ASSERT_EQ(gicbpe(&n_, &plane, o, u, v, &ier), 0);
    // The first is twice the u axis, so the two directions span no plane; the second spoils one
    // coordinate of the origin.
    const double parallel[3] = {0, 2, 0}, nan[3] = {0, std::nan(""), 0};
    EXPECT_EQ(gicbpe(&n_, &plane, o, u, parallel, &ier), 1);
    EXPECT_EQ(ier, host::model::err::kBadValue);
    EXPECT_EQ(gicbpe(&n_, &plane, nan, u, v, &ier), 1);
    double ro[3], ru[3], rv[3];
    // Read after both refusals, so this shows at once that the good plane was stored and that the
    // bad ones did not replace it.
    ASSERT_EQ(gcrbpl(&n_, &plane, ro, ru, rv, &ier), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ro[i], o[i]);
        EXPECT_EQ(ru[i], u[i]);
        EXPECT_EQ(rv[i], v[i]);
    }
}

}  // namespace
