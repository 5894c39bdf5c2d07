#pragma once
// The variable trace called from C++: one bracket line group for up to ten variables.
#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace qdb {

struct TraceVar {
    const void* var;
    const char* name;  // up to 8 characters
    char type;         // type code of the variable trace
    std::size_t size = 0;  // bytes the caller owns there; 0 when only the trace's own width is known
};

// Whether the variable trace is on (DBTRAX and its routines).
bool variable_trace() noexcept;

// DBTRAX with the variables given.
void trace_vars(char mode, std::string_view routine, int nvar, std::initializer_list<TraceVar> vars);

// DBTRAX with the variables given; returns at once while the variable trace is off, before the
// list of variables is even made.
inline void trace(char mode, std::string_view routine, int nvar, std::initializer_list<TraceVar> vars) {
    if (variable_trace()) trace_vars(mode, routine, nvar, vars);
}

// The storage dump of n bytes on the trace unit.
void dump(const void* area, int n);

// General trace level and unit.
int trace_level() noexcept;
int trace_unit() noexcept;

}  // namespace qdb
