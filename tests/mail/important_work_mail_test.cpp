// The important-work mail: subject and body of the record as it stands when sent, the report
// workbook offered as attachment, and what the send refuses or reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/mail.h"
#include "search_window_fixture.h"
#include "store/shared_messages.h"

namespace mail::testing {
namespace {

// Used in place of the envelope the program hands to the transport, so that the composed bytes do
// not vary with the time of the run.
const platform::MailEnvelope kFixed{"", "Tue, 07 Apr 2026 09:30:00 +0000", "<fixed@orva.test>"};

class ImportantWorkMail : public SearchWindowTest {
 protected:
  // The record on the entry screen, the mail face over it and a recorder as mail transport that
  // composes the message as the real one would (so it refuses what the composer refuses).
  void openWith(const testsupport::Fields& record, int recipients = 1) {
    addHistory(record);
    writeShared({});
    // Addresses in places 1 and 3 leave a gap at 2, which the list of recipients has to pass over.
    std::map<int, std::string> client{{cl::importantWorkMailAddress(1), "a1@example.jp"},
                                      {cl::importantWorkMailAddress(3), "a3@example.jp"}};
    start(client);
    // Set once start has made the app, and before any send. The composer's result is passed back
    // to the caller, and only a mail it accepted is recorded, so an empty sent means that nothing
    // went out.
    app->setMailSender([this](const platform::MailMessage& m, const platform::MailEnvelope&) {
      std::string bytes;
      platform::MailResult r = platform::composeMail(m, kFixed, bytes);
      if (r.ok) sent.push_back({m, bytes});
      return r;
    });
    openEntry();
    app->screens().dispatch(
        [&] { app->screens().window<history::HistoryEntryScreen>("form5").Command28_Click(); });
    // With recipients 0 neither is selected, with 1 only the first, with 3 both.
    for (int k : {1, 3})
      if (k <= recipients || recipients == 3) search().recipientToggle(k).click();
  }
  void writeWorkbook(const std::string& name) {
    platform::makeFolder(dataFolder + "M報告書/");
    platform::writeWholeFile(dataFolder + "M報告書/" + name, "workbook");
  }
  // CR LF goes between the lines and not after the last, so a whole body can be compared with one
  // literal.
  static std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? "\r\n" : "") + lines[i];
    return out;
  }
  struct Sent {
    platform::MailMessage message;
    std::string bytes;
  };
  std::vector<Sent> sent;
};

const testsupport::Fields kRecord{{hf::subject, "油漏れ"},
                                  {hf::factoryName, "第一工場"},
                                  {hf::processName, "プレス工程"},
                                  {hf::deviceName, "油圧プレス"},
                                  {hf::machineName, "200t"},
                                  {hf::jobType, "機械"},
                                  {hf::phenomenon, "漏れ"},
                                  {hf::stopTime, "01:30"},
                                  {hf::occurrenceDate, "2026/04/01"},
                                  {hf::occurrenceTime, "08:15"},
                                  {hf::completionDate, "2026/04/02"},
                                  {hf::completionTime, "17:00"},
                                  {hf::personInCharge, "田中"},
                                  {hf::workComment, "交換済"},
                                  {hf::machineNo, "M-1"}};

// Works on a copy of kRecord: a field in more replaces the one there or is added, and the base
// stays the same for the next case.
testsupport::Fields with(testsupport::Fields more) {
  testsupport::Fields f = kRecord;
  for (auto& [k, v] : more) f[k] = v;
  return f;
}

// Subject, date and time are spelled out as in kRecord, so this fits only records that leave those
// three alone.
std::string completion(bool request, const std::string& item) {
  return std::string(request ? "保全作業依頼　\r\n" : "") + "件名：　油漏れ\r\n 　作業項目：　" + item +
         "\r\n 　発生年月日：　2026/04/01\r\n     時刻：　08:15\r\n             メールを送信完了しました。　";
}

