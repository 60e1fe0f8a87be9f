// Speed of the map editor's pixel work on 4K and 16K maps: fill against one
// memcpy of the map, a stamp with the repaint of a 1920 x 1080 view, and PNG
// encode and decode. The 16K PNG figures take a while, so they run only with
// --zp_png_16k, which also measures the peak memory of a whole map session.

#include "bench/TestMap.h"
#include "raster/FillBlackPixels.h"
#include "png/PngCodec.h"
#include "raster/ViewRenderer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int k4K = 4096;
constexpr int k16K = 16384;

// The maps live as long as the process, because several benchmarks ask for the same side and
// making the 16384 one walks 268 million pixels. A std::map does not move its elements when
// another is added, so references handed out earlier stay valid.
const wxImage& TestMap(int side)
{
    static std::map<int, wxImage> maps;
    auto found = maps.find(side);
    if (found == maps.end())
        found = maps.emplace(side, MakeTestMap(side)).first;
    return found->second;
}

std::size_t MapBytes(int side)
{
    // The cast widens the product before it is worked out: 16384 gives 805,306,368 bytes, which an
    // int still holds, but 32768 would overflow it.
    return std::size_t(side) * side * 3;
}

wxImage WorkingCopy(int side)
{
    return WorkingCopy(TestMap(side));
}

// The process id keeps runs at the same time apart. A map session has an id of its own, so it is
// given its path as an argument and does not work it out here.
std::string TempPngPath(int side)
{
    return "/tmp/zp_bench_" + std::to_string(getpid()) + "_" + std::to_string(side) + ".png";
}

c_BrushTip RedBuiltInTip()
{
    return BuiltInBrushTip(wxColour(200, 30, 30));
}

void BM_Memcpy(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    const wxImage& map = TestMap(side);
    // Filling the target touches its pages before timing starts, so the loop does not pay for
    // their first use.
    std::vector<unsigned char> target(MapBytes(side), 1);
    for (auto _ : state)
    {
        std::memcpy(target.data(), map.GetData(), MapBytes(side));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * MapBytes(side));
}

void BM_FillBlackPixels(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    const wxImage& map = TestMap(side);
    wxImage work = WorkingCopy(side);
    for (auto _ : state)
    {
        // The fill changes work, so each iteration gets the original pixels back with the clock
        // stopped. Otherwise later iterations would time a map that is already filled.
        state.PauseTiming();
        std::memcpy(work.GetData(), map.GetData(), MapBytes(side));
        state.ResumeTiming();
        FillBlackPixels(work, 10, 200, 30);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * MapBytes(side));
}

// One drag step: a stamp, then the repaint of the whole view around it.
void BM_StampAndRenderView(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    const int zoom = static_cast<int>(state.range(1));
    wxImage work = WorkingCopy(side);
    const c_BrushTip tip = RedBuiltInTip();
    // At zoom 1 on the 4096 map the view covers columns 2048 to 3967, so even the widest case
    // stays inside the map.
    const int firstColumn = side / 2;
    const int firstRow = side / 2;
    int step = 0;
    for (auto _ : state)
    {
        // The stamp wanders through the visible part and wraps at its edge. At zoom 4 the view
        // shows 480 map columns, so step 69 lands at 483 % 480 = 3.
        const int column = firstColumn + (step * 7) % (kViewArea.width / zoom);
        const int row = firstRow + (step * 3) % (kViewArea.height / zoom);
        tip.StampAt(work, column, row);
        const wxImage view = RenderViewArea(work, firstColumn, firstRow, zoom, kViewArea, *wxWHITE);
        benchmark::DoNotOptimize(view.GetData());
        ++step;
    }
}

void BM_EncodePng(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    const wxImage& map = TestMap(side);
    const std::string path = TempPngPath(side);
    for (auto _ : state)
    {
        std::string error;
        if (!EncodePng(map, path, error))
            state.SkipWithError(error.c_str());
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file != nullptr)
    {
        std::fseek(file, 0, SEEK_END);
        state.counters["file_MiB"] = std::ftell(file) / 1048576.0;
        std::fclose(file);
    }
}

