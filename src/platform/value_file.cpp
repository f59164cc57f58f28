#include "platform/value_file.h"

#include "platform/cp932.h"
#include "platform/cp932_table.h"
#include "platform/numbers.h"
#include "platform/text_file.h"

namespace platform {

void appendQuoted(std::string_view utf8, std::string& out, InnerQuote quote) {
  auto endsTheValue = [quote](unsigned char c) {
    return (c == '"' && quote == InnerQuote::FullWidth) || c == '\r' || c == '\n';
  };
  const std::size_t start = out.size();
  if (const std::uint16_t* table = cp932Table::encodeTable()) {
    out.resize(start + utf8.size() + 2);
    char* dst = out.data() + start;
    *dst++ = '"';
    if (char* end = cp932Table::encode(table, utf8, dst, endsTheValue)) {
      *end++ = '"';
      out.resize(static_cast<std::size_t>(end - out.data()));
      return;
    }
    out.resize(start);
  }
  // Quotes or line ends (the format has no escape, so they are replaced), or characters the
  // table does not cover. They are ASCII, alike in UTF-8 and CP932 and never part of another
  // character, so they can be replaced after the conversion.
  appendQuotedCp932(toCp932(utf8), out, quote);
}

void ValueWriter::separate() {
  if (lineStarted_) bytes_ += ',';
  lineStarted_ = true;
}

void ValueWriter::text(std::string_view utf8) {
  separate();
  appendQuoted(utf8, bytes_);
}

void ValueWriter::textEndingLine(std::string_view utf8) {
  separate();
  appendQuoted(utf8, bytes_, InnerQuote::Kept);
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

bool RawValueReader::atEnd() {
  if (pos_ >= data_.size() && file_) {
    if (!file_->next(data_)) data_ = {};
    pos_ = 0;
  }
  return pos_ >= data_.size();
}

bool RawValueReader::next(Value& value) {
  return read(value, false);
}

bool RawValueReader::nextEndingLine(Value& value) {
  return read(value, true);
}

bool RawValueReader::read(Value& value, bool endsLine) {
  if (atEnd()) return false;
  auto isLineEnd = [](char c) { return c == '\r' || c == '\n'; };
  auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
  auto endsValue = [&](char c) { return isLineEnd(c) || (c == ',' && !endsLine); };
  while (pos_ < data_.size() && isBlank(data_[pos_])) ++pos_;

  if (pos_ < data_.size() && data_[pos_] == '"') {
    std::size_t start = ++pos_;
    if (endsLine) {
      while (pos_ < data_.size() && !isLineEnd(data_[pos_])) ++pos_;
      const std::size_t close = data_.substr(start, pos_ - start).rfind('"');
      value = {true, data_.substr(start, close == std::string_view::npos ? pos_ - start : close)};
    } else {
      while (pos_ < data_.size() && data_[pos_] != '"' && !isLineEnd(data_[pos_])) ++pos_;
      value = {true, data_.substr(start, pos_ - start)};
      // Anything between the closing quote and the separator is not part of the value.
      while (pos_ < data_.size() && !endsValue(data_[pos_])) ++pos_;
    }
  } else {
    std::size_t start = pos_;
    while (pos_ < data_.size() && !endsValue(data_[pos_])) ++pos_;
    std::string_view raw = data_.substr(start, pos_ - start);
    while (!raw.empty() && isBlank(raw.back())) raw.remove_suffix(1);
    value = {false, raw};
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
  return true;
}

bool ValueReader::next(std::string& value) {
  RawValueReader::Value raw;
  if (!raw_.next(raw)) {
    value.clear();
    return false;
  }
  fromCp932(raw.bytes, value);
  ++count_;
  return true;
}

}  // namespace platform
