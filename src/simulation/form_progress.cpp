#include "simulation/form_progress.h"

namespace simulation {

void TFormProgress::Start() {
  if (form_ == nullptr) return;
  form_->RangeLow = 0.0f;
  form_->RangeHigh = 1.0f;
  form_->SetFraction(0.0f);
  form_->AbortBtn->hide();
  form_->show();
}

void TFormProgress::SetFraction(float fraction) {
  if (form_ != nullptr) form_->SetFraction(fraction);
}

void TFormProgress::Finish() {
  if (form_ == nullptr) return;
  form_->SetFraction(1.0f);
  form_->hide();
}

}  // namespace simulation
