// Command strings run command by command through the front end's command streams.
#include "pdstream/command_strings.h"

#include <cstring>
#include <string_view>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/strings/strings.h"
#include "pdsqlcor/areas.h"
#include "pdstream/pdstream.h"
#include "pdstream/tables.h"
#include "pdstream/trace.h"
#include "pdstream/bindings.h"

namespace {

using qdb::Dbca;
using namespace pdstream;

using StreamCall = int(const char*, Dbca*, Dbca*, std::size_t);
const host::Bound<int(const char*, const void*, const int*, Dbca*, std::size_t)> dblabw_command_strings{"QDBFRONT",
                                                                                        "DBLABW"};
using pdstream::dblabd;
const host::Bound<StreamCall> dbxdec{"QDBFRONT", "DBXDEC"};
const host::Bound<StreamCall> dbxfet{"QDBFRONT", "DBXFET"};
const host::Bound<StreamCall> dbxexe{"QDBFRONT", "DBXEXE"};
const host::Bound<StreamCall> dbxclo{"QDBFRONT", "DBXCLO"};

constexpr int kEndOfStream = 40;
constexpr int kGrowStep = 20000, kMaxArea = 5000000, kSlack = 10;

struct SwitchesCommandStrings {
    int unit = 0, in = 0, out = 0, loc = 0, dump = 0;
};

// The current list-stream label and its memory: the area the front end writes extracted rows to.
struct ResultArea {
    char name[kLabelName];
    char kind[kLabelKind];
    int length = 0;
    int address = 0;
    bool memory() const { return name[0] == ':'; }
    void blank() const {
        if (memory() && length > 0)
            std::memset(host::ptr(host::A32(address)), ' ', std::size_t(length));
    }
    int read(int* ier) {
        return dmlbre(name, &length, kind, &address, ier, kLabelName, kLabelKind);
    }
    int resize(int to, int* ier) { return dmlbal(name, &to, kind, ier, kLabelName, kLabelKind); }
};

class Run {
  public:
    Run(std::string_view routine, const char* label, const char* command, int length,
        std::size_t command_len, bool extract)
        : routine_(routine),
          command_(command),
          length_(length),
          command_len_(command_len),
          extract_(extract) {
        host::copy_out({label, std::size_t(kLabelName)}, label_, kLabelName);
        dmtrqe(&sw_.unit, &sw_.in, &sw_.out, &sw_.loc, &sw_.dump);
    }

    int go(const Traced& t, int* ier) {
        *ier = 0;
        // The front end reads the label's whole length: none beyond the string the caller passed.
        if (length_ < 0 || length_ > kMaxCommandString || std::size_t(length_) > command_len_)
            return fail_named(host::err::kBadLength, label_, ier);
        trace_input(t);
        dblabw_command_strings(label_, command_, &length_, &global_, kLabelName);
        if (global_.dbcod != 0 && global_.dbcod != 845) return front_end_failure(t, ier);
        if (step(dbxdec)) return front_end_failure(t, ier);
        if (step(dbxfet) && global_.dbcod != kEndOfStream) return front_end_failure(t, ier);
        for (int counter = 1; global_.dbcod != kEndOfStream; ++counter) {
            if (extract_ && prepare(ier)) return short_exit(t, ier);
            step(dbxexe);
            if (local_.dbcod == 90) return *ier = kLocalStatus90, short_exit(t, ier);
            if (local_.dbcod == 905) return *ier = kLocalStatus905, short_exit(t, ier);
            if (extract_ && grow(ier)) return short_exit(t, ier);
            if (global_.dbcod != 0) return front_end_failure(t, ier);
            if (extract_ && cut_back(ier)) return short_exit(t, ier);
            if (sw_.loc > 0) t.value("<LOC: EXECUTE CMD >", counter);
            if (step(dbxfet) && global_.dbcod != kEndOfStream) return front_end_failure(t, ier);
        }
        if (step(dbxclo)) return front_end_failure(t, ier);
        global_ = Dbca{};
        dblabd(label_, &global_, kLabelName);
        if (global_.dbcod != 0) return front_end_failure(t, ier);
        if (sw_.out > 0) t.text("<OUT: CMD STR     >", label_, kLabelName);
        *ier = 0;
        return 0;
    }

