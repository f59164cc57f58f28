#pragma once
// The conditions of a history analysis as the analysis conditions screen records them for the
// run that reads them. They live apart from the scratch values other screens share (panelMode,
// specLabelBase, timeValue, ...), so no other window's use of those changes a recorded choice.
#include <array>
#include <string>

namespace store {

struct AnalysisConditions {
  // The aggregation key chosen last (1..16 item ①, 43..52 item ②) and its simple-history cache
  // column; analysisItemKey2 is 1 when that was an item-② key, 0 after item ① or a reset.
  int analysisItemKey = 0;
  int analysisItemColumn = 0;
  int analysisItemKey2 = 0;
  int panelMode = 0;      // the item-① key
  int wordAddedFlag = 0;  // the item-① cache column
  int specLabelBase = 0;  // the item-② key
  int pageOffset = 0;     // the item-② cache column

  int hintShownFlag = 0;  // extraction scope: 0 all subjects, 1 breakdown subjects only
  int timeValue = 0;      // graph type: 0 standard, 1 3D

  // "yyyy/mm" of the twelve months from the decided start (elements 1..12); kept for the whole
  // run, also after the screen closes.
  std::array<std::string, 13> monthKeys{};

  int personAggregationFlag = 0;  // 1: the top level holds a person in charge
  // The cache column of the level set to "全体集計" (its row + 2), 0 while none is; for the top
  // level also the text of its value cell and its caption.
  int columnIndex = 0;
  std::string workArray1;
  std::string failureCountText;
};

}  // namespace store
