// A tag written alike for every item is made once and copied after: the file must hold the bytes
// that writing it each time gives, in text and binary files and across the stretches handed on.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "kit/tags.h"

namespace {

struct Form {
    bool binary, two;
};

void Collect(void* ctx, std::string_view bytes) { static_cast<std::string*>(ctx)->append(bytes); }

TEST(SameTextWritten, TheBytesOfTheTextWrittenEachTime) {
    const struct {
        int code;
        std::string_view value;
    } cases[] = {{100, "AcDbEntity"}, {0, ""},    {1071, "a\rb\nc"},
                 {1072, "beyond the codes made ahead"}, {-1, "x"}, {1, std::string_view()}};
    const std::string longer(300, 'l');
    for (const Form f : {Form{false, true}, Form{true, true}, Form{true, false}}) {
        for (const auto& c : cases) {
            for (std::string_view v : {c.value, std::string_view(longer)}) {
                SCOPED_TRACE(testing::Message() << f.binary << f.two << " " << c.code << " " << v);
                kit::TagWriter each(f.binary, f.two, 0), once(f.binary, f.two, 0);
                std::string made;
                for (int k = 0; k < 3; ++k) {
                    each.integer(70, k);
                    each.text(c.code, v);
                    once.integer(70, k);
                    once.sameText(c.code, v, made);
                }
                EXPECT_EQ(once.out(), each.out());
                // Kept only where the lines are made in place: a code of the table, a short text.
                EXPECT_EQ(made.empty(), f.binary || c.code < 0 || c.code > 1071 || v.size() > 120);
            }
        }
    }
}

// Output handed on a stretch at a time, the tag first kept well into the file.
TEST(SameTextWritten, AcrossTheStretchesHandedOn) {
    for (const Form f : {Form{false, true}, Form{true, true}}) {
        SCOPED_TRACE(f.binary);
        kit::TagWriter each(f.binary, f.two, 0), once(f.binary, f.two, 0);
        std::string eachFile, onceFile, made;
        each.handTo(Collect, &eachFile);
        once.handTo(Collect, &onceFile);
        for (int k = 0; k < 120000; ++k) {
            each.text(0, "LINE");
            once.text(0, "LINE");
            // The first made where a stretch is about to be handed on.
            if (k >= 60000) {
                each.text(100, "AcDbEntity");
                once.sameText(100, "AcDbEntity", made);
            }
            each.real(10, k * 0.5);
            once.real(10, k * 0.5);
        }
        eachFile += each.out();
        onceFile += once.out();
        EXPECT_GT(eachFile.size(), std::size_t(2) << 20);
        EXPECT_TRUE(eachFile == onceFile);
    }
}

}  // namespace
