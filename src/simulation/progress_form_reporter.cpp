#include "simulation/progress_form_reporter.h"

namespace simulation {

void TProgressFormReporter::Start() {
  if (form_ == nullptr) return;
  form_->RangeLow = 0.0f;
  form_->RangeHigh = 1.0f;
  form_->SetFraction(0.0f);
  form_->AbortBtn->hide();
  form_->show();
}

void TProgressFormReporter::SetFraction(float fraction) {
  if (form_ != nullptr) form_->SetFraction(fraction);
}

void TProgressFormReporter::Finish() {
  if (form_ == nullptr) return;
  form_->SetFraction(1.0f);
  form_->hide();
}

}  // namespace simulation
