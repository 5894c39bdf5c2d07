// The pending error and its report (HM005, `bftier` of HM006, `guerjo` of HM008).
#include <algorithm>
#include <cstdio>
#include <span>
#include <utility>

#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/errors/state.h"
#include "host/globals/globals.h"
#include "host/binder/binder.h"

namespace host {

namespace {

void stderr_sink(std::string_view line) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace

ErrorState& error_state() noexcept {
    static ErrorState state = [] {
        ErrorState s;
        s.sink = stderr_sink;
        return s;
    }();
    return state;
}

void set_pending(int code) noexcept {
    gmacer().set_int_at(gm::kPending, code);
}

void drop_pending() noexcept {
    gmacer().set_int_at(gm::kPending, 0);
    clear_gmacer_params();
    error_state().trace.clear();
    error_state().records.clear();
}

std::string routine_at_work() {
    const std::string_view name = gmacer_name();
    const FinishedRoutine& f = error_state().finished;
    return f.valid && name == f.name ? f.resumed : std::string(name);
}

namespace {

// `gmacer` as it stands, with the routine at work as its name and code as its number; with
// stale_params, parameter words left unchanged since another error was recorded are cleared.
std::vector<unsigned char> current_context(int code, bool stale_params) {
    const auto b = gmacer().bytes();
    std::vector<unsigned char> c(b.begin(), b.end());
    const HostArea a(c.data(), c.size());
    a.set_text(gm::kName, kNameLen, routine_at_work());
    a.set_int_at(gm::kPending, code);
    const auto stale = [&c, code](const ErrorRecord& r) {
        return r.code != code &&
               std::equal(c.begin() + gm::kSoftError, c.end(), r.context.begin() + gm::kSoftError);
    };
    const auto& records = error_state().records;
    if (stale_params && std::any_of(records.begin(), records.end(), stale)) {
        for (std::size_t off : {gm::kSoftError, gm::kIntCount, gm::kRealCount, gm::kTextCount})
            a.set_int_at(off, 0);
    }
    return c;
}

const ErrorRecord* record_of(int code) {
    const auto& records = error_state().records;
    const auto r = std::find_if(records.rbegin(), records.rend(), [code](const ErrorRecord& x) { return x.code == code; });
    return r == records.rend() ? nullptr : &*r;
}

void keep_record(int code, std::vector<unsigned char> context) {
    auto& records = error_state().records;
    std::erase_if(records, [code](const ErrorRecord& x) { return x.code == code; });
    if (records.size() == kMaxErrorRecords) records.erase(records.begin());
    records.push_back({code, std::move(context), binder::module_of_block(module_block())});
}

}  // namespace

void record_error(int code) {
    if (!record_of(code)) keep_record(code, current_context(code, true));
}

std::vector<unsigned char> context_of(int code) {
    const ErrorRecord* r = record_of(code);
    return r ? r->context : current_context(code, true);
}

std::string module_of(int code) {
    const ErrorRecord* r = record_of(code);
    return r && !r->module.empty() ? r->module : binder::module_of_block(module_block());
}

bool attach_params(int code, std::span<const int> ints, std::span<const double> reals,
                   std::span<const std::string_view> texts) noexcept {
    const HostArea g = gmacer();
    set_pending(code);
    const bool cut =
        ints.size() > gm::kMaxInts || reals.size() > gm::kMaxReals || texts.size() > gm::kMaxTexts;
    ints = ints.first(std::min(ints.size(), gm::kMaxInts));
    reals = reals.first(std::min(reals.size(), gm::kMaxReals));
    texts = texts.first(std::min(texts.size(), gm::kMaxTexts));
    g.set_int_at(gm::kIntCount, static_cast<int>(ints.size()));
    for (std::size_t i = 0; i < ints.size(); ++i) g.set_int_at(gm::kInts + 4 * i, ints[i]);
    g.set_int_at(gm::kRealCount, static_cast<int>(reals.size()));
    for (std::size_t i = 0; i < reals.size(); ++i) g.set_real_at(gm::kReals + 8 * i, reals[i]);
    g.set_int_at(gm::kTextCount, static_cast<int>(texts.size()));
    bool long_text = false;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string_view t = texts[i].substr(0, gm::kTextLen);
        long_text = long_text || t.size() < texts[i].size();
        g.set_int_at(gm::kTextLens + 4 * i, static_cast<int>(t.size()));
        g.set_text(gm::kTexts + gm::kTextLen * i, gm::kTextLen, t);
    }
    keep_record(code, current_context(code, false));
    return !(cut || long_text);
}

int post_error(int code, std::initializer_list<std::string_view> texts,
               std::initializer_list<int> ints) noexcept {
    attach_params(code, ints, {}, texts);
    return code;
}

int pending_error() noexcept {
    return gmacer().int_at(gm::kPending);
}

std::vector<TraceRecord> error_trace() {
    return error_state().trace;
}

MessageSink set_message_sink(MessageSink sink) {
    return std::exchange(error_state().sink, sink ? std::move(sink) : MessageSink(stderr_sink));
}

void set_withdraw_errors(bool on) noexcept {
    error_state().withdraw = on;
}
bool withdraw_errors() noexcept {
    return error_state().withdraw;
}
const std::vector<int>& errors_reported() noexcept {
    return error_state().reported;
}

SilentErrors::SilentErrors() noexcept {
    const int quiet = 0;
    gueact(&quiet, &previous_);
}
SilentErrors::~SilentErrors() {
    int ignored = 0;
    gueact(&previous_, &ignored);
}

KeptError::KeptError()
    : trace_(error_state().trace), records_(error_state().records) {
    const auto b = gmacer().bytes();
    context_.assign(b.begin(), b.end());
}
KeptError::~KeptError() {
    std::copy(context_.begin(), context_.end(), gmacer().bytes().begin());
    error_state().trace = std::move(trace_);
    error_state().records = std::move(records_);
}

int host_verdict(int* ier) noexcept {
    if (!error_state().withdraw) return kFailed;
    drop_pending();
    return succeed(ier);
}

}  // namespace host

