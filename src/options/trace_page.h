// The Trace page: resolution and colour of traced vectors (section "Trace").
#pragma once

#include "options/options_page.h"

namespace options {

extern const TPageTable kTracePageTable;

class TTracePage : public TOptionsPage {
  Q_OBJECT

 public:
  TTracePage(QTabWidget* pages, QWidget* form);
};

}  // namespace options
