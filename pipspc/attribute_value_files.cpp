// Tables of attribute values read from comma-separated text files, one host list per field.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/lists/lists.h"
#include "host/piping/piping.h"
#include "pipspc/pipspc.h"
#include "pipspc/table_access.h"

namespace {

constexpr std::size_t kShortRecord = 80;
constexpr std::size_t kLongRecord = 256;
constexpr std::size_t kProcessPathLen = 132;

// A file of a host file area, closed when the scope ends (a failing close then is not told).
class AreaFile {
  public:
    ~AreaFile() {
        int ier = 0;
        if (unit_) gufscl(&unit_, &ier);
    }
    int open(const host::Fixed<8>& area, std::string_view name, int* ier) {
        const int mode = 1;
        return gufsop(area.data(), name.data(), &mode, &unit_, ier, area.size(), name.size());
    }
    // One record; end true past the last.
    int read(char* record, std::size_t n, bool* end, int* ier) {
        int e = 0;
        if (gufsrd(&unit_, record, &e, ier, n)) return host::kFailed;
        *end = e != 0;
        return host::kOk;
    }
    int close(int* ier) {
        const int u = unit_;
        unit_ = 0;
        return gufscl(&u, ier);
    }

  private:
    int unit_ = 0;
};

// The fields of a record: positions from 1 and lengths, fields beyond the record empty.
struct Fields {
    std::vector<int> start, length;
};
int split_record(std::string_view record, int count, Fields* f, int* ier) {
    f->start.assign(std::size_t(count), 0);
    f->length.assign(std::size_t(count), 0);
    if (count <= 0) return host::kOk;
    const int mode = 0;
    int found = 0;
    return pu6ptx(&mode, record.data(), ",", &count, &found, f->start.data(), f->length.data(), ier, record.size(), 1);
}
std::string_view field_text(std::string_view record, const Fields& f, int i) {
    // An empty field still points into the record: its bytes are copied from there.
    if (f.length[std::size_t(i)] <= 0) return record.substr(0, 0);
    return record.substr(std::size_t(f.start[std::size_t(i)] - 1), std::size_t(f.length[std::size_t(i)]));
}

const char* unit_kind(int kind) {
    switch (kind) {
        case 1: return "LENGTH  ";
        case 2: return "ANGLE   ";
        case 3: return "LINEMASS";
        default: return nullptr;
    }
}

// Appends field i of a record to its list by the field's kind.
int append_field(std::string_view text, int kind, int unit, int list, int* ier) {
    const int length = int(text.size());
    if (kind == 1) {
        double value = 0;
        if (!text.empty() && pu6c2r8(text.data(), &length, &value, ier, text.size())) return host::kFailed;
        if (const char* u = unit_kind(unit)) {
            if (pu1unit(u, "U2S ", &value, ier, 8, 4)) return host::kFailed;
        }
        unsigned char word[8];
        host::store_be_f64(word, value);
        return pipspc::append_entry(list, reinterpret_cast<const char*>(word), sizeof word, ier);
    }
    if (kind == 2) {
        int value = 0;
        if (!text.empty() && pu6c2i(text.data(), &length, &value, ier, text.size())) return host::kFailed;
        return pipspc::append_integer(list, value, ier);
    }
    return pipspc::append_entry(list, text.data(), text.size(), ier);
}

// A record goes into every list or into none: when a field fails, the fields of its record already
// appended are taken back, so that the column lists keep one length.
void take_back_record(const int* lists, int appended) {
    std::vector<unsigned char> element;
    for (int i = 0; i < appended; ++i) {
        int size = 0, count = 0, empty = 0, own = 0;
        if (gusinf(&lists[i], &size, &count, &own) || count == 0) continue;
        element.resize(std::size_t(size));
        guspop(&lists[i], element.data(), &empty, &own);
    }
}

// Comment blocks of value files: "/*" opens one, "*/" closes it; both lines lie in it.
class CommentState {
  public:
    bool skip(std::string_view line) {
        const bool opens = line.find("/*") != std::string_view::npos;
        const bool closes = line.find("*/") != std::string_view::npos;
        if (closes) {
            open_ = false;
            return true;
        }
        if (opens) open_ = true;
        return open_;
    }

