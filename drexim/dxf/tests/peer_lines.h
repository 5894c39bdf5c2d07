#pragma once
// The peer's side of the tests: runs a peer script with the system interpreter and writes
// numbers, angles and points as the peer scripts print them.
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>
#include "vlk_test_paths.h"

namespace peer {

inline std::string Run(const std::string& cmd) {
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}
inline std::string Script(const char* script, const std::string& args) {
    return Run(std::string(DXF_PYTHON) + " " + kDxfTestDir + "/" + script + " " + args + " 2>&1");
}
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}
inline std::string Num(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.4f", v);
    return std::string(b) == "-0.0000" ? "0.0000" : b;
}
// Degrees from 0 up to 360.
inline std::string Ang(double degrees) {
    double a = std::fmod(degrees, 360.0);
    if (a < 0) a += 360.0;
    const std::string s = Num(a);
    return s == "360.0000" ? "0.0000" : s;
}
inline std::string Pt(const double* p) {
    return "(" + Num(p[0]) + "," + Num(p[1]) + "," + Num(p[2]) + ")";
}
inline std::string Pt2(const double* p) {
    return "(" + Num(p[0]) + "," + Num(p[1]) + ",0.0000)";
}

}  // namespace peer
