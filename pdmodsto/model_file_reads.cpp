// A stored model file read straight into the current host model, and a detail's model file
// written with the data-format codes of this machine.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "host/callconv.h"
#include "host/dmhost/code_pages.h"
#include "host/dmhost/data_formats.h"
#include "host/dmhost/model_follow_ups.h"
#include "host/dmhost/stored_links.h"
#include "host/endian.h"
#include "host/model/routines.h"
#include "host/strings/strings.h"
#include "host/strings/names.h"
#include "host/dmhost/library_writes.h"
#include "host/dmdict/dmdict.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/lists/lists.h"
#include "host/mmsession/element_models.h"
#include "host/mmsession/mmsession.h"
#include "host/mmsession/model_load.h"
#include "host/mmsession/nicknames.h"
#include "host/mmsession/references.h"
#include "host/model/model.h"
#include "pdmodsto/detail_area.h"
#include "pdmodsto/entry.h"
#include "pdmodsto/entry_descriptors.h"
#include "pdmodsto/bindings.h"
#include "pdmodsto/model_loading.h"
#include "pdmodsto/pdmodsto.h"
#include "pdsqlcor/areas.h"
#include "host/dbdriver/dbca.h"

namespace pdmodsto {
namespace {

namespace hm = host::model;

using Open = int(const char*, const char*, const char*, int*, std::size_t, std::size_t, std::size_t);
// The writer dmbwdt uses these long-field calls in a fixed order: dmbiwf opens the field, dmbwlf
// adds one piece per call, dmrvlf fetches method and data, and dmbplf ends it. When a step in
// between fails, dmbpl2 closes the field instead; dmgrfm calls dmbpl2 too when it fails with a
// read still open.
const host::Bound<Open> dmbiwf{"PDSQLCOR", "DMBIWF"};
const host::Bound<int(const int*, const int*, int*)> dmbwlf{"PDSQLCOR", "DMBWLF"};
const host::Bound<int(int*)> dmbplf{"PDSQLCOR", "DMBPLF"};
const host::Bound<int(int*)> dmbpl2{"PDSQLCOR", "DMBPL2"};
const host::Bound<int(int*, char*, char*, char*, int*, std::size_t, std::size_t, std::size_t)> dmrvlf{"PDSQLCOR",
                                                                                                     "DMRVLF"};
const host::Bound<int(const char*, const char*, const int*, const int*, const char*, const int*, const int*,
                      const int*, const char*, qdb::Dbca*, std::size_t, std::size_t, std::size_t, std::size_t)>
    orwrif{"QDBFRONT", "ORWRIF"};
const host::Bound<int(const char*, const char*, const char*, char*, int*, char*, char*, char*, void*, int*,
                      std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t)>
    dmbrid{"PDQRYOBJ", "DMBRID"};

// Reads one piece of exactly n bytes into words of the model (asked with one byte more, so that
// a longer piece is told apart).
bool read_piece(LongFieldRead& lf, std::size_t n, bool one_more, int code, std::vector<unsigned char>& out,
                int* ier) {
    // The record's real length first: a damaged header may announce more than is stored.
    int got = 0;
    if (lf.next_length(&got, ier)) return true;
    // The stored length has to equal the announced one before n + 1 sizes the buffer, so the
    // allocation follows what is really stored and not what a damaged header claims.
    if (got != int(n)) return *ier = code, true;
    HostBuffer b(n + 1);
    if (!b.ok()) return *ier = host::post_error(host::err::kNoStorage), true;
    // With one_more the read asks for n + 1 bytes: for n = 800 it asks for 801, and a count of 801
    // then fails the next test instead of passing as a cut-off 800.
    if (lf.read(b.address(), int(n) + (one_more ? 1 : 0), &got, ier)) return true;
    if (got != int(n)) return *ier = code, true;
    out.assign(b.data(), b.data() + n);
    return false;
}

// Bytes are taken over unchanged as 8-byte words, and a remainder short of a word is dropped: 20
// bytes give 2 words, and the last 4 bytes are not copied.
void put_words(std::vector<hm::Word>& words, const std::vector<unsigned char>& bytes) {
    words.assign(bytes.size() / 8, 0);
    std::memcpy(words.data(), bytes.data(), words.size() * 8);
}

// A count of a file's read that is not the one expected: the code with both as parameters.
int wrong_count(int* ier, int code, int got, int want) {
    *ier = code;
    // Two integers go along as parameters, the count found first and the expected one second; the
    // other two parameter counts are 0. The result is 1, so a caller can return it directly as its
    // failure.
    const int ni = 2, ints[2] = {got, want}, nr = 0, nt = 0, tl = 0;
    guepar(ier, &ni, ints, &nr, nullptr, &nt, &tl, "", 0);
    return 1;
}

}  // namespace
}  // namespace pdmodsto