  private:
    bool open_ = false;
};

struct Area {
    bool direct = false;       // a process file, read straight from its path
    host::Fixed<8> name;       // the host file area otherwise
    std::string path;
};

// The file area of a kind: process files by their directory path, element files and the
// catalogue through the host's areas.
int choose_area(std::string_view kind, std::string_view file, Area* area, int* ier) {
    const host::Fixed<8> setup("SETUP"), table("TABLE"), blank;
    if (host::equal(kind, "PRO")) {
        pipspc::OwnedList paths;
        const host::Fixed<8> pro("PRO");
        if (gj0fsd(pro.data(), setup.data(), table.data(), blank.data(), paths.out(), ier, 8, 8, 8, 8))
            return host::kFailed;
        host::Fixed<kProcessPathLen> directory;
        if (pipspc::read_entry(paths.get(), 1, directory.data(), directory.size(), ier)) return host::kFailed;
        std::string path = std::string(directory.text()) + "/" + std::string(host::rtrim(file));
        if (path.size() > kProcessPathLen) path.resize(kProcessPathLen);
        area->direct = true;
        area->path = std::move(path);
        return paths.free(ier);
    }
    if (host::equal(kind, "ELC")) {
        pipspc::OwnedList first, second, third;
        const host::Fixed<8> arw("ARW");
        if (gj0fra(arw.data(), setup.data(), table.data(), blank.data(), first.out(), second.out(), third.out(), ier,
                   8, 8, 8, 8))
            return host::kFailed;
        return pipspc::read_entry(second.get(), 1, area->name.data(), area->name.size(), ier);
    }
    return pu3gnam("PIP_CATG", area->name.data(), ier, 8, area->name.size());
}

}  // namespace

extern "C" {

int ptbatv(const char* file, const int* lists, const int* count, int* ier, std::size_t file_len) {
    *ier = 0;
    host::Fixed<8> area;
    if (pu3gnam("PIP_CATG", area.data(), ier, 8, area.size())) return host::kFailed;
    AreaFile in;
    if (in.open(area, std::string_view(file, file_len), ier)) return host::kFailed;
    char record[kShortRecord];
    Fields f;
    for (;;) {
        bool end = false;
        if (in.read(record, sizeof record, &end, ier)) return host::kFailed;
        if (end) break;
        const std::string_view r(record, sizeof record);
        if (split_record(r, *count, &f, ier)) return host::kFailed;
        for (int i = 0; i < *count; ++i) {
            host::Fixed<kShortRecord> text(field_text(r, f, i));
            if (pipspc::append_entry(lists[i], text.data(), text.size(), ier))
                return take_back_record(lists, i), host::kFailed;
        }
    }
    return in.close(ier);
}

int ptbatv2(const char* kind, const char* file, const int* kinds, const int* units, const int* lists,
            const int* count, int* ier, std::size_t kind_len, std::size_t file_len) {
    *ier = 0;
    const std::string_view name(file, file_len);
    Area area;
    if (choose_area(host::CharArg(kind, kind_len).text(), name, &area, ier)) return host::kFailed;
    AreaFile in;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> direct(nullptr, std::fclose);
    if (area.direct) {
        // A process file that is not there holds no rows.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(area.path, ec)) return host::kOk;
        direct.reset(std::fopen(area.path.c_str(), "rb"));
        if (!direct) return host::kOk;
    } else if (in.open(area.name, name, ier)) {
        return host::kFailed;
    }
    char record[kLongRecord];
    CommentState comments;
    Fields f;
    for (;;) {
        if (area.direct) {
            if (!host::piping::read_record(direct.get(), record, sizeof record)) break;
        } else {
            bool end = false;
            if (in.read(record, sizeof record, &end, ier)) return host::kFailed;
            if (end) break;
        }
        const std::string_view r = host::rtrim(std::string_view(record, sizeof record));
        if (comments.skip(r)) continue;
        if (split_record(r, *count, &f, ier)) return host::kFailed;
        for (int i = 0; i < *count; ++i)
            if (append_field(field_text(r, f, i), kinds[i], units[i], lists[i], ier))
                return take_back_record(lists, i), host::kFailed;
    }
    if (!area.direct && in.close(ier)) return host::kFailed;
    return *ier != 0 ? host::kFailed : host::kOk;
}

}  // extern "C"
