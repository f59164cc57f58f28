// The aggregation keys: 16 item-① buttons name the field the analysis groups by, 10 item-②
// buttons the measure it totals. A choice shows in its display grid, is recorded for the run and
// sets the extraction scope that suits it, lighting the scope's box.
#include "analysis/analysis_screen.h"
#include "analysis/analysis_texts.h"
#include "store/messages.h"

namespace analysis {

namespace {
constexpr int kFocusNone = 0, kFocusHeavy = 2;
constexpr int kStopMinutesKey = 47;

using KeyButton = AnalysisScreen::KeyButton;
const KeyButton* keyOf(const std::vector<KeyButton>& keys, const screen::CommandButton& button) {
  for (const KeyButton& k : keys)
    if (k.button == &button) return &k;
  return nullptr;
}
}  // namespace

void AnalysisScreen::chooseItemOne(screen::CommandButton& button) {
  const KeyButton* key = keyOf(itemOneKeys_, button);
  if (!key) return;
  prepareItemOneList();
  sf6grid2.setText(button.caption);
  store::AnalysisConditions& a = recordKey(*key, 0);
  a.panelMode = key->key;
  a.wordAddedFlag = key->cacheColumn;
  markItemOneChoice();
}

store::AnalysisConditions& AnalysisScreen::recordKey(const KeyButton& key, int itemTwo) {
  store::AnalysisConditions& a = state().analysis;
  a.analysisItemKey = key.key;
  a.analysisItemColumn = key.cacheColumn;
  a.hintShownFlag = key.scope;
  a.analysisItemKey2 = itemTwo;
  return a;
}

void AnalysisScreen::prepareItemOneList() {
  sf6grid1.focusRect = kFocusHeavy;
  sf6grid2.focusRect = kFocusNone;
  MSFlexGrid2.focusRect = kFocusHeavy;
  sf6grid2.setCol(1);
  sf6grid2.setRow(0);
}

void AnalysisScreen::lightScopeBox() {
  // The lit box shows the scope the key set (stop status too, which counts breakdowns only).
  if (state().analysis.hintShownFlag == 1)
    lightOption(Label21, Label20);
  else
    lightOption(Label20, Label21);
}

void AnalysisScreen::markItemOneChoice() {
  lightScopeBox();
  // A new item ① removes a shown item ②: to have both, item ① comes first.
  MSFlexGrid2.setCol(1);
  MSFlexGrid2.setRow(0);
  MSFlexGrid2.setText("");
}

void AnalysisScreen::chooseItemTwo(screen::CommandButton& button) {
  const KeyButton* key = keyOf(itemTwoKeys_, button);
  if (!key) return;
  if (key->key == kStopMinutesKey)
    store::ask(context(), text::stopMinutesNotice, screen::Buttons::OK, text::analysisCheck);
  prepareItemTwoList();
  store::AnalysisConditions& a = recordKey(*key, 1);
  a.specLabelBase = key->key;
  a.pageOffset = key->cacheColumn;
  markItemTwoChoice();
}

void AnalysisScreen::prepareItemTwoList() {
  sf6grid1.focusRect = kFocusHeavy;
  MSFlexGrid2.focusRect = kFocusNone;
  sf6grid2.focusRect = kFocusHeavy;
  MSFlexGrid2.setCol(1);
  MSFlexGrid2.setRow(0);
}

void AnalysisScreen::markItemTwoChoice() {
  lightScopeBox();
  if (const KeyButton* key = itemTwoKey(state().analysis.analysisItemKey))
    MSFlexGrid2.setTextMatrix(0, 1, key->button->caption);
}

const AnalysisScreen::KeyButton* AnalysisScreen::itemTwoKey(int key) const {
  for (const KeyButton& k : itemTwoKeys_)
    if (k.key == key) return &k;
  return nullptr;
}

void AnalysisScreen::sf6grid2_Click() {
  sf6grid2.focusRect = kFocusNone;
  for (screen::Grid* g : {&sf6grid1, &sf6grid3, &MSFlexGrid1, &MSFlexGrid2}) g->focusRect = kFocusHeavy;
  Picture10.visible = false;
  Picture9.visible = false;
  sf6grid2.setTextMatrix(0, 1, "");
  MSFlexGrid2.setTextMatrix(0, 1, "");
}

void AnalysisScreen::MSFlexGrid2_Click() {
  MSFlexGrid2.focusRect = kFocusNone;
  for (screen::Grid* g : {&sf6grid1, &sf6grid2, &sf6grid3, &MSFlexGrid1}) g->focusRect = kFocusHeavy;
  Picture10.visible = false;
  Picture9.visible = false;
}

}  // namespace analysis
