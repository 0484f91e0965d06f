// The Mill page: tool library, machine, milling defaults, billet material
// and the milling flags (section "Mill").
#pragma once

#include "options/options_page.h"

namespace options {

extern const TPageTable kMillPageTable;

class TMillPage : public TOptionsPage {
  Q_OBJECT

 public:
  TMillPage(QTabWidget* pages, QWidget* form);

  // Fills the material list from the material library of the system
  // directory, selecting the billet material.
  void FillMaterialList();

 protected:
  void LoadOwnKey(const TKeyRow& row) override;
  void SaveOwnKey(const TKeyRow& row) override;
};

}  // namespace options
