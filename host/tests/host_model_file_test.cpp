#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <fstream>
#include <string_view>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/model/routines.h"
#include "host/tests/model_fixture.h"

namespace {

using host::model::Model;
namespace err = host::model::err;

constexpr std::string_view kDrawing = R"(model 50000 10
draft A3
bplane 0 0 0 1 0 0 0 1 0
view 1 0 0 0 -500 500 -400 400
layer 5
dpoint 1 2 colour=3
dline 0 0 10 10 end=0 linetype=2
linestring 0 0 1 0 1 1
set GEO
point 1 2 3 show=0
param UNMSTD text 8 "ISO"
)";

std::vector<unsigned char> file_bytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}
void put_bytes(const std::string& path, const std::vector<unsigned char>& b) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

void expect_same_words(const Model& a, const Model& b) {
    EXPECT_EQ(a.ges, b.ges);
    EXPECT_EQ(a.indexe, b.indexe);
    EXPECT_EQ(a.data, b.data);
}

TEST_F(ModelTest, ModelWrittenAndReadBackIsIdenticalWordForWord) {
    put(1, kDrawing);
    int ier = -1;
    ASSERT_EQ(write(1, "PLAN 1/A", &ier), 0) << ier;
    // The name travels into the file name safely; no temporary is left behind.
    EXPECT_EQ(files(), std::vector<std::string>{"PLAN%201%2FA.vlm"});
    // The file holds the model's image byte for byte, its checksum included.
    EXPECT_EQ(file_bytes(dir_ + "/PLAN%201%2FA.vlm"), host::model::image(*host::model::slot(1)));
    ASSERT_EQ(read(2, "PLAN 1/A", &ier), 0) << ier;
    expect_same_words(*host::model::slot(1), *host::model::slot(2));
    EXPECT_EQ(host::model::current(), 2);
    EXPECT_EQ(host::model::decale(9), 2);
}

// Symbols, occurrences, colour assignments, a text following the view's rotation, a dimension's
// value and the parameters of one text travel through a model file word for word, and answer as
// before from the model read back.
TEST_F(ModelTest, AnnotationAndSymbolRecordsSurviveTheFile) {
    put(1, R"(model 10000 1
detail SD
bplane 0 0 0 1 0 0 0 1 0
dpoint 1 1
master
symbol VALVE detail=2
bplane 0 0 0 1 0 0 0 1 0
element 95:1 i:5,0 0 1 -1 0 5 5
colourmode 2
element 1006:1 i:200,7 i:2,45
element 98:1 i:9,1
element 98:2 i:1,0 i:1,0 12.5
)");
    int ier = -1;
    const int text = 9, dimension = 10, one = 1, four = 4, treated = 1;
    const host::Name8 sechvu("SECHVU");
    ASSERT_EQ(gympar(&one, &text, sechvu.data(), &four, &one, &treated, &ier, sechvu.size()), 0);
    ASSERT_EQ(write(1, "ANNOTATED", &ier), 0) << ier;
    ASSERT_EQ(read(2, "ANNOTATED", &ier), 0) << ier;
    expect_same_words(*host::model::slot(1), *host::model::slot(2));
    const int two = 2;
    int follows = 0, got = 0, nread = 0, colour = 200, desc[host::model::kSymbolDescription];
    double value = 0;
    ASSERT_EQ(gyrotv(&two, &text, &follows, &ier), 0);
    EXPECT_EQ(follows, 1);
    ASSERT_EQ(gyrdvl(&two, &dimension, &value, &ier), 0);
    EXPECT_EQ(value, 12.5);
    ASSERT_EQ(gyrepn(&two, &text, sechvu.data(), &four, &one, &got, &nread, &ier, sechvu.size()), 0);
    EXPECT_EQ(got, 1);
    const int group = 7, mode = 2, valve = 5;
    ASSERT_EQ(girmco(&two, &group, &mode, &colour, &ier), 0);
    EXPECT_EQ(colour, 45);
    ASSERT_EQ(sydnb(&two, &valve, desc, &ier), 0);
    EXPECT_EQ(desc[0], 2);
    EXPECT_EQ(desc[1], 1);
}

