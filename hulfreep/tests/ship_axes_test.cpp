// The ship's direction words and the host's axis names, the section test of a named object and the
// comparison of two planar limits, on the ship fixture.
#include <dlfcn.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "host/callconv.h"
#include "host/binder/binder.h"
#include "host/kernel/declared.h"
#include "host/model/skins.h"
#include "host/ship/ship_axes.h"
#include "hulfreep/tests/ship_fixture.h"

namespace hulfreep_test {
namespace {

// The six names are returned in one block of 6 x 16 characters, and the length passed is that of a
// single name, 16, not that of the block.
inline const host::Bound<int(char*, int*, std::size_t)> sh2usaxs{"HULFREEP", "SH2USAXS"};
inline const host::Bound<int(const int*, char*, char*, int*, std::size_t, std::size_t)> sh2uraxs{"HULFREEP",
                                                                                                 "SH2URAXS"};
inline const host::Bound<int(const int*, const char*, int*, int*, std::size_t)> sh2vsect{"HULFREEP", "SH2VSECT"};
inline const host::Bound<int(const int*, const int*, const double*, const int*, const double*, int*, int*)> sh2vlim{
    "HULFREEP", "SH2VLIM"};

// The module's table of axis names, as it lies in the module.
struct AxisTable {
    // The fields must match the module's data byte for byte: two 4-byte integers, then 7 x 16 and
    // 7 x 8 characters, 176 bytes in all without padding. The texts are filled with blanks and
    // have no terminator, so they are read with explicit lengths.
    std::int32_t loaded, count;
    char names[7][16];
    char words[7][8];
};

// Resolving a routine first makes sure the module is loaded, and its address tells which library
// file it came from. Opening that file with RTLD_NOLOAD gives a handle to the copy already in use,
// so the table found is the one the routines work on. The dlclose gives back only this extra
// reference, and the pointer stays valid as long as the module remains loaded.
AxisTable* axis_table() {
    int ier = 0;
    void* routine = host::binder::resolve("HULFREEP", "SH2USAXS", &ier);
    Dl_info info{};
    if (!routine || !dladdr(routine, &info)) return nullptr;
    void* module = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (!module) return nullptr;
    auto* table = static_cast<AxisTable*>(dlsym(module, "sh2ucaxs"));
    dlclose(module);
    return table;
}

class ShipAxes : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        objects::define_class("J7SHIP");
        objects::define_class("J7AXSYS");
        table = axis_table();
        ASSERT_NE(table, nullptr);
        // The table lasts as long as the process: each test starts from it unloaded.
        table->loaded = 0;
        ship = object("J7SHIP", "SHIP");
        axes = object("J7AXSYS", "SHIP AXES");
        objects::checkpoint();
        // The directions and the host's names are parallel: X+ is "Starboard side", Y+ is
        // "Forward", and so on. This ship has its length along Y, so the order the module returns
        // differs from the order given here.
        host::ship::set_ship_axes(kModel, {ship, axes, {"X+", "Y+", "X-", "Y-", "Z+", "Z-"}, kHostNames});
    }
    std::array<std::string, 6> usaxs(int* ier) {
        char names[6][16];
        // The '#' filling would show up in any character the routine left unwritten. The names are
        // returned with their blanks, so the padding is tested too; a failed call gives six empty
        // strings.
        std::memset(names, '#', sizeof names);
        *ier = -1;
        const int r = sh2usaxs(&names[0][0], ier, 16);
        std::array<std::string, 6> out;
        for (std::size_t i = 0; i < 6; ++i) out[i] = r ? "" : std::string(names[i], 16);
        return out;
    }
    // The text must not be longer than n, because the difference is unsigned and would wrap to a
    // huge count.
    std::string padded(const std::string& s, std::size_t n) { return s + std::string(n - s.size(), ' '); }

