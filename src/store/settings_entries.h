/*
 * Gives names to positions in the two settings tables. An entry's number is also its line in the
 * settings file, so renumbering a constant would make existing files be read under the wrong name.
 * The client and shared tables count separately: entry 35 is one thing in the first and another in
 * the second. Where entries form a run, a small function turns a position in the run into the
 * entry number, without checking its range.
 */
#pragma once
// Every entry of the two settings tables by name, so no code writes a bare entry number.
// Values are texts; read a switch or a number with SettingsTable::number / isOn.
namespace store {

// Per-PC table (clientSettings): entries 1..100 are written, 1..50 read back.
namespace client {
// Entries 51..100 are not parsed into the table, but loading keeps their lines, and a save writes
// them back byte for byte while the table's value is unchanged.
inline constexpr int kLastWritten = 100;
// A file with fewer lines than this does not count as loaded: no image of it is taken, though
// entries already read stay in the table.
inline constexpr int kLastRead = 50;

inline constexpr int dataFolderPath = 1;
inline constexpr int firstStartDone = 2;  // "1" once the first start has written its values
inline constexpr int dataFolderIsSeparate = 3;
inline constexpr int previousDataFolder = 4;
inline constexpr int userLogoShown = 6;
// Read through store::userLogoOffset, which takes 0..3000 and treats anything else as 0.
inline constexpr int userLogoOffset = 7;
// Recipient k (1..8) of the important-work mail is entry 9 + k.
inline constexpr int importantWorkMailAddresses = 10;
inline constexpr int importantWorkMailAddressCount = 8;
constexpr int importantWorkMailAddress(int k) {
  // k = 1 gives 10 and k = 8 gives 17. A k of 11 would already land on the first daily-report
  // address, 20.
  return importantWorkMailAddresses - 1 + k;
}
// Recipient k (1..3) of the daily-report mail is entry 19 + k.
inline constexpr int dailyReportMailAddresses = 20;
inline constexpr int dailyReportMailAddressCount = 3;
constexpr int dailyReportMailAddress(int k) {
  // k = 1..3 gives 20..22.
  return dailyReportMailAddresses - 1 + k;
}
inline constexpr int templateFolderOnDataSide = 26;
inline constexpr int imageFolderOnDataSide = 27;
inline constexpr int helpButtonsHidden = 28;
inline constexpr int adminRights = 29;
inline constexpr int elapsedTimeDisplay = 31;
inline constexpr int stopAllClientsOwner = 32;
inline constexpr int lastHistoryExcelStartDate = 33;
inline constexpr int dataBackupEnabled = 34;
inline constexpr int viewOnlyClient = 35;
inline constexpr int commonDocumentsEnabled = 36;
inline constexpr int restrictedMenu = 37;
inline constexpr int analysisButtonsHidden = 39;
inline constexpr int excelGeneralFormat = 40;
inline constexpr int sameWorkBatchSelect = 41;
inline constexpr int machineSelectFromEquipmentTable = 42;
inline constexpr int lastAnalysisStartYearMonth = 43;
inline constexpr int analysisExcludeUnfinished = 44;
// The highest client entry named here; loading still reads on to 50.
inline constexpr int listShrinkRange = 46;
}  // namespace client

// Shared table (sharedSettings): entries 1..300 are written, 1..200 read back.
namespace shared {
// A save writes this many lines, so 201..300 survive it as the lines last read, though they are
// not parsed.
inline constexpr int kLastWritten = 300;
// A shared file with fewer lines is treated as a failed read and leads to the retry question.
// Raising this number makes shorter files fail.
inline constexpr int kLastRead = 200;

// Entry n (2..5, 7..14, 16..29) holds the entry count of item list n (words + 1).
constexpr int itemListCount(int listNo) {
  // The list number is the entry number itself. That is why 1, 6 and 15 cannot be lists: those
  // entries hold stopAllClients, deviceClassListMaxEnabled and deviceClassListMax.
  return listNo;
}

// Switches and values.
inline constexpr int stopAllClients = 1;
inline constexpr int deviceClassListMaxEnabled = 6;
inline constexpr int deviceClassListMax = 15;
inline constexpr int occurrenceTimeCapture = 34;
// Only a whole number in 1900..9999 is used; defaultInstallationYear returns an empty text for the
// rest.
inline constexpr int installationYearDefault = 35;
inline constexpr int detailTextRowHeight = 38;
inline constexpr int detailTextColumnWidth = 39;
inline constexpr int calendarStartYearMonth = 40;
inline constexpr int mtbfStartYearMonth = 41;
inline constexpr int historyDetailExcelLayout = 43;
// Taken as a whole number from 0 to kMaxLabourAmount; otherwise the rate counts as unset.
inline constexpr int standardLabourRate = 44;
inline constexpr int mailFunction = 50;
inline constexpr int reportSpecSection = 51;
inline constexpr int explanationPictures = 52;
inline constexpr int sameWorkMachineCount = 53;
inline constexpr int dailyReportFunction = 54;
inline constexpr int dailyReportStartTime = 55;
inline constexpr int mtbfBasis = 57;
inline constexpr int wideEquipmentPicture = 62;
inline constexpr int inspectionSheetOutput = 63;
inline constexpr int loginPasswordRequired = 66;
inline constexpr int personalSpecWorkbook = 70;
inline constexpr int workRequestFunction = 74;
inline constexpr int workItemRestriction = 76;
inline constexpr int swapNextPrevButtons = 77;
inline constexpr int userSpecialNaming = 79;
inline constexpr int ledgerSpecHeadingSet = 80;
inline constexpr int dailyReportDateBasis = 82;
inline constexpr int extraHistoryListsEnabled = 84;
inline constexpr int personalLedgerHistoryWorkbooks = 85;
inline constexpr int workTimeCapture = 87;
inline constexpr int locationListMax = 89;
inline constexpr int jobTypeLinkedItems = 90;
inline constexpr int entryScreenInitialMode = 91;
inline constexpr int equipmentChoiceFromData = 92;
inline constexpr int lastIndexRebuildDate = 93;
// Gets a built-in caption when empty after a shared read or write, as do the eight captions of
// template 1.
inline constexpr int detailMajorItemCaption = 95;
inline constexpr int filterStartEmpty = 128;
inline constexpr int sameWorkHistoryCopy = 130;
inline constexpr int unneededReportMaxKb = 137;
inline constexpr int machineNameColumnWidth = 138;
inline constexpr int excelPeriodByOccurrence = 144;
inline constexpr int excelPeriodByCompletion = 145;
inline constexpr int excelPeriodByWorkStart = 146;
inline constexpr int excelPeriodByWorkEnd = 147;
inline constexpr int plannedWorkAltOutput = 148;
inline constexpr int excelExtensionMode = 149;
inline constexpr int importFolder = 150;
inline constexpr int schedulePeriod = 151;
inline constexpr int scheduleContentColumnWidth = 166;
inline constexpr int historyUrlLink = 167;
inline constexpr int machineNumberCheck = 168;
inline constexpr int userSpecialRegistration = 169;
// The highest shared entry named here; 171..200 are read into the table as well.
inline constexpr int detailSpecRegistration = 170;

// Renamable item captions.
inline constexpr int locationLevel1Caption = 30;
inline constexpr int locationLevel2Caption = 31;
inline constexpr int locationLevel3Caption = 32;
inline constexpr int locationLevel4Caption = 33;
// Captions share one numbering with the switches above: 36 lies between installationYearDefault
// (35) and detailTextRowHeight (38). A new entry must be checked against both groups.
inline constexpr int importanceCaption = 36;
inline constexpr int extraWorkItem1Caption = 45;
inline constexpr int subjectDetailCaption = 46;
inline constexpr int causeDetailCaption = 47;
inline constexpr int actionDetailCaption = 48;
inline constexpr int majorClassCaption = 59;
inline constexpr int middleClassCaption = 60;
inline constexpr int minorClassCaption = 61;
inline constexpr int applicableLawCaption = 64;
inline constexpr int causeHardCaption = 68;
inline constexpr int causeSoftCaption = 69;
inline constexpr int serialNumberCaption = 71;
inline constexpr int manufactureDateCaption = 72;
inline constexpr int assetNumberCaption = 73;
inline constexpr int makerModelCaption = 75;
inline constexpr int workCommentCaption = 78;
inline constexpr int sparePartsCaption = 86;
inline constexpr int installYearCaption = 88;
inline constexpr int equipmentMakerCaption = 94;
inline constexpr int planKindCaption = 129;
inline constexpr int extraWorkItem2Caption = 136;
inline constexpr int workItemCaption = 139;
inline constexpr int workTypeCaption = 140;
inline constexpr int stopStatusCaption = 141;
inline constexpr int phenomenonCaption = 142;
inline constexpr int countermeasureCaption = 143;
inline constexpr int jobTypeCaption = 152;
inline constexpr int maintenanceTimingCaption = 153;
inline constexpr int personInChargeCaption = 154;
inline constexpr int contractorCaption = 155;
inline constexpr int maintenanceMethodCaption = 156;
inline constexpr int subjectCaption = 157;
inline constexpr int machineNumberCaption = 158;
inline constexpr int stopTimeCaption = 159;
inline constexpr int workTimeCaption = 160;
inline constexpr int workStartDateCaption = 161;
inline constexpr int workEndDateCaption = 162;
inline constexpr int plannedBudgetCaption = 164;
inline constexpr int actualBudgetCaption = 165;

// Detail-specification captions: four templates of eight captions.
inline constexpr int detailSpecCaptions = 96;
inline constexpr int detailSpecTemplateCount = 4;
// detailSpecCaption has the same 8 written out, so the two must change together.
inline constexpr int detailSpecCaptionsPerTemplate = 8;
// Caption k (1..8) of template t (1..4).
constexpr int detailSpecCaption(int t, int k) {
  // Template 1 starts at 96 and template 2 at 104; the last caption, t = 4 and k = 8, is 96 + 24 +
  // 7 = 127.
  return detailSpecCaptions + 8 * (t - 1) + (k - 1);
}
}  // namespace shared

}  // namespace store
