// System identifiers and connectors, the selected set-up for the panels, catalogue keys, pipe
// node walls and the date and file utilities.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/dialogue/fields.h"
#include "pipspc/tests/project_fixture.h"

namespace {

using Identifier = host::Fixed<16>;
using Names = std::vector<std::string>;
namespace objects = host::objects;

// Sets up a valve and a pipe with numbered connectors and runs a group of small conversion
// routines against them. pusys2j and puj2sys turn identifiers and numbers into connectors and
// back, working on lists passed by handle. The panel tests record a selected set-up and make it
// current again, once through named variables and once through dialogue fields. The remaining
// tests cover the wall of a pipe node, the catalogue key, the passing on of an attribute, the date
// text and the file copy. Failures are provoked through the host's journal.
class IdentifierConversions : public ProjectFixture {
  protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        objects::define_group("INT_IDEN", {{"INT_IDEN", objects::Type::kText, 16}});
        // The valve has two connectors numbered 2, so that one identifier and number can give more
        // than one connector.
        valve_ = part("PIPEPART", "SYS-VALVE-1", {{1}, {2}, {2}});
        pipe_ = part("PIPE", "SYS-PIPE-1", {{1}, {2}});
    }
    struct Part {
        int object;
        std::vector<int> connectors;
    };
    // A part of a system identifier with connectors of the numbers given.
    Part part(const char* cls, const char* identifier, std::vector<std::vector<int>> numbers) {
        Part p{make(cls, identifier), {}};
        int ier = 0, occurrence = 0;
        objects::add_group({kDocument, p.object}, "INT_IDEN", &occurrence);
        objects::set_attribute({kDocument, p.object}, "INT_IDEN", occurrence, "INT_IDEN", std::string(identifier));
        for (const auto& n : numbers) {
            const int c = objects::create(kDocument, "CONNECTR", &ier);
            objects::link({kDocument, p.object}, "CONNECTR", "", {kDocument, c});
            host::piping::set_connection_number(kDocument, c, n[0]);
            p.connectors.push_back(c);
        }
        objects::checkpoint();
        return p;
    }
    // Builds a list whose entries are width characters wide and hands it to keep(), which passes
    // the handle back.
    int text_list(int width, std::vector<std::string> texts) {
        int h = 0, ier = 0;
        pipspc::new_list(width, &h, &ier);
        for (const std::string& t : texts) pipspc::append_entry(h, t.data(), t.size(), &ier);
        return keep(h);
    }
    int integer_list(std::vector<int> values) {
        int h = 0, ier = 0;
        // The width of 4 is the size of one integer in bytes, and entries have to be added as
        // integers to match it.
        pipspc::new_list(4, &h, &ier);
        for (int v : values) pipspc::append_integer(h, v, &ier);
        return keep(h);
    }
    static std::vector<int> integers(int list) {
        std::vector<int> out;
        // The count starts at 0, so a list that cannot be counted reads as empty. Entries are
        // numbered from 1.
        int count = 0, ier = 0;
        pipspc::list_count(list, &count, &ier);
        for (int i = 1; i <= count; ++i) {
            int v = 0;
            pipspc::read_integer(list, i, &v, &ier);
            out.push_back(v);
        }
        return out;
    }
    Part valve_, pipe_;
};