    inline static const std::array<std::string, 6> kHostNames = {"Starboard side", "Forward", "Port side",
                                                                  "Aftward", "Upward", "Downward"};
    AxisTable* table = nullptr;
    int ship = 0, axes = 0;
};

TEST_F(ShipAxes, DirectionNamesComeFromTheHostInTheShipsOrder) {
    int ier = 0;
    const auto names = usaxs(&ier);
    EXPECT_EQ(ier, 0);
    // The module orders the names as front and aft, starboard and port, up and down, whereas the
    // host declared starboard first. The seventh entry of the table, "None", is not among the six
    // names returned.
    const char* expected[] = {"Forward", "Aftward", "Starboard side", "Port side", "Upward", "Downward"};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(names[i], padded(expected[i], 16)) << i;
    EXPECT_EQ(table->loaded, 1);
    EXPECT_EQ(std::string(table->names[6], 16), padded("None", 16));
    EXPECT_EQ(std::string(table->words[2], 8), "STARBOAR");
}

TEST_F(ShipAxes, WordsAndNamesTranslateBothWays) {
    struct Case {
        int mode;
        const char* name;
        const char* word;
        const char* name_after;
        const char* word_after;
    };
    // Mode 1 turns a name into a word, mode 2 a word into a name, and mode 3 changes neither. An
    // unknown text is not an error: the target is blanked, even if it held something, as with
    // "Sideways" and "LEFT". "HULL SIDE" and "HULAXIS" are copied across instead, the first cut to
    // eight characters.
    const Case cases[] = {
        {1, "Forward", "", "Forward", "FRONT"},
        {1, "Port side", "TOP", "Port side", "PORTSIDE"},
        {1, "None", "", "None", "NONE"},
        // Only the first 8 characters take part.
        {1, "Starboard aft", "", "Starboard aft", "STARBOAR"},
        {1, "HULL SIDE", "", "HULL SIDE", "HULL SID"},
        {1, "Sideways", "FRONT", "Sideways", ""},
        {2, "", "AFT", "Aftward", "AFT"},
        {2, "", "BOTTOM", "Downward", "BOTTOM"},
        {2, "", "NONE", "None", "NONE"},
        {2, "", "HULAXIS", "HULAXIS", "HULAXIS"},
        {2, "Forward", "LEFT", "", "LEFT"},
        {3, "Forward", "AFT", "Forward", "AFT"},
    };
    for (const Case& c : cases) {
        host::Fixed<16> name(c.name);
        host::Fixed<8> word(c.word);
        int ier = -1;
        EXPECT_EQ(sh2uraxs(&c.mode, name.data(), word.data(), &ier, 16, 8), 0) << c.name << c.word;
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(name.text(), c.name_after) << c.mode << " " << c.name << c.word;
        EXPECT_EQ(word.text(), c.word_after) << c.mode << " " << c.name << c.word;
    }
}

TEST_F(ShipAxes, AFailedLoadIsTriedAgainAndALoadedTableIsNotReadAgain) {
    each_call_failing([&](const std::string& failing, int) {
        // The table outlives a call, so it is marked unloaded before each run. Otherwise the first
        // success would spare all later runs from reading the host, and no failure would be met.
        table->loaded = 0;
        int ier = 0;
        const auto names = usaxs(&ier);
        call_made();
        // The current model's number is the only answer of giunum: no failure to see.
        if (failing.empty() || failing == "GIUNUM") {
            EXPECT_EQ(ier, 0);
            EXPECT_EQ(names[0], padded("Forward", 16));
            return;
        }
        EXPECT_EQ(ier, 9100) << failing;
        EXPECT_EQ(table->loaded, 0) << failing;
    });
    // Loaded once, the names stay whatever the host says later.
    table->loaded = 0;
    int ier = 0;
    usaxs(&ier);
    // The host's answers are removed after the table has been loaded, so "Upward" can only come
    // from the table. The journal confirms it: GJ0XQP is not called once.
    host::ship::reset_ship_axes();
    host::journal::record(true);
    const int two = 2;
    host::Fixed<16> name;
    host::Fixed<8> word("TOP");
    EXPECT_EQ(sh2uraxs(&two, name.data(), word.data(), &ier, 16, 8), 0);
    EXPECT_EQ(name.text(), "Upward");
    EXPECT_EQ(host::journal::count("GJ0XQP"), 0);
}