using namespace pdmodsto;

extern "C" {

// Replaces the content of the current model by a stored file. The pieces are read completely into
// local vectors, put into the model, checked there, and followed by the conversion and follow-up
// steps. Until before.keep() near the end, a failing step leaves through failed() and the backup
// puts the model back.
int dmgrfm(const void*, const char* coid, const char* compid, const char* datacomp, const char* qualified, const char* name,
           const char* key8, int* ier, std::size_t, std::size_t, std::size_t, std::size_t qualified_len,
           std::size_t name_len, std::size_t key_len) {
    static host::dmtrace::Block block = host::dmtrace::block("DMGRFM");
    const Entry t(block, "DMGRFM");
    char mark[16] = {};
    ldmwdeb(mark);
    *ier = 0;
    int number = 0;
    ldmvcur(&number);
    unsigned char asm4[4];
    const int four = 4, at = 0;
    int e = 0;
    // The four bytes read are not used; what counts is whether the read worked. If ASMDATAS cannot
    // be read, follow_up is set, which adds dmgrxm and dmgrum at the end and dmdtdc and dmdtex on
    // both ways out.
    const bool follow_up = giarea("ASMDATAS", &four, &at, asm4, &e, 8) != 0 || e != 0;
    if (follow_up) guerjo();
    char table[27], title[80], key[8];
    host::copy_out({qualified, std::min<std::size_t>(qualified_len, 27)}, table, 27);
    host::copy_out({name, std::min<std::size_t>(name_len, 80)}, title, 80);
    host::copy_out({key8, std::min<std::size_t>(key_len, 8)}, key, 8);

    hm::Model* m = hm::slot(hm::current());
    ModelBackup before(m);
    LongFieldRead lf;
    // A failure of this routine's own checks, with the stored and the announced length: told
    // under its name and with its values, whatever the look-ups before it or the closing of the
    // long field left in the error context.
    bool own = false;
    int lengths[2] = {0, 0};
    // The field is closed with a separate error variable, so the code that caused the failure
    // stays in *ier. The steps run before the own-check message is posted, because they could
    // otherwise leave their own context over it.
    const auto failed = [&] {
        if (lf.is_open()) {
            int closed = 0;
            dmbpl2(&closed);
        }
        if (follow_up) dmdtdc(), dmdtex();
        if (number != 2) set_switches(1, 2, 1);
        if (own) {
            host::set_gmacer_name("DMGRFM");
            // *ier is passed in as the code and so keeps its value; the call just attaches the
            // stored and the announced length to it.
            wrong_count(ier, *ier, lengths[0], lengths[1]);
        }
        ldmwfin(mark);
        return t.exit(1, ier);
    };
    if (!m) return *ier = host::post_error(host::mmsession::kNoModel), failed();
    int index_size = int(m->g(hm::ges::kIndexSize)), data_size = int(m->g(hm::ges::kDataSize));
    // A model memory without areas yet gets areas of the stored sizes grown; a failing read puts
    // its sizes back. Those sizes are measured in the long field first, so that a damaged header
    // cannot have areas made to what it announces.
    const bool bare = number == 2 && index_size == 1 && data_size == 1;
    int stored[3] = {0, 0, 0};
    if (bare && stored_piece_lengths(coid, datacomp, table, stored, ier)) return failed();
    FileHeader h;
    if (lf.open(coid, datacomp, table, ier) || read_header(lf, &h, ier)) return failed();
    if (bare && pieces_as_announced(h, stored, ier)) {
        // The difference of the codes serves as an index, which needs the three piece codes to be
        // consecutive. A mismatch in piece 2 gives 1, so stored[1] is reported against h.s1.
        const int piece = *ier - err::kPiece1, announced[3] = {h.s0, h.s1, h.s2};
        own = true;
        lengths[0] = stored[piece];
        lengths[1] = announced[piece];
        return failed();
    }
    // The header counts bytes and the model counts 8-byte words: s1 = 800 means 100 index words.
    const int wi = h.s1 / 8, wd = h.s2 / 8;
    if (bare) {
        // One word more than the file holds is asked for in both areas, for example 101 for 100
        // stored index words; dmgsiz turns these needs into the sizes handed to ldmxaz.
        const int grow_index = wi + 1, grow_data = wd + 1;
        int sizes[2] = {0, 0}, work = 0, current = 0;
        dmgsiz(&grow_index, &grow_data, &sizes[0], &sizes[1]);
        // The backup has to be taken before ldmxaz changes the areas; taken later, it would hold
        // the grown sizes and a failed read could not put the old ones back.
        before.take();
        if (mdlcur(&work, &current, ier) || ldmxaz(&work, &sizes[0], &sizes[1], ier)) return failed();
        // The sizes are fetched again because ldmxaz has just changed them, and the fit test below
        // must compare with the new ones.
        index_size = int(m->g(hm::ges::kIndexSize));
        data_size = int(m->g(hm::ges::kDataSize));
    }
    // A model that was not bare is not grown here: a file with more index or data words than its
    // sizes allow is refused before a piece is read.
    if (wi > index_size || wd > data_size) return no_fit({index_size, wi, data_size, wd}, ier), failed();

    std::vector<unsigned char> p1, p2, p3;
    // All three pieces must be in local memory before the model is touched, so a failure in piece
    // 3 cannot leave a mixture of old and new areas.
    if (read_piece(lf, std::size_t(h.s0), false, err::kPiece1, p1, ier) ||
        read_piece(lf, std::size_t(h.s1), true, err::kPiece2, p2, ier) ||
        read_piece(lf, std::size_t(h.s2), true, err::kPiece3, p3, ier))
        return failed();
    // For a bare model the backup already exists from before the growth; taking it a second time
    // would replace the old sizes by the grown ones.
    if (!before.taken()) before.take();
    put_global_block(*m, p1.data(), p1.size());
    put_words(m->indexe, p2);
    put_words(m->data, p3);
    // Words that do not hold together would break every later walk of the model.
    if (const std::string why = hm::check(*m); !why.empty()) {
        *ier = host::post_error(hm::err::kDamagedModel, {std::string_view(table, 27), why});
        return failed();
    }
    if (lf.close(ier)) return failed();
    const int zero = 0;
    giuvir(&zero);
    if (ldm3inj("        ", title, ier, 8, 80)) return failed();
    // The codes are asked for after the field is closed, in the same order as in read_detail_file;
    // their lengths, values and error go together to convert_codes, which decides whether the read
    // can go on.
    const LongFieldRead::Codes c = lf.codes();
    if (convert_codes(c.lengths, c.values, c.error, ier)) return failed();
    if (ldm2mla("DBMS", &zero, ier, 4)) return failed();
    if (number != 2) {
        ldm3v2s();
        set_switches(31, 40, 0);
    }
    if (follow_up && (dmgrxm(coid, compid, key, ier, 8, 8, 8) || dmgrum(ier))) return failed();
    if (number != 2) set_switches(1, 4, 1);
    if (follow_up) dmdtdc(), dmdtex();
    // From here on the new content stays. This must come after the last step that can fail, since
    // a return before it puts the former model back.
    before.keep();
    ldmwok(mark);
    return t.exit(0, ier);
}

// Writes a detail as a model file of a 12-byte header and three pieces, in the layout
// read_detail_file expects, then records this machine's three data-format codes with orwrif. Index
// and data are given as counts of 8-byte words.
int dmbwdt(const char* coid, const char* compid, const char* qualified, const int* value4, const void* index,
           const int* index_words, const void* data, const int* data_words, void* dbca, int* ier, std::size_t,
           std::size_t, std::size_t qualified_len) {
    static host::dmtrace::Block block = host::dmtrace::block("DMBWDT");
    const Entry t(block);
    *ier = 0;
    // Negative counts are refused before they are turned into unsigned byte lengths, where they
    // would become huge. The smaller count is reported: with -3 and 5 the message carries -3.
    if (*index_words < 0 || *data_words < 0)
        return *ier = host::post_error(host::err::kBadLength, {}, {std::min(*index_words, *data_words)}), t.exit(1, ier);
    char table[27];
    host::copy_out({qualified, std::min<std::size_t>(qualified_len, 27)}, table, 27);
    const std::size_t ib = 8 * std::size_t(*index_words), db = 8 * std::size_t(*data_words);
    // One host buffer serves the header and the pieces in turn, so it has the size of the largest;
    // the minimum of 24 covers the header and piece 1 when index and data are empty.
    HostBuffer b(std::max<std::size_t>({24, ib, db}));
    if (!b.ok()) return *ier = host::post_error(host::err::kNoStorage), t.exit(1, ier);
    bool open = true;
    const auto failed = [&] {
        if (open) {
            int own = 0;
            dmbpl2(&own);
        }
        return t.exit(1, ier);
    };
    // If the opening itself fails there is nothing to close, so open is cleared first and failed()
    // skips dmbpl2.
    if (dmbiwf(coid, compid, table, ier, 8, 8, 27)) return open = false, failed();
    // dmbwlf takes a 32-bit address, so the bytes are first copied into the host buffer. With n =
    // 0 the copy is skipped but the piece is still written, because the reader expects three
    // pieces after the header.
    const auto write = [&](const void* from, std::size_t n) {
        if (from != b.data() && n) std::memcpy(b.data(), from, n);
        const int address = b.address(), len = int(n);
        return dmbwlf(&address, &len, ier) != 0;
    };
    unsigned char head[12], piece1[24] = {};
    // The header holds big-endian byte lengths: 10 index words and 5 data words give 24, 80 and
    // 40.
    host::store_be32(head, 24);
    host::store_be32(head + 4, std::uint32_t(ib));
    host::store_be32(head + 8, std::uint32_t(db));
    host::store_be32(piece1, std::uint32_t(*index_words));
    host::store_be32(piece1 + 4, std::uint32_t(*data_words));
    host::store_be32(piece1 + 8, std::uint32_t(*value4));
    const std::span<const hm::Word> toler = hm::toler();
    const std::size_t unit = std::size_t(hm::decale(5)) + 14;
    // The position counts from 1, hence the - 1. If it lies outside the table, bytes 16 to 23 of
    // piece 1 stay zero; read_detail_file later copies these same bytes into the detail area.
    if (unit >= 1 && unit <= toler.size()) std::memcpy(piece1 + 16, &toler[unit - 1], 8);
    if (write(head, 12) || write(piece1, 24) || write(index, ib) || write(data, db)) return failed();
    int o1 = 0, o2 = 0, o3 = 0, codes[3];
    getcom2(&o1, &o2, &o3, &codes[0], &codes[1], &codes[2]);
    char method[8], mdata[254], father[8];
    int mlen = 0, e = 0;
    // Method and data are fetched before dmbplf ends the field; orwrif needs them afterwards to
    // say which stored file the codes belong to.
    dmrvlf(&mlen, method, mdata, father, &e, 8, sizeof mdata, 8);
    open = false;
    if (dmbplf(ier) || *ier) return t.exit(1, ier);
    const CodeColumns columns;
    const int count = 3, vl[3] = {4, 4, 4}, most = 4;
    char values[12];
    for (int i = 0; i < 3; ++i) host::store_be32(values + 4 * i, std::uint32_t(codes[i]));
    qdb::Dbca* ca = static_cast<qdb::Dbca*>(dbca);
    orwrif(method, mdata, &mlen, &count, columns.names, columns.lengths, vl, &most, values, ca, 8, sizeof mdata, 30, 12);
    *ier = ca->dbcod;
    return t.exit(*ier != 0, ier);
}

}  // extern "C"

