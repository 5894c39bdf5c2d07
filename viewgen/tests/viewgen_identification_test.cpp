// The identification text of a view type, composed from the drafting standard settings and the
// dialogue's separator, and the automatic identifier of a new view.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "host/binder/binder.h"
#include "host/dialogue/monitor.h"
#include "host/drafting/records.h"
#include "host/errors/errors.h"
#include "host/model/model.h"
#include "host/model/routines.h"

namespace {

using Slid = int (*)(const int*, const int*, int*, char*, int*, char*, int*, std::size_t, std::size_t);
using Side = int (*)(const int*, int*);

// The cast is unchecked, so F must match the routine's real signature. The resolver's error code
// is dropped, and a name that does not resolve shows up only through the null checks in SetUp.
template <class F>
F routine_identification(const char* name) {
    int ier = 0;
    return reinterpret_cast<F>(host::binder::resolve("VIEWGEN", name, &ier));
}

// Must equal the slot SetUp puts the model in. It is a named object and not a literal because the
// host routines take the model number by address.
const int kModelIdentification = 1;

// Keys are written with blanks up to eight characters, since the call passes 8 as the key's length
// whatever the string holds; 4 is the size of the integer. A failed ASSERT here leaves only this
// helper, and the test goes on.
void setting(const char* key, int value) {
    int ier = 0;
    ASSERT_EQ(a10mst(&kModelIdentification, key, &value, &ier, 8, 4), 0) << key;
}
// The text is padded with blanks, or cut, to exactly len characters, because len is also given to
// the host as the value's size: "-" with 8 is stored as a dash and seven blanks.
void setting(const char* key, const char* text, std::size_t len) {
    std::string t(text);
    t.resize(len, ' ');
    int ier = 0;
    ASSERT_EQ(a10mst(&kModelIdentification, key, t.data(), &ier, 8, len), 0) << key;
}
// The return code is ignored: a read that writes nothing gives -1, which matches none of the
// values the tests expect.
int int_setting(const char* key) {
    int v = -1, ier = 0;
    a10rst(&kModelIdentification, key, &v, &ier, 8, 4);
    return v;
}

// Each test starts from a new model with two views and a dialogue whose three variables are
// declared but hold nothing. A test then fills the settings or the variables and calls the
// routines through slid_ and side_.
class Identification : public ::testing::Test {
protected:
    void SetUp() override {
        guerjo();
        host::model::clear_all();
        host::dialogue::reset();
        std::string why;
        auto m = host::model::build(
            "draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -10 10 10 -10\nview 2 0 0 0 -10 10 10 -10\n", &why);
        ASSERT_TRUE(m) << why;
        host::model::put(1, std::move(m));
        auto& store = host::dialogue::fields();
        store.declare("CSEPAR", 5, {host::dialogue::kText});
        store.declare("NSEPAR", 5, {host::dialogue::kInteger});
        store.declare("RG1VALU1", 5, {host::dialogue::kText});
        store.enter(5);
        slid_ = routine_identification<Slid>("A1SLID");
        side_ = routine_identification<Side>("A1SIDE");
        // A fatal failure in SetUp keeps the test body from running, so the tests call both
        // routines without checking them again.
        ASSERT_NE(slid_, nullptr);
        ASSERT_NE(side_, nullptr);
    }
    void TearDown() override {
        host::dialogue::reset();
        host::model::clear_all();
        guerjo();
    }
    // A running dialogue that declares only the given variable.
    void only(const char* key) {
        host::dialogue::reset();
        host::dialogue::fields().declare(key, 6, {host::dialogue::kInteger});
        host::dialogue::fields().enter(6);
    }
    // The key must have been declared, as the field found is used directly. Whatever the field
    // held is replaced by this single value.
    void type_in(const char* key, const std::string& text) {
        host::dialogue::Field* f = host::dialogue::fields().by_key(key);
        f->values.assign(1, host::dialogue::Value{host::dialogue::kText, 0, 0, text});
    }
    void type_in(const char* key, int v) {
        host::dialogue::Field* f = host::dialogue::fields().by_key(key);
        f->values.assign(1, host::dialogue::Value{host::dialogue::kInteger, v, 0, ""});
    }
    // Besides returning the first len characters, this checks that the rest of the 70 is blank:
    // for "VIEW A-A" len is 8 and 62 blanks must follow. On failure the lengths are not looked at.
    std::string compose(int type, int* ier) {
        char text[70], ident[8];
        int len = -1, ident_len = -1;
        *ier = 0;
        if (slid_(&kModelIdentification, &type, &len, text, &ident_len, ident, ier, 70, 8)) return "<failed>";
        EXPECT_EQ(std::string(text + len, 70 - std::size_t(len)), std::string(70 - std::size_t(len), ' '));
        return std::string(text, std::size_t(len));
    }
    // The same v is passed as the view to continue from and as the result, so each call steps on
    // from the last one, starting at 0. The walk stops at the end flag or at a zero view.
    std::vector<int> views() {
        std::vector<int> out;
        int draft = 0, v = 0, end = 0, ier = 0;
        gircdr(&kModelIdentification, &draft, &ier);
        for (;;) {
            const int any_plane = 0;
            gisvi1(&kModelIdentification, &any_plane, &draft, &v, &v, &end, &ier);
            if (end || !v) break;
            out.push_back(v);
        }
        return out;
    }
    Slid slid_ = nullptr;
    Side side_ = nullptr;
};

struct Case {
    const char* name;
    int type;
    const char* prefix_keys[2];  // the C and N keys set
    const char* prefix;
    int prefix_len;
    const char* switch_key;      // set to 1 when not null
    int separator_len;           // the settings' separator "-" with this length
    const char* expected;
};

// The fixture is already a Test, so only the parameter interface is added; the TEST_F and TEST_P
// cases share one setup.
class IdentificationTexts : public Identification, public ::testing::WithParamInterface<Case> {};

// Nothing is typed into CSEPAR or NSEPAR here, so the separator comes from the settings.
TEST_P(IdentificationTexts, AreComposedFromTheSettingsOfTheViewType) {
    const Case& c = GetParam();
    setting(c.prefix_keys[0], c.prefix, 32);
    setting(c.prefix_keys[1], c.prefix_len);
    if (c.switch_key) setting(c.switch_key, 1);
    setting("CSEPAR  ", "-", 8);
    setting("NSEPAR  ", c.separator_len);
    int ier = 0;
    EXPECT_EQ(compose(c.type, &ier), c.expected);
    EXPECT_EQ(ier, 0);
}

// "VIEW " with length 5 is followed by A, the separator and A; with separator length 0 a single A
// remains. "SECTION" with length 3 gives "SEC". In the last row 99 is held to the 32 characters of
// the prefix field, so P keeps its padding blanks.
const Case kCases[] = {
    {"PlainView", 0, {"CPREFIP ", "NPREFIP "}, "VIEW ", 5, nullptr, 1, "VIEW A-A"},
    {"UnknownTypeUsesPlainKeys", 5, {"CPREFIP ", "NPREFIP "}, "VIEW ", 5, nullptr, 1, "VIEW A-A"},
    {"PrefixCutToItsLength", 2, {"CPREFISP", "NPREFISP"}, "SECTION", 3, nullptr, 1, "SECA-A"},
    {"DetailNeverUsesTheSeparator", 3, {"CPREFID ", "NPREFID "}, "DET ", 4, nullptr, 1, "DET A"},
    {"NoSeparatorLength", 0, {"CPREFIP ", "NPREFIP "}, "V", 1, nullptr, 0, "VA"},
    {"NoPrefix", 0, {"CPREFIP ", "NPREFIP "}, "", 0, nullptr, 1, "A-A"},
    {"ASwitchAsksForTheBlankPattern", 1, {"CPREFIS ", "NPREFIS "}, "S", 1, "ISCALES ", 1, "S1-1"},
    {"LengthsBeyondTheirFieldsAreHeld", 0, {"CPREFIP ", "NPREFIP "}, "P", 99, nullptr, 1,
     "P                               A-A"},
};

// The row names become part of the test names, so they must be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Types, IdentificationTexts, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Ten colons are typed with a length of 2: the text takes two of them between the letters, while
// the setting keeps eight.
TEST_F(Identification, ASeparatorTypedInTheDialogueIsCutToEightAndWrittenBack) {
    setting("CPREFIP ", "S", 32);
    setting("NPREFIP ", 1);
    type_in("CSEPAR", "::::::::::");
    type_in("NSEPAR", 2);
    int ier = 0;
    EXPECT_EQ(compose(0, &ier), "SA::A");
    char sep[8];
    a10rst(&kModelIdentification, "CSEPAR  ", sep, &ier, 8, 8);
    EXPECT_EQ(std::string(sep, 8), "::::::::");
    EXPECT_EQ(int_setting("NSEPAR  "), 2);
}

// CSEPAR is left undeclared, which makes the read fail. The length starts at 9 so that the 0 found
// afterwards must have been written by the routine.
TEST_F(Identification, AFailingReadLeavesABlankTextOfLengthZero) {
    only("NSEPAR");
    char text[70], ident[8];
    int len = 9, ident_len = 0, ier = 0;
    const int type = 0;
    EXPECT_EQ(slid_(&kModelIdentification, &type, &len, text, &ident_len, ident, &ier, 70, 8), 1);
    EXPECT_EQ(ier, host::err::kNoSuchVariable);
    EXPECT_EQ(len, 0);
    EXPECT_EQ(std::string(text, 70), std::string(70, ' '));
}

TEST_F(Identification, TheAutomaticIdentifierIsUsedOnceAndNamesTheView) {
    const std::vector<int> v = views();
    ASSERT_EQ(v.size(), 2u);
    setting("IAUTOID ", 1);
    type_in("RG1VALU1", "B-B");
    int ier = 0;
    ASSERT_EQ(side_(&v[0], &ier), 0) << host::error_message(ier);
    // The first call has put the switch back to 0, and it is not raised again before the second
    // view is handled.
    EXPECT_EQ(int_setting("IAUTOID "), 0);
    char name[80];
    int len = 0;
    ASSERT_EQ(giride(&kModelIdentification, &v[0], &len, name, &ier, 80), 0);
    EXPECT_EQ(std::string(name, std::size_t(len)), "B-B");
    int value = 0;
    ASSERT_EQ(a10riv(&kModelIdentification, &v[0], &value, &ier), 0);
    EXPECT_EQ(value, 1);
    // The next view is left without an identifier.
    ASSERT_EQ(side_(&v[1], &ier), 0);
    ASSERT_EQ(giride(&kModelIdentification, &v[1], &len, name, &ier, 80), 0);
    EXPECT_NE(std::string(name, std::size_t(len)), "B-B");
    ASSERT_EQ(a10riv(&kModelIdentification, &v[1], &value, &ier), 0);
    EXPECT_EQ(value, 0);
}

// RG1VALU1 is undeclared here, so fetching the identifier fails, yet the switch still drops to 0.
TEST_F(Identification, AFailureIsReportedAndTheSettingStaysUsed) {
    setting("IAUTOID ", 1);
    std::vector<std::string> lines;
    auto old = host::set_message_sink([&](std::string_view l) { lines.emplace_back(l); });
    only("CSEPAR");
    const std::vector<int> v = views();
    int ier = 0;
    EXPECT_EQ(side_(&v[0], &ier), 1);
    // The sink writes to the local lines, so the old one is put back before a failing ASSERT could
    // leave the test.
    host::set_message_sink(old);
    EXPECT_EQ(int_setting("IAUTOID "), 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Dialogue variable RG1VALU1 is not declared"), std::string::npos) << lines[0];
}

}  // namespace
