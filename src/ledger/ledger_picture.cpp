// The equipment picture: the JPEG files of the picture folder in Combo6, the chosen one loaded
// into Picture22 and its name (without ".jpg") stored as the page's picture number. A name that
// cannot name a file of that folder, or does not fit the field, is refused before any load; a
// picture that cannot be loaded leaves the stored name and the shown picture as they were.
#include <algorithm>
#include <cctype>
#include <string>

#include "ledger/ledger_editor_texts.h"
#include "ledger/ledger_screen.h"
#include "ledger/ledger_texts.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/text_routines.h"
#include "store/workbook_paths.h"

namespace ledger {

namespace lf = store::ledgerField;

namespace {

std::string lowerAscii(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The picture number of a typed or listed name: the name without ".jpg" in any case.
std::string pictureNumberOf(const std::string& name) {
  const std::string ext(text::pictureExt);
  if (name.size() >= ext.size() && lowerAscii(name.substr(name.size() - ext.size())) == ext)
    return name.substr(0, name.size() - ext.size());
  return name;
}

}  // namespace

std::string LedgerScreen::findPictureFile(const std::string& folder, const std::string& number) {
  const std::string wanted = number + std::string(text::pictureExt);
  if (platform::fileExists(folder + wanted)) return folder + wanted;
  // "P1.JPG" is the picture "P1" too: the folder's names compared without case.
  const std::string lower = lowerAscii(wanted);
  for (const std::string& name : platform::listFolder(folder, "*.jpg"))
    if (lowerAscii(name) == lower) return folder + name;
  return folder + wanted;
}

bool LedgerScreen::isPictureNumber(const std::string& number) {
  return store::isSafeNamePart(number) && number.find_first_of("*?") == std::string::npos &&
         platform::cp932Length(number) <= store::LedgerRecord::kFieldWidth;
}

void LedgerScreen::Command33_Click() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  const std::string typed = store::trimBlanks(Combo6.text());
  if (typed == text::defaultPicture) {
    store::ask(cx, text::pictureMissing, screen::Buttons::OK, store::title::confirm);
    return;
  }
  const std::string number = pictureNumberOf(typed);
  const std::string picturePath =
      std::string(store::fileName::imageFolder) + number + std::string(text::pictureExt);
  if (number.empty()) {
    store::ask(cx, picturePath + std::string(text::pictureMissing), screen::Buttons::OK,
               store::title::confirm);
    return;
  }
  if (!isPictureNumber(number)) {
    store::ask(cx, text::badPictureName(), screen::Buttons::OK, store::title::confirm);
    return;
  }
  store::chooseImageFolder(s);
  const std::string folder = s.filePath + std::string(store::fileName::imageFolder);
  if (!Picture22.loadPicture(findPictureFile(folder, number))) {
    store::ask(cx, picturePath + std::string(text::pictureMissing), screen::Buttons::OK,
               store::title::confirm);
    return;
  }
  storePageField(lf::pictureNo, number);
}

void LedgerScreen::Command35_Click() {
  storePageField(lf::pictureNo, "");
  Combo6.setText("");
}

void LedgerScreen::Label58_Click() {
  store::ProgramState& s = state();
  store::chooseImageFolder(s);
  store::ask(context(), store::msg::lines({text::pictureFolderIs, s.filePath + std::string(text::pictureFolderTail)}), screen::Buttons::OK,
             store::title::confirm);
}

void LedgerScreen::Command34_Click() {
  store::ask(context(), text::pictureHelp(), screen::Buttons::OK, store::title::confirm);
}

}  // namespace ledger
