// The byte reader and writer of the toolpath stream: the interfaces through
// which records are read and written, and their implementations on files
// (through the platform's buffered reader and writer) and on a growing block
// of memory. Tests supply further in-memory readers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/buffered_reader.h"
#include "platform/core/buffered_writer.h"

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
