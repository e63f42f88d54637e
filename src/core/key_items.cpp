/*
 * Builds two fixed lists of key names from the same five groups, joined in different orders. Each
 * list is made on the first call and kept until the program ends, so callers may hold on to the
 * returned reference. Positions matter as well as names: adding a name to one group shifts the
 * items behind it.
 */
#include "core/key_items.h"

#include <utility>

namespace qs {

namespace {

// Both ends are included. The last character must lie below the largest char value, or the loop
// could not end.
std::vector<std::string> Range(char first, char last) {
  std::vector<std::string> names;
  for (char c = first; c <= last; ++c) names.emplace_back(1, c);
  return names;
}

std::vector<std::string> FunctionKeys() {
  std::vector<std::string> names;
  for (int n = 1; n <= 12; ++n) {
    // Appended, not "F" + ...: GCC 12 at -O3 misreads that as an overlapping copy (-Wrestrict).
    std::string name = "F";
    name += std::to_string(n);
    names.push_back(std::move(name));
  }
  return names;
}

std::vector<std::string> Digits() {
  std::vector<std::string> names = Range('1', '9');
  names.emplace_back("0");
  return names;
}

const std::vector<std::string>& ArrowsAndFriends() {
  static const std::vector<std::string> names{"Enter(回车)", "Space(空格)", "Tab",     "Up(↑)",
                                              "Down(↓)",     "Left(←)",     "Right(→)"};
  return names;
}

const std::vector<std::string>& Rest() {
  static const std::vector<std::string> names{"-",      "=",    "Back", "Ctrl",   "Alt",      "Shift",  "Win",
                                              "Space",  "Cap",  "`",    ",",      "Esc",      "Option", "Print Screen",
                                              "Delete", "Home", "End",  "PageUp", "PageDown", "[",      "]",
                                              "\\",     ";",    ",",    ".",      "/"};
  return names;
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

}  // namespace

const std::vector<std::string>& EditorKeyItems() {
  static const std::vector<std::string> items =
      Join({ArrowsAndFriends(), Digits(), FunctionKeys(), Range('A', 'Z'), Rest()});
  return items;
}

// Counting from 0, the first group takes 0 to 6, so F1 is item 7 and F2 item 8; in EditorKeyItems
// item 8 is the digit 2.
const std::vector<std::string>& TestKeyItems() {
  static const std::vector<std::string> items =
      Join({ArrowsAndFriends(), FunctionKeys(), Digits(), Range('A', 'Z'), Rest()});
  return items;
}

}  // namespace qs
