// `prefhost --auto ok` as a host runs it: the library's start-up, the
// dialog's first show (which writes back every key it reads) and OK. On a
// settings file that lacks the dialog's keys (the first OK, which writes
// them all) and on one that holds them (every later OK), small and 12 MB
// (190,000 lines of another module's keys). The goal: a 12 MB file costs at
// most five times a small one, first and later alike.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bulk_settings.h"

extern char** environ;

namespace {

constexpr int kBulkLines = 190000;  // 12.2 MB

std::string BulkText() { return BulkSettingsSection(kBulkLines); }

// Runs prefhost --auto ok with WINDIR=windir on the offscreen platform; true
// when it succeeded.
bool AutoOk(const std::string& windir) {
  std::vector<std::string> environment{"WINDIR=" + windir, "QT_QPA_PLATFORM=offscreen"};
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string text = *variable;
    if (!text.starts_with("WINDIR=") && !text.starts_with("QT_QPA_PLATFORM="))
      environment.push_back(text);
  }
  std::vector<char*> envp;
  for (std::string& text : environment) envp.push_back(text.data());
  envp.push_back(nullptr);
  std::string program = PREFHOST_PATH, autoWord = "--auto", ok = "ok";
  char* argv[] = {program.data(), autoWord.data(), ok.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  return spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

class DialogOk : public benchmark::Fixture {
 public:
  void SetUp(const benchmark::State& state) override {
    std::string pattern = (std::filesystem::temp_directory_path() / "torvix-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    dir_ = pattern;
    seed_ = state.range(0) != 0 ? BulkText() : std::string();
  }
  void TearDown(const benchmark::State&) override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

 protected:
  void WriteSeed() const {
    if (seed_.empty())
      std::filesystem::remove(dir_ + "/torvix5.ini");
    else
      std::ofstream(dir_ + "/torvix5.ini", std::ios::binary) << seed_;
  }

  std::string dir_, seed_;
};

BENCHMARK_DEFINE_F(DialogOk, First)(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    WriteSeed();
    state.ResumeTiming();
    if (!AutoOk(dir_)) state.SkipWithError("prefhost --auto ok failed");
  }
}

BENCHMARK_DEFINE_F(DialogOk, Later)(benchmark::State& state) {
  WriteSeed();
  if (!AutoOk(dir_)) state.SkipWithError("prefhost --auto ok failed");
  for (auto _ : state) {
    if (!AutoOk(dir_)) state.SkipWithError("prefhost --auto ok failed");
  }
}

// Argument 0: no settings file at first; 1: a 12 MB file of other keys.
BENCHMARK_REGISTER_F(DialogOk, First)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_REGISTER_F(DialogOk, Later)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
