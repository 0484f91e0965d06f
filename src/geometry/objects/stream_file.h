// Byte readers and writers of the toolpath stream: files through the
// platform's buffered reader and writer, and a growing block of memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "geometry/objects/byte_stream.h"
#include "platform/core/buffered_reader.h"
#include "platform/core/buffered_writer.h"

namespace objects {

class TFileByteReader : public TByteReader {
 public:
  // Raises platform::EStreamError when the file cannot be opened.
  explicit TFileByteReader(const std::string& path) : file_(path) {}
  void Read(void* buffer, size_t count) override { file_.Read(buffer, count); }
  // The file's size in bytes when known, else 0.
  uint64_t SizeHint() const { return file_.RemainingHint(); }

 private:
  platform::BufferedReader file_;
};

class TFileByteWriter : public TByteWriter {
 public:
  explicit TFileByteWriter(const std::string& path) : file_(path) {}
  void Write(const void* data, size_t count) override { file_.Write(data, count); }
  // True when the file was created and every byte reached it.
  bool Close() { return file_.Close(); }

 private:
  platform::BufferedWriter file_;
};

class TMemoryByteWriter : public TByteWriter {
 public:
  void Write(const void* data, size_t count) override {
    const auto* bytes = static_cast<const uint8_t*>(data);
    Bytes.insert(Bytes.end(), bytes, bytes + count);
  }

  std::vector<uint8_t> Bytes;
};

}  // namespace objects
