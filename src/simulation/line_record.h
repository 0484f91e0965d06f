// The per-sample line record: for every sample, the motion that left it at
// its final height, that is the earliest motion of the walk that reached
// that height. The caller maps motions to its own lines (program lines, or
// entity numbers of a stream).
//
// It is kept by the lowering itself rather than by a watching observer, so
// that a run that asks for it still cuts in batches on every thread:
// - on one thread, a lowering that goes below a sample's height, or reaches
//   it where no motion has yet, records its motion;
// - on many threads, each sample is a 64-bit key, its height's bits in an
//   order-keeping form above the motion, lowered with a compare-and-swap
//   minimum: the lowest height wins, and among equal heights the earliest
//   motion, whatever the order in which the threads make them.
// Both give the same record, and the same heights as a run without it.
#pragma once

#include <atomic>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

namespace simulation {

class TLineRecord {
 public:
  // A sample no motion reached.
  static constexpr uint32_t kUncut = 0xFFFFFFFFu;

  // Sized by the session for the stock's samples and its spare one; every
  // sample uncut.
  void Reset(size_t samples) { motions_.assign(samples, kUncut); }
  // The motion index of every sample, kUncut where none reached it, in the
  // stock's order (the spare sample is not among them).
  std::span<const uint32_t> Motions() const {
    return {motions_.data(), motions_.empty() ? 0 : motions_.size() - 1};
  }
  uint32_t* MutableMotions() { return motions_.data(); }

 private:
  std::vector<uint32_t> motions_;
};

// An order-keeping form of a float's bits (negative values flipped), so that
// comparing keys compares the heights; the two zeros differ, so the threads
// never get a table that writes a negative zero (the session's rule).
inline uint32_t OrderedBits(float value) {
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}
inline float FromOrderedBits(uint32_t key) {
  return std::bit_cast<float>((key & 0x80000000u) != 0 ? key & 0x7FFFFFFFu : ~key);
}

// One thread's lowering with the record: the plain lowering's heights, and
// the motion where it lowers a sample, or reaches the height of one that no
// motion has reached.
struct TRecordingLowering {
  float* heights;
  uint32_t* motions;
  uint32_t motion = 0;
  void Lower(const int32_t* index, const float* height, size_t count) const {
    for (size_t n = 0; n < count; ++n) {
      float& sample = heights[index[n]];
      uint32_t& owner = motions[index[n]];
      if (height[n] < sample) {
        sample = height[n];
        owner = motion;
      } else if (height[n] == sample && owner == TLineRecord::kUncut) {
        owner = motion;
      }
    }
  }
};

// Many threads' lowering with the record, on keys (see above).
struct TAtomicRecordingLowering {
  uint64_t* keys;
  int32_t sink;
  uint32_t motion = 0;
  void Lower(const int32_t* index, const float* height, size_t count) const {
    for (size_t n = 0; n < count; ++n) {
      if (index[n] == sink) continue;
      std::atomic_ref<uint64_t> sample(keys[index[n]]);
      const uint64_t key = uint64_t(OrderedBits(height[n])) << 32 | motion;
      uint64_t value = sample.load(std::memory_order_relaxed);
      while (value > key && !sample.compare_exchange_weak(value, key, std::memory_order_relaxed)) {
      }
    }
  }
};

// Packs heights and record into keys before a parallel batch, and back after.
void PackLineKeys(std::span<const float> heights, std::span<const uint32_t> motions,
                  std::vector<uint64_t>& keys);
void UnpackLineKeys(std::span<const uint64_t> keys, std::span<float> heights,
                    std::span<uint32_t> motions);

}  // namespace simulation
