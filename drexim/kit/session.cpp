// Kit start and stop, the pending error, and the kit-wide blob arena.
#include <algorithm>
#include <array>
#include <string>

#include "kit/drawing.h"
#include "kit/tags.h"

namespace kit {
namespace {

struct Session {
    bool started = false;
    bool convertPlines = false;
    int error = kErrNone;
    bool notice = false;
    std::string detail;
    // A detail of a name and a handle is made into text only when asked for: a caller that
    // looks for an item before it adds it is told "not found" for nearly every one.
    const char* detailOf = nullptr;
    std::uint64_t detailHandle = 0;
    std::string text;  // the last text handed out by adErrorStr
    std::vector<std::unique_ptr<Blob>> blobs;
    std::vector<std::unique_ptr<BlobCursor>> cursors;
};
Session& session() {
    static Session s;
    return s;
}

constexpr std::array<const char*, kErrCount> kTexts = {
    "No error.",
    "The toolkit has not been started.",
    "Cannot open the file.",
    "The DWG file cannot be read.",
    "Formatting of DWG files is unavailable.",
    "The file is not a DXF file.",
    "Unexpected end of the file.",
    "Invalid group code.",
    "Invalid group value.",
    "Invalid file structure.",
    "Item not found.",
    "An item of that name or handle exists already.",
    "Invalid argument.",
    "Error writing the file.",
    "File of a release newer than the toolkit's; read as release 2000.",
    "Not enough memory for the drawing.",
    "DWG file read through a converter:",
    "Reals that cannot be read were taken as 0:",
    "DWG file read in part or past damage:",
    "What the file's release cannot hold was left out or cut:",
};

}  // namespace

void setError(Error e) {
    session().notice = false;
    session().error = e;
    session().detail.clear();
    session().detailOf = nullptr;
}

void setError(Error e, std::string detail) {
    session().notice = false;
    session().error = e;
    session().detail = std::move(detail);
    session().detailOf = nullptr;
}

void setError(Error e, const char* what, std::uint64_t handle) {
    session().notice = false;
    session().error = e;
    session().detail.clear();
    session().detailOf = what;
    session().detailHandle = handle;
}

// A notice tells how a call went rather than that it failed: once it has been told, it is not
// reported again as the error of a later call.
void setNotice(Error e, std::string detail) {
    setError(e, std::move(detail));
    session().notice = true;
}

bool convertPlinesOnLoad() {
    return session().convertPlines;
}

Blob* newBlob(const Drawing* owner) {
    auto& s = session();
    s.blobs.push_back(std::make_unique<Blob>());
    s.blobs.back()->owner = owner;
    return s.blobs.back().get();
}

void freeBlobsOf(const Drawing* dwg) {
    auto& b = session().blobs;
    b.erase(std::remove_if(b.begin(), b.end(), [&](const auto& p) { return p->owner == dwg; }),
            b.end());
}

BlobCursor* newCursor(Blob* blob, bool writing) {
    auto& s = session();
    s.cursors.push_back(std::make_unique<BlobCursor>());
    BlobCursor* c = s.cursors.back().get();
    c->blob = blob;
    c->writing = writing;
    return c;
}

void freeCursor(BlobCursor* c) {
    auto& v = session().cursors;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& p) { return p.get() == c; }),
            v.end());
}

}  // namespace kit

using namespace kit;

void adSetAd2OpenInitFileFn(AdInitOpenFn) {}
void adSetAd2CloseInitFileFn(AdInitCloseFn) {}
void adSetAd2ReadInitFileCharFn(AdInitCharFn) {}
void adSetAd2ReadInitFileCharsFn(AdInitCharsFn) {}

int adInitAd2(const char*, int, short* status) {
    auto& s = session();
    s.blobs.clear();
    s.cursors.clear();
    setError(kErrNone);  // the detail too: "No error." names nothing
    s.convertPlines = false;
    s.started = true;
    if (status) *status = 0;
    return 1;
}

void adCloseAd2() {
    auto& s = session();
    s.cursors.clear();
    s.blobs.clear();
    s.started = false;
    s.convertPlines = false;
    setError(kErrNone);
}

void adSetupDwgRead() {}
void adSetupDxfRead() {}
void adConvertPlinesOnLoad(int on) {
    session().convertPlines = on != 0;
}

int adError() {
    return session().error;
}

const char* adErrorStr(int code) {
    auto& s = session();
    if (code < 0 || code >= kErrCount) return "Unknown error.";
    s.text = kTexts[std::size_t(code)];
    if (code == s.error && s.detailOf) s.text += " " + (s.detailOf + handleText(s.detailHandle));
    else if (code == s.error && !s.detail.empty()) s.text += " " + s.detail;
    if (code == s.error && s.notice) adErrorClear();
    return s.text.c_str();
}

void adErrorClear() {
    Session& s = session();  // once: the DXF layer clears the error after most kit calls
    s.error = kErrNone;
    s.notice = false;
    s.detail.clear();
    s.detailOf = nullptr;
}
