// Loading 20 MB CSV tables beside a plain read of the same file, with the heap's peak during the
// load, and the column count asked in a loop on such a table. Three files: a table as scripts keep
// them, blank lines ending in CR LF, and blank lines ending in a lone LF (the most rows a file of
// that size can hold).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "support/temp_dir.h"
#include "vesperkit/util/csv_file.h"

// Every allocation of the program is counted, so the peak of a load is the heap it really takes:
// the file's bytes, the table and anything made on the way.
namespace {

std::atomic<size_t> heap_now{0};
std::atomic<size_t> heap_peak{0};

void* count_allocation(void* p) {
    const size_t now = heap_now.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
    size_t peak = heap_peak.load();
    while (now > peak && !heap_peak.compare_exchange_weak(peak, now)) {
    }
    return p;
}

void* counted_allocation(size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    return count_allocation(p);
}

void counted_release(void* p) {
    if (!p) return;
    heap_now.fetch_sub(malloc_usable_size(p));
    std::free(p);
}

}  // namespace

void* operator new(size_t size) { return counted_allocation(size); }
void* operator new[](size_t size) { return counted_allocation(size); }
void operator delete(void* p) noexcept { counted_release(p); }
void operator delete[](void* p) noexcept { counted_release(p); }
void operator delete(void* p, size_t) noexcept { counted_release(p); }
void operator delete[](void* p, size_t) noexcept { counted_release(p); }
// Large blocks ask for aligned memory.
void* operator new(size_t size, std::align_val_t align) {
    void* p = nullptr;
    if (posix_memalign(&p, std::max(static_cast<size_t>(align), sizeof(void*)), size ? size : 1) != 0)
        throw std::bad_alloc();
    return count_allocation(p);
}
void operator delete(void* p, std::align_val_t) noexcept { counted_release(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { counted_release(p); }

namespace {

constexpr size_t kFileBytes = 20u << 20;

// A table as scripts keep them: ids, numbers, short names, Shift-JIS text, now and then a quoted
// cell with a comma or quotes; rows of uneven length.
std::string make_table_bytes() {
    uint32_t state = 1;
    auto next = [&state] {
        state = state * 214013u + 2531011u;
        return (state >> 16) & 0x7FFF;
    };
    const char* const japanese[] = {"\x82\xA0\x82\xA2\x82\xA4", "\x95\x5C\x8E\xA6", "\x83\x7C\x81\x5B\x83\x56\x83\x87\x83\x93"};
    std::string out;
    out.reserve(kFileBytes + 256);
    for (int row = 0; out.size() < kFileBytes; ++row) {
        const int cells = 6 + static_cast<int>(next() % 6);
        out += std::to_string(row);
        for (int c = 1; c < cells; ++c) {
            out += ',';
            switch (next() % 5) {
            case 0: out += std::to_string(next() * 37); break;
            case 1: out += "item_" + std::to_string(next() % 1000); break;
            case 2: out += japanese[next() % 3]; break;
            case 3: out += (next() % 8 == 0) ? "\"a, \"\"quoted\"\" cell\"" : "0x" + std::to_string(next() % 100); break;
            default: break;  // empty cell
            }
        }
        out += "\r\n";
    }
    return out;
}

std::string make_blank_lines(std::string_view line_end) {
    std::string out;
    for (size_t i = 0; i < kFileBytes / line_end.size(); ++i) out += line_end;
    return out;
}

struct File {
    std::string path;
    size_t bytes = 0;
};

struct Fixture {
    test_support::TempDir dir;
    File table = write("table.csv", make_table_bytes());
    File blank = write("blank.csv", make_blank_lines("\r\n"));
    File blank_lf = write("blank_lf.csv", make_blank_lines("\n"));

    File write(const char* name, const std::string& bytes) {
        File file{dir / name, bytes.size()};
        std::ofstream(file.path, std::ios::binary) << bytes;
        return file;
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

const File& file_of(const benchmark::State& state) {
    switch (state.range(0)) {
    case 0: return fixture().table;
    case 1: return fixture().blank;
    default: return fixture().blank_lf;
    }
}

// Seconds per iteration, on the clock and of this thread's processor time: on a busy machine only
// the second compares runs fairly.
struct Seconds {
    double wall = 0;
    double cpu = 0;
};

Seconds plain_read_seconds[3];  // per read, from the runs of BM_PlainRead

double thread_cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

template <class Body>
Seconds seconds_per_iteration(benchmark::State& state, Body body) {
    const auto start = std::chrono::steady_clock::now();
    const double cpu_start = thread_cpu_seconds();
    for (auto _ : state) body();
    const double cpu = thread_cpu_seconds() - cpu_start;
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    if (state.iterations() == 0) return {};
    const auto n = static_cast<double>(state.iterations());
    return {spent.count() / n, cpu / n};
}

void BM_PlainRead(benchmark::State& state) {
    const File& file = file_of(state);
    plain_read_seconds[state.range(0)] = seconds_per_iteration(state, [&] {
        std::vector<uint8_t> bytes;
        platform::file_system().read_file(file.path, bytes);
        benchmark::DoNotOptimize(bytes.data());
    });
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.bytes));
}

// x_plain_read: the load's time over the plain read's, x_plain_read_cpu the same in processor
// time; peak_x_file: the heap the load took at
// its peak (above what was in use before, the previous table dropped first) over the file's size.
void BM_CsvLoad(benchmark::State& state) {
    const File& file = file_of(state);
    auto* csv = new CCSVFile;
    size_t peak = 0;
    const Seconds load_seconds = seconds_per_iteration(state, [&] {
        csv->load_bytes({});
        const size_t before = heap_now.load();
        heap_peak.store(before);
        if (!csv->load(file.path.c_str())) state.SkipWithError("load failed");
        peak = std::max(peak, heap_peak.load() - before);
        benchmark::DoNotOptimize(csv->count_lines());
    });
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.bytes));
    state.counters["rows"] = csv->count_lines();
    state.counters["peak_x_file"] = static_cast<double>(peak) / static_cast<double>(file.bytes);
    const Seconds& plain = plain_read_seconds[state.range(0)];
    if (plain.wall > 0) state.counters["x_plain_read"] = load_seconds.wall / plain.wall;
    if (plain.cpu > 0) state.counters["x_plain_read_cpu"] = load_seconds.cpu / plain.cpu;
    csv->Release();
}

// The column count is kept with the table: asking it in a loop costs the same on a 20 MB table as
// on an empty one.
void BM_CountColumns(benchmark::State& state) {
    auto* csv = new CCSVFile;
    if (state.range(0) != 0) csv->load(fixture().table.path.c_str());
    for (auto _ : state) benchmark::DoNotOptimize(csv->count_columns());
    state.counters["rows"] = csv->count_lines();
    csv->Release();
}

// Argument 0: the table as scripts keep them; 1: blank lines ending in CR LF; 2: in a lone LF.
BENCHMARK(BM_PlainRead)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CsvLoad)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CountColumns)->Arg(0)->Arg(1);

}  // namespace
