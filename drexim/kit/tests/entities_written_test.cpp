// Entities as the writer puts them: each under the name of its own layer, and a spline with its
// knots, then the weights of a rational one, then the control points they belong to, then the fit
// points, each in the order the entity's data holds them.
#include <string>
#include <vector>

#include "kit/drawing.h"
#include "kit_test_util.h"

using namespace kittest;

namespace {

class EntitiesWritten : public KitTest {};

// The groups of the saved file's one spline, as "code value" lines, up to its extended data.
std::vector<std::string> splineGroups(const std::string& file) {
    std::vector<std::string> lines;
    std::size_t at = file.find("\nSPLINE\n");
    if (at == std::string::npos) return lines;
    at += 8;
    while (at < file.size()) {
        const std::size_t codeEnd = file.find('\n', at);
        const std::size_t valueEnd = file.find('\n', codeEnd + 1);
        if (codeEnd == std::string::npos || valueEnd == std::string::npos) break;
        std::string code = file.substr(at, codeEnd - at);
        code.erase(0, code.find_first_not_of(' '));
        if (code == "0") break;
        lines.push_back(code + " " + file.substr(codeEnd + 1, valueEnd - codeEnd - 1));
        at = valueEnd + 1;
    }
    return lines;
}

TEST_F(EntitiesWritten, WeightsComeBeforeTheControlPointsOfARationalSpline) {
    struct Case {
        bool rational;
        std::vector<std::string> tail;  // the groups from the first knot on
    } cases[] = {
        {true,
         {"40 0.0", "40 0.0", "40 1.0", "40 1.0", "41 0.5", "41 2.0", "10 1.0", "20 2.0", "30 3.0",
          "10 4.0", "20 5.0", "30 6.0", "11 7.0", "21 8.0", "31 9.0"}},
        {false,
         {"40 0.0", "40 0.0", "40 1.0", "40 1.0", "10 1.0", "20 2.0", "30 3.0", "10 4.0", "20 5.0",
          "30 6.0", "11 7.0", "21 8.0", "31 9.0"}},
    };
    for (const Case& c : cases) {
        AdDrawing d = adNewFile(nullptr, nullptr, 0, 7);
        ASSERT_NE(d, nullptr);
        AdEntHdr hdr;
        AdEnt ent;
        hdr.enttype = kEntSpline;
        ASSERT_TRUE(adSetEntityDefaults(d, &hdr, &ent));
        ent.props.setInt(70, c.rational ? 4 : 0);
        ent.props.setInt(71, 1);
        ent.props.setInt(72, 4);
        ent.props.setInt(73, 2);
        ent.props.setInt(74, 1);
        ent.blob[0] = adCreateBlobEx(0);
        AdBlobCursor w = adStartBlobWrite(ent.blob[0]);
        for (double k : {0.0, 0.0, 1.0, 1.0}) ASSERT_TRUE(adWriteBlobDouble(w, &k));
        const double ctrl[2][3] = {{1, 2, 3}, {4, 5, 6}}, weights[2] = {0.5, 2};
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(adWriteBlob3Double(w, ctrl[i]));
            if (c.rational) {
                ASSERT_TRUE(adWriteBlobDouble(w, &weights[i]));
            }
        }
        const double fit[3] = {7, 8, 9};
        ASSERT_TRUE(adWriteBlob3Double(w, fit));
        adEndBlobWrite(w);
        AdHandle model;
        ASSERT_TRUE(adGetBlockHandle(d, &model, 1));
        ASSERT_TRUE(adAddEntityToList(d, adEntityList(d, &model), &hdr, &ent));

        const std::vector<std::string> groups = splineGroups(kit::saveBytes(*d, {}));
        adCloseFile(d);
        std::vector<std::string> tail;
        for (std::size_t i = 0; i < groups.size(); ++i)
            if (groups[i] == "40 0.0") {
                tail.assign(groups.begin() + long(i), groups.end());
                break;
            }
        EXPECT_EQ(tail, c.tail) << (c.rational ? "rational" : "not rational");
    }
}

// Layers whose handles share their low bits, and entities that go from one to another.
TEST_F(EntitiesWritten, EachEntityIsWrittenOnItsOwnLayer) {
    AdDrawing d = adNewFile(nullptr, nullptr, 0, 7);
    ASSERT_NE(d, nullptr);
    std::vector<AdHandle> layers;
    for (int i = 0; i < 130; ++i) {
        AdTableRec rec;
        adSetDefaultLayer(d, &rec);
        rec.name = "L" + std::to_string(i);
        rec.handle = AdHandle::of(0x1000 + 64 * std::uint64_t(i % 65) + std::uint64_t(i / 65));
        ASSERT_TRUE(adAddLayer(d, &rec)) << i;
        layers.push_back(rec.handle);
    }
    AdHandle model;
    ASSERT_TRUE(adGetBlockHandle(d, &model, 1));
    AdEntityList list = adEntityList(d, &model);
    std::vector<std::string> expected;
    for (int k = 0; k < 400; ++k) {
        const int i = (k * 37) % 131;  // 130 is none of the layers: layer 0
        AdEntHdr hdr;
        AdEnt ent;
        hdr.enttype = kEntLine;
        ASSERT_TRUE(adSetEntityDefaults(d, &hdr, &ent));
        if (i < 130) hdr.layer = layers[std::size_t(i)];
        ASSERT_TRUE(adAddEntityToList(d, list, &hdr, &ent));
        expected.push_back(i < 130 ? "L" + std::to_string(i) : "0");
    }
    for (int version : {4, 7}) {
        kit::SaveOptions o;
        o.version = version;
        const std::string file = kit::saveBytes(*d, o);
        std::vector<std::string> written;
        const std::size_t from = file.find("\nENTITIES\n");
        ASSERT_NE(from, std::string::npos);
        for (std::size_t at = file.find("\n  0\nLINE\n", from); at != std::string::npos;
             at = file.find("\n  0\nLINE\n", at + 1)) {
            const std::size_t layer = file.find("\n  8\n", at);
            ASSERT_NE(layer, std::string::npos);
            written.push_back(file.substr(layer + 5, file.find('\n', layer + 5) - layer - 5));
        }
        EXPECT_EQ(written, expected) << "version " << version;
    }
    adCloseFile(d);
}

