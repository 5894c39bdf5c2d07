/*
 * Reads back one field of an entity from the text that mda__FormatField writes, called by the same
 * kind of walk. mda__SMBufPtr moves through the line buffer and further lines are read on demand,
 * so a value may stand on any line. Counts of UNSIZED fields are read first and their blocks
 * allocated before the elements are stored. The helpers return false with the cause in
 * mda__SMError, and the walk is then stopped with KXX_STATUS_STOP. mda__SMStartInput must run
 * before the first line is read, since the byte counts behind mda__SMBytesLeft carry over
 * otherwise.
 */
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/stat.h>

#include "kxelib/mda/mda_int.h"
#include "kxelib/mda/mda_sm_int.h"

namespace {
// The file's size, the bytes read from it so far and the end of the line in the buffer.
std::uint64_t mda__SMSize = 0;
std::uint64_t mda__SMConsumed = 0;
// Lets mda__SMBytesLeft count the part of the buffered line not yet parsed.
const char* mda__SMLineEnd = nullptr;

// Records a read error naming the file and returns false, so that a caller can fail in one
// expression.
bool mda__SMFail() {
    mda__SMError = mpm__SetError(0, MDA_FILE_READ_ERR, kMdaSeverity, mda__SMName);
    return false;
}

// Next line into the line buffer; at end of file the read has failed.
bool mda__SMNextLine() {
    return mda__SMReadLine() || mda__SMFail();
}

// Stops at the next visible character, reading as many lines as that takes; it fails only when the
// file ends first.
bool mda__SMSkipBlanks() {
    for (;;) {
        while (*mda__SMBufPtr != '\0' && std::isspace(static_cast<unsigned char>(*mda__SMBufPtr)))
            ++mda__SMBufPtr;
        if (*mda__SMBufPtr != '\0') return true;
        if (!mda__SMNextLine()) return false;
    }
}

// Moves over the separator before a value ("(" before a record's first, "," before the
// others) to the value's first character.
bool mda__SMNextValue() {
    if (!mda__SMSkipBlanks()) return false;
    if (*mda__SMBufPtr != ',' && *mda__SMBufPtr != '(') return mda__SMFail();
    ++mda__SMBufPtr;
    return mda__SMSkipBlanks();
}

// True when a separator or the closing bracket follows directly, which is how a value saved as a
// blank looks once the blanks are skipped.
bool mda__SMAtEmpty() {
    return *mda__SMBufPtr == ',' || *mda__SMBufPtr == ')';
}

bool mda__SMInteger(long long* value) {
    char* end = nullptr;
    // strtoll reports overflow only through errno, which it never clears itself.
    errno = 0;
    *value = std::strtoll(mda__SMBufPtr, &end, 10);
    if (end == mda__SMBufPtr || errno == ERANGE) return mda__SMFail();
    mda__SMBufPtr = end;
    return true;
}

// Unlike integers, range errors are not refused: strtod may also report ERANGE for tiny subnormal
// numbers, and its result is kept.
bool mda__SMReal(double* value) {
    char* end = nullptr;
    *value = std::strtod(mda__SMBufPtr, &end);
    if (end == mda__SMBufPtr) return mda__SMFail();
    mda__SMBufPtr = end;
    return true;
}

// A quoted string, escapes resolved. A string may run over lines: a line feed inside it, or a
// line longer than the buffer, continues on the next read.
bool mda__SMQuoted(std::string* text) {
    if (*mda__SMBufPtr != '"') return mda__SMFail();
    ++mda__SMBufPtr;
    for (;;) {
        const char c = *mda__SMBufPtr;
        // The buffer ran out inside the string; the text gathered so far stays and the next read
        // goes on from there.
        if (c == '\0') {
            if (!mda__SMNextLine()) return false;
            continue;
        }
        ++mda__SMBufPtr;
        if (c == '"') return true;
        if (c == '\\') {
            // A full buffer can end between a backslash and the character it escapes, which is
            // then the first of the next read.
            if (*mda__SMBufPtr == '\0' && !mda__SMNextLine()) return false;
            text->push_back(*mda__SMBufPtr++);
            continue;
        }
        text->push_back(c);
    }
}

// The model number in the file is read but not used: the handle is built for the model being
// restored. With mda__SMModels[0] at 5, "3:17" becomes number 17 of model 5.
bool mda__SMReference(MDA_PTR* ref) {
    if (std::strncmp(mda__SMBufPtr, "NULL", 4) == 0) {
        *ref = MDA_NULL_PTR;
        mda__SMBufPtr += std::strcspn(mda__SMBufPtr, ",)");
        return true;
    }
    long long model = 0;
    long long number = 0;
    if (!mda__SMInteger(&model)) return false;
    if (*mda__SMBufPtr == '\0') return mda__SMFail();
    ++mda__SMBufPtr;  // the colon
    if (!mda__SMInteger(&number)) return false;
    // A number wider than the mask could not be held in a handle's number part.
    if (number < 0 || number > static_cast<long long>(kMdaNumberMask)) return mda__SMFail();
    *ref = mda_MakePtr(mda__SMModels[0], static_cast<std::uint32_t>(number));
    return true;
}

// One element of a value field, stored at `at`.
bool mda__SMElement(void* entity, const DDF_FIELD* field, unsigned char* at, std::size_t esize) {
    switch (field->type) {
        case DDF_SHORT:
        case DDF_INT:
        case DDF_LONG:
        case DDF_COUNT:
        case DDF_CHAR: {
            long long v = 0;
            if (!mda__SMInteger(&v)) return false;
            // The field's own width decides how many bytes are stored, so neighbouring fields are
            // not overwritten.
            if (field->type == DDF_SHORT) {
                const auto s = static_cast<std::int16_t>(v);
                std::memcpy(at, &s, sizeof s);
            } else if (field->type == DDF_CHAR) {
                *at = static_cast<unsigned char>(v);
            } else {
                const auto w = static_cast<std::int32_t>(v);
                std::memcpy(at, &w, sizeof w);
            }
            return true;
        }
        case DDF_FLOAT:
        case DDF_DOUBLE: {
            double v = 0;
            if (!mda__SMReal(&v)) return false;
            if (field->type == DDF_FLOAT) {
                const auto f = static_cast<float>(v);
                std::memcpy(at, &f, sizeof f);
            } else {
                std::memcpy(at, &v, sizeof v);
            }
            return true;
        }
        case DDF_FSTRING:
        case DDF_VSTRING: {
            std::string text;
            if (!mda__SMQuoted(&text)) return false;
            if (field->type == DDF_FSTRING) {
                // A full field keeps no terminating zero; longer text does not fit at all.
                if (text.size() > esize) return mda__SMFail();
                // Shorter text is padded with zeros to the full width.
                std::memset(at, 0, esize);
                std::memcpy(at, text.data(), text.size());
                return true;
            }
            // The writer prints a null string as empty quotes, so an empty one comes back as null
            // and no block is allocated.
            if (text.empty()) {
                std::memset(at, 0, sizeof(char*));
                return true;
            }
            // The block is allocated for the entity and its address stored in the field at `at`,
            // from where it is read back for the copy.
            if (KXX_CODE rc = mda_Malloc(0, entity, text.size() + 1, at); rc != 0) {
                mda__SMError = rc;
                return false;
            }
            char* copy = nullptr;
            std::memcpy(&copy, at, sizeof copy);
            std::memcpy(copy, text.c_str(), text.size() + 1);
            return true;
        }
        case DDF_PTR: {
            MDA_PTR ref = 0;
            if (!mda__SMReference(&ref)) return false;
            std::memcpy(at, &ref, sizeof ref);
            return true;
        }
        default:
            return true;
    }
}

// Allocates an UNSIZED field's block for `count` elements into the slot the walk published.
bool mda__SMAllocate(void* entity, const DDF_FIELD* field, MDA_COUNT count, std::size_t esize,
                     unsigned char** first) {
    void* slot = mda__TraverseAddr;
    *first = nullptr;
    if (!mda__PointerHeld(field) || slot == nullptr) return true;
    // Cleared before anything can fail, so an empty field or a refused allocation leaves null here
    // rather than the old contents.
    std::memset(slot, 0, sizeof(void*));
    if (count <= 0) return true;
    KXX_CODE rc = 0;
    // DDF_PTRFIXED fields hold one flat block; the others get an array with index tables.
    if (field->flags & DDF_PTRFIXED) {
        rc = mda_Malloc(0, entity, static_cast<std::size_t>(count) * esize, slot);
    } else {
        std::uint32_t dims[kMdaMaxDims] = {};
        int ndims = 0;
        mda_GetFieldDims(field, nullptr, dims, &ndims);
        // The file gives only the total, so the first dimension is worked out from the rest: 12
        // elements with a second dimension of 3 give 4. A zero among the others makes it 0, which
        // mda__MallocArray refuses.
        std::uint64_t others = 1;
        for (int k = 1; k < ndims && k < kMdaMaxDims; ++k) others *= dims[k];
        dims[0] = others == 0 ? 0 : static_cast<std::uint32_t>(count / others);
        rc = mda__MallocArray(0, entity, esize, ndims, dims, slot);
    }
    if (rc != 0) {
        mda__SMError = rc;
        return false;
    }
    void* stored = nullptr;
    std::memcpy(&stored, slot, sizeof stored);
    *first = mda__FirstElement(field, stored);
    return true;
}

// Reads a union's selector and stores it in the element's first two bytes, where mda__FormatField
// takes it from.
bool mda__SMSelector(unsigned char* element) {
    long long v = 0;
    if (!mda__SMNextValue() || !mda__SMInteger(&v)) return false;
    const auto selector = static_cast<std::uint16_t>(v);
    std::memcpy(element, &selector, sizeof selector);
    return true;
}
}  // namespace

