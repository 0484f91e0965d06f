#include "shared/settings.h"

#include <cmath>
#include <limits>

#include "platform/core/ascii_case.h"
#include "platform/core/file_names.h"
#include "platform/core/file_system.h"
#include "platform/core/profile_file.h"
#include "platform/core/windows_dir.h"
#include "shared/numerics.h"
#include "shared/setting_number.h"

namespace shared {

// A library's module initialiser fills these during the load, which may come
// before this file's own static objects are built. The numbers are constant-
// initialised; the strings are built ahead of every static object of ordinary
// priority (the module initialisers among them), so that building a string
// never wipes a value already read into it.
constinit int32_t ScreenColorIndexValue = 0;
constinit double UnitFactor = 1.0;
constinit int32_t UnitDecimals = 3;
constinit double ChainTol = 0.001;
constinit TScaleFlags ScaleFlags;
[[gnu::init_priority(101)]] std::string SettingsFileName;
[[gnu::init_priority(101)]] std::string SystemDir;
[[gnu::init_priority(101)]] std::string MailDir;
[[gnu::init_priority(101)]] std::string PostsDir;
[[gnu::init_priority(101)]] std::string FontsDir;
[[gnu::init_priority(101)]] std::string MailDataFile;
[[gnu::init_priority(101)]] std::string MailSurfaceFile;
[[gnu::init_priority(101)]] std::string MailSketchFile;
[[gnu::init_priority(101)]] std::string UnitNumberFormat;
[[gnu::init_priority(101)]] std::string ExternalAppName;
[[gnu::init_priority(101)]] std::string ExternalCaptionName;
[[gnu::init_priority(101)]] std::string ExternalDataFile;

namespace {

constexpr const char* kSettingsName = "torvix5.ini";
// A number is read from at most this many leading characters.
constexpr std::size_t kNumberTextMax = 20;

// The innermost check that is alive.
constinit TSettingsWriteCheck* activeWriteCheck = nullptr;

void WriteSettingText(const std::string& section, const std::string& key, const std::string& text) {
  // A failed write (for example a read-only file) leaves the values read in
  // effect; a check that is alive learns of it.
  std::string reason;
  if (!platform::WriteProfileString(section, key, text, SettingsFileName, &reason) &&
      activeWriteCheck != nullptr)
    activeWriteCheck->Report(reason);
}

}  // namespace

bool NamesInches(const std::string& units) {
  return platform::AsciiUpperCase(units).find("IN") != std::string::npos;
}

namespace {

// Integer keys of this kind are read without write-back.
int32_t ReadIntSetting(const std::string& section, const std::string& key, int32_t defaultValue) {
  return platform::GetProfileInt(section, key, defaultValue, SettingsFileName);
}

}  // namespace

std::string ReadStringSetting(const std::string& section, const std::string& key,
                              const std::string& defaultText) {
  const std::string value = platform::GetProfileString(section, key, defaultText, SettingsFileName);
  WriteStringSetting(section, key, value);
  return value;
}

void WriteStringSetting(const std::string& section, const std::string& key,
                        const std::string& value) {
  WriteSettingText(section, key, value);
}

TSettingsWriteCheck::TSettingsWriteCheck() : outer_(activeWriteCheck) { activeWriteCheck = this; }

TSettingsWriteCheck::~TSettingsWriteCheck() { activeWriteCheck = outer_; }

TSettingsSave::TSettingsSave() : scope_(SettingsFileName) {}

TSettingsSave::~TSettingsSave() {
  std::string reason;
  if (!scope_.Commit(&reason) && activeWriteCheck != nullptr) activeWriteCheck->Report(reason);
}

void TSettingsWriteCheck::Report(const std::string& reason) {
  if (failed_) return;
  failed_ = true;
  reason_ = reason;
}

double ReadFloatSetting(const std::string& section, const std::string& key,
                        const std::string& defaultText, double defaultValue) {
  const std::string text = platform::GetProfileString(section, key, defaultText, SettingsFileName);
  double result = defaultValue;
  if (!text.empty()) {
    result = ParseSettingNumber(text.substr(0, kNumberTextMax)).value_or(defaultValue);
  }
  return WriteFloatSetting(section, key, result);
}

double WriteFloatSetting(const std::string& section, const std::string& key, double value) {
  WriteSettingText(section, key, FormatSettingNumber(value));
  return value;
}

bool FileExistsPlain(const std::string& name) {
  if (name.find_first_of("*?") != std::string::npos) return false;
  return platform::FileExists(name);
}

bool FileExistsPlain(const char* name) {
  return name != nullptr && FileExistsPlain(std::string(name));
}

void ApplyUnits(const std::string& unitsText) {
  const bool inches = NamesInches(unitsText);
  UnitFactor = inches ? 25.4 : 1.0;
  UnitNumberFormat = inches ? "###.#####" : "#####.###";
  UnitDecimals = inches ? 4 : 3;
}

void LocateSettingsFile() {
  const std::string fullName = platform::JoinFileName(platform::WindowsDirectory(), kSettingsName);
  SettingsFileName = platform::FileExists(fullName) ? fullName : kSettingsName;
}

bool LoadSettings() {
  // The write-backs of the whole load go to the file in one locked rename
  // (none when every key holds its value already).
  const TSettingsSave writeBacks;
  SystemDir = ReadStringSetting("Directories", "System", ".");
  MailDir = ReadStringSetting("Directories", "Mail", "mail-box");
  MailDataFile = platform::JoinFileName(MailDir, "mail.dat");
  MailSurfaceFile = platform::JoinFileName(MailDir, "mailsurf.dat");
  MailSketchFile = platform::JoinFileName(MailDir, "mail.skt");
  PostsDir = ReadStringSetting("Directories", "Posts", "posts");
  FontsDir = ReadStringSetting("Directories", "Fonts", "fonts");

  ScreenColorIndexValue = RoundToInt32(ReadFloatSetting("System", "ScreenColorIndex", "0", 0));

  ApplyUnits(ReadStringSetting("System", "Units", "MM"));

  ChainTol = ReadFloatSetting("System", "Chain_Tol", "0.001", 0.001);

  ScaleFlags.Left = ReadIntSetting("System", "Left_Scale", 1) == 1;
  ScaleFlags.Top = ReadIntSetting("System", "Top_Scale", 1) == 1;
  ScaleFlags.Right = ReadIntSetting("System", "Right_Scale", 1) == 1;
  ScaleFlags.Bottom = ReadIntSetting("System", "Bottom_Scale", 1) == 1;

  ExternalAppName = ReadStringSetting("ExternalApp", "ApplicationName", "");
  ExternalCaptionName = ReadStringSetting("ExternalApp", "CaptionName", "");
  ExternalDataFile = ReadStringSetting("ExternalApp", "DataFile", "External.Dat");
  return true;
}

void InitSettings() {
  ResetNumerics();
  SetEpsilon(1e-6);
  // Every number the system formats or parses uses "." already (the settings
  // code never consults the locale), so there is no separator to set.
  LocateSettingsFile();
  LoadSettings();
}

}  // namespace shared
