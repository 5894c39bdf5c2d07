/*
 * Loads declarations from files or from text and queries them by root, key, pattern and type. The
 * files come from VELKA_DECL, or from the shipped default when it is unset, and what was read
 * stays in shared state until a reset, so a change of the variable must be followed by one. The
 * queries return text in fixed-width fields with separate lengths, and the cases check both,
 * together with the order, the cutting and the limits of the results. The last cases check the
 * shipped declarations and the loaded state of a pool.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "host/callconv.h"
#include "host/decl/decl.h"
#include "host/decl/pool.h"
#include "host/tests/host_fixture.h"
#include "vlk_test_paths.h"

namespace {

// Ends in a slash, so a file name can be appended directly.
const std::string kFixtures = std::string(kHostSourceDir) + "/tests/fixtures/decl/";

class DeclTest : public HostTest {
  protected:
    // Takes one file or several joined by ":", a later one overriding an earlier one. The reset
    // comes after the variable, so the next query reads the new files.
    void use(const std::string& files) {
        setenv("VELKA_DECL", files.c_str(), 1);
        host::decl::reset();
    }
    // Unset first and then reset, so the next case does not start with this one's files or
    // declarations.
    void TearDown() override {
        unsetenv("VELKA_DECL");
        host::decl::reset();
        HostTest::TearDown();
    }

    int load(std::string_view root, int* ier) {
        const host::Fixed<host::kDeclRootLen> r(root);
        const int mode = 2;
        int value = 0;
        return g7alod(&mode, r.data(), &value, ier, r.size());
    }

    // The count starts at -1, which tells a query that set nothing from one that found no key.
    struct Answer {
        int count = -1;
        std::vector<std::string> keys, values;
    };
    // Runs a pattern or key query under the root VLKDXF and turns its fixed-width results into
    // strings. There is room for eight results; result i has its key at i * 64 and its value at i
    // * 80, so the third key starts at 128.
    Answer query(std::string_view key, std::string_view type, int maxcount, int maxlen, int* ier) {
        const host::Fixed<host::kDeclRootLen> r("VLKDXF");
        const host::Fixed<host::kDeclKeyLen> k(key), t(type);
        std::vector<char> keys(64 * 8, '#'), values(80 * 8, '#');
        std::vector<int> keylens(8, -1), vallens(8, -1);
        const int one = 1;
        Answer a;
        g7aqry(r.data(), k.data(), t.data(), &one, &maxlen, &maxcount, &a.count, keys.data(),
               keylens.data(), values.data(), vallens.data(), ier, r.size(), k.size(), t.size(), 64, 80);
        // The bound at 0 keeps a count left at -1 from being used as a size.
        for (int i = 0; i < std::max(a.count, 0); ++i) {
            a.keys.emplace_back(&keys[static_cast<std::size_t>(i) * 64], static_cast<std::size_t>(keylens[i]));
            a.values.emplace_back(&values[static_cast<std::size_t>(i) * 80], static_cast<std::size_t>(vallens[i]));
        }
        // Without a match the first value length must still be set to 0. Left at -1 it would
        // become a huge size and the string constructor would throw.
        if (a.count == 0) a.values.emplace_back(&values[0], static_cast<std::size_t>(vallens[0]));
        return a;
    }
};

TEST_F(DeclTest, RootLoadsWhenAFileHasItsSection) {
    use(kFixtures + "partial.decl");
    int ier = -1;
    EXPECT_EQ(load("VLKDXF", &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(load("EMPTY", &ier), 0);
    // The file can be read but has no section for this root, which is another error than the file
    // that cannot be read below.
    EXPECT_EQ(load("VLKQLM", &ier), 1);
    EXPECT_EQ(ier, host::decl::kNoRoot);
    EXPECT_EQ(host::error_message(ier),
              "No declarations of VLKQLM were read (VELKA_DECL names the files that hold them, separated by \":\")");
    use(kFixtures + "missing.decl");
    EXPECT_EQ(load("VLKDXF", &ier), 1);
    EXPECT_EQ(ier, host::decl::kFileError);
}

TEST_F(DeclTest, PatternGivesTheKeysOfItsTypeInFileOrder) {
    // Both files are needed: COLOR_TABLE begins with "colo" in partial.decl and becomes
    // "other.tab" through the second file.
    use(kFixtures + "partial.decl:" + kFixtures + "override.decl");
    int ier = -1;
    auto a = query("VLKDXF.GENERAL.*", "STRING", 40, 80, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(a.keys, (std::vector<std::string>{"VLKDXF.GENERAL.DIRECTION", "VLKDXF.GENERAL.COLOR_TABLE",
                                                "VLKDXF.GENERAL.MODE"}));
    // A later file overrides the value and keeps the key's place.
    EXPECT_EQ(a.values, (std::vector<std::string>{"import", "other.tab", "concept"}));
    // The same pattern with another type gives other keys, so the type filters the matches.
    a = query("VLKDXF.GENERAL.*", "INTEGER", 40, 80, &ier);
    EXPECT_EQ(a.values, (std::vector<std::string>{"20"}));
    // The type name is accepted in lower case too.
    a = query("VLKDXF.IMPORT.*", "real", 40, 80, &ier);
    EXPECT_EQ(a.values, (std::vector<std::string>{"0.25"}));
    // At most maxcount keys; values cut to maxlen.
    a = query("VLKDXF.GENERAL.*", "STRING", 2, 3, &ier);
    // Three keys match, but two are asked for. Each value is cut to 3 characters: "import" to
    // "imp" and "other.tab" to "oth".
    EXPECT_EQ(a.count, 2);
    EXPECT_EQ(a.values, (std::vector<std::string>{"imp", "oth"}));
}

TEST_F(DeclTest, UndeclaredKeyGivesNoValueAndNoFailure) {
    use(kFixtures + "partial.decl");
    int ier = -1;
    auto a = query("VLKDXF.CUSTOM.FLAG", "STRING", 1, 16, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(a.values, (std::vector<std::string>{""}));
    // Declared without a value: length 0.
    a = query("VLKDXF.EXPORT.VIEW_2D", "STRING", 1, 16, &ier);
    // The count tells the two empty answers apart: 1 for a key declared without a value, 0 for an
    // undeclared key.
    EXPECT_EQ(a.count, 1);
    EXPECT_EQ(a.values, (std::vector<std::string>{""}));
    // Declared with another type: not given for this one.
    a = query("VLKDXF.GENERAL.MAX_ERROR", "STRING", 1, 16, &ier);
    // MAX_ERROR has the type INTEGER, so a STRING query passes over it, while dclxqr below gives
    // it as text.
    EXPECT_EQ(a.count, 0);
}

// The exchange and the long-field cache pass the key twice: root, key, length, 97, 1, a work word,
// the key and its length again, then the value's length, the value and the return code.
TEST_F(DeclTest, OneKeyAsTextByItsLength) {
    use(kFixtures + "partial.decl");
    const host::Fixed<host::kDeclRootLen> r("VLKDXF");
    struct Case {
        const char* key;
        int len;
        const char* key2;  // nullptr: the same field as key
        int len2;
        int rc;
        const char* value;
    };
    // The return code is 0 for a declared key, 1 for an undeclared one and 2 when the two keys
    // differ. The length decides what the key is: the same characters name VLKDXF.IMPORT.UNITS
    // with 19 and an undeclared key with 27.
    const Case cases[] = {
        {"VLKDXF.IMPORT.UNITS+garbage", 19, nullptr, 19, 0, "CM"},   // only keylen characters count
        {"VLKDXF.IMPORT.UNITS", 19, "VLKDXF.IMPORT.UNITS  ", 21, 0, "CM"},  // trailing blanks alike
        {"VLKDXF.GENERAL.MAX_ERROR", 24, nullptr, 24, 0, "20"},       // any type, as its text
        {"VLKDXF.EXPORT.VIEW_2D", 21, nullptr, 21, 0, ""},            // declared without a value
        {"VLKDXF.IMPORT.UNITS+garbage", 27, nullptr, 27, 1, ""},      // undeclared
        {"VLKDXF.IMPORT.UNITS", 19, "VLKDXF.IMPORT.CURVE_TOL", 23, 2, ""},  // two different keys
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key, static_cast<std::size_t>(c.len)));
        const host::Fixed<32> key(c.key), key2(c.key2 ? c.key2 : c.key);
        const int kind = 97, count = 1;
        // An odd start value, so that a routine that writes to the work word is noticed.
        int work = 12345;
        char value[1024];
        // Filled with a mark that is neither blank nor zero, so the check of the padding fails if
        // the rest of the field is left unwritten.
        std::fill(std::begin(value), std::end(value), '#');
        int vallen = -1, rc = -1;
        const int result = dclxqr(r.data(), key.data(), &c.len, &kind, &count, &work, key2.data(), &c.len2,
                                  &vallen, value, &rc, r.size(), key.size(), key2.size(), sizeof value);
        EXPECT_EQ(rc, c.rc);
        // The return value has just two states; an undeclared key and differing keys both count as
        // failed, and rc tells which it was.
        EXPECT_EQ(result, c.rc == 0 ? host::kOk : host::kFailed);
        // Stops before a negative length is turned into a size for the string below.
        ASSERT_GE(vallen, 0);
        EXPECT_EQ(std::string(value, static_cast<std::size_t>(vallen)), c.value);
        EXPECT_EQ(host::rtrim({value, sizeof value}), c.value);  // blank padded behind the value
        EXPECT_EQ(work, 12345);
    }
}

// A value longer than the caller's field is cut to it, and the length says how much was given.
TEST_F(DeclTest, OneKeyValueCutToItsField) {
    use(kFixtures + "partial.decl");
    const host::Fixed<host::kDeclRootLen> r("VLKDXF");
    const host::Fixed<64> key("VLKDXF.GENERAL.COLOR_TABLE");
    const int len = 26, kind = 97, count = 1;
    int work = 0, vallen = -1, rc = -1;
    // The array has 6 characters but the call is told 4, so the last two must keep their marks.
    // The length comes back as 4, the part given, not the length of the whole value.
    char value[6] = {'#', '#', '#', '#', '#', '#'};
    dclxqr(r.data(), key.data(), &len, &kind, &count, &work, key.data(), &len, &vallen, value, &rc, r.size(),
           key.size(), key.size(), 4);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(vallen, 4);
    EXPECT_EQ(std::string(value, 6), "colo##");
}

// The values of the keys a pattern matches, one result each, in file order, as many as asked for;
// a key of no declaration gives none, another kind than text is refused.
TEST_F(DeclTest, ValuesOfTheMatchingKeysOneResultEach) {
    host::decl::reset();
    // CACHE_DIRECTORY stands between the two keys that the pattern matches, so the query has to
    // skip it. DBLFVLK has two values, which makes two results with the same key.
    ASSERT_TRUE(host::decl::load_text("[VLKQLM]\n"
                                      "VLKQLM.CACHE_IGNORE_LOCATION.DBLFAIX1 STRING \"UNIX /data/a\"\n"
                                      "VLKQLM.CACHE_DIRECTORY STRING \"/cache\"\n"
                                      "VLKQLM.CACHE_IGNORE_LOCATION.DBLFVLK STRING \"VLK x\" \"VLK y\"\n"
                                      "VLKQLM.DATALINK_SERVER STRING one two three\n"));
    const host::Fixed<host::kDeclRootLen> root("VLKQLM");
    const struct {
        const char* key;
        // Counts results and not keys: with 2, a single key of three values gives "one" and "two".
        int max;
        std::vector<std::pair<std::string, std::string>> want;  // key, value
    } cases[] = {
        {"VLKQLM.CACHE_IGNORE_LOCATION.*", 50,
         {{"VLKQLM.CACHE_IGNORE_LOCATION.DBLFAIX1", "UNIX /data/a"},
          {"VLKQLM.CACHE_IGNORE_LOCATION.DBLFVLK", "VLK x"},
          {"VLKQLM.CACHE_IGNORE_LOCATION.DBLFVLK", "VLK y"}}},
        {"VLKQLM.DATALINK_SERVER", 2, {{"VLKQLM.DATALINK_SERVER", "one"}, {"VLKQLM.DATALINK_SERVER", "two"}}},
        {"VLKQLM.NOT_DECLARED", 5, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const host::Fixed<64> key(c.key);
        const int len = static_cast<int>(std::strlen(c.key)), kind = 97;
        int count = -1, rc = -1, keylens[50] = {}, vallens[50] = {};
        // Room for 50 results, the largest number asked for, with 64 characters for a key and 16
        // for a value.
        std::vector<char> keys(50 * 64, '#'), values(50 * 16, '#');
        dclqry(root.data(), key.data(), &len, &kind, &c.max, &count, keys.data(), keylens, vallens, values.data(), &rc,
               root.size(), key.size(), 64, 16);
        EXPECT_EQ(rc, 0);
        ASSERT_EQ(count, static_cast<int>(c.want.size()));
        for (int i = 0; i < count; ++i) {
            const auto& [k, v] = c.want[static_cast<std::size_t>(i)];
            EXPECT_EQ(std::string(&keys[64 * static_cast<std::size_t>(i)], static_cast<std::size_t>(keylens[i])), k);
            EXPECT_EQ(std::string(&values[16 * static_cast<std::size_t>(i)], static_cast<std::size_t>(vallens[i])),
                      v.substr(0, 16));
            // The whole field is compared, blanks included: "one" must be followed by 13 blanks.
            EXPECT_EQ(std::string(&values[16 * static_cast<std::size_t>(i)], 16), (v + std::string(16, ' ')).substr(0, 16));
        }
        EXPECT_EQ(keys[64 * c.want.size()], '#');  // nothing written past the results
    }
    const host::Fixed<64> key("VLKQLM.CACHE_DIRECTORY");
    // The key is declared as text and would be found with kind 97, so the kind 96 alone causes the
    // refusal, with rc 2 and no results.
    const int len = 22, integer = 96, max = 1;
    int count = -1, rc = -1, keylens[1] = {}, vallens[1] = {};
    char keys[64], values[16];
    dclqry(root.data(), key.data(), &len, &integer, &max, &count, keys, keylens, vallens, values, &rc, root.size(),
           key.size(), 64, 16);
    EXPECT_EQ(rc, 2);
    EXPECT_EQ(count, 0);
}

// Every key the exchange turns into configuration is in the shipped file, and the files it names
// ship beside it.
TEST_F(DeclTest, ShippedExchangeDeclarationsAreComplete) {
    // With the variable unset the declarations come from the default file, which is the one under
    // test here.
    unsetenv("VELKA_DECL");
    host::decl::reset();
    const std::string file = host::decl::default_file();
    ASSERT_TRUE(std::filesystem::is_regular_file(file)) << file;
    int ier = -1;
    EXPECT_EQ(load("VLKDXF", &ier), 0);
    std::set<std::string> keys;
    // Collects the keys in a set, so the checks below ask only whether a key is present and not in
    // which order.
    for (const auto& d : host::decl::match("VLKDXF", "VLKDXF.*")) keys.insert(d.key);
    for (const char* k : {"INITIALIZE.DLNAME", "INITIALIZE.VELKA_MODEL", "GENERAL.DIRECTION", "GENERAL.TYPE",
                          "GENERAL.EXCHANGE_FILE", "GENERAL.LOG_FILE", "GENERAL.MAX_ERROR",
                          "GENERAL.WARNING_COLOR", "GENERAL.COLOR_TABLE", "GENERAL.LINE_TYPE_TABLE",
                          "GENERAL.CHARACTER_FONT_TABLE", "GENERAL.LAYER_TABLE",
                          "GENERAL.PATTERN_TABLE", "GENERAL.MODE", "GENERAL.OVERWRITE", "IMPORT.UNITS",
                          "IMPORT.MODEL_SPACE", "IMPORT.CURVE_TOL", "IMPORT.POLYLINE_MAPPING",
                          "IMPORT.VELKA_START_MODEL", "IMPORT.TEXT_SCALE_LINK", "EXPORT.AUTOCAD_VERSION",
                          "EXPORT.DXF_START_MODEL", "EXPORT.PROCESS_NO_PICK", "EXPORT.PROCESS_NO_SHOW",
                          "EXPORT.PROCESS_UNUSED_DETAIL", "EXPORT.PROCESS_UNUSED_SYMBOL", "EXPORT.DRAFT",
                          "EXPORT.VIEW_2D"})
        EXPECT_EQ(keys.count(std::string("VLKDXF.") + k), 1u) << k;
    // A colour-width table would colour every entity by its width: the shipped set keeps colours.
    EXPECT_EQ(keys.count("VLKDXF.GENERAL.COLOR_WIDTH_TABLE"), 0u);
    // The variable must be set by now, since a string cannot be built from a null pointer.
    const std::string dir = std::getenv("VLKDXF_DATA");
    // Pairs each key that names a file with a text that the file must contain, so an empty or
    // wrong file is noticed as well as a missing one.
    const struct {
        const char* key;
        const char* section;
    } files[] = {
        {"VLKDXF.GENERAL.COLOR_TABLE", "vlkatt_color_map:"},
        {"VLKDXF.GENERAL.LINE_TYPE_TABLE", "vlkatt_line_type_map:"},
        {"VLKDXF.GENERAL.CHARACTER_FONT_TABLE", "vlkatt_character_font_map:"},
        {"VLKDXF.GENERAL.LAYER_TABLE", "vlkatt_layer_map:"},
        {"VLKDXF.GENERAL.PATTERN_TABLE", "vlkatt_pattern_map:"},
        {"VLKDXF.EXPORT.DXF_START_MODEL", "ENTITIES"},
    };
    for (const auto& f : files) {
        const auto d = host::decl::find("VLKDXF", f.key);
        ASSERT_TRUE(d) << f.key;
        // A key declared without a value makes at throw, which fails the case instead of reading
        // past the end.
        std::string path = d->values.at(0);
        ASSERT_TRUE(path.starts_with("$VLKDXF_DATA/")) << path;
        // The 12 characters of "$VLKDXF_DATA" are dropped and the slash stays, so
        // "$VLKDXF_DATA/a.tab" becomes the folder followed by "/a.tab".
        path = dir + path.substr(12);
        // A file that cannot be opened leaves the text empty, so the search below fails and
        // reports the path.
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_NE(text.str().find(f.section), std::string::npos) << path;
    }
}

TEST_F(DeclTest, APoolIsLoadedOnceUntilTheDeclarationsAreForgotten) {
    host::decl::reset();
    ASSERT_TRUE(host::decl::load_text("[POOLA]\nPOOLA.KEY STRING V\n"));
    // The first root is declared in the text above and the second is not.
    const host::Fixed<host::kDeclRootLen> a("POOLA"), none("NOSUCHROOT");
    int loaded = -1, ier = -1;
    EXPECT_EQ(dclple(a.data(), &loaded, &ier, a.size()), 0);
    // Reading the declarations does not load the pool: dclple still reports 0 until dcload has run
    // for the root.
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(dcload(a.data(), &ier, a.size()), 0);
    EXPECT_EQ(dclple(a.data(), &loaded, &ier, a.size()), 0);
    EXPECT_EQ(loaded, 1);
    // A root without declarations cannot be loaded and stays unloaded.
    EXPECT_EQ(dcload(none.data(), &ier, none.size()), 1);
    EXPECT_EQ(ier, host::decl::kNoRoot);
    guerjo();
    // Asking about an unknown root is no failure; the call returns 0 and reports it as not loaded.
    EXPECT_EQ(dclple(none.data(), &loaded, &ier, none.size()), 0);
    EXPECT_EQ(loaded, 0);
    // The reset must drop the loaded state along with the declarations, or a pool would count as
    // loaded with nothing behind it.
    host::decl::reset();
    EXPECT_EQ(dclple(a.data(), &loaded, &ier, a.size()), 0);
    EXPECT_EQ(loaded, 0);
}

}  // namespace