// A detail's origin (its library block) travels through the model file and comes back with the
// model read; a model without blocks is written as before, and a block that does not lie in the
// model read is refused.
TEST_F(ModelTest, ElementBlocksTravelThroughTheFile) {
    namespace hm = host::model;
    put(1, "model 10000 1\ndetail BRACKET form=4\norigin DETLIB 19990101120000\npoint 1 2 3\nmaster\n");
    const auto origin = [](const Model& m) {
        int at = 0, size = 0;
        if (!hm::element_block_at(m, 2, kLibraryBlock, &at, &size)) return std::string("none");
        const auto w = hm::data_words(at, size);
        return std::string(host::rtrim({reinterpret_cast<const char*>(w.data()), w.size() * 8}));
    };
    EXPECT_EQ(origin(*hm::slot(1)), "19990101120000  DETLIB");
    int ier = -1;
    ASSERT_EQ(write(1, "WITH", &ier), 0) << ier;
    ASSERT_EQ(read(2, "WITH", &ier), 0) << ier;
    expect_same_words(*hm::slot(1), *hm::slot(2));
    EXPECT_EQ(origin(*hm::slot(2)), "19990101120000  DETLIB");
    // Read and written again outside the slots, the file keeps them.
    std::string why;
    const auto read_back = hm::read_file(dir_ + "/WITH.vlm", &why);
    ASSERT_TRUE(read_back) << why;
    EXPECT_EQ(hm::image(*read_back), file_bytes(dir_ + "/WITH.vlm"));
    // Without blocks, the file is what it was: the words and nothing after them.
    put(3, "model 10000 1\ndetail BRACKET form=4\npoint 1 2 3\nmaster\n");
    const auto plain = hm::image(*hm::slot(3));
    const Model& p = *hm::slot(3);
    EXPECT_EQ(plain.size(), 40 + (p.ges.size() + p.indexe.size() + p.data.size()) * 8 + 8);
    // A block beyond the data area.
    hm::put_element_block_at(*hm::slot(1), 2, kLibraryBlock, int(hm::slot(1)->data.size()) + 5, 8);
    ASSERT_EQ(write(1, "BAD", &ier), 0) << ier;
    EXPECT_FALSE(hm::read_file(dir_ + "/BAD.vlm", &why));
    EXPECT_NE(why.find("blocks: a block outside the model"), std::string::npos) << why;
}

// A model read from its file keeps the blocks it holds now: one removed stays removed when the
// model is saved again.
TEST_F(ModelTest, ABlockRemovedAfterTheReadIsNotWrittenBack) {
    namespace hm = host::model;
    put(1, "model 10000 1\ndetail BRACKET form=4\norigin DETLIB 19990101120000\npoint 1 2 3\nmaster\n");
    int ier = -1, at = 0, size = 0;
    ASSERT_EQ(write(1, "WITH", &ier), 0) << ier;
    ASSERT_EQ(read(2, "WITH", &ier), 0) << ier;
    ASSERT_TRUE(hm::element_block_at(*hm::slot(2), 2, kLibraryBlock, &at, &size));
    hm::remove_element_block(*hm::slot(2), 2, kLibraryBlock);
    ASSERT_EQ(write(2, "WITHOUT", &ier), 0) << ier;
    ASSERT_EQ(read(3, "WITHOUT", &ier), 0) << ier;
    EXPECT_FALSE(hm::element_block_at(*hm::slot(3), 2, kLibraryBlock, &at, &size));
}