TEST_F(IdentifierConversions, IdentifiersAndNumbersGiveTheirConnectors) {
    // The first cases pass 0 as document list, so the identifiers are looked up in the document
    // made current here.
    select(kDocument);
    // Identifiers and numbers are paired by position: the pipe goes with 2 and the valve with 1,
    // and other combinations are not tried. A valve with number 2 gives two connectors, and its
    // part is repeated so that both answers stay equally long. No match is no error.
    struct Case {
        std::vector<std::string> identifiers;
        std::vector<int> numbers;
        std::vector<int> connectors, parts;
    } cases[] = {
        {{}, {}, {}, {}},
        {{"SYS-VALVE-1"}, {2}, {valve_.connectors[1], valve_.connectors[2]}, {valve_.object, valve_.object}},
        {{"SYS-PIPE-1", "SYS-VALVE-1"}, {2, 1}, {pipe_.connectors[1], valve_.connectors[0]}, {pipe_.object, valve_.object}},
        {{"SYS-VALVE-1"}, {3}, {}, {}},
    };
    for (const Case& c : cases) {
        const int ids = text_list(16, c.identifiers), numbers = integer_list(c.numbers), mode = 1, none = 0;
        int connectors = -1, parts = -1, ier = -7;
        EXPECT_EQ(pusys2j(&mode, &ids, &numbers, &none, &connectors, &parts, &ier), 0);
        keep(connectors);
        keep(parts);
        EXPECT_EQ(ier, 0);
        // Even an empty answer is a real list with a handle above zero, unlike the dimension
        // lookups, where 0 means no list.
        EXPECT_GT(connectors, 0);
        EXPECT_EQ(integers(connectors), c.connectors);
        EXPECT_EQ(integers(parts), c.parts);
    }
    // Each identifier in its own document.
    select(kOtherDocument);
    const int ids = text_list(16, {"SYS-VALVE-1"}), numbers = integer_list({1}), docs = integer_list({kDocument});
    const int mode = 1;
    int connectors = -1, parts = -1, ier = -7;
    // The valve is found although another document is current, because the third list names the
    // document of each identifier.
    EXPECT_EQ(pusys2j(&mode, &ids, &numbers, &docs, &connectors, &parts, &ier), 0);
    keep(connectors);
    keep(parts);
    EXPECT_EQ(integers(connectors), (std::vector<int>{valve_.connectors[0]}));
}

TEST_F(IdentifierConversions, ConnectorsGiveTheirIdentifiersAndNumbers) {
    // The first argument carries the document number here, where the calls to pusys2j pass 1. The
    // connectors are given in mixed order, and the answers have to follow that order.
    const int connectors = integer_list({valve_.connectors[2], pipe_.connectors[0]}), mode = kDocument;
    int ids = -1, numbers = -1, ier = -7;
    EXPECT_EQ(puj2sys(&mode, &connectors, &ids, &numbers, &ier), 0);
    keep(ids);
    keep(numbers);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(list_texts(ids), (Names{"SYS-VALVE-1", "SYS-PIPE-1"}));
    EXPECT_EQ(integers(numbers), (std::vector<int>{2, 1}));
}

TEST_F(IdentifierConversions, AFailureLeavesThroughTheFailureExit) {
    select(kDocument);
    const int ids = text_list(16, {"SYS-VALVE-1"}), numbers = integer_list({2}), mode = 1, none = 0;
    host::journal::fail("GJ2ERN", 12, 2);
    int connectors = -1, parts = -1, ier = 0;
    EXPECT_EQ(pusys2j(&mode, &ids, &numbers, &none, &connectors, &parts, &ier), 1);
    keep(connectors);
    keep(parts);
    EXPECT_EQ(ier, 12);
    // What was found before the failure is handed back.
    EXPECT_EQ(integers(connectors), std::vector<int>{});
    const auto trace = host::error_trace();
    ASSERT_FALSE(trace.empty());
    // The trace code packs the host's code into a larger number: 60000000 + 100 * 12 + 16 =
    // 60001216.
    EXPECT_EQ(trace.back().code, 60000000 + 100 * 12 + 16);
    EXPECT_EQ(trace.back().text, "pusys2j  exit");
    EXPECT_EQ(host::piping::debug_texts().back(), "ERR");
    // The host may withdraw the failure.
    guerjo();
    // With withdrawal on, the failure with code 13 ends in result 0 and ier 0. The caller then
    // sees a call that succeeded.
    host::set_withdraw_errors(true);
    host::journal::fail("GTBSCL", 13);
    const int conns = integer_list({valve_.connectors[0]});
    int out_ids = -1, out_numbers = -1;
    EXPECT_EQ(puj2sys(&mode, &conns, &out_ids, &out_numbers, &ier), 0);
    keep(out_ids);
    keep(out_numbers);
    EXPECT_EQ(ier, 0);
    // Turned off again so that failures count as before once this test is done.
    host::set_withdraw_errors(false);
}