namespace pdmodsto {
namespace {


// Room for n words from position pos (from 1) of an area that holds used words of at most size.
bool room_for(std::vector<hm::Word>& area, std::int64_t used, std::int64_t size, int pos, int n) {
    // The sums are made in 64 bits so that large positions cannot overflow. With size 20 and n =
    // 5, position 16 passes this last test (15 + 5 = 20) and position 17 is refused (21).
    if (pos < 1 || used + n - 1 > size || std::int64_t(pos) - 1 + n > size) return false;
    // The vector may hold fewer words than the model's size permits, so it is lengthened with zero
    // words when needed and is not shortened.
    if (area.size() < std::size_t(pos - 1 + n)) area.resize(std::size_t(pos - 1 + n), 0);
    return true;
}

// Shared by both detail readers and handed on by address: 1 once read_detail_file has worked out
// the codes, 0 after a failed read.
char conversion_flag = 0;

// The conversion block of a failed read is reset.
void reset_conversion() {
    conversion_flag = 0;
    inicom1(&conversion_flag);
}

// A stored detail's file read into the model at the index and data positions given: the header,
// piece 1 (its first six words into piece1), the index entries and the data words; then the
// long field's data-format codes make the conversion block. The model is put back on failure.
bool read_detail_file(hm::Model* m, const char* coid, const char* datacomp, const char* table, int* piece1,
                      const int* index_position, const int* data_position, int* index_words, int* data_words,
                      int* ier) {
    namespace da = detail_area;
    ModelBackup before(m);
    LongFieldRead lf;
    if (lf.open(coid, datacomp, table, ier)) return true;
    // One byte more than the header's 12 is asked for, so a longer first record shows up as a
    // count of 13 and is refused.
    HostBuffer head(13);
    int got = 0;
    if (lf.read(head.address(), 13, &got, ier)) return true;
    if (got != 12) return wrong_count(ier, err::kHeader, got, 12);
    const int s0 = std::int32_t(host::load_be32(head.data())), s1 = std::int32_t(host::load_be32(head.data() + 4)),
              s2 = std::int32_t(host::load_be32(head.data() + 8));
    if (s1 < 0 || s2 < 0) return wrong_count(ier, err::kHeader, got, 12);
    // Piece 1 may be longer than 24 bytes but not shorter: 24 bytes are copied to the caller, and
    // bytes 16 to 23 go to the detail area.
    if (s0 < 24) return wrong_count(ier, err::kDetailPiece1, s0, 24);
    std::vector<unsigned char> p1, p2, p3;
    const auto piece = [&](int n, int code, std::vector<unsigned char>& out) {
        // The record's real length first: a damaged header may announce more than is stored.
        int stored = 0;
        if (lf.next_length(&stored, ier)) return true;
        if (stored != n) return wrong_count(ier, code, stored, n), true;
        HostBuffer b(std::size_t(n) + 1);
        int count = 0;
        if (!b.ok()) return *ier = host::post_error(host::err::kNoStorage), true;
        if (lf.read(b.address(), n + 1, &count, ier)) return true;
        if (count != n) return wrong_count(ier, code, count, n), true;
        out.assign(b.data(), b.data() + n);
        return false;
    };
    if (piece(s0, err::kPiece1, p1)) return true;
    // The caller's array holds the six words of a detail's piece 1.
    std::memcpy(piece1, p1.data(), 24);
    const int wi = s1 / 8, wd = s2 / 8;
    // The backup comes just before the first change, since room_for may already lengthen the index
    // area.
    before.take();
    if (!room_for(m->indexe, m->g(hm::ges::kIndexUsed), m->g(hm::ges::kIndexSize), *index_position, wi))
        return *ier = err::kNoIndex, true;
    if (piece(s1, err::kPiece2, p2)) return true;
    std::memcpy(m->indexe.data() + (*index_position - 1), p2.data(), std::size_t(wi) * 8);
    // The index entries are already in the model at this point, so a refusal for lack of data room
    // depends on the backup to take them out again.
    if (!room_for(m->data, m->g(hm::ges::kDataUsed), m->g(hm::ges::kDataSize), *data_position, wd))
        return *ier = err::kNoData, true;
    if (piece(s2, err::kPiece3, p3)) return true;
    std::memcpy(m->data.data() + (*data_position - 1), p3.data(), std::size_t(wd) * 8);
    *index_words = wi;
    *data_words = wd;
    // Piece 1 and both word counts have been handed out by now, so a caller must go by the result
    // and not by these values when a later step fails.
    if (lf.close(ier)) return true;
    std::memcpy(da::at(73), p1.data() + 16, 8);

    const LongFieldRead::Codes c = lf.codes();
    if (c.error != 0 && c.error != 5020) return *ier = c.error, true;
    int codes[6] = {c.values[0], c.values[1], c.values[2], 0, 0, 0};
    // Error 5020 and a null first code (length -2) are not failures: the codes then come from
    // orrcdp instead of from the file's own row.
    if (c.error == 5020 || c.lengths[0] == -2) {
        if (orrcdp(&codes[0], &codes[1], &codes[2], ier)) return true;
    }
    const int reading = 1;
    int differ = 0;
    // The first three codes go in and the last three come back, so that inicom2 receives both sets
    // in one array of six. Direction 1 is the reading one; dmgwfm passes 2 when writing.
    if (orcptr(&reading, &codes[0], &codes[1], &codes[2], &differ, &codes[3], &codes[4], &codes[5], ier))
        return true;
    conversion_flag = 1;
    inicom2(&conversion_flag, codes);
    before.keep();
    return false;
}

}  // namespace
}  // namespace pdmodsto

