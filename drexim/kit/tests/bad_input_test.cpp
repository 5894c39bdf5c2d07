// Damaged and foreign input: the kit error or the treatment the DXF layer relies on, never a crash.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "kit/drawing.h"
#include "kit_test_util.h"
#include "vlk_test_paths.h"

using namespace kittest;

namespace {

// Writes damaged or foreign bytes to a file, loads it through the kit, and checks either the error
// left behind or what the drawing came to hold. Loads that succeed with a notice count as loaded,
// so tests that care about the notice read adError() themselves afterwards.
class BadInput : public KitTest {
  protected:
    // Loads bytes; gives the error code (0 = loaded).
    int load(const std::string& bytes, AdDrawing* out = nullptr) {
        // The file name is shared, so a second load in one test overwrites the first file. The
        // error is cleared before loading, so the code read below belongs to this load alone.
        spit(path("in.dxf"), bytes);
        adErrorClear();
        AdDrawing d = adLoadFile(path("in.dxf").c_str(), 1, 0);
        // Read before adCloseFile, so closing the drawing cannot disturb the code.
        int err = adError();
        // With out given, the drawing passes to the caller, who must close it. Without it the
        // drawing is closed here.
        if (out)
            *out = d;
        else if (d)
            adCloseFile(d);
        // The drawing decides, not the code: a load that leaves a notice still gives 0. A null
        // drawing with no error set gives -1, so a silent failure never looks like success.
        return d ? 0 : (err ? err : -1);
    }
};

// One LINE on layer WALLS from (1.5, 2.5, 0) to (3, 4, 0), with no HEADER or TABLES section. The
// literal is split inside a number: "2." and "5" join to 2.5.
const std::string kMinimal =
    "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nWALLS\n10\n1.5\n20\n2."
    "5\n30\n0\n11\n3\n21\n4\n31\n0\n0\nENDSEC\n0\nEOF\n";

TEST_F(BadInput, DamagedFilesGiveTheKitError) {
    // Whole fixtures are cut at run time: half of the text file, half of the binary file, and the
    // first 200 bytes of the binary one. The other cases are short texts with one fault each.
    const std::string full = slurp(fixture("r2000.dxf"));
    const std::string bin = slurp(fixture("r2000_bin.dxf"));
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"truncated text", full.substr(0, full.size() / 2)},
        {"truncated binary", bin.substr(0, bin.size() / 2)},
        {"binary cut inside a real", bin.substr(0, 200)},
        {"group code not a number", "0\nSECTION\n2\nENTITIES\nxx\nLINE\n"},
        {"group code out of range", "0\nSECTION\n2\nENTITIES\n0\nLINE\n99999\n1\n"},
        {"value missing at the end", "0\nSECTION\n2\nENTITIES\n0\n"},
        {"no section", "0\nLINE\n0\nEOF\n"},
        {"section never closed", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n"},
    };
    for (const auto& c : cases) {
        AdDrawing d = nullptr;
        // Three things must agree for each case: a nonzero code, a null drawing and a text other
        // than the "No error." one. load() only looks at the code, so it is still there for
        // adErrorStr.
        EXPECT_NE(load(c.bytes, &d), 0) << c.name;
        EXPECT_EQ(d, nullptr) << c.name;
        EXPECT_STRNE(adErrorStr(adError()), "No error.") << c.name;
    }
}

