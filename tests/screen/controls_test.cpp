/*
 * Drives the form controls from code and through simulated user input, and checks which events
 * reach the handlers and what state is left. Most tests build a fresh window with one of each
 * common control, attach lambdas that count or log, and then act on it. The difference between a
 * change by code and an action of the user runs through many of them. The folder tests work on
 * real files in a temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "screen/control.h"
#include "screen/form.h"

namespace {

namespace fs = std::filesystem;

// A window in which one panel holds a text box and two option buttons, while the other controls
// sit directly on the window. The containers are set in the constructor body, when the members
// they point to and from exist. Command1 has the indexes 0 to 11, both ends included.
struct EntryWindow : screen::Form {
  EntryWindow() : Form("form5") {
    Text1.container = &Picture22;
    Option1.container = &Picture22;
    Option2.container = &Picture22;
  }
  screen::PictureBox Picture22{*this, "Picture22"};
  screen::TextBox Text1{*this, "Text1"};
  screen::ComboBox Combo7{*this, "Combo7"};
  screen::ListBox List1{*this, "List1"};
  screen::OptionButton Option1{*this, "Option1"};
  screen::OptionButton Option2{*this, "Option2"};
  screen::OptionButton Option3{*this, "Option3"};  // another group: the window
  screen::ControlArray<screen::CommandButton> Command1{*this, "Command1", 0, 11};
  std::vector<std::string> log;
};

TEST(TextBoxTest, EnterReachesTheHandlerAndIsNotInserted) {
  EntryWindow w;
  // The handler gets the key by reference before the text changes. Setting it to 0 drops the key,
  // so x leaves no "change" entry in the log; 13 is not inserted although the handler leaves it
  // alone, and 8 removes the character before the caret.
  w.Text1.onKeyPress = [&](int& key) {
    w.log.push_back("key " + std::to_string(key));
    if (key == 13) w.log.push_back("commit " + w.Text1.text());
    if (key == 'x') key = 0;  // the handler drops it
  };
  w.Text1.onChange = [&] { w.log.push_back("change " + w.Text1.text()); };
  w.Text1.typeText("ab");
  w.Text1.typeKey('x');
  w.Text1.typeKey(13);
  w.Text1.typeKey(8);
  EXPECT_EQ(w.Text1.text(), "a");
  EXPECT_EQ(w.log, (std::vector<std::string>{"key 97", "change a", "key 98", "change ab", "key 120", "key 13",
                                             "commit ab", "key 8", "change a"}));
}

TEST(TextBoxTest, CaretCountsCharactersAndCodeChangesRaiseChangeOnlyWhenTheTextDiffers) {
  EntryWindow w;
  int changes = 0;
  w.Text1.onChange = [&] { ++changes; };
  w.Text1.setText("点検");
  w.Text1.setText("点検");
  EXPECT_EQ(changes, 1);
  // A position past the end is pulled back to the end. That is 2 for 点検, although the text takes 6
  // bytes in UTF-8.
  w.Text1.setSelStart(99);
  EXPECT_EQ(w.Text1.selStart(), 2);
  w.Text1.setSelStart(1);
  w.Text1.typeText("A整");
  EXPECT_EQ(w.Text1.text(), "点A整検");
  // The caret started at 1 and moved past the two typed characters.
  EXPECT_EQ(w.Text1.selStart(), 3);
}

TEST(ComboBoxTest, ClickComesOnlyFromAPick) {
  EntryWindow w;
  int clicks = 0, changes = 0;
  w.Combo7.onClick = [&] { ++clicks; };
  w.Combo7.onChange = [&] { ++changes; };
  for (int i = 1; i <= 20; ++i) w.Combo7.addItem(std::to_string(i));
  w.Combo7.setText("3");  // by code: in the list, no Click
  EXPECT_EQ(w.Combo7.listIndex(), 2);
  w.Combo7.setText("二人");  // not in the list
  EXPECT_EQ(w.Combo7.listIndex(), -1);
  EXPECT_EQ(w.Combo7.text(), "二人");
  w.Combo7.setListIndex(4);
  w.Combo7.userEdit("7");  // typed
  EXPECT_EQ(clicks, 0);
  // The four changes are the two setText calls, setListIndex and userEdit; filling the list adds
  // none.
  EXPECT_EQ(changes, 4);
  // Positions count from 0, so the tenth entry with the text 10 is chosen.
  w.Combo7.pick(9);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(w.Combo7.text(), "10");
  EXPECT_EQ(w.Combo7.listIndex(), 9);
}

TEST(ListBoxTest, ChosenLineAndClick) {
  EntryWindow w;
  std::string chosen;
  w.List1.onClick = [&] { chosen = w.List1.text(); };
  w.List1.addItem(" 1  ポンプ");
  w.List1.addItem(" 2  モーター");
  EXPECT_EQ(w.List1.text(), "");
  w.List1.pick(1);
  EXPECT_EQ(chosen, " 2  モーター");
  // The chosen line was at 1 and moves up when the line above it goes, and the choice moves with
  // it.
  w.List1.removeItem(0);
  EXPECT_EQ(w.List1.listIndex(), 0);
  EXPECT_THROW(w.List1.setListIndex(3), std::out_of_range);
}

TEST(ListBoxTest, EachLineKeepsItsNumberThroughInsertsAndRemovals) {
  EntryWindow w;
  for (long n : {10, 30}) {
    w.List1.addItem("line " + std::to_string(n));
    // newIndex tells where the latest line went, so it has to be used before another line is
    // added.
    w.List1.setItemData(w.List1.newIndex(), n);
  }
  // Inserted between the two lines, so the numbers run 10, 20, 30 once the new one is set, and
  // removing the first leaves 20 and 30.
  w.List1.addItem("line 20", 1);
  EXPECT_EQ(w.List1.newIndex(), 1);
  EXPECT_EQ(w.List1.itemData(1), 0) << "a new line starts at 0";
  w.List1.setItemData(w.List1.newIndex(), 20);
  w.List1.removeItem(0);
  ASSERT_EQ(w.List1.listCount(), 2);
  EXPECT_EQ(w.List1.itemData(0), 20);
  EXPECT_EQ(w.List1.itemData(1), 30);
  EXPECT_THROW(w.List1.itemData(2), std::out_of_range);
  w.List1.clear();
  EXPECT_THROW(w.List1.setItemData(0, 1), std::out_of_range);
}

TEST(ControlTest, PanelsCarryTheirChildrenAndHiddenOrDisabledControlsTakeNoInput) {
  EntryWindow w;
  w.Picture22.move(1000, 2000);
  w.Text1.move(100, 50);
  // A position counts from the container, so the place in the window is the sum: 1000 + 100 across
  // and 2000 + 50 down.
  EXPECT_EQ(w.Text1.windowLeft(), 1100);
  EXPECT_EQ(w.Text1.windowTop(), 2050);
  int clicks = 0;
  w.Command1[3].onClick = [&] { ++clicks; };
  // Shares the counter with the button, so a count of 0 below shows that neither the hidden text
  // box nor the disabled button passed anything on.
  w.Text1.onKeyPress = [&](int&) { ++clicks; };
  w.Picture22.visible = false;
  // The text box itself was never hidden; it is not shown because its panel is not.
  EXPECT_FALSE(w.Text1.isShown());
  w.Text1.typeKey('a');
  w.Command1[3].enabled = false;
  w.Command1[3].click();
  EXPECT_EQ(clicks, 0);
  w.Command1[3].enabled = true;
  w.Command1[3].click();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(w.findControl("Command1", 11), &w.Command1[11]);
  // The name of a control array alone does not identify a control; an index is needed.
  EXPECT_EQ(w.findControl("Command1"), nullptr);
}

TEST(ControlTest, OptionButtonsAreGroupedByContainer) {
  EntryWindow w;
  int clicks = 0;
  w.Option2.onClick = [&] { ++clicks; };
  w.Option3.setValue(true);
  w.Option1.setValue(true);
  // Picking Option2 clears Option1, which shares its panel, but not Option3, whose group is the
  // window.
  w.Option2.pick();
  EXPECT_FALSE(w.Option1.value());
  EXPECT_TRUE(w.Option2.value());
  EXPECT_TRUE(w.Option3.value());
  EXPECT_EQ(clicks, 1);
}

class FolderTest : public ::testing::Test {
 protected:
  FolderTest() {
    // The process id keeps test programs that run at the same time apart. Tests within one process
    // use the same folder, so the destructor has to remove it before the next one starts.
    root = fs::temp_directory_path() / ("orva_screen_" + std::to_string(::getpid()));
    fs::create_directories(root / "データ");
    fs::create_directories(root / "b");
    std::ofstream(root / "Ma保全履歴.dat") << "x";
    std::ofstream(root / "Mas002.DAT") << "x";
    std::ofstream(root / "note.txt") << "x";
    // These six bytes are enough for loadPicture to accept the file, while the plain text in
    // fake.jpg is refused despite its extension.
    const unsigned char jpeg[] = {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10};
    std::ofstream(root / "T00000.jpg", std::ios::binary).write(reinterpret_cast<const char*>(jpeg), 6);
    std::ofstream(root / "fake.jpg") << "not a picture";
    std::ofstream(root / ".Mas002.DAT.~4242-1") << "half written";
  }
  ~FolderTest() override { fs::remove_all(root); }
  fs::path root;
};

TEST_F(FolderTest, FolderListRaisesChangeOnEveryPathChangeAndIgnoresMissingFolders) {
  struct W : screen::Form {
    W() : Form("form2") {}
    screen::DirList Dir2{*this, "Dir2"};
    screen::FileList File1{*this, "File1"};
  } w;
  std::vector<std::string> paths;
  w.Dir2.onChange = [&] { paths.push_back(w.Dir2.path()); };
  // The trailing slash is dropped, as the first recorded path shows.
  EXPECT_TRUE(w.Dir2.setPath(root.string() + "/"));
  EXPECT_EQ(w.Dir2.subfolders(), (std::vector<std::string>{"b", "データ"}));
  // A missing folder is refused without a change event and the path stays, so the next open still
  // starts from root.
  EXPECT_FALSE(w.Dir2.setPath((root / "missing").string()));
  w.Dir2.open("データ");
  w.Dir2.open("..");
  EXPECT_EQ(paths, (std::vector<std::string>{root.string(), (root / "データ").string(), root.string()}));

  w.File1.setPath(root.string());
  w.File1.setPattern("*.dat");
  // Patterns ignore case, but the order goes by bytes: s (0x73) comes before the first byte of 保
  // (0xE4), and capitals before small letters.
  EXPECT_EQ(w.File1.fileNames(), (std::vector<std::string>{"Mas002.DAT", "Ma保全履歴.dat"}));
  w.File1.setPattern("*.*");  // every visible file, the hidden temporary of a save not among them
  EXPECT_EQ(w.File1.fileNames(),
            (std::vector<std::string>{"Mas002.DAT", "Ma保全履歴.dat", "T00000.jpg", "fake.jpg", "note.txt"}));
  // Mas002.DAT fits both *.DAT and m*, yet it is listed once.
  w.File1.setPattern("*.txt;*.DAT;m*");
  EXPECT_EQ(w.File1.fileNames(), (std::vector<std::string>{"Mas002.DAT", "Ma保全履歴.dat", "note.txt"}));
  // Unlike the folder list, the file list takes on a missing folder and is then empty.
  w.File1.setPath((root / "missing").string());
  EXPECT_TRUE(w.File1.fileNames().empty());
}

// The lists are read from the disk when their folder or pattern changes and on refresh(), not
// on every look; the chosen file goes with the old list.
TEST_F(FolderTest, FolderListsAreKeptUntilAChangeOrARefresh) {
  struct W : screen::Form {
    W() : Form("form2") {}
    screen::DirList Dir2{*this, "Dir2"};
    screen::FileList File1{*this, "File1"};
  } w;
  ASSERT_TRUE(w.Dir2.setPath(root.string()));
  w.File1.setPath(root.string());
  w.File1.setPattern("*.txt");
  w.File1.pick(0);
  EXPECT_EQ(w.File1.fileName(), "note.txt");

  // Both are made behind the back of the lists, which have already been read and must go on
  // showing the old state.
  fs::create_directories(root / "c");
  std::ofstream(root / "a.txt") << "x";
  EXPECT_EQ(w.Dir2.subfolders(), (std::vector<std::string>{"b", "データ"}));
  EXPECT_EQ(w.File1.fileNames(), std::vector<std::string>{"note.txt"});
  EXPECT_EQ(w.File1.fileName(), "note.txt");

  w.Dir2.refresh();
  w.File1.refresh();
  EXPECT_EQ(w.Dir2.subfolders(), (std::vector<std::string>{"b", "c", "データ"}));
  EXPECT_EQ(w.File1.fileNames(), (std::vector<std::string>{"a.txt", "note.txt"}));
  // The choice is cleared even though note.txt is still in the list, now at position 1 instead of
  // 0.
  EXPECT_EQ(w.File1.fileName(), "");

  w.File1.pick(1);
  w.File1.setPattern("*.jpg");
  EXPECT_EQ(w.File1.fileNames(), (std::vector<std::string>{"T00000.jpg", "fake.jpg"}));
  EXPECT_EQ(w.File1.listIndex(), -1);
  fs::remove(root / "fake.jpg");
  // Going to another folder and back changes the folder twice, so the removal is noticed without
  // refresh().
  w.File1.setPath((root / "データ").string());
  w.File1.setPath(root.string());
  EXPECT_EQ(w.File1.fileNames(), std::vector<std::string>{"T00000.jpg"});
}

TEST_F(FolderTest, PictureLoadingReportsMissingAndDamagedFiles) {
  EntryWindow w;
  EXPECT_TRUE(w.Picture22.loadPicture((root / "T00000.jpg").string()));
  EXPECT_FALSE(w.Picture22.loadPicture((root / "fake.jpg").string()));
  EXPECT_FALSE(w.Picture22.loadPicture((root / "none.jpg").string()));
  // A failed load leaves the path of the last good picture in place.
  EXPECT_EQ(w.Picture22.picturePath(), (root / "T00000.jpg").string());
}

TEST(PictureBoxTest, DraggablePanelGetsMouseAndDropCoordinates) {
  EntryWindow w;
  // The last two arguments of mouseDown arrive here as x and y, and the panel moves itself there.
  w.Picture22.onMouseDown = [&](int b, int, int x, int y) {
    w.Picture22.move(x, y), w.log.push_back("down " + std::to_string(b));
  };
  w.Picture22.onDragDrop = [&](screen::Control& src, int x, int y) {
    w.log.push_back("drop " + src.name());
    w.Picture22.move(x, y);
  };
  w.Picture22.mouseDown(1, 0, 300, 450);
  EXPECT_EQ(w.Picture22.left, 300);
  // The panel is both the source and the target of the drop, so the handler logs its own name.
  w.Picture22.dragDrop(w.Picture22, 1200, 900);
  EXPECT_EQ(w.Picture22.top, 900);
  EXPECT_EQ(w.log, (std::vector<std::string>{"down 1", "drop Picture22"}));
}

}  // namespace