extern "C" {

// Reads the detail whose identifiers and table already stand in the shared detail area, which
// dmgrf2 fills through set_target in its own run. The unnamed arguments are not looked at.
int dmgrfd(const void*, const void*, const void*, const void*, const void*, int* piece1, const int* index_position,
           const int* data_position, int* index_words, int* data_words, int* ier) {
    static host::dmtrace::Block block = host::dmtrace::block("DMGRFD");
    const Entry t(block);
    namespace da = detail_area;
    *ier = 0;
    da::set_error(0);
    hm::Model* m = hm::slot(hm::current());
    if (!m) return *ier = host::post_error(host::mmsession::kNoModel), reset_conversion(), t.exit(1, ier);
    char coid[8], datacomp[8], table[27];
    // Local copies are used because read_detail_file writes into the same detail area while it
    // works.
    std::memcpy(coid, da::object_id(), 8);
    std::memcpy(datacomp, da::third_id(), 8);
    std::memcpy(table, da::table(), 27);
    if (read_detail_file(m, coid, datacomp, table, piece1, index_position, data_position, index_words, data_words,
                         ier))
        return reset_conversion(), t.exit(1, ier);
    return t.exit(0, ier);
}

// Finds a detail's file by name and reads it: the descriptor gives the table, dmbrid gives the
// stored row, and read_detail_file does the reading. A failure is recorded in the detail area as
// well as in *ier.
int dmgrf2(const int* model, const int* detail, const char* name_arg, int* piece1, const int* index_position,
           const int* data_position, int* index_words, int* data_words, int* ier, std::size_t name_len) {
    static host::dmtrace::Block block = host::dmtrace::block("DMGRF2");
    const Entry t(block);
    namespace da = detail_area;
    constexpr int kNoKey = 16187, kOtherName = 16173;
    *ier = 0;
    da::set_error(0);
    bool declared = false;
    const auto failed = [&] {
        // Once dmccev has succeeded it must be matched by dmcrev on every way out; the separate
        // error variable keeps the first failure's code in *ier.
        if (declared) {
            const int one = 1;
            int own = 0;
            dmcrev(&one, &own);
        }
        da::set_error(*ier);
        reset_conversion();
        return t.exit(1, ier);
    };
    if (giuchg(model, ier)) return failed();
    hm::Model* m = hm::slot(hm::current());
    if (!m) return *ier = host::post_error(host::mmsession::kNoModel), failed();
    char name[16];
    host::copy_out({name_arg, std::min<std::size_t>(name_len, 16)}, name, 16);
    // The stored object of the detail is the one its descriptor of the detail's key names.
    const std::string key = "1" + std::string(name, 16);
    pdmod::EntryDescriptor d;
    // A negative result is a failed search with its error in *ier; 0 means that no descriptor has
    // this key, which gets its own message with the key in it.
    const int at = pdmod::find_entry_descriptor(detail, key, &d, ier);
    if (at < 0) return failed();
    if (at == 0) return *ier = host::post_error(kNoKey, {key}), failed();
    char env[8], table[18];
    int split = 0;
    if (dbc2ex(d.table2, env, table, &split, 27, 8, 18))
        return *ier = host::post_error(err::kText, {std::string_view(d.table2, 27)}, {split}), failed();
    const int one = 1;
    if (dmccev(&one, d.table2, ier, 27)) return failed();
    declared = true;
    for (const char* view : {"VELKA_DETAIL      ", "PART_LIST         "})
        if (pdmod::dmgcvu(env, view, "S", ier, 8, 18, 1) == 1) return failed();
    if (pdmod::dmgcvu("VELKA   ", "MAP_LIB           ", "S", ier, 8, 18, 1) == 1) return failed();
    char nickname[80], type[1], datacomp[8], datatable[18];
    int version = 0;
    // The row read reports into an error pair: the module's own.
    pdsql::ErrorPair& ca = pdsql::areas().dmcerr;
    if (dmbrid(d.record + 16, d.record + 24, "&$VIEWS_VELKA_DETAIL       ", nickname, &version, type, datacomp,
               datatable, &ca, ier, 8, 8, 27, 80, 1, 8, 18))
        return failed();
    char qualified[27];
    // Both parts lose their trailing blanks before they are joined: \"PROD\" and \"DETAILS\" give
    // \"PROD.DETAILS\", padded to 27. The longest case, 8 + 1 + 18 characters, fits exactly.
    host::copy_out(std::string(host::rtrim({env, 8})) + "." + std::string(host::rtrim({datatable, 18})), qualified,
                   27);
    da::set_target(d.record + 16, datacomp, {qualified, 27});
    host::copy_out("DATABASE", host::dm::lbbcat().data() + host::dm::kCatalogueLibrary, host::dm::kLibraryName);
    // The row found must carry exactly the name asked for, followed by 64 blanks; otherwise the
    // descriptor led to another object and its file is not read.
    if (std::string_view(nickname, 80) != std::string(name, 16) + std::string(64, ' '))
        return *ier = host::post_error(kOtherName, {std::string_view(nickname, 80), std::string_view(name, 16)}),
               failed();
    if (read_detail_file(m, d.record + 16, datacomp, qualified, piece1, index_position, data_position, index_words,
                         data_words, ier))
        return failed();
    // Cleared before the call, so that a failing dmcrev is not followed by a second one in
    // failed().
    declared = false;
    if (dmcrev(&one, ier)) return failed();
    return t.exit(0, ier);
}

}  // extern "C"
