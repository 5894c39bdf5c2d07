/*
 * Checks the binary header of a module, the text definition it is made from and the routine table
 * written beside it. parse_definition turns text into a ModuleSpec, build_header and
 * build_routine_table turn a spec into bytes, and read_header and read_routine_table turn the
 * bytes back. The tests compare the result of such a round trip with the spec, and look at single
 * bytes where the layout itself matters. Others damage a valid image by cutting it short or
 * overwriting a word, and expect the reader to refuse it. The last test reads the header of a
 * module loaded through the binder.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "host/binder/binder.h"
#include "host/endian.h"
#include "host/frame/module_header.h"

namespace {

using host::Name8;
using host::frame::Kind;
using host::frame::ModuleSpec;

// Makes a spec with generated names: entries E0, E1 and so on, externals R0, R1 and so on, all in
// HM044. Only the start and batch kinds get a start routine.
ModuleSpec spec_of(Kind kind, int entries, bool dialogue, int externals) {
    ModuleSpec s;
    s.name = Name8("TESTMOD");
    s.login = Name8("TESTMOD");
    s.kind = kind;
    for (int i = 0; i < entries; ++i) s.entries.push_back(Name8("E" + std::to_string(i)));
    if (dialogue) s.dialogue.push_back(Name8("MTQDX"));
    if (kind == Kind::Start || kind == Kind::Batch) s.start = "start";
    for (int i = 0; i < externals; ++i)
        s.externals.push_back({Name8("R" + std::to_string(i)), Name8("R" + std::to_string(i)), Name8("HM044")});
    s.built = 1248293761;  // 22/07/09 20.16.01
    return s;
}

struct KindCaseModuleHeader {
    Kind kind;
    int entries;
    bool dialogue;
    // The length word of the BINDER record. For the entry kind it is 56 plus 16 for each entry: 8
    // entries give 184 and 207 give 3368.
    std::uint32_t stored_length;
};

class HeaderKinds : public ::testing::TestWithParam<KindCaseModuleHeader> {};

TEST_P(HeaderKinds, BodyLengthChainAndDescriptorsReadBack) {
    const KindCaseModuleHeader c = GetParam();
    const auto image = host::frame::build_header(spec_of(c.kind, c.entries, c.dialogue, 3));
    ASSERT_EQ(host::load_be32(&image[48]), c.stored_length);
    EXPECT_EQ(host::load_be32(&image[52]), std::uint32_t(c.kind));
    EXPECT_EQ(host::load_be32(&image[28]), 0x02000000u);

    std::string error;
    auto h = host::frame::read_header(image, &error);
    ASSERT_TRUE(h) << error;
    EXPECT_EQ(h->kind, c.kind);
    EXPECT_EQ(h->entries.size(), std::size_t(c.entries));
    EXPECT_EQ(h->dialogue.size(), c.dialogue ? 1u : 0u);
    const std::vector<std::string> keys = {"BINDER  ", "TIMSTAMP", "LOGINAME", "MDFNAME ", "LOADNAME"};
    // The keys must come back in this order, since other tests pick a record by its index, such as
    // 1 for TIMSTAMP.
    EXPECT_EQ(h->keys, keys);
    // A record has 16 bytes before its body, the length word at 12. For the first record, at 36,
    // that puts the length at 48 and the body, which begins with the kind, at 52, the two words
    // read above.
    EXPECT_EQ(h->record_offsets.front(), 36u);
    // Starts at 1 because the first record, at 36, is not on a multiple of 8; the records after it
    // are.
    for (std::size_t i = 1; i < h->record_offsets.size(); ++i) EXPECT_EQ(h->record_offsets[i] % 8, 0u);
    EXPECT_EQ(h->descriptors_offset % 8, 0u);
    ASSERT_EQ(h->externals.size(), 3u);
    EXPECT_EQ(h->externals[2].module.text(), "HM044");
    EXPECT_EQ(h->size, image.size());
}

INSTANTIATE_TEST_SUITE_P(
    AllKinds, HeaderKinds,
    ::testing::Values(KindCaseModuleHeader{Kind::Entries, 8, false, 184},       // the exchange module
                      KindCaseModuleHeader{Kind::Entries, 207, false, 3368},
                      KindCaseModuleHeader{Kind::Entries, 0, false, 56},
                      KindCaseModuleHeader{Kind::Dialogue, 103, true, 1720},    // entries and the dialogue entry
                      KindCaseModuleHeader{Kind::Dialogue, 0, true, 68},        // the dialogue entry alone
                      KindCaseModuleHeader{Kind::Start, 0, false, 68},          // stored as 68, body ends at 104
                      KindCaseModuleHeader{Kind::Batch, 0, false, 68}));

TEST(ModuleHeader, StampsAndNamedRecordsAreExact) {
    ModuleSpec s = spec_of(Kind::Entries, 8, false, 0);
    s.login = Name8("VLKREP");
    s.built = 1248293761 + 120;  // 20:18:01 on day 203 of 2009
    const auto image = host::frame::build_header(s);
    // Two stamps of eight characters run together: "2009.203", the year and its day, and
    // "20.18.01", the time.
    EXPECT_EQ(std::string(image.begin() + 12, image.begin() + 28), "2009.20320.18.01");
    EXPECT_TRUE(std::all_of(image.begin(), image.begin() + 12, [](auto b) { return b == 0; }));
    auto h = host::frame::read_header(image, nullptr);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->timstamp, "22/07/09 20.18.01");
    EXPECT_EQ(h->login.raw(), "VLKREP  ");
    EXPECT_EQ(h->mdfname.raw(), "TESTMOD ");
    // The 17-byte TIMSTAMP body is followed by 7 zero bytes.
    const std::size_t ts = h->record_offsets[1];
    // The length word gives the true 17 bytes, not the padded size, so a reader has to round up to
    // 24 itself to find the next record.
    EXPECT_EQ(host::load_be32(&image[ts + 12]), 17u);
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(image[ts + 16 + 17 + i], 0) << i;
    EXPECT_EQ(h->record_offsets[2], ts + 16 + 24);
}

TEST(ModuleHeader, DescriptorIsLaidOutAsTheBinderListsExpect) {
    const auto image = host::frame::build_header(spec_of(Kind::Entries, 1, false, 1));
    auto h = host::frame::read_header(image, nullptr);
    ASSERT_TRUE(h);
    const std::string d(image.begin() + long(h->descriptors_offset), image.end());
    // One external takes 64 bytes, and nothing follows it in the image.
    ASSERT_EQ(d.size(), 64u);
    EXPECT_EQ(host::load_be32(d.data() + 4), 2u);
    EXPECT_EQ(d.substr(8, 8), "R0      ");
    EXPECT_EQ(d.substr(24, 8), "$$LISTE ");
    EXPECT_EQ(d.substr(32, 8), "R6Q     ");
    EXPECT_EQ(d.substr(40, 8), "HM044   ");
    EXPECT_EQ(d.substr(48, 8), "       A");
    // The length is given because the text holds zero bytes, at which a plain literal would end.
    EXPECT_EQ(d.substr(56, 8), std::string("     \0\0\0", 8));
}

TEST(ModuleHeader, DamagedImagesAreRefusedNotOverrun) {
    const auto good = host::frame::build_header(spec_of(Kind::Entries, 4, false, 2));
    std::string error;
    // Begins with an empty image and stops short of the whole one. Steps of 7 make the cuts fall
    // at changing places within words and records.
    for (std::size_t n = 0; n < good.size(); n += 7) {
        std::vector<std::uint8_t> cut(good.begin(), good.begin() + long(n));
        EXPECT_FALSE(host::frame::read_header(cut, &error)) << n;
    }
    auto bad = good;
    host::store_be32(&bad[96], 0x7fffffff);  // entry count past the end
    EXPECT_FALSE(host::frame::read_header(bad, &error));
    bad = good;
    // Overwrites the kind word with a value that is no kind; the message has to say that the kind
    // is at fault.
    host::store_be32(&bad[52], 0x12345678);
    EXPECT_FALSE(host::frame::read_header(bad, &error));
    EXPECT_NE(error.find("kind"), std::string::npos);
}

TEST(ModuleDefinition, ReadsEveryLineKind) {
    std::string error;
    auto s = host::frame::parse_definition(
        "# comment\nmodule viewgen\nkind dialogue\nentry a1vgen\ndialogue mtqdx\n"
        "extern QDBFRONT datjou\nextern HM044 giuace GIUACE1\n",
        &error);
    ASSERT_TRUE(s) << error;
    // Names are raised to upper case and padded to eight characters. Without a line for it, the
    // login name is taken from the module name.
    EXPECT_EQ(s->name.raw(), "VIEWGEN ");
    EXPECT_EQ(s->login.raw(), "VIEWGEN ");
    EXPECT_EQ(s->kind, Kind::Dialogue);
    ASSERT_EQ(s->externals.size(), 2u);
    // The optional third word of an extern line is the link name.
    EXPECT_EQ(s->externals[1].link.text(), "GIUACE1");
}

TEST(ModuleDefinition, RefusesWhatCannotMakeAHeader) {
    const char* bad[] = {
        "kind entries\n",                                 // no name
        "module TOOLONGNAME\nkind entries\n",             // name over 8 characters
        "module M\nkind weird\n",                         // unknown kind
        "module M\nkind start\n",                         // start kind without its routine
        "module M\nkind entries\nstart go\n",             // start routine in an entry module
        "module M\nkind start\nstart go\nentry E\n",      // tables in a start module
        "module M\nkind entries\nfrobnicate x\n",         // unknown line
    };
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(host::frame::parse_definition(text, &error)) << text;
        // Each refusal must also give its reason.
        EXPECT_FALSE(error.empty());
    }
}

TEST(ModuleDefinition, NamesRoutinesWithTheirArgumentCounts) {
    using host::frame::NamedRoutine;
    std::string error;
    auto s = host::frame::parse_definition(
        "module m\nkind start\nstart go\nroutine one 3\nroutine two\nroutine zero 0\n", &error);
    ASSERT_TRUE(s) << error;
    // A routine without a number gets kAnyArgs, which has to stay distinct from a stated count of
    // 0.
    const std::vector<NamedRoutine> want = {{Name8("ONE"), 3, ""}, {Name8("TWO"), host::frame::kAnyArgs, ""},
                                            {Name8("ZERO"), 0, ""}};
    EXPECT_EQ(s->routines, want);
    // The table written beside the header reads back the same.
    auto back = host::frame::read_routine_table(host::frame::build_routine_table(*s), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, want);

    s = host::frame::parse_definition("module m\nkind entries\nentry add 4\nentry twice\n", &error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->entries.size(), 2u);
    // An entry with a count is also listed among the routines, so the count travels in the same
    // table.
    EXPECT_EQ(s->routines.front(), (NamedRoutine{Name8("ADD"), 4, ""}));

    // In turn: not a number, negative, 65 arguments, two counts, and a routine line in an entry
    // module.
    for (const char* bad : {"module m\nkind entries\nentry add x\n", "module m\nkind entries\nentry add -1\n",
                            "module m\nkind entries\nentry add 65\n", "module m\nkind entries\nentry add 4 5\n",
                            "module m\nkind entries\nroutine add 4\n"}) {
        EXPECT_FALSE(host::frame::parse_definition(bad, &error)) << bad;
    }
}

TEST(ModuleDefinition, GivesTheKindsOfARoutinesArguments) {
    std::string error;
    auto s = host::frame::parse_definition(
        "module m\nkind entries\nentry weld i c40*2/1 r*2 c40 l8\nentry add 4\nentry any\n", &error);
    ASSERT_TRUE(s) << error;
    ASSERT_EQ(s->routines.size(), 3u);
    EXPECT_EQ(s->routines[0].signature, "i c40*2/1 r*2 c40 l8");
    // A signature does not fill in the count: args stays kAnyArgs although five kinds are listed.
    EXPECT_EQ(s->routines[0].args, host::frame::kAnyArgs);
    EXPECT_EQ(s->routines[1].signature, "");
    auto back = host::frame::read_routine_table(host::frame::build_routine_table(*s), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, s->routines);
    // An array counted by an argument names an integer argument that is there. A call takes at
    // most kMaxCallWords words (its arguments, ier and the texts' lengths): the words of these
    // integers, ier and either one text or two integers more.
    std::string words;
    // Makes kMaxCallWords - 3 integers. A text adds two words, itself and its length, and ier adds
    // one, which reaches the limit exactly; so do two more integers and ier. The bad list goes one
    // word further.
    for (std::size_t i = 0; i + 3 < host::frame::kMaxCallWords; ++i) words += "i ";
    for (const std::string& good :
         {words + "c8", words + "i i", std::string("i i*4/1 c8*4/1"), std::string("r*2/3 c8 i")})
        EXPECT_TRUE(host::frame::parse_definition("module m\nkind entries\nentry x " + good + "\n", &error))
            << good << ": " << error;
    // The number after the slash counts arguments from 1 and must name a single integer. So "i
    // i*4/3" fails for want of a third argument, "c8 i*4/1" because the first is a text, "i*2
    // i*4/1" because it is an array, and "i*4/1" because it names itself. Numbers with a leading
    // zero, as in "c040" and "/01", are refused too.
    for (const std::string& bad :
         std::vector<std::string>{"c0", "c1000", "c040", "l8*2", "i*0", "i*1000", "r8", "q", "i 4", "c8*", "i**2",
                                  "i/1", "i i*4/", "i i*4/0", "i i*4/01", "i i*4/3", "c8 i*4/1", "r i*4/1",
                                  "i*2 i*4/1", "i*4/1", "i i*4/1/1", "i i*4/1*2", words + "c8 i", words + "i i i"}) {
        const std::string text = std::string("module m\nkind entries\nentry x ") + bad + "\n";
        EXPECT_FALSE(host::frame::parse_definition(text, &error)) << bad;
    }
}

TEST(ModuleDefinition, DamagedSignaturesAreRefused) {
    ModuleSpec s = spec_of(Kind::Start, 0, false, 0);
    s.routines = {{Name8("ONE"), host::frame::kAnyArgs, "i c8"}, {Name8("TWO"), 3, ""}};
    const auto good = host::frame::build_routine_table(s);
    // A count word, two rows of 12 bytes, then a length word for each signature: 4 + 4 for "i c8"
    // and 4 + 0 for the empty one, 40 bytes in all.
    ASSERT_EQ(good.size(), 4u + 2 * 12 + 4 + 4 + 4);
    std::string error;
    // Starts one byte after the rows. A cut at exactly 28 bytes would have the size of a table
    // without signatures, which is a valid form.
    for (std::size_t n = 4 + 2 * 12 + 1; n < good.size(); ++n)
        EXPECT_FALSE(host::frame::read_routine_table(std::span(good).first(n), &error)) << n;
    auto bad = good;
    bad.push_back(0);  // a byte past the last signature
    EXPECT_FALSE(host::frame::read_routine_table(bad, &error));
    bad = good;
    // The first signature's text begins after its length word, at 32, so this is offset 34, the
    // 'c' of "i c8".
    bad[4 + 2 * 12 + 4 + 2] = 'q';  // "i q8"
    EXPECT_FALSE(host::frame::read_routine_table(bad, &error));
    EXPECT_NE(error.find("ONE: not an argument kind: \"q8\""), std::string::npos) << error;
    bad = good;
    // The first signature now claims 256 bytes, more than the whole table has.
    host::store_be32(&bad[4 + 2 * 12], 256);
    EXPECT_FALSE(host::frame::read_routine_table(bad, &error));
    // Kinds a definition could not give: a count that names no integer argument, and more words
    // than a call takes.
    std::string many = "i";
    // Gives kMaxCallWords integers in all, so that ier makes one word too many.
    for (std::size_t i = 1; i < host::frame::kMaxCallWords; ++i) many += " i";
    // vlkhost splits the kinds at single blanks: any other spacing would shift them.
    for (const std::string& kinds : {std::string("c8 i*4/1"), std::string("i*4/2"), many, std::string("i  c8"),
                                     std::string(" i"), std::string("i "), std::string("i\tc8"), std::string("i\nc8")}) {
        s.routines[0].signature = kinds;
        EXPECT_FALSE(host::frame::read_routine_table(host::frame::build_routine_table(s), &error)) << kinds;
    }
}

TEST(ModuleDefinition, DamagedRoutineTablesAreRefused) {
    ModuleSpec s = spec_of(Kind::Start, 0, false, 0);
    s.routines = {{Name8("ONE"), 2, ""}, {Name8("TWO"), 3, ""}};
    const auto good = host::frame::build_routine_table(s);
    // With no signature in any routine the table ends after its rows, each an 8-byte name and a
    // 4-byte count.
    ASSERT_EQ(good.size(), 4u + 2 * 12);
    std::string error;
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(host::frame::read_routine_table(std::span(good).first(n), &error)) << n;
    auto bad = good;
    // The number of rows now claims far more than the 28 bytes that are there.
    host::store_be32(&bad[0], 0xFFFFFFFFu);
    EXPECT_FALSE(host::frame::read_routine_table(bad, &error));
    bad = good;
    host::store_be32(&bad[4 + 8], 1000);  // an argument count no definition gives
    EXPECT_FALSE(host::frame::read_routine_table(bad, &error));
}

// Every length word of the header, set far past the image, is refused without reading past it.
TEST(ModuleHeader, LengthWordsPastTheImageAreRefused) {
    const auto good = host::frame::build_header(spec_of(Kind::Dialogue, 3, true, 1));
    const auto h = host::frame::read_header(good, nullptr);
    ASSERT_TRUE(h);
    std::vector<std::size_t> length_words = {48, 96, 96 + 4 + 3 * 16};  // body, entry and dialogue counts
    // Starts at 1 because the first record's length word, at 36 + 12 = 48, is in the list already.
    for (std::size_t k = 1; k < h->record_offsets.size(); ++k) length_words.push_back(h->record_offsets[k] + 12);
    for (std::size_t at : length_words) {
        // The first value is the largest positive signed number. The other two wrap round in 32
        // bits once an offset or padding is added: 0xFFFFFFF0 + 16 gives 0, so a range check on
        // such a sum would pass.
        for (std::uint32_t v : {0x7FFFFFFFu, 0xFFFFFFF0u, 0xFFFFFFFFu}) {
            auto bad = good;
            host::store_be32(&bad[at], v);
            std::string error;
            EXPECT_FALSE(host::frame::read_header(bad, &error)) << at << " " << v;
        }
    }
}

// An image that ends inside the padding of its last keyword record: the descriptors would start
// past its end, and the bytes that follow it in memory (here a whole descriptor) are not its own.
TEST(ModuleHeader, ImageEndingInsideTheLastRecordsPaddingIsRefused) {
    auto image = host::frame::build_header(spec_of(Kind::Start, 0, false, 1));
    const auto h = host::frame::read_header(image, nullptr);
    ASSERT_TRUE(h);
    const std::size_t loadname = h->record_offsets.back();
    host::store_be32(&image[loadname + 12], 1);  // LOADNAME body of 1 byte, then 7 bytes of padding
    // h was read before the change. The 8-byte name took 16 + 8 bytes, and a body of 1 rounded up
    // to 8 takes the same, so the descriptors stay where they were.
    ASSERT_EQ(h->descriptors_offset, loadname + 24);
    std::string error;
    // Ends right after the one body byte. The span is a view of the longer image, so reading on
    // would find a valid descriptor and go unnoticed.
    EXPECT_FALSE(host::frame::read_header(std::span(image).first(loadname + 17), &error));
    EXPECT_NE(error.find("truncated"), std::string::npos) << error;
    // Together with its padding and the one 64-byte descriptor the same image is accepted, so the
    // cut alone caused the refusal.
    EXPECT_TRUE(host::frame::read_header(std::span(image).first(loadname + 24 + 64), &error)) << error;
}

// The header the build wrote into the demonstration module reads back intact.
TEST(BuiltModule, HeaderOfTheDemonstrationModule) {
    int ier = 0;
    const auto* m = host::binder::load("vlkdemo", &ier);
    ASSERT_NE(m, nullptr) << ier;
    const auto& h = m->header;
    EXPECT_EQ(h.kind, Kind::Entries);
    // The same sum as for built headers: 56 bytes and 16 for each of the two entries.
    EXPECT_EQ(h.binder_length, 56u + 16u * 2u);
    ASSERT_EQ(h.entries.size(), 2u);
    EXPECT_EQ(h.entries[0].raw(), "DEMOADD ");
    EXPECT_EQ(h.mdfname.raw(), "VLKDEMO ");
    EXPECT_EQ(h.loadname.raw(), "VLKDEMO ");
    ASSERT_EQ(h.externals.size(), 1u);
    EXPECT_EQ(h.externals[0].routine.raw(), "DEMODBL ");
    EXPECT_EQ(h.externals[0].module.raw(), "VLKDEMO2");
    // Only the length is checked, because the time itself depends on when the module was built.
    EXPECT_EQ(h.timstamp.size(), 17u);
}

}  // namespace
