/*
 * Builds event lines as JSON text and sends them to a stream. A JsonLine grows one string: the Add
 * overloads put the key in through Key, append the value and return the object for chaining.
 * EventWriter then takes the finished text, ends it with a newline and flushes it.
 */
#include "event_json.h"

#include <array>
#include <cstdio>

namespace target {

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') {
          std::array<char, 8> escaped{};
          std::snprintf(escaped.data(), escaped.size(), "\\u%04x",
                        static_cast<unsigned>(static_cast<unsigned char>(c)));
          out += escaped.data();
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

void JsonLine::Key(std::string_view key) {
  // A lone "{" has size 1, so the first field gets no comma.
  if (body_.size() > 1) body_ += ',';
  body_ += JsonString(key);
  body_ += ':';
}

JsonLine& JsonLine::Add(std::string_view key, std::string_view text) {
  Key(key);
  body_ += JsonString(text);
  return *this;
}

JsonLine& JsonLine::Add(std::string_view key, long long number) {
  Key(key);
  body_ += std::to_string(number);
  return *this;
}

JsonLine& JsonLine::Add(std::string_view key, bool flag) {
  Key(key);
  body_ += flag ? "true" : "false";
  return *this;
}

std::unique_ptr<EventWriter> EventWriter::Open(const std::filesystem::path& path) {
  // Standard output is not owned, so the destructor leaves it open.
  if (path.empty()) return std::unique_ptr<EventWriter>(new EventWriter(stdout, false));
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) return nullptr;
  return std::unique_ptr<EventWriter>(new EventWriter(file, true));
}

EventWriter::~EventWriter() {
  if (owned_) std::fclose(file_);
}

void EventWriter::Write(const JsonLine& line) {
  const std::string text = line.Text() + "\n";
  std::fwrite(text.data(), 1, text.size(), file_);
  std::fflush(file_);
}

}  // namespace target
