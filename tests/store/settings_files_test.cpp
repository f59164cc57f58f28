#include "store/settings_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/cp932.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "store/item_lists.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store_fixture.h"
#include "support/file_times.h"

namespace store {
namespace {

using testing::StoreTest;

class SettingsFilesTest : public StoreTest {
 protected:
  std::string sharedPath() const { return dataFolder + "Ma保全履歴基礎.dat"; }
  std::string clientPath() const { return clientFolder + "MbORVA基礎.dat"; }
  // A shared file of n lines, line k holding "v<k>".
  void writeSharedLines(int n) {
    std::string bytes;
    for (int k = 1; k <= n; ++k) bytes += "\"v" + std::to_string(k) + "\"\r\n";
    writeFile(sharedPath(), bytes);
  }
  ProgramState restart() const {
    ProgramState s;
    s.clientFolder = clientFolder;
    s.clientSettings[client::dataFolderPath] = dataFolder;
    s.dataFolder = dataFolder;
    return s;
  }
  std::string readQuestion() const {
    return msg::settingsRetryQuestion(dataFolder, msg::SettingsAccess::Read);
  }
  // A whole-file writer reached through a link at its file's name; true when it says it saved.
  struct LinkedSave {
    const char* name;
    std::string link;
    std::function<bool()> save;
  };
  std::vector<LinkedSave> perPcAndWordListSaves() {
    return {{"per-PC settings", clientPath(),
             [&] {
               state.clientSettings[client::previousDataFolder] = "個別";
               return writeClientSettingsFile(state);
             }},
            {"word list", dataFolder + itemListFileName(25), [&] {
               state.currentListNo = 25;
               state.listText(25, 1) = "語";
               state.sharedSettings[shared::itemListCount(25)] = "2";
               const ListEntries table = itemListEntries(state, 25, 2);
               const auto replace = [&](const ItemListFile&) { return ListChange{table, {}}; };
               return storeItemList(cx, 25, replace).result == ListStored::Stored;
             }}};
  }
};

TEST_F(SettingsFilesTest, PerPcFileHoldsOneQuotedLinePerEntryAndReadsBackFifty) {
  state.clientSettings[client::adminRights] = " 1 ";
  state.clientSettings[client::listShrinkRange] = "1";
  state.clientSettings[60] = "lost";
  state.clientSettings[client::previousDataFolder] = "　全角　";
  EXPECT_TRUE(saveClientSettings(cx));
  EXPECT_EQ(state.clientSettings[client::adminRights], "1");  // trimmed in the table too

  const std::string bytes = readFile(clientPath());
  std::string expected;
  for (int k = 1; k <= 100; ++k) expected += "\"" + platform::toCp932(state.clientSettings[k]) + "\"\r\n";
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(bytes.substr(0, dataFolder.size() + 4), "\"" + dataFolder + "\"\r\n");
  EXPECT_NE(bytes.find("\r\n\"\"\r\n\"1\"\r\n"), std::string::npos);  // entry 28 empty, 29 "1"

  ProgramState s = restart();
  s.clientSettings[60] = "old";
  loadClientSettings(s);
  EXPECT_EQ(s.clientSettings[client::adminRights], "1");
  EXPECT_EQ(s.clientSettings[client::listShrinkRange], "1");  // entry 46 survives
  EXPECT_EQ(s.clientSettings[client::previousDataFolder], "　全角　");
  EXPECT_EQ(s.clientSettings[60], "old");  // entries above 50 are not read back
}

TEST_F(SettingsFilesTest, PerPcReadFailuresAreSilentAndKeepWhatWasNotRead) {
  state.clientSettings[5] = "five";
  state.clientSettings[20] = "twenty";
  loadClientSettings(state);  // no file
  EXPECT_EQ(state.clientSettings[5], "five");
  std::string bytes;
  for (int k = 1; k <= 10; ++k) bytes += "\"n" + std::to_string(k) + "\"\r\n";
  writeFile(clientPath(), bytes);
  loadClientSettings(state);
  EXPECT_EQ(state.clientSettings[5], "n5");
  EXPECT_EQ(state.clientSettings[20], "twenty");
  EXPECT_TRUE(rt.shown.empty());
}

// A per-PC setting that could not be written must not pass for a saved one.
TEST_F(SettingsFilesTest, AFailedPerPcSaveIsToldAndKeepsTheOldFile) {
  ASSERT_TRUE(writeClientSettingsFile(state));
  const std::string before = readFile(clientPath());
  state.clientSettings[client::adminRights] = "1";
  platform::testing::failNth(platform::testing::FaultOp::Rename, 1, EIO);
  rt.expect("異常確認", msg::clientSettingsNotSaved(clientPath()));
  EXPECT_FALSE(saveClientSettings(cx));
  platform::testing::clearFaults();
  EXPECT_EQ(readFile(clientPath()), before);

  state.clientFolder = root + "/missing/";
  EXPECT_FALSE(writeClientSettingsFile(state));  // the quiet form only answers
  EXPECT_EQ(rt.shown.size(), 1u);
}

TEST_F(SettingsFilesTest, SharedEntriesUpTo200SurviveARestartAndLaterOnesComeBackEmpty) {
  state.sharedSettings[shared::importFolder] = "/srv/import/";
  state.sharedSettings[250] = "written once";
  state.sharedSettings[shared::stopAllClients] = " 1";
  state.sharedSettings[shared::mailFunction] = std::string("1\0junk", 6);
  saveSharedSettingsWithRetry(cx);
  EXPECT_EQ(state.ioErrorState, 0);
  EXPECT_EQ(state.sharedSettings[shared::stopAllClients], "1");  // cleaned in the table
  EXPECT_EQ(state.sharedSettings[shared::mailFunction], "1");    // cut before the NUL
  const std::string bytes = readFile(sharedPath());
  EXPECT_EQ(bytes.substr(0, 5), "\"1\"\r\n");
  EXPECT_NE(bytes.find("\"written once\"\r\n"), std::string::npos);

  ProgramState s = restart();
  Context cx2{s, rt, clock, env};
  loadSharedSettingsWithRetry(cx2);
  EXPECT_EQ(s.ioErrorState, 0);
  EXPECT_EQ(s.sharedSettings[shared::importFolder], "/srv/import/");
  EXPECT_TRUE(s.sharedSettings.isOn(shared::stopAllClients));
  EXPECT_EQ(s.sharedSettings[250], "");
}

TEST_F(SettingsFilesTest, ReadFillsTheFirstDetailSpecTemplateOnly) {
  std::string bytes;
  for (int k = 1; k <= 200; ++k) bytes += k == 98 ? "\"" + platform::toCp932("自前") + "\"\r\n" : "\"\"\r\n";
  writeFile(sharedPath(), bytes);
  loadSharedSettingsWithRetry(cx);
  for (int k = 1; k <= 8; ++k) {
    const int entry = shared::detailSpecCaption(1, k);
    EXPECT_EQ(state.sharedSettings[entry], entry == 98 ? "自前" : "機器詳細仕様 " + std::to_string(k))
        << entry;
  }
  EXPECT_EQ(state.sharedSettings[96], "機器詳細仕様 1");
  EXPECT_EQ(state.sharedSettings[103], "機器詳細仕様 8");
  EXPECT_EQ(state.sharedSettings[shared::detailMajorItemCaption], "機器詳細大項目");
  for (int k = 104; k <= 127; ++k) EXPECT_EQ(state.sharedSettings[k], "") << k;
  EXPECT_EQ(state.sharedSettings[shared::personInChargeCaption], "");
  EXPECT_EQ(readFile(sharedPath()), bytes);  // a read never rewrites the file
}

TEST_F(SettingsFilesTest, QuotesAndLineBreaksInValuesNeverShiftLaterEntries) {
  state.sharedSettings[shared::subjectCaption] = "件\"名";
  state.sharedSettings[shared::machineNumberCaption] = "機器\r\n番号";
  state.sharedSettings[shared::stopTimeCaption] = "停止時間";
  state.clientSettings[client::importantWorkMailAddress(1)] = "a\"b@example.jp";
  state.clientSettings[client::importantWorkMailAddress(2)] = "next@example.jp";
  saveSharedSettingsWithRetry(cx);
  saveClientSettings(cx);

  ProgramState s = restart();
  Context cx2{s, rt, clock, env};
  loadSharedSettingsWithRetry(cx2);
  loadClientSettings(s);
  EXPECT_EQ(s.ioErrorState, 0);
  EXPECT_EQ(s.sharedSettings[shared::subjectCaption], "件\"名");  // a value runs to its line's last quote
  EXPECT_EQ(s.sharedSettings[shared::machineNumberCaption], "機器  番号");
  EXPECT_EQ(s.sharedSettings[shared::stopTimeCaption], "停止時間");
  EXPECT_EQ(s.clientSettings[client::importantWorkMailAddress(1)], "a\"b@example.jp");
  EXPECT_EQ(s.clientSettings[client::importantWorkMailAddress(2)], "next@example.jp");
}

// Line k of a settings file, without its line end.
std::string lineOf(const std::string& bytes, int k) {
  std::size_t start = 0;
  for (int i = 1; i < k; ++i) start = bytes.find("\r\n", start) + 2;
  return bytes.substr(start, bytes.find("\r\n", start) - start);
}

// Values that another tool or a hand edit leaves: bytes that are no Shift-JIS, and double quotes
// inside a quoted value. A save of some other entry writes each back with the bytes it was read
// with, in either settings file.
TEST_F(SettingsFilesTest, AnEntryNobodyChangedIsWrittenBackWithTheBytesItWasReadWith) {
  const std::string kept[] = {
      "\"\x80\xA0\xFD\xFE\xFF\"",                         // bytes that start no character
      "\"\x85\x40\x95\xDB\"",                             // an undefined double-byte code, then 保
      "\"\x95\xDB\x82\"",                                 // a lead byte alone before the closing quote
      "\"kanri\"tantou@example.jp\"",                     // a quote inside: kept to the last quote
      "\"a\",\"b\"",                                      // commas and quotes: still one entry
      "\"" + platform::toCp932("第一\"工場") + "\x81\"",  // both at once
  };
  struct File {
    const char* name;
    std::string path;
    int lines, firstKept, changed;
  } files[] = {{"shared", sharedPath(), 300, 150, 160}, {"per-PC", clientPath(), 100, 10, 29}};
  for (const File& f : files) {
    SCOPED_TRACE(f.name);
    std::string bytes;
    for (int k = 1; k <= f.lines; ++k) {
      const int i = k - f.firstKept;
      bytes += (i >= 0 && i < static_cast<int>(std::size(kept)) ? kept[i]
                : k == 1                                        ? "\"" + dataFolder + "\""
                                                                : std::string("\"\"")) +
               "\r\n";
    }
    writeFile(f.path, bytes);
    if (f.path == sharedPath()) {
      ASSERT_TRUE(updateSharedSettings(cx, [&](SharedSettings& t) { t[f.changed] = "1"; }));
      EXPECT_EQ(state.sharedSettings[f.firstKept + 3], "kanri\"tantou@example.jp");
    } else {
      loadClientSettings(state);
      EXPECT_EQ(state.clientSettings[f.firstKept + 4], "a\",\"b");
      state.clientSettings[f.changed] = "1";
      ASSERT_TRUE(saveClientSettings(cx));
    }
    const std::string after = readFile(f.path);
    EXPECT_EQ(lineOf(after, f.changed), "\"1\"");
    for (int i = 0; i < static_cast<int>(std::size(kept)); ++i)
      EXPECT_EQ(lineOf(after, f.firstKept + i), kept[i]) << "entry " << f.firstKept + i;
  }
}

// A damaged or hand-edited file: NULs, bytes that are no Shift-JIS, a leading blank, empty
// captions the reader fills with defaults, entries past those read. Changing one entry, in
// either file, rewrites that line only: every other line keeps its bytes.
TEST_F(SettingsFilesTest, AWriteChangesOnlyTheLinesOfTheEntriesItChanged) {
  const std::string odd[] = {
      std::string("\"1\0\0x\"", 6),           // NULs inside
      "\"\x80\xFF\xA0\"",                       // no Shift-JIS
      "\" " + platform::toCp932("工場名") + "\"",  // a leading blank
      "  \"padded\"  ",                          // blanks around the quotes
      "bare value",                               // no quotes at all
      "\"\"",                                       // empty: a caption the reader fills in
  };
  struct File {
    const char* name;
    std::string path;
    int lines, changed;
  } files[] = {{"shared", sharedPath(), 300, 160}, {"per-PC", clientPath(), 100, 29}};
  for (const File& f : files) {
    SCOPED_TRACE(f.name);
    std::vector<std::string> lines;
    for (int k = 1; k <= f.lines; ++k)
      lines.push_back(k == 1 ? "\"" + dataFolder + "\"" : odd[k % std::size(odd)]);
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    writeFile(f.path, bytes);
    if (f.path == sharedPath()) {
      ASSERT_TRUE(updateSharedSettings(cx, [&](SharedSettings& t) { t[f.changed] = "1"; }));
    } else {
      loadClientSettings(state);
      state.clientSettings[f.changed] = "1";
      ASSERT_TRUE(saveClientSettings(cx));
    }
    const std::string after = readFile(f.path);
    for (int k = 1; k <= f.lines; ++k)
      EXPECT_EQ(lineOf(after, k), k == f.changed ? "\"1\"" : lines[static_cast<std::size_t>(k) - 1])
          << "entry " << k;
  }
  // A second save of the same table writes the same bytes.
  const std::string once = readFile(sharedPath());
  saveSharedSettingsWithRetry(cx);
  EXPECT_EQ(readFile(sharedPath()), once);
}

// A file far larger than the memory (made sparse, so it costs no disk) is read no further than
// the lines the table needs; a file whose first line never ends, a pipe or a folder is a failed
// read with the usual outcome: the shared file's retry question, a silent keep of the per-PC
// entries.
TEST_F(SettingsFilesTest, HugeOrUnusualFilesAreReadOnlyAsFarAsNeeded) {
  constexpr off_t kHuge = 200LL << 30;
  auto writeLinesThenHuge = [&](const std::string& path, int lines) {
    std::string bytes;
    for (int k = 1; k <= lines; ++k)
      bytes += k == 1 ? "\"" + dataFolder + "\"\r\n" : "\"w" + std::to_string(k) + "\"\r\n";
    writeFile(path, bytes);
    ASSERT_EQ(truncate(path.c_str(), kHuge), 0);
  };
  writeLinesThenHuge(sharedPath(), 200);
  writeLinesThenHuge(clientPath(), 50);
  readSharedSettingsFile(state);
  loadClientSettings(state);
  EXPECT_EQ(state.ioErrorState, 0);
  EXPECT_EQ(state.sharedSettings[200], "w200");
  EXPECT_EQ(state.clientSettings[50], "w50");

  enum Kind { Huge, Pipe, Folder };
  for (Kind kind : {Huge, Pipe, Folder}) {
    SCOPED_TRACE(kind);
    for (const std::string& path : {sharedPath(), clientPath()}) {
      std::filesystem::remove_all(path);
      if (kind == Huge) writeLinesThenHuge(path, 0);
      if (kind == Pipe) {
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
      }
      if (kind == Folder) std::filesystem::create_directory(path);
    }
    state.sharedSettings[5] = "old";
    state.clientSettings[5] = "old";
    state.ioErrorState = 0;
    readSharedSettingsFile(state);
    EXPECT_EQ(state.ioErrorState, 1);
    rt.expect("登録確認", readQuestion(), screen::vbNo);
    EXPECT_THROW(loadSharedSettingsWithRetry(cx), screen::ProgramEnded);
    loadClientSettings(state);
    EXPECT_EQ(state.sharedSettings[5], "old");
    EXPECT_EQ(state.clientSettings[5], "old");
  }
}

// Each window's button loads the shared settings: a file whose stamp has not changed since this run
// read it, settled, is not read again; one changed, or written within a tick of its read, is.
TEST_F(SettingsFilesTest, ALoadReadsTheSharedFileAgainOnlyWhenItsStampChanged) {
  state.sharedSettings = defaultSharedSettings();
  state.sharedSettings[shared::stopAllClients] = "0";
  writeSharedSettingsFile(state);
  testsupport::ageFile(sharedPath());
  const auto opensOfLoad = [&] {
    const long before = platform::testing::fileRequests().opens;
    loadSharedSettingsWithRetry(cx);
    return platform::testing::fileRequests().opens - before;
  };
  EXPECT_EQ(opensOfLoad(), 1 + 1) << "read after a write, with the probe of the file system's time";
  state.sharedSettings[shared::stopAllClients] = "memory only";
  EXPECT_EQ(opensOfLoad(), 0);
  EXPECT_EQ(state.sharedSettings[shared::stopAllClients], "0") << "entries as a read gives them";

  // Another PC stops all clients: a new file renamed in.
  ProgramState other = restart();
  other.sharedSettings = state.sharedSettings;
  other.sharedSettings[shared::stopAllClients] = "1";
  writeSharedSettingsFile(other);
  EXPECT_EQ(opensOfLoad(), 1) << "the time probed before serves";
  EXPECT_EQ(state.sharedSettings[shared::stopAllClients], "1");
  EXPECT_EQ(opensOfLoad(), 1) << "written within a tick: its stamp proves nothing yet";
  testsupport::ageFile(sharedPath());
  EXPECT_EQ(opensOfLoad(), 1);
  EXPECT_EQ(opensOfLoad(), 0);

  // A writer reads the file under the lock whatever its stamp.
  const long before = platform::testing::fileRequests().opens;
  updateSharedSettings(cx, [](SharedSettings& t) { t[shared::stopAllClients] = "0"; });
  EXPECT_GE(platform::testing::fileRequests().opens - before, 1);
  EXPECT_EQ(opensOfLoad(), 1) << "the file it wrote is read again";
}

// An opening loads the shared settings at the menu's gate and again at the window's own checks, in
// one user event: the file is read (or its stamp asked) once in the event. The next event, and any
// load outside events, asks again and sees another PC's change.
TEST_F(SettingsFilesTest, ALoadAgainInTheSameUserEventAsksNothingOfTheFile) {
  testing::EventRuntime events;
  const Context ecx{state, events, clock, env};
  state.sharedSettings = defaultSharedSettings();
  state.sharedSettings[shared::stopAllClients] = "0";
  writeSharedSettingsFile(state);  // within a tick of the loads: no stamp settles it
  const auto requestsOfLoad = [&] {
    const platform::testing::FileRequests before = platform::testing::fileRequests();
    loadSharedSettingsWithRetry(ecx);
    const platform::testing::FileRequests after = platform::testing::fileRequests();
    return (after.opens - before.opens) + (after.reads - before.reads) + (after.statuses - before.statuses);
  };
  const auto otherPcStops = [&](const char* value) {
    ProgramState other = restart();
    other.sharedSettings = state.sharedSettings;
    other.sharedSettings[shared::stopAllClients] = value;
    writeSharedSettingsFile(other);
  };
  events.token = 3;
  EXPECT_GT(requestsOfLoad(), 0);
  otherPcStops("1");
  state.sharedSettings[shared::stopAllClients] = "memory only";
  EXPECT_EQ(requestsOfLoad(), 0) << "read once in the event";
  EXPECT_EQ(state.sharedSettings[shared::stopAllClients], "0") << "entries as the event's read gave them";

  events.token = 4;
  EXPECT_GT(requestsOfLoad(), 0);
  EXPECT_EQ(state.sharedSettings[shared::stopAllClients], "1") << "the next event sees the other PC's stop";

  // This run's write in the event was made from the file read under the lock: it stands for the
  // event as a read does.
  updateSharedSettings(ecx, [](SharedSettings& t) { t[shared::stopAllClients] = "0"; });
  otherPcStops("1");
  state.sharedSettings[shared::stopAllClients] = "memory only";
  EXPECT_EQ(requestsOfLoad(), 0);
  EXPECT_EQ(state.sharedSettings[shared::stopAllClients], "0");
  events.token = 5;
  EXPECT_GT(requestsOfLoad(), 0);
  EXPECT_EQ(state.sharedSettings[shared::stopAllClients], "1");

  events.token = 0;
  otherPcStops("0");
  EXPECT_GT(requestsOfLoad(), 0);
  EXPECT_GT(requestsOfLoad(), 0) << "outside events every load asks";
  EXPECT_EQ(state.sharedSettings[shared::stopAllClients], "0");
}

TEST_F(SettingsFilesTest, ShortSharedFileFailsTheReadAndNoEndsTheProgram) {
  writeSharedLines(199);
  state.sharedSettings[150] = "old";
  state.sharedSettings[200] = "old";
  rt.expect(
      "登録確認",
      dataFolder +
          "\r データ（Ma保全履歴基礎data）の読み込みに失敗しました。\r もう一度データにアクセスしてみますか？"
          "\r　　　はい　＝再度アクセスします。\r　　　いいえ＝ソフトを停止します。\r　"
          "\r　　※ネットワーク環境の問題が影響してる可能性有り",
      screen::vbNo);
  EXPECT_THROW(loadSharedSettingsWithRetry(cx), screen::ProgramEnded);
  EXPECT_TRUE(rt.ended);
  EXPECT_EQ(state.ioErrorState, 1);
  EXPECT_EQ(state.sharedSettings[150], "v150");  // read so far: kept
  EXPECT_EQ(state.sharedSettings[200], "old");   // not read: unchanged
}

TEST_F(SettingsFilesTest, RetryAfterAFailedReadReadsTheWholeFileAgain) {
  writeSharedLines(10);
  rt.onBox = [&](const testing::ScriptedRuntime::Box&) { writeSharedLines(200); };
  rt.expect("登録確認", readQuestion(), screen::vbYes);
  loadSharedSettingsWithRetry(cx);
  EXPECT_EQ(state.ioErrorState, 1);
  EXPECT_EQ(state.sharedSettings[200], "v200");
  EXPECT_EQ(state.sharedSettings[96], "v96");
  EXPECT_TRUE(rt.calls.empty());
}

TEST_F(SettingsFilesTest, SecondFailureGoesBackToTheMenuOrEnds) {
  for (int answer : {screen::vbNo, screen::vbYes}) {
    testing::ScriptedRuntime runtime;
    Context c{state, runtime, clock, env};
    std::filesystem::remove(sharedPath());
    runtime.expect("登録確認", readQuestion(), screen::vbYes);
    runtime.expect(
        "登録確認",
        dataFolder +
            "\r 再データアクセスに失敗しました。\rデータの有無を確認\r　　※ネットワーク上の問題？　"
            "\r　　はい＝ソフトを停止 　　いいえ＝メニュー画面",
        answer);
    if (answer == screen::vbNo) {
      loadSharedSettingsWithRetry(c);
      EXPECT_EQ(state.ioErrorState, 2);
      EXPECT_EQ(runtime.calls, (std::vector<std::string>{"unload Form12", "unload Form11", "show ORVAmenu"}));
      EXPECT_FALSE(runtime.ended);
    } else {
      EXPECT_THROW(loadSharedSettingsWithRetry(c), screen::ProgramEnded);
      EXPECT_EQ(runtime.exitStatus, screen::exitDataFailure);
      EXPECT_TRUE(runtime.calls.empty());
    }
  }
}

// A change goes into the newest table; when that table cannot be read at all, the old one in
// memory must not be written over what other PCs saved.
TEST_F(SettingsFilesTest, AnUpdateStoresIntoTheFreshTableAndNothingWhenItCannotBeRead) {
  saveSharedSettingsWithRetry(cx);
  ProgramState other = restart();  // another PC stops all clients meanwhile
  other.sharedSettings[shared::stopAllClients] = "1";
  writeSharedSettingsFile(other);
  EXPECT_TRUE(updateSharedSettings(cx, [](SharedSettings& t) { t[shared::mailFunction] = "1"; }));
  ProgramState after = restart();
  readSharedSettingsFile(after);
  EXPECT_EQ(after.sharedSettings[shared::stopAllClients], "1");
  EXPECT_EQ(after.sharedSettings[shared::mailFunction], "1");

  writeSharedLines(10);  // damaged while this PC works
  const std::string damaged = readFile(sharedPath());
  rt.expect("登録確認", readQuestion(), screen::vbYes);
  rt.expect("登録確認", msg::settingsSecondRetryQuestion(dataFolder), screen::vbNo);
  bool changed = false;
  EXPECT_FALSE(updateSharedSettings(cx, [&](SharedSettings&) { changed = true; }));
  EXPECT_FALSE(changed);
  EXPECT_EQ(readFile(sharedPath()), damaged);
}

TEST_F(SettingsFilesTest, FailedSaveAsksWithTheWriteTextInTheNormalisedDataFolder) {
  state.clientSettings[client::dataFolderPath] = root + "/gone///";
  state.sharedSettings[shared::importFolder] = "kept";
  rt.expect("登録確認", msg::settingsRetryQuestion(root + "/gone/", msg::SettingsAccess::Write),
            screen::vbYes);
  rt.expect("登録確認", msg::settingsSecondRetryQuestion(root + "/gone/"), screen::vbNo);
  saveSharedSettingsWithRetry(cx);
  EXPECT_EQ(state.dataFolder, root + "/gone/");
  EXPECT_EQ(state.ioErrorState, 2);
  EXPECT_EQ(state.sharedSettings[shared::importFolder], "kept");
  EXPECT_NE(msg::settingsRetryQuestion("", msg::SettingsAccess::Write).find("書き込み"), std::string::npos);
}

TEST_F(SettingsFilesTest, EmptyDataFolderPathFailsInsteadOfUsingTheWorkingDirectory) {
  state.clientSettings[client::dataFolderPath] = "";
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(root);
  rt.expect("登録確認", msg::settingsRetryQuestion("", msg::SettingsAccess::Write), screen::vbNo);
  EXPECT_THROW(saveSharedSettingsWithRetry(cx), screen::ProgramEnded);
  EXPECT_EQ(rt.exitStatus, screen::exitDataFailure);
  std::filesystem::current_path(cwd);
  EXPECT_FALSE(std::filesystem::exists(root + "/Ma保全履歴基礎.dat"));
}

TEST_F(SettingsFilesTest, SaveReplacesTheFileWholeWithoutLeftovers) {
  writeSharedLines(200);
  saveSharedSettingsWithRetry(cx);
  EXPECT_EQ(readFile(sharedPath()).size(), 300u * 4);  // 300 empty entries, nothing of the old file
  for (const auto& e : std::filesystem::directory_iterator(dataFolder))
    EXPECT_EQ(e.path().filename().string(), "Ma保全履歴基礎.dat");  // no temporary file left behind
}

TEST_F(SettingsFilesTest, AnUpdateRetriedAfterAFailedSaveKeepsWhatAnotherPcSavedMeanwhile) {
  writeSharedLines(200);
  // The first save fails (by no kind the failure table names: a full disk or a read error is told
  // by it, without the question); while the question is up, another PC saves a change of its own.
  platform::testing::failNth(platform::testing::FaultOp::Rename, 1, EINVAL);
  rt.expect("登録確認", msg::settingsRetryQuestion(dataFolder, msg::SettingsAccess::Write), screen::vbYes);
  rt.onBox = [&](const auto&) {
    ProgramState other = restart();
    readSharedSettingsFile(other);
    other.sharedSettings[shared::stopAllClients] = "1";
    writeSharedSettingsFile(other);
  };
  int applied = 0;
  EXPECT_TRUE(updateSharedSettings(cx, [&](SharedSettings& t) {
    t[shared::mailFunction] = "1";
    ++applied;
  }));
  platform::testing::clearFaults();
  EXPECT_EQ(applied, 2) << "the retry applies the change to the table as it is then";
  ProgramState after = restart();
  readSharedSettingsFile(after);
  EXPECT_EQ(after.sharedSettings[shared::stopAllClients], "1") << "the other PC's change was undone";
  EXPECT_EQ(after.sharedSettings[shared::mailFunction], "1");
}

// An administrator may link the settings or a word list to another folder: a save changes the
// file the link names and leaves the link in place.
// Links that stay inside the data folder (here a sub-folder of it) are followed; one that leads
// out of it is refused (see record_writes_test).
TEST_F(SettingsFilesTest, SavesThroughASymbolicLinkReachTheTargetAndKeepTheLink) {
  const std::string elsewhere = dataFolder + "kept/";
  std::filesystem::create_directories(elsewhere);
  std::vector<LinkedSave> cases = perPcAndWordListSaves();
  cases.push_back({"shared settings", sharedPath(), [&] {
                     state.sharedSettings[shared::importFolder] = "共有";
                     writeSharedSettingsFile(state);
                     return state.ioErrorState == 0;
                   }});
  int k = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = elsewhere + "target" + std::to_string(++k) + ".dat";
    const std::string old = "old\r\n\"\"\r\n";  // a word list too: its closing entry ends it
    writeFile(target, old);
    std::filesystem::remove(c.link);  // a list's store makes the shared file when there is none
    std::filesystem::create_symlink(target, c.link);
    ASSERT_TRUE(c.save());
    EXPECT_TRUE(std::filesystem::is_symlink(c.link)) << "the link became a regular file";
    EXPECT_NE(readFile(target), old) << "the target never changed";
    EXPECT_EQ(readFile(target), readFile(c.link));
  }
  ProgramState reread;
  reread.dataFolder = dataFolder;
  readSharedSettingsFile(reread);
  EXPECT_EQ(reread.sharedSettings[shared::importFolder], "共有");
}

// A link that leads out of the data and program folders is refused by every whole-file writer
// of the settings and word lists, and nothing is written through it; nor through a link left
// at the name of a staged file.
TEST_F(SettingsFilesTest, ALinkOutOfOurFoldersIsNeverWrittenThrough) {
  const std::string outside = root + "/elsewhere/";
  std::filesystem::create_directories(outside);
  std::vector<LinkedSave> cases = perPcAndWordListSaves();
  cases.push_back({"staged file", dataFolder + "Ma設備台帳.dat.new", [&] {
                     platform::StagedFile out(dataFolder + "Ma設備台帳.dat.new");
                     out.append("new");
                     out.finish(false);
                     return false;
                   }});
  int k = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = outside + "victim" + std::to_string(++k) + ".dat";
    writeFile(target, "someone else's");
    std::filesystem::create_symlink(target, c.link);
    EXPECT_FALSE(c.save());
    EXPECT_EQ(readFile(target), "someone else's");
  }
}

}  // namespace
}  // namespace store
