#pragma once
// Our own artwork for the explanation panels: headings, lines and boxed cells drawn as labels
// inside a picture box, so the panels need no picture files and scale with the window.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "screen/control.h"
#include "screen/form.h"

namespace menu {

// Puts a label inside a panel at the given place, with its caption, on the panel's colour.
screen::Label& placeOnPanel(screen::Label& label, screen::PictureBox& panel, int left, int top, int width,
                            int height, std::string_view caption);

class PanelArt {
 public:
  explicit PanelArt(screen::Form& form) : form_(form) {}
  PanelArt(const PanelArt&) = delete;
  PanelArt& operator=(const PanelArt&) = delete;

  // A bold heading across the top of the panel.
  void heading(screen::PictureBox& panel, std::string_view text);
  // A line of text from left to the panel's right edge.
  void line(screen::PictureBox& panel, int left, int top, std::string_view text);
  // A boxed cell.
  void box(screen::PictureBox& panel, int left, int top, int width, int height, std::string_view text,
           screen::Color back);
  // A sample sheet: the first row is the header; each cell is a box of the column's width.
  void sheet(screen::PictureBox& panel, int left, int top, const std::vector<int>& widths,
             const std::vector<std::vector<std::string>>& rows);

  // All labels drawn on a panel, for tests and the front end.
  std::vector<const screen::Label*> labelsOn(const screen::PictureBox& panel) const;

 private:
  screen::Label& add(screen::PictureBox& panel, int left, int top, int width, int height,
                     std::string_view text);

  screen::Form& form_;
  std::vector<std::unique_ptr<screen::Label>> labels_;
};

}  // namespace menu
