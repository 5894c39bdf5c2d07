// The whole import over the fuzz target's seed corpus and over every input the fuzzer kept
// (fuzz_regressions beside this file): each run finishes and leaves a model that reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "import_fixture.h"
#include "vlk_test_paths.h"

namespace {

class ImportFuzzInputs : public import_test::ImportFixture {
  protected:
    ImportFuzzInputs() : ImportFixture("impz") {}
};

TEST_F(ImportFuzzInputs, EveryKeptInputImportsOrIsRefused) {
    namespace fs = std::filesystem;
    int inputs = 0;
    for (const fs::path& folder : {fs::path(kEntryTestDir) / "../fuzz/corpus/dxf_import_fuzz",
                                   fs::path(kEntryTestDir) / "fuzz_regressions"}) {
        if (!fs::is_directory(folder)) continue;
        for (const auto& entry : fs::directory_iterator(folder)) {
            SCOPED_TRACE(entry.path().string());
            Declarations("");
            EmptyModel();
            const std::string file = dir_ + "/input.dxf";
            fs::copy_file(entry.path(), file, fs::copy_options::overwrite_existing);
            EXPECT_NE(Import(file), -1);  // the entry answered
            const host::model::Model* m = host::model::slot(1);
            ASSERT_NE(m, nullptr);
            (void)import_test::PointsAndLines(*m);
            host::model::clear_all();
            ++inputs;
        }
    }
    EXPECT_GT(inputs, 0);
}

}  // namespace
