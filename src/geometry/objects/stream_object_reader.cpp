#include "geometry/objects/stream_object_reader.h"

#include <bit>
#include <memory>
#include <string>
#include <vector>

#include "geometry/objects/arc.h"
#include "geometry/objects/circle.h"
#include "geometry/objects/line.h"
#include "geometry/objects/objects_state.h"
#include "geometry/objects/point.h"
#include "geometry/objects/spline.h"
#include "geometry/objects/stream_format.h"
#include "platform/core/stream_error.h"
#include "shared/geometry_defaults.h"

namespace objects {

namespace {

// Values a group carries until its record is read over it (a chain carries
// kChainPlaceholder).
constexpr const char* kGroupPlaceholderName = "New Group";
constexpr int16_t kGroupPlaceholderColour = -1;

// The tool and parameter records travel byte for byte in the file's
// little-endian layout.
static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(shared::TToolRecord) == 104);
static_assert(sizeof(shared::TGroupParameters) == 336);

void ReadObjectHead(TValueReader& in, TCommonGraphObj& obj) {
  obj.Id = in.Word();
  obj.Reference = in.Wide() ? in.Int32() : -1;
  // Stored as read: the record's tag, never the kind, decides the class.
  obj.Kind = in.Word();
  obj.StartPoint = in.Point64();
  obj.EndPoint = in.Point64();
  obj.Mark = in.Wide() ? in.Int32() : 0;
}

// Creates the entity that tag announces and reads its record into it.
std::unique_ptr<TCommonGraphObj> ReadEntity(TValueReader& in, int16_t tag) {
  constexpr shared::TPoint3F origin{};
  switch (tag) {
    case kTagArc: {
      auto arc = std::make_unique<TCommonArc>(origin, 0, 0.0f, origin);
      ReadObjectHead(in, *arc);
      arc->Bulge = static_cast<float>(in.Float64());
      return arc;
    }
    case kTagCircle: {
      auto circle = std::make_unique<TCommonCircle>(origin, 0, 0.0f);
      ReadObjectHead(in, *circle);
      circle->Center = in.Point64();
      circle->Radius = static_cast<float>(in.Float64());
      return circle;
    }
    case kTagLine: {
      auto line = std::make_unique<TCommonLine>(origin, 0, origin);
      ReadObjectHead(in, *line);
      return line;
    }
    case kTagPoint: {
      auto point = std::make_unique<TCommonPoint>(origin, 0);
      ReadObjectHead(in, *point);
      return point;
    }
    case kTagSpline: {
      auto spline = std::make_unique<TCommonSpline>(origin, 0, 0.0f, origin, origin);
      ReadObjectHead(in, *spline);
      spline->ControlPoint = in.Point64();
      spline->Weight = static_cast<float>(in.Float64());
      return spline;
    }
    case kTag5XLine: {
      auto line = std::make_unique<TCommon5XLine>(origin, origin, origin, 0, origin);
      ReadObjectHead(in, *line);
      line->AxisStart = in.Point32();
      line->AxisEnd = in.Point32();
      return line;
    }
    default:
      return nullptr;
  }
}

// An entity list; every entity is read completely, and kept only while
// KeepEntities is true, so that the stream position stays right either way.
void ReadEntityList(TValueReader& in, shared::TExList& list) {
  const TListHead head = in.ListHead();
  if (KeepEntities) in.Reserve(list, head.Capacity);
  for (int32_t i = 0; i < head.Count; ++i) {
    const int16_t tag = in.Int16();
    if (!IsEntityTag(tag)) continue;  // an item of another kind is its tag alone
    std::unique_ptr<TCommonGraphObj> entity = ReadEntity(in, tag);
    if (!KeepEntities) continue;
    list.Add(entity.get());
    entity.release();
  }
}

// A chain record up to its sub-chain list; returns that list's head.
TListHead ReadChainStart(TValueReader& in, TCommonChain& chain) {
  ReadObjectHead(in, chain);
  chain.Level = in.Word();
  const TListHead subChains = in.ListHead();
  in.Reserve(chain.SubChains, subChains.Capacity);
  return subChains;
}

// The rest of a chain record, after its sub-chains.
void ReadChainEnd(TValueReader& in, TCommonChain& chain) {
  chain.Attribute = in.Word();
  chain.Colour = in.Word();
  chain.BoxMin = in.Point64();
  chain.BoxMax = in.Point64();
  chain.Orientation = in.Int16();
  ReadEntityList(in, chain.Entities);
  if (in.Wide()) {
    ReadEntityList(in, chain.LeadIn);
    ReadEntityList(in, chain.LeadOut);
  }
}

// A chain record with every chain nested in it. The stream is a depth-first
// walk of the tree; it is read with an explicit stack of the chains whose
// sub-chain lists are still open, so a deep file cannot exhaust the call stack.
void ReadChainTree(TValueReader& in, TCommonChain& root) {
  struct OpenChain {
    TCommonChain* chain;
    int32_t itemsLeft;  // sub-chain list items still to read
  };
  std::vector<OpenChain> open;
  open.push_back({&root, ReadChainStart(in, root).Count});
  while (!open.empty()) {
    TCommonChain* chain = open.back().chain;
    if (open.back().itemsLeft == 0) {
      ReadChainEnd(in, *chain);
      open.pop_back();
      continue;
    }
    --open.back().itemsLeft;
    if (in.Int16() != kTagChain) continue;  // an item of another kind is its tag alone
    // The new chain sits at depth open.size() below the root.
    if (open.size() > static_cast<size_t>(kMaxChainNesting)) {
      throw platform::EStreamError("Stream read error: chains nested deeper than " +
                                   std::to_string(kMaxChainNesting) + " levels");
    }
    auto owned =
        std::make_unique<TCommonChain>(kChainPlaceholder, 0, kChainPlaceholder, kChainPlaceholder);
    chain->AddSubChain(owned.get());  // owned by the tree before anything is read into it
    TCommonChain* sub = owned.release();
    sub->Parent = chain;
    const TListHead subChains = ReadChainStart(in, *sub);
    open.push_back({sub, subChains.Count});
  }
}

void ReadGroupRecord(TValueReader& in, TCommonGroup& group) {
  static_assert(sizeof group.Name == 41);
  ReadObjectHead(in, group);
  in.Raw(group.Name, sizeof group.Name);
  group.Name[kGroupNameLength] = '\0';
  group.Highlight = in.Int16();
  group.Visible = in.Int16();
  group.Colour = in.Int16();
  group.BoxMin = in.Point64();
  group.BoxMax = in.Point64();
  auto* root = new TCommonChain(kChainPlaceholder, 0, kChainPlaceholder, kChainPlaceholder);
  group.ReplaceRootChain(root);
  ReadChainTree(in, *root);
  if (in.Wide()) {
    group.InsertCount = in.Int32();
    in.Raw(group.MachiningParameters.data(), group.MachiningParameters.size());
    in.Raw(&group.Tool, sizeof group.Tool);
    group.Extra1 = in.Int32();
    group.Extra2 = in.Int32();
    group.Extra3 = in.Int16();
  } else {
    group.InsertCount = 0;
    group.MachiningParameters = shared::DefaultGroupParameters;
    group.Tool = shared::DefaultGroupTool;
    group.Extra1 = 0;
    group.Extra2 = 0;
    group.Extra3 = 0;
  }
}

}  // namespace

void ReadGalaxyStream(TValueReader& In, TCommonGalaxy& Galaxy) {
  Galaxy.ReplaceHeader(new TCommonHeader(static_cast<float>(kWideVersion)));
  // Any tag but kNoTag: the galaxy tag in front of the header is skipped.
  Galaxy.Header->ReadFrom(In.Bytes(), kWrittenGalaxyTag);
  ReadObjectHead(In, Galaxy);
  Galaxy.BoxMin = In.Point64();
  Galaxy.BoxMax = In.Point64();
  const TListHead groups = In.ListHead();
  In.Reserve(Galaxy.Groups, groups.Capacity);
  for (int32_t i = 0; i < groups.Count; ++i) {
    if (In.Int16() != kTagGroup) continue;  // an item of another kind is its tag alone
    auto owned = std::make_unique<TCommonGroup>(kGroupPlaceholderName, kGroupPlaceholderColour, 0);
    Galaxy.Groups.Add(owned.get());  // owned by the galaxy before anything is read into it
    ReadGroupRecord(In, *owned.release());
  }
}

}  // namespace objects
