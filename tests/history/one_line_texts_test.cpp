// The subject and work-comment editor: Enter stores the text as the record keeps it and goes on
// from the subject to the comment; what was typed without Enter is dropped by the next click.
#include <gtest/gtest.h>

#include <string>

#include "field_entry_fixture.h"
#include "store/shared_messages.h"

namespace history::testing {
namespace {

// Each test starts from one stored record with a filled subject, comment and work item, opened as
// record 1 with caller mode 81, so both cells hold text before the editor is used.
class OneLineTexts : public FieldEntryTest {
 protected:
  HistoryEntryScreen& openStored() {
    writeListsAndSettings({});
    // The subject is written with two leading blanks, yet the last test finds it in the state
    // without them.
    addHistory({{hf::subject, "  ポンプ異音"}, {hf::workComment, "交換済み"}, {hf::workItem, "故障修理"}});
    start();
    return openAsTheMenuDoes(81, 1);
  }
};

TEST_F(OneLineTexts, EnterOnTheSubjectStoresItAndGoesOnToTheComment) {
  // Thirty-one kana of three bytes each in UTF-8; substr(0, 30 * 3) cuts after the thirtieth,
  // which takes two bytes per character in the files' code page, so 60 in all.
  const std::string thirtyOne = "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほま";
  struct Case {
    std::string subject, storedSubject, comment, storedComment;
  } cases[] = {
      {"  新しい件名  ", "新しい件名", " 部品交換 ", "部品交換"},
      {thirtyOne.substr(0, 30 * 3), thirtyOne.substr(0, 30 * 3), thirtyOne.substr(0, 30 * 3),
       thirtyOne.substr(0, 30 * 3)},  // 60 bytes: the whole field
      {"", "", "", ""},
  };
  HistoryEntryScreen& f = openStored();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subject);
    // Cleared in each round, so the 1 expected below comes from this round's Enter and not from an
    // earlier one.
    state().modifiedFlag = 0;
    f.sf5grid6.click(0, 0);
    EXPECT_EQ(state().callerMode, 57);
    EXPECT_TRUE(f.Text1.visible);
    EXPECT_EQ(f.Text1.left, 6000);
    EXPECT_EQ(f.Text1.width, 6195);
    // From the second round on, this is the text the round before stored.
    EXPECT_EQ(f.Text1.text(), f.sf5grid6.textMatrix(0, 0));
    typeAndEnter(f.Text1, c.subject);
    EXPECT_EQ(state().historyEntry[hf::subject], c.storedSubject);
    EXPECT_EQ(f.sf5grid6.textMatrix(0, 0), c.storedSubject) << "the cell shows what will be stored";
    EXPECT_EQ(f.sf5grid6.focusRect, 2);
    EXPECT_EQ(state().modifiedFlag, 1);

    // No click stands between the two edits: the Enter on the subject has itself moved Text1 to
    // the comment cell.
    EXPECT_EQ(state().callerMode, 62) << "straight on to the comment";
    EXPECT_TRUE(f.Text1.visible);
    EXPECT_EQ(f.Text1.left, 12240);
    EXPECT_EQ(f.Text1.text(), f.MSFlexGrid3.textMatrix(0, 0));
    typeAndEnter(f.Text1, c.comment);
    // The comment is held twice, in workCommentText and in the record's field, and Enter has to
    // bring both to the same trimmed text.
    EXPECT_EQ(state().workCommentText, c.storedComment);
    EXPECT_EQ(state().historyEntry[hf::workComment], c.storedComment);
    EXPECT_EQ(f.MSFlexGrid3.textMatrix(0, 0), c.storedComment);
    EXPECT_FALSE(f.Text1.visible);
    EXPECT_EQ(f.Text1.text(), "");
  }
}

// A text the field cannot hold is refused with a message naming the limit, or the character the
// files cannot hold; nothing is stored and the editor keeps the text for a correction.
TEST_F(OneLineTexts, TooLongOrUnstorableTextIsRefusedAndNothingIsStored) {
  // Thirty-one kana need 62 bytes, two more than the field holds.
  const std::string thirtyOne = "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほま";
  struct Case {
    bool subject;
    std::string typed, message;
  } cases[] = {
      {true, thirtyOne, store::msg::typedTextTooLong(60)},
      {true, std::string(200, 'x'), store::msg::typedTextTooLong(60)},
      {true, "ポンプ\xF0\x9F\x94\xA7交換", store::msg::notInCodePage()},
      {false, thirtyOne + "x", store::msg::typedTextTooLong(60)},
      {false, "\xF0\x9F\x98\x80", store::msg::notInCodePage()},
  };
  HistoryEntryScreen& f = openStored();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Copies rather than references, since they are compared after the Enter that could change the
    // fields.
    const std::string subject = state().historyEntry[hf::subject];
    const std::string comment = state().historyEntry[hf::workComment];
    state().modifiedFlag = 0;
    (c.subject ? f.sf5grid6 : f.MSFlexGrid3).click(0, 0);
    // Planned before the Enter, because the box comes up while that key is handled.
    messages.expect("登録確認", c.message);
    typeAndEnter(f.Text1, c.typed);
    EXPECT_EQ(state().historyEntry[hf::subject], subject);
    EXPECT_EQ(state().historyEntry[hf::workComment], comment);
    EXPECT_EQ(state().modifiedFlag, 0);
    EXPECT_TRUE(f.Text1.visible) << "the editor stays open with the text";
    // Three bytes are one whole kana or three ASCII letters; for the emoji they are the first
    // three of its four.
    EXPECT_EQ(f.Text1.text().substr(0, 3), c.typed.substr(0, 3));
    EXPECT_EQ(state().callerMode, c.subject ? 57 : 62) << "no moving on";
  }
}

TEST_F(OneLineTexts, TheCaretFollowsTheTrimmedTextAndAnotherClickDropsWhatWasTyped) {
  HistoryEntryScreen& f = openStored();
  // The blanks go into the cell alone, so the two lengths differ: 7 characters with them, 5
  // without.
  run([](HistoryEntryScreen& s) { s.sf5grid6.setTextMatrix(0, 0, "  ポンプ異音"); });
  f.sf5grid6.click(0, 0);
  EXPECT_EQ(f.Text1.selStart(), 5) << "the length of the text without its blanks, not its end";
  // Typed with no Enter, so the click on the comment cell has to leave the stored subject alone.
  f.Text1.userEdit("捨てる件名");
  f.MSFlexGrid3.click(0, 0);
  EXPECT_EQ(state().historyEntry[hf::subject], "ポンプ異音");
  EXPECT_EQ(f.Text1.text(), "交換済み");
  EXPECT_EQ(state().callerMode, 62);
  run([](HistoryEntryScreen& s) { s.Picture1.visible = true; });
  f.Text1.typeKey('a');
  EXPECT_FALSE(f.Picture1.visible) << "typing closes an open pick list";
  // The letter lands at the end because the caret was set to 4, the length of a comment without
  // blanks.
  EXPECT_EQ(f.Text1.text(), "交換済みa");
}

}  // namespace
}  // namespace history::testing
