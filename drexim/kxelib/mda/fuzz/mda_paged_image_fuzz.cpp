// Reads back a damaged paged entity: the input is XORed over the paging-file image of a curve
// with a 3 x 4 grid (and appended past its end), so that the empty input is the sound image and
// every mutation is a damage. A refused image must leave the entity paged out and unlocked; an
// accepted one must write out and read back again.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kxelib/ddf/tests/test_dictionary.h"
#include "kxelib/kxx/kxx.h"
#include "kxelib/mda/mda_int.h"
#include "kxelib/mpm/mpm.h"

namespace {
KXX_CODE NoOp(void*, MDA_COUNT, int, void*, const DDF_FIELD*) {
    return 0;
}

void Check(bool ok) {
    if (!ok) std::abort();
}

// A written, uncached curve of the model.
MDA_PTR PagedCurve(int model) {
    void* e = nullptr;
    MDA_PTR p = 0;
    Check(mda_AllocateEntity2(MDA_DEFAULTS | MDA_ALLOC_NOCACHE, model, tst::kCurve, &e, &p) == 0);
    auto* c = static_cast<tst::Curve*>(e);
    c->ncoef = 3;
    Check(mda_TraverseEntity(MDA_WALK_ALLOCATE, c, NoOp) == 0);
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 4; ++k) c->grid[r][k] = 1.0 + r + k / 8.0;
    for (int i = 0; i < 12; ++i) c->coefs[i] = 0.5 + i;
    Check(mda_Strdup(0, c, "grid", &c->name) == 0);
    Check(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p) == 0);
    return p;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 16)) return 0;
    // The paging files go to a folder of the run's own, removed at exit.
    struct TempDir {
        std::string path = "/tmp/mda_paged_image_fuzz_XXXXXX";
        TempDir() {
            Check(::mkdtemp(path.data()) != nullptr);
            ::setenv("KXELIB_TMP", path.c_str(), 1);
        }
        ~TempDir() { ::rmdir(path.c_str()); }
    };
    static const TempDir dir;

    kxx_Initialize();
    mpm__Option |= MPM_NOCONSOLE | MPM_NOLOG;
    MDA_MODEL_INFO info{};
    mda_GetModelDefaults(0, &info);
    info.ddf = &tst::kDict;
    int model = 0;
    Check(mda_AllocateModel(0, &info, &model) == 0);
    const MDA_PTR p = PagedCurve(model);
    MDA_DIR_ENTRY* entry = mda__Entry(p);
    DOF_HANDLE* file = mda__Model[model].paging;

    std::int32_t have = 0;
    Check(dof_GetBlockSize(file, entry->Dloc, &have) == 0);
    std::vector<unsigned char> image(static_cast<std::size_t>(have));
    Check(dof_ReadWrite(0, file, have, entry->Dloc, image.data()) == 0);
    const std::size_t length = image.size() > size ? image.size() : size;
    std::int64_t place = 0;
    Check(dof_AllocateBlock(file, static_cast<std::int32_t>(length), &place) == 0);
    // The blocks' next-block words name places in the file: they move with the image.
    for (std::size_t at = 0;;) {
        const std::size_t n = mda__PackedLength(image.data() + at, image.size() - at);
        Check(n != 0);
        std::int64_t next = 0;
        std::memcpy(&next, image.data() + at + offsetof(MDA_MBLOCK, next), sizeof next);
        if (next == -1) break;
        next += place - entry->Dloc;
        std::memcpy(image.data() + at + offsetof(MDA_MBLOCK, next), &next, sizeof next);
        at += n;
    }
    image.resize(length, 0);
    for (std::size_t i = 0; i < size; ++i) image[i] ^= data[i];
    Check(dof_ReadWrite(1, file, static_cast<std::int32_t>(length), place, image.data()) == 0);
    entry->Dloc = place;

    void* e = nullptr;
    if (mda_LockEntity(0, p, &e) == 0) {
        Check(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p) == 0);
        Check(mda_LockEntity(0, p, &e) == 0);
        Check(mda_UnlockEntity(0, p) == 0);
    } else {
        Check(e == nullptr && entry->Mloc == nullptr && mda_LockCount(entry->status) == 0);
    }
    kxx_Terminate();
    mpm__Option = 0;
    return 0;
}
