#pragma once
// The controls of a window as plain data. Positions and sizes are in twips, relative to the
// container (a PictureBox) or to the window. Colours are &HBBGGRR values; values with the high bit
// set are the toolkit's system colours (kButtonFace, ...), which the front end maps to its palette.
//
// Plain properties are public fields; properties whose change raises an event (Text, Path,
// ListIndex, ...) have setters. The user-action methods (click(), pick(), typeKey(), ...) stand for
// what a user does: they reach the handlers through the application's event dispatch, and a
// disabled or hidden control ignores them, as on screen.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace screen {

class Form;
class PictureBox;
class ListBox;

using Color = std::uint32_t;
inline constexpr Color kButtonFace = 0x8000000F;
inline constexpr Color kWindowBackground = 0x80000005;
inline constexpr Color kWindowText = 0x80000008;
inline constexpr Color kButtonText = 0x80000012;

inline bool isSystemColor(Color c) {
  return (c & 0x80000000u) != 0;
}

enum class ControlKind {
  Label,
  CommandButton,
  PictureBox,
  TextBox,
  ComboBox,
  ListBox,
  OptionButton,
  DriveList,
  DirList,
  FileList,
  Grid
};

class Control {
 public:
  Control(Form& form, std::string name, ControlKind kind, int index = -1);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& name() const { return name_; }
  int index() const { return index_; }  // position in a control array, -1 when not in one
  ControlKind kind() const { return kind_; }
  Form& form() const { return form_; }

  int left = 0, top = 0, width = 1200, height = 360;
  bool visible = true;
  bool enabled = true;
  Color backColor = kButtonFace;
  Color foreColor = kWindowText;
  int fontSize = 0;  // points; 0 keeps the window's font
  bool fontBold = false;
  PictureBox* container = nullptr;  // children move and hide with their panel

  void move(int newLeft, int newTop) { left = newLeft, top = newTop; }
  void move(int newLeft, int newTop, int newWidth, int newHeight);
  // Visible itself and in every container up to the window.
  bool isShown() const;
  // Left/Top within the window, through the containers.
  int windowLeft() const;
  int windowTop() const;
  // The window's focus moves here; the front end follows it, every time it is asked.
  void setFocus();
  bool hasFocus() const;

  // Stacking among the controls of the same container: later ones lie in front. A control is
  // created in front of those made before it; one that a handler shows comes to the front
  // (Form::settleShownControls); ZOrder 0 and 1 of the original.
  std::int64_t stackOrder() const { return stackOrder_; }
  void bringToFront();
  void sendToBack();

  // An in-cell editor: the front end lays it over this cell of a grid (its top and height, and
  // its left when col >= 0), wherever the grid has scrolled. No grid: Left and Top hold.
  struct CellAnchor {
    const Control* grid = nullptr;
    int row = 0, col = -1;
  };
  CellAnchor overCell;

  // What Escape presses while this panel is the open one in front (its close button), nullptr
  // when Escape does nothing here.
  Control* escapeControl = nullptr;

  // What Return in a drop-down box of this panel presses where its decide button reads other than
  // "決定" (the daily report's "日報表示"): the first of them shown.
  std::vector<Control*> confirmControls;

  // What a screen reader says for the control where neither its caption nor a label beside it says
  // what it is (a mark such as "-", a key's face ","); empty: derived (Form::spokenName).
  std::string spokenAs;

  // A label clicked as a choice or a switch (the schedule's periods, the analysis' extractions):
  // Tab stops at it as at a field, and Space or Return clicks it.
  bool choiceByKeys = false;

  std::function<void()> onClick;
  std::function<void()> onDblClick;
  // What Space or Return on a choice by keys does where a click needs a place the keys never reach
  // (the ledger's "＜" acts on a heading cell's column); unset, they click.
  std::function<void()> onKeysPress;

  // User actions.
  void click();
  void pressByKeys();
  void dblClick();

 protected:
  // Runs a user action through the dispatch when the control takes input.
  void userAction(const std::function<void()>& action);
  bool takesInput() const { return enabled && isShown(); }

 private:
  friend class Form;
  Form& form_;
  std::string name_;
  ControlKind kind_;
  int index_;
  std::int64_t stackOrder_ = 0;
  bool seenVisible_ = true;  // visible at the last settling of the window
};

class Label : public Control {
 public:
  Label(Form& form, std::string name, int index = -1)
      : Control(form, std::move(name), ControlKind::Label, index) {}
  std::string caption;
  int borderStyle = 0;  // 1 = single line
  int alignment = 0;    // 0 left, 1 right, 2 centre
  // The caption is a value the label shows (a date, a folder), not a name: it names neither itself
  // nor a control beside it.
  bool showsValue = false;
};

class CommandButton : public Control {
 public:
  CommandButton(Form& form, std::string name, int index = -1)
      : Control(form, std::move(name), ControlKind::CommandButton, index) {}
  std::string caption;
  int style = 0;  // 1 = graphical: backColor is drawn
};

