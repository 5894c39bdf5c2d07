// Entities an import leaves out are named in the run log by kind and handle and counted in its
// summary; those dropped with a fatal message make the import's error, with their count.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "host/errors/errors.h"
#include "host/model/model.h"
#include "import_fixture.h"
#include "vlk_test_paths.h"

namespace {

class ImportLeftOut : public import_test::ImportFixture {
  protected:
    ImportLeftOut() : ImportFixture("impl") {}
    void SetUp() override {
        ImportFixture::SetUp();
        if (HasFatalFailure()) return;
        Write("left-out", "left");
        ASSERT_EQ(handles_.size(), 5u);
    }
    // A file of dxf_losses.py and the handles of what it leaves out.
    void Write(const std::string& kind, const std::string& base) {
        file_ = dir_ + "/" + base + ".dxf";
        const std::string command = std::string(ENTRY_PYTHON " ") + kEntryTestDir +
                                    "/dxf_losses.py " + kind + " '" + file_ + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        handles_.clear();
        std::ifstream in(file_ + ".handles");
        for (std::string name, handle; in >> name >> handle;) handles_[name] = handle;
    }
    std::string file_;
    std::map<std::string, std::string> handles_;
};

TEST_F(ImportLeftOut, EveryEntityLeftOutIsNamedAndAFatalLossIsTheImportsError) {
    const struct {
        const char* mode;
        const char* hatch;  // how the hatch is named: left out, or its fill only
        int counted;        // entities left out, in the summary
        const char* made;   // the line imported
    } cases[] = {
        {"space", "The DXF/DWG entity Hatch Entity, handle %s, was left out.", 4, "line"},
        {"draft", "The fill SOLID of the DXF hatch %s is no pattern of the Velka model.", 3,
         "dline"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Declarations(std::string("VLKDXF.IMPORT.MODEL_SPACE STRING \"") + c.mode + "\"\n");
        EmptyModel();
        testing::internal::CaptureStdout();
        const int ier = Import(file_);
        testing::internal::GetCapturedStdout();
        // The line beyond the model's dimension is lost with a fatal message.
        EXPECT_EQ(ier, host::err::kExchangeLeftOut);
        // The count is of every entity the log names, the unused block with them.
        EXPECT_EQ(host::error_message(ier), "Entities left out by the exchange: " +
                                                std::to_string(c.counted + 1) + "; see its run log");
        guerjo();
        const auto made = Imported();
        ASSERT_EQ(made.size(), 1u) << import_test::Describe(made);
        EXPECT_EQ(made[0].kind, c.made);
        const std::string log = Log("left");
        char hatch[160];
        std::snprintf(hatch, sizeof hatch, c.hatch, handles_["HATCH"].c_str());
        for (const std::string& named :
             {"The DXF/DWG entity IMAGE, handle " + handles_["IMAGE"] + ",",
              "The DXF/DWG entity Arc entity, handle " + handles_["ARC"] + ",",
              "The DXF/DWG entity Line entity, handle " + handles_["LINE"] + ",",
              "The DXF/DWG block UNUSED, handle " + handles_["BLOCK"] + ", is used by no insert",
              std::string(hatch)}) {
            EXPECT_NE(log.find(named), std::string::npos) << named << "\n" << log;
        }
        EXPECT_NE(log.find("AITX_ENTITY_LEFT_OUT, was issued " + std::to_string(c.counted) +
                           " times"),
                  std::string::npos)
            << log;
    }
}

// Files whose losses are all fatal: each entity left out is named by its kind and handle and
// counted, and the count is the import's error. An insert beyond the model's dimension that places
// its block for the first time makes the block's detail but no ditto: it is named and counted like
// one placing it again.
TEST_F(ImportLeftOut, EveryFatalLossOfAFileIsNamedAndCounted) {
    const struct {
        const char* kind;
        std::vector<std::pair<const char*, const char*>> named;  // entity text, handle name
    } cases[] = {
        {"in-block", {{"IMAGE", "IMAGE"}, {"Arc entity", "ARC"}, {"Line entity", "LINE"}}},
        {"minsert", {{"Insert entity", "INSERT"}}},
        {"far-inserts", {{"Insert entity", "INSERT1"}, {"Insert entity", "INSERT2"}, {"Insert entity", "INSERT3"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string base = std::string(c.kind).substr(0, std::string(c.kind).find('-'));
        Write(c.kind, base);
        ASSERT_EQ(handles_.size(), c.named.size());
        Declarations("");
        EmptyModel();
        testing::internal::CaptureStdout();
        const int ier = Import(file_);
        testing::internal::GetCapturedStdout();
        const std::string n = std::to_string(c.named.size());
        EXPECT_EQ(ier, host::err::kExchangeLeftOut);
        EXPECT_EQ(host::error_message(ier), "Entities left out by the exchange: " + n + "; see its run log");
        guerjo();
        const std::string log = Log(base);
        for (const auto& [text, handle] : c.named) {
            const std::string named = std::string("The DXF/DWG entity ") + text + ", handle " + handles_[handle] + ",";
            EXPECT_NE(log.find(named), std::string::npos) << named << "\n" << log;
        }
        EXPECT_NE(log.find("AITX_ENTITY_LEFT_OUT, was issued " + n + " times"), std::string::npos) << log;
    }
}

// Attribute definitions that are not constant have no text of their own, and a ditto in space
// keeps no attribute value: each is named, none is a loss of the import.
TEST_F(ImportLeftOut, AttributesWithoutATextOfTheirOwnAreNamed) {
    Write("attributes", "attributes");
    ASSERT_EQ(handles_.size(), 3u);
    const struct {
        const char* mode;
        std::vector<std::string> named, kept;
    } cases[] = {
        {"space", {"Attribute Definition entity, handle ATTDEF", "Attribute Definition entity, handle BLOCKDEF",
                   "Attribute Instance entity, handle ATTRIB"}, {}},
        {"draft", {"Attribute Definition entity, handle ATTDEF", "Attribute Definition entity, handle BLOCKDEF"},
         {"Attribute Instance entity, handle ATTRIB"}},
    };
    const auto with_handle = [&](std::string text) {
        const std::size_t at = text.rfind(' ') + 1;
        return "The DXF/DWG entity " + text.substr(0, at) + handles_[text.substr(at)] + ", was left out.";
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Declarations(std::string("VLKDXF.IMPORT.MODEL_SPACE STRING \"") + c.mode + "\"\n");
        EmptyModel();
        std::filesystem::remove(dir_ + "/attributes.log");  // runs go on at the end of the log
        testing::internal::CaptureStdout();
        EXPECT_EQ(Import(file_), 0);
        testing::internal::GetCapturedStdout();
        guerjo();
        const std::string log = Log("attributes");
        for (const std::string& n : c.named) EXPECT_NE(log.find(with_handle(n)), std::string::npos) << n << "\n" << log;
        for (const std::string& n : c.kept) EXPECT_EQ(log.find(with_handle(n)), std::string::npos) << n << "\n" << log;
        // The text an attribute is mapped through is freed without troubling its layer.
        EXPECT_EQ(log.find("Error ("), std::string::npos) << log;
    }
}

// Texts the import takes no text from (of blanks, of no character, off the XY plane) are named
// and counted with the other entities left out; none is a loss of the import.
TEST_F(ImportLeftOut, TextsThatMakeNoTextAreNamed) {
    Write("texts", "texts");
    ASSERT_EQ(handles_.size(), 4u);
    Declarations("VLKDXF.IMPORT.MODEL_SPACE STRING \"draft\"\n");
    EmptyModel();
    testing::internal::CaptureStdout();
    EXPECT_EQ(Import(file_), 0);
    testing::internal::GetCapturedStdout();
    guerjo();
    const std::string log = Log("texts");
    for (const auto& [kind, handle] : {std::pair{"Text entity", "BLANK"}, std::pair{"Text entity", "EMPTY"},
                                       std::pair{"Text entity", "SKEWED"}, std::pair{"Mtext entity", "MTEXT"}}) {
        const std::string named = std::string("The DXF/DWG entity ") + kind + ", handle " + handles_[handle] + ",";
        EXPECT_NE(log.find(named), std::string::npos) << named << "\n" << log;
    }
    // The text of one letter is made, and only it.
    EXPECT_NE(log.find("AITX_ENTITY_LEFT_OUT, was issued 4 times"), std::string::npos) << log;
    EXPECT_NE(log.find("Text (old) 1 "), std::string::npos) << log;
}

TEST_F(ImportLeftOut, EntitiesAFullModelRefusesAreTheImportsError) {
    const std::string file = dir_ + "/basic.dxf";
    Make("basic", "R12", "text", file);
    Declarations("");
    EmptyModel();
    // Room for two more elements: the paper-space point and line, which go first; the five
    // model-space entities find the model full.
    host::model::Model* m = host::model::slot(1);
    ASSERT_NE(m, nullptr);
    m->set_g(host::model::ges::kIndexSize, m->g(host::model::ges::kIndexUsed) + 2);
    testing::internal::CaptureStdout();
    const int ier = Import(file);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ier, host::err::kExchangeLeftOut);
    EXPECT_EQ(host::error_message(ier), "Entities left out by the exchange: 5; see its run log");
    guerjo();
    EXPECT_EQ(Imported().size(), 2u) << import_test::Describe(Imported());
    const std::string log = Log("basic");
    EXPECT_NE(log.find("AITX_ENTITY_LEFT_OUT, was issued 5 times"), std::string::npos) << log;
}

TEST_F(ImportLeftOut, EveryLineTheModelRefusesCountsPastTheMessageLimit) {
    // Past the limit the fatal message is no longer issued; the host still refuses each line.
    const std::string file = dir_ + "/far.dxf";
    const std::string command =
        std::string(ENTRY_PYTHON " ") + kEntryTestDir + "/dxf_losses.py far '" + file + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    Declarations("VLKDXF.GENERAL.MAX_ERROR INTEGER 1\n");
    EmptyModel();
    testing::internal::CaptureStdout();
    const int ier = Import(file);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ier, host::err::kExchangeLeftOut);
    EXPECT_EQ(host::error_message(ier), "Entities left out by the exchange: 3; see its run log");
    guerjo();
    EXPECT_EQ(Imported().size(), 1u);
}

// An entity of ENTITIES whose owner (330) names an ordinary block comes in with its space; the
// owner is named.
TEST_F(ImportLeftOut, AnEntityOwnedByAnotherBlockComesInWithItsSpace) {
    Write("owner-block", "owner");
    ASSERT_EQ(handles_.size(), 3u);
    Declarations("");
    EmptyModel();
    testing::internal::CaptureStdout();
    const int ier = Import(file_);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ier, 0);
    guerjo();
    const auto made = Imported();
    ASSERT_EQ(made.size(), 1u) << import_test::Describe(made);  // the line; the circle is no line
    EXPECT_EQ(made[0].xyz, (std::vector<double>{0, 0, 0, 10, 0, 0}));
    int circles = 0;
    import_test::ForEachElement(*host::model::slot(1), [&](const host::model::Header& h, auto) {
        circles += h.type == host::model::kind::kCircle;
    });
    EXPECT_EQ(circles, 1);
    const std::string log = Log("owner");
    // A layer the table lacks takes the default: no failure, a warning.
    EXPECT_NE(log.find("*** Warning (AXTX_DXF_LAYER_NOT_FOUND) *** The DXF layer Defpoints was not found"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("*** Error (AXTX_DXF_LAYER_NOT_FOUND)"), std::string::npos) << log;
    for (const char* kind : {"LINE", "CIRCLE"}) {
        const std::string named = std::string("The owner (group 330) of the DXF/DWG entity ") +
                                  (kind[0] == 'L' ? "Line entity" : "Circle entity") + ", handle " + handles_[kind] +
                                  ", is the block B, handle " + handles_["RECORD"] + ", not the model space it lies in";
        EXPECT_NE(log.find(named), std::string::npos) << named << "\n" << log;
    }
}

// The entities of paper-space layouts the declarations do not import are named and counted,
// layout by layout: in space mode those of every layout after the first, in draft mode all.
TEST_F(ImportLeftOut, EveryEntityOfALayoutNotImportedIsNamedWithItsLayout) {
    Write("layouts", "layouts");
    ASSERT_EQ(handles_.size(), 3u);
    const struct {
        const char* mode;
        std::size_t made;
        std::vector<const char*> named;  // handles
        std::vector<const char*> layouts;
    } cases[] = {
        {"space", 2, {"PAPER2"}, {"The 1 entities of the DXF/DWG layout Sheet2 were left out: the import takes the first"}},
        {"draft", 1, {"PAPER1", "PAPER2"},
         {"The 1 entities of the DXF/DWG layout Layout1 were left out: paper space is imported with",
          "The 1 entities of the DXF/DWG layout Sheet2 were left out: paper space is imported with"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // A run goes on at the end of its file's log: each mode reads only its own.
        std::remove((dir_ + "/layouts.log").c_str());
        Declarations(std::string("VLKDXF.IMPORT.MODEL_SPACE STRING \"") + c.mode + "\"\n");
        EmptyModel();
        testing::internal::CaptureStdout();
        EXPECT_EQ(Import(file_), 0);
        testing::internal::GetCapturedStdout();
        guerjo();
        EXPECT_EQ(Imported().size(), c.made) << import_test::Describe(Imported());
        const std::string log = Log("layouts");
        for (const char* h : c.named) {
            const std::string named = "The DXF/DWG entity Line entity, handle " + handles_[h] + ", was left out.";
            EXPECT_NE(log.find(named), std::string::npos) << named << "\n" << log;
        }
        for (const char* l : c.layouts) EXPECT_NE(log.find(l), std::string::npos) << l << "\n" << log;
        EXPECT_NE(log.find("AITX_ENTITY_LEFT_OUT, was issued " + std::to_string(c.named.size()) + " times"),
                  std::string::npos)
            << log;
    }
}

// The blocks that only inserts of a layout left out use, directly or through another block, are
// not named as used by no insert; a block that nothing inserts still is.
TEST_F(ImportLeftOut, BlocksOfInsertsLeftOutWithTheirLayoutAreNotCalledUnused) {
    Write("paper-inserts", "paper");
    const struct {
        const char* mode;
        std::size_t inserts_left_out;
    } cases[] = {{"space", 1}, {"draft", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // A run goes on at the end of its file's log: each mode reads only its own.
        std::remove((dir_ + "/paper.log").c_str());
        Declarations(std::string("VLKDXF.IMPORT.MODEL_SPACE STRING \"") + c.mode + "\"\n");
        EmptyModel();
        testing::internal::CaptureStdout();
        EXPECT_EQ(Import(file_), 0);
        testing::internal::GetCapturedStdout();
        guerjo();
        const std::string log = Log("paper");
        EXPECT_NE(log.find("The DXF/DWG block U, handle "), std::string::npos) << log;
        for (const char* used : {"P", "Q", "R"})
            EXPECT_EQ(log.find(std::string("The DXF/DWG block ") + used + ", handle "), std::string::npos)
                << used << "\n" << log;
        EXPECT_NE(log.find("AITX_UNUSED_BLOCK_LEFT_OUT, was issued 1 times"), std::string::npos) << log;
        EXPECT_NE(log.find("AITX_ENTITY_LEFT_OUT, was issued " + std::to_string(c.inserts_left_out) + " times"),
                  std::string::npos)
            << log;
    }
}

// A LINE whose reals cannot be read is left out and named with the group: the rest comes in and
// the import is partial.
TEST_F(ImportLeftOut, AnEntityWhoseRealsCannotBeReadIsALossNamedWithItsGroup) {
    Write("comma", "comma");
    Declarations("");
    EmptyModel();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int ier = Import(file_);
    testing::internal::GetCapturedStdout();
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ier, host::err::kExchangeLeftOut);
    EXPECT_EQ(host::error_message(ier), "Entities left out by the exchange: 1; see its run log");
    guerjo();
    const auto made = Imported();
    ASSERT_EQ(made.size(), 1u) << import_test::Describe(made);
    EXPECT_EQ(made[0].xyz, (std::vector<double>{1, 2, 0, 4, 2, 0}));
    const std::string log = Log("comma");
    const std::string named = "The DXF/DWG entity Line entity, handle " + handles_["BAD"] +
                              ", holds a real that cannot be read (\"1,5\", group 10) and was left out.";
    EXPECT_NE(log.find(named), std::string::npos) << log;
    // The loss is what the user reads first, on one line.
    EXPECT_NE(told.find("First error of the exchange: *** Error (AITX_REAL_NOT_READ) *** " + named + "\n"),
              std::string::npos)
        << told;
}

// A vertex or an attribute whose real cannot be read takes its polyline, or itself, out: each
// named with the group, in both modes; the rest comes in and the import is partial.
TEST_F(ImportLeftOut, APartWhoseRealCannotBeReadIsALossNamedWithItsGroup) {
    Write("comma-parts", "parts");
    ASSERT_EQ(handles_.size(), 3u);
    for (const char* mode : {"space", "draft"}) {
        SCOPED_TRACE(mode);
        Declarations(std::string("VLKDXF.IMPORT.MODEL_SPACE STRING \"") + mode + "\"\n");
        EmptyModel();
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int ier = Import(file_);
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(ier, host::err::kExchangeLeftOut);
        guerjo();
        const std::string log = Log("parts");
        for (const auto& [kind, handle, real] :
             {std::tuple{"2D Polyline entity", "POLYLINE", "8,125"}, std::tuple{"Attribute Instance entity", "ATTRIB", "3,375"}}) {
            const std::string named = std::string("The DXF/DWG entity ") + kind + ", handle " + handles_[handle] +
                                      ", holds a real that cannot be read (\"" + real + "\", group 10) and was left out.";
            EXPECT_NE(log.find(named), std::string::npos) << named << "\n" << log;
        }
        // The polyline comes in with no 0 in its place: no lines or shape of it, only the block's
        // line and the drawing's.
        using namespace host::model::kind;
        int drawn = 0;
        import_test::ForEachElement(*host::model::slot(1), [&](const host::model::Header& h, auto) {
            drawn += h.type == kLine || h.type == kDrawLine || h.type == kShape;
        });
        EXPECT_EQ(drawn, 2);
        EXPECT_EQ(log.find("handle " + handles_["ATTRIB"] + ", was left out"), std::string::npos) << log;
    }
}

// Past the message limit entities are no longer named one by one; the run report still counts
// every one by kind, and the spaces' entities imported and left out.
TEST_F(ImportLeftOut, PastTheMessageLimitTheReportCountsTheEntitiesLeftOutByKind) {
    Write("faces", "faces");
    Declarations("VLKDXF.GENERAL.MAX_ERROR INTEGER 10\n");
    EmptyModel();
    testing::internal::CaptureStdout();
    EXPECT_EQ(Import(file_), 0);
    testing::internal::GetCapturedStdout();
    guerjo();
    const std::string log = Log("faces");
    std::size_t named = 0;
    for (std::size_t at = log.find("3D Face entity, handle"); at != std::string::npos;
         at = log.find("3D Face entity, handle", at + 1))
        ++named;
    EXPECT_EQ(named, 10u) << "the messages stop at the limit\n" << log;
    EXPECT_NE(log.find("DXF/DWG Entities Left Out: Description Count "
                       "------------------------------------------------------------ 3D Face entity 60 "),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Line entity 1 0 3D Face entity 0 60 "), std::string::npos) << log;
}

// Blocks nested deeper than the import makes details: what the bound cuts is named, the
// drawing's only line among it, and the import is partial.
TEST_F(ImportLeftOut, WhatTheNestingBoundCutsIsNamedAsALoss) {
    Write("nested", "nested");
    Declarations("VLKDXF.IMPORT.MODEL_SPACE STRING \"draft\"\n");
    EmptyModel();
    testing::internal::CaptureStdout();
    const int ier = Import(file_);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ier, host::err::kExchangeLeftOut);
    guerjo();
    const std::string log = Log("nested");
    EXPECT_NE(log.find("The DXF/DWG block B64 lies 65 blocks deep, deeper than the import nests details"),
              std::string::npos)
        << log.substr(0, 4000);
    // The cut block's insert, of the next block, is the first of the entities named.
    EXPECT_NE(log.find("The DXF/DWG entity Insert entity, handle " + handles_["INSERT"] + ", was left out."),
              std::string::npos)
        << log.substr(0, 4000);
    // Past the message limit the line is counted: 235 inserts and the line, and the insert that
    // placed the cut block.
    EXPECT_NE(log.find("Count ------------------------------------------------------------ Line entity 1 Insert entity 236 ---"),
              std::string::npos)
        << log.substr(log.size() - 3000);
}

// A construction line comes in wherever its file put its base point; a ray from its own.
TEST_F(ImportLeftOut, AConstructionLineWhoseBasePointLiesFarOutComesIn) {
    const std::string file = dir_ + "/xline.dxf";
    const std::string command =
        std::string(ENTRY_PYTHON " ") + kEntryTestDir + "/dxf_losses.py far-xline '" + file + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const char* mode : {"space", "draft"}) {
        SCOPED_TRACE(mode);
        Declarations(std::string("VLKDXF.IMPORT.MODEL_SPACE STRING \"") + mode + "\"\n");
        EmptyModel();
        testing::internal::CaptureStdout();
        EXPECT_EQ(Import(file), 0) << Log("xline");
        testing::internal::GetCapturedStdout();
        guerjo();
        const auto made = Imported();
        ASSERT_EQ(made.size(), 2u) << import_test::Describe(made);
        // Both ends of the construction line lie on y = x + 1.
        for (const auto& e : made) {
            const std::size_t d = e.xyz.size() / 2;
            if (e.xyz[0] == 3) continue;  // the ray
            for (std::size_t at : {std::size_t{0}, d}) EXPECT_NEAR(e.xyz[at + 1], e.xyz[at] + 1, 1e-6) << e.kind;
        }
    }
}

}  // namespace
