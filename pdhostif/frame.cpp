/*
 * Opens and closes the routines of the interface: the constructors start the host bracket and the
 * trace and set ier to 0, and a routine leaves through ok or fail. Frame takes its trace level
 * from a static block that dmtqry fills anew at entry, while HostCall asks dmktqu for its own. The
 * fail(code) forms store the code before going on to plain fail, because the trace line is written
 * from ier. The name and project checks only report false with ier set, so the caller still has to
 * leave through fail.
 */
#include "pdhostif/frame.h"

#include <string>

#include "host/callconv.h"
#include "host/propmem/propmem.h"
#include "host/strings/strings.h"

namespace pdhostif {

Frame::Frame(host::dmtrace::Block& block, int* ier, Kind kind, unsigned options)
    : block_(block), ier_(ier), traced_(kind != kBracket) {
    if (kind != kTrace) bracket_.emplace(host::rtrim(std::string_view(block.routine, 8)), ier, options);
    // The block is static and would still hold the level of the previous call. Without tracing it
    // stays 0, so level() then reports no trace.
    block_.level = 0;
    if (traced_) {
        const int cls = host::dmtrace::kClass;
        dmtqry(&cls, &block_);
        if (block_.level > 0) dmtdebu();
    }
    *ier_ = 0;
}

int Frame::ok() {
    *ier_ = 0;
    if (traced_ && block_.level > 0) dmtfok();
    return bracket_ ? bracket_->ok() : 0;
}

int Frame::fail() {
    if (traced_ && block_.level > 0) dmtfini(ier_);
    return bracket_ ? bracket_->fail() : 1;
}

int Frame::fail(int code) {
    *ier_ = code;
    return fail();
}

void Frame::line(int from, std::string_view text) const {
    if (traced_ && block_.level >= from) dmtwco(text.data(), text.size());
}

void Frame::value(int from, std::string_view label, int v) const {
    if (traced_ && block_.level >= from) dmtwi4(&v, label.data(), label.size());
}

void Frame::text(int from, std::string_view label, std::string_view text) const {
    if (!traced_ || block_.level < from) return;
    std::string s(label);
    s.append(text);
    s += "==";
    dmtwco(s.data(), s.size());
}

bool Frame::name_ok(const char* name, int width) {
    int code = 0, w1 = 0, w2 = 0;
    if (crktst(name, &width, &w1, &w2, &code, std::size_t(width)) == 0) return true;
    crkgeo(&code, ier_);
    return false;
}

// The blank test comes first, so crktst is not asked about a blank name.
bool Frame::name_or_blank_ok(const char* name, int width) {
    return host::rtrim({name, std::size_t(width)}).empty() || name_ok(name, width);
}

// Stricter than Frame::name_ok: a code other than 0 refuses the name even when crktst returns 0.
bool name_accepted(const char* name, int width, int* ier) {
    int code = 0, w1 = 0, w2 = 0;
    if (crktst(name, &width, &w1, &w2, &code, std::size_t(width)) == 0 && code == 0) return true;
    *ier = host::post_error(kBadName, {std::string_view(name, std::size_t(width))}, {code});
    return false;
}

bool Frame::project_ok(bool with_parameter, char* name) {
    char own[80], code[8];
    // pmmqev needs 80 characters to write to, so a local field serves when the caller wants no
    // name back.
    char* project = name ? name : own;
    int loaded = 0;
    if (pmmqev(project, code, &loaded, ier_, sizeof own, sizeof code)) return false;
    if (loaded != 0) return true;
    *ier_ = kNoProject;
    if (with_parameter) {
        const int none = 0, one = 1, len = int(sizeof own);
        guepar(ier_, &none, nullptr, &none, nullptr, &one, &len, project, sizeof own);
    }
    return false;
}

HostCall::HostCall(std::string_view name, std::string_view trace, int* ier, unsigned options)
    : trace_(trace), ier_(ier), bracket_(name, ier, options | host::Bracket::kNameAtExit) {
    dmktin(trace_.data(), " ", trace_.size(), 1);
    dmktqu(&level_);
    *ier_ = 0;
}

// Unlike Frame::ok, this does not set ier to 0 again; it leaves whatever the routine put there.
int HostCall::ok() {
    dmktou(trace_.data(), " ", trace_.size(), 1);
    return bracket_.ok();
}

int HostCall::fail() {
    dmkter(trace_.data(), " ERROR ", ier_, trace_.size(), 7);
    return bracket_.fail();
}

int HostCall::fail(int code) {
    *ier_ = code;
    return fail();
}

int HostCall::refuse(std::string_view argument, int width) {
    *ier_ = kRefused;
    std::string text(argument);
    // Cuts or pads to exactly width, the length that guepar is told.
    text.resize(std::size_t(width), ' ');
    const int none = 0, one = 1;
    guepar(ier_, &none, nullptr, &none, nullptr, &one, &width, text.data(), text.size());
    return fail();
}

void HostCall::text(int from, std::string_view value) const {
    const int n = int(value.size());
    dmktwc(&from, trace_.data(), value.data(), &n, trace_.size(), value.size());
}

void HostCall::value(int from, int value) const { dmktwi(&from, trace_.data(), &value, trace_.size()); }

}  // namespace pdhostif
