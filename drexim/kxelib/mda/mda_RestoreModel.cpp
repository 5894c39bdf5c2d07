#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kxelib/mda/mda_dir_int.h"
#include "kxelib/mda/mda_sm_int.h"

namespace {
// Entity type name to TF, sorted byte-wise for the binary search.
struct MDA_SMNAME {
    const char* name;
    MDA_TF tf;
};

int mda__CompareNames(const void* a, const void* b) {
    return std::strcmp(static_cast<const MDA_SMNAME*>(a)->name,
                       static_cast<const MDA_SMNAME*>(b)->name);
}

KXX_CODE mda__SMReadError() {
    return mpm__SetError(0, MDA_FILE_READ_ERR, kMdaSeverity, mda__SMName);
}

// Header line: "BEGIN_MODEL %d %s %d %d".
KXX_CODE mda__SMHeader(const DDF* dict) {
    if (!mda__SMReadLine()) return mda__SMReadError();
    int number = 0;
    char name[128] = {};
    int version = 0;
    int release = 0;
    int consumed = 0;
    if (std::sscanf(mda__SMBuf, "BEGIN_MODEL %d %127s %d %d%n", &number, name, &version, &release,
                    &consumed) != 4)
        return mda__SMReadError();
    if (std::strcmp(name, dict->name) != 0)
        return mpm__SetError(0, MDA_INCORRECT_DBNAME, kMdaSeverity, mda__SMName, dict->name, name);
    if (version != dict->version)
        return mpm__SetError(0, MDA_INCORRECT_DBVERSION, kMdaSeverity, mda__SMName,
                             static_cast<int>(dict->version), version);
    if (release > dict->release)
        mpm__SetError(0, MDA_NEWER_DBRELEASE, MPM_WARNING, mda__SMName,
                      static_cast<int>(dict->release), release);
    if (release < dict->release)
        mpm__SetError(0, MDA_OLDER_DBRELEASE, MPM_WARNING, mda__SMName,
                      static_cast<int>(dict->release), release);
    return 0;
}

// One record: "#n = name(" then the values, filled into entity n of the model.
KXX_CODE mda__SMRecord(int model, const MDA_SMNAME* names, int name_count, std::uint32_t* next) {
    char* p = mda__SMBufPtr + 1;
    char* end = nullptr;
    errno = 0;
    const unsigned long long n = std::strtoull(p, &end, 10);
    if (end == p || errno == ERANGE || n == 0 || n > kMdaNumberMask) return mda__SMReadError();
    p = end;
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    if (*p == '\0') return mda__SMReadError();
    ++p;  // the "="
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    char* name = p;
    while (*p != '\0' && *p != '(' && !std::isspace(static_cast<unsigned char>(*p))) ++p;
    const char saved = *p;
    *p = '\0';
    const MDA_SMNAME key{name, 0};
    const auto* hit = static_cast<const MDA_SMNAME*>(std::bsearch(
        &key, names, static_cast<std::size_t>(name_count), sizeof key, mda__CompareNames));
    if (hit == nullptr) return mpm__SetError(0, MDA_UNKNOWN_NAME, kMdaSeverity, name, mda__SMName);
    *p = saved;
    p += std::strcspn(p, "(");
    if (*p != '(') return mda__SMReadError();
    mda__SMBufPtr = p;

    const auto number = static_cast<std::uint32_t>(n);
    if (number > *next) {
        if (KXX_CODE rc = mda__ReserveUpTo(model, number); rc != 0) return rc;
        *next = number;
    }
    void* entity = nullptr;
    MDA_PTR ptr = mda_MakePtr(model, number);
    if (number == *next) {
        if (KXX_CODE rc = mda_AllocateEntity2(0, model, hit->tf, &entity, &ptr); rc != 0) return rc;
        ++*next;
    } else if (KXX_CODE rc = mda_AllocateEntity2(MDA_USE_RESERVED, model, hit->tf, &entity, &ptr);
               rc != 0) {
        return rc;
    }
    mda__SMError = 0;
    // The walk fails on its own too: a block it sizes from a count cannot be had.
    mda__WalkElementLimit = mda__SMBytesLeft;
    const KXX_CODE walked = mda_TraverseEntity(MDA_WALK_ALLOCATE, entity, mda__ParseField);
    mda__WalkElementLimit = nullptr;
    if (mda__SMError != 0) return mda__SMError;
    if (walked != 0) return walked;
    return mda_UnlockEntity(0, ptr);
}

// A reference names an entity of the file or a number the saved model had reserved without an
// entity (a skipped number, or one above the last record): such a number is reserved again, as it
// was when the model was saved. A reference to number 0 or to a deleted entry is refused.
KXX_CODE mda__SMSettleReferences(int model) {
    const MDA_MODEL& m = mda__Model[model];
    const std::int32_t filled = m.next_number;
    std::uint32_t highest = 0;
    std::vector<MDA_PTR*> slots;
    for (std::int32_t n = 1; n < filled; ++n) {
        n = mda__PassReserved(m, n);
        const MDA_PTR ptr = mda_MakePtr(model, static_cast<std::uint32_t>(n));
        if (mda__LiveEntry(ptr) == nullptr) continue;
        void* entity = nullptr;
        if (KXX_CODE rc = mda_LockEntity(0, ptr, &entity); rc != 0) return rc;
        slots.clear();
        if (KXX_CODE rc = mda__PtrSlots(entity, false, slots); rc != 0) {
            mda_UnlockEntity(0, ptr);
            return rc;
        }
        bool bad = false;
        for (const MDA_PTR* slot : slots) {
            if (*slot == MDA_NULL_PTR) continue;
            const std::uint32_t number = mda_PtrNumber(*slot);
            if (number >= static_cast<std::uint32_t>(filled)) {
                highest = std::max(highest, number);
            } else {
                bad = bad || number == 0 || (mda__Entry(*slot)->status & MDA_DELETED) != 0;
            }
        }
        if (KXX_CODE rc = mda_UnlockEntity(0, ptr); rc != 0) return rc;
        if (bad) return mda__SMReadError();
    }
    return highest != 0 ? mda__ReserveUpTo(model, highest + 1) : 0;
}

// A failed restore takes out again what it put in, so the model is left empty as it was found.
void mda__SMDiscard(int model, std::uint8_t backptrs) {
    MDA_MODEL& m = mda__Model[model];
    mda__FreeBackPtrs(0, model);
    for (std::int32_t n = 1; n < m.next_number; ++n) {
        n = mda__PassReserved(m, n);
        const MDA_PTR ptr = mda_MakePtr(model, static_cast<std::uint32_t>(n));
        if (mda_IsValidDbptr(ptr)) mda__FreePtr(2, ptr);
    }
    m.backptrs = backptrs;
    mda__ResetDirectory(m, 1);
}
}  // namespace

