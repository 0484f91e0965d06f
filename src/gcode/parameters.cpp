#include "gcode/parameters.h"

#include <utility>

namespace gcode {

TParameters::TParameters() : numbered_(size_t(kLastNumberedParameter) + 1, 0.0) {
  numbered_[kActiveCoordinateSystem] = 1;
}

bool TParameters::FindNamed(const std::string& name, double& value) const {
  const auto& table = !name.empty() && name.front() == '_' ? globals_ : locals_;
  const auto found = table.find(name);
  if (found == table.end()) return false;
  value = found->second;
  return true;
}

void TParameters::SetNamed(const std::string& name, double value) {
  auto& table = !name.empty() && name.front() == '_' ? globals_ : locals_;
  table[name] = value;
}

void TParameters::BeginCall(const std::vector<double>& arguments) {
  TFrame saved;
  for (int32_t i = 0; i < kCallArguments; ++i) {
    saved.arguments[size_t(i)] = numbered_[size_t(i) + 1];
    numbered_[size_t(i) + 1] = i < int32_t(arguments.size()) ? arguments[size_t(i)] : 0.0;
  }
  saved.locals = std::exchange(locals_, {});
  savedFrames_.push_back(std::move(saved));
}

void TParameters::EndCall() {
  if (savedFrames_.empty()) return;
  TFrame& saved = savedFrames_.back();
  for (int32_t i = 0; i < kCallArguments; ++i)
    numbered_[size_t(i) + 1] = saved.arguments[size_t(i)];
  locals_ = std::move(saved.locals);
  savedFrames_.pop_back();
}

}  // namespace gcode
