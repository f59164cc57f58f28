// Renaming the captions: with the naming switch on, each label opens its editor over the caption
// with the stored text; only a Yes stores the new text in the shared settings file, the heading
// table and on the screen. The work start date's rename goes on to the work end date's.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "history_fixture.h"

namespace history::testing {
namespace {

const std::string kItemTail = "　項目名称を変更しますか？　";

class CaptionRenaming : public HistoryScreenTest {
 protected:
  // The loops call this once per case without app.reset(). Label68's case expects 機器番号 again right
  // after Label9's case has renamed the same shared entry, so each call has to put the settings
  // back to their starting captions.
  HistoryEntryScreen& openWith(const char* naming) {
    writeShared({{sh::userSpecialNaming, naming}, {sh::workTimeCaption, "作業時間"}});
    addHistory({{hf::workItem, "定期点検"}});
    start();
    return open(0);
  }
  // Replaces the text as a user would and then presses Enter, which is what raises the question.
  // The expected message therefore has to be queued before this is called.
  void type(screen::TextBox& t, const std::string& text) {
    t.userEdit(text);
    t.typeKey(kEnter);
  }
};

// One label with the editor placement it causes and the places its caption is kept: "entry"
// indexes the shared settings, "title" indexes historyColumnTitles. Label9 and Label68 carry
// identical values because both rename the machine number caption.
struct Text6Case {
  const char* label;
  int entry;
  const char* old;
  int title;
  int top, left, width, height;  // height -1: left as it was
  // Where the caption shows on the screen.
  std::function<std::string(HistoryEntryScreen&)> shown;
  // Width of Text6 once a Yes has closed it. It is 1815 in each case, also where the editor opened
  // at 1300 or 1960, so the width set for one label must not remain for the next use.
  int widthAfter;
};

// Each case renames twice on the same screen: first answered No, which must leave the screen, the
// settings in memory and the file alone, then answered Yes, which must change the screen, the
// heading table and the file.
TEST_F(CaptionRenaming, EachLabelRenamesItsCaptionOnlyOnYes) {
  const Text6Case cases[] = {
      {"Label59", sh::subjectCaption, "件 名", 2, 2080, 4560, 1300, -1,
       [](HistoryEntryScreen& f) { return f.Label59.caption; }, 1815},
      {"Label34", sh::stopTimeCaption, "停止時間", 16, 5600, 8440, 1960, 365,
       [](HistoryEntryScreen& f) { return f.SF5Grid3.textMatrix(9, 0); }, 1815},
      {"Label35", sh::workTimeCaption, "作業時間", 52, 3920, 13480, 1800, 365,
       [](HistoryEntryScreen& f) { return f.sf5Grid7.textMatrix(2, 0); }, 1815},
      {"Label9", sh::machineNumberCaption, "機器番号", 3, 3142, 120, 1520, 300,
       [](HistoryEntryScreen& f) { return f.SF5grid1.textMatrix(1, 0); }, 1815},
      {"Label68", sh::machineNumberCaption, "機器番号", 3, 3142, 120, 1520, 300,
       [](HistoryEntryScreen& f) { return f.SF5grid1.textMatrix(1, 0); }, 1815},
      {"Label36", sh::workCommentCaption, "作業コメント", 66, 1560, 12240, 1815, -1,
       [](HistoryEntryScreen& f) { return f.Label36.caption; }, 1815},
  };
  for (const Text6Case& c : cases) {
    SCOPED_TRACE(c.label);
    HistoryEntryScreen& f = openWith("1");
    auto& label = dynamic_cast<screen::Label&>(*f.findControl(c.label));
    // Taken before the click, because the cases with height -1 require the click to leave the
    // editor's height as it stood, whatever an earlier use had set.
    const int heightBefore = f.Text6.height;
    const std::string shownBefore = c.shown(f);

    label.click();
    ASSERT_TRUE(f.Text6.visible);
    EXPECT_EQ(f.Text6.text(), c.old);
    EXPECT_EQ(f.Text6.top, c.top);
    EXPECT_EQ(f.Text6.left, c.left);
    EXPECT_EQ(f.Text6.width, c.width);
    EXPECT_EQ(f.Text6.height, c.height < 0 ? heightBefore : c.height);
    // The text is typed below with a blank on both sides, yet the question must show it without
    // them: " 新名称 " is asked as 新名称.
    messages.expect(kConfirm, std::string("新名称") + kItemTail, screen::vbNo);
    state().ioErrorState = 0;  // a settings reload between the click and Enter
    type(f.Text6, " 新名称 ");
    EXPECT_FALSE(f.Text6.visible);
    EXPECT_EQ(c.shown(f), shownBefore);
    // The loaded settings and the raw file are checked separately, since a caption changed only in
    // memory would look right until the next load.
    EXPECT_EQ(state().sharedSettings[c.entry], c.old);
    EXPECT_EQ(rawSharedEntry(c.entry), c.old);

    label.click();
    EXPECT_EQ(f.Text6.text(), c.old) << "the stored caption again";
    messages.expect(kConfirm, std::string("新名称") + kItemTail, screen::vbYes);
    type(f.Text6, "新名称");
    EXPECT_FALSE(f.Text6.visible);
    EXPECT_EQ(f.Text6.width, c.widthAfter);
    EXPECT_EQ(c.shown(f), "新名称");
    EXPECT_EQ(state().historyColumnTitles[static_cast<std::size_t>(c.title)], "新名称");
    // Title 54 begins with the same characters as title 52, 作業時間, which Label35 renames. A
    // replacement that matched on the beginning of the text instead of the index would damage it.
    EXPECT_EQ(state().historyColumnTitles[54], "作業時間分") << "the work-minutes heading is not a caption";
    EXPECT_EQ(rawSharedEntry(c.entry), "新名称");
    // A rename changes shared settings and not the history record, so it must not mark the open
    // page as edited.
    EXPECT_EQ(state().modifiedFlag, 0);
  }
}

// One click on Label33 leads through two editors, first the start date's caption and then the end
// date's, each with its own question. The answer to the first decides only whether that caption is
// stored, not whether the second editor opens.
TEST_F(CaptionRenaming, TheWorkDateChainKeepsARejectedStartCaption) {
  HistoryEntryScreen& f = openWith("1");
  f.Label33.click();
  EXPECT_EQ(f.Text6.text(), "作業開始日");
  EXPECT_EQ(f.Text6.top, 5280);
  messages.expect(kConfirm, "着手日" + kItemTail, screen::vbNo);
  type(f.Text6, "着手日");
  ASSERT_TRUE(f.Text6.visible) << "the end date's caption follows";
  EXPECT_EQ(f.Text6.text(), "作業終了日");
  EXPECT_EQ(f.Text6.top, 5980);
  EXPECT_EQ(f.Text6.left, 4560);
  EXPECT_EQ(f.Text6.width, 1820);

  messages.expect(kConfirm, "完工日" + kItemTail, screen::vbYes);
  type(f.Text6, "完工日");
  EXPECT_FALSE(f.Text6.visible);
  // The No from the first question has to survive the Yes to the second: the start caption keeps
  // its old text in the file, in title 23 and in grid row 0, while the end caption changes in the
  // file, title 25 and row 2.
  EXPECT_EQ(rawSharedEntry(sh::workStartDateCaption), "作業開始日");
  EXPECT_EQ(rawSharedEntry(sh::workEndDateCaption), "完工日");
  EXPECT_EQ(state().historyColumnTitles[23], "作業開始日");
  EXPECT_EQ(state().historyColumnTitles[25], "完工日");
  EXPECT_EQ(f.MSFlexGrid1.textMatrix(0, 0), "作業開始日");
  EXPECT_EQ(f.MSFlexGrid1.textMatrix(2, 0), "完工日");

  // A Yes on the first goes on to the second all the same.
  f.Label33.click();
  messages.expect(kConfirm, "着手日" + kItemTail, screen::vbYes);
  type(f.Text6, "着手日");
  EXPECT_TRUE(f.Text6.visible);
  // The second editor offers 完工日, stored in the first pass, and not the original 作業終了日, so the
  // chain reads the current caption each time. The test ends with this editor still open, hence no
  // second message is queued.
  EXPECT_EQ(f.Text6.text(), "完工日");
  EXPECT_EQ(rawSharedEntry(sh::workStartDateCaption), "着手日");
  EXPECT_EQ(f.MSFlexGrid1.textMatrix(0, 0), "着手日");
}

// The three detail captions use Text5 instead of Text6. Their shared entries and column titles are
// consecutive, so the loop derives both from k: for k = 2, Label41 belongs to subjectDetailCaption
// + 2 and title 70.
TEST_F(CaptionRenaming, TheDetailCaptionsAreRenamedOnTheDetailPanel) {
  const std::pair<const char*, const char*> cases[] = {
      {"Label39", "件名内容詳細"}, {"Label40", "原因内容詳細"}, {"Label41", "処置対策詳細"}};
  const int tops[] = {120, 1800, 3480};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(cases[k].first);
    HistoryEntryScreen& f = openWith("1");
    f.Command37.click();
    auto& label = dynamic_cast<screen::Label&>(*f.findControl(cases[k].first));
    label.click();
    ASSERT_TRUE(f.Text5.visible);
    EXPECT_EQ(f.Text5.text(), cases[k].second);
    EXPECT_EQ(f.Text5.top, tops[k]);
    EXPECT_EQ(f.Text5.left, 3080);
    // This wording starts with 名称 directly after the typed text, so 別名称 is asked as 別名称名称を変更しますか.
    // The doubled word is expected.
    messages.expect(kConfirm, "別名称名称を変更しますか？　", screen::vbNo);
    state().lookupStatus = 0;  // a lookup between the click and Enter
    type(f.Text5, "別名称");
    EXPECT_FALSE(f.Text5.visible);
    EXPECT_EQ(label.caption, cases[k].second);
    EXPECT_EQ(rawSharedEntry(sh::subjectDetailCaption + k), cases[k].second);

    label.click();
    messages.expect(kConfirm, "別名称名称を変更しますか？　", screen::vbYes);
    type(f.Text5, "別名称");
    EXPECT_EQ(label.caption, "別名称");
    EXPECT_EQ(state().historyColumnTitles[static_cast<std::size_t>(68 + k)], "別名称");
    EXPECT_EQ(rawSharedEntry(sh::subjectDetailCaption + k), "別名称");
    // Closing and reopening the panel shows that the new caption comes back from what was stored
    // and was not merely left on the label.
    f.Command38.click();
    f.Command37.click();
    EXPECT_EQ(label.caption, "別名称") << "the panel reads its captions again";
  }
}

TEST_F(CaptionRenaming, WithoutTheSwitchTheLabelsOnlyResetAndLabel35ShowsTheLabourDisplay) {
  HistoryEntryScreen& f = openWith("0");
  f.Command37.click();
  for (const char* name : {"Label39", "Label40", "Label41", "Label59", "Label34", "Label33", "Label9",
                           "Label68", "Label36", "Label31"}) {
    SCOPED_TRACE(name);
    // Picture1 is shown by hand before each click, so that finding it hidden afterwards proves
    // this very click ran the reset.
    run([](HistoryEntryScreen& s) { s.Picture1.visible = true; });
    dynamic_cast<screen::Label&>(*f.findControl(name)).click();
    EXPECT_FALSE(f.Picture1.visible) << "the screen was reset";
    for (screen::TextBox* t : {&f.Text2, &f.Text5, &f.Text6}) EXPECT_FALSE(t->visible) << t->name();
  }
  EXPECT_EQ(rawSharedEntry(sh::subjectCaption), "件 名");

  // Hidden by hand first, so that Combo7 can only be visible below because of the click on
  // Label35.
  run([](HistoryEntryScreen& s) { s.Combo7.visible = false; });
  f.Label35.click();
  EXPECT_FALSE(f.Text6.visible);
  EXPECT_TRUE(f.Combo7.visible);
  // Column 0 is marked kFound in all four rows. In column 1 rows 0 to 2 are required and row 3 is
  // not, and row 3 is also where the current cell ends up.
  for (int r = 0; r <= 3; ++r) {
    EXPECT_EQ(f.sf5Grid7.effectiveBackColor(r, 0), kFound) << r;
    EXPECT_EQ(f.sf5Grid7.effectiveBackColor(r, 1), r == 3 ? kNotNeeded : kRequired) << r;
  }
  EXPECT_EQ(f.sf5Grid7.row(), 3);
  EXPECT_EQ(f.sf5Grid7.col(), 1);
}

}  // namespace
}  // namespace history::testing