// The layer of each entity as the table has it when the file is written: a layer renamed
// between two saves of one drawing goes out under its new name.
TEST_F(EntitiesWritten, ALayerRenamedBetweenSavesIsWrittenUnderItsNewName) {
    AdDrawing d = adNewFile(nullptr, nullptr, 0, 7);
    ASSERT_NE(d, nullptr);
    AdTableRec rec;
    adSetDefaultLayer(d, &rec);
    rec.name = "WALLS";
    ASSERT_TRUE(adAddLayer(d, &rec));
    AdHandle model;
    ASSERT_TRUE(adGetBlockHandle(d, &model, 1));
    AdEntityList list = adEntityList(d, &model);
    AdEntHdr hdr;
    AdEnt ent;
    hdr.enttype = kEntLine;
    ASSERT_TRUE(adSetEntityDefaults(d, &hdr, &ent));
    hdr.layer = rec.handle;
    ASSERT_TRUE(adAddEntityToList(d, list, &hdr, &ent));
    auto lineLayer = [&](int version) {
        kit::SaveOptions o;
        o.version = version;
        const std::string file = kit::saveBytes(*d, o);
        const std::size_t line = file.find("\n  0\nLINE\n", file.find("\nENTITIES\n"));
        if (line == std::string::npos) return std::string("no line");
        const std::size_t layer = file.find("\n  8\n", line) + 5;
        return file.substr(layer, file.find('\n', layer) - layer);
    };
    for (int version : {4, 7}) {
        SCOPED_TRACE(version);
        AdTableRec now;
        ASSERT_TRUE(adSeekLayer(d, &rec.handle, &now));
        now.name = "WALLS";
        ASSERT_TRUE(adReplaceLayer(d, &now));
        EXPECT_EQ(lineLayer(version), "WALLS");
        now.name = "DOORS AND WINDOWS OF THE NORTH FRONT";
        ASSERT_TRUE(adReplaceLayer(d, &now));
        EXPECT_EQ(lineLayer(version), "DOORS AND WINDOWS OF THE NORTH FRONT");
    }
    adCloseFile(d);
}

// A new entity is put on the entry named "0" that the layer table holds at the time: none once
// it is renamed, the one added later under that name, each drawing its own.
TEST_F(EntitiesWritten, NewEntitiesGoOnTheLayerZeroTheTableHoldsNow) {
    AdDrawing d = adNewFile(nullptr, nullptr, 0, 7);
    AdDrawing other = adLoadFile(fixture("r12.dxf").c_str(), 1, 0);
    ASSERT_NE(d, nullptr);
    ASSERT_NE(other, nullptr);
    auto defaultLayer = [](AdDrawing dwg) {
        AdEntHdr hdr;
        AdEnt ent;
        hdr.enttype = kEntLine;
        EXPECT_TRUE(adSetEntityDefaults(dwg, &hdr, &ent));
        return hdr.layer;
    };
    AdHandle zero, otherZero;
    ASSERT_TRUE(adFindLayerByName(d, "0", &zero));
    ASSERT_TRUE(adFindLayerByName(other, "0", &otherZero));
    EXPECT_EQ(defaultLayer(d), zero);
    EXPECT_EQ(defaultLayer(other), otherZero);

    AdTableRec rec;
    ASSERT_TRUE(adSeekLayer(d, &zero, &rec));
    rec.name = "FORMER0";
    ASSERT_TRUE(adReplaceLayer(d, &rec));
    EXPECT_TRUE(defaultLayer(d).null());
    EXPECT_EQ(defaultLayer(other), otherZero);

    AdTableRec added;
    adSetDefaultLayer(d, &added);
    added.name = "0";
    ASSERT_TRUE(adAddLayer(d, &added));
    EXPECT_EQ(defaultLayer(d), added.handle);
    EXPECT_NE(added.handle, zero);

    rec.name = "LATER";
    ASSERT_TRUE(adReplaceLayer(d, &rec));  // the table indexed anew: "0" is still the one added
    EXPECT_EQ(defaultLayer(d), added.handle);
    adCloseFile(other);
    adCloseFile(d);
}

}  // namespace
