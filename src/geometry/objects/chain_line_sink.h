// Lets the kernel's arc approximation append its chords to a chain.
#pragma once

#include "geometry/kernel/arc_approximation.h"
#include "geometry/objects/chain.h"

namespace objects {

// Appends every chord as a new line with identifier 0 through the chain's
// AddEntity, so the chain's ends and box follow.
class TChainLineSink final : public kernel::TLineSink {
 public:
  explicit TChainLineSink(TCommonChain& chain) : chain_(chain) {}
  void AppendLine(const TPoint3F& from, const TPoint3F& to) override;

 private:
  TCommonChain& chain_;
};

}  // namespace objects
