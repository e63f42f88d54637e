#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace target {

// One flat JSON object, fields kept in the order they are added.
class JsonLine {
 public:
  JsonLine& Add(std::string_view key, std::string_view text);
  JsonLine& Add(std::string_view key, long long number);
  JsonLine& Add(std::string_view key, bool flag);
  // Without these an int or a string literal would pick the bool overload or be ambiguous.
  JsonLine& Add(std::string_view key, int number) { return Add(key, static_cast<long long>(number)); }
  JsonLine& Add(std::string_view key, const char* text) { return Add(key, std::string_view(text)); }
  std::string Text() const { return body_ + "}"; }

 private:
  void Key(std::string_view key);
  std::string body_ = "{";
};

// A JSON string literal: quotes, backslashes and control characters escaped; other UTF-8 bytes kept.
std::string JsonString(std::string_view text);

// Writes each line at once (flushed) so that a reader of the file sees every event as it happens.
class EventWriter {
 public:
  // Empty path: standard output. Returns nothing if the file cannot be opened.
  static std::unique_ptr<EventWriter> Open(const std::filesystem::path& path);
  ~EventWriter();
  EventWriter(const EventWriter&) = delete;
  EventWriter& operator=(const EventWriter&) = delete;

  void Write(const JsonLine& line);

 private:
  EventWriter(std::FILE* file, bool owned) : file_(file), owned_(owned) {}
  std::FILE* file_;
  bool owned_;
};

}  // namespace target
