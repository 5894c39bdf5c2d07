#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "kxelib/kxx/kxx_int.h"
#include "kxelib/mpm/mpm.h"

namespace {

class FileKindTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/kxekindXXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        tmp_ = pattern;
        kxx_Initialize();
        mpm__Option |= MPM_NOCONSOLE | MPM_NOLOG;
    }
    void TearDown() override {
        std::free(record_);
        kxx_Terminate();
        mpm__Option = 0;
        std::filesystem::remove_all(tmp_);
    }
    // The kind of a file holding `text`; the record stays in record_.
    int Kind(const std::string& text, KXX_CODE* rc = nullptr) {
        const std::string path = tmp_ + "/f";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        std::free(record_);
        record_ = nullptr;
        int kind = -1;
        const KXX_CODE result = kxx_GetFileType(0, path.c_str(), &kind, &record_);
        if (rc != nullptr) *rc = result;
        return kind;
    }
    // An 80-column IGES record with its section letter and sequence number.
    static std::string IgesRecord(char section, int number, const std::string& eol) {
        char line[81];
        std::snprintf(line, sizeof line, "%-72s%c%7d", "iges start section", section, number);
        return line + eol;
    }
    template <typename T>
    T* Record() const {
        return static_cast<T*>(record_);
    }

    std::string tmp_;
    void* record_ = nullptr;
};

TEST_F(FileKindTest, KindsFromTheFirstTokens) {
    const struct {
        const char* text;
        int kind;
    } cases[] = {
        {"  0\nSECTION\n  2\nHEADER\n", KXX_FT_DXF_TEXT},
        {"AutoCAD Binary DXF\r\n\x1a", KXX_FT_DXF_BINARY},
        {"AC1015\0\0\0\0", KXX_FT_DWG},
        {"HEADER / file of VDAFS data\n", KXX_FT_VDAFS},
        {"ACIS BinaryFile", KXX_FT_ACIS_BINARY},
        {"plain words that say nothing", KXX_FT_UNKNOWN},
        {"", KXX_FT_UNKNOWN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        KXX_CODE rc = -1;
        EXPECT_EQ(
            Kind(std::string(c.text, std::strlen(c.text) + (c.kind == KXX_FT_DWG ? 4 : 0)), &rc),
            c.kind);
        EXPECT_EQ(rc, 0);
    }
    Kind("");
    EXPECT_EQ(mpm__LastError, KXX_UNKNOWN_FILETYPE);
    EXPECT_EQ(mpm__LastErrorLevel, MPM_WARNING);
    EXPECT_EQ(record_, nullptr);
}

TEST_F(FileKindTest, StepSchemas) {
    EXPECT_EQ(Kind("ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('x'),'1');\n"
                   "FILE_SCHEMA(('CONFIG_CONTROL_DESIGN','AUTOMOTIVE_DESIGN_CC2'));\nENDSEC;\n"),
              KXX_FT_STEP);
    auto* step = Record<KXX_FTI_STEP>();
    ASSERT_NE(step, nullptr);
    ASSERT_EQ(step->count, 2);
    EXPECT_STREQ(step->schemas[0], "CONFIG_CONTROL_DESIGN");
    EXPECT_STREQ(step->schemas[1], "AUTOMOTIVE_DESIGN_CC2");
    // Cut off before its schema: unknown, the record still handed over.
    EXPECT_EQ(Kind("ISO-10303-21;\nHEADER;\n"), KXX_FT_UNKNOWN);
    EXPECT_NE(record_, nullptr);
}

TEST_F(FileKindTest, IgesDelimitersAndVariants) {
    const struct {
        std::string eol;
        int length;
    } cases[] = {{"\n", 1}, {"\r\n", 2}};
    for (const auto& c : cases) {
        const std::string text =
            IgesRecord('S', 1, c.eol) + IgesRecord('G', 1, c.eol) + IgesRecord('G', 2, c.eol);
        EXPECT_EQ(Kind(text), KXX_FT_IGES);
        auto* iges = Record<KXX_FTI_IGES>();
        ASSERT_NE(iges, nullptr);
        EXPECT_EQ(iges->delimiter_length, c.length);
        EXPECT_EQ(iges->record_length, 80 + c.length);
        EXPECT_EQ(std::string(iges->delimiter, c.length), c.eol);
        std::free(iges->delimiter);
    }
    EXPECT_EQ(Kind(IgesRecord('C', 1, "\n")), KXX_FT_IGES_COMPRESSED);
    EXPECT_EQ(record_, nullptr);
    EXPECT_EQ(Kind(IgesRecord('B', 1, "\n")), KXX_FT_IGES_BINARY);
}

TEST_F(FileKindTest, SavedModelAndAcisText) {
    EXPECT_EQ(Kind("BEGIN_MODEL 3 gdx 2 7\n"), KXX_FT_SAVED_MODEL);
    auto* saved = Record<KXX_FTI_MODEL>();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->model, 3);
    EXPECT_STREQ(saved->dictionary, "gdx");
    EXPECT_EQ(saved->version, 2);
    EXPECT_EQ(saved->release, 7);
    EXPECT_EQ(Kind("BEGIN_MODEL 3 gdx"), KXX_FT_UNKNOWN);

    EXPECT_EQ(Kind("700 12 1 0\n@7 unknown 14 more words here\n"), KXX_FT_ACIS_TEXT);
    ASSERT_NE(Record<KXX_FTI_ACIS>(), nullptr);
    EXPECT_EQ(Record<KXX_FTI_ACIS>()->version, 700);
}

TEST_F(FileKindTest, TokensCommentsAndQuotes) {
    KXX_TOKENIZER t{};
    const std::string text = "a/*c*/b 'x y' " + std::string(150, 'L') + " x/y end";
    std::memcpy(t.chunk, text.data(), 160);
    t.end = 160;
    t.fd = -1;
    char token[kKxxToken];
    const char* expected[] = {"ab", "x y", nullptr};
    for (const char* e : expected) {
        if (e == nullptr) break;
        ASSERT_TRUE(kxx__GetToken(&t, token));
        EXPECT_STREQ(token, e);
    }
    ASSERT_TRUE(kxx__GetToken(&t, token));
    EXPECT_EQ(std::string(token), std::string(119, 'L'));
}

TEST_F(FileKindTest, MissingAndUnnamedFiles) {
    int kind = -1;
    void* record = reinterpret_cast<void*>(1);
    EXPECT_EQ(kxx_GetFileType(0, (tmp_ + "/none").c_str(), &kind, &record), KXX_NOT_FOUND);
    EXPECT_EQ(kind, KXX_FT_UNKNOWN);
    EXPECT_EQ(record, nullptr);
    EXPECT_EQ(kxx_GetFileType(0, "", &kind, &record), KXX_BAD_FILENAME);
    EXPECT_EQ(kxx_GetFileType(0, tmp_.c_str(), &kind, &record), KXX_READ_ERROR);
}

}  // namespace
