// Part-data records: piles written to an element and read back field by field, the stored form,
// the older application name, damaged records, record sets and reference placeholders.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/lists/storage.h"
#include "host/mmsession/mmsession.h"
#include "host/mmsession/objects.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host_fixture.h"
#include "module_fixture.h"

using namespace hulparts_test;
namespace model = host::model;

namespace {

using Value = std::variant<std::string, int, double>;
// The alternative held by value decides the bytes that pile() writes, so a real needs its decimal
// point: {27, 0.0} is a real, {118, 0} an integer.
struct Field {
    int number;
    Value value;
};

// Most tests follow one path: pile() turns fields into 52-byte entries, j70xwu stores them on an
// element under a kind, j70xru reads them into a new pile, and entries() decodes that for
// comparison. Damaged or older forms, which j70xwu would not produce, are written directly with
// gmdwri under an application name set by gmuppl.
class PartRecords : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        part_ = element(1003);
    }
    void TearDown() override {
        // A handle that is still 0 is passed over, so own() may also serve a call that is expected
        // to hand back nothing.
        for (int& s : owned_) {
            int ier = 0;
            if (s) gusend(&s, &ier);
        }
        HostFixture::TearDown();
    }
    // A pile of the fields, freed by the test's end.
    int& pile(const std::vector<Field>& fields) {
        int& p = own();
        int ier = 0, size = 52;
        EXPECT_EQ(gusini(&size, &p, &ier), 0);
        for (const Field& f : fields) {
            unsigned char e[52];
            // The filler makes stray reads visible: an integer uses only 4 of the 48 value bytes
            // and a real 8, and whatever is taken from beyond them is neither blank nor zero.
            std::memset(e, 0xAA, sizeof e);
            host::store_be32(e, static_cast<std::uint32_t>(f.number));
            // The layout follows the C++ type given by the test, while entries() follows the
            // dictionary's letter for the field. The two must agree, or a value reads back as
            // something else.
            if (auto* s = std::get_if<std::string>(&f.value))
                host::copy_out(*s, reinterpret_cast<char*>(e + 4), 48);
            else if (auto* i = std::get_if<int>(&f.value))
                host::store_be32(e + 4, static_cast<std::uint32_t>(*i));
            else
                host::store_be_f64(e + 4, std::get<double>(f.value));
            int at = 0;
            guspus(&p, e, &at, &ier);
        }
        return p;
    }
    // A stack handle that the test's end frees.
    int& own() { return owned_.emplace_back(0); }
    // The entries of a pile as fields, typed by the dictionary's letter of each.
    static std::vector<Field> entries(int p) {
        std::vector<Field> out;
        int ier = 0, size = 0, n = 0;
        gusinf(&p, &size, &n, &ier);
        EXPECT_EQ(size, 52);
        for (int i = 1; i <= n; ++i) {
            unsigned char e[52];
            gusrea(&p, &i, e, &ier);
            const int f = static_cast<std::int32_t>(host::load_be32(e));
            char t = ' ';
            // The trailing 1 is the length of the character argument, as the trailing 8 is for the
            // application names passed to gmuppl. A letter other than A or N is read as a real.
            j70xft(&f, &t, &ier, 1);
            if (t == 'A')
                out.push_back({f, std::string(reinterpret_cast<char*>(e + 4), 48)});
            else if (t == 'N')
                out.push_back({f, static_cast<int>(static_cast<std::int32_t>(host::load_be32(e + 4)))});
            else
                out.push_back({f, host::load_be_f64(e + 4)});
        }
        return out;
    }
    static std::string pad48(const std::string& s) { return std::string(host::Fixed<48>(s).raw()); }
    // Frees a stack of piles with every pile in it.
    static void free_stack_of_piles(int* piles) {
        if (!*piles) return;
        int ier = 0, size = 0, n = 0;
        gusinf(piles, &size, &n, &ier);
        // The piles must be ended before the stack, since their handles are read from its entries;
        // ending the stack alone would leave them live.
        for (int i = 1; i <= n; ++i) {
            unsigned char w[4];
            gusrea(piles, &i, w, &ier);
            int p = static_cast<int>(host::load_be32(w));
            gusend(&p, &ier);
        }
        gusend(piles, &ier);
    }

    int part_ = 0;
    // A deque, because tests keep the references given by own() and pile() while more handles are
    // added. Adding at the end of a deque leaves those references valid; a growing vector would
    // move its elements.
    std::deque<int> owned_;
};

