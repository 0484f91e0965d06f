// The General page: directories, screen colour, units, language, chaining
// tolerance and the visible scales (sections "Directories", "System" and
// "ExternalApp").
#pragma once

#include <string>

#include "options/options_page.h"

namespace options {

extern const TPageTable kGeneralPageTable;

class TGeneralPage : public TOptionsPage {
  Q_OBJECT

 public:
  TGeneralPage(QTabWidget* pages, QWidget* form);

  // SystemDir + "\Prefdlg.lan", formed by the load; kept whole.
  const std::string& LanguageFileName() const { return languageFileName_; }

 protected:
  void LoadOwnKey(const TKeyRow& row) override;
  void SaveOwnKey(const TKeyRow& row) override;
  void Saved() override;

 private:
  // System/Language as read, written by OK when no language is selected.
  std::string languageRead_;
  std::string languageFileName_;
};

}  // namespace options
