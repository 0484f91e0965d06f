// The IMC page: tolerance kind and value, dynamic drawing and the script
// commands (section "IMC").
#pragma once

#include "options/options_page.h"

namespace options {

extern const TPageTable kIMCPageTable;

class TIMCPage : public TOptionsPage {
  Q_OBJECT

 public:
  TIMCPage(QTabWidget* pages, QWidget* form);

 protected:
  void LoadOwnKey(const TKeyRow& row) override;
  void SaveOwnKey(const TKeyRow& row) override;
};

}  // namespace options
