#include "PostToFirstView.h"

#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/View.h"

int PostToFirstView(unsigned message) {
  const ui::Application* app = ui::AfxGetApp();
  if (app == nullptr || app->GetDocTemplates().empty()) return 0;
  const std::vector<ui::Document*> documents = app->GetDocTemplates().front()->GetDocuments();
  if (documents.empty()) return 0;
  const std::vector<ui::View*>& views = documents.front()->GetViews();
  if (views.empty()) return 0;
  ui::PostWindowMessage(views.front(), message, 0, 0);
  return 1;
}
