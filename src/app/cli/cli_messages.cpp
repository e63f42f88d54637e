#include "app/cli/cli_messages.h"

#include <iostream>

namespace qs {

void StderrMessages::ShowMessage(const std::string& text, const std::string& caption, MessageIcon) {
  shown_.store(true);
  std::cerr << caption << " " << text << std::endl;
}

}  // namespace qs