// A detail erased with its origin still on it does not make the model's file unreadable.
TEST_F(ModelTest, AModelWithAnErasedDetailThatHadAnOriginReadsBack) {
    namespace hm = host::model;
    put(1, "model 10000 1\ndetail BRACKET form=4\norigin DETLIB 19990101120000\npoint 1 2 3\nmaster\npoint 4 5 6\n");
    ASSERT_EQ(hm::erase_element(*hm::slot(1), 2), 0);
    int ier = -1;
    ASSERT_EQ(write(1, "ERASED", &ier), 0) << ier;
    ASSERT_EQ(read(2, "ERASED", &ier), 0) << ier;
    expect_same_words(*hm::slot(1), *hm::slot(2));
    // Written again, the model is the file it was read from.
    EXPECT_EQ(hm::image(*hm::slot(2)), file_bytes(dir_ + "/ERASED.vlm"));
}

// Elements numbered after the model was read and erased again, at the end of the index, are not
// written: the file is the one written before they were made, and the model keeps its numbers.
// One whose number a record kept still holds, or that the file read held, is written.
TEST_F(ModelTest, ElementsMadeAndErasedSinceTheReadAreNotWritten) {
    namespace hm = host::model;
    put(1, kDrawing);
    int ier = -1;
    ASSERT_EQ(write(1, "READ", &ier), 0) << ier;
    const std::vector<unsigned char> read_file = file_bytes(dir_ + "/READ.vlm");
    const struct {
        int named;     // which of the two new elements a kept record holds (0: none)
        bool erase_read;  // the last element read is erased as well
        int written;   // elements past those read that the file holds
    } cases[] = {{0, false, 0}, {1, false, 1}, {2, false, 2}, {0, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.named << " " << c.erase_read);
        ASSERT_EQ(read(2, "READ", &ier), 0) << ier;
        hm::Model& m = *hm::slot(2);
        const int read_elements = m.elements(), n = 2;
        int made[2] = {};
        const double p[3] = {1, 2, 3};
        for (int& e : made) ASSERT_EQ(giwpt(&n, p, &e, &ier), 0) << ier;
        ASSERT_EQ(made[1], read_elements + 2);
        if (c.named) {
            const int point = hm::next_element(m, 0, hm::kind::kPoint);
            hm::set_int(hm::block(hm::record(m, point))[0], made[c.named - 1]);
        }
        for (int e : made) ASSERT_EQ(hm::erase_element(m, e), 0);
        if (c.erase_read) {
            ASSERT_EQ(hm::erase_element(m, read_elements), 0);
        }
        ASSERT_EQ(write(2, "AGAIN", &ier), 0) << ier;
        EXPECT_EQ(m.elements(), read_elements + 2);
        if (!c.named && !c.erase_read) {
            EXPECT_EQ(file_bytes(dir_ + "/AGAIN.vlm"), read_file);
        }
        ASSERT_EQ(read(3, "AGAIN", &ier), 0) << ier;
        const hm::Model& back = *hm::slot(3);
        EXPECT_EQ(back.elements(), read_elements + c.written);
        EXPECT_EQ(hm::record(back, read_elements) != nullptr, !c.erase_read);
        // Written again, the model read back is its file.
        EXPECT_EQ(hm::image(back), file_bytes(dir_ + "/AGAIN.vlm"));
    }
}

// A number once written in a file may be held outside the session: an element saved live, then
// erased, is written again as erased, so that no later reader gives its number out again.
TEST_F(ModelTest, AnElementSavedOnceKeepsItsNumberInTheNextSave) {
    namespace hm = host::model;
    put(1, kDrawing);
    int ier = -1;
    ASSERT_EQ(write(1, "READ", &ier), 0) << ier;
    ASSERT_EQ(read(2, "READ", &ier), 0) << ier;
    hm::Model& m = *hm::slot(2);
    const int read_elements = m.elements(), n = 2;
    const double p[3] = {1, 2, 3};
    int made = 0;
    ASSERT_EQ(giwpt(&n, p, &made, &ier), 0) << ier;
    ASSERT_EQ(write(2, "SAVED", &ier), 0) << ier;
    ASSERT_EQ(hm::erase_element(m, made), 0);
    ASSERT_EQ(write(2, "SAVED", &ier), 0) << ier;
    ASSERT_EQ(read(3, "SAVED", &ier), 0) << ier;
    EXPECT_EQ(hm::slot(3)->elements(), read_elements + 1);
    EXPECT_EQ(hm::record(*hm::slot(3), made), nullptr);
}