void BM_DecodePng(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    const std::string path = TempPngPath(side);
    std::string error;
    // The input is written here, untimed, so that this benchmark also works when a filter leaves
    // BM_EncodePng out.
    if (!EncodePng(TestMap(side), path, error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state)
    {
        // Declared inside the loop, so each decode starts from an empty image and freeing the
        // pixels counts in the time.
        wxImage image;
        if (!DecodePng(path, image, error))
            state.SkipWithError(error.c_str());
    }
    std::remove(path.c_str());
}

// A user's session on one map, in a process of its own so that its peak
// memory is its own: open, paint, fill, save.
int RunMapSession(const std::string& path)
{
    wxImage map;
    std::string error;
    if (!DecodePng(path, map, error))
        return 1;
    const c_BrushTip tip = RedBuiltInTip();
    // The last stamp is at 1995, 1597, inside the 1920 x 1080 view rendered from 900, 900 below.
    for (int i = 0; i < 200; ++i)
        tip.StampAt(map, 1000 + i * 5, 1000 + i * 3);
    RenderViewArea(map, 900, 900, 1, kViewArea, *wxWHITE);
    FillBlackPixels(map, 10, 200, 30);
    return EncodePng(map, path + ".saved.png", error) ? 0 : 1;
}

void BM_PeakMemoryOfMapSession(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    const std::string path = TempPngPath(side);
    std::string error;
    if (!EncodePng(TestMap(side), path, error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    char self[4096] = {};
    // readlink adds no terminator; reading one byte less than the buffer leaves the last zero in
    // place.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    for (auto _ : state)
    {
        const pid_t child = fork();
        if (child == 0)
        {
            // This gives the new process an argc of 3, the count by which PixelBenchPrepare
            // recognises a session.
            execl(self, self, "--zp_map_session", path.c_str(), static_cast<char*>(nullptr));
            // Reached only if execl fails. _exit skips the exit handlers and stdio buffers copied
            // from the parent, and 127 makes the status below nonzero.
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        if (length <= 0 || child < 0 || wait4(child, &status, 0, &usage) != child || status != 0)
        {
            state.SkipWithError("map session failed");
            break;
        }
        // Linux reports ru_maxrss in KiB. A peak of 2,359,296 is 2304 MiB, or 3.0 maps of 768 MiB
        // at side 16384.
        state.counters["peak_MiB"] = usage.ru_maxrss / 1024.0;
        state.counters["peak_per_map"] = usage.ru_maxrss * 1024.0 / double(MapBytes(side));
    }
    std::remove(path.c_str());
    std::remove((path + ".saved.png").c_str());
}

void RegisterBenchmarks(bool with16KPng)
{
    for (const int side : {k4K, k16K})
    {
        benchmark::RegisterBenchmark("BM_Memcpy", BM_Memcpy)->Arg(side)->UseRealTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_FillBlackPixels", BM_FillBlackPixels)
            ->Arg(side)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        for (const int zoom : {1, 4})
            benchmark::RegisterBenchmark("BM_StampAndRenderView", BM_StampAndRenderView)
                ->Args({side, zoom})
                ->ArgNames({"side", "zoom"})
                ->UseRealTime()
                ->Unit(benchmark::kMicrosecond);
    }
    std::vector<int> pngSides = {k4K};
    if (with16KPng)
        pngSides.push_back(k16K);
    for (const int side : pngSides)
    {
        // Fixed counts keep the library from repeating these slow runs until it has a steady time.
        const int iterations = side == k4K ? 3 : 1;
        benchmark::RegisterBenchmark("BM_EncodePng", BM_EncodePng)
            ->Arg(side)
            ->Iterations(iterations)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_DecodePng", BM_DecodePng)
            ->Arg(side)
            ->Iterations(iterations)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
    // The session works in a child process, so real time is what shows its length; the CPU time of
    // this process would miss it.
    if (with16KPng)
        benchmark::RegisterBenchmark("BM_PeakMemoryOfMapSession", BM_PeakMemoryOfMapSession)
            ->Arg(k16K)
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
}
}

// Called by the benchmark main before Google Benchmark sees the arguments.
// Returns -1 when the benchmarks should run, else the exit code.
int PixelBenchPrepare(int& argc, char** argv)
{
    // Checked before anything is registered: the child only runs the session, and its result
    // becomes the exit code that the parent waits for.
    if (argc == 3 && std::strcmp(argv[1], "--zp_map_session") == 0)
        return RunMapSession(argv[2]);
    bool with16KPng = false;
    // The arguments are compacted in place. kept never passes i, so no unread argument is
    // overwritten: with the flag at 1 and another argument at 2, the latter moves to 1 and argc
    // becomes 2.
    int kept = 1;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--zp_png_16k") == 0)
            with16KPng = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    RegisterBenchmarks(with16KPng);
    return -1;
}
