// The current host model written into the database as a stored model file: a 12-byte header of
// the byte lengths of its three pieces, then its global block, index area and data area, with
// the library details, relations, data-format codes and last repository around it.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "host/dmdict/dmdict.h"
#include "host/dmhost/code_pages.h"
#include "host/dmhost/data_formats.h"
#include "host/dmhost/dmhost.h"
#include "host/dmhost/model_saving.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/strings/strings.h"
#include "pdmodsto/bindings.h"
#include "pdmodsto/model_storage.h"
#include "pdmodsto/pdmodsto.h"
#include "pdstream/trace.h"

namespace {

using pdstream::Traced;

constexpr int kBadName = 16410, kLongFieldBroken = 16758, kFrontEndFull = 110;
// The name under which mdlsav keeps, gives back and forgets the saved memory. It is exactly 16
// characters with its two blanks, the length passed in those calls.
constexpr char kMemoryCopy[] = "MEMORY__DMGWFM  ";

using pdmod::LongField;

// Codes of the last conversion query: what the information row records (0 before any query).
int target_codes[3] = {0, 0, 0};

bool name_refused(const char* text, int len, int* code) {
    int cls = 0, sig = 0;
    *code = 0;
    return crktst(text, &len, &cls, &sig, code, std::size_t(len)) != 0;
}

// The error of a name refused, with the code pending before and the name as parameters.
int refused_name(int* ier, int pending, std::string_view name) {
    *ier = host::post_error(kBadName, {name}, {pending});
    return 1;
}

// Writes n bytes from host storage as one piece of the long field open for writing.
bool write_piece(const void* from, std::size_t n, int* ier) {
    // The data must lie where a 32-bit host address can reach it, which is why dmlwfm copies the
    // model's vectors into arena storage before calling this.
    const int address = int(host::a32(from)), length = int(n);
    return pdmod::dmbwlf(&address, &length, ier) != 0;
}

}  // namespace

namespace pdmod {

// Builds a quoted text from a storage method and a location. Depending on the method it takes the
// start of the location, the name of its last directory, or the path up to its last slash.
std::string repository_value(std::string_view method, std::string_view location) {
    // The value is substituted into statements as a literal: a quote is doubled, and the piece
    // taken only as far as keeps the whole within the variable's 254 characters (a doubled quote
    // whole), so that the closing quote and the blanks after it always stand.
    const auto literal = [](std::string head, std::string_view piece, std::size_t blanks) {
        // One character is set aside for the closing quote besides the blanks: with 2 blanks the
        // head may grow to 251 characters, with none to 253.
        const std::size_t room = 254 - blanks - 1;
        for (char c : piece) {
            const std::size_t n = c == '\'' ? 2 : 1;
            if (head.size() + n > room) break;
            head.append(n, c);
        }
        return head + "'" + std::string(blanks, ' ');
    };
    const std::string m(method.substr(0, 8));
    // Seven characters of the method are compared, so the eighth does not matter. A location of
    // \"PROD.FILES\" gives 'DBLQLM.PROD.FILES' and two blanks.
    if (method.substr(0, 7) == "DBLFQLM") return literal("'DBLQLM.", location.substr(0, 27), 2);
    const std::size_t last = location.rfind('/');
    if (method.substr(0, 7) == "ROVODAD") {
        std::string_view part;
        if (last != std::string_view::npos && last > 0) {
            // The part between the last two slashes is taken: \"/u/models/a.dat\" has them at 2
            // and 9 and gives \"models\". With a single slash, as in \"models/a.dat\", the part
            // starts at the beginning; without a slash it stays empty.
            const std::size_t before = location.rfind('/', last - 1);
            part = location.substr(before == std::string_view::npos ? 0 : before + 1,
                                   last - (before == std::string_view::npos ? 0 : before + 1));
        }
        return literal("'ROVODAD.", part, 2);
    }
    std::string_view part;
    if (last != std::string_view::npos) {
        // The last slash is kept and the file name dropped: \"/u/models/a.dat\" gives
        // \"/u/models/\". Without a slash the whole location is used, except for the two methods
        // named below, which then get an empty part.
        part = location.substr(0, last + 1);
    } else if (m != "DBLFAIX " && m != "DUVORUV ") {
        part = location;
    }
    std::string padded = m;
    padded.resize(8, ' ');
    return literal("'" + padded + ".", part.substr(0, 244), 0);
}

}  // namespace pdmod

