#pragma once
// Messages and questions the configuration store raises while it loads and
// saves. The store names them by language-file section and key; the window
// shows them with the program's message dialog, tools print or record them.
#include <string>
#include <vector>

namespace tresmont {

struct TextKey {
  std::string section;
  std::string key;
  bool empty() const { return key.empty(); }
};

struct KonfigMessage {
  enum class Kind { Information, Error, Question };
  Kind kind = Kind::Information;
  TextKey header;      // empty: the usual header of the kind
  TextKey text;        // empty: the detail alone is the text
  std::string detail;  // shown after the text, usually a file's path
};

class KonfigMessages {
 public:
  virtual ~KonfigMessages() = default;
  virtual void Show(const KonfigMessage& message) = 0;
  // A question with the buttons OK and No; true for OK.
  virtual bool AskOkNo(const KonfigMessage& question) = 0;
};

// Keeps every message and answers questions with a fixed answer: for tools
// without a screen and for tests.
class RecordedKonfigMessages final : public KonfigMessages {
 public:
  explicit RecordedKonfigMessages(bool answer = false) : answer_(answer) {}
  void Show(const KonfigMessage& message) override { shown.push_back(message); }
  bool AskOkNo(const KonfigMessage& question) override {
    asked.push_back(question);
    return answer_;
  }
  std::vector<KonfigMessage> shown;
  std::vector<KonfigMessage> asked;

 private:
  bool answer_;
};

}  // namespace tresmont
