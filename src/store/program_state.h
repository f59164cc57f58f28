#pragma once
// The module-level variables that every window and store procedure shares, one object per
// program run (owned by the application). Names are the system's own; later units add their
// members here.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/datetime.h"
#include "platform/file_replace.h"
#include "platform/file_slots.h"
#include "platform/record_file.h"
#include "store/analysis_conditions.h"
#include "store/derived_proof.h"
#include "store/history_record.h"
#include "store/ledger_record.h"
#include "store/lookup_tables.h"
#include "store/overwrite_notices.h"
#include "store/settings_table.h"

namespace store {

struct ItemListFile;    // item_lists.h
struct LedgerKeysMade;  // ledger_keys.h

// File numbers (slots) of the record files. The ledger file and the provisional history share 3,
// so opening either closes the other.
namespace slot {
inline constexpr int itemList = 1;
inline constexpr int history = 2;
inline constexpr int ledger = 3;
inline constexpr int historyTemp = 3;
inline constexpr int ledgerTemp = 4;
inline constexpr int settings = 5;  // also the ledger index
inline constexpr int cache = 6;
}  // namespace slot

// What the search window or the keypad was opened for: the opener's registered name, its code
// (callerMode at the opening) and the cell or list it serves. The opening routines keep it, so a
// window shown again for another target is loaded afresh, and the window copies it when it loads.
struct OpenedFor {
  std::string opener;
  int code = 0;
  int row = 0, col = 0;  // the opener's cell (clickedRow, clickedCol; for the search window the grid row)
  int listNo = 0;        // currentListNo
  bool operator==(const OpenedFor&) const = default;
};

struct ProgramState {
  // Folders, ending in "/".
  std::string clientFolder;          // the program folder, set once at start-up
  std::string dataFolder;            // derived from clientSettings[client::dataFolderPath]
  std::string filePath;              // the file a store procedure built or opened last
  std::string workPath1, workPath2;  // parts of filePath built by the workbook finders
  int datFileCount = 0;              // result of countDataFiles
  std::string dirEntry;              // last name of a folder listing (scratch)

  // Settings tables and the shared-file retry state (0 none, 1 one failed attempt, 2 two).
  SharedSettings sharedSettings;
  ClientSettings clientSettings;
  // Each settings file as this run last read or wrote it: its lines (line ends included) and the
  // table as it stood then. A save writes an entry the table did not change with the bytes the
  // file holds for it, so untouched entries keep NULs, blanks and foreign bytes.
  template <typename Table>
  struct SettingsImage {
    bool held = false;
    std::vector<std::string> lines;
    Table table;
  };
  SettingsImage<SharedSettings> sharedSettingsImage;
  SettingsImage<ClientSettings> clientSettingsImage;
  // The stamp of the shared file whose lines the image holds, with the file system's time before
  // it (none after a write): a load again takes the image's table while the file's stamp is this
  // one, settled, instead of reading the file again. A writer always reads it again.
  platform::FileStamp sharedSettingsStamp;
  // The user event (screen::Runtime::userEventToken) in which the shared file at this path was
  // last read, found unchanged or written under the lock: a load again in the same event (the
  // menu's gate, then the opened window's own) takes the image as that event saw it, asking
  // nothing of the file server.
  std::uint64_t sharedSettingsSeenInEvent = 0;
  std::string sharedSettingsSeenPath;
  // The data folder's file system time as last probed (paths.h, fileSystemTimeBefore), 0 for
  // none, and this PC's steady clock then: earlier than any stamp taken since, it serves every
  // later read until one found a file changed too lately for it and enough time has passed that a
  // new probe could settle it (fileSystemTimeWantedNs, 0 for none).
  std::int64_t fileSystemTimeNs = 0;
  std::int64_t fileSystemTimeSteadyNs = 0;
  std::int64_t fileSystemTimeWantedNs = 0;
  int ioErrorState = 0;
  int msgAnswer = 0;  // the answer of the last message box (Yes 6, No 7, OK 1)

  // Record files: counts, the page shown on the history and ledger screens, capacity.
  long long recordCapacity = 50010;  // the master files accept recordCapacity - 1 records
  // The capacity notice of each master file has been shown since a screen was last opened: it is
  // told once per opening of a screen, not at every action that opens the file again.
  bool historyCapacityTold = false;
  bool ledgerCapacityTold = false;
  long long historyCount = 0;
  long long ledgerCount = 0;
  // The user event (screen::Runtime::userEventToken) in which a lookup last counted the ledger
  // file, and the count it found: later lookups of that event take the count as it stands.
  std::uint64_t ledgerCountedInEvent = 0;
  long long ledgerCountAsCounted = -1;
  // User events begun (beginUserEvent; 0 before the first, and where no event runs), and the one in
  // which a take of the update lock gave up on another PC's hold: a reader's take waits no more in
  // it (paths.h, lockSharedFilesQuietly).
  std::uint64_t userEventsBegun = 0;
  mutable std::uint64_t updateLockBusyInEvent = 0;
  // One more than userEventsBegun of the event that opened a window (0: none): its quiet takes of
  // the update lock do not wait (paths.h, beginOpening).
  std::uint64_t openingInEvent = 0;
  // The user event that told a record file's opening as missing or refused, once: an opening that
  // opens it again in the same event (the index's upkeep, then the page), or opens the other record
  // file, tells it no more.
  std::uint64_t recordFileToldEvent = 0;
  long long historyTempCount = 0;
  long long ledgerTempCount = 0;
  long long currentHistoryNo = 0;
  long long currentLedgerNo = 0;
  int currentListNo = 0;  // the item list a list procedure works on