extern "C" {

// Writes the current model as one long field: the name is checked, the three used areas are
// measured, and header and pieces go out through a single arena buffer. Nothing is opened until
// the areas are known to lie within the model.
int dmlwfm(const char* coid, const char* compid, const char* qtable, const int* model_index, const int* index_pos,
           const int* data_pos, int* ier, std::size_t, std::size_t, std::size_t qtable_len) {
    static host::dmtrace::Block block = host::dmtrace::block("DMLWFM");
    *ier = 0;
    Traced t(block);
    if (t.level() >= 3) {
        char line[64];
        std::string ids;
        for (const char* id : {coid, compid}) {
            if (!ids.empty()) ids += ' ';
            for (int i = 0; i < 8; ++i) {
                std::snprintf(line, sizeof line, "%02X", static_cast<unsigned char>(id[i]));
                ids += line;
            }
        }
        std::printf("--> COID  , COMPIG : \n%s\n--> NOMVLF=%.27s\n", ids.c_str(), qtable);
    }
    char qualified[27];
    host::copy_out({qtable, std::min<std::size_t>(qtable_len, 27)}, qualified, sizeof qualified);
    // The request gives the environment blank-padded before the "."; the name is checked as it
    // stands joined.
    char joined[27];
    {
        const std::string_view q(qualified, 27);
        const std::size_t dot = q.find('.');
        // \"PROD    .FILES\" becomes \"PROD.FILES\" for the check. The padded form is the one
        // passed on to dmbiwf and shown in the message.
        std::string j = dot == std::string_view::npos
                            ? std::string(q)
                            : std::string(host::rtrim(q.substr(0, dot))) + std::string(q.substr(dot));
        host::copy_out(j, joined, sizeof joined);
    }
    int code = 0;
    if (name_refused(joined, 27, &code)) {
        *ier = host::post_error(kBadName, {std::string_view(qualified, 27)});
        return t.exit(1, ier);
    }
    verele();
    const int on = 1, off = 0;
    giujel(&on);
    bool open = false;
    host::A32 scratch = 0;
    // The common way out after giujel has been switched on: it switches it off, closes a field
    // still open and frees the buffer. Error 110 is replaced by the broken-field message, with 110
    // as its parameter.
    const auto failed = [&] {
        giujel(&off);
        if (open) {
            // The long field is not left open for the next write of the session.
            int own = 0;
            pdmod::dmbpl2(&own);
        }
        if (scratch) host::arena_free(scratch);
        if (*ier == kFrontEndFull) *ier = host::post_error(kLongFieldBroken, {}, {kFrontEndFull});
        return t.exit(1, ier);
    };
    const int n = host::model::current();
    const host::model::Model* m = host::model::slot(n);
    if (!m) {
        *ier = host::post_error(host::model::err::kBadSlot, {}, {n});
        return failed();
    }
    // The three pieces, from the positions given, as far as the model says it uses them.
    const std::size_t g0 = std::size_t(std::max(*model_index, 0)), i0 = std::size_t(std::max(*index_pos, 0)),
                      d0 = std::size_t(std::max(*data_pos, 0));
    // The global block runs from its position to the end of the vector. A position at or past the
    // end gives 0 words, which the test below refuses.
    const std::size_t gw = m->ges.size() > g0 ? m->ges.size() - g0 : 0;
    const std::size_t iw = std::size_t(std::max<std::int64_t>(m->g(host::model::ges::kIndexUsed), 0));
    const std::size_t dw = std::size_t(std::max<std::int64_t>(m->g(host::model::ges::kDataUsed), 0));
    // Index and data may end at the last word but not beyond it. The limit on the sum also keeps
    // each of the three byte lengths within a signed 32-bit integer, the form write_piece passes
    // on.
    if (gw == 0 || i0 + iw > m->indexe.size() || d0 + dw > m->data.size() || 8 * (gw + iw + dw) > 0x7fffffffu) {
        *ier = host::post_error(host::model::err::kModelBroken, {"the used areas lie beyond the model's words"}, {n});
        return failed();
    }
    if (pdmod::dmbiwf(coid, compid, qualified, ier, 8, 8, 27)) return failed();
    open = true;
    const std::size_t s0 = 8 * gw, s1 = 8 * iw, s2 = 8 * dw;
    // One buffer is reused for the header and the pieces, so the largest decides its size; 12
    // bytes are the least, for the header.
    scratch = host::arena_alloc(std::max({s0, s1, s2, std::size_t{12}}));
    if (scratch == 0) {
        *ier = host::post_error(host::model::err::kModelFull);
        return failed();
    }
    unsigned char* room = host::ptr_as<unsigned char>(scratch);
    host::store_be32(room, std::uint32_t(s0));
    host::store_be32(room + 4, std::uint32_t(s1));
    host::store_be32(room + 8, std::uint32_t(s2));
    if (write_piece(room, 12, ier)) return failed();
    const struct {
        const host::model::Word* from;
        std::size_t bytes;
    } pieces[] = {{m->ges.data() + g0, s0}, {m->indexe.data() + i0, s1}, {m->data.data() + d0, s2}};
    for (const auto& p : pieces) {
        // An empty area is not copied but is still written as a piece of length 0, so that the
        // file has its three pieces after the header.
        if (p.bytes) std::memcpy(room, p.from, p.bytes);
        if (write_piece(room, p.bytes, ier)) return failed();
    }
    host::arena_free(scratch);
    // Both marks are cleared before dmbplf, so that if it fails, failed() neither frees the buffer
    // again nor closes the field a second time.
    scratch = 0;
    open = false;
    if (pdmod::dmbplf(ier)) return failed();
    *ier = 0;
    giujel(&off);
    return t.exit(0, ier);
}

// Runs a model save in order: library details, relations, the model file, the last repository and
// the code row. The memory may be converted to the target's codes for the file and is given back
// afterwards.
int dmgwfm(const int* model, const int* write, const char* coid, const char* compid, const char* repcompid,
           const char* qtable, const int* save, const int* existing, const int* word4, const char* library,
           const int* option, void* dbca, int* ier, std::size_t, std::size_t, std::size_t, std::size_t,
           std::size_t library_len) {
    static host::dmtrace::Block block = host::dmtrace::block("DMGWFM");
    static LongField context, kept;
    static int detail_option = 0, rolled_out = 0, memory_saved = 0, convert = 0;
    Traced t(block);
    *ier = 0;
    detail_option = 0;
    rolled_out = 0;
    char lib[8];
    host::copy_out({library, std::min<std::size_t>(library_len, 8)}, lib, sizeof lib);
    // Failures of the environment and project queries skip the roll-back and the memory copy.
    bool restore = true;
    const auto failed = [&] {
        // The undo steps report into variables of their own, so *ier still holds the failure that
        // led here. The saved memory is first given back and then forgotten.
        if (restore && rolled_out) {
            int own = 0;
            rollin(&own);
            rolled_out = 0;
        }
        if (restore && memory_saved) {
            int own = 0;
            const int give_back = 2, forget = 3;
            mdlsav(&give_back, kMemoryCopy, &own, 16);
            mdlsav(&forget, kMemoryCopy, &own, 16);
            memory_saved = 0;
        }
        int own = 0;
        envfre("DATMGT01", &own, 8);
        return t.exit(1, ier);
    };
    const auto name_failed = [&](int pending) {
        restore = false;
        refused_name(ier, pending, {lib, 8});
        return failed();
    };
    if (giuchg(model, ier)) return failed();

    char detail[64];
    {
        static const char key[] = "VLKQLMA.LIBRARY_DETAIL";
        const int key_len = int(sizeof key - 1), cap = 18;
        int len = 0;
        std::memset(detail, ' ', sizeof detail);
        // A setting that cannot be read counts as \"NO\", and the failed query is then cleared so
        // that it does not fail the save.
        if (g7aquv(key, &key_len, "STRING", detail, &cap, &len, ier, sizeof key - 1, 6, sizeof detail)) {
            host::copy_out("NO", detail, sizeof detail);
            guerjo();
            *ier = 0;
        }
    }
    // The blank is part of the comparison: the padded value \"NO\" matches, a longer word such as
    // \"NONE\" does not. Without a match dmgwdm is not called.
    if (std::memcmp(detail, "NO ", 3) == 0) {
        detail_option = *option;
        // The model write entry names no library (blanks or NULs): only a name given is checked.
        int code = 0;
        const bool named = std::any_of(lib, lib + 8, [](char c) { return !host::is_pad(c); });
        if (named && name_refused(lib, 8, &code)) return name_failed(code);
        if (dmgwdm(lib, word4, &detail_option, &rolled_out, dbca, ier, 8)) return failed();
    }

    char owner[8];
    int project = 0;
    if (dmcqow(owner, ier, 8)) return restore = false, failed();
    // No current project, or none for the owner: the write goes on without; any other failure
    // of the query fails it (the query gives the value 0 whenever it fails).
    if (pdmod::gpiqpt(owner, &project, ier, 8)) {
        if (*ier != 16602) return restore = false, failed();
        project = 0;
        guerjo();
        *ier = 0;
    } else if (project == 0) {
        guerjo();
        *ier = 0;
    }
    // With a project, the context is noted before dmgwxm and put back after it, so that the steps
    // that follow work in the same context as before.
    if (project != 0 && context.read(ier)) return failed();

    if (dmgwxm(coid, compid, existing, word4, lib, dbca, ier, 8, 8, 8)) return failed();
    if (project != 0 &&
        context.restore(ier))
        return failed();
    // With a write flag of 0 the work ends here: details and relations have been handled, but no
    // model file and no code row are written.
    if (*write == 0) {
        *ier = 0;
        return t.exit(0, ier);
    }

    {
        int out = 0;
        const int mode = 0;
        char name[80];
        std::memset(name, ' ', sizeof name);
        if (giuwri(&mode, model, "DATABASE", name, save, &out, ier, 8, 80)) return failed();
    }
    convert = 0;
    if (trcact() != 0) {
        if (context.read(ier)) return failed();
        const int direction = 2;
        int source[3] = {0, 0, 0};
        if (orcptr(&direction, &source[0], &source[1], &source[2], &convert, &target_codes[0], &target_codes[1],
                   &target_codes[2], ier))
            return failed();
        if (convert) {
            if (trccds(source, target_codes, ier)) return failed();
            const int keep = 1;
            // The copy has to exist before vlkamem converts the memory, and memory_saved is set
            // once it does, so that failed() gives back a copy that was really made.
            if (mdlsav(&keep, kMemoryCopy, ier, 16)) return failed();
            memory_saved = 1;
            if (vlkamem(ier)) return failed();
        }
    }
    // Keeps the context as it stood before the file was written; it is compared below with the one
    // read after the write.
    kept = context;

    {
        const int at_model = host::model::decale(2), at_index = host::model::decale(21),
                  at_data = host::model::decale(17);
        if (dmlwfm(coid, repcompid, qtable, &at_model, &at_index, &at_data, ier, 8, 8, 27)) return failed();
    }
    if (context.read(ier)) return failed();

    {
        static const char key[] = "VLKQLMA.UPDATE.C_LAST_REPOSITORY";
        const int key_len = int(sizeof key - 1), cap = 4;
        int value = 0, len = 0, own = 0;
        char raw[4] = {0, 0, 0, 0};
        if (g7aquv(key, &key_len, "LOGICAL", raw, &cap, &len, &own, sizeof key - 1, 7, sizeof raw) == 0) {
            std::memcpy(&value, raw, 4);
        } else {
            guerjo();
        }
        // The length is held between 0 and 256 before it is used for the comparison and the text,
        // so a negative length compares nothing.
        const std::size_t n = std::size_t(std::clamp(context.length, 0, 256));
        if (value != 0 && std::memcmp(context.data, kept.data, n) != 0) {
            const std::string v = pdmod::repository_value({context.method, 8}, {context.data, n});
            char name[27], text[256];
            std::memset(name, ' ', sizeof name);
            // Both texts start with a 2-byte big-endian length. The name has 22 characters, so 24
            // of the 27 bytes are used; the value is cut at 254 to fit 256 with its length.
            host::store_be16(name, 22);
            std::memcpy(name + 2, "$VALUE_CLASTREPOSITORY", 22);
            std::memset(text, ' ', sizeof text);
            const std::size_t vn = std::min<std::size_t>(v.size(), 254);
            host::store_be16(text, std::uint16_t(vn));
            std::memcpy(text + 2, v.data(), vn);
            const int pool = 2;
            // The pending error is read before dmparw runs, because that call may change it and
            // the message is to show the earlier one.
            const int pending = host::pending_error();
            if (pdmod::dmparw(&pool, name, text, ier, sizeof name, sizeof text)) return name_failed(pending);
        }
    }

    // The conversion was needed for the written file alone, so the session gets its former memory
    // back and the copy is dropped.
    if (convert) {
        const int give_back = 2, forget = 3;
        if (mdlsav(&give_back, kMemoryCopy, ier, 16)) return failed();
        if (mdlsav(&forget, kMemoryCopy, ier, 16)) return failed();
        memory_saved = 0;
    }

    {
        static const char names[3][30] = {"PAGE_CODE                    ", "FLOAT_CODE                   ",
                                          "ENDIANS_CODE                 "};
        const int lengths[3] = {9, 10, 12}, value_lengths[3] = {4, 4, 4}, count = 3, room = 4;
        char values[12];
        // If no conversion query ran in this call, the codes are those of the last one, or 0 if
        // there has been none.
        for (int i = 0; i < 3; ++i) host::store_be32(values + 4 * i, std::uint32_t(target_codes[i]));
        qdb::Dbca own{};
        pdmod::orwrif(context.method, context.data, &context.length, &count, &names[0][0], lengths, value_lengths,
                      &room, values, &own, 8, 256, sizeof names[0], 4);
        if (int code = own.dbcod; code != 0) {
            *ier = code;
            return failed();
        }
    }
    *ier = 0;
    return t.exit(0, ier);
}

}  // extern "C"
