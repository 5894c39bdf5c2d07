#include <cstdlib>
#include <cstring>
#include <vector>

#include "kxelib/mda/mda_int.h"

namespace {
struct MDA_RELOC {
    std::ptrdiff_t delta;  // new - old
    unsigned char* start;  // old block
    unsigned char* end;
};

KXX_CODE DuplicateEntity2Body(int model, void* source, void** copy) {
    // Room for the tables before any block is taken, so that a failure there leaves nothing.
    std::size_t blocks = 0;
    for (MDA_MBLOCK* b = mda__Block(source); b != nullptr; b = b->next) ++blocks;
    std::vector<MDA_RELOC> reloc;
    std::vector<MDA_MBLOCK*> fresh;
    reloc.reserve(blocks);
    fresh.reserve(blocks);
    for (MDA_MBLOCK* b = mda__Block(source); b != nullptr; b = b->next) {
        MDA_MBLOCK* nb = nullptr;
        if (KXX_CODE rc = mda__AllocateMBlock(0, b->size - kMBlockHdr, &nb); rc != 0) {
            for (MDA_MBLOCK* f : fresh) std::free(f);
            return rc;
        }
        nb->type = b->type;
        nb->flags = b->flags;
        nb->link = b->link;
        std::memcpy(mda__Data(nb), mda__Data(b), b->size - kMBlockHdr);
        if (!fresh.empty()) fresh.back()->next = nb;
        fresh.push_back(nb);
        auto* start = reinterpret_cast<unsigned char*>(b);
        reloc.push_back({reinterpret_cast<unsigned char*>(nb) - start, start, start + b->size});
    }
    const std::size_t count = fresh.size();
    for (std::size_t i = 0; i + 1 < count; ++i) {
        auto* link = reinterpret_cast<unsigned char*>(fresh[i]->link);
        const MDA_RELOC* hit = nullptr;
        if (reloc[0].start < link && link < reloc[0].end) hit = &reloc[0];
        for (std::size_t r = count - 1; hit == nullptr && r >= 1; --r) {
            if (reloc[r].start < link && link < reloc[r].end) hit = &reloc[r];
        }
        if (hit == nullptr) {
            for (MDA_MBLOCK* f : fresh) std::free(f);
            return mpm__SetError(0, MDA_INTERNAL_ERR, kMdaSeverity, "mda_DuplicateEntity2");
        }
        fresh[i]->link = reinterpret_cast<void**>(link + hit->delta);
        *fresh[i]->link = mda__CallerAddress(fresh[i + 1]);
    }
    if (count > 0) fresh.back()->link = nullptr;
    for (MDA_MBLOCK* nb : fresh) {
        if (nb->type == MDA_MBLOCK_ARRAY && !mda__RelocateArray(nb)) {
            for (MDA_MBLOCK* f : fresh) std::free(f);
            return mpm__SetError(0, MDA_INTERNAL_ERR, kMdaSeverity, "mda_DuplicateEntity2");
        }
    }
    auto* header = reinterpret_cast<MDA_ENTITY_HEADER*>(mda__Data(fresh[0]));
    header->db_ptr = mda_MakePtr(model, 0);
    *copy = header;
    return 0;
}
}  // namespace

KXX_CODE mda_DuplicateEntity2(int /*options*/, int model, void* source, void** copy) {
    return mpm__NoMemoryGuard(
        MDA_MALLOC_ERR, [&] { return DuplicateEntity2Body(model, source, copy); }, kMdaSeverity);
}
