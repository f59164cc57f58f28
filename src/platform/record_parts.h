#pragma once
// Whole-file walks split into parts that run side by side: on 50,000 records the work done per
// record (decoding, classing, copying out) costs more than reading the file, and a desktop
// machine has the cores to spare.
#include <functional>

namespace platform {

// How many parts a walk of this many records takes: one below 8,192 records a part (so small files
// walk on the calling thread, as before), else up to four.
int partsFor(long long records);

// Splits first..last (inclusive) into `parts` contiguous ranges in record order and calls
// walkPart(part, from, to) for each, part 0 on the calling thread and the others on threads of
// their own; returns when every part has ended. walkPart must touch only what belongs to its
// part. The first exception a part throws (in part order) is rethrown after all have ended. A
// record read failure that a test plans fires in part 0 only (planned faults belong to a thread).
void walkInParts(long long first, long long last, int parts,
                 const std::function<void(int part, long long from, long long to)>& walkPart);

namespace testing {
// Lets a test walk its few records in several parts: partsFor counts a part from this many
// records on (0 puts back the default). Tests only.
void setRecordsPerPart(long long records);
}  // namespace testing

}  // namespace platform
