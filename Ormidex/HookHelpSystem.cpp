// The library's help contexts routed to its help page through the kit's help system.
#include "HookHelpSystem.h"

#include "Vcl/Help.h"

// The certificate frame and its kinds (4000-4300), the sending of stored measurements (8100).
const int32_t THookHelpSystem::kContexts[] = {4000, 4100, 4200, 4300, 8100};

THookHelpSystem::THookHelpSystem(const std::string& helpFile) {
  vcl::HelpSystem& help = vcl::HelpSystem::Instance();
  for (const int32_t context : kContexts) previous_[context] = help.ContextPage(context);
  helpFile_ = help.PagePath(helpFile).empty() ? std::string() : helpFile;
  Route();
}

THookHelpSystem::~THookHelpSystem() {
  vcl::HelpSystem& help = vcl::HelpSystem::Instance();
  for (const auto& [context, page] : previous_) {
    if (page.empty())
      help.UnmapContext(context);
    else
      help.MapContext(context, page);
  }
}

bool THookHelpSystem::SetHelpFile(const std::string& page) {
  if (!page.empty() && vcl::HelpSystem::Instance().PagePath(page).empty()) return false;
  helpFile_ = page;
  Route();
  return true;
}

void THookHelpSystem::Route() {
  vcl::HelpSystem& help = vcl::HelpSystem::Instance();
  for (const int32_t context : kContexts) {
    if (helpFile_.empty())
      help.UnmapContext(context);
    else
      help.MapContext(context, helpFile_);
  }
}
