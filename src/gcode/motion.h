// What running a program produces: the tool's motions in program order, in
// millimetres, as positions of the tool tip in machine coordinates.
//
// A program may make millions of motions, so they are kept compact: a
// TMotionRecord holds what cannot be found again (where it ends, its time,
// line, tool and whether it is a rapid), 48 bytes; where it starts is where
// the motion before it ended, and a line's box is that of its ends. An arc
// piece keeps its bulge and the box of its curve beside it. TMotionList
// hands out each motion whole, as a TMotion made on demand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>

#include "shared/geometry_types.h"

namespace gcode {

using shared::TPoint3D;

struct TMotion {
  enum class TKind { Line, Arc };
  TKind Kind = TKind::Line;
  bool Rapid = false;
  int32_t Line = 0;  // program line that made it
  int32_t Tool = 0;  // tool number in the spindle (0 when none was chosen)
  TPoint3D From;
  TPoint3D To;
  double Bulge = 0;  // Arc: in the XY plane at From.z, tan(sweep / 4), positive counter-clockwise
  TPoint3D BoxMin;   // box of the whole motion (an arc's, not only its ends)
  TPoint3D BoxMax;
  double Minutes = 0;  // time at its feed (a share of its arc's); 0 for a rapid
};

// One motion as it is kept.
struct TMotionRecord {
  TPoint3D To;
  double Minutes = 0;
  int32_t Line = 0;
  int32_t Tool = 0;
  int32_t Arc = -1;  // its TArcShape in the list, -1 for a line
  bool Rapid = false;
};
static_assert(sizeof(TMotionRecord) <= 48, "a motion is kept in at most 48 bytes");

// What an arc piece keeps beside its record: its bulge and the box of its
// curve.
struct TArcShape {
  double Bulge = 0;
  TPoint3D BoxMin;
  TPoint3D BoxMax;
};

// The motions of a run, from where the tool stood before the first.
// Storage grows in blocks, never copied as it grows.
class TMotionList {
 public:
  class TIterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = TMotion;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = TMotion;

    TIterator() = default;
    TIterator(const TMotionList* list, size_t index) : list_(list), index_(index) {}
    TMotion operator*() const { return (*list_)[index_]; }
    TIterator& operator++() {
      ++index_;
      return *this;
    }
    TIterator operator++(int) {
      TIterator before = *this;
      ++index_;
      return before;
    }
    TIterator operator+(difference_type n) const {
      return {list_, size_t(difference_type(index_) + n)};
    }
    difference_type operator-(const TIterator& other) const {
      return difference_type(index_) - difference_type(other.index_);
    }
    bool operator==(const TIterator& other) const { return index_ == other.index_; }

   private:
    const TMotionList* list_ = nullptr;
    size_t index_ = 0;
  };

  TMotionList() = default;
  explicit TMotionList(const TPoint3D& start) : start_(start) {}

  size_t size() const { return records_.size(); }
  bool empty() const { return records_.empty(); }
  // Motion i whole.
  TMotion operator[](size_t i) const;
  TMotion front() const { return (*this)[0]; }
  TMotion back() const { return (*this)[size() - 1]; }
  TIterator begin() const { return {this, 0}; }
  TIterator end() const { return {this, size()}; }

  const TMotionRecord& Record(size_t i) const { return records_[i]; }
  // Where motion i starts: where the one before it ended.
  const TPoint3D& From(size_t i) const { return i == 0 ? start_ : records_[i - 1].To; }
  // Where the tool stands after the last motion.
  const TPoint3D& Position() const { return records_.empty() ? start_ : records_.back().To; }

  void AddLine(const TMotionRecord& record);
  void AddArc(const TMotionRecord& record, const TArcShape& shape);
  void SetMinutes(size_t i, double minutes) { records_[i].Minutes = minutes; }
  void clear();

 private:
  TPoint3D start_;
  std::deque<TMotionRecord> records_;
  std::deque<TArcShape> arcs_;
};

// Totals of a run.
struct TRunTotals {
  double FeedLength = 0;    // mm
  double RapidLength = 0;   // mm
  double FeedMinutes = 0;   // time of the feed moves at their feeds
  double DwellSeconds = 0;  // G4 and the dwells of canned cycles
  int64_t Blocks = 0;       // lines run
};

}  // namespace gcode