class PictureBox : public Control {
 public:
  PictureBox(Form& form, std::string name, int index = -1)
      : Control(form, std::move(name), ControlKind::PictureBox, index) {}
  int borderStyle = 1;
  // Shows a JPEG file. False (picture unchanged) when the file is missing or not a JPEG,
  // so the caller can report it.
  bool loadPicture(const std::string& path);
  void clearPicture() { picturePath_.clear(); }
  const std::string& picturePath() const { return picturePath_; }

  // Button (1 left), shift state, X and Y in twips within the panel.
  std::function<void(int button, int shift, int x, int y)> onMouseDown;
  std::function<void(int button, int shift, int x, int y)> onMouseUp;
  // A control dropped onto the panel at X, Y (twips within the panel).
  std::function<void(Control& source, int x, int y)> onDragDrop;

  // A panel the user works together with the window behind it (the list's filter conditions,
  // filled by clicks on the list and run by a button of the list's bar): Tab walks the whole
  // window, not the panel alone. Escape still closes it.
  bool tabWithWindow = false;

  void mouseDown(int button, int shift, int x, int y);
  void mouseUp(int button, int shift, int x, int y);
  void dragDrop(Control& source, int x, int y);

 private:
  std::string picturePath_;
};

// A one-line text box. SelStart counts characters, not bytes.
class TextBox : public Control {
 public:
  TextBox(Form& form, std::string name, int index = -1);
  const std::string& text() const { return text_; }
  void setText(std::string_view text);  // raises Change when the text differs
  int selStart() const { return selStart_; }
  void setSelStart(int chars);  // also ends the selection, as the caret moves
  // Characters selected from selStart on; a typed key or text replaces them.
  int selLength() const { return selLength_; }
  void setSelLength(int chars);
  void selectAll();
  // Counts the selections the window made (setSelLength, selectAll), so that the front end shows
  // one made again over the same characters, after the user's caret or a lost focus moved it.
  int selectionRequests() const { return selectionRequests_; }
  std::string passwordChar;  // "" or one character shown for each typed one
  // Typed text that changed is stored on leaving the box (Tab, a click elsewhere): the front end
  // then sends Enter through onLeave when the window set one, so nothing typed is lost silently.
  std::function<void()> onLeave;
  int imeMode = 0;  // input-method hint only: 0 none, 4 hiragana, 8 alphanumeric
  bool locked = false;

  std::function<void()> onChange;
  // The handler may set keyAscii to 0 to drop the key.
  std::function<void(int& keyAscii)> onKeyPress;

  // User actions. A key goes to KeyPress first; Enter (13) is never inserted, backspace (8)
  // deletes the selection or else before the caret, other keys replace the selection or are
  // inserted at the caret, and raise Change.
  void typeKey(int keyAscii);
  void typeText(std::string_view utf8);  // each ASCII character as a key; others inserted whole
  // The user's edit as a whole (the front end's line editor): sets the text and raises Change.
  void userEdit(std::string_view text, int caretChars = -1);
  // The user left the box after changing its text: onLeave when set, else Enter (not for a box
  // that hides what is typed: a code is confirmed by Enter only).
  void leave();

  // The pick list this box types for: while it is shown, the arrow keys in the box move its
  // chosen line, and Enter then takes that line as a click on it would.
  ListBox* choices = nullptr;
  // User action: the up (-1) or down (+1) arrow key.
  void typeArrow(int step);

 private:
  // Removes the selected characters; true when there were any.
  bool eraseSelection();

  std::string text_;
  int selStart_ = 0;
  int selLength_ = 0;
  int selectionRequests_ = 0;
  bool lineChosenByArrow_ = false;
};

class ComboBox : public Control {
 public:
  ComboBox(Form& form, std::string name, int index = -1);
  int style = 0;  // 0 drop-down combo (typing allowed), 2 drop-down list
  void addItem(std::string text, int at = -1);
  void removeItem(int at);
  void clear();  // the list and the text
  int listCount() const { return static_cast<int>(items_.size()); }
  const std::string& list(int i) const { return items_.at(static_cast<std::size_t>(i)); }
  const std::vector<std::string>& items() const { return items_; }
  int listIndex() const { return listIndex_; }
  // Chooses an item by code: no Click. -1 chooses none.
  void setListIndex(int i);
  const std::string& text() const { return text_; }
  // Any text, in the list or not; the list index follows. Raises Change when it differs.
  void setText(std::string_view text);

  std::function<void()> onChange;
  std::function<void()> onDropDown;

  // User actions: Click comes only from a pick.
  void pick(int i);
  void dropDown();
  void userEdit(std::string_view text);

 private:
  std::vector<std::string> items_;
  int listIndex_ = -1;
  std::string text_;
};

