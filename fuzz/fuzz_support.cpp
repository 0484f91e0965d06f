#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

namespace fuzz {
namespace {

std::map<std::string, std::string>& ScratchFiles() {
  static std::map<std::string, std::string> files;
  return files;
}

void RemoveScratchFiles() {
  for (const auto& [extension, name] : ScratchFiles()) std::remove(name.c_str());
}

}  // namespace

std::string ScratchFileName(const std::string& extension) {
  auto& files = ScratchFiles();
  const auto known = files.find(extension);
  if (known != files.end()) return known->second;
  if (files.empty()) std::atexit(RemoveScratchFiles);
  const char* tmp = std::getenv("TMPDIR");
  const std::string dir = (tmp && *tmp) ? tmp : "/tmp";
  const std::string name = dir + "/torvix_fuzz_" + std::to_string(::getpid()) + extension;
  files.emplace(extension, name);
  return name;
}

std::string WriteScratchFile(const uint8_t* data, size_t size, const std::string& extension) {
  const std::string name = ScratchFileName(extension);
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  out.close();
  if (!out) Fail("cannot write the scratch file " + name);
  return name;
}

void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

bool IsValidUtf8(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    uint32_t point = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      point = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      point = lead & 0x07;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      point = (point << 6) | (next & 0x3F);
    }
    const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < smallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
      return false;
    i += length;
  }
  return true;
}

}  // namespace fuzz