TEST_F(IdentifierConversions, TheSelectedSetupIsRecordedForThePanels) {
    host::piping::set_plant_integer(8, 1);
    // The flags do not follow the order of the elements: 1 gives 4102, 2 gives 4103 and 3 gives
    // 4101. Flags 0 and 4 select nothing, and the preset -5 stays. The case with flag 3 must
    // remain last, because the check after the loop expects 4101 to become current.
    struct Case {
        int flag;
        int model;  // -1: the variables keep what they had
    } cases[] = {{0, -1}, {4, -1}, {1, 4102}, {2, 4103}, {3, 4101}};
    for (const Case& c : cases) {
        // Preset anew in each round, or a value recorded for one flag could pass for the answer to
        // the next.
        host::piping::set_panel_integer("MDLJELE", -5);
        host::piping::set_panel_integer("WSPJELE", -5);
        host::piping::set_panel_integer("I1_FLAG", c.flag);
        EXPECT_EQ(pu4a2o(), 0);
        const auto model = host::piping::panel_value("MDLJELE");
        EXPECT_EQ(std::get<int>(*model), c.model == -1 ? -5 : c.model) << c.flag;
        EXPECT_EQ(host::pending_error(), 0);
    }
    // Recorded, then made current again.
    EXPECT_EQ(pu4o2a(), 0);
    EXPECT_EQ(host::piping::current_model_element(), 4101);
    // Without plant data nothing changes and nothing stays pending.
    host::piping::reset_setups();
    host::piping::set_panel_integer("I1_FLAG", 3);
    host::piping::set_panel_integer("MDLJELE", -5);
    EXPECT_EQ(pu4a2o(), 0);
    EXPECT_EQ(std::get<int>(*host::piping::panel_value("MDLJELE")), -5);
    EXPECT_EQ(host::pending_error(), 0);
    EXPECT_TRUE(lines_.empty());
}

TEST_F(IdentifierConversions, TheSelectedSetupThroughPanelFields) {
    namespace dialogue = host::dialogue;
    // These fields do the job of the named variables in the test before. The routines under test
    // get the ids and reach the values through them.
    const int selector = dialogue::fields().declare("I1FIELD", 0, {dialogue::kInteger}).id;
    const int model = dialogue::fields().declare("MDLFIELD", 0, {dialogue::kInteger}).id;
    const int workspace = dialogue::fields().declare("WSPFIELD", 0, {dialogue::kInteger}).id;
    dialogue::fields().enter(0);  // a dialogue runs
    // Writes an integer at position 1 of a field. The real and text arguments are only there to
    // complete the call, and the kind tells which one counts.
    const auto put = [](int id, int v) {
        const int position = 1, kind = dialogue::kInteger, len = 0;
        const double real = 0;
        int ier = 0;
        EXPECT_EQ(gmokey(&id, &position, &kind, &v, &real, &len, "", &ier, 0), 0) << ier;
    };
    // Reads the same position back. The text buffer has to be there even though only the integer
    // is used.
    const auto get = [](int id) {
        const int position = 1;
        int kind = 0, v = 0, len = 0, ier = 0;
        double real = 0;
        char text[80];
        gmikey(&id, &position, &kind, &v, &real, &len, text, &ier, sizeof text);
        return v;
    };
    put(selector, 3);
    put(model, -5);
    // Plant data item 8 of 0 stops both at once.
    host::piping::set_plant_integer(8, 0);
    // The call answers 0 although it did nothing, so the untouched -5 in the model field is the
    // only sign that it stopped early.
    EXPECT_EQ(pu3a2o(&selector, &model, &workspace), 0);
    EXPECT_EQ(get(model), -5);
    host::piping::set_plant_integer(8, 1);
    EXPECT_EQ(pu3a2o(&selector, &model, &workspace), 0);
    EXPECT_EQ(get(model), 4101);
    EXPECT_EQ(pu3o2a(&model, &workspace), 0);
    EXPECT_EQ(host::piping::current_model_element(), 4101);
    // A failing host service is reported and answers true.
    host::journal::fail("PSUSAM", 81);
    // Unlike the case with nothing to do, a failing service turns the result into 1.
    EXPECT_EQ(pu3a2o(&selector, &model, &workspace), 1);
    // The declared fields live in a registry outside this test, so they are cleared before it
    // ends.
    dialogue::fields().clear();
}

