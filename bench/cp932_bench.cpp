// The platform codec on what it converts most: one 28-byte record field of Japanese text, and
// the value reader and writer on a line of such fields.
#include <benchmark/benchmark.h>

#include <string>

#include "interleaved.h"
#include "platform/cp932.h"
#include "platform/value_file.h"

namespace {

const std::string kText = "油圧プレス機の異音発生対応";  // 13 double-byte characters
const std::string kField = platform::fixedField(kText, 28);

void FromCp932Field(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(platform::fromCp932(kField));
}
BENCHMARK(FromCp932Field);

// As the whole-file walks decode: into the same buffer field after field.
void FromCp932FieldIntoBuffer(benchmark::State& state) {
  std::string out;
  for (auto _ : state) {
    platform::fromCp932(kField, out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(FromCp932FieldIntoBuffer);

void ToCp932Field(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(platform::toCp932(kText));
}
BENCHMARK(ToCp932Field);

void FixedField28(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(platform::fixedField(kText, 28));
}
BENCHMARK(FixedField28);

void CutToCp932Bytes(benchmark::State& state) {
  const std::string longer = kText + kText;
  for (auto _ : state) benchmark::DoNotOptimize(platform::cutToCp932Bytes(longer, 28));
}
BENCHMARK(CutToCp932Bytes);

// A line of 30 quoted fields, written and read back.
void ValueLineWriteAndRead(benchmark::State& state) {
  std::string value;
  for (auto _ : state) {
    platform::ValueWriter w;
    for (int i = 0; i < 30; ++i) w.text(kText);
    w.endLine();
    platform::ValueReader r(w.bytes());
    while (r.next(value)) benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(ValueLineWriteAndRead);

}  // namespace

int main(int argc, char** argv) {
  return bench::runInterleaved(argc, argv);
}
