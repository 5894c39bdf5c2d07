#pragma once
// The paging file (module DOF, id 18): a heap of variable-size blocks in a scratch file, read and
// written through a few page buffers with an aging replacement rule.
#include <cstdint>

#include "kxelib/kxx/kxx.h"

struct DOF_HANDLE;  // one per open file

// Options of dof_Open and dof_Close.
enum : int {
    DOF_FREELISTS = 1,  // keep free lists (blocks with headers, freed space reused)
    DOF_TEMPORARY = 2,  // temporary file under KXELIB_TMP, removed on close
    DOF_READWRITE = 4,  // open an existing file for reading and writing
    DOF_READONLY = 8,   // open an existing file read-only
    DOF_STATS = 16,     // print statistics on close
};

inline constexpr int kDofBlockHdr = 16;  // {requested, capacity, list number, 0}
inline constexpr int kDofDefaultBuffers = 16;
inline constexpr int kDofDefaultPageSize = 4096;

// Message codes of module DOF.
enum : KXX_CODE {
    DOF_MALLOC_ERR = 0x120001,
    DOF_REALLOC_ERR = 0x120002,
    DOF_OPEN_ERR = 0x120003,
    DOF_READ_ERR = 0x120004,
    DOF_WRITE_ERR = 0x120005,
    DOF_CLOSE_ERR = 0x120006,
    DOF_SEEK_ERR = 0x120007,
    DOF_BAD_SIZE = 0x120008,
    DOF_BAD_OFFSET = 0x120009,
    DOF_BAD_SLOT = 0x12000a,
};

extern const KXX_MODULE dof;
extern const char* const dof___Text[];
extern const KXX_MESSAGE dof___Message[];

struct DOF_PAGE {
    bool dirty;
    std::int32_t age;
    std::int64_t last_use;  // the request clock then
    std::int32_t page;      // -1 none
    unsigned char* memory;
    // The memory is on disk as it is: its page was read, or written ahead with its neighbours,
    // and nothing changed it since. A write back then counts without a transfer.
    bool on_disk = false;
    // Handed out by dof_GetPage: whoever holds it may change the memory at any time until the
    // buffer takes another page, so it is never taken to be on disk.
    bool lent = false;
    // The aging period (request clock / period) up to which `age` has been halved: the halving of
    // every buffer each period is carried out when the buffer's age is next looked at.
    std::int64_t aged = 0;
};

KXX_CODE dof_Open(int options, const char* name, int buffers, int page_size, DOF_HANDLE** handle);
KXX_CODE dof_Close(int options, DOF_HANDLE* handle);
KXX_CODE dof_AllocateBlock(DOF_HANDLE* handle, std::int32_t size, std::int64_t* offset);
KXX_CODE dof_FreeBlock(DOF_HANDLE* handle, std::int64_t offset);
// Takes ahead the memory that freeing the block at offset will need, if any, so that a caller
// can make sure of it before changing anything: the free then fails only on the file.
KXX_CODE dof_ReserveFree(DOF_HANDLE* handle, std::int64_t offset);
KXX_CODE dof_GetBlockSize(DOF_HANDLE* handle, std::int64_t offset, std::int32_t* size);
KXX_CODE dof_ReadWrite(int write, DOF_HANDLE* handle, std::int32_t count, std::int64_t offset,
                       void* buffer);
KXX_CODE dof_GetPage(DOF_HANDLE* handle, std::int32_t page, DOF_PAGE** buffer);
KXX_CODE dof_FlushPage(DOF_HANDLE* handle, DOF_PAGE* buffer);
KXX_CODE dof_DbgDumpStats(DOF_HANDLE* handle);
KXX_CODE dof_Initialize();
