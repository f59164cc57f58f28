#include "platform/file_lock.h"

namespace testsupport {
namespace {

// Tests read, and remove, the data folder as soon as a step returns: each let-go of the update
// lock is finished by then. The lock's own tests turn the later finish back on where they try it.
const bool kLetGosAtOnce = (platform::testing::finishLetGosAtOnce(true), true);

}  // namespace
}  // namespace testsupport