  private:
    // A stream call with both areas fresh; true when the global number is not 0.
    bool step(const host::Bound<StreamCall>& call) {
        global_ = Dbca{};
        local_ = Dbca{};
        call(label_, &global_, &local_, kLabelName);
        return global_.dbcod != 0;
    }

    void trace_input(const Traced& t) const {
        if (extract_ && t.level() > 2) {
            t.text("<IN : COMMAND STR >", label_, kLabelName);
            t.value("<IN : LNG CMD STR >", length_);
            t.text("<IN : COMMAND STR >", command_, std::size_t(length_));
        }
        if (sw_.in <= 0) return;
        t.text("<IN : COMMAND STR >", label_, kLabelName);
        t.value("<IN : LNG CMD STR >", length_);
        if (length_ <= 0) return;
        t.comment("<IN : BEGIN OF COMMAND STR  .... >");
        t.text("<IN : COMMAND STR >", command_, std::size_t(length_));
        t.comment("<IN : ..... END OF COMMAND STR   >");
    }

    int prepare(int* ier) {
        if (dmlqlb(area_.name, ier, kLabelName) || area_.read(ier)) return 1;
        area_.blank();
        return 0;
    }

    // The command again in an area 20,000 bytes larger while the front end finds it too small.
    int grow(int* ier) {
        while ((local_.dbcod == 825 || local_.dbcod == 9970) && area_.length <= kMaxArea) {
            if (area_.resize(area_.length + kGrowStep, ier) || area_.read(ier)) return 1;
            area_.blank();
            step(dbxexe);
        }
        if (area_.length > kMaxArea) return fail_named(kStreamTooLarge, area_.name, ier);
        return 0;
    }

    // A memory stream keeps what was written and 10 bytes more.
    int cut_back(int* ier) {
        if (!area_.memory()) return 0;
        if (area_.read(ier)) return 1;
        int start = 0, significant = 0;
        const int neg = -area_.length;
        if (area_.length > 0)
            crcchn(static_cast<const char*>(host::ptr(host::A32(area_.address))), &neg, &start,
                   &significant, std::size_t(area_.length));
        return area_.resize(significant + kSlack, ier);
    }

    int front_end_failure(const Traced& t, int* ier) {
        if (extract_ || sw_.dump > 0) {
            char title[30];
            host::copy_out(routine_, title, 8);
            host::copy_out("<OUT: DBCA LOCALE >;", title + 8, 22);
            const int n = int(sizeof local_);
            dmdump(&local_, &n, title, sizeof title);
        }
        pdsql::ErrorPair pair{};
        pair.detail = global_;
        dmbver(&pair, ier);
        fail_named(*ier, label_, ier);
        return short_exit(t, ier);
    }

    // The stream and the label go in any case; their own outcome does not hide the first failure.
    int short_exit(const Traced& t, int* ier) {
        if (sw_.out > 0) {
            t.value(" PROBLEM  DBCOD >", *ier);
            t.value(" PROBLEM  DBCOD >", global_.dbcod);
        }
        Dbca g{}, l{};
        dbxclo(label_, &g, &l, kLabelName);
        g = Dbca{};
        dblabd(label_, &g, kLabelName);
        return 1;
    }

    std::string_view routine_;
    char label_[kLabelName];
    const char* command_;
    int length_;
    std::size_t command_len_;
    bool extract_;
    SwitchesCommandStrings sw_;
    Dbca global_{}, local_{};
    ResultArea area_{};
};

int run_command_strings(std::string_view routine, host::dmtrace::Block& b, const char* label, const char* command,
        const int* length, int* ier, std::size_t command_len, bool extract) {
    const Traced t(b);
    Run r(routine, label, command, *length, command_len, extract);
    return t.exit(r.go(t, ier), ier);
}

}  // namespace

extern "C" {

int dmcsex(const char* label, const char* command, const int* length, int* ier, std::size_t,
           std::size_t command_len) {
    static host::dmtrace::Block b = host::dmtrace::block("DMCSEX");
    return run_command_strings("DMCSEX", b, label, command, length, ier, command_len, true);
}

int dmcsin(const char* label, const char* command, const int* length, int* ier, std::size_t,
           std::size_t command_len) {
    static host::dmtrace::Block b = host::dmtrace::block("DMCSIN");
    return run_command_strings("DMCSIN", b, label, command, length, ier, command_len, false);
}

}  // extern "C"
