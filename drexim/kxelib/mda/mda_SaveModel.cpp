#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "kxelib/mda/mda_int.h"
#include "kxelib/ugn/ugn.h"

namespace {
// Opens a new file beside `file` for the save to write, with the mode of the file it is to
// replace; null when none can be made, with *no_memory set when its name could not be.
std::FILE* mda__OpenBeside(const char* file, std::string& temp, bool* no_memory) {
    static unsigned serial = 0;
    *no_memory = false;
    // A file the user may not write stays refused, as when it was written in place.
    if (::access(file, F_OK) == 0 && ::access(file, W_OK) != 0) return nullptr;
    try {
        const std::filesystem::path target(file);
        for (int tries = 0; tries < 100; ++tries) {
            temp = (target.parent_path() /
                    (".mda" + std::to_string(::getpid()) + "_" + std::to_string(serial++) + ".tmp"))
                       .string();
            if (std::FILE* f = std::fopen(temp.c_str(), "wx"); f != nullptr) {
                struct stat old {};
                if (::stat(file, &old) == 0) ::fchmod(::fileno(f), old.st_mode & 07777);
                return f;
            }
            if (errno != EEXIST) break;
        }
    } catch (const std::bad_alloc&) {
        *no_memory = true;
    }
    return nullptr;
}

// Writes one entity's record (skipping those outside the entity set, when there is one).
int mda__SaveEntity(MDA_PTR ptr) {
    if (mda__SMTree != nullptr && otm_GetObject(OTM_QUIET, mda__SMTree, &ptr) == nullptr) return 0;
    void* entity = nullptr;
    if (KXX_CODE rc = mda_LockEntity(0, ptr, &entity); rc != 0) {
        mda__SMError = rc;
        return 1;
    }
    mda__SMNumFields = 0;
    const DDF* dict = mda__Model[mda_PtrModel(ptr)].ddf;
    const int tfi = ddf__LookupTFI(dict, static_cast<MDA_ENTITY_HEADER*>(entity)->TF, true);
    const int written =
        std::fprintf(mda__SMFile, "#%ld = %s(", static_cast<long>(mda_PtrNumber(ptr)),
                     tfi >= 0 ? dict->ent_names[tfi] : "");
    mda__SMCurCol = written + 1;
    mda_TraverseEntity(0, entity, mda__FormatField);
    std::fputs(");\n", mda__SMFile);
    const KXX_CODE unlocked = mda_UnlockEntity(0, ptr);
    if (mda__SMError == 0) mda__SMError = unlocked;
    return mda__SMError != 0 ? 1 : 0;
}
}  // namespace

KXX_CODE mda_SaveModel(int options, const char* file, int /*count*/, const int* models) {
    if (options & MDA_SM_NOTHING) return 0;
    const int model = *models;
    if (model < 1 || model > kMdaMaxModels || !mda__Model[model].in_use)
        return mpm__SetError(0, MDA_INVALID_MODEL, kMdaSeverity);
    const int saved_model = mda__CurModelNum;
    mda_SetCurModel(model);
    mda__SMFile = nullptr;
    mda__SMBuf = nullptr;
    mda__SMStackPtr = 0;
    mda__SMStack[0] = MDA_SMLEVEL{};
    mda__SMError = 0;
    mda__SMName = file;
    // The save writes a new file beside the old one, which it replaces only once complete: a
    // failed save leaves the old file as it was.
    std::string temp;
    bool no_memory = false;

    if (ugn_FileExist(0, file) && !(options & MDA_SM_OVERWRITE)) {
        mda__SMError = mpm__SetError(0, MDA_FILE_EXISTS, kMdaSeverity);
    } else if ((mda__SMBuf = static_cast<char*>(std::malloc(kMdaSMValueBuf))) == nullptr) {
        mda__SMError = mpm__SetError(0, MDA_MALLOC_ERR, kMdaSeverity);
    } else if ((mda__SMFile = mda__OpenBeside(file, temp, &no_memory)) == nullptr) {
        mda__SMError = no_memory ? mpm__SetError(0, MDA_MALLOC_ERR, kMdaSeverity)
                                 : mpm__SetError(0, MDA_OPEN_ERR, kMdaSeverity, file);
    } else {
        mda__SMModels[0] = model;
        mda__SMNumModels = 1;
        const DDF* dict = mda__Model[model].ddf;
        std::fprintf(mda__SMFile, "BEGIN_MODEL %d %s %d %d\n", model, dict->name,
                     static_cast<int>(dict->version), static_cast<int>(dict->release));
        mda_TraverseModel(0, model, mda__SaveEntity);
        std::fprintf(mda__SMFile, "END_MODEL %d\n", model);
        if (mda__SMStackPtr != 0 && mda__SMError == 0)
            mda__SMError = mpm__SetError(0, MDA_INTERNAL_ERR, MPM_FATAL, "mda_SaveModel");
    }
    if (mda__SMFile != nullptr) {
        // A file that could not be written in full is not reported as saved.
        const bool failed = std::fflush(mda__SMFile) != 0 || std::ferror(mda__SMFile) != 0 ||
                            ::fsync(::fileno(mda__SMFile)) != 0;
        if ((std::fclose(mda__SMFile) != 0 || failed) && mda__SMError == 0)
            mda__SMError = mpm__SetError(0, KXX_CLOSE_ERROR, kMdaSeverity, file);
        if (mda__SMError == 0 && std::rename(temp.c_str(), file) != 0)
            mda__SMError = mpm__SetError(0, KXX_CLOSE_ERROR, kMdaSeverity, file);
        if (mda__SMError != 0) std::remove(temp.c_str());
    }
    mda__SMFile = nullptr;
    std::free(mda__SMBuf);
    mda__SMBuf = nullptr;
    mda__SMNumModels = 0;
    mda_SetCurModel(saved_model);
    return mda__SMError;
}
