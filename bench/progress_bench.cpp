// What the progression costs while playing: one run of the game clock (five a second), the
// files written when the app goes to the background (the system may end it right after), and
// the research list file.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/ui/Game.h"
#include "game/catalog/PopupManager.h"
#include "game/floor/Factory.h"
#include "game/state/ClsData.h"
#include "game/progress/ClsGameInfo.h"
#include "game/state/SaveRecords.h"
#include "game/ui/ClsBtnClick.h"
#include "platform/host.h"
#include "platform/runtime.h"
#include "platform/wallclock.h"
#include "platform/writer_thread.h"

namespace {

using namespace mk;

// A started game in a fresh data folder, without a window.
struct Played {
  std::string dir;
  ManualClock clock{LocalDateTime::FromFields(2026, 12, 23, 10, 0, 0)};
  std::unique_ptr<FixedHost> host;
  std::unique_ptr<Runtime> runtime;
  std::unique_ptr<Game> game;

  Played() {
    dir = (std::filesystem::temp_directory_path() / "mekanova-bench-progress").string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    host = std::make_unique<FixedHost>(dir, "en");
    runtime = std::make_unique<Runtime>(&clock);
    game = std::make_unique<Game>(*runtime, *host);
    Frame();
    ClsBtnClick::main->PanStartClick();
    for (int i = 0; i < 30; ++i) Frame();
  }
  ~Played() {
    game.reset();
    runtime.reset();
    ClsData::ResetDefaults();
    std::filesystem::remove_all(dir);
  }
  void Frame() {
    runtime->Frame(1.0 / 60.0);
    clock.Advance(1.0 / 60.0);
  }
};

// The clock's work of one run without its ticks: countdowns, the information texts, the
// boost texts.
void BM_GameClockRun(benchmark::State& state) {
  Played p;
  ClsGameInfo& clock = *ClsGameInfo::main;
  for (auto _ : state) {
    clock.CalCheckAD();
    clock.SetText();
    clock.SetAdboost();
  }
}
BENCHMARK(BM_GameClockRun)->Unit(benchmark::kMicrosecond);

// Going to the background: game info, the open floor, the factory list, the research list.
void BM_PauseSave(benchmark::State& state) {
  Played p;
  for (auto _ : state) {
    p.runtime->Push({InputEvent::Kind::Background, 0, {0, 0}, 1});
    p.Frame();
    p.runtime->Push({InputEvent::Kind::Foreground, 0, {0, 0}, 1});
    p.Frame();
  }
}
BENCHMARK(BM_PauseSave)->Unit(benchmark::kMillisecond);

// The ten-second save (game info, then the ad timers) as the main thread sees it: with the
// writer thread (arg 1) it builds and enciphers the two records and hands them over; without
// (arg 0) it also writes, syncs and renames both files. Wall time and the main thread's CPU.
void BM_PeriodicSave(benchmark::State& state) {
  Played p;
  std::unique_ptr<WriterThread> writer;
  if (state.range(0)) writer = std::make_unique<WriterThread>();
  SaveFile::SetWriter(writer.get());
  ClsGameInfo& clock = *ClsGameInfo::main;
  for (auto _ : state) {
    clock.FileGameInfoSave();
    clock.FileADSave();
    state.PauseTiming();
    SaveFile::Flush();  // the disk's work is not the frame's: kept out of the figure
    state.ResumeTiming();
  }
  SaveFile::SetWriter(nullptr);
}
BENCHMARK(BM_PeriodicSave)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ResearchListSaveLoad(benchmark::State& state) {
  Played p;
  PopupManager& pm = *PopupManager::instance;
  for (auto _ : state) {
    pm.FileRNDListSave();
    benchmark::DoNotOptimize(pm.FileRNDListLoad());
  }
  state.counters["entries"] = double(pm.LstRNDInfo.size());
}
BENCHMARK(BM_ResearchListSaveLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
