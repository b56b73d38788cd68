#pragma once
// The list-box hook whose popup shows one text per item, in list order,
// filled by its owner (the submodel descriptions of the model/submodel
// dialog).

#include <string>
#include <vector>

#include "corelib/views/CDeferScrollHook.h"

class CMyListBoxPopTextHook : public CDeferScrollHook {
 public:
  // The item texts, one per list item in order.
  std::vector<std::string> m_texts;

  // The text of item `index` when the list of texts reaches it.
  bool GetPopupText(int index, std::string& text) override;
};
