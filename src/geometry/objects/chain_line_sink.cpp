#include "geometry/objects/chain_line_sink.h"

#include "geometry/objects/line.h"

namespace objects {

void TChainLineSink::AppendLine(const TPoint3F& from, const TPoint3F& to) {
  chain_.AddEntity(new TCommonLine(from, 0, to));
}

}  // namespace objects
