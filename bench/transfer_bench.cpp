// How long the heavy paths of a macro transfer take: the checksum over a
// full image, loading a full-size image, and a whole download with its
// verification against the simulator on loopback (which includes the fixed
// pauses between blocks).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include <wx/filename.h>
#include <wx/init.h>

#include "controller/connect_controller.h"
#include "controller/zarvo.h"
#include "macro_file.h"
#include "platform/ipv4_text.h"
#include "sim_server.h"
#include "transfer/image_checksum.h"
#include "transfer/macro_image.h"

namespace {

// The file is written and loaded before the loop, so the timed part is the checksum alone.
void BM_ImageChecksumOfAFullImage(benchmark::State& state) {
    wxInitializer toolkit;
    SilentWindow window;
    Zarvo loader(window);
    const std::string path = WriteImageFile(120000);
    loader.LoadMacroFile(path);
    // The count is half the byte length, as the checksum runs over 16-bit words. DoNotOptimize
    // keeps the compiler from dropping a result nobody reads.
    for (auto _ : state) benchmark::DoNotOptimize(ImageChecksum(macroImage, macroImageLength / 2));
    std::remove(path.c_str());
}
BENCHMARK(BM_ImageChecksumOfAFullImage);

void BM_LoadAFullSizeImage(benchmark::State& state) {
    wxInitializer toolkit;
    SilentWindow window;
    Zarvo loader(window);
    const std::string path = WriteImageFile(120000);
    // Each pass loads the same file again into the same loader, so reading it from disk is part of
    // the time.
    for (auto _ : state) benchmark::DoNotOptimize(loader.LoadMacroFile(path));
    std::remove(path.c_str());
}
BENCHMARK(BM_LoadAFullSizeImage)->Unit(benchmark::kMillisecond);

void BM_DownloadAndVerify(benchmark::State& state) {
    wxInitializer toolkit;
    SimOptions options;
    options.bindAddress = "127.0.0.1";
    SimServer simulator(options);
    std::string error;
    if (!simulator.Start(error)) {
        state.SkipWithError(("zarvo-sim: " + error).c_str());
        return;
    }
    SilentWindow window;
    // Loopback is both the controller's address and the adapter's.
    if (!ConnectController(window, "127.0.0.1", "127.0.0.1").Done()) {
        state.SkipWithError("no socket on 127.0.0.1");
        return;
    }
    const std::string path = WriteImageFile(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) currentController->DownloadMacro(path);
    // Three passes of 4096 bytes count as 12288, from which the library derives the throughput.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
    // The controller is global, while the window and simulator end with this function, so it is
    // released before them.
    currentController.reset();
    std::remove(path.c_str());
}
// Each size runs the function anew, with its own simulator and connection. The fixed count stops
// the library from choosing its own number of passes.
BENCHMARK(BM_DownloadAndVerify)->Arg(4096)->Arg(65536)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
