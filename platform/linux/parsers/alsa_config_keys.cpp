#include "alsa_config_keys.h"

#include <optional>
#include <string>
#include <utility>

#include "text_lines.h"

namespace {

// No key with the keys around it is taken longer than this; real ones are under a hundred bytes.
constexpr std::size_t kMaxKeyBytes = 512;

class ConfigurationReader {
 public:
  explicit ConfigurationReader(std::string_view text) : text_(text) {}

  ConfigurationKeys Read() {
    if (!Definitions("", 0)) read_.readWhole = false;
    return std::move(read_);
  }

 private:
  static constexpr int kEnd = -1;

  static bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
  }

  // What ends a word that is not quoted; a key's parts end at a dot as well.
  static bool EndsWord(char c, bool inKey) {
    switch (c) {
      case '{':
      case '}':
      case '[':
      case ']':
      case ',':
      case ';':
      case '=':
      case '#':
      case '\'':
      case '"':
        return true;
      case '.':
        return inKey;
      default:
        return IsSpace(c);
    }
  }

  // The next character that is no white space and no comment's, which is not taken; kEnd at the
  // end of the text.
  int Peek() {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '#') {
        const std::size_t end = text_.find('\n', at_);
        at_ = end == std::string_view::npos ? text_.size() : end;
      } else if (IsSpace(c)) {
        ++at_;
      } else {
        return static_cast<unsigned char>(c);
      }
    }
    return kEnd;
  }

  // A word, or a quoted string without its quotes; nothing where neither begins.
  std::optional<std::string> Word(bool inKey) {
    const int first = Peek();
    if (first == '"' || first == '\'') {
      std::string word;
      for (++at_; at_ < text_.size() && text_[at_] != first; ++at_) {
        if (text_[at_] == '\\' && at_ + 1 < text_.size()) ++at_;
        word.push_back(text_[at_]);
      }
      if (at_ == text_.size()) return std::nullopt;  // never closed
      ++at_;
      return word;
    }
    const std::size_t start = at_;
    while (at_ < text_.size() && !EndsWord(text_[at_], inKey)) ++at_;
    if (at_ == start) return std::nullopt;
    return std::string(text_.substr(start, at_ - start));
  }

  bool Record(const std::string& key) {
    if (key.size() > kMaxKeyBytes || read_.keys.size() >= kMaxConfigurationKeys) return false;
    read_.keys.push_back(key);
    return true;
  }

  // Whether `key` is the function of one of a hooks array's entries: "@hooks.0.func",
  // "cards.@hooks.1.func".
  static bool IsHookFunction(std::string_view key) {
    constexpr std::string_view kFunc = ".func";
    if (!EndsWith(key, kFunc)) return false;
    key.remove_suffix(kFunc.size());
    const std::size_t dot = key.rfind('.');
    if (dot == std::string_view::npos || dot + 1 == key.size()) return false;
    for (const char c : key.substr(dot + 1)) {
      if (c < '0' || c > '9') return false;
    }
    key = key.substr(0, dot);
    return key == "@hooks" || EndsWith(key, ".@hooks");
  }

  // Definitions to the end of the text (at depth 0) or to the brace that closes them.
  bool Definitions(const std::string& around, int depth) {
    for (;;) {
      const int c = Peek();
      if (c == kEnd) return depth == 0;
      if (c == '}') {
        ++at_;
        return depth > 0;
      }
      if (c == ',' || c == ';') {
        ++at_;
      } else if (c == '<') {
        const std::size_t end = text_.find('>', at_);
        if (end == std::string_view::npos) return false;
        read_.includes = true;
        at_ = end + 1;
      } else if (!Definition(around, depth)) {
        return false;
      }
    }
  }

  // One definition: its key, in parts joined by dots, each after its operator where it has one,
  // an optional "=", and its value.
  bool Definition(const std::string& around, int depth) {
    std::string key = around;
    for (;;) {
      const int c = Peek();
      if (c == '!' || c == '?' || c == '+' || c == '-') ++at_;
      const std::optional<std::string> part = Word(true);
      if (!part) return false;
      key += key.empty() ? *part : "." + *part;
      if (at_ == text_.size() || text_[at_] != '.') break;
      ++at_;
    }
    if (!Record(key)) return false;
    if (Peek() == '=') ++at_;
    return Value(key, depth);
  }

  bool Value(const std::string& key, int depth) {
    const int c = Peek();
    if (c == '{' || c == '[') {
      if (depth + 1 > kMaxConfigurationNesting) return false;
      ++at_;
      return c == '{' ? Definitions(key, depth + 1) : Array(key, depth + 1);
    }
    const std::optional<std::string> word = Word(false);
    if (!word) return false;
    if (IsHookFunction(key)) read_.hookFunctions.push_back(*word);
    return true;
  }

  // An array's values, each numbered by its place, to the bracket that closes them.
  bool Array(const std::string& key, int depth) {
    for (std::size_t index = 0;;) {
      const int c = Peek();
      if (c == kEnd) return false;
      if (c == ']') {
        ++at_;
        return true;
      }
      if (c == ',' || c == ';') {
        ++at_;
        continue;
      }
      const std::string element = key + "." + std::to_string(index++);
      if (!Record(element) || !Value(element, depth)) return false;
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  ConfigurationKeys read_;
};

}  // namespace

ConfigurationKeys ReadConfigurationKeys(std::string_view text) {
  return ConfigurationReader(text).Read();
}
