// TProgressForm: the small window that shows how far the simulation has come.
//
// A blue tool window without border icons that stays on top, with a purple
// percentage gauge (Gauge1) and an Abort button (AbortBtn). Each show
// translates it through a language selector created for that show; each hide
// releases the selector again. Create it while a platform::TApplicationGuard
// is alive.
#pragma once

#include <QPushButton>
#include <QWidget>

#include "platform/qt/gauge.h"

namespace platform {
class TMultLang;
}

namespace simulation {

inline constexpr char kProgressLanguageFile[] = "%EXEPath%Common.lan";
inline constexpr char kProgressComponentKey[] = "TProgressFormMultLang1";

class TProgressForm : public QWidget {
  Q_OBJECT

 public:
  explicit TProgressForm(QWidget* parent = nullptr);
  ~TProgressForm() override;

  platform::TGauge* Gauge1 = nullptr;
  QPushButton* AbortBtn = nullptr;

  platform::TMultLang* Translator = nullptr;
  bool Aborted = false;
  float RangeLow = 0.0f;   // gauge fraction shown for the fraction 0
  float RangeHigh = 1.0f;  // gauge fraction shown for the fraction 1

  // Aborted = false, the range 0..1, AbortBtn visible.
  void Reset();
  // Shows RangeLow + (RangeHigh - RangeLow) * x as a whole percentage,
  // rounded half to even and at most 100; repaints at once when it changes.
  void SetFraction(float x);

  void FormCreate();
  void FormShow();
  void FormHide();
  void FormClose();
  void AbortBtnClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
};

}  // namespace simulation