KXX_CODE mda_RestoreModel(int options, const char* file, int /*count*/, const int* models) {
    if (options & MDA_SM_NOTHING) return 0;
    const int model = *models;
    if (model < 1 || model > kMdaMaxModels || !mda__Model[model].in_use)
        return mpm__SetError(0, MDA_INVALID_MODEL, kMdaSeverity);
    MDA_MODEL& m = mda__Model[model];
    const int saved_model = mda__CurModelNum;
    mda_SetCurModel(model);
    mda__SMName = file;
    mda__SMFile = nullptr;
    mda__SMBuf = nullptr;
    mda__SMStackPtr = 0;
    mda__SMStack[0] = MDA_SMLEVEL{};
    MDA_SMNAME* names = nullptr;
    bool filled = false;
    const std::uint8_t backptrs = m.backptrs;

    auto restore = [&]() -> KXX_CODE {
        if (m.callbacks.restore_begin != nullptr) {
            if (KXX_CODE rc = m.callbacks.restore_begin(0, model); rc != 0) return rc;
        }
        if (m.entity_count != 0) return mpm__SetError(0, MDA_MODEL_NOT_EMPTY, kMdaSeverity, model);
        filled = true;
        mda__ResetDirectory(m, 0);
        MDA_PTR zero = 0;
        if (KXX_CODE rc = mda_ReserveEntity2(0, model, &zero); rc != 0) return rc;

        const DDF* dict = m.ddf;
        names = static_cast<MDA_SMNAME*>(
            std::malloc(sizeof(MDA_SMNAME) * static_cast<std::size_t>(dict->tf_count)));
        if (names == nullptr) return mpm__SetError(0, MDA_MALLOC_ERR, kMdaSeverity);
        for (int i = 0; i < dict->tf_count; ++i)
            names[i] = {dict->ent_names[i], dict->typeforms[i]};
        std::qsort(names, static_cast<std::size_t>(dict->tf_count), sizeof(MDA_SMNAME),
                   mda__CompareNames);

        mda__SMModels[0] = model;
        mda__SMNumModels = 1;
        mda__SMBuf = static_cast<char*>(std::malloc(kMdaSMLineBuf));
        if (mda__SMBuf == nullptr) return mpm__SetError(0, MDA_MALLOC_ERR, kMdaSeverity);
        mda__SMFile = std::fopen(file, "r");
        if (mda__SMFile == nullptr) return mpm__SetError(0, MDA_OPEN_ERR, kMdaSeverity, file);
        mda__SMStartInput(mda__SMFile);
        if (KXX_CODE rc = mda__SMHeader(dict); rc != 0) return rc;

        std::uint32_t next = 1;
        while (mda__SMReadLine()) {
            while (std::isspace(static_cast<unsigned char>(*mda__SMBufPtr))) ++mda__SMBufPtr;
            if (*mda__SMBufPtr != '#') continue;
            if (KXX_CODE rc = mda__SMRecord(model, names, dict->tf_count, &next); rc != 0)
                return rc;
        }
        if (std::ferror(mda__SMFile)) return mda__SMReadError();
        if (KXX_CODE rc = mda__SMSettleReferences(model); rc != 0) return rc;
        if (KXX_CODE rc = mda_SetBackPtrs(0, model); rc != 0) return rc;
        filled = false;  // complete: what the restore-end callback does is its own
        if (m.callbacks.restore_end != nullptr) {
            if (KXX_CODE rc = m.callbacks.restore_end(0, model); rc != 0) return rc;
        }
        if (mda__SMStackPtr != 0)
            return mpm__SetError(0, MDA_INTERNAL_ERR, MPM_FATAL, "mda_RestoreModel");
        return 0;
    };
    const KXX_CODE rc = restore();
    if (rc != 0 && filled) mda__SMDiscard(model, backptrs);
    if (mda__SMFile != nullptr) std::fclose(mda__SMFile);
    mda__SMFile = nullptr;
    std::free(mda__SMBuf);
    mda__SMBuf = nullptr;
    std::free(names);
    mda__SMNumModels = 0;
    mda__SMStackPtr = 0;
    mda_SetCurModel(saved_model);
    return rc;
}
