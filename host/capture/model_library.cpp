// Model libraries and their items, as capture and replay copy a session's model library.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "host/callconv.h"
#include "host/capture/capture.h"
#include "host/capture/library.h"
#include "host/endian.h"
#include "host/journal/journal.h"
#include "host/model/model.h"

namespace {

namespace fs = std::filesystem;

// Records of an item read from a plain file are at most this long.
constexpr std::size_t kItemRecord = 32768;
constexpr int kItemEnd = 3;

std::string library_folder(const char* dd, std::size_t dd_len) {
    const std::string d(host::rtrim({dd, dd_len}));
    if (d.empty()) return {};
    std::string dir = host::model::library_dir(d);
    if (dir.empty()) dir = host::capture::path_of(d);
    std::error_code ec;
    return !dir.empty() && fs::is_directory(dir, ec) ? dir : std::string();
}

// The model name a library file stands for: its name without ".vlm", %XX read back.
bool model_name_of_file(const std::string& file, std::string* name) {
    if (file.size() <= 4 || file.compare(file.size() - 4, 4, ".vlm") != 0) return false;
    const auto hex = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    name->clear();
    const std::size_t end = file.size() - 4;
    for (std::size_t i = 0; i < end; ++i) {
        if (file[i] != '%') {
            *name += file[i];
            continue;
        }
        // Not a name the library wrote: left out of the list.
        if (i + 2 >= end || hex(file[i + 1]) < 0 || hex(file[i + 2]) < 0) return false;
        *name += char(hex(file[i + 1]) * 16 + hex(file[i + 2]));
        i += 2;
    }
    return name->size() <= 80;
}

std::vector<std::string> library_models(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        std::string name;
        const std::string file = e.path().filename().string();
        // Only a file under the name the library writes for its model: another would not open.
        if (e.is_regular_file(ec) && model_name_of_file(file, &name) &&
            fs::path(host::model::model_path(dir, name)).filename() == file)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct Item {
    std::string path, temp;  // temp: the file being written, renamed to path when ended
    int fd = -1;
    bool writing = false;
    bool at_length = true;   // the next read or write is a record's length word
    std::uint32_t record = 0;
};

std::map<int, Item>& items() {
    static std::map<int, Item> open;
    return open;
}

int open_item(const char* dd, std::size_t dd_len, const char* item, std::size_t item_len,
              bool writing, int* unit) {
    const std::string dir = library_folder(dd, dd_len);
    if (dir.empty()) return 1;
    Item it;
    it.path = host::model::model_path(dir, {item, std::min<std::size_t>(item_len, 80)});
    it.writing = writing;
    if (writing) {
        it.temp = it.path + ".new";
        it.fd = ::open(it.temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    } else {
        it.fd = ::open(it.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    }
    if (it.fd < 0) return 1;
    static int next_unit = 100;
    *unit = next_unit++;
    items()[*unit] = std::move(it);
    return 0;
}

int open_item_entry(const char* routine, const char* dd, std::size_t dd_len, const char* item,
                    std::size_t item_len, std::string_view disposition, int* unit, int* ier) {
    if (int e = host::journal::enter(routine, host::rtrim({item, item_len}))) return host::fail(ier, e);
    const bool writing = host::rtrim(disposition) == "NEW";
    return open_item(dd, dd_len, item, item_len, writing, unit) ? host::fail(ier, 1) : host::succeed(ier);
}

void close_item(std::map<int, Item>::iterator it) {
    if (it->second.fd >= 0) ::close(it->second.fd);
    if (it->second.writing && !it->second.temp.empty()) ::unlink(it->second.temp.c_str());
    items().erase(it);
}

}  // namespace

extern "C" {

int gimnum(const char* dd, int* count, int* ier, std::size_t dd_len) {
    if (int e = host::journal::enter("GIMNUM", host::rtrim({dd, dd_len}))) return host::fail(ier, e);
    const std::string dir = library_folder(dd, dd_len);
    if (dir.empty()) return host::fail(ier, 1);
    *count = int(library_models(dir).size());
    return host::succeed(ier);
}

int gimlis(const char* dd, char* names, int* count, int* ier, std::size_t dd_len, std::size_t name_len) {
    if (int e = host::journal::enter("GIMLIS", host::rtrim({dd, dd_len}))) return host::fail(ier, e);
    const std::string dir = library_folder(dd, dd_len);
    if (dir.empty() || *count < 0) return host::fail(ier, 1);
    const auto all = library_models(dir);
    const int n = std::min(*count, int(all.size()));
    for (int i = 0; i < n; ++i) host::copy_out(all[std::size_t(i)], names + std::size_t(i) * name_len, name_len);
    *count = n;
    return host::succeed(ier);
}

int accesx(const int* /*kind*/, int* ier, const int* /*word*/, const char* dd, int* access,
           std::size_t dd_len) {
    if (int e = host::journal::enter("ACCESX", host::rtrim({dd, dd_len}))) return host::fail(ier, e);
    const std::string dir = library_folder(dd, dd_len);
    if (dir.empty()) return host::fail(ier, 1);
    *access = ::access(dir.c_str(), W_OK) == 0 ? int(0xF0000000u) : 0;
    return host::succeed(ier);
}

int filope(const char* dd, int* ier, std::size_t dd_len) {
    if (int e = host::journal::enter("FILOPE", host::rtrim({dd, dd_len}))) return host::fail(ier, e);
    return library_folder(dd, dd_len).empty() ? host::fail(ier, 1) : host::succeed(ier);
}

int filclo(const char* dd, int* ier, std::size_t dd_len) {
    if (int e = host::journal::enter("FILCLO", host::rtrim({dd, dd_len}))) return host::fail(ier, e);
    return library_folder(dd, dd_len).empty() ? host::fail(ier, 1) : host::succeed(ier);
}

int itmope(const char* dd, const char* item, const char* disposition, int* unit, int* ier,
           std::size_t dd_len, std::size_t item_len, std::size_t disposition_len) {
    return open_item_entry("ITMOPE", dd, dd_len, item, item_len, {disposition, disposition_len}, unit, ier);
}

int itmop3(const char* dd, const char* item, const char* disposition, const int* /*project*/,
           int* unit, int* ier, std::size_t dd_len, std::size_t item_len,
           std::size_t disposition_len) {
    return open_item_entry("ITMOP3", dd, dd_len, item, item_len, {disposition, disposition_len}, unit, ier);
}

int itmdel(const int* unit, int* ier) {
    if (int e = host::journal::enter("ITMDEL")) return host::fail(ier, e);
    const auto it = items().find(*unit);
    if (it == items().end() || it->second.writing) return host::fail(ier, 1);
    const bool gone = ::unlink(it->second.path.c_str()) == 0;
    close_item(it);
    return gone ? host::succeed(ier) : host::fail(ier, 1);
}

int itmlec(const int* unit, void* buffer, const int* len, int* ier) {
    if (int e = host::journal::enter("ITMLEC")) return host::fail(ier, e);
    const auto it = items().find(*unit);
    if (it == items().end() || it->second.writing || *len < 0) return host::fail(ier, 1);
    Item& item = it->second;
    if (item.at_length) {
        if (*len != 4) return host::fail(ier, 1);
        const off_t here = ::lseek(item.fd, 0, SEEK_CUR);
        struct stat st{};
        if (here < 0 || ::fstat(item.fd, &st) != 0) return host::fail(ier, 1);
        const auto rest = std::uint64_t(st.st_size - here);
        if (rest == 0) return host::fail(ier, kItemEnd);
        item.record = std::uint32_t(std::min<std::uint64_t>(rest, kItemRecord));
        host::store_be32(buffer, item.record);
        item.at_length = false;
        return host::succeed(ier);
    }
    if (std::uint32_t(*len) != item.record) return host::fail(ier, 1);
    auto* p = static_cast<char*>(buffer);
    for (std::size_t got = 0; got < item.record;) {
        const ssize_t n = ::read(item.fd, p + got, item.record - got);
        if (n <= 0) return host::fail(ier, 1);
        got += std::size_t(n);
    }
    item.at_length = true;
    return host::succeed(ier);
}

int itmecr(const int* unit, const void* buffer, const int* len, int* ier) {
    if (int e = host::journal::enter("ITMECR")) return host::fail(ier, e);
    const auto it = items().find(*unit);
    if (it == items().end() || !it->second.writing || *len < 0) return host::fail(ier, 1);
    Item& item = it->second;
    if (item.at_length) {
        if (*len != 4) return host::fail(ier, 1);
        item.record = host::load_be32(buffer);
        item.at_length = false;
        return host::succeed(ier);
    }
    if (std::uint32_t(*len) != item.record) return host::fail(ier, 1);
    const auto* p = static_cast<const char*>(buffer);
    for (std::size_t put = 0; put < item.record;) {
        const ssize_t n = ::write(item.fd, p + put, item.record - put);
        if (n <= 0) return host::fail(ier, 1);
        put += std::size_t(n);
    }
    item.at_length = true;
    return host::succeed(ier);
}

int itmvde(const int* unit, int* ier) {
    if (int e = host::journal::enter("ITMVDE")) return host::fail(ier, e);
    const auto it = items().find(*unit);
    if (it == items().end() || !it->second.writing || !it->second.at_length) return host::fail(ier, 1);
    Item& item = it->second;
    if (::fsync(item.fd) != 0 || ::close(item.fd) != 0) {
        item.fd = -1;
        return host::fail(ier, 1);
    }
    item.fd = -1;
    if (::rename(item.temp.c_str(), item.path.c_str()) != 0) return host::fail(ier, 1);
    item.temp.clear();
    return host::succeed(ier);
}

int itmclo(const int* unit, int* ier) {
    if (int e = host::journal::enter("ITMCLO")) return host::fail(ier, e);
    const auto it = items().find(*unit);
    if (it == items().end()) return host::fail(ier, 1);
    close_item(it);
    return host::succeed(ier);
}

int trcprj(int* words) {
    host::journal::enter("TRCPRJ");
    words[0] = 0x50524a31;  // passed on to itmop3 unchanged
    words[1] = 0x50524a32;
    return 0;
}

}  // extern "C"

bool host::capture::same_library(std::string_view dd1, std::string_view dd2) {
    const std::string a = library_folder(dd1.data(), dd1.size()), b = library_folder(dd2.data(), dd2.size());
    struct stat sa{}, sb{};
    return !a.empty() && !b.empty() && ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}
