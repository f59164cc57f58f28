#include "store/lookup_tables.h"

#include "platform/cp932.h"

namespace store {

void SimpleHistoryCache::check(long long j, int column) {
  if (j < 0 || j > kLastRow) throw std::out_of_range("table row out of range");
  if (column < 0 || column > kLastColumn) throw std::out_of_range("table column out of range");
}

SimpleHistoryCache::Row& SimpleHistoryCache::row(long long j) {
  if (static_cast<std::size_t>(j) >= rows_.size()) rows_.resize(static_cast<std::size_t>(j) + 1);
  Row& r = rows_[static_cast<std::size_t>(j)];
  r.filled = true;
  return r;
}

std::string_view SimpleHistoryCache::bytes(long long j, int column) const {
  check(j, column);
  if (static_cast<std::size_t>(j) >= rows_.size()) return {};
  const Row& r = rows_[static_cast<std::size_t>(j)];
  return std::string_view(r.data).substr(r.start[column], r.start[column + 1] - r.start[column]);
}

std::string SimpleHistoryCache::at(long long j, int column) const {
  std::string text;
  platform::fromCp932(bytes(j, column), text);
  return text;
}

void SimpleHistoryCache::setRowBytes(long long j, const CellBytes& cells) {
  check(j, 0);
  Row& r = row(j);
  std::size_t total = 0;
  for (const auto& c : cells) total += c.size();
  r.data.clear();
  r.data.reserve(total);
  for (int c = 0; c <= kLastColumn; ++c) {
    r.start[c] = static_cast<std::uint16_t>(r.data.size());
    r.data.append(cells[c].substr(0, 0xFFFF - r.data.size()));  // cells are record members, far shorter
  }
  r.start[kLastColumn + 1] = static_cast<std::uint16_t>(r.data.size());
}

void SimpleHistoryCache::set(long long j, int column, std::string_view utf8) {
  setBytes(j, column, platform::toCp932(utf8));
}

void SimpleHistoryCache::setBytes(long long j, int column, std::string_view cp932) {
  check(j, column);
  Row& r = row(j);
  const std::size_t from = r.start[column], length = r.start[column + 1] - from;
  if (r.data.size() - length + cp932.size() > 0xFFFF) throw std::length_error("cache row too long");
  r.data.replace(from, length, cp932);
  for (int c = column + 1; c <= kLastColumn + 1; ++c)
    r.start[c] = static_cast<std::uint16_t>(r.start[c] - length + cp932.size());
}

void SimpleHistoryCache::reserve(long long last) {
  check(last, 0);
  rows_.reserve(static_cast<std::size_t>(last) + 1);
}

}  // namespace store