// The model description names a detail's origin inside a detail only.
TEST_F(ModelTest, AnOriginOutsideADetailIsRefused) {
    std::string why;
    EXPECT_FALSE(host::model::build("model 10000 1\norigin DETLIB\n", &why));
    EXPECT_NE(why.find("origin outside a detail"), std::string::npos) << why;
    EXPECT_FALSE(host::model::build("model 10000 1\ndetail A form=4\norigin\n", &why));
}

TEST_F(ModelTest, ExistenceOfAModelInItsLibrary) {
    put(1, kDrawing);
    int ier = -1, elements = 0, words = 0, date = 0, time = 0;
    const host::Name8 d = ddn();
    const host::Fixed<host::kModelNameLen> name("PLAN");
    EXPECT_EQ(gimdat(d.data(), name.data(), &elements, &words, &date, &time, &ier, d.size(), name.size()), 1);
    EXPECT_EQ(ier, err::kNoSuchModel);
    ASSERT_EQ(write(1, "PLAN", &ier), 0);
    ASSERT_EQ(gimdat(d.data(), name.data(), &elements, &words, &date, &time, &ier, d.size(), name.size()), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(elements, host::model::slot(1)->elements());
    EXPECT_GT(date, 2000000);
}

TEST_F(ModelTest, UnknownLibraryAndMissingModelLeaveTheSlotAlone) {
    put(3, kDrawing);
    const auto before = host::model::slot(3)->data;
    const host::Fixed<host::kLibraryLen> lib(dir_ + "/nowhere");
    const host::Fixed<8> type("MODEL");
    host::Name8 out("UNTOUCH");
    int info = 0, ier = 0;
    EXPECT_EQ(gifddn(type.data(), lib.data(), out.data(), &info, &ier, type.size(), lib.size(), out.size()), 1);
    EXPECT_EQ(ier, err::kUnknownLibrary);
    EXPECT_EQ(out.text(), "UNTOUCH");

    const host::Name8 bad("VLKL9999");
    const host::Fixed<host::kModelNameLen> name("PLAN");
    const int slot = 3, zero = 0;
    EXPECT_EQ(gimrea(&slot, bad.data(), name.data(), &zero, &zero, &ier, bad.size(), name.size()), 1);
    EXPECT_EQ(ier, err::kUnknownLibrary);
    EXPECT_EQ(read(3, "MISSING", &ier), 1);
    EXPECT_EQ(ier, err::kNoSuchModel);
    EXPECT_EQ(host::error_message(ier),
              "Model MISSING is not in library " + dir_ + ": check its name (a model is the library's file MODEL.vlm)");
    EXPECT_EQ(host::model::slot(3)->data, before);
}

TEST_F(ModelTest, LibraryNamedInTheSettingResolvesToItsDirectory) {
    setenv("VELKA_LIBRARIES", ("OTHER=/nonexistent:Drawings=" + dir_).c_str(), 1);
    const host::Fixed<host::kLibraryLen> lib("DRAWINGS");
    const host::Fixed<8> type("MODEL");
    host::Name8 out;
    int info = 0, ier = 0;
    EXPECT_EQ(gifddn(type.data(), lib.data(), out.data(), &info, &ier, type.size(), lib.size(), out.size()), 0);
    EXPECT_EQ(host::model::library_dir(out.text()), dir_);
    const host::Fixed<host::kLibraryLen> other("OTHER");
    EXPECT_EQ(gifddn(type.data(), other.data(), out.data(), &info, &ier, type.size(), other.size(), out.size()), 1);
    EXPECT_EQ(ier, err::kUnknownLibrary);
    unsetenv("VELKA_LIBRARIES");
}

TEST_F(ModelTest, DamagedOrTruncatedModelFileIsRefusedAndNothingIsLost) {
    put(1, kDrawing);
    int ier = 0;
    ASSERT_EQ(write(1, "GOOD", &ier), 0);
    const std::string path = host::model::model_path(dir_, "GOOD");
    const auto good = file_bytes(path);
    const auto before = host::model::slot(1)->data;
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    auto flipped = good;
    flipped[good.size() / 2] ^= 0x40;
    auto truncated = good;
    truncated.resize(good.size() - 9);
    auto extended = good;
    extended.push_back(0);
    auto bad_magic = good;
    bad_magic[0] = 'X';
    const Case cases[] = {
        {"checksum mismatch", flipped},
        {"truncated or extended", truncated},
        {"truncated or extended", extended},
        {"not a model file", bad_magic},
        {"shorter than a model file header", {good.begin(), good.begin() + 20}},
        {"shorter than a model file header", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put_bytes(path, c.bytes);
        EXPECT_EQ(read(1, "GOOD", &ier), 1);
        EXPECT_EQ(ier, err::kDamagedModel);
        EXPECT_NE(host::error_message(ier).find(c.what), std::string::npos) << host::error_message(ier);
        EXPECT_EQ(host::model::slot(1)->data, before);
    }
}

TEST_F(ModelTest, FileWhoseWordsDoNotHoldTogetherIsRefused) {
    // A checksum over words that point outside the data area: refused by the check, not trusted.
    put(1, kDrawing);
    Model m = *host::model::slot(1);
    host::model::set_int(m.indexe[3], static_cast<std::int64_t>(m.data.size()) + 5);
    std::string why;
    EXPECT_EQ(host::model::read_image(host::model::image(m), &why), nullptr);
    EXPECT_EQ(why, "element 4: record outside the data area");
    m = *host::model::slot(1);
    m.set_g(host::model::ges::kView, 2);  // a draft, not a view
    EXPECT_EQ(host::model::read_image(host::model::image(m), &why), nullptr);
    EXPECT_EQ(why, "a current element that is not live");
    // A current background plane that is a plane of another form (its block is shorter).
    put(2, "element 4:1 0 0 0 1 0 0 0 1 0\n");
    m = *host::model::slot(2);
    m.set_g(host::model::ges::kBplane, 2);
    EXPECT_EQ(host::model::read_image(host::model::image(m), &why), nullptr);
    EXPECT_EQ(why, "a current element that is not live");
    // Bytes of the header that only a later format may use.
    auto bytes = host::model::image(*host::model::slot(1));
    bytes[15] = 1;
    host::model::seal(bytes);
    EXPECT_EQ(host::model::read_image(bytes, &why), nullptr);
    EXPECT_EQ(why, "unknown format version");
}

// The capacities of a file are the model's own (a file of an older build keeps its smaller
// ones), but none beyond what a new model is given: the areas' word offsets stay within 32 bits
// and the model's memory within its bound.
TEST_F(ModelTest, CapacityBeyondANewModelsIsRefused) {
    put(1, kDrawing);
    namespace ges = host::model::ges;
    const struct {
        std::size_t word;
        std::int64_t value;
        bool taken;
    } cases[] = {{ges::kDataSize, std::int64_t{1} << 22, true},
                 {ges::kIndexSize, std::int64_t{1} << 20, true},
                 // Past what models were once limited to: 2^26 words, 2^22 entries.
                 {ges::kDataSize, (std::int64_t{1} << 26) + 1, true},
                 {ges::kIndexSize, (std::int64_t{1} << 22) + 1, true},
                 {ges::kDataSize, std::int64_t{1} << 30, true},
                 {ges::kIndexSize, std::int64_t{1} << 27, true},
                 {ges::kDataSize, (std::int64_t{1} << 30) + 1, false},
                 {ges::kIndexSize, (std::int64_t{1} << 27) + 1, false},
                 {ges::kDataSize, std::int64_t{1} << 40, false},
                 {ges::kIndexSize, std::int64_t{1} << 62, false}};
    for (const auto& c : cases) {
        Model m = *host::model::slot(1);
        m.set_g(c.word, c.value);
        std::string why;
        const auto read = host::model::read_image(host::model::image(m), &why);
        EXPECT_EQ(read != nullptr, c.taken) << c.word << " " << c.value << ": " << why;
        if (read) {
            EXPECT_EQ(read->g(c.word), c.value);
        } else {
            EXPECT_EQ(why, "capacity larger than a model may have");
        }
    }
}

// A model whose capacity lies past the old limits takes elements beyond them; at its own
// capacity it is full.
TEST_F(ModelTest, AModelTakesElementsUpToItsCapacity) {
    auto m = host::model::make_model(1000.0, 1.0, true);
    m->set_g(host::model::ges::kIndexSize, m->elements() + 2);
    const std::array<host::model::Word, 1> blk{};
    int e = 0;
    EXPECT_EQ(host::model::add_element(*m, 1, 1, blk, &e), 0);
    EXPECT_EQ(host::model::add_element(*m, 1, 1, blk, &e), 0);
    EXPECT_EQ(host::model::add_element(*m, 1, 1, blk, &e), err::kModelFull);
    m->set_g(host::model::ges::kIndexSize, std::int64_t{1} << 27);
    m->set_g(host::model::ges::kDataSize, static_cast<std::int64_t>(m->data.size()) + host::model::kHeaderWords + 1);
    EXPECT_EQ(host::model::add_element(*m, 1, 1, blk, &e), 0);
    EXPECT_EQ(host::model::add_element(*m, 1, 1, blk, &e), err::kModelFull);
    EXPECT_EQ(host::model::check(*m), "");
}

// A data area grown past 64 MB, where the old copy's pages are given back as they are copied,
// keeps every word it held.
TEST_F(ModelTest, ALargeDataAreaKeepsItsWordsAsItGrows) {
    auto m = host::model::make_model(1000.0, 1.0, true);
    std::vector<host::model::Word> blk(std::size_t{1} << 16);
    std::vector<int> made;
    while (m->data.size() <= (std::size_t{1} << 24)) {
        for (std::size_t i = 0; i < blk.size(); ++i)
            host::model::set_int(blk[i], static_cast<std::int64_t>(made.size() * blk.size() + i));
        int e = 0;
        ASSERT_EQ(host::model::add_element(*m, 1, 1, blk, &e), 0);
        made.push_back(e);
    }
    for (std::size_t k = 0; k < made.size(); ++k) {
        const auto b = host::model::block(host::model::record(*m, made[k]));
        ASSERT_EQ(b.size(), blk.size());
        for (std::size_t i = 0; i < b.size(); ++i)
            ASSERT_EQ(host::model::get_int(b[i]), static_cast<std::int64_t>(k * blk.size() + i)) << k << " " << i;
    }
    EXPECT_EQ(host::model::check(*m), "");
}

// A figure in kB of this process's status, or -1.
long status_kb(std::string_view key) {
    std::ifstream f("/proc/self/status");
    for (std::string line; std::getline(f, line);)
        if (line.starts_with(key)) return std::stol(line.substr(key.size()));
    return -1;
}

// Growing a data area past 64 MB does not hold the old copy beside the new one: the peak while
// it grows stays near the area's own size. Measured in a child process, whose peak is its own.
TEST_F(ModelTest, ALargeDataAreaIsNotHeldTwiceAsItGrows) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto m = host::model::make_model(1000.0, 1.0, true);
        std::vector<host::model::Word> blk(std::size_t{1} << 16);
        for (auto& w : blk) host::model::set_int(w, 1);  // pages written, not left to zero
        int e = 0;
        // Filled to just under a capacity of 128 MB, so that the next element makes it grow.
        while (m->data.capacity() < (std::size_t{1} << 24) ||
               m->data.size() + host::model::kHeaderWords + blk.size() <= m->data.capacity())
            if (host::model::add_element(*m, 1, 1, blk, &e) != 0) _exit(2);
        // The peak a child is told of starts at its parent's: it is set back to what is resident.
        if (!(std::ofstream("/proc/self/clear_refs") << "5")) _exit(5);
        const long before_kb = status_kb("VmRSS:");
        const std::size_t had = m->data.capacity();
        if (host::model::add_element(*m, 1, 1, blk, &e) != 0 || m->data.capacity() == had) _exit(3);
        const long peak_kb = status_kb("VmHWM:");
        const long area_kb = static_cast<long>(had * sizeof(host::model::Word) / 1024);
        _exit(before_kb > 0 && peak_kb >= before_kb && peak_kb - before_kb < area_kb / 2 ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A sparse file claiming a terabyte is refused from its size, before anything is read.
TEST_F(ModelTest, FileLargerThanAnyModelIsRefusedUnread) {
    put(1, kDrawing);
    const std::string path = ::testing::TempDir() + "sparse_model";
    put_bytes(path, host::model::image(*host::model::slot(1)));
    ASSERT_EQ(::truncate(path.c_str(), off_t{1} << 40), 0);
    std::string why;
    EXPECT_EQ(host::model::read_file(path, &why), nullptr);
    EXPECT_EQ(why, "larger than a file read here may be");
    std::remove(path.c_str());
}

TEST_F(ModelTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    put(1, kDrawing);
    int ier = 0;
    ASSERT_EQ(write(1, "KEEP", &ier), 0);
    const std::string path = host::model::model_path(dir_, "KEEP");
    const auto old = file_bytes(path);
    // The model grows past a file-size limit: the write fails part way.
    for (int i = 0; i < 200; ++i) {
        const double p[3] = {1.0 * i, 2.0, 3.0};
        int e = 0;
        ASSERT_EQ(host::model::make_point(*host::model::slot(1), p, &e), 0);
    }
    rlimit old_limit{};
    getrlimit(RLIMIT_FSIZE, &old_limit);
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_limit;
    limit.rlim_cur = old.size() + 100;
    setrlimit(RLIMIT_FSIZE, &limit);
    const int r = write(1, "KEEP", &ier);
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(ier, err::kModelNotWritten);
    EXPECT_EQ(file_bytes(path), old);
    EXPECT_EQ(files(), std::vector<std::string>{"KEEP.vlm"});
}

// The file goes out in parts (header, the three areas, the checksum): a file-size limit that
// stops any one of them, even its last byte, fails the write and keeps the old file; a limit of
// exactly the file's size does not. Each write runs in a child, under its own limit.
TEST_F(ModelTest, WriteStoppedInAnyPartOfTheFileKeepsTheOldOne) {
    put(1, kDrawing);
    const std::string path = host::model::model_path(dir_, "PARTS");
    ASSERT_EQ(host::model::write_file(*host::model::slot(1), path), "");
    const auto old = file_bytes(path);
    Model& m = *host::model::slot(1);
    for (int i = 0; i < 50; ++i) {
        const double p[3] = {1.0 * i, 2.0, 3.0};
        int e = 0;
        ASSERT_EQ(host::model::make_point(m, p, &e), 0);
    }
    const std::size_t head = 40, ges = m.ges.size() * sizeof(host::model::Word),
                      indexe = m.indexe.size() * sizeof(host::model::Word),
                      full = host::model::image(m).size();
    ASSERT_EQ(full, head + ges + indexe + m.data.size() * sizeof(host::model::Word) + 8);
    const struct {
        std::size_t limit;
        bool written;
    } cases[] = {{0, false},
                 {head - 1, false},
                 {head, false},
                 {head + ges, false},
                 {head + ges + indexe, false},
                 {head + ges + indexe + 1, false},
                 {full - 8, false},
                 {full - 1, false},
                 {full, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = c.limit;
            setrlimit(RLIMIT_FSIZE, &limit);
            _exit(host::model::write_file(m, path).empty() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.written ? 0 : 1);
        EXPECT_EQ(file_bytes(path), c.written ? host::model::image(m) : old);
        EXPECT_EQ(files(), std::vector<std::string>{"PARTS.vlm"});
    }
}

// A model written again keeps the mode its file had.
TEST_F(ModelTest, AModelWrittenAgainKeepsItsFilesMode) {
    put(1, kDrawing);
    int ier = 0;
    ASSERT_EQ(write(1, "MODE", &ier), 0);
    const std::string path = host::model::model_path(dir_, "MODE");
    for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0664)}) {
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        ASSERT_EQ(write(1, "MODE", &ier), 0) << ier;
        struct stat st{};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, mode);
    }
}