bool same(const Value& a, const Value& b) {
    // An integer 0 and a real 0.0 count as different. This check also ensures that
    // std::get<double>(b) below finds a double and does not throw.
    if (a.index() != b.index()) return false;
    if (auto* d = std::get_if<double>(&a)) {
        const double e = std::get<double>(b);
        return std::memcmp(d, &e, sizeof e) == 0;  // bit for bit: -0.0, denormals and NaN too
    }
    return a == b;
}

// The entries of a pile are the fields, in order, their texts blank-filled to 48.
template <class Entries>
void expect_fields(const Entries& got, const std::vector<Field>& fields) {
    // ASSERT, so that a pile that came back short ends the comparison before the loop indexes past
    // its end.
    ASSERT_EQ(got.size(), fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        Value want = fields[i].value;
        if (auto* s = std::get_if<std::string>(&want)) *s = std::string(host::Fixed<48>(*s).raw());
        EXPECT_EQ(got[i].number, fields[i].number) << i;
        EXPECT_TRUE(same(got[i].value, want)) << i;
    }
}

TEST_F(PartRecords, TheStoredFormIsTheFieldListThenTheValuesByType) {
    const int kind = 34;
    int& p = pile({{10, std::string("TWENTY CHARACTERS..")}, {32, 7}, {27, 12.5}});
    int ier = 0;
    ASSERT_EQ(j70xwu(&kModel, &part_, &kind, &p, &ier), 0);
    // Read the block as the host keeps it.
    ASSERT_EQ(gmuppl("J7ASMPV ", &ier, 8), 0);
    // The four counts go in as the room in each array and come back as the numbers used. The text
    // count is in words of eight characters, hence 16 * 8 bytes for a4.
    int exists = 0, n1 = 16, n2 = 16, n3 = 16, n4 = 16;
    int a1[16];
    float a2[16];
    double a3[16];
    char a4[16 * 8];
    ASSERT_EQ(gmdrdv(&kModel, &part_, &kind, &exists, &n1, a1, &n2, a2, &n3, a3, &n4, a4, &ier, 8), 0);
    // The leading 4 is the length of the field list 10, 3, 32, 27. A text field is followed by its
    // word count: 19 characters need 3 words, blank-filled to 24. Numeric fields stand alone. The
    // integer value 7 follows the list, while 12.5 and the text go to arrays of their own.
    EXPECT_EQ(std::vector<int>(a1, a1 + n1), (std::vector<int>{4, 10, 3, 32, 27, 7}));
    EXPECT_EQ(n2, 0);
    ASSERT_EQ(n3, 1);
    EXPECT_EQ(a3[0], 12.5);
    ASSERT_EQ(n4, 3);
    EXPECT_EQ(std::string(a4, 24), "TWENTY CHARACTERS..     ");
}

TEST_F(PartRecords, EveryTypeReadsBackAsWrittenAtAndPastItsWidth) {
    const std::string full48 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijkl";
    // Order and repeats are part of what is checked: field 1 occurs three times with different
    // texts, so storage keyed by field number would lose two of them. The texts sit on the word
    // boundaries: 8 characters take one word, 9 take two, 48 take six.
    const std::vector<Field> fields = {
        {1, std::string("")},                // blank: no word
        {1, std::string("X")},               // one character, one word
        {10, std::string("EIGHTCHR")},       // exactly one word
        {10, std::string("NINE CHAR")},      // one past a word
        {28, std::string("LONGER THAN ITS PRINTED WIDTH OF 4")},
        {154, full48},                       // all 48 characters, six words
        {32, 0},
        {32, -1},
        {42, std::numeric_limits<int>::max()},
        {42, std::numeric_limits<int>::min()},
        {27, 0.0},
        {27, -0.0},
        {26, 1e308},
        {26, std::numeric_limits<double>::denorm_min()},
        {26, -123456.789},
        {1, std::string("REPEATED FIELD")},  // a field may occur again
    };
    const int kind = 44;
    int& p = pile(fields);
    int ier = 0;
    ASSERT_EQ(j70xwu(&kModel, &part_, &kind, &p, &ier), 0);
    int& back = own();
    ASSERT_EQ(j70xru(&kModel, &part_, &kind, &back, &ier), 0);
    EXPECT_EQ(ier, 0);
    expect_fields(entries(back), fields);
}

