// The related rows of a data stream read from a library file, one per call, the complex
// object's own row passed over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "host/binder/binder.h"
#include "host/dmhost/data_areas.h"
#include "host/dmhost/dmhost.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"

namespace {

namespace da = host::dmareas;
using Pre1 = int(const int*, char*, char*, char*, int*, std::size_t, std::size_t, std::size_t);
const host::Bound<Pre1> dmpre1{"PDSTREAM", "DMPRE1"};

constexpr int kUnit = 30;

da::Row row(const std::string& table, const std::string& coid, const std::string& relation) {
    return {table, coid, "CMP" + coid.substr(3), {{"$COID", 453, 8, da::fixed(coid, 8), 0}}, relation};
}

struct Next {
    int result = -1, ier = -1;
    std::string table = std::string(27, '?'), coid = std::string(8, '?'), compid = std::string(8, '?');
};

class RelatedRows : public ::testing::Test {
protected:
    void SetUp() override {
        host::journal::reset();
        host::dm::reset();
        guerjo();
        file_ = std::filesystem::temp_directory_path() / ("related_rows_" + std::to_string(::getpid()));
    }
    void TearDown() override {
        int ier = 0;
        dmpclo(&kUnit, &ier);
        host::dm::reset();
        host::journal::reset();
        guerjo();
        std::filesystem::remove(file_);
    }
    // The library file holds the data stream of the rows, cut by cut bytes at its end.
    void open(const std::vector<da::Row>& rows, std::size_t cut = 0) {
        const std::vector<unsigned char> area = da::area_of(rows);
        std::ofstream(file_, std::ios::binary)
            .write(reinterpret_cast<const char*>(area.data()) + 16, std::streamsize(area.size() - 16 - cut));
        host::dm::set_library("LIB1", "MODEL", "%.LIB1", file_);
        int ier = 0;
        ASSERT_EQ(gifall("MODEL   ", "LIB1    ", "SHR", &ier, 8, 8, 3), 0) << ier;
        ASSERT_EQ(dmpope("LIB1    ", &kUnit, &ier, 8), 0) << ier;
    }
    static Next next() {
        Next n;
        n.result = dmpre1(&kUnit, n.table.data(), n.coid.data(), n.compid.data(), &n.ier, 27, 8, 8);
        return n;
    }

    std::filesystem::path file_;
};

TEST_F(RelatedRows, TheOwnRowIsPassedOver) {
    open({row("ENV.OWNER", "OBJ00001", "LOC_SELF"), row("ENV.VELKA_MODEL", "OBJ00002", "APPLICAT"),
          row("ENV.LF", "OBJ00003", "LNGFIELD"), row("ENV.OWNER", "OBJ00004", "LOC_SELF")});
    for (const auto& [table, coid] : std::vector<std::pair<std::string, std::string>>{
             {"ENV.VELKA_MODEL", "OBJ00002"}, {"ENV.LF", "OBJ00003"}}) {
        const Next n = next();
        ASSERT_EQ(n.result, 0) << n.ier;
        EXPECT_EQ(n.ier, 0);
        EXPECT_EQ(n.table, table + std::string(27 - table.size(), ' '));
        EXPECT_EQ(n.coid, coid);
        EXPECT_EQ(n.compid, "CMP" + coid.substr(3));
    }
    const Next end = next();
    EXPECT_EQ(end.result, 2);
    EXPECT_EQ(end.table, std::string(27, '?'));
}

TEST_F(RelatedRows, AStreamOfOwnRowsEndsAtOnce) {
    open({row("ENV.OWNER", "OBJ00001", "LOC_SELF"), row("ENV.OWNER", "OBJ00002", "LOC_SELF")});
    EXPECT_EQ(next().result, 2);
}

TEST_F(RelatedRows, FailuresGiveTheirCode) {
    struct Case {
        const char* routine;
        std::size_t cut;
        int ier;
    };
    // A stream cut before its closing record is damaged (the reader's 8).
    for (const Case& c : {Case{"DMPXXX", 0, 777}, Case{"CRKCOP", 0, 16410}, Case{"", 8, 8}}) {
        SCOPED_TRACE(c.routine);
        open({row("ENV.VELKA_MODEL", "OBJ00002", "APPLICAT")}, c.cut);
        if (*c.routine) host::journal::fail(c.routine, 777);
        Next n = next();
        if (c.cut != 0) n = next();
        EXPECT_EQ(n.result, 1);
        EXPECT_EQ(n.ier, c.ier);
        int ier = 0;
        dmpclo(&kUnit, &ier);
        gifres("LIB1    ", &ier, 8);
        host::journal::reset();
    }
}

}  // namespace