// A real that cannot be read is a fault of its item: it is taken as 0, the drawing is read, and
// a notice names the value, its item and its line.
TEST_F(BadInput, AnUnreadableRealIsTakenAsZeroAndNamedInANotice) {
    const std::string line = "0\nSECTION\n2\nENTITIES\n0\nLINE\n5\n1A\n8\n0\n10\nX\n20\n2\n30\n0\n11\n3\n21\n4\n31\n0\n"
                             "0\nENDSEC\n";
    const std::string xrecord = "0\nSECTION\n2\nOBJECTS\n0\nXRECORD\n5\n2F\n100\nAcDbXrecord\n40\nV\n0\nENDSEC\n";
    const struct {
        const char* name;
        std::string bytes, notice;
        // Expected x of the start point. It also picks the expected y below: in the second case
        // the cut from X + 6 drops the y value 2 and puts 1.#IND there, so both are 0. In the
        // first case they are 1 and 2.
        double x;      // of the line
        // Stays 0 in the first case because the bad real belongs to the XRECORD, and an object's
        // fault must not mark the entity.
        int group;     // of its first real not read, 0 for none
        const char* text;
    } cases[] = {
        {"an object's -NAN", line.substr(0, line.find("X")) + "1" + line.substr(line.find("X") + 1) +
                                 xrecord.substr(0, xrecord.find("V")) + "-NAN" + xrecord.substr(xrecord.find("V") + 1) +
                                 "0\nEOF\n",
         "Reals that cannot be read were taken as 0: 1, \"-NAN\" (group 40) in XRECORD 2F at line 36.", 1, 0, ""},
        {"two in an entity", line.substr(0, line.find("X")) + "abc" + line.substr(line.find("X") + 1, 4) + "1.#IND" +
                                 line.substr(line.find("X") + 6) + "0\nEOF\n",
         "Reals that cannot be read were taken as 0: 2, the first \"abc\" (group 10) in LINE 1A at line 12.", 0,
         10, "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdDrawing d = nullptr;
        // The load succeeds although an error code is set: the code carries a notice here, not a
        // failure.
        ASSERT_EQ(load(c.bytes, &d), 0);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(adError(), kit::kErrRealsTaken);
        // Fetching the text uses the code up, as the next check shows, so the check of the code
        // itself has to come first.
        EXPECT_EQ(std::string(adErrorStr(adError())), c.notice);
        EXPECT_EQ(adError(), 0);  // told once
        AdEntityList l = modelSpace(d);
        AdEntHdr h{};
        AdEnt e{};
        adStartEntityGet(l);
        ASSERT_EQ(adGetEntity(l, &h, &e), 1);
        EXPECT_EQ(e.props.point(10).x, c.x);
        EXPECT_EQ(e.props.point(10).y, c.x == 0 ? 0.0 : 2.0);
        // The entity is marked, and its first real not read kept for the caller to name.
        EXPECT_EQ((h.flags & kEntRealUnread) != 0, c.group != 0);
        char text[48];
        // Looked up by the entity's handle. With no unread real the call gives group 0 and an
        // empty text; in the second case it gives 10 and "abc", the first of the two.
        EXPECT_EQ(adEntityUnreadReal(d, &h.handle, text), c.group);
        EXPECT_STREQ(text, c.text);
        adCloseFile(d);
    }
}

TEST_F(BadInput, LineEndsOfEveryKindReadAlike) {
    // The dump of the file with plain \n ends is the reference. The lambda closes its drawing
    // before the other variants are loaded.
    const std::string want = [&] {
        AdDrawing d = nullptr;
        EXPECT_EQ(load(kMinimal, &d), 0);
        std::string s = kitDump(d);
        adCloseFile(d);
        return s;
    }();
    EXPECT_NE(want.find("LINE (1.5000,2.5000,0.0000) (3.0000,4.0000,0.0000)"), std::string::npos);
    // \n\r has to count as one end. Taken as two, it would put an empty line after each line, and
    // group codes and values would fall out of step.
    for (std::string end : {"\r\n", "\r", "\n\r"}) {
        std::string bytes;
        for (char c : kMinimal) bytes += c == '\n' ? end : std::string(1, c);
        AdDrawing d = nullptr;
        ASSERT_EQ(load(bytes, &d), 0);
        EXPECT_EQ(kitDump(d), want);
        adCloseFile(d);
    }
}

TEST_F(BadInput, MissingTablesAreMadeUpAndReferencesKept) {
    AdDrawing d = nullptr;
    ASSERT_EQ(load(kMinimal, &d), 0);
    AdHandle h;
    // Nothing in the file defines the layer, and the lookup in lower case must still find WALLS.
    EXPECT_TRUE(adFindLayerByName(d, "walls", &h));  // made for the entity that names it
    ASSERT_EQ(adSaveFile(d, path("out.dxf").c_str(), 1, 7, 0, 6, 1, 1), 1);
    adCloseFile(d);
    const std::string back = dumpOf(path("out.dxf"));
    // The LINE gives no colour, so 256 is the value the kit filled in, and it must come through
    // the save along with the layer's name.
    EXPECT_NE(back.find("layer=WALLS color=256 LINE"), std::string::npos) << back;
}

TEST_F(BadInput, UnknownEntitiesAndObjectsGetClassNumbersAndSurvive) {
    // WIDGET is an entity and THING an object, neither a type the kit knows. THING hangs from the
    // dictionary entry MY_THING by handle 2B, so its survival needs both the object and the entry
    // to be kept.
    const std::string bytes =
        "0\nSECTION\n2\nENTITIES\n0\nWIDGET\n5\n2A\n8\n0\n100\nAcDbWidget\n10\n1\n20\n2\n30\n3\n1\n"
        "keep me\n0\nENDSEC\n"
        "0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nC\n330\n0\n100\nAcDbDictionary\n3\nMY_"
        "THING\n350\n2B\n"
        "0\nTHING\n5\n2B\n330\nC\n100\nAcDbThing\n90\n7\n0\nENDSEC\n0\nEOF\n";
    AdDrawing d = nullptr;
    ASSERT_EQ(load(bytes, &d), 0);
    AdEntityList l = modelSpace(d);
    ASSERT_NE(l, nullptr);
    AdEntHdr h;
    AdEnt e;
    adStartEntityGet(l);
    ASSERT_TRUE(adGetEntity(l, &h, &e));
    // An unknown type gets a class number of 498 or above. It must differ from the numbers this
    // drawing uses for LWPOLYLINE and HATCH, or the entity would be taken for one of them.
    EXPECT_GE(h.enttype, 498);
    EXPECT_NE(h.enttype, adLwplineEnttype(d));
    EXPECT_NE(h.enttype, adHatchEnttype(d));
    ASSERT_EQ(adSaveFile(d, path("out.dxf").c_str(), 1, 7, 0, 6, 1, 1), 1);
    adCloseFile(d);
    // The saved text is searched for the type name, the string value, the subclass marker and the
    // dictionary key. This shows that each is present, not where it stands.
    const std::string text = slurp(path("out.dxf"));
    EXPECT_NE(text.find("WIDGET"), std::string::npos);
    EXPECT_NE(text.find("keep me"), std::string::npos);
    EXPECT_NE(text.find("AcDbThing"), std::string::npos);
    EXPECT_NE(text.find("MY_THING"), std::string::npos);
}

TEST_F(BadInput, ADwgFileTheConverterRefusesGivesTheKitsDwgError) {
    // A release mark the kit accepts, followed by 100 zero bytes, so the failure comes from the
    // body and not from the release check. The count constructor is needed because a plain literal
    // would end at its first zero.
    spit(path("a.dwg"), std::string("AC1015") + std::string(100, '\0'));
    adErrorClear();
    EXPECT_EQ(adLoadFile(path("a.dwg").c_str(), 1, 0), nullptr);
    EXPECT_EQ(adError(), kit::kErrDwgRead);
    const std::string text = adErrorStr(adError());
    // rfind with position 0 can match only at the start, so this checks the fixed opening and the
    // path, and leaves the reason after the colon open.
    EXPECT_EQ(text.rfind("The DWG file cannot be read. \"" + path("a.dwg") + "\": ", 0), 0u) << text;
}

TEST_F(BadInput, FilesOfDwgReleasesTheConverterDoesNotTakeAreRefusedNamingTheirRelease) {
    // Older and newer releases are not converted; their bytes are then no DXF file either.
    for (const char* release : {"AC1006", "AC1011", "AC1033"}) {
        SCOPED_TRACE(release);
        spit(path("other.dwg"), std::string(release) + std::string(100, '\0'));
        adErrorClear();
        EXPECT_EQ(adLoadFile(path("other.dwg").c_str(), 1, 0), nullptr);
        EXPECT_EQ(adError(), kit::kErrDwgRead);
        EXPECT_EQ(std::string(adErrorStr(adError())),
                  "The DWG file cannot be read. \"" + path("other.dwg") + "\": a DWG file of release \"" +
                      release + "\", which the kit does not read (it reads AC1009 to AC1032).");
    }
}

// DWG of releases before 12 is not written.
TEST_F(BadInput, SavingAsDwgLeavesAnExistingFileAlone) {
    const std::string out = path("keep.dwg");
    // Known content, so the last check can tell an untouched file from one that was truncated or
    // replaced.
    spit(out, "precious");
    AdDrawing d = adNewFile(nullptr, nullptr, 0, 7);
    adErrorClear();
    // Kind 0 asks for DWG and version 3 is a release before 12. The refusal has to come before the
    // target is opened for writing, or "precious" would be lost.
    EXPECT_EQ(adSaveFile(d, out.c_str(), 0, 3, 0, 6, 1, 1), 0);
    EXPECT_STREQ(adErrorStr(adError()),
                 "Formatting of DWG files is unavailable. (save version 3): DWG files are written "
                 "at releases 12, 13, 14 and 2000.");
    EXPECT_EQ(slurp(out), "precious");
    adCloseFile(d);
}

TEST_F(BadInput, MissingFileAndUnwritablePathFail) {
    adErrorClear();
    EXPECT_EQ(adLoadFile(path("none.dxf").c_str(), 1, 0), nullptr);
    EXPECT_NE(adError(), 0);
    AdDrawing d = adNewFile(nullptr, nullptr, 0, 7);
    // Without this the code left by the failed load would satisfy the check after the save.
    adErrorClear();
    EXPECT_EQ(adSaveFile(d, path("no/such/dir.dxf").c_str(), 1, 7, 0, 6, 1, 1), 0);
    EXPECT_NE(adError(), 0);
    adCloseFile(d);
}

TEST_F(BadInput, NewerReleasesAreReadAsR2000WithAWarning) {
    std::string text = slurp(fixture("r2000.dxf"));
    // Only the first mark changes, so the content stays that of the R2000 fixture. Were the mark
    // absent, find would give npos and replace would throw.
    text.replace(text.find("AC1015"), 6, "AC1027");
    AdDrawing d = nullptr;
    EXPECT_EQ(load(text, &d), 0);
    ASSERT_NE(d, nullptr);
    // The load gives 0, yet the text names the release found in the file. The version reported is
    // 7, the one the drawing is treated as.
    EXPECT_NE(std::string(adErrorStr(adError())).find("AC1027"), std::string::npos);
    EXPECT_EQ(adFileVersionLoaded(d), 7);
    adCloseFile(d);
}

// A multiline's counts that disagree with its values: the values present decide, and every
// vertex gets the element count, so the data written read back in step.
TEST_F(BadInput, MultilineCountsFollowTheValuesPresent) {
    std::string text = slurp(fixture("tables_r2000.dxf"));
    // The edits below search from this marker, so they hit the multiline's own counts and not the
    // same groups of an earlier item.
    const auto at = text.find("AcDbMline\n");
    ASSERT_NE(at, std::string::npos);
    text.replace(text.find(" 73\n2\n", at), 7, " 73\n3\n");  // three elements claimed
    text.replace(text.find(" 74\n2\n", at), 7, " 74\n9\n");  // nine parameters claimed
    spit(path("mline.dxf"), text);
    AdDrawing d = adLoadFile(path("mline.dxf").c_str(), 1, 0);
    ASSERT_NE(d, nullptr);
    // The first round checks the edited file, the second what the kit wrote from it. A count that
    // disagreed with its data would show up when read back.
    for (int round = 0; round < 2; ++round) {
        AdEntHdr h;
        AdEnt e;
        ASSERT_TRUE(firstEntity(
            d, [](const AdEntHdr& x, const AdEnt&) { return x.enttype == kEntMline; }, h, e));
        EXPECT_EQ(e.props.integer(72), 2);
        // The claimed three elements stand, although each vertex holds values for two. The third
        // is padded with empty counts.
        EXPECT_EQ(e.props.integer(73), 3);
        AdBlobCursor c = adStartBlobRead(e.blob[0]);
        ASSERT_NE(c, nullptr);
        const double x0[] = {0, 10};
        // Expected parameters per element. The nine claimed for the first element shrink to the
        // two present, and the padded third element has none.
        const std::vector<std::vector<double>> params = {{0, 0}, {-1.1547005383792517, 0}, {}};
        for (double x : x0) {
            double p[3];
            ASSERT_TRUE(adReadBlob3Double(c, p));
            EXPECT_EQ(p[0], x);
            // The vertex's other two vectors are not checked, but they must be read to bring the
            // cursor to the element counts.
            adReadBlob3Double(c, p);
            adReadBlob3Double(c, p);
            for (const auto& want : params) {
                short n = -1, m = -1;
                ASSERT_TRUE(adReadBlobShort(c, &n));
                // A negative count would turn into a huge size, so it is taken as 0. The size
                // check below still fails in that case.
                std::vector<double> got(std::size_t(std::max<short>(n, 0)));
                for (double& v : got) adReadBlobDouble(c, &v);
                ASSERT_TRUE(adReadBlobShort(c, &m));
                EXPECT_EQ(m, 0);
                for (std::size_t i = 0; i < want.size() && i < got.size(); ++i)
                    EXPECT_NEAR(got[i], want[i], 1e-6);
                EXPECT_EQ(got.size(), want.size());
            }
        }
        short past = 0;
        // The blob must end exactly after the last vertex; leftover data would mean the counts and
        // the values are out of step.
        EXPECT_FALSE(adReadBlobShort(c, &past));
        adEndBlobRead(c);
        // The same after a save.
        ASSERT_EQ(adSaveFile(d, path("again.dxf").c_str(), 1, 7, 0, 6, 1, 1), 1);
        adCloseFile(d);
        d = adLoadFile(path("again.dxf").c_str(), 1, 0);
        ASSERT_NE(d, nullptr);
    }
    adCloseFile(d);
}

// A multiline claiming the largest element count over thousands of bare vertices: the padding
// stays in proportion to the file instead of a few kilobytes per vertex of a few bytes.
TEST_F(BadInput, MultilineElementCountCannotOutgrowTheFile) {
    std::string text = slurp(fixture("tables_r2000.dxf"));
    const auto at = text.find("AcDbMline\n");
    ASSERT_NE(at, std::string::npos);
    text.replace(text.find(" 73\n2\n", at), 7, " 73\n1024\n");
    // Searched only after the count was replaced, because that edit changes the length of the text
    // and would shift the position.
    const auto vertex = text.find(" 11\n", at);
    std::string bare;
    for (int i = 0; i < 3000; ++i) bare += " 11\n" + std::to_string(i) + "\n";
    text.insert(vertex, bare);
    AdDrawing d = nullptr;
    ASSERT_EQ(load(text, &d), 0);
    AdEntHdr h;
    AdEnt e;
    ASSERT_TRUE(firstEntity(
        d, [](const AdEntHdr& x, const AdEnt&) { return x.enttype == kEntMline; }, h, e));
    const std::int64_t vertices = e.props.integer(72), elements = e.props.integer(73);
    // The 3000 bare vertices plus the two of the fixture.
    EXPECT_EQ(vertices, 3002);
    EXPECT_GE(elements, 2);  // the two elements the original vertices hold
    EXPECT_LE(elements, 16);
    AdBlobCursor c = adStartBlobRead(e.blob[0]);
    ASSERT_NE(c, nullptr);
    // Three vectors and two counts per element for every vertex, and nothing more.
    EXPECT_LE(adBlobSize(c), vertices * (72 + 4 * elements) + 64 * 8);
    adEndBlobRead(c);
    adCloseFile(d);
}

// Inputs that once crashed the reader (found by the fuzzer) load or fail cleanly.
TEST_F(BadInput, FuzzRegressionsLoadOrFailCleanly) {
    const auto dir = std::filesystem::path(kKitTestDir) / "fuzz_regressions";
    if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no regressions kept";
    for (const auto& f : std::filesystem::directory_iterator(dir)) {
        // A null result is accepted, since some of these inputs are meant to fail. Only a crash or
        // a bad save is a fault here.
        AdDrawing d = adLoadFile(f.path().c_str(), 1, 0);
        if (d) {
            // What loads is saved at every release, and what is saved reads back.
            for (int version : {4, 7})
                for (int kind : {1, 2}) {
                    // One drawing is saved four times, so a save must leave it fit for the next.
                    // EXPECT rather than ASSERT lets the remaining files run after a failure.
                    EXPECT_EQ(adSaveFile(d, path("out.dxf").c_str(), kind, version, 0, 6, 1, 1), 1)
                        << f.path();
                    AdDrawing back = adLoadFile(path("out.dxf").c_str(), 1, 0);
                    EXPECT_NE(back, nullptr) << f.path() << " at " << version << "/" << kind << ": "
                                             << adErrorStr(adError());
                    if (back) adCloseFile(back);
                }
            adCloseFile(d);
        }
        adErrorClear();
    }
}

}  // namespace