// A part's records are kept with its model: saved and read again, the model gives them back.
TEST_F(PartRecords, RecordsComeBackWithTheirModelFromItsFile) {
    const std::vector<Field> fields = {{1, std::string("PLATE 7")}, {32, -5}, {26, 0.25}};
    const int kind = 44;
    // The fixture's part element has no block a model file takes: a model with an element the
    // store makes.
    model::put(kModel, model::make_model(1e5, 1.0));
    // part_ belonged to the model just replaced, so the record has to be written to an element
    // made in the new one.
    const double at[3] = {1, 2, 3};
    int elem = 0, ier = 0;
    ASSERT_EQ(model::make_point(*model::slot(kModel), at, &elem), 0);
    ASSERT_EQ(j70xwu(&kModel, &elem, &kind, &pile(fields), &ier), 0);
    const std::string path = ::testing::TempDir() + "part_records_model.vlm";
    // An empty string means that the file was written; otherwise the text returned shows up in the
    // failed comparison.
    ASSERT_EQ(host::model::write_file(*host::model::slot(kModel), path), "");
    std::string why;
    auto back = host::model::read_file(path, &why);
    // Removed before the result is checked, so that a failed read does not leave the file behind.
    std::remove(path.c_str());
    ASSERT_TRUE(back) << why;
    // The model read from the file takes the place of the one in memory under the same handle. The
    // record found below can therefore only come from the file, and elem must still be the same
    // element number.
    host::model::put(kModel, std::move(back));
    int& read = own();
    ASSERT_EQ(j70xru(&kModel, &elem, &kind, &read, &ier), 0);
    expect_fields(entries(read), fields);
}

TEST_F(PartRecords, ARecordWithASeparateFieldListReadsTheSame) {
    // Array 2 holds the field list, array 1 only the integers.
    int ier = 0;
    gmuppl("J7ASMPV ", &ier, 8);
    const int kind = 5, n1 = 1, n2 = 4, n3 = 1, n4 = 1;
    const int ints[] = {-42};
    const int list[] = {32, 10, 1, 27};
    float a2[4];
    // The array is declared as floats but carries integers, so their bytes are copied. An
    // assignment would convert 32 to 32.0f, whose bit pattern is another integer. The list reads:
    // 32 an integer, 10 a text of 1 word, 27 a real, so four numbers describe three fields.
    std::memcpy(a2, list, sizeof list);
    const double reals[] = {2.25};
    ASSERT_EQ(gmdwri(&kModel, &part_, &kind, &n1, ints, &n2, a2, &n3, reals, &n4, "SHORT   ", &ier, 8), 0);
    int& p = own();
    ASSERT_EQ(j70xru(&kModel, &part_, &kind, &p, &ier), 0);
    const auto got = entries(p);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_TRUE(same(got[0].value, -42));
    EXPECT_TRUE(same(got[1].value, pad48("SHORT")));
    EXPECT_TRUE(same(got[2].value, 2.25));
}

