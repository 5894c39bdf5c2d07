// Viewports: their own properties from release 2000 on, the view in the extended data of the
// application ACAD ("MVIEW") before; angles held in radians.
#include <cmath>
#include <vector>

#include "kit_test_util.h"
#include "vlk_test_paths.h"

using namespace kittest;

namespace {

// Loads drawings that each hold one known viewport and checks that its properties come out the
// same from either fixture, after a save in each tested release and kind, and in the report of an
// outside reader. The fixture class finds the viewport, resolves its frozen layers and compares
// everything with one fixed set of values, so the tests differ only in how the drawing was
// obtained. Only the status flags vary between the fixtures and are passed in. The constant turns
// the degrees quoted in the checks into the radians the properties hold.
constexpr double kDegViewport = 3.14159265358979323846 / 180;
// The fixtures and their viewport's status flags: the peer writes the view mode, UCS icon and
// isometric plane of release 12 from settings of their own, which the R12 fixture leaves at 0.
struct Fixture {
    const char* file;
    // Expected value of group 90. For the 2000 fixture the bits add up to 128 + 64 + 256 + 8192 +
    // 2048 + 1 = 10689, the number the peer's report must show as well.
    std::int64_t flags;
};
const Fixture kFixturesViewport[] = {{"viewports_r12.dxf", 0x80 | 0x100 | 0x800},
                             {"viewports_r2000.dxf", 0x80 | 0x40 | 0x100 | 0x2000 | 0x800 | 1}};

class Viewport : public KitTest {
  protected:
    // The fixtures' viewport (not a layout's own, which has id 1), into h and e.
    bool viewport(AdDrawing d, AdEntHdr& h, AdEnt& e) {
        AdHandle ps;
        if (!adGetBlockHandle(d, &ps, 0)) return false;
        AdEntityList l = adEntityList(d, &ps);
        // The walk starts afresh on each call, so leaving it early at the first match does not
        // affect a later search.
        adStartEntityGet(l);
        while (adGetEntity(l, &h, &e))
            if (h.enttype == kEntViewport && e.props.integer(69) != 1) return true;
        return false;
    }

    std::vector<std::string> frozenNames(AdDrawing d, const AdEnt& e) {
        std::vector<std::string> names;
        AdBlobCursor c = adStartBlobRead(e.blob[0]);
        AdHandle h;
        AdTableRec r;
        // A handle that leads to no layer still adds a "?", so a dangling reference fails the
        // comparison instead of shortening the list. Names keep the order of the blob, and without
        // a blob to read the list is empty.
        while (c && adReadBlobObjhandle(c, &h))
            names.push_back(adSeekLayer(d, &h, &r) ? r.name : "?");
        if (c) adEndBlobRead(c);
        return names;
    }

    // The viewport of the fixtures, wherever it has been.
    void expectTheView(AdDrawing d, std::int64_t flags) {
        AdEntHdr h;
        AdEnt e;
        ASSERT_TRUE(viewport(d, h, e));
        const AdProps& p = e.props;
        EXPECT_TRUE(h.flags & kEntPaperSpace);
        // Centre and size are compared exactly, the view's own values within 1e-9.
        EXPECT_EQ(p.point(10), (AdPoint{5, 6, 0}));
        EXPECT_EQ(p.real(40), 8);
        EXPECT_EQ(p.real(41), 4);
        EXPECT_NEAR(p.point(12).x, 1, 1e-9);
        EXPECT_NEAR(p.point(12).y, 2, 1e-9);
        EXPECT_NEAR(p.real(45), 7, 1e-9);
        EXPECT_NEAR(p.point(17).x, 1, 1e-9);
        EXPECT_NEAR(p.point(16).y, -1, 1e-9);
        EXPECT_NEAR(p.point(16).z, 1, 1e-9);
        // The twist of 30 degrees is held as about 0.5236 and the snap angle of 15 as about
        // 0.2618.
        EXPECT_NEAR(p.real(51), 30 * kDegViewport, 1e-9);
        EXPECT_NEAR(p.real(50), 15 * kDegViewport, 1e-9);
        EXPECT_EQ(p.integer(72), 250);
        EXPECT_EQ(p.integer(90), flags);
        EXPECT_EQ(e.count, 2);
        EXPECT_EQ(frozenNames(d, e), (std::vector<std::string>{"HIDDEN1", "HIDDEN2"}));
        // The view left the extended data.
        if (AdBlobCursor c = adStartBlobRead(h.xdata)) {
            AdXdata x;
            while (adReadExtendeddata(c, &x)) EXPECT_NE(x.s, "MVIEW");
            adEndBlobRead(c);
        }
    }

