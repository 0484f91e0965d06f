#include "platform/core/stream_error.h"

namespace platform {

EStreamError::EStreamError() : std::runtime_error("Stream read error") {}

EStreamError::EStreamError(const std::string& message) : std::runtime_error(message) {}

// Out of line, so that the type's identity is emitted in one place.
EStreamError::~EStreamError() = default;

}  // namespace platform