  // Record buffers and the history entry being shown or edited.
  HistoryRecord historyRecord;
  LedgerRecord ledgerRecord;
  HistoryEntry historyEntry;
  std::string workCommentText;  // the stored work comment (field 77 mirrors it on unpack)

  // Hand-over between windows and the unsaved-edit mark.
  int callerMode = 0;
  int modifiedFlag = 0;
  int inspectionSheetNo = 0;           // calendar row 1..5 whose inspection sheet the output window explains
  long long requestedRecordNo = 0;     // the record a list or search window hands to an entry screen
  int reopenFlag = 0;                  // 0: the entry screen left a stored record for a list; 1: a new page
  std::string copiedReportNo;          // report number of the record copied as a new page
  int clickedRow = 0, clickedCol = 0;  // the grid cell an open editor serves
  int rowKind = 0;                     // shared status slot of the entry screens
  int panelMode = 0;                   // scratch of the same-work grid and the specification panel
  std::string timeFrom, timeTo;        // first and last year of a year list (nenseltuei)
  // Day numbers of the history workbook's period, handed to the output.
  double historyOutputPeriodStart = 0, historyOutputPeriodEnd = 0;
  platform::DateTime timingStart;  // start of a load step or survey, for the elapsed-time display

  // The entry as typed when the history screen left for a quote from the ledger list, given back
  // by its load step, so unsaved edits survive the round trip.
  bool quoteEntryKept = false;
  HistoryEntry quoteKeptEntry;
  std::string quoteKeptComment;
  int quoteKeptModified = 0;
  // What the calendar results window takes from the history screen's calendar reflection.
  int calendarStartYear = 0, calendarStartMonth = 0;
  int historyYear = 0, historyMonth = 0;

  // Equipment survey, time computations, field checks and the file-error handler: the channels
  // these procedures share with their callers.
  std::string keyWord;           // input word of lookups and checks; the survey's MTBF result
  int lookupStatus = 0;          // status result of lookups and checks
  int specLabelBase = 0;         // first entry of the chosen detail-specification caption block
  int specSourceScreen = 0;      // which screen's specification button findSpecWorkbook colours
  int distinctCount = 0;         // 1 when the ledger machine is already among the same-work machines
  int timeValue = 0;             // 16 elapsed time, 17 work time not computable; else 0
  std::string fileErrorContext;  // what the screen was doing when a file operation failed
  // A data folder whose server takes no owner folder of the update lock, for the next telling of a
  // step given up.
  mutable std::string unkeptFolderToTell;
  mutable std::string unkeptFolderTold;
  // A data folder whose update lock could not be opened for writing (a share that gives this PC
  // read rights only), until a take succeeds (paths.h, dataFolderIsReadOnly).
  mutable std::string readOnlyDataFolder;
  std::string machineNoArg;  // survey inputs
  std::string mtbfStartTime;
  std::string calendarStartDate;
  int calendarMonths = 240;
  std::string workCountText, failureCountText, shortStopCountText;  // survey results
  std::string resultText, operatingRateText;
  std::array<std::string, 241> monthMarks{};  // row-6 mark of calendar months 1..240
  std::array<long long, 11> statTotals{};     // 0: MTTR, 1: 60 x MTBF

