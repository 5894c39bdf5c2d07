#pragma once
// The frame of the host interface's routines: the host routine bracket, the data-management trace
// of class 6, the name test and the current-project check.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>

#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"

namespace pdhostif {

inline constexpr int kNoProject = 16602;

class Frame {
public:
    enum Kind { kBracketAndTrace, kBracket, kTrace };
    // block: the routine's static trace block (host::dmtrace::block of its name). ier is set to 0.
    // The bracket keeps the error context's parameter words unless options say otherwise.
    Frame(host::dmtrace::Block& block, int* ier, Kind kind = kBracketAndTrace,
          unsigned options = host::Bracket::kKeepParams);

    // The normal exit: false.
    int ok();
    // The failing exit with ier as it stands, or with code: true when the failure stands (a
    // routine without the bracket does not ask the host).
    int fail();
    int fail(int code);

    int level() const { return block_.level; }
    // A trace line from the level given on.
    void line(int from, std::string_view text) const;
    void value(int from, std::string_view label, int v) const;
    // label, the text and "==" on one line.
    void text(int from, std::string_view label, std::string_view text) const;

    // The name test at its width: a refused name fails the routine with the code crkgeo makes.
    bool name_ok(const char* name, int width);
    // The same, where a blank name stands for "none" and passes.
    bool name_or_blank_ok(const char* name, int width);
    // The current project: with none loaded, 16602 (with the project name as parameter when asked).
    // The project's name (80) is left in project when one is given.
    bool project_ok(bool with_parameter = true, char* project = nullptr);

    int* ier() const { return ier_; }

private:
    host::dmtrace::Block& block_;
    int* ier_;
    std::optional<host::Bracket> bracket_;
    bool traced_;
};

// The frame of a routine that the host calls with the host-call trace: the bracket under name
// (its parameter words cleared unless options keep them, the name written again at exit), the
// entry line under trace, the trace level asked once, the exit or " ERROR " line at the end.
class HostCall {
public:
    HostCall(std::string_view name, std::string_view trace, int* ier, unsigned options = host::Bracket::kNone);

    int ok();
    int fail();
    int fail(int code);
    // The refused argument: ier 16552 with its name (blank-padded to width) as the parameter.
    int refuse(std::string_view argument, int width = 17);

    int level() const { return level_; }
    // A value into the trace from the level given on.
    void text(int from, std::string_view value) const;
    void value(int from, int value) const;
    // The inputs at level 1 and the outputs at level 3.
    void in(std::string_view v) const { text(1, v); }
    void in(int v) const { value(1, v); }
    void out(std::string_view v) const { text(3, v); }
    void out(int v) const { value(3, v); }

    int* ier() const { return ier_; }

private:
    host::Name8 trace_;
    int* ier_;
    host::Bracket bracket_;
    int level_ = 0;
};

inline constexpr int kRefused = 16552;
inline constexpr int kBadName = 16410;

// The name test of a name at its width: a refused name gives 16410 with the name and the test's
// code as parameters.
bool name_accepted(const char* name, int width, int* ier);

// A character argument at the width the host routines take: the caller's field cut or
// blank-padded to N, so that no call reads past what the caller gave.
template <std::size_t N>
class In {
public:
    In(const char* p, std::size_t n) : f_(std::string_view(p, p ? std::min(n, N) : 0)) {}
    const char* data() const { return f_.data(); }
    std::string_view raw() const { return f_.raw(); }

private:
    host::Fixed<N> f_;
};

// An output at that width, copied into the caller's field (cut or blank-padded to its length)
// when the routine returns.
template <std::size_t N>
class Out {
public:
    Out(char* p, std::size_t n) : p_(p), n_(p ? n : 0) {}
    ~Out() { host::copy_out(f_.raw(), p_, n_); }
    Out(const Out&) = delete;
    Out& operator=(const Out&) = delete;
    char* data() { return f_.data(); }
    std::string_view raw() const { return f_.raw(); }

private:
    char* p_;
    std::size_t n_;
    host::Fixed<N> f_;
};

}  // namespace pdhostif