KXX_CODE mda__ParseField(void* entity, MDA_COUNT count, int code, void* address,
                         const DDF_FIELD* field) {
    // Cleared on each call, so an error found after a stop belongs to this field.
    mda__SMError = 0;
    if (code == MDA_WALK_END_STRUCT || code == MDA_WALK_END_UNION) {
        mda__SMEndElement();
        return 0;
    }
    if (field == nullptr) return 0;
    const std::size_t esize = ddf__ElementSize(field);
    const bool aggregate = code == MDA_WALK_BEGIN_STRUCT || code == MDA_WALK_BEGIN_UNION;
    auto* at = static_cast<unsigned char*>(address);
    MDA_COUNT elements = count;
    // A field of fixed size has no count in the file; its aggregate is pushed as a single element
    // at its first notice.
    if (!(field->flags & DDF_UNSIZED)) {
        if (aggregate && !mda__SMOnTop(field) && !mda__SMPush(field, 1, "mda_RestoreModel"))
            return KXX_STATUS_STOP;
    } else if (!(aggregate && mda__SMOnTop(field))) {
        // An UNSIZED aggregate is pushed with 0 elements, as its count is only now read; later
        // notices find it on top of the stack and skip this branch, so the count is read once.
        if (aggregate && !mda__SMPush(field, 0, "mda_RestoreModel")) return KXX_STATUS_STOP;
        long long n = 0;
        if (!mda__SMNextValue() || !mda__SMInteger(&n)) return KXX_STATUS_STOP;
        // Every element takes a byte of the file at least.
        if (n < 0 || n > INT32_MAX || static_cast<std::uint64_t>(n) > mda__SMBytesLeft()) {
            mda__SMFail();
            return KXX_STATUS_STOP;
        }
        elements = static_cast<MDA_COUNT>(n);
        if (!mda__SMAllocate(entity, field, elements, esize, &at)) return KXX_STATUS_STOP;
        if (aggregate) {
            // The stack entry now gets the real count, which the end notices work through.
            mda__SMStack[mda__SMStackPtr].remaining = elements;
            // The walk gives the first element of an announced union no begin notice.
            if (elements > 0 && code == MDA_WALK_BEGIN_UNION && at != nullptr)
                return mda__SMSelector(at) ? 0 : KXX_STATUS_STOP;
        }
    }
    // Aggregates have no value type of their own: -1 stands for a union, 0 for a struct.
    const int type = aggregate ? (code == MDA_WALK_BEGIN_UNION ? -1 : 0) : field->type;
    if (type != -1 && type != 0 && (type < DDF_SHORT || type > DDF_COUNT)) return 0;
    if (elements <= 0) {
        // Only pointer-held fields are written with an empty value.
        if (!mda__PointerHeld(field)) return 0;
        return mda__SMNextValue() ? 0 : KXX_STATUS_STOP;
    }
    // Struct members are read by their own calls.
    if (type == 0) return 0;
    if (type == -1) return at != nullptr && mda__SMSelector(at) ? 0 : KXX_STATUS_STOP;
    for (MDA_COUNT i = 0; i < elements && at != nullptr; ++i, at += esize) {
        if (!mda__SMNextValue()) return KXX_STATUS_STOP;
        // Tested on the first element only, as an empty value stands for the field as a whole.
        if (i == 0 && mda__PointerHeld(field) && mda__SMAtEmpty()) {
            // Saved without a block although its count said otherwise.
            void* stored = nullptr;
            std::memcpy(&stored, mda__TraverseAddr, sizeof stored);
            // The block was allocated from the count before this was known, so it is released in
            // the way it was made and the slot set to null.
            mda_Free((field->flags & DDF_PTRFIXED) ? 0 : MDA_FREE_ARRAY, entity, stored);
            std::memset(mda__TraverseAddr, 0, sizeof(void*));
            return 0;
        }
        if (!mda__SMElement(entity, field, at, esize)) return KXX_STATUS_STOP;
    }
    return 0;
}

