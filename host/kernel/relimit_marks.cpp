// Relimit marks and the kernels that give their faces and curves.
#include "host/kernel/relimit_marks.h"

#include <string>
#include <vector>

#include "host/journal/journal.h"
#include "host/kernel/declared.h"
#include "host/kernel/skin_kernels.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/model/skins.h"

namespace {

using host::kernel::MeshRecord;
using host::model::Model;
using host::model::Word;

// Two integers go into a word, the first at byte 0 and the second at byte 4; an odd count is
// rounded up. Five integers take (5 + 1) / 2 = 3 words, and integer 3 lands in word 1 at byte 4.
std::vector<Word> mark_words(const std::vector<std::int32_t>& ints) {
    std::vector<Word> block((ints.size() + 1) / 2);
    for (std::size_t i = 0; i < ints.size(); ++i) host::model::set32(block[i / 2], (i % 2) * 4, ints[i]);
    return block;
}

// Gives a mark a longer block under its own number: the new record takes the mark's place in the
// index, with the attributes the mark had.
int rewrite_mark(Model& m, int mark, const std::vector<std::int32_t>& ints) {
    // Taken as a copy before the index changes: afterwards the mark's number leads to the new
    // record, and the old attributes could no longer be reached through it.
    const host::model::Header before = host::model::header(host::model::record(m, mark));
    int made = 0;
    if (int code = host::model::add_element(m, host::kernel::kFilletMesh, host::kernel::kRelimitMarkForm,
                                            mark_words(ints), &made))
        return code;
    // This relies on the new element holding the last index entry. With mark 7 and a new element
    // 20, entry 7 takes over the new record, entry 20 is dropped and the used count goes back to
    // 19. Without the removal two numbers would share one record. If adding the element fails, the
    // mark is still as it was.
    m.indexe[std::size_t(mark) - 1] = m.indexe[std::size_t(made) - 1];
    m.indexe.pop_back();
    m.set_g(host::model::ges::kIndexUsed, static_cast<std::int64_t>(m.indexe.size()));
    host::model::set_attributes(host::model::record(m, mark), before);
    return 0;
}

// The 4-byte entries of a list, for a key.
int list_entries(int list, std::vector<int>& out, int* ier) {
    out.clear();
    int size = 0, count = 0;
    if (gusinf(&list, &size, &count, ier)) return host::kFailed;
    // The entries are read below as 4-byte handles, so a list of any other entry size is refused.
    if (size != 4) return host::model::refuse(ier, host::model::err::kWrongKind, {}, {list, size});
    for (int i = 1; i <= count; ++i) {
        int v = 0;
        if (host::read_handle(list, i, &v, ier)) return host::kFailed;
        out.push_back(v);
    }
    return host::kOk;
}

// Frees the played lists from position `from` on: 1 spares the first, which has gone to the
// caller, and 0 frees them all. Errors of the freeing go into a local word, so they don't cover
// the caller's own.
void free_played(const host::kernel::Played& p, std::size_t from) {
    for (std::size_t k = from; k < p.lists.size(); ++k) {
        int h = p.lists[k], ignored = 0;
        gusend(&h, &ignored);
    }
}

}  // namespace

