// Reads back a damaged paged entity of one block, as most entities are: the input is XORed over
// the paging-file image of a point (and appended past its end), so that the empty input is the
// sound image. A refused image must leave the entity paged out and unlocked; an accepted one
// must write out and read back again.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "kxelib/ddf/tests/test_dictionary.h"
#include "kxelib/kxx/kxx.h"
#include "kxelib/mda/mda_int.h"
#include "kxelib/mpm/mpm.h"

namespace {
void Check(bool ok) {
    if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 16)) return 0;
    struct TempDir {
        std::string path = "/tmp/mda_lone_image_fuzz_XXXXXX";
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
    void* e = nullptr;
    MDA_PTR p = 0;
    Check(mda_AllocateEntity2(MDA_ALLOC_NOCACHE, model, tst::kPoint, &e, &p) == 0);
    auto* point = static_cast<tst::Point*>(e);
    point->xyz[0] = 1.0;
    point->xyz[2] = -2.5;
    point->tag = 7;
    Check(mda__Block(e)->next == nullptr);
    Check(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p) == 0);
    MDA_DIR_ENTRY* entry = mda__Entry(p);
    DOF_HANDLE* file = mda__Model[model].paging;

    std::int32_t have = 0;
    Check(dof_GetBlockSize(file, entry->Dloc, &have) == 0);
    std::vector<unsigned char> image(static_cast<std::size_t>(have));
    Check(dof_ReadWrite(0, file, have, entry->Dloc, image.data()) == 0);
    const std::size_t length = image.size() > size ? image.size() : size;
    std::int64_t place = 0;
    Check(dof_AllocateBlock(file, static_cast<std::int32_t>(length), &place) == 0);
    image.resize(length, 0);
    for (std::size_t i = 0; i < size; ++i) image[i] ^= data[i];
    Check(dof_ReadWrite(1, file, static_cast<std::int32_t>(length), place, image.data()) == 0);
    entry->Dloc = place;

    e = nullptr;
    if (mda_LockEntity(0, p, &e) == 0) {
        // A pointer a damaged image put in the point is not followed: the write below only packs
        // the block.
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