// Prepares the byte counts for a new input file. If its size cannot be had it counts as 0, and
// mda__SMBytesLeft then sees just the rest of the buffered line.
void mda__SMStartInput(std::FILE* file) {
    struct stat st {};
    mda__SMSize = ::fstat(::fileno(file), &st) == 0 && st.st_size > 0
                      ? static_cast<std::uint64_t>(st.st_size)
                      : 0;
    mda__SMConsumed = 0;
    mda__SMLineEnd = nullptr;
}

// Reads one line, or a bufferful of a longer one, and sets the parse position to its start. At end
// of file it returns false and leaves the position and counts as they were.
bool mda__SMReadLine() {
    if (std::fgets(mda__SMBuf, static_cast<int>(kMdaSMLineBuf), mda__SMFile) == nullptr)
        return false;
    const std::size_t length = std::strlen(mda__SMBuf);
    mda__SMConsumed += length;
    mda__SMLineEnd = mda__SMBuf + length;
    mda__SMBufPtr = mda__SMBuf;
    return true;
}

// Upper bound for an element count claimed by the file, which keeps a damaged count from causing a
// huge allocation. The consumed total includes the whole buffered line, so its unparsed rest is
// added back: size 1000, 600 consumed and 50 pending give 450.
std::uint64_t mda__SMBytesLeft() {
    const std::uint64_t pending =
        mda__SMLineEnd != nullptr && mda__SMBufPtr != nullptr && mda__SMBufPtr <= mda__SMLineEnd
            ? static_cast<std::uint64_t>(mda__SMLineEnd - mda__SMBufPtr)
            : 0;
    return (mda__SMConsumed >= mda__SMSize ? 0 : mda__SMSize - mda__SMConsumed) + pending;
}
