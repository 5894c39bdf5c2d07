/*
 * Builds the whole handle in memory first, then opens the file and, for an existing one, takes the
 * heap's end and page count from its size. A unique_ptr owns the handle until the last step, so a
 * failed open frees what was built and leaves *handle unwritten. dof_Open runs all this under
 * mpm__NoMemoryGuard, since the name strings are allocated outside the body's own try block.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>

#include "kxelib/dof/dof_int.h"
#include "kxelib/ugn/ugn.h"

namespace {
// Tries a few fresh temporary names: an existing file of the same name is never opened, so a
// file planted under a predictable name cannot receive the model's data.
int dof__OpenTemporary(std::string* name) {
    constexpr int kAttempts = 16;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const char* temp = ugn_TempFile();
        if (temp == nullptr) return -1;
        *name = temp;
        const int fd = ::open(temp, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Only a name already taken is worth another try; any other error ends the search at once.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}
KXX_CODE DofOpenBody(int options, const char* name, int buffers, int page_size, DOF_HANDLE** handle) {
    std::unique_ptr<DOF_HANDLE> file(new (std::nothrow) DOF_HANDLE);
    if (!file) return mpm__SetError(0, DOF_MALLOC_ERR, kDofSeverity);
    file->options = options;
    file->buffer_count = buffers > 0 ? buffers : kDofDefaultBuffers;
    file->page_size = page_size > 0 ? page_size : kDofDefaultPageSize;
    try {
        file->pages.resize(static_cast<std::size_t>(file->buffer_count));
        file->memory.reset(static_cast<unsigned char*>(
            std::calloc(static_cast<std::size_t>(file->buffer_count), static_cast<std::size_t>(file->page_size))));
        if (!file->memory) throw std::bad_alloc();
        if (options & DOF_FREELISTS) {
            // Without this option lists stays empty, which dof_GetBlockSize refuses and
            // dof_ReserveFree answers with 0.
            file->lists.resize(kDofListCount);
            file->last_list = kDofListCount - 1;
        }
    } catch (const std::bad_alloc&) {
        return mpm__SetError(0, DOF_MALLOC_ERR, kDofSeverity);
    }
    for (std::int32_t b = 0; b < file->buffer_count; ++b) {
        // Page -1 marks a buffer that holds none. The buffers share one allocation: with 4096-byte
        // pages, buffer 2 begins at byte 8192.
        file->pages[b] =
            DOF_PAGE{false, 0, 0, -1,
                     file->memory.get() +
                         static_cast<std::size_t>(b) * static_cast<std::size_t>(file->page_size)};
    }
    for (int l = 0; l < static_cast<int>(file->lists.size()); ++l) {
        file->lists[l].size_class = dof__flist_sizes[l];
        // Done before the file is opened, so running out of memory here neither creates nor
        // truncates one.
        if (KXX_CODE rc = dof__GrowSlots(file.get(), &file->lists[l]); rc != 0) return rc;
    }

    if (options & DOF_TEMPORARY) {
        file->fd = dof__OpenTemporary(&file->name);
    } else {
        file->name = name != nullptr ? name : "";
        // With neither flag an existing file is emptied. DOF_READWRITE wins over DOF_READONLY when
        // both are set, and neither creates a missing file.
        int flags = O_RDWR | O_CREAT | O_TRUNC;
        if (options & DOF_READWRITE) {
            flags = O_RDWR;
        } else if (options & DOF_READONLY) {
            flags = O_RDONLY;
        }
        file->fd = ::open(file->name.c_str(), flags | O_CLOEXEC, 0666);
    }
    if (file->fd < 0) return mpm__SetError(0, DOF_OPEN_ERR, kDofSeverity, file->name.c_str());
    file->position = 0;

    if (options & (DOF_READWRITE | DOF_READONLY)) {
        struct stat st {};
        if (::fstat(file->fd, &st) == 0) {
            // The end keeps the exact byte size while the page count rounds up: 10000 bytes in
            // 4096-byte pages give end 10000 and 3 pages.
            file->end = static_cast<std::int64_t>(st.st_size);
            // Page numbers are signed 32-bit: pages past them cannot be addressed.
            file->page_count = static_cast<std::int32_t>(
                std::min<std::int64_t>((st.st_size + file->page_size - 1) / file->page_size,
                                       std::numeric_limits<std::int32_t>::max()));
        }
    }
    *handle = file.release();
    return 0;
}
}  // namespace

KXX_CODE dof_Open(int options, const char* name, int buffers, int page_size, DOF_HANDLE** handle) {
    return mpm__NoMemoryGuard(
        DOF_MALLOC_ERR, [&] { return DofOpenBody(options, name, buffers, page_size, handle); },
        kDofSeverity);
}
