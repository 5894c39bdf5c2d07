// What the entry routines share: argument words, exchange declarations and batch-request fields.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "axtx/axtx_run.h"
#include "entry/entry.h"
#include "host/errors/errors.h"
#include "host/batch/batch.h"
#include "host/decl/pool.h"
#include "host/strings/case.h"
#include "host/strings/strings.h"

// The word must have room for kEntryWord characters and gets no terminating zero. Longer text is
// cut at 1024.
void entry_Put(char* word, std::string_view text) {
    std::memset(word, ' ', kEntryWord);
    std::memcpy(word, text.data(), std::min(text.size(), kEntryWord));
}

std::string entry_Declaration(const char* key, std::size_t max) {
    static const char root[] = "VLKDXF                     ";
    const int keylen = static_cast<int>(std::strlen(key)), kind = 97, count = 1;
    int work = 0, vallen = 0, rc = 0;
    static char value[kEntryWord];
    dclxqr(root, key, &keylen, &kind, &count, &work, key, &keylen, &vallen, value, &rc, 27,
           std::strlen(key), std::strlen(key), sizeof value);
    if (rc != 0 || vallen <= 0) return {};
    // The length reported may exceed the buffer, so the smallest of the three limits counts: a
    // length of 1500 gives 80 characters with max 80, and 1024 with the default.
    return std::string(value, std::min({static_cast<std::size_t>(vallen), kEntryWord, max}));
}

void entry_LoadDeclarations() {
    const int mode = 2;
    int value = 0, ier = 0;
    g7alod(&mode, "VLKDXF                     ", &value, &ier, 27);
}

// A call fails when either its result or its error is non-zero. A result of 4 with an error of 0
// is thrown as 1, so EntryFailed does not carry 0 from here.
void entry_Check(int result, const int& ier) {
    if (result != 0 || ier != 0) throw EntryFailed{ier != 0 ? ier : 1};
}

std::string entry_Field(const char* key, double* real) {
    const int keylen = static_cast<int>(std::strlen(key)), one = 1;
    int id = 0, ier = 0, kind = 0, ival = 0, textlen = 0;
    double rval = 0;
    static char text[kEntryWord];
    entry_Check(gmiqid(&keylen, key, &id, &ier, std::strlen(key)), ier);
    entry_Check(gmikey(&id, &one, &kind, &ival, &rval, &textlen, text, &ier, sizeof text), ier);
    if (real != nullptr) *real = rval;
    // A negative length is taken as 0, since the conversion to an unsigned size would turn it into
    // a huge one.
    return std::string(text, static_cast<std::size_t>(std::max(textlen, 0)));
}

std::string entry_Lower(const std::string& text) {
    if (text.empty()) return text;
    std::string out(text.size(), ' ');
    const int len = static_cast<int>(text.size());
    // tramaj has no error argument here, so its result alone decides, and a failure is thrown as
    // error 1.
    entry_Check(tramaj(text.data(), &len, out.data(), text.size(), out.size()), 0);
    return out;
}

std::string entry_Significant(const std::string& text) {
    if (text.empty()) return text;
    const int len = static_cast<int>(text.size());
    int start = 0, siglen = 0;
    entry_Check(crcchn(text.data(), &len, &start, &siglen, text.size()), 0);
    // The start counts from 1. For "  AB " a start of 3 and a length of 2 give the two characters
    // from index 2, "AB"; a length of 0 gives an empty text.
    return siglen > 0 ? text.substr(static_cast<std::size_t>(start - 1), siglen) : std::string();
}

void entry_ForEachMember(const std::function<void(const std::string&)>& run) {
    const int keylen = 6, one = 1, zero = 0;
    int id = 0, ier = 0, position = 0, count = 0;
    entry_Check(gmiqid(&keylen, "MEMBER", &id, &ier, 6), ier);
    entry_Check(gmiptr(&id, &position, &count, &ier), ier);
    entry_Check(gmoptr(&id, &zero, &ier), ier);
    for (int i = 1; i <= count; ++i) {
        // gmikch is not told which value to read, so the list is first moved to value i.
        entry_Check(gmopto(&id, &i, &ier), ier);
        static char text[kEntryWord];
        int textlen = 0;
        entry_Check(gmikch(&id, &one, &textlen, text, &ier, sizeof text), ier);
        // `run` gets a copy, not the static buffer. If it throws, the remaining members are not
        // run.
        run(std::string(text, static_cast<std::size_t>(std::max(textlen, 0))));
    }
}

void entry_Batch(const std::function<void()>& body) {
    try {
        body();
    } catch (const EntryFailed& f) {
        int ier = f.ier;
        gueror(&ier);
    }
}

// The words lie end to end without separators, so 3 words are passed as 3072 characters.
void entry_TranslateScratch(int count, const char* words) {
    const int scratch = -1;
    int status = 0;
    axtxmain(&count, words, &scratch, &status, static_cast<std::size_t>(count) * kEntryWord);
}

bool entry_NeedsLink(std::string_view name) { return name.find_first_of(" $") != name.npos; }

EntryLink::EntryLink(const std::string& target, std::string base) {
    // A slash among the name's last characters must not lead the link out of its folder.
    for (char& c : base) {
        if (c == ' ' || c == '$' || c == '/') c = '_';
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string root = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    // The link's full name includes this folder, so a TMPDIR with a blank or "$" would bring back
    // the very trouble the link is made to avoid.
    if (entry_NeedsLink(root)) root = "/tmp";
    std::string pattern = root + "/vlkdxf-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) return;
    // mkdtemp has put the real name into the pattern. It is kept before anything else can fail, so
    // that the destructor removes the directory even when no link was made.
    dir_ = pattern;
    const std::string link = dir_ + "/" + base;
    // A relative target would be read from the link's own folder.
    std::string absolute = target;
    // From the working directory "/work", the target "a b.dxf" becomes "/work/a b.dxf".
    if (!target.empty() && target.front() != '/') {
        char* here = ::getcwd(nullptr, 0);
        if (here == nullptr) return;
        absolute = std::string(here) + "/" + target;
        std::free(here);
    }
    if (::symlink(absolute.c_str(), link.c_str()) == 0) name_ = link;
}

EntryLink::~EntryLink() {
    // The link goes first, because rmdir removes only an empty directory. unlink takes away the
    // link itself and leaves its target alone.
    if (!name_.empty()) ::unlink(name_.c_str());
    if (!dir_.empty()) ::rmdir(dir_.c_str());
}
