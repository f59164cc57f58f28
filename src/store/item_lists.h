#pragma once
// The item lists (word lists 2..5, 7..14, 16..29) that feed the pick lists: their files
// "Mas<nnn>.dat", the memory tables listCode and listText, the bulk load of the main screens,
// the adding of a typed word and storeItemList, the only writer of a list file (item_list_store.cpp).
// The count of list n (words + 1, the closing empty entry included) is shared settings entry n.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/context.h"
#include "store/file_errors.h"
#include "store/program_state.h"

namespace store {

inline constexpr int kMaxListWords = 2599;         // entries 1..2599, the closing entry at 2600
inline constexpr std::size_t kListWordBytes = 28;  // a word fills a 28-byte record field

// Whether n is one of the 26 lists in use.
bool isItemList(int n);

// The count of list n that the shared settings give, within the list table's entries: the bound
// on the words the editors, pick lists and location lists read. Empty is 0; a count out of range
// ("-5", "9E99") is that of the list the tables hold, to its closing entry.
int itemListCount(const ProgramState& s, int n);

// Reads list currentListNo from its file up to the first empty word and sets its count; the file
// is read a line at a time, never whole. A file that cannot be opened or read (not an ordinary
// file, a line far too long) sets lookupStatus to 1. A missing file, an end of file before the
// closing entry or an entry beyond 2600 is a failed load: the entries read so far stay, the
// count is unchanged, and the list is remembered as not loaded. A file with words after the
// closing entry loads, but is remembered as not loaded, so that it is neither saved over nor
// added to. Returns whether it loaded.
bool loadItemList(ProgramState& s);

// One entry of a list: its code as the file gives it and its word.
struct ListEntry {
  ListCode code;
  std::string word;
  bool operator==(const ListEntry&) const = default;
};
// Entries 1..count of a list (element 0 is entry 1), its closing empty entry among them.
using ListEntries = std::vector<ListEntry>;

// A list file as it was read: entries up to its closing entry (or as far as it could be read).
struct ItemListFile {
  bool exists = false;       // an ordinary file is at the list's name
  bool closed = false;       // its closing empty entry was read and ends entries
  bool wordsFollow = false;  // words, or what could not be read, follow the closing entry
  bool readFailed = false;   // it could not be opened or read before its closing entry
  // Read short of the size the server gave, twice: the share showed another PC's new list only in
  // part. Not a damaged file: the step is tried again in a moment.
  bool cut = false;
  int readErrorNumber = 0;   // why, for the failure table (FileError's number and file)
  std::string readErrorPath;
  ListEntries entries;
  // Whether it holds the whole list, so that a writer may replace it without losing a word.
  bool whole() const { return closed && !wordsFollow; }
  bool operator==(const ItemListFile&) const = default;
};
// Its size is asked of the server, and a list read short of it is read once more.
ItemListFile readItemListFile(const ProgramState& s, int n);

// Entries 1..count of list n as the tables hold them.
ListEntries itemListEntries(const ProgramState& s, int n, int count);

// When the data folder is set up (countDataFiles at least 20), empties both tables and loads
// every list on its own (a list whose count is 0 stays empty). While the folder's data files are
// owed (ProgramState::dataFilesOwed), it loads too, and a list whose file is missing is taken as
// the first start makes it (firstStartListEntries), stored by nobody but that making. A count other than its file's (or
// than the shared file's as last read) is stored, the shared settings reloaded and only the counts
// changed, when the update lock is free; nothing waits or is told, and a count left so stands for
// its list over reloads of the shared settings until a later load or need stores it. Nothing is
// written otherwise, so another PC's newer entries are never overwritten with older ones.
void loadAllItemLists(const Context& cx);

// A window that only shows and checks lists: from its opening on, each list is taken from its file
// when a step first needs it (needItemLists), not all 26 at the opening.
void readItemListsAtNeed(const Context& cx);

// The tables hold each of lists (those of the 26) as its file holds it now, for a step about to
// show one or check against it: a list is read, or its stamp asked by name, once in a user event
// (outside events at every need), and read again only when its file changed; a count that
// changed is stored, and a list of data files owed taken, as loadAllItemLists does. currentListNo, filePath and lookupStatus are
// left as they were. Nothing is asked after loadAllItemLists: the tables then hold an editor's
// lists as it loaded and edits them.
void needItemLists(const Context& cx, std::initializer_list<int> lists);

// Adds keyWord to list currentListNo after a question: it takes the place of the closing entry
// and the count grows by one; wordAddedFlag tells whether it did. It is stored by storeItemList
// onto the list as its file holds it then (a missing file takes the table in memory), so the
// word joins the words other PCs added meanwhile. Refused, each with its message:
// an empty word, a word longer than 28 bytes, a list that is not one of the 26 or could not be
// read (then or at the reload), a word already in the list, a full list; a list the share still
// reads cut short is told as another PC's change (msg::itemListReadCut). A failure of the failure
// table's kinds at the list's or its count's store is told by the table; any other is a FileError
// for the calling step, naming the file that failed. The table is then left as it was.
void addWordToItemList(const Context& cx);

// What a writer makes of a list as its file holds it now: the entries to store, or the message
// that refuses the write.
struct ListChange {
  ListEntries entries;
  std::string refusal;  // not empty: nothing is written
};
using ListChanger = std::function<ListChange(const ItemListFile& now)>;
enum class ListStored {
  Stored,
  Refused,    // the changer refused; its message is in the outcome
  NotLoaded,  // the file exists but holds no whole list: no writer may replace it
  NotWritten  // no data folder, a link out of our folders, entries that make no list, a failed write
};
struct ListStoreOutcome {
  ListStored result = ListStored::NotWritten;
  std::string refusal;
  // NotWritten by a failure of the failure table's kinds (another PC's hold, a lost hold, a folder
  // this PC may only read, a full disk, a read error), at the list's write or at its count's:
  // told as that (tellRefusal), not as a failed write.
  std::optional<StepRefusal> failure = std::nullopt;
  // NotWritten by a failure the table tells by number only: the error as it was met, its file named.
  std::optional<platform::FileError> error = std::nullopt;
};

// The one way a list file is written, with its count (shared settings entry n), so that both
// change together and no writer stores over words it never read. Under the data folder's update
// lock the list file is read as it is now and handed to change, which makes the list to store
// from it, or refuses. The list (entries 1..2600, no word after its first empty one) is written
// and flushed beside the list file, the count and the entries alsoStore sets are stored into the
// shared settings as they are now, and the list is then renamed into place. A failure at any step
// leaves both files and the tables in memory as they were; a kill between the steps leaves the
// count ahead of the list at most, which the next load of the list corrects. On Stored the tables
// hold the list as a load of its file gives it, its count is in the shared table and the list
// counts as loaded.
ListStoreOutcome storeItemList(const Context& cx, int n, const ListChanger& change,
                               const std::function<void(SharedSettings&)>& alsoStore = {});
// Tells the failure of the table's kinds that stopped a registration (outcome.failure) in its one
// box, as msg::itemListStoreStep; false, nothing told, when there is none.
bool tellListStoreFailure(const Context& cx, const ListStoreOutcome& outcome);

// What another PC did to a list between its read (before) and now, as a refusal names it: a word
// that took the place of another is changed, else a word now has that before lacked is added,
// else a word before had that now lacks is removed; Other when only codes or the order changed.
struct ForeignListChange {
  enum class Kind { Other, Added, Changed, Removed };
  Kind kind = Kind::Other;
  std::string word;     // the word added or removed, or a changed word's old text
  std::string newWord;  // what a changed word became
  bool operator==(const ForeignListChange&) const = default;
};
ForeignListChange foreignListChange(const ListEntries& before, const ListEntries& now);

// An editor's list mine, edited from base, put onto now, the list its file holds now: when now
// still begins with base's words, the words another PC added after them follow mine's words (a
// word mine holds already is not added again). Otherwise nothing, with foreign set to what
// another PC did; likewise when the added words would not fit (the first of them added).
std::optional<ListEntries> editsOntoList(const ListEntries& base, const ListEntries& mine,
                                         const ListEntries& now, ForeignListChange& foreign);

namespace msg {
// The step a list's registration is told as, when it is given up.
inline constexpr std::string_view itemListStoreStep = "項目リストを登録";
inline constexpr std::string_view emptyWordNotAdded = " 空白は項目リストに追加できません。";
inline constexpr std::string_view sameWordInList = "項目リストに同じ語句があります。";
std::string addWordQuestion(std::string_view word);
std::string wordTooLongMessage(std::string_view word);
std::string itemListFullMessage();
std::string itemListNotLoadedMessage();
// A list read cut short by the share just after another PC changed it (ItemListFile::cut): nothing
// written; advice says what to do next.
std::string itemListReadCut(std::string_view advice);
inline constexpr std::string_view tryAgainShortly = "　少し待ってから、もう一度実行してください。";
// A list registration refused since another PC changed the list: says what it did (a word added,
// changed or removed); advice says what to do next.
std::string itemListChangedMeanwhile(const ForeignListChange& foreign, std::string_view advice);
}  // namespace msg

}  // namespace store