  // Item lists, list headings, ledger index, simple-history cache and history index: the tables
  // the pick lists and lookups read, and the channels of their procedures.
  ItemListTable<ListCode> listCode;
  ItemListTable<std::string> listText;
  std::array<bool, 31> itemListLoadFailed{};  // the list's file could not be read at the last load
  // The list's file was read cut short at the last load (ItemListFile::cut): not loaded, but no
  // damaged file either; it is read again at its next need.
  std::array<bool, 31> itemListCut{};
  // Each list file as loadAllItemLists last read it: its path, and the stamp its descriptor gave,
  // with the file system's time before it. The next load takes the list from here while the file's
  // stamp is that one, settled, and reads only the files that changed.
  struct ItemListRead {
    std::string path;
    platform::FileStamp stamp;
    std::shared_ptr<const ItemListFile> file;
  };
  std::array<ItemListRead, 31> itemListsRead{};
  // Whether a step takes list n from its file at its need (needItemLists), or as the last
  // loadAllItemLists left the tables: an editor's window loads them all and holds its edits there.
  bool itemListsAtNeed = true;
  // Whether the data folder was found set up (countDataFiles) since the lists were last put at
  // need: the first need asks, as a load does; a folder not set up leaves the tables as they are.
  std::optional<bool> itemListsFolderSetUp;
  // The user event (screen::Runtime::userEventToken) in which list n was last taken from its file
  // or found unchanged: a need again in that event asks nothing of the file server.
  std::array<std::uint64_t, 31> itemListSeenInEvent{};
  // The counts a load took from the list files of folder and could not store, another PC holding
  // the update lock, or gave a list a first start owes (item_lists.cpp): counts[n] stands for list
  // n over every reload of the shared settings, as the tables hold that list, while the shared file
  // still gives the count it had then (fileHad[n]) and until it is stored.
  struct UnstoredListCounts {
    std::string folder;
    std::array<std::string, 31> counts{};
    std::array<std::string, 31> fileHad{};
  };
  UnstoredListCounts unstoredListCounts;
  int wordAddedFlag = 0;  // 1 when the last add stored its word
  std::array<std::string, 101> historyColumnTitles{};
  std::array<std::string, 61> ledgerColumnTitles{};
  LedgerIndex ledgerIndex;
  // What the rows of ledgerIndex were made from (derived_proof.h): rows that do not stand for the
  // ledger as it is now are read again, never used or saved.
  SourceProof ledgerIndexProof;
  // Where a lookup that found no key file standing (ledger_keys.h) wants the key file's bytes made,
  // while it lasts: from the rows of the index file its load reads or its save writes.
  LedgerKeysMade* ledgerKeysWanted = nullptr;
  // The index file's proof as the last ledger write of this run took it off and carried it over
  // that write, for the index row's save that follows (storeLedgerIndexRow).
  struct LedgerIndexCarry {
    bool held = false;
    StoredProof proof;          // the file's proof, its source made the ledger after the write
    SourceProof before;         // what the proof stood for before the write (its count the ledger's)
    long long row = 0;          // the record written
    bool rowUnchanged = false;  // its indexed columns as they were: the index file stands as it is
  } ledgerIndexCarry;
  long long foundLedgerNo = 0;
  SimpleHistoryCache simpleHistoryCache;
  // What the rows of simpleHistoryCache were made from, as for the ledger index.
  SourceProof simpleHistoryCacheProof;
  HistoryIndex historyIndex;
  // What the rows of historyIndex were made from; the cache's proof file is their witness.
  SourceProof historyIndexProof;

  // Start-up values and run marks that the main menu sets and the other screens read.
  std::string editionText;                  // appended to the caption of every main screen
  std::array<std::string, 12> workArray{};  // scratch texts; element 0 holds the computer name
  int wordListLimit = 2100;
  // Where the next opening of each list starts (0: page 1); listReturnPos serves the history
  // list, ledgerListReturnPos the ledger list in all its modes, so one list never opens at a
  // position the other left.
  int listReturnPos = 0;
  int ledgerListReturnPos = 0;
  int recordCopiedFlag = 0;
  int loginRequired = 0;                   // 1 until a login code is accepted
  int menuLeftOnce = 0;                    // 1 once a main screen has been opened in this run
  bool dataFilesTried = false;             // the menu's load tried to make the missing data files
  // The data folder whose missing data files a start could not make because another PC held the
  // update lock: made at the first user event that finds the lock free (makeOwedDataFiles); until
  // then a list whose file is missing shows as a first start makes it.
  std::string dataFilesOwed;
  // The data folder whose owed files' making failed and was told: told once a run, tried again.
  std::string dataFilesOwedFailureTold;
  // The notices of pages a write under a lost hold may have gone over: read, told, owed
  // (overwrite_notices.h).
  OverwriteNoticesKept overwriteNotices;
  std::array<std::string, 12> mailList{};  // 1..3 daily-report, 4..11 important-work recipients
  std::string mailToText;                  // the recipients of the important-work mail being sent
  OpenedFor searchWindowOpenedFor;         // the last opening of the search and mail window
  OpenedFor keypadOpenedFor;               // the last opening of the keypad
  std::string keypadPreload;               // the opener's value for the keypad's readout
  std::string excelExt = ".xls";
  std::string excelMacroExt = ".xls";
  std::array<std::string, 5> calendarHeaders{};  // 1..4

  // The ledger screen's page state besides the buffer.
  int machineNoComposedFlag = 0;  // 1 once the machine number was composed from the code labels
  int pageTop = 0;
  std::string jobTypeWord;  // a job type handed on: the reverse lookup's key word, the calendar results'
  bool calendarStartNoticeShown = false;  // a bad calendar start is pointed out once per run

  // What the analysis conditions screen recorded for the analysis run.
  AnalysisConditions analysis;

  platform::FileSlots files;
};

}  // namespace store
