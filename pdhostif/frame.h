#pragma once
// The frame of the host interface's routines: the host routine bracket, the data-management trace
// of class 6, the name test and the current-project check.
#include <cstddef>
#include <optional>
#include <string_view>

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

}  // namespace pdhostif
