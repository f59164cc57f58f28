// The important-work mail: the record shown on the history entry screen, mailed to the selected
// recipients of this PC with its report workbook attached on request. Subject, body and
// attachment come from the record as it stands when the mail is sent.
#include <ctime>
#include <string>
#include <vector>

#include "mail/search_window.h"
#include "mail/search_window_texts.h"
#include "platform/files.h"
#include "platform/mail.h"
#include "platform/numbers.h"
#include "store/history_record.h"
#include "store/messages.h"
#include "store/report_workbooks.h"
#include "store/shared_messages.h"
#include "store/text_routines.h"

namespace mail {

namespace hf = store::historyField;

namespace {

// The offset of this machine's local time from UTC now, in minutes.
int localUtcOffsetMinutes() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_gmtoff counts seconds east of UTC, with any daylight saving now in force, so UTC+9 gives
  // 32400 / 60 = 540 and a zone west of UTC gives a negative number.
  return static_cast<int>(local.tm_gmtoff / 60);
}

// Copies of the record's texts, cut at NUL and trimmed, shared by the mail bodies and the closing
// message. The order of the members matters, because valuesOf fills them by position.
struct MailValues {
  std::string subject, factory, process, device, machine, phenomenon, stopTime, date, time, doneDate,
      doneTime, jobType, workItem, person, comment;
};

// The initialisers must follow the declaration order of MailValues. The members are all strings,
// so two swapped entries would still compile and put a value under the wrong caption.
MailValues valuesOf(const store::HistoryEntry& e) {
  auto v = [&](int f) { return store::cutAtNulAndTrim(e[f]); };
  return {v(hf::subject),        v(hf::factoryName),    v(hf::processName),    v(hf::deviceName),
          v(hf::machineName),    v(hf::phenomenon),     v(hf::stopTime),       v(hf::occurrenceDate),
          v(hf::occurrenceTime), v(hf::completionDate), v(hf::completionTime), v(hf::jobType),
          v(hf::workItem),       v(hf::personInCharge), v(hf::workComment)};
}

// Body for a record whose completion state is 2. The date caption is handed in because it depends
// on the work item, which the caller has already compared.
std::vector<std::string> workRequestBody(const MailValues& m, std::string_view dateCaption) {
  return {
      "　件名：　" + m.subject + "   ",
      "　     設備：" + m.factory + "　" + m.process + "　" + m.device + "　" + m.machine + "　" + m.jobType,
      " 　　作業項目：　" + m.workItem + "　　　　" + std::string(dateCaption) + "：　" + m.date,
      " 　　　　　時刻：　" + m.time,
      " 　　　　　担当者：　" + m.person,
      "　　 作業コメント　" + m.comment};
}

// The one body that carries the phenomenon and the stop time; chosen for breakdown repair when the
// record is not a work request.
std::vector<std::string> breakdownBody(const MailValues& m, std::string_view dateCaption) {
  return {"件名：　" + m.subject + "   ",
          "　     設備：" + m.factory + "   " + m.process + "　" + m.device + "　" + m.machine + "   " +
              m.jobType,
          " 　　作業項目：　" + m.workItem + " 　　現象：　" + m.phenomenon,
          "       " + std::string(dateCaption) + "：　" + m.date + "　　　　時刻：　" + m.time,
          "　　　　停止時間：　" + m.stopTime,
          " 　　　　　担当者：　" + m.person,
          "　　 作業コメント　" + m.comment};
}

// Body for the remaining work items, short stops among them. It alone gives the completion date
// and time.
std::vector<std::string> otherWorkBody(const MailValues& m, std::string_view dateCaption) {
  return {"件名：　" + m.subject + "   ",
          " 　    設備：" + m.factory + "   " + m.process + "   " + m.device + "　" + m.machine + "　" +
              m.jobType,
          " 　　作業項目：　" + m.workItem,
          "　　　" + std::string(dateCaption) + "：　" + m.date + " 開始時刻 ：　" + m.time,
          " 　　　　　完了年月日：　" + m.doneDate + " 完了時刻：　" + m.doneTime,
          " 　　　　　担当者：　" + m.person,
          "　　 作業コメント　" + m.comment};
}

}  // namespace

