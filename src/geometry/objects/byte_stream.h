// The byte-level reader and writer through which objects read and write their
// records. The toolpath stream supplies the implementations (buffered file
// reader, file writer); tests supply in-memory ones.
#pragma once

#include <cstddef>

namespace objects {

class TByteReader {
 public:
  virtual ~TByteReader() = default;
  // Copies exactly count bytes into buffer, or throws the stream read error
  // when fewer are left.
  virtual void Read(void* buffer, size_t count) = 0;
};

class TByteWriter {
 public:
  virtual ~TByteWriter() = default;
  // Appends count bytes from data.
  virtual void Write(const void* data, size_t count) = 0;
};

}  // namespace objects