TEST_F(PartRecords, AnAbsentKindGivesNoPileAndTheOlderNameIsReadToo) {
    int ier = 0, kind = 7;
    int& p = own();
    ASSERT_EQ(j70xru(&kModel, &part_, &kind, &p, &ier), 0);
    // A kind that the element does not have is no error: return value and ier are 0, and only the
    // zero handle tells the caller.
    EXPECT_EQ(p, 0);
    EXPECT_EQ(ier, 0);
    // A record kept under the older application name.
    gmuppl("KEEL2   ", &ier, 8);
    const int n1 = 3, zero = 0;
    // A list of one number, field 32, followed by its value 99. gmdwri stores it under the name
    // last given to gmuppl; j70xru is passed no name and must find the record by itself.
    const int a1[] = {1, 32, 99};
    const float none = 0;
    ASSERT_EQ(gmdwri(&kModel, &part_, &kind, &n1, a1, &zero, &none, &zero, nullptr, &zero, nullptr, &ier, 8), 0);
    ASSERT_EQ(j70xru(&kModel, &part_, &kind, &p, &ier), 0);
    ASSERT_NE(p, 0);
    EXPECT_TRUE(same(entries(p).at(0).value, 99));
}

TEST_F(PartRecords, NestedSubPartRecordsOfTheOldFormsStartAfresh) {
    // A list of 70 with no words followed by 69 or 120 marks an old form. The third case has one
    // word for field 70 and then 143, and is read as it stands.
    const struct {
        std::vector<int> list;
        bool fresh;
    } cases[] = {{{70, 0, 69}, true}, {{70, 0, 120}, true}, {{70, 1, 143}, false}};
    for (const auto& c : cases) {
        int ier = 0;
        gmuppl("J7ASMPV ", &ier, 8);
        const int kind = 31;
        // The first case becomes {3, 70, 0, 69, 5, 6}: the length, the list, then two integers.
        std::vector<int> a1{static_cast<int>(c.list.size())};
        a1.insert(a1.end(), c.list.begin(), c.list.end());
        a1.push_back(5);
        a1.push_back(6);
        const int n1 = static_cast<int>(a1.size()), zero = 0, one = 1;
        const float none = 0;
        const double reals[] = {1.0};
        ASSERT_EQ(gmdwri(&kModel, &part_, &kind, &n1, a1.data(), &zero, &none, &one, reals, &one, "NESTED  ", &ier, 8), 0);
        int& p = own();
        ASSERT_EQ(j70xru(&kModel, &part_, &kind, &p, &ier), 0);
        const auto got = entries(p);
        if (c.fresh) {
            // A fresh record has a blank field 70 and a zero field 143; the stored 5, 6 and NESTED
            // are not carried over.
            ASSERT_EQ(got.size(), 2u);
            EXPECT_EQ(got[0].number, 70);
            EXPECT_TRUE(same(got[0].value, std::string(48, ' ')));
            EXPECT_EQ(got[1].number, 143);
            EXPECT_TRUE(same(got[1].value, 0));
        } else {
            ASSERT_EQ(got.size(), 2u);
            // Here field 70 takes the one word and 143 the first integer, 5. The 6 and the real
            // 1.0 belong to no field of the list and do not appear.
            EXPECT_TRUE(same(got[0].value, pad48("NESTED")));
            EXPECT_TRUE(same(got[1].value, 5));
        }
    }
}

