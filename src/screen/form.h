#pragma once
// A window as plain data: caption, geometry in twips and the controls it owns. A screen derives
// from Form, holds its controls as members (they register themselves here, so the front end can
// draw any window) and overrides Form_Load. The application creates, loads and unloads it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "screen/control.h"

namespace screen {

class Application;

class Form {
 public:
  explicit Form(std::string name);
  virtual ~Form() = default;
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& name() const { return name_; }

  std::string caption;
  int left = 0, top = 0, width = 9600, height = 7200;
  bool visible = false;
  Color backColor = kButtonFace;
  int fontSize = 9;

  // The load step; runs once per load.
  virtual void Form_Load() {}
  // Runs when the window is unloaded by an unload (not at the end of the program).
  virtual void Form_Unload() {}

  const std::vector<Control*>& controls() const { return controls_; }
  Control* findControl(std::string_view name, int index = -1) const;
  Control* focusedControl() const { return focused_; }
  // Counts the requests for the focus (setFocus and an input box a handler showed), so the front
  // end gives the focus again even when the same control asks twice.
  std::uint64_t focusRequests() const { return focusRequests_; }
  // The user moved the focus (a click or Tab): the model follows without a new request.
  void noteFocus(Control* c) { focused_ = c; }
  // Grows with every change of the stacking order.
  std::uint64_t stackingVersion() const { return stackingVersion_; }

  // Brings every control that a handler showed since the last call to the front of its
  // container, in creation order; an input box shown so (itself or in a shown panel, a box or a
  // drop-down list; in a panel without one, its grid, else, in a panel lying over the window, its
  // first button) takes the focus unless the handler gave it elsewhere. A panel that took
  // the focus so gives it back when it closes: to what had it, else to what the panel lay over.
  // The application calls it after each event; the first call only notes what the design state
  // shows.
  void settleShownControls();

  // The window's own end button: the title bar's close button presses it (with its questions)
  // instead of unloading the window directly; nullptr unloads.
  Control* closeControl = nullptr;
  // What Escape presses when no panel with an escapeControl is open (the keypad's and the
  // output-information window's own close);
  // nullptr: Escape does nothing there.
  Control* escapeControl = nullptr;

  // The close button of the open panel in front: of the innermost one around the focus, else of
  // the front-most one shown; nullptr when no panel with a shown close button is open.
  Control* openPanelClose() const;
  // What the title bar's close presses in the window's present state: the open panel's or view's
  // close, else the window's end button; nullptr: the window unloads. A window whose states its
  // panels do not tell names its close here.
  virtual Control* titleBarClose() const;
  // What Escape presses now: the open panel's close, else escapeControl; nullptr: nothing.
  virtual Control* escapeTarget() const;
  // The open panel the focus is in, worked as a dialog: Tab walks its controls only. The innermost
  // that took the focus as it opened, else the outermost with a close of its own that lies over
  // the window's other controls (a bar of buttons beside the list lies over nothing, and a strip
  // of buttons inside a panel is part of it), but a panel worked with the window behind it
  // (PictureBox::tabWithWindow). nullptr: none.
  const Control* focusPanel() const;
  // Escape in an editor laid over a grid cell closes the editor alone (what was typed is
  // dropped) and gives the keys back to its grid; false when the focus is in no such editor.
  bool closeFocusedEditor();
  // What Return on a row of a grid presses after the row's click, or Return in a drop-down box:
  // the shown "決定" of the innermost panel around the control that has one, or for a box the
  // panel's confirmControls; nullptr: none, and
  // none while a panel worked with the window shows (the click alone feeds it).
  Control* confirmButtonFor(const Control& control) const;