extern "C" {

int gscpc3(const int* n, const int* mode, const int* input, const int* skin, const int*, const double*, int* count,
           int* output, int* ier) {
    *count = 0;
    *output = 0;
    Model* m = host::model::model_arg(n, ier);
    if (!m) return host::kFailed;
    std::string key;
    if (*mode == 1) {
        std::vector<int> faces;
        if (list_entries(*input, faces, ier)) return host::kFailed;
        // Faces 12 and 15 on skin 7 give the key "1 12 15 / 7". The faces stand in list order, so
        // the same faces in another order make a different key.
        key = "1";
        for (int f : faces) key += " " + std::to_string(f);
        key += " / " + std::to_string(*skin);
    } else {
        key = host::kernel::key_of({*mode, *input, *skin});
    }
    host::kernel::Played p;
    if (int e = host::kernel::play("GSCPC3", key, *m, p)) return host::fail(ier, e);
    if (*mode == 1) {
        if (!p.lists.empty()) {
            *output = p.lists.front();
            int size = 0;
            gusinf(output, &size, count, ier);
        }
        // The first list now belongs to the caller; the others would be lost if they were not
        // freed here.
        free_played(p, 1);
    } else {
        // This mode answers with a curve number, so no list is handed out. Integers (1, 40) with
        // no element made give count 1 and curve 40; with element 52 made, the curve is 52. When
        // neither is there the output is 0.
        free_played(p, 0);
        *count = p.ints.empty() ? 0 : p.ints.front();
        *output = !p.made.empty() ? p.made.front() : p.ints.size() > 1 ? p.ints[1] : 0;
    }
    // Checked only after the outputs are set, so a declared failure can still hand out a list that
    // the caller has to free.
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

int ytcbdf4(const int* skin, int* list, int* ier) {
    *list = 0;
    if (int e = host::journal::enter("YTCBDF4", std::to_string(*skin))) return host::fail(ier, e);
    Model* m = host::model::current_model(ier);
    if (!m) return host::kFailed;
    std::vector<host::model::SkinFace> faces;
    // A skin whose faces can't be read is refused before any list is made, so list stays 0.
    if (!host::model::skin_faces(*m, *skin, faces))
        return host::model::refuse(ier, host::model::err::kWrongKind, {}, {*skin, host::model::kind::kSkin});
    std::vector<int> elems;
    for (const auto& f : faces) elems.push_back(f.face);
    return host::model::element_list(elems, list, ier);
}

// The skin serves only for the journal key; the list must be one from ytcbdf4 that has not been
// freed yet.
int ytcbdf3(const int* skin, const int* list, const int*, int* ier) {
    if (int e = host::journal::enter("YTCBDF3", std::to_string(*skin))) return host::fail(ier, e);
    // Nothing the kernels here do changes a skin's state: giving it back frees what was saved.
    return gusend(list, ier);
}

int gsmmhn(const int* n, const int* face, const int* skin, int* mark, int* ier) {
    if (int e = host::journal::enter("GSMMHN", host::kernel::key_of({*face, *skin, *mark})))
        return host::fail(ier, e);
    Model* m = host::model::model_arg(n, ier);
    if (!m || !host::model::kind_arg(*m, *face, host::model::kind::kFace, 0, ier) ||
        !host::model::kind_arg(*m, *skin, host::model::kind::kSkin, 0, ier))
        return host::kFailed;
    // An existing mark is read back in full, the new face is added at the end, and the whole block
    // is packed again. The block grows with each face, so it can't be overwritten in place.
    std::vector<MeshRecord> records;
    std::vector<int> faces;
    if (*mark != 0) {
        if (!host::model::kind_arg(*m, *mark, host::kernel::kFilletMesh, host::kernel::kRelimitMarkForm, ier))
            return host::kFailed;
        if (!host::kernel::mesh_records(*m, *mark, records) || !host::kernel::mesh_faces(*m, *mark, faces))
            return host::model::refuse(ier, host::model::err::kWrongKind, {}, {*mark, host::kernel::kFilletMesh});
    }
    // Face 12 on skin 7 gives the record (12, 1, ((7, 1), (0, 12))). There is no test for a face
    // already in the mark: adding it again adds a second record and a second entry among the
    // faces.
    records.push_back({*face, 1, {{*skin, 1}, {0, *face}}});
    faces.push_back(*face);
    const std::vector<std::int32_t> ints = host::kernel::mesh_ints(records, faces);
    int code = 0;
    // The caller's mark is set only once the element exists, so a failure leaves it 0; a mark that
    // was given keeps its number.
    if (*mark == 0) {
        int made = 0;
        code = host::model::add_element(*m, host::kernel::kFilletMesh, host::kernel::kRelimitMarkForm,
                                        mark_words(ints), &made);
        if (code == 0) *mark = made;
    } else {
        code = rewrite_mark(*m, *mark, ints);
    }
    if (code) return host::model::refuse(ier, code);
    return host::succeed(ier);
}

// To walk through all skins on a curve, the caller passes each answer back as previous until end
// is 1. The outputs start as "none left", so a refused call looks the same in them and only the
// returned status tells the two apart.
int gssked(const int* n, const int* curve, const int*, const int* previous, int* next, int* end, int* ier) {
    *next = 0;
    *end = 1;
    if (int e = host::journal::enter("GSSKED", host::kernel::key_of({*curve, *previous}))) return host::fail(ier, e);
    Model* m = host::model::model_arg(n, ier);
    if (!m || !host::model::element_arg(*m, *curve, ier)) return host::kFailed;
    for (int s = host::model::next_element(*m, *previous, host::model::kind::kSkin); s != 0;
         s = host::model::next_element(*m, s, host::model::kind::kSkin)) {
        std::vector<host::model::SkinFace> faces;
        // A skin or face that can't be read is passed over, so one such element does not stop the
        // search.
        if (!host::model::skin_faces(*m, s, faces)) continue;
        for (const auto& f : faces) {
            int basis = 0;
            std::vector<int> boundary;
            if (!host::model::face_parts(*m, f.face, basis, boundary)) continue;
            for (int c : boundary)
                if (c == *curve) {
                    *next = s;
                    *end = 0;
                    // Leaves at the first match, so a skin with several faces on the curve is
                    // answered once. Curves are compared by element number: a different element of
                    // the same shape does not match.
                    return host::succeed(ier);
                }
        }
    }
    return host::succeed(ier);
}

int gscmhn(const int* n, const int* curve, int* mark, int* ier) {
    *mark = 0;
    Model* m = host::model::model_arg(n, ier);
    if (!m) return host::kFailed;
    host::kernel::Played p;
    if (int e = host::kernel::play("GSCMHN", host::kernel::key_of({*curve}), *m, p)) return host::fail(ier, e);
    // Only an element is answered here, so every list that was played is freed before any return.
    free_played(p, 0);
    for (int e : p.made)
        if (host::model::is_kind(*m, e, host::kernel::kFilletMesh)) {
            *mark = e;
            break;
        }
    // A declared code goes first: a declared failure without a mark reports its own code and not
    // the missing mark.
    if (p.code) return host::fail(ier, p.code);
    if (*mark == 0) return host::fail(ier, host::post_error(host::kernel::kNotDeclared, {"GSCMHN", "no mark"}));
    return host::succeed(ier);
}

}  // extern "C"
