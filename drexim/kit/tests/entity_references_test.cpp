// What entities read from a file refer to: the layer and line type entries of the names they give
// (entered when the tables lack them), and the list of the space their 67 says, an owner (330)
// that names another block set aside, however the names and owners of one entity follow from
// those of the ones before it.
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "kit/drawing.h"
#include "kit/tags.h"
#include "kit_test_util.h"

using namespace kittest;

namespace {

struct Ent {
    std::string layer;
    std::string ltype;  // none when empty
    std::string owner;  // a block record's handle; none when empty
    bool paper = false;  // 67 1
};

// A text file of block records for the two spaces (1F model, 1B paper), the layers and line
// types named (from handle 8000 on, so that entries made for names the tables lack take handles
// above them all), and the entities, each a LINE of its own handle from 100 on.
std::string fileOf(const std::vector<std::string>& layers, const std::vector<std::string>& ltypes,
                   const std::vector<Ent>& ents) {
    kit::TagWriter w(false, true, 6);
    w.text(0, "SECTION");
    w.text(2, "TABLES");
    auto table = [&](const char* name, const char* control, auto entries) {
        w.text(0, "TABLE");
        w.text(2, name);
        w.text(5, control);
        entries();
        w.text(0, "ENDTAB");
    };
    int handle = 0x8000;
    table("BLOCK_RECORD", "1", [&] {
        for (const auto& [h, name] : {std::pair{"1F", "*Model_Space"}, {"1B", "*Paper_Space"}}) {
            w.text(0, "BLOCK_RECORD");
            w.text(5, h);
            w.text(2, name);
        }
    });
    for (const auto& [name, control, names] :
         {std::tuple{"LAYER", "2", &layers}, std::tuple{"LTYPE", "5", &ltypes}})
        table(name, control, [&, name = name, names = names] {
            for (const auto& entry : *names) {
                w.text(0, name);
                w.text(5, kit::handleText(std::uint64_t(handle++)));
                w.text(2, entry);
                w.integer(70, 0);
            }
        });
    w.text(0, "ENDSEC");
    w.text(0, "SECTION");
    w.text(2, "ENTITIES");
    std::uint64_t h = 0x100;
    for (const Ent& e : ents) {
        w.text(0, "LINE");
        w.text(5, kit::handleText(h++));
        if (!e.owner.empty()) w.text(330, e.owner);
        if (e.paper) w.integer(67, 1);
        w.text(8, e.layer);
        if (!e.ltype.empty()) w.text(6, e.ltype);
        w.point(10, {0, 0, 0});
        w.point(11, {1, 1, 0});
    }
    w.text(0, "ENDSEC");
    w.text(0, "EOF");
    return w.out();
}

class EntityReferences : public KitTest {};

TEST_F(EntityReferences, EachEntityNamesTheEntryOfItsNamesAndGoesToItsSpacesList) {
    // More names than entities usually carry, in both cases, some in no table, in an order that
    // comes back to a name after many others.
    std::vector<std::string> names;
    for (int k = 0; k < 150; ++k) names.push_back("L" + std::to_string(k));
    const std::vector<std::string> layers(names.begin(), names.begin() + 100);
    const std::vector<std::string> ltypes = {"DASHED", "CENTER", "Hidden"};
    const char* const owners[] = {"", "1F", "1B", "1F", "1F", "", "1B", "1B"};
    std::vector<Ent> ents;
    for (int i = 0; i < 900; ++i) {
        std::string layer = names[std::size_t(i * 37 % 150)];
        if (i % 7 == 0) layer[0] = 'l';
        const char* const ltype[] = {"", "DASHED", "dashed", "CENTER", "HIDDEN", "DOTS", "Dots"};
        // Runs of owners and spaces that agree and disagree, in every order.
        ents.push_back({layer, ltype[i % 7], owners[i % 8], i % 5 < 2});
    }
    const std::string text = fileOf(layers, ltypes, ents);
    std::unique_ptr<kit::Drawing> d = kit::loadBytes(text);
    ASSERT_NE(d, nullptr) << adErrorStr(adError());
    std::unique_ptr<kit::Drawing> bare = kit::loadBytes(fileOf({}, {}, {}));
    ASSERT_NE(bare, nullptr);

    AdHandle model, paper;
    ASSERT_TRUE(adGetBlockHandle(d.get(), &model, 1));
    ASSERT_TRUE(adGetBlockHandle(d.get(), &paper, 0));
    ASSERT_EQ(model, AdHandle::of(0x1F));
    ASSERT_EQ(paper, AdHandle::of(0x1B));
    std::set<std::string> layerNames, ltypeNames;
    for (std::size_t i = 0; i < ents.size(); ++i) {
        const Ent& e = ents[i];
        const AdHandle h = AdHandle::of(0x100 + i);
        const AdHandle owner = e.paper ? paper : model;
        AdEntHdr hdr;
        AdEnt ent;
        ASSERT_TRUE(adSeekEntity(d.get(), adEntityList(d.get(), &owner), &h, &hdr, &ent)) << i;
        EXPECT_EQ(hdr.owner, owner) << i;
        // An owner of the other space is the one the file gave, kept aside.
        const bool moved = !e.owner.empty() && e.owner != (e.paper ? "1B" : "1F");
        EXPECT_EQ((hdr.flags & kEntOwnerMoved) != 0, moved) << i;
        AdHandle read;
        char name[256];
        EXPECT_EQ(adEntityOwnerRead(d.get(), &h, &read, name), moved ? 1 : 0) << i;
        if (moved) {
            EXPECT_EQ(std::string(name), e.paper ? "*Model_Space" : "*Paper_Space") << i;
        }
        AdHandle layer;
        ASSERT_TRUE(adFindLayerByName(d.get(), e.layer.c_str(), &layer)) << e.layer;
        EXPECT_EQ(hdr.layer, layer) << i << " " << e.layer;
        layerNames.insert(kit::upperName(e.layer));
        AdHandle ltype;
        if (e.ltype.empty()) {
            EXPECT_TRUE(hdr.ltype.null()) << i;
            continue;
        }
        ASSERT_TRUE(adFindLinetypeByName(d.get(), e.ltype.c_str(), &ltype)) << e.ltype;
        EXPECT_EQ(hdr.ltype, ltype) << i << " " << e.ltype;
        ltypeNames.insert(kit::upperName(e.ltype));
    }
    // One entry for each name in any case: those of the tables and one for each name they lack.
    EXPECT_EQ(adNumLayers(d.get()), adNumLayers(bare.get()) + long(layerNames.size()));
    EXPECT_EQ(adNumLinetypes(d.get()), adNumLinetypes(bare.get()) + long(ltypeNames.size()));
}

// The first entity of a section, and those after it, take the entries of whatever names they
// give, a name of one control character too: none is taken for a name met before.
TEST_F(EntityReferences, TheFirstEntityOfASectionTakesTheEntriesOfItsNames) {
    const std::vector<Ent> ents = {
        {"\x01", "\x01", ""}, {"\x01", "", ""}, {"0", "\x01", ""}, {"\x02", "\x02", ""}};
    std::unique_ptr<kit::Drawing> d = kit::loadBytes(fileOf({"Z"}, {}, ents));
    ASSERT_NE(d, nullptr) << adErrorStr(adError());
    AdHandle model;
    ASSERT_TRUE(adGetBlockHandle(d.get(), &model, 1));
    for (std::size_t i = 0; i < ents.size(); ++i) {
        const AdHandle h = AdHandle::of(0x100 + i);
        AdEntHdr hdr;
        AdEnt ent;
        ASSERT_TRUE(adSeekEntity(d.get(), adEntityList(d.get(), &model), &h, &hdr, &ent)) << i;
        AdHandle layer, ltype;
        ASSERT_TRUE(adFindLayerByName(d.get(), ents[i].layer.c_str(), &layer)) << i;
        EXPECT_EQ(hdr.layer, layer) << i;
        if (ents[i].ltype.empty()) {
            EXPECT_TRUE(hdr.ltype.null()) << i;
            continue;
        }
        ASSERT_TRUE(adFindLinetypeByName(d.get(), ents[i].ltype.c_str(), &ltype)) << i;
        EXPECT_EQ(hdr.ltype, ltype) << i;
    }
}

}  // namespace
