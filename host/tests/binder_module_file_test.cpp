// The binder checks a module file before the loader maps it, reads the data the build wrote beside
// the code within the bounds of the symbols that hold it, and loads exactly the file it checked.
#include <gtest/gtest.h>

#include <dirent.h>
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/binder/binder_errors.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "vlk_test_paths.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<char>;

Bytes read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void write_file(const fs::path& p, const Bytes& b) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(b.data(), static_cast<std::streamsize>(b.size()));
}

// The file offset of a dynamic symbol's data in a shared object image, or 0; with the offset of its
// entry in the symbol table in `entry`.
std::size_t symbol_offset(const Bytes& f, const char* name, std::size_t* entry = nullptr) {
    ElfW(Ehdr) eh;
    std::memcpy(&eh, f.data(), sizeof eh);
    std::vector<ElfW(Shdr)> sh(eh.e_shnum);
    std::memcpy(sh.data(), f.data() + eh.e_shoff, sh.size() * sizeof(ElfW(Shdr)));
    for (const auto& s : sh) {
        if (s.sh_type != SHT_DYNSYM) continue;
        const char* strings = f.data() + sh[s.sh_link].sh_offset;
        for (std::size_t i = 0; i < s.sh_size / sizeof(ElfW(Sym)); ++i) {
            ElfW(Sym) sym;
            std::memcpy(&sym, f.data() + s.sh_offset + i * sizeof sym, sizeof sym);
            if (std::strcmp(strings + sym.st_name, name) != 0 || sym.st_shndx >= sh.size()) continue;
            const auto& sec = sh[sym.st_shndx];
            if (entry) *entry = s.sh_offset + i * sizeof sym;
            return sec.sh_offset + (sym.st_value - sec.sh_addr);
        }
    }
    return 0;
}

class ModuleFile : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* path = std::getenv("VLK_MODULE_PATH")) saved_path_ = path;
        char tmpl[] = "/tmp/vlkbinderXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        host::binder::reset();
        fs::remove_all(dir_);
        // The next test of this process finds its modules where the run put them.
        if (saved_path_)
            setenv("VLK_MODULE_PATH", saved_path_->c_str(), 1);
        else
            unsetenv("VLK_MODULE_PATH");
    }

    // A copy of a built module in the test's folder, which is then the whole module path.
    Bytes module_image(const char* file, const char* from = kModuleDir) {
        setenv("VLK_MODULE_PATH", dir_.c_str(), 1);
        return read_file(fs::path(from) / file);
    }

    // Loading the module fails with `code`, and the message names the file and says `why`.
    void expect_refused(const char* module, const fs::path& file, int code, const std::string& why) {
        int ier = 0;
        EXPECT_EQ(host::binder::load(module, &ier), nullptr);
        EXPECT_EQ(ier, code);
        const std::string text = host::error_message(ier);
        EXPECT_NE(text.find(file.string()), std::string::npos) << text;
        EXPECT_NE(text.find(why), std::string::npos) << text;
    }

    fs::path dir_;
    std::optional<std::string> saved_path_;
};

// A file cut short used to kill the process inside the loader (a mapped page past the end of the
// file); every cut is now refused before the loader sees the file.
TEST_F(ModuleFile, TruncatedFilesAreRefusedNamingTheFile) {
    const Bytes good = module_image("vlkdemo2.so");
    const fs::path file = dir_ / "vlkdemo2.so";
    for (std::size_t n : {std::size_t(0), std::size_t(16), std::size_t(63), std::size_t(100),
                          std::size_t(3000), good.size() / 2, good.size() - 1}) {
        SCOPED_TRACE(n);
        write_file(file, Bytes(good.begin(), good.begin() + long(n)));
        expect_refused("VLKDEMO2", file, host::binder::kErrModuleNotLoadable, "");
    }
    write_file(file, Bytes{'n', 'o', 't', ' ', 'E', 'L', 'F', '\n'});
    expect_refused("VLKDEMO2", file, host::binder::kErrModuleNotLoadable, "not an ELF object");
    write_file(file, good);  // the whole file loads
    int ier = 0;
    EXPECT_NE(host::binder::load("VLKDEMO2", &ier), nullptr);
}

struct Damage {
    const char* file;
    const char* module;
    const char* symbol;
    std::size_t at;   // offset in the symbol's data
    Bytes bytes;      // written there
    const char* why;
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.module << " " << d.symbol << "+" << d.at; }

Bytes le64(std::uint64_t v) {
    Bytes b(8);
    std::memcpy(b.data(), &v, 8);
    return b;
}
Bytes be32(std::uint32_t v) {
    Bytes b(4);
    host::store_be32(reinterpret_cast<unsigned char*>(b.data()), v);
    return b;
}

