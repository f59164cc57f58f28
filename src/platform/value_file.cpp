#include "platform/value_file.h"

#include "platform/cp932.h"
#include "platform/numbers.h"

namespace platform {

void ValueWriter::separate() {
  if (lineStarted_) bytes_ += ',';
  lineStarted_ = true;
}

void ValueWriter::text(std::string_view utf8) {
  separate();
  // The format has no escape, so characters that would end the value are replaced.
  std::string clean;
  clean.reserve(utf8.size());
  for (char c : utf8) {
    if (c == '"')
      clean += "＂";
    else if (c == '\r' || c == '\n')
      clean += ' ';
    else
      clean += c;
  }
  bytes_ += '"';
  bytes_ += toCp932(clean);
  bytes_ += '"';
}

void ValueWriter::number(double value) {
  separate();
  std::string text = numberText(value);
  bytes_ += text[0] == ' ' ? text.substr(1) : text;
}

void ValueWriter::bare(std::string_view raw) {
  separate();
  bytes_ += raw;
}

void ValueWriter::absent() {
  separate();
}

void ValueWriter::endLine() {
  bytes_ += "\r\n";
  lineStarted_ = false;
}

bool ValueReader::atEnd() const {
  return pos_ >= data_.size();
}

bool ValueReader::next(std::string& value) {
  value.clear();
  if (atEnd()) return false;
  auto isLineEnd = [](char c) { return c == '\r' || c == '\n'; };
  auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
  while (pos_ < data_.size() && isBlank(data_[pos_])) ++pos_;

  std::string_view raw;
  if (pos_ < data_.size() && data_[pos_] == '"') {
    std::size_t start = ++pos_;
    while (pos_ < data_.size() && data_[pos_] != '"' && !isLineEnd(data_[pos_])) ++pos_;
    raw = data_.substr(start, pos_ - start);
    if (pos_ < data_.size() && data_[pos_] == '"') ++pos_;
    // Anything between the closing quote and the separator is not part of the value.
    while (pos_ < data_.size() && data_[pos_] != ',' && !isLineEnd(data_[pos_])) ++pos_;
  } else {
    std::size_t start = pos_;
    while (pos_ < data_.size() && data_[pos_] != ',' && !isLineEnd(data_[pos_])) ++pos_;
    raw = data_.substr(start, pos_ - start);
    while (!raw.empty() && isBlank(raw.back())) raw.remove_suffix(1);
  }
  // The separator: a comma, or a line end (CR LF, or a lone CR or LF).
  if (pos_ < data_.size()) {
    if (data_[pos_] == ',') {
      ++pos_;
    } else if (data_[pos_] == '\r') {
      ++pos_;
      if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
    } else if (data_[pos_] == '\n') {
      ++pos_;
    }
  }
  value = fromCp932(raw);
  ++count_;
  return true;
}

}  // namespace platform