  // What a screen reader says for a control: the name the window gave it (spokenAs), else its
  // caption where that is a name (not a mark such as "＜", not a value it shows), else a grid's own
  // headings ("作業項目～実績費用"), a drive, folder or file list by its kind, else the label that
  // names it (the nearer of those just after and just before it on its line, else the heading
  // above), else its panel's heading, else the window's caption. A control that takes the focus
  // whose name another shown one has is told apart by what it serves: "説明（作業実施年月日）". In a
  // panel over the window (a pick list), only what the panel holds names it and tells it apart,
  // never a label or grid it covers or lies beside: "工場名一覧", "工場名入力欄".
  std::string spokenName(const Control& control) const;
  // The name of the field a grid's cell holds: its row's heading, else its column's, else the
  // grid's name.
  std::string spokenCellName(const Control& grid, int row, int col) const;
  // The names of every shown control that takes the focus, each as spokenName gives it.
  std::vector<std::pair<const Control*, std::string>> spokenNames() const;
  // The nearest panel around a control that lies over the window or over the rest of its own
  // panel (a pick list over the fields); nullptr on the window itself and in a frame of the
  // window's or of a panel's. Only what lies inside it names a control there.
  const Control* panelOver(const Control& control) const;
  // Whether a control takes the focus on screen: an input, list, grid or button, or a label or a
  // panel clicked by keys (Control::choiceByKeys).
  static bool takesFocus(const Control& control);

  // A short confirmation shown on the window for a moment, without a box (a registration that
  // succeeded); the front end shows each new one.
  void showNotice(std::string_view text);
  const std::string& notice() const { return notice_; }
  std::uint64_t noticeNumber() const { return noticeNumber_; }

  // The application that loaded the window; nullptr for a window built on its own.
  Application* application() const { return app_; }
  bool isLoaded() const { return loaded_; }
  // Counts the requests to bring the window to the front; the front end raises it on a change.
  std::uint64_t frontRequests() const { return frontRequests_; }
  // Tells one load of a window from the next (a new model after unload and show).
  std::uint64_t loadNumber() const { return loadNumber_; }

  // Runs a user event through the application's dispatch (directly when there is none).
  void dispatch(const std::function<void()>& handler);

 private:
  friend class Control;
  friend class Application;
  void noteEscapeButtons();
  // Lies over a control of the window outside it that takes the keys: a panel over the window,
  // not a bar of buttons beside its fields; withinItsPanel: over one of its own panel's.
  bool liesOverOthers(const Control& panel, bool withinItsPanel = false) const;
  // A control's name before it is told apart from another's (spokenName).
  std::string ownSpokenName(const Control& control) const;
  // The label that names a control beside it (its unit, its state), else the one above it unless
  // onItsLine; within the panel it shows in over the window, if any.
  const Control* besideLabel(const Control& control, bool onItsLine = false) const;
  // Whether a label is the unit just after another control on its line ("年" after a box).
  bool unitOfAnother(const Control& label) const;
  // What tells a control apart from another of its name: the headings of what it serves, the
  // nearest first, none of those that tell nothing.
  std::vector<std::string> servedHeadings(const Control& control, const std::string& name,
                                          const std::vector<const Control*>& tellsNothing) const;
  std::string name_;
  std::vector<Control*> controls_;
  Control* focused_ = nullptr;
  Control* focusBeforeRequests_ = nullptr;  // had the focus before this event's first request
  struct FocusReturn {
    const Control* panel;  // took the focus as it opened
    Control* to;           // has it again when the panel closes
    Control* opener;       // had it as the panel opened; has it again instead when it shows again
    bool tookFocus = true;  // false: a bar that only stood in the place of the opener's strip
  };
  std::vector<FocusReturn> focusReturns_;
  std::uint64_t focusRequests_ = 0;
  std::uint64_t focusRequestsSettled_ = 0;
  std::uint64_t stackingVersion_ = 0;
  std::int64_t frontMost_ = 0, backMost_ = 0;
  bool settledOnce_ = false;
  Application* app_ = nullptr;
  bool loaded_ = false;
  std::uint64_t frontRequests_ = 0;
  std::uint64_t loadNumber_ = 0;
  std::string notice_;
  std::uint64_t noticeNumber_ = 0;
  // Where the window stood when the application last kept its frame on the screen.
  struct Place {
    int left, top, width, height;
    bool operator==(const Place&) const = default;
  };
  Place kept_{0, 0, -1, -1};
};

}  // namespace screen