TEST_F(ShipAxes, AModelWithoutAShipGivesNoNames) {
    host::ship::reset_ship_axes();
    int ier = 0;
    usaxs(&ier);
    EXPECT_EQ(ier, host::kernel::kNotDeclared);
    // The table stays unloaded after the failure, so a later call reads the host again and can
    // succeed once a ship is declared.
    EXPECT_EQ(table->loaded, 0);
}

class SectionsAndLimits : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        objects::define_class("F2SECTN");
        objects::define_class("F2PLIMIT");
        int ier = 0;
        section = objects::create(kModel, "F2SECTN", &ier, "", "BLOCK 12");
        objects::checkpoint();
    }
    int is_section(const std::string& identifier, int* ier) {
        host::Fixed<72> id(identifier);
        // The start value and the return codes keep the outcomes apart: -1 means the routine
        // succeeded without writing an answer, -2 that the call itself failed, and 0 or 1 is the
        // real answer.
        int answer = -1;
        *ier = -1;
        if (sh2vsect(&kModel, id.data(), &answer, ier, 72)) return -2;
        return answer;
    }
    // A limit object on a plane element at an origin with two axes.
    int limit(std::array<double, 9> definition) {
        const int l = object("F2PLIMIT");
        int element = 0;
        EXPECT_EQ(host::model::make_plane(*host::model::slot(kModel), definition, &element), 0);
        // The limit's number, as text, is the key under which its plane element is declared. The
        // comparison gets both origin and normal from that element, so the order of the two axes
        // decides which way a positive offset moves the plane.
        host::kernel::Answer a;
        a.ints = {element};
        host::kernel::declare("F2RSGR", std::to_string(l), a);
        objects::checkpoint();
        return l;
    }
    int compare(int l1, double o1, int l2, double o2, int* ier) {
        int result = -1;
        *ier = -1;
        if (sh2vlim(&kModel, &l1, &o1, &l2, &o2, &result, ier)) return -2;
        return result;
    }
    int section = 0;
};

TEST_F(SectionsAndLimits, OnlyASectionIsASection) {
    struct Case {
        std::string identifier;
        int answer;
    };
    const Case cases[] = {
        {"BLOCK 12", 1},
        {"DECK 2", 0},  // a plate
        {"", 0},
        {"NO SUCH BLOCK", 0},
        // The reference name is the identifier's first 16 characters.
        {"BLOCK 12        AND MORE", 1},
    };
    for (const Case& c : cases) {
        int ier = 0;
        EXPECT_EQ(is_section(c.identifier, &ier), c.answer) << c.identifier;
        EXPECT_EQ(ier, 0) << c.identifier;
        // An identifier that names nothing is an ordinary no. It must leave no pending error,
        // which a caller could otherwise take for a failure of its own.
        EXPECT_EQ(host::pending_error(), 0) << c.identifier;
    }
}

