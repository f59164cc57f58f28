// The daily report ("日報表示"): the history records whose date and time lie in the 24 hours from
// the chosen start, one grid row each. Dates and times are parsed strictly: a record whose date
// or time is no real one is skipped and counted, a start that is none is refused.
#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calendar/schedule_screen.h"
#include "calendar/schedule_texts.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/record_file.h"
#include "platform/record_parts.h"
#include "store/file_errors.h"
#include "store/history_record.h"
#include "store/messages.h"
#include "store/record_files.h"
#include "store/settings_entries.h"
#include "store/text_routines.h"

namespace calendar {

namespace sh = store::shared;
namespace hf = store::historyField;

namespace {

constexpr long long kWindowMinutes = 24 * 60;
constexpr std::size_t kDateLength = 10;
constexpr std::size_t kTimeLength = 5;
constexpr std::string_view kMidnight = "00:00";

std::string_view text28(std::string_view record, int i) {
  return record.substr(store::HistoryRecord::text28Offset(i), store::HistoryRecord::kText28Width);
}

// What one part of the walk met: the records in the window (the record, and whether its time was
// short), the records whose date or time is no real one, and the read failure that ended it.
struct ReportPart {
  std::vector<std::pair<std::string, bool>> listed;
  long long bad = 0;
  std::exception_ptr failure;
};

void walkReportPart(const platform::RecordFile& history, long long from, long long to, int dateMember,
                    int timeMember, const platform::DateTime& start, ReportPart& part) {
  std::string date, time;
  try {
    history.forEach(from, to, [&](long long, std::string_view record) {
      platform::fromCp932(store::cleanedBytes(text28(record, dateMember)), date);
      platform::fromCp932(store::cleanedBytes(text28(record, timeMember)), time);
      const bool shortTime = time.size() != kTimeLength;
      if (shortTime) time = kMidnight;  // an empty or short time counts, and shows, as midnight
      if (date.size() != kDateLength) return true;
      const auto at = platform::parseDateTime(date + " " + time);
      if (!at) {
        ++part.bad;
        return true;
      }
      const long long minutes = platform::diffMinutes(start, *at);
      if (minutes < 0 || minutes >= kWindowMinutes) return true;
      part.listed.emplace_back(std::string(record), shortTime);
      return true;
    });
  } catch (const platform::FileError&) {
    part.failure = std::current_exception();
  }
}

}  // namespace

void PlannedWorkScreen::Command10_Click() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  const std::string reportDate = store::trimBlanks(Combo3.text()) + "/" + store::trimBlanks(Combo4.text()) +
                                 "/" + store::trimBlanks(Combo5.text());
  const std::string startTime = store::trimBlanks(Combo7.text()) + ":" + store::trimBlanks(Combo8.text());
  const std::string startText = reportDate + " " + startTime;
  const auto start = platform::parseDateTime(startText);
  if (!start) {
    // The caption keeps the start of the last report: a refused one was never a report's.
    store::ask(cx,
               store::msg::lines({std::string(text::badStart1) + startText + std::string(text::badStart2),
                                  text::badStart3}),
               screen::Buttons::OK, store::title::notice);
    return;
  }
  Label13.caption = startText;

