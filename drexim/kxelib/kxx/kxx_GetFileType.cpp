#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kxelib/kxx/kxx_int.h"
#include "kxelib/mpm/mpm.h"

namespace {

bool kxx__Printable(unsigned char c) {
    return c >= 0x20 && c < 0x7F;
}

// The end-of-line delimiter in the first bytes: the run of unprintable characters after the
// printable ones from `start`, up to byte 158.
int kxx__Delimiter(const unsigned char* bytes, int size, int start, int* at) {
    const int last = size < 159 ? size : 159;
    int i = start;
    while (i < last && kxx__Printable(bytes[i])) ++i;
    *at = i;
    int n = 0;
    while (i + n < last && !kxx__Printable(bytes[i + n])) ++n;
    return n;
}

bool kxx__StartsWith(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// The kind from the tokens of the text (steps of the detection in order).
int kxx__KindFromTokens(KXX_TOKENIZER* t, int kind, const char* head) {
    char token[kKxxToken];
    char next[kKxxToken];
    for (int count = 1; kxx__GetToken(t, token); ++count) {
        if (std::strcmp(token, "ISO-10303-21;") == 0) return KXX_FT_STEP;
        if (std::strstr(token, "VDAFS") != nullptr && kind == KXX_FT_UNKNOWN) return KXX_FT_VDAFS;
        if (count <= 4 &&
            (std::strcmp(token, "HEADER") == 0 || std::strcmp(token, "header") == 0) &&
            kind != KXX_FT_IGES) {
            kind = KXX_FT_VDAFS;
        }
        if (kind == KXX_FT_VDAFS && count >= 101) return kind;
        if (std::strcmp(token, "BEGIN_MODEL") == 0) return KXX_FT_SAVED_MODEL;
        if (std::strcmp(token, "0") == 0) {
            if (!kxx__GetToken(t, next)) return kind;
            if (std::strcmp(next, "SECTION") == 0) return KXX_FT_DXF_TEXT;
        } else if (std::strcmp(token, "AutoCAD") == 0) {
            if (!kxx__GetToken(t, next)) return kind;
            if (std::strcmp(next, "Binary") == 0) return KXX_FT_DXF_BINARY;
        }
        if (kxx__StartsWith(token, "AC10")) return KXX_FT_DWG;
        if (count == 5 && kind == KXX_FT_UNKNOWN) {
            int v[4];
            if (std::sscanf(head, "%d %d %d %d", &v[0], &v[1], &v[2], &v[3]) == 4) {
                return KXX_FT_ACIS_TEXT;
            }
        }
        if (count == 1 && kxx__StartsWith(token, "ACIS")) {
            const char* at = std::strstr(head, token);
            if (at != nullptr && at[std::strlen(token)] != '\0' &&
                kxx__StartsWith(at + std::strlen(token) + 1, "BinaryFile")) {
                return KXX_FT_ACIS_BINARY;
            }
        }
        if (count == 20 &&
            (kind == KXX_FT_IGES || kind == KXX_FT_IGES_COMPRESSED || kind == KXX_FT_IGES_BINARY)) {
            return kind;
        }
    }
    return kind;
}

// Fills the record of the kind; false when the file ends before what the record needs.
bool kxx__FillRecord(KXX_TOKENIZER* t, int kind, void* record, const char* head,
                     const unsigned char* bytes, int size) {
    char token[kKxxToken];
    switch (kind) {
        case KXX_FT_STEP: {
            auto* step = static_cast<KXX_FTI_STEP*>(record);
            do {
                if (!kxx__GetToken(t, token)) return false;
            } while (std::strcmp(token, "FILE_SCHEMA") != 0);
            while (step->count < kKxxMaxSchemas) {
                if (!kxx__GetToken(t, token)) return false;
                if (std::strstr(token, "ENDSEC") != nullptr) break;
                if (step->count > 0 && std::strcmp(token, ";") == 0) break;
                std::snprintf(step->schemas[step->count++], kKxxSchemaName, "%s", token);
            }
            return true;
        }
        case KXX_FT_ACIS_TEXT:
            std::sscanf(head, "%d", &static_cast<KXX_FTI_ACIS*>(record)->version);
            return true;
        case KXX_FT_SAVED_MODEL: {
            auto* saved = static_cast<KXX_FTI_MODEL*>(record);
            char values[4][kKxxToken];
            for (auto& value : values) {
                if (!kxx__GetToken(t, value)) return false;
            }
            saved->model = std::atoi(values[0]);
            std::snprintf(saved->dictionary, sizeof saved->dictionary, "%s", values[1]);
            saved->version = std::atoi(values[2]);
            saved->release = std::atoi(values[3]);
            return true;
        }
        case KXX_FT_IGES: {
            auto* iges = static_cast<KXX_FTI_IGES*>(record);
            int at = 0;
            const int n = kxx__Delimiter(bytes, size, 73, &at);
            iges->delimiter_length = n;
            iges->record_length = n + 80;
            if (n > 0) {
                iges->delimiter = static_cast<char*>(std::malloc(static_cast<std::size_t>(n)));
                if (iges->delimiter == nullptr) {
                    mpm__SetError(0, KXX_EXC_MEMORY, MPM_FATAL);
                    return true;
                }
                std::memcpy(iges->delimiter, bytes + at, static_cast<std::size_t>(n));
            }
            return true;
        }
        case KXX_FT_VDAFS: {
            auto* vdafs = static_cast<KXX_FTI_VDAFS*>(record);
            int at = 0;
            const int n = kxx__Delimiter(bytes, size, 0, &at);
            vdafs->delimiter_length = n;
            for (int i = 0; i < 2 && i < n; ++i)
                vdafs->delimiter[i] = static_cast<char>(bytes[at + i]);
            return true;
        }
        default:
            return true;
    }
}

std::size_t kxx__RecordSize(int kind) {
    switch (kind) {
        case KXX_FT_ACIS_TEXT:
            return sizeof(KXX_FTI_ACIS);
        case KXX_FT_DXF_TEXT:
        case KXX_FT_DXF_BINARY:
        case KXX_FT_DWG:
            return sizeof(KXX_FTI_DXF);
        case KXX_FT_IGES:
            return sizeof(KXX_FTI_IGES);
        case KXX_FT_VDAFS:
            return sizeof(KXX_FTI_VDAFS);
        case KXX_FT_SAVED_MODEL:
            return sizeof(KXX_FTI_MODEL);
        case KXX_FT_STEP:
            return sizeof(KXX_FTI_STEP);
        default:
            return 0;
    }
}

}  // namespace

// Byte tests on the first 160 bytes, then the first tokens of the text decide; the file is read
// only as far as a decision needs.
KXX_CODE kxx_GetFileType(int /*options*/, const char* name, int* kind, void** record) {
    *kind = KXX_FT_UNKNOWN;
    *record = nullptr;
    if (name == nullptr || *name == '\0') return mpm__SetError(0, KXX_BAD_FILENAME, MPM_ERROR);
    // Opened without waiting, so that a pipe without a writer cannot hold the caller.
    const int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (const int flags = fd >= 0 ? ::fcntl(fd, F_GETFL) : -1; flags >= 0) {
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    // A device or a pipe may never end, and an unknown text is read to its end: only regular
    // files (and folders, which fail to read) are examined.
    struct stat st {};
    const bool endless = fd >= 0 && ::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode) &&
                         !S_ISDIR(st.st_mode);
    if (fd < 0 || endless) {
        const KXX_CODE code = fd < 0 && errno == ENOENT ? KXX_NOT_FOUND : KXX_OPEN_ERROR;
        const KXX_CODE rc = mpm__SetError(0, code, MPM_ERROR, name);
        if (fd >= 0) ::close(fd);
        mpm__SetError(0, KXX_UNKNOWN_FILETYPE, MPM_WARNING, name);
        return rc;
    }
    KXX_CODE result = 0;
    KXX_TOKENIZER t{};
    t.fd = fd;
    t.name = name;
    const ssize_t got = ::read(fd, t.chunk, sizeof t.chunk);
    if (got < 0) {
        result = mpm__SetError(0, KXX_READ_ERROR, MPM_ERROR, name);
    } else {
        t.end = static_cast<int>(got);
        unsigned char bytes[kKxxChunk + 1] = {};
        std::memcpy(bytes, t.chunk, static_cast<std::size_t>(got));
        char head[kKxxChunk + 1] = {};
        std::memcpy(head, t.chunk, static_cast<std::size_t>(got));
        if (got >= 80) {
            const int b72 = bytes[72] >= 'a' && bytes[72] <= 'z' ? bytes[72] - 32 : bytes[72];
            const unsigned char b73 = bytes[73];
            if ((b72 == 'S' || b72 == 'G') && (((b73 == '0' || b73 == ' ' || b73 == '\n') &&
                                                (bytes[79] == '1' || bytes[79] == '2')) ||
                                               b73 == '\n')) {
                *kind = KXX_FT_IGES;
            } else if (b72 == 'C') {
                *kind = KXX_FT_IGES_COMPRESSED;
            } else if (b72 == 'B') {
                *kind = KXX_FT_IGES_BINARY;
            }
        }
        *kind = kxx__KindFromTokens(&t, *kind, head);
        result = t.error;
        if (const std::size_t size = kxx__RecordSize(*kind); size > 0 && result == 0) {
            *record = std::calloc(1, size);
            if (*record == nullptr) {
                result = mpm__SetError(0, KXX_EXC_MEMORY, MPM_FATAL);
                ::close(fd);
                return result;
            }
            if (!kxx__FillRecord(&t, *kind, *record, head, bytes, static_cast<int>(got))) {
                *kind = KXX_FT_UNKNOWN;
            }
            if (t.error != 0) result = t.error;
        }
    }
    if (::close(fd) != 0) return mpm__SetError(0, KXX_CLOSE_ERROR, MPM_ERROR, name);
    if (*kind == KXX_FT_UNKNOWN) mpm__SetError(0, KXX_UNKNOWN_FILETYPE, MPM_WARNING, name);
    if (result != 0) *kind = KXX_FT_UNKNOWN;
    return result;
}