extern "C" {

int guepar(const int* ier, const int* ni, const int* ivalues, const int* nr, const double* rvalues,
           const int* nt, const int* tlen, const char* texts, std::size_t texts_len) {
    // A count that is negative, or that comes without its values, attaches nothing of that kind.
    bool refused = false;
    auto count = [&refused](const int* n, const void* values) -> std::size_t {
        const int v = n ? *n : 0;
        if (v < 0 || (v > 0 && !values)) {
            refused = true;
            return 0;
        }
        return static_cast<std::size_t>(v);
    };
    const std::size_t n_int = count(ni, ivalues);
    const std::size_t n_real = count(nr, rvalues);
    std::size_t n_text = count(nt, texts);
    if (n_text > host::gm::kMaxTexts) {
        refused = true;  // the fields beyond those the context holds are not even read
        n_text = host::gm::kMaxTexts;
    }
    std::vector<std::string_view> text_params;
    for (std::size_t i = 0; i < n_text; ++i) {
        std::size_t len = tlen ? static_cast<std::size_t>(std::max(tlen[i], 0)) : texts_len;
        len = std::min(len, texts_len);
        text_params.emplace_back(texts + i * texts_len, len);
    }
    const bool whole = host::attach_params(*ier, {ivalues, n_int}, {rvalues, n_real},
                                           {text_params.data(), text_params.size()});
    return whole && !refused ? host::kOk : host::kFailed;
}

int gueror(int* ier) {
    if (*ier <= 0) return host::kOk;
    if (host::error_state().action != 0) host::report_error(*ier);
    host::drop_pending();
    return host::host_verdict(ier);
}

int gueact(const int* mode, int* previous) {
    *previous = std::exchange(host::error_state().action, *mode);
    return host::kOk;
}

int mtggrst(const int* answer, const int*, const int*) {
    // The stand-in has no monitor: the journal keeps the answer for the tests.
    host::journal::enter("MTGGRST", std::to_string(*answer));
    return host::kOk;
}

int guerjo() {
    host::drop_pending();
    return host::kOk;
}

int guedis(const int* number, const int* value) {
    if (host::journal::enter("GUEDIS", std::to_string(*number) + " " + std::to_string(*value))) return host::kFailed;
    if (*number > 0 && host::error_state().action != 0) host::report_error(*number);
    host::drop_pending();
    return host::kOk;
}

int bftier(const int* code, const char* text, const int* n, std::size_t text_len) {
    auto& trace = host::error_state().trace;
    const std::size_t len = std::min(static_cast<std::size_t>(std::max(*n, 0)), text_len);
    if (trace.size() == host::kMaxTraceRecords) trace.erase(trace.begin() + 1);
    trace.push_back({*code, std::string(text, len)});
    return host::kOk;
}

}  // extern "C"
