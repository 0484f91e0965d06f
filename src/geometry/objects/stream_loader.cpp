#include "geometry/objects/stream_loader.h"

#include "geometry/objects/byte_stream.h"
#include "geometry/objects/objects_state.h"
#include "geometry/objects/stream_object_reader.h"
#include "geometry/objects/stream_values.h"
#include "shared/settings.h"

namespace objects {

namespace {

// Sets KeepEntities for one load and makes it true again on every way out.
class KeepEntitiesScope {
 public:
  explicit KeepEntitiesScope(bool keep) { KeepEntities = keep; }
  ~KeepEntitiesScope() { KeepEntities = true; }
  KeepEntitiesScope(const KeepEntitiesScope&) = delete;
  KeepEntitiesScope& operator=(const KeepEntitiesScope&) = delete;
};

}  // namespace

int32_t LoadToolpath(const std::string& Path, std::unique_ptr<TCommonGalaxy>& Galaxy, bool Keep,
                     uint64_t* UnreadBytes) {
  if (!shared::FileExistsPlain(Path)) return kLoadFailed;
  TFileByteReader file(Path);
  // Declared after the file, so it ends first: KeepEntities is restored,
  // then the file is closed.
  const KeepEntitiesScope keep(Keep);
  Galaxy = std::make_unique<TCommonGalaxy>(0, static_cast<float>(FileVersion));
  TValueReader in(file, file.SizeHint());
  ReadGalaxyStream(in, *Galaxy);
  if (UnreadBytes != nullptr) *UnreadBytes = file.SizeHint();
  if (Galaxy->Groups.Count() == 0) return kLoadFailed;
  if (Keep && Galaxy->CountEntities() == 0) return kLoadFailed;
  return kLoadSucceeded;
}

}  // namespace objects
