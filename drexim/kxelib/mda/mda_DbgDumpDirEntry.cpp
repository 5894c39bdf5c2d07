#include <string>

#include "kxelib/mda/mda_dbg_int.h"

KXX_CODE mda_DbgDumpDirEntry(int /*options*/, MDA_PTR ptr) {
    if (ptr == MDA_NULL_PTR) return 0;
    const MDA_DIR_ENTRY* entry = mda__DbgEntry(ptr);
    if (entry == nullptr) return 0;
    const MDA_MODEL& m = mda__Model[mda_PtrModel(ptr)];
    char dloc[48];
    if (mda__MemoryOnly(m)) {
        std::snprintf(dloc, sizeof dloc, "Memory:%#lx", static_cast<unsigned long>(entry->Dloc));
    } else if (entry->Dloc == kMdaNotWritten) {
        std::snprintf(dloc, sizeof dloc, "Not written");
    } else {
        std::snprintf(dloc, sizeof dloc, "%#lx", static_cast<unsigned long>(entry->Dloc));
    }
    std::string status;
    if (entry->status & MDA_DELETED) {
        status = "DELETED";
    } else {
        static constexpr struct {
            std::uint32_t bit;
            const char* text;
        } kBits[] = {{MDA_INCACHE, "INCACHE  "},   {MDA_RWLOCK, "RWLOCK  "},
                     {MDA_MODIFIED, "MODIFIED  "}, {MDA_RESERVED, "RESERVED  "},
                     {MDA_INVALID, "INVALID  "},   {MDA_NEW, "NEW  "}};
        for (const auto& b : kBits) {
            if (entry->status & b.bit) status += b.text;
        }
    }
    std::fprintf(mda__DbgFile,
                 "#%d:%ld\n   TF:          %d:%d\n   Mloc:        0x%p\n   Dloc:        %s\n"
                 "   Status:      %s\n   Cache Entry: %ld\n   Lock Count:  %ld\n\n",
                 mda_PtrModel(ptr), static_cast<long>(mda_PtrNumber(ptr)),
                 static_cast<int>(static_cast<std::int16_t>(entry->TF >> 16)),
                 static_cast<int>(static_cast<std::int16_t>(entry->TF & 0xFFFFu)), entry->Mloc,
                 dloc, status.c_str(), static_cast<long>(entry->status & MDA_SLOT_MASK),
                 static_cast<long>(mda_LockCount(entry->status)));
    return 0;
}
