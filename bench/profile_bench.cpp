// The options dialog's OK against the settings file: about 70 keys in five
// sections, written as one grouped save, on a file of normal size and on one
// of 15 MB (near the 16 MiB limit). Every iteration changes every value, so
// that each save really rewrites the file (with its fsync). For comparison,
// the same keys as single writes and as single reads.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bulk_settings.h"
#include "platform/core/profile_file.h"
#include "platform/core/profile_save_scope.h"
#include "platform/core/profile_text.h"

namespace {

constexpr const char* kSections[] = {"System", "Draftor", "Mill", "IMC", "Trace"};
constexpr int kKeysPerSection = 14;  // 70 keys
// 235,000 lines of 64 bytes: 15.0 MB, 15 MiB being under the 16 MiB limit.
constexpr int kBulkLines = 235000;

struct Key {
  std::string section, name;
};

std::vector<Key> DialogKeys() {
  std::vector<Key> keys;
  for (const char* section : kSections) {
    for (int i = 0; i < kKeysPerSection; ++i)
      keys.push_back({section, "Option_" + std::to_string(i)});
  }
  return keys;
}

std::string DialogSections() {
  std::string text;
  for (const char* section : kSections) {
    text += std::string("\n[") + section + "]\n";
    for (int i = 0; i < kKeysPerSection; ++i) text += "Option_" + std::to_string(i) + "=0.001\n";
  }
  return text;
}

// Other modules' keys ahead of the dialog's sections, so that every lookup
// passes them.
std::string BulkSection() { return BulkSettingsSection(kBulkLines); }

class SettingsFile : public benchmark::Fixture {
 public:
  void SetUp(const benchmark::State& state) override {
    std::string pattern = (std::filesystem::temp_directory_path() / "torvix-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    dir_ = pattern;
    file_ = dir_ + "/torvix5.ini";
    const bool large = state.range(0) != 0;
    std::ofstream(file_, std::ios::binary)
        << (large ? BulkSection() : std::string()) << DialogSections();
    keys_ = DialogKeys();
  }
  void TearDown(const benchmark::State&) override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

 protected:
  // The values of one save: a different set on every other iteration.
  static std::string Value(std::size_t key, int64_t iteration) {
    return std::to_string(iteration % 2) + "." + std::to_string(key);
  }

  std::string dir_, file_;
  std::vector<Key> keys_;
};

BENCHMARK_DEFINE_F(SettingsFile, OkSaveGrouped)(benchmark::State& state) {
  int64_t iteration = 0;
  for (auto _ : state) {
    platform::ProfileSaveScope save(file_);
    for (std::size_t k = 0; k < keys_.size(); ++k) {
      platform::WriteProfileString(keys_[k].section, keys_[k].name, Value(k, iteration), file_);
    }
    if (!save.Commit()) state.SkipWithError("the save failed");
    ++iteration;
  }
}

BENCHMARK_DEFINE_F(SettingsFile, SingleWrites)(benchmark::State& state) {
  int64_t iteration = 0;
  for (auto _ : state) {
    for (std::size_t k = 0; k < keys_.size(); ++k) {
      platform::WriteProfileString(keys_[k].section, keys_[k].name, Value(k, iteration), file_);
    }
    ++iteration;
  }
}

BENCHMARK_DEFINE_F(SettingsFile, SingleReads)(benchmark::State& state) {
  for (auto _ : state) {
    for (const Key& key : keys_) {
      benchmark::DoNotOptimize(platform::GetProfileString(key.section, key.name, "", file_));
    }
  }
}

// Parsing the file's text, the step that every read of a changed file takes.
BENCHMARK_DEFINE_F(SettingsFile, Parse)(benchmark::State& state) {
  std::ifstream in(file_, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (auto _ : state) benchmark::DoNotOptimize(platform::ProfileText(text).LineCount());
}

// Argument 0: a normal file of 70 keys; 1: the same after 15 MB of other keys.
BENCHMARK_REGISTER_F(SettingsFile, OkSaveGrouped)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_REGISTER_F(SettingsFile, SingleWrites)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_REGISTER_F(SettingsFile, Parse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_REGISTER_F(SettingsFile, SingleReads)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
