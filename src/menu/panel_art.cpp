/*
 * Builds explanation panels out of labels that PanelArt creates on its form and owns. Headings,
 * lines and boxes all go through add, which names and stores a label and has placeOnPanel position
 * it; a sheet is a grid of boxes. Styling that differs from the panel's own is set after add
 * returns.
 */
#include "menu/panel_art.h"

namespace menu {

namespace {
constexpr int kLineHeight = 300;
constexpr screen::Color kHeadingColor = 0x701919;
constexpr screen::Color kSheetHeader = 0xE6D8AD;
}  // namespace

screen::Label& placeOnPanel(screen::Label& label, screen::PictureBox& panel, int left, int top, int width,
                            int height, std::string_view caption) {
  label.container = &panel;
  label.move(left, top, width, height);
  label.caption = caption;
  label.backColor = panel.backColor;
  return label;
}

screen::Label& PanelArt::add(screen::PictureBox& panel, int left, int top, int width, int height,
                             std::string_view text) {
  // The number is one more than the labels already on this panel, so the third label on Picture1
  // becomes Picture1Art3. Names stay distinct only while labels keep their container.
  const std::string name = panel.name() + "Art" + std::to_string(labelsOn(panel).size() + 1);
  // Held by pointer, so references returned earlier stay valid when the vector grows.
  labels_.push_back(std::make_unique<screen::Label>(form_, name));
  return placeOnPanel(*labels_.back(), panel, left, top, width, height, text);
}

void PanelArt::heading(screen::PictureBox& panel, std::string_view text) {
  screen::Label& l = add(panel, 120, 90, panel.width - 240, 360, text);
  l.fontSize = 12;
  l.fontBold = true;
  l.alignment = 2;
  l.foreColor = kHeadingColor;
}

void PanelArt::line(screen::PictureBox& panel, int left, int top, std::string_view text) {
  add(panel, left, top, panel.width - left - 120, kLineHeight, text);
}

void PanelArt::box(screen::PictureBox& panel, int left, int top, int width, int height, std::string_view text,
                   screen::Color back) {
  screen::Label& l = add(panel, left, top, width, height, text);
  l.borderStyle = 1;
  l.alignment = 2;
  // Must follow add, which has already given the label the panel's colour.
  l.backColor = back;
}

void PanelArt::sheet(screen::PictureBox& panel, int left, int top, const std::vector<int>& widths,
                     const std::vector<std::vector<std::string>>& rows) {
  int y = top;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    int x = left;
    // Cells beyond the last width are dropped, and a short row just ends early. With left 200 and
    // widths 1000 and 500, cells start at 200 and 1200.
    for (std::size_t c = 0; c < rows[r].size() && c < widths.size(); ++c) {
      box(panel, x, y, widths[c], kLineHeight, rows[r][c], r == 0 ? kSheetHeader : 0xFFFFFF);
      x += widths[c];
    }
    y += kLineHeight;
  }
}

std::vector<const screen::Label*> PanelArt::labelsOn(const screen::PictureBox& panel) const {
  std::vector<const screen::Label*> out;
  for (const auto& l : labels_)
    if (l->container == &panel) out.push_back(l.get());
  return out;
}

}  // namespace menu
