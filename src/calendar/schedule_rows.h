#pragma once
// The texts of the listed rows of a schedule run, made when the grid shows a row: the walk keeps
// the stored bytes and the marks, and a run of 250,000 rows fills the grid in one step.
#include <string>
#include <utility>
#include <vector>

#include "calendar/schedule_walk.h"
#include "screen/grid.h"

namespace calendar {

class ScheduleRowTexts : public screen::GridRowSource {
 public:
  // Months: one column a month of the window. Years: five columns of twelve months each, every
  // mark after its month number counted from firstMonthNumber (1..12).
  enum class Layout { Months, Years };
  ScheduleRowTexts(ScheduleListing listing, Layout layout, int firstMonthNumber, bool machineOnEveryRow);

  const ScheduleListing& listing() const { return listing_; }
  // The listing handed back once the grid no longer shows it, for a later walk to fill again.
  ScheduleListing takeListing() { return std::move(listing_); }

  void rowTexts(std::size_t i, std::vector<std::string>& cells) const override;

 private:
  ScheduleListing listing_;
  Layout layout_;
  int firstMonthNumber_;
  bool machineOnEveryRow_;
};

}  // namespace calendar
