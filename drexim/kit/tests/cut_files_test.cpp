// A file cut short anywhere, in text or binary form, ends its reading with the kit error.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>

#include "kit/drawing.h"
#include "kit_test_util.h"

using namespace kittest;

namespace {

class CutFiles : public KitTest {};

TEST_F(CutFiles, EveryCutPointEndsWithTheKitError) {
    const std::string text = slurp(fixture("owners_r2000.dxf"));
    ASSERT_NE(text.find("\nCLASS\r\n"), std::string::npos);
    std::string binary;
    {
        std::unique_ptr<kit::Drawing> d = kit::loadBytes(text);
        ASSERT_NE(d, nullptr) << adErrorStr(adError());
        binary = kit::saveBytes(*d, {.kind = 2, .version = 7});
        kit::freeBlobsOf(d.get());
    }
    ASSERT_NE(binary.find("CLASS"), std::string::npos);

    // A hang cannot be stopped from inside the test: the watchdog reports where it stuck.
    std::atomic<std::size_t> at{0};
    std::atomic<int> form{0};
    auto cuts = std::async(std::launch::async, [&] {
        int loaded = 0;
        for (const std::string* file : {&text, const_cast<const std::string*>(&binary)}) {
            for (std::size_t n = 0; n < file->size(); ++n) {
                at = n;
                adErrorClear();
                std::unique_ptr<kit::Drawing> d =
                    kit::loadBytes(std::string_view(*file).substr(0, n));
                if (d) {
                    // Only a cut in the last tag's line end may still read.
                    EXPECT_GE(n + 2, file->size()) << "form " << form << " cut at " << n;
                    kit::freeBlobsOf(d.get());
                    ++loaded;
                } else {
                    EXPECT_NE(adError(), 0) << "form " << form << " cut at " << n;
                }
            }
            ++form;
        }
        return loaded;
    });
    if (cuts.wait_for(std::chrono::minutes(3)) != std::future_status::ready) {
        ADD_FAILURE() << "reading did not end: form " << form << " cut at " << at;
        std::_Exit(1);
    }
    EXPECT_LE(cuts.get(), 4);
}

}  // namespace
