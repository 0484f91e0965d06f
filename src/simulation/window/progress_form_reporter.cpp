#include "simulation/window/progress_form_reporter.h"

#include <algorithm>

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
  // The chords of arcs add progress beyond the entity count.
  if (form_ != nullptr) form_->SetFraction(std::min(fraction, 1.0f) * kCutProgressShare);
}

void TProgressFormReporter::SetDrawn(float drawn) {
  if (form_ != nullptr) form_->SetFraction(kCutProgressShare + (1.0f - kCutProgressShare) * drawn);
}

void TProgressFormReporter::Finish() {
  if (form_ == nullptr) return;
  form_->SetFraction(1.0f);
  form_->hide();
}

}  // namespace simulation
