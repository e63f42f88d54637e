/*
 * Puts messages on standard error, ordinary ones through a stream and the lost-display one through
 * a raw write.
 */
#include "app/cli/cli_messages.h"

#include <unistd.h>

#include <iostream>
#include <string>

namespace qs {

void StderrMessages::ShowMessage(const std::string& text, const std::string& caption, MessageIcon) {
  shown_.store(true);
  if (before_show_) before_show_();
  std::cerr << caption << " " << text << std::endl;
}

void AnnounceDisplayLost(const char* display_name) {
  const std::string text =
      std::string("青梭提示 与显示服务器的连接已断开!\nqingsuo: the connection to the X display '") + display_name +
      "' was lost; the program ends\n";
  // The result is dropped: a short or failed write is not tried again.
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, text.data(), text.size());
}

}  // namespace qs
