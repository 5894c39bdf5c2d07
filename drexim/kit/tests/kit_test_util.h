#pragma once
// Helpers of the kit's tests: a started kit per test, temporary files, the peer script.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "kit/ad.h"
#include "kit_dump.h"
#include "vlk_test_paths.h"

namespace kittest {

inline std::string fixture(const std::string& name) {
    return std::string(kKitTestDir) + "/fixtures/" + name;
}

inline std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

inline void spit(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary);
    f << bytes;
}

// Runs a command and gives its standard output.
inline std::string run(const std::string& cmd) {
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

// The peer's verdict on each file: the audit line and the dump, by file.
inline std::map<std::string, std::string> peer(const std::vector<std::string>& files) {
    std::string cmd = std::string(KIT_PYTHON) + " " + kKitTestDir + "/ezcheck.py";
    for (const auto& f : files) cmd += " " + f;
    std::string out = run(cmd + " 2>&1");
    std::map<std::string, std::string> by;
    std::string cur;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("== ", 0) == 0) {
            cur = line.substr(3);
            continue;
        }
        by[cur] += line + "\n";
    }
    return by;
}

// The tags of a text DXF file.
inline std::vector<std::pair<int, std::string>> tagsOf(const std::string& text) {
    std::vector<std::pair<int, std::string>> out;
    std::istringstream in(text);
    std::string code, value;
    while (std::getline(in, code) && std::getline(in, value)) {
        if (!value.empty() && value.back() == '\r') value.pop_back();
        out.emplace_back(std::stoi(code), value);
    }
    return out;
}

inline AdEntityList modelSpace(AdDrawing d) {
    AdHandle ms;
    return adGetBlockHandle(d, &ms, 1) ? adEntityList(d, &ms) : nullptr;
}

// The first entity of model space that pred accepts, into h and e.
template <class Pred>
bool firstEntity(AdDrawing d, Pred pred, AdEntHdr& h, AdEnt& e) {
    AdEntityList l = modelSpace(d);
    adStartEntityGet(l);
    while (adGetEntity(l, &h, &e))
        if (pred(h, e)) return true;
    return false;
}

// A started kit and a scratch folder, both gone at the end of the test.
class KitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        short status = 0;
        ASSERT_NE(adInitAd2(nullptr, 1, &status), 0);
        dir_ = std::filesystem::temp_directory_path() /
               ("kit_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        adCloseAd2();
        if (!std::getenv("KIT_KEEP")) std::filesystem::remove_all(dir_);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    std::string dumpOf(const std::string& file) {
        AdDrawing d = adLoadFile(file.c_str(), 1, 0);
        if (!d) return std::string("LOAD-ERROR ") + adErrorStr(adError());
        std::string s = kitDump(d);
        adCloseFile(d);
        return s;
    }
    std::filesystem::path dir_;
};

}  // namespace kittest
