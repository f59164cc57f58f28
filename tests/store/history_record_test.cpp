/*
 * Pins the byte layout of a history record and the conversion between it and a HistoryEntry.
 * Packing writes entry fields and a separately passed work comment into fixed-width CP932 members;
 * unpacking cuts and trims them back into the entry and the comment. The tests look at raw offsets
 * as well as round trips, because a field moved in both directions alike would still round-trip
 * while records already on disk were misread. Field numbers and member numbers differ in places,
 * and some members are never written.
 */
#include "store/history_record.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp932.h"

namespace store {
namespace {

namespace f = historyField;

// Distinct short texts per field, so every member shows where its field went.
HistoryEntry distinctEntry() {
  HistoryEntry e;
  for (int k = 0; k < HistoryEntry::kFieldCount; ++k) e[k] = "F" + std::to_string(k);
  // Field 27 is stored twice, as the key date and at its own place, so it gets a real date.
  e[f::occurrenceDate] = "2024/03/31";
  return e;
}

// Offset and width count CP932 bytes of the record, not characters.
std::string member(const HistoryRecord& r, std::size_t offset, std::size_t width) {
  return std::string(r.bytes().substr(offset, width));
}

// Members lie as 60-byte, 28-byte and 120-byte texts starting at 0, 180 and 2448, then two
// reserved bytes. Fields 3 to 66 keep their number as 28-byte member; 78 to 87 move down ten, so
// field 78 sits at 180 + 28 * 68 = 2084.
TEST(HistoryRecord, PacksEveryFieldAtItsOffset) {
  static_assert(HistoryRecord::kLength == 3 * 60 + 81 * 28 + 10 * 120 + 2);
  HistoryEntry e = distinctEntry();
  HistoryRecord r;
  packHistoryRecord(e, "comment", r);
  ASSERT_EQ(r.bytes().size(), 3650u);

  EXPECT_EQ(member(r, 60, 60), platform::fixedField("F2", 60));
  EXPECT_EQ(member(r, 120, 60), platform::fixedField("comment", 60));
  EXPECT_EQ(member(r, 208, 28), platform::fixedField("2024/03/31", 28));  // key date = field 27
  for (int i = 3; i <= 66; ++i) {
    const std::string want = i == f::occurrenceDate ? "2024/03/31" : "F" + std::to_string(i);
    EXPECT_EQ(member(r, 180 + 28 * i, 28), platform::fixedField(want, 28)) << i;
  }
  EXPECT_EQ(member(r, 264, 28), platform::fixedField("F3", 28));
  EXPECT_EQ(member(r, 2028, 28), platform::fixedField("F66", 28));
  for (int i = 78; i <= 87; ++i)
    EXPECT_EQ(member(r, 180 + 28 * (i - 10), 28), platform::fixedField("F" + std::to_string(i), 28)) << i;
  EXPECT_EQ(member(r, 2084, 28), platform::fixedField("F78", 28));
  // Fields 67 and 88 follow that block as members 78 and 79, out of numeric order.
  EXPECT_EQ(member(r, 2364, 28), platform::fixedField("F67", 28));
  EXPECT_EQ(member(r, 2392, 28), platform::fixedField("F88", 28));
  // The 120-byte members start with field 89, then take fields 68 to 76.
  EXPECT_EQ(member(r, 2448, 120), platform::fixedField("F89", 120));
  for (int j = 1; j <= 9; ++j)
    EXPECT_EQ(member(r, 2448 + 120 * j, 120), platform::fixedField("F" + std::to_string(j + 67), 120)) << j;
  EXPECT_EQ(member(r, 3528, 120), platform::fixedField("F76", 120));
}

// Packing into a record that was read before must keep the bytes it has no field for, so a
// correction does not wipe them from the file.
TEST(HistoryRecord, MembersNeverSetAreCarriedThrough) {
  HistoryRecord r;
  std::string raw(3650, 'x');
  raw[3648] = '\x12';
  raw[3649] = '\x34';
  r.assign(raw);
  packHistoryRecord(distinctEntry(), "", r);
  EXPECT_EQ(member(r, 0, 60), std::string(60, 'x'));     // text60[0]
  EXPECT_EQ(member(r, 180, 28), std::string(28, 'x'));   // text28[0]
  EXPECT_EQ(member(r, 236, 28), std::string(28, 'x'));   // text28[2]
  EXPECT_EQ(member(r, 2056, 28), std::string(28, 'x'));  // text28[67]
  EXPECT_EQ(member(r, 2420, 28), std::string(28, 'x'));  // text28[80]
  EXPECT_EQ(member(r, 3648, 2), "\x12\x34");             // reservedInt16
  HistoryRecord fresh;                                   // a buffer never read into holds NULs there
  packHistoryRecord(distinctEntry(), "", fresh);
  EXPECT_EQ(member(fresh, 0, 60), std::string(60, '\0'));
}

TEST(HistoryRecord, RoundTripsEveryStoredField) {
  HistoryEntry in = distinctEntry();
  in[f::workComment] = "ignored";
  HistoryRecord r;
  packHistoryRecord(in, "作業コメント", r);

  HistoryEntry out;
  // Fields 0 and 90 have no place in the record, so unpacking must leave what the entry held.
  out[0] = "keep0";
  out[90] = "keep90";
  std::string comment;
  unpackHistoryRecord(r, out, comment);
  EXPECT_EQ(comment, "作業コメント");
  EXPECT_EQ(out[f::workComment], "作業コメント");
  EXPECT_EQ(out[0], "keep0");
  EXPECT_EQ(out[90], "keep90");
  // Field 1 comes back exactly as stored: the occurrence date padded to 28 characters.
  EXPECT_EQ(out[f::occurrenceDateKey], "2024/03/31" + std::string(18, ' '));
  for (int k = 2; k <= 89; ++k) {
    if (k == f::workComment) continue;
    EXPECT_EQ(out[k], in[k]) << k;
  }
}

// Most of the trimming happens while packing, but the subject keeps its blanks on disk and loses
// them when read.
TEST(HistoryRecord, TrimmingOnTheWayInAndOut) {
  HistoryEntry in;
  in[f::subject] = "  件名  ";
  in[f::occurrenceDateKey] = "1999/01/01";  // never stored: the key is field 27
  in[f::occurrenceDate] = " 2024/01/02 ";
  in[f::machineNo] = "  M-01  ";
  HistoryRecord r;
  packHistoryRecord(in, "  c  ", r);
  EXPECT_EQ(member(r, 60, 60), platform::fixedField("  件名  ", 60));  // subject stored untrimmed
  EXPECT_EQ(member(r, 120, 60), platform::fixedField("c", 60));
  EXPECT_EQ(member(r, 208, 28), platform::fixedField("2024/01/02", 28));
  EXPECT_EQ(member(r, 264, 28), platform::fixedField("M-01", 28));

  HistoryEntry out;
  std::string comment;
  unpackHistoryRecord(r, out, comment);
  EXPECT_EQ(out[f::subject], "件名");
  EXPECT_EQ(out[f::occurrenceDate], "2024/01/02");
}

// Twenty kana take 40 bytes in CP932, so a 28-byte member holds 14. With a leading "a", 13 kana
// end at byte 27 and the last byte becomes a blank.
TEST(HistoryRecord, LongTextIsCutAtAWholeCharacter) {
  HistoryEntry in;
  const std::string twenty = "あいうえおかきくけこさしすせそたちつてと";
  in[f::machineName] = twenty;
  in[f::factoryName] = "a" + twenty;  // 41 bytes: the 14th full-width character would straddle
  HistoryRecord r;
  packHistoryRecord(in, "", r);
  HistoryEntry out;
  std::string comment;
  unpackHistoryRecord(r, out, comment);
  EXPECT_EQ(out[f::machineName], "あいうえおかきくけこさしすせ");
  EXPECT_EQ(out[f::factoryName], "aあいうえおかきくけこさしす");
  EXPECT_EQ(member(r, 180 + 28 * 4 + 27, 1), " ");  // padded, not half a character
}

// storedHistoryText must predict what packing and unpacking give, so text can be compared with a
// stored record without writing one. The cut comes before the final trim: 27 digits and a blank
// fill the 28 bytes, and the blank then goes.
TEST(HistoryRecord, StoredTextIsWhatAReaderGetsBack) {
  const std::string thirty = "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ";
  const std::string seventy = "0123456789012345678901234567890123456789012345678901234567890123456789";
  struct Case {
    int field;
    std::string typed, stored;
  } cases[] = {
      {f::factoryName, "  第一工場  ", "第一工場"},
      {f::factoryName, "a" + thirty, "aあいうえおかきくけこさしす"},  // 41 bytes, cut before a half
      {f::shortStops, "123456789012345678901234567 ab", "123456789012345678901234567"},  // blank at the cut
      {f::subject, thirty + "x", thirty},                                                // 60 bytes
      {f::workComment, seventy, seventy.substr(0, 60)},                                  // 60 bytes
      {f::extraItem2, thirty, thirty.substr(0, 14 * 3)},                                 // 28 bytes
      {f::subjectDetail1, seventy + seventy, (seventy + seventy).substr(0, 120)},
      {f::url, seventy, seventy},
      {f::occurrenceDateKey, "  x  ", "x"},  // not stored from the entry: trimmed only
  };
  for (const Case& c : cases) {
    EXPECT_EQ(storedHistoryText(c.field, c.typed), c.stored) << c.field;
    HistoryEntry in;
    in[c.field] = c.typed;
    HistoryRecord r;
    packHistoryRecord(in, c.field == f::workComment ? c.typed : "", r);
    HistoryEntry out;
    std::string comment;
    unpackHistoryRecord(r, out, comment);
    // Width 0 marks a field not stored from the entry, here the key date, which has nothing to
    // read back.
    if (historyFieldWidth(c.field) != 0) {
      EXPECT_EQ(out[c.field], c.stored) << "read back, field " << c.field;
    }
  }
}

// Unpacking sets both the variable and field 77, but packing reads the variable alone. An edit
// made in field 77 is therefore overwritten with "old" at the next unpack; callers have to change
// the variable.
TEST(HistoryRecord, WorkCommentComesFromTheVariableNotField77) {
  HistoryRecord r;
  HistoryEntry e;
  std::string comment = "old";
  packHistoryRecord(e, comment, r);
  unpackHistoryRecord(r, e, comment);
  e[f::workComment] = "new in field 77";
  packHistoryRecord(e, comment, r);
  unpackHistoryRecord(r, e, comment);
  EXPECT_EQ(comment, "old");
  comment = "new";
  packHistoryRecord(e, comment, r);
  unpackHistoryRecord(r, e, comment);
  EXPECT_EQ(e[f::workComment], "new");
}

// A record area never filled holds NULs, which must read as empty text. The subject is cut at its
// first NUL and then trimmed, so three blanks also come back empty.
TEST(HistoryRecord, UnpackCutsMembersAtNul) {
  std::string raw(3650, '\0');
  const std::string machine = platform::toCp932("機械A");
  raw.replace(180 + 28 * 7, machine.size(), machine);
  raw.replace(60, 3, "   ");  // subject: blanks then NULs
  HistoryEntry e;
  std::string comment = "x";
  unpackHistoryRecord(std::string_view(raw), e, comment);
  EXPECT_EQ(e[f::machineName], "機械A");
  EXPECT_EQ(e[f::subject], "");
  EXPECT_EQ(comment, "");
  EXPECT_EQ(e[f::occurrenceDateKey], std::string(28, '\0'));  // field 1 is not cut
}

// The highest valid indexes are 80 for 28-byte members, 9 for 120-byte members and 90 for entry
// fields; each call here goes one past.
TEST(HistoryRecord, BadIndexesThrowInsteadOfOverrunning) {
  HistoryRecord r;
  EXPECT_THROW(r.text28(81), std::out_of_range);
  EXPECT_THROW(r.setText120(10, "x"), std::out_of_range);
  HistoryEntry e;
  EXPECT_THROW(e[91], std::out_of_range);
}

}  // namespace
}  // namespace store