// The layouts differ even in their gaps: after the factory name the work request has one
// full-width space, the other two have three half-width ones. The text of one kind cannot serve
// for another.
TEST_F(ImportantWorkMail, EachKindOfRecordGetsItsSubjectAndBodyByteForByte) {
  // The subject and the request line go by different rules: completion states "2" and "1" both put
  // the request line into the completion notice, but of these two cases only the one with "2" gets
  // the request subject.
  struct Case {
    const char* what;
    testsupport::Fields more;
    std::string subject;
    std::string body;
    bool requestLine;
  } cases[] = {
      {"work request",
       {{hf::workItem, "定期点検"}, {hf::completionState, "2"}},
       "保全作業依頼",
       "　件名：　油漏れ   \r\n　     設備：第一工場　プレス工程　油圧プレス　200t　機械\r\n"
       " 　　作業項目：　定期点検　　　　事象発生年月日：　2026/04/01\r\n 　　　　　時刻：　08:15\r\n"
       " 　　　　　担当者：　田中\r\n　　 作業コメント　交換済",
       true},
      {"breakdown repair",
       {{hf::workItem, "故障修理"}},
       "重要保全作業",
       "件名：　油漏れ   \r\n　     設備：第一工場   プレス工程　油圧プレス　200t   機械\r\n"
       " 　　作業項目：　故障修理 　　現象：　漏れ\r\n       "
       "故障発生年月日：　2026/04/01　　　　時刻：　08:15\r\n"
       "　　　　停止時間：　01:30\r\n 　　　　　担当者：　田中\r\n　　 作業コメント　交換済",
       false},
      {"short stop, unfinished",
       {{hf::workItem, "ちょこ停"}, {hf::completionState, "1"}},
       "重要保全作業",
       "件名：　油漏れ   \r\n 　    設備：第一工場   プレス工程   油圧プレス　200t　機械\r\n"
       " 　　作業項目：　ちょこ停\r\n　　　故障発生年月日：　2026/04/01 開始時刻 ：　08:15\r\n"
       " 　　　　　完了年月日：　2026/04/02 完了時刻：　17:00\r\n 　　　　　担当者：　田中\r\n"
       "　　 作業コメント　交換済",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sent.clear();
    openWith(with(c.more), 3);
    // The expected notice takes the work item from the first entry of more, so workItem has to
    // come first in each case's fields.
    const std::string item = c.more.begin()->second;
    messages.expect("登録確認", completion(c.requestLine, item));
    search().Command3.click();
    ASSERT_EQ(sent.size(), 1u);
    // The message joins the addresses with a semicolon; the composed To header checked below has a
    // comma and a space instead.
    EXPECT_EQ(sent[0].message.to, "a1@example.jp;a3@example.jp");
    EXPECT_EQ(sent[0].message.subject, c.subject);
    EXPECT_EQ(joined(sent[0].message.bodyLines), c.body);
    EXPECT_EQ(sent[0].message.attachmentPath, "");
    EXPECT_NE(sent[0].bytes.find("To: a1@example.jp, a3@example.jp\r\n"), std::string::npos);
    EXPECT_NE(sent[0].bytes.find("Message-ID: <fixed@orva.test>\r\n"), std::string::npos);
    EXPECT_FALSE(searchLoaded()) << "a send closes the window";
    // The run ends before its history file is removed, so the next openWith starts with its own
    // record as the only one.
    app.reset();
    std::remove(historyPath().c_str());
  }
}

TEST_F(ImportantWorkMail, TheRecordIsReadWhenSentNotWhenTheWindowOpened) {
  openWith(with({{hf::workItem, "故障修理"}}));
  // The mail window is already open here. The notice as well as the mail must carry the new
  // values, so neither may come from a copy made at opening.
  state().historyEntry[hf::subject] = "新しい件名";
  state().historyEntry[hf::personInCharge] = "佐藤";
  messages.expect("登録確認",
                  "件名：　新しい件名\r\n 　作業項目：　故障修理\r\n 　発生年月日：　2026/04/01\r\n"
                  "     時刻：　08:15\r\n             メールを送信完了しました。　");
  search().Command3.click();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].message.to, "a1@example.jp");
  EXPECT_NE(joined(sent[0].message.bodyLines).find("担当者：　佐藤"), std::string::npos);
}

TEST_F(ImportantWorkMail, TheWorkbookIsAttachedOnYesAndAMissingOrStrayOneIsOnlyTold) {
  struct Case {
    const char* what;
    std::string reportNo;
    bool exists;
    int answer;  // 0: no question
    std::string missingMessage;
    bool attached;
  } cases[] = {
      {"attached on Yes", "20260401081500", true, screen::vbYes, "", true},
      {"kept back on No", "20260401081500", true, screen::vbNo, "", false},
      {"missing workbook", "20260401081501", false, 0,
       "M報告書/故障修理報告書20260401081501."
       "xlsExcel報告書が\r　登録されていません。\r　※保全報告メールのみ送信します。 ",
       false},
      {"a path instead of a number", "../x", true, 0,
       "M報告書/故障修理報告書../"
       "x.xlsExcel報告書が\r　登録されていません。\r　※保全報告メールのみ送信します。 ",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sent.clear();
    // The files stay for the later cases. The missing number ends in 501 and matches none of them,
    // while "../x", counted from the report folder, leads to the x.xls put into the data folder.
    if (c.exists) {
      writeWorkbook("故障修理報告書20260401081500.xls");
      platform::writeWholeFile(dataFolder + "x.xls", "not a report");
    }
    openWith(with({{hf::workItem, "故障修理"}, {hf::reportNo, c.reportNo}}));
    if (!c.missingMessage.empty()) messages.expect("登録確認", c.missingMessage);
    // The question comes only when a workbook was found; otherwise the message above takes its
    // place. The mail itself goes out in all four cases.
    if (c.answer) messages.expect("確認", "重要メール送信に報告書添付しますか？　", c.answer);
    messages.expect("登録確認", completion(false, "故障修理"));
    search().Command3.click();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].message.attachmentPath,
              c.attached ? dataFolder + "M報告書/故障修理報告書20260401081500.xls" : "");
    app.reset();
    std::remove(historyPath().c_str());
  }
}

TEST_F(ImportantWorkMail, NoRecipientAndARefusedAddressKeepTheWindowOpen) {
  openWith(with({{hf::workItem, "故障修理"}}), 0);
  messages.expect("登録確認", "　送信メールアドレスが設定されてません。");
  search().Command3.click();
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(searchLoaded());

  // An address stored by an older program with a separator in it: the mail is refused whole.
  state().mailList[4] = "a1@example.jp\r\nBcc: spy@evil.example";
  search().Label30.click();
  // The refusal comes from composeMail inside the transport set in openWith. The window reports it
  // as a failed mail, and unlike after a successful send it stays open.
  messages.expect("登録確認", store::msg::mailFailure());
  search().Command3.click();
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(searchLoaded());
  EXPECT_TRUE(search().recipientSelected(1)) << "the selection stays";
}

}  // namespace
}  // namespace mail::testing
