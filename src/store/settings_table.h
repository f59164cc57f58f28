#pragma once
// A settings table: texts numbered 0..N (entry 0 unused), addressed by the names of
// settings_entries.h. Numeric entries and switches are texts read with the leading-number rule,
// so an empty or non-numeric entry counts as 0.
#include <array>
#include <optional>
#include <string>

#include "platform/numbers.h"

namespace store {

template <int LastEntry>
class SettingsTable {
 public:
  static constexpr int kLastEntry = LastEntry;

  // std::out_of_range outside 0..LastEntry.
  std::string& operator[](int k) { return entries_.at(k); }
  const std::string& operator[](int k) const { return entries_.at(k); }

  // The entry read as a number ("" and "abc" are 0, " 1" is 1).
  double number(int k) const { return platform::val(entries_.at(k)); }
  // A switch is on when its entry reads as the number 1.
  bool isOn(int k) const { return number(k) == 1; }
  // The entry as a whole number within lo..hi, or nothing (unset) for anything else: what is
  // copied into a record or shown from a number entry goes through here.
  std::optional<long long> wholeNumber(int k, long long lo, long long hi) const {
    return platform::wholeNumberIn(entries_.at(k), lo, hi);
  }

 private:
  std::array<std::string, LastEntry + 1> entries_{};
};

using SharedSettings = SettingsTable<300>;
using ClientSettings = SettingsTable<100>;

}  // namespace store
