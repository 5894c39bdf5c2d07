// Restores arbitrary bytes as a saved model file of the store's test dictionary: a refused file
// must leave the model empty, a restored one must save again.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kxelib/ddf/tests/test_dictionary.h"
#include "kxelib/kxx/kxx.h"
#include "kxelib/mda/mda_int.h"
#include "kxelib/mpm/mpm.h"

namespace {
std::string TempName(const char* tag) {
    return "/tmp/mda_restore_fuzz_" + std::to_string(::getpid()) + tag;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string input = TempName(".sav");
    static const std::string output = TempName(".out");
    std::FILE* f = std::fopen(input.c_str(), "wb");
    if (f == nullptr) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    kxx_Initialize();
    mpm__Option |= MPM_NOCONSOLE | MPM_NOLOG;
    MDA_MODEL_INFO info{};
    mda_GetModelDefaults(0, &info);
    info.ddf = &tst::kDict;
    info.backptrs = 1;
    int model = 0;
    if (mda_AllocateModel(MDA_MEMORY_ONLY, &info, &model) != 0) std::abort();
    if (mda_RestoreModel(0, input.c_str(), 1, &model) != 0) {
        if (mda__Model[model].entity_count != 0) std::abort();
    } else if (mda_SaveModel(MDA_SM_OVERWRITE, output.c_str(), 1, &model) != 0) {
        std::abort();
    }
    kxx_Terminate();
    mpm__Option = 0;
    std::remove(input.c_str());
    std::remove(output.c_str());
    return 0;
}
