/*
 * Builds the text that stores a machine in a same-work slot and fills the grid row that shows it.
 * The two functions share no state, so a caller needs both to keep record and screen in step.
 */
#include "store/same_work_slots.h"

#include "platform/cp932.h"

namespace store {

namespace lf = ledgerField;

namespace {
constexpr std::size_t kSlotBytes = 28;
constexpr std::string_view kSlotMark = "0";
constexpr int kLastMachineCol = 7;
// Indexed by grid column; the -1 only fills place 0, which the loop from column 1 never reads.
constexpr int kRowFields[kLastMachineCol + 1] = {-1,
                                                 lf::machineNo,
                                                 lf::factoryName,
                                                 lf::processName,
                                                 lf::deviceName,
                                                 lf::machineName,
                                                 lf::importance,
                                                 lf::applicableRegulation};
}  // namespace

std::optional<std::string> sameWorkSlotText(std::string_view machineNo) {
  // Measured in CP932 bytes, not UTF-8: 28 less the mark leaves 27 for the number.
  if (platform::cp932Length(machineNo) + kSlotMark.size() > kSlotBytes) return std::nullopt;
  return std::string(kSlotMark) + std::string(machineNo);
}

void writeSameWorkMachineRow(screen::Grid& grid, int r, const LedgerRecord& machine) {
  for (int c = 1; c <= kLastMachineCol && c < grid.cols(); ++c)
    grid.setTextMatrix(r, c, machine.field(kRowFields[c]));
}

}  // namespace store
