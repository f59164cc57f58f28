#include "store/item_lists.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <tuple>

#include "platform/cp932.h"
#include "platform/files.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "store_fixture.h"
#include "support/file_times.h"
#include "support/share_client.h"

namespace store {
namespace {

using testing::StoreTest;

constexpr int kLists[] = {2,  3,  4,  5,  7,  8,  9,  10, 11, 12, 13, 14, 16,
                          17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};

class ItemListsTest : public StoreTest {
 protected:
  std::string listPath(int n) const { return dataFolder + itemListFileName(n); }
  // A list file from UTF-8 lines, each ended with CR LF.
  void writeList(int n, std::initializer_list<std::string> lines) {
    std::string bytes;
    for (const auto& l : lines) bytes += platform::toCp932(l) + "\r\n";
    writeFile(listPath(n), bytes);
  }
  // Every list with one word, and the shared settings file, so that the data folder counts as
  // set up; the counts in memory match the files.
  void setUpDataFolder() {
    for (int n : kLists) {
      writeList(n, {"\"C" + std::to_string(n) + "\",\"語" + std::to_string(n) + "\"", ",\"\""});
      state.sharedSettings[shared::itemListCount(n)] = "2";
    }
    writeSharedSettingsFile(state);
  }
  std::string word(int n, int j) const { return state.listText(n, j); }
  // The requests step makes of the files: on a share a round trip each.
  static platform::testing::FileRequests requestsBy(const std::function<void()>& step) {
    const platform::testing::FileRequests before = platform::testing::fileRequests();
    step();
    const platform::testing::FileRequests after = platform::testing::fileRequests();
    return {after.opens - before.opens, after.reads - before.reads, after.statuses - before.statuses,
            after.listings - before.listings, after.bytes - before.bytes};
  }
  // Stores the table's entries 1..count of list n over whatever its file holds.
  ListStored storeTable(int n) {
    const ListEntries table = itemListEntries(state, n, itemListCount(state, n));
    return storeItemList(cx, n, [&](const ItemListFile&) { return ListChange{table, {}}; }).result;
  }
};

TEST_F(ItemListsTest, AListFileReadsAndWritesBackByteForByte) {
  // Quoted, bare-number and absent codes; Japanese words; the closing entry.
  const std::string bytes = platform::toCp932(
      "\"A01\",\"第一工場\"\r\n"
      "12,\"プレス 工程\"\r\n"
      ",\"ｶﾀｶﾅ\"\r\n"
      ",\"\"\r\n");
  writeFile(listPath(2), bytes);
  state.currentListNo = 2;
  state.sharedSettings[shared::itemListCount(2)] = "9";
  ASSERT_TRUE(loadItemList(state));
  EXPECT_EQ(state.sharedSettings[shared::itemListCount(2)], "4");
  EXPECT_EQ(state.listCode(2, 1), ListCode::ofText("A01"));
  EXPECT_EQ(state.listCode(2, 2), ListCode::ofNumber("12"));
  EXPECT_EQ(state.listCode(2, 3), ListCode::absent());
  EXPECT_EQ(word(2, 2), "プレス 工程");
  EXPECT_EQ(word(2, 4), "");

  std::filesystem::remove(listPath(2));
  ASSERT_EQ(storeTable(2), ListStored::Stored);
  EXPECT_EQ(readFile(listPath(2)), bytes);
}

// Words that another tool or a hand edit leaves: a double quote inside (the word runs to the
// last quote of its line) and bytes that are no Shift-JIS come back byte for byte.
TEST_F(ItemListsTest, WordsWithQuotesOrUnknownBytesComeBackByteForByte) {
  const std::string bytes =
      "1,\"kanri\"tantou@example.jp\"\r\n"
      "\"A2\",\"a\",\"b\"\r\n"
      ",\"\x80\xA0\xFD\xFE\xFF\"\r\n"
      ",\"\x85\x40\x95\xDB\x82\"\r\n"
      ",\"\"\r\n";
  writeFile(listPath(16), bytes);
  state.currentListNo = 16;
  ASSERT_TRUE(loadItemList(state));
  EXPECT_EQ(state.sharedSettings[shared::itemListCount(16)], "5");
  EXPECT_EQ(word(16, 1), "kanri\"tantou@example.jp");
  EXPECT_EQ(word(16, 2), "a\",\"b");
  EXPECT_EQ(state.listCode(16, 2), ListCode::ofText("A2"));
  ASSERT_EQ(storeTable(16), ListStored::Stored);
  EXPECT_EQ(readFile(listPath(16)), bytes);
}

// The rule for a list counted 0 holds for any list whose file holds more words than were
// loaded: words after an empty word are never lost to a save, and the list takes no new word.
TEST_F(ItemListsTest, AFileWithWordsAfterAnEmptyWordIsNeverSavedOver) {
  struct Case {
    const char* name;
    std::string file;
    bool kept;  // whether the file must not be written over
  } cases[] = {
      {"words after an empty word", ",\"a\"\r\n,\"\"\r\n,\"b\"\r\n,\"c\"\r\n,\"\"\r\n", true},
      {"a word far down", ",\"a\"\r\n,\"\"\r\n" + std::string(500, '\n') + "\"x\",\"b\"\r\n", true},
      {"a line without its end", ",\"a\"\r\n,\"\"\r\n,\"b", true},
      {"only closing entries follow", ",\"a\"\r\n,\"\"\r\n,\"\"\r\n\"9\",\"\"\r\n", false},
      {"blank lines follow", ",\"a\"\r\n,\"\"\r\n\r\n\r\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(listPath(25), c.file);
    state.currentListNo = 25;
    state.itemListLoadFailed[25] = false;
    ASSERT_TRUE(loadItemList(state));
    EXPECT_EQ(state.sharedSettings[shared::itemListCount(25)], "2");
    EXPECT_EQ(word(25, 1), "a");
    EXPECT_EQ(storeTable(25), c.kept ? ListStored::NotLoaded : ListStored::Stored);
    if (!c.kept) continue;
    EXPECT_EQ(readFile(listPath(25)), c.file);
    state.keyWord = "新語";
    rt.expect("登録確認", msg::itemListNotLoadedMessage());
    addWordToItemList(cx);
    EXPECT_EQ(state.wordAddedFlag, 0);
    EXPECT_EQ(word(25, 2), "");
  }
}

// A list file far larger than the memory (sparse) is read no further than its words; one whose
// words never end, a pipe or a folder is a failed load, as a file that cannot be opened.
TEST_F(ItemListsTest, HugeOrUnusualFilesAreReadOnlyAsFarAsNeeded) {
  constexpr off_t kHuge = 200LL << 30;
  state.currentListNo = 2;
  writeList(2, {",\"第一工場\"", ",\"\""});
  ASSERT_EQ(truncate(listPath(2).c_str(), kHuge), 0);
  ASSERT_TRUE(loadItemList(state));
  EXPECT_EQ(word(2, 1), "第一工場");
  EXPECT_EQ(storeTable(2), ListStored::NotLoaded) << "what follows the words could not be read: kept";

  enum Kind { Huge, Pipe, Folder };
  for (Kind kind : {Huge, Pipe, Folder}) {
    SCOPED_TRACE(kind);
    std::filesystem::remove_all(listPath(2));
    if (kind == Huge) {
      writeFile(listPath(2), "");
      ASSERT_EQ(truncate(listPath(2).c_str(), kHuge), 0);
    }
    if (kind == Pipe) {
      ASSERT_EQ(mkfifo(listPath(2).c_str(), 0600), 0);
    }
    if (kind == Folder) std::filesystem::create_directory(listPath(2));
    state.lookupStatus = 0;
    state.sharedSettings[shared::itemListCount(2)] = "7";
    EXPECT_FALSE(loadItemList(state));
    EXPECT_EQ(state.lookupStatus, 1);
    EXPECT_TRUE(state.itemListLoadFailed[2]);
    EXPECT_EQ(state.sharedSettings[shared::itemListCount(2)], "7");
  }
}

TEST_F(ItemListsTest, LoadEdgeCases) {
  struct Case {
    const char* name;
    std::string file;
    bool loads;
    std::string count;  // the count afterwards (unchanged "7" on failure)
  } cases[] = {
      {"closing entry only", ",\"\"\r\n", true, "1"},
      {"words after the closing entry are not read", ",\"a\"\r\n,\"\"\r\n,\"b\"\r\n", true, "2"},
      {"line end counts as a separator", "\"x\"\r\n\"a\"\r\n,\"\"\r\n", true, "2"},
      {"end of file before the closing entry", ",\"a\"\r\n,\"b\"\r\n", false, "7"},
      {"empty file", "", false, "7"},
  };
  for (const auto& c : cases) {
    writeFile(listPath(3), c.file);
    state.currentListNo = 3;
    state.sharedSettings[shared::itemListCount(3)] = "7";
    EXPECT_EQ(loadItemList(state), c.loads) << c.name;
    EXPECT_EQ(state.sharedSettings[shared::itemListCount(3)], c.count) << c.name;
  }
  // More than 2600 entries without a closing one: the entries read stay, the count does not move.
  std::string big;
  for (int j = 1; j <= 2601; ++j) big += ",\"w" + std::to_string(j) + "\"\r\n";
  writeFile(listPath(3), big);
  EXPECT_FALSE(loadItemList(state));
  EXPECT_EQ(word(3, 2600), "w2600");
  EXPECT_EQ(state.sharedSettings[shared::itemListCount(3)], "7");
}

TEST_F(ItemListsTest, BulkLoadNeedsASetUpDataFolderAndSkipsListsCountedZero) {
  for (int k = 0; k < 17; ++k) writeFile(dataFolder + "x" + std::to_string(k) + ".dat", "");
  writeList(2, {",\"新\"", ",\"\""});  // the 18th file
  state.sharedSettings[shared::itemListCount(2)] = "2";
  state.listText(2, 1) = "前の語";
  loadAllItemLists(cx);  // 18 files: not set up, nothing changes
  EXPECT_EQ(word(2, 1), "前の語");

  writeFile(dataFolder + "x17.dat", "");  // 19 files
  state.sharedSettings[shared::itemListCount(2)] = "0";
  loadAllItemLists(cx);
  EXPECT_EQ(word(2, 1), "") << "a list counted 0 stays empty";
  EXPECT_EQ(state.sharedSettings[shared::itemListCount(2)], "0");
  const std::string words = readFile(listPath(2));
  state.currentListNo = 2;
  state.keyWord = "追加語";
  rt.expect("登録確認", msg::itemListNotLoadedMessage());
  addWordToItemList(cx);
  EXPECT_EQ(readFile(listPath(2)), words) << "the words in its file are not written over";
}

TEST_F(ItemListsTest, AListThatFailsDoesNotEmptyTheLaterListsAndIsNeverWrittenOver) {
  setUpDataFolder();
  writeList(7, {",\"大事な語\"", ",\"途中で切れた"});  // damaged: no closing entry
  const std::string damaged = readFile(listPath(7));
  std::filesystem::remove(listPath(9));  // missing
  loadAllItemLists(cx);

  EXPECT_EQ(state.lookupStatus, 1);
  EXPECT_EQ(word(5, 1), "語5");
  EXPECT_EQ(word(8, 1), "語8") << "lists after a failed one still load";
  EXPECT_EQ(word(29, 1), "語29");
  EXPECT_TRUE(state.itemListLoadFailed[7]);
  EXPECT_TRUE(state.itemListLoadFailed[9]);
  EXPECT_FALSE(state.itemListLoadFailed[8]);

  state.currentListNo = 7;
  EXPECT_EQ(storeTable(7), ListStored::NotLoaded);
  EXPECT_EQ(readFile(listPath(7)), damaged) << "the user's words survive";
  // Adding to it is refused as well, since its count and words are not known.
  state.keyWord = "新語";
  rt.expect("登録確認", msg::itemListNotLoadedMessage());
  addWordToItemList(cx);
  EXPECT_EQ(state.wordAddedFlag, 0);

  // A missing file has nothing to lose: saving creates it.
  state.currentListNo = 9;
  EXPECT_EQ(storeTable(9), ListStored::Stored);
  EXPECT_TRUE(std::filesystem::exists(listPath(9)));
}

TEST_F(ItemListsTest, BulkLoadSavesTheSharedSettingsOnlyWhenACountChanged) {
  setUpDataFolder();
  // Another PC stops all clients after this PC read the settings.
  SharedSettings mine = state.sharedSettings;
  state.sharedSettings[shared::stopAllClients] = "1";
  writeSharedSettingsFile(state);
  const std::string stopped = readFile(dataFolder + "Ma保全履歴基礎.dat");
  state.sharedSettings = mine;

  loadAllItemLists(cx);  // counts as they were: nothing is written
  EXPECT_EQ(readFile(dataFolder + "Ma保全履歴基礎.dat"), stopped);

  writeList(4, {",\"a\"", ",\"b\"", ",\"\""});
  loadAllItemLists(cx);  // list 4 grew: the newest table gets the count, the stop survives
  readSharedSettingsFile(state);
  EXPECT_EQ(state.sharedSettings[shared::itemListCount(4)], "3");
  EXPECT_EQ(state.sharedSettings[shared::stopAllClients], "1");
}

// An opening loads all 26 lists: on a share each request is a round trip, so each file is opened
// and read once, and a later load asks only for the stamps of files that have not changed since
// (settled), reading just the one that did.
TEST_F(ItemListsTest, ALoadReadsEachListOnceAndLaterOnlyTheListsWhoseStampChanged) {
  setUpDataFolder();
  for (int n : kLists) testsupport::ageFile(listPath(n));
  auto made = requestsBy([&] { loadAllItemLists(cx); });
  EXPECT_EQ(made.opens, 26 + 1) << "each list, and the probe of the file system's time";
  EXPECT_EQ(made.reads, 26) << "a small list in one read, its end known from its size";
  EXPECT_LE(made.statuses, 1) << "no status asked for a list it opens, nor for a folder's entries";
  EXPECT_EQ(word(5, 1), "語5");

  made = requestsBy([&] { loadAllItemLists(cx); });
  EXPECT_EQ(made.opens, 0);
  EXPECT_EQ(made.reads, 0);
  EXPECT_EQ(made.statuses, 1 + 26) << "the folder's, and one stamp a list";
  EXPECT_EQ(word(5, 1), "語5");
  EXPECT_EQ(word(29, 1), "語29");

  // Written by another PC (a new stamp), and one written just now, within a tick: read again.
  writeList(9, {",\"新しい語\"", ",\"\""});
  testsupport::ageFile(listPath(9));
  made = requestsBy([&] { loadAllItemLists(cx); });
  EXPECT_EQ(made.opens, 1) << "list 9 alone; the time probed before still comes before its stamp";
  EXPECT_EQ(word(9, 1), "新しい語");

  writeList(10, {",\"今の語\"", ",\"\""});
  for (int load = 0; load < 3; ++load) {
    made = requestsBy([&] { loadAllItemLists(cx); });
    // A stamp taken within a tick of the change proves nothing: read again, and the time is not
    // probed again before a new one could prove more.
    EXPECT_EQ(made.opens, 1) << load;
    EXPECT_EQ(word(10, 1), "今の語");
  }
  testsupport::ageFile(listPath(10));
  EXPECT_EQ(requestsBy([&] { loadAllItemLists(cx); }).opens, 1);
  EXPECT_EQ(requestsBy([&] { loadAllItemLists(cx); }).opens, 0) << "settled at last";

  {
    // Bytes changed under a stamp left exactly as it was (the same file and size, its time put
    // back, no change times kept): the list comes from memory, so the file was not read again.
    const testsupport::NoChangeTimes noChangeTimes;
    testsupport::ageFile(listPath(10));
    loadAllItemLists(cx);
    const std::int64_t modified = platform::fileStamp(listPath(8)).modifiedNs;
    std::string bytes = readFile(listPath(8));
    const std::string was = platform::toCp932("語8"), now = platform::toCp932("別8");
    ASSERT_EQ(was.size(), now.size());
    bytes.replace(bytes.find(was), was.size(), now);
    {
      std::fstream inPlace(listPath(8), std::ios::binary | std::ios::in | std::ios::out);
      inPlace.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    testsupport::setModifiedNs(listPath(8), modified);
    loadAllItemLists(cx);
    EXPECT_EQ(word(8, 1), "語8");
  }

  // A list this PC stores is read again at the next load, whatever its stamp.
  state.currentListNo = 11;
  state.listText(11, 1) = "登録語";
  ASSERT_EQ(storeTable(11), ListStored::Stored);
  state.listText(11, 1) = "memory only";
  loadAllItemLists(cx);
  EXPECT_EQ(word(11, 1), "登録語");
}

// A window that only shows lists reads none at its opening: a list is taken from its file when a
// step first needs it, its stamp asked once in a user event, so another PC's edit is seen at the
// next event that shows the list. A list this PC stores is read again at its next need, and after
// an editor's load of all lists no need touches the tables it edits.
TEST_F(ItemListsTest, AListIsReadAtItsNeedAndItsStampAskedOnceAnEvent) {
  testing::EventRuntime events(1);
  const Context ecx{state, events, clock, env};
  setUpDataFolder();
  for (int n : kLists) testsupport::ageFile(listPath(n));
  const auto listRequestsOf = [](const std::function<void()>& step) {
    const platform::testing::FileRequests made = requestsBy(step);
    return std::pair{made.opens, made.statuses};
  };

  EXPECT_EQ(listRequestsOf([&] { readItemListsAtNeed(ecx); }), std::pair(0L, 0L));
  state.currentListNo = 3;
  state.lookupStatus = 2;
  needItemLists(ecx, {7});
  EXPECT_EQ(word(7, 1), "語7");
  EXPECT_EQ(word(8, 1), "") << "no other list is read";
  EXPECT_EQ(state.currentListNo, 3) << "the step goes on with its own list";
  EXPECT_EQ(state.lookupStatus, 2);
  EXPECT_EQ(listRequestsOf([&] { needItemLists(ecx, {7}); }), std::pair(0L, 0L)) << "the same event";

  writeList(7, {",\"他のPCの語\"", ",\"\""});
  testsupport::ageFile(listPath(7));
  ++events.token;
  needItemLists(ecx, {7});
  EXPECT_EQ(word(7, 1), "他のPCの語") << "another PC's edit, at the next event";
  ++events.token;
  EXPECT_EQ(listRequestsOf([&] { needItemLists(ecx, {7}); }), std::pair(0L, 1L)) << "its stamp by name alone";

  state.currentListNo = 7;
  state.listText(7, 1) = "登録語";
  ASSERT_EQ(storeTable(7), ListStored::Stored);
  state.listText(7, 1) = "memory only";
  ++events.token;
  needItemLists(ecx, {7});
  EXPECT_EQ(word(7, 1), "登録語") << "a list this PC stored is read again";

  loadAllItemLists(ecx);
  state.listText(7, 1) = "編集中";
  ++events.token;
  EXPECT_EQ(listRequestsOf([&] { needItemLists(ecx, {7}); }), std::pair(0L, 0L));
  EXPECT_EQ(word(7, 1), "編集中") << "an editor's tables are left to it";
  readItemListsAtNeed(ecx);
  needItemLists(ecx, {7});
  EXPECT_EQ(word(7, 1), "登録語") << "a showing window reads it again, in any event";
}

// On a share whose client keeps each file's status (sshfs, up to 20 s, even for a status asked
// with AT_STATX_FORCE_SYNC by name), another PC's new word shows at the next showing of the list:
// the stamp is asked of the server through the file opened afresh, one open and no read while
// the list stays as it was.
TEST_F(ItemListsTest, AnotherPcsWordShowsAtTheNextNeedWhereTheClientKeepsTheStatus) {
  testing::EventRuntime events(1);
  const Context ecx{state, events, clock, env};
  setUpDataFolder();
  for (int n : kLists) testsupport::ageFile(listPath(n));
  const testsupport::PlayedShare share(false, false, true);
  readItemListsAtNeed(ecx);
  needItemLists(ecx, {7});
  EXPECT_EQ(word(7, 1), "語7");
  ++events.token;
  const platform::testing::FileRequests made = requestsBy([&] { needItemLists(ecx, {7}); });
  EXPECT_EQ(std::tuple(made.opens, made.reads, made.statuses), std::tuple(1L, 0L, 0L))
      << "unchanged: the file opened for its stamp, not read";

  {
    const testsupport::OtherMount otherPc;
    platform::writeWholeFile(listPath(7), platform::toCp932(",\"他のPCの語\"\r\n,\"\"\r\n"));
  }
  testsupport::ageFile(listPath(7));
  ++events.token;
  needItemLists(ecx, {7});
  EXPECT_EQ(word(7, 1), "他のPCの語") << "another PC's word, at the next showing";
}

class AddWordTest : public ItemListsTest {
 protected:
  void SetUp() override {
    state.currentListNo = 25;
    state.listText(25, 1) = "山田";
    state.listText(25, 2) = "  佐藤  ";  // stored with blanks around it
    state.listText(25, 3) = "鈴木";
    state.sharedSettings[shared::itemListCount(25)] = "4";
    writeSharedSettingsFile(state);  // an added word's count is stored in it
  }
  void expectQuestion(const std::string& w, int answer) {
    rt.expect("登録確認",
              "項目リストに " + w +
                  " を追加しますか？\r※リスト最下部に追加され\r　登録確認は入力枠再クリックで確認できます。",
              answer);
  }
};

TEST_F(AddWordTest, AddsAtTheClosingEntryAndGrowsTheCount) {
  state.keyWord = "高橋";
  expectQuestion("高橋", screen::vbYes);
  rt.onBox = [&](const auto&) { EXPECT_EQ(rt.pointer, screen::MousePointer::Default); };
  addWordToItemList(cx);
  EXPECT_EQ(word(25, 4), "高橋");
  EXPECT_EQ(state.sharedSettings[shared::itemListCount(25)], "5");
  EXPECT_EQ(state.wordAddedFlag, 1);
  EXPECT_EQ(rt.pointer, screen::MousePointer::Default);
}

TEST_F(AddWordTest, TheWordGoesIntoTheListAsItsFileHoldsItNow) {
  // This PC loaded the list; another PC has added a word to the file since.
  writeList(25, {",\"山田\"", ",\"  佐藤  \"", ",\"鈴木\"", ",\"\""});
  ASSERT_TRUE(loadItemList(state));
  const std::string otherPcsList =
      platform::toCp932(",\"山田\"\r\n,\"  佐藤  \"\r\n,\"鈴木\"\r\n,\"田中\"\r\n,\"\"\r\n");
  writeFile(listPath(25), otherPcsList);

  state.keyWord = "高橋";
  expectQuestion("高橋", screen::vbYes);
  addWordToItemList(cx);
  EXPECT_EQ(state.wordAddedFlag, 1);
  EXPECT_EQ(readFile(listPath(25)),
            otherPcsList.substr(0, otherPcsList.size() - 5) + platform::toCp932(",\"高橋\"\r\n,\"\"\r\n"))
      << "the other PC's word survives and the new one is in the file at once";
  EXPECT_EQ(word(25, 4), "田中");
  EXPECT_EQ(word(25, 5), "高橋");
  ProgramState other;
  other.dataFolder = dataFolder;
  readSharedSettingsFile(other);
  EXPECT_EQ(other.sharedSettings[shared::itemListCount(25)], "6") << "the count is stored with it";

  // The other PC's word is also known to the check for the same word.
  state.keyWord = "田中";
  expectQuestion("田中", screen::vbYes);
  rt.expect("登録確認", "項目リストに同じ語句があります。");
  addWordToItemList(cx);
  EXPECT_EQ(state.wordAddedFlag, 0);
}

TEST_F(AddWordTest, AListFileThatCannotBeWrittenKeepsTheWordOutAndReachesTheCaller) {
  writeList(25, {",\"山田\"", ",\"\""});
  ASSERT_TRUE(loadItemList(state));
  const std::string before = readFile(listPath(25));
  state.keyWord = "高橋";
  expectQuestion("高橋", screen::vbYes);
  // The list is renamed in after its count: its rename is the second, failing as no kind of the
  // failure table.
  platform::testing::failNth(platform::testing::FaultOp::Rename, 2, ELOOP);
  try {
    addWordToItemList(cx);
    ADD_FAILURE() << "the failed write was not reported";
  } catch (const platform::FileError& e) {
    EXPECT_EQ(e.filePath(), listPath(25)) << "the file that failed is named";
  }
  platform::testing::clearFaults();
  EXPECT_EQ(state.wordAddedFlag, 0);
  EXPECT_EQ(word(25, 2), "") << "the table is as the file holds it";
  EXPECT_EQ(state.sharedSettings[shared::itemListCount(25)], "2");
  EXPECT_EQ(readFile(listPath(25)), before);
  EXPECT_EQ(rt.pointer, screen::MousePointer::Default);
}

// A share's client that keeps a list file's old size for a moment after another PC renamed its new
// list in (sshfs) read no further than that size: the word goes onto the whole list the server
// holds; where the client still reads it short after asking, the add is told as another PC's
// change to be tried again, nothing written, and never as a list that cannot be read.
TEST_F(AddWordTest, AListAnotherPcJustReplacedIsReadWholeOrTheAddIsToldAsThatChange) {
  using platform::testing::OldSizeReads;
  const std::string otherPcsList = platform::toCp932(",\"山田\"\r\n,\"佐藤\"\r\n,\"鈴木\"\r\n,\"\"\r\n");
  for (OldSizeReads how : {OldSizeReads::UntilAsked, OldSizeReads::PastTheAsk}) {
    const bool stillShort = how == OldSizeReads::PastTheAsk;
    SCOPED_TRACE(stillShort ? "read short after asking too" : "read short until asked");
    writeList(25, {",\"山田\"", ",\"\""});
    {
      const testsupport::OldSizeKept client(how);
      ASSERT_TRUE(loadItemList(state));  // this PC's client keeps the list's size from here
      {
        const testsupport::OtherMount otherPc;
        platform::writeWholeFile(listPath(25), otherPcsList);
      }
      state.keyWord = "高橋";
      expectQuestion("高橋", screen::vbYes);
      if (stillShort) rt.expect("登録確認", msg::itemListReadCut(msg::tryAgainShortly));
      addWordToItemList(cx);
    }
    EXPECT_EQ(state.wordAddedFlag, stillShort ? 0 : 1);
    EXPECT_EQ(readFile(listPath(25)), stillShort ? otherPcsList
                                                 : otherPcsList.substr(0, otherPcsList.size() - 5) +
                                                       platform::toCp932(",\"高橋\"\r\n,\"\"\r\n"));
  }
}

TEST_F(AddWordTest, Refusals) {
  struct Case {
    const char* name;
    std::string keyWord;
    bool asks;
    std::string message;
  } cases[] = {
      {"empty", "", false, " 空白は項目リストに追加できません。"},
      {"same word stored with blanks", "佐藤", true, "項目リストに同じ語句があります。"},
      {"longer than 28 bytes", "あいうえおかきくけこさしすせそ", false,
       msg::wordTooLongMessage("あいうえおかきくけこさしすせそ")},
  };
  for (const auto& c : cases) {
    state.keyWord = c.keyWord;
    if (c.asks) expectQuestion(c.keyWord, screen::vbYes);
    rt.expect("登録確認", c.message);
    addWordToItemList(cx);
    EXPECT_EQ(state.wordAddedFlag, 0) << c.name;
    EXPECT_EQ(state.sharedSettings[shared::itemListCount(25)], "4") << c.name;
    EXPECT_EQ(rt.pointer, screen::MousePointer::Default) << c.name;
  }
  // 28 bytes exactly is fine; No keeps the list.
  state.keyWord = "あいうえおかきくけこさしすせ";
  expectQuestion(state.keyWord, screen::vbNo);
  addWordToItemList(cx);
  EXPECT_EQ(word(25, 4), "");
}

TEST_F(AddWordTest, AFullListRefusesInsteadOfRunningPastTheTable) {
  for (int j = 1; j <= kMaxListWords; ++j) state.listText(25, j) = "w" + std::to_string(j);
  state.sharedSettings[shared::itemListCount(25)] = "2600";
  state.keyWord = "新しい語";
  expectQuestion("新しい語", screen::vbYes);
  rt.expect("登録確認", msg::itemListFullMessage());
  addWordToItemList(cx);
  EXPECT_EQ(state.wordAddedFlag, 0);
  EXPECT_EQ(state.listText(25, 2600), "");
  EXPECT_EQ(state.sharedSettings[shared::itemListCount(25)], "2600");

  // One place left: the 2599th word goes in and closes the list at 2600.
  state.listText(25, kMaxListWords) = "";
  state.sharedSettings[shared::itemListCount(25)] = "2599";
  expectQuestion("新しい語", screen::vbYes);
  addWordToItemList(cx);
  EXPECT_EQ(state.listText(25, kMaxListWords), "新しい語");
  EXPECT_EQ(state.sharedSettings[shared::itemListCount(25)], "2600");
}

// An editor's list put onto the list its file holds now: what another PC appended follows the
// edits; anything else refuses, saying what the other PC did: a word added, changed or removed.
TEST(EditsOntoListTest, OtherPcsWordsFollowTheEditsOrTheRegistrationIsRefused) {
  const auto list = [](std::initializer_list<const char*> words) {
    ListEntries entries;
    for (const char* w : words) entries.push_back({ListCode::absent(), w});
    entries.emplace_back();
    return entries;
  };
  const ListEntries base = list({"a", "b"});
  ListEntries full;
  for (int j = 1; j <= kMaxListWords; ++j) full.push_back({ListCode::absent(), "w" + std::to_string(j)});
  full.emplace_back();
  using Kind = ForeignListChange::Kind;
  const ForeignListChange none;
  struct Case {
    const char* name;
    ListEntries base, mine, now;
    std::optional<ListEntries> stored;
    ForeignListChange foreign;
  } cases[] = {
      {"nothing changed meanwhile", base, list({"b"}), base, list({"b"}), none},
      {"a word appended", base, list({"b", "a", "c"}), list({"a", "b", "x"}), list({"b", "a", "c", "x"}),
       none},
      {"the same word on both PCs", base, list({"a", "b", "x"}), list({"a", "b", "x"}), list({"a", "b", "x"}),
       none},
      {"a word changed",
       base,
       list({"a", "b", "c"}),
       list({"a", "y"}),
       std::nullopt,
       {Kind::Changed, "b", "y"}},
      {"a word changed and one added",
       base,
       list({"a"}),
       list({"y", "b", "z"}),
       std::nullopt,
       {Kind::Changed, "a", "y"}},
      {"a word deleted and one added",
       base,
       list({"a"}),
       list({"b", "y"}),
       std::nullopt,
       {Kind::Added, "y", ""}},
      {"a word deleted", base, list({"a", "b", "c"}), list({"b"}), std::nullopt, {Kind::Removed, "a", ""}},
      {"the order changed", base, list({"a"}), list({"b", "a"}), std::nullopt, none},
      {"the file gone", base, list({"a"}), {}, std::nullopt, {Kind::Removed, "a", ""}},
      {"no room for the added word", list({}), full, list({"x"}), std::nullopt, {Kind::Added, "x", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ForeignListChange foreign{Kind::Added, "?", "?"};
    EXPECT_EQ(editsOntoList(c.base, c.mine, c.now, foreign), c.stored);
    EXPECT_EQ(foreign, c.foreign);
  }
}

}  // namespace
}  // namespace store
