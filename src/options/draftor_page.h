// The Draftor page: drafting flags and the text defaults (section "Draftor").
#pragma once

#include <QString>

#include "options/options_page.h"

namespace options {

extern const TPageTable kDraftorPageTable;

class TDraftorPage : public TOptionsPage {
  Q_OBJECT

 public:
  TDraftorPage(QTabWidget* pages, QWidget* form);

  // The font list shows the fonts of this directory.
  void SetFontDirectory(const QString& directory);

 protected:
  void LoadOwnKey(const TKeyRow& row) override;
  void SaveOwnKey(const TKeyRow& row) override;
};

}  // namespace options