// A write killed part way leaves its file beside the model; the next write into the library
// takes it away, and leaves alone one that a writer still running is writing.
TEST_F(ModelTest, WhatAKilledWriteLeftGoesAtTheNextWrite) {
    put(1, kDrawing);
    const std::string path = host::model::model_path(dir_, "KILLED");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        host::model::replace_file(path, true, [](int fd) {
            const unsigned char half[] = {1, 2, 3};
            host::model::write_all(fd, half);
            ::raise(SIGKILL);
            return std::string();
        });
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(files().size(), 1u);  // the killed writer's file
    // One of a writer that is still at it (this test's parent stands in for it).
    const std::string running = host::model::model_path(dir_, "OTHER") + ".~vlknew." + std::to_string(::getppid());
    put_bytes(running, {1});
    int ier = 0;
    ASSERT_EQ(write(1, "KILLED", &ier), 0) << ier;
    std::vector<std::string> left = files();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"KILLED.vlm", "OTHER.vlm.~vlknew." + std::to_string(::getppid())}));
}

TEST_F(ModelTest, SlotsAreCreatedClosedAndCheckedByNumber) {
    int ier = 0;
    const int slot = 4, bad = 17, one = 1, zero = 0;
    const double dim = 1000.0, unit = 10.0, negative = -1.0;
    EXPECT_EQ(gimcrd(&bad, &dim, &unit, &one, &zero, &zero, &ier), 1);
    EXPECT_EQ(ier, err::kBadSlot);
    EXPECT_EQ(gimcrd(&slot, &negative, &unit, &one, &zero, &zero, &ier), 1);
    EXPECT_EQ(ier, err::kOutsideDimension);
    ASSERT_EQ(gimcrd(&slot, &dim, &unit, &one, &zero, &zero, &ier), 0);
    double tol[5];
    ASSERT_EQ(girtol(&slot, &tol[0], &tol[1], &tol[2], &tol[3], &tol[4], &ier), 0);
    EXPECT_EQ(tol[0], dim / 100000.0);
    EXPECT_EQ(tol[2], dim);
    const double t2[5] = {0.5, 0.05, 999.0, 0.25, 0.01};
    ASSERT_EQ(gictol(&slot, &t2[0], &t2[1], &t2[2], &t2[3], &t2[4], &ier), 0);
    ASSERT_EQ(girtol(&slot, &tol[0], &tol[1], &tol[2], &tol[3], &tol[4], &ier), 0);
    EXPECT_TRUE(std::equal(tol, tol + 5, t2));
    double u = 0;
    ASSERT_EQ(giruni(&slot, &u, &ier), 0);
    EXPECT_EQ(u, 10.0);
    ASSERT_EQ(gimdel(&slot, &ier), 0);
    EXPECT_EQ(gimdel(&slot, &ier), 1);
    EXPECT_EQ(ier, err::kBadSlot);
    EXPECT_EQ(giruni(&slot, &u, &ier), 1);
    EXPECT_EQ(host::model::current(), 0);
}

}  // namespace