class ListBox : public Control {
 public:
  ListBox(Form& form, std::string name, int index = -1);
  void addItem(std::string text, int at = -1);
  void removeItem(int at);
  void clear();
  int listCount() const { return static_cast<int>(items_.size()); }
  const std::string& list(int i) const { return items_.at(static_cast<std::size_t>(i)); }
  const std::vector<std::string>& items() const { return items_; }
  int listIndex() const { return listIndex_; }
  void setListIndex(int i);  // by code: no Click
  // The chosen line, "" when none.
  std::string text() const;
  // A number kept with each line (0 for a new line), so a pick need not parse it back from the
  // text; newIndex() is where the last addItem put its line.
  long itemData(int i) const { return itemData_.at(static_cast<std::size_t>(i)); }
  void setItemData(int i, long data) { itemData_.at(static_cast<std::size_t>(i)) = data; }
  int newIndex() const { return newIndex_; }

  void pick(int i);  // user action: chooses and raises Click

 private:
  std::vector<std::string> items_;
  std::vector<long> itemData_;
  int listIndex_ = -1;
  int newIndex_ = -1;
};

// Option buttons of one container (or of the window) form a group: one is on.
class OptionButton : public Control {
 public:
  OptionButton(Form& form, std::string name, int index = -1)
      : Control(form, std::move(name), ControlKind::OptionButton, index) {}
  std::string caption;
  bool value() const { return value_; }
  void setValue(bool on);  // on turns the others of the group off; no Click
  void pick();             // user action: on, then Click

 private:
  bool value_ = false;
};

// Stands where the original had a drive list: a list of root folders.
class DriveList : public Control {
 public:
  DriveList(Form& form, std::string name, int index = -1);
  std::vector<std::string> roots;  // each ends with "/"
  const std::string& drive() const { return drive_; }
  void setDrive(std::string_view root);  // raises Change when it differs
  std::function<void()> onChange;
  void pick(int i);  // user action

 private:
  std::string drive_;
};

// The folder tree: the current folder and its subfolders.
class DirList : public Control {
 public:
  DirList(Form& form, std::string name, int index = -1);
  const std::string& path() const { return path_; }
  // Changes to an existing folder and raises Change (by code or by the user), by one listing of
  // it. A folder that does not exist or cannot be read leaves the list as it is, silently; false
  // then.
  bool setPath(std::string_view folder);
  // Whether folder names the folder shown.
  bool shows(std::string_view folder) const;
  // Names, sorted; empty when unreadable or not listed yet. Read from the disk on a change of path
  // and by refresh(), not on every look.
  const std::vector<std::string>& subfolders() const { return listed_.folders; }
  // The ordinary files of the same listing, for a file list of the folder (FileList::showFiles).
  const std::vector<std::string>& files() const { return listed_.files; }
  void refresh();
  std::function<void()> onChange;
  void open(std::string_view subfolder);  // user action: enter a subfolder ("..": up)

 private:
  std::string path_;
  platform::FolderEntries listed_;
};

// The files of a folder by pattern ("*.*", "*.dat", several separated by ";"); hidden files are
// not listed.
class FileList : public Control {
 public:
  FileList(Form& form, std::string name, int index = -1);
  const std::string& path() const { return path_; }
  const std::string& pattern() const { return pattern_; }
  // A new path or pattern re-reads the list; the chosen file is then none.
  void setPath(std::string_view folder);
  void setPattern(std::string_view pattern);
  // Shows folder's files (its listing's, DirList::files) by pattern without reading the folder again.
  void showFiles(std::string_view folder, std::string_view pattern, const std::vector<std::string>& files);
  // Sorted; empty when unreadable. Read from the disk on a change of path or pattern and by
  // refresh(), not on every look.
  const std::vector<std::string>& fileNames() const { return names_; }
  void refresh();
  int listIndex() const { return listIndex_; }
  std::string fileName() const;  // the chosen name, "" when none
  void pick(int i);              // user action

 private:
  void fill(const std::vector<std::string>& files);
  std::string path_;
  std::string pattern_ = "*.*";
  std::vector<std::string> names_;
  int listIndex_ = -1;
};

// Controls sharing a name, addressed by index (the keypad's keys).
template <class T>
class ControlArray {
 public:
  ControlArray(Form& form, const std::string& name, int first, int last) : first_(first) {
    for (int i = first; i <= last; ++i) items_.push_back(std::make_unique<T>(form, name, i));
  }
  T& operator[](int index) { return *items_.at(static_cast<std::size_t>(index - first_)); }
  const T& operator[](int index) const { return *items_.at(static_cast<std::size_t>(index - first_)); }
  int lbound() const { return first_; }
  int ubound() const { return first_ + static_cast<int>(items_.size()) - 1; }
  template <class F>
  void forEach(F f) {
    for (auto& c : items_) f(*c);
  }

 private:
  int first_;
  std::vector<std::unique_ptr<T>> items_;
};

// Characters (code points) of a UTF-8 text.
int charCount(std::string_view utf8);

}  // namespace screen
