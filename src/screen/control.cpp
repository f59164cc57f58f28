/*
 * Keeps the state behind a window's controls: text, list lines, selection, stacking order, focus
 * and the handlers to run. Program code changes that state directly through calls such as setText
 * or setListIndex, while a user's gestures pass through userAction, which may drop them and
 * otherwise hands them to the form's dispatch. Text positions are counted in characters and turned
 * into byte offsets only when an edit is made. Controls of one form share its counters for
 * stacking and focus requests. The folder and file lists keep the last listing they read and work
 * from it until told to read again.
 */
#include "screen/control.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/files.h"
#include "screen/form.h"

namespace screen {

namespace fs = std::filesystem;

// Counts every byte that is not a UTF-8 continuation byte (binary 10xxxxxx), so "aé", three bytes
// long, gives 2.
int charCount(std::string_view utf8) {
  int n = 0;
  for (unsigned char ch : utf8)
    if ((ch & 0xC0) != 0x80) ++n;
  return n;
}

namespace {

// Byte offset of the character at position chars (clamped to the end).
std::size_t byteOffset(std::string_view utf8, int chars) {
  std::size_t i = 0;
  for (int n = 0; i < utf8.size() && n < chars; ++n) {
    ++i;
    while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

// The first of several equal lines wins; -1 means no line matches.
int findItem(const std::vector<std::string>& items, std::string_view text) {
  auto it = std::find(items.begin(), items.end(), text);
  return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

// A position outside the list, -1 included, appends and leaves the selection alone. Otherwise the
// selected line keeps its selection as it slides down: with listIndex 2, an insert at 1 makes it
// 3. With nothing selected, -1 is below any valid position and stays.
void insertItem(std::vector<std::string>& items, int& listIndex, std::string text, int at) {
  if (at < 0 || at >= static_cast<int>(items.size())) {
    items.push_back(std::move(text));
    return;
  }
  items.insert(items.begin() + at, std::move(text));
  if (listIndex >= at) ++listIndex;
}

void eraseItem(std::vector<std::string>& items, int& listIndex, int at) {
  if (at < 0 || at >= static_cast<int>(items.size())) throw std::out_of_range("list index out of range");
  items.erase(items.begin() + at);
  if (listIndex == at)
    listIndex = -1;
  else if (listIndex > at)
    --listIndex;
}

}  // namespace

Control::Control(Form& form, std::string name, ControlKind kind, int index)
    : form_(form), name_(std::move(name)), kind_(kind), index_(index) {
  // The control enters itself in its form's list as it is built, and takes a fresh highest
  // stacking number, so later controls start in front of earlier ones.
  form_.controls_.push_back(this);
  stackOrder_ = ++form_.frontMost_;
}

// frontMost_ only rises here, so the new number is above all others without renumbering them. A
// control already in front returns early and leaves stackingVersion_ unchanged.
void Control::bringToFront() {
  if (stackOrder_ == form_.frontMost_) return;
  stackOrder_ = ++form_.frontMost_;
  ++form_.stackingVersion_;
}

// The mirror of bringToFront: backMost_ counts downwards, so the two ends never hand out the same
// number.
void Control::sendToBack() {
  if (stackOrder_ == form_.backMost_) return;
  stackOrder_ = --form_.backMost_;
  ++form_.stackingVersion_;
}

void Control::move(int newLeft, int newTop, int newWidth, int newHeight) {
  left = newLeft, top = newTop, width = newWidth, height = newHeight;
}

// One hidden container anywhere up the chain hides the control, whatever its own visible flag
// says.
bool Control::isShown() const {
  for (const Control* c = this; c; c = c->container)
    if (!c->visible) return false;
  return true;
}

// Each left is relative to its container, so the chain is summed: a box at 100 in a panel at 300
// gives 400.
int Control::windowLeft() const {
  int x = 0;
  for (const Control* c = this; c; c = c->container) x += c->left;
  return x;
}

int Control::windowTop() const {
  int y = 0;
  for (const Control* c = this; c; c = c->container) y += c->top;
  return y;
}

void Control::setFocus() {
  // What had the keys before the event's first request: a panel the handler gave the focus into
  // gives it back there.
  if (form_.focusRequests_ == form_.focusRequestsSettled_) form_.focusBeforeRequests_ = form_.focused_;
  form_.focused_ = this;
  // Counted even when this control already has the focus, so a repeated request can still be
  // noticed.
  ++form_.focusRequests_;
}

bool Control::hasFocus() const {
  return form_.focused_ == this;
}

// The check comes before the dispatch, so a refused gesture starts no event and runs no handler.
void Control::userAction(const std::function<void()>& action) {
  if (!takesInput()) return;
  form_.dispatch(action);
}

void Control::click() {
  userAction([this] {
    if (onClick) onClick();
  });
}

// Without a handler of its own for keys, a key press counts as a click.
void Control::pressByKeys() {
  if (!onKeysPress) return click();
  userAction([this] { onKeysPress(); });
}

void Control::dblClick() {
  userAction([this] {
    if (onDblClick) onDblClick();
  });
}

// PictureBox

bool PictureBox::loadPicture(const std::string& path) {
  // Only the first three bytes are checked, against the FF D8 FF that opens a JPEG file. On a
  // failed read or another format the previous picture path stays.
  std::ifstream in(path, std::ios::binary);
  unsigned char head[3] = {};
  if (!in.read(reinterpret_cast<char*>(head), 3)) return false;
  if (head[0] != 0xFF || head[1] != 0xD8 || head[2] != 0xFF) return false;
  picturePath_ = path;
  return true;
}

void PictureBox::mouseDown(int button, int shift, int x, int y) {
  userAction([=, this] {
    if (onMouseDown) onMouseDown(button, shift, x, y);
  });
}

void PictureBox::mouseUp(int button, int shift, int x, int y) {
  userAction([=, this] {
    if (onMouseUp) onMouseUp(button, shift, x, y);
  });
}

void PictureBox::dragDrop(Control& source, int x, int y) {
  // The source is captured by reference and must stay alive until the action has run.
  userAction([&source, x, y, this] {
    if (onDragDrop) onDragDrop(source, x, y);
  });
}

// TextBox

TextBox::TextBox(Form& form, std::string name, int index)
    : Control(form, std::move(name), ControlKind::TextBox, index) {
  backColor = kWindowBackground;
}

void TextBox::setText(std::string_view text) {
  // Setting the same text again keeps the caret and selection and runs no onChange, which also
  // ends a loop of handlers that set each other's text.
  if (text == text_) return;
  text_ = std::string(text);
  selStart_ = 0;
  selLength_ = 0;
  if (onChange) onChange();
}

void TextBox::setSelStart(int chars) {
  // Setting the start drops the selection, so a caller must set the start first and the length
  // after it.
  selStart_ = std::clamp(chars, 0, charCount(text_));
  selLength_ = 0;
}

void TextBox::setSelLength(int chars) {
  // The length is cut at the end of the text: in "hello" with start 3, asking for 10 selects 2.
  selLength_ = std::clamp(chars, 0, charCount(text_) - selStart_);
  ++selectionRequests_;
}

void TextBox::selectAll() {
  selStart_ = 0;
  selLength_ = charCount(text_);
  ++selectionRequests_;
}

// Tells whether anything was removed and leaves onChange to the caller, so replacing a selection
// by a typed character reports one change. In "aéb" with start 1 and length 1, the bytes from 1 up
// to 3 go.
bool TextBox::eraseSelection() {
  if (selLength_ == 0) return false;
  const std::size_t from = byteOffset(text_, selStart_);
  text_.erase(from, byteOffset(text_, selStart_ + selLength_) - from);
  selLength_ = 0;
  return true;
}

void TextBox::typeArrow(int step) {
  userAction([this, step] {
    if (!choices || !choices->isShown() || choices->listCount() == 0) return;
    const int at = choices->listIndex();
    const int last = choices->listCount() - 1;
    // With no line selected, a step down starts at the first line and a step up at the last. After
    // that the index stops at either end and does not wrap round.
    choices->setListIndex(at < 0 ? (step > 0 ? 0 : last) : std::clamp(at + step, 0, last));
    lineChosenByArrow_ = true;
  });
}

void TextBox::typeKey(int keyAscii) {
  userAction([this, keyAscii] {
    // Worked out before the flag is cleared on the next line. Enter takes the line only if the
    // arrows chose it since the last key, and onKeyPress then does not see that Enter.
    const bool takeLine =
        keyAscii == 13 && lineChosenByArrow_ && choices && choices->isShown() && choices->listIndex() >= 0;
    lineChosenByArrow_ = false;
    if (takeLine) {
      choices->pick(choices->listIndex());
      return;
    }
    int key = keyAscii;
    if (onKeyPress) onKeyPress(key);
    // onKeyPress has run by now even for a locked box; the lock stops only the edit.
    if (key == 0 || key == 13 || locked) return;
    // Backspace removes just the selection if there is one, otherwise the whole character before
    // the caret, however many bytes it has. At the start of the text it ends without onChange.
    if (key == 8) {
      if (!eraseSelection()) {
        if (selStart_ == 0) return;
        const std::size_t from = byteOffset(text_, selStart_ - 1);
        text_.erase(from, byteOffset(text_, selStart_) - from);
        --selStart_;
      }
    } else if (key >= 32 && key < 127) {
      eraseSelection();
      text_.insert(byteOffset(text_, selStart_), 1, static_cast<char>(key));
      ++selStart_;
    } else {
      return;
    }
    if (onChange) onChange();
  });
}

// Each character is dispatched as its own action, so handlers run once per character and may
// change the box between two of them.
void TextBox::typeText(std::string_view utf8) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    unsigned char ch = static_cast<unsigned char>(utf8[i]);
    if (ch < 0x80) {
      typeKey(ch);
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    while (j < utf8.size() && (static_cast<unsigned char>(utf8[j]) & 0xC0) == 0x80) ++j;
    // Characters from the input method arrive without a key code.
    std::string ch8(utf8.substr(i, j - i));
    userAction([this, ch8] {
      if (locked) return;
      lineChosenByArrow_ = false;
      eraseSelection();
      text_.insert(byteOffset(text_, selStart_), ch8);
      ++selStart_;
      if (onChange) onChange();
    });
    i = j;
  }
}

// Takes the whole text as edited, and unlike setText keeps the caret where the user left it. A
// negative caret means the end.
void TextBox::userEdit(std::string_view text, int caretChars) {
  std::string t(text);
  userAction([this, t, caretChars] {
    if (locked || t == text_) return;
    lineChosenByArrow_ = false;  // what is typed counts again
    text_ = t;
    selStart_ = caretChars < 0 ? charCount(text_) : std::clamp(caretChars, 0, charCount(text_));
    selLength_ = 0;
    if (onChange) onChange();
  });
}

void TextBox::leave() {
  if (onLeave) {
    userAction([this] { onLeave(); });
    return;
  }
  // A code box is confirmed by Enter only: clicking elsewhere is no attempt at the code.
  if (passwordChar.empty()) typeKey(13);
}

// ComboBox

ComboBox::ComboBox(Form& form, std::string name, int index)
    : Control(form, std::move(name), ControlKind::ComboBox, index) {
  backColor = kWindowBackground;
}

void ComboBox::addItem(std::string text, int at) {
  insertItem(items_, listIndex_, std::move(text), at);
}

void ComboBox::removeItem(int at) {
  eraseItem(items_, listIndex_, at);
}

void ComboBox::clear() {
  items_.clear();
  listIndex_ = -1;
  text_.clear();  // the text portion goes with the list
}

void ComboBox::setListIndex(int i) {
  if (i < -1 || i >= listCount()) throw std::out_of_range("combo " + name() + ": list index out of range");
  // Index and text are both settled before onChange runs, so the handler reads a matching pair.
  // Index -1 empties the text.
  listIndex_ = i;
  std::string t = i < 0 ? std::string() : items_[static_cast<std::size_t>(i)];
  if (t != text_) {
    text_ = std::move(t);
    if (onChange) onChange();
  }
}

void ComboBox::setText(std::string_view text) {
  // Looked up even if the text is unchanged, since the lines may have changed since; -1 when no
  // line matches.
  listIndex_ = findItem(items_, text);
  if (text == text_) return;
  text_ = std::string(text);
  if (onChange) onChange();
}

void ComboBox::pick(int i) {
  userAction([this, i] {
    // The range is checked inside the action, against the list as it stands when the action runs.
    // A pick runs onClick and not onChange, even on the line already selected.
    if (i < 0 || i >= listCount()) return;
    listIndex_ = i;
    text_ = items_[static_cast<std::size_t>(i)];
    if (onClick) onClick();
  });
}

void ComboBox::dropDown() {
  userAction([this] {
    if (onDropDown) onDropDown();
  });
}

void ComboBox::userEdit(std::string_view text) {
  if (style == 2) return;
  std::string t(text);
  userAction([this, t] { setText(t); });
}

// ListBox

ListBox::ListBox(Form& form, std::string name, int index)
    : Control(form, std::move(name), ControlKind::ListBox, index) {
  backColor = kWindowBackground;
}

void ListBox::addItem(std::string text, int at) {
  // Worked out before the insert, while listCount() is still the old count: appending to three
  // lines gives 3. itemData_ gets its zero at that same place, so both lists stay in step.
  newIndex_ = at < 0 || at >= listCount() ? listCount() : at;
  insertItem(items_, listIndex_, std::move(text), at);
  itemData_.insert(itemData_.begin() + newIndex_, 0);
}

void ListBox::removeItem(int at) {
  // Must come first: it throws on a bad index, before itemData_ is touched.
  eraseItem(items_, listIndex_, at);
  itemData_.erase(itemData_.begin() + at);
  newIndex_ = -1;
}

void ListBox::clear() {
  items_.clear();
  itemData_.clear();
  listIndex_ = -1;
  newIndex_ = -1;
}

void ListBox::setListIndex(int i) {
  if (i < -1 || i >= listCount()) throw std::out_of_range("list " + name() + ": list index out of range");
  listIndex_ = i;
}

std::string ListBox::text() const {
  return listIndex_ < 0 ? std::string() : items_[static_cast<std::size_t>(listIndex_)];
}

void ListBox::pick(int i) {
  userAction([this, i] {
    if (i < 0 || i >= listCount()) return;
    listIndex_ = i;
    if (onClick) onClick();
  });
}

// OptionButton

void OptionButton::setValue(bool on) {
  // Switching one on clears the others in the same container directly, without running their
  // handlers; those with no container form one group. Switching one off leaves the rest alone.
  if (on)
    for (Control* c : form().controls())
      if (c != this && c->kind() == ControlKind::OptionButton && c->container == container)
        static_cast<OptionButton*>(c)->value_ = false;
  value_ = on;
}

void OptionButton::pick() {
  userAction([this] {
    setValue(true);
    if (onClick) onClick();
  });
}

// DriveList, DirList, FileList

DriveList::DriveList(Form& form, std::string name, int index)
    : Control(form, std::move(name), ControlKind::DriveList, index), roots{"/"}, drive_("/") {
  backColor = kWindowBackground;
}

void DriveList::setDrive(std::string_view root) {
  if (root == drive_) return;
  drive_ = std::string(root);
  if (onChange) onChange();
}

void DriveList::pick(int i) {
  userAction([this, i] {
    if (i >= 0 && i < static_cast<int>(roots.size())) setDrive(roots[static_cast<std::size_t>(i)]);
  });
}

DirList::DirList(Form& form, std::string name, int index)
    : Control(form, std::move(name), ControlKind::DirList, index), path_("/") {
  backColor = kWindowBackground;
}

namespace {
// Tidies the spelling without touching the disk, so equal folders compare equal: "/a/b/../c/"
// becomes "/a/c". The root keeps its slash.
std::string folderShown(std::string_view folder) {
  std::string s = fs::path(std::string(folder)).lexically_normal().string();
  if (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}
}  // namespace

bool DirList::setPath(std::string_view folder) {
  const std::string s = folderShown(folder);
  // The listing alone tells a folder that can be read: each request is a round trip on a share.
  platform::FolderEntries listed = platform::listEntries(s);
  // A folder that cannot be read leaves the old path and listing in place.
  if (!listed.read) return false;
  // Stored before the path is compared, so setting the current folder again still renews its
  // listing, without onChange.
  listed_ = std::move(listed);
  if (s == path_) return true;
  path_ = s;
  if (onChange) onChange();
  return true;
}

bool DirList::shows(std::string_view folder) const {
  return folderShown(folder) == path_;
}

void DirList::refresh() {
  listed_ = platform::listEntries(path_);
}

void DirList::open(std::string_view subfolder) {
  // The parent of "/" is "/" itself, so going up from the root stays there.
  std::string target = subfolder == ".." ? fs::path(path_).parent_path().string()
                                         : (fs::path(path_) / std::string(subfolder)).string();
  userAction([this, target] { setPath(target); });
}

FileList::FileList(Form& form, std::string name, int index)
    : Control(form, std::move(name), ControlKind::FileList, index) {
  backColor = kWindowBackground;
}

void FileList::setPath(std::string_view folder) {
  if (folder == path_) return;
  path_ = std::string(folder);
  refresh();
}

void FileList::setPattern(std::string_view pattern) {
  if (pattern == pattern_) return;
  pattern_ = std::string(pattern);
  refresh();
}

// Fills the list from names the caller already has, without reading the folder.
void FileList::showFiles(std::string_view folder, std::string_view pattern, const std::vector<std::string>& files) {
  path_ = std::string(folder);
  pattern_ = std::string(pattern);
  fill(files);
}

void FileList::refresh() {
  // One listing for every pattern.
  fill(path_.empty() ? std::vector<std::string>{} : platform::listFolder(path_, "*"));
}

void FileList::fill(const std::vector<std::string>& files) {
  listIndex_ = -1;
  names_.clear();
  if (path_.empty()) return;
  std::size_t from = 0;
  // Runs up to and including the end of the pattern, so an empty pattern still gets one pass and
  // lists everything. "*.txt;*.csv" gives two passes, with from at 0 and then 6.
  while (from <= pattern_.size()) {
    std::size_t to = pattern_.find(';', from);
    if (to == std::string::npos) to = pattern_.size();
    std::string p = pattern_.substr(from, to - from);
    if (p == "*.*" || p.empty()) p = "*";  // as on the original, "*.*" also lists names without a dot
    for (auto& n : platform::matchingNames(files, p))
      if (n.front() != '.') names_.push_back(std::move(n));  // hidden files, such as half-written temporaries
    from = to + 1;
  }
  // A name that matches two patterns was added twice; unique drops only neighbours, so the sort
  // must come first.
  std::sort(names_.begin(), names_.end());
  names_.erase(std::unique(names_.begin(), names_.end()), names_.end());
}

std::string FileList::fileName() const {
  // pick stores the index as given, so the range is tested here, and an index outside the list
  // reads as no name.
  return listIndex_ >= 0 && listIndex_ < static_cast<int>(names_.size())
             ? names_[static_cast<std::size_t>(listIndex_)]
             : std::string();
}

void FileList::pick(int i) {
  userAction([this, i] {
    listIndex_ = i;
    if (onClick) onClick();
  });
}

}  // namespace screen