TEST_F(PartRecords, DamagedRecordsSet20004WithoutFailingAndLoseNothingElse) {
    int ier = 0;
    const int good = 34;
    int& p = pile({{1, std::string("KEPT")}});
    ASSERT_EQ(j70xwu(&kModel, &part_, &good, &p, &ier), 0);
    gmuppl("J7ASMPV ", &ier, 8);
    // Each case gives array 1, the number of text words supplied and the entries expected to
    // survive. In {3, 1, 0, 32} the list has three numbers: field 1 with no words is a valid blank
    // text and is kept, then field 32 finds no integer left. Seven words are refused even when
    // present, since a text holds 48 characters, which is six.
    const struct {
        const char* what;
        std::vector<int> a1;
        int words;
        std::size_t entries;
    } cases[] = {
        {"count beyond the array", {9, 32}, 0, 0},
        {"negative count", {-1}, 0, 0},
        {"empty first array", {}, 0, 0},
        {"text of seven words", {2, 1, 7}, 7, 0},
        {"words missing", {2, 1, 2}, 1, 0},
        {"integer missing", {3, 1, 0, 32}, 0, 1},
        {"real missing", {1, 27}, 0, 0},
        {"word count missing", {1, 1}, 0, 0},
    };
    for (const auto& c : cases) {
        const int kind = 9;
        const int n1 = static_cast<int>(c.a1.size()), zero = 0, nw = c.words;
        const float none = 0;
        const std::string words(std::size_t(c.words) * 8, 'W');
        ASSERT_EQ(gmdwri(&kModel, &part_, &kind, &n1, c.a1.data(), &zero, &none, &zero, nullptr, &nw, words.data(),
                         &ier, 8),
                  0);
        int& back = own();
        // Damage shows only in ier here: the call still returns 0 and hands back what it could
        // read. A caller that looks at the return value alone takes a shortened pile for a
        // complete one.
        EXPECT_EQ(j70xru(&kModel, &part_, &kind, &back, &ier), 0) << c.what;
        EXPECT_EQ(ier, 20004) << c.what;
        // A record may yield no pile at all, so the handle is tested before entries() is asked to
        // read it.
        EXPECT_EQ(back ? entries(back).size() : 0u, c.entries) << c.what;
        guerjo();
    }
    int& kept = own();
    ASSERT_EQ(j70xru(&kModel, &part_, &good, &kept, &ier), 0);
    EXPECT_TRUE(same(entries(kept).at(0).value, pad48("KEPT")));
}

TEST_F(PartRecords, AFailedWriteKeepsTheRecordStoredBefore) {
    int ier = 0;
    const int kind = 34;
    int& first = pile({{1, std::string("FIRST")}});
    ASSERT_EQ(j70xwu(&kModel, &part_, &kind, &first, &ier), 0);
    // Makes the host's write fail with code 77, which j70xwu must pass on unchanged with a return
    // value of 1. The trace then ends with the module routine's own name, blank-filled to eight
    // characters.
    host::journal::fail("GMDWRI", 77);
    int& second = pile({{1, std::string("SECOND")}});
    EXPECT_EQ(j70xwu(&kModel, &part_, &kind, &second, &ier), 1);
    EXPECT_EQ(ier, 77);
    EXPECT_EQ(host::error_trace().back().text, "J70XWU  ");
    guerjo();
    // A field outside the dictionary is refused before anything is written.
    int& bad = pile({{1, std::string("THIRD")}, {300, 1}});
    // THIRD is a valid field placed ahead of the bad one. Finding FIRST below shows that the
    // refusal came before any part of this pile replaced the record.
    EXPECT_EQ(j70xwu(&kModel, &part_, &kind, &bad, &ier), 1);
    guerjo();
    int& back = own();
    ASSERT_EQ(j70xru(&kModel, &part_, &kind, &back, &ier), 0);
    EXPECT_TRUE(same(entries(back).at(0).value, pad48("FIRST")));
    // No pile at all, or one of other entries.
    int none = 0;
    EXPECT_EQ(j70xwu(&kModel, &part_, &kind, &none, &ier), 1);
    // In these tests 20003 answers an argument that does not fit, such as a missing pile or an
    // element of the wrong type, and 20004 answers contents that do not add up.
    EXPECT_EQ(ier, 20003);
}

