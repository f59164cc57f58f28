// The filters' rules without the window: ordering of the condition rows, the panel's clamped
// place, the history column translation, the field a condition reads from a stored record, the
// exact "contains" test, the unfinished-only mode, the not-found text and a failing scan.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "lists/list_filters.h"
#include "platform/files.h"
#include "platform/record_file.h"
#include "store/history_record.h"
#include "store/ledger_record.h"
#include "store/text_routines.h"

namespace lists {
namespace {

namespace hf = store::historyField;

// Packs through the same routine that stores a record, so the filter tests run on real record
// bytes. The work comment is handed to the pack apart from the entry, so a test sets it through
// the map like the other fields. The result is a copy, because bytes() views the local record r,
// which is gone on return.
std::string historyBytes(const std::map<int, std::string>& fields) {
  store::HistoryEntry e;
  for (const auto& [k, v] : fields) e[k] = v;
  store::HistoryRecord r;
  store::packHistoryRecord(e, e[hf::workComment], r);
  return std::string(r.bytes());
}

// Each case gives rows as typed (column, title, text) and as they must come out. Case one shows
// three rules together: a row without a column loses its title and text, a column number is padded
// to three characters ("12" becomes " 12"), and title and text are trimmed. Column 0 still takes
// part in the sort before it is emptied, so its blank row stands in front of column 4.
TEST(ConditionOrdering, RowsStandInRisingColumnOrderWithEmptyRowsBehind) {
  struct Case {
    const char* what;
    ConditionRows rows;
    ConditionRows ordered;
    // The column of each condition as a number, 0 where the row yields none.
    std::array<int, 3> columns;
  } cases[] = {
      {"only the last row filled",
       {{{"", "", ""}, {"", "x", "y"}, {"12", " 件名 ", "  A "}}},
       {{{" 12", "件名", "A"}, {}, {}}},
       {12, 0, 0}},
      {"9, 3, 5",
       {{{"9", "九", "c"}, {"3", "三", "a"}, {"5", "五", "b"}}},
       {{{" 3", "三", "a"}, {" 5", "五", "b"}, {" 9", "九", "c"}}},
       {3, 5, 9}},
      {"column 0 sorts first and is dropped: no filter column",
       {{{"0", "No", "7"}, {"4", "工場", "第一"}, {"", "", ""}}},
       {{{}, {" 4", "工場", "第一"}, {}}},
       {0, 4, 0}},
      {"a field number written back keeps its place",
       {{{" 77", "コメント", "済"}, {"2", "件名", "ポンプ"}, {"", "", ""}}},
       {{{" 2", "件名", "ポンプ"}, {" 77", "コメント", "済"}, {}}},
       {2, 77, 0}},
      {"a column without a text stays a row",
       {{{"6", "設備", ""}, {"", "", ""}, {"3", "機番", "M-1"}}},
       {{{" 3", "機番", "M-1"}, {" 6", "設備", ""}, {}}},
       {3, 6, 0}},
  };
  for (const Case& c : cases) {
    // Rows and conditions come from one call and must stay in step: condition p carries the column
    // and text of row p. A caller may therefore show the one and test with the other.
    const OrderedConditions out = orderConditionRows(c.rows);
    for (std::size_t p = 0; p < 3; ++p) {
      EXPECT_EQ(out.rows[p].column, c.ordered[p].column) << c.what << ", row " << p;
      EXPECT_EQ(out.rows[p].title, c.ordered[p].title) << c.what << ", row " << p;
      EXPECT_EQ(out.rows[p].text, c.ordered[p].text) << c.what << ", row " << p;
      EXPECT_EQ(out.conditions[p].column, c.columns[p]) << c.what << ", condition " << p + 1;
      EXPECT_EQ(out.conditions[p].text, c.ordered[p].text) << c.what << ", condition " << p + 1;
    }
  }
}

// Left is held between 500 and 14160 in both phases, and top never goes below 0. The lower edge
// depends on the phase: a press at 8500 keeps its place while a drop there goes back to 8040. A
// press at 8640 is pulled to 8040 as well.
TEST(ConditionPanel, DraggedPanelStaysOnTheScreen) {
  struct Case {
    int x, y;
    bool drop;
    int left, top;
  } cases[] = {
      {0, 100, true, 500, 100},        {-40, -5, false, 500, 0},        {14160, 10, false, 14160, 10},
      {20000, 10, true, 14160, 10},    {3000, 8500, false, 3000, 8500}, {3000, 8500, true, 3000, 8040},
      {3000, 8640, false, 3000, 8040}, {3000, 8039, true, 3000, 8039},
  };
  for (const Case& c : cases) {
    const PanelPlace p = clampConditionPanel(c.x, c.y, c.drop);
    EXPECT_EQ(p.left, c.left) << c.x << "," << c.y << (c.drop ? " drop" : " press");
    EXPECT_EQ(p.top, c.top) << c.x << "," << c.y << (c.drop ? " drop" : " press");
  }
}

// The translation may be applied once only. Column 53 gives field 56, but 56 taken as a column
// gives 77. Results such as 77 and 88 map to themselves, so those can be passed in again without
// harm.
TEST(HistoryColumns, EachListColumnTestsTheFieldItShowsAndFieldsAreNotTranslatedAgain) {
  struct Case {
    int column;
    // Changes the answer for column 58 in these cases: field 67 with the extra lists on, 58
    // without them.
    bool extraLists;
    int field;
  } cases[] = {
      {1, false, 1},   {2, false, 2},   {52, false, 52}, {53, false, 56}, {54, false, 57},
      {55, false, 58}, {56, false, 77}, {57, false, 62}, {58, false, 58}, {58, true, 67},
      {59, false, 88}, {60, false, 68}, {61, false, 61}, {77, true, 77},  {88, false, 88},
  };
  for (const Case& c : cases)
    EXPECT_EQ(historyFieldOfColumn(c.column, c.extraLists), c.field)
        << c.column << (c.extraLists ? " extra" : "");
}

// The filter reads fields straight from the record bytes; it must read what the unpack gives.
TEST(HistoryFilterValue, EveryStoredFieldReadsAsTheUnpackGivesIt) {
  store::HistoryEntry e;
  // A different text in each field, so a read at a wrong offset shows up as another field's
  // number.
  for (int k = 1; k <= 89; ++k) e[k] = "値" + std::to_string(k);
  store::HistoryRecord r;
  store::packHistoryRecord(e, e[hf::workComment], r);
  store::HistoryEntry back;
  std::string comment;
  store::unpackHistoryRecord(r, back, comment);
  // One string serves all the calls, so each call has to replace what the call before left in it.
  std::string value;
  for (int k = 1; k <= 89; ++k) {
    // This field is left out of the comparison because the filter does not read it alone: the
    // detail fields that follow are joined to it, which is checked after the loop.
    if (k == hf::subjectDetail1) continue;
    historyFilterValue(r.bytes(), k, value);
    EXPECT_EQ(value, store::cutAtNulAndTrim(back[k])) << "field " << k;
  }
  historyFilterValue(r.bytes(), hf::subjectDetail1, value);
  EXPECT_EQ(value, "値68値69値70");
  // 90 lies past the last field filled. The string still holds the joined details here, so the
  // empty result shows that it is cleared and not just left alone.
  historyFilterValue(r.bytes(), 90, value);
  EXPECT_EQ(value, "");
}

// Nothing is folded before the comparison: full and half width, upper and lower case, hiragana and
// katakana all count as different. 軸受の摩耗 is stored in two detail fields and is found only because
// they are joined before the test. A text longer than the match (摩耗する) and an empty field both
// give no hit.
TEST(HistoryFilter, ContainsIsExactAboutWidthCaseAndKana) {
  const std::string record = historyBytes({{hf::subject, "ポンプＡ異音 abc"},
                                           {hf::machineNo, "A-01-02"},
                                           {hf::subjectDetail1, "軸受の"},
                                           {hf::subjectDetail2, "摩耗"}});
  struct Case {
    int field;
    const char* text;
    bool hit;
  } cases[] = {
      {hf::subject, "ポンプ", true},
      {hf::subject, "ポンプＡ異音 abc", true},
      {hf::subject, "ﾎﾟﾝﾌﾟ", false},
      {hf::subject, "ぽんぷ", false},
      {hf::subject, "A", false},
      {hf::subject, "Ａ", true},
      {hf::subject, "ABC", false},
      {hf::subject, "ａｂｃ", false},
      {hf::subject, "abc", true},
      {hf::machineNo, "A-01", true},
      {hf::machineNo, "a-01", false},
      {hf::subjectDetail1, "軸受の摩耗", true},
      {hf::subjectDetail1, "摩耗する", false},
      {hf::phenomenon, "異音", false},
  };
  std::string scratch;
  for (const Case& c : cases) {
    // One condition in the first place, two empty ones behind it, and the unfinished-only mode
    // off.
    HistoryFilter f{{{{c.field, c.text}, {}, {}}}, false};
    EXPECT_EQ(historyRecordPasses(record, f, scratch), c.hit) << c.field << " " << c.text;
  }
}

// The conditions are joined by "and". One that lacks its text or its column is skipped and does
// not fail the record, so a filter with three empty conditions passes every record.
TEST(HistoryFilter, EveryApplicableConditionMustHoldAndTheOthersAreIgnored) {
  const std::string record = historyBytes({{hf::subject, "異音"}, {hf::factoryName, "第一工場"}});
  struct Case {
    FilterConditions conditions;
    bool hit;
  } cases[] = {
      {{{{2, "異音"}, {4, "第一"}, {}}}, true},
      {{{{2, "異音"}, {4, "第二"}, {}}}, false},
      {{{{2, ""}, {4, "第一"}, {}}}, true},      // no text: not tested
      {{{{0, "異音"}, {4, "第一"}, {}}}, true},  // no column: not tested
      {{{{}, {}, {}}}, true},
  };
  std::string scratch;
  for (const Case& c : cases) {
    EXPECT_EQ(historyRecordPasses(record, {c.conditions, false}, scratch), c.hit)
        << c.conditions[0].column << c.conditions[0].text << "/" << c.conditions[1].text;
  }
}

// The state is compared as a number: an empty state and a text such as 完 do not count as one or
// more.
TEST(HistoryFilter, UnfinishedOnlyTakesCompletionStateOneOrMore) {
  const std::pair<const char*, bool> cases[] = {{"", false}, {"0", false}, {"1", true},
                                                {"2", true}, {"3", true},  {"完", false}};
  std::string scratch;
  for (const auto& [state, hit] : cases) {
    const std::string record = historyBytes({{hf::subject, "点検"}, {hf::completionState, state}});
    EXPECT_EQ(historyRecordPasses(record, {{}, true}, scratch), hit) << "state " << state;
    // The mode is added to the conditions and does not replace them: a condition that holds leaves
    // the state to decide, and the one below that fails rejects the record in any state.
    EXPECT_EQ(historyRecordPasses(record, {{{{2, "点検"}, {}, {}}}, true}, scratch), hit)
        << "state " << state;
    EXPECT_FALSE(historyRecordPasses(record, {{{{2, "修理"}, {}, {}}}, true}, scratch)) << "state " << state;
  }
}

// Column 2 tests field 1, the factory name, so the same text asked of column 3 finds nothing.
// Column 99 has no field behind it and fails the record; it is not skipped as an empty condition
// would be.
TEST(LedgerFilter, ConditionOnColumnCTestsFieldCMinusOne) {
  store::LedgerRecord r;
  r.setField(store::ledgerField::factoryName, "第一工場");
  r.setField(store::ledgerField::jobType, "機械");
  r.setField(store::ledgerField::opportunityLossPerHour, "2500");
  struct Case {
    FilterConditions conditions;
    bool hit;
  } cases[] = {
      {{{{2, "第一"}, {}, {6, "機械"}}}, true},
      {{{{2, "第一"}, {}, {6, "電気"}}}, false},
      {{{{3, "第一"}, {}, {}}}, false},
      {{{{20, "2,500"}, {}, {}}}, false},  // the list shows separators; the field holds digits
      {{{{20, "250"}, {}, {}}}, true},
      {{{{99, "x"}, {}, {}}}, false},
  };
  std::string scratch;
  for (const Case& c : cases)
    EXPECT_EQ(ledgerRecordPasses(r.bytes(), c.conditions, scratch), c.hit)
        << c.conditions[0].column << " " << c.conditions[0].text;
}

// All three conditions contribute, empty ones too: "abc" with two empty conditions gives abc and
// three full-width blanks, one for each condition. The column numbers do not appear in the text.
TEST(FilterMessages, NotFoundTextIsEachConditionWithAFullWidthBlankThenTheSentence) {
  EXPECT_EQ(notFoundMessage({{{2, "abc"}, {}, {}}}, "　のデータ絞り込みで対象データが見つかりません。"),
            "abc　　　\r　のデータ絞り込みで対象データが見つかりません。");
  EXPECT_EQ(notFoundMessage({{{2, "a"}, {3, "b"}, {4, "c"}}}, "X"), "a　b　c　\rX");
}

TEST(FilterScan, ARecordThatCannotBeReadStopsTheScan) {
  // Default-constructed and never opened, so the first read has to fail.
  const platform::RecordFile closed;
  // The failure must come out as an exception. An empty result would look to the caller like a
  // filter without hits.
  EXPECT_THROW(scanRecords(closed, 1, 10, [](std::string_view) { return true; }), platform::FileError);
  EXPECT_THROW(rescanRecords(closed, {1, 2}, [](std::string_view) { return true; }), platform::FileError);
}

}  // namespace
}  // namespace lists
