// Skins built from faces for the skin tools: new faces of a surface, a skin made of faces, faces
// taken out of a skin, and the elements a skin is made of.
#include <algorithm>

#include "host/journal/journal.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/model/skins.h"

using namespace host::model;

extern "C" {

// Either every face and the list of them come out, or the model goes back to how it was and the
// list handle stays 0.
int gsfcsf(const int* n, const int* surface, int* list, int* ier) {
    *list = 0;
    if (int e = host::journal::enter("GSFCSF", std::to_string(*surface))) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    if (!kind_arg(*m, *surface, kind::kSurface, 0, ier)) return host::kFailed;
    // New faces, one per face the surface bears (the whole surface when it bears none): the caller
    // owns them and may delete them without touching the model's own faces.
    std::vector<std::vector<int>> bounds;
    std::vector<int> boundary;
    // All boundaries are gathered before the first face is made, so the walk cannot take a new
    // face on the same surface for one the surface already bore.
    for (int f = next_element(*m, 0, kind::kFace); f; f = next_element(*m, f, kind::kFace)) {
        int basis = 0;
        if (face_parts(*m, f, basis, boundary) && basis == *surface) bounds.push_back(boundary);
    }
    // One empty boundary makes the loop below run once, and make_face then stores a face with a
    // boundary count of 0.
    if (bounds.empty()) bounds.emplace_back();
    // Taken before the first make_face: if the third of three faces fails, the two already made
    // must go as well.
    const Snapshot before(*m);
    std::vector<int> faces;
    for (const std::vector<int>& b : bounds) {
        int f = 0;
        if (const int code = make_face(*m, *surface, b, &f)) {
            before.restore(*m);
            return refuse(ier, code);
        }
        faces.push_back(f);
    }
    if (element_list(faces, list, ier)) {
        before.restore(*m);
        return host::kFailed;
    }
    return host::succeed(ier);
}

// Every face enters the new skin with sense +1 and the skin is marked as not closed. The fourth
// argument is not read.
int gcwski(const int* n, const int* count, const int* faces, const void*, const int* mode, int* skin, int* ier) {
    *skin = 0;
    if (int e = host::journal::enter("GCWSKI", std::to_string(*count))) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    // This comes before the span is built, because a negative count cast to std::size_t would
    // become a huge length.
    if (*count < 1 || *mode != 1) return refuse(ier, err::kBadValue, {}, {*count, *mode});
    const std::span<const int> given(faces, std::size_t(*count));
    for (int f : given)
        if (!kind_arg(*m, f, kind::kFace, 0, ier)) return host::kFailed;
    const std::vector<int> senses(given.size(), 1);
    if (const int code = make_skin(*m, given, senses, false, skin)) return refuse(ier, code);
    return host::succeed(ier);
}

// Takes the listed faces out of the skin by rewriting its block in place, so the skin keeps its
// element number. All reading and checking comes before the first write, so a refused call leaves
// the skin as it was.
int skgmsk(const int* n, const int* skin, const int* faces, int* removed, int* left, int* ier) {
    *removed = *left = 0;
    if (int e = host::journal::enter("SKGMSK", std::to_string(*skin))) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    Word* r = kind_arg(*m, *skin, kind::kSkin, 0, ier);
    if (!r) return host::kFailed;
    std::vector<SkinFace> fs;
    // skin_faces also turns down a count that does not fit the block, which keeps the writes below
    // inside it.
    if (!skin_faces(*m, *skin, fs)) return refuse(ier, err::kWrongKind, {}, {*skin, kind::kSkin});
    int size = 0, count = 0;
    if (gusinf(faces, &size, &count, ier)) return host::kFailed;
    // The list must hold 4-byte items, since each one is read below as an int element number.
    if (size != 4) return refuse(ier, err::kBadValue, {}, {size});
    std::vector<int> out;
    for (int i = 1; i <= count; ++i) {
        int f = 0;
        if (host::read_handle(*faces, i, &f, ier)) return host::kFailed;
        out.push_back(f);
    }
    // The block keeps its length: the faces that stay move down and the count drops.
    const auto kept = std::remove_if(fs.begin(), fs.end(), [&](const SkinFace& f) {
        return std::find(out.begin(), out.end(), f.face) != out.end();
    });
    *removed = static_cast<int>(fs.end() - kept);
    fs.erase(kept, fs.end());
    const auto b = block(r);
    // Only the count half of the word is written; the half at byte 4, where make_skin puts the
    // closed flag, stays. Words beyond the new count keep old entries, which skin_faces does not
    // reach.
    set32(b[0], 0, static_cast<std::int32_t>(fs.size()));
    for (std::size_t i = 0; i < fs.size(); ++i) {
        set32(b[1 + i], 0, fs[i].face);
        set32(b[1 + i], 4, fs[i].sense);
    }
    *left = static_cast<int>(fs.size());
    return host::succeed(ier);
}

// The list follows the order of the skin's block, and the count is set only once the list exists.
int skgpre(const int* n, const int* skin, const int* mode, int* count, int* list, int* ier) {
    *count = *list = 0;
    if (int e = host::journal::enter("SKGPRE", std::to_string(*skin))) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    if (!kind_arg(*m, *skin, kind::kSkin, 0, ier)) return host::kFailed;
    if (*mode != 1) return refuse(ier, err::kBadValue, {}, {*mode});
    std::vector<SkinFace> fs;
    if (!skin_faces(*m, *skin, fs)) return refuse(ier, err::kWrongKind, {}, {*skin, kind::kSkin});
    std::vector<int> faces;
    for (const SkinFace& f : fs) faces.push_back(f.face);
    if (element_list(faces, list, ier)) return host::kFailed;
    *count = static_cast<int>(faces.size());
    return host::succeed(ier);
}

}  // extern "C"