TEST_F(PartRecords, RecordSetsComeInKindOrderAndWriteBackTheSame) {
    int ier = 0;
    const int k44 = 44, k34 = 34;
    int& a = pile({{73, std::string("SUB")}});
    int& b = pile({{1, std::string("PART")}, {118, 0}});
    // Kind 44 is stored before 34 on purpose: the order 34, 44 expected below then cannot be the
    // order of writing.
    ASSERT_EQ(j70xwu(&kModel, &part_, &k44, &a, &ier), 0);
    ASSERT_EQ(j70xwu(&kModel, &part_, &k34, &b, &ier), 0);
    const int none = 0;
    int count = 0;
    int& kinds = own();
    int& piles = own();
    ASSERT_EQ(j70xrua(&kModel, &part_, &none, &count, &kinds, &piles, &ier), 0);
    ASSERT_EQ(count, 2);
    std::vector<int> ks, ps;
    for (int i = 1; i <= 2; ++i) {
        unsigned char w[4];
        gusrea(&kinds, &i, w, &ier);
        ks.push_back(static_cast<int>(host::load_be32(w)));
        gusrea(&piles, &i, w, &ier);
        ps.push_back(static_cast<int>(host::load_be32(w)));
        // The stack only carries the handles of the piles, so ending it does not end them; each
        // needs an owner of its own.
        own() = ps.back();
    }
    EXPECT_EQ(ks, (std::vector<int>{34, 44}));
    // The set written to another element reads back the same.
    const int other = element(1003);
    ASSERT_EQ(j70xwus(&kModel, &other, &kinds, &piles, &ier), 0);
    int kind = 0;
    int& first = own();
    // j70xrut gives the first record of the set along with its kind: 34, whose pile has the two
    // fields 1 and 118.
    ASSERT_EQ(j70xrut(&kModel, &other, &kind, &first, &ier), 0);
    EXPECT_EQ(kind, 34);
    EXPECT_EQ(entries(first).size(), 2u);
}

// A damaged record among good ones fails the whole set: written back, it would lose its fields.
TEST_F(PartRecords, ADamagedRecordInASetFailsTheSetAndLeavesNoStack) {
    int ier = 0;
    const int k34 = 34, k9 = 9;
    int& a = pile({{1, std::string("PART")}});
    ASSERT_EQ(j70xwu(&kModel, &part_, &k34, &a, &ier), 0);
    gmuppl("J7ASMPV ", &ier, 8);
    const std::vector<int> a1{3, 1, 0, 32};  // a text, then an integer with no value
    const int n1 = 4, zero = 0;
    const float none = 0;
    ASSERT_EQ(gmdwri(&kModel, &part_, &k9, &n1, a1.data(), &zero, &none, &zero, nullptr, &zero, "", &ier, 8), 0);
    // Counted after the set-up, because the pile made above stays live until TearDown. Only lists
    // left by the call itself can make the later count differ.
    const std::size_t before = host::live_lists();
    const int refs = 0;
    int count = 0, kinds = 0, piles = 0;
    // The same contents read singly by j70xru return 0 with one surviving entry. For a set that is
    // a failure, and the count and both handles must come back as 0, so the caller has nothing to
    // end.
    EXPECT_EQ(j70xrua(&kModel, &part_, &refs, &count, &kinds, &piles, &ier), 1);
    EXPECT_EQ(ier, 20004);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(kinds, 0);
    EXPECT_EQ(piles, 0);
    EXPECT_EQ(host::live_lists(), before);
}

// The first record read damaged: the reading fails, and the pile goes with it.
TEST_F(PartRecords, AFirstRecordReadDamagedGivesNoPile) {
    int ier = 0;
    const int k9 = 9;
    gmuppl("J7ASMPV ", &ier, 8);
    const std::vector<int> a1{3, 1, 0, 32};
    const int n1 = 4, zero = 0;
    const float none = 0;
    ASSERT_EQ(gmdwri(&kModel, &part_, &k9, &n1, a1.data(), &zero, &none, &zero, nullptr, &zero, "", &ier, 8), 0);
    const std::size_t before = host::live_lists();
    // kind starts at -1 so that the 0 expected below must be written by the failing call.
    int kind = -1, first = 0;
    EXPECT_EQ(j70xrut(&kModel, &part_, &kind, &first, &ier), 1);
    EXPECT_EQ(ier, 20004);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(host::live_lists(), before);
}

