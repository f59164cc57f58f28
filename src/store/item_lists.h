#pragma once
// The item lists (word lists 2..5, 7..14, 16..29) that feed the pick lists: their files
// "Mas<nnn>.dat", the memory tables listCode and listText, the bulk load of the main screens and
// the adding of a typed word. The count of list n (words + 1, the closing empty entry included)
// is shared settings entry n.
#include <cstddef>
#include <string>
#include <string_view>

#include "store/context.h"
#include "store/program_state.h"

namespace store {

inline constexpr int kMaxListWords = 2599;         // entries 1..2599, the closing entry at 2600
inline constexpr std::size_t kListWordBytes = 28;  // a word fills a 28-byte record field

// Whether n is one of the 26 lists in use.
bool isItemList(int n);

// The count of list n that the shared settings give, within the list table's entries: the bound
// on the words the editors, pick lists and location lists read.
int itemListCount(const ProgramState& s, int n);

// Writes list currentListNo to its file: one line per entry 1..count, the code as it was read
// (quoted, bare number or nothing), a comma, the word quoted (a double quote in it kept, as the
// word runs to the last quote of its line), CR LF. The file is replaced whole. A list whose file
// exists but could not be read at the last load, or holds more words than were loaded, is never
// written, so the user's words are not replaced by a shorter table. Failures are silent; returns
// whether the file was written.
bool saveItemList(ProgramState& s);

// Reads list currentListNo from its file up to the first empty word and sets its count; the file
// is read a line at a time, never whole. A file that cannot be opened or read (not an ordinary
// file, a line far too long) sets lookupStatus to 1. A missing file, an end of file before the
// closing entry or an entry beyond 2600 is a failed load: the entries read so far stay, the
// count is unchanged, and the list is remembered as not loaded. A file with words after the
// closing entry loads, but is remembered as not loaded, so that it is neither saved over nor
// added to. Returns whether it loaded.
bool loadItemList(ProgramState& s);

// When the data folder is set up (countDataFiles at least 20), empties both tables and loads
// every list on its own (a list whose count is 0 stays empty). When a count changed, the shared
// settings are reloaded, the new counts stored in them and the table saved; nothing is written
// otherwise, so another PC's newer entries are never overwritten with older ones.
void loadAllItemLists(const Context& cx);

// Adds keyWord to list currentListNo after a question: it takes the place of the closing entry
// and the count grows by one; wordAddedFlag tells whether it did. Under the data folder's update
// lock the list is first reloaded from its file (a missing file keeps the table in memory), so
// the word joins the words other PCs added meanwhile; the list file and its count in the shared
// settings (through updateSharedSettings) are then saved at once. Refused, each with its message:
// an empty word, a word longer than 28 bytes, a list that is not one of the 26 or could not be
// read (then or at the reload), a word already in the list, a full list. A list file that cannot
// be written is a FileError for the calling step, and the table is left as it was.
void addWordToItemList(const Context& cx);

namespace msg {
inline constexpr std::string_view emptyWordNotAdded = " 空白は項目リストに追加できません。";
inline constexpr std::string_view sameWordInList = "項目リストに同じ語句があります。";
std::string addWordQuestion(std::string_view word);
std::string wordTooLongMessage(std::string_view word);
std::string itemListFullMessage();
std::string itemListNotLoadedMessage();
}  // namespace msg

}  // namespace store
