// Faces of skins and the edges of faces.
#include "host/kernel/skin_face_services.h"

#include <algorithm>
#include <vector>

#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/model/routines.h"
#include "host/model/skins.h"

namespace hm = host::model;

namespace {

bool faces_of_skin_arg(const int* n, int skin, std::vector<hm::SkinFace>& faces, int* ier) {
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return false;
    if (!hm::element_arg(*m, skin, ier)) return false;
    if (!hm::skin_faces(*m, skin, faces)) {
        hm::refuse(ier, hm::err::kWrongKind, {}, {skin});
        return false;
    }
    return true;
}

}  // namespace

extern "C" {

int gsskrf(const int* n, const int* skin, int* count, int* ier) {
    *count = 0;
    if (int e = host::journal::enter("GSSKRF")) return host::fail(ier, e);
    std::vector<hm::SkinFace> faces;
    if (!faces_of_skin_arg(n, *skin, faces, ier)) return host::kFailed;
    *count = static_cast<int>(faces.size());
    return host::succeed(ier);
}

int gsskfa(const int* n, const int* skin, const int* count, int* faces, double* values, int*, int* ier) {
    if (int e = host::journal::enter("GSSKFA")) return host::fail(ier, e);
    std::vector<hm::SkinFace> fs;
    if (!faces_of_skin_arg(n, *skin, fs, ier)) return host::kFailed;
    const std::size_t k = std::min(fs.size(), static_cast<std::size_t>(std::max(*count, 0)));
    for (std::size_t i = 0; i < k; ++i) {
        faces[i] = fs[i].face;
        values[i] = fs[i].sense;
    }
    return host::succeed(ier);
}

int ytlkf2b(const int* n, const int* faces, const int*, int* m, int* descriptor, const void* base, int* second,
            const int*, int* ier) {
    *m = 0;
    descriptor[0] = descriptor[1] = second[0] = second[1] = 0;
    if (int e = host::journal::enter("YTLKF2B")) return host::fail(ier, e);
    hm::Model* model = hm::current_model(ier);
    if (!model) return host::kFailed;
    std::vector<std::pair<int, int>> pairs;
    std::vector<int> seen;
    for (int i = 0; i < *n; ++i) {
        int basis = 0;
        std::vector<int> boundary;
        if (!hm::face_parts(*model, faces[i], basis, boundary)) return hm::refuse(ier, hm::err::kWrongKind, {}, {faces[i]});
        for (int e : boundary) {
            if (std::find(seen.begin(), seen.end(), e) != seen.end()) continue;
            seen.push_back(e);
            pairs.emplace_back(faces[i], e);
        }
    }
    const int count = static_cast<int>(pairs.size());
    if (count == 0) return host::succeed(ier);
    const int items = 2 * count;
    if (giali4(base, &items, &descriptor[0], &descriptor[1], ier)) return host::kFailed;
    if (giali4(base, &count, &second[0], &second[1], ier)) {
        int scratch = 0;
        giares(&descriptor[0], &scratch);
        descriptor[0] = descriptor[1] = 0;
        return host::kFailed;
    }
    for (int i = 1; i <= count; ++i) {
        const auto& [face, edge] = pairs[static_cast<std::size_t>(i) - 1];
        *host::table_at<int>(base, descriptor[1] + 2 * i - 1, 4) = face;
        *host::table_at<int>(base, descriptor[1] + 2 * i, 4) = edge;
        *host::table_at<int>(base, second[1] + i, 4) = face;
    }
    *m = count;
    return host::succeed(ier);
}

}  // extern "C"

int gislim(const int* n, const int* face, const int* cursor, int* next, int* last, int* ier) {
    *next = 0;
    *last = 0;
    if (int e = host::journal::enter("GISLIM")) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    int basis = 0;
    std::vector<int> boundary;
    if (!hm::face_parts(*m, *face, basis, boundary)) return hm::refuse(ier, hm::err::kWrongKind, {}, {*face});
    std::size_t at = 0;
    if (*cursor != 0) {
        const auto it = std::find(boundary.begin(), boundary.end(), *cursor);
        if (it == boundary.end()) return hm::refuse(ier, hm::err::kBadValue, {}, {*cursor});
        at = static_cast<std::size_t>(it - boundary.begin()) + 1;
    }
    if (at < boundary.size()) *next = boundary[at];
    *last = at + 1 >= boundary.size() ? 1 : 0;
    return host::succeed(ier);
}