// Each host call failing in turn: the set fails with its code and leaves no stack behind.
TEST_F(PartRecords, ASetReadFailingAtEachCallKeepsItsCodeAndLeavesNoStack) {
    int ier = 0;
    const int k34 = 34, k44 = 44;
    int& a = pile({{1, std::string("PART")}, {118, 0}});
    int& b = pile({{73, std::string("SUB")}});
    ASSERT_EQ(j70xwu(&kModel, &part_, &k34, &a, &ier), 0);
    ASSERT_EQ(j70xwu(&kModel, &part_, &k44, &b, &ier), 0);
    // The callback runs once undisturbed, with an empty routine name, and then with host calls
    // failing one after another; routine and nth name the failing call in the messages.
    each_call_failing([&](const std::string& routine, int nth) {
        const std::size_t before = host::live_lists();
        const int refs = 0;
        // Plain locals and not own(): the lists must be gone within the same pass, or the
        // comparison of live lists at its end would count them.
        int count = 0, kinds = 0, piles = 0, e = 0;
        const int rc = j70xrua(&kModel, &part_, &refs, &count, &kinds, &piles, &e);
        // Marks the end of the call being tested, before the clean-up and the checks make host
        // calls of their own.
        call_made();
        if (routine.empty()) {
            ASSERT_EQ(rc, 0);
            ASSERT_EQ(count, 2);
            free_stack_of_piles(&piles);
            gusend(&kinds, &e);
        } else if (rc) {
            // A failed set must carry a code and zero handles. The last branch covers a run that
            // succeeds although a host call failed; its lists are then real and have to be ended
            // before the count.
            EXPECT_NE(e, 0) << routine << " " << nth;
            EXPECT_EQ(kinds, 0) << routine << " " << nth;
            EXPECT_EQ(piles, 0) << routine << " " << nth;
        } else {
            free_stack_of_piles(&piles);
            if (kinds) gusend(&kinds, &e);
        }
        EXPECT_EQ(host::live_lists(), before) << routine << " " << nth;
    });
}

TEST_F(PartRecords, PlaceholdersAreRestoredFromTheReferencedElements) {
    int ier = 0;
    const int sub = element(130);
    const int ref = element(2);
    const int six = 6;
    // The identifier given here, with its length of six, is the text that later takes the place of
    // a placeholder.
    ASSERT_EQ(gicide(&kModel, &ref, &six, "FR12.A", &ier, 6), 0);
    int& refs = own();
    int four = 4, at = 0;
    gusini(&four, &refs, &ier);
    unsigned char w[4];
    host::store_be32(w, static_cast<std::uint32_t>(ref));
    guspus(&refs, w, &at, &ier);
    // Fields 3 and 10 hold the same placeholder text, but only 3 is a reference field. The single
    // element in refs is therefore enough, and field 10 must keep its text.
    int& p = pile({{3, std::string("ID_POINT")}, {10, std::string("ID_POINT")}, {1, std::string("NAME")}});
    int& restored = own();
    ASSERT_EQ(j70xtie(&kModel, &p, &refs, &restored, &ier), 0);
    const auto got = entries(restored);
    EXPECT_TRUE(same(got[0].value, pad48("FR12.A")));
    EXPECT_TRUE(same(got[1].value, pad48("ID_POINT")));  // field 10 holds no reference
    // More placeholders than referenced elements.
    int& two = pile({{3, std::string("ID_POINT")}, {4, std::string("ID_POINT")}});
    int& none = own();
    EXPECT_EQ(j70xtie(&kModel, &two, &refs, &none, &ier), 1);
    EXPECT_EQ(ier, 20004);
    EXPECT_EQ(none, 0);
    guerjo();
    // Read as a sub-element's record set, the placeholder comes back as the identifier.
    const int kind = 44;
    // p still holds the placeholders, since j70xtie put its result in a pile of its own. They are
    // stored as they are and restored only on reading, when refs is passed along.
    ASSERT_EQ(j70xwu(&kModel, &sub, &kind, &p, &ier), 0);
    int count = 0;
    int& kinds = own();
    int& piles = own();
    ASSERT_EQ(j70xrua(&kModel, &sub, &refs, &count, &kinds, &piles, &ier), 0);
    ASSERT_EQ(count, 1);
    int one = 1;
    gusrea(&piles, &one, w, &ier);
    own() = static_cast<int>(host::load_be32(w));
    EXPECT_TRUE(same(entries(static_cast<int>(host::load_be32(w))).at(0).value, pad48("FR12.A")));
    // With references the element must be a sub-element.
    EXPECT_EQ(j70xrua(&kModel, &part_, &refs, &count, &kinds, &piles, &ier), 1);
    EXPECT_EQ(ier, 20003);
    const int ref_field = 187, plain = 10;
    EXPECT_EQ(j70xikk(&ref_field), 1);
    EXPECT_EQ(j70xikk(&plain), 0);
}