class DamagedData : public ModuleFile, public ::testing::WithParamInterface<Damage> {};

// Every length is checked against the symbol that holds it before anything is read.
TEST_P(DamagedData, IsRefusedNamingTheFile) {
    const Damage& c = GetParam();
    Bytes image =
        module_image(c.file, c.module == std::string("VLKLIST") ? kTestModuleDir : kModuleDir);
    const std::size_t off = symbol_offset(image, c.symbol);
    ASSERT_NE(off, 0u);
    std::copy(c.bytes.begin(), c.bytes.end(), image.begin() + long(off + c.at));
    const fs::path file = dir_ / c.file;
    write_file(file, image);
    expect_refused(c.module, file, host::binder::kErrBadHeader, c.why);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedData,
    ::testing::Values(
        // The size word far beyond the header: the reader used to walk on through the module.
        Damage{"vlkdemo2.so", "VLKDEMO2", "vlk_module_header_size", 0, le64(std::uint64_t(1) << 40),
               "header size word 1099511627776 exceeds the header's"},
        Damage{"vlkdemo.so", "VLKDEMO", "vlk_module_header_size", 0, le64(~std::uint64_t(0)),
               "exceeds the header's"},
        // A keyword record's length (TIMSTAMP, at 104 in a start module) past the header.
        Damage{"vlkdemo2.so", "VLKDEMO2", "vlk_module_header", 104 + 12, be32(0xFFFFFFF0u),
               "keyword record TIMSTAMP truncated"},
        // The entry count past the header.
        Damage{"vlkdemo.so", "VLKDEMO", "vlk_module_header", 96, be32(0x7FFFFFFFu), "entry table truncated"},
        // The routine table's count past the table, and the start symbol without its end.
        Damage{"vlklist.so", "VLKLIST", "vlk_module_routines", 0, be32(0x7FFFFFFFu), "routine table truncated"},
        Damage{"vlklist.so", "VLKLIST", "vlk_module_start", 0, Bytes(7, 'x'),
               "start routine symbol not terminated"}),
    [](const auto& info) {
        std::string n = std::string(info.param.symbol).substr(11) + "_" + std::to_string(info.index);
        return n;
    });

// A symbol table that gives the header far more bytes than the module has, with a size word to
// match: the header's own lengths would then lead the reader out of the module.
TEST_F(ModuleFile, ASymbolSizeBeyondTheModuleIsRefused) {
    Bytes image = module_image("vlkdemo2.so");
    std::size_t entry = 0;
    const std::size_t header = symbol_offset(image, "vlk_module_header", &entry);
    const std::size_t word = symbol_offset(image, "vlk_module_header_size");
    ASSERT_NE(header, 0u);
    ASSERT_NE(word, 0u);
    const Bytes huge = le64(std::uint64_t(1) << 40);
    std::copy(huge.begin(), huge.end(), image.begin() + long(entry + offsetof(ElfW(Sym), st_size)));
    std::copy(huge.begin(), huge.end(), image.begin() + long(word));
    const Bytes length = be32(0x7FFFFFF0u);  // TIMSTAMP's length, at 104 in a start module
    std::copy(length.begin(), length.end(), image.begin() + long(header + 104 + 12));
    write_file(dir_ / "vlkdemo2.so", image);
    expect_refused("VLKDEMO2", dir_ / "vlkdemo2.so", host::binder::kErrBadHeader,
                   "symbol vlk_module_header reaches beyond the module");
}

// Folders of the module path are taken as they are written: '$ORIGIN' is a folder's name here,
// not the loader's token, and the file loaded is the one that was checked.
TEST_F(ModuleFile, ThePathIsResolvedOnceAndTheCheckedFileLoaded) {
    const Bytes good = module_image("vlkdemo2.so");
    const fs::path origin = dir_ / "$ORIGIN";
    fs::create_directory(origin);
    const fs::path cwd = fs::current_path();
    fs::current_path(dir_);
    setenv("VLK_MODULE_PATH", "$ORIGIN", 1);

    write_file(origin / "vlkdemo2.so", Bytes{'n', 'o', 't', ' ', 'E', 'L', 'F', '\n'});
    expect_refused("VLKDEMO2", "$ORIGIN/vlkdemo2.so", host::binder::kErrModuleNotLoadable, "not an ELF object");

    write_file(origin / "vlkdemo2.so", good);
    int ier = 0;
    const host::binder::Module* m = host::binder::load("VLKDEMO2", &ier);
    fs::current_path(cwd);
    ASSERT_NE(m, nullptr) << host::error_message(ier);
    EXPECT_EQ(m->path, "$ORIGIN/vlkdemo2.so");
    const host::Bound<int(const int*, int*, int*)> dbl{"VLKDEMO2", "DEMODBL"};
    int a = 4, r = 0;
    EXPECT_EQ(dbl(&a, &r, &ier), 0);
    EXPECT_EQ(r, 8);
}

