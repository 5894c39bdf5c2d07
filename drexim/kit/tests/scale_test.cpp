// Loading at scale: time that grows with the file, and kind numbers that cannot run out silently.
#include <algorithm>
#include <chrono>

#include "kit_test_util.h"

using namespace kittest;

namespace {

class Scale : public KitTest {
  protected:
    // The best of five loads of the file, in seconds.
    double loadTime(const std::string& file) {
        double best = 1e9;
        for (int i = 0; i < 5; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            AdDrawing d = adLoadFile(file.c_str(), 1, 0);
            const auto t1 = std::chrono::steady_clock::now();
            EXPECT_NE(d, nullptr) << adErrorStr(adError());
            adCloseFile(d);
            best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
        }
        return best;
    }
    // Loads the file of `small` items and the one of eight times as many, which must take about
    // eight times as long: less than half the 64 times of quadratic time, as caches and a busy
    // machine may slow the larger. The larger stays as large.dxf.
    template <class FileOf>
    void expectLinear(FileOf fileOf, int small, const char* what) {
        const int large = 8 * small;
        spit(path("small.dxf"), fileOf(small));
        spit(path("large.dxf"), fileOf(large));
        const double ts = loadTime(path("small.dxf")), tl = loadTime(path("large.dxf"));
        EXPECT_LT(tl, 32 * std::max(ts, 1e-3))
            << ts << " s for " << small << " " << what << ", " << tl << " s for " << large;
    }
};

std::string entitiesFile(const std::string& body) {
    return "0\nSECTION\n2\nENTITIES\n" + body + "0\nENDSEC\n0\nEOF\n";
}

// BLOCK and ENDBLK out of place, in the ENTITIES section, each followed by a line.
std::string blocksInEntities(int pairs) {
    std::string body;
    for (int i = 0; i < pairs; ++i)
        body += "0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n30\n0\n0\nLINE\n8\n0\n10\n" +
                std::to_string(i) + "\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n0\nENDBLK\n8\n0\n";
    return entitiesFile(body);
}

// One entity of each of n distinct names the kit does not know.
std::string unknownKinds(int n) {
    std::string body;
    for (int i = 0; i < n; ++i)
        body += "0\nK" + std::to_string(i) + "\n8\n0\n90\n" + std::to_string(i) + "\n";
    return entitiesFile(body);
}

TEST_F(Scale, BlockMarkersInTheEntitiesSectionLoadInLinearTime) {
    const int small = 5000, large = 8 * small;
    expectLinear(blocksInEntities, small, "pairs");
    // Every line is kept.
    AdDrawing d = adLoadFile(path("large.dxf").c_str(), 1, 0);
    ASSERT_NE(d, nullptr);
    int lines = 0;
    AdEntHdr h;
    AdEnt e;
    AdEntityList l = modelSpace(d);
    adStartEntityGet(l);
    while (adGetEntity(l, &h, &e)) lines += h.enttype == kEntLine;
    EXPECT_EQ(lines, large);
    adCloseFile(d);
}

// Kind numbers are 16-bit: a file may bring 32,261 names of its own (the rest are kept for the
// kit's classes); one more is refused with a clear error, never written under a wrong name.
TEST_F(Scale, UnknownNamesBeyondTheLimitAreRefused) {
    constexpr int kLimit = 32261;
    spit(path("full.dxf"), unknownKinds(kLimit));
    AdDrawing d = adLoadFile(path("full.dxf").c_str(), 1, 0);
    ASSERT_NE(d, nullptr) << adErrorStr(adError());
    EXPECT_EQ(adLwplineEnttype(d) > 0 && adHatchEnttype(d) > 0, true);
    ASSERT_EQ(adSaveFile(d, path("out.dxf").c_str(), 1, 7, 0, 6, 1, 1), 1) << adErrorStr(adError());
    adCloseFile(d);
    const std::string out = slurp(path("out.dxf"));
    for (int i : {0, kLimit / 2, kLimit - 1}) {
        const std::string name = "\nK" + std::to_string(i) + "\n";
        const auto at = out.find(name);
        ASSERT_NE(at, std::string::npos) << name;
        EXPECT_NE(out.find("\n 90\n" + std::to_string(i) + "\n", at), std::string::npos) << name;
    }
    EXPECT_EQ(out.find("UNKNOWN"), std::string::npos);
    d = adLoadFile(path("out.dxf").c_str(), 1, 0);
    EXPECT_NE(d, nullptr) << adErrorStr(adError());
    adCloseFile(d);

    spit(path("over.dxf"), unknownKinds(kLimit + 1));
    adErrorClear();
    EXPECT_EQ(adLoadFile(path("over.dxf").c_str(), 1, 0), nullptr);
    EXPECT_NE(std::string(adErrorStr(adError())).find("more than 32261 kinds"), std::string::npos)
        << adErrorStr(adError());
}

// A header of many variables the kit does not know, each of its own name.
std::string headerOf(int vars) {
    std::string body;
    for (int i = 0; i < vars; ++i)
        body += "9\n$V" + std::to_string(i) + "\n70\n" + std::to_string(i) + "\n";
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n" + body + "0\nENDSEC\n0\nEOF\n";
}

TEST_F(Scale, HeaderVariablesLoadInLinearTime) {
    expectLinear(headerOf, 10000, "variables");
    // Every variable is kept, and one named again in other case is the same variable.
    std::string text = headerOf(3);
    text.insert(text.find("0\nENDSEC"), "9\n$v1\n70\n7\n");
    spit(path("again.dxf"), text);
    AdDrawing d = adLoadFile(path("again.dxf").c_str(), 1, 0);
    ASSERT_NE(d, nullptr);
    const AdHeader* h = adHeaderPointer(d);
    ASSERT_NE(h->var("$V2"), nullptr);
    EXPECT_EQ(h->var("$V1")->integer(70), 7);
    EXPECT_EQ(
        std::count_if(h->vars.begin(), h->vars.end(),
                      [](const AdHeaderVar& v) { return v.name == "$V1" || v.name == "$v1"; }),
        1);
    adCloseFile(d);
}

// Objects that all share one handle, and a dictionary that lists that handle for each.
std::string sharedObjects(int n) {
    std::string body = "0\nDICTIONARY\n5\nC\n330\n0\n100\nAcDbDictionary\n";
    for (int i = 0; i < n; ++i) body += "3\nE" + std::to_string(i) + "\n350\n2A\n";
    for (int i = 0; i < n; ++i) body += "0\nDICTIONARY\n5\n2A\n330\n1\n100\nAcDbDictionary\n";
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\n"
           "OBJECTS\n" +
           body + "0\nENDSEC\n0\nEOF\n";
}

TEST_F(Scale, ObjectsOfOneHandleLoadInLinearTime) {
    expectLinear(sharedObjects, 8000, "objects");
}

}  // namespace
