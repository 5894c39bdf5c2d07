// A model file read straight into the current host model, and a detail's model file written, on
// SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/dmhost/code_pages.h"
#include "host/dmhost/data_formats.h"
#include "host/dmhost/model_follow_ups.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "host/arena/arena.h"
#include "host/mmsession/model_load.h"
#include "host/journal/journal.h"
#include "host/mmsession/models.h"
#include "host/mmsession/nicknames.h"
#include "host/mmsession/objects.h"
#include "host/mmsession/references.h"
#include "host/model/model.h"
#include "pdmodsto/pdmodsto.h"
#include "pdmodsto/tests/stored_model.h"
#include "host/dbdriver/dbca.h"

namespace {

namespace hm = host::model;
using pdmtest::file_header;
using pdmtest::pad;

// Each bound routine takes its texts as plain pointers and their lengths at the end of the call,
// in the same order. For DMGRFM the six lengths 8, 8, 8, 27, 80, 8 belong to its six text
// arguments, so a text added or dropped needs its length added or dropped too.
const host::Bound<decltype(dmgrfm)> grfm{"PDMODSTO", "DMGRFM"};
const host::Bound<decltype(dmgsvf)> gsvf_file_reads{"PDMODSTO", "DMGSVF"};
const host::Bound<int(const char*, const char*, const char*, int*, std::size_t, std::size_t, std::size_t)> birf_file_reads{
    "PDSQLCOR", "DMBIRF"};
const host::Bound<int(const int*, const int*, int*, int*)> brlf_file_reads{"PDSQLCOR", "DMBRLF"};
const host::Bound<int(int*)> bplf_file_reads{"PDSQLCOR", "DMBPLF"};
const host::Bound<int(const char*, char*, int*, const int*, const char*, const int*, const int*, int*, char*,
                      qdb::Dbca*, std::size_t, std::size_t, std::size_t, std::size_t)>
    orreif{"QDBFRONT", "ORREIF"};

using pdmtest::bytes_of;

// Every test starts with a small source model, from which the stored pieces are cut, and a blank
// model in slot 2, the current model that reads go into. Success is judged by comparing a print
// with `printed_`, refusal by comparing it with `before_`.
class ModelFileReads : public pdmtest::StoredModels {
protected:
    void SetUp() override {
        StoredModels::SetUp();
        // A skip or fatal failure in the base set-up only returns from that function, so it has to
        // be asked for here before any model is built.
        if (IsSkipped() || HasFatalFailure()) return;
        hm::clear_all();
        host::dm::reset_code_pages();
        host::dm::reset_follow_ups();
        std::string why;
        source_ = hm::build("model 1000 1\nline 0 0 0 10 0 0\nline 0 0 0 0 10 0\npoint 1 2 3\n", &why);
        ASSERT_TRUE(source_) << why;
        printed_ = hm::print(*source_);
        // The blank model has the dimension and unit of the source, 1000 and 1, so after a read
        // the whole print can match, first line included.
        hm::put(2, hm::make_model(1000.0, 1.0));
        before_ = hm::print(*hm::slot(2));
    }
    void TearDown() override {
        hm::clear_all();
        StoredModels::TearDown();
    }
    int read(const std::string& coid, const std::string& data, int* ier) {
        // The padded title is a temporary that lives until the call has returned, which is long
        // enough because the text is only passed as a pointer for this call.
        return grfm(nullptr, coid.data(), "MODEL001", data.data(), qualified_.data(), pad("Straight in", 80).data(),
                    "KEY00001", ier, 8, 8, 8, 27, 80, 8);
    }
    // A detail's model file written by the module's writer, with an access method of its own.
    void write_detail(const std::string& coid, const std::string& data_compid, int value4,
                      const std::vector<hm::Word>& index, const std::vector<hm::Word>& data) {
        // The method, the place and the father of the long field are handed over first, because
        // the writer's own arguments carry none of them. The asserts here leave only this helper,
        // so callers test HasFatalFailure before going on.
        static auto* bwdt = pdmtest::own_routine<decltype(dmbwdt)>("dmbwdt");
        const std::string place = "BIN PATH " + coid, access = pad(place, 256);
        // `len` counts the text without its padding: for DETAIL01 it is 9 + 8 = 17, while the
        // buffer passed is 256 long. `iw` and `dw` count words, not bytes.
        const int len = int(place.size()), iw = int(index.size()), dw = int(data.size());
        int ier = -1;
        ASSERT_EQ(pdmtest::dmbilf_("DBLFAIX ", &len, access.data(), "FATHER01", &ier, 8, 256, 8), 0);
        qdb::Dbca ca{};
        ASSERT_EQ(bwdt(coid.data(), data_compid.data(), qualified_.data(), &value4, index.data(), &iw, data.data(), &dw,
                       &ca, &ier, 8, 8, 27),
                  0)
            << ier;
    }
    std::unique_ptr<hm::Model> source_;
    std::string printed_, before_;
};

TEST_P(ModelFileReads, AModelFileReadsStraightIntoTheCurrentModel) {
    const std::string g = bytes_of(source_->ges), i = bytes_of(source_->indexe), d = bytes_of(source_->data);
    // A stored model file is four records: a header with the byte lengths of the three pieces,
    // then the general part, the index and the data.
    long_field("OBJECT01", "LFDATA01", {file_header(g, i, d), g, i, d}, {1, 1, 1});
    int ier = -1;
    ASSERT_EQ(read("OBJECT01", "LFDATA01", &ier), 0) << ier << " " << host::error_message(host::pending_error());
    EXPECT_EQ(hm::print(*hm::slot(2)), printed_);
    EXPECT_EQ(host::mmsession::nickname(2).title, pad("Straight in", 80));
    EXPECT_EQ(host::mmsession::loaded_model(2).origin, "DBMS");
    // No assembly work area: the host's follow-up of the stored object.
    EXPECT_EQ(host::dm::follow_ups(),
              (std::vector<std::string>{"DMGRXM OBJECT01 MODEL001 KEY00001", "DMGRUM", "DMDTDC"}));
}

// A model memory without areas (sizes 1) gets areas of the stored sizes grown and the
// model; a failure on the way leaves it without areas.
TEST_P(ModelFileReads, AModelMemoryWithoutAreasGetsAreasForTheRead) {
    const std::string g = bytes_of(source_->ges), i = bytes_of(source_->indexe), d = bytes_of(source_->data);
    long_field("OBJECT05", "LFDATA05", {file_header(g, i, d), g, i, d}, {1, 1, 1});
    // The header still announces the full data piece while the stored one lacks its last byte, so
    // only the comparison of the two lengths can tell.
    long_field("OBJECT06", "LFDATA06", {file_header(g, i, d), g, i, d.substr(0, d.size() - 1)}, {1, 1, 1});
    // The largest length a header holds: more than the arena could ever give.
    std::string hostile = file_header(g, i, d);
    // The header holds three big-endian 32-bit lengths at offsets 0, 4 and 8, so offset 4 is the
    // length of piece 2.
    host::store_be32(hostile.data() + 4, 0x7FFF'FFFFu);
    long_field("OBJECT07", "LFDATA07", {hostile, g, i, d}, {1, 1, 1});
    const int wi = int(source_->indexe.size()), wd = int(source_->data.size());
    struct Case {
        const char* what;
        const char* coid;
        const char* fails;
        int ier;
        bool sized;  // areas were asked for
    };
    // `sized` pins down the order of work: the piece lengths are compared and the current model is
    // fetched before LDMXAZ is asked for areas. A refused LDMXAZ still counts as asked, so that
    // case has true.
    for (const Case& c : {Case{"read", "OBJECT05", "", 0, true}, Case{"piece 3 cut short", "OBJECT06", "", 16163, false},
                          Case{"piece 2 announced beyond what is stored", "OBJECT07", "", 16162, false},
                          Case{"sizing refused", "OBJECT05", "LDMXAZ", 9779, true},
                          Case{"current model refused", "OBJECT05", "MDLCUR", 9779, false}}) {
        SCOPED_TRACE(c.what);
        // A memory of sizes 1 and 1 is made inside a work area, turned into its model slot number
        // and made current. From here on the read goes to `made`, and slot 2 must stay as it was.
        const int memory = host::mmsession::make_object(42, 1), one = 1;
        std::int64_t work = 0;
        int ier = 0;
        ASSERT_EQ(mdabeg(&work, &ier), 0);
        ASSERT_EQ(mdlmal(&one, &one, &work, &memory, &ier), 0) << ier;
        mdaend(&work, &ier);
        const int made = ldm2mem(&memory);
        ASSERT_EQ(ldmvswa(&made), 0);
        // Without areas yet.
        hm::slot(made)->set_g(hm::ges::kIndexSize, 1);
        hm::slot(made)->set_g(hm::ges::kDataSize, 1);
        // Taken after the sizes are set to 1, so that it shows the exact state a failed read has
        // to leave behind.
        const std::string empty = hm::print(*hm::slot(made));
        host::journal::record(true);
        // The failure is armed only once the memory exists and is current, so that the set-up
        // calls above cannot run into it.
        if (*c.fails) host::journal::fail(c.fails, 9779);
        ier = -1;
        // Skips the six letters of OBJECT and keeps the number: OBJECT06 gives LFDATA06.
        const std::string data = "LFDATA" + std::string(c.coid + 6);
        // The return value only says whether the read failed, 0 or 1; the reason is in `ier`.
        EXPECT_EQ(read(c.coid, data, &ier), c.ier ? 1 : 0) << host::error_message(host::pending_error());
        EXPECT_EQ(host::journal::count("LDMXAZ") > 0, c.sized);
        // The count is taken before this reset, which also ends the recording and the armed
        // failure of this round.
        host::journal::reset();
        EXPECT_EQ(ier, c.ier);
        // A length that is not the announced one is told under the read, with both lengths, not
        // under the look-up of the long field before it.
        if (c.ier == 16162 || c.ier == 16163) {
            const host::HostArea g = host::gmacer();
            EXPECT_EQ(host::rtrim(host::gmacer_name()), "DMGRFM");
            EXPECT_EQ(g.int_at(host::gm::kIntCount), 2);
            EXPECT_EQ(g.int_at(host::gm::kTextCount), 0);
            // The second number is the announced length and the first the stored one. For piece 3
            // cut short these are d.size() and d.size() - 1.
            EXPECT_EQ(g.int_at(host::gm::kInts + 4), c.ier == 16162 ? 0x7FFF'FFFF : int(d.size()));
            EXPECT_EQ(g.int_at(host::gm::kInts), c.ier == 16162 ? int(i.size()) : int(d.size()) - 1);
        }
        const hm::Model& m = *hm::slot(made);
        if (c.ier) {
            EXPECT_EQ(hm::print(m), empty);
            // The sizes are checked apart from the print, because the print does not show the
            // index size.
            EXPECT_EQ(m.g(hm::ges::kIndexSize), 1);
            EXPECT_EQ(m.g(hm::ges::kDataSize), 1);
            continue;
        }
        // The elements of the file; the dimension is the memory's own.
        const std::string print = hm::print(m);
        // Compares from the first line break on, as the first line carries the dimension, which
        // here differs from the source.
        EXPECT_EQ(print.substr(print.find('\n')), printed_.substr(printed_.find('\n')));
        // The areas must have room to spare but stay in proportion to the file. For 10 index
        // entries a size of 11 to 119 passes, and for 50 data words 51 to 7099.
        EXPECT_GT(m.g(hm::ges::kIndexSize), wi);
        EXPECT_LT(m.g(hm::ges::kIndexSize), 2 * wi + 100);
        EXPECT_GT(m.g(hm::ges::kDataSize), wd);
        EXPECT_LT(m.g(hm::ges::kDataSize), 2 * wd + 7000);
    }
    EXPECT_EQ(hm::print(*hm::slot(2)), before_);
}

TEST_P(ModelFileReads, RefusedReadsLeaveTheCurrentModel) {
    const std::string g = bytes_of(source_->ges), i = bytes_of(source_->indexe), d = bytes_of(source_->data);
    struct Case {
        const char* what;
        std::vector<std::string> records;
        int ier;
    };
    // More than the arena could give: trusted, it would fail for want of room, not with 16161.
    std::string huge = file_header(g, i, d);
    // Offset 0 of the header is the length of piece 1.
    host::store_be32(huge.data(), 0x7FFF'FFFFu);
    // Each piece has its own code, 16161 to 16163, and a header of 11 bytes instead of 12 has
    // 16160. A piece that is too long is refused just like one that is too short. The eight bytes
    // cut from piece 1 or added to piece 2 are one whole word, so a length that is still a
    // multiple of the word size must be noticed too.
    const std::vector<Case> cases = {
        {"a short header", {file_header(g, i, d).substr(0, 11)}, 16160},
        {"piece 1 cut short", {file_header(g, i, d), g.substr(8), i, d}, 16161},
        {"piece 2 longer", {file_header(g, i, d), g, i + "12345678", d}, 16162},
        {"piece 3 cut short", {file_header(g, i, d), g, i, d.substr(0, d.size() - 1)}, 16163},
        {"piece 1 announced beyond what is stored", {huge, g, i, d}, 16161},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The names are passed with a length of 8, so the counter has room for one digit: REFUSED1
        // goes with LFDATA01. A tenth case would need another way of naming.
        const std::string coid = "REFUSED" + std::to_string(++k), data = "LFDATA0" + std::to_string(k);
        long_field(coid, data, c.records, {1, 1, 1});
        int ier = -1;
        // The highest use of the arena so far. Comparing it again after the read shows room that
        // was taken and already given back, which the current use would not.
        const std::size_t high = host::arena_stats().high;
        EXPECT_EQ(read(coid, data, &ier), 1);
        EXPECT_EQ(ier, c.ier);
        // No room was made beyond what is stored.
        EXPECT_LT(host::arena_stats().high - high, std::size_t{1} << 20);
        EXPECT_EQ(hm::print(*hm::slot(2)), before_);
    }
    // One index entry more than the current model holds.
    long_field("OBJECT09", "LFDATA09", {file_header(g, i, d), g, i, d}, {1, 1, 1});
    // This file is sound in itself, so the refusal comes from the space in the model and has a
    // code of its own, 287.
    hm::slot(2)->set_g(hm::ges::kIndexSize, source_->elements() - 1);
    int ier = -1;
    EXPECT_EQ(read("OBJECT09", "LFDATA09", &ier), 1);
    EXPECT_EQ(ier, 287);
    EXPECT_EQ(hm::print(*hm::slot(2)), before_);
}

TEST_P(ModelFileReads, ADetailFileIsWrittenWithThisMachinesCodes) {
    // Set before the file is written, because the writer stores the codes in force at that time.
    // The 2 differs from the codes 1, 1, 1 used for the other long fields, so a fixed value would
    // be noticed.
    host::dm::set_machine_codes({2, 1, 1});
    const std::vector<hm::Word> index = {1, 2, 3}, data = {4, 5, 6, 7, 8};
    write_detail("DETAIL01", "DETDATA1", 42, index, data);
    if (HasFatalFailure()) return;
    int ier = -1;
    // The stored sizes come back, and the pieces as written.
    int si = -1, sd = -1;
    ASSERT_EQ(gsvf_file_reads(nullptr, "DETAIL01", "DETAIL01", "DETDATA1", qualified_.data(), &si, &sd, pair_, &ier, 8, 8, 8, 27),
              0);
    EXPECT_EQ(std::make_pair(si, sd), std::make_pair(3, 5));
    ASSERT_EQ(birf_file_reads("DETAIL01", "DETDATA1", qualified_.data(), &ier, 8, 8, 27), 0) << ier;
    // This machine's codes in the information row.
    {
        char method[8], mdata[254], father[8], names[90];
        int ml = 0, e = 0;
        // This call is given no long field name, so its answer rests on the look-up made just
        // before it.
        pdmtest::dmrvlf_(&ml, method, mdata, father, &e, 8, sizeof mdata, 8);
        // The column names form a table of three entries of 30 characters, starting at 0, 30 and
        // 60 and filled with blanks. `nl` gives the length of each name without the blanks.
        std::memset(names, ' ', sizeof names);
        std::memcpy(names, "PAGE_CODE", 9);
        std::memcpy(names + 30, "FLOAT_CODE", 10);
        std::memcpy(names + 60, "ENDIANS_CODE", 12);
        const int count = 3, nl[3] = {9, 10, 12}, most = 4;
        int vl[3] = {};
        // Room for three values of 4 bytes each, read below as big-endian numbers in the order of
        // the names.
        unsigned char v[12] = {};
        qdb::Dbca info{};
        orreif(method, mdata, &ml, &count, names, nl, &most, vl, reinterpret_cast<char*>(v), &info, 8, sizeof mdata,
               30, sizeof v);
        EXPECT_EQ(info.dbcod, 0);
        EXPECT_EQ(std::vector<unsigned>({host::load_be32(v), host::load_be32(v + 4), host::load_be32(v + 8)}),
                  (std::vector<unsigned>{2, 1, 1}));
    }
    // The read routine takes the buffer's address as an int, so the buffer has to come from the
    // arena, whose addresses fit in 32 bits. The longest record here is 40 bytes, well within 256.
    const host::A32 b = host::arena_alloc(256);
    std::vector<std::string> records;
    for (;;) {
        const int address = int(b), room = 256;
        int got = 0;
        // A return value other than zero ends the loop, and nothing is added for that call.
        if (brlf_file_reads(&address, &room, &got, &ier)) break;
        records.emplace_back(host::ptr_as<char>(b), std::size_t(got));
    }
    host::arena_free(b);
    bplf_file_reads(&ier);
    // An assert, because the lines below index the four records.
    ASSERT_EQ(records.size(), 4u);
    // Only the lengths of the strings matter here. Piece 1 has 24 bytes, and with words of 8 bytes
    // the index has 3 * 8 = 24 and the data 5 * 8 = 40.
    EXPECT_EQ(records[0], file_header(std::string(24, ' '), std::string(24, ' '), std::string(40, ' ')));
    // Piece 1 opens with the number of index words, the number of data words and the value passed
    // by the caller, each a big-endian 32-bit number.
    EXPECT_EQ(host::load_be32(records[1].data()), 3u);
    EXPECT_EQ(host::load_be32(records[1].data() + 4), 5u);
    EXPECT_EQ(host::load_be32(records[1].data() + 8), 42u);
    EXPECT_EQ(records[2], bytes_of(index));
    EXPECT_EQ(records[3], bytes_of(data));
}

// More words than host storage could hold: refused for want of room, and no long field is written.
TEST_P(ModelFileReads, ADetailFileTooLargeForHostStorageIsRefused) {
    static auto* bwdt = pdmtest::own_routine<decltype(dmbwdt)>("dmbwdt");
    const std::vector<hm::Word> small = {1, 2, 3};
    const int value4 = 1, huge = 0x7FFF'FFFF, few = int(small.size());
    // One count at a time is far too large: 0x7FFFFFFF words of 8 bytes are about 17 GB, more than
    // 32 bits can express. The vector behind both pointers holds three words, so the refusal has
    // to come before any word is copied.
    for (const auto& [iw, dw] : {std::pair{huge, few}, std::pair{few, huge}}) {
        SCOPED_TRACE(std::to_string(iw) + " " + std::to_string(dw));
        qdb::Dbca ca{};
        int ier = -1;
        EXPECT_EQ(bwdt("DETAIL09", "DETDATA9", qualified_.data(), &value4, small.data(), &iw, small.data(), &dw, &ca,
                       &ier, 8, 8, 27),
                  1);
        EXPECT_EQ(ier, host::err::kNoStorage);
        // The look-up fails with 1, which shows that the refused write left no long field under
        // this name.
        EXPECT_EQ(birf_file_reads("DETAIL09", "DETDATA9", qualified_.data(), &ier, 8, 8, 27), 1);
    }
}

// A detail file written and read back into given positions of the current model, and the
// files or positions refused.
TEST_P(ModelFileReads, ADetailFileReadsIntoThePositionsGiven) {
    static auto* det = pdmtest::own_routine<unsigned char>("dmcdet");
    const host::Bound<decltype(dmgrfd)> grfd{"PDMODSTO", "DMGRFD"};
    const std::vector<hm::Word> index = {11, 12, 13}, data = {21, 22, 23, 24, 25};
    write_detail("DETAIL02", "DETDATA2", 7, index, data);
    if (HasFatalFailure()) return;
    int ier = -1;
    // DMGRFD gets null pointers for its names in this test and finds the long field through this
    // area: the object at 0, the data component at 8 and the qualified name at 24. Bytes 16 to 23
    // are left alone.
    const auto target = [&](const std::string& coid, const std::string& comp) {
        std::memcpy(det, coid.data(), 8);
        std::memcpy(det + 8, comp.data(), 8);
        std::memcpy(det + 24, qualified_.data(), 27);
    };
    target("DETAIL02", "DETDATA2");
    hm::Model& m = *hm::slot(2);
    // Positions count from 1, so these are the first free ones. With 4 index words used, `ip` is 5
    // and the three new words land at vector offsets 4, 5 and 6.
    const int ip = int(m.g(hm::ges::kIndexUsed)) + 1, dp = int(m.g(hm::ges::kDataUsed)) + 1;
    int piece1[6] = {}, ri = -1, rd = -1;
    ASSERT_EQ(grfd(nullptr, nullptr, nullptr, nullptr, nullptr, piece1, &ip, &dp, &ri, &rd, &ier), 0)
        << ier << " " << host::error_message(host::pending_error());
    EXPECT_EQ(std::make_pair(ri, rd), std::make_pair(3, 5));
    EXPECT_EQ(std::vector<hm::Word>(m.indexe.begin() + (ip - 1), m.indexe.begin() + (ip + 2)), index);
    EXPECT_EQ(std::vector<hm::Word>(m.data.begin() + (dp - 1), m.data.begin() + (dp + 4)), data);
    // Piece 1 comes back in its stored big-endian form, so its third number is converted before it
    // is compared with the 7 written above.
    EXPECT_EQ(host::load_be32(&piece1[2]), 7u);
    EXPECT_TRUE(host::dm::detail_conversion());
    // The words are the detail's own until the library reader relocates them: taken back here.
    m.indexe.resize(std::size_t(ip - 1));
    m.data.resize(std::size_t(dp - 1));

    // Refused: a piece 1 shorter than a detail's, and positions beyond the model's areas.
    const std::string p1(16, 'p');
    long_field("DETAIL03", "DETDATA3", {file_header(p1, "", ""), p1, "", ""}, {1, 1, 1});
    target("DETAIL03", "DETDATA3");
    EXPECT_EQ(grfd(nullptr, nullptr, nullptr, nullptr, nullptr, piece1, &ip, &dp, &ri, &rd, &ier), 1);
    EXPECT_EQ(ier, 16172);
    // The successful read above had set this flag, so the refused one must have cleared it.
    EXPECT_FALSE(host::dm::detail_conversion());
    target("DETAIL02", "DETDATA2");
    const std::string before = hm::print(m);
    // The last position of each area exists but has room for one word only, while the file brings
    // 3 index words and 5 data words. Each call moves just one of the two positions, so 204 stands
    // for the index and 203 for the data.
    const int far_index = int(m.g(hm::ges::kIndexSize)), far_data = int(m.g(hm::ges::kDataSize));
    EXPECT_EQ(grfd(nullptr, nullptr, nullptr, nullptr, nullptr, piece1, &far_index, &dp, &ri, &rd, &ier), 1);
    EXPECT_EQ(ier, 204);
    EXPECT_EQ(grfd(nullptr, nullptr, nullptr, nullptr, nullptr, piece1, &ip, &far_data, &ri, &rd, &ier), 1);
    EXPECT_EQ(ier, 203);
    EXPECT_EQ(hm::print(m), before);
}

// A damaged header that announces a piece 1 of a gigabyte is refused with the length the long
// field really holds, before any room is made for it.
TEST_P(ModelFileReads, ADetailHeaderAskingForMoreThanIsStoredIsRefusedBeforeRoomIsMade) {
    static auto* det = pdmtest::own_routine<unsigned char>("dmcdet");
    const host::Bound<decltype(dmgrfd)> grfd{"PDMODSTO", "DMGRFD"};
    // Pieces 2 and 3 are announced as empty, which is true, and the stored piece 1 has the 24
    // bytes of a detail. The announced length of piece 1 is the one thing wrong.
    std::string head(12, '\0');
    host::store_be32(head.data(), 1u << 30);
    const std::string p1(24, 'p');
    long_field("DETAIL04", "DETDATA4", {head, p1, "", ""}, {1, 1, 1});
    std::memcpy(det, "DETAIL04", 8);
    std::memcpy(det + 8, "DETDATA4", 8);
    std::memcpy(det + 24, qualified_.data(), 27);
    hm::Model& m = *hm::slot(2);
    const int ip = int(m.g(hm::ges::kIndexUsed)) + 1, dp = int(m.g(hm::ges::kDataUsed)) + 1;
    int piece1[6] = {}, ri = -1, rd = -1, ier = -1;
    const std::size_t high = host::arena_stats().high;
    EXPECT_EQ(grfd(nullptr, nullptr, nullptr, nullptr, nullptr, piece1, &ip, &dp, &ri, &rd, &ier), 1);
    EXPECT_EQ(ier, 16161);
    const host::HostArea g = host::gmacer();
    EXPECT_EQ(g.int_at(host::gm::kIntCount), 2);
    // The stored length comes first and the announced one second, the same order as for DMGRFM.
    EXPECT_EQ(g.int_at(host::gm::kInts), 24);
    EXPECT_EQ(g.int_at(host::gm::kInts + 4), 1 << 30);
    // The limit is 1 MiB, against the 1 GiB the header asks for, so room made from the header's
    // length could not pass unnoticed.
    EXPECT_LT(host::arena_stats().high - high, std::size_t{1} << 20);
    EXPECT_EQ(hm::print(m), before_);
    EXPECT_FALSE(host::dm::detail_conversion());
}

// Runs each test of the fixture once per database, with the dialect's name in the test name.
INSTANTIATE_TEST_SUITE_P(Backends, ModelFileReads,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
