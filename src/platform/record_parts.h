#pragma once
// Whole-file walks split into parts that run side by side: on 50,000 records the work done per
// record (decoding, classing, copying out) costs more than reading the file, and a desktop
// machine has the cores to spare. Both kinds of walk run on threads of their own, never more than
// the processors this process may use; a walk of one part is the same code on the caller's thread.
#include <functional>
#include <initializer_list>
#include <vector>

namespace platform {

// The processors the calling thread may run on (sched_getaffinity), at least 1.
int usableProcessors();

// How many parts a walk of this many records takes: one below 8,192 records a part, else up to
// four, never more than usableProcessors().
int partsFor(long long records);

// Splits first..last (inclusive) into `parts` contiguous ranges in record order and calls
// walkPart(part, from, to) for each, side by side; returns when every part that started has
// ended. walkPart must touch only what belongs to its part (the caller joins the parts). The
// first failure of a part stops the parts not yet started and is rethrown here, once.
void walkInParts(long long first, long long last, int parts,
                 const std::function<void(int part, long long from, long long to)>& walkPart);

// A walk of first..last in blocks of recordsPerBlock records (the last may hold fewer), at most
// inFlight blocks between being made and being consumed. A block's slot (0..inFlight-1) names
// the caller's buffer it is made in: no two blocks in flight share one.
struct BlockWalk {
  long long first = 1, last = 0;
  long long recordsPerBlock = 1;
  int inFlight = 1;
  long long blocks() const;
};

// The blocks of a walk of first..last, of at most maxRecordsPerBlock records whatever the number of
// parts (partsFor), so that what a walk holds does not grow with the file: one in flight for a
// walk of one part, else several a part and a few more in flight than there are parts.
BlockWalk blocksFor(long long first, long long last, long long maxRecordsPerBlock);

using BlockStep = std::function<void(int slot, long long from, long long to)>;

// Makes the blocks of `walk` side by side with make(slot, from, to) and hands each, in record
// order, to each consumer in turn (a writer, a joiner of totals): a consumer sees one block at a
// time, the blocks in order, though not always on the same thread. The first failure of a make
// or of a consumer stops the walk and is rethrown here, once; a caller that writes a file renames
// it into place only after this returned.
void walkInOrder(const BlockWalk& walk, const BlockStep& make, std::initializer_list<BlockStep> consumers);

namespace testing {
// Where a test reaches the walks its thread starts: how many records make a part, and the steps a
// walk runs, which a test may wrap to plan a failure in a part or a consumer
// (tests/support/walk_faults.h). A program run has none; set before any walk starts.
class WalkSeam {
 public:
  using Step = std::function<void(long long block)>;
  // Makes blocks 0..blocks-1 with make and hands them to the consumers, as the walk does.
  using Run = std::function<void(const Step& make, const std::vector<Step>& consumers)>;
  virtual ~WalkSeam() = default;
  // The records from which partsFor counts a part; 0 for the walk's own.
  virtual long long recordsPerPart() const = 0;
  // A walk of `blocks` blocks: run with these steps, or with steps wrapped around them.
  virtual void runBlocks(long long blocks, const Step& make, const std::vector<Step>& consumers,
                         const Run& run) const = 0;
};
void setWalkSeam(const WalkSeam* seam);
}  // namespace testing

}  // namespace platform
