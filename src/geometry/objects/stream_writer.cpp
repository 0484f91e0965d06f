#include "geometry/objects/stream_writer.h"

#include <vector>

#include "geometry/objects/arc.h"
#include "geometry/objects/byte_stream.h"
#include "geometry/objects/chain.h"
#include "geometry/objects/circle.h"
#include "geometry/objects/line.h"
#include "geometry/objects/point.h"
#include "geometry/objects/spline.h"
#include "geometry/objects/stream_format.h"
#include "geometry/objects/stream_values.h"

namespace objects {

namespace {

void WriteObjectHead(TValueWriter& out, const TCommonGraphObj& obj) {
  out.Word(obj.Id);
  if (out.Wide()) out.Int32(obj.Reference);
  out.Word(obj.Kind);
  out.Point64(obj.StartPoint);
  out.Point64(obj.EndPoint);
  if (out.Wide()) out.Int32(obj.Mark);
}

// The tag of the entity's record, by its class; 0 for anything that has no
// entity record.
int16_t EntityTag(const TCommonGraphObj& entity) {
  if (dynamic_cast<const TCommon5XLine*>(&entity)) return kTag5XLine;
  if (dynamic_cast<const TCommonLine*>(&entity)) return kTagLine;
  if (dynamic_cast<const TCommonArc*>(&entity)) return kTagArc;
  if (dynamic_cast<const TCommonCircle*>(&entity)) return kTagCircle;
  if (dynamic_cast<const TCommonPoint*>(&entity)) return kTagPoint;
  if (dynamic_cast<const TCommonSpline*>(&entity)) return kTagSpline;
  return 0;
}

void WriteEntity(TValueWriter& out, int16_t tag, const TCommonGraphObj& entity) {
  out.Int16(tag);
  WriteObjectHead(out, entity);
  switch (tag) {
    case kTagArc:
      out.Float64(static_cast<const TCommonArc&>(entity).Bulge);
      break;
    case kTagCircle: {
      const auto& circle = static_cast<const TCommonCircle&>(entity);
      out.Point64(circle.Center);
      out.Float64(circle.Radius);
      break;
    }
    case kTagSpline: {
      const auto& spline = static_cast<const TCommonSpline&>(entity);
      out.Point64(spline.ControlPoint);
      out.Float64(spline.Weight);
      break;
    }
    case kTag5XLine: {
      const auto& line = static_cast<const TCommon5XLine&>(entity);
      out.Point32(line.AxisStart);
      out.Point32(line.AxisEnd);
      break;
    }
    default:
      break;
  }
}

int16_t EntityTagAt(const shared::TExList& list, int32_t i, const TCommonGraphObj*& entity) {
  entity = TCommonChain::EntityAt(list, i);
  return entity ? EntityTag(*entity) : 0;
}

// Empty slots and objects without an entity record are left out. The list
// is counted first and written in a second pass, so that a list of millions
// of entities costs no copy of it.
void WriteEntityList(TValueWriter& out, const shared::TExList& list) {
  const TCommonGraphObj* entity = nullptr;
  int32_t count = 0;
  for (int32_t i = 0; i < list.Count(); ++i) count += EntityTagAt(list, i, entity) != 0;
  out.ListHead(count);
  for (int32_t i = 0; i < list.Count(); ++i) {
    if (const int16_t tag = EntityTagAt(list, i, entity); tag != 0) WriteEntity(out, tag, *entity);
  }
}

std::vector<const TCommonChain*> SubChainsOf(const TCommonChain& chain) {
  std::vector<const TCommonChain*> subChains;
  ForEachSubChain(chain, [&](const TCommonChain& sub) { subChains.push_back(&sub); });
  return subChains;
}

void WriteChainStart(TValueWriter& out, const TCommonChain& chain, int32_t subChainCount) {
  WriteObjectHead(out, chain);
  out.Word(chain.Level);
  out.ListHead(subChainCount);
}

void WriteChainEnd(TValueWriter& out, const TCommonChain& chain) {
  out.Word(chain.Attribute);
  out.Word(chain.Colour);
  out.Point64(chain.BoxMin);
  out.Point64(chain.BoxMax);
  out.Int16(chain.Orientation);
  WriteEntityList(out, chain.Entities);
  if (out.Wide()) {
    WriteEntityList(out, chain.LeadIn);
    WriteEntityList(out, chain.LeadOut);
  }
}

// Depth first, with an explicit stack like the reader.
void WriteChainTree(TValueWriter& out, const TCommonChain& root) {
  struct OpenChain {
    const TCommonChain* chain;
    std::vector<const TCommonChain*> subChains;
    size_t next;
  };
  std::vector<OpenChain> open;
  open.push_back({&root, SubChainsOf(root), 0});
  WriteChainStart(out, root, static_cast<int32_t>(open.back().subChains.size()));
  while (!open.empty()) {
    OpenChain& top = open.back();
    if (top.next == top.subChains.size()) {
      WriteChainEnd(out, *top.chain);
      open.pop_back();
      continue;
    }
    const TCommonChain* sub = top.subChains[top.next++];
    // The new chain sits at depth open.size() below the root.
    if (open.size() > static_cast<size_t>(kMaxChainNesting)) out.MarkUnfit();
    out.Int16(kTagChain);
    open.push_back({sub, SubChainsOf(*sub), 0});
    WriteChainStart(out, *sub, static_cast<int32_t>(open.back().subChains.size()));
  }
}

void WriteGroupRecord(TValueWriter& out, const TCommonGroup& group) {
  WriteObjectHead(out, group);
  out.Raw(group.Name, sizeof group.Name);
  out.Int16(group.Highlight);
  out.Int16(group.Visible);
  out.Int16(group.Colour);
  out.Point64(group.BoxMin);
  out.Point64(group.BoxMax);
  WriteChainTree(out, *group.RootChain);
  if (!out.Wide()) return;
  out.Int32(group.InsertCount);
  out.Raw(group.MachiningParameters.data(), group.MachiningParameters.size());
  out.Raw(&group.Tool, sizeof group.Tool);
  out.Int32(group.Extra1);
  out.Int32(group.Extra2);
  out.Int16(group.Extra3);
}

}  // namespace

bool WriteGalaxyStream(TByteWriter& Writer, const TCommonGalaxy& Galaxy) {
  TValueWriter out(Writer, IsWideVersion(Galaxy.Header->Version));
  Galaxy.Header->WriteTo(Writer, kWrittenGalaxyTag);
  WriteObjectHead(out, Galaxy);
  out.Point64(Galaxy.BoxMin);
  out.Point64(Galaxy.BoxMax);
  std::vector<const TCommonGroup*> groups;
  ForEachGroup(Galaxy, [&](const TCommonGroup& group) { groups.push_back(&group); });
  out.ListHead(static_cast<int32_t>(groups.size()));
  for (const TCommonGroup* group : groups) {
    out.Int16(kTagGroup);
    WriteGroupRecord(out, *group);
  }
  return out.Fits();
}

bool WriteToolpath(const std::string& Path, const TCommonGalaxy& Galaxy) {
  TFileByteWriter file(Path);
  const bool fits = WriteGalaxyStream(file, Galaxy);
  return file.Close() && fits;
}

}  // namespace objects
