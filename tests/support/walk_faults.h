#pragma once
// What a test plans for the walks in parts it starts (platform/record_parts.h), through the walk's
// seam that every test program sets before main: small files walked in several parts, and the
// failures planned on the test's thread (platform::testing::failNth) carried to the part or
// consumer meant, whichever thread runs it.
#include <functional>

#include "platform/record_parts.h"

namespace testsupport {

// Lets a test walk its few records in several parts: partsFor counts a part from this many
// records on (0 puts back the default).
void setRecordsPerPart(long long records);

// The failures a test plans on its thread (platform::testing::failNth) follow the walks it
// starts: a planned record read fails in part (or block) readFaultsPart, the other planned
// failures in the first consumer (in that part too in a walk without one); what did not fire is
// the caller's again afterwards. consumerFailsAt >= 0 makes the first consumer fail with a
// FileError of consumerErrno as it is handed that block. resetWalkFaults() puts back the defaults.
struct WalkFaults {
  static constexpr int kLastPart = -1;  // whichever part is a walk's last
  int readFaultsPart = 0;
  long long consumerFailsAt = -1;
  int consumerErrno = 5;
};
void planWalkFaults(const WalkFaults& faults);
inline void resetWalkFaults() {
  planWalkFaults({});
}

// Runs step once, on the thread that started the walk, as the next walk of the process ends
// (every block made and handed on): what another PC does between a walk and the step after it.
void afterNextWalk(std::function<void()> step);

}  // namespace testsupport