// The recipient text is rebuilt from empty on each click, so addresses from an earlier attempt are
// not added twice.
void SearchWindow::Command3_Click() {
  store::ProgramState& s = state();
  s.mailToText.clear();
  for (int k = 1; k <= 8; ++k) {
    // Choice k belongs to mailList entry 3 + k: choices 1 to 8 read entries 4 to 11. A chosen
    // entry without an address is passed over before the separator is added, so no stray ";"
    // appears.
    const std::string& address = s.mailList[static_cast<std::size_t>(3 + k)];
    if (!selected_[static_cast<std::size_t>(k)] || address.empty()) continue;
    if (!s.mailToText.empty()) s.mailToText += ";";
    s.mailToText += address;
  }
  sendImportantWorkMail();
}

void SearchWindow::sendImportantWorkMail() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  screen::BusyPointer busy(app_.screens());
  const store::HistoryEntry& e = s.historyEntry;

  // Only a report number of the program's own form names a workbook: anything else could name
  // a file outside the report folder.
  const std::string reportNo = store::cutAtNulAndTrim(e[hf::reportNo]);
  const store::ReportKind kind = store::reportKindOfEntry(e);
  std::string attachment;
  if (!reportNo.empty()) {
    // The number is checked against its own first eight characters; substr stops at the end of a
    // shorter one. A rejected number leaves the path empty and ends in the same message as a
    // missing workbook.
    const bool wellFormed = store::checkManualReportNumber(reportNo, reportNo.substr(0, 8)) ==
                            store::ManualReportNumber::Accepted;
    const std::string path = wellFormed ? store::reportWorkbookPath(s, kind, reportNo) : std::string();
    if (!path.empty() && platform::fileExists(path)) {
      attachment = path;
    } else {
      // Named as the user finds it in the data folder, with this system's separator.
      const std::string relative = std::string(store::kReportFolder) + "/" +
                                   std::string(store::reportPrefix(kind)) + reportNo + s.excelExt;
      // A notice only: the mail still goes on, without an attachment.
      store::ask(cx, relative + std::string(text::workbookMissing), screen::Buttons::OK,
                 store::title::confirm);
    }
  }
  // With no recipient nothing is sent and the window stays open for a choice.
  if (s.mailToText.empty()) {
    store::ask(cx, text::noAddress, screen::Buttons::OK, store::title::confirm);
    return;
  }

  const MailValues m = valuesOf(e);
  const bool workRequest = platform::val(store::cutAtNulAndTrim(e[hf::completionState])) == 2;
  // A short stop takes the breakdown date caption but not the breakdown body: unless it is a work
  // request, it goes out through otherWorkBody.
  const bool breakdownCaption = m.workItem == text::breakdownRepair || m.workItem == text::shortStop;
  const std::string_view dateCaption = breakdownCaption ? text::breakdownDateCaption : text::eventDateCaption;
  platform::MailMessage message;
  message.to = s.mailToText;
  if (workRequest) {
    message.subject = std::string(text::workRequestSubject);
    message.bodyLines = workRequestBody(m, dateCaption);
  } else {
    message.subject = std::string(text::importantWorkSubject);
    message.bodyLines =
        m.workItem == text::breakdownRepair ? breakdownBody(m, dateCaption) : otherWorkBody(m, dateCaption);
  }
  // Asked only when a workbook was found; any answer but Yes sends the mail without it.
  if (!attachment.empty() &&
      store::ask(cx, text::attachQuestion, screen::Buttons::YesNo, store::title::notice) == screen::vbYes)
    message.attachmentPath = attachment;

  platform::MailEnvelope envelope;
  envelope.date = platform::mailDateText(app_.clock().now(), localUtcOffsetMinutes());
  const platform::MailResult sent = app_.mailSender()(message, envelope);
  // A failed send returns before the unload, so the choices stay on screen for another try.
  if (!sent.ok) {
    store::msgMailFailure(cx);
    return;
  }

  std::string done;
  // This line follows workArray[5], while the subject and body above follow the completion state.
  if (platform::val(s.workArray[5]) >= 1) done += "保全作業依頼　\r\n";
  done += "件名：　" + m.subject + "\r\n";
  done += " 　作業項目：　" + m.workItem + "\r\n";
  done += " 　発生年月日：　" + m.date + "\r\n";
  done += "     時刻：　" + m.time + "\r\n";
  done += "             メールを送信完了しました。　";
  store::ask(cx, done, screen::Buttons::OK, store::title::confirm);
  app_.screens().unload(name());
}

}  // namespace mail