  Picture7.visible = false;
  f4Grid1.redraw = false;
  reportFlag_ = 0;
  rowToggle_ = 0;
  listedCount_ = 0;
  long long badRecords = 0;
  {
    const screen::BusyPointer busy(app_.screens());
    store::openHistoryFile(cx);
    if (s.historyCount == 0 || !s.files.isOpen(store::slot::history)) {
      if (s.files.isOpen(store::slot::history))
        store::ask(cx, text::noHistoryForReport, screen::Buttons::OK, store::title::historyCheck);
      f4Grid1.redraw = true;
      return;
    }
    const bool byOccurrence = s.sharedSettings.isOn(sh::dailyReportDateBasis);
    const int dateMember = byOccurrence ? hf::occurrenceDateKey : hf::workStartDate;
    const int timeMember = byOccurrence ? hf::occurrenceTime : hf::workStartTime;
    // A large history is walked in parts side by side; the rows are then written in record
    // order, up to the first part that could not read, as one walk writes them.
    std::vector<ReportPart> parts(static_cast<std::size_t>(platform::partsFor(s.historyCount)));
    const platform::RecordFile& history = s.files.at(store::slot::history);
    platform::walkInParts(1, s.historyCount, static_cast<int>(parts.size()),
                          [&](int k, long long from, long long to) {
                            walkReportPart(history, from, to, dateMember, timeMember, *start,
                                           parts[static_cast<std::size_t>(k)]);
                          });
    for (const ReportPart& part : parts) {
      badRecords += part.bad;
      for (const auto& [record, shortTime] : part.listed) {
        store::unpackHistoryRecord(record, s.historyEntry, s.workCommentText);
        if (shortTime) s.historyEntry[hf::occurrenceTime] = s.historyEntry[hf::workStartTime] = kMidnight;
        ++listedCount_;
        f4Grid1.setRows(listedCount_ + 1);
        f4Grid1.setRowHeight(-1, 400);
        writeDailyReportRow();
      }
      if (!part.failure) continue;
      try {
        std::rethrow_exception(part.failure);
      } catch (const platform::FileError& e) {
        // The rows read so far stay listed; the common handler tells that the file failed.
        s.fileErrorContext = std::string(text::dailyCaption);
        store::handleFileError(cx, e);
      }
      break;
    }
  }
  if (listedCount_ == 0) {
    f4Grid1.redraw = true;
    store::ask(cx,
               store::msg::lines({reportDate + "　" + startTime + std::string(text::nothingInWindow1),
                                  text::nothingInWindow2}),
               screen::Buttons::OK, store::title::historyCheck);
    Picture7.visible = true;
  } else {
    reportFlag_ = 1;
    Command14.visible = true;
  }
  f4Grid1.redraw = true;
  if (badRecords > 0)
    store::ask(cx,
               std::string(text::badRecordsSkipped1) + platform::numberText(static_cast<double>(badRecords)) +
                   std::string(text::badRecordsSkipped2),
               screen::Buttons::OK, store::title::notice);
}

void PlannedWorkScreen::writeDailyReportRow() {
  const store::ProgramState& s = state();
  const store::HistoryEntry& e = s.historyEntry;
  const bool byOccurrence = s.sharedSettings.isOn(sh::dailyReportDateBasis);
  const bool special = s.sharedSettings.isOn(sh::userSpecialRegistration);
  f4Grid1.redraw = false;
  const int r = listedCount_;
  const std::string cells[kDailyColumns] = {platform::numberText(listedCount_),
                               e[byOccurrence ? hf::occurrenceDateKey : hf::workStartDate],
                               e[byOccurrence ? hf::occurrenceTime : hf::workStartTime],
                               e[hf::subject],
                               e[hf::machineNo],
                               e[hf::factoryName],
                               e[hf::processName],
                               e[hf::deviceName],
                               e[hf::machineName],
                               e[hf::workItem],
                               e[hf::workKind],
                               e[special ? hf::contractor : hf::personInCharge],
                               s.workCommentText};
  f4Grid1.setTextMatrix(r, 0, cells[0]);
  for (int c = 1; c < kDailyColumns; ++c) f4Grid1.setTextMatrix(r, c, store::cutAtNulAndTrim(cells[c]));
  Label19.caption = " 対象件数 " + platform::numberText(listedCount_) + " 件";
  if (rowToggle_ == 1) {
    const int fill = f4Grid1.fillStyle;
    f4Grid1.fillStyle = screen::flexFillRepeat;
    f4Grid1.setRow(r);
    f4Grid1.setCol(1);
    f4Grid1.setRowSel(r);
    f4Grid1.setColSel(kDailyColumns - 1);
    f4Grid1.setCellBackColor(colour::band);
    f4Grid1.fillStyle = fill;
  }
  rowToggle_ = 1 - rowToggle_;
  f4Grid1.redraw = true;
}

}  // namespace calendar
