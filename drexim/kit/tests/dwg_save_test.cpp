// How a DWG file is saved: written as it is made, a stretch at a time, with the same bytes as the
// whole image; the drawing's packed entities read one at a time, never unpacked for it; a file
// refused on the way leaves the old one as it was.
#include <filesystem>
#include <string>

#include "kit/drawing.h"
#include "kit_test_util.h"

using namespace kittest;
namespace fs = std::filesystem;

namespace dwg_save {

class DwgSave : public KitTest {
  protected:
    // A drawing of that many lines added through the kit's routine, as the exchange adds them.
    static AdDrawing lines(int count) {
        AdDrawing d = adNewFile(nullptr, nullptr, 0, 7);
        AdEntityList l = modelSpace(d);
        AdEntHdr h;
        AdEnt e;
        for (int i = 0; i < count; ++i) {
            h.enttype = kEntLine;
            adSetEntityDefaults(d, &h, &e);
            h.color = std::int16_t(i % 7 + 1);
            e.props.setPoint(10, {i * 0.25, i * 0.5, 0});
            e.props.setPoint(11, {i * 0.25 + 10.125, i * 0.5 - 3.75, i % 3 == 0 ? 1.5 : 0.0});
            EXPECT_TRUE(adAddEntityToList(d, l, &h, &e));
        }
        return d;
    }
};

// Past a stretch of the file, what was handed on already is written over at the end (the file
// header's locators and CRC): the file holds the bytes of the image made whole.
TEST_F(DwgSave, AFileWrittenAsItIsMadeHoldsTheWholeImage) {
    AdDrawing d = lines(40000);
    for (int version : {5, 6, 7}) {
        SCOPED_TRACE(version);
        const std::string file = path("lines.dwg");
        ASSERT_TRUE(adSaveFile(d, file.c_str(), 0, version, 0, 6, 1, 1)) << adErrorStr(adError());
        const std::string written = slurp(file);
        ASSERT_GT(written.size(), std::size_t(2) << 20);
        kit::SaveOptions o;
        o.kind = 0;
        o.version = version;
        EXPECT_TRUE(kit::saveBytes(*d, o) == written);
    }
    adCloseFile(d);
}

// The drawing is read as it is held: a list of packed entities stays packed through the save.
TEST_F(DwgSave, PackedEntitiesStayPackedThroughTheSave) {
    AdDrawing d = lines(5000);
    AdEntityList l = modelSpace(d);
    const std::size_t packed = l->packedCount();
    ASSERT_GE(packed, 5000u);
    for (int version : {5, 7}) {
        ASSERT_TRUE(adSaveFile(d, path("lines.dwg").c_str(), 0, version, 0, 6, 1, 1)) << adErrorStr(adError());
        EXPECT_GE(l->packedCount(), packed) << version;
    }
    adCloseFile(d);
}

// A drawing refused after a stretch of its file was written leaves the file it was to replace as
// it was, and nothing beside it.
TEST_F(DwgSave, ARefusalOnTheWayLeavesTheOldFile) {
    AdDrawing d = lines(40000);
    AdEntHdr h;
    AdEnt e;
    h.enttype = kEntText;
    adSetEntityDefaults(d, &h, &e);
    e.props.setText(1, std::string(70000, 'x'));
    ASSERT_TRUE(adAddEntityToList(d, modelSpace(d), &h, &e));
    const std::string target = path("plan.dwg");
    spit(target, "old contents");
    adErrorClear();
    EXPECT_FALSE(adSaveFile(d, target.c_str(), 0, 7, 0, 6, 1, 1));
    EXPECT_EQ(adError(), kit::kErrBadArgument) << adErrorStr(adError());
    EXPECT_EQ(slurp(target), "old contents");
    int files = 0;
    for ([[maybe_unused]] const auto& f : fs::directory_iterator(dir_)) ++files;
    EXPECT_EQ(files, 1);
    adCloseFile(d);
}

}  // namespace dwg_save