TEST_F(PartRecords, TheRecordSetOfAViewOrAPartElement) {
    int ier = 0;
    const int view = element(30), part = element(1003), other = element(7);
    const int k38 = 38;
    int& v = pile({{116, std::string("BOX")}});
    ASSERT_EQ(j70xwu(&kModel, &view, &k38, &v, &ier), 0);
    // A part element is read from its structure object.
    host::objects::define_class("F2BPLATE");
    // No record is written to the part element itself. The kind 34 expected for it below has to
    // come from the object that is linked to it as PART.
    ASSERT_NE(host::objects::create(kModel, "F2BPLATE", &ier, {}, {}, "PART", part), 0);
    for (int elem : {view, part}) {
        int& kinds = own();
        int& piles = own();
        ASSERT_EQ(j70xrus(&kModel, &elem, &kinds, &piles, &ier), 0);
        unsigned char w[4];
        int one = 1;
        gusrea(&kinds, &one, w, &ier);
        EXPECT_EQ(static_cast<int>(host::load_be32(w)), elem == view ? 38 : 34);
        gusrea(&piles, &one, w, &ier);
        own() = static_cast<int>(host::load_be32(w));
    }
    int& kinds = own();
    int& piles = own();
    // An element of type 7 is neither a view nor a part, and is refused with 20003 and no list.
    EXPECT_EQ(j70xrus(&kModel, &other, &kinds, &piles, &ier), 1);
    EXPECT_EQ(ier, 20003);
    EXPECT_EQ(kinds, 0);
}

// Reference fields naming geometry become placeholders and come back as the element's identifier.
TEST_F(PartRecords, PlaceholdersGoInAndComeBackOut) {
    int ier = 0;
    const int line = element(2);
    // The line gets a name and, separately, an identifier. The round trip is not an exact inverse:
    // GUIDE LINE goes in and GLINE1 comes out.
    model::set_element_name(*model::slot(kModel), 0, "GUIDE LINE", line);
    const int six = 6;
    ASSERT_EQ(gicide(&kModel, &line, &six, "GLINE1", &ier, 6), 0);
    // Only field 3 is replaced, so refs receives the line once. Field 4 is a reference field whose
    // text names no element; field 10 names the line but is not a reference field.
    int& p = pile({{3, std::string("GUIDE LINE")}, {4, std::string("NOTHING")}, {10, std::string("GUIDE LINE")},
                   {32, 5}});
    int& replaced = own();
    int& refs = own();
    ASSERT_EQ(j70xtei(&kModel, &p, &replaced, &refs, &ier), 0);
    const auto got = entries(replaced);
    EXPECT_TRUE(same(got[0].value, pad48("ID_POINT")));
    EXPECT_TRUE(same(got[1].value, pad48("NOTHING")));  // resolves to nothing
    EXPECT_TRUE(same(got[2].value, pad48("GUIDE LINE")));  // no reference field
    int& back = own();
    // replaced and refs belong together: placeholders carry no element number, so j70xtie can
    // match them only through the list made in the same call.
    ASSERT_EQ(j70xtie(&kModel, &replaced, &refs, &back, &ier), 0);
    EXPECT_TRUE(same(entries(back)[0].value, pad48("GLINE1")));
}

TEST_F(PartRecords, TheMasterWorkspaceIsFoundFromADetail) {
    // master starts at 0, so the 1 expected below must be set by the call.
    int ier = 0, master = 0;
    ASSERT_EQ(j70xmas(&kModel, &master, &ier), 0);
    EXPECT_EQ(master, 1);
}

}  // namespace