    // The tags of a text file from the one after "MVIEW" to the end of the entity.
    static std::vector<std::pair<std::string, std::string>> mviewTags(const std::string& text) {
        std::vector<std::pair<std::string, std::string>> tags;
        // The 7 skips the whole match, five letters and two line feeds. The text must therefore
        // contain that line and end its lines with a bare line feed.
        std::istringstream in(text.substr(text.find("\nMVIEW\n") + 7));
        for (std::string code, value; std::getline(in, code) && std::getline(in, value);) {
            if (std::stoi(code) == 0) break;
            // Passing the code through a number drops its padding, so " 1070" and "1070" compare
            // equal. Values keep theirs.
            tags.emplace_back(std::to_string(std::stoi(code)), value);
        }
        return tags;
    }
};

TEST_F(Viewport, TheViewIsReadFromEitherForm) {
    for (const auto& f : kFixturesViewport) {
        SCOPED_TRACE(f.file);
        AdDrawing d = adLoadFile(fixture(f.file).c_str(), 1, 0);
        ASSERT_NE(d, nullptr);
        expectTheView(d, f.flags);
        adCloseFile(d);
    }
}

TEST_F(Viewport, EveryReleaseAndKindKeepsTheView) {
    struct Release {
        int version;
        bool mview;  // the view travels in extended data
    };
    // The form follows the release written, not the one read: the R12 fixture saved as 7 must gain
    // group 331 and lose MVIEW.
    const Release releases[] = {{4, true}, {5, true}, {6, true}, {7, false}};
    for (const auto& f : kFixturesViewport)
        for (const auto& r : releases)
            for (int kind : {1, 2}) {
                SCOPED_TRACE(std::string(f.file) + " at " + std::to_string(r.version) + " kind " +
                             std::to_string(kind));
                AdDrawing d = adLoadFile(fixture(f.file).c_str(), 1, 0);
                ASSERT_NE(d, nullptr);
                const std::string out = path("vp.dxf");
                ASSERT_EQ(adSaveFile(d, out.c_str(), kind, r.version, 0, 6, 1, 1), 1);
                // Closed before the reload, so the second check can rest only on what the file
                // holds.
                adCloseFile(d);
                if (kind == 1) {
                    const std::string text = slurp(out);
                    EXPECT_EQ(text.find("\nMVIEW\n") != std::string::npos, r.mview);
                    EXPECT_EQ(text.find("\n331\n") != std::string::npos, !r.mview);
                }
                AdDrawing back = adLoadFile(out.c_str(), 1, 0);
                ASSERT_NE(back, nullptr);
                expectTheView(back, f.flags);
                adCloseFile(back);
            }
}

TEST_F(Viewport, TheR12ExtendedDataMatchesThePeersTagForTag) {
    const std::string peerText = slurp(fixture("viewports_r12.dxf"));
    AdDrawing d = adLoadFile(fixture("viewports_r12.dxf").c_str(), 1, 0);
    ASSERT_NE(d, nullptr);
    const std::string out = path("vp12.dxf");
    ASSERT_EQ(adSaveFile(d, out.c_str(), 1, 4, 0, 6, 1, 1), 1);
    adCloseFile(d);
    const auto theirs = mviewTags(peerText);
    const auto ours = mviewTags(slurp(out));
    // Equal sizes are asserted first because the loop indexes both lists by the length of one.
    ASSERT_EQ(ours.size(), theirs.size());
    for (std::size_t i = 0; i < ours.size(); ++i) {
        EXPECT_EQ(ours[i].first, theirs[i].first) << "tag " << i;
        const int code = std::stoi(ours[i].first);
        // These codes are compared as numbers, so 7.0 and 7.000000 agree; the others must match
        // character for character.
        if (code >= 1010 && code <= 1040)
            EXPECT_NEAR(std::stod(ours[i].second), std::stod(theirs[i].second), 1e-6) << i;
        else
            EXPECT_EQ(ours[i].second, theirs[i].second) << "tag " << i;
    }
}

TEST_F(Viewport, ThePeerReadsTheViewportsWeWrite) {
    AdDrawing d = adLoadFile(fixture("viewports_r2000.dxf").c_str(), 1, 0);
    ASSERT_NE(d, nullptr);
    std::string cmd = std::string(KIT_PYTHON) + " " + kKitTestDir + "/ezviewport.py";
    // Grows in step with the command line, since one run of the script reports on the four files
    // in the order given.
    std::string expected;
    for (int v : {4, 5, 6, 7}) {
        const std::string out = path("peer" + std::to_string(v) + ".dxf");
        ASSERT_EQ(adSaveFile(d, out.c_str(), 1, v, 0, 6, 1, 1), 1);
        cmd += " " + out;
        // The peer reads the view of release 2000 files only.
        expected += "== " + out +
                    "\naudit-errors 0\nviewport center=5.0000,6.0000 size=8.0000,4.0000" +
                    (v == 7 ? " view=1.0000,2.0000 h=7.0000 twist=30.0000 snap=15.0000 zoom=250 "
                              "flags=10689 frozen=HIDDEN1,HIDDEN2"
                            : "") +
                    "\n";
    }
    adCloseFile(d);
    // Error output is merged in, so a message from the script also breaks the match.
    EXPECT_EQ(run(cmd + " 2>&1"), expected);
}

}  // namespace
