// The shared settings file torvix5.ini and the global parameters read from it.
// Every read writes the value back, so the file always holds every key in use.
// The globals are module-wide: each library carries its own set.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/profile_save_scope.h"

namespace shared {

// Settings file: the full name in the Windows directory when that file
// exists, otherwise the bare name, which the profile routines resolve against
// the Windows directory. Held whole, however long the directory is.
extern std::string SettingsFileName;

// Directories/System, Mail, Posts, Fonts, as stored (relative to the current
// directory when relative).
extern std::string SystemDir;
extern std::string MailDir;
extern std::string PostsDir;
extern std::string FontsDir;

// Exchange files in the mail directory: MailDir + "\mail.dat",
// "\mailsurf.dat", "\mail.skt". Formed whenever MailDir is read; held whole.
extern std::string MailDataFile;
extern std::string MailSurfaceFile;
extern std::string MailSketchFile;

// System/ScreenColorIndex, rounded halves to even.
extern int32_t ScreenColorIndexValue;
// System/Units: millimetres per drawing unit, number format and decimals.
extern double UnitFactor;
extern std::string UnitNumberFormat;
extern int32_t UnitDecimals;
// System/Chain_Tol.
extern double ChainTol;

struct TScaleFlags {
  bool Left = false;
  bool Top = false;
  bool Right = false;
  bool Bottom = false;
};
// System/Left_Scale, Top_Scale, Right_Scale, Bottom_Scale: on when exactly 1.
extern TScaleFlags ScaleFlags;

// ExternalApp/ApplicationName, CaptionName, DataFile.
extern std::string ExternalAppName;
extern std::string ExternalCaptionName;
extern std::string ExternalDataFile;

// Reads section/key as a number (defaultText when the key is missing; the
// first 20 characters parsed with "." as separator; defaultValue when empty
// or unreadable), writes the result back and returns it.
double ReadFloatSetting(const std::string& section, const std::string& key,
                        const std::string& defaultText, double defaultValue);

// Writes value with 4 significant digits (25.4, 1235, 0.0001, 1.235E4,
// 1.234E-5) under section/key of the settings file and returns value unchanged.
double WriteFloatSetting(const std::string& section, const std::string& key, double value);

// Reads section/key (defaultText when missing; at most 255 characters),
// writes the text back and returns it.
std::string ReadStringSetting(const std::string& section, const std::string& key,
                              const std::string& defaultText);

// Writes value under section/key of the settings file.
void WriteStringSetting(const std::string& section, const std::string& key,
                        const std::string& value);

// While a check lives, it keeps the first write of the settings file that
// failed, and why, so that a caller making many writes (the dialog's OK) can
// tell the user once. Checks nest: a write is reported to the innermost one.
// The check of one thread; the settings are written from one thread.
class TSettingsWriteCheck {
 public:
  TSettingsWriteCheck();
  ~TSettingsWriteCheck();
  TSettingsWriteCheck(const TSettingsWriteCheck&) = delete;
  TSettingsWriteCheck& operator=(const TSettingsWriteCheck&) = delete;

  bool Failed() const { return failed_; }
  // Why the first failed write failed, as the system tells it.
  const std::string& Reason() const { return reason_; }

  // Called by the writes of this file.
  void Report(const std::string& reason);

 private:
  TSettingsWriteCheck* outer_;
  bool failed_ = false;
  std::string reason_;
};

// Groups the settings writes of one logical save (the options dialog's OK,
// the write-backs of LoadSettings) into one locked read, edit and rename of
// the settings file, made when the save ends, instead of one for every key.
// Every key ends as after the same single writes. A failure of that final
// write reaches the innermost live TSettingsWriteCheck like a failed write.
class TSettingsSave {
 public:
  TSettingsSave();
  ~TSettingsSave();
  TSettingsSave(const TSettingsSave&) = delete;
  TSettingsSave& operator=(const TSettingsSave&) = delete;

 private:
  platform::ProfileSaveScope scope_;
};

// True when name holds neither "*" nor "?" and an ordinary file of that name
// exists. A wildcard name never touches the file system.
bool FileExistsPlain(const std::string& name);
bool FileExistsPlain(const char* name);

// True when a System/Units text names inches: upper-cased, it holds "IN"
// anywhere.
bool NamesInches(const std::string& unitsText);

// Sets UnitFactor, UnitNumberFormat and UnitDecimals from a System/Units
// text: inches (25.4, "###.#####", 4) when NamesInches(unitsText); otherwise
// millimetres (1.0, "#####.###", 3).
void ApplyUnits(const std::string& unitsText);

// Forms SettingsFileName.
void LocateSettingsFile();
// Reads every global parameter from the settings file, in the file's key
// order, writing back what it reads; always true.
bool LoadSettings();
// Resets the numerics, sets Epsilon to 1e-6, locates the settings file and
// loads the settings.
void InitSettings();

}  // namespace shared