TEST_F(IdentifierConversions, TheWallOfAPipeNode) {
    // This node has a standard and a size of its own, STDA and DN50, and the wall of 5.54 follows
    // from the two. The second node has neither.
    const int node = make("PIPEPART", "NODE-1");
    table(node, "STANDATA", {texts("STANDARD", {"STDA"})});
    table(node, "PIPESIZE", {texts("SIZE", {"DN50"})});
    const int bare = make("PIPEPART", "NODE-2");
    host::piping::set_node_kind(kDocument, node, 24);
    host::piping::set_node_kind(kDocument, bare, 24);
    const int mode = 1;
    double wall = -1;
    int ier = -7;
    EXPECT_EQ(pu3rnod(&mode, &node, &wall, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(wall, 5.54);
    EXPECT_EQ(pu3rnod(&mode, &bare, &wall, &ier), 0);
    // The variable still held 5.54 from the call before, so 0.0 shows that the routine writes a
    // wall even when it finds none.
    EXPECT_EQ(wall, 0.0);
    // The node keeps its standard and size and only its kind changes from 24 to 23. That alone is
    // enough to lose the wall, so the kind decides whether the tables count.
    host::piping::set_node_kind(kDocument, node, 23);
    EXPECT_EQ(pu3rnod(&mode, &node, &wall, &ier), 0);
    EXPECT_EQ(wall, 0.0);
    host::piping::set_node_kind(kDocument, node, 24);
    host::journal::fail("GJ0AOJ", 61);
    EXPECT_EQ(pu3rnod(&mode, &node, &wall, &ier), 1);
    EXPECT_EQ(ier, 61);
}

TEST_F(IdentifierConversions, TheCatalogueKeyOfThePanel) {
    // The key 7 has two names, and the first of them, CATALOG1, is the one that ends up in the
    // plant data.
    host::piping::set_catalogue_names(7, {"CATALOG1", "SECOND"});
    host::piping::set_panel_integer("KEY_CATN", 7);
    EXPECT_EQ(pyt104(), 0);
    int key = 0, ier = 0, unused = 0;
    const int read = 2, key_item = 30, name_item = 22;
    host::Fixed<8> name;
    // Both values are read back with mode 2, the key from item 30 and the name from item 22. The
    // argument that an item does not use still has to be passed.
    EXPECT_EQ(pladata(&read, &key_item, &key, name.data(), &ier, name.size()), 0);
    EXPECT_EQ(key, 7);
    EXPECT_EQ(pladata(&read, &name_item, &unused, name.data(), &ier, name.size()), 0);
    EXPECT_EQ(name.text(), "CATALOG1");
    // The key's message is reported.
    ASSERT_FALSE(lines_.empty());
    // Emptied here, because otherwise the message of key 7 would satisfy the check for key 8 as
    // well.
    lines_.clear();
    host::piping::set_panel_integer("KEY_CATN", 8);
    // Key 8 has no names set in this test. The routine still returns 0 and leaves no error
    // pending, so the message is the only sign of the problem.
    EXPECT_EQ(pyt104(), 0);
    EXPECT_FALSE(lines_.empty());
    EXPECT_EQ(host::pending_error(), 0);
}

TEST_F(IdentifierConversions, AnAttributeIsPassedToATarget) {
    const int target = make("PIPEPART", "TARGET");
    objects::define_group("INSUL", {{"THICK", objects::Type::kDouble, 0}});
    // The attribute has two values, so the target must end up with two occurrences of INSUL, one
    // GJ0AII call for each.
    host::piping::set_attribute_values(1, "INSUL", "PIPEPART", {"INSUL", "INSUL"});
    // Recording is switched on before the call, as the count of GJ0AII calls below is taken from
    // the journal.
    host::journal::record(true);
    const host::Fixed<8> att("INSUL");
    const host::Fixed<72> source("SOURCE-OBJECT");
    const int mode = 1;
    int ier = -7;
    EXPECT_EQ(pu2cpo(&mode, att.data(), source.data(), &target, &ier, 8, 72), 0);
    EXPECT_EQ(host::journal::count("GJ0AII"), 2);
    EXPECT_EQ(objects::occurrences({kDocument, target}, "INSUL"), 2);
    host::journal::fail("GTBWVG", 62);
    EXPECT_EQ(pu2cpo(&mode, att.data(), source.data(), &target, &ier, 8, 72), 1);
    EXPECT_EQ(ier, 62);
}

TEST_F(IdentifierConversions, DateTextAndFileCopy) {
    char text[32];
    // The filler shows how far csdate writes: 24 characters, a newline and a null, 26 bytes in
    // all. Index 26 must still hold the filler, and a caller's buffer may not be shorter than 26.
    std::memset(text, '#', sizeof text);
    EXPECT_EQ(csdate(text), text);
    EXPECT_EQ(text[24], '\n');
    EXPECT_EQ(text[25], '\0');
    EXPECT_EQ(text[26], '#');
    // A day below ten is padded with a blank and not with a zero, which is why the pattern allows
    // a blank as its first character.
    EXPECT_TRUE(std::regex_match(std::string(text, 24),
                                 std::regex("[A-Z][a-z]{2} [A-Z][a-z]{2} [ 1-3][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}")))
        << std::string(text, 24);

    const std::string from = dir_ + "/from.txt", to = dir_ + "/to.txt";
    std::ofstream(from) << "piping rules\n";
    // The old text is longer than the new one, so a copy that did not cut the target would leave a
    // tail behind. The 13 bytes checked below are the 12 letters and blanks of the new line and
    // its newline.
    std::ofstream(to) << "old contents that are longer\n";
    const int from_len = static_cast<int>(from.size()), to_len = static_cast<int>(to.size());
    int ier = -7;
    cscopy(from.data(), &from_len, to.data(), &to_len, &ier);
    EXPECT_EQ(ier, 0);
    std::ifstream in(to);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "piping rules");
    // A missing source leaves the target as it was, and tells nothing.
    const std::string missing = dir_ + "/none.txt";
    const int missing_len = static_cast<int>(missing.size());
    cscopy(missing.data(), &missing_len, to.data(), &to_len, &ier);
    // The code is 0 even though nothing was copied, so a caller that needs the file has to check
    // for the source itself.
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(std::filesystem::file_size(to), 13u);
    // The directory may hold only the source and the target, so a temporary file left by either
    // copy would fail here.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 2);
}

TEST_F(IdentifierConversions, ACopyIsAsReadableAsAFileWrittenPlainly) {
    namespace fs = std::filesystem;
    const std::string from = dir_ + "/from.txt", plain = dir_ + "/plain.txt", to = dir_ + "/to.txt",
                      kept = dir_ + "/kept.txt";
    std::ofstream(from) << "piping rules\n";
    std::ofstream(plain) << "x";
    std::ofstream(kept) << "x";
    // A target that exists keeps the permissions it had.
    fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    const int from_len = int(from.size()), to_len = int(to.size()), kept_len = int(kept.size());
    int ier = -7;
    cscopy(from.data(), &from_len, to.data(), &to_len, &ier);
    cscopy(from.data(), &from_len, kept.data(), &kept_len, &ier);
    // The plain file was created by the same process under the same mask, so its permissions are
    // the measure for a new target. Comparing with a fixed mode would depend on the machine's
    // settings.
    EXPECT_EQ(fs::status(to).permissions(), fs::status(plain).permissions());
    EXPECT_EQ(fs::status(kept).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    // The target held one byte before, so 13 proves that it was really rewritten and not just left
    // alone with its permissions.
    EXPECT_EQ(fs::file_size(kept), 13u);
}

}  // namespace