// A module unloaded and loaded again, or another module loaded after it, is the file asked for.
TEST_F(ModuleFile, ReloadingGivesEachModuleItsOwnFile) {
    setenv("VLK_MODULE_PATH", (std::string(kModuleDir) + ":" + kTestModuleDir).c_str(), 1);
    for (int round = 0; round < 3; ++round) {
        int ier = 0;
        const auto* a = host::binder::load("VLKDEMO2", &ier);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->header.mdfname.text(), "VLKDEMO2");
        host::binder::reset();
        const auto* b = host::binder::load(round % 2 ? "VLKDEMO" : "VLKLIST", &ier);
        ASSERT_NE(b, nullptr);
        EXPECT_NE(b->header.mdfname.text(), "VLKDEMO2");
        host::binder::reset();
    }
}

// The descriptors the process holds open.
int open_descriptors() {
    int n = 0;
    DIR* d = opendir("/proc/self/fd");
    while (readdir(d)) ++n;
    closedir(d);
    return n;
}

// A module the loader keeps after it is closed (VLKLIST, whose unique variable keeps it), loaded
// and unloaded again and again, and a second name for a loaded module's file, asked for again and
// again, take no further descriptors.
TEST_F(ModuleFile, LoadingAgainTakesNoFurtherDescriptors) {
    setenv("VLK_MODULE_PATH", (dir_.string() + ":" + kModuleDir + ":" + kTestModuleDir).c_str(), 1);
    const host::Bound<int(int*, int*)> one{"VLKLIST", "LISTONE"};
    int ier = 0, x = 0;
    ASSERT_EQ(one(&x, &ier), 0);
    host::binder::reset();
    one.unbind();
    void* kept =
        dlopen((std::string(kTestModuleDir) + "/vlklist.so").c_str(), RTLD_LAZY | RTLD_NOLOAD);
    ASSERT_NE(kept, nullptr) << "VLKLIST no longer stays loaded after it is closed";
    dlclose(kept);

    const int before = open_descriptors();
    for (int i = 0; i < 20; ++i) {
        x = 0;
        EXPECT_EQ(one(&x, &ier), 0);
        EXPECT_EQ(x, 1);
        host::binder::reset();
        one.unbind();
    }
    EXPECT_EQ(open_descriptors(), before);

    fs::create_symlink(fs::path(kModuleDir) / "vlkdemo.so", dir_ / "vlkalias.so");
    ASSERT_NE(host::binder::load("VLKDEMO", &ier), nullptr);
    const int loaded = open_descriptors();
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(host::binder::load("VLKALIAS", &ier), nullptr);
        EXPECT_EQ(ier, host::binder::kErrBadHeader);
    }
    EXPECT_EQ(open_descriptors(), loaded);
    host::binder::reset();
    EXPECT_EQ(open_descriptors(), before);
}

// Anything but a regular file under a module's name is passed over for the next folder, without
// waiting on a FIFO for a writer that never comes.
TEST_F(ModuleFile, WhatIsNoRegularFileIsPassedOver) {
    setenv("VLK_MODULE_PATH", (dir_.string() + ":" + kModuleDir).c_str(), 1);
    const fs::path file = dir_ / "vlkdemo2.so";
    const std::pair<const char*, std::function<void()>> makers[] = {
        {"FIFO", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }},
        {"directory", [&] { fs::create_directory(file); }},
        {"link to nothing", [&] { fs::create_symlink(dir_ / "nothing", file); }},
    };
    for (const auto& [what, make] : makers) {
        SCOPED_TRACE(what);
        make();
        auto loading = std::async(std::launch::async, [] {
            int ier = 0;
            const host::binder::Module* m = host::binder::load("VLKDEMO2", &ier);
            return m ? m->path : host::error_message(ier);
        });
        if (loading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "the binder waits on the file";
            const int writer = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);  // lets it go on
            loading.wait();
            if (writer >= 0) ::close(writer);
        }
        EXPECT_EQ(loading.get(), std::string(kModuleDir) + "/vlkdemo2.so");
        host::binder::reset();
        fs::remove(file);
    }
}

}  // namespace
