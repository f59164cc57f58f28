#pragma once
// Whole-file walks split into parts that run side by side: on 50,000 records the work done per
// record (decoding, classing, copying out) costs more than reading the file, and a desktop
// machine has the cores to spare.
#include <functional>

namespace platform {

// How many parts a walk of this many records takes: one under minPerPart records a part (so
// small files and the tests' fixtures walk on the calling thread, as before), else up to four.
int partsFor(long long records, long long minPerPart = 8192);

// Splits first..last (inclusive) into `parts` contiguous ranges in record order and calls
// walkPart(part, from, to) for each, part 0 on the calling thread and the others on threads of
// their own; returns when every part has ended. walkPart must touch only what belongs to its
// part. The first exception a part throws (in part order) is rethrown after all have ended.
void walkInParts(long long first, long long last, int parts,
                 const std::function<void(int part, long long from, long long to)>& walkPart);

}  // namespace platform