TEST_F(SectionsAndLimits, ASectionTestFailsOnlyWhenTheClassCannotBeRead) {
    int class_reads = 0;
    each_call_failing([&](const std::string& failing, int nth) {
        int ier = 0;
        const int answer = is_section("BLOCK 12", &ier);
        // This relies on the run without a failure coming first: it counts how often the class is
        // read in a complete call. The last of these reads is the one for the section itself, and
        // the earlier ones belong to resolving the name. The count is taken before call_made().
        if (failing.empty()) class_reads = host::journal::count("GJ0ERX");
        call_made();
        if (failing.empty()) {
            EXPECT_EQ(answer, 1);
        } else if (failing == "GJ0ERX" && nth == class_reads) {
            // The section's own class: reported, and the call fails.
            EXPECT_EQ(answer, -2);
            EXPECT_EQ(ier, 9100);
            EXPECT_EQ(host::pending_error(), 0);
        } else {
            // The resolver tolerates some failures of its own; any other is no section.
            if (failing == "SH2IDTS") {
                EXPECT_EQ(answer, 0);
            }
            EXPECT_NE(answer, -2) << failing << " " << nth;
            EXPECT_EQ(ier, 0) << failing << " " << nth;
        }
    });
    // Had the count stayed 0, the branch for the section's own class would never have been entered
    // and the test would have passed without checking it.
    EXPECT_GT(class_reads, 0);
}

TEST_F(SectionsAndLimits, LimitsCompareByNormalAndShiftedOrigin) {
    const int deck = limit({0, 0, 5000, 1, 0, 0, 0, 1, 0});
    const int deck_up = limit({0, 0, 5100, 1, 0, 0, 0, 1, 0});
    const int deck_turned = limit({0, 0, 5000, 0, 1, 0, 1, 0, 0});
    const int frame = limit({1000, 0, 0, 0, 1, 0, 0, 0, 1});
    // Normals within the second tolerance of parallel (0.1 off a cosine of 1) count as parallel.
    const int tilted = limit({0, 0, 5000, 1, 0, 0, 0, 1, 1});
    const int nearly = limit({0, 0, 5000, 1, 0, 0, 0, 1, 0.1});
    struct Case {
        int l1;
        double o1;
        int l2;
        double o2;
        int result;
    };
    // The result is 2 for planes that are not parallel, 1 for parallel planes apart and 0 for the
    // same plane. Shifted by 99.95 the deck is 0.05 short of the upper one and still meets it;
    // shifted by 99.8 it is 0.2 short and does not. The turned deck has normal -z, so +100 takes
    // it to 4900, where -100 takes the deck; opposite normals count as parallel.
    const Case cases[] = {
        {deck, 0, frame, 0, 2},
        {deck, 0, deck, 0, 0},
        {deck, 0, deck, 10, 1},
        // The other plane is 100 higher: shifted up by 100, the first one meets it.
        {deck, 100, deck_up, 0, 0},
        {deck, 99.95, deck_up, 0, 0},
        {deck, 99.8, deck_up, 0, 1},
        // A plane facing down, shifted down by 100, is the plane 100 below.
        {deck_turned, 100, deck, -100, 0},
        {deck, 0, tilted, 0, 2},
        {deck, 0, nearly, 0, 0},
    };
    for (const Case& c : cases) {
        int ier = 0;
        EXPECT_EQ(compare(c.l1, c.o1, c.l2, c.o2, &ier), c.result) << c.l1 << " " << c.o1 << " " << c.l2 << " " << c.o2;
        EXPECT_EQ(ier, 0);
    }
}

TEST_F(SectionsAndLimits, ALimitComparisonFailsWithEachHostCall) {
    const int deck = limit({0, 0, 5000, 1, 0, 0, 0, 1, 0});
    const int frame = limit({1000, 0, 0, 0, 1, 0, 0, 0, 1});
    // Unlike the section test, no host failure is tolerated here: without the geometry of both
    // limits there is no answer to give. Both limits are made outside the function, so only calls
    // of the comparison itself are made to fail.
    each_call_failing([&](const std::string& failing, int) {
        int ier = 0;
        const int result = compare(deck, 0, frame, 0, &ier);
        call_made();
        if (failing.empty()) {
            EXPECT_EQ(result, 2);
            return;
        }
        EXPECT_EQ(result, -2) << failing;
        EXPECT_EQ(ier, 9100) << failing;
    });
}

}  // namespace
}  // namespace hulfreep_test
